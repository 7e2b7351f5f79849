// The CRM lookup table CRM_CANAL_CONTATO ("Canal do Contato").
#pragma once

#include "messaging/uCad_CRM_Base.h"

class TfCad_CRM_Canal_Contato : public TfCad_CRM_Base {
    Q_OBJECT
public:
    explicit TfCad_CRM_Canal_Contato(QWidget* parent = nullptr);
};
