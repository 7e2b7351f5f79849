// Display masks of report values, in the Brazilian style the printed reports use:
// "#,##0.00" -> "1.234,50", "R$ #,##0.00" -> "R$ 1.234,50", "0.00 %" -> "12,50 %",
// "000" -> "007", dates "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss".
//
// Every mask the report engine applies goes through ReportFormat, so that the
// whole engine changes with it when the shared pt-BR formatting routines do.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include "platform/Money.h"

// Formats a value with a number mask (sections "positive;negative;zero", digit
// placeholders "0" and "#", "." decimal point, "," thousands, quoted literals),
// or with a date-time mask (d, m, y, h, n, s, z tokens). An empty mask prints
// dates as "dd/mm/yyyy", date-times as "dd/mm/yyyy hh:nn:ss", doubles with a
// decimal comma and everything else as its text. A null value prints as "".
// Money values may come as Money, as a QString with the decimal text or as a double.
QString ReportFormat(const QString& mask, const QVariant& value);

// The numeric value of a report field: a number, or a text holding a decimal
// number ("1234.56", "1.234,56"). Empty when the value is null or not a number.
std::optional<Money> ReportMoneyValue(const QVariant& value);
std::optional<double> ReportDoubleValue(const QVariant& value);
