// A database of the current layout with what the anticipation, renegotiation and
// collection routines need around them: two companies, clients, a salesperson, the
// placeholder received cheque, a bank with an account, a collection agency.
#pragma once

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/InvariantesDaBase.h"
#include "tests/support/TitulosDeTeste.h"

namespace titulos_fixture {

constexpr int kMunicipio = 900001;
constexpr int kCliente = 10;
constexpr int kOutroCliente = 11;
constexpr int kVendedor = 7;
constexpr int kConta = 501;
constexpr int kAgencia = 31;

// Mixed into a test class beside ::testing::Test. It defines no SetUp or TearDown, so the deriving
// class must call Prepara before any other helper and Encerra at the end. The query helpers go
// through DMServer and fail without that preparation.
class TitulosBase {
protected:
    // The order matters. The clock is pinned before the database and the data modules exist, the
    // base rows go in through the database object because the exec helpers below need DMServer,
    // and the session's company and user are set last, once the modules have been created.
    void Prepara(TestDatabase::Where onde)
    {
        Clock::SetFixed(QDateTime(QDate(2026, 5, 25), QTime(10, 0)));
        db = std::make_unique<TestDatabase>(onde, TestDatabase::Layout::Current);
        // Client kCliente exists in companies 1 and 2, so a query that joins on the client's ID
        // without the company finds two people. The account starts at title number 10 and
        // remittance 3, and the counter tests compute from those values: the first number reserved
        // is 11.
        db->Exec(QStringList{
            QStringLiteral("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) "
                           "values (2, 'OUTRA LTDA', 'OUTRA', -1, '2026-01-01')"),
            QStringLiteral("insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (%1, 'CIDADE', 'SP', 'CIDADE')").arg(kMunicipio),
            QStringLiteral("insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1) values (%1, 1, 'VENDEDORA', '1111')").arg(kVendedor),
            cliente(kCliente, 1, "ANA", kMunicipio), cliente(kOutroCliente, 1, "BRUNO", kMunicipio),
            cliente(kCliente, 2, "ANA NA OUTRA", kMunicipio),
            QStringLiteral("update or insert into CHEQUE_EXTERNO (ID, ID_EMPRESA) values (0, 1) matching (ID, ID_EMPRESA)"),
            QStringLiteral("insert into BANCO (ID, CODIGO, NOME) values (900, 341, 'BANCO TESTE')"),
            QStringLiteral("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA, CORRENTISTA, "
                           "ULTIMO_NOSSO_NUMERO, ULTIMA_REMESSA) values (%1, 900, 1, '1234', '99887', 'BUFFET', 10, 3)")
                .arg(kConta),
            QStringLiteral("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, ID_MUNICIPIO) "
                           "values (%1, 1, 3, 'ADVOCACIA', %2)")
                .arg(kAgencia).arg(kMunicipio),
        });
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
    }
    // Replaces the pinned date with an invalid QDateTime, so 25 May 2026 does not carry over into
    // the next test.
    void Encerra() { Clock::SetFixed(QDateTime()); }

    // Builds the statement as text, so the name must hold no apostrophe. It fills both NOME and
    // RAZAO: "ANA" gives 'ANA' and 'ANA RAZAO', which lets a test tell which column was read.
    static QString cliente(int id, int empresa, const char* nome, int municipio)
    {
        return QStringLiteral("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, "
                              "DTNASCIMENTO, ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, "
                              "ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values (%1, %2, '%3', '%3 RAZAO', 0, 0, %4, 'F', "
                              "'1990-01-01', 'S', %5, %5, 0, 0, 0, 0, 1)")
            .arg(id).arg(empresa).arg(QString::fromUtf8(nome)).arg(municipio).arg(kMunicipio);
    }

    // The defaults describe one unpaid instalment of 100.00. A test changes the fields it cares
    // about and may pass the same object again, so earlier changes stay in force. The salesperson
    // is a QVariant so that it can be null, and the value is text so that it never passes through
    // a double.
    struct Receber {
        int empresa = 1, cliente = kCliente, numNota = 100, parcela = 1, parcelaDe = 1;
        QVariant vendedor = kVendedor;
        const char* tipo = "L";
        QDate vencimento = QDate(2026, 6, 15);
        QString valor = "100.00";
    };
    // The value is bound twice, as current and as original value, and the paid totals start at
    // zero. The ID is returned even if the insert failed, since the assertion ends only exec.
    int receber(const Receber& r)
    {
        const int id = DMServer->GenID("LANCAMENTO_A_RECEBER");
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
             "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, "
             "INDICE_REAJUSTE, VALOR_ORIGINAL, ID_REFINANCIAMENTO) "
             "values (?, ?, ?, 1, 0, ?, 1, ?, ?, ?, ?, '2026-05-01', ?, ?, 'DOC-1', 0, 0, 0, 0, 0, 0, 0, 1, ?, 0)",
             {id, r.empresa, r.cliente, r.vendedor, QString::fromLatin1(r.tipo), r.numNota, r.parcela, r.parcelaDe,
              r.vencimento, r.valor, r.valor});
        return id;
    }

    // Values are bound by position. A failed ASSERT leaves this function but not its caller, so
    // the test goes on, marked as failed.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }
    void exec(const QStringList& sqls)
    {
        for (const QString& sql : sqls) exec(sql);
    }
    // Gives the first row and ignores the others. Without a row the list is empty, and value(0) on
    // it is a null QVariant. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value.
    QVariantList linha(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        // Asks for numerics as text instead of double, so money keeps its exact digits. It has to
        // come before prepare to take effect.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QVariantList out;
        if (q.next())
            for (int i = 0, n = q.record().count(); i < n; ++i) out << q.value(i);
        return out;
    }
    QList<QVariantList> linhas(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QList<QVariantList> out;
        while (q.next()) {
            QVariantList l;
            for (int i = 0, n = q.record().count(); i < n; ++i) l << q.value(i);
            out << l;
        }
        return out;
    }
    // A missing row and a null both give 0, the same as a count of zero.
    int conta(const QString& sql, const QVariantList& values = {}) { return linha(sql, values).value(0).toInt(); }
    // Brings the value to two decimals, so that the comparison does not depend on the column's
    // scale.
    static QString dinheiro(const QVariant& v) { return Money::fromSqlText(v.toString()).toSqlText(2); }

    // The values of one column over the rows of a dataset, in its order.
    static QStringList coluna(TClientDataSet& ds, const char* campo)
    {
        QStringList out;
        if (!ds.Active()) return out;
        // Leaves the cursor at the end, so a caller that reads fields of a particular row
        // afterwards must position it again.
        for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName(QString::fromLatin1(campo)).AsString();
        return out;
    }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

}  // namespace titulos_fixture
