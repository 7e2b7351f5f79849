#include "platform/Money.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>
#include <stdexcept>

namespace {

using i128 = __int128;

int64_t toInt64Checked(i128 v)
{
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        throw std::overflow_error("Valor monetário fora da faixa permitida");
    return int64_t(v);
}

// num / den rounded by rule r (den > 0 or < 0).
i128 roundDiv(i128 num, i128 den, Rounding r)
{
    if (den < 0) { num = -num; den = -den; }
    i128 q = num / den;          // truncated towards zero
    i128 rem = num % den;        // same sign as num
    if (rem == 0) return q;
    const bool neg = num < 0;
    i128 absRem2 = (rem < 0 ? -rem : rem) * 2;
    switch (r) {
    case Rounding::Truncate: return q;
    case Rounding::Up: return neg ? q - 1 : q + 1;
    case Rounding::Floor: return neg ? q - 1 : q;
    case Rounding::Ceiling: return neg ? q : q + 1;
    case Rounding::HalfAwayFromZero:
        if (absRem2 >= den) return neg ? q - 1 : q + 1;
        return q;
    case Rounding::HalfEven:
        if (absRem2 > den || (absRem2 == den && (q % 2 != 0))) return neg ? q - 1 : q + 1;
        return q;
    }
    return q;
}

int64_t pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

} // namespace

Money Money::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw std::overflow_error("Valor monetário inválido");
    // Go through the decimal text of the double (15 significant digits), so 0.1
    // becomes exactly 0.1000 and 2.675 rounds as written.
    bool ok = false;
    Money m = parse(QString::number(v, 'g', 15), &ok);
    if (!ok) throw std::overflow_error("Valor monetário fora da faixa permitida");
    return m;
}

Money Money::parse(const QString& input, bool* ok)
{
    ParseResult r = ParseResult::Ok;
    const Money m = parseChecked(input, r);
    if (ok) *ok = r == ParseResult::Ok;
    return m;
}

Money Money::parseChecked(const QString& input, ParseResult& result)
{
    result = ParseResult::Invalid;
    QString t = input.trimmed();
    if (t.startsWith(QStringLiteral("R$"))) t = t.mid(2).trimmed();
    if (t.isEmpty()) return Money();

    bool neg = false;
    if (t.startsWith('-')) { neg = true; t = t.mid(1).trimmed(); }
    else if (t.startsWith('+')) { t = t.mid(1).trimmed(); }
    else if (t.startsWith('(') && t.endsWith(')')) { neg = true; t = t.mid(1, t.size() - 2).trimmed(); }

    // Exponent form from a double's text ("1e-05"): an optional sign and at least one digit.
    // Its value is held saturated: any exponent beyond the limit gives zero or an amount out
    // of range, whatever its size, without work that grows with it.
    constexpr int64_t ExponentLimit = 1000000;
    int ePos = t.indexOf('e');
    if (ePos < 0) ePos = t.indexOf('E');
    int64_t exponent = 0;
    if (ePos >= 0) {
        const QString e = t.mid(ePos + 1).trimmed();
        int i = 0;
        bool eneg = false;
        if (i < e.size() && (e[i] == '+' || e[i] == '-')) { eneg = e[i] == '-'; ++i; }
        if (i >= e.size()) return Money();
        for (; i < e.size(); ++i) {
            if (e[i] < '0' || e[i] > '9') return Money();
            exponent = std::min<int64_t>(exponent * 10 + (e[i].unicode() - '0'), ExponentLimit);
        }
        if (eneg) exponent = -exponent;
        t = t.left(ePos);
    }

    // Decide which of '.' and ',' is the decimal separator: the last one that occurs,
    // unless only one kind occurs more than once (then it groups thousands).
    const int lastDot = t.lastIndexOf('.');
    const int lastComma = t.lastIndexOf(',');
    QChar decimalSep;
    if (lastDot >= 0 && lastComma >= 0) decimalSep = lastDot > lastComma ? QChar('.') : QChar(',');
    else if (lastDot >= 0) decimalSep = t.count('.') > 1 ? QChar() : QChar('.');
    else if (lastComma >= 0) decimalSep = t.count(',') > 1 ? QChar() : QChar(',');

    // The significant digits (no leading or trailing zeros) and the power of ten they are
    // scaled by: value = digits x 10^power.
    std::string digits;
    int64_t fracCount = 0;
    bool seenSep = false, anyDigit = false;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            if (seenSep) ++fracCount;
            if (digits.empty() && c == '0') continue;  // leading zero
            digits.push_back(char(c.unicode()));
        } else if (!decimalSep.isNull() && c == decimalSep && !seenSep) {
            seenSep = true;
        } else if ((c == '.' || c == ',') && !seenSep) {
            continue;  // thousands separator
        } else if (c == ' ' && !seenSep) {
            continue;
        } else {
            return Money();
        }
    }
    if (!anyDigit) return Money();
    int64_t power = exponent - fracCount;
    while (!digits.empty() && digits.back() == '0') { digits.pop_back(); ++power; }
    result = ParseResult::Ok;
    if (digits.empty()) return Money();

    // raw = digits x 10^(power + 4), rounded half away from zero to a whole number.
    const int64_t n = int64_t(digits.size());
    const int64_t shift = power + 4;
    constexpr int64_t MaxRawDigits = 19;  // the largest amount has 19 digits of ten-thousandths
    i128 raw = 0;
    if (shift >= 0) {
        if (n + shift > MaxRawDigits) { result = ParseResult::OutOfRange; return Money(); }
        for (char c : digits) raw = raw * 10 + (c - '0');
        for (int64_t i = 0; i < shift; ++i) raw *= 10;
    } else {
        const int64_t kept = n + shift;  // digits left of the point after scaling
        if (kept > MaxRawDigits) { result = ParseResult::OutOfRange; return Money(); }
        if (kept >= 0) {
            for (int64_t i = 0; i < kept; ++i) raw = raw * 10 + (digits[size_t(i)] - '0');
            if (kept < n && digits[size_t(kept)] >= '5') ++raw;  // half away from zero
        }
    }
    if (neg) raw = -raw;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min()) {
        result = ParseResult::OutOfRange;
        return Money();
    }
    return fromRaw(int64_t(raw));
}

QString Money::parseErrorText(const QString& text, ParseResult result)
{
    switch (result) {
    case ParseResult::Ok: return QString();
    case ParseResult::OutOfRange:
        return QStringLiteral("'%1' está fora da faixa dos valores monetários "
                              "(de -922.337.203.685.477,5808 a 922.337.203.685.477,5807)").arg(text);
    case ParseResult::Invalid: break;
    }
    return QStringLiteral("'%1' não é um valor numérico válido").arg(text);
}

QString Money::toSqlText(int decimals, Rounding r) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const Money m = rounded(decimals, r);
    const int64_t raw = m.raw_;
    const uint64_t a = raw < 0 ? uint64_t(-(raw + 1)) + 1 : uint64_t(raw);
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        QString frac = QStringLiteral("%1").arg(a % Scale, 4, 10, QChar('0'));
        s += '.' + frac.left(decimals);
    }
    if (raw < 0) s.prepend('-');
    return s;
}

QString Money::toPlainString() const
{
    QString s = toSqlText(4, Rounding::Truncate);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

Money Money::rounded(int decimals, Rounding r) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    const int64_t unit = pow10(4 - decimals);
    return fromRaw(toInt64Checked(roundDiv(raw_, unit, r) * unit));
}

Money Money::operator+(Money o) const
{
    int64_t r;
    if (__builtin_add_overflow(raw_, o.raw_, &r))
        throw std::overflow_error("Valor monetário fora da faixa permitida");
    return fromRaw(r);
}

Money Money::operator-(Money o) const
{
    int64_t r;
    if (__builtin_sub_overflow(raw_, o.raw_, &r))
        throw std::overflow_error("Valor monetário fora da faixa permitida");
    return fromRaw(r);
}

Money Money::mul(Money o, Rounding r) const
{
    return fromRaw(toInt64Checked(roundDiv(i128(raw_) * i128(o.raw_), Scale, r)));
}

Money Money::div(Money o, Rounding r) const
{
    if (o.raw_ == 0) throw std::domain_error("Divisão por zero");
    return fromRaw(toInt64Checked(roundDiv(i128(raw_) * Scale, o.raw_, r)));
}

Money Money::mul(long long n) const
{
    return fromRaw(toInt64Checked(i128(raw_) * n));
}

Money Money::percent(Money rate, Rounding r) const
{
    return fromRaw(toInt64Checked(roundDiv(i128(raw_) * i128(rate.raw_), i128(Scale) * 100, r)));
}

double RoundDouble(double value, int decimals, Rounding r)
{
    if (!std::isfinite(value)) return value;
    const QString text = QString::number(value, 'g', 15);
    // Exact decimal of the shortest text, then round by the rule.
    bool neg = text.startsWith('-');
    QString t = neg ? text.mid(1) : text;
    int exponent = 0;
    int e = t.indexOf('e');
    if (e < 0) e = t.indexOf('E');
    if (e >= 0) { exponent = t.mid(e + 1).toInt(); t = t.left(e); }
    const int dot = t.indexOf('.');
    QString digitsText = dot >= 0 ? t.left(dot) + t.mid(dot + 1) : t;
    int scale = (dot >= 0 ? int(t.size()) - dot - 1 : 0) - exponent;
    i128 digits = 0;
    for (QChar c : digitsText) digits = digits * 10 + (c.unicode() - '0');
    if (neg) digits = -digits;
    if (scale <= decimals) return value;
    i128 den = 1;
    for (int i = decimals; i < scale; ++i) den *= 10;
    i128 q = roundDiv(digits, den, r);
    // Rebuild through text so that the result is the double nearest to the decimal.
    const bool qneg = q < 0;
    if (qneg) q = -q;
    std::string s;
    if (q == 0) s = "0";
    while (q > 0) { s.insert(s.begin(), char('0' + int(q % 10))); q /= 10; }
    if (decimals > 0) {
        while (int(s.size()) <= decimals) s.insert(s.begin(), '0');
        s.insert(s.end() - decimals, '.');
    }
    if (qneg) s.insert(s.begin(), '-');
    return std::stod(s);
}
