/*
 * Sets up the shared lookup form for social networks; unlike its sister tables, the text column is
 * REDE_SOCIAL, with up to 60 characters.
 */
#include "messaging/uCad_CRM_Rede_Social.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"

TfCad_CRM_Rede_Social::TfCad_CRM_Rede_Social(QWidget* parent)
    : TfCad_CRM_Base(parent, {QStringLiteral("fCad_CRM_Rede_Social"), QStringLiteral("Redes Sociais"), QStringLiteral("cdsCRM_Rede_Social"), QStringLiteral("CRM_REDE_SOCIAL"),
                              QStringLiteral("REDE_SOCIAL"), QStringLiteral("Descrição"), QStringLiteral("  Dados da Rede Social "), 60, false, true})
{
}
