// Two stations rebuilding the daily balances of one account at once, each on its own
// connection, embedded and on the local Firebird test server: one balance row per day
// with lines, each the reconciled balance of that day.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <future>
#include <map>
#include <thread>

#include "data/DatabaseFile.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace test_cheques_estacoes {

constexpr int kConta = 5;
const QDate kInicio(2026, 1, 1);
// Sixty days run from 1 January to 1 March 2026. The rebuilds below end at kInicio.addDays(kDias),
// 2 March, a day without lines, which must get no balance row.
constexpr int kDias = 60;

class SaldosDuasEstacoes : public ::testing::TestWithParam<TestDatabase::Where> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body does not run, so db stays null and no
        // database is created for the server case.
        if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no Firebird test server configured";
        // The tables of a rebuild, as the current layout has them.
        db = std::make_unique<TestDatabase>(GetParam(), TestDatabase::Layout::Empty);
        db->Exec({
            "CREATE TABLE BANCO_CONTA (ID INTEGER NOT NULL PRIMARY KEY, ID_BANCO INTEGER, ID_EMPRESA INTEGER)",
            "CREATE TABLE BANCO_CONTA_EXTRATO (ID INTEGER NOT NULL PRIMARY KEY, ID_BANCO_CONTA INTEGER NOT NULL, "
            "DATA DATE NOT NULL, DOCUMENTO VARCHAR(30) NOT NULL, DESCRICAO VARCHAR(80) NOT NULL, VALOR_CREDITO DECIMAL(15,2), "
            "VALOR_DEBITO DECIMAL(15,2), DATA_ALT TIMESTAMP, TIPO CHAR(1), ID_PLANO_CONTA INTEGER NOT NULL, NUM_CHEQUE INTEGER, "
            "CONCILIADO CHAR(1))",
            "CREATE TABLE BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA INTEGER NOT NULL, DATA DATE NOT NULL, SALDO DECIMAL(15,2), "
            "CONSTRAINT PK_BANCO_CONTA_SALDO_DIA PRIMARY KEY (ID_BANCO_CONTA, DATA))",
        });
        QStringList linhas{QString("INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA) VALUES (%1, 1, 1)").arg(kConta)};
        // Each day a reconciled credit and debit, every third day also an open credit.
        int id = 1;
        for (int d = 0; d < kDias; ++d) {
            const QString data = kInicio.addDays(d).toString(Qt::ISODate);
            const int credito = 100 + d, debito = 30 + d % 7;
            linhas << QString("INSERT INTO BANCO_CONTA_EXTRATO VALUES (%1, %2, '%3', 'D', 'C', %4.25, 0, NULL, 'C', 0, NULL, 'S')")
                          .arg(id++).arg(kConta).arg(data).arg(credito)
                   << QString("INSERT INTO BANCO_CONTA_EXTRATO VALUES (%1, %2, '%3', 'D', 'D', 0, %4.10, NULL, 'D', 0, NULL, 'S')")
                          .arg(id++).arg(kConta).arg(data).arg(debito);
            // These 500.00 credits carry CONCILIADO 'N' and stay out of esperado_: a rebuild that
            // counted them would already be 50000 cents too high on day 0.
            if (d % 3 == 0)
                linhas << QString("INSERT INTO BANCO_CONTA_EXTRATO VALUES (%1, %2, '%3', 'D', 'A', 500, 0, NULL, 'C', 0, NULL, 'N')")
                              .arg(id++).arg(kConta).arg(data);
            esperado_[kInicio.addDays(d)] = 0;
        }
        db->Exec(linhas);
        // The reconciled balance of each day, in cents.
        qint64 acumulado = 0;
        for (int d = 0; d < kDias; ++d) {
            // Whole cents keep the sum exact. The formula must stay in step with the amounts
            // inserted above: day 0 adds 10025 - 3010 = 7015, and day 1 brings the total to 14030.
            acumulado += (100 + d) * 100 + 25 - ((30 + d % 7) * 100 + 10);
            esperado_[kInicio.addDays(d)] = acumulado;
        }
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
    }

    // True when the account has exactly one row per day of lines, each balance right.
    ::testing::AssertionResult saldosCorretos()
    {
        QSqlQuery q(DMServer->Conexao());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Grouping by date lets one pass check both the number of rows and the amount; max() is
        // there because SALDO is not a grouping column. The cast to cents allows an exact integer
        // comparison with esperado_.
        if (!q.exec(QString("select DATA, count(*), max(cast(SALDO * 100 as bigint)) from BANCO_CONTA_SALDO_DIA "
                            "where ID_BANCO_CONTA = %1 group by DATA").arg(kConta)))
            return ::testing::AssertionFailure() << q.lastError().text().toStdString();
        int dias = 0;
        while (q.next()) {
            ++dias;
            const QDate d = q.value(0).toDate();
            if (q.value(1).toInt() != 1) return ::testing::AssertionFailure() << "two rows on " << d.toString().toStdString();
            // For a date outside the period operator[] inserts an expected 0, so a stray row with
            // a balance fails here and a stray row of zero is caught by the day count below.
            if (q.value(2).toLongLong() != esperado_[d])
                return ::testing::AssertionFailure() << d.toString().toStdString() << ": " << q.value(2).toLongLong()
                                                     << " instead of " << esperado_[d];
        }
        if (dias != kDias) return ::testing::AssertionFailure() << dias << " days instead of " << kDias;
        return ::testing::AssertionSuccess();
    }

    // The fragment opens with "and" and uses the alias bc, so the query it joins must already have
    // a where clause and that alias. The values bind in order, account then company.
    SqlFragment conta() const { return SqlFragment(" and bc.ID = ? and bc.ID_EMPRESA = ?", {kConta, 1}); }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    std::map<QDate, qint64> esperado_;
};

TEST_P(SaldosDuasEstacoes, BothRebuildingAtOnceLeaveOneRightRowPerDay)
{
    std::atomic<int> falhasOutra{0};
    std::promise<void> pronta;
    std::thread outra([&] {
        // The other station: its own data modules on its own connection.
        {
            // A Qt SQL connection may be used only in the thread that created it, so the modules
            // are built, used and destroyed inside this thread. modulo is declared after servidor
            // and is therefore destroyed before it.
            TDMServer servidor;
            TDMClient2 modulo(&servidor, nullptr);
            modulo.iEsperaSaldoRefeitoMs = 0;
            // Signalled once both modules exist, so that their setup time does not let the main
            // thread finish its four rebuilds alone.
            pronta.set_value();
            for (int i = 0; i < 4; ++i)
                if (!modulo.GravaSaldoContaDia(kInicio, kInicio.addDays(kDias), conta(), false)) ++falhasOutra;
        }
    });
    pronta.get_future().wait();
    int falhas = 0;
    for (int i = 0; i < 4; ++i)
        if (!DMClient2->GravaSaldoContaDia(kInicio, kInicio.addDays(kDias), conta(), false)) ++falhas;
    outra.join();
    EXPECT_EQ(falhas, 0);
    EXPECT_EQ(falhasOutra, 0);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
    EXPECT_TRUE(saldosCorretos());
}

TEST_P(SaldosDuasEstacoes, ARebuildWaitsForTheStationThatHoldsTheAccount)
{
    // The other station is in the middle of its rebuild: the account locked, the period
    // cleared and half of it written, not yet committed.
    const QString location = db->location(), user = db->user(), password = db->password();
    std::promise<void> segura;
    std::atomic<bool> ok{false};
    QString erro;
    std::thread outra([&] {
        const QString nome = "estacao2_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // A promise can be set once: a second set_value would throw, and none at all would leave
        // the main thread waiting. The flag lets the end of the thread signal just when a step
        // failed before the first signal.
        bool sinalizado = false;
        {
            QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
            try {
                if (!c.open() || !c.transaction()) throw EDatabaseError(c.lastError().text());
                QSqlQuery q(c);
                auto run = [&q](const QString& sql) {
                    if (!q.exec(sql)) throw EDatabaseError(q.lastError().text());
                    // Firebird takes a row's lock as the row is fetched, so the select with lock
                    // is read to its end; exec alone may not hold the account yet.
                    while (q.isSelect() && q.next()) {}
                };
                run(QString("select ID from BANCO_CONTA where ID = %1 with lock").arg(kConta));
                run(QString("delete from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = %1").arg(kConta));
                // Days 0 to 29 get a balance of 0, which is wrong for all of them, so the final
                // check passes only if the waiting rebuild replaces these rows.
                for (int d = 0; d < kDias / 2; ++d)
                    run(QString("insert into BANCO_CONTA_SALDO_DIA values (%1, '%2', 0)")
                            .arg(kConta).arg(kInicio.addDays(d).toString(Qt::ISODate)));
                segura.set_value();
                sinalizado = true;
                // The uncommitted work is held for 700 ms, time for the main thread to reach the
                // locked account and have to wait.
                QThread::msleep(700);
                if (!c.commit()) throw EDatabaseError(c.lastError().text());
                ok = true;
            } catch (const EKorva& x) {
                erro = x.message();
                c.rollback();
            }
            c.close();
        }
        // removeDatabase needs the connection to be no longer in use; the inner block has already
        // destroyed the query and the QSqlDatabase handle.
        QSqlDatabase::removeDatabase(nome);
        if (!sinalizado) segura.set_value();
    });
    segura.get_future().wait();
    const bool feito = DMClient2->GravaSaldoContaDia(kInicio, kInicio.addDays(kDias), conta(), false);
    outra.join();
    ASSERT_TRUE(ok) << erro.toStdString();
    EXPECT_TRUE(feito);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
    EXPECT_TRUE(saldosCorretos());
}

INSTANTIATE_TEST_SUITE_P(Estacoes, SaldosDuasEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server));

}  // namespace test_cheques_estacoes
