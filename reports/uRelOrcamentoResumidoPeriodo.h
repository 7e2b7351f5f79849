// The summary of the listed quotes (cdsOrcamentoRel of the second client data module): one
// line per quote (date, number, payment form, client, salesperson, gross, surcharge,
// discount, net, closed, change) and their totals; the opener writes the period caption
// RLPeriodo and the two memo columns RLMemo (payment types) and RLMemoValor (their sums).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelOrcamentoResumidoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelOrcamentoResumidoPeriodo(QObject* owner = nullptr);
    // The same quotes in a group per salesperson (RLPeriodoAgrupaVendedor, RLMemoAgrupaVendedor,
    // RLMemoValorAgrupaVendedor), each group and the report with their sums.
    Report& RLReportAgrupaVendedor() { return Layout(QStringLiteral("RLReportAgrupaVendedor")); }
};
