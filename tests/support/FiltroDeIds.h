// The condition a fixture helper adds to pick rows by their ids.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korva::test {

// " and <coluna> in (1,2,3)" for these ids; empty when none are given (every row).
inline QString EmIds(const QString& coluna, const QList<int>& ids)
{
    if (ids.isEmpty()) return QString();
    QStringList lista;
    for (int id : ids) lista << QString::number(id);
    return QStringLiteral(" and %1 in (%2)").arg(coluna, lista.join(QLatin1Char(',')));
}

}  // namespace korva::test
