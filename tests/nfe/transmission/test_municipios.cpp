// The municipality look-ups in the per-state municipality files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/Cp1252.h"
#include "platform/Formats.h"
#include "tests/support/QtPrinters.h"

namespace test_municipios {

class Municipios : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // Minas Gerais in UTF-8 with CR LF line ends, São Paulo in the Windows code page.
        QFile mg(pasta.filePath(QStringLiteral("MunIBGE-UF31.txt")));
        ASSERT_TRUE(mg.open(QIODevice::WriteOnly));
        mg.write(QStringLiteral("3106200 Belo Horizonte\r\n3170206 Uberlândia\r\n3170107 Uberaba\r\n").toUtf8());
        mg.close();
        WriteCp1252Lines(pasta.filePath(QStringLiteral("MunIBGE-UF35.txt")),
                         {QStringLiteral("3550308 São Paulo"), QStringLiteral("3548708 São Bernardo do Campo"),
                          QStringLiteral("3509502 Campinas")});
    }
    QTemporaryDir pasta;
};

TEST_F(Municipios, NameOfACode)
{
    const QString p = pasta.path();
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("SP"), 3550308, p), QStringLiteral("São Paulo"));
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("SP"), 3509502, p + u'/'), QStringLiteral("Campinas"));
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("MG"), 3170206, p), QStringLiteral("Uberlândia"));
    // Not in the file, another state's code, no file for the state, an unknown state.
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("SP"), 3304557, p), QString());
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("MG"), 3550308, p), QString());
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("RJ"), 3304557, p), QString());
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("XX"), 3550308, p), QString());
}

TEST_F(Municipios, CodeOfAName)
{
    const QString p = pasta.path();
    const struct {
        const char *uf, *nome;
        int codigo;
    } casos[] = {
        {"SP", "São Paulo", 3550308},
        {"SP", "SAO PAULO", 3550308},      // accents folded on both sides
        {"SP", "sao bernardo", 3548708},   // the beginning of the name
        {"SP", "São", 3550308},            // the first of the lines that begin with it
        {"MG", "uberlandia", 3170206},
        {"MG", "Uber", 3170206},
        {"SP", "Paulo", 0},                // not at the beginning of the name
        {"SP", "", 0},
        {"SP", "Belo Horizonte", 0},
        {"RJ", "Rio de Janeiro", 0},       // no file
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ObterCodigoMunicipio(QString::fromUtf8(c.nome), QString::fromUtf8(c.uf), p), c.codigo);
    }
}

// A name that is the beginning of another municipality's name listed before it (Guaraçaí,
// code 3517208, comes before Guará, 3517406, in code order) is still the municipality of
// that exact name; and a code is the line's whole code field, not a part of it.
TEST_F(Municipios, AnExactNameOrCodeWinsOverAPartOfAnother)
{
    WriteCp1252Lines(pasta.filePath(QStringLiteral("MunIBGE-UF35.txt")),
                     {QStringLiteral("3517208 Guaraçaí"), QStringLiteral("3517406 Guará"), QStringLiteral("3550308 São Paulo")});
    const QString p = pasta.path();
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("Guará"), QStringLiteral("SP"), p), 3517406);
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("GUARA"), QStringLiteral("SP"), p), 3517406);
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("Guaraçaí"), QStringLiteral("SP"), p), 3517208);
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("Guar"), QStringLiteral("SP"), p), 3517208);  // only a beginning: the first
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("SP"), 3517406, p), QStringLiteral("Guará"));
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("SP"), 355030, p), QString());
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("SP"), 0, p), QString());
    EXPECT_EQ(ObterNomeMunicipio(QStringLiteral("SP"), 17406, p), QString());
}

TEST_F(Municipios, FileNameAndUnreadableCode)
{
    EXPECT_EQ(ArquivoMunicipiosUF(QStringLiteral("SP"), QStringLiteral("/dados/mun")), QStringLiteral("/dados/mun/MunIBGE-UF35.txt"));
    EXPECT_EQ(ArquivoMunicipiosUF(QStringLiteral("AC"), QStringLiteral("/dados/mun/")), QStringLiteral("/dados/mun/MunIBGE-UF12.txt"));
    EXPECT_EQ(ArquivoMunicipiosUF(QStringLiteral("XX"), QStringLiteral("/m")), QStringLiteral("/m/MunIBGE-UF0.txt"));

    // A matching line whose code is not a number fails with the conversion error.
    WriteCp1252Lines(pasta.filePath(QStringLiteral("MunIBGE-UF33.txt")), {QStringLiteral("33A4557 Rio de Janeiro")});
    EXPECT_THROW(ObterCodigoMunicipio(QStringLiteral("Rio"), QStringLiteral("RJ"), pasta.path()), EConvertError);
}

}  // namespace test_municipios
