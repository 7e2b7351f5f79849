// A row to write as a list of (column, value) pairs, and the plain statements the sales
// routines that write documents from other documents run on the caller's transaction.
#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include "platform/Exceptions.h"
#include "platform/Money.h"

namespace linha_tabela {

using Linha = QList<QPair<QString, QVariant>>;

[[noreturn]] inline void Falha(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    throw EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode());
}

// Runs a statement with its values bound; raises EDatabaseError when it fails.
inline QSqlQuery Executa(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) Falha(q);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) Falha(q);
    return q;
}

// Sets a column, replacing an earlier value of it.
inline void Define(Linha& l, const QString& coluna, const QVariant& valor)
{
    for (auto& [c, v] : l)
        if (c == coluna) {
            v = valor;
            return;
        }
    l.append({coluna, valor});
}

inline void Insere(QSqlDatabase db, const QString& tabela, const Linha& l)
{
    QStringList colunas, marcas;
    QVariantList valores;
    for (const auto& [c, v] : l) {
        colunas << c;
        marcas << QStringLiteral("?");
        valores << v;
    }
    Executa(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, colunas.join(u','), marcas.join(u',')), valores);
}

inline Money Valor(const QSqlRecord& r, const char* campo)
{
    const QVariant v = r.value(QString::fromLatin1(campo));
    return v.isNull() ? Money() : Money::parse(v.toString());
}

}  // namespace linha_tabela
