// The products sold per sector (RLReport) and per sub-sector (RLReportSubSetor) with their sums.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelCupomDetalheSetorProduto : public TfFormBaseRelatorio {
public:
    explicit TfRelCupomDetalheSetorProduto(QObject* owner = nullptr);
    TRLDataSource dsSubSetor{QStringLiteral("dsSubSetor")};
    Report& RLReportSubSetor() { return Layout(QStringLiteral("RLReportSubSetor")); }
};
