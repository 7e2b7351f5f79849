// The report server module: the SQL datasets of the report queries run on the
// main database connection of the server data module; this module only names
// that connection for the report data module.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>

#include "data/uDMServer.h"

class TDMRelServer : public QObject {
    Q_OBJECT
public:
    explicit TDMRelServer(TDMServer* server, QObject* parent = nullptr);

    TDMServer* Server() const { return server_; }
    // The main connection (Conexao of the server data module).
    QSqlDatabase Conexao() const;

private:
    QPointer<TDMServer> server_;
};

extern TDMRelServer* DMRelServer;
