/*
 * Builds two landscape layouts on product turnover: the main list over dsRel and an analysis over
 * a data source of its own. In both, the columns are added first, then the captions are lowered to
 * make room for headings that span the entry and exit columns. A running x over the column list
 * places those headings and later the totals, so widths are kept in one place. LayoutAnalise fills
 * the second layout during construction; SetPeriodo writes the main list's filter lines
 * afterwards.
 */
#include "reports/uRelProdutosGiro.h"

class TRLDataSource;
namespace rel_produtos_giro {
// Declared ahead because the constructor calls it and its body comes after the class's methods.
void LayoutAnalise(TfRelProdutosGiro& f, Report& a, TRLDataSource& fonte);
}

TfRelProdutosGiro::TfRelProdutosGiro(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosGiro"));
    Report& r = RLReport();
    r.setLandscape();
    r.setDataSource(&dsRel);
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelProdutoGiro")));
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Listagem de Produtos - Detalhada com \"Giro\""));
    // Both lines are placed from the band's present height, so it must grow only after they are
    // added. The second ends 29 below the old edge, and the 32 leaves a gap of 3.
    t.addLabel(QStringLiteral("rlPeriodo"), {0, t.height, 500, 14}, QString());
    t.addLabel(QStringLiteral("rlFornecedor"), {0, t.height + 15, 800, 14}, QString());
    t.height += 32;
    const QString m = QStringLiteral("#,##0.00");
    // The heading of the entry and exit columns over their own captions.
    const std::vector<TColunaRel> colunas = {
        {QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 85},
        {QStringLiteral("Descrição Curta"), QStringLiteral("DESCRICAOECF"), 150},
        {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 70},
        {QStringLiteral("Pr.Custo"), QStringLiteral("PRCUSTO"), 50, m, Qt::AlignRight},
        {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 50, m, Qt::AlignRight},
        {QStringLiteral("Mark-UP"), QStringLiteral("xMark_up"), 45, m, Qt::AlignRight},
        {QStringLiteral("Qtd."), QStringLiteral("ENTRADA_QTD"), 40, m, Qt::AlignRight},
        {QStringLiteral("Valor"), QStringLiteral("ENTRADA_PRCUSTO"), 55, m, Qt::AlignRight},
        {QStringLiteral("Qtd."), QStringLiteral("SAIDA_QTD"), 40, m, Qt::AlignRight},
        {QStringLiteral("Vl.Custo"), QStringLiteral("SAIDA_PRCUSTO"), 55, m, Qt::AlignRight},
        {QStringLiteral("Vl.Venda"), QStringLiteral("SAIDA_PRVENDA"), 55, m, Qt::AlignRight},
        {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 45, m, Qt::AlignRight},
        {QStringLiteral("Margem Vendida"), QStringLiteral("xMargVendida"), 50, m, Qt::AlignRight},
        {QStringLiteral("Giro"), QStringLiteral("xGiroQtd"), 45, m, Qt::AlignRight}};
    // Must come before the band is fetched by name, as it is this call that creates RLBandColunas.
    AddColunas(r, QString(), colunas);
    ReportBand& h = r.band(QStringLiteral("RLBandColunas"));
    h.height = 32;
    // Lowers the captions by 14 while they are the only controls in the band. Run after the
    // headings are added, it would push those down as well.
    for (auto& c : h.controls) c->rect.translate(0, 14);
    qreal x = 0;
    // The x of a heading is the sum of the widths to its left. ENTRADA_QTD starts at 85 + 150 + 70
    // + 50 + 50 + 45 = 450, and its heading is 95 wide to span 40 + 55; SAIDA_QTD follows at 545
    // with 150 for 40 + 55 + 55. A change to these widths needs the same change in the heading.
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (colunas[i].field == QLatin1String("ENTRADA_QTD"))
            h.addLabel(QStringLiteral("rlEntradas"), {x, 1, 95, 13}, QStringLiteral("ENTRADAS")).setBold();
        if (colunas[i].field == QLatin1String("SAIDA_QTD"))
            h.addLabel(QStringLiteral("rlSaidas"), {x, 1, 150, 13}, QStringLiteral("SAIDAS")).setBold();
        x += colunas[i].width;
    }
    // The sales administration's turnover analysis, over the in-memory turnover table.
    sources_.push_back(std::make_unique<TRLDataSource>(QStringLiteral("dsGiroProdutos"), DataSetRelatorio(QStringLiteral("cdsGiroProdutos"))));
    Report& analise = AddLayout(QStringLiteral("RLReportAnaliseAdministrativa"), QStringLiteral("rlSistema1"));
    // back() is the source pushed just above; pushing another one in between would bind the
    // analysis to the wrong table.
    rel_produtos_giro::LayoutAnalise(*this, analise, *sources_.back());
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    s.borders.top = true;
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 320, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de Itens Selecionados : ");
    q.setBold();
    s.addLabel(QStringLiteral("rlTotalGeral"), {0, 20, 80, 14}, QStringLiteral("Total  Geral : ")).setBold();
    // Starts over, as the totals walk the same columns from the left edge again.
    x = 0;
    for (const TColunaRel& c : colunas) {
        // Quantities and values are summed, while margin and turnover are ratios and are averaged.
        // Prices, mark-up and text columns match neither test and stay without a total, but their
        // widths still count towards x.
        const bool soma = c.field == QLatin1String("ENTRADA_QTD") || c.field == QLatin1String("ENTRADA_PRCUSTO")
                          || c.field == QLatin1String("SAIDA_QTD") || c.field == QLatin1String("SAIDA_PRCUSTO")
                          || c.field == QLatin1String("SAIDA_PRVENDA") || c.field == QLatin1String("ESTOQUE");
        const bool media = c.field == QLatin1String("xMargVendida") || c.field == QLatin1String("xGiroQtd");
        // ENTRADA_QTD gives a sum named rlTotalENTRADA_QTD at x 450, 36 wide, and xGiroQtd an
        // average at 790, 41 wide. The 4 taken off each width separates neighbouring figures.
        if (soma || media)
            s.addDBResult(QStringLiteral("rlTotal") + c.field, {x, 20, c.width - 4, 14}, c.field,
                          media ? ResultKind::Average : ResultKind::Sum, m)
                .alignment = Qt::AlignRight | Qt::AlignTop;
        x += c.width;
    }
}

// Sets the two lines of the main list only; the analysis has three lines of its own that stay as
// they are. The texts are stored in the controls, so call this before the report is previewed.
void TfRelProdutosGiro::SetPeriodo(const QString& periodo, const QString& fornecedor)
{
    RLReport().control(QStringLiteral("rlPeriodo")).caption = periodo;
    RLReport().control(QStringLiteral("rlFornecedor")).caption = fornecedor;
}

namespace rel_produtos_giro {

// Fills the layout passed in, which must be new, and keeps the address of fonte in it, so the
// source has to outlive the printing. It works from outside the class and therefore depends on
// AddTitulo and AddColunas being public.
void LayoutAnalise(TfRelProdutosGiro& f, Report& a, TRLDataSource& fonte)
{
    a.setLandscape();
    a.setDataSource(&fonte);
    ReportBand& t = f.AddTitulo(a, QStringLiteral("RLBandTituloAnalise"), QStringLiteral("rlTituloAnalise"),
                                QStringLiteral("Análise do Giro de Produtos "));
    // Each line is placed at the current bottom edge and then lengthens the band by 15, so the
    // three add 45. They start out empty and are reached by these names. The names are plain char
    // literals in a loop, hence fromLatin1 instead of QStringLiteral.
    for (const char* n : {"rlPeriodoAnalise", "rlParametrosAnalise", "rlOutrosAnalise"}) {
        t.addLabel(QString::fromLatin1(n), {0, t.height, 900, 14}, QString());
        t.height += 15;
    }
    const QString m = QStringLiteral("#,##0.00");
    // Field names here are in mixed case, unlike those of the main list, and the comparisons below
    // are case-sensitive, so they must be spelled the same in each place. The widths add up to
    // 995.
    const std::vector<TColunaRel> colunas = {
        {QStringLiteral("Código de Barra"), QStringLiteral("CodigoBarra"), 90},
        {QStringLiteral("Descrição Curta"), QStringLiteral("Descricao"), 170},
        {QStringLiteral("Ref.Fabricante"), QStringLiteral("RefFabricante"), 85},
        {QStringLiteral("Pr.Custo"), QStringLiteral("PrCusto"), 60, m, Qt::AlignRight},
        {QStringLiteral("Pr.Venda"), QStringLiteral("PrVenda"), 60, m, Qt::AlignRight},
        {QStringLiteral("Mark-UP"), QStringLiteral("Mark_Up"), 60, m, Qt::AlignRight},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), 55, m, Qt::AlignRight},
        {QStringLiteral("Margem Vendida"), QStringLiteral("MargemVendida"), 60, m, Qt::AlignRight},
        {QStringLiteral("Qtd."), QStringLiteral("Entrada_Qtd"), 50, m, Qt::AlignRight},
        {QStringLiteral("Valor"), QStringLiteral("Entrada_PrCusto"), 65, m, Qt::AlignRight},
        {QStringLiteral("Qtd."), QStringLiteral("Saida_Qtd"), 50, m, Qt::AlignRight},
        {QStringLiteral("Vl.Custo"), QStringLiteral("Saida_PrCusto"), 65, m, Qt::AlignRight},
        {QStringLiteral("Vl.Venda"), QStringLiteral("Saida_PrVenda"), 65, m, Qt::AlignRight},
        {QStringLiteral("Qtd."), QStringLiteral("xGiro_Qtd"), 60, QStringLiteral("0.00 %"), Qt::AlignRight}};
    f.AddColunas(a, QStringLiteral("Analise"), colunas);
    ReportBand* h = &a.band(QStringLiteral("RLBandColunasAnalise"));
    qreal x = 0;
    // Entries start at 640 with 115 for 50 + 65, exits at 755 with 180 for 50 + 65 + 65, and
    // turnover at 935. The last column is captioned as a quantity and gets its meaning from the
    // heading above it.
    for (const TColunaRel& c : colunas) {
        if (h) {
            if (c.field == QLatin1String("Entrada_Qtd")) h->addLabel(QStringLiteral("rlEntradasAnalise"), {x, 1, 115, 13}, QStringLiteral("ENTRADAS")).setBold();
            if (c.field == QLatin1String("Saida_Qtd")) h->addLabel(QStringLiteral("rlSaidasAnalise"), {x, 1, 180, 13}, QStringLiteral("SAIDAS")).setBold();
            if (c.field == QLatin1String("xGiro_Qtd")) h->addLabel(QStringLiteral("rlGiroAnalise"), {x, 1, 50, 13}, QStringLiteral("Giro")).setBold();
        }
        x += c.width;
    }
    if (h) {
        // The headings are already in the band here, so they are told apart by name.
        // "rlEntradasAnalise" ends in "Analise" and does not begin with "RLLabel", so it stays at
        // the top; a control that begins with "RLLabel" or lacks the suffix moves down 14. A new
        // heading has to follow the same naming or it will move too.
        for (auto& c : h->controls)
            if (!c->name.endsWith(QLatin1String("Analise")) || c->name.startsWith(QLatin1String("RLLabel"))) c->rect.translate(0, 14);
        // Grows by the same 14 as the shift, so the lowered captions keep their distance from the
        // bottom edge.
        h->height += 14;
    }
    ReportBand& s = a.addBand(QStringLiteral("RLBandSumarioAnalise"), BandKind::Summary, 40);
    s.borders.top = true;
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidadeAnalise"), {0, 4, 320, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de Itens Selecionados : ");
    q.setBold();
    s.addLabel(QStringLiteral("rlTotalGeralAnalise"), {0, 20, 80, 14}, QStringLiteral("Total  Geral : ")).setBold();
    x = 0;
    // These two lists decide which columns get a sum and which an average; a column in neither has
    // no total. The averages are tested first, so a field put in both would be averaged.
    const QStringList somas{QStringLiteral("Estoque"), QStringLiteral("Entrada_Qtd"), QStringLiteral("Entrada_PrCusto"),
                            QStringLiteral("Saida_Qtd"), QStringLiteral("Saida_PrCusto"), QStringLiteral("Saida_PrVenda")};
    const QStringList medias{QStringLiteral("xGiro_Qtd"), QStringLiteral("MargemVendida")};
    // Estoque gives a sum at x 525, 51 wide, and MargemVendida an average at 580, 56 wide. The
    // width is added for columns without a total too, or the later totals would slip to the left.
    for (const TColunaRel& c : colunas) {
        if (somas.contains(c.field) || medias.contains(c.field))
            s.addDBResult(QStringLiteral("rlTotalAnalise") + c.field, {x, 20, c.width - 4, 14}, c.field,
                          medias.contains(c.field) ? ResultKind::Average : ResultKind::Sum, m)
                .alignment = Qt::AlignRight | Qt::AlignTop;
        x += c.width;
    }
}

}  // namespace rel_produtos_giro
