/*
 * Builds a register form over one CRM lookup table from a Definicao and puts its own rules around
 * the TfCadTabela actions. The constructor hands the base an unfiltered dataset, then creates the
 * key and text fields; insert and edit run the base action and then focus the text. A save goes
 * through the optional empty check, then antesDeGravar, then the base save. ExcluiDependentes asks
 * the tables listed in kUsos and refuses the delete while the entry is in use.
 */
#include "messaging/uCad_CRM_Base.h"
#include "data/uDMCRM_Client.h"
#include "data/registrations/ConsultasCadastro.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

// Static because the constructor calls it while building the base class, before the object exists;
// a null dataset is handed on as null.
TClientDataSet* TfCad_CRM_Base::DataSetCRM(const QString& dataset)
{
    TClientDataSet* ds = CRMClient()->DataSet(dataset);
    if (ds) ds->SetFiltered(false);
    return ds;
}

TfCad_CRM_Base::TfCad_CRM_Base(QWidget* parent, const Definicao& d)
    : TfCadTabela(parent, d.nome, d.caption, DataSetCRM(d.dataset), {QStringLiteral("ID"), d.colunaTexto},
                  {{QStringLiteral("ID"), QStringLiteral("ID")}, {d.colunaTexto, d.rotuloTexto}}),
      verifica_(d.verificaDescricao), tabela_(d.tabela)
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
    // Has to come before the base save, or the values a subclass sets in the record would miss it.
    antesDeGravar();
    TfCadTabela::ac_salvarExecute();
}

namespace ucad_crm_base {
struct Uso {
    const char* tabelaCRM;
    const char* tabela;
    const char* coluna;
    const char* texto;
};
// Who names an entry of each lookup table (the tables are shared by every company).
const Uso kUsos[] = {
    {"CRM_CANAL_CONTATO", "CLIENTE_ACOMPANHAR", "ID_CANAL", "Acompanhamento do Cliente"},
    {"CRM_CANAL_CONTATO", "FORNECEDOR_ACOMPANHAR", "ID_CANAL", "Acompanhamento do Fornecedor"},
    {"CRM_GRAU_PARENTESCO", "BUFFET_INF_HOMENAGEADOS", "ID_PARENTESCO", "Homenageados"},
    {"CRM_GRAU_ESCOLAR", "CLIENTE", "ID_GRAU_ESCOLAR", "Clientes"},
    {"CRM_FORMACAO", "CLIENTE", "ID_FORMACAO", "Clientes"},
    {"CRM_OCUPACAO", "CLIENTE", "ID_OCUPACAO", "Clientes"},
    {"CRM_RAMO_ATIVIDADE", "FORNECEDOR", "ID_RAMO_ATIVIDADE", "Fornecedores"},
    {"CRM_RAMO_ATUACAO", "FORNECEDOR", "ID_RAMO_ATUACAO", "Fornecedores"},
};
}  // namespace ucad_crm_base

// True lets the delete go on. Without an open dataset or a row there is nothing to check, and a
// table not listed in kUsos, such as CRM_REDE_SOCIAL, also gets true.
bool TfCad_CRM_Base::ExcluiDependentes()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) return true;
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    QStringList uso;
    for (const ucad_crm_base::Uso& u : ucad_crm_base::kUsos) {
        if (tabela_ != QLatin1String(u.tabelaCRM)) continue;
        // CRM_CANAL_CONTATO has two rows in kUsos, so both follow-up tables are asked about the
        // same ID; a text already collected is not repeated in the message.
        for (const QString& t : consultas_cadastro::EmUso(QString::fromLatin1(u.coluna), id, false, {{u.tabela, u.texto}}))
            if (!uso.contains(t)) uso << t;
    }
    if (uso.isEmpty()) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nEste registro não pode ser excluído: há registros em \"%1\" que dependem dele.")
                    .arg(uso.join(QStringLiteral("\", \""))));
    return false;
}
