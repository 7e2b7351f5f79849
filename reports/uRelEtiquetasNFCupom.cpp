/*
 * Turns the base report into a single address label by dropping its page bands, shrinking the page
 * and adding one detail band bound to the label dataset.
 */
#include "reports/uRelEtiquetasNFCupom.h"

TRelEtiquetasNFCupom::TRelEtiquetasNFCupom(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("RelEtiquetasNFCupom"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelEtiquetaNFCupom")));
    Report& r = RLReport();
    r.title = QStringLiteral("Etiquetas");
    r.textMode = true;  // printed through the text-mode filter of the report platform
    // A label, not a page: neither the company header nor the footer.
    r.bands.clear();
    // Pixels per millimetre at 96 dpi, about 3.78, so the page is about 416 x 87 px; the 19 mm
    // band (72 px) still holds the last row, which ends at 65.
    const qreal mm = 96.0 / 25.4;
    r.pageSize = QSizeF(110 * mm, 23 * mm);
    r.marginLeft = r.marginRight = 0;
    r.marginTop = r.marginBottom = 2;
    r.font = QFont(QStringLiteral("Courier New"), 8);
    r.setDataSource(&dsRel);
    ReportBand& b = r.addBand(QStringLiteral("RLBandEtiqueta"), BandKind::Detail, 19 * mm);
    const qreal w = 110 * mm - 8;
    b.addDBText(QStringLiteral("RLDBNomeCliente"), {4, 0, w, 13}, QStringLiteral("NOME_CLIENTE")).setBold();
    b.addDBText(QStringLiteral("RLDBEndereco"), {4, 13, w, 13}, QStringLiteral("ENDERECO"));
    b.addDBText(QStringLiteral("RLDBBairro"), {4, 26, w, 13}, QStringLiteral("BAIRRO"));
    // The city arrives in NOME; the client's name is in NOME_CLIENTE.
    b.addDBText(QStringLiteral("RLDBCidade"), {4, 39, w, 13}, QStringLiteral("NOME"));
    b.addDBText(QStringLiteral("RLDBCep"), {4, 52, 120, 13}, QStringLiteral("CEP"));
    b.addDBText(QStringLiteral("RLDBFone"), {130, 52, w - 126, 13}, QStringLiteral("FONE"));
}
