/*
 * Checks that report pages survive when a long report outgrows what is held in memory.
 * paginaDeTudo builds a page whose text and chart value depend on its number, so a page returned
 * from the wrong position fails, and confere compares two pages field by field. The first test
 * drives ReportPages directly through push, patch, copy and edit. The second goes the whole way
 * from data rows through render to a PDF, then counts what came out at each end.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/report/Report.h"

namespace {

// A page of every kind of item, distinct per page.
ReportPage paginaDeTudo(int n)
{
    ReportPage p;
    p.size = QSizeF(794, 1123);
    ReportItem t;
    t.name = QStringLiteral("rlTexto");
    t.band = QStringLiteral("RLBandDetalhe");
    t.rect = QRectF(10.5, 20.25, 300, 14);
    t.text = QStringLiteral("Página %1 – ação").arg(n);
    t.font = QFont(QStringLiteral("Arial"), 10, QFont::Bold);
    t.color = Qt::blue;
    t.background = QColor(250, 240, 230);
    t.alignment = Qt::AlignRight | Qt::AlignVCenter;
    t.angle = 90;
    t.clip = true;
    ReportItem l;
    l.kind = ReportItem::Kind::Line;
    l.rect = QRectF(0, 40, 700, 0);
    l.penWidth = 2;
    l.penStyle = Qt::DashLine;
    ReportItem r;
    r.kind = ReportItem::Kind::Rect;
    r.rect = QRectF(5, 50, 100, 30);
    r.brush = Qt::yellow;
    ReportItem img;
    img.kind = ReportItem::Kind::Image;
    img.rect = QRectF(0, 0, 8, 8);
    img.image = QImage(8, 8, QImage::Format_RGB32);
    img.image.fill(QColor(10, 20, 30));
    img.stretch = true;
    img.center = true;
    ReportItem b;
    b.kind = ReportItem::Kind::Barcode;
    b.rect = QRectF(0, 100, 90, 30);
    b.moduleColumns = 11;
    b.moduleRows = 1;
    // The pattern shifts with the page number: page 0 sets modules 0, 3, 6 and 9, page 1 sets 2, 5
    // and 8. It repeats every three pages, so the text and the second chart value are what tell
    // all pages apart.
    for (int i = 0; i < 11; ++i) b.modules.push_back((i + n) % 3 == 0);
    ReportItem c;
    c.kind = ReportItem::Kind::Chart;
    c.rect = QRectF(0, 200, 300, 200);
    c.chartKind = ReportChartKind::Pie;
    c.chartLabels = {QStringLiteral("Dinheiro"), QStringLiteral("Cartão")};
    c.chartValues = {60.5, 39.5 + n};
    c.chartTitle = QStringLiteral("Vendas");
    p.items = {t, l, r, img, b, c};
    return p;
}

// ASSERT_* returns from this function and not from the test that called it, which is why it must
// return void. The item counts are asserted before the loop because b.items[i] would otherwise
// read past the end of a shorter page. The index streamed after each check tells which item
// differed.
void confere(const ReportPage& a, const ReportPage& b)
{
    ASSERT_EQ(a.size, b.size);
    ASSERT_EQ(a.items.size(), b.items.size());
    for (size_t i = 0; i < a.items.size(); ++i) {
        const ReportItem& x = a.items[i];
        const ReportItem& y = b.items[i];
        EXPECT_EQ(x.kind, y.kind) << i;
        EXPECT_EQ(x.name, y.name) << i;
        EXPECT_EQ(x.band, y.band) << i;
        EXPECT_EQ(x.rect, y.rect) << i;
        EXPECT_EQ(x.text, y.text) << i;
        EXPECT_EQ(x.font, y.font) << i;
        EXPECT_EQ(x.color, y.color) << i;
        EXPECT_EQ(x.background, y.background) << i;
        EXPECT_EQ(x.alignment, y.alignment) << i;
        EXPECT_EQ(x.angle, y.angle) << i;
        EXPECT_EQ(x.clip, y.clip) << i;
        EXPECT_EQ(x.penWidth, y.penWidth) << i;
        EXPECT_EQ(x.penStyle, y.penStyle) << i;
        EXPECT_EQ(x.brush, y.brush) << i;
        EXPECT_EQ(x.image, y.image) << i;
        EXPECT_EQ(x.stretch, y.stretch) << i;
        EXPECT_EQ(x.center, y.center) << i;
        // paginaDeTudo leaves scaled unset, so this checks that a default value also comes back
        // unchanged.
        EXPECT_EQ(x.scaled, y.scaled) << i;
        EXPECT_EQ(x.moduleColumns, y.moduleColumns) << i;
        EXPECT_EQ(x.moduleRows, y.moduleRows) << i;
        EXPECT_EQ(x.modules, y.modules) << i;
        EXPECT_EQ(x.chartKind, y.chartKind) << i;
        EXPECT_EQ(x.chartLabels, y.chartLabels) << i;
        EXPECT_EQ(x.chartValues, y.chartValues) << i;
        EXPECT_EQ(x.chartTitle, y.chartTitle) << i;
    }
}

}  // namespace

TEST(ReportPages, APageKeptInTheFileComesBackAsItWentWithItsChangedText)
{
    // Derived from the limit itself, so the test still goes past it if kEmMemoria changes.
    const size_t n = ReportPages::kEmMemoria * 3;
    ReportPages pages;
    for (size_t i = 0; i < n; ++i) pages.push_back(paginaDeTudo(int(i)));
    ASSERT_TRUE(pages.spilled());
    ASSERT_EQ(pages.size(), n);
    // Page index 1 prints as sheet 2, hence "Folha 2". The change goes through the store by page
    // and item index, without taking the page itself.
    pages.patchText(1, 0, QStringLiteral("Folha 2/%1").arg(n));
    // The first page, the patched one, one from the middle and the last.
    for (size_t i : {size_t(0), size_t(1), n / 2, n - 1}) {
        // Built afresh instead of kept from the loop above, so the expectation owes nothing to the
        // store.
        ReportPage esperada = paginaDeTudo(int(i));
        if (i == 1) esperada.items[0].text = QStringLiteral("Folha 2/%1").arg(n);
        confere(pages[i], esperada);
    }
    // A copy is the same pages; a page taken to change stays changed.
    const ReportPages copia = pages;
    ASSERT_EQ(copia.size(), n);
    confere(copia[1], pages[1]);
    pages[2].items[0].text = QStringLiteral("outro");
    // Reads the remaining pages after the edit, so that page 2 has to keep its new text while many
    // others are fetched.
    for (size_t i = 3; i < n; ++i) (void)pages[i];
    EXPECT_EQ(pages[2].items[0].text, QStringLiteral("outro"));
    // The copy was taken before the edit and must still hold the old text: copies do not share
    // later changes.
    EXPECT_EQ(copia[2].items[0].text, QStringLiteral("Página 2 – ação"));
}

TEST(ReportPages, ALongReportNumbersEveryPageAndWritesThemAllToThePdf)
{
    ReportMemoryDataSource ds({QStringLiteral("NOME")});
    // About 60 rows a page: 150 pages.
    const int linhas = 60 * 150;
    for (int i = 0; i < linhas; ++i) ds.addRow({QStringLiteral("Cliente %1").arg(i + 1)});
    Report r;
    r.addBand(QStringLiteral("RLBandHeaderBase"), BandKind::PageHeader, 30)
        .addLabel(QStringLiteral("rlEmpresa"), {0, 4, 400, 14}, QStringLiteral("Empresa Teste"));
    r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 16)
        .addDBText(QStringLiteral("RLDBNome"), {10, 1, 200, 14}, QStringLiteral("NOME"));
    // Each footer shows the page total, so even the first page depends on how many pages the whole
    // report ends up with.
    r.addBand(QStringLiteral("RLBandFooter"), BandKind::PageFooter, 20)
        .addSystemInfo(QStringLiteral("rlFolha"), {500, 2, 120, 14}, SystemInfoKind::PageOfLast, QStringLiteral("Folha "));
    r.setDataSource(&ds);
    const ReportDocument doc = r.render();
    // Guards the premise: a layout change that made the report short would leave the checks below
    // passing without touching spilled pages.
    ASSERT_GT(doc.pages.size(), ReportPages::kEmMemoria * 2);
    ASSERT_TRUE(doc.pages.spilled());
    const int total = doc.pageCount();
    int nomes = 0;
    for (int p = 0; p < total; ++p) {
        const ReportPage& pagina = doc.pages[size_t(p)];
        EXPECT_NE(pagina.findText(QStringLiteral("Folha %1/%2").arg(p + 1).arg(total)), nullptr) << p;
        // Adds one for each item printed from the detail field. A page lost or repeated would move
        // the sum away from the 9000 rows.
        for (const ReportItem& it : pagina.items) nomes += it.name == QStringLiteral("RLDBNome");
    }
    EXPECT_EQ(nomes, linhas);
    EXPECT_EQ(doc.texts().count(QStringLiteral("Cliente %1").arg(linhas)), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("longo.pdf"));
    SaveReportPdf(doc, pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The character after "/Page" matters: it keeps the "/Type /Pages" tree node out of the count.
    // The three endings exclude one another, so no page object is counted twice.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), total);
}
