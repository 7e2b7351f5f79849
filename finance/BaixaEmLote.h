// The batch settlement of receivables and of payables: the working list (one row per
// instalment with a balance, its charges for one date, the amount and the mark), its
// recalculation, and the settlement of every marked row.
//
// A receivable row gets the charges of the receivables rule (every figure from 0 for each
// row) on the instalment's whole balance, its discount in proportion to the part the row's
// balance settles; a payable row starts with no charges, the operator types them. Settling checks
// the payment type, the bank entry, the safety days (with the supervisor password) and
// every marked row against the instalment's balance in the database before anything is
// written; then every marked row settles in ONE transaction (cash movement or zero trace,
// the reconciled statement entries, the payment row with its audit row and the totals,
// and the account's daily balance): all rows or none.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "finance/BaixaReceber.h"
#include "data/finance/EncargosReceber.h"

class QWidget;
class TClientDataSet;

namespace BaixaEmLote {

using BaixaReceber::Carteira;

// The mark column of the working list ('S' marked).
inline const char* kMarcar = "Marcar";

// Defines the fields of the working list (`cds_Baixar`) and opens it empty.
void CriaLista(TClientDataSet& ds, Carteira carteira);

// One instalment of the caller's list.
struct Origem {
    int id = 0;
    int idEmpresa = 0;
    QString nome;
    QDate vencimento, emissao;
    QString numDocumento;
    QString parcelas;  // "n/m"
    Money valorParcela;
    Money saldo;
    int numNota = 0;       // receivables
    EncargosReceber::Cobrados cobrados;  // receivables: what earlier payments charged
    int idPlanoConta = 0;  // payables
};

// Appends one row unmarked, with its charges for `data`; an instalment whose balance at two
// decimals is not above 0 is left out (false).
bool Acrescenta(TClientDataSet& ds, Carteira carteira, const Origem& o, const QDate& data,
                const EncargosReceber::Regras& regras);

// The charges of the current row for `data` (a receivable from the rule, a payable back to
// 0) and its amount to pay. The row must be in edit or insert state.
void CalculaLinha(TClientDataSet& ds, Carteira carteira, const QDate& data, const EncargosReceber::Regras& regras);
// The amount of the current row from its figures: balance + interest + fine − discount
// (the percentages follow the amounts). The row must be in edit or insert state.
void AtualizaValorPagar(TClientDataSet& ds);

// The discount of a receivable row when only `parte` of the instalment's balance `saldoTodo`
// is settled: the discount of the whole in that proportion, at 2 decimals (the whole, or more,
// keeps it).
Money DescontoDaParte(Money desconto, Money saldoTodo, Money parte);

// Recomputes every row for `data`; `passo` is called after each row (the gauge).
void RecalculaTodos(TClientDataSet& ds, Carteira carteira, const QDate& data, const EncargosReceber::Regras& regras,
                    const std::function<void(int)>& passo = {});

// "Quantidade Registros (003)  Total Saldo à Receber :R$ 1.234,00" (or "à Pagar").
QString Totais(TClientDataSet& ds, Carteira carteira);

enum class Destino { Caixa, Banco };

struct Opcoes {
    Carteira carteira = Carteira::Receber;
    QDate data;               // receipt or payment date
    int idTipoPagamento = 0;  // 0: none chosen
    Destino destino = Destino::Caixa;
    int idConta = 0;          // bank account (bank destination)
    int idPlanoBanco = 0;     // account of the principal statement entry
    int idPlanoJuros = 0;     // account of the "JUROS/" entry
};

// Settles every marked row. Returns the number of rows settled (0 when none was marked), or
// -1 when a check, the password or the writes stopped it (the message was shown; nothing
// written). `passo` is called after each row, inside the transaction (the gauge; a raise
// there undoes the whole batch).
int Baixa(QWidget* owner, TClientDataSet& ds, const Opcoes& o, const std::function<void(int)>& passo = {});

}  // namespace BaixaEmLote
