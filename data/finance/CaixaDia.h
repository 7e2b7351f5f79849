// The cash day of a company, user and date, found and locked inside the transaction that
// posts into it, so that another station can neither close it nor open a second one for
// the same user and date until that transaction ends.
//
// Each routine runs on the connection given, inside the transaction active on it (the
// caller opens it: TTransacao on the main connection, or a plain transaction of a second
// station). Rows found are locked (select ... with lock); when there is no day yet, the
// user's row is locked first, so two stations opening one user's day end with one day
// even on older databases that hold duplicate days and have no unique key.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariantList>
#include <memory>

class QSqlQuery;

#include "platform/Exceptions.h"
#include "platform/Money.h"

namespace CaixaDia {

// Drawer difference: (drawer sum + debits) - credits - opening balance. A drawer that holds
// more than the opening balance plus credits less debits gives a positive difference.
inline Money Diferenca(Money gaveta, Money creditos, Money debitos, Money saldoInicial)
{
    return gaveta + debitos - creditos - saldoInicial;
}

// The conditions of a day's sales (alias CF: CUPOMFISCAL) and of its receivable payments
// (alias PG: LANCAMENTO_A_RECEBER_PG); company, operator and date are SQL texts: "?" for a
// bound value, or the columns of an outer cash-day row.
QString CondicaoVendas(const QString& empresa, const QString& usuario, const QString& data, bool incluirCanceladosPDV);
QString CondicaoRecebimentos(const QString& empresa, const QString& usuario, const QString& data);

// The four sums of a day, as select-list columns of text values: its movement credits, its
// movement debits, its sales of payment types that count in the drawer (the change given
// taken off), its receivable payments of such types. Texts as in the conditions above; with
// "?" the values bind in this order: company, day, company, day, company, operator, date,
// company, operator, date, company, operator, date.
QString SomasDoDia(const QString& empresa, const QString& caixa, const QString& usuario, const QString& data);

enum class Situacao {
    Aberto,         // the day exists and takes movements (FECHADO other than "S")
    Fechado,        // the day exists and is closed (FECHADO "S")
    Ausente,        // no day, and it is not to be opened automatically
    FalhaAbertura,  // no day, and inserting it failed (Estado::erro tells why)
};

struct Estado {
    Situacao situacao = Situacao::Ausente;
    int id = 0;                  // the day's identifier (Aberto, Fechado)
    bool abertoAgora = false;    // opened by this call
    QString erro;                // FalhaAbertura: the database's text
};

// Another station holds or has just changed a row this needs: the transaction cannot
// go on, but the whole unit may be tried again in a new one.
class EConflito : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The cash day of the company, user and date (the first one by identifier when an older
// database holds several), locked. With no day and `abrirAutomatico`, opens one: type
// "T", open, zero totals, opening time `horaAbertura`. Database errors raise
// EDatabaseError (EConflito for lock conflicts); a failing insert gives FalhaAbertura.
Estado Bloqueia(QSqlDatabase db, int idEmpresa, int idUsuario, const QDate& dia, bool abrirAutomatico,
                const QTime& horaAbertura);

// Whether the day of the company, user and date would take a movement: it exists and is
// open, or there is none yet and `abrirAutomatico` (the unit that posts then opens it with
// the rest of its writes). Only read: nothing is opened or locked, so the check may come
// before a dialog. Raises EDatabaseError.
bool AceitaMovimento(QSqlDatabase db, int idEmpresa, int idUsuario, const QDate& dia, bool abrirAutomatico);

// The day `idCaixa` of the company, whoever its user, locked when it exists.
struct Dia {
    bool existe = false;
    bool fechado = false;
    int idUsuario = 0;
};
Dia BloqueiaPorID(QSqlDatabase db, int idEmpresa, int idCaixa);

// Inserts one movement into day `idCaixa` (already locked by Bloqueia in this transaction)
// and gives its identifier: the generator's next value, negated while the default terminal
// (PDV 1) of `idEmpresaTerminal` is connected (TIPO_CONEXAO 1 or more). The description
// is cut to 50 characters, the document to 40 (a null document stays null); amounts go
// with two decimals. Raises EDatabaseError (EConflito for a row another station holds).
int InsereMovimento(QSqlDatabase db, int idEmpresaTerminal, int idEmpresa, int idCaixa, int idPlanoConta,
                    const QDateTime& dataHora, const QString& descricao, const QString& documento, const QString& tipoCD,
                    const QString& credito, const QString& debito);

// True for the errors of a row another transaction holds or changed meanwhile
// (lock conflict, update conflict, deadlock).
bool EhConflito(const QString& textoErro, const QString& codigoNativo);

// A statement of the cash routines, prepared once for the outermost transaction active on
// the connection (TTransacao) and reused by every later posting inside it (a day's
// postings of one operation); outside such a transaction, prepared for this use only.
class Comando {
public:
    // Raises EDatabaseError when the statement cannot be prepared.
    Comando(QSqlDatabase db, const QString& sql);
    ~Comando();
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    // Binds the values and executes; raises EDatabaseError (EConflito for a row another
    // station holds). The rows of a query are read from query().
    void Executa(const QVariantList& valores);
    QSqlQuery& query() { return *q_; }

private:
    std::unique_ptr<QSqlQuery> proprio_;
    QSqlQuery* q_ = nullptr;
};

}  // namespace CaixaDia
