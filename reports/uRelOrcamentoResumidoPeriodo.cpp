/*
 * Lists sales quotes one per line in two landscape layouts over the same data source: a plain
 * list, and one grouped by salesperson with sums per group. Both take their columns from one
 * function and pass that same list on to the function that places the sums, so each total stands
 * under its column whichever layout is built. Periods and payment memos are created empty, to be
 * filled by control name.
 */
#include "reports/uRelOrcamentoResumidoPeriodo.h"

#include "data/uDMClient.h"

namespace rel_orcamento_resumido {

const QString kMascaraOrc = QStringLiteral("#,##0.00");

// The salesperson column is left out when the group header already shows the name. The widths add
// up to 1010 with it and 900 without it.
std::vector<TColunaRel> Colunas(bool vendedor)
{
    std::vector<TColunaRel> c = {{QStringLiteral("Data"), QStringLiteral("DATA"), 70},
                                 {QStringLiteral("Nº Orçamento"), QStringLiteral("ID"), 80, QString(), Qt::AlignRight},
                                 {QStringLiteral("Forma de Pagamento"), QStringLiteral("FORMAPAGAMENTO"), 120},
                                 {QStringLiteral("Cliente "), QStringLiteral("NOMEDIZIMISTA"), 170}};
    if (vendedor) c.push_back({QStringLiteral("Vendedor(a)"), QStringLiteral("NOMEVENDEDOR"), 110});
    // These come after the optional column, so their positions shift by its 110 when it is
    // present.
    for (const TColunaRel& v : std::initializer_list<TColunaRel>{
             {QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), 80, kMascaraOrc, Qt::AlignRight},
             {QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO"), 70, kMascaraOrc, Qt::AlignRight},
             {QStringLiteral("Desconto"), QStringLiteral("DESCONTO"), 70, kMascaraOrc, Qt::AlignRight},
             {QStringLiteral("Total Liquido"), QStringLiteral("TOTALLIQUIDO"), 80, kMascaraOrc, Qt::AlignRight},
             {QStringLiteral("Fechado"), QStringLiteral("xFechado"), 95},
             {QStringLiteral("Troco"), QStringLiteral("TROCO"), 65, kMascaraOrc, Qt::AlignRight}})
        c.push_back(v);
    return c;
}

// The sums of the five amounts under their columns of `colunas`.
void Somas(ReportBand& b, const std::vector<TColunaRel>& colunas, const QString& sufixo, qreal y)
{
    const std::pair<const char*, const char*> totais[] = {{"rlTotalBruto", "TOTALBRUTO"},   {"rlTotalAcrescimo", "ACRESCIMO"},
                                                          {"rlTotalDesconto", "DESCONTO"},   {"rlTotalLiquido", "TOTALLIQUIDO"},
                                                          {"rlTotalTroco", "TROCO"}};
    for (const auto& [nome, campo] : totais) {
        // Adds up the widths of the columns before the wanted field to find its left edge.
        // TOTALBRUTO lands at 550 with the salesperson column and at 440 without it. A field that
        // is not among the columns simply gets no sum.
        qreal x = 0;
        for (const TColunaRel& c : colunas) {
            if (c.field == QLatin1String(campo)) {
                // Four less than the column's width leaves a gap before the next sum.
                b.addDBResult(QString::fromLatin1(nome) + sufixo, {x, y, c.width - 4, 14}, QString::fromLatin1(campo), ResultKind::Sum,
                              kMascaraOrc)
                    .alignment = Qt::AlignRight | Qt::AlignTop;
                break;
            }
            x += c.width;
        }
    }
}

}  // namespace rel_orcamento_resumido

namespace ror = rel_orcamento_resumido;

TfRelOrcamentoResumidoPeriodo::TfRelOrcamentoResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoResumidoPeriodo"));
    // Without the data module the form is still built, with no data set behind it.
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsOrcamentoRel : nullptr);
    {
        Report& r = RLReport();
        r.setLandscape();
        ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("RLTexto"),
                                  QStringLiteral("Relatório de Orçamento de Venda Resumido"));
        t.height = 44;
        t.addLabel(QStringLiteral("RLPeriodo"), {0, 26, 900, 14}, QString());
        // Kept in a variable because the headings and the sums must work from the same columns.
        const std::vector<TColunaRel> colunas = ror::Colunas(true);
        AddColunas(r, QString(), colunas);
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 60);
        s.borders.top = true;
        s.addLabel(QStringLiteral("rlTotais"), {0, 4, 200, 14}, QStringLiteral("Totais :"));
        ror::Somas(s, colunas, QString(), 4);
        s.addMemo(QStringLiteral("RLMemo"), {20, 26, 300, 14}).autoStretch = true;
        s.addMemo(QStringLiteral("RLMemoValor"), {330, 26, 200, 14}).autoStretch = true;
    }
    {
        // The same listing with a group per salesperson.
        Report& r = AddLayout(QStringLiteral("RLReportAgrupaVendedor"), QStringLiteral("rlSistema1"));
        r.setLandscape();
        // The added layout is tied to the form's source explicitly.
        r.setDataSource(&dsRel);
        ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTituloAgrupaVendedor"), QStringLiteral("RLTextoAgrupaVendedor"),
                                  QStringLiteral("Relatório de Orçamento de Venda agrupado por Vendedor(a)"));
        t.height = 44;
        t.addLabel(QStringLiteral("RLPeriodoAgrupaVendedor"), {0, 26, 900, 14}, QString());
        const std::vector<TColunaRel> colunas = ror::Colunas(false);
        AddColunas(r, QStringLiteral("AgrupaVendedor"), colunas);
        // The headings go into the group's header, under the salesperson.
        ReportBand& cab = r.band(QStringLiteral("RLBandColunasAgrupaVendedor"));
        r.addGroup(QStringLiteral("RLGroupVendedor"), QStringLiteral("NOMEVENDEDOR"));
        ReportBand& g = r.addBand(QStringLiteral("RLBandVendedor"), BandKind::GroupHeader, 36, QStringLiteral("RLGroupVendedor"));
        // The column headings live in this band, so repeating it puts them on continuation pages
        // together with the salesperson.
        g.repeatOnNewPage = true;
        g.borders.bottom = true;
        g.addDBText(QStringLiteral("RLDBIDVendedor"), {0, 2, 120, 14}, QStringLiteral("ID_VENDEDOR")).setBold();
        g.addDBText(QStringLiteral("RLDBNomeVendedor"), {120, 2, 500, 14}, QStringLiteral("NOMEVENDEDOR")).setBold();
        // Each heading is recreated 18 lower, below the salesperson's line, with "G" added to its
        // name so that it differs from the original. This has to happen before the originals are
        // cleared.
        for (auto& c : cab.controls) g.addLabel(c->name + QStringLiteral("G"), c->rect.translated(0, 18), c->caption).setBold();
        cab.controls.clear();
        // The emptied band stays in the report, so its height and border are removed to keep it
        // from leaving a gap or a stray line.
        cab.height = 0;
        cab.borders.bottom = false;
        ReportBand& gf = r.addBand(QStringLiteral("RLBandTotalVendedor"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupVendedor"));
        gf.borders.top = true;
        // Group and report sums sit in the same report, so their suffixes differ:
        // "rlTotalBrutoVendedor" here and "rlTotalBrutoAgrupaVendedor" in the summary.
        ror::Somas(gf, colunas, QStringLiteral("Vendedor"), 3);
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumoAgrupaVendedor"), BandKind::Summary, 60);
        s.borders.top = true;
        s.addLabel(QStringLiteral("rlTotaisAgrupaVendedor"), {0, 4, 200, 14}, QStringLiteral("Totais :"));
        ror::Somas(s, colunas, QStringLiteral("AgrupaVendedor"), 4);
        s.addMemo(QStringLiteral("RLMemoAgrupaVendedor"), {20, 26, 300, 14}).autoStretch = true;
        s.addMemo(QStringLiteral("RLMemoValorAgrupaVendedor"), {330, 26, 200, 14}).autoStretch = true;
    }
}
