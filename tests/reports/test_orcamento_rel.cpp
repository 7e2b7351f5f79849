// The quote reports over one month: a closed quote of Ana with a discounted item, an open one of
// Bruno with a surcharged item and one rounded to cents, a closed quote of another company
// (never shown); the nine reports, the status filter, the payment summary and the export.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "PdfTexto.h"
#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "reports/FiltrosCodigoRel.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uConsultaSetorSubSetor.h"
#include "reports/uParamRelOrcamentoVenda.h"

namespace {

// Seeds three quotes by SQL, opens the quote-report form on March 2026 and lets the tests pick a
// report through Visualiza; they then read the outcome from the printed items, the text of the PDF
// or the client dataset behind the report. The expected sums derive from the rows of SetUp:
// company 1 nets 90,00 + 41,74 = 131,74, while company 2 holds a quote of 500,00 that must stay
// out. Changing a seeded amount therefore moves figures in several tests at once.
class OrcamentoRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts below would go on against a database that may not be ready.
        if (HasFatalFailure()) return;
        CadastrosDeProduto();
        for (const char* s :
             {"UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
              "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'VAREJO') MATCHING (ID)",
              "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, COMISSAO) VALUES "
              "(1, 'CARTAO DE CREDITO PARCELADO XX', 'S', 2) MATCHING (ID)",
              "UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, COMISSAO) VALUES (2, 'PIX', 'S', 1) MATCHING (ID)",
              "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT, "
              "COMISSAO, ATIVO) VALUES (900, 1, 'A VISTA', 0, 'S', CURRENT_DATE, 3, 'S')",
              "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT, "
              "COMISSAO, ATIVO) VALUES (900, 2, 'A VISTA', 0, 'S', CURRENT_DATE, 3, 'S')",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'FESTA') MATCHING (IDSETOR)",
              "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (6, 'DOCES') MATCHING (IDSETOR)",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (51, 5, 'DECORACAO')",
              "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (61, 6, 'BOMBONS')"})
            Exec(QString::fromUtf8(s));
        Vendedor(1, "ANA LIMA", 3550308);
        Vendedor(2, "BRUNO COSTA", 3550308);
        // Company 2 reuses salesperson 1 and client 100 under other names. A report that joined on
        // the id alone, without the company, would double its rows or print "ANA OUTRA".
        Vendedor(1, "ANA OUTRA", 3550308, 2);
        Cliente(100, "CLIENTE SP", 3550308, 1);
        Cliente(100, "CLIENTE OUTRA", 3550308, 1, 2);
        Produto(1, "7890001", "BALAO", 5, 51, 1);
        Produto(2, "7890002", "BOMBOM", 6, 61, 1);
        // The product row itself is shared by the companies and was inserted two lines up; passing
        // false adds just the stock row of company 2 instead of inserting product 1 a second time.
        Produto(1, "7890001", "BALAO", 5, 51, 2, false);
        // The item below comes to 100,00 because its two rates cancel out; the quote's own
        // discount of 10,00 is what brings the net to 90,00.
        Orcamento(1, 1, 1, "2026-03-05", "S", "100", "10", "0", "90");
        Item(1, 1, 1, "2", "50", "10", "10");     // both rates: (50 - 5 + 5) x 2, the quote's gross
        Pagamento(1, 1, 1, "90");
        // The header must agree with its two items: gross 30,00 + 9,99 = 39,99, less 1,25, plus
        // 3,00, gives 41,74, which is also 33,00 + 8,74.
        Orcamento(2, 1, 2, "2026-03-06", "N", "39.99", "1.25", "3", "41.74");  // the items' discount and surcharge
        Item(2, 2, 2, "3", "10", "0", "10");      // no discount: the surcharge, 11 x 3
        Item(3, 2, 1, "1", "9.99", "12.5", "0");  // 1.24875 off rounds to 1.25: 8.74
        Pagamento(2, 2, 2, "41.74");
        Orcamento(3, 2, 1, "2026-03-07", "S", "500", "0", "0", "500");  // another company
        Item(4, 3, 1, "10", "50", "0", "0");
        Pagamento(3, 3, 1, "500");
        f = std::make_unique<TfParamRelOrcamentoVenda>();
        f->EsperaVelarimMs = 0;
        f->show();
        // The period covers the third quote too (7 March), so it is the company that keeps it out
        // of the reports and not its date.
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        // The form goes first, while what the base fixture has set up still exists.
        f.reset();
        // The export hook outlives the test, and one test stores in it a lambda holding a
        // reference to a local variable; clearing it keeps later tests from calling into that dead
        // frame.
        GradeExportacaoOffice() = nullptr;
        ReportsTest::TearDown();
    }
    // Inserts the product and its stock row for one company. With `cadastro` false only the stock
    // row is written, for a product that already exists. The sub-sector is not looked up first,
    // which lets a test name one that has no row.
    void Produto(int id, const char* codbar, const char* nome, int setor, int sub, int empresa, bool cadastro = true)
    {
        if (cadastro)
            Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                                "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, "
                                "ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) VALUES (%1, %2, %3, 900, 900, 900, 900, '%4', '%5', "
                                "'%5', 5, 5, 10, 'S', '5.102', 1, 0)")
                     .arg(id).arg(setor).arg(sub).arg(QString::fromLatin1(codbar), QString::fromLatin1(nome)));
        // Sector and sub-sector are stored here as well as in PRODUTO, so both inserts take them
        // from the same arguments and cannot disagree.
        Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (%1, %2, 10, 5, 5, 10, %3, %4, 'S')")
                 .arg(empresa).arg(id).arg(setor).arg(sub));
    }
    // Writes the header alone; nothing here adds up the items, so the caller must pass totals that
    // match them. `validado` is "S" for a closed quote and "N" for an open one. Client 100,
    // payment form 900 and CFOP 5.102 are fixed and are seeded earlier in SetUp.
    void Orcamento(int id, int empresa, int vendedor, const char* data, const char* validado, const char* bruto, const char* desconto,
                   const char* acrescimo, const char* liquido)
    {
        // Amounts arrive as text and go into the SQL as exact decimals; passing them as double
        // could shift the cents that the tests compare.
        Exec(QStringLiteral("INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
                            "ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO, TROCO) VALUES "
                            "(%1, %2, 100, 900, 900, %3, '5.102', 1, 1, '%4', '10:00:00', '%5', %6, %7, %8, %9, 0)")
                 .arg(id).arg(empresa).arg(vendedor)
                 .arg(QString::fromLatin1(data), QString::fromLatin1(validado), QString::fromLatin1(bruto),
                      QString::fromLatin1(desconto), QString::fromLatin1(acrescimo), QString::fromLatin1(liquido)));
    }
    // The discount and the surcharge are percentages of the unit price, not amounts: 50 with "10"
    // and "10" means 5,00 off and 5,00 on. The unit cost is fixed at 5.
    void Item(int id, int orcamento, int produto, const char* qtd, const char* preco, const char* desconto, const char* acrescimo)
    {
        Exec(QStringLiteral("INSERT INTO ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
                            "TAXAACRESCIMO) VALUES (%1, %2, %3, %4, %5, 5, %6, %7)")
                 .arg(id).arg(orcamento).arg(produto)
                 .arg(QString::fromLatin1(qtd), QString::fromLatin1(preco), QString::fromLatin1(desconto), QString::fromLatin1(acrescimo)));
    }
    // One payment line of a quote. Its value is what the client handed over, so it equals the
    // quote's net unless the quote also carries change, as the last test sets up.
    void Pagamento(int id, int orcamento, int tipo, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR) VALUES (%1, %2, %3, %4)")
                 .arg(id).arg(orcamento).arg(tipo).arg(QString::fromLatin1(valor)));
    }
    const ReportDocument* Visualiza(int modelo) { return VisualizaModelo(*f, modelo); }
    QString Pdf(const ReportDocument& doc)
    {
        // A missing pdftotext is reported with ADD_FAILURE, since the fatal ASSERT macros cannot
        // be used in a function that returns a value. The text is still returned, so the checks on
        // it may fail as well.
        bool sem = false;
        const QString t = Simplificado(PdfTexto(doc, &sem));
        if (sem) ADD_FAILURE() << "pdftotext not installed";
        return t;
    }
    std::unique_ptr<TfParamRelOrcamentoVenda> f;
};

TEST_F(OrcamentoRel, ItemNetPricesTakeTheDiscountAndTheSurchargeInCents)
{
    ASSERT_NE(Visualiza(TfParamRelOrcamentoVenda::kListagemDetalhada), nullptr) << Juntos(dialogs->texts()).toStdString();
    TClientDataSet& ds = *RelClient().cdsOrcamentoVendaDetalhado;
    // Values are gathered per item id and sorted before comparing, so the test does not depend on
    // the order in which the query returns the rows.
    QStringList subtotais, fechados;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        subtotais << ds.FieldByName("ITEMID").AsString() + "=" + ds.FieldByName("xSubTotal").DisplayText();
        fechados << ds.FieldByName("xFechado").AsString();
    }
    subtotais.sort();
    // Item 1 is (50 - 5 + 5) x 2, item 2 is (10 + 1) x 3, and item 3 is 9,99 less 1,25. The
    // discount is rounded per unit before it is taken off.
    EXPECT_EQ(subtotais, (QStringList{"1=100,00", "2=33,00", "3=8,74"}));
    EXPECT_TRUE(fechados.contains("Cupom Fechado.") && fechados.contains("Cupom Aberto."));
}

TEST_F(OrcamentoRel, ClosedQuotesOnlyOfTheCompanyInListingTotalsAndPayments)
{
    // The filter stays on this index for both reports of the test, the detailed listing and the
    // simple one.
    f->cboxFiltro->setCurrentIndex(2);  // "Orçamento Fechado"
    const ReportDocument* doc = Visualiza(TfParamRelOrcamentoVenda::kListagemDetalhada);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // One row, since quote 1 has a single item. Quote 3 is closed and in the period as well, so a
    // second row would mean that the company is not being filtered.
    EXPECT_EQ(RelClient().cdsOrcamentoVendaDetalhado->RecordCount(), 1);
    EXPECT_EQ(TextsOf(*doc, "rlTotalBruto"), QStringList{"R$ 100,00"});
    EXPECT_EQ(TextsOf(*doc, "rlTotalLiquido"), QStringList{"R$ 90,00"});
    // The memo may be one printed item with several lines or several items; joining and splitting
    // again gives one entry per line in either case. Entry 0 is not checked, and the single
    // payment type sits in entry 1.
    const QStringList memo = TextsOf(*doc, "RLMemo").join("\n").split("\n");
    const QStringList valores = TextsOf(*doc, "RLMemoValor").join("\n").split("\n");
    ASSERT_EQ(memo.size(), 2) << memo.join("|").toStdString();
    ASSERT_EQ(valores.size(), 2);
    EXPECT_EQ(memo[1], "CARTAO DE CREDITO PARCELADO XX.....");
    // The name has 30 characters and is filled up with five dots to 35, which keeps the column of
    // values aligned.
    EXPECT_EQ(memo[1].size(), 35);
    EXPECT_EQ(valores[1], "R$ 90,00  ");
    // "R$ 90,00" has eight characters, so two trailing spaces complete the width of 10.
    EXPECT_EQ(valores[1].size(), 10);

    const ReportDocument* lista = Visualiza(TfParamRelOrcamentoVenda::kListagemSimples);
    ASSERT_NE(lista, nullptr);
    // The simple listing is filled from a dataset of another data module than the detailed one, so
    // its filtering has to be checked separately.
    EXPECT_EQ(DMClient2->cdsOrcamentoRel->RecordCount(), 1);
    const QString t = Pdf(*lista);
    EXPECT_TRUE(t.contains(QString::fromUtf8("Período de : 01/03/2026 à 31/03/2026 - Status Orçamento = Fechado"))) << t.toStdString();
    EXPECT_FALSE(t.contains("500,00")) << t.toStdString();
}

TEST_F(OrcamentoRel, ListingPerSalespersonPrintsOneGroupEach)
{
    const ReportDocument* doc = Visualiza(TfParamRelOrcamentoVenda::kVendedorOrcamento);
    ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
    // One name per group, in this order. Quote 3 also belongs to a salesperson 1, but the one of
    // company 2, and must not add a group or a name.
    EXPECT_EQ(TextsOf(*doc, "RLDBNomeVendedor"), (QStringList{"ANA LIMA", "BRUNO COSTA"}));
    const QString t = Pdf(*doc);
    EXPECT_TRUE(t.contains(QString::fromUtf8("Relatório de Orçamento de Venda agrupado por Vendedor(a)"))) << t.toStdString();
    EXPECT_TRUE(t.contains("131,74")) << t.toStdString();  // 90 + 41.74
}

TEST_F(OrcamentoRel, EveryReportAsPdfShowsItsTitleDescriptionAndSums)
{
    // `modelo` is the index of the report in the form's radio group. The sum is the same in the
    // nine rows because each report breaks down the same two quotes, by salesperson, by payment or
    // by product sector.
    const struct {
        int modelo;
        const char *titulo, *soma;
    } casos[] = {
        {0, "Relatório de Orçamento de Venda Resumido", "131,74"},
        {1, "Relatório de Cupom de Venda Detalhado", "131,74"},
        {2, "Relatório de Vendedor(a) resumido por Tipos de Pagamentos. - \"Orçamento\"", "131,74"},
        {3, "Relatório de Vendedor(a) resumido por Formas de Pagamento. - \"Orçamento\"", "131,74"},
        {4, "Relatório de Orçamento de Venda agrupado por Vendedor(a)", "131,74"},
        // The items' net lines: 90 + 33 + 8,74, as the listings.
        {5, "Relatório de Cupom de Venda agrupado por Setor dos Produtos. - \"Orçamento\"", "131,74"},
        {6, "Relatório de Cupom de Venda agrupado por Setor dos Produtos - Detalhe. - \"Orçamento\"", "131,74"},
        {7, "Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos. - \"Orçamento\"", "131,74"},
        {8, "Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos - Detalhe. - \"Orçamento\"", "131,74"}};
    // Index 0 applies no restriction on the status, and the description printed in each report has
    // to say so.
    f->cboxFiltro->setCurrentIndex(0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        const ReportDocument* doc = Visualiza(c.modelo);
        ASSERT_NE(doc, nullptr) << Juntos(dialogs->texts()).toStdString();
        const QString t = Pdf(*doc);
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8("Status Orçamento = Aberto e Fechado"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.soma))) << t.toStdString();
    }
    // Looked at once after the loop, as the texts of the dialogs pile up over the nine reports.
    EXPECT_FALSE(Juntos(dialogs->texts()).contains("Erro SQL")) << Juntos(dialogs->texts()).toStdString();
}

// A sector sums what its items sold for, discounts and surcharges included: FESTA holds the
// balloons (2 x 50,00 less 10 % and 9,99 less 12,5 %), DOCES the bonbons (3 x 10,00 plus 10 %).
TEST_F(OrcamentoRel, SectorSumsAreTheItemsNetLines)
{
    // The rows are compared unsorted, so their order counts: DOCES comes before FESTA although its
    // id is the higher one (6 against 5). FESTA is 90,00 + 8,74; item 1 enters here as 90,00,
    // while the detailed listing shows its xSubTotal as 100,00.
    ASSERT_NE(Visualiza(TfParamRelOrcamentoVenda::kSetorResumido), nullptr) << Juntos(dialogs->texts()).toStdString();
    TClientDataSet& setor = *RelClient().cdsOrcamentoVendaSetorResumo;
    QStringList somas;
    for (setor.First(); !setor.Eof(); setor.Next())
        somas << setor.FieldByName("DESCR_SETOR").AsString() + "=" + setor.FieldByName("xSomarPrVendido").DisplayText();
    EXPECT_EQ(somas, (QStringList{"DOCES=33,00", "FESTA=98,74"}));
}

// A product whose sub-sector row does not exist keeps its quote items in the listing and in the
// sector sums, under "Sem SubSetor".
TEST_F(OrcamentoRel, AProductWithoutItsSubSectorIsListedAndSummed)
{
    Produto(3, "7890003", "VELA", 6, 69, 1);  // no such sub-sector
    // Adds 2 x 5,00 = 10,00 to quote 2 without touching its header, so the header totals no longer
    // match the items; the checks below look at item figures only.
    Item(5, 2, 3, "2", "5", "0", "0");
    ASSERT_NE(Visualiza(TfParamRelOrcamentoVenda::kListagemDetalhada), nullptr) << Juntos(dialogs->texts()).toStdString();
    TClientDataSet& ds = *RelClient().cdsOrcamentoVendaDetalhado;
    // Three seeded items and the new one. An inner join on the sub-sector would drop it and leave
    // three.
    EXPECT_EQ(ds.RecordCount(), 4);
    ASSERT_TRUE(ds.Locate("ITEMID", 5));
    EXPECT_EQ(ds.FieldByName("DESCR_SUBSETOR").AsString(), "Sem SubSetor");
    ASSERT_NE(Visualiza(TfParamRelOrcamentoVenda::kSubSetorResumido), nullptr);
    TClientDataSet& sub = *RelClient().cdsOrcamentoVendaSubSetorResumo;
    QStringList somas;
    for (sub.First(); !sub.Eof(); sub.Next())
        somas << sub.FieldByName("DESCR_SUBSETOR").AsString() + "=" + sub.FieldByName("xSomaPrVendido").DisplayText();
    // The order is part of the check: both rows of sector DOCES precede the one of FESTA, and the
    // product without a sub-sector stays with its sector.
    EXPECT_EQ(somas, (QStringList{"BOMBONS=33,00", "Sem SubSetor=10,00", "DECORACAO=98,74"}));
}

TEST_F(OrcamentoRel, ProductFilterLimitsSectorSumsOnlyAndExportShowsEachDataset)
{
    f->rgModeloRelatorio->SetItemIndex(TfParamRelOrcamentoVenda::kSetorResumido);
    // The click handler is called by hand after the index is set; it decides which filter fields
    // the chosen report shows, which the next line checks.
    f->rgModeloRelatorioClick();
    EXPECT_FALSE(f->filtros->Produto.codigo->isHidden());
    f->filtros->Produto.codigo->setText("2");
    ASSERT_NE(Visualiza(TfParamRelOrcamentoVenda::kSetorResumido), nullptr);
    TClientDataSet& setor = *RelClient().cdsOrcamentoVendaSetorResumo;
    ASSERT_EQ(setor.RecordCount(), 1);
    EXPECT_EQ(setor.FieldByName("DESCR_SETOR").AsString(), "DOCES");
    EXPECT_EQ(setor.FieldByName("xSomarPrVendido").DisplayText(), "33,00");  // 3 x 10,00 with 10 % on top
    // The sector button opens the tree whatever the general setting says.
    dialogs->onShowModal = [](QDialog* d) {
        auto* t = qobject_cast<TfConsultaSetorSubSetor*>(d);
        // EXPECT with an explicit return, because ASSERT would not compile in a lambda that
        // returns an int.
        EXPECT_TRUE(t);
        if (!t) return 0;
        t->MontaArvore();
        // itemBelow walks the rows as displayed, so children of a collapsed node are skipped. The
        // loop does not stop at a match: the last row containing DOCES stays current.
        for (QTreeWidgetItem* i = t->TreeView->topLevelItem(0); i; i = t->TreeView->itemBelow(i))
            if (i->text(0).contains("DOCES")) t->TreeView->setCurrentItem(i);
        t->bbOKClick();
        return 1;
    };
    f->filtros->Setor.localiza->click();
    EXPECT_EQ(f->filtros->Setor.codigo->text(), "6");
    // The handler above has taken over the modal dialogs and accepts only the sector tree, so the
    // capture of previews has to be put back before the next report.
    CapturaPreview();
    // A listing ignores the product and sector left over from the sector report.
    ASSERT_NE(Visualiza(TfParamRelOrcamentoVenda::kListagemDetalhada), nullptr);
    EXPECT_TRUE(f->filtros->Produto.codigo->isHidden());
    // Items 1, 2 and 3. Had product 2 or sector 6 still applied, only the bonbon item would
    // remain.
    EXPECT_EQ(RelClient().cdsOrcamentoVendaDetalhado->RecordCount(), 3);

    TClientDataSet* mostrado = nullptr;
    // The hook stands in for the export grid and just notes which dataset it was given.
    GradeExportacaoOffice() = [&mostrado](QWidget*, TClientDataSet* ds) { mostrado = ds; };
    for (int m = 0; m < 9; ++m) {
        SCOPED_TRACE(m);
        f->rgModeloRelatorio->SetItemIndex(m);
        f->rgModeloRelatorioClick();
        // Cleared in each round, so that a button which exports nothing cannot pass with the
        // dataset of the report before.
        mostrado = nullptr;
        f->bbGradeExportacao->click();
        // Two null pointers would compare equal here; the ASSERT on the next line rules that out
        // and also guards the dereference after it.
        EXPECT_EQ(mostrado, TfParamRelOrcamentoVenda::DataSetDoModelo(m));
        ASSERT_TRUE(mostrado);
        EXPECT_FALSE(mostrado->IsEmpty());
    }
}

}  // namespace

namespace {

// A quote closed at the payment window keeps what the client handed over with the change apart:
// the sums per payment type (the listing's memo and the salesperson summary with its
// commission) take the change off, as the receipts' do.
TEST_F(OrcamentoRel, PaymentSumsOfTheQuotesLeaveTheChangeOut)
{
    // Quote 1 (90,00): 100,00 handed over by card and 10,00 back.
    Exec("UPDATE ORCAMENTO_PAGAMENTO SET VALOR = 100 WHERE ID = 1");
    // The change is kept in the quote and not in the payment line, so a sum over
    // ORCAMENTO_PAGAMENTO alone would give 100,00.
    Exec("UPDATE ORCAMENTO SET VALORFINAL = 90, VALORRECEBIDO = 100, TROCO = 10 WHERE ID = 1");
    ASSERT_NE(Visualiza(TfParamRelOrcamentoVenda::kVendedorTipoPagto), nullptr) << Juntos(dialogs->texts()).toStdString();
    TClientDataSet& ds = *RelClient().cdsResumoOrcamentoVendedorTPagto;
    QStringList linhas;
    for (ds.First(); !ds.Eof(); ds.Next())
        linhas << ds.FieldByName("DESCR_TIPODEPAGAMENTO").AsString() + " " + ds.FieldByName("VALORTIPOPAGAMENTO").AsMoney().toPlainString()
                      + " " + ds.FieldByName("xCalculoComissao").DisplayText();
    linhas.sort();
    // The card gives 100 - 10 = 90 and 2 % of it, 1,80; PIX gives 1 % of 41,74, that is 0,4174,
    // shown as 0,42. The rates are those of the payment types, not the 3 % of the payment form.
    EXPECT_EQ(linhas, (QStringList{"CARTAO DE CREDITO PARCELADO XX 90 1,80", "PIX 41.74 0,42"}));

    const ReportDocument* doc = Visualiza(TfParamRelOrcamentoVenda::kListagemDetalhada);
    ASSERT_NE(doc, nullptr);
    const QString valores = TextsOf(*doc, "RLMemoValor").join("\n");
    EXPECT_TRUE(valores.contains("90,00")) << valores.toStdString();
    // Only the memo of values is searched, because the gross of quote 1 is itself 100,00 and may
    // well be printed elsewhere in the listing.
    EXPECT_FALSE(valores.contains("100,00")) << valores.toStdString();
}

}  // namespace
