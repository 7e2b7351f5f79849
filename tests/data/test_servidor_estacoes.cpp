// Stations of an office on the Firebird test server with an account of their own that is not
// the server's administrator and owns nothing, reaching the database through the program's role;
// the reason the user is told when an attachment fails; and an attachment that goes away under an
// open transaction, made again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>

#include "data/DatabaseFile.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

QString lido(const char* variavel)
{
    QFile f(qEnvironmentVariable(variavel));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

class ServidorEstacoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDatabase::ServerAvailable() || qEnvironmentVariableIsEmpty("KORVA_TEST_FBSTATION_USER"))
            GTEST_SKIP() << "no Firebird test server with a station user configured";
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Server, TestDatabase::Layout::Current);
        estacao = qEnvironmentVariable("KORVA_TEST_FBSTATION_USER");
        senhaEstacao = lido("KORVA_TEST_FBSTATION_PASSWORD_FILE");
        // The database's owner gives the stations' account the program's role, as the
        // office's administrator does on its server.
        dbnfe = db->location();
        dbnfe.replace(QStringLiteral(".fdb"), QStringLiteral("_dbnfe.fdb"));
        const QString concede = QStringLiteral("GRANT %1 TO %2").arg(QString::fromLatin1(kPapelDoPrograma), estacao);
        db->Exec(concede);
        {
            QSqlDatabase c = AddFirebirdConnection("concede_dbnfe", dbnfe, db->user(), db->password());
            ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
            QSqlQuery q(c);
            ASSERT_TRUE(q.exec(concede)) << q.lastError().text().toStdString();
            c.close();
        }
        QSqlDatabase::removeDatabase("concede_dbnfe");
    }

    // Both entries of the connection file name the stations' account (and the role, when given).
    void configura(const QString& usuario, const QString& senha, const QString& papel, const QString& local = QString())
    {
        TIniFile ini(TDMServer::ConnectionFilePath());
        for (const char* secao : {"KORVA", "DBNFE"}) {
            ini.WriteString(secao, "user_name", usuario);
            ini.WriteString(secao, "password", senha);
            ini.WriteString(secao, "rolename", papel);
        }
        ini.WriteString("KORVA", "database", local.isEmpty() ? db->location() : local);
        ini.WriteString("DBNFE", "database", dbnfe);
        ini.WriteString("SERVIDOR_REMOTO", "gravar_host", "nao");
        ini.WriteString("SERVIDOR_REMOTO", "usar_remoto", "nao");
    }

    // The reason the connection check of a station with these settings gives.
    QString motivo()
    {
        db->CreateDataModules();
        EXPECT_FALSE(db->client->VerificarConexao());
        return db->client->sMotivoFalhaConexao;
    }

    // Ends the attachment `alvo` from an attachment of the database's owner, as the server's
    // administrator would (or as a server that stops does); the stations' account may not.
    void encerraAnexo(qlonglong alvo)
    {
        const QString nome = QStringLiteral("encerra_anexo");
        {
            QSqlDatabase c = AddFirebirdConnection(nome, db->location(), db->user(), db->password());
            ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
            QSqlQuery q(c);
            ASSERT_TRUE(q.exec(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = %1").arg(alvo)))
                << q.lastError().text().toStdString();
            ASSERT_EQ(q.numRowsAffected(), 1);
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }

    static qlonglong anexoDe(const QSqlDatabase& c)
    {
        QSqlQuery q(c);
        if (!q.exec(QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")) || !q.next()) return 0;
        return q.value(0).toLongLong();
    }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    QString estacao, senhaEstacao, dbnfe;
};

qlonglong contagem(QSqlDatabase c, const QString& sql)
{
    QSqlQuery q(c);
    if (!q.exec(sql) || !q.next()) throw EDatabaseError(q.lastError().text());
    return q.value(0).toLongLong();
}

TEST_F(ServidorEstacoes, TwoStationsWorkWithTheStationAccountAndTheRole)
{
    configura(estacao, senhaEstacao, QString::fromLatin1(kPapelDoPrograma));
    db->CreateDataModules();
    ASSERT_TRUE(db->client->VerificarConexao()) << db->client->sMotivoFalhaConexao.toStdString();
    // The second station: its own data module on the same settings.
    TDMServer outra;
    const QSqlDatabase a = db->server->Conexao(), b = outra.Conexao();
    EXPECT_NE(anexoDe(a), anexoDe(b));
    EXPECT_EQ(contagem(a, "select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                          "and MON$USER = '" + estacao + "' and MON$ROLE = 'KORVA_USUARIO'"),
              1);
    // Each draws identifiers and writes rows the other reads, and both reach the stored-XML
    // database.
    const int idA = db->server->GenID("Banco"), idB = outra.GenID("Banco");
    EXPECT_NE(idA, idB);
    for (auto [servidor, id] : {std::pair<TDMServer*, int>{db->server.get(), idA}, {&outra, idB}}) {
        TTransacao t(servidor);
        QSqlQuery q(servidor->Conexao());
        ASSERT_TRUE(q.prepare("insert into BANCO (ID, CODIGO, NOME) values (?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(id);
        q.addBindValue(QStringLiteral("BANCO DA ESTAÇÃO"));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        t.Commit();
    }
    for (TDMServer* s : {db->server.get(), &outra}) {
        EXPECT_EQ(contagem(s->Conexao(), QStringLiteral("select count(*) from BANCO where ID in (%1, %2)").arg(idA).arg(idB)), 2);
        EXPECT_GE(contagem(s->ConexaoDBNFe(), "select count(*) from ARQUIVOSNFE"), 0);
    }
    // The account owns nothing: what it did, it did through the role.
    EXPECT_EQ(contagem(a, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'BANCO' and RDB$OWNER_NAME = '" + estacao + "'"), 0);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
}

TEST_F(ServidorEstacoes, EachRefusedAttachmentSaysWhyAndWhatToCheck)
{
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const quint16 portaSemServidor = livre.serverPort();
    livre.close();
    const QString servidor = qEnvironmentVariable("KORVA_TEST_FBSERVER");
    const QString pasta = qEnvironmentVariable("KORVA_TEST_FBDIR");
    const QString papel = QString::fromLatin1(kPapelDoPrograma);
    const struct Caso {
        const char* nome;
        QString usuario, senha, papel, local;
        const char* esperado;
    } casos[] = {
        {"file not there", estacao, senhaEstacao, papel, servidor + ':' + QDir(pasta).filePath("nao-existe.fdb"),
         "O arquivo do banco de dados não foi encontrado: /"},
        {"password refused", estacao, QStringLiteral("senha-errada"), papel, QString(),
         "O servidor do banco de dados recusou o usuário ou a senha (usuário "},
        {"no rights without the role", estacao, senhaEstacao, QString(), QString(),
         "entrou no banco de dados, mas não tem permissão para usá-lo."},
        {"server not reachable", estacao, senhaEstacao, papel,
         QStringLiteral("127.0.0.1/%1:").arg(portaSemServidor) + QDir(pasta).filePath("x.fdb"),
         "O servidor do banco de dados não respondeu (127.0.0.1, porta "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        configura(c.usuario, c.senha, c.papel, c.local);
        const QString m = motivo();
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.esperado))) << m.toStdString();
        // What to check follows the reason.
        EXPECT_TRUE(m.contains("\nVerifique ")) << m.toStdString();
    }
}

// A server of the test's own, started with wire encryption off, and ended by its pid.
TEST_F(ServidorEstacoes, AServerWithoutWireEncryptionIsRefusedAndSaysSo)
{
    const QString script = QDir(qEnvironmentVariable("KORVA_SOURCE_DIR")).filePath("scripts/fbserver.sh");
    if (!QFile::exists(script)) GTEST_SKIP() << "scripts/fbserver.sh not found";
    QProcess inicio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("KORVA_FBSERVER_STATE");
    env.remove("KORVA_FBSERVER_PORT");
    env.insert("KORVA_FBSERVER_WIRECRYPT", "Disabled");
    inicio.setProcessEnvironment(env);
    inicio.start("bash", {script, "start"});
    ASSERT_TRUE(inicio.waitForFinished(60000));
    QString estado, endereco, pastaDb;
    for (const QString& linha : QString::fromUtf8(inicio.readAllStandardOutput()).split('\n')) {
        if (linha.startsWith("KORVA_FBSERVER_STATE=")) estado = linha.section('=', 1);
        if (linha.startsWith("KORVA_TEST_FBSERVER=")) endereco = linha.section('=', 1);
        if (linha.startsWith("KORVA_TEST_FBDIR=")) pastaDb = linha.section('=', 1);
    }
    struct Para {
        QString script, estado;
        ~Para()
        {
            if (!estado.isEmpty()) QProcess::execute("bash", {script, "stop", estado});
        }
    } para{script, estado};
    ASSERT_EQ(inicio.exitCode(), 0) << inicio.readAllStandardError().toStdString();
    ASSERT_FALSE(estado.isEmpty());
    configura(estacao, senhaEstacao, QString::fromLatin1(kPapelDoPrograma),
              endereco + ':' + QDir(pastaDb).filePath("KORVA.FDB"));
    const QString m = motivo();
    EXPECT_TRUE(m.contains("recusou a criptografia da conexão.\nO programa só se conecta a um servidor com a conexão "
                           "criptografada"))
        << m.toStdString();
}

// The hall lock of a booking is a transaction kept open across the operator's question; the
// server stopping (here: its attachment ended on the server) must not leave every later save
// failing on the dead attachment.
TEST_F(ServidorEstacoes, AnAttachmentGoneUnderAnOpenTransactionIsMadeAgainAndToldOnce)
{
    configura(estacao, senhaEstacao, QString::fromLatin1(kPapelDoPrograma));
    db->CreateDataModules();
    TDMServer& s = *db->server;
    const qlonglong antes = anexoDe(s.Conexao());
    ASSERT_GT(antes, 0);
    const int id = s.GenID("Banco");
    auto grava = [&] {
        TTransacao t(&s);
        QSqlQuery trava(s.Conexao());
        if (!trava.exec("select ID from BANCO where ID = 0 with lock")) throw EDatabaseError(trava.lastError().text());
        while (trava.next()) {}
        if (s.Conexao().isOpen() && anexoDe(s.Conexao()) == antes) encerraAnexo(antes);
        QSqlQuery q(s.Conexao());
        if (!q.prepare("insert into BANCO (ID, CODIGO, NOME) values (?, ?, 'DEPOIS DA QUEDA')"))
            throw EDatabaseError(q.lastError().text());
        q.addBindValue(id);
        q.addBindValue(id);
        if (!q.exec()) throw EDatabaseError(q.lastError().text());
        t.Commit();
    };
    // The save that meets the loss fails, and says so in Portuguese; every error of the same
    // loss after it is not shown again.
    try {
        grava();
        FAIL() << "the save went through on an attachment that was ended";
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL("Salvar", e.message());
    }
    try {
        QSqlQuery q(s.Conexao());
        if (!q.exec("select count(*) from BANCO")) TDMClientBase::MostraErroSQL("Localiza Banco", q.lastError().text());
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL("Localiza Banco", e.message());
    }
    const QStringList avisos = dialogs->avisos();
    ASSERT_EQ(avisos.size(), 1) << avisos.join(" | ").toStdString();
    EXPECT_TRUE(avisos[0].startsWith("Atenção...\nA conexão com o servidor do banco de dados (127.0.0.1, porta "))
        << avisos[0].toStdString();
    EXPECT_FALSE(avisos[0].contains("Error writing data"));
    // The next save goes through, on a new attachment.
    dialogs->clear();
    ASSERT_NO_THROW(grava());
    EXPECT_NE(anexoDe(s.Conexao()), antes);
    EXPECT_EQ(contagem(db->OpenSecondConnection("conferencia"),
                       QStringLiteral("select count(*) from BANCO where ID = %1 and NOME = 'DEPOIS DA QUEDA'").arg(id)),
              1);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
}

// A transaction whose attachment went away cannot be finished on a new one: its later steps
// fail on the dead attachment instead of being written outside it, its commit says it was lost,
// and once it has ended the attachment is made again.
TEST_F(ServidorEstacoes, TheStepsOfALostTransactionAreNotWrittenOnTheNewAttachment)
{
    configura(estacao, senhaEstacao, QString::fromLatin1(kPapelDoPrograma));
    db->CreateDataModules();
    TDMServer& s = *db->server;
    const int id = s.GenID("Banco");
    const qlonglong antes = anexoDe(s.Conexao());
    {
        TTransacao t(&s);
        encerraAnexo(antes);
        QSqlQuery falha(s.Conexao());
        EXPECT_FALSE(falha.exec("select count(*) from BANCO"));
        QSqlQuery insere(s.Conexao());
        EXPECT_FALSE(insere.exec(QStringLiteral("insert into BANCO (ID, CODIGO, NOME) values (%1, %1, 'FORA DA TRANSACAO')").arg(id)));
        try {
            t.Commit();
            ADD_FAILURE() << "a lost transaction was committed";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), TTransacao::TextoTransacaoPerdida());
        }
    }
    QSqlQuery q(s.Conexao());
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from BANCO where ID = %1").arg(id))) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_NE(anexoDe(s.Conexao()), antes);
    EXPECT_FALSE(TTransacao::Ativa(s.Conexao()));
}

}  // namespace
