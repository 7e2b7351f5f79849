/*
 * Converts between a day count held as a double and Qt's date and time types, and does calendar
 * arithmetic on it. Reading goes through split(), which gives a day number and milliseconds, and
 * join() puts such a pair back, so the sign rule for days before day 0 has to match in both. Month
 * arithmetic takes the value apart into a QDate and a QTime and builds the result from them. Range
 * checks for encoding sit in the Try forms, which the throwing forms call.
 */
#include "platform/DateTime.h"
#include "platform/Formats.h"

#include <cmath>

namespace {

constexpr qint64 MSecsPerDay = 86400000;

qint64 epochJulianDay()
{
    static const qint64 jd = QDate(1899, 12, 30).toJulianDay();
    return jd;
}

// Splits a value into its day number (the whole part, towards zero) and the time
// of day in milliseconds, rounded to the nearest millisecond.
void split(double v, qint64& day, qint64& ms)
{
    // NaN and infinity become day 0 at midnight, because converting them to an integer below would
    // be undefined.
    if (!std::isfinite(v)) { day = 0; ms = 0; return; }
    const double whole = std::trunc(v);
    // The sign is dropped here: -1.25 gives day -1 and 0.25 * 86400000 = 21600000 ms, which is
    // 06:00.
    qint64 m = std::llround(std::fabs(v - whole) * double(MSecsPerDay));
    day = qint64(whole);
    // Rounding can reach a full day: 1.999999999999 gives 86400000 ms, which becomes day 2 at 0
    // ms. Callers thus get ms below 86400000, as QTime requires.
    if (m >= MSecsPerDay) {
        m -= MSecsPerDay;
        day += (v < 0 ? -1 : 1);
    }
    ms = m;
}

// Inverse of split(): before day 0 the fraction is subtracted, so day -1 with 21600000 ms gives
// -1.25.
double join(qint64 day, qint64 ms)
{
    const double frac = double(ms) / double(MSecsPerDay);
    return day < 0 ? double(day) - frac : double(day) + frac;
}

// Milliseconds on a straight time line (day 0 at 00:00 = 0), so that negative
// values compare and subtract as the moments they stand for.
qint64 timeline(TDateTime v)
{
    qint64 day, ms;
    split(v.value(), day, ms);
    // For -1.25 this is -86400000 + 21600000 = -64800000, 18 hours before day 0, whereas the raw
    // double would suggest 30 hours.
    return day * MSecsPerDay + ms;
}

} // namespace

TDateTime::TDateTime(const QDate& date)
{
    // An invalid date leaves v_ at its default 0. The valid date 30/12/1899 also gives 0, so the
    // two can't be told apart afterwards.
    if (date.isValid()) v_ = double(date.toJulianDay() - epochJulianDay());
}

TDateTime::TDateTime(const QDate& date, const QTime& time)
{
    if (!date.isValid()) return;
    const qint64 day = date.toJulianDay() - epochJulianDay();
    // An invalid time counts as midnight and the date is kept.
    v_ = join(day, time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

// An invalid dateTime passes on a null QDate, which makes the delegated constructor return before
// it looks at the time.
TDateTime::TDateTime(const QDateTime& dateTime)
    : TDateTime(dateTime.isValid() ? dateTime.date() : QDate(), dateTime.time())
{
}

TDateTime TDateTime::fromTime(const QTime& time)
{
    if (!time.isValid()) return TDateTime();
    return TDateTime(double(time.msecsSinceStartOfDay()) / double(MSecsPerDay));
}

TDateTime TDateTime::Date() const
{
    qint64 day, ms;
    split(v_, day, ms);
    // Uses split() rather than truncating v_, so a time that rounds up to midnight moves the date
    // here just as Time() drops to 0.
    return TDateTime(double(day));
}

TDateTime TDateTime::Time() const
{
    qint64 day, ms;
    split(v_, day, ms);
    return TDateTime(double(ms) / double(MSecsPerDay));
}

QDate TDateTime::toQDate() const
{
    qint64 day, ms;
    split(v_, day, ms);
    return QDate::fromJulianDay(epochJulianDay() + day);
}

QTime TDateTime::toQTime() const
{
    qint64 day, ms;
    split(v_, day, ms);
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime TDateTime::toQDateTime() const
{
    return QDateTime(toQDate(), toQTime());
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    // The month is tested before DaysInAMonth is used for the day limit: 29/02/2023 fails because
    // the limit is 28. On failure result keeps its old value.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    result = TDateTime(QDate(year, month, day));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QStringLiteral("Argumento inválido para codificar data"));
    return r;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // 12:30:00.000 gives 45000000 ms, stored as 0.5208333 of a day.
    const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    result = TDateTime(double(ms) / double(MSecsPerDay));
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, minute, second, msec, r))
        throw EConvertError(QStringLiteral("Argumento inválido para codificar hora"));
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const TDateTime d = EncodeDate(year, month, day);
    const TDateTime t = EncodeTime(hour, minute, second, msec);
    // Adding d and t as numbers would break before day 0: 29/12/1899 06:00 would be -1 + 0.25 =
    // -0.75, read back as 18:00. The constructor uses join() and gives -1.25.
    return TDateTime(d.toQDate(), t.toQTime());
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    const QDate d = value.toQDate();
    year = d.year();
    month = d.month();
    day = d.day();
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    const QTime t = value.toQTime();
    hour = t.hour();
    minute = t.minute();
    second = t.second();
    msec = t.msec();
}

int YearOf(TDateTime value) { return value.toQDate().year(); }
int MonthOf(TDateTime value) { return value.toQDate().month(); }
int DayOf(TDateTime value) { return value.toQDate().day(); }
TDateTime DateOf(TDateTime value) { return value.Date(); }
TDateTime TimeOf(TDateTime value) { return value.Time(); }

TDateTime IncMonth(TDateTime value, int months)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    // Counts months from year 0, with January as 0. For 31/01/2024 plus 1: 2024 * 12 + 0 + 1 =
    // 24289, so year 2024, remainder 1, February, and the day is cut to 29.
    int total = y * 12 + (m - 1) + months;
    int ny = total / 12;
    int nm = total % 12;
    // C++ division truncates towards zero, so a negative total leaves a negative remainder; one
    // year is borrowed to bring the month back to 0..11.
    if (nm < 0) { nm += 12; --ny; }
    ++nm;
    const int last = DaysInAMonth(ny, nm);
    if (d > last) d = last;
    TDateTime date;
    // Fails when the shifted year leaves 1..9999.
    if (!TryEncodeDate(ny, nm, d, date))
        throw EConvertError(QStringLiteral("Argumento inválido para codificar data"));
    return TDateTime(date.toQDate(), value.toQTime());
}

TDateTime IncYear(TDateTime value, int years) { return IncMonth(value, years * 12); }

TDateTime IncDay(TDateTime value, int days)
{
    qint64 day, ms;
    split(value.value(), day, ms);
    // Moves the day number and keeps the time apart: -1.25 plus 2 days gives 1.25, still 06:00,
    // where plain addition would give 0.75, or 18:00.
    return TDateTime(join(day + days, ms));
}

int DaysBetween(TDateTime a, TDateTime b)
{
    qint64 diff = timeline(a) - timeline(b);
    if (diff < 0) diff = -diff;
    return int(diff / MSecsPerDay);
}

int DayOfWeek(TDateTime value)
{
    // Sunday's 7 wraps to 0 and becomes 1; Saturday's 6 becomes 7.
    return value.toQDate().dayOfWeek() % 7 + 1;  // Qt: Monday = 1 ... Sunday = 7
}

TDateTime StartOfTheMonth(TDateTime value)
{
    const QDate d = value.toQDate();
    return TDateTime(QDate(d.year(), d.month(), 1));
}

TDateTime EndOfTheMonth(TDateTime value)
{
    const QDate d = value.toQDate();
    return TDateTime(QDate(d.year(), d.month(), d.daysInMonth()), QTime(23, 59, 59, 999));
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInAMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table is indexed with month - 1.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DaysInMonth(int year, int month) { return DaysInAMonth(year, month); }

int DaysInMonth(TDateTime value)
{
    const QDate d = value.toQDate();
    return DaysInAMonth(d.year(), d.month());
}
