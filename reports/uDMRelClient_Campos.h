// Field helpers the report data module's selections share: a money field (BCD, two decimals,
// "#,##0.00"), calculated or read from the query, and a money value read from a field that
// may be missing or null.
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

}  // namespace relclient
