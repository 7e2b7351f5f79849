// The product reports: the parameters window's thirteen models over products seeded in two
// companies (stock-row prices unlike the products' own, sectors and sub-sectors, VIP groups,
// negative stock, a service, an inactive product), read back from the PDF the preview shows.
#include "tests/reports/PdfTexto.h"
#include "tests/reports/ReportsFixture.h"

#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uParamRelProdutos.h"
#include "reports/uRelProdutosListagemDesc_Com.h"
#include "reports/uRelFichaProdutosSetor.h"
#include "formparts/uConsultaProduto_Marca.h"

#include <QComboBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>

using P = TfParamRelProdutos;

class ProdutosRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* s :
             {"UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
              "UPDATE OR INSERT INTO ICMS (ID, PORCICMS) VALUES (900, 18) MATCHING (ID)",
              "UPDATE OR INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (900, 'UN') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (900, '95059000', 'Festa') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'MARCA ALFA') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'BEBIDAS') MATCHING (IDSETOR)",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (6, 'DOCES') MATCHING (IDSETOR)",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (51, 5, 'REFRIGERANTES')",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (52, 5, 'SUCOS')",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (61, 6, 'BOMBONS')",
              "UPDATE OR INSERT INTO DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT) VALUES (1, 'OURO', 'S', CURRENT_DATE) MATCHING (ID)",
              "UPDATE OR INSERT INTO DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT) VALUES (2, 'PRATA', 'S', CURRENT_DATE) MATCHING (ID)"})
            Exec(QString::fromUtf8(s));
        // id, bar code, description, own sale price, service, active, sector, sub-sector, then the
        // company's purchase, cost and sale prices, stock and minimum.
        Produto(1, "7891", "COCA COLA", "100", "N", "S", 5, 51, "4", "5", "10", "10", "2");
        Produto(2, "7892", "SUCO UVA", "1", "N", "S", 5, 52, "3", "0", "12", "-4", "1");
        Produto(3, "7893", "BOMBOM", "50", "N", "S", 6, 61, "1", "2", "3", "5", "0");
        Produto(4, "7894", "FESTA MONTAGEM", "2", "S", "S", 6, 61, "8", "10", "50", "0", "0");
        Produto(5, "7895", "PIRULITO", "3", "N", "N", 6, 61, "2", "3", "7", "2", "0");
        Produto(6, "7896", "SEM SUBSETOR", "9", "N", "S", 5, 59, "1", "1", "2", "3", "0");  // no such sub-sector
        Produto(7, "7897", "SO NA OUTRA", "9", "N", "S", 5, 51, "1", "1", "2", "3", "0", 2);
        // The other company's row of the first product: other prices and stock.
        Exec("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
             "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (2, 1, 1000, 0, 90, 91, 99, 5, 51, 'S')");
        Exec("UPDATE PRODUTO SET DESCONTO_COMERCIAL = 10, VALOR_DESC_COMERCIAL_AVISTA = 10, VALOR_DESC_COMERCIAL_APRAZO = 5, "
             "CONSUMO_MEDIO = 2 WHERE ID = 3");
        Exec("UPDATE PRODUTO SET DESCONTO_COMERCIAL = 0, CONSUMO_MEDIO = 0 WHERE ID <> 3");
        Exec("INSERT INTO PRODUTO_DESCONTO_VIP (ID_PRODUTO, ID_DESCONTO_VIP, DESCONTO) VALUES (1, 1, 10)");
        Exec("INSERT INTO PRODUTO_DESCONTO_VIP (ID_PRODUTO, ID_DESCONTO_VIP, DESCONTO) VALUES (1, 2, 20)");
        Exec("INSERT INTO PRODUTO_DESCONTO_VIP (ID_PRODUTO, ID_DESCONTO_VIP, DESCONTO) VALUES (3, 2, 5)");
        DMClient->cdsEmpresa->Close();

        f = std::make_unique<TfParamRelProdutos>();
        f->EsperaVelarimMs = 0;
        f->show();
        CapturaPreview();
    }
    void TearDown() override
    {
        f.reset();
        GradeExportacaoOffice() = nullptr;
        ReportsTest::TearDown();
    }
    void Produto(int id, const char* codbar, const char* nome, const char* vendaPropria, const char* servico, const char* ativo,
                 int setor, int sub, const char* compra, const char* custo, const char* venda, const char* estoque,
                 const char* minimo, int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, "
                            "PRVENDA, SERVICO, ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, COMISSAO) VALUES (%1, %2, %3, 900, 900, "
                            "900, 900, '%4', '%5', '%5', 'REF%1', %6, %6, %6, '%7', '%8', '5.102', 1, 0, 2)")
                 .arg(id).arg(setor).arg(sub)
                 .arg(QString::fromLatin1(codbar), QString::fromLatin1(nome), QString::fromLatin1(vendaPropria),
                      QString::fromLatin1(servico), QString::fromLatin1(ativo)));
        Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, 'S')")
                 .arg(empresa).arg(id)
                 .arg(QString::fromLatin1(estoque), QString::fromLatin1(minimo), QString::fromLatin1(compra),
                      QString::fromLatin1(custo), QString::fromLatin1(venda))
                 .arg(setor).arg(sub));
    }
    // Chooses the model as the operator clicks it and previews; the PDF text of what was shown
    // (every run of blanks made one), or empty when nothing was previewed.
    QString Visualiza(int modelo, const ReportDocument** doc = nullptr)
    {
        f->rgTipoRelatorio->SetItemIndex(modelo);
        f->rgTipoRelatorioClick();
        const int antes = previewCount;
        f->bbVisualizar->click();
        if (previewCount != antes + 1) return QString();
        if (doc) *doc = &previews.back();
        bool sem = false;
        const QString t = Simplificado(PdfTexto(previews.back(), &sem));
        if (sem) return QStringLiteral("(sem pdftotext)");
        return t;
    }
    QList<int> Ids(TClientDataSet& ds, const char* campo = "ID")
    {
        QList<int> l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName(QString::fromLatin1(campo)).AsInteger();
        return l;
    }
    std::unique_ptr<TfParamRelProdutos> f;
};

// The products with a stock row in the current company are listed, with the company's prices;
// the price orders sort by the prices the list prints (the company's), not by the product's own.
TEST_F(ProdutosRel, ListsTheCompanysProductsWithItsPricesAndSortsPriceOrdersByThem)
{
    TDMRelClient& rel = RelClient();
    struct Caso {
        int ordem;
        QList<int> ids;
    } casos[] = {{P::kCodigo, {1, 2, 3, 4, 5, 6}},
                 {P::kPrecoVenda, {6, 3, 5, 1, 2, 4}},  // the company's sale prices 2, 3, 7, 10, 12, 50
                 {P::kPrecoCusto, {2, 6, 3, 5, 1, 4}},  // the company's cost prices 0, 1, 2, 3, 5, 10
                 {P::kDescricaoCodigo, {3, 1, 4, 5, 6, 2}}};
    for (const Caso& c : casos) {
        ASSERT_TRUE(rel.SelecionaRelProdutosEmpresa(f->FragmentoConsulta() + SqlFragment(P::FragmentoOrdem(c.ordem))));
        EXPECT_EQ(Ids(*rel.cdsRelProdutos), c.ids) << c.ordem;
    }
    ASSERT_TRUE(rel.cdsRelProdutos->Locate("ID", 1));
    TClientDataSet& ds = *rel.cdsRelProdutos;
    EXPECT_EQ(ds.FieldByName("PRVENDA").AsMoney(), Money::parse("10"));
    EXPECT_EQ(ds.FieldByName("ESTOQUE").AsMoney(), Money::parse("10"));
    EXPECT_EQ(ds.FieldByName("MARCAFABRICANTE").AsString(), "MARCA ALFA");
    EXPECT_EQ(ds.FieldByName("xMarkup").AsMoney(), Money::parse("100"));
    EXPECT_EQ(ds.FieldByName("xSubTotalPrVenda").AsMoney(), Money::parse("100"));
    ASSERT_TRUE(ds.Locate("ID", 2));  // cost 0: markup 0, the listing goes on
    EXPECT_TRUE(ds.FieldByName("xMarkup").AsMoney().isZero());
    EXPECT_EQ(ds.FieldByName("xSubTotalPrCompra").AsMoney(), Money::parse("-12"));
    ASSERT_TRUE(ds.Locate("ID", 3));
    EXPECT_EQ(ds.FieldByName("xPreco_DescCom_AV").AsMoney(), Money::parse("2.70"));
    EXPECT_EQ(ds.FieldByName("xPreco_DescCom_AP").AsMoney(), Money::parse("2.85"));
    EXPECT_EQ(ds.FieldByName("xTotal_Consumo").AsMoney(), Money::parse("2.50"));
    EXPECT_EQ(ds.FieldByName("xTotalVip").AsMoney(), Money::parse("3"));
}

// Each model through the window, rendered to PDF: its title, filter text and the sums.
TEST_F(ProdutosRel, EveryModelPrintsItsTitleAndTheSumsOfTheCompanysRows)
{
    struct Caso {
        int modelo;
        QStringList textos;
        QStringList ausentes = {};
    } casos[] = {
        // The product whose sub-sector does not exist is listed, under its sector with no sub-sector.
        {P::kSimples, {"Listagem de Produtos - Simples", "COCA COLA", "SEM SUBSETOR", "Pr.Custo",
                       "Quantidade de Itens Selecionados : 6"},
         {"SO NA OUTRA", "99,00"}},
        {P::kDetalhada, {"Listagem de Produtos - Detalhada", "MARCA ALFA", "REFRIGERANTES", "100,00%",
                         "7896 SEM SUBSETOR REF6 MARCA ALFA BEBIDAS 2,00% 1,00 1,00 100,00% 2,00",
                         "Quantidade de Itens Selecionados : 6", "Média Geral de Markup : 130,56%"}},
        {P::kEstoqueDetalhado, {"Listagem de Produtos - Estoque Detalhado", "Total Geral :", "16,0 69,00 87,00"}},
        // The summary sums the stock's values, at cost and at sale price, as the detailed one.
        {P::kEstoqueResumido, {"Listagem de Produtos - Estoque Resumido", "Total Geral : 16,0 69,00 87,00"}},
        {P::kSetorDetalhado, {"Listagem de Produtos -Agrupado por Setor Detalhado", "Setor BEBIDAS", "Setor DOCES",
                              "Total Geral Setor : 9,0 31,00 58,00", "Total Geral Setor : 7,0 9,00 29,00",
                              "Total Geral : 16,0 40,00 87,00"}},
        {P::kSetorResumido, {"Listagem de Produtos -Agrupado por Setor Resumido", "Total Geral Setor : 9,0 31,00",
                             "Total Geral : 16,0 40,00"}},
        {P::kSubSetor, {"Listagem de Produtos -Agrupado por Sub-Setor", "Sub-Setor REFRIGERANTES", "Total Geral Sub-Setor : 3,0 3,00 6,00",
                        "Total Geral Sub-Setor : 10,0 40,00 100,00", "Total Geral Sub-Setor : -4,0 -12,00 -48,00",
                        "Total Geral Sub-Setor : 7,0 9,00 29,00", "Total Geral : 16,0 40,00 87,00"},
         {"Total Geral Setor"}},
        {P::kSetorAgrupado, {"Listagem de Produtos -Agrupado por Setor", "BEBIDAS 3,0 9,0 53,00 58,00",
                             "DOCES 0,0 7,0 16,00 29,00", "Total Geral : 16,0 69,00 87,00"}},
        {P::kSubSetorAgrupado, {"Listagem de Produtos -Agrupado por Setor e Sub-Setor", "REFRIGERANTES 2,0 10,0 50,00 100,00",
                                "SUCOS 1,0 -4,0 0,00 -48,00", "Total Geral Setor : 9,0 53,00 58,00",
                                "Total Geral : 16,0 69,00 87,00"}},
        {P::kRepresentante,
         {"Listagem de Produtos com Preços - \"Representantes\" Todos os Tipos", "Empresa :BUFFET ALEGRIA",
          "Quantidade de Itens Selecionados : 5"},
         {"PIRULITO", "Pr.Custo", "Pr.Compra"}},
        {P::kRepresentanteVip, {"Listagem de Produtos com Preços - \"Representantes\"", "Clientes VIP - Todos os Tipos",
                                "10,00 10,00% 9,00", "10,00 20,00% 8,00", "Quantidade de Itens Selecionados : 7"}},
        {P::kRepresentanteDC, {"Desconto Comercial - Todos os Tipos", "DESCONTO COMERCIAL", "3,00 10,0 2,70 2,85",
                               "Quantidade de Itens Selecionados : 6"}},
        {P::kConsumoMedio, {"Listagem de Consumo Médio - Matéria Prima", "5,0 2,00 2,50", "Total Geral : 16,0 2,00 2,50"}},
    };
    for (const Caso& c : casos) {
        const QString t = Visualiza(c.modelo);
        ASSERT_FALSE(t.isEmpty()) << c.modelo << " " << dialogs->texts().join('|').toStdString();
        if (t == QLatin1String("(sem pdftotext)")) GTEST_SKIP() << "pdftotext is not installed";
        for (const QString& s : c.textos) EXPECT_TRUE(t.contains(s)) << c.modelo << ": " << s.toStdString() << "\n" << t.toStdString();
        for (const QString& s : c.ausentes) EXPECT_FALSE(t.contains(s)) << c.modelo << ": " << s.toStdString();
    }
    EXPECT_EQ(esperaIniciada, 13);
    EXPECT_EQ(esperaTerminada, 13);
}

// The price-list titles: with type and situation both chosen the text names the situation only;
// the representatives' list with "Inativo" lists nothing.
TEST_F(ProdutosRel, PriceListTextNamesTheSituationAndInactiveRepresentativesListIsEmpty)
{
    f->CboxFiltroTipo->setCurrentIndex(2);
    EXPECT_EQ(f->TextoFiltro(), " Tipo somente Revenda ");
    f->comboSituacao->setCurrentIndex(1);
    EXPECT_EQ(f->TextoFiltro(), " Tipo situação: Ativos ");
    const QString t = Visualiza(P::kRepresentante);
    ASSERT_FALSE(t.isEmpty());
    if (t != QLatin1String("(sem pdftotext)")) {
        EXPECT_TRUE(t.contains("Listagem de Produtos com Preços - \"Representantes\" Tipo situação: Ativos")) << t.toStdString();
        EXPECT_FALSE(t.contains("FESTA MONTAGEM"));  // a service
    }
    f->comboSituacao->setCurrentIndex(2);
    EXPECT_TRUE(Visualiza(P::kRepresentante).isEmpty());
    EXPECT_EQ(dialogs->texts().last(), "Atenção.. nenhum registro a ser visualizado para os parâmetros.");
}

// The VIP list: with "Nenhum" once per group discount and once at the sale price without any;
// with a group chosen, only that group's products, the group taken by its id.
TEST_F(ProdutosRel, VipListTakesTheChosenGroupById)
{
    f->rgTipoRelatorio->SetItemIndex(P::kRepresentanteVip);
    f->rgTipoRelatorioClick();
    EXPECT_TRUE(f->cbDescontoVIP->isEnabled());
    f->GerarConsultaSQL();
    TClientDataSet& ds = *RelClient().cdsRelProdutos;
    EXPECT_EQ(Ids(ds), QList<int>({1, 1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(ds.Locate("ID", 2));
    EXPECT_EQ(ds.FieldByName("xTotalVip").AsMoney(), Money::parse("12"));
    const int prata = f->cbDescontoVIP->findText("PRATA");
    ASSERT_GT(prata, 0);
    EXPECT_EQ(f->ListarCampoDescontoVIP[size_t(prata)], 2);
    f->cbDescontoVIP->setCurrentIndex(prata);
    f->GerarConsultaSQL();
    EXPECT_EQ(Ids(ds), QList<int>({1, 3}));
    EXPECT_EQ(Ids(ds, "DESCONTO_VIP"), QList<int>({20, 5}));
    f->rgTipoRelatorio->SetItemIndex(P::kSimples);
    f->rgTipoRelatorioClick();
    EXPECT_FALSE(f->cbDescontoVIP->isEnabled());
    f->GerarConsultaSQL();  // the group is not applied to another model
    EXPECT_EQ(ds.RecordCount(), 6);
}

// The stock filter applies to models 2 to 5 only; the sector models force the sector order.
TEST_F(ProdutosRel, StockFilterOnlyForStockAndSectorListsAndSectorModelsForceTheirOrder)
{
    f->rgTipoRelatorio->SetItemIndex(P::kEstoqueDetalhado);
    f->rgTipoRelatorioClick();
    EXPECT_FALSE(f->cboxFiltroEstoque->isHidden());
    f->cboxFiltroEstoque->setCurrentIndex(3);  // below zero
    f->GerarConsultaSQL();
    EXPECT_EQ(Ids(*RelClient().cdsRelProdutos), QList<int>({2}));
    f->rgTipoRelatorio->SetItemIndex(P::kSimples);
    f->rgTipoRelatorioClick();
    EXPECT_TRUE(f->cboxFiltroEstoque->isHidden());
    f->GerarConsultaSQL();
    EXPECT_EQ(RelClient().cdsRelProdutos->RecordCount(), 6);

    for (int m : {P::kSetorDetalhado, P::kSubSetorAgrupado}) {
        f->rgOrdem->SetItemIndex(P::kPrecoVenda);
        f->rgTipoRelatorio->SetItemIndex(m);
        f->rgTipoRelatorioClick();
        EXPECT_EQ(f->rgOrdem->ItemIndex(), P::kSetorSubSetor) << m;
    }
    f->rgTipoRelatorio->SetItemIndex(P::kSimples);
    f->rgTipoRelatorioClick();
    EXPECT_EQ(f->rgOrdem->ItemIndex(), P::kSetorSubSetor);  // stays until the operator changes it
}

// A typed sector code goes in only as a whole number; the sector's "Para Todos" resets both.
TEST_F(ProdutosRel, TypedSectorCodeIsAWholeNumber)
{
    f->edtCodigoSetor->setText("6");
    f->GerarConsultaSQL();
    EXPECT_EQ(Ids(*RelClient().cdsRelProdutos), QList<int>({3, 4, 5}));
    f->edtCodigoSetor->setText("6 or 1=1");
    EXPECT_TRUE(Visualiza(P::kSimples).isEmpty());
    EXPECT_EQ(previewCount, 0);
    f->edtCodigoSubSetor->setText("61");
    f->LabelSetor->click();
    EXPECT_EQ(f->edtCodigoSetor->text(), "*");
    EXPECT_EQ(f->edtCodigoSubSetor->text(), "*");
}

// The commercial-discount cells of a product with DESCONTO_COMERCIAL 0 print blank.
TEST_F(ProdutosRel, CommercialDiscountCellsBlankWithoutQuantity)
{
    const ReportDocument* doc = nullptr;
    ASSERT_FALSE(Visualiza(P::kRepresentanteDC, &doc).isEmpty());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "rlQtd"), QStringList({"10,0"}));
    EXPECT_EQ(TextsOf(*doc, "rlPrecoAV"), QStringList({"2,70"}));
    EXPECT_EQ(TextsOf(*doc, "rlPrecoAP"), QStringList({"2,85"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBPRVENDA").size(), 6);
}

// No rows: the message, no report, the progress program ended; Exportar Office shows the
// grouped dataset for the grouped models and the product rows otherwise.
TEST_F(ProdutosRel, NoRowsAndExport)
{
    f->edtCodigoProduto->setText("7");  // only in the other company
    EXPECT_TRUE(Visualiza(P::kDetalhada).isEmpty());
    EXPECT_EQ(dialogs->texts().last(), "Atenção.. nenhum registro a ser visualizado para os parâmetros.");
    EXPECT_EQ(previewCount, 0);
    EXPECT_EQ(esperaIniciada, 1);
    EXPECT_EQ(esperaTerminada, 1);
    f->edtCodigoProduto->setText("*");

    TClientDataSet* exportado = nullptr;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { exportado = ds; };
    for (int m : {P::kSetorAgrupado, P::kSubSetorAgrupado, P::kEstoqueResumido}) {
        exportado = nullptr;
        f->rgTipoRelatorio->SetItemIndex(m);
        f->rgTipoRelatorioClick();
        f->bbGradeExportacao->click();
        EXPECT_EQ(exportado, m == P::kEstoqueResumido ? RelClient().cdsRelProdutos : RelClient().cdsSetorAgrupado) << m;
    }
    EXPECT_EQ(esperaIniciada, 1);  // no progress program around the export
}

// The selections no window calls: the daily stock up to a day, of a period and the latest of each
// company's row; the stock counts of a period; the related products with their travel text.
TEST_F(ProdutosRel, DailyStockCountsAndRelatedProducts)
{
    for (const char* s :
         {"INSERT INTO PRODUTOESTOQUEDIARIO (ID, ID_EMPRESA, ID_PRODUTO, ESTOQUEDIA, DIA, PR_CUSTO_MEDIO) VALUES (1, 1, 1, 7, '2026-05-01 10:00', 4)",
          "INSERT INTO PRODUTOESTOQUEDIARIO (ID, ID_EMPRESA, ID_PRODUTO, ESTOQUEDIA, DIA, PR_CUSTO_MEDIO) VALUES (2, 1, 1, 9, '2026-05-10 10:00', 5)",
          "INSERT INTO PRODUTOESTOQUEDIARIO (ID, ID_EMPRESA, ID_PRODUTO, ESTOQUEDIA, DIA, PR_CUSTO_MEDIO) VALUES (3, 2, 1, 900, '2026-05-03 10:00', 6)",
          "UPDATE OR INSERT INTO TIPOESTOQUEDIA (ID, DESCRICAO, CREDITO_DEBITO) VALUES (901, 'ENTRADA TESTE', 'C') MATCHING (ID)",
          "INSERT INTO CONTAESTOQUEDIA (ID, ID_EMPRESA, ID_PRODUTO, DATA, SALDO_INICIAL, SALDO_FINAL, FECHADO, OBSERVACAO) "
          "VALUES (1, 1, 3, '2026-05-02', 1, 4, 'S', 'CONFERIDO')",
          "INSERT INTO CONTAESTOQUEDIAITEM (ID, ID_CONTAGEM, ID_EMPRESA, ID_TIPOLANCTO, QTDE) VALUES (1, 1, 1, 901, 3)",
          "INSERT INTO CONTAESTOQUEDIA (ID, ID_EMPRESA, ID_PRODUTO, DATA, SALDO_INICIAL, SALDO_FINAL, FECHADO) "
          "VALUES (2, 1, 1, '2026-06-02', 1, 1, 'N')",
          "INSERT INTO PRODUTO_RELACIONADO (ID_PRODUTO, ID_PRODUTO_RELACIONADO, ITEM_VIAGEM) VALUES (1, 3, 'P')",
          "INSERT INTO PRODUTO_RELACIONADO (ID_PRODUTO, ID_PRODUTO_RELACIONADO, ITEM_VIAGEM) VALUES (1, 2, 'X')"})
        Exec(QString::fromUtf8(s));
    TDMRelClient& rel = RelClient();
    TClientDataSet& dia = *rel.cdsProdutoEstoqueDia;
    const SqlFragment produto1(" and P.ID = ?", {1});
    ASSERT_TRUE(rel.SelecionaRelProdutosEstoqueDiaEmpresa(SqlFragment(), QDate(2026, 5, 5), QDate()));
    EXPECT_EQ(dia.RecordCount(), 7);  // every product, the first with its one row up to the day
    ASSERT_TRUE(dia.Locate("ID", 1));
    EXPECT_EQ(dia.FieldByName("xEstoque").AsMoney(), Money(7));
    EXPECT_EQ(dia.FieldByName("xTotalPrCompra").AsMoney(), Money(28));  // the company's purchase price 4
    ASSERT_TRUE(dia.Locate("ID", 2));
    EXPECT_TRUE(dia.FieldByName("DIA").IsNull());
    ASSERT_TRUE(rel.SelecionaRelProdutosEstoqueSomentePeriodoEmpresa(produto1, QDateTime(QDate(2026, 5, 5), QTime(0, 0)),
                                                                     QDateTime(QDate(2026, 5, 31), QTime(23, 59))));
    EXPECT_EQ(Ids(dia, "ESTOQUE"), QList<int>({9}));
    ASSERT_TRUE(rel.SelecionaRelProdutosEstoqueDiaProdutosPeriodo(produto1 + SqlFragment(" order by PEX.ID_EMPRESA"), QDate(),
                                                                 QDate(2026, 5, 31)));
    EXPECT_EQ(Ids(dia, "ID_EMPRESA"), QList<int>({1, 2}));  // once per stock row of the product
    EXPECT_EQ(Ids(dia, "ESTOQUE"), QList<int>({9, 900}));

    ASSERT_TRUE(rel.SelecionaRelContagemEstoqueDia(SqlFragment(), QDate(2026, 5, 1), QDate(2026, 5, 31)));
    TClientDataSet& conta = *rel.cdsRelContaEstoqueDia;
    ASSERT_EQ(conta.RecordCount(), 1);
    EXPECT_EQ(conta.FieldByName("FECHADO").AsString().trimmed(), "FECHADO");
    EXPECT_EQ(conta.FieldByName("TIPOLANCTO").AsString(), "ENTRADA TESTE");
    EXPECT_EQ(conta.FieldByName("SETOR").AsString(), "DOCES");

    ASSERT_TRUE(rel.SelecionaRelProdRelacionados(SqlFragment(" and PR.ID_PRODUTO = ? order by PR.ID_PRODUTO_RELACIONADO", {1})));
    TClientDataSet& rp = *rel.cdsRelProdRelacionados;
    ASSERT_EQ(rp.RecordCount(), 2);
    rp.First();
    EXPECT_EQ(rp.FieldByName("xItem_Viagem").AsString(), "");
    rp.Next();
    EXPECT_EQ(rp.FieldByName("xItem_Viagem").AsString(), "Padrão");
    EXPECT_EQ(TDMRelClient::TextoItemViagem("S"), "Sim");
    EXPECT_EQ(TDMRelClient::TextoItemViagem("N"), "Não");
}

// With the external-sales edition the plain and stock models cannot be chosen; the VIP combo is
// refilled on every show.
TEST_F(ProdutosRel, ExternalSalesDisablesTheFirstModelsAndVipComboIsRefilled)
{
    EXPECT_TRUE(f->rgTipoRelatorio->ItemEnabled(P::kSimples));
    const int grupos = f->cbDescontoVIP->count();
    Exec("UPDATE OR INSERT INTO DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT) VALUES (3, 'BRONZE', 'S', CURRENT_DATE) MATCHING (ID)");
    DMClient->bModuloVendas_Externas = true;
    f->hide();
    f->show();
    DMClient->bModuloVendas_Externas = false;
    for (int m = P::kSimples; m <= P::kSetorResumido; ++m)
        EXPECT_EQ(f->rgTipoRelatorio->ItemEnabled(m), m > P::kEstoqueResumido) << m;
    EXPECT_EQ(f->cbDescontoVIP->count(), grupos + 1);
    EXPECT_EQ(f->ListarCampoDescontoVIP.size(), size_t(grupos + 1));
    EXPECT_EQ(f->cbDescontoVIP->currentIndex(), 0);
}

// The brand chosen in its lookup narrows the list by its id; "( * ) Para Todos" brings all back.
TEST_F(ProdutosRel, ChosenBrandNarrowsTheListAndParaTodosResetsIt)
{
    Exec("UPDATE OR INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (901, 'MARCA BETA') MATCHING (ID)");
    Exec("UPDATE PRODUTO SET ID_PRODUTO_MARCA = 901 WHERE ID IN (2, 3)");
    dialogs->onShowModal = [](QDialog* d) {
        if (auto* c = qobject_cast<TfConsultaProduto_Marca*>(d)) {
            DMClient->Localiza_Produto_Marca(SqlFragment());
            EXPECT_TRUE(DMClient->cdsProduto_Marca->Locate("ID", 901));
            c->GridDblClick();
        }
        return 1;
    };
    f->bbLocalizaMarca->click();
    EXPECT_EQ(f->edtCodigoMarca->text(), "901");
    EXPECT_EQ(f->lblMarca->text(), "MARCA BETA");
    f->GerarConsultaSQL();
    EXPECT_EQ(Ids(*RelClient().cdsRelProdutos), QList<int>({2, 3}));
    f->Label10->click();
    EXPECT_EQ(f->edtCodigoMarca->text(), "*");
    f->GerarConsultaSQL();
    EXPECT_EQ(RelClient().cdsRelProdutos->RecordCount(), 6);
}

// A product still unclassified (no brand, no unit) is listed like the others.
TEST_F(ProdutosRel, AProductWithoutBrandOrClassificationIsListed)
{
    Exec("UPDATE PRODUTO SET ID_PRODUTO_MARCA = NULL, ID_UNIDADEMEDIDA = NULL WHERE ID = 3");
    for (int modelo : {P::kSimples, P::kEstoqueDetalhado}) {
        f->rgTipoRelatorio->SetItemIndex(modelo);
        f->rgTipoRelatorioClick();
        const int antes = previewCount;
        QTest::mouseClick(f->bbVisualizar, Qt::LeftButton);
        ASSERT_EQ(previewCount, antes + 1) << modelo << " " << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(previews.back().texts().contains("BOMBOM")) << modelo;
        EXPECT_EQ(RelClient().cdsRelProdutos->RecordCount(), 6) << modelo;
    }
}

// The sector form's sub-sector print: per sector its name and its sub-sectors under their captions.
TEST_F(ProdutosRel, SubSectorsPrintUnderTheirSector)
{
    ASSERT_TRUE(RelClient().SelecionaProdutosSubSetorID(5));
    TfRelFichaProdutosSetor rel;
    const ReportDocument doc = rel.Layout("RLReportSubSetor").render();
    EXPECT_EQ(TextsOf(doc, "RLDBSetor"), QStringList({"BEBIDAS"}));
    EXPECT_EQ(TextsOf(doc, "RLDBSubSetorDESCRICAO"), QStringList({"REFRIGERANTES", "SUCOS"}));
    EXPECT_EQ(TextsOf(doc, "rlCapSubSetor1"), QStringList({"Código ID"}));
    EXPECT_EQ(TextsOf(doc, "rlQuantidadeSubSetor"), QStringList({"Quantidade de Registros selecionados : 2"}));
}
