// A small SOAP 1.1 / 1.2 client over HTTP(S): one operation per call, its arguments as simple values,
// the reply's Body read back. The server's certificate and name are always verified (the
// system's trust store, or the PEM file of authorities a setting names). Used by the central
// bank's time-series client and the SMS providers.
//
//     ChamadaSoap c;
//     c.endereco = url; c.espacoNomes = ns; c.operacao = "getUltimoValorXML";
//     c.argumentos = {{"in0", "189", "xsd:long"}};
//     c.codificacaoRpc = true;
//     const RespostaSoap r = ChamarSoap(c);   // raises ESoapErro on a transport error or a fault
//     QString xml = r.retorno;
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/Exceptions.h"

struct ArgumentoSoap {
    QString nome;
    QString valor;    // the text of the value (escaped when the envelope is written)
    QString tipoXsd;  // "xsd:long", "xsd:string"...: written as xsi:type in rpc/encoded calls
    bool xmlCru = false;  // the value is an XML fragment, written as it is
};

struct ChamadaSoap {
    QString endereco;      // the service endpoint (http or https)
    QString acao;          // the SOAPAction header (empty: "")
    QString espacoNomes;   // namespace of the operation element
    QString operacao;
    QList<ArgumentoSoap> argumentos;
    bool codificacaoRpc = false;  // rpc/encoded (encodingStyle and xsi:type); else document/literal
    bool soap12 = false;          // SOAP 1.2 envelope, the action in the application/soap+xml content type
    int timeoutMs = 30000;        // the whole call, connection included
    QString arquivoCA;            // PEM file of trusted authorities; empty: the system's
};

struct RespostaSoap {
    long status = 0;
    QByteArray corpo;   // the reply as received
    QString operacao;   // local name of the Body's element (the operation's response)
    QString retorno;    // text of that element's first child element (the return value)
    QString retornoXml; // the same element's content as XML (for results that carry a document)
};

// A failed call: transport (no connection, certificate refused, time-out), an HTTP status
// without a SOAP reply, an unreadable reply, or a SOAP fault (faultCode() then set).
class ESoapErro : public EKorva {
public:
    explicit ESoapErro(const QString& message) : EKorva(message) {}
    ESoapErro(const QString& message, QString faultCode, QString faultString)
        : EKorva(message), faultCode_(std::move(faultCode)), faultString_(std::move(faultString)), fault_(true) {}
    bool IsFault() const { return fault_; }
    const QString& faultCode() const { return faultCode_; }
    const QString& faultString() const { return faultString_; }
private:
    QString faultCode_, faultString_;
    bool fault_ = false;
};

// The largest reply a call accepts (bytes): a longer one is refused, while it is received and
// when it is read.
constexpr qsizetype TamanhoMaximoRespostaSoap = 8 << 20;

// The request envelope of a call (UTF-8).
QByteArray EnvelopeSoap(const ChamadaSoap& chamada);
// Reads a reply envelope; raises ESoapErro for a fault, a text that is no SOAP envelope, and a
// reply that carries a DOCTYPE or exceeds TamanhoMaximoRespostaSoap ("Resposta do serviço
// recusada: ..."). Entities are never substituted.
RespostaSoap LerRespostaSoap(const QByteArray& corpo);
// Posts the envelope and reads the reply.
RespostaSoap ChamarSoap(const ChamadaSoap& chamada);
