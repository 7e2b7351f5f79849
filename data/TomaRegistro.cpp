/*
 * Locks rows with an update that sets a column to itself, and supplies the messages for a caller
 * whose row was not taken. Toma neither begins nor ends a transaction, so the locks last as long
 * as the one active on the connection.
 */
#include "data/TomaRegistro.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/ErroBanco.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"
#include "platform/Exceptions.h"

namespace TomaRegistro {

int Toma(QSqlDatabase db, const QString& tabela, const QString& coluna, const QString& condicao,
         const QVariantList& valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("update %1 set %2 = %2 where %3").arg(tabela, coluna, condicao);
    // Shared by prepare and exec: a conflict is recorded and gives 0, the same answer as a
    // condition that matches no row, while other errors throw.
    const auto falha = [&q]() -> int {
        const QSqlError e = q.lastError();
        const QString texto = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
        // Held or changed by another station since this transaction began: not taken.
        if (ErroBanco::EhConflito(texto, e.nativeErrorCode())) {
            ErroBanco::Registra(texto, e.nativeErrorCode());
            return 0;
        }
        throw EDatabaseError(texto, e.nativeErrorCode());
    };
    if (!q.prepare(sql)) return falha();
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) return falha();
    // Read before finish(), which leaves the query inactive and its count at -1.
    const int linhas = q.numRowsAffected();
    q.finish();
    return linhas < 0 ? 0 : linhas;
}

QString TextoRegistroAlterado()
{
    return QStringLiteral("Atenção...\n") + TDataSetProvider::TextoRegistroAlterado();
}

QString TextoOperacaoAlterada()
{
    return QStringLiteral("Atenção...\nEste registro foi alterado em outra estação. Nada foi gravado: "
                          "pesquise novamente, confira e repita a operação.");
}

}  // namespace TomaRegistro
