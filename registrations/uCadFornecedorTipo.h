// Supplier types (FORNECEDORTIPO, shared): every supplier names one. The form lists them by ID
// in cdsFornecedorTipo, the dataset the supplier-type lookup also fills.
#pragma once

#include "formparts/uCadTabela.h"

class TfCadFornecedorTipo : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadFornecedorTipo(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_imprimirExecute() override;
};
