/*
 * Runs the ICMS rate register on top of TfCadTabela. The constructor and outside callers obtain
 * the dataset through the same static function, so they ask for one dataset name and one query,
 * ordered by ID.
 */
#include "registrations/uCadICMS.h"
#include "data/uDMClient.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>

TClientDataSet* TfCadICMS::cdsICMS()
{
    return DataSetCadastro(DMClient, QStringLiteral("cdsICMS"), QStringLiteral("select * from ICMS order by ID"));
}

TfCadICMS::TfCadICMS(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadICMS"), QStringLiteral("ICMS"), cdsICMS(),
                  {QStringLiteral("ID"), QStringLiteral("PORCICMS")}, {{QStringLiteral("PORCICMS"), QStringLiteral("% ICMS")}})
{
    GroupBox1->setTitle(QStringLiteral("  Dados do ICMS : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("Código ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtPorcICMS = AddCampo(QStringLiteral("PORCICMS"), QStringLiteral("% ICMS :"));
}

void TfCadICMS::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    // The inherited insert comes first, so the rate field is focused on the new row.
    edtPorcICMS->setFocus();
}

void TfCadICMS::ac_imprimirExecute()
{
    ImprimeRel(QStringLiteral("TfRelICMS"), [](int id) { return RelClient().SelecionaICMSID(id); });
}
