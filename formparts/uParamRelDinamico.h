// "Escolha o Parâmetro :": the caller fills rgTipoParam with one text per report
// variant, sets its ItemIndex, shows the dialog modal and, when bConfirmado is
// true, prints the variant at rgTipoParam->ItemIndex() (0-based, in the order added).
#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class TRadioGroup;

class TfParamRelDinamico : public QDialog {
    Q_OBJECT
public:
    explicit TfParamRelDinamico(QWidget* owner = nullptr);

    TRadioGroup* rgTipoParam = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;
    bool bConfirmado = false;

    void bbOKClick();
    void bbCancelarClick();

    // The whole protocol: the variants, the first chosen, shown modal. The chosen
    // index, or -1 when the operator cancelled.
    static int Escolhe(QWidget* owner, const QStringList& variantes, int inicial = 0);

protected:
    void showEvent(QShowEvent* e) override;
};
