/*
 * Builds two layouts of stock totals from one set of helpers, both over the same dataset. The
 * first has one row per sector under a fixed heading; the second groups the rows by sector and
 * lists the sub-sectors inside. One function supplies the columns of both, and those columns also
 * position the totals, so a change of width moves headings, values and sums together.
 */
#include "reports/uRelSetorAgrupado.h"

#include "reports/RelProdutosLayouts.h"


namespace rel_setor_agrupado {
using namespace rel_produtos;

// Only the first column differs between the layouts, so its caption and field are parameters.
std::vector<TCol> ColunasAgrupado(const QString& primeira, const QString& campo)
{
    using namespace rel_produtos;
    using namespace rel_setor_agrupado;
    // The widths add up to 710; the first, 250, also has to hold the 200-wide caption of the total
    // lines.
    return {{primeira, campo, 250},
            {QStringLiteral("Est.Minimo"), QStringLiteral("xEstoqueMin"), 90, kQuantidade},
            {QStringLiteral("Estoque"), QStringLiteral("xEstoque"), 90, kQuantidade},
            {QStringLiteral("Total Pr.Custo"), QStringLiteral("xTotal_PrCusto"), 140, kDinheiro},
            {QStringLiteral("Total Pr.Venda"), QStringLiteral("xTotal_PrVenda"), 140, kDinheiro}};
}

// Minimum stock is left out, so its column has no total.
std::vector<TSomaCol> Somas()
{
    return {{QStringLiteral("xEstoque"), QStringLiteral("xEstoque"), kQuantidade},
            {QStringLiteral("xTotal_PrCusto"), QStringLiteral("xTotal_PrCusto"), kDinheiro},
            {QStringLiteral("xTotal_PrVenda"), QStringLiteral("xTotal_PrVenda"), kDinheiro}};
}

// Adds a total line with a rule above it. An empty `grupo` serves the summary of the whole report;
// a group name ties the band to that group.
ReportBand& Total(Report& r, const QString& banda, BandKind kind, const QString& grupo, const QString& caption,
                  const std::vector<TCol>& cols, const QString& suf)
{
    using namespace rel_produtos;
    using namespace rel_setor_agrupado;
    ReportBand& b = r.addBand(banda, kind, 22, grupo);
    b.borders.top = true;
    // Drops the six letters of RLBand from the band name: RLBandTotalSetor gives rlCapTotalSetor.
    // Band names passed here must keep that prefix.
    Rotulo(b, QStringLiteral("rlCap") + banda.mid(6), 0, 4, 200, caption);
    // The suffix separates the sums of different total lines, such as Setor and GeralSub in the
    // second layout.
    SomasSob(b, 4, cols, suf, Somas());
    return b;
}

}  // namespace rel_setor_agrupado


TfRelSetorAgrupado::TfRelSetorAgrupado(QObject* owner) : TfFormBaseRelatorio(owner)
{
    using namespace rel_produtos;
    using namespace rel_setor_agrupado;
    setObjectName(QStringLiteral("fRelSetorAgrupado"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsSetorAgrupado")));

    Report& r = RLReport();
    const auto cols = rel_setor_agrupado::ColunasAgrupado(QStringLiteral("Setor"), QStringLiteral("SETOR"));
    ReportBand& h = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 40);
    h.borders.bottom = true;
    ReportControl& t = h.addLabel(QStringLiteral("rlTitulo"), {0, 2, LarguraUtil(r), 16},
                                  QStringLiteral("Listagem de Produtos -Agrupado por Setor"));
    t.setBold();
    t.alignment = Qt::AlignHCenter | Qt::AlignTop;
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // The headings start at 22, below the title in the same 40-high band.
    rel_produtos::ColunasProduto(h, 22, d, QString(), cols);
    Total(r, QStringLiteral("RLBandSumario"), BandKind::Summary, QString(), QStringLiteral("Total Geral : "), cols, QStringLiteral("Geral"));

    Report& s = AddLayout(QStringLiteral("RLReportSubSetor"), QStringLiteral("rlSistema1"), true);
    s.setDataSource(&dsRel);
    const auto cs = rel_setor_agrupado::ColunasAgrupado(QStringLiteral("Sub-Setor"), QStringLiteral("SUBSETOR"));
    ReportBand& hs = s.addBand(QStringLiteral("RLBandColunasSub"), BandKind::ColumnHeader, 22);
    hs.borders.bottom = true;
    ReportControl& ts = hs.addLabel(QStringLiteral("rlTituloSub"), {0, 3, LarguraUtil(s), 16},
                                    QStringLiteral("Listagem de Produtos -Agrupado por Setor e Sub-Setor"));
    ts.setBold();
    ts.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // Added before the header and footer bands that refer to it by name.
    s.addGroup(QStringLiteral("RLGroupSetor"), QStringLiteral("SETOR"));
    ReportBand& g = s.addBand(QStringLiteral("RLBandSetor"), BandKind::GroupHeader, 38, QStringLiteral("RLGroupSetor"));
    // The column headings sit in this band, so repeating it keeps both them and the sector name on
    // continuation pages.
    g.repeatOnNewPage = true;
    g.borders.bottom = true;
    Rotulo(g, QStringLiteral("rlCapSetor"), 0, 3, 60, QStringLiteral("Setor"));
    g.addDBText(QStringLiteral("RLDBSetor"), {62, 3, 500, 14}, QStringLiteral("SETOR")).setBold();
    ReportBand& ds = s.addBand(QStringLiteral("RLBandDetalheSub"), BandKind::Detail, 15);
    // Headings go to the group header instead of the column header, which here holds just the
    // title.
    rel_produtos::ColunasProduto(g, 21, ds, QStringLiteral("Sub"), cs);
    Total(s, QStringLiteral("RLBandTotalSetor"), BandKind::GroupFooter, QStringLiteral("RLGroupSetor"),
          QStringLiteral("Total Geral Setor : "), cs, QStringLiteral("Setor"));
    Total(s, QStringLiteral("RLBandSumarioSub"), BandKind::Summary, QString(), QStringLiteral("Total Geral : "), cs,
          QStringLiteral("GeralSub"));
}
