// Table rows for the converter tests: any converter becomes a function on ordinals, so one
// table can hold cases of many enumerations.
#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <vector>

#include "tests/support/QtPrinters.h"

namespace ConversaoTestes {

template <typename R, typename A>
A PrimeiroArgumento(R (*)(A));

// A value-to-text converter on the ordinal of its enumeration.
template <auto F>
QString EscreveOrdinal(int v)
{
    using E = decltype(PrimeiroArgumento(F));
    return F(static_cast<E>(v));
}

// A text-to-value converter giving the ordinal.
template <auto F>
int LeOrdinal(bool& ok, const QString& s)
{
    return int(F(ok, s));
}

// The text that every value of an enumeration gives, in the enumeration's order.
struct Escritas {
    const char* conversor;
    QString (*escreve)(int);
    std::vector<const char*> textos;
};

// One text and what it reads as.
struct Leitura {
    const char* conversor;
    int (*le)(bool&, const QString&);
    const char* texto;
    int valor;
    bool ok;
};

inline void ConfereEscritas(const std::vector<Escritas>& linhas)
{
    for (const auto& l : linhas)
        for (std::size_t i = 0; i < l.textos.size(); ++i)
            EXPECT_EQ(l.escreve(int(i)), QString::fromUtf8(l.textos[i])) << l.conversor << " of ordinal " << i;
}

inline void ConfereLeituras(const std::vector<Leitura>& casos)
{
    for (const auto& c : casos) {
        bool ok = !c.ok;  // the converter must set it either way
        const int v = c.le(ok, QString::fromUtf8(c.texto));
        EXPECT_EQ(v, c.valor) << c.conversor << " of \"" << c.texto << "\"";
        EXPECT_EQ(ok, c.ok) << c.conversor << " of \"" << c.texto << "\"";
    }
}

} // namespace ConversaoTestes

#define ESCRITA(F) #F, &ConversaoTestes::EscreveOrdinal<F>
#define LEITURA(F) #F, &ConversaoTestes::LeOrdinal<F>
