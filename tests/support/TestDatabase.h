// A fresh database for one test, in a temporary program folder with its own
// connection file, and the data modules (DMServer, DMClient, DMClient2) on it.
//
// Embedded by default; with Where::Server the database lives on the local
// Firebird server the test script started (KORVA_TEST_FBSERVER ...).
#pragma once

#include <memory>
#include <ostream>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "data/uDMClient.h"
#include "data/uDMServer.h"

class TestDatabase {
public:
    enum class Where { Embedded, Server };
    // Empty: a new empty database file. Current: a copy of the test run's template database of
    // the current layout (baseline, seed rows and upgrade; see NewDatabaseFixture.h), with its
    // stored-XML database beside it in the connection file's section DBNFE.
    enum class Layout { Empty, Current };
    friend void PrintTo(Where w, std::ostream* os) { *os << (w == Where::Embedded ? "embedded" : "server"); }

    // True when the local test server is configured (the test script sets it up).
    static bool ServerAvailable();

    explicit TestDatabase(Where where = Where::Embedded, Layout layout = Layout::Empty);
    ~TestDatabase();

    // Runs statements (each alone, committed) on the new database; throws on error.
    void Exec(const QStringList& statements);
    void Exec(const QString& statement) { Exec(QStringList{statement}); }
    // A table keyed by ID with its generator GEN_<T>_ID and a before-insert trigger.
    void CreateKeyedTable(const QString& table, const QString& columns);

    // Data modules over the database (created on first call, installed as globals).
    void CreateDataModules();

    QString location() const { return location_; }   // as the connection file holds it
    QString folder() const { return dir_.path(); }    // the program folder
    QString user() const { return user_; }
    QString password() const { return password_; }
    Where where() const { return where_; }

    // A second, independent Qt connection to the same database (another "station").
    QSqlDatabase OpenSecondConnection(const QString& name);

    std::unique_ptr<TDMServer> server;
    std::unique_ptr<TDMClient> client;
    std::unique_ptr<TDMClient2> client2;

private:
    void verificaInvariantes();
    Where where_;
    Layout layout_;
    QTemporaryDir dir_;
    QString location_, dbnfeLocation_, user_, password_;
    QStringList extraConnections_;
};
