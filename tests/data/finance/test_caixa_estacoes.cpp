// Two stations on one cash day: each on its own connection (the other station runs the
// same day lookup on a thread of its own), embedded and on the local Firebird test server.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <future>
#include <thread>

#include "data/ConfiguracoesGerais.h"
#include "data/DatabaseFile.h"
#include "data/Transacao.h"
#include "data/finance/CaixaDia.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// SetUp fixes the clock on this date, and the first test writes it again as '2026-05-12' in its
// SQL, so the two must change together.
const QDate kDia(2026, 5, 12);

class DuasEstacoes : public ::testing::TestWithParam<TestDatabase::Where> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp here, so db stays null and the test body does not run.
        if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no Firebird test server configured";
        Clock::SetFixed(QDateTime(kDia, QTime(10, 0)));
        // The tables of a posting, as the current layout has them (on the server the full
        // layout would take long to build for three tests).
        db = std::make_unique<TestDatabase>(GetParam(), TestDatabase::Layout::Empty);
        // CAIXA is unique only by (ID, ID_EMPRESA); no constraint covers company, user and date,
        // so this schema would accept a second day for the same user. Its trigger fills ID only
        // when it arrives null, while CAIXA_MOVIMENTO has a sequence but no trigger, so its ID
        // must come with the insert.
        db->Exec({
            "CREATE TABLE EMPRESA (ID INTEGER NOT NULL PRIMARY KEY, NOMEFANTASIA VARCHAR(60))",
            "CREATE TABLE USUARIO (PKIDUSUARIO INTEGER NOT NULL PRIMARY KEY, ID_EMPRESA INTEGER NOT NULL, NOME VARCHAR(50))",
            "CREATE TABLE CONFIGURACOES_GERAIS (ID INTEGER NOT NULL PRIMARY KEY, ID_EMPRESA INTEGER NOT NULL, "
            "UTILIZA_CAIXA_TESOURARIA CHAR(1), SALVAR_LOG CHAR(1))",
            "CREATE TABLE PDV (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, TIPO_CONEXAO SMALLINT, "
            "CONSTRAINT PK_PDV PRIMARY KEY (ID, ID_EMPRESA))",
            "CREATE TABLE CAIXA (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_USUARIO INTEGER NOT NULL, "
            "DATA DATE NOT NULL, HORA_ABERTURA TIME, HORA_FECHAMENTO TIME, TIPO_CAIXA CHAR(1) NOT NULL, "
            "MOEDA DECIMAL(15,2), DINHEIRO DECIMAL(15,2), CHEQUE_AVISTA DECIMAL(15,2), SALDO_INICIAL DECIMAL(15,2), "
            "SALDO_FINAL DECIMAL(15,2), OBSERVACAO BLOB SUB_TYPE 1 SEGMENT SIZE 80, FECHADO CHAR(1), "
            "CREDITO_MOVIMENTO DECIMAL(15,2), DEBITO_MOVIMENTO DECIMAL(15,2), FATURAMENTO_DINHEIRO DECIMAL(15,2), "
            "DIFERENCA DECIMAL(15,2), CONSTRAINT PK_CAIXA PRIMARY KEY (ID, ID_EMPRESA))",
            "CREATE SEQUENCE GEN_CAIXA_ID",
            "CREATE TRIGGER TR_CAIXA_ID_BI FOR CAIXA ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
            "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_CAIXA_ID; END",
            "CREATE TABLE CAIXA_MOVIMENTO (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_CAIXA INTEGER NOT NULL, "
            "ID_PLANO_CONTA INTEGER NOT NULL, DATA_HORA TIMESTAMP, DESCRICAO VARCHAR(50) NOT NULL, "
            "NUM_DOCUMENTO VARCHAR(40), VALOR_CREDITO DECIMAL(15,2), VALOR_DEBITO DECIMAL(15,2), TIPO CHAR(1), "
            "CONSTRAINT PK_CAIXA_MOVIMENTO PRIMARY KEY (ID, ID_EMPRESA))",
            "CREATE SEQUENCE GEN_CAIXA_MOVIMENTO_ID",
        });
        db->Exec({"INSERT INTO EMPRESA (ID, NOMEFANTASIA) VALUES (1, 'BUFFET')",
                  "INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME) VALUES (1, 1, 'CAIXA')",
                  "INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA, UTILIZA_CAIXA_TESOURARIA, SALVAR_LOG) VALUES (1, 1, 'N', 'N')"});
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        ConfigGerais::Carrega(1);
    }
    void TearDown() override { Clock::SetFixed(QDateTime()); }

    // Values bind to the ? marks in list order. A failed ASSERT leaves only this helper: the test
    // is marked failed but its next lines still run.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Takes everything after "from", the where clause included. Firebird does not show another
    // connection's uncommitted rows, so call it once the other station has been joined.
    int count(const QString& fromWhere)
    {
        QSqlQuery q(DMServer->Conexao());
        q.exec("select count(*) from " + fromWhere);
        q.next();
        return q.value(0).toInt();
    }

    // The other station: on its own connection and thread, runs `trabalho` in a
    // transaction, tells that it holds its rows, waits `ms` and commits.
    struct Estacao {
        // A promise can be fulfilled only once, so each Estacao serves a single run of
        // outraEstacao.
        std::promise<void> segura;
        std::thread thread;
        // Turns true only after the commit succeeded; erro and idDia are plain fields, to be read
        // after the thread is joined.
        std::atomic<bool> ok{false};
        QString erro;
        int idDia = 0;
    };
    // Returns once the work is done but not yet committed, or has failed. The thread keeps a
    // reference to `e`, so the caller must keep it alive and join e.thread before reading the
    // result.
    void outraEstacao(Estacao& e, std::function<void(QSqlDatabase&, Estacao&)> trabalho, int ms)
    {
        // Copied into locals and captured by value, because the thread goes on after this function
        // has returned.
        const QString location = db->location(), user = db->user(), password = db->password();
        e.thread = std::thread([&e, trabalho, ms, location, user, password] {
            // Qt connection names are shared by the whole process, hence the unique suffix. The
            // connection is also created inside the thread, since Qt allows its use only in the
            // thread that made it.
            const QString nome = "estacao2_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Keeps set_value to exactly one call: a failure before the signal is signalled at the
            // end, so the caller does not wait forever, while a failed commit comes after it and
            // must not signal twice.
            bool sinalizado = false;
            {
                // This block ends the life of `c` before removeDatabase, which needs the
                // connection to be no longer in use.
                QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
                try {
                    if (!c.open()) throw EDatabaseError(c.lastError().text());
                    if (!c.transaction()) throw EDatabaseError(c.lastError().text());
                    trabalho(c, e);
                    e.segura.set_value();
                    sinalizado = true;
                    QThread::msleep(ms);
                    if (!c.commit()) throw EDatabaseError(c.lastError().text());
                    e.ok = true;
                } catch (const EKorva& x) {
                    e.erro = x.message();
                    c.rollback();
                }
                c.close();
            }
            QSqlDatabase::removeDatabase(nome);
            if (!sinalizado) e.segura.set_value();
        });
        // Without this wait the test could reach the day before the other station holds it.
        e.segura.get_future().wait();
    }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

TEST_P(DuasEstacoes, OpeningOneUsersDayAtOnceLeavesOneDay)
{
    Estacao outra;
    outraEstacao(outra, [](QSqlDatabase& c, Estacao& e) {
        const CaixaDia::Estado s = CaixaDia::Bloqueia(c, 1, 1, kDia, true, QTime(9, 59));
        // Demands that the day was created by this very call, not found already open; otherwise
        // the exception leaves ok false and the test fails after the join.
        if (s.situacao != CaixaDia::Situacao::Aberto || !s.abertoAgora) throw EKorva("a outra estação não abriu o dia");
        e.idDia = s.id;
    }, 700);
    // This station posts while the other holds its new, uncommitted day.
    const int mov = DMClient2->VincularAOCaixa(1, 1, 5, QDateTime(kDia, QTime(10, 0)), "Venda", "1", "C", Money(10), Money());
    // Joined before the first ASSERT, which may return: destroying a std::thread that is still
    // joinable ends the program.
    outra.thread.join();
    ASSERT_TRUE(outra.ok) << outra.erro.toStdString();
    EXPECT_EQ(count("CAIXA where ID_EMPRESA = 1 and ID_USUARIO = 1 and DATA = '2026-05-12'"), 1);
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec(QString("select ID_CAIXA from CAIXA_MOVIMENTO where ID = %1").arg(mov)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), outra.idDia);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_P(DuasEstacoes, NoMovementLandsInADayTheOtherStationCloses)
{
    const int dia = DMServer->GenID("CAIXA");
    exec("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) values (?, 1, 1, ?, 'T', 'N')", {dia, kDia});
    Estacao outra;
    // The close stays uncommitted for 700 ms, so the posting below arrives while the last
    // committed FECHADO is still 'N'.
    outraEstacao(outra, [dia](QSqlDatabase& c, Estacao&) {
        QSqlQuery q(c);
        q.prepare("update CAIXA set FECHADO = 'S', HORA_FECHAMENTO = '18:00' where ID = ? and ID_EMPRESA = 1");
        q.addBindValue(dia);
        if (!q.exec()) throw EDatabaseError(q.lastError().text());
    }, 700);
    EXPECT_THROW(DMClient2->VincularAOCaixa(1, 1, 5, QDateTime(kDia, QTime(17, 59)), "Venda", "1", "C", Money(10), Money()),
                 EAbort);
    outra.thread.join();
    ASSERT_TRUE(outra.ok) << outra.erro.toStdString();
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    // Only the first 40 characters are compared, which ends at the "A" of "ABERTO".
    EXPECT_EQ(dialogs->lastText().left(40), QString("Atenção... O Caixa esta FECHADO ou NÃO ABERTO").left(40));
}

TEST_P(DuasEstacoes, AClosingWaitsForThePostingInProgress)
{
    const int dia = DMServer->GenID("CAIXA");
    exec("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) values (?, 1, 1, ?, 'T', 'N')", {dia, kDia});
    // This station's operation holds the day while it goes on; the other tries to close it.
    TTransacao operacao;
    DMClient2->VincularAOCaixa(1, 1, 5, QDateTime(kDia, QTime(17, 59)), "Venda", "1", "C", Money(10), Money());
    // Atomic because it is read while the thread is still running; erroFechamento is read only
    // after the join.
    std::atomic<bool> fechou{false};
    QString erroFechamento;
    const QString location = db->location(), user = db->user(), password = db->password();
    // outraEstacao would not do here: it waits for the work to finish, and this update may itself
    // be waiting for the commit made further down by this same thread.
    std::thread fechamento([&] {
        const QString nome = "fechamento_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
            if (c.open() && c.transaction()) {
                QSqlQuery q(c);
                q.prepare("update CAIXA set FECHADO = 'S' where ID = ? and ID_EMPRESA = 1");
                q.addBindValue(dia);
                if (q.exec() && c.commit()) fechou = true;
                else {
                    erroFechamento = q.lastError().text();
                    c.rollback();
                }
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    QThread::msleep(500);
    // EXPECT, not ASSERT, so that a failure still reaches the commit and the join.
    EXPECT_FALSE(fechou) << "the day was closed while a movement was being posted into it";
    // Must precede the join, or each side could wait for the other.
    operacao.Commit();
    fechamento.join();
    // Whether the closing then went through or was refused, the movement is in the day it saw open.
    EXPECT_EQ(count(QString("CAIXA_MOVIMENTO where ID_CAIXA = %1").arg(dia)), 1);
    if (!fechou) EXPECT_TRUE(CaixaDia::EhConflito(erroFechamento, QString())) << erroFechamento.toStdString();
}

// Each test runs once per place, with "embedded" or "server" ending its name.
INSTANTIATE_TEST_SUITE_P(Estacoes, DuasEstacoes, ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server),
                         [](const auto& info) { return info.param == TestDatabase::Where::Embedded ? "embedded" : "server"; });

}  // namespace
