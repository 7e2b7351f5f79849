/*
 * Looks up whether a once-only upgrade is recorded in the database, keeping "not made" apart from
 * "could not be read".
 */
#include "data/ReestruturaConcluida.h"

#include <QSqlError>
#include <QSqlQuery>

const char* const kEtapaPermissoesExplicitas = "PERMISSOES_EXPLICITAS";
const char* const kEtapaSenhasSalgadas = "SENHAS_SALGADAS";
const char* const kEtapaMunicipiosIbge = "MUNICIPIOS_IBGE";

std::optional<bool> EtapaConcluida(QSqlDatabase db, const QString& etapa, QString* erro)
{
    QSqlQuery q(db);
    bool ok = q.prepare(QStringLiteral("SELECT COUNT(*) FROM REESTRUTURA_CONCLUIDA WHERE ETAPA = ?"));
    if (ok) {
        q.addBindValue(etapa);
        ok = q.exec() && q.next();
    }
    if (!ok) {
        if (erro) *erro = q.lastError().text();
        return std::nullopt;
    }
    return q.value(0).toInt() > 0;
}

bool LegacyDigestsRefused(QSqlDatabase db)
{
    // A table that cannot be read gives nullopt, which counts here as an upgrade not yet made.
    const std::optional<bool> feita = EtapaConcluida(db, QString::fromLatin1(kEtapaSenhasSalgadas));
    return feita && *feita;
}
