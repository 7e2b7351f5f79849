// Units of measure (UNIDADEMEDIDA): a plain registration on the base form, shared
// by every company. The example of how a registration sits on TfFormBase.
#pragma once

#include "shell/base/uFormBase.h"

class TDBEdit;

class TfCadUnidadeMedida : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadUnidadeMedida(QWidget* parent = nullptr);

    // The unit dataset of the main client data module (ordered by description).
    static TClientDataSet* cdsUnidadeMedida();

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;
    TDBEdit* edtMultiplicador = nullptr;
    TDBEdit* edtAbreviatura = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void pagCadastroShow() override;
};
