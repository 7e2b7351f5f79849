// The salesperson summary per payment form (RLReport over cdsResumoCupomVendedorFPagto) and the
// receipts summed per hour, day and weekday (RLReport1 to RLReport3 over cdsRelCupomHora), each
// with its bar chart of the sales count; RLReportComissao the payment forms with their commission.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelCupomResumoVendedorFPagto : public TfFormBaseRelatorio {
public:
    explicit TfRelCupomResumoVendedorFPagto(QObject* owner = nullptr);

    TRLDataSource dsCupomHora{QStringLiteral("dsCupomHora")};

    Report& RLReportComissao() { return Layout(QStringLiteral("RLReportComissao")); }
    Report& RLReport1() { return Layout(QStringLiteral("RLReport1")); }
    Report& RLReport2() { return Layout(QStringLiteral("RLReport2")); }
    Report& RLReport3() { return Layout(QStringLiteral("RLReport3")); }

    // The chart of a layout gets the bars of the whole dataset (QTDEVENDAS by HORA).
    void PreencheGrafico(Report& r, const QString& grafico);
};
