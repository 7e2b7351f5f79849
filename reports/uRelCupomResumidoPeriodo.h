// The receipt listings over cdsCupomRel (landscape): RLReport the plain listing, RLReportAgrupaVendedor
// grouped by salesperson, rlControleNFe the NF-e XML control, RLRelTrocas the exchanges and
// RLCupomAgrupadoDia grouped by sale date, each day with its own totals and payment types. The
// opener fills the description (RLPeriodo ...), the payment-type memos and, for the day groups,
// sSqlComplemento and bDataCaixa, with which each day's payment types are read.
#pragma once

#include "data/SqlFragment.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelCupomResumidoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCupomResumidoPeriodo(QObject* owner = nullptr);

    SqlFragment sSqlComplemento;
    bool bDataCaixa = false;
    // The period of the listing: a day's payment types are those of the receipts of that sale
    // date that the listing shows (by the cash day when bDataCaixa). Unset: that day alone.
    QDate dInicio, dFim;

    Report& RLReportAgrupaVendedor() { return Layout(QStringLiteral("RLReportAgrupaVendedor")); }
    Report& rlControleNFe() { return Layout(QStringLiteral("rlControleNFe")); }
    Report& RLRelTrocas() { return Layout(QStringLiteral("RLRelTrocas")); }
    Report& RLCupomAgrupadoDia() { return Layout(QStringLiteral("RLCupomAgrupadoDia")); }

    // The day's payment types into RLMemo9 / RLMemo10 (before the day's footer prints).
    void RLBand27BeforePrint();
};
