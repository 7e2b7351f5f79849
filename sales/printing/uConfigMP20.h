// The MP-20's port and authentication settings (section MP20 of ConfigCaminhos.ini), the
// status test and the authentication line over the port shown in the window.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfConfigMP20 : public QDialog {
    Q_OBJECT
public:
    explicit TfConfigMP20(QWidget* parent = nullptr);

    QComboBox* cbPorta = nullptr;
    QLineEdit* edtAutDescr = nullptr;
    QCheckBox* ckUsar = nullptr;
    QLineEdit* edtTextoAutenticacao = nullptr;
    QPlainTextEdit* mmStatus = nullptr;
    QPushButton* btnStatusPorta = nullptr;
    QPushButton* btnAutenticacao = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;

    void FormShow();
    void RetornaDadosINI();
    void btnStatusPortaClick();
    void btnAutenticacaoClick();
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
};
