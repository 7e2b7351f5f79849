// ICMS rates (ICMS, shared).
#pragma once

#include "formparts/uCadTabela.h"

// Register form for ICMS rates; its dataset accessor is static, so it can be called without
// creating the form.
class TfCadICMS : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadICMS(QWidget* parent = nullptr);

    static TClientDataSet* cdsICMS();

    TDBEdit* edtID = nullptr;
    TDBEdit* edtPorcICMS = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_imprimirExecute() override;
};
