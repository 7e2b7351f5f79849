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

namespace test_documentos_ie {

// The last check digit of a number changed to each other value.
QStringList ComOutroDigito(const QString& numero, qsizetype pos)
{
    QStringList r;
    for (char c = '0'; c <= '9'; ++c) {
        if (numero.at(pos) == QLatin1Char(c))
            continue;
        QString n = numero;
        n[pos] = QLatin1Char(c);
        r << n;
    }
    return r;
}

TEST(InscricaoEstadual, EachStatesRulePassesItsNumbersAndRefusesAnotherCheckDigit)
{
    // The states' published examples; the positions of their check digits.
    const struct {
        const char* uf;
        const char* ie;
        std::initializer_list<int> digitos;
    } casos[] = {
        {"AC", "0100482300112", {11, 12}}, {"AL", "240000048", {8}},     {"AP", "030123459", {8}},
        {"AM", "999999990", {8}},          {"BA", "12345663", {6, 7}},   {"BA", "100000306", {7, 8}},
        {"BA", "61234557", {6, 7}},        {"CE", "060000015", {8}},     {"DF", "0730000100109", {11, 12}},
        {"ES", "999999990", {8}},          {"GO", "109876547", {8}},     {"MA", "120000385", {8}},
        {"MT", "00130000019", {10}},       {"MT", "130000019", {8}},     {"MS", "280000006", {8}},
        {"MG", "0623079040081", {11, 12}}, {"PA", "159999995", {8}},     {"PB", "060000015", {8}},
        {"PR", "1234567850", {8, 9}},      {"PE", "032141840", {7, 8}},  {"PE", "18100100000049", {13}},
        {"PI", "012345679", {8}},          {"RJ", "99999993", {7}},      {"RN", "200400401", {8}},
        {"RN", "2000400400", {9}},         {"RS", "2243658792", {9}},    {"RO", "00000000625213", {13}},
        {"RO", "101625213", {8}},          {"RR", "240066281", {8}},     {"SC", "251040852", {8}},
        {"SP", "110042490114", {8, 11}},   {"SP", "P011004243002", {9}}, {"SE", "271234563", {8}},
        {"TO", "29010227836", {10}},       {"TO", "290227836", {8}},
    };
    for (const auto& c : casos) {
        const QString uf = QString::fromLatin1(c.uf), ie = QString::fromLatin1(c.ie);
        EXPECT_TRUE(IEConfere(ie, uf)) << c.uf << " " << c.ie;
        for (int pos : c.digitos)
            for (const QString& outro : ComOutroDigito(ie, pos))
                EXPECT_FALSE(IEConfere(outro, uf)) << c.uf << " " << outro.toStdString();
        // Another state's rule does not take it for granted: at least some refuse it.
        EXPECT_FALSE(IEConfere(ie, u"XX")) << c.ie;
    }
}

TEST(InscricaoEstadual, NumbersWhoseDigitsTheTestComputes)
{
    // The states whose digits are plain modulo 11 (weights from the right 2 up to a limit),
    // computed here with DigitoModulo11 over bases spread across the range.
    const struct {
        const char* uf;
        const char* prefixo;
        int tamanhoBase;   // digits before the first check digit
        int pesoFinal;
        int digitos;       // one or two check digits
    } estados[] = {
        {"ES", "", 8, 9, 1}, {"SC", "", 8, 9, 1}, {"CE", "", 8, 9, 1}, {"PB", "", 8, 9, 1}, {"PI", "", 8, 9, 1},
        {"SE", "", 8, 9, 1}, {"PA", "15", 8, 9, 1}, {"MA", "12", 8, 9, 1}, {"RJ", "", 7, 7, 1}, {"PR", "", 8, 7, 2},
        {"MT", "", 10, 9, 1},
    };
    for (const auto& e : estados) {
        for (quint64 semente = 1; semente < 40; ++semente) {
            QString base = QString::fromLatin1(e.prefixo) +
                           QString::number(semente * 7919 * 104729 % 100000000000ULL).rightJustified(e.tamanhoBase, QLatin1Char('0'));
            base = base.left(e.tamanhoBase);
            QString numero = base;
            for (int i = 0; i < e.digitos; ++i)
                numero += QString::number(DigitoModulo11(numero, 2, e.pesoFinal));
            EXPECT_TRUE(IEConfere(numero, QString::fromLatin1(e.uf))) << e.uf << " " << numero.toStdString();
            for (const QString& outro : ComOutroDigito(numero, numero.size() - 1))
                EXPECT_FALSE(IEConfere(outro, QString::fromLatin1(e.uf))) << e.uf << " " << outro.toStdString();
        }
    }
}

TEST(InscricaoEstadual, Boundaries)
{
    const struct {
        const char* uf;
        const char* ie;
        bool confere;
    } casos[] = {
        {"SP", "ISENTO", true},
        {"RJ", " isento ", true},
        {"SP", "110.042.490.114", true},   // masked
        {"sp", "110042490114", true},      // the state in lower case
        {"SP", "", false},
        {"SP", "11004249011X", false},
        {"SP", "11004249011", false},      // eleven digits
        {"SP", "P01100424300", false},     // a producer has twelve digits after the P
        {"RJ", "P011004243002", false},    // only São Paulo has the producer's form
        {"AC", "0200482300112", false},    // Acre begins with 01
        {"DF", "0830000100109", false},    // the Federal District with 07
        {"AL", "250000048", false},        // Alagoas with 24
        {"AL", "241000048", false},        // and a company type of 0, 3, 5, 7 or 8
        {"MA", "130000385", false},        // Maranhão with 12
        {"PA", "169999995", false},        // Pará with 15
        {"RR", "250066281", false},        // Roraima with 24
        {"RN", "210400401", false},        // Rio Grande do Norte with 20
        {"GO", "129876547", false},        // Goiás with 10, 11, 15 or 20 to 29
        {"TO", "29050227836", false},      // the old Tocantins type must be 01, 02, 03 or 99
        {"MT", "000130000019", false},     // at most eleven digits
        {"EX", "ISENTO", true},
        {"EX", "110042490114", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IEConfere(QString::fromUtf8(c.ie), QString::fromLatin1(c.uf)), c.confere) << c.uf << " " << c.ie;
}

TEST(PrefixoGTIN, TheGs1AllocationOfPrefixes)
{
    const struct {
        const char* gtin;
        bool atribuido;
    } casos[] = {
        {"7891000315507", true},    // Brazil
        {"7901234567894", true},    // Brazil, the second prefix
        {"4006381333931", true},    // Germany
        {"9780306406157", true},    // ISBN
        {"9771234567003", true},    // ISSN
        {"0012345678905", true},    // GS1 US
        {"036000291452", true},     // UPC-A, read as 0036...
        {"17891000315504", true},   // GTIN-14 of a Brazilian item
        {"96385074", true},         // EAN-8 of the Global Office
        {"2001234567893", false},   // restricted circulation 200-299
        {"2991234567890", false},
        {"0201234567899", false},   // restricted 020-029
        {"0401234567891", false},   // restricted 040-049
        {"0501234567896", false},   // coupons 050-059
        {"9811234567890", false},   // coupons 981-984
        {"9901234567890", false},   // coupons 990-999
        {"9801234567890", false},   // refund receipts
        {"1401234567890", false},   // unassigned 140-199
        {"1991234567890", false},
        {"3811234567890", false},   // unassigned between Bulgaria and Slovenia
        {"9201234567890", false},   // unassigned 920-929
        {"21234567", false},        // EAN-8 of restricted circulation
        {"01234565", false},
        {"789100031550", true},     // 12 digits: "0789..." is GS1 US
        {"SEM GTIN", false},
        {"", false},
        {"78910003155", false},     // eleven digits
    };
    for (const auto& c : casos)
        EXPECT_EQ(PrefixoGTINAtribuido(QString::fromLatin1(c.gtin)), c.atribuido) << c.gtin;
}

}  // namespace test_documentos_ie
