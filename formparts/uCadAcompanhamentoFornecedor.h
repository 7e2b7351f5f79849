// "Acompanhamento do Fornecedor": one follow-up record of a supplier on
// TDMCRM_Client.cdsFornecedor_Acompanhar (id_Fornecedor for an insert).
#pragma once

#include "formparts/uCadAcompanhamento.h"

class TfCadAcompanhamentoFornecedor : public TfCadAcompanhamento {
    Q_OBJECT
public:
    explicit TfCadAcompanhamentoFornecedor(QWidget* parent = nullptr);

    int id_Fornecedor = 0;

protected:
    int IdDono() const override { return id_Fornecedor; }
};
