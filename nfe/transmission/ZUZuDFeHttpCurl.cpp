// The HTTP back end on libcurl: one HTTPS POST with the company's certificate as client
// certificate. The server's certificate must chain to ArquivoCA (or the system's
// authorities) and name the host; TLS 1.2 is the least version offered.
#include <QUrl>
#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuDFeSSLPortavel.h"

namespace ZUZuDFeHttpCurl_cpp {

// Holds the answer of one Transferir call: curl delivers the body in pieces and recebe appends
// them here. The excedeu flag is needed because curl reports an oversized answer merely as a write
// error, and Transferir uses it to give the real reason.
struct Recepcao {
    QByteArray corpo;
    bool excedeu = false;
};

constexpr qsizetype MaiorResposta = 64 * 1024 * 1024;

size_t recebe(char* dados, size_t tamanho, size_t n, void* contexto)
{
    auto* r = static_cast<Recepcao*>(contexto);
    const size_t total = tamanho * n;
    // The limit is tested before appending, so corpo never grows past 67,108,864 bytes. With
    // 67,108,000 held, a piece of 1,000 would make 67,109,000 and is refused. Returning fewer
    // bytes than were offered is how a callback tells curl to stop the transfer.
    if (r->corpo.size() + qsizetype(total) > MaiorResposta) {
        r->excedeu = true;
        return 0;
    }
    r->corpo.append(dados, qsizetype(total));
    return total;
}

void iniciaCurl()
{
    // Initialising a local static runs once even when several send threads arrive together, which
    // the global curl setup needs.
    static const bool feito = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(feito);
}

// A header value without line breaks (nothing from a setting may start another header).
QByteArray semQuebras(const QString& s)
{
    QByteArray r = s.toUtf8();
    r.replace('\r', "").replace('\n', "");
    return r;
}

}  // namespace ZUZuDFeHttpCurl_cpp

using namespace ZUZuDFeHttpCurl_cpp;

// The client certificate goes straight into the TLS context: key, certificate and chain as
// the certificate back end holds them (the PFX and its password are not handed on).
struct CurlSSL {
    static CURLcode contexto(CURL*, void* sslctx, void* dono)
    {
        auto* h = static_cast<TDFeHttpCurl*>(dono);
        SSL_CTX* ctx = static_cast<SSL_CTX*>(sslctx);
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        if (h->FCert && h->FChave) {
            // The certificate goes in first because OpenSSL then checks that the key belongs to
            // it. A mismatch stops the transfer with a certificate error.
            if (SSL_CTX_use_certificate(ctx, h->FCert) != 1 || SSL_CTX_use_PrivateKey(ctx, h->FChave) != 1) {
                ERR_clear_error();
                return CURLE_SSL_CERTPROBLEM;
            }
            for (X509* c : h->FCadeia) {
                // The context takes over the reference it is given without raising the count, so
                // one is added for it and FCadeia keeps its own. If the call fails, that extra
                // reference is still ours and is freed.
                X509_up_ref(c);
                if (SSL_CTX_add_extra_chain_cert(ctx, c) != 1)
                    X509_free(c);
            }
        }
        return CURLE_OK;
    }
    // Curl calls this repeatedly during the transfer; a result other than zero cancels it. This is
    // how a request made on another thread stops a running send.
    static int progresso(void* dono, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<TDFeHttpCurl*>(dono)->FAbortar.load() ? 1 : 0;
    }
};

TDFeHttpCurl::~TDFeHttpCurl()
{
    LiberarCertificado();
    FProxyPass.fill('\0');
}

// Drops only the references this object took; the certificate back end keeps its own. The free
// functions accept null, so calling this twice or with nothing loaded does nothing.
void TDFeHttpCurl::LiberarCertificado()
{
    EVP_PKEY_free(FChave);
    FChave = nullptr;
    X509_free(FCert);
    FCert = nullptr;
    for (X509* c : FCadeia)
        X509_free(c);
    FCadeia.clear();
}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpCurl::NovoDaMesmaClasse() const
{
    return std::make_unique<TDFeHttpCurl>(FpDFeSSL);
}

// Copies everything a transfer needs out of the settings, because Transferir reads only these
// copies. It can then run on a worker thread while the settings change or the certificate is
// unloaded. It must be called before Transferir.
void TDFeHttpCurl::ConfigurarHTTP(const QString& AURL, const QString& ASoapAction, const QString& AMimeType)
{
    FURL = AURL.trimmed().toUtf8();
    FSoapAction = semQuebras(ASoapAction).replace('"', "");
    FMimeType = semQuebras(AMimeType);
    FProxy.clear();
    FProxyUser.clear();
    FProxyPass.fill('\0');
    FProxyPass.clear();
    if (!FpDFeSSL.ProxyHost.isEmpty()) {
        FProxy = semQuebras(FpDFeSSL.ProxyHost);
        if (!FpDFeSSL.ProxyPort.isEmpty())
            FProxy += ':' + semQuebras(FpDFeSSL.ProxyPort);
        FProxyUser = FpDFeSSL.ProxyUser.toUtf8();
        FProxyPass = FpDFeSSL.ProxyPass().toUtf8();
    }
    FTimeOut = FpDFeSSL.TimeOut;
    FArquivoCA = FpDFeSSL.ArquivoCA.toLocal8Bit();
    // Without this reset, an earlier cancellation would also stop the next transfer at its first
    // progress call.
    FAbortar = false;
    LiberarCertificado();
    if (FpDFeSSL.UseCertificateHTTP) {
        const TDFeSSLCryptClass& c = FpDFeSSL.SSLCryptClass();
        if (c.ChavePrivada() && c.Certificado()) {
            FChave = c.ChavePrivada();
            EVP_PKEY_up_ref(FChave);
            FCert = c.Certificado();
            X509_up_ref(FCert);
            for (X509* x : c.Cadeia()) {
                X509_up_ref(x);
                FCadeia.push_back(x);
            }
        }
    }
}

QString TDFeHttpCurl::Transferir(const QString& ConteudoXML)
{
    iniciaCurl();
    FHTTPResultCode = 0;
    FInternalErrorCode = 0;
    const QUrl url(QString::fromUtf8(FURL));
    // Curl keeps only a pointer to the body, so this buffer must live until curl_easy_perform
    // returns.
    const QByteArray corpo = ConteudoXML.toUtf8();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    Recepcao recepcao;
    char erro[CURL_ERROR_SIZE] = {};
    CURLcode rc = CURLE_FAILED_INIT;
    long status = 0;
    if (curl && url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0) {
        CURL* h = curl.get();
        std::unique_ptr<curl_slist, void (*)(curl_slist*)> cabecalhos(nullptr, curl_slist_free_all);
        curl_slist* lista = curl_slist_append(nullptr, ("Content-Type: " + FMimeType).constData());
        if (!FSoapAction.isEmpty())
            lista = curl_slist_append(lista, ("SOAPAction: \"" + FSoapAction + "\"").constData());
        // An empty value removes the Expect header that curl would add to larger posts, and with
        // it the wait for an interim reply.
        lista = curl_slist_append(lista, "Expect:");
        cabecalhos.reset(lista);
        // In milliseconds, and at least 1, since curl reads 0 as no time limit: a setting of 0
        // gives 1, and 30000 gives 30 seconds.
        const long limite = std::max(1, FTimeOut);
        curl_easy_setopt(h, CURLOPT_URL, FURL.constData());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limite);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limite);
        // Redirects are not followed, so a 302 reaches the status test below and raises the
        // exception.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!FArquivoCA.isEmpty())
            curl_easy_setopt(h, CURLOPT_CAINFO, FArquivoCA.constData());
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &CurlSSL::contexto);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, this);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlSSL::progresso);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        // Only the proxy of the settings; none from the environment.
        curl_easy_setopt(h, CURLOPT_PROXY, FProxy.constData());
        if (!FProxy.isEmpty() && !FProxyUser.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, FProxyUser.constData());
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, FProxyPass.constData());
        }
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, corpo.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(corpo.size()));
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabecalhos.get());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, recebe);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &recepcao);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
        rc = curl_easy_perform(h);
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    } else if (curl) {
        rc = CURLE_UNSUPPORTED_PROTOCOL;
        qstrncpy(erro, "Somente endereços https são aceitos", sizeof erro);
    }
    FHTTPResultCode = int(status);
    FInternalErrorCode = int(rc);
    QString motivo;
    // Size and cancellation are tested first because curl's own text would only name a generic
    // callback failure. After them comes the detailed error buffer, or the standard text for the
    // code when that is empty. For a bad HTTP status the start of the body is shown, up to 2000
    // bytes.
    if (rc != CURLE_OK)
        motivo = recepcao.excedeu ? QStringLiteral("Resposta grande demais")
                 : FAbortar   ? QStringLiteral("Envio interrompido")
                              : QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc));
    else if (status < 200 || status > 299)
        motivo = QString::fromUtf8(recepcao.corpo.left(2000));
    // The URL and the reason are filled in by one call, so a sequence such as %20 inside the URL
    // is not taken for another placeholder.
    if (rc != CURLE_OK || status < 200 || status > 299)
        throw EZUZuDFeException(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3\r\n%4")
                                    .arg(FInternalErrorCode)
                                    .arg(FHTTPResultCode)
                                    .arg(QString::fromUtf8(FURL), motivo));
    return QString::fromUtf8(recepcao.corpo);
}
