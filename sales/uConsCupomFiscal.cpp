/*
 * Builds one search condition from the chosen column, match type and text, adds the current
 * company, and has DMClient->RelCupom load the matching receipts into cdsCupomRel. The constructor
 * fills the field list that Condicao reads by position, and mostraColunas runs after the load
 * because it works on the open dataset's fields. Enter in the search box goes only through the
 * base class check, while the Localizar button runs the whole path.
 */
#include "sales/uConsCupomFiscal.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "formparts/CadastroControles.h"

#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

TfConsCupomFiscal::TfConsCupomFiscal(QWidget* parent) : TfFormBaseConsulta(parent)
{
    setObjectName(QStringLiteral("fConsCupomFiscal"));
    setWindowTitle(QStringLiteral("Consulta Cupom Fiscal"));
    SetDsPrinc(DMClient->cdsCupomRel);
    cbxCampos->clear();
    cbxCampos->addItems({QStringLiteral("Chave de Acesso"), QStringLiteral("Número"), QStringLiteral("Cliente"), QStringLiteral("CNPJ")});
    cbxCampos->setCurrentIndex(0);
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    resize(900, 460);
}

SqlFragment TfConsCupomFiscal::Condicao() const
{
    // Same order as the items the constructor adds to cbxCampos, so a change to one needs the same
    // change in the other. With no item selected the index is -1 and qBound turns it into 0, the
    // access key.
    static const char* const colunas[] = {"CU.CHAVE_ACESSO", "CU.NUMERO", "C.NOME", "C.CNPJ"};
    const int i = qBound(0, cbxCampos->currentIndex(), 3);
    SqlFragment c = CondicaoPesquisa(QString::fromLatin1(colunas[i]), cboxTipoConsulta->currentIndex(), edtPesquisa->text());
    // Both modes: no date and no mode condition.
    c.append(SqlFragment(QStringLiteral(" and CU.ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}));
    return c;
}

void TfConsCupomFiscal::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    DMClient->RelCupom(QDate(), QDate(), Condicao(), false);
    mostraColunas();
}

bool TfConsCupomFiscal::eventFilter(QObject* o, QEvent* e)
{
    if (o == edtPesquisa && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            RunHandler([this] { TfFormBaseConsulta::bbLocalizarClick(); });
            return true;
        }
    }
    return TfFormBaseConsulta::eventFilter(o, e);
}

void TfConsCupomFiscal::mostraColunas()
{
    TClientDataSet* ds = DMClient->cdsCupomRel;
    if (!ds->Active()) return;
    const std::pair<const char*, const char*> rotulos[] = {{"IDCUPOM", "Cupom"},           {"NOMEDIZIMISTA", "Cliente"},
                                                           {"DATA", "Data"},              {"TOTALBRUTO", "Total Bruto"},
                                                           {"TOTALLIQUIDO", "Total Líquido"}, {"CHAVE_ACESSO", "Chave de Acesso NF-e"}};
    QStringList campos;
    for (const auto& [campo, rotulo] : rotulos) {
        // A column absent from the result is skipped and gets neither a label nor a place in the
        // grid.
        if (TField* f = ds->FindField(QString::fromLatin1(campo))) {
            f->SetDisplayLabel(QString::fromUtf8(rotulo));
            campos << f->FieldName();
        }
    }
    MostraSomenteColunas(Grid, campos);
}
