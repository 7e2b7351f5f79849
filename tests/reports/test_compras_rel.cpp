// The purchase reports and the purchase suggestion. Balão (two registered suppliers) bought
// once for 10 units on an incoming note, Bombom (one supplier) on an open note, an outgoing
// note that adds nothing; goods with minimum stocks, one with a consigned unit, a service, an
// inactive product and one without a minimum (never suggested).
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include "PdfTexto.h"
#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "reports/FiltrosCodigoRel.h"
#include "formparts/TRadioGroup.h"
#include "reports/uParamRelComprasAdm.h"
#include "reports/uParamRelSugestaoCompra.h"

namespace {

class ComprasRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        CadastrosDeProduto();
        for (const char* s :
             {"UPDATE OR INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (1, 'MATERIAL') MATCHING (ID)",
              "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
              "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('1.102', 'E', 'Compra') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'FESTA') MATCHING (IDSETOR)",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (51, 5, 'DECORACAO')"})
            Exec(QString::fromUtf8(s));
        Fornecedor(10, "ALFA", "ALFA FESTAS LTDA", 3550308);
        Fornecedor(20, "BETA", "BETA DOCES LTDA", 3550308);
        //       id  codbar      nome         custo  venda ativo servico estoque minimo
        Produto(1, "7890001", "BALAO", "5", "10", "S", "N", "4", "10");
        Produto(2, "7890002", "BOMBOM", "0", "3", "S", "N", "2", "5");
        Produto(3, "7890003", "SERVICO MONTAGEM", "5", "10", "S", "S", "0", "10");
        Produto(4, "7890004", "INATIVO", "5", "10", "N", "N", "0", "10");
        Produto(5, "7890005", "SEM MINIMO", "5", "10", "S", "N", "0", "0");
        Produto(6, "7890006", "CHEIO", "5", "10", "S", "N", "20", "10");
        Exec("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (1, 10)");
        Exec("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (1, 20)");
        Exec("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (2, 20)");
        // 3 consigned, 1 back, 1 settled: 1 still out; a returned item counts nothing.
        Exec("INSERT INTO VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, FECHADO, ID_EMPRESA) "
             "VALUES (1, 1, 1, '2026-03-01', 'N', 1)");
        Exec("INSERT INTO VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
             "QTD_ACERTADO) VALUES (1, 1, 1, 'C', 3, 1, 1)");
        Exec("INSERT INTO VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
             "QTD_ACERTADO) VALUES (2, 1, 1, 'D', 5, 0, 0)");
        // The piece settled was sold on a closed receipt of the salesperson.
        CabecalhoCupom(900, 0, 1, QDate(2026, 3, 2), "10.00");
        Exec("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, ID_CFOP) "
             "VALUES (900, 900, 1, 1, 1, 10, '5.102')");
        db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {900}));
        Exec("INSERT INTO VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
             "QUANTIDADE) VALUES (1, 1, 900, 900, 1)");
        Nota(1, 10, "E", "V", "2026-03-05");
        Item(1, 1, 1, "10", "100");
        Nota(2, 20, "E", "E", "2026-03-06");
        Item(2, 2, 2, "4", "12");
        Nota(3, 10, "S", "V", "2026-03-07");  // outgoing: never a purchase
        Item(3, 3, 1, "7", "70");
        // The stock typed is what the closed notes left.
        db->Exec(korva::test::EstoqueDepoisDosDocumentos());
    }
    void TearDown() override
    {
        compras.reset();
        sugestao.reset();
        GradeExportacaoOffice() = nullptr;
        ReportsTest::TearDown();
    }
    void Produto(int id, const char* codbar, const char* nome, const char* custo, const char* venda, const char* ativo,
                 const char* servico, const char* estoque, const char* minimo)
    {
        Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ATIVO, SERVICO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) VALUES (%1, 5, 51, 900, 900, 900, 900, '%2', '%3', "
                            "'%3', %4, %4, %5, '%6', '%7', '5.102', 1, 0)")
                 .arg(id)
                 .arg(QString::fromLatin1(codbar), QString::fromLatin1(nome), QString::fromLatin1(custo), QString::fromLatin1(venda),
                      QString::fromLatin1(ativo), QString::fromLatin1(servico)));
        Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (1, %1, %2, %3, %4, %4, %5, 5, 51, 'S')")
                 .arg(id)
                 .arg(QString::fromLatin1(estoque), QString::fromLatin1(minimo), QString::fromLatin1(custo),
                      QString::fromLatin1(venda)));
    }
    void Nota(int id, int fornecedor, const char* tipo, const char* status, const char* data)
    {
        Exec(QStringLiteral("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, "
                            "SERIE, STATUS_NOTA, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) VALUES "
                            "(%1, 1, %2, '1.102', 0, 1, '%1', '1', '%3', '%4', '%5', '%5', '10:00:00')")
                 .arg(id)
                 .arg(fornecedor)
                 .arg(QString::fromLatin1(status), QString::fromLatin1(tipo), QString::fromLatin1(data)));
    }
    void Item(int id, int nota, int produto, const char* qtd, const char* total)
    {
        Exec(QStringLiteral("INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, "
                            "VALOR_TOTAL, PRECO_CUSTO) VALUES (%1, %2, %3, '1.102', %4, 10, %5, 5)")
                 .arg(id)
                 .arg(nota)
                 .arg(produto)
                 .arg(QString::fromLatin1(qtd), QString::fromLatin1(total)));
        // An outgoing note's header: its items' totals.
        db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::NotaFiscal, {nota}));
    }
    TfParamRelComprasAdm& Compras()
    {
        compras = std::make_unique<TfParamRelComprasAdm>();
        compras->EsperaVelarimMs = 0;
        compras->show();
        compras->dtpInicio->setDate(QDate(2026, 3, 1));
        compras->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
        return *compras;
    }
    TfParamRelSusgestaoCompra& Sugestao()
    {
        sugestao = std::make_unique<TfParamRelSusgestaoCompra>();
        sugestao->EsperaVelarimMs = 0;
        sugestao->show();
        CapturaPreview();
        return *sugestao;
    }
    const ReportDocument* Visualiza(QPushButton* b)
    {
        const int antes = previewCount;
        b->click();
        if (previewCount != antes + 1) return nullptr;
        return &previews.back();
    }
    QString Pdf(const ReportDocument& doc)
    {
        bool sem = false;
        const QString t = Simplificado(PdfTexto(doc, &sem));
        if (sem) ADD_FAILURE() << "pdftotext not installed";
        return t;
    }
    // "CODBAR: field=text ..." of the suggestion rows.
    static QStringList Linhas(TClientDataSet& ds, const std::vector<const char*>& campos)
    {
        QStringList l;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QString s = ds.FieldByName("CODBAR").AsString().trimmed() + ":";
            for (const char* c : campos) s += " " + ds.FieldByName(c).DisplayText();
            l << s;
        }
        return l;
    }
    std::unique_ptr<TfParamRelComprasAdm> compras;
    std::unique_ptr<TfParamRelSusgestaoCompra> sugestao;
};

TEST_F(ComprasRel, EachPurchaseCountsOnceUnderTheNotesSupplierAndOnlyTheCompanysIncomingNotesAdd)
{
    // A product with no registered supplier, and a note of another company.
    Nota(4, 20, "E", "V", "2026-03-08");
    Item(4, 4, 5, "2", "20");
    Nota(5, 20, "E", "V", "2026-03-09");
    Item(5, 5, 1, "50", "500");
    Exec("UPDATE NOTAFISCAL SET ID_EMPRESA = 2 WHERE ID = 5");
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());  // the stock typed is also what these notes left
    TfParamRelComprasAdm& f = Compras();
    const ReportDocument* doc = Visualiza(f.bbVisualizar);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    TClientDataSet& ds = *RelClient().cdsRelItensComprados;
    QStringList linhas;
    for (ds.First(); !ds.Eof(); ds.Next())
        linhas << ds.FieldByName("RAZAOSOCIAL").AsString().trimmed() + " " + ds.FieldByName("DESCRICAOLONGA").AsString().trimmed() + " "
                      + ds.FieldByName("QTDECOMPRA").DisplayText() + " " + ds.FieldByName("VALORTOTAL").DisplayText();
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"ALFA FESTAS LTDA BALAO 10,0 100,00", "BETA DOCES LTDA BOMBOM 4,0 12,00",
                                   "BETA DOCES LTDA SEM MINIMO 2,0 20,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalValorGeral"), QStringList{"132,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalQtdeGeral"), QStringList{"16,0"});
    const QString t = Pdf(*doc);
    EXPECT_TRUE(t.contains("Listagem de Produtos Comprados Por Fornecedor - Resumido")) << t.toStdString();
    EXPECT_TRUE(t.contains(QString::fromUtf8("Período de : 01/03/2026 à 31/03/2026"))) << t.toStdString();
    EXPECT_TRUE(t.contains("Status Nota Fiscal de Entrada = Aberto e Fechado")) << t.toStdString();
    EXPECT_TRUE(t.contains("Total Geral Fornecedor")) << t.toStdString();

    f.rgModeloRelatorio->SetItemIndex(1);
    const ReportDocument* item = Visualiza(f.bbVisualizar);
    ASSERT_NE(item, nullptr);
    const QString ti = Pdf(*item);
    EXPECT_TRUE(ti.contains("Listagem de Produtos Comprados Por Produto - Resumido")) << ti.toStdString();
    EXPECT_TRUE(ti.contains("DECORACAO")) << ti.toStdString();
    EXPECT_EQ(TextsOf(*item, "rlTotalValorItem"), QStringList{"132,00"});
}

TEST_F(ComprasRel, ClosedNotesOnlyWithNoneInThePeriodPreviewZeroTotals)
{
    TfParamRelComprasAdm& f = Compras();
    f.dtpInicio->setDate(QDate(2026, 3, 6));  // only the open note and the outgoing one
    f.cboxFiltro->setCurrentIndex(2);
    const ReportDocument* doc = Visualiza(f.bbVisualizar);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(RelClient().cdsRelItensComprados->RecordCount(), 0);
    EXPECT_EQ(TextsOf(*doc, "rlTotalValorGeral"), QStringList{"0,00"});
    EXPECT_TRUE(Pdf(*doc).contains("Status Nota Fiscal de Entrada = Fechado"));

    int linhas = -1;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { linhas = ds ? ds->RecordCount() : -2; };
    f.cboxFiltro->setCurrentIndex(1);
    f.bbGradeExportacao->click();
    EXPECT_EQ(linhas, 1);  // Bombom under its one supplier
}

TEST_F(ComprasRel, TheSupplierFilterSelectsTheNotesOfThatSupplier)
{
    TfParamRelComprasAdm& f = Compras();
    f.filtros->Fornecedor.codigo->setText("10");
    ASSERT_NE(Visualiza(f.bbVisualizar), nullptr) << Juntos(dialogs->texts()).toStdString();
    TClientDataSet& ds = *RelClient().cdsRelItensComprados;
    QStringList linhas;
    for (ds.First(); !ds.Eof(); ds.Next())
        linhas << ds.FieldByName("RAZAOSOCIAL").AsString().trimmed() + " " + ds.FieldByName("DESCRICAOLONGA").AsString().trimmed();
    // The note of ALFA bought Balão (which both suppliers are registered for): listed once, under ALFA.
    EXPECT_EQ(linhas, QStringList{"ALFA FESTAS LTDA BALAO"});
}

TEST_F(ComprasRel, SuggestionAgainstGeneralAndLocalStock)
{
    TfParamRelSusgestaoCompra& f = Sugestao();
    f.editValorAcres->setText("10");
    const struct {
        bool geral;
        const char* modo;
        QStringList linhas;  // suggestion, increase, sum as printed
        const char *totalSugestao, *totalSoma;
    } casos[] = {
        {true, "GERAL", {"6,0", "0,6", "6,6", "3,0", "0,3", "3,3"}, "9,0", "9,9"},
        {false, "LOCAL", {"7,0", "0,7", "7,7", "3,0", "0,3", "3,3"}, "10,0", "11,0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        if (f.cboxCalcularSugestaoEstGeral->isChecked() != c.geral) f.cboxCalcularSugestaoEstGeral->click();
        EXPECT_NE(f.cboxCalcularSugestaoEstGeral->isChecked(), f.cboxCalcularSugestaoEstLocal->isChecked());
        const ReportDocument* doc = Visualiza(f.bbVisualizar);
        ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
        QStringList impressos;
        for (int i = 0; i < 2; ++i)
            for (const char* col : {"rlSugestaoXXX", "rlAcrescimoXXX", "rlSugestaoAcrescimoXXX"})
                impressos << TextsOf(*doc, col).value(i);
        EXPECT_EQ(impressos, c.linhas);
        EXPECT_EQ(TextsOf(*doc, "rlTotalSugestao"), QStringList{c.totalSugestao});
        EXPECT_EQ(TextsOf(*doc, "rlTotalSomaAcresSugestao"), QStringList{c.totalSoma});
        const QString t = Pdf(*doc);
        EXPECT_TRUE(t.contains(QString::fromUtf8("Relatório de Sugestão de Compra - Detalhado"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8("( \"Atenção... Sugestão calculada pelo Estoque %1\" )").arg(c.modo))) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8("Acréscimo por item de (%) : 10,00%"))) << t.toStdString();
    }
    // Only the two goods below their minimum; service, inactive, no minimum and full stock left out.
    EXPECT_EQ(Linhas(*RelClient().cdsRelSugestaoCompra, {"ESTOQUE", "ESTCONSIGNADO", "ESTLOCAL", "xMarkup"}),
              (QStringList{"7890001: 4,0 1,0 3,0 100,00 %", "7890002: 2,0 0,0 2,0 0,00 %"}));
    // Exportar Office shows the suggestion's dataset.
    TClientDataSet* mostrado = nullptr;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { mostrado = ds; };
    f.bbGradeExportacao->click();
    EXPECT_EQ(mostrado, RelClient().cdsRelSugestaoCompra);
    EXPECT_EQ(mostrado ? mostrado->RecordCount() : -1, 2);
}

// Goods another company sent out on consignment came off that company's stock: BALAO's 4 in
// stock here less this company's 1 out is 3 local, and 7 to reach the minimum of 10; the other
// company's 5 out change nothing (they would make 6 out, -2 local and 12 to buy).
TEST_F(ComprasRel, SuggestionCountsOnlyTheCompanysOwnConsignments)
{
    Exec("INSERT INTO VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, FECHADO, ID_EMPRESA) "
         "VALUES (2, 1, 1, '2026-03-01', 'N', 2)");
    Exec("INSERT INTO VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
         "QTD_ACERTADO) VALUES (3, 2, 1, 'C', 5, 0, 0)");
    TfParamRelSusgestaoCompra& f = Sugestao();
    ASSERT_TRUE(f.cboxCalcularSugestaoEstLocal->isChecked());
    const ReportDocument* doc = Visualiza(f.bbVisualizar);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    QStringList balao;
    for (const char* col : {"rlEstoque", "rlEstConsignado", "rlEstLocal", "rlSugestaoXXX"}) balao << TextsOf(*doc, col).value(0);
    EXPECT_EQ(balao, (QStringList{"4,0", "1,0", "3,0", "7,0"}));
    // Totals with BOMBOM (2 in stock, nothing out, 3 to buy).
    QStringList totais;
    for (const char* col : {"rlTotalEstoque", "rlTotalEstConsignado", "rlTotalEstLocal", "rlTotalSugestao"}) totais << TextsOf(*doc, col);
    EXPECT_EQ(totais, (QStringList{"6,0", "1,0", "5,0", "10,0"}));
}

TEST_F(ComprasRel, SuggestionAboveMinimumAndBoundPercentage)
{
    TfParamRelSusgestaoCompra& f = Sugestao();
    f.editValorAcres->setText("12,5");
    f.editValorAcresExit();
    EXPECT_EQ(f.editValorAcres->text(), "12,50");
    f.cboxMostrarAcimaMinimo->setChecked(true);
    f.cboxCalcularSugestaoEstGeral->click();
    ASSERT_NE(Visualiza(f.bbVisualizar), nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_FALSE(f.cboxCalcularSugestaoEstLocal->isChecked());
    // The full product: suggestion 0 and empty increase; 12.5 % of Balão's 6 is 0.75.
    EXPECT_EQ(Linhas(*RelClient().cdsRelSugestaoCompra, {"ACRESCENTAR", "xSugestao", "xAcrescimo", "xSomaAcresSugestao"}),
              (QStringList{"7890001: 12,5 6,0 0,8 6,8", "7890002: 12,5 3,0 0,4 3,4", "7890006: 12,5 0,0  "}));
    EXPECT_EQ(RelClient().cdsRelSugestaoCompra->FieldByName("ACRESCENTAR").AsMoney(), Money::fromRaw(125000));

    // A product filter that matches nothing: the message and no preview.
    f.cboxMostrarAcimaMinimo->setChecked(false);
    f.editValorAcres->setText("abc");
    Exec("UPDATE PRODUTOESTOQUE SET ESTOQUE = 50");
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());  // a stock of 50 after the same notes: nothing moved it
    EXPECT_EQ(Visualiza(f.bbVisualizar), nullptr);
    EXPECT_TRUE(Juntos(dialogs->texts()).contains(QString::fromUtf8("Nenhum registro a ser visualizado para os parâmetros.")))
        << Juntos(dialogs->texts()).toStdString();
}

// Goods out with the salespeople are not on the shelf: VELA has its minimum of 10 in stock but
// 3 out on consignment, so 7 are at hand and the local suggestion is 3 (3,3 with 10 %); the
// general stock reaches the minimum and suggests nothing.
TEST_F(ComprasRel, LocalSuggestionListsAProductShortOnlyOnTheShelf)
{
    Produto(7, "7890007", "VELA", "2", "4", "S", "N", "10", "10");
    Exec("INSERT INTO VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
         "QTD_ACERTADO) VALUES (4, 1, 7, 'C', 3, 0, 0)");
    TfParamRelSusgestaoCompra& f = Sugestao();
    f.editValorAcres->setText("10");
    const struct {
        bool geral, acimaMinimo;
        QStringList linhas;  // bar code: local stock, general and local suggestion and sum
    } casos[] = {
        {false, false, {"7890001: 3,0 6,0 6,6 7,0 7,7", "7890002: 2,0 3,0 3,3 3,0 3,3", "7890007: 7,0 0,0  3,0 3,3"}},
        {true, false, {"7890001: 3,0 6,0 6,6 7,0 7,7", "7890002: 2,0 3,0 3,3 3,0 3,3"}},
        {true, true,
         {"7890001: 3,0 6,0 6,6 7,0 7,7", "7890002: 2,0 3,0 3,3 3,0 3,3", "7890006: 20,0 0,0   ", "7890007: 7,0 0,0  3,0 3,3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.geral ? (c.acimaMinimo ? "geral, acima do minimo" : "geral") : "local");
        if (f.cboxCalcularSugestaoEstGeral->isChecked() != c.geral) f.cboxCalcularSugestaoEstGeral->click();
        f.cboxMostrarAcimaMinimo->setChecked(c.acimaMinimo);
        const ReportDocument* doc = Visualiza(f.bbVisualizar);
        ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
        EXPECT_EQ(Linhas(*RelClient().cdsRelSugestaoCompra,
                         {"ESTLOCAL", "xSugestao", "xSomaAcresSugestao", "xSugestaoEstLocal", "xSomaAcresSugestaoEstLocal"}),
                  c.linhas);
        if (!c.geral) EXPECT_EQ(TextsOf(*doc, "rlTotalSugestao"), QStringList{"13,0"});
    }
}

// Each product is its own line, priced as this company keeps it: with prices per company the
// stock row holds them (BALAO costs 4,00 here and sells for 10,00: 150 % mark-up); two
// products without a bar code, described alike and at the same prices, are two purchases of 5.
TEST_F(ComprasRel, SuggestionReadsEachProductsOwnPricesAndStock)
{
    Exec("UPDATE PRODUTOESTOQUE SET PRCUSTO = 4, PRCOMPRA = 4 WHERE ID_PRODUTO = 1 AND ID_EMPRESA = 1");
    Produto(7, "", "CONFETE", "1", "2", "S", "N", "0", "5");
    Produto(8, "", "CONFETE", "1", "2", "S", "N", "0", "5");
    Exec("INSERT INTO VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
         "QTD_ACERTADO) VALUES (4, 1, 8, 'C', 2, 0, 0)");
    TfParamRelSusgestaoCompra& f = Sugestao();
    f.cboxCalcularSugestaoEstGeral->click();
    const ReportDocument* doc = Visualiza(f.bbVisualizar);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    QStringList linhas = Linhas(*RelClient().cdsRelSugestaoCompra, {"PRCUSTO", "PRVENDA", "xMarkup", "ESTCONSIGNADO", "xSugestao"});
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"7890001: 4,00 10,00 150,00 % 1,0 6,0", "7890002: 0,00 3,00 0,00 % 0,0 3,0",
                                   ": 1,00 2,00 100,00 % 0,0 5,0", ": 1,00 2,00 100,00 % 2,0 5,0"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalSugestao"), QStringList{"19,0"});
}

}  // namespace

// Two suppliers of one company name and two products of one description stay apart: ALFA (10)
// sold 10 balloons for 100,00, GAMA (30, the same company name) 3 for 30,00, and ALFA also
// 2 of another product described "BALAO" for 8,00.
TEST_F(ComprasRel, SuppliersAndProductsNamedAlikeAreSummedApart)
{
    Fornecedor(30, "GAMA", "ALFA FESTAS LTDA", 3550308);
    Produto(7, "7890007", "BALAO", "5", "10", "S", "N", "0", "0");
    Nota(6, 30, "E", "V", "2026-03-10");
    Item(6, 6, 1, "3", "30");
    Nota(7, 10, "E", "V", "2026-03-11");
    Item(7, 7, 7, "2", "8");
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());  // the stock typed is also what these notes left
    TfParamRelComprasAdm& f = Compras();
    const ReportDocument* doc = Visualiza(f.bbVisualizar);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    QStringList porFornecedor = TextsOf(*doc, "rlTotalValorFornecedor");
    porFornecedor.sort();
    EXPECT_EQ(porFornecedor, (QStringList{"108,00", "12,00", "30,00"})) << Juntos(doc->texts()).toStdString();
    QStringList linhas = TextsOf(*doc, "RLDBValor");
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"100,00", "12,00", "30,00", "8,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalValorGeral"), QStringList{"150,00"});
}
