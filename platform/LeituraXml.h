// XML text from outside (a service's reply, a document it carries) read into a libxml2 tree as
// data only: without the network, without loading a DTD and without substituting entities. A
// text that carries a document type declaration is refused as soon as the parser meets it,
// before its internal subset is read (so no entity of it is ever declared or expanded), and so
// is a text above the size its caller allows.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include <libxml/tree.h>

using DocumentoXml = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

// The most attributes one element of a text from outside may carry: no real document comes near
// it, and the parser's duplicate check costs time quadratic in the attributes of one element.
constexpr int MaximoAtributosPorElemento = 256;

// The byte offset of the first start tag of `dados` with more than MaximoAtributosPorElemento
// attributes, or -1. A scan in linear time, done before any parser sees the bytes.
qsizetype ElementoComAtributosDemais(const char* dados, qsizetype tamanho);

// The refusal text of such an element.
QString MensagemAtributosDemais();

struct LeituraXml {
    enum class Recusa { Nenhuma, Doctype, Tamanho, Atributos, MalFormado };
    DocumentoXml doc{nullptr, xmlFreeDoc};  // null when refused
    Recusa recusa = Recusa::Nenhuma;
    // Why it was refused: "declaração DOCTYPE não é aceita", "texto de N bytes excede o
    // limite de M bytes", MensagemAtributosDemais(), or the parser's message for a text that is not well-formed.
    QString erro;
};

// The document of `texto`, read within `limite` bytes. `utf8`: the bytes are UTF-8 whatever
// the text's declaration says (text that was already Unicode); otherwise the declaration is
// honoured.
LeituraXml LerDocumentoXml(const QByteArray& texto, qsizetype limite, bool utf8 = false);
