// The login dialog and the logged-in user's check against the user table.
#include "tests/shell/UsersFixture.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>

#include "data/PasswordHash.h"
#include "platform/Clock.h"
#include "shell/uFrmLogin.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

const QString kInvalido = "Atenção...\nUsuário ou senha inválidos.\nPor favor tente novamente!!!!";

QString md5(const QString& s) { return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex()); }

class Login : public UsersTest {
protected:
    // Types into the dialog and presses OK; returns whether the dialog accepted.
    bool tenta(TFrmLogin& dlg, const QString& login, const QString& senha)
    {
        dlg.EdtUsuario->setText(login);
        dlg.EdtSenha->setText(senha);
        dlg.bbOK->click();
        return dlg.result() == QDialog::Accepted;
    }
};

TEST_F(Login, BuiltInAdministratorLogsInWithTheInstallationPasswordAndTheNameIsRemembered)
{
    {
        TFrmLogin dlg(nullptr);
        EXPECT_TRUE(dlg.EdtUsuario->text().isEmpty());
        EXPECT_TRUE(dlg.CheckBox1->isChecked());
        EXPECT_TRUE(dlg.pVersao->text().startsWith("Versão do Sistema : "));
        EXPECT_TRUE(tenta(dlg, "MASTER", QString::fromLatin1(korva::test::kTemplateAdminPassword)));
    }
    TUsuario& u = TUsuario::GetInstance();
    EXPECT_TRUE(u.Logado());
    EXPECT_TRUE(u.Administrador());
    EXPECT_EQ(u.ID(), 0);
    EXPECT_EQ(u.Nome(), "MASTER KORVA");
    // The stored value is the salted digest, never the password.
    EXPECT_TRUE(value("select SENHA from USUARIO where PKIDUSUARIO = 0").toString().startsWith("pbkdf2-sha256$"));
    EXPECT_EQ(TFrmLogin::UsuarioLembrado(), "MASTER");

    // The next start finds the name; with the box unchecked it stays as it was.
    TFrmLogin next(nullptr);
    EXPECT_EQ(next.EdtUsuario->text(), "MASTER");
    addUser(7, "ANA", korva::test::DigestoDeTeste("senha-ana"), 0, "S", "S");
    next.CheckBox1->setChecked(false);
    EXPECT_TRUE(tenta(next, "ANA", "senha-ana"));
    EXPECT_EQ(TFrmLogin::UsuarioLembrado(), "MASTER");
}

TEST_F(Login, WrongPasswordInactiveUserAndUnknownLoginAreRefusedAlike)
{
    addUser(7, "ANA", korva::test::DigestoDeTeste("senha-ana"), 0, "N", "S");
    addUser(8, "BETO", korva::test::DigestoDeTeste("senha-beto"), 0, "", "S");
    struct Caso { const char* login; const char* senha; bool aceito; };
    const Caso casos[] = {
        {"MASTER", "errada", false},
        {"master", korva::test::kTemplateAdminPassword, false},  // logins are compared exactly
        {"ANA", "senha-ana", false},                              // inactive
        {"NINGUEM", "qualquer1", false},                          // unknown
        {"BETO", "senha-beto", true},                             // an empty active flag logs in
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.login);
        TUsuario::GetInstance().ResetForTests();
        dialogs->clear();
        TFrmLogin dlg(nullptr);
        EXPECT_EQ(tenta(dlg, c.login, c.senha), c.aceito);
        EXPECT_EQ(dialogs->sawText(kInvalido), !c.aceito);
        EXPECT_EQ(TUsuario::GetInstance().Logado(), c.aceito);
        // The typed password is not kept in the dialog.
        EXPECT_TRUE(dlg.EdtSenha->text().isEmpty());
    }
}

TEST_F(Login, BlankNameOrPasswordIsRefusedBeforeAnyCheck)
{
    TFrmLogin dlg(nullptr);
    EXPECT_FALSE(tenta(dlg, "   ", "x"));
    EXPECT_EQ(dialogs->lastText(), "Atenção... É necessário informar um Usuário!\nNão é aceito Usuário em branco.");
    EXPECT_FALSE(tenta(dlg, "MASTER", "   "));
    EXPECT_EQ(dialogs->lastText(), "Atenção... É necessário informar uma Senha!\nNão é aceito Senha em branco.");
    EXPECT_FALSE(TUsuario::GetInstance().Logado());
}

TEST_F(Login, OlderDigestsAreReplacedAtLoginAndABareMd5OnlyBeforeTheUpgrade)
{
    struct Caso { const char* nome; QString guardada; bool antesDaReestrutura; bool aceita; };
    const Caso casos[] = {
        {"md5 of an older database, before its upgrade", md5("antiga12"), true, true},
        {"bare md5 after the upgrade that announces it", md5("antiga12"), false, false},
        {"md5 the upgrade took under the salted digest", WrapLegacyPasswordDigest(md5("antiga12")), false, true},
        {"salted digest of the earlier iteration count", HashPassword("antiga12", 120000), false, true},
    };
    int id = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++id;
        const QString login = QStringLiteral("ANA%1").arg(id);
        addUser(id, login, c.guardada, 0, "S", "S");
        if (c.antesDaReestrutura) exec("delete from REESTRUTURA_CONCLUIDA where ETAPA = 'SENHAS_SALGADAS'");
        else exec("update or insert into REESTRUTURA_CONCLUIDA (ETAPA) values ('SENHAS_SALGADAS') matching (ETAPA)");
        TUsuario::GetInstance().ResetForTests();
        // A wrong password leaves the stored value in place.
        EXPECT_FALSE(TUsuario::GetInstance().Login(login, "errada12", {}));
        EXPECT_EQ(value("select SENHA from USUARIO where PKIDUSUARIO = ?", {id}).toString(), c.guardada);
        // The digest itself is no password.
        EXPECT_FALSE(TUsuario::GetInstance().Login(login, md5("antiga12"), {}));
        EXPECT_EQ(TUsuario::GetInstance().Login(login, "antiga12", {}), c.aceita);
        const QString stored = value("select SENHA from USUARIO where PKIDUSUARIO = ?", {id}).toString();
        if (!c.aceita) {
            EXPECT_EQ(stored, c.guardada);
            continue;
        }
        // Replaced by the current salted digest at this login.
        EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$600000$")) << stored.toStdString();
        EXPECT_TRUE(VerifyPassword(stored, "antiga12"));
        EXPECT_EQ(TUsuario::GetInstance().Senha(), stored);
    }
}

TEST_F(Login, EachWrongPasswordIsLoggedAndAfterFiveInARowEachTryWaitsLongerUpToAMinute)
{
    QList<int> esperas;
    Clock::SetAguarda([&esperas](int ms) { esperas << ms; });
    struct Restaura { ~Restaura() { Clock::SetAguarda({}); } } restaura;
    addUser(7, "ANA", korva::test::DigestoDeTeste("senha-ana1"), 0, "S", "S");
    const int antes = value("select count(*) from LOG").toInt();
    TFrmLogin dlg(nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(tenta(dlg, "ANA", QStringLiteral("errada%1").arg(i)));
    // Five tries answered at once; the sixth waited a second.
    EXPECT_EQ(esperas, QList<int>{1000});
    // One row per failure, with the user, the login and the station, also when the company keeps no log.
    EXPECT_EQ(value("select count(*) from LOG").toInt() - antes, 6);
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'F' and TABELA = 'LOGIN' and ID_USUARIO = 7 and ID_EMPRESA = 1 "
                    "and IP = '192.168.0.10' and SERIEHD = '1A2B3C4D'").toInt(), 6);
    const QString texto = value("select first 1 CAMPOS from LOG where ACAO = 'F' order by ID desc").toString();
    EXPECT_TRUE(texto.contains("\"ANA\"")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Estação: ")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("errada"));
    // An unknown login is logged too, without a user.
    EXPECT_FALSE(tenta(dlg, "NINGUEM", "qualquer1"));
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'F' and ID_USUARIO = -1").toInt(), 1);
    // The waits double up to a minute; even the right password waits its turn. The unknown
    // login's failure is its own and did not lengthen ANA's waits.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(tenta(dlg, "ANA", "errada"));
    EXPECT_EQ(esperas, (QList<int>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
    EXPECT_TRUE(tenta(dlg, "ANA", "senha-ana1"));
    EXPECT_EQ(esperas.last(), 60000);
    // After a right one the count starts again.
    TFrmLogin outro(nullptr);
    esperas.clear();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(tenta(outro, "ANA", "errada"));
    EXPECT_TRUE(esperas.isEmpty());
}

TEST_F(Login, WrongPasswordsCountPerLoginInTheDatabaseWhoeverLogsInAndAcrossARestart)
{
    QList<int> esperas;
    Clock::SetAguarda([&esperas](int ms) { esperas << ms; });
    struct Restaura { ~Restaura() { Clock::SetAguarda({}); } } restaura;
    addUser(7, "ANA", korva::test::DigestoDeTeste("senha-ana1"), 0, "S", "S");
    addUser(8, "BETO", korva::test::DigestoDeTeste("senha-beto"), 0, "S", "N");
    auto falhas = [this](const char* login) {
        return value("select FALHAS from USUARIO_FALHAS_LOGIN where LOGIN = ?", {QString::fromLatin1(login)}).toInt();
    };
    {
        TFrmLogin dlg(nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(tenta(dlg, "ANA", "errada"));
    }
    // Another account's right login between the guesses sets nothing back.
    {
        TFrmLogin dlg(nullptr);
        EXPECT_TRUE(tenta(dlg, "BETO", "senha-beto"));
    }
    {
        TFrmLogin dlg(nullptr);
        EXPECT_FALSE(tenta(dlg, "ANA", "errada"));
        EXPECT_TRUE(esperas.isEmpty());
        EXPECT_FALSE(tenta(dlg, "ANA", "errada"));
        EXPECT_EQ(esperas, QList<int>{1000});
        // Another account's try does not wait for ANA's failures.
        EXPECT_FALSE(tenta(dlg, "BETO", "errada"));
        EXPECT_EQ(esperas, QList<int>{1000});
    }
    EXPECT_EQ(falhas("ANA"), 6);
    EXPECT_EQ(falhas("BETO"), 1);
    // A restart of the program (the station's counts forgotten) keeps the login's count.
    TentativasSenha::Zera();
    TUsuario::GetInstance().ResetForTests();
    {
        TFrmLogin dlg(nullptr);
        EXPECT_FALSE(tenta(dlg, "ANA", "errada"));
        EXPECT_EQ(esperas, (QList<int>{1000, 2000}));
        // Only ANA's own right password sets ANA's count back, after its wait.
        EXPECT_TRUE(tenta(dlg, "ANA", "senha-ana1"));
        EXPECT_EQ(esperas, (QList<int>{1000, 2000, 4000}));
    }
    EXPECT_EQ(falhas("ANA"), 0);
    EXPECT_EQ(falhas("BETO"), 1);
}

TEST_F(Login, FailuresAnotherStationCountsDuringTheWaitMakeTheTryWaitLonger)
{
    QList<int> esperas;
    addUser(7, "ANA", korva::test::DigestoDeTeste("senha-ana1"), 0, "S", "S");
    exec("insert into USUARIO_FALHAS_LOGIN (LOGIN, FALHAS) values ('ANA', 5)");
    // While this station waits its second, another one refuses three more passwords of ANA.
    Clock::SetAguarda([&](int ms) {
        if (esperas.isEmpty()) exec("update USUARIO_FALHAS_LOGIN set FALHAS = FALHAS + 3 where LOGIN = 'ANA'");
        esperas << ms;
    });
    struct Restaura { ~Restaura() { Clock::SetAguarda({}); } } restaura;
    TFrmLogin dlg(nullptr);
    EXPECT_TRUE(tenta(dlg, "ANA", "senha-ana1"));
    // The count read again under the row's lock asked for the wait of eight failures.
    EXPECT_EQ(esperas, (QList<int>{1000, 8000}));
    EXPECT_EQ(value("select FALHAS from USUARIO_FALHAS_LOGIN where LOGIN = 'ANA'").toInt(), 0);
}

TEST_F(Login, CancelClosesTheDialogWithoutLogin)
{
    TFrmLogin dlg(nullptr);
    dlg.bbCancelar->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(TUsuario::GetInstance().Logado());
}

} // namespace
