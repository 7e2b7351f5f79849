// The tax situation code of a product between the two regimes of the issuer: the
// normal-regime CST and the Simples Nacional CSOSN. A code is the origin digit
// followed by the situation ("0" + "41", "0" + "500"). No database here: the regime
// comes in as the issuer's setting ("S" and "P" Simples Nacional, "R" normal).
#pragma once

#include <QString>
#include <array>
#include <utility>

namespace ConversaoCST {

struct TCodigoConvertido {
    QString codigo;    // origin followed by the translated situation
    int origem = 0;    // the origin as a number (ID_CST_A)
    int situacao = 0;  // the translated situation as a number, 0 when empty (ID_CST_CSOSN)
};

// The situation code under the regime: a CST becomes a CSOSN under "S"/"P", a CSOSN
// becomes a CST under "R"; any other code or regime is kept.
inline QString SituacaoNoRegime(const QString& situacao, const QString& regime)
{
    using Par = std::pair<const char*, const char*>;
    static const std::array<Par, 11> paraSimples = {{{"00", "101"}, {"10", "201"}, {"20", "101"}, {"30", "203"},
                                                     {"40", "400"}, {"41", "300"}, {"50", "400"}, {"51", "400"},
                                                     {"60", "500"}, {"70", "201"}, {"90", "900"}}};
    static const std::array<Par, 7> paraNormal = {{{"101", "00"}, {"201", "10"}, {"203", "30"}, {"400", "40"},
                                                   {"300", "41"}, {"500", "60"}, {"900", "90"}}};
    const QString r = regime.trimmed().toUpper();
    if (r == QLatin1String("S") || r == QLatin1String("P")) {
        for (const Par& p : paraSimples)
            if (situacao == QLatin1String(p.first)) return QString::fromLatin1(p.second);
    } else if (r == QLatin1String("R")) {
        for (const Par& p : paraNormal)
            if (situacao == QLatin1String(p.first)) return QString::fromLatin1(p.second);
    }
    return situacao;
}

// The code as received (trimmed; empty counts as "000"), split into origin (first
// character) and situation (characters 2 to 4, trimmed), the situation translated.
inline TCodigoConvertido Converte(const QString& codigo, const QString& regime)
{
    QString c = codigo.trimmed();
    if (c.isEmpty()) c = QStringLiteral("000");
    const QString origem = c.left(1);
    const QString situacao = c.mid(1, 3).trimmed();
    TCodigoConvertido r;
    r.codigo = origem + SituacaoNoRegime(situacao, regime);
    bool ok = false;
    r.origem = origem.toInt(&ok);
    if (!ok) r.origem = 0;
    r.situacao = r.codigo.mid(1, 3).trimmed().toInt(&ok);
    if (!ok) r.situacao = 0;
    return r;
}

// The purchase code as a product keeps it: the code as received, blank as "000".
inline QString CodigoRecebido(const QString& codigo)
{
    const QString c = codigo.trimmed();
    return c.isEmpty() ? QStringLiteral("000") : codigo;
}

}  // namespace ConversaoCST
