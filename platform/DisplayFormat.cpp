#include "platform/DisplayFormat.h"
#include "platform/ClientDataSet.h"

namespace {
// "1234.5" -> "1.234,50" with `decimals` places.
QString ptBRNumber(Money m, int decimals, bool thousands)
{
    const QString plain = m.toSqlText(decimals, Rounding::HalfAwayFromZero);
    const bool neg = plain.startsWith('-');
    QString digits = neg ? plain.mid(1) : plain;
    QString intPart = digits.section('.', 0, 0), frac = digits.section('.', 1, 1);
    if (thousands) {
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, '.');
    }
    QString out = intPart;
    if (decimals > 0) out += ',' + frac;
    return neg ? '-' + out : out;
}

int decimalsOf(const QString& mask)
{
    const int dot = mask.indexOf('.');
    if (dot < 0) return 0;
    int n = 0;
    for (int i = dot + 1; i < mask.size() && (mask[i] == '0' || mask[i] == '#'); ++i) ++n;
    return n;
}
} // namespace

QString FormatFieldDisplay(const TFieldDef& def, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return QString();
    switch (def.type) {
    case TFieldType::ftBCD:
    case TFieldType::ftFloat: {
        Money m = value.metaType() == QMetaType::fromType<Money>() ? value.value<Money>() : Money::fromDouble(value.toDouble());
        if (def.displayFormat.isEmpty()) {
            if (def.type == TFieldType::ftBCD) return ptBRNumber(m, def.precision > 0 ? def.precision : 2, false);
            QString s = QString::number(value.toDouble(), 'g', 15);
            return s.replace('.', ',');
        }
        QString prefix;
        const QString mask = def.displayFormat;
        if (mask.startsWith(QStringLiteral("R$"))) prefix = QStringLiteral("R$ ");
        QString suffix;
        if (mask.endsWith('%')) suffix = mask.endsWith(QStringLiteral(" %")) ? QStringLiteral(" %") : QStringLiteral("%");
        return prefix + ptBRNumber(m, decimalsOf(mask), mask.contains(',')) + suffix;
    }
    case TFieldType::ftDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TFieldType::ftDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case TFieldType::ftTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TFieldType::ftBoolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftBlob:
        return QStringLiteral("(BLOB)");
    case TFieldType::ftMemo:
        return value.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    default:
        return value.toString();
    }
}
