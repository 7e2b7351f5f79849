// The bookings of one day of the calendar, one panel each (client, hall, event type, hours,
// salesperson, order and booking state, deadline) with the link that opens the booking's
// buffet order.
#pragma once

#include <QDate>
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class TfConsultaAgendaDetalhe : public QDialog {
    Q_OBJECT
public:
    explicit TfConsultaAgendaDetalhe(QWidget* owner = nullptr);

    QDate dData;
    QLabel* pDia = nullptr;
    QPushButton* bbFechar = nullptr;
    // The link of each booking panel, in the order of the day's bookings.
    QList<QLabel*> Links;

    // pDia from dData ("Dia  " + short date + " - " + weekday) and the panels from the
    // day's booking summary.
    void MostraDia();
    // Whether the last link went on to open the order.
    bool PosAbrirPedido() const { return bPos_Abrir_Pedido; }

public Q_SLOTS:
    void bbFecharClick();
    // "( link : Abrir Pedido )" on the booking the summary set stands on.
    void Label4Click();
    // The link of the i-th panel: positions the summary set on its booking, then Label4Click.
    void LinkClick(int linha);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void montaPaineis();
    bool bPos_Abrir_Pedido = false;
    QScrollArea* lista_ = nullptr;
    QWidget* conteudo_ = nullptr;
    QList<int> ids_;
    bool mostrado_ = false;
};
