// The sales administration reports over one month: four products of one sector (one without
// cost, one only bought), three closed receipts, an open one (counted only where validation is
// ignored) and an incoming note; the four reports, their fragments, the turnover table and its
// orders, the ABC classes and the export.
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PdfTexto.h"
#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "reports/FiltrosCodigoRel.h"
#include "formparts/TRadioGroup.h"
#include "reports/uParamRelVendasAdm.h"
#include "reports/uRelVendasAdm.h"
#include "shell/pasMensagem.h"

namespace {

// Runs the sales administration form over one seeded month and checks the four reports, the
// turnover table and the export. SetUp builds products, receipts and an incoming note with small
// helpers, sets the form to March 2026 and captures previews. Tests choose a model, then read the
// printed texts or the datasets of `RelClient()` that the run has filled. Sales come to 600 + 250
// + 100 = 950, the basis of most expected sums and shares.
class VendasAdm : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        CadastrosDeProduto();
        // The sub-sector row points to sector 5, so the sector has to be stored before it.
        for (const char* s :
             {"UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
              "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'VAREJO') MATCHING (ID)",
              "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT, "
              "COMISSAO, ATIVO) VALUES (900, 1, 'A VISTA', 0, 'S', CURRENT_DATE, 3, 'S')",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'FESTA') MATCHING (IDSETOR)",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (51, 5, 'DECORACAO')"})
            Exec(QString::fromUtf8(s));
        Vendedor(1, "ANA LIMA", 3550308);
        Cliente(100, "CLIENTE SP", 3550308, 1);
        // After the name come cost, sale price, mark-up and stock: bought at 60, sold at 120,
        // which is a mark-up of 100 percent.
        Produto(1, "7890001", "BALAO", "60", "120", "100", "5");
        Produto(2, "7890002", "VELA", "0", "25", "300", "3");    // no cost
        Produto(3, "7890003", "CONFETE", "2", "3", "50", "8");   // bought, never sold
        Produto(4, "7890004", "CHAPEU", "25", "50", "100", "2");
        // The receipt must exist before its items, because `Item` writes the totals back into the
        // receipt's header.
        Venda(1, "2026-03-05", "S");
        Item(1, 1, 1, "5", "120", "60");   // 600
        Item(1, 2, 2, "10", "25", "0");    // 250
        Venda(2, "2026-03-06", "S");
        Item(2, 3, 4, "2", "50", "25");    // 100
        Venda(3, "2026-03-07", "N");       // open: sold nothing yet
        Item(3, 4, 4, "1", "50", "25");    // 50
        // An incoming note ('E') dated 2 March, inside the period, gives the turnover its
        // purchases.
        Exec("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
             "STATUS_NOTA, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) VALUES "
             "(1, 1, 10, '5.102', 0, 1, '1', '1', 'V', 'E', '2026-03-02', '2026-03-02', '10:00:00')");
        ItemNota(1, 1, "10", "60");  // 10 balloons bought at 60
        ItemNota(2, 3, "4", "2");    // 4 confetti at 2
        // The stock typed is what the sales and the purchase left.
        db->Exec(korva::test::EstoqueDepoisDosDocumentos());
        f = std::make_unique<TfParamRelVendasAdm>();
        f->EsperaVelarimMs = 0;
        f->show();
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        f.reset();
        // The export handler of a test refers to that test's locals, so it is removed before they
        // could be used again.
        GradeExportacaoOffice() = nullptr;
        ReportsTest::TearDown();
    }
    // Stores a product in sector 5 and its stock row for company 1. The cost serves as both
    // purchase price and cost price, and both rows get the same prices, so reports reading either
    // table agree.
    void Produto(int id, const char* codbar, const char* nome, const char* custo, const char* venda, const char* markup,
                 const char* estoque)
    {
        // The id is filled in first and the texts together in one call, so a text that held a
        // percent marker would not be expanded again.
        Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, "
                            "ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, MARK_UP, PERC_PERCA, CONSUMO_MEDIO) VALUES (%1, 5, 51, 900, 900, "
                            "900, 900, '%2', '%3', '%3', %4, %4, %5, 'S', '5.102', 1, 0, %6, 10, 1)")
                 .arg(id)
                 .arg(QString::fromLatin1(codbar), QString::fromLatin1(nome), QString::fromLatin1(custo), QString::fromLatin1(venda),
                      QString::fromLatin1(markup)));
        Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (1, %1, %2, 1, %3, %3, %4, 5, 51, 'S')")
                 .arg(id)
                 .arg(QString::fromLatin1(estoque), QString::fromLatin1(custo), QString::fromLatin1(venda)));
    }
    // Opens a receipt for client 100 and salesperson 1 with zero totals, which `Item` fills later.
    // It is stored as an ordinary sale that is not cancelled; `validado` tells a closed receipt
    // ('S') from an open one ('N').
    void Venda(int id, const char* data, const char* validado)
    {
        Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                            "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, VALIDADO, TIPO_OPERACAO, "
                            "PDV_CANCELADO) VALUES (%1, 1, 100, 900, 900, 1, '5.102', 1, 1, '%2', '10:00:00', 0, 0, '%3', 'C', 'N')")
                 .arg(id)
                 .arg(QString::fromLatin1(data), QString::fromLatin1(validado)));
    }
    // Adds an item and has the database work out its total, so 5 at 120 becomes 600. The receipt's
    // header is then brought up to date, which is why the receipt must come first. Numbers go in
    // unquoted and need a decimal point, not a comma.
    void Item(int cupom, int id, int produto, const char* qtd, const char* preco, const char* custo)
    {
        Exec(QStringLiteral("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, VALORDESCONTO, "
                            "VALORACRESCIMO, VALORTOTAL, ID_CFOP) VALUES (%1, %2, 1, %3, %4, %5, %6, 0, 0, %4 * %5, '5.102')")
                 .arg(id).arg(cupom).arg(produto)
                 .arg(QString::fromLatin1(qtd), QString::fromLatin1(preco), QString::fromLatin1(custo)));
        // The receipt's header: its items' totals.
        db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {cupom}));
    }
    // Adds an item to note 1, the only note here. The cost is used as both unit value and cost
    // price, and the total is worked out in SQL: 10 at 60 gives 600.
    void ItemNota(int item, int produto, const char* qtd, const char* custo)
    {
        Exec(QStringLiteral("INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, "
                            "PRECO_CUSTO, VALOR_TOTAL, VALOR_DESCONTO, VALOR_ACRESCIMO) VALUES (%1, 1, %2, '5.102', %3, %4, %4, "
                            "%3 * %4, 0, 0)")
                 .arg(item).arg(produto)
                 .arg(QString::fromLatin1(qtd), QString::fromLatin1(custo)));
    }
    const ReportDocument* Visualiza(int modelo) { return VisualizaModelo(*f, modelo); }
    // Reads the document's text back from its PDF form and passes it through `Simplificado`, for
    // comparisons with printed text. A missing tool is recorded as a failure, but the test goes on
    // with the text it got.
    QString Pdf(const ReportDocument& doc)
    {
        bool sem = false;
        const QString t = Simplificado(PdfTexto(doc, &sem));
        if (sem) ADD_FAILURE() << "pdftotext not installed";
        return t;
    }
    // The column `campo` of every row of `ds`, from its first, as shown.
    static QStringList Coluna(TClientDataSet& ds, const char* campo)
    {
        QStringList l;
        // Leaves the dataset past its last row, so a caller needing a certain row has to locate it
        // afterwards.
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName(QString::fromLatin1(campo)).DisplayText();
        return l;
    }
    std::unique_ptr<TfParamRelVendasAdm> f;
};

TEST_F(VendasAdm, BestSellersPrintTitlePeriodFiltersSumsAndTheSoldMargin)
{
    // The code and the description are set together, as both appear in the printed filter line
    // "1-ANA LIMA".
    f->filtros->Vendedor.codigo->setText("1");
    f->filtros->Vendedor.descricao->setText("ANA LIMA");
    const ReportDocument* doc = Visualiza(TfParamRelVendasAdm::kMaisVendidos);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    TClientDataSet& ds = *RelClient().cdsItensMaisVendido;
    // Most sold quantity first; the open receipt sold nothing yet.
    EXPECT_EQ(Coluna(ds, "DESCRICAOECF"), (QStringList{"VELA", "BALAO", "CHAPEU"}));
    const QString t = Pdf(*doc);
    for (const char* s : {"Listagem de Produtos mais vendidos", "Período de : 01/03/2026 à 31/03/2026",
                          "|Vendedor = 1-ANA LIMA", "| Vendedor(a) = 1", "Quantidade de Itens Selecionados : 3",
                          "950,00",    // sold: 600 + 250 + 100
                          "350,00",    // at cost: 300 + 0 + 50
                          "171,43 %"})  // (950 / 350 - 1) x 100
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // A cost of zero cannot be divided by, so the margin falls back to this fixed text.
    EXPECT_EQ(TfRelItensMaisVendidos::TextoMargemVendida(10, 0), "0000%");

    f->rgOrdem->SetItemIndex(1);  // sold value
    f->bbVisualizar->click();
    // By value the balloons (600) overtake the candles (250), which lead by quantity with 10
    // against 5.
    EXPECT_EQ(Coluna(ds, "DESCRICAOECF"), (QStringList{"BALAO", "VELA", "CHAPEU"}));
}

TEST_F(VendasAdm, TurnoverMergesSalesAndPurchasesInEachOfItsOrders)
{
    f->rgModeloRelatorio->SetItemIndex(TfParamRelVendasAdm::kGiro);
    // The handler is called by hand so that the orders and filter rows match the model before they
    // are checked.
    f->rgModeloRelatorioClick();
    EXPECT_EQ(f->rgOrdem->Items().size(), 5);
    EXPECT_TRUE(f->filtros->Cliente.codigo->isHidden());
    const ReportDocument* doc = Visualiza(TfParamRelVendasAdm::kGiro);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // The steps must come in this order: sales and purchases are both read before the table that
    // joins them is built.
    EXPECT_EQ(f->PassosMensagem, (QStringList{"Aguarde... iniciando processo selecionar vendas.",
                                              "Aguarde... iniciando processo selecionar compras.",
                                              "Aguarde... iniciando processo montar tabela de giro."}));
    // The progress window must be gone once the table is ready.
    EXPECT_TRUE(f->findChildren<TfrmMensagem*>().isEmpty());
    TClientDataSet& g = *RelClient().cdsGiroProdutos;
    // Turnover is the quantity sold over the quantity bought: 5 / 10 is 50 percent. With nothing
    // bought the result is zero instead of a division by zero.
    const struct {
        int id;
        const char *entrada, *saida, *giro;
    } casos[] = {{1, "10,00", "5,00", "50,00 %"},   // 5 sold of 10 bought
                 {2, "0,00", "10,00", "0,00 %"},    // sold, never bought
                 {4, "0,00", "2,00", "0,00 %"},     // the open receipt left out
                 {3, "4,00", "0,00", "0,00 %"}};    // bought, never sold
    // Products 1, 2 and 4 were sold and 1 and 3 bought; product 1 is in both and must form a
    // single row.
    ASSERT_EQ(g.RecordCount(), 4);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        // The reads below use the current row, so a product that is not found has to end the test
        // here.
        ASSERT_TRUE(g.Locate("id", c.id));
        EXPECT_EQ(g.FieldByName("Entrada_Qtd").DisplayText(), c.entrada);
        EXPECT_EQ(g.FieldByName("Saida_Qtd").DisplayText(), c.saida);
        EXPECT_EQ(g.FieldByName("xGiro_Qtd").DisplayText(), c.giro);
    }
    EXPECT_TRUE(Pdf(*doc).contains("50,00 %"));
    EXPECT_TRUE(Pdf(*doc).contains(QString::fromUtf8("Análise do Giro de Produtos")));
    // Each order lists the largest value first.
    const char* campos[] = {"Saida_Qtd", "Saida_PrVenda", "Saida_PrCusto", "Entrada_Qtd", "Entrada_PrCusto"};
    // The order's index also picks the column to check, so `campos` must stay in the sequence of
    // the form's orders.
    for (int o = 0; o < 5; ++o) {
        SCOPED_TRACE(o);
        f->rgOrdem->SetItemIndex(o);
        f->bbVisualizar->click();
        // Starts above the seeded sums so that the first row passes. Equal neighbours are allowed,
        // since several products share a zero.
        Money anterior = Money::parse("999999");
        for (g.First(); !g.Eof(); g.Next()) {
            const Money v = g.FieldByName(QString::fromLatin1(campos[o])).AsMoney();
            EXPECT_LE(v, anterior);
            anterior = v;
        }
    }
}

TEST_F(VendasAdm, TheMessageWindowIsFreedWhenThePurchaseQueryFails)
{
    // Renaming a column that the purchase query reads makes that query fail while the sales query
    // still works.
    Exec("ALTER TABLE NOTAFISCAL_ITEM ALTER COLUMN PRECO_CUSTO TO PRECO_CUSTO_X");
    f->rgModeloRelatorio->SetItemIndex(TfParamRelVendasAdm::kGiro);
    f->rgModeloRelatorioClick();
    // Builds the table without a preview, so what is checked is the building step alone.
    f->MontaGiro();
    EXPECT_TRUE(Juntos(dialogs->texts()).contains("Produtos Giro COMPRA"));
    // All three steps are announced even though the second fails, so the table is still built from
    // what was read.
    EXPECT_EQ(f->PassosMensagem.size(), 3);
    EXPECT_TRUE(f->findChildren<TfrmMensagem*>().isEmpty());
    // The balloons, candles and hats were sold; the confetti would come only from the purchases
    // and is absent.
    EXPECT_EQ(RelClient().cdsGiroProdutos->RecordCount(), 3);  // the sales alone
}

TEST_F(VendasAdm, AbcSharesRunningSharesClassesAndColours)
{
    const ReportDocument* doc = Visualiza(TfParamRelVendasAdm::kCurvaABC);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // 600, 250 and 100 of the 950 the closed receipts sold.
    EXPECT_EQ(TextsOf(*doc, "rlParticipacao"), (QStringList{"63,158 %", "26,316 %", "10,526 %"}));
    // Each row adds its share to those before it: 63,158 + 26,316 = 89,474, and the last row
    // reaches 100.
    EXPECT_EQ(TextsOf(*doc, "rlAcumulado"), (QStringList{"63,158 %", "89,474 %", "100,000 %"}));
    // The class follows the running share, not the row's own: 63,158 is within 70 (A), 89,474
    // within 90 (B), and 100 lies beyond (C).
    EXPECT_EQ(TextsOf(*doc, "rlClasse"), (QStringList{"A", "B", "C"}));
    // A second run of the same layout starts the running share again.
    {
        // Both renderings use one form object, so a running share kept from the first would push
        // the second past 100 percent.
        TfRelCurvaABCVenda rel;
        const ReportDocument um = rel.RLReport().render();
        const ReportDocument dois = rel.RLReport().render();
        EXPECT_EQ(TextsOf(dois, "rlAcumulado"), TextsOf(um, "rlAcumulado"));
    }
    const QString t = Pdf(*doc);
    EXPECT_TRUE(t.contains("Curva ABC - Produtos com maior margem lucrativa")) << t.toStdString();
    EXPECT_TRUE(t.contains("950,00")) << t.toStdString();
    const struct {
        double acumulado;
        const char* classe;
    } limites[] = {{69.99, "A"}, {70.0, "A"}, {70.01, "B"}, {90.0, "B"}, {90.01, "C"}};
    // The limits belong to the lower class: exactly 70 is still A and exactly 90 is still B.
    for (const auto& l : limites) EXPECT_EQ(TDMRelClient::ClasseABC(l.acumulado), l.classe) << l.acumulado;
    // Each row's band on its class's colour: sky blue, cream, silver.
    QList<QColor> cores;
    // Only filled rectangles of the detail band count, which leaves one colour per product row in
    // printing order.
    for (const ReportPage& p : doc->pages)
        for (const ReportItem& it : p.items)
            if (it.band == "RLBandDetalhe" && it.kind == ReportItem::Kind::Rect && it.brush.isValid()) cores << it.brush;
    EXPECT_EQ(cores, (QList<QColor>{QColor(166, 202, 240), QColor(255, 251, 240), QColor(192, 192, 192)}));
}

TEST_F(VendasAdm, ProfitPrintsTheProductWithoutCost)
{
    const ReportDocument* doc = Visualiza(TfParamRelVendasAdm::kLucro);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_FALSE(Juntos(dialogs->texts()).contains("Erro SQL"));
    TClientDataSet& ds = *RelClient().cdsLucroProduto;
    // The three products sold by closed receipts; the confetti was never sold and has no row.
    EXPECT_EQ(ds.RecordCount(), 3);
    ASSERT_TRUE(ds.Locate("ID", 2));
    // With a cost of 0 the LUCRO field is null while `xvl_total` still has a value, and the row
    // must be printed all the same.
    EXPECT_TRUE(ds.FieldByName("LUCRO").IsNull());
    EXPECT_EQ(ds.FieldByName("xvl_total").AsMoney(), Money::parse("250"));  // (25 - 0) x 10
    const QString t = Pdf(*doc);
    EXPECT_TRUE(t.contains("VELA")) << t.toStdString();
    EXPECT_TRUE(t.contains("Lucratividade dos Produtos Vendidos")) << t.toStdString();
}

TEST_F(VendasAdm, MarkupRangeFragmentsAndLeavingTheRangeOutOfTurnover)
{
    f->cboxMarkup->setChecked(true);
    // Called by hand after the box is ticked; the handler is what brings the two range fields into
    // view.
    f->cboxMarkupClick();
    EXPECT_FALSE(f->edtMarkupInicio->isHidden());
    f->edtMarkupInicio->setText("99");
    // Typed in the Brazilian manner, with a point for thousands and a comma for decimals, so it
    // must be read as 1000.5.
    f->edtMarkupFim->setText("1.000,5");
    const SqlFragment q = f->FragmentoConsulta();
    EXPECT_TRUE(q.sql.contains("P.MARK_UP >= ?")) << q.sql.toStdString();
    // The values stand in the order of their question marks, and the range supplies the last two.
    EXPECT_EQ(q.values.mid(q.values.size() - 2), (QVariantList{99.0, 1000.5}));

    f->edtMarkupFim->setText("150");
    // For the turnover this box turns the range round: products from 99 to 150 are left out
    // instead of kept.
    f->cboxMarkupTiraDoRel->setChecked(true);
    f->rgModeloRelatorio->SetItemIndex(TfParamRelVendasAdm::kGiro);
    f->rgModeloRelatorioClick();
    ASSERT_NE(Visualiza(TfParamRelVendasAdm::kGiro), nullptr) << Juntos(dialogs->texts()).toStdString();
    // Mark-ups 100 (balloon, hat) lie inside: the candle (300) and the confetti (50) are left.
    TClientDataSet& g = *RelClient().cdsGiroProdutos;
    QStringList ids;
    for (g.First(); !g.Eof(); g.Next()) ids << g.FieldByName("id").AsString();
    // Sorted as text because this test is about which products remain, not about their order.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"2", "3"}));
    // The other reports ignore that box.
    ASSERT_NE(Visualiza(TfParamRelVendasAdm::kMaisVendidos), nullptr);
    // The range works as an ordinary filter here and keeps the two products with mark-up 100; the
    // candles with 300 drop out.
    EXPECT_EQ(Coluna(*RelClient().cdsItensMaisVendido, "DESCRICAOECF"), (QStringList{"BALAO", "CHAPEU"}));

    // Text that is not a number must be reported to the user when the preview is asked for.
    f->edtMarkupInicio->setText("abc");
    f->bbVisualizar->click();
    EXPECT_TRUE(Juntos(dialogs->texts()).contains("não é um número")) << Juntos(dialogs->texts()).toStdString();
}

TEST_F(VendasAdm, ExportShowsTheDatasetEachReportPrints)
{
    TClientDataSet* mostrado = nullptr;
    GradeExportacaoOffice() = [&mostrado](QWidget*, TClientDataSet* ds) { mostrado = ds; };
    TDMRelClient& rel = RelClient();
    // Listed in the order of the form's models, since the loop index selects both the model and
    // the expected dataset.
    TClientDataSet* esperados[] = {rel.cdsItensMaisVendido, rel.cdsGiroProdutos, rel.cdsCupomVendaCurvaABC, rel.cdsLucroProduto};
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(m);
        f->rgModeloRelatorio->SetItemIndex(m);
        f->rgModeloRelatorioClick();
        // Cleared each time, so a click that exports nothing cannot pass with the dataset of the
        // round before.
        mostrado = nullptr;
        f->bbGradeExportacao->click();
        EXPECT_EQ(mostrado, esperados[m]);
        // Fatal, because the next line uses the pointer.
        ASSERT_TRUE(mostrado);
        EXPECT_FALSE(mostrado->IsEmpty());
    }
}

TEST_F(VendasAdm, FilterRowsTextsAndTheirAllLinks)
{
    // Fills a filter row as a chosen record would, with code and name. The client's code field is
    // read-only for the user, but `setText` still writes to it.
    auto poe = [](const TFiltrosCodigoRel::TLinha& l, const char* codigo, const char* nome) {
        l.codigo->setText(QString::fromLatin1(codigo));
        l.descricao->setText(QString::fromLatin1(nome));
    };
    TFiltrosCodigoRel& r = *f->filtros;
    EXPECT_TRUE(r.Cliente.codigo->isReadOnly());
    EXPECT_TRUE(r.Fornecedor.codigo->isHidden());
    poe(r.Cliente, "100", "CLIENTE SP");
    poe(r.Produto, "1", "BALAO");
    poe(r.Setor, "5", "FESTA");
    poe(r.SubSetor, "51", "DECORACAO");
    // The exact text, with the rows in form order and no bar after the last one.
    EXPECT_EQ(f->TextoParametros(), "|Cliente = 100-CLIENTE SP |Produto = 1-BALAO |Setor = 5-FESTA |Sub-Setor = 51-DECORACAO");
    // Of the four rows filled, only the client appears in this second text.
    EXPECT_EQ(f->TextoOutros(), " | Cliente = 100");
    ASSERT_NE(Visualiza(TfParamRelVendasAdm::kMaisVendidos), nullptr);
    // All four filters apply together. Client and sector alone would let in every product sold, so
    // it is the product code that leaves the balloons.
    EXPECT_EQ(Coluna(*RelClient().cdsItensMaisVendido, "DESCRICAOECF"), QStringList{"BALAO"});
    // The turnover resets the client; the sector's "( * ) Para Todos" clears the sub-sector too.
    f->rgModeloRelatorio->SetItemIndex(TfParamRelVendasAdm::kGiro);
    f->rgModeloRelatorioClick();
    // An asterisk in the code field stands for no restriction.
    EXPECT_EQ(r.Cliente.codigo->text(), "*");
    r.Setor.paraTodos->click();
    EXPECT_EQ(r.Setor.codigo->text(), "*");
    EXPECT_EQ(r.SubSetor.codigo->text(), "*");
    EXPECT_EQ(r.SubSetor.descricao->text(), TfFormBaseParamRelatorio::DescricaoVazia());
    // The product does not hang on the sector, so its filter must survive the reset.
    EXPECT_EQ(r.Produto.codigo->text(), "1");
}

// What the form tells ("Somente Fechados") is what every report counts: the open receipt, a
// receipt cancelled at the point of sale and an exchange sold nothing, in the best sellers, the
// ABC curve, the profit and the turnover alike.
TEST_F(VendasAdm, OnlyClosedReceiptsNotCancelledCountAsSold)
{
    Venda(4, "2026-03-08", "S");
    // `Venda` writes an uncancelled sale, so the cancellation is set afterwards; receipt 5 becomes
    // an exchange in the same way. Both stay closed, so each is left out for its own reason.
    Exec("UPDATE CUPOMFISCAL SET PDV_CANCELADO = 'S' WHERE IDCUPOM = 4");
    Item(4, 5, 1, "3", "120", "60");  // 360 of balloons, cancelled
    Venda(5, "2026-03-09", "S");
    Exec("UPDATE CUPOMFISCAL SET TIPO_OPERACAO = 'T' WHERE IDCUPOM = 5");
    Item(5, 6, 1, "4", "120", "60");  // an exchange: no sale
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());  // the stock typed is also what these receipts left
    ASSERT_NE(Visualiza(TfParamRelVendasAdm::kMaisVendidos), nullptr) << Juntos(dialogs->texts()).toStdString();
    TClientDataSet& mais = *RelClient().cdsItensMaisVendido;
    EXPECT_EQ(Coluna(mais, "DESCRICAOECF"), (QStringList{"VELA", "BALAO", "CHAPEU"}));
    // The 3 cancelled and 4 exchanged balloons would raise 5 to 12 and move them ahead of the 10
    // candles.
    EXPECT_EQ(Coluna(mais, "SOMAQUANTIDADE"), (QStringList{"10,00", "5,00", "2,00"}));

    const ReportDocument* doc = Visualiza(TfParamRelVendasAdm::kCurvaABC);
    ASSERT_NE(doc, nullptr);
    // 600, 250 and 100 of 950.
    EXPECT_EQ(TextsOf(*doc, "rlParticipacao"), (QStringList{"63,158 %", "26,316 %", "10,526 %"}));
    EXPECT_EQ(TextsOf(*doc, "rlAcumulado"), (QStringList{"63,158 %", "89,474 %", "100,000 %"}));

    ASSERT_NE(Visualiza(TfParamRelVendasAdm::kLucro), nullptr);
    TClientDataSet& lucro = *RelClient().cdsLucroProduto;
    ASSERT_TRUE(lucro.Locate("ID", 1));
    EXPECT_EQ(lucro.FieldByName("xqtde_vendido").AsMoney(), Money(5));
    ASSERT_TRUE(lucro.Locate("ID", 4));
    // The open receipt holds one more hat, so a count of 3 would mean that it was included.
    EXPECT_EQ(lucro.FieldByName("xqtde_vendido").AsMoney(), Money(2));

    ASSERT_NE(Visualiza(TfParamRelVendasAdm::kGiro), nullptr);
    TClientDataSet& giro = *RelClient().cdsGiroProdutos;
    ASSERT_TRUE(giro.Locate("id", 1));
    // The turnover gathers its sales in a step of its own, so the rule has to be checked here as
    // well.
    EXPECT_EQ(giro.FieldByName("Saida_Qtd").AsMoney(), Money(5));
}

TEST_F(VendasAdm, AnEmptyPeriodPreviewsBestSellersButStopsTheAbcCurve)
{
    // January 2025 lies before all the seeded documents, so both reports start from no rows.
    f->dtpInicio->setDate(QDate(2025, 1, 1));
    f->dtpFim->setDate(QDate(2025, 1, 31));
    EXPECT_NE(Visualiza(TfParamRelVendasAdm::kMaisVendidos), nullptr);
    // The ABC curve answers an empty period with a message and no preview, whereas the best
    // sellers above still open theirs.
    EXPECT_EQ(Visualiza(TfParamRelVendasAdm::kCurvaABC), nullptr);
    EXPECT_TRUE(Juntos(dialogs->texts()).contains("Nenhum registro a ser visualizado."));
}

}  // namespace
