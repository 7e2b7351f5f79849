// What the lots tests share: the finance fixture (new database, data modules with company 1 and
// operator 1, scripted dialogs, the audit log kept) on 15/04/2026, with the lots columns (the
// upgrade's lots step, as with the lots switch on) and the lots modules; two developments (1
// and 12) whose lots 23 and 3 both give the receivable number 123, three clients and helpers
// that write lots, receivables and their link rows.
#pragma once

#include "tests/finance/CaixaFixture.h"

#include "data/upgrade/uReestruturaDB.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "platform/Clock.h"
#include "platform/DataSetProvider.h"
#include "platform/Money.h"

#include <QSqlError>
#include <QSqlQuery>

namespace lotes_teste {

const QDate kHoje(2026, 4, 15);
constexpr int kAna = 301, kBruno = 302, kCarla = 303;

// Base for lots tests. SetUp builds from the bottom up: base fixture, fixed clock, lots tables,
// shared rows and only then the client modules; TearDown frees those modules before the base goes.
// The helpers insert rows directly by SQL, so a test arranges its data without passing through the
// code it examines.
class LotesTest : public financas_teste::FinancasTest {
protected:
    void SetUp() override
    {
        // This has to come first, because the steps below use DMClient, DMServer and the
        // connection that the base sets up.
        FinancasTest::SetUp();
        Clock::SetFixed(QDateTime(kHoje, QTime(10, 20, 30)));
        DMClient->bModuloLoteamento = true;
        {
            UpgradeSettings s;
            s.moduloLoteamento = true;
            TReestruturaDB passos(DMServer->Conexao(), QSqlDatabase(), s);
            // Only the lots step of the upgrade runs, on the server module's own connection. It
            // must precede the inserts into the LT_ tables.
            passos.ReestruturarLoteamento();
        }
        // Comes after the upgrade has changed the tables and before the client modules are created
        // on them.
        TDataSetProvider::EstruturaAlterada();
        // Clients and developments below refer to municipality 9001, and lots to salesman 7, so
        // these rows are written first.
        exec("insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (9001, 'CIDADE', 'SP', 'CIDADE')");
        exec("insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1) values (7, 1, 'CORRETOR', '1111')");
        // Written as update or insert because document type 1 may already be in the database; a
        // plain insert could then collide.
        exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'DUPLICATA') matching (ID)");
        cliente(kAna, "ANA");
        cliente(kBruno, "BRUNO");
        cliente(kCarla, "CARLA");
        exec("insert into LT_CARTORIO_RI (ID, ID_EMPRESA, NOME) values (1, 1, 'CARTORIO UNICO')");
        empreendimento(1, "JARDIM UM");
        empreendimento(12, "RECANTO DOZE");
        // Empties the audit log after the setup rows, so that what a test finds there comes from
        // its own actions.
        exec("delete from LOG");
        CreateLoteamentoClientModules();
    }
    void TearDown() override
    {
        FreeLoteamentoDataModules();
        FinancasTest::TearDown();
    }

    void cliente(int id, const char* nome)
    {
        exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
             "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, CPF) "
             "values (?, 1, ?, ?, 0, 0, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, '111.222.333-44')",
             {id, QString::fromLatin1(nome), QString::fromLatin1(nome) + " RAZAO"});
    }
    void empreendimento(int id, const char* nome)
    {
        // The development's financing rate is 1.25 while lote writes 0.9, so a test can tell which
        // of the two was used.
        exec("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ID_MUNICIPIO_ADM, TAXA_FINANCIAMENTO) "
             "values (?, 1, ?, 9001, 9001, 1.25)",
             {id, QString::fromLatin1(nome)});
    }
    // A lot of development `emp` sold to `cliente`.
    void lote(int emp, int id, int cliente, const char* status = "V", const char* valor = "50000.00", const char* entrada = "10000.00",
              const char* financiado = "40000.00", int parcelas = 40, const char* comissao = "5.00", int numero = 0,
              const char* quadra = "B")
    {
        // The defaults fit together: 50000 less 10000 down leaves 40000 financed, or 40
        // instalments of 1000 before interest. With numero 0 the lot number equals the ID. Amounts
        // are bound as text, so they never pass through a double.
        exec("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, ID_VENDEDOR, ID_CARTORIO_RI, DATA_VENDA, LOTE_NUM, "
             "QUADRA, VALOR_LOTE, STATUS, VALOR_ENTRADA, QUANTIDADE_PARCELAS, COMISSAO, VALOR_FINANCIADO, TAXA_FINANCIAMENTO) "
             "values (?, 1, ?, ?, 7, 1, '2026-01-10', ?, ?, ?, ?, ?, ?, ?, ?, 0.9)",
             {id, emp, cliente, numero ? numero : id, QString::fromLatin1(quadra), QString::fromLatin1(valor), QString::fromLatin1(status),
              QString::fromLatin1(entrada), parcelas, QString::fromLatin1(comissao), QString::fromLatin1(financiado)});
    }
    // A receivable with number `nota`; `pago` already paid; linked to (emp, lote) when given.
    int receber(qint64 nota, int cliente, const QDate& vencimento, const char* valor, const char* pago = "0", const char* tipo = "L",
                int emp = 0, int loteId = 0, int parcela = 1)
    {
        const int id = DMServer->GenID("LANCAMENTO_A_RECEBER");
        // The last payment date is null when pago is zero and otherwise the due date, so an unpaid
        // receivable does not look as if it had been paid.
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
             "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO, DT_ULT_PAGTO) "
             "values (?, 1, ?, 1, 0, 7, 1, ?, ?, ?, 40, '2026-01-10', ?, ?, 'DOC', ?, 0, 0, 0, 0, 0, 0, 'N', ?)",
             {id, cliente, QString::fromLatin1(tipo), nota, parcela, vencimento, QString::fromLatin1(valor), QString::fromLatin1(pago),
              Money::parse(QString::fromLatin1(pago)).isZero() ? QVariant(QMetaType::fromType<QDate>()) : QVariant(vencimento)});
        // Adds the payment records that belong to the paid total, so the total does not stand
        // alone on the receivable.
        exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}));
        // With emp 0 no link row is written. The receivable then has only its number to suggest a
        // lot, and 123 fits both developments.
        if (emp)
            exec("insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, ID_EMPREENDIMENTO, ID_LANCAMENTO_A_RECEBER, DATA_ALT) "
                 "values (1, ?, ?, ?, current_timestamp)",
                 {loteId, emp, id});
        return id;
    }

    // Another station, on its own connection `outra`, takes the whole payment of receivable
    // `id` (committed at once): the payment row and the paid total it makes.
    static void pagaNaOutraEstacao(const QSqlDatabase& outra, int id)
    {
        QSqlQuery pg(outra);
        // The insert runs before the update because it takes PARCELA_PG from the old QTD_PAGTOS
        // plus one. The payment ID is derived from the receivable: 42 gives 800042.
        pg.prepare("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                   "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) select 800000 + ID, ID, ID_EMPRESA, 1, 1, "
                   "coalesce(QTD_PAGTOS, 0) + 1, 0, 0, ?, VALOR from LANCAMENTO_A_RECEBER where ID = ?");
        pg.addBindValue(kHoje);
        pg.addBindValue(id);
        // ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling
        // test goes on after a failure here.
        ASSERT_TRUE(pg.exec()) << pg.lastError().text().toStdString();
        QSqlQuery q(outra);
        q.prepare("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR, QTD_PAGTOS = 1, DT_ULT_PAGTO = ? where ID = ?");
        q.addBindValue(kHoje);
        q.addBindValue(id);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        for (const QString& pg : korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}))
            ASSERT_TRUE(q.exec(pg)) << q.lastError().text().toStdString();
    }

    TDMLoteamentoClient& m() { return *DMLoteamentoClient; }
    // The lot list row of (development, lot), or fails the test.
    bool linha(TClientDataSet& ds, int emp, int id, const QString& distingue = QStringLiteral("Novo"))
    {
        // Stops on the matching row and leaves the dataset there, so campo can read its values
        // next. Without a match it returns false with the dataset at its end; the caller has to
        // check the result.
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("ID_EMPREENDIMENTO").AsInteger() == emp && ds.FieldByName("ID").AsInteger() == id
                && ds.FieldByName("DISTINGUE_UNIAO").AsString().trimmed() == distingue)
                return true;
        return false;
    }
    static Money M(const char* s) { return Money::parse(QString::fromLatin1(s)); }
    Money campo(TClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)).AsMoney(); }
};

}  // namespace lotes_teste
