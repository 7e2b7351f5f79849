// "Resumo de Vendas Mensais": one line per month and year of the event date (cdsRel_Pedido_inf_Mensal) with the totals.
// The opener fills rlPeriodo, rlFiltro and rlFiltro2, previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelPedido_Buffet_Inf_Venda_Mensal : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPedido_Buffet_Inf_Venda_Mensal(QObject* owner = nullptr);
};
