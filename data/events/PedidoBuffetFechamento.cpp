#include "data/events/PedidoBuffetFechamento.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/finance/CaixaDia.h"

namespace PedidoBuffetFechamento {

const QString kJaFechado = QStringLiteral("Atenção...\nEste pedido já foi fechado.");
const QString kAlteradoEmOutraEstacao =
    QStringLiteral("Atenção...\nEste pedido foi alterado em outra estação enquanto era fechado aqui: nada foi gravado.\n"
                   "Consulte o pedido novamente.");

void TravaAberto(QSqlDatabase db, int idPedido, int idEmpresa)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select STATUS_PEDIDO from BUFFET_INF_PEDIDO where ID = ? and ID_EMPRESA = ? with lock"));
    q.addBindValue(idPedido);
    q.addBindValue(idEmpresa);
    const auto falha = [&q] {
        const QSqlError e = q.lastError();
        const QString texto = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
        if (CaixaDia::EhConflito(texto, e.nativeErrorCode())) throw ERecusa(kAlteradoEmOutraEstacao);
        throw EDatabaseError(texto, e.nativeErrorCode());
    };
    if (!q.exec()) falha();
    // The lock is taken as the row is fetched: another station's hold shows here.
    const bool achou = q.next();
    if (!achou && q.lastError().isValid()) falha();
    if (!achou || q.value(0).toString().trimmed() == QLatin1String("F")) throw ERecusa(kJaFechado);
}

}  // namespace PedidoBuffetFechamento
