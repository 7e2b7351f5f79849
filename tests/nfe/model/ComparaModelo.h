// The differences between two NF-e models (or two groups of one), property by property, by
// path: "Det[2].Prod.comb.CIDE.vCIDE: 1.5000 <> 0.0000". Collections are compared by count
// and then item by item (zero-based, as Items counts). Empty when the two are equal.
//
// It walks the property lists of the model's classes (Modelo.h), so a property added to a
// class is compared without further work.
#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <type_traits>

#include "nfe/model/Modelo.h"
#include "platform/DateTime.h"
#include "platform/Money.h"

namespace ComparaModelo {

inline QString Texto(const QString& v) { return u'"' + v + u'"'; }
inline QString Texto(const Money& v) { return v.toSqlText(4); }
inline QString Texto(double v) { return QString::number(v, 'g', 17); }
inline QString Texto(TDateTime v) { return QString::number(v.value(), 'g', 17); }
inline QString Texto(int v) { return QString::number(v); }
template <class E>
    requires std::is_enum_v<E>
QString Texto(E v)
{
    return QString::number(int(v));
}

template <class T>
constexpr bool TemCampos = requires { T::Campos([](const char*, auto) {}); };

template <class T>
void Compara(const T& a, const T& b, const QString& caminho, QStringList& r)
{
    if constexpr (std::is_base_of_v<TPersistent, T>) {
        if constexpr (TemCampos<T>) {
            T::Campos([&](const char* nome, auto membro) {
                const QString c = caminho.isEmpty() ? QString::fromLatin1(nome) : caminho + u'.' + QLatin1String(nome);
                Compara(std::invoke(membro, a), std::invoke(membro, b), c, r);
            });
        }
        if constexpr (std::is_base_of_v<TCollection, T>) {
            if (a.Count() != b.Count())
                r << QStringLiteral("%1.Count: %2 <> %3").arg(caminho).arg(a.Count()).arg(b.Count());
            for (int i = 0; i < std::min(a.Count(), b.Count()); ++i)
                Compara(a.Items(i), b.Items(i), QStringLiteral("%1[%2]").arg(caminho).arg(i), r);
        }
    } else {
        if (!(a == b))
            r << caminho + QStringLiteral(": ") + Texto(a) + QStringLiteral(" <> ") + Texto(b);
    }
}

}  // namespace ComparaModelo

// Every property that differs between a and b, by path.
template <class T>
QStringList DiferencasModelo(const T& a, const T& b)
{
    QStringList r;
    ComparaModelo::Compara(a, b, QString(), r);
    return r;
}
