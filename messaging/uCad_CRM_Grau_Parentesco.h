// The CRM lookup table CRM_GRAU_PARENTESCO ("Parentesco").
#pragma once

#include "messaging/uCad_CRM_Base.h"

// Adds a change date to the shared lookup form, set through the antesDeGravar hook on saving.
class TfCad_CRM_Grau_Parentesco : public TfCad_CRM_Base {
    Q_OBJECT
public:
    explicit TfCad_CRM_Grau_Parentesco(QWidget* parent = nullptr);

    TDBEdit* edtDataAlt = nullptr;

protected:
    void antesDeGravar() override;
};
