// Supplier types: RLReport lists the types over dsRel (the opener binds the type
// registration's dataset); RLReportResumo prints the record loaded by
// SelecionaFornecedorTipo (cdsRelFornecedorTipo).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelFornecedorTipo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelFornecedorTipo(QObject* owner = nullptr);
    TRLDataSource dsRelResumo{QStringLiteral("dsRelResumo")};
};
