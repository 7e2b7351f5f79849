// The supplier-type lookup over cdsFornecedorTipo (ID, DESCRICAO), listing every type by
// description when shown.
#pragma once

#include "formparts/uConsultaTabela.h"

class TfConsultaTipoFornecedor : public TfConsultaTabela {
    Q_OBJECT
public:
    explicit TfConsultaTipoFornecedor(QWidget* parent = nullptr);

public Q_SLOTS:
    void FormShow() override;
};
