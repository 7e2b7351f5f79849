// The header and footer of the thermal receipt (sections CabecalhoCupom and RodapeCupom of
// ConfigCaminhos.ini): lines 1 to 4 are kept trimmed, line 5 as typed, and the footer's
// first line only (an INI value holds one line).
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFCabecalhoImpressoraTermica : public QDialog {
    Q_OBJECT
public:
    explicit TFCabecalhoImpressoraTermica(QWidget* parent = nullptr);

    QLineEdit* edtCabecalho[5] = {};
    QPlainTextEdit* mmRodape = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;

    void FormCreate();
    void bbOKClick();
    void bbCancelarClick();
};
