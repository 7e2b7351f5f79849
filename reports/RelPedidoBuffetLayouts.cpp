/*
 * Builds the title band and the column list of a report. Lista walks the same column vector for
 * the captions, the detail values and the sums, adding up the widths afresh each time, and that
 * shared arithmetic is what keeps them aligned. With a group field the captions sit in the group
 * header and a footer adds sums per group; the summary band is added either way. Lista needs at
 * least one column, since its total labels take the width of the first.
 */
#include "reports/RelPedidoBuffetLayouts.h"

namespace rel_pedido_buffet {

ReportBand& Cabecalho(TfFormBaseRelatorio& f, Report& r, const QString& titulo)
{
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), titulo);
    const qreal w = TfFormBaseRelatorio::LarguraUtil(r);
    t.height = 74;
    t.borders.bottom = true;
    // The three labels start empty, 16 apart; the last ends at 56 + 14 = 70, inside the band's 74.
    t.addLabel(QStringLiteral("rlPeriodo"), {0, 24, w, 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    t.addLabel(QStringLiteral("rlFiltro"), {0, 40, w, 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    t.addLabel(QStringLiteral("rlFiltro2"), {0, 56, w, 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return t;
}

namespace {

void Captions(ReportBand& b, qreal y, const std::vector<TColuna>& colunas, const QFont& negrito)
{
    qreal x = 0;
    int n = 0;
    for (const TColuna& c : colunas) {
        // The band's name and a number counted from 1 make the control name; 26 of height leaves
        // room for a wrapped second line.
        ReportControl& l = b.addLabel(QStringLiteral("rlCap%1%2").arg(b.name).arg(++n), {x, y, c.width - 4, 26}, c.caption);
        l.font = negrito;
        l.wordWrap = true;
        l.alignment = (c.valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        x += c.width;
    }
}

void Somas(ReportBand& b, const QString& prefixo, const std::vector<TColuna>& colunas)
{
    qreal x = 0;
    for (const TColuna& c : colunas) {
        // A column without a sum still advances x, so with widths 200 and 80 the second column's
        // sum starts at 200 and is 76 wide.
        if (!c.soma.isEmpty())
            b.addDBResult(prefixo + c.soma, {x, 4, c.width - 4, 14}, c.soma, ResultKind::Sum, QStringLiteral("#,##0.00"))
                .setBold()
                .setAlignment(Qt::AlignRight | Qt::AlignTop);
        x += c.width;
    }
}

}  // namespace

void Lista(Report& r, const std::vector<TColuna>& colunas, const TGrupo& grupo)
{
    QFont negrito = r.font;
    negrito.setBold(true);
    const bool agrupa = !grupo.campoGrupo.isEmpty();
    if (agrupa) {
        r.addGroup(QStringLiteral("RLGroup") + grupo.campoGrupo, grupo.campoGrupo);
        // The group's name ties header and footer to it, so the same string is built each time.
        // The captions at 22 end at 48, within the 50.
        ReportBand& h = r.addBand(QStringLiteral("RLBandGrupo"), BandKind::GroupHeader, 50, QStringLiteral("RLGroup") + grupo.campoGrupo);
        h.repeatOnNewPage = true;
        h.borders.bottom = true;
        ReportControl& v = h.addDBText(QStringLiteral("RLDBGrupo") + grupo.campoGrupo, {0, 3, 500, 14}, grupo.campoGrupo);
        v.caption = grupo.captionGrupo + QLatin1Char(' ');
        v.setBold();
        Captions(h, 22, colunas, negrito);
    } else {
        ReportBand& h = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 30);
        h.borders.bottom = true;
        Captions(h, 2, colunas, negrito);
    }
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    qreal x = 0;
    for (const TColuna& c : colunas) {
        // Text columns drop the mask, because TColuna carries a numeric one by default.
        d.addDBText(QStringLiteral("RLDB") + c.field, {x, 1, c.width - 4, 13}, c.field, c.valor ? c.mask : QString())
            .setAlignment((c.valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        x += c.width;
    }
    if (agrupa) {
        ReportBand& gf = r.addBand(QStringLiteral("RLBandRodapeGrupo"), BandKind::GroupFooter, 22, QStringLiteral("RLGroup") + grupo.campoGrupo);
        gf.borders.top = true;
        // This label fills the first column's box, so a sum on that column would print over it.
        gf.addLabel(QStringLiteral("rlCapRodapeGrupo"), {0, 4, colunas.front().width - 4, 14}, grupo.rodapeGrupo).setFont(negrito);
        Somas(gf, QStringLiteral("rlGrupo"), colunas);
    }
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 24);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlCapTotalGeral"), {0, 4, colunas.front().width - 4, 14}, QStringLiteral("Total Geral :")).setFont(negrito);
    Somas(s, QStringLiteral("rlTotal"), colunas);
}

}  // namespace rel_pedido_buffet
