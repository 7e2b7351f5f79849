/*
 * Draws slip designs straight onto a QPainter. DesenharTitulos walks the titles, computes each
 * one's values and logo, and passes each band to DesenharBanda at a running height. Positions stay
 * in millimetres until the px helpers convert them for drawing. Pages break only between bands,
 * through the novaPagina_ callback, so the caller must have begun the first page beforehand. Pen
 * and font are state of the shared painter: whoever needs a particular one sets it before drawing.
 */
#include "bankslips/printing/SlipPainter.h"

#include <zint.h>

#include <QFontMetricsF>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/ZUZuBoletoFC.h"
#include "bankslips/printing/SlipValues.h"

SlipPainter::SlipPainter(QPainter& painter, double dpi, QSizeF paginaMm, std::function<void()> novaPagina)
    : p_(painter), dpi_(dpi), paginaMm_(paginaMm), novaPagina_(std::move(novaPagina))
{
}

// The offset is added in millimetres, before the conversion: at 254 dpi a box at 10 mm with dx 5
// starts at pixel 150.
QRectF SlipPainter::px(const QRectF& mm, double dx, double dy) const
{
    return QRectF(px(mm.x() + dx), px(mm.y() + dy), px(mm.width()), px(mm.height()));
}

// At 300 dpi, 8 points become 33 pixels. The lower limit of 1 is there because Qt does not accept
// a pixel size of zero.
void SlipPainter::Fonte(double pontos, bool negrito)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Point sizes are relative to 72 points per inch of the page, whatever the device.
    f.setPixelSize(qMax(1, qRound(pontos * dpi_ / 72.0)));
    f.setBold(negrito);
    p_.setFont(f);
}

bool SlipPainter::DesenharI2of5(QPainter& p, const QRectF& alvo, const QString& digitos)
{
    if (digitos.isEmpty())
        return false;
    zint_symbol* s = ZBarcode_Create();
    if (!s)
        return false;
    s->symbology = BARCODE_C25INTER;
    s->option_2 = 0;  // no check digit of its own
    s->show_hrt = 0;
    // With no quiet zone or border in the symbol, its width covers the bars alone and they fill
    // the target from edge to edge.
    s->whitespace_width = 0;
    s->border_width = 0;
    const QByteArray dados = digitos.toLatin1();
    // The checks run in order: the vector exists only after a successful encoding, and its width
    // must be positive because it is the divisor below. Zint warnings are accepted.
    bool ok = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(dados.constData()), int(dados.size())) < ZINT_ERROR
        && ZBarcode_Buffer_Vector(s, 0) < ZINT_ERROR && s->vector && s->vector->width > 0;
    if (ok) {
        // Bars are stretched sideways only: a 400 unit symbol in a 1200 pixel target gives kx 3,
        // so a bar at 10, 2 wide, lands at 30, 6 wide.
        const double kx = alvo.width() / double(s->vector->width);
        p.save();
        // An outline would widen the bars and narrow the gaps between them.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (zint_vector_rect* r = s->vector->rectangles; r; r = r->next)
            p.drawRect(QRectF(alvo.x() + r->x * kx, alvo.y(), r->width * kx, alvo.height()));
        p.restore();
    }
    ZBarcode_Delete(s);
    return ok;
}

// Takes millimetres. The scissors sign fills the first 4 mm, centred on y, so the line starts
// after it.
void SlipPainter::LinhaDeCorte(double x, double y, double largura)
{
    p_.save();
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    pen.setWidthF(px(0.2));
    p_.setPen(pen);
    p_.drawLine(QPointF(px(x + 4), px(y)), QPointF(px(x + largura), px(y)));
    p_.setPen(Qt::black);
    Fonte(8, false);
    p_.drawText(QRectF(px(x), px(y - 2), px(4), px(4)), Qt::AlignCenter, QString(QChar(0x2702)));
    p_.restore();
}

void SlipPainter::DesenharBanda(const SlipBand& b, double x, double y, const SlipValues& v, const QImage& logo)
{
    QPen fina(Qt::black);
    fina.setWidthF(px(0.2));
    p_.setPen(fina);
    for (const QLineF& l : b.linhas)
        p_.drawLine(QPointF(px(x + l.x1()), px(y + l.y1())), QPointF(px(x + l.x2()), px(y + l.y2())));
    {
        QPen pont = fina;
        pont.setStyle(Qt::DotLine);
        p_.setPen(pont);
        for (const QLineF& l : b.linhasPontilhadas)
            p_.drawLine(QPointF(px(x + l.x1()), px(y + l.y1())), QPointF(px(x + l.x2()), px(y + l.y2())));
        // The box borders below are drawn with this pen, so it has to be solid again.
        p_.setPen(fina);
    }

    for (const QRectF& r : b.logos)
        if (!logo.isNull())
            p_.drawImage(px(r, x, y), logo.scaled(px(r, 0, 0).size().toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    for (const QRectF& r : b.codigosBanco) {
        Fonte(b.pontosCodigoBanco, true);
        p_.drawText(px(r, x, y), Qt::AlignCenter, v.linhas(QStringLiteral("codigoBanco")).value(0));
    }
    for (const QRectF& r : b.linhasDigitaveis) {
        // The line always fits its box: the type gets smaller when it would not.
        const QRectF alvo = px(r, x, y);
        double pontos = b.pontosLinhaDigitavel;
        Fonte(pontos, true);
        // Goes down by half a point at a time and stops at 5 points.
        while (pontos > 5 && QFontMetricsF(p_.font()).horizontalAdvance(v.linhaDigitavel) > alvo.width()) {
            pontos -= 0.5;
            Fonte(pontos, true);
        }
        p_.drawText(alvo, Qt::AlignRight | Qt::AlignVCenter, v.linhaDigitavel);
    }

    for (const SlipBox& c : b.caixas) {
        const QRectF r = px(c.mm, x, y);
        if (!c.semBorda)
            p_.drawRect(r);
        // Distance in millimetres from the top of the box to its value: 0.3 without a caption, 2.7
        // under one caption line, 5.1 under two.
        double topo = 0.3;
        if (!c.legenda.isEmpty()) {
            Fonte(5, false);
            const int linhasLegenda = int(c.legenda.count(QLatin1Char('\n'))) + 1;
            p_.drawText(QRectF(r.x() + px(0.6), r.y() + px(0.3), r.width() - px(1.2), px(2.4 * linhasLegenda)),
                        Qt::AlignLeft | Qt::AlignTop, c.legenda);
            topo = 0.3 + 2.4 * linhasLegenda;
        }
        QStringList linhas;
        for (const QString& campo : c.campos) {
            if (campo.startsWith(QLatin1Char('=')))
                linhas << campo.mid(1);
            else
                linhas << v.linhas(campo);
        }
        // Border and caption are already drawn, so a box without values still shows.
        if (linhas.isEmpty())
            continue;
        double pontos = c.pontos;
        // The long beneficiary address of the receipt-on-top slip goes in smaller type.
        if (b.tipo == SlipBandKind::ReciboTopo && c.campos.contains(QStringLiteral("beneficiarioEndereco"))
            && v.linhas(QStringLiteral("beneficiarioEndereco")).value(0).size() > 73)
            pontos = 8.0;
        Fonte(pontos, c.negrito);
        Qt::Alignment al = Qt::AlignTop | (c.direita ? Qt::AlignRight : (c.centro ? Qt::AlignHCenter : Qt::AlignLeft));
        // The clip keeps a long value inside its box; without the restore it would also cut what
        // is drawn next.
        p_.save();
        p_.setClipRect(r);
        p_.drawText(QRectF(r.x() + px(0.8), r.y() + px(topo), r.width() - px(1.6), r.height() - px(topo)),
                    int(al) | Qt::TextWordWrap, linhas.join(QLatin1Char('\n')));
        p_.restore();
    }

    for (const SlipText& t : b.textos) {
        Fonte(t.pontos, t.negrito);
        const Qt::Alignment al = Qt::AlignTop | (t.direita ? Qt::AlignRight : (t.centro ? Qt::AlignHCenter : Qt::AlignLeft));
        p_.drawText(px(t.mm, x, y), int(al), t.texto);
    }

    if (!b.codigoBarras.isEmpty())
        DesenharI2of5(p_, px(b.codigoBarras, x, y), v.codigoBarras);
    if (b.corte)
        LinhaDeCorte(x, y + b.alturaMm - 0.5, paginaMm_.width() - x - 3);
}

void SlipPainter::DesenharTitulos(TZUZuBoleto* boleto, TZUZuBoletoFCClass* impressora, const SlipPage& pagina)
{
    const double x0 = pagina.margensMm.left();
    const double y0 = pagina.margensMm.top();
    const double limite = paginaMm_.height() - pagina.margensMm.bottom();
    double y = y0;
    bool paginaVazia = true;

    // Moves the origin to the middle of the left edge and turns it, so the text reads upwards. The
    // restore keeps the bands from being drawn turned as well.
    auto inicioDePagina = [&] {
        if (pagina.softwareHouseNaMargem && impressora && !impressora->SoftwareHouse.isEmpty()) {
            p_.save();
            Fonte(6, false);
            p_.translate(px(2.5), px(paginaMm_.height() / 2));
            p_.rotate(-90);
            p_.drawText(QRectF(-px(100), -px(1.5), px(200), px(3)), Qt::AlignCenter, impressora->SoftwareHouse);
            p_.restore();
        }
    };
    inicioDePagina();

    bool primeiraBanda = true;
    for (const auto& item : boleto->ListadeBoletos()) {
        TZUZuTitulo* t = item.get();
        const SlipValues v = CalcularValoresBoleto(boleto, t);
        QImage logo;
        if (impressora)
            impressora->CarregaLogo(logo, boleto->Banco()->Numero());
        for (const SlipBand& b : pagina.bandasPorTitulo) {
            // The 0.01 mm absorbs rounding, so bands that fill the page exactly stay on it. With y
            // at 210, a band of 100 and a limit of 287, the band opens a new page.
            if (!paginaVazia && y + b.alturaMm > limite + 0.01) {
                novaPagina_();
                inicioDePagina();
                y = y0;
                primeiraBanda = true;
            }
            DesenharBanda(b, x0, y, v, logo);
            y += b.alturaMm;
            paginaVazia = false;
            // y has already advanced, so this is the bottom of the first band; the flag is set
            // again at each page break, giving one cut per page.
            if (primeiraBanda && pagina.cortePagina)
                LinhaDeCorte(x0, y, paginaMm_.width() - x0 - 3);
            primeiraBanda = false;
        }
    }
}
