// The band report engine. A report is a page layout made of named bands that
// hold named controls; the engine walks a data source and prints the bands in
// their order on as many pages as needed, into a ReportDocument.
//
//   Report r(QStringLiteral("RLReport"));
//   r.setDataSource(&rows);
//   auto& title = r.addBand(QStringLiteral("RLBandTitulo"), BandKind::Title, 40);
//   title.addLabel(QStringLiteral("rlTitulo"), {0, 0, 500, 16}, QStringLiteral("Relatório ..."));
//   auto& g = r.addGroup(QStringLiteral("RLGroupCliente"), QStringLiteral("NOME"));
//   r.addBand(QStringLiteral("RLBandCliente"), BandKind::GroupHeader, 18, g.name)
//       .addDBText(QStringLiteral("RLDBNome"), {0, 2, 300, 14}, QStringLiteral("NOME"));
//   auto& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 14);
//   det.addDBText(QStringLiteral("RLDBValor"), {400, 0, 80, 14}, QStringLiteral("xValor"),
//                 QStringLiteral("#,##0.00")).alignment = Qt::AlignRight;
//   ...
//   r.control(QStringLiteral("rlTitulo")).caption = ...;   // found by name
//   ReportDocument doc = r.render();                        // or r.preview(parent)
//
// Positions and sizes are pixels of 1/96 inch (an A4 page is 794 x 1123), margins
// are millimetres, font sizes points. Controls sit relative to their band.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Money.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportDocument.h"

class QWidget;
class Report;

enum class BandKind {
    PageBackground,  // on every page, behind everything, placed from the margins' corner; takes no room (watermarks)
    PageHeader,    // top of every page
    Title,         // once, on the first page, below the page header
    ColumnHeader,  // below the title on the first page and below the page header on every other page
    GroupHeader,   // when the key of its group starts a new value
    Detail,        // once per row (several side by side with columns > 1)
    SubDetail,     // walks its own data source once per row; holds bands of its own
    GroupFooter,   // when the key of its group ends a value
    Summary,       // once, after the last row
    PageFooter,    // bottom of every page
    ColumnFooter   // at the foot of every page's body, above the page footer (page totals)
};

enum class ControlKind {
    Label,       // fixed caption
    DBText,      // caption + a field of the current row through a mask
    Memo,        // fixed lines (or the text of a field), word-wrapped; may stretch its band
    Image,       // a picture, a picture file or a picture field (JPEG/PNG bytes)
    SystemInfo,  // caption + date, time, page number or last page number
    DBResult,    // caption + sum, count, average, minimum or maximum of a field
    Shape,       // line or box
    Barcode,     // bars of a text or field
    Chart        // bar or pie chart of labelled values
};

enum class SystemInfoKind { Date, Time, DateTime, PageNumber, LastPageNumber, PageOfLast, Title };
enum class ResultKind { Sum, Count, Average, Minimum, Maximum };
enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle, Ellipse };
enum class BarcodeKind { Interleaved2of5, Ean13, Ean8, Code128, QRCode, Codabar };

// Which side of a band or control gets a border line.
struct ReportBorders {
    bool top = false, bottom = false, left = false, right = false;
    QColor color = Qt::black;
    qreal width = 1;
    bool any() const { return top || bottom || left || right; }
};

class ReportControl {
public:
    ControlKind kind = ControlKind::Label;
    QString name;
    QRectF rect;             // relative to the band
    bool visible = true;

    QString caption;         // Label text; prefix of DBText, SystemInfo and DBResult
    QString dataField;       // DBText, Memo, Image, DBResult, Barcode
    QString mask;            // display mask (ReportFormat)
    QStringList lines;       // Memo
    std::optional<QFont> font;   // unset: the band's or report's font
    QColor color = Qt::black;
    QColor background;       // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool autoSize = false;   // width follows the text (the left edge stays for left alignment)
    bool wordWrap = false;   // Memo wraps anyway; a label may wrap within its box
    bool shrinkToFit = false;  // a one-line text wider than its box prints in a smaller size (down to 6 pt) to fit
    bool autoStretch = false;  // Memo: grows (and grows its band) to hold every line
    int angle = 0;           // 0, 90, 180, 270
    ReportBorders borders;
    int tag = 0;             // free mark for the layouts (roles, groups of controls)
    bool followBandHeight = false;  // Shape: a vertical line or box as tall as its band as printed

    // Image
    QImage image;
    QString imageFile;
    bool stretch = false, center = false, scaled = false;
    // SystemInfo
    SystemInfoKind info = SystemInfoKind::Date;
    // DBResult: the scope is the group of the band it lies in (its header or footer),
    // the page in a column footer, or the whole report; `resetGroup` names another group
    // to restart at; `pageScope` makes any result a total of the rows printed on its page.
    ResultKind result = ResultKind::Sum;
    QString resetGroup;
    bool pageScope = false;
    // Shape
    ShapeKind shape = ShapeKind::Rectangle;
    qreal penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brush;            // box fill; invalid: none
    // Barcode: the bars of `caption` (or of `dataField` when set)
    BarcodeKind barcode = BarcodeKind::Code128;
    // Chart
    ReportChartKind chart = ReportChartKind::Bar;
    QStringList chartLabels;
    std::vector<double> chartValues;

    // Runs just before the control prints; may change the text or stop the print.
    std::function<void(QString& text, bool& print)> beforePrint;

    // DBResult: the value gathered so far in its scope (readable from any handler).
    QVariant resultValue() const;
    Money resultMoney() const { return sum_; }
    double resultDouble() const;
    int resultCount() const { return count_; }

    // Small setters for one-line declarations.
    ReportControl& setFont(const QFont& f) { font = f; return *this; }
    ReportControl& setAlignment(Qt::Alignment a) { alignment = a; return *this; }
    ReportControl& setColor(const QColor& c) { color = c; return *this; }
    ReportControl& setBold(bool bold = true);

private:
    friend class ReportRenderer;
    friend class ReportBand;
    void resetResult() { sum_ = Money(); dsum_ = 0; count_ = 0; min_.reset(); max_.reset(); }
    Money sum_;
    double dsum_ = 0;
    bool moneyOnly_ = true;
    int count_ = 0;
    std::optional<double> min_, max_;
    const Report* report_ = nullptr;
};

class ReportBand {
public:
    QString name;
    BandKind kind = BandKind::Detail;
    qreal height = 0;
    bool visible = true;
    QString group;             // GroupHeader / GroupFooter: the group it belongs to
    int columns = 1;           // Detail: label sheets print several rows side by side
    qreal columnWidth = 0;     // 0: the printable width divided by `columns`
    qreal columnSpacing = 0;
    bool pageBreakBefore = false;  // start a new page before the band prints (not on an empty page)
    bool keepOnPageEnd = false;    // PageFooter: printed right below the last band instead of at the bottom
    bool repeatOnNewPage = false;  // GroupHeader: printed again at the top of every page its group continues on
    // Page footers hidden by a page header's handler are left out of that page's room already:
    // the room they take is counted once the page headers have printed.
    ReportBorders borders;
    QColor background;
    std::optional<QFont> font;
    ReportDataSource* dataSource = nullptr;   // SubDetail
    std::vector<std::unique_ptr<ReportBand>> bands;  // SubDetail: its ColumnHeader, Detail and Summary bands

    std::function<void(bool& print)> beforePrint;
    std::function<void()> afterPrint;

    ReportControl& addControl(ControlKind kind, const QString& name, const QRectF& rect);
    ReportControl& addLabel(const QString& name, const QRectF& rect, const QString& caption);
    ReportControl& addDBText(const QString& name, const QRectF& rect, const QString& field,
                             const QString& mask = QString());
    ReportControl& addMemo(const QString& name, const QRectF& rect, const QStringList& lines = {});
    ReportControl& addDBMemo(const QString& name, const QRectF& rect, const QString& field);
    ReportControl& addImage(const QString& name, const QRectF& rect, const QImage& image = {});
    ReportControl& addSystemInfo(const QString& name, const QRectF& rect, SystemInfoKind info,
                                 const QString& caption = QString(), const QString& mask = QString());
    ReportControl& addDBResult(const QString& name, const QRectF& rect, const QString& field,
                               ResultKind result = ResultKind::Sum, const QString& mask = QString());
    ReportControl& addShape(const QString& name, const QRectF& rect, ShapeKind shape);
    ReportControl& addBarcode(const QString& name, const QRectF& rect, BarcodeKind kind,
                              const QString& text = QString());
    ReportControl& addChart(const QString& name, const QRectF& rect, ReportChartKind kind);
    // SubDetail: a band of its own data walk (ColumnHeader, Detail or Summary).
    ReportBand& addBand(const QString& name, BandKind kind, qreal height);
    // A copy of another control (its text, font, alignment, sizing, size and place) made at run
    // time under a new name, in this band; handlers, results and borders come along as well.
    ReportControl& addCopy(const ReportControl& source, const QString& name);

    std::vector<std::unique_ptr<ReportControl>> controls;

private:
    friend class Report;
    Report* report_ = nullptr;
};

struct ReportGroup {
    QString name;
    QString keyField;                 // the group breaks when this field changes
    std::function<QVariant()> key;    // or when this value changes (takes precedence)
    bool newPage = false;             // each new value starts on a new page
    bool enabled = true;
};

class Report {
public:
    explicit Report(const QString& name = QStringLiteral("RLReport"));
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    QString title;             // document title (PDF, print job, preview)
    bool textMode = false;     // printed through the text-mode filter (ReportDocumentAsText)
    QSizeF pageSize{794, 1123};  // A4 portrait; set landscape() for A4 landscape
    bool pageHeightUnlimited = false;  // receipts: one page as long as the contents
    qreal marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;  // millimetres
    QFont font;                // Tahoma 8 by default
    bool restartPageNumbers = true;  // in a chain, page numbers count from 1 for this report
    QDateTime printDateTime;   // the date-time printed by system-info controls; the program's clock when unset

    void setLandscape(bool on = true);
    void setDataSource(ReportDataSource* source) { dataSource_ = source; }
    ReportDataSource* dataSource() const { return dataSource_; }

    ReportBand& addBand(const QString& name, BandKind kind, qreal height, const QString& group = QString());
    ReportGroup& addGroup(const QString& name, const QString& keyField);

    // Lookup by the names the layouts give; throw ReportError when missing.
    ReportBand& band(const QString& name);
    ReportControl& control(const QString& name);
    ReportGroup& group(const QString& name);
    ReportBand* findBand(const QString& name);
    ReportControl* findControl(const QString& name);
    ReportGroup* findGroup(const QString& name);
    std::vector<ReportControl*> allControls();

    // Run-time state that handlers read while the report prints.
    int pageNumber() const { return page_; }
    int recordNumber() const { return recNo_; }         // 1-based row of the main data source
    int subRecordNumber() const { return subRecNo_; }   // 1-based row of the sub-detail walking
    // True while a group header prints again at the top of a page its group goes on to: a
    // handler that counts the group's rows or values counts them at its first print only.
    bool reprintingHeader() const { return reprinting_; }
    // A field of the row being printed (the last row of the group inside group footers).
    QVariant field(const QString& name) const;

    std::function<void(bool& print)> beforePrint;  // once, before the first page

    ReportDocument render();
    // Renders and shows the preview window (through ShowReportPreview).
    void preview(QWidget* parent = nullptr);
    void print(QPrinter& printer);
    void savePdf(const QString& fileName);

    std::vector<std::unique_ptr<ReportBand>> bands;
    std::vector<std::unique_ptr<ReportGroup>> groups;

private:
    friend class ReportRenderer;
    ReportDataSource* dataSource_ = nullptr;
    int page_ = 0, recNo_ = 0, subRecNo_ = 0;
    bool reprinting_ = false;
    const std::vector<QVariant>* snapshot_ = nullptr;
    const QStringList* snapshotFields_ = nullptr;
    ReportDataSource* current_ = nullptr;
};

// Renders several reports into one document, one after the other (a chained job).
ReportDocument RenderReports(const std::vector<Report*>& reports);

// Shows the modal preview window ("Korva - Pré-Visualizar Documento") with zoom,
// page navigation, printing and saving as PDF. Every preview of the program goes
// through here; the window is shown through the dialog service (ShowModal), so
// tests see a ReportPreviewWindow there and may drive it.
void ShowReportPreview(const ReportDocument& document, QWidget* parent = nullptr);
void ShowReportPreview(ReportDocument&& document, QWidget* parent = nullptr);

// The font families the layouts name, mapped to installed metric-compatible ones.
void EnsureReportFonts();

// Text measures at the engine's resolution (1/96 inch), as the engine lays the texts out.
qreal ReportTextWidth(const QFont& font, const QString& text);
qreal ReportLineHeight(const QFont& font);
// From the top of a line of text to its baseline, where figures stand.
qreal ReportTextAscent(const QFont& font);
// The lines a memo of `width` shows for `text`, and the step from one of its lines to the next.
QStringList ReportWrapText(const QFont& font, const QString& text, qreal width);
qreal ReportLineStep(const QFont& font);
// The control's height refitted to one line of its font (labels sized to their font).
void ReportFitHeightToFont(ReportControl& control, const QFont& fallback);
// Takes one point off the control's font at a time, down to `minimumPoints`, until its text is
// no wider than `maxWidth`; returns the point size kept.
qreal ReportShrinkFontToWidth(ReportControl& control, const QFont& fallback, qreal maxWidth,
                              qreal minimumPoints = 4);
