// A new database of the current layout with the data modules on it, company 1 current and
// a company 2 beside it, the audit log on, the scripted dialog service, and the few rows
// notes, receipts and products point at.
#pragma once

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/SecretBox.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

// Gives each test a fixed clock, a database of its own and the data modules, then lets it add
// notes, receipts and products through short helpers. SetUp writes the rows with the fixed
// identifiers that the helpers refer to, such as 900, before it creates the modules. The helpers
// exec, scalar and count go through the connection of DMServer, so they work only once SetUp has
// finished, while others write through db directly.
class FiscalTest : public ::testing::Test {
protected:
    // nota gives this supplier to every note it inserts, so the row made in SetUp must keep this
    // identifier.
    static constexpr int kFornecedor = 700;
    static constexpr int kMunicipio = 4766;

    void SetUp() override
    {
        // Fixed before the database and the modules exist, so that whatever reads Clock while they
        // are created already sees 25/05/2026 10:00.
        Clock::SetFixed(QDateTime(QDate(2026, 5, 25), QTime(10, 0)));
        // A skip leaves db null, and TearDown still runs afterwards, so it must not use db.
        if (onde() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no local Firebird test server";
        db = std::make_unique<TestDatabase>(onde(), TestDatabase::Layout::Current);
        ResetSecretKeyCache();
        // The order matters: the municipality comes before the supplier that points at it. UPDATE
        // OR INSERT is used for rows the new database may already hold, where a plain INSERT would
        // break on the key.
        db->Exec({
            "INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) VALUES (2, 'OUTRA LTDA', 'OUTRA', -1, '2026-01-01')",
            "UPDATE CONFIGURACOES_GERAIS SET SALVAR_LOG = 'S' WHERE ID_EMPRESA = 1",
            QStringLiteral("UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (%1, 'SAO PAULO', 'São Paulo', 'SP') "
                           "MATCHING (ID)").arg(kMunicipio),
            QStringLiteral("INSERT INTO FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, "
                           "ID_RAMO_ATUACAO, ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS) VALUES (%1, 'FORNEC', 'FORNEC LTDA', 0, 'J', 0, 0, %2, 0, 1)")
                .arg(kFornecedor).arg(kMunicipio),
            "INSERT INTO ICMS (ID, PORCICMS) VALUES (900, 18)",
            "INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (900, 'UN')",
            "INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'Marca Teste')",
            "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (0, 'Geral') MATCHING (IDSETOR)",
            "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (900, '0101.21.00', 'Cavalos reprodutores')",
        });
        db->CreateDataModules();
        // These belong to DMClient, so they can be set only after CreateDataModules.
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
    }
    // The clock is shared by the whole process, so the fixed time must not stay on for later
    // tests.
    void TearDown() override { Clock::SetFixed(QDateTime()); }
    // Where the test database lives (the run's own Firebird server for a few tests).
    virtual TestDatabase::Where onde() const { return TestDatabase::Where::Embedded; }

    // A product of the NCM row `idNcm`.
    void produto(int id, int idNcm = 900)
    {
        // arg replaces every %1 at once: product 5 gets bar code '5' and the description 'PRODUTO
        // 5'.
        db->Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                                "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, "
                                "ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) VALUES (%1, 0, 1, 900, 900, 900, %2, '%1', "
                                "'PRODUTO %1', 'PRODUTO %1 LONGO', 1, 1, 2, 'S', '5.102', 1, 0)")
                     .arg(id)
                     .arg(idNcm));
    }
    void nota(int id, int empresa, const QString& numero = "000000001", const QString& serie = "001",
              const QString& situacao = "E", const QString& chave = QString())
    {
        // A null chave is stored as SQL NULL, while an empty but non-null text is stored as text.
        exec("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
             "DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_NOTA, TIPO_OPERACAO, NFE_SITUACAO, CHAVE_ACESSO, STATUS_NOTA) "
             "VALUES (?, ?, ?, '1.101', 0, 1, ?, ?, '2026-05-10', '2026-05-10', '10:00:00', '1', 'E', ?, ?, 'V')",
             {id, empresa, kFornecedor, numero, serie, situacao, chave.isNull() ? QVariant() : QVariant(chave)});
    }
    void itemNota(int nota, int item, int produto, const QString& qtd, const QString& unitario)
    {
        exec("INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
             "VALOR_DESCONTO, VALOR_ACRESCIMO) VALUES (?, ?, ?, '1.101', ?, ?, ?, 0, 0)",
             {item, nota, produto, qtd, unitario, QString::number(qtd.toDouble() * unitario.toDouble(), 'f', 2)});
    }
    void cupom(int id, int empresa, const QString& numero = QString(), const QString& serie = QString(),
               const QString& situacao = QString(), const QString& chave = QString())
    {
        // Date and time come from the database server and not from the fixed Clock.
        db->Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, DATA, HORA, ID_CFOP, ID_CLIENTE, ID_ECF, "
                                "ID_FORMAPAGAMENTO, ID_ICMS, ID_USUARIO, ID_VENDEDOR) VALUES (%1, %2, CURRENT_DATE, CURRENT_TIME, "
                                "'5.102', 0, 0, 900, 900, 1, 0)")
                     .arg(id)
                     .arg(empresa));
        // Fills in the fiscal fields in a second step, leaving NULL where no text was passed. A
        // receipt is found by number and company together, so two companies may use the same
        // IDCUPOM.
        exec("UPDATE CUPOMFISCAL SET NUMERO = ?, SERIE = ?, NFE_SITUACAO = ?, CHAVE_ACESSO = ? WHERE IDCUPOM = ? AND ID_EMPRESA = ?",
             {numero.isNull() ? QVariant() : QVariant(numero), serie.isNull() ? QVariant() : QVariant(serie),
              situacao.isNull() ? QVariant() : QVariant(situacao), chave.isNull() ? QVariant() : QVariant(chave), id, empresa});
    }
    void itemCupom(int cupom, int empresa, int item, int produto, const QString& qtd, const QString& preco)
    {
        exec("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORDESCONTO, VALORACRESCIMO, ID_CFOP) "
             "VALUES (?, ?, ?, ?, ?, ?, 0, 0, '5.102')",
             {item, cupom, empresa, produto, qtd, preco});
    }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        // Values are bound by position, in the order of the question marks. A failed ASSERT leaves
        // only this function: the failure is recorded, but the calling test goes on.
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        // Has the driver deliver decimals as text instead of double, so amounts keep their exact
        // digits; it must be set before the query runs.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        // A failing statement and an empty result both give an invalid QVariant, which count turns
        // into 0.
        if (!q.exec() || !q.next()) return QVariant();
        return q.value(0);
    }
    int count(const QString& fromWhere, const QVariantList& values = {})
    {
        // The text starts with the table name, as in "PRODUTO where ID = ?".
        return scalar("select count(*) from " + fromWhere, values).toInt();
    }

    // Members are destroyed in reverse order, so the scripted dialogs are still in place while db
    // is being destroyed.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};
