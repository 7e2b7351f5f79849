// Reads of registration tables that the registration forms and the forms naming their rows
// share: the bank list the bank lookups and the bank combos read, and the tables that still
// name a row (what refuses its deletion).
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TClientDataSet;

namespace consultas_cadastro {

// Banks (BANCO, shared): the dataset cdsBanco of the second client data module, made on
// first use with "select * from BANCO order by NOME".
TClientDataSet* cdsBanco();

// The texts of the tables (table, text) having a row whose `coluna` is `id` (of the current
// company when `daEmpresa`), each text once: what a registration row is still used by.
QStringList EmUso(const QString& coluna, int id, bool daEmpresa,
                  const std::vector<std::pair<const char*, const char*>>& tabelas);

}  // namespace consultas_cadastro
