// The detailed payables listings over cdsConsulta_A_Pagar, A4 landscape: RLReport one line per
// payable; RLReportAgrupadoFornecedor and RLReportAgrupadoVencimento (also by issue date: the
// parameter form rekeys RLGroupPorData) grouped, each group with its captions repeated on every
// page it goes on to and its own sums; every summary with the sums and the term statistics.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelLancamentoAPagarDetalhado : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLancamentoAPagarDetalhado(QObject* owner = nullptr);
    Report& RLReportAgrupadoFornecedor() { return Layout(QStringLiteral("RLReportAgrupadoFornecedor")); }
    Report& RLReportAgrupadoVencimento() { return Layout(QStringLiteral("RLReportAgrupadoVencimento")); }
};
