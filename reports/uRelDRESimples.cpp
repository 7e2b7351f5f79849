/*
 * Builds a single layout in the constructor: column headings and rows grouped by SINAL, a footer
 * with the sums of each group, and a summary with two panels side by side. Each panel sums credits
 * and debits over the report and works out their difference while it prints, from the two sum
 * controls next to it. Nothing is calculated at construction, so the dataset can be filled
 * afterwards.
 */
#include "reports/uRelDRESimples.h"

#include "platform/Formats.h"
#include "data/reports/uDMRelClient.h"

namespace rel_dre {

// Returns the control inside the band, not a copy. The result panels keep its address to read the
// sum later.
ReportControl& Soma(ReportBand& b, const QString& nome, const QString& caption, const QString& campo, const QRectF& rect)
{
    ReportControl& c = b.addDBResult(nome, rect, campo, ResultKind::Sum, QStringLiteral("#,##0.00"));
    c.caption = caption;
    return c.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
}

}  // namespace rel_dre

TfRelDRESimples::TfRelDRESimples(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelDRESimples"));
    dsRel.SetDataSet(RelClient().cdsRelDRESimples);
    Report& r = RLReport();
    const qreal w = LarguraUtil(r);
    // Both fonts start as copies of the report's own, so they follow its typeface; grande is taken
    // from negrito and is therefore bold as well.
    QFont negrito = r.font;
    negrito.setBold(true);
    QFont grande = negrito;
    grande.setPointSizeF(11);
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 40);
    cab.borders.bottom = true;
    cab.addLabel(QStringLiteral("rlTitulo"), {0, 2, w, 18}, QStringLiteral("Demonstrativo de Resultado de Exercicio - DRE Simples"))
        .setFont(grande)
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    cab.addLabel(QStringLiteral("rlCapValorTitulo"), {w - 60, 22, 60, 14}, QStringLiteral("Valor")).setFont(negrito);
    // Left empty for the period text, and found by its name. Its width ends ten pixels before the
    // "Valor" caption at w - 60.
    cab.addLabel(QStringLiteral("rlPeriodo"), {0, 22, w - 70, 14}, QString());

    // The flag valor decides two things at once: right alignment of heading and field, and the
    // money mask of the field.
    struct Col {
        const char* caption;
        const char* campo;
        qreal x, largura;
        bool valor;
    };
    // Positions are absolute: ORCADO starts at 282, two pixels after DESCRICAO ends at 280. A
    // wider column means moving those after it and the group sums below.
    const Col cols[] = {{"Descrição", "DESCRICAO", 0, 280, false},   {"Orçado", "ORCADO", 282, 100, true},
                        {"Realizado", "REALIZADO", 384, 100, true},   {"Variação", "VARIACAO", 486, 100, true},
                        {"% Variação", "PERC_VARIACAO", 588, 70, true},         {"Sinal", "SINAL", 664, 40, false}};
    r.addGroup(QStringLiteral("RLGroupSinal"), QStringLiteral("SINAL"));
    ReportBand& gh = r.addBand(QStringLiteral("RLBandGrupoSinal"), BandKind::GroupHeader, 20, QStringLiteral("RLGroupSinal"));
    gh.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // Heading and field come from the same entry, with the same x, width and alignment, so they
    // cannot drift apart.
    for (const Col& c : cols) {
        const Qt::Alignment a = (c.valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        gh.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(c.campo), {c.x, 4, c.largura, 13}, QString::fromUtf8(c.caption))
            .setFont(negrito)
            .setAlignment(a);
        det.addDBText(QStringLiteral("RLDB") + QString::fromLatin1(c.campo), {c.x, 1, c.largura, 13}, QString::fromLatin1(c.campo),
                      c.valor ? QStringLiteral("#,##0.00") : QString())
            .setAlignment(a);
    }
    ReportBand& gf = r.addBand(QStringLiteral("RLBandRodapeSinal"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupSinal"));
    gf.borders.top = true;
    // Starts at 182 but is 200 wide, so it ends at 382 like the ORCADO column, with room to the
    // left for longer totals. PERC_VARIACAO gets no sum, since percentages of separate rows do not
    // add up.
    rel_dre::Soma(gf, QStringLiteral("rlGrupoOrcado"), QString(), QStringLiteral("xOrcado"), {182, 3, 200, 14});
    rel_dre::Soma(gf, QStringLiteral("rlGrupoRealizado"), QString(), QStringLiteral("xRealizado"), {384, 3, 100, 14});
    rel_dre::Soma(gf, QStringLiteral("rlGrupoVariacao"), QString(), QStringLiteral("xVariacao"), {486, 3, 100, 14});

    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 96);
    s.borders.top = true;
    const qreal meia = w / 2;
    // Draws one panel at x. The sufixo keeps the control names of the two panels apart, while
    // resultado is the full name of the result label.
    auto painel = [&](qreal x, const QString& titulo, const QString& sufixo, const QString& credito, const QString& debito,
                      const QString& resultado) {
        s.addShape(QStringLiteral("rlPainel") + sufixo, {x, 6, meia - 8, 84}, ShapeKind::Rectangle);
        s.addLabel(QStringLiteral("rlTitulo") + sufixo, {x + 6, 10, meia - 20, 14}, titulo).setFont(negrito);
        // Held as pointers so that the closure below can copy them; references to the lambda's
        // locals would be dead by the time the report prints.
        ReportControl* c = &rel_dre::Soma(s, QStringLiteral("rlCreditos") + sufixo, QStringLiteral("Total Créditos : "), credito,
                                          {x + 6, 28, meia - 24, 14});
        ReportControl* d = &rel_dre::Soma(s, QStringLiteral("rlDebitos") + sufixo, QStringLiteral("Total Débitos  : "), debito,
                                          {x + 6, 46, meia - 24, 14});
        ReportControl& res = s.addLabel(resultado, {x + 6, 66, meia - 24, 14}, QString());
        res.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Runs at print time, when the sums exist: credits of 1500 and debits of 1200 give 300,
        // and larger debits give a negative result. Debits are subtracted, so the field has to
        // hold them as positive amounts.
        res.beforePrint = [c, d](QString& texto, bool&) {
            texto = QStringLiteral("Resultado     : ") + FormatCurr(QStringLiteral("#,##0.00"), c->resultMoney() - d->resultMoney());
        };
    };
    painel(0, QStringLiteral("Total Orçado"), QStringLiteral("Orcado"), QStringLiteral("xValor_Credito"), QStringLiteral("xValor_Debito"),
           QStringLiteral("rlResultadoOrcado"));
    // Starts at meia + 4 and is meia - 8 wide, which leaves 12 pixels between the panels and 4 at
    // the right edge.
    painel(meia + 4, QStringLiteral("Total Realizado"), QStringLiteral("Realizado"), QStringLiteral("xCredito_Realizado"),
           QStringLiteral("xDebito_Realizado"), QStringLiteral("rlResultadoRealizado"));
}
