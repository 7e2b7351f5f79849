// The commission reports over one month: two salespeople, a sale with a discounted item of a
// product with a commission rate, a sale cancelled at the point of sale of a product without a
// rate, an exchange (never counted) and a product without a sub-sector (counted as any other);
// the four variants, the status filter and the export.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PdfTexto.h"
#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "reports/RelComissaoLayouts.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "formparts/uFormBaseRelatorio.h"
#include "reports/uParamRelComissoes.h"

namespace {

// A report form with one of the commission layouts over an in-memory summary, standing in for
// the receipt report forms that carry them.
class RelResumoTeste : public TfFormBaseRelatorio {
public:
    // Ties the layout to the given dataset and lets porTipo choose which of the two commission
    // layouts is built on it. The dataset is only pointed to, so it has to outlive the form.
    RelResumoTeste(TClientDataSet* ds, bool porTipo)
    {
        dsRel.SetDataSet(ds);
        Report& c = AddLayout(QStringLiteral("RLReportComissao"), QStringLiteral("rlSistemaComissao"));
        c.setDataSource(&dsRel);
        if (porTipo) rel_comissao::LayoutPorTipoPagamento(*this, c);
        else rel_comissao::LayoutPorFormaPagamento(*this, c);
    }
};

// SetUp builds four receipts and the tests read them through the form. Only receipts 1 and 4, both
// Vera's, earn commission: 2 is cancelled and 3 is an exchange. Two rates are in play, the one on
// the receipt (3 %) and the one on the product (5 %), and the chosen variant decides which is
// used.
class ComissoesRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Without this return a failed base SetUp would be followed by inserts on a database that
        // may not be there.
        if (HasFatalFailure()) return;
        // These statements update or insert with a MATCHING clause, so they work whether or not
        // the row is already in the database.
        Exec("UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
             "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)");
        Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'GERAL') MATCHING (ID)");
        Exec("UPDATE OR INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT, TODOS_TIPOPAGAMENTO, TIPOAVISTA, "
             "ID_FORMAPAGAMENTO_GRUPO) VALUES (1, 1, 'A VISTA', CURRENT_TIMESTAMP, 'S', 'S', 0) MATCHING (ID, ID_EMPRESA)");
        Vendedor(1, "VERA VENDAS", 3550308);
        Vendedor(2, "BRUNO VENDAS", 3550308);
        // Both salespeople have a region of the same name over the same municipality. A query that
        // joined regions by municipality alone would find each sale twice.
        Regiao(1, 1, "CENTRO", {3550308});
        Regiao(2, 2, "CENTRO", {3550308});
        Cliente(1, "ANA CLIENTE", 3550308);
        // The products inserted next refer to these rows by id, so they come first. Only
        // sub-sector 1 of sector 7 is created, which is what leaves product 3, with sub-sector 9,
        // without one.
        for (const char* sql : {"update or insert into ICMS (ID, PORCICMS) values (900, 18) matching (ID)",
                                "update or insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'UN') matching (ID)",
                                "update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '95059000', 'Festa') matching (ID)",
                                "update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca') matching (ID)",
                                "update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (7, 'FESTA') matching (IDSETOR)",
                                "insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) values (7, 1, 'DECORACAO')"})
            Exec(QString::fromLatin1(sql));
        Produto(1, "7890001", "BALAO", "5", 1);
        Produto(2, "7890002", "VELA", "0", 1);
        Produto(3, "7890003", "CONFETE", "5", 9);  // no such sub-sector
        // The header goes in before its items, as Item updates the totals of a receipt that must
        // already exist. Net 90,00 at the receipt's 3 % earns 2,70, and at the balloons' 5 % it
        // earns 4,50.
        Venda(1, 1, "2026-03-10", "100.00", "90.00", "3", "S", "N");
        Item(1, 1, 1, "2", "50", "10");
        Venda(2, 2, "2026-03-11", "30.00", "30.00", "2", "N", "S");  // cancelled at the point of sale
        Item(2, 2, 2, "3", "10", "0");
        Venda(3, 1, "2026-03-12", "50.00", "50.00", "3", "S", "N", "T");  // an exchange
        // The exchange uses the same product as receipt 1, so if it were counted the balloons'
        // gross would be 150,00 instead of 100,00.
        Item(3, 3, 1, "1", "50", "0");
        Venda(4, 1, "2026-03-13", "20.00", "20.00", "3", "S", "N");
        Item(4, 4, 3, "1", "20", "0");
        f = std::make_unique<TfParamRelComissoes>();
        f->EsperaVelarimMs = 0;
        f->show();
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        // The form goes first, while the hooks and the base fixture it may use are still in place.
        f.reset();
        // The summary and export hooks are global and hold lambdas that refer to a test's locals.
        // They are emptied so that the next test does not inherit them.
        ResumoComissaoPorTipoPagamento() = {};
        ResumoComissaoPorFormaPagamento() = {};
        GradeExportacaoOffice() = nullptr;
        ReportsTest::TearDown();
    }
    // Creates the product and its stock row for company 1. The sale prices differ on purpose, 50
    // on the product and 55 in the stock row, so a test can tell which of the two a report reads.
    // The description fills both the short and the long name.
    void Produto(int id, const char* codbar, const char* descricao, const char* comissao, int subsetor)
    {
        Exec(QStringLiteral("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
                            "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
                            "ID_ESTACAO, COMISSAO) values (%1, 7, %2, 900, 900, 900, 900, '%3', '%4', '%4', 20, 20, 50, 'S', '5.102', 1, 0, %5)")
                 .arg(id).arg(subsetor).arg(QString::fromLatin1(codbar), QString::fromLatin1(descricao), QString::fromLatin1(comissao)));
        Exec(QStringLiteral("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
                            "ID_PRODUTOSUBSETOR, ATIVO) values (1, %1, 10, 20, 20, 55, 7, %2, 'S')")
                 .arg(id).arg(subsetor));
    }
    // The header is created first and then updated with the columns the reports filter on. The
    // operation is "C" for a sale unless the caller passes another, as "T" for the exchange.
    void Venda(int id, int vendedor, const char* data, const char* bruto, const char* liquido, const char* comissao, const char* validado,
               const char* cancelado, const char* operacao = "C")
    {
        CabecalhoCupom(id, 1, vendedor, QDate::fromString(QString::fromLatin1(data), Qt::ISODate), QString::fromLatin1(liquido));
        Exec(QStringLiteral("UPDATE CUPOMFISCAL SET TOTALBRUTO = %2, COMISSAO = %3, VALIDADO = '%4', PDV_CANCELADO = '%5', "
                            "TIPO_OPERACAO = '%6' WHERE IDCUPOM = %1")
                 .arg(id).arg(QString::fromLatin1(bruto), QString::fromLatin1(comissao), QString::fromLatin1(validado),
                              QString::fromLatin1(cancelado), QString::fromLatin1(operacao)));
    }
    void Item(int id, int cupom, int produto, const char* qtd, const char* preco, const char* desconto)
    {
        // The item's discount rate gives its discount (2 x 50 at 10 %: 10), and the receipt's header
        // its items' totals.
        Exec(QStringLiteral("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, ID_CFOP, TAXADESCONTO, "
                            "VALORDESCONTO, ICMS) VALUES (%1, %2, 1, %3, %4, %5, '5.102', %6, %4 * %5 * %6 / 100, 18)")
                 .arg(id).arg(cupom).arg(produto).arg(QString::fromLatin1(qtd), QString::fromLatin1(preco), QString::fromLatin1(desconto)));
        // Runs after the insert so that the new item is part of the totals.
        db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {cupom}));
    }
    // Chooses the variant, applies its settings and presses the preview button. It returns the
    // captured document only if exactly one was added, and otherwise nullptr, so an empty result
    // can be tested by the pointer alone.
    const ReportDocument* Visualiza(int modelo)
    {
        f->rgModeloRelatorio->SetItemIndex(modelo);
        f->rgModeloRelatorioClick();
        const int antes = previewCount;
        f->bbVisualizar->click();
        return previewCount == antes + 1 ? &previews.back() : nullptr;
    }
    // An in-memory summary per salesperson with the columns of the receipt summaries.
    void Resumo(TClientDataSet& ds, const QString& id, const QString& descricao, const QString& valor)
    {
        // The fields are dropped and declared again on each call, so a second selection starts
        // from an empty dataset. The id, description and value columns are named by the caller,
        // since the two summaries call them differently.
        ds.ClearFields();
        for (const QString& n : {QStringLiteral("ID_VENDEDOR"), id}) ds.AddField(n, TFieldType::ftInteger);
        ds.AddField(QStringLiteral("NOMEVENDEDOR"), TFieldType::ftString, 50);
        ds.AddField(descricao, TFieldType::ftString, 40);
        TFieldDef d;
        d.type = TFieldType::ftBCD;
        d.precision = 2;
        // One definition is reused with a new name for each of the three decimal columns.
        for (const QString& n : {valor, QStringLiteral("COMISSAO"), QStringLiteral("xCalculoComissao")}) {
            d.name = n;
            ds.AddField(d);
        }
        ds.CreateDataSet();
        // Adds one row and works out its commission from the value and the rate: 100.00 at 2 %
        // gives 2.00, and 10.00 at 1.5 % gives 0.15.
        auto linha = [&](int v, const char* nome, int i, const char* desc, const char* val, const char* taxa) {
            ds.Append();
            ds.FieldByName("ID_VENDEDOR").SetAsInteger(v);
            ds.FieldByName(id).SetAsInteger(i);
            ds.FieldByName("NOMEVENDEDOR").SetAsString(QString::fromLatin1(nome));
            ds.FieldByName(descricao).SetAsString(QString::fromLatin1(desc));
            const Money m = Money::parse(QString::fromLatin1(val)), t = Money::parse(QString::fromLatin1(taxa));
            ds.FieldByName(valor).SetAsMoney(m);
            ds.FieldByName("COMISSAO").SetAsMoney(t);
            ds.FieldByName("xCalculoComissao").SetAsMoney(m.percent(t));
            ds.Post();
        };
        // The rows of one salesperson are kept together, Bruno's first, and the group totals of
        // the printed report are expected in the same order.
        linha(2, "BRUNO VENDAS", 1, "DINHEIRO", "30.00", "0");
        linha(1, "VERA VENDAS", 1, "DINHEIRO", "100.00", "2");
        linha(1, "VERA VENDAS", 2, "PIX", "10.00", "1.5");
    }

    std::unique_ptr<TfParamRelComissoes> f;
};

// A receipt cancelled at the point of sale (Bruno's) earns no commission.
TEST_F(ComissoesRel, ProductVariantPaysTheProductRateOnTheNetValueAndLeavesCancelledSalesOut)
{
    const ReportDocument* doc = Visualiza(3);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // Bruno's only sale is the cancelled receipt 2, so he has no group at all, not even one with
    // zero.
    EXPECT_EQ(TextsOf(*doc, "RLDBNOMEVENDEDORProduto"), (QStringList{"VERA VENDAS"}));
    // The confetti has no sub-sector row: Vera sold it all the same and earns its 5 %.
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAOECFProduto"), (QStringList{"BALAO", "CONFETE"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBxSubTotalBrutoProduto"), (QStringList{"100,00", "20,00"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBxSubTotalLiquidoProduto"), (QStringList{"90,00", "20,00"}));
    // The rate applies to the net value: 5 % of 90,00 is 4,50, where the gross 100,00 would give
    // 5,00. The confetti has no discount, so 5 % of 20,00 is 1,00.
    EXPECT_EQ(TextsOf(*doc, "RLDBxCalculaComissaoProduto"), (QStringList{"4,50", "1,00"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalProdutoxCalculaComissao"), QStringList{"R$5,50"});
    EXPECT_EQ(TextsOf(*doc, "RLPeriodoVendedorProduto"), QStringList{"Período de : 01/03/2026 à 31/03/2026 - Status Cupom = Aberto e Fechado "});
    TClientDataSet& itens = *RelClient().cdsRelComissaoVendedorItens;
    // Locate moves the dataset to the balloons' row; the two checks below read whichever row is
    // current.
    ASSERT_TRUE(itens.Locate("DESCRICAOECF", QStringLiteral("BALAO")));
    // The tax also follows the net value: 18 % of 90.00 is 16.20.
    EXPECT_EQ(itens.FieldByName("SUBTOTALICMS").AsMoney(), Money::parse("16.20"));
    // Today's price comes from the stock row (55), not from the product (50) or the price sold at.
    EXPECT_EQ(itens.FieldByName("PRVENDAHOJE").AsMoney(), Money(55));
    // GTEST_SKIP leaves the test at once, so the checks that do not need the tool all stand above
    // it.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    const QString texto = Simplificado(PdfTexto(*doc));
    // The last lines are the sums of both products: quantity 2 + 1, gross 100,00 + 20,00, net
    // 90,00 + 20,00 and commission 4,50 + 1,00.
    for (const char* s : {"Relatório de Comissão Vendedor(a) resumo por Produtos Vendidos.", "Vendedor(a) 1 VERA VENDAS",
                          "7890001 BALAO 2,0 100,00 90,00 5,00% 4,50", "7890003 CONFETE 1,0 20,00 20,00 5,00% 1,00",
                          "3,0 120,00 110,00 R$5,50", "Total Comissão a Pagar", "120,00 110,00 R$5,50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

TEST_F(ComissoesRel, ReceiptVariantGroupsEachSalespersonsReceipts)
{
    const ReportDocument* doc = Visualiza(2);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBNOMEVENDEDOR"), (QStringList{"VERA VENDAS"}));
    // Receipt 3 is Vera's too, but as an exchange it is not listed.
    EXPECT_EQ(TextsOf(*doc, "RLDBIDCUPOM"), (QStringList{"1", "4"}));
    // Here the receipt's own 3 % counts and not the product's rate: 2,70 on 90,00 and 0,60 on
    // 20,00.
    EXPECT_EQ(TextsOf(*doc, "rlGrupoxCalculoComissao"), (QStringList{"R$3,30"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalxCalculoComissao"), QStringList{"R$3,30"});
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    const QString texto = Simplificado(PdfTexto(*doc));
    for (const char* s : {"Relatório de Comissão Vendedor(a) resumo por Cupom de Venda.", "Total Comissão a Pagar", "110,00",
                          "Vendedor(a) 1 VERA VENDAS"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

TEST_F(ComissoesRel, TheStatusFilterReadsValidadoAndTheSalespersonNarrows)
{
    // An open receipt not cancelled.
    Venda(5, 2, "2026-03-14", "30.00", "30.00", "2", "N", "N");
    // Three candles at 10 make up the receipt's 30,00. It is the only open receipt that is not
    // cancelled, so it alone decides the result of the open filter.
    Item(5, 5, 2, "3", "10", "0");
    // Index 2 keeps the closed receipts, those with VALIDADO 'S', and Bruno's new one drops out.
    f->cboxFiltro->setCurrentIndex(2);
    const ReportDocument* doc = Visualiza(3);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAOECFProduto"), (QStringList{"BALAO", "CONFETE"}));
    f->cboxFiltro->setCurrentIndex(1);
    doc = Visualiza(3);
    ASSERT_NE(doc, nullptr);
    // Receipt 2 also has VALIDADO 'N' and holds the same product, but it is cancelled. The candles
    // listed here come from receipt 5.
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAOECFProduto"), QStringList{"VELA"});
    EXPECT_TRUE(TextsOf(*doc, "RLPeriodoVendedorProduto").value(0).endsWith(" - Status Cupom = Aberto "));
    // Back to open and closed together, so that only the salesperson code narrows the result.
    f->cboxFiltro->setCurrentIndex(0);
    f->edtCodigoVendedor->setText("1");
    doc = Visualiza(2);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "RLDBIDCUPOM"), (QStringList{"1", "4"}));
    EXPECT_TRUE(TextsOf(*doc, "RLPeriodoAgrupaVendedor").value(0).endsWith(" | Vendedor(a) = 1"));
    // A product chosen counts under the product variant only.
    f->edtCodigoVendedor->setText("*");
    f->edtCodigoProduto->setText("2");
    doc = Visualiza(2);
    ASSERT_NE(doc, nullptr);
    // Receipts 1, 4 and 5 are all listed, although the product code 2 appears only in receipt 5.
    EXPECT_EQ(TextsOf(*doc, "RLDBIDCUPOM").size(), 3);
    doc = Visualiza(3);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextsOf(*doc, "RLDBDESCRICAOECFProduto"), QStringList{"VELA"});
    // isVisibleTo asks whether the field would show inside the form, whatever the state of the
    // window itself.
    EXPECT_TRUE(f->edtCodigoProduto->isVisibleTo(f.get()));
    f->rgModeloRelatorio->SetItemIndex(0);
    f->rgModeloRelatorioClick();
    EXPECT_FALSE(f->edtCodigoProduto->isVisibleTo(f.get()));
}

TEST_F(ComissoesRel, PaymentTypeAndFormVariantsPrintTheirCommissionLayouts)
{
    // The hooks set below keep references to these two datasets and to recebido. They are meant
    // for this test only, and TearDown empties them.
    TClientDataSet tipos(QStringLiteral("cdsResumoCupomVendedor"));
    TClientDataSet formas(QStringLiteral("cdsResumoCupomVendedorFPagto"));
    SqlFragment recebido;
    // Fills the three parts of a summary hook: selecting the rows, handing over the dataset and
    // printing it. The form itself is real; only the source of the rows and the report that prints
    // them are replaced.
    auto liga = [&](TResumoComissaoVendedor& r, TClientDataSet& ds, bool porTipo) {
        // porTipo is captured by value because it is a parameter of liga and is gone when the form
        // calls this later. The condition received is kept so that the test can inspect it.
        r.Seleciona = [&, porTipo](const QDate&, const QDate&, const SqlFragment& w) {
            recebido = w;
            if (porTipo) Resumo(ds, "ID_TIPOPAGAMENTO", "DESCR_TIPODEPAGAMENTO", "xValorTipoPagamento");
            else Resumo(ds, "ID_FORMAPAGAMENTO", "DESCR_FORMAPAGAMENTO", "xValorNota");
            // True tells the form that there is something to show.
            return true;
        };
        r.DataSet = [&ds] { return &ds; };
        r.Visualiza = [&ds, porTipo](QWidget* owner, const QString& descricao) {
            // The report form lives only as long as this call. The test reads the document from
            // the captured previews and not from the form.
            RelResumoTeste rel(&ds, porTipo);
            rel.Layout("RLReportComissao").control("RLPeriodoComissao").caption = descricao;
            rel.Preview(rel.Layout("RLReportComissao"), owner);
        };
    };
    liga(ResumoComissaoPorTipoPagamento(), tipos, true);
    liga(ResumoComissaoPorFormaPagamento(), formas, false);
    f->cboxFiltro->setCurrentIndex(2);
    const ReportDocument* doc = Visualiza(0);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // The condition built by the form must carry all three rules: sales only, closed only because
    // the filter is on 2, and no cancelled receipts.
    EXPECT_TRUE(recebido.sql.contains("CU.TIPO_OPERACAO = 'C'"));
    EXPECT_TRUE(recebido.sql.contains("Upper(CU.VALIDADO) = 'S'"));
    // The coalesce matters for receipts whose cancel flag is null: a plain comparison with null is
    // not true in SQL and would drop them.
    EXPECT_TRUE(recebido.sql.contains("coalesce(CU.PDV_CANCELADO, 'N') <> 'S'"));
    // Bruno's 30,00 at 0 % still prints a group with zero. Vera's is 2,00 + 0,15.
    EXPECT_EQ(TextsOf(*doc, "rlGrupoComissaoxCalculoComissao"), (QStringList{"R$0,00", "R$2,15"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalComissaoxCalculoComissao"), QStringList{"R$2,15"});
    // An if instead of GTEST_SKIP, because the second variant below has to be tested even without
    // the tool.
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        const QString texto = Simplificado(PdfTexto(*doc));
        // Vera's sales are 100,00 + 10,00, and the general total adds Bruno's 30,00.
        for (const char* s : {"Relatório de Comissão Vendedor(a) resumido por Tipos de Pagamentos", "Status Cupom = Fechado",
                              "ID Vendedor 1 Nome do Vendedor VERA VENDAS", "2 PIX 10,00 1,50% 0,15", "Total Venda : 110,00 R$2,15",
                              "Total Geral Venda : 140,00 R$2,15"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    }
    doc = Visualiza(1);
    ASSERT_NE(doc, nullptr);
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        const QString texto = Simplificado(PdfTexto(*doc));
        for (const char* s : {"Relatório de Comissão Vendedor(a) resumido por Formas de Pagamento", "Valor do Cupom",
                              "Total Formas de Pagamentos: 110,00 R$2,15", "Total Geral Formas de Pagamentos: 140,00 R$2,15"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    }
}

TEST_F(ComissoesRel, ExportShowsTheChosenVariantsDatasetAndEmptyResultsStop)
{
    QString nome;
    // Starts at -1, which no dataset returns as its count, so a hook that was never called is not
    // mistaken for an empty export.
    int linhas = -1;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) {
        // The name and the count are copied at the moment of the export, because later queries may
        // refill the same dataset.
        nome = ds->Name();
        linhas = ds->RecordCount();
    };
    f->rgModeloRelatorio->SetItemIndex(3);
    f->bbGradeExportacao->click();
    EXPECT_EQ(nome, "cdsRelComissaoVendedorItens");
    EXPECT_EQ(linhas, 2);  // the balloons and the confetti
    f->rgModeloRelatorio->SetItemIndex(2);
    f->bbGradeExportacao->click();
    EXPECT_EQ(nome, "cdsCupomRel");
    // One row for each receipt that counts, 1 and 4.
    EXPECT_EQ(linhas, 2);
    // A month without sales: the message appears and no preview is made.
    f->dtpInicio->setDate(QDate(2025, 1, 1));
    f->dtpFim->setDate(QDate(2025, 1, 31));
    EXPECT_EQ(Visualiza(3), nullptr);
    EXPECT_TRUE(dialogs->sawText("Atenção...\nNenhum registro a ser visualizado."));
}

}  // namespace

namespace {

// The commission per payment type, from the receipts' payments as the form filters them: the
// change given back is no sale, a cancelled receipt and an exchange earn nothing.
TEST_F(ComissoesRel, PaymentTypeCommissionLeavesTheChangeOut)
{
    // The rates sit on the payment types here, 2 % for cash and 1.5 % for PIX; the 3 % of the
    // receipts plays no part.
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, COMISSAO) VALUES (1, 'DINHEIRO', 'S', 2) MATCHING (ID)");
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, COMISSAO) VALUES (2, 'PIX', 'S', 1.5) MATCHING (ID)");
    // Receipt 1: 90,00 paid with a note of 100,00 and 10,00 back; receipt 4: 20,00 by PIX.
    Exec("UPDATE CUPOMFISCAL SET VALORRECEBIDO = 100, TROCO = 10 WHERE IDCUPOM = 1");
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) VALUES (901, 1, 1, 1, 100, '2026-03-10')");
    // The cancelled receipt 2 and the exchange 3 get payments as well. Without them the two would
    // be missing from the result for lack of rows and the filter would not be tested.
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) VALUES (902, 2, 1, 1, 30, '2026-03-11')");
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) VALUES (903, 3, 1, 1, 50, '2026-03-12')");
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) VALUES (904, 4, 1, 2, 20, '2026-03-13')");
    SqlFragment recebido;
    // This time the hook passes the form's own condition on to the real query. Only the selection
    // is set, so the test calls GerarConsultaSQL and does not ask for a preview.
    ResumoComissaoPorTipoPagamento().Seleciona = [&](const QDate& de, const QDate& ate, const SqlFragment& w) {
        recebido = w;
        return RelClient().SelecionaRelCupomResumoVendedor(de, ate, w, false);
    };
    f->rgModeloRelatorio->SetItemIndex(0);
    f->GerarConsultaSQL();
    TClientDataSet& ds = *RelClient().cdsResumoCupomVendedor;
    QStringList linhas;
    // toPlainString writes the amounts without trailing zeros, hence 90 and 1.8 in the expected
    // lines.
    for (ds.First(); !ds.Eof(); ds.Next())
        linhas << ds.FieldByName("NOMEVENDEDOR").AsString() + " " + ds.FieldByName("DESCR_TIPODEPAGAMENTO").AsString() + " "
                      + ds.FieldByName("VALORTIPOPAGAMENTO").AsMoney().toPlainString() + " "
                      + ds.FieldByName("xCalculoComissao").AsMoney().toPlainString();
    linhas.sort();  // by salesperson only: the types of one salesperson in no set order
    // Cash is 100 less the 10 given back, so 90 at 2 % earns 1.80; PIX earns 1.5 % of 20, which is
    // 0.30. Had the exchange counted, the cash would be 140, and the cancelled receipt would add a
    // line for Bruno.
    EXPECT_EQ(linhas, (QStringList{"VERA VENDAS DINHEIRO 90 1.8", "VERA VENDAS PIX 20 0.3"})) << recebido.sql.toStdString();
}

}  // namespace

// Two salespeople named alike earn apart: Vera (1) sold receipt 1 (90,00 at 3 % = 2,70; the
// balloons' 4,50 by product), the other Vera (3) receipt 4 (20,00 at 3 % = 0,60; the confetti's 1,00).
TEST_F(ComissoesRel, SalespeopleNamedAlikeArePaidApart)
{
    Vendedor(3, "VERA VENDAS", 3550308);
    // Moves receipt 4 to the namesake, so the same two receipts now belong to two ids with one
    // name.
    Exec("UPDATE CUPOMFISCAL SET ID_VENDEDOR = 3 WHERE IDCUPOM = 4");
    const ReportDocument* doc = Visualiza(2);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // The groups must break on the salesperson's id. Grouped by name they would merge into a
    // single R$3,30.
    EXPECT_EQ(TextsOf(*doc, "rlGrupoxCalculoComissao"), (QStringList{"R$2,70", "R$0,60"})) << Juntos(doc->texts()).toStdString();
    // The general total is the same as when one Vera held both receipts; only the split changes.
    EXPECT_EQ(TextsOf(*doc, "rlTotalxCalculoComissao"), QStringList{"R$3,30"});
    doc = Visualiza(3);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // The same split by product: 5 % of 90,00 for the first Vera and 5 % of 20,00 for the second.
    EXPECT_EQ(TextsOf(*doc, "rlGrupoProdutoxCalculaComissao"), (QStringList{"R$4,50", "R$1,00"})) << Juntos(doc->texts()).toStdString();
}
