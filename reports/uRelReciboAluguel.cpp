/*
 * Builds four rent receipts in code: helpers in the namespace place the bands and controls, and
 * the constructor combines them for each layout. A list of copies gives the helpers their
 * horizontal offsets, and a suffix of 1 or 2 keeps the control names of the two halves apart.
 * Three layouts read dsRel; just before one of them prints, its hook sums the rows and writes the
 * amount in words and the month into controls found by name. The fourth reads the form's own
 * dataset and takes both texts from its rows.
 */
#include "reports/uRelReciboAluguel.h"

#include "data/lots/uDM_Imob_Client.h"
#include "platform/ClientDataSet.h"
#include "shell/util/uFuncoes.h"

namespace rel_recibo_aluguel {

// Shared by the money columns and the totals, so that a column and its sum show the same two
// decimals.
const QString kMascara = QStringLiteral("#,##0.00");

// One column of a copy: caption, field, left edge and width inside the copy.
struct Coluna {
    // Converted as UTF-8 because the captions carry accents; the field name below is plain ASCII
    // and goes through Latin-1.
    const char* titulo;
    // Also becomes part of the control names (rlCol and rlDB plus the field), so a field may
    // appear once in the columns of a layout.
    const char* campo;
    // Relative to the copy, not to the page: the helpers add the copy's own x, which lets one
    // column list serve both halves.
    qreal x, w;
    // Marks a money column: caption and value are right-aligned and the value gets kMascara.
    bool valor;
};

// A copy inside the bands of a layout: via 1 is the company's on the left ("Via da Empresa"),
// 2 the client's on the right ("Via do Cliente"); a single-copy layout has via 0.
struct Copia {
    // Offset of the copy inside the band; it is added to the x of the controls placed for this
    // copy.
    qreal x;
    qreal w;
    int via;
    // Suffix for control names: rlTitulo for a single copy, rlTitulo1 and rlTitulo2 for a pair.
    QString s() const { return via == 0 ? QString() : QString::number(via); }
};

// Hides the page header and footer that the layout already has. It must run before Rodape, which
// adds a page footer of its own: called afterwards, it would hide the receipt's footer too.
void EscondeBase(Report& r)
{
    for (auto& band : r.bands)
        if (band->kind == BandKind::PageHeader || band->kind == BandKind::PageFooter) band->visible = false;
}

// Works on a copy of the font, so the report's own font stays as it was for the other controls.
QFont Negrito(const QFont& base, qreal pontos)
{
    QFont f = base;
    f.setPointSizeF(pontos);
    f.setBold(true);
    return f;
}

// The copies of a layout: one over the whole width, or two halves.
std::vector<Copia> Copias(const Report& r, bool duas)
{
    // Measured at the time of the call, so the callers set the page size or the orientation first.
    const qreal w = TfFormBaseRelatorio::LarguraUtil(r);
    if (!duas) return {{0, w, 0}};
    // The two halves leave a gap of 12 between them: a usable width of 1012 gives 500 each, the
    // first at 0 and the second at 512.
    const qreal meia = (w - 12) / 2;
    return {{0, meia, 1}, {meia + 12, meia, 2}};
}

// Title, property kind and column captions of every copy.
void Titulo(Report& r, const std::vector<Copia>& copias, const std::vector<Coluna>& colunas, const QString& grupo = QString())
{
    // With a group name the same heading becomes that group's header and belongs to one rent;
    // without it, it is the title of the whole report. The band name is the same in both cases.
    ReportBand& b = grupo.isEmpty() ? r.addBand(QStringLiteral("RLBandTitulo"), BandKind::Title, 62)
                                    : r.addBand(QStringLiteral("RLBandTitulo"), BandKind::GroupHeader, 62, grupo);
    for (const Copia& c : copias) {
        const QString s = c.s();
        b.addLabel(QStringLiteral("rlTitulo") + s, {c.x, 0, c.w, 18}, QStringLiteral("Recibo de Aluguel"))
            .setFont(Negrito(r.font, 12))
            .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // A single copy has via 0 and gets no line saying whose copy it is; its space at 18 to 31
        // stays blank, so the lines below keep the same positions in every layout.
        if (c.via)
            b.addLabel(QStringLiteral("rlVia") + s, {c.x, 18, c.w, 13},
                       c.via == 1 ? QStringLiteral("Via da Empresa") : QStringLiteral("Via do Cliente"))
                .setBold()
                .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        b.addLabel(QStringLiteral("rlTipoImovelTitulo") + s, {c.x, 32, 80, 13}, QStringLiteral("Tipo do Imóvel:")).setBold();
        b.addDBText(QStringLiteral("rlTipoImovel") + s, {c.x + 82, 32, c.w - 82, 13}, QStringLiteral("TIPOIMOVEL"));
        for (const Coluna& k : colunas) {
            // The caption uses the x and width that Detalhe uses for the value, so passing the
            // same column list to both keeps them aligned.
            ReportControl& l = b.addLabel(QStringLiteral("rlCol") + QString::fromLatin1(k.campo) + s, {c.x + k.x, 48, k.w, 13},
                                          QString::fromUtf8(k.titulo));
            l.setBold();
            if (k.valor) l.alignment = Qt::AlignRight | Qt::AlignTop;
        }
        // Drawn at 61 with a height of 1, which ends exactly at the band height of 62; moving the
        // captions down means raising both.
        b.addShape(QStringLiteral("rlLinhaTitulo") + s, {c.x, 61, c.w, 1}, ShapeKind::HorizontalLine);
    }
}

// One detail line per charge in every copy (`obsSegundaLinha`: OBS on a line of its own).
void Detalhe(Report& r, const std::vector<Copia>& copias, const std::vector<Coluna>& colunas, bool obsSegundaLinha)
{
    // One row of text takes 14, so the band doubles to 28 when OBS has its own line.
    ReportBand& b = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, obsSegundaLinha ? 28 : 14);
    for (const Copia& c : copias)
        for (const Coluna& k : colunas) {
            const QString campo = QString::fromLatin1(k.campo);
            // The control is named after the field and the copy: xValor in the second half becomes
            // rlDBxValor2.
            ReportControl& d = b.addDBText(QStringLiteral("rlDB") + campo + c.s(), {c.x + k.x, 0, k.w, 13}, campo,
                                           k.valor ? kMascara : QString());
            if (k.valor) d.alignment = Qt::AlignRight | Qt::AlignTop;
        }
    // This line uses the name rlDBOBS, the same name an OBS column would get. A layout that lists
    // OBS among its columns therefore passes false, as the single-copy one does.
    if (obsSegundaLinha)
        for (const Copia& c : copias) b.addDBText(QStringLiteral("rlDBOBS") + c.s(), {c.x + 4, 14, c.w - 4, 13}, QStringLiteral("OBS"));
}

// The summary of a copy: the total, who paid, the amount in words, the month, the property, the
// dates and the company. `pago` is the payment date field, or empty for the line to fill by hand.
void Resumo(ReportBand& b, const Copia& c, const QFont& fonte, const QString& rotuloTotal, const QString& campoTotal,
            const QString& nomeTotal, const QString& nomeExtenso, const QString& nomeMes, bool pago, qreal y0 = 0)
{
    const QString s = c.s();
    qreal y = y0;
    b.addShape(QStringLiteral("rlLinhaResumo") + s, {c.x, y, c.w, 1}, ShapeKind::HorizontalLine);
    // The printed total sums campoTotal, while the words come from the field given to
    // preencheResumo; both must name the same field or figures and words would disagree.
    ReportControl& total = b.addDBResult(nomeTotal, {c.x, y + 3, c.w, 13}, campoTotal, ResultKind::Sum, kMascara);
    total.caption = rotuloTotal;
    total.font = Negrito(fonte, fonte.pointSizeF());
    total.alignment = Qt::AlignRight | Qt::AlignTop;
    y += 20;
    b.addLabel(QStringLiteral("rlRecebemos") + s, {c.x, y, 78, 13}, QStringLiteral("Recebemos de:"));
    b.addDBText(QStringLiteral("rlNomeCliente") + s, {c.x + 80, y, c.w - 80, 13}, QStringLiteral("NOMECLIENTE")).setBold();
    y += 15;
    b.addLabel(QStringLiteral("rlQuantia") + s, {c.x, y, 78, 13}, QStringLiteral("A Quantia de"));
    // Two lines high and wrapped, since an amount in words can outgrow one line of half a page; y
    // then advances by 28 to clear it.
    ReportControl& ext = b.addMemo(nomeExtenso, {c.x + 80, y, c.w - 80, 26});
    ext.wordWrap = true;
    ext.font = Negrito(fonte, fonte.pointSizeF());
    y += 28;
    b.addLabel(QStringLiteral("rlProveniente") + s, {c.x, y, 170, 13}, QStringLiteral("Proveniente do aluguel do mês:"));
    // Created empty: the month is written by the print hook or, in the grouped layout, read from a
    // field.
    b.addLabel(nomeMes, {c.x + 172, y, 80, 13}, QString()).setBold();
    y += 15;
    b.addLabel(QStringLiteral("rlSito") + s, {c.x, y, 34, 13}, QStringLiteral("sito à"));
    // The width leaves room at the right for the house number: the street ends 84 before the edge,
    // the label starts at 82 and the number fills the last 60.
    b.addDBText(QStringLiteral("rlEndereco") + s, {c.x + 36, y, c.w - 120, 13}, QStringLiteral("ENDERECO"));
    b.addLabel(QStringLiteral("rlNum") + s, {c.x + c.w - 82, y, 20, 13}, QStringLiteral("nº"));
    b.addDBText(QStringLiteral("rlEnderecoNum") + s, {c.x + c.w - 60, y, 60, 13}, QStringLiteral("ENDERECONUM"));
    y += 15;
    b.addLabel(QStringLiteral("rlVencido") + s, {c.x, y, 60, 13}, QStringLiteral("Vencido em"));
    b.addDBText(QStringLiteral("rlDtVencimento") + s, {c.x + 62, y, 70, 13}, QStringLiteral("DT_VENCIMENTO"), QStringLiteral("dd/mm/yyyy"));
    if (pago) {
        b.addLabel(QStringLiteral("rlPago") + s, {c.x + 140, y, 46, 13}, QStringLiteral("Pago em"));
        b.addDBText(QStringLiteral("rlDtPagamento") + s, {c.x + 188, y, 70, 13}, QStringLiteral("DT_PAGAMENTO"),
                    QStringLiteral("dd/mm/yyyy"));
    } else {
        b.addLabel(QStringLiteral("rlPago") + s, {c.x + 140, y, c.w - 140, 13},
                   QStringLiteral("Pago em:_________/________/_________________"));
    }
    y += 22;
    b.addDBText(QStringLiteral("rlRazaoEmpresa") + s, {c.x, y, c.w, 13}, QStringLiteral("RAZAOEMPRESA")).setBold();
    y += 14;
    b.addDBText(QStringLiteral("rlEnderecoEmpresa") + s, {c.x, y, c.w, 13}, QStringLiteral("ENDERECOEMPRESA"));
    y += 14;
    b.addDBText(QStringLiteral("rlMunicipio") + s, {c.x, y, c.w, 13}, QStringLiteral("MUNICIPO"));
}

// With y0 at 0 the last line of Resumo starts at 143 and ends at 156, so 170 leaves a margin of
// 14. A new line in Resumo needs this raised accordingly.
constexpr qreal kAlturaResumo = 170;

// The footer of a two-copy layout: a picture and the printing time under each copy.
void Rodape(Report& r, const std::vector<Copia>& copias)
{
    ReportBand& b = r.addBand(QStringLiteral("RLBandRodape"), BandKind::PageFooter, 40);
    for (const Copia& c : copias) {
        // The picture is stretched to the 60 by 34 box, so its own size does not affect the footer
        // height.
        b.addImage(QStringLiteral("rlImagemRodape") + c.s(), {c.x, 2, 60, 34}, TfFormBaseRelatorio::LogoEmpresa()).stretch = true;
        b.addSystemInfo(QStringLiteral("rlDataHora") + c.s(), {c.x + 66, 14, c.w - 66, 13}, SystemInfoKind::DateTime,
                        QStringLiteral("Data e Hora da Impressão : "));
    }
}

// The sum of a money field over the rows and the first row's due date; the cursor is put back.
Money Soma(TClientDataSet& ds, const QString& campo, QDate* vencimento)
{
    Money m;
    if (!ds.Active() || ds.IsEmpty()) return m;
    // Taken before First, because the loop ends past the last row and the position would be lost.
    const int atual = ds.RecNo();
    ds.First();
    // Only the first row's date is read, so the rows of one receipt are taken to share a due date.
    if (vencimento) *vencimento = ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate();
    // A missing field or a null value adds nothing instead of stopping the sum.
    for (; !ds.Eof(); ds.Next())
        if (TField* f = ds.FindField(campo); f && !f->IsNull()) m += f->AsMoney();
    // Goes to the first row when there was no record number to return to; otherwise the next line
    // restores the saved one.
    ds.First();
    if (atual > 0) ds.SetRecNo(atual);
    return m;
}

}  // namespace rel_recibo_aluguel

namespace rra = rel_recibo_aluguel;

QString TfRelReciboAluguel::MesReferencia(const QDate& vencimento)
{
    // An invalid date, as left by an empty dataset, gives an empty month on the receipt.
    if (!vencimento.isValid()) return QString();
    // Qt shortens the day where the earlier month lacks it, so 31/03/2027 goes back to 28/02/2027
    // and prints 02/2027 without skipping February.
    return vencimento.addMonths(-1).toString(QStringLiteral("MM/yyyy"));
}

TfRelReciboAluguel::TfRelReciboAluguel(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelReciboAluguel"));
    // The module pointer is read once, here, so it has to be set before the form is created;
    // otherwise dsRel has no dataset and preencheResumo skips the sum.
    dsRel.SetDataSet(DM_Imob_Client ? DM_Imob_Client->cdsRelRecibo : nullptr);

    // RLReport: one copy, opened by the receivables form.
    {
        Report& r = RLReport();
        // Set before Copias measures the width, because the last column below takes whatever is
        // left of it.
        r.pageSize = QSizeF(794, 560);
        rra::EscondeBase(r);
        r.setDataSource(&dsRel);
        const auto copias = rra::Copias(r, false);
        const qreal w = copias[0].w;
        const std::vector<rra::Coluna> colunas = {{"Descrição", "TIPO_LANCTO", 0, 200, false},
                                                  {"Valor", "xValor", 204, 80, true},
                                                  {"Desconto", "xDesconto", 288, 80, true},
                                                  {"Valor Liquído", "xTotaLiquido", 372, 90, true},
                                                  {"Observação", "OBS", 470, w - 470, false}};
        rra::Titulo(r, copias, colunas);
        rra::Detalhe(r, copias, colunas, false);
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, rra::kAlturaResumo);
        rra::Resumo(s, copias[0], r.font, QStringLiteral("Soma          : "), QStringLiteral("xValor"), QStringLiteral("rlSoma"),
                    QStringLiteral("rlValorExtenso"), QStringLiteral("rlMesRef"), true);
        // Runs at print time, when the opener has already selected the rows; in the constructor
        // the sum would be taken too early. The bool argument is left unnamed and unchanged.
        r.beforePrint = [this](bool&) {
            preencheResumo(RLReport(), "xValor", {QStringLiteral("rlValorExtenso")}, {QStringLiteral("rlMesRef")});
        };
    }
    // RLReport1: two copies of charges not paid yet.
    {
        Report& r = AddLayout(QStringLiteral("RLReport1"), QStringLiteral("rlSistema1"));
        r.setLandscape();
        rra::EscondeBase(r);
        r.setDataSource(&dsRel);
        const auto copias = rra::Copias(r, true);
        // The last column ends at 382, so half a page must be at least that wide; OBS goes to the
        // second detail line.
        const std::vector<rra::Coluna> colunas = {{"Descrição", "TIPO_LANCTO", 0, 150, false},
                                                  {"Valor", "xValor", 154, 70, true},
                                                  {"Desconto", "xDesconto", 228, 70, true},
                                                  {"Valor Liquído", "xTotaLiquido", 302, 80, true}};
        rra::Titulo(r, copias, colunas);
        rra::Detalhe(r, copias, colunas, true);
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, rra::kAlturaResumo);
        // The suffix yields rlValorExtenso1 and rlValorExtenso2, the very names listed in the hook
        // below; change them together.
        for (const auto& c : copias)
            rra::Resumo(s, c, r.font, QStringLiteral("Total:"), QStringLiteral("xTotaLiquido"), QStringLiteral("rlTotal") + c.s(),
                        QStringLiteral("rlValorExtenso") + c.s(), QStringLiteral("rlMesRef") + c.s(), false);
        rra::Rodape(r, copias);
        r.beforePrint = [this](bool&) {
            preencheResumo(RLReport1(), "xTotaLiquido", {QStringLiteral("rlValorExtenso1"), QStringLiteral("rlValorExtenso2")},
                           {QStringLiteral("rlMesRef1"), QStringLiteral("rlMesRef2")});
        };
    }
    // RLReport2: two copies of the payments of one day.
    {
        Report& r = AddLayout(QStringLiteral("RLReport2"), QStringLiteral("rlSistema2"));
        r.setLandscape();
        rra::EscondeBase(r);
        r.setDataSource(&dsRel);
        const auto copias = rra::Copias(r, true);
        // Six columns ending at 384. There is no OBS column and the second line is off, so this
        // layout does not print the remarks.
        const std::vector<rra::Coluna> colunas = {{"Descrição", "TIPO_LANCTO", 0, 110, false},
                                                  {"Valor", "xValor_Original", 112, 58, true},
                                                  {"Desconto", "xDesconto", 172, 52, true},
                                                  {"Juros", "sJuros", 226, 48, true},
                                                  {"Multa", "xMulta", 276, 48, true},
                                                  {"Valor Pago", "xValor", 326, 58, true}};
        rra::Titulo(r, copias, colunas);
        rra::Detalhe(r, copias, colunas, false);
        ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, rra::kAlturaResumo);
        for (const auto& c : copias)
            rra::Resumo(s, c, r.font, QStringLiteral("Total: "), QStringLiteral("xValor"), QStringLiteral("rlTotalPago") + c.s(),
                        QStringLiteral("rlValorExtensoPago") + c.s(), QStringLiteral("rlMesRefPago") + c.s(), true);
        rra::Rodape(r, copias);
        r.beforePrint = [this](bool&) {
            preencheResumo(RLReport2(), "xValor", {QStringLiteral("rlValorExtensoPago1"), QStringLiteral("rlValorExtensoPago2")},
                           {QStringLiteral("rlMesRefPago1"), QStringLiteral("rlMesRefPago2")});
        };
    }
    // rlReportCDS: one two-copy receipt per rent over the form's own rows.
    {
        // The fields are declared first and CreateDataSet then opens the empty dataset with them;
        // a field that a control of this layout reads must be in these lists. DT_PAGAMENTO is
        // absent because the summary is built with `pago` false.
        cdsDados_ = std::make_unique<TClientDataSet>(QStringLiteral("cdsDados"));
        for (const char* n : {"TIPOIMOVEL", "TIPO_LANCTO", "OBS", "NOMECLIENTE", "ENDERECO", "ENDERECONUM", "RAZAOEMPRESA",
                              "ENDERECOEMPRESA", "MUNICIPO", "sMesAno", "sTotalLiquido"})
            cdsDados_->AddField(QString::fromLatin1(n), TFieldType::ftString, 200);
        for (const char* n : {"xValor", "xDesconto", "xTotaLiquido"}) cdsDados_->AddField(QString::fromLatin1(n), TFieldType::ftBCD, 2);
        cdsDados_->AddField(QStringLiteral("DT_VENCIMENTO"), TFieldType::ftDate);
        cdsDados_->AddField(QStringLiteral("ID_ALUGUEL"), TFieldType::ftInteger);
        cdsDados_->CreateDataSet();
        dsDados_.SetDataSet(cdsDados_.get());

        Report& r = AddLayout(QStringLiteral("rlReportCDS"), QStringLiteral("rlSistemaCDS"));
        r.setLandscape();
        rra::EscondeBase(r);
        r.setDataSource(&dsDados_);
        // One receipt for each run of rows with the same ID_ALUGUEL, so the rows of a rent must be
        // adjacent.
        ReportGroup& g = r.addGroup(QStringLiteral("RLGroupAluguel"), QStringLiteral("ID_ALUGUEL"));
        // Puts each rent on a page of its own, with both copies side by side.
        g.newPage = true;
        const auto copias = rra::Copias(r, true);
        const std::vector<rra::Coluna> colunas = {{"Descrição", "TIPO_LANCTO", 0, 150, false},
                                                  {"Valor", "xValor", 154, 70, true},
                                                  {"Desconto", "xDesconto", 228, 70, true},
                                                  {"Valor Liquído", "xTotaLiquido", 302, 80, true}};
        rra::Titulo(r, copias, colunas, g.name);
        rra::Detalhe(r, copias, colunas, true);
        ReportBand& s = r.addBand(QStringLiteral("RLBandRodapeGrupo"), BandKind::GroupFooter, rra::kAlturaResumo, g.name);
        for (const auto& c : copias) {
            // Built like the other summaries and then adjusted: there is no print hook here, since
            // preencheResumo would add up the rows of all the rents together.
            rra::Resumo(s, c, r.font, QStringLiteral("Total:"), QStringLiteral("xTotaLiquido"), QStringLiteral("rlTotalCDS") + c.s(),
                        QStringLiteral("rlValorExtensoCDS") + c.s(), QStringLiteral("rlMesRefCDS") + c.s(), false);
            // The month and the words come with the rows.
            ReportControl& ext = r.control(QStringLiteral("rlValorExtensoCDS") + c.s());
            // Turns the memo into a field control, so the words printed are those stored with the
            // rent's rows.
            ext.kind = ControlKind::DBText;
            ext.dataField = QStringLiteral("sTotalLiquido");
            ReportControl& mes = r.control(QStringLiteral("rlMesRefCDS") + c.s());
            mes.kind = ControlKind::DBText;
            mes.dataField = QStringLiteral("sMesAno");
            // Restarts the sum with each rent; without it the totals would run on from one receipt
            // to the next.
            r.control(QStringLiteral("rlTotalCDS") + c.s()).resetGroup = g.name;
        }
        rra::Rodape(r, copias);
    }
}

// Defined here because the header only forward-declares TClientDataSet and the unique_ptr needs
// the complete type to delete it. dsDados_ is declared after the dataset and so is destroyed
// before it.
TfRelReciboAluguel::~TfRelReciboAluguel() = default;

// Takes one sum and one date and writes them to every copy, so both halves carry the same text.
// Rows of 1000.00 and 50.00 due on 05/03/2027 give the words for 1050.00 and the month 02/2027.
void TfRelReciboAluguel::preencheResumo(Report& r, const char* campoSoma, const QStringList& extensos, const QStringList& meses)
{
    QDate vencimento;
    Money soma;
    if (TClientDataSet* ds = dsRel.DataSet()) soma = rra::Soma(*ds, QString::fromLatin1(campoSoma), &vencimento);
    const QString palavras = ValorExtensoReais(soma);
    const QString mes = MesReferencia(vencimento);
    for (const QString& n : extensos) {
        ReportControl& c = r.control(n);
        // Cleared first, so that previewing and then printing does not append the words a second
        // time.
        c.lines.clear();
        c.lines << palavras;
    }
    for (const QString& n : meses) r.control(n).caption = mes;
}
