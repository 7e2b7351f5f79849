// The data-access frame against a real database: the embedded engine and the
// local Firebird server.
#include <gtest/gtest.h>
#include <QSqlError>
#include <QFile>

#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "platform/IniFile.h"
#include "platform/SecretBox.h"
#include "tests/support/ModoArquivo.h"

namespace {

// Each test of this fixture runs once per engine, and SetUp builds its own database each time, so
// no rows or generator values carry over between tests. Several tests rely on this: the first
// number drawn from a generator is expected to be 1.
class Frame : public ::testing::TestWithParam<TestDatabase::Where> {
protected:
    void SetUp() override
    {
        // A skip here returns before the database and the data modules exist. GoogleTest then
        // leaves out the test body, so the bodies can use them without a check.
        if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no local Firebird server (scripts/test.sh starts one)";
        db = std::make_unique<TestDatabase>(GetParam());
        // The column lists leave out ID, yet the tests read an ID column and a generator named
        // GEN_<table>_ID for these tables; both come with the keyed table.
        db->CreateKeyedTable("CLIENTE", "NOME VARCHAR(60), ID_EMPRESA INTEGER, LIMITE NUMERIC(18,2), NASC DATE, ATIVO CHAR(1)");
        db->CreateKeyedTable("CONFIGURACOES_GERAIS", "ID_EMPRESA INTEGER, SALVAR_LOG CHAR(1)");
        db->CreateKeyedTable("EMPRESA", "NOME VARCHAR(60)");
        db->CreateKeyedTable("CUPOMITEM", "ID_CUPOM INTEGER, DESCRICAO VARCHAR(60)");
        db->CreateDataModules();
    }
    // Asking for a step of 0 reads the generator without advancing it, so a test can look before
    // and after an operation. The name is pasted into the SQL because an identifier cannot be
    // bound as a value; pass only fixed names. A query that fails also yields 0.
    int generatorValue(const QString& gen)
    {
        QSqlQuery q(DMServer->Conexao());
        q.exec(QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(gen));
        q.next();
        return q.value(0).toInt();
    }
    // Counts through the server module's own connection, past the datasets, so it shows what the
    // table holds and not what a dataset has buffered. A failed query gives 0 too, so the table
    // name must be right.
    int count(const QString& table)
    {
        QSqlQuery q(DMServer->Conexao());
        q.exec("select count(*) from " + table);
        q.next();
        return q.value(0).toInt();
    }
    // Declared before the database, so it is destroyed after it and dialogs stay scripted while
    // the database is torn down.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

TEST_P(Frame, GenIdGivesConsecutiveValuesAndMapsTheSettingsTable)
{
    // The case of the name does not matter: both spellings draw from GEN_CLIENTE_ID, giving 1 and
    // then 2.
    const int a = DMServer->GenID("Cliente");
    const int b = DMServer->GenID("CLIENTE");
    EXPECT_EQ(b, a + 1);
    // With or without the underscore the name leads to the same generator, so the second call
    // continues at 2 instead of starting again at 1.
    EXPECT_EQ(DMServer->GenID("ConfiguracoesGerais"), 1);
    EXPECT_EQ(DMServer->GenID("Configuracoes_Gerais"), 2);
    EXPECT_EQ(generatorValue("GEN_CONFIGURACOES_GERAIS_ID"), 2);
    // Reading the current value twice changes nothing.
    EXPECT_EQ(DMClient->Obter_ID_GenId("GEN_CLIENTE_ID"), b);
    EXPECT_EQ(DMClient->Obter_ID_GenId("GEN_CLIENTE_ID"), b);
    // RetID answers one less than the generator's current value: after drawing 1 and 2 it gives 1.
    EXPECT_EQ(DMServer->RetID("Cliente"), b - 1);
}

TEST_P(Frame, MissingGeneratorRaisesAndAdvancesNothing)
{
    const int before = generatorValue("GEN_CLIENTE_ID");
    EXPECT_THROW(DMServer->GenID("NaoExiste"), EDatabaseError);
    EXPECT_EQ(generatorValue("GEN_CLIENTE_ID"), before);
    // A name that is not a plain identifier never reaches the server.
    for (const char* nome : {"CLIENTE_ID,1) from RDB$DATABASE; --", "", "1CLIENTE", "_CLIENTE", "CLIENTE-X", "CLIENTE X", "Clienté"})
        EXPECT_THROW(DMServer->GenID(QString::fromUtf8(nome)), EKorva) << nome;
    // Unlike GenID, this routine does not throw on a bad name: it returns 0 and shows the error
    // message.
    EXPECT_EQ(DMClient->Obter_ID_GenId("x) from rdb$database union select 1"), 0);
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Script - Obeter GenID\":"));
}

TEST_P(Frame, NewRowGetsIdentifierAndCompanyAndIsApplied)
{
    // Must be set before Append, since the new row takes its ID_EMPRESA from it.
    DMClient->idEmpresa_DM = 7;
    TClientDataSet& ds = *DMClient->cdsCliente;
    // No row has ID -1, so the dataset opens empty but with its columns known, ready for Append.
    // False here means only that no row was found.
    ASSERT_FALSE(DMClient->Seleciona(ds, "select * from CLIENTE where ID = -1 order by NOME", {}, "Cliente"));
    EXPECT_TRUE(dialogs->shown.empty());  // no rows is not an error
    ds.Append();
    ds.FieldByName("NOME").SetAsString("Ação Festas");
    ds.FieldByName("LIMITE").SetAsMoney(Money::parse("1234,56"));
    ds.FieldByName("NASC").SetAsDate(QDate(2020, 2, 29));
    ds.FieldByName("ATIVO").SetAsString("S");
    ds.Post();
    // The number is already in the row before ApplyUpdates, so the later select can look for it.
    const int id = ds.FieldByName("ID").AsInteger();
    EXPECT_EQ(id, 1);
    EXPECT_EQ(ds.FieldByName("ID_EMPRESA").AsInteger(), 7);
    ASSERT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);

    // Selecting again replaces the buffered row with what the engine stored, so the checks below
    // cover the whole round trip. The amount entered with a comma equals the one parsed with a
    // point.
    ASSERT_TRUE(DMClient->Seleciona(ds, "select * from CLIENTE where ID = ?", {id}, "Cliente"));
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Ação Festas");
    EXPECT_EQ(ds.FieldByName("LIMITE").AsMoney(), Money::parse("1234.56"));
    EXPECT_EQ(ds.FieldByName("NASC").AsDate(), QDate(2020, 2, 29));
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "S");  // CHAR(1) comes back unpadded

    // Key-only update: only the changed column, found by ID.
    ds.Edit();
    ds.FieldByName("NOME").SetAsString("Outro");
    ds.Post();
    ASSERT_EQ(ds.ApplyUpdates(0), 0);
    QSqlQuery q(DMServer->Conexao());
    q.exec("select NOME, LIMITE from CLIENTE");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Outro");

    // The deletion stays in the dataset's change log until ApplyUpdates sends it.
    ds.Delete();
    ASSERT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(count("CLIENTE"), 0);
}

TEST_P(Frame, ItemDatasetsGetNoIdentifierFromTheHandler)
{
    TClientDataSet& items = *DMClient->cdsCupomItem;
    DMClient->Seleciona(items, "select * from CUPOMITEM where ID = -1", {}, "Itens");
    // Comparing the generator as well as the field would reveal a number drawn and then thrown
    // away.
    const int before = generatorValue("GEN_CUPOMITEM_ID");
    items.Append();
    EXPECT_TRUE(items.FieldByName("ID").IsNull());
    items.Cancel();
    EXPECT_EQ(generatorValue("GEN_CUPOMITEM_ID"), before);
}

TEST_P(Frame, FailedApplyShowsTheReconcileTextAndWritesNothing)
{
    TClientDataSet& ds = *DMClient->cdsCliente;
    DMClient->Seleciona(ds, "select * from CLIENTE where ID = -1", {}, "Cliente");
    ds.Append();
    ds.FieldByName("NOME").SetAsString("Primeiro");
    ds.Post();
    ds.Append();
    ds.FieldByName("NOME").SetAsString("Segundo");
    ds.Post();
    // The second row takes the first one's key: the whole apply must fail.
    ds.FieldByName("ID").Value();
    ds.Edit();
    // The rows were numbered 1 and 2 and the cursor is on the second, so this makes both carry key
    // 1.
    ds.FieldByName("ID").SetValue(1);
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    // The first row was valid on its own, yet it must be undone together with the refused one.
    EXPECT_EQ(count("CLIENTE"), 0);
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao gravar registro\nErro: "));
    EXPECT_EQ(ds.ChangeCount(), 2);  // the changes are kept for another try
}

TEST_P(Frame, QueryRoutineReportsSqlErrors)
{
    TClientDataSet& ds = *DMClient->cdsCliente;
    EXPECT_FALSE(DMClient->Seleciona(ds, "select * from TABELA_QUE_NAO_EXISTE", {}, "Conta Cliente"));
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Conta Cliente\":\n"));
    // A null override cursor shows that no wait cursor is left behind on the error path.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    dialogs->clear();
    // Three ways to report the same failure: ExecutaSQL only returns false, ExecutaSQL_Exception
    // shows one message, and the DM2 routine shows two.
    EXPECT_FALSE(DMClient->ExecutaSQL("update NADA set X = 1"));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(DMClient->ExecutaSQL_Exception("update NADA set X = 1"));
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Script\":\n"));
    dialogs->clear();
    EXPECT_FALSE(DMClient2->ExecutaSQL_ExceptionDM2("update NADA set X = 1"));
    // An assertion that stops the test, because the next line indexes the second message.
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_TRUE(dialogs->shown[1].text.endsWith("Favor mandar um \"Print\" ao Administrador do Sistema."));
}

TEST_P(Frame, CompanyCountsAndExistence)
{
    EXPECT_EQ(DMClient->Quantidade_Empresa_Cadastradas_SDS(), 0);
    EXPECT_EQ(DMClient->ID_Empresa_Unica_SDS(), 0);
    EXPECT_TRUE(DMClient->ExecutaSQL("insert into EMPRESA (NOME) values (?)", {QString("Buffet O'Brien")}));
    EXPECT_EQ(DMClient->Quantidade_Empresa_Cadastradas_SDS(), 1);
    EXPECT_EQ(DMClient->ID_Empresa_Unica_SDS(), 1);
    EXPECT_TRUE(DMClient->Verificar_Registro_Existe("select ID from EMPRESA where NOME = ?", {QString("Buffet O'Brien")}));
    // The bound text is compared as a plain name and matches nothing; pasted into the SQL, its
    // quotes would make the condition true for every row.
    EXPECT_FALSE(DMClient->Verificar_Registro_Existe("select ID from EMPRESA where NOME = ?", {QString("x' or '1'='1")}));
    DMClient->ExecutaSQL("insert into CONFIGURACOES_GERAIS (ID_EMPRESA, SALVAR_LOG) values (1, 'S')");
    EXPECT_TRUE(DMClient->SelecionaConfig_Gerais_Empresa(1));
    EXPECT_FALSE(DMClient->SelecionaConfig_Gerais_Empresa(2));
}

// The first company is the one of the lowest number, whatever order the rows are stored in: the
// company dialog takes from its general settings whether each user sees only his companies.
TEST_P(Frame, TheFirstCompanyIsTheOneOfTheLowestNumber)
{
    // Stored as 3, 1, 2, so taking the first row stored would give 3 and the last 2; only the
    // lowest number gives 1.
    for (int id : {3, 1, 2})
        ASSERT_TRUE(DMClient->ExecutaSQL("insert into EMPRESA (ID, NOME) values (?, ?)", {id, QStringLiteral("Empresa %1").arg(id)}));
    EXPECT_EQ(DMClient->Quantidade_Empresa_Cadastradas_SDS(), 3);
    EXPECT_EQ(DMClient->ID_Empresa_Unica_SDS(), 1);
}

TEST_P(Frame, ExceptionHandlerShowsThreeLines)
{
    DMClient->ManipulaExcecoes("falhou");
    EXPECT_EQ(dialogs->lastText(), "Korva - Captura de Erro interno\nError:falhou\n"
                                   ">>>Se o problema persistir reinicie a \"Aplicação-Korva\".<<<");
}

TEST_P(Frame, GeneratorsStayUniqueAcrossStations)
{
    QSqlDatabase other = db->OpenSecondConnection("station2");
    const int a = DMServer->GenID("Cliente");
    QSqlQuery q(other);
    // Generators work outside transactions, so the other connection's draw counts at once without
    // a commit: this station gets 1, the other 2, and this one 3.
    ASSERT_TRUE(q.exec("select gen_id(GEN_CLIENTE_ID, 1) from rdb$database"));
    q.next();
    const int b = DMServer->GenID("Cliente");
    EXPECT_EQ(q.value(0).toInt(), a + 1);
    EXPECT_EQ(b, a + 2);
}

TEST_P(Frame, TheConnectionFilesPasswordsAreKeptProtectedAndStillFound)
{
    const QString path = TDMServer::ConnectionFilePath();
    TIniFile(path).WriteString("KORVAMYSQL", "password", "segredo-da-referencia");
    // Opens the file anew on each call, so it sees every rewrite. An unreadable file gives empty
    // bytes, which would satisfy the later checks that the password is absent; the assertion below
    // first proves that the text can be found.
    const auto arquivo = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_TRUE(arquivo().contains("segredo-da-referencia"));

    // The clear values of an older file are read as they are and stored protected.
    DMServer->CloseConexao();
    EXPECT_EQ(TDMServer::ReadConnectionParams("KORVA").password, db->password());
    EXPECT_EQ(DMServer->ReferenceConnectionParams().password, "segredo-da-referencia");
    TIniFile ini(path);
    for (const char* secao : {"KORVA", "KORVAMYSQL"}) {
        const QString guardada = ini.ReadString(secao, "password", QString());
        EXPECT_TRUE(guardada.isEmpty() || IsProtectedSecret(guardada)) << secao << ": " << guardada.toStdString();
    }
    EXPECT_TRUE(IsProtectedSecret(ini.ReadString("KORVAMYSQL", "password", QString())));
    EXPECT_FALSE(arquivo().contains("segredo-da-referencia"));
    // An empty password must be left out, since any content is said to contain an empty string.
    if (!db->password().isEmpty()) EXPECT_FALSE(arquivo().contains(db->password().toUtf8()));
    EXPECT_EQ(ModoDoArquivo(path), 0600u);

    // The program still attaches with it (the server checks the password), and reads it again.
    QSqlQuery q(DMServer->Conexao());
    EXPECT_TRUE(q.exec("select 1 from rdb$database") && q.next()) << q.lastError().text().toStdString();
    EXPECT_EQ(TDMServer::ReadConnectionParams("KORVA").password, db->password());
    EXPECT_EQ(DMServer->ReferenceConnectionParams().password, "segredo-da-referencia");

    // Without the key, the program's own value stands.
    ini.DeleteKey("KORVAMYSQL", "password");
    // With the key gone from the file, the value held in ConexaoMySql is the one returned.
    DMServer->ConexaoMySql.password = "do-programa";
    EXPECT_EQ(DMServer->ReferenceConnectionParams().password, "do-programa");
}

INSTANTIATE_TEST_SUITE_P(Engines, Frame,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server),
                         [](const auto& info) { return info.param == TestDatabase::Where::Embedded ? "Embedded" : "Server"; });

} // namespace
