// The gate for XML text from outside.
#include "nfe/model/XmlSeguro.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/LeituraXml.h"

namespace XmlSeguro_detail {

[[noreturn]] void recusa(int linha, int coluna, const QString& mensagem)
{
    throw EKorva(QStringLiteral("XML inválido (linha %1, coluna %2): %3").arg(linha).arg(coluna).arg(mensagem));
}

// Line and column (1-based) of a position of the text.
void posicao(const QString& texto, qsizetype p, int& linha, int& coluna)
{
    linha = 1;
    coluna = 1;
    for (qsizetype i = 0; i < p && i < texto.size(); ++i) {
        if (texto.at(i) == u'\n') {
            ++linha;
            coluna = 1;
        } else {
            ++coluna;
        }
    }
}

// Raised by the parser when it meets a document type declaration (internal or external).
void marcaDoctype(void* dados, const xmlChar*, const xmlChar*, const xmlChar*)
{
    *static_cast<bool*>(dados) = true;
}

}  // namespace XmlSeguro_detail

void VerificarXmlSeguro(const QString& texto)
{
    // Only well-formedness is wanted: the parser runs with a SAX handler that builds no tree
    // and only notes a DOCTYPE.
    QByteArray bytes = texto.toUtf8();
    // A byte-order mark only says UTF-8, which the parser is told anyway.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.size() > TamanhoMaximoXml)
        XmlSeguro_detail::recusa(1, 1, QStringLiteral("documento de %1 bytes excede o limite de %2 bytes")
                                           .arg(FormatFloat(QStringLiteral("#,##0"), double(bytes.size())),
                                                FormatFloat(QStringLiteral("#,##0"), double(TamanhoMaximoXml))));
    const qsizetype atributos = ElementoComAtributosDemais(bytes.constData(), bytes.size());
    if (atributos >= 0) {
        const qsizetype quebra = bytes.lastIndexOf('\n', atributos);
        XmlSeguro_detail::recusa(int(bytes.left(atributos).count('\n')) + 1, int(atributos - quebra),
                                 MensagemAtributosDemais());
    }
    bool temDoctype = false;
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.internalSubset = XmlSeguro_detail::marcaDoctype;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, &temDoctype, nullptr, 0, "documento.xml");
    if (!ctxt)
        throw EKorva(QStringLiteral("XML inválido (linha 0, coluna 0): sem memória para analisar o texto"));
    // No XML_PARSE_NOENT (entities stay unsubstituted), no XML_PARSE_DTDLOAD, no network; the
    // declared encoding is ignored, the bytes being the UTF-8 of a Unicode text.
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
    xmlSwitchEncoding(ctxt, XML_CHAR_ENCODING_UTF8);
    xmlParseChunk(ctxt, bytes.constData(), int(bytes.size()), 1);
    const bool bemFormado = ctxt->wellFormed != 0 && !bytes.trimmed().isEmpty();
    int linha = 0;
    int coluna = 0;
    QString mensagem;
    if (!bemFormado) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        linha = e ? e->line : 1;
        coluna = e ? e->int2 : 1;
        mensagem = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("documento vazio");
    }
    // The parser makes a document of its own for the entities of an internal subset (even
    // with a handler that builds no tree); the context does not free it.
    if (ctxt->myDoc)
        xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    if (!bemFormado)
        XmlSeguro_detail::recusa(linha, coluna, mensagem);
    if (temDoctype) {
        qsizetype p = texto.indexOf(QLatin1String("<!DOCTYPE"));
        XmlSeguro_detail::posicao(texto, p < 0 ? 0 : p, linha, coluna);
        XmlSeguro_detail::recusa(linha, coluna, QStringLiteral("declaração DOCTYPE não é aceita"));
    }
}
