// Money: an exact fixed-point amount with four decimal places held in 64 bits,
// the same range and precision as the currency type the stored data was made with.
// Arithmetic never goes through binary floating point unless a caller asks for it.
#pragma once

#include <cstdint>
#include <compare>
#include <QString>

enum class Rounding {
    HalfAwayFromZero,  // 2.5 -> 3, -2.5 -> -3 (commercial rounding)
    HalfEven,          // 2.5 -> 2, 3.5 -> 4 (banker's rounding)
    Truncate,          // towards zero
    Up,                // away from zero when anything is left over
    Floor,             // towards minus infinity
    Ceiling            // towards plus infinity
};

class Money {
public:
    static constexpr int64_t Scale = 10000;  // four decimals

    constexpr Money() = default;
    // Whole units: Money(12) is 12.0000.
    constexpr Money(int units) : raw_(int64_t(units) * Scale) {}
    constexpr Money(long long units) : raw_(int64_t(units) * Scale) {}

    static constexpr Money fromRaw(int64_t raw) { Money m; m.raw_ = raw; return m; }
    // From a double: the nearest value with four decimals (half away from zero).
    static Money fromDouble(double v);
    // Parses "1234.5", "1234,5", "-0,0001", "1.234,56" (pt-BR with thousands) and
    // "1,234.56"; surrounding blanks and a leading "R$" are ignored. Sets *ok.
    // A text that is not a number, or whose value lies outside the type's range (whatever
    // its digits or exponent, "1E200" included), gives 0 with *ok false.
    static Money parse(const QString& text, bool* ok = nullptr);
    // The same, telling why a text was refused.
    enum class ParseResult { Ok, Invalid, OutOfRange };
    static Money parseChecked(const QString& text, ParseResult& result);
    // The message for a refused text ("'1E200' está fora da faixa dos valores monetários ...").
    static QString parseErrorText(const QString& text, ParseResult result);
    // Parses the text the database returns for a NUMERIC column ("12.5", "1", "-3.1416").
    static Money fromSqlText(const QString& text, bool* ok = nullptr) { return parse(text, ok); }

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // Integer part (towards zero) and the four-decimal fraction.
    constexpr int64_t units() const { return raw_ / Scale; }

    // "1234.5000"-style text with a point and exactly `decimals` places (0..4),
    // rounded with the given rule: the form bound to SQL parameters.
    QString toSqlText(int decimals = 4, Rounding r = Rounding::HalfAwayFromZero) const;
    // Plain text with a point and no trailing zeros ("1234.5", "-0.01", "3").
    QString toPlainString() const;

    Money rounded(int decimals, Rounding r) const;  // decimals 0..4
    Money roundedHalfUp(int decimals = 2) const { return rounded(decimals, Rounding::HalfAwayFromZero); }
    Money roundedHalfEven(int decimals = 2) const { return rounded(decimals, Rounding::HalfEven); }
    Money truncated(int decimals = 2) const { return rounded(decimals, Rounding::Truncate); }

    Money abs() const { return fromRaw(raw_ < 0 ? -raw_ : raw_); }
    bool isZero() const { return raw_ == 0; }
    int sign() const { return raw_ > 0 ? 1 : (raw_ < 0 ? -1 : 0); }

    constexpr Money operator-() const { return fromRaw(-raw_); }
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money& operator+=(Money o) { *this = *this + o; return *this; }
    Money& operator-=(Money o) { *this = *this - o; return *this; }

    // Product and quotient of two amounts, exact before the final rounding to
    // four decimals by the rule given (the default is the rule of the currency type: half even).
    Money mul(Money o, Rounding r = Rounding::HalfEven) const;
    Money div(Money o, Rounding r = Rounding::HalfEven) const;  // throws std::domain_error on zero
    Money mul(long long n) const;
    Money operator*(Money o) const { return mul(o); }
    Money operator/(Money o) const { return div(o); }
    Money operator*(int n) const { return mul((long long)n); }

    // Percentage of this amount: this * rate / 100, rounded to four decimals.
    Money percent(Money rate, Rounding r = Rounding::HalfEven) const;

    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool operator==(const Money&) const = default;

private:
    int64_t raw_ = 0;
};

inline Money operator*(int n, Money m) { return m.mul((long long)n); }

// Rounds a double to `decimals` places by the given rule, working on the decimal
// text of the double so that 2.675 rounds as written, not as stored in binary.
double RoundDouble(double value, int decimals, Rounding r);
