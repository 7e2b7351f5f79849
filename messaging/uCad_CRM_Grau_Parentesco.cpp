/*
 * Sets up the shared lookup form for kinship degrees, with the empty check on and the filter
 * controls left visible, and stamps the change date on the record before the base save.
 */
#include "messaging/uCad_CRM_Grau_Parentesco.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"

TfCad_CRM_Grau_Parentesco::TfCad_CRM_Grau_Parentesco(QWidget* parent)
    : TfCad_CRM_Base(parent, {QStringLiteral("fCad_CRM_Grau_Parentesco"), QStringLiteral("Parentesco"), QStringLiteral("cdsCRM_Grau_Parentesco"), QStringLiteral("CRM_GRAU_PARENTESCO"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Grau de Parentesco"), QStringLiteral("  Dados de Parentesco :   "), 60, true, false})
{
    edtDataAlt = AddCampo(QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"), true);
    // The date is filled in by antesDeGravar, so the field takes no focus.
    edtDataAlt->setFocusPolicy(Qt::NoFocus);
}

void TfCad_CRM_Grau_Parentesco::antesDeGravar()
{
    // The date of the change, kept as stored when the edit is cancelled.
    DsPrinc()->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
}
