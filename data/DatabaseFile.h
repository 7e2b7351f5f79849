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
// `location`, with UTF8 texts; does not open it. A `role` (the database role the program's
// rights are granted to) is taken at attachment; empty: none.
QSqlDatabase AddFirebirdConnection(const QString& connectionName, const QString& location,
                                   const QString& user, const QString& password,
                                   const QString& role = QString());

// The role a connection file's `rolename` names: empty for none (an empty key, or the
// placeholder "RoleName" the file is shipped with), else the name in capitals. A text that
// cannot be a role name is taken as none.
QString ConnectionRole(const QString& rolename);
// The role to which the database grants what the program needs (made by the upgrade).
extern const char* const kPapelDoPrograma;

// Why an attachment or a statement failed, read from the server's text.
enum class TMotivoFalhaConexao {
    Outro,                 // none of the reasons below
    ArquivoAusente,        // the database file is not there (or the server may not open that path)
    ArquivoSemPermissao,   // the file is there but the server's system user cannot open it
    UsuarioOuSenha,        // the user name or the password is refused
    SemPermissao,          // the user has no rights in the database
    ServidorInalcancavel,  // the server does not answer at that address and port
    Criptografia,          // the server refused the wire encryption the program requires
    ConexaoPerdida,        // an attachment that worked is gone (server stopped, network down)
};
TMotivoFalhaConexao ClassificaFalhaConexao(const QString& textoDoServidor);
// The reason in Portuguese, with what to check; `location` and `user` are those of the
// attachment that failed. Empty for TMotivoFalhaConexao::Outro.
QString TextoMotivoFalhaConexao(TMotivoFalhaConexao motivo, const QString& location, const QString& user);
// Both in one: the Portuguese reason, or the server's own text when it is none of them.
QString MotivoFalhaConexao(const QString& textoDoServidor, const QString& location, const QString& user);

// A count that goes up every time a statement, fetch, commit or rollback of this process
// fails because its attachment is gone (the server stopped, the network went down, the
// attachment was ended on the server). A connection opened before the count moved may be dead.
quint64 PerdasDeConexao();
// Whether the attachment of the open connection `db` still answers (one round trip).
bool AnexoResponde(const QSqlDatabase& db);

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
