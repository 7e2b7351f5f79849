// The two percentage functions: one rounding to four decimals, halves to the even neighbour.
#include <gtest/gtest.h>

#include "CalcNFTestes.h"

using namespace UClsCalcNF;

TEST(CalcNFFuncoes, Percentual)
{
    struct Caso { double pct; const char* valor; const char* esperado; } casos[] = {
        {18, "35", "6.3"},
        {33.33, "100", "33.33"},
        {18, "66.67", "12.0006"},
        {12, "1.0125", "0.1215"},
        {100, "0.0001", "0.0001"},
        {0, "1000", "0"},
        // Exact halves of a ten-thousandth go to the even neighbour.
        {18, "0.2525", "0.0454"},   // 0.04545 -> 0.0454
        {18, "0.2575", "0.0464"},   // 0.04635 -> 0.0464
        {7, "0.0050", "0.0004"},    // 0.00035 -> 0.0004
        {7, "0.0150", "0.0010"},    // 0.00105 -> 0.0010
        {50, "0.0001", "0"},        // 0.00005 -> 0.0000
        {50, "0.0003", "0.0002"},   // 0.00015 -> 0.0002
        {2.5, "0.0020", "0"},       // 0.00005 -> 0.0000
        // Just off the half goes to the nearer neighbour.
        {18, "0.2526", "0.0455"},
        {18, "0.2524", "0.0454"},
        // Non-positive bases give nothing, whatever the rate.
        {18, "0", "0"},
        {18, "-100", "0"},
        {-10, "-100", "0"},
        // A negative rate of a positive base is computed.
        {-50, "100", "-50"},
        // Large amounts stay exact.
        {18, "123456789.1234", "22222222.0422"},  // 22222222.042212
    };
    for (const auto& c : casos)
        EXPECT_EQ(TFuncoes::Percentual(c.pct, M(c.valor)), M(c.esperado)) << c.pct << " % of " << c.valor;
}

TEST(CalcNFFuncoes, RetornaPercentual)
{
    struct Caso { const char* total; const char* valor; const char* esperado; } casos[] = {
        {"400", "100", "25"},
        {"400", "300", "75"},
        {"30", "10", "33.3333"},
        {"300", "200", "66.6667"},
        {"3", "2", "66.6667"},
        {"100", "100", "100"},
        {"100", "250", "250"},
        {"100", "-10", "-10"},
        // Exact halves of a ten-thousandth go to the even neighbour.
        {"200", "0.0001", "0"},        // 0.00005 -> 0.0000
        {"200", "0.0003", "0.0002"},   // 0.00015 -> 0.0002
        {"200", "0.0005", "0.0002"},   // 0.00025 -> 0.0002
        // A total that is not positive gives 0.
        {"0", "10", "0"},
        {"-100", "50", "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TFuncoes::RetornaPercentual(M(c.total), M(c.valor)), M(c.esperado)) << c.valor << " of " << c.total;
}
