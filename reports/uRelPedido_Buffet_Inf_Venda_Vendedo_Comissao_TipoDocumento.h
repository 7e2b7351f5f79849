// "Resumo - Vendedor com Total + Comissão por Tipo de Documento": per salesperson of the orders, the receivables of the orders summed by document type (cdsRel_Pedido_inf_CR_Vendedor_Resumo), with the salesperson's and the general totals.
// The opener fills rlPeriodo, rlFiltro and rlFiltro2, previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoDocumento : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoDocumento(QObject* owner = nullptr);
};
