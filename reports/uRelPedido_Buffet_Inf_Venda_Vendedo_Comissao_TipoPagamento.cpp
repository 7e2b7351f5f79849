/*
 * Lays out a list grouped by salesperson, with one row per payment type. The constructor binds the
 * dataset to dsRel and leaves the heading to Cabecalho and the columns, group and totals to Lista;
 * it loads no rows itself.
 */
#include "reports/uRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoPagamento.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "reports/RelPedidoBuffetLayouts.h"

TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoPagamento::TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoPagamento(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoPagamento"));
    dsRel.SetDataSet(EventosClient().cdsRel_Pedido_inf_CRP_Vendedor_Resumo);
    Report& r = RLReport();
    rel_pedido_buffet::Cabecalho(*this, r, QStringLiteral("Relatório de Pedidos / Vendas - Vendedor(a) por Tipo de Pagamento"));
    // VALOR_DOCUMENTO is captioned as the amount paid here, since the rows are payments, and there
    // is no balance column. NOME_VENDEDOR is the group field, so rows of one salesperson must be
    // adjacent in the dataset.
    rel_pedido_buffet::Lista(
        r, {{QStringLiteral("Tipo de Pagamento"), QStringLiteral("TIDO_PAGTO"), 200, false},
         {QStringLiteral("Valor Pago"), QStringLiteral("VALOR_DOCUMENTO"), 110, true, QStringLiteral("xValor_Documento")},
         {QStringLiteral("Vl.Multa"), QStringLiteral("TOTAL_MULTA"), 95, true, QStringLiteral("xTotal_Multa")},
         {QStringLiteral("Vl.Juros"), QStringLiteral("TOTAL_JUROS"), 95, true, QStringLiteral("xTotal_Juros")},
         {QStringLiteral("Vl.Outros"), QStringLiteral("TOTAL_OUTROS"), 95, true, QStringLiteral("xTotal_Outros")},
         {QStringLiteral("Vl.Desconto"), QStringLiteral("TOTAL_DESCONTOS"), 110, true, QStringLiteral("xTotal_Desconto")}}, {QStringLiteral("NOME_VENDEDOR"), QStringLiteral("Vendedor(a) :"), QStringLiteral("Total Geral Vendedor :")});
}
