// Text helpers of the fiscal receipts (CF-e and NFC-e on receipt printers): spreading a text
// over a line's columns and breaking a text into lines of a width.
#pragma once

#include <QString>

namespace ZUZuTexto {

// A text whose parts are separated by `separador` spread over exactly `colunas` characters:
// without a separator the text filled on the right with `preenche` (cut to the width);
// otherwise the parts trimmed and each separator replaced by a run of fill characters so that
// the line has exactly the width, each gap getting the free width divided by the number of
// gaps and the remaining characters going one each to the last gaps. Parts that do not fit
// leave the gaps empty and the line is cut to the width.
QString TextoEmColunas(const QString& texto, int colunas, QChar separador = QLatin1Char('|'),
                       QChar preenche = QLatin1Char(' '));

// The text broken into lines of at most `colunas` characters, at blanks; blanks at the start
// of a continued line are dropped, a word longer than the width is cut at it, and the line
// breaks already in the text are kept. Lines are joined by "\n".
QString QuebrarLinhas(const QString& texto, int colunas);

}  // namespace ZUZuTexto
