// Display masks of report values, in the Brazilian style the printed reports use:
// "#,##0.00" -> "1.234,50", "R$ #,##0.00" -> "R$ 1.234,50", "0.00 %" -> "12,50 %",
// "000" -> "007", dates "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss".
//
// Every mask the report engine applies goes through ReportFormat, which hands the
// value to the program's pt-BR formatting routines (platform/Formats.h) by its kind:
// amounts exactly (FormatCurr), floating-point values (FormatFloat), dates and times
// (FormatDateTime).
#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include "platform/Money.h"

// Formats a value with a number mask or a date-time mask (the mask languages of
// platform/Formats.h). An empty mask prints dates as "dd/mm/yyyy", date-times as
// "dd/mm/yyyy hh:nn:ss", numbers with a decimal comma and everything else as its
// text. A null value prints as "". A text under a number mask is read as the
// decimal text of an amount, and printed as it is when it is not one.
// Money values may come as Money, as a QString with the decimal text or as a double.
QString ReportFormat(const QString& mask, const QVariant& value);

// The numeric value of a report field: a number, or a text holding a decimal
// number ("1234.56", "1.234,56"). Empty when the value is null or not a number.
std::optional<Money> ReportMoneyValue(const QVariant& value);
std::optional<double> ReportDoubleValue(const QVariant& value);
