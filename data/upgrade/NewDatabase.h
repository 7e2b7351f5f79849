// Creating the databases of a new installation: the baseline layout, the seed rows and the
// schema upgrade, so that a first start finds a database of the current layout.
#pragma once

#include "data/upgrade/uReestruturaDB.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

// Runs every statement of the baseline scripts on `main` and the stored-XML baseline on
// `dbnfe` (which may be the same connection). Throws std::runtime_error naming the statement
// when one fails.
void ApplyBaselineLayout(QSqlDatabase main, QSqlDatabase dbnfe);

// Rows that the default rows of the upgrade refer to: company 1 with its general-settings row,
// plan account 0 and the inactive system user 1. Rows that exist are left alone.
void InsertSeedRows(QSqlDatabase main);

// On open connections to two new, empty database files (or one file twice): baseline, seed
// rows, then the full upgrade twice (some tables are altered by a step before a later step
// creates them). Returns the report of the second run; throws UpgradeFailed when it failed.
UpgradeReport BuildNewDatabase(QSqlDatabase main, QSqlDatabase dbnfe, const UpgradeSettings& settings);

struct NewDatabaseFiles {
    QString mainLocation;  // "path" or "host/port:path"
    QString dbnfeLocation; // stored-XML database; empty: the main file holds it too
    QString user;
    QString password;
};

// Creates the database files and builds them (see BuildNewDatabase); the files must not exist.
// The files are built with forced writes off (the build commits thousands of times) and
// switched to forced writes, and checked, before this returns: a database in use always
// writes through to the disk. `etapa`, when given, hears the text of each step as it starts.
// On failure the half-made files are left for the caller to remove.
UpgradeReport CreateNewDatabase(const NewDatabaseFiles& files, const UpgradeSettings& settings,
                                const std::function<void(const QString&)>& etapa = {});
