// Layout helpers of the engine: labels that shrink to fit, heights fitted to the font, controls
// copied at run time, lines as tall as their band, and footers hidden by a page header.
#include <gtest/gtest.h>

#include "platform/report/Report.h"

namespace {

TEST(ReportAjustes, ShrinkLosesOnePointAtATimeUntilTheTextFits)
{
    ReportControl c;
    c.caption = QStringLiteral("3518 0612 3456 7800 0195 5500 1000 0001 2310 0000 1234");
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(14);
    c.font = f;
    const qreal largo = ReportTextWidth(f, c.caption);
    const qreal limite = largo * 0.7;
    const qreal pt = ReportShrinkFontToWidth(c, QFont(), limite);
    EXPECT_LT(pt, 14);
    EXPECT_LE(ReportTextWidth(*c.font, c.caption), limite);
    // One point more would not fit: it lost no more than it had to.
    QFont maior = *c.font;
    maior.setPointSizeF(pt + 1);
    EXPECT_GT(ReportTextWidth(maior, c.caption), limite);
    // A text that fits keeps its size; the floor holds for one that never fits.
    ReportControl curto;
    curto.caption = QStringLiteral("NF-e");
    curto.font = f;
    EXPECT_EQ(ReportShrinkFontToWidth(curto, QFont(), 1000), 14);
    EXPECT_EQ(ReportShrinkFontToWidth(curto, QFont(), 1, 6), 6);
}

TEST(ReportAjustes, HeightFollowsTheFont)
{
    ReportControl c;
    c.rect = QRectF(0, 0, 100, 40);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    c.font = f;
    ReportFitHeightToFont(c, QFont());
    const qreal pequeno = c.rect.height();
    f.setPointSize(16);
    c.font = f;
    ReportFitHeightToFont(c, QFont());
    EXPECT_GT(pequeno, 5);
    EXPECT_GT(c.rect.height(), pequeno * 1.5);
}

TEST(ReportAjustes, CopiesLinesAndFootersHiddenFromAPageHeader)
{
    Report r;
    ReportMemoryDataSource linhas = ReportMemoryDataSource::withRowCount(80);
    r.setDataSource(&linhas);
    auto& cab = r.addBand(QStringLiteral("cab"), BandKind::PageHeader, 20);
    auto& det = r.addBand(QStringLiteral("det"), BandKind::Detail, 20);
    auto& memo = det.addMemo(QStringLiteral("memo"), {0, 0, 100, 14}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    memo.autoStretch = true;
    auto& linha = det.addShape(QStringLiteral("linha"), {200, 0, 1, 20}, ShapeKind::VerticalLine);
    linha.followBandHeight = true;
    auto& modelo = det.addLabel(QStringLiteral("rotulo"), {300, 0, 50, 14}, QStringLiteral("x"));
    modelo.tag = 703;
    ReportControl& copia = det.addCopy(modelo, QStringLiteral("rotulo1"));
    copia.rect.translate(0, 14);
    auto& rodape = r.addBand(QStringLiteral("rodape"), BandKind::PageFooter, 300);
    rodape.addLabel(QStringLiteral("pe"), {0, 0, 100, 14}, QStringLiteral("rodapé"));
    cab.beforePrint = [&r, &rodape](bool&) {
        if (r.pageNumber() > 1) rodape.visible = false;
    };
    const ReportDocument doc = r.render();
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(r.control(QStringLiteral("rotulo1")).tag, 703);
    EXPECT_EQ(doc.itemsOf(QStringLiteral("rotulo1")).size(), doc.itemsOf(QStringLiteral("rotulo")).size());
    // The line reaches the bottom of the grown band.
    const ReportItem* l = doc.pages[0].findControl(QStringLiteral("linha"));
    const ReportItem* m = doc.pages[0].findControl(QStringLiteral("memo"));
    ASSERT_TRUE(l && m);
    EXPECT_GT(l->rect.height(), 20);
    // Page 2 has no footer and uses its room: more rows than page 1.
    auto linhasDa = [&doc](int p) {
        int n = 0;
        for (const ReportItem& it : doc.pages[size_t(p)].items) n += it.name == QLatin1String("rotulo");
        return n;
    };
    EXPECT_TRUE(doc.pages[0].findControl(QStringLiteral("pe")));
    EXPECT_FALSE(doc.pages[1].findControl(QStringLiteral("pe")));
    EXPECT_GT(linhasDa(1), linhasDa(0));
}

}  // namespace
