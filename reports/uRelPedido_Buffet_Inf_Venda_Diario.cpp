/*
 * Sets up the daily summary in one constructor, which binds the daily dataset of the events module
 * and leaves header and list to the shared buffet helpers. Selecting the rows is not done here, so
 * the dataset has to be filled before printing.
 */
#include "reports/uRelPedido_Buffet_Inf_Venda_Diario.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "reports/RelPedidoBuffetLayouts.h"

TfRelPedido_Buffet_Inf_Venda_Diario::TfRelPedido_Buffet_Inf_Venda_Diario(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPedido_Buffet_Inf_Venda_Diario"));
    dsRel.SetDataSet(EventosClient().cdsRel_Pedido_inf_Diario);
    Report& r = RLReport();
    rel_pedido_buffet::Cabecalho(*this, r, QStringLiteral("Relatório de Pedidos / Vendas - Resumo Diário"));
    // Seven columns share a width of 710, so the amounts are narrower than in the client summary,
    // and the commission caption breaks over two lines.
    rel_pedido_buffet::Lista(
        r, {{QStringLiteral("Data Evento"), QStringLiteral("DATA_EVENTO"), 110, false},
         {QStringLiteral("Data da Emissão"), QStringLiteral("DATA"), 110, false},
         {QStringLiteral("Total Bruto"), QStringLiteral("xTotalBruto"), 100, true, QStringLiteral("xTotalBruto")},
         {QStringLiteral("Acréscimo"), QStringLiteral("xAcrescimo"), 90, true, QStringLiteral("xAcrescimo")},
         {QStringLiteral("Desconto"), QStringLiteral("xDesconto"), 90, true, QStringLiteral("xDesconto")},
         {QStringLiteral("Total Liquido"), QStringLiteral("xTotalLiquido"), 110, true, QStringLiteral("xTotalLiquido")},
         {QStringLiteral("Valor da\nComissão"), QStringLiteral("xTotalComissao"), 100, true, QStringLiteral("xTotalComissao")}});
}
