// The settlement of one receivable and the reversal of one of its payments, as every form
// that takes money for a receivable runs them (the settlement dialog, the accounts-
// receivable form in place; later the batch, payables and returned cheques follow the
// same steps).
//
// Settling: the checks (overpayment, amount, payment type), the safety days with the
// supervisor password, the destination ("Lançar no Caixa Tesouraria" or "Lançar no
// Movimento Bancário", a cancelled choice writes nothing), then in ONE transaction: the
// cash movement (a zero trace for the bank), the statement entry with the account's daily
// balances (when its dialog was confirmed; cancelled: the settlement goes on without it),
// the payment row (PARCELA_PG highest + 1, its ID negated for a connected default
// terminal), its "I" audit row and the receivable's totals. Any failure leaves nothing.
//
// Reversing: only the user who registered the payment, with the supervisor password; the
// cash movement removed, the row deleted, its "D" audit row and the totals, in one
// transaction. A failure is reported and changes nothing.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "finance/EncargosReceber.h"

class QWidget;
class TfCadBancoContaExtrato;

namespace BaixaReceber {

// What one payment is made of.
struct Pagamento {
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
};

// The checks that refuse a payment before anything is asked: true when it may go on
// (else the message was shown).
bool Confere(const Pagamento& p);
// The safety days: true when the payment date needs no password or the password was given.
bool ConfereDiasSeguranca(QWidget* owner, const QDate& dataPagamento);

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

// Reverses payment idPagamento of the current company; true when it was removed.
bool Estorna(QWidget* owner, int idPagamento);

// Deletes receivable idLancamento of the current company: the question "Deseja realmente
// excluir este registro ?", a refusal when it has payments (they are reversed first), the
// supervisor password, then the row with its "D" audit row. True when deleted.
bool ExcluiLancamento(QWidget* owner, int idLancamento);

// The receivable's open balance: VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_HONORARIOS +
// TOTAL_OUTROS − TOTAL_DESCONTO − TOTAL_PAGO (0 when not found).
Money SaldoDoLancamento(int idLancamento);

}  // namespace BaixaReceber
