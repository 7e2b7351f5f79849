/*
 * Keeps the design statements of the lot datasets in one fixed table, looked up by dataset name
 * through a static method that needs no module instance. An instance just remembers its server
 * module.
 */
#include "data/lots/uDMLoteamentoServer.h"

#include <map>

#include "data/uDMServer.h"

TDMLoteamentoServer::TDMLoteamentoServer(TDMServer* server, QObject* parent) : QObject(parent), server_(server)
{
    setObjectName(QStringLiteral("DMLoteamentoServer"));
}

// The pointer is a QPointer, so this gives null once the server module has been destroyed.
TDMServer* TDMLoteamentoServer::Server() const { return server_.data(); }

QString TDMLoteamentoServer::ComandoProjeto(const QString& sdsName)
{
    // Built on the first call and reused after that. A condition such as ID = -1 yields the
    // columns while matching no row, unless one has that key.
    static const std::map<QString, QString> comandos = {
        {QStringLiteral("sdsLT_EMPREENDIMENTO"), QStringLiteral("select * from LT_EMPREENDIMENTO where ID = -1")},
        {QStringLiteral("sdsLT_LOTE"), QStringLiteral("select * from LT_LOTE where ID = -1")},
        {QStringLiteral("sdsLT_SOCIO"), QStringLiteral("select * from LT_SOCIO where ID = -1")},
        {QStringLiteral("sdsLT_EMPREENDIMENTO_SOCIO"), QStringLiteral("select * from LT_EMPREENDIMENTO_SOCIO order by 1")},
        {QStringLiteral("sdsLT_CARTORIO_RI"), QStringLiteral("select * from LT_CARTORIO_RI order by NOME")},
        {QStringLiteral("sdsFoto_Empreendimento"),
         QStringLiteral("select ID, ID_EMPRESA, FOTO, FOTO_SIZE from LT_EMPREENDIMENTO where ID = -1")},
        {QStringLiteral("sdsTransf_Lote_Cliente"),
         QStringLiteral("select * from TRANSF_LOTE_CLIENTE where ID = 0 order by ID desc")},
        {QStringLiteral("sdsLT_Conversao_Coeficiente"), QStringLiteral("select * from LT_CONVERSAO_COEFICIENTE where ID = -1")},
        {QStringLiteral("sdsLote_Lancamento_a_Receber"),
         QStringLiteral("select * from LT_LOTE_LANCAMENTO_A_RECEBER where ID_LANCAMENTO_A_RECEBER = -1")},
    };
    auto it = comandos.find(sdsName);
    return it == comandos.end() ? QString() : it->second;
}
