// ICMS rates between states and the state codes.
#include <gtest/gtest.h>
#include <QSet>

#include "CalcNFTestes.h"

using namespace UClsCalcNF;

namespace {

// The position of each code here is the number CodEstado returns for it in the StateCodes test,
// from AC at 0 to TO at 26. EX is left out because it is not a state and has no internal rate.
const char* const Ordem[27] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                               "PB", "PR", "PE", "PI", "RN", "RS", "RJ", "RO", "RR", "SC", "SP", "SE", "TO"};

} // namespace

TEST(CalcNFEstados, RatesOfKnownPairs)
{
    // Direction matters, so ES appears on both sides: SP to ES is 7, while ES to SP is 12.
    struct Caso { const char* origem; const char* destino; double aliquota; } casos[] = {
        {"SP", "SP", 18}, {"SP", "RJ", 12}, {"SP", "BA", 7}, {"SP", "ES", 7}, {"BA", "SP", 12},
        {"RS", "RS", 17}, {"ES", "SP", 12}, {"MG", "MG", 18}, {"PR", "PR", 18}, {"RJ", "RJ", 18},
        {"SC", "SC", 17}, {"ES", "ES", 17}, {"BA", "BA", 17}, {"DF", "DF", 17}, {"AM", "PA", 12},
        {"RS", "SC", 12}, {"SC", "AM", 7}, {"MG", "ES", 7}, {"PR", "DF", 7}, {"RJ", "MG", 12},
        {"GO", "RS", 12}, {"TO", "AC", 12},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TEstados::AliquotaInterEstadual(QString::fromLatin1(c.origem), QString::fromLatin1(c.destino)),
                  c.aliquota)
            << c.origem << " -> " << c.destino;
}

// Every pair of the table follows one rule: internal 18 for MG, PR, RJ, SP and 17 elsewhere;
// 7 from the south and south-east group (without ES) to any state outside it; 12 otherwise.
TEST(CalcNFEstados, WholeTableFollowsTheRule)
{
    const QSet<QString> dezoito = {"MG", "PR", "RJ", "SP"};
    const QSet<QString> grupo = {"MG", "PR", "RS", "RJ", "SC", "SP"};
    // ES is missing on purpose: as a destination it counts as outside the group, so MG to ES gives
    // 7, and as an origin it falls to the last branch, so ES to MG gives 12.
    for (const char* o : Ordem) {
        for (const char* d : Ordem) {
            const QString uo = QString::fromLatin1(o), ud = QString::fromLatin1(d);
            double esperado;
            // The equal pair has to be tested first: SP to SP has both ends in the group and would
            // otherwise fall through to 12 instead of 18.
            if (uo == ud)
                esperado = dezoito.contains(uo) ? 18 : 17;
            else if (grupo.contains(uo) && !grupo.contains(ud))
                esperado = 7;
            else
                esperado = 12;
            // A wrong pair ends the test at once, so one broken rule does not print up to 729
            // failures.
            ASSERT_EQ(TEstados::AliquotaInterEstadual(uo, ud), esperado) << o << " -> " << d;
        }
        // With the destination omitted, the overload must give the internal rate, the same as
        // naming the origin twice.
        EXPECT_EQ(TEstados::AliquotaInterEstadual(QString::fromLatin1(o)),
                  TEstados::AliquotaInterEstadual(QString::fromLatin1(o), QString::fromLatin1(o)))
            << o;
    }
}

TEST(CalcNFEstados, TextsThatAreNotStates)
{
    // An unknown origin gives 0 whatever the destination is, as XX to zz shows; with a valid
    // origin, only EX gives 0 and other unknown destinations throw, as the next test checks. Texts
    // are not trimmed, so "SP " is no state.
    struct Caso { const char* origem; const char* destino; double aliquota; } casos[] = {
        {"sp", "SP", 0},   // letter case counts: no state, no rate
        {"", "SP", 0},     {"XX", "BA", 0}, {"SP ", "SP", 0}, {"XX", "zz", 0},
        {"SP", "EX", 0},   {"BA", "EX", 0},  // abroad: no ICMS of the operation
    };
    for (const auto& c : casos)
        EXPECT_EQ(TEstados::AliquotaInterEstadual(QString::fromLatin1(c.origem), QString::fromLatin1(c.destino)),
                  c.aliquota)
            << "'" << c.origem << "' -> '" << c.destino << "'";
    EXPECT_EQ(TEstados::AliquotaInterEstadual(QStringLiteral("sp")), 0);
    EXPECT_EQ(TEstados::AliquotaInterEstadual(QString()), 0);
    // TO is the last of the 27 codes, so a lookup that stopped one short would fail here.
    EXPECT_TRUE(TEstados::EhEstado(QStringLiteral("TO")));
    EXPECT_FALSE(TEstados::EhEstado(QStringLiteral("EX")));
}

TEST(CalcNFEstados, ADestinationThatIsNotAStateIsRefusedNotReadAsAC)
{
    // The origin stays a valid SP, since an unknown one would return 0 before the destination
    // mattered. "S" and "SPX" rule out matching by prefix.
    for (const char* destino : {"", "sp", "zz", "S", "SPX", "SP "}) {
        SCOPED_TRACE(destino);
        // A plain EXPECT_THROW would not give access to the exception, whose state and message are
        // compared below.
        try {
            TEstados::AliquotaInterEstadual(QStringLiteral("SP"), QString::fromLatin1(destino));
            ADD_FAILURE() << "accepted";
        } catch (const ECalcNFEstadoDesconhecido& e) {
            EXPECT_EQ(e.Estado(), QString::fromLatin1(destino));
            EXPECT_EQ(e.message(), QStringLiteral("Atenção...\rA UF do destinatário \"%1\" não é um estado brasileiro: o ICMS "
                                                  "não pode ser calculado.\rInforme no cadastro a sigla do estado (ou EX para o exterior).")
                                       .arg(QString::fromLatin1(destino)));
        }
    }
    // Through a note: reading its taxes stops with the message.
    TNotaFiscal nota(nullptr);
    PreparaNota(nota, crtRegimeNormal, "SP", "XX");
    TItemNF item(&nota);
    item.ValorUnitario = M("100");
    item.Quantidade = 1;
    item.CST_ICMS = cst00;
    nota.ItensNF()->Add(&nota, &item);
    // Only this read may throw: an exception while preparing the note or adding the item would
    // fail the test earlier.
    EXPECT_THROW(nota.ValoresNF()->VL_ICMS(), ECalcNFEstadoDesconhecido);
}

TEST(CalcNFEstados, StateCodes)
{
    // CodEstado returns 0 both for AC and for a text that is no state, so its result alone cannot
    // tell them apart; the IBGE code can, being 12 for AC and 0 for the others.
    struct Caso { const char* uf; qint16 cod; qint16 ibge; } casos[] = {
        {"AC", 0, 12},  {"AL", 1, 27},  {"AM", 2, 13},  {"AP", 3, 16},  {"BA", 4, 29},  {"CE", 5, 23},
        {"DF", 6, 53},  {"ES", 7, 32},  {"GO", 8, 52},  {"MA", 9, 21},  {"MT", 10, 51}, {"MS", 11, 50},
        {"MG", 12, 31}, {"PA", 13, 15}, {"PB", 14, 25}, {"PR", 15, 41}, {"PE", 16, 26}, {"PI", 17, 22},
        {"RN", 18, 24}, {"RS", 19, 43}, {"RJ", 20, 33}, {"RO", 21, 11}, {"RR", 22, 14}, {"SC", 23, 42},
        {"SP", 24, 35}, {"SE", 25, 28}, {"TO", 26, 17},
        {"sp", 0, 0},   {"", 0, 0},     {"EX", 0, 0},   {"S", 0, 0},    {"SPX", 0, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TEstados::CodEstado(QString::fromLatin1(c.uf)), c.cod) << c.uf;
        EXPECT_EQ(TEstados::CodIBGEEstado(QString::fromLatin1(c.uf)), c.ibge) << c.uf;
    }
}
