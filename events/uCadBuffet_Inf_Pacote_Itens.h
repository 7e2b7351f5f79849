// The two small dialogs of the package form: one item of a package ("Item do Pacote") and
// one price ("Preço do Pacote": period, value and paying guests). The caller sets bInserir,
// iID_Pacote and iID_Empresa (for a change it leaves the dataset on the row), shows it
// modally and reads bConfirmar.
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class TDBEdit;

class TfCadBuffet_Inf_Pacote_Itens : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfCadBuffet_Inf_Pacote_Itens(QWidget* parent = nullptr);

    TDBEdit* DBEditDescricao = nullptr;
    int iID_Pacote = 0;
    int iID_Empresa = 0;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};

class TfCadBuffet_Inf_Pacotes_Precos : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfCadBuffet_Inf_Pacotes_Precos(QWidget* parent = nullptr);

    TDBEdit* DBEditPeriodo = nullptr;
    TDBEdit* DBEditValor = nullptr;
    TDBEdit* DBEditPagantes = nullptr;
    int iID_Pacote = 0;
    int iID_Empresa = 0;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
