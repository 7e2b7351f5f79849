// The day offsets of a payment form's instalments (FORMACALCULO): one reading for every caller.
#include <gtest/gtest.h>

#include "data/finance/FormaCalculo.h"

namespace {

// Feeds texts to DiasLidos and compares the offsets it returns, in order. In "30/60/90" nothing
// closes the 90, so 30 and 60 come back. Empty pieces, letters and negative numbers are dropped,
// while 0 stays as a valid offset.
TEST(FormaCalculo, ANumberCountsOnlyWhenASlashClosesIt)
{
    struct Caso { const char* texto; QList<int> lidos; };
    const Caso casos[] = {
        {"30/60/90/", {30, 60, 90}},
        {"30/60/90", {30, 60}},
        {"30//60/", {30, 60}},
        {"", {}},
        {"/", {}},
        {" 0 / 15 /", {0, 15}},
        {"30/X/60/", {30, 60}},
        {"28/-5/", {28}},
    };
    for (const Caso& c : casos) EXPECT_EQ(FormaCalculo::DiasLidos(QString::fromLatin1(c.texto)), c.lidos) << c.texto;
}

TEST(FormaCalculo, InstalmentsBeyondTheOffsetsStepThirtyDaysFromThePreviousOne)
{
    // With "30/60/90" and three instalments the unclosed 90 is not read: the third offset is 60 +
    // 30.
    struct Caso { const char* texto; int parcelas; QList<int> dias; };
    const Caso casos[] = {
        {"30/60/90/", 3, {30, 60, 90}},
        {"30/60/90/", 2, {30, 60}},
        {"30/60/90", 3, {30, 60, 90}},
        {"10/", 3, {10, 40, 70}},
        {"", 2, {30, 60}},
        {"0/", 1, {0}},
        {"30/", 0, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormaCalculo::DiasDasParcelas(QString::fromLatin1(c.texto), c.parcelas), c.dias) << c.texto << " x" << c.parcelas;
    // Offsets are calendar days, not months: 31 January 2026 plus 30 days is 2 March.
    EXPECT_EQ(FormaCalculo::Vencimentos(QDate(2026, 1, 31), "30/60/90/", 3),
              (QList<QDate>{QDate(2026, 3, 2), QDate(2026, 4, 1), QDate(2026, 5, 1)}));
}

}  // namespace
