// The building blocks of the product list layouts: captions and values side by side (the
// captions in a header band, the values in the detail), the sums of some of those columns
// right under them, and a layout turned to A4 landscape.
#pragma once

#include <QString>
#include <vector>

#include "formparts/uFormBaseRelatorio.h"

namespace rel_produtos {

extern const QString kDinheiro;    // "#,##0.00"
extern const QString kQuantidade;  // "0.0"
extern const QString kPercentual;  // "0.00%"

struct TCol {
    QString caption;
    QString field;
    qreal width;
    QString mask = QString();
    bool negrito = false;
    QString nomeValor = QString();    // the value's name when a caller reaches it
    QString nomeCaption = QString();  // the caption's name when a caller reaches it
};

// Captions "rlCap" + prefixo + n at `y` of `cab` and values "RLDB" + prefixo + field in `det`;
// number columns (with a mask) are right-aligned. The captions are bold.
void ColunasProduto(ReportBand& cab, qreal y, ReportBand& det, const QString& prefixo, const std::vector<TCol>& cols);

// A sum of `soma` under the column of `coluna` (its x and width), named "rlSoma" + soma + sufixo.
struct TSomaCol {
    QString coluna;
    QString soma;
    QString mask;
};
void SomasSob(ReportBand& b, qreal y, const std::vector<TCol>& cols, const QString& sufixo, const std::vector<TSomaCol>& somas);

// A bold caption at (x, y).
ReportControl& Rotulo(ReportBand& b, const QString& nome, qreal x, qreal y, qreal largura, const QString& texto);

// The count of detail lines printed: `caption` + the number, bold.
ReportControl& Contagem(ReportBand& b, const QString& nome, qreal x, qreal y, const QString& caption);

// The layout as A4 landscape, its company header and footer laid again across the page.
void PaisagemProduto(TfFormBaseRelatorio& f, Report& r, const QString& sistemaLabel, bool paginaTotal = true);

// Hides the system line of a layout whose footer has none.
void SemLinhaSistema(Report& r, const QString& sistemaLabel);

}  // namespace rel_produtos
