// "Resumo de Vendas Diárias": one line per event date and order date of the orders (cdsRel_Pedido_inf_Diario of the events module) with the totals.
// The opener fills rlPeriodo, rlFiltro and rlFiltro2, previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelPedido_Buffet_Inf_Venda_Diario : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPedido_Buffet_Inf_Venda_Diario(QObject* owner = nullptr);
};
