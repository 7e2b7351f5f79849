// The salesperson summary per payment type (cdsResumoCupomVendedor), with the totals the opener
// writes and the average margin from dValorLiquido, dValorTroca and dValorCusto.
#pragma once

#include "platform/Money.h"
#include "reports/uFormBaseRelatorio.h"

class TfRelCupomResumoVendedor : public TfFormBaseRelatorio {
public:
    explicit TfRelCupomResumoVendedor(QObject* owner = nullptr);

    Money dValorLiquido, dValorCusto, dValorTroca;

    void RLBand12BeforePrint();
};
