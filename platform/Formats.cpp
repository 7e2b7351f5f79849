/*
 * Turns numbers, Money amounts, integers, dates and times into text under a FormatSettings, and
 * reads such text back. A number to be written first becomes a Decimal, so rounding works on
 * decimal digits, and is then laid out in general, fixed or exponent form or through a parsed
 * mask, where rounding has to come before the layout. Reading checks the syntax first and converts
 * afterwards: numbers pass through canonicalNumber or parseInteger, dates and times through a
 * Scanner that must reach the end of the text. The Try functions report refusal by returning
 * false, and the throwing and default-value variants are built on the same parsers. Plain text
 * helpers with 1-based positions close the set.
 */
#include "platform/Formats.h"
#include "platform/Clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include <QStringList>

// Starts from a default FormatSettings and replaces just the two number separators, so the date
// formats and names stay at their defaults.
FormatSettings FormatSettings::withDecimalPoint()
{
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    return fs;
}

// The one shared instance, built on the first call. Callers get a reference they can change, and
// every later reader of it sees the change.
FormatSettings& CurrentFormatSettings()
{
    static FormatSettings current;
    return current;
}

void SetCurrentFormatSettings(const FormatSettings& settings)
{
    // Assigns into the existing object instead of swapping it, so references taken earlier stay
    // valid and show the new settings.
    CurrentFormatSettings() = settings;
}

namespace {

// Takes the year from Clock, so a typed date with a short or absent year is completed by that same
// clock.
int currentYear()
{
    return Clock::Today().year();
}

// ---- Decimal digits of a value --------------------------------------------------

// value = 0.d1d2d3... x 10^exp; `digits` has no leading or trailing zeros and is
// empty for zero.
struct Decimal {
    // Kept apart from the digits, and rounding does not reset it: -0.004 rounded to two decimals
    // is a zero still marked negative. Writers therefore test for zero before putting a minus
    // sign.
    bool negative = false;
    std::string digits;
    // Position of the decimal point relative to the first digit: 12.5 is "125" with exp 2, and
    // 0.005 is "5" with exp -2.
    int exp = 0;

    bool isZero() const { return digits.empty(); }

    // Brings the digits back to the form the other methods count on. A removed leading zero moves
    // the point, so exp drops with it: "00125" with exp 4 becomes "125" with exp 2, still 12.5.
    // Trailing zeros carry no value and leave exp alone.
    void normalise()
    {
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        if (lead) { digits.erase(0, lead); exp -= int(lead); }
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        // Gives zero a single form, so nothing left over in exp can produce integer digits.
        if (digits.empty()) exp = 0;
    }

    // Keeps `keep` leading digits, rounding the rest half away from zero.
    void roundAt(int keep)
    {
        // Also covers zero: with no digits and keep 0 it returns before digits[keep] would be read
        // out of bounds.
        if (keep >= int(digits.size())) return;
        // The first digit lies at least two places past the last one kept, so the value is under
        // half a unit and becomes zero: 0.0004 to two decimals has exp -3 and gives keep -1. With
        // keep 0 the first digit still decides, so 0.005 rounds up to 0.01.
        if (keep < 0) { digits.clear(); exp = 0; return; }
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            // Carries through a run of nines. 9.996 to two decimals keeps "999", which turns into
            // "000"; a 1 is then inserted in front and exp goes from 1 to 2, giving 10.
            while (i >= 0 && digits[size_t(i)] == '9') { digits[size_t(i)] = '0'; --i; }
            if (i < 0) { digits.insert(digits.begin(), '1'); ++exp; }
            else ++digits[size_t(i)];
        }
        // Cutting and carrying can both leave trailing zeros, which decimalsNeeded would otherwise
        // count as decimals.
        normalise();
    }

    // The integer part takes up exp digits, so exp + decimals is how many leading digits survive:
    // 1234.567 to two decimals keeps 4 + 2 = 6.
    void roundDecimals(int decimals) { roundAt(exp + decimals); }
    void roundSignificant(int n) { roundAt(n); }

    // Digit at position `p` relative to the point: p = 0 is the first decimal,
    // p = -1 the units, -2 the tens...
    char digitAfterPoint(int p) const
    {
        // Places outside the stored digits read as '0', so callers can ask for more decimals than
        // the value has. For 12.5 (exp 2), p = 0 reads index 2, the '5', and p = -1 reads index 1,
        // the '2'.
        const int index = exp + p;
        return index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0';
    }

    // Empty for a value below 1; each writer decides whether a "0" belongs there. Zeros dropped by
    // normalise come back here: "12" with exp 4 gives "1200".
    std::string integerDigits() const
    {
        std::string s;
        for (int i = 0; i < exp; ++i) s += i < int(digits.size()) ? digits[size_t(i)] : '0';
        return s;
    }

    // Cuts without rounding, so the value must have been rounded to this many decimals beforehand.
    std::string fractionDigits(int count) const
    {
        std::string s;
        for (int i = 0; i < count; ++i) s += digitAfterPoint(i);
        return s;
    }

    // Number of digits after the point that the value needs.
    int decimalsNeeded() const { return std::max(0, int(digits.size()) - exp); }
};

// 15 significant digits of a double, as the decimal value the user sees.
Decimal decimalOf(double v)
{
    Decimal d;
    // Infinity and NaN would come out as zero here, so callers handle them first through
    // specialText. Negative zero loses its sign.
    if (v == 0 || !std::isfinite(v)) return d;
    // Far more than needed: sign, 15 digits, point and a three-digit exponent take 22 characters,
    // which also leaves room for the terminator written below.
    char buf[64];
    // One digit before the point and 14 after it make 15 significant digits, which drops binary
    // noise: 0.1 + 0.2 becomes plain 0.3. Later rounding then acts on the decimal value, so 1.005
    // goes to 1.01 at two decimals although the stored double lies slightly below 1.005.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    *res.ptr = '\0';
    const char* p = buf;
    if (*p == '-') { d.negative = true; ++p; }
    while (*p && *p != 'e') {
        if (*p != '.') d.digits += *p;
        ++p;
    }
    int e = 0;
    if (*p == 'e') e = std::atoi(p + 1);
    // Scientific notation has one digit before the point and Decimal has none, so the exponent is
    // one higher: 12.5 prints as 1.25e+01 and gets exp 2.
    d.exp = e + 1;
    d.normalise();
    return d;
}

// Works on the raw integer, which counts ten-thousandths, so no amount passes through a double and
// no digit is lost.
Decimal decimalOf(const Money& m)
{
    Decimal d;
    const int64_t raw = m.raw();
    if (raw == 0) return d;
    d.negative = raw < 0;
    // The lowest int64 has no positive counterpart. Adding 1 before negating keeps the signed step
    // in range, and the missing 1 is added back in unsigned arithmetic.
    const uint64_t a = raw < 0 ? uint64_t(-(raw + 1)) + 1 : uint64_t(raw);
    d.digits = std::to_string(a);
    // The last four raw digits are decimals. A raw value of 125000 has six digits, so exp is 2 and
    // the amount 12.5; a raw value of 5 gets exp -3, which is 0.0005.
    d.exp = int(d.digits.size()) - 4;
    d.normalise();
    return d;
}

// These texts are fixed: neither the mask nor the separators of the settings affect them.
QString specialText(double v)
{
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString groupDigits(const std::string& digits, QChar separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        out += QLatin1Char(digits[size_t(i)]);
        // Digits still to come after this one. A separator follows when that number is a positive
        // multiple of three: "1234567" gets one after the 1 (six left) and one after the 4 (three
        // left), and none at the end.
        const int fromRight = n - 1 - i;
        if (fromRight > 0 && fromRight % 3 == 0) out += separator;
    }
    return out;
}

// Fixed text with exactly `decimals` decimals, optionally grouped. The value must
// already be rounded to `decimals`.
QString fixedText(const Decimal& d, int decimals, bool group, const FormatSettings& fs)
{
    std::string intDigits = d.integerDigits();
    // A value below 1 has no integer digits, and the fixed form shows "0" in front of the
    // separator.
    if (intDigits.empty()) intDigits.push_back('0');
    QString s = group ? groupDigits(intDigits, fs.ThousandSeparator) : QString::fromLatin1(intDigits.c_str());
    if (decimals > 0) s += fs.DecimalSeparator + QString::fromLatin1(d.fractionDigits(decimals).c_str());
    // A negative value that was rounded to zero is written without the minus, as "0.00" and not
    // "-0.00".
    if (d.negative && !d.isZero()) s.prepend(QLatin1Char('-'));
    return s;
}

// General form: fixed while the integer part fits in `precision` digits and the
// value is not below 0.00001, else scientific with at least `expDigits` exponent digits.
QString generalText(const Decimal& d, int precision, int expDigits, const FormatSettings& fs)
{
    if (d.isZero()) return QStringLiteral("0");
    QString s;
    // With precision 15, 123456789012345 (exp 15) is still written in full, while 10 to the 15th
    // (exp 16) becomes 1E15. At the small end 0.0001 has exp -3 and stays fixed, and 0.00001 has
    // exp -4 and becomes 1E-5.
    if (d.exp > precision || d.exp < -3) {
        s += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1) s += fs.DecimalSeparator + QString::fromLatin1(d.digits.c_str() + 1);
        // One digit stands before the point here, so the written exponent is one lower than exp.
        const int e = d.exp - 1;
        s += QLatin1Char('E');
        if (e < 0) s += QLatin1Char('-');
        s += QStringLiteral("%1").arg(std::abs(e), expDigits, 10, QLatin1Char('0'));
    } else {
        std::string intDigits = d.integerDigits();
        s = intDigits.empty() ? QStringLiteral("0") : QString::fromLatin1(intDigits.c_str());
        // Writes just the decimals the value has, including zeros right after the point: 0.05 is
        // "5" with exp -1, needs two decimals and gives "05".
        const int decimals = d.decimalsNeeded();
        if (decimals > 0) s += fs.DecimalSeparator + QString::fromLatin1(d.fractionDigits(decimals).c_str());
    }
    if (d.negative) s.prepend(QLatin1Char('-'));
    return s;
}

// ---- Number masks ---------------------------------------------------------------

struct MaskToken {
    enum Kind { Zero, Hash, Point, Comma, Exponent, Literal } kind;
    QString text;          // Literal text; for Exponent the letter ("E" or "e")
    bool plusSign = false; // Exponent: "E+" writes "+" for positive exponents
    int expDigits = 0;     // Exponent: minimum number of digits
};

// One parsed section. The counts drive rounding and zero filling, the tokens drive the order of
// output. "#,##0.00" gives intPlaces 4, minIntDigits 1, fracPlaces 2, minFracDigits 2 and
// grouping.
struct NumberMask {
    // In mask order. A comma leaves no token, just the grouping flag, and points after the first
    // are dropped.
    std::vector<MaskToken> tokens;
    int intPlaces = 0;      // digit placeholders before the decimal point
    int minIntDigits = 0;   // from the first "0" before the point
    int fracPlaces = 0;     // digit placeholders after the point
    int minFracDigits = 0;  // up to the last "0" after the point
    bool grouping = false;
    bool scientific = false;
};

// Splits a mask into its sections at ";" outside quotes.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        // Inside quotes only the mark that opened them closes them, so an apostrophe can stand
        // between double quotes. The quote marks stay in the section because parseNumberMask needs
        // them again.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // Adds the last section even when it is empty, so the result has at least one entry and
    // "0.00;" has two.
    sections << current;
    return sections;
}

NumberMask parseNumberMask(const QString& section)
{
    NumberMask m;
    bool seenPoint = false;
    bool seenExponent = false;
    // How many integer placeholders came before the first "0", or -1 while there was none.
    int firstIntZero = -1;
    // Joins neighbouring literal characters into one token.
    auto literal = [&m](const QString& t) {
        if (!m.tokens.empty() && m.tokens.back().kind == MaskToken::Literal) m.tokens.back().text += t;
        else m.tokens.push_back({MaskToken::Literal, t});
    };
    const int n = int(section.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && section[j] != c) ++j;
            // An unclosed quote takes everything up to the end of the section; j is then n and the
            // loop ends.
            literal(section.mid(i + 1, j - i - 1));
            i = j;
            continue;
        }
        // Placeholders count only before the exponent. Digits, points and commas after it are
        // copied to the output as they stand.
        if (seenExponent) { literal(QString(c)); continue; }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            m.tokens.push_back({zero ? MaskToken::Zero : MaskToken::Hash, {}});
            if (seenPoint) {
                ++m.fracPlaces;
                // Overwritten by each later "0", so the last one decides: "0.0##" needs one
                // decimal and "0.##0" needs three.
                if (zero) m.minFracDigits = m.fracPlaces;
            } else {
                if (zero && firstIntZero < 0) firstIntZero = m.intPlaces;
                ++m.intPlaces;
            }
        } else if (c == QLatin1Char('.')) {
            if (!seenPoint) { seenPoint = true; m.tokens.push_back({MaskToken::Point, {}}); }
        } else if (c == QLatin1Char(',')) {
            // The comma's place does not matter; one anywhere before the exponent turns on
            // grouping by threes.
            m.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < n &&
                   (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            // An E counts as an exponent only with a sign after it; otherwise it ends up as
            // literal text.
            MaskToken t{MaskToken::Exponent, QString(c)};
            t.plusSign = section[i + 1] == QLatin1Char('+');
            i += 1;
            // Takes at most four zeros as the minimum exponent width; further ones become literal
            // text.
            while (i + 1 < n && section[i + 1] == QLatin1Char('0') && t.expDigits < 4) { ++t.expDigits; ++i; }
            m.tokens.push_back(t);
            m.scientific = true;
            seenExponent = true;
        } else {
            literal(QString(c));
        }
    }
    // Every placeholder from the first "0" on must show a digit: "#0#0" has four places with the
    // first zero at index 1, so at least three digits are written.
    m.minIntDigits = firstIntZero < 0 ? 0 : m.intPlaces - firstIntZero;
    return m;
}

// Writes an already rounded value through a mask section. `withSign` puts a
// minus sign in front for a negative value.
QString applyMask(const NumberMask& m, Decimal d, bool withSign, const FormatSettings& fs)
{
    std::string intText;
    std::string fracText;
    int exponent = 0;
    if (m.scientific) {
        const int places = m.intPlaces + m.fracPlaces;
        std::string digits = d.digits;
        // The mantissa takes intPlaces digits before the point, and the exponent makes up the
        // difference. 12345 under "0.00E+00" was rounded to "123" with exp 5, so exponent is 5 - 1
        // = 4 and the text is 1.23E+04. Zero keeps exponent 0.
        if (!d.isZero()) exponent = d.exp - m.intPlaces;
        while (int(digits.size()) < places) digits += '0';
        intText = digits.substr(0, size_t(m.intPlaces));
        fracText = digits.substr(size_t(m.intPlaces), size_t(m.fracPlaces));
    } else {
        // The integer part is never cut to the placeholders; the mask only sets how many zeros are
        // added in front.
        intText = d.integerDigits();
        while (int(intText.size()) < m.minIntDigits) intText.insert(intText.begin(), '0');
        fracText = d.fractionDigits(m.fracPlaces);
    }
    while (int(fracText.size()) > m.minFracDigits && fracText.back() == '0') fracText.pop_back();

    // A mantissa is not grouped, even when the mask has a comma.
    const bool group = m.grouping && !m.scientific;
    const int intLen = int(intText.size());
    QString out;
    // fromRight counts from the units digit (0). The separator comes after the digit, which places
    // it correctly whichever placeholder the digit came from.
    auto emitIntDigit = [&](int fromRight) {
        out += QLatin1Char(intText[size_t(intLen - 1 - fromRight)]);
        if (group && fromRight > 0 && fromRight % 3 == 0) out += fs.ThousandSeparator;
    };
    // 1234 under "0.00" has one integer placeholder: "123" is written here and the placeholder
    // itself writes the "4".
    auto emitLeadingDigits = [&]() {
        // Digits that have no placeholder of their own go before the first one.
        for (int p = intLen - 1; p >= std::max(m.intPlaces, 0); --p) emitIntDigit(p);
    };

    int intIndex = 0;
    int fracIndex = 0;
    bool leadingDone = false;
    for (const MaskToken& t : m.tokens) {
        switch (t.kind) {
        case MaskToken::Zero:
        case MaskToken::Hash:
            // Zero and Hash need no distinction at this stage, because the filling with zeros was
            // already done in intText and fracText. Integer placeholders all precede the point, so
            // the count alone tells the two sides apart.
            if (intIndex < m.intPlaces) {
                if (!leadingDone) { emitLeadingDigits(); leadingDone = true; }
                const int fromRight = m.intPlaces - 1 - intIndex;
                // A placeholder beyond the number's length writes nothing: 12 under "#,##0" skips
                // the first two places.
                if (fromRight < intLen) emitIntDigit(fromRight);
                ++intIndex;
            } else {
                if (fracIndex < int(fracText.size())) out += QLatin1Char(fracText[size_t(fracIndex)]);
                ++fracIndex;
            }
            break;
        case MaskToken::Point:
            // Needed for masks with no integer placeholder: 12.5 under ".00" writes its "12" here
            // and gives 12.50.
            if (!leadingDone) { emitLeadingDigits(); leadingDone = true; }
            // No separator without decimals: 3 under "0.##" is "3".
            if (!fracText.empty()) out += fs.DecimalSeparator;
            break;
        case MaskToken::Exponent:
            out += t.text;
            if (exponent < 0) out += QLatin1Char('-');
            else if (t.plusSign) out += QLatin1Char('+');
            out += QStringLiteral("%1").arg(std::abs(exponent), t.expDigits, 10, QLatin1Char('0'));
            break;
        case MaskToken::Literal:
            out += t.text;
            break;
        case MaskToken::Comma:
            break;
        }
    }
    // The minus goes before everything, literals included: -1 under a mask with a quoted "R$ " in
    // front starts with "-R$ ".
    if (withSign && d.negative && !d.isZero()) out.prepend(QLatin1Char('-'));
    return out;
}

// Must run before applyMask, which cuts the digits that have no place instead of rounding them.
void roundForMask(const NumberMask& m, Decimal& d)
{
    if (m.scientific) {
        // At least one digit is kept, so a scientific mask without digit placeholders does not
        // round the value away.
        const int places = std::max(1, m.intPlaces + m.fracPlaces);
        d.roundSignificant(places);
    } else {
        d.roundDecimals(m.fracPlaces);
    }
}

// Chooses the section for the value (positive; negative; zero), rounds and writes.
QString formatWithMask(const QString& mask, const Decimal& value, const QString& general, const FormatSettings& fs)
{
    const QStringList sections = splitSections(mask);
    // With no first section there is nothing to fall back on, so the general form is returned even
    // if later sections have content.
    if (sections.isEmpty() || sections[0].isEmpty())
        return general;
    // An empty section counts as absent and the first one takes its place.
    auto sectionOr0 = [&](int i) -> const QString& {
        return i < sections.size() && !sections[i].isEmpty() ? sections[i] : sections[0];
    };
    const bool hasNegative = sections.size() > 1 && !sections[1].isEmpty();
    const bool hasZero = sections.size() > 2 && !sections[2].isEmpty();

    Decimal d = value;
    if (!d.isZero()) {
        const bool negative = d.negative;
        const int index = negative && hasNegative ? 1 : 0;
        const NumberMask m = parseNumberMask(sectionOr0(index));
        roundForMask(m, d);
        // Tested again after rounding, since the value may have become zero. -0.001 under
        // "0.00;(0.00);none" is rounded to zero, leaves this block and is written as "none".
        if (!d.isZero()) {
            // -5 under "0.00;(0.00)" gives "(5.00)"; keeping the sign would add a minus to the
            // brackets. When the first section serves a negative value, index is 0 and applyMask
            // writes the minus.
            if (index == 1) d.negative = false;  // the negative section writes its own sign
            return applyMask(m, d, index == 0, fs);
        }
    }
    // A fresh Decimal clears a sign that survived the rounding.
    d = Decimal();
    return applyMask(parseNumberMask(hasZero ? sections[2] : sections[0]), d, false, fs);
}

// ---- Reading numbers --------------------------------------------------------------

bool isBlank(QChar c) { return c.unicode() <= 0x20; }

// Checks the syntax of a decimal number and returns it in plain ASCII with a point
// ("-12.5e3"). Returns false when the text is not a number.
bool canonicalNumber(const QString& text, QChar decimalSeparator, std::string& out)
{
    // May hold a partial number when the result is false, so it is meaningful only after true.
    out.clear();
    int i = 0;
    const int n = int(text.size());
    while (i < n && isBlank(text[i])) ++i;
    int end = n;
    while (end > i && isBlank(text[end - 1])) --end;
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        // A leading plus is accepted but not copied, because std::from_chars refuses one there.
        if (text[i] == QLatin1Char('-')) out += '-';
        ++i;
    }
    int digits = 0;
    // Only the ASCII digits pass, which makes the narrowing to char exact. Thousand separators are
    // not accepted: with a comma as decimal separator "1.234,56" stops at the point and is
    // refused.
    while (i < end && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        out += char(text[i].unicode());
        ++digits; ++i;
    }
    if (i < end && text[i] == decimalSeparator) {
        out += '.';
        ++i;
        while (i < end && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            out += char(text[i].unicode());
            ++digits; ++i;
        }
    }
    // One digit on either side of the separator is enough, so "5," and ",5" pass while a lone sign
    // or separator does not.
    if (digits == 0) return false;
    if (i < end && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        out += 'e';
        ++i;
        if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            out += char(text[i].unicode());
            ++i;
        }
        int expDigits = 0;
        while (i < end && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            out += char(text[i].unicode());
            ++expDigits; ++i;
        }
        // An exponent needs one to five digits; whether the value fits its type is decided by the
        // conversion afterwards.
        if (expDigits == 0 || expDigits > 5) return false;
    }
    // Anything left over, such as a second number after a blank, makes the text invalid.
    return i == end;
}

QString invalidFloat(const QString& text)
{
    return QStringLiteral("'%1' não é um valor numérico válido").arg(text);
}

QString invalidInteger(const QString& text)
{
    return QStringLiteral("'%1' não é um valor inteiro válido").arg(text);
}

// Integer syntax: leading blanks, sign, decimal digits or "$"/"0x"/"x" hexadecimal.
// Hexadecimal may use the full unsigned width (0xFFFFFFFF is -1 for 32 bits).
bool parseInteger(const QString& text, int bits, qint64& value)
{
    // Blanks are skipped only in front; one after the digits reaches the digit loop and refuses
    // the text.
    int i = 0;
    const int n = int(text.size());
    while (i < n && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) { base = 16; ++i; }
    else if (i + 1 < n && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) { base = 16; i += 2; }
    else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) { base = 16; ++i; }
    // Refuses an empty text, a sign alone and a hexadecimal prefix with no digits after it.
    if (i >= n) return false;
    // The 128-bit accumulator lets the limit be checked after each step: it never exceeds 64 bits
    // before the next digit, so multiplying by 16 and adding 15 cannot overflow.
    const unsigned __int128 limitHex = bits == 32 ? 0xFFFFFFFFull : ~0ull;
    // The negative range reaches one further, so "-2147483648" is accepted for 32 bits and
    // "2147483648" is not.
    const unsigned __int128 limitDec = bits == 32 ? (negative ? 0x80000000ull : 0x7FFFFFFFull)
                                                  : (negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull);
    unsigned __int128 acc = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        int v;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) v = c.unicode() - '0';
        else if (base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f')) v = c.unicode() - 'a' + 10;
        else if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F')) v = c.unicode() - 'A' + 10;
        else return false;
        acc = acc * base + v;
        if (acc > (base == 16 ? limitHex : limitDec)) return false;
    }
    if (base == 16) {
        // The digits are taken as a bit pattern: "$FFFFFFFF" is -1 for 32 bits and 4294967295 for
        // 64.
        const qint64 raw = bits == 32 ? qint64(qint32(quint32(acc))) : qint64(quint64(acc));
        // Subtracting in unsigned arithmetic avoids a signed overflow for the lowest value. A
        // minus in front of "$FFFFFFFF" turns the 32-bit -1 into 1.
        value = negative ? qint64(0 - quint64(raw)) : raw;
        // Catches "-$80000000": its pattern is the lowest 32-bit value, whose negation,
        // 2147483648, does not fit.
        if (bits == 32 && (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min()))
            return false;
    } else {
        // The negation happens in the unsigned 128-bit type, so the lowest qint64 comes out
        // without a signed overflow.
        value = negative ? qint64(-acc) : qint64(acc);
    }
    return true;
}

// ---- Date and time masks ----------------------------------------------------------

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

bool startsWithNoCase(const QString& s, int at, const char* what)
{
    const int len = int(std::strlen(what));
    // A tail shorter than the word cannot match.
    if (at + len > s.size()) return false;
    return QStringView(s).mid(at, len).compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

// Whether the mask (outside quotes) asks for the 12-hour clock.
bool usesTwelveHours(const QString& mask)
{
    // The whole mask is searched before any output because the marker normally comes after the
    // hours it affects, as in "hh:nn am/pm".
    QChar quote;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) { if (c == quote) quote = QChar(); continue; }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { quote = c; continue; }
        if (startsWithNoCase(mask, i, "am/pm") || startsWithNoCase(mask, i, "a/p") || startsWithNoCase(mask, i, "ampm"))
            return true;
    }
    return false;
}

void formatDateTimeInto(QString& out, const QString& mask, TDateTime value, const FormatSettings& fs, int depth)
{
    int year, month, day, hour, minute, second, msec;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    // The day names are indexed from 0, hence the 1 taken off DayOfWeek.
    const int dow = DayOfWeek(value) - 1;
    // Judged for this mask alone: a nested format uses the 12-hour clock only if it has a marker
    // itself.
    const bool twelve = usesTwelveHours(mask);
    const bool afternoon = hour >= 12;
    // True from an hour field until the next field, and makes "m" or "mm" mean minutes.
    // Separators, quoted text and plain characters leave it set, which is what makes "hh:mm" work.
    bool afterHour = false;
    const int n = int(mask.size());

    auto nested = [&](const QString& format) {
        // Formats in the settings may refer to each other or to themselves, for instance a short
        // date format containing "c". After three nested levels a reference writes nothing, so the
        // recursion ends.
        if (depth < 3) formatDateTimeInto(out, format, value, fs, depth + 1);
    };

    for (int i = 0; i < n;) {
        const QChar c = mask[i];
        const QChar lc = c.toLower();
        // Length of the run of one letter from the current position, capitals and small letters
        // alike, so "dD" is 2.
        auto run = [&](QChar letter) {
            int j = i;
            while (j < n && mask[j].toLower() == letter) ++j;
            return j - i;
        };
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && mask[j] != c) ++j;
            out += mask.mid(i + 1, j - i - 1);
            // For an unclosed quote j is n, so i moves past the end and the loop stops.
            i = j + 1;
            continue;
        }
        if (lc == QLatin1Char('a')) {
            if (startsWithNoCase(mask, i, "am/pm")) {
                // Copies the letters from the mask itself, so "AM/PM" writes capitals and "am/pm"
                // small letters. "ampm" below takes the texts of the settings instead.
                out += afternoon ? mask.mid(i + 3, 2) : mask.mid(i, 2);
                i += 5; afterHour = false; continue;
            }
            if (startsWithNoCase(mask, i, "a/p")) {
                out += afternoon ? mask[i + 2] : mask[i];
                i += 3; afterHour = false; continue;
            }
            if (startsWithNoCase(mask, i, "ampm")) {
                out += afternoon ? fs.TimePMString : fs.TimeAMString;
                i += 4; afterHour = false; continue;
            }
            out += c; ++i; continue;
        }
        if (lc == QLatin1Char('c')) {
            nested(fs.ShortDateFormat);
            // At exactly midnight "c" writes the date alone.
            if (value.Time().value() != 0) { out += QLatin1Char(' '); nested(fs.LongTimeFormat); }
            ++i; afterHour = false; continue;
        }
        if (lc == QLatin1Char('d')) {
            const int k = run(QLatin1Char('d'));
            switch (k) {
            case 1: out += QString::number(day); break;
            case 2: out += two(day); break;
            case 3: out += fs.ShortDayNames[size_t(dow)]; break;
            case 4: out += fs.LongDayNames[size_t(dow)]; break;
            case 5: nested(fs.ShortDateFormat); break;
            default: nested(fs.LongDateFormat); break;
            }
            i += k; afterHour = false; continue;
        }
        if (lc == QLatin1Char('m')) {
            const int k = run(QLatin1Char('m'));
            // Only one or two letters can mean minutes; "mmm" and longer give a month name even
            // right after the hour.
            if (afterHour && k <= 2) {
                out += k == 1 ? QString::number(minute) : two(minute);
            } else {
                switch (k) {
                case 1: out += QString::number(month); break;
                case 2: out += two(month); break;
                case 3: out += fs.ShortMonthNames[size_t(month - 1)]; break;
                default: out += fs.LongMonthNames[size_t(month - 1)]; break;
                }
            }
            i += k; afterHour = false; continue;
        }
        if (lc == QLatin1Char('y')) {
            const int k = run(QLatin1Char('y'));
            // One or two letters give the last two digits, three or more the year with at least
            // four: 2024 is "24" under "yy" and "2024" under "yyy".
            out += k <= 2 ? two(year % 100) : QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
            i += k; afterHour = false; continue;
        }
        if (lc == QLatin1Char('h')) {
            const int k = run(QLatin1Char('h'));
            int h = hour;
            // On the 12-hour clock 0 and 12 are both written as 12, and 13 as 1.
            if (twelve) { h %= 12; if (h == 0) h = 12; }
            out += k == 1 ? QString::number(h) : two(h);
            i += k; afterHour = true; continue;
        }
        if (lc == QLatin1Char('n')) {
            const int k = run(QLatin1Char('n'));
            out += k == 1 ? QString::number(minute) : two(minute);
            i += k; afterHour = false; continue;
        }
        if (lc == QLatin1Char('s')) {
            const int k = run(QLatin1Char('s'));
            out += k == 1 ? QString::number(second) : two(second);
            i += k; afterHour = false; continue;
        }
        if (lc == QLatin1Char('z')) {
            const int k = run(QLatin1Char('z'));
            // Below three letters the milliseconds are not filled: 7 is "7" under "z" and "007"
            // under "zzz".
            out += k < 3 ? QString::number(msec) : QStringLiteral("%1").arg(msec, 3, 10, QLatin1Char('0'));
            i += k; afterHour = false; continue;
        }
        if (lc == QLatin1Char('t')) {
            const int k = run(QLatin1Char('t'));
            nested(k == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat);
            i += k; afterHour = false; continue;
        }
        // A slash or colon stands for the separator of the settings; in quotes it is written as it
        // is.
        if (c == QLatin1Char('/')) { out += fs.DateSeparator; ++i; continue; }
        if (c == QLatin1Char(':')) { out += fs.TimeSeparator; ++i; continue; }
        out += c;
        ++i;
    }
}

// ---- Reading dates and times --------------------------------------------------------

struct Scanner {
    // A reference, so the text must outlive the scanner.
    const QString& s;
    int pos = 0;

    bool atEnd() const { return pos >= s.size(); }
    void skipBlanks() { while (pos < s.size() && isBlank(s[pos])) ++pos; }
    bool take(QChar c)
    {
        if (pos < s.size() && s[pos] == c) { ++pos; return true; }
        return false;
    }
    // Up to `maxDigits` decimal digits; returns the count read (0 = none).
    int number(int& value, int maxDigits = 4)
    {
        int count = 0;
        value = 0;
        // Digits past maxDigits stay unread, and a later step then refuses them: a five-digit year
        // leaves one digit behind, which fails the end check.
        while (pos < s.size() && count < maxDigits && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9')) {
            value = value * 10 + (s[pos].unicode() - '0');
            ++pos; ++count;
        }
        return count;
    }
    bool takeNoCase(const QString& word)
    {
        // An empty word never matches; an empty AM text in the settings would otherwise match
        // everywhere.
        if (word.isEmpty() || pos + word.size() > s.size()) return false;
        if (QStringView(s).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
        pos += int(word.size());
        return true;
    }
};

// The order of day, month and year in the short date format ("dmy", "mdy", "ymd").
QString dateOrder(const FormatSettings& fs)
{
    QString order;
    QChar quote;
    for (QChar c : fs.ShortDateFormat) {
        if (!quote.isNull()) { if (c == quote) quote = QChar(); continue; }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { quote = c; continue; }
        const QChar lc = c.toLower();
        // Only the first appearance of each letter counts, so "dd/mm/yyyy" gives "dmy".
        if ((lc == QLatin1Char('d') || lc == QLatin1Char('m') || lc == QLatin1Char('y')) && !order.contains(lc))
            order += lc;
    }
    // A format that lacks one of the three letters says nothing usable about the order, so day,
    // month, year is assumed.
    if (order.size() != 3) order = QStringLiteral("dmy");
    return order;
}

int expandYear(int year, int digitCount, const FormatSettings& fs)
{
    // What counts is the number of digits typed, not the value: "24" is expanded and "0024" stays
    // the year 24.
    if (digitCount > 2) return year;
    const int current = currentYear();
    if (fs.TwoDigitYearCenturyWindow <= 0) return year + current / 100 * 100;
    // The window starts this many years back and spans a hundred years. With 2025 as the current
    // year and a window of 50, base is 1975: "80" becomes 1980, while "30" first becomes 1930,
    // lies before base and moves on to 2030.
    const int base = current - fs.TwoDigitYearCenturyWindow;
    year += base / 100 * 100;
    if (year < base) year += 100;
    return year;
}

bool scanDate(Scanner& sc, const FormatSettings& fs, TDateTime& result)
{
    int values[3];
    int lengths[3];
    int count = 0;
    sc.skipBlanks();
    while (count < 3) {
        lengths[count] = sc.number(values[count]);
        // Also refuses a text that ends in a separator, such as "10/".
        if (lengths[count] == 0) return false;
        ++count;
        if (count == 3) break;
        if (!sc.take(fs.DateSeparator)) break;
    }
    // A single number is no date, which lets TryStrToDateTime go on and try the text as a time.
    if (count < 2) return false;
    const QString order = dateOrder(fs);
    int day = 0, month = 0, year = 0;
    if (count == 3) {
        for (int i = 0; i < 3; ++i) {
            if (order[i] == QLatin1Char('d')) day = values[i];
            else if (order[i] == QLatin1Char('m')) month = values[i];
            else year = expandYear(values[i], lengths[i], fs);
        }
    } else {
        // With two numbers the year is the current one, and the format's order without the "y"
        // says which is the day: "5/3" under "dmy" is 5 March.
        QString dm = order;
        dm.remove(QLatin1Char('y'));
        if (dm[0] == QLatin1Char('d')) { day = values[0]; month = values[1]; }
        else { month = values[0]; day = values[1]; }
        year = currentYear();
    }
    return TryEncodeDate(year, month, day, result);
}

bool scanTime(Scanner& sc, const FormatSettings& fs, TDateTime& result)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    sc.skipBlanks();
    if (sc.number(hour, 2) == 0) return false;
    bool haveMinutes = false;
    if (sc.take(fs.TimeSeparator)) {
        if (sc.number(minute, 2) == 0) return false;
        haveMinutes = true;
        if (sc.take(fs.TimeSeparator)) {
            if (sc.number(second, 2) == 0) return false;
            if (sc.take(QLatin1Char('.')) || sc.take(fs.DecimalSeparator)) {
                if (sc.number(msec, 3) == 0) return false;
            }
        }
    }
    // Without an AM or PM marker the blanks skipped while looking for one are given back.
    const int before = sc.pos;
    sc.skipBlanks();
    int half = 0;  // 1 = AM, 2 = PM
    // The longer words must be tried before the single letter: "A" first would take half of "AM"
    // and leave an "M" that fails the end check.
    if (sc.takeNoCase(fs.TimeAMString) || sc.takeNoCase(QStringLiteral("AM")) || sc.takeNoCase(QStringLiteral("A"))) half = 1;
    else if (sc.takeNoCase(fs.TimePMString) || sc.takeNoCase(QStringLiteral("PM")) || sc.takeNoCase(QStringLiteral("P"))) half = 2;
    if (half == 0) sc.pos = before;
    // A number alone is no time, so "10" is refused, but "10 PM" is read as 22:00.
    if (!haveMinutes && half == 0) return false;
    if (half != 0) {
        if (hour < 1 || hour > 12) return false;
        // Maps 12 to 0 before the afternoon is added: 12 AM becomes 0 and 12 PM becomes 12.
        hour %= 12;
        if (half == 2) hour += 12;
    }
    return TryEncodeTime(hour, minute, second, msec, result);
}

// Blanks may follow a date or time; anything else makes the text invalid.
bool finished(Scanner& sc)
{
    sc.skipBlanks();
    return sc.atEnd();
}

// ---- Text -------------------------------------------------------------------------

QChar asciiUpper(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c; }
// Changes only A to Z, so accented letters pass through; 32 is the distance between the two cases
// in ASCII.
QChar asciiLower(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c; }

} // namespace

// ---- Numbers ------------------------------------------------------------------------

QString FloatToStr(double value, const FormatSettings& fs)
{
    if (!std::isfinite(value)) return specialText(value);
    // Precision 15 matches the digits that decimalOf keeps, so a whole number is written in full
    // as long as all its digits are known.
    return generalText(decimalOf(value), 15, 0, fs);
}

QString CurrToStr(const Money& value, const FormatSettings& fs)
{
    // An amount never reaches the scientific form: raw has at most 19 digits, which limits exp to
    // 15, and the smallest amount, 0.0001, has exp -3.
    return generalText(decimalOf(value), 19, 0, fs);
}

QString FormatFloat(const QString& mask, double value, const FormatSettings& fs)
{
    if (!std::isfinite(value)) return specialText(value);
    // The general text is prepared in advance for the case of an empty mask.
    return formatWithMask(mask, decimalOf(value), FloatToStr(value, fs), fs);
}

QString FormatCurr(const QString& mask, const Money& value, const FormatSettings& fs)
{
    return formatWithMask(mask, decimalOf(value), CurrToStr(value, fs), fs);
}

QString FormatMoney(const Money& value, const FormatSettings& fs)
{
    // The comma and point of the mask are only markers; the characters written come from fs.
    // 1234.5 under withDecimalPoint gives "1,234.50", and zero gives "0.00".
    return FormatCurr(QStringLiteral("#,##0.00"), value, fs);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const FormatSettings& fs)
{
    if (!std::isfinite(value)) return specialText(value);
    // More than 15 digits would only be zeros, because decimalOf keeps no more.
    precision = std::clamp(precision, 1, 15);
    digits = std::clamp(digits, 0, 18);
    Decimal d = decimalOf(value);
    // Precision applies before the number of decimals: 123456.789 with precision 4 becomes 123500,
    // and ffFixed with two decimals then writes 123500 followed by two zeros.
    d.roundSignificant(precision);
    switch (format) {
    case ffGeneral:
        // In the general and exponent forms, digits is the minimum length of the exponent, not a
        // number of decimals.
        return generalText(d, precision, std::min(digits, 4), fs);
    case ffExponent: {
        // Zero has no digits, so the filling below also guarantees that mantissa[0] exists.
        std::string mantissa = d.digits;
        while (int(mantissa.size()) < precision) mantissa += '0';
        const int e = d.isZero() ? 0 : d.exp - 1;
        QString s(QChar::fromLatin1(mantissa[0]));
        if (precision > 1) s += fs.DecimalSeparator + QString::fromLatin1(mantissa.c_str() + 1);
        s += QLatin1Char('E');
        // Unlike the general form, this one always writes the exponent's sign: 12.5 with precision
        // 3 and digits 2 is 1.25E+01 when the separator is a point.
        s += QLatin1Char(e < 0 ? '-' : '+');
        s += QStringLiteral("%1").arg(std::abs(e), std::min(digits, 4), 10, QLatin1Char('0'));
        if (d.negative && !d.isZero()) s.prepend(QLatin1Char('-'));
        return s;
    }
    case ffFixed:
    case ffNumber:
        d.roundDecimals(digits);
        return fixedText(d, digits, format == ffNumber, fs);
    case ffCurrency: {
        d.roundDecimals(digits);
        // Taken after rounding, so an amount that became zero gets no minus. The sign is then
        // removed from d so that it can stand before the currency text and not between it and the
        // number.
        const bool negative = d.negative && !d.isZero();
        d.negative = false;
        QString s = fs.CurrencyString + QLatin1Char(' ') + fixedText(d, digits, true, fs);
        if (negative) s.prepend(QLatin1Char('-'));
        return s;
    }
    }
    return FloatToStr(value, fs);
}

bool TryStrToFloat(const QString& text, double& value, const FormatSettings& fs)
{
    std::string canon;
    if (!canonicalNumber(text, fs.DecimalSeparator, canon)) return false;
    double v = 0;
    const auto res = std::from_chars(canon.data(), canon.data() + canon.size(), v);
    // Refuses values outside the range of a double, such as 1e999. The caller's variable is
    // assigned only after every check has passed.
    if (res.ec != std::errc() || res.ptr != canon.data() + canon.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double StrToFloat(const QString& text, const FormatSettings& fs)
{
    double v = 0;
    if (!TryStrToFloat(text, v, fs)) throw EConvertError(invalidFloat(text));
    return v;
}

double StrToFloatDef(const QString& text, double def, const FormatSettings& fs)
{
    double v = 0;
    return TryStrToFloat(text, v, fs) ? v : def;
}

namespace formats_curr {
// The text in the settings' form read as an amount; why it was refused otherwise.
Money::ParseResult ReadCurr(const QString& text, Money& value, const FormatSettings& fs)
{
    std::string canon;
    // Syntax is judged here, with the settings' decimal separator; parseChecked then gets a text
    // that uses a point and reports whether it can be an amount.
    if (!canonicalNumber(text, fs.DecimalSeparator, canon)) return Money::ParseResult::Invalid;
    Money::ParseResult r = Money::ParseResult::Ok;
    const Money m = Money::parseChecked(QString::fromLatin1(canon.c_str()), r);
    if (r == Money::ParseResult::Ok)
        value = m;
    return r;
}
} // namespace formats_curr

bool TryStrToCurr(const QString& text, Money& value, const FormatSettings& fs)
{
    return formats_curr::ReadCurr(text, value, fs) == Money::ParseResult::Ok;
}

Money StrToCurr(const QString& text, const FormatSettings& fs)
{
    Money m;
    const Money::ParseResult r = formats_curr::ReadCurr(text, m, fs);
    // Keeps the reason for the refusal, so the exception can tell an invalid text from an amount
    // out of range.
    if (r != Money::ParseResult::Ok) throw EConvertError(Money::parseErrorText(text, r));
    return m;
}

Money StrToCurrDef(const QString& text, const Money& def, const FormatSettings& fs)
{
    Money m;
    return TryStrToCurr(text, m, fs) ? m : def;
}

namespace formats_digitado {

// Where the decimal mark of a typed amount is (-1: none), the other mark grouping thousands;
// false when the marks cannot be read: a grouping mark that does not stand between groups of
// three digits ("1.2.3", "12.34,5"), or a mark that groups and also ends the integer part.
bool separaDigitado(const QString& t, qsizetype& decimal)
{
    decimal = -1;
    const qsizetype ultimoPonto = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype ultimaVirgula = t.lastIndexOf(QLatin1Char(','));
    QChar agrupa;
    if (ultimoPonto >= 0 && ultimaVirgula >= 0) {
        // With both marks present the later one is the decimal mark, so "1.234,56" and "1,234.56"
        // read alike.
        decimal = std::max(ultimoPonto, ultimaVirgula);
        agrupa = t[decimal] == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
        // A decimal mark can appear once; "1.234,5,6" is refused here.
        if (t.count(t[decimal]) > 1) return false;
    } else if (ultimaVirgula >= 0) {
        // A comma is the decimal mark; thousands are grouped with points.
        if (t.count(QLatin1Char(',')) > 1) return false;
        decimal = ultimaVirgula;
    } else if (ultimoPonto >= 0) {
        // Points alone: thousands when each starts a group of three digits ("1.100",
        // "1.234.567"), as an edit of whole amounts shows them; one point before anything else
        // is the decimal mark ("10.5", "1234.56").
        agrupa = QLatin1Char('.');
        if (t.count(QLatin1Char('.')) == 1) {
            // Three digits after the point and a digit before it make it a grouping mark. ".100"
            // has nothing in front, so there the point is the decimal mark.
            bool grupo = t.size() - ultimoPonto - 1 == 3 && ultimoPonto > 0 && t[ultimoPonto - 1].isDigit();
            for (qsizetype i = ultimoPonto + 1; grupo && i < t.size(); ++i) grupo = t[i].isDigit();
            if (!grupo) {
                decimal = ultimoPonto;
                // Clears the grouping mark, which makes the group check below pass over the text.
                agrupa = QChar();
            }
        }
    }
    if (agrupa.isNull()) return true;
    // Every grouping mark stands between digits, the first group of one to three digits and
    // each later one of exactly three, up to the decimal mark or the end.
    const qsizetype fim = decimal >= 0 ? decimal : t.size();
    qsizetype digitos = 0;
    bool agrupou = false;
    for (qsizetype i = 0; i < fim; ++i) {
        const QChar c = t[i];
        if (c.isDigit()) { ++digitos; continue; }
        if (c != agrupa) continue;  // blanks and the sign are judged by the reading itself
        // The first group may have one to three digits and later ones exactly three. "1234.567" is
        // refused here: its point was taken as grouping, but four digits stand before it.
        if (digitos == 0 || (agrupou ? digitos != 3 : digitos > 3)) return false;
        agrupou = true;
        digitos = 0;
    }
    // The last group has no mark after it to trigger the check: "12.34,5" gets past the loop and
    // fails here with two digits.
    return !agrupou || digitos == 3;
}

}  // namespace formats_digitado

bool LeValorDigitado(const QString& texto, Money& valor, int decimais, QString* erro)
{
    // Cleared before anything is read, so after a refusal valor is zero and not its earlier
    // content, unlike the Try functions.
    valor = Money();
    if (erro) erro->clear();
    // The currency sign, before or after the minus ("R$ -1,00", "-R$ 1,00"), is no part of the amount.
    QString t = QString(texto).remove(QStringLiteral("R$")).trimmed();
    // Stores the message if the caller wants one and returns false, so a refusal is a single
    // return statement.
    auto recusa = [&](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    const QString invalido = QStringLiteral("Atenção... \"%1\" não é um valor válido.").arg(texto.trimmed());
    if (t.isEmpty()) return texto.trimmed().isEmpty() ? true : recusa(invalido);  // blank is 0; a sign alone is no amount
    qsizetype decimal = -1;
    if (!formats_digitado::separaDigitado(t, decimal))
        return recusa(QStringLiteral("Atenção... \"%1\" não é um valor válido: o ponto separa os milhares só entre "
                                     "grupos de três dígitos (1.234.567,89).")
                          .arg(texto.trimmed()));
    // The reading below takes the last mark as the decimal one: what groups goes first.
    QString plano;
    // Drops the grouping marks and writes the decimal mark as a point, whichever it was:
    // "1.234,56" becomes "1234.56".
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (i == decimal) plano += QLatin1Char('.');
        else if (c != QLatin1Char('.') && c != QLatin1Char(',')) plano += c;
    }
    if (decimal >= 0) {
        qsizetype casas = 0;
        // Counts the decimals as typed, zeros included, so "1,50" is refused where one decimal is
        // allowed.
        for (qsizetype i = decimal + 1; i < t.size() && t[i].isDigit(); ++i) ++casas;
        // A Money holds four decimals, so a larger limit is lowered to 4; a negative one means
        // none.
        const int cabem = std::clamp(decimais, 0, 4);
        if (casas > cabem)
            return recusa(cabem == 0 ? QStringLiteral("Atenção... \"%1\": este campo não aceita casas decimais.").arg(texto.trimmed())
                                     : QStringLiteral("Atenção... \"%1\" tem mais casas decimais do que o campo comporta "
                                                      "(no máximo %2).").arg(texto.trimmed()).arg(cabem));
    }
    Money::ParseResult r = Money::ParseResult::Ok;
    const Money m = Money::parseChecked(plano, r);
    // Only an amount out of range gets its own explanation; other refusals use the general
    // message.
    if (r != Money::ParseResult::Ok) return recusa(r == Money::ParseResult::OutOfRange ? Money::parseErrorText(texto.trimmed(), r) : invalido);
    valor = m;
    return true;
}

// Blank and refused texts both give zero here; a caller that must tell them apart needs
// LeValorDigitado.
Money ValorDigitado(const QString& texto, int decimais)
{
    Money m;
    return LeValorDigitado(texto, m, decimais) ? m : Money();
}

bool TryStrToInt(const QString& text, int& value)
{
    // parseInteger can write its output before refusing a 32-bit value, so a local variable
    // protects the caller's.
    qint64 v = 0;
    if (!parseInteger(text, 32, v)) return false;
    value = int(v);
    return true;
}

int StrToInt(const QString& text)
{
    int v = 0;
    if (!TryStrToInt(text, v)) throw EConvertError(invalidInteger(text));
    return v;
}

int StrToIntDef(const QString& text, int def)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : def;
}

bool TryStrToInt64(const QString& text, qint64& value)
{
    // Passed on directly: in the 64-bit case parseInteger writes the value only when it accepts
    // the text.
    return parseInteger(text, 64, value);
}

qint64 StrToInt64(const QString& text)
{
    qint64 v = 0;
    if (!parseInteger(text, 64, v)) throw EConvertError(invalidInteger(text));
    return v;
}

qint64 StrToInt64Def(const QString& text, qint64 def)
{
    qint64 v = 0;
    return parseInteger(text, 64, v) ? v : def;
}

QString IntToStr(qint64 value) { return QString::number(value); }

QString IntToHex(qint64 value, int digits)
{
    // The cast to unsigned writes a negative value as its 64-bit pattern: -1 gives sixteen F's.
    // digits is a minimum and never cuts.
    return QStringLiteral("%1").arg(quint64(value), digits, 16, QLatin1Char('0')).toUpper();
}

// ---- Dates and times ----------------------------------------------------------------

QString FormatDateTime(const QString& mask, TDateTime value, const FormatSettings& fs)
{
    QString out;
    // An empty mask means "c": short date, followed by the time unless it is midnight.
    formatDateTimeInto(out, mask.isEmpty() ? QStringLiteral("c") : mask, value, fs, 0);
    return out;
}

QString DateToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime(fs.ShortDateFormat, value, fs); }
QString TimeToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime(fs.LongTimeFormat, value, fs); }
QString DateTimeToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime(QStringLiteral("c"), value, fs); }

bool TryStrToDate(const QString& text, TDateTime& value, const FormatSettings& fs)
{
    Scanner sc{text};
    TDateTime d;
    // The date must be the whole text; a time after it is refused here and is read by
    // TryStrToDateTime.
    if (!scanDate(sc, fs, d) || !finished(sc)) return false;
    value = d;
    return true;
}

TDateTime StrToDate(const QString& text, const FormatSettings& fs)
{
    TDateTime d;
    if (!TryStrToDate(text, d, fs)) throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return d;
}

TDateTime StrToDateDef(const QString& text, TDateTime def, const FormatSettings& fs)
{
    TDateTime d;
    return TryStrToDate(text, d, fs) ? d : def;
}

bool TryStrToTime(const QString& text, TDateTime& value, const FormatSettings& fs)
{
    Scanner sc{text};
    TDateTime t;
    if (!scanTime(sc, fs, t) || !finished(sc)) return false;
    value = t;
    return true;
}

TDateTime StrToTime(const QString& text, const FormatSettings& fs)
{
    TDateTime t;
    if (!TryStrToTime(text, t, fs)) throw EConvertError(QStringLiteral("'%1' não é uma hora válida").arg(text));
    return t;
}

TDateTime StrToTimeDef(const QString& text, TDateTime def, const FormatSettings& fs)
{
    TDateTime t;
    return TryStrToTime(text, t, fs) ? t : def;
}

bool TryStrToDateTime(const QString& text, TDateTime& value, const FormatSettings& fs)
{
    Scanner sc{text};
    TDateTime d;
    if (scanDate(sc, fs, d)) {
        const int before = sc.pos;
        if (finished(sc)) { value = d; return true; }
        // finished moves the position only over blanks. If it has not moved, the rest is stuck to
        // the date, as in "10/05/202412:00", where the year stops after four digits.
        if (sc.pos == before) return false;  // the time must be apart from the date
        TDateTime t;
        if (!scanTime(sc, fs, t) || !finished(sc)) return false;
        value = TDateTime(d.toQDate(), t.toQTime());
        return true;
    }
    // Starts again from the beginning, so a text like "10:30" that failed as a date can still be a
    // time alone.
    return TryStrToTime(text, value, fs);
}

TDateTime StrToDateTime(const QString& text, const FormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToDateTime(text, v, fs))
        throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    return v;
}

TDateTime StrToDateTimeDef(const QString& text, TDateTime def, const FormatSettings& fs)
{
    TDateTime v;
    return TryStrToDateTime(text, v, fs) ? v : def;
}

// ---- Text -------------------------------------------------------------------------

QString TextoNaMascara(const QString& texto, const QString& mascara)
{
    QString digitos;
    for (QChar c : texto) {
        if (c.isDigit()) digitos += c;
        else if (!c.isSpace() && !mascara.contains(c)) return texto;  // not a number typed into the mask
    }
    // Each "9" of the mask is a place for one digit; its other characters are copied.
    const qsizetype vagas = mascara.count(QLatin1Char('9'));
    if (digitos.isEmpty() || vagas == 0) return texto;
    // An area code typed with two digits gets the leading zero that a three-place code needs:
    // "1112345678" in "(999)9999-9999" becomes "(011)1234-5678".
    if (digitos.size() == vagas - 1 && mascara.startsWith(QLatin1String("(999)"))) digitos.prepend(QLatin1Char('0'));
    // With too many or too few digits the text is returned as typed, not cut or filled. This also
    // keeps digits[i] within bounds below.
    if (digitos.size() != vagas) return texto;
    QString out;
    qsizetype i = 0;
    for (QChar m : mascara) out += m == QLatin1Char('9') ? digitos[i++] : m;
    return out;
}

QString Trim(const QString& s)
{
    // Removes every character up to U+0020, control characters included; a no-break space stays.
    int b = 0, e = int(s.size());
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString& s)
{
    int b = 0;
    while (b < s.size() && isBlank(s[b])) ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s)
{
    int e = int(s.size());
    while (e > 0 && isBlank(s[e - 1])) --e;
    return s.left(e);
}

QString UpperCase(const QString& s)
{
    // Only a to z change, so an accented letter keeps its case; AnsiUpperCase converts those as
    // well.
    QString r = s;
    for (QChar& c : r) c = asciiUpper(c);
    return r;
}

QString LowerCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r) c = asciiLower(c);
    return r;
}

QString AnsiUpperCase(const QString& s) { return s.toUpper(); }
QString AnsiLowerCase(const QString& s) { return s.toLower(); }

bool SameText(const QString& a, const QString& b)
{
    // The comparison ignores case for ASCII letters only, so "É" and "é" differ.
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

QString Copy(const QString& s, int index, int count)
{
    // An index below 1 is moved to 1 without shortening count: Copy("abc", 0, 2) gives "ab".
    if (index < 1) index = 1;
    if (count <= 0 || index > s.size()) return QString();
    return s.mid(index - 1, count);
}

// Returns a 1-based position, or 0 when the text is not found.
int Pos(const QString& sub, const QString& s) { return PosEx(sub, s, 1); }

int PosEx(const QString& sub, const QString& s, int offset)
{
    if (sub.isEmpty() || offset < 1 || offset > s.size()) return 0;
    // indexOf gives a 0-based position or -1, so adding 1 yields both the 1-based result and 0 for
    // no match.
    return int(s.indexOf(sub, offset - 1)) + 1;
}

QString StringOfChar(QChar c, int count) { return count > 0 ? QString(count, c) : QString(); }

QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern, TReplaceFlags flags)
{
    // An empty pattern would match between all characters in Qt's replace, so the text is returned
    // unchanged.
    if (oldPattern.isEmpty()) return s;
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (flags & rfReplaceAll) {
        QString r = s;
        return r.replace(oldPattern, newPattern, cs);
    }
    // Without rfReplaceAll only the first match is replaced.
    const qsizetype at = s.indexOf(oldPattern, 0, cs);
    if (at < 0) return s;
    return s.left(at) + newPattern + s.mid(at + oldPattern.size());
}

QString QuotedStr(const QString& s)
{
    QString r = s;
    // Doubles each quote inside the text before the outer ones are added: d'água becomes
    // 'd''água'.
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// The test on count matters because Qt's left returns the whole text for a negative length.
QString LeftStr(const QString& s, int count) { return count > 0 ? s.left(count) : QString(); }
QString RightStr(const QString& s, int count) { return count > 0 ? s.right(count) : QString(); }

QString PadLeft(const QString& s, int width, QChar fill)
{
    // A text that already fills the width is returned whole, never cut, so the result may be
    // longer than width.
    return s.size() >= width ? s : QString(width - s.size(), fill) + s;
}

QString PadRight(const QString& s, int width, QChar fill)
{
    return s.size() >= width ? s : s + QString(width - s.size(), fill);
}
