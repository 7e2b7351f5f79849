/*
 * Pins down how a mask and a value become Brazilian text, with dots between thousands and a comma
 * before the decimals. ReportFormat is tried first with number masks, then with dates, empty masks
 * and values that a number mask cannot use. The last test covers the two converters that turn a
 * field's value into money or a double, and shows that unusable input gives an empty optional.
 */
#include <gtest/gtest.h>

#include "platform/report/ReportFormat.h"
#include "ReportTestSupport.h"

namespace {

// The QVariant lets one table feed doubles, ints and decimal text through the same masks.
struct Case {
    const char* mask;
    QVariant value;
    const char* expected;
};

TEST(ReportFormat, NumberMasksInBrazilianStyle)
{
    // In a mask the comma asks for thousands groups and the dot starts the decimals, the reverse
    // of the printed signs. A 0 forces a digit and a # drops it, so 0.5 under #.## prints ,5.
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", QStringLiteral("1234567.8900"), "1.234.567,89"},
        {"#,##0.00", 0.0, "0,00"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", QStringLiteral("-0.0010"), "0,00"},
        {"R$ #,##0.00", 1500, "R$ 1.500,00"},
        {"R$ ##,##0.00", QStringLiteral("12.3450"), "R$ 12,35"},  // half away from zero, exact on text
        {"#,##0.00", 2.675, "2,68"},                              // as written, not as stored in binary
        {"0.00 %", 12.5, "12,50 %"},
        {"0.00%", 7, "7,00%"},                                    // percent sign is a literal: no scaling
        {"0.0", QStringLiteral("3.25"), "3,3"},
        {"#,##0.000", 1.2344, "1,234"},
        {"000", 7, "007"},
        {"000,000,000", 1234, "000.001.234"},
        {",0.00", 98765.4, "98.765,40"},
        {"-,0.00", 5, "-5,00"},
        {"+,0.00", 5, "+5,00"},
        {"#.##", 0.5, ",5"},
        {"#,##0.00;(#,##0.00)", -3, "(3,00)"},
        {"#,##0.00;-#,##0.00;Zero", 0, "Zero"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportFormat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected)) << c.mask << " " << c.value.toString().toStdString();
}

TEST(ReportFormat, DatesAndDefaults)
{
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(ReportFormat(QStringLiteral("dd/mm/yyyy"), dt.date()), QStringLiteral("07/03/2026"));
    EXPECT_EQ(ReportFormat(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dt), QStringLiteral("07/03/2026 09:05:04"));
    EXPECT_EQ(ReportFormat(QStringLiteral("DD/MM/YYYY hh:mm"), dt), QStringLiteral("07/03/2026 09:05"));  // m after h: minutes
    EXPECT_EQ(ReportFormat(QStringLiteral("mmmm 'de' yyyy"), dt), QStringLiteral("março de 2026"));
    EXPECT_EQ(ReportFormat(QString(), dt.date()), QStringLiteral("07/03/2026"));
    EXPECT_EQ(ReportFormat(QString(), dt), QStringLiteral("07/03/2026 09:05:04"));
    EXPECT_EQ(ReportFormat(QString(), 2.5), QStringLiteral("2,5"));
    EXPECT_EQ(ReportFormat(QString(), QStringLiteral("Cliente")), QStringLiteral("Cliente"));
    // A null value prints nothing, where a zero under this mask prints 0,00.
    EXPECT_EQ(ReportFormat(QStringLiteral("#,##0.00"), QVariant()), QString());
    // A text that is not a number prints as it is under a number mask.
    EXPECT_EQ(ReportFormat(QStringLiteral("#,##0.00"), QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST(ReportFormat, NumericValuesOfFields)
{
    // raw() counts ten-thousandths: 10.1 x 10000 = 101000.
    EXPECT_EQ(ReportMoneyValue(QStringLiteral("10.1000"))->raw(), 101000);
    EXPECT_EQ(ReportMoneyValue(0.1)->raw(), 1000);
    EXPECT_FALSE(ReportMoneyValue(QStringLiteral("x")).has_value());
    EXPECT_FALSE(ReportDoubleValue(QVariant()).has_value());
    EXPECT_DOUBLE_EQ(*ReportDoubleValue(QStringLiteral("2,5")), 2.5);
}

}  // namespace
