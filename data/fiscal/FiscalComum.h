// Pieces the fiscal routines of the client data modules share: whole numbers typed as
// text, the integer value of a stored text column, read-only datasets standing for SQL
// datasets, calculated fields placed after the key, and the deletions with audit rows.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "data/SqlFragment.h"
#include "platform/ClientDataSet.h"

class TDMServer;
class TDMClientBase;

namespace fiscal_comum {

// The value of a number or series typed as text ("000123", " 45 "): digits only, blanks
// around them allowed; false for anything else (empty, signs, letters, too long).
bool Inteiro(const QString& texto, qint64& valor);

// The integer value of a text column in a statement, null where the column holds anything
// but digits (so one odd row of an older database never makes the statement fail).
QString InteiroDaColuna(const QString& coluna);

// A read-only dataset `name` over the provider of the same name of the server module.
TClientDataSet* DataSetSql(TDMServer* server, const QString& name, QObject* owner, bool dbnfe = false);

// A calculated field; the key field comes first, so that the new-record handler, which
// gives the first field the generator's value, still finds the key there.
TField& Calculado(TClientDataSet& ds, const QString& nome, TFieldType tipo, int tamanho,
                  const QString& chave = QStringLiteral("ID"));

// Sets a calculated field when the dataset has it.
void Define(TClientDataSet& ds, const QString& campo, const QVariant& valor);

// The audit text of the current row: each label followed by the field's display text.
using PartesTexto = QList<std::pair<const char*, const char*>>;
QString TextoAuditoria(TClientDataSet& ds, const PartesTexto& partes);

// Selects the rows into `ds` (a scratch dataset, its fields those of the statement),
// deletes every row (or only the first with `somentePrimeira`), applies the deletion and
// then writes one "D" audit row per deleted row, in one transaction.
// 1: deleted; 0: nothing matched (no message); -1: failed (after the message, nothing
// deleted and no audit row).
int ExcluiComAuditoria(TDMServer* server, TDMClientBase& modulo, TClientDataSet& ds, const SqlFragment& selecao,
                       const PartesTexto& partes, int usuario, const QString& tabelaLog, const QString& rotulo,
                       bool somentePrimeira = false);

}  // namespace fiscal_comum
