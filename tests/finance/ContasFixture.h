// What the bank-account tests share: the finance fixture with a bank, two accounts of
// company 1 (and one of company 2), a cheque book, the cash days opened on demand and
// helpers that write statement entries and read the stored balances.
#pragma once

#include "tests/finance/CaixaFixture.h"

#include <QDialog>

#include "data/finance/SaldoBancario.h"

namespace contas_teste {

using namespace financas_teste;

// Accounts 11 and 12 belong to company 1 and 13 to company 2, all at bank 1. kConta is also the
// account that conduz() of the receivables fixture picks when a test queues none.
constexpr int kConta = 11;
constexpr int kOutraConta = 12;
constexpr int kContaOutraEmpresa = 13;

// Each layer of fixtures above this one calls its parent's SetUp first and builds on these rows.
// The helpers name many of them by literal id (company 1, payable 500, payment type 1, cash day
// 0), so an id changed in SetUp has to be changed in the helpers too.
class ContasTest : public FinancasTest {
protected:
    void SetUp() override
    {
        FinancasTest::SetUp();
        // An update that matches no row raises no error, so the settings row of company 1 has to
        // exist by now: FinancasTest::SetUp() runs first.
        exec("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N', BANCO_CONTA_CONCILIAR = 'S', "
             "INSERIR_CHEQUE_NO_EXTRATO_AUTO = 'N', SUBTRAIR_CHEQUE_PRE = 'N', CONTA_PAGAR_ID_PLANO_CONTA = 6 where ID_EMPRESA = 1");
        exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) values (2, 'OUTRA LTDA', 'OUTRA', -1, "
             "'2026-01-01')");
        exec("insert into BANCO (ID, CODIGO, NOME) values (1, 341, 'ITAU')");
        conta(kConta, 1, "12345");
        conta(kOutraConta, 1, "99999");
        conta(kContaOutraEmpresa, 2, "55555");
        // Cash day 0 and movement 0 are the rows pagamento() refers to with its zero ids. "update
        // or insert ... matching" accepts a database that already holds them, where a plain insert
        // would hit a duplicate key.
        exec("update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) values (0, 1, 1, '2000-01-01', 'T') "
             "matching (ID, ID_EMPRESA)");
        exec("update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
             "values (0, 1, 0, 0, 'Não Movimenta Caixa') matching (ID, ID_EMPRESA)");
        exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S')");
        exec("insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (9001, 'CIDADE', 'SP', 'CIDADE')");
        exec("insert into FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, "
             "ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS) values (77, 'FORNEC', 'FORNEC LTDA', 0, 'J', 0, 0, 9001, 0, 1)");
        // Payable 500, worth 100 and authorised, is the title that pagamento() below pays.
        exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
             "IND_AUTORIZACAO) values (500, 1, 77, 2, 0, 0, 1, 'D', '555', '1', 1, 1, '2026-05-01', '2026-05-10', 100, 'S')");
        ConfigGerais::Carrega(1);
        DMClient2->iEsperaSaldoRefeitoMs = 0;
    }
    // The id comes from the caller, not from GenID, so an id can be used once per database.
    void conta(int id, int empresa, const char* numero)
    {
        exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA, ATIVA) "
             "values (?, 1, ?, 0, 'C', '0101', ?, 'BUFFET ALEGRIA', 'S')",
             {id, empresa, QString::fromLatin1(numero)});
    }
    // A column name cannot be a bound parameter, so it is joined into the text while the value is
    // bound. The reload makes the change visible to code that reads the loaded settings.
    void configura(const QString& coluna, const QString& valor)
    {
        exec("update CONFIGURACOES_GERAIS set " + coluna + " = ? where ID_EMPRESA = 1", {valor});
        ConfigGerais::Carrega(1);
    }
    // TIPO follows the credit alone: credit "0" with debit "50.00" gives "D", any credit other
    // than zero gives "C", and two zeros give "D". The helper inserts the entry and does not
    // itself ask for the day's stored balance to be recomputed.
    int lancamento(int conta, const QDate& data, const char* credito, const char* debito, const char* conciliado = "S",
                   int cheque = 0, const char* descricao = "LANCAMENTO")
    {
        const int id = DMServer->GenID("BANCO_CONTA_EXTRATO");
        exec("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, "
             "ID_PLANO_CONTA, CONCILIADO, NUM_CHEQUE) values (?, ?, ?, 'DOC', ?, ?, ?, ?, 5, ?, ?)",
             {id, conta, data, QString::fromUtf8(descricao), QString::fromLatin1(credito), QString::fromLatin1(debito),
              Money::parse(QString::fromLatin1(credito)).isZero() ? "D" : "C", QString::fromLatin1(conciliado), cheque});
        return id;
    }
    // Removes every statement entry of company 1 the way the bank account form does, each
    // with its day's stored balance recomputed.
    void excluiExtrato()
    {
        // The ids are gathered before the first removal, so the loop does not delete from the
        // table its own query is still reading.
        QList<int> ids;
        QSqlQuery q(DMServer->Conexao());
        q.exec("select e.ID from BANCO_CONTA_EXTRATO e join BANCO_CONTA c on c.ID = e.ID_BANCO_CONTA where c.ID_EMPRESA = 1");
        while (q.next()) ids << q.value(0).toInt();
        q.finish();
        // ASSERT_TRUE leaves just this method on a failure: the remaining entries stay and the
        // calling test carries on.
        for (int id : ids) ASSERT_TRUE(SaldoBancario::ExcluiLancamento(id, 1)) << id;
    }
    int talao(int conta, int inicio, int fim)
    {
        const int id = DMServer->GenID("CHEQUE_TALAO");
        exec("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM, DATA_RECEBIDO) values (?, 1, ?, ?, ?, ?)",
             {id, conta, inicio, fim, kHoje});
        return id;
    }
    // `talao` is an id returned by talao(), and `numero` is not checked against that book's range.
    // ChequesRecebidosTest declares another cheque(), which hides this one in the fixtures derived
    // from it.
    int cheque(int talao, int numero, const char* valor, int extrato = 0, const char* status = "A")
    {
        const int id = DMServer->GenID("CHEQUE_INTERNO");
        exec("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
             "NOMINAL_A, STATUS, ID_BANCO_CONTA_EXTRATO) values (?, 1, ?, 1, ?, ?, ?, ?, 'FORNECEDOR', ?, ?)",
             {id, talao, numero, kHoje, kHoje, QString::fromLatin1(valor), QString::fromLatin1(status), extrato});
        return id;
    }
    // Each call adds a payment of 100 as instalment 1 of payable 500, so two calls make 200 paid
    // on a title of 100.
    void pagamento(int usuario, int extrato, int chequeInterno = 0)
    {
        exec("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
             "ID_BANCO_CONTA_EXTRATO) values (?, 500, 1, 1, ?, 0, 6, 0, ?, 1, ?, 100, ?)",
             {DMServer->GenID("LANCAMENTO_A_PAGAR_PG"), usuario, chequeInterno, kHoje, extrato});
        // Built for title 500 and run after the insert, because it works from the payment rows.
        exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Pagar, {500}));
    }
    // The stored balances of the account, "dd/mm:saldo".
    QStringList saldos(int conta)
    {
        // The database turns the balance into text, so expected strings need the decimals of the
        // column. The year is dropped; the order still follows the full date.
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        q.prepare("select DATA, cast(SALDO as varchar(20)) from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ? order by DATA");
        q.addBindValue(conta);
        q.exec();
        while (q.next()) l << q.value(0).toDate().toString("dd/MM") + ":" + q.value(1).toString();
        return l;
    }
    QStringList mensagens() const
    {
        // Keeps the order of display and leaves out the other kinds of dialog. Nothing is cleared
        // here, so a second call returns the earlier messages again.
        QStringList l;
        for (const auto& s : dialogs.service->shown)
            if (s.kind == "message" || s.kind == "panel") l << s.text;
        return l;
    }
};

}  // namespace contas_teste
