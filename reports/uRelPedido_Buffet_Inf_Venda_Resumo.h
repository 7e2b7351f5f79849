// "Resumo de Vendas ( Consolidado )": the period's order figures (cdsRel_Pedido_Buffet_inf_Resumo
// of the events module) in two framed boxes, the orders' receivables by document type
// (cdsRel_Pedido_inf_CR_Resumo) with their totals, and the payments by payment type in two memos
// beside a pie of the open against the realised orders. The opener fills rlPeriodo, rlFiltro,
// rlFiltro2, the memos RLMemoPagtos / RLMemoValor, rlTotalPagtos and the two totals of the pie,
// previews RLReport modally and frees the form.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

#include "platform/Money.h"

class TfRelPedido_Buffet_Inf_Venda_Resumo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPedido_Buffet_Inf_Venda_Resumo(QObject* owner = nullptr);

    // The pie's slices: the net total of the open orders and of the realised ones.
    Money dValorNaoRealizado, dValorRealizado;
    TRLDataSource dsTotais{QStringLiteral("dsTotais")};
};
