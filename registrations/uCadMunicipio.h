// Municipalities (MUNICIPIO, shared; cdsMunicipio of the main client data module), by name.
#pragma once

#include "formparts/uCadTabela.h"

class TfCadMunicipio : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadMunicipio(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtNome = nullptr;
    TDBEdit* edtNomeAcentuado = nullptr;
    TDBEdit* edtUF = nullptr;

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_imprimirExecute() override;
};
