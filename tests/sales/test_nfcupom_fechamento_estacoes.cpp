// Two stations closing receipts of the same product at the same moment, two stations closing
// the same receipt or the same service order (one closes it, the other is refused), and two
// stations remitting instalments at the same bank account at the same moment, each on its own
// connection and thread: embedded, and on the local Firebird test server.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <future>
#include <thread>

#include "data/DatabaseFile.h"
#include "platform/Exceptions.h"
#include "bankslips/ZUZuBoleto.h"
#include "sales/BoletosCupom.h"
#include "sales/FechamentoCupom.h"
#include "sales/FechamentoOS.h"
#include "sales/rules/NFCupomRotinas.h"
#include "tests/support/DuasEstacoes.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// The service-order and receipt rows in the tests below spell this day out as '2026-05-12' in
// their SQL, so a change here must be made there too.
const QDate kDia(2026, 5, 12);

// Each test gets its own run of SetUp, and the stock, numbers and counts it checks are worked out
// from the rows seeded there.
class FechamentoEstacoes : public korva::test::EstacoesTest {
protected:
    void SetUp() override
    {
        AbreBanco(TestDatabase::Layout::Current);
        // The seeding below dereferences db, so SetUp stops here when no database was opened.
        if (!db) return;
        // Payment type 11 adds to the cash register and creates no receivable, while 13 does the
        // reverse, so one receipt paid with both goes through the two paths. The "matching (ID)"
        // form works whether or not the row already exists. The stock of 100 is the base for the
        // later results 91 and 95.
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
};

// The closing of receipt `idCupom`: 30.00 in cash and 70.00 in two instalments.
FechamentoCupom::Fechamento fechamento(int idCupom, const QString& numero)
{
    // The client, seller, company and user repeat the values in the inserted CUPOMFISCAL rows, so
    // the request and the stored receipt agree.
    FechamentoCupom::Fechamento f;
    f.idCupom = idCupom;
    f.idEmpresa = 1;
    f.idUsuario = 1;
    f.idCliente = 300;
    f.idVendedor = 7;
    f.data = kDia;
    f.numero = numero;
    f.agora = QDateTime(kDia, QTime(11, 0));
    // The two payments must add up to the 100.00 set as final, received and net value: 30 + 70.
    // Their ids are the types prepared in SetUp.
    f.pagamentos = {{11, Money(30), false, false, true}, {13, Money(70), true, false, false}};
    f.valorFinal = f.valorRecebido = Money(100);
    f.geraCrediario = true;
    // The count goes with the two terms of "30/60/", and the tests expect two LANCAMENTO_A_RECEBER
    // rows per receipt because of it.
    f.qtdParcelas = 2;
    f.formaCalculo = "30/60/";
    f.planoContaVista = 101;
    f.planoContaPrazo = 102;
    f.abrirCaixaAutomatico = true;
    f.totalLiquido = Money(100);
    return f;
}

// The thread fills in the other fields and the test reads them only after join, which is why no
// lock is needed. An empty `erro` means the station finished its closing.
struct Estacao {
    std::thread thread;
    int idCupom = 0;
    QString numero, erro;
    FechamentoCupom::Resultado r;
};

// On its own connection: a new receipt of 100.00 (its identifier and reserved number), its one
// item of `quantidade` pieces of product 501 (100.00 over them), then the closing with 30.00 in
// cash and 70.00 in instalments.
void estacao(Estacao& e, std::shared_future<void> sinal, const QString& location, const QString& user,
             const QString& password, int quantidade)
{
    // Qt keeps connection names for the whole process and both threads run this function, so a
    // fixed name would make one station replace the other's connection.
    const QString nome = "estacao_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The connection is created in the thread that uses it, as Qt requires. It lives in an
        // inner block so that the handle and its queries are gone before removeDatabase.
        QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
        if (!c.open()) {
            e.erro = c.lastError().text();
        } else {
            // An exception escaping a thread function would terminate the whole test program, so
            // an EKorva is turned into text for the test to assert on.
            try {
                QSqlQuery q(c);
                // A Firebird generator works outside transaction control, so two stations asking
                // at once still get different identifiers.
                if (!q.exec("select gen_id(GEN_CUPOMFISCAL_ID, 1) from RDB$DATABASE") || !q.next())
                    throw EKorva(q.lastError().text());
                e.idCupom = q.value(0).toInt();
                // Ends the select so that its cursor is not left active while the connection goes
                // on to reserve the number and insert.
                q.finish();
                e.numero = NFCupomRotinas::ReservaNumero(c, 1, "1").numero;
                // VALIDADO starts as 'N', an open receipt; the test later counts the rows that the
                // closing turned to 'S'.
                q.prepare("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                          "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, TOTALBRUTO, "
                          "TOTALLIQUIDO, TOTALTROCA, NUMERO, SERIE) values (?, 1, 300, 1, 1, 7, '5.102', 1, 0, ?, '10:00:00', "
                          "'N', 'C', 'E', 100, 100, 0, ?, '1')");
                // The order follows the three placeholders: IDCUPOM, DATA, NUMERO.
                for (const QVariant& v : QVariantList{e.idCupom, kDia, e.numero}) q.addBindValue(v);
                if (!q.exec()) throw EKorva(q.lastError().text());
                q.prepare("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, ID_CFOP) "
                          "values (1, ?, 1, 501, ?, ?, 100, '5.102')");
                q.addBindValue(e.idCupom);
                q.addBindValue(quantidade);
                // This is integer division, so the quantity must divide 100 for price times
                // quantity to match VALORTOTAL: 4 pieces give 25 and 5 give 20.
                q.addBindValue(100 / quantidade);
                if (!q.exec()) throw EKorva(q.lastError().text());
                const FechamentoCupom::Fechamento f = fechamento(e.idCupom, e.numero);
                // Receipt, item and request are ready by now, leaving only the closing after the
                // signal. A station arriving after the signal was given passes straight through.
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
    // Read once on the main thread; the lambdas refer to these locals, which outlive both threads
    // because of the joins below.
    const QString location = db->location(), user = db->user(), password = db->password();
    a.thread = std::thread([&] { estacao(a, sinal, location, user, password, 4); });
    b.thread = std::thread([&] { estacao(b, sinal, location, user, password, 5); });
    largada.set_value();
    // Both joins come before any ASSERT, since a failed ASSERT returns from the test and
    // destroying a thread that is still joinable terminates the program.
    a.thread.join();
    b.thread.join();
    ASSERT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
    ASSERT_TRUE(b.erro.isEmpty()) << b.erro.toStdString();
    EXPECT_NE(a.idCupom, b.idCupom);
    EXPECT_NE(a.numero, b.numero);
    EXPECT_NE(a.r.idMovimento, b.r.idMovimento);

    QSqlDatabase c = db->OpenSecondConnection("verifica");
    // Gives -1 when the query fails or returns no row, a value no check expects, so a broken query
    // cannot pass as a count of zero.
    auto inteiro = [&](const QString& sql, const QVariantList& v = {}) {
        QSqlQuery q(c);
        q.prepare(sql);
        for (const QVariant& x : v) q.addBindValue(x);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    };
    // Both decreases must survive: 100 - 4 - 5 = 91. If one station overwrote the other's update,
    // 96 or 95 would remain.
    EXPECT_EQ(inteiro("select cast(ESTOQUE as integer) from PRODUTOESTOQUE where ID_PRODUTO = 501 and ID_EMPRESA = 1"), 100 - 4 - 5);
    EXPECT_EQ(inteiro("select count(*) from CUPOMFISCAL where VALIDADO = 'S'"), 2);
    for (const Estacao* e : {&a, &b}) {
        EXPECT_EQ(inteiro("select count(*) from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and TIPO_LANCAMENTO = 'C'", {e->idCupom}), 2);
        EXPECT_EQ(inteiro("select count(*) from CUPOMPAGAMENTO where IDCUPOM = ?", {e->idCupom}), 2);
        // Both payments of a receipt must hang on the movement its own closing returned, which
        // shows that the stations did not mix their rows.
        EXPECT_EQ(inteiro("select count(*) from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = ? and ID_CAIXA_MOVIMENTO = ?",
                          {e->idCupom, e->r.idMovimento}),
                  2);
    }
    EXPECT_EQ(inteiro("select count(*) from CAIXA_MOVIMENTO where ID <> 0"), 2);
    // Both closings ask for the register to be opened automatically for the same user and day, yet
    // they must end up sharing one CAIXA row.
    EXPECT_EQ(inteiro("select count(*) from CAIXA where ID_USUARIO = 1 and DATA = ?", {kDia}), 1);
    EXPECT_EQ(inteiro("select count(distinct NUMERO) from CUPOMFISCAL"), 2);
}


TEST_P(FechamentoEstacoes, TwoStationsClosingTheSameReceiptCloseItOnce)
{
    // The receipt is stored once, before either station starts, with 5 pieces at 20 making the
    // 100.00 that fechamento declares.
    db->Exec({
        "insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
        "ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, TOTALBRUTO, TOTALLIQUIDO, TOTALTROCA, NUMERO, SERIE) values "
        "(9001, 1, 300, 1, 1, 7, '5.102', 1, 0, '2026-05-12', '10:00:00', 'N', 'C', 'E', 100, 100, 0, '00000501', '1')",
        "insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, ID_CFOP) "
        "values (1, 9001, 1, 501, 5, 20, 100, '5.102')",
    });
    const auto erros = korva::test::DuasEstacoesAoMesmoTempo(*db, "cupom_", [](int, QSqlDatabase& c) {
        FechamentoCupom::Fecha(c, fechamento(9001, "00000501"));
    });
    // Picks the station that succeeded. If both failed, this gives 1 and the ASSERT stops the
    // test; if both succeeded, it gives 0 and the empty text of station 1 fails the message
    // comparison.
    const int passou = erros[0].isEmpty() ? 0 : 1;
    ASSERT_TRUE(erros[passou].isEmpty()) << erros[0].toStdString() << " / " << erros[1].toStdString();
    EXPECT_EQ(erros[1 - passou], "Atenção...\rCupom válidado, não pode ser alterado.");

    QSqlDatabase c = db->OpenSecondConnection("verifica_unico");
    auto inteiro = [&](const QString& sql) {
        QSqlQuery q(c);
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    };
    // The 5 pieces leave stock once, 100 - 5 = 95; a second closing getting through would leave
    // 90.
    EXPECT_EQ(inteiro("select cast(ESTOQUE as integer) from PRODUTOESTOQUE where ID_PRODUTO = 501 and ID_EMPRESA = 1"), 95);
    EXPECT_EQ(inteiro("select count(*) from LANCAMENTO_A_RECEBER where NUM_NOTA = 9001 and TIPO_LANCAMENTO = 'C'"), 2);
    EXPECT_EQ(inteiro("select count(*) from CUPOMPAGAMENTO where IDCUPOM = 9001"), 2);
    EXPECT_EQ(inteiro("select count(*) from CAIXA_MOVIMENTO where ID <> 0"), 1);
}

TEST_P(FechamentoEstacoes, TwoStationsClosingTheSameServiceOrderCloseItOnce)
{
    // The order is open ('N') and has no item rows, so this test checks receivables, payments and
    // cash movement but not stock.
    db->Exec(QStringLiteral(
        "insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, "
        "VALIDADO, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, ACRESCIMO, TAXADESCONTO, TAXAACRESCIMO, NUM_ORCAMENTO, COMISSAO) "
        "values (77, 1, 300, 1, 7, '5.102', 1, '2026-05-12', '10:00:00', 'N', 100, 100, 0, 0, 0, 0, 0, 0)"));
    const auto erros = korva::test::DuasEstacoesAoMesmoTempo(*db, "os_", [](int, QSqlDatabase& c) {
        FechamentoOS::Fechamento f;
        f.idOS = 77;
        f.idEmpresa = 1;
        f.idUsuario = 1;
        f.idCliente = 300;
        f.idVendedor = 7;
        f.data = kDia;
        f.agora = QDateTime(kDia, QTime(11, 0));
        // The same split as in fechamento, adding up to the order's TOTALLIQUIDO of 100.
        f.pagamentos = {{11, Money(30), false, false, true}, {13, Money(70), true, false, false}};
        f.geraCrediario = true;
        f.qtdParcelas = 2;
        f.formaCalculo = "30/60/";
        f.planoContaOS = 101;
        f.planoContaPrazo = 102;
        f.abrirCaixaAutomatico = true;
        f.descricao = "OS 77";
        FechamentoOS::Fecha(c, f);
    });
    const int passou = erros[0].isEmpty() ? 0 : 1;
    ASSERT_TRUE(erros[passou].isEmpty()) << erros[0].toStdString() << " / " << erros[1].toStdString();
    EXPECT_EQ(erros[1 - passou], "Atenção...\rOrdem de Serviço válidado, não pode ser alterado.");

    QSqlDatabase c = db->OpenSecondConnection("verifica_os");
    auto inteiro = [&](const QString& sql) {
        QSqlQuery q(c);
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    };
    // Receivables of a service order carry type 'O' and the order's id in NUM_NOTA, where those of
    // a receipt carry 'C'.
    EXPECT_EQ(inteiro("select count(*) from LANCAMENTO_A_RECEBER where NUM_NOTA = 77 and TIPO_LANCAMENTO = 'O'"), 2);
    EXPECT_EQ(inteiro("select count(*) from OSPAGAMENTO where IDOS = 77"), 2);
    EXPECT_EQ(inteiro("select count(*) from CAIXA_MOVIMENTO where ID <> 0"), 1);
}

// Station `e` remits instalments `ids` at account 5 into its own folder.
struct Remetente {
    std::thread thread;
    // Set by the test before the thread starts; `erro` and `r` are written by the thread and read
    // after join.
    QList<int> ids;
    QString erro;
    BoletosCupom::Remessa r;
};

void remete(Remetente& e, std::shared_future<void> sinal, const QString& location, const QString& user,
            const QString& password, const QString& pasta)
{
    const QString nome = "remessa_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
        if (!c.open()) {
            e.erro = c.lastError().text();
        } else {
            try {
                // Each station has its own boleto object, so the database is what the two share.
                TZUZuBoleto boleto;
                sinal.wait();
                e.r = BoletosCupom::GeraRemessa(c, boleto, 1, 5, e.ids, pasta, pasta, QDateTime(kDia, QTime(11, 0)));
            } catch (const EKorva& x) {
                e.erro = x.message();
            }
            c.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
}

TEST_P(FechamentoEstacoes, TwoStationsRemittingAtTheSameAccountGetDisjointNumbersAndFiles)
{
    // The account starts at number 100 and remittance 4, so the next ones handed out are 101 and
    // 5.
    db->Exec({
        "update EMPRESA set RAZAOSOCIAL = 'BUFFET ALEGRIA LTDA', CNPJ = '11.222.333/0001-81' where ID = 1",
        "insert into BANCO (ID, CODIGO, NOME) values (1, 237, 'BRADESCO')",
        "insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, AGENCIA_DIGITO, NUM_CONTA, NUM_CONTA_DIGITO, CODIGO_CEDENTE, "
        "CARTEIRA, PADRAO_CNAB, ULTIMO_NOSSO_NUMERO, ULTIMA_REMESSA, ATIVA) values (5, 1, 1, '1234', 0, '12345', 6, '1234567', "
        "'09', 'C400', 100, 4, 'S')",
    });
    QSqlDatabase c = db->OpenSecondConnection("prepara");
    {
        QSqlQuery q(c);
        q.prepare("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
                  "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, GEROUBOLETO) "
                  "values (?, 1, 300, 1, 0, 1, 'C', 900, ?, 10, ?, ?, 25, 'DOC', 'N')");
        // Creates instalments 801 to 810, each due one month after the previous one, the first on
        // 12 June 2026.
        for (int i = 1; i <= 10; ++i) {
            for (const QVariant& v : QVariantList{800 + i, i, kDia, kDia.addMonths(i)}) q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    // Separate folders keep the stations' files apart; they are declared before the threads so
    // that they still exist while those run.
    QTemporaryDir pastaA, pastaB;
    std::promise<void> largada;
    std::shared_future<void> sinal = largada.get_future().share();
    Remetente a, b;
    a.ids = {801, 802, 803, 804, 805};
    b.ids = {806, 807, 808, 809, 810};
    const QString location = db->location(), user = db->user(), password = db->password();
    a.thread = std::thread([&] { remete(a, sinal, location, user, password, pastaA.path()); });
    b.thread = std::thread([&] { remete(b, sinal, location, user, password, pastaB.path()); });
    largada.set_value();
    a.thread.join();
    b.thread.join();
    ASSERT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
    ASSERT_TRUE(b.erro.isEmpty()) << b.erro.toStdString();
    // One after the other at the account: 101-105 and 106-110 (in either order), files 5 and 6.
    EXPECT_EQ(qMin(a.r.primeiroNossoNumero, b.r.primeiroNossoNumero), 101);
    // The second station must start after the first one's five numbers, 101 + 5 = 106. Had both
    // read the same counter, this would be 101.
    EXPECT_EQ(qMax(a.r.primeiroNossoNumero, b.r.primeiroNossoNumero), 106);
    EXPECT_EQ(a.r.ultimoNossoNumero - a.r.primeiroNossoNumero, 4);
    // Compared as a set because either station may go first.
    EXPECT_EQ(QSet<int>({a.r.numeroRemessa, b.r.numeroRemessa}), QSet<int>({5, 6}));
    auto inteiro = [&](const QString& sql) {
        QSqlQuery q(c);
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    };
    EXPECT_EQ(inteiro("select ULTIMO_NOSSO_NUMERO from BANCO_CONTA where ID = 5"), 110);
    EXPECT_EQ(inteiro("select ULTIMA_REMESSA from BANCO_CONTA where ID = 5"), 6);
    // The insert left ID_BANCO_CONTA out, so this counts instalments tied to the account by the
    // remittance; a repeated number would give fewer than 10.
    EXPECT_EQ(inteiro("select count(distinct NOSSONUMERO) from LANCAMENTO_A_RECEBER where ID_BANCO_CONTA = 5"), 10);
}

// TEST_P bodies run only through an instantiation, so every test above runs once for each value
// listed here.
INSTANTIATE_TEST_SUITE_P(Onde, FechamentoEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server));

}  // namespace
