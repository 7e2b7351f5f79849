/*
 * Supplies the bank list ordered by name, and tells which kinds of record still refer to an id by
 * probing the given tables for one matching row.
 */
#include "data/registrations/ConsultasCadastro.h"

#include "data/uDMClient.h"
#include "platform/Exceptions.h"

namespace consultas_cadastro {

TClientDataSet* cdsBanco()
{
    if (!DMClient2) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    return DMClient2->AddDataSet(QStringLiteral("cdsBanco"), QStringLiteral("select * from BANCO order by NOME"));
}

QStringList EmUso(const QString& coluna, int id, bool daEmpresa,
                  const std::vector<std::pair<const char*, const char*>>& tabelas)
{
    QStringList tem;
    for (const auto& [tabela, texto] : tabelas) {
        const QString t = QString::fromUtf8(texto);
        // Several tables may share one text; once it is listed, the remaining tables with that
        // text need no query.
        if (tem.contains(t)) continue;
        // Table and column become part of the statement itself, so they must be plain identifiers;
        // only the values are bound.
        const QString sql = QStringLiteral("select first 1 1 from %1 where %2 = ?").arg(QString::fromLatin1(tabela), coluna)
                            + (daEmpresa ? QStringLiteral(" and ID_EMPRESA = ?") : QString());
        // Values bind by position: the id first, then the company when its condition was appended.
        if (DMClient->Verificar_Registro_Existe(sql, daEmpresa ? QVariantList{id, DMClient->idEmpresa_DM} : QVariantList{id}))
            tem << t;
    }
    return tem;
}

}  // namespace consultas_cadastro
