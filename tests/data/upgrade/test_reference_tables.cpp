// A new database holds the fiscal reference rows, the finance, rental, app and clinic tables
// with every object the upgrade statements name, and the defaults those tables start with.
#include <cmath>
#include "tests/support/Catalogue.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include "data/upgrade/SqlScript.h"
#include "data/upgrade/uReestruturaDB.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>

using namespace korva::test;

namespace {
// Objects the layout scripts create, in the order the scripts run; an object dropped after its
// creation and not created again is left out. Step 37 runs only with the lots module, which the
// template edition does not have.
struct NamedObjects {
    // Names are kept in upper case. Being sets, they hold a name once even if it is created,
    // dropped and created again.
    QSet<QString> tables, constraints, indexes, generators, triggers;
};

// Replays the scripts as text, without a database: each CREATE adds its name to a set and each
// DROP takes it out, so what remains is what should exist at the end. Tables created by statements
// meant for the stored-XML database go to dbnfeTables instead, which the caller must supply
// because it is written to without a null check.
NamedObjects objectsNamedByTheScripts(QStringList* dbnfeTables)
{
    // The baseline scripts come first because the steps alter and drop objects, and a drop
    // replayed ahead of its create would leave the name in the set.
    QStringList files = BaselineScripts();
    QDirIterator it(QStringLiteral(":/upgrade"));
    QStringList steps;
    while (it.hasNext()) steps << it.next();
    // The iterator promises no useful order, so the steps are sorted. This is a plain text sort,
    // so step numbers must have the same width: "9_" would sort after "10_".
    steps.sort();
    // Both filters look for their text anywhere in the path, so a step numbered 137_ would be left
    // out along with 37_.
    for (const QString& s : steps)
        if (!s.contains(QLatin1String("37_")) && !s.contains(QLatin1String("InserirCFOP"))) files << s;
    NamedObjects o;
    // The five groups stand for table, constraint, index, generator and trigger, in that order,
    // and one match fills just one of them. The anchor means a statement counts only if it begins
    // with one of these forms; a constraint written inside a CREATE TABLE is not collected.
    static const QRegularExpression create(QStringLiteral(
        "^(?:CREATE TABLE (\\w+)|ALTER TABLE \\w+ ADD CONSTRAINT (\\w+)|CREATE (?:UNIQUE |DESCENDING )*INDEX (\\w+)|"
        "CREATE SEQUENCE (\\w+)|CREATE TRIGGER (\\w+))"));
    // The groups follow the same order as in the create pattern, so both can index the same array
    // of sets. Keep the two in step when adding a kind of object.
    static const QRegularExpression drop(QStringLiteral(
        "^(?:DROP TABLE (\\w+)|ALTER TABLE \\w+ DROP CONSTRAINT (\\w+)|DROP INDEX (\\w+)|DROP SEQUENCE (\\w+)|DROP TRIGGER (\\w+))"));
    // A constraint may name the index that backs it, and that index has no CREATE INDEX statement
    // of its own, so it has to be picked out of the constraint's text.
    static const QRegularExpression usingIndex(QStringLiteral("USING (?:DESCENDING )?INDEX (\\w+)"));
    for (const QString& f : files) {
        for (const SqlStatement& s : LoadSqlResource(f)) {
            // Folding every run of blanks and line breaks into one space lets the patterns use
            // single spaces. Upper case matches how Firebird stores names written without quotes.
            const QString sql = s.text.simplified().toUpper();
            // Statements for the stored-XML database must not reach the main sets, since the test
            // expects those tables to be absent from the main database. Of these statements only
            // table creations are noted.
            if (s.onDbNfe) {
                const auto m = create.match(sql);
                if (m.hasMatch() && !m.captured(1).isEmpty()) *dbnfeTables << m.captured(1);
                continue;
            }
            // The order here must equal the order of the capture groups, because group i goes to
            // sets[i - 1].
            QSet<QString>* sets[] = {&o.tables, &o.constraints, &o.indexes, &o.generators, &o.triggers};
            if (const auto m = create.match(sql); m.hasMatch()) {
                // For example, CREATE UNIQUE INDEX IDX_A ON T (C) fills group 3 alone, so IDX_A
                // goes into sets[2], the indexes.
                for (int i = 1; i <= 5; ++i)
                    if (!m.captured(i).isEmpty()) sets[i - 1]->insert(m.captured(i));
                // ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (ID) USING INDEX IDX_T thus yields
                // two names: PK_T among the constraints and IDX_T among the indexes.
                if (const auto u = usingIndex.match(sql); u.hasMatch()) o.indexes.insert(u.captured(1));
            } else if (const auto d = drop.match(sql); d.hasMatch()) {
                // Removing a name that was not collected does nothing, and a later CREATE puts a
                // dropped name back, so the last statement about an object decides.
                for (int i = 1; i <= 5; ++i)
                    if (!d.captured(i).isEmpty()) sets[i - 1]->remove(d.captured(i));
            }
        }
    }
    return o;
}
} // namespace

// Adds nothing to the base and serves to name the suite. The tests insert, change and delete rows
// while others expect exact row counts, so each one relies on starting from a freshly seeded
// database.
class ReferenceTables : public NewDatabaseTest {};

TEST_F(ReferenceTables, EveryObjectTheStatementsNameIsInTheNewDatabase)
{
    QStringList dbnfeTables;
    const NamedObjects o = objectsNamedByTheScripts(&dbnfeTables);
    // If the scripts failed to load, the sets would be empty and the loops below would pass
    // without checking anything. This floor stops the test in that case.
    ASSERT_GT(o.tables.size(), 200);
    // Missing names are gathered instead of failing one by one, so a single run shows the full
    // list. It is sorted later because a QSet has no stable order.
    QStringList missing;
    for (const QString& t : o.tables) if (!TableExists(db, t)) missing << "tabela " + t;
    for (const QString& c : o.constraints) if (!ConstraintExists(db, c)) missing << "restrição " + c;
    for (const QString& i : o.indexes) if (!IndexExists(db, i)) missing << "índice " + i;
    for (const QString& g : o.generators) if (!GeneratorExists(db, g)) missing << "gerador " + g;
    for (const QString& t : o.triggers) if (!TriggerExists(db, t)) missing << "gatilho " + t;
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
    // The stored-XML table lives in its own database only.
    for (const QString& t : dbnfeTables) {
        // Checked on both connections: a statement run against the wrong database would fail one
        // of the two expectations.
        EXPECT_TRUE(TableExists(dbnfe, t)) << t.toStdString();
        EXPECT_FALSE(TableExists(db, t)) << t.toStdString();
    }
    // These indexes are listed by hand because the script reader keeps only table names for this
    // database.
    for (const char* idx : {"IDX_NUMNFE", "IDX_ID_NF_CUPOM", "IDX_ID_EMPRESA", "IDX_ID_DATANFE"}) EXPECT_TRUE(IndexExists(dbnfe, idx)) << idx;
    EXPECT_EQ(ColumnType(dbnfe, "ARQUIVOSNFE", "PROTOCOLO"), "VARCHAR(50)");
    EXPECT_EQ(ColumnType(dbnfe, "ARQUIVOSNFE", "CODIGORETORNO"), "INTEGER");
}

TEST_F(ReferenceTables, ColumnsAddedToExistingTablesHaveTheirTypes)
{
    // A false notNull means the null rule is not checked; it does not claim that the column
    // accepts nulls.
    struct Col { const char* table; const char* column; const char* type; bool notNull; };
    const Col cols[] = {
        {"LANCAMENTO_A_RECEBER", "TOTAL_HONORARIOS", "DECIMAL(12,2)", false},
        {"LANCAMENTO_A_RECEBER", "NOSSONUMERO", "VARCHAR(50)", false},
        {"LANCAMENTO_A_RECEBER", "MES_ANO_REAJUSTE", "CHAR(7)", false},
        {"LANCAMENTO_A_RECEBER", "ID_REFINANCIAMENTO", "INTEGER", false},
        {"LANCAMENTO_A_RECEBER", "DATA_ALT", "TIMESTAMP", false},
        {"LANCAMENTO_A_RECEBER_PG", "TAXA_HONORARIOS", "DECIMAL(8,5)", false},
        {"LANCAMENTO_A_RECEBER_PG", "TAXA_OUTROS", "DECIMAL(12,5)", false},
        {"LANCAMENTO_A_PAGAR", "ID_PLANO_CONTA", "INTEGER", false},
        {"LANCAMENTO_A_PAGAR_PG", "ID_BANCO_CONTA_EXTRATO", "INTEGER", false},
        {"LANCAMENTO_A_RECEBER_PG", "ID_BANCO_CONTA_EXTRATO_JUROS", "INTEGER", false},
        {"LANCAMENTO_A_PAGAR_PG", "ID_BANCO_CONTA_EXTRATO_JUROS", "INTEGER", false},
        {"LANCAMENTO_A_RECEBER_ANTECIPADO", "VALOR_TITULO", "DECIMAL(18,2)", false},
        {"BANCO_CONTA", "CODIGO_CEDENTE", "VARCHAR(30)", false},
        {"BANCO_CONTA", "MENS_LOCAL_PAGTO", "CHAR(200)", false},
        {"BANCO_CONTA", "ULTIMO_NOSSO_NUMERO", "INTEGER", false},
        {"BANCO_CONTA", "CONVENIO", "CHAR(15)", false},
        {"BANCO_CONTA_EXTRATO", "CONCILIADO", "CHAR(1)", false},
        {"TIPOPAGAMENTO", "TARIFA_CARTAO", "DECIMAL(15,2)", false},
        {"TIPOPAGAMENTO", "ID_NFCE_PAGTO", "INTEGER", true},
        {"TIPOPAGAMENTO", "ID_NFCE_BANDEIRACARTAO", "INTEGER", true},
        {"FORMAPAGAMENTO", "TODOS_TIPOPAGAMENTO", "CHAR(1)", true},
        {"FORMAPAGAMENTO", "ID_FORMAPAGAMENTO_GRUPO", "INTEGER", true},
        {"FORMAPAGAMENTO_TIPOPAGAMENTO", "ID_EMPRESA", "INTEGER", true},
        {"PLANO_CONTA", "ID_EMPRESA", "INTEGER", true},
        {"SEQUENCIAL_NFE", "ID_EMPRESA", "INTEGER", true},
        {"NOTAFISCAL", "CHAVE_ACESSO", "VARCHAR(44)", false},
        {"NOTAFISCAL", "NFE_SITUACAO", "VARCHAR(1)", false},
        {"NOTAFISCAL", "ID_PEDIDO", "INTEGER", false},
        {"NOTAFISCAL_ITEM", "QUANTIDADE", "DECIMAL(18,2)", false},
        {"NOTAFISCAL_ITEM", "CST", "VARCHAR(4)", false},
        {"NOTAFISCAL_ITEM", "BASE_ICMS_ST", "DECIMAL(18,6)", false},
        {"CFOP", "DESCRICAO", "VARCHAR(220)", false},
        {"CFOP", "TIPO_TRANSACAO", "VARCHAR(5)", false},
        {"CFOP", "PERC_RA", "DECIMAL(18,6)", false},
        {"CFOP", "DATA_ALT", "TIMESTAMP", false},
        {"PRODUTO_NCM_SH", "ID_FISCO_IBPT", "INTEGER", false},
        {"SAT", "NUMERO_SERIE", "VARCHAR(12)", false},
        // Room for the protected forms of the integrator's keys and the CSC.
        {"NFE_CONFIGURACAO", "VINCO_IDKEYSISTEMA_NFCE", "VARCHAR(256)", false},
        {"NFE_CONFIGURACAO", "CODIGO_CSC_IDTOKEN", "VARCHAR(256)", false},
        {"BUFFET_INF_PEDIDO", "TAXADESCONTO", "DECIMAL(12,5)", false},
        {"LT_LOTE", "OBS_PAGTO_ENTRADA", "BLOB SUB_TYPE 1", false},
        {"IGPM", "INDICE_DOZEMESES", "DECIMAL(12,6)", true},
        {"CLIENTE_USER_APP", "SENHA", "VARCHAR(45)", false},
        {"EMPRESAS_SMS", "SENHA", "VARCHAR(128)", false},
        {"CL_TRAT_PRESCRICOES", "QUANTIDADE", "VARCHAR(30)", false},
        {"CL_MEDICAMENTOS", "ID_CLASSEMEDICAMENTO", "INTEGER", true},
        {"CL_TRATAM_LANCTO_A_REC", "ID_TRATAMENTO_ITEM", "INTEGER", true},
        {"IM_ALUGUEL_ADICIONAIS", "ID", "INTEGER", true},
        {"NOTAFISCAL_TRIANGULO", "ID_CUPOMFISCAL", "INTEGER", true},
    };
    for (const Col& c : cols) {
        // A column that does not exist gives an empty type, so it fails here too. The check on
        // ID_NOTAFISCAL_SAIDA below relies on the same behaviour.
        EXPECT_EQ(ColumnType(db, c.table, c.column), QLatin1String(c.type)) << c.table << "." << c.column;
        if (c.notNull) EXPECT_TRUE(ColumnNotNull(db, c.table, c.column)) << c.table << "." << c.column;
    }
    // The triangular-operation table keeps only its four final columns.
    EXPECT_TRUE(ColumnType(db, "NOTAFISCAL_TRIANGULO", "ID_NOTAFISCAL_SAIDA").isEmpty());
    // Re-keyed tables.
    struct Key { const char* name; const char* columns; };
    // The column lists are compared as joined text, so the order of the columns within the key
    // matters as well as which columns it has.
    const Key keys[] = {
        {"PK_LANCTO_A_REC_CONTRREFI", "ID,ID_EMPRESA"},
        {"PK_IM_ALUGUEL_ADICIONAIS", "ID,ID_ALUGUEL,ID_ADICIONAL"},
        {"PK_CL_TRATAM_LANCTO_A_REC", "ID_TRATAMENTO,ID_EMPRESA,ID_LANCAMENTO_A_RECEBER,ID_TRATAMENTO_ITEM"},
        {"FK_FORMAPAGAMENTO_TIPOPAGTO_FOR", "ID_FORMAPAGAMENTO,ID_EMPRESA"},
        {"UNQ1_IGPM", "MES,ANO"},
    };
    for (const Key& k : keys) EXPECT_EQ(ConstraintColumns(db, k.name).join(','), k.columns) << k.name;
    // An account code may repeat across companies.
    EXPECT_EQ(ScalarQuery(db, "SELECT COALESCE(RDB$UNIQUE_FLAG, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_PLANO_CONTA_CONTA'").toInt(), 0);
}

TEST_F(ReferenceTables, TheReferenceRowsAreThere)
{
    struct Count { const char* table; int rows; };
    // The official CFOP table as the seed lists it: 529 codes, one of them (1.113) twice.
    const Count counts[] = {{"CFOP", 528}, {"UF", 28}, {"UF_REGIAO", 6}, {"PAIS", 5}, {"IGPM", 146},
                            {"TRIB_CST_A", 9}, {"TRIB_CST_B", 11}, {"TRIB_CSOSN", 10}, {"TRIB_CRT", 3},
                            {"NFCE_FORMAPAGTO", 10}, {"NFCE_BANDEIRACARTAO", 6}, {"TRIB_DIFAL_ORI_DES", 26},
                            {"FISCO_IBPT", 1}, {"TIPO_COBRANCA", 3}, {"FORMAPAGAMENTO_GRUPO", 5}, {"EMPRESAS_SMS", 2},
                            {"IM_TIPOIMOVEL", 4}, {"IM_COMODOS", 6}, {"IM_COMODOS_ITENS", 12}, {"IM_CARACTERISTICAS", 3}};
    // The counts are exact, so a seed row added or removed in the scripts must be matched in the
    // table above.
    for (const Count& c : counts)
        EXPECT_EQ(ScalarQuery(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table)).toInt(), c.rows) << c.table;

    struct Row { const char* sql; const char* value; };
    // Several columns are joined into one text to check them together: SINTERSD for 5.102 is S,
    // INTER, S and D. In SQL a null operand makes the whole result null, so one unset column is
    // enough to fail the row.
    const Row rows[] = {
        {"SELECT DESCRICAO FROM CFOP WHERE ID = '1.000'", "ENTRADAS OU AQUISIÇÕES DE SERVIÇOS DO ESTADO"},
        {"SELECT DESCRICAO FROM CFOP WHERE ID = '1.102'", "Compra para comercialização"},
        {"SELECT OPERACAO || TIPO_TRANSACAO || MOV_ESTOQUE || TIPO FROM CFOP WHERE ID = '5.102'", "SINTERSD"},
        {"SELECT OPERACAO || TIPO_TRANSACAO || TIPO FROM CFOP WHERE ID = '2.102'", "EINESTC"},
        {"SELECT OPERACAO || TIPO_TRANSACAO || TIPO FROM CFOP WHERE ID = '3.102'", "EIMPORC"},
        {"SELECT OPERACAO || TIPO_TRANSACAO || TIPO FROM CFOP WHERE ID = '6.108'", "SINESTD"},
        {"SELECT COUNT(*) FROM CFOP WHERE OPERACAO IS NULL OR TIPO IS NULL OR TIPO_TRANSACAO IS NULL", "0"},
        {"SELECT UF_ESTADO || ' ' || ESTADO || ' ' || ID_UF_REGIAO FROM UF WHERE ID = 35", "SP São Paulo 3"},
        {"SELECT UF_ESTADO || ' ' || ESTADO || ' ' || ID_UF_REGIAO FROM UF WHERE ID = 99", "EX Exterior 0"},
        {"SELECT REGIAO_UF FROM UF_REGIAO WHERE ID = 5", "Região Centro-Oeste"},
        {"SELECT CODIGO || NOME_PTBR || SIGLA2 FROM PAIS WHERE ID = 1", "1058BrasilBR"},
        {"SELECT CODIGO || NOME_PTBR || '[' || SIGLA2 || '][' || SIGLA3 || ']' FROM PAIS WHERE ID = 2", "639Argentina[  ][   ]"},  // a single space, padded by the fixed-width columns
        {"SELECT DESCRICAO FROM TRIB_CST_B WHERE ID = 10", "10 - Tributada c/cobrança ICMS substituição tributária "},
        {"SELECT DESCRICAO FROM TRIB_CSOSN WHERE ID = 500", "500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação"},
        {"SELECT DESCRICAO FROM NFCE_FORMAPAGTO WHERE ID = 3", "Cartão de Crédito"},
        {"SELECT ALIQUOTA_INTERNA || '/' || ALIQUOTA_INTERESTADUAL FROM TRIB_DIFAL_ORI_DES WHERE ID_UF_ORIGEM = 35 AND ID_UF_DESTINO = 11", "17.50/7.00"},
        {"SELECT ALIQUOTA_INTERNA || '/' || ALIQUOTA_INTERESTADUAL FROM TRIB_DIFAL_ORI_DES WHERE ID_UF_ORIGEM = 35 AND ID_UF_DESTINO = 33", "18.00/12.00"},
        {"SELECT VERSAO || ' ' || TABELA FROM FISCO_IBPT WHERE ID = 0", "15.2.A 2"},
        {"SELECT DESCRICAO FROM FORMAPAGAMENTO_GRUPO WHERE ID = 3", "A PRAZO CREDIÁRIO"},
        {"SELECT DESCRICAO FROM CL_FINALIDADE WHERE ID = 0", "Finalidade Padrão"},
        {"SELECT DESCRICAO FROM CL_CLASSEMEDICAMENTOS WHERE ID = 0", "Padrão"},
        {"SELECT DESCRICAO FROM IM_ADICIONAIS WHERE ID = 1", "IPTU"},
        {"SELECT NOMINAL_A FROM CHEQUE_INTERNO WHERE ID = 0", "NOMINAL PADRÃO"},
        {"SELECT COUNT(*) FROM NFE_CONFIGURACAO", "0"},
        {"SELECT COUNT(*) FROM CL_CONFIG", "0"},
    };
    // The comparison is exact, trailing blanks included, as in the description of TRIB_CST_B 10.
    // The expected texts are read as UTF-8 because of their accents.
    for (const Row& r : rows) EXPECT_EQ(ScalarQuery(db, r.sql).toString(), QString::fromUtf8(r.value)) << r.sql;
}

TEST_F(ReferenceTables, IgpmMonthsCarryTheirAccumulatedIndices)
{
    // Despite its name, ano12 is compared with INDICE_ANO, the figure accumulated since January;
    // the twelve-month figure is doze.
    struct Month { int mes, ano; double mesIdx, ano12, doze; };
    // February 2004 shows the compounding: 1.0088 * 1.0069 = 1.01576072, which gives 1.5761 after
    // rounding. In December both accumulated figures cover the same twelve months, hence 12.42
    // twice.
    const Month months[] = {
        {1, 2004, 0.88, 0.88, 7.1512},    // twelve months that reach back before the table: stored value
        {2, 2004, 0.69, 1.5761, 5.4855},
        {12, 2004, 0.74, 12.42, 12.42},
        {5, 2005, -0.22, 2.1950, 9.0752},
        {2, 2016, 1.29, 2.4447, 12.09},
    };
    for (const Month& m : months) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT INDICE_MES, INDICE_ANO, INDICE_DOZEMESES FROM IGPM WHERE MES = %1 AND ANO = %2").arg(m.mes).arg(m.ano)));
        // Without a row the values would read as zero and give three misleading failures, so a
        // missing month ends the test here.
        ASSERT_TRUE(q.next()) << m.mes << "/" << m.ano;
        EXPECT_NEAR(q.value(0).toDouble(), m.mesIdx, 1e-9) << m.mes << "/" << m.ano;
        EXPECT_NEAR(q.value(1).toDouble(), m.ano12, 1e-9) << m.mes << "/" << m.ano;
        EXPECT_NEAR(q.value(2).toDouble(), m.doze, 1e-9) << m.mes << "/" << m.ano;
    }
    // Year * 100 + month gives one number that sorts by date, such as 201602. January 2004 to
    // February 2016 spans 12 * 12 + 2 = 146 months, the same as the row count expected elsewhere,
    // so with (MES, ANO) unique there can be no gap.
    EXPECT_EQ(ScalarQuery(db, "SELECT MIN(ANO * 100 + MES) || '-' || MAX(ANO * 100 + MES) FROM IGPM").toString(), "200401-201602");
    // A month added later takes an identifier above the seed months.
    Exec(db, "INSERT INTO IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) VALUES (3, 2016, 0.51, 2.97, 11.56)");
    // The insert gives no ID, so the database has to supply one. The query on the next line leaves
    // the new month out by stopping below 201603.
    EXPECT_GT(ScalarQuery(db, "SELECT ID FROM IGPM WHERE MES = 3 AND ANO = 2016").toInt(),
              ScalarQuery(db, "SELECT MAX(ID) FROM IGPM WHERE ANO * 100 + MES < 201603").toInt());
}

// Every seeded month's accumulated figures, recomputed from the monthly indices: the year's from
// January to the month, the twelve months' over the last twelve (from December 2004 on, the
// first month whose twelve lie all in the table), each rounded to four places.
TEST_F(ReferenceTables, EverySeededIgpmMonthAccumulatesItsMonthlyIndices)
{
    // The order by year and month is essential, since the running products below take each row as
    // the month after the previous one.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES FROM IGPM ORDER BY ANO, MES"));
    // Four places, halves away from zero: the products are exact at the tenth place, where the
    // binary figure may fall just short of a half.
    auto quatroCasas = [](double v) { return std::round(v * 10000 + std::copysign(1e-6, v)) / 10000; };
    // Holds the factor of every month read so far, oldest first; its last twelve entries form the
    // twelve-month window.
    std::vector<double> fatores;
    double ano = 1;
    int mesesLidos = 0;
    while (q.next()) {
        const int mes = q.value(0).toInt();
        // A percentage becomes a growth factor, so 0.88 gives 1.0088 and a falling month such as
        // -0.22 gives 0.9978.
        const double fator = 1 + q.value(2).toDouble() / 100;
        // The reset must come before the multiplication, so that January's accumulated figure is
        // January's own index.
        if (mes == 1) ano = 1;
        ano *= fator;
        fatores.push_back(fator);
        ++mesesLidos;
        const QString rotulo = QStringLiteral("%1/%2").arg(mes).arg(q.value(1).toInt());
        // For February 2004 the product gives 1.576072; scaled by 10000 it is 15760.72, which
        // rounds to 15761 and returns as 1.5761. The small nudge in the rounding follows the sign
        // of the value, so negative halves also move away from zero.
        EXPECT_NEAR(q.value(3).toDouble(), quatroCasas((ano - 1) * 100), 1e-9) << rotulo.toStdString();
        // The first eleven months are skipped because their windows begin before the table does.
        // The guard also keeps the unsigned subtraction below from wrapping around.
        if (fatores.size() >= 12) {
            double doze = 1;
            // The product is built again for each month from the last twelve factors; for December
            // 2004 it starts at position 0.
            for (size_t i = fatores.size() - 12; i < fatores.size(); ++i) doze *= fatores[i];
            EXPECT_NEAR(q.value(4).toDouble(), quatroCasas((doze - 1) * 100), 1e-9) << rotulo.toStdString();
        }
    }
    // An empty or shortened result would pass the loop unnoticed, so the number of rows read is
    // checked too.
    EXPECT_EQ(mesesLidos, 146);
}

TEST_F(ReferenceTables, SeededGeneratorsGiveTheNextFreeKey)
{
    Exec(db, "INSERT INTO TIPO_COBRANCA (DESCRICAO) VALUES ('Cartório')");
    // Three rows are seeded, so the next key must be 4. A generator left behind the seeded rows
    // would hand out a key already in use.
    EXPECT_EQ(ScalarQuery(db, "SELECT MAX(ID) FROM TIPO_COBRANCA").toInt(), 4);
    Exec(db, "INSERT INTO FORMAPAGAMENTO_GRUPO (DESCRICAO) VALUES ('BOLETO')");
    EXPECT_EQ(ScalarQuery(db, "SELECT MAX(ID) FROM FORMAPAGAMENTO_GRUPO").toInt(), 6);
    // A further upgrade keeps the generators where the rows put them.
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    // This runs the upgrade over a database that is already up to date and holds a user's row, and
    // it must finish without an exception.
    ASSERT_NO_THROW(upgrade.ReestruturarDB());
    Exec(db, "INSERT INTO TIPO_COBRANCA (DESCRICAO) VALUES ('Protesto')");
    // Key 4 was taken before the second upgrade. Had that run set the generator back to the seeded
    // rows, this insert would have met key 4 again instead of getting 5.
    EXPECT_EQ(ScalarQuery(db, "SELECT MAX(ID) FROM TIPO_COBRANCA").toInt(), 5);
    // Accounts and payment types inserted without the newer columns take their defaults.
    Exec(db, "INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO) VALUES (77, '1.1', 'CAIXA')");
    // ID_EMPRESA is a NOT NULL column that the insert leaves out, so the row is accepted only
    // because a value of 1 is filled in.
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_EMPRESA FROM PLANO_CONTA WHERE ID = 77").toInt(), 1);
    Exec(db, "INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (77, 'PIX')");
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_NFCE_PAGTO || '/' || ID_NFCE_BANDEIRACARTAO FROM TIPOPAGAMENTO WHERE ID = 77").toString(), "99/99");
}

TEST_F(ReferenceTables, TheCfopClassificationRunsOnlyWhereTheSeedStepRuns)
{
    // Three kinds of user change are set up before any upgrade runs: a code of their own, marked
    // as an entry although it starts with 5, an edited seed row and a deleted one.
    Exec(db, "INSERT INTO CFOP (ID, OPERACAO, DESCRICAO) VALUES ('5.999', 'E', 'Código do usuário')");
    Exec(db, "UPDATE CFOP SET DESCRICAO = 'Minha descrição', MOV_ESTOQUE = 'N' WHERE ID = '5.102'");
    Exec(db, "DELETE FROM CFOP WHERE ID = '1.101'");
    // Events edition: the missing code comes back, what the user typed stays.
    UpgradeSettings events = TemplateUpgradeSettings();
    TReestruturaDB(db, dbnfe, events).ReestruturarDB();
    // TRIM drops the padding of fixed-width columns, which would otherwise show up in the joined
    // text. The operation is still the E that was typed, so no classification by range has run.
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(OPERACAO) || '|' || TRIM(TIPO) FROM CFOP WHERE ID = '5.999'").toString(), "E|C");
    // The seed step may add codes that are absent but must leave existing rows alone, both the
    // description and the stock flag.
    EXPECT_EQ(ScalarQuery(db, "SELECT DESCRICAO || '|' || TRIM(MOV_ESTOQUE) FROM CFOP WHERE ID = '5.102'").toString(), "Minha descrição|N");
    EXPECT_EQ(ScalarQuery(db, "SELECT DESCRICAO FROM CFOP WHERE ID = '1.101'").toString(), "Compra para industrialização ou produção rural");
    // Edition without lots and events: the classification by code range applies: an exit code
    // marked as an entry becomes an exit, a return stays a return.
    UpgradeSettings plain = events;
    // Only this switch differs from the settings of the first run, so a changed outcome below
    // comes from it. The second run works on the database as the first one left it.
    plain.moduloEventos = false;
    TReestruturaDB(db, dbnfe, plain).ReestruturarDB();
    // The same row that read E and C after the first run now reads S and D, with INTER as its
    // transaction type, the same values the seeded 5.102 carries.
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(OPERACAO) || '|' || TRIM(TIPO) || '|' || TIPO_TRANSACAO FROM CFOP WHERE ID = '5.999'").toString(), "S|D|INTER");
    // The first D is the operation, which marks a return and is not turned into S although the
    // code starts with 5; the second is TIPO.
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(OPERACAO) || '|' || TRIM(TIPO) FROM CFOP WHERE ID = '5.201'").toString(), "D|D");
    // 528 seeded rows, plus the user's 5.999, less the deleted 1.101, plus 1.101 restored by the
    // first run, make 529. The second run adds and removes none.
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM CFOP").toInt(), 529);
}
