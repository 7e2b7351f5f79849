/*
 * Builds fixed-width text records field by field and compares the finished line, character by
 * character. Each field states its 1-based start and its width, and must begin right where the
 * previous one ended, so calls run from left to right. A value that can't be represented in its
 * width raises an error at the call, and toString() refuses a record that hasn't reached its
 * declared length.
 */
#include <gtest/gtest.h>

#include "platform/FixedRecord.h"

TEST(FixedRecord, BuildsALineOfExactlyItsWidth)
{
    FixedRecord r(20, QStringLiteral("Teste"));
    r.literal(1, QStringLiteral("0"))
        .number(2, 5, 42)
        .text(7, 6, QStringLiteral("José da Silva"))
        .textRight(13, 3, QStringLiteral("7"))
        .date(16, 4, QDate(2024, 3, 1), QStringLiteral("ddMM"))
        .blanks(20, 1);
    ASSERT_TRUE(r.isComplete());
    // Cut by field: "0", "00042", "José d", "  7", "0103" and one blank. The text was cut from the
    // right to 6 characters, the number zero-filled to 5.
    EXPECT_EQ(r.toString(), QStringLiteral("000042José d  70103 "));
    EXPECT_EQ(r.toString().size(), 20);
}

TEST(FixedRecord, RefusesValuesThatDoNotFitAndNeverHandsOutAWrongWidth)
{
    struct Case {
        const char* what;
        std::function<void(FixedRecord&)> fill;
    } cases[] = {
        {"number too wide", [](FixedRecord& r) { r.number(1, 3, 1234); }},
        {"digits too wide", [](FixedRecord& r) { r.number(1, 3, QStringLiteral("1234")); }},
        {"negative number", [](FixedRecord& r) { r.number(1, 3, -1); }},
        {"not a number", [](FixedRecord& r) { r.number(1, 3, QStringLiteral("12A")); }},
        {"gap before the field", [](FixedRecord& r) { r.text(2, 3, QStringLiteral("x")); }},
        {"overlap with the previous field",
         [](FixedRecord& r) { r.text(1, 3, QStringLiteral("abc")).text(3, 2, QStringLiteral("de")); }},
        {"field past the end", [](FixedRecord& r) { r.text(1, 11, QStringLiteral("x")); }},
        {"date of another width",
         [](FixedRecord& r) { r.date(1, 6, QDate(2024, 3, 1), QStringLiteral("ddMMyyyy")); }},
    };
    for (const auto& c : cases) {
        FixedRecord r(10, QStringLiteral("Teste"));
        EXPECT_THROW(c.fill(r), FixedRecordError) << c.what;
        // A caller that swallows the first exception still gets no line, since the record is short
        // of its 10 characters.
        EXPECT_THROW(r.toString(), FixedRecordError) << c.what;
    }
}

TEST(FixedRecord, IncompleteRecordIsRefusedAndHandlerDecidesTheException)
{
    struct Mine {};
    // The handler replaces the default FixedRecordError, so its own exception type reaches the
    // caller.
    FixedRecord r(10, QStringLiteral("Trailer"), [](const QString&) { throw Mine{}; });
    r.text(1, 9, QStringLiteral("abc"));
    EXPECT_THROW(r.toString(), Mine);
    EXPECT_THROW(r.number(10, 1, 99), Mine);
    // The refused 99 didn't use up position 10, so a value that fits can still complete the
    // record.
    r.number(10, 1, 9);
    EXPECT_EQ(r.toString().size(), 10);
}

TEST(FixedRecord, LeadingZerosMayGoButSignificantDigitsMayNot)
{
    FixedRecord r(5);
    r.number(1, 5, QStringLiteral("0000012345"));
    EXPECT_EQ(r.toString(), QStringLiteral("12345"));
}

TEST(FixedRecord, TextsAreCleanedSoEveryCharacterIsOneByteAndNoLineBreakSlipsIn)
{
    FixedRecord r(8);
    // CR and LF become one blank each and the emoji a single "?", which leaves 6 characters and
    // two blanks of padding.
    r.text(1, 8, QStringLiteral("a\r\nb") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("c"));
    EXPECT_EQ(r.toString(), QStringLiteral("a  b?c  "));

    FixedRecord decomposto(4);
    // The c and its combining cedilla are composed into one character; counted apart they would
    // need 5 places.
    decomposto.text(1, 4, QStringLiteral("Sa") + QStringLiteral("c\u0327") + QStringLiteral("a"));
    EXPECT_EQ(decomposto.toString(), QStringLiteral("Saça"));
}

// The bank layouts' two date forms, day and month zero-filled, the year in four or two digits,
// after a text field; a null date is zeros.
TEST(FixedRecord, DatesInTheLayoutsFormsAreDayMonthAndYear)
{
    struct Case {
        QDate data;
        const char* longo;
        const char* curto;
    } cases[] = {
        {QDate(2026, 1, 9), "x09012026", "x090126"},
        {QDate(1999, 12, 31), "x31121999", "x311299"},
        {QDate(2000, 2, 29), "x29022000", "x290200"},
        {QDate(2100, 10, 1), "x01102100", "x011000"},
        {QDate(), "x00000000", "x000000"},
    };
    for (const Case& c : cases) {
        FixedRecord longo(9), curto(7);
        longo.text(1, 1, QStringLiteral("x")).date(2, 8, c.data, QStringLiteral("ddMMyyyy"));
        curto.text(1, 1, QStringLiteral("x")).date(2, 6, c.data, QStringLiteral("ddMMyy"));
        EXPECT_EQ(longo.toString(), QLatin1String(c.longo));
        EXPECT_EQ(curto.toString(), QLatin1String(c.curto));
    }
}
