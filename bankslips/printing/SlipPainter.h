// Draws the titles of a TZUZuBoleto on pages, following a SlipPage design.
#pragma once

#include <functional>
#include <QImage>
#include <QPainter>
#include <QString>

#include "bankslips/printing/SlipLayout.h"

class TZUZuBoleto;
class TZUZuBoletoFCClass;

class SlipPainter {
public:
    // `novaPagina` ends the current page and starts the next one (the first page is
    // begun by the caller). `dpi` is the device resolution of the painter.
    SlipPainter(QPainter& painter, double dpi, QSizeF paginaMm, std::function<void()> novaPagina);

    // Every title of the list in order, each with all the bands of the design.
    void DesenharTitulos(TZUZuBoleto* boleto, TZUZuBoletoFCClass* impressora, const SlipPage& pagina);

    // Interleaved 2 of 5 without check digit, wide-to-narrow ratio 3, no text, into `mm`.
    // Returns false when the symbol could not be built (nothing is drawn then).
    static bool DesenharI2of5(QPainter& p, const QRectF& px, const QString& digitos);

private:
    double px(double mm) const { return mm * dpi_ / 25.4; }
    QRectF px(const QRectF& mm, double dx, double dy) const;
    void Fonte(double pontos, bool negrito);
    void DesenharBanda(const SlipBand& banda, double x, double y, const struct SlipValues& v, const QImage& logo);
    void LinhaDeCorte(double x, double y, double largura);

    QPainter& p_;
    double dpi_;
    QSizeF paginaMm_;
    std::function<void()> novaPagina_;
};
