// Two stations including outgoing notes at the same moment, each on its own connection and
// thread: each takes its own number with its own row, and only the series' last goes back.
// Embedded, and on the local Firebird test server.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <set>

#include "fiscal/NotaFiscalRotinas.h"
#include "platform/Exceptions.h"
#include "tests/support/DuasEstacoes.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// Seeds one series at 41, lets two threads reserve from it at once, then hands numbers back one at
// a time. Each thread leaves its number in its own slot, and the rows are read back through a
// further connection, which sees only what the stations committed. The suite runs once for each
// database location.
class NotaFiscalEstacoes : public korva::test::EstacoesTest {
protected:
    void SetUp() override
    {
        AbreBancoComSequencia("00000041");
    }
    QStringList numeros()
    {
        // The test calls this three times, so each call gets a connection name of its own.
        QSqlDatabase c = db->OpenSecondConnection("conferencia_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
        QSqlQuery q(c);
        EXPECT_TRUE(q.exec("select NUM_NOTA from SEQUENCIAL_NFE where ID_EMPRESA = 1 and trim(SERIE) = '1'"));
        // Through int the zero padding goes, so "00000041" and "000000042" compare as 41 and 42.
        // The text sort below relies on equal digit counts.
        QStringList l;
        while (q.next()) l << QString::number(q.value(0).toString().toInt());
        l.sort();
        return l;
    }
};

TEST_P(NotaFiscalEstacoes, TwoStationsIncludingAtOnceGet42And43AndOnlyTheLastGoesBack)
{
    struct Estacao {
        QString numero;
    } a, b;
    Estacao* estacoes[] = {&a, &b};
    const auto erros = korva::test::DuasEstacoesAoMesmoTempo(*db, "estacao_", [&](int i, QSqlDatabase& c) {
        estacoes[i]->numero = NotaFiscalRotinas::ReservaNumero(c, 1, "1").numero;
    });
    ASSERT_TRUE(erros[0].isEmpty()) << erros[0].toStdString();
    ASSERT_TRUE(erros[1].isEmpty()) << erros[1].toStdString();
    // Which thread comes first is not fixed, so the pair is compared as a set.
    EXPECT_EQ((std::set<QString>{a.numero, b.numero}), (std::set<QString>{"000000042", "000000043"}));
    EXPECT_EQ(numeros(), (QStringList{"41", "42", "43"}));

    QSqlDatabase c = db->OpenSecondConnection("devolucao");
    EXPECT_FALSE(NotaFiscalRotinas::DevolveNumero(c, 1, "1", "000000042"));
    EXPECT_EQ(numeros(), (QStringList{"41", "42", "43"}));
    EXPECT_TRUE(NotaFiscalRotinas::DevolveNumero(c, 1, "1", "000000043"));
    EXPECT_EQ(numeros(), (QStringList{"41", "42"}));
}

INSTANTIATE_TEST_SUITE_P(Estacoes, NotaFiscalEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server),
                         korva::test::NomeDoBanco);

}  // namespace
