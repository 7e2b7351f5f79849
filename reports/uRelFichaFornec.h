// Suppliers: RLReport is the record print ("Ficha de Fornecedores") of the supplier
// loaded by SelecionaFornecedorID (cdsRelFornec, the city is the municipality's NOME);
// RLReportLista (landscape) lists the suppliers over dsRelLista, which the opener binds
// to the supplier search dataset.
#pragma once

#include "reports/uRelFichaLista.h"

class TfRelFichaFornec : public TfRelFichaLista {
    Q_OBJECT
public:
    explicit TfRelFichaFornec(QObject* owner = nullptr);
};
