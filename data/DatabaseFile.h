// Creating and reaching database files through the Firebird client library.
#pragma once

#include <QString>
#include <QSqlDatabase>

struct DatabaseLocation {
    QString host;   // empty: the embedded engine on a local file
    int port = 0;   // 0: the server's default port
    QString path;   // file path on the machine that holds the database

    bool isRemote() const { return !host.isEmpty(); }
    // The text the connection file holds: "path" or "host/port:path" (or "host:path").
    QString toConnectionString() const;
};

// Splits "path", "host:path" and "host/port:path". A drive letter ("C:\...") is a local
// path, not a host. Returns false for a text that cannot be a location (empty, or a host
// with blanks or slashes).
bool ParseDatabaseLocation(const QString& text, DatabaseLocation* out);

// Creates an empty database (UTF8, page size 8192) at `location` ("path" or
// "host/port:path"); the file must not exist. Throws std::runtime_error with the
// server's message on failure.
void CreateDatabaseFile(const QString& location, const QString& user, const QString& password);

// Switches the forced writes of the database at `location` on or off (its owner or SYSDBA):
// with them off the engine leaves the flushing of its pages to the system, which makes the
// thousands of commits of a new database's creation cheap. Throws std::runtime_error with the
// server's message on failure.
void SetForcedWrites(const QString& location, const QString& user, const QString& password, bool on);
// Whether the database of the open connection `db` writes its pages through to the disk.
bool ForcedWritesOn(QSqlDatabase db);

// Adds (or replaces) a Qt connection named `connectionName` over the QIBASE driver for
// `location`, with UTF8 texts; does not open it.
QSqlDatabase AddFirebirdConnection(const QString& connectionName, const QString& location,
                                   const QString& user, const QString& password);

// Attachments to a database server (a location with a host part) made anywhere in this
// process, through the Qt driver or the client library, authenticate with SRP only and
// require an encrypted wire: a server that asks for the legacy password exchange or offers
// no encryption is refused before any password material is sent. They also give up after
// the time-out below instead of the client library's three minutes. Local files opened
// through the embedded engine are not affected.
void SetRemoteConnectTimeout(int seconds);   // 0 or less: 15 seconds
int RemoteConnectTimeout();
// The connection settings added to every remote attachment ("key=value" lines).
QString RemoteAttachmentConfig();
