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
    // An invoice of the product: an entry ("E") unless another operation is given.
    void invoice(int id, int company, const char* date, int productId, const char* operation = "E")
    {
        Exec(db, QStringLiteral("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_OPERACAO) "
                                "VALUES (%1, %2, 0, '1.102', 0, 0, '%3', '%3', '10:00:00', '%4')").arg(id).arg(company).arg(QLatin1String(date)).arg(QLatin1String(operation)));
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
    // Sales are no entries: a later sale leaves the entry date where it was.
    invoice(4, 1, "2024-06-01", 11, "S");
    invoice(5, 2, "2024-07-01", 10, "S");
    invoice(6, 1, "2024-08-01", 12, "S");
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

// An entry invoice still being typed or cancelled brought nothing into stock: the last entry is
// the latest of the others.
TEST_F(UpgradeBackfills, DraftAndCancelledEntryInvoicesAreNoStockEntry)
{
    Exec(db, "INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (0, 'Sem marca')");
    Exec(db, "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH) VALUES (0, '0000.00.00')");
    product(13, "2020-01-01");
    invoice(1, 1, "2024-02-01", 13);
    Exec(db, "UPDATE NOTAFISCAL SET STATUS_NOTA = 'V' WHERE ID = 1");
    invoice(2, 1, "2024-09-01", 13);
    Exec(db, "UPDATE NOTAFISCAL SET STATUS_NOTA = 'E' WHERE ID = 2");
    invoice(3, 1, "2024-10-01", 13);
    Exec(db, "UPDATE NOTAFISCAL SET STATUS_NOTA = 'V', CANCELADA = 'S' WHERE ID = 3");
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    upgrade.AplicarDataUltimaEntradaEstoque();
    EXPECT_TRUE(upgrade.report().ok()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT DT_ULTIMA_ENTRADA FROM PRODUTO WHERE ID = 13").toDate(), QDate(2024, 2, 1));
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

// Receipts and buffet orders both count from 1, and the orders used to write the receipt's
// origin 'C' and only NUM_NOTA: the upgrade gives an order's rows its own origin 'P' (and its
// cheques NUM_PEDIDO) where the documents tell them apart, and lists the rest, left as they were.
class OrigemPedido : public NewDatabaseTest {
protected:
    void cupom(int id, const char* data, const char* validado = "S", int empresa = 1)
    {
        Exec(db, QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
                                "ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, TOTALBRUTO, TOTALLIQUIDO) "
                                "VALUES (%1, %2, 3, 1, 1, 1, '5.102', 1, 0, '%3', '10:00:00', '%4', 'C', 100, 100)")
                         .arg(id).arg(empresa).arg(QLatin1String(data), QLatin1String(validado)));
    }
    void pedido(int id, const char* fechamento)
    {
        Exec(db, QStringLiteral("INSERT INTO BUFFET_INF_PEDIDO (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, "
                                "ID_BUFFET_INF_PACOTES, ID_BUFFET_INF_PACOTES_PRECO, ID_AGENDAMENTO, ID_USUARIO, ID_VENDEDOR, DATA, "
                                "STATUS_PEDIDO, PACOTE_PRECO_FIXO, DATA_FECHAMENTO) VALUES (%1, 1, 1, 3, 1, 1, 1, 1, %1, 5, 1, '2026-01-05', "
                                "'F', 'N', '%2')")
                         .arg(id).arg(QLatin1String(fechamento)));
    }
    void receber(int id, int numero, const char* emissao, const char* tipo = "C", int cliente = 3, int empresa = 1,
                 const char* documento = "")
    {
        Exec(db, QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
                                "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO) "
                                "VALUES (%1, %2, %3, 1, 0, 5, '%4', %5, 1, 1, '%6', '2026-04-01', 10.5, '%7')")
                         .arg(id).arg(empresa).arg(cliente).arg(QLatin1String(tipo)).arg(numero)
                         .arg(QLatin1String(emissao), QString::fromUtf8(documento)));
    }
    void cheque(int id, int numero, int numCheque, const char* cadastro)
    {
        Exec(db, QStringLiteral("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, NUM_NOTA, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
                                "DTCADASTRO) VALUES (%1, 1, 3, %2, %3, '%4', '%4', 50, '%4')")
                         .arg(id).arg(numero).arg(numCheque).arg(QLatin1String(cadastro)));
    }
    QString origem(int id) { return ScalarQuery(db, QStringLiteral("SELECT TIPO_LANCAMENTO FROM LANCAMENTO_A_RECEBER WHERE ID = %1").arg(id)).toString().trimmed(); }
    QVariant numPedido(int id) { return ScalarQuery(db, QStringLiteral("SELECT NUM_PEDIDO FROM CHEQUE_EXTERNO WHERE ID = %1").arg(id)); }
};

TEST_F(OrigemPedido, TheUpgradeGivesTheOrdersRowsTheirOriginWhereTheDocumentsTellThemApartAndListsTheRest)
{
    // The column the orders' cheques take is made by the step itself: an older database has none.
    Exec(db, "ALTER TABLE CHEQUE_EXTERNO DROP NUM_PEDIDO");
    pedido(20, "2026-03-01");                        // no receipt 20 of client 3 in company 1
    receber(1001, 20, "2026-03-01");
    cheque(2001, 20, 11, "2026-03-01");
    receber(1008, 20, "2026-03-01", "C", 3, 2);      // company 2: not the order's
    receber(1009, 20, "2026-03-01", "C", 4);         // another client
    receber(1011, 20, "2026-03-01", "O");            // a service order's
    cupom(30, "2026-02-10");                         // a receipt alone
    receber(1002, 30, "2026-02-10");
    cupom(40, "2026-02-10");                         // both documents numbered 40
    pedido(40, "2026-03-01");
    receber(1003, 40, "2026-03-01");                 // not issued on the receipt's day
    receber(1004, 40, "2026-02-10");                 // paid on the order closing's cash movement
    Exec(db, "INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, "
             "TIPO, VALOR_CREDITO, VALOR_DEBITO) VALUES (77, 1, 0, 0, '2026-03-01 10:00:00', 'PAGAMENTO DE CONTAS A RECEBER', "
             "'Pedido. Nº 40 Cód.Cli.Nº 3 ID Parc.:4', 'C', 10.5, 0)");
    Exec(db, "INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
             "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) VALUES (1, 1004, 1, 1, 5, 1, 77, 0, '2026-03-01', 10.5)");
    receber(1005, 40, "2026-02-10");                 // issued before the order was ever closed: the receipt's
    cupom(50, "2026-02-10");                         // both numbered 50, closed on one day
    pedido(50, "2026-02-10");
    receber(1006, 50, "2026-02-10");                 // nothing tells: listed
    receber(1007, 50, "2026-02-10", "C", 3, 1, "CH.Nº 000123");  // a cheque's
    cheque(2002, 50, 123, "2026-02-10");             // that cheque
    cheque(2003, 50, 456, "2026-02-10");             // nothing tells: listed
    cupom(60, "2026-02-10", "N");                    // an open receipt writes no receivables
    pedido(60, "2026-03-01");
    receber(1010, 60, "2026-02-10");

    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    upgrade.ReestruturarOrigemPedido();
    EXPECT_TRUE(upgrade.report().failures.isEmpty()) << upgrade.report().failureText().toStdString();
    const std::pair<int, const char*> origens[] = {{1001, "P"}, {1003, "P"}, {1004, "P"}, {1007, "P"}, {1010, "P"},
                                                   {1002, "C"}, {1005, "C"}, {1006, "C"}, {1008, "C"}, {1009, "C"}, {1011, "O"}};
    for (const auto& [id, letra] : origens) EXPECT_EQ(origem(id), QLatin1String(letra)) << id;
    EXPECT_EQ(numPedido(2001).toInt(), 20);
    EXPECT_EQ(numPedido(2002).toInt(), 50);
    EXPECT_TRUE(numPedido(2003).isNull());
    EXPECT_EQ(ScalarQuery(db, "SELECT NUM_NOTA FROM CHEQUE_EXTERNO WHERE ID = 2001").toInt(), 20);  // the number stays shown

    const QStringList pendencias = upgrade.report().pendencias;
    ASSERT_EQ(pendencias.size(), 2) << pendencias.join('\n').toStdString();
    EXPECT_EQ(pendencias[0], QStringLiteral("Lançamento a receber ID 1006 da empresa 1 (cliente 3, Cupom/Pedido nº 50, parcela 1/1, "
                                            "valor 10,50): o Cupom e o Pedido deste número são do mesmo cliente e nada no banco diz "
                                            "de qual deles é o lançamento; mantido como do Cupom."));
    EXPECT_TRUE(pendencias[1].startsWith(QStringLiteral("Cheque ID 2003 da empresa 1 (cliente 3, Cupom/Pedido nº 50, cheque nº 456, valor 50,00)")))
        << pendencias[1].toStdString();
    const QString log = QStringLiteral("SELECT COUNT(*) FROM LOG WHERE TABELA = 'Reestrutura' AND ID_EMPRESA = 1");
    EXPECT_EQ(ScalarQuery(db, log).toInt(), 2);

    // Run again: the step was done; rows written since (a receipt's instalment whose document
    // text reads like a cheque's, of a number an order shares) are the program's own and stay.
    receber(1012, 50, "2026-02-10", "C", 3, 1, "CH.Nº 000789");
    const QStringList data = DataDump(db);
    TReestruturaDB again(db, dbnfe, TemplateUpgradeSettings());
    again.ReestruturarOrigemPedido();
    EXPECT_TRUE(again.report().failures.isEmpty()) << again.report().failureText().toStdString();
    EXPECT_TRUE(again.report().pendencias.isEmpty());
    EXPECT_EQ(DataDump(db), data);
}

TEST_F(OrigemPedido, AFailedClassificationLeavesTheStepToTheNextRun)
{
    Exec(db, "ALTER TABLE CHEQUE_EXTERNO DROP NUM_PEDIDO");
    pedido(20, "2026-03-01");
    receber(1001, 20, "2026-03-01");
    cheque(2001, 20, 11, "2026-03-01");
    // A trigger refusing every change of a cheque makes the cheques' statement fail.
    Exec(db, "CREATE EXCEPTION E_TESTE_CHEQUE 'recusado'");
    Exec(db, "CREATE TRIGGER T_TESTE_CHEQUE FOR CHEQUE_EXTERNO BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_CHEQUE; END");
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    upgrade.ReestruturarOrigemPedido();
    EXPECT_FALSE(upgrade.report().failures.isEmpty());
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CHEQUE_EXTERNO' "
                              "AND RDB$FIELD_NAME = 'NUM_PEDIDO'").toInt(), 0);
    Exec(db, "DROP TRIGGER T_TESTE_CHEQUE");
    TReestruturaDB again(db, dbnfe, TemplateUpgradeSettings());
    again.ReestruturarOrigemPedido();
    EXPECT_TRUE(again.report().failures.isEmpty()) << again.report().failureText().toStdString();
    EXPECT_EQ(origem(1001), QStringLiteral("P"));
    EXPECT_EQ(numPedido(2001).toInt(), 20);
}

// ---- the amount a bank title was anticipated for

class TituloAntecipadoValor : public NewDatabaseTest {};

// An older database has no amount on its anticipated titles: the step gives each the face value
// it was charged on; a run over a database that has them changes nothing.
TEST_F(TituloAntecipadoValor, TheStepGivesTheOlderRowsTheirFaceValueOnce)
{
    Exec(db, "ALTER TABLE LANCAMENTO_A_RECEBER_ANTECIPADO DROP VALOR_TITULO");
    Exec(db, "INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA) VALUES (90, 0, 1)");
    for (int id : {501, 502})
        Exec(db, QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                                "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
                                "TOTAL_PAGO, ANTECIPADO) VALUES (%1, 1, 3, 1, 0, 0, 'M', 0, 1, 1, '2026-03-01', '2026-05-01', %2, 200, 'S')")
                     .arg(id)
                     .arg(id == 501 ? QStringLiteral("500.00") : QStringLiteral("80.00")));
    for (int id : {501, 502})
        Exec(db, QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_USUARIO, "
                                "ID_BANCO_CONTA, DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS) VALUES (%1, 1, 0, 90, '2026-04-01', "
                                "30, 3, 15)")
                     .arg(id));
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    upgrade.ReestruturarTituloAntecipadoValor();
    EXPECT_TRUE(upgrade.report().failures.isEmpty()) << upgrade.report().failureText().toStdString();
    const QString valor = QStringLiteral("SELECT VALOR_TITULO FROM LANCAMENTO_A_RECEBER_ANTECIPADO WHERE ID_LANCAMENTO_A_RECEBER = %1");
    EXPECT_EQ(Money::parse(ScalarQuery(db, valor.arg(501)).toString()), Money(500));
    EXPECT_EQ(Money::parse(ScalarQuery(db, valor.arg(502)).toString()), Money(80));

    // A row the program wrote since keeps what it was anticipated for.
    Exec(db, "UPDATE LANCAMENTO_A_RECEBER_ANTECIPADO SET VALOR_TITULO = 300 WHERE ID_LANCAMENTO_A_RECEBER = 501");
    const QStringList data = DataDump(db);
    TReestruturaDB again(db, dbnfe, TemplateUpgradeSettings());
    again.ReestruturarTituloAntecipadoValor();
    EXPECT_TRUE(again.report().failures.isEmpty()) << again.report().failureText().toStdString();
    EXPECT_EQ(DataDump(db), data);
}
