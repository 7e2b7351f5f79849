// A database made by the program has the current layout and the default rows, and a second
// upgrade run changes nothing.
#include "tests/support/Catalogue.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/TestDatabase.h"

#include "data/PasswordHash.h"
#include "data/upgrade/NewDatabase.h"
#include "data/DatabaseFile.h"

#include <QSqlQuery>
#include <QRegularExpression>

using namespace korva::test;

namespace {
#include "ExpectedLayout.inc"

// True when the database refuses the statement.
bool refused(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    return !q.exec(sql);
}

// "DECIMAL(15,4)" -> {15, 4}; "VARCHAR(50)" -> {50, 0}.
bool sizeOf(const QString& type, int* p, int* s)
{
    static const QRegularExpression rx(QStringLiteral("^(DECIMAL|NUMERIC|VARCHAR|CHAR)\\((\\d+)(?:,(\\d+))?\\)$"));
    const auto m = rx.match(type);
    if (!m.hasMatch()) return false;
    *p = m.captured(2).toInt();
    *s = m.captured(3).toInt();
    return true;
}

// A type change that would cut what the column already holds (fewer integer digits, a shorter
// text) is refused by the server and the column keeps its wider type.
bool keptWider(const QString& actual, const QString& expected)
{
    int ap, as, ep, es;
    if (!sizeOf(actual, &ap, &as) || !sizeOf(expected, &ep, &es)) return false;
    return ap - as > ep - es;
}
} // namespace

class NewDatabaseLayout : public NewDatabaseTest {
protected:
    // Reference rows that products and clients point at (the CFOP and country rows come with
    // the new database; the brand and NCM placeholders do not).
    void referenceRows()
    {
        Exec(db, "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda de mercadoria') MATCHING (ID)");
        Exec(db, "INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (0, 'Sem marca')");
        Exec(db, "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH) VALUES (0, '0000.00.00')");
    }
    static QString diff(const QStringList& before, const QStringList& after)
    {
        QStringList out;
        for (const QString& l : before) if (!after.contains(l)) out << "- " + l;
        for (const QString& l : after) if (!before.contains(l)) out << "+ " + l;
        return out.join('\n');
    }
};

TEST_F(NewDatabaseLayout, EveryNamedColumnHasItsType)
{
    QStringList wrong;
    for (const auto& c : kExpectedColumns) {
        const QString actual = ColumnType(db, c.table, c.column);
        if (actual == QLatin1String(c.type) || keptWider(actual, QLatin1String(c.type))) continue;
        wrong << QStringLiteral("%1.%2: expected %3, found %4").arg(c.table, c.column, c.type, actual.isEmpty() ? "nothing" : actual);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    // Receipt totals keep the room for values of any size.
    EXPECT_EQ(ColumnType(db, "CUPOMFISCAL", "TOTALLIQUIDO"), "DECIMAL(15,4)");
    EXPECT_EQ(ColumnType(db, "CUPOMITEM", "VALORTOTAL"), "DECIMAL(15,4)");
}

TEST_F(NewDatabaseLayout, KeysIndexesGeneratorsAndTriggersExist)
{
    for (const auto& k : kExpectedPrimaryKeys) {
        EXPECT_EQ(ConstraintTable(db, k.name), k.table) << k.name;
        EXPECT_EQ(ConstraintColumns(db, k.name).join(','), k.columns) << k.name;
    }
    EXPECT_EQ(ConstraintColumns(db, "PKLOG").join(','), "ID,ID_EMPRESA");
    for (const char* fk : kExpectedForeignKeys) {
        if (QLatin1String(fk) == QLatin1String("FK_PROMOCAO_PRECO_FORMAGRUPO")) continue; // the payment-form groups come with the finance steps
        EXPECT_TRUE(ConstraintExists(db, fk)) << fk;
    }
    for (const char* dropped : kDroppedConstraints) EXPECT_FALSE(ConstraintExists(db, dropped)) << dropped;
    for (const char* index : kExpectedIndexes) EXPECT_TRUE(IndexExists(db, index)) << index;
    for (const char* g : kExpectedGenerators) EXPECT_TRUE(GeneratorExists(db, g)) << g;
    for (const char* t : kExpectedTriggers) EXPECT_TRUE(TriggerExists(db, t)) << t;
    // Not-null changes made after the fills.
    EXPECT_TRUE(ColumnNotNull(db, "CLIENTE", "ID_DESCONTO_VIP"));
    EXPECT_TRUE(ColumnNotNull(db, "PEDIDO_COMPRA", "ID_USUARIO_AUTORIZACAO"));
    EXPECT_TRUE(ColumnNotNull(db, "PRODUTO", "ID_TIPOPRODUTO"));
    EXPECT_TRUE(ColumnNotNull(db, "CUPOMITEM", "ID_CFOP"));
    // Every baseline table has its generator and insert trigger.
    EXPECT_TRUE(GeneratorExists(db, "GEN_CUPOMPAGAMENTO_ID"));
    EXPECT_TRUE(TriggerExists(db, "TR_CUPOMPAGAMENTO_ID_BI"));
    EXPECT_TRUE(TableExists(dbnfe, "ARQUIVOSNFE"));
}

TEST_F(NewDatabaseLayout, DefaultRowsArePresent)
{
    struct Row { const char* sql; const char* value; };
    const Row rows[] = {
        {"SELECT NOMEFANTASIA || '|' || INSESTADUAL || '|' || UF || '|' || CPF FROM TRANSPORTADORA WHERE ID = 0", "TRANSPORTADORA VERIFICAR|ISENTA|SP|000.000.000-00"},
        {"SELECT NOME || '|' || DESCRICAO FROM PERFIL WHERE PKIDPERFIL = 0", "MASTER|ACESSO TOTAL AO SISTEMA"},
        {"SELECT LOGIN || '|' || NOME || '|' || ATIVO || '|' || ADMINISTRADOR || '|' || FKIDPERFIL FROM USUARIO WHERE PKIDUSUARIO = 0", "MASTER|MASTER KORVA|S|S|0"},
        {"SELECT LIST(DESCRICAO, ';') FROM (SELECT DESCRICAO FROM TIPODOCUMENTO ORDER BY ID)", "DOC. PROMISSÓRIA;DOC. DUPLICATA;DOC. CHEQUE A VISTA;DOC. CHEQUE PRÉ"},
        {"SELECT DESCRICAO FROM FORNECEDORTIPO WHERE ID = 0", "Normal"},
        {"SELECT TIPO_CAIXA || '|' || FECHADO || '|' || DATA FROM CAIXA WHERE ID = 0", "T|S|2000-01-01"},
        {"SELECT DESCRICAO FROM CAIXA_MOVIMENTO WHERE ID = 0", "Não Movimenta Caixa"},
        {"SELECT NOMINAL_A || '|' || ID_CHEQUE_TALAO FROM CHEQUE_INTERNO WHERE ID = 0", "NOMINAL PADRÃO|0"},
        {"SELECT NOME FROM BANCO WHERE ID = 0", "BANCO PADRÃO"},
        {"SELECT CORRENTISTA || '|' || AGENCIA FROM BANCO_CONTA WHERE ID = 0", "CORRENTISTA PADRÃO|000"},
        {"SELECT NUM_INICIO || '|' || NUM_FIM FROM CHEQUE_TALAO WHERE ID = 0", "0|0"},
        {"SELECT AVALISTA_TERCEIRO || '|' || NUM_CONTA FROM CHEQUE_EXTERNO WHERE ID = 0", "AVALISTA PADRÃO|000000"},
        {"SELECT NOME || '|' || UF || '|' || NOMEACENTUADO FROM MUNICIPIO WHERE ID = -1", "EXTERIOR|EX|Exterior"},
        {"SELECT DESCRICAO FROM TIPOPRODUTO WHERE ID = 1", "Produto Final para Venda"},
        {"SELECT DESCRICAO FROM PRODUTO_ESTACAO WHERE ID = 0", "Nenhuma Estação"},
        {"SELECT DESCRICAO || '|' || ATIVO FROM DESCONTO_VIP WHERE ID = 0", "Sem Desconto VIP|S"},
        {"SELECT NOME || '|' || ATIVO FROM COLABORADORES WHERE ID = 0", "Colaborador Padrão|S"},
        {"SELECT LIST(DESCRICAO || ':' || CREDITO_DEBITO, ';') FROM (SELECT * FROM TIPOESTOQUEDIA ORDER BY ID)", "Reposição:C;Perda:D"},
        // No activity code until the office types its own.
        {"SELECT COALESCE(CNAE, '-') || '|' || NOME_PAIS || '|' || CODIGO_PAIS || '|' || CRT FROM EMPRESA WHERE ID = 1", "-|BRASIL|1058|3"},
        {"SELECT SERIE_NFE_PRINCIPAL_EMPRESA || '|' || EMPRESA_SMS_PADRAO || '|' || CONTA_RECEBER_SEG_DIAS_BAIXA || '|' || CONSULTA_SETOR_ARVORE || '|' || USARMARGEMSUBSETOR FROM CONFIGURACOES_GERAIS WHERE ID_EMPRESA = 1", "001|1|20|S|N"},
        // A new database keeps the audit log.
        {"SELECT TRIM(SALVAR_LOG) FROM CONFIGURACOES_GERAIS WHERE ID_EMPRESA = 1", "S"},
        {"SELECT CONTA FROM PLANO_CONTA WHERE ID = 0", "0"},
        // What a new or imported product points to before the office classifies it.
        {"SELECT PORCICMS FROM ICMS WHERE ID = 0", "0"},
        // A purchase return is a return in a new database too, as the upgrade makes it in an old one.
        {"SELECT TRIM(OPERACAO) FROM CFOP WHERE ID = '5.201'", "D"},
        {"SELECT S.DESCRICAO || '|' || SS.DESCRICAO FROM PRODUTOSETOR S JOIN PRODUTOSUBSETOR SS ON SS.IDSETOR = S.IDSETOR "
         "WHERE S.IDSETOR = 0 AND SS.IDSUBSETOR = 1", "SETOR PADRÃO|Sub-Setor Padrão"},
    };
    for (const Row& r : rows) EXPECT_EQ(ScalarQuery(db, r.sql).toString(), QString::fromUtf8(r.value)) << r.sql;
    EXPECT_DOUBLE_EQ(ScalarQuery(db, "SELECT ALIQUOTA_PIS FROM EMPRESA WHERE ID = 1").toDouble(), 1.65);
    // The default internal cheque points at a cheque book that exists: book 0.
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM CHEQUE_INTERNO C JOIN CHEQUE_TALAO T ON T.ID = C.ID_CHEQUE_TALAO "
                              "WHERE C.ID = 0").toInt(), 1);
}

TEST_F(NewDatabaseLayout, BuiltInAdministratorHasTheInstallationPasswordAsDigest)
{
    const QString stored = ScalarQuery(db, "SELECT SENHA FROM USUARIO WHERE PKIDUSUARIO = 0").toString();
    EXPECT_FALSE(stored.contains(QString::fromLatin1(kTemplateAdminPassword)));
    EXPECT_TRUE(VerifyPassword(stored, QString::fromLatin1(kTemplateAdminPassword)));
    EXPECT_FALSE(VerifyPassword(stored, "outra"));
    // The user the placeholder rows name cannot log in.
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(ATIVO) FROM USUARIO WHERE PKIDUSUARIO = 1").toString(), "N");
    EXPECT_FALSE(VerifyPassword(ScalarQuery(db, "SELECT SENHA FROM USUARIO WHERE PKIDUSUARIO = 1").toString(), ""));
}

TEST_F(NewDatabaseLayout, TheUpgradeKeepsEveryRecordsChangeStamp)
{
    // A product whose empty values the upgrade fills was last changed by a person long ago:
    // "Dt.Alterado" keeps that day, while an edit by the program still stamps it.
    referenceRows();
    Exec(db, "INSERT INTO PRODUTO (ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, CODBAR, DESCRICAOECF, CST) VALUES (0, 0, 0, 0, 1, '5.102', '789', 'Bolo', '060')");
    Exec(db, "ALTER TRIGGER TR_PRODUTO_ID_BI INACTIVE");
    Exec(db, "UPDATE PRODUTO SET DATA_ALT = '2020-03-04 05:06:07' WHERE CODBAR = '789'");
    // The stamping trigger as a database made before this release holds it.
    Exec(db, "ALTER TRIGGER TR_PRODUTO_ID_BI ACTIVE AS BEGIN IF (NEW.ID IS NULL) THEN BEGIN "
             "NEW.ID = NEXT VALUE FOR GEN_PRODUTO_ID; NEW.DTCADASTRO = CURRENT_DATE; NEW.DT_ULTIMA_ENTRADA = CURRENT_DATE; END "
             "NEW.DATA_ALT = CURRENT_TIMESTAMP; END");
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB());
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_CST_A || '/' || ID_CST_CSOSN FROM PRODUTO WHERE CODBAR = '789'").toString(), "0/60");
    EXPECT_EQ(ScalarQuery(db, "SELECT CAST(DATA_ALT AS VARCHAR(30)) FROM PRODUTO WHERE CODBAR = '789'").toString(),
              "2020-03-04 05:06:07.0000");
    Exec(db, "UPDATE PRODUTO SET DESCRICAOECF = 'Bolo de festa' WHERE CODBAR = '789'");
    EXPECT_EQ(ScalarQuery(db, "SELECT CAST(DATA_ALT AS DATE) FROM PRODUTO WHERE CODBAR = '789'").toDate(), QDate::currentDate());
}

TEST_F(NewDatabaseLayout, RunningTheUpgradeAgainChangesNeitherCatalogueNorData)
{
    // Some rows of every kind the fills look at.
    referenceRows();
    Exec(db, "INSERT INTO PRODUTO (ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, CODBAR, DESCRICAOECF, CST) VALUES (0, 0, 0, 0, 1, '5.102', '789', 'Bolo', '060')");
    Exec(db, "INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
             "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
             "VALUES (10, 1, 0, 0, -1, 'F', '1990-05-01', 'S', -1, -1, 0, 0, 0, 0, 1)");
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    // A first run fills the empty values of the new rows ...
    ASSERT_NO_THROW(upgrade.ReestruturarDB());
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_CST_A || '/' || ID_CST_CSOSN FROM PRODUTO WHERE CODBAR = '789'").toString(), "0/60");
    // ... and the next one changes nothing at all.
    const QStringList catalogue = CatalogueDump(db);
    const QStringList data = DataDump(db);
    UpgradeReport report;
    ASSERT_NO_THROW(report = upgrade.ReestruturarDB());
    EXPECT_TRUE(report.ok()) << report.failureText().toStdString();
    // A current database lacks nothing but the rows that the clinic and rental defaults name:
    // company 2 and municipality 1 are not registered here.
    for (const auto& m : report.missing)
        EXPECT_TRUE(m.error.contains(QRegularExpression("FK_CL_CONFIG_EMPRESA|FK_IM_VISTORIADOR_MUNICIPIO")))
            << m.statement.toStdString() << "\n" << m.error.toStdString();
    EXPECT_EQ(diff(catalogue, CatalogueDump(db)), "");
    EXPECT_EQ(diff(data, DataDump(db)), "");
}

namespace {
// The rights the stations' role holds on a table, as their letters in order
// (D delete, I insert, R references, S select, U update).
QString direitosDoPapel(QSqlDatabase db, const char* tabela)
{
    return ScalarQuery(db, QStringLiteral("SELECT LIST(P, '') FROM (SELECT DISTINCT TRIM(RDB$PRIVILEGE) AS P FROM RDB$USER_PRIVILEGES "
                                          "WHERE RDB$USER = 'KORVA_USUARIO' AND RDB$RELATION_NAME = '%1' ORDER BY 1)")
                               .arg(QLatin1String(tabela)))
        .toString();
}
} // namespace

// The stations' role adds and reads audit-log rows but cannot change or remove them, in a new
// database and in one whose role was given every right on the log before; the other tables
// keep every right.
TEST_F(NewDatabaseLayout, TheStationsRoleOnlyAddsAndReadsTheAuditLog)
{
    EXPECT_EQ(direitosDoPapel(db, "LOG"), "IRS");
    EXPECT_EQ(direitosDoPapel(db, "BANCO"), "DIRSU");
    ASSERT_TRUE(Exec(db, "GRANT UPDATE, DELETE ON LOG TO ROLE KORVA_USUARIO"));
    ASSERT_EQ(direitosDoPapel(db, "LOG"), "DIRSU");
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(direitosDoPapel(db, "LOG"), "IRS");
    EXPECT_EQ(direitosDoPapel(db, "BANCO"), "DIRSU");
}

// A database from before the widening holds both declaration keys as SMALLINT: the upgrade
// makes them INTEGER with their rows, keys and the cascading foreign key between them, so a
// declaration past 32,767 goes in; a second run changes nothing.
TEST_F(NewDatabaseLayout, ImportDeclarationKeysAreWidenedWithTheirRowsAndKeys)
{
    referenceRows();
    for (const char* sql : {
             "DROP TABLE NF_ITEM_DI_ADICAO", "DROP TABLE NOTAFISCAL_ITEM_DI",
             "CREATE TABLE NOTAFISCAL_ITEM_DI (ID SMALLINT NOT NULL, ID_NOTAFISCAL_ITEM INTEGER NOT NULL, ID_NOTAFISCAL INTEGER NOT NULL, "
             "ID_PRODUTO INTEGER NOT NULL, NUM_DI VARCHAR(12), DATA_REGISTRO DATE, COD_EXPORTADOR VARCHAR(60), UF_DESEMBARACO CHAR(2), "
             "LOCAL_DESEMBARACO VARCHAR(60), DATA_DESEMBARACO DATE, VIA_TRANSP INTEGER, VALOR_AFRMM FLOAT, INTERMEDIO INTEGER, "
             "CNPJ_ADIQUIRINTE VARCHAR(14), UF_TERCEIRO CHAR(2), RELACIONADOR VARCHAR(21))",
             "ALTER TABLE NOTAFISCAL_ITEM_DI ADD CONSTRAINT PKNOTAFISCAL_ITEM_DI PRIMARY KEY (ID)",
             "ALTER TABLE NOTAFISCAL_ITEM_DI ADD CONSTRAINT FK_NF_ITEM_DI_NF_ITEM FOREIGN KEY (ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL) "
             "REFERENCES NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL)",
             "ALTER TABLE NOTAFISCAL_ITEM_DI ADD CONSTRAINT FK_NF_ITEM_DI_PRODUTO FOREIGN KEY (ID_PRODUTO) REFERENCES PRODUTO (ID)",
             "CREATE TABLE NF_ITEM_DI_ADICAO (ID SMALLINT NOT NULL, ID_DI INTEGER NOT NULL, RELACIONADOR VARCHAR(21), NUM_ADICAO INTEGER, "
             "SEQ_ADICAO INTEGER, DESCONTO FLOAT, DRAWBACK VARCHAR(11), COD_FABRICANTE VARCHAR(60))",
             "ALTER TABLE NF_ITEM_DI_ADICAO ADD CONSTRAINT PKNF_ITEM_DI_ADICAO PRIMARY KEY (ID)",
             "ALTER TABLE NF_ITEM_DI_ADICAO ADD CONSTRAINT FK_NF_ITEM_DI_ADICAO_NF_ITEM_DI FOREIGN KEY (ID_DI) "
             "REFERENCES NOTAFISCAL_ITEM_DI (ID) ON DELETE CASCADE",
             // A product without a brand, its invoice item and one declaration with one addition.
             "INSERT INTO PRODUTO (ID, ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, CODBAR, "
             "DESCRICAOECF) VALUES (70, 0, NULL, 0, 0, 1, '5.102', '70', 'Importado')",
             "INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, "
             "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) VALUES (80, 1, 0, '1.102', 0, 0, '2026-05-01', '2026-05-01', '10:00:00')",
             "INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP) VALUES (1, 80, 70, '1.102')",
             "INSERT INTO NOTAFISCAL_ITEM_DI (ID, ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, ID_PRODUTO, NUM_DI) VALUES (32767, 1, 80, 70, 'DI-1')",
             "INSERT INTO NF_ITEM_DI_ADICAO (ID, ID_DI, NUM_ADICAO) VALUES (32767, 32767, 1)"})
        ASSERT_TRUE(Exec(db, sql)) << sql;
    ASSERT_EQ(ColumnType(db, "NOTAFISCAL_ITEM_DI", "ID"), "SMALLINT");

    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    for (const char* t : {"NOTAFISCAL_ITEM_DI", "NF_ITEM_DI_ADICAO"}) EXPECT_EQ(ColumnType(db, t, "ID"), "INTEGER") << t;
    EXPECT_EQ(ConstraintColumns(db, "PKNOTAFISCAL_ITEM_DI"), QStringList{"ID"});
    EXPECT_EQ(ConstraintColumns(db, "PKNF_ITEM_DI_ADICAO"), QStringList{"ID"});
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(RDB$DELETE_RULE) || '|' || TRIM(RDB$CONST_NAME_UQ) FROM RDB$REF_CONSTRAINTS "
                              "WHERE RDB$CONSTRAINT_NAME = 'FK_NF_ITEM_DI_ADICAO_NF_ITEM_DI'").toString(),
              "CASCADE|PKNOTAFISCAL_ITEM_DI");
    EXPECT_EQ(ScalarQuery(db, "SELECT NUM_DI || '|' || A.NUM_ADICAO FROM NOTAFISCAL_ITEM_DI D JOIN NF_ITEM_DI_ADICAO A ON A.ID_DI = D.ID").toString(),
              "DI-1|1");

    // The generators go on past the old limit.
    ASSERT_TRUE(Exec(db, "ALTER SEQUENCE GEN_NOTAFISCAL_ITEM_DI_ID RESTART WITH 32767"));
    ASSERT_TRUE(Exec(db, "ALTER SEQUENCE GEN_NF_ITEM_DI_ADICAO_ID RESTART WITH 32767"));
    ASSERT_TRUE(Exec(db, "INSERT INTO NOTAFISCAL_ITEM_DI (ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, ID_PRODUTO, NUM_DI) VALUES (1, 80, 70, 'DI-2')"));
    ASSERT_TRUE(Exec(db, "INSERT INTO NF_ITEM_DI_ADICAO (ID_DI, NUM_ADICAO) VALUES (32768, 2)"));
    EXPECT_EQ(ScalarQuery(db, "SELECT MAX(ID) FROM NF_ITEM_DI_ADICAO").toInt(), 32768);
    EXPECT_TRUE(refused(db, "INSERT INTO NF_ITEM_DI_ADICAO (ID, ID_DI, NUM_ADICAO) VALUES (40000, 99999, 3)"));  // the key still holds

    const QStringList catalogue = CatalogueDump(db);
    const QStringList data = DataDump(db);
    ASSERT_NO_THROW(upgrade.ReestruturarDB());
    EXPECT_EQ(diff(catalogue, CatalogueDump(db)), "");
    EXPECT_EQ(diff(data, DataDump(db)), "");
    // The declaration takes its additions with it.
    ASSERT_TRUE(Exec(db, "DELETE FROM NOTAFISCAL_ITEM_DI WHERE ID = 32768"));
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM NF_ITEM_DI_ADICAO").toInt(), 1);
}

// The product form lets a product go without a brand: the brand column takes no value.
TEST_F(NewDatabaseLayout, AProductMayHaveNoBrand)
{
    referenceRows();
    EXPECT_FALSE(ColumnNotNull(db, "PRODUTO", "ID_PRODUTO_MARCA"));
    EXPECT_TRUE(ConstraintExists(db, "FK_PRODUTO_MARCA"));
    EXPECT_TRUE(Exec(db, "INSERT INTO PRODUTO (ID, ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, CODBAR, DESCRICAOECF) "
                         "VALUES (71, 0, 0, 0, 1, '5.102', '71', 'Sem marca')"));
    EXPECT_TRUE(refused(db, "UPDATE PRODUTO SET ID_PRODUTO_MARCA = 999 WHERE ID = 71"));  // a brand that is not registered
}

TEST_F(NewDatabaseLayout, TheItemProductIndexesAreMadeOnlyWhereNoneExists)
{
    const char* const porProduto =
        "SELECT LIST(TRIM(I.RDB$INDEX_NAME)) FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "WHERE I.RDB$RELATION_NAME = '%1' AND S.RDB$FIELD_NAME = 'ID_PRODUTO' AND S.RDB$FIELD_POSITION = 0";
    // The office indexed the receipt items by product under its own name.
    Exec(db, "DROP INDEX IDX_CUPOMITEM_PRODUTO");
    Exec(db, "DROP INDEX IDX_NOTAFISCAL_ITEM_PRODUTO");
    Exec(db, "CREATE INDEX IDX_ITEM_CUPOM_DO_ESCRITORIO ON CUPOMITEM (ID_PRODUTO, IDCUPOM)");
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    upgrade.ReestruturarIndicesGiroProduto();
    upgrade.ReestruturarIndicesGiroProduto();
    EXPECT_TRUE(upgrade.report().ok()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, QString::fromLatin1(porProduto).arg("CUPOMITEM")).toString(), "IDX_ITEM_CUPOM_DO_ESCRITORIO");
    EXPECT_EQ(ScalarQuery(db, QString::fromLatin1(porProduto).arg("NOTAFISCAL_ITEM")).toString(), "IDX_NOTAFISCAL_ITEM_PRODUTO");
}

TEST_F(NewDatabaseLayout, StockChangesWriteOneHistoryRowEach)
{
    referenceRows();
    Exec(db, "INSERT INTO PRODUTO (ID, ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, CODBAR, DESCRICAOECF, PRCUSTO) "
             "VALUES (500, 0, 0, 0, 0, 1, '5.102', '500', 'Refrigerante', 3.5)");
    Exec(db, "INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE) VALUES (1, 500, 10)");
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM PRODUTOESTOQUEDIARIO").toInt(), 0);
    Exec(db, "UPDATE PRODUTOESTOQUE SET ESTOQUE = 8 WHERE ID_PRODUTO = 500");
    Exec(db, "UPDATE PRODUTO SET PRCUSTO = 4 WHERE ID = 500");
    Exec(db, "UPDATE PRODUTOESTOQUE SET ESTOQUE = 7 WHERE ID_PRODUTO = 500");
    EXPECT_EQ(ScalarQuery(db, "SELECT LIST(CAST(ESTOQUEDIA AS INTEGER) || ':' || CAST(PR_CUSTO_MEDIO AS NUMERIC(9,2)), ';') "
                              "FROM (SELECT * FROM PRODUTOESTOQUEDIARIO ORDER BY ID)").toString(),
              "8:3.50;7:4.00");
}

TEST_F(NewDatabaseLayout, ProductTriggerGivesKeyDatesAndChangeStamp)
{
    referenceRows();
    Exec(db, "INSERT INTO PRODUTO (ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, CODBAR, DESCRICAOECF) VALUES (0, 0, 0, 0, 1, '5.102', '1', 'Salgado')");
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM PRODUTO WHERE DESCRICAOECF = 'Salgado' AND ID IS NOT NULL "
                              "AND DTCADASTRO = CURRENT_DATE AND DT_ULTIMA_ENTRADA = CURRENT_DATE AND DATA_ALT IS NOT NULL").toInt(), 1);
}

TEST(TestDatabaseOfCurrentLayout, DataModulesReachBothDatabasesOfTheTemplateCopy)
{
    TestDatabase t(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
    t.CreateDataModules();
    QString error;
    ASSERT_TRUE(t.server->OpenConexao(&error)) << error.toStdString();
    EXPECT_EQ(ScalarQuery(t.server->Conexao(), "SELECT COUNT(*) FROM USUARIO WHERE PKIDUSUARIO = 0").toInt(), 1);
    EXPECT_TRUE(TableExists(t.server->ConexaoDBNFe(), "ARQUIVOSNFE"));
    EXPECT_FALSE(TableExists(t.server->ConexaoDBNFe(), "CUPOMFISCAL"));
}

// A new installation's files are built with forced writes off (the build commits thousands of
// times) and handed over with forced writes on: the program never runs on a database whose
// pages the system may keep in memory after a commit. The steps are announced in order.
TEST(NewDatabaseFiles, ComeOutWithForcedWritesOnAndAnnounceEachStep)
{
    QTemporaryDir dir;
    const QString main = dir.filePath("novo.fdb");
    const QString nfe = dir.filePath("novo_dbnfe.fdb");
    QStringList etapas;
    CreateNewDatabase({main, nfe, "SYSDBA", "masterkey"}, TemplateUpgradeSettings(),
                      [&](const QString& t) { etapas << t; });
    EXPECT_EQ(etapas, (QStringList{"Aguarde... Criando o Banco de Dados: arquivos.",
                                   "Aguarde... Criando o Banco de Dados: tabelas e estrutura atual.",
                                   "Aguarde... Criando o Banco de Dados: gravação segura em disco."}));
    for (const QString& file : {main, nfe}) {
        {
            QSqlDatabase db = AddFirebirdConnection("forced_writes_check", file, "SYSDBA", "masterkey");
            ASSERT_TRUE(db.open()) << file.toStdString();
            EXPECT_TRUE(ForcedWritesOn(db)) << file.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase("forced_writes_check");
    }
    // The switch itself is read back as it was set.
    SetForcedWrites(main, "SYSDBA", "masterkey", false);
    {
        QSqlDatabase db = AddFirebirdConnection("forced_writes_check", main, "SYSDBA", "masterkey");
        ASSERT_TRUE(db.open());
        EXPECT_FALSE(ForcedWritesOn(db));
        db.close();
    }
    QSqlDatabase::removeDatabase("forced_writes_check");
}

// A new database built through the Firebird server: the connecting user owns what the build
// made, the default rows are there and both files come out with forced writes on. (The
// server tests' fixtures copy a template instead, so this is where the remote build is shown.)
TEST(NewDatabaseFiles, BuiltThroughTheServerBelongToItsUserWithForcedWritesOn)
{
    if (!TestDatabase::ServerAvailable()) GTEST_SKIP() << "servidor Firebird de teste não configurado";
    TestDatabase t(TestDatabase::Where::Server);  // an empty file on the server, for its location and user
    const QString main = QString(t.location()).replace(".fdb", "_novo.fdb");
    const QString nfe = QString(t.location()).replace(".fdb", "_novo_dbnfe.fdb");
    CreateNewDatabase({main, nfe, t.user(), t.password()}, TemplateUpgradeSettings());
    for (const QString& file : {main, nfe}) {
        {
            QSqlDatabase db = AddFirebirdConnection("server_build_check", file, t.user(), t.password());
            ASSERT_TRUE(db.open()) << file.toStdString();
            EXPECT_TRUE(ForcedWritesOn(db)) << file.toStdString();
            EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                      "(SELECT MIN(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0)").toString(),
                      t.user().toUpper()) << file.toStdString();
            if (file == main)
                EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM USUARIO WHERE PKIDUSUARIO = 0").toInt(), 1);
            db.close();
        }
        QSqlDatabase::removeDatabase("server_build_check");
    }
}

namespace {
qlonglong contaMunicipios(const QString& file)
{
    qlonglong n = -1;
    {
        QSqlDatabase db = AddFirebirdConnection("municipios_check", file, "SYSDBA", "masterkey");
        if (db.open()) n = ScalarQuery(db, "SELECT COUNT(*) FROM MUNICIPIO").toLongLong();
        db.close();
    }
    QSqlDatabase::removeDatabase("municipios_check");
    return n;
}
} // namespace

// A real installation's new database holds the IBGE municipalities (with "Exterior"): the
// company, a client or a supplier gets its city and state without the maker's reference
// server. Each municipality is there once, keyed and coded by its IBGE code, named in capitals
// without accents and, for the lists, as written. The fixtures' template leaves them out.
// With the buffet's default data it also holds what the office sells with on its first day: a
// cash payment form and the unit "UN" (of the products and of the menu); done again, nothing
// is added.
TEST(NewDatabaseFiles, ARealInstallationGetsTheIbgeMunicipalitiesAndWhatItSellsWithOnDayOne)
{
    QTemporaryDir dir;
    UpgradeSettings real = TemplateUpgradeSettings();
    real.municipiosIbge = true;
    real.dadosPadraoBuffet = true;
    const QString main = dir.filePath("real.fdb");
    CreateNewDatabase({main, dir.filePath("real_dbnfe.fdb"), "SYSDBA", "masterkey"}, real);
    EXPECT_EQ(contaMunicipios(main), 5571);
    {
        QSqlDatabase db = AddFirebirdConnection("municipios_real", main, "SYSDBA", "masterkey");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT ID, CD_FEDERAL, CD_ESTADUAL, CD_PREVIDENCIA, NOME, UF, NOMEACENTUADO FROM MUNICIPIO "
                           "WHERE NOMEACENTUADO IN ('São Paulo', 'Olho d''Água Grande', 'Exterior') ORDER BY ID"));
        QStringList linhas;
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < 7; ++i) l << q.value(i).toString().trimmed();
            linhas << l.join('|');
        }
        EXPECT_EQ(linhas, (QStringList{"-1|0|0|0|EXTERIOR|EX|Exterior", "2705903|2705903|27|2705903|OLHO D'AGUA GRANDE|AL|Olho d'Água Grande",
                                       "3550308|3550308|35|3550308|SAO PAULO|SP|São Paulo"}));
        // A second run of the upgrade adds none again.
        TReestruturaDB again(db, db, real);
        again.ReestruturarMunicipiosIBGE();
        EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM MUNICIPIO").toInt(), 5571);
        const auto primeiroDia = [&] {
            QStringList l;
            QSqlQuery r(db);
            EXPECT_TRUE(r.exec("SELECT 'F', ID_EMPRESA, TRIM(DESCRICAO), QTDPARCELAS, TRIM(FORMACALCULO), TIPOAVISTA, ATIVO, "
                               "ID_FORMAPAGAMENTO_GRUPO FROM FORMAPAGAMENTO UNION ALL "
                               "SELECT 'U', ID, TRIM(DESCRICAO), 0, TRIM(UN_MED_ABREVIATURA), '', '', 0 FROM UNIDADEMEDIDA UNION ALL "
                               "SELECT 'C', ID, TRIM(UNIDADE_MEDIDA), 0, '', '', '', 0 FROM BUFFET_INF_UNIDADE"));
            while (r.next()) {
                QStringList c;
                for (int i = 0; i < 8; ++i) c << r.value(i).toString().trimmed();
                l << c.join('|');
            }
            return l;
        };
        const QStringList esperado{"F|1|A VISTA|1|0/|S|S|1", "U|1|UN|0|UN|||0", "C|1|UN|0||||0"};
        EXPECT_EQ(primeiroDia(), esperado);
        DefinirDadosPadraoBuffet(db);
        EXPECT_EQ(primeiroDia(), esperado);
        db.close();
    }
    QSqlDatabase::removeDatabase("municipios_real");
    // The fixtures' template: only "Exterior".
    EXPECT_EQ(contaMunicipios(TemplateMainFile()), 1);
}

// An existing database gets the municipalities it lacks; the ones it holds (by key, by IBGE
// code, or by name and state, whatever their key) stay as they are, once.
TEST_F(NewDatabaseTest, AnExistingDatabaseGetsOnlyTheMunicipalitiesItLacks)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("INSERT INTO MUNICIPIO (ID, NOME, UF, NOMEACENTUADO, CD_PREVIDENCIA) VALUES (4766, 'SAO PAULO', 'SP', 'São Paulo', 3550308)"));
    ASSERT_TRUE(q.exec("INSERT INTO MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) VALUES (4800, 'CAMPINAS', 'SP', 'Campinas')"));
    ASSERT_TRUE(q.exec("INSERT INTO MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) VALUES (4801, 'CAMPINAS DO SUL', 'SP', 'Campinas do Sul')"));
    UpgradeSettings real = TemplateUpgradeSettings();
    real.municipiosIbge = true;
    TReestruturaDB upgrade(db, dbnfe, real);
    upgrade.ReestruturarMunicipiosIBGE();
    ASSERT_TRUE(upgrade.report().ok());
    // The list less the two it holds (São Paulo and Campinas), "Exterior", the three rows written
    // above (Campinas do Sul is in RS for the list: its SP row is another one).
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM MUNICIPIO").toInt(), 5572);
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM MUNICIPIO WHERE UPPER(NOME) = 'SAO PAULO' AND UF = 'SP'").toInt(), 1);
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM MUNICIPIO WHERE UPPER(NOME) = 'CAMPINAS' AND UF = 'SP'").toInt(), 1);
    EXPECT_EQ(ScalarQuery(db, "SELECT ID FROM MUNICIPIO WHERE UPPER(NOME) = 'CAMPINAS' AND UF = 'SP'").toInt(), 4800);
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM MUNICIPIO WHERE UPPER(NOME) = 'CAMPINAS DO SUL'").toInt(), 2);
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM REESTRUTURA_CONCLUIDA WHERE ETAPA = 'MUNICIPIOS_IBGE'").toInt(), 1);
}
