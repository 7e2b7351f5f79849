/*
 * Builds one fixed-width text line by appending fields from left to right. Each field method names
 * the position where its field starts, and `check` refuses it unless that is the next free
 * position and the field fits the record, so gaps and overlaps cannot arise. Values are then
 * cleaned, padded or tested and added to `line_`, which all the methods share. Every failure goes
 * through `fail`, which never returns, and `toString` hands the line out only when it is full.
 */
#include "platform/FixedRecord.h"

FixedRecord::FixedRecord(int width, const QString& name, ErrorHandler onError)
    : width_(width), name_(name), onError_(std::move(onError))
{
    if (width_ <= 0)
        fail(QStringLiteral("Largura de registro inválida: %1").arg(width_));
    line_.reserve(width_);
}

void FixedRecord::fail(const QString& message) const
{
    // An exception thrown by the handler leaves from here, so the caller sees the handler's type
    // instead of FixedRecordError.
    if (onError_)
        onError_(message);
    // The handler must throw; when it does not (or there is none) the record still
    // refuses to go on with a wrong value.
    throw FixedRecordError(message);
}

QString FixedRecord::where(int pos, int width) const
{
    // Positions count from 1 and both ends are included: position 5 with width 3 reads "005 a
    // 007".
    QString rec = name_.isEmpty() ? QStringLiteral("Registro") : QStringLiteral("Registro \"%1\"").arg(name_);
    return QStringLiteral("%1, posições %2 a %3").arg(rec).arg(pos, 3, 10, QLatin1Char('0'))
        .arg(pos + width - 1, 3, 10, QLatin1Char('0'));
}

namespace {

// Whether a text needs cleaning (a control character, a surrogate or a combining
// mark, which is joined to its letter first: "c" + cedilla is the one "ç").
bool needsCleaning(const QString& value)
{
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x0300 && u <= 0x036F) || (u >= 0xD800 && u <= 0xDFFF))
            return true;
    }
    return false;
}

}  // namespace

QString FixedRecord::clean(const QString& value)
{
    if (!needsCleaning(value))
        return value;
    // Composing comes before any width is measured, since it can shorten the text. When decomposed
    // accents were the only trouble, the second test returns the composed text without the
    // character-by-character pass.
    const QString composed = value.normalized(QString::NormalizationForm_C);
    if (!needsCleaning(composed))
        return composed;
    return cleanComposed(composed);
}

QString FixedRecord::cleanComposed(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value.at(i);
        // A surrogate pair is one character to the reader, so it gives a single "?"; skipping the
        // low half keeps it from adding a second one and taking another column.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            out += QLatin1Char('?');
            ++i;
        } else if (c.isSurrogate()) {
            out += QLatin1Char('?');
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

void FixedRecord::check(int pos, int width)
{
    // Tested first, and reported with a width of 1, because a range built from a zero or negative
    // width would end before it starts.
    if (width <= 0)
        fail(QStringLiteral("%1: largura de campo inválida (%2)").arg(where(pos, 1)).arg(width));
    if (pos != nextPosition())
        fail(QStringLiteral("%1: o campo deveria começar na posição %2")
                 .arg(where(pos, width)).arg(nextPosition(), 3, 10, QLatin1Char('0')));
    // Example: in a record of 10, a field at position 9 with width 3 would end at 11 and is
    // refused. The field methods call `check` before they append, so a refused field leaves the
    // line as it was.
    if (pos + width - 1 > width_)
        fail(QStringLiteral("%1: o campo ultrapassa o tamanho do registro (%2)").arg(where(pos, width)).arg(width_));
}

void FixedRecord::appendText(int pos, int width, const QString& value, bool right)
{
    check(pos, width);
    const QString v = clean(value);
    // Text that is too long is cut at its end without an error, for right-aligned fields too;
    // numbers and dates fail instead. In a width of 5, "ab" becomes "ab" and three blanks, or
    // three blanks and "ab".
    const qsizetype n = qMin<qsizetype>(v.size(), width);
    if (right)
        line_.resize(line_.size() + (width - n), QLatin1Char(' '));
    line_.append(QStringView(v).left(n));
    if (!right)
        line_.resize(line_.size() + (width - n), QLatin1Char(' '));
}

FixedRecord& FixedRecord::text(int pos, int width, const QString& value)
{
    appendText(pos, width, value, false);
    return *this;
}

FixedRecord& FixedRecord::textRight(int pos, int width, const QString& value)
{
    appendText(pos, width, value, true);
    return *this;
}

FixedRecord& FixedRecord::literal(int pos, const QString& value)
{
    // The width is taken from the value as passed, so an empty literal has width 0 and fails in
    // `check`.
    appendText(pos, int(value.size()), value, false);
    return *this;
}

FixedRecord& FixedRecord::blanks(int pos, int width)
{
    check(pos, width);
    line_.resize(line_.size() + width, QLatin1Char(' '));
    return *this;
}

FixedRecord& FixedRecord::zeros(int pos, int width)
{
    check(pos, width);
    line_.resize(line_.size() + width, QLatin1Char('0'));
    return *this;
}

FixedRecord& FixedRecord::number(int pos, int width, const QString& digits)
{
    check(pos, width);
    // Outer blanks are dropped, and a text with nothing left writes a field full of zeros.
    QStringView v = QStringView(digits).trimmed();
    for (QChar c : v) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            fail(QStringLiteral("%1: o valor \"%2\" não é numérico").arg(where(pos, width), digits));
    }
    // Leading zeros may be dropped; significant digits may not.
    while (v.size() > width && v.front() == QLatin1Char('0'))
        v = v.mid(1);
    // With width 3, "00012" has been reduced to "012" by now and fits, while "1234" still has four
    // significant digits and fails.
    if (v.size() > width)
        fail(QStringLiteral("%1: o valor \"%2\" não cabe em %3 dígitos").arg(where(pos, width), digits).arg(width));
    line_.resize(line_.size() + (width - v.size()), QLatin1Char('0'));
    line_.append(v);
    return *this;
}

FixedRecord& FixedRecord::number(int pos, int width, int64_t value)
{
    if (value < 0) {
        check(pos, width);
        fail(QStringLiteral("%1: o valor %2 é negativo").arg(where(pos, width)).arg(value));
    }
    // Digits are collected last one first, and the do loop gives 0 its one digit. An int64_t has
    // at most 19 digits, so 24 places are enough. For 305 in width 5, two zeros are written and
    // then the buffer backwards: "00305".
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    check(pos, width);
    if (n > width) {
        QString digits;
        for (int i = n - 1; i >= 0; --i)
            digits += QLatin1Char(buf[i]);
        fail(QStringLiteral("%1: o valor \"%2\" não cabe em %3 dígitos").arg(where(pos, width), digits).arg(width));
    }
    for (int i = n; i < width; ++i)
        line_.append(QLatin1Char('0'));
    for (int i = n - 1; i >= 0; --i)
        line_.append(QLatin1Char(buf[i]));
    return *this;
}

FixedRecord& FixedRecord::date(int pos, int width, const QDate& value, const QString& format)
{
    // An invalid date, which includes a null QDate, is written as zeros and not treated as an
    // error.
    if (!value.isValid())
        return zeros(pos, width);
    check(pos, width);
    // The layouts' two forms are written digit by digit (the general path goes through the
    // locale's date formatting, the larger part of a record's cost).
    const int ano = value.year();
    const bool longo = format == QLatin1String("ddMMyyyy"), curto = !longo && format == QLatin1String("ddMMyy");
    // The year must have four digits so that ano / 100 is a two-digit part; other years and
    // formats take the general path below.
    if ((longo || curto) && ano >= 1000 && ano <= 9999) {
        if (width != (longo ? 8 : 6))
            fail(QStringLiteral("%1: a data \"%2\" não tem %3 caracteres").arg(where(pos, width), value.toString(format)).arg(width));
        // The -1 marks the century as absent in the short form. 7 March 2024 gives 07, 03, 20, 24
        // in the long form and 07, 03, 24 in the short one.
        const int partes[] = {value.day(), value.month(), longo ? ano / 100 : -1, ano % 100};
        for (int p : partes) {
            if (p < 0)
                continue;
            line_.append(QLatin1Char(char('0' + p / 10)));
            line_.append(QLatin1Char(char('0' + p % 10)));
        }
        return *this;
    }
    QString v = value.toString(format);
    if (v.size() != width)
        fail(QStringLiteral("%1: a data \"%2\" não tem %3 caracteres").arg(where(pos, width), v).arg(width));
    line_.append(v);
    return *this;
}

QString FixedRecord::toString() const
{
    // `check` keeps the line from growing past the width, so a difference here means that fields
    // at the end are still to be written.
    if (line_.size() != width_)
        fail(QStringLiteral("%1 incompleto: %2 de %3 caracteres")
                 .arg(name_.isEmpty() ? QStringLiteral("Registro") : QStringLiteral("Registro \"%1\"").arg(name_))
                 .arg(line_.size()).arg(width_));
    return line_;
}
