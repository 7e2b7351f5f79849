#include "messaging/uCad_CRM_Base.h"
#include "data/uDMCRM_Client.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

TClientDataSet* TfCad_CRM_Base::DataSetCRM(const QString& dataset)
{
    TClientDataSet* ds = CRMClient()->DataSet(dataset);
    if (ds) ds->SetFiltered(false);
    return ds;
}

TfCad_CRM_Base::TfCad_CRM_Base(QWidget* parent, const Definicao& d)
    : TfCadTabela(parent, d.nome, d.caption, DataSetCRM(d.dataset), {QStringLiteral("ID"), d.colunaTexto},
                  {{QStringLiteral("ID"), QStringLiteral("ID")}, {d.colunaTexto, d.rotuloTexto}}),
      verifica_(d.verificaDescricao)
{
    GroupBox1->setTitle(d.tituloGrupo);
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(d.colunaTexto, d.rotuloTexto);
    edtDescricao->setMaxLength(d.tamanho);
    if (d.escondeFiltro) {
        if (lblFiltro) lblFiltro->setVisible(false);
        if (sbRefresh) sbRefresh->setVisible(false);
    }
}

void TfCad_CRM_Base::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    edtDescricao->setFocus();
}

void TfCad_CRM_Base::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    edtDescricao->setFocus();
}

void TfCad_CRM_Base::ac_salvarExecute()
{
    // The text as typed: a description of blanks passes.
    if (verifica_ && edtDescricao->text().isEmpty()) {
        BringApplicationToFront();
        Recusa(QStringLiteral("Atenção...\nO Campo descrição deve ser preenchido."), edtDescricao);
    }
    antesDeGravar();
    TfCadTabela::ac_salvarExecute();
}
