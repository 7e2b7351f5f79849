// The balance rules of a bank account over its statement (BANCO_CONTA_EXTRATO) and its
// stored daily balances (BANCO_CONTA_SALDO_DIA), as every form that moves money through
// an account applies them:
//   - the current balance: every entry, whatever its date or reconciliation;
//   - the balance of a day: the reconciled entries up to that day;
//   - the previous balance: the newest stored daily balance before a day;
//   - recomputing a period: the stored balances of the account in the period are
//     replaced by one row per day that still has entries (a period without entries
//     keeps no row), and the stored balances after the period follow.
// Every recompute runs in the caller's transaction when there is one (and in one of its
// own otherwise): a failure leaves the caller's whole operation undone.
#pragma once

#include <QDate>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/Money.h"

class TClientDataSet;

namespace SaldoBancario {

Money SaldoAtual(int idConta);
Money SaldoDia(int idConta, const QDate& dia);
Money SaldoAnterior(int idConta, const QDate& dia);

// Recomputes the stored balances of the account of that company from `inicio` to `fim`
// (either order); with `soConciliados` only the days with reconciled entries are read
// (the stored balances are reconciled ones either way). With `progresso` the progress
// window is shown. True when done; false after the error was shown (the caller's
// transaction is then doomed as well).
bool Recalcula(int idConta, int idEmpresa, const QDate& inicio, const QDate& fim, bool soConciliados = false,
               bool progresso = false);

// Removes a statement entry and recomputes its account's stored balances from the entry's day,
// in the caller's transaction; true when done (an entry already gone included), false after
// the error was shown.
bool ExcluiLancamento(int idExtrato, int idEmpresa);

// The earlier and the later of two dates, an invalid one ignored.
QDate Menor(const QDate& a, const QDate& b);
QDate Maior(const QDate& a, const QDate& b);

// The bank name of the account lists (`lookupBanco`), added once to the account dataset.
void GaranteNomeBanco(TClientDataSet& contas);

}  // namespace SaldoBancario
