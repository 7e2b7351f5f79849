// The page designs of the printed slips as data: bands of boxes (caption and the
// values shown in it), fixed texts, lines, the logo, the bar code and the cut line,
// all in millimetres from the band's top left corner. SlipPainter draws them.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "bankslips/ZUZuBoletoTypes.h"

// A ruled box with its caption in small type and its value below it. `campos` names
// the values (SlipValues) shown, one per line; a memo box shows every line of each.
// A name that begins with "=" is a fixed value ("=R$").
struct SlipBox {
    QRectF mm;
    QString legenda;
    QStringList campos;
    double pontos = 8;      // type size of the value
    bool negrito = false;
    bool direita = false;   // value aligned to the right
    bool centro = false;
    bool semBorda = false;
    // Grows to hold every line of its values: the band grows as much, what lies below the box
    // moves down and what stands beside it down to its bottom grows with it.
    bool cresce = false;
};

// A fixed text of the design.
struct SlipText {
    QRectF mm;
    QString texto;
    double pontos = 7;
    bool negrito = false;
    bool direita = false;
    bool centro = false;
    int rotacao = 0;        // 90: written upwards along the left edge
};

enum class SlipBandKind { Entrega, Entrega2, ReciboPagador, FichaCompensacao, Carne, ReciboTopo };

struct SlipBand {
    SlipBandKind tipo = SlipBandKind::ReciboPagador;
    QString nome;
    double alturaMm = 0;
    QList<SlipBox> caixas;
    QList<SlipText> textos;
    QList<QLineF> linhas;            // plain rules
    QList<QLineF> linhasPontilhadas; // dotted cut lines (the bottom cut line is `corte`)
    QList<QRectF> logos;             // the bank logo
    QList<QRectF> codigosBanco;      // the bank code next to the logo
    double pontosCodigoBanco = 14;
    QList<QRectF> linhasDigitaveis;  // the digitable line
    double pontosLinhaDigitavel = 11;
    QRectF codigoBarras;             // empty: none in this band
    bool corte = false;              // dotted cut line with a scissors sign at the bottom
};

struct SlipPage {
    QMarginsF margensMm;             // left, top, right, bottom
    QList<SlipBand> bandasPorTitulo; // printed once per title, top to bottom
    bool softwareHouseNaMargem = false;
    // Extra dotted cut line on the page at the height where the first band ends.
    bool cortePagina = false;
};

// The design of a print layout.
SlipPage SlipPageFor(TZUZuBolLayOut layout);
