// The audit-log writer and the texts that describe a change, against a real database.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include <QRegularExpression>
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// Drives the audit-log writer against a test database and reads back what it stored. Each fixture
// test picks a company through DMClient->idEmpresa_DM, calls ExecutaSQLLog and checks the LOG
// rows, the return value or the dialogs shown. The text tests need no database: they build a
// dataset in memory and compare the strings made from it. A last suite, run on both engines,
// follows a generator number that one station gives back while another keeps drawing.
class AuditLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixed machine data let the row test compare IP and SERIEHD exactly, whatever computer
        // runs it.
        SetLogMachineData([] { return QStringLiteral("10.1.2.3"); }, [] { return QStringLiteral("0000BEEF"); });
        db.CreateKeyedTable("CONFIGURACOES_GERAIS", "ID_EMPRESA INTEGER, SALVAR_LOG CHAR(1)");
        db.CreateKeyedTable("LOG",
                            "ID_EMPRESA INTEGER NOT NULL, ID_USUARIO INTEGER NOT NULL, ACAO CHAR(1) NOT NULL, "
                            "TABELA VARCHAR(30), DATAHORA TIMESTAMP NOT NULL, CAMPOS BLOB SUB_TYPE 1, IP VARCHAR(15), "
                            "SERIEHD VARCHAR(30), JUSTIFICACAO BLOB SUB_TYPE 1 SEGMENT SIZE 80, SISTEMA CHAR(3)");
        // Companies 1, 2 and 3 cover the setting on, off and null. Company 9, used further down,
        // has no settings row at all.
        db.Exec("INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) VALUES (1, 1, 'S')");
        db.Exec("INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) VALUES (2, 2, 'N')");
        db.Exec("INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) VALUES (3, 3, NULL)");
        db.CreateDataModules();
    }
    // The replaced functions are not part of the fixture, so they would outlive it. A left-over
    // "0000BEEF" would also fit the pattern that MachineDataHaveTheirShapes checks.
    void TearDown() override { SetLogMachineData({}, {}); }
    int logCount()
    {
        QSqlQuery q(DMServer->Conexao());
        q.exec("select count(*) from LOG");
        q.next();
        return q.value(0).toInt();
    }
    // Declared before db, so it is constructed first and destroyed last: scripted dialogs are in
    // place for the database's whole lifetime.
    ScopedScriptedDialogs dialogs;
    TestDatabase db;
};

TEST_F(AuditLog, WritesOneRowWithTheMachineDataWhenTheCompanyKeepsTheLog)
{
    DMClient->idEmpresa_DM = 1;
    const QDateTime when(QDate(2026, 3, 4), QTime(10, 20, 30));
    // Far longer than the VARCHAR columns, so a text cut on its way into the CAMPOS blob fails the
    // comparison below.
    const QString longo = QString("x").repeated(9000);
    // The table name has 39 characters and TABELA holds 30, so the row must keep "Uma tabela de
    // nome bem comprid" instead of failing on the overlong value.
    EXPECT_TRUE(DMClient->ExecutaSQLLog(7, "U", "Uma tabela de nome bem comprido, com 35", when, longo));
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select ID, ID_EMPRESA, ID_USUARIO, ACAO, TABELA, DATAHORA, CAMPOS, IP, SERIEHD from LOG"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);  // the database numbers the row
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 7);
    EXPECT_EQ(q.value(3).toString().trimmed(), "U");
    EXPECT_EQ(q.value(4).toString(), QString("Uma tabela de nome bem comprido, com 35").left(30));
    EXPECT_EQ(q.value(4).toString().size(), 30);
    EXPECT_EQ(q.value(5).toDateTime(), when);
    EXPECT_EQ(QString::fromUtf8(q.value(6).toByteArray()), longo);
    EXPECT_EQ(q.value(7).toString(), "10.1.2.3");
    EXPECT_EQ(q.value(8).toString(), "0000BEEF");
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(AuditLog, NothingIsWrittenWhenTheSettingIsOffOrEmptyOrMissing)
{
    for (int empresa : {2, 3, 9}) {
        // Closing the settings and emptying their command text makes each company start with
        // nothing loaded. The next test covers the opposite case and leaves them alone between
        // companies.
        DMClient->cdsConfiguracoesGerais->Close();
        DMClient->cdsConfiguracoesGerais->SetCommandText(QString());
        DMClient->idEmpresa_DM = empresa;
        EXPECT_FALSE(DMClient->ExecutaSQLLog(1, "I", "Cliente", QDateTime::currentDateTime(), "ID Inseridos: ID:1"));
    }
    EXPECT_EQ(logCount(), 0);
    EXPECT_TRUE(dialogs->shown.empty());
}

// The operator moves between companies with the settings loaded: each row follows the setting of
// the company current when it is written, and carries that company.
TEST_F(AuditLog, EachRowFollowsTheSettingOfTheCompanyCurrentWhenItIsWritten)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(10, 20, 30));
    struct Passo { int empresa; bool grava; };
    // The order matters: a setting kept from the previous company would write a row for company 2
    // at the second step, or lose the row of company 1 at the fourth. Only the two steps for
    // company 1 may leave rows, so the lowest and highest company are both 1.
    const Passo passos[] = {{1, true}, {2, false}, {3, false}, {1, true}, {2, false}};
    for (const Passo& p : passos) {
        DMClient->idEmpresa_DM = p.empresa;
        EXPECT_EQ(DMClient->ExecutaSQLLog(4, "U", "Cliente", when, "Campo Alterados: "), p.grava) << "company " << p.empresa;
    }
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select count(*), min(ID_EMPRESA), max(ID_EMPRESA) from LOG"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 1);
}

TEST_F(AuditLog, ADatabaseErrorIsShownAndTheCallerGoesOn)
{
    // Company 1 keeps the log, so the false below comes from the dropped table and not from the
    // setting.
    DMClient->idEmpresa_DM = 1;
    db.Exec("DROP TABLE LOG");
    EXPECT_FALSE(DMClient->ExecutaSQLLog(1, "D", "Cliente", QDateTime::currentDateTime(), "ID:1 | "));
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Script SQL Log\":\n")) << dialogs->lastText().toStdString();
}

TEST(AuditTexts, SecretFieldsAreRecognisedByName)
{
    for (const char* n : {"SENHA", "senha", "SENHA_CERTIFICADO", "CERT_SENHA", "SMTP_PASSWORD", "PWD", "EMAIL_PWD", "PASSWD"})
        EXPECT_TRUE(CampoSigiloso(n)) << n;
    // "SPWDX" holds PWD inside a longer word and must not match, while "EMAIL_PWD" above does
    // because an underscore sets the word apart.
    for (const char* n : {"NOME", "DESCRICAO", "ID", "SPWDX"})
        EXPECT_FALSE(CampoSigiloso(n)) << n;
}

TEST(AuditTexts, TheTextsOfAnInsertAnUpdateAndADeletion)
{
    TClientDataSet ds("cdsUsuario");
    ds.AddField("PKIDUSUARIO", TFieldType::ftInteger);
    ds.AddField("NOME", TFieldType::ftString, 50);
    ds.AddField("SENHA", TFieldType::ftString, 45);
    ds.AddField("DT_ALT", TFieldType::ftDate);
    TFieldDef limite; limite.name = "LIMITE"; limite.type = TFieldType::ftBCD; limite.precision = 2;
    ds.AddField(limite);
    ds.AddField("OBS", TFieldType::ftMemo);
    ds.AddCalcField("XNOME", TFieldType::ftString, 60);
    ds.OnCalcFields = [](TClientDataSet& d) { d.FieldByName("XNOME").SetAsString("<" + d.FieldByName("NOME").AsString() + ">"); };
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("PKIDUSUARIO").SetAsInteger(4);
    ds.FieldByName("NOME").SetAsString("LIA");
    ds.FieldByName("SENHA").SetAsString("abc123digest");
    ds.FieldByName("DT_ALT").SetAsDate(QDate(2026, 1, 2));
    ds.FieldByName("LIMITE").SetAsString("10,5");
    ds.FieldByName("OBS").SetAsString("nota");
    // Taken before Post, while the row is still being inserted. Only the key is named, not the
    // other values.
    EXPECT_EQ(TextoLogInsercao(ds), "ID Inseridos: PKIDUSUARIO:4");
    ds.Post();
    // Makes the inserted row the base data, so the edit that follows is the only change.
    ds.MergeChangeLog();

    ds.Edit();
    // An edit in which no field has changed yet gives an empty text.
    EXPECT_EQ(TextoLogCamposAlterados(ds), "");
    ds.FieldByName("NOME").SetAsString("LIA MARA");
    ds.FieldByName("SENHA").SetAsString("outrodigest");
    ds.FieldByName("DT_ALT").SetAsDate(QDate(2026, 2, 3));
    ds.FieldByName("LIMITE").SetAsString("11");
    ds.FieldByName("OBS").SetAsString("outra");
    // Five fields changed but three are named: LIMITE (10,5 to 11) and the memo OBS are left out.
    // The password shows as changed without its value.
    EXPECT_EQ(TextoLogCamposAlterados(ds), "| NOME:\"LIA MARA\"| SENHA:\"*****\"| DT_ALT:\"03/02/2026\"");
    ds.Post();
    // A deletion lists all seven fields, including the number, the memo and the calculated XNOME.
    // Values stand without quotes, and the separator also follows the last one.
    EXPECT_EQ(TextoLogExclusao(ds),
              "PKIDUSUARIO:4 | NOME:LIA MARA | SENHA:***** | DT_ALT:03/02/2026 | LIMITE:11 | OBS:outra | XNOME:<LIA MARA> | ");
    EXPECT_EQ(TabelaLog(ds), "Usuario");
}

TEST(AuditTexts, MachineDataHaveTheirShapes)
{
    const QString ip = IPLocalLog();
    // An empty address is accepted. The pattern checks only the shape, four groups of one to three
    // digits, not that each stays within 255.
    if (!ip.isEmpty()) EXPECT_TRUE(QRegularExpression("^\\d{1,3}(\\.\\d{1,3}){3}$").match(ip).hasMatch()) << ip.toStdString();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}$").match(SerialVolumeLog()).hasMatch()) << SerialVolumeLog().toStdString();
}

class GeneratorGiveBack : public ::testing::TestWithParam<TestDatabase::Where> {};

TEST_P(GeneratorGiveBack, AGivenBackNumberStaysWithTheStationThatDrewIt)
{
    if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
        GTEST_SKIP() << "no local Firebird server (scripts/test.sh starts one)";
    ScopedScriptedDialogs dialogs;
    TestDatabase db(GetParam());
    db.CreateKeyedTable("PRODUTO", "NOME VARCHAR(20)");
    db.CreateDataModules();
    EXPECT_EQ(DMServer->GenID("Produto"), 1);
    EXPECT_EQ(DMServer->GenID("Produto"), 2);
    // Given back, never by stepping the generator back: another station draws past it.
    EXPECT_TRUE(DMServer->RetIDSeUltimo("Produto", 2));
    // The generator still stands at 2 after the return, so the other connection draws 3 and cannot
    // receive the number given back.
    EXPECT_EQ(DMClient->Obter_ID_GenId("GEN_PRODUTO_ID"), 2);
    QSqlDatabase outra = db.OpenSecondConnection("outra_estacao_gerador");
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec("select gen_id(GEN_PRODUTO_ID, 1) from RDB$DATABASE") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    // This station's next row takes it, then goes on from the generator.
    EXPECT_EQ(DMServer->GenID("Produto"), 2);
    // The returned 2 is used up and the other station took 3, so the generator yields 4.
    EXPECT_EQ(DMServer->GenID("Produto"), 4);
    // A number this station did not draw is not its to give.
    EXPECT_FALSE(DMServer->RetIDSeUltimo("Produto", 3));
    // The refused 3 was not kept for reuse: the next number is 5, straight from the generator.
    EXPECT_EQ(DMServer->GenID("Produto"), 5);
    // A table name that leads to no usable generator raises EKorva. The false result is kept for a
    // number that cannot be given back.
    EXPECT_THROW(DMServer->RetIDSeUltimo("Produto; drop table PRODUTO", 1), EKorva);
    EXPECT_THROW(DMServer->RetIDSeUltimo("SemGerador", 1), EKorva);
}

INSTANTIATE_TEST_SUITE_P(Engines, GeneratorGiveBack,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server));

} // namespace
