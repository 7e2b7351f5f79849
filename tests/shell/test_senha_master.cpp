// The supervisor-password prompt against the current company's general settings.
#include "tests/shell/UsersFixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/PasswordHash.h"
#include "data/ConfiguracoesGerais.h"
#include "platform/Clock.h"
#include "shell/uSenhaMaster.h"

namespace {

const QString kInvalida = "Atenção... Senha Master Inválida.";

int invalidasEm(const ScriptedDialogs& d)
{
    int n = 0;
    for (const auto& s : d.shown) n += s.text == kInvalida;
    return n;
}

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

TEST_F(SenhaMaster, OlderValuesAreAcceptedOnlyBeforeTheUpgradeAndThenReplacedByTheDigest)
{
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash("chefe12", QCryptographicHash::Md5).toHex());
    // An older database, before the upgrade that takes such values under the salted digest.
    exec("delete from REESTRUTURA_CONCLUIDA where ETAPA = 'SENHAS_SALGADAS'");
    for (const QString& antiga : {QStringLiteral("chefe12"), md5}) {
        SCOPED_TRACE(antiga.toStdString());
        guarda(antiga);
        dialogs->supervisorPasswords = {"outra", "chefe12"};
        EXPECT_TRUE(SenhaMasterConfirmada());
        // A wrong try changed nothing; the right one replaced the older value.
        const QString nova = guardada();
        EXPECT_TRUE(nova.startsWith("pbkdf2-sha256$600000$"));
        EXPECT_TRUE(VerifyPassword(nova, "chefe12"));
    }
    // The clear text of a replaced value no longer matches as text: only the password does.
    guarda(guardada());
    dialogs->supervisorPasswords = {guardada()};
    EXPECT_FALSE(SenhaMasterConfirmada());

    // After the upgrade a value in clear or a bare MD5 digest matches nothing; the upgrade's
    // own forms (the MD5 under the salted digest, an earlier count) still match and are raised.
    exec("insert into REESTRUTURA_CONCLUIDA (ETAPA) values ('SENHAS_SALGADAS')");
    struct Caso { QString guardada; bool confirma; };
    const Caso casos[] = {{QStringLiteral("chefe12"), false}, {md5, false}, {WrapLegacyPasswordDigest(md5), true},
                          {HashPassword("chefe12", 120000), true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardada.toStdString());
        guarda(c.guardada);
        dialogs->supervisorPasswords = {"chefe12"};
        EXPECT_EQ(SenhaMasterConfirmada(), c.confirma);
        if (c.confirma) EXPECT_TRUE(guardada().startsWith("pbkdf2-sha256$600000$"));
        else EXPECT_EQ(guardada(), c.guardada);
    }
}

namespace {
// The scripted service with the real supervisor-password window of the Qt service: while the
// window is up the next queued text is typed key by key into its edit and OK is clicked (an
// empty queue cancels). What the edit held at OK is kept in `editado`.
class PromptReal : public ScriptedDialogs {
public:
    QStringList editado;
    int maximo = -1;
    bool SupervisorPassword(QString& value) override
    {
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, &timer] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg || dlg->objectName() != "fSenhaMaster") return;
            timer.stop();
            auto* edit = dlg->findChild<QLineEdit*>("EditSenhaMasterConfirma");
            if (!edit) { dlg->reject(); return; }
            maximo = edit->maxLength();
            if (supervisorPasswords.empty()) {
                QTest::mouseClick(dlg->findChild<QPushButton*>("bbCancelar"), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(edit, supervisorPasswords.front());
            supervisorPasswords.pop_front();
            editado << edit->text();
            QTest::mouseClick(dlg->findChild<QPushButton*>("bbOK"), Qt::LeftButton);
        });
        timer.start();
        return QtDialogService().SupervisorPassword(value);
    }
};
} // namespace

TEST_F(SenhaMaster, TheRealPromptTakesEveryPasswordTheSettingsAccept)
{
    auto real = std::make_shared<PromptReal>();
    SetDialogService(real);
    struct Volta { std::shared_ptr<ScriptedDialogs> s; ~Volta() { SetDialogService(s); } } volta{dialogs.service};

    const QString de18 = "festa-infantil-18c";
    const QString de64 = QString("abcdefgh").repeated(8);
    ASSERT_EQ(de18.size(), 18);
    ASSERT_EQ(de64.size(), 64);
    for (const QString& senha : {de18, de64}) {
        SCOPED_TRACE(senha.size());
        guarda(SenhaMasterDigest(senha));
        real->shown.clear();
        real->editado.clear();
        real->supervisorPasswords = {senha};
        EXPECT_TRUE(SenhaMasterConfirmada());
        EXPECT_EQ(real->editado, QStringList{senha});
        EXPECT_EQ(invalidasEm(*real), 0);
    }
    EXPECT_EQ(real->maximo, ConfigGerais::kSenhaMasterMaximo);

    // A 65th character is not taken: typed after a 64-character password it leaves that password,
    // which is then the one that passes; the wrong one is refused and the prompt asks again.
    real->shown.clear();
    real->editado.clear();
    real->supervisorPasswords = {de64 + "x", "errada-123", de64 + "x"};
    guarda(SenhaMasterDigest(de64 + "x"));
    EXPECT_FALSE(SenhaMasterConfirmada());
    EXPECT_EQ(real->editado, (QStringList{de64, "errada-123", de64}));
    EXPECT_EQ(invalidasEm(*real), 3);
}

TEST_F(SenhaMaster, WithoutAStoredPasswordNothingPassesAndTheOperatorIsToldHowToSetOne)
{
    for (const QVariant& vazia : {QVariant(), QVariant(QString("")), QVariant(QString("   "))}) {
        guarda(vazia);
        dialogs->clear();
        dialogs->supervisorPasswords = {"", "   ", "x"};
        EXPECT_FALSE(SenhaMasterConfirmada());
        // Not even asked: the message says where a supervisor password is set.
        EXPECT_EQ(dialogs->supervisorPasswords.size(), 3u);
        EXPECT_TRUE(dialogs->sawText("Senha de Liberação Master")) << dialogs->texts().join('|').toStdString();
        EXPECT_FALSE(ConfigGerais::ConfereSenhaMaster(""));
        EXPECT_FALSE(ConfigGerais::ConfereSenhaMaster("x"));
    }
    // A blank text never matches a stored password either.
    guarda(SenhaMasterDigest("chefe12"));
    dialogs->supervisorPasswords = {""};
    EXPECT_FALSE(SenhaMasterConfirmada());
}

TEST_F(SenhaMaster, ANewDatabaseHoldsTheSupervisorPasswordItWasGiven)
{
    ASSERT_TRUE(DMClient->SelecionaConfig_Gerais_Empresa(1));
    EXPECT_TRUE(guardada().startsWith("pbkdf2-sha256$"));
    dialogs->supervisorPasswords = {""};
    EXPECT_FALSE(SenhaMasterConfirmada());
    dialogs->supervisorPasswords = {QString::fromLatin1(korva::test::kTemplateSupervisorPassword)};
    EXPECT_TRUE(SenhaMasterConfirmada());
}

TEST_F(SenhaMaster, EachWrongPasswordIsLoggedAndAfterFiveInARowEachTryWaits)
{
    QList<int> esperas;
    Clock::SetAguarda([&esperas](int ms) { esperas << ms; });
    struct Restaura { ~Restaura() { Clock::SetAguarda({}); } } restaura;
    guarda(SenhaMasterDigest("chefe123"));
    DMClient->IDUsuario = 7;
    DMClient->NomeUsuario = "ANA";
    dialogs->supervisorPasswords = {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "chefe123"};
    EXPECT_TRUE(SenhaMasterConfirmada());
    EXPECT_EQ(invalidas(), 7);
    EXPECT_EQ(esperas, (QList<int>{1000, 2000, 4000}));
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'F' and TABELA = 'SENHA MASTER' and ID_USUARIO = 7 and ID_EMPRESA = 1 "
                    "and IP = '192.168.0.10'").toInt(), 7);
    // The right one started the count again.
    esperas.clear();
    dialogs->supervisorPasswords = {"e1", "chefe123"};
    EXPECT_TRUE(SenhaMasterConfirmada());
    EXPECT_TRUE(esperas.isEmpty());
}

TEST_F(SenhaMaster, APasswordChangedAtAnotherStationTakesEffectAtOnce)
{
    // This station loaded the settings with the old password in the morning.
    guarda(SenhaMasterDigest("antiga1"));
    // The administrator replaced it at another station: the old one must pass no more.
    exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = ? where ID_EMPRESA = 1", {SenhaMasterDigest("nova22")});
    dialogs->supervisorPasswords = {"antiga1"};
    EXPECT_FALSE(SenhaMasterConfirmada());
    EXPECT_EQ(invalidas(), 1);
    dialogs->clear();
    dialogs->supervisorPasswords = {"nova22"};
    EXPECT_TRUE(SenhaMasterConfirmada());
    // Cleared at the other station: nothing passes, not even the last password this one saw.
    exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = null where ID_EMPRESA = 1");
    dialogs->clear();
    dialogs->supervisorPasswords = {"nova22"};
    EXPECT_FALSE(SenhaMasterConfirmada());
}

} // namespace
