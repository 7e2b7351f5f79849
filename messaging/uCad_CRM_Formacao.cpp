/*
 * Sets up the shared lookup form for academic backgrounds, with a DESCRICAO of up to 60
 * characters, no empty check and hidden filter controls.
 */
#include "messaging/uCad_CRM_Formacao.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"

TfCad_CRM_Formacao::TfCad_CRM_Formacao(QWidget* parent)
    : TfCad_CRM_Base(parent, {QStringLiteral("fCad_CRM_Formacao"), QStringLiteral("Formação Acadêmica"), QStringLiteral("cdsCRM_Formacao"), QStringLiteral("CRM_FORMACAO"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), QStringLiteral("  Dados da Formação Acadêmica : "), 60, false, true})
{
}
