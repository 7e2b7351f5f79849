// "Filtrar Período": asks for a start and an end date. The caller sets the text of
// lblDescricao, shows it modal (through the dialog service) and reads the dates
// when bConfirmado is true. The dialog does not compare the two dates.
#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

class TfrmParamPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParamPeriodo(QWidget* owner = nullptr);

    QLabel* lblDescricao = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFim = nullptr;
    QPushButton* bbVisualizar = nullptr;
    QPushButton* bbCancelar = nullptr;
    bool bConfirmado = false;

    void bbVisualizarClick();
    void bbCancelarClick();
};
