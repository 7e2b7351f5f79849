// The products of cdsRelProdutos grouped by sector (the rows come ordered by sector, sub-sector
// and description): RLReport (landscape) with each sector's stock, purchase and sale totals,
// RLReportSubSetor (landscape) with the totals of each sub-sector and none per sector, and
// RLSetorResumo (portrait) with the stock and purchase totals.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelProdutosSetor : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelProdutosSetor(QObject* owner = nullptr);
    Report& RLReportSubSetor() { return Layout(QStringLiteral("RLReportSubSetor")); }
    Report& RLSetorResumo() { return Layout(QStringLiteral("RLSetorResumo")); }
};
