// The accounts-receivable form driven through its actions: the search with its filters
// and totals, the settlement in place, the reversal, the deletion, the recomputation, the
// edit and the three prints.
#include "tests/support/InvariantesDaBase.h"
#include "tests/finance/ReceberFixture.h"
#include <QTest>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>

#include "finance/uLancamentosAReceber.h"
#include "finance/uLancamentosAReceberCad.h"
#include "reports/uRelComprovantePagtoAReceber.h"
#include "platform/ClientDataSet.h"
#include "platform/Screenshot.h"
#include "platform/report/ReportPreview.h"
#include "shell/base/DBControls.h"

using namespace receber_teste;

namespace {

// Operates the accounts-receivable form as a user would and compares its labels, its list, its
// prints and the stored rows with worked figures. Tests store receivables with titulo, open the
// form with abre, then trigger actions and buttons. The list is the shared data set
// DMClient2->cdsConsulta_A_Receber, so the helpers move the same cursor the form shows. It holds
// what the last search read, so a row stored later needs a new search. Reports land in previews
// instead of on screen, and other dialogs go to modal when a test sets it.
class ReceberForm : public ReceberTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the rows below are added to the database it
        // prepares.
        ReceberTest::SetUp();
        // The doubled quote is SQL escaping: the stored name is JOAO D'AVILA, which the name
        // search and the period report rely on. The CPF is used by the search by that field.
        exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, CPF, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, "
             "DTNASCIMENTO, ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, "
             "ID_DESCONTO_VIP, ID_PAIS) values (301, 1, 'JOAO D''AVILA', 'JOAO RAZAO', '123.456.789-00', 0, 0, 9001, 'F', "
             "'1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1)");
        exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
             "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
             "values (300, 2, 'CLIENTE OUTRA', 'OUTRA', 0, 0, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1)");
        exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (2, 'BOLETO') matching (ID)");
        // A report preview is recorded and accepted at once. Any other dialog goes to modal, and
        // is rejected when the test has set none, so an unexpected dialog cannot block the run.
        outro = [this](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) {
                previews.push_back(p->document());
                // With KORVA_SHOTS set, the first page of each print is saved to look at.
                const QString pasta = qEnvironmentVariable("KORVA_SHOTS");
                if (!pasta.isEmpty())
                    RenderReportPage(previews.back(), 0).save(pasta + "/receber_relatorio_"
                                                              + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                                              + ".png");
                return int(QDialog::Accepted);
            }
            if (modal) return modal(d);
            return int(QDialog::Rejected);
        };
    }

    // A receivable of company `empresa` with its totals already stored.
    int titulo(const QDate& venc, const char* valor, int cliente = kCliente, int tipoDoc = 1, const char* doc = "DOC-1",
               const char* pago = "0", const char* honorarios = "0", int empresa = 1, int nota = 0)
    {
        // Installment 1 of 2 and the issue date are fixed, and the "1/2" turns up again in the
        // cash and bank texts. Amounts travel as text, so no binary floating point touches them.
        const int id = DMServer->GenID("LANCAMENTO_A_RECEBER");
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
             "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
             "values (?, ?, ?, ?, 0, 7, 1, 'M', ?, 1, 2, '2026-04-01', ?, ?, ?, ?, 0, 0, 0, 0, ?, 0, 'N')",
             {id, empresa, cliente, tipoDoc, nota, venc, QString::fromLatin1(valor), QString::fromLatin1(doc),
              QString::fromLatin1(pago), QString::fromLatin1(honorarios)});
        exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}, empresa));
        return id;
    }

    // The name of the menu action is set before the form is shown. Events are processed so that
    // the opening work is done when a test reads the list. The caller owns the form, which is
    // destroyed when the test ends.
    std::unique_ptr<TfLancamentosAReceber> abre()
    {
        auto f = std::make_unique<TfLancamentosAReceber>();
        f->SetNameMenuAction("ac_mov_lancamentosareceber");
        f->resize(1366, 538);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    TClientDataSet& lista() { return *DMClient2->cdsConsulta_A_Receber; }
    // Reads the IDs in list order, so comparisons also check the sorting. A closed data set gives
    // an empty list.
    QList<int> ids()
    {
        QList<int> l;
        TClientDataSet& ds = lista();
        if (!ds.Active()) return l;
        // The walk moves the cursor the form shares, so the position is kept and restored
        // afterwards. An empty list has no record number above zero and nothing to go back to.
        const int atual = ds.RecNo();
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("ID").AsInteger();
        if (atual > 0) ds.SetRecNo(atual);
        return l;
    }
    // The period mode is chosen before the dates are set and the search is run last. The document
    // and balance filters are not touched, so whatever a test chose beforehand still applies.
    void periodo(TfLancamentosAReceber& f, const QDate& ini, const QDate& fim)
    {
        f.rbPeriodo->click();
        f.dtpInicio->setDate(ini);
        f.dtpFim->setDate(fim);
        f.bbLocalizar->click();
    }
    // Both campo and tipo are combo positions. For tipo, 0 is equal, 1 is contains and 2 is starts
    // with; the cases of the field search test show which position of campo stands for which
    // field.
    void campos(TfLancamentosAReceber& f, int campo, int tipo, const QString& texto)
    {
        f.rbCampos->click();
        f.cbxCampos->setCurrentIndex(campo);
        f.cboxTipoConsulta->setCurrentIndex(tipo);
        f.edtPesquisa->setText(texto);
        f.bbLocalizar->click();
    }
    // Locate only proves that the row is in the list. The form's own navigation actions then walk
    // to it, so the form follows the move. A failed ASSERT here leaves this helper, not the
    // calling test.
    void posiciona(TfLancamentosAReceber& f, int id)
    {
        ASSERT_TRUE(lista().Locate("ID", id));
        f.ac_nav_primeiro->trigger();
        while (lista().FieldByName("ID").AsInteger() != id && !lista().Eof()) f.ac_nav_proximo->trigger();
        ASSERT_EQ(lista().FieldByName("ID").AsInteger(), id);
    }
    static void tipoPagamento(TfLancamentosAReceber& f) { f.cboTipoPagamento->setCurrentIndex(f.cboTipoPagamento->findData(1)); }
    // Setting the text does not emit editingFinished, which Qt sends on Enter or when the field
    // loses focus. The form recomputes the payment on that signal, so it is emitted by hand.
    static void digita(QLineEdit* e, const QString& t)
    {
        e->setText(t);
        emit e->editingFinished();
    }
    QStringList textos(const ReportDocument& d) { return d.texts(); }

    // Documents in the order they were shown. Tests that print more than once clear it first or
    // count on the first entry.
    std::vector<ReportDocument> previews;
    // A test's own reply to dialogs that are not previews; its return value becomes the dialog's
    // result.
    std::function<int(QDialog*)> modal;
};

// ---------------------------------------------------------------- search, filters, totals

TEST_F(ReceberForm, OpensOnTodaysReceivablesWithTheListTotals)
{
    const int a = titulo(kHoje, "100.00", kCliente, 1, "DOC-1", "40.00");
    const int b = titulo(kHoje, "250.50", 301);
    titulo(kHoje.addDays(1), "999.00");
    titulo(kHoje, "777.00", kCliente, 1, "DOC-X", "0", "0", 2);  // another company
    auto f = abre();
    // Both are due today, so the client name decides: JOAO comes before MARIA although his
    // receivable was stored second.
    EXPECT_EQ(ids(), QList<int>({b, a})) << "ordered by due date and client name";
    const auto t = f->TotaisDaLista();
    EXPECT_EQ(t.quantidade, 2);
    // 100.00 + 250.50 = 350.50, and less the 40.00 received the balance is 310.50. The row due
    // tomorrow and the one of company 2 must not count.
    EXPECT_EQ(t.valor, Money::parse("350.50"));
    EXPECT_EQ(t.pago, Money::parse("40.00"));
    EXPECT_EQ(t.saldo, Money::parse("310.50"));
    EXPECT_EQ(f->lblQtdLancamentos->text(), "2");
    EXPECT_EQ(f->lblTotalAReceber->text(), "R$ 350,50");
    EXPECT_EQ(f->lblTotalRecebido->text(), "R$ 40,00");
    EXPECT_EQ(f->lblTotalSaldo->text(), "R$ 310,50");
    // Altering and deleting keep their keys but leave the toolbar; paying is "Receber" there.
    EXPECT_FALSE(f->BarraFerramentas->widgetForAction(f->ac_alterar));
    EXPECT_FALSE(f->BarraFerramentas->widgetForAction(f->ac_excluir));
    // Qt does not fire the shortcut of an invisible action, so the action has to stay visible even
    // without a toolbar button.
    EXPECT_TRUE(f->ac_alterar->isVisible());
    EXPECT_EQ(f->ac_incluir->iconText(), "&Receber");
}

TEST_F(ReceberForm, PeriodSearchRefusesStartAfterEndAndAppliesTheFilters)
{
    const QDate d1 = kHoje.addDays(-20), d2 = kHoje.addDays(-10);
    const int aberto = titulo(d1, "100.00");
    const int pago = titulo(d1, "100.00", kCliente, 1, "DOC-2", "100.00");
    // Overpaid by fees typed at a settlement: a negative balance counts as settled. The settlement
    // refuses such a payment now; an older database may hold one, which is the case here: the
    // check of the database at the end is left out.
    korva::test::DesligaInvariantes();
    // Its balance is 100.00 + 40.00 of fees - 150.00 paid = -10.00, below zero and not exactly
    // zero.
    const int comHonorarios = titulo(d2, "100.00", 301, 2, "DOC-3", "150.00", "40.00");
    const int boleto = titulo(d2, "80.00", 301, 2, "DOC-4");
    titulo(kHoje.addDays(-30), "10.00");
    auto f = abre();

    dialogs->clear();
    // The dates are passed in reverse, start after end, and the refusal must be the single message
    // shown.
    periodo(*f, d2, d1);
    EXPECT_EQ(dialogs->texts(), QStringList({"A data inicial deve ser menor ou igual a data final."}));

    // The two filters are addressed differently: documento is the data of the combo entry, while
    // saldo is its position.
    struct Caso {
        const char* nome;
        QDate ini, fim;
        int documento;  // 0: "Nenhum"
        int saldo;      // 0 Nenhum, 1 com saldo, 2 saldados
        QList<int> esperado;
    };
    // Expected IDs are in list order: due date first, then client name. The receivable due 30 days
    // ago lies outside every range here and appears in no case.
    const Caso casos[] = {
        {"one day", d1, d1, 0, 0, {aberto, pago}},
        {"whole period", d1, d2, 0, 0, {aberto, pago, comHonorarios, boleto}},
        {"document type", d1, d2, 2, 0, {comHonorarios, boleto}},
        {"with balance", d1, d2, 0, 1, {aberto, boleto}},
        {"settled, negative balance included", d1, d2, 0, 2, {pago, comHonorarios}},
        {"type and settled", d1, d2, 2, 2, {comHonorarios}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The filters are set before periodo, whose last step is the search that reads them.
        f->cboFiltroDocumento->setCurrentIndex(f->cboFiltroDocumento->findData(c.documento));
        f->cboFiltroSaldo->setCurrentIndex(c.saldo);
        periodo(*f, c.ini, c.fim);
        EXPECT_EQ(ids(), c.esperado);
        EXPECT_EQ(f->TotaisDaLista().quantidade, c.esperado.size());
    }
    f->cboFiltroSaldo->setCurrentIndex(2);
    f->cboFiltroDocumento->setCurrentIndex(0);
    periodo(*f, d1, d2);
    // The settled receivables are the one paid in full, with 0.00, and the overpaid one, with
    // -10.00. The negative balance is summed as it is, not cut to zero.
    EXPECT_EQ(f->TotaisDaLista().saldo, Money::parse("-10.00"));
}

TEST_F(ReceberForm, FieldSearchComparesUpperCasedTextAsABoundValue)
{
    // One is due 40 days ago and the other in 60 days, so finding them shows that the field search
    // is not limited by the period.
    const int maria = titulo(kHoje.addDays(-40), "100.00", kCliente, 1, "NF-100/A");
    const int joao = titulo(kHoje.addDays(60), "50.00", 301, 1, "NF-200", "0", "0", 1, 4321);
    auto f = abre();
    struct Caso {
        const char* nome;
        int campo, tipo;
        QString texto;
        QList<int> esperado;
    };
    // The quote and wildcard cases depend on the text being a bound value: D'AVILA must not end an
    // SQL string, and % must match only a real percent sign, which no name has. Lower-case input
    // must still find the upper-case names.
    const Caso casos[] = {
        {"name contains, lower case", 0, 1, "festa", {maria}},
        {"name equal needs the whole name", 0, 0, "maria", {}},
        {"name equal", 0, 0, "maria da festa", {maria}},
        {"name starts with", 0, 2, "JOAO", {joao}},
        {"a quote is only text", 0, 1, "D'AVILA", {joao}},
        {"a wildcard is only text", 0, 1, "%", {}},
        {"salesperson", 1, 1, "vendedora", {maria, joao}},
        {"client ID", 2, 0, "301", {joao}},
        {"CPF", 3, 2, "123.456", {joao}},
        {"receipt number", 5, 0, "4321", {joao}},
        {"document number contains", 6, 1, "100/", {maria}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        campos(*f, c.campo, c.tipo, c.texto);
        EXPECT_EQ(ids(), c.esperado);
    }
    // The last search was by field, so the period panel is hidden. Choosing the period mode has to
    // swap the two panels.
    EXPECT_FALSE(f->painelPeriodo->isVisible());
    f->rbPeriodo->click();
    EXPECT_TRUE(f->painelPeriodo->isVisible());
    EXPECT_FALSE(f->painelCampos->isVisible());
}

TEST_F(ReceberForm, TheQuickFilterFindsAnIDOrSaysSo)
{
    titulo(kHoje, "10.00");
    const int b = titulo(kHoje, "20.00", 301);
    auto f = abre();
    f->edtFiltroID->setText(QString::number(b));
    f->sbFiltraID->click();
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), b);
    dialogs->clear();
    // No receivable has this ID. The messages were cleared just before, so the comparison sees
    // only what this click produced.
    f->edtFiltroID->setText("999999");
    f->sbFiltraID->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Nenhum registro encontrado para o Filtro !"}));
}

// ---------------------------------------------------------------- settling in place

TEST_F(ReceberForm, PayingInPlaceComputesTheChargesAndSettlesIntoTheCash)
{
    // Ten days late on 1000.00 gives 1 percent interest, 10.00, and a 2 percent fine, 20.00, so
    // 1030.00 settles it.
    const QDate venc = kHoje.addDays(-10);
    const int id = titulo(venc, "1000.00");
    auto f = abre();
    periodo(*f, venc, venc);

    f->ac_incluir->trigger();
    ASSERT_TRUE(f->Pagando());
    EXPECT_TRUE(f->painelPagamento->isVisible());
    // Navigation is off during a payment, which keeps the list on the receivable being paid.
    EXPECT_FALSE(f->ac_nav_proximo->isEnabled());
    EXPECT_TRUE(f->ac_salvar->isEnabled());
    EXPECT_EQ(f->edtSaldo->text(), "1000,00");
    EXPECT_EQ(f->edtJuros->text(), "10,00");
    EXPECT_EQ(f->edtTxJuros->text(), "1,0000");
    EXPECT_EQ(f->edtMulta->text(), "20,00");
    EXPECT_EQ(f->edtTxMulta->text(), "2,0000");
    EXPECT_EQ(f->edtValorPagar->text(), "1030,00");
    EXPECT_EQ(f->lblDiasAtraso->text(), "Dias de atraso : ( 10 )");
    SaveScreenshot(f.get(), "receber_pagando");

    // One cent over the sum is refused and the payment stays on screen.
    tipoPagamento(*f);
    // The limit is the balance with its charges, 1030,00. One cent more has to be refused without
    // writing a payment or closing the panel.
    digita(f->edtValorPagar, "1030,01");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->texts(),
              QStringList({"Atenção...\nPara pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa."}));
    EXPECT_TRUE(f->Pagando());
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);

    digita(f->edtValorPagar, "1030,00");
    f->ac_salvar->trigger();
    ASSERT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    EXPECT_FALSE(f->NaPaginaCadastro());
    EXPECT_FALSE(f->painelPagamento->isVisible());
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}), Money::parse("1030.00"));
    // The row with ID 0 is left out in these checks of the cash, so the query reads the movement
    // made by the settlement.
    EXPECT_EQ(money("select VALOR_CREDITO from CAIXA_MOVIMENTO where ID <> 0"), Money::parse("1030.00"));
    EXPECT_EQ(value("select DESCRICAO from CAIXA_MOVIMENTO where ID <> 0").toString(), "MARIA DA FESTA");
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID <> 0").toString(),
              "VENC." + venc.toString("dd/MM/yyyy") + " Parc.Nº1/2 DOC-1");
    // 1000.00 + 10.00 + 20.00 - 1030.00 leaves nothing, although the amount paid is above the
    // original value.
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
    // The list was read again: the row shows the payment and the status.
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), id);
    EXPECT_EQ(lista().FieldByName("TOTAL_PAGO").AsMoney(), Money::parse("1030.00"));
    EXPECT_EQ(f->LStatus->text(), "Vencimento Pago.");
    EXPECT_EQ(DMClient2->cdsLancamento_A_Receber_PG->RecordCount(), 1);

    dialogs->clear();
    // The receivable has just been settled, so starting another payment must be refused before the
    // panel opens.
    f->ac_incluir->trigger();
    EXPECT_FALSE(f->Pagando());
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção...\nLançamento já Saldado, não pode ser mais pago."}));
}

// In place as in the dialog: a cancelled destination question writes nothing, and the type
// picked with the keyboard afterwards is the one "Salvar" stores.
TEST_F(ReceberForm, AfterACancelledDestinationSalvarStoresTheTypeShown)
{
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (5, 'CARTÃO DE CRÉDITO', 'N') matching (ID)");
    const int id = titulo(kHoje, "1000.00");
    auto f = abre();
    periodo(*f, kHoje, kHoje);
    f->ac_incluir->trigger();
    ASSERT_TRUE(f->Pagando());
    // Picks a type with real key events: Home goes to the first entry, then one Down per position.
    // Calling setCurrentIndex would skip the keyboard path this test is about. The last check
    // confirms that the combo landed on the wanted type.
    auto escolhe = [&f](int tipo) {
        const int alvo = f->cboTipoPagamento->findData(tipo);
        ASSERT_GE(alvo, 0) << tipo;
        f->cboTipoPagamento->setFocus();
        QTest::keyClick(f->cboTipoPagamento, Qt::Key_Home);
        for (int i = 0; i < alvo; ++i) QTest::keyClick(f->cboTipoPagamento, Qt::Key_Down);
        ASSERT_EQ(f->cboTipoPagamento->currentData().toInt(), tipo);
    };
    // Answers to the destination question, used in order: -1 cancels the first save, 0 lets the
    // second one complete.
    destinos = {-1, 0};
    escolhe(5);
    f->ac_salvar->trigger();
    EXPECT_TRUE(f->Pagando());
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    escolhe(1);
    f->ac_salvar->trigger();
    ASSERT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    // The type picked after the cancelled question must be the one stored, not the 5 that was
    // chosen first.
    EXPECT_EQ(value("select ID_TIPO_PAGAMENTO from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}).toInt(), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
}

TEST_F(ReceberForm, TheBankChoiceWritesTheTraceAndTheCreditAndTheSafetyDaysAskThePassword)
{
    const QDate venc = kHoje.addDays(-2);
    const int id = titulo(venc, "400.00");
    auto f = abre();
    periodo(*f, venc, venc);

    // Four days before today is one beyond the safety days: a wrong password stops it.
    f->ac_incluir->trigger();
    tipoPagamento(*f);
    f->edtDataPagamento->setDate(kHoje.addDays(-4));
    // QDateEdit::setDate does not emit editingFinished, and the form works out the charges on that
    // signal.
    emit f->edtDataPagamento->editingFinished();
    EXPECT_EQ(f->edtValorPagar->text(), "400,00") << "paid before the due date, within the grace days";
    dialogs->clear();
    // The queued password is wrong, so the save must stop with the payment still open and no row
    // written.
    dialogs->supervisorPasswords = {"errada"};
    f->ac_salvar->trigger();
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().text, QString("OPERAÇÃO ABORTADA !!!\nSenha incorreta."));
    EXPECT_TRUE(f->Pagando());
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);

    // Exactly the safety days away: no password; the bank destination.
    f->edtDataPagamento->setDate(kHoje.addDays(-3));
    emit f->edtDataPagamento->editingFinished();
    dialogs->clear();
    destinos = {1};
    f->ac_salvar->trigger();
    ASSERT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    // With the payment three days back, no recorded dialog may be a request for the supervisor's
    // password.
    for (const auto& m : dialogs->shown) EXPECT_NE(m.kind, "supervisor");
    const QString vencimento = venc.toString("dd/MM/yyyy");
    // With the bank as destination the cash gets a row for the trace, with no credit; the 400.00
    // is credited in the bank statement.
    EXPECT_EQ(money("select VALOR_CREDITO from CAIXA_MOVIMENTO where ID <> 0"), Money());
    // The cash text is cut to 40 characters. "EXTRATO BANCO/" takes 14, "VENC." 5, the date 10 and
    // " Parc.Nº1/2" 11, so the document number drops off entirely.
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID <> 0").toString(),
              ("EXTRATO BANCO/VENC." + vencimento + " Parc.Nº1/2 DOC-1").left(40));
    EXPECT_EQ(money("select VALOR_CREDITO from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}), Money::parse("400.00"));
    // The statement uses the short form: "V." with the date, " P.Nº1/2" and " DOC-1" come to 26
    // characters, so the document number stays.
    EXPECT_EQ(value("select DOCUMENTO from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}).toString(),
              "V." + vencimento + " P.Nº1/2 DOC-1");
    EXPECT_EQ(value("select DESCRICAO from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}).toString(), "MARIA DA FESTA");
    // The day's balance is kept under the payment date, three days ago, and not under today.
    EXPECT_EQ(saldos(kConta), QStringList({kHoje.addDays(-3).toString("dd/MM") + ":400.00"}));
    EXPECT_EQ(value("select DT_PAGAMENTO from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}).toDate(),
              kHoje.addDays(-3));
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
}

TEST_F(ReceberForm, AFailedPaymentRowLeavesNothingAndThePaymentOnScreen)
{
    const int id = titulo(kHoje, "250.00");
    // The exception has to exist before the trigger that names it. From then on every insert of a
    // payment row fails, which makes the settlement break partway.
    exec("create exception E_TESTE_PG 'falha do teste'");
    exec("create trigger TR_TESTE_PG for LANCAMENTO_A_RECEBER_PG before insert as begin exception E_TESTE_PG; end");
    auto f = abre();
    f->ac_incluir->trigger();
    tipoPagamento(*f);
    // The bank destination brings the statement and the daily balance into play, so the checks
    // below cover those tables as well as the cash.
    destinos = {1};
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_TRUE(f->Pagando());
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro ao Gravar : ")) << dialogs->lastText().toStdString();
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    EXPECT_EQ(count("BANCO_CONTA_SALDO_DIA"), 0);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money());
    // The amount stays on screen, so the user can try again without typing it anew.
    EXPECT_EQ(f->edtValorPagar->text(), "250,00");
}

TEST_F(ReceberForm, APartialPaymentLeavesTheRestAndTheNextStartsFromZero)
{
    const QDate venc = kHoje.addDays(-10);
    const int id = titulo(venc, "1000.00");
    auto f = abre();
    periodo(*f, venc, venc);
    f->ac_incluir->trigger();
    tipoPagamento(*f);
    // Fees of 40,00 on 1000,00 are 4 percent, and they join the sum: 1000 + 10 + 20 + 40 =
    // 1070,00.
    digita(f->edtHonorarios, "40,00");
    EXPECT_EQ(f->edtTxHonorarios->text(), "4,0000");
    EXPECT_EQ(f->edtValorPagar->text(), "1070,00");
    // Paying less than the sum is allowed, and the rest is shown at once: 1070,00 - 500,00 =
    // 570,00.
    digita(f->edtValorPagar, "500,00");
    EXPECT_EQ(f->edtSaldoRestante->text(), "570,00");
    f->ac_salvar->trigger();
    ASSERT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    EXPECT_EQ(total(id, "TOTAL_HONORARIOS"), Money::parse("40.00"));
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("570.00"));
    EXPECT_EQ(f->LStatus->text(), "Vencimento em Aberto.");

    // The second settlement starts from 0, no fees; the first charged the fine and this
    // day's interest, so the open balance owes none of them again.
    f->ac_incluir->trigger();
    ASSERT_TRUE(f->Pagando());
    // The charges of the first settlement are already part of this balance, so 570,00 is also the
    // full amount to pay.
    EXPECT_EQ(f->edtSaldo->text(), "570,00");
    EXPECT_EQ(f->edtHonorarios->text(), "0,00");
    EXPECT_EQ(f->edtJuros->text(), "0,00");
    EXPECT_EQ(f->edtMulta->text(), "0,00");
    EXPECT_EQ(f->edtValorPagar->text(), "570,00");
    tipoPagamento(*f);
    f->ac_salvar->trigger();
    ASSERT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
    // 500.00 + 570.00 = 1070.00. The fine and the interest stay at 20.00 and 10.00, which shows
    // they were charged once over the two payments.
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("1070.00"));
    EXPECT_EQ(total(id, "TOTAL_MULTA"), Money::parse("20.00"));
    EXPECT_EQ(total(id, "TOTAL_JUROS"), Money::parse("10.00"));
    // Payments of a receivable are numbered in turn, so the second one carries 2.
    EXPECT_EQ(value("select max(PARCELA_PG) from LANCAMENTO_A_RECEBER_PG").toInt(), 2);
    EXPECT_EQ(f->LStatus->text(), "Vencimento Pago.");
}

// In place the charges follow the date as it stands too: typed 10 days late, then set back
// to the due date, 100,00 owes neither the 1,00 interest nor the 2,00 fine.
TEST_F(ReceberForm, InPlaceADateSetBackToTheDueDateDropsTheInterestAndFine)
{
    const int id = titulo(kHoje, "100.00");
    auto f = abre();
    periodo(*f, kHoje, kHoje);
    f->ac_incluir->trigger();
    ASSERT_TRUE(f->Pagando());
    // The date jumps back and forth, ending 4 days late. If charges from a 10-day stop stuck to
    // the fields, the interest below would not be 0,00.
    for (int dias : {10, 0, 10, 4}) {
        f->edtDataPagamento->setDate(kHoje.addDays(dias));
        emit f->edtDataPagamento->editingFinished();
    }
    EXPECT_EQ(f->edtJuros->text(), "0,00") << "4 days late is within the grace days";
    f->edtDataPagamento->setDate(kHoje.addDays(10));
    emit f->edtDataPagamento->editingFinished();
    // Ten days late on 100,00 owes 1,00 of interest and 2,00 of fine, hence 103,00.
    EXPECT_EQ(f->edtValorPagar->text(), "103,00");
    f->edtDataPagamento->setDate(kHoje);
    emit f->edtDataPagamento->editingFinished();
    EXPECT_EQ(f->edtJuros->text(), "0,00");
    EXPECT_EQ(f->edtMulta->text(), "0,00");
    EXPECT_EQ(f->edtValorPagar->text(), "100,00");
    tipoPagamento(*f);
    f->ac_salvar->trigger();
    ASSERT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("100.00"));
    // No charge shown for an earlier date may reach the stored totals; the amount saved belongs to
    // the date on screen at the time.
    EXPECT_EQ(total(id, "TOTAL_JUROS") + total(id, "TOTAL_MULTA"), Money());
}

TEST_F(ReceberForm, InPlaceTheEarlyDiscountFollowsTheDateAndCancelWritesNothing)
{
    const QDate venc = kHoje.addDays(10);
    titulo(venc, "1000.00");
    auto f = abre();
    periodo(*f, venc, venc);
    f->ac_incluir->trigger();
    // Ten days early on 1000,00 earns 5,00, which is 0,50 for each day.
    EXPECT_EQ(f->edtDesconto->text(), "5,00");
    EXPECT_EQ(f->edtValorPagar->text(), "995,00");
    EXPECT_EQ(f->lblDiasAtraso->text(), "Dias adiantado : ( 10 )");
    // A typed discount counts at first: 1000,00 - 8,00 = 992,00.
    digita(f->edtDesconto, "8,00");
    EXPECT_EQ(f->edtValorPagar->text(), "992,00");
    // Paying tomorrow is 9 days early, so the discount becomes 9 x 0,50 = 4,50 and replaces the
    // 8,00 typed before.
    f->edtDataPagamento->setDate(kHoje.addDays(1));
    emit f->edtDataPagamento->editingFinished();
    EXPECT_EQ(f->edtDesconto->text(), "4,50") << "in place a typed discount is recomputed";
    f->ac_cancelar->trigger();
    EXPECT_FALSE(f->Pagando());
    EXPECT_FALSE(f->NaPaginaCadastro());
    // Cancelling has to give navigation back, since starting the payment switched it off.
    EXPECT_TRUE(f->ac_nav_proximo->isEnabled());
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
}

TEST_F(ReceberForm, PayingOnAnEmptyListOrAnAlmostZeroBalanceIsRefused)
{
    auto f = abre();
    dialogs->clear();
    f->ac_incluir->trigger();
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção...\nNenhum Registro para ser Pago / Baixado."}));
    EXPECT_FALSE(f->Pagando());

    // The rest would be 100.00 - 99.996 = 0.004, less than one cent, which counts as settled and
    // cannot be paid.
    titulo(kHoje, "100.00", kCliente, 1, "DOC-1", "99.996");
    // The receivable was stored after the form had searched, so the list needs another search to
    // hold it.
    f->bbLocalizar->click();
    dialogs->clear();
    f->ac_incluir->trigger();
    EXPECT_FALSE(f->Pagando());
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção...\nLançamento já Saldado, não pode ser mais pago."}));
}

// ---------------------------------------------------------------- reversal, deletion, totals

TEST_F(ReceberForm, TheReversalChecksTheUserAndThePasswordThenRemovesThePayment)
{
    const int id = titulo(kHoje, "300.00");
    // The settlement is made directly, without the form, and before it opens. It is recorded for
    // user 1, the ID that the refusal below quotes.
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje)));
    auto f = abre();
    posiciona(*f, id);
    // Viewing leads to the record page, where the payments of the selected receivable are listed
    // and can be reversed.
    f->ac_visualizar->trigger();
    ASSERT_TRUE(f->NaPaginaCadastro());
    EXPECT_EQ(DMClient2->cdsLancamento_A_Receber_PG->RecordCount(), 1);

    // Another user is refused before the password is asked, and the payment stays. The ID is set
    // back to 1 before the next attempt.
    DMClient->IDUsuario = 2;
    dialogs->clear();
    f->sbEstornar->click();
    EXPECT_EQ(dialogs->texts(),
              QStringList({"Atenção...\nO USUÁRIO que baixou (Usuário Id:1) não é o mesmo que esta tentando Estornar.",
                           ">>>Observação...\nAbra o Caixo do Usuário Id:1para efetuar o procedimento de Estorno."}));
    for (const auto& s : dialogs->shown) EXPECT_NE(s.kind, "supervisor");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);

    DMClient->IDUsuario = 1;
    // No password is queued, so this attempt must stop at the request and leave the payment in
    // place.
    f->sbEstornar->click();  // no password given
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    dialogs->supervisorPasswords = {kSenha};
    f->sbEstornar->click();
    // A reversal undoes all parts of the settlement together: the payment row, the cash movement
    // and the stored total. The list row and the status label must follow as well.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money());
    EXPECT_EQ(lista().FieldByName("TOTAL_PAGO").AsMoney(), Money());
    EXPECT_EQ(f->LStatus->text(), "Vencimento em Aberto.");
    EXPECT_TRUE(DMClient2->cdsLancamento_A_Receber_PG->IsEmpty());

    dialogs->clear();
    // The only payment is gone, so a further reversal has nothing to act on and says so.
    f->sbEstornar->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção...\nNenhum Registro para ser Excluido."}));
}

TEST_F(ReceberForm, DeletingAsksRefusesOneWithPaymentsAndSaysWhenDone)
{
    const int pago = titulo(kHoje, "300.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(pago, kHoje, kHoje)));
    const int livre = titulo(kHoje, "50.00", 301);
    auto f = abre();
    posiciona(*f, pago);
    dialogs->clear();
    // Answers the confirmation with yes. The refusal because of payments comes after that
    // question, so two messages are expected.
    dialogs->answers = {IDYES};
    f->ac_excluir->trigger();
    // A fatal check, because the two lines below index the list and would read past its end if a
    // message were missing.
    ASSERT_EQ(dialogs->texts().size(), 2);
    EXPECT_EQ(dialogs->texts()[0], "Deseja realmente excluir este registro ?");
    EXPECT_TRUE(dialogs->texts()[1].startsWith("Atenção...\nEste lançamento possui pagamentos"));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {pago}), 1);

    posiciona(*f, livre);
    dialogs->clear();
    dialogs->answers = {IDYES};
    // This time the receivable has no payments, and the supervisor's password is queued so that
    // the deletion can go through.
    dialogs->supervisorPasswords = {kSenha};
    f->ac_excluir->trigger();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {livre}), 0);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nRegistro excluido com sucesso.");
    // The list was read again: the deleted row is gone and the count is down to 1.
    EXPECT_EQ(ids(), QList<int>({pago}));
    EXPECT_EQ(f->TotaisDaLista().quantidade, 1);
}

TEST_F(ReceberForm, RecalculatingRewritesTheTotalsFromThePayments)
{
    const int id = titulo(kHoje, "300.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje)));
    // Breaks the stored totals while the payment row stays, before the form opens, so its first
    // search shows 0.00 received.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0, QTD_PAGTOS = 0 where ID = ?", {id});
    auto f = abre();
    EXPECT_EQ(f->TotaisDaLista().pago, Money());
    dialogs->clear();
    f->btnAuxiliar->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Totais recalculados com sucesso."}));
    // The 300.00 comes back from the payment row. Both the table and the totals of the list must
    // show it, with the cursor still on the same receivable.
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("300.00"));
    EXPECT_EQ(f->TotaisDaLista().pago, Money::parse("300.00"));
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), id);
}

TEST_F(ReceberForm, EditingOpensTheEntryDialogOnTheRowAndReloads)
{
    const int id = titulo(kHoje, "300.00");
    auto f = abre();
    int visto = 0;
    // Stands in for the user in the entry dialog: it notes which ID was opened, types a new value,
    // saves and returns the dialog's own result. The signal is emitted by hand because setText
    // does not send textEdited.
    modal = [&](QDialog* d) {
        auto* m = qobject_cast<TfLancamentosAReceberCad*>(d);
        if (!m) return int(QDialog::Rejected);
        m->show();
        QCoreApplication::processEvents();
        visto = m->iID;
        EXPECT_FALSE(m->bInserir);
        m->edtValor->setText("320,00");
        emit m->edtValor->textEdited("320,00");
        m->bbGravar->click();
        QCoreApplication::processEvents();
        const int r = m->result();
        m->hide();
        return r;
    };
    dialogs->clear();
    f->ac_alterar->trigger();
    // The dialog must have been opened on the receivable selected in the list.
    EXPECT_EQ(visto, id);
    EXPECT_EQ(dialogs->lastText(), "Registro alterado com sucesso.") << mensagens().join('|').toStdString();
    EXPECT_EQ(total(id, "VALOR"), Money::parse("320.00"));
    // The new value has to show in the list and its totals without a search by the test, so the
    // form reloads by itself after the edit.
    EXPECT_EQ(lista().FieldByName("VALOR").AsMoney(), Money::parse("320.00"));
    EXPECT_EQ(f->TotaisDaLista().valor, Money::parse("320.00"));
}

// ---------------------------------------------------------------- prints

TEST_F(ReceberForm, TheReceiptPrintsTheSelectedPaymentInTwoCopies)
{
    const QDate venc = kHoje.addDays(-10);
    const int id = titulo(venc, "1000.00");
    auto f = abre();
    periodo(*f, venc, venc);
    f->ac_visualizar->trigger();
    dialogs->clear();
    f->ac_imprimir->trigger();
    // With no payment yet there is nothing to print a receipt of: one message is shown and no
    // preview is made.
    EXPECT_EQ(dialogs->texts(), QStringList({"Nenhum registro de pagamento a ser visualizado."}));
    EXPECT_TRUE(previews.empty());

    f->ac_incluir->trigger();
    tipoPagamento(*f);
    // Owed are 1030,00 with interest and fine, so paying 600,00 leaves the 430,00 expected on the
    // receipt.
    digita(f->edtValorPagar, "600,00");
    f->ac_salvar->trigger();
    ASSERT_FALSE(f->Pagando());
    // Saving returned the form to the list, so the record page is opened again before printing.
    f->ac_visualizar->trigger();
    ASSERT_TRUE(f->NaPaginaCadastro());
    EXPECT_TRUE(f->ac_imprimir->isEnabled());
    f->ac_imprimir->trigger();
    ASSERT_EQ(previews.size(), 1u);
    const QStringList t = textos(previews[0]);
    // Most texts are expected twice, once in the customer's copy and once in the company's; only
    // the two copy titles appear once.
    EXPECT_EQ(t.count("1ª Via - Cliente"), 1);
    EXPECT_EQ(t.count("2ª Via - Empresa"), 1);
    EXPECT_EQ(t.count("COMPROVANTE"), 2);
    EXPECT_EQ(t.count(QString::number(id)), 2);
    EXPECT_EQ(t.count("MARIA DA FESTA"), 2);
    EXPECT_EQ(t.count("600,00"), 2) << "the amount paid";
    EXPECT_EQ(t.count("10,00"), 2) << "the payment's interest";
    EXPECT_EQ(t.count("20,00"), 2) << "the payment's fine";
    EXPECT_EQ(t.count("430,00"), 2) << "the balance left";
    EXPECT_EQ(t.count("1.000,00"), 2);
    EXPECT_EQ(t.count("Tipo Pagto.:DINHEIRO"), 2) << "the payment type";
    EXPECT_EQ(t.count("Contas a Receber"), 2) << "the kind of account";
    EXPECT_EQ(t.count(venc.toString("dd/MM/yyyy")), 2);
    // Both copies have to fit on a single page.
    EXPECT_EQ(previews[0].pageCount(), 1);
}

// A receipt printed again for an earlier payment tells the balance that payment left, not
// the one left after the later payments: 1.000,00 ten days late owes 1.030,00 (10,00
// interest, 20,00 fine); 430,00 paid leaves 600,00, then 250,00 leaves 350,00.
TEST_F(ReceberForm, AReceiptOfAnEarlierPaymentShowsTheBalanceThatPaymentLeft)
{
    const QDate venc = kHoje.addDays(-10);
    const int id = titulo(venc, "1000.00");
    auto p = pagamento(id, venc, kHoje);
    // The amount is replaced after pagamento has filled in the rest, which makes this a partial
    // payment.
    p.valor = Money::parse("430.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p)) << mensagens().join('|').toStdString();
    auto q = pagamento(id, venc, kHoje);
    q.valor = Money::parse("250.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, q)) << mensagens().join('|').toStdString();
    ASSERT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("350.00"));

    auto f = abre();
    periodo(*f, venc, venc);
    f->ac_visualizar->trigger();
    struct Caso {
        int parcelaPg;
        const char *pago, *saldo, *juros, *multa;
    };
    // The first payment carried the interest and the fine, so the receipt of the second must show
    // 0,00 for both.
    const Caso casos[] = {{1, "430,00", "600,00", "10,00", "20,00"}, {2, "250,00", "350,00", "0,00", "0,00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parcelaPg);
        previews.clear();
        // The receipt is made for the current row of the payments data set, so moving this cursor
        // chooses which payment is printed.
        ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber_PG->Locate("PARCELA_PG", c.parcelaPg));
        f->ac_imprimir->trigger();
        ASSERT_EQ(previews.size(), 1u);
        // Each figure in both copies.
        const std::pair<const char*, const char*> campos[] = {
            {"rlSaldo", c.saldo}, {"rlValorPago", c.pago}, {"rlJuros", c.juros}, {"rlMulta", c.multa}};
        for (const auto& [campo, esperado] : campos)
            for (int via : {1, 2}) {
                // Looks each figure up by field name and copy number, since the same amount may
                // stand elsewhere on the page. Exactly one item per copy is expected.
                const auto itens = previews[0].itemsOf(TfRelComprovantePagtoAReceber::NomeNaVia(campo, via));
                ASSERT_EQ(itens.size(), 1u) << campo << via;
                EXPECT_EQ(itens[0]->text, QString::fromUtf8(esperado)) << campo << via;
            }
    }
}

TEST_F(ReceberForm, ThePaymentsReportListsEveryPaymentWithItsSums)
{
    const QDate venc = kHoje.addDays(-10);
    const int id = titulo(venc, "1000.00");
    auto f = abre();
    periodo(*f, venc, venc);
    f->ac_visualizar->trigger();
    dialogs->clear();
    f->sbRelPagamentos->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Nenhum Registro a ser Visualizado."}));
    EXPECT_TRUE(previews.empty());

    auto p = pagamento(id, venc, kHoje);
    p.valor = Money::parse("400.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p));
    // No amount is set here, so the payment takes what is still owed: 1030.00 - 400.00 = 630.00.
    auto q = pagamento(id, venc, kHoje);
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, q));
    // The payments were made without the form, so the search is repeated and the record page
    // opened again before the report is asked for.
    periodo(*f, venc, venc);
    f->ac_visualizar->trigger();
    f->sbRelPagamentos->click();
    ASSERT_EQ(previews.size(), 1u);
    const QStringList t = textos(previews[0]);
    EXPECT_TRUE(t.contains("Relatório de Pagamentos dos Lançamentos a Receber"));
    EXPECT_TRUE(t.contains("Quantidade de registros : 2"));
    // First 400.00 with 10.00 and 20.00; then the rest 630.00 owed the same day, with no
    // second fine and no second interest for those days.
    for (const char* s : {"400,00", "630,00", "1.030,00", "10,00", "20,00", "1,00 %", "2,00 %", "0,00 %", "1.000,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(t.contains("Totais "));
}

TEST_F(ReceberForm, ThePeriodReportPrintsTheListWithItsFiltersAndSums)
{
    auto f = abre();
    dialogs->clear();
    // Neither receivable exists yet, so the list is empty and the report must refuse to open.
    f->sbRelPeriodo->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção... Nenhum registro a ser visualizado."}));
    EXPECT_TRUE(previews.empty());

    // Fixed dates, unlike the relative ones elsewhere, let the heading with the period be compared
    // letter by letter.
    const QDate d1(2026, 5, 1), d2(2026, 5, 31);
    titulo(QDate(2026, 5, 3), "100.00", kCliente, 1, "DOC-1", "30.00");
    titulo(QDate(2026, 5, 20), "250.00", 301, 1, "DOC-2");
    // The filter is set before the search, and the heading of the report must name it. Both
    // receivables pass, as they still have a balance.
    f->cboFiltroSaldo->setCurrentIndex(1);
    periodo(*f, d1, d2);
    f->sbRelPeriodo->click();
    ASSERT_EQ(previews.size(), 1u);
    const QStringList t = textos(previews[0]);
    EXPECT_TRUE(t.contains("Relatório de Lançamentos a Receber"));
    EXPECT_TRUE(t.contains("Período de : 01/05/2026 à 31/05/2026  - Filtro de Documento : Nenhum  - Filtro de Saldo : "
                           "Somente com Saldo"));
    EXPECT_TRUE(t.contains("Quantidade de registros : 2"));
    // 100,00 - 30,00 leaves 70,00, and with the unpaid 250,00 the balance is 320,00. The totals
    // line up: 350,00 less the 30,00 received.
    EXPECT_TRUE(t.contains("Saldo a Receber : 320,00"));
    EXPECT_TRUE(t.contains("Total V.Original : 350,00"));
    EXPECT_TRUE(t.contains("Total a Receber : 350,00"));
    EXPECT_TRUE(t.contains("Total Recebido : 30,00"));
    EXPECT_TRUE(t.contains("JOAO D'AVILA"));
}

// ---------------------------------------------------------------- the batch forms

TEST_F(ReceberForm, ChangingSeveralRepeatsTheSearchAfterwards)
{
    const int id = titulo(kHoje, "300.00");
    auto f = abre();
    modal = [&](QDialog* d) {
        // Meanwhile the receivable changes (as the dialog would change it).
        exec("update LANCAMENTO_A_RECEBER set VALOR = 310 where ID = ?", {id});
        // Even a rejected dialog must be followed by a new search; the total below would still be
        // 300.00 otherwise.
        d->reject();
        return int(QDialog::Rejected);
    };
    f->sbAlterarLote->click();
    EXPECT_EQ(f->TotaisDaLista().valor, Money::parse("310.00"));
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), id);

    // The batch settlement is not registered here: it says so and leaves the list.
    dialogs->clear();
    f->sbBaixarLote->click();
    ASSERT_EQ(dialogs->texts().size(), 1);
    // The count stays at 1, so the message did not empty or change the list.
    EXPECT_EQ(f->TotaisDaLista().quantidade, 1);
}

}  // namespace

namespace {

// In place too the early discount goes with what is paid early: 500,00 of the 995,00 that
// settle 1.000,00 ten days early earns 2,51 of the 5,00 and leaves 497,49 owed.
TEST_F(ReceberForm, InPlaceAPartialEarlyPaymentEarnsTheDiscountOnWhatItPays)
{
    const QDate venc = kHoje.addDays(10);
    const int id = titulo(venc, "1000.00");
    auto f = abre();
    periodo(*f, venc, venc);
    f->ac_incluir->trigger();
    EXPECT_EQ(f->edtDesconto->text(), "5,00");
    tipoPagamento(*f);
    // The discount is shared in proportion to the payment: 5,00 x 500,00 / 995,00 = 2,5126,
    // rounded to 2,51. The rest is 1000,00 - 500,00 - 2,51 = 497,49.
    digita(f->edtValorPagar, "500,00");
    EXPECT_EQ(f->edtSaldoRestante->text(), "497,49");
    f->ac_salvar->trigger();
    ASSERT_FALSE(f->Pagando()) << mensagens().join('|').toStdString();
    // The stored discount is the earned share and not the 5,00 offered for full payment, so the
    // balance agrees with the rest shown on screen.
    EXPECT_EQ(total(id, "TOTAL_DESCONTO"), Money::parse("2.51"));
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("497.49"));
}

}  // namespace
