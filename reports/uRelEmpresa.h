// Companies: RLReport (landscape) lists dsRel, which the company form binds to the company
// list ("Listagem de EMPRESAS"), or, after Ficha(), the company the report data module loaded
// by SelecionaEmpresaID (cdsRelEmpresa) under "Ficha de Empresa".
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelEmpresa : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelEmpresa(QObject* owner = nullptr);
};
