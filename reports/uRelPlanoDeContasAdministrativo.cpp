/*
 * Extends the shared list of accounts with an amount column, a period line and a summary of
 * credits, debits and their difference. Listagem must run first: it creates the header band that
 * is then fetched by name and the detail band it returns. The row styling comes along with the
 * list. The result is worked out while the summary prints, from the two totals placed above it.
 */
#include "reports/uRelPlanoDeContasAdministrativo.h"

#include "platform/Formats.h"
#include "reports/uRelPlanoDeContas.h"

TfRelPlanoDeContasAdministrativo::TfRelPlanoDeContasAdministrativo(TClientDataSet* dados, QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPlanoDeContasAdministrativo"));
    dsRel.SetDataSet(dados);
    Report& r = RLReport();
    const qreal w = LarguraUtil(r);
    QFont negrito = r.font;
    negrito.setBold(true);
    // The height of 56 instead of 40 moves the captions down to 56 - 16 = 40, which frees the
    // strip from 22 to 36 for the period line.
    ReportBand& det = plano_contas_rel::Listagem(
        *this, r, QStringLiteral("Relação de Plano de Contas - Regime de Caixa - Administrativo"),
        {QStringLiteral("Conta"), QStringLiteral("Descricao"), QStringLiteral("xSinal"), QStringLiteral("xTipo")}, 56);
    r.band(QStringLiteral("RLBandColunas")).addLabel(QStringLiteral("rlPeriodo"), {0, 22, w, 14}, QString())
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The 40 repeats the caption position that Listagem derives from the height of 56, so the two
    // must change together. The column starts at 590, past the type column that ends at 580, and
    // takes the rest of the width.
    r.band(QStringLiteral("RLBandColunas")).addLabel(QStringLiteral("rlCapValor"), {590, 40, w - 590, 13}, QStringLiteral("Valor"))
        .setFont(negrito).setAlignment(Qt::AlignRight | Qt::AlignTop);
    det.addDBText(QStringLiteral("RLDBValor"), {590, 1, w - 590, 13}, QStringLiteral("Valor"), QStringLiteral("#,##0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);

    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 76);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlApuracao"), {0, 4, w, 14}, QStringLiteral("Apuração de Resultados em Regime de Caixa ")).setFont(negrito);
    // Credits and debits are summed from two separate fields, not from the printed Valor column.
    ReportControl& c = s.addDBResult(QStringLiteral("rlTotalCreditos"), {w - 300, 22, 300, 14}, QStringLiteral("xValor_Credito"),
                                     ResultKind::Sum, QStringLiteral("#,##0.00"));
    c.caption = QStringLiteral("Total Créditos : ");
    c.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    ReportControl& d = s.addDBResult(QStringLiteral("rlTotalDebitos"), {w - 300, 38, 300, 14}, QStringLiteral("xValor_Debito"),
                                     ResultKind::Sum, QStringLiteral("#,##0.00"));
    d.caption = QStringLiteral("Total Débitos  : ");
    d.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    ReportControl& res = s.addLabel(QStringLiteral("rlResultado"), {w - 300, 56, 300, 14}, QString());
    res.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    ReportControl* pc = &c;
    ReportControl* pd = &d;
    // The sums are unknown while the layout is built, so the text is set at print time through
    // pointers to the two total controls, which must stay in the band. Credits of 1500 and debits
    // of 2000 give a result of -500.
    res.beforePrint = [pc, pd](QString& texto, bool&) {
        texto = QStringLiteral("Resultado     : ") + FormatCurr(QStringLiteral("#,##0.00"), pc->resultMoney() - pd->resultMoney());
    };
}
