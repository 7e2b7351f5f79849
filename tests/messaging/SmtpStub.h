// The tests' own SMTP server (smtp_stub.py beside this file) on 127.0.0.1, and a test
// authority with a server certificate for 127.0.0.1 plus an untrusted self-signed one.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct CertificadosTeste {
    QString ca, cert, key, certRuim, keyRuim;
    bool ok = false;

    static const CertificadosTeste& Get()
    {
        static CertificadosTeste c = gera();
        return c;
    }

private:
    static bool roda(const QStringList& args, const QString& dir)
    {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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
        c.ok = roda({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Korva Teste CA"}, d)
            && roda({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr", "-subj", "/CN=127.0.0.1"}, d)
            && roda({"x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out", "srv.pem", "-days", "2",
                     "-extfile", "ext.cnf"}, d)
            && roda({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "bad.key", "-out", "bad.pem", "-days", "2", "-subj", "/CN=127.0.0.1",
                     "-addext", "subjectAltName=IP:127.0.0.1"}, d);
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
    // Starts the server with the script's options; port() is 0 when it did not start.
    explicit SmtpStub(const QStringList& opcoes)
    {
        const QString script = QString::fromLocal8Bit(qgetenv("KORVA_SOURCE_DIR")) + "/tests/messaging/smtp_stub.py";
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        proc_.start(QStringLiteral("python3"), QStringList{script, dir_.path()} + opcoes);
        if (!proc_.waitForStarted(10000)) return;
        while (!proc_.canReadLine() && proc_.waitForReadyRead(10000)) {}
        port_ = QString::fromLatin1(proc_.readLine()).trimmed().toInt();
    }
    ~SmtpStub()
    {
        // Ends the one process this stub started.
        proc_.kill();
        proc_.waitForFinished(5000);
    }
    int port() const { return port_; }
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
};
