// Brazilian number, money and date formats, and the text helpers the program's
// routines use everywhere. Formatting never looks at the process locale: it reads
// the settings object given (by default the program's current settings, which start
// with the pt-BR values and are changed only by the program itself).
//
// The mask languages are the classic ones of the Windows commercial tools the data
// and the printed layouts were made with:
//   numbers  "0" digit or zero, "#" digit or nothing, "." decimal separator,
//            "," thousands grouping, "E+"/"E-" scientific, '...' or "..." literal text,
//            "pos;neg;zero" sections; every other character (%, R$, blanks) is copied
//            as it stands and never scales the value ("0.00 %" of 12.5 is "12,50 %").
//            Halves round away from zero on the decimal value (2.675 -> "2,68").
//   dates    d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after an hour),
//            yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm,
//            "/" and ":" from the settings, '...' or "..." literal text.
#pragma once

#include <array>
#include <climits>
#include <QChar>
#include <QString>

#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Money.h"

// A text that cannot be read as the number, date or time asked for.
class EConvertError : public EKorva {
public:
    explicit EConvertError(const QString& message) : EKorva(message) {}
};

struct FormatSettings {
    QChar DecimalSeparator = QLatin1Char(',');
    QChar ThousandSeparator = QLatin1Char('.');
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QString CurrencyString = QStringLiteral("R$");
    int CurrencyDecimals = 2;
    // A two-digit year is placed within this many years before the current year
    // (Clock::Today()) and the rest of the century after it (50: in 2026, "75" is
    // 2075, "76" is 1976).
    int TwoDigitYearCenturyWindow = 50;
    std::array<QString, 12> ShortMonthNames = {
        QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
        QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
        QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    std::array<QString, 12> LongMonthNames = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"), QStringLiteral("abril"),
        QStringLiteral("maio"), QStringLiteral("junho"), QStringLiteral("julho"), QStringLiteral("agosto"),
        QStringLiteral("setembro"), QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")};
    // Index 0 is Sunday.
    std::array<QString, 7> ShortDayNames = {
        QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
        QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
    std::array<QString, 7> LongDayNames = {
        QStringLiteral("domingo"), QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
        QStringLiteral("quarta-feira"), QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
        QStringLiteral("sábado")};

    // The Brazilian settings (the same as a default-constructed object).
    static FormatSettings ptBR() { return FormatSettings(); }
    // pt-BR with a point as decimal separator and a comma for thousands: for
    // texts read by machines (XML, SQL literals, files of fixed layout).
    static FormatSettings withDecimalPoint();
};

// The program's current settings (pt-BR at start). Changing them affects every
// call that does not pass settings of its own.
FormatSettings& CurrentFormatSettings();
void SetCurrentFormatSettings(const FormatSettings& settings);

// ---- Numbers ------------------------------------------------------------------

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Mask formatting (see the top of this file). An empty mask, or an empty first
// section, gives FloatToStr / CurrToStr. Infinite and NaN values give "INF", "-INF", "NAN".
QString FormatFloat(const QString& mask, double value, const FormatSettings& fs = CurrentFormatSettings());
QString FormatCurr(const QString& mask, const Money& value, const FormatSettings& fs = CurrentFormatSettings());
// Shortest text of up to 15 significant digits: "1234,5", "0,1", "1E15", "1E-5".
QString FloatToStr(double value, const FormatSettings& fs = CurrentFormatSettings());
// Up to four decimals, no trailing zeros, no grouping: "1234,5", "-0,0001", "3".
QString CurrToStr(const Money& value, const FormatSettings& fs = CurrentFormatSettings());
// The usual money text: "#,##0.00" -> "1.234,50", "-0,01".
QString FormatMoney(const Money& value, const FormatSettings& fs = CurrentFormatSettings());
// ffFixed "1234,50"; ffNumber "1.234,50"; ffCurrency "R$ 1.234,50" / "-R$ 1.234,50";
// ffGeneral as FloatToStr with `precision` digits; ffExponent "1,2345E+003".
// The value is first rounded to `precision` significant digits (1..15); `digits`
// is the number of decimals (fixed, number, currency) or of exponent digits.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const FormatSettings& fs = CurrentFormatSettings());

// Reading numbers: optional blanks, sign, digits with the settings' decimal
// separator (no thousands separators), optional exponent "E+2"; nothing else.
// The StrTo forms throw EConvertError ("'abc' não é um valor numérico válido").
double StrToFloat(const QString& text, const FormatSettings& fs = CurrentFormatSettings());
double StrToFloatDef(const QString& text, double def, const FormatSettings& fs = CurrentFormatSettings());
bool TryStrToFloat(const QString& text, double& value, const FormatSettings& fs = CurrentFormatSettings());
// Exact: the decimal text is read into the four-decimal money type (halves of the
// fifth decimal away from zero).
Money StrToCurr(const QString& text, const FormatSettings& fs = CurrentFormatSettings());
Money StrToCurrDef(const QString& text, const Money& def, const FormatSettings& fs = CurrentFormatSettings());
bool TryStrToCurr(const QString& text, Money& value, const FormatSettings& fs = CurrentFormatSettings());
// The amount a money edit shows or was typed with, the one reading of every money edit:
// the pt-BR form with or without thousands points ("1.100,00", "1100,00", "1100", "1.100",
// "R$ 5.100,00", "-0,50"), and a point alone as the decimal mark when what follows it is not
// a group of three digits ("10.5", "1234.56"). Thousands marks stand only between groups of
// three digits ("1.2.3" and "12.34,56" are no amounts), and the text has no more decimals than
// `decimais`, those of the field the amount goes to (2 for money, up to 4 for rates and
// quantities): every caller says which, a money amount with three decimals is refused. False, with `valor` 0 and
// the reason in `erro` (a message for the user), for a text that is not such an amount or lies
// outside the money range; an empty text is 0 and true.
bool LeValorDigitado(const QString& texto, Money& valor, int decimais, QString* erro = nullptr);
// The same, 0 for an unreadable text.
Money ValorDigitado(const QString& texto, int decimais);
// Integers: leading blanks, sign, decimal digits or hexadecimal with "$" or "0x";
// nothing after the number; 32-bit range ("'12a' não é um valor inteiro válido").
int StrToInt(const QString& text);
int StrToIntDef(const QString& text, int def);
bool TryStrToInt(const QString& text, int& value);
qint64 StrToInt64(const QString& text);
qint64 StrToInt64Def(const QString& text, qint64 def);
bool TryStrToInt64(const QString& text, qint64& value);
QString IntToStr(qint64 value);
// Upper-case hexadecimal with at least `digits` digits; negative values as their
// 64-bit two's complement.
QString IntToHex(qint64 value, int digits = 0);

// ---- Dates and times ----------------------------------------------------------

// An empty mask formats as "c".
QString FormatDateTime(const QString& mask, TDateTime value, const FormatSettings& fs = CurrentFormatSettings());
QString DateToStr(TDateTime value, const FormatSettings& fs = CurrentFormatSettings());     // "16/12/2026"
QString TimeToStr(TDateTime value, const FormatSettings& fs = CurrentFormatSettings());     // "08:05:09"
QString DateTimeToStr(TDateTime value, const FormatSettings& fs = CurrentFormatSettings()); // time left out at 00:00:00

// Dates are read in the order of the short date format with the date separator:
// "16/12/2026", "1/2/26" (two-digit year window), "16/12" (current year, from Clock).
// Times: "8:05", "08:05:09", "08:05:09.250", with an optional AM/PM.
// Date-times: a date, blanks and a time; or either alone.
// Failures: "'...' não é uma data válida", "... uma hora válida", "... uma data e hora válida".
TDateTime StrToDate(const QString& text, const FormatSettings& fs = CurrentFormatSettings());
TDateTime StrToDateDef(const QString& text, TDateTime def, const FormatSettings& fs = CurrentFormatSettings());
bool TryStrToDate(const QString& text, TDateTime& value, const FormatSettings& fs = CurrentFormatSettings());
TDateTime StrToTime(const QString& text, const FormatSettings& fs = CurrentFormatSettings());
TDateTime StrToTimeDef(const QString& text, TDateTime def, const FormatSettings& fs = CurrentFormatSettings());
bool TryStrToTime(const QString& text, TDateTime& value, const FormatSettings& fs = CurrentFormatSettings());
TDateTime StrToDateTime(const QString& text, const FormatSettings& fs = CurrentFormatSettings());
TDateTime StrToDateTimeDef(const QString& text, TDateTime def, const FormatSettings& fs = CurrentFormatSettings());
bool TryStrToDateTime(const QString& text, TDateTime& value, const FormatSettings& fs = CurrentFormatSettings());

// ---- Text ---------------------------------------------------------------------

// A text typed into a field with an edit mask ("99/99/9999", "99.999-999", "(999)9999-9999"):
// each "9" of the mask is a digit, every other character is written as it stands. A text that
// holds exactly as many digits as the mask, with or without its punctuation ("15031988",
// "01310100"), comes back in the mask's form; a mask that opens with a three-digit area code in
// brackets also takes the code typed with two digits ("11 3333-4444" is "(011)3333-4444"). Any
// other text (empty, too short, letters) comes back unchanged, for the field's own check.
QString TextoNaMascara(const QString& texto, const QString& mascara);

// Removes blanks and control characters (everything up to U+0020) from the ends.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);
// ASCII letters only ("ação" -> "AçãO"); the Ansi forms change every letter ("AÇÃO").
QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
QString AnsiUpperCase(const QString& s);
QString AnsiLowerCase(const QString& s);
// Equal ignoring the case of ASCII letters.
bool SameText(const QString& a, const QString& b);
// `count` characters from the 1-based position `index` (an index below 1 counts as 1).
QString Copy(const QString& s, int index, int count = INT_MAX);
// 1-based position of `sub` in `s`, 0 when absent (or when `sub` is empty);
// PosEx starts looking at the 1-based `offset`.
int Pos(const QString& sub, const QString& s);
int PosEx(const QString& sub, const QString& s, int offset = 1);
QString StringOfChar(QChar c, int count);
enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
// Replaces the first occurrence (all with rfReplaceAll; ignoring case with rfIgnoreCase).
QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern, TReplaceFlags flags = 0);
// 'text' with every inner apostrophe doubled: O'Neil -> 'O''Neil'.
QString QuotedStr(const QString& s);
QString LeftStr(const QString& s, int count);
QString RightStr(const QString& s, int count);
// Fill on the left / right up to `width` characters; a longer text is returned whole.
QString PadLeft(const QString& s, int width, QChar fill = QLatin1Char(' '));
QString PadRight(const QString& s, int width, QChar fill = QLatin1Char(' '));
