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
    if (onError_)
        onError_(message);
    // The handler must throw; when it does not (or there is none) the record still
    // refuses to go on with a wrong value.
    throw FixedRecordError(message);
}

QString FixedRecord::where(int pos, int width) const
{
    QString rec = name_.isEmpty() ? QStringLiteral("Registro") : QStringLiteral("Registro \"%1\"").arg(name_);
    return QStringLiteral("%1, posições %2 a %3").arg(rec).arg(pos, 3, 10, QLatin1Char('0'))
        .arg(pos + width - 1, 3, 10, QLatin1Char('0'));
}

QString FixedRecord::clean(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value.at(i);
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

void FixedRecord::place(int pos, int width, const QString& value)
{
    if (width <= 0)
        fail(QStringLiteral("%1: largura de campo inválida (%2)").arg(where(pos, 1)).arg(width));
    if (pos != nextPosition())
        fail(QStringLiteral("%1: o campo deveria começar na posição %2")
                 .arg(where(pos, width)).arg(nextPosition(), 3, 10, QLatin1Char('0')));
    if (pos + width - 1 > width_)
        fail(QStringLiteral("%1: o campo ultrapassa o tamanho do registro (%2)").arg(where(pos, width)).arg(width_));
    Q_ASSERT(value.size() == width);
    line_ += value;
}

FixedRecord& FixedRecord::text(int pos, int width, const QString& value)
{
    QString v = clean(value).left(width);
    place(pos, width, v.leftJustified(width, QLatin1Char(' ')));
    return *this;
}

FixedRecord& FixedRecord::textRight(int pos, int width, const QString& value)
{
    QString v = clean(value).left(width);
    place(pos, width, v.rightJustified(width, QLatin1Char(' ')));
    return *this;
}

FixedRecord& FixedRecord::literal(int pos, const QString& value)
{
    QString v = clean(value);
    place(pos, int(v.size()), v);
    return *this;
}

FixedRecord& FixedRecord::blanks(int pos, int width)
{
    place(pos, width, QString(width, QLatin1Char(' ')));
    return *this;
}

FixedRecord& FixedRecord::zeros(int pos, int width)
{
    place(pos, width, QString(width, QLatin1Char('0')));
    return *this;
}

FixedRecord& FixedRecord::number(int pos, int width, const QString& digits)
{
    QString v = digits.trimmed();
    for (QChar c : v) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            fail(QStringLiteral("%1: o valor \"%2\" não é numérico").arg(where(pos, width), digits));
    }
    if (v.size() > width) {
        // Leading zeros may be dropped; significant digits may not.
        qsizetype firstSignificant = 0;
        while (firstSignificant < v.size() - 1 && v.at(firstSignificant) == QLatin1Char('0'))
            ++firstSignificant;
        v = v.mid(firstSignificant);
        if (v.size() > width)
            fail(QStringLiteral("%1: o valor \"%2\" não cabe em %3 dígitos")
                     .arg(where(pos, width), digits).arg(width));
    }
    place(pos, width, v.rightJustified(width, QLatin1Char('0')));
    return *this;
}

FixedRecord& FixedRecord::number(int pos, int width, int64_t value)
{
    if (value < 0)
        fail(QStringLiteral("%1: o valor %2 é negativo").arg(where(pos, width)).arg(value));
    return number(pos, width, QString::number(value));
}

FixedRecord& FixedRecord::date(int pos, int width, const QDate& value, const QString& format)
{
    if (!value.isValid())
        return zeros(pos, width);
    QString v = value.toString(format);
    if (v.size() != width)
        fail(QStringLiteral("%1: a data \"%2\" não tem %3 caracteres").arg(where(pos, width), v).arg(width));
    place(pos, width, v);
    return *this;
}

QString FixedRecord::toString() const
{
    if (line_.size() != width_)
        fail(QStringLiteral("%1 incompleto: %2 de %3 caracteres")
                 .arg(name_.isEmpty() ? QStringLiteral("Registro") : QStringLiteral("Registro \"%1\"").arg(name_))
                 .arg(line_.size()).arg(width_));
    return line_;
}
