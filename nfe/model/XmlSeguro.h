// The gate every reader of XML text from outside passes first: libxml2 parses the text
// without the network, without loading a DTD and without substituting entities. A text that
// is not well-formed, or that carries a document type declaration, is refused before any
// value is read out of it.
#pragma once

#include <QString>

// The largest XML text (UTF-8 bytes) libxml2 reads without its "huge" option: a longer text is
// refused in this program's words before it is parsed, and a longer NF-e file before it is read.
constexpr qsizetype TamanhoMaximoXml = 10000000;

// Raises EKorva "XML inválido (linha N, coluna M): " followed by the parser's message when
// the text is not one well-formed XML document, when it holds a DOCTYPE or when its UTF-8 is
// longer than TamanhoMaximoXml ("documento de N bytes excede o limite de 10.000.000 bytes"),
// or when one element carries more attributes than MaximoAtributosPorElemento (refused before
// the parser sees it). The text is
// parsed as UTF-8 whatever its declaration says (it is already Unicode here); a leading
// byte-order mark is accepted.
void VerificarXmlSeguro(const QString& texto);
