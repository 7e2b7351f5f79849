/*
 * Numbers a child record under its parent row and writes it in the same transaction. Grava opens
 * the transaction and calls the caller's two functions; a numbering function from this namespace
 * first locks the parent through trava, then reads the highest number through consulta. A failed
 * query leaves through falha, whose conflict exception is the one Grava catches to start over.
 */
#include "data/NumeracaoSobTrava.h"
#include "data/ErroBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "data/Transacao.h"
#include "data/finance/CaixaDia.h"
#include "platform/Exceptions.h"

namespace NumeracaoSobTrava {

namespace {

// Splits failures in two: a conflict, which Grava may retry, and anything else, which passes
// straight through it. The driver's text stands in when the database's own is blank.
[[noreturn]] void falha(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString texto = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
    if (CaixaDia::EhConflito(texto, e.nativeErrorCode())) throw CaixaDia::EConflito(texto, e.nativeErrorCode());
    throw EDatabaseError(texto, e.nativeErrorCode());
}

int consulta(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) falha(q);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) falha(q);
    if (q.next()) return q.value(0).toInt();
    // next() also returns false on an error, so a missing row counts as 0 only after this check.
    if (q.lastError().isValid()) falha(q);
    return 0;
}

// The parent row locked; raises when it is not there (nothing to number under).
void trava(QSqlDatabase db, const QString& sql, const QVariantList& valores, const QString& oQue)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) falha(q);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) falha(q);
    // The lock is taken as the row is fetched: another station's hold shows here.
    if (q.next()) return;
    if (q.lastError().isValid()) falha(q);
    throw EDatabaseError(oQue + QStringLiteral(" não localizado."));
}

}  // namespace

int ProximaCartaCorrecaoCupom(QSqlDatabase db, int idCupom, int idEmpresa)
{
    trava(db, QStringLiteral("select IDCUPOM from CUPOMFISCAL where IDCUPOM = ? and ID_EMPRESA = ? with lock"),
          {idCupom, idEmpresa}, QStringLiteral("Cupom"));
    // With letters 1, 2 and 5 stored the next is 6, as gaps are not refilled; a receipt without
    // letters starts at 1.
    return consulta(db, QStringLiteral("select coalesce(max(NUMERO), 0) from CUPOMFISCAL_CCE where IDCUPOM = ? and ID_EMPRESA = ?"),
                    {idCupom, idEmpresa})
           + 1;
}

int ProximaCartaCorrecaoNota(QSqlDatabase db, int idNota, int idEmpresa)
{
    trava(db, QStringLiteral("select ID from NOTAFISCAL where ID = ? and ID_EMPRESA = ? with lock"), {idNota, idEmpresa},
          QStringLiteral("Nota fiscal"));
    return consulta(db, QStringLiteral("select coalesce(max(NUMERO), 0) from NOTAFISCAL_CCE where ID_NOTA = ? and ID_EMPRESA = ?"),
                    {idNota, idEmpresa})
           + 1;
}

int ProximoProntuario(QSqlDatabase db, int idEmpresa)
{
    trava(db, QStringLiteral("select ID from EMPRESA where ID = ? with lock"), {idEmpresa}, QStringLiteral("Empresa"));
    return consulta(db, QStringLiteral("select coalesce(max(NUMERO), 0) from CL_CLIENTE_NUM_PRONTUARIO where ID_EMPRESA = ?"),
                    {idEmpresa})
           + 1;
}

int Grava(QSqlDatabase db, const std::function<int()>& proximo, const std::function<void(int)>& grava, int tentativas)
{
    // Asked before t exists, so that the answer concerns the caller's transaction and not this
    // one.
    const bool junta = TTransacao::Ativa(db);
    for (int tentativa = 1;; ++tentativa) {
        // Each try runs both functions again, so they must bear being repeated.
        TTransacao t(db);
        try {
            const int numero = proximo();
            grava(numero);
            t.Commit();
            return numero;
        } catch (const CaixaDia::EConflito& e) {
            t.Rollback();
            // A joined transaction is not retried, since the caller's earlier work in it would not
            // be redone here.
            if (junta || tentativa >= tentativas) {
                // The user reads the program's words; the engine's text goes to the log.
                ErroBanco::Registra(e.message(), e.nativeCode());
                throw EDatabaseError(QStringLiteral("Atenção... O registro está sendo numerado em outra estação. "
                                                    "Tente a operação novamente."),
                                     e.nativeCode());
            }
        }
    }
}

}  // namespace NumeracaoSobTrava
