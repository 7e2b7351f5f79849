// The settlement rule on the payables side and the payable settlement dialog.
#include "tests/finance/PagarFixture.h"

#include <QTest>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "finance/PainelPagamentoPagar.h"
#include "finance/uLancamentosAPagarBaixa.h"
#include "platform/Screenshot.h"

using namespace pagar_teste;
using BaixaReceber::Carteira;

namespace {

// Adds nothing to the fixture; it only gives the payables tests a suite name of their own. The
// database, the scripted dialogs and helpers such as pagar and pagamentoPagar come from PagarTest.
class PagarBaixa : public PagarTest {};

// Needs no fixture: Saldado is called with a bare amount, without a database or dialogs.
TEST(PagarRegra, ABalanceUnderHalfACentCountsAsSettled)
{
    // The limit lies at half a cent: 0.004 still counts as settled, while exactly 0.005 is open. A
    // negative balance, as after paying too much, is settled too.
    const struct { const char* saldo; bool saldado; } casos[] = {
        {"0.004", true}, {"0", true}, {"-1.00", true}, {"0.005", false}, {"0.01", false}};
    for (const auto& c : casos) EXPECT_EQ(BaixaReceber::Saldado(Money::parse(c.saldo)), c.saldado) << c.saldo;
}

// Confere judges a payment before anything is written; the test changes one Pagamento step by step
// and asks again after each change.
TEST_F(PagarBaixa, TheAmountAndTheSumDueAreComparedCutToTwoDecimals)
{
    const int id = pagar(kHoje);
    auto p = pagamentoPagar(id, kHoje, kHoje, "100.01");
    // Interest of 0.019 puts the sum due at 100.019, which is cut to 100.01. Rounding would give
    // 100.02 and let the next amount through, so 100.02 is the value that tells cutting from
    // rounding.
    p.encargos.juros = Money::parse("0.019");  // due 100.019
    EXPECT_TRUE(BaixaReceber::Confere(p));
    p.valor = Money::parse("100.02");
    EXPECT_FALSE(BaixaReceber::Confere(p));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nPara pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa.");
    // The receivable side keeps comparing the exact figures.
    p.carteira = Carteira::Receber;
    p.valor = Money::parse("100.019");
    EXPECT_TRUE(BaixaReceber::Confere(p));
    // Cut to cents, 100.0191 would become 100.01 and pass. It is refused here because the
    // receivable side sees it exceed 100.019 by 0.0001.
    p.valor = Money::parse("100.0191");
    EXPECT_FALSE(BaixaReceber::Confere(p));
}

// Two payables are paid in turn, so a number counted over the whole table, and not per payable,
// would show up as a wrong PARCELA_PG.
TEST_F(PagarBaixa, ACashPaymentIsADebitOfItsAccountNumberedWithinItsPayable)
{
    const int id = pagar(kHoje);
    const int outro = pagar(kHoje);
    int pg1 = 0, pg2 = 0, pgOutro = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "30.00"), &pg1)) << mensagens().join('|').toStdString();
    // The other payable is paid between the two payments of the first. It gets number 1 again, and
    // the first one's next payment still gets 2.
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(outro, kHoje, kHoje, "10.00"), &pgOutro));
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje.addDays(3), "20.00"), &pg2));
    EXPECT_EQ(pg("PARCELA_PG", pg1).toInt(), 1);
    EXPECT_EQ(pg("PARCELA_PG", pgOutro).toInt(), 1);
    EXPECT_EQ(pg("PARCELA_PG", pg2).toInt(), 2);
    EXPECT_EQ(pg("DIAS_PG", pg1).toInt(), 0);
    // DIAS_PG is signed: two equal dates store 0, and the payment whose dates lie three days apart
    // stores -3.
    EXPECT_EQ(pg("DIAS_PG", pg2).toInt(), -3);
    EXPECT_EQ(pg("ID_PLANO_CONTA", pg1).toInt(), 6);
    // Zero stands for no statement entry, which is how a cash payment is told from a bank one in
    // the payment row.
    EXPECT_EQ(pg("ID_BANCO_CONTA_EXTRATO", pg1).toInt(), 0);
    // The payment row carries the ID of its cash movement, and the amount and the account plan are
    // then checked on that linked row.
    const int mov = pg("ID_CAIXA_MOVIMENTO", pg1).toInt();
    EXPECT_EQ(money("select VALOR_DEBITO from CAIXA_MOVIMENTO where ID = ?", {mov}), Money::parse("30.00"));
    EXPECT_EQ(money("select VALOR_CREDITO from CAIXA_MOVIMENTO where ID = ?", {mov}), Money());
    EXPECT_EQ(value("select ID_PLANO_CONTA from CAIXA_MOVIMENTO where ID = ?", {mov}).toInt(), 6);
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("50.00"));
    EXPECT_EQ(value("select QTD_PAGTOS from LANCAMENTO_A_PAGAR where ID = ?", {id}).toInt(), 2);
    // 30.00 and 20.00 paid out of 100.00 leave 50.00, so the balance is read back from the totals
    // the two payments wrote.
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id, Carteira::Pagar), Money::parse("50.00"));
    EXPECT_TRUE(logs("I").contains("Lancamento_A_Pagar_PG:ID Inseridos: ID:" + QString::number(pg1)));
}

// A payable's number is a key within its company: settling the current company's payable sums
// and writes its own totals only, whether the payments list is reloaded or the database sums,
// and another company's payable of the same number keeps its 25,00 paid by its one payment.
TEST_F(PagarBaixa, AnotherCompanysPayableOfTheSameNumberKeepsItsTotals)
{
    // The payment written by hand for company 2 below names cash 0 and movement 0, so those rows
    // are set up for that company first. "update or insert ... matching" makes the statement work
    // whether or not they exist already.
    exec("update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) values (0, 2, 1, '2000-01-01', 'T') "
         "matching (ID, ID_EMPRESA)");
    exec("update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
         "values (0, 2, 0, 0, 'Não Movimenta Caixa') matching (ID, ID_EMPRESA)");
    // The totals can be obtained in two ways, chosen by recarregaPagamentos. Each way has to keep
    // to the current company, so the whole case runs once for each, on a new payable.
    for (const bool recarrega : {true, false}) {
        SCOPED_TRACE(recarrega ? "lista recarregada" : "somado pelo banco");
        const int id = pagar(kHoje);
        // Company 2 gets a payable with the very ID just given to company 1. Its total of 25, its
        // one payment and its date two days back agree with the payment row inserted next.
        exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
             "NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, DT_ULT_PAGTO, "
             "IND_AUTORIZACAO) values (?, 2, 77, 2, 0, 0, 1, 'D', '999', '0', 1, 1, '2026-05-01', ?, 100, 'NF-2', 25, 0, 0, 0, "
             "0, 1, ?, 'S')",
             {id, kHoje, kHoje.addDays(-2)});
        exec("insert into LANCAMENTO_A_PAGAR_PG (ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, "
             "VALOR_DESCONTO, VALOR_MULTA, VALOR_OUTROS) values (?, 2, 1, 1, 0, 0, 0, 0, 1, ?, 25, 0, 0, 0, 0)",
             {id, kHoje.addDays(-2)});
        auto p = pagamentoPagar(id, kHoje, kHoje, "30.00");
        p.recarregaPagamentos = recarrega;
        int pgId = 0;
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p, &pgId)) << mensagens().join('|').toStdString();
        // A sum taken by ID alone would mix the companies: 30.00 + 25.00 = 55.00 in two payments.
        // Kept apart, company 1 has 30.00 in one payment.
        EXPECT_EQ(money("select TOTAL_PAGO from LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = 1", {id}), Money::parse("30.00"));
        EXPECT_EQ(value("select QTD_PAGTOS from LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = 1", {id}).toInt(), 1);
        EXPECT_EQ(money("select TOTAL_PAGO from LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = 2", {id}), Money::parse("25.00"));
        EXPECT_EQ(value("select QTD_PAGTOS from LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = 2", {id}).toInt(), 1);
        // The last payment date is the sharpest sign here: a write that reached company 2 would
        // replace the date two days back with today's.
        EXPECT_EQ(value("select DT_ULT_PAGTO from LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = 2", {id}).toDate(),
                  kHoje.addDays(-2));
    }
}

// Numbers of reversed payments leave gaps that are not filled, so a number in use is never given
// out twice within the payable.
TEST_F(PagarBaixa, TheNextNumberIsTheHighestPlusOneAfterAReversal)
{
    const int id = pagar(kHoje);
    int pg1 = 0, pg2 = 0, pg3 = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "10.00"), &pg1));
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "10.00"), &pg2));
    // A reversal asks for a supervisor password, and the scripted dialogs answer from this list.
    // It has to be filled before the call.
    dialogs->supervisorPasswords = {kSenha};
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg1, Carteira::Pagar)) << mensagens().join('|').toStdString();
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "10.00"), &pg3));
    // With payment 1 gone, one row numbered 2 remains. Counting rows and adding one would give 2
    // again; the highest number plus one gives 3.
    EXPECT_EQ(pg("PARCELA_PG", pg3).toInt(), 3);
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("20.00"));
    // The deleted row is written to the log field by field, starting with its ID, so the reversed
    // payment can still be traced. The last "D" entry is the one for this reversal.
    const QStringList d = logs("D");
    ASSERT_FALSE(d.isEmpty());
    EXPECT_TRUE(d.last().startsWith("Lancamento_A_Pagar_PG:ID:" + QString::number(pg1) + " | ID_LANCAMENTO_A_PAGAR:"))
        << d.last().toStdString();
    EXPECT_TRUE(d.last().contains("| DT_PAGAMENTO:12/05/2026 | ")) << d.last().toStdString();
}

// Follows one payment through the statement, the day balance and the cash book, first when paid
// and then when reversed.
TEST_F(PagarBaixa, ABankPaymentLinksItsDebitAndTheReversalTakesItBack)
{
    // A credit of 500.00 opens the account, so the debit of the payment is visible in the day
    // balance as 500.00 - 100.00 = 400.00.
    lancamento(kConta, kHoje, "500.00", "0");
    const int id = pagar(kHoje);
    // Queues the answer to the question where the money comes from: 1 is the bank and 0 the cash.
    destinos = {1};
    int pgId = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "100.00"), &pgId))
        << mensagens().join('|').toStdString();
    const int extrato = pg("ID_BANCO_CONTA_EXTRATO", pgId).toInt();
    ASSERT_GT(extrato, 0);
    EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {extrato}), Money::parse("100.00"));
    EXPECT_EQ(value("select ID_PLANO_CONTA from BANCO_CONTA_EXTRATO where ID = ?", {extrato}).toInt(), 6);
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:400.00"}));
    // A bank payment still has a cash movement, but with a debit of zero. The money is counted
    // once, in the statement, and the movement is only a trace of the payment.
    const int mov = pg("ID_CAIXA_MOVIMENTO", pgId).toInt();
    EXPECT_EQ(money("select VALOR_DEBITO from CAIXA_MOVIMENTO where ID = ?", {mov}), Money());

    // Another user may not reverse it, even with the password at hand.
    DMClient->IDUsuario = 2;
    // The password is queued so that only the user check can refuse. A list still holding one
    // entry afterwards proves that the password was not asked for.
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pgId, Carteira::Pagar));
    EXPECT_EQ(dialogs->supervisorPasswords.size(), 1u) << "refused before the password";
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 1);

    // The payment was made under user 1, so that user is put back before the reversal is tried
    // again. The password queued above is still unused and serves this second attempt.
    DMClient->IDUsuario = 1;
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pgId, Carteira::Pagar)) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = " + QString::number(extrato)), 0);
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:500.00"}));
    // The zero movement goes with its payment. Row 0 is left out of the count because it is a
    // standing row and no movement of money.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money());
}

// With the automatic posting of cheques, an own cheque of 100,00 is a debit of the statement
// from its issue: paying a payable of 100,00 with it, through the bank or the cash, takes the
// money out once (the cheque's debit), with no second entry and no cash debit; reversing the
// payment leaves the cheque's debit, since the cheque is still out.
TEST_F(PagarBaixa, AChequePostedAtItsIssuePaysThroughItsOwnDebitOnly)
{
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "S");
    lancamento(kConta, kHoje, "500.00", "0");
    const int t = talao(kConta, 100, 120);
    // Each round uses a cheque of its own, 106 for the bank and 105 for the cash, since the first
    // cheque and its debit stay in the database when the second round starts.
    for (const int destino : {1, 0}) {
        SCOPED_TRACE(destino == 1 ? "bank" : "cash");
        const int numero = 105 + destino;
        // Stands for the posting made at the cheque's issue: the debit exists before the payment
        // does, and the cheque row below is tied to it by this ID.
        const int debito = lancamento(kConta, kHoje, "0", "100.00", "N", numero, "FORNECEDOR");
        const int ch = cheque(t, numero, "100.00", debito);
        const int id = pagar(kHoje);
        BaixaReceber::Pagamento p = pagamentoPagar(id, kHoje, kHoje, "100.00");
        p.idChequeInterno = ch;
        p.numChequeEmitido = numero;
        destinos = {destino};
        // The list of messages is compared as a whole further down, so what the round before has
        // shown must be cleared first.
        dialogs->clear();
        int pgId = 0;
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p, &pgId)) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO where VALOR_DEBITO > 0 and NUM_CHEQUE = ?", {numero}), 1);
        // The reversal of the first round leaves its cheque's debit standing. The sum is therefore
        // 100.00 in the first round and 200.00 in the second; a second entry for one payment would
        // add another 100.00.
        EXPECT_EQ(money("select sum(VALOR_DEBITO) from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}),
                  Money::parse(destino == 1 ? "100.00" : "200.00"));
        // The payment does not link the cheque's debit as an entry of its own. That keeps the
        // reversal, which removes a linked entry, away from it.
        EXPECT_EQ(pg("ID_BANCO_CONTA_EXTRATO", pgId).toInt(), 0);
        EXPECT_EQ(pg("ID_CHEQUE_INTERNO", pgId).toInt(), ch);
        // Debit and credit are added so that one check covers both columns; a movement of zero is
        // expected with either destination.
        EXPECT_EQ(money("select VALOR_DEBITO + VALOR_CREDITO from CAIXA_MOVIMENTO where ID = ?",
                        {pg("ID_CAIXA_MOVIMENTO", pgId).toInt()}),
                  Money());
        EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("100.00"));
        EXPECT_EQ(mensagens(), QStringList({"Atenção...\nO cheque Nº " + QString::number(numero)
                                            + " já está lançado no extrato bancário: o pagamento fica com esse débito, "
                                              "sem outro lançamento no caixa ou no banco."}));
        EXPECT_EQ(destinos.size(), 1u) << "no destination asked";

        dialogs->supervisorPasswords = {kSenha};
        ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pgId, Carteira::Pagar)) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {debito}), 1);
        EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money());
        // The queued answer was never taken, so it is removed by hand and cannot be left over for
        // the next round.
        destinos.clear();
    }
}

// Both sides of one settlement rule: a receivable and a payable paid through a bank account.
class BaixaDosDoisLados : public PagarTest {
protected:
    // Holds what differs between the two sides, so that one test body can run over both and name
    // the side in its trace.
    struct Lado {
        const char* nome;
        Carteira carteira;
        const char* tabelaPg;
        const char* saldoPago;  // the account's day after the payment of 100.00
    };
    // Starting from 500.00, a receipt of 100.00 is a credit and gives 600.00, and a payment is a
    // debit and gives 400.00. Tests that compare these balances must open the account with 500.00
    // first.
    static constexpr Lado kLados[] = {
        {"receivable", Carteira::Receber, "LANCAMENTO_A_RECEBER_PG", "12/05:600.00"},
        {"payable", Carteira::Pagar, "LANCAMENTO_A_PAGAR_PG", "12/05:400.00"},
    };
    // The payable is opened with 500.00, well above the 100.00 of one payment, so a second payment
    // on the same payable is still possible.
    int instalment(const Lado& l) { return l.carteira == Carteira::Receber ? receber(kHoje) : pagar(kHoje, "500.00"); }
    // The receivable helper takes no amount, so the amount is set afterwards; both sides then pay
    // exactly 100.00.
    BaixaReceber::Pagamento cem(const Lado& l, int id)
    {
        if (l.carteira == Carteira::Pagar) return pagamentoPagar(id, kHoje, kHoje, "100.00");
        BaixaReceber::Pagamento p = pagamento(id, kHoje, kHoje);
        p.valor = Money::parse("100.00");
        return p;
    }
    // A table or column name cannot be a bound parameter in SQL, so both are put into the text,
    // while the payment's ID is bound.
    QVariant coluna(const Lado& l, const char* c, int idPagamento)
    {
        return value(QString("select %1 from %2 where ID = ?").arg(c, l.tabelaPg), {idPagamento});
    }
    // Reads the stored total of the receivable or the payable itself, not the sum of its payment
    // rows, so it also shows whether the totals were brought up to date.
    Money pago(const Lado& l, int id)
    {
        return l.carteira == Carteira::Receber ? total(id, "TOTAL_PAGO") : totalPagar(id, "TOTAL_PAGO");
    }
};

// One account serves both rounds. The second starts from 500.00 only because the first reversal
// brought the balance back, so a fault on the first side also shows on the second.
TEST_F(BaixaDosDoisLados, AReversedBankPaymentTakesItsStatementEntryAndTheDayBalanceBack)
{
    lancamento(kConta, kHoje, "500.00", "0");
    for (const Lado& l : kLados) {
        SCOPED_TRACE(l.nome);
        const int id = instalment(l);
        destinos = {1};
        int pgId = 0;
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, cem(l, id), &pgId)) << mensagens().join('|').toStdString();
        // The ID is read before the reversal because the payment row that holds it is deleted with
        // it.
        const int extrato = coluna(l, "ID_BANCO_CONTA_EXTRATO", pgId).toInt();
        ASSERT_GT(extrato, 0);
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = " + QString::number(extrato)), 1);
        EXPECT_EQ(saldos(kConta), QStringList({l.saldoPago}));

        dialogs->supervisorPasswords = {kSenha};
        ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pgId, l.carteira)) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = " + QString::number(extrato)), 0);
        EXPECT_EQ(saldos(kConta), QStringList({"12/05:500.00"}));  // the money given back leaves the account
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
        // The payment row is deleted and not merely marked, so the table of this side is empty
        // again.
        EXPECT_EQ(count(QString(l.tabelaPg)), 0);
        EXPECT_EQ(pago(l, id), Money());
    }
}

// The bank takes what was paid: the statement dialog of a settlement shows the amount paid
// and takes no other typed over it (a payment of 100,00 never goes to the bank as 90,00).
TEST_F(BaixaDosDoisLados, TheStatementEntryOfAPaymentIsTheAmountPaidWhateverIsTyped)
{
    for (const Lado& l : kLados) {
        SCOPED_TRACE(l.nome);
        const int id = instalment(l);
        destinos = {1};
        bool soLeitura = false;
        QString mostrado;
        // This hook runs on the statement dialog while the settlement waits for it. What it sees
        // is kept in outer variables and checked after the call.
        noExtrato = [&](TfCadBancoContaExtrato& m) {
            soLeitura = m.editValor->isReadOnly();
            mostrado = m.editValor->text();
            m.editValor->setFocus();
            m.editValor->selectAll();
            // The text is typed as key strokes on purpose: a read-only line edit ignores them,
            // whereas setText would change it all the same and prove nothing.
            QTest::keyClicks(m.editValor, "90,00");
        };
        int pgId = 0;
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, cem(l, id), &pgId)) << mensagens().join('|').toStdString();
        // The hook refers to variables of this round, so it must be emptied before they go out of
        // scope.
        noExtrato = {};
        EXPECT_TRUE(soLeitura);
        EXPECT_EQ(mostrado, "100,00");
        const int extrato = coluna(l, "ID_BANCO_CONTA_EXTRATO", pgId).toInt();
        // Only one of the two columns carries the amount, the credit for a receipt and the debit
        // for a payment, so their sum suits both sides.
        EXPECT_EQ(money("select VALOR_CREDITO + VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {extrato}),
                  Money::parse("100.00"));
        EXPECT_EQ(money(QString("select VALOR from %1 where ID = ?").arg(l.tabelaPg), {pgId}), Money::parse("100.00"));
        EXPECT_EQ(pago(l, id), Money::parse("100.00"));
    }
}

// The failure is forced in the database at the deletion of the payment row, and everything the
// reversal touches has to stand as before.
TEST_F(BaixaDosDoisLados, AFailedReversalKeepsTheStatementEntryAndTheDayBalance)
{
    lancamento(kConta, kHoje, "500.00", "0");
    for (const Lado& l : kLados) {
        SCOPED_TRACE(l.nome);
        const int id = instalment(l);
        destinos = {1};
        int pgId = 0;
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, cem(l, id), &pgId)) << mensagens().join('|').toStdString();
        const int extrato = coluna(l, "ID_BANCO_CONTA_EXTRATO", pgId).toInt();
        // The exception must exist before the trigger that raises it. While the trigger is there,
        // no row of this side's payment table can be deleted.
        exec("create exception E_TESTE_DEL 'falha do teste'");
        exec(QString("create trigger TR_TESTE_DEL for %1 before delete as begin exception E_TESTE_DEL; end").arg(l.tabelaPg));
        dialogs->supervisorPasswords = {kSenha};
        EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pgId, l.carteira));
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = " + QString::number(extrato)), 1);
        EXPECT_EQ(saldos(kConta), QStringList({l.saldoPago}));
        EXPECT_EQ(pago(l, id), Money::parse("100.00"));
        // The trigger goes before the exception it uses. Both must be gone for the retry to
        // succeed and for the next side to create them again under the same names.
        exec("drop trigger TR_TESTE_DEL");
        exec("drop exception E_TESTE_DEL");
        // The list is set afresh, so the retry has its password whatever the failed attempt used
        // up.
        dialogs->supervisorPasswords = {kSenha};
        // The same payment can still be reversed after the failure, which shows that nothing of
        // the first attempt was left half done.
        ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pgId, l.carteira)) << mensagens().join('|').toStdString();
        EXPECT_EQ(saldos(kConta), QStringList({"12/05:500.00"}));
    }
}

// Two stations are played by two copies of one Pagamento. Both carry the balance as it was read,
// and only the first may be settled.
TEST_F(BaixaDosDoisLados, APaymentReadBeforeAnotherStationPaidIsRefusedWithNothingWritten)
{
    for (const Lado& l : kLados) {
        SCOPED_TRACE(l.nome);
        const int id = instalment(l);
        BaixaReceber::Pagamento tudo = cem(l, id);
        // Total gives the sum due with the charges, so this one payment takes the balance to zero
        // and the second copy finds nothing left to pay.
        tudo.valor = EncargosReceber::Total(tudo.encargos);  // the whole balance as read
        const BaixaReceber::Pagamento lido = tudo;           // the other station's copy, read at the same time
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, tudo)) << mensagens().join('|').toStdString();
        const Money pagoAntes = pago(l, id);
        dialogs->clear();
        EXPECT_FALSE(BaixaReceber::Baixa(nullptr, lido));
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste lançamento foi pago ou alterado em outra estação: o saldo agora é 0,00.\n"
                                       "Nada foi gravado; confira e repita a baixa.");
        EXPECT_EQ(pago(l, id), pagoAntes);
        // Exactly one payment row may exist for the payable or receivable: the first station's.
        // The linking column has a different name on each side.
        EXPECT_EQ(value(QString("select count(*) from %1 where %2 = ?")
                            .arg(l.tabelaPg, l.carteira == Carteira::Receber ? "ID_LANCAMENTO_A_RECEBER" : "ID_LANCAMENTO_A_PAGAR"),
                        {id})
                      .toInt(),
                  1);
        // The payments of earlier rounds stay, so the expected count grows with the position in
        // kLados: 1 for the receivable and 2 for the payable. The subtraction works because l
        // refers to the array element itself and is no copy.
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1 + int(&l - kLados));
    }
}

// The sign of the payment's ID depends on the terminal row, but PARCELA_PG does not: the payment
// numbered 2 follows number 1 although its ID is negative.
TEST_F(BaixaDosDoisLados, AConnectedTerminalNegatesTheNewPaymentAndTheNumbersGoOn)
{
    for (const Lado& l : kLados) {
        SCOPED_TRACE(l.nome);
        const int id = instalment(l);
        int pg1 = 0, pg2 = 0;
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, cem(l, id), &pg1)) << mensagens().join('|').toStdString();
        EXPECT_EQ(coluna(l, "PARCELA_PG", pg1).toInt(), 1);
        EXPECT_GT(pg1, 0);
        // The first payment was made without this row and got a positive ID. With connection type
        // 1 in place, the next one gets a negative ID.
        exec("update or insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 1) matching (ID, ID_EMPRESA)");
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, cem(l, id), &pg2)) << mensagens().join('|').toStdString();
        EXPECT_LT(pg2, 0);
        EXPECT_EQ(coluna(l, "PARCELA_PG", pg2).toInt(), 2);
        // Without this, the next side's first payment would find the terminal still connected, and
        // its ID would not be positive.
        exec("delete from PDV");
    }
}

TEST_F(PagarBaixa, ACancelledStatementDialogRecordsNothing)
{
    const int id = pagar(kHoje);
    destinos = {1};
    // The account 0 queued here makes the statement dialog end as cancelled, after the bank had
    // already been chosen as the destination.
    contasExtrato = {0};
    EXPECT_FALSE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "100.00")));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO lançamento no extrato bancário foi cancelado: o pagamento não foi gravado.");
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0) << "no zero trace without the money's entry";
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money());
}

// Besides the rows and balances, this payable case checks the message shown and that no deletion
// is logged for a reversal that did not happen.
TEST_F(PagarBaixa, AFailedReversalChangesNothing)
{
    lancamento(kConta, kHoje, "500.00", "0");
    const int id = pagar(kHoje);
    destinos = {1};
    int pgId = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "100.00"), &pgId));
    exec("create exception E_TESTE_DEL 'falha do teste'");
    exec("create trigger TR_TESTE_DEL for LANCAMENTO_A_PAGAR_PG before delete as begin exception E_TESTE_DEL; end");
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pgId, Carteira::Pagar));
    EXPECT_TRUE(dialogs->sawText("O estorno não foi efetuado")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 1);
    // Two entries are right: the opening credit of 500.00 and the payment's debit of 100.00.
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 2);
    // The one movement is the zero trace that a bank payment leaves in the cash book.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:400.00"}));
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("100.00"));
    // A log entry for a row that is still there would be false, so the log must stay empty when
    // the deletion fails.
    EXPECT_TRUE(logs("D").isEmpty());
}

// Here the payment fails on its way in: the insertion of its row is refused by a trigger, with the
// cash and with the bank as the destination.
TEST_F(PagarBaixa, AFailureAtThePaymentRowLeavesNoMovementEntryOrTotal)
{
    exec("create exception E_TESTE_PG 'falha do teste'");
    exec("create trigger TR_TESTE_PG for LANCAMENTO_A_PAGAR_PG before insert as begin exception E_TESTE_PG; end");
    const int id = pagar(kHoje);
    // The same payable serves both rounds, since a failed payment leaves it unpaid. The day
    // balance is checked as well because a bank payment changes it along with the statement.
    for (int destino : {0, 1}) {
        destinos = {destino};
        EXPECT_FALSE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "100.00")));
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
        EXPECT_EQ(count("BANCO_CONTA_SALDO_DIA"), 0);
        EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money());
    }
}

// Deletion is tried twice on one payable, with a payment and without, so the payment is the only
// thing that makes the difference.
TEST_F(PagarBaixa, APayableWithPaymentsIsNotDeleted)
{
    const int id = pagar(kHoje);
    int pgId = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(id, kHoje, kHoje, "10.00"), &pgId));
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_FALSE(BaixaReceber::ExcluiLancamento(nullptr, id, Carteira::Pagar));
    EXPECT_EQ(dialogs->lastText(),
              "Atenção...\nEste lançamento possui pagamentos e não pode ser excluído.\nEstorne os pagamentos antes de excluí-lo.");
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID = " + QString::number(id)), 1);

    // No password has been queued since the one before the refused deletion; this reversal is
    // answered with it.
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pgId, Carteira::Pagar));
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_TRUE(BaixaReceber::ExcluiLancamento(nullptr, id, Carteira::Pagar));
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID = " + QString::number(id)), 0);
    // The deletion is logged under the payable's own label and ID, apart from the entries that the
    // reversal wrote.
    EXPECT_FALSE(logs("D").filter("Contas a Pagar:ID=" + QString::number(id)).isEmpty()) << logs("D").join('|').toStdString();
}

// ---------------------------------------------------------------- the settlement dialog

class PagarBaixaDialogo : public PagarTest {
protected:
    // Runs a script on the settlement dialog in place of a user. ShowModal hands the dialog to the
    // hook set here, which shows it, lets pending events run, calls age and gives back the
    // dialog's result. The hook holds age by reference, so it is good only while mostra runs.
    int mostra(TfLancamentosAPagarBaixa& dlg, const std::function<void(TfLancamentosAPagarBaixa&)>& age)
    {
        outro = [&](QDialog* d) {
            auto* m = qobject_cast<TfLancamentosAPagarBaixa*>(d);
            // A dialog of another kind that reaches the hook is simply accepted, so the script
            // meets the settlement dialog only.
            if (!m) return int(QDialog::Accepted);
            m->show();
            // Events are processed before the script, so that work done on showing the dialog is
            // finished when the fields are first read.
            QCoreApplication::processEvents();
            age(*m);
            QCoreApplication::processEvents();
            const int r = m->result();
            m->hide();
            return r;
        };
        return Dialogs().ShowModal(&dlg);
    }
    // Fills in what the dialog expects from its caller before it is shown: the payable, the
    // supplier, the due date and the balance as text with a decimal comma. A plano of 0 means that
    // no account is proposed.
    void prepara(TfLancamentosAPagarBaixa& dlg, int id, const char* saldo, int plano = 6)
    {
        dlg.bInserir = dlg.bPagar_Baixar = true;
        dlg.iID_Lancamentos = id;
        dlg.iID_Fornecedor = kFornecedor;
        dlg.iIDPlanoConta = plano;
        dlg.dtVencimento = kHoje;
        dlg.edtSaldo->setText(QString::fromLatin1(saldo));
    }
    // setText does not emit editingFinished, which Qt sends when the user leaves the field or
    // presses Return. It is sent by hand so that the dialog recalculates as it would for a user.
    static void sai(QLineEdit* e, const QString& texto)
    {
        e->setText(texto);
        emit e->editingFinished();
    }
};

// The dialog proposes to pay everything. A discount lowers the amount to pay but not what is
// settled, so the remaining balance stays at zero throughout.
TEST_F(PagarBaixaDialogo, TheWholeBalanceIsProposedAndADiscountRateGivesItsAmount)
{
    const int id = pagar(kHoje, "250.00");
    TfLancamentosAPagarBaixa dlg;
    prepara(dlg, id, "250,00");
    mostra(dlg, [&](TfLancamentosAPagarBaixa& m) {
        TPainelPagamentoPagar& p = *m.Painel;
        EXPECT_EQ(p.edtValorPagar->text(), "250,00");
        EXPECT_EQ(p.edtSaldoRestar->text(), "0,00");
        EXPECT_EQ(p.cboPlanoContas->currentData().toInt(), 6);
        // Zero in the cheque field means that no own cheque is used.
        EXPECT_EQ(p.cheque.edtID->text(), "0");
        sai(p.edtTxDesconto, "10");
        // 10 per cent of 250,00 is 25,00. The amount to pay becomes 250,00 - 25,00 = 225,00, and
        // nothing remains.
        EXPECT_EQ(p.edtDesconto->text(), "25,00");
        EXPECT_EQ(p.edtValorPagar->text(), "225,00");
        EXPECT_EQ(p.edtSaldoRestar->text(), "0,00");
        // The payment type has to be chosen, since "Gravar" refuses without one. It is found by
        // its ID and not by its position in the list.
        p.cboTipoPagamento->setCurrentIndex(p.cboTipoPagamento->findData(1));
        SaveScreenshot(&m, "contas_a_pagar_baixa");
        m.bbGravar->click();
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(dlg.iIDPlanoConta, 6);
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_PAGAR_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("225.00"));
    EXPECT_EQ(money("select VALOR_DESCONTO from LANCAMENTO_A_PAGAR_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("25.00"));
    EXPECT_EQ(money("select TAXA_DESCONTO from LANCAMENTO_A_PAGAR_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("10"));
    // The amount and the discount both count towards the balance: 225.00 + 25.00 = 250.00.
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id, Carteira::Pagar), Money());
    EXPECT_EQ(value("select DESCRICAO from CAIXA_MOVIMENTO where ID <> 0").toString(), "PAGAMENTO DE CONTAS A PAGAR");
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID <> 0").toString(),
              "VENC. Nº " + QString::number(id) + " Cód.Forn.Nº 77");
}

// The payable's amount is money too: "249,995" is refused at "Gravar" in the reading's words
// (it was cut to 249,99 and booked), a text that is no number as well, nothing written; the
// amount in cents then goes through.
TEST_F(PagarBaixaDialogo, AnAmountWithMoreDecimalsThanMoneyOrUnreadableIsRefusedAtGravar)
{
    const int id = pagar(kHoje, "250.00");
    TfLancamentosAPagarBaixa dlg;
    prepara(dlg, id, "250,00");
    mostra(dlg, [&](TfLancamentosAPagarBaixa& m) {
        TPainelPagamentoPagar& p = *m.Painel;
        p.cboTipoPagamento->setCurrentIndex(p.cboTipoPagamento->findData(1));
        // The cases cover three decimals in the amount, a word, three decimals in a charge and
        // five in the rate. A rate may have more decimals than money: the dialog shows one as
        // "10,0000".
        const std::pair<QLineEdit*, const char*> casos[] = {
            {p.edtValorPagar, "249,995"}, {p.edtValorPagar, "duzentos"}, {p.edtMulta, "1,001"}, {p.edtTxDesconto, "1,23456"}};
        for (const auto& [e, texto] : casos) {
            SCOPED_TRACE(texto);
            const QString antes = e->text();
            // Only the text is set and editingFinished is not sent, so the raw text is still in
            // the field when "Gravar" reads it.
            e->setText(QString::fromLatin1(texto));
            dialogs->clear();
            m.bbGravar->click();
            EXPECT_TRUE(m.isVisible());
            // The message quotes the text as typed, which tells the user which of the fields is
            // meant.
            EXPECT_TRUE(dialogs->sawText(QStringLiteral("\"%1\" ").arg(QString::fromLatin1(texto)))) << mensagens().join('|').toStdString();
            EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
            EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
            // The former text is put back, so each case fails for its own field and not for one
            // left over from the case before.
            e->setText(antes);
        }
        // One cent less than the balance is an ordinary part payment, so it is accepted.
        p.edtValorPagar->setText("249,99");
        dialogs->clear();
        m.bbGravar->click();
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_PAGAR_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("249.99"));
}

// Two faults are present at once, no payment type and a date too far ahead, and only the first may
// be reported. The order of the checks is what is tested.
TEST_F(PagarBaixaDialogo, AnEmptyPaymentTypeIsRefusedBeforeTheSafetyDaysAndTheChoice)
{
    const int id = pagar(kHoje);
    TfLancamentosAPagarBaixa dlg;
    prepara(dlg, id, "100,00");
    mostra(dlg, [&](TfLancamentosAPagarBaixa& m) {
        m.Painel->edtDataPagamento->setDate(kHoje.addDays(30));  // beyond the safety days
        m.bbGravar->click();
        EXPECT_TRUE(m.isVisible());
    });
    EXPECT_FALSE(dlg.bConfirmar);
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\nNão é permitido Informar o Tipo de Pagamento."}));
    // No supervisor was asked: the user is not sent for a password for a payment that would be
    // refused anyway.
    for (const auto& s : dialogs->shown) EXPECT_NE(s.kind, "supervisor");
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
}

// With "N" in the first setting the fixed text is used, whatever the second says. With "S" the
// supplier's name is used, and the second setting chooses between "FORNEC" and "FORNEC LTDA".
TEST_F(PagarBaixaDialogo, TheCashDescriptionFollowsTheSettings)
{
    const struct { const char* salvar; const char* razao; const char* descricao; } casos[] = {
        {"N", "S", "PAGAMENTO DE CONTAS A PAGAR"}, {"S", "N", "FORNEC"}, {"S", "S", "FORNEC LTDA"}};
    for (const auto& c : casos) {
        exec("update CONFIGURACOES_GERAIS set SALVAR_DESCR_OS_CAIXA = ?, CONTA_PAGAR_VER_RAZAO = ? where ID_EMPRESA = 1",
             {QString::fromLatin1(c.salvar), QString::fromLatin1(c.razao)});
        // The description is taken from the settings held in memory, so each change in the table
        // has to be loaded before the call.
        ConfigGerais::Carrega(1);
        EXPECT_EQ(TfLancamentosAPagarBaixa::DescricaoCaixa(kFornecedor), QString::fromLatin1(c.descricao)) << c.salvar << c.razao;
    }
}

TEST_F(PagarBaixaDialogo, NoProposedAccountLeavesTheBoxEmptyAndTheChosenOneIsPosted)
{
    const int id = pagar(kHoje);
    TfLancamentosAPagarBaixa dlg;
    prepara(dlg, id, "100,00", 0);
    mostra(dlg, [&](TfLancamentosAPagarBaixa& m) {
        TPainelPagamentoPagar& p = *m.Painel;
        // Entry 0 is the empty one. With no account proposed the choice is left to the user, and
        // no account is picked for them.
        EXPECT_EQ(p.cboPlanoContas->currentIndex(), 0);
        // findData gives -1 for an ID that is not in the list, so a result below zero means that
        // the account is not offered.
        EXPECT_LT(p.cboPlanoContas->findData(5), 0) << "credit accounts are not offered";
        EXPECT_LT(p.cboPlanoContas->findData(7), 0);
        p.cboPlanoContas->setCurrentIndex(p.cboPlanoContas->findData(9));
        p.cboTipoPagamento->setCurrentIndex(p.cboTipoPagamento->findData(1));
        m.bbGravar->click();
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    // The chosen account has to arrive in three places: back in the dialog for its caller, in the
    // payment row and in the cash movement.
    EXPECT_EQ(dlg.iIDPlanoConta, 9);
    EXPECT_EQ(pg("ID_PLANO_CONTA", dlg.iID_Pagamento).toInt(), 9);
    EXPECT_EQ(value("select ID_PLANO_CONTA from CAIXA_MOVIMENTO where ID <> 0").toInt(), 9);
}

TEST_F(PagarBaixaDialogo, AnOwnChequeIsLookedUpByItsIDAndStoredWithThePayment)
{
    const int t = talao(kConta, 100, 120);
    // No debit is given here, so this cheque is not yet on the statement and counts as an ordinary
    // one.
    const int ch = cheque(t, 105, "100.00");
    const int id = pagar(kHoje);
    TfLancamentosAPagarBaixa dlg;
    prepara(dlg, id, "100,00");
    mostra(dlg, [&](TfLancamentosAPagarBaixa& m) {
        pagar_comum::ChequeInterno& c = m.Painel->cheque;
        c.edtID->setText("9999");
        // Return in the ID field starts the lookup, so the signal is sent by hand after the text
        // is set.
        emit c.edtID->returnPressed();
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nID do cheque não encontrado.");
        // An unknown ID is not left in the field: it goes back to 0, no cheque, and could not be
        // stored with the payment by mistake.
        EXPECT_EQ(c.edtID->text(), "0");
        EXPECT_EQ(c.lblNumero->text(), "0");
        c.edtID->setText(QString::number(ch));
        emit c.edtID->returnPressed();
        EXPECT_EQ(c.lblConta->text(), "12345");
        EXPECT_EQ(c.lblNumero->text(), "105");
        EXPECT_EQ(c.lblValor->text(), "100,00");
        EXPECT_EQ(c.lblEmissao->text(), "12/05/2026");
        m.Painel->cboTipoPagamento->setCurrentIndex(m.Painel->cboTipoPagamento->findData(1));
        m.bbGravar->click();
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(pg("ID_CHEQUE_INTERNO", dlg.iID_Pagamento).toInt(), ch);
}

}  // namespace

namespace {

// An own cheque posted to the statement at its issue is the payments' only way out of the
// bank: the payables it pays together cannot take more than its value (a cheque of 100,00
// pays 60,00 of one and 40,00 of another; 10,00 more, or 250,00 at once, would be money paid
// out that left no account). A reversal gives its part back to the cheque.
TEST_F(PagarBaixa, AChequePostedAtItsIssuePaysNoMoreThanItsValue)
{
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "S");
    lancamento(kConta, kHoje, "500.00", "0");
    const int t = talao(kConta, 100, 120);
    const int debito = lancamento(kConta, kHoje, "0", "100.00", "N", 105, "FORNECEDOR");
    const int ch = cheque(t, 105, "100.00", debito);
    // Pays any payable with the same cheque 105 and clears the messages first, so lastText belongs
    // to this attempt.
    auto paga = [&](int id, const char* valor, int* pgId = nullptr) {
        BaixaReceber::Pagamento p = pagamentoPagar(id, kHoje, kHoje, valor);
        p.idChequeInterno = ch;
        p.numChequeEmitido = 105;
        dialogs->clear();
        return BaixaReceber::Baixa(nullptr, p, pgId);
    };
    const int grande = pagar(kHoje, "250.00");
    // The payable itself would allow 250.00, so the refusal comes from the cheque's value of
    // 100.00 alone.
    EXPECT_FALSE(paga(grande, "250.00"));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO cheque Nº 105 vale 100,00 e já pagou 0,00: não paga 250,00.\n"
                                   "Nada foi gravado.");
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);

    const int a = pagar(kHoje, "60.00"), b = pagar(kHoje, "40.00"), c = pagar(kHoje, "10.00");
    int pgB = 0;
    // 60.00 + 40.00 uses up the 100.00 exactly, and reaching the value is allowed. The next 10.00
    // would make 110.00 and is refused.
    ASSERT_TRUE(paga(a, "60.00")) << mensagens().join('|').toStdString();
    ASSERT_TRUE(paga(b, "40.00", &pgB)) << mensagens().join('|').toStdString();
    EXPECT_FALSE(paga(c, "10.00"));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO cheque Nº 105 vale 100,00 e já pagou 100,00: não paga 10,00.\n"
                                   "Nada foi gravado.");
    EXPECT_EQ(totalPagar(c, "TOTAL_PAGO"), Money());
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG where ID_CHEQUE_INTERNO = ?", {ch}), 2);

    dialogs->supervisorPasswords = {kSenha};
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pgB, Carteira::Pagar)) << mensagens().join('|').toStdString();
    // Reversing the 40.00 leaves 60.00 used, so the 10.00 refused before now fits: 60.00 + 10.00 =
    // 70.00.
    EXPECT_TRUE(paga(c, "10.00")) << mensagens().join('|').toStdString();
    // After three accepted payments and one reversal the account still shows the single debit of
    // 100.00 from the cheque's issue.
    EXPECT_EQ(money("select sum(VALOR_DEBITO) from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}),
              Money::parse("100.00"));
}

// A stopped or cancelled own cheque pays nothing: the supplier would stand paid "by cheque Nº
// 105" with a cheque that never clears. The payment is refused with nothing written, to the
// cash book or to the bank; an open cheque of the same book still pays.
TEST_F(PagarBaixa, AStoppedOrCancelledChequeDoesNotPay)
{
    const int t = talao(kConta, 100, 120);
    lancamento(kConta, kHoje, "500.00", "0");
    const struct {
        const char* status;
        const char* texto;
    } casos[] = {{"S", "sustado"}, {"X", "cancelado"}};
    for (const auto& c : casos) {
        // The state of the cheque must stop the payment with either destination, so each status is
        // tried with the cash and with the bank.
        for (const int destino : {0, 1}) {
            SCOPED_TRACE(std::string(c.status) + (destino ? " bank" : " cash"));
            // The cheque has no debit on the statement, so the refusal rests on its status and not
            // on the value check for posted cheques.
            const int ch = cheque(t, 105, "100.00", 0, c.status);
            const int id = pagar(kHoje);
            BaixaReceber::Pagamento p = pagamentoPagar(id, kHoje, kHoje, "100.00");
            p.idChequeInterno = ch;
            p.numChequeEmitido = 105;
            destinos = {destino};
            dialogs->clear();
            EXPECT_FALSE(BaixaReceber::Baixa(nullptr, p));
            EXPECT_TRUE(dialogs->sawText(QString("O cheque Nº 105 está %1: não paga contas.").arg(c.texto)))
                << mensagens().join('|').toStdString();
            EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
            EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
            // Only debits are counted, because the opening credit of 500.00 is on the statement
            // from the start.
            EXPECT_EQ(count("BANCO_CONTA_EXTRATO where VALOR_DEBITO > 0"), 0);
            EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money());
            // Each round creates cheque 105 again with another status, so the old one is removed
            // first.
            exec("delete from CHEQUE_INTERNO where ID = ?", {ch});
            destinos.clear();
        }
    }
    // The counterpart to the refusals: a cheque from the same book without a stopping status pays
    // the payable in full.
    const int aberto = cheque(t, 106, "100.00");
    const int id = pagar(kHoje);
    BaixaReceber::Pagamento p = pagamentoPagar(id, kHoje, kHoje, "100.00");
    p.idChequeInterno = aberto;
    p.numChequeEmitido = 106;
    destinos = {0};
    EXPECT_TRUE(BaixaReceber::Baixa(nullptr, p)) << mensagens().join('|').toStdString();
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("100.00"));
}

}  // namespace

// The payable's charges are the operator's: a discount agreed with the supplier and typed
// stays when the payment date is moved past the due date, and the payment is the balance less
// that discount on the date given.
TEST_F(PagarBaixaDialogo, ATypedDiscountStaysWhenThePaymentDateMoves)
{
    const int id = pagar(kHoje, "250.00");
    TfLancamentosAPagarBaixa dlg;
    prepara(dlg, id, "250,00");
    mostra(dlg, [&](TfLancamentosAPagarBaixa& m) {
        TPainelPagamentoPagar& p = *m.Painel;
        // The calculation also runs from the amount to the rate: 25,00 of 250,00 is 10 per cent,
        // shown with four decimals.
        sai(p.edtDesconto, "25,00");
        EXPECT_EQ(p.edtTxDesconto->text(), "10,0000");
        p.edtDataPagamento->setDate(kHoje.addDays(2));
        // Changing the date in code does not count as leaving the field, so the signal is sent by
        // hand and the dialog reacts to the new date.
        emit p.edtDataPagamento->editingFinished();
        EXPECT_EQ(p.edtDesconto->text(), "25,00");
        EXPECT_EQ(p.edtValorPagar->text(), "225,00");
        EXPECT_EQ(p.edtSaldoRestar->text(), "0,00");
        p.cboTipoPagamento->setCurrentIndex(p.cboTipoPagamento->findData(1));
        m.bbGravar->click();
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    // The date stored is the moved one, two days past due, together with the discount typed before
    // the move. Both user entries reach the payment row.
    EXPECT_EQ(value("select DT_PAGAMENTO from LANCAMENTO_A_PAGAR_PG where ID = ?", {dlg.iID_Pagamento}).toDate(), kHoje.addDays(2));
    EXPECT_EQ(money("select VALOR_DESCONTO from LANCAMENTO_A_PAGAR_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("25.00"));
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_PAGAR_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("225.00"));
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id, Carteira::Pagar), Money());
}
