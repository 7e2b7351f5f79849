/*
 * Shows a period's monthly open orders and realised sales as a bar chart and their totals as a
 * pie, and prints whichever of the two is on screen. The first show of the dialog runs FormShow,
 * which walks the rows already loaded in cdsRel_Pedido_inf_Mensal, fills the bar series row by row
 * and hands the summed totals to the pie. Both tabs are TGraficoValores widgets, whose Desenha
 * draws for the screen and for the printer alike. The dataset must be open and sPeridoPedidos set
 * before the dialog is shown.
 */
#include "reports/uGrafico_Estatistica_Pedido_Realizado.h"

#include <QAction>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "shell/base/FormBaseHooks.h"

TGraficoValores::TGraficoValores(Tipo t, QWidget* parent) : QWidget(parent), tipo(t)
{
    setMinimumSize(600, 380);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// Empties labels and values but keeps each series with its name and colour, because FormShow
// appends to Series[0] and Series[1] right afterwards.
void TGraficoValores::Clear()
{
    Rotulos.clear();
    for (TSerieGrafico& s : Series) s.valores.clear();
}

// Draws title, legend and chart inside `area` with whatever font the painter brings, so all text
// spacing follows that font's height. Every exit path must call restore() to match the save() at
// the top.
void TGraficoValores::Desenha(QPainter& p, const QRect& area) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont ft = p.font();
    ft.setBold(true);
    p.setFont(ft);
    const QFontMetrics fm(ft);
    const QRect titulo(area.left(), area.top() + 4, area.width(), fm.height() + 4);
    p.setPen(Qt::black);
    p.drawText(titulo, Qt::AlignCenter, Titulo);
    QFont normal = ft;
    normal.setBold(false);
    p.setFont(normal);
    const QFontMetrics fl(normal);
    const QString moeda = QStringLiteral("#,##0.00");

    if (tipo == Tipo::Pizza) {
        double total = 0;
        for (const TSerieGrafico& s : Series) total += s.valores.value(0);
        // The pie takes at most half the width less a margin, which leaves the right side for the
        // legend, and never shrinks below 40 units.
        const int lado = std::max(40, std::min(area.height() - titulo.height() - 30, area.width() / 2 - 30));
        const QRect pizza(area.left() + 30, titulo.bottom() + 16, lado, lado);
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock: 90 *
        // 16 is twelve o'clock, and the negative spans below run clockwise.
        int inicio = 90 * 16;
        for (const TSerieGrafico& s : Series) {
            const double v = s.valores.value(0);
            // An empty value gets no slice, and a zero total never reaches the division; the
            // legend loop further down still lists such a series, with 0.0%.
            if (total <= 0 || v <= 0) continue;
            // With values 300 and 100 the total is 400, so the spans are -4320 (270 degrees) and
            // -1440 (90 degrees).
            const int span = -qRound(360.0 * 16 * v / total);
            p.setBrush(s.cor);
            p.setPen(QPen(Qt::darkGray, 1));
            // One series holding the whole total is drawn as an ellipse, since a full-turn pie
            // would show a stray radius line.
            if (v >= total) p.drawEllipse(pizza);
            else p.drawPie(pizza, inicio, span);
            inicio += span;
        }
        int y = pizza.top() + 10;
        const int x = pizza.right() + 30;
        for (const TSerieGrafico& s : Series) {
            const double v = s.valores.value(0);
            p.setBrush(s.cor);
            p.setPen(QPen(Qt::darkGray, 1));
            p.drawRect(x, y, 14, 14);
            p.setPen(Qt::black);
            const QString pct = FormatFloat(QStringLiteral("0.0"), total > 0 ? 100.0 * v / total : 0.0);
            p.drawText(QPoint(x + 22, y + fl.ascent()), QStringLiteral("%1: %2 (%3%)").arg(s.nome, FormatFloat(moeda, v), pct));
            y += fl.height() + 10;
        }
        p.restore();
        return;
    }

    // Bars: the legend on top, then the plot with one group of bars per label.
    int lx = area.left() + 40;
    const int ly = titulo.bottom() + 6;
    for (const TSerieGrafico& s : Series) {
        p.setBrush(s.cor);
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawRect(lx, ly, 12, 12);
        p.setPen(Qt::black);
        p.drawText(QPoint(lx + 18, ly + fl.ascent()), s.nome);
        lx += 30 + fl.horizontalAdvance(s.nome);
    }
    // The offset of `ly` cancels out, so the plot ends one text height plus 10 units above the
    // bottom of `area`; the month labels go into that strip.
    const QRect plot(area.left() + 40, ly + 24 + fl.height(), area.width() - 60, area.height() - (ly - area.top()) - 34 - 2 * fl.height());
    // The scale starts at zero, so the tallest bar fills the plot height and the others are in
    // proportion to it: with a maximum of 2000, a value of 500 gets a quarter.
    double maximo = 0;
    for (const TSerieGrafico& s : Series)
        for (double v : s.valores) maximo = std::max(maximo, v);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    const int grupos = int(Rotulos.size());
    // Leaves title, legend and axes on an empty chart, and keeps the divisions by the number of
    // groups and of series below from dividing by zero.
    if (grupos == 0 || Series.isEmpty()) {
        p.restore();
        return;
    }
    const double largGrupo = double(plot.width()) / grupos;
    // The bars share 70% of a group, with 15% free on each side. On a plot 1040 wide with 4 months
    // and 2 series, a group is 260 wide and each bar 91.
    const double largBarra = std::max(4.0, (largGrupo * 0.7) / Series.size());
    for (int g = 0; g < grupos; ++g) {
        const double x0 = plot.left() + g * largGrupo + largGrupo * 0.15;
        for (int s = 0; s < Series.size(); ++s) {
            // value(g) yields 0 when a series has fewer values than there are labels, so a short
            // series draws flat bars instead of reading out of range.
            const double v = Series.at(s).valores.value(g);
            const double alt = maximo > 0 ? plot.height() * v / maximo : 0;
            const QRectF barra(x0 + s * largBarra, plot.bottom() - alt, largBarra - 2, alt);
            p.setBrush(Series.at(s).cor);
            p.setPen(QPen(Qt::darkGray, 1));
            p.drawRect(barra);
            if (MostraValores) {
                p.setPen(Qt::black);
                // The text box is 30 units wider than the bar on both sides, as an amount is often
                // wider than the bar it stands on.
                p.drawText(QRectF(barra.left() - 30, barra.top() - fl.height() - 2, barra.width() + 60, fl.height()), Qt::AlignCenter,
                           FormatFloat(moeda, v));
            }
        }
        p.setPen(Qt::black);
        p.drawText(QRectF(plot.left() + g * largGrupo, plot.bottom() + 4, largGrupo, fl.height()), Qt::AlignCenter, Rotulos.at(g));
    }
    p.restore();
}

void TGraficoValores::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Desenha(p, rect());
}

TfGrafico_Estatistica_Pedido_Realizado::TfGrafico_Estatistica_Pedido_Realizado(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fGrafico_Estatistica_Pedido_Realizado"));
    setWindowTitle(QStringLiteral("Gráfico - Estatistica de Pedidos / Vendas"));
    resize(1000, 620);
    auto* raiz = new QVBoxLayout(this);
    BarraFerramentas = new QToolBar(this);
    tbIncluir = BarraFerramentas->addAction(QStringLiteral("Incluir"));
    tbAlterar = BarraFerramentas->addAction(QStringLiteral("Alterar"));
    tbExcluir = BarraFerramentas->addAction(QStringLiteral("Excluir"));
    tbCancelar = BarraFerramentas->addAction(QStringLiteral("Cancelar"));
    tbSalvar = BarraFerramentas->addAction(QStringLiteral("Salvar"));
    tbImprimir = BarraFerramentas->addAction(QStringLiteral("Imprimir"));
    tbImprimir->setObjectName(QStringLiteral("tbImprimir"));
    QAction* sair = BarraFerramentas->addAction(QStringLiteral("Sair"));
    raiz->addWidget(BarraFerramentas);
    PageControl = new QTabWidget(this);
    ChartBarras = new TGraficoValores(TGraficoValores::Tipo::Barras);
    ChartBarras->setObjectName(QStringLiteral("ChartBarras"));
    // The order matters: FormShow puts PEDIDO_VENDA into index 0 and VENDA_REALIZADA into index 1.
    ChartBarras->Series = {{QStringLiteral("Pedido Aberto"), Qt::red, {}}, {QStringLiteral("Venda Realizada"), QColor(Qt::darkBlue), {}}};
    ChartPizza = new TGraficoValores(TGraficoValores::Tipo::Pizza);
    ChartPizza->setObjectName(QStringLiteral("ChartPizza"));
    // The charts themselves are the tab pages. ImprimePagina relies on this when it casts the
    // current page to TGraficoValores, so a page of another type must not be added without
    // changing it.
    tbsBarras = ChartBarras;
    tbsPizza = ChartPizza;
    PageControl->addTab(tbsBarras, QStringLiteral("Grafico de Barras"));
    PageControl->addTab(tbsPizza, QStringLiteral("Grafico de Pizza"));
    raiz->addWidget(PageControl, 1);
    connect(tbImprimir, &QAction::triggered, this, [this] { RunHandler([this] { ac_imprimirExecute(); }); });
    connect(sair, &QAction::triggered, this, &QDialog::reject);
}

// Qt sends this event at every show; the flag limits the loading to the first one, and is set
// before FormShow runs so that a nested show cannot start it again.
void TfGrafico_Estatistica_Pedido_Realizado::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    RunHandler([this] { FormShow(); });
}

// Runs no query of its own: if the monthly dataset is closed, the charts stay empty and both
// totals are zero.
void TfGrafico_Estatistica_Pedido_Realizado::FormShow()
{
    for (QAction* a : {tbIncluir, tbAlterar, tbExcluir, tbCancelar, tbSalvar}) a->setVisible(false);
    tbImprimir->setVisible(true);
    tbImprimir->setEnabled(true);
    PageControl->setCurrentWidget(tbsBarras);
    const QString titulo = QStringLiteral("Estatistica entre Pedidos Abertos e Vendas Realizado - ") + sPeridoPedidos;
    ChartBarras->Titulo = titulo;
    ChartBarras->Clear();
    ChartBarras->MostraValores = true;
    dTotalAberto = dTotalRealizado = 0;
    TClientDataSet& mensal = *EventosClient().cdsRel_Pedido_inf_Mensal;
    if (mensal.Active()) {
        for (mensal.First(); !mensal.Eof(); mensal.Next()) {
            // Each row adds one label and one value to both series, which keeps their indexes
            // aligned for Desenha. MES 7 with ANO 2025 gives "07 / 2025".
            ChartBarras->Rotulos << QStringLiteral("%1 / %2")
                                        .arg(mensal.FieldByName(QStringLiteral("MES")).AsInteger(), 2, 10, QLatin1Char('0'))
                                        .arg(mensal.FieldByName(QStringLiteral("ANO")).AsInteger(), 4, 10, QLatin1Char('0'));
            const double aberto = mensal.FieldByName(QStringLiteral("PEDIDO_VENDA")).AsMoney().toDouble();
            const double realizado = mensal.FieldByName(QStringLiteral("VENDA_REALIZADA")).AsMoney().toDouble();
            ChartBarras->Series[0].valores << aberto;
            ChartBarras->Series[1].valores << realizado;
            dTotalAberto += aberto;
            dTotalRealizado += realizado;
        }
    }
    ChartPizza->Titulo = titulo;
    // The pie reads only the first value of each series, so its series are replaced whole, after
    // the loop has finished the totals.
    ChartPizza->Series = {{QStringLiteral("Aberto"), Qt::red, {dTotalAberto}}, {QStringLiteral("Realizado"), QColor(Qt::darkBlue), {dTotalRealizado}}};
    ChartBarras->update();
    ChartPizza->update();
}

// Maps a fixed 1100 x 700 drawing onto the page through the painter's window and viewport, so the
// printout keeps the same layout at any printer resolution.
void TfGrafico_Estatistica_Pedido_Realizado::ImprimePagina(QPainter& p, const QRect& pagina) const
{
    const auto* grafico = static_cast<const TGraficoValores*>(PageControl->currentWidget());
    // Drawn at a screen scale, stretched over the page.
    const QSize base(1100, 700);
    p.setWindow(QRect(QPoint(0, 0), base));
    // Takes the largest height that keeps the 1100:700 proportion: a page of 3000 x 2400 gives
    // min(2400, 1909) = 1909, and the next line derives a width of 2999 from it.
    const int alto = std::min(pagina.height(), pagina.width() * base.height() / base.width());
    p.setViewport(pagina.x(), pagina.y(), alto * base.width() / base.height(), alto);
    // Text sized in the drawing's own units (a size in points would be scaled twice).
    QFont fonte = grafico->font();
    fonte.setPixelSize(14);
    p.setFont(fonte);
    grafico->Desenha(p, QRect(QPoint(0, 0), base));
}

void TfGrafico_Estatistica_Pedido_Realizado::ac_imprimirExecute()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogo(&printer, this);
    if (Dialogs().ShowModal(&dialogo) != QDialog::Accepted) return;
    // The painter starts the print job, so it is created only after the dialog was accepted and
    // the printer settings are final. Declared after the printer, it is also destroyed first,
    // which ends the job while the printer still exists.
    QPainter p(&printer);
    ImprimePagina(p, p.viewport());
}
