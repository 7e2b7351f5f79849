/*
 * Guards the closing and the reopening of a buffet order. The three lock functions share one
 * helper, which reads the order's row "with lock" inside the caller's transaction. Each then
 * compares what was read with what its caller expects and throws ERecusa when it differs. They
 * must therefore run before the caller writes whatever depends on the order's state. Reopening is
 * judged separately, by a chain of queries that stops at the first reason found and returns it as
 * text for the operator.
 */
#include "data/events/PedidoBuffetFechamento.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/finance/CaixaDia.h"
#include "data/finance/ChequesComum.h"
#include "data/finance/ParcelasVenda.h"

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
    // Serves both points where the statement can fail, the execution and the fetch, and always
    // throws. The database's own text is preferred, and the general error text is used when the
    // driver gives none. What CaixaDia::EhConflito takes for a conflict becomes the operator's
    // refusal; anything else goes up as EDatabaseError with its native code.
    const auto falha = [&q] {
        const QSqlError e = q.lastError();
        const QString texto = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
        if (CaixaDia::EhConflito(texto, e.nativeErrorCode())) throw ERecusa(kAlteradoEmOutraEstacao);
        throw EDatabaseError(texto, e.nativeErrorCode());
    };
    if (!q.exec()) falha();
    // The lock is taken as the row is fetched: another station's hold shows here.
    const bool achou = q.next();
    // next() returns false both for a missing row and for a failed fetch, and only lastError tells
    // them apart. Without this test a row held by another station would look missing, and
    // TravaAberto would report the order as already closed.
    if (!achou && q.lastError().isValid()) falha();
    if (!achou) return false;
    status = q.value(0).toString().trimmed();
    // The index follows the optional columns of the select. With both asked for, DATA_ALT is 1 and
    // the total 2; with the total alone, the total is 1.
    int coluna = 1;
    if (dataAlt) *dataAlt = q.value(coluna++).toDateTime();
    // The select casts the total to text and it is parsed from there, so no binary floating-point
    // value comes between the column and Money.
    if (totalLiquido) *totalLiquido = q.value(coluna).isNull() ? Money() : Money::parse(q.value(coluna).toString().trimmed());
    return true;
}

}  // namespace

void TravaAberto(QSqlDatabase db, int idPedido, int idEmpresa)
{
    QString status;
    // A missing row and a closed one get the same refusal. Any status other than "F" counts as
    // open.
    if (!trava(db, idPedido, idEmpresa, status) || status == QLatin1String("F")) throw ERecusa(kJaFechado);
}

void TravaAbertoComTotal(QSqlDatabase db, int idPedido, int idEmpresa, const Money& totalLido)
{
    QString status;
    Money total;
    if (!trava(db, idPedido, idEmpresa, status, nullptr, &total) || status == QLatin1String("F")) throw ERecusa(kJaFechado);
    // Reached only for an order still open, so a closing made elsewhere is reported as such even
    // if the total changed too.
    if (total != totalLido) throw ERecusa(kAlteradoEmOutraEstacao);
}

void TravaFechadoComoLido(QSqlDatabase db, int idPedido, int idEmpresa, const QDateTime& dataAlt)
{
    QString status;
    QDateTime atual;
    // The timestamps must be equal, not merely no newer: any difference in DATA_ALT means the row
    // is not the one this station showed.
    if (!trava(db, idPedido, idEmpresa, status, &atual) || status != QLatin1String("F") || atual != dataAlt)
        throw ERecusa(kAlteradoEmOutraEstacao);
}

// The values are bound by position: order number, client, company. The list given with the
// cheques' condition at the end of MotivoRecusaReabertura keeps that order.
const char* const kReceberDoPedido = "NUM_NOTA = ? and ID_CLIENTE = ? and ID_EMPRESA = ? and TIPO_LANCAMENTO = 'P'";
const char* const kChequesDoPedido = "NUM_PEDIDO = ? and ID_CLIENTE = ? and ID_EMPRESA = ?";

QString MotivoRecusaReabertura(QSqlDatabase db, int idPedido, int idEmpresa, int idCliente, int idUsuario)
{
    QSqlQuery q(db);
    // One query object runs the successive statements, so each result is finished before the next
    // text is prepared on it.
    const auto executa = [&q](const QString& sql, const QVariantList& valores) {
        q.prepare(sql);
        for (const QVariant& v : valores) q.addBindValue(v);
        if (!q.exec()) throw EDatabaseError(q.lastError().text(), q.lastError().nativeErrorCode());
    };
    // A payment the closing made: the one payment, of the whole value, of a receivable of an
    // immediate kind (cash, cheques, cards). Anything else paid came afterwards.
    executa(QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER L where L.NUM_NOTA = ? and L.ID_CLIENTE = ? and "
                           "L.ID_EMPRESA = ? and L.TIPO_LANCAMENTO = 'P' and exists (select 1 from LANCAMENTO_A_RECEBER_PG P "
                           "where P.ID_LANCAMENTO_A_RECEBER = L.ID and P.ID_EMPRESA = L.ID_EMPRESA) and (L.ID_TIPO_DOCUMENTO "
                           "not between 1 and 5 or (select count(*) from LANCAMENTO_A_RECEBER_PG P where "
                           "P.ID_LANCAMENTO_A_RECEBER = L.ID and P.ID_EMPRESA = L.ID_EMPRESA) <> 1 or not exists (select 1 from "
                           "LANCAMENTO_A_RECEBER_PG P where P.ID_LANCAMENTO_A_RECEBER = L.ID and P.ID_EMPRESA = L.ID_EMPRESA and "
                           "P.VALOR = L.VALOR and coalesce(P.VALOR_DESCONTO, 0) = 0 and coalesce(P.VALOR_JUROS, 0) = 0 and "
                           "coalesce(P.VALOR_MULTA, 0) = 0))"),
            {idPedido, idCliente, idEmpresa});
    if (q.next() && q.value(0).toInt() > 0)
        return QStringLiteral("Atenção...\nEste Pedido possui parcelas do Contas à Receber pagas depois do fechamento.\n"
                              "Estorne esses pagamentos antes de reabrir o Pedido.");
    q.finish();
    executa(QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER L where L.NUM_NOTA = ? and L.ID_CLIENTE = ? and "
                           "L.ID_EMPRESA = ? and L.TIPO_LANCAMENTO = 'P' and ")
                + ParcelasVenda::CondicaoAntecipada(QStringLiteral("L")),
            {idPedido, idCliente, idEmpresa});
    if (q.next() && q.value(0).toInt() > 0)
        return QStringLiteral("Atenção...\nEste Pedido possui parcelas do Contas à Receber antecipadas no banco.\n"
                              "Estorne a antecipação antes de reabrir o Pedido.");
    q.finish();
    executa(QStringLiteral("select min(P.ID_USUARIO) from LANCAMENTO_A_RECEBER_PG P join LANCAMENTO_A_RECEBER L on L.ID = "
                           "P.ID_LANCAMENTO_A_RECEBER and L.ID_EMPRESA = P.ID_EMPRESA where L.NUM_NOTA = ? and L.ID_CLIENTE = ? and "
                           "L.ID_EMPRESA = ? and L.TIPO_LANCAMENTO = 'P' and P.ID_USUARIO <> ?"),
            {idPedido, idCliente, idEmpresa, idUsuario});
    // min() returns a row even when nothing matches, so the test is for null and not for the
    // presence of a row. With payments by users 3 and 7 and user 7 reopening, the answer is 3.
    if (q.next() && !q.value(0).isNull())
        return QStringLiteral("Atenção...\nO USUÁRIO que baixou os pagamentos deste Pedido (Usuário Id:%1) não é o mesmo que esta "
                              "tentando Reabrir.\n>>>Observação...\nAbra o Caixa do Usuário Id:%1 para efetuar a Reabertura.")
            .arg(q.value(0).toInt());
    q.finish();
    return cheques_comum::MotivoRecusaChequesDoDocumento(db, QLatin1String(kChequesDoPedido), {idPedido, idCliente, idEmpresa}, idEmpresa,
                                                         QStringLiteral("O Pedido não pode ser reaberto"));
}

}  // namespace PedidoBuffetFechamento
