// The row a query stands on, with its columns' names. The database driver describes a query's
// columns anew, reading the catalogue once per column, each time the query's record is asked
// for; a loop over many rows takes that description once, after the query has run, and fills a
// copy of it for each row.
#pragma once

#include <QSqlQuery>
#include <QSqlRecord>

// `colunas`: the query's record() taken once after exec().
inline QSqlRecord LinhaDaConsulta(const QSqlQuery& q, const QSqlRecord& colunas)
{
    QSqlRecord r = colunas;
    for (int i = 0; i < r.count(); ++i) r.setValue(i, q.value(i));
    return r;
}
