// libxml2 checks for the texts the XML builder makes.
#pragma once

#include <QString>
#include <libxml/parser.h>

namespace XmlTestes {

// True when the text is well-formed XML. A fragment of several elements is wrapped in one root
// first.
inline bool BemFormado(const QString& texto, bool envolver = true)
{
    const QByteArray bytes = (envolver ? QStringLiteral("<raiz>") + texto + QStringLiteral("</raiz>") : texto).toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "teste.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool ok = doc != nullptr;
    xmlFreeDoc(doc);
    return ok;
}

// The text content of the first element named `nome`, as libxml2 reads it (entities resolved).
inline QString ConteudoLido(const QString& texto, const char* nome)
{
    const QByteArray bytes = (QStringLiteral("<raiz>") + texto + QStringLiteral("</raiz>")).toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "teste.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return QStringLiteral("<mal formado>");
    QString r;
    for (xmlNodePtr n = xmlDocGetRootElement(doc)->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(nome)) == 0) {
            xmlChar* c = xmlNodeGetContent(n);
            r = QString::fromUtf8(reinterpret_cast<const char*>(c));
            xmlFree(c);
            break;
        }
    xmlFreeDoc(doc);
    return r;
}

}  // namespace XmlTestes
