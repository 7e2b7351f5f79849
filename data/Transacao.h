// A transaction on a connection that nests: the outermost one begins and commits,
// an inner one joins it. Every statement on the connection while it is active
// (query routines, Executa, the dataset apply through its provider, the audit-log
// writer) belongs to it, so a routine that writes several rows is all or nothing
// even when its caller wraps it in a larger unit.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>

class TDMServer;

class TTransacao {
public:
    // On the main connection of `server` (the program's server module when null).
    explicit TTransacao(TDMServer* server = nullptr);
    explicit TTransacao(QSqlDatabase db);
    ~TTransacao();  // rolls back when neither committed nor rolled back (an inner one dooms the outer)

    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    // Outermost: commits; raises EDatabaseError (after rolling back) when an inner
    // transaction was rolled back or the server refuses the commit. Inner: only marks
    // this part done; the outermost decides.
    void Commit();
    // Outermost: rolls back now. Inner: the outermost will roll back (its Commit raises).
    void Rollback();

    bool Externa() const { return outer_; }
    // True while a transaction (of this class) is active on the connection.
    static bool Ativa(const QSqlDatabase& db);
    // A number of the outermost transaction active on the connection (in this thread),
    // different for every transaction; 0 when none is active. The connection is not
    // closed while one is active, so what was prepared on it stays usable until the number changes.
    static quint64 Serie(const QSqlDatabase& db);
    // Runs `fim` when the outermost transaction active on the connection ends (committed
    // or rolled back, the connection still open); false, and nothing registered, when none
    // is active. For what lives as long as one transaction (statements prepared for it).
    static bool AoTerminar(const QSqlDatabase& db, std::function<void()> fim);
    // The statement `sql` prepared once for the outermost transaction active on the
    // connection (forward only, exact numbers) and reused by every later call inside it;
    // dropped when it ends. Null when none is active or the statement does not prepare
    // (the caller then runs it on its own query, which reports the error). A caller binds
    // its values, executes and reads the rows before anything else runs the same text.
    static QSqlQuery* Preparada(const QSqlDatabase& db, const QString& sql);
    // The connection's attachment is gone: the transaction active on it (if any) is lost.
    // What was to run at its end runs now; its Commit raises EDatabaseError with
    // TextoTransacaoPerdida() and its Rollback does nothing. Until it ends the connection keeps
    // the dead attachment (EstaPerdida), so that no step of it runs on a new attachment outside
    // it. True when one was active.
    static bool Perdida(const QSqlDatabase& db);
    static bool EstaPerdida(const QSqlDatabase& db);
    static QString TextoTransacaoPerdida();

private:
    void begin();
    QSqlDatabase db_;
    QString key_;
    bool outer_ = false;
    bool done_ = false;
};

// Runs `work` inside a transaction; commits when it returns true, rolls back when it
// returns false or raises (the exception goes on to the caller).
template <class F>
bool EmTransacao(TDMServer* server, F&& work)
{
    TTransacao t(server);
    if (!work()) { t.Rollback(); return false; }
    t.Commit();
    return true;
}
