// The price-label generator: the list and its file, the sheet totals, the expansion into one
// row per label, the bar-code symbology of each code, the layouts, and the import of an
// entry invoice's items.
#include "tests/sales/NFCupomFixture.h"
#include "tests/support/CadastrosDeProduto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/report/ReportPreview.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelEtiquetas5Colunas.h"
#include "sales/printing/uEtiqueta_ImportarDados.h"
#include "sales/printing/uGerarEtiquetaLaserComCodigo.h"
#include "shell/util/uFuncoes.h"

namespace etiquetas_teste {
using namespace cupom_teste;

// Fixture for the label generator: a test opens the window with abreGerador, fills the list
// through insere, then reads back labels, messages and previews. Modal windows wait for no user:
// the hook set in SetUp stores a preview's document in docs and hands an import dialog to
// importacao. The list lives in a file outside the database, so SetUp removes it and the ini file,
// else rows of one test would open in the next. insere works through g, so abreGerador has to run
// first.
class EtiquetasTest : public NFCupomTest {
protected:
    std::unique_ptr<TfGerarEtiquetaLaserComCodigo> g;
    std::vector<ReportDocument> docs;
    // Plays the user inside the import dialog; when it is empty, nothing is clicked there. The
    // hook answers 1 in either case, so a cancel has to come from the button this function clicks.
    std::function<void(TfEtiqueta_ImportarDados*)> importacao;

    void SetUp() override
    {
        NFCupomTest::SetUp();
        QFile::remove(TfGerarEtiquetaLaserComCodigo::ArquivoLista());
        QFile::remove(TfGerarEtiquetaLaserComCodigo::ArquivoIni());
        // The document is copied out here because the preview window is at hand only while the
        // hook runs. docs gains one entry for each preview, in the order shown.
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
            if (auto* i = qobject_cast<TfEtiqueta_ImportarDados*>(d)) {
                if (importacao) importacao(i);
            }
            return 1;
        };
        for (const QString& sql : korva::test::CadastrosDeProduto()) exec(sql);
    }
    void TearDown() override
    {
        // The window goes first, so that a list file it might write while closing is removed by
        // the next line too. The ini file stays until the next SetUp.
        g.reset();
        QFile::remove(TfGerarEtiquetaLaserComCodigo::ArquivoLista());
        NFCupomTest::TearDown();
    }
    // The price is pasted into the SQL text through arg, so it needs a decimal point and no comma,
    // while the code and the descriptions are bound. With id 21 and price "3.2" the row gets the
    // reference REF-21 and the sale price 3.2; the one description fills both the short and the
    // long column.
    void produto(int id, const char* codbar, const char* descricao, const char* preco)
    {
        exec(QStringLiteral("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, "
                            "PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) values (?, 0, 1, 900, 900, 900, 900, ?, ?, ?, "
                            "'REF-%1', 1, 1, %2, 'S', '5.102', 1, 0)")
                 .arg(id)
                 .arg(QString::fromLatin1(preco)),
             {id, QString::fromLatin1(codbar), QString::fromLatin1(descricao), QString::fromLatin1(descricao)});
        // The stock row repeats the sale price for company 1, so both tables agree whichever of
        // them a lookup reads.
        exec(QStringLiteral("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
                            "ID_PRODUTOSUBSETOR, ATIVO) values (1, ?, 10, 1, 1, %1, 0, 1, 'S')")
                 .arg(QString::fromLatin1(preco)),
             {id});
    }
    TfGerarEtiquetaLaserComCodigo& abreGerador()
    {
        // The new window is built before the assignment destroys an old one. A test that reopens
        // the list therefore resets g first, so that two windows do not share the list file.
        g = std::make_unique<TfGerarEtiquetaLaserComCodigo>(nullptr);
        g->resize(1366, 738);
        g->show();
        QApplication::processEvents();
        return *g;
    }
    // Types into the three boxes as a user would, with a decimal comma in the price, and passes on
    // the button handler's answer: false means that the row was refused.
    bool insere(const QString& codigo, const char* preco, const char* qtd)
    {
        g->edtCodigoBarra->setText(codigo);
        g->edtPreco->setText(QString::fromLatin1(preco));
        g->edtQuantidade->setText(QString::fromLatin1(qtd));
        return g->bbInserirClick();
    }
    // The plain messages shown (modal windows and the lookup's "not found" left out).
    QStringList avisos() const
    {
        // The service keeps what was shown until dialogs->clear(), so a test that compares the
        // whole list clears it between steps.
        QStringList l;
        for (const auto& s : dialogs.service->shown)
            if (s.kind == "message" && s.text != "Nenhum registro a ser visualizado !") l << s.text;
        return l;
    }
    // Leaves the cursor past the last row; a caller that reads fields afterwards moves it first,
    // with First or Locate.
    QStringList codigos(TClientDataSet& ds)
    {
        QStringList l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("Codigo").AsString();
        return l;
    }
};

TEST_F(EtiquetasTest, TheSheetTotalsCountTheLabelsASheetOfTheChosenTypeHolds)
{
    abreGerador();
    // 65 labels a sheet of five columns, 20 of four, 30 of three.
    const struct { int tipo; const char* qtd; const char* total; const char* folhas; } casos[] = {
        {0, "70", "Total Quantidade de Etiquetas :70", "  Qtd.Folhas aproximada: 1,1   Sobra : -60"},
        {0, "65", "Total Quantidade de Etiquetas :65", "  Qtd.Folhas aproximada: 1,0   Sobra : 0"},
        {4, "70", "Total Quantidade de Etiquetas :70", "  Qtd.Folhas aproximada: 2,3   Sobra : -20"},
        {8, "30", "Total Quantidade de Etiquetas :30", "  Qtd.Folhas aproximada: 1,0   Sobra : 0"},
        {3, "70", "Total Quantidade de Etiquetas :70", "  Qtd.Folhas aproximada: 3,5   Sobra : -10"},
    };
    // Sobra is the labels less the room on the sheets rounded up. For type 0, 70 / 65 shows as 1,1
    // and two sheets hold 130, so 70 - 130 gives -60; for type 4, 70 / 30 shows as 2,3 and 70 - 90
    // gives -20. A full sheet leaves 0.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        g->rgTipoEtiqueta->SetItemIndex(c.tipo);
        // Each round inserts the code 123 again, which would be refused as a duplicate if the list
        // were not emptied.
        g->bbLimparClick();
        ASSERT_TRUE(insere("123", "1,00", c.qtd));
        EXPECT_EQ(g->lblTotalEtiquetas->text(), QString::fromLatin1(c.total));
        EXPECT_EQ(g->lblFolhas->text(), QString::fromLatin1(c.folhas));
    }
    // Choosing another type counts the same labels again.
    g->rgTipoEtiqueta->SetItemIndex(0);
    // The list still holds the 70 labels of the last round, counted there for type 3. The signal
    // is emitted by hand to run the recount for type 0.
    Q_EMIT g->rgTipoEtiqueta->Click();
    EXPECT_EQ(g->lblFolhas->text(), "  Qtd.Folhas aproximada: 1,1   Sobra : -60");
}

TEST_F(EtiquetasTest, InsertingChecksTheQuantityAndTheCodeAsTextAndKeepsTheListFile)
{
    abreGerador();
    EXPECT_FALSE(insere("7890001", "5,00", "0"));
    EXPECT_EQ(avisos(), QStringList({"É necessário informar a quantidade maior que zero."}));
    dialogs->clear();
    ASSERT_TRUE(insere("ABC123", "5,00", "2"));
    ASSERT_TRUE(insere("0123", "4,50", "3"));
    ASSERT_TRUE(insere("123", "9,00", "1"));  // not the same code as "0123"
    // The refused row must not touch the one already listed: ABC123 keeps the price 5,00 and the
    // quantity 2, on which the order below and the total of 3 + 2 + 1 = 6 after reopening depend.
    EXPECT_FALSE(insere("ABC123", "1,00", "1"));
    EXPECT_EQ(avisos(), QStringList({"O Código de Barra ABC123 já existe na lista."}));
    EXPECT_EQ(g->edtQuantidade->text(), "1");
    // Shown by price; kept in the list file from one opening to the next.
    EXPECT_EQ(codigos(*g->CDS), QStringList({"0123", "ABC123", "123"}));
    g.reset();
    {
        QFile f(TfGerarEtiquetaLaserComCodigo::ArquivoLista());
        f.open(QIODevice::ReadOnly);
        const QByteArray xml = f.readAll();
        // The code is stored as text. Read as a number it would lose its leading zero, and 0123
        // would clash with 123.
        EXPECT_TRUE(xml.contains("<etiqueta codigo=\"0123\"")) << xml.toStdString();
    }
    abreGerador();
    EXPECT_EQ(codigos(*g->CDS), QStringList({"0123", "ABC123", "123"}));
    g->CDS->First();
    EXPECT_EQ(g->CDS->FieldByName("Preco").AsMoney(), Money::parse("4.50"));
    EXPECT_EQ(g->CDS->FieldByName("Quantidade").AsMoney(), Money::parse("3"));
    EXPECT_EQ(g->lblTotalEtiquetas->text(), "Total Quantidade de Etiquetas :6");
}

TEST_F(EtiquetasTest, TheCodeBoxFindsTheProductAndTheLabelTextsGoToTheIniFile)
{
    produto(21, "7891000315507", "BALAO DE FESTA", "3.2");
    abreGerador();
    g->edtCodigoBarra->setText("7891000315507");
    // setText moves no focus, so the exit handler is called directly to start the lookup.
    g->edtCodigoBarraExit();
    EXPECT_EQ(g->lblDescricao->text(), "BALAO DE FESTA");
    EXPECT_EQ(g->edtPreco->text(), "3,20");
    EXPECT_EQ(g->lblReferencia->text(), "REF-21");
    g->edtCodigoBarra->setText("999");
    g->edtCodigoBarraExit();
    // Read through mensagens, because avisos leaves out this very text.
    EXPECT_EQ(mensagens(), QStringList({"Nenhum registro a ser visualizado !"}));

    EXPECT_EQ(g->edtTipoPagto1->text(), "");  // a missing key replaces the default
    g->edtLinha1->setText("  PROMOCAO  ");
    g->edtTipoPagto2->setText("Cartão");
    g->bbSalvarInfoClick();
    // The blanks around the text are cut before it is stored; the next check needs the accented
    // letter to survive the trip through the file.
    EXPECT_EQ(LerValorIni(TfGerarEtiquetaLaserComCodigo::ArquivoIni(), "ETIQUETAESPECIAL", "LINHA1"), "PROMOCAO");
    EXPECT_EQ(LerValorIni(TfGerarEtiquetaLaserComCodigo::ArquivoIni(), "ETIQUETAESPECIAL", "TIPO_PAGTO2"), "Cartão");
}

TEST_F(EtiquetasTest, EachListRowBecomesItsLabelsAndEachCodeItsBars)
{
    abreGerador();
    ASSERT_TRUE(insere("12345678", "1,00", "3"));
    ASSERT_TRUE(insere("7891000315507", "2,00", "1"));
    ASSERT_TRUE(insere("ABC123", "3,00", "1"));
    g->GerarEtiquetas();
    TClientDataSet& e = *g->CDSEtiqueta;
    QStringList linhas;
    for (e.First(); !e.Eof(); e.Next()) linhas << QString::number(e.FieldByName("ID").AsInteger()) + ":" + e.FieldByName("Codigo").AsString();
    // Quantities 3, 1 and 1 give five rows, and ID runs straight through them instead of starting
    // again at each code.
    EXPECT_EQ(linhas, QStringList({"1:12345678", "2:12345678", "3:12345678", "4:7891000315507", "5:ABC123"}));

    EXPECT_EQ(TfRelEtiquetas5Colunas::Simbologia("12345678"), BarcodeKind::Codabar);
    // The first twelve digits weigh 22 + 3 x 17 = 73, so the check digit that completes 80 is 7.
    // Ending in 8, the same code is no valid EAN and falls to Code128, while the twelve digits
    // alone still count as Ean13.
    EXPECT_EQ(TfRelEtiquetas5Colunas::Simbologia("7891000315507"), BarcodeKind::Ean13);
    EXPECT_EQ(TfRelEtiquetas5Colunas::Simbologia("789100031550"), BarcodeKind::Ean13);
    EXPECT_EQ(TfRelEtiquetas5Colunas::Simbologia("7891000315508"), BarcodeKind::Code128);  // wrong check digit
    EXPECT_EQ(TfRelEtiquetas5Colunas::Simbologia("ABC123"), BarcodeKind::Code128);

    g->rgTipoEtiqueta->SetItemIndex(0);
    g->bbVisualizarClick();
    ASSERT_EQ(docs.size(), 1u);
    // The five labels split by symbology into 3, 1 and 1, while the printed code appears on all
    // five. The price 1,00 belongs to the row of quantity 3, hence three times.
    EXPECT_EQ(docs[0].itemsOf("RLBarraCodabarA").size(), 3u);
    EXPECT_EQ(docs[0].itemsOf("RLBarraEANA").size(), 1u);
    EXPECT_EQ(docs[0].itemsOf("RLBarraCode128A").size(), 1u);
    EXPECT_EQ(docs[0].itemsOf("RLDBCodigoBarraA").size(), 5u);
    EXPECT_EQ(docs[0].texts().count("1,00"), 3);
    // Pictures for the eye, saved when KORVA_SHOTS names a folder; no check depends on them.
    if (!qEnvironmentVariableIsEmpty("KORVA_SHOTS"))
        RenderReportPage(docs[0], 0, 96).save(qEnvironmentVariable("KORVA_SHOTS") + "/etiquetas_A.png");
    docs.clear();
    g->rgTipoEtiqueta->SetItemIndex(4);
    g->bbVisualizarClick();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].itemsOf("RLBarraCodabarC").size(), 3u);
    if (!qEnvironmentVariableIsEmpty("KORVA_SHOTS"))
        RenderReportPage(docs[0], 0, 96).save(qEnvironmentVariable("KORVA_SHOTS") + "/etiquetas_C.png");
}

TEST_F(EtiquetasTest, TheLabelTypesPickTheirLayoutsAndTypeThreeShowsNothing)
{
    abreGerador();
    ASSERT_TRUE(insere("12345678", "1,50", "2"));
    g->edtLinha1->setText("  OFERTA ");
    // An empty contem or naoContem switches its check off. Type 3 opens no preview, so its docs
    // must stay empty.
    const struct { int tipo; bool doc; const char* contem; const char* naoContem; } casos[] = {
        {3, false, "", ""},
        {1, true, "OFERTA", ""},
        {2, true, "Código:", "1,50"},
        {4, true, "1,50", "Código:"},
        {7, true, "Código:", ""},
        {8, true, "Código:", "1,50"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        docs.clear();
        g->rgTipoEtiqueta->SetItemIndex(c.tipo);
        g->bbVisualizarClick();
        ASSERT_EQ(docs.size(), c.doc ? 1u : 0u);
        if (!c.doc) continue;
        const QStringList t = docs[0].texts();
        if (*c.contem) EXPECT_TRUE(t.join('|').contains(QString::fromUtf8(c.contem))) << t.join('|').toStdString();
        // This looks for a whole text equal to naoContem, whereas the check above searches for a
        // part within the joined texts.
        if (*c.naoContem) EXPECT_FALSE(t.contains(QString::fromUtf8(c.naoContem))) << t.join('|').toStdString();
    }
}

TEST_F(EtiquetasTest, AnEntryInvoicesItemsImportWithTheChecksOfInserting)
{
    produto(21, "7891000315507", "BALAO DE FESTA", "3.2");
    produto(22, "12345678", "VELA", "1");
    produto(23, "55555", "CHAPEU", "2");
    exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_TOTAL) values (1, 500, 21, '1.102', 4, 10)");
    exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_TOTAL) values (2, 500, 22, '1.102', 2, 2)");
    // Three of the four items are meant to fail: this one names product 99, which is not
    // registered, the one before it repeats a code already listed, and the next has quantity 0.
    exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_TOTAL) values (3, 500, 99, '1.102', 1, 1)");
    exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_TOTAL) values (4, 500, 23, '1.102', 0, 0)");
    abreGerador();
    ASSERT_TRUE(insere("12345678", "1,00", "1"));
    dialogs->clear();
    QString validacao, qtd;
    // The label texts are copied while the dialog is open, since the checks run after it has
    // closed.
    importacao = [&](TfEtiqueta_ImportarDados* d) {
        d->edtIDDocumento->setText("500");
        d->bbValidarClick();
        validacao = d->lblValidacao->text();
        qtd = d->lblTotalQtd->text();
        d->bbImportarClick();
    };
    g->bbImportarClick();
    EXPECT_EQ(validacao, "ID do Documento OK - Validado!!!");
    // 4 + 2 + 1 + 0: the total counts the document's items, including those the import then
    // refuses.
    EXPECT_EQ(qtd, "7,0");
    EXPECT_EQ(codigos(*g->CDS), QStringList({"12345678", "7891000315507"}));
    const QStringList m = mensagens();
    EXPECT_TRUE(m.contains("Registro de Produto Código ID :( 99 ) não encontrado.")) << m.join('|').toStdString();
    EXPECT_TRUE(m.join('|').contains("Cód.Barra: 12345678 - O Código de Barra 12345678 já existe na lista.")) << m.join('|').toStdString();
    EXPECT_TRUE(m.join('|').contains("Cód.Barra: 55555 - É necessário informar a quantidade maior que zero."));
    // The closing message comes even though only one item went in; refused items are reported one
    // by one and do not stop the rest.
    EXPECT_EQ(m.last(), "Importação de dados concluida com  sucesso.");
    g->CDS->Locate("Codigo", "7891000315507");
    EXPECT_EQ(g->CDS->FieldByName("Quantidade").AsMoney(), Money::parse("4"));
    EXPECT_EQ(g->CDS->FieldByName("Descricao").AsString(), "BALAO DE FESTA");

    // A purchase order imports nothing and says no success; a cancelled dialog says so.
    dialogs->clear();
    importacao = [](TfEtiqueta_ImportarDados* d) {
        d->rgTipoDocumento->SetItemIndex(1);
        d->bbImportarClick();
    };
    g->bbImportarClick();
    EXPECT_EQ(avisos(), QStringList({"--- Importação em Desenvolvimento."}));
    dialogs->clear();
    importacao = [](TfEtiqueta_ImportarDados* d) { d->bbCancelarClick(); };
    g->bbImportarClick();
    EXPECT_EQ(avisos(), QStringList({"Operação cancelada pelo Usuário."}));
    // Still the two rows from the first import: neither the purchase order nor the cancel changed
    // the list.
    EXPECT_EQ(g->CDS->RecordCount(), 2);
}

}  // namespace etiquetas_teste
