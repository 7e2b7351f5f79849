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
