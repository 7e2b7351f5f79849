/*
 * Builds three label layouts over one shared data source and adapts them to the label type asked
 * for. The constructor lays out the controls, SetDataSet supplies the rows, and ConfiguraTipo
 * picks a layout and sets its texts, visibility and positions before it is printed. Bar codes are
 * settled per label during printing: three controls lie on the same spot, and Simbologia lets one
 * of them through.
 */
#include "reports/uRelEtiquetas5Colunas.h"

#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/report/ReportBarcode.h"

namespace rel_etiquetas {

// Pixels per millimetre at 96 per inch: a 38.1 mm column is 144 pixels wide.
constexpr qreal kMm = 96.0 / 25.4;

QFont fonte(const Report& r, int pontos, bool negrito)
{
    QFont f = r.font;
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

// A sheet without the company header and the footer of the other reports.
void folha(Report& r, QSizeF pagina, qreal esq, qreal topo, qreal dir, qreal base)
{
    // Drops the bands the layout came with, so this has to run before the label band is added.
    r.bands.clear();
    r.pageSize = pagina;
    r.marginLeft = esq;
    r.marginTop = topo;
    r.marginRight = dir;
    r.marginBottom = base;
}

}  // namespace rel_etiquetas

namespace re = rel_etiquetas;

// Finds the symbology by a trial encoding and keeps just its success, not the modules or the error
// text. "XYZ1" has four characters, so Codabar is tried, refuses the letters, and Code 128
// remains, which is returned without a trial.
BarcodeKind TfRelEtiquetas5Colunas::Simbologia(const QString& codigo)
{
    const QString c = codigo.trimmed();
    ReportModules m;
    QString erro;
    const BarcodeKind preferida = c.size() > 8 ? BarcodeKind::Ean13 : BarcodeKind::Codabar;
    if (EncodeReportBarcode(preferida, c, &m, &erro)) return preferida;
    return BarcodeKind::Code128;
}

// The layouts can be built before there is a dataset, as they all point at dsEtiquetas, which
// SetDataSet binds later.
TfRelEtiquetas5Colunas::TfRelEtiquetas5Colunas(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelEtiquetas5Colunas"));
    const QSizeF a4(210 * re::kMm, 297 * re::kMm), carta(215.9 * re::kMm, 279.4 * re::kMm);

    // A: five columns with the bar code.
    Report& a = RLReport();
    // The margins leave about 1107 of the 1122 pixels of an A4 page, room for 13 rows of 80, or 65
    // labels.
    re::folha(a, a4, 5, 10.4, 5, 5);
    a.setDataSource(&dsEtiquetas);
    ReportBand& ba = a.addBand(QStringLiteral("RLDetailA"), BandKind::Detail, 80);
    ba.columns = 5;
    ba.columnWidth = 38.1 * re::kMm;
    // Six pixels less than the column: texts start at 2 and stop 4 short of the next label.
    const qreal wa = 38.1 * re::kMm - 6;
    ba.addDBText(QStringLiteral("RLDBDescricaoA"), {2, 0, wa, 12}, QStringLiteral("Descricao")).setFont(re::fonte(a, 6, false));
    ba.addDBText(QStringLiteral("RLDBReferenciaA"), {2, 12, wa, 11}, QStringLiteral("Referencia")).setFont(re::fonte(a, 6, false));
    ba.addDBText(QStringLiteral("RLDBPrecoA"), {2, 22, wa, 14}, QStringLiteral("Preco"), QStringLiteral("0.00"))
        .setFont(re::fonte(a, 9, true))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    barras(ba, a, QStringLiteral("A"), {4, 38, wa - 4, 28});

    // B: five columns without bar code.
    Report& b = AddLayout(QStringLiteral("RLReportB"), QStringLiteral("rlSistemaB"));
    re::folha(b, a4, 5, 10.1, 5, 7);
    b.setDataSource(&dsEtiquetas);
    ReportBand& bb = b.addBand(QStringLiteral("RLDetailB"), BandKind::Detail, 81);
    bb.columns = 5;
    bb.columnWidth = 38.1 * re::kMm;
    // Empty until ConfiguraTipo writes the first line; the date label below is filled there too.
    bb.addLabel(QStringLiteral("rlLinha1B"), {2, 0, wa, 12}, QString()).setFont(re::fonte(b, 7, true));
    ReportControl& d = bb.addDBText(QStringLiteral("RLDBDescricaoB"), {2, 12, wa, 22}, QStringLiteral("Descricao"));
    d.wordWrap = true;
    d.setFont(re::fonte(b, 6, false));
    bb.addDBText(QStringLiteral("RLDBPrecoB"), {2, 34, wa, 14}, QStringLiteral("Preco"), QStringLiteral("0.00"))
        .setFont(re::fonte(b, 9, true))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    bb.addLabel(QStringLiteral("rlDataB"), {2, 50, wa, 12}, QString()).setFont(re::fonte(b, 6, false));
    bb.addLabel(QStringLiteral("rlCapCodigoB"), {2, 64, 34, 12}, QStringLiteral("Código:")).setFont(re::fonte(b, 6, false));
    bb.addDBText(QStringLiteral("RLDBCodigoB"), {36, 64, wa - 34, 12}, QStringLiteral("Codigo")).setFont(re::fonte(b, 7, true));

    // C: three columns on a letter page.
    Report& c = AddLayout(QStringLiteral("RLReportC"), QStringLiteral("rlSistemaC"));
    // A letter page is 1056 pixels high, so after the margins ten rows of 95 fit, or 30 labels.
    re::folha(c, carta, 5, 13.5, 5, 5);
    c.setDataSource(&dsEtiquetas);
    ReportBand& bc = c.addBand(QStringLiteral("RLDetailC"), BandKind::Detail, 95);
    bc.columns = 3;
    bc.columnWidth = 67 * re::kMm;
    const qreal wc = 67 * re::kMm - 8;
    ReportControl& dc = bc.addDBText(QStringLiteral("RLDBDescricaoC"), {4, 0, wc, 22}, QStringLiteral("Descricao"));
    dc.wordWrap = true;
    dc.setFont(re::fonte(c, 7, false));
    bc.addDBText(QStringLiteral("RLDBPrecoC"), {4, 20, wc, 20}, QStringLiteral("Preco"), QStringLiteral("0.00"))
        .setFont(re::fonte(c, 14, true))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    barras(bc, c, QStringLiteral("C"), {4, 40, 241, 40});
    // The large code shares its area with the bar code, so the two must not show together;
    // ConfiguraTipo switches them by type.
    bc.addLabel(QStringLiteral("rlCapCodigoC"), {4, 44, 50, 14}, QStringLiteral("Código:")).setFont(re::fonte(c, 8, false));
    bc.addDBText(QStringLiteral("RLDBCodigoGrandeC"), {56, 40, wc - 52, 30}, QStringLiteral("Codigo")).setFont(re::fonte(c, 18, true));
}

// Puts three bar code controls on the same rectangle and the readable code beneath. The suffix s
// ends the control names, and ConfiguraTipo finds those of layout C by them.
void TfRelEtiquetas5Colunas::barras(ReportBand& b, Report& r, const QString& s, const QRectF& area)
{
    // One control per symbology; each label prints the one its code takes.
    const std::pair<BarcodeKind, const char*> tipos[] = {
        {BarcodeKind::Ean13, "EAN"}, {BarcodeKind::Codabar, "Codabar"}, {BarcodeKind::Code128, "Code128"}};
    for (const auto& [tipo, nome] : tipos) {
        // The bars give up the last 12 pixels of the area to the code in plain text.
        ReportControl& c = b.addBarcode(QStringLiteral("RLBarra%1%2").arg(QString::fromLatin1(nome), s),
                                        {area.x(), area.y(), area.width(), area.height() - 12}, tipo);
        c.dataField = QStringLiteral("Codigo");
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const BarcodeKind k = tipo;
        // The symbology is worked out anew for each label, so codes of different kinds can share a
        // sheet. A blank code prints no bars at all.
        c.beforePrint = [k](QString& texto, bool& imprime) {
            texto = texto.trimmed();
            imprime = !texto.isEmpty() && Simbologia(texto) == k;
        };
    }
    b.addDBText(QStringLiteral("RLDBCodigoBarra") + s, {area.x(), area.bottom() - 12, area.width(), 11}, QStringLiteral("Codigo"))
        .setFont(re::fonte(r, 6, false))
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

// One call serves the three layouts, since they share the data source. The dataset is not deleted
// here and must outlive the printing.
void TfRelEtiquetas5Colunas::SetDataSet(TClientDataSet* ds)
{
    xDataSet = ds;
    dsEtiquetas.SetDataSet(ds);
}

// Sets each property that depends on the type again on each call, so one form can go from type to
// type without leftovers. The result points into the form; callers must be ready for null, which 3
// and numbers outside 0 to 8 give.
Report* TfRelEtiquetas5Colunas::ConfiguraTipo(int tipo, const QString& primeiraLinha)
{
    if (tipo == 0) return &RLReport();
    if (tipo == 1 || tipo == 2) {
        Report& b = Layout(QStringLiteral("RLReportB"));
        b.control(QStringLiteral("rlLinha1B")).caption = primeiraLinha;
        // Types 1 and 2 differ just in the price, which type 2 hides.
        b.control(QStringLiteral("RLDBPrecoB")).visible = tipo != 2;
        b.control(QStringLiteral("rlDataB")).caption = QStringLiteral("Data:") + Clock::Today().toString(QStringLiteral("dd/MM/yy"));
        return &b;
    }
    if (tipo < 4 || tipo > 8) return nullptr;
    Report& c = Layout(QStringLiteral("RLReportC"));
    // Types 7 and 8 show the large code, 4 and 5 the bar code, and 6 neither.
    const bool codigoGrande = tipo == 7 || tipo == 8;
    c.control(QStringLiteral("rlCapCodigoC")).visible = codigoGrande;
    c.control(QStringLiteral("RLDBCodigoGrandeC")).visible = codigoGrande;
    const bool barra = tipo == 4 || tipo == 5;
    for (const char* n : {"RLBarraEANC", "RLBarraCodabarC", "RLBarraCode128C", "RLDBCodigoBarraC"})
        c.control(QString::fromLatin1(n)).visible = barra;
    ReportControl& preco = c.control(QStringLiteral("RLDBPrecoC"));
    preco.visible = tipo != 5 && tipo != 8;
    // With no code to print, type 6 lowers the price to 44; the others go back to 20, which undoes
    // an earlier type 6.
    preco.rect.moveTop(tipo == 6 ? 44 : 20);
    // Type 5: the bar code moves up and grows to 55 pixels.
    const qreal topo = tipo == 5 ? 22 : 40, altura = tipo == 5 ? 55 : 40;
    for (const char* n : {"RLBarraEANC", "RLBarraCodabarC", "RLBarraCode128C"}) {
        ReportControl& b = c.control(QString::fromLatin1(n));
        b.rect = QRectF(b.rect.x(), topo, b.rect.width(), altura - 12);
    }
    ReportControl& cod = c.control(QStringLiteral("RLDBCodigoBarraC"));
    // Keeps the plain code directly under the bars: type 4 has them from 40 to 68 and the text at
    // 68, type 5 from 22 to 65 and the text at 65.
    cod.rect.moveTop(topo + altura - 12);
    return &c;
}
