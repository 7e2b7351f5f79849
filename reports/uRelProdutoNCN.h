// NCM/SH codes of products: RLReport "Listagem de NCM / SH de Produtos" over dsRel (the NCM/SH
// registration binds its list); a record print calls Ficha(): the title becomes "Ficha de
// NCM / SH de Produto" and dsRel the code loaded by SelecionaProdutosNCNID (cdsRelProdutosNCM).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelProdutoNCN : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelProdutoNCN(QObject* owner = nullptr);
};
