// The settings with which the web-service tests reach the tests' HTTPS server on 127.0.0.1:
// layout 4.00, OpenSSL, the test company's certificate (its validity not checked), the tests'
// authority, a 20-second timeout and the production environment; and the fixture of those
// tests: a component so set, saving its documents under a temporary folder and validating
// against the tests' schemas, with the clock fixed at 25/03/2018 13:06.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuDFeSSL.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeConfiguracoes.h"
#include "platform/Clock.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/HttpsStub.h"

namespace ConexaoTeste {

// A facade on the portable back ends (OpenSSL, xmlsec) with the given company certificate.
inline void ConfigurarSSL(TDFeSSL& ssl, const QString& pfx)
{
    const CertificadosTeste& c = CertificadosTeste::Get();
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLHttpLib(httpOpenSSL);
    ssl.SetSSLXmlSignLib(xsXmlSec);
    ssl.SetArquivoPFX(pfx);
    ssl.SetSenha(c.senhaPfx.toUtf8());
}

inline void Configurar(TConfiguracoesNFe& c, const CertificadosTeste& cert)
{
    c.Geral().VersaoDF = ve400;
    c.Geral().SetSSLLib(libOpenSSL);
    c.Certificados().SetArquivoPFX(cert.pfxEmpresa);
    c.Certificados().SetSenha(cert.senhaPfx.toUtf8());
    c.Certificados().VerificarValidade = false;
    c.WebServices().SetArquivoCA(cert.ca);
    c.WebServices().SetTimeOut(20000);
    c.WebServices().Ambiente = taProducao;
}

// A fixture's own SetUp calls this one first and stops when it failed (HasFatalFailure).
class ServicosNFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        const CertificadosTeste& cert = CertificadosTeste::Get();
        ASSERT_TRUE(cert.ok) << cert.erro.toStdString();
        Clock::SetFixed(QDateTime(QDate(2018, 3, 25), QTime(13, 6, 0)));
        Configurar(nfe.Configuracoes(), cert);
        TArquivosConfNFe& a = nfe.Configuracoes().Arquivos();
        a.SetPathSalvar(pasta.filePath(QStringLiteral("salvar")));
        a.SetPathSchemas(HttpsStub::PastaEsquemas());
        a.Salvar = true;
    }
    void TearDown() override { Clock::SetFixed(QDateTime()); }

    // The writer tests' document numbered n, signed.
    NotaFiscal& Nota(int nNF)
    {
        NotaFiscal& n = nfe.NotasFiscais().Add();
        DocumentoBase::PreencheComItem(n.NFe);
        n.NFe.Ide.nNF = nNF;
        n.Assinar();
        return n;
    }

    QTemporaryDir pasta;
    REVAzAZa nfe;
};

} // namespace ConexaoTeste
