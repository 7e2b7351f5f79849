/*
 * Keeps a character by comparing its code unit with ASCII ranges: "Nº 12/é" becomes "N12".
 */
#include "platform/NomeArquivo.h"

QString ParteNomeArquivo(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) r += c;
    }
    return r;
}
