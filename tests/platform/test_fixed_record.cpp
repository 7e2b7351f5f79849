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
        EXPECT_THROW(r.toString(), FixedRecordError) << c.what;
    }
}

TEST(FixedRecord, IncompleteRecordIsRefusedAndHandlerDecidesTheException)
{
    struct Mine {};
    FixedRecord r(10, QStringLiteral("Trailer"), [](const QString&) { throw Mine{}; });
    r.text(1, 9, QStringLiteral("abc"));
    EXPECT_THROW(r.toString(), Mine);
    EXPECT_THROW(r.number(10, 1, 99), Mine);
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
    r.text(1, 8, QStringLiteral("a\r\nb") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("c"));
    EXPECT_EQ(r.toString(), QStringLiteral("a  b?c  "));

    FixedRecord decomposto(4);
    decomposto.text(1, 4, QStringLiteral("Sa") + QStringLiteral("c\u0327") + QStringLiteral("a"));
    EXPECT_EQ(decomposto.toString(), QStringLiteral("Saça"));
}
