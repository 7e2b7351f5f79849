/*
 * Builds reports out of bands and controls and lays them out as pages of positioned items. A
 * caller fills a Report with bands, groups and controls; render then hands it to a ReportRenderer,
 * which walks the main data source once and prints headers, rows, footers and summary in turn.
 * Each band is first measured, then placed on the current page or a new one, and finally emitted
 * as items. Totals accumulate inside the controls that show them, and texts that need the number
 * of the last page are patched after the walk. Preview, printing and PDF output all start from the
 * finished document.
 */
#include "platform/report/Report.h"

#include "platform/Clock.h"
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportFormat.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>

namespace {

// Layout runs in pixels at 96 per inch, while margins are given in millimetres: 10 mm become about
// 37.8.
constexpr qreal kPxPerMm = 96.0 / 25.4;

}  // namespace

// ---------------------------------------------------------------- fonts

void EnsureReportFonts()
{
    // Runs once per process. The font database needs a QGuiApplication, and the Report constructor
    // calls this function, so no Report may be built before the application object.
    static bool done = false;
    if (done) return;
    done = true;
    // Tahoma: the metric-compatible font of the Wine project when the system has
    // no Tahoma of its own; Arial, Times New Roman and Courier New: Liberation.
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        for (const char* f : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            if (QFile::exists(QString::fromLatin1(f))) QFontDatabase::addApplicationFont(QString::fromLatin1(f));
    }
    // A substitution is consulted only when the named family is not available, so an installed
    // font still wins.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

// ---------------------------------------------------------------- declarations

QVariant ReportControl::resultValue() const
{
    switch (result) {
    case ResultKind::Count: return count_;
    // The exact money sum is given as text while each summed value fitted the money type; after
    // one that did not, the floating-point sum is used.
    case ResultKind::Sum: return moneyOnly_ ? QVariant(sum_.toPlainString()) : QVariant(dsum_);
    // Here `count_` holds only the rows whose field gave a number, so other rows do not pull the
    // average down. No rows give 0.
    case ResultKind::Average: return count_ ? QVariant(dsum_ / count_) : QVariant(0.0);
    // Without values the result is an invalid QVariant, which a caller can tell from a real zero.
    case ResultKind::Minimum: return min_ ? QVariant(*min_) : QVariant();
    case ResultKind::Maximum: return max_ ? QVariant(*max_) : QVariant();
    }
    return {};
}

double ReportControl::resultDouble() const
{
    switch (result) {
    case ResultKind::Count: return count_;
    case ResultKind::Sum: return moneyOnly_ ? sum_.toDouble() : dsum_;
    case ResultKind::Average: return count_ ? dsum_ / count_ : 0.0;
    // Unlike resultValue, this gives 0 when there was no value at all.
    case ResultKind::Minimum: return min_.value_or(0);
    case ResultKind::Maximum: return max_.value_or(0);
    }
    return 0;
}

// Starts from the control's own font or else the report's, without looking at the band's. The
// result becomes the control's own font, so later changes to the band or report font no longer
// reach it.
ReportControl& ReportControl::setBold(bool bold)
{
    QFont f = font ? *font : (report_ ? report_->font : QFont());
    f.setBold(bold);
    font = f;
    return *this;
}

// Controls are held by unique_ptr, so the returned reference stays good while further controls are
// added. The band's `report_` is copied along because setBold needs it to find the default font.
ReportControl& ReportBand::addControl(ControlKind kind, const QString& name, const QRectF& rect)
{
    auto c = std::make_unique<ReportControl>();
    c->kind = kind;
    c->name = name;
    c->rect = rect;
    c->report_ = report_;
    controls.push_back(std::move(c));
    return *controls.back();
}

ReportControl& ReportBand::addCopy(const ReportControl& source, const QString& name)
{
    auto c = std::make_unique<ReportControl>(source);
    c->name = name;
    c->report_ = report_;
    // The copy brings the source's running totals with it, and they must not count in the new
    // control.
    c->resetResult();
    controls.push_back(std::move(c));
    return *controls.back();
}

namespace {
// Font metrics depend on the resolution of the device. This one-pixel image fixes it at 96 dpi,
// about 3780 dots per metre, so widths do not change with the screen: 8 points are always about
// 10.67 pixels.
const QImage& MeasureDevice()
{
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(96 / 0.0254));
        i.setDotsPerMeterY(qRound(96 / 0.0254));
        return i;
    }();
    return device;
}
}  // namespace

qreal ReportTextWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font, const_cast<QImage*>(&MeasureDevice())).horizontalAdvance(text);
}

qreal ReportLineHeight(const QFont& font)
{
    return QFontMetricsF(font, const_cast<QImage*>(&MeasureDevice())).height();
}

qreal ReportTextAscent(const QFont& font)
{
    return QFontMetricsF(font, const_cast<QImage*>(&MeasureDevice())).ascent();
}

// Rounds up so that the box is never lower than the line; the top edge stays where it is.
void ReportFitHeightToFont(ReportControl& control, const QFont& fallback)
{
    control.rect.setHeight(std::ceil(ReportLineHeight(control.font.value_or(fallback))));
}

// Lowers the size a point at a time until the caption fits or the next step would pass the
// minimum. From 10 points with a minimum of 8 it can try 9 and 8; a caption still too wide at 8 is
// left so. The font is stored in the control even when nothing shrank, which detaches it from
// later font changes of its band.
qreal ReportShrinkFontToWidth(ReportControl& control, const QFont& fallback, qreal maxWidth, qreal minimumPoints)
{
    QFont f = control.font.value_or(fallback);
    // At 96 dpi a pixel is 0.75 points, so a font given as 16 pixels counts as 12 points. A font
    // with neither size counts as 8.
    qreal pt = f.pointSizeF() > 0 ? f.pointSizeF() : (f.pixelSize() > 0 ? f.pixelSize() * 0.75 : 8);
    f.setPointSizeF(pt);
    while (pt - 1 >= minimumPoints && ReportTextWidth(f, control.caption) > maxWidth) {
        pt -= 1;
        f.setPointSizeF(pt);
    }
    control.font = f;
    return pt;
}

ReportControl& ReportBand::addLabel(const QString& name, const QRectF& rect, const QString& caption)
{
    auto& c = addControl(ControlKind::Label, name, rect);
    c.caption = caption;
    return c;
}

ReportControl& ReportBand::addDBText(const QString& name, const QRectF& rect, const QString& field, const QString& mask)
{
    auto& c = addControl(ControlKind::DBText, name, rect);
    c.dataField = field;
    c.mask = mask;
    return c;
}

ReportControl& ReportBand::addMemo(const QString& name, const QRectF& rect, const QStringList& lines)
{
    auto& c = addControl(ControlKind::Memo, name, rect);
    c.lines = lines;
    c.wordWrap = true;
    return c;
}

// Once a field is set, controlText reads the field and no longer the memo's fixed lines.
ReportControl& ReportBand::addDBMemo(const QString& name, const QRectF& rect, const QString& field)
{
    auto& c = addMemo(name, rect);
    c.dataField = field;
    return c;
}

ReportControl& ReportBand::addImage(const QString& name, const QRectF& rect, const QImage& image)
{
    auto& c = addControl(ControlKind::Image, name, rect);
    c.image = image;
    return c;
}

ReportControl& ReportBand::addSystemInfo(const QString& name, const QRectF& rect, SystemInfoKind info,
                                         const QString& caption, const QString& mask)
{
    auto& c = addControl(ControlKind::SystemInfo, name, rect);
    c.info = info;
    c.caption = caption;
    c.mask = mask;
    return c;
}

// Where the total restarts is not settled here: run derives it from the band and from `pageScope`
// and `resetGroup`, so those must be set before rendering.
ReportControl& ReportBand::addDBResult(const QString& name, const QRectF& rect, const QString& field,
                                       ResultKind result, const QString& mask)
{
    auto& c = addControl(ControlKind::DBResult, name, rect);
    c.dataField = field;
    c.result = result;
    c.mask = mask;
    return c;
}

ReportControl& ReportBand::addShape(const QString& name, const QRectF& rect, ShapeKind shape)
{
    auto& c = addControl(ControlKind::Shape, name, rect);
    c.shape = shape;
    return c;
}

// The text is used only while the control has no data field; with one, the field's value is
// encoded.
ReportControl& ReportBand::addBarcode(const QString& name, const QRectF& rect, BarcodeKind kind, const QString& text)
{
    auto& c = addControl(ControlKind::Barcode, name, rect);
    c.barcode = kind;
    c.caption = text;
    return c;
}

ReportControl& ReportBand::addChart(const QString& name, const QRectF& rect, ReportChartKind kind)
{
    auto& c = addControl(ControlKind::Chart, name, rect);
    c.chart = kind;
    return c;
}

// Nested bands are printed by printSubDetail, which looks only for column headers, details and a
// summary. They share the outer band's `report_`, so the outer band must already belong to a
// report.
ReportBand& ReportBand::addBand(const QString& bandName, BandKind bandKind, qreal bandHeight)
{
    auto b = std::make_unique<ReportBand>();
    b->name = bandName;
    b->kind = bandKind;
    b->height = bandHeight;
    b->report_ = report_;
    bands.push_back(std::move(b));
    return *bands.back();
}

Report::Report(const QString& reportName) : name(reportName)
{
    // Fonts are registered before the default font is made, so that the family name can resolve to
    // them.
    EnsureReportFonts();
    font = QFont(QStringLiteral("Tahoma"));
    font.setPointSizeF(8);
}

// Sorts the two sides first, so repeated calls do not turn the page back: 794 x 1123 becomes 1123
// x 794 however often it is switched on.
void Report::setLandscape(bool on)
{
    const qreal w = std::min(pageSize.width(), pageSize.height());
    const qreal h = std::max(pageSize.width(), pageSize.height());
    pageSize = on ? QSizeF(h, w) : QSizeF(w, h);
}

// Bands of the same kind print in the order they were added, and so do detail and sub-detail bands
// among each other.
ReportBand& Report::addBand(const QString& bandName, BandKind kind, qreal height, const QString& groupName)
{
    auto b = std::make_unique<ReportBand>();
    b->name = bandName;
    b->kind = kind;
    b->height = height;
    b->group = groupName;
    b->report_ = this;
    bands.push_back(std::move(b));
    return *bands.back();
}

// The order of the calls is the nesting: the first group is the outermost, and a change of its key
// also closes the ones added later.
ReportGroup& Report::addGroup(const QString& groupName, const QString& keyField)
{
    auto g = std::make_unique<ReportGroup>();
    g->name = groupName;
    g->keyField = keyField;
    groups.push_back(std::move(g));
    return *groups.back();
}

namespace {
// Searches depth first, a band before its nested bands and those before its next sibling. With
// duplicate names the first one in that order is found.
ReportBand* findBandIn(std::vector<std::unique_ptr<ReportBand>>& list, const QString& name)
{
    for (auto& b : list) {
        if (b->name == name) return b.get();
        if (ReportBand* inner = findBandIn(b->bands, name)) return inner;
    }
    return nullptr;
}
ReportControl* findControlIn(std::vector<std::unique_ptr<ReportBand>>& list, const QString& name)
{
    for (auto& b : list) {
        for (auto& c : b->controls) if (c->name == name) return c.get();
        if (ReportControl* inner = findControlIn(b->bands, name)) return inner;
    }
    return nullptr;
}
// The pointers belong to the bands and hold only as long as their controls do.
void collectControls(std::vector<std::unique_ptr<ReportBand>>& list, std::vector<ReportControl*>& out)
{
    for (auto& b : list) {
        for (auto& c : b->controls) out.push_back(c.get());
        collectControls(b->bands, out);
    }
}
}  // namespace

ReportBand* Report::findBand(const QString& bandName) { return findBandIn(bands, bandName); }
ReportControl* Report::findControl(const QString& controlName) { return findControlIn(bands, controlName); }
ReportGroup* Report::findGroup(const QString& groupName)
{
    for (auto& g : groups) if (g->name == groupName) return g.get();
    return nullptr;
}

ReportBand& Report::band(const QString& bandName)
{
    if (ReportBand* b = findBand(bandName)) return *b;
    throw ReportError(QStringLiteral("Banda \"%1\" não existe no relatório \"%2\"").arg(bandName, name));
}

ReportControl& Report::control(const QString& controlName)
{
    if (ReportControl* c = findControl(controlName)) return *c;
    throw ReportError(QStringLiteral("Controle \"%1\" não existe no relatório \"%2\"").arg(controlName, name));
}

ReportGroup& Report::group(const QString& groupName)
{
    if (ReportGroup* g = findGroup(groupName)) return *g;
    throw ReportError(QStringLiteral("Grupo \"%1\" não existe no relatório \"%2\"").arg(groupName, name));
}

std::vector<ReportControl*> Report::allControls()
{
    std::vector<ReportControl*> out;
    collectControls(bands, out);
    return out;
}

QVariant Report::field(const QString& fieldName) const
{
    // While group footers and the summary print, the source has already moved past their row, so
    // the saved copy answers instead. A name missing from it gives an invalid value without asking
    // the source.
    if (snapshot_ && snapshotFields_) {
        for (int i = 0; i < snapshotFields_->size(); ++i)
            if (snapshotFields_->at(i).compare(fieldName, Qt::CaseInsensitive) == 0) return (*snapshot_)[size_t(i)];
        return {};
    }
    // Inside a sub-detail the current source is the inner one. A field it does not know, or one
    // asked for after its last row, is looked up in the main source, so inner bands can also show
    // fields of the outer row.
    if (current_ && !current_->eof()) {
        QVariant v = current_->value(fieldName);
        if (v.isValid() || current_ == dataSource_) return v;
    }
    if (dataSource_ && dataSource_ != current_ && !dataSource_->eof()) return dataSource_->value(fieldName);
    return {};
}

namespace {
// The lines a multi-line text takes in a box `width` wide: its own lines, each broken
// between words where it would be wider.
QStringList WrapLines(const QFontMetricsF& fm, const QString& text, qreal width)
{
    QStringList out;
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        if (width <= 0 || fm.horizontalAdvance(para) <= width) { out << para; continue; }
        QString line;
        // Splitting at single blanks leaves empty words for repeated ones. Blanks inside a line
        // are thus rebuilt by the joining, but those at the start of a paragraph that needs
        // wrapping are lost.
        const QStringList words = para.split(QLatin1Char(' '));
        for (const QString& w : words) {
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            // The first word of a line is taken even if it is too wide; the loop below then cuts
            // it.
            if (fm.horizontalAdvance(candidate) <= width || line.isEmpty()) {
                line = candidate;
            } else {
                out << line;
                line = w;
            }
            // A word longer than the line is cut.
            while (fm.horizontalAdvance(line) > width && line.size() > 1) {
                // Finds the longest prefix that fits, but takes at least one character, so the
                // loop ends even when the width is less than a single letter.
                int n = int(line.size()) - 1;
                while (n > 1 && fm.horizontalAdvance(line.left(n)) > width) --n;
                out << line.left(n);
                line = line.mid(n);
            }
        }
        out << line;
    }
    return out;
}

// From one line of a multi-line text to the next.
qreal LineStep(const QFontMetricsF& fm, qreal* overshoot = nullptr)
{
    // Some fonts declare an ascent below their accented capitals and a negative leading: their
    // lines would stand closer than the letters are tall. A line is then as tall as the font
    // with the acute accent over a capital, and its text sits that much lower in it.
    const qreal acentos = -fm.tightBoundingRect(QStringLiteral("ÁÉÍÚ")).top();
    // The top of the rectangle is negative above the baseline, hence the minus sign. With an
    // ascent of 10 and accents reaching 11.2 the overshoot is 1.2, and a font height of 12 becomes
    // a step of at least 13.2. Differences up to half a pixel are ignored.
    const qreal o = acentos - fm.ascent() > 0.5 ? acentos - fm.ascent() : 0;
    if (overshoot) *overshoot = o;
    return std::max(fm.lineSpacing(), fm.height() + o);
}
}  // namespace

// Uses the same routine and resolution as the renderer, so a caller sizing a box sees the breaks
// that will be printed.
QStringList ReportWrapText(const QFont& font, const QString& text, qreal width)
{
    return WrapLines(QFontMetricsF(font, const_cast<QImage*>(&MeasureDevice())), text, width);
}

qreal ReportLineStep(const QFont& font)
{
    return LineStep(QFontMetricsF(font, const_cast<QImage*>(&MeasureDevice())));
}

// ---------------------------------------------------------------- rendering

class ReportRenderer {
public:
    // `pageBase` is the number of pages already in the document, from which the page numbers
    // continue unless the report restarts them.
    ReportRenderer(Report& report, ReportDocument& doc, int pageBase) : r_(report), doc_(doc), pageBase_(pageBase)
    {
        measure_ = QImage(1, 1, QImage::Format_ARGB32);
        measure_.setDotsPerMeterX(qRound(96 / 0.0254));
        measure_.setDotsPerMeterY(qRound(96 / 0.0254));
    }

    void run();

private:
    // group: index of the group whose start restarts the total, -1 for the whole report.
    struct Result { ReportControl* control; int group; ReportBand* subDetail; };
    // Holds indices and not pointers, since the page's item list keeps growing after the entry is
    // made.
    struct Pending { int page; size_t item; ReportControl* control; };

    // The nearest font wins: the control's, then its band's, then the enclosing sub-detail's, then
    // the report's.
    QFont fontOf(const ReportControl& c, const ReportBand& b, const ReportBand* outer) const
    {
        if (c.font) return *c.font;
        if (b.font) return *b.font;
        if (outer && outer->font) return *outer->font;
        return r_.font;
    }
    // Metrics at 96 dpi, kept per font: layouts use a handful of fonts.
    struct Metrics {
        QFont font;
        QFontMetricsF fm;
        std::array<qreal, 256> advance;  // Latin-1 advances, -1 until asked
        qreal step = 0;       // from one line of a multi-line text to the next
        qreal overshoot = 0;  // how far accents over capitals rise above the font's ascent
    };
    // The entries live in a deque, so a returned reference stays valid when a new font is added at
    // the end. The search is linear.
    Metrics& metricsEntry(const QFont& font) const
    {
        for (auto& m : metrics_) if (m.font == font) return m;
        metrics_.push_back({font, QFontMetricsF(font, const_cast<QImage*>(&measure_)), {}});
        Metrics& m = metrics_.back();
        m.advance.fill(-1);
        m.step = LineStep(m.fm, &m.overshoot);
        return m;
    }
    const QFontMetricsF& metrics(const QFont& font) const { return metricsEntry(font).fm; }
    qreal lineStep(const QFont& font) const { return metricsEntry(font).step; }
    // Whether a single-line text is wider than `width`: summed character advances
    // decide the clear cases; only texts near the edge are shaped in full.
    bool overflows(const QFont& font, const QString& text, qreal width) const
    {
        Metrics& m = metricsEntry(font);
        qreal sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Characters above Latin-1 have no slot in the table, so one of them sends the whole
            // text to full measurement.
            if (u > 255) return m.fm.horizontalAdvance(text) > width + 0.5;
            if (m.advance[u] < 0) m.advance[u] = m.fm.horizontalAdvance(c);
            sum += m.advance[u];
        }
        // Kerning and shaping can move the true width away from the plain sum, so only sums below
        // 90 % are trusted. For a width of 100 a sum of 85 fits at once; a sum of 95 is measured
        // and counts as too wide only above 100.5.
        if (sum < width * 0.9) return false;
        return m.fm.horizontalAdvance(text) > width + 0.5;
    }
    QStringList wrap(const QString& text, const QFont& font, qreal width) const;
    QString controlText(ReportControl& c);
    QString systemInfoText(const ReportControl& c, int lastPage) const;
    qreal bandHeight(ReportBand& b, const ReportBand* outer, std::vector<QStringList>& memoLines,
                     std::vector<char>& printIt, std::vector<QString>& texts);
    void printBand(ReportBand& b, const ReportBand* outer = nullptr);
    void emitBand(ReportBand& b, const ReportBand* outer, qreal x, qreal y, qreal width, qreal height,
                  std::vector<QStringList>& memoLines, std::vector<char>& printIt, std::vector<QString>& texts);
    void emitBorders(const ReportBorders& bd, const QRectF& rect, const QString& band);
    void printRowBands();
    void printSubDetail(ReportBand& sd);
    void accumulate(ReportBand* subDetail, bool pagina = false);
    void resetGroup(int g);
    void fechaGrupo(int g);
    void startPage();
    void finishPage();
    void flushColumns();
    void newPage() { finishPage(); startPage(); }
    qreal pageBottom() const;
    std::vector<ReportBand*> ofKind(BandKind k) const
    {
        std::vector<ReportBand*> out;
        for (auto& b : r_.bands) if (b->kind == k) out.push_back(b.get());
        return out;
    }
    ReportPage& page() { return doc_.pages.back(); }
    QVariant groupKey(const ReportGroup& g) const
    {
        // A key function, when set, takes precedence over the key field.
        if (g.key) return g.key();
        return r_.field(g.keyField);
    }

    Report& r_;
    ReportDocument& doc_;
    int pageBase_;
    QImage measure_;
    mutable std::deque<Metrics> metrics_;
    QDateTime now_;
    // `footerReserve_` is the height kept free at the page's bottom for its footers; `left_`,
    // `top_` and `width_` describe the area inside the margins.
    qreal left_ = 0, top_ = 0, width_ = 0, footerReserve_ = 0;
    // The top edge of the next band on the current page.
    qreal y_ = 0;
    // `bodyOnPage_` tells whether breaking now would leave behind a page with content of its own.
    // `inFooter_` keeps footers and backgrounds from setting it.
    bool pageOpen_ = false, bodyOnPage_ = false, firstPage_ = true, inFooter_ = false;
    int colIndex_ = 0;
    // Top of the current row of side-by-side details, and the height of its tallest cell so far.
    qreal rowTop_ = 0, rowHeight_ = 0;
    std::vector<Result> results_;
    std::vector<Pending> pending_;
    // The headers of the groups open now, outer first, that print again on a new page.
    std::vector<std::pair<int, ReportBand*>> repeating_;
    static constexpr int kPageScope = -2;  // Result::group of a page total
};

QStringList ReportRenderer::wrap(const QString& text, const QFont& font, qreal width) const
{
    return WrapLines(metrics(font), text, width);
}

QString ReportRenderer::systemInfoText(const ReportControl& c, int lastPage) const
{
    const int pageNo = r_.page_;
    switch (c.info) {
    case SystemInfoKind::Date: return c.caption + ReportFormat(c.mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : c.mask, now_.date());
    case SystemInfoKind::Time: return c.caption + ReportFormat(c.mask.isEmpty() ? QStringLiteral("hh:nn:ss") : c.mask, QDateTime(now_.date(), now_.time()));
    case SystemInfoKind::DateTime: return c.caption + ReportFormat(c.mask.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : c.mask, now_);
    case SystemInfoKind::PageNumber: return c.caption + QString::number(pageNo);
    // During the layout `lastPage` is 0 and "999" is written, which also gives an autosized
    // control the width of three digits. The second pass in run replaces the text.
    case SystemInfoKind::LastPageNumber: return c.caption + (lastPage > 0 ? QString::number(lastPage) : QStringLiteral("999"));
    case SystemInfoKind::PageOfLast: return c.caption + QString::number(pageNo) + QLatin1Char('/') + (lastPage > 0 ? QString::number(lastPage) : QStringLiteral("999"));
    case SystemInfoKind::Title: return c.caption + r_.title;
    }
    return c.caption;
}

// Kinds without a text of their own, such as images and shapes, give an empty string. Their
// `beforePrint` handler still receives it and can suppress the control.
QString ReportRenderer::controlText(ReportControl& c)
{
    switch (c.kind) {
    case ControlKind::Label: return c.caption;
    case ControlKind::DBText: return c.caption + ReportFormat(c.mask, r_.field(c.dataField));
    case ControlKind::Memo: return c.dataField.isEmpty() ? c.lines.join(QLatin1Char('\n')) : r_.field(c.dataField).toString();
    case ControlKind::DBResult: return c.caption + ReportFormat(c.mask, c.resultValue());
    case ControlKind::Barcode: return c.dataField.isEmpty() ? c.caption : r_.field(c.dataField).toString();
    default: return QString();
    }
}

// Prepares a band without placing it: decides which controls print, fetches their texts, breaks
// the multi-line ones and returns the height needed. The three vectors run parallel to
// `b.controls`, and emitBand reuses them, so the handlers called here are not called a second
// time.
qreal ReportRenderer::bandHeight(ReportBand& b, const ReportBand* outer, std::vector<QStringList>& memoLines,
                                 std::vector<char>& printIt, std::vector<QString>& texts)
{
    qreal h = b.height;
    const size_t n = b.controls.size();
    memoLines.assign(n, {});
    printIt.assign(n, 0);
    texts.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        ReportControl& c = *b.controls[i];
        if (!c.visible) continue;
        if (c.kind == ControlKind::SystemInfo) { printIt[i] = 1; continue; }  // texts once the page is known
        QString text = controlText(c);
        bool print = true;
        if (c.beforePrint) c.beforePrint(text, print);
        // A suppressed control is left before its lines are counted, so it does not stretch the
        // band.
        if (!print) continue;
        printIt[i] = 1;
        texts[i] = text;
        if (c.kind == ControlKind::Memo || (c.kind != ControlKind::Barcode && c.wordWrap)) {
            const QFont f = fontOf(c, b, outer);
            QStringList lines = wrap(text, f, c.rect.width());
            const qreal lh = lineStep(f);
            if (c.autoStretch) {
                // The band keeps below the stretched memo the room its design leaves under it,
                // so the last line does not sit on the next band's rule.
                const qreal folga = std::max<qreal>(0, b.height - c.rect.bottom());
                // A band 20 high with a memo from 2 to 16 has 4 pixels below it; three lines of 12
                // then need 2 + 36 + 4 = 42.
                h = std::max(h, c.rect.top() + lines.size() * lh + folga);
            } else {
                // At least one line is kept even in a box that is too low. The half pixel forgives
                // rounding: 35.6 still holds three lines of 12.
                const int fit = std::max(1, int(std::floor((c.rect.height() + 0.5) / lh)));
                if (lines.size() > fit) lines = lines.mid(0, fit);
            }
            memoLines[i] = lines;
        }
    }
    return h;
}

void ReportRenderer::emitBorders(const ReportBorders& bd, const QRectF& rc, const QString& band)
{
    auto line = [&](QPointF a, QPointF b) {
        ReportItem it;
        it.kind = ReportItem::Kind::Line;
        it.band = band;
        // The rectangle merely carries the two end points of the line, so its width or height is
        // zero.
        it.rect = QRectF(a, b);
        it.color = bd.color;
        it.penWidth = bd.width;
        page().items.push_back(it);
    };
    if (bd.top) line(rc.topLeft(), rc.topRight());
    if (bd.bottom) line(rc.bottomLeft(), rc.bottomRight());
    if (bd.left) line(rc.topLeft(), rc.bottomLeft());
    if (bd.right) line(rc.topRight(), rc.bottomRight());
}

// Appends the band's items to the current page in a fixed order: background, controls as they were
// added, then the band's borders. It neither moves `y_` nor breaks the page; printBand has settled
// both the place and the height beforehand.
void ReportRenderer::emitBand(ReportBand& b, const ReportBand* outer, qreal x, qreal y, qreal width, qreal height,
                              std::vector<QStringList>& memoLines, std::vector<char>& printIt, std::vector<QString>& texts)
{
    const QRectF bandRect(x, y, width, height);
    if (b.background.isValid()) {
        ReportItem it;
        it.kind = ReportItem::Kind::Rect;
        it.band = b.name;
        it.rect = bandRect;
        it.brush = b.background;
        it.penWidth = 0;
        page().items.push_back(it);
    }
    for (size_t i = 0; i < b.controls.size(); ++i) {
        if (!printIt[i]) continue;
        ReportControl& c = *b.controls[i];
        QRectF rc = c.rect.translated(x, y);
        // Uses the final height, so a vertical rule reaches the bottom of a band that a memo has
        // stretched.
        if (c.followBandHeight && c.kind == ControlKind::Shape) rc.setBottom(y + height);
        ReportItem it;
        it.name = c.name;
        it.band = b.name;
        it.rect = rc;
        it.color = c.color;
        it.background = c.background;
        it.alignment = c.alignment;
        it.angle = c.angle;
        it.font = fontOf(c, b, outer);
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::DBText:
        case ControlKind::DBResult:
        case ControlKind::SystemInfo:
        case ControlKind::Memo: {
            QString text = texts[i];
            bool lastPage = false;
            // Page numbers are resolved only now, because printBand may have opened a new page
            // between measuring and emitting. The handler runs here for the same reason.
            if (c.kind == ControlKind::SystemInfo) {
                text = systemInfoText(c, 0);
                bool print = true;
                if (c.beforePrint) c.beforePrint(text, print);
                if (!print) break;
                lastPage = c.info == SystemInfoKind::LastPageNumber || c.info == SystemInfoKind::PageOfLast;
            }
            // The fill becomes a rectangle of its own over the whole box, since the text items may
            // be single lines or shrunk to their text. The colour is then removed from the text
            // item so that it is not painted twice.
            if (c.background.isValid()) {
                ReportItem bg;
                bg.kind = ReportItem::Kind::Rect;
                bg.name = c.name;
                bg.band = b.name;
                bg.rect = rc;
                bg.brush = c.background;
                bg.penWidth = 0;
                page().items.push_back(bg);
                it.background = QColor();
            }
            it.kind = ReportItem::Kind::Text;
            const bool multi = c.kind == ControlKind::Memo || c.wordWrap;
            if (multi) {
                const Metrics& m = metricsEntry(it.font);
                const qreal lh = m.step;
                const QStringList& lines = memoLines[i];
                for (int l = 0; l < lines.size(); ++l) {
                    ReportItem li = it;
                    li.text = lines[l];
                    // With a step of 13.2 and an overshoot of 1.2 the first line's box starts 1.2
                    // below the top and the second 14.4, each 12 high, which leaves room for
                    // accents above.
                    li.rect = QRectF(rc.left(), rc.top() + m.overshoot + l * lh, rc.width(), lh - m.overshoot);
                    // Each line already has its own place, so the control's vertical alignment is
                    // replaced by top.
                    li.alignment = (c.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                    page().items.push_back(li);
                }
            } else {
                it.text = text;
                if (c.autoSize && c.angle == 0) {
                    const qreal w = metrics(it.font).horizontalAdvance(text);
                    // The box takes the text's width and keeps the edge it is aligned to. For a
                    // box from 100 to 200 and a text of 40, right alignment gives 160 to 200,
                    // centred 130 to 170 and left 100 to 140. The control's borders follow the new
                    // box.
                    if (c.alignment & Qt::AlignRight) rc.setLeft(rc.right() - w);
                    else if (c.alignment & Qt::AlignHCenter) rc = QRectF(rc.center().x() - w / 2, rc.top(), w, rc.height());
                    else rc.setWidth(w);
                    it.rect = rc;
                } else if (c.angle == 0 && !text.isEmpty()) {
                    it.clip = overflows(it.font, text, rc.width());
                    // A column title or a figure that does not fit is printed whole in a smaller
                    // size rather than cut at its box's side.
                    if (it.clip && c.shrinkToFit && it.font.pointSizeF() > 0) {
                        // Goes down in half points but not below 6: 7.2, 6.7, 6.2, 6. A text still
                        // too wide at 6 stays clipped.
                        while (it.clip && it.font.pointSizeF() > 6.0) {
                            it.font.setPointSizeF(std::max(6.0, it.font.pointSizeF() - 0.5));
                            it.clip = overflows(it.font, text, rc.width());
                        }
                    }
                }
                page().items.push_back(it);
                // Taken right after the append, so the last index is this item's.
                if (lastPage) pending_.push_back({int(doc_.pages.size()) - 1, page().items.size() - 1, &c});
            }
            break;
        }
        case ControlKind::Image: {
            QImage img = c.image;
            // The picture set on the control comes first, then its file, then the bytes of its
            // field. If none yields an image, no picture item is added.
            if (img.isNull() && !c.imageFile.isEmpty() && QFile::exists(c.imageFile)) img.load(c.imageFile);
            if (img.isNull() && !c.dataField.isEmpty()) {
                const QVariant v = r_.field(c.dataField);
                img.loadFromData(v.toByteArray());
            }
            if (img.isNull()) break;
            it.kind = ReportItem::Kind::Image;
            it.image = img;
            it.stretch = c.stretch;
            it.center = c.center;
            it.scaled = c.scaled;
            page().items.push_back(it);
            break;
        }
        case ControlKind::Shape: {
            it.penWidth = c.penWidth;
            it.penStyle = c.penStyle;
            it.brush = c.brush;
            if (c.shape == ShapeKind::HorizontalLine) {
                it.kind = ReportItem::Kind::Line;
                // A line shape runs through the middle of its box, so the height of the box only
                // positions it.
                const qreal my = rc.center().y();
                it.rect = QRectF(QPointF(rc.left(), my), QPointF(rc.right(), my));
            } else if (c.shape == ShapeKind::VerticalLine) {
                it.kind = ReportItem::Kind::Line;
                const qreal mx = rc.center().x();
                it.rect = QRectF(QPointF(mx, rc.top()), QPointF(mx, rc.bottom()));
            } else {
                it.kind = c.shape == ShapeKind::Ellipse ? ReportItem::Kind::Ellipse : ReportItem::Kind::Rect;
            }
            page().items.push_back(it);
            break;
        }
        case ControlKind::Barcode: {
            ReportModules m;
            QString error;
            // A text that cannot be encoded costs only its symbol: a warning is logged and the
            // report goes on.
            if (!EncodeReportBarcode(c.barcode, texts[i], &m, &error)) {
                qWarning("report: bar code %s not printed: %s", qPrintable(c.name), qPrintable(error));
                break;
            }
            it.kind = ReportItem::Kind::Barcode;
            it.text = texts[i];
            it.moduleColumns = m.columns;
            it.moduleRows = m.rows;
            it.modules = std::move(m.dark);
            page().items.push_back(it);
            break;
        }
        case ControlKind::Chart: {
            // Only the data is copied here; the item carries labels and values for whoever draws
            // the page.
            it.kind = ReportItem::Kind::Chart;
            it.chartKind = c.chart;
            it.chartLabels = c.chartLabels;
            it.chartValues = c.chartValues;
            it.chartTitle = c.caption;
            page().items.push_back(it);
            break;
        }
        }
        if (c.borders.any()) emitBorders(c.borders, rc, b.name);
    }
    if (b.borders.any()) emitBorders(b.borders, bandRect, b.name);
}

qreal ReportRenderer::pageBottom() const
{
    // No band can reach this limit, so such a page never breaks. A quarter of the maximum leaves
    // room for adding heights to it without overflow.
    if (r_.pageHeightUnlimited) return std::numeric_limits<qreal>::max() / 4;
    // A page 1123 high with a 10 mm margin and 20 pixels of footers ends at about 1065.2.
    return r_.pageSize.height() - r_.marginBottom * kPxPerMm - footerReserve_;
}

// Closes a row of columns that may be only partly filled and moves below its tallest cell. Without
// an open row it does nothing, so it can be called freely.
void ReportRenderer::flushColumns()
{
    if (colIndex_ > 0) {
        y_ = rowTop_ + rowHeight_;
        colIndex_ = 0;
        rowHeight_ = 0;
    }
}

// Runs in a strict order: the handler, the measuring, the page break, the emitting. The handler
// comes first so that what it changes in the band is measured, and the height must be known before
// the break is decided.
void ReportRenderer::printBand(ReportBand& b, const ReportBand* outer)
{
    if (!b.visible) return;
    bool print = true;
    if (b.beforePrint) b.beforePrint(print);
    if (!print) return;
    std::vector<QStringList> memoLines;
    std::vector<char> printIt;
    std::vector<QString> texts;
    const qreal h = bandHeight(b, outer, memoLines, printIt, texts);
    // These bands print while a page is being opened or closed. If they could break the page,
    // finishPage would call itself through its own footers.
    const bool pageBand = b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter || b.kind == BandKind::PageBackground
                          || b.kind == BandKind::ColumnFooter;
    const int columns = (b.kind == BandKind::Detail && b.columns > 1) ? b.columns : 1;
    // A full-width band must not start beside a half-filled row of columns, so the row is ended
    // first.
    if (columns == 1 || colIndex_ == 0) flushColumns();
    if (!pageBand) {
        // Breaks only when the page already has body content; otherwise a band taller than the
        // page would leave an empty page before it. Further cells of a column row are not tested
        // and stay on the page where their row began.
        if (b.pageBreakBefore && bodyOnPage_) newPage();
        else if ((columns == 1 || colIndex_ == 0) && y_ + h > pageBottom() && bodyOnPage_) newPage();
    }
    qreal x = left_, width = width_;
    if (columns > 1) {
        // A width of 718 in 3 columns with a spacing of 8 gives (718 - 16) / 3 = 234, so the cells
        // start 0, 242 and 484 from the left margin.
        const qreal cw = b.columnWidth > 0 ? b.columnWidth : (width_ - b.columnSpacing * (columns - 1)) / columns;
        if (colIndex_ == 0) { rowTop_ = y_; rowHeight_ = 0; }
        x = left_ + colIndex_ * (cw + b.columnSpacing);
        width = cw;
        emitBand(b, outer, x, rowTop_, width, h, memoLines, printIt, texts);
        rowHeight_ = std::max(rowHeight_, h);
        // `y_` stands still while the row fills up; only the last column, or a later flushColumns,
        // moves it below the row.
        if (++colIndex_ == columns) flushColumns();
    } else {
        emitBand(b, outer, x, y_, width, h, memoLines, printIt, texts);
        y_ += h;
    }
    // Titles and column headers are left out, so a page holding nothing else still counts as fresh
    // and is not broken away from.
    if (!pageBand && b.kind != BandKind::ColumnHeader && b.kind != BandKind::Title && !inFooter_) bodyOnPage_ = true;
    if (b.afterPrint) b.afterPrint();
}

// Opens a page and prints what stands at its top: backgrounds, page headers, the title on the
// first page, column headers and the headers of groups still open. The page number rises before
// any of them so that they show the right one.
void ReportRenderer::startPage()
{
    ReportPage p;
    p.size = r_.pageSize;
    doc_.pages.push_back(p);
    ++r_.page_;
    pageOpen_ = true;
    bodyOnPage_ = false;
    colIndex_ = 0;
    y_ = top_;
    footerReserve_ = 0;
    inFooter_ = true;  // backgrounds are no body
    for (ReportBand* b : ofKind(BandKind::PageBackground)) {
        printBand(*b);
        // A background takes no room: the next band starts again at the top margin.
        y_ = top_;
    }
    inFooter_ = false;
    // Page totals restart here and not in finishPage, because the footers printed there still show
    // them.
    for (Result& res : results_)
        if (res.group == kPageScope) res.control->resetResult();
    for (ReportBand* b : ofKind(BandKind::PageHeader)) printBand(*b);
    // After the page headers: their handlers may hide footers for this page on.
    for (ReportBand* f : ofKind(BandKind::PageFooter))
        if (f->visible && !f->keepOnPageEnd) footerReserve_ += f->height;
    for (ReportBand* f : ofKind(BandKind::ColumnFooter))
        if (f->visible) footerReserve_ += f->height;
    if (firstPage_) {
        // Cleared before the titles print, so that they belong to one page only.
        firstPage_ = false;
        for (ReportBand* b : ofKind(BandKind::Title)) printBand(*b);
    }
    for (ReportBand* b : ofKind(BandKind::ColumnHeader)) printBand(*b);
    // A group that goes on shows its header again (its column captions with it).
    const auto abertos = repeating_;
    // Restores the flag when the scope is left, also through an exception from a handler, and puts
    // back the former value in case pages are opened within each other.
    struct Reprinting {
        bool& flag;
        bool before;
        ~Reprinting() { flag = before; }
    } reprinting{r_.reprinting_, r_.reprinting_};
    r_.reprinting_ = true;
    for (const auto& [g, h] : abertos) printBand(*h);
}

// Does nothing when no page is open. An unfinished row of columns is closed first, since its
// height counts towards `y_`.
void ReportRenderer::finishPage()
{
    if (!pageOpen_) return;
    flushColumns();
    inFooter_ = true;
    // Footers start at the top of the reserved strip, however little the body filled. On a page of
    // unlimited height they follow the body directly.
    qreal fy = r_.pageHeightUnlimited ? y_ : r_.pageSize.height() - r_.marginBottom * kPxPerMm - footerReserve_;
    for (ReportBand* f : ofKind(BandKind::ColumnFooter)) {
        if (!f->visible) continue;
        if (!r_.pageHeightUnlimited) y_ = fy;
        printBand(*f);
        fy = y_;
    }
    for (ReportBand* f : ofKind(BandKind::PageFooter)) {
        if (!f->visible) continue;
        // Footers marked `keepOnPageEnd` had no room reserved, so they print at the running `y_`
        // and do not shift the place of the next one.
        if (!r_.pageHeightUnlimited && !f->keepOnPageEnd) y_ = fy;
        printBand(*f);
        if (!f->keepOnPageEnd) fy = y_;
    }
    inFooter_ = false;
    // The page is cut to its content once the footers are on it: a `y_` of 500 and a margin of 5
    // mm give 518.9, rounded up to 519.
    if (r_.pageHeightUnlimited) page().size.setHeight(std::ceil(y_ + r_.marginBottom * kPxPerMm));
    pageOpen_ = false;
}

// Adds the current row to the totals that belong to the given sub-detail, or to the main bands
// when it is null. The sums live in the controls, so printing one at any moment shows the state so
// far.
void ReportRenderer::accumulate(ReportBand* subDetail, bool pagina)
{
    for (Result& res : results_) {
        if (res.subDetail != subDetail) continue;
        // A page total takes the row once it printed, on the page it printed on.
        if ((res.group == kPageScope) != pagina) continue;
        ReportControl& c = *res.control;
        // A count takes each row, whatever its field holds; the other kinds skip rows whose value
        // is not a number.
        if (c.result == ResultKind::Count) { ++c.count_; continue; }
        const QVariant v = r_.field(c.dataField);
        const auto d = ReportDoubleValue(v);
        if (!d) continue;
        ++c.count_;
        c.dsum_ += *d;
        // Both sums are kept from the first row on, so falling back to the floating-point one
        // loses nothing added earlier.
        if (const auto m = ReportMoneyValue(v)) c.sum_ += *m;
        else c.moneyOnly_ = false;  // beyond the exact range: the floating-point sum
        c.min_ = c.min_ ? std::min(*c.min_, *d) : *d;
        c.max_ = c.max_ ? std::max(*c.max_, *d) : *d;
    }
}

// Drops the group at level `g` and those inside it from the headers repeated on new pages. It is
// called after the group's footers, so a page break among them still repeats the header.
void ReportRenderer::fechaGrupo(int g)
{
    repeating_.erase(std::remove_if(repeating_.begin(), repeating_.end(), [g](const auto& e) { return e.first >= g; }),
                     repeating_.end());
}

// Restarts the totals of level `g` and deeper. Report totals (-1) and page totals (-2) fail the
// first test, and sub-detail totals are left to printSubDetail.
void ReportRenderer::resetGroup(int g)
{
    for (Result& res : results_)
        if (res.group >= 0 && res.group >= g && res.subDetail == nullptr) res.control->resetResult();
}

// Runs the inner source from start to end for one row of the main source. The current source and
// the inner row number are saved and put back, so the remaining bands of the row read the main
// source again.
void ReportRenderer::printSubDetail(ReportBand& sd)
{
    if (!sd.visible) return;
    bool print = true;
    if (sd.beforePrint) sd.beforePrint(print);
    // Tested after the handler, which may therefore supply or change the source for this row.
    if (!print || !sd.dataSource) return;
    ReportDataSource* ds = sd.dataSource;
    ReportDataSource* saved = r_.current_;
    const int savedSub = r_.subRecNo_;
    for (Result& res : results_) if (res.subDetail == &sd) res.control->resetResult();
    ds->first();
    r_.current_ = ds;
    r_.subRecNo_ = 0;
    // An inner source without rows prints neither column headers nor summary, though `afterPrint`
    // still runs.
    if (!ds->eof()) {
        r_.subRecNo_ = 1;
        for (auto& b : sd.bands) if (b->kind == BandKind::ColumnHeader) printBand(*b, &sd);
        while (!ds->eof()) {
            // Added before the details print, so a running total in a detail includes its own row.
            accumulate(&sd);
            for (auto& b : sd.bands) if (b->kind == BandKind::Detail) printBand(*b, &sd);
            ds->next();
            if (!ds->eof()) ++r_.subRecNo_;
        }
        // The inner source is at its end here, so plain fields in the summary come from the main
        // row, while the totals hold the inner rows.
        for (auto& b : sd.bands) if (b->kind == BandKind::Summary) printBand(*b, &sd);
    }
    r_.current_ = saved;
    r_.subRecNo_ = savedSub;
    if (sd.afterPrint) sd.afterPrint();
}

// The order of the bands in the report decides how details and sub-details alternate within a row.
void ReportRenderer::printRowBands()
{
    for (auto& b : r_.bands) {
        if (b->kind == BandKind::Detail) printBand(*b);
        else if (b->kind == BandKind::SubDetail) printSubDetail(*b);
    }
}

// Performs one complete rendering: sets up the state, finds where each total restarts, walks the
// rows with their group changes, prints the closing bands and patches the last page number. The
// report's counters are reset here, so the same report can be rendered again.
void ReportRenderer::run()
{
    // The time is read once, so all pages carry the same one.
    now_ = r_.printDateTime.isValid() ? r_.printDateTime : Clock::Now();
    r_.page_ = r_.restartPageNumbers ? 0 : pageBase_;
    r_.recNo_ = 0;
    r_.reprinting_ = false;
    r_.subRecNo_ = 0;
    r_.snapshot_ = nullptr;
    r_.current_ = r_.dataSource_;
    left_ = r_.marginLeft * kPxPerMm;
    top_ = r_.marginTop * kPxPerMm;
    width_ = r_.pageSize.width() - (r_.marginLeft + r_.marginRight) * kPxPerMm;
    firstPage_ = true;
    const int firstPageIndex = int(doc_.pages.size());

    // The groups in use, outer first, and where each total restarts.
    std::vector<ReportGroup*> groups;
    // Disabled groups are left out altogether; from here on, levels are positions in this filtered
    // list and not in the report's.
    for (auto& g : r_.groups) if (g->enabled) groups.push_back(g.get());
    auto groupIndex = [&](const QString& name) {
        for (size_t i = 0; i < groups.size(); ++i) if (groups[i]->name == name) return int(i);
        // A name that is unknown or belongs to a disabled group gives -1, which makes its totals
        // run over the whole report.
        return -1;
    };
    results_.clear();
    for (auto& b : r_.bands) {
        auto addResults = [&](ReportBand& band, ReportBand* sub) {
            for (auto& c : band.controls) {
                if (c->kind != ControlKind::DBResult) continue;
                c->resetResult();
                c->moneyOnly_ = true;
                int g = -1;  // the whole report
                // Page scope comes first, then a named group, then the group of the band itself. A
                // total in a column footer without a named group counts as a page total.
                if (c->pageScope || (band.kind == BandKind::ColumnFooter && c->resetGroup.isEmpty())) g = kPageScope;
                else if (!c->resetGroup.isEmpty()) g = groupIndex(c->resetGroup);
                else if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) g = groupIndex(band.group);
                results_.push_back({c.get(), g, sub});
            }
        };
        addResults(*b, nullptr);
        for (auto& inner : b->bands) addResults(*inner, b.get());
    }
    auto headersOf = [&](size_t g, BandKind k) {
        std::vector<ReportBand*> out;
        for (auto& b : r_.bands) if (b->kind == k && b->group == groups[g]->name) out.push_back(b.get());
        return out;
    };

    bool print = true;
    // Runs after the totals were gathered, so a total control added by this handler would not
    // accumulate. A refusal leaves the document without a page from this report.
    if (r_.beforePrint) r_.beforePrint(print);
    if (!print) return;

    repeating_.clear();
    // Opened whether or not there is data, so an empty report still yields a page with its headers
    // and summary.
    startPage();
    ReportDataSource* ds = r_.dataSource_;
    QStringList fields;
    std::vector<QVariant> snapshot;
    bool haveRow = false;
    if (ds) {
        fields = ds->fieldNames();
        ds->first();
        std::vector<QVariant> prevKeys;
        while (!ds->eof()) {
            ++r_.recNo_;
            std::vector<QVariant> keys;
            keys.reserve(groups.size());
            for (ReportGroup* g : groups) keys.push_back(groupKey(*g));
            // The first level whose key changed. From (A, 1) to (A, 2) it is 1 and only the inner
            // group closes; from (A, 1) to (B, 1) it is 0 and both close, though the inner key is
            // equal.
            size_t level = 0;
            if (haveRow) {
                while (level < groups.size() && keys[level] == prevKeys[level]) ++level;
                if (level < groups.size()) {
                    // The source already stands on the first row of the new group, but the footers
                    // belong to the old one. For the same reason the record number steps back
                    // while they print.
                    r_.snapshot_ = &snapshot;
                    r_.snapshotFields_ = &fields;
                    --r_.recNo_;
                    // Closes from the innermost level outwards. With three groups and a level of 1
                    // the loop visits 2 and then 1; the comparison precedes the decrement, so the
                    // unsigned index never passes below zero inside the body.
                    for (size_t g = groups.size(); g-- > level;) {
                        for (ReportBand* f : headersOf(g, BandKind::GroupFooter)) printBand(*f);
                        fechaGrupo(int(g));
                    }
                    ++r_.recNo_;
                    r_.snapshot_ = nullptr;
                }
            }
            // Opens from the changed level inwards; the first row opens all groups. Equal keys
            // leave `level` at the number of groups and the loop does nothing.
            for (size_t g = haveRow ? level : 0; g < groups.size(); ++g) {
                resetGroup(int(g));
                // A group starting on a page without body content needs no break, which keeps the
                // first group from leaving an empty page.
                if (groups[g]->newPage && bodyOnPage_) newPage();
                for (ReportBand* h : headersOf(g, BandKind::GroupHeader)) {
                    printBand(*h);
                    // Registered only after printing: if the header itself causes a page break,
                    // startPage does not yet know it and it is not printed twice.
                    if (h->repeatOnNewPage) repeating_.push_back({int(g), h});
                }
            }
            // Group and report totals take the row before its bands print, so running totals in a
            // detail include it.
            accumulate(nullptr);
            printRowBands();
            accumulate(nullptr, true);
            prevKeys = std::move(keys);
            // The row stays readable for the group footers and the summary after the walk moves on.
            snapshot.resize(size_t(fields.size()));
            // Values are copied one by one because the source moves on right after; field searches
            // this list by position in `fields`.
            for (int i = 0; i < fields.size(); ++i) snapshot[size_t(i)] = ds->value(fields[i]);
            haveRow = true;
            ds->next();
        }
        if (haveRow) {
            r_.snapshot_ = &snapshot;
            r_.snapshotFields_ = &fields;
            // The last row has no successor to reveal a change of key, so the groups still open
            // are closed here. The saved row stays in use until the summary and the last footers
            // are printed.
            for (size_t g = groups.size(); g-- > 0;) {
                for (ReportBand* f : headersOf(g, BandKind::GroupFooter)) printBand(*f);
                fechaGrupo(int(g));
            }
        }
    }
    flushColumns();
    for (ReportBand* b : ofKind(BandKind::Summary)) printBand(*b);
    finishPage();
    r_.snapshot_ = nullptr;

    // Second pass: the number of the last page is known now.
    const int last = r_.page_;
    for (const Pending& p : pending_) {
        // After 3 earlier pages, the item on document page index 4 gets 3 + (4 - 3) + 1 = 5; a
        // report that restarts its numbers gets 2. The total is this report's own last number, so
        // reports joined in one document do not see the pages that follow them.
        const int pageNo = (r_.restartPageNumbers ? 0 : pageBase_) + (p.page - firstPageIndex) + 1;
        const ReportControl& c = *p.control;
        doc_.pages.patchText(size_t(p.page), p.item,
                             c.caption + (c.info == SystemInfoKind::PageOfLast ? QString::number(pageNo) + QLatin1Char('/') : QString())
                                 + QString::number(last));
    }
    pending_.clear();
    if (doc_.title.isEmpty()) doc_.title = r_.title;
}

// Each call builds a new document, so preview, print and savePdf each walk the data source again
// and run the handlers anew.
ReportDocument Report::render()
{
    ReportDocument doc;
    doc.title = title;
    doc.textMode = textMode;
    ReportRenderer(*this, doc, 0).run();
    return doc;
}

// Renders the reports in order into one document, passing each the pages so far as its numbering
// base. The title is the first one that is not empty, and the text mode is taken from a report
// that finds the document still without pages.
ReportDocument RenderReports(const std::vector<Report*>& reports)
{
    ReportDocument doc;
    for (Report* r : reports) {
        if (doc.title.isEmpty()) doc.title = r->title;
        if (doc.pages.empty()) doc.textMode = r->textMode;
        ReportRenderer(*r, doc, doc.pageCount()).run();
    }
    return doc;
}

void Report::preview(QWidget* parent)
{
    ShowReportPreview(render(), parent);
}

void Report::print(QPrinter& printer)
{
    const ReportDocument doc = render();
    PrintReportDocument(doc, printer);
}

void Report::savePdf(const QString& fileName)
{
    const ReportDocument doc = render();
    SaveReportPdf(doc, fileName);
}
