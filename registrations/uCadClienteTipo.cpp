/*
 * Maintains the client types on the common table form: the constructor gives the base its dataset,
 * grid columns and search field and adds the two edits, and the overrides bring only the initial
 * focus and the report.
 */
#include "registrations/uCadClienteTipo.h"
#include "data/uDMClient.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>

// Static because the constructor passes it to the base before the object exists, and because
// client forms bind their type combo to this same dataset without opening this form.
TClientDataSet* TfCadClienteTipo::cdsClienteTipo()
{
    return DataSetCadastro(DMClient, QStringLiteral("cdsClienteTipo"), QStringLiteral("select * from CLIENTETIPO order by ID"));
}

TfCadClienteTipo::TfCadClienteTipo(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadClienteTipo"), QStringLiteral("Tipo do Cliente"), cdsClienteTipo(),
                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO")}, {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}})
{
    GroupBox1->setTitle(QStringLiteral("  Dados do Tipo de Cliente : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("Código ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição :"));
    edtDescricao->setMaxLength(30);
}

void TfCadClienteTipo::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    edtDescricao->setFocus();
}

void TfCadClienteTipo::ac_imprimirExecute()
{
    ImprimeRel(QStringLiteral("TfRelClientesTipo"), [](int id) { return RelClient().SelecionaClientesTipoID(id); });
}
