// The bank lookup of the cheque and bank-account forms, over cdsBanco of the second client data
// module (ID, CODIGO, NOME): by name (contains) or by code (equal).
#pragma once

#include "formparts/uConsultaTabela.h"

class TfConsultaBanco : public TfConsultaTabela {
    Q_OBJECT
public:
    explicit TfConsultaBanco(QWidget* parent = nullptr);
};
