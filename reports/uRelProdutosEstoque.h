// The stock lists over cdsRelProdutos: RLReport (landscape) "Listagem de Produtos - Estoque
// Detalhado" with the stock at cost and at sale price, and RLEstoqueResumido (portrait), whose
// sale total is the sum of the unit sale prices. Both sum xEstoque, so negative stock lowers it.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelProdutosEstoque : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelProdutosEstoque(QObject* owner = nullptr);
    Report& RLEstoqueResumido() { return Layout(QStringLiteral("RLEstoqueResumido")); }
};
