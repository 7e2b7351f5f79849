/*
 * Lays out a landscape list of orders whose columns come from one table, so that titles and detail
 * fields are placed by the same loop. The summary band below adds up the money fields and counts
 * the orders. The two percentages there depend on finished sums, so they start as fixed text and
 * are worked out by the band's beforePrint handler through Percentual. The period and parameter
 * labels stay empty here for the opener to fill.
 */
#include "reports/uRelEventosPedidoResumidoPeriodo.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/Formats.h"
#include "reports/RelReceberLayouts.h"

QString TfRelEventosPedidoResumidoPeriodo::Percentual(const Money& parte, const Money& todo)
{
    // Avoids the division by zero, as when the list has no orders. Otherwise the factor 100 is
    // applied here and the percent sign in the mask is only text: 50 over 400 gives 12.5, shown
    // with two decimals.
    if (todo.isZero()) return QStringLiteral("0.00 %");
    return FormatFloat(QStringLiteral("0.00 %"), parte.toDouble() / todo.toDouble() * 100);
}

TfRelEventosPedidoResumidoPeriodo::TfRelEventosPedidoResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelEventosPedidoResumidoPeriodo"));
    dsRel.SetDataSet(EventosClient().cdsConsulta_Buffet_Inf_Pedido);

    Report& r = RLReport();
    rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema"));
    // Taken after the switch to landscape, because the usable width depends on the orientation.
    const qreal w = LarguraUtil(r);
    QFont negrito = r.font;
    negrito.setBold(true);
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relatório de Pedido Resumido"));
    t.height = 58;
    t.addLabel(QStringLiteral("rlPeriodo"), {0, 24, w, 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    t.addLabel(QStringLiteral("rlParametros"), {0, 40, w, 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    struct Col {
        const char* caption;
        const char* field;
        qreal width;
        bool valor;
    };
    // The widths add up to 940 px, and each column starts where the previous one ends. The flag
    // valor means a right-aligned number; the others are left-aligned and get no mask. A line
    // break in a caption makes a two-line title, for which the 30 px header leaves room.
    const Col cols[] = {{"Data Evento", "PED_DATA_EVENTO", 62, false},
                        {"Dt.Cadastro", "PED_DATA", 62, false},
                        {"Nº Pedido", "PED_ID", 48, false},
                        {"Cliente ", "NOME", 170, false},
                        {"Vendedor(a)", "NOMEVENDEDOR", 105, false},
                        {"Cardápio\nAdicional", "xTotalAdicionalCardapio", 62, true},
                        {"Valor \nAdicional", "xTotalAdicional", 62, true},
                        {"Total Bruto", "xTotalBrutoTudo", 70, true},
                        {"% Taxa\nAcréscimo", "PED_TAXAACRESCIMO", 55, true},
                        {"% Taxa\nDesconto", "PED_TAXADESCONTO", 55, true},
                        {"Total Liquido", "xTotalLiquido", 72, true},
                        {"Valor da\nComissão", "xTotalComissao", 62, true},
                        {"Status\nPedido", "xStatus_PedidoResumo", 55, false}};
    ReportBand& h = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 30);
    h.borders.bottom = true;
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    qreal x = 0;
    int n = 0;
    for (const Col& c : cols) {
        const Qt::Alignment a = (c.valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        ReportControl& cap = h.addLabel(QStringLiteral("rlCol%1").arg(++n), {x, 2, c.width - 4, 26}, QString::fromUtf8(c.caption));
        cap.font = negrito;
        cap.wordWrap = true;
        cap.alignment = a;
        const QString campo = QString::fromLatin1(c.field);
        // The two rate fields share this prefix and print without a thousands separator; the other
        // numeric columns are amounts.
        const bool taxa = campo.startsWith(QLatin1String("PED_TAXA"));
        d.addDBText(QStringLiteral("RLDB") + campo, {x, 1, c.width - 4, 13}, campo,
                    c.valor ? (taxa ? QStringLiteral("0.00") : QStringLiteral("#,##0.00")) : QString())
            .setAlignment(a);
        x += c.width;
    }
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 60);
    s.borders.top = true;
    // Returns the control so that the percentages below can read its result later.
    auto soma = [&](const QString& nome, const QString& campo, const QRectF& rect, const QString& caption = QString()) -> ReportControl& {
        ReportControl& c = s.addDBResult(nome, rect, campo, ResultKind::Sum, QStringLiteral("#,##0.00"));
        c.caption = caption;
        return c.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    };
    s.addLabel(QStringLiteral("rlCapAdicionais"), {200, 4, 250, 14}, QStringLiteral("Totais Adicionais : ")).setFont(negrito).setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Stands under its own column: the five widths before it (62, 62, 48, 170 and 105) add up to
    // 447, and the next column starts at 509. Changing an earlier width means moving both sums.
    soma(QStringLiteral("rlTotalAdicionalCardapio"), QStringLiteral("xTotalAdicionalCardapio"), {447, 4, 58, 14});
    soma(QStringLiteral("rlTotalAdicional"), QStringLiteral("xTotalAdicional"), {509, 4, 58, 14});
    ReportControl& bruto = soma(QStringLiteral("rlTotalBruto"), QStringLiteral("xTotalBrutoTudo"), {0, 22, 250, 14}, QStringLiteral("Total Bruto "));
    // Sums the surcharge in money, while the detail column shows the rate of each order; the
    // discount works the same way.
    ReportControl& acr = soma(QStringLiteral("rlTotalAcrescimo"), QStringLiteral("xAcrescimo"), {260, 22, 220, 14}, QStringLiteral("Total Acréscimo "));
    ReportControl& pa = s.addLabel(QStringLiteral("rlPorcAcrescimo1"), {485, 22, 70, 14}, QStringLiteral("0.00 %"));
    ReportControl& desc = soma(QStringLiteral("rlTotalDesconto"), QStringLiteral("xDesconto"), {260, 38, 220, 14}, QStringLiteral("Total Desconto "));
    ReportControl& pd = s.addLabel(QStringLiteral("rlPorcDesconto1"), {485, 38, 70, 14}, QStringLiteral("0.00 %"));
    soma(QStringLiteral("rlTotalLiquido"), QStringLiteral("xTotalLiquido"), {560, 22, w - 560, 14}, QStringLiteral("Total Líquido "));
    soma(QStringLiteral("rlTotalComissao"), QStringLiteral("xTotalComissao"), {560, 38, w - 560, 14}, QStringLiteral("Total Comissão Pagar "));
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 38, 250, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de Pedidos : ");
    q.setBold();
    ReportControl *pb = &bruto, *pac = &acr, *pde = &desc, *ppa = &pa, *ppd = &pd;
    // The sums are known only once the rows have been printed, hence the handler. It keeps
    // pointers to the controls, so they must stay at the same address as long as the report is in
    // use.
    s.beforePrint = [pb, pac, pde, ppa, ppd](bool&) {
        ppa->caption = Percentual(pac->resultMoney(), pb->resultMoney());
        ppd->caption = Percentual(pde->resultMoney(), pb->resultMoney());
    };
}
