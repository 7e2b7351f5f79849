// The statistics of the calendar's month: a pie of the booking statuses ("Gráfico da Agenda")
// and a pie of the order states ("Gráfico do Pedido"), each slice with its label and share;
// the print button prints the pie of the page shown, in landscape.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "events/CalendarioAgenda.h"

class QTabWidget;
class QToolBar;
class QAction;

// A pie drawn with QPainter: title, slices with label, count and percentage.
class TGraficoPizza : public QWidget {
    Q_OBJECT
public:
    explicit TGraficoPizza(QWidget* parent = nullptr);
    QString Titulo;
    QList<calendario::Fatia> Fatias;
    // "Reservado: 2 (66,7%)"
    QStringList Rotulos() const;
    void Desenha(QPainter& p, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TfGrafico_Estatistica_Agenda_Buffet_Inf : public QDialog {
    Q_OBJECT
public:
    explicit TfGrafico_Estatistica_Agenda_Buffet_Inf(QWidget* owner = nullptr);

    QString sPeridoPedidos;
    QToolBar* BarraFerramentas = nullptr;
    QAction* ac_imprimir = nullptr;
    QTabWidget* PageControl = nullptr;
    TGraficoPizza* GraficoAgenda = nullptr;
    TGraficoPizza* GraficoPedido = nullptr;

public Q_SLOTS:
    void FormShow();
    void ac_imprimirExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool mostrado_ = false;
};
