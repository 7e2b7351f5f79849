/*
 * Sets up the monthly summary from the monthly dataset of the events module with the shared buffet
 * helpers, then replaces the text of the first column by one composed from two fields as each line
 * prints.
 */
#include "reports/uRelPedido_Buffet_Inf_Venda_Mensal.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "reports/RelPedidoBuffetLayouts.h"

TfRelPedido_Buffet_Inf_Venda_Mensal::TfRelPedido_Buffet_Inf_Venda_Mensal(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPedido_Buffet_Inf_Venda_Mensal"));
    dsRel.SetDataSet(EventosClient().cdsRel_Pedido_inf_Mensal);
    Report& r = RLReport();
    rel_pedido_buffet::Cabecalho(*this, r, QStringLiteral("Relatório de Pedidos / Vendas - Resumo Mensal"));
    rel_pedido_buffet::Lista(
        r, {{QStringLiteral("Mês/Ano"), QStringLiteral("xMesAno"), 170, false},
         {QStringLiteral("Total Bruto"), QStringLiteral("xTotalBruto"), 130, true, QStringLiteral("xTotalBruto")},
         {QStringLiteral("Acréscimo"), QStringLiteral("xAcrescimo"), 130, true, QStringLiteral("xAcrescimo")},
         {QStringLiteral("Desconto"), QStringLiteral("xDesconto"), 130, true, QStringLiteral("xDesconto")},
         {QStringLiteral("Total Liquido"), QStringLiteral("xTotalLiquido"), 150, true, QStringLiteral("xTotalLiquido")}});
    // "03 / 2026" from the month and year columns.
    ReportControl& mesAno = r.control(QStringLiteral("RLDBxMesAno"));
    // Lista has to come first, since it creates this control. Clearing the field leaves the text
    // to the handler alone, which pads the month to two digits and the year to four; empty fields
    // would print as "00 / 0000".
    mesAno.dataField.clear();
    mesAno.beforePrint = [&r](QString& texto, bool&) {
        texto = QStringLiteral("%1 / %2").arg(r.field(QStringLiteral("MES")).toInt(), 2, 10, QLatin1Char('0'))
                    .arg(r.field(QStringLiteral("ANO")).toInt(), 4, 10, QLatin1Char('0'));
    };
}
