// The client lists over dsRel (the client lookup dataset cdsConsCliente of the main client
// data module unless the opener binds another): RLReport, the simple list (code, name, city
// with state, CPF, phone) under rlTextoSimples; RLReportCompletaNascimento, the landscape list
// with address and birth date under rlTextoDetalhado; RLReportCompletaCPF, the same with the
// CPF of a person or the CNPJ of a company in one column, under rlTextoDetalhadoCPF. Each
// closes with the count of rows. The client forms fill the dataset themselves, leave
// rlTextoDetalhado empty and preview the birth-date list.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelClientes : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelClientes(QObject* owner = nullptr);
    // The detail line under the title of the birth-date list.
    ReportControl& rlTextoDetalhado();
    Report& RLReportCompletaNascimento() { return Layout(QStringLiteral("RLReportCompletaNascimento")); }
    Report& RLReportCompletaCPF() { return Layout(QStringLiteral("RLReportCompletaCPF")); }
};
