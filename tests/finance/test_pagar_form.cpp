// The accounts-payable form, driven through its actions.
#include "tests/finance/PagarFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "finance/PainelPagamentoPagar.h"
#include "finance/uLancamentosAPagar.h"
#include "finance/uLancamentosAPagarCad.h"
#include "shell/base/DBControls.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Screenshot.h"
#include "platform/report/ReportPreview.h"
#include "shell/base/DBControls.h"

using namespace pagar_teste;

namespace {

// Helpers that drive the form as a user would: open it, select a payable, leave a field, pay. A
// payment runs through ac_incluir, which opens the panel, and ac_salvar, which closes it only on
// success; Pagando() tells the two states apart.
class PagarForm : public PagarTest {
protected:
    // The form opens with the period from today to today, so payables due on other days are not
    // listed until a test widens it. The size is the page area that the minimum size check below
    // refers to.
    std::unique_ptr<TfLancamentosAPagar> Abre()
    {
        auto f = std::make_unique<TfLancamentosAPagar>();
        f->SetNameMenuAction("ac_mov_lancamentosapagar");
        f->resize(1366, 538);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    // Searches again before locating, so changes made straight in the database are seen. The
    // payable must fall within the form's current period and filters. A failed ASSERT here ends
    // the helper only; the calling test goes on.
    static void seleciona(TfLancamentosAPagar& f, int id)
    {
        f.bbLocalizarClick();
        ASSERT_TRUE(f.DsPrinc()->Locate("ID", id)) << id;
    }
    static void sai(QLineEdit* e, const QString& texto)
    {
        // setText alone does not emit editingFinished, so the signal is sent by hand to run the
        // calculation that leaving the field would trigger.
        e->setText(texto);
        emit e->editingFinished();
    }
    // "&Pagar" on the payable, then the amount (empty: the one proposed) and "Salvar".
    void paga(TfLancamentosAPagar& f, int id, const QDate& data, const QString& valor = QString())
    {
        seleciona(f, id);
        f.ac_incluir->trigger();
        // Stops here if the form refused to start the payment, as the steps below need the panel
        // open.
        ASSERT_TRUE(f.Pagando()) << mensagens().join('|').toStdString() << paineis().join('|').toStdString();
        TPainelPagamentoPagar& p = *f.Painel;
        p.edtDataPagamento->setDate(data);
        p.cboTipoPagamento->setCurrentIndex(p.cboTipoPagamento->findData(1));
        // Only a given amount is typed; otherwise the panel keeps the full sum it proposed.
        if (!valor.isEmpty()) sai(p.edtValorPagar, valor);
        f.ac_salvar->trigger();
    }
    // The newest payment by ID, whichever payable it belongs to; 0 when there is none.
    int ultimoPagamento() { return value("select max(ID) from LANCAMENTO_A_PAGAR_PG").toInt(); }
};

// The authorisation flag matters only while the setting is S: the blank one is refused and the one
// marked S pays.
TEST_F(PagarForm, AnUnauthorisedPayableIsRefusedWhenAuthorisationIsInUse)
{
    configura("IND_AUTORIZACAO", "S");
    const int sem = pagar(kHoje, "100.00", nullptr);
    const int com = pagar(kHoje, "100.00", "S");
    auto f = Abre();
    seleciona(*f, sem);
    // Clears what earlier steps showed, so the list compared below holds this refusal alone.
    dialogs->clear();
    f->ac_incluir->trigger();
    EXPECT_FALSE(f->Pagando());
    ASSERT_EQ(paineis(), QStringList({"Atenção...Este registro não esta autorizado para ser pago."}));
    EXPECT_TRUE(dialogs->shown.back().caption.endsWith("|Modulo - CONTAS À PAGAR")) << dialogs->shown.back().caption.toStdString();
    seleciona(*f, com);
    f->ac_incluir->trigger();
    EXPECT_TRUE(f->Pagando());
    // Without authorisation in use the blank flag pays.
    f->ac_cancelar->trigger();
    // The setting is changed with the form already open, so it has to be read again when the
    // payment starts.
    configura("IND_AUTORIZACAO", "N");
    seleciona(*f, sem);
    f->ac_incluir->trigger();
    EXPECT_TRUE(f->Pagando());
}

// 100 paid on a value of 100 leaves nothing open, so the panel must not open at all.
TEST_F(PagarForm, ASettledPayableCannotBePaid)
{
    const int id = pagar(kHoje);
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 100 where ID = ?", {id});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Pagar, {id}));
    auto f = Abre();
    seleciona(*f, id);
    f->ac_incluir->trigger();
    EXPECT_FALSE(f->Pagando());
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nLançamento já Saldado, não pode ser mais pago.");
    EXPECT_EQ(f->lblStatus->text(), "Vencimento Pago.");
}

// On a balance of 100,00, interest of 5,00 and a discount of 2,00 make 103,00 due. The proposed
// amount follows the charges, so nothing remains until a smaller one is typed: 103,00 less 50,00
// leaves 53,00.
TEST_F(PagarForm, TypedChargesGiveTheAmountAndTheRemainingBalance)
{
    const int id = pagar(kHoje);
    auto f = Abre();
    seleciona(*f, id);
    f->ac_incluir->trigger();
    TPainelPagamentoPagar& p = *f->Painel;
    EXPECT_EQ(p.edtValorPagar->text(), "100,00");
    sai(p.edtJuros, "5,00");
    sai(p.edtDesconto, "2,00");
    // The rate is worked back from the money typed: 5,00 on 100,00 is 5,0000 per cent.
    EXPECT_EQ(p.edtTxJuros->text(), "5,0000");
    EXPECT_EQ(p.edtValorPagar->text(), "103,00");
    EXPECT_EQ(p.edtSaldoRestar->text(), "0,00");
    sai(p.edtValorPagar, "50,00");
    EXPECT_EQ(p.edtSaldoRestar->text(), "53,00");
    SaveScreenshot(f.get(), "contas_a_pagar_pagamento");
    // If the layout needed more than this, the form would no longer fit the window it is shown in.
    EXPECT_LE(f->minimumSizeHint().width(), 1366) << "the page area under the ribbon";
    EXPECT_LE(f->minimumSizeHint().height(), 538);
    p.cboTipoPagamento->setCurrentIndex(p.cboTipoPagamento->findData(1));
    f->ac_salvar->trigger();
    EXPECT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    const int pgId = ultimoPagamento();
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_PAGAR_PG where ID = ?", {pgId}), Money::parse("50.00"));
    EXPECT_EQ(money("select VALOR_JUROS from LANCAMENTO_A_PAGAR_PG where ID = ?", {pgId}), Money::parse("5.00"));
    EXPECT_EQ(money("select VALOR_DESCONTO from LANCAMENTO_A_PAGAR_PG where ID = ?", {pgId}), Money::parse("2.00"));
    // The charges become part of what is owed, so the open balance is 53.00 and not the 50.00 left
    // of the original value.
    EXPECT_EQ(f->SaldoSelecionado(), Money::parse("53.00"));
    EXPECT_EQ(f->lblStatus->text(), "Vencimento em Aberto.");
    // The cash entry carries the due date, the instalment and the document number, and the
    // supplier's name as its description.
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID <> 0").toString(), "V.12/05/2026 P.Nº1/1 NF-1");
    EXPECT_EQ(value("select DESCRICAO from CAIXA_MOVIMENTO where ID <> 0").toString(), "FORNEC");
    // The payments grid shows the amount paid.
    TDataSetTableModel* m = qobject_cast<TDataSetTableModel*>(f->gridPagamentos->model());
    ASSERT_NE(m, nullptr);
    // The column is found by its title, so the test does not depend on the order of the columns.
    int coluna = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == "Valor Pago") coluna = c;
    ASSERT_GE(coluna, 0);
    EXPECT_EQ(m->data(m->index(0, coluna)).toString(), "50,00");
    // A zero balance gives zero rates instead of failing.
    p.edtSaldo->setText("0,00");
    sai(p.edtJuros, "3,00");
    EXPECT_EQ(p.edtTxJuros->text(), "0,0000");
}

// The amount may equal the sum due but not pass it by a cent. With 0,01 of interest the due sum is
// 100.01: 100,02 is refused and 100,01 is stored.
TEST_F(PagarForm, TheAmountIsCheckedAgainstTheSumDueCutToTwoDecimals)
{
    const int id = pagar(kHoje);
    auto f = Abre();
    seleciona(*f, id);
    f->ac_incluir->trigger();
    TPainelPagamentoPagar& p = *f->Painel;
    p.cboTipoPagamento->setCurrentIndex(p.cboTipoPagamento->findData(1));
    // Interest is money: three decimals are refused as typed, never cut nor rounded.
    p.edtJuros->setText("0,019");
    // The fields are set without the leaving signal, so no recalculation replaces the amount and
    // the checks made at the save are the ones tested.
    p.edtValorPagar->setText("100,01");
    f->ac_salvar->trigger();
    EXPECT_TRUE(f->Pagando());
    EXPECT_TRUE(dialogs->lastText().contains("\"0,019\" tem mais casas decimais do que o campo comporta (no máximo 2)"))
        << dialogs->lastText().toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    p.edtJuros->setText("0,01");  // due 100.01
    p.edtValorPagar->setText("100,02");
    f->ac_salvar->trigger();
    EXPECT_TRUE(f->Pagando());
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nPara pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa.");
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    p.edtValorPagar->setText("100,01");
    f->ac_salvar->trigger();
    EXPECT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_PAGAR_PG"), Money::parse("100.01"));
}

// Payment dates up to 10 days from today go through freely, in either direction; from 11 days on
// the supervisor password is asked. The value of 1000.00 leaves room for the repeated payments of
// 10,00.
TEST_F(PagarForm, DaysOfPaymentAndTheSafetyDays)
{
    const int id = pagar(kHoje, "1000.00");
    auto f = Abre();
    // On the due date, 3 days late and 10 days before today: no password.
    const struct { int dias; int diasPg; } casos[] = {{0, 0}, {3, -3}, {-10, 10}};
    for (const auto& c : casos) {
        dialogs->clear();
        paga(*f, id, kHoje.addDays(c.dias), "10,00");
        EXPECT_FALSE(f->Pagando()) << c.dias << mensagens().join('|').toStdString();
        for (const auto& s : dialogs->shown) EXPECT_NE(s.kind, "supervisor") << c.dias;
        EXPECT_EQ(pg("DIAS_PG", ultimoPagamento()).toInt(), c.diasPg) << c.dias;
    }
    // 11 days away asks the password: refused, still entering, nothing written.
    for (int d : {11, -11}) {
        dialogs->clear();
        // The count is taken anew on each turn and compared after the refusal, to show that
        // nothing was written.
        const int antes = count("LANCAMENTO_A_PAGAR_PG");
        paga(*f, id, kHoje.addDays(d), "10,00");
        EXPECT_TRUE(f->Pagando());
        // The message gives the distance without a sign, so 11 days ahead and 11 days back read
        // the same.
        EXPECT_TRUE(dialogs->sawText("Diferença de dias comparado a hoje : (11)")) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(paineis(), QStringList({"OPERAÇÃO ABORTADA !!!\nSenha incorreta."}));
        EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), antes);
        // The refusal leaves the payment open, so it is cancelled before the next turn selects and
        // starts again.
        f->ac_cancelar->trigger();
    }
    dialogs->supervisorPasswords = {kSenha};
    paga(*f, id, kHoje.addDays(11), "10,00");
    EXPECT_FALSE(f->Pagando());
    // Three free payments and the one with the password; the two refused ones left no row.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 4);
}

// With N the payment goes to the fixed account, with S to the payable's own.
TEST_F(PagarForm, TheAccountFollowsTheSupplierAccountSetting)
{
    const int id = pagar(kHoje);  // its own account is 9; the fixed payables account is 6
    auto f = Abre();
    const struct { const char* usar; int conta; } casos[] = {{"N", 6}, {"S", 9}};
    for (const auto& c : casos) {
        // Both settings are tried on the same open form, so the setting has to take effect without
        // opening it again.
        configura("UTILIZAR_PLANO_CONTA_FORNEC", c.usar);
        paga(*f, id, kHoje, "10,00");
        const int pgId = ultimoPagamento();
        EXPECT_EQ(pg("ID_PLANO_CONTA", pgId).toInt(), c.conta) << c.usar;
        // The cash entry is reached through the payment's own link, and must name the same account
        // as the payment.
        EXPECT_EQ(value("select ID_PLANO_CONTA from CAIXA_MOVIMENTO where ID = ?", {pg("ID_CAIXA_MOVIMENTO", pgId)}).toInt(), c.conta);
    }
}

// Follows one payment through the bank statement, the cash and the payable, then checks that its
// reversal puts the balances back.
TEST_F(PagarForm, ABankPaymentAndItsReversalFromTheForm)
{
    // The account starts at 500.00, so the 40,00 paid must leave 460.00 on the day, and 500.00
    // again after the reversal.
    lancamento(kConta, kHoje, "500.00", "0");
    const int id = pagar(kHoje);
    auto f = Abre();
    // Sends the payment to the bank, which is why a statement row is expected; it has to be set
    // before paga, as the question comes up during the save.
    destinos = {1};
    paga(*f, id, kHoje, "40,00");
    ASSERT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    const int pgId = ultimoPagamento();
    const int extrato = pg("ID_BANCO_CONTA_EXTRATO", pgId).toInt();
    ASSERT_GT(extrato, 0);
    EXPECT_EQ(value("select DOCUMENTO from BANCO_CONTA_EXTRATO where ID = ?", {extrato}).toString(), "V.12/05/2026 P.Nº1/1 NF-1");
    // Only the start is compared, since the rest of the number varies.
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID <> 0").toString().left(14), "EXTRATO BANCO/");
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:460.00"}));
    EXPECT_EQ(f->SaldoSelecionado(), Money::parse("60.00"));

    // Another user is refused, even with the password queued.
    DMClient->IDUsuario = 2;
    dialogs->supervisorPasswords = {kSenha};
    f->sbEstornar->click();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 1);
    // The password is still queued, so user 2 was turned away before it was asked for. User 1 then
    // uses that same password.
    EXPECT_EQ(dialogs->supervisorPasswords.size(), 1u);
    DMClient->IDUsuario = 1;
    f->sbEstornar->click();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    // The reversal removes the statement row itself; it does not add an opposite entry.
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = " + QString::number(extrato)), 0);
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:500.00"}));
    EXPECT_EQ(f->SaldoSelecionado(), Money::parse("100.00"));
}

// The next number follows the highest one left, not the count. With payment 1 reversed only
// payment 2 remains, and numbering by count would give 2 a second time.
TEST_F(PagarForm, PaymentsOneAndTwoWithOneReversedGiveThree)
{
    const int id = pagar(kHoje);
    auto f = Abre();
    paga(*f, id, kHoje, "10,00");
    paga(*f, id, kHoje, "10,00");
    TClientDataSet* pgs = DMClient2->cdsLancamento_A_Pagar_PG;
    // The reversal acts on the current row of the payments, so payment 1 is located first.
    ASSERT_TRUE(pgs->Locate("PARCELA_PG", 1));
    dialogs->supervisorPasswords = {kSenha};
    f->sbEstornar->click();
    paga(*f, id, kHoje, "10,00");
    EXPECT_EQ(pg("PARCELA_PG", ultimoPagamento()).toInt(), 3);
    // Three payments of 10,00 less the one reversed.
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("20.00"));
}

// Three payables: 100.00 due today, 50.00 due tomorrow and fully paid, and 70.00 due in 40 days
// with another document type. Each filter is set back to its first entry before the next is tried,
// so their effects do not mix.
TEST_F(PagarForm, ThePeriodTheFieldsTheFiltersAndTheTotals)
{
    const int a = pagar(kHoje, "100.00", "S", "AAA-1");
    const int b = pagar(kHoje.addDays(1), "50.00", "S", "BBB-2");
    const int c = pagar(kHoje.addDays(40), "70.00", "S", "AAA-3");
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 50 where ID = ?", {b});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Pagar, {b}));
    exec("update LANCAMENTO_A_PAGAR set ID_TIPO_DOCUMENTO = 1 where ID = ?", {c});
    auto f = Abre();
    EXPECT_EQ(f->Quantidade(), 1) << "today to today";
    f->dtFim->setDate(kHoje.addDays(40));
    f->bbLocalizarClick();
    EXPECT_EQ(f->Quantidade(), 3);
    // 100,00 + 50,00 + 70,00 is 220,00; less the 50,00 paid, 170,00 is open.
    EXPECT_EQ(f->LTotalAPagar->text(), "R$ 220,00");
    EXPECT_EQ(f->LTotalPago->text(), "R$ 50,00");
    EXPECT_EQ(f->LTotalSaldo->text(), "R$ 170,00");
    // Entry 1 keeps the payables with an open balance, the first and the third; entry 2 keeps the
    // settled one.
    f->cboFiltroSaldo->setCurrentIndex(1);
    f->bbLocalizarClick();
    EXPECT_EQ(f->Quantidade(), 2);
    f->cboFiltroSaldo->setCurrentIndex(2);
    f->bbLocalizarClick();
    EXPECT_EQ(f->Quantidade(), 1);
    EXPECT_EQ(f->IDSelecionado(), b);
    f->cboFiltroSaldo->setCurrentIndex(0);
    f->cboFiltroDocumento->setCurrentIndex(f->cboFiltroDocumento->findText("DUPLICATA"));
    f->bbLocalizarClick();
    EXPECT_EQ(f->IDSelecionado(), c);
    EXPECT_EQ(f->Quantidade(), 1);
    f->cboFiltroDocumento->setCurrentIndex(0);

    f->dtInicio->setDate(kHoje.addDays(1));
    f->dtFim->setDate(kHoje);
    // An inverted period stops the search, and Localiza reports it by giving false.
    EXPECT_FALSE(f->Localiza());
    EXPECT_EQ(dialogs->lastText(), "A data inicial deve ser menor ou igual a data final.");

    // The fields (the fixture's payable 500 is supplier 77's too): the text is a bound
    // value, quotes and all.
    f->rbCampos->setChecked(true);
    // Type 0 wants the whole text, ignoring case; type 2 wants it at the start, so "-2" does not
    // find BBB-2; type 1 finds "ltda" in the supplier's name. The searches by supplier give 4
    // because the fixture's payable joins the three made here.
    const struct { int campo; int tipo; const char* texto; int qtd; } casos[] = {
        {6, 1, "AAA", 2}, {6, 0, "aaa-3", 1}, {6, 2, "BBB", 1}, {6, 2, "-2", 0}, {2, 0, "77", 4}, {0, 1, "x' or '1'='1", 0},
        {1, 1, "ltda", 4}};
    for (const auto& k : casos) {
        f->cboCampos->setCurrentIndex(k.campo);
        f->cboTipoPesquisa->setCurrentIndex(k.tipo);
        f->edtTexto->setText(QString::fromUtf8(k.texto));
        // The period is still inverted from the step above, yet the search runs: by field, the
        // dates are not checked.
        EXPECT_TRUE(f->Localiza());
        EXPECT_EQ(f->Quantidade(), k.qtd) << k.texto;
    }
    (void)a;
}

// Takes one payable through its life on the form: a refused deletion, the recomputed totals, an
// edit, and at last the deletion.
TEST_F(PagarForm, DeletingEditingAndRecomputing)
{
    const int id = pagar(kHoje);
    auto f = Abre();
    paga(*f, id, kHoje, "10,00");
    // With a payment: refused.
    dialogs->supervisorPasswords = {kSenha};
    f->ac_excluir->trigger();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID = " + QString::number(id)), 1);
    EXPECT_TRUE(dialogs->sawText("Estorne os pagamentos antes de excluí-lo.")) << dialogs->texts().join('|').toStdString();

    // The totals spoilt by hand come back from the payments.
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 99 where ID = ?", {id});
    // The payable is loaded again so that the form holds the spoilt total before recomputing it.
    seleciona(*f, id);
    f->ac_recalculartotais->trigger();
    EXPECT_EQ(dialogs->lastText(), "Totais recalculados com sucesso !!!");
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("10.00"));
    // The recomputed 10.00 also reaches the selected row: 100.00 less 10.00 is 90.00.
    EXPECT_EQ(f->SaldoSelecionado(), Money::parse("90.00"));

    // Editing opens the entry dialog on this payable.
    outro = [&](QDialog* d) {
        auto* m = qobject_cast<TfLancamentosAPagarCad*>(d);
        if (!m) return int(QDialog::Accepted);
        m->show();
        EXPECT_FALSE(m->bInserir);
        EXPECT_EQ(m->LNomeFantasia->text(), "FORNEC");
        m->edtNumDocumento->setText("NF-2");
        m->bbGravar->click();
        const int r = m->result();
        m->hide();
        return r;
    };
    f->ac_alterar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Registro alterado com sucesso.");
    EXPECT_EQ(value("select NUM_DOCUMENTO from LANCAMENTO_A_PAGAR where ID = ?", {id}).toString(), "NF-2");
    // The edit keeps the same payable selected.
    EXPECT_EQ(f->IDSelecionado(), id);

    // Without payments and with the password: deleted.
    exec("delete from LANCAMENTO_A_PAGAR_PG");
    seleciona(*f, id);
    // Empties the queue, so the password question gets no answer and the deletion must stop there.
    dialogs->supervisorPasswords.clear();
    f->ac_excluir->trigger();  // no password given: nothing
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID = " + QString::number(id)), 1);
    dialogs->supervisorPasswords = {kSenha};
    f->ac_excluir->trigger();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID = " + QString::number(id)), 0);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nRegistro excluido com sucesso.");
}

// A period more than a year back holds no payable. Paying, deleting and editing each answer with a
// panel of their own, compared in the order they were triggered, and the period report with a
// plain message.
TEST_F(PagarForm, AnEmptyListRefusesEachActionWithItsMessage)
{
    auto f = Abre();
    f->dtInicio->setDate(kHoje.addDays(-400));
    f->dtFim->setDate(kHoje.addDays(-399));
    f->bbLocalizarClick();
    ASSERT_EQ(f->Quantidade(), 0);
    f->ac_incluir->trigger();
    f->ac_excluir->trigger();
    f->ac_alterar->trigger();
    EXPECT_EQ(paineis(), QStringList({"Atenção...Nenhum Registro para ser Pago / Baixado.", "Atenção...Nenhum Registro para ser Excluido.",
                                      "Atenção...Nenhum Registro para ser Alterado!"}));
    f->sbRelPeriodo->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção... Nenhum registro a ser visualizado.");
}

// Reads the printed texts from the preview window, so the figures are checked as they would reach
// the paper.
TEST_F(PagarForm, TheReceiptAndTheReportsPrintTheirFigures)
{
    const int id = pagar(kHoje);
    auto f = Abre();
    seleciona(*f, id);
    f->ac_imprimir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro de pagamento a ser visualizado.");
    paga(*f, id, kHoje, "30,00");
    QStringList textos;
    auto antes = outro;
    // Each preview replaces the texts of the one before, so the checks must follow the action that
    // opened it. It is set after paga, which leaves the payment to the fixture's own handling of
    // dialogs.
    outro = [&](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) textos = p->document().texts();
        return int(QDialog::Accepted);
    };
    f->ac_imprimir->trigger();
    EXPECT_TRUE(textos.contains("1ª Via - Fornecedor:")) << textos.join('|').toStdString();
    // The receipt prints two copies on one document, so its labels and amounts must each appear
    // twice.
    EXPECT_EQ(textos.count("Valor Pago :"), 2) << textos.join('|').toStdString();
    EXPECT_EQ(textos.count("30,00"), 2) << textos.join('|').toStdString();
    EXPECT_EQ(textos.count("Contas a Pagar"), 2) << textos.join('|').toStdString();
    f->sbRelPagamentos->click();
    EXPECT_TRUE(textos.contains("Relatório de Pagamentos dos Lançamentos a Pagar")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.join('|').contains("Total Pago : 30,00")) << textos.join('|').toStdString();
    // Picks the variant of the period report whose "Nº Nota" column is checked below.
    destinos = {1};
    f->sbRelPeriodo->click();
    EXPECT_TRUE(textos.contains("Relatório de Lançamentos à Pagar")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("Nº Nota")) << textos.join('|').toStdString();
    // 100,00 less the 30,00 paid.
    EXPECT_TRUE(textos.join('|').contains("Saldo a Pagar : 70,00")) << textos.join('|').toStdString();
}

// Two payments with charges (30,00 with 5,00 interest, then 20,00 with 2,00 discount) on a
// payable of 100,00: owed 103,00, paid 50,00, open 53,00. The payments report sums both
// payments and their charges, and the period list and the receipt tell the same balance.
TEST_F(PagarForm, TheReportsSumEveryPaymentAndItsCharges)
{
    const int id = pagar(kHoje);
    auto f = Abre();
    struct Pg {
        const char* juros;
        const char* desconto;
        const char* valor;
    };
    // After the first payment 100,00 + 5,00 - 30,00 leaves 75,00; after the second, 75,00 - 2,00 -
    // 20,00 leaves 53,00.
    for (const Pg& g : {Pg{"5,00", "0,00", "30,00"}, Pg{"0,00", "2,00", "20,00"}}) {
        seleciona(*f, id);
        f->ac_incluir->trigger();
        ASSERT_TRUE(f->Pagando()) << mensagens().join('|').toStdString();
        TPainelPagamentoPagar& p = *f->Painel;
        p.cboTipoPagamento->setCurrentIndex(p.cboTipoPagamento->findData(1));
        // The charges come before the amount: leaving a charge field proposes the amount anew and
        // would overwrite one already typed.
        sai(p.edtJuros, g.juros);
        sai(p.edtDesconto, g.desconto);
        sai(p.edtValorPagar, g.valor);
        f->ac_salvar->trigger();
        ASSERT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    }
    EXPECT_EQ(f->SaldoSelecionado(), Money::parse("53.00"));
    // The balance is also computed apart from the form, so both ways must agree on 53.00.
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id, BaixaReceber::Carteira::Pagar), Money::parse("53.00"));
    QStringList textos;
    outro = [&](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) textos = p->document().texts();
        return int(QDialog::Accepted);
    };
    f->sbRelPagamentos->click();
    // Kept as one string because the next preview replaces the list. Joining with a bar also lets
    // a check cover neighbouring texts in their order.
    const QString pagamentos = textos.join('|');
    // The rate 2,6667 shows that the discount is measured on the balance before that payment: 2,00
    // on 75,00, not on the original 100,00.
    for (const char* t : {"Total a Pagar : 103,00   Total Pago : 50,00   Saldo : 53,00", "Quantidade de Registros : 2|Total Pago : 50,00|"
                          "Total Juros : 5,00|Total Desconto : 2,00|Total Multa : 0,00", "|20,00|2,6667|2,00|"})
        EXPECT_TRUE(pagamentos.contains(QString::fromUtf8(t))) << t << " | " << pagamentos.toStdString();
    f->ac_imprimir->trigger();
    // Once on each of the two copies.
    EXPECT_EQ(textos.count("53,00"), 2) << textos.join('|').toStdString();
    destinos = {0};
    f->sbRelPeriodo->click();
    const QString periodo = textos.join('|');
    // The original total stays at 100,00, while the total to pay takes in the charges: 100,00 +
    // 5,00 - 2,00 is 103,00.
    for (const char* t : {"Saldo a Pagar : 53,00", "Total a Pagar : 103,00", "Total Pago : 50,00", "Total V.Original : 100,00"})
        EXPECT_TRUE(periodo.contains(QString::fromUtf8(t))) << t << " | " << periodo.toStdString();
}

}  // namespace
