/*
 * Prints address labels from the customer birthday dataset in two layouts, with two and with three
 * columns. Both come from one function that derives the text widths from the column width, so a
 * change to the label reaches both. The constructor runs it once per layout, and the rows are read
 * at printing.
 */
#include "reports/uRelEtiquetasEnderecoCliente.h"

namespace {

constexpr qreal kMm = 96.0 / 25.4;

// The sufixo separates the control names of the layouts: empty for two columns, "3" for three.
void MontaEtiquetas(TfRelEtiquetasEnderecoCliente& f, Report& r, int colunas, const QString& sufixo)
{
    // Removes the bands already in the layout, so that a sheet holds labels and the small footer
    // alone.
    r.bands.clear();
    r.setDataSource(&f.dsRel);
    r.pageSize = {TfRelEtiquetasEnderecoCliente::kLarguraCarta, TfRelEtiquetasEnderecoCliente::kAlturaCarta};
    r.marginLeft = 6;
    r.marginTop = 11;
    r.marginBottom = 8;
    r.marginRight = colunas == 2 ? 5 : 4;
    const qreal w = TfRelEtiquetasEnderecoCliente::LarguraColuna(colunas);
    ReportBand& d = r.addBand(QStringLiteral("RLBandEtiqueta") + sufixo, BandKind::Detail, TfRelEtiquetasEnderecoCliente::kAlturaEtiqueta);
    d.columns = colunas;
    d.columnWidth = w;
    d.columnSpacing = TfRelEtiquetasEnderecoCliente::EspacoColunas();
    // Leaves 4 pixels free on each side; two columns of 384 pixels give lines of 376.
    const qreal l = w - 8;
    auto texto = [&](const char* campo, qreal x, qreal y, qreal largura) -> ReportControl& {
        return d.addDBText(QStringLiteral("RLDB") + QString::fromLatin1(campo) + sufixo, {x, y, largura, 14}, QString::fromLatin1(campo));
    };
    texto("NOME", 4, 4, l).setBold();
    texto("CONJUGE", 4, 19, l);
    texto("ENDERECO", 4, 34, l * 0.8);
    texto("ENDERECONUM", 4 + l * 0.8, 34, l * 0.2);
    texto("BAIRRO", 4, 49, l);
    // The shares 0.55, 0.12 and 0.33 make up the full line, so widening one means narrowing
    // another.
    texto("NOMEACENTUADO", 4, 64, l * 0.55);
    texto("UF", 4 + l * 0.55, 64, l * 0.12);
    texto("CEP", 4 + l * 0.67, 64, l * 0.33);
    d.addLabel(QStringLiteral("rlNascido") + sufixo, {4, 79, 80, 14}, QStringLiteral("Nascido(a) em :"));
    // Day to the right and month to the left, so both sit close to the slash whether they have one
    // digit or two.
    texto("DIA", 86, 79, 18).alignment = Qt::AlignRight | Qt::AlignTop;
    d.addLabel(QStringLiteral("rlBarra") + sufixo, {105, 79, 6, 14}, QStringLiteral("/"));
    texto("MES", 112, 79, 18);
    ReportBand& p = r.addBand(QStringLiteral("RLBandRodape") + sufixo, BandKind::PageFooter, 12);
    QFont pequeno = r.font;
    pequeno.setPointSizeF(6);
    p.font = pequeno;
    p.addSystemInfo(QStringLiteral("rlDataImpressao") + sufixo, {0, 0, 200, 11}, SystemInfoKind::Date,
                    QStringLiteral("Data da Impressão : "));
    // LarguraUtil depends on the page size and margins, so these must be set first.
    ReportControl& pg = p.addSystemInfo(QStringLiteral("rlPagina") + sufixo, {TfFormBaseRelatorio::LarguraUtil(r) - 120, 0, 120, 11},
                                        SystemInfoKind::PageNumber, QStringLiteral("Página : "));
    pg.alignment = Qt::AlignRight | Qt::AlignTop;
}

}  // namespace

qreal TfRelEtiquetasEnderecoCliente::LarguraColuna(int colunas)
{
    // A count other than 2 gets the three-column width.
    return (colunas == 2 ? 101.6 : 66.95) * kMm;
}

qreal TfRelEtiquetasEnderecoCliente::EspacoColunas()
{
    return 3 * kMm;
}

TfRelEtiquetasEnderecoCliente::TfRelEtiquetasEnderecoCliente(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelEtiquetasEnderecoCliente"));
    // Bound before the layouts are built; both read their rows through dsRel.
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsAniversarioCliente")));
    MontaEtiquetas(*this, RLReport(), 2, QString());
    MontaEtiquetas(*this, AddLayout(QStringLiteral("RLReport3Colunas"), QStringLiteral("rlSistema1")), 3, QStringLiteral("3"));
}
