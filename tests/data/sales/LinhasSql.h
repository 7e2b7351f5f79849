// The rows of a query on the main connection, each as its columns' texts joined by "|"
// (decimals read exactly, texts trimmed): what the sales tests compare tables with.
#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <stdexcept>

#include "data/uDMServer.h"

inline QStringList LinhasSql(const QString& sql)
{
    QSqlQuery q(DMServer->Conexao());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    QStringList l;
    while (q.next()) {
        QStringList c;
        for (int i = 0, n = q.record().count(); i < n; ++i) c << q.value(i).toString().trimmed();
        l << c.join('|');
    }
    return l;
}
