#include "data/events/PedidoBuffetFechamento.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/finance/CaixaDia.h"

namespace PedidoBuffetFechamento {

const QString kJaFechado = QStringLiteral("Atenção...\nEste pedido já foi fechado.");
const QString kAlteradoEmOutraEstacao =
    QStringLiteral("Atenção...\nEste pedido foi alterado em outra estação enquanto era fechado aqui: nada foi gravado.\n"
                   "Consulte o pedido novamente.");

namespace {

// The order's row locked for the transaction active on `db`, its STATUS_PEDIDO (and its
// DATA_ALT when asked for) read; false when it is gone. A row another station holds or
// changed meanwhile: ERecusa(kAlteradoEmOutraEstacao).
bool trava(QSqlDatabase db, int idPedido, int idEmpresa, QString& status, QDateTime* dataAlt = nullptr,
           Money* totalLiquido = nullptr)
{
    QSqlQuery q(db);
    // Only the columns asked for are read.
    q.prepare(QStringLiteral("select STATUS_PEDIDO%1%2 from BUFFET_INF_PEDIDO where ID = ? and ID_EMPRESA = ? with lock")
                  .arg(dataAlt ? QStringLiteral(", DATA_ALT") : QString(),
                       totalLiquido ? QStringLiteral(", cast(TOTALLIQUIDO as varchar(40))") : QString()));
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
    if (!achou) return false;
    status = q.value(0).toString().trimmed();
    int coluna = 1;
    if (dataAlt) *dataAlt = q.value(coluna++).toDateTime();
    if (totalLiquido) *totalLiquido = q.value(coluna).isNull() ? Money() : Money::parse(q.value(coluna).toString().trimmed());
    return true;
}

}  // namespace

void TravaAberto(QSqlDatabase db, int idPedido, int idEmpresa)
{
    QString status;
    if (!trava(db, idPedido, idEmpresa, status) || status == QLatin1String("F")) throw ERecusa(kJaFechado);
}

void TravaAbertoComTotal(QSqlDatabase db, int idPedido, int idEmpresa, const Money& totalLido)
{
    QString status;
    Money total;
    if (!trava(db, idPedido, idEmpresa, status, nullptr, &total) || status == QLatin1String("F")) throw ERecusa(kJaFechado);
    if (total != totalLido) throw ERecusa(kAlteradoEmOutraEstacao);
}

void TravaFechadoComoLido(QSqlDatabase db, int idPedido, int idEmpresa, const QDateTime& dataAlt)
{
    QString status;
    QDateTime atual;
    if (!trava(db, idPedido, idEmpresa, status, &atual) || status != QLatin1String("F") || atual != dataAlt)
        throw ERecusa(kAlteradoEmOutraEstacao);
}

}  // namespace PedidoBuffetFechamento
