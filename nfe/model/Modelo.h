// The frame of the NF-e document model's classes. Each class lists its properties once, in
// declaration order, as F(type, name):
//
//   #define NFE_TCIDE(F) F(Money, qBCProd) F(Money, vAliqProd) F(Money, vCIDE)
//   class TCIDE : public TPersistent { NFE_CAMPOS(TCIDE, NFE_TCIDE); };
//   NFE_ASSIGN(TCIDE)                        (in the .cpp, or `inline NFE_ASSIGN` in a header)
//
// The list declares the public members (zero, empty, 0 date-time or the first value of the
// enumeration), gives the class a static Campos(f) that calls f(name, member pointer) for
// each property in order, and declares Assign, which copies the properties in that order:
// values by value, groups and collections by their own Assign (the receiver keeps its own
// objects). A source of another class gets the base's EConvertError.
//
// Campos also lets the tests compare two models property by property.
#pragma once

#include <type_traits>

#include "platform/Persistent.h"

#define NFE_DECLARA_CAMPO(Tipo, Nome) Tipo Nome{};
#define NFE_LISTA_CAMPO(Tipo, Nome) f(#Nome, &Self::Nome);

#define NFE_CAMPOS(Classe, LISTA)                                                                                    \
public:                                                                                                              \
    LISTA(NFE_DECLARA_CAMPO)                                                                                         \
    template <class F>                                                                                               \
    static void Campos(F&& f)                                                                                        \
    {                                                                                                                \
        using Self = Classe;                                                                                         \
        LISTA(NFE_LISTA_CAMPO)                                                                                       \
    }                                                                                                                \
    void Assign(const TPersistent& Source) override

#define NFE_ASSIGN(Classe)                                                                                           \
    void Classe::Assign(const TPersistent& Source) { ::Modelo::AtribuiCampos(*this, Source); }

// A typed collection of the model: `NFE_COLECAO(TDetCollection, TDetCollectionItem);`
#define NFE_COLECAO(Colecao, Item)                                                                                   \
    class Colecao : public TCollectionOf<Item> {}

namespace Modelo {

template <class V>
void AtribuiValor(V& destino, const V& origem)
{
    if constexpr (std::is_base_of_v<TPersistent, V>)
        destino.Assign(origem);
    else
        destino = origem;
}

template <class T>
void AtribuiCampos(T& destino, const TPersistent& Source)
{
    const T* origem = dynamic_cast<const T*>(&Source);
    if (!origem)
        destino.ErroDeAtribuicao(Source);
    if (origem == &destino)
        return;
    T::Campos([&](const char*, auto membro) { AtribuiValor(destino.*membro, origem->*membro); });
}

}  // namespace Modelo
