// Two stations working on invoice notes at the same moment, each on its own connection:
// numbering two unnumbered notes for their emission gives two numbers, each with its note and
// its sequence row; two closings of outgoing notes of one product both lower its stock.
// Embedded, and on the local Firebird test server.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <future>
#include <set>
#include <thread>

#include "data/DatabaseFile.h"
#include "fiscal/NotaFiscalFechamento.h"
#include "fiscal/NotaFiscalNFe.h"
#include "platform/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// Each test builds db itself, because the two need different layouts. Members go in reverse order
// of declaration, so the database is destroyed before the scripted dialogs.
class NotaFiscalNFeEstacoes : public ::testing::TestWithParam<TestDatabase::Where> {
protected:
    void SetUp() override
    {
        // Skipping here, not in a test body, keeps googletest from running the body at all, so db
        // stays null on a skipped run.
        if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no Firebird test server configured";
    }
    QString consulta(const QString& sql)
    {
        // A separate connection sees only what the stations committed. The fresh UUID keeps
        // repeated calls in one test from reusing a Qt connection name.
        QSqlDatabase c = db->OpenSecondConnection("conferencia_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
        QSqlQuery q(c);
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value. After a failed query no row is read and the result is an empty string.
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList l;
        while (q.next()) l << q.value(0).toString().trimmed();
        // First column only, one piece per row: rows 41, 42 and 43 come back as "41,42,43".
        return l.join(',');
    }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

TEST_P(NotaFiscalNFeEstacoes, TwoStationsNumberingUnnumberedNotesGetTwoNumbersEachWithItsRow)
{
    db = std::make_unique<TestDatabase>(GetParam(), TestDatabase::Layout::Empty);
    // The primary key covers ID alone, so this table would accept the same NUM_NOTA twice;
    // distinct numbers have to come from NumeraNota. The seed row holds 41 for series 001, and
    // notes 10 and 11 start with no number or series.
    db->Exec({
        "CREATE TABLE SEQUENCIAL_NFE (ID INTEGER NOT NULL, NUM_NOTA VARCHAR(9), SERIE VARCHAR(3), ID_EMPRESA INTEGER NOT NULL, "
        "CONSTRAINT PK_SEQUENCIAL_NFE_EMPRESA PRIMARY KEY (ID))",
        "CREATE SEQUENCE GEN_SEQUENCIAL_NFE_ID",
        "CREATE TRIGGER TR_SEQUENCIAL_NFE_ID_BI FOR SEQUENCIAL_NFE ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
        "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_SEQUENCIAL_NFE_ID; END",
        "CREATE TABLE SEQUENCIAL_NFE_SERIE (ID_EMPRESA INTEGER NOT NULL, SERIE VARCHAR(3) NOT NULL, DATA_ALT TIMESTAMP, "
        "CONSTRAINT PK_SEQUENCIAL_NFE_SERIE PRIMARY KEY (ID_EMPRESA, SERIE))",
        "CREATE TABLE NOTAFISCAL (ID INTEGER NOT NULL PRIMARY KEY, ID_EMPRESA INTEGER, NUMERO VARCHAR(9), SERIE VARCHAR(3), "
        "TIPO_OPERACAO VARCHAR(1), NFE_SITUACAO VARCHAR(1))",
        "CREATE TABLE CUPOMFISCAL (IDCUPOM INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, NUMERO VARCHAR(9), SERIE VARCHAR(3), "
        "NFE_SITUACAO VARCHAR(1), PRIMARY KEY (IDCUPOM, ID_EMPRESA))",
        "INSERT INTO SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) VALUES ('00000041', '001', 1)",
        "INSERT INTO NOTAFISCAL (ID, ID_EMPRESA) VALUES (10, 1)",
        "INSERT INTO NOTAFISCAL (ID, ID_EMPRESA) VALUES (11, 1)",
    });
    std::promise<void> largada;
    // Shared, so that both threads can wait on the same signal, each through its own copy.
    std::shared_future<void> sinal = largada.get_future().share();
    // The thread writes numero and erro without a lock; they may be read only after its join.
    struct Estacao {
        int nota = 0;
        std::thread thread;
        QString numero, erro;
    } a{10}, b{11};
    const QString location = db->location(), user = db->user(), password = db->password();
    auto inicia = [&](Estacao& e) {
        // The station is captured by reference and so must outlive its thread; the rest is copied,
        // because inicia's caller goes on while the thread runs.
        e.thread = std::thread([&e, sinal, location, user, password] {
            const QString nome = "estacao_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
            {
                // Qt allows a connection to be used only in the thread that created it, so each
                // station adds and opens its own here.
                QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
                if (!c.open()) {
                    e.erro = c.lastError().text();
                } else {
                    // Waiting after the open takes connection time out of the race, bringing the
                    // two NumeraNota calls close together. A station that opens after the signal
                    // goes straight on.
                    sinal.wait();
                    try {
                        e.numero = NotaFiscalNFe::NumeraNota(c, 1, e.nota, "001").numero;
                    } catch (const EKorva& x) {
                        // Kept as text for the main thread to check: an exception leaving a
                        // thread's function would end the process.
                        e.erro = x.message();
                    }
                    c.close();
                }
            }
            // Outside the inner block, because c must be destroyed before Qt can remove its
            // connection cleanly.
            QSqlDatabase::removeDatabase(nome);
        });
    };
    inicia(a);
    inicia(b);
    largada.set_value();
    a.thread.join();
    b.thread.join();
    ASSERT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
    ASSERT_TRUE(b.erro.isEmpty()) << b.erro.toStdString();
    // Compared as sets, since either station may come first. Had both taken 00000042, the left set
    // would hold one element and differ.
    EXPECT_EQ((std::set<QString>{a.numero, b.numero}), (std::set<QString>{"00000042", "00000043"}));
    // Each note holds the number its station took, and each number has its row.
    EXPECT_EQ(consulta("select NUMERO from NOTAFISCAL where ID = 10"), a.numero);
    EXPECT_EQ(consulta("select NUMERO from NOTAFISCAL where ID = 11"), b.numero);
    EXPECT_EQ(consulta("select SERIE from NOTAFISCAL order by ID"), "001,001");
    // The cast drops the leading zeros, '00000041' becoming 41. A missing or doubled sequence row
    // would change the list.
    EXPECT_EQ(consulta("select cast(NUM_NOTA as integer) from SEQUENCIAL_NFE where trim(SERIE) = '001' order by 1"), "41,42,43");
}

TEST_P(NotaFiscalNFeEstacoes, TwoClosingsOfOneProductsOutgoingNotesBothLowerItsStock)
{
    db = std::make_unique<TestDatabase>(GetParam(), TestDatabase::Layout::Current);
    db->CreateDataModules();
    DMClient->idEmpresa_DM = 1;
    DMClient->IDUsuario = 1;
    db->Exec({
        "insert into ICMS (ID, PORCICMS) values (900, 18)",
        "insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'UN')",
        "insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '9505.90.00', 'Artigos de festa')",
        "insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca Teste')",
        "update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'Geral') matching (IDSETOR)",
        "update or insert into CFOP (ID, TIPO, DESCRICAOLONGA, MOV_ESTOQUE) values ('5.102', 'S', 'VENDA', 'S') matching (ID)",
        "insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, "
        "DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, SERVICO, CST) values "
        "(1, 0, 1, 900, 900, 900, 900, 'B-1', 'PRODUTO 1', 'PRODUTO 1', 10, 8, 20, 'S', '5.102', 1, 0, 'N', '0102')",
        "update or insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (9001, 'CIDADE', 'SP', 'CIDADE') matching (ID)",
        "insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) values (5, 'RAPIDO', 'RAPIDO LTDA', 9001, 'S')",
        "insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, "
        "ID_RAMO_ATUACAO, ID_PAIS, ID_PLANO_CONTA, UF) values (50, 0, 'CLIENTE', 'CLIENTE SA', 9001, 'J', 0, 0, 1, 0, 'SP')",
        "update or insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO) values (1, 1, 10, 10, 8) "
        "matching (ID_EMPRESA, ID_PRODUTO)",
    });
    // arg() replaces both %1 marks, so id 11 also gives NUMERO '000000011'. Status 'E' is what
    // station B's update looks for.
    for (int id : {11, 12})
        db->Exec(QStringLiteral("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
                                "STATUS_NOTA, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) values (%1, 1, 50, "
                                "'5.102', 5, 1, '0000000%1', '001', 'E', 'S', '2026-03-10', '2026-03-10', '10:00:00')")
                     .arg(id));
    // The notes' items as stored: 3 units of product 1 on note 11, 2 on note 12.
    db->Exec({"insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE) values (1, 11, 1, '5.102', 3)",
              "insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE) values (1, 12, 1, '5.102', 2)"});

    // Station B closes note 11 (3 units) and keeps its transaction open a moment, holding the
    // product's stock row, while this station closes note 12 (2 units).
    std::promise<void> bGravou;
    std::future<void> bPronta = bGravou.get_future();
    QString erroB;
    const QString location = db->location(), user = db->user(), password = db->password();
    // Captures by reference, which holds only because the thread is joined before this function
    // can return.
    std::thread b([&] {
        const QString nome = "estacao_b_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
            // Records whether the promise was set: setting it twice throws, and never setting it
            // would leave the main thread waiting forever.
            bool avisou = false;
            // The explicit transaction keeps both updates uncommitted, and the stock row locked,
            // until the commit below.
            if (!c.open() || !c.transaction()) {
                erroB = c.lastError().text();
            } else {
                QSqlQuery q(c);
                if (!q.exec("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 11 and STATUS_NOTA = 'E'") ||
                    !q.exec("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE - 3 where ID_PRODUTO = 1 and ID_EMPRESA = 1"))
                    erroB = q.lastError().text();
                // Sent after the updates, so the row is already locked when the main thread starts
                // its closing. It is sent after a failed update too.
                bGravou.set_value();
                avisou = true;
                // Gives Fecha time to reach the stock row while it is still locked.
                QThread::msleep(150);
                if (!c.commit()) erroB = c.lastError().text();
                c.close();
            }
            if (!avisou) bGravou.set_value();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    bPronta.wait();
    // The fields repeat note 12's stored row and item: 2 units at 20 make 40.
    NotaFiscalFechamento::TFechamento f;
    f.nota.id = 12;
    f.nota.idEmpresa = 1;
    f.nota.idFornecedor = 50;
    f.nota.idUsuario = 1;
    f.nota.entrada = false;
    f.nota.numero = "000000012";
    f.nota.serie = "001";
    f.nota.cfop = "5.102";
    f.nota.emissao = QDate(2026, 3, 10);
    NotaFiscalAjustes::TCustoItem item;
    item.id = 1;
    item.idProduto = 1;
    item.quantidade = Money(2);
    item.unitario = Money(20);
    item.valorTotal = Money(40);
    f.nota.itens << item;
    f.agora = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
    QString erroA;
    // Errors are kept as text because b is still joinable here; unwinding past it would terminate
    // the process.
    try {
        NotaFiscalFechamento::Fecha(f);
    } catch (const EKorva& e) {
        erroA = e.message();
    } catch (const NotaFiscalFechamento::ERecusa& e) {
        erroA = e.mensagem;
    }
    // Must come before the ASSERTs, which return early on failure, and before erroB is read.
    b.join();
    ASSERT_TRUE(erroB.isEmpty()) << erroB.toStdString();
    ASSERT_TRUE(erroA.isEmpty()) << erroA.toStdString();
    // 10 - 3 - 2 = 5. A result of 8 would mean station B's 3 units were overwritten, 7 that this
    // station's 2 were lost.
    EXPECT_EQ(consulta("select cast(ESTOQUE as integer) from PRODUTOESTOQUE where ID_PRODUTO = 1 and ID_EMPRESA = 1"), "5");
    EXPECT_EQ(consulta("select STATUS_NOTA from NOTAFISCAL where ID in (11, 12) order by ID"), "V,V");
}

// The last argument names each variant, so test names end in /embedded or /server instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Estacoes, NotaFiscalNFeEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server),
                         [](const auto& info) { return info.param == TestDatabase::Where::Embedded ? "embedded" : "server"; });

}  // namespace
