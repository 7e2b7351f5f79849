// The provider: runs a client dataset's command on a database connection and
// applies its change log back (inserts, updates and deletes) in one transaction.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "platform/ClientDataSet.h"

class QSqlQuery;

class TDataSetProvider {
public:
    // `connection` returns the database to use at each call (connections may be
    // closed and reopened between uses).
    using ConnectionFn = std::function<QSqlDatabase()>;

    TDataSetProvider(QString name, ConnectionFn connection, QString defaultCommandText = QString());

    const QString& Name() const { return name_; }
    // The table that applied changes go to; when empty it is taken from the first
    // table after FROM in the command text.
    void SetUpdateTableName(const QString& table) { updateTable_ = table; }
    QString UpdateTableName() const { return updateTable_; }
    // Key fields that identify a row in updates and deletes; when empty, the table's
    // primary key (or fields marked pfInKey).
    void SetKeyFields(const QStringList& keys) { keyFields_ = keys; }
    // Updates and deletes locate the row by every column of the dataset as it was read (blobs,
    // memos and computed columns aside), so that a row another station changed meanwhile is not
    // overwritten: nothing of the apply is written and the dataset re-reads the row. Or by its
    // key alone, where a row is meant to take the last station's values. Where no mode is set,
    // what a user's form saves or deletes (TClientDataSet::ComparaComoLido) compares every
    // column, and a routine's own apply of rows it has just written locates them by key.
    // upWhereAll compares at every apply, the form's and the routines' alike: for the records a
    // user edits in screens that apply their rows themselves (an order, a quote, a service order).
    enum class TUpdateMode { upWhereKeyOnly, upWhereAll };
    void SetUpdateMode(TUpdateMode mode) { updateMode_ = mode; }
    TUpdateMode UpdateMode() const { return updateMode_.value_or(TUpdateMode::upWhereAll); }
    // The mode set, nullopt when none is (see above).
    std::optional<TUpdateMode> UpdateModeSet() const { return updateMode_; }
    // Whether an apply of `ds` now locates its rows by every column as read.
    bool ComparaComoLido(const TClientDataSet& ds) const
    {
        return updateMode_ ? *updateMode_ == TUpdateMode::upWhereAll : ds.ComparaComoLido();
    }
    const QString& DefaultCommandText() const { return defaultCommand_; }
    void SetDefaultCommandText(const QString& text) { defaultCommand_ = text; }
    // The key fields that updates and deletes of `ds` use (given, marked, or the table's
    // primary key; "ID" when the table has none). Throws EDatabaseError without a connection.
    QStringList KeyFields(TClientDataSet& ds);

    // Fills the dataset with the rows of `sql` and `params`.
    void Open(TClientDataSet& ds, const QString& sql, const TParams& params);
    // Applies the dataset's change log. Returns the number of errors; on an error the
    // whole transaction is rolled back and the reconcile handler of the dataset runs.
    int ApplyUpdates(TClientDataSet& ds, int maxErrors);

    // The refusal told when a row changed (or went) at another station since it was read.
    static QString TextoRegistroAlterado();
    // The row of `ds` with the key of `row` as it is now in the update table: the values of the
    // dataset's fields that are columns of the table, by field index; nullopt when the row is
    // gone. Throws EDatabaseError.
    std::optional<std::vector<std::pair<int, QVariant>>> ReadRow(TClientDataSet& ds, const TClientDataSet::Row& row);

    // Runs a statement with positional or named parameters (helper for routines that
    // execute without a dataset). Throws EDatabaseError.
    static void Bind(QSqlQuery& q, const TParams& params);
    static QVariant ToDatabase(const QVariant& v, TFieldType type);
    static TFieldDef FieldDefFor(const QSqlField& f);
    static QVariant FromDatabase(const QVariant& v, const TFieldDef& def);

    // The database's structure changed (an upgrade ran): every provider reads the tables'
    // columns and keys, and describes its commands, again at its next use.
    static void EstruturaAlterada();

    // How the data layer numbers the transactions of a connection: `serial` gives the number
    // of the one running on it (0: none), `atEnd` registers what is to run when it ends, the
    // connection still open (false: nothing registered). With them the provider prepares a
    // statement once per transaction and reuses it for every later open or apply inside it
    // (the driver ties a prepared statement to the transaction it was prepared in).
    using SerialFn = std::function<quint64(const QSqlDatabase&)>;
    using AtEndFn = std::function<bool(const QSqlDatabase&, std::function<void()>)>;
    void SetTransactionScope(SerialFn serial, AtEndFn atEnd);

private:
    void forgetStructureWhenChanged();
    // Opens `ds` in one pass: the query stays open, read a row at a time as the dataset moves.
    void AbrePassada(TClientDataSet& ds, QSqlDatabase& db, const QString& sql, const TParams& params);
    // Binds the values and runs the prepared `q` of `sql`; throws EDatabaseError.
    void executa(QSqlQuery& q, const QString& sql, const TParams& params);
    // The statement prepared for the running transaction, prepared now when it is the first
    // use; nullptr when no numbered transaction runs (the caller prepares its own) or when
    // preparing failed (`error` tells why).
    QSqlQuery* preparedForTransaction(QSqlDatabase& db, const QString& sql, QString& error);
    QString tableFor(const TClientDataSet& ds) const;
    QStringList keysFor(TClientDataSet& ds, QSqlDatabase& db, const QString& table);
    QStringList tableColumns(QSqlDatabase& db, const QString& table);
    // How the engine stores a column, for comparing what a station read with what is stored.
    struct ColumnKind {
        enum Kind { Integer, Exact, Floating, Text, Date, Time, Timestamp, Boolean, NotComparable } kind = NotComparable;
        int scale = 0;  // decimals of an exact number
    };
    const std::map<QString, ColumnKind>& columnKinds(QSqlDatabase& db, const QString& table);
    // The columns a command's result has (names made unique), described once per text.
    const std::vector<TFieldDef>& columnsOf(QSqlDatabase& db, QSqlQuery& q, const QString& sql);

    QString name_;
    ConnectionFn connection_;
    QString defaultCommand_;
    QString updateTable_;
    QStringList keyFields_;
    std::optional<TUpdateMode> updateMode_;  // none set: see UpdateMode
    std::map<QString, QStringList> columnCache_;
    std::map<QString, std::map<QString, ColumnKind>> columnKindCache_;
    std::map<QString, QStringList> primaryKeyCache_;  // table -> its primary key, read once
    std::map<QString, std::vector<TFieldDef>> commandColumnsCache_;  // connection, database, command -> its columns
    QString lastCommand_;
    quint64 structureSeen_ = 0;  // the structure generation the caches above belong to
    SerialFn serial_;
    AtEndFn atEnd_;
    struct TransactionStatements {
        quint64 serial = 0;
        std::map<QString, std::unique_ptr<QSqlQuery>> queries;
    };
    std::shared_ptr<TransactionStatements> statements_;
};
