// The connection check of the start-up and the remote database server: the remote
// section of the connection file, the customer directory on a MariaDB server of the
// test's own, and the Firebird server of the test script reached as "host/port:path".
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <mysql.h>
#include <atomic>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "data/ConexaoRemota.h"
#include "data/DatabaseFile.h"
#include "data/ReferenceDatabase.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"
#include "platform/SecretBox.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/MariaDbServer.h"
#include "tests/support/ScriptReferencia.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// Drives the start-up connection check through the connection file and judges it by its result, by
// what it writes to that file or to the directory table, and by the dialogs it shows. A fixture
// supplies the database, the data modules and the file; a test then points the reference settings
// at a directory, fills the remote section and calls the check, which reads those settings. The
// internet probe and the external address look-ups are replaceable functions, swapped for lambdas
// and restored at TearDown. The MariaDB server is shared, so its rows are rewritten before use.
const QString kSecao = QStringLiteral("SERVIDOR_REMOTO");
const QString kCnpj = QStringLiteral("12.345.678/0001-90");

// Port 0 lets the system pick a free port, so the number returned was usable a moment ago. A
// connection to it is refused at once, which exercises the failure path without waiting for a
// time-out.
int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();  // nobody listens there once `s` is gone
}

class ConexaoRemota : public ::testing::Test {
protected:
    void SetUp() override { open(TestDatabase::Where::Embedded); }
    void TearDown() override
    {
        // The services are global, and the lambdas stored in them capture this fixture or locals
        // of a test. Left in place, they would be called by the next test after those objects are
        // gone.
        RestaurarConexaoRemotaServicos();
        db.reset();
    }

    void open(TestDatabase::Where where)
    {
        // Destroys the old database before the new one is built. Assigning directly would
        // construct the second while the first still existed, because make_unique runs before the
        // assignment releases the old object.
        db.reset();
        db = std::make_unique<TestDatabase>(where);
        db->CreateKeyedTable("EMPRESA", "NOME VARCHAR(60)");
        db->CreateDataModules();
        ini = std::make_unique<TIniFile>(TDMServer::ConnectionFilePath());
        // Read before any check runs, so tests can compare against it and prove that a failed or
        // local check left the database setting alone.
        originalDatabase = ini->ReadString("KORVA", "database", QString());
        internet = true;
        // Reads the member at call time, so a test changes the answer by setting internet, without
        // installing another lambda.
        ConexaoRemotaServicos().VerificarConexaoInternet = [this] { return internet; };
    }

    void remoteSection(const QString& usar, const QString& gravar = QStringLiteral("nao"),
                       const QString& port = QStringLiteral("3050"), const QString& path = QStringLiteral("/db/KORVA.FDB"))
    {
        // Rewrites the whole remote section except the publication secret, which therefore
        // survives from one call to the next. The host goes back to the placeholder text, so a
        // test that needs a known host or another time-out must write it after this call.
        ini->WriteString(kSecao, "gravar_host", gravar);
        ini->WriteString(kSecao, "usar_remoto", usar);
        ini->WriteString(kSecao, "host", "ip ou dominio");
        ini->WriteString(kSecao, "port", port);
        ini->WriteString(kSecao, "caminho_db", path);
        // The blanks are deliberate: the directory stores the number without them, so a look-up
        // with the untrimmed value would find no row.
        ini->WriteString(kSecao, "cnpj_cliente_korva", "  " + kCnpj + " ");
        ini->WriteString(kSecao, "timeout", "3");
    }

    // The reference database of the shared MariaDB server, made by the installation script,
    // with two directory rows.
    MariaDbServer* directory(const QString& address)
    {
        QString why;
        MariaDbServer* server = MariaDbServer::Shared(&why);
        // The tests ignore this null result because NEED_DIRECTORY has already stopped them when
        // the server did not start.
        if (!server) return nullptr;
        static bool made = false;  // once per server: afterwards only the rows go
        if (!made) {
            // Removes whatever table the server already has, so the installation script creates it
            // from nothing.
            server->Exec({"DROP TABLE IF EXISTS CLIENTES_KORVA"});
            server->Client(ScriptDaBaseDeReferencia());
            made = true;
        }
        // The rows put back name no publication secret, so whatever an earlier publication stored
        // in them is gone and the next one can claim the row again.
        server->Exec({"DELETE FROM CLIENTES_KORVA"});
        referenceRow(server, 1, "Buffet Alegria", kCnpj, "SP", address);
        referenceRow(server, 2, "Buffet Outro", "98.765.432/0001-10", "RJ", "10.9.9.9");
        // Also points the connection file at this server, replacing any reference settings the
        // test wrote before.
        useReference(server->Params());
        return server;
    }
    void referenceRow(MariaDbServer* server, int id, const QString& nome, const QString& cnpj, const QString& uf,
                      const QString& address)
    {
        QString a = address;
        // Backslashes are doubled before quotes are escaped. In the other order, the backslash
        // added in front of a quote would itself be doubled, and the quote would end the SQL
        // literal. Only the address needs this, since the other values are plain constants of the
        // tests.
        a.replace('\\', "\\\\").replace('\'', "\\'");
        // The id is filled in first and the four texts in a single pass, so a percent sequence
        // inside one of them is not taken for a placeholder.
        server->Exec({QStringLiteral("INSERT INTO CLIENTES_KORVA (ID, NOME, CNPJ, UF, IP_DNS_SERVER_EXTERNO, VERSAO) "
                                     "VALUES (%1, '%2', '%3', '%4', '%5', '3.1.0')")
                          .arg(id).arg(nome, cnpj, uf, a)});
    }
    void useReference(const TReferenceConnectionParams& p)
    {
        // All seven keys are written even when a value is empty. An empty autoridade thus clears
        // an ssl_ca left by an earlier call.
        ini->WriteString("KORVAMYSQL", "hostname", p.host);
        ini->WriteString("KORVAMYSQL", "port", QString::number(p.port));
        ini->WriteString("KORVAMYSQL", "database", p.database);
        ini->WriteString("KORVAMYSQL", "user_name", p.user);
        ini->WriteString("KORVAMYSQL", "password", p.password);
        ini->WriteString("KORVAMYSQL", "timeout", QString::number(p.timeoutSeconds));
        ini->WriteString("KORVAMYSQL", "ssl_ca", p.autoridade);
    }
    QString directoryAddress(MariaDbServer* server, const QString& cnpj)
    {
        // Reads with the server's own parameters, not those of the connection file, so the answer
        // does not depend on the settings under test. No row and an empty address both come back
        // as an empty string.
        TReferenceDatabase ref(server->Params());
        const auto rows = ref.Query("select IP_DNS_SERVER_EXTERNO from CLIENTES_KORVA where CNPJ = ?", {cnpj});
        return rows.rows.isEmpty() ? QString() : rows.rows.first().value(0).toString();
    }

    // The default text differs from an empty string, so an absent key cannot pass for an empty
    // one.
    QString value(const QString& k) { return ini->ReadString(kSecao, k, QStringLiteral("<none>")); }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TIniFile> ini;
    QString originalDatabase;
    bool internet = true;
};

// A macro because GTEST_SKIP and ASSERT_NE return from the function they stand in; inside a helper
// they would leave the test running. No installed server skips the test, while an installed one
// that did not start fails it. The lambda asks for the reason only when the assertion fails.
#define NEED_DIRECTORY(server)                                                   \
    if (!MariaDbServer::Installed()) GTEST_SKIP() << "mariadbd is not installed"; \
    ASSERT_NE(server, nullptr) << "the test's MariaDB server did not start: " << [] { QString why; MariaDbServer::Shared(&why); return why.toStdString(); }()

TEST_F(ConexaoRemota, FirstStartWritesTheSeparatorAndTheDefaultsAndConnectsLocally)
{
    // The precondition of the whole test: the section must be absent, or the check would have
    // nothing to create.
    ASSERT_FALSE(ini->SectionExists(kSecao));
    EXPECT_TRUE(DMClient->VerificarConexao());
    EXPECT_FALSE(DMClient->bConexaoRemota_Usar);
    EXPECT_TRUE(dialogs->shown.empty());

    const struct { const char* key; const char* value; } defaults[] = {
        {"gravar_host", "nao"}, {"usar_remoto", "nao"}, {"host", "ip ou dominio"}, {"port", "3050"},
        {"caminho_db", "c:\\Korva\\DB\\Korva.fdb"}, {"cnpj_cliente_korva", "00.000.000/0000-00"},
    };
    for (const auto& d : defaults) EXPECT_EQ(value(d.key), QString::fromLatin1(d.value)) << d.key;
    // Catches an extra key as well as a lost one: neither the time-out nor the publication secret
    // belongs to the defaults.
    EXPECT_EQ(ini->ReadSection(kSecao).size(), 6);

    // Read as raw text, because the position of the separator line cannot be seen through the
    // section and key calls.
    QFile f(TDMServer::ConnectionFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const int separator = text.indexOf("***ABAIXO REMOTO***");
    // indexOf gives -1 when the text is absent, and -1 would satisfy the comparison below, so
    // presence is checked first.
    EXPECT_GE(separator, 0);
    EXPECT_LT(separator, text.indexOf("[SERVIDOR_REMOTO]"));
    EXPECT_EQ(ini->ReadString("KORVA", "database", QString()), originalDatabase);

    // Written once: what the installation changes afterwards stays.
    ini->WriteString(kSecao, "host", "servidor.exemplo");
    EXPECT_TRUE(DMClient->VerificarConexao());
    EXPECT_EQ(value("host"), "servidor.exemplo");
}

// Blanks and tabs around the value are dropped, but case is not folded: " sim " and "\tsim" select
// the remote server, while "SIM" and "Sim" count as any other text and connect locally.
TEST_F(ConexaoRemota, ValuesAreComparedTrimmedAndInLowerCase)
{
    // Without internet, a remote server in use stops the check with the warning; any
    // other value connects locally without a word.
    const struct { const char* usar; bool remoto; } cases[] = {
        {"sim", true}, {" sim ", true}, {"\tsim", true}, {"SIM", false}, {"Sim", false}, {"nao", false}, {"", false},
    };
    // Makes the decision visible without a directory server: a station that is to use the remote
    // one stops here, before any look-up.
    internet = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usar);
        dialogs->clear();
        remoteSection(QString::fromLatin1(c.usar));
        const bool ok = DMClient->VerificarConexao();
        EXPECT_EQ(ok, !c.remoto);
        EXPECT_EQ(DMClient->bConexaoRemota_Usar, c.remoto);
        EXPECT_EQ(dialogs->sawText("Sem conexão com a Internet no momento."), c.remoto);
        if (c.remoto) {
            EXPECT_EQ(dialogs->lastText(), AvisoSemInternet());
            // remoteSection wrote the number with blanks around it, so this equality also shows
            // that it was trimmed.
            EXPECT_EQ(DMClient->sCNPJ_Cliente_Korva, kCnpj);
        }
        // Holds in both outcomes: neither the local connection nor the stopped remote one rewrites
        // the database setting.
        EXPECT_EQ(ini->ReadString("KORVA", "database", QString()), originalDatabase);
    }
}

TEST_F(ConexaoRemota, PublishingTheAddressWithoutInternetWarnsOnceAndConnectsLocally)
{
    for (const char* gravar : {"sim", " sim "}) {
        SCOPED_TRACE(gravar);
        dialogs->clear();
        internet = false;
        remoteSection("nao", QString::fromLatin1(gravar));
        // Unlike a remote server in use, publishing is no condition for working: without internet
        // the operator is warned and the local connection still goes ahead.
        EXPECT_TRUE(DMClient->VerificarConexao());
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->lastText(), AvisoSemInternet());
        EXPECT_FALSE(DMClient->bConexaoRemota_Usar);
    }
    // Upper case is not "sim": nothing is published and nothing is said.
    dialogs->clear();
    // internet is still false from the loop, so an accepted "SIM" would bring up the warning. The
    // silence shows that the value was not taken as a yes.
    remoteSection("nao", "SIM");
    EXPECT_TRUE(DMClient->VerificarConexao());
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(ConexaoRemota, AnUnreachableDirectoryFailsTheCheckWithItsLabel)
{
    TReferenceConnectionParams p;
    p.host = "127.0.0.1";
    p.port = closedPort();
    p.password = "x";
    p.timeoutSeconds = 2;
    useReference(p);
    remoteSection("sim");
    // The look-up brings no host, and the one in the file is still the placeholder, whose blanks
    // make it unusable. No connection string can be formed, so the check fails and the database
    // setting stays.
    EXPECT_FALSE(DMClient->VerificarConexao());
    EXPECT_TRUE(DMClient->bConexaoRemota_Usar);
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Localiza CLIENTES KORVA Get Host\":"));
    EXPECT_EQ(value("host"), "ip ou dominio");
    EXPECT_EQ(ini->ReadString("KORVA", "database", QString()), originalDatabase);
}

// The directory says nothing (it cannot be reached): the station keeps the server it
// knows and still reaches its database there.
TEST_F(ConexaoRemota, AnUnreachableDirectoryLeavesTheStationWithTheServerItKnew)
{
    TReferenceConnectionParams p;
    p.host = "127.0.0.1";
    p.port = closedPort();
    p.password = "x";
    p.timeoutSeconds = 2;
    useReference(p);
    remoteSection("sim");
    // Written after remoteSection, which would have put the placeholder back. This usable host is
    // the only difference from the test above, and it turns the result from false to true.
    ini->WriteString(kSecao, "host", "servidor.conhecido");
    // Calls the look-up step alone, because no database answers under this name. The string is
    // still built from host, port and path: servidor.conhecido, 3050 and /db/KORVA.FDB give
    // "servidor.conhecido/3050:/db/KORVA.FDB".
    EXPECT_TRUE(DMClient->Tratar_Conexao_Remota());
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Localiza CLIENTES KORVA Get Host\":"));
    EXPECT_EQ(value("host"), "servidor.conhecido");
    EXPECT_EQ(ini->ReadString("KORVA", "database", QString()), "servidor.conhecido/3050:/db/KORVA.FDB");
}

TEST_F(ConexaoRemota, ADirectoryThatNeverAnswersGivesUpAtItsTimeOut)
{
    // The port accepts connections (the kernel's queue) but nobody ever answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    TReferenceConnectionParams p;
    p.host = "127.0.0.1";
    p.port = silent.serverPort();
    p.password = "x";
    // The only thing that ends the wait. If the setting were not honoured, this test would hang
    // instead of failing at an assertion.
    p.timeoutSeconds = 1;
    useReference(p);
    remoteSection("sim");
    EXPECT_FALSE(DMClient->VerificarConexao());
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Localiza CLIENTES KORVA Get Host\":"));
}

TEST_F(ConexaoRemota, ABadAddressFromTheDirectoryNeverBecomesAConnectionString)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    // The address becomes the first part of "host/port:path", so a slash or colon in it could
    // choose another port or file, and a line break could start a section of its own in the
    // connection file. Empty and blank entries must not count as a host either.
    const char* bad[] = {
        "", "   ", "servidor com espacos", "evil.example/3050:/etc/passwd", "evil:/tmp/x.fdb", "/tmp/x.fdb",
        "host\n[KORVA]\ndatabase=/tmp/x.fdb", "-opcao", "servidor;rm", "..",
    };
    remoteSection("nao");
    directory("127.0.0.1");
    // Taken after the remote and reference sections exist, so the comparison in the loop reports
    // only sections that an address managed to add.
    const QStringList sectionsBefore = ini->ReadSections();
    for (const char* address : bad) {
        SCOPED_TRACE(address);
        directory(QString::fromLatin1(address));
        remoteSection("sim");
        dialogs->clear();
        EXPECT_FALSE(DMClient->VerificarConexao());
        EXPECT_TRUE(DMClient->bConexaoRemota_Usar);  // the main window reports the remote failure
        EXPECT_EQ(value("host"), "ip ou dominio");
        EXPECT_EQ(ini->ReadString("KORVA", "database", QString()), originalDatabase);
        EXPECT_EQ(ini->ReadSections(), sectionsBefore);
        // The look-up itself succeeded, so no SQL error is shown; the refusal is visible only in
        // the result and in the flag.
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
    }
    // No row for the CNPJ: the same.
    directory("127.0.0.1");
    // The look-up now finds no row, which has to end like an empty address: the placeholder host
    // stays and the check fails.
    ini->WriteString(kSecao, "cnpj_cliente_korva", "11.111.111/1111-11");
    EXPECT_FALSE(DMClient->VerificarConexao());
    EXPECT_EQ(value("host"), "ip ou dominio");
}

TEST_F(ConexaoRemota, TheRemoteServerIsReachedThroughHostPortAndPathWithAnEncryptedSrpLink)
{
    if (!TestDatabase::ServerAvailable()) GTEST_SKIP() << "no local Firebird server (scripts/test.sh starts one)";
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    // Must come before directory and remoteSection: it replaces the database and the ini object
    // through which both of them write.
    open(TestDatabase::Where::Server);
    DatabaseLocation where;
    ASSERT_TRUE(ParseDatabaseLocation(db->location(), &where));
    // The local setting points nowhere: only the remote section can make the check pass.
    ini->WriteString("KORVA", "database", "/nao/existe/KORVA.FDB");
    directory("127.0.0.1");
    // The port falls back to 3050 when the location names none, and the expected string below
    // repeats that rule. The blanks around "sim" and before the path check trimming on a
    // connection that is really made.
    remoteSection(" sim ", "nao", QString::number(where.port > 0 ? where.port : 3050), "  " + where.path);

    ASSERT_TRUE(DMClient->VerificarConexao()) << dialogs->lastText().toStdString();
    EXPECT_TRUE(DMClient->bConexaoRemota_Usar);
    const QString expected = QStringLiteral("127.0.0.1/%1:%2").arg(where.port > 0 ? where.port : 3050).arg(where.path);
    EXPECT_EQ(ini->ReadString("KORVA", "database", QString()), expected);
    EXPECT_EQ(value("host"), "127.0.0.1");

    QSqlQuery q(DMServer->Conexao());
    // Asks the server about this very connection. WIRE_ENCRYPTED reads TRUE on an encrypted link,
    // and the method is compared by prefix because Firebird has several Srp variants, such as
    // Srp256.
    ASSERT_TRUE(q.exec("select rdb$get_context('SYSTEM', 'WIRE_ENCRYPTED'), a.mon$auth_method from mon$attachments a "
                       "where a.mon$attachment_id = current_connection"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "TRUE");
    EXPECT_TRUE(q.value(1).toString().startsWith("Srp")) << q.value(1).toString().toStdString();
    DMServer->CloseConexao();
}

TEST_F(ConexaoRemota, ARemoteServerDownOrSilentFailsTheCheckAndLearnsNoPassword)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    // A recognisable password, so that it can be searched for in the bytes the client sends to the
    // silent listener below.
    ini->WriteString("KORVA", "password", "segredo-da-instalacao");
    ini->WriteString("KORVA", "user_name", "SYSDBA");

    // Nothing listens on the port.
    directory("127.0.0.1");
    remoteSection("sim", "nao", QString::number(closedPort()));
    EXPECT_FALSE(DMClient->VerificarConexao());
    EXPECT_TRUE(DMClient->bConexaoRemota_Usar);

    // Something listens, records what the client says and never answers.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed, so the port is 0 and bind lets the system choose one. getsockname then writes the
    // chosen port back into addr, where the settings below pick it up.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // Filled by the listener thread without a lock, and therefore read only after the join.
    std::string heard;
    std::thread listener([&] {
        const int c = ::accept(fd, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            heard.append(buf, size_t(n));
        }
        ::close(c);
    });
    remoteSection("sim", "nao", QString::number(ntohs(addr.sin_port)));
    // Shortens the wait for a server that never answers; it must follow remoteSection, which
    // writes 3.
    ini->WriteString(kSecao, "timeout", "2");
    EXPECT_FALSE(DMClient->VerificarConexao());
    // Closing the client's side ends the listener's read loop. The shutdown that follows wakes an
    // accept that no client ever reached, so the join returns in both cases.
    DMServer->CloseConexao();
    ::shutdown(fd, SHUT_RDWR);
    listener.join();
    ::close(fd);
    // Searching an empty string would find no password either, so this first proves that the
    // client did talk to the listener.
    EXPECT_FALSE(heard.empty());
    EXPECT_EQ(heard.find("segredo-da-instalacao"), std::string::npos);
}

TEST_F(ConexaoRemota, TheServerComputerPublishesItsExternalAddress)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    // The address the machine reports comes first, and the pages are asked when it is ERRO_IP. In
    // the second case " meu.servidor.com.br " is published without its blanks. In the last, the
    // HTML text is no usable host, so the old address stays and the operator is warned. ERRO_IP
    // has only characters a host name may have, so it has to be recognised as a failure by its
    // value.
    const struct { const char* fromMachine; const char* fromPages; const char* published; bool warned; } cases[] = {
        {"200.10.20.30", "ERRO_IP", "200.10.20.30", false},
        {"ERRO_IP", " meu.servidor.com.br ", "meu.servidor.com.br", false},
        {"ERRO_IP", "ERRO_IP", "antigo.exemplo", true},
        {"ERRO_IP", "<html>erro</html>", "antigo.exemplo", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromPages);
        // Puts the old address back and leaves the row unclaimed, so each case starts from the
        // same directory.
        directory("antigo.exemplo");
        remoteSection("nao", "sim");
        dialogs->clear();
        ConexaoRemotaServicos().IpExternoObj = [&] { return QString::fromLatin1(c.fromMachine); };
        ConexaoRemotaServicos().PegarIPExterno = [&] { return QString::fromLatin1(c.fromPages); };
        // True even in the cases that publish nothing: a failed publication does not keep this
        // computer from its local database.
        EXPECT_TRUE(DMClient->VerificarConexao());
        EXPECT_EQ(directoryAddress(server, kCnpj), QString::fromLatin1(c.published));
        EXPECT_EQ(directoryAddress(server, "98.765.432/0001-10"), "10.9.9.9");
        EXPECT_EQ(dialogs->sawText("Não foi possível atualiar o IP/DNS no Servidor Korva."), c.warned);
        if (c.warned) {
            EXPECT_EQ(dialogs->lastText(), AvisoFalhaAtualizarIP());
        }
        EXPECT_FALSE(DMClient->bConexaoRemota_Usar);
    }
}

TEST_F(ConexaoRemota, OnlyTheInstallationHoldingTheCompanysSecretPublishesItsAddress)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    directory("antigo.exemplo");
    // Publishes as the server computer would. The secret in the file is carried from one call to
    // the next, so the steps below change it between calls to play different installations. The
    // check returns true for a refused publication too, which is why each step looks at the
    // directory and the dialogs.
    const auto publica = [&](const char* address) {
        remoteSection("nao", "sim");
        dialogs->clear();
        // The address is captured by value, because the stored function outlives this call and its
        // parameter.
        ConexaoRemotaServicos().IpExternoObj = [address] { return QString::fromLatin1(address); };
        EXPECT_TRUE(DMClient->VerificarConexao());
    };
    const QString segredo = QString::fromLatin1(ServidorRemoto::SegredoPublicacao);

    // The first publication claims the row and keeps the secret protected.
    publica("200.10.20.30");
    EXPECT_EQ(directoryAddress(server, kCnpj), "200.10.20.30");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
    // Kept in its protected form, both to compare with later and to restore the rightful
    // installation at the end.
    const QString daServidora = value(segredo);
    EXPECT_TRUE(IsProtectedSecret(daServidora)) << daServidora.toStdString();
    publica("200.10.20.31");
    EXPECT_EQ(directoryAddress(server, kCnpj), "200.10.20.31");
    // The second publication used the stored secret again and did not replace it with a new one.
    EXPECT_EQ(value(segredo), daServidora);

    // Another installation types the same CNPJ: it holds a secret of its own and is refused.
    ini->DeleteKey(kSecao, segredo);
    publica("6.6.6.6");
    // The address of the second publication is still there, so the refusal changed nothing in the
    // row.
    EXPECT_EQ(directoryAddress(server, kCnpj), "200.10.20.31");
    EXPECT_EQ(dialogs->lastText(), AvisoPublicacaoRecusada(kCnpj));
    EXPECT_FALSE(DMClient->bConexaoRemota_Usar);
    // Nor does the digest every installation can read from the directory.
    {
        TReferenceDatabase ref(server->Params());
        const auto rows = ref.Query("select HASH_SEGREDO_PUBLICACAO from CLIENTES_KORVA where CNPJ = ?", {kCnpj});
        ASSERT_EQ(rows.rows.size(), 1);
        const QString digest = rows.rows.first().value(0).toString();
        EXPECT_EQ(digest.size(), 64);
        // Stored protected, as a genuine secret would be, so the refusal has to come from the
        // value itself and not from the form in which it was kept.
        ini->WriteString(kSecao, segredo, ProtectSecret(digest));
    }
    publica("6.6.6.8");
    EXPECT_EQ(directoryAddress(server, kCnpj), "200.10.20.31");
    EXPECT_EQ(dialogs->lastText(), AvisoPublicacaoRecusada(kCnpj));
    // Nor does a secret guessed into the file in clear help.
    ini->WriteString(kSecao, segredo, "adivinhado");
    publica("6.6.6.7");
    EXPECT_EQ(directoryAddress(server, kCnpj), "200.10.20.31");
    // After the attempt the file no longer holds the clear text; whatever is stored there is
    // protected.
    EXPECT_TRUE(IsProtectedSecret(value(segredo)));
    // Another customer's row is never touched.
    EXPECT_EQ(directoryAddress(server, "98.765.432/0001-10"), "10.9.9.9");

    // The rightful server goes on publishing.
    ini->WriteString(kSecao, segredo, daServidora);
    publica("200.10.20.32");
    EXPECT_EQ(directoryAddress(server, kCnpj), "200.10.20.32");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
}

TEST_F(ConexaoRemota, AStationAsksBeforeItsDatabaseMovesToANewAddress)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    directory("servidor.novo");
    remoteSection("sim");
    // Gives the station a server of its own, which the directory now contradicts; that difference
    // is what brings up the question.
    ini->WriteString(kSecao, "host", "servidor.antigo");

    // Refused: the station stays with the host it had.
    dialogs->answers.push_back(int(ModalResult::No));
    // A refusal is not a failure: the step goes on with the old host and writes
    // "servidor.antigo/3050:/db/KORVA.FDB".
    EXPECT_TRUE(DMClient->Tratar_Conexao_Remota());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->lastText(), PerguntaNovoEnderecoServidor("servidor.novo", "servidor.antigo"));
    EXPECT_EQ(value("host"), "servidor.antigo");
    EXPECT_EQ(ini->ReadString("KORVA", "database", QString()), "servidor.antigo/3050:/db/KORVA.FDB");

    // Accepted: the new host.
    dialogs->clear();
    dialogs->answers.push_back(int(ModalResult::Yes));
    EXPECT_TRUE(DMClient->Tratar_Conexao_Remota());
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(value("host"), "servidor.novo");
    EXPECT_EQ(ini->ReadString("KORVA", "database", QString()), "servidor.novo/3050:/db/KORVA.FDB");

    // The same address again: nothing to ask.
    dialogs->clear();
    // No answer is queued, because the stored host now equals the directory's and no question may
    // appear.
    EXPECT_TRUE(DMClient->Tratar_Conexao_Remota());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();

    // A first configuration asks too, and a refusal leaves no usable host.
    remoteSection("sim");
    // The earlier steps moved this setting, so it is reset before checking that a refusal leaves
    // it alone.
    ini->WriteString("KORVA", "database", originalDatabase);
    dialogs->clear();
    dialogs->answers.push_back(int(ModalResult::No));
    EXPECT_FALSE(DMClient->Tratar_Conexao_Remota());
    // The placeholder counts as no host, so the question carries an empty previous address. With
    // nothing to fall back on, the refusal makes the step fail.
    EXPECT_EQ(dialogs->lastText(), PerguntaNovoEnderecoServidor("servidor.novo", QString()));
    EXPECT_EQ(ini->ReadString("KORVA", "database", QString()), originalDatabase);
}

TEST_F(ConexaoRemota, DirectoryLookUpsBindTheirValues)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    directory("cliente.exemplo");
    EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host(kCnpj), "cliente.exemplo");
    // Pasted into the statement, this text would make the condition true for every row and return
    // an address. Bound as a value, it is only a number that no customer has.
    EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host("' or '1'='1"), "");

    // The fragment carries its text and its values apart, and it begins with "and" because it
    // extends a condition already in the statement.
    ASSERT_TRUE(DMClient->LocalizaClientes_KORVA(SqlFragment(" and UF = ?", {"RJ"})));
    TClientDataSet& ds = *DMClient->cdsClientes_KORVA;
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Buffet Outro");
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName("VERSAO").AsString(), "3.1.0");
    EXPECT_TRUE(ds.FieldByName("RODAR_REESTRUTURA").IsNull());

    EXPECT_TRUE(DMClient->LocalizaClientes_KORVA(SqlFragment()));
    EXPECT_EQ(DMClient->cdsClientes_KORVA->RecordCount(), 2);
    // No matching row gives false without a dialog, while the unknown column below gives false
    // with one. A caller can tell the two apart only by what was shown.
    EXPECT_FALSE(DMClient->LocalizaClientes_KORVA(SqlFragment(" and CNPJ = ?", {"' or 1=1 -- "})));
    EXPECT_TRUE(dialogs->shown.empty());

    EXPECT_FALSE(DMClient->LocalizaClientes_KORVA(SqlFragment(" and COLUNA_QUE_NAO_EXISTE = ?", {1})));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Localiza CLIENTES KORVA\":"));
}

TEST_F(ConexaoRemota, TheRemoteDatabaseIsHostSlashPortColonPathWithoutBlanks)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    const struct { const char* address; const char* port; const char* path; const char* database; } cases[] = {
        {"servidor.exemplo", "3050", "c:\\Korva\\DB\\Korva.fdb", "servidor.exemplo/3050:c:\\Korva\\DB\\Korva.fdb"},
        {" 200.1.2.3 ", " 3051 ", "  /srv/korva/KORVA.FDB  ", "200.1.2.3/3051:/srv/korva/KORVA.FDB"},
        // A port that is no port: nothing is written and the check fails.
        {"servidor.exemplo", "abc", "/srv/KORVA.FDB", nullptr},
        {"servidor.exemplo", "", "/srv/KORVA.FDB", nullptr},
        {"servidor.exemplo", "3050", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        directory(QString::fromLatin1(c.address));
        remoteSection("sim", "nao", QString::fromLatin1(c.port), QString::fromLatin1(c.path));
        // An accepted case rewrites this setting, so it is put back before each one; otherwise a
        // refused case would be compared with the previous string.
        ini->WriteString("KORVA", "database", originalDatabase);
        EXPECT_EQ(DMClient->Tratar_Conexao_Remota(), c.database != nullptr);
        // Set in the refused cases too: the flag says that a remote server was asked for, not that
        // one was reached.
        EXPECT_TRUE(DMClient->bConexaoRemota_Usar);
        EXPECT_EQ(ini->ReadString("KORVA", "database", QString()),
                  c.database ? QString::fromLatin1(c.database) : originalDatabase);
    }
}

TEST_F(ConexaoRemota, ByDefaultTheInternetIsThereWhenTheReferenceServerAnswers)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    // Removes the lambda installed by SetUp, so the calls below run the real probe instead of the
    // fixture's flag.
    RestaurarConexaoRemotaServicos();
    useReference(server->Params());
    EXPECT_TRUE(ConexaoRemotaServicos().VerificarConexaoInternet());
    TReferenceConnectionParams closed = server->Params();
    // Only the port differs from the settings that just succeeded, so the changed answer can come
    // only from the server not being reachable.
    closed.port = closedPort();
    useReference(closed);
    EXPECT_FALSE(ConexaoRemotaServicos().VerificarConexaoInternet());
    EXPECT_EQ(DMClient->Pega_IP_Externo_Obj(), "ERRO_IP");
}

TEST_F(ConexaoRemota, TheReferenceDatabaseIsReachedOverTlsVerifiedAgainstTheNamedAuthority)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    // The session's SSL_CIPHER is empty on a connection without encryption, so a non-empty answer
    // proves TLS. A refused connection throws instead of returning an empty text.
    const auto cifra = [](const TReferenceConnectionParams& p) {
        TReferenceDatabase ref(p);
        const TReferenceRows r = ref.Query(
            "select VARIABLE_VALUE from information_schema.SESSION_STATUS where VARIABLE_NAME = 'SSL_CIPHER'");
        return r.rows.isEmpty() ? QString() : r.rows.first().value(0).toString();
    };
    // The authority of the settings signed the server's certificate: verified and encrypted.
    TReferenceConnectionParams p = server->Params();
    ASSERT_FALSE(p.autoridade.isEmpty());
    EXPECT_FALSE(cifra(p).isEmpty());
    useReference(p);
    // The authority makes the trip through ssl_ca in the connection file and back, so the next
    // line connects with what the program itself would use.
    EXPECT_EQ(DMServer->ReferenceConnectionParams().autoridade, p.autoridade);
    EXPECT_FALSE(cifra(DMServer->ReferenceConnectionParams()).isEmpty());

    // No authority named: the system's authorities decide. They do not know the tests' one,
    // so the server is refused; once the system's store holds it, the server is verified.
    p.autoridade.clear();
    {
        TReferenceDatabase ref(p);
        EXPECT_THROW(ref.Open(), EDatabaseError);
        EXPECT_FALSE(ref.IsOpen());
    }
    {
        // An empty folder for SSL_CERT_DIR, so that the test authority named in SSL_CERT_FILE is
        // the only one to be found.
        QTemporaryDir semPasta;
        const QByteArray arquivo = qgetenv("SSL_CERT_FILE"), pasta = qgetenv("SSL_CERT_DIR");
        // Asked separately because qgetenv returns an empty value both for a variable that is
        // unset and for one set to nothing, and the two are restored differently.
        const bool tinhaArquivo = qEnvironmentVariableIsSet("SSL_CERT_FILE"), tinhaPasta = qEnvironmentVariableIsSet("SSL_CERT_DIR");
        qputenv("SSL_CERT_FILE", QFile::encodeName(CertificadosTeste::Get().ca));
        qputenv("SSL_CERT_DIR", QFile::encodeName(semPasta.path()));
        // Not an ASSERT: that would leave the test here and skip the two lines that restore the
        // environment, which the whole process shares.
        EXPECT_FALSE(cifra(p).isEmpty());
        if (tinhaArquivo) qputenv("SSL_CERT_FILE", arquivo); else qunsetenv("SSL_CERT_FILE");
        if (tinhaPasta) qputenv("SSL_CERT_DIR", pasta); else qunsetenv("SSL_CERT_DIR");
    }

    // An authority that did not sign the server's certificate: refused before the login.
    p.autoridade = CertificadosTeste::Get().caEstranha;
    // Built after the authority was changed, because the parameters are handed over at
    // construction.
    TReferenceDatabase ref(p);
    EXPECT_THROW(ref.Open(), EDatabaseError);
    EXPECT_FALSE(ref.IsOpen());
}

// The directory as the README makes it: the script run by the server's administrator with
// the account every installation shares, here one that held every right on its database.
TEST_F(ConexaoRemota, TheScriptsDirectoryTakesPublicationsOnlyFromTheInstallationHoldingTheSecret)
{
    MariaDbServer* server = MariaDbServer::Shared();
    NEED_DIRECTORY(server);
    const QString senha = QStringLiteral("Senha-das-instalacoes-1");
    // The drops clear what an interrupted run may have left on the shared server, where the
    // creations would otherwise fail.
    server->Exec({"DROP DATABASE IF EXISTS diretorio", "CREATE DATABASE diretorio CHARACTER SET utf8mb4",
                  "DROP USER IF EXISTS 'instalacoes'@'127.0.0.1'",
                  QStringLiteral("CREATE USER 'instalacoes'@'127.0.0.1' IDENTIFIED BY '%1'").arg(senha),
                  "GRANT ALL ON diretorio.* TO 'instalacoes'@'127.0.0.1'"});
    // Run after the account received every right on the database, so the refusals further down
    // show that the script takes rights away and does not merely refrain from granting them.
    server->Client(ScriptDaBaseDeReferencia({"--conta", "instalacoes@127.0.0.1"}), "diretorio");
    // Inserted over the administrator's connection, since the shared account may not write this
    // table once the script has run.
    server->Exec({"INSERT INTO diretorio.CLIENTES_KORVA (ID, NOME, CNPJ, UF, IP_DNS_SERVER_EXTERNO, VERSAO) VALUES "
                  "(1, 'Buffet Alegria', '12.345.678/0001-90', 'SP', 'antigo.exemplo', '3.1.0'), "
                  "(2, 'Buffet Outro', '98.765.432/0001-10', 'RJ', '10.9.9.9', '3.1.0')"});
    TReferenceConnectionParams conta = server->Params();
    conta.database = "diretorio";
    conta.user = "instalacoes";
    conta.password = senha;
    useReference(conta);
    // Reads through the shared account, so each check also confirms that the account can still
    // read the directory.
    const auto endereco = [&](const QString& cnpj) {
        TReferenceDatabase ref(conta);
        const auto rows = ref.Query("select IP_DNS_SERVER_EXTERNO from CLIENTES_KORVA where CNPJ = ?", {cnpj});
        return rows.rows.isEmpty() ? QString() : rows.rows.first().value(0).toString();
    };
    const auto publica = [&](const char* address) {
        remoteSection("nao", "sim");
        dialogs->clear();
        // Only the first source of the address is replaced; it gives a usable one, so the pages
        // are not needed.
        ConexaoRemotaServicos().IpExternoObj = [address] { return QString::fromLatin1(address); };
        EXPECT_TRUE(DMClient->VerificarConexao());
    };
    const QString segredo = QString::fromLatin1(ServidorRemoto::SegredoPublicacao);

    // The server computer publishes, and publishes again with its secret.
    publica("200.10.20.30");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(endereco(kCnpj), "200.10.20.30");
    publica("200.10.20.31");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(endereco(kCnpj), "200.10.20.31");
    const QString daServidora = value(segredo);

    // Another installation typing the same CNPJ is refused.
    ini->DeleteKey(kSecao, segredo);
    publica("6.6.6.6");
    EXPECT_EQ(dialogs->lastText(), AvisoPublicacaoRecusada(kCnpj));
    EXPECT_EQ(endereco(kCnpj), "200.10.20.31");

    // The shared account outside the program: it reads, but writes the table in no way, and
    // the procedure given the digest every installation reads changes nothing.
    {
        TReferenceDatabase ref(conta);
        EXPECT_THROW(ref.Execute("update CLIENTES_KORVA set IP_DNS_SERVER_EXTERNO = '6.6.6.6' where CNPJ = ?", {kCnpj}),
                     EDatabaseError);
        // Clearing the digest would leave the row unclaimed and open to the next installation that
        // publishes, so this column needs the same refusal as the address.
        EXPECT_THROW(ref.Execute("update CLIENTES_KORVA set HASH_SEGREDO_PUBLICACAO = null where CNPJ = ?", {kCnpj}),
                     EDatabaseError);
        EXPECT_THROW(ref.Execute("delete from CLIENTES_KORVA where CNPJ = ?", {kCnpj}), EDatabaseError);
        EXPECT_THROW(ref.Execute("insert into CLIENTES_KORVA (ID, CNPJ) values (3, '11.111.111/0001-11')"), EDatabaseError);
        const auto rows = ref.Query("select HASH_SEGREDO_PUBLICACAO from CLIENTES_KORVA where CNPJ = ?", {kCnpj});
        ASSERT_EQ(rows.rows.size(), 1);
        const QString digest = rows.rows.first().value(0).toString();
        EXPECT_EQ(digest.size(), 64);
        // These three calls throw nothing; the procedure declines without an error. Only the
        // address read back afterwards shows that the digest, the empty text and the NULL were all
        // turned down.
        ref.Execute("call PUBLICAR_ENDERECO_SERVIDOR(?, ?, ?)", {kCnpj, "6.6.6.7", digest});
        ref.Execute("call PUBLICAR_ENDERECO_SERVIDOR(?, ?, ?)", {kCnpj, "6.6.6.8", ""});
        ref.Execute("call PUBLICAR_ENDERECO_SERVIDOR(?, ?, ?)", {kCnpj, "6.6.6.9", QVariant()});
    }
    EXPECT_EQ(endereco(kCnpj), "200.10.20.31");
    EXPECT_EQ(endereco("98.765.432/0001-10"), "10.9.9.9");

    // The rightful server goes on publishing.
    ini->WriteString(kSecao, segredo, daServidora);
    publica("200.10.20.32");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(endereco(kCnpj), "200.10.20.32");
    EXPECT_EQ(endereco("98.765.432/0001-10"), "10.9.9.9");

    // The server outlives this test, so the account and the database are removed from it.
    server->Exec({"DROP USER 'instalacoes'@'127.0.0.1'", "DROP DATABASE diretorio"});
}

// A server on 127.0.0.1 that greets as a MariaDB server offering no TLS and records every
// byte the client sends before it hangs up (it hangs up after the client's first packet).
class ServidorSemTls {
public:
    // If a socket call fails, the constructor leaves early with port 0 and no thread, which the
    // test catches by asserting a positive port. The thread starts last, once the socket listens
    // and the port is known, so a client can connect as soon as the object exists.
    ServidorSemTls()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 4) != 0) return;
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { atende(); });
    }
    // The shutdown wakes a thread still waiting in accept, so the join cannot wait for a client
    // that never comes. After Ouvido the thread is already joined, hence the joinable test.
    ~ServidorSemTls()
    {
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    // Waits until the client hung up; what it sent.
    std::string Ouvido()
    {
        ::shutdown(fd_, SHUT_RDWR);
        // The join is also what makes ouvido_ readable without a lock: the thread that fills it
        // has ended.
        if (thread_.joinable()) thread_.join();
        return ouvido_;
    }
    // Tells a client that connected and sent nothing from one that never came; both leave ouvido_
    // empty. The flag is atomic because it may be asked while the thread runs.
    bool Atendeu() const { return atendeu_; }

private:
    // Builds the body first, because the packet header in front of it needs the length. The fields
    // must stay in this order, since the client finds them by position.
    static std::string saudacao()
    {
        // Protocol 10 greeting; capabilities without CLIENT_SSL (0x0800).
        const quint32 caps = 0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0200 | 0x2000 | 0x8000 | 0x10000 | 0x20000 | 0x40000
                             | 0x80000 | 0x100000 | 0x200000;
        std::string p;
        p += char(10);
        // Zero bytes are added by hand: a std::string made from a literal drops the terminator,
        // and one holding zeros inside needs its length given, as in the connection id below.
        p += std::string("5.5.5-10.11.0-MariaDB") + '\0';
        p += std::string("\x07\x00\x00\x00", 4);                    // connection id
        p += "abcdefgh";                                             // scramble, first part
        p += '\0';
        // The capability bits travel in two halves: the low 16 here and the high 16 after the
        // status.
        p += char(caps & 0xff);
        p += char((caps >> 8) & 0xff);
        p += char(45);                                               // utf8mb4
        p += std::string("\x02\x00", 2);                             // status
        p += char((caps >> 16) & 0xff);
        p += char((caps >> 24) & 0xff);
        // The two scramble parts have 8 and 12 characters, and the zero after the second makes 21.
        p += char(21);                                               // scramble length
        p += std::string(10, '\0');
        p += std::string("ijklmnopqrst") + '\0';                     // scramble, second part
        p += std::string("mysql_native_password") + '\0';
        std::string pacote;
        // The length takes three bytes, lowest first, and leaves out the four header bytes. The
        // body here has 89 bytes, so the header reads 89, 0, 0, 0.
        pacote += char(p.size() & 0xff);
        pacote += char((p.size() >> 8) & 0xff);
        pacote += char((p.size() >> 16) & 0xff);
        pacote += char(0);                                           // sequence
        return pacote + p;
    }
    // Serves a single client and then ends, so every test round needs an object of its own.
    void atende()
    {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        atendeu_ = true;
        const std::string s = saudacao();
        ::send(c, s.data(), s.size(), MSG_NOSIGNAL);
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            ouvido_.append(buf, size_t(n));
            // A read may return part of a packet, so the length is looked at only once the four
            // header bytes are there. A header of 32, 0, 0, 1 announces 32 bytes, and the loop
            // ends when 36 have arrived. The quint8 casts keep bytes from 128 up from turning
            // negative where char is signed.
            if (ouvido_.size() >= 4) {
                const size_t tamanho = size_t(quint8(ouvido_[0])) | size_t(quint8(ouvido_[1])) << 8
                                       | size_t(quint8(ouvido_[2])) << 16;
                if (ouvido_.size() >= 4 + tamanho) break;  // one whole packet: enough
            }
        }
        ::close(c);
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string ouvido_;
    std::atomic<bool> atendeu_{false};
};

TEST_F(ConexaoRemota, AReferenceServerWithoutTlsIsRefusedBeforeTheLogin)
{
    // With and without an authority in the settings: the client sends nothing, not even its
    // account, and the operator reads why.
    for (const bool comAutoridade : {true, false}) {
        SCOPED_TRACE(comAutoridade ? "ssl_ca named" : "no ssl_ca");
        ServidorSemTls falso;
        ASSERT_GT(falso.port(), 0);
        TReferenceConnectionParams p;
        p.host = "127.0.0.1";
        p.port = falso.port();
        p.database = "korva";
        p.user = "conta_do_diretorio";
        p.password = "senha-do-diretorio";
        p.timeoutSeconds = 3;
        // Otherwise the field stays empty and useReference writes an empty ssl_ca, which clears
        // the one from the first round.
        if (comAutoridade) p.autoridade = CertificadosTeste::Get().ca;
        useReference(p);
        dialogs->clear();
        EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host(kCnpj), "");
        const std::string ouvido = falso.Ouvido();
        // Needed beside the checks on the bytes: a client that never connected would also have
        // sent nothing.
        EXPECT_TRUE(falso.Atendeu());
        EXPECT_EQ(ouvido.find("conta_do_diretorio"), std::string::npos);
        // Stricter than the search for the account name: with no TLS on offer, the client must
        // hang up right after the greeting, before any packet of its own.
        EXPECT_TRUE(ouvido.empty()) << ouvido.size() << " bytes sent";
        EXPECT_TRUE(dialogs->sawText("Erro SQL \"Localiza CLIENTES KORVA Get Host\":"));
        EXPECT_TRUE(dialogs->sawText(BaseReferenciaSemConexaoSegura())) << dialogs->lastText().toStdString();
    }
}

TEST(HostServidor, OnlyPlainNamesAndAddressesAreUsable)
{
    // Dots, hyphens and underscores are accepted inside a name, but a dot or hyphen may not begin
    // it. Slash and colon are refused because they separate the parts of "host/port:path"; blanks,
    // line breaks and semicolons are refused as well.
    const struct { const char* host; bool ok; } cases[] = {
        {"127.0.0.1", true}, {"servidor.buffet.com.br", true}, {"meu-servidor", true}, {"SRV_01", true},
        {"", false}, {" ", false}, {"a b", false}, {"a/3050", false}, {"a:b", false}, {"-x", false}, {".x", false},
        {"a\nb", false}, {"a;b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HostServidorValido(QString::fromLatin1(c.host)), c.ok) << c.host;
}

} // namespace
