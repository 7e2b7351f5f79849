// Salespeople: RLReport is the record print ("Ficha de Vendedores") of the salesperson
// loaded by SelecionaVendedorID (cdsRelVendedor); RLReportLista (landscape) lists the
// salespeople over dsRelLista, which the opener binds to the registration's dataset.
#pragma once

#include "reports/uRelFichaLista.h"

class TfRelVendedor : public TfRelFichaLista {
    Q_OBJECT
public:
    explicit TfRelVendedor(QObject* owner = nullptr);
};
