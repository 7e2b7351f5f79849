/*
 * Settles one payable in a modal dialog. FormShow passes the open balance in edtSaldo and the
 * proposed account to the payment panel; bbGravarClick has the panel build the payment, adds the
 * cash-book and bank texts and hands it to BaixaReceber::Baixa. The payable's fields and the
 * balance must be set before the dialog is shown, and the result fields are written once the
 * settlement succeeds.
 */
#include "finance/uLancamentosAPagarBaixa.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "finance/ControlesFinanca.h"
#include "finance/PainelPagamentoPagar.h"
#include "platform/ClientDataSet.h"

namespace pc = pagar_comum;
namespace cf = controles_financa;

TfLancamentosAPagarBaixa::TfLancamentosAPagarBaixa(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fLancamentosAPagarBaixa"));
    setWindowTitle(QStringLiteral("Pagar / Baixar - Contas à Pagar"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    auto* l = new QVBoxLayout(PainelCampos);
    Painel = new TPainelPagamentoPagar(PainelCampos);
    l->addWidget(Painel);
    // Points at the panel's own box, so a balance set through DefineSaldo lands in the widget that
    // FormShow reads.
    edtSaldo = Painel->edtSaldo;
    resize(560, 480);
}

// Gives the fixed text unless SALVAR_DESCR_OS_CAIXA is "S". With "S" it looks up the supplier's
// RAZAOSOCIAL or NOMEFANTASIA, as CONTA_PAGAR_VER_RAZAO decides, and falls back to the fixed text
// when the lookup yields null.
QString TfLancamentosAPagarBaixa::DescricaoCaixa(int idFornecedor)
{
    const QString padrao = QStringLiteral("PAGAMENTO DE CONTAS A PAGAR");
    if (ConfigGerais::Texto(QStringLiteral("SALVAR_DESCR_OS_CAIXA")).trimmed() != QLatin1String("S")) return padrao;
    const bool razao = ConfigGerais::Texto(QStringLiteral("CONTA_PAGAR_VER_RAZAO")).trimmed() == QLatin1String("S");
    const QVariant v = DMClient2->ConsultaValor(
        razao ? QStringLiteral("select RAZAOSOCIAL from FORNECEDOR where ID = ?") : QStringLiteral("select NOMEFANTASIA from FORNECEDOR where ID = ?"),
        {idFornecedor}, QStringLiteral("Localiza Fornecedor"));
    return v.isNull() ? padrao : v.toString();
}

void TfLancamentosAPagarBaixa::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    if (bPagar_Baixar) LMensagem->setText(QStringLiteral("Pagar / Baixar Documento..."));
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    if (DMClient) ConfigGerais::Carrega(empresa);
    const Money saldo = cf::LeValor(edtSaldo, cf::kCasasValor);
    Painel->Carrega(empresa);
    Painel->Inicia(saldo, iIDPlanoConta);
}

void TfLancamentosAPagarBaixa::bbGravarClick()
{
    if (!Painel->ValoresLegiveis()) return;  // the dialog stays open to correct it
    BaixaReceber::Pagamento p = Painel->Pagamento(iID_Lancamentos, dtVencimento);
    const QString doc = QStringLiteral("VENC. Nº ") + QString::number(iID_Lancamentos) + QStringLiteral(" Cód.Forn.Nº ")
                        + QString::number(iID_Fornecedor);
    p.descricaoCaixa = DescricaoCaixa(iID_Fornecedor);
    p.documentoCaixa = doc;
    p.descricaoCaixaBanco = QStringLiteral("PAGTO.CONTAS PAGAR/EXTRATO BANCO");
    p.documentoCaixaBanco = doc;
    p.descricaoBanco = QStringLiteral("PAGAMENTO DE CONTAS A PAGAR");
    p.documentoBanco = doc;
    // Remembered so that a refused payment without a type puts the focus where the choice is
    // missing.
    const bool semTipo = p.idTipoPagamento <= 0;
    int id = 0;
    const bool ok = BaixaReceber::Baixa(this, p, &id);
    if (!ok) {
        if (semTipo) Painel->cboTipoPagamento->setFocus();
        return;  // the dialog stays open
    }
    // Reached when Baixa returned true; the caller reads these after the modal loop ends.
    iIDPlanoConta = p.idPlanoConta;
    iID_Pagamento = id;
    iID = id;
    bConfirmar = true;
    if (bFecharTelaAoGravar) accept();
}

void TfLancamentosAPagarBaixa::DefineSaldo(const QString& saldo) { edtSaldo->setText(saldo); }
