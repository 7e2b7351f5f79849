// The writes of one payment of a receivable or payable, and the balances they are checked
// against, as every form that takes or pays money for an instalment runs them (through the
// settlement's dialogs, or directly, as the buffet order's closing and the batch do). A payment
// names its side (Carteira): a receivable takes money into the cash (credit) on the fixed
// receivables account; a payable pays it out (debit) on the payment's own account and may
// carry an own cheque. Both keep the statement entry they were posted with, so that a reversal
// removes it again.
//
// In ONE transaction: the cash movement (a zero trace for the bank), the statement entry with
// the account's daily balances, the payment row (refused, nothing written, when the balance
// stored under the instalment's lock no longer takes it: another station paid meanwhile;
// PARCELA_PG highest of the instalment in the company + 1, its ID negated for a connected
// default terminal: one rule on both sides), its "I" audit row and the receivable's totals.
// Any failure leaves nothing. A payable paid with an own cheque that was posted to the
// statement at its issue (its ID_BANCO_CONTA_EXTRATO names an entry) posts no money of its
// own: the cheque's debit is the payment's way out, the cash day keeps the bank's zero trace
// and the payment links no entry (its reversal leaves the cheque's debit to the cheque).
#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>

#include "data/finance/EncargosReceber.h"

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

enum class Destino { Cancelado = -1, Caixa = 0, Banco = 1 };

// The writes for a destination already chosen: one transaction. `gravaExtrato`, for a bank
// destination, writes the statement entry the operator typed (the bank statement dataset holds
// it; its amount must be the payment's) with its audit row and the account's daily balances;
// without it the payment keeps `idExtrato`, the entry its caller already wrote, if any. Raises on
// failure (nothing written); EAbort after a refusal whose message was shown.
int Grava(const Pagamento& p, Destino destino, const std::function<void()>& gravaExtrato = {});

// True when the payment is above the sum due with these charges. A payable compares both sides
// cut to two decimals; a receivable the exact figures.
bool Excede(const Pagamento& p, const EncargosReceber::Encargos& e);

// True when the bank holds receivable idLancamento of the current company: flagged
// anticipated, a title of an anticipation batch or an anticipated bank title. Its value and
// due date are what the bank advanced on; it is not deleted.
bool Antecipado(int idLancamento);

// The receivable's open balance: VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_HONORARIOS +
// TOTAL_OUTROS − TOTAL_DESCONTO − TOTAL_PAGO (0 when not found); a payable's the same
// without fees.
Money SaldoDoLancamento(int idLancamento, Carteira carteira = Carteira::Receber);

// The receivable's open balance right after its payment idPagamento (of the current company):
// the balance now plus what each later payment of it (higher PARCELA_PG) took off, that is its
// VALOR and discount less the charges it added. A receipt printed again for an earlier payment
// tells this, not the balance the later payments left. 0 when the payment is not found.
Money SaldoAposPagamento(int idPagamento);

// The same balance of the instalment row a dialog holds (its VALOR as typed, its totals as read).
Money SaldoDaLinha(TClientDataSet& ds, Carteira carteira = Carteira::Receber);

// Settled: the balance at two decimals is 0 or less (0.004 counts as settled).
bool Saldado(Money saldo);

}  // namespace BaixaReceber

// What the settlement's dialogs share with its writes.
namespace baixareceber_impl {
int Empresa();
int Usuario();
// "Atenção..." and the text, with the program brought to the front.
void Aviso(const QString& texto);
QString Sql2(Money m);
// Runs a statement of the payment's transaction; raises with `rotulo` when it fails.
void Executa(const QString& sql, const QVariantList& valores, const QString& rotulo);
bool Pagar(BaixaReceber::Carteira c);
QString Tabela(BaixaReceber::Carteira c);
QString TabelaPg(BaixaReceber::Carteira c);
QString NomeLog(BaixaReceber::Carteira c);
QString Rotulo(BaixaReceber::Carteira c);
// The instalment's totals recomputed from its payments (its list reloaded).
void RecalculaTotais(BaixaReceber::Carteira c, int idLancamento);
// The statement entry an own cheque was posted with at its issue (0: none).
int ExtratoDoCheque(int idChequeInterno, int empresa);
// What the payable payments made with that own cheque paid together: the money they took out
// of the bank through the cheque's entry. The cheque's row is locked for the caller's
// transaction first, so that no other station pays with it or changes it meanwhile; raises
// when the cheque cannot be read.
Money PagoComCheque(int idChequeInterno, int empresa);
// The refusal of a new value for an own cheque (or for the statement entry it was posted with),
// empty when the value still covers what the payables paid with it: that money left the bank
// through the cheque's entry. Read under the cheque's lock in the caller's transaction; a
// cheque without an entry of its own is not limited.
QString RecusaValorDoCheque(int idChequeInterno, int empresa, const Money& valor);
// The condition on a receivable L that the bank holds it.
extern const QString kAntecipado;
}  // namespace baixareceber_impl
