// A write that only a row in a given state allows (a note still open, a cheque still in hand, a
// cash day still closed) takes that row first, in the write's own transaction, under the
// condition that permits it: the row is locked by an update that changes nothing and matches
// only while the condition holds. Another station that changed the row since this station read
// it (closed it, paid it, deleted it) leaves it untaken, and the caller writes nothing and says
// so in the words below. One routine for every such write, so that no status read earlier (a
// list row, the open record, a marked row) decides a write on its own.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class TClientDataSet;

namespace TomaRegistro {

// The number of rows of `tabela` that `condicao` (with its `valores`) matches now, each taken
// (locked) for the transaction active on `db`: "update <tabela> set <coluna> = <coluna> where
// <condicao>". A row another station holds or changed since this transaction began counts as
// not taken (0 for it). EDatabaseError for any other failure.
int Toma(QSqlDatabase db, const QString& tabela, const QString& coluna, const QString& condicao,
         const QVariantList& valores);

// True when exactly one row was taken (the usual case: the row by its key and its state).
inline bool TomaUm(QSqlDatabase db, const QString& tabela, const QString& coluna, const QString& condicao,
                   const QVariantList& valores)
{
    return Toma(db, tabela, coluna, condicao, valores) == 1;
}


// The words of a write refused because the row changed at another station: on a record's form
// (the form then shows it as stored) and on a list's operation (searched again).
QString TextoRegistroAlterado();
QString TextoOperacaoAlterada();

}  // namespace TomaRegistro
