// The payments of the payables in a period over cdsConsulta_A_Pagar_PG, A4 landscape: RLReport
// grouped by payment day ("Total Pago Dia : "), RlPorFornecedor grouped by supplier ("Total
// Pago do Período : "); both summaries with the totals and the memos of the payment types and
// of the supplier types, filled by the parameter form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelLancamentoAPagarPagos : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLancamentoAPagarPagos(QObject* owner = nullptr);
    Report& RlPorFornecedor() { return Layout(QStringLiteral("RlPorFornecedor")); }
};
