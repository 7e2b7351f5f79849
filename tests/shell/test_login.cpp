// The login dialog and the logged-in user's check against the user table.
#include "tests/shell/UsersFixture.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>

#include "data/PasswordHash.h"
#include "shell/uFrmLogin.h"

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
    addUser(7, "ANA", HashPassword("senha-ana"), 0, "S", "S");
    next.CheckBox1->setChecked(false);
    EXPECT_TRUE(tenta(next, "ANA", "senha-ana"));
    EXPECT_EQ(TFrmLogin::UsuarioLembrado(), "MASTER");
}

TEST_F(Login, WrongPasswordInactiveUserAndUnknownLoginAreRefusedAlike)
{
    addUser(7, "ANA", HashPassword("senha-ana"), 0, "N", "S");
    addUser(8, "BETO", HashPassword("senha-beto"), 0, "", "S");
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

TEST_F(Login, AnOlderDigestIsAcceptedOnceAndReplacedBySaltedOne)
{
    addUser(7, "ANA", md5("antiga1"), 0, "S", "S");
    // A wrong password leaves the older digest in place.
    EXPECT_FALSE(TUsuario::GetInstance().Login("ANA", "errada1", {}));
    EXPECT_EQ(value("select SENHA from USUARIO where PKIDUSUARIO = 7").toString(), md5("antiga1"));

    EXPECT_TRUE(TUsuario::GetInstance().Login("ANA", "antiga1", {}));
    const QString stored = value("select SENHA from USUARIO where PKIDUSUARIO = 7").toString();
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$"));
    EXPECT_TRUE(VerifyPassword(stored, "antiga1"));
    EXPECT_EQ(TUsuario::GetInstance().Senha(), stored);
    // The digest itself is no password.
    TUsuario::GetInstance().ResetForTests();
    EXPECT_FALSE(TUsuario::GetInstance().Login("ANA", md5("antiga1"), {}));
    EXPECT_TRUE(TUsuario::GetInstance().Login("ANA", "antiga1", {}));
}

TEST_F(Login, CancelClosesTheDialogWithoutLogin)
{
    TFrmLogin dlg(nullptr);
    dlg.bbCancelar->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(TUsuario::GetInstance().Logado());
}

} // namespace
