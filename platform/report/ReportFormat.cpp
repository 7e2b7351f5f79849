#include "platform/report/ReportFormat.h"
#include "platform/ClientDataSet.h"  // Money as a QVariant

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace {

const char* const kShortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char* const kLongDays[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                 "quinta-feira", "sexta-feira", "sábado"};
const char* const kShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                    "jul", "ago", "set", "out", "nov", "dez"};
const char* const kLongMonths[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                   "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};

bool isDateValue(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

bool isNumberMask(const QString& mask)
{
    return mask.contains(QLatin1Char('0')) || mask.contains(QLatin1Char('#'));
}

// Date-time tokens in the style of the Delphi routine: case-insensitive, "m"
// right after an hour token means minutes, quoted text is copied.
QString formatDateTime(const QString& mask, const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    bool lastWasHour = false;
    const int n = int(mask.size());
    for (int i = 0; i < n;) {
        const QChar c = mask[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(mask.indexOf(c, i + 1));
            const int stop = end < 0 ? n : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lc = c.toLower();
        int run = 1;
        while (i + run < n && mask[i + run].toLower() == lc)
            ++run;
        auto pad = [](int v, int w) { return QString::number(v).rightJustified(w, QLatin1Char('0')); };
        switch (lc.unicode()) {
        case 'd':
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += pad(d.day(), 2);
            else if (run == 3) out += QString::fromUtf8(kShortDays[d.dayOfWeek() % 7]);
            else out += QString::fromUtf8(kLongDays[d.dayOfWeek() % 7]);
            lastWasHour = false;
            break;
        case 'm':
            if (lastWasHour && run <= 2) {
                out += run == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            } else if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += pad(d.month(), 2);
            else if (run == 3) out += QString::fromUtf8(kShortMonths[d.month() - 1]);
            else out += QString::fromUtf8(kLongMonths[d.month() - 1]);
            lastWasHour = false;
            break;
        case 'y':
            out += run <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            lastWasHour = false;
            break;
        case 'h':
            out += run == 1 ? QString::number(t.hour()) : pad(t.hour(), 2);
            lastWasHour = true;
            break;
        case 'n':
            out += run == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            lastWasHour = false;
            break;
        case 's':
            out += run == 1 ? QString::number(t.second()) : pad(t.second(), 2);
            lastWasHour = false;
            break;
        case 'z':
            out += run >= 3 ? pad(t.msec(), 3) : QString::number(t.msec());
            lastWasHour = false;
            break;
        default:
            out += QString(run, c);
            break;
        }
        i += run;
    }
    return out;
}

struct NumberSection {
    QString prefix, suffix;
    int minInt = 0;       // "0" placeholders before the decimal point
    int minDec = 0;       // "0" placeholders after it
    int maxDec = 0;       // all placeholders after it
    bool thousands = false;
};

NumberSection parseSection(const QString& s)
{
    NumberSection sec;
    bool inNumber = false, afterPoint = false, numberDone = false;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(s.indexOf(c, i + 1));
            const int stop = end < 0 ? n : end;
            (inNumber || numberDone ? sec.suffix : sec.prefix) += s.mid(i + 1, stop - i - 1);
            if (inNumber) { inNumber = false; numberDone = true; }
            i = stop;
            continue;
        }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#');
        const bool separator = c == QLatin1Char(',') || c == QLatin1Char('.');
        const bool opensNumber = separator && i + 1 < n
            && (s[i + 1] == QLatin1Char('0') || s[i + 1] == QLatin1Char('#') || s[i + 1] == QLatin1Char(','));
        if (!numberDone && (placeholder || (inNumber && separator) || opensNumber)) {
            inNumber = true;
            if (c == QLatin1Char('.')) afterPoint = true;
            else if (c == QLatin1Char(',')) { if (!afterPoint) sec.thousands = true; }
            else if (afterPoint) { ++sec.maxDec; if (c == QLatin1Char('0')) sec.minDec = sec.maxDec; }
            else if (c == QLatin1Char('0')) ++sec.minInt;
            continue;
        }
        if (inNumber) { inNumber = false; numberDone = true; }
        (numberDone ? sec.suffix : sec.prefix) += c;
    }
    return sec;
}

// Splits the sections of a number mask at ";" outside quotes.
QStringList splitSections(const QString& mask)
{
    QStringList parts;
    QString cur;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) { if (c == quote) quote = QChar(); cur += c; continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { quote = c; cur += c; continue; }
        if (c == QLatin1Char(';')) { parts << cur; cur.clear(); continue; }
        cur += c;
    }
    parts << cur;
    return parts;
}

// Digits of |value| rounded half away from zero to `decimals` places, as
// integer and fraction texts.
void absoluteDigits(const QVariant& value, int decimals, QString* intPart, QString* fracPart, bool* negative, bool* zero)
{
    QString text;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        Money m = Money::parse(value.toString());
        if (decimals <= 4) {
            m = m.rounded(decimals, Rounding::HalfAwayFromZero);
            text = m.toSqlText(decimals);
        } else {
            text = QString::number(m.toDouble(), 'f', decimals);
        }
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
               || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
        text = QString::number(value.toLongLong());
        if (decimals > 0) text += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    } else {
        const double v = RoundDouble(value.toDouble(), decimals, Rounding::HalfAwayFromZero);
        text = QString::number(v, 'f', decimals);
    }
    *negative = text.startsWith(QLatin1Char('-'));
    if (*negative) text.remove(0, 1);
    const int dot = int(text.indexOf(QLatin1Char('.')));
    *intPart = dot < 0 ? text : text.left(dot);
    *fracPart = dot < 0 ? QString() : text.mid(dot + 1);
    *zero = true;
    for (const QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0')) { *zero = false; break; }
}

QString formatNumber(const QString& mask, const QVariant& value)
{
    const QStringList sections = splitSections(mask);
    NumberSection sec = parseSection(sections[0]);
    QString intPart, frac;
    bool negative = false, zero = false;
    absoluteDigits(value, sec.maxDec, &intPart, &frac, &negative, &zero);
    bool addMinus = negative && !zero;
    if (zero && sections.size() >= 3 && !sections[2].isEmpty()) {
        sec = parseSection(sections[2]);
        if (!isNumberMask(sections[2])) return sec.prefix + sec.suffix;
        absoluteDigits(value, sec.maxDec, &intPart, &frac, &negative, &zero);
        addMinus = false;
    } else if (addMinus && sections.size() >= 2 && !sections[1].isEmpty()) {
        sec = parseSection(sections[1]);
        absoluteDigits(value, sec.maxDec, &intPart, &frac, &negative, &zero);
        addMinus = false;
    }
    // Integer digits: strip leading zeros, then pad to the "0" placeholders.
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
    if (intPart == QLatin1String("0") && sec.minInt == 0) intPart.clear();
    if (intPart.size() < sec.minInt) intPart = intPart.rightJustified(sec.minInt, QLatin1Char('0'));
    if (sec.thousands && intPart.size() > 3) {
        QString grouped;
        const int len = int(intPart.size());
        for (int i = 0; i < len; ++i) {
            if (i > 0 && (len - i) % 3 == 0) grouped += QLatin1Char('.');
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    // Optional decimals ("#") drop their trailing zeros.
    while (frac.size() > sec.minDec && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    QString out = sec.prefix + intPart;
    if (!frac.isEmpty()) out += QLatin1Char(',') + frac;
    out += sec.suffix;
    return addMinus ? QLatin1Char('-') + out : out;
}

QString defaultText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QString::number(value.toDouble(), 'g', 15);
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

}  // namespace

namespace {
// Amounts held as Money travel on as their exact decimal text.
QVariant plainValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Money>()) return value.value<Money>().toPlainString();
    return value;
}
}  // namespace

QString ReportFormat(const QString& mask, const QVariant& input)
{
    if (!input.isValid() || input.isNull()) return QString();
    const QVariant value = plainValue(input);
    if (mask.isEmpty()) return defaultText(value);
    if (isDateValue(value)) {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDate) dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.typeId() == QMetaType::QTime) dt = QDateTime(QDate(1899, 12, 30), value.toTime());
        else dt = value.toDateTime();
        return formatDateTime(mask, dt);
    }
    if (!isNumberMask(mask)) return value.toString();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        Money::parse(value.toString(), &ok);
        if (!ok) return value.toString();
    }
    return formatNumber(mask, value);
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
