// Text helpers of the fiscal documents and receipts (DANFE, CF-e and NFC-e receipts): spreading
// a text over a line's columns, breaking a text into lines of a width, and the CNPJ, CPF and
// postal-code masks.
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

// A web address broken into lines of at most `colunas` characters, each line ending where an
// address may be broken: at a blank (dropped), after a "/" not followed by another "/", or
// before one of ". ? & = # - _"; the last such place within the width is taken. A run with no such
// place wider than the width is cut at it. Lines are joined by "\n".
QString QuebrarEndereco(const QString& texto, int colunas);

// The digits of the text zero-filled on the left (a longer run keeps its first digits) and
// masked: 99.999.999/9999-99 and 999.999.999-99. The chooser takes the CNPJ for 14 digits and
// the CPF for any other count; a text without digits gives an empty text.
QString FormatarCNPJ(const QString& texto);
QString FormatarCPF(const QString& texto);
QString FormatarCNPJouCPF(const QString& texto);
// 99999-999: fewer than 5 digits zero-filled on the left to 5, exactly 5 completed to 8 with
// zeros on the right, otherwise zero-filled on the left to 8 keeping the first 8.
QString FormatarCEP(const QString& texto);

}  // namespace ZUZuTexto
