// The dataset provider on a real database: statements kept for the transaction they were
// prepared in, the descriptions of commands read again after a change of structure, and a
// listing read in one pass.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/DataSetProvider.h"
#include "platform/DataSetTableModel.h"
#include "platform/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

class Provedor : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>();
        db->CreateKeyedTable("MOV", "TEXTO VARCHAR(20), VALOR NUMERIC(15,2)");
        // A row with TEXTO 'FALHA' is refused.
        db->Exec("CREATE EXCEPTION E_FALHA_MOV 'falha de teste'");
        db->Exec("CREATE TRIGGER MOV_FALHA FOR MOV BEFORE INSERT AS BEGIN IF (NEW.TEXTO = 'FALHA') THEN EXCEPTION E_FALHA_MOV; END");
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        ds = DMClient->AddDataSet("cdsMOV", "select * from MOV where ID = -1");
        ds->Open();
    }
    QVariantList linha(const QString& sql)
    {
        QSqlQuery q(DMServer->Conexao());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QVariantList out;
        if (q.next())
            for (int i = 0; i < 2; ++i) out << q.value(i);
        return out;
    }
    bool seleciona(const QString& texto)
    {
        return DMClient->Seleciona(*ds, "select * from MOV where TEXTO = ? order by ID", {texto}, "Teste");
    }
    int aplica(const QString& texto, const char* valor)
    {
        ds->Append();
        ds->FieldByName("TEXTO").SetAsString(texto);
        ds->FieldByName("VALOR").SetAsMoney(Money::parse(valor));
        ds->Post();
        return ds->ApplyUpdates(0);
    }
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    TClientDataSet* ds = nullptr;
};

TEST_F(Provedor, StatementsKeptForOneTransactionSeeItsWritesAndEndWithIt)
{
    // Each round is a transaction of its own: what the first prepared is not used by the second.
    for (int rodada = 1; rodada <= 3; ++rodada) {
        TTransacao t;
        EXPECT_EQ(seleciona("A"), rodada > 1);
        EXPECT_EQ(ds->RecordCount(), rodada - 1);
        ASSERT_TRUE(DMClient->Executa("insert into MOV (TEXTO, VALOR) values ('A', 1)", {}, "Teste"));
        // The same selection again in the transaction: the row just written is there.
        ASSERT_TRUE(seleciona("A"));
        EXPECT_EQ(ds->RecordCount(), rodada);
        EXPECT_EQ(ds->FieldByName("VALOR").DataType(), TFieldType::ftBCD);
        // Two applies of the same insert in the transaction, then the rows read back exactly.
        ASSERT_EQ(aplica("B", "1.25"), 0);
        ASSERT_EQ(aplica("B", "2.50"), 0);
        ASSERT_TRUE(seleciona("B"));
        EXPECT_EQ(ds->RecordCount(), 2 * rodada);
        ds->Last();
        EXPECT_EQ(ds->FieldByName("VALOR").AsMoney(), Money::parse("2.50"));
        t.Commit();
    }
    const QVariantList r = linha("select count(*), cast(sum(VALOR) as varchar(30)) from MOV");
    EXPECT_EQ(r[0].toInt(), 9);
    EXPECT_EQ(Money::fromSqlText(r[1].toString()), Money::parse("14.25"));
    // Outside any transaction the provider prepares for the one use.
    EXPECT_TRUE(seleciona("B"));
    EXPECT_EQ(ds->RecordCount(), 6);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

TEST_F(Provedor, RefusedApplyInATransactionLeavesNothingAndTheNextOneWorks)
{
    {
        TTransacao t;
        ASSERT_EQ(aplica("C", "3"), 0);
        EXPECT_NE(aplica("FALHA", "1"), 0);  // the reconcile handler tells the user
        ds->CancelUpdates();
        t.Rollback();
    }
    EXPECT_EQ(linha("select count(*), 0 from MOV")[0].toInt(), 0);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    {
        TTransacao t;
        ASSERT_EQ(aplica("C", "3"), 0);
        t.Commit();
    }
    EXPECT_EQ(linha("select count(*), 0 from MOV")[0].toInt(), 1);
}

// What a station read is compared as the engine stores each kind of column (NULLs, fixed and
// variable text, decimals, doubles and floats, dates, moments and hours; money kept of a double,
// the day kept of a moment): a save over the row as read goes through, a change at another
// station to any of them refuses it with nothing written and the row read again; blobs are not
// compared.
TEST_F(Provedor, ARowIsWrittenOnlyWhileEveryColumnIsAsReadComparedAsStored)
{
    db->Exec("CREATE TABLE LIDO (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(20), FIXO CHAR(5), VALOR NUMERIC(15,2), "
             "TAXA NUMERIC(15,4), REAL_D DOUBLE PRECISION, REAL_F FLOAT, DIA DATE, MOMENTO TIMESTAMP, HORA TIME, "
             "NOTA BLOB SUB_TYPE TEXT, FOTO BLOB SUB_TYPE 0, VAZIO VARCHAR(10), OBS VARCHAR(20))");
    const QString original = "INSERT INTO LIDO VALUES (1, 'ANA', 'AB', 10.25, 1.2345, 0.1, 0.3, '2026-01-02', "
                             "'2026-01-02 10:20:30.456', '08:00:00', 'nota', NULL, NULL, 'x')";
    TClientDataSet* lido = DMClient->AddDataSet("cdsLIDO", "select * from LIDO where ID = -1");
    lido->Provider()->SetUpdateMode(TDataSetProvider::TUpdateMode::upWhereAll);
    // Fields that keep less than their column: money of a double, the day of a moment.
    lido->AddField("REAL_D", TFieldType::ftBCD);
    lido->AddField("MOMENTO", TFieldType::ftDate);
    auto salva = [&](const QString& outraEstacao) {
        db->Exec({"DELETE FROM LIDO", original});
        if (!DMClient->Seleciona(*lido, "select * from LIDO where ID = 1", {}, "Teste")) return -1;
        lido->Edit();
        lido->FieldByName("OBS").SetAsString("y");
        lido->Post();
        if (!outraEstacao.isEmpty()) db->Exec("UPDATE LIDO SET " + outraEstacao + " WHERE ID = 1");
        dialogs->clear();
        return lido->ApplyUpdates(0);
    };
    auto obs = [&] { return linha("select OBS, 0 from LIDO where ID = 1").value(0).toString(); };
    // Nothing changed meanwhile, or only a blob: written.
    for (const char* outra : {"", "NOTA = 'outra nota'", "FOTO = x'0102'"}) {
        SCOPED_TRACE(outra);
        EXPECT_EQ(salva(QString::fromLatin1(outra)), 0) << dialogs->texts().join(" / ").toStdString();
        EXPECT_EQ(obs(), "y");
        EXPECT_FALSE(lido->ChangedElsewhere());
    }
    const char* mudancas[] = {"TEXTO = 'BIA'", "TEXTO = NULL", "FIXO = 'CD'", "VALOR = 10.26", "TAXA = 1.2346",
                              "REAL_D = 0.2", "REAL_F = 0.4", "DIA = '2026-01-03'", "MOMENTO = '2026-01-03 10:20:30.456'",
                              "HORA = '09:00:00'", "VAZIO = 'algo'"};
    for (const char* outra : mudancas) {
        SCOPED_TRACE(outra);
        EXPECT_GT(salva(QString::fromLatin1(outra)), 0);
        EXPECT_EQ(obs(), "x");
        EXPECT_TRUE(dialogs->sawText("Este registro foi alterado em outra estação.")) << dialogs->texts().join(" / ").toStdString();
        // The dataset holds the row as it now is, nothing left to apply.
        EXPECT_EQ(lido->FieldByName("OBS").AsString(), "x");
        EXPECT_FALSE(lido->HasChanges());
    }
    EXPECT_EQ(lido->FieldByName("VAZIO").AsString(), "algo");
    // A row removed at the other station is gone from the dataset too.
    db->Exec({"DELETE FROM LIDO", original});
    ASSERT_TRUE(DMClient->Seleciona(*lido, "select * from LIDO where ID = 1", {}, "Teste"));
    lido->Delete();
    db->Exec("UPDATE LIDO SET TEXTO = 'BIA' WHERE ID = 1");
    EXPECT_GT(lido->ApplyUpdates(0), 0);
    EXPECT_EQ(linha("select count(*), 0 from LIDO")[0].toInt(), 1);
    ASSERT_EQ(lido->RecordCount(), 1);
    EXPECT_EQ(lido->FieldByName("TEXTO").AsString(), "BIA");
    db->Exec("DELETE FROM LIDO");
    lido->Edit();
    lido->FieldByName("OBS").SetAsString("z");
    lido->Post();
    EXPECT_GT(lido->ApplyUpdates(0), 0);
    EXPECT_TRUE(lido->IsEmpty());
}

// A routine's own applies over a provider that compares at every apply (a screen that keeps its
// row and applies it again after each change): a row the database completed on insert (a default,
// a trigger) is taken back as stored, so the routine's next apply of it is not refused as changed
// at another station.
TEST_F(Provedor, ARoutinesNextApplyOfARowTheDatabaseCompletedIsNotRefused)
{
    db->CreateKeyedTable("COMPLETO", "TEXTO VARCHAR(20), SITUACAO CHAR(1) DEFAULT 'A', CARIMBO VARCHAR(10)");
    db->Exec("CREATE TRIGGER COMPLETO_BI FOR COMPLETO BEFORE INSERT AS BEGIN NEW.CARIMBO = 'GRAVADO'; END");
    TClientDataSet* c = DMClient->AddDataSet("cdsCOMPLETO", "select * from COMPLETO where ID = -1");
    c->Provider()->SetUpdateMode(TDataSetProvider::TUpdateMode::upWhereAll);
    c->Open();
    ASSERT_FALSE(c->ComparaComoLido());  // a routine's apply, not a form's save
    c->Append();
    c->FieldByName("TEXTO").SetAsString("UM");
    c->Post();
    ASSERT_EQ(c->ApplyUpdates(0), 0);
    const int id = c->FieldByName("ID").AsInteger();
    ASSERT_GT(id, 0);
    EXPECT_EQ(c->FieldByName("SITUACAO").AsString(), "A");
    EXPECT_EQ(c->FieldByName("CARIMBO").AsString(), "GRAVADO");
    dialogs->clear();
    c->Edit();
    c->FieldByName("TEXTO").SetAsString("DOIS");
    c->Post();
    EXPECT_EQ(c->ApplyUpdates(0), 0) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(linha(QStringLiteral("select TEXTO, CARIMBO from COMPLETO where ID = %1").arg(id)).value(0).toString(), "DOIS");
    // Changed at another station after that, the routine's next apply is refused.
    db->Exec(QStringLiteral("UPDATE COMPLETO SET SITUACAO = 'X' WHERE ID = %1").arg(id));
    c->Edit();
    c->FieldByName("TEXTO").SetAsString("TRES");
    c->Post();
    EXPECT_GT(c->ApplyUpdates(0), 0);
    EXPECT_EQ(linha(QStringLiteral("select TEXTO, SITUACAO from COMPLETO where ID = %1").arg(id)).value(0).toString(), "DOIS");
    EXPECT_EQ(c->FieldByName("SITUACAO").AsString(), "X");
}

TEST_F(Provedor, ACommandIsDescribedAgainAfterAStructureChange)
{
    ASSERT_EQ(aplica("D", "4.75"), 0);
    ASSERT_TRUE(seleciona("D"));
    EXPECT_EQ(ds->FindField("EXTRA"), nullptr);
    ds->Close();
    db->Exec("ALTER TABLE MOV ADD EXTRA VARCHAR(5)");
    TDataSetProvider::EstruturaAlterada();
    ASSERT_TRUE(seleciona("D"));
    ASSERT_NE(ds->FindField("EXTRA"), nullptr);
    EXPECT_TRUE(ds->FieldByName("EXTRA").IsNull());
    EXPECT_EQ(ds->FieldByName("VALOR").AsMoney(), Money::parse("4.75"));
}

TEST_F(Provedor, AFetchThatFailsIsAnErrorNotTheEndOfTheRows)
{
    ASSERT_EQ(aplica("E", "0"), 0);
    ASSERT_EQ(aplica("E", "1"), 0);
    // Evaluated row by row as the rows are fetched: the first row divides by zero.
    EXPECT_FALSE(DMClient->Seleciona(*ds, "select ID, 1 / cast(VALOR as integer) as X from MOV order by VALOR", {}, "Teste"));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->texts().join(" ").startsWith("Erro SQL \"Teste\":")) << dialogs->texts().join(" / ").toStdString();
}

// A pass holds the current row only, computes its calculated fields as it goes, and starts
// again from the top; anything that needs more than going forward reads the rest first and
// stays on the row it was on.
TEST_F(Provedor, AListingReadInOnePassHoldsOneRowAndReadsTheRestWhenAskedForMore)
{
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(aplica("P", QByteArray::number(i * 10).constData()), 0);
    TClientDataSet& p = *DMClient->AddDataSet("cdsPassada", "select * from MOV where ID = -1");
    p.AddCalcField("xDobro", TFieldType::ftBCD);
    p.OnCalcFields = [](TClientDataSet& d) { d.FieldByName("xDobro").SetAsMoney(d.FieldByName("VALOR").AsMoney() * 2); };
    p.SetUmaPassada(true);
    const QString sql = "select * from MOV where TEXTO = ? order by VALOR";
    ASSERT_TRUE(DMClient->Seleciona(p, sql, {"P"}, "Teste"));
    ASSERT_TRUE(p.EmPassada());
    const TBookmark primeiro = p.GetBookmark();
    for (int volta = 0; volta < 2; ++volta) {
        QStringList dobros;
        for (p.First(); !p.Eof(); p.Next()) {
            EXPECT_EQ(p.RowsForApply().size(), 1u);
            EXPECT_EQ(p.RecNo(), dobros.size() + 1);
            dobros << p.FieldByName("xDobro").AsMoney().toPlainString();
        }
        EXPECT_EQ(dobros, (QStringList{"20", "40", "60", "80", "100"})) << "volta " << volta;
        EXPECT_EQ(p.FieldByName("VALOR").AsMoney(), Money(50));  // the last row stays current at the end
        EXPECT_TRUE(p.EmPassada());
    }
    p.First();
    EXPECT_EQ(p.GetBookmark(), primeiro);

    // Counting on the third row: every row is read, the third still current, and going back works.
    p.Next();
    p.Next();
    EXPECT_EQ(p.RecordCount(), 5);
    EXPECT_FALSE(p.EmPassada());
    EXPECT_EQ(p.RecNo(), 3);
    EXPECT_EQ(p.FieldByName("VALOR").AsMoney(), Money(30));
    EXPECT_FALSE(p.Eof());
    p.Prior();
    EXPECT_EQ(p.FieldByName("xDobro").AsMoney(), Money(40));
    EXPECT_TRUE(p.BookmarkValid(primeiro));

    // Locating on the first row, and editing after a pass walked to its end, the same.
    ASSERT_TRUE(DMClient->Seleciona(p, sql, {"P"}, "Teste"));
    ASSERT_TRUE(p.Locate("VALOR", 40));
    EXPECT_EQ(p.RecordCount(), 5);
    ASSERT_TRUE(DMClient->Seleciona(p, sql, {"P"}, "Teste"));
    p.Last();
    EXPECT_TRUE(p.Eof());
    p.Edit();
    EXPECT_EQ(p.RecordCount(), 5);
    EXPECT_EQ(p.RecNo(), 5);
    p.FieldByName("VALOR").SetAsMoney(Money(55));
    p.Post();
    ASSERT_EQ(p.ApplyUpdates(0), 0);
    const QVariantList gravado = linha("select count(*), sum(VALOR) from MOV where TEXTO = 'P'");
    ASSERT_EQ(gravado.size(), 2);
    EXPECT_EQ(gravado[0].toInt(), 5);
    EXPECT_EQ(Money::parse(gravado[1].toString()), Money(155));  // the last row, 50, made 55

    // Inside a transaction the rows are all read at the open.
    {
        TTransacao t;
        ASSERT_TRUE(DMClient->Seleciona(p, sql, {"P"}, "Teste"));
        EXPECT_FALSE(p.EmPassada());
        EXPECT_EQ(p.RowsForApply().size(), 5u);
    }
}

// A grid shows every row: bound to a dataset in a pass, its model finds them all read, and the
// dataset reads every row at its opens while the grid is there.
TEST_F(Provedor, AGridOverAListingReadInOnePassSeesEveryRow)
{
    for (int i = 1; i <= 3; ++i) ASSERT_EQ(aplica("G", QByteArray::number(i).constData()), 0);
    TClientDataSet& p = *DMClient->AddDataSet("cdsPassada", "select * from MOV where ID = -1");
    p.SetUmaPassada(true);
    const QString sql = "select * from MOV where TEXTO = ? order by VALOR";
    ASSERT_TRUE(DMClient->Seleciona(p, sql, {"G"}, "Teste"));
    p.Next();
    ASSERT_TRUE(p.EmPassada());
    {
        TDataSetTableModel grade(&p);
        EXPECT_FALSE(p.EmPassada());
        EXPECT_EQ(grade.rowCount(), 3);
        EXPECT_EQ(p.FieldByName("VALOR").AsMoney(), Money(2));  // still on the row it was on
        ASSERT_TRUE(DMClient->Seleciona(p, sql, {"G"}, "Teste"));
        EXPECT_FALSE(p.EmPassada());
        EXPECT_EQ(grade.rowCount(), 3);
    }
    ASSERT_TRUE(DMClient->Seleciona(p, sql, {"G"}, "Teste"));
    EXPECT_TRUE(p.EmPassada());
}

// A row that fails to be read in the middle of a pass is an error where the walk reaches it.
TEST_F(Provedor, ARowThatFailsInAPassIsAnErrorWhereTheWalkReachesIt)
{
    ASSERT_EQ(aplica("E", "1"), 0);
    ASSERT_EQ(aplica("E", "0"), 0);
    TClientDataSet& p = *DMClient->AddDataSet("cdsPassada", "select * from MOV where ID = -1");
    p.SetUmaPassada(true);
    ASSERT_TRUE(DMClient->Seleciona(p, "select ID, 1 / cast(VALOR as integer) as X from MOV order by VALOR desc", {}, "Teste"));
    EXPECT_EQ(p.FieldByName("X").AsInteger(), 1);
    EXPECT_THROW(p.Next(), EDatabaseError);
    EXPECT_TRUE(dialogs->shown.empty());
}

}  // namespace
