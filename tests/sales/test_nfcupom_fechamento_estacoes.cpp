// Two stations closing receipts of the same product at the same moment, each on its own
// connection and thread: embedded, and on the local Firebird test server.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <future>
#include <thread>

#include "data/DatabaseFile.h"
#include "platform/Exceptions.h"
#include "sales/FechamentoCupom.h"
#include "sales/NFCupomRotinas.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

const QDate kDia(2026, 5, 12);

class FechamentoEstacoes : public ::testing::TestWithParam<TestDatabase::Where> {
protected:
    void SetUp() override
    {
        if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no Firebird test server configured";
        db = std::make_unique<TestDatabase>(GetParam(), TestDatabase::Layout::Current);
        db->Exec({
            "update CFOP set MOV_ESTOQUE = 'S' where ID = '5.102'",
            "update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) values (11, 'DINHEIRO', 'S', 'N') "
            "matching (ID)",
            "update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) values (13, 'CREDIARIO', 'N', 'S') "
            "matching (ID)",
            "insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE) values (1, 501, 100)",
            "insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000500', '1', 1)",
        });
    }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

struct Estacao {
    std::thread thread;
    int idCupom = 0;
    QString numero, erro;
    FechamentoCupom::Resultado r;
};

// On its own connection: a new receipt (its identifier and reserved number), one item of
// product 501, then the closing with 30.00 in cash and 70.00 in instalments.
void estacao(Estacao& e, std::shared_future<void> sinal, const QString& location, const QString& user,
             const QString& password, int quantidade)
{
    const QString nome = "estacao_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
        if (!c.open()) {
            e.erro = c.lastError().text();
        } else {
            try {
                QSqlQuery q(c);
                if (!q.exec("select gen_id(GEN_CUPOMFISCAL_ID, 1) from RDB$DATABASE") || !q.next())
                    throw EKorva(q.lastError().text());
                e.idCupom = q.value(0).toInt();
                q.finish();
                e.numero = NFCupomRotinas::ReservaNumero(c, 1, "1").numero;
                q.prepare("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                          "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, TOTALBRUTO, "
                          "TOTALLIQUIDO, TOTALTROCA, NUMERO, SERIE) values (?, 1, 300, 1, 1, 7, '5.102', 1, 0, ?, '10:00:00', "
                          "'N', 'C', 'E', 100, 100, 0, ?, '1')");
                for (const QVariant& v : QVariantList{e.idCupom, kDia, e.numero}) q.addBindValue(v);
                if (!q.exec()) throw EKorva(q.lastError().text());
                q.prepare("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, ID_CFOP) "
                          "values (1, ?, 1, 501, ?, 10, 100, '5.102')");
                q.addBindValue(e.idCupom);
                q.addBindValue(quantidade);
                if (!q.exec()) throw EKorva(q.lastError().text());
                FechamentoCupom::Fechamento f;
                f.idCupom = e.idCupom;
                f.idEmpresa = 1;
                f.idUsuario = 1;
                f.idCliente = 300;
                f.idVendedor = 7;
                f.data = kDia;
                f.numero = e.numero;
                f.agora = QDateTime(kDia, QTime(11, 0));
                f.pagamentos = {{11, Money(30), false, false, true}, {13, Money(70), true, false, false}};
                f.valorFinal = f.valorRecebido = Money(100);
                f.geraCrediario = true;
                f.qtdParcelas = 2;
                f.formaCalculo = "30/60/";
                f.planoContaVista = 101;
                f.planoContaPrazo = 102;
                f.abrirCaixaAutomatico = true;
                f.totalLiquido = Money(100);
                sinal.wait();
                e.r = FechamentoCupom::Fecha(c, f);
            } catch (const EKorva& x) {
                e.erro = x.message();
            }
            c.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
}

TEST_P(FechamentoEstacoes, TwoStationsClosingTheSameProductBothCommitWithTheirOwnRows)
{
    std::promise<void> largada;
    std::shared_future<void> sinal = largada.get_future().share();
    Estacao a, b;
    const QString location = db->location(), user = db->user(), password = db->password();
    a.thread = std::thread([&] { estacao(a, sinal, location, user, password, 3); });
    b.thread = std::thread([&] { estacao(b, sinal, location, user, password, 4); });
    largada.set_value();
    a.thread.join();
    b.thread.join();
    ASSERT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
    ASSERT_TRUE(b.erro.isEmpty()) << b.erro.toStdString();
    EXPECT_NE(a.idCupom, b.idCupom);
    EXPECT_NE(a.numero, b.numero);
    EXPECT_NE(a.r.idMovimento, b.r.idMovimento);

    QSqlDatabase c = db->OpenSecondConnection("verifica");
    auto inteiro = [&](const QString& sql, const QVariantList& v = {}) {
        QSqlQuery q(c);
        q.prepare(sql);
        for (const QVariant& x : v) q.addBindValue(x);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    };
    EXPECT_EQ(inteiro("select cast(ESTOQUE as integer) from PRODUTOESTOQUE where ID_PRODUTO = 501 and ID_EMPRESA = 1"), 100 - 3 - 4);
    EXPECT_EQ(inteiro("select count(*) from CUPOMFISCAL where VALIDADO = 'S'"), 2);
    for (const Estacao* e : {&a, &b}) {
        EXPECT_EQ(inteiro("select count(*) from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and TIPO_LANCAMENTO = 'C'", {e->idCupom}), 2);
        EXPECT_EQ(inteiro("select count(*) from CUPOMPAGAMENTO where IDCUPOM = ?", {e->idCupom}), 2);
        EXPECT_EQ(inteiro("select count(*) from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = ? and ID_CAIXA_MOVIMENTO = ?",
                          {e->idCupom, e->r.idMovimento}),
                  2);
    }
    EXPECT_EQ(inteiro("select count(*) from CAIXA_MOVIMENTO where ID <> 0"), 2);
    EXPECT_EQ(inteiro("select count(*) from CAIXA where ID_USUARIO = 1 and DATA = ?", {kDia}), 1);
    EXPECT_EQ(inteiro("select count(distinct NUMERO) from CUPOMFISCAL"), 2);
}

INSTANTIATE_TEST_SUITE_P(Onde, FechamentoEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server));

}  // namespace
