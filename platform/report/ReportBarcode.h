// Bar codes and QR codes as grids of modules, drawn by the page painter.
#pragma once

#include <QString>
#include <vector>

enum class BarcodeKind;

struct ReportModules {
    int columns = 0, rows = 0;
    std::vector<bool> dark;  // row by row
};

// Encodes `text`; false (with the reason in *error) when the symbology refuses it.
// Interleaved 2 of 5 takes digits only, without a check digit of its own (an odd
// count gets a leading zero); EAN-13 and EAN-8 take 12 or 7 digits (the check digit
// is added) or 13 or 8 with a correct check digit; Code 128 picks its subsets
// itself (an all-digit text goes as subset C); Codabar takes digits and - $ : / . +
// (start and stop characters A to D are added when the text has none); QR takes UTF-8
// text, level M.
bool EncodeReportBarcode(BarcodeKind kind, const QString& text, ReportModules* out, QString* error);
