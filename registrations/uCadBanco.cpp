/*
 * Builds the bank form on the generic table form: the constructor hands over the shared dataset,
 * the search columns and the list query, then adds one bound edit per column. Inserting and
 * printing extend the base actions, and the base's deletion asks ExcluiDependentes whether the
 * current bank may go.
 */
#include "registrations/uCadBanco.h"
#include "data/registrations/ConsultasCadastro.h"
#include "data/uDMClient.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>

TClientDataSet* TfCadBanco::cdsBanco()
{
    return consultas_cadastro::cdsBanco();
}

TfCadBanco::TfCadBanco(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadBanco"), QStringLiteral("Bancos"), cdsBanco(),
                  {QStringLiteral("ID"), QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                  {{QStringLiteral("CODIGO"), QStringLiteral("Código Banco")}, {QStringLiteral("NOME"), QStringLiteral("Nome do Banco")}})
{
    // The bank lookup leaves only the banks it found: the form reads them all.
    sSqlLista = QStringLiteral("select * from BANCO order by NOME");
    DsPrinc()->Close();
    GroupBox1->setTitle(QStringLiteral("  Dados do Banco : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("Código ID :"), true);
    // NoFocus keeps both Tab and the mouse out of the ID, so typing starts in the fields the
    // operator fills.
    edtID->setFocusPolicy(Qt::NoFocus);
    edtCodigo = AddCampo(QStringLiteral("CODIGO"), QStringLiteral("Código Banco :"));
    edtNome = AddCampo(QStringLiteral("NOME"), QStringLiteral("Nome do Banco :"));
    edtNome->setMaxLength(100);
    edtURL = AddCampo(QStringLiteral("URL"), QStringLiteral("URL :"));
    edtURL->setMaxLength(255);
}

void TfCadBanco::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    // Runs after the base has begun the insertion, so the cursor ends in the first field that can
    // be typed.
    edtCodigo->setFocus();
}

void TfCadBanco::ac_imprimirExecute()
{
    ImprimeRel(QStringLiteral("TfRelBancos"), [](int id) { return RelClient().SelecionaBancoID(id); });
}

bool TfCadBanco::ExcluiDependentes()
{
    TClientDataSet* ds = DsPrinc();
    // Without an open dataset and a current row there is no ID to look up, so nothing blocks the
    // deletion.
    if (!ds || !ds->Active() || ds->IsEmpty()) return true;
    // The cheques of every company: the banks are shared.
    const QStringList uso = consultas_cadastro::EmUso(QStringLiteral("ID_BANCO"), ds->FieldByName(QStringLiteral("ID")).AsInteger(),
                                                      false, {{"BANCO_CONTA", "Banco conta"}, {"CHEQUE_EXTERNO", "Cheque externo"}});
    if (uso.isEmpty()) return true;
    BringApplicationToFront();
    // The outer quotes are in the text and the inner ones come from the join: entries A and B read
    // "A", "B".
    ShowMessage(QStringLiteral("Atenção... Este registro não pode ser excluído nem alterado: há registros em \"%1\" que "
                               "dependem dele.")
                    .arg(uso.join(QStringLiteral("\", \""))));
    return false;
}

