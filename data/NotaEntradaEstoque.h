// Which invoices brought their items into stock: the entry invoices (a sale is no entry) that are
// neither still being typed nor cancelled. One condition for every reader of the last stock-entry
// date.
#pragma once

#include <QString>

// The condition on the invoice of alias `nota` (NOTAFISCAL).
inline QString CondicaoNotaEntradaEstoque(const QString& nota)
{
    return QStringLiteral("%1.TIPO_OPERACAO = 'E' and coalesce(%1.STATUS_NOTA, '') <> 'E' and coalesce(%1.CANCELADA, '') <> 'S'")
        .arg(nota);
}
