/*
 * Lays out a flat list with one row per salesperson. The constructor binds the dataset to dsRel,
 * then Cabecalho sets the heading and Lista the columns and totals. The dataset must already
 * deliver one row per salesperson, because no group is declared here.
 */
#include "reports/uRelPedido_Buffet_Inf_Venda_Vendedor.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "reports/RelPedidoBuffetLayouts.h"

TfRelPedido_Buffet_Inf_Venda_Vendedor::TfRelPedido_Buffet_Inf_Venda_Vendedor(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPedido_Buffet_Inf_Venda_Vendedor"));
    dsRel.SetDataSet(EventosClient().cdsRel_Pedido_inf_Cliente);
    Report& r = RLReport();
    rel_pedido_buffet::Cabecalho(*this, r, QStringLiteral("Relatório de Pedidos / Vendas - Resumo por Vendedor(a) com Comissão"));
    // MEDIA_COMISSAO has an empty total field because rates do not add up: 5.00 and 10.00 must not
    // show 15.00. The other amount columns name the same field for row and total.
    rel_pedido_buffet::Lista(
        r, {{QStringLiteral("Vendedor(a)"), QStringLiteral("NOME"), 190, false},
         {QStringLiteral("Total Bruto"), QStringLiteral("xTotalBruto"), 90, true, QStringLiteral("xTotalBruto")},
         {QStringLiteral("Acréscimo"), QStringLiteral("xAcrescimo"), 80, true, QStringLiteral("xAcrescimo")},
         {QStringLiteral("Desconto"), QStringLiteral("xDesconto"), 80, true, QStringLiteral("xDesconto")},
         {QStringLiteral("Total Liquido"), QStringLiteral("xTotalLiquido"), 95, true, QStringLiteral("xTotalLiquido")},
         {QStringLiteral("Média %\nComissão"), QStringLiteral("MEDIA_COMISSAO"), 75, true, QString(), QStringLiteral("0.00")},
         {QStringLiteral("Comissão\na Pagar"), QStringLiteral("xTotalComissao"), 105, true, QStringLiteral("xTotalComissao")}});
}
