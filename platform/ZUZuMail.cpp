/*
 * Strips markup, reads whole streams and holds the program's single mail factory.
 */
#include "platform/ZUZuMail.h"

#include <QIODevice>

QString TextoSemMarcacao(const QString& texto)
{
    QString out;
    // A closing bracket outside markup is kept; an opening one never closed drops the rest.
    bool emMarcacao = false;
    for (QChar c : texto) {
        if (c == QLatin1Char('<'))
            emMarcacao = true;
        else if (c == QLatin1Char('>') && emMarcacao)
            emMarcacao = false;
        else if (!emMarcacao)
            out += c;
    }
    return out;
}

QByteArray LerStreamInteiro(QIODevice* dados)
{
    if (!dados)
        return QByteArray();
    // A sequential device cannot seek, so only what is still unread is returned.
    if (dados->isSequential())
        return dados->readAll();
    const qint64 posicao = dados->pos();
    dados->seek(0);
    QByteArray bytes = dados->readAll();
    dados->seek(posicao);
    return bytes;
}

TFabricaZUZuMail& FabricaZUZuMail()
{
    static TFabricaZUZuMail f;
    return f;
}
