// The tax situation code between the normal regime (CST) and the Simples Nacional
// (CSOSN), as a table of cases.
#include <gtest/gtest.h>

#include "data/sales/ConversaoCST.h"

namespace {

struct Caso {
    const char* codigo;
    const char* regime;
    const char* esperado;
    int origem;
    int situacao;
};

class ConversaoCSTCasos : public ::testing::TestWithParam<Caso> {};

TEST_P(ConversaoCSTCasos, TranslatesTheSituationAndKeepsTheOrigin)
{
    const Caso& c = GetParam();
    const ConversaoCST::TCodigoConvertido r = ConversaoCST::Converte(QString::fromUtf8(c.codigo), QString::fromUtf8(c.regime));
    EXPECT_EQ(r.codigo, QString::fromUtf8(c.esperado)) << c.codigo << " / " << c.regime;
    EXPECT_EQ(r.origem, c.origem);
    EXPECT_EQ(r.situacao, c.situacao);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ConversaoCSTCasos,
    ::testing::Values(
        // Simples Nacional ("S" and "P"): a CST becomes a CSOSN.
        Caso{"041", "S", "0300", 0, 300}, Caso{"000", "S", "0101", 0, 101}, Caso{"", "S", "0101", 0, 101},
        Caso{"   ", "P", "0101", 0, 101}, Caso{"010", "S", "0201", 0, 201}, Caso{"020", "P", "0101", 0, 101},
        Caso{"030", "S", "0203", 0, 203}, Caso{"040", "S", "0400", 0, 400}, Caso{"050", "S", "0400", 0, 400},
        Caso{"051", "S", "0400", 0, 400}, Caso{"260", "S", "2500", 2, 500}, Caso{"070", "S", "0201", 0, 201},
        Caso{"190", "S", "1900", 1, 900},
        // A code the regime has no translation for stays (here a CSOSN already, and CST 45).
        Caso{"0102", "S", "0102", 0, 102}, Caso{"045", "S", "045", 0, 45},
        // Normal regime ("R"): a CSOSN becomes a CST.
        Caso{"0500", "R", "060", 0, 60}, Caso{"0101", "R", "000", 0, 0}, Caso{"0201", "R", "010", 0, 10},
        Caso{"2203", "R", "230", 2, 30}, Caso{"0400", "R", "040", 0, 40}, Caso{"0300", "R", "041", 0, 41},
        Caso{"0900", "R", "090", 0, 90}, Caso{"0102", "R", "0102", 0, 102}, Caso{"041", "R", "041", 0, 41},
        // Any other regime keeps every code; the regime letter is read without case.
        Caso{"041", "", "041", 0, 41}, Caso{"0500", "X", "0500", 0, 500}, Caso{"041", "s", "0300", 0, 300},
        // Blanks around the code are not part of it.
        Caso{" 041 ", "S", "0300", 0, 300}));

TEST(ConversaoCST, PurchaseCodeIsKeptAsReceivedAndBlankIsZero)
{
    EXPECT_EQ(ConversaoCST::CodigoRecebido(QString()), "000");
    EXPECT_EQ(ConversaoCST::CodigoRecebido("  "), "000");
    EXPECT_EQ(ConversaoCST::CodigoRecebido("0500"), "0500");
    EXPECT_EQ(ConversaoCST::CodigoRecebido("041"), "041");
}

}  // namespace
