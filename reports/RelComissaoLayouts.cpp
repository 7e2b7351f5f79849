/*
 * Builds the salesperson commission reports on a report that the caller supplies. Each layout
 * first adds the title band and then hands one column table to GrupoVendedor, which derives the
 * salesperson header, the detail line, the group footer and the summary from it. Captions, values
 * and sums all start from x = 0 and advance by the same widths, so the order and widths in the
 * table fix the whole page.
 */
#include "reports/RelComissaoLayouts.h"

namespace rel_comissao {

namespace {

const QString kComissao = QStringLiteral("R$#,##0.00");

// Repeats the running x of GrupoVendedor so that a sum stands under its column. The control is
// named prefixo + summed field, so footer and summary need different prefixes: "rlGrupoComissao"
// and "rlTotalComissao" keep their xValorNota sums apart.
void Somas(ReportBand& b, const QString& prefixo, const std::vector<TColuna>& colunas, qreal x0)
{
    qreal x = x0;
    for (const TColuna& c : colunas) {
        // An empty soma marks a column that must not be added up, such as the COMISSAO rate, where
        // a sum of percentages would mean nothing.
        if (!c.soma.isEmpty())
            b.addDBResult(prefixo + c.soma, {x, 4, c.width - 4, 14}, c.soma, ResultKind::Sum, c.maskSoma)
                .setBold()
                .setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Advances for skipped columns too: with widths 90, 250, 130 and 80 before it, the
        // commission sum lands at x = 550.
        x += c.width;
    }
}

void Titulo(TfFormBaseRelatorio& f, Report& r, const QString& sufixo, const QString& titulo)
{
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTitulo") + sufixo, QStringLiteral("rlTitulo") + sufixo, titulo);
    t.height = 42;
    t.borders.bottom = true;
    // Starts empty for the report form to fill. The name takes no suffix, so a second title in the
    // same report would repeat it.
    t.addLabel(QStringLiteral("RLPeriodoComissao"), {0, 24, TfFormBaseRelatorio::LarguraUtil(r), 14}, QString())
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

}  // namespace

void GrupoVendedor(Report& r, const QString& sufixo, const QString& captionId, const QString& captionNome,
                   const std::vector<TColuna>& colunas, const QString& rodape, const QString& resumo)
{
    QFont negrito = r.font;
    negrito.setBold(true);
    const QString grupo = QStringLiteral("RLGroupVendedor") + sufixo;
    // By the salesperson's id: two named alike are paid apart.
    r.addGroup(grupo, QStringLiteral("ID_VENDEDOR"));
    // The height of 48 is the caption row's start plus its height (22 + 26), which leaves room for
    // a caption wrapped onto two lines.
    ReportBand& h = r.addBand(QStringLiteral("RLBandVendedor") + sufixo, BandKind::GroupHeader, 48, grupo);
    h.repeatOnNewPage = true;
    h.borders.bottom = true;
    ReportControl& id = h.addDBText(QStringLiteral("RLDBID_VENDEDOR") + sufixo, {0, 3, 150, 14}, QStringLiteral("ID_VENDEDOR"));
    id.caption = captionId + QLatin1Char(' ');
    id.setBold();
    ReportControl& nome = h.addDBText(QStringLiteral("RLDBNOMEVENDEDOR") + sufixo, {160, 3, 400, 14}, QStringLiteral("NOMEVENDEDOR"));
    // An absent name caption stays empty instead of becoming a lone blank in front of the name.
    nome.caption = captionNome.isEmpty() ? QString() : captionNome + QLatin1Char(' ');
    nome.setBold();
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe") + sufixo, BandKind::Detail, 15);
    qreal x = 0;
    int n = 0;
    for (const TColuna& c : colunas) {
        // One alignment serves both caption and value, so figures end under the right edge of
        // their heading.
        const Qt::Alignment a = (c.valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        ReportControl& cap = h.addLabel(QStringLiteral("rlCap%1%2").arg(sufixo).arg(++n), {x, 22, c.width - 4, 26}, c.caption);
        cap.font = negrito;
        cap.wordWrap = true;
        cap.alignment = a;
        // Text columns get an empty mask because TColuna defaults to "#,##0.00", which would
        // otherwise be applied to ids and descriptions.
        d.addDBText(QStringLiteral("RLDB") + c.field + sufixo, {x, 1, c.width - 4, 13}, c.field, c.valor ? c.mask : QString())
            .setAlignment(a);
        x += c.width;
    }
    ReportBand& gf = r.addBand(QStringLiteral("RLBandRodapeVendedor") + sufixo, BandKind::GroupFooter, 22, grupo);
    gf.borders.top = true;
    if (!rodape.isEmpty()) gf.addLabel(QStringLiteral("rlCapRodape") + sufixo, {0, 4, 220, 14}, rodape).setFont(negrito);
    Somas(gf, QStringLiteral("rlGrupo") + sufixo, colunas, 0);
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario") + sufixo, BandKind::Summary, 24);
    s.borders.top = true;
    if (!resumo.isEmpty()) s.addLabel(QStringLiteral("rlCapResumo") + sufixo, {0, 4, 260, 14}, resumo).setFont(negrito);
    Somas(s, QStringLiteral("rlTotal") + sufixo, colunas, 0);
}

// The two text columns pass valor as false. COMISSAO gives an empty soma to reach the mask behind
// it, and the last column names both masks so that its lines print plain and its totals with "R$".
void LayoutPorTipoPagamento(TfFormBaseRelatorio& f, Report& r)
{
    Titulo(f, r, QStringLiteral("Comissao"), QStringLiteral("Relatório de Comissão Vendedor(a) resumido  por Tipos de  Pagamentos"));
    GrupoVendedor(r, QStringLiteral("Comissao"), QStringLiteral("ID Vendedor"), QStringLiteral(" Nome do Vendedor"),
                  {{QStringLiteral("ID Tipo Pagto."), QStringLiteral("ID_TIPOPAGAMENTO"), 90, false},
                   {QStringLiteral("Tipo de Pagamentos"), QStringLiteral("DESCR_TIPODEPAGAMENTO"), 250, false},
                   {QStringLiteral("Valor Venda"), QStringLiteral("xValorTipoPagamento"), 130, true, QStringLiteral("xValorTipoPagamento")},
                   {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 80, true, QString(), QStringLiteral("0.00%")},
                   {QStringLiteral("Valor a ser Pago"), QStringLiteral("xCalculoComissao"), 160, true, QStringLiteral("xCalculoComissao"),
                    QStringLiteral("#,##0.00"), kComissao}},
                  QStringLiteral("Total Venda : "), QStringLiteral("Total Geral Venda : "));
}

// Uses the same "Comissao" suffix and column widths as the payment type layout, so the control
// names overlap and a report can hold just one of the two.
void LayoutPorFormaPagamento(TfFormBaseRelatorio& f, Report& r)
{
    Titulo(f, r, QStringLiteral("Comissao"), QStringLiteral("Relatório de Comissão Vendedor(a) resumido  por Formas de  Pagamento"));
    GrupoVendedor(r, QStringLiteral("Comissao"), QStringLiteral("ID Vendedor"), QStringLiteral(" Nome do Vendedor"),
                  {{QStringLiteral("ID Forma Pagto."), QStringLiteral("ID_FORMAPAGAMENTO"), 90, false},
                   {QStringLiteral("Forma de Pagamentos"), QStringLiteral("DESCR_FORMAPAGAMENTO"), 250, false},
                   {QStringLiteral("Valor do Cupom"), QStringLiteral("xValorNota"), 130, true, QStringLiteral("xValorNota")},
                   {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 80, true, QString(), QStringLiteral("0.00%")},
                   {QStringLiteral("Valor a ser Pago"), QStringLiteral("xCalculoComissao"), 160, true, QStringLiteral("xCalculoComissao"),
                    QStringLiteral("#,##0.00"), kComissao}},
                  QStringLiteral("Total Formas de Pagamentos: "), QStringLiteral("Total Geral Formas de Pagamentos: "));
}

}  // namespace rel_comissao
