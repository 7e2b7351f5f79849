// The salesperson summary per payment type (cdsResumoCupomVendedor), with the totals the opener
// writes and the average margin from dValorLiquido, dValorTroca and dValorCusto; RLReportComissao
// the same lines with the payment type's commission.
#pragma once

#include "platform/Money.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelCupomResumoVendedor : public TfFormBaseRelatorio {
public:
    explicit TfRelCupomResumoVendedor(QObject* owner = nullptr);

    Money dValorLiquido, dValorCusto, dValorTroca;

    Report& RLReportComissao() { return Layout(QStringLiteral("RLReportComissao")); }

    void RLBand12BeforePrint();
};
