// The settlement of one receivable or payable and the reversal of one of its payments with the
// questions they ask, as every form that takes or pays money for an instalment runs them (the
// settlement dialogs, the accounts-receivable and accounts-payable forms in place; the batch
// and returned cheques follow the same steps).
//
// Settling: the checks (overpayment, amount, payment type), the safety days with the
// supervisor password, the destination ("Lançar no Caixa Tesouraria" or "Lançar no
// Movimento Bancário", a cancelled choice writes nothing), the statement entry typed for a
// bank destination (its dialog cancelled: nothing is written, "o pagamento não foi gravado"),
// then the payment's writes in one transaction (data/finance/BaixaLancamento.h). An own
// cheque already posted to the statement at its issue asks no destination.
//
// Reversing: only the user who registered the payment, a receivable's after its later payments
// when interest or a fine is at stake, with the supervisor password; the
// cash movement removed, the statement entry it was posted with deleted and its account's
// day balance rebuilt, the row deleted, its "D" audit row and the totals, in one
// transaction. A failure is reported and changes nothing.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "data/finance/BaixaLancamento.h"

class QWidget;
class TfCadBancoContaExtrato;
class TClientDataSet;

namespace BaixaReceber {

// The checks that refuse a payment before anything is asked (a charge or discount below zero,
// then the amount against the sum due, the amount itself, the type): true when it may go on
// (else the message was shown). A payable compares the amount and the sum due each cut
// to two decimals (100.019 due allows 100.01 and refuses 100.02).
bool Confere(const Pagamento& p);
// The safety days (CONTA_RECEBER_SEG_DIAS_BAIXA or CONTA_PAGAR_SEG_DIAS_BAIXA): true when
// the payment date needs no password or the password was given.
bool ConfereDiasSeguranca(QWidget* owner, const QDate& dataPagamento, Carteira carteira = Carteira::Receber);

Destino EscolheDestino(QWidget* owner);

// A caller may look at the bank statement dialog before it is shown (tests drive it).
using PreparaExtrato = std::function<void(TfCadBancoContaExtrato&)>;

// The whole settlement: the checks, the password, the destination and the writes. True
// when the payment was stored (idPagamento then holds its ID).
bool Baixa(QWidget* owner, const Pagamento& p, int* idPagamento = nullptr);

// The writes alone, for a destination already chosen, the bank entry already checked in
// `extrato` (or none): one transaction. Raises on failure (nothing written).
int Grava(const Pagamento& p, Destino destino, TfCadBancoContaExtrato* extrato);

// Reverses payment idPagamento of the current company; true when it was removed. A
// receivable's payment with later payments standing is refused (nothing asked, nothing
// written) when charges are at stake (it or a later one charged interest or a fine, or was
// made after the due date): the later ones charged theirs on what it left, so they go first,
// from the last. The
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

}  // namespace BaixaReceber
