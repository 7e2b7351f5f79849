// "Cadastra Homenageados": one honoree of a buffet order (the person the party is for): name,
// how the person likes to be called, phones, e-mail, birth date with the age it gives, and the
// relationship to the client. The client's registered children are offered: picking one fills the
// honoree's name and birth date. The order form opens the honoree set on the row (or empty for a
// new one), sets the public fields and shows it modally.
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QLabel;
class TDBComboLookup;
class TDBEdit;

class TfCadHomenageadosEventos : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfCadHomenageadosEventos(QWidget* parent = nullptr);

    QComboBox* cbxFilhosCliente = nullptr;  // "" then each child: "NAME - dd/mm/yyyy"
    TDBEdit* DBEditNome = nullptr;
    TDBEdit* DBEditComoChamar = nullptr;
    TDBEdit* DBEditFone = nullptr;
    TDBEdit* DBEditCelular = nullptr;
    TDBEdit* DBEditEmail = nullptr;
    TDBEdit* JvDBDateEditDataNascimento = nullptr;
    TDBComboLookup* DBLCBoxParentesco = nullptr;
    QLabel* lblIdade = nullptr;

    // The number of a new honoree within its order, the order's client and company (the
    // order itself in iID).
    int iID_Sequencia = 0;
    int iID_Cliente = 0;
    int iID_Empresa = 0;

    void ExibirIdade();
    // Lists the children of iID_Cliente in the company iID_Empresa.
    void CarregaFilhos();
    // The child at `indice` of the list (0, the empty item, does nothing) becomes the honoree.
    void EscolheFilho(int indice);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void JvDBDateEditDataNascimentoExit();
};
