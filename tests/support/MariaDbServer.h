// A MariaDB server of the test process's own: its own data folder under a temporary
// folder, its own unix socket and a free port on 127.0.0.1. Started on first use and
// stopped when the test program ends (or by Stop(), to test an unreachable server).
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "data/uDMServer.h"

class QProcess;

class MariaDbServer {
public:
    // Whether the server program is installed.
    static bool Installed();
    // The shared server, started if needed; nullptr (with the reason) when it cannot start.
    static MariaDbServer* Shared(QString* why = nullptr);

    ~MariaDbServer();

    int port() const { return port_; }
    QString socket() const;
    // Database `korva` and user `korva` with the password below exist.
    QString password() const { return password_; }
    // Connection parameters of the reference database on this server.
    TReferenceConnectionParams Params() const;

    // Runs statements as the administrator in database korva; throws on error.
    void Exec(const QStringList& statements);
    // Feeds SQL text to the server's command-line client (mariadb) as the administrator, in
    // `database`, as an installation feeds a script to its server; throws with the client's
    // message.
    void Client(const QByteArray& sql, const QString& database = QStringLiteral("korva"));

    bool Running() const;
    void Stop();
    bool Start(QString* why = nullptr);

private:
    MariaDbServer() = default;
    bool install(QString* why);
    bool startOnce(QString* why);
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString password_;
};
