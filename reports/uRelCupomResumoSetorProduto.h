// The sector and sub-sector sums of the receipt items: TfRelCupomResumoSetorProduto (one line per
// sector / per sub-sector grouped by sector) and TfRelCupomDetalheSetorProduto (the products of
// each sector / sub-sector).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelCupomResumoSetorProduto : public TfFormBaseRelatorio {
public:
    explicit TfRelCupomResumoSetorProduto(QObject* owner = nullptr);
    TRLDataSource dsRelSubSetor{QStringLiteral("dsRelSubSetor")};
    Report& RLReportSubSetor() { return Layout(QStringLiteral("RLReportSubSetor")); }
};
