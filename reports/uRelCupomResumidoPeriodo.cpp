/*
 * Builds five landscape layouts over one receipt data set, all of them in the constructor. In each
 * layout the detail band is made before the headings, because the call that places the headings
 * also needs the band that holds the column fields. The layouts by salesperson and by day keep
 * their headings in the group header, so their page header carries just title and description. The
 * day layout also needs data while printing: its group footer queries that day's payment types
 * through DMClient, using the filter, period and cash-day flag set on the form, so these must be
 * in place before printing starts.
 */
#include "reports/uRelCupomResumidoPeriodo.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "reports/ParamRelComum.h"
#include "reports/RelCupomLayouts.h"


namespace rel_cupom_resumido {

// Shared by the plain listing and the NF-e control; the other layouts pass a title of their own.
const QString kTitulo = QStringLiteral("Relatório de Cupom de Venda Resumido");

// The boxed column header: the title, the description memo and the headings.
ReportBand& Cabecalho(Report& r, const QString& banda, const QString& rotuloTitulo, const QString& titulo,
                      const QString& descricao, ReportBand& det, const QString& prefixo, const std::vector<rel_cupom::TColunaCupom>& cols)
{
    // The 90 leaves room for the title at 3, the description at 24 and the headings at 62. Callers
    // that pass no columns lower the height afterwards.
    ReportBand& h = r.addBand(banda, BandKind::ColumnHeader, 90);
    h.borders = {true, true, true, true};
    const qreal w = TfFormBaseRelatorio::LarguraUtil(r);
    // A copy of the report's font, so that the larger bold face stays with the title and the rest
    // of the report keeps its own.
    QFont f = r.font;
    f.setPointSizeF(11);
    f.setBold(true);
    ReportControl& t = h.addLabel(rotuloTitulo, {0, 3, w, 18}, titulo);
    t.font = f;
    t.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // descricao is the memo's control name, not its text. The memo is inset by 4 on both sides,
    // hence w - 8, to keep clear of the box drawn round the band. A wrapped description has the 38
    // units from 24 to 62 before it meets the headings.
    rel_cupom::MemoDescricao(h, descricao, {4, 24, w - 8, 14}).wordWrap = true;
    // An empty list means that the caller sets the headings in its group header; det and prefixo
    // are then not used here.
    if (!cols.empty()) rel_cupom::Colunas(h, 62, det, prefixo, cols);
    return h;
}

}  // namespace rel_cupom_resumido

namespace rcr = rel_cupom_resumido;

// The names given to bands and controls are also lookup keys: band() and control() find them by
// the same string later. Renaming one, such as RLBandCabecalhoDia or RLMemo9, means changing each
// place that looks it up.
TfRelCupomResumidoPeriodo::TfRelCupomResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumidoPeriodo"));
    // Without DMClient the source stays unbound, but the layouts are still built;
    // RLBand27BeforePrint makes the same check before it queries.
    if (DMClient) dsRel.SetDataSet(DMClient->cdsCupomRel);

    // The plain listing.
    {
        Report& r = RLReport();
        rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema"));
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
        rcr::Cabecalho(r, QStringLiteral("RLBandCabecalho"), QStringLiteral("rlTitulo"), rcr::kTitulo, QStringLiteral("RLPeriodo"), det,
                       QString(), rel_cupom::ColunasCupom(true, true, true, false));
        ReportBand& s = r.addBand(QStringLiteral("RLBand3"), BandKind::Summary, 120);
        // The list is positional: the suffix, the two payment-type memos, then the margin,
        // surcharge, discount and ticket controls. All seven are strings, so a swapped pair still
        // compiles.
        rel_cupom::ResumoCupons(r, s, {QString(), QStringLiteral("RLMemo"), QStringLiteral("RLMemoValor"), QStringLiteral("rlMargemMedia"),
                            QStringLiteral("rlPorcAcrescimo1"), QStringLiteral("rlPorcDesconto1"), QStringLiteral("rlTicket")});
    }

    // Grouped by salesperson.
    {
        Report& r = AddLayout(QStringLiteral("RLReportAgrupaVendedor"), QStringLiteral("rlSistema1"));
        r.setDataSource(&dsRel);
        rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema1"));
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalheAgrupaVendedor"), BandKind::Detail, 15);
        rcr::Cabecalho(r, QStringLiteral("RLBandCabecalhoAgrupaVendedor"), QStringLiteral("rlTituloAgrupaVendedor"),
                       QStringLiteral("Relatório de Cupom de Venda agrupado por Vendedor(a)"), QStringLiteral("RLPeriodoAgrupaVendedor"),
                       det, QString(), {});
        // Cabecalho made the band 90 high for headings that are not there. The description ends at
        // 24 + 14 = 38, so 50 is enough.
        r.band(QStringLiteral("RLBandCabecalhoAgrupaVendedor")).height = 50;
        // By the salesperson's id: two named alike are two groups.
        r.addGroup(QStringLiteral("RLGroupVendedor"), QStringLiteral("ID_VENDEDOR"));
        ReportBand& g = r.addBand(QStringLiteral("RLBandVendedor"), BandKind::GroupHeader, 50, QStringLiteral("RLGroupVendedor"));
        // The page header has no column headings in this layout. A salesperson whose receipts run
        // on to another page needs this band again, or the lines there would stand without name
        // and headings.
        g.repeatOnNewPage = true;
        g.borders.bottom = true;
        g.addLabel(QStringLiteral("rlCapVendedor"), {0, 3, 70, 14}, QStringLiteral("Vendedor(a)")).setBold();
        g.addDBText(QStringLiteral("RLDBIDVendedor"), {72, 3, 50, 14}, QStringLiteral("ID_VENDEDOR")).setBold();
        g.addDBText(QStringLiteral("RLDBNomeVendedor"), {124, 3, 400, 14}, QStringLiteral("NOMEVENDEDOR")).setBold();
        // The captions below are replaced by index, so 2 and 3 depend on the order in which
        // ColunasCupom returns the columns for exactly these four flags. Recheck both when a flag
        // changes; operator[] does not test the range, and the list must hold at least four
        // columns.
        std::vector<rel_cupom::TColunaCupom> cols = rel_cupom::ColunasCupom(true, false, false, true);
        cols[2].caption = QStringLiteral("Forma de Pagamento");
        cols[3].caption = QStringLiteral("Cliente");
        // One call serves two bands: the headings go into the group header at 22, under the
        // salesperson's line, and the fields go into det.
        rel_cupom::Colunas(g, 22, det, QStringLiteral("AgrupaVendedor"), cols);
        ReportBand& f = r.addBand(QStringLiteral("RLBandTotalVendedor"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupVendedor"));
        f.borders.top = true;
        // Each sum gives its name, caption, field, left, top and width. The cells lie 5 apart: the
        // first ends at 0 + 130 = 130 and the next starts at 135. Widening one means moving those
        // to its right; the last ends at 800 + 140 = 940.
        rel_receber::Somas(f, {{QStringLiteral("rlGrupoTotalBruto"), QStringLiteral("Bruto: "), QStringLiteral("xTotalBruto"), 0, 3, 130},
                               {QStringLiteral("rlGrupoAcrescimo"), QStringLiteral("Acrésc.: "), QStringLiteral("xAcrescimo"), 135, 3, 130},
                               {QStringLiteral("rlGrupoDesconto"), QStringLiteral("Desc.: "), QStringLiteral("xDesconto"), 270, 3, 130},
                               {QStringLiteral("rlGrupoTotalLiquido"), QStringLiteral("Líquido: "), QStringLiteral("xTotalLiquido"), 405, 3, 140},
                               {QStringLiteral("rlGrupoTroco"), QStringLiteral("Troco: "), QStringLiteral("xTroco"), 550, 3, 120},
                               {QStringLiteral("rlGrupoTroca"), QStringLiteral("Troca: "), QStringLiteral("xTroca"), 675, 3, 120},
                               {QStringLiteral("rlGrupoTotalCusto"), QStringLiteral("Custo: "), QStringLiteral("xTotalCusto"), 800, 3, 140}});
        ReportBand& s = r.addBand(QStringLiteral("RLBand7"), BandKind::Summary, 120);
        rel_cupom::ResumoCupons(r, s, {QStringLiteral("AgrupaVendedor"), QStringLiteral("RLMemoAgrupaVendedor"),
                            QStringLiteral("RLMemoValorAgrupaVendedor"), QStringLiteral("rlMargemMediaGrupV"),
                            QStringLiteral("rlPorcAcrescimo2"), QStringLiteral("rlPorcDesconto2"), QString()});
    }

    // The NF-e XML control.
    {
        Report& r = AddLayout(QStringLiteral("rlControleNFe"), QStringLiteral("rlSistema2"));
        r.setDataSource(&dsRel);
        rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema2"));
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalheNFe"), BandKind::Detail, 15);
        const QString v = QStringLiteral("#,##0.00");
        // Each column gives caption, field and width, and the amounts add a number format and a
        // flag. The widths add up to 928, so a further column must be checked against LarguraUtil
        // or take its room from a wide one, such as the customer's 230.
        ReportBand& h = rcr::Cabecalho(r, QStringLiteral("RLBandCabecalhoNFe"), QStringLiteral("RLLabel13"), rcr::kTitulo,
                                       QStringLiteral("RLLabel50"), det, QStringLiteral("NFe"),
                                       {{QStringLiteral("Data"), QStringLiteral("DATA"), 62},
                                        {QStringLiteral("Nº Cupom"), QStringLiteral("IDCUPOM"), 56},
                                        {QStringLiteral("Número"), QStringLiteral("NUMERO"), 60},
                                        {QStringLiteral("Série"), QStringLiteral("SERIE"), 36},
                                        {QStringLiteral("Cliente "), QStringLiteral("NOMEDIZIMISTA"), 230},
                                        {QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), 76, v, true},
                                        {QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO"), 70, v, true},
                                        {QStringLiteral("Desconto"), QStringLiteral("DESCONTO"), 70, v, true},
                                        {QStringLiteral("Total Liquido"), QStringLiteral("TOTALLIQUIDO"), 80, v, true},
                                        {QStringLiteral("Troco"), QStringLiteral("TROCO"), 64, v, true},
                                        {QStringLiteral("Gerou XML"), QStringLiteral("xXMLNFEGERADO"), 64},
                                        {QStringLiteral("Transm"), QStringLiteral("xXMLNFEENVIADO"), 60}});
        (void)h;
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumoNFe"), BandKind::Summary, 100);
        // The four empty names stand where the plain listing names its margin, surcharge, discount
        // and ticket controls. They have to stay as placeholders, since the count's caption and
        // the flag after them are positional too.
        rel_cupom::ResumoCupons(r, s, {QStringLiteral("NFe"), QStringLiteral("RLMemo1"), QStringLiteral("RLMemo2"), QString(), QString(),
                            QString(), QString(), QStringLiteral("Quantidade de Cupom : "), false});
    }

    // The exchanges.
    {
        Report& r = AddLayout(QStringLiteral("RLRelTrocas"), QStringLiteral("rlSistema3"));
        r.setDataSource(&dsRel);
        rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema3"));
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalheTrocas"), BandKind::Detail, 15);
        // Only the captions change below; the fields stay those ColunasCupom chose. Indexes 1 and
        // 2 again hold for this set of flags alone.
        std::vector<rel_cupom::TColunaCupom> cols = rel_cupom::ColunasCupom(true, true, false, false);
        cols[1].caption = QStringLiteral("Nº Troca");
        cols[2].caption = QStringLiteral("Forma de Pagamento");
        rcr::Cabecalho(r, QStringLiteral("RLBandCabecalhoTrocas"), QStringLiteral("rlTituloTrocas"),
                       QStringLiteral("Relatório de Trocas Resumido"), QStringLiteral("RLMemo3"), det, QStringLiteral("Trocas"), cols);
        ReportBand& s = r.addBand(QStringLiteral("RLBand17"), BandKind::Summary, 100);
        rel_cupom::ResumoCupons(r, s, {QStringLiteral("Trocas"), QStringLiteral("RLMemo4"), QStringLiteral("RLMemo5"), QString(),
                            QStringLiteral("rlPorcAcrescimo3"), QStringLiteral("rlPorcDesconto3"), QString(),
                            QStringLiteral("Quantidade de Trocas : "), false});
    }

    // Grouped by sale date, each day with its totals and payment types.
    {
        Report& r = AddLayout(QStringLiteral("RLCupomAgrupadoDia"), QStringLiteral("rlSistema4"), true);
        r.setDataSource(&dsRel);
        rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema4"));
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalheDia"), BandKind::Detail, 15);
        rcr::Cabecalho(r, QStringLiteral("RLBandCabecalhoDia"), QStringLiteral("rlTituloDia"),
                       QStringLiteral("Relatório de Cupom de Venda Resumido - Agrupados por Data"), QStringLiteral("RLMemo6"), det,
                       QString(), {});
        // Cut down as in the salesperson layout, since the headings go into the day's group
        // header.
        r.band(QStringLiteral("RLBandCabecalhoDia")).height = 50;
        r.addGroup(QStringLiteral("RLGroupDia"), QStringLiteral("DATA"));
        ReportBand& g = r.addBand(QStringLiteral("RLBandDia"), BandKind::GroupHeader, 52, QStringLiteral("RLGroupDia"));
        g.repeatOnNewPage = true;
        g.borders.bottom = true;
        std::vector<rel_cupom::TColunaCupom> cols = rel_cupom::ColunasCupom(true, true, true, false);
        cols[0].field.clear();  // the date once, in the group's header
        rel_cupom::Colunas(g, 4, det, QStringLiteral("Dia"), cols);
        // Stands below the headings set at 4, at the left edge, where the first column's field was
        // cleared. It ends at 30 + 14 = 44, inside the band's 52.
        g.addDBText(QStringLiteral("RLDBDataDia"), {0, 30, 90, 14}, QStringLiteral("DATA")).setBold();
        ReportBand& f = r.addBand(QStringLiteral("RLBand27"), BandKind::GroupFooter, 120, QStringLiteral("RLGroupDia"));
        // RLMemo9 and RLMemo10 are the memos that RLBand27BeforePrint looks up and refills for
        // each day.
        rel_cupom::ResumoCupons(r, f, {QStringLiteral("Dia"), QStringLiteral("RLMemo9"), QStringLiteral("RLMemo10"), QStringLiteral("rlMargemMedia3"),
                            QStringLiteral("rlPorcAcrescimo13"), QStringLiteral("rlPorcDesconto13"), QStringLiteral("rlTicket3")});
        // Keeps the handler that the footer may already have from ResumoCupons, because the
        // assignment below replaces it. This must therefore come after that call. The kept handler
        // runs first, then the day's payment types are read; an empty one is skipped.
        auto calculos = f.beforePrint;
        f.beforePrint = [this, calculos](bool& print) {
            if (calculos) calculos(print);
            RLBand27BeforePrint();
        };
        ReportBand& s = r.addBand(QStringLiteral("RLBand25"), BandKind::Summary, 120);
        // The grand total has its own memos, RLMemo7 and RLMemo8, which the day's handler leaves
        // alone.
        rel_cupom::ResumoCupons(r, s, {QStringLiteral("Geral"), QStringLiteral("RLMemo7"), QStringLiteral("RLMemo8"), QStringLiteral("rlMargemMedia2"),
                            QStringLiteral("rlPorcAcrescimo12"), QStringLiteral("rlPorcDesconto12"), QStringLiteral("rlTicket2")});
    }
}

// Takes the day from the report's current record, so it gives the right result only while that
// day's footer is being prepared.
void TfRelCupomResumidoPeriodo::RLBand27BeforePrint()
{
    Report& r = RLCupomAgrupadoDia();
    ReportControl& texto = r.control(QStringLiteral("RLMemo9"));
    ReportControl& valor = r.control(QStringLiteral("RLMemo10"));
    // The same two memos serve each day in turn. Resetting them to their headings first means that
    // a return without data leaves an empty list, not the figures of the day before.
    texto.lines = QStringList{QStringLiteral("     Tipo de Pagamento ")};
    valor.lines = QStringList{QStringLiteral("   Valor ")};
    const QDate dia = r.field(QStringLiteral("DATA")).toDate();
    // Both ends must be set; with just one of them the query falls back to the single day.
    const bool periodo = dInicio.isValid() && dFim.isValid();
    // Works on a copy, because andWhere adds to the fragment. On the member itself the conditions
    // would pile up: the second day would ask for CU.DATA equal to both days and find nothing.
    SqlFragment doDia = sSqlComplemento;
    doDia.andWhere(QStringLiteral("CU.DATA = ?"), dia);
    // The period picks the receipts of the listing and doDia narrows them to the sale date. For a
    // listing from the 1st to the 31st, the footer of the 5th asks for 1 to 31 with CU.DATA = 5.
    // With bDataCaixa the period means cash days, so passing the 5th as the period would lose
    // receipts sold that day but booked on another. Without a period the range is 5 to 5 and the
    // cash-day flag is dropped.
    if (!DMClient
        || !DMClient->SelecionaCupomPagamentosPeriodo(periodo ? dInicio : dia, periodo ? dFim : dia, doDia, true, periodo && bDataCaixa))
        return;
    // Reads the rows that the query above left in sds_Con_2Camadas, so no other use of that data
    // set may come between the two calls.
    PreencheMemosTipoPagamento(texto, valor, {{QStringLiteral("     Tipo de Pagamento "), QStringLiteral("   Valor ")}},
                               *DMClient->sds_Con_2Camadas, QStringLiteral("DESCRICAO"), QStringLiteral("VALORPAGTO"), 35, 18);
}
