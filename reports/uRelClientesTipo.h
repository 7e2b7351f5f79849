// Client types: RLReport "Listagem de Tipos de Clientes" over dsRel; Ficha() retitles
// it "Ficha de Tipos de Clientes" over the loaded record (cdsRelClientesTipo).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelClientesTipo : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelClientesTipo(QObject* owner = nullptr);
};
