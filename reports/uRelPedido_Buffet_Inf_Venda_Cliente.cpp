/*
 * Sets up the client summary in one constructor: it binds the form to the client dataset of the
 * events module, then has the shared buffet helpers draw the header and the list. It neither opens
 * nor filters the dataset, so the rows have to be selected elsewhere.
 */
#include "reports/uRelPedido_Buffet_Inf_Venda_Cliente.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "reports/RelPedidoBuffetLayouts.h"

TfRelPedido_Buffet_Inf_Venda_Cliente::TfRelPedido_Buffet_Inf_Venda_Cliente(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPedido_Buffet_Inf_Venda_Cliente"));
    dsRel.SetDataSet(EventosClient().cdsRel_Pedido_inf_Cliente);
    Report& r = RLReport();
    rel_pedido_buffet::Cabecalho(*this, r, QStringLiteral("Relatório de Pedidos / Vendas - Resumo por Cliente"));
    // The five widths add up to 710, so widening one column means narrowing another.
    rel_pedido_buffet::Lista(
        r, {{QStringLiteral("Cliente"), QStringLiteral("NOME"), 250, false},
         {QStringLiteral("Total Bruto"), QStringLiteral("xTotalBruto"), 115, true, QStringLiteral("xTotalBruto")},
         {QStringLiteral("Acréscimo"), QStringLiteral("xAcrescimo"), 110, true, QStringLiteral("xAcrescimo")},
         {QStringLiteral("Desconto"), QStringLiteral("xDesconto"), 110, true, QStringLiteral("xDesconto")},
         {QStringLiteral("Total Liquido"), QStringLiteral("xTotalLiquido"), 125, true, QStringLiteral("xTotalLiquido")}});
}
