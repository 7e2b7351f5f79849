// The server side of the events data module: only the SQL datasets of the buffet tables, on the
// main connection (TDMServer::Conexao). Each registers the provider of its client dataset with
// its design statement and the way it locates rows: by key, except event types and themes,
// which are located by all their columns, so that a row another station changed meanwhile is
// reported as a write error instead of being overwritten.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class TDMServer;

class TDM_Eventos_Server : public QObject {
    Q_OBJECT
public:
    explicit TDM_Eventos_Server(TDMServer* server, QObject* parent = nullptr);
    TDMServer* Server() const { return server_; }
    // The design statement of an SQL dataset of the module ("sdsEventos_Tema" ...); empty when none.
    static QString ComandoProjeto(const QString& sdsName);

private:
    QPointer<TDMServer> server_;
};
