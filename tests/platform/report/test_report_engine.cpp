/*
 * Builds reports in code, renders them to a document of pages and positioned items, and checks the
 * texts, coordinates and page counts, without painting anything. Most cases share one grouped
 * listing and a small in-memory table; they change bands or controls by name after building and
 * before rendering, or from handlers that run while it renders. Expected positions are worked out
 * in pixels at 96 per inch from the margins and band heights, so a change to a height or offset in
 * the shared listing moves the numbers in several tests. The last cases use a longer table to
 * force page breaks inside a group.
 */
#include <gtest/gtest.h>

#include "platform/report/Report.h"
#include "platform/report/ReportFormat.h"
#include "ReportTestSupport.h"

namespace {

// Receivables of three cities; money as decimal text and as double, as the
// datasets hand them over.
ReportMemoryDataSource threeCities()
{
    // The amounts are strings with four decimals in some rows and doubles in others, so the sums
    // must accept both within one group. Jundiaí mixes them on purpose of the arithmetic: 0.1000 +
    // 0.2 + 1000.0000 has to give exactly 1000.30.
    ReportMemoryDataSource ds({QStringLiteral("CIDADE"), QStringLiteral("NOME"), QStringLiteral("xValor"), QStringLiteral("DT_VENCIMENTO")});
    ds.addRow({QStringLiteral("Campinas"), QStringLiteral("Ana"), QStringLiteral("100.5000"), QDate(2026, 1, 10)});
    ds.addRow({QStringLiteral("Campinas"), QStringLiteral("Bruno"), 200.25, QDate(2026, 1, 11)});
    ds.addRow({QStringLiteral("Jundiaí"), QStringLiteral("Carla"), QStringLiteral("0.1000"), QDate(2026, 1, 12)});
    ds.addRow({QStringLiteral("Jundiaí"), QStringLiteral("Davi"), 0.2, QDate(2026, 1, 12)});
    ds.addRow({QStringLiteral("Jundiaí"), QStringLiteral("Elisa"), QStringLiteral("1000.0000"), QDate(2026, 1, 13)});
    ds.addRow({QStringLiteral("Valinhos"), QStringLiteral("Fábio"), QStringLiteral("50.0000"), QDate(2026, 1, 14)});
    return ds;
}

// A grouped listing in the shape of the program's report forms.
void buildGrouped(Report& r)
{
    // Tests look these bands and controls up by name and add up their heights (30, 36, 18, 16, 18,
    // 40, 20), so renaming or resizing one here breaks checks further down.
    auto& header = r.addBand(QStringLiteral("RLBandHeaderBase"), BandKind::PageHeader, 30);
    header.addLabel(QStringLiteral("rlEmpresa"), {0, 4, 400, 14}, QStringLiteral("Empresa Teste"));
    auto& title = r.addBand(QStringLiteral("RLBandTitulo"), BandKind::Title, 36);
    title.addLabel(QStringLiteral("rlTitulo"), {0, 2, 600, 16}, QStringLiteral("Relatório de Contas à Receber"));
    title.addLabel(QStringLiteral("RLPeriodo"), {0, 20, 600, 14}, QStringLiteral("Período"));
    // The group header and group footer below are tied to this group by its name. The tables used
    // with this listing keep the rows of a city together, so each city forms one group.
    r.addGroup(QStringLiteral("RLGroupCidade"), QStringLiteral("CIDADE"));
    auto& gh = r.addBand(QStringLiteral("RLBandCidade"), BandKind::GroupHeader, 18, QStringLiteral("RLGroupCidade"));
    // On a data-bound control the caption is a prefix: the printed text is the caption followed by
    // the field's value, as in "Cidade : Campinas".
    gh.addDBText(QStringLiteral("RLDBCidade"), {0, 2, 300, 14}, QStringLiteral("CIDADE")).caption = QStringLiteral("Cidade : ");
    auto& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 16);
    det.addDBText(QStringLiteral("RLDBNome"), {10, 1, 200, 14}, QStringLiteral("NOME"));
    det.addDBText(QStringLiteral("RLDBVencimento"), {220, 1, 80, 14}, QStringLiteral("DT_VENCIMENTO"));
    det.addDBText(QStringLiteral("RLDBValor"), {400, 1, 100, 14}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto& gf = r.addBand(QStringLiteral("RLBandTotalCidade"), BandKind::GroupFooter, 18, QStringLiteral("RLGroupCidade"));
    gf.addDBText(QStringLiteral("RLDBCidadeRodape"), {0, 2, 300, 14}, QStringLiteral("CIDADE")).caption = QStringLiteral("Totalizador Cidade : ");
    gf.addDBResult(QStringLiteral("rlSomaCidade"), {400, 2, 100, 14}, QStringLiteral("xValor"), ResultKind::Sum, QStringLiteral("#,##0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A count needs no field, so the name is left empty and the rows themselves are counted.
    gf.addDBResult(QStringLiteral("rlQtdeCidade"), {520, 2, 60, 14}, QString(), ResultKind::Count);
    auto& sum = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    // This is the same field and the same kind of sum as in the group footer; the band decides the
    // scope. Here it runs over the whole report, there it restarts with each group.
    sum.addDBResult(QStringLiteral("rlSomaGeral"), {400, 2, 100, 14}, QStringLiteral("xValor"), ResultKind::Sum, QStringLiteral("#,##0.00"))
        .caption = QStringLiteral("Total Geral : ");
    sum.addDBResult(QStringLiteral("rlQtdeGeral"), {0, 2, 300, 14}, QString(), ResultKind::Count).caption = QStringLiteral("Quantidade de registros : ");
    // Left empty here; the test of the before-print handlers fills it in while rendering.
    sum.addLabel(QStringLiteral("rlMedia"), {0, 20, 300, 14}, QString());
    auto& footer = r.addBand(QStringLiteral("RLBandFooter"), BandKind::PageFooter, 20);
    footer.addSystemInfo(QStringLiteral("RLSystemInfo2"), {500, 2, 80, 14}, SystemInfoKind::PageNumber, QStringLiteral("Página : "));
    // The last page number is known only when the whole report has been laid out, yet it has to
    // appear on page 1 too.
    footer.addSystemInfo(QStringLiteral("RlPAgetotal"), {600, 2, 80, 14}, SystemInfoKind::LastPageNumber, QStringLiteral("de: "));
}

// Gives one text for each time the control was printed, in document order, so comparing the whole
// vector also checks how often it printed.
std::vector<QString> textsOf(const ReportDocument& doc, const QString& control)
{
    std::vector<QString> out;
    for (const ReportItem* it : doc.itemsOf(control)) out.push_back(it->text);
    return out;
}

TEST(ReportEngine, GroupTotalsRestartAndTheReportTotalSumsEveryRow)
{
    ReportMemoryDataSource ds = threeCities();
    Report r;
    buildGrouped(r);
    r.setDataSource(&ds);
    const ReportDocument doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);

    EXPECT_EQ(textsOf(doc, QStringLiteral("RLDBCidade")),
              (std::vector<QString>{QStringLiteral("Cidade : Campinas"), QStringLiteral("Cidade : Jundiaí"), QStringLiteral("Cidade : Valinhos")}));
    // Campinas is 100.50 + 200.25, Jundiaí 0.10 + 0.20 + 1000.00 and Valinhos a single row.
    // Without a restart the second total would read 1.301,05.
    EXPECT_EQ(textsOf(doc, QStringLiteral("rlSomaCidade")),
              (std::vector<QString>{QStringLiteral("300,75"), QStringLiteral("1.000,30"), QStringLiteral("50,00")}));
    EXPECT_EQ(textsOf(doc, QStringLiteral("rlQtdeCidade")),
              (std::vector<QString>{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    // Footers read the last row of their group, not the first row of the next one.
    EXPECT_EQ(textsOf(doc, QStringLiteral("RLDBCidadeRodape")),
              (std::vector<QString>{QStringLiteral("Totalizador Cidade : Campinas"), QStringLiteral("Totalizador Cidade : Jundiaí"),
                                    QStringLiteral("Totalizador Cidade : Valinhos")}));
    EXPECT_EQ(textsOf(doc, QStringLiteral("rlSomaGeral")), std::vector<QString>{QStringLiteral("Total Geral : 1.351,05")});
    EXPECT_EQ(textsOf(doc, QStringLiteral("rlQtdeGeral")), std::vector<QString>{QStringLiteral("Quantidade de registros : 6")});

    // Positions: 10 mm margins (37.8 px), page header 30, title 36, then the first group.
    const ReportPage& page = doc.pages[0];
    // The default margin of 10 mm in pixels, about 37.8. It serves as both the top and the left
    // offset, since the two margins are equal.
    const qreal top = 10 * 96 / 25.4;
    const ReportItem* campinas = page.findText(QStringLiteral("Cidade : Campinas"));
    ASSERT_NE(campinas, nullptr);
    EXPECT_NEAR(campinas->rect.top(), top + 30 + 36 + 2, 0.01);
    EXPECT_NEAR(campinas->rect.left(), top, 0.01);
    const ReportItem* ana = page.findText(QStringLiteral("Ana"));
    const ReportItem* bruno = page.findText(QStringLiteral("Bruno"));
    const ReportItem* total = page.findText(QStringLiteral("300,75"));
    ASSERT_TRUE(ana && bruno && total);
    // Works from band to band: take off the label's own offset of 2 to reach the top of the group
    // header, add its height of 18, then the name's offset of 1 in the detail band. From 105.8
    // that gives 122.8.
    EXPECT_NEAR(ana->rect.top(), campinas->rect.top() - 2 + 18 + 1, 0.01);
    EXPECT_NEAR(bruno->rect.top(), ana->rect.top() + 16, 0.01);
    // The same step from the last detail row to the group footer: back 1 to the top of the row,
    // down 16, then 2 into the footer, which gives 155.8.
    EXPECT_NEAR(total->rect.top(), bruno->rect.top() - 1 + 16 + 2, 0.01);
    // The box starts at 400 and is 100 wide, so its right edge lies 500 from the left margin. The
    // item keeps the whole box, and the alignment is carried beside it.
    EXPECT_NEAR(total->rect.right(), top + 500, 0.01);
    EXPECT_TRUE(total->alignment & Qt::AlignRight);
    // The page footer sits at the bottom of the page.
    const ReportItem* pg = page.findText(QStringLiteral("Página : 1"));
    ASSERT_NE(pg, nullptr);
    // The page is 1123 px high. The footer's top is found by going up from the bottom by the
    // margin and its height of 20, not down from the last row, so a short page still has its
    // footer at about 1065.2.
    EXPECT_NEAR(pg->rect.top(), 1123 - top - 20 + 2, 0.01);
    EXPECT_NE(page.findText(QStringLiteral("de: 1")), nullptr);
    EXPECT_NE(page.findText(QStringLiteral("10/01/2026")), nullptr);
}

TEST(ReportEngine, TotalsAreReadableFromBeforePrintHandlers)
{
    ReportMemoryDataSource ds = threeCities();
    Report r;
    buildGrouped(r);
    r.setDataSource(&ds);
    std::vector<double> seenInGroupFooter;
    // The handler is attached after building and runs once per group footer. By then the total
    // holds every row of the group that is closing and has not yet been reset for the next one.
    r.band(QStringLiteral("RLBandTotalCidade")).beforePrint = [&](bool&) {
        seenInGroupFooter.push_back(r.control(QStringLiteral("rlSomaCidade")).resultDouble());
    };
    r.band(QStringLiteral("RLBandSumario")).beforePrint = [&](bool&) {
        const ReportControl& total = r.control(QStringLiteral("rlSomaGeral"));
        const ReportControl& count = r.control(QStringLiteral("rlQtdeGeral"));
        // The caption changes inside the handler of the control's own band, so the band must read
        // its captions after the handler returns. The sum is 1351.05 over 6 rows, or 225.175,
        // which sits on the edge between two cents and has to print as 225,18.
        r.control(QStringLiteral("rlMedia")).caption =
            QStringLiteral("Média : ") + ReportFormat(QStringLiteral("#,##0.00"), total.resultMoney().toDouble() / count.resultCount());
    };
    const ReportDocument doc = r.render();
    ASSERT_EQ(seenInGroupFooter.size(), 3u);
    EXPECT_DOUBLE_EQ(seenInGroupFooter[0], 300.75);
    EXPECT_DOUBLE_EQ(seenInGroupFooter[1], 1000.30);
    EXPECT_DOUBLE_EQ(seenInGroupFooter[2], 50.0);
    EXPECT_NE(doc.pages[0].findText(QStringLiteral("Média : 225,18")), nullptr);
}

TEST(ReportEngine, PageNumbersAndLastPageOnAThreePageReport)
{
    ReportMemoryDataSource ds({QStringLiteral("CIDADE"), QStringLiteral("NOME"), QStringLiteral("xValor"), QStringLiteral("DT_VENCIMENTO")});
    // 1123 - 2 x 37.8 margins - 30 header - 20 footer = 997.4 px; 16 px rows: about 60 per page.
    for (int i = 0; i < 150; ++i)
        ds.addRow({QStringLiteral("Campinas"), QStringLiteral("Cliente %1").arg(i + 1), 10.0, QDate(2026, 1, 1)});
    Report r;
    buildGrouped(r);
    r.setDataSource(&ds);
    const ReportDocument doc = r.render();
    // Page 1 also carries the title (36) and the group header (18), which leaves about 943 px, or
    // 58 rows. Page 2 takes 62 and page 3 the other 30 with the group footer and the summary.
    ASSERT_EQ(doc.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_NE(doc.pages[size_t(p)].findText(QStringLiteral("Página : %1").arg(p + 1)), nullptr) << p;
        EXPECT_NE(doc.pages[size_t(p)].findText(QStringLiteral("de: 3")), nullptr) << p;
        EXPECT_NE(doc.pages[size_t(p)].findText(QStringLiteral("Empresa Teste")), nullptr) << p;  // page header on every page
    }
    // The title prints on the first page only; every row prints once; no row crosses into the footer.
    EXPECT_EQ(textsOf(doc, QStringLiteral("rlTitulo")).size(), 1u);
    // Together with the page count this shows that no row is lost or printed twice at a break.
    EXPECT_EQ(doc.itemsOf(QStringLiteral("RLDBNome")).size(), 150u);
    const qreal footerTop = 1123 - 10 * 96 / 25.4 - 20;
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            if (it.band == QStringLiteral("RLBandDetalhe")) {
                // Detail controls sit 1 px below the top of their band, so the top less 1 plus 16
                // is the bottom of the band. The whole band must clear the footer, not just the
                // text.
                EXPECT_LE(it.rect.top() - 1 + 16, footerTop + 0.01);
            }
    // Page 2 starts right below the page header.
    const ReportItem* firstOnPage2 = doc.pages[1].findControl(QStringLiteral("RLDBNome"));
    ASSERT_NE(firstOnPage2, nullptr);
    // Only the page header stands above the first row: this listing's group header is not marked
    // to repeat, so nothing is added for it.
    EXPECT_NEAR(firstOnPage2->rect.top(), 10 * 96 / 25.4 + 30 + 1, 0.01);
}

TEST(ReportEngine, TwoColumnLabelSheet)
{
    ReportMemoryDataSource ds({QStringLiteral("NOME"), QStringLiteral("ENDERECO")});
    for (int i = 1; i <= 5; ++i) ds.addRow({QStringLiteral("Cliente %1").arg(i), QStringLiteral("Rua %1").arg(i)});
    Report r(QStringLiteral("RLReportEtiqueta"));
    r.marginLeft = r.marginRight = 5;
    r.setDataSource(&ds);
    auto& det = r.addBand(QStringLiteral("RLBandEtiqueta"), BandKind::Detail, 96);
    // The columns belong to the detail band alone; the summary below still spans the page.
    det.columns = 2;
    det.columnSpacing = 10;
    det.addDBText(QStringLiteral("RLDBNome"), {4, 4, 300, 14}, QStringLiteral("NOME"));
    det.addDBText(QStringLiteral("RLDBEndereco"), {4, 20, 300, 14}, QStringLiteral("ENDERECO"));
    auto& sum = r.addBand(QStringLiteral("RLBandFim"), BandKind::Summary, 20);
    sum.addLabel(QStringLiteral("rlFim"), {0, 0, 100, 14}, QStringLiteral("Fim"));
    const ReportDocument doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const ReportPage& p = doc.pages[0];
    const qreal left = 5 * 96 / 25.4, top = 10 * 96 / 25.4;
    // What is left of the 794 px page after both margins and the gap of 10 is split in two, about
    // 373.1 px each. The second column then starts at 18.9 + 373.1 + 10, and its text 4 px further
    // on, near 406.
    const qreal colWidth = (794 - 2 * left - 10) / 2;
    // A missing text is reported by name and yields the point 0,0, so the checks go on and no null
    // item is read.
    auto at = [&](const char* text) { const ReportItem* it = p.findText(QString::fromUtf8(text)); EXPECT_NE(it, nullptr) << text; return it ? it->rect.topLeft() : QPointF(); };
    EXPECT_NEAR(at("Cliente 1").x(), left + 4, 0.01);
    EXPECT_NEAR(at("Cliente 1").y(), top + 4, 0.01);
    // Labels fill a row from left to right before going down: 1 and 2 share the first row, 3 and 4
    // the second, and 5 stands alone in the third.
    EXPECT_NEAR(at("Cliente 2").x(), left + colWidth + 10 + 4, 0.01);
    EXPECT_NEAR(at("Cliente 2").y(), top + 4, 0.01);
    EXPECT_NEAR(at("Cliente 3").x(), left + 4, 0.01);
    EXPECT_NEAR(at("Cliente 3").y(), top + 96 + 4, 0.01);
    EXPECT_NEAR(at("Rua 4").x(), left + colWidth + 10 + 4, 0.01);
    EXPECT_NEAR(at("Rua 4").y(), top + 96 + 20, 0.01);
    EXPECT_NEAR(at("Cliente 5").y(), top + 2 * 96 + 4, 0.01);
    // The summary starts below the last, half-filled row of labels.
    EXPECT_NEAR(at("Fim").y(), top + 3 * 96, 0.01);
}

TEST(ReportEngine, HiddenBandsAndControlsDoNotPrint)
{
    ReportMemoryDataSource ds = threeCities();
    Report r;
    buildGrouped(r);
    r.setDataSource(&ds);
    // Visibility is read while rendering, so bands and controls can be hidden after the report is
    // built.
    r.band(QStringLiteral("RLBandTitulo")).visible = false;
    r.control(QStringLiteral("rlQtdeGeral")).visible = false;
    // A before-print handler that declines the row: Jundiaí's rows vanish, their totals stay.
    r.band(QStringLiteral("RLBandDetalhe")).beforePrint = [&](bool& print) {
        // The flag is the handler's answer: setting it to false drops this row's band from the
        // page. The field is read from the row about to print.
        print = r.field(QStringLiteral("CIDADE")).toString() != QStringLiteral("Jundiaí");
    };
    const ReportDocument doc = r.render();
    const QStringList texts = doc.texts();
    EXPECT_FALSE(texts.contains(QStringLiteral("Relatório de Contas à Receber")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Quantidade de registros : 6")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Carla")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ana")));
    // Declining to print a row does not take it out of the sums, so Jundiaí's footer still shows
    // all three of its rows.
    EXPECT_TRUE(texts.contains(QStringLiteral("1.000,30")));
    // The first group header moves up into the title's place.
    const ReportItem* campinas = doc.pages[0].findText(QStringLiteral("Cidade : Campinas"));
    ASSERT_NE(campinas, nullptr);
    // A hidden band gives up its room: the title's 36 px are missing from this sum.
    EXPECT_NEAR(campinas->rect.top(), 10 * 96 / 25.4 + 30 + 2, 0.01);
}

TEST(ReportEngine, RunTimeChangesOfCaptionDataFieldAndGroupKey)
{
    // The three rows have three different due dates but only two issue dates, 5 and 6 January, so
    // the number of groups tells which key was used.
    ReportMemoryDataSource ds({QStringLiteral("NOME"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("DT_EMISSAO"), QStringLiteral("xValor")});
    ds.addRow({QStringLiteral("Ana"), QDate(2026, 2, 1), QDate(2026, 1, 5), 10.0});
    ds.addRow({QStringLiteral("Bia"), QDate(2026, 2, 2), QDate(2026, 1, 5), 20.0});
    ds.addRow({QStringLiteral("Cid"), QDate(2026, 2, 3), QDate(2026, 1, 6), 30.0});
    Report r(QStringLiteral("RLReportAgrupadoVencimento"));
    r.setDataSource(&ds);
    auto& title = r.addBand(QStringLiteral("RLBandTitulo"), BandKind::Title, 20);
    title.addLabel(QStringLiteral("RLTextoAgrupadoVencimento"), {0, 0, 600, 14}, QStringLiteral("Agrupado  por Vencimento"));
    r.addGroup(QStringLiteral("RLGroupPorData"), QStringLiteral("DT_VENCIMENTO"));
    auto& gh = r.addBand(QStringLiteral("RLBandData"), BandKind::GroupHeader, 16, QStringLiteral("RLGroupPorData"));
    gh.addLabel(QStringLiteral("RLVencimentoEmissao"), {0, 0, 80, 14}, QStringLiteral("Vencimento"));
    gh.addDBText(QStringLiteral("RLDBVencimentoEmissao"), {90, 0, 80, 14}, QStringLiteral("DT_VENCIMENTO"));
    auto& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 16);
    det.addDBText(QStringLiteral("RLDBNome"), {0, 0, 100, 14}, QStringLiteral("NOME"));
    auto& gf = r.addBand(QStringLiteral("RLBandRodapeData"), BandKind::GroupFooter, 16, QStringLiteral("RLGroupPorData"));
    gf.addDBResult(QStringLiteral("rlSoma"), {0, 0, 100, 14}, QStringLiteral("xValor"), ResultKind::Sum, QStringLiteral("#,##0.00"));

    r.control(QStringLiteral("RLTextoAgrupadoVencimento")).caption = QStringLiteral("Agrupado  por Emissão");
    // Grouping and display are separate settings: this changes where the groups break, while the
    // date printed in the header follows the data field of its control, changed below. Changing
    // one alone would print dates that don't match the groups.
    r.group(QStringLiteral("RLGroupPorData")).keyField = QStringLiteral("DT_EMISSAO");
    r.control(QStringLiteral("RLVencimentoEmissao")).caption = QStringLiteral("Emissão");
    r.control(QStringLiteral("RLDBVencimentoEmissao")).dataField = QStringLiteral("DT_EMISSAO");
    const ReportDocument doc = r.render();
    const QStringList texts = doc.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Agrupado  por Emissão")));
    // The list is searched for a whole entry, so this is about the small label in the group
    // header.
    EXPECT_FALSE(texts.contains(QStringLiteral("Vencimento")));
    EXPECT_EQ(textsOf(doc, QStringLiteral("RLDBVencimentoEmissao")),
              (std::vector<QString>{QStringLiteral("05/01/2026"), QStringLiteral("06/01/2026")}));
    // The first group is 10 + 20 and the second is 30 alone. Grouped by due date there would be
    // three entries: 10,00, 20,00 and 30,00.
    EXPECT_EQ(textsOf(doc, QStringLiteral("rlSoma")), (std::vector<QString>{QStringLiteral("30,00"), QStringLiteral("30,00")}));

    // An unknown name throws instead of returning something empty, so a misspelt name in a form
    // stops at once.
    EXPECT_THROW(r.control(QStringLiteral("rlNaoExiste")), ReportError);
    EXPECT_THROW(r.band(QStringLiteral("RLBandNaoExiste")), ReportError);
}

TEST(ReportEngine, WithoutDataSourceHeaderSummaryAndFooterPrintOnce)
{
    Report r;
    r.addBand(QStringLiteral("RLBandHeader"), BandKind::PageHeader, 20).addLabel(QStringLiteral("rlCab"), {0, 0, 100, 14}, QStringLiteral("Cabeçalho"));
    r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 20).addLabel(QStringLiteral("rlDet"), {0, 0, 100, 14}, QStringLiteral("Detalhe"));
    r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 20).addLabel(QStringLiteral("rlSum"), {0, 0, 100, 14}, QStringLiteral("Sumário"));
    r.addBand(QStringLiteral("RLBandRodape"), BandKind::PageFooter, 20).addLabel(QStringLiteral("rlRod"), {0, 0, 100, 14}, QStringLiteral("Rodapé"));
    const ReportDocument doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.texts(), (QStringList{QStringLiteral("Cabeçalho"), QStringLiteral("Sumário"), QStringLiteral("Rodapé")}));

    // An empty data source gives the same page.
    ReportMemoryDataSource empty({QStringLiteral("X")});
    // The same report object is rendered a second time, so nothing from the first run may be left
    // over in the result.
    r.setDataSource(&empty);
    EXPECT_EQ(r.render().texts(), doc.texts());
}

TEST(ReportEngine, MemoStretchesItsBandAndSubDetailsWalkTheirOwnRows)
{
    // One row is enough to print the outer detail band once; its fields are never read.
    ReportMemoryDataSource notes = ReportMemoryDataSource::withRowCount(1);
    ReportMemoryDataSource items({QStringLiteral("xProd"), QStringLiteral("vProd")});
    items.addRow({QStringLiteral("Bolo"), QStringLiteral("30.0000")});
    items.addRow({QStringLiteral("Doces"), QStringLiteral("12.5000")});
    items.addRow({QStringLiteral("Salgados"), QStringLiteral("40.0000")});

    Report r(QStringLiteral("rlVenda"));
    r.setDataSource(&notes);
    r.pageSize = QSizeF(302, 1123);
    // The height of 1123 given above is not kept: the page is cut to its content, as on a paper
    // roll.
    r.pageHeightUnlimited = true;
    r.marginLeft = r.marginRight = r.marginTop = r.marginBottom = 2;
    auto& top = r.addBand(QStringLiteral("rlbEmitente"), BandKind::Detail, 20);
    auto& memo = top.addMemo(QStringLiteral("mEndereco"), {0, 2, 280, 13},
                             {QStringLiteral("Rua das Flores, 100"), QStringLiteral("Centro - Campinas - SP"), QStringLiteral("CNPJ: 00.000.000/0001-00")});
    memo.autoStretch = true;
    // The sub-detail has no height of its own. It is a container with its own rows and its own
    // column header, detail and summary bands, and it runs after the outer detail band.
    auto& sub = r.addBand(QStringLiteral("subItens"), BandKind::SubDetail, 0);
    sub.dataSource = &items;
    sub.addBand(QStringLiteral("rlbLegenda"), BandKind::ColumnHeader, 14).addLabel(QStringLiteral("lLegenda"), {0, 0, 280, 12}, QStringLiteral("#|DESC|VL ITEM R$"));
    auto& item = sub.addBand(QStringLiteral("rlbItem"), BandKind::Detail, 14);
    item.addDBText(QStringLiteral("lItem"), {0, 0, 200, 12}, QStringLiteral("xProd"));
    // The handler names a control that is added only on the next line. That works because the
    // lookup happens when the band prints, not when the handler is set. The sub-detail's record
    // number starts at 1, so the first row shows 001.
    item.beforePrint = [&](bool&) { r.control(QStringLiteral("lNumItem")).caption = QString::number(r.subRecordNumber()).rightJustified(3, QLatin1Char('0')); };
    item.addLabel(QStringLiteral("lNumItem"), {220, 0, 30, 12}, QString());
    auto& itemsTotal = sub.addBand(QStringLiteral("rlbTotalItens"), BandKind::Summary, 14);
    // This summary belongs to the sub-detail, so it adds only the items' rows: 30.00 + 12.50 +
    // 40.00 = 82.50.
    itemsTotal.addDBResult(QStringLiteral("lTotal"), {0, 0, 280, 12}, QStringLiteral("vProd"), ResultKind::Sum, QStringLiteral("#,##0.00")).caption = QStringLiteral("TOTAL R$ ");
    auto& after = r.addBand(QStringLiteral("rlbRodape"), BandKind::Summary, 14);
    after.addLabel(QStringLiteral("lRodape"), {0, 0, 280, 12}, QStringLiteral("Obrigado"));

    const ReportDocument doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const ReportPage& p = doc.pages[0];
    const QStringList texts = p.texts();
    // The order of the texts shows the path of the layout: the outer detail, the sub-detail's
    // header, rows and total, then the report's own summary. Each memo line is an item by itself,
    // which is why the address gives three entries.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Rua das Flores, 100"), QStringLiteral("Centro - Campinas - SP"),
                                  QStringLiteral("CNPJ: 00.000.000/0001-00"), QStringLiteral("#|DESC|VL ITEM R$"),
                                  QStringLiteral("Bolo"), QStringLiteral("001"), QStringLiteral("Doces"), QStringLiteral("002"),
                                  QStringLiteral("Salgados"), QStringLiteral("003"), QStringLiteral("TOTAL R$ 82,50"), QStringLiteral("Obrigado")}));
    // Three memo lines make the 20 px band taller; the legend follows the memo's last line after
    // the 5 px the band leaves below the memo's box.
    const ReportItem* l1 = p.findText(QStringLiteral("Rua das Flores, 100"));
    const ReportItem* l3 = p.findText(QStringLiteral("CNPJ: 00.000.000/0001-00"));
    const ReportItem* legend = p.findText(QStringLiteral("#|DESC|VL ITEM R$"));
    ASSERT_TRUE(l1 && l3 && legend);
    EXPECT_GT(l3->rect.top(), l1->rect.top());
    EXPECT_GT(legend->rect.top(), l3->rect.top() + 8);
    // The memo's box runs from 2 to 15 in a band of 20, which leaves 5 px under it. Stretching
    // keeps that gap below the last line instead of using it up.
    EXPECT_NEAR(legend->rect.top(), l3->rect.bottom() + 5, 0.5);
    // The receipt's page ends below its last band.
    const ReportItem* last = p.findText(QStringLiteral("Obrigado"));
    // The label sits at the top of its 14 px band, so the page ends at that top plus 14 plus the 2
    // mm bottom margin, rounded up to a whole pixel.
    EXPECT_NEAR(p.size.height(), std::ceil(last->rect.top() + 14 + 2 * 96 / 25.4), 1.0);
    EXPECT_LT(p.size.height(), 400);
}

TEST(ReportEngine, ChainedReportsRestartPageNumbers)
{
    auto make = [](Report& r, const QString& text) {
        r.addBand(QStringLiteral("RLBandTitulo"), BandKind::Title, 20).addLabel(QStringLiteral("rlTitulo"), {0, 0, 200, 14}, text);
        auto& f = r.addBand(QStringLiteral("RLBandFooter"), BandKind::PageFooter, 20);
        f.addSystemInfo(QStringLiteral("rlFolha"), {0, 0, 100, 14}, SystemInfoKind::PageOfLast, QStringLiteral("FL. "));
    };
    Report a, b;
    make(a, QStringLiteral("Nota 1"));
    make(b, QStringLiteral("Nota 2"));
    // The two reports become one document, in the order given. Both the page number and the last
    // page are counted per report, so the second page reads 1/1 and not 2/2.
    const ReportDocument doc = RenderReports({&a, &b});
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_NE(doc.pages[0].findText(QStringLiteral("FL. 1/1")), nullptr);
    EXPECT_NE(doc.pages[1].findText(QStringLiteral("FL. 1/1")), nullptr);
    EXPECT_NE(doc.pages[1].findText(QStringLiteral("Nota 2")), nullptr);
}

TEST(ReportEngine, SystemInfoUsesThePrintDateTime)
{
    Report r;
    // A fixed moment makes the printed text predictable. The single-digit second checks that it is
    // padded to 05.
    r.printDateTime = QDateTime(QDate(2026, 12, 16), QTime(14, 30, 5));
    auto& f = r.addBand(QStringLiteral("RLBandFooter"), BandKind::PageFooter, 20);
    f.addSystemInfo(QStringLiteral("RLSystemInfoDataHora"), {0, 0, 300, 14}, SystemInfoKind::DateTime,
                    QStringLiteral("Data e Hora da Impressão : "));
    f.addSystemInfo(QStringLiteral("rlData"), {300, 0, 100, 14}, SystemInfoKind::Date);
    const ReportDocument doc = r.render();
    EXPECT_NE(doc.pages[0].findText(QStringLiteral("Data e Hora da Impressão : 16/12/2026 14:30:05")), nullptr);
    EXPECT_NE(doc.pages[0].findText(QStringLiteral("16/12/2026")), nullptr);
}

TEST(ReportEngine, PageBackgroundPrintsFirstOnEveryPageAndTakesNoRoom)
{
    ReportMemoryDataSource ds({QStringLiteral("NOME")});
    for (int i = 0; i < 100; ++i) ds.addRow({QStringLiteral("Item %1").arg(i)});
    Report r;
    r.setDataSource(&ds);
    // The band has no height, yet its label lies 400 px down: the contents of a background are not
    // limited by the band's size.
    auto& bg = r.addBand(QStringLiteral("rlbMarcaDagua"), BandKind::PageBackground, 0);
    bg.addLabel(QStringLiteral("rliMarcaDagua1"), {200, 400, 300, 40}, QStringLiteral("SEM VALOR FISCAL")).setColor(Qt::lightGray);
    r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 16).addDBText(QStringLiteral("RLDBNome"), {0, 0, 200, 14}, QStringLiteral("NOME"));
    const ReportDocument doc = r.render();
    // The 100 rows of 16 px need 1600 px and a page offers about 1047, so 65 fit on the first page
    // and 35 go to the second.
    ASSERT_EQ(doc.pageCount(), 2);
    const qreal m = 10 * 96 / 25.4;
    for (const auto& page : doc.pages) {
        ASSERT_FALSE(page.items.empty());
        // The background has to be the first item in the page's list, ahead of the rows.
        EXPECT_EQ(page.items.front().name, QStringLiteral("rliMarcaDagua1"));
        EXPECT_NEAR(page.items.front().rect.top(), m + 400, 0.01);
        // The first row starts right at the top margin, as if there were no background.
        EXPECT_NEAR(page.findControl(QStringLiteral("RLDBNome"))->rect.top(), m, 0.01);
    }
}

}  // namespace

namespace {

// Three cities of 60, 90 and 10 rows: the second runs over two page breaks.
ReportMemoryDataSource cidadesLongas()
{
    ReportMemoryDataSource ds({QStringLiteral("CIDADE"), QStringLiteral("NOME"), QStringLiteral("xValor"), QStringLiteral("DT_VENCIMENTO")});
    // The counts are 20, 130 and 10, 160 rows in all. Jundiaí's 130 rows of 16 px take 2080 px,
    // more than the body of two pages (about 997 px each), so the group must touch at least three
    // pages.
    const std::pair<const char*, int> cidades[] = {{"Campinas", 20}, {"Jundiaí", 130}, {"Valinhos", 10}};
    // Runs on across the cities, so client numbers don't restart. The amounts cycle from 1.25 to
    // 7.25 every seven rows, which makes the pages' sums differ from plain row counts.
    int n = 0;
    for (const auto& [cidade, linhas] : cidades)
        for (int i = 0; i < linhas; ++i, ++n)
            ds.addRow({QString::fromUtf8(cidade), QStringLiteral("Cliente %1").arg(n + 1), QStringLiteral("%1.25").arg(n % 7 + 1), QDate(2026, 1, 1)});
    return ds;
}

}  // namespace

// A group header marked to repeat prints again at the top of every page its group goes on to,
// with its column captions, and not after its footer; a column footer at the foot of each page
// carries that page's total, and the page totals add up to the report's.
TEST(ReportEngine, RepeatedGroupHeadersAndPageTotals)
{
    ReportMemoryDataSource ds = cidadesLongas();
    Report r;
    buildGrouped(r);
    ReportBand& gh = r.band(QStringLiteral("RLBandCidade"));
    gh.repeatOnNewPage = true;
    // The header grows from 18 to 34 to hold the caption row added below, which ends at 18 + 14 =
    // 32.
    gh.height = 34;
    gh.addLabel(QStringLiteral("rlCapValor"), {400, 18, 100, 14}, QStringLiteral("Valor"));
    auto& cf = r.addBand(QStringLiteral("RLBandRodapeColuna"), BandKind::ColumnFooter, 18);
    // In a column footer the sum covers just the rows printed on that page, whatever groups they
    // belong to.
    cf.addDBResult(QStringLiteral("rlSomaPagina"), {400, 2, 100, 14}, QStringLiteral("xValor"), ResultKind::Sum, QStringLiteral("#,##0.00"));
    auto& qt = cf.addDBResult(QStringLiteral("rlQtdePagina"), {520, 2, 60, 14}, QString(), ResultKind::Count);
    std::vector<int> lidasNoHandler;
    // This handler belongs to a control, not a band: it gets the text about to print and the print
    // flag. It records the count to show that the page's result is already readable at that point.
    qt.beforePrint = [&](QString&, bool&) { lidasNoHandler.push_back(qt.resultCount()); };
    r.setDataSource(&ds);
    const ReportDocument doc = r.render();
    ASSERT_GE(doc.pageCount(), 3);

    // Per page: the cities whose header printed, the rows and their sum.
    auto dinheiro = [](QString t) { return Money::parse(t.remove('.').replace(',', '.')); };
    Money total;
    int linhas = 0;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        // Adds the page index to a failure message from inside the loop.
        SCOPED_TRACE(p);
        const ReportPage& page = doc.pages[p];
        Money soma;
        int n = 0;
        qreal ultimaLinha = 0;
        for (const ReportItem& it : page.items)
            if (it.name == QStringLiteral("RLDBValor")) {
                // The sum is taken from the printed texts, turned back from "1.234,56" into
                // 1234.56. Each amount has exactly two decimals, so nothing is lost in print and
                // the comparison can be exact.
                soma += dinheiro(it.text);
                ++n;
                ultimaLinha = std::max(ultimaLinha, it.rect.bottom());
            }
        const ReportItem* rodape = page.findControl(QStringLiteral("rlSomaPagina"));
        ASSERT_NE(rodape, nullptr);
        EXPECT_EQ(dinheiro(rodape->text), soma) << rodape->text.toStdString();
        EXPECT_EQ(page.findControl(QStringLiteral("rlQtdePagina"))->text, QString::number(n));
        EXPECT_GE(rodape->rect.top(), ultimaLinha - 1);  // below the body, never over it
        total += soma;
        linhas += n;
    }
    EXPECT_EQ(linhas, 160);
    // The prefix "Total Geral : " is 14 characters long and is cut off before the amount is read.
    EXPECT_EQ(dinheiro(textsOf(doc, QStringLiteral("rlSomaGeral")).at(0).mid(14)), total);
    // One entry per page: the handler runs once for each printed footer and not again in some
    // extra pass.
    ASSERT_EQ(lidasNoHandler.size(), doc.pages.size());

    // Jundiaí starts on page 1 and goes on over pages 2 and 3: its header (and captions) open
    // them; Campinas, closed on page 1, never comes back.
    auto cabecalhos = [&](size_t p) {
        QStringList out;
        for (const ReportItem& it : doc.pages[p].items) if (it.name == QStringLiteral("RLDBCidade")) out << it.text;
        return out;
    };
    // A group that opens and closes on the same page gets its header just once, even with
    // repeating switched on.
    EXPECT_EQ(cabecalhos(0), (QStringList{"Cidade : Campinas", QString::fromUtf8("Cidade : Jundiaí")}));
    EXPECT_EQ(cabecalhos(1), QStringList{QString::fromUtf8("Cidade : Jundiaí")});
    const ReportItem* primeiroNome = doc.pages[1].findControl(QStringLiteral("RLDBNome"));
    const ReportItem* cabecalho = doc.pages[1].findControl(QStringLiteral("RLDBCidade"));
    ASSERT_TRUE(primeiroNome && cabecalho);
    EXPECT_LT(cabecalho->rect.top(), primeiroNome->rect.top());
    // The whole band is repeated, so the caption added to it comes along with the city.
    EXPECT_NE(doc.pages[1].findControl(QStringLiteral("rlCapValor")), nullptr);
    const size_t ultima = doc.pages.size() - 1;
    // After Jundiaí's footer the repeat stops: the last page shows Valinhos's own header only
    // (or Jundiaí's repeat, then its footer, then Valinhos).
    const QStringList fim = cabecalhos(ultima);
    ASSERT_FALSE(fim.isEmpty());
    EXPECT_EQ(fim.back(), "Cidade : Valinhos");
    // The new group's header must not print twice, once as a repeat and once as its own.
    EXPECT_EQ(fim.count("Cidade : Valinhos"), 1);
}

// The header's handler knows a print again on the next page from the group's first: counting
// at the first prints only counts each group once.
TEST(ReportEngine, AHeaderPrintedAgainOnTheNextPageIsToldSo)
{
    ReportMemoryDataSource ds = cidadesLongas();
    Report r;
    buildGrouped(r);
    ReportBand& gh = r.band(QStringLiteral("RLBandCidade"));
    gh.repeatOnNewPage = true;
    QStringList primeiras, denovo;
    // The same handler runs for first prints and for repeats, and only the flag tells them apart.
    // On a repeat the field still gives the city of the group that goes on.
    gh.beforePrint = [&](bool&) {
        (r.reprintingHeader() ? denovo : primeiras) << r.field(QStringLiteral("CIDADE")).toString();
    };
    r.setDataSource(&ds);
    const ReportDocument doc = r.render();
    ASSERT_GE(doc.pageCount(), 3);
    EXPECT_EQ(primeiras, (QStringList{"Campinas", QString::fromUtf8("Jundiaí"), "Valinhos"}));
    // Jundiaí opens on page 1 and needs at least two more pages, so it repeats at least twice. The
    // next check shows that no other city repeats.
    EXPECT_GE(denovo.size(), 2);
    EXPECT_EQ(denovo.count(QString::fromUtf8("Jundiaí")), denovo.size());
    // The flag holds only while a header is being repeated and is down again once rendering is
    // over.
    EXPECT_FALSE(r.reprintingHeader());
}
