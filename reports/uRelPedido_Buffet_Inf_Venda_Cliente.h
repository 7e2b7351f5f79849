// "Resumo - Cliente com Total": one line per client (cdsRel_Pedido_inf_Cliente grouped by the client name) with the totals.
// The opener fills rlPeriodo, rlFiltro and rlFiltro2, previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelPedido_Buffet_Inf_Venda_Cliente : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPedido_Buffet_Inf_Venda_Cliente(QObject* owner = nullptr);
};
