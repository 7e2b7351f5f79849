// The CF-e receipt as a page report: the bands' texts, the paper, the codes read back from a
// rendered page, and the PDF and HTML exports.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRL.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "sat/componente/ZUZuSAT.h"
#include "sat/componente/ZUZuSATExtratoFortes.h"
#include "tests/sat/CFeModelo.h"
#include "tests/support/ScriptedDialogs.h"

using namespace Qt::StringLiterals;

namespace {

using cfe_teste::M;

// Shared starting point: one sale, its cancellation and the report that draws them. Google Test
// builds a new fixture for each test, so a test may change these fields freely. The expected texts
// below depend on the values set here, so changing one means following it through the lists.
class ExtratoFortes : public ::testing::Test {
protected:
    void SetUp() override
    {
        cfe_teste::PreencheVenda(venda);
        // Under production the receipt shows the real number, 168. With taHomologacao, the second
        // test expects 000000 and the T E S T E marks instead.
        venda.ide.tpAmb = taProducao;
        // Items counts from zero, so index 2 is item 3. Its net value of 9,50 plus this 0,25 gives
        // the 9,75 expected in the complete layout.
        venda.Det.Items(2).Prod.vOutro = M("0.25");
        // The surcharge of item 3 taken back by a larger discount on the subtotal: the totals
        // stay those of the sale.
        venda.Total.DescAcrEntr.vDescSubtot = M("1.25");
        // Gives the complete layout its ISSQN deduction line, expected as -5,00.
        venda.Det.Items(3).Imposto.ISSQN.vDeducISSQN = M("5");
        venda.Entrega.xLgr = u"RUA B"_s;
        venda.Entrega.nro = u"10"_s;
        venda.Entrega.xMun = u"SAO PAULO"_s;
        // 44 bare digits, differing from the sale's key in the tail, so a receipt that printed one
        // key in both places would be noticed.
        canc.infCFe.ID = u"35150811222333000181599000040190001691234568"_s;
        canc.ide.nserieSAT = 900004019;
        canc.ide.nCFe = 169;
        // Fifteen minutes or so after the sale's 13:45:12, so the two moments can be told apart in
        // the texts and in the QR codes.
        canc.ide.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(14, 0, 1));
        canc.ide.assinaturaQRCODE = u"CANCQR"_s;
        canc.Total.vCFe = M("129.44");
        // Four decimals for the quantity and three for the unit price: the fuel item must come out
        // as 10,5000 L X 5,899.
        extrato.Mask_qCom = u"0.0000"_s;
        extrato.Mask_vUnCom = u"0.000"_s;
        extrato.LogoVisible = false;
    }

    // Runs one layout and returns its pages without previewing, printing or exporting. The calls
    // name the base class, which switches virtual dispatch off, so an override in the Fortes class
    // is not entered. A layout other than the summary or the cancellation gets the complete
    // receipt.
    ReportDocument Venda(TZUZuSATExtratoLayOut l)
    {
        if (l == lResumido)
            extrato.TZUZuSATExtratoReportClass::ImprimirExtratoResumido(&venda);
        else if (l == lCancelamento)
            extrato.TZUZuSATExtratoReportClass::ImprimirExtratoCancelamento(&venda, &canc);
        else
            extrato.TZUZuSATExtratoReportClass::ImprimirExtrato(&venda);
        // Takes no argument: it draws from what the call above left in extrato, so that call has
        // to come first.
        return extrato.GerarDocumento();
    }

    TCFe venda;
    TCFeCanc canc;
    TZUZuSATExtratoFortes extrato;
};

// Matches one whole text, not a part of it: "5,00" is not satisfied by "-5,00", and the trailing
// blanks in "SAT N°:   " count.
bool Tem(const QStringList& textos, const QString& t)
{
    return textos.contains(t);
}

// Draws the same sale in both layouts. The first list must appear in each; the second must appear
// in the complete receipt and be absent from the summary.
TEST_F(ExtratoFortes, SaleBandsCompleteAndSummarised)
{
    ReportDocument doc = Venda(lCompleto);
    // Stops here on a wrong count, because pages[0] is read below.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, u"CFe: 3515 0811 2223 3300 0181 5990 0004 0190 0016 8123 4561"_s);
    // Page sizes are in units of 96 to the inch: 80 mm / 25.4 * 96 is about 302.36.
    EXPECT_NEAR(doc.pages[0].size.width(), 80 * 96.0 / 25.4, 0.01);
    QStringList t = doc.texts();
    // The payment figures agree with the total: 50,00 + 81,44 = 131,44, less the change of 2,00,
    // is 129,44.
    const QStringList sempre = {
        u"ALEGRIA"_s, u"BUFFET ALEGRIA LTDA"_s, u"RUA DAS FLORES, 7"_s, u"CENTRO - SAO PAULO - 01001-000"_s,
        u"CNPJ:12345678000195 IE:111.111.111.111 IM:123123"_s, u"Extrato N°: 168"_s, u"CUPOM FISCAL ELETRÔNICO - SAT"_s,
        u"CPF/CNPJ Consumidor: 111.444.777-35"_s, u"Razão Social/Nome: MARIA DA SILVA"_s, u"TOTAL R$"_s, u"129,44"_s,
        u"Dinheiro"_s, u"50,00"_s, u"Cartão de Crédito"_s, u"81,44"_s, u"Troco R$"_s, u"2,00"_s, u"xCampo1-texto1"_s,
        u"ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional"_s, u"DADOS PARA ENTREGA"_s,
        u"Endereço: RUA B, 10 - SAO PAULO"_s, u"Destinatário: MARIA DA SILVA"_s, u"OBSERVAÇÕES DO CONTRIBUINTE"_s,
        u"Obrigado  pela preferencia"_s, u"volte sempre"_s, u"Valor aproximado dos Tributos deste Cupom"_s, u"5,00"_s,
        u"SAT N°:   "_s, u"900004019"_s, u"11/08/2015 13:45:12"_s,
        u"3515 0811 2223 3300 0181 5990 0004 0190 0016 8123 4561"_s, u"Projeto ZUZu"_s};
    for (const QString& s : sempre)
        EXPECT_TRUE(Tem(t, s)) << qPrintable(s);
    // The sums close: the discounts are 0,50 on the item plus 1,25 on the subtotal, 1,75 together,
    // and 130,94 - 1,75 + 0,25 = 129,44. A text added here must not occur on its own anywhere in
    // the summary, or the absence check below fails.
    const QStringList completo = {u"#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$"_s, u"001"_s, u"9,00"_s,
                                  u"Desconto"_s, u"-0,50"_s, u"Valor Líquido"_s, u"9,50"_s, u"Acréscimo"_s,
                                  u"+0,25"_s, u"9,75"_s, u"Dedução para ISSQN"_s, u"-5,00"_s,
                                  u"Base de cálculo ISSQN"_s, u"Subtotal"_s, u"130,94"_s, u"Descontos"_s, u"1,75"_s, u"Acréscimos"_s,
                                  u"* Valor Aproximado dos Tributos dos Itens"_s};
    for (const QString& s : completo)
        EXPECT_TRUE(Tem(t, s)) << qPrintable(s);
    // One-line items: the description fills what the fixed parts leave; fuel with 3 decimals.
    // The item band grows: what does not fit its area goes on to the next line.
    QStringList item2;
    // Pieces of _0 are gathered before those of _1, since the joined text is checked by how it
    // starts and how it ends.
    for (const ReportItem* it : doc.itemsOf(u"rlItemTexto2_0"_s))
        item2 << it->text;
    for (const ReportItem* it : doc.itemsOf(u"rlItemTexto2_1"_s))
        item2 << it->text;
    // The blank between pieces lets the check ignore where the line broke, and supplies the one
    // expected before 10,5000 when the quantity opens a new line.
    const QString juntos = item2.join(u' ');
    EXPECT_TRUE(juntos.startsWith(u"GAS01 GASOLINA COMUM"_s) && juntos.endsWith(u" 10,5000 L X 5,899"_s)) << qPrintable(juntos);

    doc = Venda(lResumido);
    // The list is a snapshot of the earlier document, so it has to be taken again after doc is
    // replaced.
    t = doc.texts();
    for (const QString& s : sempre)
        EXPECT_TRUE(Tem(t, s)) << qPrintable(s);
    for (const QString& s : completo)
        EXPECT_FALSE(Tem(t, s)) << qPrintable(s);
}

TEST_F(ExtratoFortes, TestEnvironmentAnonymousConsumerAndCancellation)
{
    // This switch and the cleared fields hold for both receipts drawn below, the sale and then the
    // cancellation.
    venda.ide.tpAmb = taHomologacao;
    // With no document number the sale prints CONSUMIDOR NÃO IDENTIFICADO, while the cancellation
    // is expected to print the bare label with nothing after it.
    venda.Dest.CNPJCPF.clear();
    venda.Dest.xNome.clear();
    // An empty district keeps its separator: the address line then begins with " - SAO PAULO".
    venda.Emit.EnderEmit.xBairro.clear();
    QStringList t = Venda(lCompleto).texts();
    for (const QString& s : {u"Extrato N°: 000000"_s, u"= T E S T E ="_s, QString(45, u'>'),
                             u"CPF/CNPJ Consumidor: CONSUMIDOR NÃO IDENTIFICADO"_s, u" - SAO PAULO - 01001-000"_s})
        EXPECT_TRUE(Tem(t, s)) << qPrintable(s);

    // The title takes the prefix CFeCan and the cancellation's key, while the body shows the
    // moments of both documents.
    ReportDocument doc = Venda(lCancelamento);
    EXPECT_EQ(doc.title, u"CFeCan: 3515 0811 2223 3300 0181 5990 0004 0190 0016 9123 4568"_s);
    t = doc.texts();
    for (const QString& s : {u"Extrato N°: 000000"_s, u"CANCELAMENTO"_s, u"= T E S T E ="_s,
                             u"DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"_s, u"CPF/CNPJ Consumidor: "_s,
                             u"TOTAL R$   "_s, u"129,44"_s, u"DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"_s,
                             u"11/08/2015 13:45:12"_s, u"11/08/2015 14:00:01"_s,
                             u"3515 0811 2223 3300 0181 5990 0004 0190 0016 9123 4568"_s})
        EXPECT_TRUE(Tem(t, s)) << qPrintable(s);
    // The sale does have a cash payment, so this absence shows that the cancellation leaves the
    // payments out.
    EXPECT_FALSE(Tem(t, u"Dinheiro"_s));
}

// zbarimg reads the QR content and both halves of the key from a rendered page.
TEST_F(ExtratoFortes, CodesReadBackFromTheRenderedPage)
{
    const ReportDocument doc = Venda(lCompleto);
    QTemporaryDir dir;
    const QString png = dir.filePath(u"pagina.png"_s);
    // The reader works on a file, so a failed save ends the test before zbarimg starts.
    ASSERT_TRUE(RenderReportPage(doc, 0, 300).save(png));
    QProcess zbar;
    // --raw leaves out the code type in front of each result, so a line is exactly the content of
    // the code.
    zbar.start(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, png});
    // Also false when the program could not start, so a machine without zbarimg fails here rather
    // than at the comparisons.
    ASSERT_TRUE(zbar.waitForFinished(30000));
    // The order in which codes are found is not relied on: the checks ask whether a whole line is
    // in the list.
    const QStringList lidos = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The expected content comes from the report's own function, so this proves that the code is
    // drawn legibly, not how it is composed. The cancellation test spells the composition out.
    const QString qr = extrato.CalcularConteudoQRCode(venda.infCFe.ID, venda.ide.dhEmi, 129.44, venda.Dest.CNPJCPF,
                                                      venda.ide.assinaturaQRCODE);
    EXPECT_TRUE(lidos.contains(qr)) << qPrintable(lidos.join(u"\n"_s));
    // The 44 digits are cut in the middle, 22 for each barcode.
    EXPECT_TRUE(lidos.contains(u"3515081122233300018159"_s));
    EXPECT_TRUE(lidos.contains(u"9000040190001681234561"_s));
}

// The cancellation receipt carries two QR codes and two keys: the sale's, with the sale's
// data, and the cancellation's, with its own key, moment, total and consumer.
TEST_F(ExtratoFortes, TheCancellationsCodesReadBackAsTheSaleAndTheCancellation)
{
    // SetUp leaves the cancellation without a consumer; its QR code is expected to carry one.
    canc.Dest.CNPJCPF = venda.Dest.CNPJCPF;
    const ReportDocument doc = Venda(lCancelamento);
    QTemporaryDir dir;
    const QString png = dir.filePath(u"cancelamento.png"_s);
    ASSERT_TRUE(RenderReportPage(doc, 0, 300).save(png));
    QProcess zbar;
    zbar.start(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, png});
    ASSERT_TRUE(zbar.waitForFinished(30000));
    const QStringList lidos = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QString cpf = u"11144477735"_s;
    // A QR code holds key, moment, total, consumer and signature, joined by bars. 14:00:01 on 11
    // August 2015 becomes 20150811140001, and the total keeps a decimal point although the paper
    // shows a comma. The four remaining entries are the halves of the two keys.
    for (const QString& esperado :
         {venda.infCFe.ID + u"|20150811134512|129.44|"_s + cpf + u"|"_s + venda.ide.assinaturaQRCODE,
          canc.infCFe.ID + u"|20150811140001|129.44|"_s + cpf + u"|CANCQR"_s, venda.infCFe.ID.left(22),
          venda.infCFe.ID.mid(22), canc.infCFe.ID.left(22), canc.infCFe.ID.mid(22)})
        EXPECT_TRUE(lidos.contains(esperado)) << qPrintable(esperado) << "\n" << qPrintable(lidos.join(u"\n"_s));
}

// Through the SAT component: the loaded sale exported as PDF under its key, and as HTML.
TEST_F(ExtratoFortes, ExportsThroughTheSATComponent)
{
    QTemporaryDir dir;
    TZUZuSAT sat;
    extrato.SetZUZuSAT(&sat);
    // The component prints its own CFe, so the fixture's venda and the changes SetUp made to it
    // play no part here.
    cfe_teste::PreencheVenda(sat.CFe());
    extrato.Filtro = fiPDF;
    // A name ending in a slash is taken as a folder, and the file is then named after the key.
    extrato.SetNomeArquivo(dir.path() + u"/"_s);
    sat.ImprimirExtrato();
    const QString pdf = dir.filePath(sat.CFe().infCFe.ID + u".pdf"_s);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess texto;
    // The dash sends the text to standard output. Finding the name there shows that the PDF holds
    // real text, not a picture of it.
    texto.start(u"pdftotext"_s, {pdf, u"-"_s});
    ASSERT_TRUE(texto.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(texto.readAllStandardOutput()).contains(u"BUFFET ALEGRIA LTDA"_s));

    // The file name is not set again: the folder must survive the first export, and only the
    // extension follows the filter.
    extrato.Filtro = fiHTML;
    sat.ImprimirExtratoResumido();
    const QString html = dir.filePath(sat.CFe().infCFe.ID + u".html"_s);
    ASSERT_TRUE(QFile::exists(html));
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(u"BUFFET ALEGRIA LTDA"_s));
}

// Printing: the preview through the dialog service, or the named printer with the copies.
TEST_F(ExtratoFortes, PreviewAndPrinter)
{
    ScopedScriptedDialogs dialogs;
    std::vector<ReportDocument> previas;
    // Stands in for showing the dialog. The document is copied out, so it can be examined after
    // the window is gone, and 1 is QDialog::Accepted.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* w = dynamic_cast<ReportPreviewWindow*>(d))
            previas.push_back(w->document());
        return 1;
    };
    extrato.MostrarPreview = true;
    extrato.ImprimirExtratoCancelamento(&venda, &canc);
    ASSERT_EQ(previas.size(), 1u);
    EXPECT_TRUE(previas[0].texts().contains(u"CANCELAMENTO"_s));

    QTemporaryDir dir;
    const QString saida = dir.filePath(u"impresso.pdf"_s);
    QString nome;
    int copias = 0;
    // Receives the printer and the requested name just before printing. Copies are read before the
    // output is turned into a PDF file, so the count is the one the report set.
    TfrlDANFeRL::DefinirGanchoImpressora([&](QPrinter& p, const QString& pedida) {
        nome = pedida;
        copias = p.copyCount();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(saida);
    });
    extrato.MostrarPreview = false;
    extrato.SetPrinterName(u"Caixa"_s);
    extrato.NumCopias = 2;
    extrato.ImprimirExtrato(&venda);
    // The hook is static and captures this test's locals by reference. Left in place, a later
    // print would write into variables that no longer exist.
    TfrlDANFeRL::DefinirGanchoImpressora(nullptr);
    EXPECT_EQ(nome, u"Caixa"_s);
    EXPECT_EQ(copias, 2);
    EXPECT_TRUE(QFile::exists(saida));
    // Still the one preview from before: direct printing opened none.
    EXPECT_EQ(previas.size(), 1u);
}

}  // namespace
