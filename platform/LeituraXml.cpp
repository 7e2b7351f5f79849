#include "platform/LeituraXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

namespace LeituraXml_detail {

// Called by the parser at "<!DOCTYPE name ...", before the internal subset: notes it and
// stops the parse there.
void paraNoDoctype(void* contexto, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(contexto);
    *static_cast<bool*>(ctxt->_private) = true;
    xmlStopParser(ctxt);
}

}  // namespace LeituraXml_detail

LeituraXml LerDocumentoXml(const QByteArray& texto, qsizetype limite, bool utf8)
{
    LeituraXml r;
    if (texto.size() > limite) {
        r.recusa = LeituraXml::Recusa::Tamanho;
        r.erro = QStringLiteral("texto de %1 bytes excede o limite de %2 bytes").arg(texto.size()).arg(limite);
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
    ctxt->_private = &temDoctype;
    ctxt->sax->internalSubset = LeituraXml_detail::paraNoDoctype;
    // No XML_PARSE_NOENT (entities stay unsubstituted), no XML_PARSE_DTDLOAD, no network.
    int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (utf8) opcoes |= XML_PARSE_IGNORE_ENC;
    xmlCtxtUseOptions(ctxt, opcoes);
    if (utf8) xmlSwitchEncoding(ctxt, XML_CHAR_ENCODING_UTF8);
    xmlParseChunk(ctxt, texto.constData(), int(texto.size()), 1);
    r.doc.reset(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    if (temDoctype) {
        r.recusa = LeituraXml::Recusa::Doctype;
        r.erro = QStringLiteral("declaração DOCTYPE não é aceita");
    } else if (!ctxt->wellFormed || !r.doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        r.recusa = LeituraXml::Recusa::MalFormado;
        r.erro = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("documento vazio");
    }
    xmlFreeParserCtxt(ctxt);
    if (r.recusa != LeituraXml::Recusa::Nenhuma) r.doc.reset();
    return r;
}
