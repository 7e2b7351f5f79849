// Lot refinancing through the general client form's buttons (lots switch on, scripted dialogs,
// fixed clock): the figures of the Price window, the confirmation's writes in one transaction,
// and the history that undoes them.
#include "tests/lots/LotesFixture.h"
#include "platform/Formats.h"
#include "tests/support/FalhaNaEscrita.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTableView>

#include "lots/uConsultaRefinanciamento.h"
#include "lots/ufrmLancARecRefinanciamento.h"
#include "lots/ufrmRefinanciamento.h"
#include "platform/ValidateEdit.h"
#include "platform/report/ReportPreview.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/uCadClienteDizimista.h"
#include "shell/base/uFormBaseConsulta.h"
#include "shell/util/uFuncoes.h"

namespace refinanciamento_teste {

using namespace lotes_teste;
namespace rf = refinanciamento;

// ---------------------------------------------------------------- figures

TEST(RefinanciamentoFiguras, CoefficientInstalmentAndTotal)
{
    // The expected values are text, so the money columns are parsed exactly, and `coeficiente` is
    // compared as the six-decimal string an edit box shows, with a comma.
    struct Caso {
        const char* saldo;
        int n;
        double taxa;
        const char* coeficiente;
        const char* parcela;
        const char* total;
    };
    // First row: 0.02 / (1 - 1.02^-10) = 0.111327, times 1000.00 gives 111.33. The total is the
    // rounded instalment times the count, 111.33 x 10 = 1113.30, not the unrounded 1113.27.
    const Caso casos[] = {
        {"1000.00", 10, 2.0, "0,111327", "111.33", "1113.30"},
        {"10000.00", 12, 1.0, "0,088849", "888.49", "10661.88"},
        {"1200.00", 12, 0.0, "0,083333", "100.00", "1200.00"},  // 0 %: the utility's 1/n
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parcela);
        const rf::NovaPrestacao p = rf::CalculaNovaPrestacao(Money::parse(c.saldo), c.n, c.taxa);
        // The coefficient goes through the same kind of edit box as in the windows, with six
        // decimals, so that the check covers the rounding and the decimal comma and not just the
        // double.
        TValidateEdit caixa(nullptr, 6);
        caixa.SetValue(p.coeficiente);
        EXPECT_EQ(caixa.text(), QString::fromLatin1(c.coeficiente));
        EXPECT_EQ(p.parcela, Money::parse(c.parcela));
        EXPECT_EQ(p.total, Money::parse(c.total));
    }
}

// Follows a whole table by hand: interest is the balance times the rate, the amortisation is the
// instalment less that interest, and the next balance is what remains.
TEST(RefinanciamentoFiguras, PriceTableOfThreeInstalments)
{
    // At 2 % the three discounted instalments are 98.0392 + 96.1169 + 94.2322 = 288.3883. The
    // function returns the sum rounded to cents, which is why an exact 288.39 can be expected
    // here.
    const double pv = ValorPresenteParcelas(3, 3, 0.02, 100.0);
    EXPECT_DOUBLE_EQ(pv, 288.39);
    // Row 1: 288.39 x 0.02 = 5.7678 of interest, 94.2322 amortised, balance 194.1578. Row 2:
    // interest 3.883156, amortised 96.116844, balance 98.040956. Row 3: interest 1.960819,
    // amortised 98.039181.
    const std::vector<rf::LinhaPrice> t = rf::TabelaPrice(
        pv, 2.0, {{11, 1, QDate(2026, 5, 10), Money(100)}, {12, 2, QDate(2026, 6, 10), Money(100)}, {13, 3, QDate(2026, 7, 10), Money(100)}});
    // Three instalments give four rows, because row 0 is an opening row that holds the starting
    // balance and no payment. Code that walks the table has to allow for it. The size is asserted,
    // since the indexing below would otherwise run past the end.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].parcela, 0);
    EXPECT_DOUBLE_EQ(t[0].saldoDevedor, 288.39);
    EXPECT_DOUBLE_EQ(t[0].prestacao, 0);
    EXPECT_NEAR(t[1].juros, 5.7678, 1e-9);
    EXPECT_NEAR(t[2].juros, 3.883156, 1e-6);
    EXPECT_NEAR(t[3].juros, 1.960819, 1e-6);
    // The balance does not end at exactly zero: the present value was rounded up from 288.3883 to
    // 288.39, and that difference, grown by three months of interest, stays as 0.001775. The table
    // keeps doubles and does not hide the remainder in the last row.
    EXPECT_NEAR(t[3].saldoDevedor, 0.001775, 1e-6);
    EXPECT_NEAR(t[3].somaAmortizado, 288.39 - 0.001775, 1e-6);
    // The rows carry the receivable's ID, and with the opening row at index 0 the second
    // instalment is at index 2.
    EXPECT_EQ(t[2].id, 12);
}

TEST(RefinanciamentoFiguras, IgpmPaymentAndSettledInstalment)
{
    // 1000 x 1.051234 = 1051.234, rounded to 1051.23. The correction alone is then taken by
    // subtraction, 51.23, so that the two figures agree to the cent.
    const Money comIgpm = rf::ComIGPM(Money(1000), 5.1234);
    EXPECT_EQ(comIgpm, Money::parse("1051.23"));
    EXPECT_EQ(comIgpm - Money(1000), Money::parse("51.23"));
    // The interest arrives as an unrounded double. 500 - 123.456 = 376.544 becomes 376.54 and the
    // discount becomes 123.46, so paid and discount still add up to 500.00.
    const auto v = TfLanctoARecRefinanciamento::CalcularValorAPagar_Edit(Money(500), 123.456);
    EXPECT_EQ(v.pago, Money::parse("376.54"));
    EXPECT_EQ(v.desconto, Money::parse("123.46"));
    // The percentage comes from the rounded discount: 123.46 / 500 = 24.692 %. The unrounded
    // interest would have given 24.6912 %.
    EXPECT_DOUBLE_EQ(v.taxaDesconto, 24.692);
}

// The rule is the fixed day in the month after the given date, cut back to that month's last day
// when the month is shorter.
TEST(RefinanciamentoFiguras, NextDueDates)
{
    struct Caso {
        int dia;
        QDate de, para;
    };
    // Day 31 after 15 January gives 28 February, and after 30 April it goes back to 31 May, so a
    // short month does not lower the fixed day for later ones. Day 31 from 1 May gives 30 June,
    // not 31 May: the month moves on even when the day is still ahead.
    const Caso casos[] = {
        {10, QDate(2026, 3, 15), QDate(2026, 4, 10)}, {10, QDate(2026, 4, 10), QDate(2026, 5, 10)},
        {31, QDate(2026, 3, 15), QDate(2026, 4, 30)}, {31, QDate(2026, 1, 15), QDate(2026, 2, 28)},
        {31, QDate(2026, 4, 30), QDate(2026, 5, 31)}, {10, QDate(2026, 1, 30), QDate(2026, 2, 10)},
        {31, QDate(2026, 1, 30), QDate(2026, 2, 28)}, {1, QDate(2026, 3, 1), QDate(2026, 4, 1)},
        {31, QDate(2026, 5, 1), QDate(2026, 6, 30)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TfLanctoARecRefinanciamento::ProcessaAnalisaDataFutura(c.dia, c.de), c.para)
            << c.dia << " " << c.de.toString(Qt::ISODate).toStdString();
}

// The arguments are the first open instalment, the number still open and the size of the plan.
// Nothing was amortised when the open ones run unbroken to the end: from 5 of 60 that is 60 - 5 +
// 1 = 56. A smaller number, such as 50, means that some were already taken out.
TEST(RefinanciamentoFiguras, AmortisationRule)
{
    EXPECT_TRUE(rf::TextoParcelasEmAberto(5, 56, 60).endsWith("\"Não ocorreu amortização\"."));
    EXPECT_TRUE(rf::TextoParcelasEmAberto(5, 50, 60).endsWith("\"Já ocorreu amortização\"."));
    EXPECT_TRUE(rf::TextoParcelasEmAberto(1, 10, 10).endsWith("\"Não ocorreu amortização\"."));
    // Both numbers are padded to two digits, and the leading blank belongs to the text.
    EXPECT_EQ(rf::TextoParcelasEmAberto(5, 7, 60), " Parcelas em Aberto :05 / Parcelas restantes 07 | \"Já ocorreu amortização\".");
}

// ---------------------------------------------------------------- through the client form

class Refinanciamento : public LotesTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be up first: the statements below write to its database, and the
        // hook at the end is set on its `dialogs`.
        LotesTest::SetUp();
        exec("update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'PADRAO') matching (ID)");
        exec("update CLIENTE set ID_VENDEDOR = 7");
        exec("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) values (1, 1, 7, 'REGIAO')");
        exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) values (1, 'DINHEIRO', 'S', 'N') "
             "matching (ID)");
        exec("update CONFIGURACOES_GERAIS set CONTA_RECEBER_ID_PLANO_CONTA = 5 where ID_EMPRESA = 1");
        // The settings are loaded again after the update, so that the forms work with the chart
        // account just written and not with values read earlier.
        ConfigGerais::Carrega(1);
        // One bank with one account, so that a test that posts to the bank can choose combo index
        // 0 and know it gets account 1.
        exec("insert into BANCO (ID, CODIGO, NOME) values (1, 341, 'ITAU')");
        exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA, ATIVA) "
             "values (1, 1, 1, 0, 'C', '0101', '5555', 'BUFFET', 'S')");
        DMClient->bModuloEventos = false;
        // The ID of today's cash day is kept, because tests look for the movements and payments
        // posted to it through ID_CAIXA.
        caixa = dia(1, kHoje, "N");
        lote(1, 23, kAna);
        // Modal windows are answered by `modal`, which runs the test's own hook inside the window.
        // Without it nothing would drive the refinancing, confirmation and history windows.
        dialogs->onShowModal = [this](QDialog* d) { return modal(d); };
    }

    // Instalments `de`..`ate` of a plan of `plano` of lot 23 (note 123), each 100.00.
    void plano(int de, int ate, int plano, const char* taxa = "1.00")
    {
        exec("update LT_LOTE set TAXA_FINANCIAMENTO = ? where ID = 23", {QString::fromLatin1(taxa)});
        // The first instalment falls due one month after today whatever its number: `plano(5, 60,
        // 60)` puts instalment 5 one month ahead and instalment 60 fifty-six months ahead. None of
        // them starts overdue.
        for (int n = de; n <= ate; ++n) {
            const int id = receber(123, kAna, kHoje.addMonths(n - de + 1), "100.00", "0", "L", 1, 23, n);
            ids[n] = id;
        }
        // Set on the whole note at once: the plan size, which can be larger than the number of
        // instalments created, the document number, and the month of adjustment that the IGP-M
        // test relies on.
        exec("update LANCAMENTO_A_RECEBER set PARCELA_DE = ?, NUM_DOCUMENTO = 'E1-QB-L023', MES_ANO_REAJUSTE = '03/2026' "
             "where NUM_NOTA = 123",
             {plano});
    }

    // Plays the operator for each kind of window. It is re-entered: the hook of the refinancing
    // window clicks its button, which opens the confirmation, and that comes back here while the
    // first call is still running.
    int modal(QDialog* d)
    {
        // Report previews are kept for inspection and answered before the name is recorded, so
        // they do not appear in `abertos`.
        if (auto* r = qobject_cast<ReportPreviewWindow*>(d)) {
            docs.push_back(r->document());
            return int(QDialog::Accepted);
        }
        abertos << d->objectName();
        if (auto* w = qobject_cast<TfrmRefinanciamento*>(d)) {
            w->FormShow();
            // The hook is optional. A test that sets none has the window opened and closed again
            // with nothing done.
            if (naJanela) naJanela(*w);
            return int(QDialog::Rejected);
        }
        if (auto* c = qobject_cast<TfLanctoARecRefinanciamento*>(d)) {
            c->FormShow();
            // A valid payment type is chosen before the hook runs, so that an ordinary test need
            // not care and a test of missing choices can clear it again inside `naConfirmacao`.
            c->dblTipoPagamento->setCurrentIndex(c->dblTipoPagamento->findData(1));
            if (naConfirmacao) naConfirmacao(*c);
            c->bbGravarClick();
            // The outcome is read from the window's own flag. The result returned below is
            // Accepted even when the save was refused, so tests must look at `confirmou` to know
            // whether anything was written.
            confirmou = c->bConfirmar;
            return int(QDialog::Accepted);
        }
        if (auto* h = qobject_cast<TfConsultaRefinanciamento*>(d)) {
            h->FormShow();
            if (noHistorico) noHistorico(*h);
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    }

    // Follows the operator's path: search the client by code, open the record for viewing and go
    // to the receivables tab. The refinancing and history buttons the tests click belong to this
    // form.
    std::unique_ptr<TfCadClienteDizimista> abre()
    {
        auto f = std::make_unique<TfCadClienteDizimista>();
        f->SetNameMenuAction("ac_cliente");
        f->resize(1366, 610);
        f->show();
        QApplication::processEvents();
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText(QString::number(kAna));
        f->bbLocalizar->click();
        f->ac_visualizar->trigger();
        // The tests then position `cdsLancamento_A_Receber` on an instalment, so the receivables
        // tab is opened and its events processed before the form is handed over.
        f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsContasReceber);
        QApplication::processEvents();
        return f;
    }

    // Refinances from the first open instalment, settling up to `corte`.
    void refinancia(TfCadClienteDizimista& f, int corte, double igpm = 0)
    {
        // This replaces any `naJanela` the test had set. A test that needs its own steps in the
        // refinancing window has to locate the row and click the button itself instead of calling
        // this helper.
        naJanela = [corte, igpm](TfrmRefinanciamento& w) {
            ASSERT_TRUE(w.cdsPrice->Locate("Parcela", corte));
            w.EscolherParcela();
            // Zero means no IGP-M: the rate is neither typed nor applied, and no extra receivable
            // is expected from the confirmation.
            if (igpm > 0) {
                w.edtTaxaIGPM->SetValue(igpm);
                w.Aplicar_IGPM_Informado();
            }
            w.BitBtn1Click();
        };
        // The map is ordered by instalment number, so its first entry is the lowest instalment
        // created, which is 5 for a plan started at 5. A failed assertion leaves just this helper,
        // and the calling test goes on.
        ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", ids.begin()->second));
        f.btnRefinanciamento->click();
    }

    // A snapshot of the tables a refinancing touches.
    QString estado()
    {
        // Two snapshots taken around an operation that must fail are compared as text. A failed
        // comparison therefore shows which table differs.
        QStringList l;
        for (const char* t : {"LANCAMENTO_A_RECEBER", "LANCAMENTO_A_RECEBER_PG", "CAIXA_MOVIMENTO", "BANCO_CONTA_EXTRATO",
                              "LANCTO_A_REC_CONTRREFI", "LANCTO_A_REC_REFINAN", "LANCTO_A_REC_REFIN_BANCO", "LT_LOTE_LANCAMENTO_A_RECEBER",
                              "BANCO_CONTA_SALDO_DIA"})
            l << QString::fromLatin1(t) + "=" + QString::number(count(QString::fromLatin1(t)));
        // Counts alone would miss an instalment that was changed in place, or one deleted and
        // another inserted, so the receivables are also listed by ID, number, value and amount
        // paid. Other columns, and the contents of the other tables, need their own checks.
        l << value("select list(ID || ':' || PARCELA || ':' || VALOR || ':' || coalesce(TOTAL_PAGO, 0), ',') from "
                   "(select * from LANCAMENTO_A_RECEBER order by ID)")
                 .toString();
        return l.join(' ');
    }

    std::vector<ReportDocument> docs;
    // Filled by `plano` and, in one test, by hand. It keeps the original IDs, so that after a
    // refinancing a test can tell old instalments from new ones with the same number.
    std::map<int, int> ids;  // instalment -> receivable ID
    int caixa = 0;
    // Written each time the confirmation window closes. Tests that expect a refusal set it to true
    // beforehand, so that finding it false also proves that the confirmation was reached.
    bool confirmou = false;
    // Names of the modal windows in the order they opened, to prove that a window did, or did not,
    // come up.
    QStringList abertos;
    // The three hooks run inside their window, after its FormShow and before `modal` returns.
    // Those that capture test locals by reference must not be called once the test has left that
    // scope.
    std::function<void(TfrmRefinanciamento&)> naJanela;
    std::function<void(TfLanctoARecRefinanciamento&)> naConfirmacao;
    std::function<void(TfConsultaRefinanciamento&)> noHistorico;
};

TEST_F(Refinanciamento, TheWindowShowsThePriceTableAndRefusesTheOpeningRow)
{
    // A rate with six decimals is used on purpose: the window shows it in full in one box and as
    // 1,23 in the box that is applied, and the figures tell which one the table used.
    plano(1, 3, 3, "1.234567");
    exec("update LANCAMENTO_A_RECEBER set PARCELA_DE = 3");
    auto f = abre();
    QStringList vistos;
    naJanela = [&](TfrmRefinanciamento& w) {
        vistos << w.EditTaxaDeJuros->text() << w.edtTaxaAplicar->text() << w.EditValorPresente->text()
               << QString::number(w.cdsPrice->RecordCount()) << w.lblLote->text() << w.lblEmpreendimento->text();
        // The rate used is the box's 1.23.
        w.cdsPrice->Locate("Parcela", 1);
        // At 1.23 % the present value of three instalments of 100 is 292.77, so the first interest
        // is 3.601071. Using 1.234567 % would change these decimals.
        vistos << QString::number(w.cdsPrice->FieldByName("Juros").AsFloat(), 'f', 6);
        // The instalment follows the due date in the grid.
        vistos << w.GridPrice->model()
                      ->headerData(w.GridPrice->horizontalHeader()->logicalIndex(2), Qt::Horizontal)
                      .toString();
        // Row 0 is the opening balance with no instalment, so choosing it gives a payment of 0,00
        // and leaves all three instalments to refinance.
        w.cdsPrice->Locate("Parcela", 0);
        w.EscolherParcela();
        vistos << w.edtValorPago->text() << w.EditParcelasRestante->text();
        // Cleared here so that `lastText` can only be the message of the click that follows.
        dialogs->clear();
        w.BitBtn1Click();
        vistos << dialogs->lastText();
        // A negative rate computes nothing.
        w.edtTaxaAplicar->setText("-1");
        // Setting the text from code does not emit `editingFinished`, so the signal is sent by
        // hand to start the recalculation that a user leaving the box would start.
        Q_EMIT w.edtTaxaAplicar->editingFinished();
        vistos << dialogs->lastText();
        w.edtTaxaAplicar->setText("abc");
        Q_EMIT w.edtTaxaAplicar->editingFinished();
        vistos << dialogs->lastText();
    };
    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", ids[1]));
    f->btnRefinanciamento->click();
    const double pv = ValorPresenteParcelas(3, 3, 0.0123, 100.0);
    // Later checks go by position, so a missing entry would shift them or read past the end. The
    // dialogs are printed because an unexpected message is the likeliest reason for a short list.
    ASSERT_EQ(vistos.size(), 13) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(vistos.mid(0, 6), (QStringList{"1,234567", "1,23", TValidateEdit::Texto(pv, 2), "4", "023", "1-JARDIM UM"}));
    // The expected interest is worked out from the present value, not copied from the window:
    // balance times 1.23 over 100, to six decimals.
    EXPECT_EQ(vistos[6], QString::number(1.23 * pv / 100, 'f', 6));
    EXPECT_EQ(vistos[7], QString::fromUtf8("Prestação"));
    EXPECT_EQ(vistos.mid(8, 3), (QStringList{"0,00", "3", "Atenção...Processo não permitido para valor pago zero(0)."}));
    EXPECT_TRUE(vistos[11].startsWith("Atenção...\nTaxa de juros inválida.")) << vistos[11].toStdString();
    EXPECT_TRUE(vistos[12].startsWith("Atenção...\nTaxa de juros inválida.")) << vistos[12].toStdString();
    // The button was refused and the rates were invalid, so no control row may exist.
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI"), 0);
}

// The main path. Of the 56 open instalments, 5 to 60, the first four are settled and the remaining
// 52 are replaced by new ones with the same numbers, and an IGP-M of 5.1234 % adds one more
// receivable.
TEST_F(Refinanciamento, SettlingFiveToEightOfSixtyWritesEverythingInOneTransaction)
{
    plano(5, 60, 60);
    // Instalment 30 is among those that are deleted, so its accented note can later be read only
    // from the backup table.
    exec("update LANCAMENTO_A_RECEBER set OBS = ? where ID = ?", {QStringLiteral("NÃO COBRAR: ação à vista"), ids[30]});
    auto f = abre();
    double juros5 = 0, prestacao5 = 0;
    naConfirmacao = [&](TfLanctoARecRefinanciamento& c) {
        // The settlement set has no opening row: it holds the four instalments 5 to 8, and its
        // first record is instalment 5.
        c.cdsPriceBaixa->First();
        // Interest and instalment are kept from the window, so that the payment written to the
        // database can be compared with the figures the operator saw.
        juros5 = c.cdsPriceBaixa->FieldByName("Juros").AsFloat();
        prestacao5 = c.cdsPriceBaixa->FieldByName("Prestacao").AsFloat();
        EXPECT_EQ(c.cdsPriceBaixa->RecordCount(), 4);
        EXPECT_EQ(c.iNum_Nova_Parc, 9);
        EXPECT_EQ(c.iParcelasRestantes, 52);
        EXPECT_EQ(c.cboxTipoDeDocumento->currentText(), "DUPLICATA");
        // The amount to pay as money is shown here ("1.113,30", not "1113.30").
        EXPECT_GT(c.dValor_Pagto_Total, Money());
        EXPECT_EQ(c.edtValorPago->text(), FormatCurr(QStringLiteral("#,##0.00"), c.dValor_Pagto_Total));
        // Day 10 with a base date of 15 March gives 10 April for the first new instalment, by the
        // next-due-date rule, and 10 May for the second. The two due dates checked below come from
        // here.
        c.iDiaFixo = 10;
        c.dPrimeiroVencto = QDate(2026, 3, 15);
    };
    refinancia(*f, 8, 5.1234);
    EXPECT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    EXPECT_TRUE(dialogs->sawText("PARCELAS REFINACIADAS COM SUCESSO !!!"));
    // The control row's ID ties the operation together: the new instalments, the settled ones, the
    // IGP-M receivable and the backup rows are found through it.
    const int R = value("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    ASSERT_GT(R, 0);
    // Reads as cash (C), not undone (N), instalments 5 to 8 settled, 52 refinanced.
    EXPECT_EQ(value("select CAIXA_OU_BANCO || DESFEITO || PARC_INIC_AMORT || '-' || PARC_FIM_AMORT || '-' || QUANT_PARC_REFIN "
                    "from LANCTO_A_REC_CONTRREFI")
                  .toString(),
              "CN5-8-52");
    // New instalments 9..60 of 60; the 13th and 25th new ones flagged.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = ? and PARCELA between 9 and 60 and PARCELA_DE = 60 and "
                    "TIPO_LANCAMENTO = 'L'",
                    {R}),
              52);
    // The flag falls on the first new instalment of each further year. New instalments start at 9,
    // so the 13th is 9 + 12 = 21, followed by 33, 45 and 57; the next would be 69, past the end of
    // the plan.
    EXPECT_EQ(value("select list(PARCELA, ',') from (select PARCELA from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = ? and "
                    "LT_REAJUSTE_IGPM = 'S' order by PARCELA)",
                    {R})
                  .toString(),
              "21,33,45,57");
    EXPECT_EQ(value("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = ? and PARCELA = 9", {R}).toDate(),
              QDate(2026, 4, 10));
    EXPECT_EQ(value("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = ? and PARCELA = 10", {R}).toDate(),
              QDate(2026, 5, 10));
    // Old unpaid 9..60 gone, 5..8 kept settled.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID between ? and ?", {ids[9], ids[60]}), 0);
    // Settled means more than the flag: value plus interest and fine, less discount and payments,
    // must leave nothing owing. The ID range proves that these are the original rows, now marked
    // with the refinancing.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID between ? and ? and IND_QUITADO = 'S' and ID_REFINANCIAMENTO = ? and "
                    "VALOR + TOTAL_JUROS + TOTAL_MULTA - TOTAL_DESCONTO - TOTAL_PAGO <= 0",
                    {ids[5], ids[8], R}),
              4);
    // The payment of instalment 5: its Price amortisation with the interest as discount.
    const auto v = TfLanctoARecRefinanciamento::CalcularValorAPagar_Edit(Money::fromDouble(prestacao5), juros5);
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {ids[5]}), v.pago);
    EXPECT_EQ(money("select VALOR_DESCONTO from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {ids[5]}), v.desconto);
    // The IGP-M receivable, instalment 0, settled at once.
    EXPECT_EQ(value("select VALOR || '/' || TOTAL_PAGO || '/' || IND_QUITADO from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = ? "
                    "and PARCELA = 0",
                    {R})
                  .toString(),
              value("select cast(round(sum(VALOR) * 0.051234, 2) as numeric(15,2)) || '/' || cast(round(sum(VALOR) * 0.051234, 2) as "
                    "numeric(15,2)) || '/S' from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER between ? and ?",
                    {ids[5], ids[8]})
                  .toString());
    // Cash: one movement per settled instalment and one for the IGP-M receivable; backup of the 56.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ?", {caixa}), 5);
    // The backup covers the four settled instalments as well as the 52 deleted ones, 56 in all,
    // because the undo has to restore both kinds.
    EXPECT_EQ(count("LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = ?", {R}), 56);
    EXPECT_EQ(value("select OBS from LANCTO_A_REC_REFINAN where ID_LANCTO = ?", {ids[30]}).toString(), QStringLiteral("NÃO COBRAR: ação à vista"));
    // Every receivable of the operation is linked to the lot.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER R where ID_REFINANCIAMENTO = ? and not exists (select 1 from LT_LOTE_LANCAMENTO_A_RECEBER L "
                    "where L.ID_LANCAMENTO_A_RECEBER = R.ID and L.ID_LOTE = 23 and L.ID_EMPREENDIMENTO = 1)",
                    {R}),
              0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    // Exactly these two windows, in this order: the refinancing window opens the confirmation, and
    // no other recorded window comes up.
    EXPECT_EQ(abertos, (QStringList{"frmRefinanciamento", "fLanctoARecRefinanciamento"}));
}

// Instalment 2 had 30,00 of its 100,00 received: its Price row and its settlement take the 70,00
// it owes, so that it ends paid once, not 30,00 beyond its value.
TEST_F(Refinanciamento, APartlyPaidInstalmentIsSettledAtWhatItOwes)
{
    plano(1, 6, 6);
    // A payment row with a fixed ID, so that the closing check can leave it out and add up just
    // what the refinancing wrote.
    exec("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (900, ?, 1, 1, 1, 1, 0, 0, ?, 30)",
         {ids[2], kHoje.addDays(-2)});
    // The totals on the receivable are brought into line with the payment row above: 30.00 paid
    // leaves 70.00 owing, and the Price row must be built on that balance.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 30, QTD_PAGTOS = 1, DT_ULT_PAGTO = ? where ID = ?", {kHoje.addDays(-2), ids[2]});
    auto f = abre();
    double prestacao2 = -1;
    naConfirmacao = [&](TfLanctoARecRefinanciamento& c) {
        ASSERT_TRUE(c.cdsPriceBaixa->Locate("Parcela", 2));
        prestacao2 = c.cdsPriceBaixa->FieldByName("Prestacao").AsFloat();
    };
    refinancia(*f, 3);
    ASSERT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(prestacao2, 70.0);
    // The balance is taken with every charge column, so it is zero only when the instalment is
    // neither short nor overpaid. For instalment 2 the earlier 30.00 counts as part of what closes
    // it.
    for (int p : {1, 2, 3})
        EXPECT_EQ(money("select VALOR + TOTAL_JUROS + TOTAL_MULTA + TOTAL_OUTROS + TOTAL_HONORARIOS - TOTAL_DESCONTO - TOTAL_PAGO from "
                        "LANCAMENTO_A_RECEBER where ID = ?",
                        {ids[p]}),
                  Money())
            << p;
    // The money taken for the three is their amortisations, 70,00 less its interest for the second.
    EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG where ID <> 900"),
              money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID_CAIXA = ? and DESCRICAO starting with 'Quita'", {caixa}));
}

TEST_F(Refinanciamento, BankPostingWritesALineALinkAndAZeroMovementPerInstalment)
{
    plano(1, 6, 6);
    auto f = abre();
    naConfirmacao = [](TfLanctoARecRefinanciamento& c) {
        // Choosing the bank changes where the money is posted: to statement lines of the chosen
        // account, the only one the fixture creates.
        c.rbBanco->setChecked(true);
        c.DBLCBOxIDContaBancaria->setCurrentIndex(0);
    };
    refinancia(*f, 2);
    ASSERT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    const int R = value("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = 1 and CONCILIADO = 'S' and TIPO = 'C'"), 2);
    // The join proves that each link names an existing statement line. The undo needs these links
    // to know which lines belong to the refinancing.
    EXPECT_EQ(count("LANCTO_A_REC_REFIN_BANCO L join BANCO_CONTA_EXTRATO E on E.ID = L.ID_EXTRATO where L.ID_REFINANCIAMENTO = ?", {R}), 2);
    // The cash day still gets a movement for each settled instalment, but with zero credit and
    // debit, because the money went to the bank and must not be counted twice.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ? and VALOR_CREDITO = 0 and VALOR_DEBITO = 0", {caixa}), 2);
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO"),
              money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG"));
    // The first line belongs to instalment 1. Its document is built from the block, the lot and
    // the position of the instalment in the plan.
    EXPECT_EQ(value("select DOCUMENTO from BANCO_CONTA_EXTRATO order by ID").toString(), "B-023 -PARC.1 DE 6");
    EXPECT_GE(count("BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1"), 1) << "daily balance recomputed";
    // Nothing else was posted to the account, so today's balance must equal the sum of the new
    // credits.
    EXPECT_EQ(money("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA = ?", {kHoje}),
              money("select sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO"));
}

TEST_F(Refinanciamento, OnAConnectedTerminalThePaymentRowsGetNegatedIdentifiers)
{
    // Marks the terminal as connected. It has to be in place before the client form opens and the
    // refinancing runs.
    exec("update or insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 1) matching (ID, ID_EMPRESA)");
    plano(1, 6, 6);
    auto f = abre();
    refinancia(*f, 2);
    ASSERT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 2);
    // Equal counts with and without the condition show that neither of the two payment rows got a
    // positive ID.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID < 0"), 2);
}

TEST_F(Refinanciamento, AFailureRollsEverythingBack)
{
    plano(1, 6, 6);
    exec("create exception E_TESTE_REFIN 'falha de teste'");
    // After the backup (the new receivables), and at the very start (the control row: -1).
    for (const char* gatilho :
         {"create trigger TR_TESTE_REFIN for LANCAMENTO_A_RECEBER active before insert position 99 as begin "
          "if (new.ID_REFINANCIAMENTO > 0) then exception E_TESTE_REFIN; end",
          "create trigger TR_TESTE_REFIN for LANCTO_A_REC_CONTRREFI active before insert position 99 as begin "
          "exception E_TESTE_REFIN; end"}) {
        SCOPED_TRACE(gatilho);
        // The first trigger fires only for rows that carry a refinancing number, so ordinary
        // receivables still go in. The second fires on the control row, before anything else could
        // be kept.
        exec(QString::fromLatin1(gatilho));
        auto f = abre();
        // Taken after the trigger and the form are in place, so that just the refinancing itself
        // lies between the two snapshots.
        const QString antes = estado();
        dialogs->clear();
        confirmou = true;
        refinancia(*f, 2, 3.5);
        EXPECT_FALSE(confirmou);
        EXPECT_TRUE(dialogs->sawText("Erro no processo de refinanciamento:")) << dialogs->texts().join("|").toStdString();
        EXPECT_FALSE(dialogs->sawText("PARCELAS REFINACIADAS COM SUCESSO !!!"));
        EXPECT_EQ(estado(), antes);
        // The log entries are part of the same unit of work: a rolled-back refinancing must not
        // leave a trace in the log that it took place.
        EXPECT_EQ(count("LOG where TABELA starting with 'Contas a Receber/'"), 0);
        // Both cases use the same trigger name, so the first has to be dropped before the next
        // pass creates its own.
        exec("drop trigger TR_TESTE_REFIN");
    }
}

// A refusal of the engine in the middle of the refinancing or of its undo is told in the
// program's words, and nothing is left half-done.
TEST_F(Refinanciamento, AnEngineRefusalIsToldInPortugueseNotInTheEnginesWords)
{
    plano(1, 6, 6);
    // A smallint ends at 32767, so assigning 70000 makes the engine raise its own overflow error.
    // That is different from a named exception, whose text the test would choose itself.
    const char* excede = "declare variable x smallint; begin x = 70000; end";
    exec(QStringLiteral("create trigger TR_TESTE_EXCEDE for LANCAMENTO_A_RECEBER active before insert position 99 as %1")
             .arg(QString::fromLatin1(excede)));
    auto f = abre();
    // The snapshot is compared after the refused attempt; the translated message alone would not
    // prove that nothing was written.
    const QString antes = estado();
    dialogs->clear();
    refinancia(*f, 2);
    EXPECT_FALSE(confirmou);
    EXPECT_EQ(estado(), antes);
    const QString refinanciamento = dialogs->texts().join("|");
    EXPECT_TRUE(refinanciamento.contains("Erro no processo de refinanciamento:\nErro ao gravar Contas Renegociadas:\n"
                                         "Atenção... Um valor é maior do que o campo comporta"))
        << refinanciamento.toStdString();
    // The engine's English wording must not reach the operator, not even appended to the
    // translated text.
    EXPECT_FALSE(refinanciamento.contains("out of range")) << refinanciamento.toStdString();
    exec("drop trigger TR_TESTE_EXCEDE");

    // The same form is used again once the trigger is gone: a failed attempt must not leave a
    // transaction or a state behind that blocks the next one.
    refinancia(*f, 2);
    ASSERT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    // Now the error is placed on deletion, which the undo needs for the new instalments. It is
    // created after the refinancing because that deletes old instalments too and would fail first.
    exec(QStringLiteral("create trigger TR_TESTE_EXCEDE for LANCAMENTO_A_RECEBER active before delete position 99 as %1")
             .arg(QString::fromLatin1(excede)));
    // This is the refinanced state. A failed undo has to come back to it, not to the state before
    // the refinancing.
    const QString refinanciado = estado();
    noHistorico = [&](TfConsultaRefinanciamento& h) {
        dialogs->supervisorPasswords = {financas_teste::kSenha};
        dialogs->clear();
        h.BitBtn1Click();
    };
    f->btnHistoricoRefinanciamento->click();
    const QString desfazer = dialogs->texts().join("|");
    EXPECT_TRUE(desfazer.contains("Atenção...\nOcorreu um erro ao excluir parcelas do refinanciamento!\n"
                                  "Atenção... Um valor é maior do que o campo comporta"))
        << desfazer.toStdString();
    EXPECT_FALSE(desfazer.contains("out of range")) << desfazer.toStdString();
    EXPECT_FALSE(desfazer.contains("Refinanciamento desfeito com sucesso!!!"));
    EXPECT_EQ(estado(), refinanciado);
}

TEST_F(Refinanciamento, AnInstalmentPaidAtAnotherStationDuringTheConfirmationRefusesWithNothingWritten)
{
    plano(1, 6, 6);
    auto f = abre();
    // A second connection has its own transactions, so its payment is committed independently of
    // the form's work, as from another machine.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_refin");
    QString antes;
    // While the confirmation is up, the other station takes the payment of the first instalment.
    naConfirmacao = [&](TfLanctoARecRefinanciamento&) {
        pagaNaOutraEstacao(outra, ids[1]);
        // Taken after the other station's payment, so that this payment counts as part of the
        // state to keep and the comparison isolates what the refused operation wrote.
        antes = estado();
    };
    dialogs->clear();
    refinancia(*f, 2);
    EXPECT_FALSE(confirmou);
    // The conflict has its own message that asks for the operation to be repeated. The general
    // error text checked next would mean that it was found only as a failure halfway through.
    EXPECT_TRUE(dialogs->sawText("Este lote foi alterado em outra estação; confira e repita a operação."))
        << dialogs->texts().join("|").toStdString();
    EXPECT_FALSE(dialogs->sawText("Erro no processo de refinanciamento:"));
    EXPECT_FALSE(dialogs->sawText("PARCELAS REFINACIADAS COM SUCESSO !!!"));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(count("LOG where TABELA starting with 'Contas a Receber/'"), 0);
    // The payment made by the other station survives the refusal in full.
    EXPECT_EQ(money("select TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {ids[1]}), M("100.00"));
}

TEST_F(Refinanciamento, AFailureAtEveryWriteWithNoCashDayOpenLeavesTheDatabaseAsItWas)
{
    plano(1, 6, 6);
    // No day yet: the refinancing opens it, inside its own unit.
    exec("delete from CAIXA");
    exec("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N' where ID_EMPRESA = 1");
    // Loaded again after the update, as in SetUp, so that the changed setting is the one in force
    // when the form opens.
    ConfigGerais::Carrega(1);
    auto f = abre();
    // The connection is handed over as a function, so it is looked up when needed and not fixed at
    // this point.
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    // The first function is the attempt and the second the check after a failed one, which
    // receives the number of the write and the list of what changed. An empty list means that the
    // failure left no trace, including in the cash day opened on the way.
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs->clear();
            // Set to true before the attempt, so that a false value in the check comes from the
            // confirmation having been refused and not from an earlier pass.
            confirmou = true;
            refinancia(*f, 2);
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_FALSE(confirmou);
            EXPECT_FALSE(dialogs->sawText("PARCELAS REFINACIADAS COM SUCESSO !!!"));
            // One failure must give exactly one error message: none would hide it, and two would
            // mean that it was reported at more than one level.
            EXPECT_EQ(dialogs->texts().filter("Erro no processo de refinanciamento:").size(), 1)
                << dialogs->texts().join("|").toStdString();
        });
    // A lower bound on the writes, so that the sweep cannot pass by having tried next to nothing.
    EXPECT_GE(escritas, 10);
    // After the sweep the flag is true, so the final attempt ran through. The two counts below
    // then show one cash day and one control row, with no leftovers of the failed attempts.
    EXPECT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(count("CAIXA where ID_USUARIO = 1 and DATA = ?", {kHoje}), 1);
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI"), 1);
}

TEST_F(Refinanciamento, AClosedCashDayRefusesAndThePrintCarriesTheFigures)
{
    plano(1, 6, 6);
    // The closed day is met when the button is pressed, before the confirmation opens. The window
    // itself still opens and calculates.
    exec("update CAIXA set FECHADO = 'S'");
    auto f = abre();
    naJanela = [](TfrmRefinanciamento& w) {
        ASSERT_TRUE(w.cdsPrice->Locate("Parcela", 2));
        w.EscolherParcela();
        // The first button is refused by the closed day. The second prints, which writes nothing
        // and so must still work in the same window.
        w.BitBtn1Click();
        w.BitBtn3Click();
    };
    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", ids[1]));
    f->btnRefinanciamento->click();
    ASSERT_FALSE(dialogs->shown.empty());
    // The refusal is a panel and not a plain message box, so it is searched by kind and by the
    // start of its text, wherever it comes in the sequence.
    bool painel = false;
    for (size_t i = 0; i < dialogs->shown.size(); ++i)
        if (dialogs->shown[i].kind == "panel" && dialogs->shown[i].text.startsWith("Atenção... O Caixa esta FECHADO ou NÃO ABERTO")) {
            painel = true;
            EXPECT_TRUE(dialogs->shown[i].caption.endsWith("|Modulo - CAIXA TESOURARIA"));
        }
    EXPECT_TRUE(painel) << dialogs->texts().join("|").toStdString();
    // The confirmation's name is missing from the list: the refusal came before it and not at the
    // time of saving.
    EXPECT_EQ(abertos, QStringList{"frmRefinanciamento"});
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI"), 0);
    ASSERT_EQ(docs.size(), 1u);
    const QStringList textos = docs[0].texts();
    EXPECT_TRUE(textos.contains("B")) << textos.join("|").toStdString();
    EXPECT_TRUE(textos.contains("023"));
    // Choosing instalment 2 of 6 settles two and leaves 6 - 2 = 4.
    EXPECT_TRUE(textos.contains("4")) << "instalments to refinance";
}

TEST_F(Refinanciamento, TheLotComesFromTheSalesLinkRow)
{
    // Development 12, lot 3: its sale's note 123 reads as lot 23 in characters 2 to 6.
    lote(12, 3, kAna, "V", "50000.00", "10000.00", "40000.00", 40, "5.00", 7, "C");
    // The rate is set on the lot with ID 3. If the window took the lot from the note number it
    // would look at another lot, and the rate and present value checked below would differ.
    exec("update LT_LOTE set TAXA_FINANCIAMENTO = 2 where ID = 3");
    for (int n = 1; n <= 3; ++n) ids[n] = receber(123, kAna, kHoje.addMonths(n), "100.00", "0", "L", 12, 3, n);
    exec("update LANCAMENTO_A_RECEBER set PARCELA_DE = 3");
    auto f = abre();
    QStringList vistos;
    naJanela = [&](TfrmRefinanciamento& w) {
        vistos << QString::number(w.iID_Lote) << QString::number(w.id_Empreendimento) << w.lblQuadra->text() << w.lblLote->text()
               << w.edtTaxaAplicar->text() << w.EditValorPresente->text();
    };
    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", ids[1]));
    f->btnRefinanciamento->click();
    // ID 3 and development 12 come from the link, "C" and "007" are the block and number of that
    // lot, and 288,39 is the present value of three instalments of 100 at its 2 %.
    EXPECT_EQ(vistos, (QStringList{"3", "12", "C", "007", "2,00", "288,39"})) << dialogs->texts().join("|").toStdString();
}

TEST_F(Refinanciamento, UndoingABankRefinancingDeletesItsStatementLines)
{
    plano(1, 6, 6);
    auto f = abre();
    naConfirmacao = [](TfLanctoARecRefinanciamento& c) {
        c.rbBanco->setChecked(true);
        c.DBLCBOxIDContaBancaria->setCurrentIndex(0);
    };
    // With an IGP-M: its receivable's statement line too.
    refinancia(*f, 2, 2.0);
    ASSERT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    // Two settled instalments and the IGP-M receivable give three lines. This and the positive
    // balance are asserted first, since the zeros expected after the undo would otherwise prove
    // nothing.
    ASSERT_EQ(count("BANCO_CONTA_EXTRATO"), 3);
    ASSERT_GT(money("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA = ?", {kHoje}), Money());
    naConfirmacao = nullptr;
    noHistorico = [&](TfConsultaRefinanciamento& h) {
        dialogs->supervisorPasswords = {financas_teste::kSenha};
        h.BitBtn1Click();
    };
    f->btnHistoricoRefinanciamento->click();
    EXPECT_TRUE(dialogs->sawText("Refinanciamento desfeito com sucesso!!!")) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    // Deleting the lines is not enough: the stored daily balances have to be worked out again, or
    // the account would still show the money.
    EXPECT_EQ(money("select coalesce(sum(SALDO), 0) from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1"), Money()) << "recomputed";
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID > 0"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    // The six original IDs are back: 1 and 2 had stayed as settled rows, while 3 to 6 had been
    // deleted and return under their old IDs, not as new rows.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID in (?, ?, ?, ?, ?, ?)", {ids[1], ids[2], ids[3], ids[4], ids[5], ids[6]}), 6);
}

TEST_F(Refinanciamento, TheUndoNeedsTheSupervisorPassword)
{
    plano(1, 6, 6);
    auto f = abre();
    refinancia(*f, 2);
    ASSERT_TRUE(confirmou);
    const QString antes = estado();
    noHistorico = [&](TfConsultaRefinanciamento& h) {
        // With no password scripted the supervisor prompt cannot be answered, and the undo has to
        // stop there.
        dialogs->supervisorPasswords.clear();
        h.BitBtn1Click();
    };
    f->btnHistoricoRefinanciamento->click();
    EXPECT_FALSE(dialogs->sawText("Refinanciamento desfeito com sucesso!!!"));
    EXPECT_EQ(estado(), antes);
}

TEST_F(Refinanciamento, UndoingACashRefinancingBringsTheOldInstalmentsBack)
{
    plano(1, 6, 6);
    // An earlier partial payment of instalment 2 stays with it.
    exec("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (900, ?, 1, 1, 1, 1, 0, 0, ?, 10)",
         {ids[2], kHoje});
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10, QTD_PAGTOS = 1 where ID = ?", {ids[2]});
    // Instalment 5 (replaced by the refinancing) owes 30,00 of fees besides its value.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_HONORARIOS = 30 where ID = ?", {ids[5]});
    auto f = abre();
    // Wider than `estado`: it also holds the fees and the due date, which the refinancing
    // replaces, so that the restored instalments can be compared in full.
    const QString antes = value("select list(ID || ':' || PARCELA || ':' || VALOR || ':' || TOTAL_PAGO || ':' || TOTAL_HONORARIOS || ':' || DT_VENCIMENTO, ',') from "
                                "(select * from LANCAMENTO_A_RECEBER order by ID)")
                              .toString();
    const int links = count("LT_LOTE_LANCAMENTO_A_RECEBER");
    refinancia(*f, 3, 5.1234);
    ASSERT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    const int R = value("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    // Three settled instalments and the IGP-M receivable. The undo has to remove four movements,
    // so their presence is checked first.
    ASSERT_EQ(count("CAIXA_MOVIMENTO where ID > 0"), 4);

    QStringList vistos;
    noHistorico = [&](TfConsultaRefinanciamento& h) {
        // This column tells the operator whether the undo is possible. It goes from "Sim" to
        // "Estornado", so it must be read again after the undo.
        vistos << DMClient2->cdsLancto_a_rec_contrrefi->FieldByName("xDesfazer").AsString();
        dialogs->supervisorPasswords = {financas_teste::kSenha};
        dialogs->clear();
        h.BitBtn1Click();
        vistos << dialogs->lastText() << DMClient2->cdsLancto_a_rec_contrrefi->FieldByName("xDesfazer").AsString();
        // A second undo of the same refinancing must be refused, since its backup rows are already
        // used up.
        h.BitBtn1Click();
        vistos << dialogs->lastText();
    };
    f->btnHistoricoRefinanciamento->click();
    EXPECT_EQ(vistos, (QStringList{"Sim", "Refinanciamento desfeito com sucesso!!!", "Estornado", "Atenção...\nRefinanciamento já estornado."}))
        << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(value("select list(ID || ':' || PARCELA || ':' || VALOR || ':' || TOTAL_PAGO || ':' || TOTAL_HONORARIOS || ':' || DT_VENCIMENTO, ',') from "
                    "(select * from LANCAMENTO_A_RECEBER order by ID)")
                  .toString(),
              antes);
    // The settled instalments are kept as rows, so the undo must also clear what the refinancing
    // wrote on them: its number and the date of the last payment.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO is not null or DT_ULT_PAGTO is not null"), 0);
    EXPECT_EQ(count("LT_LOTE_LANCAMENTO_A_RECEBER"), links);
    // The payments of the refinancing are gone and the earlier one stays, so the undo has to tell
    // them apart and not empty the instalment's payments.
    EXPECT_EQ(value("select list(ID, ',') from LANCAMENTO_A_RECEBER_PG").toString(), "900");
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID > 0"), 0);
    EXPECT_EQ(count("LANCTO_A_REC_REFINAN"), 0);
    // The control row is not deleted but marked as undone, with the user who did it. The history
    // therefore still shows the operation.
    EXPECT_EQ(value("select DESFEITO || ID_USUARIO_DESFEZ from LANCTO_A_REC_CONTRREFI where ID = ?", {R}).toString(), "S1");
    EXPECT_TRUE(logs("D").join("|").contains("Desfazer o Refinanciamento Cliente:301 Nº Contrato Venda:123"));

    // The lot refinances again.
    confirmou = false;
    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", ids[1]));
    refinancia(*f, 2);
    EXPECT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    // The undone refinancing keeps its row with 'S', so the condition finds just the new one.
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI where DESFEITO = 'N'"), 1);
}

TEST_F(Refinanciamento, APaymentOnANewInstalmentRefusesTheUndo)
{
    plano(1, 6, 6);
    auto f = abre();
    refinancia(*f, 2);
    ASSERT_TRUE(confirmou);
    const int R = value("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    // Instalment 4 is one of the new ones, 3 to 6. Ten reais paid on it are enough to block the
    // undo of the whole refinancing.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10 where ID_REFINANCIAMENTO = ? and PARCELA = 4", {R});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    const QString antes = estado();
    QStringList vistos;
    noHistorico = [&](TfConsultaRefinanciamento& h) {
        // The window already says "Não" on opening, before the button is tried.
        vistos << DMClient2->cdsLancto_a_rec_contrrefi->FieldByName("xDesfazer").AsString();
        dialogs->supervisorPasswords = {financas_teste::kSenha};
        h.BitBtn1Click();
        vistos << dialogs->lastText();
    };
    f->btnHistoricoRefinanciamento->click();
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0], "Não") << count("LANCTO_A_REC_CONTRREFI") << " " << DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(R).toPlainString().toStdString() << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(vistos[1], "Atenção...\nAs parcelas refinanciadas já ocorreu pagamento no valor.R$ 10,00\nO processo não pode ser estornado.");
    EXPECT_EQ(estado(), antes);
}

// The money came in yesterday ("Data do Recebimento"): the payment rows of the instalments
// settled carry that day, as their cash entries do, and count their days from it.
TEST_F(Refinanciamento, ThePaymentRowsCarryTheReceiptDateTheOperatorGave)
{
    plano(1, 6, 6);
    const QDate ontem = kHoje.addDays(-1);
    // Yesterday needs a cash day of its own, because the receipt date decides which day the money
    // is posted to.
    const int caixaOntem = dia(1, ontem, "N");
    auto f = abre();
    naConfirmacao = [ontem](TfLanctoARecRefinanciamento& c) { c.JvDBDateEditPagamento->setDate(ontem); };
    refinancia(*f, 2, 2.0);
    ASSERT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    const int pagamentos = count("LANCAMENTO_A_RECEBER_PG");
    EXPECT_EQ(pagamentos, 3) << "instalments 1 and 2 and the IGP-M receivable";
    // The column is cast to a date so that a time of day stored with the payment does not matter.
    // The count must match the total, so the IGP-M payment is included.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where cast(DT_PAGAMENTO as date) = ? and ID_CAIXA = ?", {ontem, caixaOntem}), pagamentos);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_CAIXA = ?", {caixa}), 0);
    // Instalment 1 fell due on 15/05/2026: 31 days after 14/04/2026.
    EXPECT_EQ(value("select DIAS_PG from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {ids[1]}).toInt(), 31);
}

// The undo was allowed when the window was read; while the supervisor types the password, another
// station takes the payment of a new instalment: the undo refuses, and the paid instalment keeps
// its payment (no receivable deleted under a payment that stays in the books).
TEST_F(Refinanciamento, ANewInstalmentPaidAtAnotherStationDuringThePasswordRefusesTheUndo)
{
    plano(1, 6, 6);
    auto f = abre();
    refinancia(*f, 2);
    ASSERT_TRUE(confirmou);
    const int R = value("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    const int nova = value("select first 1 ID from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = ? and PARCELA = 4", {R}).toInt();
    ASSERT_GT(nova, 0);
    const Money valorNova = money("select VALOR from LANCAMENTO_A_RECEBER where ID = ?", {nova});
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_desfazer");
    QString antes;
    // Runs while the password is being asked for, that is, after the first check and before the
    // undo writes. A check made only on opening the window would miss this payment.
    dialogs->onSupervisor = [&] {
        pagaNaOutraEstacao(outra, nova);
        antes = estado();
    };
    QStringList vistos;
    noHistorico = [&](TfConsultaRefinanciamento& h) {
        vistos << DMClient2->cdsLancto_a_rec_contrrefi->FieldByName("xDesfazer").AsString();
        dialogs->supervisorPasswords = {financas_teste::kSenha};
        dialogs->clear();
        h.BitBtn1Click();
        // The second reading turns to "Não", so the refusal also refreshed the record and did not
        // leave the old answer on screen.
        vistos << DMClient2->cdsLancto_a_rec_contrrefi->FieldByName("xDesfazer").AsString();
    };
    f->btnHistoricoRefinanciamento->click();
    // The function refers to local variables of this test, so it is taken off before they go out
    // of scope.
    dialogs->onSupervisor = nullptr;
    EXPECT_EQ(vistos, (QStringList{"Sim", "Não"}));
    EXPECT_FALSE(dialogs->sawText("Refinanciamento desfeito com sucesso!!!")) << dialogs->texts().join("|").toStdString();
    EXPECT_TRUE(dialogs->sawText(QStringLiteral("Atenção...\nAs parcelas refinanciadas já ocorreu pagamento no valor.")
                                 + FormatCurr(QStringLiteral("R$ #,##0.00"), valorNova) + QStringLiteral("\nO processo não pode ser estornado.")))
        << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(money("select TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {nova}), valorNova);
    EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {nova}), valorNova);
    EXPECT_EQ(value("select DESFEITO from LANCTO_A_REC_CONTRREFI where ID = ?", {R}).toString().trimmed(), "N");
}

TEST_F(Refinanciamento, UndoingARenegotiationDeletesNoStatementLine)
{
    plano(1, 4, 4);
    // Instalment 4 owes 30,00 of collection fees besides its value.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_HONORARIOS = 30 where ID = ?", {ids[4]});
    // A renegotiation ("X") of instalments 3 and 4 into one new instalment, with its backup.
    exec("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, ID_MUNICIPIO) values (5, 1, 3, 'ADVOCACIA', 9001)");
    // Called directly on the data module, without a window: instalments 3 to 4 of note 123 become
    // one new instalment. The renegotiation writes to the same control and backup tables as a
    // refinancing, and so appears in the same history.
    ASSERT_TRUE(DMClient->RenegociarVencimentos(kAna, 1, 7, 123, 3, 4, 1, "L", "E1-QB-L023", QDateTime(QDate(2026, 9, 10), QTime(0, 0)),
                                                Money(200), 5, Money(), Money(), Money()))
        << dialogs->texts().join("|").toStdString();
    const int R = value("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    // The "X" is what separates a renegotiation from a cash or bank refinancing, and the undo's
    // treatment of statement lines depends on this difference.
    ASSERT_EQ(value("select CAIXA_OU_BANCO from LANCTO_A_REC_CONTRREFI").toString(), "X");
    const int nova = value("select ID from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = ?", {R}).toInt();
    ASSERT_GT(nova, 0);
    // A statement line that a stray link names: a renegotiation never deletes statement lines.
    exec("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, "
         "ID_PLANO_CONTA) values (44, 1, ?, 'D', 'LINHA', 10, 0, 'C', 5)",
         {kHoje});
    exec("insert into LANCTO_A_REC_REFIN_BANCO (ID_EXTRATO, ID_REFINANCIAMENTO) values (44, ?)", {R});
    auto f = abre();
    noHistorico = [&](TfConsultaRefinanciamento& h) {
        dialogs->supervisorPasswords = {financas_teste::kSenha};
        h.BitBtn1Click();
    };
    f->btnHistoricoRefinanciamento->click();
    EXPECT_TRUE(dialogs->sawText("Refinanciamento desfeito com sucesso!!!")) << dialogs->texts().join("|").toStdString();
    // The line is still there although a link ties it to this operation, so the undo does not go
    // by the links alone.
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {nova}), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID in (?, ?)", {ids[3], ids[4]}), 2);
    // Each comes back owing what it owed.
    EXPECT_EQ(money("select TOTAL_HONORARIOS from LANCAMENTO_A_RECEBER where ID = ?", {ids[4]}), Money(30));
    EXPECT_EQ(money("select TOTAL_HONORARIOS from LANCAMENTO_A_RECEBER where ID = ?", {ids[3]}), Money());
    // The restored instalments get the lot's link back (read from the sale's other instalments).
    EXPECT_EQ(count("LT_LOTE_LANCAMENTO_A_RECEBER where ID_LANCAMENTO_A_RECEBER in (?, ?) and ID_LOTE = 23", {ids[3], ids[4]}), 2);
}

}  // namespace refinanciamento_teste

namespace refinanciamento_teste {

TEST_F(Refinanciamento, TheIgpmIsAccumulatedFromTheMonthAfterTheLastAdjustment)
{
    plano(1, 6, 6);
    exec("delete from IGPM");
    // February is given a high index of 4 % so that it shows at once whether that month was
    // counted: without it the result is 3.02 %, with it 7.1408 %.
    exec("insert into IGPM (ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) values (1, 2, 2026, 4, 0, 0)");
    exec("insert into IGPM (ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) values (2, 3, 2026, 1, 0, 0)");
    exec("insert into IGPM (ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) values (3, 4, 2026, 2, 0, 0)");
    // Last adjustment 5 % in the month before 03/2026, i.e. 02/2026: accumulated from 03/2026.
    exec("update LANCAMENTO_A_RECEBER set INDICE_REAJUSTE = 1.05");
    auto f = abre();
    QStringList vistos;
    naJanela = [&](TfrmRefinanciamento& w) {
        // The factor 1.05 is shown as 5,0000 %, and the month shown is the one before the stored
        // 03/2026.
        vistos << w.edtTaxaUlt_IGPM->text() << w.edtAnoMesIGPM_Aplicado->text();
        ASSERT_TRUE(w.cdsPrice->Locate("Parcela", 2));
        w.EscolherParcela();
        vistos << w.edtTaxaIGPM->text() << w.lbl_DataIGPM->text()
               << (w.edtValorPago_IGPM->AsMoney() == rf::ComIGPM(w.edtValorPago->AsMoney(), 3.02) ? "ok" : "errado");
        // The button accumulates from the month in the box, 02/2026, and so takes that month in:
        // 1.04 x 1.01 x 1.02 = 1.071408, or 7.1408 %.
        w.sbSomarIGPMClick();
        vistos << w.edtTaxaIGPM->text() << dialogs->lastText();
    };
    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", ids[1]));
    f->btnRefinanciamento->click();
    // The automatic figure starts in March: 1.01 x 1.02 = 1.0302, or 3.0200 %. The indices are
    // compounded; a plain sum would give 3.
    EXPECT_EQ(vistos, (QStringList{"5,0000", "02/2026", "3,0200", "Acumulado desde:03/2026", "ok", "7,1408",
                                   "Soma do IGP-M a partir do Mês/Ano: 02/2026 realizado com sucesso."}))
        << dialogs->texts().join("|").toStdString();
}

}  // namespace refinanciamento_teste

namespace refinanciamento_teste {

TEST_F(Refinanciamento, GravarRefusesMissingChoicesAndWritesNothing)
{
    plano(1, 6, 6);
    struct Caso {
        std::function<void(TfLanctoARecRefinanciamento&)> prepara;
        const char* mensagem;
    };
    // Each case spoils one choice and leaves the others valid, so the message expected can be put
    // down to that choice alone.
    const Caso casos[] = {
        {[](TfLanctoARecRefinanciamento& c) {
             // The chart account is cleared together with choosing the bank, and the account
             // itself is filled in, so that the missing chart account is the only thing wrong.
             c.rbBanco->setChecked(true);
             c.DBLCBOxIDContaBancaria->setCurrentIndex(0);
             c.DBLcboxPlanoConta->setCurrentIndex(-1);
         },
         "Atenção...\nO campo Plano de Contas deve ser preenchido."},
        {[](TfLanctoARecRefinanciamento& c) { c.dblTipoPagamento->setCurrentIndex(-1); },
         "Atenção...\nÉ necessário Informar o Tipo de Pagamento."},
        {[](TfLanctoARecRefinanciamento& c) { c.dblTipoDocumento->setCurrentIndex(-1); },
         "Atenção...\nÉ necessário Informar o Tipo de Documento."},
        {[](TfLanctoARecRefinanciamento& c) { c.cboxTipoDeDocumento->setCurrentIndex(-1); },
         "Atenção...\nÉ necessário Informar o Tipo de Documento da Nova Parcela do IGP-M."},
    };
    auto f = abre();
    const QString antes = estado();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // The payment type is chosen by the test driver before `prepara`.
        naConfirmacao = c.prepara;
        confirmou = true;
        dialogs->clear();
        // An IGP-M is given in every pass because the last case is about the document type of the
        // IGP-M receivable, which would not be needed without one.
        refinancia(*f, 2, 2.0);
        EXPECT_FALSE(confirmou);
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(estado(), antes);
    }
}

}  // namespace refinanciamento_teste

namespace refinanciamento_teste {

TEST_F(Refinanciamento, ACountTypedAfterChoosingTheRowNumbersTheNewInstalmentsFromOne)
{
    plano(1, 6, 6);
    auto f = abre();
    naJanela = [](TfrmRefinanciamento& w) {
        ASSERT_TRUE(w.cdsPrice->Locate("Parcela", 2));
        w.EscolherParcela();
        // Typed after the row was chosen, since choosing a row fills this box with the number
        // remaining, here 4.
        w.EditParcelasRestante->setText("24");
        Q_EMIT w.EditParcelasRestante->editingFinished();
        // The total must follow the typed count: the new instalment times 24, worked out from the
        // rounded figure.
        EXPECT_EQ(w.EditTotalRefinanciamento->AsMoney(), w.EditVPL->AsMoney() * 24);
        w.BitBtn1Click();
    };
    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", ids[1]));
    f->btnRefinanciamento->click();
    ASSERT_TRUE(confirmou) << dialogs->texts().join("|").toStdString();
    const int R = value("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    // The settled instalments 1 and 2 carry the same refinancing number, so the ID condition
    // leaves them out. What remains is numbered 1 to 24 of 24, where an untouched count would have
    // gone on from 3.
    EXPECT_EQ(value("select min(PARCELA) || '-' || max(PARCELA) || '/' || max(PARCELA_DE) || ':' || count(*) from LANCAMENTO_A_RECEBER "
                    "where ID_REFINANCIAMENTO = ? and ID > ?",
                    {R, ids[6]})
                  .toString(),
              "1-24/24:24");
}

}  // namespace refinanciamento_teste

namespace refinanciamento_teste {

TEST_F(Refinanciamento, AClosedCashDayStopsTheUndoWithNothingChanged)
{
    plano(1, 6, 6);
    auto f = abre();
    refinancia(*f, 2);
    ASSERT_TRUE(confirmou);
    // Closed after the refinancing, so its movements are now inside a closed day, and taking them
    // out would change that day.
    exec("update CAIXA set FECHADO = 'S'");
    exec(korva::test::TotaisDoDiaDeCaixa());
    const QString antes = estado();
    noHistorico = [&](TfConsultaRefinanciamento& h) {
        dialogs->supervisorPasswords = {financas_teste::kSenha};
        h.BitBtn1Click();
    };
    f->btnHistoricoRefinanciamento->click();
    EXPECT_FALSE(dialogs->sawText("Refinanciamento desfeito com sucesso!!!")) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(estado(), antes);
    // The mark is checked on its own because `estado` only counts these rows and would not notice
    // a refinancing flagged as undone.
    EXPECT_EQ(value("select DESFEITO from LANCTO_A_REC_CONTRREFI").toString().trimmed(), "N");
}

}  // namespace refinanciamento_teste
