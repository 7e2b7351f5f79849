// A test authority made by the test run (openssl) with a server certificate for 127.0.0.1 it
// signed, plus an untrusted self-signed certificate for the same address: the TLS servers of
// the tests (SMTP, HTTPS) present one or the other.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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
