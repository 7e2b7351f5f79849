// The statement runner: which server refusals count as already done and which are failures,
// the steps each edition runs, and the version file.
#include "platform/VersaoPrograma.h"
#include "tests/support/Catalogue.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include "data/upgrade/SqlScript.h"
#include "data/upgrade/uReestruturaDB.h"

#include <QSettings>
#include <QSqlError>

using namespace korva::test;

// The outcome depends on the statement as well as on the error text. "Does not exist" is
// AlreadyDone when the statement drops the named column, MissingObject when ALTER TABLE CFOP ADD
// finds no table, and Failed when a foreign key has no target.
TEST(UpgradeErrorClassification, ServerRefusalsAreSortedByCause)
{
    struct Case { const char* statement; const char* error; StatementOutcome expected; };
    // A duplicate key is AlreadyThere both for an added column and for a seeded row, while a
    // foreign key violation is Failed. KeptWider covers a refused narrowing: ENDERECONUM is asked
    // for 11 characters where the server demands at least 50, so the column stays at its larger
    // size.
    const Case cases[] = {
        {"CREATE TABLE VERSAO (ID INTEGER)", "unsuccessful metadata update\nCREATE TABLE VERSAO failed\nTable VERSAO already exists", StatementOutcome::AlreadyThere},
        {"CREATE SEQUENCE GEN_VERSAO_ID", "unsuccessful metadata update\nCREATE SEQUENCE GEN_VERSAO_ID failed\nSequence GEN_VERSAO_ID already exists", StatementOutcome::AlreadyThere},
        {"ALTER TABLE LOG ADD SISTEMA CHAR(3)", "unsuccessful metadata update\nALTER TABLE LOG failed\nviolation of PRIMARY or UNIQUE KEY constraint \"RDB$INDEX_15\" on table \"RDB$RELATION_FIELDS\"", StatementOutcome::AlreadyThere},
        {"INSERT INTO PERFIL (PKIDPERFIL) VALUES (0)", "violation of PRIMARY or UNIQUE KEY constraint \"PK_PERFIL\" on table \"PERFIL\"", StatementOutcome::AlreadyThere},
        {"ALTER TABLE PRODUTO ADD CONSTRAINT PKPRODUTO PRIMARY KEY (ID)", "unsuccessful metadata update\nALTER TABLE PRODUTO failed\nIndex PKPRODUTO already exists", StatementOutcome::AlreadyThere},
        {"ALTER TABLE PROMOCAO DROP ID_EMPRESA", "unsuccessful metadata update\nALTER TABLE PROMOCAO failed\ncolumn ID_EMPRESA does not exist in table/view PROMOCAO", StatementOutcome::AlreadyDone},
        {"ALTER TABLE PROMOCAO DROP CONSTRAINT FK_PROMOCAO_1", "unsuccessful metadata update\nALTER TABLE PROMOCAO failed\nCONSTRAINT FK_PROMOCAO_1 does not exist.", StatementOutcome::AlreadyDone},
        {"DROP TRIGGER TR_PROMOCAO_ID_BI", "unsuccessful metadata update\nDROP TRIGGER TR_PROMOCAO_ID_BI failed\nTrigger TR_PROMOCAO_ID_BI not found", StatementOutcome::AlreadyDone},
        {"UPDATE BANCO_CONTA_EXTRATO SET CONCILIADO = 'S' WHERE CONCILIADO IS NULL", "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nCONCILIADO", StatementOutcome::MissingObject},
        {"INSERT INTO EMPRESAS_SMS (ID, NOME) VALUES (1, 'TWW')", "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nEMPRESAS_SMS", StatementOutcome::MissingObject},
        {"ALTER TABLE CFOP ADD PERC_RA DECIMAL(18,6)", "unsuccessful metadata update\nALTER TABLE CFOP failed\nTable CFOP does not exist", StatementOutcome::MissingObject},
        {"ALTER TABLE CUPOMITEM ALTER PRECO TYPE DECIMAL(12,8)", "unsuccessful metadata update\nALTER TABLE CUPOMITEM failed\nNew scale specified for column PRECO must be at most 1.", StatementOutcome::KeptWider},
        {"ALTER TABLE EMPRESA ALTER ENDERECONUM TYPE VARCHAR(11)", "unsuccessful metadata update\nALTER TABLE EMPRESA failed\nNew size specified for column ENDERECONUM must be at least 50 characters.", StatementOutcome::KeptWider},
        // Real failures.
        {"ALTER TABLE PRODUTO ADD CONSTRAINT FK_PRODUTO_CFOP FOREIGN KEY (ID_CFOP) REFERENCES CFOP (ID)", "violation of FOREIGN KEY constraint \"FK_PRODUTO_CFOP\" on table \"PRODUTO\"\nForeign key reference target does not exist", StatementOutcome::Failed},
        {"ALTER TABLE CLIENTE ALTER ID_DESCONTO_VIP SET NOT NULL", "unsuccessful metadata update\nCannot make field ID_DESCONTO_VIP of table CLIENTE NOT NULL because there are NULLs present", StatementOutcome::Failed},
        {"ALTER TABLE PRODUTO ADD X INTEGER", "unsuccessful metadata update\nobject TABLE \"PRODUTO\" is in use", StatementOutcome::Failed},
        {"UPDATE CUPOMFISCAL SET DT_CAIXA = (SELECT ...)", "multiple rows in singleton select", StatementOutcome::Failed},
        {"CREATE TABLE X (A INTEGER) ERRO", "Dynamic SQL Error\nSQL error code = -104\nToken unknown - line 1, column 28\nERRO", StatementOutcome::Failed},
        {"INSERT INTO TIPOESTOQUEDIA (ID) VALUES (1)", "validation error for column \"TIPOESTOQUEDIA\".\"DESCRICAO\", value \"*** null ***\"", StatementOutcome::Failed},
        {"UPDATE PRODUTO SET X = 1", "lock conflict on no wait transaction\ndeadlock\nupdate conflicts with concurrent update", StatementOutcome::Failed},
    };
    for (const Case& c : cases) {
        // The server's words go in as the database text. The driver text and the native error code
        // stay empty, so the classifier has only the message and the statement to work with.
        const QSqlError e(QString(), QString::fromUtf8(c.error), QSqlError::StatementError);
        // The statement and its error are printed on a mismatch because the loop gives no other
        // clue to which row went wrong; EXPECT lets the remaining rows run.
        EXPECT_EQ(ClassifyUpgradeError(QString::fromUtf8(c.statement), e), c.expected) << c.statement << "\n" << c.error;
    }
}

TEST(SqlScriptSplitting, BlocksEndAtCaretLinesAndCommentsMarkTheStoredXmlDatabase)
{
    // Three statements are mixed with what could confuse the splitter: a heading, semicolons
    // inside a trigger body, a comment between blocks, Windows line ends around the marked
    // statement and a caret inside a quoted value.
    const QString script = QStringLiteral(
        "-- heading\n"
        "CREATE TRIGGER T FOR X\nACTIVE BEFORE INSERT\nAS\nBEGIN\n  NEW.ID = 1;\nEND\n^\n"
        "\n-- (a comment between statements)\n\n"
        "-- @dbnfe\nCREATE INDEX IDX_NUMNFE ON ARQUIVOSNFE (NUMNFE)\r\n^\r\n"
        "UPDATE X SET A = '^' WHERE B IS NULL\n^\n");
    const QList<SqlStatement> s = SplitSqlScript(script);
    // ASSERT, since the lines below index the list up to 2.
    ASSERT_EQ(s.size(), 3);
    EXPECT_TRUE(s[0].text.startsWith("CREATE TRIGGER T FOR X"));
    // The semicolon after NEW.ID = 1 does not end the block; the text runs on to END, and the
    // caret line and the line break before it are left off.
    EXPECT_TRUE(s[0].text.endsWith("END"));
    EXPECT_FALSE(s[0].onDbNfe);
    // Full equality shows that the marker line and the carriage return are both gone from the text
    // sent to the server.
    EXPECT_EQ(s[1].text, "CREATE INDEX IDX_NUMNFE ON ARQUIVOSNFE (NUMNFE)");
    EXPECT_TRUE(s[1].onDbNfe);
    // Only a caret alone on its line separates statements, so the one in quotes stays part of the
    // value.
    EXPECT_EQ(s[2].text, "UPDATE X SET A = '^' WHERE B IS NULL");
    // The marker holds for the one statement that follows it and does not carry over to the next.
    EXPECT_FALSE(s[2].onDbNfe);
    // Every step file of the program is there and readable.
    EXPECT_NO_THROW(LoadSqlResource(":/upgrade/17_InserirRegistrosPadrao.sql"));
    // A missing resource must throw: an empty text would split into no statements and the step
    // would seem to have succeeded.
    EXPECT_THROW(LoadSqlResource(":/upgrade/nao_existe.sql"), std::runtime_error);
}

class UpgradeRuns : public NewDatabaseTest {};

TEST_F(UpgradeRuns, EditionSwitchesChooseTheConditionalSteps)
{
    // Step 37 makes columns of the layout: it runs whatever the switches.
    struct Case { bool lots, events; bool step32, step34, step37; };
    // Steps 32 and 34 exclude each other: 34 runs when either module is on, 32 only when both are
    // off.
    const Case cases[] = {
        {true, false, false, true, true},
        {false, true, false, true, true},
        {true, true, false, true, true},
        {false, false, true, false, true},
    };
    for (const Case& c : cases) {
        UpgradeSettings s = TemplateUpgradeSettings();
        s.moduloLoteamento = c.lots;
        s.moduloEventos = c.events;
        // Each row gets its own runner for its settings, but the database is shared by the loop.
        // From the second row on, the steps meet a structure that has already been upgraded.
        TReestruturaDB upgrade(db, dbnfe, s);
        const UpgradeReport r = upgrade.RunAllSteps();
        EXPECT_EQ(r.stepsRun.contains(32), c.step32) << c.lots << c.events;
        EXPECT_EQ(r.stepsRun.contains(34), c.step34) << c.lots << c.events;
        EXPECT_EQ(r.stepsRun.contains(37), c.step37) << c.lots << c.events;
        // 80 steps run whatever the switches. The first row adds 0 + 1 + 1 and the last 1 + 0 + 1,
        // so each of the four rows comes to 82; adding an unconditional step means raising the 80.
        EXPECT_EQ(r.stepsRun.size(), 80 + int(c.step32) + int(c.step34) + int(c.step37));
    }
}

TEST_F(UpgradeRuns, StoredNcmCodesSurviveTheUpgrade)
{
    // The row goes in before the upgrade, with a dotted code, so that the steps find data already
    // stored in the table.
    Exec(db, "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (77, '1905.90.90', 'Bolos')");
    UpgradeSettings s = TemplateUpgradeSettings(); // events module on: the conditional step runs
    TReestruturaDB upgrade(db, dbnfe, s);
    const UpgradeReport r = upgrade.RunAllSteps();
    // Without this check the test could pass merely because step 34 was skipped.
    ASSERT_TRUE(r.stepsRun.contains(34));
    EXPECT_EQ(ScalarQuery(db, "SELECT DESCRICAO FROM PRODUTO_NCM_SH WHERE ID = 77").toString(), "Bolos");
}

TEST_F(UpgradeRuns, TheLastChangeStampIsShownAndMessagesRunBetweenSteps)
{
    // The observer's lambdas hold references to these two variables, so they are declared before
    // the runner and outlive it.
    QStringList shown;
    int pumps = 0;
    UpgradeObserver o;
    o.showStamp = [&](const QString& t) { shown << t; };
    o.processEvents = [&] { ++pumps; };
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings(), o);
    upgrade.RunAllSteps();
    // One stamp for the whole run, not one per step; ASSERT also protects the index below.
    ASSERT_EQ(shown.size(), 1);
    // The comparison is exact, spaces included, and fromUtf8 is needed for the accented capital.
    EXPECT_EQ(shown[0], QString::fromUtf8(">>>  ***   Última alteração :( 03-04-2018 : 16:52 hs )  ***    <<<"));
    // A lower bound only, so extra pumping between steps does not break the test.
    EXPECT_GE(pumps, 6);
}

TEST_F(UpgradeRuns, TheStampIsShownEvenWhenEveryStatementFails)
{
    // A closed connection: every statement fails (the generator reads show their errors).
    ScopedScriptedDialogs dialogs;
    QStringList shown;
    UpgradeObserver o;
    o.showStamp = [&](const QString& t) { shown << t; };
    // Copies of a QSqlDatabase share one connection, so closing this copy closes the fixture's db
    // too. The same copy serves as both databases of the runner.
    QSqlDatabase closed = db;
    closed.close();
    TReestruturaDB upgrade(closed, closed, TemplateUpgradeSettings(), o);
    // Silences Qt's own log while the statements fail. The lambda captures nothing, as it has to
    // convert to a plain function pointer.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // EXPECT_THROW catches the exception, so the next line is reached and the earlier message
    // handler is put back.
    EXPECT_THROW(upgrade.ReestruturarDB(), UpgradeFailed);
    qInstallMessageHandler(previous);
    EXPECT_EQ(shown.size(), 1);
    // The report stays readable after the throw. More than 100 entries prove that the run goes on
    // past the first failure and throws only after collecting them.
    EXPECT_GT(upgrade.report().failures.size(), 100);
    // Opens the shared connection again, so the fixture gets db back in the state it handed it
    // over.
    db.open();
}

TEST_F(UpgradeRuns, VersionFileGetsTheDefaultVersionOnlyWhenItHasNone)
{
    const QString ini = dir->filePath("ConfigCaminhos.ini");
    {
        // The inner block matters: QSettings writes its changes when destroyed at the latest, and
        // the file must be on disk before the check reads it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("CabecalhoCupom/Cabecalho1", "Buffet");
    }
    UpgradeSettings settings = TemplateUpgradeSettings();
    settings.versionIniPath = ini;
    TReestruturaDB upgrade(db, dbnfe, settings);
    upgrade.VerificarVersaoIni();
    {
        QSettings s(ini, QSettings::IniFormat);
        // The version of the program that made the installation, from the build.
        EXPECT_EQ(s.value("VersaoKORVA/Numero").toString(), VersaoDoPrograma());
        // Adding the version must leave the other sections of the file as they were.
        EXPECT_EQ(s.value("CabecalhoCupom/Cabecalho1").toString(), "Buffet");
        // Replaces the default with another number, written out at the end of this block, so the
        // second check meets a version it did not write itself.
        s.setValue("VersaoKORVA/Numero", "2.0.0.8");
    }
    upgrade.VerificarVersaoIni();
    QSettings s(ini, QSettings::IniFormat);
    // A number already in the file is kept, even when it differs from the version of the running
    // program.
    EXPECT_EQ(s.value("VersaoKORVA/Numero").toString(), "2.0.0.8");
}
