// The NF-e number sequence of a company and series (SEQUENCIAL_NFE, one row per number
// taken), taken and recorded under a lock per company and series, so that two stations
// never take the same number.
//
// The lock is the row of the company and series in SEQUENCIAL_NFE_SERIE, written (made
// when missing) inside the transaction that takes the number: a second station's take
// waits until the first one's transaction ends and is then refused as a conflict, to be
// tried again in a new transaction. Numbers are compared as integers ("000123" is 123);
// rows of an older database whose number is not an integer are left out of the counts.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "platform/Exceptions.h"

namespace SequenciaNFe {

// Another station holds the series' lock or has just changed it: the transaction cannot go
// on, but the whole take may be tried again in a new one.
class EConflitoSequencia : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The series as the sequence keys it: trimmed.
QString Serie(const QString& serie);
// The series as its lock row keys it: a number without its zeros in front ("001" is "1"),
// any other text trimmed.
QString SerieDoBloqueio(const QString& serie);

// Inside the transaction active on `db`: locks the company's series. Raises
// EConflitoSequencia for a lock conflict, EDatabaseError for any other failure.
void Bloqueia(QSqlDatabase db, int idEmpresa, const QString& serie);

// The highest number taken in the company's series (0 when none); no lock.
qint64 Ultimo(QSqlDatabase db, int idEmpresa, const QString& serie);

// True when the number is taken in the company's series.
bool Existe(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero);

// True when an outgoing note or a receipt of the company holds the number in the series:
// any of them, or with `soEmitidas` only one the tax authority authorised, denied, cancelled
// or voided (the number is spent there whatever the sequence holds).
bool EmNota(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero, bool soEmitidas);

// A run of numbers, first to last.
struct TFaixa {
    qint64 inicial = 0, final = 0;
    bool operator==(const TFaixa&) const = default;
};
// The numbers of the company's series, from the first the sequence took to the last, that no
// outgoing note nor receipt holds: numbers reserved and left without a note, or passed over.
// Each must be voided at the tax authority; in runs, in order. No lock.
QList<TFaixa> NumerosSemNota(QSqlDatabase db, int idEmpresa, const QString& serie);

// Inserts the row of the number.
void Grava(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero);

// Inside the transaction active on `db`: locks the series, takes the highest number + 1,
// passing over every number an issued note already holds (EmNota with soEmitidas), and
// records it; returns it. Raises as Bloqueia.
qint64 TomaProximo(QSqlDatabase db, int idEmpresa, const QString& serie);

// Inside the transaction active on `db`: locks the series and records the number unless
// it is taken (false then, nothing written). Raises as Bloqueia.
bool Registra(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero);

// A whole take in transactions of its own on `db` (no transaction may be active on it):
// tried again after a conflict, up to `tentativas` times. Raises the last error.
qint64 TomaProximoComRepeticao(QSqlDatabase db, int idEmpresa, const QString& serie, int tentativas = 50);
// Registra in the same way.
bool RegistraComRepeticao(QSqlDatabase db, int idEmpresa, const QString& serie, qint64 numero, int tentativas = 50);

// True for the errors of a row another transaction holds or changed meanwhile.
bool EhConflito(const QString& textoErro, const QString& codigoNativo);

}  // namespace SequenciaNFe
