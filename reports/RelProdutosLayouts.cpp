/*
 * Lays out product lists: captions and values in step, sums under chosen columns, and the change
 * to a landscape page. SomasSob recomputes the column positions, so it must receive the same
 * column vector that ColunasProduto was given.
 */
#include "reports/RelProdutosLayouts.h"

namespace rel_produtos {

const QString kDinheiro = QStringLiteral("#,##0.00");
const QString kQuantidade = QStringLiteral("0.0");
const QString kPercentual = QStringLiteral("0.00%");

void ColunasProduto(ReportBand& cab, qreal y, ReportBand& det, const QString& prefixo, const std::vector<TCol>& cols)
{
    qreal x = 0;
    int n = 0;
    for (const TCol& c : cols) {
        ++n;
        // The mask alone decides the alignment: a column without one counts as text.
        const Qt::Alignment a = (c.mask.isEmpty() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop;
        ReportControl& cap = cab.addLabel(c.nomeCaption.isEmpty() ? QStringLiteral("rlCap%1%2").arg(prefixo).arg(n) : c.nomeCaption,
                                          {x, y, c.width - 4, 13}, c.caption);
        cap.setBold();
        cap.alignment = a;
        // The default name comes from the field, so two columns on one field need a nomeValor to
        // have different names.
        ReportControl& v = det.addDBText(c.nomeValor.isEmpty() ? QStringLiteral("RLDB%1%2").arg(prefixo, c.field) : c.nomeValor,
                                         {x, 1, c.width - 4, 13}, c.field, c.mask);
        v.alignment = a;
        if (c.negrito) v.setBold();
        x += c.width;
    }
}

void SomasSob(ReportBand& b, qreal y, const std::vector<TCol>& cols, const QString& sufixo, const std::vector<TSomaCol>& somas)
{
    for (const TSomaCol& s : somas) {
        // The first column whose field matches gives the position; a coluna found in none of them
        // adds no sum.
        qreal x = 0;
        for (const TCol& c : cols) {
            if (c.field == s.coluna) {
                // The box opens 30 to the left for long totals yet keeps the values' right edge: a
                // column at 200, 80 wide, gives 170 to 276, and its values also end at 276.
                ReportControl& r = b.addDBResult(QStringLiteral("rlSoma") + s.soma + sufixo, {x - 30, y, c.width + 26, 14}, s.soma,
                                                 ResultKind::Sum, s.mask);
                r.setBold();
                r.alignment = Qt::AlignRight | Qt::AlignTop;
                break;
            }
            x += c.width;
        }
    }
}

ReportControl& Rotulo(ReportBand& b, const QString& nome, qreal x, qreal y, qreal largura, const QString& texto)
{
    ReportControl& c = b.addLabel(nome, {x, y, largura, 14}, texto);
    c.setBold();
    return c;
}

ReportControl& Contagem(ReportBand& b, const QString& nome, qreal x, qreal y, const QString& caption)
{
    ReportControl& q = b.addDBResult(nome, {x, y, 320, 14}, QString(), ResultKind::Count);
    q.caption = caption;
    q.setBold();
    return q;
}

void PaisagemProduto(TfFormBaseRelatorio& f, Report& r, const QString& sistemaLabel, bool paginaTotal)
{
    r.setLandscape();
    // This drops the bands already made, so call it before adding the layout's own.
    r.bands.clear();
    const bool base = r.name == QLatin1String("RLReport");
    // A report named RLReport2 gets RLBandHeaderReport2; mid(2) cuts the leading RL.
    f.AddCabecalhoEmpresa(r, base ? QStringLiteral("RLBandHeaderBase") : QStringLiteral("RLBandHeader") + r.name.mid(2));
    f.AddRodape(r, base ? QStringLiteral("RLBandFooter") : QStringLiteral("RLBandFooter") + r.name.mid(2), sistemaLabel, paginaTotal);
}

void SemLinhaSistema(Report& r, const QString& sistemaLabel)
{
    if (ReportControl* c = r.findControl(sistemaLabel)) c->visible = false;
}

}  // namespace rel_produtos
