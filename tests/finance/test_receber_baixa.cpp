// The charge rule of receivables and the settlement and reversal of one payment.
#include "tests/finance/ReceberFixture.h"

#include "data/finance/EncargosReceber.h"

using namespace receber_teste;
using EncargosReceber::Encargos;
using EncargosReceber::Regras;
using EncargosReceber::Variante;

namespace {

// Checks the charge rule on plain values first, then payments, reversals and deletions against the
// database, and finally the payment dialog with its fields and buttons. Amounts throughout follow
// from the rates and grace days set here, mostly applied to a balance of 1000.00. A payment is
// built by `pagamento` with the charges of its date, changed by the test, then handed to
// BaixaReceber. Questions, passwords and destinations are scripted in `dialogs`, `destinos` and
// `contasExtrato` before the call that needs them. After a refusal the tests also count rows,
// because a refused or failed operation must leave payments, cash, bank statement and totals as
// they were.
Regras regras()
{
    Regras r;
    // Interest and discount are rates per 30 days, the fine is charged once. On 1000.00 the
    // interest is 1.00 a day and the discount 0.50 a day, while the fine is 20.00 however long the
    // delay.
    r.juros = Money::parse("3");
    r.multa = Money::parse("2");
    r.desconto = Money::parse("1.5");
    // The grace days count in both directions. They are a threshold, not an allowance: 5 days late
    // cost nothing, but 6 days late cost 6 days of interest, not 1.
    r.carencia = 5;
    return r;
}

// The cases count in days from this fixed due date, so the charge rule is tested without the
// clock.
const QDate kVenc(2026, 5, 12);

}  // namespace

// ---------------------------------------------------------------- the charge rule

TEST(EncargosReceber, TheWorkedExampleAndTheBoundaries)
{
    struct Caso {
        const char* nome;
        int dias;  // payment date minus due date
        const char* juros;
        const char* multa;
        const char* desconto;
        const char* aPagar;
        const char* txJuros;
        const char* txMulta;
    };
    // Six days late: 1000.00 × 0.1 % × 6 = 6.00 of interest plus the 20.00 fine, 1026.00 in all.
    // Six days early: 1000.00 × 0.05 % × 6 = 3.00 of discount, 997.00 to pay.
    const Caso casos[] = {
        {"10 days late", 10, "10.00", "20.00", "0", "1030.00", "1.0000", "2.0000"},
        {"5 days late (grace)", 5, "0", "0", "0", "1000.00", "0", "0"},
        {"6 days late: all days and the whole fine", 6, "6.00", "20.00", "0", "1026.00", "0.6000", "2.0000"},
        {"on the due date", 0, "0", "0", "0", "1000.00", "0", "0"},
        {"5 days early (grace)", -5, "0", "0", "0", "1000.00", "0", "0"},
        {"6 days early", -6, "0", "0", "3.00", "997.00", "0", "0"},
        {"10 days early", -10, "0", "0", "5.00", "995.00", "0", "0"},
    };
    for (const Caso& c : casos) {
        // Starting from untouched charges the three variants must agree; they differ only in what
        // they do with values already there, which the next tests cover.
        for (Variante v : {Variante::Baixa, Variante::NoLugar, Variante::Lote}) {
            Encargos e;
            e.saldo = Money::parse("1000.00");
            EncargosReceber::DasDatas(e, v, regras(), kVenc, kVenc.addDays(c.dias));
            SCOPED_TRACE(std::string(c.nome) + " variant " + std::to_string(int(v)));
            EXPECT_EQ(e.juros, Money::parse(c.juros));
            EXPECT_EQ(e.multa, Money::parse(c.multa));
            EXPECT_EQ(e.desconto, Money::parse(c.desconto));
            EXPECT_EQ(EncargosReceber::Total(e), Money::parse(c.aPagar));
            EXPECT_EQ(e.txJuros, Money::parse(c.txJuros));
            EXPECT_EQ(e.txMulta, Money::parse(c.txMulta));
            // The number of days has no sign, so `atraso` is what tells 10 days late from 10 days
            // early.
            EXPECT_EQ(e.dias, std::abs(c.dias));
            EXPECT_EQ(e.atraso, c.dias > 0);
        }
    }
}

TEST(EncargosReceber, ATypedDiscountSurvivesADateChangeInTheDialogButNotInPlace)
{
    Encargos e;
    e.saldo = Money::parse("1000.00");
    e.desconto = Money::parse("7.50");
    // The date alone would give 5.00 for 10 days early, but this variant keeps a discount that is
    // already above zero and only derives its rate: 7.50 of 1000.00 is 0.75 %.
    EncargosReceber::DasDatas(e, Variante::Baixa, regras(), kVenc, kVenc.addDays(-10));
    EXPECT_EQ(e.desconto, Money::parse("7.50"));
    EXPECT_EQ(e.txDesconto, Money::parse("0.75"));
    // Late, the kept discount is set against the charges: 1000.00 + 10.00 + 20.00 - 7.50 =
    // 1022.50.
    EncargosReceber::DasDatas(e, Variante::Baixa, regras(), kVenc, kVenc.addDays(10));
    EXPECT_EQ(e.desconto, Money::parse("7.50")) << "late: the dialog keeps a discount above 0";
    EXPECT_EQ(EncargosReceber::Total(e), Money::parse("1022.50"));

    Encargos l;
    l.saldo = Money::parse("1000.00");
    l.desconto = Money::parse("7.50");
    // The same input in place: the 7.50 gives way to the 5.00 of the date, and the late date below
    // brings the discount down to zero.
    EncargosReceber::DasDatas(l, Variante::NoLugar, regras(), kVenc, kVenc.addDays(-10));
    EXPECT_EQ(l.desconto, Money::parse("5.00")) << "in place the discount is recomputed";
    EncargosReceber::DasDatas(l, Variante::NoLugar, regras(), kVenc, kVenc.addDays(10));
    EXPECT_EQ(l.desconto, Money());
}

// The charges follow the payment date as it stands: a date moved from late to within the
// grace days, or back to the due date, leaves no interest or fine of the earlier date.
TEST(EncargosReceber, LateToWithinGraceDropsTheChargesAndVariantsTreatFeesApart)
{
    Encargos e;
    e.saldo = Money::parse("1000.00");
    e.honorarios = Money::parse("40.00");
    e.outros = Money::parse("5.00");
    // Copied before the first calculation, so this one still holds the 40.00 and the 5.00 after
    // the dialog's variant has cleared them in the other.
    Encargos l = e;
    EncargosReceber::DasDatas(e, Variante::Baixa, regras(), kVenc, kVenc.addDays(10));
    EXPECT_EQ(e.honorarios, Money()) << "the dialog clears fees and others when late";
    // Three days late, on the due date and three days early are all within the 5 grace days, so
    // none of them may leave a charge or a discount.
    for (int dias : {3, 0, -3}) {
        SCOPED_TRACE(dias);
        for (Variante v : {Variante::Baixa, Variante::NoLugar}) {
            Encargos x = e;
            // Each round first makes the charges late ones again, and the ASSERT confirms the
            // 10.00. Without it the zeros below could mean that interest was never charged rather
            // than that it was dropped.
            EncargosReceber::DasDatas(x, Variante::Baixa, regras(), kVenc, kVenc.addDays(10));
            ASSERT_EQ(x.juros, Money::parse("10.00"));
            EncargosReceber::DasDatas(x, v, regras(), kVenc, kVenc.addDays(dias));
            EXPECT_EQ(x.juros, Money());
            EXPECT_EQ(x.multa, Money());
            EXPECT_EQ(x.txJuros, Money());
            EXPECT_EQ(x.txMulta, Money());
            EXPECT_EQ(EncargosReceber::Total(x), Money::parse("1000.00"));
        }
    }

    // In place the fees stay and enter the sum: 1000.00 + 10.00 + 20.00 + 40.00 + 5.00 = 1075.00.
    // The fee's rate is derived from its amount, 40.00 of 1000.00 being 4 %.
    EncargosReceber::DasDatas(l, Variante::NoLugar, regras(), kVenc, kVenc.addDays(10));
    EXPECT_EQ(l.honorarios, Money::parse("40.00")) << "in place fees and others are left as they are";
    EXPECT_EQ(l.outros, Money::parse("5.00"));
    EXPECT_EQ(l.txHonorarios, Money::parse("4.0000"));
    EXPECT_EQ(EncargosReceber::Total(l), Money::parse("1075.00"));

    // The copy arrives with 75.00 of charges from the late date, fees included. The batch variant
    // has to clear them all to reach 1000.00.
    Encargos b = l;
    EncargosReceber::DasDatas(b, Variante::Lote, regras(), kVenc, kVenc.addDays(3));
    EXPECT_EQ(EncargosReceber::Total(b), Money::parse("1000.00")) << "the batch starts every row from 0";
}

// What earlier payments charged is not charged again: the fine once per receivable, each
// day of interest once (1.000,00 ten days late owes 1.030,00; after 515,00 paid that day the
// 515,00 left owes nothing more that day and 6 days of interest 6 days later).
TEST(EncargosReceber, AnEarlierPaymentsFineAndDaysOfInterestAreNotChargedAgain)
{
    struct Caso {
        const char* nome;
        bool multaCobrada;
        int jurosAte;  // days after the due date; 0: no interest charged yet
        int dias;      // payment date minus due date
        const char *juros, *multa, *aPagar;
    };
    // Interest runs only from the day up to which it was already charged: on day 16 after day 10
    // it is 515.00 × 0.1 % × 6 = 3.09. With nothing charged before, day 10 costs 5.15 of interest
    // and 10.30 of fine, 530.45 in all. On day 8, before the earlier payment, the interest stops
    // at zero and doesn't turn negative.
    const Caso casos[] = {
        {"same day as the earlier payment", true, 10, 10, "0", "0", "515.00"},
        {"6 days after it", true, 10, 16, "3.09", "0", "518.09"},
        {"a date before the earlier payment", true, 10, 8, "0", "0", "515.00"},
        {"earlier payment on time: all days and the fine", false, 0, 10, "5.15", "10.30", "530.45"},
        {"fine forgiven earlier, interest charged", false, 10, 10, "0", "10.30", "525.30"},
        {"within the grace days nothing", true, 0, 5, "0", "0", "515.00"},
    };
    for (const Caso& c : casos) {
        for (Variante v : {Variante::Baixa, Variante::NoLugar, Variante::Lote}) {
            SCOPED_TRACE(std::string(c.nome) + " variant " + std::to_string(int(v)));
            Encargos e;
            e.saldo = Money::parse("515.00");
            // The fine and the interest are remembered separately, so a fine forgiven earlier can
            // still be charged although its days of interest are settled.
            e.cobrados.multa = c.multaCobrada;
            // When no interest was charged before, the date is left unset, and the rule then
            // counts from the due date.
            if (c.jurosAte) e.cobrados.jurosAte = kVenc.addDays(c.jurosAte);
            EncargosReceber::DasDatas(e, v, regras(), kVenc, kVenc.addDays(c.dias));
            EXPECT_EQ(e.juros, Money::parse(c.juros));
            EXPECT_EQ(e.multa, Money::parse(c.multa));
            EXPECT_EQ(EncargosReceber::Total(e), Money::parse(c.aPagar));
            EXPECT_EQ(e.dias, c.dias) << "the delay shown counts from the due date";
        }
    }
}

TEST(EncargosReceber, AZeroBalanceGivesZeroRatesAndRoundingIsExact)
{
    Encargos e;
    // The interest set here is replaced by the calculation: on a balance of zero both amount and
    // rate must come out as zero, with no division by the balance.
    e.juros = Money::parse("3.00");
    EncargosReceber::DasDatas(e, Variante::Baixa, regras(), kVenc, kVenc.addDays(10));
    EXPECT_EQ(e.txJuros, Money());
    EXPECT_EQ(e.txMulta, Money());
    EXPECT_EQ(e.juros, Money());
    // 7 days × 0.1 % × 333.33 = 2.333331 → 2.33; the fine 6.6666 → 6.67.
    EXPECT_EQ(EncargosReceber::JurosProRata(7, Money::parse("333.33"), Money::parse("3")), Money::parse("2.33"));
    EXPECT_EQ(EncargosReceber::ValorDaTaxa(Money::parse("333.33"), Money::parse("2")), Money::parse("6.67"));
    // The amount comes first and the base second: 1.00 of 3.00 is 33.3333 %, kept to four
    // decimals.
    EXPECT_EQ(EncargosReceber::Taxa(Money::parse("1.00"), Money::parse("3.00")), Money::parse("33.3333"));
    Encargos t;
    t.saldo = Money::parse("200.00");
    t.txJuros = Money::parse("1.2345");
    // The opposite direction, from rate to amount: 200.00 × 1.2345 % = 2.469, rounded to 2.47.
    EncargosReceber::ValoresDasTaxas(t);
    EXPECT_EQ(t.juros, Money::parse("2.47"));
}

TEST(EncargosReceber, SafetyDaysCountEitherWay)
{
    const QDate hoje(2026, 5, 12);
    // The limit itself is still inside: with 3 safety days, a distance of 3 passes and 4 doesn't,
    // before today as well as after it.
    for (int d : {-3, 3}) EXPECT_FALSE(EncargosReceber::ForaDosDiasDeSeguranca(hoje.addDays(d), hoje, 3));
    for (int d : {-4, 4}) EXPECT_TRUE(EncargosReceber::ForaDosDiasDeSeguranca(hoje.addDays(d), hoje, 3));
}

// ---------------------------------------------------------------- the settlement

class Baixa : public ReceberTest {};

TEST_F(Baixa, OneCentOverTheSumIsRefusedAndTheExactSumPassesIntoTheCash)
{
    const QDate venc = kHoje.addDays(-10);
    const int id = receber(venc);
    // `pagamento` fills in the charges of the date and proposes their total: 1000.00 + 10.00 +
    // 20.00. The ASSERT secures this starting point, as the cent below only means something on top
    // of the exact sum.
    auto p = pagamento(id, venc, kHoje);
    ASSERT_EQ(p.valor, Money::parse("1030.00"));
    p.valor += Money::parse("0.01");
    EXPECT_FALSE(BaixaReceber::Baixa(nullptr, p));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nPara pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa.");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    // The row with ID 0 is left out of the cash counts, so that only movements written by the
    // payment are seen.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);

    p.valor -= Money::parse("0.01");
    int pg = 0;
    // The last argument receives the ID of the new payment row, which the checks below and any
    // later reversal need.
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p, &pg)) << mensagens().join('|').toStdString();
    EXPECT_EQ(money("select VALOR_CREDITO from CAIXA_MOVIMENTO where ID <> 0"), Money::parse("1030.00"));
    EXPECT_EQ(value("select ID_PLANO_CONTA from CAIXA_MOVIMENTO where ID <> 0").toInt(), 5);
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID = ?", {pg}), Money::parse("1030.00"));
    EXPECT_EQ(value("select PARCELA_PG from LANCAMENTO_A_RECEBER_PG where ID = ?", {pg}).toInt(), 1);
    // Stored as due date minus payment date, so a late payment is negative, the opposite of the
    // sign used in the charge cases above.
    EXPECT_EQ(value("select DIAS_PG from LANCAMENTO_A_RECEBER_PG where ID = ?", {pg}).toInt(), -10);
    // The payment keeps the ID of its cash movement, which ties the two rows together.
    EXPECT_EQ(value("select ID_CAIXA_MOVIMENTO from LANCAMENTO_A_RECEBER_PG where ID = ?", {pg}).toInt(),
              value("select ID from CAIXA_MOVIMENTO where ID <> 0").toInt());
    EXPECT_EQ(money("select TAXA_JUROS from LANCAMENTO_A_RECEBER_PG where ID = ?", {pg}), Money::parse("1.0000"));
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("1030.00"));
    EXPECT_EQ(total(id, "TOTAL_JUROS"), Money::parse("10.00"));
    EXPECT_EQ(total(id, "TOTAL_MULTA"), Money::parse("20.00"));
    // 1030.00 paid on 1000.00 leaves zero, not a credit, because the 30.00 of interest and fine
    // count as owed.
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
    EXPECT_EQ(logs("I"), QStringList({"Lancamento_A_Receber_PG:ID Inseridos: ID:" + QString::number(pg)}));
}

TEST_F(Baixa, OtherChecksRefuseBeforeAnythingIsAsked)
{
    const int id = receber(kHoje);
    auto p = pagamento(id, kHoje, kHoje);
    // One fault at a time: first an amount of zero with a valid type, then a valid amount without
    // a type. Nothing is scripted, as both must be refused before a password or a destination is
    // asked for.
    p.valor = Money();
    EXPECT_FALSE(BaixaReceber::Baixa(nullptr, p));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNão é permitido pagamento menor ou igual a zero (0).");
    p.valor = Money::parse("10");
    p.idTipoPagamento = 0;
    EXPECT_FALSE(BaixaReceber::Baixa(nullptr, p));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNão é permitido Informar o Tipo de Pagamento.");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
}

TEST_F(Baixa, SafetyDaysAskThePasswordOnlyBeyondThem)
{
    const int id = receber(kHoje);
    // Exactly 3 days away: no password.
    auto p = pagamento(id, kHoje, kHoje.addDays(-3));
    // A part of the balance, so that the later payment in this test still has something to settle.
    p.valor = Money::parse("100.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p));
    // Looks through everything that was shown, since a password prompt could appear anywhere in
    // the sequence.
    for (const auto& s : dialogs->shown) EXPECT_NE(s.kind, "supervisor");

    // One day more, wrong password: refused, nothing written.
    dialogs->clear();
    // The fixture allows 3 safety days, so 4 days ahead is the first distance that needs the
    // password.
    p = pagamento(id, kHoje, kHoje.addDays(4));
    p.valor = Money::parse("100.00");
    dialogs->supervisorPasswords = {"errada"};
    EXPECT_FALSE(BaixaReceber::Baixa(nullptr, p));
    // Guards the indexing that follows: the warning comes first and the panel with the refusal
    // last, so at least three entries are expected.
    ASSERT_GE(dialogs->shown.size(), 3u);
    EXPECT_EQ(dialogs->shown[0].text,
              "Atenção... Segurança no modulo \"Caixa\"\nOs dias de segurança foram ultrapassados.\n"
              "Diferença de dias comparado a hoje : (4)\nSerá necessário senha para proceguir a baixa.");
    EXPECT_EQ(dialogs->shown.back().kind, "panel");
    EXPECT_EQ(dialogs->shown.back().text, QString("OPERAÇÃO ABORTADA !!!\nSenha incorreta."));
    EXPECT_TRUE(dialogs->shown.back().caption.endsWith("|Modulo - CAIXA"));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);

    // With the password it goes on, as the second payment.
    dialogs->supervisorPasswords = {kSenha};
    int pg = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p, &pg));
    // The refused attempt used up no number: the next payment stored is number 2, and the total is
    // 100.00 + 100.00.
    EXPECT_EQ(value("select PARCELA_PG from LANCAMENTO_A_RECEBER_PG where ID = ?", {pg}).toInt(), 2);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("200.00"));
}

TEST_F(Baixa, ACancelledChoiceWritesNothing)
{
    const int id = receber(kHoje);
    auto p = pagamento(id, kHoje, kHoje);
    // -1 stands for leaving the question about the destination without an answer.
    destinos = {-1};
    EXPECT_FALSE(BaixaReceber::Baixa(nullptr, p));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    // Not even a cash day may be opened, so the CAIXA table is counted along with the movements.
    EXPECT_EQ(count("CAIXA where ID <> 0"), 0);
}

TEST_F(Baixa, TheBankChoiceWritesAZeroTraceTheCreditAndTheDayBalance)
{
    const int id = receber(kHoje);
    auto p = pagamento(id, kHoje, kHoje);
    p.valor = Money::parse("400.00");
    // 1 chooses the bank instead of the cash.
    destinos = {1};
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p)) << mensagens().join('|').toStdString();
    // The cash still gets a movement, but with zero on both sides: it records that the payment
    // went to the statement without the 400.00 being counted in both places.
    EXPECT_EQ(money("select VALOR_CREDITO from CAIXA_MOVIMENTO where ID <> 0"), Money());
    EXPECT_EQ(money("select VALOR_DEBITO from CAIXA_MOVIMENTO where ID <> 0"), Money());
    // The expected text is cut at 40 characters because the stored document text holds no more
    // than that.
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID <> 0").toString(),
              ("EXTRATO BANCO/VENC. Nº " + QString::number(id)).left(40));
    EXPECT_EQ(money("select VALOR_CREDITO from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}), Money::parse("400.00"));
    EXPECT_EQ(value("select ID_PLANO_CONTA from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}).toInt(), 5);
    // `saldos` gives one entry per day as day/month:balance, so the bank's daily balance has to
    // follow the new credit.
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:400.00"}));
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("400.00"));

    // A cancelled statement dialog records nothing: the money would be in neither the cash nor the bank.
    destinos = {1};
    // 0 stands for cancelling the choice of bank account. By then the bank has already been chosen
    // as destination, so the whole payment has to be dropped.
    contasExtrato = {0};
    EXPECT_FALSE(BaixaReceber::Baixa(nullptr, p));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO lançamento no extrato bancário foi cancelado: o pagamento não foi gravado.");
    // Each count of 1 belongs to the payment made first in this test; the cancelled one added
    // nothing.
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("400.00"));
}

TEST_F(Baixa, AFullPaymentWithInterestFineAndFeesLeavesNothingOwed)
{
    const QDate venc = kHoje.addDays(-10);
    const int id = receber(venc);
    auto p = pagamento(id, venc, kHoje);
    p.encargos.honorarios = Money::parse("50.00");
    // The fee was set by hand, so its rate is brought into line before the total is taken: 1000.00
    // + 10.00 + 20.00 + 50.00 = 1080.00. Changing the total alone would leave amounts and rates in
    // disagreement.
    EncargosReceber::TaxasDosValores(p.encargos);
    p.valor = EncargosReceber::Total(p.encargos);
    ASSERT_EQ(p.valor, Money::parse("1080.00"));
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p));
    EXPECT_EQ(total(id, "TOTAL_HONORARIOS"), Money::parse("50.00"));
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("1080.00"));
    // The fee has to count as owed in the balance too; otherwise the receivable would appear
    // overpaid by 50.00.
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
}

TEST_F(Baixa, AFailureAtThePaymentRowLeavesNoMovementEntryOrTotal)
{
    exec("create exception E_TESTE_PG 'falha do teste'");
    // The error strikes when the payment row itself is inserted, so anything written for the cash
    // or the bank in the same operation has to be taken back with it.
    exec("create trigger TR_TESTE_PG for LANCAMENTO_A_RECEBER_PG before insert as begin exception E_TESTE_PG; end");
    const int id = receber(kHoje);
    // Both ways are tried, 0 into the cash and 1 into the bank, because each writes other tables
    // besides the payment.
    for (int destino : {0, 1}) {
        auto p = pagamento(id, kHoje, kHoje);
        destinos = {destino};
        EXPECT_FALSE(BaixaReceber::Baixa(nullptr, p));
        EXPECT_TRUE(dialogs->lastText().startsWith("Erro ao Gravar : ")) << dialogs->lastText().toStdString();
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
        EXPECT_EQ(count("BANCO_CONTA_SALDO_DIA"), 0);
        // The audit row belongs to the same unit of work: no entry may tell of a payment that was
        // undone.
        EXPECT_EQ(count("LOG"), 0);
        EXPECT_EQ(total(id, "TOTAL_PAGO"), Money());
    }
}

TEST_F(Baixa, ANewPaymentOfAConnectedTerminalGetsANegatedID)
{
    // The terminal is registered with connection type 1, the setting under which new payments must
    // take a negative ID.
    exec("update or insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 1) matching (ID, ID_EMPRESA)");
    const int id = receber(kHoje);
    int pg = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje), &pg)) << mensagens().join('|').toStdString();
    EXPECT_LT(pg, 0);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("1000.00"));
}

// ---------------------------------------------------------------- the reversal

TEST_F(Baixa, AnotherUsersPaymentIsRefusedBeforeThePassword)
{
    const int id = receber(kHoje);
    int pg = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje), &pg));
    // The payment was made as user 1, and the session now changes to user 2. No password is
    // scripted, since the refusal must come before one is asked for.
    DMClient->IDUsuario = 2;
    dialogs->clear();
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pg));
    EXPECT_EQ(dialogs->texts(),
              QStringList({"Atenção...\nO USUÁRIO que baixou (Usuário Id:1) não é o mesmo que esta tentando Estornar.",
                           ">>>Observação...\nAbra o Caixo do Usuário Id:1para efetuar o procedimento de Estorno."}));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
}

TEST_F(Baixa, TheReversalRemovesMovementRowAndTotalsWithItsAuditRow)
{
    const int id = receber(kHoje);
    int pg = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje), &pg));
    // Without the password nothing happens.
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pg));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);

    // The same call, now with the password, has to succeed, so the refusal just before it left the
    // payment in a state that can still be reversed.
    dialogs->supervisorPasswords = {kSenha};
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg)) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money());
    const QStringList d = logs("D");
    // Makes sure there is an entry before the last one is read. The last is taken because the
    // payment's own row has to close the list of deletions.
    ASSERT_FALSE(d.isEmpty());
    // The entry continues with the fields of the deleted row, so the audit log still tells what
    // the payment was after it is gone.
    EXPECT_TRUE(d.last().startsWith("Lancamento_A_Receber_PG:ID:" + QString::number(pg) + " | ID_LANCAMENTO_A_RECEBER:"))
        << d.last().toStdString();
}

TEST_F(Baixa, AFailedReversalIsReportedAndChangesNothing)
{
    const int id = receber(kHoje);
    int pg = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje), &pg));
    exec("create exception E_TESTE_DEL 'falha do teste'");
    // The trigger blocks only the deletion of the payment row. Movement and total must stay as
    // well, or the cash would lose money for a payment that still stands.
    exec("create trigger TR_TESTE_DEL for LANCAMENTO_A_RECEBER_PG before delete as begin exception E_TESTE_DEL; end");
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pg));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("1000.00"));
    // A reversal that failed leaves no deletion in the audit log either.
    EXPECT_TRUE(logs("D").isEmpty());
}

// 1.000,00 due on day 0 (3 % a month, 2 % fine, 5 grace days), paid late twice: 515,00 on day
// 10 (10,00 interest and 20,00 fine on the whole), then 300,00 on day 16 (3,09 interest on the
// 515,00 left, from day 10). Reversing the first alone would leave 703,09 owed with the fine and
// the interest of days 0 to 16 on its part charged by no payment: the next one, on day 26, would
// ask 724,18 where 743,36 is owed (736,00 left on day 16, 10 days of interest on it). So the
// later payment goes first; reversed from the last, the receivable owes again what it owed before
// any payment (on day 16: 16,00 interest and the 20,00 fine). With no charge at stake (both paid
// early) the first goes alone.
// Two stations read a late receivable at once: its fine and sixteen days of interest. One pays
// part of it with those charges; the other's payment, charged the same fine and the same days,
// is refused under the instalment's lock, not written beside it.
TEST_F(Baixa, ChargesReadBeforeAnotherStationChargedThemAreNotChargedAgain)
{
    // 999 safety days keep the supervisor's password out of this test.
    configura("CONTA_RECEBER_SEG_DIAS_BAIXA", "999");
    const QDate venc = kHoje.addDays(-16);
    const int id = receber(venc);
    BaixaReceber::Pagamento primeira = pagamento(id, venc, kHoje);
    BaixaReceber::Pagamento segunda = primeira;  // the other station's copy, read at the same time
    // Sixteen days on 1000.00 at 0.1 % a day are 16.00, and the fine is 20.00. Both copies hold
    // these charges, which is what makes the second one outdated.
    ASSERT_EQ(primeira.encargos.multa, Money::parse("20.00"));
    ASSERT_EQ(primeira.encargos.juros, Money::parse("16.00"));
    // A partial payment is enough: it takes on the whole fine and all sixteen days of interest,
    // although it settles only part of the balance.
    primeira.valor = Money::parse("500.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, primeira)) << mensagens().join('|').toStdString();
    // Counted after the first payment, so the comparison below shows only what the refused one
    // might have added.
    const int movimentos = count("CAIXA_MOVIMENTO where ID <> 0");
    dialogs->clear();
    segunda.valor = Money::parse("300.00");
    EXPECT_FALSE(BaixaReceber::Baixa(nullptr, segunda));
    EXPECT_TRUE(dialogs->sawText("Nada foi gravado; confira e repita a baixa.")) << mensagens().join('|').toStdString();
    // Only the first payment stands, and the fine total remains 20.00 rather than 40.00.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}), 1);
    EXPECT_EQ(total(id, "TOTAL_MULTA"), Money::parse("20.00"));
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("500.00"));
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), movimentos);
    // Read again, the payment charges neither the fine nor the days the first one charged.
    const BaixaReceber::Pagamento lida = pagamento(id, venc, kHoje);
    // A fresh reading knows what was charged: the fine is taken and the interest runs up to today,
    // so neither is due again on this day.
    EXPECT_EQ(lida.encargos.multa, Money());
    EXPECT_EQ(lida.encargos.juros, Money());
}

TEST_F(Baixa, AnEarlierPaymentIsReversedOnlyAfterTheLaterOnesWhenChargesAreAtStake)
{
    // The payments lie up to 26 days back, so the safety days are widened to keep the payments
    // from asking for passwords; those scripted below are for the reversals.
    configura("CONTA_RECEBER_SEG_DIAS_BAIXA", "999");
    struct Caso {
        const char* nome;
        int dia1;
        const char* valor1;
        int dia2;
        const char* valor2;
        bool recusa;
    };
    // Days count from the due date, negative ones before it. In the second case day 3 costs
    // nothing, but the 500.00 left then bear 16 days of interest, 8.00, and a fine of 10.00: the
    // later charges rest on the balance the first payment left, which is why it can't go first.
    const Caso casos[] = {
        {"late twice: fine and interest, then interest from the first day", 10, "515.00", 16, "300.00", true},
        {"within the grace days, then interest from the due date", 3, "500.00", 16, "300.00", true},
        {"on the due date, then late with charges", 0, "500.00", 10, "300.00", true},
        {"both early: no charge at stake", -10, "500.00", -6, "300.00", false},
    };
    // The due date is 16 days back, so day 16 is today and the last check can ask for today's
    // charges.
    const QDate venc = kHoje.addDays(-16);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = receber(venc);
        // Pays `valor` on the given day after the due date and returns the payment's ID. It uses
        // EXPECT because a GoogleTest ASSERT can't be used in a function that returns a value.
        auto paga = [&](int dia, const char* valor) {
            auto p = pagamento(id, venc, venc.addDays(dia));
            p.valor = Money::parse(valor);
            int pg = 0;
            EXPECT_TRUE(BaixaReceber::Baixa(nullptr, p, &pg)) << mensagens().join('|').toStdString();
            return pg;
        };
        const int pg1 = paga(c.dia1, c.valor1);
        const int pg2 = paga(c.dia2, c.valor2);
        const Money pago = Money::parse(c.valor1) + Money::parse(c.valor2);
        ASSERT_EQ(total(id, "TOTAL_PAGO"), pago);
        // Each case adds its own receivable and the earlier ones stay in the database, so
        // movements and audit rows are compared with counts taken here and not with fixed numbers.
        const int movimentos = count("CAIXA_MOVIMENTO where ID <> 0");
        const int estornos = count("LOG where ACAO = 'D'");
        dialogs->clear();
        // One password for each reversal. A refusal must use up neither, which the check of the
        // size below confirms.
        dialogs->supervisorPasswords = {kSenha, kSenha};
        if (!c.recusa) {
            // With no charge involved the earlier payment goes first, and the total left is
            // exactly the later payment's amount.
            ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg1)) << mensagens().join('|').toStdString();
            EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse(c.valor2));
            ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg2)) << mensagens().join('|').toStdString();
            continue;
        }
        EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pg1));
        EXPECT_EQ(dialogs->texts(),
                  QStringList({"Atenção...\nO pagamento Nº 1 não pode ser estornado enquanto o lançamento tiver pagamentos "
                               "feitos depois dele (Nº 2): os juros e a multa desses pagamentos foram calculados sobre o saldo "
                               "que ele deixou.\nEstorne primeiro os pagamentos posteriores, do último para o primeiro. Nada "
                               "foi alterado."}));
        EXPECT_EQ(dialogs->supervisorPasswords.size(), 2u) << "refused before the password";
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}), 2);
        EXPECT_EQ(total(id, "TOTAL_PAGO"), pago);
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), movimentos);
        EXPECT_EQ(count("LOG where ACAO = 'D'"), estornos);

        // From the last to the first each reversal is accepted, the same two payments that were
        // refused in the other order.
        ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg2)) << mensagens().join('|').toStdString();
        ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg1)) << mensagens().join('|').toStdString();
        EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("1000.00"));
        // The charges are worked out anew, as if nothing had been paid: 16.00 for sixteen days on
        // the full 1000.00 and a 20.00 fine. Had a reversed payment left its mark, one of them
        // would be missing.
        const auto depois = pagamento(id, venc, kHoje);
        EXPECT_EQ(depois.encargos.juros, Money::parse("16.00"));
        EXPECT_EQ(depois.encargos.multa, Money::parse("20.00"));
    }
}

// The payment is reversed alone when no later one stands, but another station pays the
// receivable again while the supervisor's window is up: the reversal sees it under the
// receivable's lock and is refused with nothing changed.
TEST_F(Baixa, ALaterPaymentMadeAtAnotherStationDuringThePasswordKeepsTheEarlierOne)
{
    configura("CONTA_RECEBER_SEG_DIAS_BAIXA", "999");
    const QDate venc = kHoje.addDays(-16);
    const int id = receber(venc);
    auto p = pagamento(id, venc, venc.addDays(10));
    // Day 10 is late, so this payment carries interest and fine; a part of the 1030.00 owed is
    // paid to leave room for a second payment.
    p.valor = Money::parse("515.00");
    int pg = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p, &pg)) << mensagens().join('|').toStdString();
    // A connection of its own has its own transaction, so what it writes is not part of the
    // reversal in progress, just as with a second workstation.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_estorno");
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    // Runs while the password is being asked for, after the first look for later payments found
    // none. Only a second look, after the password, can notice the new row.
    dialogs->onSupervisor = [&] {
        // The other station's second payment: a copy of the first, today, with no charge of its own.
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(QString("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                                   "ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) select %1, "
                                   "ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, 2, ID_CAIXA_MOVIMENTO, "
                                   "ID_CAIXA, '%2', VALOR from LANCAMENTO_A_RECEBER_PG where ID = %3")
                               .arg(pg + 1000)
                               .arg(kHoje.toString(Qt::ISODate))
                               .arg(pg)))
            << q.lastError().text().toStdString();
        // The insert above bypasses the program, so the receivable's total is brought up to date
        // by these statements, to leave the data as a real second payment would.
        for (const QString& sql : korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {id}))
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    };
    const int estornos = count("LOG where ACAO = 'D'");
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pg));
    // The callback refers to local variables of this test, so it is removed once the reversal is
    // over.
    dialogs->onSupervisor = nullptr;
    EXPECT_TRUE(dialogs->sawText("O pagamento Nº 1 não pode ser estornado enquanto o lançamento tiver pagamentos feitos depois "
                                 "dele (Nº 2)"))
        << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}), 2);
    // One movement for two payments is right here: the copied row points to the movement of the
    // first.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
    // The copy repeats the amount, so the total is 515.00 + 515.00.
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("1030.00"));
    EXPECT_EQ(count("LOG where ACAO = 'D'"), estornos);
}

// A payment paid into the bank before the payments kept their statement entry: its link is 0.
class BaixaSemVinculo : public ReceberTest {
protected:
    // Pays into the bank through the normal path, then sets the link to zero. The statement entry
    // itself stays, so the reversal has to find it by other means.
    int pagoNoBanco(int id, const char* valor = "400.00")
    {
        auto p = pagamento(id, kHoje, kHoje);
        p.valor = Money::parse(valor);
        destinos = {1};
        int pg = 0;
        EXPECT_TRUE(BaixaReceber::Baixa(nullptr, p, &pg)) << mensagens().join('|').toStdString();
        exec("update LANCAMENTO_A_RECEBER_PG set ID_BANCO_CONTA_EXTRATO = 0 where ID = ?", {pg});
        return pg;
    }
    // The counterpart that goes into the cash: no statement entry is made and the row is left as
    // the payment stored it.
    int pagoNoCaixa(int id, const char* valor)
    {
        auto p = pagamento(id, kHoje, kHoje);
        p.valor = Money::parse(valor);
        destinos = {0};
        int pg = 0;
        EXPECT_TRUE(BaixaReceber::Baixa(nullptr, p, &pg)) << mensagens().join('|').toStdString();
        return pg;
    }
    // Sorted by ID, so a test can compare whole lists and take the last one as the newest entry.
    QList<int> extratos()
    {
        QList<int> l;
        QSqlQuery q(DMServer->Conexao());
        q.exec("select ID from BANCO_CONTA_EXTRATO order by ID");
        while (q.next()) l << q.value(0).toInt();
        return l;
    }
};

TEST_F(BaixaSemVinculo, TheReversalFindsTheOneUnlinkedCreditOfItsDayAndAmount)
{
    const int id = receber(kHoje);
    // Two decoys, each wrong in one respect: the first has the right amount on the day before, the
    // second the right day but one cent less. A search by day alone or by amount alone would find
    // too many.
    const int outroDia = lancamento(kConta, kHoje.addDays(-1), "400.00", "0");
    const int outroValor = lancamento(kConta, kHoje, "399.99", "0");
    const int pg = pagoNoBanco(id);
    // A linked payment's entry of the same day and amount is not a candidate.
    const int pgLigado = [&] {
        auto p = pagamento(id, kHoje, kHoje);
        p.valor = Money::parse("400.00");
        destinos = {1};
        int n = 0;
        EXPECT_TRUE(BaixaReceber::Baixa(nullptr, p, &n));
        return n;
    }();
    // The link of the second payment must be a real ID, or its entry would be a second candidate
    // and the reversal would have to ask.
    const int ligado = value("select ID_BANCO_CONTA_EXTRATO from LANCAMENTO_A_RECEBER_PG where ID = ?", {pgLigado}).toInt();
    ASSERT_GT(ligado, 0);
    // 400.00 from the day before + 399.99 + 400.00 + 400.00 = 1599.99.
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:1599.99"}));  // running balance, the day before included

    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg)) << mensagens().join('|').toStdString();
    // With a single candidate there is nothing to ask or to warn about, so the reversal must run
    // without a message.
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
    // Only the entry of the reversed payment is gone; both decoys and the entry of the linked
    // payment remain.
    EXPECT_EQ(extratos(), QList<int>({outroDia, outroValor, ligado}));
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:1199.99"}));  // this payment's 400.00 gone
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("400.00"));
}

TEST_F(BaixaSemVinculo, AmongSeveralCandidatesTheOperatorChoosesAndMayStop)
{
    const int id = receber(kHoje);
    // An independent deposit of the same day and amount: nothing in the statement tells it from
    // the payment's credit, so the operator has to decide.
    const int avulso = lancamento(kConta, kHoje, "400.00", "0", "S", 0, "DEPOSITO AVULSO");
    const int pg = pagoNoBanco(id);
    // Read straight after the payment, so the newest entry is the payment's own.
    const int doPagamento = extratos().last();

    // Cancelling the choice reverses nothing.
    dialogs->supervisorPasswords = {kSenha};
    // The same script that answers the question about the destination answers this choice; -1
    // cancels it.
    destinos = {-1};
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pg));
    EXPECT_TRUE(dialogs->sawText("Há 2 lançamentos do extrato com esse valor e data")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(extratos(), QList<int>({avulso, doPagamento}));

    dialogs->supervisorPasswords = {kSenha};
    // The choices count from 0, so 1 is the second candidate, the payment's own credit. Picking
    // the other would remove the deposit, which the next check would show.
    destinos = {1};
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg)) << mensagens().join('|').toStdString();
    EXPECT_EQ(extratos(), QList<int>({avulso}));
    EXPECT_EQ(saldos(kConta), QStringList({"12/05:400.00"}));
}

TEST_F(BaixaSemVinculo, WithNoEntryLeftTheOperatorIsAskedAndACashPaymentIsNeverSearched)
{
    const int id = receber(kHoje);
    const int pg = pagoNoBanco(id);
    // Removes the statement entry, so the payment has neither a link nor a credit that could be
    // found.
    excluiExtrato();
    // An entry of the same day but of 100.00: not a candidate for the 400.00 payment, yet an exact
    // match for the cash payment made further down.
    const int avulso = lancamento(kConta, kHoje, "100.00", "0");

    dialogs->supervisorPasswords = {kSenha};
    // Declining must keep the payment, although the password was already given. The password is
    // scripted again for the second attempt.
    dialogs->answers = {IDNO};
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, pg));
    EXPECT_TRUE(dialogs->lastText().contains("Estornar o pagamento sem alterar o extrato bancário?")) << dialogs->lastText().toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    dialogs->supervisorPasswords = {kSenha};
    dialogs->answers = {IDYES};
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, pg)) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);

    // Money taken into the cash has no statement entry, whatever the statement holds.
    const int caixa = pagoNoCaixa(id, "100.00");
    // The cash payment has the amount and the day of the deposit on purpose. If the reversal
    // searched the statement for it, it would find and delete an entry that belongs to other
    // money.
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, caixa)) << mensagens().join('|').toStdString();
    // No notice either: for a cash payment a missing statement entry is normal.
    EXPECT_TRUE(dialogs->avisos().isEmpty()) << dialogs->avisos().join('|').toStdString();
    EXPECT_EQ(extratos(), QList<int>({avulso}));
}

// ---------------------------------------------------------------- the settlement dialog

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "finance/uLancamentosAReceberBaixa.h"
#include "platform/Screenshot.h"

// Opens the real payment dialog without a user: `mostra` runs a test's steps on it while it counts
// as shown, and `prepara` supplies what the calling form would set. Tests then read the outcome
// from bConfirmar and iID_Pagamento and check the stored rows.
class BaixaDialogo : public ReceberTest {
protected:
    // Shows the dialog, lets `age` work on it and gives the dialog's result.
    int mostra(TfLancamentosAReceberBaixa& dlg, const std::function<void(TfLancamentosAReceberBaixa&)>& age)
    {
        // Installed as the fixture's handler for modal dialogs; any other dialog that appears is
        // simply accepted. It refers to `age` by reference, so it is valid only while this call is
        // running.
        outro = [&](QDialog* d) {
            auto* m = qobject_cast<TfLancamentosAReceberBaixa*>(d);
            if (!m) return int(QDialog::Accepted);
            m->show();
            // Pending events are handled before the steps, so that the dialog has finished
            // opening, and again after them, so that its reactions are complete when the result is
            // read.
            QCoreApplication::processEvents();
            age(*m);
            QCoreApplication::processEvents();
            const int r = m->result();
            m->hide();
            return r;
        };
        return Dialogs().ShowModal(&dlg);
    }
    // To be called before the dialog is shown, because the charges are worked out from the due
    // date and the balance when it opens. The balance is passed as text with a decimal comma, as
    // the field holds it; a test with another balance overwrites it afterwards.
    void prepara(TfLancamentosAReceberBaixa& dlg, int id, const QDate& venc)
    {
        dlg.bInserir = dlg.bPagar_Baixar = true;
        dlg.iID_Lancamentos = id;
        dlg.iID_Cliente = kCliente;
        dlg.dtVencimento = venc;
        dlg.sNomeCliente = "MARIA DA FESTA";
        dlg.sDocumento = "DOC-1";
        dlg.edtSaldo->setText("1000,00");
    }
};

TEST_F(BaixaDialogo, ShowsTheChargesOfTheDateAndStoresThePayment)
{
    const QDate venc = kHoje.addDays(-10);
    const int id = receber(venc);
    TfLancamentosAReceberBaixa dlg;
    prepara(dlg, id, venc);
    mostra(dlg, [&](TfLancamentosAReceberBaixa& m) {
        // Amounts show two decimals and rates four: ten days on 1000,00 are 10,00 and 1,0000 %,
        // the fine 20,00 and 2,0000 %.
        EXPECT_EQ(m.edtJuros->text(), "10,00");
        EXPECT_EQ(m.edtTxJuros->text(), "1,0000");
        EXPECT_EQ(m.edtMulta->text(), "20,00");
        EXPECT_EQ(m.edtTxMulta->text(), "2,0000");
        EXPECT_EQ(m.edtValorPagar->text(), "1030,00");
        EXPECT_EQ(m.edtSaldoRestar->text(), "0,00");
        EXPECT_EQ(m.lblDiasAtraso->text(), "Dias de atraso : ( 10 )");
        EXPECT_EQ(m.lblDiaCarencia->text(), QString("Dias de Carência : 5"));
        // A typed discount is kept across a date change.
        m.edtDesconto->setText("4,00");
        // QLineEdit emits editingFinished for the user's input but not for setText, so the signal
        // is sent by hand to make the dialog recalculate.
        emit m.edtDesconto->editingFinished();
        m.edtDataPagamento->setDate(kHoje.addDays(-1));
        emit m.edtDataPagamento->editingFinished();
        EXPECT_EQ(m.edtDesconto->text(), "4,00");
        m.edtDataPagamento->setDate(kHoje);
        emit m.edtDataPagamento->editingFinished();
        // Back on today's date the charges are those of ten days again, less the typed discount:
        // 1000,00 + 10,00 + 20,00 - 4,00 = 1026,00.
        EXPECT_EQ(m.edtValorPagar->text(), "1026,00");
        SaveScreenshot(&m, "receber_baixa");
        // The first click comes before a payment type is chosen, to show that the dialog refuses
        // and waits.
        m.bbGravar->click();
        EXPECT_TRUE(m.isVisible()) << "no payment type: the dialog stays open";
        // The type is picked by its ID rather than its position, so the order of the list doesn't
        // matter.
        m.cboTipoPagamento->setCurrentIndex(m.cboTipoPagamento->findData(1));
        m.bbGravar->click();
    });
    EXPECT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("1026.00"));
    EXPECT_EQ(money("select VALOR_DESCONTO from LANCAMENTO_A_RECEBER_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("4.00"));
    // The document text joins receivable, client and document number and is cut at 40 characters,
    // so the expected value is cut in the same way.
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where ID <> 0").toString(),
              QString("VENC. Nº %1 Cód.Cli.Nº 300 DOC-1").arg(id).left(40));
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
}

// A destination question cancelled writes nothing and keeps the dialog open; the type the
// operator then picks with the keyboard is the one the next "Gravar" stores.
TEST_F(BaixaDialogo, AfterACancelledDestinationTheNextSaveStoresTheTypeShown)
{
    // Makes sure a second payment type exists, updating it if the ID is already there, so that
    // switching from 5 to 1 is a real change.
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (5, 'CARTÃO DE CRÉDITO', 'N') matching (ID)");
    const int id = receber(kHoje);
    TfLancamentosAReceberBaixa dlg;
    prepara(dlg, id, kHoje);
    // The first save takes -1 and is cancelled, the second takes 0 and goes into the cash.
    destinos = {-1, 0};
    mostra(dlg, [&](TfLancamentosAReceberBaixa& m) {
        // Chooses the type with keys as an operator would: Home goes to the first entry, then one
        // Down for each position. Setting the index directly would bypass the key handling that
        // this test is about. ASSERT leaves only this lambda, not the whole test.
        auto escolhe = [&m](int tipo) {
            const int alvo = m.cboTipoPagamento->findData(tipo);
            ASSERT_GE(alvo, 0) << tipo;
            m.cboTipoPagamento->setFocus();
            QTest::keyClick(m.cboTipoPagamento, Qt::Key_Home);
            for (int i = 0; i < alvo; ++i) QTest::keyClick(m.cboTipoPagamento, Qt::Key_Down);
            ASSERT_EQ(m.cboTipoPagamento->currentData().toInt(), tipo);
        };
        escolhe(5);
        QTest::mouseClick(m.bbGravar, Qt::LeftButton);
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
        escolhe(1);
        QTest::mouseClick(m.bbGravar, Qt::LeftButton);
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    // Type 1 must be stored; a 5 here would mean that the dialog had kept the choice of the
    // cancelled attempt.
    EXPECT_EQ(value("select ID_TIPO_PAGAMENTO from LANCAMENTO_A_RECEBER_PG where ID = ?", {dlg.iID_Pagamento}).toInt(), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 1);
}

TEST_F(BaixaDialogo, AZeroBalanceGivesZeroPercentagesAndAPartialPaymentLeavesTheRest)
{
    const int id = receber(kHoje);
    TfLancamentosAReceberBaixa dlg;
    prepara(dlg, id, kHoje);
    // Replaces the balance set by `prepara`, so the dialog opens with nothing to take a percentage
    // of.
    dlg.edtSaldo->setText("0,00");
    mostra(dlg, [&](TfLancamentosAReceberBaixa& m) {
        m.edtJuros->setText("5,00");
        emit m.edtJuros->editingFinished();
        EXPECT_EQ(m.edtTxJuros->text(), "0,0000");
        m.edtSaldo->setText("1000,00");
        // The interest typed for the zero balance is taken back, so that the partial payment below
        // is measured against the plain 1000,00.
        m.edtJuros->setText("0,00");
        emit m.edtJuros->editingFinished();
        // A typed amount lowers what is paid, not what is owed: 1000,00 - 300,00 leaves 700,00.
        m.edtValorPagar->setText("300,00");
        emit m.edtValorPagar->editingFinished();
        EXPECT_EQ(m.edtSaldoRestar->text(), "700,00");
        m.cboTipoPagamento->setCurrentIndex(m.cboTipoPagamento->findData(1));
        m.bbGravar->click();
    });
    EXPECT_TRUE(dlg.bConfirmar);
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("700.00"));
}

// A receivable 10 days late owes 1.000,00 + 10,00 interest + 20,00 fine. Paid 515,00, the
// 515,00 left owes no second fine and no second interest for the same days: on the same day
// it is settled with 515,00 (1.030,00 in all), 6 days later with 6 days of interest on it.
TEST_F(BaixaDialogo, ASecondPaymentChargesNoSecondFineNorTheSameDaysAgain)
{
    struct Caso {
        int diasDepois;  // days from the first payment to the second
        const char *juros, *multa, *aPagar, *totalPago, *totalJuros;
    };
    // Six days on the 515,00 left are 515,00 × 0,1 % × 6 = 3,09, so 518,09 is asked. Over both
    // payments that makes 1033.09 paid and 13.09 of interest.
    const Caso casos[] = {
        {0, "0,00", "0,00", "515,00", "1030.00", "10.00"},
        {6, "3,09", "0,00", "518,09", "1033.09", "13.09"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.diasDepois);
        // Each case on a receivable of its own: the last one goes with its payments.
        exec("delete from LANCAMENTO_A_RECEBER_PG");
        exec("delete from LANCAMENTO_A_RECEBER");
        // The cash movements go as well, while the row with ID 0 is kept.
        exec("delete from CAIXA_MOVIMENTO where ID <> 0");
        // The first payment is dated back so that the second always falls on today, the date the
        // dialog opens with.
        const QDate primeiro = kHoje.addDays(-c.diasDepois);
        const QDate venc = primeiro.addDays(-10);
        const int id = receber(venc);
        {
            TfLancamentosAReceberBaixa dlg;
            prepara(dlg, id, venc);
            // Six days back is beyond the 3 safety days and needs the password. When both payments
            // are made today it isn't asked for.
            dialogs->supervisorPasswords = {kSenha};
            mostra(dlg, [&](TfLancamentosAReceberBaixa& m) {
                m.edtDataPagamento->setDate(primeiro);
                emit m.edtDataPagamento->editingFinished();
                ASSERT_EQ(m.edtValorPagar->text(), "1030,00");
                m.edtValorPagar->setText("515,00");
                emit m.edtValorPagar->editingFinished();
                m.cboTipoPagamento->setCurrentIndex(m.cboTipoPagamento->findData(1));
                m.bbGravar->click();
            });
            ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
        }
        // 1000.00 + 10.00 + 20.00 - 515.00 = 515.00: the charges of the first payment are part of
        // what it settled.
        ASSERT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("515.00"));
        TfLancamentosAReceberBaixa dlg;
        prepara(dlg, id, venc);
        // The calling form would pass the remaining balance, so it is set here in place of the
        // 1000,00.
        dlg.edtSaldo->setText("515,00");
        mostra(dlg, [&](TfLancamentosAReceberBaixa& m) {
            EXPECT_EQ(m.edtJuros->text(), c.juros);
            EXPECT_EQ(m.edtMulta->text(), c.multa);
            EXPECT_EQ(m.edtValorPagar->text(), c.aPagar);
            // The delay shown still counts from the due date, 16 days in the second case, although
            // only 6 of them bear interest.
            EXPECT_EQ(m.lblDiasAtraso->text(), QString("Dias de atraso : ( %1 )").arg(10 + c.diasDepois));
            m.cboTipoPagamento->setCurrentIndex(m.cboTipoPagamento->findData(1));
            m.bbGravar->click();
        });
        ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
        EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse(c.totalPago));
        EXPECT_EQ(total(id, "TOTAL_MULTA"), Money::parse("20.00"));
        EXPECT_EQ(total(id, "TOTAL_JUROS"), Money::parse(c.totalJuros));
        EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
    }
}

// The charges follow the payment date as it stands: 100,00 typed 10 days late owes 1,00
// interest and 2,00 fine; the date set back to the due date (or within the grace days)
// owes 100,00 again. A discount the dates gave goes when the date becomes late; a typed one
// stays.
TEST_F(BaixaDialogo, TheChargesFollowThePaymentDateAsItStands)
{
    const int id = receber(kHoje, "100.00");
    TfLancamentosAReceberBaixa dlg;
    prepara(dlg, id, kHoje);
    dlg.edtSaldo->setText("100,00");
    mostra(dlg, [&](TfLancamentosAReceberBaixa& m) {
        // Sets the date and sends the signal that a user's edit would send, as setting it in code
        // doesn't finish an edit.
        auto data = [&m](const QDate& d) {
            m.edtDataPagamento->setDate(d);
            emit m.edtDataPagamento->editingFinished();
        };
        EXPECT_EQ(m.edtValorPagar->text(), "100,00");
        // On 100,00 ten days late cost 1,00 of interest and 2,00 of fine. The dates that follow
        // move back and forth in the same dialog, to show that no charge of an earlier date
        // remains.
        data(kHoje.addDays(10));
        EXPECT_EQ(m.edtJuros->text(), "1,00");
        EXPECT_EQ(m.edtMulta->text(), "2,00");
        EXPECT_EQ(m.edtValorPagar->text(), "103,00");
        data(kHoje);
        EXPECT_EQ(m.edtJuros->text(), "0,00");
        EXPECT_EQ(m.edtMulta->text(), "0,00");
        EXPECT_EQ(m.edtTxMulta->text(), "0,0000");
        EXPECT_EQ(m.edtValorPagar->text(), "100,00");
        data(kHoje.addDays(10));
        data(kHoje.addDays(3));
        EXPECT_EQ(m.edtValorPagar->text(), "100,00") << "within the grace days";
        // 10 days early: 0,50 of discount; 1 day late it goes.
        data(kHoje.addDays(-10));
        // 100,00 × 0,05 % × 10 = 0,50. The dialog has to remember that this discount came from the
        // date, because a typed one is treated differently below.
        EXPECT_EQ(m.edtDesconto->text(), "0,50");
        EXPECT_EQ(m.edtValorPagar->text(), "99,50");
        // One day late is within the grace days, so no charge arises either and exactly 100,00 is
        // left.
        data(kHoje.addDays(1));
        EXPECT_EQ(m.edtDesconto->text(), "0,00");
        EXPECT_EQ(m.edtValorPagar->text(), "100,00");
        m.edtDesconto->setText("4,00");
        emit m.edtDesconto->editingFinished();
        data(kHoje.addDays(-10));
        EXPECT_EQ(m.edtDesconto->text(), "4,00") << "a typed discount is kept";
        // The payment is saved on the due date with the typed discount alone: 100,00 - 4,00 =
        // 96,00, with no interest or fine stored.
        data(kHoje);
        m.cboTipoPagamento->setCurrentIndex(m.cboTipoPagamento->findData(1));
        m.bbGravar->click();
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("96.00"));
    EXPECT_EQ(money("select VALOR_JUROS + VALOR_MULTA from LANCAMENTO_A_RECEBER_PG where ID = ?", {dlg.iID_Pagamento}), Money());
}

// Money is read with its two decimals and a rate with four: an amount or a rate that is not a
// number, or has more decimals than its field, is refused at "Gravar" in the reading's words
// (never rounded, never taken as zero), with nothing written and the dialog open; the amount
// as typed in cents then goes through.
TEST_F(BaixaDialogo, AnAmountWithMoreDecimalsThanItsFieldOrUnreadableIsRefusedAtGravar)
{
    const int id = receber(kHoje, "1000.00");
    TfLancamentosAReceberBaixa dlg;
    prepara(dlg, id, kHoje);
    // A pointer to member names the field each case spoils, so the table can be written before the
    // dialog is shown and is applied to it inside the loop.
    struct Caso {
        QLineEdit* TfLancamentosAReceberBaixa::*caixa;
        const char *texto, *mensagem;
    };
    const Caso casos[] = {
        {&TfLancamentosAReceberBaixa::edtValorPagar, "999,995", "\"999,995\" tem mais casas decimais do que o campo comporta (no máximo 2)"},
        {&TfLancamentosAReceberBaixa::edtValorPagar, "999,99x", "\"999,99x\" não é um valor válido"},
        {&TfLancamentosAReceberBaixa::edtDesconto, "0,005", "\"0,005\" tem mais casas decimais do que o campo comporta (no máximo 2)"},
        {&TfLancamentosAReceberBaixa::edtJuros, "abc", "\"abc\" não é um valor válido"},
        {&TfLancamentosAReceberBaixa::edtTxJuros, "1,00005", "\"1,00005\" tem mais casas decimais do que o campo comporta (no máximo 4)"},
    };
    mostra(dlg, [&](TfLancamentosAReceberBaixa& m) {
        // A valid type is chosen first, so that the refusals below can only come from the spoiled
        // field.
        m.cboTipoPagamento->setCurrentIndex(m.cboTipoPagamento->findData(1));
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.texto);
            QLineEdit* e = m.*c.caixa;
            // The previous text is put back at the end of each round, or the next case would fail
            // because of this field and not its own.
            const QString antes = e->text();
            // The text is set without editingFinished, so it reaches the save button unread and
            // the check there has to catch it.
            e->setText(QString::fromUtf8(c.texto));
            dialogs->clear();
            m.bbGravar->click();
            EXPECT_TRUE(m.isVisible());
            EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << mensagens().join('|').toStdString();
            EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
            EXPECT_EQ(count("CAIXA_MOVIMENTO where ID <> 0"), 0);
            e->setText(antes);
        }
        // The last round goes through: 999,99 of 1000,00 leaves one cent owed, which shows that
        // nothing was rounded up.
        m.edtValorPagar->setText("999,99");
        dialogs->clear();
        m.bbGravar->click();
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("999.99"));
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("0.01"));
}

// ---------------------------------------------------------------- deleting a receivable

TEST_F(Baixa, DeletingAsksRefusesOneWithPaymentsAndNeedsThePassword)
{
    const int pago = receber(kHoje);
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(pago, kHoje, kHoje)));
    const int livre = receber(kHoje);
    dialogs->clear();

    // Answering no ends it at the question: the only text shown is the question itself.
    dialogs->answers = {IDNO};
    EXPECT_FALSE(BaixaReceber::ExcluiLancamento(nullptr, livre));
    EXPECT_EQ(dialogs->texts(), QStringList({"Deseja realmente excluir este registro ?"}));

    // The confirmation comes first, then the payments are checked, and only then is the password
    // asked for. No password is scripted here, yet the message is the one about payments.
    dialogs->answers = {IDYES};
    EXPECT_FALSE(BaixaReceber::ExcluiLancamento(nullptr, pago));
    EXPECT_EQ(dialogs->lastText(),
              QString("Atenção...\nEste lançamento possui pagamentos e não pode ser excluído.\nEstorne os pagamentos antes de excluí-lo."));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {pago}), 1);

    dialogs->answers = {IDYES};
    EXPECT_FALSE(BaixaReceber::ExcluiLancamento(nullptr, livre)) << "no password";
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {livre}), 1);

    dialogs->answers = {IDYES};
    // Only with the answer and the password together is the free receivable deleted, and the
    // deletion is recorded in the audit log.
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_TRUE(BaixaReceber::ExcluiLancamento(nullptr, livre));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {livre}), 0);
    EXPECT_FALSE(logs("D").isEmpty());
}

// A receivable the bank holds (in an anticipation batch, or anticipated as a bank title) is
// not deleted: the batch would keep a title that no longer exists (or the operation lose it
// with its interest) while the bank's advance stands. Freed from the anticipation, it goes.
TEST_F(Baixa, AnAnticipatedReceivableIsNotDeleted)
{
    // One receivable for each form of anticipation, since they are recorded in different tables:
    // the first through a batch, the second directly as a bank title.
    const int lote = receber(kHoje.addDays(30));
    const int titulo = receber(kHoje.addDays(30));
    exec("insert into LANCAMENTO_ANTECIPACAO (ID, ID_BANCO_CONTA, ID_EMPRESA, ID_USUARIO, DATA_MARCADO_ANTECIPADO, REMESSA_ENVIADA, "
         "DATA_ENVIO, TAXA_JUROS, VALOR_EMISSAO_TITULO, QUANTIDADE_TITULOS, TOTAL_TITULOS, TOTAL_TITULOS_JUROS) "
         "values (900, ?, 1, 1, ?, 'N', ?, 3, 0, 1, 1000, 30)",
         {kConta, QDateTime(kHoje, QTime(9, 0)), QDateTime(kHoje, QTime(9, 0))});
    exec("insert into LANCAMENTO_A_RECEBER_ANT (ID, ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, ID_LANCAMENTO_ANTECIPACAO, NOSSO_NUMERO, "
         "VALOR_JUROS, VALOR_TITULO) values (901, 1, ?, 900, 0, 30, 1000)",
         {lote});
    exec("insert into LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, "
         "DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS, VALOR_TITULO) values (?, 1, 1, ?, ?, 30, 3, 30, 1000)",
         {titulo, kConta, kHoje});
    // Both are also marked as anticipated on the receivable itself, so the data is consistent
    // whichever of the two a check looks at.
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID in (?, ?)", {lote, titulo});
    for (const int id : {lote, titulo}) {
        SCOPED_TRACE(id == lote ? "batch" : "bank title");
        dialogs->clear();
        dialogs->answers = {IDYES};
        dialogs->supervisorPasswords = {kSenha};
        EXPECT_FALSE(BaixaReceber::ExcluiLancamento(nullptr, id));
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste lançamento está antecipado ao banco e não pode ser excluído.\n"
                                       "Estorne a antecipação antes de excluí-lo.");
        // The password is still waiting in the script, so it was never asked for: nobody has to
        // authorise something that will be refused.
        EXPECT_EQ(dialogs->supervisorPasswords.size(), 1u) << "refused before the password";
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {id}), 1);
    }
    // The rows of the anticipations must survive the refused deletions too.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_A_RECEBER = ?", {lote}), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = ?", {titulo}), 1);

    // Freeing the title takes two steps: its anticipation row is removed and the mark on the
    // receivable is set back. After that the same deletion is accepted.
    exec("delete from LANCAMENTO_A_RECEBER_ANTECIPADO");
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'N' where ID = ?", {titulo});
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_TRUE(BaixaReceber::ExcluiLancamento(nullptr, titulo)) << dialogs->texts().join('|').toStdString();
}

// Another station pays the entry while the supervisor's window is up (after the count of its
// payments): it is not deleted, and its payment keeps its entry.
TEST_F(Baixa, AnEntryPaidAtAnotherStationDuringThePasswordIsNotDeleted)
{
    const int id = receber(kHoje);
    // This second receivable exists only to have a stored payment that the other station can copy.
    const int outro = receber(kHoje);
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(outro, kHoje, kHoje)));
    const int pagamentoOutro = value("select ID from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {outro}).toInt();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_receber");
    dialogs->clear();
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    // Runs while the password is being asked for, after the payments were counted as none. The
    // deletion has to notice the change afterwards.
    dialogs->onSupervisor = [&] {
        // The other station's payment of 100,00: a copy of a stored payment row, moved onto this entry.
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(QString("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                                   "ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) select %1, %2, "
                                   "ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, "
                                   "DT_PAGAMENTO, VALOR from LANCAMENTO_A_RECEBER_PG where ID = %3")
                               .arg(pagamentoOutro + 1000)
                               .arg(id)
                               .arg(pagamentoOutro)))
            << q.lastError().text().toStdString();
        // Brings the receivable's total into line with the row just copied, as a payment made
        // through the program would.
        for (const QString& sql : korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Receber, {id}))
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    };
    const int registros = count("LOG where ACAO = 'D'");
    EXPECT_FALSE(BaixaReceber::ExcluiLancamento(nullptr, id));
    dialogs->onSupervisor = nullptr;
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {id}), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}), 1);
    // No deletion may appear in the audit log for an entry that was kept.
    EXPECT_EQ(count("LOG where ACAO = 'D'"), registros);
    EXPECT_TRUE(dialogs->sawText("Este registro foi alterado em outra estação. Nada foi gravado")) << mensagens().join('|').toStdString();
}

// The early discount is earned by what is paid early: 1.000,00 due in 10 days owes 995,00
// settled today (0,5 % off). Paid 500,00 today, that settles 502,51 of the balance (500,00 at
// 0,5 % off) and leaves 497,49; a single cent paid early earns no discount at all.
TEST_F(BaixaDialogo, APartialPaymentEarnsTheEarlyDiscountOnlyOnWhatItPays)
{
    const QDate venc = kHoje.addDays(10);
    const int id = receber(venc);
    TfLancamentosAReceberBaixa dlg;
    prepara(dlg, id, venc);
    mostra(dlg, [&](TfLancamentosAReceberBaixa& m) {
        // Ten days early at 0,05 % a day is 0,5 %: 5,00 on the whole 1000,00, which leaves 995,00
        // to pay.
        EXPECT_EQ(m.edtDesconto->text(), "5,00");
        EXPECT_EQ(m.edtValorPagar->text(), "995,00");
        m.edtValorPagar->setText("500,00");
        emit m.edtValorPagar->editingFinished();
        // What 500,00 settles is 500,00 / 0,995 = 502,51, so the discount earned is 2,51 and
        // 497,49 remains. Subtracting the full 5,00 would give away a discount on money not yet
        // paid.
        EXPECT_EQ(m.edtSaldoRestar->text(), "497,49");
        m.cboTipoPagamento->setCurrentIndex(m.cboTipoPagamento->findData(1));
        m.bbGravar->click();
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(money("select VALOR_DESCONTO from LANCAMENTO_A_RECEBER_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("2.51"));
    // The stored rate refers to the whole balance: 2.51 of 1000.00 is 0.2510 %.
    EXPECT_EQ(money("select TAXA_DESCONTO from LANCAMENTO_A_RECEBER_PG where ID = ?", {dlg.iID_Pagamento}), Money::parse("0.2510"));
    EXPECT_EQ(total(id, "TOTAL_DESCONTO"), Money::parse("2.51"));
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("497.49"));

    // The rest on the due date owes it without a discount; a cent paid early earns none.
    auto resto = pagamento(id, venc, kHoje);
    ASSERT_EQ(resto.encargos.desconto, Money::parse("2.49")) << "10 days early on 497,49";
    // One cent settles 0.01 / 0.995, which rounds to 0.01 again, so the discount is zero and the
    // balance falls by exactly one cent.
    resto.valor = Money::parse("0.01");
    int pgId = 0;
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, resto, &pgId)) << mensagens().join('|').toStdString();
    EXPECT_EQ(money("select VALOR_DESCONTO from LANCAMENTO_A_RECEBER_PG where ID = ?", {pgId}), Money());
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money::parse("497.48"));
    // Paid in full early, the whole discount of the date.
    auto tudo = pagamento(id, venc, kHoje);
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, tudo, &pgId)) << mensagens().join('|').toStdString();
    // On the 497.48 left, 0.5 % is 2.4874, rounded to 2.49, and 494.99 is paid.
    EXPECT_EQ(money("select VALOR_DESCONTO from LANCAMENTO_A_RECEBER_PG where ID = ?", {pgId}), Money::parse("2.49"));
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
    // 500.00 + 0.01 + 494.99 = 995.00: paid in three parts, the receivable costs the same as
    // settled at once on this day.
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("995.00"));
}

namespace {

// A charge or a discount below zero is no charge: a discount of −50,00 would take 1.050,00 for
// a balance of 1.000,00 past the overpayment rule, a negative interest would be a discount
// booked as interest. Either side refuses it before anything is asked.
TEST_F(Baixa, ANegativeChargeOrDiscountIsRefused)
{
    const int id = receber(kHoje);
    // The pointer to member lets one loop spoil each of the five fields in turn.
    struct Caso { const char* nome; Money EncargosReceber::Encargos::*campo; };
    const Caso casos[] = {{"juros", &EncargosReceber::Encargos::juros}, {"multa", &EncargosReceber::Encargos::multa},
                          {"outros", &EncargosReceber::Encargos::outros}, {"honorarios", &EncargosReceber::Encargos::honorarios},
                          {"desconto", &EncargosReceber::Encargos::desconto}};
    // Receivables and payables share the check, so each field is tried on both sides.
    for (BaixaReceber::Carteira lado : {BaixaReceber::Carteira::Receber, BaixaReceber::Carteira::Pagar})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (lado == BaixaReceber::Carteira::Pagar ? " payable" : " receivable"));
            BaixaReceber::Pagamento p = pagamento(id, kHoje, kHoje);
            p.carteira = lado;
            p.idPlanoConta = 6;
            p.encargos.*c.campo = Money::parse("-50.00");
            // Rates and total are brought into line with the negative value, so the sign is the
            // fault under test and the amount still equals the sum: a discount of -50.00 gives
            // 1050.00, an interest of -50.00 gives 950.00.
            EncargosReceber::TaxasDosValores(p.encargos);
            p.valor = EncargosReceber::Total(p.encargos);
            dialogs->clear();
            // Confere runs the checks alone, without recording a payment, which is enough to
            // compare the message in each case.
            EXPECT_FALSE(BaixaReceber::Confere(p));
            EXPECT_EQ(dialogs->lastText(), "Atenção...\nJuros, multa, outros, honorários e desconto não podem ser negativos.");
        }
    // The dialog: a discount typed as −50,00.
    BaixaReceber::Pagamento p = pagamento(id, kHoje, kHoje);
    p.encargos.desconto = Money::parse("-50.00");
    p.valor = EncargosReceber::Total(p.encargos);
    // The same refusal through the full settlement: Baixa has to stop at the check, and the count
    // confirms that no payment was written.
    EXPECT_FALSE(BaixaReceber::Baixa(nullptr, p));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
}

}  // namespace
