// Received and own cheques, bank accounts, statement lines and daily balances: the
// returned cheque's totals, the calculated fields, the duplicate checks, the removal of a
// receipt's cheques, the rebuilding of daily balances and the reversal of a statement's
// payable payments, on a database of the current layout.
#include <gtest/gtest.h>

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/finance/SaldoBancario.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "tests/support/TitulosDeTeste.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace test_cheques {

// Both accounts are inserted by SetUp for company 1 at the same bank and agency: kConta is type
// 'C' with number 12345, kOutraConta type 'P' with number 99999. A test with two accounts can so
// tell a result that leaks from one into the other.
constexpr int kConta = 5;
constexpr int kOutraConta = 6;
constexpr int kFornecedor = 20;

// Dates of the tests fall mostly in March 2026, so a bare day number names them. The argument has
// to lie between 1 and 31; QDate would be invalid otherwise.
QDate dia(int d) { return QDate(2026, 3, d); }

// Each test starts from the rows SetUp inserts, adds its own through the helpers below, calls the
// data modules and reads the result back with plain SQL. The helpers write straight to the tables
// and leave totals, flags and balances as given, so a test can begin from stored values that don't
// match the rows behind them.
class Cheques : public ::testing::Test {
protected:
    // The order matters: the clock is fixed first, the rows go in next, then the data modules are
    // created, and only after that can DMClient and DMClient2 be used. The bank is inserted before
    // the accounts that name it.
    void SetUp() override
    {
        Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->Exec(QStringList{
            "insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) values (2, 'OUTRA LTDA', 'OUTRA', -1, "
            "'2026-01-01')",
            "update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S', UTILIZA_CAIXA_TESOURARIA = 'N' where ID_EMPRESA = 1",
            "insert into BANCO (ID, CODIGO, NOME) values (1, 341, 'ITAU')",
            QString("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA) "
                    "values (%1, 1, 1, 0, 'C', '0101', '12345', 'BUFFET')").arg(kConta),
            QString("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA) "
                    "values (%1, 1, 1, 0, 'P', '0101', '99999', 'BUFFET')").arg(kOutraConta),
            "insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S')",
            "update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) values (0, 1, 1, '2000-01-01', 'T') "
            "matching (ID, ID_EMPRESA)",
            "update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
            "values (0, 1, 0, 0, 'Não Movimenta Caixa') matching (ID, ID_EMPRESA)",
            "insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) values (2, 1, 'OUTRO', 'OUTRO', 'x', "
            "'2026-01-01')",
            QString("insert into FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, "
                    "ID_RAMO_ATUACAO, ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS) values (%1, 'FORNEC', 'FORNEC LTDA', 0, 'J', 0, 0, 1, "
                    "0, 1)").arg(kFornecedor),
        });
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
        // This comes after the update that sets SALVAR_LOG to 'S' for company 1. Several tests
        // below count the rows of LOG.
        ConfigGerais::Carrega(1);
        DMClient2->iEsperaSaldoRefeitoMs = 0;
    }
    // The clock and Qt's default locale belong to the whole process, not to the fixture. One test
    // switches to a comma locale, and without this reset the tests run after it would inherit that
    // locale and the fixed date.
    void TearDown() override
    {
        Clock::SetFixed(QDateTime());
        QLocale::setDefault(QLocale::c());
    }

    // Values are bound by position, in the order of the question marks. An ASSERT in a void helper
    // leaves only the helper: the failure is recorded, but the calling test goes on with its next
    // line.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Gives the first column of the first row. A failing statement and an empty result both give a
    // null QVariant, which count turns into 0 and texto into an empty string.
    QVariant valor(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        // Asks the driver to hand numbers over at full precision instead of rounding them through
        // a double, which matters for amounts of money.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec() || !q.next()) return QVariant();
        return q.value(0);
    }
    // The argument is whatever follows "from": a table, possibly with an alias, and its where
    // clause.
    int count(const QString& fromWhere, const QVariantList& values = {})
    {
        return valor("select count(*) from " + fromWhere, values).toInt();
    }
    QString texto(const QString& sql, const QVariantList& values = {}) { return valor(sql, values).toString(); }

    // Fixed values the tests rely on: the cheque number is 1000 + id (cheque 53 has 1053), the
    // term runs from 1 March to 1 April, 31 days, and the cheque is already flagged as returned
    // but not deposited, anticipated or passed on. The client is 10 and the salesperson 7, whether
    // or not such rows exist. The amount is passed as text, so no binary fraction comes in.
    void cheque(int id, int empresa, int numNota, int numOs = 0, const char* valor = "200.00")
    {
        exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, NUM_CONTA, "
             "CORRENTISTA, CPF, CNPJ, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NUM_NOTA, NUM_OS, CH_REPASSADO, CH_DEVOLVIDO, "
             "CH_ANTECIPADO, CH_DEPOSITADO) values (?, ?, 1, 10, 1, 7, '0202', '5555', 'MARIA', '111.222.333-44', '', 'F', ?, "
             "'2026-03-01', '2026-04-01', ?, ?, ?, 'N', 'S', 'N', 'N')",
             {id, empresa, 1000 + id, QString::fromLatin1(valor), numNota, numOs});
    }
    // Adds the return row of a cheque of company 1 with zero totals and QUITADO 'N'. It doesn't
    // touch the cheque itself, whose CH_DEVOLVIDO flag cheque() has already set.
    void devolvido(int id, const char* valor = "200.00")
    {
        exec("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, TOTAL_PAGO, "
             "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, QUITADO, QTD_PAGTOS) values (?, 1, 1, '2026-03-05', ?, 0, 0, 0, 0, 'N', 0)",
             {id, QString::fromLatin1(valor)});
    }
    // Stores the payment only. TOTAL_PAGO and the other totals of the return row stay as they were
    // until a test recalculates them or runs the statement from TotalPagoDosPagamentosDevolvido.
    void pagamentoDevolvido(int cheque, int parcela, const QDate& data, const char* valor, const char* juros)
    {
        exec("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO) "
             "values (?, 1, 1, 1, 0, 0, ?, ?, ?, ?, 0, 0)",
             {cheque, parcela, data, QString::fromLatin1(valor), QString::fromLatin1(juros)});
    }
    // TIPO follows from the credit text: exactly "0" makes a debit line, any other text a credit
    // line. A debit must therefore be given as "0", since "0.00" would be stored as type 'C'.
    void linha(int conta, const QDate& data, const char* credito, const char* debito, const char* conciliado)
    {
        exec("insert into BANCO_CONTA_EXTRATO (ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, "
             "ID_PLANO_CONTA, CONCILIADO) values (?, ?, 'DOC', 'LINHA', ?, ?, ?, 0, ?)",
             {conta, data, QString::fromLatin1(credito), QString::fromLatin1(debito),
              QString::fromLatin1(QString(credito) == "0" ? "D" : "C"), QString::fromLatin1(conciliado)});
    }
    // The statement debit `id` of account kConta the payments of a test point at.
    void debitoNoExtrato(int id, const char* valor)
    {
        exec("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, "
             "ID_PLANO_CONTA) values (?, ?, '2026-03-02', 'DOC', 'PAGAMENTO', 0, ?, 'D', 0)",
             {id, kConta, QString::fromLatin1(valor)});
    }
    // Writes a balance without looking at the statement lines, which lets a test plant a wrong
    // one, such as 999.00, and see whether a rebuild replaces it, removes it or leaves it.
    void saldo(int conta, const QDate& data, const char* valor)
    {
        exec("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (?, ?, ?)",
             {conta, data, QString::fromLatin1(valor)});
    }
    // The stored balances of the account, "dd:saldo" by date.
    QStringList saldos(int conta)
    {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // The cast to text keeps the decimals of the column, so a balance reads "70.00" and can be
        // compared as a string. Only the day of the date goes into the result, which is enough
        // while the rows of an account lie in one month.
        q.prepare("select DATA, cast(SALDO as varchar(20)) from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ? order by DATA");
        q.addBindValue(conta);
        q.exec();
        while (q.next()) l << QString::number(q.value(0).toDate().day()) + ":" + q.value(1).toString();
        return l;
    }
    // The payable starts with TOTAL_PAGO 100 and QTD_PAGTOS 1 although no payment row exists yet.
    // A test that expects other totals thus shows they were worked out again from the payments.
    int pagar()
    {
        const int id = DMServer->GenID("LANCAMENTO_A_PAGAR");
        exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
             "IND_AUTORIZACAO, TOTAL_PAGO, QTD_PAGTOS) values (?, 1, ?, 2, 0, 0, 1, 'D', '555', '1', 1, 1, '2026-03-01', "
             "'2026-03-10', 100, 'S', 100, 1)",
             {id, kFornecedor});
        return id;
    }
    // The instalment number is also the day of payment: instalment 2 is paid on 02/03/2026, so it
    // has to be a valid day of March. An extrato of 0 stands for a payment that didn't come from a
    // statement line. The totals of the payable are left alone.
    int pagamentoPagar(int lanc, int usuario, int extrato, const char* valor, int parcela)
    {
        const int id = DMServer->GenID("LANCAMENTO_A_PAGAR_PG");
        exec("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, "
             "VALOR_DESCONTO, VALOR_MULTA, VALOR_OUTROS, ID_BANCO_CONTA_EXTRATO) values (?, ?, 1, 1, ?, 0, 0, 0, 0, ?, ?, ?, 0, "
             "0, 0, 0, ?)",
             {id, lanc, usuario, parcela, dia(parcela), QString::fromLatin1(valor), extrato});
        return id;
    }

    // Declared before db, so it exists before SetUp runs and is destroyed after the database. It
    // records the messages and progress texts shown, which the tests read instead of a window.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

// ---------------------------------------------------------------- returned cheques

TEST_F(Cheques, ReturnedChequeTotalsComeFromItsOwnStoredPayments)
{
    // Cheque 50 gets two payments and 51 a single one with very different amounts, so totals taken
    // from the wrong cheque can't pass for the right ones.
    cheque(50, 1, 0);
    cheque(51, 1, 0);
    devolvido(50);
    devolvido(51);
    // The later payment is stored first: the last row read is not the latest payment.
    pagamentoDevolvido(50, 2, dia(12), "30.00", "2.00");
    pagamentoDevolvido(50, 1, dia(8), "50.00", "0");
    pagamentoDevolvido(51, 1, dia(15), "999.00", "9.00");
    // Only 51 has its paid total brought into line here. The return row of 50 still holds zeros,
    // so the values read for it further down can come only from the recalculation.
    exec(korva::test::TotalPagoDosPagamentosDevolvido({51}).value(0));

    // Another cheque's payments are what the dataset holds, and no return row is loaded. That
    // payment is then reversed: the dataset holds a row no longer stored, and 51 owes its whole
    // amount again.
    ASSERT_TRUE(DMClient->SelecionarChequeExternoDevolvido_PG(51));
    exec("delete from CHEQUE_EXTERNO_DEV_PAGTO where ID_CHEQUE_EXTERNO = 51");
    exec(korva::test::TotalPagoDosPagamentosDevolvido({51}).value(0));
    // By now the dataset still shows the payment of 51. Totals taken from it would be 999.00, 9.00
    // and 1; the stored rows of cheque 50 give 30.00 + 50.00 = 80.00 paid, 2.00 + 0 = 2.00 of
    // interest and 2 payments.
    ASSERT_TRUE(DMClient->RecalcularTotaisCheque_Externo_Devolvido(50));
    EXPECT_EQ(texto("select cast(TOTAL_PAGO as varchar(20)) || '|' || cast(TOTAL_JUROS as varchar(20)) || '|' || QTD_PAGTOS "
                    "from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = 50"),
              "80.00|2.00|2");
    // The latest date wins, not the last row stored: the payment of the 8th was inserted after the
    // one of the 12th.
    EXPECT_EQ(valor("select DT_ULT_PAGTO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = 50").toDate(), dia(12));
    // The highest instalment number among the payments of the cheque, here 2, again whatever the
    // order in which they were stored.
    EXPECT_EQ(DMClient->SelecionarCheque_Externo_Dev_PG_MAX(50), 2);

    // Both payments reversed: zeros, and the open balance is the cheque's amount again.
    exec("delete from CHEQUE_EXTERNO_DEV_PAGTO where ID_CHEQUE_EXTERNO = 50");
    ASSERT_TRUE(DMClient->RecalcularTotaisCheque_Externo_Devolvido(50));
    EXPECT_EQ(texto("select cast(TOTAL_PAGO as varchar(20)) || '|' || cast(TOTAL_JUROS as varchar(20)) || '|' || QTD_PAGTOS "
                    "from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = 50"),
              "0.00|0.00|0");
    // With no payment left the date goes back to null and doesn't keep the 12th from the previous
    // recalculation.
    EXPECT_TRUE(valor("select DT_ULT_PAGTO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = 50").isNull());
    ASSERT_TRUE(DMClient->SelecionarChequeExternoDevolvidoID(50));
    // xSaldo is a calculated field, so the return row has to be selected again before it shows the
    // new totals.
    EXPECT_EQ(DMClient->cdsCheque_Externo_Devolvido->FieldByName("xSaldo").AsMoney(), Money::parse("200.00"));
    // The other cheque's totals were not touched.
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = 51 and TOTAL_PAGO = 0"), 1);
}

// The first two loops call static functions and need no dataset; the last part reads the same kind
// of text through the calculated fields of a stored cheque.
TEST_F(Cheques, CalculatedTextsAndDiscountRate)
{
    struct Caso { const char* bruto; const char* liquido; const char* desagio; };
    // The rate is the discount as a percentage of the gross amount: (1000 - 950) / 1000 gives 5,
    // and 100 / 300 gives 33.3333, kept to four decimals. A gross amount of zero gives 0 rather
    // than a division by zero, and equal amounts give 0 as well.
    for (const Caso& c : {Caso{"1000.00", "950.00", "5"}, Caso{"0", "950.00", "0"}, Caso{"1000.00", "1000.00", "0"},
                          Caso{"300.00", "200.00", "33.3333"}})
        EXPECT_EQ(TDMClient2::Desagio(Money::parse(c.bruto), Money::parse(c.liquido)), Money::parse(c.desagio)) << c.bruto;
    struct Status { const char* letra; const char* texto; };
    // An unknown letter and an empty one both give an empty text, not an error.
    for (const Status& s : {Status{"A", "Ch.Aberto"}, Status{"C", "Ch.Compensado"}, Status{"S", "Ch.Sustado"},
                            Status{"X", "Ch.Cancelado"}, Status{"Z", ""}, Status{"", ""}})
        EXPECT_EQ(TDMClient2::TextoStatusChequeInterno(s.letra), QString::fromUtf8(s.texto)) << s.letra;

    // The flags and the holder's kind of a received cheque, through the dataset.
    cheque(52, 1, 0);
    // A fragment carries its SQL text together with the values to bind. This one begins with "
    // and", so it continues a where clause that is already there; the empty second fragment adds
    // nothing.
    ASSERT_TRUE(DMClient->SelecionarChequeExterno(SqlFragment(" and ID = ?", {52}), SqlFragment()));
    TClientDataSet& ds = *DMClient->cdsCheque_Externo;
    // The texts follow from what cheque() stores: PF_PJ 'F', CH_DEVOLVIDO 'S', CH_DEPOSITADO 'N'
    // and bank 1, which SetUp named ITAU.
    EXPECT_EQ(ds.FieldByName("xPF_PJ").AsString(), "P. Física");
    EXPECT_EQ(ds.FieldByName("xCH_Devolvido").AsString(), "Sim");
    EXPECT_EQ(ds.FieldByName("xDepositado").AsString(), "Não");
    EXPECT_EQ(ds.FieldByName("lookupBanco").AsString(), "ITAU");
}

// The document is the same cheque's whether it was typed in its mask or as bare digits, and
// whether the stored cheque holds it one way or the other.
TEST_F(Cheques, TheDuplicateCheckFindsTheDocumentHoweverItWasTyped)
{
    cheque(53, 1, 0);  // CPF stored in its mask
    cheque(54, 1, 0);
    // The CPF is emptied too, so cheque 54 can be found by its CNPJ alone.
    exec("update CHEQUE_EXTERNO set CPF = '', CNPJ = '11222333000181' where ID = 54");  // CNPJ stored bare
    struct Caso { const char* campo; const char* digitado; const char* numero; int achado; };
    // The first five rows have to find the cheque, with punctuation, blanks or neither. The last
    // three must not: one digit differs, one digit is lacking, and the right CNPJ comes with 1053,
    // the number of the other cheque.
    const Caso casos[] = {
        {"CPF", "111.222.333-44", "1053", 53}, {"CPF", "11122233344", "1053", 53}, {"CPF", " 111 222 333 44 ", "1053", 53},
        {"CNPJ", "11.222.333/0001-81", "1054", 54}, {"CNPJ", "11222333000181", "1054", 54},
        {"CPF", "11122233345", "1053", 0}, {"CPF", "1112223334", "1053", 0}, {"CNPJ", "11222333000181", "1053", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.digitado + " " + c.numero);
        dialogs->clear();
        // The result is true when a duplicate exists. The last argument is the ID of the cheque
        // being edited; 0 means a new one, so no stored cheque is left out of the search.
        EXPECT_EQ(DMClient->VerificaChequeExternoCadastrado(c.campo, c.digitado, "5555", "0202", c.numero, 1, 0), c.achado != 0);
        if (c.achado)
            EXPECT_TRUE(dialogs->lastText().startsWith("Cheque já cadastrado :\nID : " + QString::number(c.achado) + "\n"))
                << dialogs->lastText().toStdString();
    }
}

// Covers received cheques first and own cheques after them. Both checks take the ID of the record
// under edit as their last argument and show the duplicate they found in a message.
TEST_F(Cheques, DuplicateChecksIgnoreTheRecordItselfAndTakeOnlyDocumentColumns)
{
    cheque(53, 1, 0);
    // With 53 given as the record under edit, its own row doesn't count: the result is false and
    // no message appears. The same call with 0 finds it.
    EXPECT_FALSE(DMClient->VerificaChequeExternoCadastrado("CPF", "111.222.333-44", "5555", "0202", "1053", 1, 53));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(DMClient->VerificaChequeExternoCadastrado("CPF", "111.222.333-44", "5555", "0202", "1053", 1, 0));
    EXPECT_TRUE(dialogs->lastText().startsWith("Cheque já cadastrado :\nID : 53\nVencimento : ")) << dialogs->lastText().toStdString();
    EXPECT_TRUE(dialogs->lastText().contains("\nNome : MARIA"));
    dialogs->clear();
    // The first argument names a column, and a text that isn't a document column is answered with
    // a message. The result is false, the same as for no duplicate, so only the message tells the
    // two apart.
    EXPECT_FALSE(DMClient->VerificaChequeExternoCadastrado("CPF = CPF or 1", "x", "5555", "0202", "1053", 1, 0));
    EXPECT_TRUE(dialogs->sawText("Campo não permitido"));

    // An own cheque holds no agency or account number. It belongs to a cheque book, and the book
    // to kConta, whose agency 0101 and number 12345 are what the checks below pass in.
    exec("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) values (3, 1, ?, 1, 50)", {kConta});
    exec("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
         "NOMINAL_A, STATUS) values (30, 1, 3, 1, 7, '2026-03-01', '2026-03-09', 45.5, 'PADARIA', 'A')");
    dialogs->clear();
    EXPECT_FALSE(DMClient2->VerificaChequeTalaoCadastrado("7", "0101", "12345", 1, 30));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(DMClient2->VerificaChequeTalaoCadastrado("7", "0101", "12345", 1, 0));
    EXPECT_TRUE(dialogs->lastText().startsWith("Cheque já cadastrado :\nNumero : 7\n"));
    // A second row of the same cheque is named while the first one is edited.
    exec("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
         "NOMINAL_A, STATUS) values (31, 1, 3, 1, 7, '2026-03-01', '2026-03-19', 12, 'MERCADO', 'A')");
    // Row 30 is left out as the one under edit, yet row 31 has the same number in the same book,
    // so the answer is true and the message names the payee of row 31.
    EXPECT_TRUE(DMClient2->VerificaChequeTalaoCadastrado("7", "0101", "12345", 1, 30));
    EXPECT_TRUE(dialogs->lastText().contains("MERCADO")) << dialogs->lastText().toStdString();
    cheque(52, 1, 0);
    // Cheque 53 already has this number and gets a new holder's name; the next statement gives the
    // number to cheque 52 as well. From then on they agree in document, account, agency and
    // number, and a check made for either must name the other.
    exec("update CHEQUE_EXTERNO set NUM_CHEQUE = 1053, CORRENTISTA = 'MARIA 2' where ID = 53");
    exec("update CHEQUE_EXTERNO set NUM_CHEQUE = 1053 where ID = 52");
    EXPECT_TRUE(DMClient->VerificaChequeExternoCadastrado("CPF", "111.222.333-44", "5555", "0202", "1053", 1, 52));
    EXPECT_TRUE(dialogs->lastText().startsWith("Cheque já cadastrado :\nID : 53\n")) << dialogs->lastText().toStdString();
    EXPECT_TRUE(DMClient->VerificaChequeExternoCadastrado("CPF", "111.222.333-44", "5555", "0202", "1053", 1, 53));
    EXPECT_TRUE(dialogs->lastText().startsWith("Cheque já cadastrado :\nID : 52\n")) << dialogs->lastText().toStdString();
    // The cheques of the book due that day, and the cheque's status text.
    ASSERT_TRUE(DMClient2->SelecionaChequeInternoDoTalaoPorDescacao(3, dia(9), dia(9)));
    EXPECT_EQ(DMClient2->cdsCheque_Interno->FieldByName("xStatus").AsString(), "Ch.Aberto");
}

// The receipt number alone doesn't identify the cheques: it has to be taken together with the
// company, both for the deletion and for the audit rows.
TEST_F(Cheques, ReceiptChequesAreDeletedWithTheirAuditRows)
{
    // A receipt without cheques gives false and leaves no audit row. False here means that nothing
    // was deleted.
    EXPECT_FALSE(DMClient->ExcluirRegCupomCheques(900, 1));
    EXPECT_EQ(count("LOG"), 0);

    cheque(60, 1, 901);
    cheque(61, 1, 901, 0, "35.10");
    // ID 60 now exists in companies 1 and 2. A cheque's ID is unique only together with its
    // company, so a deletion by ID alone would take both.
    cheque(60, 2, 901);  // the same receipt number in another company stays
    ASSERT_TRUE(DMClient->ExcluirRegCupomCheques(901, 1));
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 901 and ID_EMPRESA = 1"), 0);
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_NOTA = 901 and ID_EMPRESA = 2"), 1);
    EXPECT_EQ(count("LOG where ACAO = 'D' and TABELA = 'Cheques Externos'"), 2);
    // The audit text is compared as a whole, uneven blanks before the equals signs included. Dates
    // are written day first, the amount 35.10 loses its last zero, an empty CNPJ leaves nothing
    // after its sign, and the cheque number is 1000 + 61.
    EXPECT_EQ(texto("select CAMPOS from LOG where CAMPOS like 'ID=61 %'"),
              "ID=61 | NUM_NOTA =901 | ID_EMPRESA =1 | ID_BANCO =1 | ID_USUARIO=1 | ID_CLIENTE =10 | ID_VENDEDOR =7 | "
              "EMISSAO =01/03/2026 | VENCIMENTO =01/04/2026 | VALOR=35.1 | CORRENTISTA =MARIA | CPF =111.222.333-44 | CNPJ = | "
              "NUM_CHEQUE =1061");

    // The service-order version keeps to the current company too.
    cheque(62, 1, 0, 77);
    cheque(62, 2, 0, 77);
    // Cheques of a service order are found through NUM_OS; their NUM_NOTA is 0. Of the two cheques
    // numbered 62 the one of company 2 has to remain.
    ASSERT_TRUE(DMClient->ExcluirRegOSCheques(77, 1));
    EXPECT_EQ(count("CHEQUE_EXTERNO where NUM_OS = 77"), 1);
    // The audit row of this route names NUM_OS where the receipt's names NUM_NOTA.
    EXPECT_EQ(count("LOG where CAMPOS like 'ID=62 | NUM_OS =77 | ID_EMPRESA =1 |%'"), 1);
}

// A sale's cheques go with their pass-on and return rows; one deposited, anticipated or
// with payments of its return keeps them all, with the message the cheque form gives.
TEST_F(Cheques, ASalesChequesGoWithTheirDetailsOrAllStay)
{
    // One starting state of the sale. preparo changes cheque 71 only, and mensagem also decides
    // which outcome the loop expects.
    struct Caso {
        const char* nome;
        const char* preparo;  // run on cheque 71 (empty: nothing)
        const char* mensagem; // empty: deleted
    };
    // Each obstacle is set alone. "depositado" adds the deposit row while the flag stays 'N', and
    // "marcado depositado" sets the flag without a row, so either is enough to keep the cheque.
    const Caso casos[] = {
        {"livre", "", ""},
        {"depositado", "insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, "
                       "DATA_DEPOSITO) values (71, 1, 1, 1, '2026-03-10')",
         "Atenção...\nEste Cheque foi Depositado e não pode ser excluído.\nEstorne o depósito antes de excluí-lo."},
        {"marcado depositado", "update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = 71",
         "Atenção...\nEste Cheque foi Depositado e não pode ser excluído.\nEstorne o depósito antes de excluí-lo."},
        {"antecipado", "update CHEQUE_EXTERNO set CH_ANTECIPADO = 'S' where ID = 71",
         "Atenção...\nEste Cheque foi Antecipado e não pode ser excluído.\nEstorne a antecipação antes de excluí-lo."},
        {"devolvido pago", "insert into CHEQUE_EXTERNO_DEV_PAGTO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                           "ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO) "
                           "values (71, 1, 1, 1, 0, 0, 1, '2026-03-06', 50, 0, 0, 0)",
         "Atenção...\nEste Cheque Devolvido possui pagamentos e não pode ser excluído.\nEstorne os pagamentos antes de excluí-lo."},
    };
    // Five states on two routes, ten runs in one test and on one database, so each run has to
    // clear what the one before it left.
    for (const bool os : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (os ? " (OS)" : " (cupom)"));
            // The detail rows are emptied before the cheques they belong to. LOG is emptied as
            // well, because the audit rows are counted anew in each run.
            for (const char* t : {"CHEQUE_EXTERNO_DEV_PAGTO", "CHEQUE_EXTERNO_DEPOSITADO", "CHEQUE_EXTERNO_REPASSADO",
                                  "CHEQUE_EXTERNO_DEVOLVIDO", "LOG"})
                exec(QString("delete from %1").arg(t));
            // The row with ID 0 is the system's placeholder, not a cheque of the test, and stays.
            exec("delete from CHEQUE_EXTERNO where ID <> 0");
            dialogs->clear();
            // Only one of the two numbers is set: 905 as the receipt for the first route, 78 as
            // the service order for the second. The other is 0.
            cheque(70, 1, os ? 0 : 905, os ? 78 : 0);
            cheque(71, 1, os ? 0 : 905, os ? 78 : 0);
            devolvido(70);
            devolvido(71);
            // The pass-on row belongs to cheque 70, while the obstacles are set on 71. When 71
            // blocks the deletion, 70 and its pass-on row have to stay as well, although nothing
            // stands in the way of 70 itself.
            exec("insert into CHEQUE_EXTERNO_REPASSADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_REPASSE, NOME_REPASSE) "
                 "values (70, 1, 1, '2026-03-04', 'JOSE')");
            // The first character is tested: in an empty string it is the terminating zero, so the
            // "livre" case runs nothing.
            if (*c.preparo) exec(c.preparo);
            // A payment of the return comes with the paid total it makes.
            exec(korva::test::TotalPagoDosPagamentosDevolvido({71}).value(0));

            const bool excluiu = os ? DMClient->ExcluirRegOSCheques(78, 1) : DMClient->ExcluirRegCupomCheques(905, 1);
            // With a message expected, both cheques, the pass-on row and both return rows must
            // still be there and no deletion may be logged. Without one, both cheques are gone and
            // each has left an audit row.
            if (*c.mensagem) {
                EXPECT_FALSE(excluiu);
                EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem));
                EXPECT_EQ(count("CHEQUE_EXTERNO where ID in (70, 71)"), 2);
                EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO"), 1);
                EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO"), 2);
                EXPECT_EQ(count("LOG where ACAO = 'D'"), 0);
            } else {
                EXPECT_TRUE(excluiu);
                EXPECT_EQ(count("CHEQUE_EXTERNO where ID in (70, 71)"), 0);
                EXPECT_EQ(count("LOG where ACAO = 'D'"), 2);
            }
            // Holds after either outcome: no detail row may point to a cheque that is gone. ID and
            // company are compared together, as the ID repeats between companies.
            for (const char* t : {"CHEQUE_EXTERNO_REPASSADO", "CHEQUE_EXTERNO_DEVOLVIDO", "CHEQUE_EXTERNO_DEPOSITADO",
                                  "CHEQUE_EXTERNO_DEV_PAGTO"})
                EXPECT_EQ(count(QString("%1 X where not exists (select 1 from CHEQUE_EXTERNO C where C.ID = X.ID_CHEQUE_EXTERNO "
                                        "and C.ID_EMPRESA = X.ID_EMPRESA)").arg(t)),
                          0)
                    << t;
        }
}

// The current layout comes with a row of ID 0 in each of these four tables. Deleting it through
// its dataset has to end in EAbort and a message, before anything reaches the database.
TEST_F(Cheques, PlaceholderRowsAreNeverDeleted)
{
    ASSERT_TRUE(DMClient->SelecionarChequeExterno(SqlFragment(" and ID = 0"), SqlFragment()));
    EXPECT_THROW(DMClient->cdsCheque_Externo->Delete(), EAbort);
    ASSERT_TRUE(DMClient2->SelecionarContaBancaria(SqlFragment(" where ID = 0")));
    EXPECT_THROW(DMClient2->cdsBanco_Conta->Delete(), EAbort);
    ASSERT_TRUE(DMClient2->SelecionaChequeTalao_Crud(SqlFragment(" where ID = 0")));
    EXPECT_THROW(DMClient2->cdsCheque_Talao->Delete(), EAbort);
    ASSERT_TRUE(DMClient2->SelecionaChequeInternoDoTalao(0));
    // The selection goes by cheque book, not by cheque, so the dataset is first moved to the row
    // with ID 0; Delete works on the current row.
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", 0));
    EXPECT_THROW(DMClient2->cdsCheque_Interno->Delete(), EAbort);
    EXPECT_TRUE(dialogs->sawText("registro padrão do sistema"));
    // One row from each of the four tables makes 4, so a single lost placeholder fails the test.
    EXPECT_EQ(count("BANCO_CONTA where ID = 0") + count("CHEQUE_TALAO where ID = 0") + count("CHEQUE_EXTERNO where ID = 0")
                  + count("CHEQUE_INTERNO where ID = 0"),
              4);
}

// A cheque must not drop out of the list because something it refers to has no row. An inner join
// to clients, cities or salespeople would lose one of these two cheques without any error.
TEST_F(Cheques, AChequeIsListedWhateverOfItsClientCityOrSalespersonIsMissing)
{
    // Client 10 and salesperson 7 are not registered here; client 11 has no registered city.
    db->Exec(QStringList{
        "insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (900001, 'CIDADE', 'SP', 'CIDADE')",
        "insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
        "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values "
        "(11, 1, 'BIA', 'BIA RAZAO', 0, 0, 987654, 'F', '1990-01-01', 'S', 900001, 900001, 0, 0, 0, 0, 1)",
    });
    cheque(80, 1, 0, 0, "120.00");
    // Cheque 81 came back for 40,00 and has 10,00 of it paid: 30,00 still to pay.
    cheque(81, 1, 0, 0, "40.00");
    // Client 11 exists but its city 987654 doesn't, so cheque 81 tests the missing city. Cheque 80
    // keeps client 10 and salesperson 7, neither of which has a row here.
    exec("update CHEQUE_EXTERNO set ID_CLIENTE = 11 where ID = 81");
    devolvido(81, "40.00");
    pagamentoDevolvido(81, 1, dia(9), "10.00", "0");
    exec(korva::test::TotalPagoDosPagamentosDevolvido({81}).value(0));
    // Used only in the text of the failure below: it tells whether a placeholder cheque was in the
    // table when the list was read.
    const int placeholder = count("CHEQUE_EXTERNO where ID = 0");

    ASSERT_TRUE(DMClient2->SelecionarCheque_Externo(SqlFragment(" and CHEX.ID_EMPRESA = ?", {1}), SqlFragment(" order by 1")));
    TClientDataSet& c = *DMClient2->cdsConsulta_Cheque_Externo;
    QStringList ids;
    for (c.First(); !c.Eof(); c.Next()) ids << c.FieldByName("ID").AsString();
    // The placeholder cheque, ID 0, must not be listed next to the real ones.
    EXPECT_EQ(ids, (QStringList{"80", "81"})) << "placeholder rows: " << placeholder;
    ASSERT_TRUE(c.Locate("ID", 81));
    EXPECT_EQ(c.FieldByName("CLIENTE_NOME").AsString(), "BIA");
    EXPECT_EQ(c.FieldByName("xSaldoPagar").AsMoney(), Money::parse("30.00"));

    // First and last day are the same, and both cheques fall due on it, so the limits of the
    // period are part of it.
    ASSERT_TRUE(DMClient2->SelecionarCheque_Externo_Periodo("CHEX.VENCIMENTO", QDate(2026, 4, 1), QDate(2026, 4, 1),
                                                            SqlFragment(" and CHEX.ID_EMPRESA = ?", {1}), SqlFragment()));
    EXPECT_EQ(c.RecordCount(), 2);
    ASSERT_TRUE(DMClient2->SelecionarCheque_Externo_Periodo_Pagto("CHEXDEVPG.DT_PAGAMENTO", dia(1), dia(31), SqlFragment(),
                                                                  SqlFragment()));
    // This list has one row per payment of a return, not per cheque. Cheque 80 has no payment and
    // so doesn't appear.
    EXPECT_EQ(DMClient2->cdsConsulta_Cheque_Ext_Pagto->RecordCount(), 1);
    EXPECT_EQ(DMClient2->cdsConsulta_Cheque_Ext_Pagto->FieldByName("xValorPago").AsMoney(), Money::parse("10.00"));
}

// Three cheques, each in a different state, pass through the consultations: 70 returned and partly
// paid, 71 anticipated at kOutraConta, 72 deposited at kConta. The sums further down depend on
// exactly these rows.
TEST_F(Cheques, ConsultationsJoinTheChequeDetailsAndSumThem)
{
    db->Exec(QStringList{
        "insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (900001, 'CIDADE', 'SP', 'CIDADE')",
        "insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1) values (7, 1, 'VENDEDORA', '1111')",
        "insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
        "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values "
        "(10, 1, 'ANA', 'ANA RAZAO', 0, 7, 900001, 'F', '1990-01-01', 'S', 900001, 900001, 0, 0, 0, 0, 1)",
    });
    cheque(70, 1, 0);
    cheque(71, 1, 0, 0, "1000.00");
    cheque(72, 1, 0, 0, "50.00");
    devolvido(70);
    pagamentoDevolvido(70, 1, dia(8), "50.00", "0");
    pagamentoDevolvido(70, 2, dia(12), "30.00", "2.00");
    // The payments were only inserted. Without this call the return row would still show zero
    // paid, and the balances expected below wouldn't come out.
    ASSERT_TRUE(DMClient->RecalcularTotaisCheque_Externo_Devolvido(70));
    // cheque() creates each cheque as returned, so that flag is taken back before the deposit is
    // marked. Cheque 71 gets the same treatment for its anticipation.
    exec("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'N', CH_DEPOSITADO = 'S' where ID = 72");
    exec("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_DEPOSITO) "
         "values (72, 1, 1, ?, '2026-03-10')", {kConta});
    exec("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'N', CH_ANTECIPADO = 'S' where ID = 71");
    exec("insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_ANTECIPADO, DIAS, "
         "TAXA_JUROS, VALOR_JUROS) values (71, 1, 1, ?, '2026-03-11', 21, 2.5, 50)", {kOutraConta});
    // Gross 1000 and net 950 agree with the 50 of interest in the anticipation row of the cheque,
    // so the figures expected for it, 950.00 net and a rate of 5, fit both rows.
    exec("insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, ID_PLANO_CONTA, DATA, ID_USUARIO, TIPO_RECEBIVEL, "
         "VALOR_BRUTO, VALOR_LIQUIDO) values (1, ?, 0, '2026-03-11', 1, 'CHEQUE ANTECIPADO', 1000, 950)", {kOutraConta});

    // The numbers after "order by" are positions in the select list. Adding or moving a column in
    // that query changes what the list is sorted by.
    ASSERT_TRUE(DMClient2->SelecionarCheque_Externo_Periodo("CHEX.VENCIMENTO", QDate(2026, 4, 1), QDate(2026, 4, 1),
                                                            SqlFragment(" and CHEX.ID_EMPRESA = ?", {1}),
                                                            SqlFragment(" order by 54, 51, 14, 1")));
    TClientDataSet& c = *DMClient2->cdsConsulta_Cheque_Externo;
    EXPECT_EQ(c.RecordCount(), 3);
    ASSERT_TRUE(c.Locate("ID", 70));
    // The 80.00 paid reduce the 200.00 of the cheque, and the 2.00 of interest are added to what
    // is owed: 200 - 80 + 2 = 122.
    EXPECT_EQ(c.FieldByName("xSaldoPagar").AsMoney(), Money::parse("122.00"));
    EXPECT_EQ(c.FieldByName("CLIENTE_CIDADE").AsString(), "CIDADE");
    EXPECT_EQ(c.FieldByName("xDevolvido").AsString(), "Sim");
    ASSERT_TRUE(c.Locate("ID", 71));
    EXPECT_EQ(c.FieldByName("xValorLiquidoAntecipacao").AsMoney(), Money::parse("950.00"));
    // From the anticipation on 11 March to the due date on 1 April there are 21 days.
    EXPECT_EQ(c.FieldByName("xPrazo_Ant").AsInteger(), 21);
    EXPECT_EQ(c.FieldByName("ANT_NUM_CONTA").AsString(), "99999");
    ASSERT_TRUE(c.Locate("ID", 72));
    EXPECT_EQ(c.FieldByName("DEP_NUM_CONTA").AsString(), "12345");
    // A cheque that wasn't anticipated shows -9999 here, a value no real term has; 0 could be
    // taken for a term of no days.
    EXPECT_EQ(c.FieldByName("xPrazo_Ant").AsInteger(), -9999);
    // The date field is given by name and has to be a known one. Another text is refused with a
    // message and false, and the query isn't run.
    EXPECT_FALSE(DMClient2->SelecionarCheque_Externo_Periodo("VENCIMENTO; delete from LOG", QDate(2026, 4, 1), QDate(2026, 4, 1),
                                                             SqlFragment(), SqlFragment()));
    EXPECT_TRUE(dialogs->sawText("Campo não permitido"));

    ASSERT_TRUE(DMClient2->SelecionarCheque_Externo_Periodo_Pagto("CHEXDEVPG.DT_PAGAMENTO", dia(1), dia(31), SqlFragment(),
                                                                  SqlFragment(" order by 56")));
    // Both payments of cheque 70 are listed separately; the dataset stands on the first, the 50.00
    // of the 8th.
    EXPECT_EQ(DMClient2->cdsConsulta_Cheque_Ext_Pagto->RecordCount(), 2);
    EXPECT_EQ(DMClient2->cdsConsulta_Cheque_Ext_Pagto->FieldByName("xValorPago").AsMoney(), Money::parse("50.00"));

    ASSERT_TRUE(DMClient2->SelecionarControle_Cheque_Externo_Periodo(dia(1), dia(31), SqlFragment(), SqlFragment(), 1));
    // The control selections below all fill this one dataset, so k shows whichever was run last.
    // Each count has to be read before the next selection.
    TClientDataSet& k = *DMClient2->cdsControle_Cheque_Externo;
    // One row for the anticipation and one for the deposit. The returned cheque 70 went through
    // neither and isn't listed.
    ASSERT_EQ(k.RecordCount(), 2);
    k.First();  // newest first: the anticipation of the 11th
    EXPECT_EQ(k.FieldByName("TIPOOPERACAO").AsString(), "Antecipado");
    EXPECT_EQ(k.FieldByName("xDesagio").AsMoney(), Money(5));
    k.Next();
    EXPECT_EQ(k.FieldByName("TIPOOPERACAO").AsString(), "Depositado");
    EXPECT_EQ(k.FieldByName("xTotalValorCheque").AsMoney(), Money::parse("50.00"));
    EXPECT_EQ(k.FieldByName("xDesagio").AsMoney(), Money());
    ASSERT_TRUE(DMClient2->SelecionarControle_Cheque_Externo(SqlFragment(" and CHEX.ID_EMPRESA = ?", {1}),
                                                             SqlFragment(" and CHEX.ID_EMPRESA = ?", {1}), SqlFragment(" order by 4")));
    EXPECT_EQ(k.RecordCount(), 2);
    ASSERT_TRUE(DMClient2->SelecionarControle_Cheque_Externo_Periodo_SoDeposito(dia(1), dia(31), SqlFragment(), 1));
    EXPECT_EQ(k.RecordCount(), 1);
    // The condition on ID keeps the placeholder row out of the count, which leaves the three
    // cheques of the test.
    ASSERT_TRUE(DMClient2->SelecionarCheque_Externo_ResumoMes(SqlFragment(" where ID_EMPRESA = ? and ID > 0", {1})));
    EXPECT_EQ(DMClient2->cdsCheque_Externo_ResumoMes->FieldByName("QTDCH").AsInteger(), 3);
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Cheque_Devolvido_PG_Agrupar(dia(1), dia(31), SqlFragment(" and CHE_PG.ID_EMPRESA = ?", {1})));
    // The grouped amount paid is 50.00 + 30.00; the 2.00 of interest aren't part of it.
    EXPECT_EQ(DMClient2->sds_Exec_2Camadas->FieldByName("VVL_PAGO").AsMoney(), Money::parse("80.00"));

    Money soma, pago, multa, juros, desconto;
    double prazo = 0, qtd = 0;
    // Leaving out the deposited cheque 72 gives 200.00 + 1000.00 = 1200.00 from two cheques, each
    // with a term of 31 days.
    ASSERT_TRUE(DMClient->PegaSomaChequeExterno(SqlFragment(" and ID > 0 and CH_DEPOSITADO <> 'S'"), soma, prazo, qtd));
    EXPECT_EQ(soma, Money::parse("1200.00"));
    EXPECT_EQ(qtd, 2);
    EXPECT_EQ(prazo, 31);
    // This query joins the cheque and its return row, so the conditions need the aliases ch and
    // chdev. Only cheque 70 meets them.
    ASSERT_TRUE(DMClient->PegaSomaChequeExternoDevolvido(SqlFragment(" and ch.CH_DEVOLVIDO = 'S' and chdev.QUITADO <> 'S'"), soma,
                                                         prazo, pago, multa, juros, desconto, qtd));
    EXPECT_EQ(soma, Money::parse("200.00"));
    EXPECT_EQ(pago, Money::parse("80.00"));
    EXPECT_EQ(juros, Money::parse("2.00"));
    EXPECT_EQ(qtd, 1);
}

// ---------------------------------------------------------------- daily balances

TEST_F(Cheques, TheAverageTermOfClientChequesKeepsItsFraction)
{
    // Terms of 31 and 30 days: 30.5 on average, in the sums and in the monthly summary.
    cheque(70, 1, 0);
    cheque(71, 1, 0);
    // Issued a day later and due on the same 1 April, cheque 71 has 30 days against the 31 of
    // cheque 70. An average worked out in whole numbers would give 30.
    exec("update CHEQUE_EXTERNO set EMISSAO = '2026-03-02', CH_DEVOLVIDO = 'N' where ID = 71");
    exec("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'N' where ID = 70");
    Money soma;
    double prazo = 0, qtd = 0;
    ASSERT_TRUE(DMClient->PegaSomaChequeExterno(SqlFragment(" and ID in (70, 71)"), soma, prazo, qtd));
    EXPECT_EQ(soma, Money::parse("400.00"));
    EXPECT_EQ(qtd, 2);
    EXPECT_DOUBLE_EQ(prazo, 30.5);
    // The second sum reads return rows, so both cheques get one and are marked as returned again.
    for (int id : {70, 71}) devolvido(id);
    exec("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'S'");
    Money pago, multa, juros, desconto;
    ASSERT_TRUE(DMClient->PegaSomaChequeExternoDevolvido(SqlFragment(" and ch.ID in (70, 71)"), soma, prazo, pago, multa, juros,
                                                         desconto, qtd));
    EXPECT_DOUBLE_EQ(prazo, 30.5);
    ASSERT_TRUE(DMClient2->SelecionarCheque_Externo_ResumoMes(SqlFragment(" where ID in (70, 71)")));
    EXPECT_DOUBLE_EQ(DMClient2->cdsCheque_Externo_ResumoMes->FieldByName("MEDIAPRAZO").AsFloat(), 30.5);
    EXPECT_TRUE(dialogs->shown.empty());
}

// Adds statement lines and deliberately wrong balances of 999.00 to both accounts. The wrong rows
// lie inside the period of 1 to 10 March and after it, which shows what a rebuild does with each:
// inside, a day without lines loses its row; later rows are written anew.
class Saldos : public Cheques {
protected:
    void SetUp() override
    {
        // The base goes first: linha and saldo need the database, the connection and the two
        // accounts.
        Cheques::SetUp();
        linha(kConta, dia(3), "100.00", "0", "S");
        linha(kConta, dia(7), "0", "30.00", "S");
        // Not reconciled, so this 50.00 belongs to the lines of the 7th but not to the stored
        // balance of that day.
        linha(kConta, dia(7), "50.00", "0", "N");
        linha(kConta, dia(15), "10.00", "0", "S");
        linha(kOutraConta, dia(4), "1234.50", "0", "S");
        saldo(kConta, dia(5), "999.00");       // a day of the period without lines
        saldo(kConta, dia(12), "999.00");      // after the period
        saldo(kOutraConta, dia(9), "999.00");  // the other account's period
        saldo(kOutraConta, dia(20), "999.00");
    }
};

TEST_F(Saldos, RebuildingAPeriodWritesTheReconciledBalanceOfEachDayWithLines)
{
    // Under a comma locale the balances are still stored as their values.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // For kConta the 3rd gives 100.00 and the 7th 100 - 30 = 70.00, without the unreconciled 50.
    // The 5th has no line and its row goes. The 12th lies after the period but carries the last
    // balance on, 70.00. The line of the 15th gets no row, being outside the period.
    ASSERT_TRUE(DMClient2->GravaSaldoContaDia(dia(1), dia(10), SqlFragment(" and bc.ID_EMPRESA = ?", {1}), false));
    EXPECT_EQ(saldos(kConta), (QStringList{"3:100.00", "7:70.00", "12:70.00"}));
    EXPECT_EQ(saldos(kOutraConta), (QStringList{"4:1234.50", "20:1234.50"}));
    // The last argument asks for the progress window; with false none is opened.
    EXPECT_TRUE(dialogs->progress.isEmpty());
    EXPECT_TRUE(dialogs->shown.empty());

    // Unlike the stored days, this balance counts unreconciled lines too: 100 - 30 + 50 + 10 =
    // 130.
    EXPECT_EQ(DMClient2->PegaSaldoConta(kConta), Money::parse("130.00"));
    EXPECT_EQ(DMClient2->PegaSaldoContaDia(kConta, dia(7)), Money::parse("70.00"));
    // No row exists for the 6th, so the balance of the closest earlier day, the 3rd, is given.
    EXPECT_EQ(DMClient2->PegaSaldoContaDia(kConta, dia(6)), Money::parse("100.00"));
    // The movement of one day takes all its lines, reconciled or not: 50 - 30 = 20.
    EXPECT_EQ(DMClient2->PegaValorCredDeb_Conta_Dia(kConta, dia(7)), Money::parse("20.00"));
    // Looks strictly before the date given: for the 7th it returns the balance of the 3rd, not the
    // one of the 7th itself. With nothing earlier, as for the 3rd, the result is zero.
    EXPECT_EQ(DMClient2->SelecionaUltimoSaldoContaDia(kConta, dia(7)), Money::parse("100.00"));
    EXPECT_EQ(DMClient2->SelecionaUltimoSaldoContaDia(kConta, dia(3)), Money());
    EXPECT_TRUE(DMClient2->VerSaldoContaDiaExiste(kConta, dia(7)));
    EXPECT_FALSE(DMClient2->VerSaldoContaDiaExiste(kConta, dia(5)));

    // One changed day is enough: the later balances follow.
    exec("update BANCO_CONTA_EXTRATO set CONCILIADO = 'S' where ID_BANCO_CONTA = ? and VALOR_CREDITO = 50", {kConta});
    // The 50.00 now counts: 100 - 30 + 50 = 120.00 on the 7th. The row of the 12th follows, though
    // the period is a single day, and the 3rd before it stays as it was.
    ASSERT_TRUE(DMClient2->GravaSaldoContaDia(dia(7), dia(7),
                                              SqlFragment(" and bc.ID = ? and bc.ID_EMPRESA = ?", {kConta, 1}), true));
    EXPECT_EQ(saldos(kConta), (QStringList{"3:100.00", "7:120.00", "12:120.00"}));
    EXPECT_EQ(dialogs->progressTexts,
              (QStringList{"Modulo - Contas Bancárias: Aguarde... refazendo o saldo do Período !!!",
                           "Modulo - Contas Bancárias: Saldo refeito com sucesso !!!"}));
    EXPECT_EQ(dialogs->progress.last(), "closed:Modulo - Contas Bancárias");

    // The reconciled lines only, as the account form rebuilds: a day of unreconciled lines
    // gets no row.
    exec("update BANCO_CONTA_EXTRATO set CONCILIADO = 'N' where ID_BANCO_CONTA = ? and DATA = ?", {kConta, dia(7)});
    // The extra condition on bce.CONCILIADO decides which lines make a day count. Both lines of
    // the 7th are now unreconciled, so its row goes, and the 12th falls back to the 100.00 of the
    // 3rd.
    ASSERT_TRUE(DMClient2->GravaSaldoContaDia(
        dia(1), dia(10), SqlFragment(" and bc.ID = ? and bc.ID_EMPRESA = ? and bce.CONCILIADO = 'S'", {kConta, 1}), false));
    EXPECT_EQ(saldos(kConta), (QStringList{"3:100.00", "12:100.00"}));

    // A period without lines: false, nothing written.
    EXPECT_FALSE(DMClient2->GravaSaldoContaDia(dia(21), dia(25), SqlFragment(" and bc.ID = ?", {kConta}), true));
    EXPECT_EQ(saldos(kConta), (QStringList{"3:100.00", "12:100.00"}));

    // ... and inside a caller's transaction it leaves the caller's own writes to commit.
    {
        // The rebuild runs inside this transaction and finds nothing to do. If it rolled back on
        // that path, the 101 written just above would be lost or the Commit would fail.
        TTransacao t(DMServer);
        ASSERT_TRUE(DMClient2->Executa("update BANCO_CONTA_SALDO_DIA set SALDO = 101 where ID_BANCO_CONTA = ? and DATA = ?",
                                       {kConta, dia(3)}, "teste"));
        EXPECT_FALSE(DMClient2->GravaSaldoContaDia(dia(21), dia(25), SqlFragment(" and bc.ID = ?", {kConta}), false));
        EXPECT_NO_THROW(t.Commit());
    }
    EXPECT_EQ(saldos(kConta), (QStringList{"3:101.00", "12:100.00"}));
    // The hand-typed 101 of the 3rd has shown what it had to: the account's books are put
    // back as the rebuild of that day writes them.
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dia(3), dia(3)));
}

// The accounts to rebuild can't be found from the lines of the period alone. One whose last line
// was deleted still has stored days there, and these have to be removed too.
TEST_F(Saldos, EveryAccountLosesTheBalanceOfADayWhoseLastLineWasRemoved)
{
    const SqlFragment daEmpresa(" and bc.ID_EMPRESA = ?", {1});
    ASSERT_TRUE(DMClient2->GravaSaldoContaDia(dia(1), dia(10), daEmpresa, false));
    ASSERT_EQ(saldos(kOutraConta), (QStringList{"4:1234.50", "20:1234.50"}));
    // The other account's only line of the period goes: its day there goes with it and the
    // later day follows, as when that account alone is rebuilt.
    exec("delete from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kOutraConta});
    EXPECT_TRUE(DMClient2->GravaSaldoContaDia(dia(1), dia(10), daEmpresa, false));
    // The 4th goes with its line. The 20th lies after the period, so its row stays and is worked
    // out again, to 0.00 as no line remains.
    EXPECT_EQ(saldos(kOutraConta), (QStringList{"20:0.00"}));
    EXPECT_EQ(saldos(kConta), (QStringList{"3:100.00", "7:70.00", "12:70.00"}));
    // No line left in the period at all: the stored days still go.
    exec("delete from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ? and DATA <= ?", {kConta, dia(10)});
    EXPECT_TRUE(DMClient2->GravaSaldoContaDia(dia(1), dia(10), daEmpresa, false));
    // The line of the 15th is still there but comes after the 12th, so it adds nothing to that
    // day's balance.
    EXPECT_EQ(saldos(kConta), (QStringList{"12:0.00"}));
    // ... and then there is nothing to rebuild.
    EXPECT_FALSE(DMClient2->GravaSaldoContaDia(dia(1), dia(10), daEmpresa, false));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Saldos, AFailingWriteFailsTheRebuildAndChangesNothing)
{
    exec("create exception E_SALDO_TESTE 'saldo recusado'");
    // Refuses only the row of 7 March. The balance of the 3rd could be written without trouble, so
    // the unchanged rows below show that one refused day undoes the whole rebuild, for both
    // accounts.
    exec("create trigger TR_SALDO_TESTE for BANCO_CONTA_SALDO_DIA active before insert position 9 as begin "
         "if (new.DATA = '2026-03-07') then exception E_SALDO_TESTE; end");
    // Asked for with the progress window. On failure the window must still be closed and the
    // success text must not appear.
    EXPECT_FALSE(DMClient2->GravaSaldoContaDia(dia(1), dia(10), SqlFragment(" and bc.ID_EMPRESA = ?", {1}), true));
    EXPECT_EQ(saldos(kConta), (QStringList{"5:999.00", "12:999.00"}));
    EXPECT_EQ(saldos(kOutraConta), (QStringList{"9:999.00", "20:999.00"}));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Grava Saldo da Conta Diário \":"));
    EXPECT_EQ(dialogs->progress.last(), "closed:Modulo - Contas Bancárias");
    EXPECT_FALSE(dialogs->progressTexts.join("|").contains("sucesso"));
    // With the refusal gone, the same rebuild replaces the hand-typed balances it left alone.
    exec("alter trigger TR_SALDO_TESTE inactive");
    ASSERT_TRUE(DMClient2->GravaSaldoContaDia(dia(1), dia(10), SqlFragment(" and bc.ID_EMPRESA = ?", {1}), false));
    EXPECT_EQ(saldos(kConta), (QStringList{"3:100.00", "7:70.00", "12:70.00"}));
}

TEST_F(Saldos, StatementLinesAndBalancesAreListed)
{
    // The balances listed are those the rebuild of the 4th to the 10th writes from the lines
    // (the 7th, and the 12th after it; the other account's 4th and 20th), not typed ones.
    ASSERT_TRUE(DMClient2->GravaSaldoContaDia(dia(4), dia(10), SqlFragment(" and bc.ID_EMPRESA = ?", {1}), false));
    ASSERT_TRUE(DMClient2->SelecionaContaBancoExtratoPeriodo(dia(7), dia(7), SqlFragment(" and BCE.ID_BANCO_CONTA = ?", {kConta})));
    TClientDataSet& ds = *DMClient2->cdsBanco_Conta_Extrato;
    // Both lines of the 7th are listed, since this selection doesn't filter by reconciliation;
    // each shows its own state in xConciliado.
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();  // ordered by credit: the debit line first
    EXPECT_EQ(ds.FieldByName("xTexto").AsString(), "Débito(s)");
    EXPECT_EQ(ds.FieldByName("xValor").AsMoney(), Money::parse("30.00"));
    EXPECT_EQ(ds.FieldByName("xConciliado").AsString(), "Conciliado");
    ds.Next();
    EXPECT_EQ(ds.FieldByName("xCredDeb").AsString(), "C");
    EXPECT_EQ(ds.FieldByName("xConciliado").AsString(), "A Conciliar");
    ASSERT_TRUE(DMClient2->SelecionaContaBancoSaldoPeriodo(dia(1), dia(31), SqlFragment(" and BC.ID = ?", {kConta})));
    EXPECT_EQ(DMClient2->cdsBanco_Conta_Saldos->RecordCount(), 2);
    EXPECT_EQ(DMClient2->cdsBanco_Conta_Saldos->FieldByName("NOME").AsString(), "ITAU");
    // The ID of a bank in the table and its code are different numbers: ID 1 has code 341. A code
    // that isn't registered gives 0.
    EXPECT_EQ(DMClient2->PegarCodigo_BancoPeloID(1), 341);
    EXPECT_EQ(DMClient2->PegarID_BancoPeloCodigo(341), 1);
    EXPECT_EQ(DMClient2->PegarID_BancoPeloCodigo(999), 0);
    ASSERT_TRUE(DMClient2->SelecionaDadosContaBancaria(kOutraConta));
    // The text comes from TIPO_CONTA 'P', which SetUp gives to kOutraConta only.
    EXPECT_EQ(DMClient2->cdsCheque_TalaoDados->FieldByName("xTipoConta").AsString(), "Conta Poupança");
    EXPECT_EQ(DMClient2->cdsCheque_TalaoDados->FieldByName("BANCO_NOME").AsString(), "ITAU");
}

// Clearing an own cheque changes that cheque and tells so; an identifier no cheque has changes
// nothing and is no success.
TEST_F(Cheques, ClearingAnOwnChequeIsASuccessOnlyWhenTheChequeExists)
{
    exec("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) values (3, 1, ?, 1, 50)", {kConta});
    exec("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
         "NOMINAL_A, STATUS) values (30, 1, 3, 1, 7, '2026-03-01', '2026-03-09', 45.5, 'PADARIA', 'A')");
    const QDateTime quando(dia(12), QTime(9, 0));
    // The unknown ID is tried first, while cheque 30 is still open, so the next check can show
    // that its status didn't move.
    EXPECT_FALSE(DMClient2->ConciliaChequeId_Banco_Conta_Extrato(999, quando));
    EXPECT_EQ(texto("select STATUS from CHEQUE_INTERNO where ID = 30").trimmed(), "A");
    EXPECT_TRUE(DMClient2->ConciliaChequeId_Banco_Conta_Extrato(30, quando));
    EXPECT_EQ(texto("select STATUS from CHEQUE_INTERNO where ID = 30").trimmed(), "C");
    // The status date is the moment passed in, the 12th, and not the fixed clock's 20th.
    EXPECT_EQ(valor("select DATA_STATUS from CHEQUE_INTERNO where ID = 30").toDate(), dia(12));
    EXPECT_TRUE(dialogs->shown.empty());
}

// ---------------------------------------------------------------- reversal of statement payments

TEST_F(Cheques, ReversingAnotherUsersStatementPaymentDeletesNothing)
{
    EXPECT_TRUE(DMClient2->ExtornarPagtoVindoExtrato(12345));  // a line without payments

    // User 1 is the one logged in. The first payment is his own and could be reversed, the second
    // belongs to user 2, so finding both still stored means that no payment was deleted ahead of
    // the refusal.
    const int lanc = pagar();
    debitoNoExtrato(77, "100.00");
    pagamentoPagar(lanc, 1, 77, "40.00", 1);
    pagamentoPagar(lanc, 2, 77, "60.00", 2);
    // A payment of another user ends in EAbort after two messages, while a database error in the
    // reversal only gives false. Callers have to be ready for both.
    EXPECT_THROW(DMClient2->ExtornarPagtoVindoExtrato(77), EAbort);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG where ID_BANCO_CONTA_EXTRATO = 77"), 2);
    EXPECT_EQ(count("LOG"), 0);
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].text, "Atenção...\nO USUÁRIO que baixou (Usuário Id:2) não é o mesmo que esta tentando Estornar.");
    EXPECT_EQ(dialogs->shown[1].text, ">>> Observação...\nAbra o Caixo do Usuário Id:2para efetuar o procedimento de Estorno.");
}

// One statement line can pay several payables. The payments to delete are found by
// ID_BANCO_CONTA_EXTRATO, and each payable they belonged to has its totals worked out again from
// what is left.
TEST_F(Cheques, ReversingAStatementRemovesEveryPaymentAndRecalculatesEachPayable)
{
    const int lanc1 = pagar();
    const int lanc2 = pagar();
    pagamentoPagar(lanc1, 1, 0, "25.00", 1);  // paid at the cash desk: stays
    pagamentoPagar(lanc1, 1, 88, "40.00", 2);
    pagamentoPagar(lanc2, 1, 88, "60.00", 3);
    ASSERT_TRUE(DMClient2->ExtornarPagtoVindoExtrato(88));
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG where ID_BANCO_CONTA_EXTRATO = 88"), 0);
    EXPECT_EQ(count("LOG where ACAO = 'D' and TABELA = 'Lancamento_A_Pagar_PG' and ID_USUARIO = 1"), 2);
    // The oldest audit row is that of the first payment deleted, instalment 2 of lanc1.
    // pagamentoPagar takes the day from the instalment, hence 02/03/2026, and the text ends with a
    // separator.
    const QString audit = texto("select first 1 CAMPOS from LOG order by ID");
    EXPECT_TRUE(audit.startsWith("ID:")) << audit.toStdString();
    EXPECT_EQ(audit.count(" | "), 11) << audit.toStdString();
    EXPECT_TRUE(audit.endsWith("PARCELA_PG:2 | DT_PAGAMENTO:02/03/2026 | ")) << audit.toStdString();
    // pagar stored 100 and 1. After the reversal lanc1 keeps only its cash payment, 25.00 and 1,
    // and lanc2 has none left, 0.00 and 0.
    EXPECT_EQ(texto("select cast(TOTAL_PAGO as varchar(20)) || '|' || QTD_PAGTOS from LANCAMENTO_A_PAGAR where ID = ?", {lanc1}),
              "25.00|1");
    EXPECT_EQ(texto("select cast(TOTAL_PAGO as varchar(20)) || '|' || QTD_PAGTOS from LANCAMENTO_A_PAGAR where ID = ?", {lanc2}),
              "0.00|0");
}

// Two payables share the line and the deletion of the second payment fails, after the first could
// already have been deleted, logged and taken off its total.
TEST_F(Cheques, AFailingReversalChangesNothing)
{
    const int lanc1 = pagar();
    const int lanc2 = pagar();
    debitoNoExtrato(88, "100.00");
    pagamentoPagar(lanc1, 1, 88, "40.00", 1);
    const int segundo = pagamentoPagar(lanc2, 1, 88, "60.00", 2);
    // Each payable's paid total is its one payment.
    for (const QString& sql : korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Pagar, {lanc1, lanc2})) exec(sql);
    exec("create exception E_PG_TESTE 'pagamento preso'");
    // The trigger blocks just this one payment by its ID, which is why pagamentoPagar returns it.
    // The payment of lanc1 can be deleted freely.
    exec(QString("create trigger TR_PG_TESTE for LANCAMENTO_A_PAGAR_PG active before delete position 9 as begin "
                 "if (old.ID = %1) then exception E_PG_TESTE; end").arg(segundo));
    EXPECT_FALSE(DMClient2->ExtornarPagtoVindoExtrato(88));
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG where ID_BANCO_CONTA_EXTRATO = 88"), 2);
    // The audit rows are undone together with the deletions, so the log never tells of a payment
    // that is still there.
    EXPECT_EQ(count("LOG"), 0);
    // The totals are those set from the payments above, 40.00 and 60.00, and neither the 100 of
    // pagar nor a recalculated zero.
    EXPECT_EQ(texto("select cast(TOTAL_PAGO as varchar(20)) || '|' || QTD_PAGTOS from LANCAMENTO_A_PAGAR where ID = ?", {lanc1}),
              "40.00|1");
    EXPECT_EQ(texto("select cast(TOTAL_PAGO as varchar(20)) || '|' || QTD_PAGTOS from LANCAMENTO_A_PAGAR where ID = ?", {lanc2}),
              "60.00|1");
}

}  // namespace test_cheques
