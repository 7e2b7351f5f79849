// A record read back field by field from a table of (name, position, width) written
// from the bank's record layout; the table must cover the record without gaps.
#pragma once

#include <map>
#include <vector>
#include <QString>

#include "LayoutTeste.h"

namespace layoutteste {

struct CampoRegistro {
    const char* nome;
    int pos;
    int len;
};
using TabelaCampos = std::vector<CampoRegistro>;

// True when the fields follow one another from position 1 to `largura`.
inline bool CobreRegistro(const TabelaCampos& tabela, int largura)
{
    int proxima = 1;
    for (const CampoRegistro& c : tabela) {
        if (c.pos != proxima)
            return false;
        proxima += c.len;
    }
    return proxima == largura + 1;
}

inline std::map<QString, QString> LerCampos(const QString& linha, const TabelaCampos& tabela)
{
    std::map<QString, QString> r;
    for (const CampoRegistro& c : tabela)
        r[QString::fromLatin1(c.nome)] = F(linha, c.pos, c.len);
    return r;
}

}  // namespace layoutteste
