// Two stations taking numbers of one NF-e series at once, each on its own connection and
// thread: embedded, and on the local Firebird test server.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <future>
#include <numeric>
#include <set>
#include <thread>

#include "data/DatabaseFile.h"
#include "data/fiscal/SequenciaNFe.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "tests/support/DuasEstacoes.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// Runs two connections to one database at once and checks that their takes of one NF-e series
// neither repeat nor skip a number. SetUp leaves company 1 with number 100 recorded for series
// "1", so the next number is 101. Two tests start a pair of stations that open their own
// connections, wait for a common signal and fill a list, which is read only after the threads are
// joined. The last test holds one take in an open transaction while the data module tries to
// record the same number. Each test runs on the embedded engine and on the server, and the server
// runs are skipped where none is configured.
class SequenciaEstacoes : public ::testing::TestWithParam<TestDatabase::Where> {
protected:
    void SetUp() override
    {
        // The skip returns before `db` exists, and googletest then leaves the test's body out, so
        // the bodies can use `db` without checking it.
        if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no Firebird test server configured";
        // The sequence's tables as the current layout has them (the full layout takes long to
        // build on the server).
        db = std::make_unique<TestDatabase>(GetParam(), TestDatabase::Layout::Empty);
        db->Exec(QStringLiteral("CREATE TABLE EMPRESA (ID INTEGER NOT NULL PRIMARY KEY, NOMEFANTASIA VARCHAR(60))"));
        db->Exec(korva::test::TabelasSequenciaNFe());
        // The recorded 100 is the starting point for every expected number below: the first take
        // gives 101.
        db->Exec({"INSERT INTO EMPRESA (ID, NOMEFANTASIA) VALUES (1, 'BUFFET')",
                  "INSERT INTO SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) VALUES ('000000100', '1', 1)"});
        db->CreateDataModules();
        // The module's own takes and records go to its current company, which must be the company
        // 1 the stations name in their calls.
        DMClient->idEmpresa_DM = 1;
    }

    // A station on a connection and thread of its own: takes `vezes` numbers of the series
    // ("1" unless given), starting when `largada` is set.
    struct Estacao {
        // The station's thread writes the other two fields without a lock, so they may be read
        // only after this thread is joined. The Estacao must also outlive the thread, which keeps
        // a reference to it.
        std::thread thread;
        std::vector<qint64> numeros;
        QString erro;
    };
    void estacao(Estacao& e, int vezes, std::shared_future<void> largada, const QString& serie = QStringLiteral("1"))
    {
        // Copied here so that the thread captures plain strings and does not reach into the
        // fixture while the test's own thread uses it.
        const QString location = db->location(), user = db->user(), password = db->password();
        e.thread = std::thread([&e, vezes, largada, location, user, password, serie] {
            // Qt keeps its connections in one registry by name for the whole process, so two
            // stations with the same name would replace each other's connection.
            const QString nome = "estacao_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
            {
                // The block around `c` ends before removeDatabase is called: Qt requires that no
                // QSqlDatabase object still refers to a connection when it is removed.
                QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
                if (!c.open()) {
                    e.erro = c.lastError().text();
                } else {
                    // The wait comes after the connection is open, so the slow part is over and
                    // the stations' takes really overlap. A station that fails to open does not
                    // wait; it records its error and ends.
                    largada.wait();
                    try {
                        // An exception ends the loop, and the numbers already taken stay in the
                        // list beside the error text.
                        for (int i = 0; i < vezes; ++i) e.numeros.push_back(SequenciaNFe::TomaProximoComRepeticao(c, 1, serie, 1000));
                    } catch (const EKorva& x) {
                        e.erro = x.message();
                    }
                    c.close();
                }
            }
            QSqlDatabase::removeDatabase(nome);
        });
    }

    // Declared before `db`, so it is destroyed after it and the scripted dialogs are still there
    // while the database is torn down.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

TEST_P(SequenciaEstacoes, TwoStationsNeverTakeOneNumber)
{
    constexpr int kVezes = 15;
    std::promise<void> largada;
    std::shared_future<void> sinal = largada.get_future().share();
    Estacao a, b;
    estacao(a, kVezes, sinal);
    estacao(b, kVezes, sinal);
    // One set_value releases both stations, since each holds a copy of the same shared future.
    largada.set_value();
    a.thread.join();
    b.thread.join();
    ASSERT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
    ASSERT_TRUE(b.erro.isEmpty()) << b.erro.toStdString();

    std::set<qint64> tomados(a.numeros.begin(), a.numeros.end());
    tomados.insert(b.numeros.begin(), b.numeros.end());
    // The set drops repeats, so 15 takes by each of two stations give 30 entries only if all of
    // them differ.
    EXPECT_EQ(tomados.size(), size_t(2 * kVezes)) << "a number was taken twice";
    EXPECT_EQ(*tomados.begin(), 101);
    // Thirty different numbers whose lowest is 101 and highest is 130 can leave no gap between
    // them.
    EXPECT_EQ(*tomados.rbegin(), 100 + 2 * kVezes);

    // Every number taken is recorded once, and the module's next take follows them.
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select count(*), count(distinct NUM_NOTA) from SEQUENCIAL_NFE where ID_EMPRESA = 1 and SERIE = '1'"));
    ASSERT_TRUE(q.next());
    // 31 rows: the starting 100 and the 30 taken. The distinct count must agree, or a number would
    // be recorded twice.
    EXPECT_EQ(q.value(0).toInt(), 2 * kVezes + 1);
    EXPECT_EQ(q.value(1).toInt(), 2 * kVezes + 1);
    // The module takes through its own connection and must continue after the stations' last
    // number: 101 + 30 = 131.
    EXPECT_EQ(DMClient2->NFe_Proximo_Numero_Sequencia("1"), 101 + 2 * kVezes);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_P(SequenciaEstacoes, OneSeriesSpeltTwoWaysIsOneLock)
{
    // The lock row of each spelling, and what both stations take.
    EXPECT_EQ(SequenciaNFe::SerieDoBloqueio(" 001 "), QStringLiteral("1"));
    EXPECT_EQ(SequenciaNFe::SerieDoBloqueio("1"), QStringLiteral("1"));
    EXPECT_EQ(SequenciaNFe::SerieDoBloqueio("A1"), QStringLiteral("A1"));
    if (GetParam() != TestDatabase::Where::Server)
        GTEST_SKIP() << "the many takes run on the test server only";

    constexpr int kVezes = 500;
    std::promise<void> largada;
    std::shared_future<void> sinal = largada.get_future().share();
    Estacao a, b;
    // One station spells the series "001" and the other "1". With a lock for each spelling the two
    // would not wait for one another.
    estacao(a, kVezes, sinal, QStringLiteral("001"));
    estacao(b, kVezes, sinal, QStringLiteral("1"));
    largada.set_value();
    a.thread.join();
    b.thread.join();
    ASSERT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
    ASSERT_TRUE(b.erro.isEmpty()) << b.erro.toStdString();

    std::vector<qint64> todos(a.numeros);
    todos.insert(todos.end(), b.numeros.begin(), b.numeros.end());
    // The two lists interleave in an order that changes from run to run, so they are joined and
    // sorted before the comparison.
    std::sort(todos.begin(), todos.end());
    std::vector<qint64> esperados(2 * kVezes);
    // Fills 101 to 1100, the 1000 numbers two stations take with 500 each. Comparing the whole
    // list catches a repeat and a gap alike.
    std::iota(esperados.begin(), esperados.end(), qint64(101));
    EXPECT_EQ(todos, esperados) << "a number taken twice or left out";
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select count(*) from SEQUENCIAL_NFE_SERIE where ID_EMPRESA = 1"));
    ASSERT_TRUE(q.next());
    // The count is not limited to one series, so a separate row for "001" would make it 2.
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_P(SequenciaEstacoes, ANumberRecordedByHandWaitsForTheOtherStationsTake)
{
    // The other station holds the series' lock, with its number not yet committed.
    const QString location = db->location(), user = db->user(), password = db->password();
    // `segura` tells this thread that the other station has its number; `solta` lets that station
    // commit.
    std::promise<void> segura, solta;
    std::atomic<qint64> tomado{0};
    QString erro;
    std::thread outra([&] {
        const QString nome = "outra_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
            // The take runs inside a transaction opened here, so its number stays uncommitted
            // until the commit after `solta`.
            if (c.open() && c.transaction()) {
                try {
                    tomado = SequenciaNFe::TomaProximo(c, 1, "1");
                } catch (const EKorva& x) {
                    erro = x.message();
                }
                segura.set_value();
                solta.get_future().wait();
                c.commit();
                c.close();
            } else {
                erro = c.lastError().text();
                // Signalled on failure too, or the main thread would wait for ever.
                segura.set_value();
            }
        }
        QSqlDatabase::removeDatabase(nome);
    });
    segura.get_future().wait();
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    ASSERT_EQ(tomado.load(), 101);
    // This station records the same number while the other's is uncommitted: it waits, then
    // finds it taken.
    std::thread liberar([&] {
        // The insert below blocks this thread, so another one has to release the station. The
        // delay gives the insert time to reach the lock while the other transaction is still open.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        solta.set_value();
    });
    const bool gravou = DMClient2->NFe_Inserir_Sequencia("101", "1");
    liberar.join();
    outra.join();
    EXPECT_FALSE(gravou);
    EXPECT_TRUE(dialogs->sawText("já foi utilizado")) << dialogs->texts().join('|').toStdString();
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select count(*) from SEQUENCIAL_NFE where NUM_NOTA = '101'"));
    ASSERT_TRUE(q.next());
    // The one row is the other station's; the refused insert has left nothing behind.
    EXPECT_EQ(q.value(0).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Estacoes, SequenciaEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server),
                         [](const auto& info) { return info.param == TestDatabase::Where::Embedded ? "embedded" : "server"; });

}  // namespace
