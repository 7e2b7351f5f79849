/*
 * Lists the bank accounts of the current company in a grid and narrows them by bank code, agency
 * or account number. The opening list and every later search build one condition that starts with
 * daEmpresa and pass it to SelecionarContaBancaria. The grid layout is applied again after both
 * loads, so the two places must keep the same columns and labels.
 */
#include "formparts/uConsultaContaCorrente.h"

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/finance/SaldoBancario.h"
#include "platform/DataSetTableModel.h"
#include "platform/ClientDataSet.h"
#include "formparts/CadastroControles.h"

#include <QComboBox>
#include <QLineEdit>

namespace uconsultacontacorrente {

// Begins with " where", so it has to be the first piece of the condition, with the search text's
// condition appended after it. The row with ID 0 is left out, and without DMClient the company is
// bound as 0.
SqlFragment daEmpresa()
{
    return SqlFragment(QStringLiteral(" where ID_EMPRESA = ? and ID <> 0"), {DMClient ? DMClient->idEmpresa_DM : 0});
}

}  // namespace uconsultacontacorrente

TfConsultaContaCorrente::TfConsultaContaCorrente(QWidget* parent) : TfFormBaseConsulta(parent)
{
    setObjectName(QStringLiteral("fConsultaContaCorrente"));
    setWindowTitle(QStringLiteral("Consulta de Contas Correntes"));
    TClientDataSet* ds = DMClient2->cdsBanco_Conta;
    SaldoBancario::GaranteNomeBanco(*ds);
    SetDsPrinc(ds);
    cbxCampos->clear();
    cbxCampos->addItems({QStringLiteral("Código do Banco"), QStringLiteral("Agência"), QStringLiteral("Conta Corrente")});
    cbxCampos->setCurrentIndex(0);
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    resize(700, 420);
}

void TfConsultaContaCorrente::FormShow()
{
    TfFormBaseConsulta::FormShow();
    DMClient2->SelecionarContaBancaria(uconsultacontacorrente::daEmpresa());
    MostraColunasDaGrade(Grid, {QStringLiteral("lookupBanco"), QStringLiteral("AGENCIA"), QStringLiteral("NUM_CONTA"),
                                        QStringLiteral("CORRENTISTA")},
                                 {{"AGENCIA", "Agência"}, {"NUM_CONTA", "Conta Corrente"}, {"CORRENTISTA", "Correntista"}});
}

void TfConsultaContaCorrente::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    static const char* const colunas[] = {"ID", "AGENCIA", "NUM_CONTA"};
    // Keeps the index inside colunas: with no field chosen (-1) it becomes 0 and the search uses
    // ID. The order of colunas must follow the captions added in the constructor.
    const int i = qBound(0, cbxCampos->currentIndex(), 2);
    // Blanks at the end of what was typed never count.
    QString texto = edtPesquisa->text();
    while (texto.endsWith(QLatin1Char(' '))) texto.chop(1);
    SqlFragment cond = uconsultacontacorrente::daEmpresa();
    cond.append(CondicaoPesquisa(QString::fromLatin1(colunas[i]), cboxTipoConsulta->currentIndex(), texto, i == 0));
    DMClient2->SelecionarContaBancaria(cond);
    MostraColunasDaGrade(Grid, {QStringLiteral("lookupBanco"), QStringLiteral("AGENCIA"), QStringLiteral("NUM_CONTA"),
                                        QStringLiteral("CORRENTISTA")},
                                 {{"AGENCIA", "Agência"}, {"NUM_CONTA", "Conta Corrente"}, {"CORRENTISTA", "Correntista"}});
}
