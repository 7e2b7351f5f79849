/*
 * Configures the generic TfCadTabela form for the TIPODOCUMENTO table: the constructor hands it
 * the dataset and adds two edits, and the overrides supply the focus after an insert and the
 * report's query.
 */
#include "registrations/uCadTipoDocumento.h"
#include "data/uDMClient.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>

// Called in the constructor's initializer list, before the base class exists, so it must not use
// any state of the form.
TClientDataSet* TfCadTipoDocumento::cdsTipoDocumento()
{
    return DataSetCadastro(DMClient2, QStringLiteral("cdsTipoDocumento"), QStringLiteral("select * from TIPODOCUMENTO order by DESCRICAO"));
}

TfCadTipoDocumento::TfCadTipoDocumento(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadTipoDocumento"), QStringLiteral("Tipo de Documentos"), cdsTipoDocumento(),
                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO")},
                  {{QStringLiteral("DESCRICAO"), QStringLiteral("Tipo do Documento")}})
{
    bRecarregaAoFechar = true;
    GroupBox1->setTitle(QStringLiteral("  Dados do Tipo de Documento : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("Código ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Tipo do Documento :"));
    edtDescricao->setMaxLength(30);
    Maiusculas(edtDescricao);
}

void TfCadTipoDocumento::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    // Set after the base insert so the cursor ends here; the ID edit refuses focus.
    edtDescricao->setFocus();
}

void TfCadTipoDocumento::ac_imprimirExecute()
{
    // The lambda leaves the id for ImprimeRel to supply.
    ImprimeRel(QStringLiteral("TfRelTipoDocumento"), [](int id) { return RelClient().SelecionaTipoDocumentoID(id); });
}
