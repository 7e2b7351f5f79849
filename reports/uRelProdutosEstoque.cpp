/*
 * Builds two stock lists over one dataset: a detailed landscape layout and a shorter second one.
 * Both take their header band from the local Cabecalho and their columns and sums from the shared
 * product layouts. Each layout has one column list that feeds the header, the detail and the sums,
 * so these stay in line. They share dsRel, so binding another dataset changes both lists.
 */
#include "reports/uRelProdutosEstoque.h"

#include "reports/RelProdutosLayouts.h"


namespace rel_produtos_estoque {
using namespace rel_produtos;

// Adds a header band with a centred title and returns it, so that the caller can put the column
// captions into it. The title takes the strip from 2 to 18, and both callers start their captions
// at 22 in a band 40 high.
ReportBand& Cabecalho(Report& r, const QString& banda, const QString& titulo, qreal altura)
{
    using namespace rel_produtos;
    ReportBand& h = r.addBand(banda, BandKind::ColumnHeader, altura);
    h.borders.bottom = true;
    // "RLBandColunas" has 13 characters, so whatever follows it in the band name becomes the
    // title's suffix: "RLBandColunasResumido" gives "rlTituloResumido", and the plain name gives
    // "rlTitulo". A band name with another beginning would lose its first 13 characters all the
    // same.
    ReportControl& t = h.addLabel(QStringLiteral("rlTitulo") + banda.mid(13), {0, 2, TfFormBaseRelatorio::LarguraUtil(r), 16}, titulo);
    t.setBold();
    t.alignment = Qt::AlignHCenter | Qt::AlignTop;
    return h;
}

}  // namespace rel_produtos_estoque

TfRelProdutosEstoque::TfRelProdutosEstoque(QObject* owner) : TfFormBaseRelatorio(owner)
{
    using namespace rel_produtos;
    setObjectName(QStringLiteral("fRelProdutosEstoque"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelProdutos")));

    Report& r = RLReport();
    // Done before the columns are placed, because their widths add up to 1020 and need the
    // landscape page.
    PaisagemProduto(*this, r, QStringLiteral("rlSistema"));
    const std::vector<TCol> cols{
        {QStringLiteral("Código ID"), QStringLiteral("ID"), 55},
        {QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 100},
        {QStringLiteral("Descrição Curta"), QStringLiteral("DESCRICAOECF"), 190},
        {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 95},
        {QStringLiteral("Setor"), QStringLiteral("SETOR"), 110},
        {QStringLiteral("Est.Minimo"), QStringLiteral("ESTOQUEMIN"), 65, kQuantidade},
        {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 65, kQuantidade},
        {QStringLiteral("Pr.Compra"), QStringLiteral("PRCUSTO"), 75, kDinheiro},
        {QStringLiteral("Tot.Custo"), QStringLiteral("xSubTotalPrCusto"), 95, kDinheiro, true},
        {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 75, kDinheiro},
        {QStringLiteral("Tot.Venda"), QStringLiteral("xSubTotalPrVenda"), 95, kDinheiro, true}};
    ReportBand& h = rel_produtos_estoque::Cabecalho(r, QStringLiteral("RLBandColunas"),
                                                    QStringLiteral("Listagem de Produtos - Estoque Detalhado"), 40);
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    ColunasProduto(h, 22, d, QString(), cols);
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    Rotulo(s, QStringLiteral("rlTotalGeral"), 0, 4, 150, QStringLiteral("Total Geral : "));
    // The stock value totals stand under their own subtotal columns. Tot.Custo starts at 755, the
    // sum of the eight widths before it, and its total follows if any of them changes. Unit prices
    // and minimum stock get no total.
    SomasSob(s, 4, cols, QString(),
             {{QStringLiteral("ESTOQUE"), QStringLiteral("xEstoque"), kQuantidade},
              {QStringLiteral("xSubTotalPrCusto"), QStringLiteral("xSubTotalPrCusto"), kDinheiro},
              {QStringLiteral("xSubTotalPrVenda"), QStringLiteral("xSubTotalPrVenda"), kDinheiro}});

    // The second layout has its own name, by which RLEstoqueResumido() finds it again, so the two
    // strings must match.
    Report& res = AddLayout(QStringLiteral("RLEstoqueResumido"), QStringLiteral("rlSistema1"), true);
    // Takes the same control name that AddLayout was given in the line above; rename both
    // together.
    SemLinhaSistema(res, QStringLiteral("rlSistema1"));
    // The added layout is bound explicitly to the data source of the first, so both print the same
    // rows.
    res.setDataSource(&dsRel);
    // PRCUSTO and PRVENDA print unit prices in the rows, but further down they serve as positions
    // for totals taken from the subtotal fields. The total under such a column is therefore not
    // the sum of the figures above it. The widths add up to 715, against 1020 in the detailed
    // list.
    const std::vector<TCol> cr{
        {QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 105},
        {QStringLiteral("Descrição Curta"), QStringLiteral("DESCRICAOECF"), 200},
        {QStringLiteral("Setor"), QStringLiteral("SETOR"), 130},
        {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 80, kQuantidade},
        {QStringLiteral("Pr.Compra"), QStringLiteral("PRCUSTO"), 100, kDinheiro},
        {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 100, kDinheiro}};
    ReportBand& hr = rel_produtos_estoque::Cabecalho(res, QStringLiteral("RLBandColunasResumido"),
                                                     QStringLiteral("Listagem de Produtos - Estoque Resumido"), 40);
    ReportBand& dr = res.addBand(QStringLiteral("RLBandDetalheResumido"), BandKind::Detail, 15);
    // The suffix goes along with the bands' own names and keeps the controls of this layout apart
    // from those of the detailed one.
    ColunasProduto(hr, 22, dr, QStringLiteral("Resumido"), cr);
    ReportBand& sr = res.addBand(QStringLiteral("RLBandSumarioResumido"), BandKind::Summary, 22);
    sr.borders.top = true;
    Rotulo(sr, QStringLiteral("rlTotalGeralResumido"), 0, 4, 150, QStringLiteral("Total Geral : "));
    // The stock's values at cost and at sale price, as the detailed listing sums them (a sum of
    // unit prices means nothing).
    SomasSob(sr, 4, cr, QStringLiteral("Resumido"),
             {{QStringLiteral("ESTOQUE"), QStringLiteral("xEstoque"), kQuantidade},
              {QStringLiteral("PRCUSTO"), QStringLiteral("xSubTotalPrCusto"), kDinheiro},
              {QStringLiteral("PRVENDA"), QStringLiteral("xSubTotalPrVenda"), kDinheiro}});
}
