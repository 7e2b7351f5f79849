/*
 * Lays out two landscape reports over one lot dataset, both built the same way: a header with
 * picture and company lines, a group per QUADRA, coloured detail lines, group sums and a closing
 * summary. In each layout one column table feeds both the headings with their detail fields and
 * the sums, so these stay in step. The constructor builds everything and loads the picture, while
 * PreencheEmpresa writes the company lines afterwards by control name. Colours are not fixed at
 * build time: a handler on the detail band sets them from STATUS as the lines are printed.
 */
#include "reports/uRelLotesAnalise.h"

#include "data/lots/uDMLoteamentoClient.h"
#include "platform/ClientDataSet.h"
#include "reports/RelLotesImpressao.h"

#include <memory>

namespace {

// The header of both layouts: title, development, its picture, the company lines and logo.
void Cabecalho(TfRelLotesAnalise& f, Report& r, const QString& sufixo, const QImage& foto, bool valores)
{
    ReportBand& h = r.addBand(QStringLiteral("RLBandCabecalho") + sufixo, BandKind::PageHeader, 100);
    h.borders.bottom = true;
    // The right-hand blocks are placed from this width, so the page must already be landscape when
    // the header is built. With w = 1000 the company lines run from 520 to 890 and the logo from
    // 900 to 1000.
    const qreal w = TfFormBaseRelatorio::LarguraUtil(r);
    // The image control is added even when foto is a null image, so the rest of the header keeps
    // its place.
    h.addImage(QStringLiteral("RLDBFOTO") + sufixo, {0, 4, 130, 90}, foto).stretch = true;
    QFont grande = r.font;
    grande.setPointSizeF(12);
    grande.setBold(true);
    h.addLabel(QStringLiteral("rlTituloAnalise") + sufixo, {140, 4, 420, 20}, QStringLiteral("Análise do Empreendimento")).setFont(grande);
    h.addDBText(QStringLiteral("RLDBNOMEEMPREEND") + sufixo, {140, 28, 420, 18}, QStringLiteral("NOMEEMPREEND")).setFont(grande);
    if (valores) {
        // Only the values layout prints the date, because its received and outstanding amounts
        // depend on the day.
        ReportControl& ate = h.addSystemInfo(QStringLiteral("rlValoresAte"), {140, 52, 300, 14}, SystemInfoKind::Date,
                                             QStringLiteral("Valores até dia : "));
        ate.setBold();
    }
    // The company labels take their suffix from the flag, not from sufixo, by the same rule
    // PreencheEmpresa uses to find them. The two arguments therefore have to agree: an empty
    // suffix with false, "Valores" with true.
    const QString s = valores ? QStringLiteral("Valores") : QString();
    qreal y = 4;
    for (const char* nome : {"rlRazaoSocial", "rlNomeFantasia", "rlEndereco", "rlSiteEmail"}) {
        ReportControl& c = h.addLabel(QString::fromLatin1(nome) + s, {w - 480, y, 370, 14}, QString());
        c.alignment = Qt::AlignRight | Qt::AlignTop;
        y += 16;
    }
    h.addImage(QStringLiteral("rlLogoEmpresaAnalise") + sufixo, {w - 100, 4, 100, 70}, TfFormBaseRelatorio::LogoEmpresa()).stretch = true;
}

// Paints the listed fields of each detail line in the colour of its lot's status.
void Cores(Report& r, ReportBand& d, const QStringList& campos, bool valores)
{
    // The controls are looked up once, while the layout is being built, so Cores has to run after
    // Colunas has filled the detail band. Each name in campos must match a field shown there.
    std::vector<ReportControl*> controles;
    for (const QString& c : campos) controles.push_back(&r.control(QStringLiteral("RLDB") + c));
    Report* rp = &r;
    // The handler holds plain pointers to the report and its controls. They must outlive it, so
    // the bands cannot be cleared or rebuilt later without installing a new handler. Its bool
    // argument is left untouched.
    d.beforePrint = [rp, controles, valores](bool&) {
        // Trimming lets a status padded with blanks, such as "V  ", match the one-letter
        // comparison in CorStatus.
        const QColor cor = TfRelLotesAnalise::CorStatus(rp->field(QStringLiteral("STATUS")).toString().trimmed(), valores);
        // Returning early leaves the colour set by an earlier line. In RLReport a lot with status
        // E after one with V therefore prints navy, while in the values layout the same lot prints
        // black.
        if (!cor.isValid()) return;
        for (ReportControl* c : controles) c->color = cor;
    };
}

}  // namespace

// The comparison is exact and case-sensitive, so the caller trims the text first and a lowercase
// "v" gives an invalid colour. E has a colour only when valores is true.
QColor TfRelLotesAnalise::CorStatus(const QString& status, bool valores)
{
    if (status == QLatin1String("V")) return QColor(0, 0, 128);
    if (status == QLatin1String("D")) return QColor(0, 128, 0);
    if (status == QLatin1String("R")) return QColor(255, 0, 0);
    if (valores && status == QLatin1String("E")) return QColor(0, 0, 0);
    return QColor();
}

// The picture is fetched first because both headers receive it as they are built. The two layouts
// then follow the same sequence: source, header, group, columns, colours, sums, totals and footer.
TfRelLotesAnalise::TfRelLotesAnalise(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLotesAnalise"));
    TClientDataSet* lotes = DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr;
    dsRel.SetDataSet(lotes);
    // The picture of the development of the current lot.
    QImage foto;
    // The order of the tests matters: the pointer is checked before it is used, and the row's
    // fields are read only from an open dataset that has rows. If a test fails, foto stays null
    // and the layouts are still built.
    if (lotes && lotes->Active() && !lotes->IsEmpty()) {
        TDMLoteamentoClient& m = *DMLoteamentoClient;
        // The key is the development together with the company, taken from the row current at this
        // moment. The list must be positioned before the report is created, since moving it later
        // does not change the picture.
        if (m.SelecionarFoto_Empreendimento(lotes->FieldByName(QStringLiteral("ID_EMPREENDIMENTO")).AsInteger(),
                                            lotes->FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger())) {
            TField* f = m.cdsFoto_Empreendimento->FindField(QStringLiteral("FOTO"));
            // A missing field or a null value skips the load, and bytes that are not a readable
            // image leave foto null, so none of these cases stops the report.
            if (f && !f->IsNull()) foto.loadFromData(f->Value().toByteArray());
        }
    }

    // ---- RLReport: with the commission
    Report& r = RLReport();
    r.setLandscape();
    // Drops whatever bands RLReport already holds, so it must come before the first band added
    // here; a reference to an earlier band would no longer be valid. The second layout is created
    // new and needs no such step.
    r.bands.clear();
    r.setDataSource(&dsRel);
    Cabecalho(*this, r, QString(), foto, false);
    // A new block starts when QUADRA changes from one row to the next, so the list has to arrive
    // ordered by it. Rows A, A, B, A would give three blocks, with two separate sums for A. The
    // header and footer bands below refer to this group by name.
    r.addGroup(QStringLiteral("RLGroupQuadra"), QStringLiteral("QUADRA"));
    ReportBand& g = r.addBand(QStringLiteral("RLBandQuadra"), BandKind::GroupHeader, 52, QStringLiteral("RLGroupQuadra"));
    g.borders.bottom = true;
    ReportControl& q = g.addDBText(QStringLiteral("RLDBQUADRA"), {0, 3, 300, 14}, QStringLiteral("QUADRA"));
    q.caption = QStringLiteral("Quadra : ");
    q.setBold();
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // In a two-line heading the second string is read first: "Plano de " and then "Pagamento". The
    // widths add up to 1020, so a wider column should take its space from another. The same table
    // goes to Colunas and to both Somas calls, which is why it is kept in a variable.
    const std::vector<rel_lotes::TColunaLote> colunas{
        {QStringLiteral("Lote Nº"), QString(), QStringLiteral("LOTE_NUM"), 45},
        {QStringLiteral("Área Lote"), QString(), QStringLiteral("AREA"), 60, true},
        {QStringLiteral("Valor m²"), QString(), QStringLiteral("VALOR_METRO2"), 65, true},
        {QStringLiteral("Valor do Lote"), QString(), QStringLiteral("xValor_Lote"), 85, true},
        {QStringLiteral("Cliente"), QString(), QStringLiteral("NOMECLIENTE"), 160},
        {QStringLiteral("Vendedor / Corretor"), QString(), QStringLiteral("NOMEVENDEDOR"), 130},
        {QStringLiteral("Status"), QString(), QStringLiteral("xStatus"), 75},
        {QStringLiteral("Pagamento"), QStringLiteral("Plano de "), QStringLiteral("QUANTIDADE_PARCELAS"), 70, false, true},
        {QStringLiteral("Entrada"), QString(), QStringLiteral("xValor_Entrada"), 80, true},
        {QStringLiteral("Parcelas"), QStringLiteral("Valor das"), QStringLiteral("xValor_Parcela"), 80, true},
        {QStringLiteral("Financiado"), QStringLiteral("Valor"), QStringLiteral("xValor_Financiado"), 90, true},
        {QStringLiteral("Comissão"), QString(), QStringLiteral("xComissaoPaga"), 80, true}};
    // The headings start at y = 21, below the QUADRA text, which ends at 17.
    rel_lotes::Colunas(g, 21, d, colunas);
    // Three columns are left out and keep their own colour: the salesperson, the financed value
    // and the commission. A new column is coloured only if its field is added to this list.
    Cores(r, d,
          {QStringLiteral("QUANTIDADE_PARCELAS"), QStringLiteral("xValor_Entrada"), QStringLiteral("VALOR_METRO2"), QStringLiteral("LOTE_NUM"),
           QStringLiteral("NOMECLIENTE"), QStringLiteral("xValor_Lote"), QStringLiteral("xStatus"), QStringLiteral("AREA"),
           QStringLiteral("xValor_Parcela")},
          false);
    // Carries the same group name as the header band, which ties the sums to one QUADRA.
    ReportBand& rq = r.addBand(QStringLiteral("RLBandSomaQuadra"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupQuadra"));
    rq.borders.top = true;
    rel_lotes::Somas(rq, colunas, QStringLiteral("rlSomaQuadra_"), QStringLiteral("Total Quadra : "), QStringLiteral("xValor_Lote"),
                     {QStringLiteral("xValor_Lote"), QStringLiteral("xValor_Entrada"), QStringLiteral("xValor_Parcela"),
                      QStringLiteral("xValor_Financiado"), QStringLiteral("xComissaoPaga")});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 74);
    s.borders.top = true;
    // The closing line sums four fields. The lot value is summed per QUADRA only, and the lot
    // totals appear in the labels below.
    rel_lotes::Somas(s, colunas, QStringLiteral("rlTotalGeral_"), QStringLiteral("TOTAL GERAL : "), QStringLiteral("xValor_Entrada"),
                     {QStringLiteral("xValor_Entrada"), QStringLiteral("xValor_Parcela"), QStringLiteral("xComissaoPaga"),
                      QStringLiteral("xValor_Financiado")});
    // These values are not calculated here: each label is filled by name from outside. They start
    // at 22, leaving the top of the band to the sums.
    rel_lotes::Totais(s,
                      {{QStringLiteral("Quantidade de Lotes :"), QStringLiteral("rlQuantidadeDisp")},
                       {QStringLiteral("Quantidade Vendido :"), QStringLiteral("rlQuantidadeVendidaDisp")},
                       {QStringLiteral("Quantidade disponível :"), QStringLiteral("rlQuantidadeAVenderDisp")},
                       {QStringLiteral("Total Custo :"), QStringLiteral("rlTotalCustoDisp")},
                       {QStringLiteral("Total Custo Vendido :"), QStringLiteral("rlTotalCustoVendidoDisp")},
                       {QStringLiteral("Total Custo disponível :"), QStringLiteral("rlTotaCustoAVenderDisp")}},
                      22);
    AddRodape(r, QStringLiteral("RLBandFooter"), QStringLiteral("rlSistema"), true);

    // ---- RLReportValores: with what was received and what is still to receive
    auto valores = std::make_unique<Report>(QStringLiteral("RLReportValores"));
    // The reference is taken before the pointer is moved. Moving a unique_ptr does not move the
    // Report, so v stays valid while valores becomes null.
    Report& v = *valores;
    // From here the form's list owns the layout, and RLReportValores() gets it by the name given
    // to the constructor.
    reports_.push_back(std::move(valores));
    v.setLandscape();
    v.setDataSource(&dsRel);
    Cabecalho(*this, v, QStringLiteral("Valores"), foto, true);
    v.addGroup(QStringLiteral("RLGroupQuadraValores"), QStringLiteral("QUADRA"));
    ReportBand& gv = v.addBand(QStringLiteral("RLBandQuadraValores"), BandKind::GroupHeader, 52, QStringLiteral("RLGroupQuadraValores"));
    gv.borders.bottom = true;
    // The same control name as in RLReport is possible because controls are looked up within one
    // Report. The RLDB names used by Cores also recur for this reason.
    ReportControl& qv = gv.addDBText(QStringLiteral("RLDBQUADRA"), {0, 3, 300, 14}, QStringLiteral("QUADRA"));
    qv.caption = QStringLiteral("Quadra : ");
    qv.setBold();
    ReportBand& dv = v.addBand(QStringLiteral("RLBandDetalheValores"), BandKind::Detail, 15);
    // Unlike the first table, this one has no salesperson or commission, and it ends with the open
    // balance, the received amount and the amount to receive. Several widths are smaller to make
    // room; the total is 1030.
    const std::vector<rel_lotes::TColunaLote> colunasV{
        {QStringLiteral("Lote Nº"), QString(), QStringLiteral("LOTE_NUM"), 45},
        {QStringLiteral("Área Lote"), QString(), QStringLiteral("AREA"), 60, true},
        {QStringLiteral("Valor m²"), QString(), QStringLiteral("VALOR_METRO2"), 65, true},
        {QStringLiteral("Valor do Lote"), QString(), QStringLiteral("xValor_Lote"), 85, true},
        {QStringLiteral("Cliente"), QString(), QStringLiteral("NOMECLIENTE"), 157},
        {QStringLiteral("Status"), QString(), QStringLiteral("xStatus"), 75},
        {QStringLiteral("Pagamento"), QStringLiteral("Plano de "), QStringLiteral("QUANTIDADE_PARCELAS"), 68, false, true},
        {QStringLiteral("Entrada"), QString(), QStringLiteral("xValor_Entrada"), 75, true},
        {QStringLiteral("Parcelas"), QStringLiteral("Valor das"), QStringLiteral("xValor_Parcela"), 75, true},
        {QStringLiteral("Financiado"), QStringLiteral("Valor"), QStringLiteral("xValor_Financiado"), 85, true},
        {QStringLiteral("Aberto"), QStringLiteral("Saldo"), QStringLiteral("xSaldoAbertoAReceber"), 80, true},
        {QStringLiteral("Recebido"), QStringLiteral("Valor"), QStringLiteral("xValorRecebido"), 80, true},
        {QStringLiteral("Receber"), QStringLiteral("Valor à"), QStringLiteral("xValorAReceber"), 80, true}};
    rel_lotes::Colunas(gv, 21, dv, colunasV);
    // The client, the financed value, the received amount and the amount to receive keep their own
    // colour here. The last argument turns on the black used for status E.
    Cores(v, dv,
          {QStringLiteral("LOTE_NUM"), QStringLiteral("AREA"), QStringLiteral("VALOR_METRO2"), QStringLiteral("xValor_Lote"),
           QStringLiteral("xStatus"), QStringLiteral("QUANTIDADE_PARCELAS"), QStringLiteral("xValor_Entrada"), QStringLiteral("xValor_Parcela"),
           QStringLiteral("xSaldoAbertoAReceber")},
          true);
    ReportBand& rqv = v.addBand(QStringLiteral("RLBandSomaQuadraValores"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupQuadraValores"));
    rqv.borders.top = true;
    // Each field summed here is also a column of colunasV. A field removed from that table has to
    // leave this list and the one in the summary too.
    rel_lotes::Somas(rqv, colunasV, QStringLiteral("rlSomaQuadra_"), QStringLiteral("Total Quadra : "), QStringLiteral("xValor_Lote"),
                     {QStringLiteral("xValor_Lote"), QStringLiteral("xValor_Entrada"), QStringLiteral("xValor_Parcela"),
                      QStringLiteral("xValor_Financiado"), QStringLiteral("xSaldoAbertoAReceber"), QStringLiteral("xValorRecebido"),
                      QStringLiteral("xValorAReceber")});
    ReportBand& sv = v.addBand(QStringLiteral("RLBandSumarioValores"), BandKind::Summary, 74);
    sv.borders.top = true;
    rel_lotes::Somas(sv, colunasV, QStringLiteral("rlTotalGeral_"), QStringLiteral("TOTAL GERAL : "), QStringLiteral("xValor_Entrada"),
                     {QStringLiteral("xValor_Entrada"), QStringLiteral("xValor_Parcela"), QStringLiteral("xSaldoAbertoAReceber"),
                      QStringLiteral("xValor_Financiado"), QStringLiteral("xValorRecebido"), QStringLiteral("xValorAReceber")});
    // The value names end in DispValores, where the first layout's end in Disp, so whoever fills
    // the totals must write each layout's set separately.
    rel_lotes::Totais(sv,
                      {{QStringLiteral("Quantidade de Lotes :"), QStringLiteral("rlQuantidadeDispValores"), QStringLiteral("rlQtdLotes")},
                       {QStringLiteral("Quantidade Vendido :"), QStringLiteral("rlQuantidadeVendidaDispValores"), QStringLiteral("rlQtdVendido")},
                       {QStringLiteral("Quantidade disponível :"), QStringLiteral("rlQuantidadeAVenderDispValores"),
                        QStringLiteral("rlQtdDisponivel")},
                       {QStringLiteral("Total Custo :"), QStringLiteral("rlTotalCustoDispValores"), QStringLiteral("rlTotalCustoValores")},
                       {QStringLiteral("Total Custo Vendido :"), QStringLiteral("rlTotalCustoVendidoDispValores"),
                        QStringLiteral("rlTotalCustoVendido")},
                       {QStringLiteral("Total Custo disponível :"), QStringLiteral("rlTotaCustoAVenderDispValores"),
                        QStringLiteral("rlTotalCustoDisponivel")}},
                      22);
    AddRodape(v, QStringLiteral("RLBandFooterValores"), QStringLiteral("rlSistema2"), false);
}

// Fills one layout per call, so printing both needs a call with false and another with true. The
// constructor does not call it, and until then the four lines are empty.
void TfRelLotesAnalise::PreencheEmpresa(bool valores)
{
    Report& r = valores ? RLReportValores() : RLReport();
    const QString s = valores ? QStringLiteral("Valores") : QString();
    r.control(QStringLiteral("rlRazaoSocial") + s).caption = CampoEmpresa(QStringLiteral("RAZAOSOCIAL"));
    r.control(QStringLiteral("rlNomeFantasia") + s).caption = CampoEmpresa(QStringLiteral("NOMEFANTASIA"));
    // The separators are fixed text, so an empty field still leaves its mark: without a number the
    // line keeps "Nº". A full one reads "Rua A  Nº 10  Centro  CEP:00000-000  Cidade -UF". The
    // city comes from municipioEmpresa_, not from CampoEmpresa, and must be set before this call.
    r.control(QStringLiteral("rlEndereco") + s).caption =
        CampoEmpresa(QStringLiteral("ENDERECO")) + QStringLiteral("  Nº ") + CampoEmpresa(QStringLiteral("ENDERECONUM")) + QStringLiteral("  ")
        + CampoEmpresa(QStringLiteral("BAIRRO")) + QStringLiteral("  CEP:") + CampoEmpresa(QStringLiteral("CEP")) + QStringLiteral("  ")
        + municipioEmpresa_ + QStringLiteral(" -") + CampoEmpresa(QStringLiteral("UF"));
    // The e-mail and the phone share one line, and " Fone:" stays even when FONE1 is empty.
    r.control(QStringLiteral("rlSiteEmail") + s).caption =
        CampoEmpresa(QStringLiteral("EMAIL1")) + QStringLiteral(" Fone:") + CampoEmpresa(QStringLiteral("FONE1"));
}
