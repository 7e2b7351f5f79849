/*
 * Supplies the pieces of the note reports: title band, right-aligned labels, column sums and the
 * summary memos. The sums take their place from the detail controls, so the detail band must be
 * filled before SomaColuna or SomasSetor is called.
 */
#include "reports/RelNotasLayout.h"

namespace rel_notas {

ReportBand& Titulo(Report& r, const QString& banda, const QString& tituloLabel, const QString& titulo, const QString& periodoLabel,
                   qreal altura)
{
    ReportBand& b = r.addBand(banda, BandKind::ColumnHeader, altura);
    QFont f = r.font;
    f.setPointSizeF(10);
    f.setBold(true);
    ReportControl& t = b.addLabel(tituloLabel, {0, 2, TfFormBaseRelatorio::LarguraUtil(r), 16}, titulo);
    t.font = f;
    t.color = kNavy;
    // Left empty for the caller to fill under the name it passed.
    b.addLabel(periodoLabel, {0, 21, TfFormBaseRelatorio::LarguraUtil(r), 14}, QString());
    return b;
}

ReportControl& SomaColuna(Report& r, ReportBand& b, const QString& nome, const QString& prefixo, const QString& coluna,
                          const QString& campo, const QString& mascara, qreal y, bool navy)
{
    const ReportControl& col = r.control(QStringLiteral("RLDB%1%2").arg(prefixo, coluna));
    // Widens the column's box by 20 to the left and keeps its right edge, since a total is longer
    // than its lines: a column from 300 to 360 gets a sum from 280 to 360.
    ReportControl& c = b.addDBResult(nome, {col.rect.x() - 20, y, col.rect.width() + 20, 14}, campo, ResultKind::Sum, mascara);
    c.setBold();
    c.alignment = Qt::AlignRight | Qt::AlignTop;
    if (navy) c.color = kNavy;
    return c;
}

// Placed by its right edge: xFim 400 and largura 250 start it at 150.
ReportControl& Rotulo(ReportBand& b, const QString& nome, qreal xFim, qreal y, qreal largura, const QString& texto)
{
    ReportControl& c = b.addLabel(nome, {xFim - largura, y, largura, 14}, texto);
    c.setBold();
    c.alignment = Qt::AlignRight | Qt::AlignTop;
    return c;
}

// xValor names both the detail column to stand under and the field to add up.
void SomasSetor(Report& r, ReportBand& b, qreal xRotulo, const QString& sufixo, const QString& prefixo, const QString& rotulo,
                const QString& xValor, bool navy)
{
    Rotulo(b, QStringLiteral("rlTotal") + sufixo, xRotulo, 3, 250, rotulo);
    SomaColuna(r, b, QStringLiteral("rlSomaQuantidade") + sufixo, prefixo, QStringLiteral("xSomaQuantidade"),
               QStringLiteral("xSomaQuantidade"), QStringLiteral("0.0"), 3, navy);
    SomaColuna(r, b, QStringLiteral("rlSomaValor") + sufixo, prefixo, xValor, xValor, QStringLiteral("#,##0.00"), 3, navy);
}

void MemosResumo(Report& r, ReportBand& b, qreal y)
{
    QFont f = r.font;
    f.setFamily(QStringLiteral("Courier New"));
    // Makes Qt fall back to another fixed-width font when Courier New is missing, so text padded
    // with blanks keeps its columns.
    f.setStyleHint(QFont::Monospace);
    ReportControl& texto = b.addMemo(QStringLiteral("RLMemo"), {0, y, 300, 14});
    texto.autoStretch = true;
    texto.font = f;
    // Starts where the text memo ends, with the same y and font, so that line n of one stands
    // beside line n of the other.
    ReportControl& valor = b.addMemo(QStringLiteral("RLMemoValor"), {300, y, 130, 14});
    valor.autoStretch = true;
    valor.font = f;
}

}  // namespace rel_notas
