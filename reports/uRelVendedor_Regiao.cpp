/*
 * Prints a salesperson's regions and municipalities in two layouts over the same dataset: one with
 * four money totals, one with names only. The constructor builds both and installs the handlers
 * that keep the salesperson's sums. The printing methods then check that there is a row, ask for a
 * variant, load the dataset through RelClient() and preview a layout, in that order, since a
 * preview shows what the last selection loaded.
 */
#include "reports/uRelVendedor_Regiao.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uParamPeriodo.h"
#include "formparts/uParamRelDinamico.h"
#include "platform/ClientDataSet.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"

#include <QDateEdit>
#include <QLabel>

namespace {

// The three tables and somasVendedor_ share one index, so an entry must hold the same place in all
// of them: 0 is sales, 3 is the balance.
const char* const kTotais[] = {"TOTALVENDA", "TOTALARECEBER", "TOTALRECEBIDO", "SALDORECEBER"};
// The fields that are summed are listed separately because they are not just the detail names with
// an "x" in front: SALDORECEBER pairs with xSALDOARECEBER.
const char* const kSomas[] = {"xTOTALVENDA", "xTOTALARECEBER", "xTOTALRECEBIDO", "xSALDOARECEBER"};
const char* const kCaptions[] = {"Total Vendas", "Total a Receber", "Total Recebidos", "Saldo a Receber"};
// The money columns start at 560, 680, 800 and 920. Headers, details and both footers compute
// their position from these two constants, which keeps them aligned.
constexpr qreal kColX = 560, kColW = 120;

// Writes the salesperson's line for both layouts; the suffix makes the control names differ
// between them.
void cabecalhoVendedor(ReportBand& b, const QFont& bold, const QString& sufixo)
{
    b.addLabel(QStringLiteral("rlCapVendedor") + sufixo, {0, 3, 80, 14}, QStringLiteral("Vendedor(a) :")).font = bold;
    b.addDBText(QStringLiteral("RLDBIdVendedor") + sufixo, {82, 3, 40, 14}, QStringLiteral("ID_VENDEDOR")).font = bold;
    b.addDBText(QStringLiteral("RLDBNomeVendedor") + sufixo, {124, 3, 400, 14}, QStringLiteral("NOME")).font = bold;
}

} // namespace

TfRelVendedor_Regiao::TfRelVendedor_Regiao(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelVendedor_Regiao"));
    TClientDataSet* ds = DataSetRelatorio(QStringLiteral("cdsRelRegiaoVendedor"));
    // The bold font is a copy of the report's own, so only the weight differs from the rest of the
    // text.
    QFont bold = RLReport().font;
    bold.setBold(true);

    // ---- totals per municipality
    Report& r = RLReport();
    r.setLandscape();
    r.marginTop = 3;
    r.marginBottom = 5;
    dsRel.SetDataSet(ds);
    AddTitulo(r, QStringLiteral("RLBand5"), QStringLiteral("RLLabel4"), QStringLiteral("Relação de Região dos Vendedores"));
    // RLGroup1 is the salesperson and RLGroup2 the region. Header and footer bands refer to these
    // groups by name, so the strings have to match.
    r.addGroup(QStringLiteral("RLGroup1"), QStringLiteral("NOME"));
    r.addGroup(QStringLiteral("RLGroup2"), QStringLiteral("NOMEREGIAO"));
    cabecalhoVendedor(r.addBand(QStringLiteral("RLBandVendedor"), BandKind::GroupHeader, 20, QStringLiteral("RLGroup1")), bold, QString());
    ReportBand& reg = r.addBand(QStringLiteral("RLBandRegiao"), BandKind::GroupHeader, 34, QStringLiteral("RLGroup2"));
    reg.addLabel(QStringLiteral("rlCapRegiao"), {20, 2, 50, 14}, QStringLiteral("Região :")).font = bold;
    reg.addDBText(QStringLiteral("RLDBNomeRegiao"), {72, 2, 400, 14}, QStringLiteral("NOMEREGIAO")).font = bold;
    for (int i = 0; i < 4; ++i)
        reg.addLabel(QStringLiteral("rlCapTotal%1").arg(i + 1), {kColX + i * kColW, 18, kColW - 6, 14},
                     QString::fromUtf8(kCaptions[i]))
            .setBold()
            .setAlignment(Qt::AlignRight | Qt::AlignTop);

    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 17);
    det.addLabel(QStringLiteral("rlCapCidade"), {40, 1, 45, 14}, QStringLiteral("Cidade :"));
    det.addDBText(QStringLiteral("RLDBCidade"), {86, 1, 300, 14}, QStringLiteral("CIDADE"));
    det.addLabel(QStringLiteral("rlCapUF"), {400, 1, 25, 14}, QStringLiteral("UF :"));
    det.addDBText(QStringLiteral("RLDBUF"), {426, 1, 30, 14}, QStringLiteral("UF"));
    for (int i = 0; i < 4; ++i)
        det.addDBText(QStringLiteral("RLDB") + QString::fromLatin1(kTotais[i]), {kColX + i * kColW, 1, kColW - 6, 14},
                      QString::fromLatin1(kTotais[i]), QStringLiteral("#,##0.00"))
            .alignment = Qt::AlignRight | Qt::AlignTop;
    // A flat line at height 16 of a 17 high band separates the municipalities; it starts at 40,
    // level with the city, and runs to the right edge of the usable width.
    ReportControl& regra = det.addShape(QStringLiteral("rlLinhaDetalhe"), {40, 16, LarguraUtil(r) - 40, 0},
                                        ShapeKind::HorizontalLine);
    regra.color = Qt::lightGray;

    ReportBand& rodReg = r.addBand(QStringLiteral("RLBandRodapeRegiao"), BandKind::GroupFooter, 22, QStringLiteral("RLGroup2"));
    rodReg.borders.top = true;
    ReportControl& qc = rodReg.addDBResult(QStringLiteral("rlQtdCidades"), {40, 4, 200, 14}, QStringLiteral("CIDADE"),
                                           ResultKind::Count);
    qc.caption = QStringLiteral("Quantidade de Cidades : ");
    rodReg.addLabel(QStringLiteral("rlCapTotaisRegiao"), {380, 4, 170, 14}, QStringLiteral("Totais por Região:"))
        .setBold()
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The region's sums are plain sums over its rows. A municipality listed in two regions counts
    // in both region footers, unlike in the salesperson's footer below.
    for (int i = 0; i < 4; ++i)
        rodReg.addDBResult(QStringLiteral("rlSomaRegiao%1").arg(i + 1), {kColX + i * kColW, 4, kColW - 6, 14},
                           QString::fromLatin1(kSomas[i]), ResultKind::Sum, QStringLiteral("#,##0.00"))
            .setBold()
            .setAlignment(Qt::AlignRight | Qt::AlignTop);

    ReportBand& rodVend = r.addBand(QStringLiteral("RLBandRodapeVendedor"), BandKind::GroupFooter, 26, QStringLiteral("RLGroup1"));
    rodVend.borders.top = true;
    rodVend.addLabel(QStringLiteral("rlCapTotaisVendedor"), {380, 6, 170, 14}, QStringLiteral("Totais por Vendedor:"))
        .setBold()
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A municipality of two of the salesperson's regions is printed under each, but its sales
    // and receivables are the salesperson's once: the salesperson's sums take each municipality
    // the first time it prints.
    for (int i = 0; i < 4; ++i)
        rodVend.addDBResult(QStringLiteral("rlSomaVendedor%1").arg(i + 1), {kColX + i * kColW, 6, kColW - 6, 14},
                            QString::fromLatin1(kSomas[i]), ResultKind::Sum, QStringLiteral("#,##0.00"))
            .setBold()
            .setAlignment(Qt::AlignRight | Qt::AlignTop)
            .beforePrint = [this, i](QString& text, bool&) { text = FormatCurr(QStringLiteral("#,##0.00"), somasVendedor_[i]); };
    // Starts a new salesperson: the set of municipalities seen and the four sums are emptied
    // before the detail rows of the group arrive. Otherwise the previous salesperson's amounts
    // would carry over, and a shared municipality would be skipped. It also clears what an earlier
    // run of the layout left behind.
    r.band(QStringLiteral("RLBandVendedor")).beforePrint = [this](bool&) {
        municipiosDoVendedor_.clear();
        for (Money& m : somasVendedor_) m = Money();
    };
    // Collects the sums that the salesperson's footer prints in place of its own. If municipality
    // 7, with sales of 100, appears under two regions, both region footers include the 100, but
    // the second visit returns early here and the salesperson's total gets 100, not 200.
    det.beforePrint = [this, ds](bool&) {
        // The layout can also be opened with no rows, and then there is no current record to read.
        if (!ds || !ds->Active() || ds->IsEmpty()) return;
        const int municipio = ds->FieldByName(QStringLiteral("ID_MUNICIPIO")).AsInteger();
        // The municipality's ID is compared and not its name, so two towns of the same name still
        // count separately.
        if (municipiosDoVendedor_.contains(municipio)) return;
        municipiosDoVendedor_.insert(municipio);
        for (int i = 0; i < 4; ++i) somasVendedor_[i] += ds->FieldByName(QString::fromLatin1(kTotais[i])).AsMoney();
    };

    // ---- regions and municipalities only
    Report& s = AddLayout(QStringLiteral("RlRegiaoSimples"), QStringLiteral("rlSistema1"));
    s.marginTop = 3;
    // This layout has a data source of its own but on the same dataset, so one selection feeds
    // whichever layout is previewed.
    s.setDataSource(&dsRelSimples);
    dsRelSimples.SetDataSet(ds);
    AddTitulo(s, QStringLiteral("RLBandTituloSimples"), QStringLiteral("rlTituloSimples"),
              QStringLiteral("Relação de Região dos Vendedores"));
    s.addGroup(QStringLiteral("RLGroupVendedorSimples"), QStringLiteral("NOME"));
    s.addGroup(QStringLiteral("RLGroupRegiaoSimples"), QStringLiteral("NOMEREGIAO"));
    // The shared header is reused with the suffix "Simples"; the bands of this layout carry the
    // same ending.
    cabecalhoVendedor(s.addBand(QStringLiteral("RLBandVendedorSimples"), BandKind::GroupHeader, 20,
                                QStringLiteral("RLGroupVendedorSimples")),
                      bold, QStringLiteral("Simples"));
    ReportBand& sreg = s.addBand(QStringLiteral("RLBandRegiaoSimples"), BandKind::GroupHeader, 18,
                                 QStringLiteral("RLGroupRegiaoSimples"));
    sreg.addLabel(QStringLiteral("rlCapRegiaoSimples"), {20, 2, 50, 14}, QStringLiteral("Região :")).font = bold;
    sreg.addDBText(QStringLiteral("RLDBNomeRegiaoSimples"), {72, 2, 400, 14}, QStringLiteral("NOMEREGIAO")).font = bold;
    ReportBand& sdet = s.addBand(QStringLiteral("RLBandDetalheSimples"), BandKind::Detail, 16);
    sdet.addLabel(QStringLiteral("rlCapCidadeSimples"), {40, 1, 45, 14}, QStringLiteral("Cidade :"));
    sdet.addDBText(QStringLiteral("RLDBCidadeSimples"), {86, 1, 300, 14}, QStringLiteral("CIDADE"));
    sdet.addLabel(QStringLiteral("rlCapUFSimples"), {400, 1, 25, 14}, QStringLiteral("UF :"));
    sdet.addDBText(QStringLiteral("RLDBUFSimples"), {426, 1, 30, 14}, QStringLiteral("UF"));
    ReportBand& srod = s.addBand(QStringLiteral("RLBandRodapeRegiaoSimples"), BandKind::GroupFooter, 20,
                                 QStringLiteral("RLGroupRegiaoSimples"));
    srod.borders.top = true;
    // Counts the rows of the region, that is, its municipalities as listed.
    ReportControl& sq = srod.addDBResult(QStringLiteral("rlQtdCidadesSimples"), {40, 3, 200, 14}, QStringLiteral("CIDADE"),
                                         ResultKind::Count);
    sq.caption = QStringLiteral("Quantidade de Cidades : ");
    // The salesperson's footer is empty.
    s.addBand(QStringLiteral("RLBandRodapeVendedorSimples"), BandKind::GroupFooter, 8, QStringLiteral("RLGroupVendedorSimples"));
}

namespace {

// Both menus offer these two texts first and in this order, so index 0 means one region and index
// 1 all of them in either method.
const QString kIndividual = QStringLiteral("Impressão da Região individual Vendedor(a)");
const QString kTodas = QStringLiteral("Impressão de Todas as Regiões Vendedor(a)");

// Builds the filter for the selection from the current row of the registration's dataset. For all
// regions it passes 0 in place of the region's ID. It uses ds without a check, so callers must run
// semLinha first.
SqlFragment fragmentoDaLinha(TClientDataSet* ds, bool individual)
{
    // A field the dataset does not have is read as 0 instead of stopping the print.
    auto inteiro = [ds](const char* f) {
        TField* c = ds->FindField(QString::fromLatin1(f));
        return c ? c->AsInteger() : 0;
    };
    return TDMRelClient::FragmentoRegiaoVendedor(inteiro("ID_EMPRESA"), inteiro("ID_VENDEDOR"),
                                                 individual ? inteiro("ID") : 0);
}

// The order matters: the pointer is tested before it is used, and a closed dataset is reported as
// empty without asking it for rows.
bool semLinha(TClientDataSet* ds) { return !ds || !ds->Active() || ds->IsEmpty(); }

} // namespace

void TfRelVendedor_Regiao::ImprimeRegioesCadastro(QWidget* owner, TClientDataSet* cdsVendedor_Regiao)
{
    // A new form is built for one print and destroyed on return, so the preview must be finished
    // by then. It also means that the period appended to the title starts from the plain title
    // each time.
    TfRelVendedor_Regiao rel(owner);
    rel.ImprimeRegioesDoCadastro(owner, cdsVendedor_Regiao);
}

void TfRelVendedor_Regiao::ImprimeRegioesVendedor(QWidget* owner, TClientDataSet* cdsVendedor_Regiao)
{
    TfRelVendedor_Regiao rel(owner);
    rel.ImprimeRegioesDoVendedor(owner, cdsVendedor_Regiao);
}

// Offers four variants. The first two print names only; the last two ask for a sales period and
// print the totals.
void TfRelVendedor_Regiao::ImprimeRegioesDoCadastro(QWidget* owner, TClientDataSet* cdsVendedor_Regiao)
{
    if (semLinha(cdsVendedor_Regiao)) {
        ShowMessage(QStringLiteral("Atenção...") + '\n' + QStringLiteral("Nenhum registro a ser visuzalizado."));
        return;
    }
    // The result is the position of the chosen text in this list, and the tests below depend on
    // that order; a negative value means nothing was chosen.
    const int variante = TfParamRelDinamico::Escolhe(
        owner, {kIndividual, kTodas, QStringLiteral("Impressão de Totais por Região individual"),
                QStringLiteral("Impressão de Totais em Todas as Regiões")});
    if (variante < 0) return;
    // Positions 0 and 2 are the single region variants, 1 and 3 cover all regions. Position 2, for
    // example, filters by the region's ID and goes on to the period and the totals.
    const SqlFragment where = fragmentoDaLinha(cdsVendedor_Regiao, variante == 0 || variante == 2);
    if (variante < 2) {
        // The names need no sales figures, so the selection is made without dates, and the method
        // ends after the preview.
        RelClient().SelectionaRegiaoVendedor(where, TDMRelClient::OrdemRegiaoVendedor());
        Preview(Layout(QStringLiteral("RlRegiaoSimples")), owner);
        return;
    }
    TfrmParamPeriodo periodo(owner);
    periodo.lblDescricao->setText(QStringLiteral("Selecione o Período das Vendas!"));
    Dialogs().ShowModal(&periodo);
    // Leaving without confirming ends here, before the dataset is reloaded or the title changed.
    if (!periodo.bConfirmado) return;
    // The dates are read after the dialog has closed, which works because the form still exists
    // until the method returns. They go to the query as dates and to the title as text.
    const QDate dInicio = periodo.dtpInicio->date();
    const QDate dFim = periodo.dtpFim->date();
    const QString inicio = DateToStr(TDateTime(dInicio));
    const QString fim = DateToStr(TDateTime(dFim));
    // A failing query has shown its message; the report still opens (empty).
    RelClient().SelectionaRegiaoVendedor(where, TDMRelClient::OrdemRegiaoVendedor(), dInicio, dFim);
    // The period is appended to the existing caption, so a second call on the same form would add
    // a second period. It has to be done before the preview to appear in it.
    RLReport().control(QStringLiteral("RLLabel4")).caption +=
        QStringLiteral(" - Período das Vendas de: ") + inicio + QStringLiteral(" até ") + fim;
    Preview(RLReport(), owner);
}

void TfRelVendedor_Regiao::ImprimeRegioesDoVendedor(QWidget* owner, TClientDataSet* cdsVendedor_Regiao)
{
    // A salesperson without regions has nothing to print.
    if (semLinha(cdsVendedor_Regiao)) {
        ShowMessage(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    // Only the two region choices are offered here, and no period is asked for, so the title stays
    // as built.
    const int variante = TfParamRelDinamico::Escolhe(owner, {kIndividual, kTodas});
    if (variante < 0) return;
    // The selection must come before the preview; position 0 restricts it to the region of the
    // current row.
    RelClient().SelectionaRegiaoVendedor(fragmentoDaLinha(cdsVendedor_Regiao, variante == 0),
                                         TDMRelClient::OrdemRegiaoVendedor());
    // Both variants use the main layout with the totals columns, not the simple one that the
    // registration's first two variants use.
    Preview(RLReport(), owner);
}
