// The server side of the lots data module: only the SQL datasets of the lot tables, on the main
// connection (TDMServer::Conexao). Each registers the provider of its client dataset with its
// design statement; the routines of the client module replace that statement at every call.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class TDMServer;

class TDMLoteamentoServer : public QObject {
    Q_OBJECT
public:
    explicit TDMLoteamentoServer(TDMServer* server, QObject* parent = nullptr);
    TDMServer* Server() const;
    // The design statement of an SQL dataset of the module ("sdsLT_LOTE" ...); empty when none.
    static QString ComandoProjeto(const QString& sdsName);

private:
    QPointer<TDMServer> server_;
};
