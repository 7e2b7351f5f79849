/*
 * Sets up the shared lookup form for contact channels: DESCRICAO takes up to 40 characters, is not
 * checked for being empty, and the filter controls are hidden.
 */
#include "messaging/uCad_CRM_Canal_Contato.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"

TfCad_CRM_Canal_Contato::TfCad_CRM_Canal_Contato(QWidget* parent)
    : TfCad_CRM_Base(parent, {QStringLiteral("fCad_CRM_Canal_Contato"), QStringLiteral("Canal do Contato"), QStringLiteral("cdsCRM_Canal_Contato"), QStringLiteral("CRM_CANAL_CONTATO"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), QStringLiteral("  Dados da Canal de contato "), 40, false, true})
{
}
