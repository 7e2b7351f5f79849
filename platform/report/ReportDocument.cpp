/*
 * Looks up, paints and exports the finished pages of a report, whose items carry positions in
 * pixels of 1/96 inch. PaintReportPage is the common drawing path: screen images, PDF, printing
 * and the embedded pictures of the HTML export go through it, differing in the resolution they
 * pass. The HTML export writes texts, lines and boxes as positioned elements instead, and the text
 * export maps texts onto a grid of characters. Items are handled in their stored order, so later
 * ones lie over earlier ones. Failures to write or to start printing are raised as ReportError.
 */
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportFormat.h"
#include "platform/Cp1252.h"
#include "platform/PrivateFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- queries

const ReportItem* ReportPage::findText(const QString& text) const
{
    // The whole text must match, case included. The pointer leads into `items` and is good only
    // while that vector is unchanged.
    for (const auto& it : items) if (it.kind == ReportItem::Kind::Text && it.text == text) return &it;
    return nullptr;
}

const ReportItem* ReportPage::findControl(const QString& name) const
{
    for (const auto& it : items) if (it.name == name) return &it;
    return nullptr;
}

std::vector<const ReportItem*> ReportPage::itemsOf(const QString& name) const
{
    // One name can occur many times on a page, as a control of a detail band does with one item
    // per row.
    std::vector<const ReportItem*> out;
    for (const auto& it : items) if (it.name == name) out.push_back(&it);
    return out;
}

QStringList ReportPage::texts() const
{
    QStringList out;
    for (const auto& it : items) if (it.kind == ReportItem::Kind::Text) out << it.text;
    return out;
}

QStringList ReportDocument::texts() const
{
    QStringList out;
    for (const auto& p : pages) out << p.texts();
    return out;
}

std::vector<const ReportItem*> ReportDocument::itemsOf(const QString& name) const
{
    std::vector<const ReportItem*> out;
    for (const auto& p : pages)
        for (const auto& it : p.items) if (it.name == name) out.push_back(&it);
    return out;
}

void ReportDocument::append(const ReportDocument& other)
{
    if (title.isEmpty()) title = other.title;
    // Must run before the pages are copied: the document that meets an empty page list decides the
    // text mode of the whole job.
    if (pages.empty()) textMode = other.textMode;
    for (size_t i = 0; i < other.pages.size(); ++i) pages.push_back(other.pages[i]);
}

// ---------------------------------------------------------------- painting

namespace {

// Draws each run of neighbouring dark modules as one rectangle, so no hairline gaps from rounding
// appear inside a bar. A single row fills the whole box; a grid is fitted as a centred square.
void paintModules(QPainter& p, const ReportItem& it)
{
    if (it.moduleColumns <= 0 || it.moduleRows <= 0) return;
    p.setPen(Qt::NoPen);
    p.setBrush(it.color);
    if (it.moduleRows == 1) {
        // A linear code: bars over the whole height.
        const qreal mw = it.rect.width() / it.moduleColumns;
        int c = 0;
        while (c < it.moduleColumns) {
            if (!it.modules[size_t(c)]) { ++c; continue; }
            // With 95 modules in a box 190 px wide a module takes 2 px, so dark columns 3 and 4
            // become one bar 4 px wide, 6 px from the left edge.
            int e = c;
            while (e < it.moduleColumns && it.modules[size_t(e)]) ++e;
            p.drawRect(QRectF(it.rect.left() + c * mw, it.rect.top(), (e - c) * mw, it.rect.height()));
            c = e;
        }
        return;
    }
    const qreal side = std::min(it.rect.width(), it.rect.height());
    // The column count gives the module size in both directions, which suits square grids. 25
    // modules in a box of 100 x 60 give a side of 60, modules of 2.4 px and a left offset of 20.
    const qreal m = side / it.moduleColumns;
    const qreal x0 = it.rect.left() + (it.rect.width() - side) / 2;
    const qreal y0 = it.rect.top() + (it.rect.height() - side) / 2;
    for (int r = 0; r < it.moduleRows; ++r) {
        int c = 0;
        while (c < it.moduleColumns) {
            if (!it.modules[size_t(r * it.moduleColumns + c)]) { ++c; continue; }
            int e = c;
            while (e < it.moduleColumns && it.modules[size_t(r * it.moduleColumns + e)]) ++e;
            p.drawRect(QRectF(x0 + c * m, y0 + r * m, (e - c) * m, m));
            c = e;
        }
    }
}

// Pies and bars take their colours by index modulo 8, so the ninth value repeats the first colour.
const QColor kChartColors[] = {QColor(0x4f, 0x81, 0xbd), QColor(0xc0, 0x50, 0x4d), QColor(0x9b, 0xbb, 0x59),
                               QColor(0x80, 0x64, 0xa2), QColor(0x4b, 0xac, 0xc6), QColor(0xf7, 0x96, 0x46),
                               QColor(0x2c, 0x4d, 0x75), QColor(0x77, 0x2c, 0x2a)};

void paintChart(QPainter& p, const ReportItem& it, const QFont& font)
{
    p.setFont(font);
    // Measured against the painter's own device, since the same point size gives different pixel
    // heights on different devices.
    const QFontMetricsF fm(font, p.device());
    const qreal lh = fm.height();  // page pixels: the font is already sized for the scaled painter
    QRectF area = it.rect;
    p.setPen(Qt::black);
    if (!it.chartTitle.isEmpty()) {
        p.drawText(QRectF(area.left(), area.top(), area.width(), lh), Qt::AlignHCenter | Qt::AlignTop, it.chartTitle);
        area.setTop(area.top() + lh + 2);
    }
    // Labels and values pair up by index, and a surplus in either list is left out.
    const size_t n = std::min(size_t(it.chartLabels.size()), it.chartValues.size());
    if (n == 0) return;
    if (it.chartKind == ReportChartKind::Pie) {
        double total = 0;
        // Negative values count as zero here and in the slices, so the shares still add up to the
        // full circle.
        for (size_t i = 0; i < n; ++i) total += std::max(0.0, it.chartValues[i]);
        // The legend keeps 40% of the width. An area of 300 x 150 leaves 180 for the pie, whose
        // side is then limited to 150 by the height.
        const qreal legendW = area.width() * 0.4;
        const qreal side = std::min(area.width() - legendW, area.height());
        const QRectF pie(area.left(), area.top() + (area.height() - side) / 2, side, side);
        // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This starts at twelve o'clock, and the negative spans below run clockwise.
        int start = 90 * 16;
        for (size_t i = 0; i < n; ++i) {
            const double v = std::max(0.0, it.chartValues[i]);
            // A value of 25 in a total of 100 gives -1440, a quarter turn clockwise. A total of
            // zero gives empty slices instead of a division by zero.
            const int span = total > 0 ? int(std::lround(-v / total * 360 * 16)) : 0;
            p.setBrush(kChartColors[i % 8]);
            p.setPen(QPen(Qt::white, 0.5));
            p.drawPie(pie, start, span);
            start += span;
            const QRectF sw(pie.right() + 8, area.top() + i * lh, lh * 0.8, lh * 0.8);
            p.setPen(Qt::NoPen);
            p.drawRect(sw);
            p.setPen(Qt::black);
            const QString pct = ReportFormat(QStringLiteral("0.0"), total > 0 ? v / total * 100 : 0.0);
            p.drawText(QRectF(sw.right() + 4, sw.top() - 1, legendW, lh), Qt::AlignLeft | Qt::AlignTop,
                       it.chartLabels[int(i)] + QStringLiteral(" (") + pct + QStringLiteral("%)"));
        }
        return;
    }
    double maxV = 0;
    for (size_t i = 0; i < n; ++i) maxV = std::max(maxV, it.chartValues[i]);
    // With no positive value the bars get height zero; dividing by a zero maximum would give no
    // usable height.
    if (maxV <= 0) maxV = 1;
    // One line of text is kept free above the plot for the figure over the tallest bar, and one
    // line plus 4 px below it for the labels.
    const QRectF plot(area.left() + 4, area.top() + lh, area.width() - 8, area.height() - 2 * lh - 4);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    const qreal slot = plot.width() / n;
    for (size_t i = 0; i < n; ++i) {
        // A negative value gets a flat bar, but the figure printed over it is the real one.
        const double v = std::max(0.0, it.chartValues[i]);
        const qreal h = plot.height() * v / maxV;
        // The bar takes the middle 70% of its slot: four values over 200 px give slots of 50, with
        // bars 35 wide starting 7.5 px in.
        const QRectF bar(plot.left() + i * slot + slot * 0.15, plot.bottom() - h, slot * 0.7, h);
        p.setPen(Qt::NoPen);
        p.setBrush(kChartColors[i % 8]);
        p.drawRect(bar);
        p.setPen(Qt::black);
        p.drawText(QRectF(bar.left() - slot * 0.15, bar.top() - lh, slot, lh), Qt::AlignHCenter | Qt::AlignBottom,
                   ReportFormat(QStringLiteral("#,##0.00"), it.chartValues[i]));
        p.drawText(QRectF(plot.left() + i * slot, plot.bottom() + 2, slot, lh), Qt::AlignHCenter | Qt::AlignTop,
                   it.chartLabels[int(i)]);
    }
}

}  // namespace

// Draws one page at `dpi` by scaling the painter, so item coordinates are used as they stand.
// `origin` is applied before the scale and therefore counts in the painter's units, not in page
// pixels. At 600 dpi the factor is 6.25, which makes a page 794 wide 4962.5 units wide. The
// painter's state is saved and restored around the drawing.
void PaintReportPage(QPainter& p, const ReportPage& page, qreal dpi, QPointF origin)
{
    p.save();
    p.translate(origin);
    const qreal s = dpi / 96.0;
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Qt already turns points into pixels with the device's resolution, and the scale would
    // enlarge them a second time. The size is reduced to cancel that: 8 pt on a 600 dpi device
    // becomes 1.28 pt, about 10.7 px, which the factor 6.25 brings to the 66.7 px that 8 pt needs
    // there. Fonts set in pixels report no point size and need only the scale.
    const qreal devDpi = p.device() ? p.device()->logicalDpiY() : 96;
    auto deviceFont = [&](const QFont& f) {
        QFont out = f;
        if (f.pointSizeF() > 0) out.setPointSizeF(f.pointSizeF() * 96.0 / devDpi);
        return out;
    };
    for (const ReportItem& it : page.items) {
        switch (it.kind) {
        case ReportItem::Kind::Text: {
            if (it.text.isEmpty()) break;
            p.setFont(deviceFont(it.font));
            p.setPen(it.color);
            if (it.background.isValid()) p.fillRect(it.rect, it.background);
            // A text the layout prints whole is not cut at its box either: accents over capitals
            // and descenders may stand out of a box as tall as the font's line.
            const int flags = int(it.alignment) | Qt::TextSingleLine | (it.clip ? 0 : int(Qt::TextDontClip));
            if (it.angle == 0 && it.clip) {
                // This clip holds the text to the sides of its box but reaches one box height
                // above and below: a box from 100 to 114 is clipped at 86 and 128.
                p.save();
                p.setClipRect(QRectF(it.rect.left(), it.rect.top() - it.rect.height(), it.rect.width(), it.rect.height() * 3),
                              Qt::IntersectClip);
                p.drawText(it.rect, flags, it.text);
                p.restore();
            } else if (it.angle == 0) {
                p.drawText(it.rect, flags, it.text);
            } else {
                p.save();
                // Turning about the centre keeps the text in the middle of its box. Qt rotates
                // clockwise for positive angles, so the sign is changed to make `angle` count
                // counter-clockwise.
                p.translate(it.rect.center());
                p.rotate(-it.angle);
                const bool quarter = it.angle % 180 != 0;
                const QSizeF sz = quarter ? QSizeF(it.rect.height(), it.rect.width()) : it.rect.size();
                p.drawText(QRectF(QPointF(-sz.width() / 2, -sz.height() / 2), sz), flags, it.text);
                p.restore();
            }
            break;
        }
        case ReportItem::Kind::Line:
            // Flat caps end the stroke exactly at its end points, where Qt's default square cap
            // would add half a pen width at each end.
            p.setPen(QPen(it.color, it.penWidth, it.penStyle, Qt::FlatCap));
            p.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            break;
        case ReportItem::Kind::Rect:
        case ReportItem::Kind::Ellipse:
            // Qt draws a pen of width 0 as a line one device pixel wide, so a box without a border
            // needs NoPen.
            if (it.penWidth > 0) p.setPen(QPen(it.color, it.penWidth, it.penStyle));
            else p.setPen(Qt::NoPen);
            p.setBrush(it.brush.isValid() ? QBrush(it.brush) : QBrush(Qt::NoBrush));
            if (it.kind == ReportItem::Kind::Rect) p.drawRect(it.rect);
            else p.drawEllipse(it.rect);
            p.setBrush(Qt::NoBrush);
            break;
        case ReportItem::Kind::Image: {
            if (it.image.isNull()) break;
            QRectF target;
            const QSizeF natural = it.image.size();
            // `stretch` wins over `scaled`, and `center` has no effect with it. A 400 x 200
            // picture scaled into a 100 x 100 box becomes 100 x 50, at the top or, centred, 25 px
            // down. With neither flag, one picture pixel takes one page pixel.
            if (it.stretch) {
                target = it.rect;
            } else if (it.scaled) {
                const QSizeF fit = natural.scaled(it.rect.size(), Qt::KeepAspectRatio);
                target = QRectF(it.rect.topLeft(), fit);
                if (it.center) target.moveCenter(it.rect.center());
            } else {
                target = QRectF(it.rect.topLeft(), natural);
                if (it.center) target.moveCenter(it.rect.center());
            }
            p.save();
            // A picture in its natural size can be larger than its box and would cover
            // neighbouring items.
            p.setClipRect(it.rect, Qt::IntersectClip);
            p.drawImage(target, it.image);
            p.restore();
            break;
        }
        case ReportItem::Kind::Barcode:
            paintModules(p, it);
            break;
        case ReportItem::Kind::Chart:
            paintChart(p, it, deviceFont(it.font));
            break;
        }
    }
    p.restore();
}

QImage RenderReportPage(const ReportDocument& doc, int pageIndex, qreal dpi)
{
    // An index outside the document throws std::out_of_range, including a negative one, which
    // turns into a huge unsigned number.
    const ReportPage& page = doc.pages.at(size_t(pageIndex));
    const qreal s = dpi / 96.0;
    // Rounded up so that a partial last pixel is kept: 794 x 1123 at 150 dpi gives 1241 x 1755.
    QImage img(int(std::ceil(page.size.width() * s)), int(std::ceil(page.size.height() * s)), QImage::Format_RGB32);
    // The resolution must be set before the painter opens, because PaintReportPage reads it back
    // from the device to size the fonts. An inch is 0.0254 m, so 96 dpi is stored as 3780 dots per
    // metre.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    PaintReportPage(p, page, dpi);
    p.end();
    return img;
}

namespace {
// The document's title, subject and author as XMP metadata (the PDF writer's own
// information dictionary holds only the title and the creator).
QByteArray xmpMetadata(const ReportDocument& doc)
{
    // Characters such as & and < in a title or a name would otherwise break the XML.
    const auto esc = [](const QString& s) { return s.toHtmlEscaped().toUtf8(); };
    QByteArray x;
    x += "<?xpacket begin='\xef\xbb\xbf' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
         "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
         "xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n";
    x += "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + esc(doc.title) + "</rdf:li></rdf:Alt></dc:title>\n";
    if (!doc.subject.isEmpty())
        x += "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" + esc(doc.subject) + "</rdf:li></rdf:Alt></dc:description>\n";
    if (!doc.author.isEmpty()) x += "<dc:creator><rdf:Seq><rdf:li>" + esc(doc.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    x += "<xmp:CreatorTool>" + esc(doc.creator) + "</xmp:CreatorTool>\n";
    x += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
    return x;
}
}  // namespace

// Creates the folder and then the file before the PDF writer opens it, so problems with the path
// are reported before any page is drawn. A document without pages still goes through the writer.
void SaveReportPdf(const ReportDocument& doc, const QString& fileName)
{
    if (fileName.trimmed().isEmpty()) throw ReportError(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw ReportError(QStringLiteral("Erro ao gerar PDF. Diretório: %1 não pode ser criado").arg(info.absolutePath()));
    // The PDF writer truncates the file it is given: a private one stays private.
    if (!MakePrivateFile(fileName, false))
        throw ReportError(QStringLiteral("Erro ao gerar PDF. Não foi possível gravar o arquivo %1").arg(fileName));
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setTitle(doc.title);
    writer.setCreator(doc.creator);
    // Metadata set here replaces what the writer would generate, so it is supplied only when there
    // is a subject or an author to add.
    if (!doc.subject.isEmpty() || !doc.author.isEmpty()) writer.setDocumentXmpMetadata(xmpMetadata(doc));
    // Item positions count from the corner of the paper, so the writer must not add margins of its
    // own.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto pageSizeOf = [](const ReportPage& p) {
        // 794 x 1123 px come out as about 210.1 x 297.1 mm, which is A4.
        return QPageSize(QSizeF(p.size.width() * 25.4 / 96.0, p.size.height() * 25.4 / 96.0), QPageSize::Millimeter);
    };
    // Starting the painter opens the first page, so its size has to be known by then.
    if (!doc.pages.empty()) writer.setPageSize(pageSizeOf(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Erro ao gerar PDF. Não foi possível gravar o arquivo %1").arg(fileName));
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            // The size applies to the page opened next, so it is set before newPage(); pages of
            // different sizes can share one file.
            writer.setPageSize(pageSizeOf(doc.pages[i]));
            writer.newPage();
        }
        PaintReportPage(painter, doc.pages[i], writer.resolution());
    }
    painter.end();
}

namespace {
QString cssColor(const QColor& c) { return c.name(QColor::HexRgb); }

QString cssFont(const QFont& f)
{
    // A font set in pixels has no point size; at 96 px to the inch one pixel is 0.75 pt, so 16 px
    // becomes 12 pt.
    return QStringLiteral("font-family:'%1';font-size:%2pt;%3%4%5")
        .arg(f.family())
        .arg(f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75)
        .arg(f.bold() ? QStringLiteral("font-weight:bold;") : QString())
        .arg(f.italic() ? QStringLiteral("font-style:italic;") : QString())
        .arg(f.underline() ? QStringLiteral("text-decoration:underline;") : QString());
}

// An item drawn by the page painter into a picture of its own box.
QString itemPicture(const ReportItem& it)
{
    const qreal dpi = 192;
    const QRectF box = it.rect.normalized();
    // Twice the page resolution keeps bars and chart texts sharp: a box of 100 x 30 becomes 200 x
    // 60 pixels. At least one pixel each way is needed, as a painter cannot draw on an empty
    // image.
    QImage img(std::max(1, int(std::ceil(box.width() * dpi / 96))), std::max(1, int(std::ceil(box.height() * dpi / 96))),
               QImage::Format_ARGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::transparent);
    ReportPage one;
    one.size = box.size();
    ReportItem moved = it;
    // The copy is moved to the corner of the small page; the item in the document keeps its place.
    moved.rect.translate(-box.topLeft());
    one.items.push_back(moved);
    QPainter p(&img);
    PaintReportPage(p, one, dpi);
    p.end();
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
}  // namespace

// Builds the whole text in memory and opens the file last. Each page is a box of fixed size with
// its items placed absolutely inside it, and pictures, bar codes and charts are embedded as data,
// so the result is a single file.
void SaveReportHtml(const ReportDocument& doc, const QString& fileName)
{
    if (fileName.trimmed().isEmpty()) throw ReportError(QStringLiteral("Erro ao gerar HTML. Arquivo não informado"));
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw ReportError(QStringLiteral("Erro ao gerar HTML. Diretório: %1 não pode ser criado").arg(info.absolutePath()));
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + doc.title.toHtmlEscaped()
          + QStringLiteral("</title><style>body{background:#808080;margin:0}.pg{position:relative;background:#fff;margin:12px auto;overflow:hidden}"
                           ".pg *{position:absolute;margin:0;white-space:pre;line-height:1.2}</style></head><body>\n");
    const auto px = [](qreal v) { return QString::number(v, 'f', 2) + QStringLiteral("px"); };
    for (const ReportPage& page : doc.pages) {
        html += QStringLiteral("<div class=\"pg\" style=\"width:%1;height:%2\">\n").arg(px(page.size.width()), px(page.size.height()));
        for (const ReportItem& it : page.items) {
            const QRectF r = it.rect;
            switch (it.kind) {
            case ReportItem::Kind::Text: {
                if (it.text.isEmpty()) break;
                QString align = QStringLiteral("left");
                if (it.alignment & Qt::AlignRight) align = QStringLiteral("right");
                else if (it.alignment & Qt::AlignHCenter) align = QStringLiteral("center");
                QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;text-align:%5;color:%6;%7")
                                    .arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()), align, cssColor(it.color), cssFont(it.font));
                if (it.clip) style += QStringLiteral("overflow:hidden;");
                if (it.background.isValid()) style += QStringLiteral("background:") + cssColor(it.background) + QLatin1Char(';');
                // CSS also turns clockwise for positive angles, so the sign changes as it does in
                // the painter.
                if (it.angle != 0) style += QStringLiteral("transform:rotate(%1deg);").arg(-it.angle);
                // Both values go into one arg() call, which fills the places in a single pass; a
                // "%1" inside a printed text is therefore left alone.
                html += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, it.text.toHtmlEscaped());
                break;
            }
            case ReportItem::Kind::Line: {
                // A line becomes the top or left border of an empty element, so slanted lines are
                // drawn along their longer direction. Pen styles other than solid come out dotted.
                const bool horizontal = std::abs(r.height()) < std::abs(r.width());
                const QString border = QStringLiteral("%1 %2 %3").arg(px(it.penWidth),
                    it.penStyle == Qt::SolidLine ? QStringLiteral("solid") : QStringLiteral("dotted"), cssColor(it.color));
                const QRectF n = r.normalized();
                if (horizontal)
                    html += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;border-top:%4\"></div>\n").arg(px(n.left()), px(n.top()), px(n.width()), border);
                else
                    html += QStringLiteral("<div style=\"left:%1;top:%2;height:%3;border-left:%4\"></div>\n").arg(px(n.left()), px(n.top()), px(n.height()), border);
                break;
            }
            case ReportItem::Kind::Rect:
            case ReportItem::Kind::Ellipse: {
                // With border-box the border lies inside the given width and height instead of
                // enlarging the box.
                QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;box-sizing:border-box;")
                                    .arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
                if (it.penWidth > 0) style += QStringLiteral("border:%1 solid %2;").arg(px(it.penWidth), cssColor(it.color));
                if (it.brush.isValid()) style += QStringLiteral("background:") + cssColor(it.brush) + QLatin1Char(';');
                if (it.kind == ReportItem::Kind::Ellipse) style += QStringLiteral("border-radius:50%;");
                html += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
                break;
            }
            case ReportItem::Kind::Image:
            case ReportItem::Kind::Barcode:
            case ReportItem::Kind::Chart:
                html += QStringLiteral("<img alt=\"%1\" style=\"left:%2;top:%3;width:%4;height:%5\" src=\"%6\">\n")
                            .arg(it.text.toHtmlEscaped(), px(r.left()), px(r.top()), px(r.width()), px(r.height()), itemPicture(it));
                break;
            }
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body></html>\n");
    QFile f(fileName);
    if (!OpenPrivateFile(f, QIODevice::WriteOnly | QIODevice::Truncate) || f.write(html.toUtf8()) < 0)
        throw ReportError(QStringLiteral("Erro ao gerar HTML. Não foi possível gravar o arquivo %1").arg(fileName));
}

// ---------------------------------------------------------------- text mode

QStringList ReportPageAsText(const ReportPage& page)
{
    // Works in two passes: the tops of the texts are first given line numbers, then each text is
    // written into its line by column. Rotated texts, blank texts and graphics are left out.
    constexpr qreal kColuna = 96.0 / 10;  // 10 characters an inch
    constexpr qreal kLinha = 96.0 / 6;    // 6 lines an inch
    // Texts whose tops differ by less than 2 px share a line; texts lower on the page
    // always get a line below (boxes closer than a line's height never overwrite).
    std::vector<qreal> topos;
    for (const ReportItem& it : page.items)
        if (it.isText() && it.angle == 0 && !it.text.simplified().isEmpty()) topos.push_back(it.rect.top());
    std::sort(topos.begin(), topos.end());
    std::vector<std::pair<qreal, int>> linhaDoTopo;  // first top of a line, its number
    for (qreal t : topos) {
        // Compared with the first top of the line, not the previous one, so small steps cannot
        // chain: of 100, 101.5 and 103 the first two share a line and the third opens another.
        if (!linhaDoTopo.empty() && t - linhaDoTopo.back().first < 2) continue;
        // The added quarter moves a text starting just above a grid line down to it: a top of 44
        // gives 3, one of 43 gives 2.
        int n = std::max(0, int(std::floor(t / kLinha + 0.25)));
        if (!linhaDoTopo.empty()) n = std::max(n, linhaDoTopo.back().second + 1);
        linhaDoTopo.emplace_back(t, n);
    }
    auto linhaDe = [&](qreal topo) {
        int n = 0;
        // The list is in ascending order, so the last entry not below the text's top wins; 101.5
        // finds the line opened by 100.
        for (const auto& [t, l] : linhaDoTopo)
            if (t <= topo + 1e-6) n = l;
        return n;
    };
    QStringList linhas;
    for (const ReportItem& it : page.items) {
        if (!it.isText() || it.angle != 0) continue;
        const QString texto = it.text.simplified();
        if (texto.isEmpty()) continue;
        const int linha = linhaDe(it.rect.top());
        const int inicio = std::max(0, int(std::floor(it.rect.left() / kColuna + 0.25)));
        // Columns are 9.6 px wide: a box at 96 px and 80 px wide starts at column 10 and holds 8
        // characters.
        const int largura = std::max(1, int(std::floor(it.rect.width() / kColuna + 0.25)));
        // Without `clip` a long text keeps its full length and may run past its box.
        QString t = it.clip ? texto.left(largura) : texto;
        int col = inicio;
        if (t.size() < largura) {
            // In that box "12,50" starts at column 13 when right-aligned and at column 11 when
            // centred.
            if (it.alignment & Qt::AlignRight) col = inicio + largura - int(t.size());
            else if (it.alignment & Qt::AlignHCenter) col = inicio + (largura - int(t.size())) / 2;
        }
        while (linhas.size() <= linha) linhas.append(QString());
        QString& l = linhas[linha];
        // The line is padded first so that the replacement below has characters to overwrite.
        // Texts that meet in the same columns leave the later one standing.
        if (l.size() < col + t.size()) l = l.leftJustified(col + int(t.size()), QLatin1Char(' '));
        l.replace(col, t.size(), t);
    }
    for (QString& l : linhas) {
        while (l.endsWith(QLatin1Char(' '))) l.chop(1);
    }
    return linhas;
}

QByteArray ReportDocumentAsText(const ReportDocument& doc)
{
    QByteArray saida;
    for (const ReportPage& p : doc.pages) {
        for (const QString& l : ReportPageAsText(p)) saida += QStringToCp1252(l) + "\r\n";
        // The form feed ejects the page and is written after the last one too, and after a page
        // without text.
        saida += '\f';
    }
    return saida;
}

void PrintReportDocument(const ReportDocument& doc, QPrinter& printer)
{
    // Full-page mode puts the origin at the corner of the paper, where item positions count from;
    // otherwise the printer's margins would shift the contents.
    printer.setFullPage(true);
    if (!doc.title.isEmpty()) printer.setDocName(doc.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão na impressora %1").arg(printer.printerName()));
    const qreal dpi = printer.resolution();
    // Qt reports 0 for both ends when no range was chosen, which here means the whole document.
    // From 3 with no end in a document of 5 pages prints 3, 4 and 5, and an end beyond the last
    // page is brought back to it.
    int from = printer.fromPage(), to = printer.toPage();
    if (from <= 0) from = 1;
    if (to <= 0 || to > doc.pageCount()) to = doc.pageCount();
    for (int i = from; i <= to; ++i) {
        // Starting the painter already opened the first sheet, so a new one is needed only between
        // pages.
        if (i > from) printer.newPage();
        PaintReportPage(painter, doc.pages[size_t(i - 1)], dpi);
    }
    painter.end();
}
