// Reading statements kept on a connection for use outside any transaction.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace leitura_confirmada {

// The reading statement `sql` prepared once on the connection (in this thread) for use
// outside any transaction, and kept until the connection closes (Libera). It runs in a
// read-only read-committed transaction of its own: every execution reads what was committed
// by then, by this station or another, and such a transaction holds back neither other
// writers nor the server's garbage collection. Null when the statement does not prepare,
// inside a TTransacao (whose own statements see what it wrote), or when its preparation
// found a transaction begun on the connection directly (it would end with that one); the
// caller then runs it on a query of its own. As with TTransacao::Preparada: bind, execute
// and read before anything else runs the same text.
QSqlQuery* Leitura(const QSqlDatabase& db, const QString& sql);

// Frees the reading statements kept for the connection (every thread); called before it
// closes, as the server refuses to detach with their transactions open.
void Libera(const QString& connectionName);

}  // namespace leitura_confirmada
