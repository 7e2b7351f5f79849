/*
 * Runs the municipality register on top of TfCadTabela, using the municipality dataset of the main
 * data module. A local helper has that module prepare the dataset before the base constructor
 * receives it. The constructor then sets the list query and builds the fields, and the overrides
 * add the focus on insert and the report selection.
 */
#include "registrations/uCadMunicipio.h"
#include "data/uDMClient.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>

namespace {
TClientDataSet* cdsMunicipioCadastro()
{
    if (!DMClient) return nullptr;
    // This call precedes the read of cdsMunicipio, so the pointer is taken only after the module
    // has done its preparation.
    DMClient->garanteMunicipioTransportadora();
    return DMClient->cdsMunicipio;
}
}  // namespace

TfCadMunicipio::TfCadMunicipio(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadMunicipio"), QStringLiteral("Municipio"), cdsMunicipioCadastro(),
                  {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("UF"), QStringLiteral("CD_ESTADUAL"),
                   QStringLiteral("CD_FEDERAL")},
                  {{QStringLiteral("NOME"), QStringLiteral("Nome")}, {QStringLiteral("NOMEACENTUADO"), QStringLiteral("Nome Acentuado")},
                   {QStringLiteral("CD_FEDERAL"), QStringLiteral("Código Federal")},
                   {QStringLiteral("CD_ESTADUAL"), QStringLiteral("Código Estadual")},
                   {QStringLiteral("CD_PREVIDENCIA"), QStringLiteral("Código Previdência")},
                   {QStringLiteral("CD_ZONAFRANCA"), QStringLiteral("Código Zona Franca")}})
{
    bRecarregaAoFechar = true;
    sSqlLista = QStringLiteral("select * from MUNICIPIO order by NOME");
    // The dataset is shared, so rows it already holds may come from another query; closing it
    // drops them before the form lists by NOME.
    DsPrinc()->Close();
    GroupBox1->setTitle(QStringLiteral("  Dados do Município : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("Código ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtNome = AddCampo(QStringLiteral("NOME"), QStringLiteral("Nome :"));
    edtNome->setMaxLength(40);
    // Only the plain name and the UF get this treatment; the accented name below is kept as typed.
    Maiusculas(edtNome);
    edtNomeAcentuado = AddCampo(QStringLiteral("NOMEACENTUADO"), QStringLiteral("Nome Acentuado :"));
    edtNomeAcentuado->setMaxLength(40);
    edtUF = AddCampo(QStringLiteral("UF"), QStringLiteral("UF :"));
    edtUF->setMaxLength(2);
    Maiusculas(edtUF);
    AddCampo(QStringLiteral("CD_FEDERAL"), QStringLiteral("Código Federal :"));
    AddCampo(QStringLiteral("CD_ESTADUAL"), QStringLiteral("Código Estadual :"));
    AddCampo(QStringLiteral("CD_PREVIDENCIA"), QStringLiteral("Código Previdência :"));
    // The four code fields are built without keeping their pointers, because no method of this
    // class refers to them later.
    AddCampo(QStringLiteral("CD_ZONAFRANCA"), QStringLiteral("Código Zona Franca :"));
}

void TfCadMunicipio::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    edtNome->setFocus();
}

void TfCadMunicipio::ac_imprimirExecute()
{
    // The lambda is passed on as a callback that makes the selection for the id it is given.
    ImprimeRelLayouts(QStringLiteral("TfRelMunicipios"), QStringLiteral("RLReportResumo"), QStringLiteral("RLReport"), QStringLiteral("dsRel"),
                          [](int id) { return RelClient().SelecionaMunicipioID(id); });
}
