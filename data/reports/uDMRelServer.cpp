/*
 * Hands out the server data module's connection on request, raising EKorva when that module was
 * not given or has since been destroyed.
 */
#include "data/reports/uDMRelServer.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"

TDMRelServer* DMRelServer = nullptr;

TDMRelServer::TDMRelServer(TDMServer* server, QObject* parent) : QObject(parent), server_(server)
{
    setObjectName(QStringLiteral("DMRelServer"));
}

QSqlDatabase TDMRelServer::Conexao() const
{
    if (!server_) throw EKorva(QStringLiteral("Módulo de dados do servidor não criado"));
    return server_->Conexao();
}
