#include "reports/uRelEventosPedidoResumidoPeriodo.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"

TfRelEventosPedidoResumidoPeriodo::TfRelEventosPedidoResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelEventosPedidoResumidoPeriodo"));
    dsRel.SetDataSet(DM_Eventos_Client ? DM_Eventos_Client->cdsConsulta_Buffet_Inf_Pedido : nullptr);

    Report& r = RLReport();
    r.setLandscape();
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relação de Pedidos - Resumido"));
    t.height = 58;
    t.addLabel(QStringLiteral("rlPeriodo"), {0, 24, LarguraUtil(r), 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    t.addLabel(QStringLiteral("rlParametros"), {0, 40, LarguraUtil(r), 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    AddColunas(r, QString(),
               {{QStringLiteral("Pedido"), QStringLiteral("PED_ID"), 50},
                {QStringLiteral("Dt.Pedido"), QStringLiteral("PED_DATA"), 70},
                {QStringLiteral("Dt.Evento"), QStringLiteral("PED_DATA_EVENTO"), 70},
                {QStringLiteral("Semana"), QStringLiteral("xDiaSemana"), 70},
                {QStringLiteral("Início"), QStringLiteral("PED_HORAIO_I"), 45},
                {QStringLiteral("Cliente"), QStringLiteral("NOME"), 200},
                {QStringLiteral("Vendedor(a)"), QStringLiteral("NOMEVENDEDOR"), 120},
                {QStringLiteral("Total Bruto"), QStringLiteral("xTotalBruto"), 85, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Total Liquido"), QStringLiteral("xTotalLiquido"), 85, QStringLiteral("#,##0.00"), Qt::AlignRight},
                {QStringLiteral("Status"), QStringLiteral("xStatus_Pedido"), 90}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    s.borders.top = true;
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 260, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de Pedidos : ");
    q.setBold();
    ReportControl& b = s.addDBResult(QStringLiteral("rlTotalBruto"), {300, 4, 260, 14}, QStringLiteral("xTotalBruto"), ResultKind::Sum,
                                     QStringLiteral("R$ #,##0.00"));
    b.caption = QStringLiteral("Total Geral Bruto : ");
    b.setBold();
    ReportControl& l = s.addDBResult(QStringLiteral("rlTotalLiquido"), {300, 20, 260, 14}, QStringLiteral("xTotalLiquido"), ResultKind::Sum,
                                     QStringLiteral("R$ #,##0.00"));
    l.caption = QStringLiteral("Total Geral Liquido : ");
    l.setBold();
}
