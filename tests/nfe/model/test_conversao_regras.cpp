// The two generic look-ups on which every table-driven converter rests.
#include <gtest/gtest.h>
#include <QStringList>
#include <array>
#include <vector>

#include "nfe/model/Conversao.h"
#include "tests/nfe/model/ConversaoTestes.h"

namespace test_conversao_regras {

enum TRegraTeste { rtUm, rtDois, rtTres, rtQuatro };

// Parallel lists as a caller may hold them: the first pair is not ordinal 0, one text
// stands twice with two values, one value stands twice with two texts.
const std::array<const char*, 4> Textos = {"x", "Y", "x", "z"};
const std::array<TRegraTeste, 4> Valores = {rtDois, rtTres, rtQuatro, rtTres};

} // namespace test_conversao_regras

using namespace test_conversao_regras;

TEST(ConversaoRegras, TextToValueOverParallelLists)
{
    struct Caso { const char* texto; TRegraTeste valor; bool ok; } casos[] = {
        {"x", rtQuatro, true},   // the later of two matching pairs wins
        {"X", rtQuatro, true},   // letter case does not count
        {"y", rtTres, true},
        {"Z", rtTres, true},
        {" x", rtDois, false},   // no trimming: unknown, so the first pair's value (not ordinal 0)
        {"x ", rtDois, false},
        {"", rtDois, false},
        {"w", rtDois, false},
    };
    for (const auto& c : casos) {
        bool ok = !c.ok;
        EXPECT_EQ(StrToEnumerado(ok, QString::fromUtf8(c.texto), Textos, Valores), c.valor) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }
}

TEST(ConversaoRegras, ValueToTextOverParallelLists)
{
    EXPECT_EQ(EnumeradoToStr(rtTres, Textos, Valores), "z");  // the last pair of the value
    EXPECT_EQ(EnumeradoToStr(rtQuatro, Textos, Valores), "x");
    EXPECT_EQ(EnumeradoToStr(rtDois, Textos, Valores), "x");
    EXPECT_EQ(EnumeradoToStr(rtUm, Textos, Valores), "");      // no pair
}

TEST(ConversaoRegras, BracedListsQStringTextsAndOddLists)
{
    bool ok = false;
    // The empty text is a code of its own.
    EXPECT_EQ(StrToEnumerado(ok, QString(), {"1", ""}, {rtUm, rtDois}), rtDois);
    EXPECT_TRUE(ok);
    EXPECT_EQ(EnumeradoToStr(rtDois, {"1", ""}, {rtUm, rtDois}), "");
    EXPECT_EQ(EnumeradoToStr(rtUm, {"1", ""}, {rtUm, rtDois}), "1");

    // Texts held as QString; ASCII letters fold, the rest of the text must be equal.
    const QStringList textos = {QString::fromUtf8("Cartão"), "B"};
    const std::vector<TRegraTeste> valores = {rtTres, rtQuatro};
    EXPECT_EQ(StrToEnumerado(ok, QString::fromUtf8("CARTãO"), textos, valores), rtTres);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumerado(ok, QString::fromUtf8("CARTÃO"), textos, valores), rtTres);
    EXPECT_FALSE(ok);
    EXPECT_EQ(EnumeradoToStr(rtTres, textos, valores), QString::fromUtf8("Cartão"));

    // Empty lists: nothing found, nothing raised.
    const std::vector<const char*> semTextos;
    const std::vector<TRegraTeste> semValores;
    ok = true;
    EXPECT_EQ(StrToEnumerado(ok, "1", semTextos, semValores), rtUm);
    EXPECT_FALSE(ok);
    EXPECT_EQ(EnumeradoToStr(rtUm, semTextos, semValores), "");

    // Lists of unequal length are read up to the shorter one.
    EXPECT_EQ(StrToEnumerado(ok, "3", {"1", "2", "3"}, {rtDois, rtTres}), rtDois);
    EXPECT_FALSE(ok);
}

TEST(ConversaoRegras, TextToValueOverPairs)
{
    const TParEnumerado<TRegraTeste> pares[] = {{"a", rtTres}, {"b", rtUm}, {"A", rtQuatro}};
    bool ok = false;
    EXPECT_EQ(StrToEnumerado(ok, "a", pares), rtQuatro);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumerado(ok, "c", pares), rtTres);
    EXPECT_FALSE(ok);
    EXPECT_EQ(EnumeradoToStr(rtUm, pares), "b");
    EXPECT_EQ(EnumeradoToStr(rtDois, pares), "");
}
