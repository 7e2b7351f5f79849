// The web service of the SMS provider "SMS DIGITAL" (service "Service1", port "Service1Soap12"):
// SOAP 1.2, document/literal, UTF-8; the action of an operation is the namespace (which ends
// in "/") directly followed by the operation's name.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "messaging/SmsWebServiceBase.h"

struct Mailing {
    // campo1..3 are written only when they were set
    QString celular, campo1, campo2, campo3;
    bool temCampo1 = false, temCampo2 = false, temCampo3 = false;
    int id = 0;
};
using ArrayOfMailing = QList<Mailing>;

class Service1Soap {
public:
    explicit Service1Soap(QString endereco);
    const sms_ws::Contrato& contrato() const { return c_; }

    QString SaldoSms(const QString& Usuario, const QString& PassWord);
    QString StatusSms(const QString& usuario, const QString& senha, const QString& seq);
    QString RespostaSMS(const QString& Usuario, const QString& PassWord, const QString& seq);
    QString NovoUsuario(const QString& Usuario, const QString& PassWord, const QString& Login, const QString& Senha, const QString& Celular,
                        const QString& Assinatura, const QString& Email, const QString& Confirmacao, const QString& Resposta);
    QString SendSms(const QString& Usuario, const QString& PassWord, const QString& Lote, const QString& Celular, const QString& Mensagem,
                    const QString& Data, const QString& Hora, const QString& DataExpira, const QString& HoraExpira, const QString& SeuNumero);
    ArrayOfMailing MailingMaisCliente(const QString& Usuario, const QString& PassWord, const QString& Evento, const QString& SenhaEvento,
                                      bool TodosCelulares);
    QString NovoEntrevistado(const QString& Usuario, const QString& PassWord, const QString& IDRadar, const QString& Celular,
                             const QString& Nome, const QString& Apelido);

    // The namespace: "http://" + the site host + "/".
    static QString EspacoNomes();
    // "https://" + the web-service host + "/WebService_Asp.asmx".
    static QString EnderecoPadrao();

private:
    sms_ws::Contrato c_;
};

// The proxy: with the WSDL the address is that of the WSDL (empty: the default one followed
// by "?WSDL"), which is posted to without its query; else the address (empty: the default).
std::unique_ptr<Service1Soap> GetService1Soap(bool UseWSDL = false, const QString& Addr = QString());
