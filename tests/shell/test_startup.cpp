// The start-up sequence: running instance, first start, connection, login, company,
// date format, clock, exit question and the start-up lookups.
#include "tests/shell/ShellFixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>

#include "shell/KorvaApplication.h"
#include "shell/Ribbon.h"
#include "shell/RunningInstance.h"
#include "shell/uBancoNovo.h"
#include "shell/uUpdate.h"
#include "shell/util/uFuncoes.h"
#include "data/DatabaseFile.h"
#include "data/PasswordHash.h"
#include "data/uDMServer.h"
#include "data/uThreadAbrirCDS.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "shell/uLocalBancoDados.h"
#include "platform/Screenshot.h"

// The permission bits of a file (-1 when it is missing).
static int modoArquivo(const QString& arquivo)
{
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0) return -1;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
    // file with mode 0100600 gives 0600, which is the form the tests compare with.
    return int(st.st_mode & 07777);
}

TEST(RunningInstance, SecondInstanceIsRefusedWithTheMessageUntilTheFirstEnds)
{
    ScopedScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath("korva.lock");
    // Held by pointer so that the first instance can be ended in the middle of the test while the
    // second object still exists.
    auto first = std::make_unique<TRunningInstance>(path);
    ASSERT_TRUE(first->Acquire());
    EXPECT_TRUE(dialogs->shown.empty());

    TRunningInstance second(path);
    EXPECT_FALSE(second.Acquire());
    EXPECT_EQ(dialogs->lastText(), "O programa Korva já está sendo executado");

    // Destroying the object gives the lock up. A fresh object on the same path can then take it,
    // which shows that a lock file left behind would not block the next start.
    first.reset();
    TRunningInstance third(path);
    EXPECT_TRUE(third.Acquire());
}

TEST(RunningInstance, TheLockIsPerInstallationFolderAndUser)
{
    ScopedScriptedDialogs dialogs;
    QTemporaryDir installations;
    // Both folders are really created, so the paths compared below name existing places on disk.
    ASSERT_TRUE(QDir(installations.path()).mkpath("loja1") && QDir(installations.path()).mkpath("loja2"));
    const QString loja1 = installations.filePath("loja1");
    const QString loja2 = installations.filePath("loja2");

    const QString lock1 = TRunningInstance::LockPathFor(loja1);
    EXPECT_NE(lock1, TRunningInstance::LockPathFor(loja2));
    // Every spelling of one folder names one lock.
    EXPECT_EQ(lock1, TRunningInstance::LockPathFor(loja1 + "/"));
    // The ".." part leads back to loja1, so the path has to be resolved before the lock name is
    // made from it. Comparing the text as given would let one installation run twice.
    EXPECT_EQ(lock1, TRunningInstance::LockPathFor(installations.filePath("loja2/../loja1")));
    // Kept per user: in the user's runtime folder, and with the user in the name.
    EXPECT_TRUE(QFileInfo(lock1).fileName().startsWith(QStringLiteral("Korva-%1-").arg(getuid())));
    EXPECT_TRUE(lock1.endsWith(".lock"));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt returns an empty string when it finds no runtime folder. The location of the lock is then
    // left unchecked.
    if (!runtime.isEmpty()) {
        EXPECT_TRUE(lock1.startsWith(runtime));
    }

    // Two installations run side by side; the same installation runs once.
    TRunningInstance primeira(lock1);
    // This lock stays held to the end of the test, so the other installation succeeds beside it
    // and the same installation is refused because of it.
    ASSERT_TRUE(primeira.Acquire());
    TRunningInstance outraInstalacao(TRunningInstance::LockPathFor(loja2));
    EXPECT_TRUE(outraInstalacao.Acquire());
    EXPECT_TRUE(dialogs->shown.empty());
    TRunningInstance mesmaInstalacao(TRunningInstance::LockPathFor(loja1));
    EXPECT_FALSE(mesmaInstalacao.Acquire());
    EXPECT_EQ(dialogs->lastText(), "O programa Korva já está sendo executado");

    // The program's own lock is that of its folder.
    SetProgramFolderForTests(loja2);
    EXPECT_EQ(TRunningInstance::DefaultLockPath(), TRunningInstance::LockPathFor(loja2));
    SetProgramFolderForTests(QString());
}

TEST(FirstStart, CreatesTheConnectionFileAndADatabaseThatTheAdministratorCanLogInto)
{
    ScopedScriptedDialogs dialogs;
    QTemporaryDir folder;
    SetProgramFolderForTests(folder.path());
    // Passwords set in the environment would be used in place of the questions, and the scripted
    // answers would then be left over.
    qunsetenv("KORVA_ADMIN_PASSWORD");
    qunsetenv("KORVA_SUPERVISOR_PASSWORD");
    // The administrator's: too short, then two that differ, then a good one confirmed; then the
    // supervisor's: seven characters, then a good one confirmed.
    dialogs->inputs = {"abc", "segredo1", "outra123", "segredo1", "segredo1", "chefe12", "chefe-da-casa", "chefe-da-casa"};
    // Creating the database raises no question beyond the passwords.
    ASSERT_TRUE(PreparaPrimeiroInicio());
    // The eight answers are used up exactly: "abc" is refused before a confirmation is asked, one
    // pair differs, one pair matches, "chefe12" is refused at once and the last pair matches, so 1
    // + 2 + 2 + 1 + 2 = 8.
    EXPECT_TRUE(dialogs->inputs.empty());
    // One message is for "abc" with 3 characters and the other for "chefe12" with 7. "segredo1"
    // has exactly 8 and passes, which checks the lower limit.
    EXPECT_EQ(dialogs->texts().filter("A senha deve ter de 8 a 64 caracteres.").size(), 2);
    EXPECT_TRUE(dialogs->sawText("As senhas informadas não conferem."));
    EXPECT_TRUE(dialogs->sawText("Defina a senha Master (supervisor)"));
    EXPECT_TRUE(QFile::exists(TDMServer::ConnectionFilePath()));
    const TConnectionParams p = TDMServer::ReadConnectionParams("KORVA");
    // Both sides are made absolute first, so a different spelling of the same path does not fail
    // the comparison.
    EXPECT_EQ(QFileInfo(p.database).absoluteFilePath(), QFileInfo(TDMServer::DefaultDatabasePath()).absoluteFilePath());
    EXPECT_TRUE(QFile::exists(p.database));
    EXPECT_TRUE(QFile::exists(TDMServer::ReadConnectionParams("DBNFE").database));
    // The buffet order's closing finds its document and payment types from the first day, and
    // a type added by hand comes after them.
    {
        // The check uses a connection name of its own, apart from those of the program, and
        // removes it again afterwards.
        QSqlDatabase db = AddFirebirdConnection("primeiro_inicio_tipos", p.database, p.user_name, p.password);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        {
            // The queries live in an inner block because Qt wants them gone before the connection
            // is closed and removed. A query still alive would keep the connection in use.
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("select (select count(*) from TIPODOCUMENTO), (select count(*) from TIPOPAGAMENTO), "
                               "(select DESCRICAO from TIPODOCUMENTO where ID = 1), (select DESCRICAO from TIPOPAGAMENTO where ID = 7), "
                               "gen_id(GEN_TIPOPAGAMENTO_ID, 0) from RDB$DATABASE"));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), 11);
            // A second query object is needed here, since running another statement on q would
            // lose the row whose remaining columns are read below.
            QSqlQuery cg(db);
            // The supervisor password is there from the first day, as its digest.
            ASSERT_TRUE(cg.exec("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID_EMPRESA = 1") && cg.next());
            EXPECT_TRUE(VerifyPassword(cg.value(0).toString(), "chefe-da-casa"));
            EXPECT_EQ(q.value(1).toInt(), 12);
            EXPECT_EQ(q.value(2).toString().trimmed(), "DOC. A VISTA");
            EXPECT_EQ(q.value(3).toString().trimmed(), "GERAR CREDIÁRIO");
            // gen_id with a step of 0 reads the generator without moving it. At 12 or more, the
            // next number drawn is at least 13, so it does not collide with the twelve payment
            // types created at the start.
            EXPECT_GE(q.value(4).toInt(), 12);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("primeiro_inicio_tipos");
    // A progress window was up while the database was made, and is gone.
    EXPECT_EQ(dialogs->progress, (QStringList{"shown:Processando...", "closed:Processando..."}));
    EXPECT_EQ(dialogs->progressTexts, QStringList{"Processando...: Aguarde... Criando o Banco de Dados."});
    // The connection file holds credentials: its owner only reads it.
    EXPECT_EQ(modoArquivo(TDMServer::ConnectionFilePath()), 0600);

    // The user object is a single one for the process, so what an earlier test left in it is
    // cleared before logging in.
    TUsuario::GetInstance().ResetForTests();
    EXPECT_TRUE(TUsuario::GetInstance().Login("MASTER", "segredo1", {}));
    EXPECT_TRUE(TUsuario::GetInstance().Administrador());
    EXPECT_EQ(TUsuario::GetInstance().Nome(), "MASTER KORVA");
    // The password is not stored in clear.
    EXPECT_NE(TUsuario::GetInstance().Senha(), "segredo1");
    EXPECT_TRUE(TUsuario::GetInstance().Senha().startsWith("pbkdf2-sha256$"));

    // A second start finds everything in place and asks nothing.
    dialogs->clear();
    EXPECT_TRUE(PreparaPrimeiroInicio());
    EXPECT_TRUE(dialogs->shown.empty());
    TUsuario::GetInstance().ResetForTests();
    SetProgramFolderForTests(QString());
}

TEST(FirstStart, TheInstallationsFirstPasswordServesOnceAndLeavesTheFile)
{
    ScopedScriptedDialogs dialogs;
    QTemporaryDir folder;
    SetProgramFolderForTests(folder.path());
    qunsetenv("KORVA_ADMIN_PASSWORD");
    // The supervisor's from the environment, the administrator's from the file.
    qputenv("KORVA_SUPERVISOR_PASSWORD", "supervisor-1");
    // The destructor removes the variable even when an ASSERT leaves the test early. Otherwise
    // later tests would take the supervisor password from the environment and not ask for it.
    struct Limpa { ~Limpa() { qunsetenv("KORVA_SUPERVISOR_PASSWORD"); } } limpa;
    const QString config = QDir(folder.path()).filePath("ConfigCaminhos.ini");
    {
        // The block ends the ini object before the permissions are changed and the start-up reads
        // the file.
        TIniFile ini(config);
        ini.WriteString("Instalacao", "SenhaInicialAdministrador", "primeira-senha");
        ini.WriteString("Internet", "URL_PORTAL", "https://exemplo.com.br/");
    }
    // This makes the mode 0644, wider than what is expected at the end, so the 0600 checked below
    // can only come from the start-up itself.
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(PreparaPrimeiroInicio()) << dialogs->texts().join(" / ").toStdString();
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();  // nothing asked

    TUsuario::GetInstance().ResetForTests();
    EXPECT_TRUE(TUsuario::GetInstance().Login("MASTER", "primeira-senha", {}));
    {
        // The administrator is checked by logging in. The supervisor password has no login of its
        // own here, so its digest is read straight from the settings row of company 1.
        const TConnectionParams p = TDMServer::ReadConnectionParams("KORVA");
        QSqlDatabase db = AddFirebirdConnection("primeiro_inicio_supervisor", p.database, p.user_name, p.password);
        ASSERT_TRUE(db.open());
        {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID_EMPRESA = 1") && q.next());
            EXPECT_TRUE(VerifyPassword(q.value(0).toString(), "supervisor-1"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("primeiro_inicio_supervisor");
    // Gone from the file; the rest of the file is kept, and only its owner reads it.
    TIniFile ini(config);
    EXPECT_FALSE(ini.ValueExists("Instalacao", "SenhaInicialAdministrador"));
    EXPECT_EQ(ini.ReadString("Internet", "URL_PORTAL", ""), "https://exemplo.com.br/");
    // The test did not write this key: the first start added it to the file that was already
    // there.
    EXPECT_EQ(ini.ReadString("VersaoKORVA", "Numero", ""), "2.0.0.0");
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are searched, because the ini reader would not show a password left in some
    // other part of the file.
    EXPECT_FALSE(f.readAll().contains("primeira-senha"));
    for (const QString& arquivo : {config, TDMServer::ConnectionFilePath()})
        EXPECT_EQ(modoArquivo(arquivo), 0600) << arquivo.toStdString();
    TUsuario::GetInstance().ResetForTests();
    SetProgramFolderForTests(QString());
}

TEST(FirstStart, SettingsFilesTheProgramWritesAreReadableByTheirOwnerOnly)
{
    QTemporaryDir folder;
    SetProgramFolderForTests(folder.path());
    // An older installation's files, readable by everybody.
    const QString config = QDir(folder.path()).filePath("ConfigCaminhos.ini");
    TIniFile(config).WriteString("VersaoKORVA", "Numero", "2.0.0.9");
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The connection file names a database in another place, so the start-up below makes no new
    // one and asks for no passwords. That leaves the permissions as the thing being tested.
    TIniFile(TDMServer::ConnectionFilePath()).WriteString("KORVA", "database", folder.filePath("outra/KORVA.FDB"));
    // This gives 0604, with the read bit for others set, so each of the two files starts with a
    // mode that has to be narrowed.
    QFile::setPermissions(TDMServer::ConnectionFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    EXPECT_TRUE(PreparaPrimeiroInicio());
    for (const QString& arquivo : {config, TDMServer::ConnectionFilePath()})
        EXPECT_EQ(modoArquivo(arquivo), 0600) << arquivo.toStdString();
    // A settings file the program makes is private from its first byte, and stays so.
    const QString novo = QDir(folder.path()).filePath("novo.ini");
    GravarValorIni(novo, "Secao", "Chave", "valor");
    EXPECT_EQ(modoArquivo(novo), 0600);
    // Writing to the file again must not bring back the default mode, which could happen if the
    // file were replaced by a new one on saving.
    TIniFile(novo).WriteString("Secao", "Outra", "x");
    EXPECT_EQ(modoArquivo(novo), 0600);
    SetProgramFolderForTests(QString());
}

TEST(FirstStart, CancellingThePasswordCreatesNothing)
{
    ScopedScriptedDialogs dialogs;
    QTemporaryDir folder;
    SetProgramFolderForTests(folder.path());
    qunsetenv("KORVA_ADMIN_PASSWORD");
    // No answers are scripted, so the first password question counts as cancelled. The start-up
    // reports failure before a database file exists.
    EXPECT_FALSE(PreparaPrimeiroInicio());
    EXPECT_FALSE(QFile::exists(TDMServer::DefaultDatabasePath()));
    SetProgramFolderForTests(QString());
}

TEST(FirstStart, ADatabaseKeptElsewhereIsNeverReplacedByANewOne)
{
    ScopedScriptedDialogs dialogs;
    QTemporaryDir folder;
    SetProgramFolderForTests(folder.path());
    TIniFile ini(TDMServer::ConnectionFilePath());
    // The folder in this path does not exist either. The start-up must accept the configured place
    // as it is and leave the failure to the connection step.
    ini.WriteString("KORVA", "database", folder.filePath("outra/pasta/KORVA.FDB"));
    EXPECT_TRUE(PreparaPrimeiroInicio());
    EXPECT_FALSE(QFile::exists(folder.filePath("outra/pasta/KORVA.FDB")));
    // The default place is checked too, since a new empty database there would hide the fact that
    // the real one is out of reach.
    EXPECT_FALSE(QFile::exists(TDMServer::DefaultDatabasePath()));
    EXPECT_TRUE(dialogs->shown.empty());
    SetProgramFolderForTests(QString());
}

TEST_F(ShellTest, StartUpLogsInChoosesTheOnlyCompanyAndSetsTheDateFormat)
{
    TfPrincipal& p = Start();
    ASSERT_FALSE(p.Halted());
    EXPECT_FALSE(p.TerminateRequested());
    // The current company is kept in two places, the global and the data module. They have to
    // agree, so the tests of the company step check both.
    EXPECT_EQ(iID_EmpresaAtual, 1);
    EXPECT_EQ(DMClient->idEmpresa_DM, 1);
    EXPECT_EQ(sNomeFantasiaEmpresaAtual, "BUFFET ALEGRIA");
    EXPECT_EQ(p.pDadosEmpresa->text(), "Empresa : 1 - BUFFET ALEGRIA  CNPJ : 11.222.333/0001-81");
    EXPECT_EQ(DMClient->IDUsuario, 0);
    EXPECT_EQ(DMClient->NomeUsuario, "MASTER KORVA");
    EXPECT_TRUE(DMClient->bModuloEventos);
    EXPECT_FALSE(DMClient->bModuloLoteamento);
    EXPECT_FALSE(DMClient->bModuloAutorizacoes);
    EXPECT_EQ(RegistryReadString("Control Panel\\International", "sShortDate"), "dd/MM/yyyy");
    EXPECT_TRUE(p.RibbonMenu->Caption().startsWith("Korva - Administração Buffet | Contato celular "));
    EXPECT_TRUE(p.RibbonMenu->Caption().contains(" | - Versão: "));
    // The wait windows were closed again.
    EXPECT_TRUE(WaitWindowClosed());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
}

// An office that has not set the maker's reference server starts without a message: the
// released version is simply not looked up.
TEST_F(ShellTest, WithoutAReferenceServerTheStartShowsNoError)
{
    // The update services are shared by the process, so they are reset before the test changes
    // them and again at the end.
    ResetServicosAtualizacao();
    ServicosAtualizacao().VerificaReestrutura = [](const QString&, const QString&) { return false; };
    // The real version check is put in the hook, because the point is how it behaves with no
    // server set. Only the structure check beside it is replaced.
    StartupHooks().VerificaVersao = VerificarNovaVersao;
    // This is the condition the whole test depends on: with a host configured, the check would try
    // to reach it.
    ASSERT_TRUE(DMServer->ReferenceConnectionParams().host.isEmpty());
    TfPrincipal& p = Start();
    EXPECT_FALSE(p.Halted());
    EXPECT_FALSE(p.TerminateRequested());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    ResetServicosAtualizacao();
}

TEST_F(ShellTest, FailedConnectionOffersTheLocationFormAndEnds)
{
    TIniFile ini(TDMServer::ConnectionFilePath());
    // The file is missing together with its folders, so opening it fails for a reason the message
    // can name.
    ini.WriteString("KORVA", "database", db->folder() + "/nao/existe/KORVA.FDB");
    // The flags record which steps ran. After a failed connection the location form must be
    // offered and the login must not be reached.
    bool localizacao = false, login = false;
    StartupHooks().LocalBancoDados = [&] { localizacao = true; };
    StartupHooks().Login = [&](TfPrincipal&) { login = true; return true; };
    TfPrincipal& p = Start();
    EXPECT_TRUE(p.Halted());
    EXPECT_EQ(p.ExitCode(), 0);
    EXPECT_TRUE(localizacao);
    EXPECT_FALSE(login);
    // The engine's reason, in Portuguese with what to check, between the message and its last line.
    const QString texto = dialogs->lastText();
    EXPECT_TRUE(texto.startsWith("Atenção...Não foi possível conectar ao Banco de Dados.\n\nO arquivo do banco de dados não "
                                 "foi encontrado: " + db->folder() + "/nao/existe/KORVA.FDB (neste computador).\nVerifique o caminho"))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("\nContate o Administrador do Sistema")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("I/O error")) << texto.toStdString();
}

TEST_F(ShellTest, TheLocationFormShowsWhyTheDatabaseWasNotReached)
{
    TIniFile ini(TDMServer::ConnectionFilePath());
    ini.WriteString("KORVA", "database", db->folder() + "/nao/existe/KORVA.FDB");
    QString motivo;
    // The script sees every modal dialog, so the cast picks out the location form. isHidden tells
    // the label's own state, while isVisible would also be false whenever the dialog itself is not
    // on screen.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* f = qobject_cast<TFLocalBancoDados*>(d); f && !f->lblMotivo->isHidden()) motivo = f->lblMotivo->text();
        return QDialog::Rejected;
    };
    TfPrincipal& p = Start();
    EXPECT_TRUE(p.Halted());
    EXPECT_TRUE(motivo.startsWith("Motivo: O arquivo do banco de dados não foi encontrado: ")) << motivo.toStdString();
}

TEST_F(ShellTest, TheLocationFormIsTheOneShownByDefault)
{
    TIniFile ini(TDMServer::ConnectionFilePath());
    ini.WriteString("KORVA", "database", db->folder() + "/nao/existe/KORVA.FDB");
    TfPrincipal& p = Start();
    EXPECT_TRUE(p.Halted());
    bool mostrado = false;
    // The connection error is recorded in the same list, so the whole list is searched and the
    // order does not matter.
    for (const auto& s : dialogs->shown)
        if (s.kind == "modal" && s.text == "Localize o o arquivo do banco de dados") mostrado = true;
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(WaitWindowClosed());
}

TEST_F(ShellTest, FailedRemoteConnectionEndsWithoutTheLocationForm)
{
    bool localizacao = false;
    // The hook does both things a failed remote attempt leaves behind: the remote flag set and a
    // negative result. The flag is what makes the start-up skip the location form and show the DNS
    // message.
    StartupHooks().VerificarConexao = [] { DMClient->bConexaoRemota_Usar = true; return false; };
    StartupHooks().LocalBancoDados = [&] { localizacao = true; };
    TfPrincipal& p = Start();
    EXPECT_TRUE(p.Halted());
    EXPECT_FALSE(localizacao);
    EXPECT_TRUE(dialogs->sawText("Atenção... Falha na Conexão Remota (Servidor DNS)"));
    // The flag is put back so that it does not outlast this test.
    DMClient->bConexaoRemota_Usar = false;
}

class MissingCompany : public ShellTest {
protected:
    // The caller has to prepare the tables first, because the company is looked up during Start.
    // Both company numbers must stay at 0 and the message must be the last one shown.
    void ExpectEnds()
    {
        TfPrincipal& p = Start();
        EXPECT_TRUE(p.Halted());
        EXPECT_EQ(p.ExitCode(), 0);
        EXPECT_EQ(iID_EmpresaAtual, 0);
        EXPECT_EQ(DMClient->idEmpresa_DM, 0);
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhuma Empresa foi selecionado ou não exite.\nContate o Administrador do Sistema.");
        EXPECT_TRUE(WaitWindowClosed());
    }
};

TEST_F(MissingCompany, NoCompanyAtAllEndsTheProgram)
{
    // The rows that name a company go first, then the constraint, and the company last, so nothing
    // refers to it when it is deleted.
    exec("delete from CONFIGURACOES_GERAIS");
    exec("alter table PLANO_CONTA drop constraint FK_PLANO_CONTA_EMPRESA"); // the accounts would keep company 1
    exec("delete from EMPRESA");
    ExpectEnds();
}

TEST_F(ShellTest, TheOnlyCompanyIsTakenWhateverItsIdentifier)
{
    // Moving the single company to number 2 shows that the identifier is read from the table. A
    // start-up that assumed company 1 would fail here.
    exec("update CONFIGURACOES_GERAIS set ID_EMPRESA = 2");
    exec("alter table PLANO_CONTA drop constraint FK_PLANO_CONTA_EMPRESA"); // the accounts would keep company 1
    exec("update EMPRESA set ID = 2");
    TfPrincipal& p = Start();
    EXPECT_FALSE(p.Halted());
    EXPECT_EQ(iID_EmpresaAtual, 2);
    EXPECT_EQ(DMClient->idEmpresa_DM, 2);
}

TEST_F(ShellTest, WithoutInternetTheCompanyChecksRunAllTheSame)
{
    exec("delete from CONFIGURACOES_GERAIS");
    exec("alter table PLANO_CONTA drop constraint FK_PLANO_CONTA_EMPRESA"); // the accounts would keep company 1
    exec("delete from EMPRESA");
    // The version check gives up, as it does without a connection. The company check that follows
    // must still stop the program when the table is empty.
    StartupHooks().VerificaVersao = [](const QString&) { return TResultadoVersao::Abandonar; };
    TfPrincipal& p = Start();
    // No company: the program does not run on company 0 because the update server was not reached.
    EXPECT_TRUE(p.Halted());
    EXPECT_EQ(iID_EmpresaAtual, 0);
    EXPECT_TRUE(dialogs->sawText("Atenção...\nNenhuma Empresa foi selecionado ou não exite.\nContate o Administrador do Sistema."))
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(RegistryReadString("Control Panel\\International", "sShortDate"), "dd/MM/yyyy");
}

TEST_F(ShellTest, ANewVersionEndsTheProgramAfterTheSequence)
{
    QString cnpj;
    // The hook keeps the number it is given, which shows that the company is already chosen when
    // the version is checked.
    StartupHooks().VerificaVersao = [&](const QString& c) { cnpj = c; return TResultadoVersao::Encerrar; };
    TfPrincipal& p = Start();
    // The two ways of ending differ: Halted is for a sequence that was broken off, while here the
    // sequence completes and the end is requested for afterwards.
    EXPECT_FALSE(p.Halted());
    EXPECT_TRUE(p.TerminateRequested());
    EXPECT_EQ(cnpj, "11.222.333/0001-81");
    // The remaining steps still ran.
    EXPECT_EQ(RegistryReadString("Control Panel\\International", "sShortDate"), "dd/MM/yyyy");
}

TEST_F(ShellTest, CompanyWithoutTaxRegimeOpensTheCompanyFormAndSettingsAreChecked)
{
    // Two conditions are made at once: a company with no tax regime and no general settings row.
    // Each has its own message, and neither of them halts the start.
    exec("update EMPRESA set TIPO_REGIME = null");
    exec("delete from CONFIGURACOES_GERAIS");
    bool aberto = false;
    // The factory changes a local flag, so it is registered just before Start and taken out right
    // after it, before the flag goes out of scope.
    FormFactory::RegisterForm("TfCadEmpresa", [&](QWidget* o) { aberto = true; return new TfTeste(o, "Empresa", 1); });
    TfPrincipal& p = Start();
    FormFactory::UnregisterForm("TfCadEmpresa");
    EXPECT_FALSE(p.Halted());
    EXPECT_TRUE(dialogs->sawText("Atenção...\nÉ necessário incluir as Configurações Gerais na aba CONFIGURAÇÕES !!!"));
    EXPECT_TRUE(dialogs->sawText("Atenção...\nAbra a tela de cadastro de Empresa e marque o Tipo de Regime para continuar."));
    EXPECT_TRUE(aberto);
    ASSERT_EQ(p.PageCount(), 1);
    EXPECT_EQ(p.PageForm(p.Page(0))->property("NameMenuAction").toString(), "ac_cad_empresa");
}

TEST_F(ShellTest, TwoCompaniesGoThroughTheCompanyChoice)
{
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, TIPO_REGIME, ID_MUNICIPIO) values (2, 'FILIAL', 'FILIAL LTDA', 'S', -1)");
    int escolhas = 0;
    // The hook counts the call and then runs the default choice, so the test sees both that the
    // step was reached and what it normally does.
    StartupHooks().SelecionarEmpresas = [&](TfPrincipal& p) { ++escolhas; SelecionarEmpresasPadrao(p); };
    TfPrincipal& p = Start();
    EXPECT_FALSE(p.Halted());
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(iID_EmpresaAtual, 1);
    EXPECT_TRUE(p.RibbonMenu->Caption().startsWith("Korva - Administração Comercial"));
}

TEST_F(ShellTest, CancelledOrRefusedLoginEndsTheProgram)
{
    // The login dialog: a wrong password keeps it open with the warning, then Cancel.
    StartupHooks().Login = LoginPadrao;
    int tentativas = 0;
    // The script works on the real dialog, finding its fields by object name. Renaming EdtUsuario,
    // EdtSenha or bbOK in the form would leave null pointers here.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* usuario = d->findChild<QLineEdit*>("EdtUsuario");
        auto* senha = d->findChild<QLineEdit*>("EdtSenha");
        auto* ok = d->findChild<QPushButton*>("bbOK");
        usuario->setText("MASTER");
        // The wrong password brings the invalid login warning and the empty one the blank password
        // warning, two separate messages checked below.
        for (const char* s : {"errada", "", "segredo"}) {
            senha->setText(s);
            ok->click();
            ++tentativas;
        }
        return int(QDialog::Rejected);
    };
    TfPrincipal& p = Start();
    EXPECT_EQ(tentativas, 3);
    EXPECT_TRUE(dialogs->sawText("Atenção...\nUsuário ou senha inválidos.\nPor favor tente novamente!!!!"));
    EXPECT_TRUE(dialogs->sawText("Atenção... É necessário informar uma Senha!\nNão é aceito Senha em branco."));
    EXPECT_TRUE(p.Halted());
    EXPECT_EQ(dialogs->lastText(), "Você não se logou corretamente.\n A aplicação será encerrada !");
}

TEST_F(ShellTest, TheLoginDialogLogsInAndRemembersTheName)
{
    StartupHooks().Login = LoginPadrao;
    dialogs->onShowModal = [&](QDialog* d) {
        d->findChild<QLineEdit*>("EdtUsuario")->setText("MASTER");
        d->findChild<QLineEdit*>("EdtSenha")->setText(kSenhaAdmin);
        d->findChild<QPushButton*>("bbOK")->click();
        // The dialog's own result is returned, so the start goes on only if the click on bbOK
        // really accepted the login.
        return d->result();
    };
    TfPrincipal& p = Start();
    EXPECT_FALSE(p.Halted());
    EXPECT_EQ(DMClient->NomeUsuario, "MASTER KORVA");
    // The name typed is what is remembered, "MASTER", and not the full name "MASTER KORVA" of the
    // user who logged in.
    EXPECT_EQ(RegistryReadString("KORVA\\KORVA", "UserName"), "MASTER");
}

TEST_F(ShellTest, ClockShowsThePortugueseWeekdayAndTheLocalTimeWithoutAZone)
{
    // The clock reads the same under any locale and time zone: the program's own format.
    const QLocale savedLocale;
    // The default locale is changed for the whole process, so the one saved above is set again at
    // the end.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Clock::SetFixed(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)));
    TfPrincipal& p = Start();
    // The timer's handler is called directly, so the test does not wait for a tick and the fixed
    // time is shown at once. The hour 9, minute 5 and second 7 must come out with leading zeros,
    // as 09:05:07.
    p.Timer1Timer();
    EXPECT_EQ(p.StatusPanel[0]->text(), "16/12/2026-Quarta");
    EXPECT_EQ(p.StatusPanel[1]->text(), "09:05:07");
    Clock::SetFixed(QDateTime(QDate(2026, 12, 20), QTime(21, 30, 0)));
    p.Timer1Timer();
    EXPECT_EQ(p.StatusPanel[0]->text(), "20/12/2026-Domingo");
    EXPECT_EQ(p.StatusPanel[1]->text(), "21:30:00");
    // An American locale would write 9:30:00 PM. The panel must still read 21:30:00, so the format
    // cannot come from the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    p.Timer1Timer();
    EXPECT_EQ(p.StatusPanel[1]->text(), "21:30:00");
    QLocale::setDefault(savedLocale);
    Clock::SetFixed(QDateTime());
}

TEST_F(ShellTest, ExitQuestionNoKeepsTheWindowAndItsPages)
{
    FormFactory::RegisterForm("TfCadFornecedor", [](QWidget* o) { return new TfTeste(o, "Fornecedor", 0); });
    TfPrincipal& p = Start();
    p.ExecutaAcao("ac_cad_fornecedor");
    ASSERT_EQ(p.PageCount(), 1);
    // The window has to be on screen first, or the visibility checks after each answer would prove
    // nothing.
    ASSERT_TRUE(ShowAndWait(p));
    // The answer is queued before closing, because the question is asked inside close(), which
    // returns false when the window stays.
    dialogs->answers.push_back(IDNO);
    EXPECT_FALSE(p.close());
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.PageCount(), 1);
    EXPECT_EQ(dialogs->lastText(), "Deseja Realmente Sair  ?");

    // "Sair do Sistema" asks the same question; Yes closes every page and the window.
    dialogs->answers.push_back(IDYES);
    p.ExecutaAcao("ac_sairdosistema");
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.PageCount(), 0);
    FormFactory::UnregisterForm("TfCadFornecedor");
}

TEST_F(ShellTest, LookupThreadOpensTheCompaniesAndShowsTheRibbonAgain)
{
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, TIPO_REGIME, ID_MUNICIPIO) values (2, 'FILIAL', 'FILIAL LTDA', 'S', -1)");
    // Company 2 is chosen on purpose. It is not the first record, so a dataset that merely opened
    // at its beginning would fail the check on ID below.
    StartupHooks().SelecionarEmpresas = [](TfPrincipal& p) { p.DefineEmpresaAtual(2); };
    // -1 is no company's number here, so it shows whether the hook was called at all.
    int emissor = -1;
    StartupHooks().ConfiguraEmissorEmpresa = [&](int id) { emissor = id; };
    TfPrincipal& p = Start();
    ASSERT_FALSE(p.Halted());
    p.show();
    // Showing the window sets the lookups going, and the ribbon stays hidden until they finish so
    // that no form is opened on half-loaded data.
    EXPECT_TRUE(p.AberturaCDSAtiva());
    EXPECT_TRUE(p.RibbonMenu->isHidden());
    ASSERT_TRUE(WaitForLookups(p));
    EXPECT_FALSE(p.RibbonMenu->isHidden());
    EXPECT_TRUE(p.lblAguarde->isHidden());
    EXPECT_TRUE(p.GaugeAbrirCDS->isHidden());
    ASSERT_TRUE(DMClient->cdsEmpresa->Active());
    EXPECT_EQ(DMClient->cdsEmpresa->RecordCount(), 2);
    // Two records are loaded, and the dataset must stand on the current company, which is also the
    // number passed to the issuer hook.
    EXPECT_EQ(DMClient->cdsEmpresa->FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(emissor, 2);
    SaveScreenshot(&p, "principal_inicio");
}

TEST_F(ShellTest, LookupThreadFailureStillShowsTheRibbon)
{
    TfPrincipal& p = Start();
    ASSERT_FALSE(p.Halted());
    int emissor = -1;
    StartupHooks().ConfiguraEmissorEmpresa = [&](int id) { emissor = id; };
    // The lookup connection cannot open: the thread ends without a message.
    TIniFile ini(TDMServer::ConnectionFilePath());
    // The path is changed after Start, when the main connection is already open, and before the
    // window is shown. That way just the lookup connection, which is made later from this file,
    // meets the missing database.
    ini.WriteString("KORVA", "database", db->folder() + "/sumiu.fdb");
    ASSERT_TRUE(ShowAndWait(p));
    // The ribbon must return even after a failure, or the user would be left with a window that
    // has no menu.
    EXPECT_FALSE(p.RibbonMenu->isHidden());
    EXPECT_EQ(emissor, -1);
    EXPECT_FALSE(DMClient->cdsEmpresa->Active());
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST(LookupSteps, ProductTablesAreLeftOutWhenTheThreeModulesAreOn)
{
    // Takes off the three letters "cds" to name the table: "cdsCFOP" gives "select * from CFOP".
    // The steps can then be listed without a database.
    auto sql = [](const QString& cds) { return "select * from " + cds.mid(3); };
    // Builds the step list for three module switches and returns the datasets it opens, in order,
    // with the number of progress steps.
    auto abre = [&](bool a, bool b, bool c) {
        QStringList l;
        int passos = 0;
        for (const auto& p : TThread_AbrirCDS::PassosPadrao(a, b, c, sql)) {
            if (p.tipo == TPassoAbertura::Abrir) l << p.texto;
            if (p.tipo == TPassoAbertura::Passo) ++passos;
        }
        return std::make_pair(l, passos);
    };
    const auto [todos, passosTodos] = abre(true, true, true);
    EXPECT_FALSE(todos.contains("cdsCFOP"));
    EXPECT_FALSE(todos.contains("cdsProduto_SetorCad"));
    EXPECT_TRUE(todos.contains("cdsClienteTipo"));
    // The companies are opened last, after the other lookups in the list.
    EXPECT_EQ(todos.last(), "cdsEmpresa");
    // With the first two modules off, the product tables must be back in the list, although the
    // third is still on.
    const auto [edicao, passosEdicao] = abre(false, false, true);
    for (const char* cds : {"cdsProduto_SetorCad", "cdsCFOP", "cdsTransportadora", "cdsProduto_ncm_sh", "cdsUnidadeMedida"})
        EXPECT_TRUE(edicao.contains(cds)) << cds;
    EXPECT_GE(passosEdicao, 11);
    // Leaving tables out must not make the progress longer: the shorter list has at most as many
    // steps as the full one.
    EXPECT_LE(passosTodos, passosEdicao);
}

TEST(ApplicationHandler, ShowsTheErrorOnceAndIgnoresTheSilentAbort)
{
    ScopedScriptedDialogs dialogs;
    // EAbort is the exception used to stop an operation quietly, so the handler takes it without a
    // dialog.
    ManipulaExcecao(std::make_exception_ptr(EAbort()));
    EXPECT_TRUE(dialogs->shown.empty());
    ManipulaExcecao(std::make_exception_ptr(EKorva("Falhou aqui")));
    // The size is asserted first: exactly one message must exist before its text is examined.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->lastText().startsWith("Korva - Captura de Erro interno\nError:"));
    EXPECT_TRUE(dialogs->lastText().contains("Falhou aqui"));
}
