/*
 * Builds a SOAP request as text, posts it with curl and parses the reply with libxml2. ChamarSoap
 * drives the whole path: EnvelopeSoap writes the body, Recebe collects the reply up to the size
 * limit, and LerRespostaSoap turns it into a RespostaSoap or raises ESoapErro. The libraries must
 * be initialised before either is used, so both ChamarSoap and LerRespostaSoap begin with
 * IniciaBibliotecas. State that outlives a call is the curl share handle and its locks.
 */
#include "platform/SoapCliente.h"

#include "platform/LeituraXml.h"

#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <mutex>

namespace soap_cliente {

constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kEnvelopeNs12 = "http://www.w3.org/2003/05/soap-envelope";

// Double quotes are escaped too but apostrophes are not, so attributes built with this must be
// delimited by double quotes.
QString Escapa(const QString& s) { return s.toHtmlEscaped(); }

void IniciaBibliotecas()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        xmlInitParser();
    });
}

// Calls that follow one another to the same service (a run of messages) reuse its connection
// and TLS session instead of opening and verifying a new one each time: the connections, TLS
// sessions and name lookups are shared by every call of the program. The peer was verified
// when the connection was made; curl reuses a connection only for the same host, port and TLS
// settings.
CURLSH* Compartilhado()
{
    static std::mutex travas[CURL_LOCK_DATA_LAST];
    static CURLSH* compartilhado = [] {
        CURLSH* c = curl_share_init();
        if (!c) return c;
        // The plus sign turns the lambda into a plain function pointer, which a variadic C
        // function such as curl_share_setopt needs. Each kind of shared data has its own mutex,
        // picked by d.
        curl_share_setopt(c, CURLSHOPT_LOCKFUNC, +[](CURL*, curl_lock_data d, curl_lock_access, void*) { travas[d].lock(); });
        curl_share_setopt(c, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data d, void*) { travas[d].unlock(); });
        curl_share_setopt(c, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(c, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(c, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        return c;
    }();
    return compartilhado;
}

struct Recepcao {
    QByteArray corpo;
    bool excedeu = false;
};

// Called by curl for each piece of the reply. Returning 0 for a non-empty piece makes curl abort
// the transfer; excedeu records that the limit was the cause. A body of exactly 8388608 bytes is
// still accepted.
size_t Recebe(char* dados, size_t tamanho, size_t n, void* user)
{
    auto* r = static_cast<Recepcao*>(user);
    const size_t total = tamanho * n;
    if (r->corpo.size() + qsizetype(total) > TamanhoMaximoRespostaSoap) {
        r->excedeu = true;
        return 0;
    }
    r->corpo.append(dados, qsizetype(total));
    return total;
}

// Compares the local name only: an element matches whatever prefix the server chose for its
// namespace.
bool Nomeado(const xmlNode* n, const char* local)
{
    return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(local)) == 0;
}

// Skips the white space and comments between elements. A null parent gives null, here and in
// Filho, so lookups can be chained and tested once at the end.
const xmlNode* PrimeiroElemento(const xmlNode* pai)
{
    for (const xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return c;
    return nullptr;
}

const xmlNode* Filho(const xmlNode* pai, const char* local)
{
    for (const xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
        if (Nomeado(c, local)) return c;
    return nullptr;
}

// Joins the text of the node and all its descendants, with entities such as an escaped ampersand
// decoded. The string libxml2 returns belongs to the caller, hence xmlFree.
QString TextoDe(const xmlNode* n)
{
    if (!n) return QString();
    xmlChar* t = xmlNodeGetContent(n);
    const QString s = t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    xmlFree(t);
    return s;
}

}  // namespace soap_cliente

namespace sc = soap_cliente;

// Values, types and the namespace are escaped, but the operation and argument names are written as
// given, so they must be valid XML names. An argument in0 of type xsd:long is written as in0 with
// its type in rpc calls, and as ns1:in0 without a type otherwise.
QByteArray EnvelopeSoap(const ChamadaSoap& c)
{
    QString e = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"")
                + QString::fromLatin1(c.soap12 ? sc::kEnvelopeNs12 : sc::kEnvelopeNs)
                + QStringLiteral("\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                               "<soapenv:Body>");
    e += QStringLiteral("<ns1:%1").arg(c.operacao);
    if (c.codificacaoRpc) e += QStringLiteral(" soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"");
    e += QStringLiteral(" xmlns:ns1=\"%1\">").arg(sc::Escapa(c.espacoNomes));
    for (const ArgumentoSoap& a : c.argumentos) {
        // rpc/encoded parts are unqualified; document/literal ones belong to the operation's namespace.
        const QString nome = c.codificacaoRpc ? a.nome : QStringLiteral("ns1:") + a.nome;
        e += QLatin1Char('<') + nome;
        if (c.codificacaoRpc && !a.tipoXsd.isEmpty()) e += QStringLiteral(" xsi:type=\"%1\"").arg(sc::Escapa(a.tipoXsd));
        e += QLatin1Char('>') + (a.xmlCru ? a.valor : sc::Escapa(a.valor)) + QStringLiteral("</") + nome + QLatin1Char('>');
    }
    e += QStringLiteral("</ns1:%1></soapenv:Body></soapenv:Envelope>").arg(c.operacao);
    return e.toUtf8();
}

RespostaSoap LerRespostaSoap(const QByteArray& corpo)
{
    sc::IniciaBibliotecas();
    RespostaSoap r;
    r.corpo = corpo;
    // The reply is data only: a DOCTYPE, a reply above the limit or an element with more
    // attributes than any reply has is refused before any value is read out of it.
    const LeituraXml lido = LerDocumentoXml(corpo, TamanhoMaximoRespostaSoap);
    if (lido.recusa == LeituraXml::Recusa::Doctype || lido.recusa == LeituraXml::Recusa::Tamanho
        || lido.recusa == LeituraXml::Recusa::Atributos)
        throw ESoapErro(QStringLiteral("Resposta do serviço recusada: ") + lido.erro + QLatin1Char('.'));
    const DocumentoXml& doc = lido.doc;
    // Without a document there is no root, and the check below reports it just like a wrong root
    // element.
    const xmlNode* raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!sc::Nomeado(raiz, "Envelope") || !raiz->ns
        || (xmlStrcmp(raiz->ns->href, reinterpret_cast<const xmlChar*>(sc::kEnvelopeNs)) != 0
            && xmlStrcmp(raiz->ns->href, reinterpret_cast<const xmlChar*>(sc::kEnvelopeNs12)) != 0))
        throw ESoapErro(QStringLiteral("Resposta do serviço não é um envelope SOAP."));
    const xmlNode* body = sc::Filho(raiz, "Body");
    const xmlNode* elemento = sc::PrimeiroElemento(body);
    if (!elemento) throw ESoapErro(QStringLiteral("Resposta do serviço sem conteúdo."));
    if (sc::Nomeado(elemento, "Fault")) {
        QString codigo = sc::TextoDe(sc::Filho(elemento, "faultcode")).trimmed();
        QString texto = sc::TextoDe(sc::Filho(elemento, "faultstring")).trimmed();
        // A 1.2 fault nests its code and text one level deeper; when those elements are present
        // they replace the 1.1 values read above.
        if (const xmlNode* code = sc::Filho(elemento, "Code")) codigo = sc::TextoDe(sc::Filho(code, "Value")).trimmed();  // SOAP 1.2
        if (const xmlNode* reason = sc::Filho(elemento, "Reason")) texto = sc::TextoDe(sc::Filho(reason, "Text")).trimmed();
        // This constructor marks the error as a fault, which ChamarSoap relies on to let it
        // through unchanged.
        throw ESoapErro(QStringLiteral("O serviço recusou a chamada: ") + texto + (codigo.isEmpty() ? QString() : QStringLiteral(" (") + codigo + QLatin1Char(')')),
                        codigo, texto);
    }
    r.operacao = QString::fromUtf8(reinterpret_cast<const char*>(elemento->name));
    const xmlNode* valor = sc::PrimeiroElemento(elemento);
    r.retorno = sc::TextoDe(valor);
    if (valor) {
        std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buf(xmlBufferCreate(), xmlBufferFree);
        // Writes the children, not the element itself. Unlike retorno, this text keeps its markup
        // and escapes.
        for (xmlNode* n = valor->children; n && buf; n = n->next) xmlNodeDump(buf.get(), doc.get(), n, 0, 0);
        if (buf) r.retornoXml = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf.get())));
    }
    return r;
}

RespostaSoap ChamarSoap(const ChamadaSoap& c)
{
    sc::IniciaBibliotecas();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw ESoapErro(QStringLiteral("Cliente HTTP indisponível."));
    const QByteArray url = c.endereco.trimmed().toUtf8();
    const QByteArray envelope = EnvelopeSoap(c);
    // A quote or a line break would end the quoted action or the header line early, so they are
    // removed.
    const QByteArray acaoLimpa = c.acao.toUtf8().replace('"', "").replace('\r', "").replace('\n', "");
    const QByteArray acao = "SOAPAction: \"" + acaoLimpa + "\"";
    const QByteArray tipo12 = "Content-Type: application/soap+xml; charset=utf-8; action=\"" + acaoLimpa + "\"";
    const QByteArray ca = c.arquivoCA.toLocal8Bit();
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> cabecalhos(nullptr, curl_slist_free_all);
    curl_slist* lista = nullptr;
    if (c.soap12) {
        lista = curl_slist_append(nullptr, tipo12.constData());
    } else {
        lista = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
        lista = curl_slist_append(lista, acao.constData());
    }
    cabecalhos.reset(lista);
    sc::Recepcao recepcao;
    char erro[CURL_ERROR_SIZE] = {};
    // To curl a time-out of 0 means no limit, so 0 and negative settings become 1 ms.
    const long limite = std::max(1, c.timeoutMs);
    CURL* h = curl.get();
    // Within this statement c is the share handle and hides the parameter. Without a handle the
    // call simply goes on unshared.
    if (CURLSH* c = sc::Compartilhado()) curl_easy_setopt(h, CURLOPT_SHARE, c);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limite);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limite);
    // A redirect is not followed: a 302 with an HTML page ends below as an error that names status
    // 302.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // curl keeps only this pointer, so envelope must live until curl_easy_perform returns.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(envelope.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabecalhos.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, sc::Recebe);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    // The environment's proxy, never for this computer's own addresses.
    QByteArray semProxy = qgetenv("no_proxy");
    if (semProxy.isEmpty()) semProxy = qgetenv("NO_PROXY");
    semProxy += QByteArray(semProxy.isEmpty() ? "" : ",") + "localhost,127.0.0.1,::1";
    curl_easy_setopt(h, CURLOPT_NOPROXY, semProxy.constData());

    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // An HTTP error status does not count as a curl failure here, because SOAP 1.1 faults normally
    // arrive with status 500 and must still be parsed.
    if (rc != CURLE_OK || recepcao.excedeu)
        throw ESoapErro(QStringLiteral("Falha na comunicação com o serviço: ")
                        + (recepcao.excedeu ? QStringLiteral("resposta grande demais") : QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc))));
    RespostaSoap r;
    try {
        r = LerRespostaSoap(recepcao.corpo);
    } catch (const ESoapErro& e) {
        // A fault says more than its status, and with a 2xx status the parsing error is the real
        // problem. Otherwise, as with a 503 and an HTML page, the status is the useful message.
        if (e.IsFault() || (status >= 200 && status < 300)) throw;
        throw ESoapErro(QStringLiteral("O serviço respondeu com o status HTTP %1.").arg(status));
    }
    // The parser sees only the body, so the status is added here. A readable envelope without a
    // fault is returned whatever its status.
    r.status = status;
    return r;
}
