/*
 * Adds to a refusal the place where the missing item is set up; with no function installed, or no
 * place found, the refusal comes back unchanged.
 */
#include "data/OndeSeDefine.h"

namespace {
TLugarDaAcao lugarDaAcao = nullptr;
}

void InstalaLugarDaAcao(TLugarDaAcao lugar) { lugarDaAcao = lugar; }

QString ComOndeSeDefine(const QString& recusa, const QString& nome, const QString& verbo)
{
    const QString lugar = lugarDaAcao ? lugarDaAcao(nome) : QString();
    if (lugar.isEmpty()) return recusa;
    const QChar quebra = recusa.contains(QLatin1Char('\r')) ? QLatin1Char('\r') : QLatin1Char('\n');
    return recusa + quebra + verbo + QStringLiteral(" em ") + lugar + QLatin1Char('.');
}
