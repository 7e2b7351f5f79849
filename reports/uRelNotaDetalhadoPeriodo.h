// Note items of a period over cdsNotaEntradaDetalhado of the report data module: RLReport
// (the notes' listing in detail, grouped per note, with rlCaption, RLPeriodo, the payment and
// CFOP summaries in RLMemo / RLMemoValor and the totals rlTotalBruto, rlTotalAcrescimo,
// rlTotalDesconto, rlTotalLiquido the caller fills) and RLReportItemCompra (one product's
// purchases, for the product form, with the period line rlPeriodoItemCompra).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelNotaDetalhadoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelNotaDetalhadoPeriodo(QObject* owner = nullptr);
    TRLDataSource dsItens{QStringLiteral("dsItens")};
    ReportControl& rlPeriodoItemCompra();
};
