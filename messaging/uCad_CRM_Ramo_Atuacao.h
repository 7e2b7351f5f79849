// The CRM lookup table CRM_RAMO_ATUACAO ("Ramo de Atuação (Empresa)").
#pragma once

#include "messaging/uCad_CRM_Base.h"

class TfCad_CRM_Ramo_Atuacao : public TfCad_CRM_Base {
    Q_OBJECT
public:
    explicit TfCad_CRM_Ramo_Atuacao(QWidget* parent = nullptr);
};
