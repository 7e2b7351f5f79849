// "Ajustar e Recalcular": where the percentage of an item adjustment comes from, the
// product registrations (option 0) or one value for every item (option 1). The caller
// shows it modally through the dialog service and reads bConfirmar, the option and the
// percentage.
#pragma once

#include <QDialog>

#include "platform/Money.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfNotaFiscal_Ajustar_RedBCICMS : public QDialog {
    Q_OBJECT
public:
    explicit TfNotaFiscal_Ajustar_RedBCICMS(QWidget* owner = nullptr);

    QRadioButton* rgTipoAjuste0 = nullptr;  // "Pegar o valor da Redução direto no cadastro de Produtos."
    QRadioButton* rgTipoAjuste1 = nullptr;  // "Aplicar um valor especifico para todos os itens."
    QLabel* lblReducao = nullptr;
    QLineEdit* edtRedBaseCalcICMS = nullptr;
    QLabel* lblPorcento = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;
    bool bConfirmar = false;

    int TipoAjuste() const;  // 0 or 1
    void SetTipoAjuste(int i);
    Money Percentual() const;  // 0 when empty or not a number

public Q_SLOTS:
    void bbOKClick();
    void bbCancelarClick();
    void rgTipoAjusteClick();
};
