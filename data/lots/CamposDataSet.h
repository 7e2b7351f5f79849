// Small field helpers the lots, rentals and clinic data modules share: computed fields made
// in one line, and values read or written by field name (a missing or null field reads as
// empty or zero, a missing one is not written).
#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

#include "platform/ClientDataSet.h"
#include "platform/Money.h"

namespace campos_dataset {

constexpr TFieldType C = TFieldType::ftString;
constexpr TFieldType N = TFieldType::ftBCD;

inline TField& Calculado(TClientDataSet& ds, const char* nome, TFieldType tipo, int tamanho, const char* formato = "")
{
    TFieldDef d;
    d.name = QString::fromLatin1(nome);
    d.type = tipo;
    d.kind = TFieldKind::fkCalculated;
    if (tipo == N) d.precision = tamanho;
    else d.size = tamanho;
    d.displayFormat = QString::fromLatin1(formato);
    return ds.AddField(d);
}

inline void Dinheiros(TClientDataSet& ds, std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes) Calculado(ds, n, N, 2, "#,##0.00");
}

inline QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

inline Money Valor(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

inline int Inteiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

inline double Real(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney().toDouble() : 0.0;
}

inline void Poe(TClientDataSet& ds, const char* campo, const QVariant& v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetValue(v);
}

// A money field is shown to the cent and holds the cent it shows (half away from zero): a
// layout's sum of the field is then the sum of its printed lines (three instalments of
// 10.000,00 ÷ 3 sum 9.999,99, not 10.000,00).
inline void PoeDinheiro(TClientDataSet& ds, const char* campo, Money m)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetAsMoney(m.roundedHalfUp(2));
}

// The money value of one field into another of the same row.
inline void Copia(TClientDataSet& ds, const char* destino, const char* origem) { PoeDinheiro(ds, destino, Valor(ds, origem)); }

}  // namespace campos_dataset
