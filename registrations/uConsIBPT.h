// The IBPT tax-burden lookup (FISCO_IBPT into cdsFisco_IBPT): search by description; the
// chosen row is the dataset's current one. "Descrição" comes selected.
#pragma once

#include "formparts/uConsultaTabela.h"

class TfConsIBPT : public TfConsultaTabela {
    Q_OBJECT
public:
    explicit TfConsIBPT(QWidget* parent = nullptr);
    void bbLocalizarClick() override;
};
