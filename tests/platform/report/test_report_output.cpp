/*
 * Builds reports in code, renders them to a ReportDocument and checks what comes out as page
 * image, PDF, HTML, print and preview window. Several tests read the output back with zbarimg,
 * pdftotext or pdfinfo, so these programs must be installed. Positions are in 96ths of an inch
 * from a 10 mm page margin, which the pixel checks add by hand. The preview tests install scripted
 * dialogs first and make their checks in a callback that runs during preview().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "ReportTestSupport.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Waits for a tool to end and returns its standard output as UTF-8. A tool that cannot start or
// needs over 60 seconds yields a marker text with its name, so a comparison with the expected text
// fails.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Writes the image as page.png in dir, replacing the one from the call before, and has zbarimg
// read it. With --raw the tool prints the bare content of a code without its type, so the list has
// one entry for each code found and is empty when there is none.
QStringList decodeBarcodes(const QImage& image, const QString& dir)
{
    const QString file = dir + QStringLiteral("/page.png");
    EXPECT_TRUE(image.save(file));
    QStringList lines = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : lines) l = l.trimmed();
    return lines;
}

// A bank slip's 44-digit bar code, an EAN-13 product code, the access key of a note
// in Code 128 and the QR code of a receipt.
void buildCodes(Report& r)
{
    // The lowest box ends at 240 + 150 = 390, inside the band's 400.
    auto& b = r.addBand(QStringLiteral("RLBand2"), BandKind::Title, 400);
    // Interleaved 2 of 5 packs digits in pairs, so their count must be even, as these 44 are.
    b.addBarcode(QStringLiteral("imgCodigoBarras"), {0, 0, 390, 50}, BarcodeKind::Interleaved2of5,
                 QStringLiteral("23793381286000000012345678901234567890123456"));
    // Just 12 digits are given. Weighted by 1 and 3 in turn they add up to 73, and 7 more reach
    // 80, so the check digit is 7.
    b.addBarcode(QStringLiteral("imgEAN"), {0, 120, 200, 60}, BarcodeKind::Ean13, QStringLiteral("789100031550"));
    b.addBarcode(QStringLiteral("rlbCodigoBarras"), {0, 190, 300, 40}, BarcodeKind::Code128,
                 QStringLiteral("35260112345678000195550010000001231000001238"));
    b.addBarcode(QStringLiteral("imgQRCode"), {0, 240, 150, 150}, BarcodeKind::QRCode,
                 QStringLiteral("https://www.fazenda.sp.gov.br/qrcode?chave=35260100000000000000590000000000000000000000|20260101"));
}

TEST(ReportOutput, BarCodesDecodeBackToTheirDigits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One code per page, so that each decodes on its own.
    for (const char* name : {"imgCodigoBarras", "imgEAN", "rlbCodigoBarras", "imgQRCode"}) {
        Report r;
        buildCodes(r);
        // Visibility counts at render time, so the other three codes must be hidden before
        // render().
        for (ReportControl* c : r.allControls()) c->visible = c->name == QString::fromLatin1(name);
        const ReportDocument doc = r.render();
        // A code that is refused leaves no item, so this stops the test before a page without a
        // code is decoded.
        ASSERT_EQ(doc.itemsOf(QString::fromLatin1(name)).size(), 1u);
        // 300 dots per inch gives the narrow bars more pixels to be read from than the 96 used by
        // the other picture checks.
        const QStringList codes = decodeBarcodes(RenderReportPage(doc, 0, 300), dir.path());
        // An assert, because codes[0] below needs an entry.
        ASSERT_EQ(codes.size(), 1) << name << " " << codes.join(QLatin1Char('|')).toStdString();
        if (QLatin1String(name) == QLatin1String("imgCodigoBarras")) {
            EXPECT_EQ(codes[0], QStringLiteral("23793381286000000012345678901234567890123456"));
        } else if (QLatin1String(name) == QLatin1String("rlbCodigoBarras")) {
            EXPECT_EQ(codes[0], QStringLiteral("35260112345678000195550010000001231000001238"));
        } else if (QLatin1String(name) == QLatin1String("imgEAN")) {
            EXPECT_EQ(codes[0], QStringLiteral("7891000315507"));  // check digit added
        } else {
            EXPECT_EQ(codes[0], QStringLiteral("https://www.fazenda.sp.gov.br/qrcode?chave=35260100000000000000590000000000000000000000|20260101"));
        }
    }
}

// Letters cannot go into an EAN-13, so rendering drops that one item without throwing, and the
// label below it still reaches the page.
TEST(ReportOutput, RefusedBarCodeLeavesTheRestOfThePage)
{
    Report r;
    auto& b = r.addBand(QStringLiteral("RLBand"), BandKind::Title, 100);
    b.addBarcode(QStringLiteral("imgRuim"), {0, 0, 200, 40}, BarcodeKind::Ean13, QStringLiteral("12AB"));
    b.addLabel(QStringLiteral("rlTexto"), {0, 50, 200, 14}, QStringLiteral("Continua"));
    const ReportDocument doc = r.render();
    EXPECT_TRUE(doc.itemsOf(QStringLiteral("imgRuim")).empty());
    EXPECT_NE(doc.pages[0].findText(QStringLiteral("Continua")), nullptr);
}

TEST(ReportOutput, PdfHoldsTheSameTexts)
{
    // The report is given the address of this source, so the source must live until render() is
    // done. Declared before r, it also outlives the report.
    ReportMemoryDataSource ds({QStringLiteral("NOME"), QStringLiteral("xValor")});
    for (int i = 1; i <= 80; ++i) ds.addRow({QStringLiteral("Cliente Número %1").arg(i), QStringLiteral("%1.5000").arg(i * 1000)});
    Report r;
    r.title = QStringLiteral("Relatório de Clientes");
    r.setDataSource(&ds);
    auto& title = r.addBand(QStringLiteral("RLBandTitulo"), BandKind::Title, 200);
    title.addLabel(QStringLiteral("rlTitulo"), {0, 0, 600, 18}, QStringLiteral("Relatório de Contas à Receber - Simples"))
        .setFont(QFont(QStringLiteral("Arial"), 12)).setBold();
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(QColor(0x20, 0x40, 0x80));
    title.addImage(QStringLiteral("rlImagemLogo"), {620, 0, 97, 64}, logo).stretch = true;
    title.addShape(QStringLiteral("rlLinha"), {0, 70, 700, 2}, ShapeKind::HorizontalLine).penStyle = Qt::DotLine;
    title.addShape(QStringLiteral("rlCaixa"), {0, 80, 300, 100}, ShapeKind::Rectangle);
    auto& chart = title.addChart(QStringLiteral("rlGrafico"), {320, 80, 380, 110}, ReportChartKind::Bar);
    chart.chartLabels = {QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar")};
    chart.chartValues = {10, 25, 5};
    auto& pie = title.addChart(QStringLiteral("rlPizza"), {10, 90, 280, 80}, ReportChartKind::Pie);
    pie.chartLabels = {QStringLiteral("Cartão"), QStringLiteral("Dinheiro")};
    pie.chartValues = {70, 30};
    // The box is narrow and tall because the text is turned by 90 degrees.
    title.addLabel(QStringLiteral("rlVertical"), {705, 80, 14, 100}, QStringLiteral("KORVA")).angle = 90;
    auto& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 16);
    det.addDBText(QStringLiteral("RLDBNome"), {0, 0, 300, 14}, QStringLiteral("NOME"));
    det.addDBText(QStringLiteral("RLDBValor"), {400, 0, 120, 14}, QStringLiteral("xValor"), QStringLiteral("R$ #,##0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto& sum = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 20);
    sum.addDBResult(QStringLiteral("rlTotal"), {300, 0, 220, 14}, QStringLiteral("xValor"), ResultKind::Sum, QStringLiteral("R$ #,##0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto& footer = r.addBand(QStringLiteral("RLBandFooter"), BandKind::PageFooter, 20);
    footer.borders.top = true;
    footer.addSystemInfo(QStringLiteral("RLSystemInfo2"), {500, 4, 80, 14}, SystemInfoKind::PageNumber, QStringLiteral("Página : "));
    // The last page's number is known only once all rows are laid out, yet page 1 has to print it
    // too.
    footer.addSystemInfo(QStringLiteral("RlPAgetotal"), {600, 4, 80, 14}, SystemInfoKind::LastPageNumber, QStringLiteral("de: "));

    const ReportDocument doc = r.render();
    // The title of 200 and 80 rows of 16 add up to 1480, too much for one page. It is an assert
    // because pages[1] is used below.
    ASSERT_EQ(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/sub/relatorio.pdf");  // the folder is created
    SaveReportPdf(doc, pdf);
    // Giving -f and -l the same number limits the tool to that page, and the final dash sends the
    // text to standard output, where run() picks it up.
    const QString page1 = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QString page2 = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), pdf, QStringLiteral("-")});
    // Goes through all texts of the page, so a label added above is covered too. Each must come
    // out of the PDF in one piece; a text that wraps would not match.
    for (const QString& t : doc.pages[0].texts()) EXPECT_TRUE(page1.contains(t)) << t.toStdString();
    for (const QString& t : doc.pages[1].texts()) EXPECT_TRUE(page2.contains(t)) << t.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("Página : 1")));
    EXPECT_TRUE(page1.contains(QStringLiteral("de: 2")));
    EXPECT_TRUE(page2.contains(QStringLiteral("R$ 3.240.040,00")));  // 1000 x (1 + ... + 80) + 80 x 0,5
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("Relatório de Clientes")));
    // The blank demanded after the 2 keeps a count such as 20 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\s")))) << info.toStdString();

    // The same page drawn as a picture is not blank where the logo sits.
    const QImage img = RenderReportPage(doc, 0, 96);
    // The margin in pixels is 10 x 96 / 25.4 = 37.8. The logo spans 620 to 717 across and 0 to 64
    // down, so the point 650, 30 lies inside it, at pixel 687, 67.
    const qreal m = 10 * 96 / 25.4;
    EXPECT_EQ(img.pixelColor(int(m + 650), int(m + 30)), QColor(0x20, 0x40, 0x80));

    // A path of blanks counts as no path and is refused with an exception.
    EXPECT_THROW(SaveReportPdf(doc, QStringLiteral("  ")), ReportError);

    // The same document as HTML: the texts in place, the picture and the charts as embedded pictures.
    const QString htmlFile = dir.path() + QStringLiteral("/relatorio.html");
    SaveReportHtml(doc, htmlFile);
    QFile f(htmlFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // Matching from the end of one tag to the closing tag proves that the element ends with
    // exactly this text.
    EXPECT_TRUE(html.contains(QStringLiteral(">Relatório de Contas à Receber - Simples</div>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">R$ 3.240.040,00</div>")));
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"pg\"")), 2);
    // One picture for the logo and one for each of the two charts; the line and the rectangle add
    // none.
    EXPECT_EQ(html.count(QStringLiteral("<img ")), 3);
}

TEST(ReportOutput, PicturesFromAFieldAndFromAFile)
{
    QTemporaryDir dir;
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buf, "JPG"));
    QImage green(30, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString file = dir.path() + QStringLiteral("/logo.png");
    ASSERT_TRUE(green.save(file));

    ReportMemoryDataSource ds({QStringLiteral("LOGO")});
    ds.addRow({jpeg});
    ds.addRow({QByteArray()});  // a company without logo prints no picture
    Report r;
    r.setDataSource(&ds);
    auto& b = r.addBand(QStringLiteral("RLBandHeaderBase"), BandKind::Detail, 70);
    auto& logo = b.addImage(QStringLiteral("RLDBImage1"), {0, 0, 97, 64});
    logo.dataField = QStringLiteral("LOGO");
    logo.stretch = true;
    auto& sis = b.addImage(QStringLiteral("rlImagemLogoSis"), {200, 0, 70, 32});
    sis.imageFile = file;
    sis.stretch = true;
    b.addImage(QStringLiteral("rlSemArquivo"), {300, 0, 70, 32}).imageFile = dir.path() + QStringLiteral("/nao-existe.png");
    const ReportDocument doc = r.render();
    // The detail band prints once for each of the two rows. The field picture gives one item, as
    // the second row's bytes are empty, the file picture gives two, and the missing file gives
    // none and raises no error.
    ASSERT_EQ(doc.itemsOf(QStringLiteral("RLDBImage1")).size(), 1u);
    EXPECT_EQ(doc.itemsOf(QStringLiteral("rlImagemLogoSis")).size(), 2u);
    EXPECT_TRUE(doc.itemsOf(QStringLiteral("rlSemArquivo")).empty());
    const QImage img = RenderReportPage(doc, 0, 96);
    const qreal m = 10 * 96 / 25.4;
    // The centre of the 97 x 64 box. JPEG does not keep colours exactly, so red is checked by
    // limits, while the PNG below must match to the value.
    const QColor jpegPixel = img.pixelColor(int(m + 48), int(m + 32));
    EXPECT_GT(jpegPixel.red(), 200);
    EXPECT_LT(jpegPixel.green(), 60);
    // The middle of the second box: 200 + 70 / 2 = 235 across and 32 / 2 = 16 down.
    EXPECT_EQ(img.pixelColor(int(m + 235), int(m + 16)), QColor(Qt::green));
}

TEST(ReportOutput, LongTextsAreCutAtTheirBoxAndPrintedDocumentsKeepTheirMetadata)
{
    Report r;
    r.title = QStringLiteral("DANFE - Nota fiscal nº 000.000.123");
    auto& b = r.addBand(QStringLiteral("RLBand"), BandKind::Title, 60);
    b.addLabel(QStringLiteral("rlCurto"), {0, 0, 200, 14}, QStringLiteral("Curto"));
    b.addLabel(QStringLiteral("rlLongo"), {0, 20, 60, 14}, QStringLiteral("Um texto bem mais longo que a caixa"));
    // A width of 10 is too narrow for the text, so autoSize must widen the box. Being right
    // aligned it grows to the left, from its edge at 300 + 10 = 310.
    auto& a = b.addLabel(QStringLiteral("rlAuto"), {300, 20, 10, 14}, QStringLiteral("Cresce com o texto"));
    a.autoSize = true;
    a.setAlignment(Qt::AlignRight | Qt::AlignTop);
    ReportDocument doc = r.render();
    // The title comes from the report, but subject and author are set on the rendered document, so
    // doc is not const here.
    doc.subject = QStringLiteral("Número:000.000.123; Destinatário: Ana");
    doc.author = QStringLiteral("Korva");
    const ReportPage& p = doc.pages[0];
    // The clip flag is already set by rendering, so it can be checked before any output is
    // written.
    EXPECT_FALSE(p.findControl(QStringLiteral("rlCurto"))->clip);
    EXPECT_TRUE(p.findControl(QStringLiteral("rlLongo"))->clip);
    const ReportItem* autoItem = p.findControl(QStringLiteral("rlAuto"));
    EXPECT_FALSE(autoItem->clip);
    EXPECT_GT(autoItem->rect.width(), 50);
    EXPECT_NEAR(autoItem->rect.right(), 10 * 96 / 25.4 + 310, 0.01);  // right aligned: the right edge stays

    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/danfe.pdf");
    SaveReportPdf(doc, pdf);
    // With -meta the tool prints the XMP metadata of the PDF, so title and subject are checked as
    // stored there.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("DANFE - Nota fiscal nº 000.000.123"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Destinatário: Ana"))) << info.toStdString();

    // Straight to a printer: here a printer that writes PDF, which shows what was printed.
    QPrinter printer(QPrinter::HighResolution);
    // Format and file name have to be set before printing starts, since QPrinter does not take
    // such changes while it is printing.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + QStringLiteral("/impresso.pdf"));
    PrintReportDocument(doc, printer);
    const QString printed = run(QStringLiteral("pdftotext"), {dir.path() + QStringLiteral("/impresso.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(printed.contains(QStringLiteral("Curto")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Cresce com o texto")));
}

// A text that may shrink prints whole in a smaller size when its box is too narrow, keeps its
// size when it fits, and is cut only when even the smallest size does not fit.
TEST(ReportOutput, ATextThatMayShrinkPrintsWholeInASmallerSize)
{
    // encolhe allows shrinking; cortado and menor are the expected clip flag and whether the font
    // ends up smaller. rlTitulo and rlSemEncolher share their text and the width 48, so the flag
    // alone makes one shrink and the other be cut.
    const struct {
        const char* nome;
        qreal largura;
        const char* texto;
        bool encolhe, cortado, menor;
    } casos[] = {
        {"rlCabe", 200, "ID Cliente", true, false, false},
        {"rlTitulo", 48, "ID Cliente", true, false, true},
        {"rlValor", 45, "12.345,67", true, false, true},
        {"rlSemEncolher", 48, "ID Cliente", false, true, false},
        {"rlNemMenor", 20, "Um texto bem mais longo que a caixa", true, true, true},
    };
    Report r;
    auto& b = r.addBand(QStringLiteral("RLBand"), BandKind::Title, 120);
    qreal y = 0;
    for (const auto& c : casos) {
        auto& l = b.addLabel(QString::fromLatin1(c.nome), {0, y, c.largura, 14}, QString::fromUtf8(c.texto));
        l.setBold();
        l.shrinkToFit = c.encolhe;
        // Steps of 20 keep the boxes of 14 apart; the fifth runs from 80 to 94, inside the band's
        // 120.
        y += 20;
    }
    const ReportDocument doc = r.render();
    const ReportItem* cabe = doc.pages[0].findControl(QStringLiteral("rlCabe"));
    ASSERT_TRUE(cabe);
    // The first case fits, so its font size is the normal one that the others are compared with.
    // It must remain a case that fits.
    const qreal tamanho = cabe->font.pointSizeF();
    for (const auto& c : casos) {
        const ReportItem* it = doc.pages[0].findControl(QString::fromLatin1(c.nome));
        ASSERT_TRUE(it) << c.nome;
        // The item keeps its whole text even when clip is set, so a cut text is not shortened in
        // the document.
        EXPECT_EQ(it->text, QString::fromUtf8(c.texto)) << c.nome;
        EXPECT_EQ(it->clip, c.cortado) << c.nome;
        EXPECT_EQ(it->font.pointSizeF() < tamanho, c.menor) << c.nome;
        // No text goes below 6 points, which is why rlNemMenor, only 20 wide, ends both smaller
        // and cut.
        EXPECT_GE(it->font.pointSizeF(), 6.0) << c.nome;
        EXPECT_TRUE(it->font.bold()) << c.nome;
    }
}

// The callback takes the place of the user at the modal window. It runs before preview() returns,
// so the file saved in it can be read right after.
TEST(ReportOutput, PreviewOpensThroughTheDialogServiceAndSavesPdf)
{
    ScopedScriptedDialogs dialogs;
    QTemporaryDir dir;
    Report r;
    r.title = QStringLiteral("Relatório Teste");
    for (int i = 0; i < 3; ++i) {
        auto& b = r.addBand(QStringLiteral("RLBand%1").arg(i), BandKind::Summary, 20);
        // The first band starts on page one anyway, so breaks before the other two make three
        // pages.
        b.pageBreakBefore = i > 0;
        b.addLabel(QStringLiteral("rl%1").arg(i), {0, 0, 200, 14}, QStringLiteral("Página %1 do teste").arg(i + 1));
    }
    // savePdf() gets its file name from this queue, so the path must be in it before preview()
    // runs.
    dialogs->files.push_back(dir.path() + QStringLiteral("/salvo.pdf"));
    int shown = 0;
    dialogs->onShowModal = [&](QDialog* dialog) {
        auto* w = qobject_cast<ReportPreviewWindow*>(dialog);
        EXPECT_NE(w, nullptr);
        // ASSERT macros return without a value and do not compile in a lambda that returns int, so
        // the test leaves by hand.
        if (!w) return 0;
        ++shown;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Korva - Pré-Visualizar Documento"));
        EXPECT_EQ(w->pageCount(), 3);
        EXPECT_EQ(w->document().pages[1].texts(), QStringList{QStringLiteral("Página 2 do teste")});
        w->lastPage();
        // Pages count from 0, so the third is 2, and nextPage() on the last page stays there.
        EXPECT_EQ(w->currentPage(), 2);
        w->nextPage();
        EXPECT_EQ(w->currentPage(), 2);
        w->firstPage();
        EXPECT_EQ(w->currentPage(), 0);
        w->setZoom(1.5);
        EXPECT_DOUBLE_EQ(w->zoom(), 1.5);
        w->show();
        QImage shot(w->size(), QImage::Format_RGB32);
        w->render(&shot);  // paints the page through the page painter without a screen
        w->savePdf();
        return 1;
    };
    r.preview();
    // Without this count, a preview that did not open would skip the checks in the callback
    // unnoticed.
    EXPECT_EQ(shown, 1);
    const QString text = run(QStringLiteral("pdftotext"), {dir.path() + QStringLiteral("/salvo.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Página 3 do teste"))) << text.toStdString();
}

// Box and zoom are tied both ways: fit to width follows a resize, a fixed percentage ignores it,
// and a zoom set by code changes the box.
TEST(ReportOutput, PreviewOpensAtTheZoomItsBoxShows)
{
    ScopedScriptedDialogs dialogs;
    Report r;
    r.addBand(QStringLiteral("RLBand"), BandKind::Summary, 20).addLabel(QStringLiteral("rl"), {0, 0, 200, 14}, QStringLiteral("Texto"));
    dialogs->onShowModal = [&](QDialog* dialog) {
        auto* w = qobject_cast<ReportPreviewWindow*>(dialog);
        if (!w) return 0;
        // Both are found by type alone, so a second combo box or scroll area in the window could
        // be picked up instead.
        auto* box = w->findChild<QComboBox*>();
        auto* scroll = w->findChild<QScrollArea*>();
        if (!box || !scroll) { ADD_FAILURE() << "zoom box or page area missing"; return 0; }
        // The page's width in pixels at zoom 1: its size is in 96ths of an inch, so it scales by
        // the window's logical DPI over 96.
        const qreal largura = w->document().pages[0].size.width() * w->logicalDpiX() / 96.0;
        // The page's width in the visible area, as the box says, once the window is on screen.
        auto ajustado = [&] { return (scroll->viewport()->width() - 40) / largura; };
        w->resize(1366, 768);
        w->show();
        // The new size and layout arrive as events, which are processed by hand here before the
        // zoom is read.
        QApplication::processEvents();
        EXPECT_EQ(box->currentText(), QStringLiteral("Largura da página"));
        // The fit leaves 40 pixels of the viewport free: a viewport of 840 and a page of 800 give
        // (840 - 40) / 800 = 1.0. ajustado() is worked out anew at each call, because a resize
        // changes the viewport.
        EXPECT_NEAR(w->zoom(), ajustado(), 0.01);
        w->resize(900, 600);
        QApplication::processEvents();
        EXPECT_NEAR(w->zoom(), ajustado(), 0.01);
        // A fixed choice stays as the box shows it; a zoom set from outside shows in the box.
        box->setCurrentIndex(box->findText(QStringLiteral("75%")));
        EXPECT_DOUBLE_EQ(w->zoom(), 0.75);
        w->resize(1000, 700);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(w->zoom(), 0.75);
        w->setZoom(2.0);
        EXPECT_EQ(box->currentText(), QStringLiteral("200%"));
        w->hide();
        return 1;
    };
    r.preview();
}

// The preview opens inside its screen with its frame and title: never the 760 pixels of height
// that leave its buttons below a 768-pixel screen.
TEST(ReportOutput, PreviewOpensInsideItsScreen)
{
    ScopedScriptedDialogs dialogs;
    Report r;
    r.addBand(QStringLiteral("RLBand"), BandKind::Summary, 20).addLabel(QStringLiteral("rl"), {0, 0, 200, 14}, QStringLiteral("Texto"));
    // Set in the callback, so the test also fails when no preview window came.
    bool visto = false;
    dialogs->onShowModal = [&](QDialog* dialog) {
        auto* w = qobject_cast<ReportPreviewWindow*>(dialog);
        if (!w) return 0;
        visto = true;
        // The available area leaves out space the desktop keeps for itself, such as a task bar.
        // The primary screen is used when the window has none.
        const QRect livre = (w->screen() ? w->screen() : QGuiApplication::primaryScreen())->availableGeometry();
        // height() does not count the window frame, so 40 pixels are set aside for frame and
        // title: with 768 available, the window may be at most 728 high.
        EXPECT_LE(w->height() + 40, livre.height()) << w->height() << " / " << livre.height();
        EXPECT_LE(w->width(), livre.width());
        return 1;
    };
    r.preview();
    EXPECT_TRUE(visto);
}

}  // namespace
