// Shared helpers of the bank-slip code: the exception class, the fixed-width text
// rules of the bank files, digits and accents, CPF/CNPJ, amounts in cents, working
// days, the system formats of dates and numbers and the single-byte code page
// (Windows-1252) of the bank files.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/Exceptions.h"
#include "platform/FixedRecord.h"
#include "platform/Money.h"

// Every failure of the bank-slip classes; the text is shown to the user as it is.
class EZUZuBoletoException : public EKorva {
public:
    explicit EZUZuBoletoException(const QString& message) : EKorva(message) {}
};

[[noreturn]] void RaiseBoleto(const QString& message);

// A record builder whose refusals raise EZUZuBoletoException.
FixedRecord RegistroCnab(int width, const QString& name);

namespace ZUZu {

// The text followed by `fill` up to `width`; a longer text keeps its first `width` characters.
QString PadRight(const QString& text, int width, QChar fill = QLatin1Char(' '));
// `fill` followed by the text up to `width`; a longer text keeps its first `width` characters.
QString PadLeft(const QString& text, int width, QChar fill = QLatin1Char(' '));
// The trimmed text right-aligned with zeros (cut as PadLeft).
QString ZeroFill(const QString& text, int width);
QString ZeroFill(int64_t value, int width);
QString OnlyNumber(const QString& text);
QString OnlyAlphaNum(const QString& text);
// Accented Latin letters become plain letters; any other character outside tab, line
// feed, carriage return and the printable ASCII range becomes a blank.
QString RemoveAccents(const QString& text);
// Upper case of the letters a to z only (accented letters stay as they are).
QString AsciiUpper(const QString& text);
// A remittance text as the banks take it: accents removed, then plain upper case, so
// "João Conceição" goes as "JOAO CONCEICAO"; the length is kept.
QString TextoRemessa(const QString& text);
// Reads a trimmed text as a 32-bit integer, as the setters and readers do.
bool StrToInt32(const QString& text, int* value);
int StrToIntDef(const QString& text, int def);
// The strict conversion: a trimmed text of decimal digits, with an optional sign, in the
// 32-bit range; raises EConvertError on any other text (hexadecimal forms too).
int StrToIntStrict(const QString& text);
// Every text between "<" and ">" removed.
QString StripHtml(const QString& text);

// Amounts in files and bar codes: the value times 100 rounded half to even.
int64_t ToCents(const Money& value);
// A percentage or a rate written times 100 under the same rule.
int64_t ToHundredths(double value);
Money CentsToMoney(int64_t cents);

// Working days: Monday to Friday, no holidays.
bool IsWeekend(const QDate& d);
QDate NextWorkingDayIfWeekend(const QDate& d);
QDate AddWorkingDays(const QDate& from, int days);
int WorkingDaysBetween(const QDate& from, const QDate& to);  // days after `from` up to and including `to`
int DaysBetween(const QDate& a, const QDate& b);             // absolute whole days

// The date value of the bank files: day zero of the date encoding (30/12/1899).
QDate DateZero();

// CPF/CNPJ: validation and display form. ValidarCNPJ/ValidarCPF raise on an invalid number.
bool CpfValido(const QString& digits);
bool CnpjValido(const QString& digits);
QString FormatarCPF(const QString& digits);   // 999.999.999-99
QString FormatarCNPJ(const QString& digits);  // 99.999.999/9999-99

// The program's current formats (pt-BR unless the program changes them): short
// date, decimal and thousands separators.
QString FormatDate(const QDate& d);  // "dd/MM/yyyy"; an unset date formats day zero
QDate ParseDate(const QString& text);  // null on an empty or invalid text
QString FormatMoney(const Money& v);  // "R$ #,##0.00"
QString FormatNumber2(const Money& v);  // ",0.00": thousands and two decimals, no symbol
QString FormatDecimal(double v);  // shortest decimal text with a comma
// A decimal number in the current format; raises EConvertError on bad text.
Money ParseDecimalMoney(const QString& text);
double ParseDecimal(const QString& text);

// Windows-1252, the code page of the bank files and INI texts.
QByteArray ToCp1252(const QString& text);  // characters outside it become "?"
// Appends the text in Windows-1252; false (and nothing reliable appended) when it holds
// a control character.
bool AppendCp1252(QByteArray& out, QStringView text);
QString FromCp1252(const QByteArray& bytes);
// Decodes a file's bytes by its byte-order mark (UTF-8, UTF-16), else as Windows-1252.
QString DecodeText(const QByteArray& bytes);

}  // namespace ZUZu
