// The anticipation of receivables: batches of open receivables of the current company
// handed to a bank to be paid in advance. A batch is a header (LANCAMENTO_ANTECIPACAO),
// one item per title (LANCAMENTO_A_RECEBER_ANT) with the interest the bank charges on it,
// and the receivable flag ANTECIPADO, shared with the anticipation of bank titles.
//
// Saving and deleting a batch are each one transaction. A title is un-flagged only when it
// belongs to the batch being changed and no other anticipation holds it, so a title
// flagged by the bank-title control (flag without an item) is never freed from here.
#pragma once

#include <QDateTime>
#include <QList>

#include "data/SqlFragment.h"
#include "platform/Exceptions.h"
#include "platform/Money.h"

namespace AntecipacaoReceber {

// A marked title another station anticipated or received since the list was read: nothing of
// the batch is written (the form tells it in the changed-elsewhere words).
class ETituloAlterado : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// Calendar days between the due date and the day of the batch, without sign, whatever the
// time of day (due in 30 days, marked at 14:00: 30; 2 days overdue: 2; due tomorrow: 1).
int Dias(const QDate& vencimento, const QDateTime& quando);
// dias × (monthly rate ÷ 30) × value ÷ 100, at 2 decimals.
Money Juros(int dias, Money taxaMensal, Money valor);

// The condition of the titles that may be offered: the current company's, not flagged,
// with a balance above 0 (alias of LANCAMENTO_A_RECEBER given).
SqlFragment CondicaoTitulosLivres(const QString& alias = QStringLiteral("LANCAMENTO_A_RECEBER"));

struct Lote {
    int id = 0;  // 0: a new batch; else the batch edited (its items are replaced)
    int idConta = 0;
    QDateTime quando;
    Money custoEnvio;  // cost of sending one title
    Money taxa;        // monthly rate, percent
};

struct Titulo {
    int idLancamento = 0;
    QDate vencimento;
    Money saldo;  // the balance when marked: VALOR_TITULO
};

struct Resultado {
    int id = 0;
    int quantidade = 0;
    Money total;  // Σ VALOR_TITULO
    Money juros;  // Σ of the items' interest
};

// Saves the batch with the marked titles in one transaction: header (REMESSA_ENVIADA 'N',
// DATA_ENVIO = DATA_MARCADO_ANTECIPADO = quando), items, flags, totals and the audit row.
// Raises on failure (nothing written).
Resultado Grava(const Lote& lote, const QList<Titulo>& marcados);

// Deletes a batch in one transaction: its titles un-flagged (those no other batch holds),
// its items, its header and the "D" audit row. Raises on failure (nothing changed).
void Exclui(int idLote);

}  // namespace AntecipacaoReceber
