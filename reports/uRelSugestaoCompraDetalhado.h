// The purchase suggestion (cdsRelSugestaoCompra of the report data module): one line per
// product with its prices, mark-up, stocks, minimum, suggestion, increase and their sum, and
// the stock and suggestion totals. The opener writes RLPeriodo (filters), rlAcrescimo and
// rlManeiraDeCalculo and binds the suggestion, increase and sum columns and totals to the mode.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelSugestaoCompraDetalhado : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelSugestaoCompraDetalhado(QObject* owner = nullptr);
    // Binds the suggestion (rlSugestaoXXX), increase (rlAcrescimoXXX) and sum
    // (rlSugestaoAcrescimoXXX) columns and their totals to the local or the general stock.
    void UsaEstoqueLocal(bool local);
};
