// "Gráfico - Estatistica de Pedidos / Vendas": open orders against realised sales month by month
// (cdsRel_Pedido_inf_Mensal of the events module) as bars, one label per month ("03 / 2026") with
// both bars, and the period's open and realised totals as a pie; the print button prints the
// chart of the page shown on one landscape page.
#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QTabWidget;
class QToolBar;

// One series of a chart: its name, colour and one value per label.
struct TSerieGrafico {
    QString nome;
    QColor cor;
    QList<double> valores;
};

// Bars of one or more series side by side per label, with the values above them (marks) and a
// legend; or, as a pie, the first value of each series as a slice with its label and share.
class TGraficoValores : public QWidget {
    Q_OBJECT
public:
    enum class Tipo { Barras, Pizza };
    explicit TGraficoValores(Tipo tipo, QWidget* parent = nullptr);
    Tipo tipo;
    QString Titulo;
    QStringList Rotulos;          // bars: one per group of bars
    QList<TSerieGrafico> Series;  // pie: one slice per series
    bool MostraValores = true;
    void Clear();
    void Desenha(QPainter& p, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TfGrafico_Estatistica_Pedido_Realizado : public QDialog {
    Q_OBJECT
public:
    explicit TfGrafico_Estatistica_Pedido_Realizado(QWidget* owner = nullptr);

    QString sPeridoPedidos;
    QToolBar* BarraFerramentas = nullptr;
    QAction *tbIncluir = nullptr, *tbAlterar = nullptr, *tbExcluir = nullptr, *tbCancelar = nullptr, *tbSalvar = nullptr;
    QAction* tbImprimir = nullptr;  // runs ac_imprimir
    QTabWidget* PageControl = nullptr;
    QWidget* tbsBarras = nullptr;  // "Grafico de Barras"
    QWidget* tbsPizza = nullptr;   // "Grafico de Pizza"
    TGraficoValores* ChartBarras = nullptr;
    TGraficoValores* ChartPizza = nullptr;
    // The totals of the pie, summed over the months.
    double dTotalAberto = 0, dTotalRealizado = 0;

    // Draws the chart of the active page onto a landscape page of `printer`'s painter.
    void ImprimePagina(QPainter& p, const QRect& pagina) const;

public Q_SLOTS:
    void FormShow();
    void ac_imprimirExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool mostrado_ = false;
};
