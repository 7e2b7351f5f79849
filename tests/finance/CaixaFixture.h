// What the finance form tests share: a new database of the current layout, the data
// modules with company 1 and operator 1, the general settings with a supervisor password,
// a small chart of accounts, the scripted dialogs and a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/InvariantesDaBase.h"
#include "tests/support/TitulosDeTeste.h"
#include "tests/support/DigestoDeTeste.h"

namespace financas_teste {

// SetUp fixes the clock on this day and movimento stamps its rows with it, so seeded movements
// fall on the tests' "today".
const QDate kHoje(2026, 5, 12);
// Plain text of the supervisor password; SetUp stores only its digest in SENHA_MASTER.
const QString kSenha = QStringLiteral("Qz7#wpk");

// GoogleTest builds a new fixture object for each test, so the database, the dialogs and the wait
// counter start afresh. The clock, the form hooks and the log's machine data live outside the
// object, which is why TearDown has to put them back.
class FinancasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetFixed(QDateTime(kHoje, QTime(10, 20, 30)));
        FormBaseHooks::Reset();
        // The lambda captures this fixture, so the hook must not outlive it; the Reset in TearDown
        // drops it.
        FormBaseHooks::IniciaEspera() = [this] { ++esperas; };
        FormBaseHooks::TerminaEspera() = [] {};
        SetLogMachineData([] { return QStringLiteral("10.1.2.3"); }, [] { return QStringLiteral("0000BEEF"); });
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
        DMClient->NomeUsuario = QStringLiteral("ADMINISTRADOR");
        // Relies on a settings row for company 1 being there already: an update that matches no
        // row still succeeds, and exec would not report it.
        exec("update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S', UTILIZA_CAIXA_TESOURARIA = 'S', SENHA_MASTER = ? "
             "where ID_EMPRESA = 1",
             {korva::test::DigestoDeTeste(kSenha)});
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) "
             "values (2, 1, 1, 'CAIXA DOIS', 'CX2', 'x', 'S', '2026-01-01')");
        // The ids are fixed so that tests can name them; 5 is the default account of movimento.
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (5, '1.01', 'VENDAS', '+', 'A', 1)");
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (6, '2.01', 'DESPESAS', '-', 'A', 1)");
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (7, '1', 'RECEITAS', 'n', 'S', 1)");
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (8, '3.01', 'RESULTADO', 'a', 'A', 1)");
        // Moves the generator past the literal ids above, so the next id drawn with a step of 1 is
        // 9 and does not collide with them.
        exec("set generator GEN_PLANO_CONTA_ID to 8");
        // Clears what the preparation may have logged, so that logs() returns only entries written
        // after this point.
        exec("delete from LOG");
        // Has to follow the update above, or the settings loaded would lack the values set there.
        ConfigGerais::Carrega(1);
    }
    void TearDown() override
    {
        Clock::SetFixed(QDateTime());
        SetLogMachineData({}, {});
        FormBaseHooks::Reset();
    }

    // Binds the values to the question marks by position. A failed ASSERT leaves only this helper,
    // so the calling test is marked as failed but goes on running.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Statements that each run alone (the titles' payment rows of tests/support/TitulosDeTeste.h).
    void exec(const QStringList& sqls)
    {
        for (const QString& sql : sqls) exec(sql);
    }
    // Returns the first column of the first row, or an invalid QVariant when the statement fails
    // or finds no row; count then gives 0.
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        // Has numerics delivered as text rather than double, so money parses the exact decimal
        // digits.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec() || !q.next()) return QVariant();
        QVariant v = q.value(0);
        // Text blobs arrive as bytes; turning them into strings lets tests compare them like other
        // text.
        if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
        return v;
    }
    Money money(const QString& sql, const QVariantList& values = {}) { return Money::parse(value(sql, values).toString()); }
    int count(const QString& fromWhere, const QVariantList& values = {})
    {
        // The argument starts at the table name, as in "LOG where ACAO = ?".
        return value("select count(*) from " + fromWhere, values).toInt();
    }
    // A cash day of company 1 with its drawer count and stored opening balance.
    int dia(int usuario, const QDate& data, const QString& fechado, const QString& saldoInicial = "0",
            const QString& moeda = "0", const QString& dinheiro = "0", const QString& cheque = "0",
            const QString& saldoFinal = "0")
    {
        const int id = DMServer->GenID("CAIXA");
        // The movement totals start at zero, and movimento inserts only its own row without adding
        // to them.
        exec("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO, SALDO_INICIAL, MOEDA, DINHEIRO, "
             "CHEQUE_AVISTA, SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, DIFERENCA, HORA_ABERTURA) "
             "values (?, 1, ?, ?, 'T', ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, '08:00:00')",
             {id, usuario, data, fechado, saldoInicial, moeda, dinheiro, cheque, saldoFinal});
        return id;
    }
    int movimento(int caixa, const QString& credito, const QString& debito, int plano = 5)
    {
        const int id = DMServer->GenID("CAIXA_MOVIMENTO");
        // TIPO follows the credit alone: credit "10.00" gives "C", while credit "0" with debit
        // "25.00" gives "D", as do two zeros. The time is 9:00 on kHoje, whatever the date of the
        // cash day.
        exec("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, "
             "VALOR_CREDITO, VALOR_DEBITO, TIPO) values (?, 1, ?, ?, ?, 'MOV', 'DOC', ?, ?, ?)",
             {id, caixa, plano, QDateTime(kHoje, QTime(9, 0)), credito, debito, Money::parse(credito).isZero() ? "D" : "C"});
        return id;
    }
    // Lists the entries of one action in ID order, each as "TABELA:CAMPOS".
    QStringList logs(const QString& acao)
    {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        q.prepare("select TABELA, CAMPOS from LOG where ACAO = ? order by ID");
        q.addBindValue(acao);
        q.exec();
        while (q.next()) l << q.value(0).toString() + ":" + QString::fromUtf8(q.value(1).toByteArray());
        return l;
    }

    // Declared before db, so it is in place before SetUp runs and is destroyed after the database.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    // Counts the starts of a wait only; the hook for its end does nothing.
    int esperas = 0;
};

}  // namespace financas_teste
