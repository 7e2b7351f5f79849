// The laid-out page of a DANFE read as a picture: where each text is inked (its measured width
// placed by its alignment inside its box) and which drawn lines cross it.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include <QLineF>
#include <QRectF>
#include <QStringList>

#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

// The part of the page a text item covers: the width of its text at its font and a line of its
// font's height, placed in the item's box by the item's alignment (a cut text stops at the box).
inline QRectF TintaDoTexto(const ReportItem& it)
{
    const qreal w = ReportTextWidth(it.font, it.text);
    const qreal h = ReportLineHeight(it.font);
    const QRectF& r = it.rect;
    if (it.angle % 180 != 0) {  // written upwards or downwards: centred in its box
        const qreal alto = std::min(w, r.height()), largo = std::min(h, r.width());
        return QRectF(r.center().x() - largo / 2, r.center().y() - alto / 2, largo, alto);
    }
    qreal x = r.left();
    if (it.alignment & Qt::AlignRight)
        x = r.right() - w;
    else if (it.alignment & Qt::AlignHCenter)
        x = r.center().x() - w / 2;
    qreal y = r.top();
    if (it.alignment & Qt::AlignBottom)
        y = r.bottom() - h;
    else if (it.alignment & Qt::AlignVCenter)
        y = r.center().y() - h / 2;
    QRectF tinta(x, y, w, h);
    if (it.clip) {
        const qreal esquerda = std::max(tinta.left(), r.left()), direita = std::min(tinta.right(), r.right());
        tinta = QRectF(esquerda, y, direita - esquerda, h);
    }
    return tinta;
}

// The strokes of the page: lines, and the sides of the boxes drawn with a pen (fills without a
// pen are backgrounds). Each comes with the name of the control that drew it.
inline std::vector<std::pair<QLineF, QString>> TracosDaPagina(const ReportPage& p)
{
    std::vector<std::pair<QLineF, QString>> tracos;
    for (const ReportItem& it : p.items) {
        const QString nome = it.name.isEmpty() ? it.band : it.name;
        if (it.kind == ReportItem::Kind::Line) {
            tracos.push_back({QLineF(it.rect.topLeft(), it.rect.bottomRight()), nome});
        } else if (it.kind == ReportItem::Kind::Rect && it.penWidth > 0 && it.penStyle != Qt::NoPen) {
            const QRectF& r = it.rect;
            tracos.push_back({QLineF(r.topLeft(), r.topRight()), nome});
            tracos.push_back({QLineF(r.bottomLeft(), r.bottomRight()), nome});
            tracos.push_back({QLineF(r.topLeft(), r.bottomLeft()), nome});
            tracos.push_back({QLineF(r.topRight(), r.bottomRight()), nome});
        }
    }
    return tracos;
}

// Every text of the page that a line runs through, as "text (control) x line": a horizontal or
// vertical line crosses a text when it passes inside the text's inked part by more than `folga`
// units (a line that only touches the text's line box, above the capitals or in the descent, is
// not counted).
inline QStringList TextosCruzadosPorLinhas(const ReportPage& p, qreal folga = 1)
{
    QStringList cruzados;
    const auto tracos = TracosDaPagina(p);
    for (const ReportItem& it : p.items) {
        if (!it.isText() || it.text.trimmed().isEmpty())
            continue;
        const QRectF t = TintaDoTexto(it).adjusted(folga, folga, -folga, -folga);
        if (t.isEmpty())
            continue;
        for (const auto& [l, nome] : tracos) {
            bool cruza = false;
            if (qFuzzyCompare(l.x1() + 1, l.x2() + 1)) {  // vertical
                const qreal y0 = std::min(l.y1(), l.y2()), y1 = std::max(l.y1(), l.y2());
                cruza = l.x1() > t.left() && l.x1() < t.right() && y1 > t.top() && y0 < t.bottom();
            } else if (qFuzzyCompare(l.y1() + 1, l.y2() + 1)) {  // horizontal
                const qreal x0 = std::min(l.x1(), l.x2()), x1 = std::max(l.x1(), l.x2());
                cruza = l.y1() > t.top() && l.y1() < t.bottom() && x1 > t.left() && x0 < t.right();
            }
            if (cruza)
                cruzados << QStringLiteral("\"%1\" (%2) x %3").arg(it.text, it.name, nome);
        }
    }
    return cruzados;
}

// What is wrong with the printed duplicates of a page, one text per fault: a figure cut at its
// box's side, two texts of one duplicate written over each other, a text outside its column of
// the grid (between the frame's sides and the column lines), or a line of the page through the
// figures of one.
inline QStringList DuplicatasMalImpressas(const ReportPage& p)
{
    QStringList faltas;
    const ReportItem* quadro = p.findControl(QStringLiteral("rlsQuadroDuplicatas"));
    if (!quadro)
        return {QStringLiteral("no duplicates grid")};
    std::vector<qreal> bordas{quadro->rect.left(), quadro->rect.right()};
    for (int c = 1; c <= 4; ++c)
        if (const ReportItem* l = p.findControl(QStringLiteral("rlsColunaDup%1").arg(c)))
            bordas.push_back(l->rect.left());
    std::sort(bordas.begin(), bordas.end());
    for (int n = 1; n <= 60; ++n) {
        std::vector<std::pair<QRectF, QString>> tintas;
        for (const char* prefixo : {"rllFatNum", "rllFatData", "rllFatValor"}) {
            const ReportItem* it = p.findControl(QString::fromLatin1(prefixo) + QString::number(n));
            if (!it || !it->isText() || it->text.isEmpty())
                continue;
            if (it->clip)
                faltas << QStringLiteral("\"%1\" (%2) cut").arg(it->text, it->name);
            const QRectF t = TintaDoTexto(*it);
            const auto direita = std::upper_bound(bordas.begin(), bordas.end(), t.left());
            if (direita == bordas.begin() || direita == bordas.end() || t.right() > *direita)
                faltas << QStringLiteral("\"%1\" (%2) outside its column").arg(it->text, it->name);
            for (const auto& [outra, nome] : tintas)
                if (outra.intersects(t))
                    faltas << QStringLiteral("\"%1\" (%2) over %3").arg(it->text, it->name, nome);
            tintas.push_back({t, it->name});
        }
    }
    // A line crosses a figure when it passes through its ink down to the baseline (the
    // descent under figures stays empty).
    const auto tracos = TracosDaPagina(p);
    for (const ReportItem& it : p.items) {
        if (!it.isText() || it.text.isEmpty() || !it.name.startsWith(QStringLiteral("rllFat")))
            continue;
        QRectF t = TintaDoTexto(it);
        t.setBottom(t.top() + ReportTextAscent(it.font));
        t.adjust(1, 1, -1, 0);
        for (const auto& [l, nome] : tracos) {
            const qreal x0 = std::min(l.x1(), l.x2()), x1 = std::max(l.x1(), l.x2());
            const qreal y0 = std::min(l.y1(), l.y2()), y1 = std::max(l.y1(), l.y2());
            if (x1 > t.left() && x0 < t.right() && y1 > t.top() && y0 < t.bottom())
                faltas << QStringLiteral("\"%1\" (%2) x %3").arg(it.text, it.name, nome);
        }
    }
    return faltas;
}
