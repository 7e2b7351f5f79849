// The gate for XML text from outside.
#include "nfe/model/pcnXmlSeguro.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include "platform/Exceptions.h"

namespace pcnXmlSeguro_cpp {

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

}  // namespace pcnXmlSeguro_cpp

void VerificarXmlSeguro(const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EKorva(QStringLiteral("XML inválido (linha 0, coluna 0): sem memória para analisar o texto"));
    // No XML_PARSE_NOENT (entities stay unsubstituted), no XML_PARSE_DTDLOAD, no network; the
    // declared encoding is ignored, the bytes being the UTF-8 of a Unicode text.
    const int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), "documento.xml", "UTF-8", opcoes);
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        const int linha = e ? e->line : 0;
        const int coluna = e ? e->int2 : 0;
        const QString mensagem = e && e->message ? QString::fromUtf8(e->message).trimmed()
                                                 : QStringLiteral("texto vazio ou ilegível");
        xmlFreeParserCtxt(ctxt);
        pcnXmlSeguro_cpp::recusa(linha, coluna, mensagem);
    }
    const bool temDoctype = doc->intSubset != nullptr || doc->extSubset != nullptr;
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    if (temDoctype) {
        int linha = 0;
        int coluna = 0;
        qsizetype p = texto.indexOf(QLatin1String("<!DOCTYPE"));
        pcnXmlSeguro_cpp::posicao(texto, p < 0 ? 0 : p, linha, coluna);
        pcnXmlSeguro_cpp::recusa(linha, coluna, QStringLiteral("declaração DOCTYPE não é aceita"));
    }
}
