// Fiscal printers (ECF, shared) of older installations: a table row, no device is driven.
#pragma once

#include "formparts/uCadTabela.h"

class TfCadECF : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadECF(QWidget* parent = nullptr);

    static TClientDataSet* cdsECF();

    TDBEdit* edtID = nullptr;
    TDBEdit* edtMarca = nullptr;
    TDBEdit* edtModelo = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
};
