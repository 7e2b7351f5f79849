// The reversal of one payment of a receivable or payable and the deletion of an instalment, with
// the questions they ask (through the dialog service and the supervisor password), as the finance
// forms and the client and supplier forms run them.
#pragma once

#include <QStringList>
#include <functional>

#include "data/finance/BaixaLancamento.h"

class QWidget;

namespace BaixaReceber {

// The operator's choice of one line among several: its index, -1 when none was chosen. The
// finance forms give their variant chooser (RegistraFormulariosFinanceiro); with none given no
// line is chosen.
using EscolhaDeLinha = std::function<int(QWidget* owner, const QStringList& linhas)>;
void DefineEscolhaDeLinha(EscolhaDeLinha escolha);

// Reverses payment idPagamento of the current company; true when it was removed. A
// receivable's payment with later payments standing is refused (nothing asked, nothing
// written) when charges are at stake (it or a later one charged interest or a fine, or was
// made after the due date): the later ones charged theirs on what it left, so they go first,
// from the last. The statement entry it was posted with (either side) is deleted with it and its account's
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
