/*
 * Lays out a sales summary fed by two datasets: the report walks the receivables by document type,
 * while two boxes in the title band read a separate summary row directly. The summary band adds
 * the payments by type and a pie of open against realized value. The constructor only places
 * controls and handlers; the box values and the pie are fetched while printing, so the datasets
 * and the two values of the pie must be ready by then.
 */
#include "reports/uRelPedido_Buffet_Inf_Venda_Resumo.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "reports/RelPedidoBuffetLayouts.h"

namespace rel_resumo_buffet {

// A caption and the value of a field of the summary row, read when the title band prints.
struct TLinha {
    // An empty mask prints the field as plain text, which the counts use; otherwise the value is
    // formatted as money with the mask.
    QString caption, field, mask;
    QString fieldTaxa = QString();  // a rate printed before the value, on the same line
};

}  // namespace rel_resumo_buffet

namespace rrb = rel_resumo_buffet;

TfRelPedido_Buffet_Inf_Venda_Resumo::TfRelPedido_Buffet_Inf_Venda_Resumo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPedido_Buffet_Inf_Venda_Resumo"));
    TDM_Eventos_Client& ev = EventosClient();
    dsRel.SetDataSet(ev.cdsRel_Pedido_inf_CR_Resumo);
    // The boxes below do not go through this link; they read the same dataset through the pointer
    // totais.
    dsTotais.SetDataSet(ev.cdsRel_Pedido_Buffet_inf_Resumo);
    Report& r = RLReport();
    const qreal w = LarguraUtil(r);
    QFont negrito = r.font;
    negrito.setBold(true);
    ReportBand& t = rel_pedido_buffet::Cabecalho(*this, r, QStringLiteral("RELATÓRIO DE VENDAS PERIÓDICAS \"E seus resultados no peródo escolhido\""));
    // The boxes start at y 80 and are 142 high, so they end at 222 and leave 8 free in a band of
    // 230.
    t.height = 74 + 156;

    // The two boxes read the one summary row.
    TClientDataSet* totais = ev.cdsRel_Pedido_Buffet_inf_Resumo;
    // Draws one framed box with a title and a row per entry. Capturing by reference is fine for
    // this lambda and for valor, as both run only inside the constructor.
    auto caixa = [&](const QString& nome, qreal x, const QString& titulo, const std::vector<rrb::TLinha>& linhas) {
        // Half the width less 6 for each box: with the second one starting at w / 2 + 6, a gap of
        // 12 stays between them and the right edge falls on w.
        const qreal largura = w / 2 - 6;
        t.addShape(nome, {x, 80, largura, 142}, ShapeKind::Rectangle);
        t.addLabel(nome + QStringLiteral("Titulo"), {x + 6, 83, largura - 12, 14}, titulo).setFont(negrito).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        qreal y = 101;
        auto valor = [&](const QString& campo, const QString& mascara, const QRectF& rect) {
            ReportControl& v = t.addLabel(QStringLiteral("rl") + campo, rect, QString());
            v.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
            // This handler runs after the constructor has returned, so it holds copies of the
            // pointer, the field name and the mask. Capturing them by reference would leave it
            // with dead locals.
            v.beforePrint = [totais, campo, mascara](QString& texto, bool&) {
                // A missing or closed dataset, an unknown field and a null value all print as
                // blank, so an empty figure does not look like a zero.
                TField* f = totais && totais->Active() ? totais->FindField(campo) : nullptr;
                if (!f || f->IsNull()) {
                    texto.clear();
                    return;
                }
                texto = mascara.isEmpty() ? f->AsString() : FormatCurr(mascara, f->AsMoney());
            };
        };
        for (const rrb::TLinha& l : linhas) {
            t.addLabel(QStringLiteral("rlCap") + l.field, {x + 6, y, 170, 14}, l.caption);
            // The rate stands between caption and value, from x + 170 to x + 250, and the value
            // starts at x + 254.
            if (!l.fieldTaxa.isEmpty()) valor(l.fieldTaxa, QStringLiteral("0.00 %"), {x + 170, y, 80, 14});
            valor(l.field, l.mask, {x + 254, y, largura - 262, 14});
            // Rows start at 101, so the seventh ends at 211. An eighth would end at 227, below the
            // frame at 222, and would need a higher box and band.
            y += 16;
        }
    };
    const QString m = QStringLiteral("#,##0.00");
    caixa(QStringLiteral("rlBoxPedidos"), 0, QStringLiteral("PEDIDOS / VENDAS"),
          {{QStringLiteral("Total Bruto :"), QStringLiteral("xTotalBruto"), m},
           {QStringLiteral("Descontos :"), QStringLiteral("PED_DESCONTO"), m, QStringLiteral("xTaxaDesconto")},
           {QStringLiteral("Acréscimo :"), QStringLiteral("PED_ACRESCIMO"), m, QStringLiteral("xTaxaAcrescimo")},
           {QStringLiteral("Total Liquido :"), QStringLiteral("PED_TOTALLIQUIDO"), m},
           {QStringLiteral("Ticket Médio :"), QStringLiteral("MEDIA_TICKET"), m},
           {QStringLiteral("Quantidade de Pedidos/Vendas:"), QStringLiteral("CONTAR_PEDIDO"), QString()}});
    caixa(QStringLiteral("rlBoxDetalhes"), w / 2 + 6, QStringLiteral("DETALHES"),
          {{QStringLiteral("Total Custos Adicionais:"), QStringLiteral("PED_TOTAL_CUSTO_PROBLEMAS"), m},
           {QStringLiteral("Total Pessoas Adicionais :"), QStringLiteral("PED_TOTAL_ADICIONAL_PESSOA"), m},
           {QStringLiteral("Qtd. Convidados Adicionais :"), QStringLiteral("PED_QTD_PESSOAS"), QString()},
           {QStringLiteral("Qtd. Convidados :"), QStringLiteral("PED_QTD_CONVIDADOS"), QString()},
           {QStringLiteral("Média Convidados p/Festa"), QStringLiteral("MEDIA_QTD_CONVIDADOS"), QStringLiteral("#,##0.0")},
           {QStringLiteral("Comissão Pagar :"), QStringLiteral("PED_COMISSAO_PAGAR"), m},
           {QStringLiteral("Média Comissão :"), QStringLiteral("MEDIA_COMISSAO"), QStringLiteral("0.00")}});

    // Vision 1: the receivables by document type.
    ReportBand& visao = r.addBand(QStringLiteral("RLBandVisao1"), BandKind::ColumnHeader, 16);
    // Added ahead of the list so that this heading stands above it.
    visao.addLabel(QStringLiteral("rlVisao1"), {0, 1, w, 14}, QStringLiteral("Visão 1 -Faturamento Resumido por Documentos :")).setFont(negrito);
    rel_pedido_buffet::Lista(r, {{QStringLiteral("Tipo de Documento"), QStringLiteral("TIDO_DOCUMENTO"), 130, false},
                                 {QStringLiteral("Valor Documento"), QStringLiteral("VALOR_DOCUMENTO"), 88, true, QStringLiteral("xValor_Documento")},
                                 {QStringLiteral("Vl.Multa"), QStringLiteral("TOTAL_MULTA"), 70, true, QStringLiteral("xTotal_Multa")},
                                 {QStringLiteral("Vl.Juros"), QStringLiteral("TOTAL_JUROS"), 70, true, QStringLiteral("xTotal_Juros")},
                                 {QStringLiteral("Vl.Outros"), QStringLiteral("TOTAL_OUTROS"), 70, true, QStringLiteral("xTotal_Outros")},
                                 {QStringLiteral("Vl.Desconto"), QStringLiteral("TOTAL_DESCONTOS"), 80, true, QStringLiteral("xTotal_Desconto")},
                                 {QStringLiteral("Valor Pago"), QStringLiteral("TOTAL_PAGO"), 100, true, QStringLiteral("xTotal_Pago")},
                                 {QStringLiteral("Saldo à Receber"), QStringLiteral("xTotalSaldo"), 110, true, QStringLiteral("xTotalSaldo")}});

    // Vision 2: the payments by payment type, and the pie.
    ReportBand& s2 = r.addBand(QStringLiteral("RLBandSumario2"), BandKind::Summary, 230);
    s2.addLabel(QStringLiteral("rlVisao2"), {0, 8, w, 14}, QStringLiteral("Visão 2 -Resumo de Tipos de Pagamentos :")).setFont(negrito);
    // This memo and the next one form two columns, so the payment types and their amounts must be
    // filled line for line in the same order. The constructor leaves both empty.
    s2.addMemo(QStringLiteral("RLMemoPagtos"), {0, 26, 200, 160});
    s2.addMemo(QStringLiteral("RLMemoValor"), {200, 26, 110, 160}).setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Ends at 310, the right edge of the amounts memo, so the total lines up under the amounts.
    ReportControl& tp = s2.addLabel(QStringLiteral("rlTotalPagtos"), {120, 196, 190, 14}, QString());
    tp.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    s2.addLabel(QStringLiteral("rlCapTotalPagtos"), {0, 196, 120, 14}, QStringLiteral("Total  : ")).setFont(negrito);
    // Takes the width from 330 to the right edge, beside the memos, and ends at y 220 within the
    // 230 of the band.
    ReportControl& pizza = s2.addChart(QStringLiteral("ChartPizza"), {330, 20, w - 330, 200}, ReportChartKind::Pie);
    ReportControl* pp = &pizza;
    // The two values are read from the form when the band prints, so setting them after
    // construction still works. Labels and values pair up by position: 300 not realized and 700
    // realized give slices of 30 and 70 percent.
    s2.beforePrint = [this, pp](bool&) {
        pp->caption = QStringLiteral("Estatistica entre Pedidos Abertos e Vendas Realizado");
        pp->chartLabels = {QStringLiteral("Aberto"), QStringLiteral("Realizado")};
        pp->chartValues = {dValorNaoRealizado.toDouble(), dValorRealizado.toDouble()};
    };
}
