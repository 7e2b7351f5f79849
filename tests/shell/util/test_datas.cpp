// Date routines and their messages.
#include <gtest/gtest.h>

#include "tests/support/ScriptedDialogs.h"
#include "platform/DateTime.h"
#include "shell/util/uFuncoes.h"

namespace {
TDateTime d(int ano, int mes, int dia) { return EncodeDate(ano, mes, dia); }
}

TEST(DiasEntreDatas, PassosDeUmDia)
{
    EXPECT_EQ(DiasEntreDatas(d(2026, 3, 10), d(2026, 3, 1)), 9);
    EXPECT_EQ(DiasEntreDatas(d(2026, 3, 1), d(2026, 3, 10)), -9);
    EXPECT_EQ(DiasEntreDatas(d(2026, 3, 1), d(2026, 3, 1)), 0);
    EXPECT_EQ(DiasEntreDatas(d(2024, 3, 1), d(2024, 2, 1)), 29);    // leap year
    EXPECT_EQ(DiasEntreDatas(d(2026, 1, 1), d(2025, 12, 31)), 1);
    // A part of a day is a whole step.
    EXPECT_EQ(DiasEntreDatas(d(2026, 3, 10) + 0.25, d(2026, 3, 1)), 10);
    EXPECT_EQ(DiasEntreDatas(d(2026, 3, 1), d(2026, 3, 10) + 0.25), -10);
    EXPECT_EQ(DiasEntreDatas(d(2026, 3, 1) + 0.5, d(2026, 3, 1)), 1);
    // The same time of day on both dates: whole days, whatever the binary remainders.
    const TDateTime t1 = EncodeDateTime(2026, 3, 1, 8, 20, 0);
    const TDateTime t2 = EncodeDateTime(2026, 3, 10, 8, 20, 0);
    EXPECT_EQ(DiasEntreDatas(t2, t1), 9);
    EXPECT_EQ(DiasEntreDatas(t1, t2), -9);
}

TEST(ValidarData, DataOuMascaraVazia)
{
    ScopedScriptedDialogs dlg;
    EXPECT_TRUE(ValidarData(QStringLiteral("  /  /    ")));
    EXPECT_TRUE(ValidarData(QStringLiteral("29/02/2024")));
    EXPECT_TRUE(ValidarData(QStringLiteral("01/12/2026")));
    EXPECT_TRUE(dlg->shown.empty());

    for (const char* ruim : {"31/02/2026", "29/02/2025", "aa/bb/cccc", "13/13/2026", "  /  /2026"}) {
        dlg->clear();
        EXPECT_FALSE(ValidarData(QString::fromLatin1(ruim))) << ruim;
        ASSERT_EQ(dlg->shown.size(), 1u) << ruim;
        EXPECT_EQ(dlg->lastText(), QString::fromUtf8("Atenção...a data digitada é inválida!"));
    }
}

TEST(ValidarPeriodo, InicioDepoisDoFim)
{
    ScopedScriptedDialogs dlg;
    EXPECT_TRUE(ValidarPeriodo(d(2026, 1, 1), d(2026, 1, 31)));
    EXPECT_TRUE(ValidarPeriodo(d(2026, 1, 1), d(2026, 1, 1)));
    EXPECT_TRUE(dlg->shown.empty());
    EXPECT_FALSE(ValidarPeriodo(d(2026, 2, 1), d(2026, 1, 31)));
    ASSERT_EQ(dlg->shown.size(), 1u);
    EXPECT_EQ(dlg->lastText(), QString::fromUtf8("Atenção... data inicio deve ser menor ou igual a data final."));
}

TEST(NomeMesDiaDaSemana, Nomes)
{
    const char* meses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                           "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(NomeMes(m), QString::fromUtf8(meses[m - 1]));
    EXPECT_EQ(NomeMes(0), QString());
    EXPECT_EQ(NomeMes(13), QString());

    // 13/12/2026 is a Sunday.
    const char* dias[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DiaDaSemana(d(2026, 12, 13 + i)), QString::fromUtf8(dias[i]));
    EXPECT_EQ(DiaDaSemana(d(2026, 12, 16) + 0.75), QStringLiteral("Quarta"));
    EXPECT_EQ(DiaDaSemana(TDateTime(0.0)), QStringLiteral("---"));
    EXPECT_EQ(DiaDaSemana(TDateTime(-3.0)), QStringLiteral("---"));
    EXPECT_EQ(DiaDaSemana(TDateTime(1.0)), QStringLiteral("Domingo"));  // 31/12/1899
}

// Whole years by the calendar: the age goes up on the birthday, not days before it.
TEST(CalcularIdade, AnosInteirosPeloCalendario)
{
    const TDateTime ref = d(2026, 12, 16);
    struct Caso { TDateTime nascimento; int idade; };
    const Caso casos[] = {
        {ref - 3656, 10},              // 12/12/2016: the tenth birthday has passed
        {d(2016, 12, 16), 10},         // born on this day ten years ago
        {d(2016, 12, 17), 9},          // one day short of ten
        {ref, 0},
        {d(2020, 12, 25), 5},          // nine days before the sixth birthday: still 5
        {d(2020, 12, 28), 5},          // 2179 days (5.96 years of 365.6 days) is still 5
        {d(2021, 1, 2), 5},
        {d(2000, 12, 16), 26},
        {d(2000, 6, 16), 26},
        {d(2001, 6, 16), 25},
        {d(2001, 12, 17), 24},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CalcularIdade(c.nascimento, ref), c.idade) << c.nascimento.toQDate().toString("dd/MM/yyyy").toStdString();
    EXPECT_EQ(CalcularIdade(d(2020, 12, 25), d(2026, 12, 25)), 6);
    EXPECT_EQ(CalcularIdade(d(2020, 12, 25), d(2026, 12, 24) + 0.99), 5);  // the time of day does not count
    // Born on 29 February: one more year on 1 March of a common year, on 29 February of a leap one.
    EXPECT_EQ(CalcularIdade(d(2020, 2, 29), d(2025, 2, 28)), 4);
    EXPECT_EQ(CalcularIdade(d(2020, 2, 29), d(2025, 3, 1)), 5);
    EXPECT_EQ(CalcularIdade(d(2020, 2, 29), d(2028, 2, 29)), 8);
    // Across the turn of a year.
    EXPECT_EQ(CalcularIdade(d(2019, 1, 1), d(2025, 12, 31)), 6);
    EXPECT_EQ(CalcularIdade(d(2019, 1, 1), d(2026, 1, 1)), 7);
}
