// The stock summed per sector (RLReport) or per sector and sub-sector (RLReportSubSetor, one
// group per sector) over cdsSetorAgrupado: minimum and actual stock and the stock at cost and at
// sale price, with the totals.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelSetorAgrupado : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelSetorAgrupado(QObject* owner = nullptr);
    Report& RLReportSubSetor() { return Layout(QStringLiteral("RLReportSubSetor")); }
};
