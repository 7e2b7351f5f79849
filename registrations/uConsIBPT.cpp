/*
 * Looks up tax-burden rows by description on top of the base lookup form. The constructor installs
 * the search function and the column captions; bbLocalizarClick turns the typed text into a
 * condition, hands it to that function and then refreshes the columns.
 */
#include "registrations/uConsIBPT.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"

#include <QComboBox>
#include <QLineEdit>

TfConsIBPT::TfConsIBPT(QWidget* parent)
    : TfConsultaTabela(parent, QStringLiteral("fConsIBPT"), QStringLiteral("Consulta IBPT"),
                       DMClient ? DMClient->cdsFisco_IBPT : nullptr,
                       {{QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")}}, 0,
                       {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("ALIQ_NACIONAL"),
                        QStringLiteral("ALIQ_IMPORTADO")})
{
    // DMClient is read when a search runs, not when the form is built. The condition already holds
    // the whole filter, so the second argument is ignored.
    Pesquisa = [](const SqlFragment& condicao, const QString&) { return DMClient->SelecionaFiscoIBPT(condicao); };
    if (TClientDataSet* ds = dsPrinc()) {
        auto rotulos = [ds] {
            if (TField* f = ds->FindField(QStringLiteral("DESCRICAO"))) f->SetDisplayLabel(QStringLiteral("Descrição"));
            if (TField* f = ds->FindField(QStringLiteral("ALIQ_NACIONAL"))) f->SetDisplayLabel(QStringLiteral("Aliquota Nacional"));
            if (TField* f = ds->FindField(QStringLiteral("ALIQ_IMPORTADO"))) f->SetDisplayLabel(QStringLiteral("Aliquota Importado"));
        };
        // The captions live on the field objects, so they are set again after each structure
        // change and once now for fields that already exist.
        connect(ds, &TClientDataSet::structureChanged, this, rotulos);
        rotulos();
    }
}

void TfConsIBPT::bbLocalizarClick()
{
    // The search runs without the base checks: the single field is always chosen.
    if (!Pesquisa) return;
    const int tipo = cboxTipoConsulta->currentIndex();
    HourglassCursor cursor;
    // With no search type selected the index is -1, and the search falls back to tcContenha.
    Pesquisa(CondicaoPesquisa(QStringLiteral("DESCRICAO"), tipo < 0 ? tcContenha : tipo, edtPesquisa->text()), QString());
    MostraColunas();
}
