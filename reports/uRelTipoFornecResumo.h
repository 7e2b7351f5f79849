// The payables summed per supplier type over cdsRelContasPagarTipoFornec, A4 portrait: RLReport
// what was paid ("Contas Pagas por Tipo de Fornecedor - Resumido"), RLReportPagar what is due,
// what of it is paid and the balance ("Contas à Pagar por Tipo de Fornecedor - Resumido").
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelTipoFornecResumo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelTipoFornecResumo(QObject* owner = nullptr);
    Report& RLReportPagar() { return Layout(QStringLiteral("RLReportPagar")); }
};
