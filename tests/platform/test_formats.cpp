/*
 * Checks the conversions between text and numbers, money, dates and times, plus the string helpers
 * beside them, mostly through tables of input and expected output. Calls without explicit settings
 * read a current FormatSettings, which here gives Brazilian output whatever the process locale is.
 * Parsing comes in families: the plain form throws EConvertError, the Try form returns false and
 * the Def form returns a fallback. The fixed clock and the current settings are shared by the
 * whole process, so tests that change them put them back.
 */
#include <gtest/gtest.h>
#include <clocale>
#include <QLocale>
#include "platform/Clock.h"
#include "platform/Formats.h"

namespace {

// Gives UTF-8 text, which compares directly with the narrow literals holding accented letters and
// prints readably when an expectation fails.
std::string S(const QString& s) { return s.toStdString(); }

// Fixes the clock (and so the year of the two-digit-year window) for one test.
struct FixedYear {
    explicit FixedYear(int y) { Clock::SetFixed(QDateTime(QDate(y, 6, 15), QTime(10, 0))); }
    // Being a destructor, this also runs when a test leaves early through a fatal assertion or an
    // exception, so the fixed date doesn't reach the next test.
    ~FixedYear() { Clock::SetFixed(QDateTime()); }
};

} // namespace

TEST(FormatFloat, MaskLanguage)
{
    // Several rows pin an order of steps. 2.675 is stored slightly below its decimal value, so
    // rounding the binary number would give 2,67 instead of 2,68. The section is chosen after
    // rounding: 0.001 under "0.00;-0.00;'zero'" rounds to 0,00 and takes the zero section, and
    // -0.001 loses its sign. In scientific form, 9.999 rounds up to 10.00 and must be renormalized
    // to 1,00E+01.
    struct Case { const char* mask; double value; const char* expected; } cases[] = {
        // rounding of halves on the decimal value, away from zero
        {"0.00", 2.675, "2,68"}, {"0.00", -2.675, "-2,68"}, {"0.00", 1.005, "1,01"},
        {"0.000", 1.0005, "1,001"}, {"0", 2.5, "3"}, {"0", -2.5, "-3"}, {"0", 0.4, "0"},
        {"0.0", 0.05, "0,1"}, {"0.0", 0.04, "0,0"}, {"#,##0.00", 0.1 + 0.2, "0,30"},
        // thousands
        {"#,##0.00", 1234.5, "1.234,50"}, {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1.234,50"}, {"#,##0.00", 0, "0,00"}, {"#,##0.00", 0.5, "0,50"},
        {"#,##0", 999999.5, "1.000.000"}, {"##,##0.00", 123, "123,00"}, {"#,##0.000", 1234.5, "1.234,500"},
        // literals: currency, percent never scales, quoted text
        {"R$ #,##0.00", 1234.5, "R$ 1.234,50"}, {"R$ #,##0.00", -5, "-R$ 5,00"},
        {"R$ ##,##0.00", 0.07, "R$ 0,07"}, {"R$ 0.00", 12, "R$ 12,00"},
        {"0.00 %", 12.5, "12,50 %"}, {"0.00%", 12.5, "12,50%"}, {"0.00 %", -3.333, "-3,33 %"},
        {"'Total: '0.0", 3.14, "Total: 3,1"}, {"\"R$\" 0.00", 1, "R$ 1,00"}, {"'#0.;'0", 7, "#0.;7"},
        // zeros and optional digits
        {"000000", 42, "000042"}, {"000", 12345, "12345"}, {"00-00", 1234, "12-34"},
        {"#.##", 1.5, "1,5"}, {"#.##", 1, "1"}, {"#.##", 0.25, ",25"}, {"0.##", 0, "0"},
        {"0.0#", 2.5, "2,5"}, {"0.0#", 2.456, "2,46"}, {"#", 0, ""}, {"0.00", 1e20, "100000000000000000000,00"},
        // sections: positive; negative; zero
        {"#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"}, {"#,##0.00;(#,##0.00)", 1234.5, "1.234,50"},
        {"#,##0.00;(#,##0.00);'Zero'", 0, "Zero"}, {"0.00;-0.00;'zero'", 0.001, "zero"},
        {"0.00;(0.00);'zero'", -0.004, "zero"}, {"0.00", -0.001, "0,00"}, {"0.00;;'nada'", -3, "-3,00"},
        {"0.00;;'nada'", 0, "nada"}, {"0;0", -7, "7"},
        // scientific
        {"0.00E+00", 1234.5, "1,23E+03"}, {"0.00E-00", 1234.5, "1,23E03"}, {"0.00E-00", 0.00012345, "1,23E-04"},
        {"0.00E+00", -0.00012355, "-1,24E-04"}, {"0.0E+0", 0, "0,0E+0"}, {"00.0e+000", 1234.5, "12,3e+002"},
        {"0.00E+00", 9.999, "1,00E+01"},
        // empty mask or empty positive section: the general form
        {"", 1234.5, "1234,5"}, {";0.00", -2, "-2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(FormatFloat(QString::fromUtf8(c.mask), c.value)), c.expected) << "mask " << c.mask << " value " << c.value;
}

TEST(FormatFloat, OtherSettingsAndSpecialValues)
{
    const FormatSettings point = FormatSettings::withDecimalPoint();
    EXPECT_EQ(S(FormatFloat("#,##0.00", 1234.5, point)), "1,234.50");
    EXPECT_EQ(S(FormatFloat("0.00", 2.675, point)), "2.68");
    // Infinities and NaN have no digits to lay out, so the mask is bypassed and a fixed word comes
    // back.
    EXPECT_EQ(S(FormatFloat("0.00", std::numeric_limits<double>::infinity())), "INF");
    EXPECT_EQ(S(FormatFloat("0.00", -std::numeric_limits<double>::infinity())), "-INF");
    EXPECT_EQ(S(FormatFloat("0.00", std::nan(""))), "NAN");
}

TEST(FormatCurr, UsesTheExactAmount)
{
    // Amounts go in as text and stay Money, without passing through a double. The row with
    // 922337203685477.5807 is the largest amount a 64-bit count of ten-thousandths can hold; a
    // double would lose its last digits. Halves move away from zero, so -0.005 gives -0,01, while
    // 0.0049 drops to 0,00.
    struct Case { const char* mask; const char* amount; const char* expected; } cases[] = {
        {"#,##0.00", "1234.5", "1.234,50"}, {"0.00", "2.675", "2,68"}, {"0.00", "-0.005", "-0,01"},
        {"0.00", "0.0049", "0,00"}, {"R$ #,##0.00", "-1234.5", "-R$ 1.234,50"}, {"0.0000", "0.0001", "0,0001"},
        {"#,##0.00", "922337203685477.5807", "922.337.203.685.477,58"}, {"0.00;(0.00);-", "0", "-"},
        {"", "1234.5", "1234,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(FormatCurr(QString::fromUtf8(c.mask), Money::parse(c.amount))), c.expected) << c.mask << " " << c.amount;
    EXPECT_EQ(S(FormatMoney(Money::parse("1234.5"))), "1.234,50");
    EXPECT_EQ(S(FormatMoney(Money::parse("-0.01"))), "-0,01");
    EXPECT_EQ(S(FormatMoney(Money())), "0,00");
}

TEST(FloatToStr, GeneralForm)
{
    // The general form keeps 15 significant digits, which hides binary noise: 0.1 + 0.2 is
    // 0.30000000000000004 and prints as 0,3. It changes to an exponent once the integer part needs
    // more than 15 digits, so 1e14 is written out and 1e15 is not, and for small values between
    // 0.0001 and 0.00001.
    struct Case { double value; const char* expected; } cases[] = {
        {1234.5, "1234,5"}, {0.1, "0,1"}, {0.1 + 0.2, "0,3"}, {-2.5, "-2,5"}, {0, "0"}, {3, "3"},
        {1e14, "100000000000000"}, {1e15, "1E15"}, {1.5e20, "1,5E20"}, {0.0001, "0,0001"}, {0.00001, "1E-5"},
        {123456789012345678.0, "1,23456789012346E17"}, {-0.000012, "-1,2E-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(FloatToStr(c.value)), c.expected) << c.value;

    EXPECT_EQ(S(CurrToStr(Money::parse("1234.5"))), "1234,5");
    EXPECT_EQ(S(CurrToStr(Money::parse("-0.0001"))), "-0,0001");
    EXPECT_EQ(S(CurrToStr(Money(3))), "3");

    EXPECT_EQ(S(FloatToStrF(1234.5, ffFixed, 15, 2)), "1234,50");
    EXPECT_EQ(S(FloatToStrF(1234.5, ffNumber, 15, 2)), "1.234,50");
    EXPECT_EQ(S(FloatToStrF(1234.5, ffCurrency, 15, 2)), "R$ 1.234,50");
    EXPECT_EQ(S(FloatToStrF(-1234.5, ffCurrency, 15, 2)), "-R$ 1.234,50");
    // The last two arguments change meaning with the format. Here 5 is the count of significant
    // digits (1,2345) and 3 the digits of the exponent (003), whereas in ffFixed the last one is
    // the number of decimals.
    EXPECT_EQ(S(FloatToStrF(1234.5, ffExponent, 5, 3)), "1,2345E+003");
    EXPECT_EQ(S(FloatToStrF(1234.5678, ffGeneral, 6, 0)), "1234,57");
    EXPECT_EQ(S(FloatToStrF(2.675, ffFixed, 15, 2)), "2,68");
}

TEST(StrToFloat, ReadsOnlyTheSettingsDecimalSeparator)
{
    struct Good { const char* text; double value; } good[] = {
        {"1234,5", 1234.5}, {" -1,5 ", -1.5}, {"+2", 2}, {",5", 0.5}, {"1,", 1}, {"1E3", 1000},
        {"1,5e-2", 0.015}, {"0", 0}, {"007", 7},
    };
    for (const auto& g : good) {
        // A value that no row expects, so a call that returns true without writing its result is
        // caught.
        double v = -99;
        EXPECT_TRUE(TryStrToFloat(QString::fromUtf8(g.text), v)) << g.text;
        EXPECT_DOUBLE_EQ(v, g.value) << g.text;
        EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(g.text)), g.value) << g.text;
    }
    // Thousands marks are not skipped here: "1.234,5" is refused, and so is "1.5", rather than
    // being read as 15. "1e400" is well formed but beyond the range of a double, and counts as a
    // failure instead of becoming infinity.
    const char* bad[] = {"1.5", "1.234,5", "abc", "", " ", "1,2,3", "1e", "R$ 1,00", "--1", "1 000", ",", "1e99999", "1e400"};
    for (const char* b : bad) {
        double v = -99;
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(b), v)) << b;
        // On failure the output keeps what the caller had in it, so a default can be placed there
        // beforehand.
        EXPECT_EQ(v, -99) << b;
        EXPECT_THROW(StrToFloat(QString::fromUtf8(b)), EConvertError) << b;
        EXPECT_EQ(StrToFloatDef(QString::fromUtf8(b), 7.5), 7.5) << b;
    }
    try {
        StrToFloat("abc");
        FAIL();
    } catch (const EConvertError& e) {
        // The message quotes the offending text and is compared whole, so rewording it breaks this
        // test.
        EXPECT_EQ(S(e.message()), "'abc' não é um valor numérico válido");
    }
    EXPECT_EQ(StrToFloat("1.5", FormatSettings::withDecimalPoint()), 1.5);
    double unused = 0;
    EXPECT_FALSE(TryStrToFloat("1,5", unused, FormatSettings::withDecimalPoint()));
}

TEST(StrToCurr, IsExact)
{
    // raw() counts ten-thousandths: 1234,56 is 12345600. A fifth decimal is rounded half away from
    // zero, so 0,00005 becomes 1 and -0,00005 becomes -1.
    struct Case { const char* text; int64_t raw; } cases[] = {
        {"1234,56", 12345600}, {"0,00005", 1}, {"-0,00005", -1}, {"1e2", 1000000}, {" 0,1 ", 1000}, {"-7", -70000},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToCurr(c.text).raw(), c.raw) << c.text;
    // The same sum in doubles would not compare equal; whole ten-thousandths do, 1000 + 2000 =
    // 3000.
    EXPECT_EQ(StrToCurr("0,1") + StrToCurr("0,2"), StrToCurr("0,3"));
    for (const char* b : {"abc", "1.5", "", "99999999999999999999", "1e40"}) {
        Money m(5);
        EXPECT_FALSE(TryStrToCurr(b, m)) << b;
        // A refused text leaves the amount alone, unlike LeValorDigitado, which sets it to zero.
        EXPECT_EQ(m, Money(5)) << b;
        EXPECT_THROW(StrToCurr(b), EConvertError) << b;
        EXPECT_EQ(StrToCurrDef(b, Money(9)), Money(9)) << b;
    }
}

// A money edit reads back what it shows: the amounts formatted with thousands points, the
// same typed without them, and a point alone as the keypad's decimal mark.
TEST(LeValorDigitado, ReadsWhatAMoneyEditShows)
{
    // The reading of a lone point depends on what follows it. In "1.100" three digits follow, so
    // it marks thousands and gives 1100; in "10.5" it can only be a decimal mark. When both marks
    // appear, the last one is the decimal, so "1,234.56" and "1.234,56" would mean the same
    // amount. An empty edit is accepted as zero.
    struct Case { const char* text; int64_t raw; } cases[] = {
        {"1.100,00", 11000000},    {"4.000,00", 40000000},  {"5.100,00", 51000000},  {"1100,00", 11000000},
        {"1100", 11000000},        {"1.100", 11000000},     {"1.234.567,89", 12345678900}, {"R$ 5.100,00", 51000000},
        {" -0,50 ", -5000},        {"10.5", 105000},        {"1234.56", 12345600},   {"1,234.56", 12345600},
        {"0,1", 1000},             {"", 0},
    };
    for (const auto& c : cases) {
        // Starts at a nonzero amount so that the rows expecting zero prove the function wrote it.
        Money m(7);
        EXPECT_TRUE(LeValorDigitado(c.text, m, 2)) << c.text;
        EXPECT_EQ(m.raw(), c.raw) << c.text;
        EXPECT_EQ(ValorDigitado(c.text, 2).raw(), c.raw) << c.text;
    }
    for (const char* b : {"abc", "1,00x", "--1", "99999999999999999999"}) {
        Money m(7);
        EXPECT_FALSE(LeValorDigitado(b, m, 4)) << b;
        // After a refusal the amount is zero, not the earlier 7, so callers must look at the
        // returned bool to tell a bad text from a typed zero.
        EXPECT_EQ(m, Money()) << b;
    }
    // Whatever the edits display reads back as the same amount.
    for (const Money v : {Money(5100), Money::fromRaw(12345678900), Money::fromRaw(-1234500), Money(0)}) {
        EXPECT_EQ(ValorDigitado(FormatCurr(QStringLiteral("#,##0.00"), v), 2), v);
        EXPECT_EQ(ValorDigitado(FormatCurr(QStringLiteral("R$ #,##0.00"), v), 2), v);
        EXPECT_EQ(ValorDigitado(FormatCurr(QStringLiteral("0.00"), v), 2), v);
    }
}

// Thousands marks only between groups of three digits, and no more decimals than the field
// holds; each refusal says why.
TEST(LeValorDigitado, GroupsOfThreeAndTheFieldsDecimals)
{
    // A row has either valor, the amount accepted, or erro, the full message of the refusal; the
    // other is null. Grouping decides before the decimals limit: "10.555" is 10555 even in a field
    // of 2 decimals, while "10.5555" can't be a group, so its four digits count as decimals and
    // exceed the limit. ".123" has no digits ahead of the point to group, which makes it 0.123.
    struct Caso { const char* texto; int decimais; const char* valor; const char* erro; } casos[] = {
        {"1.234.567,89", 2, "1234567.89", nullptr},
        {"1.234.567,891", 4, "1234567.891", nullptr},
        {"1.234.567", 2, "1234567", nullptr},
        {"-1.234", 2, "-1234", nullptr},
        {"0,5", 0, nullptr, "Atenção... \"0,5\": este campo não aceita casas decimais."},
        {"1.234.567,891", 2, nullptr, "Atenção... \"1.234.567,891\" tem mais casas decimais do que o campo comporta (no máximo 2)."},
        {"10.555", 2, "10555", nullptr},  // a group of three after the point: thousands
        {"10.5555", 2, nullptr, "Atenção... \"10.5555\" tem mais casas decimais do que o campo comporta (no máximo 2)."},
        {"1.2.3", 4, nullptr, "Atenção... \"1.2.3\" não é um valor válido: o ponto separa os milhares só entre grupos de três dígitos (1.234.567,89)."},
        {"12.34.56", 4, nullptr, "Atenção... \"12.34.56\" não é um valor válido: o ponto separa os milhares só entre grupos de três dígitos (1.234.567,89)."},
        {"12.34,5", 4, nullptr, "Atenção... \"12.34,5\" não é um valor válido: o ponto separa os milhares só entre grupos de três dígitos (1.234.567,89)."},
        {"1234.567,8", 4, nullptr, "Atenção... \"1234.567,8\" não é um valor válido: o ponto separa os milhares só entre grupos de três dígitos (1.234.567,89)."},
        {".123", 4, "0.123", nullptr},
        {"1,2,3", 4, nullptr, "Atenção... \"1,2,3\" não é um valor válido: o ponto separa os milhares só entre grupos de três dígitos (1.234.567,89)."},
        {"1.234,5,6", 4, nullptr, "Atenção... \"1.234,5,6\" não é um valor válido: o ponto separa os milhares só entre grupos de três dígitos (1.234.567,89)."},
        {"abc", 2, nullptr, "Atenção... \"abc\" não é um valor válido."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Money m(7);
        QString erro;
        const bool lido = LeValorDigitado(QString::fromUtf8(c.texto), m, c.decimais, &erro);
        EXPECT_EQ(lido, c.valor != nullptr);
        // A refused row must leave zero, although m began at 7.
        EXPECT_EQ(m, c.valor ? Money::parse(c.valor) : Money());
        // The error text is expected to stay empty on success, so a leftover message would fail
        // the accepted rows.
        EXPECT_EQ(S(erro), c.erro ? c.erro : "");
    }
}

TEST(StrToInt, DecimalAndHexadecimal)
{
    // Hexadecimal is taken with either "$" or "0x" and read as a 32-bit pattern, so $FFFFFFFF is
    // -1 and not an overflow. Decimal input has to lie within the signed range, both ends
    // included.
    struct Good { const char* text; int value; } good[] = {
        {"12", 12}, {" 12", 12}, {"-7", -7}, {"+7", 7}, {"$1F", 31}, {"0x1f", 31}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT_MIN}, {"$FFFFFFFF", -1},
    };
    for (const auto& g : good) EXPECT_EQ(StrToInt(g.text), g.value) << g.text;
    // Blanks are tolerated in front (" 12" is read above) but not behind. "$1FFFFFFFF" needs 33
    // bits, and a sign or prefix with no digits after it is not a number.
    for (const char* b : {"12 ", "2147483648", "-2147483649", "1.0", "", "abc", "1e3", "-", "$", "0x", "$1FFFFFFFF", "12a"}) {
        int v = 5;
        EXPECT_FALSE(TryStrToInt(b, v)) << b;
        EXPECT_EQ(v, 5) << b;
        EXPECT_EQ(StrToIntDef(b, -1), -1) << b;
        EXPECT_THROW(StrToInt(b), EConvertError) << b;
    }
    try {
        StrToInt("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(S(e.message()), "'12a' não é um valor inteiro válido");
    }
    EXPECT_THROW(StrToInt("x"), EKorva);  // reaches the handlers of every user-facing failure
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    // One more than the largest 64-bit value: it is refused and the default returned, without
    // wrapping to a negative number.
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
    EXPECT_EQ(S(IntToStr(-5)), "-5");
    EXPECT_EQ(S(IntToHex(255, 4)), "00FF");
    EXPECT_EQ(S(IntToHex(0xABCDEF)), "ABCDEF");
    // The second argument is a minimum width, not a limit. The value is widened to 64 bits before
    // conversion, so -1 shows 16 digits despite the 2 asked for.
    EXPECT_EQ(S(IntToHex(-1, 2)), "FFFFFFFFFFFFFFFF");
}

TEST(Formats, NeverFollowTheProcessLocale)
{
    // A default-constructed QLocale copies the current default, which is put back at the end
    // because setDefault() affects the whole process.
    const QLocale saved;
    const char* names[] = {"C", "de_DE.UTF-8", "de_DE", "en_US.UTF-8"};
    // Each C locale is combined with each Qt default, since C library functions follow the first
    // and Qt's locale-aware ones the second. German writes 1234,5 and English 1234.5, so an
    // implementation leaning on either would fail in some of the combinations.
    const QLocale qlocales[] = {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale::c()};
    for (const char* name : names) {
        std::setlocale(LC_ALL, name);  // a locale missing on this machine simply leaves the previous one
        for (const QLocale& l : qlocales) {
            QLocale::setDefault(l);
            const std::string where = std::string(name) + " / " + S(l.name());
            EXPECT_EQ(S(FormatFloat("#,##0.00", 1234.5)), "1.234,50") << where;
            EXPECT_EQ(S(FormatMoney(Money::parse("1234.5"))), "1.234,50") << where;
            EXPECT_EQ(S(FloatToStr(1234.5)), "1234,5") << where;
            EXPECT_EQ(StrToFloat("1234,5"), 1234.5) << where;
            double unused = 0;
            // Under an English locale this text would be a valid number; it must still be refused.
            EXPECT_FALSE(TryStrToFloat("1234.5", unused)) << where;
            EXPECT_EQ(StrToCurr("1234,5"), Money::parse("1234.5")) << where;
            EXPECT_EQ(S(FormatDateTime("dddd, d 'de' mmmm", EncodeDate(2026, 3, 5))), "quinta-feira, 5 de março") << where;
            EXPECT_EQ(S(DateToStr(EncodeDate(2026, 3, 5))), "05/03/2026") << where;
            EXPECT_EQ(StrToDate("05/03/2026"), EncodeDate(2026, 3, 5)) << where;
        }
    }
    std::setlocale(LC_ALL, "");
    QLocale::setDefault(saved);
}

TEST(Formats, CallsWithoutSettingsFollowTheCurrentSettings)
{
    // The settings in force are kept first, because the replacement applies to later calls that
    // pass no settings, in other tests too.
    const FormatSettings saved = CurrentFormatSettings();
    FormatSettings changed = FormatSettings::ptBR();
    changed.DecimalSeparator = QLatin1Char('.');
    changed.ThousandSeparator = QLatin1Char(',');
    changed.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    // Set together with ShortDateFormat: parsing takes the order of year, month and day from the
    // format and expects this separator between them.
    changed.DateSeparator = QLatin1Char('-');
    SetCurrentFormatSettings(changed);
    EXPECT_EQ(S(FormatFloat("#,##0.00", 1234.5)), "1,234.50");
    EXPECT_EQ(S(DateToStr(EncodeDate(2026, 3, 5))), "2026-03-05");
    EXPECT_EQ(StrToDate("2026-03-05"), EncodeDate(2026, 3, 5));
    EXPECT_EQ(StrToFloat("2.5"), 2.5);
    // Restoring comes before the remaining checks, which then confirm that the defaults are back
    // in force.
    SetCurrentFormatSettings(saved);
    EXPECT_EQ(S(FormatFloat("#,##0.00", 1234.5)), "1.234,50");
    EXPECT_EQ(S(CurrentFormatSettings().ShortDateFormat), "dd/mm/yyyy");
    EXPECT_EQ(S(CurrentFormatSettings().LongTimeFormat), "hh:nn:ss");
    EXPECT_EQ(S(CurrentFormatSettings().CurrencyString), "R$");
    EXPECT_EQ(CurrentFormatSettings().CurrencyDecimals, 2);
}

TEST(FormatDateTime, MaskLetters)
{
    const TDateTime v = EncodeDateTime(2026, 3, 5, 8, 7, 9, 45);  // a Thursday
    // The letters "mm" depend on their neighbours: after an hour they are minutes, so "hh:mm"
    // gives 08:07, and elsewhere they are the month, as in "mm/yyyy". "nn" is minutes in any
    // place, which is why "yyyymmddhhnnss" has no ambiguity. Letters in quotes are copied
    // unchanged, and an empty mask acts like "c", the date followed by the time.
    struct Case { const char* mask; const char* expected; } cases[] = {
        {"dd/mm/yyyy", "05/03/2026"}, {"d/m/yy", "5/3/26"}, {"DD/MM/YYYY hh:nn:ss", "05/03/2026 08:07:09"},
        {"dd/MM/yyy", "05/03/2026"}, {"hh:mm:ss", "08:07:09"}, {"hh:mm", "08:07"}, {"mm/yyyy", "03/2026"},
        {"yyyymmddhhnnss", "20260305080709"}, {"ddmmyy", "050326"}, {"ddmmyyyy", "05032026"},
        {"dd/mm/yy hh:nn:ss:zzz", "05/03/26 08:07:09:045"}, {"hhnnsszzz", "080709045"}, {"h:n:s.z", "8:7:9.45"},
        {"ddd dddd", "qui quinta-feira"}, {"mmm mmmm", "mar março"}, {"ddddd", "05/03/2026"},
        {"dddddd", "quinta-feira, 5 de março de 2026"}, {"yyyy-mm-dd'T'hh:nn:ss'-03:00'", "2026-03-05T08:07:09-03:00"},
        {"c", "05/03/2026 08:07:09"}, {"", "05/03/2026 08:07:09"}, {"t", "08:07"}, {"tt", "08:07:09"},
        {"hh:nn am/pm", "08:07 am"}, {"h AM/PM", "8 AM"}, {"h a/p", "8 a"}, {"hh ampm", "08 AM"},
        {"dd.mm.yyyy", "05.03.2026"}, {"dd 'de' mmmm", "05 de março"}, {"\"Dia\" d", "Dia 5"}, {"yyyy-mm-dd", "2026-03-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(FormatDateTime(QString::fromUtf8(c.mask), v)), c.expected) << c.mask;

    // A marker anywhere in the mask puts the hour on the 12-hour clock, even though it comes after
    // the hour: 20:30 is 08:30 pm, half past midnight is 12:30 and noon stays 12.
    EXPECT_EQ(S(FormatDateTime("hh:nn am/pm", EncodeDateTime(2026, 3, 5, 20, 30, 0))), "08:30 pm");
    EXPECT_EQ(S(FormatDateTime("h:nn AM/PM", EncodeDateTime(2026, 3, 5, 0, 30, 0))), "12:30 AM");
    EXPECT_EQ(S(FormatDateTime("h:nn a/p", EncodeDateTime(2026, 3, 5, 12, 0, 0))), "12:00 p");
    // The zero value is a real date, day 0 of the TDateTime count, and not an empty one; code that
    // wants a blank for "no date" has to test for it before formatting.
    EXPECT_EQ(S(FormatDateTime("dd/mm/yyyy", TDateTime())), "30/12/1899");
    EXPECT_EQ(S(FormatDateTime("dddd mmmm", EncodeDate(2026, 12, 19))), "sábado dezembro");

    EXPECT_EQ(S(DateToStr(v)), "05/03/2026");
    EXPECT_EQ(S(TimeToStr(v)), "08:07:09");
    EXPECT_EQ(S(DateTimeToStr(v)), "05/03/2026 08:07:09");
    // With no time of day the time part is left out, instead of showing 00:00:00.
    EXPECT_EQ(S(DateTimeToStr(v.Date())), "05/03/2026");

    FormatSettings other;
    // In a mask "/" and ":" stand for the separators of the settings in use, not for themselves,
    // so the same mask yields 05-03-2026 08.07.
    other.DateSeparator = QLatin1Char('-');
    other.TimeSeparator = QLatin1Char('.');
    EXPECT_EQ(S(FormatDateTime("dd/mm/yyyy hh:nn", v, other)), "05-03-2026 08.07");
}

TEST(StrToDate, ValidAndInvalidTexts)
{
    // Two-digit years and dates without a year depend on the clock, so it is fixed to make the
    // expected years hold on whatever day the tests run.
    FixedYear year(2026);
    // A two-digit year falls in the hundred years starting 50 before the current one. With 2026
    // that is 1976 to 2075, so 75 is 2075 and 76 is 1976. Four digits bypass the window, so "0026"
    // is the year 26, and "05/03" borrows the year of the clock.
    struct Good { const char* text; int y, m, d; } good[] = {
        {"05/03/2026", 2026, 3, 5}, {"5/3/2026", 2026, 3, 5}, {" 5/3/26 ", 2026, 3, 5}, {"1/1/75", 2075, 1, 1},
        {"1/1/76", 1976, 1, 1}, {"31/12/99", 1999, 12, 31}, {"01/01/00", 2000, 1, 1}, {"05/03", 2026, 3, 5},
        {"29/02/2024", 2024, 2, 29}, {"30/12/1899", 1899, 12, 30}, {"1/1/0026", 26, 1, 1},
    };
    for (const auto& g : good) {
        TDateTime v;
        EXPECT_TRUE(TryStrToDate(g.text, v)) << g.text;
        EXPECT_EQ(v.toQDate(), QDate(g.y, g.m, g.d)) << g.text;
        EXPECT_EQ(StrToDate(g.text).toQDate(), QDate(g.y, g.m, g.d)) << g.text;
    }
    const char* bad[] = {"31/02/2026", "29/02/2025", "", "  /  /    ", "abc", "05-03-2026", "05/03/2026x", "32/01/2026",
                         "0/1/2026", "05/13/2026", "5/3/2026 10:00", "5", "5//2026", "05/03/20266"};
    const TDateTime def = EncodeDate(2000, 1, 1);
    for (const char* b : bad) {
        // Seeded with a valid date that must survive the refusal.
        TDateTime v = def;
        EXPECT_FALSE(TryStrToDate(b, v)) << b;
        EXPECT_EQ(v, def) << b;
        EXPECT_EQ(StrToDateDef(b, def), def) << b;
        EXPECT_THROW(StrToDate(b), EConvertError) << b;
    }
    try {
        StrToDate("31/02/2026");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(S(e.message()), "'31/02/2026' não é uma data válida");
    }
    // Moves the window to 2040 to 2139, across a century boundary: 45 gives 2045, and 39, already
    // behind the start, goes to 2139. The guard above still clears this clock when the test ends.
    Clock::SetFixed(QDateTime(QDate(2090, 1, 1), QTime(0, 0)));
    EXPECT_EQ(StrToDate("1/1/45").toQDate(), QDate(2045, 1, 1));
    EXPECT_EQ(StrToDate("1/1/39").toQDate(), QDate(2139, 1, 1));
}

TEST(StrToDate, TimesAndDateTimes)
{
    FixedYear year(2026);
    // A time alone is accepted and lands on 30/12/1899, day 0 of the count; a date alone gets
    // midnight.
    struct Good { const char* text; QDateTime expected; } good[] = {
        {"01/03/2026 00:01:01", QDateTime(QDate(2026, 3, 1), QTime(0, 1, 1))},
        {"01/03/2026 23:59:59", QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59))},
        {"1/3/26  8:05", QDateTime(QDate(2026, 3, 1), QTime(8, 5))},
        {"01/03/2026", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"10:30", QDateTime(QDate(1899, 12, 30), QTime(10, 30))},
    };
    for (const auto& g : good) EXPECT_EQ(StrToDateTime(g.text).toQDateTime(), g.expected) << g.text;
    for (const char* b : {"01/03/2026 25:00", "01/03/202610:00", "01/03/2026 10:00 x", "", "x"}) {
        TDateTime v;
        EXPECT_FALSE(TryStrToDateTime(b, v)) << b;
        EXPECT_THROW(StrToDateTime(b), EConvertError) << b;
    }

    // With an AM or PM marker the hour can stand by itself, so "10 PM" is read while a bare "10"
    // is refused further down. 12 AM is hour 0 and 12:15 pm stays 12:15.
    struct Time { const char* text; QTime expected; } times[] = {
        {"8:05", QTime(8, 5)}, {"08:05:09", QTime(8, 5, 9)}, {"08:05:09.250", QTime(8, 5, 9, 250)},
        {"08:05:09,250", QTime(8, 5, 9, 250)}, {"10:00 PM", QTime(22, 0)}, {"12:00 AM", QTime(0, 0)},
        {"12:15 pm", QTime(12, 15)}, {"10 PM", QTime(22, 0)}, {" 23:59:59 ", QTime(23, 59, 59)},
    };
    for (const auto& t : times) {
        const TDateTime v = StrToTime(t.text);
        EXPECT_EQ(v.toQTime(), t.expected) << t.text;
        // The whole part of the value counts days, so zero here shows that no date came along with
        // the time.
        EXPECT_EQ(v.Date().value(), 0.0) << t.text;
    }
    // With a marker the hour must be 1 to 12, which refuses both 13:00 PM and 0:30 AM. The last
    // text has a letter O in place of the zero.
    for (const char* b : {"24:00", "10", "10:60", "10:00:60", "13:00 PM", "0:30 AM", "10:", "10:00 XM", "1O:00"}) {
        TDateTime v;
        EXPECT_FALSE(TryStrToTime(b, v)) << b;
        EXPECT_THROW(StrToTime(b), EConvertError) << b;
    }
    EXPECT_EQ(StrToTimeDef("x", 0.5).value(), 0.5);
}

TEST(TextHelpers, TrimCaseCopyAndCompare)
{
    EXPECT_EQ(S(Trim(QStringLiteral(" \t ab c\r\n"))), "ab c");
    EXPECT_EQ(S(TrimLeft(QStringLiteral("  ab  "))), "ab  ");
    EXPECT_EQ(S(TrimRight(QStringLiteral("  ab  "))), "  ab");
    // UpperCase and LowerCase change only the letters A to Z and leave ç and ã as they were. The
    // Ansi versions below handle accented letters as well, so the two pairs are not
    // interchangeable for Portuguese text.
    EXPECT_EQ(S(UpperCase(QStringLiteral("ação"))), "AçãO");
    EXPECT_EQ(S(LowerCase(QStringLiteral("AÇÃO"))), "aÇÃo");
    EXPECT_EQ(S(AnsiUpperCase(QStringLiteral("ação"))), "AÇÃO");
    EXPECT_EQ(S(AnsiLowerCase(QStringLiteral("AÇÃO"))), "ação");
    EXPECT_TRUE(SameText("Korva", "KORVA"));
    EXPECT_FALSE(SameText("Korva", "Korv"));

    // Positions start at 1. A start below that is moved to 1 without shortening the count, so (-5,
    // 2) still gives "ab"; a count past the end stops at the end, and a zero or negative one gives
    // an empty text.
    struct CopyCase { const char* s; int index, count; const char* expected; } copies[] = {
        {"abcdef", 1, 3, "abc"}, {"abcdef", 3, 2, "cd"}, {"abcdef", 0, 2, "ab"}, {"abcdef", -5, 2, "ab"},
        {"abcdef", 5, 100, "ef"}, {"abcdef", 7, 1, ""}, {"abcdef", 2, 0, ""}, {"abcdef", 2, -1, ""},
    };
    for (const auto& c : copies) EXPECT_EQ(S(Copy(c.s, c.index, c.count)), c.expected) << c.s << " " << c.index << " " << c.count;
    EXPECT_EQ(S(Copy("abcdef", 4)), "def");

    EXPECT_EQ(Pos("cd", "abcdcd"), 3);
    // Results are 1-based, which leaves 0 free to mean "not found"; an empty search text gives 0
    // too.
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    // The search begins at position 4, past the match at 3, but the result is still counted from
    // the start of the text.
    EXPECT_EQ(PosEx("cd", "abcdcd", 4), 5);
    EXPECT_EQ(PosEx("cd", "abcdcd", 0), 0);

    EXPECT_EQ(S(StringOfChar('*', 3)), "***");
    EXPECT_EQ(S(StringOfChar('*', -1)), "");
    // Without rfReplaceAll only the first match changes.
    EXPECT_EQ(S(StringReplace("a.b.c", ".", ",")), "a,b.c");
    EXPECT_EQ(S(StringReplace("a.b.c", ".", "", rfReplaceAll)), "abc");
    EXPECT_EQ(S(StringReplace("Ab ab AB", "ab", "x", rfReplaceAll | rfIgnoreCase)), "x x x");
    EXPECT_EQ(S(StringReplace("Ab ab AB", "ab", "x", rfIgnoreCase)), "x ab AB");
    EXPECT_EQ(S(StringReplace("Ab ab AB", "ab", "x", rfReplaceAll)), "Ab x AB");
    // An empty search text leaves the input unchanged instead of matching between characters.
    EXPECT_EQ(S(StringReplace("abc", "", "x", rfReplaceAll)), "abc");
    EXPECT_EQ(S(QuotedStr("O'Neil")), "'O''Neil'");
    EXPECT_EQ(S(QuotedStr("")), "''");
    EXPECT_EQ(S(LeftStr("abcdef", 2)), "ab");
    EXPECT_EQ(S(LeftStr("ab", 5)), "ab");
    EXPECT_EQ(S(RightStr("abcdef", 2)), "ef");
    EXPECT_EQ(S(RightStr("abcdef", -1)), "");
    EXPECT_EQ(S(PadLeft("42", 5, '0')), "00042");
    EXPECT_EQ(S(PadRight("ab", 4)), "ab  ");
    // The width is a minimum: a longer text is returned whole, not cut.
    EXPECT_EQ(S(PadLeft("abcdef", 3)), "abcdef");
}

TEST(TextoNaMascara, DigitsTypedTakeTheMasksPunctuationAndAnythingElseStaysForTheFieldsCheck)
{
    struct Caso {
        const char* texto;
        const char* mascara;
        const char* esperado;
    };
    // Each 9 in a mask is a place for one digit. The digits are gathered from the text, dropping
    // blanks and the mask's own punctuation, and laid out only if they fill the places. A phone
    // mask opening with "(999)" also takes one digit fewer and puts a 0 in front: "11987654321"
    // has 11 digits for 12 places and becomes (011)98765-4321. In the rows that don't fit, the
    // text comes back untouched.
    const Caso casos[] = {
        {"15031988", "99/99/9999", "15/03/1988"},
        {"15/03/1988", "99/99/9999", "15/03/1988"},
        {"15 03 1988", "99/99/9999", "15/03/1988"},
        {"01310100", "99.999-999", "01.310-100"},
        {"01310-100", "99.999-999", "01.310-100"},
        {"01133334444", "(999)9999-9999", "(011)3333-4444"},
        {"11 3333-4444", "(999)9999-9999", "(011)3333-4444"},   // the area code with two digits
        {"11987654321", "(999)99999-9999", "(011)98765-4321"},
        {"52998224725", "999.999.999-99", "529.982.247-25"},
        {"150319", "99/99/9999", "150319"},                     // too few digits: left as typed
        {"1/3/1988", "99/99/9999", "1/3/1988"},
        {"150319881", "99/99/9999", "150319881"},               // too many
        {"1503198a", "99/99/9999", "1503198a"},                 // not a number
        {"15-03-1988", "99/99/9999", "15-03-1988"},             // another punctuation
        {"5299822472", "999.999.999-99", "5299822472"},         // one short, and no area code to complete
        {"", "99.999-999", ""},
        {"123", "", "123"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(S(TextoNaMascara(QString::fromUtf8(c.texto), QString::fromUtf8(c.mascara))), c.esperado) << c.texto << " " << c.mascara;
}
