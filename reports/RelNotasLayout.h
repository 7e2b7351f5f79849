// What the note report layouts share: the title block of a listing (the title and the
// description label over the column headings) and the sums placed under a column.
#pragma once

#include <QString>

#include "formparts/uFormBaseRelatorio.h"

namespace rel_notas {

inline const QColor kNavy{0, 0, 128};

// A column-header band (printed on every page) with the bold navy title label and the
// description label below it.
ReportBand& Titulo(Report& r, const QString& banda, const QString& tituloLabel, const QString& titulo, const QString& periodoLabel,
                   qreal altura = 40);
// A sum of `campo` under the detail value of column `coluna` (made by AddColunas with `prefixo`),
// right-aligned and bold.
ReportControl& SomaColuna(Report& r, ReportBand& b, const QString& nome, const QString& prefixo, const QString& coluna,
                          const QString& campo, const QString& mascara, qreal y, bool navy = false);
// A bold caption right-aligned before x.
ReportControl& Rotulo(ReportBand& b, const QString& nome, qreal xFim, qreal y, qreal largura, const QString& texto);
// The caption (ending at xRotulo) and the quantity and value sums of a sector's summary band.
void SomasSetor(Report& r, ReportBand& b, qreal xRotulo, const QString& sufixo, const QString& prefixo, const QString& rotulo,
                const QString& xValor, bool navy);

// The two memos of the payment and CFOP summaries (RLMemo, RLMemoValor) at y of the band,
// in a fixed-width font so that the fitted lines line up.
void MemosResumo(Report& r, ReportBand& b, qreal y);

}  // namespace rel_notas
