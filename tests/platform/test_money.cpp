/*
 * Checks Money, which keeps an amount as a 64-bit count of ten-thousandths, so Money(1) has the
 * raw value 10000. Tables of fixed cases cover reading, rounding, arithmetic and the limits of the
 * range. Generated cases then start from a known amount, write it as text in many equivalent ways
 * and expect the same amount back. parseChecked tells an invalid text from one out of range, where
 * parse only reports success or failure.
 */
#include <gtest/gtest.h>
#include "platform/Money.h"

TEST(Money, TenTimesOneTenthIsExactlyOne)
{
    // Each 0.1 is exactly 1000 ten-thousandths, so ten of them make 10000. The same sum in double
    // ends just below 1.
    Money sum;
    for (int i = 0; i < 10; ++i) sum += Money::parse("0.1");
    EXPECT_EQ(sum, Money(1));
    EXPECT_EQ(sum.raw(), 10000);
    Money fromDoubles;
    // Each double is rounded to 1000 ten-thousandths before it is added, so its binary error does
    // not build up.
    for (int i = 0; i < 10; ++i) fromDoubles += Money::fromDouble(0.1);
    EXPECT_EQ(fromDoubles.toSqlText(), "1.0000");
}

TEST(Money, ParsesBothDecimalStyles)
{
    // With both separators present, the last one is the decimal: "1.234,56" and "1,234.56" are
    // both 1234.56. A point that repeats only groups digits, so "1.2.3" is 123. Digits past the
    // fourth decimal round half away from zero: "0.00005" gives 1, while "1e-05" gives 0 and still
    // counts as read.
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
    // The ties show the difference: HalfEven takes 2.125 down to 2.12 and 2.135 up to 2.14, to the
    // even digit each time. Negative amounts separate Floor from Truncate: -2.121 goes to -2.13
    // with Floor, while -2.129 goes to -2.12 with Truncate.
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
    // The exact product is half a ten-thousandth, a tie: the default rule goes to the even 0, and
    // the next line asks for HalfAwayFromZero and gets 1. Reading a text rounds such a tie away
    // from zero, so the two defaults differ.
    EXPECT_EQ(Money::parse("0.0001").mul(Money::parse("0.5")).toSqlText(), "0.0000");  // half even
    EXPECT_EQ(Money::parse("0.0001").mul(Money::parse("0.5"), Rounding::HalfAwayFromZero).toSqlText(), "0.0001");
    EXPECT_EQ(Money(10).div(Money(3)).toSqlText(), "3.3333");
    EXPECT_EQ(Money(200).percent(Money::parse("17.5")).toSqlText(), "35.0000");
    // A zero divisor and a sum past the range raise; neither gives a wrapped or made-up amount.
    EXPECT_THROW(Money(1).div(Money()), std::domain_error);
    EXPECT_THROW(Money::fromRaw(INT64_MAX) + Money::fromRaw(1), std::overflow_error);
}

TEST(Money, RoundDoubleWorksOnTheWrittenDecimal)
{
    // The double nearest to 2.675 lies slightly below it, so rounding its binary value would give
    // 2.67. Rounding the decimal as written gives 2.68; 1.005 is the same case.
    EXPECT_DOUBLE_EQ(RoundDouble(2.675, 2, Rounding::HalfAwayFromZero), 2.68);
    EXPECT_DOUBLE_EQ(RoundDouble(1.005, 2, Rounding::HalfAwayFromZero), 1.01);
    EXPECT_DOUBLE_EQ(RoundDouble(0.125, 2, Rounding::HalfEven), 0.12);
    EXPECT_DOUBLE_EQ(RoundDouble(-1.5, 0, Rounding::HalfAwayFromZero), -2.0);
}

// ---- Texts out of range, exponents, and generated cases ----

#include <random>
#include <string>
#include "platform/Formats.h"

namespace {

// The amount `digits` x 10^power written with its point moved by `expoente` places and
// "E<expoente>" after it, with some leading and trailing zeros and the given separator.
std::string EscreveMoney(const std::string& digits, int64_t power, int expoente, char sep, std::mt19937_64& g)
{
    // mantissa = digits x 10^(power - expoente): the point stands `pos` digits from the left.
    const int64_t pos = int64_t(digits.size()) + power - expoente;
    // Example with digits "12345" and power -4, the amount 1.2345: exponent 0 puts the point at 1
    // and gives "1.2345"; exponent 2 puts it at -1 and gives "0.012345E2"; exponent -6 puts it at
    // 7 and gives "1234500E-6".
    std::string inteiro, fracao;
    if (pos <= 0) {
        fracao = std::string(size_t(-pos), '0') + digits;
    } else if (pos >= int64_t(digits.size())) {
        inteiro = digits + std::string(size_t(pos - int64_t(digits.size())), '0');
    } else {
        inteiro = digits.substr(0, size_t(pos));
        fracao = digits.substr(size_t(pos));
    }
    inteiro = std::string(g() % 3, '0') + inteiro;
    // Keeps the text from starting with the separator when the point stands before all the digits
    // and no zero was drawn.
    if (inteiro.empty()) inteiro = "0";
    // Zeros at the end do not change the amount, but may give a fraction to a text that had none,
    // as in "125.00".
    fracao += std::string(g() % 3, '0');
    std::string texto = inteiro;
    if (!fracao.empty()) texto += sep + fracao;
    // An exponent other than zero must be written or the amount would change. A zero one is
    // written about half of the time, so both forms are tried.
    if (expoente != 0 || g() % 2) texto += (g() % 2 ? "E" : "e") + std::to_string(expoente);
    return texto;
}

std::string DigitosAleatorios(size_t n, std::mt19937_64& g)
{
    std::string s;
    // The first digit is 1 to 9, so the number really has n digits.
    for (size_t i = 0; i < n; ++i) s += char('0' + (i == 0 ? 1 + g() % 9 : g() % 10));
    return s;
}

} // namespace

TEST(Money, ValuesOutOfRangeAndHugeExponentsAreRefused)
{
    // The largest raw value, 9223372036854775807, is 922337203685477.5807; the negative side
    // reaches one ten-thousandth further. "1E14" is 10^18 ten-thousandths and fits, "1E15" is
    // 10^19 and does not.
    struct Case { const char* text; Money::ParseResult result; int64_t raw; } cases[] = {
        {"1E200", Money::ParseResult::OutOfRange, 0},
        {"4524836823766304733283041449E30", Money::ParseResult::OutOfRange, 0},
        {"922337203685477.5807", Money::ParseResult::Ok, INT64_MAX},
        {"922337203685477.5808", Money::ParseResult::OutOfRange, 0},
        {"922337203685477.58075", Money::ParseResult::OutOfRange, 0},  // rounds past the largest amount
        {"922337203685477.58074", Money::ParseResult::Ok, INT64_MAX},
        {"-922337203685477.5808", Money::ParseResult::Ok, INT64_MIN},
        {"-922337203685477.5809", Money::ParseResult::OutOfRange, 0},
        {"99999999999999999999", Money::ParseResult::OutOfRange, 0},
        // A zero stays zero and a tiny amount rounds to zero, however large the exponent.
        {"0E2000000000", Money::ParseResult::Ok, 0},
        {"0E99999999999999999999", Money::ParseResult::Ok, 0},
        {"1E-2000000000", Money::ParseResult::Ok, 0},
        {"1E2000000000", Money::ParseResult::OutOfRange, 0},
        {"-5E-5", Money::ParseResult::Ok, -1},
        {"1E14", Money::ParseResult::Ok, 1000000000000000000},
        {"1E15", Money::ParseResult::OutOfRange, 0},
        // Long texts of an amount in range are read exactly.
        {"1.000000000000000000000000000000000000000001", Money::ParseResult::Ok, 10000},
        {"0000000000000000000000000000000000000000012,5", Money::ParseResult::Ok, 125000},
        {"0.000000000000000000000000000000000000000001", Money::ParseResult::Ok, 0},
        {"1E", Money::ParseResult::Invalid, 0},
        {"1E+", Money::ParseResult::Invalid, 0},
        {"1E5x", Money::ParseResult::Invalid, 0},
        {"E5", Money::ParseResult::Invalid, 0},
    };
    for (const auto& c : cases) {
        Money::ParseResult r = Money::ParseResult::Invalid;
        const Money m = Money::parseChecked(QString::fromLatin1(c.text), r);
        EXPECT_EQ(int(r), int(c.result)) << c.text;
        // A refused text also gives zero, not a partly read amount.
        EXPECT_EQ(m.raw(), c.raw) << c.text;
        bool ok = true;
        Money::parse(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.result == Money::ParseResult::Ok) << c.text;
    }
    EXPECT_EQ(Money::parseErrorText("1E200", Money::ParseResult::OutOfRange),
              QStringLiteral("'1E200' está fora da faixa dos valores monetários "
                             "(de -922.337.203.685.477,5808 a 922.337.203.685.477,5807)"));

    // The routines over it refuse them too, with that message.
    for (const char* t : {"1E200", "4524836823766304733283041449E30", "922337203685477,5808"}) {
        // Starts at 5 to show that a refused text leaves the caller's variable as it was.
        Money m(5);
        EXPECT_FALSE(TryStrToCurr(QString::fromLatin1(t), m)) << t;
        EXPECT_EQ(m, Money(5)) << t;
        // Caught by hand and not with EXPECT_THROW because the message is checked as well.
        try {
            StrToCurr(QString::fromLatin1(t));
            ADD_FAILURE() << t << " was read";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("fora da faixa"))) << e.message().toStdString();
        }
    }
    // Too large raises, while too small to count simply rounds to zero.
    EXPECT_THROW(Money::fromDouble(1e200), std::overflow_error);
    EXPECT_EQ(Money::fromDouble(1e-200), Money());
}

// Generated texts of known amounts: the point moved by an exponent, leading and trailing zeros,
// either separator, a sign, digits past the fourth decimal; and amounts out of range.
TEST(Money, GeneratedTextsReadAsTheirAmounts)
{
    // The fixed seed makes each run try the same texts, so a failure can be repeated.
    std::mt19937_64 g(20261217);
    for (int i = 0; i < 20000; ++i) {
        // An amount of random size; kept one below the largest so that rounding up stays in range.
        const int64_t magnitude = int64_t(g() >> (1 + g() % 63)) % (INT64_MAX - 1);
        const bool negativo = g() % 2;
        const std::string digits = std::to_string(magnitude);
        // The digits count ten-thousandths, hence 10^-4; each extra digit below lowers the power
        // by one, so the earlier digits keep their weight.
        int64_t power = -4;
        std::string comExtras = digits;
        int64_t esperado = magnitude;
        if (g() % 3 == 0) {  // digits past the fourth decimal, rounded half away from zero
            std::string extras;
            for (size_t n = 1 + g() % 12; n > 0; --n) extras += char('0' + g() % 10);
            comExtras += extras;
            power -= int64_t(extras.size());
            // The first extra digit alone decides, since 5 or more there is already half or above:
            // 12345 with extras "51" is 1.234551 and reads as 12346.
            if (extras[0] >= '5') ++esperado;
        }
        // g() is unsigned; without the cast, subtracting 40 from a smaller remainder would wrap
        // around. The range is -40 to 40.
        const int expoente = int(int64_t(g() % 81) - 40);
        std::string texto = EscreveMoney(comExtras, power, expoente, g() % 2 ? '.' : ',', g);
        if (negativo) texto = "-" + texto;
        Money::ParseResult r = Money::ParseResult::Invalid;
        const Money m = Money::parseChecked(QString::fromLatin1(texto.c_str()), r);
        ASSERT_EQ(int(r), int(Money::ParseResult::Ok)) << texto;
        ASSERT_EQ(m.raw(), negativo ? -esperado : esperado) << texto;
    }
    for (int i = 0; i < 5000; ++i) {
        // Twenty or more digits of ten-thousandths: beyond the type, whatever the exponent says.
        const std::string digits = DigitosAleatorios(20 + g() % 30, g);
        const int expoente = int(int64_t(g() % 81) - 40);
        std::string texto = EscreveMoney(digits, -4, expoente, g() % 2 ? '.' : ',', g);
        if (g() % 2) texto = "-" + texto;
        // Starts as Ok, so the check passes only if the call sets the result.
        Money::ParseResult r = Money::ParseResult::Ok;
        const Money m = Money::parseChecked(QString::fromLatin1(texto.c_str()), r);
        ASSERT_EQ(int(r), int(Money::ParseResult::OutOfRange)) << texto;
        ASSERT_EQ(m, Money()) << texto;
    }
    // Random texts of number characters never crash; what reads writes back to the same amount.
    const char alfabeto[] = "0123456789012345678901234567890123456789.,eE+- ";
    for (int i = 0; i < 20000; ++i) {
        std::string texto;
        // Digits stand four times in the alphabet so that more of the texts come out as numbers.
        // The -1 leaves out the terminating zero of the array.
        for (size_t n = g() % 30; n > 0; --n) texto += alfabeto[g() % (sizeof(alfabeto) - 1)];
        bool ok = false;
        const Money m = Money::parse(QString::fromLatin1(texto.c_str()), &ok);
        if (ok) {
            // Amounts are compared, not texts, because many texts stand for the same amount.
            ASSERT_EQ(Money::parse(m.toPlainString()), m) << texto;
        } else {
            ASSERT_EQ(m, Money()) << texto;
        }
    }
}
