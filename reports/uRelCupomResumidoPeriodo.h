// The receipt summary: the period caption RLPeriodo and two memo columns (RLMemo the payment
// types, RLMemoValor their sums) the opener fills; RLRelTrocas the same for exchanges.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelCupomResumidoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCupomResumidoPeriodo(QObject* owner = nullptr);
};
