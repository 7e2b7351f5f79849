/*
 * Builds two layouts over the same dataset of note items: one grouped by note, with the note's
 * data above its items and subtotals below, and one flat landscape list of items. In the grouped
 * layout, tables of captions, fields and positions drive the loops that create the controls. Item
 * sums come from the report itself, while the four closing money totals and the period text are
 * written by the opener. The accessor at the end gives access to the period label of the second
 * layout.
 */
#include "reports/uRelNotaDetalhadoPeriodo.h"

#include "reports/RelNotasLayout.h"

namespace rn = rel_notas;

TfRelNotaDetalhadoPeriodo::TfRelNotaDetalhadoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaDetalhadoPeriodo"));
    TClientDataSet* itens = DataSetRelatorio(QStringLiteral("cdsNotaEntradaDetalhado"));
    dsRel.SetDataSet(itens);
    // Both sources point to one dataset and so share its cursor: printing through either layout
    // moves the row the other one sees.
    dsItens.SetDataSet(itens);
    const QString m = QStringLiteral("#,##0.00");
    {
        Report& r = RLReport();
        r.setDataSource(&dsRel);
        rn::Titulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlCaption"), QStringLiteral("Relatório de Notas Detalhado"),
                   QStringLiteral("RLPeriodo"));
        // A block lasts while ID stays the same, so the items of a note must be adjacent in the
        // dataset. IDs 7, 7, 8, 7 would print note 7 twice, each time with partial sums.
        r.addGroup(QStringLiteral("RLGroupNota"), QStringLiteral("ID"));
        ReportBand& g = r.addBand(QStringLiteral("RLBandNota"), BandKind::GroupHeader, 56, QStringLiteral("RLGroupNota"));
        g.borders = {true, false, false, false};
        // The note's fields come on the item rows and are printed once per group. Positions are
        // explicit, in two lines at y = 2 and y = 18. An empty mask leaves the value without a
        // number format.
        const struct { const char *rotulo, *campo, *mascara; qreal x, y, w; } nota[] = {
            {"Data", "DATA_EMISSAO", "", 0, 2, 110},          {"ID- Nota", "ID", "", 115, 2, 90},
            {"Acréscimo", "VALOR_ACRESCIMO", "#,##0.00", 210, 2, 140}, {"Total Produtos", "VALOR_TOTAL_PRODUTOS", "#,##0.00", 355, 2, 170},
            {"Nº Nota", "NUMERO", "", 0, 18, 110},            {"Série", "SERIE", "", 115, 18, 90},
            {"Fechado", "xFechado", "", 210, 18, 140},        {"CFOP", "ID_CFOP", "", 355, 18, 80},
            {"Desconto", "VALOR_DESCONTO", "#,##0.00", 440, 18, 140}, {"Total Nota", "VALOR_TOTAL_NOTA", "#,##0.00", 585, 18, 150},
        };
        for (const auto& c : nota) {
            // The RLDBNota prefix keeps these controls apart from the item fields, which are named
            // RLDB plus the field.
            ReportControl& v = g.addDBText(QStringLiteral("RLDBNota") + QString::fromLatin1(c.campo), {c.x, c.y, c.w, 14},
                                           QString::fromLatin1(c.campo), QString::fromLatin1(c.mascara));
            v.caption = QString::fromUtf8(c.rotulo) + QStringLiteral(": ");
        }
        const struct { const char *rotulo, *campo, *mascara; qreal w; bool direita; } itensCol[] = {
            {"Cód.Barra", "CODBAR", "", 100, false},        {"Descrição", "DESCRICAOECF", "", 240, false},
            {"Quantidade", "QUANTIDADE", "0.0", 70, true},  {"Preço", "VALOR_UNITARIO", "#,##0.000", 75, true},
            {"Taxa Acresc.", "ITEMTAXAACRESCIMO", "0.00%", 65, true}, {"Taxa Desc.", "ITEMTAXADESCONTO", "0.00%", 65, true},
            {"Sub-Total", "xSubTotal", "#,##0.00", 90, true},
        };
        // The loop below adds to both this band and the group header, so g must stay valid after
        // further bands are added to the report.
        ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
        qreal x = 0;
        // Each pass places a heading and its field at the same x, which keeps them aligned. Four
        // units of every width are left as a gap: the description starts at 100 and ends at 336,
        // and the quantity starts at 340. The widths add up to 705.
        for (const auto& c : itensCol) {
            const Qt::Alignment al = (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            g.addLabel(QStringLiteral("rlTitItem") + QString::fromLatin1(c.campo), {x, 38, c.w - 4, 14}, QString::fromUtf8(c.rotulo))
                    .setBold()
                    .alignment = al;
            d.addDBText(QStringLiteral("RLDB") + QString::fromLatin1(c.campo), {x, 1, c.w - 4, 13}, QString::fromLatin1(c.campo),
                        QString::fromLatin1(c.mascara))
                .alignment = al;
            x += c.w;
        }
        ReportBand& gf = r.addBand(QStringLiteral("RLBandTotalNota"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupNota"));
        // Tells the reader that the sums cover only the item rows present in the dataset. If a
        // filter leaves items worth 40.00 of a note of 100.00, the block shows 100.00 at the top
        // and 40.00 here.
        gf.addLabel(QStringLiteral("rlTotaisFiltro"), {0, 3, 300, 14},
                    QStringLiteral("Totais de acordo com o \"Filtro\" utilizado ->"));
        rn::Rotulo(gf, QStringLiteral("rlTotaisNota"), 338, 3, 60, QStringLiteral("Totais :"));
        // The empty string stands where the second layout passes "ItemCompra", the prefix its
        // columns were added with.
        rn::SomaColuna(r, gf, QStringLiteral("rlSomaQuantidadeNota"), QString(), QStringLiteral("QUANTIDADE"), QStringLiteral("QUANTIDADE"),
                       QStringLiteral("0.0"), 3);
        rn::Rotulo(gf, QStringLiteral("rlTotalProdutosNota"), 620, 3, 110, QStringLiteral("Total Produtos : "));
        rn::SomaColuna(r, gf, QStringLiteral("rlSomaSubTotalNota"), QString(), QStringLiteral("xSubTotal"), QStringLiteral("xSubTotal"), m, 3);

        ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 90);
        s.borders.top = true;
        const char* totais[][2] = {{"rlTotalBruto", "Total Bruto"},
                                   {"rlTotalAcrescimo", "Taxa Acréscimo"},
                                   {"rlTotalDesconto", "Taxa Desconto"},
                                   {"rlTotalLiquido", "Total Líquido"}};
        // The four totals take y = 4, 20, 36 and 52, and the loop leaves y at 68 for the piece
        // count, which ends at 82 within the band of 90. Another total would need a taller band.
        qreal y = 4;
        for (const auto& t : totais) {
            // The caption stays beside the value the opener writes over the design text.
            rn::Rotulo(s, QString::fromLatin1(t[0]) + QStringLiteral("Tit"), 560, y, 110, QString::fromUtf8(t[1]) + QStringLiteral(" :"));
            s.addLabel(QString::fromLatin1(t[0]), {570, y, 150, 14}, QString::fromUtf8(t[1])).setBold().setColor(rn::kNavy).alignment =
                Qt::AlignRight | Qt::AlignTop;
            y += 16;
        }
        rn::Rotulo(s, QStringLiteral("rlTotalPecasTit"), 560, y, 100, QStringLiteral("Total Peças"));
        // Unlike the four labels above, this value is summed by the report from QUANTIDADE and
        // does not wait for the opener.
        s.addDBResult(QStringLiteral("rlTotalPecas"), {570, y, 150, 14}, QStringLiteral("QUANTIDADE"), ResultKind::Sum,
                      QStringLiteral("0.0"))
                .setBold()
                .alignment = Qt::AlignRight | Qt::AlignTop;
        rn::MemosResumo(r, s, 4);
    }
    {
        Report& r = AddLayout(QStringLiteral("RLReportItemCompra"), QStringLiteral("rlSistema1"), true);
        r.setLandscape();
        r.setDataSource(&dsItens);
        // The last name given here is the one rlPeriodoItemCompra() looks up, so the two must
        // change together.
        ReportBand& t = rn::Titulo(r, QStringLiteral("RLBandTituloItemCompra"), QStringLiteral("rlTituloItemCompra"),
                                   QStringLiteral("Relatório de Notas de Compra - Itens"), QStringLiteral("rlPeriodoItemCompra"));
        (void)t;
        // The series column has no heading of its own because the one before it, "Numero NF. /
        // Série", names both. The widths add up to 975, which is why this layout is landscape.
        AddColunas(r, QStringLiteral("ItemCompra"),
                   {{QStringLiteral("Numero NF. / Série"), QStringLiteral("NUMERO"), 75},
                    {QString(), QStringLiteral("SERIE"), 35},
                    {QStringLiteral("CFOP"), QStringLiteral("ITEMCFOP"), 45},
                    {QStringLiteral("Dt.Emissão"), QStringLiteral("DATA_EMISSAO"), 70},
                    {QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 95},
                    {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOECF"), 230},
                    {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 65, QStringLiteral("0.0"), Qt::AlignRight},
                    {QStringLiteral("Preço"), QStringLiteral("VALOR_UNITARIO"), 70, QStringLiteral("#,##0.000"), Qt::AlignRight},
                    {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 80, m, Qt::AlignRight},
                    {QStringLiteral("Pr. Custo"), QStringLiteral("PRECO_CUSTO"), 70, m, Qt::AlignRight},
                    {QStringLiteral("Status"), QStringLiteral("xFechado"), 60},
                    {QStringLiteral("Tipo Operação"), QStringLiteral("xTipo_Operacao"), 80}});
        ReportBand& s = r.addBand(QStringLiteral("RLBandSumarioItemCompra"), BandKind::Summary, 20);
        s.borders.top = true;
        rn::Rotulo(s, QStringLiteral("rlTotalProdutosItemCompra"), 530, 3, 120, QStringLiteral("Total Produtos : "));
        // With no group in this layout, the sums run over the whole list of items.
        rn::SomaColuna(r, s, QStringLiteral("rlSomaQuantidadeItemCompra"), QStringLiteral("ItemCompra"), QStringLiteral("QUANTIDADE"),
                       QStringLiteral("QUANTIDADE"), QStringLiteral("0.0"), 3);
        rn::SomaColuna(r, s, QStringLiteral("rlSomaSubTotalItemCompra"), QStringLiteral("ItemCompra"), QStringLiteral("xSubTotal"),
                       QStringLiteral("xSubTotal"), m, 3);
    }
}

// Returns a reference to the label inside the layout, usable as soon as the constructor has
// finished and only while the form exists. The opener writes the period through it.
ReportControl& TfRelNotaDetalhadoPeriodo::rlPeriodoItemCompra()
{
    return Layout(QStringLiteral("RLReportItemCompra")).control(QStringLiteral("rlPeriodoItemCompra"));
}
