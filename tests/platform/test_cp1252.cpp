/*
 * Pins the Windows-1252 conversions to exact bytes, first in memory and then through files in a
 * temporary folder. Expected bytes are spelled as hex escapes, so they do not come from the
 * converter being checked. The early tests need text and bytes to survive both directions; the
 * later ones fix what happens to characters without a byte and how UTF-8 is told from
 * Windows-1252. The file test reads raw bytes as well as decoded text, so line endings are checked
 * as they lie on disk.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include "platform/Cp1252.h"

namespace {

// Opened without QIODevice::Text, so CR LF arrives untranslated. A file that cannot be opened
// gives an empty array, which fails the comparison with the expected content.
QByteArray cp1252FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Cp1252, PortugueseTextRoundTrip)
{
    const QString text = QStringLiteral("Ação é ç ã õ ü €");
    // A hex escape runs on while hex digits follow; the "o" after \xE3 ends it, where a letter
    // from a to f would be swallowed.
    const QByteArray expected("A\xE7\xE3o \xE9 \xE7 \xE3 \xF5 \xFC \x80");
    EXPECT_EQ(QStringToCp1252(text), expected);
    EXPECT_EQ(Cp1252ToQString(expected), text);
    EXPECT_EQ(Utf8ToCp1252(text.toUtf8()), expected);
    EXPECT_EQ(Cp1252ToUtf8(expected), text.toUtf8());
    EXPECT_TRUE(CanEncodeCp1252(text));
}

TEST(Cp1252, TheHighTableAndEveryByteRoundTrip)
{
    struct Case { unsigned char byte; char16_t code; } cases[] = {
        {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020},
        {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152},
        {0x8E, 0x017D}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022},
        {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A},
        {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178},
        // unassigned bytes keep their own number
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        // Latin-1 half
        {0xA0, 0x00A0}, {0xC7, 0x00C7}, {0xFF, 0x00FF}, {0x7F, 0x007F},
    };
    for (const auto& c : cases) {
        const QByteArray b(1, char(c.byte));
        EXPECT_EQ(Cp1252ToQString(b), QString(QChar(c.code))) << int(c.byte);
        EXPECT_EQ(QStringToCp1252(QString(QChar(c.code))), b) << int(c.byte);
    }
    // Starts at the zero byte, so the conversions must go by length and not stop at a terminator.
    // Getting all 256 back also proves that no two bytes share a character.
    QByteArray all;
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(QStringToCp1252(Cp1252ToQString(all)), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // U+0080 has no byte because 0x80 is the euro sign, while U+0081 passes in the table above. In
    // the last case five UTF-16 units compose into three bytes.
    struct Case { QString text; QByteArray expected; } cases[] = {
        {QStringLiteral("日本"), "??"},
        {QString::fromUtf8("a\xF0\x9F\x98\x80z"), "a?z"},            // one character outside the plane, one mark
        {QString(QChar(0x0080)), "?"},                               // a C1 control the code page has not
        {QString(QChar(0x2264)), "?"},
        {QStringLiteral("c\u0327a\u0303o"), "\xE7\xE3o"},            // combining marks composed first
    };
    for (const auto& c : cases) EXPECT_EQ(QStringToCp1252(c.text), c.expected) << c.text.toStdString();
    EXPECT_FALSE(CanEncodeCp1252(QStringLiteral("preço ≤ 10")));
}

TEST(Cp1252, StrictUtf8Check)
{
    // The overlong forms all spell "/": C0 AF carries the bits of 0x2F, which fits in one byte. ED
    // A0 80 would be U+D800 and F4 90 80 80 would be U+110000.
    struct Case { QByteArray bytes; bool valid; } cases[] = {
        {"", true}, {"abc", true}, {QStringLiteral("Ação €").toUtf8(), true}, {"\xF0\x9F\x98\x80", true},
        {"\xEF\xBB\xBF" "abc", true},
        {"\xC3", false},                 // cut short
        {"\xE2\x82", false},
        {"\xC0\xAF", false},             // overlong
        {"\xE0\x80\xAF", false},
        {"\xF0\x80\x80\xAF", false},
        {"\xED\xA0\x80", false},         // surrogate
        {"\xF4\x90\x80\x80", false},     // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
        {"A\xE7\xE3o", false},           // Windows-1252 text
        {"\x80", false},
        {"\xC3\x28", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes.toHex().toStdString();

    bool utf8 = false;
    EXPECT_EQ(DecodeUtf8OrCp1252(QStringLiteral("São").toUtf8(), &utf8), QStringLiteral("São"));
    EXPECT_TRUE(utf8);
    // E3 announces a three-byte sequence but "o" cannot continue it, so the whole text is read as
    // Windows-1252 and the flag, true until now, must be cleared.
    EXPECT_EQ(DecodeUtf8OrCp1252("S\xE3o", &utf8), QStringLiteral("São"));
    EXPECT_FALSE(utf8);
    EXPECT_EQ(DecodeUtf8OrCp1252("\xEF\xBB\xBF" "abc"), QStringLiteral("abc"));
}

TEST(Cp1252, TextFilesUseCrLfAndNoByteOrderMark)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("remessa.txt"));

    WriteCp1252Lines(path, {QStringLiteral("Ação"), QStringLiteral("linha 2"), QString()});
    // The empty third item still gets its own CR LF, and reading back adds no fourth item after
    // the final line end.
    EXPECT_EQ(cp1252FileBytes(path), QByteArray("A\xE7\xE3o\r\nlinha 2\r\n\r\n"));
    EXPECT_EQ(ReadCp1252Lines(path), QStringList({QStringLiteral("Ação"), QStringLiteral("linha 2"), QString()}));

    WriteCp1252TextFile(path, QStringLiteral("a\nb\r\nc\rd"));
    // LF, CR LF and a lone CR each become one CR LF; nothing is added after "d".
    EXPECT_EQ(cp1252FileBytes(path), QByteArray("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(ReadCp1252TextFile(path), QStringLiteral("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(ReadCp1252Lines(path), QStringList({"a", "b", "c", "d"}));

    const QString log = dir.filePath(QStringLiteral("log.txt"));
    AppendCp1252Line(log, QStringLiteral("primeira é"));
    AppendCp1252Line(log, QStringLiteral("segunda"));
    EXPECT_EQ(cp1252FileBytes(log), QByteArray("primeira \xE9\r\nsegunda\r\n"));

    EXPECT_THROW(ReadCp1252TextFile(dir.filePath(QStringLiteral("nao-existe.txt"))), EFileError);
    // The folder "sem" does not exist, and the writers throw instead of creating it.
    EXPECT_THROW(WriteCp1252Lines(dir.filePath(QStringLiteral("sem/pasta.txt")), {"x"}), EFileError);
    EXPECT_THROW(AppendCp1252Line(dir.filePath(QStringLiteral("sem/pasta.txt")), "x"), EFileError);
}
