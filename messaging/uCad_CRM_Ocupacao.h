// The CRM lookup table CRM_OCUPACAO ("Ocupação Atual").
#pragma once

#include "messaging/uCad_CRM_Base.h"

class TfCad_CRM_Ocupacao : public TfCad_CRM_Base {
    Q_OBJECT
public:
    explicit TfCad_CRM_Ocupacao(QWidget* parent = nullptr);
};
