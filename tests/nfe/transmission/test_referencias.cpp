// The number checks of the import, export, drawback, RECOPI and NVE references, with
// "today" fixed in June 2018 (the two-digit year 18).
#include <gtest/gtest.h>

#include <QDateTime>

#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/Clock.h"
#include "tests/support/QtPrinters.h"

namespace test_referencias {

class Referencias : public ::testing::Test {
protected:
    void SetUp() override { Clock::SetFixed(QDateTime(QDate(2018, 6, 15), QTime(10, 0))); }
    void TearDown() override { Clock::SetFixed(QDateTime()); }
};

struct Caso {
    const char* rotina;
    bool (*verifica)(const QString&);
    const char* numero;
    bool aceito;
};

TEST_F(Referencias, TabelaDasVerificacoes)
{
    const Caso casos[] = {
        // Import document with check digit: digits only, 11 or 12, "2" or "4", year 17 to 19.
        {"DocImportacaoDV", ValidarNumeroDocImportacaoDV, "218123456784", true},
        {"DocImportacaoDV", ValidarNumeroDocImportacaoDV, "41712345679", true},
        {"DocImportacaoDV", ValidarNumeroDocImportacaoDV, "2181234567-84", true},
        {"DocImportacaoDV", ValidarNumeroDocImportacaoDV, "218123456785", false},  // wrong digit
        {"DocImportacaoDV", ValidarNumeroDocImportacaoDV, "318123456780", false},  // first digit 3
        {"DocImportacaoDV", ValidarNumeroDocImportacaoDV, "220123456786", false},  // year 20
        {"DocImportacaoDV", ValidarNumeroDocImportacaoDV, "2181234567", false},    // 10 digits
        {"DocImportacaoDV", ValidarNumeroDocImportacaoDV, "", false},
        // Import declaration: 12 characters, all digits, year 17 to 19.
        {"DI", ValidarNumeroDI, "181234567890", true},
        {"DI", ValidarNumeroDI, "171234567890", true},
        {"DI", ValidarNumeroDI, "191234567890", true},
        {"DI", ValidarNumeroDI, "161234567890", false},
        {"DI", ValidarNumeroDI, "201234567890", false},
        {"DI", ValidarNumeroDI, "18123456789", false},
        {"DI", ValidarNumeroDI, "18/1234567-8", false},  // a mask is not stripped
        {"DI", ValidarNumeroDI, "1812345678", false},
        {"DI", ValidarNumeroDI, "", false},
        // Export registration: 12 digits, year 17 to 19, sequence 001 to 999.
        {"RE", ValidarNumeroRE, "180000001001", true},
        {"RE", ValidarNumeroRE, "170000001999", true},
        {"RE", ValidarNumeroRE, "180000001000", false},
        {"RE", ValidarNumeroRE, "200000001001", false},
        {"RE", ValidarNumeroRE, "1800000010011", false},
        {"RE", ValidarNumeroRE, "18000000100A", false},
        // Drawback: 9 digits (11 cut to the last 9), year 16 to 20, check digit.
        {"Drawback", ValidarNumeroDrawback, "181234564", true},
        {"Drawback", ValidarNumeroDrawback, "161234569", true},
        {"Drawback", ValidarNumeroDrawback, "201234564", true},
        {"Drawback", ValidarNumeroDrawback, "151234566", false},
        {"Drawback", ValidarNumeroDrawback, "211234567", false},
        {"Drawback", ValidarNumeroDrawback, "181234565", false},
        {"Drawback", ValidarNumeroDrawback, "99181234564", true},  // first two of 11 ignored
        {"Drawback", ValidarNumeroDrawback, "18.123.456-4", true},
        {"Drawback", ValidarNumeroDrawback, "1812345640", false},  // 10 digits
        // RECOPI: 20 digits, two check digits with weights 1 to 18 and 1 to 19.
        {"RECOPI", ValidarRECOPI, "12345678901234567837", true},
        {"RECOPI", ValidarRECOPI, "00000000000000000000", true},
        {"RECOPI", ValidarRECOPI, "1234567890123456783", false},  // 19 digits
        {"RECOPI", ValidarRECOPI, "12345678901234567838", false},
        {"RECOPI", ValidarRECOPI, "12345678901234567737", false},
        // NVE: everything.
        {"NVE", ValidarNVE, "AA0001", true},
        {"NVE", ValidarNVE, "", true},
        {"NVE", ValidarNVE, "qualquer coisa", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.verifica(QString::fromUtf8(c.numero)), c.aceito) << c.rotina << " " << c.numero;
}

TEST_F(Referencias, AnoVemDoRelogio)
{
    // The same declaration is out of range two years later.
    EXPECT_TRUE(ValidarNumeroDI(QStringLiteral("181234567890")));
    Clock::SetFixed(QDateTime(QDate(2020, 1, 2), QTime(8, 0)));
    EXPECT_FALSE(ValidarNumeroDI(QStringLiteral("181234567890")));
    EXPECT_TRUE(ValidarNumeroDI(QStringLiteral("211234567890")));
}

}  // namespace test_referencias
