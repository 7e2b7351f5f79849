// The statements of a lot refinancing and of its reversal, on the main connection inside the
// transaction the caller holds. Every value is bound; every failure raises EDatabaseError so the
// caller's transaction rolls everything back.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

class TClientDataSet;

namespace refinanciamento_sql {

using Linha = QVariantMap;

void Executa(const QString& sql, const QVariantList& values);
// An insert "... returning ID": the identifier of its own row.
int InsereComId(const QString& sql, const QVariantList& values);
// The rows of a query, column names upper case.
std::vector<Linha> Consulta(const QString& sql, const QVariantList& values);

// The columns a backup row keeps of its receivable (besides ID_LANCTO and ID_REFINANCIAMENTO).
const QStringList& ColunasBackup();
// Every visible row of the receivables list: ID and the backup columns.
std::vector<Linha> LinhasDaLista(TClientDataSet& lista);
// One LANCTO_A_REC_REFINAN row per receivable.
void GravaBackup(const std::vector<Linha>& linhas, int idRefinanciamento);
// The receivable's link to its lot (nothing when the lot is unknown or the link exists).
void VinculaLote(int idEmpresa, int idLote, int idEmpreendimento, int idLancamento);

}  // namespace refinanciamento_sql
