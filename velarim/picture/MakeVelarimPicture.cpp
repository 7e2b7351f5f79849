// Draws the please-wait picture and the program icons of Velarim.
//
// The files it writes are kept with the sources (velarim/images) and built into the program
// as resources; run this again only to change them:
//   ninja velarim_picture && QT_QPA_PLATFORM=offscreen bin/velarim_picture <source>/velarim/images
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QBuffer>
#include <QtMath>

#include <cstdio>

namespace {

// The window's tests expect exactly this picture size, both in the label and in the embedded file.
constexpr int Width = 215;
constexpr int Height = 44;
// 96 / 0.0254 m is 3779.5, rounded up.
constexpr int DotsPerMeter96 = 3780;  // 96 dots per inch

const QString Title = QStringLiteral("Aguarde");
const QString Line = QStringLiteral("Processando a operação solicitada...");

// A ring of dots fading from dark to light grey, the leading one red.
void drawRing(QPainter& p, QPointF centre, qreal ringRadius, qreal dotRadius, int dots)
{
    // Without an outline each dot keeps its exact radius. The painter is left without a pen, so a
    // caller that draws text afterwards must set one.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < dots; ++i) {
        // y grows downwards, so -90 degrees is the top and the dots run clockwise from there, 30
        // degrees apart when there are 12.
        const qreal angle = -M_PI / 2 + 2 * M_PI * i / dots;
        const QPointF at(centre.x() + ringRadius * qCos(angle), centre.y() + ringRadius * qSin(angle));
        QColor colour;
        if (i == 0) {
            colour = QColor(0xD0, 0x1F, 0x1F);
        } else {
            // With 12 dots, dot 1 gets grey 192 and dot 11 gets 119, so the ring darkens clockwise
            // until it meets the red dot. Multiplying before dividing keeps the integer steps
            // even.
            const int grey = 0x70 + (0xC8 - 0x70) * (dots - i) / dots;
            colour = QColor(grey, grey, grey);
        }
        p.setBrush(colour);
        p.drawEllipse(at, dotRadius, dotRadius);
    }
}

// Tries sizes from the largest down to 7 pixels and takes the first whose text fits the width; the
// height is not checked.
QFont fittingFont(const QString& family, bool bold, int largestPixels, const QString& text, int width)
{
    QFont f(family);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    for (int px = largestPixels; px > 6; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(text) <= width)
            return f;
    }
    // Reached when even 7 pixels is too wide, in which case the text may overrun, or when
    // largestPixels is 6 or less and the loop never ran.
    f.setPixelSize(7);
    return f;
}

QImage drawPicture()
{
    QImage img(Width, Height, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(DotsPerMeter96);
    img.setDotsPerMeterY(DotsPerMeter96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The ring reaches 14 + 2.6 = 16.6 pixels from its centre, so it ends near x = 38, clear of
    // the text at 44. The picture's test looks for red left of x = 44 and dark letters right of
    // it.
    drawRing(p, QPointF(21.5, 22), 14, 2.6, 12);

    const int textLeft = 44;
    const int textWidth = Width - textLeft - 3;
    const QFont titleFont = fittingFont(QStringLiteral("DejaVu Sans"), true, 17, Title, textWidth);
    const QFont lineFont = fittingFont(QStringLiteral("DejaVu Sans Condensed"), false, 10, Line, textWidth);
    p.setFont(titleFont);
    p.setPen(QColor(0x45, 0x45, 0x45));
    // The point is the left end of the baseline, not the top of the text.
    p.drawText(QPoint(textLeft, 22), Title);
    p.setFont(lineFont);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawText(QPoint(textLeft + 1, 36), Line);
    return img;
}

// A small Exif block (little-endian TIFF, one directory: orientation and resolution unit),
// placed right after the JFIF header.
QByteArray exifSegment()
{
    QByteArray tiff;
    auto u16 = [&](quint16 v) { tiff.append(char(v & 0xFF)); tiff.append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) tiff.append(char((v >> (8 * i)) & 0xFF)); };
    tiff.append("II", 2);
    u16(42);
    u32(8);          // first directory right after the header
    u16(2);          // two entries
    u16(0x0112); u16(3); u32(1); u16(1); u16(0);  // orientation: normal
    u16(0x0128); u16(3); u32(1); u16(2); u16(0);  // resolution unit: inch
    u32(0);          // no further directory

    // The explicit length of 6 keeps the two zero bytes; without it the array would stop at the
    // first one.
    QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray seg;
    seg.append(char(0xFF));
    seg.append(char(0xE1));
    // The length counts its own two bytes but not the marker: 6 + 38 + 2 = 46 here. It is written
    // high byte first, unlike the little-endian TIFF data inside.
    const int len = payload.size() + 2;
    seg.append(char(len >> 8));
    seg.append(char(len & 0xFF));
    return seg + payload;
}

// Returns an empty array when encoding fails or the result does not start as a JPEG; main treats
// that as a failure.
QByteArray encodeJpeg(const QImage& img, int quality)
{
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    w.setQuality(quality);
    if (!w.write(img))
        return {};
    buf.close();
    // SOI, then the JFIF APP0 segment; the Exif segment goes after it.
    if (data.size() < 4 || uchar(data[0]) != 0xFF || uchar(data[1]) != 0xD8)
        return {};
    int insertAt = 2;
    // The APP0 length is counted from offset 4, so a length of 16 puts the Exif segment at offset
    // 20. With no APP0 it goes straight after SOI.
    if (uchar(data[2]) == 0xFF && uchar(data[3]) == 0xE0)
        insertAt = 4 + ((uchar(data[4]) << 8) | uchar(data[5]));
    data.insert(insertAt, exifSegment());
    return data;
}

QImage drawIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
    // At size 16 this gives 8 dots of radius 1.36 on a ring of radius 5.28, which stays inside the
    // white disc of radius 7.5.
    drawRing(p, QPointF(s / 2, s / 2), s * 0.33, qMax<qreal>(1.0, s * 0.085), size < 24 ? 8 : 12);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Qt has already removed the options it recognises, so the two entries expected are the
    // program and the folder.
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: velarim_picture <output folder>\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create the output folder\n");
        return 1;
    }

    const QByteArray jpeg = encodeJpeg(drawPicture(), 85);
    if (jpeg.isEmpty() || !writeFile(out.filePath(QStringLiteral("Aguarde.jpg")), jpeg)) {
        std::fprintf(stderr, "cannot write the picture\n");
        return 1;
    }
    std::printf("Aguarde.jpg: %d bytes\n", int(jpeg.size()));

    // The picture is already written by now, and a failure here leaves it and any earlier icons in
    // place.
    for (int size : {16, 24, 32, 48, 64, 96}) {
        const QString name = QStringLiteral("Velarim-%1.png").arg(size);
        if (!drawIcon(size).save(out.filePath(name), "png")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
