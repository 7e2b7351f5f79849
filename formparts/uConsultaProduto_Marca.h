// The brand lookup (PRODUTO_MARCA into cdsProduto_Marca): search by description; the chosen
// brand is the dataset's current row when Confirmou is set.
#pragma once

#include "formparts/uConsultaTabela.h"

class TfConsultaProduto_Marca : public TfConsultaTabela {
    Q_OBJECT
public:
    explicit TfConsultaProduto_Marca(QWidget* parent = nullptr);
    void FormShow() override;
};
