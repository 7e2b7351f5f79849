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
// Reversing and deleting an instalment: data/finance/EstornoLancamento.h (the client and
// supplier forms call them too). Reversing: only the user who registered the payment, a
// receivable's after its later payments when interest or a fine is at stake, with the
// supervisor password; the cash movement removed, the statement entry it was posted with
// deleted and its account's day balance rebuilt, the row deleted, its "D" audit row and the
// totals, in one transaction. A failure is reported and changes nothing.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "data/finance/BaixaLancamento.h"
#include "data/finance/EstornoLancamento.h"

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

}  // namespace BaixaReceber
