// Schema validation with libxml2.
#include "tests/nfe/model/EsquemaXml.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <memory>

namespace EsquemaXml_cpp {

// Compiles a schema file with libxml2 once per name and validates XML texts against it, giving the
// errors back as lines of text. Valida gets the schema from compilado, parses the text and runs
// the validation with repassa as the error callback. The callback's context pointer leads to an
// Erros on the caller's stack, where anota adds lines until maximo is reached and drops the rest.
struct Erros {
    QStringList linhas;
    int maximo = 5;
};

void anota(void* contexto, const xmlError* erro)
{
    auto* e = static_cast<Erros*>(contexto);
    if (!erro || e->linhas.size() >= e->maximo)
        return;
    e->linhas << QStringLiteral("line %1: %2").arg(erro->line).arg(QString::fromUtf8(erro->message).trimmed());
}

struct EsquemaCompilado {
    xmlSchemaPtr esquema = nullptr;
    QStringList erros;
    ~EsquemaCompilado()
    {
        if (esquema)
            xmlSchemaFree(esquema);
    }
};

// The error handler's pointer is const in newer libxml2 versions and not in older ones.
template <class Erro>
void repassa(void* contexto, Erro* erro)
{
    anota(contexto, erro);
}

// A failed compilation is kept as well, so later calls with that name return the same errors
// without reading the schema again. The hash holds shared pointers, so the returned reference
// stays good when a new name makes the hash move its entries.
EsquemaCompilado& compilado(const QString& nome)
{
    static QHash<QString, std::shared_ptr<EsquemaCompilado>> cache;
    auto& item = cache[nome];
    if (!item) {
        item = std::make_shared<EsquemaCompilado>();
        const QByteArray caminho = QDir(EsquemaXml::PastaEsquemas()).filePath(nome).toLocal8Bit();
        Erros erros{{}, 5};
        xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(caminho.constData());
        xmlSchemaSetParserStructuredErrors(ctx, repassa, &erros);
        item->esquema = xmlSchemaParse(ctx);
        xmlSchemaFreeParserCtxt(ctx);
        item->erros = erros.linhas;
        // Valida returns these lines when there is no schema, and an empty list would mean a valid
        // text, so a failure must leave at least one line.
        if (!item->esquema && item->erros.isEmpty())
            item->erros << QStringLiteral("schema %1 does not compile").arg(nome);
    }
    return *item;
}

}  // namespace EsquemaXml_cpp

QString EsquemaXml::PastaDoProjeto()
{
    const QString raiz = qEnvironmentVariable("KORVA_SOURCE_DIR");
    if (!raiz.isEmpty())
        return raiz;
    // Three levels up from tests/nfe/model, where this source file lies, is the project's root.
    return QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../..")));
}

QString EsquemaXml::PastaEsquemas()
{
    return QDir(PastaDoProjeto()).filePath(QStringLiteral("nfe/schemas/PL_009_V4"));
}

QStringList EsquemaXml::Valida(const QString& esquema, const QString& texto, int maximo)
{
    using namespace EsquemaXml_cpp;
    EsquemaCompilado& c = compilado(esquema);
    if (!c.esquema)
        return c.erros;
    Erros erros{{}, maximo};
    const QByteArray bytes = texto.toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "texto.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlError* erro = xmlGetLastError();
        return {QStringLiteral("not well-formed: %1").arg(erro ? QString::fromUtf8(erro->message).trimmed() : QString())};
    }
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(c.esquema);
    xmlSchemaSetValidStructuredErrors(v, repassa, &erros);
    const int resultado = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    xmlFreeDoc(doc);
    // A nonzero result with no line collected would otherwise read as valid.
    if (resultado != 0 && erros.linhas.isEmpty())
        erros.linhas << QStringLiteral("invalid (libxml2 code %1)").arg(resultado);
    return erros.linhas;
}
