// Receivables and payables a fixture writes by SQL keep their books: a paid total comes with the
// payment rows that make it, and payment rows come with the paid total they add up to; a closed
// cash day holds the totals of its movements. The
// fixture writes its titles as it likes, then runs one of these on its own connection (each
// statement alone) before the test drives the program.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korva::test {

enum class Titulo { Receber, Pagar };

// For each title of the company (of these ids, or all when none are given) whose paid total is
// more than its payment rows, one payment row of the difference: dated the title's last payment
// (its due date when it has none), numbered after its other payments, in the first payment type
// (0 where the fixture wrote none), by the title's user, outside any cash day and statement.
QStringList PagamentosDoTotalPago(Titulo titulo, const QList<int>& ids = {}, int empresa = 1);

// The paid total, number of payments and date of the last one of each title of the company (of
// these ids, or all when none are given) are those of its payment rows.
QStringList TotalPagoDosPagamentos(Titulo titulo, const QList<int>& ids = {}, int empresa = 1);

// The same for returned cheques (CHEQUE_EXTERNO_DEVOLVIDO of these cheque ids, or all of the
// company): a paid total typed without its payments gets one payment row of the difference,
// dated the last payment (the return's date when it has none), in the first payment type, by the
// return's user, outside any cash day and statement; typed payments give the paid total, number
// of payments and date of the last one.
QStringList PagamentosDoTotalPagoDevolvido(const QList<int>& cheques = {}, int empresa = 1);
QStringList TotalPagoDosPagamentosDevolvido(const QList<int>& cheques = {}, int empresa = 1);

// Receivables a fixture put in an anticipation (the items of a batch or a bank anticipation) are
// marked anticipated, as the program's anticipation marks them in the same write.
QStringList MarcaAntecipadas(int empresa = 1);

// Cash days a fixture closes by SQL (the closed ones of these ids, or every closed day of the
// company when none are given) store the credits and debits of their movements, as the day's
// close does.
QStringList TotaisDoDiaDeCaixa(const QList<int>& ids = {}, int empresa = 1);

}  // namespace korva::test
