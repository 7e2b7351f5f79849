// "Relatório Analitico ( Crédito / Débito )": the rows of the analysis grouped by their source
// with each group's result (credits - debits; future values enter no result), the general
// totals and result, and the position of today in three framed blocks with two signature lines.
// The opener hands the rows (cdsAnaliticoLocal of its parameter form), fills rlPeriodo and the
// position labels, previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelAnaliticoCreditoDebito_Buffet : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelAnaliticoCreditoDebito_Buffet(TClientDataSet* dados, QObject* owner = nullptr);

    // The ten position labels, by the name of the total each shows.
    static QStringList RotulosPosicao();
};
