// The web service of the SMS provider "TWW" (service "ReluzCap_x0020_Web_x0020_Service", port
// "ReluzCap_x0020_Web_x0020_ServiceSoap12"): SOAP 1.2, document/literal, UTF-8; the action of an
// operation is the namespace, "/" and the operation's name. Results that carry a data set
// (the *Result types, the raw EnviaSMSTIM reply) come back as their XML; data-set parameters
// (DS) go as the XML given.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

#include "messaging/SmsWebServiceBase.h"

// Gives the program one typed method per operation of the SMS web service, covering sending,
// scheduling, status queries, received messages and account upkeep. Most answers come back as
// text; a password change gives a bool, the credit an int and the expiry a date. The account's
// number and password travel as parameters of each call, EnviaSMSTIM excepted, so one proxy is not
// tied to an account by its own interface. The private part holds what the operations can share: a
// named-argument record, one call routine that returns a RespostaSoap, and converters for dates
// and integers.
class ReluzCap_x0020_Web_x0020_ServiceSoap {
public:
    // Explicit, so a plain address string is not silently turned into a proxy where one is
    // expected.
    explicit ReluzCap_x0020_Web_x0020_ServiceSoap(QString endereco);
    // Returns a reference into this object: it must not outlive the proxy.
    const sms_ws::Contrato& contrato() const { return c_; }

    QString EnviaSMS(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Mensagem);
    // SeuNum1 and SeuNum2 are the pair that StatusSMS2SN takes again, so a caller who wants to
    // query the message has to keep both.
    QString EnviaSMS2SN(const QString& NumUsu, const QString& Senha, const QString& SeuNum1, const QString& SeuNum2, const QString& Celular, const QString& Mensagem, const QDateTime& Agendamento);
    QString EnviaSMSQuebra(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Mensagem);
    QString EnviaSMSConcatenadoSemAcento(const QString& NumUsu, const QString& Senha, const QString& SeuNum, int Serie, const QString& Celular, const QString& Mensagem);
    QString EnviaSMSConcatenadoComAcento(const QString& NumUsu, const QString& Senha, const QString& SeuNum, int Serie, const QString& Celular, const QString& Mensagem);
    // Five strings in a row: the compiler cannot notice two of them swapped, so the order must be
    // checked at the call.
    QString EnviaSMSAlt(const QString& user, const QString& pwd, const QString& msgid, const QString& phone, const QString& msgtext);
    QString EnviaSMSAge(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Mensagem, const QDateTime& Agendamento);
    QString EnviaSMSAgeQuebra(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Mensagem, const QDateTime& Agendamento);
    QString EnviaSMSDataSet(const QString& NumUsu, const QString& Senha, const QString& DS);
    QString EnviaSMSXML(const QString& NumUsu, const QString& Senha, const QString& StrXML);
    QString EnviaSMSTIM(const QString& XMLString);
    QString StatusSMS(const QString& NumUsu, const QString& Senha, const QString& SeuNum);
    QString StatusSMS2SN(const QString& NumUsu, const QString& Senha, const QString& SeuNum1, const QString& SeuNum2);
    QString StatusSMSDataSet(const QString& NumUsu, const QString& Senha, const QString& DS);
    // Both limits have the same type, start before end; a swap would compile unnoticed.
    QString BuscaSMS(const QString& NumUsu, const QString& Senha, const QDateTime& DataIni, const QDateTime& DataFim);
    QString BuscaSMSMO(const QString& NumUsu, const QString& Senha, const QDateTime& DataIni, const QDateTime& DataFim);
    QString BuscaSMSAgenda(const QString& NumUsu, const QString& Senha, const QString& SeuNum);
    QString BuscaSMSAgendaDataSet(const QString& NumUsu, const QString& Senha, const QString& DS);
    // The date comes before the message number here, the reverse of EnviaSMSAge.
    QString DelSMSAgenda(const QString& NumUsu, const QString& Senha, const QDateTime& Agendamento, const QString& SeuNum);
    bool AlteraSenha(const QString& NumUsu, const QString& SenhaAntiga, const QString& SenhaNova);
    int VerCredito(const QString& NumUsu, const QString& Senha);
    QDateTime VerValidade(const QString& NumUsu, const QString& Senha);
    QString EnviaSMSOTA8Bit(const QString& NumUsu, const QString& Senha, const QString& SeuNum, const QString& Celular, const QString& Header, const QString& Data);
    QString ResetaStatusLido(const QString& NumUsu, const QString& Senha);
    QString ResetaMOLido(const QString& NumUsu, const QString& Senha);
    QString StatusSMSNaoLido(const QString& NumUsu, const QString& Senha);
    QString BuscaSMSMONaoLido(const QString& NumUsu, const QString& Senha);

    // The namespace: "https://" + the site host + "/reluzcap/wsreluzcap".
    static QString EspacoNomes();
    // "https://" + the web-service host + "/reluzcap/wsreluzcap.asmx".
    static QString EnderecoPadrao();

private:
    // One parameter of a call as text. xmlCru starts false, so an argument counts as raw XML only
    // where it is set on purpose.
    struct Argumento {
        QString nome, valor;
        QString tipo;
        bool xmlCru = false;
    };
    // Const, so a call leaves the proxy's own members as they were.
    RespostaSoap Chama(const QString& operacao, const QList<Argumento>& argumentos) const;
    static QString DataHora(const QDateTime& d);
    static int Inteiro(const QString& texto);
    sms_ws::Contrato c_;
};

// The proxy, as GetService1Soap.
std::unique_ptr<ReluzCap_x0020_Web_x0020_ServiceSoap> GetReluzCap_x0020_Web_x0020_ServiceSoap(bool UseWSDL = false, const QString& Addr = QString());
