/*
 * Hands out and records the numbers of fiscal notes, one sequence for each company and series, in
 * SEQUENCIAL_NFE. Taking or recording a number first writes the lock row of the series, then reads
 * what is used, then inserts, all in one transaction, so that two stations cannot get the same
 * number. The functions that take a connection alone work in the caller's transaction; the two
 * with repetition open their own and try again after a conflict. Database failures are sorted into
 * conflicts, which may be retried, and other errors, which pass to the caller. Series and numbers
 * are stored as text but compared as numbers where they consist of digits.
 */
#include "data/fiscal/SequenciaNFe.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <QVariant>

#include "data/ErroBanco.h"
#include "data/Transacao.h"
#include "data/fiscal/FiscalComum.h"

namespace sequencia_nfe {

QString textoErroSequencia(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// The exception type decides what happens next: comRepeticaoSequencia repeats the work only for
// EConflitoSequencia, while any other error leaves it at once.
[[noreturn]] void falhaSequencia(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString texto = textoErroSequencia(e);
    if (SequenciaNFe::EhConflito(texto, e.nativeErrorCode()))
        throw SequenciaNFe::EConflitoSequencia(texto, e.nativeErrorCode());
    throw EDatabaseError(texto, e.nativeErrorCode());
}

void executaSequencia(QSqlQuery& q, const QString& sql, const QVariantList& valores)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) falhaSequencia(q);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) falhaSequencia(q);
}

// The series of a row as the numbering reads it: the same text, or the same number when both
// are numbers (a series kept as "001" is series "1").
QString condicaoSerie()
{
    // Holds two marks, so each statement using it must bind the trimmed text and then
    // numeroDaSerie, in that order and at that position.
    return QStringLiteral("(trim(SERIE) = ? or %1 = ?)").arg(fiscal_comum::InteiroDaColuna(QStringLiteral("SERIE")));
}

QVariant numeroDaSerie(const QString& serie)
{
    qint64 n = 0;
    // A series such as "A1" gives a typed null. In SQL a comparison with null is never true, so
    // only the text half of condicaoSerie can match it.
    return fiscal_comum::Inteiro(serie.trimmed(), n) ? QVariant(n) : QVariant(QMetaType(QMetaType::LongLong));
}

}  // namespace sequencia_nfe

namespace SequenciaNFe {

QString Serie(const QString& serie) { return serie.trimmed(); }

bool EhConflito(const QString& textoErro, const QString& codigoNativo)
{
    // Both fragments are required: a key violation that does not name the lock table is a real
    // error, and repeating the work would not cure it.
    const QString t = textoErro.toLower();
    // Two stations making the series' lock row at once: the second is refused by its key.
    return ErroBanco::EhConflito(textoErro, codigoNativo)
           || (t.contains(QLatin1String("violation of primary or unique key")) && t.contains(QLatin1String("sequencial_nfe_serie")));
}

QString SerieDoBloqueio(const QString& serie)
{
    qint64 n = 0;
    // "001" and "1" both become "1", while "A1" is only trimmed. Two spellings with separate lock
    // rows would let two stations number one series at once.
    return fiscal_comum::Inteiro(serie.trimmed(), n) ? QString::number(n) : Serie(serie);
}

void Bloqueia(QSqlDatabase db, int idEmpresa, const QString& serie)
{
    // Writing the row takes its lock until the transaction ends; the first take of a series
    // makes it. The row is the series' however it is spelt ("001" and "1" are one series, as
    // the numbering reads them).
    QSqlQuery q(db);
    // Useful only within an open transaction that lasts until the number is inserted, since the
    // lock goes when the transaction ends. The matching clause updates the existing row of the
    // series and inserts one only if there is none.
    sequencia_nfe::executaSequencia(
        q,
        QStringLiteral("update or insert into SEQUENCIAL_NFE_SERIE (ID_EMPRESA, SERIE, DATA_ALT) "
                       "values (?, ?, current_timestamp) matching (ID_EMPRESA, SERIE)"),
        {idEmpresa, SerieDoBloqueio(serie)});
}

// Returns the highest recorded number, or 0 for a series without any, so that numbering starts at
// 1. Texts that are not whole numbers count as null and max() ignores them.
qint64 Ultimo(QSqlDatabase db, int idEmpresa, const QString& serie)
{
    QSqlQuery q(db);
    sequencia_nfe::executaSequencia(
        q,
        QStringLiteral("select coalesce(max(%1), 0) from SEQUENCIAL_NFE where ID_EMPRESA = ? and %2")
            .arg(fiscal_comum::InteiroDaColuna(QStringLiteral("NUM_NOTA")), sequencia_nfe::condicaoSerie()),
        {idEmpresa, Serie(serie), sequencia_nfe::numeroDaSerie(serie)});
    if (!q.next()) {
        if (q.lastError().isValid()) sequencia_nfe::falhaSequencia(q);
        return 0;
    }
    return q.value(0).toLongLong();
}

// Compares by value, so a stored "000123" is found when asking for 123.
bool Existe(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero)
{
    QSqlQuery q(db);
    sequencia_nfe::executaSequencia(
        q,
        QStringLiteral("select first 1 ID from SEQUENCIAL_NFE where ID_EMPRESA = ? and %2 and %1 = ?")
            .arg(fiscal_comum::InteiroDaColuna(QStringLiteral("NUM_NOTA")), sequencia_nfe::condicaoSerie()),
        {idEmpresa, Serie(serie), sequencia_nfe::numeroDaSerie(serie), numero});
    if (q.next()) return true;
    if (q.lastError().isValid()) sequencia_nfe::falhaSequencia(q);
    return false;
}

// Tells whether an outgoing note or a receipt holds the number. With soEmitidas, only those in one
// of the four listed situations count.
bool EmNota(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero, bool soEmitidas)
{
    const QString emitida = soEmitidas ? QStringLiteral(" and NFE_SITUACAO in ('A', 'D', 'C', 'N')") : QString();
    const QString filtro = QStringLiteral("ID_EMPRESA = ? and %1 and %2 = ?%3")
                               .arg(sequencia_nfe::condicaoSerie(), fiscal_comum::InteiroDaColuna(QStringLiteral("NUMERO")), emitida);
    const QVariantList chave{idEmpresa, Serie(serie), sequencia_nfe::numeroDaSerie(serie), numero};
    QSqlQuery q(db);
    sequencia_nfe::executaSequencia(
        q,
        QStringLiteral("select (select count(*) from NOTAFISCAL where TIPO_OPERACAO = 'S' and %1) "
                       "+ (select count(*) from CUPOMFISCAL where %1) from RDB$DATABASE")
            .arg(filtro),
        chave + chave);
    // The filter stands in both counts, so its four values are bound twice, eight in all.
    if (!q.next()) {
        if (q.lastError().isValid()) sequencia_nfe::falhaSequencia(q);
        return false;
    }
    return q.value(0).toInt() > 0;
}

// Finds the stretches, between the lowest and highest recorded number, that no outgoing note or
// receipt holds. With records from 10 to 15 and notes 11, 12 and 14, the result is 10-10, 13-13
// and 15-15.
QList<TFaixa> NumerosSemNota(QSqlDatabase db, int idEmpresa, const QString& serie)
{
    const QString numero = fiscal_comum::InteiroDaColuna(QStringLiteral("NUM_NOTA"));
    const QVariantList chave{idEmpresa, Serie(serie), sequencia_nfe::numeroDaSerie(serie)};
    QSqlQuery q(db);
    sequencia_nfe::executaSequencia(
        q,
        QStringLiteral("select min(%1), max(%1) from SEQUENCIAL_NFE where ID_EMPRESA = ? and %2")
            .arg(numero, sequencia_nfe::condicaoSerie()),
        chave);
    if (!q.next()) {
        if (q.lastError().isValid()) sequencia_nfe::falhaSequencia(q);
        return {};
    }
    // No recorded number could be read as a whole number, so there is no stretch to examine.
    if (q.value(0).isNull()) return {};
    const qint64 primeiro = q.value(0).toLongLong(), ultimo = q.value(1).toLongLong();
    // The numbers the notes and receipts of the series hold in that stretch, in order.
    const QString filtro = QStringLiteral("ID_EMPRESA = ? and %1 and %2 between ? and ?")
                               .arg(sequencia_nfe::condicaoSerie(), fiscal_comum::InteiroDaColuna(QStringLiteral("NUMERO")));
    const QString coluna = fiscal_comum::InteiroDaColuna(QStringLiteral("NUMERO"));
    const QVariantList faixa = chave + QVariantList{primeiro, ultimo};
    QSqlQuery n(db);
    sequencia_nfe::executaSequencia(
        n,
        QStringLiteral("select %1 from NOTAFISCAL where TIPO_OPERACAO = 'S' and %2 union select %1 from CUPOMFISCAL where %2 "
                       "order by 1")
            .arg(coluna, filtro),
        faixa + faixa);
    QList<TFaixa> r;
    qint64 proximo = primeiro;  // the first number not known to be held
    const auto lacuna = [&](qint64 ate) {
        // Adds nothing when the stretch is empty, as between the neighbours 11 and 12.
        if (ate >= proximo) r << TFaixa{proximo, ate};
    };
    // Relies on ascending order, which the statement asks for; the union also merges a number held
    // by both a note and a receipt.
    while (n.next()) {
        const qint64 ocupado = n.value(0).toLongLong();
        lacuna(ocupado - 1);
        proximo = std::max(proximo, ocupado + 1);
    }
    // Checked before the last stretch is closed: a reading cut short would otherwise report the
    // unread numbers as free.
    if (n.lastError().isValid()) sequencia_nfe::falhaSequencia(n);
    // Closes the stretch after the last number held, up to the highest one recorded.
    lacuna(ultimo);
    return r;
}

// Inserts without locking or checking, so it must follow Bloqueia in the same transaction, as in
// the two functions below.
void Grava(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero)
{
    QSqlQuery q(db);
    sequencia_nfe::executaSequencia(q, QStringLiteral("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values (?, ?, ?)"),
                                    {QString::number(numero), Serie(serie), idEmpresa});
}

// The lock comes before the reading; otherwise two stations could read the same last number. If
// the last is 41 and issued notes hold 42 and 43, the number taken is 44.
qint64 TomaProximo(QSqlDatabase db, int idEmpresa, const QString& serie)
{
    Bloqueia(db, idEmpresa, serie);
    qint64 proximo = Ultimo(db, idEmpresa, serie) + 1;
    while (EmNota(db, idEmpresa, serie, proximo, true)) ++proximo;
    Grava(db, idEmpresa, serie, proximo);
    return proximo;
}

// Records a number chosen by the caller. False means it was already recorded and nothing was
// inserted; the lock keeps another station from inserting it between the check and the insert.
bool Registra(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero)
{
    Bloqueia(db, idEmpresa, serie);
    if (Existe(db, idEmpresa, serie, numero)) return false;
    Grava(db, idEmpresa, serie, numero);
    return true;
}

namespace {
// Runs `passo` in a transaction of its own, again after each conflict.
template <class F>
auto comRepeticaoSequencia(QSqlDatabase db, int tentativas, F&& passo)
{
    // Each round has a new transaction, so the step reads again what the other station committed.
    // The pause between rounds lasts 5 to 24 milliseconds.
    for (int i = 1;; ++i) {
        TTransacao t(db);
        try {
            // Held until the commit has gone through, so the caller does not receive a number that
            // was not kept.
            auto r = passo();
            t.Commit();
            return r;
        } catch (const EConflitoSequencia&) {
            t.Rollback();
            // With tentativas = 3, the third conflict is passed on to the caller; a value below 1
            // still makes one attempt.
            if (i >= tentativas) throw;
        }
        // The other station's transaction has just ended: a short, varied pause keeps two
        // retrying stations from meeting again.
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    }
}
}  // namespace

// The number is committed before it is returned, so it stays taken even if the caller's later work
// fails.
qint64 TomaProximoComRepeticao(QSqlDatabase db, int idEmpresa, const QString& serie, int tentativas)
{
    return comRepeticaoSequencia(db, tentativas, [&] { return TomaProximo(db, idEmpresa, serie); });
}

bool RegistraComRepeticao(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero, int tentativas)
{
    return comRepeticaoSequencia(db, tentativas, [&] { return Registra(db, idEmpresa, serie, numero); });
}

}  // namespace SequenciaNFe
