/*
 * Runs the supplier-type register on top of TfCadTabela, which supplies the list, the editing page
 * and the standard actions. The constructor passes it a dataset of the main data module and adds
 * one editable field beside the read-only ID. The two overrides only place the focus after an
 * insert and name the report to print.
 */
#include "registrations/uCadFornecedorTipo.h"
#include "data/uDMClient.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>

TfCadFornecedorTipo::TfCadFornecedorTipo(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadFornecedorTipo"), QStringLiteral("Tipo do Fornecedor"),
                  DataSetCadastro(DMClient, QStringLiteral("cdsFornecedorTipo"), QStringLiteral("select * from FORNECEDORTIPO order by ID")),
                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO")}, {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}})
{
    // The lookup leaves only the types it found in the shared dataset: the form reads them all.
    sSqlLista = QStringLiteral("select * from FORNECEDORTIPO order by ID");
    // Closed here so that rows left by a lookup are not taken for the complete list.
    DsPrinc()->Close();
    GroupBox1->setTitle(QStringLiteral("  Dados do Tipo de Fornecedor : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("Código ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição :"));
    edtDescricao->setMaxLength(30);
}

void TfCadFornecedorTipo::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    // Focus skips the ID, which is read-only.
    edtDescricao->setFocus();
}

void TfCadFornecedorTipo::ac_imprimirExecute()
{
    ImprimeRelLayouts(QStringLiteral("TfRelFornecedorTipo"), QStringLiteral("RLReportResumo"), QStringLiteral("RLReport"), QStringLiteral("dsRel"),
                          [](int id) { return RelClient().SelecionaFornecedorTipo(id); });
}
