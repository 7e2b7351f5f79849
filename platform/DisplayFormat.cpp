/*
 * Turns a field's value into the text shown to the user, choosing the formatter by the field's
 * type. The field's own display format wins for numbers, dates and times, and a default applies
 * when it is empty. Booleans, blobs and memos ignore the display format.
 */
#include "platform/DisplayFormat.h"
#include "platform/ClientDataSet.h"
#include "platform/DateTime.h"
#include "platform/Formats.h"

QString FormatFieldDisplay(const TFieldDef& def, const QVariant& value)
{
    // A null shows as blank, not as 0, False or the empty date.
    if (!value.isValid() || value.isNull()) return QString();
    switch (def.type) {
    case TFieldType::ftBCD:
    case TFieldType::ftFloat: {
        // A value already held as Money is used directly, without a detour through double.
        Money m = value.metaType() == QMetaType::fromType<Money>() ? value.value<Money>() : Money::fromDouble(value.toDouble());
        if (def.displayFormat.isEmpty()) {
            // Builds the pattern from the precision: 3 gives "0.000", while 0 or less falls back
            // to two places, "0.00".
            if (def.type == TFieldType::ftBCD) return FormatCurr(QStringLiteral("0.") + QString(def.precision > 0 ? def.precision : 2, '0'), m);
            return FloatToStr(value.toDouble());
        }
        return def.type == TFieldType::ftBCD ? FormatCurr(def.displayFormat, m) : FormatFloat(def.displayFormat, value.toDouble());
    }
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return def.displayFormat.isEmpty() ? value.toString() : FormatFloat(def.displayFormat, value.toDouble());
    case TFieldType::ftDate:
        return FormatDateTime(def.displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : def.displayFormat, TDateTime(value.toDate()));
    case TFieldType::ftDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!def.displayFormat.isEmpty()) return FormatDateTime(def.displayFormat, TDateTime(dt));
        return DateTimeToStr(TDateTime(dt));
    }
    case TFieldType::ftTime:
        return FormatDateTime(def.displayFormat.isEmpty() ? QStringLiteral("hh:nn:ss") : def.displayFormat, TDateTime::fromTime(value.toTime()));
    case TFieldType::ftBoolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftBlob:
        return QStringLiteral("(BLOB)");
    case TFieldType::ftMemo:
        // Memo bytes are decoded as UTF-8.
        return value.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    default:
        return value.toString();
    }
}
