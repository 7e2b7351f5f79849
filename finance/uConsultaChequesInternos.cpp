/*
 * Turns the chosen field, comparison, typed text and status into one parameterised SQL condition
 * and runs it through the shared report data module. The rows land in that module's data set,
 * which is also this form's main data set, so the form holds no result of its own. Changing the
 * field picks a matching comparison, and a search then combines both with the status filter.
 */
#include "finance/uConsultaChequesInternos.h"

#include "data/SqlFragment.h"
#include "platform/DataSetTableModel.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "formparts/CadastroControles.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

TfConsultaChequesInternos::TfConsultaChequesInternos(QWidget* parent) : TfFormBaseConsulta(parent)
{
    setObjectName(QStringLiteral("fConsultaChequesInternos"));
    setWindowTitle(QStringLiteral("Consulta Cheques Internos"));
    SetDsPrinc(RelClient().cdsRelChequesEmitidos);
    cbxCampos->clear();
    cbxCampos->addItems({QStringLiteral("ID Cheque"), QStringLiteral("Nº do Cheque"), QStringLiteral("Nº da Conta")});
    cboStatus = new QComboBox(this);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    cboStatus->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cheque em Aberto"), QStringLiteral("Cheque Compensado"),
                         QStringLiteral("Cheque Sustado"), QStringLiteral("Cheque Cancelado")});
    cboStatus->setCurrentIndex(1);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Filtro do Status :"), this));
    linha->addWidget(cboStatus);
    linha->addStretch();
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(1, linha);
    connect(cbxCampos, &QComboBox::currentIndexChanged, this, [this] { cbxCamposChange(); });
    cbxCampos->setCurrentIndex(0);
    // The first item is already current after addItems(), so setCurrentIndex(0) emits no signal
    // and the comparison has to be set by a direct call.
    cbxCamposChange();
    resize(760, 460);
}

void TfConsultaChequesInternos::cbxCamposChange()
{
    // An ID is looked up by equality; a cheque or account number may be typed in part.
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentIndex() == 0 ? tcIgual : tcContenha);
}

void TfConsultaChequesInternos::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    // Same order as the items of cbxCampos; qBound maps an index of -1 (no selection) to the ID
    // column.
    static const char* const colunas[] = {"CI.ID", "CI.NUM_CHEQUE", "BC.NUM_CONTA"};
    const int i = qBound(0, cbxCampos->currentIndex(), 2);
    SqlFragment cond = CondicaoPesquisa(QString::fromLatin1(colunas[i]), cboxTipoConsulta->currentIndex(), edtPesquisa->text().trimmed(), i < 2);
    // Indexed like cboStatus: item 2, Cheque Compensado, binds 'C'. Item 0 adds no status
    // condition.
    static const char* const status[] = {"", "A", "C", "S", "X"};
    if (cboStatus->currentIndex() > 0)
        cond.append(SqlFragment(QStringLiteral(" and CI.STATUS = ?"), {QString::fromLatin1(status[cboStatus->currentIndex()])}));
    const bool achou = RelClient().SelectionaRelChequeInternosEmitidos(cond, SqlFragment(QStringLiteral(" order by CI.DATA_ALT, CI.STATUS")));
    MostraColunasDaGrade(Grid,
                                 {QStringLiteral("ID"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("VENCIMENTO"), QStringLiteral("EMISSAO"),
                                  QStringLiteral("xValor"), QStringLiteral("xStatus"), QStringLiteral("NUM_CONTA"), QStringLiteral("BANCO_NOME")},
                                 {{"NUM_CHEQUE", "Nº Cheque"}, {"VENCIMENTO", "Vencimento"}, {"EMISSAO", "Emissão"},
                                  {"NUM_CONTA", "Nº Conta"}, {"BANCO_NOME", "Banco"}});
    // The columns are set up before this test, so an empty result also gets its titles.
    if (!achou) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
}
