// File names built from what came from outside (a device's reply, a web service, a
// downloaded document, a number typed or read from a file): only the characters a key
// holds may reach the name, so no folder separator, "..", drive or control character
// ever does.
#pragma once

#include <QString>

// `texto` with every character that is not an ASCII letter or digit left out.
QString ParteNomeArquivo(const QString& texto);
