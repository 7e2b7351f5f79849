// The receivables report form in its twelve models over one small month: the instalments of
// two clients with terms on both sides of the bands' edges, a payment of the days, and the
// filters and the client code as an operator types them.
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ReportsFixture.h"
#include "data/ConfiguracoesGerais.h"
#include "platform/Clock.h"
#include "platform/ClientDataSet.h"
#include "platform/report/Report.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uParamRelLancamentosAReceber.h"
#include "shell/base/uGradeExportacaoOffice.h"
#include "tests/support/TestPython.h"
#include "tests/support/TitulosDeTeste.h"

namespace {

// Shared month for the tests below: SetUp fixes the clock, fills the database and shows the form
// with March 2026 as its period; a test then changes filters or rows and previews a model by its
// index, 0 to 11. Inside the period lie four instalments of company 1, worth 1000,00 in all with
// 250,00 still open (100 + 0 + 20 + 130). Many expected figures come from these sums, so a changed
// amount or date here moves results in several tests.
class ReceberModelos : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the rows would be inserted after a failed preparation. GoogleTest still runs TearDown
        // then, where f.reset() on an empty pointer does nothing.
        if (HasFatalFailure()) return;
        // The default rate depends on today: on 31 March the four instalments of the month are all
        // past their due dates.
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        Vendedor(1, "CARLA VENDAS", 3550308);
        // BRUNO's city, 3509502, is the one city given to this region and ANA's is outside it, so
        // the region filter can tell the two clients apart.
        Regiao(10, 1, "CAMPINAS", {3509502});
        Exec("INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'VAREJO')");
        Exec("INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (2, 'VIP')");
        Cliente(100, "ANA FESTA", 3550308);
        Cliente(101, "BRUNO", 3509502);
        Exec("UPDATE CLIENTE SET RAZAO = 'ANA EVENTOS LTDA' WHERE ID = 100");
        // A company name of blanks has to count as none, which the collection sheets are tested
        // for; the second client type gives the 'VIP' filter one client to find.
        Exec("UPDATE CLIENTE SET RAZAO = '   ', ID_CLIENTETIPO = 2 WHERE ID = 101");
        // Terms (due date less issue date): -5, 30, 31 and 211 days.
        Titulo(1, 100, QDate(2026, 3, 10), QDate(2026, 3, 15), "100.00", "0", "C");
        // Paid in full: it adds 50,00 to what there was to receive and nothing to the balance, and
        // the sheets of open instalments leave it out.
        Titulo(2, 100, QDate(2026, 3, 11), QDate(2026, 2, 9), "50.00", "50.00", "O");
        Titulo(3, 101, QDate(2026, 3, 12), QDate(2026, 2, 9), "20.00", "0", "L");
        // Partly paid: 830,00 less 700,00 leaves 130,00. The 700,00 has its own payment row below,
        // dated 18 March, which the receipts models list.
        Titulo(4, 101, QDate(2026, 3, 20), QDate(2025, 8, 21), "830.00", "700.00", "C");
        Titulo(5, 101, QDate(2026, 4, 20), QDate(2026, 3, 1), "999.00", "0", "C");  // due after the period
        Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S')");
        Exec("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_DESCONTO, VALOR_MULTA, "
             "VALOR_OUTROS, VALOR_HONORARIOS) VALUES (4, 1, 1, 1, 1, 0, 0, '2026-03-18', 700.00, 0, 0, 0, 0, 0)");
        // Title 2 was settled before the month: its payment is no receipt of the days.
        Exec("UPDATE LANCAMENTO_A_RECEBER SET DT_ULT_PAGTO = '2026-02-27' WHERE ID = 2");
        db->Exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {2}));
        // The form is built and shown once the client types and the region are stored, since tests
        // later look up 'VIP' and 'CAMPINAS' in its combo boxes.
        f = std::make_unique<TfParamRelLancamentosAReceber>();
        f->EsperaVelarimMs = 0;
        f->show();
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        // The form goes before the base class takes down what the form was working with.
        f.reset();
        // A test may leave here a lambda that captures its own local variables by reference; those
        // are gone by now, so the hook must not outlive the test.
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // Stores one instalment of company 1 and salesperson 1. The due date comes before the issue
    // date in the arguments, but after it in the SQL. The number is derived from the id: id 4
    // becomes note 9004 and document 'DOC4', by which tests find its row again.
    void Titulo(int id, int cliente, const QDate& vencimento, const QDate& emissao, const char* valor, const char* pago,
                const char* tipo)
    {
        // Chained arg() calls fill the lowest free placeholder, so their order must follow %1 to
        // %8; %1 stands twice, once as the id and once inside 'DOC%1'. The last call takes four
        // strings at once, which keeps a percent sign in one of them from being read as a
        // placeholder.
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                            "ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, NUM_DOCUMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
                            "DT_VENCIMENTO, VALOR, TOTAL_PAGO) VALUES (%1, 1, %2, 1, 0, 1, 1, '%3', %4, 'DOC%1', 1, 1, '%5', "
                            "'%6', %7, %8)")
                 .arg(id).arg(cliente).arg(QString::fromLatin1(tipo)).arg(9000 + id)
                 .arg(emissao.toString(Qt::ISODate), vencimento.toString(Qt::ISODate), QString::fromLatin1(valor),
                      QString::fromLatin1(pago)));
    }
    // The tests check the returned pointer before they read from it, as a model that gave no
    // preview has no document to look at.
    const ReportDocument* Visualiza(int modelo) { return VisualizaModelo(*f, modelo); }

    std::unique_ptr<TfParamRelLancamentosAReceber> f;
};

TEST_F(ReceberModelos, EveryModelPreviewsItsOwnTitle)
{
    // Indexed by model number, so the position of an entry matters; nullptr skips the title check
    // for models 1, 2, 5 and 9. The comparison is with the whole text of a printed item, so
    // doubled blanks and accents count.
    const char* titulos[] = {
        "Relatório de Contas à Receber - Simples",
        nullptr,  // the detailed listing: checked by its rows below
        nullptr,
        "Relatório de Lançamentos a Receber - Detalhado Agrupado  por Vencimento",
        "Relatório de Lançamentos a Receber - Detalhado Agrupado  por Emissão",
        nullptr,
        "Relatório de  Contas à Receber - Conbrança Empresa",
        "Relatório de  Contas à Receber - Conbrança do Vendedor(a).",
        "Relatório de  Contas à Receber - Pagos \"Agrupado por Dia\"",
        nullptr,
        "Relatório de Contas à Receber - Detalhado Agrupado por Quantidade de Parcelas",
        "Relatório de Contas à Receber - Detalhado Agrupado por Número do Documento",
    };
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(m);
        // Emptied for each model, so that an "Erro SQL" found below belongs to the model just run.
        dialogs->clear();
        const ReportDocument* doc = Visualiza(m);
        ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
        EXPECT_FALSE(dialogs->sawText("Erro SQL")) << Juntos(dialogs->texts()).toStdString();
        const QStringList t = doc->texts();
        if (titulos[m]) EXPECT_TRUE(t.contains(QString::fromUtf8(titulos[m]))) << Juntos(t).toStdString();
        EXPECT_TRUE(t.contains("Período de : 01/03/2026 à 31/03/2026")) << Juntos(t).toStdString();
        EXPECT_TRUE(t.contains("BUFFET ALEGRIA LTDA"));
    }
    // One preview for each model: a model that opened two, or opened one again, would pass the
    // checks above but not this count.
    EXPECT_EQ(previewCount, 12);
}

TEST_F(ReceberModelos, TermBandsAndTheDefaultRateOfTheListings)
{
    // 100 (-5 days) and 50 (30 days) up to 30; 20 (31 days) in the second; 830 (211) in the last.
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc);
    // One amount for each band, in the order of Rotulos(). Bands without instalments still print
    // "R$ 0,00". The eight amounts add up to the month's 1000,00; the 999,00 due in April is in
    // none of them.
    const QStringList esperado{"R$ 150,00", "R$ 20,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 0,00", "R$ 830,00"};
    const QStringList rotulos = TEstatisticaPrazo::Rotulos();
    // The two lists are read side by side, so a new band label needs its amount in esperado too,
    // or the index runs past its end.
    for (int i = 0; i < rotulos.size(); ++i) EXPECT_EQ(TextsOf(*doc, rotulos[i]), QStringList{esperado[i]}) << rotulos[i].toStdString();
    // Balance 100 + 20 + 130 of 1000 to receive.
    EXPECT_EQ(TextsOf(*doc, "rlInadimplencia"), QStringList{"Inadimplência Período : 25,00 %"});
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"ANA FESTA", "ANA FESTA", "BRUNO", "BRUNO"}));  // by due date

    // The grouped models write the same sums into their own labels.
    for (const auto& [modelo, sufixo] : {std::pair{2, "agrupacli"}, {3, "agrupavenc"}, {5, "agrupavend"}, {10, "agrupacli"}}) {
        // For the grouped models the first and last bands are enough to show that the sums reach
        // the right labels. Models 2 and 10 share the suffix "agrupacli", so both are looked up as
        // "rl30agrupacli" and "rl211agrupacli".
        SCOPED_TRACE(modelo);
        const ReportDocument* g = Visualiza(modelo);
        ASSERT_TRUE(g);
        EXPECT_EQ(TextsOf(*g, QStringLiteral("rl30") + QString::fromLatin1(sufixo)), QStringList{"R$ 150,00"});
        EXPECT_EQ(TextsOf(*g, QStringLiteral("rl211") + QString::fromLatin1(sufixo)), QStringList{"R$ 830,00"});
    }
}

// The default rate is what is already overdue over what there is to receive: an open
// instalment not yet due (or due today) is no default.
TEST_F(ReceberModelos, TheDefaultRateCountsOnlyOverdueBalances)
{
    // One day with the rate expected on it. The overdue balance is the same for both columns, but
    // the divisor is not: the collection sheet leaves out the paid 50,00, so it divides by 950
    // where the listings divide by 1000.
    struct Caso {
        QDate hoje;
        const char* listagens;  // 1000 to receive
        const char* cobranca;   // the salesperson's collection sheet lists the open ones: 950
    };
    // Open balances: 100 due 10/03, 20 due 12/03, 130 due 20/03 (50 due 11/03 is paid).
    const Caso casos[] = {{QDate(2026, 3, 1), "0,00 %", "0,00 %"},
                          {QDate(2026, 3, 10), "0,00 %", "0,00 %"},
                          {QDate(2026, 3, 11), "10,00 %", "10,53 %"},
                          {QDate(2026, 3, 13), "12,00 %", "12,63 %"},
                          {QDate(2026, 3, 31), "25,00 %", "26,32 %"}};
    // The collection sheet last: choosing it leaves the form on the open instalments.
    for (const auto& [modelo, sufixo] : {std::pair{0, ""}, {1, ""}, {2, "agrupacli"}, {7, ""}}) {
        // On 10 March the 100,00 is due that very day and the rate is still zero. On the 11th it
        // is overdue: 100 / 1000 = 10,00 % and 100 / 950 = 10,53 %. On the 13th the 20,00 has
        // joined it, giving 12,00 % and 12,63 %.
        for (const Caso& c : casos) {
            SCOPED_TRACE(modelo);
            SCOPED_TRACE(c.hoje.toString(Qt::ISODate).toStdString());
            // The form stays open while the day changes, so the rate has to be worked out from the
            // clock at each preview and not kept from an earlier one.
            Clock::SetFixed(QDateTime(c.hoje, QTime(9, 30)));
            const ReportDocument* doc = Visualiza(modelo);
            ASSERT_TRUE(doc);
            const QString taxa = QString::fromUtf8(modelo == 7 ? c.cobranca : c.listagens);
            EXPECT_EQ(TextsOf(*doc, QStringLiteral("rlInadimplencia") + QString::fromLatin1(sufixo)),
                      QStringList{QStringLiteral("Inadimplência Período : ") + taxa});
        }
    }
}

// Two clients named alike are two groups: each with its own id and its own sums.
TEST_F(ReceberModelos, ClientsNamedAlikeAreGroupedApartByTheirIds)
{
    Cliente(102, "ANA FESTA", 3550308);
    // Due after both instalments of client 100, so in order of name and date the three rows of the
    // two Anas follow one another. A group that broke on the name alone would join them into one
    // balance of 140,00.
    Titulo(6, 102, QDate(2026, 3, 14), QDate(2026, 3, 1), "40.00", "0", "C");
    struct Caso {
        int modelo;
        QStringList ids, saldos;  // no balance row in the document summary
    };
    const Caso casos[] = {
        {2, {"100", "102", "101"}, {"Saldo: 100,00", "Saldo: 40,00", "Saldo: 150,00"}},
        // By the number of instalments in arrears first: two for Ana (100) and Bruno, one for the other Ana.
        {10, {"100", "101", "102"}, {"Saldo: 100,00", "Saldo: 150,00", "Saldo: 40,00"}},
        {11, {"100", "102", "101"}, {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        const ReportDocument* doc = Visualiza(c.modelo);
        ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
        QStringList ids = TextsOf(*doc, "RLDBClienteID_CLIENTE");
        // Keeps the last word of the text: a caption followed by a blank and "100" gives "100",
        // and a bare "100" stays as it is.
        for (QString& i : ids) i = i.section(u' ', -1);  // after the caption, when there is one
        EXPECT_EQ(ids, c.ids) << Juntos(doc->texts()).toStdString();
        // An empty list means that the model has no such row, so nothing is compared for model 11.
        if (!c.saldos.isEmpty()) EXPECT_EQ(TextsOf(*doc, "rlSomaSaldoCliente"), c.saldos);
    }
}

// The filters are tried one after another on the same form, and each is put back to its first
// entry before the next; otherwise two would act together and the expected rows would be wrong.
TEST_F(ReceberModelos, ClientGroupsSumTheirOwnRowsAndTheFiltersNarrowThem)
{
    const ReportDocument* doc = Visualiza(2);
    ASSERT_TRUE(doc);
    // Nothing here sets the order by hand: choosing the model moved it to this entry.
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 1) << "grouped by client: name, then due date";
    const QStringList t = doc->texts();
    // ANA: 150 original, 100 balance; BRUNO: 850 original, 150 balance.
    EXPECT_EQ(TextsOf(*doc, "rlSomaValorCliente"), (QStringList{"Vl.Original: 150,00", "Vl.Original: 850,00"})) << Juntos(t).toStdString();
    EXPECT_EQ(TextsOf(*doc, "rlSomaSaldoCliente"), (QStringList{"Saldo: 100,00", "Saldo: 150,00"}));

    // Only balances, only the 'Loteamentos' origin, only one client.
    f->cboxFiltroSaldo->setCurrentIndex(2);  // "Somente Saldados"
    // Instalment 2 is the one paid in full, so its due date is the single row left.
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBDT_VENCIMENTO"), QStringList{"11/03/2026"});
    // The printed line repeats the filters in force. Here just the balance filter is set; the
    // origin shows as empty where the other unset filters show "Nenhum".
    EXPECT_EQ(TextsOf(*doc, "rlFiltro").join(' '),
              "Filtros por (Saldo = \"Somente Saldados\" -- por Documento = \"Nenhum\" -- por Municipio = \"Nenhum\" -- por Origem = \"\" -- por Região = \"Nenhum\")");
    f->cboxFiltroSaldo->setCurrentIndex(0);
    // Instalment 3 is the only one stored with TIPO_LANCAMENTO 'L'.
    f->cboxCupomOS->setCurrentIndex(4);
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBDT_VENCIMENTO"), QStringList{"12/03/2026"});
    f->cboxCupomOS->setCurrentIndex(0);
    // findText gives -1 for a missing entry, which would leave the combo box without a selection;
    // the check on the names below would then have to notice it.
    f->comboTipoCliente->setCurrentIndex(f->comboTipoCliente->findText("VIP"));
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"BRUNO", "BRUNO"}));
    f->comboTipoCliente->setCurrentIndex(0);
    // The region reaches the rows through the client's city: both of BRUNO's instalments stay and
    // both of ANA's drop out.
    f->cboxRegiaoVendedor->setCurrentIndex(f->cboxRegiaoVendedor->findText("CAMPINAS"));
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"BRUNO", "BRUNO"}));
    f->cboxRegiaoVendedor->setCurrentIndex(0);
    f->edtCodigoCliente->setText("100");
    doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"ANA FESTA", "ANA FESTA"}));
}

TEST_F(ReceberModelos, CollectionSheetsShowTheCompanyNameWhenThereIsOneAndModelSevenTheNumber)
{
    // Choosing this model also changes the form: the next two checks find the balance filter and
    // the order moved. Instalment 2 has no balance, so three rows are left, one of ANA and two of
    // BRUNO.
    const ReportDocument* doc = Visualiza(6);
    ASSERT_TRUE(doc);
    EXPECT_EQ(f->cboxFiltroSaldo->currentIndex(), 1) << "the collection sheets take only balances";
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 7);
    // ANA has a company name, BRUNO only blanks; ANA's 30-day instalment is paid.
    EXPECT_EQ(TextsOf(*doc, "RLDBRazao"), QStringList{"ANA EVENTOS LTDA"});
    EXPECT_EQ(TextsOf(*doc, "RLDBNome"), (QStringList{"BRUNO", "BRUNO"}));
    EXPECT_EQ(TextsOf(*doc, "rlFiltroCobrancaVendedorRegiao"), QStringList{"Região = (\"Nenhum\")"});
    // Model 6 prints the kind of document in this column, while model 7 prints the note number,
    // 9001 for instalment 1. value(0) gives an empty string for an empty list, so a missing item
    // fails the comparison and does not crash.
    EXPECT_EQ(TextsOf(*doc, "RLDBDocumento").value(0), "DOC. PROMISSÓRIA");

    doc = Visualiza(7);
    ASSERT_TRUE(doc);
    // The column captions repeat under each city.
    EXPECT_EQ(TextsOf(*doc, "rlDocumento"), (QStringList{"Nº Cupom", "Nº Cupom"}));
    EXPECT_TRUE(TextsOf(*doc, "RLDBDocumento").contains("9001")) << Juntos(TextsOf(*doc, "RLDBDocumento")).toStdString();
    EXPECT_EQ(TextsOf(*doc, "rlObs").value(0), "Observações     ");
}

TEST_F(ReceberModelos, TheSettingShowsTheCompanyNameInTheListings)
{
    // The row changes after the form was built, so the settings are loaded again before the
    // preview. Without the setting, the same first row reads "ANA FESTA", as the test of the term
    // bands expects.
    Exec("UPDATE CONFIGURACOES_GERAIS SET CONTA_RECEBER_VER_RAZAO = 'S' WHERE ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    const ReportDocument* doc = Visualiza(0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME").value(0), "ANA EVENTOS LTDA");
}

TEST_F(ReceberModelos, PaymentsOfTheDaysListTheirPaymentTypes)
{
    // The 700,00 paid on instalment 4 is the one receipt in March. The 50,00 of instalment 2 is
    // dated in February and must not raise the total.
    const ReportDocument* doc = Visualiza(8);
    ASSERT_TRUE(doc);
    EXPECT_EQ(f->rgOrdem->ItemIndex(), 4);
    const QStringList memo = TextsOf(*doc, "RLMemoTipoPagamento");
    ASSERT_FALSE(memo.isEmpty());
    EXPECT_TRUE(memo.join('\n').contains("DINHEIRO -- 700,00")) << Juntos(memo).toStdString();
    EXPECT_FALSE(DMClient2->sds_Con_2Camadas->Active()) << "the summary is closed after the print";
    EXPECT_EQ(TextsOf(*doc, "rlTotalRecebido"), QStringList{"Total Geral Recebido : 700,00"});
    ASSERT_TRUE(Visualiza(9));
}

TEST_F(ReceberModelos, ThePerDocumentSummaryRunsInAnyOrderTheOperatorChose)
{
    for (int ordem : {3, 7}) {
        SCOPED_TRACE(ordem);
        dialogs->clear();
        // The order is chosen first and the model after it, so the summary has to run with an
        // order it did not pick. Models 2, 6 and 8 are seen elsewhere in these tests to set an
        // order of their own.
        f->rgOrdem->SetItemIndex(ordem);
        f->rgModeloRelatorio->SetItemIndex(11);
        // The count must rise by exactly one before previews.back() is read; otherwise the
        // document of the earlier order, or no document at all, would be examined.
        const int antes = previewCount;
        f->bbVisualizar->click();
        EXPECT_FALSE(dialogs->sawText("Erro SQL")) << Juntos(dialogs->texts()).toStdString();
        ASSERT_EQ(previewCount, antes + 1);
        const ReportDocument& doc = previews.back();
        // Original values by client: 100 + 50 for ANA and 20 + 830 for BRUNO. The open total of
        // 250,00 is 100 + 20 + 130. Neither may depend on the order of the rows.
        EXPECT_EQ(TextsOf(doc, "rlValorCliente"), (QStringList{"150,00", "850,00"})) << Juntos(doc.texts()).toStdString();
        EXPECT_EQ(TextsOf(doc, "rlSaldoGeral"), QStringList{"250,00"});
    }
}

TEST_F(ReceberModelos, ThePerDocumentSummarysBalanceCountsTheChargesAndTheDiscount)
{
    // Settled with 5,00 of interest, and settled with a discount of 130,00: nothing owed.
    Exec("UPDATE LANCAMENTO_A_RECEBER SET TOTAL_JUROS = 5, TOTAL_PAGO = 55 WHERE ID = 2");
    // Repeated because the total paid has changed from 50 to 55, and only after the update, so
    // that the payments agree with the new total.
    db->Exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {2}));
    Exec("UPDATE LANCAMENTO_A_RECEBER SET TOTAL_DESCONTO = 130 WHERE ID = 4");
    f->rgModeloRelatorio->SetItemIndex(11);
    const int antes = previewCount;
    f->bbVisualizar->click();
    ASSERT_EQ(previewCount, antes + 1) << Juntos(dialogs->texts()).toStdString();
    const ReportDocument& doc = previews.back();
    // Instalment 2: 50 + 5 - 55 = 0; without the interest it would show -5,00. Instalment 4: 830 -
    // 130 - 700 = 0; without the discount it would still owe 130,00. That leaves 100,00 for ANA,
    // 20,00 for BRUNO and 120,00 in all.
    EXPECT_EQ(TextsOf(doc, "RLDBDocumentoSALDO_REC"), (QStringList{"100,00", "0,00", "20,00", "0,00"})) << Juntos(doc.texts()).toStdString();
    EXPECT_EQ(TextsOf(doc, "rlSaldoCliente"), (QStringList{"100,00", "20,00"}));
    EXPECT_EQ(TextsOf(doc, "rlSaldoGeral"), QStringList{"120,00"});
}

TEST_F(ReceberModelos, BadClientCodeEmptyMonthAndReversedPeriodStopWithTheirMessages)
{
    // A code that is not a number has to stop both buttons, hence the same message twice and no
    // preview.
    f->edtCodigoCliente->setText("12a");
    f->bbVisualizar->click();
    f->bbGradeExportacao->click();
    EXPECT_EQ(dialogs->texts().count("Atenção.. código do Cliente não localizado."), 2) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(previewCount, 0);

    dialogs->clear();
    // The asterisk passes as a client code: the message that follows is about the empty month and
    // not about the client. No instalment is due in January.
    f->edtCodigoCliente->setText("*");
    f->dtpInicio->setDate(QDate(2026, 1, 1));
    f->dtpFim->setDate(QDate(2026, 1, 31));
    f->bbVisualizar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
    EXPECT_EQ(previewCount, 0);

    dialogs->clear();
    // The final date is still 31 January, so the period now runs backwards. This is stopped with
    // its own message, not with the one for an empty month.
    f->dtpInicio->setDate(QDate(2026, 2, 1));
    f->bbVisualizar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção... data inicio deve ser menor ou igual a data final.");

    // Enter on a code of nobody clears the name and says so; on a known one it fills the name.
    dialogs->clear();
    f->edtCodigoCliente->setText("555");
    // setText alone does not raise this signal, so it is emitted by hand in place of the Enter
    // key.
    Q_EMIT f->edtCodigoCliente->returnPressed();
    EXPECT_TRUE(dialogs->sawText("Atenção.. código do Cliente não localizado."));
    EXPECT_TRUE(f->LClienteDescricao->text().isEmpty());
    f->edtCodigoCliente->setText("101");
    Q_EMIT f->edtCodigoCliente->returnPressed();
    EXPECT_EQ(f->LClienteDescricao->text(), "BRUNO") << Juntos(dialogs->texts()).toStdString();
}

TEST_F(ReceberModelos, ExportOfficeShowsEachModelsRows)
{
    std::vector<std::pair<TClientDataSet*, int>> grades;
    // Takes the place of the export window and notes which data set it was handed. The rows are
    // counted at the moment of the call, since a later export may change or close the data set; -1
    // would show that none was given.
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { grades.push_back({ds, ds ? ds->RecordCount() : -1}); };
    for (int m : {0, 8, 11}) {
        f->rgModeloRelatorio->SetItemIndex(m);
        f->bbGradeExportacao->click();
    }
    ASSERT_EQ(grades.size(), 3u) << Juntos(dialogs->texts()).toStdString();
    // The listing exports its four instalments, the receipts model the single March payment, and
    // the summary by document four rows from a data set of its own.
    EXPECT_EQ(grades[0].first, DMClient2->cdsConsulta_A_Receber);
    EXPECT_EQ(grades[0].second, 4);
    EXPECT_EQ(grades[1].first, DMClient2->cdsConsulta_A_Receber_PG);
    EXPECT_EQ(grades[1].second, 1);
    EXPECT_EQ(grades[2].first, RelClient().cdsRelLanctoRecCLienteResumo);
    EXPECT_EQ(grades[2].second, 4);
    EXPECT_EQ(esperaIniciada, 3);
}

// The export window over the consultation writes what it shows: the columns' captions (never
// the fields' names), dates as dd/mm/yyyy, money with its thousands and two decimals, an
// empty date empty; the spreadsheet keeps money as numbers in that format.
TEST_F(ReceberModelos, ExportOfficeWritesTheCaptionsAndTheValuesAsTheGridShowsThem)
{
    // Above a thousand, the amount shows the thousands separator, and the balance becomes 1830 -
    // 700 = 1130. The date of the last payment is set to null to test an empty cell.
    Exec("UPDATE LANCAMENTO_A_RECEBER SET VALOR = 1830.00, DT_ULT_PAGTO = NULL WHERE ID = 4");
    QTemporaryDir dir;
    const QString xlsx = QDir(dir.path()).filePath("receber.xlsx");
    const QString csv = QDir(dir.path()).filePath("receber.csv");
    // The names are listed in the order in which the two exports are triggered below: first the
    // spreadsheet, then the CSV.
    dialogs->files = {xlsx, csv};
    QStringList titulosNaJanela;
    // Runs in place of the modal window: it notes the captions of the visible columns, then
    // triggers both exports while the window still exists. Hidden columns are left out, so the
    // files must leave them out too.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* g = qobject_cast<TfGradeExportacaoOffice*>(d)) {
            for (int c = 0; c < g->Grid->model()->columnCount(); ++c)
                if (!g->Grid->isColumnHidden(c)) titulosNaJanela << g->Grid->model()->headerData(c, Qt::Horizontal).toString();
            g->mnExportarExcel->trigger();
            g->mnExportarCSV->trigger();
        }
        return 1;
    };
    f->rgModeloRelatorio->SetItemIndex(0);
    f->bbGradeExportacao->click();
    ASSERT_TRUE(QFile::exists(xlsx)) << Juntos(dialogs->texts()).toStdString();

    QProcess py;
    // The sheet is read back by another program, openpyxl, and printed as JSON: rows of cells,
    // each cell a pair of value and number format. Dates are turned into text first, because JSON
    // has no type for them.
    py.start(PythonDosTestes(), {"-c",
                                 "import json,sys,openpyxl\n"
                                 "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "print(json.dumps([[[c.value if not hasattr(c.value,'isoformat') else str(c.value),"
                                 "c.number_format] for c in r] for r in ws.iter_rows()]))\n",
                                 xlsx});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray linhas = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    // Title 5 falls due in April and must not be here. This check also catches output that is not
    // valid JSON, which would give an empty array.
    ASSERT_EQ(linhas.size(), 5);  // the titles and the four instalments of the period
    QStringList titulos;
    for (const auto& c : linhas[0].toArray()) titulos << c.toArray()[0].toString();
    EXPECT_EQ(titulos, titulosNaJanela);
    // Signs of a field's name leaking in place of its caption: an 'x' followed by a capital
    // letter, or an underscore.
    for (const QString& t : titulos) {
        EXPECT_FALSE(t.isEmpty());
        EXPECT_FALSE(t.size() > 1 && t[0] == 'x' && t[1].isUpper()) << t.toStdString();
        EXPECT_FALSE(t.contains('_')) << "a field's name: " << t.toStdString();
    }
    for (const char* t : {"Valor Parcela", "Valor", "% Reajuste IGP-M", "Marcar", "Dt.Vencimento", "Dt.Últ.Pagto.", "Nome"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
    // The row of instalment 4.
    QJsonArray linha;
    // The row is found by its document number, so the test does not depend on the order of the
    // rows or the position of the columns.
    for (int r = 1; r < linhas.size(); ++r)
        for (int c = 0; c < titulos.size(); ++c)
            if (titulos[c] == "Nº Documento" && linhas[r].toArray()[c].toArray()[0].toString() == "DOC4") linha = linhas[r].toArray();
    ASSERT_FALSE(linha.isEmpty());
    auto celula = [&](const char* titulo) { return linha[titulos.indexOf(QString::fromUtf8(titulo))].toArray(); };
    EXPECT_DOUBLE_EQ(celula("Valor Parcela")[0].toDouble(), 1830.0);
    EXPECT_EQ(celula("Valor Parcela")[1].toString(), "#,##0.00");
    EXPECT_DOUBLE_EQ(celula("Saldo a Pagar")[0].toDouble(), 1130.0);
    // A date is a date in the sheet, shown as the grid shows it.
    EXPECT_EQ(celula("Dt.Vencimento")[0].toString(), "2026-03-20 00:00:00");
    EXPECT_EQ(celula("Dt.Vencimento")[1].toString(), "dd/mm/yyyy");
    EXPECT_TRUE(celula("Dt.Últ.Pagto.")[0].isNull());
    EXPECT_DOUBLE_EQ(celula("% Reajuste IGP-M")[0].toDouble(), 0.0);
    EXPECT_EQ(celula("Nome")[0].toString(), "BRUNO");

    QFile f2(csv);
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    // Rows end in CR LF and fields are parted by semicolons. The last row ends the same way or
    // not; SkipEmptyParts drops the empty piece that a final line end would leave.
    const QStringList csvLinhas = QString::fromUtf8(f2.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(csvLinhas.size(), 5);
    EXPECT_EQ(csvLinhas[0].split(';'), titulos);
    QStringList doc4;
    for (const QString& l : csvLinhas)
        if (l.split(';').value(titulos.indexOf("Nº Documento")) == "DOC4") doc4 = l.split(';');
    // As many fields as captions: a stray semicolon inside a value would shift the columns and
    // fail here before the values are compared by position.
    ASSERT_EQ(doc4.size(), titulos.size());
    // The CSV holds text as the grid shows it, so 1830 appears with its separators here, while the
    // spreadsheet keeps the plain number.
    EXPECT_EQ(doc4[titulos.indexOf("Valor Parcela")], "1.830,00");
    EXPECT_EQ(doc4[titulos.indexOf("Valor")], "1.830,00");
    EXPECT_EQ(doc4[titulos.indexOf("Dt.Vencimento")], "20/03/2026");
    EXPECT_EQ(doc4[titulos.indexOf("Dt.Últ.Pagto.")], "");
    EXPECT_EQ(doc4[titulos.indexOf("% Reajuste IGP-M")], "0");
}

// Column titles and figures print whole in every model, also with amounts of five figures.
TEST_F(ReceberModelos, EveryModelPrintsItsTitlesAndFiguresWhole)
{
    // Wide amounts put the columns under strain: 12.345,67 in a row also makes the sums of its
    // group and of the report longer.
    Exec("UPDATE LANCAMENTO_A_RECEBER SET VALOR = 12345.67 WHERE ID = 1");
    Exec("UPDATE LANCAMENTO_A_RECEBER SET VALOR = 1830.00 WHERE ID = 4");
    for (int m = 0; m < 12; ++m) {
        const ReportDocument* doc = Visualiza(m);
        ASSERT_TRUE(doc) << m;
        for (const ReportPage& p : doc->pages)
            for (const ReportItem& it : p.items)
                EXPECT_FALSE(it.kind == ReportItem::Kind::Text && it.clip)
                    << m << ": " << it.name.toStdString() << " [" << it.text.toStdString() << "]";
    }
}

TEST_F(ReceberModelos, EveryRightAlignedFigureKeepsItsDistanceFromTheTextAfterIt)
{
    // A figure or its caption flush right in its column, and the next column's text on the same
    // line: at least about two millimetres between them, so that "1.234,50" and "DUPLICATA" do not
    // read as one word.
    constexpr qreal kMinimo = 8;
    Exec("UPDATE LANCAMENTO_A_RECEBER SET VALOR = 12345.67 WHERE ID = 1");
    // The stretch of the line that the text itself takes up, which is often narrower than the
    // item's rectangle. It points into the document's pages, so it is used only while that
    // document is at hand.
    struct Extensao { qreal esquerda, direita; const ReportItem* item; };
    for (int m = 0; m < 12; ++m) {
        const ReportDocument* doc = Visualiza(m);
        ASSERT_TRUE(doc) << m;
        // With this variable set, each model is also saved as a PDF in that directory to be looked
        // at; the checks are the same either way.
        if (const QString pdf = qEnvironmentVariable("KORVA_TEST_PDF_DIR"); !pdf.isEmpty())
            SaveReportPdf(*doc, pdf + QStringLiteral("/receber_modelo_%1.pdf").arg(m));
        for (const ReportPage& p : doc->pages) {
            std::vector<Extensao> textos;
            for (const ReportItem& it : p.items) {
                if (it.kind != ReportItem::Kind::Text || it.angle != 0 || it.text.trimmed().isEmpty()) continue;
                // The measured width is cut to the rectangle's, so a text too long for its item
                // counts as ending at the item's edge.
                const qreal w = std::min(ReportTextWidth(it.font, it.text), it.rect.width());
                // A text 50 wide in a rectangle from 100 to 180 covers 130 to 180 when aligned
                // right, 115 to 165 when centred and 100 to 150 when aligned left.
                if (it.alignment & Qt::AlignRight) textos.push_back({it.rect.right() - w, it.rect.right(), &it});
                else if (it.alignment & Qt::AlignHCenter) textos.push_back({it.rect.center().x() - w / 2, it.rect.center().x() + w / 2, &it});
                else textos.push_back({it.rect.left(), it.rect.left() + w, &it});
            }
            for (const Extensao& a : textos) {
                // A lead caption ("CNPJ :") stands next to its own value.
                if (!(a.item->alignment & Qt::AlignRight) || a.item->text.trimmed().endsWith(QLatin1Char(':'))) continue;
                for (const Extensao& b : textos) {
                    const QRectF& ra = a.item->rect;
                    const QRectF& rb = b.item->rect;
                    // Same line means that the two overlap in height by more than half of the
                    // first one's. With the first from 10 to 20, one from 13 to 23 shares 7 and
                    // counts, while one from 16 to 26 shares 4 and does not.
                    const bool mesmaLinha = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top()) > ra.height() / 2;
                    // Leaves out texts that begin before the figure ends, with half a unit of
                    // tolerance for rounding: those stand to its left or over it, not after it.
                    if (&a == &b || !mesmaLinha || b.esquerda < a.direita - 0.5) continue;
                    // A figure ending at 180 with the next text at 186 fails with a gap of 6; from
                    // 188 on it passes.
                    EXPECT_GE(b.esquerda - a.direita, kMinimo)
                        << m << ": " << a.item->name.toStdString() << " [" << a.item->text.toStdString() << "] before "
                        << b.item->name.toStdString() << " [" << b.item->text.toStdString() << "]";
                }
            }
        }
    }
}

}  // namespace

namespace {

// The receipts of the days against a hand count: a title paid in two days lists each payment on
// its own day and only those of the period; another company's payment of the same days stays out
// of the rows, the totals and the payment types.
TEST_F(ReceberModelos, ReceiptsOfTheDaysAreThisCompanysPaymentsOfThePeriod)
{
    Exec("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, CNPJ) "
         "VALUES (2, 'OUTRA LTDA', 'OUTRA', 3550308, '22.333.444/0001-55')");
    Exec("INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (2, 'PIX', 'S')");
    Cliente(200, "CLIENTE DA OUTRA", 3550308, 1, 2);
    Titulo(7, 100, QDate(2026, 3, 5), QDate(2026, 2, 20), "300.00", "0", "C");
    // Written out in full because Titulo() always stores company 1, and this instalment belongs to
    // company 2.
    Exec("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
         "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, NUM_DOCUMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
         "TOTAL_PAGO) VALUES (8, 2, 200, 1, 0, 0, 1, 'C', 9008, 'DOC8', 1, 1, '2026-03-01', '2026-03-10', 999, 0)");
    // The columns are instalment id, company, payment number, date and value. For title 7 the
    // payment number also serves as the payment type, so its second payment is type 2, PIX; the
    // payment of title 8 is type 1.
    const char* pagamentos[][5] = {{"7", "1", "1", "2026-02-28", "100.00"},  // before the period
                                   {"7", "1", "2", "2026-03-31", "200.00"},  // the rest on the last day
                                   {"8", "2", "1", "2026-03-18", "999.00"}};  // the other company
    for (const auto& p : pagamentos)
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                            "ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, "
                            "VALOR_DESCONTO, VALOR_MULTA, VALOR_OUTROS, VALOR_HONORARIOS) VALUES (%1, %2, %3, 1, %3, 0, 0, "
                            "'%4', %5, 0, 0, 0, 0, 0)")
                 .arg(p[0], p[1], QString::number(QByteArray(p[0]) == "8" ? 1 : (QByteArray(p[2]) == "1" ? 1 : 2)), p[3], p[4]));
    Exec("UPDATE LANCAMENTO_A_RECEBER_PG SET ID_TIPO_PAGAMENTO = 2 WHERE ID_LANCAMENTO_A_RECEBER = 7 AND PARCELA_PG = 2");
    // Run after the payments are stored, once for each company, with the company's id as the last
    // argument.
    db->Exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {7}, 1));
    db->Exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {8}, 2));

    for (int modelo : {8, 9}) {
        SCOPED_TRACE(modelo);
        const ReportDocument* doc = Visualiza(modelo);
        ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
        // 700 of instalment 4 and 200 of instalment 7. The February payment would make it
        // 1.000,00, and the other company's 999,00 would make it 1.899,00.
        EXPECT_EQ(TextsOf(*doc, "rlTotalRecebido"), QStringList{"Total Geral Recebido : 900,00"}) << Juntos(doc->texts()).toStdString();
        // Both payments that must stay out are of type 1, so if either slipped in, DINHEIRO would
        // show more than 700,00.
        EXPECT_EQ(TextsOf(*doc, "RLMemoTipoPagamento"), (QStringList{"DINHEIRO -- 700,00", "PIX -- 200,00"}));
        if (modelo == 8) {
            // One total for each day with receipts: 18 March, then 31 March, the last day of the
            // period, which must be included.
            EXPECT_EQ(TextsOf(*doc, "rlTotalPagoDia"), (QStringList{"Total Pago Dia : 700,00", "Total Pago Dia : 200,00"}));
            EXPECT_EQ(TextsOf(*doc, "rlQuantidade").value(0).section(u' ', -1), "2");
        }
    }
}

}  // namespace

// Two salespeople named alike are two groups, each summing its own instalments: the collection
// sheets and the listing by salesperson do not add one's balance to the other's.
TEST_F(ReceberModelos, SalespeopleNamedAlikeAreTotalledApart)
{
    // Same name, another id. With the 20,00 moved to the new salesperson, a group that broke on
    // the name would show a single balance of 250,00.
    Vendedor(2, "CARLA VENDAS", 3509502);
    Exec("UPDATE LANCAMENTO_A_RECEBER SET ID_VENDEDOR = 2 WHERE ID = 3");
    // The same two groups are expected from three models; just the name of the footer item that
    // holds the balance differs between the listing and the collection sheets.
    struct Caso {
        int modelo;
        const char* grupo;  // the group footer's balance
        QStringList saldos, ids;
    };
    // Salesperson 1: 100,00 (Ana) + 0,00 (Ana, paid) + 130,00 (Bruno); salesperson 2: Bruno's 20,00.
    const Caso casos[] = {
        {5, "rlSomaSaldoVendedor", {"Saldo: 230,00", "Saldo: 20,00"}, {"1", "2"}},
        {6, "rlSaldoVendedor", {"Saldo: 230,00", "Saldo: 20,00"}, {"1", "2"}},
        {7, "rlSaldoVendedor", {"Saldo: 230,00", "Saldo: 20,00"}, {"1", "2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        const ReportDocument* doc = Visualiza(c.modelo);
        ASSERT_TRUE(doc) << Juntos(dialogs->texts()).toStdString();
        EXPECT_EQ(TextsOf(*doc, c.grupo), c.saldos) << Juntos(doc->texts()).toStdString();
        QStringList ids = TextsOf(*doc, "RLDBVendedorID_VENDEDOR");
        EXPECT_EQ(ids, c.ids);
    }
    // Within salesperson 1 the collection sheet has São Paulo's 100,00 and Campinas' 130,00; the
    // other's Campinas holds its own 20,00.
    const ReportDocument* doc = Visualiza(6);
    ASSERT_TRUE(doc);
    // Campinas comes up under both salespeople, so its total has to start again with the second
    // one: 130,00 and 20,00, never 150,00.
    EXPECT_EQ(TextsOf(*doc, "rlSaldoCidade"), (QStringList{"Saldo: 130,00", "Saldo: 100,00", "Saldo: 20,00"}))
        << Juntos(doc->texts()).toStdString();
}
