// The upgrades made once per database, recorded by the schema upgrade in the table
// REESTRUTURA_CONCLUIDA (one row per upgrade made).
#pragma once

#include <optional>
#include <QSqlDatabase>
#include <QString>

// Every restricted profile holds a row for each action it had none for.
extern const char* const kEtapaPermissoesExplicitas;
// The unsalted digests of older versions are taken under the salted one.
extern const char* const kEtapaSenhasSalgadas;
// The IBGE municipalities went into the municipality table.
extern const char* const kEtapaMunicipiosIbge;

// Whether the upgrade `etapa` has been made on `db`; nullopt (with the error) when the table
// cannot be read, as on a database that has not reached the step that makes it.
std::optional<bool> EtapaConcluida(QSqlDatabase db, const QString& etapa, QString* erro = nullptr);

// True once the upgrade has taken the unsalted digests of older versions under the salted
// one: from then on a bare MD5 digest, or a supervisor password kept in clear, is refused.
// Before it (an older database, before its upgrade ran) they are still accepted once.
bool LegacyDigestsRefused(QSqlDatabase db);
