// The shared checks of CPF, CNPJ and GTIN, the modulo-11 digit and the accent fold.
#include <gtest/gtest.h>

#include "platform/Documentos.h"
#include "tests/support/QtPrinters.h"

namespace test_documentos {

TEST(Documentos, CPFeCNPJ)
{
    const struct {
        const char* numero;
        bool confereCPF, confereCNPJ;
        const char* erroCPF;
        const char* erroCNPJ;
    } casos[] = {
        {"52998224725", true, false, "", "CNPJ deve ter 14 dígitos"},
        {"529.982.247-25", false, false, "", "CNPJ deve ter 14 dígitos"},
        {"52998224724", false, false, "Dígito verificador do CPF inválido", "CNPJ deve ter 14 dígitos"},
        {"11222333000181", false, true, "CPF deve ter 11 dígitos", ""},
        {"11.222.333/0001-81", false, false, "CPF deve ter 11 dígitos", ""},
        {"11222333000180", false, false, "CPF deve ter 11 dígitos", "Dígito verificador do CNPJ inválido"},
        {"00000000000", true, false, "CPF inválido: todos os dígitos são iguais", "CNPJ deve ter 14 dígitos"},
        {"00000000000000", false, true, "CPF deve ter 11 dígitos", "CNPJ inválido: todos os dígitos são iguais"},
        {"", false, false, "CPF não informado", "CNPJ não informado"},
        {"5299822472a", false, false, "CPF com caracteres inválidos", "CNPJ com caracteres inválidos"},
    };
    for (const auto& c : casos) {
        const QString n = QString::fromUtf8(c.numero);
        EXPECT_EQ(CPFConfere(n), c.confereCPF) << c.numero;
        EXPECT_EQ(CNPJConfere(n), c.confereCNPJ) << c.numero;
        EXPECT_EQ(ErroCPF(n), QString::fromUtf8(c.erroCPF)) << c.numero;
        EXPECT_EQ(ErroCNPJ(n), QString::fromUtf8(c.erroCNPJ)) << c.numero;
    }
    EXPECT_TRUE(DigitosIguais(QStringLiteral("111")));
    EXPECT_FALSE(DigitosIguais(QStringLiteral("112")));
    EXPECT_FALSE(DigitosIguais(QString()));
}

TEST(Documentos, GTIN)
{
    const struct {
        const char* gtin;
        const char* erro;
    } casos[] = {
        {"7891000315507", ""},   // EAN-13
        {"96385074", ""},        // EAN-8
        {"036000291452", ""},    // UPC-A
        {"17891000315504", ""},  // GTIN-14
        {"7891000315508", "Dígito verificador do GTIN inválido"},
        {"789100031550", "Dígito verificador do GTIN inválido"},
        {"7891000", "GTIN deve ter 8, 12, 13 ou 14 dígitos"},
        {"789100031550X", "GTIN deve conter apenas dígitos"},
        {"SEM GTIN", "GTIN deve conter apenas dígitos"},
        {"", "GTIN não informado"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ErroGTIN(QString::fromUtf8(c.gtin)), QString::fromUtf8(c.erro)) << c.gtin;
}

TEST(Documentos, DigitoModulo11)
{
    EXPECT_EQ(DigitoModulo11(QStringLiteral("3518031122233300018155001000000123112345678")), 7);
    // Weights 2 to 3 repeating: 1*2 + 1*3 + 1*2 = 7, 11 - 7 = 4.
    EXPECT_EQ(DigitoModulo11(QStringLiteral("111"), 2, 3), 4);
    EXPECT_EQ(DigitoModulo11(QStringLiteral("0")), 0);   // remainder 0
    EXPECT_EQ(DigitoModulo11(QStringLiteral("x5")), 1);  // 5 * 2 = 10, the "x" counts 0: 11 - 10
}

TEST(Documentos, Acentos)
{
    EXPECT_EQ(RemoverAcentos(QStringLiteral("Ação à Über ÿ Ñ\tº–")), QStringLiteral("Acao a Uber y N\t  "));
    EXPECT_EQ(LetraSemAcento(u'é'), QLatin1Char('e'));
    EXPECT_EQ(LetraSemAcento(u'Ç'), QLatin1Char('C'));
    EXPECT_TRUE(LetraSemAcento(u'a').isNull());
    EXPECT_TRUE(LetraSemAcento(u'º').isNull());
}

}  // namespace test_documentos
