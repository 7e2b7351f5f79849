// Two stations closing the same buffet order at the same moment, each on its own connection and
// thread, embedded and on the local Firebird test server: the order's lock lets one closing
// through and refuses the other, so the order's receivables are written once.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "data/Transacao.h"
#include "data/events/PedidoBuffetFechamento.h"
#include "tests/support/DuasEstacoes.h"

namespace {

using namespace PedidoBuffetFechamento;

class PedidoFechamentoEstacoes : public korva::test::EstacoesTest {};

void executa(QSqlDatabase& c, const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(c);
    q.prepare(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) throw EDatabaseError(q.lastError().text());
}

TEST_P(PedidoFechamentoEstacoes, TwoStationsClosingTheSameOrderWriteItsReceivablesOnce)
{
    AbreBanco(TestDatabase::Layout::Empty);
    if (!db) return;
    db->Exec({"CREATE TABLE BUFFET_INF_PEDIDO (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, STATUS_PEDIDO CHAR(1), "
              "CONSTRAINT PK_BUFFET_INF_PEDIDO PRIMARY KEY (ID, ID_EMPRESA))",
              "CREATE TABLE RECEBER_TESTE (ID_PEDIDO INTEGER, ESTACAO INTEGER)",
              "INSERT INTO BUFFET_INF_PEDIDO VALUES (20, 1, 'A')", "INSERT INTO BUFFET_INF_PEDIDO VALUES (21, 1, 'A')"});
    QSqlDatabase confere = db->OpenSecondConnection("confere_pedido");
    for (int rodada = 0; rodada < 10; ++rodada) {
        SCOPED_TRACE(rodada);
        db->Exec({"UPDATE BUFFET_INF_PEDIDO SET STATUS_PEDIDO = 'A'", "DELETE FROM RECEBER_TESTE"});
        // Each station closes order 20 as the closing does: the lock first, then its
        // receivables and the order's mark, committed together.
        const auto erros = korva::test::DuasEstacoesAoMesmoTempo(*db, "pedido_", [](int i, QSqlDatabase& c) {
            TTransacao t(c);
            TravaAberto(c, 20, 1);
            for (int parcela = 0; parcela < 3; ++parcela)
                executa(c, "insert into RECEBER_TESTE (ID_PEDIDO, ESTACAO) values (20, ?)", {i});
            executa(c, "update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'F' where ID = 20 and ID_EMPRESA = 1");
            t.Commit();
        });
        const int passou = erros[0].isEmpty() ? 0 : 1;
        ASSERT_TRUE(erros[passou].isEmpty()) << erros[0].toStdString() << " / " << erros[1].toStdString();
        const QString& recusa = erros[1 - passou];
        EXPECT_TRUE(recusa == kJaFechado || recusa == kAlteradoEmOutraEstacao) << recusa.toStdString();
        QSqlQuery q(confere);
        ASSERT_TRUE(q.exec("select count(*), min(ESTACAO), max(ESTACAO) from RECEBER_TESTE")) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        EXPECT_EQ(q.value(1).toInt(), passou);
        EXPECT_EQ(q.value(2).toInt(), passou);
    }
    // A closed order, and one that is gone, are refused; the other order is not held by them.
    db->Exec({"UPDATE BUFFET_INF_PEDIDO SET STATUS_PEDIDO = 'F' WHERE ID = 20", "UPDATE BUFFET_INF_PEDIDO SET STATUS_PEDIDO = 'A' WHERE ID = 21"});
    const auto erros = korva::test::DuasEstacoesAoMesmoTempo(*db, "pedido_", [](int i, QSqlDatabase& c) {
        TTransacao t(c);
        TravaAberto(c, i == 0 ? 20 : 99, 1);
    });
    EXPECT_EQ(erros[0], kJaFechado);
    EXPECT_EQ(erros[1], kJaFechado);
    QSqlDatabase outra = db->OpenSecondConnection("outro_pedido");
    TTransacao t(outra);
    EXPECT_NO_THROW(TravaAberto(outra, 21, 1));
}

INSTANTIATE_TEST_SUITE_P(Bancos, PedidoFechamentoEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server), korva::test::NomeDoBanco);

}  // namespace
