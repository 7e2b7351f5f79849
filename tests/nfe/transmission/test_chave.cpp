// The access key, its printed form and the fiscal-document exception.
#include <gtest/gtest.h>

#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "tests/support/QtPrinters.h"

namespace test_chave {

// The modulo-11 check digit as the layout defines it: weights 2 to 9 from the right.
int DigitoEsperado(const QString& digitos43)
{
    // The running sum needs no upper guard: 43 digits of at most 9 with weights of at most 9 stay
    // below 3500.
    int soma = 0, peso = 2;
    for (int i = int(digitos43.size()) - 1; i >= 0; --i) {
        soma += (digitos43.at(i).unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0. For
    // the first key of CamposEDigito the sum is 510, 510 % 11 is 4, and the digit is 7.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

class Chave : public ::testing::Test {
protected:
    // The draw function outlives a test, and CodigoNumerico installs one that refers to a local
    // list. Setting an empty function here drops that reference even when a check fails halfway.
    void TearDown() override { DefinirSorteioCodigoNumerico({}); }
};

TEST_F(Chave, CamposEDigito)
{
    const QString chave = GerarChaveAcesso(35, EncodeDate(2018, 3, 15), QStringLiteral("11.222.333/0001-81"), 1, 123, 1,
                                           12345678, 55);
    // Read in order: state 35, year and month 1803, CNPJ 11222333000181, model 55, series 001,
    // number 000000123, emission form 1, code 12345678, check digit 7.
    EXPECT_EQ(chave, QStringLiteral("35180311222333000181550010000001231123456787"));
    EXPECT_EQ(chave.right(1).toInt(), DigitoEsperado(chave.left(43)));

    // A CPF issuer enters as three zeros and its 11 digits; fields too long keep their first
    // characters.
    const QString cpf = GerarChaveAcesso(35, EncodeDate(2018, 3, 15), QStringLiteral("529.982.247-25"), 1, 123, 1, 1, 65);
    // Offset 6 follows the two digits of the state and the four of year and month. The model
    // starts at 20, the series at 22, the number at 25 and the code at 35.
    EXPECT_EQ(cpf.mid(6, 14), QStringLiteral("00052998224725"));
    EXPECT_EQ(cpf.mid(20, 2), QStringLiteral("65"));
    EXPECT_EQ(cpf.mid(35, 8), QStringLiteral("00000001"));
    const QString longa = GerarChaveAcesso(123, EncodeDate(2018, 3, 15), QStringLiteral("1"), 1234, 1234567890, 1, 1, 55);
    EXPECT_EQ(longa.left(2), QStringLiteral("12"));
    EXPECT_EQ(longa.mid(22, 3), QStringLiteral("123"));
    EXPECT_EQ(longa.mid(25, 9), QStringLiteral("123456789"));
    // Padding and cutting must both leave 44 characters, otherwise the offsets above would shift.
    for (const QString& k : {cpf, longa}) {
        EXPECT_EQ(k.size(), 44);
        EXPECT_EQ(k.right(1).toInt(), DigitoEsperado(k.left(43)));
    }
}

TEST_F(Chave, DigitoZeroParaRestoZeroOuUm)
{
    // Search codes until both remainders 0 and 1 have been seen.
    bool viuZero = false;
    for (int codigo = 1; codigo < 200 && !viuZero; ++codigo) {
        const QString k = GerarChaveAcesso(35, EncodeDate(2018, 3, 1), QStringLiteral("11222333000181"), 1, 1, 1, codigo);
        int soma = 0, peso = 2;
        // The sum is worked out again here because DigitoEsperado returns the digit, which hides
        // whether a 0 came from remainder 0 or 1.
        for (int i = 42; i >= 0; --i) {
            soma += (k.at(i).unicode() - u'0') * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        if (soma % 11 < 2) {
            EXPECT_EQ(k.right(1), QStringLiteral("0"));
            viuZero = true;
        }
    }
    // Without this check the test would pass without having met such a remainder.
    EXPECT_TRUE(viuZero);
}

TEST_F(Chave, CodigoNumerico)
{
    // The first key uses up 0, 0 and 42, the second uses 7. The list is then empty, so the call
    // with -2 must not draw at all.
    QList<int> sorteios = {0, 0, 42, 7};
    DefinirSorteioCodigoNumerico([&sorteios] { return sorteios.takeFirst(); });
    const TDateTime d = EncodeDate(2018, 3, 15);
    const QString cnpj = QStringLiteral("11222333000181");
    // 0 draws again until the source gives a non-zero code; -1 is taken as 0.
    EXPECT_EQ(GerarChaveAcesso(35, d, cnpj, 1, 1, 1, 0).mid(35, 8), QStringLiteral("00000042"));
    EXPECT_EQ(GerarChaveAcesso(35, d, cnpj, 1, 1, 1, -1).mid(35, 8), QStringLiteral("00000007"));
    EXPECT_TRUE(sorteios.isEmpty());
    EXPECT_EQ(GerarChaveAcesso(35, d, cnpj, 1, 1, 1, -2).mid(35, 8), QStringLiteral("00000000"));
    try {
        GerarChaveAcesso(35, d, cnpj, 1, 1, 1, -3);
        ADD_FAILURE() << "-3 accepted";
    } catch (const EZUZuDFeException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Código Numérico inválido, Chave não Gerada"));
    }

    // The system's source: codes within the range, not zero.
    DefinirSorteioCodigoNumerico({});
    for (int i = 0; i < 20; ++i) {
        // toInt drops the leading zeros of the eight-digit field, so the number can be compared
        // with the range.
        const int codigo = GerarChaveAcesso(35, d, cnpj, 1, 1, 1, 0).mid(35, 8).toInt();
        EXPECT_GE(codigo, 1);
        EXPECT_LE(codigo, 99999998);
    }
}

TEST(FormatarChaveAcesso, Grupos)
{
    const QString chave = QStringLiteral("35180311222333000181550010000001231123456787");
    const QString impressa = FormatarChaveAcesso(chave);
    // 44 digits make 11 groups with 10 spaces between them: 54 characters, with no space at the
    // end.
    EXPECT_EQ(impressa.size(), 54);
    EXPECT_EQ(impressa, QStringLiteral("3518 0311 2223 3300 0181 5500 1000 0001 2311 2345 6787"));
    // The old dot and space are removed before grouping, so text that is already formatted can be
    // formatted again.
    EXPECT_EQ(FormatarChaveAcesso(QStringLiteral("3518.0311 2223")), QStringLiteral("3518 0311 2223"));
    // No digit is lost when the count is not a multiple of four.
    EXPECT_EQ(FormatarChaveAcesso(QStringLiteral("12345")), QStringLiteral("1234 5"));
    EXPECT_EQ(FormatarChaveAcesso(QStringLiteral("1")), QStringLiteral("1"));
}

TEST(EZUZuDFeException, Mensagem)
{
    // The dash and the euro sign lie outside Latin-1, so a narrowing conversion on the way would
    // change the text.
    const QString texto = QStringLiteral("Falha na comunicação – ção €");
    EXPECT_EQ(EZUZuDFeException(texto).message(), texto);
    EXPECT_EQ(EZUZuDFeException::CreateDef(texto).message(), texto);
    EXPECT_EQ(EZUZuDFeExceptionNoPrivateKey().message(), QStringLiteral("Certificado não permite Exportar Chave Privada."));
    // Handlers that catch the base type must also receive the private-key exception.
    EXPECT_THROW(throw EZUZuDFeExceptionNoPrivateKey(), EZUZuDFeException);
}

}  // namespace test_chave
