// Field helpers the report data module's selections share: a money field (BCD, two decimals,
// "#,##0.00"), calculated or read from the query, a money value read from a field that may be
// missing or null, and the names of a product's sector and sub-sector.
#pragma once

#include <QString>

#include "platform/ClientDataSet.h"
#include "platform/Money.h"

namespace relclient {

inline void addBCD(TClientDataSet* ds, const QString& name, bool calculado = true)
{
    TFieldDef d;
    d.name = name;
    d.type = TFieldType::ftBCD;
    d.precision = 2;
    d.displayFormat = QStringLiteral("#,##0.00");
    if (calculado) d.kind = TFieldKind::fkCalculated;
    ds->AddField(d);
}

// 0 for a field that is not there or is null.
inline Money dinheiro(TClientDataSet& ds, const char* c)
{
    TField* f = ds.FindField(QString::fromLatin1(c));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// The names of a product's sector and sub-sector in the selections that join them (aliases PS
// and PSS, both left joins): a product whose row is missing keeps its items under these names.
inline QString DescricaoSetor() { return QStringLiteral("coalesce(PS.DESCRICAO, 'Sem Setor')"); }
inline QString DescricaoSubSetor() { return QStringLiteral("coalesce(PSS.DESCRICAO, 'Sem SubSetor')"); }

// The key columns of the sector sums and their group-by list, at each level of the reports: the
// names above and the ids of the stock row PE, which always has them; the products by P.
enum class NivelSetor { Setor, SetorProduto, SubSetor, SubSetorProduto };
struct ChavesSetor {
    QString colunas, grupo;
};
inline ChavesSetor ChavesDoSetor(NivelSetor nivel)
{
    ChavesSetor c{DescricaoSetor() + QStringLiteral(" as Descr_Setor, PE.ID_PRODUTOSETOR as ID_Setor"),
                  DescricaoSetor() + QStringLiteral(", PE.ID_PRODUTOSETOR")};
    if (nivel == NivelSetor::SubSetor || nivel == NivelSetor::SubSetorProduto) {
        c.colunas += QStringLiteral(", ") + DescricaoSubSetor() + QStringLiteral(" as Descr_SubSetor, PE.ID_PRODUTOSUBSETOR as ID_SubSetor");
        c.grupo += QStringLiteral(", ") + DescricaoSubSetor() + QStringLiteral(", PE.ID_PRODUTOSUBSETOR");
    }
    if (nivel == NivelSetor::SetorProduto || nivel == NivelSetor::SubSetorProduto) {
        c.colunas += QStringLiteral(", P.ID as ID_Produto, P.CODBAR, P.DESCRICAOECF");
        c.grupo += QStringLiteral(", P.ID, P.CODBAR, P.DESCRICAOECF");
    }
    return c;
}

}  // namespace relclient
