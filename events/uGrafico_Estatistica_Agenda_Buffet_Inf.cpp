/*
 * Draws two pie charts from the calendar's booking summary and shows them on the two pages of a
 * dialog. The first show event runs FormShow, which builds the titles from sPeridoPedidos, counts
 * the summary set as it stands at that moment and hands each pie its slices, so the caller sets
 * the period text and fills the set before showing the dialog. Screen and paper share one drawing
 * routine, Desenha, which takes any painter and area and keeps no state between calls.
 */
#include "events/uGrafico_Estatistica_Agenda_Buffet_Inf.h"

#include <QAction>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtMath>

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "shell/base/FormBaseHooks.h"

TGraficoPizza::TGraficoPizza(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(560, 380);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QStringList TGraficoPizza::Rotulos() const
{
    // The sum is the base of each share. With a sum of 0 the shares are given as zero instead of
    // dividing by it; counts of 2 and 1 give 66,7% and 33,3%.
    int total = 0;
    for (const auto& f : Fatias) total += f.quantidade;
    QStringList out;
    for (const auto& f : Fatias) {
        const double pct = total > 0 ? 100.0 * f.quantidade / total : 0.0;
        out << QStringLiteral("%1: %2 (%3%)").arg(f.rotulo).arg(f.quantidade).arg(FormatFloat(QStringLiteral("0.0"), pct));
    }
    return out;
}

void TGraficoPizza::Desenha(QPainter& p, const QRect& area) const
{
    // The painter belongs to the caller, so the font, pens, brushes and hints set below are undone
    // by the restore at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont ft = p.font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.2);
    p.setFont(ft);
    const QFontMetrics fm(ft);
    const QRect titulo(area.left(), area.top() + 4, area.width(), fm.height() + 4);
    p.setPen(Qt::black);
    p.drawText(titulo, Qt::AlignCenter, Titulo);
    // Back to the default font, because the legend is measured and written with whatever font the
    // painter holds, and the title's is bold and larger.
    p.setFont(QFont());
    int total = 0;
    for (const auto& f : Fatias) total += f.quantidade;
    const int alto = area.height() - titulo.height() - 24;
    // The pie takes at most half the width, leaving the right side to the legend, and is not made
    // smaller than 40. In an area of 1000 by 640 with a title 30 high, the height allows 586 and
    // the width 480, so the side is 480.
    const int lado = qMax(40, qMin(alto, area.width() / 2 - 20));
    const QRect pizza(area.left() + 20, titulo.bottom() + 12, lado, lado);
    const QStringList rotulos = Rotulos();
    // QPainter measures angles in sixteenths of a degree, counter-clockwise from three o'clock. 90
    // * 16 is therefore the top, and the negative spans make the slices run clockwise.
    int inicio = 90 * 16;
    for (int i = 0; i < Fatias.size(); ++i) {
        const auto& f = Fatias.at(i);
        if (total <= 0 || f.quantidade <= 0) continue;
        // Two bookings out of three give -3840, that is 240 degrees clockwise. Slices with a count
        // of 0 were skipped above but still get their legend line.
        const int span = -qRound(360.0 * 16 * f.quantidade / total);
        p.setBrush(f.cor);
        p.setPen(QPen(Qt::darkGray, 1));
        // A slice that holds the whole total is drawn as an ellipse, since a full pie would show a
        // line from the centre to the top.
        if (f.quantidade == total)
            p.drawEllipse(pizza);
        else
            p.drawPie(pizza, inicio, span);
        inicio += span;
    }
    // The legend: each slice's colour, label and share.
    const QFontMetrics fl(p.font());
    int y = pizza.top() + 10;
    const int x = pizza.right() + 30;
    for (int i = 0; i < Fatias.size(); ++i) {
        p.setBrush(Fatias.at(i).cor);
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawRect(x, y, 14, 14);
        p.setPen(Qt::black);
        // Text drawn at a point sits on its baseline, so the ascent is added to bring its top
        // level with the colour box. Rotulos gives one text per slice in the same order, which
        // makes the shared index valid.
        p.drawText(QPoint(x + 22, y + fl.ascent()), rotulos.at(i));
        y += fl.height() + 10;
    }
    p.restore();
}

void TGraficoPizza::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Desenha(p, rect());
}

TfGrafico_Estatistica_Agenda_Buffet_Inf::TfGrafico_Estatistica_Agenda_Buffet_Inf(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fGrafico_Estatistica_Agenda_Buffet_Inf"));
    setWindowTitle(QStringLiteral("Estatística da Agenda"));
    resize(860, 560);
    auto* raiz = new QVBoxLayout(this);
    BarraFerramentas = new QToolBar(this);
    ac_imprimir = BarraFerramentas->addAction(QStringLiteral("Imprimir"));
    ac_imprimir->setObjectName(QStringLiteral("ac_imprimir"));
    QAction* sair = BarraFerramentas->addAction(QStringLiteral("Sair"));
    raiz->addWidget(BarraFerramentas);
    PageControl = new QTabWidget(this);
    GraficoAgenda = new TGraficoPizza(PageControl);
    GraficoAgenda->setObjectName(QStringLiteral("GraficoAgenda"));
    GraficoPedido = new TGraficoPizza(PageControl);
    GraficoPedido->setObjectName(QStringLiteral("GraficoPedido"));
    PageControl->addTab(GraficoAgenda, QStringLiteral("Gráfico da Agenda"));
    PageControl->addTab(GraficoPedido, QStringLiteral("Gráfico do Pedido"));
    raiz->addWidget(PageControl, 1);
    connect(ac_imprimir, &QAction::triggered, this, [this] { RunHandler([this] { ac_imprimirExecute(); }); });
    connect(sair, &QAction::triggered, this, &QDialog::reject);
}

void TfGrafico_Estatistica_Agenda_Buffet_Inf::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again; the charts are loaded at the first
    // one and keep their page and figures afterwards.
    if (mostrado_) return;
    mostrado_ = true;
    RunHandler([this] { FormShow(); });
}

void TfGrafico_Estatistica_Agenda_Buffet_Inf::FormShow()
{
    ac_imprimir->setVisible(true);
    ac_imprimir->setEnabled(true);
    PageControl->setCurrentWidget(GraficoAgenda);
    GraficoAgenda->Titulo = QStringLiteral("Estatistica de Agendamento de Festas - ") + sPeridoPedidos;
    GraficoPedido->Titulo = QStringLiteral("Estatistica de Agendamento de Festas com Pedidos - ") + sPeridoPedidos;
    const calendario::ContagemGrafico c = calendario::ContaAgendamentos(*EventosClient().cdsConsulta_Agendamento_Resumo);
    GraficoAgenda->Fatias = c.agenda;
    GraficoPedido->Fatias = c.pedido;
    GraficoAgenda->update();
    GraficoPedido->update();
}

void TfGrafico_Estatistica_Agenda_Buffet_Inf::ac_imprimirExecute()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogo(&printer, this);
    if (Dialogs().ShowModal(&dialogo) != QDialog::Accepted) return;
    // The cast is unchecked and holds because both pages of PageControl are TGraficoPizza; a page
    // of another type would need a test here.
    auto* grafico = static_cast<TGraficoPizza*>(PageControl->currentWidget());
    QPainter p(&printer);
    const QRect pagina = p.viewport();
    // Drawn at the widget's scale, stretched to the page.
    const QSize base(1000, 640);
    // The drawing uses a logical page of 1000 by 640 whatever the printer's resolution. The
    // viewport takes the full page width and a height in the same proportion, which keeps the pie
    // round: a width of 3000 gives a height of 1920.
    p.setWindow(QRect(QPoint(0, 0), base));
    p.setViewport(pagina.x(), pagina.y(), pagina.width(), pagina.width() * base.height() / base.width());
    grafico->Desenha(p, QRect(QPoint(0, 0), base));
}
