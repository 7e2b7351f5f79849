// TDateTime: a date and time held as the number of days since 30/12/1899, the
// fraction being the time of day (0.5 = noon). The value 0 is the empty date
// ("not informed"). This is the form every stored date and every date routine of
// the program works with; conversions to and from Qt's types are local wall-clock
// values, with no time-zone conversion.
//
// Negative values keep the historical meaning: the whole part is the day and the
// fraction, taken without its sign, is the time (-1.25 is 29/12/1899 06:00).
#pragma once

#include <compare>
#include <QDate>
#include <QDateTime>
#include <QTime>

class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr TDateTime(double days) : v_(days) {}
    // An invalid QDate / QDateTime gives the empty date (0).
    TDateTime(const QDate& date);
    TDateTime(const QDate& date, const QTime& time);
    TDateTime(const QDateTime& dateTime);

    static TDateTime fromDate(const QDate& date) { return TDateTime(date); }
    // A time of day alone: the date part is 0 (30/12/1899). An invalid QTime gives 0.
    static TDateTime fromTime(const QTime& time);
    static TDateTime fromDateTime(const QDateTime& dateTime) { return TDateTime(dateTime); }

    constexpr double value() const { return v_; }
    constexpr explicit operator double() const { return v_; }
    constexpr bool isEmpty() const { return v_ == 0.0; }

    // The date part (time 00:00) and the time part (date 0).
    TDateTime Date() const;
    TDateTime Time() const;

    // Qt values. The empty date converts to 30/12/1899 (use toQDateOrNull to get
    // an invalid QDate for it, e.g. to bind a NULL).
    QDate toQDate() const;
    QDate toQDateOrNull() const { return isEmpty() ? QDate() : toQDate(); }
    QTime toQTime() const;
    QDateTime toQDateTime() const;

    TDateTime addDays(double days) const { return TDateTime(v_ + days); }
    TDateTime& operator+=(double days) { v_ += days; return *this; }
    TDateTime& operator-=(double days) { v_ -= days; return *this; }
    friend TDateTime operator+(TDateTime d, double days) { return TDateTime(d.v_ + days); }
    friend TDateTime operator-(TDateTime d, double days) { return TDateTime(d.v_ - days); }
    // Difference in days (with fraction).
    friend double operator-(TDateTime a, TDateTime b) { return a.v_ - b.v_; }

    constexpr auto operator<=>(const TDateTime&) const = default;
    constexpr bool operator==(const TDateTime&) const = default;

private:
    double v_ = 0.0;
};

// Building and taking apart. EncodeDate / EncodeTime throw EConvertError
// (platform/Formats.h) on an impossible date or time; the Try forms return false.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// Calendar arithmetic. IncMonth keeps the time and clamps the day to the last day
// of the target month (31/01 + 1 month = 28/02 or 29/02).
TDateTime IncMonth(TDateTime value, int months = 1);
TDateTime IncYear(TDateTime value, int years = 1);
TDateTime IncDay(TDateTime value, int days = 1);
// Whole days between two moments, never negative (a partial day does not count).
int DaysBetween(TDateTime a, TDateTime b);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);
// First day of the month at 00:00:00.000 / last day of the month at 23:59:59.999.
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);  // 0 for a month outside 1..12
int DaysInMonth(int year, int month);
int DaysInMonth(TDateTime value);
