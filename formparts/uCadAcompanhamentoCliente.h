// "Acompanhamento do Cliente": one follow-up record of a client on
// TDMCRM_Client.cdsCliente_Acompanhar (id_cliente for an insert).
#pragma once

#include "formparts/uCadAcompanhamento.h"

class TfCadAcompanhamentoCliente : public TfCadAcompanhamento {
    Q_OBJECT
public:
    explicit TfCadAcompanhamentoCliente(QWidget* parent = nullptr);

    int id_cliente = 0;

protected:
    int IdDono() const override { return id_cliente; }
};
