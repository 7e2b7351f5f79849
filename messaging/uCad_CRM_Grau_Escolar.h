// The CRM lookup table CRM_GRAU_ESCOLAR ("Grau Escolar").
#pragma once

#include "messaging/uCad_CRM_Base.h"

class TfCad_CRM_Grau_Escolar : public TfCad_CRM_Base {
    Q_OBJECT
public:
    explicit TfCad_CRM_Grau_Escolar(QWidget* parent = nullptr);
};
