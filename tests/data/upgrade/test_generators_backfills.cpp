// Generator resynchronisation (never below a table's highest key, also while another station
// inserts) and the two row-by-row backfills of the upgrade.
#include "tests/support/Catalogue.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

#include "data/DatabaseFile.h"
#include "data/upgrade/uReestruturaDB.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <thread>

using namespace korva::test;

namespace {
qint64 generatorValue(QSqlDatabase db, const QString& g)
{
    return ScalarQuery(db, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g)).toLongLong();
}
} // namespace

class GeneratorResync : public NewDatabaseTest {};

TEST_F(GeneratorResync, EveryGeneratorReachesItsTableAndNoneGoesDown)
{
    ScopedScriptedDialogs dialogs;
    // Keys written with values of their own, past their generators.
    Exec(db, "INSERT INTO BANCO (ID, NOME) VALUES (500, 'BANCO 500')");
    Exec(db, "INSERT INTO PERFIL (PKIDPERFIL, NOME, DESCRICAO) VALUES (40, 'CAIXA', 'CAIXA')");
    Exec(db, "INSERT INTO CRM_FORMACAO (ID, DESCRICAO) VALUES (12, 'Técnico')");
    Exec(db, "ALTER SEQUENCE GEN_TIPODOCUMENTO_ID RESTART WITH 900");
    struct Case { const char* generator; qint64 before; qint64 after; };
    const Case cases[] = {
        {"GEN_BANCO_ID", generatorValue(db, "GEN_BANCO_ID"), 500},          // raised to the highest key
        {"GEN_PERFIL_ID", generatorValue(db, "GEN_PERFIL_ID"), 40},         // key column of its own
        {"GEN_FORMACAO_ID", 0, 12},                                         // CRM tables: both generators
        {"GEN_CRM_FORMACAO_ID", 0, 12},
        {"GEN_TIPODOCUMENTO_ID", 900, 900},                                 // above the highest key: left there
        {"GEN_SMS_CLIENTES_ID", 0, 0},                                      // empty table: next key is 1
    };
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    upgrade.ReestruturarDBGen();
    for (const Case& c : cases) EXPECT_EQ(generatorValue(db, c.generator), c.after) << c.generator;
    // Every table of the list exists in a database of the current layout: nothing to report.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->lastText().toStdString();
    // The whole list stands at or above the keys now; a second run changes nothing.
    for (const GeneratorEntry& e : GeneratorResyncEntries()) {
        const qint64 max = ScalarQuery(db, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(e.keyColumn, e.table)).toLongLong();
        EXPECT_GE(generatorValue(db, e.generator), max) << e.generator.toStdString();
    }
    const QStringList data = DataDump(db);
    upgrade.ReestruturarDBGen();
    EXPECT_EQ(DataDump(db), data);
    EXPECT_EQ(GeneratorResyncEntries().size(), 111);
}

TEST_F(GeneratorResync, AMissingTableIsNamedAndItsGeneratorLeftAlone)
{
    ScopedScriptedDialogs dialogs;
    Exec(db, "ALTER SEQUENCE GEN_SMS_FORNECEDORES_ID RESTART WITH 7");
    Exec(db, "DROP TABLE SMS_FORNECEDORES");
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    upgrade.ReestruturarDBGen();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->lastText().startsWith(QStringLiteral("Erro SQL \"Script\":\r Tabela:SMS_FORNECEDORES\r"))) << dialogs->lastText().toStdString();
    EXPECT_EQ(generatorValue(db, "GEN_SMS_FORNECEDORES_ID"), 7);
}

// Another station keeps inserting through the generator while this one resynchronises: the
// generator only moves up, so no key is ever handed out twice.
TEST(GeneratorResyncServer, ASecondStationInsertingMeanwhileNeverGetsADuplicateKey)
{
    if (!TestDatabase::ServerAvailable()) GTEST_SKIP() << "servidor Firebird de teste não configurado";
    TestDatabase tdb(TestDatabase::Where::Server);
    tdb.CreateKeyedTable("ITENS_RESYNC", "ORIGEM VARCHAR(10)");
    QSqlDatabase here = tdb.OpenSecondConnection("resync_here");
    ASSERT_TRUE(here.isOpen());
    // Rows keyed by hand up to 1000 while the generator stayed at 0.
    for (int id : {1, 200, 1000}) Exec(here, QStringLiteral("INSERT INTO ITENS_RESYNC (ID, ORIGEM) VALUES (%1, 'manual')").arg(id));
    TReestruturaDB upgrade(here, here, TemplateUpgradeSettings());
    const GeneratorEntry entry{"GEN_ITENS_RESYNC_ID", "ITENS_RESYNC", "ID"};
    upgrade.ResincronizarGenerator(entry, here);
    ASSERT_EQ(generatorValue(here, "GEN_ITENS_RESYNC_ID"), 1000);

    std::atomic<bool> stop{false};
    std::atomic<int> inserted{0}, errors{0};
    QString firstError;
    std::thread other([&] {
        {
            QSqlDatabase there = AddFirebirdConnection("resync_there", tdb.location(), tdb.user(), tdb.password());
            if (!there.open()) {
                ++errors;
                firstError = there.lastError().text();
            } else {
                QSqlQuery q(there);
                while (!stop && inserted < 400) {
                    if (q.exec("INSERT INTO ITENS_RESYNC (ORIGEM) VALUES ('estacao')"))
                        ++inserted;
                    else if (errors++ == 0)
                        firstError = q.lastError().text();
                }
            }
            there.close();
        }
        QSqlDatabase::removeDatabase("resync_there");
    });
    for (int i = 0; i < 60 && inserted < 400; ++i) upgrade.ResincronizarGenerator(entry, here);
    stop = true;
    other.join();
    EXPECT_EQ(errors.load(), 0) << firstError.toStdString();
    EXPECT_GT(inserted.load(), 0);
    EXPECT_EQ(ScalarQuery(here, "SELECT COUNT(*) FROM ITENS_RESYNC").toInt(), 3 + inserted.load());
    EXPECT_GE(generatorValue(here, "GEN_ITENS_RESYNC_ID"), ScalarQuery(here, "SELECT MAX(ID) FROM ITENS_RESYNC").toLongLong());
}

class UpgradeBackfills : public NewDatabaseTest {
protected:
    void product(int id, const char* since)
    {
        Exec(db, QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, CODBAR, DESCRICAOECF) "
                                "VALUES (%1, 0, 0, 0, 0, 1, '5.102', '%1', 'Produto %1')").arg(id));
        Exec(db, QStringLiteral("UPDATE PRODUTO SET DT_ULTIMA_ENTRADA = '%1' WHERE ID = %2").arg(QLatin1String(since)).arg(id));
    }
    void invoice(int id, int company, const char* date, int productId)
    {
        Exec(db, QStringLiteral("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) "
                                "VALUES (%1, %2, 0, '1.102', 0, 0, '%3', '%3', '10:00:00')").arg(id).arg(company).arg(QLatin1String(date)));
        Exec(db, QStringLiteral("INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP) VALUES (1, %1, %2, '1.102')").arg(id).arg(productId));
    }
};

TEST_F(UpgradeBackfills, LastStockEntryIsTheLatestInvoiceOfTheProduct)
{
    Exec(db, "INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (0, 'Sem marca')");
    Exec(db, "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH) VALUES (0, '0000.00.00')");
    Exec(db, "INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) VALUES (2, 'FILIAL', 'FILIAL', -1, CURRENT_DATE)");
    product(10, "2020-01-01");  // invoices in two companies: the later one counts, whatever the company
    product(11, "2020-01-01");  // one invoice
    product(12, "2021-06-30");  // no invoice: keeps its date
    invoice(1, 2, "2024-03-05", 10);
    invoice(2, 1, "2024-01-10", 10);
    invoice(3, 1, "2023-11-20", 11);
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    upgrade.AplicarDataUltimaEntradaEstoque();
    EXPECT_TRUE(upgrade.report().ok()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT LIST(ID || '=' || DT_ULTIMA_ENTRADA, ';') FROM (SELECT ID, DT_ULTIMA_ENTRADA FROM PRODUTO WHERE ID IN (10, 11, 12) ORDER BY ID)").toString(),
              "10=2024-03-05;11=2023-11-20;12=2021-06-30");
    // A second pass finds every date in place and touches no product (change stamps stay).
    const QString stamps = ScalarQuery(db, "SELECT LIST(DATA_ALT, ';') FROM (SELECT DATA_ALT FROM PRODUTO ORDER BY ID)").toString();
    upgrade.AplicarDataUltimaEntradaEstoque();
    EXPECT_EQ(ScalarQuery(db, "SELECT LIST(DATA_ALT, ';') FROM (SELECT DATA_ALT FROM PRODUTO ORDER BY ID)").toString(), stamps);
}

// A database made by the program reached the lot marking when it was made: transfers
// recorded later are left to the lots forms, and a lot keeps the status it has.
TEST_F(UpgradeBackfills, ACurrentDatabaseKeepsItsLotsStatusThroughTheUpgrade)
{
    ScopedScriptedDialogs dialogs;
    Exec(db, "INSERT INTO LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME) VALUES (1, 1, 'Jardim')");
    Exec(db, "INSERT INTO LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, STATUS) VALUES (1, 1, 1, 20, 'V')");
    Exec(db, "INSERT INTO TRANSF_LOTE_CLIENTE (ID, ID_EMPRESA, ID_CLIENTE_ANTIGO, ID_CLIENTE_NOVO, ID_LOTE, ID_EMPREENDIMENTO) VALUES (1, 1, 10, 20, 1, 1)");
    UpgradeSettings lotsEdition = TemplateUpgradeSettings();
    lotsEdition.moduloLoteamento = true;
    TReestruturaDB upgrade(db, dbnfe, lotsEdition);
    ASSERT_NO_THROW(upgrade.ReestruturarDB());
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(STATUS) FROM LT_LOTE WHERE ID = 1").toString(), "V");
    // The financing columns are there whatever the switches the database was made with.
    EXPECT_TRUE(ColumnNotNull(db, "LT_CONVERSAO_COEFICIENTE", "ID_EMPRESA"));
    EXPECT_TRUE(ConstraintExists(db, "FK_LT_CONVERSAO_COEF_EMPRESA"));
    EXPECT_EQ(ColumnType(db, "LT_LOTE", "TAXA_FINANCIAMENTO"), "DECIMAL(10,6)");
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->lastText().toStdString();
}

// A new database starts every generator past the rows its upgrade seeded with keys of their
// own (payment types, document types, ...): a form's first insert gets a free key.
TEST_F(GeneratorResync, ANewDatabaseStartsEveryGeneratorPastItsSeededRows)
{
    for (const GeneratorEntry& e : GeneratorResyncEntries()) {
        const qint64 max = ScalarQuery(db, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(e.keyColumn, e.table)).toLongLong();
        EXPECT_GE(generatorValue(db, e.generator), max) << e.generator.toStdString();
    }
}

// The refinancing backup's note holds any Portuguese text: the column is UTF8 after the upgrade,
// and running the step again leaves it so.
TEST_F(UpgradeBackfills, TheRefinancingBackupNoteIsUtf8)
{
    const QString charset = QStringLiteral(
        "SELECT F.RDB$CHARACTER_SET_ID FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'LANCTO_A_REC_REFINAN' AND RF.RDB$FIELD_NAME = 'OBS'");
    EXPECT_EQ(ScalarQuery(db, charset).toInt(), 4);
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    ASSERT_NO_THROW(upgrade.ReestruturarObsBackupRefinanciamentoUtf8());
    EXPECT_EQ(ScalarQuery(db, charset).toInt(), 4);
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'LANCTO_A_REC_REFINAN' "
                              "AND RDB$FIELD_NAME = 'OBS_UTF8'").toInt(), 0);
}
