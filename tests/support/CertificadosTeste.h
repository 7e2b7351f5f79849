// A test authority made by the test run (openssl) with a server certificate for 127.0.0.1 it
// signed, plus an untrusted self-signed certificate for the same address: the TLS servers of
// the tests (SMTP, HTTPS) present one or the other.
//
// For the fiscal documents, the same authority also signs the A1 certificates of companies,
// as PFX files with the password senhaPfx: the issuing company "EMPRESA TESTE LTDA:
// 11222333000181" (pfxEmpresa, also as PEM certificate and key for a server that wants to
// know it), the same company's certificate already expired (pfxVencido), and another
// company's, "OUTRA EMPRESA SA:11444777000161" (pfxOutraEmpresa). A foreign authority
// (caEstranha) signs one more server certificate for 127.0.0.1 (certEstranho, keyEstranho)
// that the tests' authority does not vouch for.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct CertificadosTeste {
    QString ca, cert, key, certRuim, keyRuim;
    QString pfxEmpresa, certEmpresa, keyEmpresa, pfxVencido, pfxOutraEmpresa;
    QString caEstranha, certEstranho, keyEstranho;
    QString senhaPfx = QStringLiteral("Senha#Teste1");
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
    // A company's certificate signed by the tests' authority, valid for `dias` days (a
    // negative number: already expired), as nome.pem, nome.key and nome.pfx (with the CA).
    static bool cliente(CertificadosTeste& c, const QString& d, const QString& nome, const QString& sujeito, const QString& dias)
    {
        return roda({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", nome + ".key", "-out", nome + ".csr", "-subj", sujeito}, d, &c.erro)
            && roda({"x509", "-req", "-in", nome + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out", nome + ".pem",
                     "-days", dias}, d, &c.erro)
            && roda({"pkcs12", "-export", "-in", nome + ".pem", "-inkey", nome + ".key", "-certfile", "ca.pem", "-out", nome + ".pfx",
                     "-passout", "pass:" + c.senhaPfx}, d, &c.erro);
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
                     "-addext", "subjectAltName=IP:127.0.0.1"}, d, &c.erro)
            && cliente(c, d, "emp", "/O=ICP-Brasil/OU=Teste/CN=EMPRESA TESTE LTDA:11222333000181", "2")
            && cliente(c, d, "venc", "/O=ICP-Brasil/OU=Teste/CN=EMPRESA TESTE LTDA:11222333000181", "-1")
            && cliente(c, d, "outra", "/O=ICP-Brasil/OU=Teste/CN=OUTRA EMPRESA SA:11444777000161", "2")
            && roda({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca2.key", "-out", "ca2.pem", "-days", "2", "-subj", "/CN=Outra CA"}, d, &c.erro)
            && roda({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv2.key", "-out", "srv2.csr", "-subj", "/CN=127.0.0.1"}, d, &c.erro)
            && roda({"x509", "-req", "-in", "srv2.csr", "-CA", "ca2.pem", "-CAkey", "ca2.key", "-CAcreateserial", "-out", "srv2.pem", "-days", "2",
                     "-extfile", "ext.cnf"}, d, &c.erro);
        c.pfxEmpresa = d + "/emp.pfx";
        c.certEmpresa = d + "/emp.pem";
        c.keyEmpresa = d + "/emp.key";
        c.pfxVencido = d + "/venc.pfx";
        c.pfxOutraEmpresa = d + "/outra.pfx";
        c.caEstranha = d + "/ca2.pem";
        c.certEstranho = d + "/srv2.pem";
        c.keyEstranho = d + "/srv2.key";
        c.ca = d + "/ca.pem";
        c.cert = d + "/srv.pem";
        c.key = d + "/srv.key";
        c.certRuim = d + "/bad.pem";
        c.keyRuim = d + "/bad.key";
        return c;
    }
};
