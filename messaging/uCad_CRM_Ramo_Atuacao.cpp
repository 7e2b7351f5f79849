/*
 * Sets up the shared lookup form for fields of operation, also named by suppliers, with up to 60
 * characters of DESCRICAO and no empty check.
 */
#include "messaging/uCad_CRM_Ramo_Atuacao.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"

TfCad_CRM_Ramo_Atuacao::TfCad_CRM_Ramo_Atuacao(QWidget* parent)
    : TfCad_CRM_Base(parent, {QStringLiteral("fCad_CRM_Ramo_Atuacao"), QStringLiteral("Ramo de Atuação (Empresa)"), QStringLiteral("cdsCRM_Ramo_Atuacao"), QStringLiteral("CRM_RAMO_ATUACAO"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), QStringLiteral("  Dados do Ramo de Atuação da Empresa : "), 60, false, true})
{
}
