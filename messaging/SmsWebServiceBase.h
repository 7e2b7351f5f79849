// What the two SMS providers' SOAP 1.2 contracts share: the provider hosts read from the
// settings (ConfigCaminhos.ini, section `SMS`), https with the server's certificate verified,
// and one document/literal call per operation, its parameters by name and in order.
//
//     [SMS]
//     HOST_WS_TWW=...          web-service host of TWW (host or host:port)
//     HOST_SITE_TWW=...        site host that names TWW's namespace
//     HOST_WS_SMS_DIGITAL=...  the same for SMS DIGITAL
//     HOST_SITE_SMS_DIGITAL=...
//     ARQUIVO_CA=...           PEM file of trusted authorities (empty: the system's)
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include "platform/SoapCliente.h"

namespace sms_ws {

// The text of a key of the section (its default when missing or blank).
QString Configuracao(const char* chave, const QString& padrao);

// A call of `operacao` on `endereco`: namespace `ns`, SOAP action `acao`.
struct Contrato {
    QString endereco, espacoNomes;
    bool barraNaAcao = false;  // TWW puts a "/" between namespace and operation

    QString Acao(const QString& operacao) const;
    RespostaSoap Chama(const QString& operacao, const QList<QPair<QString, QString>>& parametros) const;
};

// XML Schema texts.
QString Booleano(bool v);
// "dd/mm/yyyy hh:mm:ss" (or its date alone: midnight) as a date-time; raises when it is none.
QDateTime LerDataHora(const QString& dataHora);
bool LerBooleano(const QString& texto);

}  // namespace sms_ws
