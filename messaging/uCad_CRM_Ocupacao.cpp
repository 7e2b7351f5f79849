/*
 * Sets up the shared lookup form for occupations: DESCRICAO holds up to 60 characters, must not be
 * empty, and the filter controls are hidden.
 */
#include "messaging/uCad_CRM_Ocupacao.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"

TfCad_CRM_Ocupacao::TfCad_CRM_Ocupacao(QWidget* parent)
    : TfCad_CRM_Base(parent, {QStringLiteral("fCad_CRM_Ocupacao"), QStringLiteral("Ocupação Atual"), QStringLiteral("cdsCRM_Ocupacao"), QStringLiteral("CRM_OCUPACAO"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), QStringLiteral("  Dados da Ocupação Atual "), 60, true, true})
{
}
