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

class HttpsStub {
public:
    // confiavel: the certificate the tests' authority signed; else the self-signed one.
    explicit HttpsStub(bool confiavel = true)
    {
        const CertificadosTeste& c = CertificadosTeste::Get();
        if (!c.ok) {
            erro_ = QStringLiteral("no test certificates: ") + c.erro;
            return;
        }
        port_ = IniciaServidorPython(proc_, {Script(), dir_.path(), confiavel ? c.cert : c.certRuim, confiavel ? c.key : c.keyRuim},
                                     QStringLiteral("HTTPS stub"), &erro_);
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
    int port() const { return port_; }
    std::string erro() const { return erro_.toStdString(); }
    QString url(const QString& caminho) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(port_).arg(caminho); }
    static QString ca() { return CertificadosTeste::Get().ca; }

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

private:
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
