// Printing one invoice in its layouts with its payables, and the period summary.
#include "tests/support/DocumentosDeTeste.h"
#include "tests/fiscal/NotaFiscalFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/report/ReportPreview.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "tests/reports/PdfTexto.h"
#include "formparts/uParamRelDinamico.h"
#include "shell/base/DBControls.h"

#include <QTabWidget>

using namespace nota_teste;

namespace {

// Prints notes through the form and checks the report document that reaches the preview. The
// dialog hook set in SetUp answers the layout window with the index in escolha and stores each
// previewed document in docs. A test writes its rows, searches, places the list on a note, sets
// escolha and prints; one that prints in a loop clears docs before each round, so that a single
// document belongs to that round. The last test goes past the form and reads the report's data set
// directly.
class NotaFiscalImpressao : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* p = qobject_cast<TfParamRelDinamico*>(d)) {
                // The lambda holds this and reads escolha when the window opens, so a test can
                // change layout between two prints without installing the hook again.
                p->rgTipoParam->SetItemIndex(escolha);
                p->bbOKClick();
                return 1;
            }
            // docs holds documents by value, so they can still be read after the preview window is
            // gone. Other dialogs fall through and are answered with 1, the value of
            // QDialog::Accepted.
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
            return 1;
        };
    }
    // The row carries no note ID. It belongs to a note by supplier 50, number 000000010 and series
    // 001, so a test must use a note with those values. Each row is also written as instalment 1
    // of 2, whatever the test adds, so PARCELA cannot tell the rows apart and only the due date,
    // value or ID can.
    void pagar(int id, const char* vencimento, const char* valor)
    {
        exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
             "IND_AUTORIZACAO) values (?, 1, 50, 2, 0, 0, 1, 'D', '000000010', '001', 1, 2, '2026-03-10', ?, ?, 'S')",
             {id, vencimento, valor});
    }
    // A product (with the rows it refers to) and an item of a note.
    void produto(int id, const char* nome)
    {
        // These parent rows share the key 900 and are written with update or insert, so a second
        // product in the same test can reuse them. They come before the product, which refers to
        // them.
        for (const char* sql : {"update or insert into ICMS (ID, PORCICMS) values (900, 18) matching (ID)",
                                "update or insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'UN') matching (ID)",
                                "update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '95059000', 'Festa') matching (ID)",
                                "update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca') matching (ID)",
                                "update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (900, 'FESTA') matching (IDSETOR)"})
            exec(QString::fromLatin1(sql));
        // The same name goes into both description columns, so a check on the printed name holds
        // whichever of the two a layout takes.
        exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, "
             "CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, SERVICO, ID_CFOP, ID_TIPOPRODUTO, "
             "ID_ESTACAO) values (?, 900, 0, 900, 900, 900, 900, ?, ?, ?, 'REF-1', 5, 5, 10, 'S', 'N', '5.102', 1, 0)",
             {id, QStringLiteral("789%1").arg(id), QString::fromLatin1(nome), QString::fromLatin1(nome)});
    }
    // The line total is worked out here with two decimals: "2.5" at "10" is stored as 25.00. The
    // item has no discount of its own; a test that needs one updates the row afterwards, and the
    // note's own totals are not touched.
    void item(int id, int nota, int prod, const char* qtd, const char* unitario)
    {
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, CST, NCM) "
             "values (?, ?, ?, '5.102', ?, ?, ?, '000', '95059000')",
             {id, nota, prod, QString::fromLatin1(qtd), QString::fromLatin1(unitario),
              QString::number(QString::fromLatin1(qtd).toDouble() * QString::fromLatin1(unitario).toDouble(), 'f', 2)});
    }
    // The lines of a memo as printed.
    static QStringList linhas(const ReportDocument& d, const char* memo)
    {
        // A memo may be printed more than once, for instance on several pages, and the lines of
        // all its copies are joined in document order. An empty memo still gives one empty string,
        // because split returns one part for an empty text. Tests for an empty memo therefore join
        // and trim the result and do not ask whether the list is empty.
        QStringList l;
        for (const ReportItem* it : d.itemsOf(QString::fromLatin1(memo))) l << it->text.split(QLatin1Char('\n'));
        return l;
    }
    // Index of the layout chosen in the print window: 0 is the mirror, 1 the mirror with product
    // details, 2 the simple listing.
    int escolha = 0;
    std::vector<ReportDocument> docs;
};

TEST_F(NotaFiscalImpressao, AnEmptyRegisterPageAsksForNoteMinusOneAndFindsNothing)
{
    // A note exists, so finding nothing shows that the print asked for a note that is not there,
    // and did not merely meet an empty table.
    notaRow(1);
    TfNotaFiscal& f = abre("Entrada");
    f.MostraPaginaCadastro();
    f.ac_imprimirExecute();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Nenhum registro foi localizado para o relatório.")));
    EXPECT_TRUE(docs.empty());
}

TEST_F(NotaFiscalImpressao, EachLayoutOfTheSearchRowShowsThePayablesInFaturas)
{
    notaRow(1);
    produto(7, "BOLO");
    item(1, 1, 7, "1", "90");
    pagar(700, "2026-04-10", "1234.5");
    pagar(701, "2026-05-10", "10");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    for (int i = 0; i < 3; ++i) {
        escolha = i;
        docs.clear();
        f.ac_imprimirExecute();
        ASSERT_EQ(docs.size(), 1u) << i << mensagens().join('|').toStdString();
        const QStringList t = docs[0].texts();
        // Layouts 0 and 1 have the payables memo and layout 2 has none. The comparison works both
        // ways: the due dates must appear in the first two and must be absent from the third.
        const bool comFaturas = i < 2;
        EXPECT_EQ(t.contains(QStringLiteral("Vencimento: 10/04/2026    -   Valor: R$ 1.234,50")), comFaturas) << i << t.join('|').toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Vencimento: 10/05/2026    -   Valor: R$ 10,00")), comFaturas) << i;
    }
}

// The mirror's tax block adds up to the note's total: its discount is what the total takes
// off, the note's own and its items' (an item of 100.00 with 5.00 off, the note with 3.00
// off and 4.00 added: 100.00 less 8.00 plus 4.00 is 96.00).
TEST_F(NotaFiscalImpressao, TheMirrorsDiscountIsTheNotesAndItsItemsAndItShowsTheSurcharge)
{
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010", "100", "96");
    // The items' 5.00 is stored twice, summed on the note in DESCONTO_ITENS and on the item itself
    // further down. The item's 95 is already net of it. A mirror that took only the note's own
    // discount would print 3,00, and one that counted the items' twice 13,00.
    exec("update NOTAFISCAL set VALOR_DESCONTO = 3, DESCONTO_ITENS = 5, VALOR_ACRESCIMO = 4 where ID = 1");
    produto(7, "BOLO");
    item(1, 1, 7, "1", "95");
    exec("update NOTAFISCAL_ITEM set VALOR_DESCONTO = 5 where ID = 1");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    for (int i = 0; i < 2; ++i) {
        escolha = i;
        docs.clear();
        f.ac_imprimirExecute();
        ASSERT_EQ(docs.size(), 1u) << i << mensagens().join('|').toStdString();
        const QStringList t = docs[0].texts();
        const qsizetype d = t.indexOf(QStringLiteral("Desconto"));
        ASSERT_GE(d, 0) << t.join('|').toStdString();
        // The amount is the text printed right after its label. value() gives an empty string past
        // the end of the list, so a label without an amount fails the comparison and does not stop
        // the program.
        EXPECT_EQ(t.value(d + 1), QStringLiteral("8,00")) << i << " " << t.mid(d, 8).join('|').toStdString();
        const qsizetype a = t.indexOf(QStringLiteral("Acréscimo"));
        ASSERT_GE(a, 0) << t.join('|').toStdString();
        EXPECT_EQ(t.value(a + 1), QStringLiteral("4,00")) << i;
    }
}

// An outgoing note has no payables of its own: the mirror of outgoing note 10 of series 001 to
// supplier 50 prints no instalment of the incoming note 10/001 of that supplier.
TEST_F(NotaFiscalImpressao, AnOutgoingNotePrintsNoPayablesOfTheIncomingNoteOfItsNumber)
{
    notaRow(1);
    notaRow(2, "S");
    produto(7, "BOLO");
    item(1, 2, 7, "1", "90");
    exec(korva::test::TotaisDoDocumento(korva::test::Documento::NotaFiscal, {2}));
    // Both notes share number, series and supplier, so this payable matches note 2 on every column
    // it has. Only the direction of the note can keep it off the print.
    pagar(700, "2026-04-10", "1234.5");
    TfNotaFiscal& f = abre("Saida");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 2)) << mensagens().join('|').toStdString();
    escolha = 0;
    f.ac_imprimirExecute();
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    const QStringList t = docs[0].texts();
    EXPECT_FALSE(t.join('|').contains(QStringLiteral("Vencimento: 10/04/2026"))) << t.join('|').toStdString();
    // The check above looks for one date; this one fails on any text at all in the memo.
    EXPECT_TRUE(linhas(docs[0], "rlFaturas").join(QString()).trimmed().isEmpty());
}

// Every note of the period is listed, summed and summarised, also one whose supplier was
// registered without a municipality or whose operator's user row is gone.
TEST_F(NotaFiscalImpressao, ANoteWhoseSupplierHasNoMunicipalityOrWhoseUserIsGoneIsListedAndSummarised)
{
    // Notes 2 and 3 each lack a different related row, and the totals tell which one was lost.
    // With all three the gross is 100 + 200 + 50 = 350 and the net 90 + 180 + 40 = 310. Without
    // note 2 they would be 150 and 130, without note 3 300 and 270.
    exec("update FORNECEDOR set ID_MUNICIPIO = null where ID = 52");
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010", "100", "90");
    notaRow(2, "E", "E", QVariant(), kHoje, 52, "000000020", "200", "180");
    notaRow(3, "E", "E", QVariant(), kHoje, 50, "000000030", "50", "40");
    exec("update NOTAFISCAL set ID_USUARIO = 7777 where ID = 3");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    EXPECT_EQ(ids(), QList<int>({1, 2, 3}));
    EXPECT_EQ(f.LQuantidade->text(), "3");
    EXPECT_EQ(f.LTotalValorBruto->text(), "R$ 350,00");
    EXPECT_EQ(f.LTotalValorLiquido->text(), "R$ 310,00");
    f.sbRelResumoPeriodoClick();
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    // The summary fills a data set of its own, so its rows are counted apart from those of the
    // search list.
    EXPECT_EQ(DMClient->cdsNotaFiscalRel->RecordCount(), 3);
}

// Each row of the period summary adds up and its columns are what the summary sums: the
// additions (freight here) and the discounts (the items' own here) of the note, and the
// CNPJ of the note's supplier beside its name.
TEST_F(NotaFiscalImpressao, ThePeriodSummarysRowsAddUpToTheirTotalsAndNameTheSuppliersCnpj)
{
    // The company gets a CNPJ unlike the supplier's, so a summary that printed the company's
    // number beside the supplier's name would be caught by the last check.
    exec("update EMPRESA set CNPJ = '99.888.777/0001-66' where ID = 1");
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010", "100", "105");
    // Products 100 plus freight 10 less the items' discount 5 gives the note's total of 105. The
    // four amounts differ, so a column in the wrong place cannot pass.
    exec("update NOTAFISCAL set VALOR_FRETE = 10, DESCONTO_ITENS = 5, VALOR_DESCONTO = 0, VALOR_ACRESCIMO = 0 where ID = 1");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    f.sbRelResumoPeriodoClick();
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    const QStringList t = docs[0].texts();
    // The row: products, additions, discounts, total; the summary's sums below it.
    const QStringList linha = {"100,00", "10,00", "5,00", "105,00"};
    bool achou = false;
    // A window of four neighbouring texts slides over the document. The amounts must stand side by
    // side in this order; finding them scattered over the page is not enough. The bound i + 3
    // keeps the window inside the list.
    for (int i = 0; i + 3 < t.size() && !achou; ++i) achou = t.mid(i, 4) == linha;
    EXPECT_TRUE(achou) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains("11.222.333/0001-50")) << t.join('|').toStdString();
    EXPECT_FALSE(t.contains("99.888.777/0001-66")) << t.join('|').toStdString();
}

TEST_F(NotaFiscalImpressao, ThePeriodSummaryUsesTheLastSearchsFilters)
{
    notaRow(1, "E", "E");
    notaRow(2, "E", "V", QVariant(), kHoje, 50, "000000020");
    TfNotaFiscal& f = abre("Entrada");
    f.cboxFiltro->setCurrentIndex(2);
    f.bbLocalizarClick();
    // The filter goes back to index 0 with no new search. Index 2 had left one of the two notes,
    // so the single row counted below shows that the summary kept the search's filter and did not
    // read the combo box again.
    f.cboxFiltro->setCurrentIndex(0);
    f.sbRelResumoPeriodoClick();
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    EXPECT_EQ(DMClient->cdsNotaFiscalRel->RecordCount(), 1);
    EXPECT_TRUE(docs[0].texts().contains(QStringLiteral("Período de : 10/03/2026 à 10/03/2026")));
    f.rbCampos->setChecked(true);
    f.sbRelResumoPeriodoClick();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção... Relatório para consulta do tipo Período e não Campos.")));
    f.rbPeriodo->setChecked(true);
    // The period moves to nine and eight days before the notes' date, again without a search, and
    // the summary has nothing to show.
    f.dtpInicio->setDate(kHoje.addDays(-9));
    f.dtpFinal->setDate(kHoje.addDays(-8));
    f.sbRelResumoPeriodoClick();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção...\rNenhum registro a ser visualizado.")));
}

}  // namespace

namespace {

TEST_F(NotaFiscalImpressao, ThePayablesTabLoadsTheNotesPayablesAndTheirPayments)
{
    notaRow(1);
    pagar(700, "2026-04-10", "100");
    pagar(701, "2026-05-10", "10");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    // The double click comes before the page is shown, so that the payables tab has a note to load
    // for.
    f.GridDblClick();
    f.MostraPaginaCadastro();
    f.PaginaExtra->setCurrentWidget(f.tshHistorio);
    QApplication::processEvents();
    EXPECT_EQ(DMClient2->cdsLancamento_A_Pagar->RecordCount(), 2) << mensagens().join('|').toStdString();
    // The test writes no payment, so it is enough that the payments' data set was opened along
    // with the payables.
    EXPECT_TRUE(DMClient2->cdsLancamento_A_Pagar_PG->Active());
}

}  // namespace

namespace {

TEST_F(NotaFiscalImpressao, ThreeInstalmentsPrintInDueDateOrderInBothMemosWithTheQuantitySum)
{
    notaRow(1);
    produto(7, "BOLO");
    item(1, 1, 7, "2.5", "10");
    item(2, 1, 7, "4", "3");
    // The IDs do not follow the due dates: 700 falls in May, 701 in April and 702 in June.
    // Printing by ID would put the 10,00 first, while the expected list starts with April's
    // 1.234,56.
    pagar(700, "2026-05-10", "10");
    pagar(701, "2026-04-10", "1234.56");
    pagar(702, "2026-06-10", "20000");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    const QStringList esperadas{"Vencimento: 10/04/2026    -   Valor: R$ 1.234,56", "Vencimento: 10/05/2026    -   Valor: R$ 10,00",
                                "Vencimento: 10/06/2026    -   Valor: R$ 20.000,00"};
    // An empty memo name marks the layout without payables. For it the line comparison is left
    // out, and the payables title is expected zero times in place of once.
    const struct {
        int escolha;
        const char* memo;
        const char* titulo;
        const char* soma;
    } casos[] = {{0, "rlFaturas", "Espelho - Nota Fiscal ( simples conferencia )", "rlSomaQuantidade"},
                 {1, "RLMemo1", "Espelho - Nota Fiscal ( simples conferencia detalhada dos produtos )", "rlSomaQuantidade1"},
                 {2, "", "Nota Fiscal ( Listagem simples )", "rlSomaQuantidade2"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escolha);
        escolha = c.escolha;
        docs.clear();
        f.ac_imprimirExecute();
        ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
        const ReportDocument& d = docs[0];
        if (*c.memo) EXPECT_EQ(linhas(d, c.memo), esperadas);
        // The title's name carries the layout number except in the first: rlFaturaTit,
        // rlFaturaTit1, rlFaturaTit2.
        EXPECT_EQ(d.itemsOf(QStringLiteral("rlFaturaTit") + (c.escolha ? QString::number(c.escolha) : QString())).size(),
                  *c.memo ? 1u : 0u);
        QStringList soma;
        for (const ReportItem* it : d.itemsOf(QString::fromLatin1(c.soma))) soma << it->text;
        // Comparing the whole list also fixes the count: 2.5 + 4 = 6,50 must be printed exactly
        // once, so neither a second sum nor a subtotal for each item passes.
        EXPECT_EQ(soma, QStringList{"6,50"});
        const QStringList t = d.texts();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << t.join('|').toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Soma Quantidade  : "))) << t.join('|').toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("BOLO")));
        if (c.escolha == 0) {
            bool semPdftotext = false;
            // The exported PDF is read back as text for the first layout only. The expected texts
            // here have single spaces where the document's own have several, because the extracted
            // text is compared in simplified form.
            const QString pdf = Simplificado(PdfTexto(d, &semPdftotext));
            if (semPdftotext) GTEST_SKIP() << "pdftotext not installed";
            EXPECT_TRUE(pdf.contains(QStringLiteral("Vencimento: 10/04/2026 - Valor: R$ 1.234,56"))) << pdf.toStdString();
            EXPECT_TRUE(pdf.contains(QStringLiteral("Soma Quantidade : 6,50"))) << pdf.toStdString();
            EXPECT_TRUE(pdf.contains(QStringLiteral("CALCULO DO IMPOSTO :"))) << pdf.toStdString();
        }
    }
}

// A note whose user and carrier rows are gone, with an item of a product no longer registered,
// still prints, every item with it.
TEST_F(NotaFiscalImpressao, ANoteWhoseUserCarrierOrProductIsGoneStillPrintsEveryItem)
{
    notaRow(1);
    produto(7, "BOLO");
    item(1, 1, 7, "2.5", "10");
    item(2, 1, 7, "4", "3");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    // The references are broken after the search, so the note is already selected in the list and
    // it is the print's own query that meets the missing rows.
    exec("update NOTAFISCAL set ID_USUARIO = 987, ID_TRANSPORTADORA = 987 where ID = 1");
    exec("update NOTAFISCAL_ITEM set ID_PRODUTO = 988 where ID = 2");
    escolha = 0;
    docs.clear();
    f.ac_imprimirExecute();
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    QStringList soma;
    for (const ReportItem* it : docs[0].itemsOf(QStringLiteral("rlSomaQuantidade"))) soma << it->text;
    // Item 2, whose product is gone, carries 4 of the 6.5 units. Had it been dropped with its
    // product, the sum would be 2,50.
    EXPECT_EQ(soma, QStringList{"6,50"});
    EXPECT_FALSE(mensagens().contains(QStringLiteral("Nenhum registro foi localizado para o relatório.")));
}

TEST_F(NotaFiscalImpressao, WithoutInstalmentsTheInvoiceMemoIsEmptyAndALongNoteRepeatsItsBlock)
{
    notaRow(1);
    produto(7, "BOLO");
    // Seventy lines are meant to overflow one page. The page count is asserted before the blocks
    // are counted, since on a single page one copy of each would prove nothing about repetition.
    for (int i = 1; i <= 70; ++i) item(i, 1, 7, "1", "2");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    escolha = 0;
    f.ac_imprimirExecute();
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    const ReportDocument& d = docs[0];
    // The heading stays even when there are no payables; only the memo beneath it is empty.
    EXPECT_TRUE(d.texts().contains(QStringLiteral("FATURA :")));
    EXPECT_EQ(linhas(d, "rlFaturas").join(QString()).trimmed(), QString());
    ASSERT_GE(d.pageCount(), 2);
    // The note block and the tax block head every page.
    EXPECT_EQ(int(d.itemsOf(QStringLiteral("rlTituloNota")).size()), d.pageCount());
    EXPECT_EQ(int(d.itemsOf(QStringLiteral("rlNUMERO")).size()), d.pageCount());
    EXPECT_EQ(int(d.itemsOf(QStringLiteral("rlCalculoImposto")).size()), d.pageCount());
    // With quantity 1 on each of the 70 items the sum doubles as a count, so an item lost at a
    // page break would show.
    EXPECT_EQ(d.itemsOf(QStringLiteral("rlSomaQuantidade")).front()->text, "70,00");
}

TEST_F(NotaFiscalImpressao, StatusTypeAndPaymentCodesOutsideTheListsPrintEmptyOrSaida)
{
    notaRow(1);
    produto(7, "BOLO");
    item(1, 1, 7, "1", "2");
    const struct {
        const char *status, *tipo;
        QVariant forma;
        // The expected texts show the fallbacks. An unknown status or payment code, and a null
        // payment code, give an empty text, while a type other than "E" gives "Saida": "X" prints
        // like "S".
        const char *xStatus, *xTipo, *xForma;
    } casos[] = {{"E", "E", "0", "Edição", "Entrada", "A Vista"}, {"V", "S", "1", "Validada", "Saida", "A Prazo"},
                 {"X", "X", "2", "", "Saida", "Outros"},           {"E", "E", "7", "Edição", "Entrada", ""},
                 {"E", "E", QVariant(), "Edição", "Entrada", ""}};
    TDMRelClient& rel = RelClient();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xForma);
        // The same note is rewritten for each case, so the data set has to be selected again
        // before its fields are read.
        exec("update NOTAFISCAL set STATUS_NOTA = ?, TIPO_OPERACAO = ?, INDICADOR_FORMA_PAGAMENTO = ? where ID = 1",
             {QString::fromLatin1(c.status), QString::fromLatin1(c.tipo), c.forma});
        // The note is narrowed by a bound parameter, and the period is the single day kHoje.
        ASSERT_TRUE(rel.SelecionaRelNotaFiscalItem(SqlFragment(QStringLiteral(" and NF.ID = ?"), {1}), kHoje, kHoje));
        TClientDataSet& r = *rel.cdsRelNotaFiscalItem;
        EXPECT_EQ(r.FieldByName("xStatusNota").AsString(), QString::fromUtf8(c.xStatus));
        EXPECT_EQ(r.FieldByName("xTipoOperacao").AsString(), QString::fromUtf8(c.xTipo));
        EXPECT_EQ(r.FieldByName("xFormaPagamento").AsString(), QString::fromUtf8(c.xForma));
    }
    // A missing carrier row keeps the note's rows, its name empty.
    exec("update NOTAFISCAL set ID_TRANSPORTADORA = 999 where ID = 1");
    ASSERT_TRUE(rel.SelecionaRelNotaFiscalItem(SqlFragment(QStringLiteral(" and NF.ID = ?"), {1}), kHoje, kHoje));
    EXPECT_TRUE(rel.cdsRelNotaFiscalItem->FieldByName("NOMETRANSPORTADORA").AsString().isEmpty());
}

}  // namespace
