// A new database of the current layout with what products need around them: an ICMS
// rate, a unit, an NCM row, a brand and sector 0, and a helper that writes products
// and their stock rows directly.
#pragma once

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

class ProdutosTest : public ::testing::Test {
protected:
    // Where the database lives: the embedded engine, or the local Firebird server (the
    // tests of two stations; skipped without one).
    virtual TestDatabase::Where onde() const { return TestDatabase::Where::Embedded; }

    void SetUp() override
    {
        if (onde() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no local Firebird server (scripts/test.sh starts one)";
        db = std::make_unique<TestDatabase>(onde(), TestDatabase::Layout::Current);
        db->Exec({"INSERT INTO ICMS (ID, PORCICMS) VALUES (900, 18)",
                  "INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (900, 'UN')",
                  "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (900, '95059000', 'Artigos de festa')",
                  "INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'Marca Teste')",
                  "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (0, 'Geral') MATCHING (IDSETOR)"});
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
    }

    // A product written directly, with a stock row in each company of `empresas`.
    void produto(int id, const QString& codbar, const QString& custo, const QString& venda, const QList<int>& empresas = {1})
    {
        db->Exec(QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                                "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, "
                                "ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) VALUES (%1, 0, 1, 900, 900, 900, 900, '%2', "
                                "'PRODUTO %1', 'PRODUTO %1 LONGO', %3, %3, %4, 'S', '5.102', 1, 0)")
                     .arg(id)
                     .arg(codbar, custo, venda));
        for (int e : empresas)
            db->Exec(QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                                    "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (%1, %2, 0, %3, %3, %4, 0, 1, 'S')")
                         .arg(e)
                         .arg(id)
                         .arg(custo, venda));
    }
    void empresa(int id)
    {
        db->Exec(QStringLiteral("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) "
                                "VALUES (%1, 'EMPRESA %1', 'EMPRESA %1', -1, CURRENT_DATE)")
                     .arg(id));
    }
    QVariant valor(const QString& sql)
    {
        QSqlQuery q(DMServer->Conexao());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
        return q.next() ? q.value(0) : QVariant();
    }
    QString texto(const QString& sql) { return valor(sql).toString().trimmed(); }
    int inteiro(const QString& sql) { return valor(sql).toInt(); }
    static Money dinheiro(const QVariant& v) { return Money::parse(v.toString()); }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

class ProdutosServidorTest : public ProdutosTest {
protected:
    TestDatabase::Where onde() const override { return TestDatabase::Where::Server; }
};
