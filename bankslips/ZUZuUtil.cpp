/*
 * Text, number, date and code-page helpers for building and reading the fixed-width fields of bank
 * files. They build on each other: ZeroFill works through PadLeft, TextoRemessa through
 * RemoveAccents and then AsciiUpper, StrToIntDef through StrToInt32. Amounts travel as Money until
 * ToCents turns them into whole cents. No function here changes shared state, so they can be
 * called in any order; bad input comes back as a flag, a default, a null date or an exception,
 * depending on the function.
 */
#include "bankslips/ZUZuUtil.h"

#include <QStringDecoder>

#include "platform/Cp1252.h"
#include "platform/DateTime.h"
#include "platform/Documentos.h"
#include "platform/Formats.h"
#include "platform/ZUZuMail.h"

void RaiseBoleto(const QString& message)
{
    throw EZUZuBoletoException(message);
}

FixedRecord RegistroCnab(int width, const QString& name)
{
    return FixedRecord(width, name, [](const QString& message) { RaiseBoleto(message); });
}

namespace ZUZu {

QString PadRight(const QString& text, int width, QChar fill)
{
    // This test has to come before left(): QString::left returns the entire text for a negative
    // width, so a bad width would let the full value through instead of nothing.
    if (width <= 0)
        return QString();
    return text.left(width).leftJustified(width, fill);
}

QString PadLeft(const QString& text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    return text.left(width).rightJustified(width, fill);
}

QString ZeroFill(const QString& text, int width)
{
    return ZUZu::PadLeft(text.trimmed(), width, QLatin1Char('0'));
}

QString ZeroFill(int64_t value, int width)
{
    return ZUZu::PadLeft(QString::number(value), width, QLatin1Char('0'));
}

QString OnlyNumber(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

QString OnlyAlphaNum(const QString& text)
{
    QString out;
    for (QChar c : text) {
        ushort u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
            out += c;
    }
    return out;
}

QString RemoveAccents(const QString& text)
{
    return RemoverAcentos(text);
}

QString AsciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

QString TextoRemessa(const QString& text)
{
    // Accents go first because AsciiUpper skips accented letters: in the reverse order "ã" would
    // pass it unchanged and end as a lower-case "a".
    return AsciiUpper(RemoveAccents(text));
}

bool StrToInt32(const QString& text, int* value)
{
    bool ok = false;
    int v = text.trimmed().toInt(&ok, 10);
    // The target is written on success alone, so a caller's preset value survives a bad text; a
    // null pointer just tests the text.
    if (ok && value)
        *value = v;
    return ok;
}

int StrToIntDef(const QString& text, int def)
{
    int v = 0;
    return StrToInt32(text, &v) ? v : def;
}

int StrToIntStrict(const QString& text)
{
    // The general conversion also reads hexadecimal ("$1F", "0x1F", "X9"): a field of a
    // bank file is decimal, and a corrupt one must not read as a number.
    const QString t = text.trimmed();
    // The scan starts after an optional sign. The flag begins as false when nothing follows it, so
    // "", "+" and "-" are refused like any other non-number. The 32-bit range is left to StrToInt
    // below.
    qsizetype i = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    bool decimal = i < t.size();
    for (; i < t.size(); ++i)
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            decimal = false;
    if (!decimal)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
    return ::StrToInt(t);
}

QString StripHtml(const QString& text)
{
    return TextoSemMarcacao(text);
}

int64_t ToCents(const Money& value)
{
    // After rounding to two decimals the raw value is a multiple of Scale / 100, so the integer
    // division loses nothing: 2.345 becomes 2.34 and gives 234, 2.355 becomes 2.36 and gives 236.
    return value.rounded(2, Rounding::HalfEven).raw() / (Money::Scale / 100);
}

int64_t ToHundredths(double value)
{
    return ToCents(Money::fromDouble(value));
}

Money CentsToMoney(int64_t cents)
{
    return Money::fromRaw(cents * (Money::Scale / 100));
}

bool IsWeekend(const QDate& d)
{
    return d.dayOfWeek() >= 6;
}

QDate NextWorkingDayIfWeekend(const QDate& d)
{
    if (!d.isValid())
        return d;
    if (d.dayOfWeek() == 6)
        return d.addDays(2);
    if (d.dayOfWeek() == 7)
        return d.addDays(1);
    return d;
}

QDate AddWorkingDays(const QDate& from, int days)
{
    QDate d = from;
    // Each step moves one day and then off the weekend, so one working day after a Friday is
    // Monday. With zero or negative days the start date returns unchanged, even on a weekend.
    for (int i = 0; i < days; ++i) {
        d = d.addDays(1);
        d = NextWorkingDayIfWeekend(d);
    }
    return d;
}

int WorkingDaysBetween(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid() || to <= from)
        return 0;
    // The start day itself is not counted: Friday to the following Monday gives 1.
    int n = 0;
    for (QDate d = from.addDays(1); d <= to; d = d.addDays(1))
        if (!IsWeekend(d))
            ++n;
    return n;
}

int DaysBetween(const QDate& a, const QDate& b)
{
    // An unset date counts as day zero, so two unset dates are 0 days apart.
    QDate x = a.isValid() ? a : DateZero();
    QDate y = b.isValid() ? b : DateZero();
    return int(qAbs(x.daysTo(y)));
}

QDate DateZero()
{
    return QDate(1899, 12, 30);
}

// The bank files refuse a number of one repeated digit, whose check digits would pass.
bool CpfValido(const QString& digits)
{
    return CPFConfere(digits) && !DigitosIguais(digits);
}

bool CnpjValido(const QString& digits)
{
    return CNPJConfere(digits) && !DigitosIguais(digits);
}

QString FormatarCPF(const QString& digits)
{
    // Zeros lost from a CPF kept as a number come back here: "1234567890" becomes "01234567890"
    // and shows as "012.345.678-90".
    QString d = ZeroFill(digits, 11);
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

QString FormatarCNPJ(const QString& digits)
{
    QString d = ZeroFill(digits, 14);
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

QString FormatDate(const QDate& d)
{
    return DateToStr(TDateTime(d.isValid() ? d : DateZero()));
}

QDate ParseDate(const QString& text)
{
    TDateTime v;
    if (text.trimmed().isEmpty() || !TryStrToDate(text.trimmed(), v))
        return QDate();
    return v.toQDateOrNull();
}

QString FormatNumber2(const Money& v)
{
    return FormatCurr(QStringLiteral(",0.00"), v);
}

QString FormatMoney(const Money& v)
{
    return FormatCurr(QStringLiteral("R$ #,##0.00"), v);
}

QString FormatDecimal(double v)
{
    return FloatToStr(v);
}

Money ParseDecimalMoney(const QString& text)
{
    return StrToCurr(text.trimmed());
}

double ParseDecimal(const QString& text)
{
    return StrToFloat(text.trimmed());
}

// Windows-1252 characters 0x80-0x9F; 0 where the code page leaves the byte undefined.
static const char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

static char Cp1252Byte(char16_t u)
{
    // These ranges have the same value in Unicode and in Windows-1252. The rest is searched in the
    // table, whose index is the byte's offset from 0x80: the dash U+2013 sits at index 22 and
    // gives 0x96.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] != 0 && kCp1252High[k] == u)
            return char(0x80 + k);
    return '?';
}

QByteArray ToCp1252(const QString& text)
{
    return QStringToCp1252(text);
}

bool AppendCp1252(QByteArray& out, QStringView text)
{
    const qsizetype base = out.size();
    out.resize(base + text.size());
    char* p = out.data() + base;
    bool ok = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            ok = false;
        *p++ = u < 0x80 ? char(u) : Cp1252Byte(u);
    }
    return ok;
}

QString FromCp1252(const QByteArray& bytes)
{
    return Cp1252ToQString(bytes);
}

QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The decoder picks the byte order from the mark, which is why the bytes go in with it; a
        // mark left in the result is then dropped.
        QStringDecoder dec(QStringDecoder::Utf16);
        QString s = dec(bytes);
        if (s.startsWith(QChar(0xFEFF)))
            s.remove(0, 1);
        return s;
    }
    return FromCp1252(bytes);
}

}  // namespace ZUZu
