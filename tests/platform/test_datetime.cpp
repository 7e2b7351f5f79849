/*
 * Checks a date type held as a floating-point count of days from 30/12/1899, with the time of day
 * as the fraction. The first tests fix the stored number and how it splits into Qt dates and
 * times; the rest build on that with arithmetic, encoding, month steps and calendar questions.
 * Many expected values come from EncodeDate through a short helper, so a fault there shows up in
 * several tests at once.
 */
#include <gtest/gtest.h>
#include "platform/DateTime.h"
#include "platform/Formats.h"

namespace {

// An impossible date makes EncodeDate throw, so a mistyped expectation fails the test instead of
// comparing with some other day.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

} // namespace

TEST(TDateTime, CountsDaysFromTheEmptyDate)
{
    // Zero is the empty value, so 30/12/1899 itself cannot be told from no date. toQDate still
    // returns that day, while toQDateOrNull returns an invalid date.
    EXPECT_TRUE(TDateTime().isEmpty());
    EXPECT_TRUE(TDateTime(QDate(1899, 12, 30)).isEmpty());
    EXPECT_TRUE(TDateTime(QDate()).isEmpty());
    EXPECT_TRUE(TDateTime(QDateTime()).isEmpty());
    EXPECT_EQ(TDateTime().toQDate(), QDate(1899, 12, 30));
    EXPECT_FALSE(TDateTime().toQDateOrNull().isValid());
    EXPECT_EQ(TDateTime(QDate(1900, 1, 1)).value(), 2.0);
    EXPECT_EQ(TDateTime(QDate(2025, 1, 1)).value(), 45658.0);
    EXPECT_EQ(TDateTime(QDate(2025, 1, 1), QTime(12, 0)).value(), 45658.5);
    EXPECT_EQ(TDateTime::fromTime(QTime(6, 0)).value(), 0.25);
    // One millisecond is about 0.0000000116 of a day, and it must already count as not empty.
    EXPECT_FALSE(TDateTime::fromTime(QTime(0, 0, 0, 1)).isEmpty());
}

TEST(TDateTime, ConvertsToAndFromQtTypes)
{
    const QDateTime qdt(QDate(2026, 3, 5), QTime(8, 7, 9, 45));
    const TDateTime v(qdt);
    EXPECT_EQ(v.toQDateTime(), qdt);
    EXPECT_EQ(v.toQDate(), QDate(2026, 3, 5));
    EXPECT_EQ(v.toQTime(), QTime(8, 7, 9, 45));
    EXPECT_EQ(v.Date().toQDateTime(), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(v.Time().toQTime(), QTime(8, 7, 9, 45));
    EXPECT_EQ(v.Time().toQDate(), QDate(1899, 12, 30));
    EXPECT_EQ(TDateTime(v.Date().toQDate(), v.Time().toQTime()), v);

    // Negative values: whole part is the day, the fraction (without sign) the time.
    EXPECT_EQ(TDateTime(-1.25).toQDate(), QDate(1899, 12, 29));
    // The fraction counts forward from midnight even below zero: -1.25 is day -1 at 06:00, a later
    // moment than -1.0 although the number is smaller.
    EXPECT_EQ(TDateTime(-1.25).toQTime(), QTime(6, 0));
    EXPECT_EQ(TDateTime(-0.5).toQDate(), QDate(1899, 12, 30));
    EXPECT_EQ(TDateTime(-0.5).toQTime(), QTime(12, 0));
    EXPECT_EQ(TDateTime(QDate(1899, 12, 29), QTime(6, 0)).value(), -1.25);

    // A fraction a hair below midnight rounds to the next day in both parts.
    const TDateTime almost(45658.0 + (86400000.0 - 0.4) / 86400000.0);
    // The value lies 0.4 ms before midnight. If only the time were rounded, the result would be 1
    // January at 00:00, almost a whole day early.
    EXPECT_EQ(almost.toQDate(), QDate(2025, 1, 2));
    EXPECT_EQ(almost.toQTime(), QTime(0, 0));
    EXPECT_EQ(almost.Date().toQDate(), QDate(2025, 1, 2));
}

TEST(TDateTime, ComparesAndAddsDays)
{
    const TDateTime a = D(2026, 1, 31);
    EXPECT_LT(a, D(2026, 2, 1));
    EXPECT_EQ(a + 1, D(2026, 2, 1));
    EXPECT_EQ(a - 31, D(2025, 12, 31));
    EXPECT_EQ(D(2026, 3, 1) - D(2026, 2, 1), 28.0);
    EXPECT_EQ(IncDay(a, -31), D(2025, 12, 31));
    TDateTime b = a;
    b += 0.5;
    EXPECT_EQ(b.toQTime(), QTime(12, 0));
    EXPECT_NE(a, b);
    EXPECT_EQ(TDateTime(0.0), TDateTime());
}

TEST(TDateTime, EncodesAndDecodes)
{
    int y, m, d, h, n, s, z;
    DecodeDate(EncodeDateTime(2024, 2, 29, 23, 59, 58, 999), y, m, d);
    DecodeTime(EncodeDateTime(2024, 2, 29, 23, 59, 58, 999), h, n, s, z);
    // The last millisecond of a leap day catches truncation: a value read slightly low would give
    // 998. Comparing vectors shows all seven parts on failure.
    EXPECT_EQ(std::vector<int>({y, m, d, h, n, s, z}), std::vector<int>({2024, 2, 29, 23, 59, 58, 999}));
    EXPECT_EQ(YearOf(D(2026, 7, 4)), 2026);
    EXPECT_EQ(MonthOf(D(2026, 7, 4)), 7);
    EXPECT_EQ(DayOf(D(2026, 7, 4)), 4);

    // Years 0 and 10000 sit just outside the accepted range. The loop holds both entry points to
    // the same rule: one returns false where the other throws.
    struct Bad { int y, m, d; } bad[] = {{2026, 2, 29}, {2025, 13, 1}, {2025, 0, 1}, {2025, 4, 31}, {0, 1, 1}, {10000, 1, 1}};
    for (const auto& b : bad) {
        TDateTime r;
        EXPECT_FALSE(TryEncodeDate(b.y, b.m, b.d, r)) << b.y << "-" << b.m << "-" << b.d;
        EXPECT_THROW(EncodeDate(b.y, b.m, b.d), EConvertError);
    }
    EXPECT_THROW(EncodeTime(24, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(10, 60, 0), EConvertError);
    EXPECT_EQ(EncodeTime(18, 0, 0).value(), 0.75);
}

TEST(TDateTime, IncMonthClampsToTheLastDay)
{
    // The day is kept where the target month has it and otherwise cut to its last day. Going back
    // 13 months from January 2026 crosses two year ends, to December 2024.
    struct Case { TDateTime from; int months; TDateTime expected; } cases[] = {
        {D(2024, 1, 31), 1, D(2024, 2, 29)},
        {D(2025, 1, 31), 1, D(2025, 2, 28)},
        {D(2026, 3, 31), -1, D(2026, 2, 28)},
        {D(2026, 5, 31), 1, D(2026, 6, 30)},
        {D(2026, 11, 15), 3, D(2027, 2, 15)},
        {D(2026, 1, 15), -13, D(2024, 12, 15)},
        {D(2026, 12, 31), -12, D(2025, 12, 31)},
        {D(2024, 2, 29), 12, D(2025, 2, 28)},
        {D(2026, 8, 10), 0, D(2026, 8, 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncMonth(c.from, c.months).toQDate(), c.expected.toQDate())
            << c.from.toQDate().toString(Qt::ISODate).toStdString() << " + " << c.months;

    const TDateTime withTime(QDate(2025, 1, 31), QTime(10, 30));
    // Without a count the step is one month, or one year for IncYear, and the time of day is kept.
    EXPECT_EQ(IncMonth(withTime).toQDateTime(), QDateTime(QDate(2025, 2, 28), QTime(10, 30)));
    EXPECT_EQ(IncYear(D(2024, 2, 29)).toQDate(), QDate(2025, 2, 28));
}

TEST(TDateTime, CalendarHelpers)
{
    EXPECT_EQ(DaysBetween(D(2026, 3, 10), D(2026, 3, 1)), 9);
    EXPECT_EQ(DaysBetween(D(2026, 3, 1), D(2026, 3, 10)), 9);
    // Only full 24-hour periods count: from 1 March 12:00 to 10 March 06:00 is 8.75 days, which
    // gives 8, although the calendar dates are nine apart.
    EXPECT_EQ(DaysBetween(TDateTime(QDate(2026, 3, 10), QTime(6, 0)), TDateTime(QDate(2026, 3, 1), QTime(12, 0))), 8);
    EXPECT_EQ(DaysBetween(D(2026, 3, 1), D(2026, 3, 1)), 0);
    EXPECT_EQ(DaysBetween(TDateTime(-1.25), TDateTime(0.25)), 1);  // 29/12 06:00 to 30/12 06:00

    // Numbering runs from Sunday as 1 to Saturday as 7, unlike QDate::dayOfWeek, where Monday is
    // 1.
    EXPECT_EQ(DayOfWeek(D(2026, 12, 13)), 1);  // Sunday
    EXPECT_EQ(DayOfWeek(D(2026, 12, 16)), 4);  // Wednesday
    EXPECT_EQ(DayOfWeek(D(2026, 12, 19)), 7);  // Saturday
    EXPECT_EQ(DayOfWeek(TDateTime()), 7);      // 30/12/1899 was a Saturday

    const TDateTime mid(QDate(2024, 2, 15), QTime(14, 0));
    EXPECT_EQ(StartOfTheMonth(mid).toQDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    EXPECT_EQ(EndOfTheMonth(mid).toQDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
    // The end of the month is its last millisecond and must stay below the next day, so that a
    // range closed with it leaves out 1 March.
    EXPECT_LT(EndOfTheMonth(mid), D(2024, 3, 1));

    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2025));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2025, 2), 28);
    EXPECT_EQ(DaysInMonth(2026, 4), 30);
    // A month outside 1 to 12 gives 0 days here instead of an exception, unlike EncodeDate.
    EXPECT_EQ(DaysInAMonth(2026, 13), 0);
    EXPECT_EQ(DaysInMonth(D(2026, 12, 15)), 31);
}
