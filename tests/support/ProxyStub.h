// The tests' own HTTP CONNECT proxy (proxy_stub.py beside this file) on 127.0.0.1: it opens
// tunnels to 127.0.0.1 only and keeps, for each, the request line and the credentials sent.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "tests/support/ServidorPython.h"

class ProxyStub {
public:
    ProxyStub() { port_ = IniciaServidorPython(proc_, {Script(), dir_.path()}, QStringLiteral("proxy stub"), &erro_); }
    ~ProxyStub()
    {
        // Ends the one process this stub started.
        proc_.kill();
        proc_.waitForFinished(5000);
    }
    static QString Script()
    {
        const QString raiz = qEnvironmentVariable("KORVA_SOURCE_DIR");
        const QString pasta = raiz.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() : raiz + QStringLiteral("/tests/support");
        return pasta + QStringLiteral("/proxy_stub.py");
    }
    int port() const { return port_; }
    std::string erro() const { return erro_.toStdString(); }
    // "<request line> | <Proxy-Authorization value>" per tunnel.
    QStringList log() const
    {
        QFile f(dir_.path() + QStringLiteral("/log.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
    QString erro_;
};
