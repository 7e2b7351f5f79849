// The summary of the listed service orders (cdsOrdemServicoRel of the second client data
// module): one line per order (date, number, payment form, client, salesperson, gross,
// surcharge, discount, net, closed, cost, margin) and their totals; the opener writes the
// period caption RLPeriodo and the two memo columns RLMemo (payment forms) and RLMemoValor.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TRelOSCupomResumidoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TRelOSCupomResumidoPeriodo(QObject* owner = nullptr);
};
