// The CRM lookup table CRM_REDE_SOCIAL ("Redes Sociais").
#pragma once

#include "messaging/uCad_CRM_Base.h"

class TfCad_CRM_Rede_Social : public TfCad_CRM_Base {
    Q_OBJECT
public:
    explicit TfCad_CRM_Rede_Social(QWidget* parent = nullptr);
};
