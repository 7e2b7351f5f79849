// An older database (the baseline layout with rows) upgrades to the layout of a new one,
// keeps its rows and gets the fills of empty values.
#include "tests/support/Catalogue.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include "data/PasswordHash.h"
#include "data/upgrade/NewDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include <QCryptographicHash>

using namespace korva::test;

namespace {
QString md5(const QString& s)
{
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The primary-key columns of every table, as the database holds them now.
std::map<QString, QStringList> PrimaryKeys(QSqlDatabase db)
{
    std::map<QString, QStringList> keys;
    QSqlQuery q(db);
    q.exec("SELECT TRIM(C.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
           "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
           "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY 1, S.RDB$FIELD_POSITION");
    while (q.next()) keys[q.value(0).toString()] << q.value(1).toString();
    return keys;
}

// Every stored value that is not empty, as "table key column=value", each row named by the
// given keys (a table without one by its row number).
QSet<QString> StoredValues(QSqlDatabase db, const std::map<QString, QStringList>& keys)
{
    QSet<QString> out;
    for (const QString& t : UserTables(db)) {
        const auto k = keys.find(t);
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
        const QSqlRecord r = q.record();
        for (int n = 0; q.next(); ++n) {
            QStringList chave;
            if (k != keys.end())
                for (const QString& c : k->second) chave << q.value(r.indexOf(c)).toString();
            else
                chave << QString::number(n);
            for (int i = 0; i < r.count(); ++i) {
                const QVariant v = q.value(i);
                if (v.isNull()) continue;
                out << t + ' ' + chave.join('/') + ' ' + r.fieldName(i) + '='
                           + (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex()) : v.toString());
            }
        }
    }
    return out;
}
} // namespace

class OldDatabase : public BaselineDatabaseTest {
protected:
    void insertRows()
    {
        Exec(db, "INSERT INTO MUNICIPIO (ID, NOME, UF, CD_PREVIDENCIA, CEP) VALUES (1, 'SAO PAULO', 'SP', 3550308, '01000-000')");
        Exec(db, "INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.101', 'D', 'Venda de produção')");
        Exec(db, "INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda de mercadoria')");
        Exec(db, "INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('1.102', 'C', 'Compra para comercialização')");
        Exec(db, "INSERT INTO PAIS (ID, CODIGO, NOME_PTBR) VALUES (1, 1058, 'Brasil')");
        Exec(db, "INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (0, 'Sem marca')");
        Exec(db, "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH) VALUES (0, '0000.00.00')");
        Exec(db, "INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (3, 'Doces')");
        Exec(db, "INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (1, 'Unidade')");
        Exec(db, "INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (1, 'Buffet Alegria', 'Alegria Festas Ltda', 1)");
        Exec(db, "INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (2, 'Filial', 'Alegria Filial Ltda', 1)");
        Exec(db, "INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA) VALUES (1, 1)");
        Exec(db, "INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA) VALUES (2, 2)");
        Exec(db, "INSERT INTO PERFIL (PKIDPERFIL, NOME) VALUES (0, 'GERENTE')");
        Exec(db, "INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) "
                 "VALUES (0, 1, 0, 'Dona Maria', 'MARIA', '" + md5("segredo") + "', 'S', '2015-02-01')");
        // Products whose tax situation fills the origin and the situation code.
        const char* csts[] = {"000", "060", "0102", "0500", "1102", "5500", "8102", "100", nullptr};
        int id = 1;
        for (const char* cst : csts) {
            Exec(db, QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, CST, ID_PRODUTOSETOR, ID_UNIDADEMEDIDA, DTCADASTRO) "
                                    "VALUES (%1, 0, 0, 0, '%1', 'Produto %1', %2, 3, 1, '2016-06-01')")
                         .arg(id++).arg(cst ? QStringLiteral("'%1'").arg(cst) : QStringLiteral("NULL")));
        }
        Exec(db, "INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE) VALUES (1, 1, 12)");
        Exec(db, "INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
                 "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, NOME) "
                 "VALUES (7, 1, 0, 0, 1, 'F', '1985-01-02', 'S', 1, 1, 0, 0, 0, 'Carla')");
        Exec(db, "INSERT INTO CLIENTEFILHOS (ID, ID_CLIENTE, NOME, SEXO) VALUES (1, 7, 'Lucas', 'Masculino')");
        Exec(db, "INSERT INTO TRANSPORTADORA (ID, NOMEFANTASIA) VALUES (5, 'Leva e Traz')");
        Exec(db, "INSERT INTO PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO) "
                 "VALUES (1, 1, 1, '1.102', 0, 0, '2017-03-01')");
        Exec(db, "INSERT INTO LOG (ID, ID_EMPRESA, ID_USUARIO, ACAO, DATAHORA) VALUES (1, 1, 0, 'I', '2017-03-01 10:00:00')");
        // Receipt 1 was paid into the cash day of 5 March 2024; receipt 2 has no cash movement.
        Exec(db, "INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) VALUES (3, 1, 0, '2024-03-05', 'T')");
        Exec(db, "INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) VALUES (9, 1, 3, 0, 'Venda')");
        Exec(db, "INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO) "
                 "VALUES (1, 1, 7, 1, 1, 0, '5.102', 0, 1, '2024-03-05', '10:00:00', 150.25)");
        Exec(db, "INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO, XMLNFEENVIADO) "
                 "VALUES (2, 1, 7, 1, 1, 0, '5.102', 0, 1, '2024-03-06', '11:00:00', 80, 'S')");
        Exec(db, "INSERT INTO CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) VALUES (1, 9, 1, 0, 3, 150.25)");
        Exec(db, "INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, BASE_ICMS) VALUES (1, 1, 1, 1, 3, 100)");
    }

    UpgradeSettings settings() const
    {
        UpgradeSettings s = TemplateUpgradeSettings();
        s.adminInitialPassword = "nao-usada";
        // The running program gives no supervisor password to an existing database.
        s.supervisorInitialPassword.clear();
        return s;
    }
};

TEST_F(OldDatabase, OneUpgradeReachesTheLayoutOfANewDatabaseKeepingItsRows)
{
    insertRows();
    TReestruturaDB upgrade(db, dbnfe, settings());
    // Some tables are altered by a step before a later step creates them: one upgrade, as the
    // start-up runs it, still reaches the layout.
    UpgradeReport report;
    ASSERT_NO_THROW(report = upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();

    // Same catalogue as a database the program makes.
    QStringList fresh, old;
    {
        const QString name = "template_view";
        QSqlDatabase t = OpenDatabaseFile(TemplateMainFile(), name);
        fresh = CatalogueDump(t);
        t = {};
        CloseDatabase(name);
    }
    old = CatalogueDump(db);
    QStringList onlyFresh, onlyOld;
    for (const QString& l : fresh) if (!old.contains(l)) onlyFresh << l;
    for (const QString& l : old) if (!fresh.contains(l)) onlyOld << l;
    EXPECT_TRUE(onlyFresh.isEmpty() && onlyOld.isEmpty())
        << "only in the new database:\n" << onlyFresh.join('\n').toStdString()
        << "\nonly in the upgraded one:\n" << onlyOld.join('\n').toStdString();

    // Rows kept; the user of the older database keeps login and name, and her password: its
    // unsalted digest is now kept under the salted one.
    EXPECT_EQ(ScalarQuery(db, "SELECT LOGIN || '|' || NOME FROM USUARIO WHERE PKIDUSUARIO = 0").toString(), "MARIA|Dona Maria");
    const QString senha = ScalarQuery(db, "SELECT SENHA FROM USUARIO WHERE PKIDUSUARIO = 0").toString();
    EXPECT_TRUE(senha.startsWith("pbkdf2-sha256-md5$")) << senha.toStdString();
    EXPECT_TRUE(VerifyPassword(senha, "segredo"));
    EXPECT_EQ(ScalarQuery(db, "SELECT NOME FROM PERFIL WHERE PKIDPERFIL = 0").toString(), "GERENTE");
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM PRODUTO").toInt(), 9);
    EXPECT_EQ(ScalarQuery(db, "SELECT CAST(TOTALLIQUIDO AS VARCHAR(20)) FROM CUPOMFISCAL WHERE IDCUPOM = 1").toString(), "150.2500");
    // The default rows of tables that a later step creates are there too: the SMS provider the
    // general settings name as the default one exists.
    EXPECT_EQ(ScalarQuery(db, "SELECT LIST(ID || ':' || TRIM(NOME), ';') FROM (SELECT ID, NOME FROM EMPRESAS_SMS ORDER BY ID)").toString(),
              "1:TWW;2:SMS DIGITAL");
    EXPECT_EQ(ScalarQuery(db, "SELECT DISTINCT EMPRESA_SMS_PADRAO FROM CONFIGURACOES_GERAIS").toInt(), 1);
}

// The data fixes that set a value (CFOP 5.201 becomes a return, lots still held by the
// client they went to are marked transferred) apply when the database first reaches their
// steps; a later run leaves the data as it is, also a value the office changed since.
TEST_F(OldDatabase, DataFixesApplyOnceAndALaterRunLeavesTheData)
{
    ScopedScriptedDialogs dialogs;
    insertRows();
    Exec(db, "INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.201', 'D', 'Devolução de compra')");
    Exec(db, "INSERT INTO LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME) VALUES (1, 1, 'Jardim')");
    struct Lot { int id, client; const char* entryDate; };
    const Lot lots[] = {{1, 20, "2024-02-10"}, {2, 30, nullptr}, {3, 10, "2024-05-01"}};
    for (const Lot& l : lots)
        Exec(db, QStringLiteral("INSERT INTO LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, STATUS, DATA_VALOR_ENTRADA) "
                                "VALUES (%1, 1, 1, %2, 'V', %3)")
                     .arg(l.id).arg(l.client)
                     .arg(l.entryDate ? QStringLiteral("'%1'").arg(QLatin1String(l.entryDate)) : QStringLiteral("NULL")));
    // Lot 1 went from client 10 to 20 and is still with 20; lot 2 went from 10 to 20 and later to 30.
    Exec(db, "INSERT INTO TRANSF_LOTE_CLIENTE (ID, ID_EMPRESA, ID_CLIENTE_ANTIGO, ID_CLIENTE_NOVO, ID_LOTE, ID_EMPREENDIMENTO) VALUES (1, 1, 10, 20, 1, 1)");
    Exec(db, "INSERT INTO TRANSF_LOTE_CLIENTE (ID, ID_EMPRESA, ID_CLIENTE_ANTIGO, ID_CLIENTE_NOVO, ID_LOTE, ID_EMPREENDIMENTO) VALUES (2, 1, 10, 20, 2, 1)");

    // The events edition: the lots switch is off, the lots' columns come all the same.
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(OPERACAO) FROM CFOP WHERE ID = '5.201'").toString(), "D");
    EXPECT_EQ(ScalarQuery(db, "SELECT LIST(ID || ':' || STATUS, ';') FROM (SELECT ID, STATUS FROM LT_LOTE ORDER BY ID)").toString(),
              "1:T;2:V;3:V");
    EXPECT_EQ(ScalarQuery(db, "SELECT LIST(ID || ':' || CAST(TAXA_FINANCIAMENTO AS NUMERIC(9,2)) || ENTRADA_PARCELADA || ENTRADA_PARCELADA_QTD || TIPO_VENDA || ESCRITURA || ':' || COALESCE(DATA_PRIMEIRA_PARCELA, '-'), ';') "
                              "FROM (SELECT * FROM LT_LOTE ORDER BY ID)").toString(),
              "1:0.75N1NN:2024-02-10;2:0.75N1NN:-;3:0.75N1NN:2024-05-01");
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->lastText().toStdString();

    // Run again: the data stay exactly as they are.
    const QStringList data = DataDump(db);
    ASSERT_NO_THROW(upgrade.ReestruturarDB());
    const QStringList again = DataDump(db);
    QStringList changed;
    for (const QString& l : data) if (!again.contains(l)) changed << "- " + l;
    for (const QString& l : again) if (!data.contains(l)) changed << "+ " + l;
    EXPECT_TRUE(changed.isEmpty()) << changed.join('\n').toStdString();

    // What the office changes afterwards survives the next upgrades, with either switch.
    Exec(db, "UPDATE CFOP SET OPERACAO = 'S' WHERE ID = '5.201'");
    Exec(db, "UPDATE CFOP SET OPERACAO = 'D' WHERE ID = '5.102'");  // an exit the office marks as a return
    Exec(db, "UPDATE LT_LOTE SET STATUS = 'Q' WHERE ID = 1");
    UpgradeSettings lotsEdition = settings();
    lotsEdition.moduloLoteamento = true;
    UpgradeSettings plainEdition = settings();
    plainEdition.moduloLoteamento = plainEdition.moduloEventos = false;
    for (const UpgradeSettings& s : {settings(), lotsEdition, plainEdition}) {
        TReestruturaDB later(db, dbnfe, s);
        ASSERT_NO_THROW(later.ReestruturarDB()) << later.report().failureText().toStdString();
        EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(OPERACAO) FROM CFOP WHERE ID = '5.201'").toString(), "S");
        EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(OPERACAO) FROM CFOP WHERE ID = '5.102'").toString(), "D");
        EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(STATUS) FROM LT_LOTE WHERE ID = 1").toString(), "Q");
    }
}

TEST_F(OldDatabase, FillsEmptyValues)
{
    insertRows();
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();

    // Origin and situation code from the tax situation: the whole code after the origin, so
    // that 0102 is situation 102 and not 10, and 0500 is 500 and not 00.
    struct Cst { int id; const char* expected; };
    const Cst cases[] = {{1, "0/0"}, {2, "0/60"}, {3, "0/102"}, {4, "0/500"}, {5, "1/102"}, {6, "5/500"}, {7, "8/-"}, {8, "1/-"}, {9, "-/-"}};
    for (const Cst& c : cases)
        EXPECT_EQ(ScalarQuery(db, QStringLiteral("SELECT COALESCE(CAST(ID_CST_A AS VARCHAR(5)), '-') || '/' || "
                                                 "COALESCE(CAST(ID_CST_CSOSN AS VARCHAR(5)), '-') FROM PRODUTO WHERE ID = %1").arg(c.id)).toString(),
                  c.expected) << "product " << c.id;
    EXPECT_EQ(ScalarQuery(db, "SELECT CST_ENTRADA FROM PRODUTO WHERE ID = 2").toString(), "060");
    EXPECT_EQ(ScalarQuery(db, "SELECT DT_ULTIMA_ENTRADA FROM PRODUTO WHERE ID = 1").toDate(), QDate(2016, 6, 1));
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_TIPOPRODUTO || '|' || ID_ESTACAO || '|' || ID_CFOP FROM PRODUTO WHERE ID = 1").toString(), "1|0|5.101");
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_PRODUTOSETOR FROM PRODUTOESTOQUE WHERE ID_PRODUTO = 1").toInt(), 3);

    // Settings of every company get the same defaults.
    for (int company : {1, 2})
        EXPECT_EQ(ScalarQuery(db, QStringLiteral("SELECT SERIE_NFE_PRINCIPAL_EMPRESA || '|' || TRIM(BANCO_CONTA_CONCILIAR) || '|' || "
                                                 "CONTA_PAGAR_SEG_DIAS_BAIXA || '|' || TRIM(USAR_DESCRICAO_LONGA_NF) || '|' || SENHA_ATUAL "
                                                 "FROM CONFIGURACOES_GERAIS WHERE ID_EMPRESA = %1").arg(company)).toString(),
                  "001|S|20|N|1") << "company " << company;

    EXPECT_EQ(ScalarQuery(db, "SELECT ID_DESCONTO_VIP FROM CLIENTE WHERE ID = 7").toInt(), 0);
    EXPECT_TRUE(ColumnNotNull(db, "CLIENTE", "ID_DESCONTO_VIP"));
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_USUARIO_AUTORIZACAO || '|' || STATUS_AUTORIZACAO || '|' || ID_COLABORADOR FROM PEDIDO_COMPRA WHERE ID = 1").toString(), "0|A|0");
    EXPECT_TRUE(ColumnNotNull(db, "PEDIDO_COMPRA", "ID_USUARIO_AUTORIZACAO"));
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(ATIVO) || TRIM(MOSTRAR_DANFE) FROM TRANSPORTADORA WHERE ID = 5").toString(), "SS");
    // Children take their client's company and the new key.
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_EMPRESA FROM CLIENTEFILHOS WHERE ID = 1").toInt(), 1);
    EXPECT_EQ(ConstraintColumns(db, "PKCLIENTEFILHOS").join(','), "ID,ID_CLIENTE,ID_EMPRESA");
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(SISTEMA) FROM LOG WHERE ID = 1").toString(), "RET");
    // An older company is given no activity code of another trade: the office types its own.
    EXPECT_EQ(ScalarQuery(db, "SELECT ALIQUOTA_ICMS || '|' || COALESCE(CNAE, '-') FROM EMPRESA WHERE ID = 2").toString(), "18.000000|-");

    // Receipts: cash date from the cash day; a receipt whose NF-e was sent is an integrated NF-e
    // (status I, model 55), one never sent no fiscal document (model 0); expedition of the items.
    EXPECT_EQ(ScalarQuery(db, "SELECT DT_CAIXA FROM CUPOMFISCAL WHERE IDCUPOM = 1").toDate(), QDate(2024, 3, 5));
    EXPECT_TRUE(ScalarQuery(db, "SELECT DT_CAIXA FROM CUPOMFISCAL WHERE IDCUPOM = 2").isNull());
    EXPECT_EQ(ScalarQuery(db, "SELECT MODELO_NF || COALESCE(NFE_SITUACAO, '-') FROM CUPOMFISCAL WHERE IDCUPOM = 1").toString(), "0-");
    EXPECT_EQ(ScalarQuery(db, "SELECT MODELO_NF || NFE_SITUACAO FROM CUPOMFISCAL WHERE IDCUPOM = 2").toString(), "55I");
    EXPECT_EQ(ScalarQuery(db, "SELECT CAST(BASE_CALC_ICMS AS VARCHAR(20)) || '|' || TIPO_FRETE || '|' || TRIM(EXPEDICAO) FROM CUPOMFISCAL WHERE IDCUPOM = 1").toString(), "150.25|9|OK");
    EXPECT_EQ(ScalarQuery(db, "SELECT QTDE_EXPEDIDO || '|' || CAST(ICMS AS INTEGER) || '|' || ID_CFOP FROM CUPOMITEM WHERE ID = 1").toString(), "3|18|5.101");

    // The built-in administrator is not added beside the existing user 0.
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'MASTER'").toInt(), 0);
}

// Rows that already point at a missing row (a company whose municipality was deleted, an account
// of a deleted bank) do not stop the upgrade: their keys wait, nothing is changed, the other
// keys are made; once the rows are corrected, a later run makes the keys that waited.
TEST_F(OldDatabase, RowsPointingAtMissingRowsKeepTheirKeyWaitingAndTheUpgradeGoesOn)
{
    insertRows();
    Exec(db, "UPDATE EMPRESA SET ID_MUNICIPIO = 987654 WHERE ID = 2");
    Exec(db, "INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA) VALUES (5, 77, 1, '1', '2')");
    {
        TReestruturaDB upgrade(db, dbnfe, settings());
        ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    }
    EXPECT_FALSE(ConstraintExists(db, "FK_EMPRESA_MUNICIPIO"));
    EXPECT_FALSE(ConstraintExists(db, "FK_BANCO_CONTA_BANCO"));
    for (const char* k : {"FK_LANCAMENTO_A_RECEBER_TIPODOC", "FK_LANCAMENTO_A_PAGAR_TIPODOC"})
        EXPECT_TRUE(ConstraintExists(db, k)) << k;
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_MUNICIPIO FROM EMPRESA WHERE ID = 2").toInt(), 987654);
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_BANCO FROM BANCO_CONTA WHERE ID = 5").toInt(), 77);

    Exec(db, "UPDATE EMPRESA SET ID_MUNICIPIO = 1 WHERE ID = 2");
    Exec(db, "UPDATE BANCO_CONTA SET ID_BANCO = 0 WHERE ID = 5");
    TReestruturaDB later(db, dbnfe, settings());
    ASSERT_NO_THROW(later.ReestruturarDB()) << later.report().failureText().toStdString();
    EXPECT_TRUE(ConstraintExists(db, "FK_EMPRESA_MUNICIPIO"));
    EXPECT_TRUE(ConstraintExists(db, "FK_BANCO_CONTA_BANCO"));
}

TEST_F(OldDatabase, AFailedStatementIsReportedAndTheRestStillRuns)
{
    insertRows();
    // Lucas is stored twice under the same number and client: the children's new key cannot be
    // made over them. That is a failure, told, and not a key taken for one already there.
    Exec(db, "INSERT INTO CLIENTEFILHOS (ID, ID_CLIENTE, NOME, SEXO) VALUES (1, 7, 'Lucas', 'Masculino')");
    TReestruturaDB upgrade(db, dbnfe, settings());
    upgrade.RunAllSteps();
    try {
        upgrade.ReestruturarDB();
        FAIL() << "the upgrade reported success";
    } catch (const UpgradeFailed& e) {
        ASSERT_EQ(e.report.failures.size(), 1) << e.report.failureText().toStdString();
        const auto& f = e.report.failures.first();
        EXPECT_EQ(f.step, 38);
        EXPECT_EQ(f.procedure, "ReestruturarClienteAcompanhar");
        EXPECT_TRUE(f.statement.contains("PKCLIENTEFILHOS"));
        EXPECT_TRUE(f.error.contains("violation of PRIMARY or UNIQUE KEY constraint \"PKCLIENTEFILHOS\"")) << f.error.toStdString();
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains("Passo 38 (ReestruturarClienteAcompanhar)")) << e.what();
    }
    // The statement changed nothing; every later step ran.
    EXPECT_FALSE(ConstraintExists(db, "PKCLIENTEFILHOS"));
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM CLIENTEFILHOS").toInt(), 2);
    EXPECT_TRUE(TableExists(db, "VERSAO"));
    EXPECT_TRUE(TableExists(db, "PRACA_FATURAMENTO"));
}

// The default internal cheque 0 belongs to cheque book 1 only where that book exists; elsewhere
// to book 0. A cheque 0 that an earlier build left pointing at a missing book 1 is mended.
TEST_F(OldDatabase, DefaultInternalChequeOfAnExistingChequeBook)
{
    insertRows();
    Exec(db, "INSERT INTO CHEQUE_TALAO (ID, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) VALUES (1, 0, 100, 120)");
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_CHEQUE_TALAO || '|' || ID_EMPRESA || '|' || NOMINAL_A FROM CHEQUE_INTERNO WHERE ID = 0").toString(),
              QStringLiteral("1|1|NOMINAL PADRÃO"));
}

TEST_F(OldDatabase, DefaultInternalChequeOfAMissingChequeBookMovesToBookZero)
{
    insertRows();
    Exec(db, "INSERT INTO CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, NOMINAL_A) "
             "VALUES (0, 1, 1, 1, 0, '1899-12-31', '1899-12-31', 'NOMINAL PADRÃO')");
    Exec(db, "INSERT INTO CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, NOMINAL_A) "
             "VALUES (5, 1, 1, 1, 17, '2024-01-02', '2024-02-02', 'Fornecedor')");
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_CHEQUE_TALAO FROM CHEQUE_INTERNO WHERE ID = 0").toInt(), 0);
    // Only the default cheque is touched.
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_CHEQUE_TALAO FROM CHEQUE_INTERNO WHERE ID = 5").toInt(), 1);
}

TEST_F(OldDatabase, GetsTheChequeDepositTableAndTheDetailColumnsItLacks)
{
    // A database from before the deposit table and the passing-on and anticipation columns.
    ASSERT_TRUE(Exec(db, "DROP TABLE CHEQUE_EXTERNO_DEPOSITADO"));
    for (const char* c : {"NOME_REPASSE", "MOTIVO"})
        ASSERT_TRUE(Exec(db, QStringLiteral("ALTER TABLE CHEQUE_EXTERNO_REPASSADO DROP %1").arg(c)));
    for (const char* c : {"TAXA_JUROS", "VALOR_JUROS"})
        ASSERT_TRUE(Exec(db, QStringLiteral("ALTER TABLE CHEQUE_EXTERNO_ANTECIPADO DROP %1").arg(c)));
    insertRows();
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    ASSERT_TRUE(TableExists(db, "CHEQUE_EXTERNO_DEPOSITADO"));
    EXPECT_EQ(ColumnType(db, "CHEQUE_EXTERNO_DEPOSITADO", "DATA_DEPOSITO"), "DATE");
    EXPECT_TRUE(ColumnNotNull(db, "CHEQUE_EXTERNO_DEPOSITADO", "ID_BANCO_CONTA"));
    EXPECT_TRUE(ConstraintExists(db, "PK_CHEQUE_EXTERNO_DEPOSITADO"));
    EXPECT_EQ(ColumnType(db, "CHEQUE_EXTERNO_REPASSADO", "MOTIVO"), "VARCHAR(200)");
    EXPECT_EQ(ColumnType(db, "CHEQUE_EXTERNO_ANTECIPADO", "VALOR_JUROS"), "DECIMAL(15,2)");
    // A second run finds them there and changes nothing.
    TReestruturaDB again(db, dbnfe, settings());
    EXPECT_NO_THROW(again.ReestruturarDB()) << again.report().failureText().toStdString();
}

// Payments recorded before a batch payment kept the link of its charges' statement entry
// keep that link empty (their reversal finds the entry as before); a second run of the step
// changes nothing.
TEST_F(OldDatabase, PaymentsRecordedBeforeTheChargesLinkKeepItEmpty)
{
    insertRows();
    // The payable, its payment type and its plan account: the keys step 39 makes over the
    // payments hold.
    Exec(db, "INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO) VALUES (0, '0', 'SEM CONTA')");
    Exec(db, "INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (1, 'DINHEIRO')");
    Exec(db, "INSERT INTO LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) "
             "VALUES (1, 1, 1, 0, 0, 0, 0, 'N', '1', 1, 1, '2024-02-05', '2024-03-05', 100)");
    Exec(db, "INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS) "
             "VALUES (1, 1, 1, 1, 0, 1, 9, 3, '2024-03-05', 130, 30)");
    Exec(db, "INSERT INTO LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS) "
             "VALUES (1, 1, 1, 1, 0, 9, 0, 3, 0, 1, '2024-03-05', 105, 5)");
    TReestruturaDB upgrade(db, dbnfe, settings());
    for (int vez = 1; vez <= 2; ++vez) {
        ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
        for (const char* t : {"LANCAMENTO_A_RECEBER_PG", "LANCAMENTO_A_PAGAR_PG"}) {
            SCOPED_TRACE(std::string(t) + " run " + std::to_string(vez));
            EXPECT_EQ(ColumnType(db, t, "ID_BANCO_CONTA_EXTRATO_JUROS"), "INTEGER");
            EXPECT_TRUE(ScalarQuery(db, QStringLiteral("SELECT ID_BANCO_CONTA_EXTRATO_JUROS FROM %1 WHERE ID = 1").arg(t)).isNull());
        }
    }
}

// A payment that names a payable the database does not hold: the key over the payments is
// refused and the failure told with the row it names; the statements after it, on the tables
// the refused key touched, still run.
TEST_F(OldDatabase, AKeyTheStoredRowsContradictIsToldAndTheTablesItTouchedStayFree)
{
    insertRows();
    Exec(db, "INSERT INTO LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR) "
             "VALUES (1, 1, 1, 1, 0, 9, 0, 3, 0, 1, '2024-03-05', 105)");
    TReestruturaDB upgrade(db, dbnfe, settings());
    try {
        upgrade.ReestruturarDB();
        ADD_FAILURE() << "the refused key was not told";
    } catch (const UpgradeFailed& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("FK_LANCAMENTO_A_PAGAR_PG_LANCAM")) << e.what();
    }
    EXPECT_FALSE(ConstraintExists(db, "FK_LANCAMENTO_A_PAGAR_PG_LANCAM"));
    EXPECT_EQ(ColumnType(db, "TIPOPAGAMENTO", "MOSTRAR_PDV"), "CHAR(1)");
    EXPECT_EQ(ColumnType(db, "TIPOPAGAMENTO", "CHAMA_CPF_PDV"), "CHAR(1)");
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM LANCAMENTO_A_PAGAR_PG").toInt(), 1);
}

// A service order's closing links its movement twice (cash and instalment accounts): the key of
// the link table takes the account, an older link without one keeps its row with account 0, and
// the step runs again without a change.
TEST_F(OldDatabase, AServiceOrderMovementTakesOneLinkPerAccount)
{
    insertRows();
    Exec(db, "INSERT INTO ORDEMSERVICO_CAIXA_MOVIMENTO (ID_OS, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
             "VALUES (5, 9, 1, NULL, 3, 40)");
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_PLANO_CONTA || '|' || CAST(VALOR AS VARCHAR(20)) FROM ORDEMSERVICO_CAIXA_MOVIMENTO "
                              "WHERE ID_OS = 5").toString(),
              "0|40.00");
    Exec(db, "INSERT INTO ORDEMSERVICO_CAIXA_MOVIMENTO (ID_OS, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
             "VALUES (6, 9, 1, 201, 3, 30)");
    Exec(db, "INSERT INTO ORDEMSERVICO_CAIXA_MOVIMENTO (ID_OS, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
             "VALUES (6, 9, 1, 202, 3, 70)");
    ASSERT_NO_THROW(upgrade.ReestruturarOSCaixaMovimento());
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS S JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = "
                              "S.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = 'ORDEMSERVICO_CAIXA_MOVIMENTO' AND "
                              "C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'").toInt(),
              4);
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM ORDEMSERVICO_CAIXA_MOVIMENTO WHERE ID_OS = 6").toInt(), 2);
}

// The restricted profiles of an older database keep what they could use (an action without a
// row was open to them, its form rights closed), the once-per-database fills run once, and the
// unsalted digests are taken under the salted one.
TEST_F(OldDatabase, RestrictedProfilesKeepTheirActionsAndUnsaltedDigestsAreTakenUnderTheSaltedOne)
{
    insertRows();
    Exec(db, "INSERT INTO PERFIL (PKIDPERFIL, NOME) VALUES (3, 'CAIXA')");
    Exec(db, "INSERT INTO PERFIL_PERMISSAO (PKIDPERFIL, NOME, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, EXCLUIR, IMPRIMIR) "
             "VALUES (3, 'ac_cliente', 'F', 'V', 'V', 'V', 'V', 'V')");
    Exec(db, "UPDATE CONFIGURACOES_GERAIS SET SENHA_MASTER = 'chefe' WHERE ID_EMPRESA = 1");
    Exec(db, "UPDATE CONFIGURACOES_GERAIS SET SENHA_MASTER = '" + md5("filial") + "' WHERE ID_EMPRESA = 2");
    UpgradeSettings s = settings();
    s.acoesDoPerfil = {{"ac_cliente", "Clientes", "Cadastros"}, {"ac_cad_fornecedor", "Fornecedores", "Cadastros"}};
    {
        TReestruturaDB upgrade(db, dbnfe, s);
        ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    }
    auto linhas = [this] {
        QStringList l;
        QSqlQuery q(db);
        q.exec("SELECT PKIDPERFIL || ':' || TRIM(NOME) || ':' || PERMISSAO || CONSULTAR || INSERIR || ALTERAR || EXCLUIR || IMPRIMIR || ':' "
               "|| COALESCE(CAPTION, '') FROM PERFIL_PERMISSAO ORDER BY PKIDPERFIL, NOME");
        while (q.next()) l << q.value(0).toString();
        return l;
    };
    // Profile 0 (the administrators') gets nothing; profile 3 keeps its row and gets the action it lacked, open.
    EXPECT_EQ(linhas(), (QStringList{"3:ac_cad_fornecedor:VFFFFF:Fornecedores", "3:ac_cliente:FVVVVV:"}));
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM REESTRUTURA_CONCLUIDA WHERE ETAPA IN ('PERMISSOES_EXPLICITAS', 'SENHAS_SALGADAS')").toInt(), 2);
    const QString cg1 = ScalarQuery(db, "SELECT SENHA_MASTER FROM CONFIGURACOES_GERAIS WHERE ID_EMPRESA = 1").toString();
    const QString cg2 = ScalarQuery(db, "SELECT SENHA_MASTER FROM CONFIGURACOES_GERAIS WHERE ID_EMPRESA = 2").toString();
    EXPECT_TRUE(cg1.startsWith("pbkdf2-sha256$") && VerifyPassword(cg1, "chefe")) << cg1.toStdString();
    EXPECT_TRUE(cg2.startsWith("pbkdf2-sha256-md5$") && VerifyPassword(cg2, "filial")) << cg2.toStdString();

    // A later version's action, and a profile made meanwhile without rows, stay closed: the
    // fill ran once.
    Exec(db, "INSERT INTO PERFIL (PKIDPERFIL, NOME) VALUES (4, 'NOVO')");
    Exec(db, "UPDATE USUARIO SET SENHA = '" + md5("outra") + "' WHERE PKIDUSUARIO = 0");
    s.acoesDoPerfil.append({"ac_novo", "Nova", "Cadastros"});
    {
        TReestruturaDB upgrade(db, dbnfe, s);
        ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    }
    EXPECT_EQ(linhas(), (QStringList{"3:ac_cad_fornecedor:VFFFFF:Fornecedores", "3:ac_cliente:FVVVVV:"}));
    // A bare digest written after the upgrade (by an older station) is left as written and refused at login.
    EXPECT_EQ(ScalarQuery(db, "SELECT SENHA FROM USUARIO WHERE PKIDUSUARIO = 0").toString(), md5("outra"));
}

// An invoice item's unit price and cost get six decimals keeping what was stored, also when an
// earlier run stopped after adding the new column.
TEST_F(OldDatabase, AnInvoiceItemsUnitPriceAndCostKeepTheirValuesAndGetSixDecimals)
{
    insertRows();
    Exec(db, "INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, "
             "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) VALUES (4, 1, 1, '1.102', 5, 0, '2024-03-05', '2024-03-05', '10:00:00')");
    Exec(db, "INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
             "PRECO_CUSTO) VALUES (1, 4, 1, '1.102', 3, 12.34, 37.02, 5.5)");
    Exec(db, "ALTER TABLE NOTAFISCAL_ITEM ADD VALOR_UNITARIO_6 DECIMAL(15,6)");
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT VALOR_UNITARIO || '|' || PRECO_CUSTO || '|' || VALOR_TOTAL FROM NOTAFISCAL_ITEM "
                              "WHERE ID_NOTAFISCAL = 4").toString(),
              "12.340000|5.500000|37.02");
    Exec(db, "UPDATE NOTAFISCAL_ITEM SET VALOR_UNITARIO = 1.2345 WHERE ID_NOTAFISCAL = 4");
    EXPECT_EQ(ScalarQuery(db, "SELECT VALOR_UNITARIO FROM NOTAFISCAL_ITEM WHERE ID_NOTAFISCAL = 4").toString(), "1.2345");
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NOTAFISCAL_ITEM' "
                              "AND RDB$FIELD_NAME IN ('VALOR_UNITARIO_6', 'PRECO_CUSTO_6')").toInt(),
              0);
}

// Each receipt takes the date of its own cash day: a receipt whose movements lie in cash days of
// different dates takes the first of them, and does not keep the others' dates from being filled.
TEST_F(OldDatabase, EveryReceiptTakesItsCashDateAlsoBesideOneClosedOnTwoDays)
{
    insertRows();
    // Receipt 3 was paid into the cash days of 6 and of 5 March 2024.
    Exec(db, "INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) VALUES (4, 1, 0, '2024-03-06', 'T')");
    Exec(db, "INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) VALUES (10, 1, 4, 0, 'Venda')");
    Exec(db, "INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) VALUES (11, 1, 3, 0, 'Venda')");
    Exec(db, "INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO) "
             "VALUES (3, 1, 7, 1, 1, 0, '5.102', 0, 1, '2024-03-05', '18:00:00', 60)");
    Exec(db, "INSERT INTO CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) VALUES (3, 10, 1, 0, 4, 20)");
    Exec(db, "INSERT INTO CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) VALUES (3, 11, 1, 0, 3, 40)");
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT DT_CAIXA FROM CUPOMFISCAL WHERE IDCUPOM = 1").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(ScalarQuery(db, "SELECT DT_CAIXA FROM CUPOMFISCAL WHERE IDCUPOM = 3").toDate(), QDate(2024, 3, 5));
    EXPECT_TRUE(ScalarQuery(db, "SELECT DT_CAIXA FROM CUPOMFISCAL WHERE IDCUPOM = 2").isNull());
}

// The quantity still to receive of an older purchase order's items: what was ordered less what
// was delivered, nothing delivered counting as none, so that an item never delivered stays
// open to be received whole.
TEST_F(OldDatabase, PurchaseOrderItemsKeepWhatIsStillToReceive)
{
    insertRows();
    struct Item { int id; const char* ordered; const char* delivered; const char* toReceive; };
    const Item items[] = {{1, "10", "NULL", "10.00"}, {2, "10", "4", "6.00"}, {3, "5", "5", "0.00"}, {4, "NULL", "NULL", "-"}};
    for (const Item& i : items)
        Exec(db, QStringLiteral("INSERT INTO PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, QUANTIDADE, QUANTIDADE_ENTREGUE) "
                                "VALUES (%1, 1, 1, %2, %3)").arg(i.id).arg(QLatin1String(i.ordered), QLatin1String(i.delivered)));
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    for (const Item& i : items)
        EXPECT_EQ(ScalarQuery(db, QStringLiteral("SELECT COALESCE(CAST(SALDO_RECEBER AS VARCHAR(20)), '-') FROM PEDIDO_COMPRA_ITEM WHERE ID = %1")
                                      .arg(i.id)).toString(),
                  QLatin1String(i.toReceive)) << "item " << i.id;
}

// The order tables of an older restaurant edition: those that hold no rows go, one that holds
// orders, their items or their payments stays with its rows.
TEST_F(OldDatabase, OldOrderTablesGoOnlyWhenTheyHoldNothing)
{
    insertRows();
    ASSERT_TRUE(Exec(db, "CREATE TABLE PEDIDOS (ID INTEGER NOT NULL PRIMARY KEY, TOTAL DECIMAL(15,2))"));
    ASSERT_TRUE(Exec(db, "CREATE TABLE PEDIDOS_ITENS (ID INTEGER NOT NULL, ID_PEDIDO INTEGER NOT NULL REFERENCES PEDIDOS (ID), VALOR DECIMAL(15,2))"));
    ASSERT_TRUE(Exec(db, "CREATE TABLE PEDIDOS_PAGAMENTO (ID INTEGER NOT NULL, ID_PEDIDO INTEGER NOT NULL REFERENCES PEDIDOS (ID), VALOR DECIMAL(15,2))"));
    ASSERT_TRUE(Exec(db, "CREATE TABLE PEDIDOS_MESAS (ID_PEDIDO INTEGER NOT NULL, ID_MESA INTEGER NOT NULL)"));
    ASSERT_TRUE(Exec(db, "CREATE TABLE PEDIDOS_CAIXA_MOVIMENTO (ID_PEDIDO INTEGER NOT NULL, ID_CAIXA_MOVIMENTO INTEGER NOT NULL)"));
    // An order of 45,00 with its item and its payment; no table or cash link.
    Exec(db, "INSERT INTO PEDIDOS (ID, TOTAL) VALUES (1, 45)");
    Exec(db, "INSERT INTO PEDIDOS_ITENS (ID, ID_PEDIDO, VALOR) VALUES (1, 1, 45)");
    Exec(db, "INSERT INTO PEDIDOS_PAGAMENTO (ID, ID_PEDIDO, VALOR) VALUES (1, 1, 45)");
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    for (const char* t : {"PEDIDOS", "PEDIDOS_ITENS", "PEDIDOS_PAGAMENTO"}) EXPECT_TRUE(TableExists(db, t)) << t;
    for (const char* t : {"PEDIDOS_MESAS", "PEDIDOS_CAIXA_MOVIMENTO"}) EXPECT_FALSE(TableExists(db, t)) << t;
    EXPECT_EQ(ScalarQuery(db, "SELECT CAST(SUM(VALOR) AS VARCHAR(20)) FROM PEDIDOS_PAGAMENTO").toString(), "45.00");
    EXPECT_TRUE(TableExists(db, "CUPOM_MESAS"));
}

// An older purchase order kept whether it was paid in cash, on credit or otherwise in its payment
// indicator; the payment form that takes its place carries the same value.
TEST_F(OldDatabase, APurchaseOrderKeepsItsPaymentFormWhenTheIndicatorGoes)
{
    insertRows();
    ASSERT_TRUE(Exec(db, "ALTER TABLE PEDIDO_COMPRA ADD INDICADOR_FORMA_PAGAMENTO CHAR(1)"));
    Exec(db, "INSERT INTO PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO) "
             "VALUES (2, 1, 1, '1.102', 0, 0, '2017-03-02')");
    Exec(db, "INSERT INTO PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO) "
             "VALUES (3, 1, 1, '1.102', 0, 0, '2017-03-03')");
    Exec(db, "UPDATE PEDIDO_COMPRA SET INDICADOR_FORMA_PAGAMENTO = '1' WHERE ID = 2");
    Exec(db, "UPDATE PEDIDO_COMPRA SET INDICADOR_FORMA_PAGAMENTO = '2' WHERE ID = 3");
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT LIST(ID || ':' || FORMA_PAGAMENTO, ';') FROM (SELECT ID, FORMA_PAGAMENTO FROM PEDIDO_COMPRA ORDER BY ID)").toString(),
              "1:0;2:1;3:2");
    EXPECT_TRUE(ColumnType(db, "PEDIDO_COMPRA", "INDICADOR_FORMA_PAGAMENTO").isEmpty());
}

// An older database's invoices, before they had an NF-e status: one whose NF-e was sent is an
// integrated NF-e (status I, model 55), never again a note being typed; one never sent is being
// typed (status E), an NF-e too (model 55). Both already after the first run.
TEST_F(OldDatabase, InvoicesGetTheirNfeStatusAndModelFromWhetherTheirXmlWasSent)
{
    insertRows();
    Exec(db, "INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, DATA_EMISSAO, "
             "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_OPERACAO, XMLNFEENVIADO) "
             "VALUES (1, 1, 0, '5.102', 0, 0, '000000001', '2017-03-01', '2017-03-01', '10:00:00', 'S', 'S')");
    Exec(db, "INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, DATA_EMISSAO, "
             "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_OPERACAO, XMLNFEENVIADO) "
             "VALUES (2, 1, 0, '5.102', 0, 0, '000000002', '2017-03-02', '2017-03-02', '10:00:00', 'S', 'N')");
    const QString sql = "SELECT LIST(ID || ':' || COALESCE(NFE_SITUACAO, '-') || COALESCE(CAST(MODELO_NF AS VARCHAR(3)), '-'), ';') "
                        "FROM (SELECT ID, NFE_SITUACAO, MODELO_NF FROM NOTAFISCAL ORDER BY ID)";
    TReestruturaDB upgrade(db, dbnfe, settings());
    upgrade.RunAllSteps();
    EXPECT_EQ(ScalarQuery(db, sql).toString(), "1:I55;2:E55");
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, sql).toString(), "1:I55;2:E55");
}

// The finance rows of an older database after the one upgrade the start-up runs: no value it
// held changes; a receivable gets its change stamp from its due date, no fees, no bank slip and
// the month it was issued as its readjustment month; a payment no fees; a supplier account 0,
// which a chart without it gets, so that the upgrade does not fail on its own fill. Once account codes may repeat across companies, a
// later upgrade gives an empty account sign the one sign its code carries elsewhere, and a code
// whose rows disagree keeps its empty signs without holding the others back or failing the
// upgrade (which would fail again at every start).
TEST_F(OldDatabase, FinanceRowsGetTheirFillsAndALaterUpgradeFillsTheSignsItCan)
{
    insertRows();
    Exec(db, "INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (1, 'Dinheiro')");
    Exec(db, "INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, "
             "NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) VALUES (1, 1, 7, 1, 0, 0, 'C', 10, 1, 1, '2024-01-31', '2024-03-01', 100)");
    Exec(db, "INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
             "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) VALUES (1, 1, 1, 1, 0, 1, 9, 3, '2024-02-01', 40)");
    // A payable paid in part from the cash day, a bank account with a statement line, a deposited
    // cheque and one in hand, the accounts they are posted to.
    for (const char* sql : {
             "INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ATIVO) VALUES (5, '2.01', 'Fornecedores', '-', 'A', 'S')",
             "INSERT INTO FORNECEDOR (ID, NOMEFANTASIA, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO) VALUES (3, 'Doces', 0, 'J', 0, 0)",
             "INSERT INTO LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, "
             "TIPO_LANCAMENTO, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO) "
             "VALUES (1, 1, 3, 1, 0, 0, 0, 'C', '1', 1, 1, '2024-01-31', '2024-03-01', 80.55, 30)",
             "INSERT INTO LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, "
             "ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR) VALUES (1, 1, 1, 1, 0, 9, 5, 3, 0, 1, '2024-03-05', 30)",
             "INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 341, 'Itau')",
             "INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA) VALUES (4, 1, 1, '1234', '56789')",
             "INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, ID_PLANO_CONTA) VALUES (1, 4, '2024-03-02', '55', 'Deposito', 5)",
             "INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, NUM_CHEQUE, VALOR, CH_DEPOSITADO) VALUES (8, 1, 1, 7, 123, 60, 'S')",
             "INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, NUM_CHEQUE, VALOR) VALUES (9, 1, 1, 7, 124, 70)"})
        Exec(db, sql);
    const std::map<QString, QStringList> keys = PrimaryKeys(db);
    const QSet<QString> stored = StoredValues(db, keys);
    {
        TReestruturaDB upgrade(db, dbnfe, settings());
        ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    }
    // No value the database held is changed or lost: the upgrade only fills what was empty (the
    // user's unsalted password digest is the one value it takes under another form).
    QStringList perdidos;
    for (const QString& v : stored - StoredValues(db, keys))
        if (!v.startsWith(QLatin1String("USUARIO 0 SENHA="))) perdidos << v;
    perdidos.sort();
    EXPECT_TRUE(perdidos.isEmpty()) << perdidos.join('\n').toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT ID_PLANO_CONTA || '|' || TRIM(CH_DEPOSITADO) || TRIM(CH_REPASSADO) FROM LANCAMENTO_A_PAGAR, CHEQUE_EXTERNO "
                              "WHERE LANCAMENTO_A_PAGAR.ID = 1 AND CHEQUE_EXTERNO.ID = 9").toString(),
              "0|NN");
    // The supplier, without an account of its own, points at account 0, which the chart lacked.
    EXPECT_EQ(ScalarQuery(db, "SELECT F.ID_PLANO_CONTA || '|' || P.CONTA || '|' || P.DESCRICAO FROM FORNECEDOR F JOIN PLANO_CONTA P ON P.ID = F.ID_PLANO_CONTA "
                              "WHERE F.ID = 3").toString(),
              "0|0|SEM CONTA");
    EXPECT_TRUE(ConstraintExists(db, "FK_FORNECEDOR_PLANO_CONTA"));
    EXPECT_EQ(ScalarQuery(db, "SELECT CAST(DATA_ALT AS DATE) || '|' || TOTAL_HONORARIOS || '|' || GEROUBOLETO || '|' || MES_ANO_REAJUSTE "
                              "FROM LANCAMENTO_A_RECEBER WHERE ID = 1").toString(),
              "2024-03-01|0.00|N|01/2024");
    EXPECT_EQ(ScalarQuery(db, "SELECT TAXA_HONORARIOS || '|' || VALOR_HONORARIOS FROM LANCAMENTO_A_RECEBER_PG WHERE ID = 1").toString(),
              "0.00000|0.00");

    struct Conta { int id, empresa; const char* conta; const char* sinal; };
    const Conta contas[] = {{11, 1, "1.01", "'+'"}, {12, 2, "1.01", "NULL"}, {13, 1, "2.01", "'-'"}, {14, 2, "2.01", "'+'"},
                            {15, 2, "2.01", "NULL"}, {16, 1, "3.01", "NULL"}, {17, 1, "4.01", "'-'"}, {18, 1, "4.01", "NULL"}};
    for (const Conta& c : contas)
        Exec(db, QStringLiteral("INSERT INTO PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL) VALUES (%1, %2, '%3', 'Conta %1', %4)")
                     .arg(c.id).arg(c.empresa).arg(QLatin1String(c.conta), QLatin1String(c.sinal)));
    TReestruturaDB later(db, dbnfe, settings());
    ASSERT_NO_THROW(later.ReestruturarDB()) << later.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT LIST(ID || ':' || COALESCE(TRIM(SINAL), '?'), ';') FROM (SELECT ID, SINAL FROM PLANO_CONTA WHERE ID BETWEEN 11 AND 18 ORDER BY ID)").toString(),
              "11:+;12:+;13:-;14:+;15:?;16:?;17:-;18:-");
}

// An older company without a tax regime code gets the code of the regime it is registered
// under (Simples Nacional 1, Simples over the sub-limit 2, normal regime 3), as the company form
// writes it at every save; one without a regime the normal regime's; a code that differs from
// the regime (as an earlier upgrade left it) is mended by the next upgrade. Its PIS and COFINS
// rates are the normal regime's (1.65% and 7.60%) only there: a Simples company pays them within
// the Simples and gets none, as a company the form registers; a rate the office typed stays. A
// Simples company marked normal regime, or given those rates, would declare and tax its notes
// as a normal-regime one.
TEST_F(OldDatabase, ACompanysTaxRegimeCodeAndRatesFollowItsRegime)
{
    insertRows();
    struct Empresa { int id; const char* regime; const char* crt; };
    const Empresa empresas[] = {{3, "'S'", "NULL"}, {4, "'P'", "NULL"}, {5, "'R'", "NULL"}, {6, "NULL", "NULL"}, {7, "'S'", "'3'"}};
    for (const Empresa& e : empresas)
        Exec(db, QStringLiteral("INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, TIPO_REGIME, CRT) VALUES (%1, 'Loja %1', 'Loja %1 Ltda', 1, %2, %3)")
                     .arg(e.id).arg(QLatin1String(e.regime), QLatin1String(e.crt)));
    TReestruturaDB upgrade(db, dbnfe, settings());
    ASSERT_NO_THROW(upgrade.ReestruturarDB()) << upgrade.report().failureText().toStdString();
    // Company 7's PIS rate typed by the office stays; its empty COFINS rate is filled by a later run.
    Exec(db, "UPDATE EMPRESA SET ALIQUOTA_PIS = 0.65, ALIQUOTA_COFINS = NULL WHERE ID = 7");
    // Company 3 as an earlier upgrade left it, in the normal regime's code: the next one mends it.
    Exec(db, "UPDATE EMPRESA SET CRT = '3' WHERE ID = 3");
    TReestruturaDB later(db, dbnfe, settings());
    ASSERT_NO_THROW(later.ReestruturarDB()) << later.report().failureText().toStdString();
    EXPECT_EQ(ScalarQuery(db, "SELECT LIST(ID || ':' || TRIM(CRT) || '/' || CAST(ALIQUOTA_PIS AS NUMERIC(9,2)) || '/' || CAST(ALIQUOTA_COFINS AS NUMERIC(9,2)), ';') "
                              "FROM (SELECT * FROM EMPRESA WHERE ID >= 3 ORDER BY ID)").toString(),
              "3:1/0.00/0.00;4:2/0.00/0.00;5:3/1.65/7.60;6:3/1.65/7.60;7:1/0.65/0.00");
}
