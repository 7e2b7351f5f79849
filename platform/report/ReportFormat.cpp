/*
 * Turns a field value into the text a report prints, or into a number. The formatter tests the
 * value's type before its mask: dates go to the date formatter, while amounts, numeric texts and
 * moderate integers go through Money, and doubles through the float formatter. The two converters
 * give an empty optional when there is no usable number, so a caller can tell that from zero.
 * Nothing here keeps state between calls.
 */
#include "platform/report/ReportFormat.h"

#include "platform/ClientDataSet.h"  // Money as a QVariant
#include "platform/DateTime.h"
#include "platform/Formats.h"

namespace {

bool isDateValue(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// One digit placeholder anywhere is enough: "#,##0.00" counts as a number mask, "dd/mm/yyyy" does
// not.
bool isNumberMask(const QString& mask)
{
    return mask.contains(QLatin1Char('0')) || mask.contains(QLatin1Char('#'));
}

// Call it only when isDateValue holds, since the default branch takes whatever is left to be a
// QDateTime.
TDateTime dateTimeOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return TDateTime::fromDate(v.toDate());
    case QMetaType::QTime: return TDateTime::fromTime(v.toTime());
    default: return TDateTime::fromDateTime(v.toDateTime());
    }
}

bool isInteger(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong
        || t == QMetaType::Short || t == QMetaType::UShort;
}

}  // namespace

QString ReportFormat(const QString& mask, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return QString();
    const bool money = value.metaType() == QMetaType::fromType<Money>();
    if (mask.isEmpty()) {
        if (money) return CurrToStr(value.value<Money>());
        if (isDateValue(value)) {
            if (value.typeId() == QMetaType::QTime) return TimeToStr(dateTimeOf(value));
            return DateTimeToStr(dateTimeOf(value));
        }
        const int t = value.typeId();
        if (t == QMetaType::Double || t == QMetaType::Float) return FloatToStr(value.toDouble());
        if (t == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return value.toString();
    }
    // Must come before the number mask test: "dd/mm/yyyy" has no 0 or #, so a date would otherwise
    // print unformatted.
    if (isDateValue(value)) return FormatDateTime(mask, dateTimeOf(value));
    if (!isNumberMask(mask)) return money ? CurrToStr(value.value<Money>()) : value.toString();
    if (money) return FormatCurr(mask, value.value<Money>());
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        // The decimal text of an amount: formatted exactly.
        bool ok = false;
        const Money m = Money::parse(value.toString(), &ok);
        // Text that does not parse as an amount prints unchanged, so a mask never blanks it.
        return ok ? FormatCurr(mask, m) : value.toString();
    }
    if (isInteger(value)) {
        const qlonglong n = value.toLongLong();
        // Both bounds are exclusive: 899999999999999 goes through Money, 900000000000000 falls to
        // the double below.
        if (n > -900000000000000LL && n < 900000000000000LL) return FormatCurr(mask, Money((long long)n));
    }
    return FormatFloat(mask, value.toDouble());
}

std::optional<Money> ReportMoneyValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Money>()) return value.value<Money>();
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return Money((long long)value.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return Money::fromDouble(value.toDouble());
    case QMetaType::QString: case QMetaType::QByteArray: {
        bool ok = false;
        const Money m = Money::parse(value.toString(), &ok);
        if (ok) return m;
        return std::nullopt;
    }
    // Other types count if QVariant can convert them, so true gives 1, while a date gives no
    // value.
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok) return Money::fromDouble(d);
        return std::nullopt;
    }
    }
}

std::optional<double> ReportDoubleValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Money>()) return value.value<Money>().toDouble();
    // Texts take the Money route so that both converters accept and reject the same strings.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const auto m = ReportMoneyValue(value);
        if (m) return m->toDouble();
        return std::nullopt;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (ok) return d;
    return std::nullopt;
}
