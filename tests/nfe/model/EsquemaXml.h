// Validation of XML texts against the layout's schemas (nfe/schemas/PL_009_V4) with libxml2.
// A schema is compiled once per run and kept; each check reports the first errors.
#pragma once

#include <QString>
#include <QStringList>

namespace EsquemaXml {

// The project's source folder (KORVA_SOURCE_DIR when the test runner sets it), and the
// folder of the schema package in it.
QString PastaDoProjeto();
QString PastaEsquemas();

// The first `maximo` errors of the text against the schema file (a name inside the package,
// "procNFe_v4.00.xsd"), as "line N: message"; empty when the text is valid. A schema that
// does not compile, or a text that does not parse, is reported as an error too.
QStringList Valida(const QString& esquema, const QString& texto, int maximo = 5);

}  // namespace EsquemaXml
