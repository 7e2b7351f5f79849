// The SMS provider accounts form against a new database and the tests' own HTTPS server
// playing both providers: the two fixed rows, the password rules and its protected storage,
// the logo limit, the balance and the password change on the provider.
#include "tests/messaging/CrmFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "messaging/uCadEmpresas_SMS.h"
#include "platform/ClientDataSet.h"
#include "platform/SecretBox.h"
#include "tests/support/HttpsStub.h"

namespace {

// Fixture for the form's tests. Settings and rows are prepared first, then Abre opens the form on
// them and vaiPara picks the provider's row. Files, typed inputs and server answers are queued
// before the click that uses them, because the whole exchange runs inside that click.
class CadEmpresasSms : public Crm {
protected:
    std::unique_ptr<TfCadEmpresas_SMS> Abre()
    {
        // One round of events lets the work tied to showing the form finish before a test touches
        // it. The caller owns the form, and as a local of the test body it is destroyed before the
        // fixture's TearDown.
        auto f = std::make_unique<TfCadEmpresas_SMS>();
        f->resize(1366, 700);
        f->show();
        QApplication::processEvents();
        return f;
    }
    void aponta(const HttpsStub& s)
    {
        // Both providers get the same address, so only the request itself tells which one the form
        // called. The port is known only at run time, and the authority file lets the form accept
        // the test server's certificate.
        TIniFile ini(db->folder() + "/ConfigCaminhos.ini");
        const QString host = QStringLiteral("127.0.0.1:%1").arg(s.port());
        ini.WriteString("SMS", "HOST_WS_TWW", host);
        ini.WriteString("SMS", "HOST_WS_SMS_DIGITAL", host);
        ini.WriteString("SMS", "ARQUIVO_CA", HttpsStub::ca());
    }
    QString arquivo(qint64 tamanho)
    {
        // The size is part of the name, so files of different sizes live side by side in one test.
        // The content is just repeated bytes, not a real image: the limit is tried on size alone.
        // The file is closed on return, before the form reads it.
        const QString nome = pasta.path() + QStringLiteral("/logo%1.jpg").arg(tamanho);
        QFile f(nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(tamanho, 'x'));
        return nome;
    }
    void vaiPara(TfCadEmpresas_SMS& f, int id)
    {
        // ASSERT_TRUE needs a void function and leaves only this helper, so the calling test goes
        // on after a row that was not found.
        ASSERT_TRUE(f.DsPrinc()->Locate(QStringLiteral("ID"), id));
    }
    // Each test gets its own fixture object, so the folder and the logos in it go away with the
    // test.
    QTemporaryDir pasta;
};

}  // namespace

// Walks the password rules on row 1: each refused save must leave the edit open, so the next try
// follows without altering again.
TEST_F(CadEmpresasSms, TheTwoRowsAreEditedNeverAddedOrDeletedAndThePasswordIsKeptProtected)
{
    auto f = Abre();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 2);
    EXPECT_FALSE(f->ac_incluir->isEnabled());
    EXPECT_FALSE(f->ac_excluir->isEnabled());
    EXPECT_FALSE(f->ac_imprimir->isEnabled());
    EXPECT_EQ(f->EdtSenha->echoMode(), QLineEdit::Password);
    // The upper limit is held by the edit itself, which leaves only the lower one to be reached by
    // a save.
    EXPECT_EQ(f->EdtSenha->maxLength(), 12);

    vaiPara(*f, 1);
    // Kept as a QVariant so that the comparison after the refused save also works if the column
    // starts out null.
    const QVariant antes = Value("select SENHA from EMPRESAS_SMS where ID = 1");
    f->ac_alterar->trigger();
    f->DsPrinc()->FieldByName("USUARIO").SetAsString("festa");
    // Five characters, one short of the minimum. The user name is valid, so the password alone
    // stops the save.
    f->EdtSenha->setText("12345");
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("A Senha deve ter no minomo 6 digitos e máximo 12 digitos.")) << Mensagens().toStdString();
    EXPECT_EQ(Value("select SENHA from EMPRESAS_SMS where ID = 1"), antes);

    // Six characters is the lowest length accepted. The column must then hold the protected form,
    // which RevealSecret turns back into the typed text.
    f->EdtSenha->setText("123456");
    f->ac_salvar->trigger();
    const QString guardada = Value("select SENHA from EMPRESAS_SMS where ID = 1").toString();
    EXPECT_TRUE(IsProtectedSecret(guardada)) << guardada.toStdString();
    EXPECT_EQ(RevealSecret(guardada), "123456");
    EXPECT_EQ(Value("select USUARIO from EMPRESAS_SMS where ID = 1").toString(), "festa");
    // Checked again because the form has just gone from editing back to browsing, and insertion
    // must stay off there too.
    EXPECT_FALSE(f->ac_incluir->isEnabled());

    // altering again brings the stored password back into the masked edit
    f->EdtSenha->clear();
    f->ac_alterar->trigger();
    EXPECT_EQ(f->EdtSenha->text(), "123456");
    // Two blanks are not an empty string, so this passes only if the check ignores blanks.
    f->DsPrinc()->FieldByName("USUARIO").SetAsString("  ");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("O Nome do Usuário não pode ser em branco.")) << Mensagens().toStdString();
    f->DsPrinc()->FieldByName("USUARIO").SetAsString("festa");
    // Six blanks satisfy the minimum length, yet the answer must be the message for a blank
    // password and not the one about its size.
    f->EdtSenha->setText("      ");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("A Senha não pode ser em branco.")) << Mensagens().toStdString();
    f->ac_cancelar->trigger();
}

// The limit is counted in bytes and is exclusive: 101999 goes in and 102000 is refused.
TEST_F(CadEmpresasSms, TheLogoGoesStraightIntoItsFieldUpToItsLimit)
{
    // A marker text: if the logo travelled through the clipboard on its way to the field, the
    // comparison after the save would find it gone.
    QGuiApplication::clipboard()->setText("do operador");
    auto f = Abre();
    vaiPara(*f, 2);
    dialogs->files.push_back(arquivo(101999));
    f->btnInserirLogo->click();
    EXPECT_TRUE(dialogs->sawText("Para inserir foto tem que estar em mode de Inclusão/Alteração.")) << Mensagens().toStdString();
    dialogs->clear();

    f->ac_alterar->trigger();
    // Empties the queue in case the refused click left its file there; otherwise the next click
    // could pick the small file instead of the large one.
    dialogs->files.clear();
    dialogs->files.push_back(arquivo(102000));
    f->btnInserirLogo->click();
    EXPECT_TRUE(dialogs->sawText("Tamanho da imagem excedeu 100Kb")) << Mensagens().toStdString();
    EXPECT_TRUE(f->DsPrinc()->FieldByName("IMAGEM").IsNull());

    // The refusal for size leaves the edit open, so the accepted file goes into that same edit.
    dialogs->files.push_back(arquivo(101999));
    f->btnInserirLogo->click();
    EXPECT_EQ(f->DsPrinc()->FieldByName("IMAGEM").AsBytes().size(), 101999);
    // A save refuses a blank user or password, so both are filled in although only the logo is
    // under test.
    f->EdtSenha->setText("abcdef");
    f->DsPrinc()->FieldByName("USUARIO").SetAsString("u2");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select octet_length(IMAGEM) from EMPRESAS_SMS where ID = 2").toInt(), 101999);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "do operador");

    f->ac_alterar->trigger();
    f->btnExcluirLogo->click();
    f->ac_salvar->trigger();
    // coalesce lets the column end up null or empty: both count as 0 bytes. The password is not
    // typed again, since altering brings it back into its edit.
    EXPECT_EQ(Value("select coalesce(octet_length(IMAGEM), 0) from EMPRESAS_SMS where ID = 2").toInt(), 0) << Mensagens().toStdString();
}

TEST_F(CadEmpresasSms, TheBalanceReachesTheTableOnSaveAndThePasswordChangesOnTheProvider)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    // The balance starts at 5 so that a write of the provider's 120 is told apart from a row left
    // alone. The password is stored unprotected and must still reach the provider as it is.
    Exec("update EMPRESAS_SMS set USUARIO = 'festa', SENHA = 'clara01', SALDO = 5 where ID = 1");
    auto f = Abre();
    vaiPara(*f, 1);

    // browsing: shown only
    stub.responde(RespostaSoap12("VerCredito", "120"));
    f->btnAtualizarSaldo->click();
    EXPECT_EQ(f->edtSaldo->text(), "120,00");
    // Requests are counted from 1, so this is the first one the server received.
    EXPECT_TRUE(stub.pedido(1).contains("<ns1:Senha>clara01</ns1:Senha>")) << stub.pedido(1).toStdString();
    EXPECT_EQ(Value("select SALDO from EMPRESAS_SMS where ID = 1").toString().toDouble(), 5.0);

    f->ac_alterar->trigger();
    f->btnAtualizarSaldo->click();
    // Even while editing, the new balance waits in the form: the table keeps 5 until the save.
    EXPECT_EQ(Value("select SALDO from EMPRESAS_SMS where ID = 1").toString().toDouble(), 5.0);
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select SALDO from EMPRESAS_SMS where ID = 1").toString().toDouble(), 120.0);

    // a cancelled box sends nothing; a refused change keeps the password; an accepted one stores it
    const int antes = stub.pedidos();
    // No input is queued, which the tests' dialogs take as a cancelled box.
    f->btnAlterarSenha->click();
    EXPECT_EQ(stub.pedidos(), antes);
    dialogs->inputs.push_back("nova1234");
    // The provider answers normally, but with "false" in the body: a refusal, not a failed
    // connection.
    stub.responde(RespostaSoap12("AlteraSenha", "false"));
    f->btnAlterarSenha->click();
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao alterar a senha!")) << Mensagens().toStdString();
    EXPECT_EQ(RevealSecret(Value("select SENHA from EMPRESAS_SMS where ID = 1").toString().trimmed()), "clara01");
    dialogs->inputs.push_back("nova1234");
    stub.responde(RespostaSoap12("AlteraSenha", "true"));
    f->btnAlterarSenha->click();
    EXPECT_TRUE(dialogs->sawText("Senha Alterada com sucesso!")) << Mensagens().toStdString();
    // The last request carries both passwords. The old one is still clara01, which shows that the
    // refused attempt left nothing behind.
    EXPECT_TRUE(stub.pedido(stub.pedidos()).contains("<ns1:SenhaAntiga>clara01</ns1:SenhaAntiga><ns1:SenhaNova>nova1234</ns1:SenhaNova>"));
    // No save was triggered since the change: an accepted password is written to the table at
    // once.
    const QString guardada = Value("select SENHA from EMPRESAS_SMS where ID = 1").toString();
    EXPECT_TRUE(IsProtectedSecret(guardada));
    EXPECT_EQ(RevealSecret(guardada), "nova1234");
}

TEST_F(CadEmpresasSms, SmsDigitalReadsItsBalanceButCannotChangeItsPassword)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    Exec("update EMPRESAS_SMS set USUARIO = 'digi', SENHA = 'clara02' where ID = 2");
    auto f = Abre();
    vaiPara(*f, 2);
    // The answer has a decimal comma and one place; the form must read it as 33.5 and show two
    // places.
    stub.responde(RespostaSoap12("SaldoSms", "33,5"));
    f->btnAtualizarSaldo->click();
    EXPECT_EQ(f->edtSaldo->text(), "33,50");
    // Both providers share one server here, so the action in the log is what proves that this one
    // was asked for its balance.
    EXPECT_TRUE(stub.log().value(0).contains("/SaldoSms\"")) << stub.log().value(0).toStdString();

    // An input is ready, so the missing request cannot be put down to a cancelled box.
    dialogs->inputs.push_back("nova1234");
    f->btnAlterarSenha->click();
    EXPECT_TRUE(dialogs->sawText("A função alterar senha para a empresa SMS DIGITAL não está disponível")) << Mensagens().toStdString();
    // The single request is the balance read before: the refusal comes without going to the
    // network.
    EXPECT_EQ(stub.pedidos(), 1);
    EXPECT_EQ(RevealSecret(Value("select SENHA from EMPRESAS_SMS where ID = 2").toString().trimmed()), "clara02");
}

// The provider and the table cannot change in one transaction. The provider goes first, so when
// the table then fails, the form must send a second change with the two passwords swapped.
TEST_F(CadEmpresasSms, APasswordTheTableRefusesIsTakenBackAtTheProviderAndNotToldAsChanged)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    Exec("update EMPRESAS_SMS set USUARIO = 'festa', SENHA = 'clara01' where ID = 1");
    // The trigger refuses an update only when SENHA differs, and IS DISTINCT FROM compares nulls
    // as well. Other updates of the row still pass.
    db->Exec(QStringList{"CREATE EXCEPTION E_TESTE_SENHA 'senha recusada'",
                         "CREATE TRIGGER TR_TESTE_SENHA FOR EMPRESAS_SMS BEFORE UPDATE AS BEGIN "
                         "IF (NEW.SENHA IS DISTINCT FROM OLD.SENHA) THEN EXCEPTION E_TESTE_SENHA; END"});
    auto f = Abre();
    vaiPara(*f, 1);
    dialogs->inputs.push_back("nova1234");
    // One answer for the change and one for taking it back.
    stub.responde(RespostaSoap12("AlteraSenha", "true"));
    stub.responde(RespostaSoap12("AlteraSenha", "true"));
    f->btnAlterarSenha->click();
    EXPECT_FALSE(dialogs->sawText("Senha Alterada com sucesso!")) << Mensagens().toStdString();
    EXPECT_TRUE(dialogs->sawText("senha recusada")) << Mensagens().toStdString();
    EXPECT_TRUE(dialogs->sawText("a senha anterior continua valendo no WebService")) << Mensagens().toStdString();
    ASSERT_EQ(stub.pedidos(), 2);
    EXPECT_TRUE(stub.pedido(2).contains("<ns1:SenhaAntiga>nova1234</ns1:SenhaAntiga><ns1:SenhaNova>clara01</ns1:SenhaNova>"))
        << stub.pedido(2).toStdString();
    EXPECT_EQ(RevealSecret(Value("select SENHA from EMPRESAS_SMS where ID = 1").toString().trimmed()), "clara01");
    // The password held by the data module must also be the old one, or later requests would use
    // one the provider no longer accepts.
    EXPECT_EQ(DMClient2->SenhaEmpresaSMSAtual(), "clara01");
}

// The password button writes at once while the rest of the row waits for the save, so the open
// edit may still hold the old password. Neither saving nor cancelling may put that one back.
TEST_F(CadEmpresasSms, APasswordChangedOnTheProviderDuringAnEditSurvivesItsSaveOrCancel)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    Exec("update EMPRESAS_SMS set USUARIO = 'festa', SENHA = 'clara01' where ID = 1");
    auto f = Abre();
    vaiPara(*f, 1);
    // changed in the middle of an edit that is then saved: both the lot and the password stay
    f->ac_alterar->trigger();
    // A pending change in another field shows that the password change does not discard what was
    // already typed.
    f->DsPrinc()->FieldByName("LOTE").SetAsString("3");
    dialogs->inputs.push_back("nova0001");
    stub.responde(RespostaSoap12("AlteraSenha", "true"));
    f->btnAlterarSenha->click();
    ASSERT_TRUE(dialogs->sawText("Senha Alterada com sucesso!")) << Mensagens().toStdString();
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select LOTE from EMPRESAS_SMS where ID = 1").toInt(), 3) << Mensagens().toStdString();
    EXPECT_EQ(RevealSecret(Value("select SENHA from EMPRESAS_SMS where ID = 1").toString().trimmed()), "nova0001");

    // changed in the middle of an edit that is then cancelled
    f->ac_alterar->trigger();
    dialogs->clear();
    dialogs->inputs.push_back("nova1234");
    // No new answer is queued: the server gives its last one, "true", again.
    f->btnAlterarSenha->click();
    ASSERT_TRUE(dialogs->sawText("Senha Alterada com sucesso!")) << Mensagens().toStdString();
    EXPECT_TRUE(stub.pedido(stub.pedidos()).contains("<ns1:SenhaAntiga>nova0001</ns1:SenhaAntiga>")) << stub.pedido(stub.pedidos()).toStdString();
    f->ac_cancelar->trigger();

    // the provider and the table now hold the new password: the balance asks with it
    stub.responde(RespostaSoap12("VerCredito", "80"));
    f->btnAtualizarSaldo->click();
    EXPECT_EQ(f->edtSaldo->text(), "80,00");
    EXPECT_TRUE(stub.pedido(stub.pedidos()).contains("<ns1:Senha>nova1234</ns1:Senha>")) << stub.pedido(stub.pedidos()).toStdString();

    // and editing the lot afterwards keeps it
    f->ac_alterar->trigger();
    // Altering must load the password from the current row, not the one the edit held before the
    // cancel; the save below would otherwise write the old one.
    EXPECT_EQ(f->EdtSenha->text(), "nova1234");
    f->DsPrinc()->FieldByName("LOTE").SetAsString("7");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select LOTE from EMPRESAS_SMS where ID = 1").toInt(), 7) << Mensagens().toStdString();
    EXPECT_EQ(RevealSecret(Value("select SENHA from EMPRESAS_SMS where ID = 1").toString().trimmed()), "nova1234");
}
