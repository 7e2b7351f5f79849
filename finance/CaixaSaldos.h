// The figures of a cash day and the carrying of a closed day's final balance through the
// operator's later days. The cash book's screen computes the same figures from the lists
// it shows; the carry-forward reads them in one statement per day, since it rewrites many
// days at once.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "data/finance/CaixaDia.h"
#include "platform/Money.h"

namespace CaixaSaldos {

// Drawer difference: (drawer sum + debits) - credits - opening balance.
using CaixaDia::Diferenca;

// What a day stores besides its drawer count.
struct Figuras {
    Money saldoInicial;
    Money gaveta;        // MOEDA + DINHEIRO + CHEQUE_AVISTA
    Money creditos;      // the day's movement credits
    Money debitos;       // the day's movement debits
    Money faturamento;   // sales and receivable payments of payment types that count in the drawer
    Money diferenca;     // Diferenca(gaveta, creditos, debitos, saldoInicial)
    Money saldoFinal;    // the drawer sum: what the drawer holds opens the next day
};

// The conditions the sales and receivable lists of a day share with the figures (bound
// values: company, operator, date).
QString CondicaoVendasDia(bool incluirCanceladosPDV);  // alias CF: CUPOMFISCAL
QString CondicaoRecebimentosDia();                     // alias PG: LANCAMENTO_A_RECEBER_PG
QString CondicaoPagamentosDia();                       // alias PG: LANCAMENTO_A_PAGAR_PG

// Carries the final balance of the closed day `idCaixa` through the later days of its
// operator in the company (date order, then identifier), open and closed alike: each later
// day opens with the previous day's final balance and has its figures recomputed and stored.
// The closed day itself keeps its own values. Runs on the connection inside the transaction
// active on it (the caller's: all days or none). `progresso` (may be empty) hears of each day
// before it is written (index from 1, number of later days, its date). The number of days
// rewritten; raises EDatabaseError.
int RefazSaldosPosteriores(QSqlDatabase db, int idEmpresa, int idCaixa,
                           const std::function<void(int, int, const QDate&)>& progresso = {});

}  // namespace CaixaSaldos
