// Layout helpers of the engine: labels that shrink to fit, heights fitted to the font, controls
// copied at run time, lines as tall as their band, footers hidden by a page header, and the
// lines of a memo in the report font standing apart with their accents whole.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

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

TEST(ReportAjustes, MemoLinesStandAsFarApartAsTheLettersAreTallAndNoTextPrintedWholeIsCut)
{
    Report r;  // the report font (Tahoma 8)
    auto& b = r.addBand(QStringLiteral("b"), BandKind::Title, 20);
    auto& memo = b.addMemo(QStringLiteral("memo"), {0, 4, 300, 13},
                           {QStringLiteral("DECORAÇÃO gjpq"), QStringLiteral("PROMISSÓRIA ÁGUA"), QStringLiteral("FIM")});
    memo.autoStretch = true;
    // A label in a box shorter than its letters, printed whole all the same.
    b.addLabel(QStringLiteral("baixo"), {400, 4, 200, 5}, QStringLiteral("MMMM"));
    const ReportDocument doc = r.render();
    const auto linhas = doc.itemsOf(QStringLiteral("memo"));
    ASSERT_EQ(linhas.size(), 3u);
    QImage medida(1, 1, QImage::Format_ARGB32);
    medida.setDotsPerMeterX(qRound(96 / 0.0254));
    medida.setDotsPerMeterY(qRound(96 / 0.0254));
    const QFontMetricsF fm(r.font, &medida);
    // From the top of an accent over a capital down to the font's descent.
    const qreal alto = std::max(fm.height(), -fm.tightBoundingRect(QStringLiteral("ÃÓÁ")).top() + fm.descent());
    for (size_t l = 1; l < linhas.size(); ++l)
        EXPECT_GE(linhas[l]->rect.top() - linhas[l - 1]->rect.top(), alto - 0.01) << l;
    // The band holds the lines it grew for.
    const qreal margem = 10 * 96 / 25.4;
    EXPECT_GE(margem + 4 + 3 * (linhas[1]->rect.top() - linhas[0]->rect.top()), linhas[2]->rect.top() + fm.ascent());

    const QImage img = RenderReportPage(doc, 0, 96);
    int tinta = 0;
    for (int y = int(margem + 4 + 6); y < int(margem + 4 + 14); ++y)
        for (int x = int(margem + 400); x < int(margem + 450); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++tinta;
    EXPECT_GT(tinta, 10) << "the letters below the label's box were cut";
}

}  // namespace

namespace {

TEST(ReportAjustes, AStretchedMemoKeepsTheRoomItsBandLeavesBelowItBeforeTheNextBandsRule)
{
    Report r;
    auto& b = r.addBand(QStringLiteral("itens"), BandKind::Title, 34);  // 4 below the memo's box
    b.addMemo(QStringLiteral("memo"), {10, 17, 300, 13},
              {QStringLiteral("- UM"), QStringLiteral("- DOIS"), QStringLiteral("- TRÊS gjpq"), QStringLiteral("- QUATRO")})
        .autoStretch = true;
    auto& prox = r.addBand(QStringLiteral("cardapio"), BandKind::Summary, 20);
    prox.borders.top = true;
    prox.addLabel(QStringLiteral("titulo"), {0, 2, 200, 13}, QStringLiteral("Cardápio Adicional :"));
    const ReportDocument doc = r.render();
    const auto linhas = doc.itemsOf(QStringLiteral("memo"));
    ASSERT_EQ(linhas.size(), 4u);
    const ReportItem* regua = nullptr;
    for (const ReportItem& it : doc.pages[0].items)
        if (it.kind == ReportItem::Kind::Line && it.band == QLatin1String("cardapio")) regua = &it;
    ASSERT_TRUE(regua);
    EXPECT_GE(regua->rect.top() - linhas.back()->rect.bottom(), 4 - 0.01);
}

}  // namespace
