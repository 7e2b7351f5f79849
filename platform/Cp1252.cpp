/*
 * Converts between Qt strings and one-byte Windows-1252 text, and reads and writes files in that
 * encoding. Decoding and encoding share one table for bytes 0x80 to 0x9F, so the two directions
 * stay in step. DecodeUtf8OrCp1252 runs the strict UTF-8 check first and falls back to the code
 * page. Whole-file writes end in writeBytes, while appending opens the file itself; both turn a
 * failure into EFileError.
 */
#include "platform/Cp1252.h"
#include "platform/PrivateFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Code points of the bytes 0x80..0x9F. The unassigned bytes keep their own number.
const char16_t HighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// The byte of a character, or -1 when the code page has none.
int byteOf(char16_t u)
{
    // Outside 0x80..0x9F the byte equals the code point. Inside that range only the table decides:
    // U+0081 finds its own entry, but U+0080 gives -1 because byte 0x80 belongs to the euro sign.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (HighTable[i] == u) return 0x80 + i;
    return -1;
}

QString normalisedLines(const QString& text)
{
    QString t = text;
    // CR LF pairs must go first; replacing lone CRs before them would turn each pair into two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QString erro;
    if (!WritePrivateFile(path, bytes, &erro))
        throw EFileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, erro));
}

} // namespace

QString Cp1252ToQString(const QByteArray& bytes)
{
    QString s;
    s.resize(bytes.size());
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b >= 0x80 && b <= 0x9F ? HighTable[b - 0x80] : char16_t(b));
    }
    return s;
}

QByteArray QStringToCp1252(const QString& text)
{
    const QString t = text.normalized(QString::NormalizationForm_C);
    QByteArray out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        // A surrogate without its partner is not caught here; byteOf finds no byte for it, so it
        // also becomes one '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < t.size() && QChar::isLowSurrogate(t[i + 1].unicode())) {
            out += '?';  // one character outside the plane, one mark
            ++i;
            continue;
        }
        const int b = byteOf(u);
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

QByteArray Utf8ToCp1252(const QByteArray& utf8) { return QStringToCp1252(QString::fromUtf8(utf8)); }
QByteArray Cp1252ToUtf8(const QByteArray& bytes) { return Cp1252ToQString(bytes).toUtf8(); }

bool CanEncodeCp1252(const QString& text)
{
    // Composed just as QStringToCp1252 does, so the answer matches what encoding would really
    // write.
    const QString t = text.normalized(QString::NormalizationForm_C);
    for (QChar c : t)
        if (byteOf(c.unicode()) < 0) return false;
    return true;
}

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) { ++i; continue; }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;  // continuation byte, overlong lead (C0, C1) or above F4
        // The last continuation byte sits at i + extra and must lie inside the array; checking
        // here keeps the loop below from reading past the end.
        if (i + extra >= n) return false;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A7 starts with 3, then (3 << 6) | 0x27
            // gives 0xE7, "ç".
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Two-byte forms need no test, as leads from C2 up already give at least 0x80. E0 80 80
        // decodes to 0 and is refused here.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;  // overlong
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;                                // surrogate
        if (cp > 0x10FFFF) return false;
        i += extra + 1;
    }
    return true;
}

QString DecodeUtf8OrCp1252(const QByteArray& bytes, bool* wasUtf8)
{
    const bool utf8 = isValidUtf8(bytes);
    if (wasUtf8) *wasUtf8 = utf8;
    if (!utf8) return Cp1252ToQString(bytes);
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    return QString::fromUtf8(b);
}

QString ReadCp1252TextFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(path, f.errorString()));
    return Cp1252ToQString(f.readAll());
}

QStringList ReadCp1252Lines(const QString& path)
{
    const QString text = normalisedLines(ReadCp1252TextFile(path));
    // Splitting an empty text would give one empty line, so an empty file is answered with no
    // lines.
    if (text.isEmpty()) return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only the piece after the final break is dropped: "a\n\n" splits into "a", "", "" and returns
    // "a", "".
    if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
    return lines;
}

void WriteCp1252TextFile(const QString& path, const QString& text)
{
    // Bringing every break to LF first keeps an existing CR LF from becoming CR CR LF below.
    QString t = normalisedLines(text);
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    writeBytes(path, QStringToCp1252(t));
}

void WriteCp1252Lines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        // Line breaks inside an item are not converted here, unlike in WriteCp1252TextFile.
        bytes += QStringToCp1252(line);
        bytes += "\r\n";
    }
    writeBytes(path, bytes);
}

void AppendCp1252Line(const QString& path, const QString& line)
{
    QFile f(path);
    const QByteArray bytes = QStringToCp1252(line) + "\r\n";
    // A write that takes fewer bytes than asked counts as a failure too.
    if (!OpenPrivateFile(f, QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size())
        throw EFileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, f.errorString()));
}
