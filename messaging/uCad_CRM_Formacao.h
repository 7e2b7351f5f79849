// The CRM lookup table CRM_FORMACAO ("Formação Acadêmica").
#pragma once

#include "messaging/uCad_CRM_Base.h"

class TfCad_CRM_Formacao : public TfCad_CRM_Base {
    Q_OBJECT
public:
    explicit TfCad_CRM_Formacao(QWidget* parent = nullptr);
};
