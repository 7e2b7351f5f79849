// Receivables and payables: the running totals of an instalment, the calculated and
// lookup fields, the consultations, the sums and the deletions with their audit rows.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <thread>

#include <QSqlError>
#include <QSqlQuery>

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "tests/support/InvariantesDaBase.h"
#include "tests/support/TitulosDeTeste.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

constexpr int kMunicipio = 900001;
// The fixture registers this number in company 1 and again in company 2, under another name. A
// query or deletion that leaves the company out of its condition therefore meets two clients, and
// the tests can tell.
constexpr int kCliente = 10;
constexpr int kOutroCliente = 11;
constexpr int kSemMunicipio = 12;  // a client whose municipality is not registered
constexpr int kVendedor = 7;
constexpr int kFornecedor = 20;

// Builds a fresh database for each test. The helpers receber, pagar and pagamento write rows by
// plain SQL, the test then calls a routine of DMClient or DMClient2, and linha or conta reads the
// result back by a query of its own. What the routine stored is thus checked apart from what its
// datasets show. The helpers, except cliente and dinheiro, need the data modules, so they work
// only once SetUp has finished.
class Lancamentos : public ::testing::Test {
protected:
    // SetUp calls this through the virtual, so a derived fixture can run the same tests on the
    // server by overriding it. The embedded database is the default and needs no server.
    virtual TestDatabase::Where onde() const { return TestDatabase::Where::Embedded; }
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp here, which leaves db null and the modules uncreated.
        // TearDown still runs after a skip, so it must not use either of them.
        if (onde() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "sem servidor Firebird de teste";
        // The clock stands still on 25 May 2026, the default due date of receber and pagar, so
        // that results depending on the current day do not change with the day the tests are run.
        Clock::SetFixed(QDateTime(QDate(2026, 5, 25), QTime(10, 0)));
        db = std::make_unique<TestDatabase>(onde(), TestDatabase::Layout::Current);
        // Parents go in before the rows that name them: the municipality and the salesperson
        // before clients and supplier, cash day 0 before cash movement 0. SALVAR_LOG is switched
        // on because the deletion tests count and read the rows of LOG.
        db->Exec(QStringList{
            QStringLiteral("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) "
                           "values (2, 'OUTRA LTDA', 'OUTRA', -1, '2026-01-01')"),
            QStringLiteral("insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (%1, 'CIDADE', 'SP', 'CIDADE')").arg(kMunicipio),
            QStringLiteral("update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S', UTILIZA_CAIXA_TESOURARIA = 'N' where ID_EMPRESA = 1"),
            QStringLiteral("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S')"),
            // The placeholder cash day and movement the payments point at.
            QStringLiteral("update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) "
                           "values (0, 1, 1, '2000-01-01', 'T') matching (ID, ID_EMPRESA)"),
            QStringLiteral("update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
                           "values (0, 1, 0, 0, 'Não Movimenta Caixa') matching (ID, ID_EMPRESA)"),
            QStringLiteral("insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1) values (%1, 1, 'VENDEDORA', '1111')").arg(kVendedor),
            cliente(kCliente, 1, "ANA", kMunicipio), cliente(kOutroCliente, 1, "BRUNO", kMunicipio),
            cliente(kSemMunicipio, 1, "CAIO", 987654), cliente(kCliente, 2, "ANA NA OUTRA", kMunicipio),
            QStringLiteral("insert into FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, "
                           "ID_RAMO_ATUACAO, ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS) values (%1, 'FORNEC', 'FORNEC LTDA', 0, 'J', 0, 0, %2, 0, 1)")
                .arg(kFornecedor).arg(kMunicipio),
        });
        // DMServer and DMClient can be used from here on. The company and the user are set
        // afterwards because they are fields of DMClient, and several routines take the company
        // from there instead of from an argument.
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
    }
    // The fixed time is set through a static call and would outlast this object, so the null
    // date-time takes it away before the next test of the same process.
    void TearDown() override { Clock::SetFixed(QDateTime()); }

    // The municipality argument fills ID_MUNICIPIO, while the billing and commercial ones stay at
    // kMunicipio: the client kSemMunicipio lacks just its main one. The name is placed in the SQL
    // twice, so "ANA" gives NOME 'ANA' and RAZAO 'ANA RAZAO'. It goes in as text, not as a bound
    // value, and must hold no apostrophe.
    static QString cliente(int id, int empresa, const char* nome, int municipio)
    {
        return QStringLiteral("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, "
                              "DTNASCIMENTO, ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, "
                              "ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values (%1, %2, '%3', '%3 RAZAO', 0, 0, %4, 'F', '1990-01-01', 'S', %5, %5, "
                              "0, 0, 0, 0, 1)")
            .arg(id).arg(empresa).arg(QString::fromUtf8(nome)).arg(municipio).arg(kMunicipio);
    }

    // The defaults describe one open receipt instalment, 1 of 1, of 100,00 for kCliente in company
    // 1, due on 25 May. A test changes just the fields it is about. Together with the issue date
    // of 1 May that receber writes, the default term is 24 days.
    struct Receber {
        int empresa = 1, cliente = kCliente, numNota = 100, parcela = 1, parcelaDe = 1, tipoDocumento = 1;
        // A variant and not an int, so that a test can pass a null one and store an instalment
        // without a salesperson.
        QVariant vendedor = kVendedor;
        const char* tipo = "C";
        QDate vencimento = QDate(2026, 5, 25);
        QString valor = "100.00";
        // A value other than zero also leads to payment rows, which receber adds after the
        // instalment.
        QString totalPago = "0";
        // Left unset, it is stored as null, which the adjustment test tells apart from a stored 0.
        QVariant indice;  // INDICE_REAJUSTE
    };
    // Takes the number from the generator before the insert, because the caller needs it to find
    // the row again. The last payment date and the days of delay are not among the columns written
    // here. Amounts are bound as text, so no floating-point value comes between the test and the
    // database.
    int receber(const Receber& r)
    {
        const int id = DMServer->GenID("LANCAMENTO_A_RECEBER");
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
             "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, INDICE_REAJUSTE) "
             "values (?, ?, ?, ?, 0, ?, 1, ?, ?, ?, ?, '2026-05-01', ?, ?, 'DOC-1', ?, 0, 0, 0, 0, 0, 0, ?)",
             {id, r.empresa, r.cliente, r.tipoDocumento, r.vendedor, QString::fromLatin1(r.tipo), r.numNota, r.parcela,
              r.parcelaDe, r.vencimento, r.valor, r.totalPago, r.indice});
        // TOTAL_PAGO by itself would describe money that no payment brought in. These statements
        // add the matching payment rows: a total of 30.00 gets a payment of 30,00 on the due date.
        // Tests that sum payments have to count these rows too.
        exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}, r.empresa));
        return id;
    }
    // Every call stores an authorised instalment of 100,00 of note 555 for the same supplier, so
    // two payables of one test differ by type, due date and number. The totals are not written
    // here; a test that needs them updates the row or recalculates.
    int pagar(const char* tipo = "F", QDate vencimento = QDate(2026, 5, 25))
    {
        const int id = DMServer->GenID("LANCAMENTO_A_PAGAR");
        exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
             "IND_AUTORIZACAO) values (?, 1, ?, 2, 0, 0, 1, ?, '555', '1', 1, 1, '2026-05-01', ?, 100, 'S')",
             {id, kFornecedor, QString::fromLatin1(tipo), vencimento});
        return id;
    }
    // One payment as the test describes it. Fine, other charges and fees are always stored as 0 by
    // pagamento; the amounts are text so that they reach the database exactly.
    struct Pagamento {
        int parcelaPg;
        QDate data;
        const char* valor;
        const char* juros;
        const char* desconto;
    };
    // Stores the payment row and nothing else: the instalment's totals stay as they were until the
    // test recalculates or runs TotalPagoDosPagamentos. That gap is what the recalculation tests
    // start from. Both branches point at cash movement 0, the placeholder, and at payment type 1.
    // They are separate statements because the columns differ: receivables have fees, payables an
    // account plan and an internal cheque.
    void pagamento(bool aPagar, int idLanc, const Pagamento& p)
    {
        if (aPagar)
            exec("insert into LANCAMENTO_A_PAGAR_PG (ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                 "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, "
                 "VALOR_DESCONTO, VALOR_MULTA, VALOR_OUTROS) values (?, 1, 1, 1, 0, 0, 0, 0, ?, ?, ?, ?, ?, 0, 0)",
                 {idLanc, p.parcelaPg, p.data, p.valor, p.juros, p.desconto});
        else
            exec("insert into LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                 "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_DESCONTO, VALOR_MULTA, "
                 "VALOR_OUTROS, VALOR_HONORARIOS) values (?, 1, 1, 1, ?, 0, 0, ?, ?, ?, ?, 0, 0, 0)",
                 {idLanc, p.parcelaPg, p.data, p.valor, p.juros, p.desconto});
    }

    // Runs on the connection of DMServer, so inside a transaction opened there the statement
    // belongs to it and goes away with its rollback. ASSERT_TRUE returns from this function alone:
    // after a failure the test is marked as failed, but the caller carries on.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }
    // Runs the statements in the order given. A failing one does not stop those after it, since
    // its assertion ends just the inner call.
    void exec(const QStringList& sqls)
    {
        for (const QString& sql : sqls) exec(sql);
    }
    // Returns the columns of the first row in select order, or an empty list when there is no row;
    // further rows are ignored. Checks use EXPECT because an ASSERT cannot return from a function
    // that yields a value. Check the size before indexing wherever a missing row is possible.
    QVariantList linha(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        // Asks the driver for numerics as text instead of double, so that dinheiro can turn them
        // into exact money.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QVariantList out;
        if (q.next())
            for (int i = 0, n = q.record().count(); i < n; ++i) out << q.value(i);
        return out;
    }
    // value(0) on an empty list gives an invalid variant, whose toInt is 0. A query without rows
    // therefore counts as 0, just like a count of zero.
    int conta(const QString& sql, const QVariantList& values = {}) { return linha(sql, values).value(0).toInt(); }
    static Money dinheiro(const QVariant& v) { return Money::fromSqlText(v.toString()); }

    // Declared before db and so destroyed after it: a dialog raised while the database is being
    // taken down still meets the scripted ones and does not wait for a user.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

// ------------------------------------------------------------------ running totals

struct CasoTotais {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char* nome;
    bool aPagar;
    bool ordemInvertida;  // payment 1 on the later day
};

// Adds a case to the common fixture, so that one test body covers receivables and payables, each
// with the payments in date order and in the opposite order.
class TotaisLancamento : public Lancamentos, public ::testing::WithParamInterface<CasoTotais> {};

// The payments are stored without telling the routine, recalculated, then deleted and recalculated
// again. The second half shows that totals are rebuilt from the rows that exist, and not moved up
// or down from their previous values.
TEST_P(TotaisLancamento, TotalsFollowTheStoredPaymentsAndTheLatestDate)
{
    const CasoTotais c = GetParam();
    const QString tabela = c.aPagar ? "LANCAMENTO_A_PAGAR" : "LANCAMENTO_A_RECEBER";
    const int id = c.aPagar ? pagar() : receber({});
    const QDate d10(2026, 5, 10), d20(2026, 5, 20);
    // In the inverted cases payment 1 is the one of 20 May. The expected last date stays 20 May,
    // which proves that it comes from the latest day and not from the payment with the highest
    // number.
    pagamento(c.aPagar, id, {1, c.ordemInvertida ? d20 : d10, "60.00", "3.00", "0.00"});
    pagamento(c.aPagar, id, {2, c.ordemInvertida ? d10 : d20, "40.00", "0.00", "1.00"});

    // Besides writing the totals, the recalculation leaves the payments dataset open at its first
    // record. The checks on pg further down rely on that and make no selection of their own.
    ASSERT_TRUE(c.aPagar ? DMClient2->RecalcularTotaisLancamento_A_Pagar(id) : DMClient2->RecalcularTotaisLancamento_A_Receber(id));
    QVariantList r = linha("select TOTAL_PAGO, TOTAL_JUROS, TOTAL_DESCONTO, QTD_PAGTOS, DT_ULT_PAGTO, DIAS_PG from " + tabela
                           + " where ID = ?", {id});
    ASSERT_EQ(r.size(), 6);
    // 60,00 + 40,00. The interest of 3,00 and the discount of 1,00 go to their own totals and do
    // not change this one.
    EXPECT_EQ(dinheiro(r[0]), Money(100));
    EXPECT_EQ(dinheiro(r[1]), Money(3));
    EXPECT_EQ(dinheiro(r[2]), Money(1));
    EXPECT_EQ(r[3].toInt(), 2);
    EXPECT_EQ(r[4].toDate(), d20);
    EXPECT_EQ(r[5].toInt(), 5);  // due 25 May, paid 20 May: worked out by the database
    TClientDataSet& pg = c.aPagar ? *DMClient2->cdsLancamento_A_Pagar_PG : *DMClient2->cdsLancamento_A_Receber_PG;
    EXPECT_EQ(pg.RecordCount(), 2);
    EXPECT_EQ(pg.RecNo(), 1);
    EXPECT_EQ(pg.FieldByName("lookupTipoPagamento").AsString(), "DINHEIRO");
    // The first record differs by side. Receivables start at payment 1: 60 + 3 = 63. Payables
    // start at the payment with the latest day, which is payment 2 in date order, 40 − 1 = 39, and
    // payment 1 when inverted, again 63.
    EXPECT_EQ(pg.FieldByName("xValorPago").AsMoney(), c.aPagar && !c.ordemInvertida ? Money(39) : Money(63));

    // Both payments reversed.
    exec("delete from " + tabela + "_PG where " + (c.aPagar ? "ID_LANCAMENTO_A_PAGAR" : "ID_LANCAMENTO_A_RECEBER") + " = ?", {id});
    ASSERT_TRUE(c.aPagar ? DMClient2->RecalcularTotaisLancamento_A_Pagar(id) : DMClient2->RecalcularTotaisLancamento_A_Receber(id));
    r = linha("select TOTAL_PAGO, TOTAL_JUROS, TOTAL_DESCONTO, QTD_PAGTOS, DT_ULT_PAGTO, DIAS_PG from " + tabela + " where ID = ?",
              {id});
    // With no payment left the sums and the count read as zero, while the last date goes back to
    // null. The days of delay become null with it, having no payment day to be measured from.
    EXPECT_EQ(dinheiro(r[0]), Money());
    EXPECT_EQ(dinheiro(r[1]), Money());
    EXPECT_EQ(dinheiro(r[2]), Money());
    EXPECT_EQ(r[3].toInt(), 0);
    EXPECT_TRUE(r[4].isNull());
    EXPECT_TRUE(r[5].isNull());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

// The cases cross the two tables with the two date orders. The function at the end names each run
// after its case, so a failure shows "PagarInvertido" and not a bare index.
INSTANTIATE_TEST_SUITE_P(Casos, TotaisLancamento,
                         ::testing::Values(CasoTotais{"Receber", false, false}, CasoTotais{"ReceberInvertido", false, true},
                                           CasoTotais{"Pagar", true, false}, CasoTotais{"PagarInvertido", true, true}),
                         [](const ::testing::TestParamInfo<CasoTotais>& i) { return std::string(i.param.nome); });

// Instalment identifiers are keys within a company: another company's instalment of the same
// number (a database whose companies were joined, a terminal's replicated rows) keeps its own
// payments and totals whichever company recalculates.
TEST_F(Lancamentos, AnotherCompanysInstalmentOfTheSameNumberKeepsItsTotals)
{
    // SetUp created cash day 0 and movement 0 for company 1 alone. They are keyed by number and
    // company, so the payments of company 2 need their own pair.
    exec("update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) values (0, 2, 1, '2000-01-01', 'T') "
         "matching (ID, ID_EMPRESA)");
    exec("update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
         "values (0, 2, 0, 0, 'Não Movimenta Caixa') matching (ID, ID_EMPRESA)");
    for (const bool aPagar : {false, true}) {
        SCOPED_TRACE(aPagar ? "a pagar" : "a receber");
        const QString tabela = aPagar ? "LANCAMENTO_A_PAGAR" : "LANCAMENTO_A_RECEBER";
        // The previous turn of the loop ended with company 2 as the current one.
        DMClient->idEmpresa_DM = 1;
        const int id = aPagar ? pagar() : receber({});
        pagamento(aPagar, id, {1, QDate(2026, 5, 10), "60.00", "0.00", "0.00"});
        // Company 2's instalment of the same number, 25,00 paid on 12 May by its one payment.
        if (aPagar) {
            // The totals are written by hand to agree with the single payment stored next: 25,00
            // on 12 May, 13 days before the due date of 25 May. Any change the other company's
            // recalculation made to this row would then show.
            exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
                 "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
                 "IND_AUTORIZACAO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, DT_ULT_PAGTO, "
                 "DIAS_PG) values (?, 2, ?, 2, 0, 0, 1, 'F', '777', '1', 1, 1, '2026-05-01', '2026-05-25', 100, 'S', 25, 0, 0, 0, "
                 "0, 1, '2026-05-12', 13)",
                 {id, kFornecedor});
            exec("insert into LANCAMENTO_A_PAGAR_PG (ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                 "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, "
                 "VALOR_DESCONTO, VALOR_MULTA, VALOR_OUTROS) values (?, 2, 1, 1, 0, 0, 0, 0, 1, '2026-05-12', 25, 0, 0, 0, 0)",
                 {id});
        } else {
            exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
                 "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, "
                 "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, DT_ULT_PAGTO, DIAS_PG) "
                 "values (?, 2, ?, 1, 0, null, 1, 'M', 777, 1, 1, '2026-05-01', '2026-05-25', 100, 25, 0, 0, 0, 0, 0, 1, "
                 "'2026-05-12', 13)",
                 {id, kCliente});
            exec("insert into LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                 "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_DESCONTO, VALOR_MULTA, "
                 "VALOR_OUTROS, VALOR_HONORARIOS) values (?, 2, 1, 1, 1, 0, 0, '2026-05-12', 25, 0, 0, 0, 0, 0)",
                 {id});
        }
        // The routines receive just the instalment number. The company comes from idEmpresa_DM,
        // which is why it is set immediately before each call.
        const auto recalcula = [&](int empresa) {
            DMClient->idEmpresa_DM = empresa;
            return aPagar ? DMClient2->RecalcularTotaisLancamento_A_Pagar(id) : DMClient2->RecalcularTotaisLancamento_A_Receber(id);
        };
        const auto totais = [&](int empresa) {
            return linha("select TOTAL_PAGO, QTD_PAGTOS, DT_ULT_PAGTO from " + tabela + " where ID = ? and ID_EMPRESA = ?",
                         {id, empresa});
        };
        ASSERT_TRUE(recalcula(1));
        QVariantList r1 = totais(1), r2 = totais(2);
        ASSERT_EQ(r1.size(), 3);
        ASSERT_EQ(r2.size(), 3);
        // A sum that ignored the company would give 85,00 here, in two payments, with 12 May as
        // the last date.
        EXPECT_EQ(dinheiro(r1[0]), Money(60));
        EXPECT_EQ(r1[1].toInt(), 1);
        EXPECT_EQ(r1[2].toDate(), QDate(2026, 5, 10));
        EXPECT_EQ(dinheiro(r2[0]), Money(25));
        EXPECT_EQ(r2[1].toInt(), 1);
        EXPECT_EQ(r2[2].toDate(), QDate(2026, 5, 12));

        // Company 2 recalculating its own sums only its own payment.
        ASSERT_TRUE(recalcula(2));
        // Both rows are read again, because the second recalculation could have spoiled the first
        // company's totals as easily as its own.
        r1 = totais(1);
        r2 = totais(2);
        EXPECT_EQ(dinheiro(r1[0]), Money(60));
        EXPECT_EQ(dinheiro(r2[0]), Money(25));
        EXPECT_EQ(r2[1].toInt(), 1);
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
    }
    DMClient->idEmpresa_DM = 1;
}

TEST_F(Lancamentos, TheEmptyDateIsStoredAsNull)
{
    const int id = receber({});
    // The payment whose totals the step writes.
    pagamento(false, id, {1, QDate(2026, 5, 20), "10.00", "0", "0"});
    // 30 December 1899 is day zero of Delphi's TDateTime, what an empty date turns into when it is
    // read as a calendar day. It and the invalid QDate must both end as null; stored as it is, it
    // would look like a payment made in 1899.
    for (const QDate& vazia : {QDate(), QDate(1899, 12, 30)}) {
        // The four zero amounts are the extra charges and the discount; the 10,00 is the total
        // paid and equals the payment stored above, so the row and its payments agree.
        ASSERT_TRUE(DMClient2->AtualizarMultaJurosDescontoPagamento_Lanc_A_Receber(id, 1, Money(), Money(), Money(), Money(),
                                                                                   Money(10), vazia));
        const QVariantList r = linha("select DT_ULT_PAGTO, DIAS_PG, DATA_ALT, TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {id});
        EXPECT_TRUE(r[0].isNull());
        EXPECT_TRUE(r[1].isNull());
        // Two null dates would also fit an update that never happened. A filled DATA_ALT, with the
        // total of 10,00, shows that the row was written.
        EXPECT_FALSE(r[2].isNull());
        EXPECT_EQ(dinheiro(r[3]), Money(10));
    }
}

TEST_F(Lancamentos, RecalculationJoinsTheCallersTransaction)
{
    const int id = receber({});
    {
        // The steps below have to take part in this transaction. One that committed by itself
        // would survive the rollback and show in the counts after the block.
        TTransacao t;
        // The routine gives the highest payment number in use, 0 when there is none, and the
        // caller adds 1.
        EXPECT_EQ(DMClient2->SelecionarLancamento_Receber_Cupom_PG_MAX(id, 1), 0);  // the first payment gets 1
        const int mov = DMClient2->VincularAOCaixa(1, 1, 0, QDateTime(QDate(2026, 5, 20), QTime(10, 0)), "Recebimento", "DOC-1",
                                                   "C", Money(30), Money());
        EXPECT_GT(mov, 0);
        pagamento(false, id, {1, QDate(2026, 5, 20), "30.00", "0", "0"});
        ASSERT_TRUE(DMClient2->RecalcularTotaisLancamento_A_Receber(id));
        // Read on the same connection before the rollback, so it sees the 30,00 that is not
        // committed yet. This proves the recalculation did its work, and that the zero found later
        // comes from the rollback.
        EXPECT_EQ(dinheiro(linha("select TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {id})[0]), Money(30));
        t.Rollback();  // a later step of the settlement failed
    }
    // All three traces are gone: the payment, the cash movement and the total. Movement 0 is the
    // placeholder from SetUp and is left out of the count.
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(conta("select count(*) from CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(dinheiro(linha("select TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {id})[0]), Money());
}

// A settlement as the forms make it, one unit each: the payment number under the instalment's
// lock, the cash movement, the payment appended to the payments dataset and applied, the
// recalculation. A unit rolled back leaves nothing, and the next one starts afresh.
TEST_F(Lancamentos, SettlementsThroughThePaymentsDatasetOneUnitEach)
{
    const int id = receber({});
    TClientDataSet& pg = *DMClient2->cdsLancamento_A_Receber_PG;
    // Makes one settlement of the given type and value, and undoes it when desfaz is true. The
    // order matters: the number is taken inside the transaction, the movement exists before the
    // payment that names it, and the payment reaches the database before the recalculation reads
    // it from there.
    auto liquida = [&](int tipo, const char* valor, bool desfaz) {
        TTransacao t;
        const int parcela = DMClient2->SelecionarLancamento_Receber_Cupom_PG_MAX(id, 1) + 1;
        const int mov = DMClient2->VincularAOCaixa(1, 1, 0, QDateTime(QDate(2026, 5, 20), QTime(10, 0)), "Recebimento", "DOC",
                                                   "C", Money::parse(valor), Money());
        // Loads the payments stored so far, inside this same unit, so that Append adds to current
        // rows. It also opens the dataset again after an undone unit has closed it.
        DMClient2->SelecionarLancamento_Receber_Cupom_PG(id, 1);
        pg.Append();
        pg.FieldByName("ID_LANCAMENTO_A_RECEBER").SetAsInteger(id);
        pg.FieldByName("ID_TIPO_PAGAMENTO").SetAsInteger(tipo);
        pg.FieldByName("ID_USUARIO").SetAsInteger(1);
        pg.FieldByName("PARCELA_PG").SetAsInteger(parcela);
        pg.FieldByName("ID_CAIXA_MOVIMENTO").SetAsInteger(mov);
        pg.FieldByName("ID_CAIXA").SetAsInteger(0);
        pg.FieldByName("DT_PAGAMENTO").SetAsDate(QDate(2026, 5, 20));
        pg.FieldByName("VALOR").SetAsMoney(Money::parse(valor));
        pg.Post();
        // Post keeps the row in the dataset's memory; ApplyUpdates sends it to the database. With
        // 0 no error is tolerated, and the value returned is the number of errors.
        ASSERT_EQ(pg.ApplyUpdates(0), 0);
        ASSERT_TRUE(DMClient2->RecalcularTotaisLancamento_A_Receber(id));
        if (desfaz) {
            t.Rollback();
            // The rollback took the row out of the database but not out of the dataset, which
            // would go on showing a payment that does not exist.
            pg.Close();
        } else {
            t.Commit();
        }
    };
    liquida(1, "30.00", false);
    EXPECT_EQ(pg.FieldByName("lookupTipoPagamento").AsString(), "DINHEIRO");
    // Takes number 2 and 5,00, then gives both back. The next settlement must get number 2 again
    // and add to 30,00, not to 35,00.
    liquida(1, "5.00", true);
    // A payment type registered meanwhile shows in the next unit's payments.
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (2, 'PIX', 'S')");
    liquida(2, "20.00", false);
    ASSERT_EQ(pg.RecordCount(), 2);
    pg.Last();
    // Still 2 after three attempts: the undone unit left no gap in the numbering.
    EXPECT_EQ(pg.FieldByName("PARCELA_PG").AsInteger(), 2);
    EXPECT_EQ(pg.FieldByName("lookupTipoPagamento").AsString(), "PIX");
    const QVariantList r = linha("select TOTAL_PAGO, QTD_PAGTOS, DT_ULT_PAGTO from LANCAMENTO_A_RECEBER where ID = ?", {id});
    EXPECT_EQ(dinheiro(r[0]), Money(50));
    EXPECT_EQ(r[1].toInt(), 2);
    EXPECT_EQ(r[2].toDate(), QDate(2026, 5, 20));
    EXPECT_EQ(conta("select count(distinct PARCELA_PG) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}), 2);
    // One movement for each settlement that was kept, 30,00 and 20,00; that of the undone one went
    // with it.
    EXPECT_EQ(conta("select count(*) from CAIXA_MOVIMENTO where ID <> 0"), 2);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

// ------------------------------------------------------------------ calculated and lookup fields

TEST_F(Lancamentos, ReceivableCalculatedFields)
{
    // One type letter and the text expected for it. "R" and "X" have no text of their own and must
    // give an empty one, not an error or the bare letter.
    struct Caso { const char* letra; const char* texto; };
    const Caso casos[] = {{"C", "Cupom"}, {"O", "O.S."}, {"M", "Manual"}, {"L", "Loteamento"}, {"P", "Pedido"}, {"R", ""}, {"X", ""}};
    // A rent extra whose identifier is the letter X.
    TClientDataSet extras;
    // The field name is spelled this way on purpose of matching: the lookup behind xlookTipoVencto
    // searches the dataset by field name, and a corrected spelling here would no longer be the one
    // it is given.
    extras.AddField("IDENTIDICADOR", TFieldType::ftString, 1);
    extras.AddField("DESCRICAO", TFieldType::ftString, 40);
    extras.CreateDataSet();
    extras.Append();
    extras.FieldByName("IDENTIDICADOR").SetAsString("X");
    extras.FieldByName("DESCRICAO").SetAsString("CONDOMINIO");
    extras.Post();
    // DMClient2 keeps the address of a dataset that lives in this test, so the pointer is cleared
    // at the end, before extras is destroyed.
    DMClient2->cdsIM_adicionais = &extras;

    for (const Caso& c : casos) {
        Receber r;
        r.tipo = c.letra;
        r.totalPago = "30.00";
        const int id = receber(r);
        exec("update LANCAMENTO_A_RECEBER set TOTAL_JUROS = 2, TOTAL_MULTA = 1.5, TOTAL_HONORARIOS = 4, TOTAL_OUTROS = 0.25, "
             "TOTAL_DESCONTO = 0.75, ANTECIPADO = 'S', PARCELA = 3, PARCELA_DE = 10 where ID = ?", {id});
        ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PorID(id, 1)) << c.letra;
        TClientDataSet& ds = *DMClient2->cdsLancamento_A_Receber;
        EXPECT_EQ(ds.FieldByName("xTipo_Lancamento").AsString(), QString::fromUtf8(c.texto)) << c.letra;
        // 100 + 2 interest + 1.50 fine + 4 fees + 0.25 other − 0.75 discount = 107.00. The balance
        // in the next check takes off the 30.00 already paid and leaves 77.00.
        EXPECT_EQ(ds.FieldByName("xTotalAPagar").AsMoney(), Money::parse("107.00"));
        EXPECT_EQ(ds.FieldByName("xSaldo").AsMoney(), Money::parse("77.00"));
        EXPECT_EQ(ds.FieldByName("xParcelaDe").AsString(), "3/10");
        EXPECT_EQ(ds.FieldByName("xAntecipado").AsString(), "Sim");
        EXPECT_EQ(ds.FieldByName("loockupTipoDocumento").AsString(), QString::fromUtf8("DOC. PROMISSÓRIA"));
        EXPECT_EQ(ds.FieldByName("lookupVendedor").AsString(), "VENDEDORA");
        // The identifier of the extra is compared with the type letter, so the description appears
        // for "X" and stays empty for the rest.
        EXPECT_EQ(ds.FieldByName("xlookTipoVencto").AsString(), QString(c.letra) == "X" ? "CONDOMINIO" : "") << c.letra;
    }
    DMClient2->cdsIM_adicionais = nullptr;
}

TEST_F(Lancamentos, AdjustmentPercentInEntryAndConsultation)
{
    // The percentage is (factor − 1) × 100, so 1.0512 gives 5.12. Entry and consultation have
    // separate expected values because each dataset calculates the field for itself.
    struct Caso { QVariant fator; double entrada; double consulta; };
    // No factor means no adjustment in both: a consultation or its export never shows −100.
    const Caso casos[] = {{QVariant("1.0512"), 5.12, 5.12}, {QVariant("0"), 0.0, 0.0}, {QVariant(), 0.0, 0.0}};
    for (const Caso& c : casos) {
        Receber r;
        r.indice = c.fator;
        const int id = receber(r);
        ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PorID(id, 1));
        EXPECT_NEAR(DMClient2->cdsLancamento_A_Receber->FieldByName("xPercReajusteIGPM").AsFloat(), c.entrada, 1e-9);
        // The fragment carries its condition together with the value for the question mark, so the
        // number is bound and not written into the SQL.
        ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber(SqlFragment("and LANCAMENTO_A_RECEBER.ID = ?", {id}), {}, "NOME"));
        EXPECT_NEAR(DMClient2->cdsConsulta_A_Receber->FieldByName("xPercReajusteIGPM").AsFloat(), c.consulta, 1e-9);
    }
}

TEST_F(Lancamentos, ConsultationBalanceAndSettledMark)
{
    Receber aberto;
    aberto.totalPago = "40.00";
    const int idAberto = receber(aberto);
    Receber quitado;
    quitado.totalPago = "100.00";
    const int idQuitado = receber(quitado);
    // The last argument chooses which client column comes back in the field NOME. With "RAZAO" the
    // result is "ANA RAZAO", although the field keeps the name NOME.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber({}, "order by LANCAMENTO_A_RECEBER.ID", "RAZAO"));
    TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber;
    ASSERT_TRUE(ds.Locate("ID", idAberto));
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "ANA RAZAO");
    // 100,00 less the 40,00 paid. A balance above zero is also what makes xSaldado read "Não" in
    // the next check.
    EXPECT_EQ(ds.FieldByName("xSaldoAPagar").AsMoney(), Money(60));
    EXPECT_EQ(ds.FieldByName("xSaldado").AsString(), QString::fromUtf8("Não"));
    EXPECT_EQ(ds.FieldByName("NOMEVENDEDOR").AsString(), "VENDEDORA");
    // Days from the issue on 1 May to the due date on 25 May.
    EXPECT_EQ(ds.FieldByName("PRAZO").AsInteger(), 24);
    ASSERT_TRUE(ds.Locate("ID", idQuitado));
    EXPECT_EQ(ds.FieldByName("xSaldado").AsString(), "Sim");
}

TEST_F(Lancamentos, PayableCalculatedFields)
{
    const int nota = pagar("F");
    const int diversos = pagar("D");
    // Sets the totals on both rows directly; the statement after it adds the payment rows for the
    // 50,00, so that total and payments agree.
    exec("update LANCAMENTO_A_PAGAR set TOTAL_JUROS = 5, TOTAL_DESCONTO = 2, TOTAL_PAGO = 50 where ID in (?, ?)", {nota, diversos});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Pagar, {nota, diversos}));
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Pagar_ID(nota));
    TClientDataSet& e = *DMClient2->cdsLancamento_A_Pagar;
    EXPECT_EQ(e.FieldByName("xTipo_Lancamento").AsString(), "Nota Fiscal");
    // 100 + 5 interest − 2 discount − 50 paid = 53. The consultation further down must reach the
    // same balance through its own fields.
    EXPECT_EQ(e.FieldByName("xSaldo").AsMoney(), Money(53));
    EXPECT_EQ(e.FieldByName("xAutorizado").AsString(), "Sim");
    EXPECT_EQ(e.FieldByName("loockupTipoDocumento").AsString(), "DOC. DUPLICATA");
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Pagar_ID(diversos));
    EXPECT_EQ(e.FieldByName("xTipo_Lancamento").AsString(), "Diversos");

    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Pagar({}, "order by LANCAMENTO_A_PAGAR.ID"));
    TClientDataSet& c = *DMClient2->cdsConsulta_A_Pagar;
    ASSERT_TRUE(c.Locate("ID", nota));
    // The same letter "F" reads "Nota Fiscal" in the entry dataset and "Faturas" in the
    // consultation. The two texts are kept apart on purpose here; "D" reads "Diversos" in both.
    EXPECT_EQ(c.FieldByName("xTipo_Lancamento").AsString(), "Faturas");
    EXPECT_EQ(c.FieldByName("xTotalAPagar").AsMoney(), Money(103));
    EXPECT_EQ(c.FieldByName("xSaldoAPagar").AsMoney(), Money(53));
    EXPECT_EQ(c.FieldByName("xSaldado").AsString(), QString::fromUtf8("Não"));
    EXPECT_EQ(c.FieldByName("xParcelaDe").AsString(), "1/1");
    ASSERT_TRUE(c.Locate("ID", diversos));
    EXPECT_EQ(c.FieldByName("xTipo_Lancamento").AsString(), "Diversos");
}

// ------------------------------------------------------------------ consultations

TEST_F(Lancamentos, NoInstalmentDropsOutForWantOfSalespersonMunicipalityOrDocumentType)
{
    // Instalment a has no salesperson; b has an unregistered municipality and an unregistered
    // document type. An inner join on one of those three tables would lose one of the two rows, so
    // every consultation below has to return both.
    Receber semVendedor;
    semVendedor.vendedor = QVariant();
    const int a = receber(semVendedor);
    Receber semMunicipio;
    semMunicipio.cliente = kSemMunicipio;
    // Not registered: as in an older database, whose key on the document type waits for its
    // rows to be corrected.
    exec("alter table LANCAMENTO_A_RECEBER drop constraint FK_LANCAMENTO_A_RECEBER_TIPODOC");
    semMunicipio.tipoDocumento = 999;
    const int b = receber(semMunicipio);
    pagamento(false, a, {1, QDate(2026, 5, 20), "10.00", "0", "0"});
    pagamento(false, b, {1, QDate(2026, 5, 20), "15.00", "0", "0"});
    // pagamento leaves TOTAL_PAGO untouched. This brings it to 10,00 and 15,00, so the instalments
    // agree with their payments before the consultations read them.
    exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {a, b}));

    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber("and LANCAMENTO_A_RECEBER.ID_EMPRESA = 1", {}, "NOME"));
    TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber;
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_TRUE(ds.Locate("ID", a));
    EXPECT_TRUE(ds.Locate("ID", b));
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "CAIO");

    // The period starts and ends on the due date itself, so both limits have to be included for
    // the rows to appear.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_Periodo("DT_VENCIMENTO", QDate(2026, 5, 25), QDate(2026, 5, 25), {}, {},
                                                                  "NOME"));
    EXPECT_EQ(ds.RecordCount(), 2);
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_MesAno("LANCAMENTO_A_RECEBER.DT_VENCIMENTO", QDate(2026, 5, 1), {}, {},
                                                                 "NOME"));
    EXPECT_EQ(ds.RecordCount(), 2);

    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_Periodo_PG(QDate(2026, 5, 20), QDate(2026, 5, 20), {}, {}));
    EXPECT_EQ(DMClient2->cdsConsulta_A_Receber_PG->RecordCount(), 2);
    ASSERT_TRUE(DMClient2->SelecionaResumoTipoPagtoContaRecebida(QDate(2026, 5, 20), QDate(2026, 5, 20), {}));
    TClientDataSet* resumo = DMClient2->sds_Con_2Camadas;
    ASSERT_NE(resumo, nullptr);
    // 10,00 + 15,00. The summary has to keep the payment of b even though its instalment lacks the
    // other registrations.
    EXPECT_EQ(resumo->FieldByName("VVL_PAGO").AsMoney(), Money(25));

    // The last fragment is written against the alias xLR, which the routine's own SQL supplies. It
    // keeps the instalments paid for less than their value, and both qualify: 10 and 15 of 100.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_AgrupadoPorQtdeParc("DT_VENCIMENTO", QDate(2026, 5, 1), QDate(2026, 5, 31),
                                                                              {}, {}, "NOME", "and xLR.TOTAL_PAGO < xLR.VALOR"));
    EXPECT_EQ(DMClient2->cdsLRSomenteSaldo->RecordCount(), 2);
    ASSERT_TRUE(DMClient2->cdsLRSomenteSaldo->Locate("ID", a));
    EXPECT_EQ(DMClient2->cdsLRSomenteSaldo->FieldByName("QTDEEMATRASO").AsInteger(), 1);
}

TEST_F(Lancamentos, ColumnNamesOnlyFromTheirSets)
{
    receber({});
    // A column name cannot be bound as a value, it becomes part of the SQL text. The routines
    // therefore accept the names of a fixed set and refuse everything else before running
    // anything.
    const QString ataque = "NOME from CLIENTE; delete from LANCAMENTO_A_RECEBER --";
    EXPECT_FALSE(DMClient2->SelecionarLancamento_A_Receber({}, {}, ataque));
    EXPECT_TRUE(dialogs->sawText(QString::fromUtf8("Campo não permitido")));
    // Emptied between calls, so that the next sawText answers for the next call and not for an
    // earlier message.
    dialogs->clear();
    EXPECT_FALSE(DMClient2->SelecionarLancamento_A_Receber_Periodo("DT_VENCIMENTO) or (1=1", QDate(2026, 5, 1), QDate(2026, 5, 31),
                                                                   {}, {}, "NOME"));
    EXPECT_TRUE(dialogs->sawText(QString::fromUtf8("Campo não permitido")));
    dialogs->clear();
    // Well-formed names are refused as well when they are not in the set of that consultation.
    EXPECT_FALSE(DMClient2->SelecionarLancamento_A_Pagar_Periodo("DATA_ALT", QDate(2026, 5, 1), QDate(2026, 5, 31), {}, {}));
    EXPECT_TRUE(dialogs->sawText(QString::fromUtf8("Campo não permitido")));
    // The instalment is still there: the delete inside the text was never run.
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER"), 1);
}

// ------------------------------------------------------------------ deletions

TEST_F(Lancamentos, DeletingOneReceivableWritesOneAuditRow)
{
    const int id = receber({});
    ASSERT_TRUE(DMClient2->ExcluirRegContasAReceber(id, 1, 1));
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID = ?", {id}), 0);
    // count(*) over () repeats the number of rows found on each of them, so one query brings the
    // audit row and also tells that it is the only one.
    const QVariantList log = linha("select ACAO, TABELA, CAMPOS, count(*) over () from LOG where ACAO = 'D'");
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[3].toInt(), 1);
    EXPECT_EQ(log[1].toString(), "Contas a Receber");
    // The text is compared whole, so field order and format are part of the check: dates as
    // day/month/year, the value without decimals when it has none, and nothing after the equals
    // sign for a null date. A field added to the audit text has to be added here too.
    EXPECT_EQ(QString::fromUtf8(log[2].toByteArray()),
              QStringLiteral("ID=%1 | ID_EMPRESA=1 | ID_CLIENTE=%2 | ID_TIPO_DOCUMENTO=1 | ID_CHEQUE_EXT=0 | ID_VENDEDOR=%3 | "
                             "ID_USUARIO=1 | TIPO_LANCAMENTO=C | NUM_NOTA=100 | PARCELA=1 | DT_EMISSAO=01/05/2026 | "
                             "DT_VENCIMENTO=25/05/2026 | VALOR=100 | NUM_DOCUMENTO=DOC-1 | DT_ULT_PAGTO=")
                  .arg(id).arg(kCliente).arg(kVendedor));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Lancamentos, AnotherCompanysIdentifierDeletesNothingSilently)
{
    const int id = receber({});
    const int idPagar = pagar();
    // The numbers exist, but in company 1. Finding nothing to delete is answered with false and no
    // dialog, unlike a deletion the database refuses.
    EXPECT_FALSE(DMClient2->ExcluirRegContasAReceber(id, 2, 1));
    EXPECT_FALSE(DMClient2->ExcluirRegContasAPagar(idPagar, 2, 1));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER"), 1);
    EXPECT_EQ(conta("select count(*) from LOG where ACAO = 'D'"), 0);
    // The same calls inside an operation's transaction leave it able to commit.
    TTransacao t;
    EXPECT_FALSE(DMClient2->ExcluirRegContasAReceber(id, 2, 1));
    EXPECT_NO_THROW(t.Commit());
}

TEST_F(Lancamentos, FailingDeletionDeletesNothingAndWritesNoAuditRow)
{
    const int id = receber({});
    const int idPagar = pagar();
    // The exception has to exist before the triggers that raise it. The triggers make the database
    // itself refuse each delete, so the routines go through their real failure path.
    db->Exec("CREATE EXCEPTION E_NAO_EXCLUI 'exclusao recusada'");
    db->Exec("CREATE TRIGGER TR_TESTE_NAO_EXCLUI FOR LANCAMENTO_A_RECEBER BEFORE DELETE AS BEGIN EXCEPTION E_NAO_EXCLUI; END");
    db->Exec("CREATE TRIGGER TR_TESTE_NAO_EXCLUI_P FOR LANCAMENTO_A_PAGAR BEFORE DELETE AS BEGIN EXCEPTION E_NAO_EXCLUI; END");
    EXPECT_FALSE(DMClient2->ExcluirRegContasAReceber(id, 1, 1));
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao gravar registro"));
    EXPECT_FALSE(DMClient2->ExcluirRegContasAPagar(idPagar, 1, 1));
    // Deletes by receipt number, and 100 is the default number of receber, so this call does reach
    // the same instalment and its trigger.
    EXPECT_FALSE(DMClient->ExcluirRegCupomAReceber(100, 1));
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER"), 1);
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_PAGAR"), 1);
    // An audit row without its deletion would record something that did not happen, so the two
    // have to stand or fall together.
    EXPECT_EQ(conta("select count(*) from LOG where ACAO = 'D'"), 0);
}

TEST_F(Lancamentos, ReopeningAReceiptLeavesOtherDocumentsInstalments)
{
    // Two instalments of receipt 120, then three copies that each differ from it in one point: the
    // type, the client or the company. A condition missing from the deletion would take the copy
    // that differs in that point.
    Receber cupom;
    cupom.numNota = 120;
    receber(cupom);
    cupom.parcela = 2;
    receber(cupom);
    Receber os = cupom;
    os.tipo = "O";
    const int idOS = receber(os);
    Receber outroCliente = cupom;
    outroCliente.cliente = kOutroCliente;
    const int idOutroCliente = receber(outroCliente);
    Receber outraEmpresa = cupom;
    outraEmpresa.empresa = 2;
    const int idOutraEmpresa = receber(outraEmpresa);

    ASSERT_TRUE(DMClient->ExcluirRegCupomAReceber(120, 1, kCliente));
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where TIPO_LANCAMENTO = 'C' and ID_CLIENTE = ? and ID_EMPRESA = 1",
                    {kCliente}),
              0);
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID in (?, ?, ?)", {idOS, idOutroCliente, idOutraEmpresa}), 3);
    // The audit text is cast to varchar so that min can compare it as ordinary text. The count
    // comes from the same query: one row for each of the two deleted instalments.
    const QVariantList log = linha("select count(*), min(TABELA), min(cast(CAMPOS as varchar(400))) from LOG where ACAO = 'D'");
    EXPECT_EQ(log[0].toInt(), 2);
    EXPECT_EQ(log[1].toString(), QString::fromUtf8("Lançamentos A Receber"));
    // This routine writes its audit text in a format of its own, with a space before the first
    // equals sign. The comparison is literal, so that space matters.
    EXPECT_TRUE(log[2].toString().contains(" | NUM_NOTA =120 | ID_TIPO_DOCUMENTO=1 | ID_CHEQUE_EXT=0 | ID_USUARIO=1 | "
                                           "TIPO_LANCAMENTO=C | PARCELA="))
        << log[2].toString().toStdString();

    // Without a client: every receipt instalment of the number in the company.
    ASSERT_TRUE(DMClient->ExcluirRegCupomAReceber(120, 1));
    // Now the other client's instalment goes too, which leaves the service order and the
    // instalment of company 2.
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID in (?, ?, ?)", {idOS, idOutroCliente, idOutraEmpresa}), 2);

    // The service order's only in the current company.
    DMClient->idEmpresa_DM = 2;
    Receber osOutra = os;
    osOutra.empresa = 2;
    const int idOSOutra = receber(osOutra);
    // No company is passed: the routine takes it from idEmpresa_DM, now 2. Order 120 of company 1
    // has the same number and must stay.
    ASSERT_TRUE(DMClient->ExcluirRegOSAReceber(120, 1));
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID = ?", {idOSOutra}), 0);
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID = ?", {idOS}), 1);
    // The same call again finds nothing left in company 2 and answers false.
    EXPECT_FALSE(DMClient->ExcluirRegOSAReceber(120, 1));
}

// Every receivable deletion takes the payments of the instalments it deletes, and only those.
TEST_F(Lancamentos, DeletedReceivablesLeaveNoPaymentRows)
{
    // The routine to try sits in a function that receives the instalment number. Two of the cases
    // ignore it, because those routines delete by the document number, 100.
    struct Caso {
        const char* nome;
        const char* tipo;
        std::function<bool(int id)> exclui;
    };
    const Caso casos[] = {
        {"um lançamento", "C", [](int id) { return DMClient2->ExcluirRegContasAReceber(id, 1, 1); }},
        {"do cupom", "C", [](int) { return DMClient->ExcluirRegCupomAReceber(100, 1); }},
        {"da OS", "O", [](int) { return DMClient->ExcluirRegOSAReceber(100, 1); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from empty tables. Payments go first, so that no payment is ever left
        // pointing at a deleted instalment.
        exec("delete from LANCAMENTO_A_RECEBER_PG");
        exec("delete from LANCAMENTO_A_RECEBER");
        Receber r;
        r.tipo = c.tipo;
        const int id = receber(r);
        // The same instalment under document number 101. It has a payment of its own, which must
        // survive the deletion of number 100.
        Receber outro = r;
        outro.numNota = 101;
        const int idOutro = receber(outro);
        pagamento(false, id, {1, QDate(2026, 5, 10), "30.00", "0.00", "0.00"});
        pagamento(false, id, {2, QDate(2026, 5, 11), "20.00", "0.00", "0.00"});
        pagamento(false, idOutro, {1, QDate(2026, 5, 10), "10.00", "0.00", "0.00"});
        exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {id, idOutro}));

        ASSERT_TRUE(c.exclui(id));
        // Looks for payments whose instalment no longer exists, matching number and company
        // together, since the number alone can belong to another company.
        EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER_PG P where not exists (select 1 from LANCAMENTO_A_RECEBER L "
                        "where L.ID = P.ID_LANCAMENTO_A_RECEBER and L.ID_EMPRESA = P.ID_EMPRESA)"),
                  0);
        EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {idOutro}), 1);
    }

    // A payment that cannot be deleted keeps the instalment and writes no audit row.
    const int id = receber({});
    pagamento(false, id, {1, QDate(2026, 5, 10), "30.00", "0.00", "0.00"});
    exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {id}));
    // The cases above have already left audit rows, so the check compares with this count instead
    // of with zero.
    const int antes = conta("select count(*) from LOG where ACAO = 'D'");
    db->Exec("CREATE EXCEPTION E_PG_FICA 'pagamento fica'");
    db->Exec("CREATE TRIGGER TR_TESTE_PG_FICA FOR LANCAMENTO_A_RECEBER_PG BEFORE DELETE AS BEGIN EXCEPTION E_PG_FICA; END");
    DMServer->CloseConexao();  // the trigger made on another connection applies from the next attachment
    EXPECT_FALSE(DMClient2->ExcluirRegContasAReceber(id, 1, 1));
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID = ?", {id}), 1);
    EXPECT_EQ(conta("select count(*) from LOG where ACAO = 'D'"), antes);
}

// ------------------------------------------------------------------ sums and small selections

TEST_F(Lancamentos, SumsOfNothingAreZeros)
{
    receber({});
    // The variables start with values other than zero, so a zero afterwards proves that the
    // routine wrote it. No client has the number −5, so the sums run over no rows at all, where
    // SQL yields null.
    Money soma = Money(5);
    double prazo = 9, atraso = 9, qtd = 9;
    ASSERT_TRUE(DMClient2->PegaSomaLancamento_A_Receber(SqlFragment("and ID_CLIENTE = ?", {-5}), soma, prazo, atraso, qtd));
    EXPECT_EQ(soma, Money());
    EXPECT_EQ(prazo, 0);
    EXPECT_EQ(atraso, 0);
    EXPECT_EQ(qtd, 0);
    ASSERT_TRUE(DMClient2->PegaSomaLancamento_A_Pagar(SqlFragment("and ID_FORNECEDOR = ?", {-5}), soma, prazo, atraso, qtd));
    EXPECT_EQ(qtd, 0);

    Receber outro;
    outro.valor = "50.50";
    receber(outro);
    ASSERT_TRUE(DMClient2->PegaSomaLancamento_A_Receber(SqlFragment("and ID_CLIENTE = ?", {kCliente}), soma, prazo, atraso, qtd));
    // 100,00 of the first instalment and 50,50 of the second. Both have the same dates, so the
    // average term is exactly 24 days.
    EXPECT_EQ(soma, Money::parse("150.50"));
    EXPECT_EQ(qtd, 2);
    EXPECT_EQ(prazo, 24);

    double n = 9;
    Money saldo = Money(9);
    // Nothing falls due in January 2027. The routine still succeeds and overwrites both results
    // with zero, not treating an empty period as a failure.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PeriodoValores(QDate(2027, 1, 1), QDate(2027, 1, 31), {}, n, saldo));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(saldo, Money());
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PeriodoValores(QDate(2026, 5, 1), QDate(2026, 5, 31), {}, n, saldo));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(saldo, Money::parse("150.50"));
}

TEST_F(Lancamentos, AverageTermAndDelayKeepTheirFraction)
{
    // Issued on May 1st, due on the 25th and the 26th: 24.5 days on average; paid 1 and 2
    // days late: 1.5 on average.
    const int a = receber({});
    Receber outro;
    outro.vencimento = QDate(2026, 5, 26);
    const int b = receber(outro);
    // The days are set directly, because this test is about how they are averaged and not about
    // how they are worked out.
    exec("update LANCAMENTO_A_RECEBER set DIAS_PG = 1 where ID = ?", {a});
    exec("update LANCAMENTO_A_RECEBER set DIAS_PG = 2 where ID = ?", {b});
    Money soma;
    double prazo = 0, atraso = 0, qtd = 0;
    ASSERT_TRUE(DMClient2->PegaSomaLancamento_A_Receber(SqlFragment("and ID_CLIENTE = ?", {kCliente}), soma, prazo, atraso, qtd));
    EXPECT_EQ(qtd, 2);
    // Firebird's avg over integers is an integer: terms of 24 and 25 days would come out as 24,
    // and delays of 1 and 2 days as 1.
    EXPECT_DOUBLE_EQ(prazo, 24.5);
    EXPECT_DOUBLE_EQ(atraso, 1.5);
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_ReceberResumoMes("and LANCAMENTO_A_RECEBER.ID_EMPRESA = 1"));
    ASSERT_EQ(DMClient2->cdsConta_a_Receber_ResumoMes->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(DMClient2->cdsConta_a_Receber_ResumoMes->FieldByName("MEDIAPRAZO").AsFloat(), 24.5);
}

// The open instalments of the title routines are those that still owe something by the one
// balance rule: a renegotiated instalment whose 100,00 was paid still owes its 10,00 of other
// charges and its 20,00 of collection fees, and the titles show and sum those 30,00.
TEST_F(Lancamentos, TitleRoutinesOweWhatTheBalanceRuleOwes)
{
    Receber r;
    r.vencimento = QDate(2026, 6, 15);
    const int id = receber(r);
    // The ENCARGO columns hold charges that are owed, unlike the TOTAL ones, which the
    // recalculation fills from payments. Owed are 100 + 10 + 20 = 130; with 100 paid, 30 remain.
    // Comparing just the value with the total paid would call this instalment settled.
    exec("update LANCAMENTO_A_RECEBER set ENCARGO_OUTROS = 10, ENCARGO_HONORARIOS = 20 where ID = ?", {id});
    pagamento(false, id, {1, QDate(2026, 6, 10), "100.00", "0.00", "0.00"});
    ASSERT_TRUE(DMClient2->RecalcularTotaisLancamento_A_Receber(id));
    // The counterpart: the same value and payment without charges, so nothing remains. It has to
    // stay out of both results, which is why the count below is 1.
    Receber quitado = r;
    quitado.numNota = 101;
    const int idQuitado = receber(quitado);
    pagamento(false, idQuitado, {1, QDate(2026, 6, 10), "100.00", "0.00", "0.00"});
    ASSERT_TRUE(DMClient2->RecalcularTotaisLancamento_A_Receber(idQuitado));

    double n = 0;
    Money saldo;
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PeriodoValores(QDate(2026, 6, 1), QDate(2026, 6, 30), {}, n, saldo));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(saldo, Money(30));

    ASSERT_TRUE(DMClient2->SelecionarLanctoRecTitulos_Periodo(QDate(2026, 6, 1), QDate(2026, 6, 30), {}, "NOME"));
    TClientDataSet& t = *DMClient2->cdsLanctoARecTitulos;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), id);
    EXPECT_EQ(t.FieldByName("xSaldo").AsMoney(), Money(30));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

TEST_F(Lancamentos, FirstDueDateWithAndWithoutTheDownPayment)
{
    // A lot sale with number 300. Instalment 0 is the down payment, due on 10 January, and the two
    // that follow are due a month apart.
    Receber r;
    r.tipo = "L";
    r.numNota = 300;
    r.parcelaDe = 2;
    r.parcela = 0;
    r.vencimento = QDate(2026, 1, 10);
    receber(r);
    r.parcela = 1;
    r.vencimento = QDate(2026, 2, 10);
    receber(r);
    r.parcela = 2;
    r.vencimento = QDate(2026, 3, 10);
    receber(r);
    EXPECT_EQ(DMClient2->Pegar_Primeiro_VencimentoCliente(1, kCliente, 300), QDate(2026, 1, 10));
    // Leaves out instalment 0, so the earliest date left is that of instalment 1.
    EXPECT_EQ(DMClient2->Pegar_Primeiro_VencimentoCliente_Sem_Entrada(1, kCliente, 300, 2), QDate(2026, 2, 10));
    // A receipt of the same number and client falls due earlier: the lot sale's dates skip it.
    r.tipo = "C";
    r.parcela = 1;
    r.vencimento = QDate(2025, 12, 10);
    receber(r);
    EXPECT_EQ(DMClient2->Pegar_Primeiro_VencimentoCliente(1, kCliente, 300, "L"), QDate(2026, 1, 10));
    EXPECT_EQ(DMClient2->Pegar_Primeiro_VencimentoCliente_Sem_Entrada(1, kCliente, 300, 2, "L"), QDate(2026, 2, 10));
    // Without the type letter the receipt takes part as well, and its date in December 2025 is the
    // earlier one.
    EXPECT_EQ(DMClient2->Pegar_Primeiro_VencimentoCliente_Sem_Entrada(1, kCliente, 300, 2), QDate(2025, 12, 10));
    // When no instalment matches, the result is an invalid date, which a caller has to test for
    // before using it.
    EXPECT_FALSE(DMClient2->Pegar_Primeiro_VencimentoCliente(1, kCliente, 301).isValid());
}

TEST_F(Lancamentos, RentDeletionNeverTakesAPaidInstalment)
{
    // One instalment has a payment row its totals do not count yet, to show the deletion reads
    // the payments themselves: that book does not balance on purpose, the check at the end is
    // left out.
    korva::test::DesligaInvariantes();
    Receber r;
    r.tipo = "A";
    r.numNota = 400;
    // Free to delete: no total and no payment. The instalments stored after it each have one
    // reason to stay.
    const int livre = receber(r);
    // Here both signs of payment are present, since receber adds the payment row for this total.
    // The next instalment has the row without the total.
    r.totalPago = "10.00";
    const int pago = receber(r);
    r.totalPago = "0";
    const int comPagamento = receber(r);  // a payment not yet in the totals
    pagamento(false, comPagamento, {1, QDate(2026, 5, 20), "10.00", "0", "0"});
    // Unpaid like the first one, but due on 1 July, after the period asked for.
    r.vencimento = QDate(2026, 7, 1);
    const int foraDoPeriodo = receber(r);
    // The client of the same number in another company, its rent of the same number: not this one's.
    Receber outraEmpresa;
    outraEmpresa.empresa = 2;
    outraEmpresa.vendedor = QVariant();
    outraEmpresa.tipo = "A";
    outraEmpresa.numNota = 400;
    const int daOutraEmpresa = receber(outraEmpresa);
    // The routine receives no company, so the rent of company 2, equal in number, client, type and
    // date, shows whether it keeps to the current one.
    ASSERT_TRUE(DMClient2->DeletarLancamento_Receber_AluguelPorAdic(400, kCliente, "A", QDate(2026, 5, 1), QDate(2026, 5, 31)));
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID = ?", {livre}), 0);
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID in (?, ?, ?)", {pago, comPagamento, foraDoPeriodo}), 3);
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = 2", {daOutraEmpresa}), 1);
}

TEST_F(Lancamentos, InstalmentsAndPaymentsShowInTheirNumberOrder)
{
    Receber r;
    r.numNota = 500;
    r.parcelaDe = 3;
    // Stored as 3, 1, 2 and due in June, August and July. Neither the order of storing nor that of
    // the due dates gives 1, 2, 3, so the expected list can come from the number alone.
    for (int p : {3, 1, 2}) {
        r.parcela = p;
        r.vencimento = QDate(2026, 9 - p, 1);  // due dates in reverse order of the numbers
        receber(r);
    }
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(500, kCliente));
    TClientDataSet& ds = *DMClient2->cdsLancamento_A_Receber;
    QList<int> ordem;
    for (ds.First(); !ds.Eof(); ds.Next()) ordem << ds.FieldByName("PARCELA").AsInteger();
    EXPECT_EQ(ordem, (QList<int>{1, 2, 3}));

    const int id = receber({});
    // Payment 2 is stored first and has the earlier day, so payment 1 can lead the list only when
    // the dataset is ordered by number.
    pagamento(false, id, {2, QDate(2026, 5, 10), "1.00", "0", "0"});
    pagamento(false, id, {1, QDate(2026, 5, 20), "1.00", "0", "0"});
    exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {id}));
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom_PG(id, 1));
    TClientDataSet& pg = *DMClient2->cdsLancamento_A_Receber_PG;
    pg.First();
    EXPECT_EQ(pg.FieldByName("PARCELA_PG").AsInteger(), 1);
    // The highest number in use, not the number of the last row stored, which was 1. A payable
    // without payments gives 0.
    EXPECT_EQ(DMClient2->SelecionarLancamento_Receber_Cupom_PG_MAX(id, 1), 2);
    EXPECT_EQ(DMClient2->SelecionarLancamento_Pagar_Notas_PG_MAX(pagar(), 1), 0);
}

TEST_F(Lancamentos, TheMonthSummaryOwesWhatItsInstalmentsOwe)
{
    // A renegotiated instalment: fees and collection costs on top of its value.
    Receber r;
    r.totalPago = "40.00";
    const int id = receber(r);
    exec("update LANCAMENTO_A_RECEBER set TOTAL_JUROS = 3, TOTAL_OUTROS = 5, TOTAL_HONORARIOS = 10, TOTAL_DESCONTO = 1 "
         "where ID = ?",
         {id});
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PorID(id, 1));
    const Money devido = DMClient2->cdsLancamento_A_Receber->FieldByName("xTotalAPagar").AsMoney();
    const Money saldo = DMClient2->cdsLancamento_A_Receber->FieldByName("xSaldo").AsMoney();
    // 100 + 3 + 5 + 10 − 1 = 117 owed, less 40 paid leaves 77. These two are asserted first,
    // because the summary is then compared with them and not with numbers of its own.
    ASSERT_EQ(devido, Money(117));
    ASSERT_EQ(saldo, Money(77));

    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_ReceberResumoMes("and LANCAMENTO_A_RECEBER.ID_EMPRESA = 1"));
    TClientDataSet& resumo = *DMClient2->cdsConta_a_Receber_ResumoMes;
    // With a single instalment in the company, the one month row must equal that instalment field
    // by field.
    ASSERT_EQ(resumo.RecordCount(), 1);
    EXPECT_EQ(resumo.FieldByName("SOMAVALORPAGAR").AsMoney(), devido);
    EXPECT_EQ(resumo.FieldByName("SOMAVALORPAGO").AsMoney(), Money(40));
    EXPECT_EQ(resumo.FieldByName("SALDO").AsMoney(), saldo);
}

TEST_F(Lancamentos, MonthSummaryAndPaymentsGroupedByType)
{
    Receber r;
    r.totalPago = "30.00";
    receber(r);
    // The same object is reused, so each receber takes over what was changed before: the second
    // instalment is 50,50 unpaid in May, the third 50,50 unpaid in June.
    r.valor = "50.50";
    r.totalPago = "0";
    const int maio = receber(r);
    r.vencimento = QDate(2026, 6, 10);
    receber(r);
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_ReceberResumoMes("and LANCAMENTO_A_RECEBER.ID_EMPRESA = 1"));
    TClientDataSet& resumo = *DMClient2->cdsConta_a_Receber_ResumoMes;
    ASSERT_EQ(resumo.RecordCount(), 2);
    resumo.First();
    EXPECT_EQ(resumo.FieldByName("MES").AsInteger(), 5);
    // 100,00 + 50,50 in May, and with 30,00 paid 120,50 remain. June's instalment is in the other
    // month row.
    EXPECT_EQ(resumo.FieldByName("SOMAVALORORIGINAL").AsMoney(), Money::parse("150.50"));
    EXPECT_EQ(resumo.FieldByName("SOMAVALORPAGO").AsMoney(), Money(30));
    EXPECT_EQ(resumo.FieldByName("SALDO").AsMoney(), Money::parse("120.50"));
    EXPECT_EQ(resumo.FieldByName("CONTAQTD").AsInteger(), 2);

    pagamento(false, maio, {1, QDate(2026, 5, 20), "20.00", "1.00", "0.50"});
    exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {maio}));
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(QDate(2026, 5, 1), QDate(2026, 5, 31), {}));
    // The routine leaves its result in a dataset that DMClient2 points at, hence the check for
    // null before its fields are read.
    TClientDataSet* grupo = DMClient2->sds_Exec_2Camadas;
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->FieldByName("V_TIPODEPAGAMENTO").AsString(), "DINHEIRO");
    // May's cash payments: the first instalment's 30,00 (its payment row, on its due date 25/05)
    // and this 20,00.
    EXPECT_EQ(grupo->FieldByName("VVL_PAGO").AsMoney(), Money(50));
    EXPECT_EQ(grupo->FieldByName("VVL_JUROS").AsMoney(), Money(1));
    EXPECT_EQ(grupo->FieldByName("SOMAR_CAIXA").AsString(), "S");
    // This single day leaves out the 30,00 of 25 May, so the dataset holds the one payment of
    // 20,00.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_Periodo_PG(QDate(2026, 5, 20), QDate(2026, 5, 20), {}, {}));
    // The payment's value by itself: its interest of 1,00 and discount of 0,50 are not counted in.
    EXPECT_EQ(DMClient2->cdsConsulta_A_Receber_PG->FieldByName("xValor_Pago").AsMoney(), Money(20));
    // 50,50 less the 20,00 paid.
    EXPECT_EQ(DMClient2->cdsConsulta_A_Receber_PG->FieldByName("xSaldoAPagar").AsMoney(), Money::parse("30.50"));

    const int p = pagar();
    pagamento(true, p, {1, QDate(2026, 5, 21), "70.00", "0", "0"});
    exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Pagar, {p}));
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Pagar_Periodo_PG(QDate(2026, 5, 21), QDate(2026, 5, 21), {}, {}));
    EXPECT_EQ(DMClient2->cdsConsulta_A_Pagar_PG->FieldByName("xValor_Pago").AsMoney(), Money(70));
    EXPECT_EQ(DMClient2->cdsConsulta_A_Pagar_PG->FieldByName("V_TIPODEPAGAMENTO").AsString(), "DINHEIRO");
    ASSERT_TRUE(DMClient2->SelecionaResumoTipoPagtoContaPagarPagas(QDate(2026, 5, 1), QDate(2026, 5, 31), {}));
    EXPECT_EQ(DMClient2->sds_Con_2Camadas->FieldByName("VVL_PAGO").AsMoney(), Money(70));
    // A period without payments gives false but no dialog, as the check after it confirms. False
    // therefore does not always mean an error.
    EXPECT_FALSE(DMClient2->SelecionarLancamento_A_Pagar_Periodo_PG(QDate(2026, 6, 1), QDate(2026, 6, 30), {}, {}));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join(" / ").toStdString();
}

// ------------------------------------------------------------------ two stations, one instalment

// A station of its own: its data modules and connection, in the thread that uses them.
struct Estacao {
    // The order of these three matters. The client modules are given the address of the server,
    // and the second one that of the first, so each must be built after what it uses and is
    // destroyed before it.
    TDMServer server;
    TDMClient client{&server};
    TDMClient2 client2{&server, &client};
    // The recalculation takes the company from this field, and a new module has not been told
    // which one to use.
    Estacao() { client.idEmpresa_DM = 1; }

    // One settlement as one unit: the payment with the next number, its cash movement,
    // the recalculation. False when the database refused it (nothing of it stays).
    bool Liquida(int id, const QString& valor)
    {
        try {
            // The station names its own server, so that the transaction belongs to its connection
            // and not to the one the single-station tests use by default.
            TTransacao t(&server);
            // Asked for inside the transaction: the number is taken under the instalment's lock,
            // and it would be worthless if the lock were released before the payment is stored.
            const int parcela = client2.SelecionarLancamento_Receber_Cupom_PG_MAX(id, 1) + 1;
            const int mov = server.GenID("CAIXA_MOVIMENTO");
            // Each step runs only when the one before it succeeded. After a failure ok stays false
            // through the rest, and the whole unit is rolled back.
            bool ok = client2.Executa("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, "
                                      "VALOR_CREDITO, VALOR_DEBITO, TIPO) values (?, 1, 0, 0, current_timestamp, 'RECEBIMENTO', ?, 0, 'C')",
                                      {mov, valor}, "Teste");
            ok = ok && client2.Executa("insert into LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                                       "ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) "
                                       "values (?, 1, 1, 1, ?, ?, 0, '2026-05-20', ?)",
                                       {id, parcela, mov, valor}, "Teste");
            ok = ok && client2.RecalcularTotaisLancamento_A_Receber(id);
            if (!ok) { t.Rollback(); return false; }
            // Inside the try on purpose: a conflict that the database reports at commit also ends
            // as false, and the caller tries again.
            t.Commit();
            return true;
        } catch (const EKorva&) {
            return false;
        }
    }
};

// On the test server the instalment's tables alone (the columns the routines touch).
class LancamentosServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDatabase::ServerAvailable()) GTEST_SKIP() << "sem servidor Firebird de teste";
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Server);
        // The payment's identifier is filled by the trigger from its sequence, since the inserts
        // do not give one. The totals of the one instalment are left out of its insert and start
        // as null, so the first recalculation cannot count on a zero being there.
        db->Exec(QStringList{
            "CREATE TABLE LANCAMENTO_A_RECEBER (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_CLIENTE INTEGER NOT NULL, "
            "TIPO_LANCAMENTO CHAR(1) NOT NULL, NUM_NOTA INTEGER NOT NULL, PARCELA INTEGER NOT NULL, DT_VENCIMENTO DATE NOT NULL, "
            "VALOR NUMERIC(15,2) NOT NULL, DT_ULT_PAGTO DATE, TOTAL_PAGO NUMERIC(15,2), TOTAL_MULTA NUMERIC(15,2), "
            "TOTAL_JUROS NUMERIC(15,2), TOTAL_DESCONTO NUMERIC(15,2), TOTAL_OUTROS NUMERIC(15,2), TOTAL_HONORARIOS NUMERIC(15,2), QTD_PAGTOS INTEGER, "
            "DIAS_PG INTEGER, DATA_ALT TIMESTAMP, ENCARGO_JUROS NUMERIC(18,2), ENCARGO_HONORARIOS NUMERIC(18,2), "
            "ENCARGO_OUTROS NUMERIC(18,2), CONSTRAINT PK_LANCAMENTO_A_RECEBER PRIMARY KEY (ID, ID_EMPRESA))",
            "CREATE TABLE LANCAMENTO_A_RECEBER_PG (ID INTEGER NOT NULL PRIMARY KEY, ID_LANCAMENTO_A_RECEBER INTEGER NOT NULL, "
            "ID_EMPRESA INTEGER NOT NULL, ID_TIPO_PAGAMENTO INTEGER NOT NULL, ID_USUARIO INTEGER NOT NULL, "
            "PARCELA_PG INTEGER NOT NULL, ID_CAIXA_MOVIMENTO INTEGER NOT NULL, ID_CAIXA INTEGER NOT NULL, "
            "DT_PAGAMENTO DATE NOT NULL, VALOR NUMERIC(15,2) NOT NULL, VALOR_DESCONTO NUMERIC(15,2), VALOR_JUROS NUMERIC(15,2), "
            "VALOR_MULTA NUMERIC(15,2), VALOR_OUTROS NUMERIC(15,2), VALOR_HONORARIOS DECIMAL(12,2))",
            "CREATE SEQUENCE GEN_LANCAMENTO_A_RECEBER_PG_ID",
            "CREATE TRIGGER TR_LANCAMENTO_A_RECEBER_PG_BI FOR LANCAMENTO_A_RECEBER_PG ACTIVE BEFORE INSERT POSITION 0 AS "
            "BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_LANCAMENTO_A_RECEBER_PG_ID; END",
            "CREATE TABLE CAIXA_MOVIMENTO (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_CAIXA INTEGER NOT NULL, "
            "ID_PLANO_CONTA INTEGER NOT NULL, DATA_HORA TIMESTAMP, DESCRICAO VARCHAR(50) NOT NULL, VALOR_CREDITO DECIMAL(15,2), "
            "VALOR_DEBITO DECIMAL(15,2), TIPO CHAR(1), CONSTRAINT PK_CAIXA_MOVIMENTO PRIMARY KEY (ID, ID_EMPRESA))",
            "CREATE SEQUENCE GEN_CAIXA_MOVIMENTO_ID",
            "CREATE TABLE TIPOPAGAMENTO (ID INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(30) NOT NULL)",
            "INSERT INTO TIPOPAGAMENTO VALUES (1, 'DINHEIRO')",
            "INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, DT_VENCIMENTO, VALOR) "
            "VALUES (1, 1, 10, 'C', 100, 1, '2026-05-25', 100)",
        });
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
    }
    // The same reading as in the other fixture, without bound values: the first row as a list,
    // numerics as text.
    QVariantList linha(const QString& sql)
    {
        QSqlQuery q(DMServer->Conexao());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QVariantList out;
        if (q.next())
            for (int i = 0, n = q.record().count(); i < n; ++i) out << q.value(i);
        return out;
    }
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

TEST_F(LancamentosServidor, TwoStationsPayingOneInstalment)
{
    const int id = 1;
    // Both stations together pay 2 × 25 × 1,25 = 62,50, which stays below the 100,00 of the
    // instalment.
    constexpr int kPorEstacao = 25;
    // Shared by the two threads, hence atomic. They are captured by reference, so the threads have
    // to be joined before this function ends.
    std::atomic<int> recusadas{0}, prontas{0};
    // The station is built inside the thread, because a Qt database connection may be used only in
    // the thread that created it.
    auto estacao = [&] {
        Estacao e;
        e.client2.SelecionarLancamento_Receber_Cupom_PG(id, 1);  // connected and warmed up
        // Counted after the first query, so that the time to connect does not let one station
        // finish before the other begins.
        ++prontas;
        while (prontas.load() < 2) std::this_thread::yield();  // both stations start together
        // A refused settlement is repeated until 25 have gone through. The limit of 200 attempts
        // ends the loop if refusals never stop, and the counts below then fail instead of the test
        // hanging.
        for (int feitas = 0, tentativas = 0; feitas < kPorEstacao && tentativas < 200; ++tentativas) {
            if (e.Liquida(id, "1.25")) ++feitas;
            else ++recusadas;
        }
    };
    std::thread a(estacao), b(estacao);
    a.join();
    b.join();

    const QVariantList pg = linha("select count(*), count(distinct PARCELA_PG), max(PARCELA_PG), sum(VALOR) "
                                  "from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = 1");
    // The count, the distinct numbers and the highest number are all 50. Together they mean that
    // the payments are numbered 1 to 50 with no repeat and no gap.
    EXPECT_EQ(pg[0].toInt(), 2 * kPorEstacao);
    EXPECT_EQ(pg[1].toInt(), 2 * kPorEstacao);
    EXPECT_EQ(pg[2].toInt(), 2 * kPorEstacao);
    const QVariantList tot = linha("select TOTAL_PAGO, QTD_PAGTOS, DT_ULT_PAGTO from LANCAMENTO_A_RECEBER where ID = 1");
    // First against the payments really stored, then against 50 × 1,25 = 62,50. A recalculation
    // that missed the other station's payment would leave a lower total.
    EXPECT_EQ(Money::fromSqlText(tot[0].toString()), Money::fromSqlText(pg[3].toString()));
    EXPECT_EQ(Money::fromSqlText(tot[0].toString()), Money::parse("1.25").mul(2 * kPorEstacao));
    EXPECT_EQ(tot[1].toInt(), 2 * kPorEstacao);
    EXPECT_EQ(tot[2].toDate(), QDate(2026, 5, 20));
    // A refused settlement left no cash movement behind either.
    EXPECT_EQ(linha("select count(*) from CAIXA_MOVIMENTO")[0].toInt(), 2 * kPorEstacao);
    // Printed and not asserted: how often the stations collide depends on timing and differs from
    // run to run.
    std::cout << "liquidações recusadas e repetidas: " << recusadas.load() << std::endl;
}

}  // namespace
