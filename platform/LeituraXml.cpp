/*
 * Checks XML text in stages, cheapest first: its size, then a linear scan of the raw bytes for
 * elements with too many attributes, and only then the libxml2 push parser. The first check that
 * fails fills recusa and erro and leaves doc null. During the parse, the document type callback
 * reports back through a flag that the parser context points to.
 */
#include "platform/LeituraXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <string_view>

namespace LeituraXml_detail {

// Called by the parser at "<!DOCTYPE name ...", before the internal subset: notes it and
// stops the parse there.
void paraNoDoctype(void* contexto, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(contexto);
    *static_cast<bool*>(ctxt->_private) = true;
    xmlStopParser(ctxt);
}

// Where `fim` begins at or after `de`, or the end of the text.
qsizetype apos(const char* d, qsizetype n, qsizetype de, std::string_view fim)
{
    const std::string_view t(d, std::size_t(n));
    const std::size_t p = t.find(fim, std::size_t(de));
    // The result lies just past the terminator, so scanning resumes after it: "-->" sought in
    // "a-->b" from 0 gives 4.
    return p == std::string_view::npos ? n : qsizetype(p + fim.size());
}

}  // namespace LeituraXml_detail

qsizetype ElementoComAtributosDemais(const char* d, qsizetype n)
{
    using LeituraXml_detail::apos;
    const std::string_view t(d, std::size_t(n));
    qsizetype i = 0;
    while (i < n) {
        const std::size_t lt = t.find('<', std::size_t(i));
        if (lt == std::string_view::npos)
            break;
        const qsizetype p = qsizetype(lt) + 1;
        const std::string_view resto = t.substr(std::size_t(p));
        if (resto.starts_with("!--")) {
            i = apos(d, n, p + 3, "-->");
        } else if (resto.starts_with("![CDATA[")) {
            i = apos(d, n, p + 8, "]]>");
        } else if (resto.starts_with("?")) {
            i = apos(d, n, p + 1, "?>");
        } else if (resto.starts_with("!") || resto.starts_with("/")) {
            // Only the "<" is skipped, so a tag nested inside a declaration is still examined.
            i = p;
        } else {
            // A start tag: every "=" outside a quoted value begins one attribute.
            int atributos = 0;
            char aspas = 0;
            qsizetype j = p;
            for (; j < n; ++j) {
                const char c = d[j];
                if (aspas) {
                    if (c == aspas)
                        aspas = 0;
                } else if (c == '"' || c == '\'') {
                    // Inside quotes only the same quote character counts, so "=", ">" or "<" in a
                    // value neither adds an attribute nor ends the tag.
                    aspas = c;
                } else if (c == '=') {
                    // With the limit at 256, the 257th "=" refuses the element.
                    if (++atributos > MaximoAtributosPorElemento)
                        return qsizetype(lt);
                } else if (c == '>' || c == '<') {
                    // Stopping at "<" as well leaves it for the outer loop, so an unclosed tag
                    // does not hide the one after it.
                    break;
                }
            }
            i = j;
        }
    }
    return -1;
}

QString MensagemAtributosDemais()
{
    return QStringLiteral("elemento com mais de %1 atributos não é aceito").arg(MaximoAtributosPorElemento);
}

LeituraXml LerDocumentoXml(const QByteArray& texto, qsizetype limite, bool utf8)
{
    LeituraXml r;
    if (texto.size() > limite) {
        r.recusa = LeituraXml::Recusa::Tamanho;
        r.erro = QStringLiteral("texto de %1 bytes excede o limite de %2 bytes").arg(texto.size()).arg(limite);
        return r;
    }
    if (ElementoComAtributosDemais(texto.constData(), texto.size()) >= 0) {
        r.recusa = LeituraXml::Recusa::Atributos;
        r.erro = MensagemAtributosDemais();
        return r;
    }
    xmlInitParser();
    // A push parser with the default tree-building handler (its user data is the parser
    // itself), whose document type callback refuses.
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, "documento.xml");
    if (!ctxt) {
        r.recusa = LeituraXml::Recusa::MalFormado;
        r.erro = QStringLiteral("sem memória para analisar o texto");
        return r;
    }
    bool temDoctype = false;
    // The flag is a local, which is enough because the context is freed before this function
    // returns.
    ctxt->_private = &temDoctype;
    ctxt->sax->internalSubset = LeituraXml_detail::paraNoDoctype;
    // No XML_PARSE_NOENT (entities stay unsubstituted), no XML_PARSE_DTDLOAD, no network.
    int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (utf8) opcoes |= XML_PARSE_IGNORE_ENC;
    xmlCtxtUseOptions(ctxt, opcoes);
    if (utf8) xmlSwitchEncoding(ctxt, XML_CHAR_ENCODING_UTF8);
    xmlParseChunk(ctxt, texto.constData(), int(texto.size()), 1);
    r.doc.reset(ctxt->myDoc);
    // The tree now belongs to r.doc alone.
    ctxt->myDoc = nullptr;
    // Tested first, so a parse stopped by the callback is reported as Doctype, whatever error the
    // parser recorded.
    if (temDoctype) {
        r.recusa = LeituraXml::Recusa::Doctype;
        r.erro = QStringLiteral("declaração DOCTYPE não é aceita");
    } else if (!ctxt->wellFormed || !r.doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        r.recusa = LeituraXml::Recusa::MalFormado;
        r.erro = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("documento vazio");
    }
    // Freed only now because the error read above lives in the context; erro already holds its own
    // copy of the message.
    xmlFreeParserCtxt(ctxt);
    // The parser can leave a partial tree for malformed text, and this drops it.
    if (r.recusa != LeituraXml::Recusa::Nenhuma) r.doc.reset();
    return r;
}
