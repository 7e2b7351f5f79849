// The tests' own HTTPS server (https_stub.py beside this file) on 127.0.0.1, presenting a
// certificate of the tests' authority (or the untrusted one). It answers every POST with the
// reply the test wrote and keeps each request for the test to read.
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <utility>

#include "tests/support/CertificadosTeste.h"
#include "tests/support/ServidorPython.h"

// A SOAP 1.2 answer of `operacao` holding `valor` as its result, in namespace `ns`.
inline QByteArray RespostaSoap12(const QString& operacao, const QString& valor, const QString& ns = QStringLiteral("urn:x"))
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                           "<%1Response xmlns=\"%2\"><%1Result>%3</%1Result></%1Response></soap:Body></soap:Envelope>")
                .arg(operacao, ns, valor))
        .toUtf8();
}

// A SOAP 1.2 fault from the receiver with the reason `texto`.
inline QByteArray FalhaSoap12(const QString& texto)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault>"
                           "<soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                           "<soap:Reason><soap:Text xml:lang=\"pt\">%1</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>")
                .arg(texto))
        .toUtf8();
}

// How a stub presents itself and what it demands.
struct OpcoesHttpsStub {
    enum Certificado { Confiavel, AutoAssinado, DeOutraCA };
    Certificado certificado = Confiavel;
    bool exigeCertificadoCliente = false;  // of the tests' authority
    bool somenteTls11 = false;             // offers no TLS version above 1.1
    bool validaEsquemas = false;           // each message against its service's official schema
};

class HttpsStub {
public:
    // confiavel: the certificate the tests' authority signed; else the self-signed one.
    explicit HttpsStub(bool confiavel = true)
    {
        OpcoesHttpsStub o;
        o.certificado = confiavel ? OpcoesHttpsStub::Confiavel : OpcoesHttpsStub::AutoAssinado;
        inicia(o);
    }
    explicit HttpsStub(const OpcoesHttpsStub& o) { inicia(o); }
    // The tax authority's stand-in: the trusted certificate, a client certificate of the
    // tests' authority demanded, every message checked against the layout's schemas.
    static OpcoesHttpsStub Fiscal()
    {
        OpcoesHttpsStub o;
        o.exigeCertificadoCliente = true;
        o.validaEsquemas = true;
        return o;
    }
    ~HttpsStub()
    {
        // Ends the one process this stub started.
        proc_.kill();
        proc_.waitForFinished(5000);
    }
    static QString Script()
    {
        const QString raiz = qEnvironmentVariable("KORVA_SOURCE_DIR");
        const QString pasta = raiz.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() : raiz + QStringLiteral("/tests/support");
        return pasta + QStringLiteral("/https_stub.py");
    }
    // The layout's schema folder of the project.
    static QString PastaEsquemas()
    {
        const QString raiz = qEnvironmentVariable("KORVA_SOURCE_DIR");
        const QString topo = raiz.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..") : raiz;
        return QDir(topo + QStringLiteral("/nfe/schemas/PL_009_V4")).absolutePath();
    }
    int port() const { return port_; }
    std::string erro() const { return erro_.toStdString(); }
    QString url(const QString& caminho) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(port_).arg(caminho); }
    static QString ca() { return CertificadosTeste::Get().ca; }

    // A status of 0: the request is received and the connection closed without any answer.
    void responde(const QByteArray& corpo, int status = 200)
    {
        escreve(QStringLiteral("reply.xml"), corpo);
        escreve(QStringLiteral("status.txt"), QByteArray::number(status));
    }
    // The reply of request n alone (the first request is 1).
    void respondePedido(int n, const QByteArray& corpo, int status = 200)
    {
        escreve(QStringLiteral("reply-%1.xml").arg(n), corpo);
        escreve(QStringLiteral("status-%1.txt").arg(n), QByteArray::number(status));
    }
    // The reply of every request to `caminho` ("/ws/NFeStatusServico4") that has no reply of
    // its own number.
    void respondeCaminho(const QString& caminho, const QByteArray& corpo, int status = 200)
    {
        const QString h = QString::fromLatin1(caminho.toUtf8().toHex());
        escreve(QStringLiteral("reply-path-%1.xml").arg(h), corpo);
        escreve(QStringLiteral("status-path-%1.txt").arg(h), QByteArray::number(status));
    }
    QStringList log() const
    {
        QFile f(dir_.path() + QStringLiteral("/log.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QByteArray pedido(int n) const
    {
        QFile f(dir_.path() + QStringLiteral("/req-%1.xml").arg(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int pedidos() const { return QDir(dir_.path()).entryList({QStringLiteral("req-*.xml")}).size(); }
    // The subject of the client certificate request n came with (empty: none).
    QString certificadoCliente(int n) const { return QString::fromUtf8(le(QStringLiteral("cert-%1.txt").arg(n))); }
    // "ok", or the schema errors of request n's message (validaEsquemas).
    QString esquema(int n) const { return QString::fromUtf8(le(QStringLiteral("schema-%1.txt").arg(n))); }
    // The schema file for messages of root element `raiz` (instead of raiz_v<versao>.xsd).
    void usaEsquema(const QString& raiz, const QString& arquivo)
    {
        QByteArray atual = le(QStringLiteral("schemas.txt"));
        escreve(QStringLiteral("schemas.txt"), atual + (raiz + QLatin1Char('=') + arquivo + QLatin1Char('\n')).toUtf8());
    }
    // Seconds to wait before answering every request (or request n alone).
    void atraso(double segundos) { escreve(QStringLiteral("delay.txt"), QByteArray::number(segundos)); }
    void atrasoPedido(int n, double segundos) { escreve(QStringLiteral("delay-%1.txt").arg(n), QByteArray::number(segundos)); }
    // Arrival and answer of request n (seconds of the server's monotonic clock); {0, 0} when
    // it was not answered.
    std::pair<double, double> tempos(int n) const
    {
        const QList<QByteArray> p = le(QStringLiteral("time-%1.txt").arg(n)).split(' ');
        return p.size() == 2 ? std::pair<double, double>(p[0].toDouble(), p[1].toDouble()) : std::pair<double, double>(0, 0);
    }

private:
    void inicia(const OpcoesHttpsStub& o)
    {
        const CertificadosTeste& c = CertificadosTeste::Get();
        if (!c.ok) {
            erro_ = QStringLiteral("no test certificates: ") + c.erro;
            return;
        }
        QStringList args{Script(), dir_.path()};
        switch (o.certificado) {
        case OpcoesHttpsStub::Confiavel: args << c.cert << c.key; break;
        case OpcoesHttpsStub::AutoAssinado: args << c.certRuim << c.keyRuim; break;
        case OpcoesHttpsStub::DeOutraCA: args << c.certEstranho << c.keyEstranho; break;
        }
        if (o.exigeCertificadoCliente)
            args << QStringLiteral("--client-ca") << c.ca;
        if (o.somenteTls11)
            args << QStringLiteral("--tls-max") << QStringLiteral("1.1");
        if (o.validaEsquemas)
            args << QStringLiteral("--schemas") << PastaEsquemas();
        port_ = IniciaServidorPython(proc_, args, QStringLiteral("HTTPS stub"), &erro_);
    }
    QByteArray le(const QString& nome) const
    {
        QFile f(dir_.path() + QLatin1Char('/') + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escreve(const QString& nome, const QByteArray& dados)
    {
        QFile f(dir_.path() + QLatin1Char('/') + nome);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(dados);
    }
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
    QString erro_;
};
