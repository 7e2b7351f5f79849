// The settings with which the web-service tests reach the tests' HTTPS server on 127.0.0.1:
// layout 4.00, OpenSSL, the test company's certificate (its validity not checked), the tests'
// authority, a 20-second timeout and the production environment.
#pragma once

#include "nfe/transmission/ZUZuNFeConfiguracoes.h"
#include "tests/support/CertificadosTeste.h"

namespace ConexaoTeste {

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

} // namespace ConexaoTeste
