/*
 * Runs one of two modal sector lookups and copies its public fields into a single result before
 * the dialog is destroyed, so callers need not know which was shown.
 */
#include "formparts/ConsultaSetorProduto.h"
#include "data/ConfiguracoesGerais.h"
#include "platform/DialogService.h"
#include "formparts/uConsSetorSubSetor.h"
#include "formparts/uConsultaSetorSubSetor.h"

TEscolhaSetorSubSetor EscolheSetorSubSetor(QWidget* owner, bool arvore)
{
    TEscolhaSetorSubSetor e;
    if (arvore || ConfigGerais::Flag(QStringLiteral("CONSULTA_SETOR_ARVORE"))) {
        TfConsultaSetorSubSetor d(owner);
        d.ID_Setor = -1;
        Dialogs().ShowModal(&d);
        // Filled by position: the order must follow the members of TEscolhaSetorSubSetor.
        e = {d.Confirmou, true, d.ID_Setor, d.NomeSetor, d.ID_SubSetor, d.NomeSubSetor};
    } else {
        TfrmConsSetorSubSetor d(owner);
        Dialogs().ShowModal(&d);
        e = {d.Confirmou, false, d.ID_Setor, d.NomeSetor, d.ID_SubSetor, d.NomeSubSetor};
    }
    return e;
}
