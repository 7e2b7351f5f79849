// The tests' own SMTP server (smtp_stub.py beside this file) on 127.0.0.1; its certificates come
// from the tests' own authority (tests/support/CertificadosTeste.h).
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "tests/support/CertificadosTeste.h"
#include "tests/support/ServidorPython.h"

class SmtpStub {
public:
    // Starts the server with the script's options; port() is 0 when it did not start, and
    // erro() then says why.
    explicit SmtpStub(const QStringList& opcoes)
    {
        port_ = IniciaServidorPython(proc_, QStringList{Script(), dir_.path()} + opcoes, QStringLiteral("SMTP stub"), &erro_);
    }
    // The script beside this header (in the source tree the test runner names).
    static QString Script()
    {
        const QString raiz = qEnvironmentVariable("KORVA_SOURCE_DIR");
        const QString pasta = raiz.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() : raiz + QStringLiteral("/tests/messaging");
        return pasta + QStringLiteral("/smtp_stub.py");
    }
    ~SmtpStub()
    {
        // Ends the one process this stub started.
        proc_.kill();
        proc_.waitForFinished(5000);
    }
    int port() const { return port_; }
    std::string erro() const { return erro_.toStdString(); }
    QString porta() const { return QString::number(port_); }
    QStringList log() const
    {
        QFile f(dir_.path() + "/log.txt");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QByteArray mensagem(int n) const
    {
        QFile f(dir_.path() + QStringLiteral("/msg-%1.eml").arg(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int mensagens() const { return QDir(dir_.path()).entryList({"msg-*.eml"}).size(); }
    bool autenticou() const { return log().filter(QRegularExpression("^AUTH ")).size() > 0; }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
    QString erro_;
};
