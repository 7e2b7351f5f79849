/*
 * Builds the period reports on sales quotes in three ways. The detailed report lays out its own
 * bands, with a group per quote and its items inside. The two salesperson summaries differ only in
 * data set, columns and texts, and hand the layout to ResumoVendedor. The two sector reports
 * inherit finished layouts from their receipt counterparts and replace only the data sets and
 * titles, so a layout change in those base classes shows up here as well.
 */
#include "reports/uRelOrcamentoVenda.h"

#include "reports/RelCupomLayouts.h"

namespace rel_orcamento_venda {

const QString kValorOrc = QStringLiteral("#,##0.00");

// Marks a title as belonging to quotes: "Resumo" becomes "Resumo - "Orçamento"", with the
// quotation marks printed.
QString Orcamento(const QString& titulo) { return titulo + QStringLiteral(" - \"Orçamento\""); }

// Gives a report its title and an empty, wrapping period memo across the usable width. The control
// names are fixed, so it is meant to be called once per report.
ReportBand& TituloOrcamento(TfFormBaseRelatorio& f, Report& r, const QString& titulo)
{
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), titulo);
    rel_cupom::MemoDescricao(t, QStringLiteral("RLPeriodo"), {0, 26, TfFormBaseRelatorio::LarguraUtil(r), 14}).wordWrap = true;
    t.height = 44;
    t.borders.bottom = true;
    return t;
}

// A salesperson summary: a group per salesperson with its lines, the group's and the
// report's sums of `valor`.
void ResumoVendedor(TfFormBaseRelatorio& f, const QString& titulo, const std::vector<rel_cupom::TColunaCupom>& colunas,
                    const QString& valor, const QString& totalGrupo, const QString& totalGeral)
{
    // The layout goes into the form's main report, so the form's dsRel must supply ID_VENDEDOR,
    // NOMEVENDEDOR and every field named in the columns.
    Report& r = f.RLReport();
    TituloOrcamento(f, r, titulo);
    // Created first because the column helper below needs both this band and the group header: the
    // captions go into one and the fields into the other.
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 14);
    // By the salesperson's id: two named alike are two groups.
    r.addGroup(QStringLiteral("RLGroupVendedor"), QStringLiteral("ID_VENDEDOR"));
    ReportBand& g = r.addBand(QStringLiteral("RLBandVendedor"), BandKind::GroupHeader, 40, QStringLiteral("RLGroupVendedor"));
    g.borders.bottom = true;
    g.repeatOnNewPage = true;
    g.addDBText(QStringLiteral("RLDBIDVendedor"), {0, 3, 160, 14}, QStringLiteral("ID_VENDEDOR")).caption = QStringLiteral("ID Vendedor ");
    g.addDBText(QStringLiteral("RLDBNomeVendedor"), {170, 3, 500, 14}, QStringLiteral("NOMEVENDEDOR")).caption =
        QStringLiteral(" Nome do Vendedor ");
    // The captions are placed at 22 inside the group header, under the salesperson's line, so they
    // are repeated with it on a new page.
    rel_cupom::Colunas(g, 22, det, QString(), colunas);
    ReportBand& gf = r.addBand(QStringLiteral("RLBandTotalVendedor"), BandKind::GroupFooter, 18, QStringLiteral("RLGroupVendedor"));
    gf.borders.top = true;
    // The sum ends at 300 + 277 = 577, just inside the 580 that the columns of both callers add up
    // to, which keeps it under the amount column. The report total below uses the same position.
    rel_receber::Somas(gf, {{QStringLiteral("rlTotalGrupo"), totalGrupo, valor, 300, 2, 277}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 20);
    s.borders.top = true;
    rel_receber::Somas(s, {{QStringLiteral("rlTotalGeral"), totalGeral, valor, 300, 2, 277}});
}

void Titulo(Report& r, const QString& nome, const QString& titulo)
{
    // A name that is not found is skipped silently and the old title stays, so a renamed title
    // control in a base class would show up only in print.
    if (ReportControl* c = r.findControl(nome)) c->caption = titulo;
}

}  // namespace rel_orcamento_venda

namespace rov = rel_orcamento_venda;

TfRelOrcamentoDetalhadoPeriodo::TfRelOrcamentoDetalhadoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoDetalhadoPeriodo"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsOrcamentoVendaDetalhado")));
    Report& r = RLReport();
    rov::TituloOrcamento(*this, r, QStringLiteral("Relatório de Cupom de Venda Detalhado"));
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 14);
    // One group per quote number, so the rows of a quote must arrive together; the header shows
    // the quote's own fields and the detail lines its items.
    r.addGroup(QStringLiteral("RLGroupOrcamento"), QStringLiteral("ID"));
    ReportBand& g = r.addBand(QStringLiteral("RLBandOrcamento"), BandKind::GroupHeader, 62, QStringLiteral("RLGroupOrcamento"));
    g.borders.top = true;
    // The group header is passed as both the caption band and the field band, so the quote's
    // values land beside their captions in the same band. The "Orc" part of the names lets the
    // loop below pick out the values and move them 16 down, from 2 to 18.
    rel_cupom::Colunas(g, 2, g, QStringLiteral("Orc"),
                       {{QStringLiteral("Data"), QStringLiteral("DATA"), 55},
                        {QStringLiteral("Nº Orçamento"), QStringLiteral("ID"), 55},
                        {QStringLiteral("Forma de Pagamento"), QStringLiteral("DESCR_FORMAPAGAMENTO"), 80},
                        {QStringLiteral("Cliente / Dizimista"), QStringLiteral("NOMEDIZIMISTA"), 100},
                        {QStringLiteral("Vendedor(a)"), QStringLiteral("NOMEVENDEDOR"), 70},
                        {QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), 50, rov::kValorOrc, true},
                        {QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO"), 45, rov::kValorOrc, true},
                        {QStringLiteral("Desconto"), QStringLiteral("DESCONTO"), 45, rov::kValorOrc, true},
                        {QStringLiteral("Total Liquido"), QStringLiteral("TOTALLIQUIDO"), 50, rov::kValorOrc, true},
                        {QStringLiteral("Fechado"), QStringLiteral("xFechado"), 75},
                        {QStringLiteral("Troco"), QStringLiteral("TROCO"), 40, rov::kValorOrc, true}});
    // The quote's values under their captions in the group header.
    for (auto& c : g.controls)
        if (c->name.startsWith(QLatin1String("RLDBOrc"))) c->rect.translate(0, 16);
    // The item captions go at 40, below the quote's values, while their fields go into the detail
    // band. They carry no "Orc", which keeps their names apart from the quote's controls.
    rel_cupom::Colunas(g, 40, det, QString(),
                       {{QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 90},
                        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOECF"), 180},
                        {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 60, QString(), true},
                        {QStringLiteral("Preço"), QStringLiteral("PRECO"), 70, rov::kValorOrc, true},
                        {QStringLiteral("Taxa Acresc."), QStringLiteral("ITEMTAXAACRESCIMO"), 60, rov::kValorOrc, true},
                        {QStringLiteral("Taxa Desc."), QStringLiteral("ITEMTAXADESCONTO"), 60, rov::kValorOrc, true},
                        {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 90, rov::kValorOrc, true}});
    ReportBand& gf = r.addBand(QStringLiteral("RLBandTotalOrcamento"), BandKind::GroupFooter, 18, QStringLiteral("RLGroupOrcamento"));
    // The positions follow the item columns: the subtotal column spans 520 to 610 and its sum ends
    // at 420 + 190 = 610, while the quantity column starts at 270, where its sum starts too.
    rel_receber::Somas(gf, {{QStringLiteral("rlTotalProdutos"), QStringLiteral("Total Produtos : "), QStringLiteral("xSubTotal"), 420, 2, 190},
                            {QStringLiteral("rlQuantidadeProdutos"), QString(), QStringLiteral("QUANTIDADE"), 270, 2, 56}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 120);
    s.borders.top = true;
    s.addMemo(QStringLiteral("RLMemo"), {0, 4, 300, 14}).autoStretch = true;
    s.addMemo(QStringLiteral("RLMemoValor"), {302, 4, 110, 14}).autoStretch = true;
    const char* const pares[][2] = {{"Total Bruto", "rlTotalBruto"},     {"Taxa Acréscimo", "rlTotalAcrescimo"},
                                    {"Taxa Desconto", "rlTotalDesconto"}, {"Total Líquido", "rlTotalLiquido"},
                                    {"Troco", "rlTotalTroco"}};
    qreal y = 4;
    for (const auto& p : pares) {
        s.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(p[1]), {430, y, 100, 14}, QString::fromUtf8(p[0])).setBold();
        // A plain label with no field behind it: it shows its caption as text until other code
        // writes a value to it by name.
        ReportControl& c = s.addLabel(QString::fromLatin1(p[1]), {530, y, 150, 14}, QString::fromUtf8(p[0]));
        c.setBold();
        c.alignment = Qt::AlignRight | Qt::AlignTop;
        y += 16;
    }
    // After five rows y is 84, so this line continues the block. It is summed by the report
    // itself, and its right edge, 430 + 250 = 680, matches that of the labels above.
    rel_receber::Somas(s, {{QStringLiteral("rlTotalQuantidade"), QStringLiteral("Total Quantidade "), QStringLiteral("QUANTIDADE"), 430, y, 250}});
}

TfRelOrcamentoResumoVendedor::TfRelOrcamentoResumoVendedor(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoResumoVendedor"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsResumoOrcamentoVendedorTPagto")));
    // The field of the last column is given again as the one to sum, and the two must stay the
    // same for the totals to match the printed lines.
    rov::ResumoVendedor(*this, rov::Orcamento(QStringLiteral("Relatório de Vendedor(a) resumido por Tipos de Pagamentos.")),
                        {{QStringLiteral("ID Tipo Pagto."), QStringLiteral("ID_TIPOPAGAMENTO"), 100},
                         {QStringLiteral("Tipo de Pagamentos"), QStringLiteral("DESCR_TIPODEPAGAMENTO"), 360},
                         {QStringLiteral("Valor Pagamento"), QStringLiteral("xValorTipoPagamento"), 120, rov::kValorOrc, true}},
                        QStringLiteral("xValorTipoPagamento"), QStringLiteral("Total Pagamentos: "),
                        QStringLiteral("Total Geral Pagamentos: "));
}

TfRelOrcamentoResumoVendedorFPagto::TfRelOrcamentoResumoVendedorFPagto(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoResumoVendedorFPagto"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsResumoOrcamentoVendedorFPagto")));
    // Same layout as the payment type summary, with the amount taken from xValorNota for both the
    // lines and the sums.
    rov::ResumoVendedor(*this, rov::Orcamento(QStringLiteral("Relatório de Vendedor(a) resumido por Formas de Pagamento.")),
                        {{QStringLiteral("ID Forma Pagto."), QStringLiteral("ID_FORMAPAGAMENTO"), 100},
                         {QStringLiteral("Forma de Pagamentos"), QStringLiteral("DESCR_FORMAPAGAMENTO"), 360},
                         {QStringLiteral("Valor do Cupom"), QStringLiteral("xValorNota"), 120, rov::kValorOrc, true}},
                        QStringLiteral("xValorNota"), QStringLiteral("Total Formas de Pagamentos: "),
                        QStringLiteral("Total Geral Formas de Pagamentos: "));
}

// The base constructor has already built both layouts when this body runs, so what follows only
// redirects them to quote data and rewrites their titles.
TfRelOrcamentoResumoSetorProduto::TfRelOrcamentoResumoSetorProduto(QObject* owner) : TfRelCupomResumoSetorProduto(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoResumoSetorProduto"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsOrcamentoVendaSetorResumo")));
    dsRelSubSetor.SetDataSet(DataSetRelatorio(QStringLiteral("cdsOrcamentoVendaSubSetorResumo")));
    rov::Titulo(RLReport(), QStringLiteral("rlTitulo"),
                rov::Orcamento(QStringLiteral("Relatório de Cupom de Venda agrupado por Setor dos Produtos.")));
    // The sub-sector layout has its own title control, so it needs a separate call.
    rov::Titulo(RLReportSubSetor(), QStringLiteral("rlTituloSubSetor"),
                rov::Orcamento(QStringLiteral("Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos.")));
}

TfRelOrcamentoDetalheSetorProduto::TfRelOrcamentoDetalheSetorProduto(QObject* owner) : TfRelCupomDetalheSetorProduto(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoDetalheSetorProduto"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsOrcamentoVendaSetorDetalhe")));
    // This base class calls its second source dsSubSetor, while the summary's base calls it
    // dsRelSubSetor.
    dsSubSetor.SetDataSet(DataSetRelatorio(QStringLiteral("cdsOrcamentoVendaSubSetorDetalhe")));
    rov::Titulo(RLReport(), QStringLiteral("rlTitulo"),
                rov::Orcamento(QStringLiteral("Relatório de Cupom de Venda agrupado por Setor dos Produtos - Detalhe.")));
    rov::Titulo(RLReportSubSetor(), QStringLiteral("rlTituloSubSetor"),
                rov::Orcamento(QStringLiteral("Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos - Detalhe.")));
}
