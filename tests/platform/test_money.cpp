#include <gtest/gtest.h>
#include "platform/Money.h"

TEST(Money, TenTimesOneTenthIsExactlyOne)
{
    Money sum;
    for (int i = 0; i < 10; ++i) sum += Money::parse("0.1");
    EXPECT_EQ(sum, Money(1));
    EXPECT_EQ(sum.raw(), 10000);
    Money fromDoubles;
    for (int i = 0; i < 10; ++i) fromDoubles += Money::fromDouble(0.1);
    EXPECT_EQ(fromDoubles.toSqlText(), "1.0000");
}

TEST(Money, ParsesBothDecimalStyles)
{
    struct Case { const char* text; int64_t raw; bool ok; } cases[] = {
        {"1234.5", 12345000, true}, {"1234,5", 12345000, true}, {"1.234,56", 12345600, true},
        {"1,234.56", 12345600, true}, {" R$ 10,00 ", 100000, true}, {"-0,0001", -1, true},
        {"0.00005", 1, true}, {"-0.00005", -1, true}, {"1e-05", 0, true}, {"12345678901234.5678", 123456789012345678, true},
        {"abc", 0, false}, {"", 0, false}, {"1.2.3", 1230000, true},
    };
    for (const auto& c : cases) {
        bool ok = false;
        Money m = Money::parse(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) EXPECT_EQ(m.raw(), c.raw) << c.text;
    }
}

TEST(Money, RoundingRulesAreExplicit)
{
    struct Case { const char* v; int d; Rounding r; const char* want; } cases[] = {
        {"2.125", 2, Rounding::HalfAwayFromZero, "2.13"}, {"2.125", 2, Rounding::HalfEven, "2.12"},
        {"2.135", 2, Rounding::HalfEven, "2.14"}, {"-2.125", 2, Rounding::HalfAwayFromZero, "-2.13"},
        {"-2.125", 2, Rounding::HalfEven, "-2.12"}, {"2.129", 2, Rounding::Truncate, "2.12"},
        {"-2.129", 2, Rounding::Truncate, "-2.12"}, {"2.121", 2, Rounding::Up, "2.13"},
        {"-2.121", 2, Rounding::Floor, "-2.13"}, {"2.5", 0, Rounding::HalfEven, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::parse(c.v).rounded(c.d, c.r).toSqlText(c.d), c.want) << c.v;
}

TEST(Money, MultiplicationIsExactBeforeRounding)
{
    EXPECT_EQ(Money::parse("3.3333").mul(Money(3)).toSqlText(), "9.9999");
    EXPECT_EQ(Money::parse("0.0001").mul(Money::parse("0.5")).toSqlText(), "0.0000");  // half even
    EXPECT_EQ(Money::parse("0.0001").mul(Money::parse("0.5"), Rounding::HalfAwayFromZero).toSqlText(), "0.0001");
    EXPECT_EQ(Money(10).div(Money(3)).toSqlText(), "3.3333");
    EXPECT_EQ(Money(200).percent(Money::parse("17.5")).toSqlText(), "35.0000");
    EXPECT_THROW(Money(1).div(Money()), std::domain_error);
    EXPECT_THROW(Money::fromRaw(INT64_MAX) + Money::fromRaw(1), std::overflow_error);
}

TEST(Money, RoundDoubleWorksOnTheWrittenDecimal)
{
    EXPECT_DOUBLE_EQ(RoundDouble(2.675, 2, Rounding::HalfAwayFromZero), 2.68);
    EXPECT_DOUBLE_EQ(RoundDouble(1.005, 2, Rounding::HalfAwayFromZero), 1.01);
    EXPECT_DOUBLE_EQ(RoundDouble(0.125, 2, Rounding::HalfEven), 0.12);
    EXPECT_DOUBLE_EQ(RoundDouble(-1.5, 0, Rounding::HalfAwayFromZero), -2.0);
}
