/*
 * Searches the chart of accounts of the current company by code, account or description and lists
 * the result sorted by the searched column. Showing the form resets it to the description with
 * empty text and searches at once, so the grid opens with the full list. The position in cbxCampos
 * ties the parts together: it picks the column in kColunas and, through cbxCamposChange, the kind
 * of comparison.
 */
#include "formparts/uConsultaPlanoContas.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace uconsultaplanocontas {
// The columns the search may use, by the position of the field box.
const char* const kColunas[] = {"ID", "CONTA", "DESCRICAO"};
}  // namespace uconsultaplanocontas

TfConsultaPlanoContas::TfConsultaPlanoContas(QWidget* parent) : TfFormBaseConsulta(parent)
{
    setObjectName(QStringLiteral("fConsultaPlanoContas"));
    setWindowTitle(QStringLiteral("Consulta de Plano de Contas"));
    cbxCampos->addItems({QStringLiteral("Código"), QStringLiteral("Conta"), QStringLiteral("Descrição")});
    cbxCampos->setCurrentIndex(2);
    SetDsPrinc(DMClient2->cdsConsPlanoContas);
    // Connected after the box is filled and set, so those calls do not reach cbxCamposChange.
    // Later changes do, even those made in code, because currentIndexChanged does not tell them
    // from a user's choice.
    connect(cbxCampos, &QComboBox::currentIndexChanged, this, [this] { cbxCamposChange(); });
    resize(720, 420);
}

TfConsultaPlanoContas::~TfConsultaPlanoContas() = default;

void TfConsultaPlanoContas::cbxCamposChange()
{
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentIndex() == 0 ? tcIgual : tcContenha);
}

void TfConsultaPlanoContas::FormShow()
{
    TfFormBaseConsulta::FormShow();
    cbxCampos->setCurrentIndex(2);
    edtPesquisa->clear();
    RunHandler([this] { bbLocalizarClick(); });
}

void TfConsultaPlanoContas::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    const int i = cbxCampos->currentIndex();
    // kColunas has three entries, and an empty choice gives -1, which would read outside it.
    if (i < 0 || i > 2) Abort();
    const QString coluna = QString::fromLatin1(uconsultaplanocontas::kColunas[i]);
    SqlFragment cond(QStringLiteral(" and ID_EMPRESA = ? and ID > 0"), {DMClient->idEmpresa_DM});
    const QString texto = edtPesquisa->text().trimmed();
    // Blank text adds no condition, so every account of the company with an ID above 0 is listed.
    if (!texto.isEmpty()) cond.append(CondicaoPesquisa(coluna, cboxTipoConsulta->currentIndex(), texto, i == 0));
    // The order has to come after the last condition. The column is one of the fixed names in
    // kColunas, so no typed text gets into the SQL here.
    cond.sql += QStringLiteral(" order by ") + coluna;
    if (!DMClient2->LocalizaPlanoContas(cond)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
        return;
    }
    TClientDataSet* ds = DMClient2->cdsConsPlanoContas;
    const std::pair<const char*, const char*> rotulos[] = {{"ID", "Código"}, {"DESCRICAO", "Descrição"}, {"CONTA", "Conta"}, {"TIPO", "Tipo"}};
    for (const auto& [c, r] : rotulos)
        if (TField* f = ds->FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(r));
    auto* m = qobject_cast<TDataSetTableModel*>(Grid->model());
    // Leaves four columns visible. A column without a field behind it has an index below 0, gets
    // an empty name and is hidden too. If the grid has another kind of model, m is null and the
    // loop does nothing.
    for (int c = 0; m && c < m->columnCount(); ++c) {
        const int f = m->FieldIndexOfColumn(c);
        const QString n = f >= 0 ? ds->Fields(f).FieldName() : QString();
        Grid->setColumnHidden(c, !(n == QLatin1String("ID") || n == QLatin1String("DESCRICAO") || n == QLatin1String("CONTA")
                                   || n == QLatin1String("TIPO")));
    }
}
