#include "finance/BaixaReceber.h"
#include "data/ErroBanco.h"

#include <QGuiApplication>

#include "data/ErrosDaUnidade.h"
#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/finance/LancamentosComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/uCadBancoContaExtrato.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/uParamRelDinamico.h"
#include "shell/uSenhaMaster.h"

namespace baixareceber_impl {

void Painel(const QString& texto, const QString& modulo)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, 0xFFFFFF);
}



}  // namespace baixareceber_impl

namespace BaixaReceber {

using namespace baixareceber_impl;

bool Confere(const Pagamento& p)
{
    // A charge below zero would be a discount booked as a charge, a discount below zero an
    // overpayment past the rule below.
    const EncargosReceber::Encargos& e = p.encargos;
    for (const Money& m : {e.juros, e.multa, e.outros, e.honorarios, e.desconto, e.txJuros, e.txMulta, e.txOutros,
                           e.txHonorarios, e.txDesconto})
        if (m < Money()) {
            Aviso(QStringLiteral("Juros, multa, outros, honorários e desconto não podem ser negativos."));
            return false;
        }
    if (Excede(p, p.encargos)) {
        Aviso(QStringLiteral("Para pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa."));
        return false;
    }
    if (p.valor <= Money()) {
        Aviso(QStringLiteral("Não é permitido pagamento menor ou igual a zero (0)."));
        return false;
    }
    if (p.idTipoPagamento <= 0) {
        Aviso(QStringLiteral("Não é permitido Informar o Tipo de Pagamento."));
        return false;
    }
    // A payable's payment posts on the account chosen for it: none chosen, nothing posted.
    if (p.carteira == Carteira::Pagar && p.idPlanoConta <= 0) {
        Aviso(QStringLiteral("O campo \"Plano de Contas\" deve ser preenchido."));
        return false;
    }
    return true;
}

bool ConfereDiasSeguranca(QWidget* owner, const QDate& dataPagamento, Carteira carteira)
{
    const int seguranca = ConfigGerais::Inteiro(Pagar(carteira) ? QStringLiteral("CONTA_PAGAR_SEG_DIAS_BAIXA")
                                                                : QStringLiteral("CONTA_RECEBER_SEG_DIAS_BAIXA"));
    int dias = 0;
    if (!EncargosReceber::ForaDosDiasDeSeguranca(dataPagamento, Clock::Today(), seguranca, &dias)) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção... Segurança no modulo \"Caixa\"\nOs dias de segurança foram ultrapassados.\n"
                               "Diferença de dias comparado a hoje : (")
                + QString::number(dias) + QStringLiteral(")\nSerá necessário senha para proceguir a baixa."));
    if (SenhaMasterConfirmada(owner)) return true;
    Painel(QStringLiteral("OPERAÇÃO ABORTADA !!!\nSenha incorreta."), QStringLiteral("Modulo - CAIXA"));
    return false;
}

Destino EscolheDestino(QWidget* owner)
{
    const int i = TfParamRelDinamico::Escolhe(
        owner, {QStringLiteral("Lançar no Caixa Tesouraria"), QStringLiteral("Lançar no Movimento Bancário")}, 0);
    if (i == 0) return Destino::Caixa;
    if (i == 1) return Destino::Banco;
    return Destino::Cancelado;
}

int Grava(const Pagamento& p, Destino destino, TfCadBancoContaExtrato* extrato)
{
    if (!extrato) return Grava(p, destino);
    return Grava(p, destino, std::function<void()>([extrato] { extrato->Grava(); }));
}

bool Baixa(QWidget* owner, const Pagamento& p, int* idPagamento)
{
    if (!Confere(p)) return false;
    if (!ConfereDiasSeguranca(owner, p.dataPagamento, p.carteira)) return false;
    const bool pagar = Pagar(p.carteira);
    // The attached own cheque already took the money out of the bank at its issue: nothing
    // else is posted for it, so neither the destination nor a statement entry is asked.
    const bool chequeLancado = pagar && ExtratoDoCheque(p.idChequeInterno, Empresa()) > 0;
    if (chequeLancado)
        Aviso(QStringLiteral("O cheque Nº ") + QString::number(p.numChequeEmitido)
              + QStringLiteral(" já está lançado no extrato bancário: o pagamento fica com esse débito, "
                               "sem outro lançamento no caixa ou no banco."));
    const Destino destino = chequeLancado ? Destino::Banco : EscolheDestino(owner);
    if (destino == Destino::Cancelado) return false;

    // The statement entry is typed before anything is written and stored with the payment.
    std::unique_ptr<TfCadBancoContaExtrato> extrato;
    if (destino == Destino::Banco && !chequeLancado) {
        extrato = std::make_unique<TfCadBancoContaExtrato>(owner);
        TfCadBancoContaExtrato& d = *extrato;
        d.bPagar_Baixar = false;
        d.bInserir = true;
        d.sSinal = pagar ? QStringLiteral("-") : QStringLiteral("+");
        d.iID = 0;
        d.setWindowTitle(pagar ? QStringLiteral("Movimento de Conta Bancária ( Débito )")
                               : QStringLiteral("Movimento de Conta Bancária ( Crédito )"));
        d.editValor->setText(FormatCurr(QStringLiteral("0.00"), p.valor));
        // The bank takes what was paid: charges and discounts are the payment's own figures.
        d.bValorFixo = true;
        d.sDescricao = p.descricaoBanco;
        d.sNumDocumento = p.documentoBanco;
        d.sDataPagamento = p.dataPagamento;
        d.iID_Plano_Conta = pagar ? p.idPlanoConta : DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
        d.iNum_Cheque_Emitido = pagar ? p.numChequeEmitido : 0;
        // The attached own cheque is already registered in its cheque book.
        if (pagar) d.bVerificaCheque = false;
        d.MostraContas(true);
        d.bAdiarGravacao = true;
        Dialogs().ShowModal(&d);
        // Without its statement entry the money would be recorded nowhere (the cash day only
        // keeps a zero trace of a bank payment): nothing is written.
        if (!d.bConfirmar) {
            Aviso(QStringLiteral("O lançamento no extrato bancário foi cancelado: o pagamento não foi gravado."));
            return false;
        }
    }
    TErrosDaUnidade erros;
    try {
        const int id = Grava(p, destino, extrato.get());
        if (idPagamento) *idPagamento = id;
        return true;
    } catch (const EAbort&) {
        // The cash-day rule refused (its message was shown): nothing written.
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro ao Gravar : \n") + ErroBanco::ParaUsuario(e) + erros.Toma());
    }
    if (extrato && DMClient2->cdsBanco_Conta_Extrato->Active()) DMClient2->cdsBanco_Conta_Extrato->Close();
    return false;
}


}  // namespace BaixaReceber
