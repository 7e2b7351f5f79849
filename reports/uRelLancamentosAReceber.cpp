/*
 * Builds the landscape listing of receivables on the report that the base form supplies. The
 * constructor binds the dataset, turns the page, drops the inherited bands and lays the company
 * header, footer, title, columns and summary again at the new width. The subtitle label is created
 * empty there; SetSubTitulo later finds it by name and fills it, so the caller has to call it
 * before the report is shown. The dataset is taken as it stands: nothing here filters or sorts it.
 */
#include "reports/uRelLancamentosAReceber.h"

#include "data/uDMClient.h"

namespace rel_lancamentos_receber {
// Shared by the money columns and their sums, so a total prints in the same form as the lines
// above it.
const QString kValor = QStringLiteral("#,##0.00");
}

namespace rlr = rel_lancamentos_receber;

TfRelLancamentosAReceber::TfRelLancamentosAReceber(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentosAReceber"));
    // Without DMClient2 the report stays unbound, but the layout below is still built.
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsConsulta_A_Receber);
    Report& r = RLReport();
    // Has to come before the bands are laid, because LarguraUtil(r) below is read from the page as
    // it is at that moment.
    r.setLandscape();
    // The header and footer were laid for portrait: lay them again across the page.
    r.bands.clear();
    AddCabecalhoEmpresa(r, QStringLiteral("RLBandHeaderBase"));
    AddRodape(r, QStringLiteral("RLBandFooter"), QStringLiteral("rlSistema"), true);
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Relatório de Lançamentos a Receber"));
    // Room for the subtitle: it starts at 26 and is 14 high, so it ends at 40 and leaves 4 free.
    t.height = 44;
    t.addLabel(QStringLiteral("rlSubTitulo"), {0, 26, LarguraUtil(r), 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The widths add up to 1038, which the landscape page has to hold, so widening one column
    // takes room from the others. The four money columns are the same fields that the summary adds
    // up.
    AddColunas(r, QString(),
               {{QStringLiteral("ID"), QStringLiteral("ID"), 50, QString(), Qt::AlignRight},
                {QStringLiteral("Nome"), QStringLiteral("NOME"), 190},
                {QStringLiteral("Parcela"), QStringLiteral("PARCELA"), 50, QString(), Qt::AlignRight},
                {QStringLiteral("/ De"), QStringLiteral("PARCELA_DE"), 40, QString(), Qt::AlignRight},
                {QStringLiteral("Dt.Vencimento"), QStringLiteral("DT_VENCIMENTO"), 84},
                {QStringLiteral("Valor Original"), QStringLiteral("xValor"), 90, rlr::kValor, Qt::AlignRight},
                {QStringLiteral("Saldo a Pagar"), QStringLiteral("xSaldoAPagar"), 90, rlr::kValor, Qt::AlignRight},
                {QStringLiteral("ID Cliente"), QStringLiteral("ID_CLIENTE"), 60, QString(), Qt::AlignRight},
                {QStringLiteral("Total a Pagar"), QStringLiteral("xTotalAPagar"), 90, rlr::kValor, Qt::AlignRight},
                {QStringLiteral("Total Pago"), QStringLiteral("xTotal_Pago"), 90, rlr::kValor, Qt::AlignRight},
                {QStringLiteral("Tipo de Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 120},
                {QStringLiteral("Dt.Últ.Pagto."), QStringLiteral("DT_ULT_PAGTO"), 84}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 60);
    s.borders.top = true;
    // The field name is empty because a count is over records, not over the values of a field.
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 300, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de registros : ");
    q.setBold();
    // Two columns at x 0 and 330 with rows 18 apart (4, 22, 40). The slot at 0, 4 is left to the
    // record count, and the last row ends at 54 inside the band's 60.
    const struct { const char* nome; const char* rotulo; const char* campo; qreal x, y; } somas[] = {
        {"rlSaldoAReceber", "Saldo a Receber : ", "xSaldoAPagar", 0, 22},
        {"rlTotalVOriginal", "Total V.Original : ", "xValor", 330, 4},
        {"rlTotalAReceber", "Total a Receber : ", "xTotalAPagar", 330, 22},
        {"rlTotalRecebido", "Total Recebido : ", "xTotal_Pago", 330, 40}};
    for (const auto& c : somas) {
        ReportControl& v = s.addDBResult(QString::fromLatin1(c.nome), {c.x, c.y, 300, 14}, QString::fromLatin1(c.campo),
                                         ResultKind::Sum, rlr::kValor);
        v.caption = QString::fromUtf8(c.rotulo);
        v.setBold();
    }
}

// Replaces the whole caption, so a second call leaves no trace of the first. From 1 to 31 January
// 2024 it starts "Período de : 01/01/2024 à 31/01/2024". An invalid date prints as empty text. The
// filters are just printed as given; they do not select records.
void TfRelLancamentosAReceber::SetSubTitulo(const QDate& inicio, const QDate& fim, const QString& filtroDocumento,
                                            const QString& filtroSaldo)
{
    RLReport().control(QStringLiteral("rlSubTitulo")).caption =
        QStringLiteral("Período de : ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
        + fim.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  - Filtro de Documento : ") + filtroDocumento
        + QStringLiteral("  - Filtro de Saldo : ") + filtroSaldo;
}
