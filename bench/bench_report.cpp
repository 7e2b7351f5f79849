// Report engine speed: a 5,000-row listing grouped by city and salesperson, laid
// out and written to PDF, against a plain PDF writer loop that draws the same
// texts at the same positions (the floor no engine can beat).
#include "bench/BenchRazao.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/report/Report.h"

namespace {

// Only describes the listing: bands name the group they belong to, items name the field they show,
// and the rows come later from the data source. Positions are in units of 1/96 inch, as plainLoop
// assumes when it scales them.
void buildReport(Report& r)
{
    r.title = QStringLiteral("Relatório de Contas à Receber - Agrupado");
    auto& header = r.addBand(QStringLiteral("RLBandHeaderBase"), BandKind::PageHeader, 40);
    header.borders.bottom = true;
    header.addLabel(QStringLiteral("rlRazao"), {0, 4, 300, 14}, QStringLiteral("Razão Social : Buffet Alegria Ltda"));
    header.addLabel(QStringLiteral("rlCnpj"), {0, 20, 300, 14}, QStringLiteral("CNPJ : 00.000.000/0001-00"));
    auto& title = r.addBand(QStringLiteral("RLBandTitulo"), BandKind::Title, 30);
    title.addLabel(QStringLiteral("rlTitulo"), {0, 6, 600, 18}, r.title).setBold();
    auto& cols = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 16);
    const char* captions[] = {"Nome", "Vencimento", "Documento", "Valor", "Saldo"};
    // Left edges of the columns. The detail and total bands repeat these numbers by hand, so
    // moving a column means changing them there too; the name alone is indented, to 20.
    const qreal xs[] = {0, 250, 340, 460, 580};
    for (int i = 0; i < 5; ++i) cols.addLabel(QStringLiteral("rlCol%1").arg(i), {xs[i], 1, 100, 14}, QString::fromUtf8(captions[i])).setBold();
    // The city is added before the salesperson, in step with the rows of main, where ten
    // salespeople follow one another within a city.
    r.addGroup(QStringLiteral("RLGroupCidade"), QStringLiteral("CIDADE"));
    r.addGroup(QStringLiteral("RLGroupVendedor"), QStringLiteral("VENDEDOR"));
    // The assignment at the end of the chain sets the caption of the item that addDBText returns,
    // not of the band.
    r.addBand(QStringLiteral("RLBandCidade"), BandKind::GroupHeader, 18, QStringLiteral("RLGroupCidade"))
        .addDBText(QStringLiteral("RLDBCidade"), {0, 2, 400, 14}, QStringLiteral("CIDADE")).caption = QStringLiteral("Cidade : ");
    r.addBand(QStringLiteral("RLBandVendedor"), BandKind::GroupHeader, 16, QStringLiteral("RLGroupVendedor"))
        .addDBText(QStringLiteral("RLDBVendedor"), {10, 1, 400, 14}, QStringLiteral("VENDEDOR")).caption = QStringLiteral("Vendedor(a) : ");
    auto& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    det.addDBText(QStringLiteral("RLDBNome"), {20, 0, 225, 14}, QStringLiteral("NOME"));
    det.addDBText(QStringLiteral("RLDBVenc"), {250, 0, 80, 14}, QStringLiteral("DT_VENCIMENTO"));
    det.addDBText(QStringLiteral("RLDBDoc"), {340, 0, 110, 14}, QStringLiteral("NUM_DOCUMENTO"));
    // The rows give xValor as text such as "101.01" and xSaldo as a number, so formatting and sums
    // are measured with both kinds of value.
    det.addDBText(QStringLiteral("RLDBValor"), {460, 0, 100, 14}, QStringLiteral("xValor"), QStringLiteral("#,##0.00")).setAlignment(Qt::AlignRight);
    det.addDBText(QStringLiteral("RLDBSaldo"), {580, 0, 100, 14}, QStringLiteral("xSaldo"), QStringLiteral("#,##0.00")).setAlignment(Qt::AlignRight);
    // The sums sit at the same left edge and width as the detail columns, so right-aligned totals
    // line up under their values.
    auto& fv = r.addBand(QStringLiteral("RLBandTotVendedor"), BandKind::GroupFooter, 16, QStringLiteral("RLGroupVendedor"));
    fv.addLabel(QStringLiteral("rlTotVend"), {10, 1, 200, 14}, QStringLiteral("Totalizador Vendedor :"));
    fv.addDBResult(QStringLiteral("rlSomaVendValor"), {460, 1, 100, 14}, QStringLiteral("xValor"), ResultKind::Sum, QStringLiteral("#,##0.00")).setAlignment(Qt::AlignRight);
    fv.addDBResult(QStringLiteral("rlSomaVendSaldo"), {580, 1, 100, 14}, QStringLiteral("xSaldo"), ResultKind::Sum, QStringLiteral("#,##0.00")).setAlignment(Qt::AlignRight);
    auto& fc = r.addBand(QStringLiteral("RLBandTotCidade"), BandKind::GroupFooter, 18, QStringLiteral("RLGroupCidade"));
    fc.addDBText(QStringLiteral("RLDBTotCidade"), {0, 2, 300, 14}, QStringLiteral("CIDADE")).caption = QStringLiteral("Totalizador Cidade : ");
    fc.addDBResult(QStringLiteral("rlSomaCidValor"), {460, 2, 100, 14}, QStringLiteral("xValor"), ResultKind::Sum, QStringLiteral("#,##0.00")).setAlignment(Qt::AlignRight);
    fc.addDBResult(QStringLiteral("rlSomaCidSaldo"), {580, 2, 100, 14}, QStringLiteral("xSaldo"), ResultKind::Sum, QStringLiteral("#,##0.00")).setAlignment(Qt::AlignRight);
    auto& sum = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 20);
    // No field is named, because a count needs the rows and not a value.
    sum.addDBResult(QStringLiteral("rlQtde"), {0, 2, 300, 14}, QString(), ResultKind::Count).caption = QStringLiteral("Quantidade de registros : ");
    sum.addDBResult(QStringLiteral("rlSomaValor"), {460, 2, 100, 14}, QStringLiteral("xValor"), ResultKind::Sum, QStringLiteral("#,##0.00")).setAlignment(Qt::AlignRight);
    auto& footer = r.addBand(QStringLiteral("RLBandFooter"), BandKind::PageFooter, 20);
    footer.borders.top = true;
    footer.addSystemInfo(QStringLiteral("RLSystemInfoDataHora"), {0, 4, 300, 14}, SystemInfoKind::DateTime, QStringLiteral("Data e Hora da Impressão : "));
    footer.addSystemInfo(QStringLiteral("RLSystemInfo2"), {520, 4, 80, 14}, SystemInfoKind::PageNumber, QStringLiteral("Página : "));
    // The number of the last page is not known until all the rows have been laid out, so this item
    // cannot be settled when its page is first composed.
    footer.addSystemInfo(QStringLiteral("RlPAgetotal"), {620, 4, 80, 14}, SystemInfoKind::LastPageNumber, QStringLiteral("de: "));
}

// The floor: the same texts at the same places, drawn straight onto a PDF writer.
void plainLoop(const ReportDocument& doc, const QString& file)
{
    // Works from a document the engine has already laid out, so the floor pays for drawing and
    // writing but not for grouping, sums or page breaks.
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the origin is the corner of the sheet. Page size, margins and resolution are
    // set before the painter begins, so they hold from the first page on.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    // Item positions count 96 units to the inch and the writer 600, so the factor is 6.25: a
    // column at 250 is drawn at 1562.5.
    const qreal s = writer.resolution() / 96.0;
    p.scale(s, s);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        // The writer opens with its first page ready; a new page before item 0 would leave a blank
        // sheet in front.
        if (i > 0) writer.newPage();
        for (const ReportItem& it : doc.pages[i].items) {
            // Borders and other items that are not text are passed over.
            if (it.kind != ReportItem::Kind::Text) continue;
            QFont f = it.font;
            // The painter's scale would enlarge the font a second time, so its size is reduced by
            // the same factor: 10 points become 1.6, which the scale of 6.25 brings back to 10.
            // The document's own font is untouched, as f is a copy.
            f.setPointSizeF(it.font.pointSizeF() * 96.0 / writer.logicalDpiY());
            p.setFont(f);
            p.drawText(it.rect, int(it.alignment), it.text);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the user is respected. This has to come before the application object,
    // which reads the variable when it is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = 5000;
    // The values of addRow below follow the order of these names.
    ReportMemoryDataSource ds({QStringLiteral("CIDADE"), QStringLiteral("VENDEDOR"), QStringLiteral("NOME"),
                               QStringLiteral("DT_VENCIMENTO"), QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("xValor"), QStringLiteral("xSaldo")});
    for (int i = 0; i < rows; ++i) {
        // Rows come already sorted by city and salesperson: 5000 / 500 gives 10 cities and 5000 /
        // 50 gives 100 salespeople. A group therefore breaks every 50 rows, and at both levels
        // every 500.
        const int city = i / 500, seller = i / 50;
        ds.addRow({QStringLiteral("Cidade %1").arg(city, 2, 10, QLatin1Char('0')), QStringLiteral("Vendedor %1").arg(seller),
                   QStringLiteral("Cliente de número %1").arg(i + 1), QDate(2026, 1, 1).addDays(i % 365),
                   QStringLiteral("DOC-%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                   QStringLiteral("%1.%2").arg(100 + i % 900).arg(i % 100, 2, 10, QLatin1Char('0')), double(i % 250) + 0.5});
    }
    QTemporaryDir dir;
    const QString enginePdf = dir.path() + QStringLiteral("/engine.pdf");
    const QString floorPdf = dir.path() + QStringLiteral("/floor.pdf");
    // Optional path for a copy of the engine's PDF, to look at after the temporary directory is
    // gone.
    const QString keep = qEnvironmentVariable("KORVA_BENCH_PDF");

    double bestEngine = 1e18, bestFloor = 1e18, bestLayout = 1e18;
    int pages = 0;
    // Declared outside the loop because plainLoop draws from it in each round and the optional
    // copy is made from the last one.
    ReportDocument doc;
    for (int round = 0; round < 3; ++round) {
        Report r;
        // The report is built anew in each round and before the timer starts, so no layout carries
        // over and the building is not measured.
        buildReport(r);
        r.setDataSource(&ds);
        QElapsedTimer t;
        t.start();
        doc = r.render();
        const double layout = t.nsecsElapsed() / 1e6;
        SaveReportPdf(doc, enginePdf);
        // The timer was not restarted after the layout, so this figure holds layout and PDF
        // together; the floor below gets a fresh start.
        const double engine = t.nsecsElapsed() / 1e6;
        t.restart();
        plainLoop(doc, floorPdf);
        const double floor = t.nsecsElapsed() / 1e6;
        // The three minimums are kept apart, so the best layout and the best total may come from
        // different rounds.
        bestEngine = std::min(bestEngine, engine);
        bestLayout = std::min(bestLayout, layout);
        bestFloor = std::min(bestFloor, floor);
        pages = doc.pageCount();
    }
    // Saved after the rounds, so the extra copy does not weigh on a measurement.
    if (!keep.isEmpty()) SaveReportPdf(doc, keep);
    std::printf("report engine: %d rows, 2 group levels, %d pages\n", rows, pages);
    std::printf("  engine (layout + PDF): %.1f ms  (layout %.1f ms)  %.0f pages/s\n", bestEngine, bestLayout, pages / (bestEngine / 1000));
    std::printf("  plain PDF loop, same texts: %.1f ms  %.0f pages/s\n", bestFloor, pages / (bestFloor / 1000));
    std::printf("  ratio engine / floor: %.2f\n", bestEngine / bestFloor);
    // The ratio is passed without a target, so none is stated for this benchmark.
    LinhaDaRazao("engine / floor", bestEngine / bestFloor);
    return 0;
}
