// The service-order summary of a list of orders: one line per order of the data source, a
// summary whose totals the opener writes (rlTotalBruto, rlTotalAcrescimo, rlTotalDesconto,
// rlTotalLiquido, rlTotalTroco, rlTotalCusto, rlMargemMedia, rlQuantidade) and two memo
// columns (RLMemo the payment forms, RLMemoValor their sums); the period caption RLPeriodo.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TRelOSCupomResumidoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TRelOSCupomResumidoPeriodo(QObject* owner = nullptr);
};
