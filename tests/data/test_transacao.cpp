// Nesting transactions on the main connection, and the shared pieces of query
// routines: period bounds, caller-chosen column names, identifier lists.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/SqlParametros.h"
#include "data/LeituraConfirmada.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

class Transacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>();
        db->CreateKeyedTable("MOV", "TEXTO VARCHAR(20), DATA_HORA TIMESTAMP");
        // A row with TEXTO 'FALHA' is refused, as a failing statement deep inside an operation.
        db->Exec("CREATE EXCEPTION E_FALHA 'falha de teste'");
        db->Exec("CREATE TRIGGER MOV_FALHA FOR MOV BEFORE INSERT AS BEGIN IF (NEW.TEXTO = 'FALHA') THEN EXCEPTION E_FALHA; END");
        db->CreateDataModules();
    }
    int count()
    {
        QSqlQuery q(DMServer->Conexao());
        q.exec("select count(*) from MOV");
        q.next();
        return q.value(0).toInt();
    }
    bool insere(const QString& texto)
    {
        return DMClient->Executa("insert into MOV (TEXTO) values (?)", {texto}, "Teste");
    }
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

TEST_F(Transacao, InnerJoinsOuterAndOnlyOuterCommits)
{
    {
        TTransacao outer;
        EXPECT_TRUE(outer.Externa());
        ASSERT_TRUE(insere("A"));
        {
            TTransacao inner;
            EXPECT_FALSE(inner.Externa());
            ASSERT_TRUE(insere("B"));
            inner.Commit();
        }
        // Still open: another station sees nothing yet.
        QSqlDatabase other = db->OpenSecondConnection("outra");
        QSqlQuery q(other);
        q.exec("select count(*) from MOV");
        q.next();
        EXPECT_EQ(q.value(0).toInt(), 0);
        outer.Commit();
    }
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(TTransacao::Ativa(DMServer->Conexao()));
}

TEST_F(Transacao, FailingInnerStepUndoesTheWholeUnit)
{
    {
        TTransacao outer;
        ASSERT_TRUE(insere("A"));
        {
            TTransacao inner;
            EXPECT_FALSE(insere("FALHA"));  // the routine reports the error ...
            inner.Rollback();               // ... and its part gives up
        }
        EXPECT_THROW(outer.Commit(), EDatabaseError);
    }
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(dialogs->sawText("Erro SQL"));
}

TEST_F(Transacao, LeavingScopeWithoutCommitRollsBackAndExceptionsPass)
{
    EXPECT_THROW(EmTransacao(DMServer, [&] {
        insere("A");
        throw EKorva("no meio");
        return true;
    }), EKorva);
    EXPECT_FALSE(EmTransacao(DMServer, [&] { return insere("B") && insere("FALHA"); }));
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(EmTransacao(DMServer, [&] { return insere("C"); }));
    EXPECT_EQ(count(), 1);
}

TEST_F(Transacao, DatasetApplyJoinsTheTransaction)
{
    TClientDataSet* ds = DMClient->AddDataSet("cdsMov", "select * from MOV where ID = -1");
    EXPECT_FALSE(DMClient->Seleciona(*ds, "select * from MOV where ID = -1", {}, "Teste"));  // opened, no row
    {
        TTransacao t;
        ds->Append();
        ds->FieldByName("ID").SetAsInteger(DMServer->GenID("MOV"));
        ds->FieldByName("TEXTO").SetAsString("pelo dataset");
        ds->Post();
        EXPECT_EQ(ds->ApplyUpdates(0), 0);
        ASSERT_TRUE(insere("FALHA") == false);
        t.Rollback();
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(Transacao, ClosingTheConnectionWaitsForTheTransaction)
{
    TTransacao t;
    ASSERT_TRUE(insere("A"));
    DMServer->CloseConexao();  // the base forms reconnect before a save
    ASSERT_TRUE(insere("B"));
    t.Commit();
    EXPECT_EQ(count(), 2);
}

TEST_F(Transacao, AKeptReadingStatementSeesEveryCommitAndGoesWithTheConnection)
{
    const QString sql = "select count(*) from MOV where TEXTO = ?";
    auto conta = [](QSqlQuery* q) {
        if (!q) return -1;
        q->bindValue(0, "A");
        if (!q->exec()) return -2;
        const int n = q->next() ? q->value(0).toInt() : -3;
        q->finish();
        return n;
    };
    QSqlQuery* q = leitura_confirmada::Leitura(DMServer->Conexao(), sql);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(conta(q), 0);
    // Another station commits: the same statement, kept, reads it.
    QSqlDatabase other = db->OpenSecondConnection("outra");
    {
        QSqlQuery w(other);
        ASSERT_TRUE(w.exec("insert into MOV (TEXTO) values ('A')"));
    }
    EXPECT_EQ(leitura_confirmada::Leitura(DMServer->Conexao(), sql), q);
    EXPECT_EQ(conta(q), 1);
    // So does a transaction of this station; inside it the statement is not offered (it
    // would not see what the transaction wrote).
    {
        TTransacao t;
        ASSERT_TRUE(insere("A"));
        EXPECT_EQ(leitura_confirmada::Leitura(DMServer->Conexao(), sql), nullptr);
        t.Commit();
    }
    EXPECT_EQ(conta(q), 2);

    // Closing the connection frees it first: the server lets the attachment go.
    auto conexoes = [&] {
        QSqlQuery m(other);
        m.exec("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0");
        return m.next() ? m.value(0).toInt() : -1;
    };
    const int antes = conexoes();
    DMServer->CloseConexao();
    EXPECT_EQ(conexoes(), antes - 1);
    EXPECT_EQ(conta(leitura_confirmada::Leitura(DMServer->Conexao(), sql)), 2);
}

// Closing the main connection (a form closing, a save reconnecting) never lets the embedded
// engine release the database: the program keeps it attached, so the next attachment never
// meets a database being released.
TEST_F(Transacao, TheDatabaseStaysAttachedWhileTheMainConnectionClosesAndOpensAgain)
{
    QSqlDatabase other = db->OpenSecondConnection("observa");
    auto doPrograma = [&] {
        QSqlQuery m(other);
        m.exec("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 and MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
        return m.next() ? m.value(0).toInt() : -1;
    };
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(insere("A"));
        DMServer->CloseConexao();
        ASSERT_GE(doPrograma(), 1);
    }
    EXPECT_EQ(count(), 50);
}

TEST_F(Transacao, PeriodOfDaysTakesEveryInstantOfTheDays)
{
    const QDate d1(2026, 5, 10), d2(2026, 5, 12);
    const QList<QDateTime> dentro = {QDateTime(d1, QTime(0, 0, 0)), QDateTime(d1, QTime(0, 0, 30)),
                                     QDateTime(d2, QTime(23, 59, 59, 500))};
    const QList<QDateTime> fora = {QDateTime(d1.addDays(-1), QTime(23, 59, 59, 999)), QDateTime(d2.addDays(1), QTime(0, 0))};
    for (const QDateTime& t : dentro + fora)
        ASSERT_TRUE(DMClient->Executa("insert into MOV (TEXTO, DATA_HORA) values ('x', ?)", {t}, "Teste"));
    const SqlFragment p = SqlParametros::PeriodoDias("DATA_HORA", d1, d2);
    QSqlQuery q(DMServer->Conexao());
    q.prepare("select count(*) from MOV where " + p.sql);
    for (const QVariant& v : p.values) q.addBindValue(v);
    ASSERT_TRUE(q.exec());
    q.next();
    EXPECT_EQ(q.value(0).toInt(), dentro.size());
    EXPECT_EQ(SqlParametros::FimDoDia(d2).time(), QTime(23, 59, 59, 999));
}

TEST_F(Transacao, BeginsWithAndContainsMatchTheTypedTextItself)
{
    for (const char* t : {"ANA", "ANABEL", "MARIANA", "100% ALGODAO", "100 ALGODAO", "X_Y", "XAY", "A\\B"})
        ASSERT_TRUE(insere(t));
    auto achados = [&](const QString& texto, bool inicio) {
        const SqlFragment f = SqlParametros::CondicaoLike("TEXTO", texto, inicio);
        QSqlQuery q(DMServer->Conexao());
        q.prepare("select TEXTO from MOV where 1 = 1" + f.sql + " order by TEXTO");
        for (const QVariant& v : f.values) q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        QStringList l;
        while (q.next()) l << q.value(0).toString();
        return l;
    };
    const struct {
        const char* texto;
        bool inicio;
        QStringList esperado;
    } casos[] = {
        {"ANA", true, {"ANA", "ANABEL"}},             // begins with: not MARIANA
        {"ANA", false, {"ANA", "ANABEL", "MARIANA"}},
        {"100%", true, {"100% ALGODAO"}},             // a typed % is itself
        {"%", true, {}},
        {"X_", true, {"X_Y"}},                        // so is a typed _
        {"A\\", true, {"A\\B"}},                      // and the escape character
        {"' or 1=1 --", false, {}},                   // a value, never SQL
    };
    for (const auto& c : casos)
        EXPECT_EQ(achados(QString::fromLatin1(c.texto), c.inicio), c.esperado) << c.texto << " " << c.inicio;
}

TEST_F(Transacao, ColumnNamesOnlyFromTheAllowedSet)
{
    const QStringList permitidas = {"NOME", "RAZAO"};
    EXPECT_EQ(SqlParametros::ColunaPermitida(" nome ", permitidas, "Teste"), "NOME");
    EXPECT_TRUE(dialogs->shown.empty());
    for (const char* ruim : {"", "NOME; delete from MOV", "ID", "NOME--"}) {
        dialogs->clear();
        EXPECT_TRUE(SqlParametros::ColunaPermitida(ruim, permitidas, "Teste").isEmpty()) << ruim;
        EXPECT_TRUE(dialogs->sawText("Campo não permitido")) << ruim;
    }
}

TEST_F(Transacao, IdentifierListsBindEveryValue)
{
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(insere("x"));
    auto contar = [&](const SqlFragment& f) {
        QSqlQuery q(DMServer->Conexao());
        q.prepare("select count(*) from MOV where " + f.sql);
        for (const QVariant& v : f.values) q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        q.next();
        return q.value(0).toInt();
    };
    EXPECT_EQ(contar(SqlParametros::ListaIDs("ID", QList<int>{})), 0);
    EXPECT_EQ(contar(SqlParametros::ListaIDs("ID", QList<int>{1, 3, 99})), 2);
    QList<qint64> muitos;
    for (qint64 i = 1; i <= 2500; ++i) muitos << i;  // past the server's limit of one list
    EXPECT_EQ(contar(SqlParametros::ListaIDs("ID", muitos)), 5);
    // Runs of consecutive identifiers, in any order and with repeats, select the same rows.
    const struct {
        QList<int> ids;
        int linhas;
    } casos[] = {{{2, 3, 4}, 3}, {{5, 3, 1, 2}, 4}, {{1, 2, 4, 5}, 4}, {{4, 4, 3, 2, 2}, 3}, {{1, 2, 3, 5, 7, 8, 9}, 4}};
    for (const auto& c : casos) {
        const SqlFragment f = SqlParametros::ListaIDs("ID", c.ids);
        EXPECT_EQ(contar(SqlFragment("ID > 0 and " + f.sql, f.values)), c.linhas) << f.sql.toStdString();
        EXPECT_EQ(contar(f), c.linhas) << f.sql.toStdString();
    }
    muitos.removeAt(3);  // a range and a list in one fragment
    EXPECT_EQ(contar(SqlParametros::ListaIDs("ID", muitos)), 4);
    QList<qint64> pares;
    for (qint64 i = 2; i <= 5000; i += 2) pares << i;  // no run: groups of the list
    EXPECT_EQ(contar(SqlParametros::ListaIDs("ID", pares)), 2);

    QList<qint64> ids;
    EXPECT_TRUE(SqlParametros::ParseListaIDs(" 5, 9,12", ids));
    EXPECT_EQ(ids, (QList<qint64>{5, 9, 12}));
    EXPECT_FALSE(SqlParametros::ParseListaIDs("5, 9) or (1=1", ids));
    EXPECT_TRUE(ids.isEmpty());
}

}  // namespace

// A commit the server refuses (a key the stored rows contradict is checked only at the commit)
// ends its transaction: left open, it would hold the tables it touched against every later
// statement and every other station until the program closes.
TEST_F(Transacao, ACommitTheServerRefusesLeavesNoTransactionOpen)
{
    db->Exec({"CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY)", "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, ID_PAI INTEGER)",
              "INSERT INTO FILHO (ID, ID_PAI) VALUES (1, 5)"});
    QSqlDatabase conexao = DMServer->Conexao();
    auto abertas = [&] {
        QSqlQuery q(conexao);
        q.exec("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION AND MON$STATE = 1");
        q.next();
        return q.value(0).toInt();
    };
    const int antes = abertas();
    {
        // A statement committed on its own (the driver does not tell that its commit was refused).
        QSqlQuery q(conexao);
        q.exec("ALTER TABLE FILHO ADD CONSTRAINT FK_FILHO_PAI FOREIGN KEY (ID_PAI) REFERENCES PAI (ID)");
    }
    EXPECT_EQ(abertas(), antes);
    // And inside an explicit transaction.
    ASSERT_TRUE(conexao.transaction());
    {
        QSqlQuery q(conexao);
        EXPECT_TRUE(q.exec("ALTER TABLE FILHO ADD CONSTRAINT FK_FILHO_PAI FOREIGN KEY (ID_PAI) REFERENCES PAI (ID)"));
    }
    EXPECT_FALSE(conexao.commit());
    EXPECT_EQ(abertas(), antes);
    // The parent table takes a column at once: nothing holds it.
    QSqlDatabase outra = db->OpenSecondConnection("outra");
    QSqlQuery q(outra);
    EXPECT_TRUE(q.exec("ALTER TABLE PAI ADD NOME VARCHAR(10)")) << q.lastError().text().toStdString();
}
