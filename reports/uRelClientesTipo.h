// Client types: RLReport "Listagem de Tipos de Clientes" over dsRel; Ficha() retitles
// it "Ficha de Tipos de Clientes" over the loaded record (cdsRelClientesTipo).
#pragma once

#include "reports/uFormBaseRelatorio.h"

class TfRelClientesTipo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelClientesTipo(QObject* owner = nullptr);
    void Ficha();
};
