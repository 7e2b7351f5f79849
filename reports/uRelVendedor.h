// Salespeople: RLReport is the record print ("Ficha de Vendedores") of the salesperson
// loaded by SelecionaVendedorID (cdsRelVendedor); RLReportLista (landscape) lists the
// salespeople over dsRelLista, which the opener binds to the registration's dataset.
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelVendedor : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelVendedor(QObject* owner = nullptr);
    TRLDataSource dsRelLista{QStringLiteral("dsRelLista")};
};
