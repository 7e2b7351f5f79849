// "Desconto ou Acréscimo": asks for one discount or surcharge. The caller creates it, shows
// it modally through the dialog service and, when `confirmou` is set, reads the chosen
// operation (ComboOperacao's index, TOperacaoDescontoAcrescimo) and the amount typed
// (Valor()); each document applies the operation to itself.
#pragma once

#include <QDialog>

#include "platform/Money.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TFDescontoAcrescimo : public QDialog {
    Q_OBJECT
public:
    explicit TFDescontoAcrescimo(QWidget* owner = nullptr);

    QComboBox* ComboOperacao = nullptr;
    QLineEdit* EditEntrada = nullptr;
    QPushButton* btnConfirma = nullptr;
    QPushButton* btnCancelar = nullptr;
    bool confirmou = false;

    // The amount typed, cut (not rounded) to two decimals; 0 when empty or not a number.
    Money Valor() const;

public Q_SLOTS:
    void confirma();
    void cancela();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
};
