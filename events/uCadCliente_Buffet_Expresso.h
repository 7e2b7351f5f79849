// "Cadastro Expresso": a new client with only what a booking needs (name, telephone,
// mobile, e-mail, city and state, CPF and sex) over the client set of the main client data
// module; every other column takes its fixed default. The caller sets bPagar_Baixar False,
// bInserir True and iID 0, shows it modally and, when bConfirmar, reads the new client's iID.
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class TDBComboLookup;
class TDBComboValores;
class TDBEdit;

class TfCadCliente_Buffet_Expresso : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfCadCliente_Buffet_Expresso(QWidget* parent = nullptr);

    TDBEdit* DBEditNome = nullptr;
    TDBEdit* DBEditFone1 = nullptr;
    TDBEdit* DBEditCelular1 = nullptr;
    TDBEdit* DBEditemail1 = nullptr;
    TDBComboLookup* dblIDMunicipio = nullptr;
    TDBEdit* DBEditUF = nullptr;
    TDBEdit* DBEditCPF = nullptr;
    TDBComboValores* DBcBoxSexo = nullptr;

    // The CPF test of leaving the field or pressing Enter in it: the empty mask and
    // "000.000.000-00" are not tested; a wrong check digit says so and keeps the focus; a CPF
    // another client holds is only reported. False when the CPF is invalid.
    bool VerificarCPF();
    // The CPF typed is empty, the default or one whose check digits are right.
    bool CpfAceito() const;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ufDoMunicipio();
    bool verificando_ = false;
    QString cpfRecusado_;  // the CPF text last refused, as told
};
