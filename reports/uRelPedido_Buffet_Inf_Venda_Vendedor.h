// "Resumo - Vendedor com Total + Comissão por Pedido": one line per salesperson of the orders (cdsRel_Pedido_inf_Cliente grouped by the salesperson name) with the totals, the average commission rate and the stored commission values.
// The opener fills rlPeriodo, rlFiltro and rlFiltro2, previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelPedido_Buffet_Inf_Venda_Vendedor : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPedido_Buffet_Inf_Venda_Vendedor(QObject* owner = nullptr);
};
