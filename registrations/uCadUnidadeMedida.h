// Units of measure (UNIDADEMEDIDA): a plain registration on the base form, shared
// by every company, on the base of the small registration tables (TfCadTabela).
#pragma once

#include "formparts/uCadTabela.h"

class TfCadUnidadeMedida : public TfCadTabela {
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
    // A unit holds at least something: a multiplier of zero or less is refused (an order line
    // in it would be worth nothing, however much it orders).
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
};
