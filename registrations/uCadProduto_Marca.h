// Product brands and makers (PRODUTO_MARCA, shared by every company).
#pragma once

#include "formparts/uCadTabela.h"

// Register form for product brands; its overrides stamp the change date on saving and refuse to
// delete a brand that is still referred to.
class TfCadProduto_Marca : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadProduto_Marca(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;
    TDBEdit* edtDataAlt = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_excluirExecute() override;
};
