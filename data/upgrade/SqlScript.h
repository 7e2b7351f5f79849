// Plain SQL files of the database layout: one statement per block, a line holding only "^"
// ends a block. Lines that begin with "--" are comments; a block whose first comment line is
// "-- @dbnfe" runs on the stored-XML database.
#pragma once

#include <QString>
#include <QStringList>

struct SqlStatement {
    QString text;
    bool onDbNfe = false;
};

QList<SqlStatement> SplitSqlScript(const QString& script);

// Reads a script from the program's resources (":/baseline/sales.sql", ":/upgrade/...").
// Throws std::runtime_error when the resource is missing.
QList<SqlStatement> LoadSqlResource(const QString& path);

// The baseline scripts of the main database, in the order they run.
QStringList BaselineScripts();
// The baseline script of the stored-XML database.
QString BaselineDbNfeScript();
