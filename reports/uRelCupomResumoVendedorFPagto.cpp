/*
 * Builds the layouts once in the constructor and binds them to two datasets: dsRel feeds the
 * payment-form layouts, dsCupomHora the three chart layouts. The chart layouts come from one loop
 * over a constant table, so their bands and columns differ just by what a table row says. Control
 * names carry the row's suffix or chart name, and later steps find controls again by those names.
 * The charts stay empty until a layout's beforePrint calls PreencheGrafico, which walks the same
 * dataset the layout prints from and then puts its cursor back.
 */
#include "reports/uRelCupomResumoVendedorFPagto.h"

#include "platform/ClientDataSet.h"
#include "reports/RelCupomLayouts.h"

namespace rel_cupom_fpagto {

// The title band of a layout with its description line.
ReportBand& Titulo(TfFormBaseRelatorio& f, Report& r, const QString& banda, const QString& rotulo, const QString& titulo,
                   const QString& descricao)
{
    // The reference points at the band AddTitulo has just put into the layout, so the changes
    // below act on the layout itself.
    ReportBand& t = f.AddTitulo(r, banda, rotulo, titulo);
    // The description takes the whole usable width, so the page size and margins of the layout
    // have to be settled before this call.
    rel_cupom::MemoDescricao(t, descricao, {0, 26, TfFormBaseRelatorio::LarguraUtil(r), 14}).wordWrap = true;
    // The memo covers 26 to 40, so a height of 44 leaves four pixels between it and the bottom
    // border.
    t.height = 44;
    t.borders.bottom = true;
    return t;
}

// One chart layout as plain literals. The texts titulo, rotuloGrupo, tituloGrafico and eixo are
// read as UTF-8 and may hold accents; the other strings are read as Latin-1 and have to stay
// ASCII, or they would come out garbled.
struct TGrafico {
    const char* layout;
    const char* sistema;
    const char* titulo;
    const char* descricao;
    const char* sufixo;
    const char* rotuloGrupo;
    const char* campoGrupo;
    const char* grafico;
    const char* tituloGrafico;
    const char* eixo;
    bool legenda;
};

// The sufixo must differ from row to row, because it is appended to the band and control names.
// The campoGrupo is just the field printed in the group header; the loop groups by HORA for each
// row, so the weekday layout prints DIASEMANA while it breaks on HORA.
const TGrafico kGraficos[] = {
    {"RLReport1", "rlSistema2", "Relatório de Vendas Agrupado por Hora de Emissão", "RLLabel33", "Hora", "Hora:", "HORA", "DBChart1",
     "Gráfico de Vendas Agrupado por Hora", "Hora", false},
    {"RLReport2", "rlSistema3", "Relatório de Vendas Agrupado por Dia", "RLLabel49", "Dia", "Dia:", "HORA", "DBChart2",
     "Gráfico de Vendas Agrupado por Dia", "Dia", false},
    {"RLReport3", "rlSistema4", "Relatório de Vendas Agrupado por Dia da Semana", "RLLabel66", "DiaSemana", "Dia da Semana:",
     "DIASEMANA", "DBChart3", "Gráfico de Vendas Agrupado por Dia da Seman", "Dia da Semana", true},
};

}  // namespace rel_cupom_fpagto

namespace rcf = rel_cupom_fpagto;

// Needs both datasets to be obtainable by name, but not open: rows are read when a layout prints.
// The first layout is built by hand, the commission layout by a shared helper, the chart layouts
// by the loop.
TfRelCupomResumoVendedorFPagto::TfRelCupomResumoVendedorFPagto(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumoVendedorFPagto"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsResumoCupomVendedorFPagto")));
    dsCupomHora.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelCupomHora")));
    const QString v = QStringLiteral("#,##0.00");
    {
        Report& r = RLReport();
        rcf::Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                    QStringLiteral("Relatório de Vendedor(a) resumido por Formas de Pagamento."), QStringLiteral("RLPeriodo"));
        // Created ahead of the group bands because Colunas takes the heading band and the detail
        // band together.
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 14);
        // By the salesperson's id: two named alike are two groups.
        r.addGroup(QStringLiteral("RLGroupVendedor"), QStringLiteral("ID_VENDEDOR"));
        ReportBand& g = r.addBand(QStringLiteral("RLBandVendedor"), BandKind::GroupHeader, 40, QStringLiteral("RLGroupVendedor"));
        g.borders.bottom = true;
        // A salesperson whose payment forms run over a page end gets the name and column headings
        // again on the next page.
        g.repeatOnNewPage = true;
        g.addDBText(QStringLiteral("RLDBIDVendedor"), {0, 3, 160, 14}, QStringLiteral("ID_VENDEDOR")).caption = QStringLiteral("ID Vendedor ");
        g.addDBText(QStringLiteral("RLDBNomeVendedor"), {170, 3, 500, 14}, QStringLiteral("NOMEVENDEDOR")).caption =
            QStringLiteral(" Nome do Vendedor ");
        rel_cupom::Colunas(g, 22, det, QString(),
                           {{QStringLiteral("ID Forma Pagto."), QStringLiteral("ID_FORMAPAGAMENTO"), 100},
                            {QStringLiteral("Forma de Pagamentos"), QStringLiteral("DESCR_FORMAPAGAMENTO"), 360},
                            {QStringLiteral("Valor do Cupom"), QStringLiteral("xValorNota"), 120, v, true}});
        ReportBand& f = r.addBand(QStringLiteral("RLBandTotalVendedor"), BandKind::GroupFooter, 18, QStringLiteral("RLGroupVendedor"));
        f.borders.top = true;
        // The sum starts at 200 and is 377 wide, so it ends at 577, three pixels inside the 580
        // that the column widths 100, 360 and 120 add up to. The grand total below ends there too
        // (150 + 427); a changed column width means changing both.
        rel_receber::Somas(f, {{QStringLiteral("rlTotalFormas"), QStringLiteral("Total Formas de Pagamentos: "), QStringLiteral("xValorNota"),
                                200, 2, 377}});
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 20);
        s.borders.top = true;
        rel_receber::Somas(s, {{QStringLiteral("rlTotalGeralFormas"), QStringLiteral("Total Geral Formas de Pagamentos: "),
                                QStringLiteral("xValorNota"), 150, 3, 427}});
    }
    // The payment form's name gives up 100 of its 360 pixels to make room for the rate and the
    // amount to pay; the five widths add up to 670.
    rel_cupom::LayoutComissao(*this, dsRel,
                              {QStringLiteral("Relatório de Comissão Vendedor(a) resumido  por Formas de  Pagamento"),
                               {{QStringLiteral("ID Forma Pagto."), QStringLiteral("ID_FORMAPAGAMENTO"), 90},
                                {QStringLiteral("Forma de Pagamentos"), QStringLiteral("DESCR_FORMAPAGAMENTO"), 260},
                                {QStringLiteral("Valor do Cupom"), QStringLiteral("xValorNota"), 120, v, true},
                                {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 80, QStringLiteral("0.00 %"), true},
                                {QStringLiteral("Valor a ser Pago"), QStringLiteral("xCalculoComissao"), 120, v, true}},
                               QStringLiteral("xValorNota"), QStringLiteral("Total Formas de Pagamentos: "),
                               QStringLiteral("Total Geral Formas de Pagamentos: ")});
    // Each pass adds one complete layout, and the names built from suf keep its controls apart
    // from those of the other passes.
    for (const rcf::TGrafico& gr : rcf::kGraficos) {
        const QString suf = QString::fromLatin1(gr.sufixo);
        Report& r = AddLayout(QString::fromLatin1(gr.layout), QString::fromLatin1(gr.sistema));
        // An added layout is bound here to the summed receipts, not to dsRel.
        r.setDataSource(&dsCupomHora);
        rcf::Titulo(*this, r, QStringLiteral("RLBandTitulo") + suf, QStringLiteral("rlTitulo") + suf, QString::fromUtf8(gr.titulo),
                    QString::fromLatin1(gr.descricao));
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe") + suf, BandKind::Detail, 14);
        const QString grupo = QStringLiteral("RLGroup") + suf;
        // The key is HORA whatever campoGrupo says, the same field that labels the bars.
        r.addGroup(grupo, QStringLiteral("HORA"));
        ReportBand& g = r.addBand(QStringLiteral("RLBandGrupo") + suf, BandKind::GroupHeader, 36, grupo);
        g.addDBText(QStringLiteral("RLDBGrupo") + suf, {0, 3, 300, 14}, QString::fromLatin1(gr.campoGrupo)).caption =
            QString::fromUtf8(gr.rotuloGrupo) + QLatin1Char(' ');
        r.control(QStringLiteral("RLDBGrupo") + suf).setBold();
        rel_cupom::Colunas(g, 20, det, suf,
                           {{QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), 130, v, true},
                            {QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO"), 130, v, true},
                            {QStringLiteral("Desconto"), QStringLiteral("DESCONTO"), 130, v, true},
                            {QStringLiteral("Total Liquído"), QStringLiteral("TOTALLIQUIDO"), 140, v, true},
                            {QStringLiteral("Qtde. Vendas"), QStringLiteral("QTDEVENDAS"), 100, QStringLiteral("0"), true}});
        // The height of 330 has to hold the totals from 18, the chart from 40 to 310 and the axis
        // caption from 312 to 326.
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumo") + suf, BandKind::Summary, 330);
        s.borders.top = true;
        s.addLabel(QStringLiteral("rlCapTotalGeral") + suf, {0, 3, 90, 14}, QStringLiteral("Total Geral: ")).setBold();
        // Each sum starts where its column does, at the running total of the widths above (0, 130,
        // 260, 390, 530), and is three pixels narrower than the column: 127 under 130, 137 under
        // 140, 97 under 100.
        rel_receber::Somas(s, {{QStringLiteral("rlSomaTotalBruto") + suf, QString(), QStringLiteral("xTotalBruto"), 0, 18, 127},
                               {QStringLiteral("rlSomaAcrescimo") + suf, QString(), QStringLiteral("xAcrescimo"), 130, 18, 127},
                               {QStringLiteral("rlSomaDesconto") + suf, QString(), QStringLiteral("xDesconto"), 260, 18, 127},
                               {QStringLiteral("rlSomaTotalLiquido") + suf, QString(), QStringLiteral("xTotalLiquido"), 390, 18, 137},
                               {QStringLiteral("rlSomaQtdeVendas") + suf, QString(), QStringLiteral("xQtdeVendas"), 530, 18, 97}});
        // The number of sales is a whole number, so its total gets the mask of its column in place
        // of a money format.
        r.control(QStringLiteral("rlSomaQtdeVendas") + suf).mask = QStringLiteral("0");
        // Added without data; PreencheGrafico looks it up by this name, so both must use
        // gr.grafico.
        ReportControl& c = s.addChart(QString::fromLatin1(gr.grafico), {20, 40, 560, 270}, ReportChartKind::Bar);
        c.caption = QString::fromUtf8(gr.tituloGrafico);
        ReportControl& eixo = s.addLabel(QString::fromLatin1(gr.grafico) + QStringLiteral("Eixo"), {20, 312, 560, 14},
                                         QString::fromUtf8(gr.eixo));
        eixo.alignment = Qt::AlignHCenter | Qt::AlignTop;
        s.addLabel(QString::fromLatin1(gr.grafico) + QStringLiteral("EixoVertical"), {584, 40, 120, 14}, QStringLiteral("Quantidade"));
        // The bars are labelled with the raw HORA value, so the weekday layout needs this key from
        // number to day name.
        if (gr.legenda)
            s.addMemo(QString::fromLatin1(gr.grafico) + QStringLiteral("Legenda"), {584, 60, 130, 100},
                      {QStringLiteral("0 - DOMINGO"), QStringLiteral("1 - SEGUNDA"), QStringLiteral("2 - TERÇA"),
                       QStringLiteral("3 - QUARTA"), QStringLiteral("4 - QUINTA"), QStringLiteral("5 - SEXTA"),
                       QStringLiteral("6 - SÁBADO")});
        Report* self = &r;
        const QString nome = QString::fromLatin1(gr.grafico);
        // Filling waits until printing because the dataset may be opened or filtered after the
        // form is built. The lambda copies the pointer and the name, since the loop's locals are
        // gone by then; its flag is left untouched, so the layout prints whatever the chart holds.
        r.beforePrint = [this, self, nome](bool&) { PreencheGrafico(*self, nome); };
    }
}

// Adds one label and one value per row, in dataset order and without merging: rows 8 with 3 sales
// and 9 with 5 give the labels "8", "9" and the values 3, 5. The chart named must exist in the
// layout passed in.
void TfRelCupomResumoVendedorFPagto::PreencheGrafico(Report& r, const QString& grafico)
{
    ReportControl& c = r.control(grafico);
    // Clearing comes before the dataset check, so a second print does not double the bars and a
    // closed dataset leaves an empty chart, not the previous one.
    c.chartLabels.clear();
    c.chartValues.clear();
    TClientDataSet* ds = dsCupomHora.DataSet();
    if (!ds || !ds->Active()) return;
    // The layout prints from this same dataset, and the loop leaves the cursor at the end. Without
    // the saved position, the rows to be printed could be skipped.
    const int atual = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        c.chartLabels << ds->FieldByName(QStringLiteral("HORA")).AsString();
        c.chartValues.push_back(ds->FieldByName(QStringLiteral("QTDEVENDAS")).AsFloat());
    }
    // A position of zero or less names no row, so nothing is restored then.
    if (atual > 0) ds->SetRecNo(atual);
}
