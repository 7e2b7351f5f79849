// Reading a database's own layout for tests: column types, keys, indexes, generators,
// triggers, and whole-catalogue and whole-data dumps for comparisons.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "tests/support/QtPrinters.h"

namespace korva::test {

// The type of a column as a declaration would write it: "INTEGER", "VARCHAR(40)",
// "DECIMAL(18,2)", "NUMERIC(12,2)", "BLOB SUB_TYPE 1", "TIMESTAMP", ...; empty when the
// table or column does not exist.
QString ColumnType(QSqlDatabase db, const QString& table, const QString& column);
bool ColumnNotNull(QSqlDatabase db, const QString& table, const QString& column);
bool TableExists(QSqlDatabase db, const QString& table);
bool IndexExists(QSqlDatabase db, const QString& index);
bool ConstraintExists(QSqlDatabase db, const QString& constraint);
// "PRIMARY KEY" / "FOREIGN KEY" / "UNIQUE" constraint over a table with its columns, in order.
QStringList ConstraintColumns(QSqlDatabase db, const QString& constraint);
QString ConstraintTable(QSqlDatabase db, const QString& constraint);
bool GeneratorExists(QSqlDatabase db, const QString& generator);
bool TriggerExists(QSqlDatabase db, const QString& trigger);
QStringList UserTables(QSqlDatabase db);

// One line per table, column (with type, nullability and default), index (with its segments),
// constraint, generator and trigger, sorted.
QStringList CatalogueDump(QSqlDatabase db);
// One line per row of every user table (values as text), sorted, plus the value of every generator.
QStringList DataDump(QSqlDatabase db);

// Runs a query and returns the first column of the first row (invalid when no row).
QVariant ScalarQuery(QSqlDatabase db, const QString& sql);
// Executes a statement; fails the current test with the error when it does not run.
bool Exec(QSqlDatabase db, const QString& sql);

} // namespace korva::test
