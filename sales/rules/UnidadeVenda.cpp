/*
 * Runs the single statements of a sale's closing or reopening and turns each failure into an
 * exception, so that EmUnidade can undo the whole unit. Falha decides the kind: a conflict makes
 * the unit start over when it owns its transaction, while other errors end it. Both Executa forms
 * and the row reader report through it.
 */
#include "sales/rules/UnidadeVenda.h"

#include <QSqlError>
#include <QSqlRecord>

namespace UnidadeVenda {

void Falha(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString t = e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed();
    if (CaixaDia::EhConflito(t, e.nativeErrorCode())) throw CaixaDia::EConflito(t, e.nativeErrorCode());
    throw EDatabaseError(t, e.nativeErrorCode());
}

int Executa(QSqlQuery& q, const QString& sql, const QVariantList& valores)
{
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) Falha(q);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) Falha(q);
    return q.numRowsAffected();
}

int Executa(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    // Inside a transaction the statement is prepared once for it: a unit runs the same
    // statements for every item.
    if (QSqlQuery* p = TTransacao::Preparada(db, sql)) {
        // Values are bound by position because the prepared statement is reused: each run
        // overwrites the previous values.
        for (int i = 0; i < valores.size(); ++i) p->bindValue(i, valores[i]);
        if (!p->exec()) Falha(*p);
        return p->numRowsAffected();
    }
    QSqlQuery q(db);
    return Executa(q, sql, valores);
}

Money Dinheiro(const QVariant& v)
{
    if (v.isNull()) return Money();
    return Money::parse(v.toString());
}

void Audita(const Auditoria& a, const QString& acao, const QString& tabela, const QString& texto)
{
    // An empty writer means no auditing and is not an error.
    if (a && !a(acao, tabela, texto)) throw EDatabaseError(QStringLiteral("O registro de auditoria não pôde ser gravado."));
}

QStringList TextosDasLinhas(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QStringList textos;
    QSqlQuery q(db);
    Executa(q, sql, valores);
    // The column names are taken once, as they are the same for every row.
    const QSqlRecord colunas = q.record();
    while (q.next()) {
        QString t;
        const QSqlRecord& r = colunas;
        for (int i = 0; i < r.count(); ++i) {
            QVariant v = q.value(i);
            // Byte columns are read as UTF-8 text.
            if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
            t += r.fieldName(i) + QLatin1Char(':') + v.toString() + QStringLiteral(" | ");
        }
        textos << t;
    }
    return textos;
}

}  // namespace UnidadeVenda
