// The signing and transport facade: the one object through which the fiscal layer signs XML,
// checks XML against the layout's schemas, verifies signatures, computes digests, loads and
// chooses the company's certificate and posts SOAP messages over HTTPS. Three exchangeable
// back ends stand behind abstract classes:
//
//   certificate and digests  TDFeSSLCryptClass    cryOpenSSL: TDFeOpenSSLCrypt (the A1 PFX,
//                                                  file or bytes, with its password)
//   HTTP                     TDFeSSLHttpClass     httpOpenSSL: TDFeHttpCurl (libcurl)
//   XML signature and schema TDFeSSLXmlSignClass  xsXmlSec, xsLibXml2: TDFeXmlSec (xmlsec1
//                                                  signs and verifies, libxml2 validates)
//
// The other values of the settings name Windows libraries; they select the abstract class,
// whose operations raise their "not supported" message.
//
// Every HTTP send of the process runs inside one process-wide lock, so one fiscal request is
// on the wire at a time. With TimeOutPorThread the send runs on a worker thread (TDFeSendThread)
// while the caller looks every 50 ms until its deadline.
//
// Peers are always verified: the server's certificate must chain to the authorities of
// ArquivoCA (empty: the system's) and name the host; no TLS version below 1.2 is offered,
// whatever SSLType says. The password, the PFX and the private key never reach a log or an
// error text.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "nfe/transmission/ZUZuDFeSSLTipos.h"
#include "platform/DateTime.h"

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

class TDFeSSL;

// A password kept scrambled in memory: each byte XOR-combined with the key byte at the same
// position (the key, the time of day "hhnnsszzz" when it was set, repeated from its start); a
// byte equal to its key byte stays as it is.
class TSenhaEmbaralhada {
public:
    QByteArray Get() const;
    // False (and nothing changes) when the password is the one already held.
    bool Set(const QByteArray& senha);
    bool isEmpty() const { return FDados.isEmpty(); }

    static QByteArray Combina(const QByteArray& dados, const QByteArray& chave);

private:
    QByteArray FDados, FChave;
};

// The data of a loaded certificate.
class TDadosCertificado {
public:
    QString ThumbPrint, NumeroSerie, DERBase64;
    TDateTime DataVenc;
    TSSLTipoCertificado Tipo = tpcDesconhecido;

    QString SubjectName() const { return FSubjectName; }
    // Also sets RazaoSocial (after "CN=" up to ":", or ",", or the end) and CNPJ (the 14
    // characters after the first ":" after "CN=", digits only, kept when they form a valid
    // CNPJ or else a valid CPF).
    void SetSubjectName(const QString& valor);
    QString IssuerName() const { return FIssuerName; }
    // Also sets Certificadora (after "CN=" up to "RFB", or ",", or the end, trimmed).
    void SetIssuerName(const QString& valor);
    QString RazaoSocial() const { return FRazaoSocial; }
    QString CNPJ() const { return FCNPJ; }
    QString Certificadora() const { return FCertificadora; }

    void Clear();

private:
    QString FSubjectName, FIssuerName, FRazaoSocial, FCNPJ, FCertificadora;
};

class TListaCertificados {
public:
    TDadosCertificado& New();
    int Count() const { return int(FItens.size()); }
    TDadosCertificado& operator[](int i) { return *FItens.at(size_t(i)); }
    const TDadosCertificado& operator[](int i) const { return *FItens.at(size_t(i)); }
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> FItens;
};

// ==== Abstract back ends (each refers to its facade)

class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLCryptClass();
    virtual QString ClassName() const { return QStringLiteral("TDFeSSLCryptClass"); }

    virtual void* CertContextWinApi() { return nullptr; }
    // The facade's DadosPFX.
    virtual QByteArray GetDadosPFX() const;
    // Empties the certificate data and the list.
    virtual void Clear();
    // The digest of the bytes (signed with the certificate's key when Assina), as bytes.
    virtual QByteArray CalcHash(const QByteArray& dados, TSSLDgst Digest, bool Assina);
    virtual bool ValidarHash(const QByteArray& dados, TSSLDgst Digest, const QByteArray& Hash, bool Assinado);
    // The base only marks the certificate as loaded.
    virtual void CarregarCertificado();
    virtual void DescarregarCertificado();
    virtual QString SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual void CarregarCertificadoPublico(const QString& DadosX509Base64);

    // What the portable HTTP and signature back ends use of a loaded certificate: the
    // private key, the certificate and the rest of its chain (none in the base). The
    // pointers stay owned by the back end.
    virtual EVP_PKEY* ChavePrivada() const { return nullptr; }
    virtual X509* Certificado() const { return nullptr; }
    virtual std::vector<X509*> Cadeia() const { return {}; }

    TDadosCertificado DadosCertificado;
    TListaCertificados ListaCertificados;
    bool CertificadoLido = false;

protected:
    [[noreturn]] void NaoSuportado(const QString& operacao) const;
    TDFeSSL& FpDFeSSL;
};

class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLHttpClass();
    virtual QString ClassName() const { return QStringLiteral("TDFeSSLHttpClass"); }
    // A new object of the same class for the same facade (the send worker makes its own).
    virtual std::unique_ptr<TDFeSSLHttpClass> NovoDaMesmaClasse() const;

    virtual int HTTPResultCode() const { return 0; }
    virtual int InternalErrorCode() const { return 0; }
    // Prepares one POST; everything it needs of the facade is copied here, so that the
    // transfer afterwards touches nothing but this object.
    virtual void ConfigurarHTTP(const QString& AURL, const QString& ASoapAction, const QString& AMimeType);
    // ConfigurarHTTP, then the transfer (in the back ends that have both).
    virtual QString Enviar(const QString& ConteudoXML, const QString& AURL, const QString& ASoapAction, const QString& AMimeType);
    // The transfer that ConfigurarHTTP prepared.
    virtual QString Transferir(const QString& ConteudoXML);
    // Stops a transfer under way (another thread may call it).
    virtual void Abortar() {}

protected:
    [[noreturn]] void NaoImplementado(const QString& operacao) const;
    TDFeSSL& FpDFeSSL;
};

class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLXmlSignClass();
    virtual QString ClassName() const { return QStringLiteral("TDFeSSLXmlSignClass"); }

    virtual QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                            const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                            const QString& IdAttr);
    virtual bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
    virtual bool VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                     const QString& SignatureNode, const QString& SelectionNamespaces,
                                     const QString& IdSignature, const QString& IdAttr);

protected:
    TDFeSSL& FpDFeSSL;
};

// ==== Routines the signature back ends share

// The signature template (MontarElementoAssinatura) for the value of the first IdAttr
// attribute of the text, put right before the last "</docElement>"; EZUZuDFeException
// "Não encontrei final do elemento: </docElement>" when that tag is missing.
QString InserirElementoAssinatura(const QString& ConteudoXML, bool ComCertificado, const QString& docElement,
                                  const QString& IdAttr, const QString& SignatureAttribute, TSSLDgst Digest);
// A declaration that does not say UTF-8 is removed, every CR and LF removed; the X509Data
// after the signature value holds the certificate given (or, without one, only the last
// certificate is kept); no blanks between "<SignatureValue>" and "</KeyInfo>".
QString NormalizarXMLAssinado(const QString& XMLAssinado, const QString& CertificadoBase64);
// The digest of the signature method named in the signed text.
TSSLDgst AlgoritmoDigestAssinatura(const QString& XMLAssinado);
// The XML declaration ("<?...?>") at the start of the text when it declares UTF-8 within its
// first 50 characters; empty otherwise.
QString DeclaracaoUTF8(const QString& ConteudoXML);

// ==== The facade

// The event before signing: a handler that changes ConteudoXML has signed it itself.
using TDFeSSLAntesDeAssinar = std::function<void(QString& ConteudoXML, const QString& docElement, const QString& infElement,
                                                 const QString& SignatureNode, const QString& SelectionNamespaces,
                                                 const QString& IdSignature)>;

class TDFeSSL {
public:
    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    // ---- Back ends
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib v);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib v);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib v);
    TDFeSSLCryptClass& SSLCryptClass() const { return *FSSLCryptClass; }
    TDFeSSLHttpClass& SSLHttpClass() const { return *FSSLHttpClass; }
    TDFeSSLXmlSignClass& SSLXmlSignClass() const { return *FSSLXmlSignClass; }

    // ---- Settings
    TSSLType SSLType = LT_all;
    TSSLDgst SSLDgst = dgstSHA1;
    TSSLStoreLocation StoreLocation = slCurrentUser;
    QString StoreName = QStringLiteral("My");
    QString ProxyHost, ProxyPort, ProxyUser;
    int TimeOut = 5000;
    bool TimeOutPorThread = false;
    QString NameSpaceURI;
    bool UseCertificateHTTP = true;
    // PEM file of the authorities a server's certificate must chain to; empty: the system's.
    QString ArquivoCA;
    TDFeSSLAntesDeAssinar AntesDeAssinar;

    QString ProxyPass() const { return FProxyPass.Get(); }
    void SetProxyPass(const QString& v) { FProxyPass.Set(v.toUtf8()); }

    QString ArquivoPFX() const { return FArquivoPFX; }
    // When it differs: stored, DadosPFX emptied, a loaded certificate unloaded.
    void SetArquivoPFX(const QString& v);
    QByteArray DadosPFX() const { return FDadosPFX; }
    // When it differs: stored, a loaded certificate unloaded.
    void SetDadosPFX(const QByteArray& v);
    QString NumeroSerie() const { return FNumeroSerie; }
    // When it differs: blanks removed, upper-cased; DadosPFX emptied; certificate unloaded.
    void SetNumeroSerie(const QString& v);
    QByteArray Senha() const { return FSenha.Get(); }
    // Another password: a new scrambling key, and a loaded certificate unloaded.
    void SetSenha(const QByteArray& v);

    // ---- Certificate
    bool CertificadoLido() const { return FSSLCryptClass->CertificadoLido; }
    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    void LerCertificadosStore();
    // The user chooses through the dialog service; a chosen serial is loaded.
    QString SelecionarCertificado();
    // Unloads; a non-empty Base64 DER text is loaded as a public certificate.
    virtual void CarregarCertificadoPublico(const QString& DadosX509Base64);
    const TDadosCertificado& DadosCertificado() const { return FSSLCryptClass->DadosCertificado; }
    TListaCertificados& ListaCertificados() const { return FSSLCryptClass->ListaCertificados; }
    // These load the certificate first while its serial number is still empty.
    QString CertNumeroSerie();
    TDateTime CertDataVenc();
    QString CertCertificadora();
    QString CertIssuerName();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    TSSLTipoCertificado CertTipo();
    // The CNPJ of the document and the certificate's must be of one company (their first
    // eight digits); checked only when both have 14 digits.
    void ValidarCNPJCertificado(const QString& CNPJDocumento);

    // ---- XML
    QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                    const QString& SignatureNode = QString(), const QString& SelectionNamespaces = QString(),
                    const QString& IdSignature = QString(), const QString& IdAttr = QString());
    bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
    bool VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement = QString(),
                             const QString& SignatureNode = QString(), const QString& SelectionNamespaces = QString(),
                             const QString& IdSignature = QString(), const QString& IdAttr = QString());

    // ---- HTTP
    // An empty MIME type is "application/soap+xml; charset=utf-8".
    QString Enviar(const QString& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                   const QString& AMimeType = QString());
    int HTTPResultCode() const;
    int InternalErrorCode() const;

    // ---- Digests
    QByteArray CalcHash(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
    QByteArray CalcHash(const QByteArray& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
    QByteArray CalcHash(const QStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
    QByteArray CalcHashArquivo(const QString& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
    bool ValidarHash(QIODevice* AStream, TSSLDgst Digest, const QByteArray& Hash, bool Assinado = false);
    bool ValidarHash(const QByteArray& SourceString, TSSLDgst Digest, const QByteArray& Hash, bool Assinado = false);
    bool ValidarHash(const QStringList& AStringList, TSSLDgst Digest, const QByteArray& Hash, bool Assinado = false);
    // RFC 2104 over the digest, in binary form.
    QByteArray CalcHMAC(const QByteArray& BinaryString, const QByteArray& AKey, TSSLDgst Digest);

private:
    QString EnviarPorThread(const QString& ConteudoXML, const QString& AURL, const QString& ASoapAction, const QString& AMimeType);
    void CertificadoMudou();
    void CarregarSeSemNumero();

    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
    std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
    std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
    QString FArquivoPFX, FNumeroSerie;
    QByteArray FDadosPFX;
    TSenhaEmbaralhada FSenha, FProxyPass;
};

// The send worker of thread mode. The caller and the worker share its state: the worker
// object may outlive a caller that gave up, and the caller may read the state after the
// worker has ended. The worker takes the process-wide send lock, sends through its own HTTP
// back end, leaves the reply in Response (empty on failure) and ends. Abort stops a transfer
// under way through the transfer's progress callback.
class TDFeSendThread {
public:
    // EZUZuDFeException "TDFeSendThread, parâmetros inválidos" when the facade is missing or
    // the message or the URL is empty. The back end is configured on the calling thread.
    TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& SSLHttpClass, const QString& AConteudoXML,
                   const QString& AURL, const QString& ASoapAction, const QString& AMimeType);
    ~TDFeSendThread();
    QString Response() const;
    bool Terminou() const;
    void Abort();

private:
    struct Estado;
    std::shared_ptr<Estado> FEstado;
};

// The process-wide lock around every HTTP send (tests look at it).
void TravarEnvio();
void LiberarEnvio();
