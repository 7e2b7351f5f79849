// The provider: runs a client dataset's command on a database connection and
// applies its change log back (inserts, key-only updates and deletes) in one
// transaction.
#pragma once

#include <functional>
#include <map>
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

    // Runs a statement with positional or named parameters (helper for routines that
    // execute without a dataset). Throws EDatabaseError.
    static void Bind(QSqlQuery& q, const TParams& params);
    static QVariant ToDatabase(const QVariant& v, TFieldType type);
    static TFieldDef FieldDefFor(const QSqlField& f);
    static QVariant FromDatabase(const QVariant& v, const TFieldDef& def);

private:
    QString tableFor(const TClientDataSet& ds) const;
    QStringList keysFor(TClientDataSet& ds, QSqlDatabase& db, const QString& table);
    QStringList tableColumns(QSqlDatabase& db, const QString& table);

    QString name_;
    ConnectionFn connection_;
    QString defaultCommand_;
    QString updateTable_;
    QStringList keyFields_;
    std::map<QString, QStringList> columnCache_;
    std::map<QString, QStringList> primaryKeyCache_;  // table -> its primary key, read once
    QString lastCommand_;
};
