// The portable back ends of the signing and transport facade: OpenSSL for the certificate
// and digests, libcurl for HTTPS, xmlsec1 and libxml2 for signatures and schemas.
#pragma once

#include <atomic>
#include <QHash>
#include <QMutex>

#include "nfe/transmission/ZUZuDFeSSL.h"

// The certificate is the company's A1 PFX: DadosPFX when given, else the file ArquivoPFX,
// opened with Senha. The "store" is that PFX: a NumeroSerie it lacks is "Certificado Digital
// não encontrado!".
class TDFeOpenSSLCrypt : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSLCrypt(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) {}
    ~TDFeOpenSSLCrypt() override;
    QString ClassName() const override { return QStringLiteral("TDFeOpenSSLCrypt"); }

    QByteArray CalcHash(const QByteArray& dados, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(const QByteArray& dados, TSSLDgst Digest, const QByteArray& Hash, bool Assinado) override;
    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    QString SelecionarCertificado() override;
    void LerCertificadosStore() override;
    void CarregarCertificadoPublico(const QString& DadosX509Base64) override;

    EVP_PKEY* ChavePrivada() const override { return FChave; }
    X509* Certificado() const override { return FCert; }
    std::vector<X509*> Cadeia() const override { return FCadeia; }

    // Fills the data of a certificate (also used for the list).
    static void PreencherDados(X509* cert, TDadosCertificado& dados);

private:
    // The PFX bytes: DadosPFX, or the file's content.
    QByteArray LerPFX() const;
    // Opens the PFX into key, certificate and chain (the caller owns them).
    void AbrirPFX(EVP_PKEY** chave, X509** cert, std::vector<X509*>* cadeia) const;
    void Liberar();

    EVP_PKEY* FChave = nullptr;
    X509* FCert = nullptr;
    std::vector<X509*> FCadeia;
};

// HTTPS POST through libcurl, with the certificate as client certificate, the proxy, the
// time-out and the headers "Content-Type" and "SOAPAction".
class TDFeHttpCurl : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpCurl(TDFeSSL& ADFeSSL) : TDFeSSLHttpClass(ADFeSSL) {}
    ~TDFeHttpCurl() override;
    QString ClassName() const override { return QStringLiteral("TDFeHttpCurl"); }
    std::unique_ptr<TDFeSSLHttpClass> NovoDaMesmaClasse() const override;

    int HTTPResultCode() const override { return FHTTPResultCode; }
    int InternalErrorCode() const override { return FInternalErrorCode; }
    void ConfigurarHTTP(const QString& AURL, const QString& ASoapAction, const QString& AMimeType) override;
    QString Enviar(const QString& ConteudoXML, const QString& AURL, const QString& ASoapAction, const QString& AMimeType) override
    {
        ConfigurarHTTP(AURL, ASoapAction, AMimeType);
        return Transferir(ConteudoXML);
    }
    QString Transferir(const QString& ConteudoXML) override;
    void Abortar() override { FAbortar = true; }

private:
    void LiberarCertificado();

    QByteArray FURL, FSoapAction, FMimeType, FProxy, FProxyUser, FProxyPass, FArquivoCA;
    int FTimeOut = 5000;
    EVP_PKEY* FChave = nullptr;
    X509* FCert = nullptr;
    std::vector<X509*> FCadeia;
    std::atomic<bool> FAbortar{false};
    int FHTTPResultCode = 0;
    int FInternalErrorCode = 0;

    friend struct CurlSSL;
};

// Enveloped XML-DSig through xmlsec1 over the element `infElement` (its IdAttr registered as
// an XML ID), with the certificate's key; verification of the digest and the signature value
// with the key of the certificate the signature carries; schema validation through libxml2,
// each schema file compiled once per process.
class TDFeXmlSec : public TDFeSSLXmlSignClass {
public:
    explicit TDFeXmlSec(TDFeSSL& ADFeSSL);
    QString ClassName() const override { return QStringLiteral("TDFeXmlSec"); }

    QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                    const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                    const QString& IdAttr) override;
    bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) override;
    bool VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                             const QString& SignatureNode, const QString& SelectionNamespaces,
                             const QString& IdSignature, const QString& IdAttr) override;
};
