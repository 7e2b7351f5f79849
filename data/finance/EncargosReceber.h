// The charges of a receivable at a payment date: interest and fine when paid late beyond
// the grace days, a pro-rata discount when paid early beyond them, all from the company's
// CONTA_RECEBER_* settings and the open balance. One rule for every form that settles
// receivables: the settlement dialog, the accounts-receivable form (in place) and the
// batch settlement. Amounts are kept at 2 decimals and rates at 4, in exact decimals.
// A receivable is fined once, and each day of delay bears interest once: what earlier
// payments of the same receivable charged (Cobrados) is not charged again. The charges
// follow the payment date as it stands: a date moved back to the due date or within the
// grace days charges no interest or fine.
#pragma once

#include <QDate>

#include "platform/Money.h"

namespace EncargosReceber {

// The company's rules (CONTA_RECEBER_JUROS, _MULTA, _DESCONTO, _DIA_CARRENCIA, _SEG_DIAS_BAIXA).
struct Regras {
    Money juros;     // monthly interest, percent
    Money multa;     // fine, percent, charged once
    Money desconto;  // monthly discount for early payment, percent
    int carencia = 0;
    int diasSeguranca = 0;
    // The current company's general settings.
    static Regras DaEmpresa();
};

// How the rule treats the figures already on screen.
enum class Variante {
    Baixa,    // the settlement dialog: a typed discount survives; fees and others are cleared when late
    NoLugar,  // the accounts-receivable form: fees and others are kept; the discount follows the dates
    Lote,     // the batch: every figure starts at 0 for each row
};

// What the receivable's earlier payments already charged.
struct Cobrados {
    bool multa = false;  // a fine was charged: none is charged again
    QDate jurosAte;      // the last day interest was charged for (invalid: none yet)
};

// Read from the receivable's payments in the current company (nothing when it has none).
Cobrados CobradosDoLancamento(int idLancamento);

struct Encargos {
    Money saldo;  // the open balance the charges are based on
    Money juros, multa, outros, honorarios, desconto;           // 2 decimals
    Money txJuros, txMulta, txOutros, txHonorarios, txDesconto; // 4 decimals
    int dias = 0;        // whole days between due date and payment date (absolute)
    bool atraso = false; // paid strictly after the due date
    Cobrados cobrados;   // the earlier payments' charges (kept by every variant)
};

// n × (monthly rate ÷ 30) × balance ÷ 100, at 2 decimals.
Money JurosProRata(int dias, Money saldo, Money taxaMensal);
// amount ÷ balance × 100 at 4 decimals; 0 for a balance of 0.
Money Taxa(Money valor, Money saldo);
// balance × rate ÷ 100 at 2 decimals.
Money ValorDaTaxa(Money saldo, Money taxa);

// The charges from the dates, then the percentages from the amounts.
void DasDatas(Encargos& e, Variante v, const Regras& r, const QDate& vencimento, const QDate& pagamento);
// Every percentage from its amount.
void TaxasDosValores(Encargos& e);
// Every amount from its percentage.
void ValoresDasTaxas(Encargos& e);
// Balance + interest + fine + others + fees − discount: the most that may be paid.
Money Total(const Encargos& e);
// The charges of a payment of `valor`: the discount is earned by what is paid, in the
// proportion of `valor` to the total (discount × valor ÷ Total, at 2 decimals; its rate
// follows); a payment of the whole total or more, or no discount, keeps the figures.
Encargos DoPagamento(const Encargos& e, Money valor);
// What is left owed after a payment of `valor` with these charges.
Money SaldoARestar(const Encargos& e, Money valor);

// The days between a payment date and today beyond which the supervisor password is asked.
bool ForaDosDiasDeSeguranca(const QDate& pagamento, const QDate& hoje, int diasSeguranca, int* dias = nullptr);

}  // namespace EncargosReceber
