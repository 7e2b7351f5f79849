// The lot-contract windows through the general client form's buttons (lots switch on, scripted
// dialogs, fixed clock): the renegotiation's figures and writes, the present value, the
// settlement in one transaction with its view and statement, and the IGP-M adjustment.
#include "tests/lots/LotesFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>

#include "finance/BaixaReceber.h"
#include "lots/uCalcularValorPresente.h"
#include "lots/uLancamentosAReceberBaixa_LotesQuitar.h"
#include "lots/uMostrar_Dados_Lotes_QuitadosAmortizados.h"
#include "lots/uReajusteIGPM.h"
#include "lots/uRenegociarDivida.h"
#include "platform/Exceptions.h"
#include "platform/ValidateEdit.h"
#include "platform/report/ReportPreview.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/uCadClienteDizimista.h"
#include "shell/base/uFormBaseConsulta.h"

namespace contrato_lote_teste {

using namespace lotes_teste;

// Runs the lot-contract windows as an operator would, with code in place of the person. `abre`
// opens the client form on the receivables page, `seleciona` puts the shared dataset on an
// instalment, and a click on a form button opens a window. `modal` catches that window, fills it
// and hands it to the callback the test has set for its type. The callback must therefore be set
// before the click. What happened is read afterwards from the tables, `docs`, `dialogs` and the
// flags `quitou` and `reajustou`; where nothing may change, `estado` is compared before and after.
class ContratoLote : public LotesTest {
protected:
    void SetUp() override
    {
        LotesTest::SetUp();
        exec("update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'PADRAO') matching (ID)");
        exec("update CLIENTE set ID_VENDEDOR = 7");
        exec("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) values (1, 1, 7, 'REGIAO')");
        exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) values (1, 'DINHEIRO', 'S', 'N') "
             "matching (ID)");
        exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (2, 'CARNE') matching (ID)");
        // The plan of accounts is changed in the table and the settings are then loaded again, so
        // that the copy the program works with has it too.
        exec("update CONFIGURACOES_GERAIS set CONTA_RECEBER_ID_PLANO_CONTA = 5 where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
        exec("insert into BANCO (ID, CODIGO, NOME) values (1, 341, 'ITAU')");
        exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA, ATIVA) "
             "values (1, 1, 1, 0, 'C', '0101', '5555', 'BUFFET', 'S')");
        // The only collection company in the set-up, so index 0 of the renegotiation's combo is
        // company 5.
        exec("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, ID_MUNICIPIO) values (5, 1, 3, 'ADVOCACIA', 9001)");
        DMClient->bModuloEventos = false;
        // The operator's cash for today is left open, as a settlement dated today posts to it. Its
        // ID is kept, so that tests can sum that cash alone.
        caixa = dia(1, kHoje, "N");
        lote(1, 23, kAna);
        // From here on each modal dialog is answered by `modal`, and no window waits for a person.
        dialogs->onShowModal = [this](QDialog* d) { return modal(d); };
    }

    // Instalments `de`..`ate` of a plan of `plano` of lot 23 (note 123), due monthly from next month.
    void plano(int de, int ate, int plano, const char* valor = "100.00", const char* taxa = "1.00")
    {
        // The financing rate is kept on the lot and not on the instalments; the present value
        // window shows it when it opens.
        exec("update LT_LOTE set TAXA_FINANCIAMENTO = ? where ID = 23", {QString::fromLatin1(taxa)});
        // The first instalment created falls due one month from today whatever its number, and the
        // others follow month by month. `ids` is filled by instalment number, so `ids[1]` is
        // instalment 1, not the first element of a list.
        for (int n = de; n <= ate; ++n) ids[n] = receber(123, kAna, kHoje.addMonths(n - de + 1), valor, "0", "L", 1, 23, n);
        exec("update LANCAMENTO_A_RECEBER set PARCELA_DE = ?, NUM_DOCUMENTO = 'E1-QB-L023' where NUM_NOTA = 123", {plano});
    }

    // Stands in for running a dialog: finds its type, calls `FormShow` by hand so that the window
    // is filled, runs the test's callback if one is set, and gives back the code the opener sees.
    // A dialog of a type not listed here is turned down as if cancelled.
    int modal(QDialog* d)
    {
        // A report preview is kept as a document and left before its name is noted, so `abertos`
        // lists only the other windows.
        if (auto* r = qobject_cast<ReportPreviewWindow*>(d)) {
            docs.push_back(r->document());
            return int(QDialog::Accepted);
        }
        abertos << d->objectName();
        if (auto* w = qobject_cast<TfRenegociarDivida*>(d)) {
            w->FormShow();
            if (naRenegociacao) naRenegociacao(*w);
            return int(QDialog::Rejected);
        }
        if (auto* w = qobject_cast<TfCalcularValorPresente*>(d)) {
            w->EsperaMs = 0;
            w->FormShow();
            if (noValorPresente) noValorPresente(*w);
            return int(QDialog::Rejected);
        }
        if (auto* q = qobject_cast<TfLancamentosAReceberBaixa_LotesQuitar*>(d)) {
            q->EsperaMs = 0;
            q->FormShow();
            // Payment type 1 is chosen before the callback runs, so a test that wants none has to
            // take it off again there.
            q->dblTipoPagamento->setCurrentIndex(q->dblTipoPagamento->findData(1));
            if (naQuitacao) naQuitacao(*q);
            // The save button is pressed here, after the callback. A test's `naQuitacao` therefore
            // only prepares the choices, or acts between the window's opening and its saving; it
            // does not save.
            q->bbGravarClick();
            // The dialog is accepted whether or not the save went through. The outcome is in
            // `bConfirmar`, copied out because the window may be gone when the test looks.
            quitou = q->bConfirmar;
            return int(QDialog::Accepted);
        }
        if (auto* w = qobject_cast<TfReajusteIGPM*>(d)) {
            w->FormShow();
            if (noReajuste) noReajuste(*w);
            // Unlike in the settlement, saving is left to the callback; this only records whether
            // it succeeded.
            reajustou = w->bConfirmar;
            return int(QDialog::Rejected);
        }
        if (auto* v = qobject_cast<TfMostrar_Dados_Lotes_QuitadosAmortizados*>(d)) {
            v->FormShow();
            if (naVisao) naVisao(*v);
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    }

    // Opens the client form, finds the client by an exact code, so that one record comes back, and
    // goes to the receivables page. The caller owns the form and has to keep it while its buttons
    // are used.
    std::unique_ptr<TfCadClienteDizimista> abre(int cliente = kAna)
    {
        auto f = std::make_unique<TfCadClienteDizimista>();
        f->SetNameMenuAction("ac_cliente");
        f->resize(1366, 610);
        f->show();
        QApplication::processEvents();
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText(QString::number(cliente));
        f->bbLocalizar->click();
        f->ac_visualizar->trigger();
        f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsContasReceber);
        // Lets the events queued by the page change run before the test touches the page.
        QApplication::processEvents();
        return f;
    }
    // The form's buttons act on the current record of this shared dataset, so the cursor is placed
    // right before a click.
    static void seleciona(int id) { ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", id)) << id; }
    // A typed value read back as when the box is left.
    static void digita(TValidateEdit* e, const QString& texto)
    {
        // Setting the text from code does not make Qt emit `editingFinished`, and the windows do
        // their recalculation on that signal, so it is emitted by hand.
        e->setText(texto);
        Q_EMIT e->editingFinished();
    }
    // A snapshot of the tables these windows write.
    QString estado()
    {
        // The row counts show a row added to or taken from the listed tables, the audit log
        // included. A value changed in place shows only for the receivables, through the list
        // added below.
        QStringList l;
        for (const char* t : {"LANCAMENTO_A_RECEBER", "LANCAMENTO_A_RECEBER_PG", "CAIXA_MOVIMENTO", "BANCO_CONTA_EXTRATO",
                              "BANCO_CONTA_SALDO_DIA", "LANCTO_A_REC_CONTRREFI", "LANCTO_A_REC_REFINAN", "COBRANCA_ACORDO",
                              "COBRANCA_LANCAMENTO_A_RECEBER", "LT_LOTE_LANCAMENTO_A_RECEBER", "LOG"})
            l << QString::fromLatin1(t) + "=" + QString::number(count(QString::fromLatin1(t)));
        // Nullable columns are wrapped in `coalesce`, because one null would make the whole joined
        // text null and `list` would skip that receivable. The inner order by ID keeps two
        // snapshots comparable.
        l << value("select list(ID || ':' || PARCELA || ':' || VALOR || ':' || coalesce(TOTAL_PAGO, 0) || ':' || "
                   "coalesce(IND_QUITADO, '-') || ':' || ID_TIPO_DOCUMENTO || ':' || coalesce(INDICE_REAJUSTE, 0), ',') from "
                   "(select * from LANCAMENTO_A_RECEBER order by ID)")
                 .toString();
        return l.join(' ');
    }

    // The documents of the report previews, in the order they were opened.
    std::vector<ReportDocument> docs;
    std::map<int, int> ids;  // instalment -> receivable ID
    int caixa = 0;
    // Copied from the windows' `bConfirmar`. They keep the last outcome, so a test that clicks
    // more than once resets them in between.
    bool quitou = false, reajustou = false;
    // Object names of the windows opened, in order, without the report previews.
    QStringList abertos;
    // One callback for each kind of window, run after its `FormShow`. An empty one is skipped, and
    // one that is set stays in force for every later click of the same test.
    std::function<void(TfRenegociarDivida&)> naRenegociacao;
    std::function<void(TfCalcularValorPresente&)> noValorPresente;
    std::function<void(TfLancamentosAReceberBaixa_LotesQuitar&)> naQuitacao;
    std::function<void(TfReajusteIGPM&)> noReajuste;
    std::function<void(TfMostrar_Dados_Lotes_QuitadosAmortizados&)> naVisao;
};

// ---------------------------------------------------------------- renegotiation

TEST_F(ContratoLote, TheRenegotiationFiguresByRateAndByInstalment)
{
    plano(1, 10, 10);
    auto f = abre();
    // All cases renegotiate ten instalments of 100,00 with 10,00 and 5,00 of fees on each. At 5 %
    // the instalment is 100 + 5 + 15 = 120,00. With 130,00 stated, 130 - 100 - 15 leaves 15,00 of
    // interest, which gives back a rate of 15 %.
    struct Caso {
        const char* taxa;
        const char* parcela;  // stated instalment (empty: by the rate)
        const char* p, *t, *taxaVista, *juros;
    };
    const Caso casos[] = {
        {"5", "", "120,00", "1.200,00", "5,000000", "Valor juros: 5,00"},
        {"0", "130", "130,00", "1.300,00", "15,000000", "Valor juros: 15,00"},
        {"0", "", "115,00", "1.150,00", "0,000000", "Valor juros: 0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.p);
        QStringList vistos;
        naRenegociacao = [&](TfRenegociarDivida& w) {
            Q_EMIT w.EditParcelaAte->editingFinished();  // the range's balance
            vistos << w.EditSaldoRestantePeriodoParcela->text();
            digita(w.edtHonorarios, "10");
            digita(w.edtDespesasCobranca, "5");
            w.EditTaxaDeJuros->SetValue(QString::fromLatin1(c.taxa).toDouble());
            if (*c.parcela) digita(w.edtParcelaCalculada, QString::fromLatin1(c.parcela));
            else w.edtParcelaCalculada->SetValue(0.0);
            // A zero in this box makes the calculation go by the rate. Without it the 130,00 of
            // the case before would still stand as a stated instalment.
            w.btCalcular->click();
            vistos << w.edtParcelaCalculada->text() << w.edtTotalRenegociado->text() << w.EditTaxaDeJuros->text() << w.lblValorJuros->text();
        };
        seleciona(ids[1]);
        f->btnRenegociacao->click();
        EXPECT_EQ(vistos, (QStringList{"1.000,00", c.p, c.t, c.taxaVista, c.juros})) << dialogs->texts().join("|").toStdString();
    }
    // Calculating is all that was done, three times over: no renegotiation may have been recorded.
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI"), 0);
}

// A balance that does not divide by the count: the new instalments together owe exactly the
// balance renegotiated, the interest and the fees, the last one taking the cents the others
// could not carry, and the total shown is what they owe.
TEST_F(ContratoLote, RenegotiatingIntoThirdsKeepsEveryCentOfTheDebt)
{
    const struct {
        const char* taxa;
        const char* total;  // shown and owed by the new instalments
        const char* juros;  // interest of the whole agreement
        const char* ultima;  // the last new instalment's value
    } casos[] = {
        // 1.000,00 over 3 with 10,00 + 5,00 of fees each: 333,33 + 333,33 + 333,34, total 1.045,00.
        {"0", "1045.00", "0.00", "333.34"},
        // 1 %: 1.010,00 over 3 (interest 3,33 + 3,33 + 3,34), fees 45,00: total 1.055,00.
        {"1", "1055.00", "10.00", "333.32"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.taxa);
        // Rows that point at receivables go first, then the receivables, and last the
        // renegotiation that the new ones name in ID_REFINANCIAMENTO. Each round thus starts from
        // a fresh plan.
        for (const char* t : {"COBRANCA_LANCAMENTO_A_RECEBER", "COBRANCA_ACORDO", "LT_LOTE_LANCAMENTO_A_RECEBER", "LANCTO_A_REC_REFINAN",
                              "LANCAMENTO_A_RECEBER", "LANCTO_A_REC_CONTRREFI"})
            exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        plano(1, 10, 10);
        // The form is opened again in each round, after the plan was rebuilt, so that it reads the
        // new rows.
        auto f = abre();
        QString mostrado;
        naRenegociacao = [&](TfRenegociarDivida& w) {
            w.dblEmpresa_Cobranca->setCurrentIndex(0);
            // Choosing an item from code does not emit `activated` in Qt, which is kept for a
            // choice by the user; the window is told by hand.
            Q_EMIT w.dblEmpresa_Cobranca->activated(0);
            Q_EMIT w.EditParcelaAte->editingFinished();
            digita(w.EditQtdParcelasRenegociar, "3");
            digita(w.edtHonorarios, "10");
            digita(w.edtDespesasCobranca, "5");
            w.EditTaxaDeJuros->SetValue(QString::fromLatin1(c.taxa).toDouble());
            w.edtParcelaCalculada->SetValue(0.0);
            w.btCalcular->click();
            mostrado = w.edtTotalRenegociado->text();
            w.bbGravarClick();
        };
        seleciona(ids[1]);
        f->btnRenegociacao->click();
        ASSERT_TRUE(dialogs->sawText("Parcelas renegociadas com sucesso!")) << dialogs->texts().join("|").toStdString();
        // The new instalments are told from the old by carrying the ID of their renegotiation.
        const QString novas = "LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO is not null";
        EXPECT_EQ(count(novas), 3);
        EXPECT_EQ(money("select sum(VALOR) from " + novas), M("1000.00"));
        EXPECT_EQ(money("select sum(TOTAL_JUROS) from " + novas), M(c.juros));
        // What an instalment owes is spread over four columns. Their sum over the three must be
        // the total the window showed before saving.
        EXPECT_EQ(money("select sum(VALOR + TOTAL_JUROS + TOTAL_HONORARIOS + TOTAL_OUTROS) from " + novas), M(c.total));
        EXPECT_EQ(mostrado, TValidateEdit::Texto(M(c.total), 2));
        // At 1 % the 1.010,00 split into 336,67 + 336,67 + 336,66. Less the interest of 3,33, 3,33
        // and 3,34 the values are 333,34, 333,34 and 333,32: the last one is lower here, yet
        // together they make 1.000,00.
        EXPECT_EQ(money("select VALOR from " + novas + " and PARCELA = 3"), M(c.ultima));
        // What the collection company is given to collect is what the instalments owe.
        EXPECT_EQ(money("select sum(SALDO_COBRADO) from COBRANCA_LANCAMENTO_A_RECEBER"), M(c.total));
        // Cleared so that the success message of this round cannot satisfy the check of the next.
        dialogs->clear();
    }
}

// Renegotiating part of the sale (instalments 1 to 5 of ten of 100,00): the printout compares
// the agreement with what the range owed, not with the whole sale.
TEST_F(ContratoLote, ThePrintedDifferenceOfAPartialRenegotiationIsAgainstTheRange)
{
    plano(1, 10, 10);
    auto f = abre();
    naRenegociacao = [&](TfRenegociarDivida& w) {
        digita(w.EditParcelaAte, "5");
        digita(w.edtHonorarios, "10");
        digita(w.edtDespesasCobranca, "5");
        digita(w.EditTaxaDeJuros, "5");
        w.btCalcular->click();
        // The printout is asked for without saving: it works from the figures in the window.
        w.bbImpressaoClick();
    };
    seleciona(ids[1]);
    f->btnRenegociacao->click();
    ASSERT_EQ(docs.size(), 1u);
    const QStringList t = docs[0].texts();
    // 500,00 with 5 % is 525,00, and 5 x 15,00 of fees: 600,00, that is 100,00 over the 500,00 owed.
    EXPECT_TRUE(t.contains("600,00")) << t.join("|").toStdString();
    EXPECT_TRUE(t.contains("500,00")) << t.join("|").toStdString();
    EXPECT_TRUE(t.contains("100,00")) << t.join("|").toStdString();
    // -400,00 is what would be printed if the 600,00 were set against the 1.000,00 of the whole
    // sale.
    EXPECT_FALSE(t.contains("-400,00")) << t.join("|").toStdString();
}

TEST_F(ContratoLote, OverdueInstalmentsAddTheAgreementsInterestAndFine)
{
    exec("update CONFIGURACOES_GERAIS set ACORDO_JUROS = 3, ACORDO_MULTA = 2 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    // Written one by one instead of through `plano`, which gives due dates only from next month
    // on; the first of these has to be overdue.
    ids[1] = receber(123, kAna, kHoje.addDays(-10), "300.00", "0", "L", 1, 23, 1);
    ids[2] = receber(123, kAna, kHoje.addDays(20), "300.00", "0", "L", 1, 23, 2);
    exec("update LANCAMENTO_A_RECEBER set PARCELA_DE = 2, NUM_DOCUMENTO = 'E1-QB-L023'");
    auto f = abre();
    QStringList vistos;
    naRenegociacao = [&](TfRenegociarDivida& w) {
        Q_EMIT w.EditParcelaApartir->editingFinished();
        vistos << w.EditSaldoRestantePeriodoParcela->text();
        // Narrowing the range to instalment 1 takes the second one's 300,00 off the balance, and
        // the number of new instalments follows the range down to 1 without being typed.
        digita(w.EditParcelaAte, "1");
        vistos << w.EditSaldoRestantePeriodoParcela->text() << w.EditQtdParcelasRenegociar->text();
    };
    seleciona(ids[1]);
    f->btnRenegociacao->click();
    // 10 days at 3 % a month on 300.00 is 3.00, the 2 % fine 6.00; the one not yet due adds nothing.
    EXPECT_EQ(vistos, (QStringList{"609,00", "309,00", "1"})) << dialogs->texts().join("|").toStdString();
}

TEST_F(ContratoLote, RenegotiatingReplacesTheClientsRangeLinksTheLotAndPrintsTheDifference)
{
    plano(1, 10, 10);
    // Another client's instalments of the same note.
    const int outro = receber(123, kBruno, kHoje.addMonths(2), "100.00", "0", "L", 0, 0, 2);
    auto f = abre();
    naRenegociacao = [&](TfRenegociarDivida& w) {
        EXPECT_EQ(w.dblEmpresa_Cobranca->count(), 1);
        w.dblEmpresa_Cobranca->setCurrentIndex(0);
        Q_EMIT w.dblEmpresa_Cobranca->activated(0);
        Q_EMIT w.EditParcelaAte->editingFinished();
        digita(w.edtHonorarios, "10");
        digita(w.edtDespesasCobranca, "5");
        digita(w.EditTaxaDeJuros, "5");
        // A first due date on the 31st, to see what the months without that day do to the ones
        // after.
        w.edtPrimeiroVencto->setDate(QDate(2026, 5, 31));
        // Printed and saved from the typed figures without pressing `btCalcular` first.
        w.bbImpressaoClick();
        w.bbGravarClick();
        EXPECT_TRUE(w.bConfirmar);
    };
    seleciona(ids[1]);
    f->btnRenegociacao->click();
    ASSERT_TRUE(dialogs->sawText("Parcelas renegociadas com sucesso!")) << dialogs->texts().join("|").toStdString();
    // R is the renegotiation's own ID, which the new instalments and the record of the replaced
    // ones both carry.
    const int R = value("select ID from LANCTO_A_REC_CONTRREFI where CAIXA_OU_BANCO = 'X'").toInt();
    ASSERT_GT(R, 0);
    // Each new instalment keeps its parts apart: 100 of value, 5 of interest, 10 of fees and 5 of
    // costs, together the 120,00 checked below as the balance to collect.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID_CLIENTE = ? and ID_REFINANCIAMENTO = ? and VALOR = 100 and TOTAL_JUROS = 5 and "
                    "TOTAL_HONORARIOS = 10 and TOTAL_OUTROS = 5 and PARCELA_DE = 10",
                    {kAna, R}),
              10);
    // June has 30 days, yet July is back on the 31st: each date is counted from the first one.
    // Counted from the date before, July would have stayed on the 30th.
    EXPECT_EQ(value("select list(DT_VENCIMENTO, ',') from (select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO "
                    "= ? and PARCELA <= 3 order by PARCELA)",
                    {R})
                  .toString(),
              "2026-05-31,2026-06-30,2026-07-31");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID between ? and ?", {ids[1], ids[10]}), 0);
    // The ten old receivables are gone, but one row for each stays behind under the renegotiation.
    EXPECT_EQ(count("LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = ?", {R}), 10);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ? and VALOR = 100", {outro}), 1) << "another client's instalment stays";
    EXPECT_EQ(count("COBRANCA_LANCAMENTO_A_RECEBER where ID_EMPRESA_COBRANCA = 5 and SALDO_COBRADO = 120"), 10);
    // The new receivables belong to the lot.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER R where ID_REFINANCIAMENTO = ? and exists (select 1 from LT_LOTE_LANCAMENTO_A_RECEBER L "
                    "where L.ID_LANCAMENTO_A_RECEBER = R.ID and L.ID_LOTE = 23 and L.ID_EMPREENDIMENTO = 1)",
                    {R}),
              10);
    ASSERT_EQ(docs.size(), 1u);
    const QStringList t = docs[0].texts();
    EXPECT_TRUE(t.contains("200,00")) << t.join("|").toStdString();  // 1,200.00 renegotiated - 1,000.00
    EXPECT_TRUE(t.contains("1.200,00"));
    EXPECT_TRUE(t.contains("120,00"));
}

TEST_F(ContratoLote, TheRenegotiationRefusesWithoutACollectionCompanyOrNewInstalments)
{
    plano(1, 4, 4);
    auto f = abre();
    // The rows the loop changes in EMPRESA_COBRANCA are not part of this snapshot, so one taken
    // before the loop serves every case.
    const QString antes = estado();
    struct Caso {
        bool semEmpresa;
        const char* qtd;
        const char* mensagem;
        int de = 0, ate = 0;  // a range typed (0: the opener's)
    };
    // The order counts: the first case empties the collection companies and the later ones put one
    // back. The last case leaves the quantity alone and types the range 50 to 60, where the sale
    // of four has nothing.
    const Caso casos[] = {
        {true, "4", "Atenção...\nNão existe empresa de cobrança cadastradas para a Empresa corrente."},
        {false, "0", "Atenção...\nA quantidade de parcelas à renegociar deve ser maior que zero (0)."},
        {false, "", "Atenção...\nNão existe saldo a renegociar no período de parcelas informado.", 50, 60},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        if (c.semEmpresa) exec("delete from EMPRESA_COBRANCA");
        else exec("update or insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, ID_MUNICIPIO) values (6, 1, 3, 'X', "
                  "9001) matching (ID)");
        QStringList vistos;
        naRenegociacao = [&](TfRenegociarDivida& w) {
            // Read before anything is touched, this is the message given while the window opened;
            // only the case without a company checks it.
            vistos << dialogs->lastText();
            if (!c.semEmpresa) {
                w.dblEmpresa_Cobranca->setCurrentIndex(0);
                Q_EMIT w.dblEmpresa_Cobranca->activated(0);
            }
            if (c.de) {
                digita(w.EditParcelaApartir, QString::number(c.de));
                digita(w.EditParcelaAte, QString::number(c.ate));
            } else {
                digita(w.EditQtdParcelasRenegociar, QString::fromLatin1(c.qtd));
            }
            w.btCalcular->click();
            // An instalment value is put in whatever the calculation gave, so that the save is
            // refused for the case's own reason and not for lack of a value.
            w.edtParcelaCalculada->SetValue(100.0);
            // Cleared so that the message read next is the one from the save.
            dialogs->clear();
            w.bbGravarClick();
            vistos << dialogs->lastText();
            EXPECT_FALSE(w.bConfirmar);
        };
        dialogs->clear();
        seleciona(ids[1]);
        f->btnRenegociacao->click();
        // One text from the opening and one from the save: the window came up exactly once.
        ASSERT_EQ(vistos.size(), 2);
        if (c.semEmpresa) EXPECT_EQ(vistos[0], QString::fromUtf8(c.mensagem)) << "warned on show";
        EXPECT_EQ(vistos[1], QString::fromUtf8(c.mensagem));
        EXPECT_EQ(estado(), antes);
    }
}

// An instalment of the range with money received (here 30,00 of the third) is not replaced:
// the renegotiation would charge its value again and leave its payment to nothing.
TEST_F(ContratoLote, AnInstalmentWithAPaymentInTheRangeRefusesTheRenegotiation)
{
    plano(1, 4, 4);
    // The payment is written as the program keeps it, in two places: a row of its own here and the
    // running totals on the receivable right after.
    exec("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (901, ?, 1, 1, 1, 1, 0, 0, ?, 30)",
         {ids[3], kHoje});
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 30, QTD_PAGTOS = 1 where ID = ?", {ids[3]});
    auto f = abre();
    // Taken after the payment was put in, so the refusal has to leave that payment as well.
    const QString antes = estado();
    QString visto;
    naRenegociacao = [&](TfRenegociarDivida& w) {
        w.dblEmpresa_Cobranca->setCurrentIndex(0);
        Q_EMIT w.dblEmpresa_Cobranca->activated(0);
        Q_EMIT w.EditParcelaAte->editingFinished();
        digita(w.edtHonorarios, "10");
        digita(w.edtDespesasCobranca, "5");
        digita(w.EditTaxaDeJuros, "5");
        dialogs->clear();
        w.bbGravarClick();
        visto = dialogs->lastText();
        EXPECT_FALSE(w.bConfirmar);
    };
    seleciona(ids[1]);
    f->btnRenegociacao->click();
    EXPECT_EQ(visto, QStringLiteral("Atenção...\nParcela(s) com pagamento neste intervalo: 3.\nEstorne os pagamentos ou "
                                    "renegocie somente as parcelas em aberto. Nada foi renegociado."));
    EXPECT_FALSE(dialogs->sawText("Parcelas renegociadas com sucesso!"));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {ids[3]}), 1);
}

// A receipt and a buffet order of the client carry the same number (this edition's own
// documents, the lots switch off): the order chosen is the one summed, shown and replaced.
TEST_F(ContratoLote, TheRenegotiationOfAnOrderSumsShowsAndReplacesOnlyTheOrder)
{
    // Switched off before the form opens and on again after the click.
    DMClient->bModuloLoteamento = false;
    const int recibo1 = receber(500, kAna, kHoje.addDays(5), "100.00", "0", "C", 0, 0, 1);
    const int recibo2 = receber(500, kAna, kHoje.addDays(35), "100.00", "0", "C", 0, 0, 2);
    const int pedido1 = receber(500, kAna, kHoje.addDays(10), "250.00", "0", "P", 0, 0, 1);
    const int pedido2 = receber(500, kAna, kHoje.addDays(40), "250.00", "0", "P", 0, 0, 2);
    exec("update LANCAMENTO_A_RECEBER set PARCELA_DE = 2 where NUM_NOTA = 500");
    auto f = abre();
    QStringList vistos;
    naRenegociacao = [&](TfRenegociarDivida& w) {
        // Read as the window opens: the order alone gives 2 x 250,00 = 500,00. With the receipt of
        // the same number it would be 700,00 over four instalments.
        vistos << w.EditSaldoRestante->text() << w.EditValorParcela->text() << w.EditParcelaApartir->text()
               << w.EditParcelaAte->text();
        w.dblEmpresa_Cobranca->setCurrentIndex(0);
        Q_EMIT w.dblEmpresa_Cobranca->activated(0);
        Q_EMIT w.EditParcelaAte->editingFinished();  // the range's balance
        vistos << w.EditSaldoRestantePeriodoParcela->text();
        digita(w.edtHonorarios, "10");
        digita(w.edtDespesasCobranca, "5");
        w.btCalcular->click();
        vistos << w.edtParcelaCalculada->text();
        w.bbGravarClick();
        EXPECT_TRUE(w.bConfirmar);
    };
    // The second instalment is the one selected, and the window still offers the range from 1 to
    // 2.
    seleciona(pedido2);
    f->btnRenegociacao->click();
    DMClient->bModuloLoteamento = true;
    // 2 x 250,00 of the order; the new instalment 250,00 + 15,00 of fees.
    EXPECT_EQ(vistos, (QStringList{"500,00", "250,00", "1", "2", "500,00", "265,00"})) << dialogs->texts().join("|").toStdString();
    ASSERT_TRUE(dialogs->sawText("Parcelas renegociadas com sucesso!")) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID in (?, ?)", {pedido1, pedido2}), 0) << "the order's instalments replaced";
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID in (?, ?) and VALOR = 100 and coalesce(TOTAL_PAGO, 0) = 0", {recibo1, recibo2}), 2)
        << "the receipt stays as it was";
    // The record of what was replaced names the order's two receivables and no other.
    EXPECT_EQ(value("select list(ID_LANCTO, ',') from (select ID_LANCTO from LANCTO_A_REC_REFINAN order by ID_LANCTO)").toString(),
              QString::number(pedido1) + "," + QString::number(pedido2));
    // What the new instalments owe is what the order owed, with the fees.
    EXPECT_EQ(money("select sum(VALOR + TOTAL_JUROS + TOTAL_HONORARIOS + TOTAL_OUTROS) from LANCAMENTO_A_RECEBER where "
                    "TIPO_LANCAMENTO = 'P' and NUM_NOTA = 500"),
              M("530.00"));
}

// ---------------------------------------------------------------- present value and settlement

TEST_F(ContratoLote, ThePresentValueOfTwelveInstalmentsWithAndWithoutIgpm)
{
    // Twelve instalments of 888,49 add up to 10.661,88, and brought to today at 1 % a month they
    // are worth 10.000,02. The two figures are far enough apart to tell a nominal sum from a
    // present value.
    plano(1, 12, 12, "888.49");
    auto f = abre();
    QStringList vistos;
    noValorPresente = [&](TfCalcularValorPresente& w) {
        vistos << w.EditTaxaDeJuros->text() << w.EditSaldoRestante->text() << w.EditParcelasRestante->text();
        w.bbGravarClick();
        vistos << w.EditVPL->text() << w.EditVPL_mais_IGPM->text();
        // 2 % becomes the index 1,02, and 10.000,02 x 1,02 = 10.200,02. The index is printed as
        // the percentage again, 2,000000.
        digita(w.EditTaxaDeIGPM, "2");
        w.bbGravarClick();
        vistos << w.EdtIndiceIGMP->text() << w.EditVPL_mais_IGPM->text() << TfCalcularValorPresente::IndiceImpresso(w.EdtIndiceIGMP->Value());
        // Settling from a later instalment is moved back to the first open one.
        dialogs->clear();
        digita(w.EditParcelaApartir, "3");
        vistos << w.EditParcelasRestante->text();
        w.bbGravarClick();
        // The first of the dialogs shown is read here, as the warning comes before whatever the
        // calculation says after it. The start is back at 1 and the value is again that of all
        // twelve.
        vistos << dialogs->shown.front().text << w.EditParcelaApartir->text() << w.EditVPL->text();
        // A typed instalment the sale does not have keeps the values.
        dialogs->clear();
        digita(w.EditParcelaApartir, "40");
        vistos << dialogs->lastText() << w.EditParcelasRestante->text() << w.EditVPL->text() << w.EditParcelaApartir->text();
        // Printed after the refused instalment 40, so the report also shows that the earlier
        // values were kept.
        w.bbImpressaoClick();
    };
    seleciona(ids[1]);
    f->btnQuitar->click();
    // The slices below go by position, so the number of texts is settled first.
    ASSERT_EQ(vistos.size(), 16) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(vistos.mid(0, 10), (QStringList{"1,000000", "10.661,88", "12", "10.000,02", "10.000,02", "1,020000", "10.200,02",
                                             "2,000000", "10", "Aviso\nPara Quitação o correto é a partir da primeira parcela em "
                                                               "aberto até a ultima.\nIsso será corrido - Parcela a partir da: 1"}));
    EXPECT_EQ(vistos.mid(10, 2), (QStringList{"1", "10.000,02"}));
    EXPECT_EQ(vistos[12], "Atenção...\nParcela digitada não foi localizada no Lote:23 Quadra: B");
    EXPECT_EQ(vistos.mid(13), (QStringList{"12", "10.000,02", "1"}));
    ASSERT_EQ(docs.size(), 1u);
    const QStringList t = docs[0].texts();
    EXPECT_TRUE(t.contains("10.200,02")) << t.join("|").toStdString();
    EXPECT_TRUE(t.contains("2,000000"));
    EXPECT_TRUE(t.contains("Calaculo de Valor Presente - (VPL)-\"Quitação\""));
}

TEST_F(ContratoLote, SettlingWithoutIgpmIsRefusedWhenTheSettingSaysSo)
{
    plano(1, 3, 3);
    exec("update CONFIGURACOES_GERAIS set QUITARAMORTIZARSEMIGPM = 'N' where ID_EMPRESA = 1");
    auto f = abre();
    QStringList vistos;
    noValorPresente = [&](TfCalcularValorPresente& w) {
        w.cBoxQuitar_Amortizar->click();  // off: amortisation
        vistos << w.bbPagar->text();
        // Refused for want of an IGP-M: the box does not stay on, and the button still reads
        // "Amortizar Parcelas".
        w.cBoxQuitar_Amortizar->click();  // on again, without an IGP-M
        vistos << dialogs->lastText() << w.bbPagar->text();
        digita(w.EditTaxaDeIGPM, "1");
        dialogs->clear();
        // Puts the box in a known state, off, so that the click after it turns it on.
        w.cBoxQuitar_Amortizar->setChecked(false);
        w.cBoxQuitar_Amortizar->click();
        vistos << w.bbPagar->text() << QString::number(dialogs->shown.size());
    };
    seleciona(ids[1]);
    f->btnQuitar->click();
    EXPECT_EQ(vistos, (QStringList{"Amortizar Parcelas", "Não é permitido Quitar/Amortizar sem valor de IGPM!", "Amortizar Parcelas",
                                   "Quitar o Lote", "0"}));
}

// Adds the way from the present value window to the paid lot: `bbPagar` opens the settlement
// dialog, which `modal` fills and saves. After `quita` the form is closed, and tests look only at
// the tables and the recorded dialogs.
class Quitacao : public ContratoLote {
protected:
    // Settles the whole twelve-instalment sale at 1 %, with the IGP-M percentage.
    void quita(double igpm)
    {
        plano(1, 12, 12, "888.49");
        auto f = abre();
        // The percentage is captured by value, since the callback stays in the fixture after
        // `quita` has returned.
        noValorPresente = [igpm](TfCalcularValorPresente& w) {
            if (igpm > 0) digita(w.EditTaxaDeIGPM, QString::number(igpm));
            w.bbPagar->click();
        };
        seleciona(ids[1]);
        f->btnQuitar->click();
    }
    // Reads a column of an instalment's payment, for instalments that have a single payment row.
    // Where an earlier payment exists the test picks the row itself.
    Money pago(int parcela, const char* coluna = "VALOR")
    {
        return money(QStringLiteral("select %1 from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?").arg(QString::fromLatin1(coluna)),
                     {ids[parcela]});
    }
};

TEST_F(Quitacao, EachInstalmentGetsItsPresentValueAndTheIgpmFallsOnTheFirst)
{
    quita(2);
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    EXPECT_TRUE(dialogs->sawText("LOTE QUITADO COM SUCESSO !!!"));
    EXPECT_TRUE(dialogs->sawText("AVISO - AO ESTORNAR O PAGAMENTO O PROCESSO É TODO DESFEITO !!!"));
    // Each instalment at 1 % a month for as many months as it is away: the first (next month)
    // 888,49 / 1,01 = 879,69, the second 870,99, the last 888,49 / 1,01^12 = 788,49; the first
    // carries the IGP-M correction too (10.200,02 - 10.000,02 = 200,00).
    EXPECT_EQ(pago(12), M("788.49"));
    EXPECT_EQ(pago(11), M("796.37"));
    EXPECT_EQ(pago(2), M("870.99"));
    EXPECT_EQ(pago(1), M("1079.69"));
    // The first instalment takes in 1.079,69 for a value of 888,49. The 191,20 above it is booked
    // as interest, and there is no discount. The last one is the reverse: 888,49 - 788,49 = 100,00
    // of discount and no interest.
    EXPECT_EQ(pago(1, "VALOR_JUROS"), M("191.20"));
    EXPECT_EQ(pago(1, "VALOR_DESCONTO"), Money());
    EXPECT_EQ(pago(12, "VALOR_DESCONTO"), M("100.00"));
    EXPECT_EQ(pago(12, "VALOR_JUROS"), Money());
    EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG"), M("10200.02"));
    // The payment rows and the cash hold the same sum, 10.200,02: no cent is lost between the
    // instalments and the money posted.
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID_CAIXA = ?", {caixa}), M("10200.02"));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 123 and IND_QUITADO = 'S' and VALOR_ORIGINAL = 888.49 and "
                    "OBS containing 'Aplicado o Valor Presente para Quitação'"),
              12);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 123 and VALOR + TOTAL_JUROS - TOTAL_DESCONTO - TOTAL_PAGO <= 0"), 12);
    // A single audit row stands for the whole lot, not one for each instalment.
    EXPECT_EQ(count("LOG where ACAO = 'U' and CAMPOS = 'Quitação Lote: E1-QB-L023'"), 1);
    EXPECT_EQ(abertos, (QStringList{"fCalcularValorPresente", "fLancamentosAReceberBaixa_LotesQuitar"}));
}

TEST_F(Quitacao, WithoutIgpmTheInstalmentsGetTheirIncrementsDownToTheFirst)
{
    quita(0);
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(pago(1), M("879.69"));
    // With no IGP-M to carry, the first instalment has a discount too: 888,49 - 879,69 = 8,80.
    EXPECT_EQ(pago(1, "VALOR_DESCONTO"), M("8.80"));
    EXPECT_EQ(pago(12), M("788.49"));
    EXPECT_EQ(pago(12, "VALOR_DESCONTO"), M("100.00"));
    EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG"), M("10000.02"));
}

// The operator settles on the day the money came in (yesterday): the payment rows carry that
// day, as the cash of that day does, and count their days from it.
TEST_F(Quitacao, ThePaymentRowsCarryThePaymentDateTheOperatorGave)
{
    const QDate ontem = kHoje.addDays(-1);
    // Yesterday needs an open cash of its own, because the settlement posts to the cash of the
    // payment date and not to today's.
    const int caixaOntem = dia(1, ontem, "N");
    naQuitacao = [ontem](TfLancamentosAReceberBaixa_LotesQuitar& q) { q.JvDBDateEditPagamento->setDate(ontem); };
    quita(0);
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 12);
    // The date is compared without its time of day, and all twelve rows must also name yesterday's
    // cash.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where cast(DT_PAGAMENTO as date) = ? and ID_CAIXA = ?", {ontem, caixaOntem}), 12);
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID_CAIXA = ?", {caixaOntem}), M("10000.02"));
    // The first instalment falls due on 15/05/2026: 31 days after 14/04/2026.
    EXPECT_EQ(value("select DIAS_PG from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {ids[1]}).toInt(), 31);
    EXPECT_EQ(value("select cast(DT_ULT_PAGTO as date) from LANCAMENTO_A_RECEBER where ID = ?", {ids[1]}).toDate(), ontem);
}

TEST_F(Quitacao, ABankPostingMovesNoCashAndWritesOneStatementLine)
{
    naQuitacao = [](TfLancamentosAReceberBaixa_LotesQuitar& q) {
        q.rbBanco->setChecked(true);
        q.dblContaBancaria->setCurrentIndex(0);
    };
    quita(2);
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    // The day's cash still gets one row, with zero on both sides, so the payments have a movement
    // to refer to while the cash balance stays as it was.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ? and VALOR_CREDITO = 0 and VALOR_DEBITO = 0", {caixa}), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where VALOR_CREDITO <> 0 or VALOR_DEBITO <> 0"), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 1);
    // The statement line covers the whole settlement: the amount, the client, the lot with the
    // range of instalments, and the mark of being reconciled.
    EXPECT_EQ(value("select cast(VALOR_CREDITO as numeric(15, 2)) || '|' || DESCRICAO || '|' || DOCUMENTO || '|' || CONCILIADO "
                    "from BANCO_CONTA_EXTRATO")
                  .toString()
                  .toStdString(),
              "10200.02|QUITAÇÃO/ANA|B-023 -PARC.1 A 12|S");
    EXPECT_EQ(money("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA = ?", {kHoje}), M("10200.02"));
    EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG"), M("10200.02"));
}

TEST_F(Quitacao, OnAConnectedTerminalEveryPaymentRowGetsANegatedIdentifier)
{
    // The terminal is set as connected before the settlement, since the sign of the new IDs
    // depends on it.
    exec("update or insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 1) matching (ID, ID_EMPRESA)");
    quita(2);
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 12);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID < 0"), 12);
    EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG"), M("10200.02"));
}

TEST_F(Quitacao, PaidOffInstalmentsLoseNothingAndThePaymentsSumToTheMoneyPosted)
{
    plano(1, 12, 12, "888.49");
    // Instalments 11 and 12 were paid off by an earlier amortisation (their payment rows and totals).
    for (int p : {11, 12}) {
        // The earlier payments get the IDs 911 and 912, by which the checks below leave them out.
        exec("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
             "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (?, ?, 1, 1, 1, 1, 0, 0, ?, 888.49)",
             {900 + p, ids[p], kHoje.addDays(-10)});
        exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR, QTD_PAGTOS = 1, DT_ULT_PAGTO = ? where ID = ?", {kHoje.addDays(-10), ids[p]});
    }
    auto f = abre();
    QString vpl;
    QStringList inicio;
    noValorPresente = [&](TfCalcularValorPresente& w) {
        inicio << w.lblParcelaDe->text();
        // Instalment 12 belongs to the sale but is paid off, so it is answered as not found and
        // the start goes back to 1.
        digita(w.EditParcelaApartir, "12");  // paid off: cannot start it
        inicio << dialogs->lastText() << w.EditParcelaApartir->text();
        digita(w.EditTaxaDeIGPM, "2");
        // The box starts out on settling; one click turns it to amortising, which also changes the
        // success message.
        w.cBoxQuitar_Amortizar->click();  // amortise from the first open one
        w.BitBtn1Click();
        vpl = w.EditVPL_mais_IGPM->text();
        w.bbPagar->click();
    };
    seleciona(ids[1]);
    f->btnQuitar->click();
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(inicio, (QStringList{" Parcelas em Aberto :01 / Parcelas restantes 10 | \"Já ocorreu amortização\".",
                                   "Atenção...\nParcela digitada não foi localizada no Lote:23 Quadra: B", "1"}));
    EXPECT_TRUE(dialogs->sawText("PARCELAS AMORTIZADAS COM SUCESSO !!!"));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER in (?, ?)", {ids[11], ids[12]}), 2);
    // Only the ten open instalments get a payment row; 11 and 12 keep the one they had.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID not in (911, 912)"), 10);
    const Money posto = money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID_CAIXA = ?", {caixa});
    EXPECT_EQ(TValidateEdit::Texto(posto, 2), vpl);
    EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG where ID not in (911, 912)"), posto);
    // Ten instalments of 888,49, due one to ten months off at 1 %, plus 2 % of IGP-M:
    // 8.415,16 x 1,02 = 8.583,46.
    EXPECT_EQ(posto, M("8583.46"));
}

// A failure of the engine leaves nothing of the settlement and is told once, in the program's
// words: a program's own refusal (at the fifth payment) as it says it, a value too large for
// its column not in the engine's English.
TEST_F(Quitacao, AFailureAtTheFifthPaymentLeavesNothing)
{
    plano(1, 12, 12, "888.49");
    exec("create exception E_TESTE_QUITA 'falha de teste'");
    // The first trigger lets four rows in and raises at the fifth, with part of the work done. The
    // second assigns 70000 to a smallint, whose limit is 32767, so the engine itself raises an
    // overflow at the first row.
    const struct {
        const char* gatilho;
        const char* dito;
    } casos[] = {
        {"as begin if ((select count(*) from LANCAMENTO_A_RECEBER_PG) >= 4) then exception E_TESTE_QUITA; end",
         "Erro ao Quitar/Amortizar o Lote:\n"},
        {"as declare variable x smallint; begin x = 70000; end",
         "Erro ao Quitar/Amortizar o Lote:\nAtenção... Um valor é maior do que o campo comporta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.gatilho);
        exec(QStringLiteral("create trigger TR_TESTE_QUITA for LANCAMENTO_A_RECEBER_PG active before insert position 99 ")
             + QString::fromLatin1(c.gatilho));
        const QString antes = estado();
        auto f = abre();
        noValorPresente = [](TfCalcularValorPresente& w) { w.bbPagar->click(); };
        dialogs->clear();
        // Reset so that a leftover value cannot pass for this round's outcome. The plan is not
        // rebuilt between rounds, as a failed settlement must leave it whole.
        quitou = false;
        seleciona(ids[1]);
        f->btnQuitar->click();
        EXPECT_FALSE(quitou);
        const QString ditos = dialogs->texts().join("|");
        EXPECT_TRUE(ditos.contains(QString::fromUtf8(c.dito))) << ditos.toStdString();
        // "out of range" belongs to the engine's own wording for the overflow, which must not
        // reach the operator.
        EXPECT_FALSE(ditos.contains("out of range")) << ditos.toStdString();
        EXPECT_FALSE(dialogs->sawText("LOTE QUITADO COM SUCESSO !!!"));
        EXPECT_EQ(estado(), antes);
        // The trigger is dropped so that the next round can create one under the same name.
        exec("drop trigger TR_TESTE_QUITA");
    }
}

TEST_F(Quitacao, AnInstalmentPaidAtAnotherStationWhileTheDialogIsUpRefusesTheSettlementWithNothingWritten)
{
    plano(1, 4, 4, "250.00");
    auto f = abre();
    // A separate connection, so that the payment is committed by someone else while this program
    // still holds what it read.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_quitacao");
    QString antes;
    // The instalment the other station pays; 0 means it stays out, as on the second try.
    int pagaNaOutra = 1;
    // While the settlement dialog is up, the other station takes the payment of an instalment.
    naQuitacao = [&](TfLancamentosAReceberBaixa_LotesQuitar&) {
        if (pagaNaOutra == 0) return;
        pagaNaOutraEstacao(outra, ids[pagaNaOutra]);
        // Taken after the other station's payment: that one has to survive, and nothing else may
        // be added.
        antes = estado();
    };
    noValorPresente = [](TfCalcularValorPresente& w) { w.bbPagar->click(); };
    seleciona(ids[1]);
    f->btnQuitar->click();
    EXPECT_FALSE(quitou);
    EXPECT_TRUE(dialogs->sawText("Este lote foi alterado em outra estação; confira e repita a operação."))
        << dialogs->texts().join("|").toStdString();
    EXPECT_FALSE(dialogs->sawText("LOTE QUITADO COM SUCESSO !!!"));
    // The conflict is told as a change made elsewhere, not as an error of the engine.
    EXPECT_FALSE(dialogs->sawText("Erro ao Quitar/Amortizar o Lote:"));
    EXPECT_EQ(estado(), antes);
    // Only the other station's payment is there.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {ids[1]}), M("250.00"));

    // Repeated on the sale as it now is: the three open instalments are settled, at their own present value.
    pagaNaOutra = 0;
    dialogs->clear();
    // Instalment 1 is now paid, so the second try starts from the second one.
    seleciona(ids[2]);
    f->btnQuitar->click();
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER <> ?", {ids[1]}), 3);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {ids[1]}), 1);
    const Money desta = money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER <> ?", {ids[1]});
    EXPECT_EQ(desta, money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID_CAIXA = ?", {caixa}));
    // 250,00 each, counted from the first one settled, one, two and three months at 1 %:
    // 247,52 + 245,08 + 242,65.
    EXPECT_EQ(desta, M("735.25"));
}

// A partly paid instalment owes its balance: the window shows it, the present value discounts
// it, and the settlement pays it once (40,00 of the first of three 100,00 already received).
TEST_F(Quitacao, APartlyPaidInstalmentCountsAndIsSettledAtItsBalance)
{
    plano(1, 3, 3, "100.00");
    // The 40,00 go in both as a payment row and as the receivable's paid total, so that the two
    // agree before the settlement begins.
    exec("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (901, ?, 1, 1, 1, 1, 0, 0, ?, 40)",
         {ids[1], kHoje.addDays(-3)});
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 40, QTD_PAGTOS = 1, DT_ULT_PAGTO = ? where ID = ?", {kHoje.addDays(-3), ids[1]});
    // A receipt of the client with the sale's number is no part of it.
    receber(123, kAna, kHoje.addMonths(1), "500.00", "0", "C", 0, 0, 2);
    auto f = abre();
    QStringList vistos;
    noValorPresente = [&](TfCalcularValorPresente& w) {
        // 60,00 + 100,00 + 100,00 = 260,00. The client's receipt of 500,00 under the same number
        // is not in it, and the partly paid instalment still counts as one of the three.
        vistos << w.EditSaldoRestante->text() << w.lblSomaAPartir->text() << w.EditParcelasRestante->text();
        w.bbGravarClick();
        vistos << w.EditVPL->text();
        w.bbPagar->click();
    };
    seleciona(ids[1]);
    f->btnQuitar->click();
    // At 1 % a month: the 60,00 the first owes, due next month, is 59,41; the second, two months
    // off, 98,03; the third, three months off, 97,06.
    EXPECT_EQ(vistos, (QStringList{"260,00", "A partir desta parcela |Saldo Financiado : R$ 260,00", "3", "254,50"}))
        << dialogs->texts().join("|").toStdString();
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    // The row 901 is the earlier payment of 40,00, so it is left out to reach the one the
    // settlement wrote.
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID <> 901", {ids[1]}), M("59.41"));
    // The discount is measured against the balance and not the full value: 60,00 - 59,41 = 0,59.
    EXPECT_EQ(money("select VALOR_DESCONTO from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID <> 901", {ids[1]}),
              M("0.59"));
    EXPECT_EQ(pago(2), M("98.03"));
    EXPECT_EQ(pago(3), M("97.06"));
    // The cash takes in 59,41 + 98,03 + 97,06 = 254,50; the 40,00 received before are not posted
    // again.
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID_CAIXA = ?", {caixa}), M("254.50"));
    // Every instalment of the sale settled exactly: nothing owed, nothing paid twice.
    for (int p : {1, 2, 3})
        EXPECT_EQ(money("select VALOR + TOTAL_JUROS + TOTAL_MULTA + TOTAL_OUTROS + TOTAL_HONORARIOS - TOTAL_DESCONTO - TOTAL_PAGO from "
                        "LANCAMENTO_A_RECEBER where ID = ?",
                        {ids[p]}),
                  Money())
            << p;
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where TIPO_LANCAMENTO = 'C' and coalesce(TOTAL_PAGO, 0) = 0 and coalesce(IND_QUITADO, 'N') <> 'S'"), 1);
    // The partly paid one is settled by the operation as the others: marked so (its payment is
    // in the lot's statement of payments).
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 123 and TIPO_LANCAMENTO = 'L' and IND_QUITADO = 'S'"), 3);
}

// Reversing one payment of a settlement: the books stay whole. Every instalment's paid total is
// the sum of its payment rows, and the cash holds exactly the payments still tied to it.
TEST_F(Quitacao, ReversingOnePaymentOfTheSettlementLeavesConsistentBooks)
{
    plano(1, 3, 3, "100.00");
    auto f = abre();
    noValorPresente = [](TfCalcularValorPresente& w) { w.bbPagar->click(); };
    seleciona(ids[1]);
    f->btnQuitar->click();
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    const int pg2 = value("select ID from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {ids[2]}).toInt();
    // The reversal asks for a supervisor's password, and this is the answer waiting for it.
    dialogs->supervisorPasswords = {financas_teste::kSenha};
    const bool estornou = BaixaReceber::Estorna(f.get(), pg2, BaixaReceber::Carteira::Receber, true);
    SCOPED_TRACE(dialogs->texts().join("|").toStdString());
    // These comparisons come before the check that the reversal went through, because they have to
    // hold either way: a refused reversal may not leave half of its work behind.
    for (int p : {1, 2, 3})
        EXPECT_EQ(money("select coalesce(TOTAL_PAGO, 0) from LANCAMENTO_A_RECEBER where ID = ?", {ids[p]}),
                  money("select coalesce(sum(VALOR), 0) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {ids[p]}))
            << p << (estornou ? " reversed" : " refused");
    // Both sides are tied to the same cash, so a reversed payment must leave the movement and the
    // payment rows together.
    EXPECT_EQ(money("select coalesce(sum(VALOR_CREDITO), 0) from CAIXA_MOVIMENTO where ID_CAIXA = ?", {caixa}),
              money("select coalesce(sum(VALOR), 0) from LANCAMENTO_A_RECEBER_PG where ID_CAIXA = ?", {caixa}));
    ASSERT_TRUE(estornou);
    // 99,01 + 98,03 + 97,06 came in; the 98,03 of the second went out again.
    EXPECT_EQ(money("select coalesce(sum(VALOR_CREDITO), 0) from CAIXA_MOVIMENTO where ID_CAIXA = ?", {caixa}), M("196.07"));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {ids[2]}), 0);
}

TEST_F(Quitacao, TheViewTellsAnUnsettledLotAndPrintsTheSettledOnesTotals)
{
    plano(1, 3, 3, "100.00");
    lote(1, 5, kAna);  // never settled
    auto f = abre();
    noValorPresente = [](TfCalcularValorPresente& w) { w.bbPagar->click(); };
    seleciona(ids[1]);
    f->btnQuitar->click();
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    QStringList vistos;
    naVisao = [&](TfMostrar_Dados_Lotes_QuitadosAmortizados& v) {
        for (int i = 0; i < v.cboxLotes->count(); ++i) vistos << v.cboxLotes->itemText(i);
        // The settlement is dated today, so the period from yesterday to today holds its payments.
        v.dtpInicio->setDate(kHoje.addDays(-1));
        v.dtpFim->setDate(kHoje);
        for (int i = 0; i < v.cboxLotes->count(); ++i) {
            v.cboxLotes->setCurrentIndex(i);
            dialogs->clear();
            // With nothing to show the view gives its message and raises `EAbort`. It is caught
            // here so that the loop goes on to the next lot. The settled lot adds no text, as its
            // report goes to `docs`.
            try {
                v.bbVisualizarClick();
            } catch (const EAbort&) {
                vistos << dialogs->lastText();
            }
        }
        // Index 1 is lot 23, the settled one; lot 5 comes before it in the list.
        v.cboxLotes->setCurrentIndex(1);
        v.bbGradeExportacaoClick();
    };
    int exportadas = -1;
    // The export hook is replaced by a counter and taken off after the click, because it refers to
    // a local variable of this test. The start at -1 tells a hook never called from an export of
    // no rows.
    GradeExportacaoOffice() = [&exportadas](QWidget*, TClientDataSet* ds) { exportadas = ds->RecordCount(); };
    f->btnDemonstrativo->click();
    GradeExportacaoOffice() = nullptr;
    EXPECT_EQ(exportadas, 3) << "the lot's payments go to the office grid";
    ASSERT_EQ(vistos.size(), 3) << vistos.join("|").toStdString() << " " << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(vistos.mid(0, 2), (QStringList{"Lote : 005 - Quadra: B", "Lote : 023 - Quadra: B"}));
    EXPECT_EQ(vistos[2], "Atenção...\nNenhum registro a ser visualizado.");
    ASSERT_EQ(docs.size(), 1u);
    const QStringList t = docs[0].texts();
    const Money soma = money("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG");
    EXPECT_TRUE(t.contains("Demonstrativo de Pagamentos")) << t.join("|").toStdString();
    EXPECT_TRUE(t.contains(TValidateEdit::Texto(soma, 2))) << "the paid total";
    EXPECT_TRUE(t.contains("300,00")) << "the instalments' total";
    EXPECT_TRUE(t.contains("Quantidade de registros : 3"));
}

// Development 12 lot 3 of the same buyer gives the settled sale's number 123 too: its view shows
// none of the other lot's payments.
TEST_F(Quitacao, TheViewOfALotWhoseNumberMeetsASettledOnesShowsNothingOfIt)
{
    plano(1, 3, 3, "100.00");
    // The sale's number is the development followed by the lot, so 12 and 3 read the same as 1 and
    // 23. Only the development and the lot themselves tell the two sales apart.
    lote(12, 3, kAna);
    auto f = abre();
    noValorPresente = [](TfCalcularValorPresente& w) { w.bbPagar->click(); };
    seleciona(ids[1]);
    f->btnQuitar->click();
    ASSERT_TRUE(quitou) << dialogs->texts().join("|").toStdString();
    QStringList vistos;
    naVisao = [&](TfMostrar_Dados_Lotes_QuitadosAmortizados& v) {
        v.dtpInicio->setDate(kHoje.addDays(-1));
        v.dtpFim->setDate(kHoje);
        for (int i = 0; i < v.cboxLotes->count(); ++i) {
            v.cboxLotes->setCurrentIndex(i);
            dialogs->clear();
            try {
                v.bbVisualizarClick();
                // A view that did open reports how many payments it loaded; one that had nothing
                // reports its message instead.
                vistos << v.cboxLotes->itemText(i) + ": " + QString::number(DMClient2->cdsConsulta_A_Receber_PG->RecordCount());
            } catch (const EAbort&) {
                vistos << v.cboxLotes->itemText(i) + ": " + dialogs->lastText();
            }
        }
    };
    f->btnDemonstrativo->click();
    EXPECT_EQ(vistos, (QStringList{"Lote : 023 - Quadra: B: 3", "Lote : 003 - Quadra: B: Atenção...\nNenhum registro a ser visualizado."}));
}

// ---------------------------------------------------------------- IGP-M adjustment

class Reajuste : public ContratoLote {
protected:
    void SetUp() override
    {
        ContratoLote::SetUp();
        // Six instalments of 100,00, of which tests adjust from the third on: two come before the
        // start, and the fourth is made partly paid below.
        plano(1, 6, 6);
        // Instalment 4 partly paid (its payment row and its paid total).
        exec("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
             "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) values (904, ?, 1, 1, 1, 1, 0, 0, ?, 10)",
             {ids[4], kHoje.addDays(-5)});
        exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10, QTD_PAGTOS = 1, DT_ULT_PAGTO = ? where ID = ?", {kHoje.addDays(-5), ids[4]});
    }
    // Adjusts by 5 % from instalment 3, the new document type for 3 to 4.
    void reajusta(TfCadClienteDizimista& f)
    {
        noReajuste = [](TfReajusteIGPM& w) {
            digita(w.edtPercentual, "5");
            EXPECT_EQ(w.EditTaxaDeJuros->text(), "1,05000");
            EXPECT_EQ(w.edtValor->text(), "105,00") << "the value follows the percentage";
            // The end of the range limits only the new document type. The new value goes to the
            // unpaid instalments after it as well.
            w.EditParcelaFim->SetValue(4.0);
            w.dblTipoDeDocumento->setCurrentIndex(w.dblTipoDeDocumento->findData(2));
            w.bbGravarClick();
        };
        seleciona(ids[3]);
        f.PainelReceber->btnReajuste->click();
    }
    // Puts one receivable in a single text: value, index, original value, month of the adjustment
    // and document type. Nulls are replaced, since one of them would make the whole text null.
    std::string linha(int parcela)
    {
        return value("select VALOR || '|' || cast(coalesce(INDICE_REAJUSTE, 0) as numeric(15, 2)) || '|' || "
                     "cast(coalesce(VALOR_ORIGINAL, 0) as numeric(15, 2)) || '|' || trim(coalesce(MES_ANO_REAJUSTE, '')) || '|' || "
                     "ID_TIPO_DOCUMENTO from LANCAMENTO_A_RECEBER where ID = ?",
                     {ids[parcela]})
            .toString()
            .toStdString();
    }
};

TEST_F(Reajuste, UnpaidInstalmentsFromTheStartGetTheNewValueInAnyLocale)
{
    // One locale writes decimals with a comma and the other with a point; neither the figures on
    // show nor the values stored may follow it.
    for (const QLocale& local : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(local.name().toStdString());
        // Undoes the round before. The paid totals are left as they are, so instalment 4 is still
        // the partly paid one.
        exec("update LANCAMENTO_A_RECEBER set VALOR = 100, INDICE_REAJUSTE = 0, VALOR_ORIGINAL = 0, MES_ANO_REAJUSTE = '', "
             "ID_TIPO_DOCUMENTO = 1");
        // A default `QLocale` takes the one in force at this moment, kept so that it can be put
        // back before the checks.
        const QLocale antes;
        QLocale::setDefault(local);
        auto f = abre();
        dialogs->clear();
        reajustou = false;
        reajusta(*f);
        QLocale::setDefault(antes);
        EXPECT_TRUE(reajustou) << dialogs->texts().join("|").toStdString();
        EXPECT_TRUE(dialogs->sawText("Reajuste efetuado com sucesso !!!"));
        EXPECT_EQ(linha(3), "105.00|1.05|100.00|04/2026|2");
        EXPECT_EQ(linha(4), "100.00|0.00|0.00||1") << "partly paid";
        EXPECT_EQ(linha(5), "105.00|1.05|100.00|04/2026|1") << "past the range: the value, not the type";
        EXPECT_EQ(linha(6), "105.00|1.05|100.00|04/2026|1");
        EXPECT_EQ(linha(2), "100.00|0.00|0.00||1") << "before the start";
    }
}

// Instalments of different values (the plan's last one carries the cents of its division; one
// already adjusted before): each is corrected by the index on what it owes, none takes the
// value of the instalment selected.
TEST_F(Reajuste, EachUnpaidInstalmentIsCorrectedOnItsOwnValue)
{
    // 100,04 stands for a last instalment that carries the cents, 110,00 for one adjusted before.
    // The one selected is still 100,00, so copying its 105,00 to the others would show.
    exec("update LANCAMENTO_A_RECEBER set VALOR = 100.04 where ID = ?", {ids[6]});
    exec("update LANCAMENTO_A_RECEBER set VALOR = 110.00 where ID = ?", {ids[5]});
    auto f = abre();
    reajusta(*f);
    ASSERT_TRUE(reajustou) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(linha(3), "105.00|1.05|100.00|04/2026|2");
    // The original value kept is the one from just before this adjustment, 110,00.
    EXPECT_EQ(linha(5), "115.50|1.05|110.00|04/2026|1") << "110,00 x 1,05";
    EXPECT_EQ(linha(6), "105.04|1.05|100.04|04/2026|1") << "100,04 x 1,05 = 105,042";
    EXPECT_EQ(linha(4), "100.00|0.00|0.00||1") << "partly paid";
}

TEST_F(Reajuste, RentalsAdjustOnlyRentReceivables)
{
    // Only instalment 5 becomes a rent receivable, while the one selected, 3, does not. With the
    // rental module on, 3 and 6 must therefore stay untouched.
    exec("update LANCAMENTO_A_RECEBER set TIPO_LANCAMENTO = 'A' where ID = ?", {ids[5]});
    // Leaves February and March 2026 as the only months stored, so that "the latest" and "not
    // stored" are certain.
    exec("delete from IGPM");
    exec("insert into IGPM (ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) values (1, 2, 2026, 1, 0, 3.2)");
    exec("insert into IGPM (ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) values (2, 3, 2026, 1, 0, 4.5)");
    DMClient->bModuloImobiliaria = true;
    auto f = abre();
    QStringList vistos;
    noReajuste = [&](TfReajusteIGPM& w) {
        // The window is not on the screen here, so `isVisible` would be false in any case;
        // `isVisibleTo` tells whether the field would show along with its window.
        vistos << (w.dtReajuste->isVisibleTo(&w) ? "mês" : "sem mês") << w.dtReajuste->date().toString("MM/yyyy");
        // The latest stored month on show; a chosen month's own twelve months; 0 for one not stored.
        vistos << w.edtPercentual->text() << w.EditTaxaDeJuros->text() << w.edtValor->text();
        w.dtReajuste->setDate(QDate(2026, 2, 1));
        w.btnCarregar->click();
        vistos << w.edtPercentual->text() << w.edtValor->text();
        w.dtReajuste->setDate(QDate(2025, 2, 1));
        // February 2025 is not stored: the percentage falls to 0, the index to 1,00000, and the
        // value goes back to 100,00.
        w.btnCarregar->click();
        vistos << w.EditTaxaDeJuros->text() << w.edtValor->text();
        // The typed 5 % takes the place of the loaded figure, so that the stored result is the
        // 105,00 the other tests know.
        digita(w.edtPercentual, "5");
        Q_EMIT w.EditTaxaDeJuros->editingFinished();
        w.dblTipoDeDocumento->setCurrentIndex(w.dblTipoDeDocumento->findData(2));
        w.bbGravarClick();
    };
    seleciona(ids[3]);
    f->PainelReceber->btnReajuste->click();
    DMClient->bModuloImobiliaria = false;
    EXPECT_EQ(vistos, (QStringList{"mês", "04/2026", "4,5000", "1,04500", "100,00", "3,2000", "103,20", "1,00000", "100,00"}));
    EXPECT_TRUE(reajustou) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(linha(5), "105.00|1.05|100.00|04/2026|2");
    EXPECT_EQ(linha(3), "100.00|0.00|0.00||1");
    EXPECT_EQ(linha(6), "100.00|0.00|0.00||1");
}

TEST_F(Reajuste, AFailureAtTheThirdUpdateChangesNothing)
{
    exec("create exception E_TESTE_REAJ 'falha de teste'");
    // The trigger lets an update through while the document type stays the same and raises when it
    // changes, here from 1 to 2. Whatever the adjustment wrote before that has to be undone.
    exec("create trigger TR_TESTE_REAJ for LANCAMENTO_A_RECEBER active before update position 99 as begin "
         "if (new.ID_TIPO_DOCUMENTO <> old.ID_TIPO_DOCUMENTO) then exception E_TESTE_REAJ; end");
    const QString antes = estado();
    auto f = abre();
    reajusta(*f);
    EXPECT_FALSE(reajustou);
    EXPECT_TRUE(dialogs->sawText("Erro SQL")) << dialogs->texts().join("|").toStdString();
    EXPECT_FALSE(dialogs->sawText("Reajuste efetuado com sucesso !!!"));
    EXPECT_EQ(estado(), antes);
}

TEST_F(Reajuste, TheInputChecksComeBeforeAnything)
{
    const QString antes = estado();
    auto f = abre();
    QStringList vistos;
    // Each press of the button gets one check further: no document type, then a zero value, then
    // the question, answered with no. The question comes last, so the operator is asked only about
    // input that can be applied.
    noReajuste = [&](TfReajusteIGPM& w) {
        w.bbGravarClick();
        vistos << dialogs->lastText();
        w.dblTipoDeDocumento->setCurrentIndex(0);
        w.edtValor->SetValue(0.0);
        w.bbGravarClick();
        vistos << dialogs->lastText();
        w.edtValor->SetValue(50.0);
        dialogs->answers = {IDNO};
        w.bbGravarClick();
        vistos << dialogs->lastText();
    };
    seleciona(ids[3]);
    f->PainelReceber->btnReajuste->click();
    EXPECT_EQ(vistos, (QStringList{"Atenção...\nÉ necessário informar o Tipo de Documento.",
                                   "Atenção...\nÉ necessário um valor maior que zero (0).",
                                   "Deseja realmente aplicar o indice de reajuste ?"}));
    EXPECT_FALSE(reajustou);
    EXPECT_EQ(estado(), antes);
}

}  // namespace contrato_lote_teste

namespace contrato_lote_teste {

TEST_F(ContratoLote, AFailureLinkingTheNewInstalmentsUndoesTheWholeRenegotiation)
{
    plano(1, 4, 4);
    exec("create exception E_TESTE_RENEG 'falha de teste'");
    // The trigger fails the link between a new instalment and the lot, a late step, so the
    // replaced instalments and the collection rows must all come back with it.
    exec("create trigger TR_TESTE_RENEG for LT_LOTE_LANCAMENTO_A_RECEBER active before insert position 99 as begin "
         "exception E_TESTE_RENEG; end");
    const QString antes = estado();
    auto f = abre();
    // Starts as true, so the check below also proves that the callback ran.
    bool confirmou = true;
    naRenegociacao = [&](TfRenegociarDivida& w) {
        w.dblEmpresa_Cobranca->setCurrentIndex(0);
        Q_EMIT w.dblEmpresa_Cobranca->activated(0);
        digita(w.edtHonorarios, "10");
        digita(w.edtDespesasCobranca, "5");
        w.btCalcular->click();
        w.bbGravarClick();
        confirmou = w.bConfirmar;
    };
    seleciona(ids[1]);
    f->btnRenegociacao->click();
    EXPECT_FALSE(confirmou);
    EXPECT_TRUE(dialogs->sawText("Erro SQL")) << dialogs->texts().join("|").toStdString();
    EXPECT_FALSE(dialogs->sawText("Parcelas renegociadas com sucesso!"));
    EXPECT_EQ(estado(), antes);
}

}  // namespace contrato_lote_teste

namespace contrato_lote_teste {

TEST_F(Quitacao, TheSettlementChecksItsChoicesBeforeWriting)
{
    plano(1, 3, 3);
    // One snapshot serves both cases, as neither may write anything.
    const QString antes = estado();
    auto f = abre();
    struct Caso {
        bool banco;
        bool tipo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {true, true, "Atenção...\nO campo Plano de Contas deve ser preenchido."},
        {false, false, "Atenção...\nNão é permitido Informar o Tipo de Pagamento."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        naQuitacao = [&c](TfLancamentosAReceberBaixa_LotesQuitar& q) {
            // The account is chosen first and the plan of accounts emptied after it, so the plan
            // is the one thing missing when the save is pressed.
            if (c.banco) {
                q.rbBanco->setChecked(true);
                q.dblContaBancaria->setCurrentIndex(0);
                q.DBLcboxPlanoConta->setCurrentIndex(-1);
            }
            // Takes off the payment type that `modal` had already chosen.
            if (!c.tipo) q.dblTipoPagamento->setCurrentIndex(-1);
        };
        noValorPresente = [](TfCalcularValorPresente& w) { w.bbPagar->click(); };
        dialogs->clear();
        // Set to true beforehand, so that false can only come from the dialog having run and
        // refused.
        quitou = true;
        seleciona(ids[1]);
        f->btnQuitar->click();
        EXPECT_FALSE(quitou);
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(estado(), antes);
    }
}

TEST_F(ContratoLote, TheLotWindowsFitTheScreen)
{
    // The windows are built but never shown, and freed with the list.
    std::vector<std::unique_ptr<QDialog>> janelas;
    janelas.push_back(std::make_unique<TfRenegociarDivida>());
    janelas.push_back(std::make_unique<TfCalcularValorPresente>());
    janelas.push_back(std::make_unique<TfLancamentosAReceberBaixa_LotesQuitar>());
    janelas.push_back(std::make_unique<TfReajusteIGPM>());
    janelas.push_back(std::make_unique<TfMostrar_Dados_Lotes_QuitadosAmortizados>());
    for (const auto& j : janelas) {
        // The minimum size hint is the least the layout can shrink to. The height is checked a
        // second time as the window opens, because a window that could shrink may still start out
        // too tall. The limit is 1366 wide and 708 high.
        EXPECT_LE(j->minimumSizeHint().width(), 1366) << j->objectName().toStdString();
        EXPECT_LE(j->minimumSizeHint().height(), 768 - 60) << j->objectName().toStdString();
        EXPECT_LE(j->height(), 768 - 60) << j->objectName().toStdString();
    }
}

}  // namespace contrato_lote_teste
