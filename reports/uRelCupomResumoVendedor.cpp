/*
 * Builds the payment-type summary per salesperson and, through LayoutComissao, a commission layout
 * on the same source. Group sums are taken from the data set, while the closing band consists of
 * blank labels and memos that are filled by name from outside. The average margin is the
 * exception: a print handler works it out from three money fields, which must be set before that
 * band prints.
 */
#include "reports/uRelCupomResumoVendedor.h"

#include "reports/RelCupomLayouts.h"

TfRelCupomResumoVendedor::TfRelCupomResumoVendedor(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumoVendedor"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsResumoCupomVendedor")));
    Report& r = RLReport();
    const qreal w = LarguraUtil(r);
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Relatório de Vendedor(a) resumido por Tipos de Pagamentos."));
    rel_cupom::MemoDescricao(t, QStringLiteral("RLPeriodo"), {0, 26, w, 14}).wordWrap = true;
    // Makes room for the description, which ends at 26 + 14 = 40, above the border.
    t.height = 44;
    t.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 14);
    // By the salesperson's id: two named alike are two groups.
    r.addGroup(QStringLiteral("RLGroupVendedor"), QStringLiteral("ID_VENDEDOR"));
    ReportBand& g = r.addBand(QStringLiteral("RLBandVendedor"), BandKind::GroupHeader, 40, QStringLiteral("RLGroupVendedor"));
    g.borders.bottom = true;
    g.repeatOnNewPage = true;
    g.addDBText(QStringLiteral("RLDBIDVendedor"), {0, 3, 160, 14}, QStringLiteral("ID_VENDEDOR")).caption = QStringLiteral("ID Vendedor ");
    g.addDBText(QStringLiteral("RLDBNomeVendedor"), {170, 3, 500, 14}, QStringLiteral("NOMEVENDEDOR")).caption =
        QStringLiteral(" Nome do Vendedor ");
    rel_cupom::Colunas(g, 22, det, QString(),
                       {{QStringLiteral("ID Tipo Pagto."), QStringLiteral("ID_TIPOPAGAMENTO"), 100},
                        {QStringLiteral("Tipo de Pagamentos"), QStringLiteral("DESCR_TIPODEPAGAMENTO"), 360},
                        {QStringLiteral("Valor Venda"), QStringLiteral("xValorTipoPagamento"), 120, QStringLiteral("#,##0.00"), true}});
    ReportBand& f = r.addBand(QStringLiteral("RLBandTotalVendedor"), BandKind::GroupFooter, 18, QStringLiteral("RLGroupVendedor"));
    f.borders.top = true;
    // The value column ends at 100 + 360 + 120 = 580 and this box at 300 + 277 = 577, so the total
    // stands under the amounts.
    rel_receber::Somas(f, {{QStringLiteral("rlTotalVenda"), QStringLiteral("Total Venda : "), QStringLiteral("xValorTipoPagamento"), 300, 2, 277}});

    ReportBand& s = r.addBand(QStringLiteral("RLBand12"), BandKind::Summary, 150);
    s.borders.top = true;
    // Names and amounts of the payment types are two separate memos side by side, so line n of one
    // belongs to line n of the other. Both stretch with their text and must be given the same
    // number of lines.
    s.addMemo(QStringLiteral("RLMemo"), {0, 4, 330, 14}).autoStretch = true;
    s.addMemo(QStringLiteral("RLMemoValor"), {332, 4, 120, 14}).autoStretch = true;
    // Keeps 250 at the right edge for the block of totals: a caption of 120, a gap of 2 and a
    // value of 120 make 242.
    const qreal x = w - 250;
    // Each pair is a caption and the control name of its value. The order sets the row, and the
    // two rate labels below count on surcharge and discount being the second and third.
    const char* const pares[][2] = {{"Total Bruto", "rlTotalBruto"},       {"Taxa Acréscimo", "rlTotalAcrescimo"},
                                    {"Taxa Desconto", "rlTotalDesconto"},   {"Total Líquido", "rlTotalLiquido"},
                                    {"Troco", "rlTotalTroco"},              {"Total Peças", "rlPecas"},
                                    {"Total Custo", "rlCusto"},             {"Trocas/Devoluções", "rlTotalTrocaDevolucao"},
                                    {"Margem Média", "rlMargemMedia"}};
    // Nine rows, 16 apart, put the last at 4 + 8 * 16 = 132, ending at 146 in a band of 150. A
    // tenth row needs a higher band.
    qreal y = 4;
    for (const auto& p : pares) {
        // The captions hold accented letters and are read as UTF-8; the control names are plain
        // ASCII, for which Latin-1 is enough.
        s.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(p[1]), {x, y, 120, 14}, QString::fromUtf8(p[0])).setBold();
        ReportControl& c = s.addLabel(QString::fromLatin1(p[1]), {x + 122, y, 120, 14}, QString());
        c.setBold();
        c.alignment = Qt::AlignRight | Qt::AlignTop;
        y += 16;
    }
    // The two rates stand left of their rows: 20 = 4 + 16 is the surcharge row and 36 = 4 + 2 * 16
    // the discount row.
    s.addLabel(QStringLiteral("rlTaxaAcresc"), {x - 62, 20, 60, 14}, QString()).alignment = Qt::AlignRight | Qt::AlignTop;
    s.addLabel(QStringLiteral("rlTaxaDesc"), {x - 62, 36, 60, 14}, QString()).alignment = Qt::AlignRight | Qt::AlignTop;
    // The margin has to wait for printing, as the money fields are still unset while the
    // constructor runs.
    s.beforePrint = [this](bool&) { RLBand12BeforePrint(); };

    const QString v = QStringLiteral("#,##0.00");
    // The list is positional: title, columns, the field to be summed, then the captions of the
    // group total and of the grand total.
    rel_cupom::LayoutComissao(*this, dsRel,
                              {QStringLiteral("Relatório de Comissão Vendedor(a) resumido  por Tipos de  Pagamentos"),
                               {{QStringLiteral("ID Tipo Pagto."), QStringLiteral("ID_TIPOPAGAMENTO"), 90},
                                {QStringLiteral("Tipo de Pagamentos"), QStringLiteral("DESCR_TIPODEPAGAMENTO"), 260},
                                {QStringLiteral("Valor Venda"), QStringLiteral("xValorTipoPagamento"), 120, v, true},
                                {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 80, QStringLiteral("0.00 %"), true},
                                {QStringLiteral("Valor a ser Pago"), QStringLiteral("xCalculoComissao"), 120, v, true}},
                               QStringLiteral("xValorTipoPagamento"), QStringLiteral("Total Venda : "),
                               QStringLiteral("Total Geral Venda : ")});
}

void TfRelCupomResumoVendedor::RLBand12BeforePrint()
{
    // The argument order is net, exchanges, cost, unlike the order in which the fields are
    // declared. All three are Money, so a swap would compile and give a wrong margin.
    RLReport().control(QStringLiteral("rlMargemMedia")).caption = rel_cupom::TextoMargem(dValorLiquido, dValorTroca, dValorCusto);
}
