/*
 * Builds three grouped product lists from the same rows: by sector, by sub-sector within sector,
 * and a narrower one by sector. Each follows the same path: Titulo adds the title band, the detail
 * band is created, Cabecalho opens a group and fills that detail band, and Rodape adds the group
 * totals and then the grand total. One column table per layout feeds both the detail and the sums.
 * Groups depend on the order of the rows, so the data set must arrive sorted by sector and
 * sub-sector.
 */
#include "reports/uRelProdutosSetor.h"

#include "reports/RelProdutosLayouts.h"


namespace rel_produtos_setor {
using namespace rel_produtos;

// Adds the page's title band, with suf keeping band and label names apart between layouts. The
// label's width is read from the report at this moment, so any page setup has to be done before
// the call.
void Titulo(Report& r, const QString& suf, const QString& titulo)
{
    using namespace rel_produtos;
    using namespace rel_produtos_setor;
    ReportBand& h = r.addBand(QStringLiteral("RLBandColunas") + suf, BandKind::ColumnHeader, 22);
    h.borders.bottom = true;
    ReportControl& t = h.addLabel(QStringLiteral("rlTitulo") + suf, {0, 3, TfFormBaseRelatorio::LarguraUtil(r), 16}, titulo);
    t.setBold();
    t.alignment = Qt::AlignHCenter | Qt::AlignTop;
}

// A group header: `caption` and the group's name (field `campo`), and the column captions below
// when `colunas` is set.
ReportBand& Cabecalho(Report& r, const QString& grupo, const QString& banda, const QString& caption, const QString& campo,
                      ReportBand* det, const QString& suf, const std::vector<TCol>* colunas)
{
    using namespace rel_produtos;
    using namespace rel_produtos_setor;
    // The group is registered before its header band, which refers to it by name.
    r.addGroup(grupo, campo);
    // With column captions the band is 38 high, since they start at 21; without them 20 is enough
    // for the name line.
    ReportBand& g = r.addBand(banda, BandKind::GroupHeader, colunas ? 38 : 20, grupo);
    // A group that runs over a page break shows its name, and its captions if it has them, again
    // at the top of the next page.
    g.repeatOnNewPage = true;
    // mid(6) drops the six letters of RLBand, so RLBandSetor gives rlCapSetor here and RLDBSetor
    // below. A band name without that prefix would lose part of its own name.
    Rotulo(g, QStringLiteral("rlCap") + banda.mid(6), 0, 3, 70, caption);
    g.addDBText(QStringLiteral("RLDB") + banda.mid(6), {72, 3, 500, 14}, campo).setBold();
    if (colunas) {
        g.borders.bottom = true;
        // det is dereferenced only here, so it may be null when colunas is null, but must point to
        // the detail band when captions are asked for.
        ColunasProduto(g, 21, *det, suf, *colunas);
    }
    return g;
}

// Serves both group totals and the grand total: kind decides which, and for a Summary the group
// name is ignored.
void Rodape(Report& r, const QString& grupo, const QString& banda, const QString& caption, const std::vector<TCol>& cols,
            const QString& suf, const std::vector<TSomaCol>& somas, BandKind kind = BandKind::GroupFooter)
{
    using namespace rel_produtos;
    using namespace rel_produtos_setor;
    ReportBand& f = r.addBand(banda, kind, 22, kind == BandKind::GroupFooter ? grupo : QString());
    f.borders.top = true;
    // The caption takes 200 from the left edge, clear of the first sum: the columns before ESTOQUE
    // take 570 in the wide layouts and 410 in the summarised one.
    Rotulo(f, QStringLiteral("rlCap") + banda.mid(6), 0, 4, 200, caption);
    // Each field in somas should also be a column in cols, the same table that laid out the detail
    // lines.
    SomasSob(f, 4, cols, suf, somas);
}

}  // namespace rel_produtos_setor


TfRelProdutosSetor::TfRelProdutosSetor(QObject* owner) : TfFormBaseRelatorio(owner)
{
    using namespace rel_produtos;
    using namespace rel_produtos_setor;
    setObjectName(QStringLiteral("fRelProdutosSetor"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelProdutos")));
    // The widths total 1000, which needs the landscape page. The same table is used for the first
    // two layouts, so a change here affects both.
    const std::vector<TCol> cols{
        {QStringLiteral("Código ID"), QStringLiteral("ID"), 60},
        {QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 110},
        {QStringLiteral("Descrição Curta"), QStringLiteral("DESCRICAOECF"), 220},
        {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 110},
        {QStringLiteral("Est.Minimo"), QStringLiteral("ESTOQUEMIN"), 70, kQuantidade},
        {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 70, kQuantidade},
        {QStringLiteral("Pr.Compra"), QStringLiteral("PRCOMPRA"), 80, kDinheiro},
        {QStringLiteral("Tot.Compra"), QStringLiteral("xSubTotalPrCompra"), 100, kDinheiro, true},
        {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 80, kDinheiro},
        {QStringLiteral("Tot.Venda"), QStringLiteral("xSubTotalPrVenda"), 100, kDinheiro, true}};
    // Returns a new list on each call; the four footers of the first two layouts use it, and the
    // suffix given to Rodape tells their sums apart.
    auto somas = [] {
        return std::vector<TSomaCol>{{QStringLiteral("ESTOQUE"), QStringLiteral("xEstoque"), kQuantidade},
                                     {QStringLiteral("xSubTotalPrCompra"), QStringLiteral("xSubTotalPrCompra"), kDinheiro},
                                     {QStringLiteral("xSubTotalPrVenda"), QStringLiteral("xSubTotalPrVenda"), kDinheiro}};
    };

    // Per sector.
    Report& r = RLReport();
    PaisagemProduto(*this, r, QStringLiteral("rlSistema"));
    Titulo(r, QString(), QStringLiteral("Listagem de Produtos -Agrupado por Setor Detalhado"));
    // Created before the group header because Cabecalho puts the data cells into it.
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    Cabecalho(r, QStringLiteral("RLGroupSetor"), QStringLiteral("RLBandSetor"), QStringLiteral("Setor"), QStringLiteral("SETOR"), &d,
              QString(), &cols);
    Rodape(r, QStringLiteral("RLGroupSetor"), QStringLiteral("RLBandTotalSetor"), QStringLiteral("Total Geral Setor : "), cols,
           QStringLiteral("Setor"), somas());
    // The grand total belongs to no group, hence the empty group name together with
    // BandKind::Summary.
    Rodape(r, QString(), QStringLiteral("RLBandSumario"), QStringLiteral("Total Geral : "), cols, QStringLiteral("Geral"), somas(),
           BandKind::Summary);

    // Per sector and sub-sector: the sub-sectors' totals only.
    Report& s = AddLayout(QStringLiteral("RLReportSubSetor"), QStringLiteral("rlSistema1"), true);
    PaisagemProduto(*this, s, QStringLiteral("rlSistema1"));
    s.setDataSource(&dsRel);
    Titulo(s, QStringLiteral("Sub"), QStringLiteral("Listagem de Produtos -Agrupado por Sub-Setor"));
    ReportBand& ds = s.addBand(QStringLiteral("RLBandDetalheSub"), BandKind::Detail, 15);
    // The outer sector group prints just its name: both pointers are null, so the column captions
    // are left to the sub-sector header below. It is added first so that the sub-sector group
    // nests inside it.
    Cabecalho(s, QStringLiteral("RLGroupSetorSub"), QStringLiteral("RLBandSetorSub"), QStringLiteral("Setor"), QStringLiteral("SETOR"),
              nullptr, QString(), nullptr);
    Cabecalho(s, QStringLiteral("RLGroupSubSetor"), QStringLiteral("RLBandSubSetor"), QStringLiteral("Sub-Setor"),
              QStringLiteral("SUBSETOR"), &ds, QStringLiteral("Sub"), &cols);
    // Totals close each sub-sector; no footer is added for RLGroupSetorSub, so a sector with three
    // sub-sectors prints three totals and no sum of them.
    Rodape(s, QStringLiteral("RLGroupSubSetor"), QStringLiteral("RLBandTotalSubSetor"), QStringLiteral("Total Geral Sub-Setor : "),
           cols, QStringLiteral("SubSetor"), somas());
    Rodape(s, QString(), QStringLiteral("RLBandSumarioSub"), QStringLiteral("Total Geral : "), cols, QStringLiteral("GeralSub"),
           somas(), BandKind::Summary);

    // Per sector, summed up.
    Report& res = AddLayout(QStringLiteral("RLSetorResumo"), QStringLiteral("rlSistema2"), true);
    SemLinhaSistema(res, QStringLiteral("rlSistema2"));
    res.setDataSource(&dsRel);
    // Five columns with a total width of 700, small enough for the portrait page. Despite the
    // summarised title, the products are still listed one per line.
    const std::vector<TCol> cr{{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 110},
                               {QStringLiteral("Descrição Curta"), QStringLiteral("DESCRICAOLONGA"), 300},
                               {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 80, kQuantidade},
                               {QStringLiteral("Pr.Compra"), QStringLiteral("PRCOMPRA"), 100, kDinheiro},
                               {QStringLiteral("Tot.Compra"), QStringLiteral("xSubTotalPrCompra"), 110, kDinheiro, true}};
    // Has no sale total because cr has no sale column to place it under.
    const std::vector<TSomaCol> sr{{QStringLiteral("ESTOQUE"), QStringLiteral("xEstoque"), kQuantidade},
                                   {QStringLiteral("xSubTotalPrCompra"), QStringLiteral("xSubTotalPrCompra"), kDinheiro}};
    Titulo(res, QStringLiteral("Resumo"), QStringLiteral("Listagem de Produtos -Agrupado por Setor Resumido"));
    ReportBand& dr = res.addBand(QStringLiteral("RLBandDetalheResumo"), BandKind::Detail, 15);
    Cabecalho(res, QStringLiteral("RLGroupSetorResumo"), QStringLiteral("RLBandSetorResumo"), QStringLiteral("Setor"),
              QStringLiteral("SETOR"), &dr, QStringLiteral("Resumo"), &cr);
    Rodape(res, QStringLiteral("RLGroupSetorResumo"), QStringLiteral("RLBandTotalSetorResumo"), QStringLiteral("Total Geral Setor : "),
           cr, QStringLiteral("SetorResumo"), sr);
    Rodape(res, QString(), QStringLiteral("RLBandSumarioResumo"), QStringLiteral("Total Geral : "), cr, QStringLiteral("GeralResumo"),
           sr, BandKind::Summary);
}
