// "Resumo - Vendedor com Total + Comissão por Tipo de Pagamento": per salesperson of the orders, the payments received on the orders' receivables summed by payment type (cdsRel_Pedido_inf_CRP_Vendedor_Resumo), with the salesperson's and the general totals.
// The opener fills rlPeriodo, rlFiltro and rlFiltro2, previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoPagamento : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoPagamento(QObject* owner = nullptr);
};
