// What the buffet order report layouts share: the title band with the three description labels
// the parameter forms fill (rlPeriodo, rlFiltro, rlFiltro2), and a list of columns with the
// sums of a group footer and of the summary "Total Geral :".
#pragma once

#include <QString>
#include <vector>

#include "formparts/uFormBaseRelatorio.h"

namespace rel_pedido_buffet {

// `soma`: the field the footers sum under the column (empty: none).
struct TColuna {
    QString caption;
    QString field;
    qreal width;
    bool valor = true;
    QString soma = QString();
    QString mask = QStringLiteral("#,##0.00");
};

// Title `titulo` (rlTitulo) and the labels rlPeriodo, rlFiltro, rlFiltro2 below it.
ReportBand& Cabecalho(TfFormBaseRelatorio& f, Report& r, const QString& titulo);

// An optional group on `campoGrupo` whose header shows `captionGrupo` with the field and repeats
// the column captions, and whose footer sums the columns after `rodapeGrupo`; without a group
// the captions go into a column header band. Then the detail and the summary "Total Geral :".
struct TGrupo {
    QString campoGrupo, captionGrupo, rodapeGrupo;
};
void Lista(Report& r, const std::vector<TColuna>& colunas, const TGrupo& grupo = {});

}  // namespace rel_pedido_buffet
