// Returned cheques: recording and removing the return, the payment dialog's figures, payments
// to the cash book or a bank account with the settled mark, and their reversal.
#include "tests/finance/ChequesRecebidosFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "data/finance/SaldoBancario.h"
#include "finance/uLancamentosChequeDevolvidoBaixa.h"
#include "finance/uLancamentosChequeDevolvidoCad.h"
#include "platform/Screenshot.h"
#include "platform/report/ReportPreview.h"

using namespace cheques_recebidos_teste;

namespace {

// Fixture for returned cheques. Dialogs that the code under test raises reach conduzCheque through
// outro, which fills them in and answers. A test steers this by changing valorPago before the
// click or by putting its own handler in outro. Tests that need to look inside the payment dialog
// build it themselves and do not go through outro.
class ChequeDevolvido : public ChequesRecebidosTest {
protected:
    void SetUp() override
    {
        ChequesRecebidosTest::SetUp();
        // The handler is bound to the fixture and not to a copied amount, so valorPago is read
        // when the dialog comes up and can differ from one click to the next in the same test.
        outro = [this](QDialog* d) { return conduzCheque(d); };
    }
    // The return entry takes the date; the payment dialog the type and the amount.
    QString valorPago = "100,00";
    // Tells the dialogs apart by qobject_cast, which gives null for another type, and returns the
    // result code the caller would get from running the dialog. A report preview or an unknown
    // dialog counts as accepted, so the flow under test goes on.
    int conduzCheque(QDialog* d)
    {
        if (auto* c = qobject_cast<TfLancamentosChequeDevolvidoCad*>(d)) {
            c->show();
            c->edtDataDevolucao->setDate(QDate(2026, 5, 8));
            c->bbGravar->click();
            // The result is read straight after the click, and hide then takes the dialog down
            // even when a refused save has left it open.
            const int r = c->result();
            c->hide();
            return r;
        }
        if (auto* b = qobject_cast<TfLancamentosChequeDevolvidoBaixa*>(d)) {
            b->show();
            // The type is found by its data value, not by its row, so the order of the list does
            // not matter. findData gives -1 when the value is absent, which would leave nothing
            // selected.
            b->cboTipoPagamento->setCurrentIndex(b->cboTipoPagamento->findData(1));
            // This must come after show, which fills the amount with the whole balance. A partial
            // payment such as 40,00 has to replace that proposal.
            b->edtValorPagar->setText(valorPago);
            b->bbGravar->click();
            const int r = b->result();
            b->hide();
            return r;
        }
        // The document is kept so that a test can read the printed texts once the preview is gone.
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) previews.push_back(p->document());
        return int(QDialog::Accepted);
    }
    std::vector<ReportDocument> previews;
    // Opens the cheque's form with the returned-cheque page in front, where the btDev buttons are
    // used. The caller owns the form.
    std::unique_ptr<TfCadCheque_Externo> abreDevolvido(int id)
    {
        auto f = abreNo(id);
        f->PaginaExtra->setCurrentWidget(f->tsDevolvido);
        return f;
    }
    // The whole balance of 100,00 paid into the bank account through the payment dialog: the
    // payment's identifier (0 when not recorded).
    int pagaNoBanco(int id)
    {
        // The dialog is driven directly, with the fields its opener would set. The amount is not
        // typed: show takes it from edtSaldo. The 100,00 is fixed here whatever the database
        // holds, which lets a test offer a balance that has already been paid.
        TfLancamentosChequeDevolvidoBaixa d;
        d.bInserir = true;
        d.iID_Lancamentos = id;
        d.iID_Cliente = 300;
        d.edtSaldo->setText("100,00");
        d.show();
        d.cboTipoPagamento->setCurrentIndex(d.cboTipoPagamento->findData(1));
        // Queues the answer to the question of where the money goes: 1 leads to the bank account,
        // 0 to the cash book and -1 cancels.
        destinos = {1};
        d.bbGravar->click();
        return d.bConfirmar ? d.iID_Pagamento : 0;
    }
    // The payment's number within its cheque, starting at 1. It is not the row's ID.
    int parcela(int idPagamento) { return value("select PARCELA_PG from CHEQUE_EXTERNO_DEV_PAGTO where ID = ?", {idPagamento}).toInt(); }
};

// Walks one return through its life: recorded by the button, held by a payment, kept when the
// password is cancelled, then removed. The row in CHEQUE_EXTERNO_DEVOLVIDO and the cheque's
// CH_DEVOLVIDO flag must change together, so both are checked at each end.
TEST_F(ChequeDevolvido, RecordingAndRemovingTheReturnMoveTheFlagWithTheRow)
{
    const int id = cheque(1, kCPF, 7001, "180.00");
    auto f = abreDevolvido(id);
    // A cheque without a return can have one inserted but has none to alter. Once the return
    // exists, inserting is closed, so a cheque cannot get a second one from here.
    ASSERT_TRUE(f->btDevInserir->isEnabled());
    EXPECT_FALSE(f->btDevAlterar->isEnabled());
    dialogs->clear();
    f->btDevInserir->click();
    EXPECT_EQ(dialogs->lastText(), "Registro inserido com sucesso.");
    // The new row takes its value from the cheque, 180,00, and its date from conduzCheque. It
    // starts unpaid, so the balance label shows the full 180,00.
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ? and VALOR = 180 and QUITADO = 'N' and TOTAL_PAGO = 0 "
                    "and DATA_DEVOLUCAO = '2026-05-08'",
                    {id}),
              1);
    EXPECT_EQ(flag(id, "CH_DEVOLVIDO"), "S");
    EXPECT_FALSE(f->btDevInserir->isEnabled());
    EXPECT_EQ(f->lblSaldoDevolvido->text(), "180,00");

    // With a payment the return stays until the payment is reversed.
    ASSERT_GT(ChequesRecebidos::Grava(pagamento(id, "30.00"), ChequesRecebidos::Destino::Caixa, nullptr), 0);
    dialogs->clear();
    f->btDevExcluir->click();
    EXPECT_TRUE(dialogs->lastText().startsWith("Atenção...\nEste Cheque Devolvido possui pagamentos")) << dialogs->lastText().toStdString();
    // The rule holds below the form as well: the data function refuses by itself, without relying
    // on the button's check.
    EXPECT_FALSE(ChequesRecebidos::ExcluiDevolucao(id));
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), 1);
    // Takes the payment row away by plain SQL, with no reversal and no password. The removal
    // further down then succeeds, so what holds a return is the presence of payment rows.
    exec("delete from CHEQUE_EXTERNO_DEV_PAGTO");

    // Cancelling the password keeps it; the password removes it.
    dialogs->clear();
    // No password is queued at this point, and the fixture treats that as the operator cancelling
    // the question.
    f->btDevExcluir->click();
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), 1);
    dialogs->supervisorPasswords.push_back(kSenha);
    f->btDevExcluir->click();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), 0);
    EXPECT_EQ(flag(id, "CH_DEVOLVIDO"), "N");
    dialogs->clear();
    // With the return already gone, the button reports that there is nothing to remove. No
    // password is queued, and none is needed to get this answer.
    f->btDevExcluir->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum Registro para ser Excluido.");
}

// Covers the limit used to call a balance settled, and the two cases in which the pay button must
// answer with a message instead of opening the payment dialog.
TEST_F(ChequeDevolvido, ABalanceBelowHalfACentCountsAsSettled)
{
    // The limit is strict: 0.004 is settled, while 0.005 is still owed. A balance below zero, such
    // as -0.01, is settled too, so an overpaid cheque does not stay open.
    const struct { const char* saldo; bool saldado; } casos[] = {
        {"0.004", true}, {"0.005", false}, {"0", true}, {"-0.01", true}, {"12.30", false}};
    for (const auto& c : casos) EXPECT_EQ(ChequesRecebidos::Saldado(Money::parse(c.saldo)), c.saldado) << c.saldo;

    const int semRetorno = cheque(1, kCPF, 7101);
    const int pago = cheque(1, kCPF, 7102);
    devolvido(pago);
    // Paid in full at the till: its payment settles it.
    const int quitacao = ChequesRecebidos::Grava(pagamento(pago, "100.00"), ChequesRecebidos::Destino::Caixa, nullptr);
    ASSERT_GT(quitacao, 0);
    // The two refusals need different texts: one cheque was never returned, the other was returned
    // and has nothing left to pay.
    const struct { int id; const char* mensagem; } botao[] = {
        {semRetorno, "Atenção...\nNenhum Registro para ser Pago / Baixado."},
        {pago, "Atenção...\nCheque Devolvido já Saldado, não pode ser mais pago."},
    };
    for (const auto& b : botao) {
        auto f = abreDevolvido(b.id);
        dialogs->clear();
        f->btDevPagar->click();
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(b.mensagem));
    }
    // Leaves out the payment made above. Had the button opened the dialog in either case,
    // conduzCheque would have tried to pay 100,00, and a recorded payment would show up here.
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO where ID <> ?", {quitacao}), 0);
}

// Follows one open dialog through its arithmetic and its refusals. The steps build on each other:
// the interest entered first stays in force and raises the limit for the amounts tried after it.
TEST_F(ChequeDevolvido, TheDialogTurnsRatesIntoAmountsAndRefusesMoreThanIsOwed)
{
    const int id = cheque(1, kCPF, 7201);
    devolvido(id);
    TfLancamentosChequeDevolvidoBaixa d;
    d.bInserir = true;
    d.bPagar_Baixar = true;
    d.iID_Lancamentos = id;
    d.iID_Cliente = 300;
    d.edtSaldo->setText("100,00");
    d.show();
    // The proposed amount is the whole balance, and the date starts at today.
    EXPECT_EQ(d.edtValorPagar->text(), "100,00");
    EXPECT_EQ(d.edtDataPagamento->date(), kHoje);
    d.edtTxJuros->setText("2");
    // Called by hand because setText emits neither textEdited nor editingFinished, the signals a
    // user's typing would give. Here 2 % of 100,00 is 2,00 of interest, and the amount to pay
    // rises to 102,00.
    d.CalcularValorSobTaxa();
    EXPECT_EQ(d.edtJuros->text(), "2,00");
    EXPECT_EQ(d.edtValorPagar->text(), "102,00");
    d.cboTipoPagamento->setCurrentIndex(d.cboTipoPagamento->findData(1));
    // One cent above the 100,00 owed plus the 2,00 of interest. The limit includes the charges, so
    // 102,00 would pass and 102,01 does not.
    d.edtValorPagar->setText("102,01");
    dialogs->clear();
    d.bbGravar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nPara pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa.");
    d.edtValorPagar->setText("0,00");
    d.bbGravar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNão é permitido pagamento menor ou igual a zero (0).");
    d.edtValorPagar->setText("50,00");
    // What remains counts the interest as owed: 100,00 + 2,00 - 50,00 = 52,00.
    d.CalcularSaldoARestar();
    EXPECT_EQ(d.edtSaldoRestar->text(), "52,00");
    // A multa typed as an amount gets its rate; with no balance every rate is 0.
    d.edtMulta->setText("5,00");
    // The reverse direction: 5,00 on a balance of 100,00 is a rate of 5, shown with four decimals.
    d.CalcularTaxaSobValor();
    EXPECT_EQ(d.edtTxMulta->text(), "5,0000");
    // A zero balance would be the divisor of the rate, so this case has to give 0 and not a
    // division by zero.
    d.edtSaldo->setText("0,00");
    d.CalcularTaxaSobValor();
    EXPECT_EQ(d.edtTxMulta->text(), "0,0000");
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO"), 0);
    // A cancelled destination writes nothing and leaves the dialog open.
    d.edtSaldo->setText("100,00");
    // 50,00 lies within the restored balance, so the amount checks pass and the save gets as far
    // as asking for the destination, which is the step under test.
    d.edtValorPagar->setText("50,00");
    destinos = {-1};
    d.bbGravar->click();
    EXPECT_FALSE(d.bConfirmar);
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
}

// Pays 100,00 in two steps, 40,00 and 60,00, then reverses the second. The settled mark, its date,
// the totals, the cash book and the open form must agree after each step.
TEST_F(ChequeDevolvido, APaymentToZeroSettlesTheChequeAndItsReversalReopensIt)
{
    const int id = cheque(1, kCPF, 7301);
    devolvido(id);
    auto f = abreDevolvido(id);
    valorPago = "40,00";
    dialogs->clear();
    f->btDevPagar->click();
    EXPECT_EQ(dialogs->lastText(), "Registro Pago / Baixado com sucesso.");
    // 40,00 of 100,00 leaves 60,00 owed, so the mark stays N. The value is trimmed so that padding
    // from a fixed-width column does not upset the comparison.
    EXPECT_EQ(value("select QUITADO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toString().trimmed(), "N");
    valorPago = "60,00";
    f->btDevPagar->click();
    // The payment that brings the balance to zero has its own message, different from that of a
    // partial payment.
    EXPECT_EQ(dialogs->lastText(), "Registro Pago/Baixado e \" Quitado \" com sucesso.");
    EXPECT_EQ(value("select QUITADO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toString().trimmed(), "S");
    EXPECT_EQ(value("select DATA_QUITACAO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toDate(), kHoje);
    EXPECT_EQ(money("select TOTAL_PAGO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), Money(100));
    EXPECT_EQ(value("select QTD_PAGTOS from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toInt(), 2);
    // Both payments write the same document text, made of the cheque's ID and the client's number,
    // so a sum over it gives the cheque's whole cash income: 40,00 + 60,00.
    const QString doc = "CH.ID. Nº " + QString::number(id) + " Cód.Cli.Nº 300";
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where NUM_DOCUMENTO = ? and DESCRICAO = "
                    "'PAGAMENTO DE CHEQUE DEVOLVIDO' and ID_PLANO_CONTA = 5",
                    {doc}),
              Money(100));
    EXPECT_TRUE(f->chkQuitado->isChecked());
    SaveScreenshot(f.get(), QStringLiteral("cheque_devolvido_quitado"));

    // The grid's current payment is the last one; reversing it reopens the cheque.
    TClientDataSet* pg = DMClient->cdsCheque_Externo_Dev_Pagto;
    // The form and this test share the dataset, and moving its cursor chooses the payment that
    // btDevEstornar will reverse. Number 2 is the one of 60,00.
    ASSERT_TRUE(pg->Locate("PARCELA_PG", 2));
    dialogs->supervisorPasswords.push_back(kSenha);
    dialogs->clear();
    f->btDevEstornar->click();
    EXPECT_EQ(dialogs->lastText(), "Registro estornado com sucesso.");
    EXPECT_EQ(value("select QUITADO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toString().trimmed(), "N");
    // The settlement date must go back to null along with the mark, or a reopened cheque would
    // still carry the day it was paid off.
    EXPECT_TRUE(value("select DATA_QUITACAO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).isNull());
    EXPECT_EQ(money("select TOTAL_PAGO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), Money(40));
    // The reversed credit itself is gone from the cash book. A debit set against it would leave
    // this sum at 100,00.
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where NUM_DOCUMENTO = ?", {doc}), Money(40));
    EXPECT_EQ(f->lblSaldoDevolvido->text(), "60,00");
    EXPECT_FALSE(f->chkQuitado->isChecked());
}

// Another station pays the returned cheque while this one's payment dialog shows its balance:
// the payment is taken only while the balance stored under the lock still holds it.
TEST_F(ChequeDevolvido, ABalancePaidAtAnotherStationWhileTheDialogIsUpIsNotPaidAgain)
{
    const int id = cheque(1, kCPF, 7311);
    devolvido(id);
    auto f = abreDevolvido(id);
    // A connection of its own puts the other station's writes outside this station's session, as
    // they would be in use.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_cheque_devolvido");
    // The order matters: the other station writes first, then conduzCheque presses save. The
    // dialog already holds the old 100,00 by then. The handler refers to locals of this test, so
    // it is valid only while the body runs.
    outro = [&](QDialog* d) {
        if (qobject_cast<TfLancamentosChequeDevolvidoBaixa*>(d)) {
            QSqlQuery q(outra);
            EXPECT_TRUE(q.exec(QStringLiteral("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                                              "ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, DT_PAGAMENTO, VALOR) "
                                              "values (9001, %1, 1, 1, 1, 1, current_date, 100)").arg(id)))
                << q.lastError().text().toStdString();
            EXPECT_TRUE(q.exec(QStringLiteral("update CHEQUE_EXTERNO_DEVOLVIDO set TOTAL_PAGO = 100, QTD_PAGTOS = 1, QUITADO = 'S' "
                                              "where ID_CHEQUE_EXTERNO = %1").arg(id)))
                << q.lastError().text().toStdString();
        }
        return conduzCheque(d);
    };
    valorPago = "100,00";
    dialogs->clear();
    f->btDevPagar->click();
    EXPECT_TRUE(dialogs->sawText("Este lançamento foi pago ou alterado em outra estação: o saldo agora é 0,00."))
        << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Registro Pago/Baixado e \" Quitado \" com sucesso."));
    // The one row is the other station's.
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO where ID_CHEQUE_EXTERNO = ?", {id}), 1);
    EXPECT_EQ(money("select TOTAL_PAGO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), Money(100));
    // The other station's SQL writes no cash movement, so a row found here could come only from
    // the refused payment.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where DESCRICAO = 'PAGAMENTO DE CHEQUE DEVOLVIDO'"), 0);
}

// A payment into the bank must not add cash to the till. The cash book gets a movement of zero
// under a description of its own, and the 100,00 goes to the account's statement.
TEST_F(ChequeDevolvido, ABankPaymentLeavesAZeroCashTraceAndTheStatementCredit)
{
    const int id = cheque(1, kCPF, 7401);
    devolvido(id);
    // Built only to work out the document text for the query below; it is never recorded. The
    // statement holds that text in upper case, cut to 30 characters.
    auto p = pagamento(id, "100.00");
    ASSERT_GT(pagaNoBanco(id), 0);
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ? and DESCRICAO = "
                    "'PAGAMENTO DE CHEQUE DEVOLVIDO' and DOCUMENTO = ?",
                    {kConta, ChequesRecebidos::Documento(p).toUpper().left(30)}),
              Money(100));
    EXPECT_EQ(count("CAIXA_MOVIMENTO where DESCRICAO = 'PAGTO.CHEQUE DEVOLVIDO/EXTRATO BANCO' and VALOR_CREDITO = 0"), 1);
    EXPECT_EQ(value("select QUITADO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toString().trimmed(), "S");
}

// The bank takes what was paid: the statement dialog shows the 100,00 paid and an amount
// typed over it is not taken.
TEST_F(ChequeDevolvido, TheStatementCreditOfAPaymentIsTheAmountPaidWhateverIsTyped)
{
    const int id = cheque(1, kCPF, 7402);
    devolvido(id);
    // Starts false so that the check further down also fails if the statement dialog never came
    // up.
    bool soLeitura = false;
    noExtrato = [&](TfCadBancoContaExtrato& m) {
        soLeitura = m.editValor->isReadOnly();
        m.editValor->setFocus();
        m.editValor->selectAll();
        // Real key presses are needed here. Read-only stops the user's typing, but setText would
        // change the field regardless and prove nothing.
        QTest::keyClicks(m.editValor, "90,00");
    };
    ASSERT_GT(pagaNoBanco(id), 0) << mensagens().join('|').toStdString();
    EXPECT_TRUE(soLeitura);
    // A credit taken from the typed text would show 90,00 here and no longer match the payment.
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}), Money(100));
    EXPECT_EQ(money("select sum(VALOR) from CHEQUE_EXTERNO_DEV_PAGTO"), Money(100));
}

// Reversing a payment into the bank takes its statement credit with it, and the account's
// balance gives the money back; a payment recorded before the entry was kept with it is
// reversed with a notice that its credit is to be removed at the bank account.
TEST_F(ChequeDevolvido, ReversingABankPaymentTakesItsStatementCreditWithIt)
{
    for (const bool ligado : {true, false}) {
        SCOPED_TRACE(ligado ? "linked" : "recorded before the link");
        const int id = cheque(1, kCPF, ligado ? 7403 : 7404);
        devolvido(id);
        // Read again on each pass, so the comparison does not depend on what the previous pass
        // left in the account.
        const Money antes = SaldoBancario::SaldoAtual(kConta);
        const int pago = pagaNoBanco(id);
        ASSERT_GT(pago, 0);
        const int extrato = value("select ID_BANCO_CONTA_EXTRATO from CHEQUE_EXTERNO_DEV_PAGTO where ID = ?", {pago}).toInt();
        ASSERT_GT(extrato, 0);
        EXPECT_EQ(money("select VALOR_CREDITO from BANCO_CONTA_EXTRATO where ID = ?", {extrato}), Money(100));
        EXPECT_EQ(SaldoBancario::SaldoAtual(kConta), antes + Money(100));
        // The link is cut after a normal payment, so the credit still exists in the statement but
        // the payment no longer leads to it.
        if (!ligado) exec("update CHEQUE_EXTERNO_DEV_PAGTO set ID_BANCO_CONTA_EXTRATO = 0 where ID = ?", {pago});

        // The form is opened after the payment and after the link is cut, so its dataset is loaded
        // with the row as it now stands.
        auto f = abreDevolvido(id);
        ASSERT_TRUE(DMClient->cdsCheque_Externo_Dev_Pagto->Locate("ID", pago));
        dialogs->supervisorPasswords.push_back(kSenha);
        dialogs->clear();
        f->btDevEstornar->click();
        EXPECT_EQ(dialogs->lastText(), "Registro estornado com sucesso.");
        EXPECT_EQ(count(QStringLiteral("CHEQUE_EXTERNO_DEV_PAGTO where ID = %1").arg(pago)), 0);
        EXPECT_EQ(value("select QUITADO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toString().trimmed(), "N");
        // Linked, the credit is deleted and the account returns to its starting balance. Unlinked,
        // the credit stays and the account remains 100,00 higher until the operator removes it.
        EXPECT_EQ(count(QStringLiteral("BANCO_CONTA_EXTRATO where ID = %1").arg(extrato)), ligado ? 0 : 1);
        EXPECT_EQ(SaldoBancario::SaldoAtual(kConta), ligado ? antes : antes + Money(100));
        // The notice must appear for the unlinked payment and must not appear for the linked one,
        // where following it would send the operator after an entry already gone.
        EXPECT_EQ(dialogs->sawText("exclua-o no cadastro de contas bancárias"), !ligado) << dialogs->texts().join('|').toStdString();
        // The operator removes the credit at the bank account, as the notice asks.
        if (!ligado) ASSERT_TRUE(SaldoBancario::ExcluiLancamento(extrato, 1));
    }
}

// A payment to the bank whose statement entry is cancelled is not recorded: no payment, no
// settled cheque, no cash trace, and the dialog stays open.
TEST_F(ChequeDevolvido, ABankPaymentWithoutItsStatementEntryIsNotRecorded)
{
    const int id = cheque(1, kCPF, 7402);
    devolvido(id);
    TfLancamentosChequeDevolvidoBaixa d;
    d.bInserir = true;
    d.iID_Lancamentos = id;
    d.iID_Cliente = 300;
    d.edtSaldo->setText("100,00");
    d.edtValorPagar->setText("100,00");
    d.show();
    d.cboTipoPagamento->setCurrentIndex(d.cboTipoPagamento->findData(1));
    destinos = {1};
    // The bank is chosen as the destination, and the statement step is then answered with account
    // 0, which the fixture takes as cancelling it.
    contasExtrato = {0};
    d.bbGravar->click();
    EXPECT_FALSE(d.bConfirmar);
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where DESCRICAO = 'PAGTO.CHEQUE DEVOLVIDO/EXTRATO BANCO'"), 0);
    EXPECT_NE(value("select QUITADO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toString().trimmed(), "S");
    EXPECT_TRUE(dialogs->sawText("o pagamento não foi gravado")) << dialogs->texts().join('|').toStdString();
}

// Covers three rules of payments: how they are numbered after a reversal, what a reversal writes
// to the log, and that a payment can be reversed only under the user who took it.
TEST_F(ChequeDevolvido, NumbersFollowTheHighestAndOnlyThePayersReversalIsTaken)
{
    const int id = cheque(1, kCPF, 7501, "300.00");
    devolvido(id, "300.00");
    int pg[3];
    for (int i = 0; i < 3; ++i) pg[i] = ChequesRecebidos::Grava(pagamento(id, "50.00"), ChequesRecebidos::Destino::Caixa, nullptr);
    EXPECT_EQ(parcela(pg[0]), 1);
    EXPECT_EQ(parcela(pg[2]), 3);
    dialogs->supervisorPasswords.push_back(kSenha);
    // Takes out the middle payment, leaving numbers 1 and 3. The next must be 4: counting the rows
    // and adding one would give 3 a second time.
    ASSERT_TRUE(ChequesRecebidos::Estorna(nullptr, pg[1]));
    const int quarto = ChequesRecebidos::Grava(pagamento(id, "50.00"), ChequesRecebidos::Destino::Caixa, nullptr);
    EXPECT_EQ(parcela(quarto), 4);
    EXPECT_EQ(money("select TOTAL_PAGO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), Money(150));
    // The reversal leaves one deletion entry that spells out the lost row field by field,
    // including its number 2, so the payment can still be traced after its row is gone.
    const QStringList d = logs("D").filter(QRegularExpression("^Cheque_Externo_Dev_Pagto:"));
    ASSERT_EQ(d.size(), 1);
    EXPECT_TRUE(d[0].startsWith("Cheque_Externo_Dev_Pagto:ID:" + QString::number(pg[1]) + " | ID_CHEQUE_EXTERNO:"
                                + QString::number(id) + " | ID_EMPRESA:1 | "))
        << d[0].toStdString();
    EXPECT_TRUE(d[0].contains("PARCELA_PG:2 | DT_PAGAMENTO:12/05/2026 | ")) << d[0].toStdString();

    // Another user's payment: both messages naming the user, before any password.
    exec("update CHEQUE_EXTERNO_DEV_PAGTO set ID_USUARIO = 2 where ID = ?", {quarto});
    dialogs->clear();
    // A valid password is waiting, so a reversal that got past the user check would succeed.
    // Exactly two messages and an untouched row show that it stopped earlier.
    dialogs->supervisorPasswords.push_back(kSenha);
    EXPECT_FALSE(ChequesRecebidos::Estorna(nullptr, quarto));
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].text, "Atenção...\nO USUÁRIO que baixou (Usuário Id:2) não é o mesmo que esta tentando Estornar.");
    EXPECT_EQ(dialogs->shown[1].text, ">>> Observação...\nAbra o Caixo do Usuário Id:2para efetuar o procedimento de Estorno.");
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO where ID = ?", {quarto}), 1);
}

// Charges and a discount are owed with the cheque: the balance is the face value plus the
// interest and the fine charged, less the discount and what was paid, payment after payment,
// and reversing a payment takes its charges and its cash back with it.
TEST_F(ChequeDevolvido, ChargesAndDiscountsMoveTheBalanceOfEachPaymentAndOfItsReversal)
{
    // One payment and the balance expected right after it. The amounts are text with a decimal
    // point, read by Money::parse, so no binary fraction enters the expected values.
    struct Pagto { const char* juros; const char* multa; const char* desconto; const char* valor; const char* saldo; };
    // A sequence of payments on a cheque of 100,00, the totals expected before the reversal, and
    // the balance expected after it.
    struct Caso {
        const char* nome;
        std::vector<Pagto> pagtos;
        const char *pago, *juros, *multa, *desconto;
        int estornado;           // index of the payment reversed afterwards (-1: none)
        const char* saldoFinal;  // after the reversal
    };
    const Caso casos[] = {
        // 100 + 2 of interest: 50 leaves 52, the 52 settle; reversing the first leaves 100 - 52.
        {"interest, then the rest", {{"2.00", "0", "0", "50.00", "52.00"}, {"0", "0", "0", "52.00", "0.00"}},
         "102.00", "2.00", "0.00", "0.00", 0, "48.00"},
        // A fine of 5 and a discount of 10 together: 95 settle 100.
        {"fine and discount together", {{"0", "5.00", "10.00", "95.00", "0.00"}}, "95.00", "0.00", "5.00", "10.00", 0, "100.00"},
        // A discount in cents is kept in cents: 96,67 settle 100 less 3,33.
        {"discount in cents", {{"0", "0", "3.33", "96.67", "0.00"}}, "96.67", "0.00", "0.00", "3.33", 0, "100.00"},
        // A third of 10 in interest on a partial payment: nothing lost to rounding.
        {"thirds", {{"3.33", "0", "0", "33.33", "70.00"}, {"0", "0", "0", "35.00", "35.00"}, {"0", "3.34", "0", "38.34", "0.00"}},
         "106.67", "3.33", "3.34", "0.00", 1, "35.00"},
    };
    int numero = 7801;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = cheque(1, kCPF, numero++);
        devolvido(id);
        const QString doc = "CH.ID. Nº " + QString::number(id) + " Cód.Cli.Nº 300";
        std::vector<int> ids;
        // Adds up the amounts paid. The cash book and TOTAL_PAGO are both compared with it, since
        // charges and discounts change the balance but only the amount paid is money received.
        Money caixa;
        for (const Pagto& pg : c.pagtos) {
            auto p = pagamento(id, pg.valor);
            p.juros = Money::parse(pg.juros);
            p.multa = Money::parse(pg.multa);
            p.desconto = Money::parse(pg.desconto);
            ASSERT_TRUE(ChequesRecebidos::Confere(p));
            ids.push_back(ChequesRecebidos::Grava(p, ChequesRecebidos::Destino::Caixa, nullptr));
            ASSERT_GT(ids.back(), 0) << mensagens().join('|').toStdString();
            caixa += p.valor;
            // In the case of the thirds: 100 + 3,33 - 33,33 = 70,00, then 70 - 35 = 35,00, then 35
            // + 3,34 - 38,34 = 0,00. The mark turns to S only on that last exact zero.
            EXPECT_EQ(ChequesRecebidos::SaldoDevolvido(id), Money::parse(pg.saldo)) << pg.valor;
            EXPECT_EQ(value("select QUITADO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toString().trimmed(),
                      Money::parse(pg.saldo) == Money() ? "S" : "N")
                << pg.valor;
        }
        EXPECT_EQ(money("select TOTAL_PAGO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), Money::parse(c.pago));
        EXPECT_EQ(money("select TOTAL_JUROS from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), Money::parse(c.juros));
        EXPECT_EQ(money("select TOTAL_MULTA from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), Money::parse(c.multa));
        EXPECT_EQ(money("select TOTAL_DESCONTO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}),
                  Money::parse(c.desconto));
        EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where NUM_DOCUMENTO = ?", {doc}), caixa);
        EXPECT_EQ(money("select TOTAL_PAGO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), caixa);

        // Read before the reversal, which deletes the row.
        const Money estornado = money("select VALOR from CHEQUE_EXTERNO_DEV_PAGTO where ID = ?", {ids[c.estornado]});
        dialogs->supervisorPasswords.push_back(kSenha);
        ASSERT_TRUE(ChequesRecebidos::Estorna(nullptr, ids[c.estornado])) << mensagens().join('|').toStdString();
        // The payment's own charges leave with it. In the first case the 2,00 of interest goes
        // with the first payment, so 100 - 52 = 48,00 is owed and not 50,00.
        EXPECT_EQ(ChequesRecebidos::SaldoDevolvido(id), Money::parse(c.saldoFinal));
        EXPECT_EQ(value("select QUITADO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}).toString().trimmed(), "N");
        // Credits less debits, so the result is the same whether cash is taken back by removing
        // the credit or by a debit. The coalesce covers cheques whose single payment was reversed,
        // where a sum over no rows is null.
        EXPECT_EQ(money("select coalesce(sum(VALOR_CREDITO), 0) - coalesce(sum(VALOR_DEBITO), 0) from CAIXA_MOVIMENTO "
                        "where NUM_DOCUMENTO = ?",
                        {doc}),
                  caixa - estornado);
        // A cheque opened again is payable again up to its new balance and no more.
        auto resto = pagamento(id, c.saldoFinal);
        EXPECT_TRUE(ChequesRecebidos::Confere(resto));
        // One cent over the reopened balance must already be refused, which fixes the limit
        // exactly at saldoFinal.
        resto.valor += Money::parse("0.01");
        dialogs->clear();
        EXPECT_FALSE(ChequesRecebidos::Confere(resto));
    }
}

// A dialog opened on a balance of 100,00 while another station pays those 100,00: its own
// payment of 100,00 would pay the cheque twice; it is refused and nothing more is written.
TEST_F(ChequeDevolvido, APaymentOfABalanceAnotherStationPaidMeanwhileIsRefused)
{
    const int id = cheque(1, kCPF, 7602);
    devolvido(id);
    TfLancamentosChequeDevolvidoBaixa d;
    d.bInserir = true;
    d.iID_Lancamentos = id;
    d.iID_Cliente = 300;
    d.edtSaldo->setText("100,00");
    d.show();
    d.cboTipoPagamento->setCurrentIndex(d.cboTipoPagamento->findData(1));
    // Confirms that the dialog has taken the old balance before the competing payment is recorded;
    // otherwise the refusal below would test nothing.
    ASSERT_EQ(d.edtValorPagar->text(), "100,00");
    // The other station's payment of the whole balance.
    ASSERT_GT(ChequesRecebidos::Grava(pagamento(id, "100.00"), ChequesRecebidos::Destino::Caixa, nullptr), 0);
    destinos = {0};
    dialogs->clear();
    d.bbGravar->click();
    EXPECT_FALSE(d.bConfirmar);
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO where ID_CHEQUE_EXTERNO = ?", {id}), 1);
    EXPECT_EQ(money("select TOTAL_PAGO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), Money(100));
    EXPECT_EQ(ChequesRecebidos::SaldoDevolvido(id), Money());
    // The 100,00 is the competing payment alone. A second one would make it 200,00.
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where DESCRICAO = 'PAGAMENTO DE CHEQUE DEVOLVIDO'"), Money(100));
    EXPECT_TRUE(dialogs->sawText("Este lançamento foi pago ou alterado em outra estação: o saldo agora é 0,00."))
        << mensagens().join('|').toStdString();

    // A part paid meanwhile: what is left may still be paid, not more.
    const int outro = cheque(1, kCPF, 7603);
    // Within this test the local outro hides the fixture's dialog handler of the same name.
    devolvido(outro);
    TfLancamentosChequeDevolvidoBaixa e;
    e.bInserir = true;
    e.iID_Lancamentos = outro;
    e.iID_Cliente = 300;
    e.edtSaldo->setText("100,00");
    e.show();
    e.cboTipoPagamento->setCurrentIndex(e.cboTipoPagamento->findData(1));
    ASSERT_GT(ChequesRecebidos::Grava(pagamento(outro, "70.00"), ChequesRecebidos::Destino::Caixa, nullptr), 0);
    destinos = {0};
    dialogs->clear();
    // The dialog still offers 100,00 while 70,00 has been paid, so the save is refused and the
    // message names the 30,00 that is left.
    e.bbGravar->click();
    EXPECT_FALSE(e.bConfirmar);
    EXPECT_TRUE(dialogs->sawText("Este lançamento foi pago ou alterado em outra estação: o saldo agora é 30,00."))
        << mensagens().join('|').toStdString();
    EXPECT_EQ(money("select TOTAL_PAGO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {outro}), Money(70));
    // The same dialog is still open and is used again. With the amount lowered to the remaining
    // 30,00 the payment goes through and settles the cheque.
    e.edtValorPagar->setText("30,00");
    destinos = {0};
    e.bbGravar->click();
    EXPECT_TRUE(e.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(ChequesRecebidos::SaldoDevolvido(outro), Money());
    EXPECT_EQ(value("select QUITADO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {outro}).toString().trimmed(), "S");

    // Refused on its way to the bank: the statement credit it had typed is not written, then
    // or with the next payment.
    const int terceiro = cheque(1, kCPF, 7604);
    devolvido(terceiro);
    ASSERT_GT(ChequesRecebidos::Grava(pagamento(terceiro, "100.00"), ChequesRecebidos::Destino::Caixa, nullptr), 0);
    dialogs->clear();
    // The helper offers 100,00 although the stored balance is already zero, so 0 comes back for a
    // payment that was not recorded.
    EXPECT_EQ(pagaNoBanco(terceiro), 0);
    EXPECT_TRUE(dialogs->sawText("Este lançamento foi pago ou alterado em outra estação: o saldo agora é 0,00."))
        << mensagens().join('|').toStdString();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    const int quarto = cheque(1, kCPF, 7605);
    devolvido(quarto);
    ASSERT_GT(pagaNoBanco(quarto), 0) << mensagens().join('|').toStdString();
    // One entry after the next successful payment, not two: the credit prepared for the refused
    // one was dropped and not carried along.
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 1);
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}), Money(100));
    EXPECT_EQ(money("select sum(VALOR) from CHEQUE_EXTERNO_DEV_PAGTO where ID_CHEQUE_EXTERNO = ?", {terceiro}), Money(100));
}

// A payment is one unit of work. When a late step fails, the payment row and the cash movement
// written before it must be undone with it.
TEST_F(ChequeDevolvido, AFailureAfterTheCashMovementLeavesNothing)
{
    const int id = cheque(1, kCPF, 7601);
    devolvido(id);
    // Makes the update of the cheque's totals fail. The error reaches the caller as EKorva and is
    // not turned into a return value.
    falhaAoAtualizar("CHEQUE_EXTERNO_DEVOLVIDO");
    EXPECT_THROW(ChequesRecebidos::Grava(pagamento(id, "100.00"), ChequesRecebidos::Destino::Caixa, nullptr), EKorva);
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
}

}  // namespace

// The receipt button needs a payment to print. Without one it gives a message and no preview; with
// one it produces a single document holding two copies, which is why most texts are expected
// twice.
TEST_F(ChequeDevolvido, TheReceiptPrintsTheSelectedPaymentWithTheChequeInTheClientsPlaces)
{
    const int id = cheque(1, kCPF, 7302, "250.00");
    devolvido(id, "250.00");
    auto f = abreDevolvido(id);
    dialogs->clear();
    f->btDevRecibo->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Nenhum registro de pagamento a ser visualizado."}));
    EXPECT_TRUE(previews.empty());

    valorPago = "90,00";
    f->btDevPagar->click();
    // No row is located first: the payment just recorded is the selected one, and the receipt
    // prints it.
    f->btDevRecibo->click();
    ASSERT_EQ(previews.size(), 1u);
    const QStringList t = previews[0].texts();
    EXPECT_EQ(t.count("1ª Via - Cliente"), 1);
    EXPECT_EQ(t.count("2ª Via - Empresa"), 1);
    // At least two and not exactly two, because the cheque's ID is a plain number that may also
    // turn up elsewhere on the page.
    EXPECT_GE(t.count(QString::number(id)), 2) << "the cheque in the client-number place";
    EXPECT_EQ(t.count("JOSE DA SILVA"), 2);
    EXPECT_EQ(t.count("250,00"), 2) << "the cheque's value";
    EXPECT_EQ(t.count("90,00"), 2) << "the amount paid";
    EXPECT_EQ(t.count("Cheque Devolvido"), 2);
    EXPECT_EQ(t.count("01/06/2026"), 2) << "the cheque's due date";
}

namespace {

// Two payments of 50,00 on a returned cheque of 300,00. While this station asks the password
// to reverse the first, another station reverses it (payment row and cash movement gone, the
// totals at 50,00). This station's reversal is not told as done, and the second payment, its
// movement and the cheque's totals stay as the other station left them.
TEST_F(ChequeDevolvido, APaymentReversedAtAnotherStationDuringThePasswordIsNotReversedAgain)
{
    const int id = cheque(1, kCPF, 7551, "300.00");
    devolvido(id, "300.00");
    const int pg1 = ChequesRecebidos::Grava(pagamento(id, "50.00"), ChequesRecebidos::Destino::Caixa, nullptr);
    const int pg2 = ChequesRecebidos::Grava(pagamento(id, "50.00"), ChequesRecebidos::Destino::Caixa, nullptr);
    ASSERT_GT(pg1, 0);
    ASSERT_GT(pg2, 0);
    // Read while the payment row still exists, since the other station's deletion needs the
    // movement's ID and the row that holds it goes first.
    const int mov1 = value("select ID_CAIXA_MOVIMENTO from CHEQUE_EXTERNO_DEV_PAGTO where ID = ?", {pg1}).toInt();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_estorno_devolvido");
    dialogs->supervisorPasswords.push_back(kSenha);
    // Runs while the password is being asked, so the payment exists when the reversal begins and
    // is gone when the password has been given. The reversal has to look again before it writes.
    dialogs->onSupervisor = [&] {
        QSqlQuery q(outra);
        EXPECT_TRUE(q.exec(QStringLiteral("delete from CHEQUE_EXTERNO_DEV_PAGTO where ID = %1").arg(pg1)))
            << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec(QStringLiteral("delete from CAIXA_MOVIMENTO where ID = %1").arg(mov1))) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec(QStringLiteral("update CHEQUE_EXTERNO_DEVOLVIDO set TOTAL_PAGO = 50, QTD_PAGTOS = 1 "
                                          "where ID_CHEQUE_EXTERNO = %1").arg(id)))
            << q.lastError().text().toStdString();
    };
    // The password is correct, so the false comes from the missing payment and not from a
    // cancelled question.
    EXPECT_FALSE(ChequesRecebidos::Estorna(nullptr, pg1));
    // The hook refers to locals of this test and must not be left in place after it.
    dialogs->onSupervisor = nullptr;
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO where ID_CHEQUE_EXTERNO = ?", {id}), 1);
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO where ID = ?", {pg2}), 1);
    // Taking 50,00 off once more would bring the total to 0,00 while the second payment still
    // stands.
    EXPECT_EQ(money("select TOTAL_PAGO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ?", {id}), Money(50));
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where DESCRICAO = 'PAGAMENTO DE CHEQUE DEVOLVIDO'"), Money(50));
    // This station removed nothing, so it must not log a deletion.
    EXPECT_EQ(logs("D").filter(QRegularExpression("^Cheque_Externo_Dev_Pagto:")).size(), 0);
}

}  // namespace
