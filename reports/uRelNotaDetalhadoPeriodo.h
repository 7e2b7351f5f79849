// Invoice items of a period: RLReportItemCompra over cdsNotaEntradaDetalhado of the report
// data module, with the period line rlPeriodoItemCompra that the caller fills.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelNotaDetalhadoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelNotaDetalhadoPeriodo(QObject* owner = nullptr);
    TRLDataSource dsItens{QStringLiteral("dsItens")};
    ReportControl& rlPeriodoItemCompra();
};
