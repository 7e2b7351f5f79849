// The fiscal integrator's client: the session number among the parameters, the command's name,
// the answer split into its fields, and the failures before and after the exchange.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "tests/support/IntegradorDeTeste.h"

// Takes a single test double through a refused send, a full exchange, an empty answer and a clear.
// The double appends each command, name and XML it is given to its lists and hands back the text
// in resposta, so no folder or watcher is involved. The clock is fixed first because the command's
// name ends in the time of sending.
TEST(Integrador, EnviarNumbersTheCommandAndSplitsTheAnswer)
{
    Clock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
    IntegradorDeTeste i;
    try {
        i.Enviar(true);
        ADD_FAILURE();
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), QStringLiteral("NomeMetodo não definido"));
    }
    // The refusal comes before anything is recorded; otherwise the one-element lists compared
    // below would hold two entries.
    EXPECT_TRUE(i.comandos.isEmpty());

    i.SetNomeMetodo(QStringLiteral("NfeAutorizacao"), true);
    i.NomeComponente = QStringLiteral("NFCE");
    i.Parametros << QStringLiteral("cUF=35");
    i.resposta = QStringLiteral("\\\"4242|0|ok||");
    EXPECT_EQ(i.Enviar(true), QStringLiteral("4242|0|ok||"));
    EXPECT_EQ(i.NumeroSessao(), 4242);
    // The session number goes in ahead of the parameters already there, so cUF moves to second
    // place.
    EXPECT_EQ(i.comandos, QStringList{QStringLiteral("numeroSessao=4242\r\ncUF=35")});
    EXPECT_EQ(i.nomes, QStringList{QStringLiteral("HNfeAutorizacao-20240301102030")});
    EXPECT_EQ(i.xmls, QStringList{QStringLiteral("<Integrador><Identificador><Valor>4242</Valor></Identificador>"
                                                 "<Componente Nome=\"NFCE\"><Metodo Nome=\"HNfeAutorizacao\"><Parametros>"
                                                 "<Parametro><Nome>numeroSessao</Nome><Valor>4242</Valor></Parametro>"
                                                 "<Parametro><Nome>cUF</Nome><Valor>35</Valor></Parametro>"
                                                 "</Parametros></Metodo></Componente></Integrador>")});
    // Empty fields count: "4242|0|ok||" gives five entries, the last two empty.
    EXPECT_EQ(i.Respostas, (QStringList{QStringLiteral("4242"), QStringLiteral("0"), QStringLiteral("ok"), QString(), QString()}));

    i.resposta.clear();
    try {
        i.Enviar(false);
        ADD_FAILURE();
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sem resposta do Integrador"));
    }

    i.Clear();
    EXPECT_EQ(i.NumeroSessao(), 0);
    EXPECT_TRUE(i.NomeMetodo().isEmpty());
    EXPECT_TRUE(i.NomeComponente.isEmpty());
    EXPECT_TRUE(i.Parametros.isEmpty());
    // A null time undoes the fixed clock, which would otherwise carry over into later tests.
    Clock::SetFixed(QDateTime());
}
