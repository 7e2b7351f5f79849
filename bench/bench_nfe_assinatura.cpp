// Signing and schema-checking NF-e in the program: the 1,000 notes of 50 items that
// bench_nfe_xml writes (its saved file; it is run first when the file is missing), each
// signed by TDFeSSL::Assinar (xmlsec1 in process) and validated by TDFeSSL::Validar against
// nfe_v4.00.xsd (libxml2, the schema compiled once); against the floor of the same work
// through libxml2 and xmlsec1 called directly and plainly: the signature element put into
// the text, the text parsed, the note's Id registered, the signature made with the key loaded
// once, the signed document written out, read back and validated against the same compiled
// schema. Both sides must give every note the same digest and signature value before the
// ratio (target <= 1.5) is printed; a sample of the program's output is checked by
// "xmlsec1 --verify".
//
//     bench_nfe_assinatura [notes file]
//
// The certificate is a test company's, made for the run by openssl.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlschemas.h>
#include <string>
#include <vector>
#include <xmlsec/app.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "nfe/transmission/ZUZuDFeSSL.h"
#include "tests/support/CertificadosTeste.h"

namespace {

QString pastaEsquemas()
{
    return QStringLiteral(KORVA_SOURCE_DIR_BENCH "/nfe/schemas/PL_009_V4");
}

bool roda(const QString& programa, const QStringList& args, QString* erro = nullptr)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (erro)
            *erro = programa + QStringLiteral(": ") + p.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

bool grava(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dados) == dados.size();
}

// The text of one element, without the white space xmlsec may break base64 with.
std::string textoDe(const std::string& xml, const char* elemento)
{
    const std::string abre = std::string("<") + elemento + ">", fecha = std::string("</") + elemento + ">";
    const size_t i = xml.find(abre);
    const size_t f = i == std::string::npos ? i : xml.find(fecha, i);
    if (f == std::string::npos)
        return {};
    std::string t;
    for (size_t k = i + abre.size(); k < f; ++k)
        if (!std::isspace(static_cast<unsigned char>(xml[k])))
            t += xml[k];
    return t;
}

// The floor's signature element: enveloped, C14N, RSA-SHA1, the certificate in the key info.
std::string elementoAssinatura(const std::string& uri)
{
    const char* c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    std::string s = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod Algorithm=\"";
    s += c14n;
    s += "\" /><SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" /><Reference URI=\"#";
    s += uri;
    s += "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" /><Transform Algorithm=\"";
    s += c14n;
    s += "\" /></Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" /><DigestValue></DigestValue>"
         "</Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate>"
         "</X509Data></KeyInfo></Signature>";
    return s;
}

xmlNode* elementoNomeado(xmlNode* n, const char* nome)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (std::strcmp(reinterpret_cast<const char*>(n->name), nome) == 0)
            return n;
        if (xmlNode* achado = elementoNomeado(n->children, nome))
            return achado;
    }
    return nullptr;
}

// One note through the floor: signed text out, or empty on any failure; *valida is the
// schema's verdict on the signed text read back.
std::string assinaEValidaPiso(const std::string& nota, xmlSecKeyPtr chave, xmlSchemaPtr esquema, bool* valida)
{
    *valida = false;
    const size_t pId = nota.find("Id=\"");
    const size_t fId = pId == std::string::npos ? pId : nota.find('"', pId + 4);
    const size_t fim = nota.rfind("</NFe>");
    if (fId == std::string::npos || fim == std::string::npos)
        return {};
    std::string modelo = nota;
    modelo.insert(fim, elementoAssinatura(nota.substr(pId + 4, fId - pId - 4)));
    xmlDocPtr doc = xmlReadMemory(modelo.data(), int(modelo.size()), "nota.xml", "UTF-8", XML_PARSE_NONET);
    if (!doc)
        return {};
    std::string assinada;
    xmlNode* inf = elementoNomeado(xmlDocGetRootElement(doc), "infNFe");
    xmlAttr* id = inf ? xmlHasProp(inf, BAD_CAST "Id") : nullptr;
    xmlNode* assinatura = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
    if (id && assinatura) {
        xmlChar* valor = xmlNodeListGetString(doc, id->children, 1);
        xmlAddID(nullptr, doc, valor, id);
        xmlFree(valor);
        xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
        ctx->signKey = xmlSecKeyDuplicate(chave);
        if (xmlSecDSigCtxSign(ctx, assinatura) >= 0) {
            xmlChar* texto = nullptr;
            int tamanho = 0;
            xmlDocDumpMemoryEnc(doc, &texto, &tamanho, "UTF-8");
            assinada.assign(reinterpret_cast<const char*>(texto), size_t(tamanho));
            xmlFree(texto);
        }
        xmlSecDSigCtxDestroy(ctx);
    }
    xmlFreeDoc(doc);
    if (assinada.empty())
        return {};
    xmlDocPtr lida = xmlReadMemory(assinada.data(), int(assinada.size()), "nota.xml", "UTF-8", XML_PARSE_NONET);
    if (lida) {
        xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
        *valida = xmlSchemaValidateDoc(v, lida) == 0;
        xmlSchemaFreeValidCtxt(v);
        xmlFreeDoc(lida);
    }
    return assinada;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString arquivo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("korva-nfe-1000x50.xml"));
    if (!QFile::exists(arquivo)) {
        QString erro;
        const QString escritor = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_nfe_xml");
        printf("writing the notes with %s\n", qPrintable(escritor));
        if (!roda(escritor, {arquivo}, &erro)) {
            fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot read %s\n", qPrintable(arquivo));
        return 1;
    }
    std::vector<QString> notas;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (!linha.trimmed().isEmpty())
            notas.push_back(QString::fromUtf8(linha.trimmed()));
    const CertificadosTeste& c = CertificadosTeste::Get();
    if (!c.ok) {
        fprintf(stderr, "test certificates: %s\n", qPrintable(c.erro));
        return 1;
    }
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsXmlSec);
    ssl.SetArquivoPFX(c.pfxEmpresa);
    ssl.SetSenha(c.senhaPfx.toUtf8());
    ssl.CarregarCertificado();
    const QString esquema = pastaEsquemas() + QStringLiteral("/nfe_v4.00.xsd");

    // In process: sign and validate every note, best of three rounds.
    std::vector<QString> assinadas(notas.size());
    int invalidas = 0;
    QString primeiroErro;
    const double tempoProcesso = MelhorTempoMs(3, [&] {
        invalidas = 0;
        for (size_t i = 0; i < notas.size(); ++i) {
            assinadas[i] = ssl.Assinar(notas[i], QStringLiteral("NFe"), QStringLiteral("infNFe"));
            QString erro;
            if (!ssl.Validar(assinadas[i], esquema, erro)) {
                if (primeiroErro.isEmpty())
                    primeiroErro = erro;
                ++invalidas;
            }
        }
    });

    // The floor: the key and its certificate loaded once (the program has them loaded), the
    // schema compiled once, then every note signed and validated by the libraries directly.
    // The program's first call started the libraries.
    xmlSecKeyPtr chavePiso = xmlSecCryptoAppKeyLoad(c.keyEmpresa.toLocal8Bit().constData(), xmlSecKeyDataFormatPem, nullptr,
                                                    nullptr, nullptr);
    if (!chavePiso
        || xmlSecCryptoAppKeyCertLoad(chavePiso, c.certEmpresa.toLocal8Bit().constData(), xmlSecKeyDataFormatPem) < 0) {
        fprintf(stderr, "the floor cannot load the test key\n");
        return 1;
    }
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(esquema.toLocal8Bit().constData());
    xmlSchemaPtr esquemaPiso = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (!esquemaPiso) {
        fprintf(stderr, "the floor cannot compile %s\n", qPrintable(esquema));
        return 1;
    }
    std::vector<std::string> textos;
    for (const QString& n : notas)
        textos.push_back(n.toStdString());
    std::vector<std::string> assinadasPiso(textos.size());
    int invalidasPiso = 0;
    const double tempoPiso = MelhorTempoMs(3, [&] {
        invalidasPiso = 0;
        for (size_t i = 0; i < textos.size(); ++i) {
            bool valida = false;
            assinadasPiso[i] = assinaEValidaPiso(textos[i], chavePiso, esquemaPiso, &valida);
            if (!valida)
                ++invalidasPiso;
        }
    });
    xmlSchemaFree(esquemaPiso);
    xmlSecKeyDestroy(chavePiso);

    // Both sides signed the same content with the same key: the same digest and signature value.
    int diferentes = 0;
    for (size_t i = 0; i < notas.size(); ++i) {
        const std::string programa = assinadas[i].toStdString();
        const std::string piso = assinadasPiso[i];
        const std::string digest = textoDe(programa, "DigestValue"), valor = textoDe(programa, "SignatureValue");
        if (digest.empty() || valor.empty() || digest != textoDe(piso, "DigestValue") || valor != textoDe(piso, "SignatureValue")) {
            if (diferentes == 0)
                fprintf(stderr, "note %zu: the floor's signature differs from the program's\n", i);
            ++diferentes;
        }
    }

    // A sample of the program's output verifies with the tools, trusting the tests' authority.
    QTemporaryDir dir;
    int verificadas = 0, amostra = 0;
    for (size_t i = 0; i < assinadas.size(); i += std::max<size_t>(1, assinadas.size() / 5)) {
        const QString arq = dir.filePath(QStringLiteral("programa-%1.xml").arg(i));
        grava(arq, assinadas[i].toUtf8());
        ++amostra;
        if (roda(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), c.ca, QStringLiteral("--id-attr:Id"),
                                             QStringLiteral("infNFe"), arq}))
            ++verificadas;
    }

    printf("notes: %zu of %lld bytes on average\n", notas.size(),
           (long long)(notas.empty() ? 0 : assinadas[0].toUtf8().size()));
    printf("in process (sign + validate): %.1f ms, %.1f notes/s, %d refused by the schema\n", tempoProcesso,
           1000.0 * double(notas.size()) / tempoProcesso, invalidas);
    printf("floor (libxml2 + xmlsec1 directly): %.1f ms, %.1f notes/s, %d refused, %d signatures differ\n", tempoPiso,
           1000.0 * double(notas.size()) / tempoPiso, invalidasPiso, diferentes);
    if (invalidas == 0 && invalidasPiso == 0 && diferentes == 0)
        printf("ratio in process / floor: %.2f (target <= 1.5)\n", tempoProcesso / tempoPiso);
        LinhaDaRazao("in process / floor", tempoProcesso / tempoPiso, 1.5);
    printf("sample verified by xmlsec1 --verify: %d of %d\n", verificadas, amostra);
    if (!primeiroErro.isEmpty())
        printf("first schema error: %s\n", qPrintable(primeiroErro));
    return invalidas == 0 && invalidasPiso == 0 && diferentes == 0 && verificadas == amostra ? 0 : 1;
}
