/*
 * Lays out a list grouped by salesperson, with one row per document type, entirely in the
 * constructor. The events module's dataset is bound to dsRel first, then Cabecalho sets the
 * heading and Lista the columns, the group and its totals. Nothing here opens or filters the
 * dataset.
 */
#include "reports/uRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoDocumento.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "reports/RelPedidoBuffetLayouts.h"

TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoDocumento::TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoDocumento(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoDocumento"));
    dsRel.SetDataSet(EventosClient().cdsRel_Pedido_inf_CR_Vendedor_Resumo);
    Report& r = RLReport();
    rel_pedido_buffet::Cabecalho(*this, r, QStringLiteral("Relatório de Pedidos / Vendas - Vendedor(a) por Tipo de Documento"));
    // Amount columns name two fields: VALOR_DOCUMENTO fills the row and xValor_Documento the
    // total, while the balance uses xTotalSaldo for both. The widths add up to 718, so widening
    // one column means narrowing another to keep that sum.
    rel_pedido_buffet::Lista(
        r, {{QStringLiteral("Tipo de Documento"), QStringLiteral("TIDO_DOCUMENTO"), 130, false},
         {QStringLiteral("Valor Documento"), QStringLiteral("VALOR_DOCUMENTO"), 88, true, QStringLiteral("xValor_Documento")},
         {QStringLiteral("Vl.Multa"), QStringLiteral("TOTAL_MULTA"), 70, true, QStringLiteral("xTotal_Multa")},
         {QStringLiteral("Vl.Juros"), QStringLiteral("TOTAL_JUROS"), 70, true, QStringLiteral("xTotal_Juros")},
         {QStringLiteral("Vl.Outros"), QStringLiteral("TOTAL_OUTROS"), 70, true, QStringLiteral("xTotal_Outros")},
         {QStringLiteral("Vl.Desconto"), QStringLiteral("TOTAL_DESCONTOS"), 80, true, QStringLiteral("xTotal_Desconto")},
         {QStringLiteral("Valor Pago"), QStringLiteral("TOTAL_PAGO"), 100, true, QStringLiteral("xTotal_Pago")},
         {QStringLiteral("Saldo à Receber"), QStringLiteral("xTotalSaldo"), 110, true, QStringLiteral("xTotalSaldo")}}, {QStringLiteral("NOME_VENDEDOR"), QStringLiteral("Vendedor(a) :"), QStringLiteral("Total Geral Vendedor :")});
}
