// Client types (CLIENTETIPO, shared by every company): every client names one.
#pragma once

#include "formparts/uCadTabela.h"

class TfCadClienteTipo : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadClienteTipo(QWidget* parent = nullptr);

    static TClientDataSet* cdsClienteTipo();

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_imprimirExecute() override;
};
