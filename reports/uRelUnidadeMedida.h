// Units of measure: RLReport "Listagem de Unidades de Medida" over dsRel. A record
// print calls Ficha(): the title becomes "Ficha de Unidade de Medida" and dsRel the
// record the report data module loaded (cdsRelunidadeMedida).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelUnidadeMedida : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelUnidadeMedida(QObject* owner = nullptr);
};
