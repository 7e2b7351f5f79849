// Text fields, rounding and truncation, e-mail check, digests, CPF, CNPJ and states.
#include <gtest/gtest.h>

#include "shell/util/uFuncoes.h"

TEST(FormatarCampo, Tabela)
{
    struct Caso { const char* texto; int tamanho; bool esquerda; QChar fill; const char* esperado; };
    const Caso casos[] = {
        {"ação", 6, true, QLatin1Char('0'), "ACAO00"},
        {"  joão da silva  ", 10, true, QLatin1Char(' '), "JOAO DA SI"},
        {"São Paulo", 12, false, QLatin1Char(' '), "   SAO PAULO"},
        {"12345678", 5, false, QLatin1Char('0'), "45678"},      // right-aligned keeps the last characters
        {"116", 6, false, QLatin1Char('0'), "000116"},
        {"x", 4, true, QLatin1Char('-'), "X   "},               // a fill that is not a letter or digit is a blank
        {"x", 4, true, QChar(), "X   "},
        {"x", 4, false, QLatin1Char('z'), "ZZZX"},              // a letter fill is upper-cased too
        {"ÀÁÂÃÄ ÇÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ", 29, true, QLatin1Char(' '), "AAAAA CEEEE IIII N OOOOO UUUU"},
        {"a?b§c¿d", 7, true, QLatin1Char(' '), "A B C D"},       // outside the allowed set: blank
        {"r$ 10,00 (dez) @#%&*_-+=|/\\{}[]:;.<>`~'\"!^", 42, true, QLatin1Char(' '),
         "R$ 10,00 (DEZ) @#%&*_-+=|/\\{}[]:;.<>`~'\"!^"},
        {"ß", 2, true, QLatin1Char('.'), "  "},                  // no upper-case form of its own: blank
        {"\tlinha\r\n", 5, true, QLatin1Char(' '), "LINHA"},
        {"abc", 0, true, QLatin1Char(' '), ""},
        {"", 3, true, QLatin1Char('9'), "999"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormatarCampo(QString::fromUtf8(c.texto), c.tamanho, c.esquerda, c.fill),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

TEST(CompletarTexto, PreencheECorta)
{
    EXPECT_EQ(CompletarTexto(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(CompletarTexto(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(CompletarTexto(QStringLiteral("ação"), 4), QString::fromUtf8("ação"));
    EXPECT_EQ(CompletarTexto(QStringLiteral("x"), 0), QString());
}

TEST(ArredondarTruncarValor, MeiosETruncagem)
{
    struct Caso { const char* modo; int casas; double valor; double esperado; };
    const Caso casos[] = {
        {"A", 0, 2.5, 3},
        {"A", 0, -2.5, -3},
        {"A", 2, 2.346, 2.35},
        {"A", 2, 2.345, 2.35},
        {"A", 2, -2.345, -2.35},
        {"A", 2, 1.005, 1.01},   // as written, not as stored in binary
        {"A", 2, 2.344, 2.34},
        {"A", 0, 0.4999, 0},
        {"T", 2, 2.349, 2.34},
        {"", 2, -2.349, -2.34},
        {"a", 1, 9.99, 9.9},     // only upper-case "A" rounds
        {"T", 2, 0.29, 0.29},    // cut as written: 0.29 stays 0.29
        {"T", 3, 12.0, 12.0},
        {"T", 0, 7.9, 7},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(ArredondarTruncarValor(QString::fromLatin1(c.modo), c.casas, c.valor), c.esperado)
            << c.modo << " " << c.casas << " " << c.valor;
}

TEST(TruncarValor, CortaOTextoDoValor)
{
    EXPECT_DOUBLE_EQ(TruncarValor(2, 2.349), 2.34);
    EXPECT_DOUBLE_EQ(TruncarValor(2, 1.1), 1.1);
    EXPECT_DOUBLE_EQ(TruncarValor(1, 4.35), 4.3);
    EXPECT_DOUBLE_EQ(TruncarValor(4, 10.0 / 3.0), 3.3333);
    EXPECT_DOUBLE_EQ(TruncarValor(2, 100), 100);
    EXPECT_DOUBLE_EQ(TruncarValor(0, 2.9), 2);
    EXPECT_DOUBLE_EQ(TruncarValor(2, -7.129), -7.12);
    EXPECT_DOUBLE_EQ(TruncarValor(2, 0.000001), 0.000001);    // "1E-6": no decimal part in its text
    EXPECT_DOUBLE_EQ(TruncarValor(2, 0.0000123), 0.0);        // "1,23E-5": the value is cut, not its text
    EXPECT_DOUBLE_EQ(TruncarValor(3, 1.5e15), 1.5e15);
}

TEST(ValidarEmail, Regras)
{
    struct Caso { const char* email; bool ok; };
    const Caso casos[] = {
        {"fulano@ab.com", true},        // two characters before the first dot of the domain
        {"fulano@a.com", false},        // a single one
        {"@exemplo.com.br", false},     // begins with the at sign
        {"fulano@", false},             // nothing after it
        {"fulano.exemplo.com", false},  // no at sign
        {"fulano@localhost", false},    // no dot in the domain part
        {"  Fulano@Exemplo.com.br  ", true},
        {"a@abc", false},
        {"a@abc.", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarEmail(QString::fromLatin1(c.email)), c.ok) << c.email;
}

TEST(CalcularMD5, ValoresConhecidos)
{
    EXPECT_EQ(CalcularMD5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(CalcularMD5(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(CalcularMD5(QStringLiteral("123456")), QStringLiteral("e10adc3949ba59abbe56e057f20f883e"));
    EXPECT_EQ(CalcularMD5(QStringLiteral("The quick brown fox jumps over the lazy dog")),
              QStringLiteral("9e107d9d372bb6826bd81d3542a419d6"));
    EXPECT_EQ(CalcularMD5(QString::fromUtf8("senhaçã")), QStringLiteral("e73530f96ea4e0660fb672e0a60219c5"));
}

TEST(ValidarCPF, Tabela)
{
    struct Caso { const char* cpf; bool ok; };
    const Caso casos[] = {
        {"529.982.247-25", true},
        {"529.982.247-24", false},   // last digit changed
        {"529.982.247-35", false},   // first check digit changed
        {"52998224725", true},       // without mask
        {"111.444.777-35", true},
        {"123.456.789-09", true},    // first remainder 1 -> digit 0
        {"987.654.321-00", true},
        {"000.000.000-00", true},    // only zeros: check digits 0
        {"111.111.111-11", true},    // repeated digits pass when the digits follow the rule
        {"222.222.222-22", true},
        {"222.222.222-23", false},
        {"529.982.247/25", true},    // any of the mask characters is skipped
        {"529.982.24-25", false},    // a digit missing
        {"1", false},
        {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarCPF(QString::fromLatin1(c.cpf)), c.ok) << c.cpf;
}

TEST(ValidarCNPJ, Tabela)
{
    struct Caso { const char* cnpj; bool ok; };
    const Caso casos[] = {
        {"11.222.333/0001-81", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-71", false},
        {"11222333000181", true},
        {"04.599.736/0001-89", true},
        {"19.100.000/0001-91", true},
        {"00.000.000/0000-00", true},
        {"11.111.111/1111-80", true},
        {"11.111.111/1111-11", false},  // repeated digits that break the rule
        {"529.982.247-25", false},      // a CPF is not a CNPJ
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarCNPJ(QString::fromLatin1(c.cnpj)), c.ok) << c.cnpj;
}

TEST(ValidarCPFCNPJ, CaracterEstranhoAntesDosDigitosLevantaErro)
{
    EXPECT_THROW(ValidarCPF(QStringLiteral("529 982 247-25")), EConvertError);
    EXPECT_THROW(ValidarCPF(QStringLiteral("   .   .   -  ")), EConvertError);
    EXPECT_THROW(ValidarCNPJ(QStringLiteral("11.222.333/0001x81")), EConvertError);
    // The check-digit positions are compared, not converted.
    EXPECT_NO_THROW(EXPECT_FALSE(ValidarCPF(QStringLiteral("529.982.247-2X"))));
}

TEST(ValidarUF, Tabela)
{
    struct Caso { const char* uf; bool ok; };
    const Caso casos[] = {
        {"", true}, {"sp", true}, {"SP", true}, {"Rj", true}, {"DF", true}, {"TO", true},
        {"RO", true}, {"FN", true}, {"EX", true},
        {"PM", false},   // inside the list, but across two codes
        {"SS", false}, {"XX", false}, {"S", false}, {"SPMG", false}, {" SP", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarUF(QString::fromLatin1(c.uf)), c.ok) << c.uf;
    // Every state in the list.
    for (const char* uf : {"SP", "MG", "RJ", "RS", "SC", "PR", "ES", "DF", "MT", "MS", "GO", "TO", "BA", "SE",
                           "AL", "PB", "PE", "MA", "RN", "CE", "PI", "PA", "AM", "AP", "AC", "RR", "RO"})
        EXPECT_TRUE(ValidarUF(QString::fromLatin1(uf))) << uf;
}

TEST(Financas, CoeficienteJurosEValorPresente)
{
    // 10 instalments at 2 % a period: 0.02 / (1 - 1.02^-10).
    EXPECT_NEAR(CalcularCoeficienteFinanciamento(10, 2.0), 0.111326527, 1e-9);
    EXPECT_NEAR(CalcularCoeficienteFinanciamento(1, 5.0), 1.05, 1e-12);
    EXPECT_DOUBLE_EQ(CalcularCoeficienteFinanciamento(4, 0.0), 0.25);
    EXPECT_DOUBLE_EQ(CalcularCoeficienteFinanciamento(0, 2.0), 0.0);

    EXPECT_DOUBLE_EQ(CalcularJurosProRata(15, 1000.0, 3.0), 15.0);
    EXPECT_DOUBLE_EQ(CalcularJurosProRata(0, 1000.0, 3.0), 0.0);
    EXPECT_NEAR(CalcularJurosProRata(10, 250.0, 1.5), 1.25, 1e-12);

    // 3 instalments of 100 at 1 %: factors 1.01, 1.0201, 1.030301;
    // terms 99.0099010, 98.0296049, 97.0590148.
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(3, -1, 0.01, 100.0), 294.10);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(3, 1, 0.01, 100.0), 97.06);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(3, 2, 0.01, 100.0), 195.09);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(3, 0, 0.01, 100.0), 0.0);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(2, -1, 0.0, 50.0), 100.0);
}
