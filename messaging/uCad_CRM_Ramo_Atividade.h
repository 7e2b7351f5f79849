// The CRM lookup table CRM_RAMO_ATIVIDADE ("Ramo de Atividade da Empresa").
#pragma once

#include "messaging/uCad_CRM_Base.h"

class TfCad_CRM_Ramo_Atividade : public TfCad_CRM_Base {
    Q_OBJECT
public:
    explicit TfCad_CRM_Ramo_Atividade(QWidget* parent = nullptr);
};
