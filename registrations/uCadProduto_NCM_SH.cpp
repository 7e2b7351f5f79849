/*
 * Edits the NCM/SH table through the generic register form TfCadTabela, which gets the dataset,
 * the columns and the list query from the constructor. The ac_ overrides add this table's rules
 * around the inherited actions: where the focus starts, what a record needs before it is saved,
 * and which uses block a deletion. Edits go through the dataset shared in DMClient, so the data
 * module must exist before the form is created. The IBPT code comes from a modal lookup that
 * leaves its result as the current row of another shared dataset.
 */
#include "registrations/uCadProduto_NCM_SH.h"
#include "data/registrations/ConsultasCadastro.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/ProdutosComum.h"
#include "registrations/uConsIBPT.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>

// Static because the constructor calls it while preparing the arguments of the base class, when no
// form object exists yet. Throwing here stops the creation with a clear message instead of going
// through a null DMClient.
TClientDataSet* TfCadProduto_NCM_SH::cdsProduto_ncm_sh()
{
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    return DMClient->cdsProduto_ncm_sh;
}

TfCadProduto_NCM_SH::TfCadProduto_NCM_SH(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadProduto_NCM_SH"), QStringLiteral("NCM/SH do Produto"), cdsProduto_ncm_sh(),
                  {QStringLiteral("ID"), QStringLiteral("NCM_SH"), QStringLiteral("DESCRICAO")},
                  {{QStringLiteral("ID"), QStringLiteral("ID NCM")},
                   {QStringLiteral("NCM_SH"), QStringLiteral("NCM/SH")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                   {QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração")},
                   {QStringLiteral("ID_FISCO_IBPT"), QStringLiteral("Fisco IBPT")}})
{
    sSqlLista = QStringLiteral("select * from PRODUTO_NCM_SH order by NCM_SH");
    bRecarregaAoFechar = true;
    GroupBox1->setTitle(QStringLiteral("  Dados do NCM/SH do Produto : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("ID NCM :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtNCM_SH = AddCampo(QStringLiteral("NCM_SH"), QStringLiteral("NCM/SH :"));
    edtNCM_SH->setMaxLength(10);
    produtos_comum::SomenteDigitos(edtNCM_SH);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição :"));
    edtDescricao->setMaxLength(250);
    Maiusculas(edtDescricao);
    edtDataAlt = AddCampo(QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração :"), true);
    edtDataAlt->setFocusPolicy(Qt::NoFocus);
    // This field is built by hand, not with AddCampo, because the editor and its lookup button
    // share one row of the form. The stretch of 1 gives the spare width to the editor.
    auto* linha = new QWidget(GroupBox1);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    edtID_FISCO_IBPT = new TDBEdit(DsPrinc(), QStringLiteral("ID_FISCO_IBPT"), linha);
    edtID_FISCO_IBPT->setObjectName(QStringLiteral("edtID_FISCO_IBPT"));
    produtos_comum::SomenteDigitos(edtID_FISCO_IBPT);
    sbConsultaIBPT = new QToolButton(linha);
    sbConsultaIBPT->setObjectName(QStringLiteral("sbConsultaIBPT"));
    sbConsultaIBPT->setText(QStringLiteral("..."));
    sbConsultaIBPT->setToolTip(QStringLiteral("Clique para abrir a tela de consulta IBPT..."));
    h->addWidget(edtID_FISCO_IBPT, 1);
    h->addWidget(sbConsultaIBPT);
    GroupBox1Layout->addRow(QStringLiteral("Fisco IBPT :"), linha);
    connect(sbConsultaIBPT, &QToolButton::clicked, this, [this] { RunHandler([this] { sbConsultaIBPTClick(); }); });
}

void TfCadProduto_NCM_SH::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    // The focus moves after the base action, once the form has switched to editing. The ID above
    // takes no focus, so the NCM/SH is the first field to type.
    edtNCM_SH->setFocus();
}

void TfCadProduto_NCM_SH::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    edtNCM_SH->setFocus();
}

void TfCadProduto_NCM_SH::sbConsultaIBPTClick()
{
    TfConsIBPT consulta(this);
    Dialogs().ShowModal(&consulta);
    TClientDataSet* ibpt = DMClient->cdsFisco_IBPT;
    // However the lookup was closed, a listed row gives its code.
    if (ibpt->Active() && !ibpt->IsEmpty() && EmEdicaoDataSet(DsPrinc())) {
        // Writing needs a dataset in edit or insert state, which the test above ensures; while
        // merely viewing, the lookup changes nothing.
        DsPrinc()->FieldByName(QStringLiteral("ID_FISCO_IBPT")).SetValue(ibpt->FieldByName(QStringLiteral("ID")).Value());
        edtID_FISCO_IBPT->Refresh();
    }
}

void TfCadProduto_NCM_SH::ac_salvarExecute()
{
    // Typed text still held by the editors goes to the dataset first, because the checks below
    // read the fields and not the screen.
    GravaPendentes();
    TClientDataSet* ds = DsPrinc();
    if (ds && EmEdicaoDataSet(ds)) {
        TField& ibpt = ds->FieldByName(QStringLiteral("ID_FISCO_IBPT"));
        // The checks run in order and the code after each one counts on Recusa not returning. With
        // both fields blank the user is therefore asked for the IBPT first, and DATA_ALT is
        // stamped only once both are filled.
        if (ibpt.IsNull() || ibpt.AsString().trimmed().isEmpty()) Recusa(QStringLiteral("Informe o IBPT do NCM!"), edtID_FISCO_IBPT);
        if (ds->FieldByName(QStringLiteral("NCM_SH")).AsString().trimmed().isEmpty())
            Recusa(QStringLiteral("Atenção...\nÉ necessário informar o NCM/SH."), edtNCM_SH);
        ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    }
    TfCadTabela::ac_salvarExecute();
}

void TfCadProduto_NCM_SH::ac_imprimirExecute()
{
    ImprimeRel(QStringLiteral("TfRelProdutoNCN"), [](int id) { return RelClient().SelecionaProdutosNCNID(id); });
}

void TfCadProduto_NCM_SH::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    // The products and the tax rules of the code would point at none.
    if (ds && ds->Active() && !ds->IsEmpty()) {
        // Pairs of table name and the caption shown to the user. Two tables share one caption, and
        // the search is made on their ID_NCM_SH column with this record's ID.
        static const std::vector<std::pair<const char*, const char*>> usos = {
            {"PRODUTO", "Produtos"}, {"TRIB_UF_ORI_DES", "Tributações"}, {"TRIB_DIFAL_FCP", "Tributações"}};
        const QStringList tem =
            consultas_cadastro::EmUso(QStringLiteral("ID_NCM_SH"), ds->FieldByName(QStringLiteral("ID")).AsInteger(), false, usos);
        if (!tem.isEmpty()) {
            BringApplicationToFront();
            // The captions found are joined into one sentence, ending for example in "Produtos,
            // Tributações.", and the return keeps the inherited deletion from running.
            ShowMessage(QStringLiteral("Atenção...\nEste NCM/SH não pode ser excluído, está em uso em : ") + tem.join(QStringLiteral(", "))
                        + QLatin1Char('.'));
            return;
        }
    }
    TfCadTabela::ac_excluirExecute();
}
