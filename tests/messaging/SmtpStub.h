// The tests' own SMTP server (smtp_stub.py beside this file) on 127.0.0.1, and a test
// authority with a server certificate for 127.0.0.1 plus an untrusted self-signed one.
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

#include "tests/support/TestPython.h"

struct CertificadosTeste {
    QString ca, cert, key, certRuim, keyRuim;
    bool ok = false;
    QString erro;  // why the openssl command failed

    static const CertificadosTeste& Get()
    {
        static CertificadosTeste c = gera();
        return c;
    }

private:
    static bool roda(const QStringList& args, const QString& dir, QString* erro)
    {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(QStringLiteral("openssl"), args);
        if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
        *erro = QStringLiteral("openssl ") + args.value(0) + QStringLiteral(": ") + p.errorString() + QLatin1Char(' ')
                + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    static CertificadosTeste gera()
    {
        static QTemporaryDir dir;
        CertificadosTeste c;
        const QString d = dir.path();
        QFile ext(d + "/ext.cnf");
        if (!ext.open(QIODevice::WriteOnly)) return c;
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        ext.close();
        c.ok = roda({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Korva Teste CA"}, d, &c.erro)
            && roda({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr", "-subj", "/CN=127.0.0.1"}, d, &c.erro)
            && roda({"x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out", "srv.pem", "-days", "2",
                     "-extfile", "ext.cnf"}, d, &c.erro)
            && roda({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "bad.key", "-out", "bad.pem", "-days", "2", "-subj", "/CN=127.0.0.1",
                     "-addext", "subjectAltName=IP:127.0.0.1"}, d, &c.erro);
        c.ca = d + "/ca.pem";
        c.cert = d + "/srv.pem";
        c.key = d + "/srv.key";
        c.certRuim = d + "/bad.pem";
        c.keyRuim = d + "/bad.key";
        return c;
    }
};

class SmtpStub {
public:
    // Starts the server with the script's options; port() is 0 when it did not start, and
    // erro() then says why.
    explicit SmtpStub(const QStringList& opcoes)
    {
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        proc_.start(PythonDosTestes(), QStringList{Script(), dir_.path()} + opcoes);
        if (!proc_.waitForStarted(30000)) {
            erro_ = PythonDosTestes() + QStringLiteral(" did not start: ") + proc_.errorString();
            return;
        }
        // The first line is the port; a loaded machine may take a while to get there.
        const QDeadlineTimer prazo(60000);
        while (!proc_.canReadLine() && proc_.state() == QProcess::Running && !prazo.hasExpired())
            proc_.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime())));
        if (proc_.canReadLine()) port_ = QString::fromLatin1(proc_.readLine()).trimmed().toInt();
        if (port_ <= 0) {
            port_ = 0;
            erro_ = QStringLiteral("the SMTP stub did not start: ") + QString::fromLocal8Bit(proc_.readAllStandardError());
        }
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
