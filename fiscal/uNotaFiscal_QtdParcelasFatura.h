// "Dados para Faturamento ": the number of instalments of a note being closed. The caller
// shows it modally through the dialog service; bConfirmado is true only through "OK".
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfNotaFiscal_QtdParcelasFatura : public QDialog {
    Q_OBJECT
public:
    explicit TfNotaFiscal_QtdParcelasFatura(QWidget* owner = nullptr);

    QLineEdit* editQtdParcelas = nullptr;
    QPushButton* bbtOK = nullptr;
    QPushButton* bbCancelar = nullptr;
    bool bConfirmado = false;

    int Quantidade() const;  // 0 when not a number

public Q_SLOTS:
    void bbtOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
