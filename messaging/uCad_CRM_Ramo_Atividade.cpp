/*
 * Sets up the shared lookup form for lines of business, which suppliers refer to; DESCRICAO holds
 * up to 60 characters and has no empty check here.
 */
#include "messaging/uCad_CRM_Ramo_Atividade.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"

TfCad_CRM_Ramo_Atividade::TfCad_CRM_Ramo_Atividade(QWidget* parent)
    : TfCad_CRM_Base(parent, {QStringLiteral("fCad_CRM_Ramo_Atividade"), QStringLiteral("Ramo de Atividade da Empresa"), QStringLiteral("cdsCRM_Ramo_Atividade"), QStringLiteral("CRM_RAMO_ATIVIDADE"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), QStringLiteral("  Dados do Ramo de Atividade da Empresa : "), 60, false, true})
{
}
