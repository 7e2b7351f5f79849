// The lot prints of the lot tabs (general client form and salesperson form): the variants they
// offer, the totals they copy from the tab into the report, the print of the chosen variant;
// and the layout pieces the two lot report forms share.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "data/lots/TotaisLotes.h"

class QWidget;
class ReportBand;
class TClientDataSet;

namespace rel_lotes {

// ---- the opener (the tab's totals: data/lots/TotaisLotes.h)
enum Variante { kConferencia, kAnalise, kAnaliseValores };
// "Impressão - Simples conferencia", "Impressão - Análise Administrativa" and, for the client
// form, "Impressão - Análise Administrativa "Valores"".
QStringList Variantes(bool comValores);
// Prints `variante` of the loaded lot list with the tab's totals, previewed modally.
void ImprimeLotes(QWidget* owner, int variante, const TTotaisLotes& totais);
// The lot tab's print action: an empty list stops (client form), the variant dialog (the first
// chosen), the print of the confirmed variant.
void ImprimirListaLotes(QWidget* owner, const TTotaisLotes& totais, bool formularioCliente);

// ---- layout pieces
struct TColunaLote {
    QString caption, caption2;  // caption2: the first line of a caption on two lines (empty: one line)
    QString field;
    qreal width;
    bool dinheiro = false;  // "#,##0.00", right-aligned
    bool centro = false;
};
// The captions in `cab` from `y` and the values "RLDB" + field in `det`, side by side.
void Colunas(ReportBand& cab, qreal y, ReportBand& det, const std::vector<TColunaLote>& colunas);
// Sums of `campos` under their columns, named `prefixo` + field, and `caption` before the
// column of `campoCaption`.
void Somas(ReportBand& b, const std::vector<TColunaLote>& colunas, const QString& prefixo, const QString& caption,
           const QString& campoCaption, const QStringList& campos);
// Caption and value labels (value empty, filled by the opener), in two columns of three.
struct TTotal {
    QString caption, nome, nomeCaption = QString();
};
void Totais(ReportBand& b, const std::vector<TTotal>& totais, qreal y = 4);

}  // namespace rel_lotes
