// "Fechar Pedido": the payment split of a buffet order over seven kinds (cash, cheque à vista,
// pre-dated cheque, credit card, debit card, wallet and crediário). Confirming turns every
// amount into receivables of the order's client (type "C", NUM_NOTA the order number), has the
// order's cheques registered, settles at once the receivables of the five immediate kinds into
// the operator's cash day (one payment and one cash movement each) and leaves the wallet and
// the crediário open.
//
// Everything the confirmation writes goes in ONE transaction: the cheques typed in the cheque
// dialog, the receivables, the payments, the cash movements and, through GravaPedido, what the
// caller writes for the order (its status, its booking). A refusal, a stop or an error leaves
// nothing written and bConfirmado false. No dialog is up while that transaction holds the
// order: the cheque dialog only collects the cheques, the cheque sums are told before, and
// under the order's lock the order's registered cheques must still be those read (else the
// closing is refused as changed at another station).
//
// Change: payments above the total give change, which comes off the cash amount (the cash
// receivable holds cash − change); change larger than the cash is refused. The crediário is
// split into instalments of whole cents, the first taking the remainder (100.00 in three:
// 33.34, 33.33, 33.33); a count or an interval below 1 is refused when there is a crediário
// amount.
//
// Caller protocol: check the plan account and the cash day first; create the dialog; set
// edtDinheiro and edtTotalPedido to the amount, IDUsuario, dtDia_Festa, xsNomeCorrentista,
// xsCPF, xsCNPJ (and GravaPedido); show it modally; stop when bConfirmado is false.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "platform/Money.h"
#include "shell/base/uFormBaseLancamentos.h"

class QLabel;
class QLineEdit;

namespace fechar_pedido {

// Document and payment types (fixed rows of TIPODOCUMENTO and TIPOPAGAMENTO).
enum Tipo { Dinheiro = 1, ChequeAVista = 2, ChequePre = 3, CartaoDebito = 4, CartaoCredito = 5, Carteira = 6, Crediario = 7 };

struct Valores {
    Money dinheiro, chequeAVista, chequePre, cartaoCredito, cartaoDebito, carteira, crediario;
    int qtdParcelas = 1;
    int intervalo = 30;
    Money total;
    Money Soma() const { return dinheiro + chequeAVista + chequePre + cartaoCredito + cartaoDebito + carteira + crediario; }
    // What the payments exceed the total by (0 when they do not).
    Money Troco() const { return Soma() > total ? Soma() - total : Money(); }
};

// A cheque registered for the order.
struct Cheque {
    QDate emissao, vencimento;
    Money valor;
    QString numero;
};

// One receivable to create.
struct Receber {
    int tipo = 0;
    int parcela = 1, de = 1;
    Money valor;
    QDate vencimento;
    QString documento;
};

// The receivables of the split, in order (cash, cheque à vista, cheque pré, debit card,
// credit card, wallet, crediário). When cheques are registered, each becomes a receivable of
// its kind by its dates (equal issue and due dates: à vista; otherwise pre-dated), whichever
// amount it was typed in; without them each cheque amount makes one receivable due today.
// `somaVista` / `somaPre` get the sums of the cheques taken (−1 when none was registered).
QList<Receber> Receberes(const Valores& v, const QList<Cheque>& cheques, const QDate& hoje, const QDate& diaFesta,
                         Money* somaVista = nullptr, Money* somaPre = nullptr);

// The crediário instalments: whole cents, the first taking the remainder; instalment k falls
// due on hoje + k × intervalo.
QList<Receber> Parcelas(Money valor, int quantidade, int intervalo, const QDate& hoje);

// Which of the eight ranges of days to the due date a cheque falls in: up to 30, 31–60,
// 61–90, 91–120, 121–150, 151–180, 181–210, 211 and more (0 to 7).
int FaixaPrazo(int dias);

}  // namespace fechar_pedido

class TfBuffet_inf_FecharPedido : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfBuffet_inf_FecharPedido(QWidget* parent = nullptr);

    // ---- public fields (IDUsuario is the base's)
    QDate dtDia_Festa;
    QString xsNomeCorrentista;
    QString xsCPF, xsCNPJ;
    bool bConfirmado = false;
    // The order number, client and salesperson (read from the order set when left 0).
    int iID_Pedido = 0, iID_Cliente = 0, iID_Vendedor = 0;
    // Run inside the confirmation's transaction after the receivables: the caller's own
    // writes for the order. It raises (EKorva) to roll everything back.
    std::function<void()> GravaPedido;
    // Run first inside the confirmation's transaction, before anything is written: locks what
    // is being closed and refuses what is no longer open (PedidoBuffetFechamento::ERecusa,
    // whose message the dialog shows after the transaction has ended).
    std::function<void()> TravaPedido;
    // The receivables this confirmation created (after a confirmation).
    QList<int> LancamentosCriados;

    QLineEdit* edtDinheiro = nullptr;
    QLineEdit* edtChequeAVista = nullptr;
    QLineEdit* edtChequePre = nullptr;
    QLineEdit* edtCartaoCredito = nullptr;
    QLineEdit* edtCartaoDebito = nullptr;
    QLineEdit* edtCarteira = nullptr;
    QLineEdit* edtCrediario = nullptr;
    QLineEdit* edtQtdParcelas = nullptr;
    QLineEdit* edtIntervalo = nullptr;
    QLineEdit* edtValorPorPacela = nullptr;
    QLineEdit* edtTroco = nullptr;
    QLineEdit* edtTotalPedido = nullptr;
    QLabel* imgValorOK = nullptr;
    QLabel* imgValorErrado = nullptr;
    QLabel* lblDifValorPreenchido = nullptr;

    fechar_pedido::Valores LeValores() const;
    void CalcularTotalPagamentos();
    bool VerificarValorRecebido();
    void edtDinheiroExit();
    void edtCrediarioExit();

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void bbCancelarClick() override;

private:
    int IncluirLancamentoAReceber(const fechar_pedido::Receber& r);
    void confirma();
};
