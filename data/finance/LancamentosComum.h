// Pieces the receivables and payables routines share: scratch datasets, checked
// column names, a one-row query, the row lock of an instalment, the money fields of
// a row, and the column lists of the consultations.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/SqlFragment.h"
#include "platform/ClientDataSet.h"

class TDMClientBase;

namespace lancamentos_comum {

// A shared scratch dataset, closed and without fields: each routine that fills one
// brings its own columns.
TClientDataSet& Rascunho(TClientDataSet& ds);

// Keeps a dataset's controls disabled for a scope.
struct ControlesDesligados {
    explicit ControlesDesligados(TClientDataSet& d) : ds(d) { ds.DisableControls(); }
    ~ControlesDesligados() { ds.EnableControls(); }
    ControlesDesligados(const ControlesDesligados&) = delete;
    ControlesDesligados& operator=(const ControlesDesligados&) = delete;
    TClientDataSet& ds;
};

// The instalment's date column sCampoData qualified by its table ("TABELA.COLUNA"),
// when it is one of `permitidas` (with or without the table's name before it);
// otherwise the refusal message and an empty text.
QString ColunaDataPermitida(const QString& sCampoData, const QString& tabela, const QStringList& permitidas,
                            const QString& rotina);

// The client's name column (NOME or RAZAO) qualified by CLIENTE, or empty after the message.
QString ColunaNomeCliente(const QString& sCampoNome, const QString& rotina);

// The receivable consultation's columns after "select ": the client's (name column
// `colunaNome`, already checked), the municipality's and the instalment's with its
// document type and seller; TOTAL_HONORARIOS last, left out for the grouped view.
QString ColunasConsultaReceber(const QString& colunaNome, bool honorarios);

// The first row of a query (decimals in full precision); false after the "Erro SQL"
// message. `linha` is empty when no row came.
bool ConsultaLinha(TDMClientBase& modulo, const QString& sql, const QVariantList& values, const QString& rotulo,
                   QVariantList& linha);

// Locks the rows of `tabela` with that ID for the running transaction (the statement
// fetches them, which is when Firebird takes the lock); false after the message. Rows the
// running transaction has already locked are not asked for again.
bool BloqueiaLinha(TDMClientBase& modulo, const QString& tabela, int id, const QString& rotulo);

// The own lookup list `nome` of a module read again at its next use, unless it was read
// in the transaction still running (kSerieLeitura holds the number of the one it was read in).
inline constexpr const char* kSerieLeitura = "lancSerieLeitura";
void RenovaLista(TDMClientBase& modulo, const QString& nome);

// A money column of the current row (0 when missing or null).
Money Valor(TClientDataSet& ds, const QString& campo);
// "PARCELA/PARCELA_DE" of the current row.
QString ParcelaDe(TClientDataSet& ds);
// Sets a calculated field when the dataset has it.
void Calcula(TClientDataSet& ds, const QString& campo, const QVariant& valor);
QVariant Dinheiro(Money m);

// The origin letter of a receivable as text: "Cupom", "O.S.", "Manual", "Loteamento",
// "Pedido" (a buffet order), empty for any other letter.
QString TipoLancamentoReceber(const QString& letra);

// A money value of a query as Money (null reads 0).
Money DinheiroDe(const QVariant& v);

// The date a totals update stores: null for a null date and for 30/12/1899.
QVariant DataPagamento(const QDate& d);

}  // namespace lancamentos_comum
