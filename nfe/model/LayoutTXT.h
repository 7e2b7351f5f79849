// The tax authority's TXT layout of the NF-e: one record per line, the record's identifier
// first, then its fields, all separated by "|". The layout is a table of record templates,
// one per line, for each layout version the system knows:
//
//   <E05>   E05|XLGR¨|NRO¨|XCPL¨|...
//
// the key between angle brackets is the layout identifier of the XML group whose writing
// produces the record (several templates may share one, and it need not be the record's
// identifier); blanks only align the text; then the record identifier and, for each field,
// "|", the field's name (the XML element's name) and "¨" (U+00A8), which ends the name so
// that "|CNPJ¨" is never found inside "|CNPJFAB¨". Two templates are fixed lines: the header
// "NOTA FISCAL|1" and record "A" with the version and the placeholder "^ID^".
//
// The XML writer loads the table into its builder to write the TXT alongside the XML; the
// TXT reader (NFeRTXT.h) finds every field of a record by its name through it.
#pragma once

#include <QString>
#include <QStringList>

// The table of the version "1.10", "2.00", "3.10" or "4.00" (87, 105, 118 and 118
// templates): every template in upper case and followed by a line feed and then a carriage
// return. Any other text gives the empty text.
QString ObterLayoutTXT(const QString& versao);

// The templates of ObterLayoutTXT(versao) as a list, without the line ends (empty for an
// unknown version).
QStringList LinhasLayoutTXT(const QString& versao);
