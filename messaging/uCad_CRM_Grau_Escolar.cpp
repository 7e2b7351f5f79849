/*
 * Sets up the shared lookup form for school levels; DESCRICAO holds up to 40 characters and the
 * save checks that it is not empty.
 */
#include "messaging/uCad_CRM_Grau_Escolar.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"

TfCad_CRM_Grau_Escolar::TfCad_CRM_Grau_Escolar(QWidget* parent)
    : TfCad_CRM_Base(parent, {QStringLiteral("fCad_CRM_Grau_Escolar"), QStringLiteral("Grau Escolar"), QStringLiteral("cdsCRM_Grau_Escolar"), QStringLiteral("CRM_GRAU_ESCOLAR"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), QStringLiteral("  Dados do Grau Escolar  "), 40, true, true})
{
}
