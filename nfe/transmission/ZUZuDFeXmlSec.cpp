// The XML signature and schema back end: xmlsec1 (OpenSSL) signs and verifies enveloped
// XML-DSig, libxml2 validates against the layout's schemas.
#include "nfe/model/XmlSeguro.h"
#include "platform/LeituraXml.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuDFeSSLPortavel.h"

namespace ZUZuDFeXmlSec_cpp {

// Where anotaErroXmlSec puts the messages of the signing or verification under way on this thread.
// It points at a list local to Assinar or VerificarAssinatura, so it must go back to null before
// that list dies; while it is null, messages are dropped.
thread_local QStringList* errosXmlSec = nullptr;

// xmlsec keeps one callback for the whole process, so the thread's pointer decides who receives
// the message. Five are kept and later ones dropped. An empty text with reason 12 becomes "xmlsec,
// código 12"; an empty text with reason 0 adds nothing.
void anotaErroXmlSec(const char*, int, const char*, const char*, const char*, int reason, const char* msg)
{
    if (errosXmlSec && errosXmlSec->size() < 5) {
        const QString texto = QString::fromUtf8(msg ? msg : "").trimmed();
        if (!texto.isEmpty() || reason)
            *errosXmlSec << (texto.isEmpty() ? QStringLiteral("xmlsec, código %1").arg(reason) : texto);
    }
}

// Must run before any other xmlsec call. The work is done once per process and its result kept, so
// after a failed start each later call throws as well, without trying again.
void iniciaXmlSec()
{
    static std::once_flag feito;
    static bool ok = false;
    std::call_once(feito, [] {
        xmlInitParser();
        ok = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) >= 0 && xmlSecCryptoInit() >= 0;
        // Set after the initialisation steps, so that none of them can put another callback in its
        // place.
        xmlSecErrorsSetCallback(anotaErroXmlSec);
    });
    if (!ok)
        throw EZUZuDFeException(QStringLiteral("Biblioteca xmlsec não pôde ser iniciada"));
}

using DocXml = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

// The caller encodes the text as UTF-8, so a declaration naming another encoding would mislead the
// parser. A byte order mark goes first, since it would hide the declaration from the test. Without
// a declaration the text keeps its outer blanks; with an unclosed one it is only trimmed and the
// parser is left to refuse it.
QString semDeclaracao(const QString& xml)
{
    QString s = xml;
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    const QString t = s.trimmed();
    if (t.startsWith(QStringLiteral("<?xml"))) {
        const qsizetype f = t.indexOf(QStringLiteral("?>"));
        return f < 0 ? t : t.mid(f + 2);
    }
    return s;
}

// Parses the text (its declaration dropped, read as UTF-8) through the XML gate of outside
// text: no network, no DTD, no entity substitution, bounded in size and in the attributes of
// one element; a document type declaration is refused.
DocXml analisaXml(const QString& xml, QString& erro)
{
    LeituraXml lido = LerDocumentoXml(semDeclaracao(xml).toUtf8(), TamanhoMaximoXml, true);
    if (!lido.doc)
        erro = QStringLiteral("XML inválido: ") + lido.erro;
    // The document changes owner here: from now on DocXml frees it. After a failed parse the
    // pointer is null, which is what the callers test before using erro.
    return DocXml(lido.doc.release(), xmlFreeDoc);
}

QString nomeLocal(const xmlNode* n) { return QString::fromUtf8(reinterpret_cast<const char*>(n->name)); }

// Registers the IdAttr attribute of every element named infElement (of every element when
// it is empty) as an XML ID, so that the reference "#..." finds it.
void registraIds(xmlDoc* doc, xmlNode* n, const QByteArray& infElement, const QByteArray& idAttr)
{
    // Siblings are walked by the loop and children by recursion, so the whole tree under the first
    // node is covered, including elements inside one that already matched.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (infElement.isEmpty() || xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(infElement.constData()))) {
            if (xmlAttr* a = xmlHasProp(n, reinterpret_cast<const xmlChar*>(idAttr.constData()))) {
                xmlChar* valor = xmlNodeListGetString(doc, a->children, 1);
                // A value already registered is left alone, so with duplicates the first element
                // in document order keeps the ID. xmlAddID stores its own copy, which is why valor
                // can be freed right after.
                if (valor && !xmlGetID(doc, valor))
                    xmlAddID(nullptr, doc, valor, a);
                xmlFree(valor);
            }
        }
        registraIds(doc, n->children, infElement, idAttr);
    }
}

// Collects the signatures in document order. The match is by local name plus the XML-DSig
// namespace, so the prefix does not matter. It does not descend into a signature it has found, so
// one nested inside another is not listed.
void assinaturas(xmlNode* n, const QByteArray& nome, std::vector<xmlNode*>& achadas)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(nome.constData())) && n->ns
            && xmlStrEqual(n->ns->href, xmlSecDSigNs))
            achadas.push_back(n);
        else
            assinaturas(n->children, nome, achadas);
    }
}

// Tells a signature still to be made from one already made. Blanks alone count as empty. A
// signature without a SignatureValue element gives false, so Assinar does not choose it: there
// would be no place for the result.
bool valorVazio(xmlNode* assinatura)
{
    xmlNode* v = xmlSecFindChild(assinatura, xmlSecNodeSignatureValue, xmlSecDSigNs);
    if (!v)
        return false;
    xmlChar* c = xmlNodeGetContent(v);
    const bool vazio = !c || QByteArray(reinterpret_cast<const char*>(c)).trimmed().isEmpty();
    xmlFree(c);
    return vazio;
}

// Saves without indentation, because blanks added inside the signed element would change its
// digest. Only the line feeds after the root, which lie outside the signed content, are cut.
QString gravaXml(xmlDoc* doc)
{
    std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buf(xmlBufferCreate(), xmlBufferFree);
    xmlSaveCtxtPtr s = xmlSaveToBuffer(buf.get(), "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveDoc(s, doc);
    // Closing the context flushes it into the buffer; reading the buffer earlier could give a cut
    // document.
    xmlSaveClose(s);
    QString r = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf.get())), xmlBufferLength(buf.get()));
    while (r.endsWith(QLatin1Char('\n')))
        r.chop(1);
    return r;
}

// The prefix is dropped because assinaturas compares local names: "ds:Signature" gives
// "Signature", and so does an empty argument.
QByteArray nomeAssinatura(const QString& SignatureNode)
{
    QString n = SignatureNode.isEmpty() ? QStringLiteral("Signature") : SignatureNode;
    const qsizetype dp = n.indexOf(QLatin1Char(':'));
    if (dp >= 0)
        n = n.mid(dp + 1);
    return n.toUtf8();
}

// A signature context that follows only references into the same document, through the
// transforms and algorithms of the fiscal layouts, and fetches no key from elsewhere: a
// received document cannot make the verification read a file or the network.
bool restringe(xmlSecDSigCtxPtr ctx)
{
    ctx->enabledReferenceUris = xmlSecTransformUriType(xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument);
    // Level zero means that a RetrievalMethod inside KeyInfo is not followed.
    ctx->keyInfoReadCtx.maxRetrievalMethodLevel = 0;
    const xmlSecTransformId referencia[] = {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId, xmlSecTransformExclC14NId,
                                            xmlSecTransformSha1Id, xmlSecTransformSha256Id, xmlSecTransformSha512Id};
    const xmlSecTransformId assinatura[] = {xmlSecTransformInclC14NId, xmlSecTransformExclC14NId, xmlSecTransformRsaSha1Id,
                                            xmlSecTransformRsaSha256Id, xmlSecTransformRsaSha512Id, xmlSecTransformSha1Id,
                                            xmlSecTransformSha256Id, xmlSecTransformSha512Id};
    // Once one transform is enabled in a context, xmlsec refuses those not enabled, so these two
    // lists are the complete set accepted. A layout with a new algorithm needs it added here. The
    // callers treat false as a failed signature operation.
    for (xmlSecTransformId t : referencia)
        if (xmlSecDSigCtxEnableReferenceTransform(ctx, t) < 0)
            return false;
    for (xmlSecTransformId t : assinatura)
        if (xmlSecDSigCtxEnableSignatureTransform(ctx, t) < 0)
            return false;
    return true;
}

// ---- Schemas: each file compiled once per process, shared by every validation.

struct EsquemaDFe {
    // Null means that the schema did not compile; erro then holds the text for the user. The
    // object owns the pointer, hence no copies: two owners would free it twice.
    xmlSchemaPtr esquema = nullptr;
    QString erro;
    EsquemaDFe() = default;
    EsquemaDFe(const EsquemaDFe&) = delete;
    EsquemaDFe& operator=(const EsquemaDFe&) = delete;
    // The cache lives until the process ends; the compiled schema goes with it.
    ~EsquemaDFe()
    {
        if (esquema)
            xmlSchemaFree(esquema);
    }
};

void anotaErroEsquema(void* contexto, const xmlError* e)
{
    auto* erros = static_cast<QStringList*>(contexto);
    if (!e || erros->size() >= 20)
        return;
    QString linha = QString::fromUtf8(e->message ? e->message : "").trimmed();
    if (e->line > 0)
        linha = QStringLiteral("Linha %1: %2").arg(e->line).arg(linha);
    *erros << linha;
}

// libxml2 releases differ on whether the handler's error parameter is const. As a template this
// fits either signature, the type being deduced where it is registered.
template <class Erro>
void repassaErro(void* contexto, Erro* e)
{
    anotaErroEsquema(contexto, e);
}

// The lock is held while compiling, so two threads asking for the same new schema compile it once,
// and the others wait. A failed compilation is cached too: a corrected file is read only after the
// process restarts. Entries are not removed and are held by pointer, so the returned reference
// stays valid when the table grows.
const EsquemaDFe& esquemaDFe(const QString& arquivo)
{
    static std::mutex m;
    static QHash<QString, std::shared_ptr<EsquemaDFe>> cache;
    // The canonical path makes different spellings of the same file share one entry.
    const QString chave = QFileInfo(arquivo).canonicalFilePath();
    std::lock_guard<std::mutex> g(m);
    std::shared_ptr<EsquemaDFe>& item = cache[chave];
    if (!item) {
        item = std::make_shared<EsquemaDFe>();
        QStringList erros;
        const QByteArray caminho = chave.toLocal8Bit();
        xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(caminho.constData());
        xmlSchemaSetParserStructuredErrors(ctx, repassaErro, &erros);
        item->esquema = xmlSchemaParse(ctx);
        xmlSchemaFreeParserCtxt(ctx);
        if (!item->esquema)
            item->erro = QStringLiteral("Schema inválido: ") + arquivo + (erros.isEmpty() ? QString() : QStringLiteral("\r\n") + erros.join(QStringLiteral("\r\n")));
    }
    return *item;
}

}  // namespace ZUZuDFeXmlSec_cpp

using namespace ZUZuDFeXmlSec_cpp;

TDFeXmlSec::TDFeXmlSec(TDFeSSL& ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

// Inserts an empty signature element as text, parses the result, registers the IDs, finds the
// empty signature and lets xmlsec fill it. Failures found here leave as EZUZuDFeException. The
// certificate must be loaded before its key is asked for, hence the order of the first steps.
QString TDFeXmlSec::Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                            const QString& SignatureNode, const QString&, const QString& IdSignature, const QString& IdAttr)
{
    iniciaXmlSec();
    FpDFeSSL.CarregarCertificadoSeNecessario();
    const TDFeSSLCryptClass& cripto = FpDFeSSL.SSLCryptClass();
    if (!cripto.ChavePrivada() || !cripto.Certificado())
        throw EZUZuDFeException(QStringLiteral("Certificado Digital sem chave privada"));
    const QString atributo = IdSignature.isEmpty() ? QString() : QStringLiteral(" Id=\"%1\"").arg(IdSignature);
    // The signed text leaves without line breaks (NormalizarXMLAssinado): they go before the
    // digest is taken, so that what is returned is what was signed.
    QString semQuebras = semDeclaracao(ConteudoXML);
    semQuebras.remove(QLatin1Char('\r'));
    semQuebras.remove(QLatin1Char('\n'));
    const QString modelo = InserirElementoAssinatura(semQuebras, true, docElement, IdAttr, atributo, FpDFeSSL.SSLDgst);

    QString erro;
    DocXml doc = analisaXml(modelo, erro);
    if (!doc)
        throw EZUZuDFeException(QStringLiteral("Erro ao assinar: ") + erro);
    const QByteArray id = (IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr).toUtf8();
    registraIds(doc.get(), xmlDocGetRootElement(doc.get()), infElement.toUtf8(), id);
    std::vector<xmlNode*> nos;
    assinaturas(xmlDocGetRootElement(doc.get()), nomeAssinatura(SignatureNode), nos);
    xmlNode* alvo = nullptr;
    // Searched from the end, so signatures already filled are passed over: with filled, filled,
    // empty, the third is signed. With two empty ones the later is taken.
    for (auto it = nos.rbegin(); it != nos.rend() && !alvo; ++it)
        if (valorVazio(*it))
            alvo = *it;
    if (!alvo)
        throw EZUZuDFeException(QStringLiteral("Erro ao assinar: elemento de assinatura não encontrado"));

    EVP_PKEY* chave = cripto.ChavePrivada();
    // xmlSecOpenSSLEvpKeyAdopt takes over one reference. The extra one lets the certificate's
    // holder keep its own; without it the key would be freed under the holder when the context is
    // destroyed. If adoption fails, the reference is still ours and is released here.
    EVP_PKEY_up_ref(chave);
    xmlSecKeyDataPtr dados = xmlSecOpenSSLEvpKeyAdopt(chave);
    if (!dados) {
        EVP_PKEY_free(chave);
        throw EZUZuDFeException(QStringLiteral("Erro ao assinar: chave do certificado não aceita"));
    }
    std::unique_ptr<xmlSecKey, void (*)(xmlSecKeyPtr)> key(xmlSecKeyCreate(), xmlSecKeyDestroy);
    // The key data belongs to the key only after this call succeeds, so on failure it is destroyed
    // by hand.
    if (!key || xmlSecKeySetValue(key.get(), dados) < 0) {
        xmlSecKeyDataDestroy(dados);
        throw EZUZuDFeException(QStringLiteral("Erro ao assinar: chave do certificado não aceita"));
    }
    // Attaches the certificate to the key so that xmlsec can write it into the signature's X509
    // data. A duplicate is given because the key takes ownership; when it is refused, the
    // duplicate is freed and signing goes on.
    if (xmlSecKeyDataPtr x509 = xmlSecKeyEnsureData(key.get(), xmlSecOpenSSLKeyDataX509Id)) {
        X509* c = X509_dup(cripto.Certificado());
        if (c && xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, c) < 0)
            X509_free(c);
    }
    QStringList erros;
    errosXmlSec = &erros;
    std::unique_ptr<xmlSecDSigCtx, void (*)(xmlSecDSigCtxPtr)> ctx(xmlSecDSigCtxCreate(nullptr), xmlSecDSigCtxDestroy);
    if (!ctx) {
        errosXmlSec = nullptr;
        throw EZUZuDFeException(QStringLiteral("Erro ao assinar: contexto de assinatura"));
    }
    // The context owns the key from here and destroys it with itself; keeping it in the unique_ptr
    // as well would free it twice.
    ctx->signKey = key.release();
    const int rc = restringe(ctx.get()) ? xmlSecDSigCtxSign(ctx.get(), alvo) : -1;
    // Reset before the throw below, which destroys erros and would leave the thread's pointer
    // dangling.
    errosXmlSec = nullptr;
    if (rc < 0)
        throw EZUZuDFeException(QStringLiteral("Erro ao assinar: ") + (erros.isEmpty() ? QStringLiteral("falha do xmlsec") : erros.join(QStringLiteral("; "))));
    return NormalizarXMLAssinado(gravaXml(doc.get()), cripto.DadosCertificado.DERBase64);
}

// False comes with the reason in MsgErro: a schema that did not compile, a text that did not
// parse, or the validation messages, one per line. On success MsgErro is left empty.
bool TDFeXmlSec::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro)
{
    iniciaXmlSec();
    const EsquemaDFe& e = esquemaDFe(ArqSchema);
    if (!e.esquema) {
        MsgErro = e.erro;
        return false;
    }
    QString erro;
    DocXml doc = analisaXml(ConteudoXML, erro);
    if (!doc) {
        MsgErro = erro;
        return false;
    }
    QStringList erros;
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(e.esquema);
    xmlSchemaSetValidStructuredErrors(v, repassaErro, &erros);
    const int rc = xmlSchemaValidateDoc(v, doc.get());
    xmlSchemaFreeValidCtxt(v);
    // A positive rc means an invalid document and a negative one an internal failure. Both give
    // false, and this line makes sure that the user gets some text even when libxml2 reported
    // none.
    if (rc != 0 && erros.isEmpty())
        erros << QStringLiteral("Erro de validação do Schema");
    MsgErro = erros.join(QStringLiteral("\r\n"));
    return rc == 0;
}

// Document problems return false with MsgErro filled; an exception is kept for xmlsec itself
// failing to start or to create its objects. On success MsgErro is not touched. infElement and
// IdAttr must name the same element and attribute as when signing, or the reference is not found.
bool TDFeXmlSec::VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                     const QString& SignatureNode, const QString&, const QString&, const QString& IdAttr)
{
    iniciaXmlSec();
    QString erro;
    DocXml doc = analisaXml(ConteudoXML, erro);
    if (!doc) {
        MsgErro = erro;
        return false;
    }
    const QByteArray id = (IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr).toUtf8();
    registraIds(doc.get(), xmlDocGetRootElement(doc.get()), infElement.toUtf8(), id);
    std::vector<xmlNode*> nos;
    assinaturas(xmlDocGetRootElement(doc.get()), nomeAssinatura(SignatureNode), nos);
    if (nos.empty()) {
        MsgErro = QStringLiteral("Assinatura não encontrada");
        return false;
    }
    // Declared before the context, so destroyed after it: the context uses the manager while it
    // lives.
    std::unique_ptr<xmlSecKeysMngr, void (*)(xmlSecKeysMngrPtr)> mngr(xmlSecKeysMngrCreate(), xmlSecKeysMngrDestroy);
    if (!mngr || xmlSecCryptoAppDefaultKeysMngrInit(mngr.get()) < 0)
        throw EZUZuDFeException(QStringLiteral("Erro ao verificar assinatura: gerenciador de chaves"));
    QStringList erros;
    errosXmlSec = &erros;
    std::unique_ptr<xmlSecDSigCtx, void (*)(xmlSecDSigCtxPtr)> ctx(xmlSecDSigCtxCreate(mngr.get()), xmlSecDSigCtxDestroy);
    if (!ctx) {
        errosXmlSec = nullptr;
        throw EZUZuDFeException(QStringLiteral("Erro ao verificar assinatura: contexto de assinatura"));
    }
    // The signer's certificate is the one the signature carries; whether it is the company's
    // is the caller's question.
    ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
    // The signature checked is the first in document order; later ones are not examined.
    const int rc = restringe(ctx.get()) ? xmlSecDSigCtxVerify(ctx.get(), nos.front()) : -1;
    errosXmlSec = nullptr;
    if (rc < 0) {
        MsgErro = QStringLiteral("Erro ao verificar assinatura: ") + (erros.isEmpty() ? QStringLiteral("falha do xmlsec") : erros.join(QStringLiteral("; ")));
        return false;
    }
    // A non-negative rc says only that the check ran to its end; the verdict is in status.
    if (ctx->status == xmlSecDSigStatusSucceeded)
        return true;
    // Separates the two kinds of mismatch for the message. Content changed after signing fails a
    // reference's digest; a changed SignatureValue, with the content intact, leaves the references
    // good and gives the second text.
    bool digestFalhou = false;
    const xmlSecSize n = xmlSecPtrListGetSize(&ctx->signedInfoReferences);
    for (xmlSecSize i = 0; i < n; ++i) {
        auto* ref = static_cast<xmlSecDSigReferenceCtxPtr>(xmlSecPtrListGetItem(&ctx->signedInfoReferences, i));
        if (ref && ref->status != xmlSecDSigStatusSucceeded)
            digestFalhou = true;
    }
    MsgErro = digestFalhou ? QStringLiteral("Assinatura inválida: o valor do Digest não confere com o conteúdo assinado")
                           : QStringLiteral("Assinatura inválida: o valor da assinatura não confere");
    return false;
}
