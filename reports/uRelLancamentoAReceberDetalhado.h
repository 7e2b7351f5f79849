// The detailed receivables listings over cdsConsulta_A_Receber, A4 landscape: RLReport one
// line per receivable; RLReportAgrupadoCliente, RLReportAgrupadoVencimento (also by issue date:
// the parameter form rekeys RLGroupPorData) and RLReportAgrupadoVendedor grouped, each group
// with its captions repeated on every page it goes on to and its own sums; every summary with
// the sums, the default rate and the term statistics.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelLancamentoAReceberDetalhado : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberDetalhado(QObject* owner = nullptr);
    Report& RLReportAgrupadoCliente() { return Layout(QStringLiteral("RLReportAgrupadoCliente")); }
    Report& RLReportAgrupadoVencimento() { return Layout(QStringLiteral("RLReportAgrupadoVencimento")); }
    Report& RLReportAgrupadoVendedor() { return Layout(QStringLiteral("RLReportAgrupadoVendedor")); }
};
