// The supervisor-password prompt against the current company's general settings.
#include "tests/shell/UsersFixture.h"

#include <QCryptographicHash>

#include "data/PasswordHash.h"
#include "shell/uSenhaMaster.h"

namespace {

const QString kInvalida = "Atenção... Senha Master Inválida.";

class SenhaMaster : public UsersTest {
protected:
    void guarda(const QVariant& v)
    {
        exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = ? where ID_EMPRESA = 1", {v});
        ASSERT_TRUE(DMClient->SelecionaConfig_Gerais_Empresa(1));
    }
    QString guardada() { return value("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID_EMPRESA = 1").toString(); }
    int invalidas()
    {
        int n = 0;
        for (const auto& s : dialogs->shown) n += s.text == kInvalida;
        return n;
    }
};

TEST_F(SenhaMaster, RightPasswordConfirmsWrongOneAsksAgainCancelRefuses)
{
    const QString digest = SenhaMasterDigest("chefe12");
    EXPECT_TRUE(digest.startsWith("pbkdf2-sha256$"));
    guarda(digest);

    // Two wrong tries, then the right one typed with blanks around it.
    dialogs->supervisorPasswords = {"errada", "CHEFE12", "  chefe12 "};
    TfSenhaMaster senha;
    EXPECT_EQ(senha.ShowModal(), 1);
    EXPECT_TRUE(senha.bOKConfirmado);
    EXPECT_EQ(invalidas(), 2);
    EXPECT_EQ(guardada(), digest);

    // A wrong one and then cancel.
    dialogs->clear();
    dialogs->supervisorPasswords = {"errada"};
    EXPECT_FALSE(SenhaMasterConfirmada());
    EXPECT_EQ(invalidas(), 1);
    // No text shown holds the password or its digest.
    for (const QString& t : dialogs->texts()) {
        EXPECT_FALSE(t.contains("chefe12"));
        EXPECT_FALSE(t.contains("pbkdf2"));
    }
}

TEST_F(SenhaMaster, OlderValuesAreAcceptedOnceAndReplacedByTheDigest)
{
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash("chefe12", QCryptographicHash::Md5).toHex());
    for (const QString& antiga : {QStringLiteral("chefe12"), md5}) {
        SCOPED_TRACE(antiga.toStdString());
        guarda(antiga);
        dialogs->supervisorPasswords = {"outra", "chefe12"};
        EXPECT_TRUE(SenhaMasterConfirmada());
        // A wrong try changed nothing; the right one replaced the older value.
        const QString nova = guardada();
        EXPECT_TRUE(nova.startsWith("pbkdf2-sha256$"));
        EXPECT_TRUE(VerifyPassword(nova, "chefe12"));
    }
    // The clear text of a replaced value no longer matches as text: only the password does.
    guarda(guardada());
    dialogs->supervisorPasswords = {guardada()};
    EXPECT_FALSE(SenhaMasterConfirmada());
}

TEST_F(SenhaMaster, EmptyStoredPasswordIsMatchedOnlyByABlankText)
{
    struct Caso { QVariant guardada; QString digitada; bool confirma; };
    const Caso casos[] = {
        {QVariant(), "", true},
        {QString(""), "   ", true},
        {QVariant(), "x", false},
        {SenhaMasterDigest("chefe12"), "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitada.toStdString());
        guarda(c.guardada);
        dialogs->supervisorPasswords = {c.digitada};
        EXPECT_EQ(SenhaMasterConfirmada(), c.confirma);
    }
}

} // namespace
