// "Cadastra Filhos": enters (bInserir) or edits the current row of a client's children
// (TDMClient2::cdsClienteFilhos). The caller sets the client and company of a new child,
// shows it modally and reads bConfirmar. The name is stored trimmed and in capitals; the
// sex is "Masculino" or "Feminino" (a child stored without one shows and keeps "Feminino").
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;

class TfCadClienteFilhos : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfCadClienteFilhos(QWidget* parent = nullptr);

    int iID_Cliente = 0;
    int iID_Empresa = 0;

    QLineEdit* edtNome = nullptr;          // "Nome do Filho(a)"
    QDateEdit* dtpNascimento = nullptr;    // "Data do Nascimento"
    QRadioButton* rbMasculino = nullptr;   // " Sexo : "
    QRadioButton* rbFeminino = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;

private:
    bool semNascimento_ = false;  // the child edited has no birth date and the user set none
};
