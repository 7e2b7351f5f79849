// "Ação a ser executada": after the calendar, whether the booking form lists the day's
// bookings or starts a new one.
#pragma once

#include <QDialog>

class QPushButton;

class TfCalendarioAgendaTipoAcao : public QDialog {
    Q_OBJECT
public:
    explicit TfCalendarioAgendaTipoAcao(QWidget* owner = nullptr);

    bool bIncluirAgendamento = false;
    QPushButton* bbConsultarAgendamentos = nullptr;  // default (Enter)
    QPushButton* bbIncluirAgendamento = nullptr;     // cancel (Esc)

    // Esc is the cancel button: it includes a new booking.
    void reject() override;

public Q_SLOTS:
    void bbConsultarAgendamentosClick();
    void bbIncluirAgendamentoClick();
};
