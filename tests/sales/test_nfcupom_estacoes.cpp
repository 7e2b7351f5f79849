// Two stations opening a new receipt at the same moment, each reserving the fiscal number
// of the company's main series on its own connection and thread: embedded, and on the
// local Firebird test server.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <set>

#include "platform/Exceptions.h"
#include "sales/rules/NFCupomRotinas.h"
#include "tests/support/DuasEstacoes.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// Makes two threads, each with its own connection, reserve a number for company 1 and series 1 at
// the same moment, on both kinds of database. SetUp starts the sequence at 123,
// DuasEstacoesAoMesmoTempo hands back an error text per station, and a further connection then
// reads which numbers were stored.
class NFCupomEstacoes : public korva::test::EstacoesTest {
protected:
    void SetUp() override
    {
        AbreBancoComSequencia("00000123");
    }
};

TEST_P(NFCupomEstacoes, TwoStationsReservingAtOnceGetTheNextTwoNumbers)
{
    struct Estacao {
        QString numero, serie;
    } a, b;
    Estacao* estacoes[] = {&a, &b};
    const auto erros = korva::test::DuasEstacoesAoMesmoTempo(*db, "caixa_", [&](int i, QSqlDatabase& c) {
        const NFCupomRotinas::NumeroReservado n = NFCupomRotinas::ReservaNumero(c, 1, " 1 ");
        estacoes[i]->numero = n.numero;
        estacoes[i]->serie = n.serie;
    });
    ASSERT_TRUE(erros[0].isEmpty()) << erros[0].toStdString();
    ASSERT_TRUE(erros[1].isEmpty()) << erros[1].toStdString();
    // Either station may come first, so the pair is compared as a set; one number given to both
    // would shrink it to a single element.
    EXPECT_EQ((std::set<QString>{a.numero, b.numero}), (std::set<QString>{"00000124", "00000125"}));
    EXPECT_EQ(a.serie, "1");
    EXPECT_EQ(b.serie, "1");

    QSqlDatabase c = db->OpenSecondConnection("conferencia");
    QSqlQuery q(c);
    ASSERT_TRUE(q.exec("select NUM_NOTA from SEQUENCIAL_NFE where ID_EMPRESA = 1 and trim(SERIE) = '1' order by ID"));
    QStringList numeros;
    while (q.next()) numeros << QString::number(q.value(0).toString().toInt());
    // One row is the starting 123 and two are the reservations, so a retry that stored an extra
    // row would show here.
    EXPECT_EQ(numeros.size(), 3);
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{"123", "124", "125"}));
}

INSTANTIATE_TEST_SUITE_P(Estacoes, NFCupomEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server),
                         korva::test::NomeDoBanco);

}  // namespace
