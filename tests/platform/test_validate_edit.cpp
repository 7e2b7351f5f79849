// The number box: the held value is rounded half away from zero to its decimals, shown in the
// Brazilian form, and what is typed is read back the same way.
#include <gtest/gtest.h>

#include "platform/ValidateEdit.h"

TEST(ValidateEdit, HoldsItsValueRoundedToItsDecimals)
{
    TValidateEdit e(nullptr, 2);
    struct Caso { double valor; const char* texto; const char* guardado; };
    const Caso casos[] = {
        {2.675, "2,68", "2.68"},          // as written, not as the double is stored
        {-2.675, "-2,68", "-2.68"},
        {1234567.005, "1.234.567,01", "1234567.01"},
        {0.004, "0,00", "0"},
        {-0.005, "-0,01", "-0.01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        e.SetValue(c.valor);
        EXPECT_EQ(e.text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(e.AsMoney(), Money::parse(QString::fromLatin1(c.guardado)));
    }
    e.SetDecimais(0);
    e.SetValue(2.5);
    EXPECT_EQ(e.text(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(e.Value(), 3.0);
}

TEST(ValidateEdit, TypedTextIsReadBackRounded)
{
    TValidateEdit e(nullptr, 2);
    for (auto [digitado, valor] : {std::pair{"1.234,565", "1234.57"}, {"10,5", "10.5"}, {"abc", "0"}, {"7.5", "7.5"}}) {
        SCOPED_TRACE(digitado);
        e.setText(QString::fromLatin1(digitado));
        Q_EMIT e.editingFinished();
        EXPECT_EQ(e.AsMoney(), Money::parse(QString::fromLatin1(valor)));
    }
    EXPECT_EQ(e.text(), QStringLiteral("7,50"));
}

TEST(ValidateEdit, RatesAndCoefficientsKeepSixDecimals)
{
    TValidateEdit e(nullptr, 6);
    e.SetValue(0.1113265279);
    EXPECT_EQ(e.text(), QStringLiteral("0,111327"));
    EXPECT_DOUBLE_EQ(e.Value(), 0.111327);
    e.setText(QStringLiteral("1,2345675"));
    Q_EMIT e.editingFinished();
    EXPECT_DOUBLE_EQ(e.Value(), 1.234568);
    EXPECT_TRUE(e.Legivel());
    e.setText(QStringLiteral("abc"));
    Q_EMIT e.editingFinished();
    EXPECT_FALSE(e.Legivel());
    EXPECT_DOUBLE_EQ(e.Value(), 0.0);
    e.SetDecimais(2);
    e.SetValue(1.234567);
    EXPECT_EQ(e.text(), QStringLiteral("1,23"));
    EXPECT_TRUE(e.Legivel());
}
