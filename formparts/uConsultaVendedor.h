// The salesperson lookup: the current company's salespeople into cdsConsVendedor (every
// column with the municipality as CIDADE); callers read ID and NOME.
#pragma once

#include "formparts/uConsultaTabela.h"

class TfConsultaVendedor : public TfConsultaTabela {
    Q_OBJECT
public:
    explicit TfConsultaVendedor(QWidget* parent = nullptr);
};
