// Amounts in words.
#include <gtest/gtest.h>

#include "shell/util/uFuncoes.h"

namespace {

struct Caso {
    const char* valor;   // decimal text, read exactly as Money
    const char* texto;   // expected words (UTF-8)
};

// Going through text keeps a binary fraction from creeping into the Money value. A failed parse
// marks the test as failed but does not stop it.
Money m(const char* t)
{
    bool ok = false;
    const Money v = Money::parse(QString::fromLatin1(t), &ok);
    EXPECT_TRUE(ok) << t;
    return v;
}

}  // namespace

TEST(ValorExtenso, TabelaDeValores)
{
    // The joining word depends on what follows: 2500 takes "E" before a round hundred, 1250 takes
    // a comma because its last group has an "E" of its own. "DE" appears only when nothing stands
    // between the millions and "REAIS", so 1000000 has it and 1500000 does not.
    const Caso casos[] = {
        {"0", ""},
        {"1.00", "UM REAL "},
        {"3", "TRÊS REAIS "},
        {"0.01", "UM CENTAVO "},
        {"0.50", "CINQUENTA CENTAVOS "},
        {"100.00", "CEM REAIS "},
        {"101.00", "CENTO E UM REAIS "},
        {"1000", "UM MIL REAIS "},
        {"1001.00", "UM MIL E UM REAIS "},
        {"1250", "UM MIL, DUZENTOS E CINQUENTA REAIS "},
        {"2500", "DOIS MIL E QUINHENTOS REAIS "},
        {"1234.56", "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS "},
        {"1.999", "UM REAL E NOVENTA E NOVE CENTAVOS "},  // cents are cut, not rounded
        {"1000000.50", "UM MILHÃO DE REAIS E CINQUENTA CENTAVOS "},
        {"2000000", "DOIS MILHÕES DE REAIS "},
        {"1500000", "UM MILHÃO E QUINHENTOS MIL REAIS "},
        {"1234567.89", "UM MILHÃO, DUZENTOS E TRINTA E QUATRO MIL, QUINHENTOS E SESSENTA E SETE REAIS "
                       "E OITENTA E NOVE CENTAVOS "},
        {"1000000000000", "UM TRILHÃO DE REAIS "},
        {"2000000000.01", "DOIS BILHÕES DE REAIS E UM CENTAVO "},
        {"21", "VINTE E UM REAIS "},
        {"110.10", "CENTO E DEZ REAIS E DEZ CENTAVOS "},
        {"1100", "UM MIL E CEM REAIS "},
        {"1000.01", "UM MIL REAIS E UM CENTAVO "},
        {"2001000", "DOIS MILHÕES E UM MIL REAIS "},
        {"-5", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ValorExtenso(m(c.valor)), QString::fromUtf8(c.texto)) << c.valor;
        EXPECT_EQ(ValorExtenso(m(c.valor).toDouble()), QString::fromUtf8(c.texto)) << c.valor << " (double)";
    }
}

// 0.29 * 100 gives 28.999999999999996 in double arithmetic, so plain truncation would lose a cent
// and say twenty-eight.
TEST(ValorExtenso, DoubleCortaOsCentavosComoEscritos)
{
    // In binary these are a hair below the written value; the cents stay as written.
    EXPECT_EQ(ValorExtenso(0.29), QString::fromUtf8("VINTE E NOVE CENTAVOS "));
    EXPECT_EQ(ValorExtenso(1234.56), QString::fromUtf8(
        "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS "));
    EXPECT_EQ(ValorExtenso(4.35), QString::fromUtf8("QUATRO REAIS E TRINTA E CINCO CENTAVOS "));
}

TEST(ValorExtenso, LimitesDoIntervalo)
{
    // This is above the largest Money, about 922 trillion, so only the double overload can be
    // given it. One real more, 1e15, is out of range and yields an empty text.
    const QString maior = ValorExtenso(999999999999999.0);
    EXPECT_TRUE(maior.startsWith(QString::fromUtf8("NOVECENTOS E NOVENTA E NOVE TRILHÕES, "))) << maior.toStdString();
    EXPECT_TRUE(maior.endsWith(QString::fromUtf8(", NOVECENTOS E NOVENTA E NOVE REAIS "))) << maior.toStdString();
    // The largest amount the money type holds.
    EXPECT_EQ(ValorExtenso(Money::fromRaw(INT64_MAX)), QString::fromUtf8(
        "NOVECENTOS E VINTE E DOIS TRILHÕES, TREZENTOS E TRINTA E SETE BILHÕES, DUZENTOS E TRÊS MILHÕES, "
        "SEISCENTOS E OITENTA E CINCO MIL, QUATROCENTOS E SETENTA E SETE REAIS E CINQUENTA E OITO CENTAVOS "));
    EXPECT_EQ(ValorExtenso(1e15), QString());
}

TEST(ValorExtensoReais, TabelaDeValores)
{
    // Here the lower groups are joined by a comma even where ValorExtenso says "E": 1001 is "UM
    // MIL, UM REAIS". "TRES" has no accent. 0.125 is 12.5 cents, a tie that goes to the even 12.
    const Caso casos[] = {
        {"1", "UM REAL"},
        {"0.01", "UM CENTAVO"},
        {"0.5", "CINQUENTA CENTAVOS"},
        {"0.07", "SETE CENTAVOS"},
        {"3.03", "TRES REAIS E TRES CENTAVOS"},
        {"100", "CEM REAIS"},
        {"101", "CENTO E UM REAIS"},
        {"1000", "UM MIL REAIS"},
        {"1001", "UM MIL, UM REAIS"},
        {"1.5", "UM REAL E CINQUENTA CENTAVOS"},
        {"1234.56", "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"},
        {"1000000", "UM MILHÃO DE REAIS"},
        {"1000001", "UM MILHÃO, UM REAIS"},
        {"2000000", "DOIS MILHÕES DE REAIS"},
        {"3000000000.2", "TRES BILHÕES DE REAIS E VINTE CENTAVOS"},
        {"0.125", "DOZE CENTAVOS"},   // half to even
        {"1.999", "DOIS REAIS"},      // 99.9 cents round up into the next real
    };
    for (const Caso& c : casos) {
        const QString esperado = QString::fromUtf8(c.texto);
        EXPECT_EQ(ValorExtensoReais(m(c.valor)), esperado) << c.valor;
        EXPECT_EQ(ValorExtensoReais(m(c.valor).toDouble()), esperado) << c.valor << " (double)";
    }
}

TEST(ValorExtensoReais, ZeroEErroDeFaixa)
{
    EXPECT_EQ(ValorExtensoReais(0.0), QStringLiteral("zero"));
    EXPECT_EQ(ValorExtensoReais(Money()), QStringLiteral("zero"));
    const QString erro = QString::fromUtf8("Erro: valor superior a 999 trilhões.");
    // Past the limit this routine returns a message as its result, where ValorExtenso returns an
    // empty text.
    EXPECT_EQ(ValorExtensoReais(1e15), erro);
    const QString maior = ValorExtensoReais(999999999999999.0);
    EXPECT_TRUE(maior.startsWith(QString::fromUtf8("NOVECENTOS E NOVENTA E NOVE TRILHÕES, "))) << maior.toStdString();
    EXPECT_TRUE(maior.endsWith(QStringLiteral("NOVECENTOS E NOVENTA E NOVE REAIS")));
}

TEST(ChequeImpresso, AmountLineIsBracketedStarredAndCutTo140)
{
    const QString curta = LinhaExtensoCheque("cem reais");
    // 23 spaces, 11 characters for "(cem reais)", a space, 73 stars and a final space make 109,
    // which is under the limit of 140.
    EXPECT_EQ(curta.size(), 23 + 11 + 1 + 73 + 1);
    EXPECT_TRUE(curta.startsWith(QString(23, ' ') + "(cem reais) ***"));
    EXPECT_TRUE(curta.endsWith("* "));
    const QString longa = LinhaExtensoCheque(QString(200, 'x'));
    // After 23 spaces and the bracket there is room for 116 of the 200 letters, so the closing
    // bracket and the stars fall away.
    EXPECT_EQ(longa.size(), 140);
    EXPECT_FALSE(longa.contains('*'));
}
