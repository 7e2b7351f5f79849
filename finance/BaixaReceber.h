// The settlement of one receivable or payable and the reversal of one of its payments, as
// every form that takes or pays money for an instalment runs them (the settlement dialogs,
// the accounts-receivable and accounts-payable forms in place; later the batch and
// returned cheques follow the same steps). A payment names its side (Carteira): a
// receivable takes money into the cash (credit) on the fixed receivables account; a
// payable pays it out (debit) on the payment's own account and may carry an own cheque.
// Both keep the statement entry they were posted with, so that a reversal removes it again.
//
// Settling: the checks (overpayment, amount, payment type), the safety days with the
// supervisor password, the destination ("Lançar no Caixa Tesouraria" or "Lançar no
// Movimento Bancário", a cancelled choice writes nothing), then in ONE transaction: the
// cash movement (a zero trace for the bank), the statement entry with the account's daily
// balances (its dialog cancelled: nothing is written, "o pagamento não foi gravado"),
// the payment row (refused, nothing written, when the balance stored under the instalment's
// lock no longer takes it: another station paid meanwhile; PARCELA_PG highest of the instalment in the company + 1, its ID negated
// for a connected default terminal: one rule on both sides), its "I" audit row and the receivable's totals. Any failure leaves nothing.
// A payable paid with an own cheque that was posted to the statement at its issue (its
// ID_BANCO_CONTA_EXTRATO names an entry) posts no money of its own: the cheque's debit is the
// payment's way out, so the destination is not asked, the cash day keeps the bank's zero trace
// and the payment links no entry (its reversal leaves the cheque's debit to the cheque).
//
// Reversing: only the user who registered the payment, with the supervisor password; the
// cash movement removed, the statement entry it was posted with deleted and its account's
// day balance rebuilt, the row deleted, its "D" audit row and the totals, in one
// transaction. A failure is reported and changes nothing.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "finance/EncargosReceber.h"

class QWidget;
class TfCadBancoContaExtrato;
class TClientDataSet;

namespace BaixaReceber {

enum class Carteira { Receber, Pagar };

// What one payment is made of.
struct Pagamento {
    Carteira carteira = Carteira::Receber;
    int idLancamento = 0;
    QDate vencimento;
    QDate dataPagamento;
    int idTipoPagamento = 0;  // 0: none chosen
    Money valor;              // VALOR: the money received
    EncargosReceber::Encargos encargos;
    // Texts of the cash movement (cash and bank destinations) and of the statement entry.
    QString descricaoCaixa, documentoCaixa;
    QString descricaoCaixaBanco, documentoCaixaBanco;
    QString descricaoBanco, documentoBanco;
    // Payables: the account posted (the cash movement, the statement entry and the
    // payment row), the own cheque attached (0: none) and its number for the statement.
    int idPlanoConta = 0;
    int idChequeInterno = 0;
    int numChequeEmitido = 0;
    // True: the payments list of the instalment is reloaded and its totals summed from it
    // (the forms show it next). False: the database sums them and the list stays as it was
    // (a batch settling many instalments).
    bool recarregaPagamentos = true;
    // A statement entry the caller already wrote for this payment in the same unit (the
    // batch's bank posting): kept as the payment's link, so that a reversal removes it.
    int idExtrato = 0;
    // The entry of the payment's charges the batch wrote beside it (0: none), linked too.
    int idExtratoEncargos = 0;
};

// The checks that refuse a payment before anything is asked (a charge or discount below zero,
// then the amount against the sum due, the amount itself, the type): true when it may go on
// (else the message was shown). A payable compares the amount and the sum due each cut
// to two decimals (100.019 due allows 100.01 and refuses 100.02).
bool Confere(const Pagamento& p);
// The safety days (CONTA_RECEBER_SEG_DIAS_BAIXA or CONTA_PAGAR_SEG_DIAS_BAIXA): true when
// the payment date needs no password or the password was given.
bool ConfereDiasSeguranca(QWidget* owner, const QDate& dataPagamento, Carteira carteira = Carteira::Receber);

enum class Destino { Cancelado = -1, Caixa = 0, Banco = 1 };
Destino EscolheDestino(QWidget* owner);

// A caller may look at the bank statement dialog before it is shown (tests drive it).
using PreparaExtrato = std::function<void(TfCadBancoContaExtrato&)>;

// The whole settlement: the checks, the password, the destination and the writes. True
// when the payment was stored (idPagamento then holds its ID).
bool Baixa(QWidget* owner, const Pagamento& p, int* idPagamento = nullptr);

// The writes alone, for a destination already chosen (and the bank entry already checked
// in `extrato`, or none): one transaction. Raises on failure (nothing written).
int Grava(const Pagamento& p, Destino destino, TfCadBancoContaExtrato* extrato);

// Reverses payment idPagamento of the current company; true when it was removed. The
// statement entry it was posted with (either side) is deleted with it and its account's
// day recomputed; with it the batch's entry of the payment's charges, by its own link (a
// payment recorded before that link was kept takes the "JUROS/" entry of the same account,
// day and amount that no payment names). A receivable's bank payment stored without the
// principal's link (older databases)
// takes the one unlinked credit of its day and amount on the receivables account; among
// several the operator chooses one (or stops), with none the operator is asked whether to
// reverse it leaving the statement as it is.
// With `desfazQuitacaoLote` (the lots edition), a receivable settled at present value
// (IND_QUITADO 'S') is undone in the same transaction: it and the later lot instalments
// ('L') of its contract get IND_QUITADO 'N' and VALOR_ORIGINAL back, with their "U" audit row.
bool Estorna(QWidget* owner, int idPagamento, Carteira carteira = Carteira::Receber, bool desfazQuitacaoLote = false);

// Deletes receivable idLancamento of the current company: the question "Deseja realmente
// excluir este registro ?", a refusal when it has payments (they are reversed first), the
// supervisor password, then the row with its "D" audit row. True when deleted. A payable
// asks only the supervisor password (after the same refusal). The audit row of a receivable
// is the receivables form's ("Contas a Receber", its fifteen columns), or with
// `auditoriaCompleta` the one of the client and buffet-order tabs (every column, table
// "Lancamento_A_Receber").
bool ExcluiLancamento(QWidget* owner, int idLancamento, Carteira carteira = Carteira::Receber, bool auditoriaCompleta = false);

// True when the bank holds receivable idLancamento of the current company: flagged
// anticipated, a title of an anticipation batch or an anticipated bank title. Its value and
// due date are what the bank advanced on; it is not deleted.
bool Antecipado(int idLancamento);

// The receivable's open balance: VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_HONORARIOS +
// TOTAL_OUTROS − TOTAL_DESCONTO − TOTAL_PAGO (0 when not found); a payable's the same
// without fees.
Money SaldoDoLancamento(int idLancamento, Carteira carteira = Carteira::Receber);

// The same balance of the instalment row a dialog holds (its VALOR as typed, its totals as read).
Money SaldoDaLinha(TClientDataSet& ds, Carteira carteira = Carteira::Receber);

// Settled: the balance at two decimals is 0 or less (0.004 counts as settled).
bool Saldado(Money saldo);

}  // namespace BaixaReceber
