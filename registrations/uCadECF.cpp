/*
 * Registers fiscal printers as plain rows of table ECF: the constructor hands the base class the
 * dataset, grid columns and search fields, then adds the edit boxes, and the overrides put a
 * default, two checks and a change date around the base actions.
 */
#include "registrations/uCadECF.h"
#include "data/uDMClient.h"
#include "platform/Clock.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>

// Static because the constructor calls it in its initializer list, while the base class is not
// built yet.
TClientDataSet* TfCadECF::cdsECF()
{
    return DataSetCadastro(DMClient, QStringLiteral("cdsECF"), QStringLiteral("select * from ECF order by ID"));
}

TfCadECF::TfCadECF(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadECF"), QStringLiteral("Cad. ECF"), cdsECF(),
                  {QStringLiteral("ID"), QStringLiteral("MARCA"), QStringLiteral("MODELO"), QStringLiteral("SERIE"),
                   QStringLiteral("VERSAOFIRMWARE"), QStringLiteral("VERSAODLL")},
                  {{QStringLiteral("MARCA"), QStringLiteral("Marca")}, {QStringLiteral("MODELO"), QStringLiteral("Modelo")},
                   {QStringLiteral("SERIE"), QStringLiteral("Série")}, {QStringLiteral("VERSAOFIRMWARE"), QStringLiteral("Versão Firmware")},
                   {QStringLiteral("VERSAODLL"), QStringLiteral("Versão DLL")}})
{
    GroupBox1->setTitle(QStringLiteral("  Dados do ECF : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("Código ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtMarca = AddCampo(QStringLiteral("MARCA"), QStringLiteral("Marca :"));
    edtMarca->setMaxLength(30);
    edtModelo = AddCampo(QStringLiteral("MODELO"), QStringLiteral("Modelo :"));
    edtModelo->setMaxLength(30);
    AddCampo(QStringLiteral("SERIE"), QStringLiteral("Série :"))->setMaxLength(25);
    AddCampo(QStringLiteral("VERSAOFIRMWARE"), QStringLiteral("Versão Firmware :"))->setMaxLength(15);
    AddCampo(QStringLiteral("VERSAODLL"), QStringLiteral("Versão DLL :"))->setMaxLength(15);
    AddCheck(QStringLiteral("ATIVO"), QStringLiteral("ECF Ativo"));
}

void TfCadECF::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    // Set after the base action, which has to put the dataset on the new row first.
    DsPrinc()->FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
    edtMarca->setFocus();
}

void TfCadECF::ac_salvarExecute()
{
    // Comes before the checks because they read the dataset fields and not the boxes. No return
    // follows Recusa, so a refusal has to leave by exception to keep the base save from running.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    if (ds.FieldByName(QStringLiteral("MARCA")).AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção... é necessário informar a Marca."), edtMarca);
    if (ds.FieldByName(QStringLiteral("MODELO")).AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção... é necessário informar o Modelo."), edtModelo);
    // The change date is stamped after both checks, so a refused save leaves it as it was.
    if (EmEdicaoDataSet(&ds)) ds.FieldByName(QStringLiteral("DATA_ALT")).SetAsDate(Clock::Today());
    TfCadTabela::ac_salvarExecute();
}

void TfCadECF::ac_imprimirExecute()
{
    ImprimeRel(QStringLiteral("TfRelECF"), [](int id) { return RelClient().SelecionaECFID(id); });
}
