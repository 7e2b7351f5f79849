// The client record sheet ("Ficha de Clientes") of the client loaded by
// TDMRelClient::SelecionaClienteID (cdsRelClientes, the city is the joined municipality's
// name), with the company header and the print date in the summary.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelFichaCliente : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelFichaCliente(QObject* owner = nullptr);
};
