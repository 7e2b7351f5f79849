// The gate every reader of XML text from outside passes first: libxml2 parses the text
// without the network, without loading a DTD and without substituting entities. A text that
// is not well-formed, or that carries a document type declaration, is refused before any
// value is read out of it.
#pragma once

#include <QString>

// Raises EKorva "XML inválido (linha N, coluna M): " followed by the parser's message when
// the text is not one well-formed XML document or when it holds a DOCTYPE. The text is
// parsed as UTF-8 whatever its declaration says (it is already Unicode here); a leading
// byte-order mark is accepted.
void VerificarXmlSeguro(const QString& texto);
