// The rentals data module with the rentals switch on: the owners' payables written with the
// payment of a rent receivable and removed with its reversal, the rent receipt's data and
// layouts, the computed fields and the error dialog of its routines.
#include "tests/finance/ReceberFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <tuple>

#include "finance/BaixaEmLote.h"
#include "finance/BaixaReceber.h"
#include "finance/uLancamentosAReceber.h"
#include "data/lots/uDM_Imob_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "reports/uRelReciboAluguel.h"
#include "shell/util/uFuncoes.h"

using namespace receber_teste;

namespace {

// The ID of the rent that SetUp inserts, and the default NUM_NOTA of the receivables made by
// aluguel(). The insert statements and the query in pagar() spell the same 50 as a literal, so a
// change here has to be made there too.
constexpr int kAluguel = 50;
// The ID of the one property of SetUp. The inserts and donos() write it as a literal 1.
constexpr int kImovel = 1;

// The fixture holds one running rent of one property: tenant 300, a fee of 100 and no owner yet. A
// test usually adds owners with donos(), writes a charge with aluguel(), settles it with paga() or
// the receivables form, and reads what the owners are owed with pagar(). Because no owner is set
// up in advance, a test without donos() exercises the case of a property nobody is to be paid for.
class ImobTest : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        // The switch lives on the shared DMClient and not in the fixture, so it would carry over
        // to whatever runs next. TearDown sets it back to false.
        DMClient->bModuloImobiliaria = true;
        // Three suppliers stand ready as possible owners, 81 to 83. They become owners only
        // through IM_IMOVEL_PROP, so a supplier without such a row can also play the outsider, as
        // 83 does in the reversal test.
        for (int id : {81, 82, 83})
            exec("insert into FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, "
                 "ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS) values (?, ?, ?, 0, 'F', 0, 0, 9001, 0, 1)",
                 {id, QString("DONO %1").arg(id), QString("DONO %1 RAZAO").arg(id)});
        exec("insert into IM_IMOVEL (ID, ID_TIPOTRANSACAO, ID_TIPOIMOVEL, ID_MUNICIPIO, ENDERECO, ENDERECONUM, SITUACAO) "
             "values (1, 2, 3, 9001, 'RUA DAS FLORES', '45', 'A')");
        // VL_HONORARIO 100 is the fee behind the expected shares: a rent of 1000.00 leaves 900.00
        // for the owners, or 450.00 for each of two.
        exec("insert into IM_ALUGUEL (ID, ID_EMPRESA, ID_IMOVEL, ID_VENDEDOR, ID_TIPO_DOCUMENTO, VL_HONORARIO, STATUS, DT_INICIAL) "
             "values (50, 1, 1, 7, 1, 100, 'E', '2026-01-01')");
        exec("insert into IM_ALUGUEL_CLIENTE (ID_ALUGUEL, ID_CLIENTE, PRINCIPAL) values (50, 300, 'S')");
        // The two kinds of charge differ in the last column. Both give the owners a payable, but
        // "A" has the fee taken off and "D" does not: with two owners, 1000.00 of "A" gives 450.00
        // each and 1000.00 of "D" gives 500.00 each.
        exec("insert into IM_ADICIONAIS (ID, DESCRICAO, IDENTIDICADOR, GERAR_LANCTO_PAGAR, SUBTRAIR_HONORARIO) "
             "values (10, 'ALUGUEL', 'A', 'S', 'S')");
        exec("insert into IM_ADICIONAIS (ID, DESCRICAO, IDENTIDICADOR, GERAR_LANCTO_PAGAR, SUBTRAIR_HONORARIO) "
             "values (11, 'CONDOMINIO', 'D', 'S', 'N')");
        CreateImobDataModules();
        // The list starts empty, so a test that reverses a payment or settles a batch has to put
        // in the passwords it wants answered.
        dialogs->supervisorPasswords.clear();
        // The handler for dialogs opened during a test. A report preview has its document kept in
        // previews and is accepted, so a test can read the printed texts afterwards; a dialog of
        // another sort that arrives here is rejected.
        outro = [this](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) {
                previews.push_back(p->document());
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        // The teardown runs SetUp backwards: the rentals modules go first, then the switch, and
        // the base fixture last, since DMClient is still used on the line between.
        FreeImobDataModules();
        DMClient->bModuloImobiliaria = false;
        ReceberTest::TearDown();
    }

    // Makes the first n suppliers from 81 upwards owners of the property, with 81 as the main one.
    // n may be 0 to 3, as SetUp creates no supplier beyond 83. Calling it again starts at 81
    // again, so a test that changes the number of owners deletes the old links first.
    void donos(int n)
    {
        for (int i = 0; i < n; ++i)
            exec("insert into IM_IMOVEL_PROP (ID_IMOVEL, ID_FORNEC, PRINCIPAL) values (1, ?, ?)", {81 + i, i == 0 ? "S" : "N"});
    }
    // A rent charge of kind `tipo` (NUM_NOTA the rent).
    int aluguel(const char* valor, const char* tipo = "A", const QDate& venc = QDate(2026, 5, 12), const char* desconto = "0",
                int nota = kAluguel)
    {
        // The key is drawn before the insert because the tests need it afterwards: it finds the
        // payments, and as text it is the NUM_DOCUMENTO of the owners' payables.
        const int id = DMServer->GenID("LANCAMENTO_A_RECEBER");
        // The row is open: the paid, fine, interest, other and fee totals are 0 and there are no
        // payments. It is instalment 1 of 12. A `desconto` goes into TOTAL_DESCONTO while VALOR
        // keeps the full amount, so 1000.00 with 50.00 is a charge of 950.00 net.
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
             "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
             "values (?, 1, 300, 1, 0, 7, 1, ?, ?, 1, 12, '2026-01-01', ?, ?, 'ALUG', 0, 0, 0, ?, 0, 0, 0, 'N')",
             {id, QString::fromLatin1(tipo), nota, venc, QString::fromLatin1(valor), QString::fromLatin1(desconto)});
        return id;
    }
    // Settles the open balance on kHoje through the same routine the program uses. `venc` is not
    // read from the row here, so a caller that gave aluguel() another due date passes that date
    // here as well.
    bool paga(int id, const QDate& venc = QDate(2026, 5, 12)) { return BaixaReceber::Baixa(nullptr, pagamento(id, venc, kHoje)); }
    // Meant for a receivable with a single payment. Where there are two, the test picks the one it
    // wants with max(ID) instead.
    int idPagamento(int lancamento)
    {
        return value("select ID from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {lancamento}).toInt();
    }
    // The owners' payables of a receivable: "owner:value" in owner order.
    QStringList pagar(int lancamento)
    {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        // With high precision the driver hands numeric columns over as text, so Money::parse sees
        // the exact decimals and no rounding through a double gets into the compared cents.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // The filter is the receivable's ID as document number together with the rent's number,
        // and says nothing of who the supplier is. Any other bill that bears both numbers is
        // listed too, which the reversal test relies on. Two payables of one owner come in no
        // fixed order, as the sort is by owner alone.
        q.prepare("select ID_FORNECEDOR, VALOR from LANCAMENTO_A_PAGAR where NUM_DOCUMENTO = ? and NUM_NOTA = '50' "
                  "order by ID_FORNECEDOR");
        q.addBindValue(QString::number(lancamento));
        q.exec();
        while (q.next()) l << q.value(0).toString() + ":" + Money::parse(q.value(1).toString()).toSqlText(2);
        return l;
    }
    TDM_Imob_Client& m() { return *DM_Imob_Client; }
    // The documents of the previews shown in this test, in the order they were opened. The handler
    // set in SetUp fills it.
    std::vector<ReportDocument> previews;
};

// ---------------------------------------------------------------- owners' payables

TEST_F(ImobTest, PayingARentThroughTheReceivablesFormWritesEachOwnersPayable)
{
    donos(2);
    const int id = aluguel("1000.00");
    TfLancamentosAReceber f;
    f.SetNameMenuAction("ac_mov_lancamentosareceber");
    f.resize(1366, 538);
    f.show();
    // Lets Qt deal with the events that showing the form has queued before the test starts
    // clicking on it.
    QCoreApplication::processEvents();
    f.rbPeriodo->click();
    // A period of a single day is enough, because the charge's default due date falls in it. The
    // Locate below fails if the list does not bring the charge.
    f.dtpInicio->setDate(kHoje);
    f.dtpFim->setDate(kHoje);
    f.bbLocalizar->click();
    ASSERT_TRUE(DMClient2->cdsConsulta_A_Receber->Locate("ID", id));
    // On a located receivable this action starts a payment, which Pagando() reports. The form must
    // be in that state before a payment type is chosen and saved.
    f.ac_incluir->trigger();
    ASSERT_TRUE(f.Pagando());
    // The type is looked up by its stored value 1 and not by its position, so the order of the
    // list does not matter.
    f.cboTipoPagamento->setCurrentIndex(f.cboTipoPagamento->findData(1));
    f.ac_salvar->trigger();
    // Leaving the paying state is the sign that the save went through. If it did not, the messages
    // shown on the way are printed with the failure.
    ASSERT_FALSE(f.Pagando()) << mensagens().join('|').toStdString();

    // 1000.00 less the fee of 100.00 is 900.00, and half of it is 450.00 for each owner.
    EXPECT_EQ(pagar(id), QStringList({"81:450.00", "82:450.00"}));
    QSqlQuery q(DMServer->Conexao());
    q.prepare("select ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_INT, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, SERIE_NOTA, "
              "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, TOTAL_PAGO, QTD_PAGTOS from LANCAMENTO_A_PAGAR where NUM_DOCUMENTO = ?");
    q.addBindValue(QString::number(id));
    ASSERT_TRUE(q.exec());
    int n = 0;
    while (q.next()) {
        ++n;
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toInt(), 1);
        EXPECT_EQ(q.value(2).toInt(), 0);
        EXPECT_EQ(q.value(3).toInt(), 0);
        EXPECT_EQ(q.value(4).toInt(), 1) << "the operator";
        EXPECT_EQ(q.value(5).toString().trimmed(), "A");
        EXPECT_EQ(q.value(6).toString(), "000");
        EXPECT_EQ(q.value(7).toInt(), 1);
        // The payable is a single instalment, 1 of 1, although the receivable behind it is
        // instalment 1 of 12.
        EXPECT_EQ(q.value(8).toInt(), 1);
        EXPECT_EQ(q.value(9).toDate(), kHoje);
        // The owners' payable is issued and due on the day of the payment, not on the due date of
        // the rent.
        EXPECT_EQ(q.value(10).toDate(), kHoje);
        EXPECT_EQ(Money::parse(q.value(11).toString()), Money());
        EXPECT_EQ(q.value(12).toInt(), 0);
    }
    // The checks above sit inside the loop and would pass unseen if the query gave no rows, so the
    // count proves that both owners' rows were looked at.
    EXPECT_EQ(n, 2);
}

// The amount to share is divided by the number of owners and cut to cents, and the cents left over
// go to the lowest owner. For 200.00 of kind "A" and three owners: 200.00 - 100.00 = 100.00, a
// third is 33.33, three of them make 99.99, and the missing 0.01 makes owner 81's share 33.34.
TEST_F(ImobTest, TheSharesAreCutToCentsWithTheRemainderOnTheFirstOwner)
{
    struct Caso {
        const char* tipo;
        const char* valor;
        int donos;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"A", "1000.00", 2, {"81:450.00", "82:450.00"}},                 // the fee comes off first
        {"D", "100.00", 3, {"81:33.34", "82:33.33", "83:33.33"}},        // no fee rule: the whole balance
        {"D", "1000.00", 2, {"81:500.00", "82:500.00"}},
        {"A", "200.00", 3, {"81:33.34", "82:33.33", "83:33.33"}},        // 200.00 less the 100.00 fee
        {"A", "80.00", 2, {}},                                           // the fee takes it all
        {"A", "1000.00", 0, {}},                                         // no owners: the payment goes through alone
    };
    for (const Caso& c : casos) {
        // The owner links must go before donos() runs again, as it always begins at 81. The
        // receivables of earlier cases stay; they do not disturb the next one because pagar() asks
        // for one receivable.
        exec("delete from IM_IMOVEL_PROP");
        exec("delete from LANCAMENTO_A_PAGAR where NUM_NOTA = '50'");
        donos(c.donos);
        const int id = aluguel(c.valor, c.tipo);
        ASSERT_TRUE(paga(id)) << c.valor << " " << mensagens().join('|').toStdString();
        EXPECT_EQ(pagar(id), c.esperado) << c.tipo << " " << c.valor << " / " << c.donos;
        // The tenant's debt is settled in every case, including those where the owners get
        // nothing: 80.00 is below the fee and the last case has no owners.
        EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money()) << c.valor;
    }
    // A receivable of no rent writes no payable, whatever its number.
    donos(2);
    // 999 is the number of no rent in IM_ALUGUEL, so the kind "A" by itself does not make this a
    // rent charge.
    const int outro = aluguel("300.00", "A", QDate(2026, 5, 12), "0", 999);
    ASSERT_TRUE(paga(outro));
    // The count looks at the document number alone. pagar() would also ask for note 50 and so
    // could miss a payable written under 999.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where NUM_DOCUMENTO = ?", {QString::number(outro)}), 0);
}

TEST_F(ImobTest, PartialPaymentsShareWhatEachPaidAndTheFeeOnce)
{
    // 1.000,00 of rent with a fee of 100,00, paid 100,00 and then 900,00: the owners get 900,00
    // in all, each payment's part less its share of the fee.
    donos(2);
    const int id = aluguel("1000.00");
    for (const char* valor : {"100.00", "900.00"}) {
        // The payment is built afresh in each round because the balance has changed since the last
        // one. Its value is then replaced by the part to be paid.
        BaixaReceber::Pagamento p = pagamento(id, QDate(2026, 5, 12), kHoje);
        p.valor = Money::parse(valor);
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p)) << valor << " " << mensagens().join('|').toStdString();
    }
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(id), Money());
    QStringList l = pagar(id);
    // pagar() does not order two payables of the same owner, so the list is sorted as text before
    // it is compared. That is why 81:405.00 stands before 81:45.00.
    l.sort();
    EXPECT_EQ(l, QStringList({"81:405.00", "81:45.00", "82:405.00", "82:45.00"}));
    EXPECT_EQ(Money::parse(value("select sum(VALOR) from LANCAMENTO_A_PAGAR where NUM_DOCUMENTO = ?", {QString::number(id)})
                               .toString()),
              Money::parse("900.00"));

    // Reversing the second payment leaves the owners what the first one paid them.
    const int segundo = value("select max(ID) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}).toInt();
    // A reversal asks for a supervisor's password, so the list is filled before each call of
    // Estorna in these tests.
    dialogs->supervisorPasswords = {kSenha};
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, segundo)) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id}), 1);
    // All four payables share the document and note numbers, so those numbers alone cannot tell
    // which belong to the second payment. The reversal has to take its two of 405.00 and leave the
    // two of 45.00.
    EXPECT_EQ(pagar(id), QStringList({"81:45.00", "82:45.00"}));
}

// A receivable whose number meets a rent's but whose kind is no charge of a rent (a buffet
// order, "P"): its payment owes the owners nothing and its reversal goes through.
TEST_F(ImobTest, AnotherKindsReceivableNumberedLikeTheRentIsNoRentOfIt)
{
    donos(2);
    const int p = aluguel("640.00", "P");
    // The whole table is counted and compared after the payment, so a payable written under any
    // other document or note number would show as well.
    const int antes = count("LANCAMENTO_A_PAGAR");
    ASSERT_TRUE(paga(p)) << mensagens().join('|').toStdString();
    EXPECT_EQ(pagar(p), QStringList());
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), antes);
    dialogs->supervisorPasswords = {kSenha};
    ASSERT_TRUE(BaixaReceber::Estorna(nullptr, idPagamento(p))) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {p}), 0);
    EXPECT_EQ(BaixaReceber::SaldoDoLancamento(p), Money::parse("640.00"));
}

// The payment, its owners' payables and the receivable's totals stand or fall together. If one
// payable cannot be written, nothing of the payment may remain, or the tenant would be settled
// while an owner is missing his share.
TEST_F(ImobTest, APayableThatFailsTakesThePaymentBackWithIt)
{
    donos(2);
    const int id = aluguel("1000.00");
    // The trigger lets the first payable of a receivable in and refuses the second. The failure
    // thus comes halfway, when the payment and one owner's row have already been written, and this
    // is the reason the test needs two owners.
    db->Exec(QStringList{"CREATE EXCEPTION E_TESTE_PAGAR 'segundo pagar recusado'",
                         "CREATE TRIGGER TR_TESTE_PAGAR FOR LANCAMENTO_A_PAGAR BEFORE INSERT AS BEGIN "
                         "IF (EXISTS(SELECT 1 FROM LANCAMENTO_A_PAGAR WHERE NUM_DOCUMENTO = NEW.NUM_DOCUMENTO "
                         "AND NUM_NOTA = NEW.NUM_NOTA)) THEN EXCEPTION E_TESTE_PAGAR; END"});
    dialogs->clear();
    EXPECT_FALSE(paga(id));
    EXPECT_TRUE(mensagens().join('|').contains("segundo pagar recusado")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    // Owner 81's payable was accepted before the trigger raised its exception, so a count of 0
    // shows that it was undone and not merely left unwritten.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where NUM_DOCUMENTO = ?", {QString::number(id)}), 0);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money());
}

TEST_F(ImobTest, AReversalIsRefusedOnceAnOwnerWasPaidAndStopsSilentlyForOtherCharges)
{
    donos(2);
    const int id = aluguel("1000.00");
    ASSERT_TRUE(paga(id));
    ASSERT_EQ(pagar(id).size(), 2);
    // One owner's payable partly paid: the whole reversal stops, nothing removed.
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 10 where NUM_DOCUMENTO = ? and ID_FORNECEDOR = 82", {QString::number(id)});
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, idPagamento(id)));
    // The whole list of messages is compared, so the text must match to the letter, spelling
    // included, and must be the only one shown.
    EXPECT_EQ(mensagens(), QStringList({"Atenção... Ja foi realizado um pagamento para o Proprietario. Não é permitido "
                                             "extornar o lançamento!"}));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    // Owner 82 was the one paid, yet the unpaid payable of 81 stays too: the refusal covers the
    // reversal as a whole and is decided before anything is deleted.
    EXPECT_EQ(pagar(id).size(), 2);

    // Unpaid owners: the payment and both payables go.
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 0");
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_TRUE(BaixaReceber::Estorna(nullptr, idPagamento(id)));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_TRUE(pagar(id).isEmpty());

    // A charge other than the rent: the reversal stops without a word.
    const int cond = aluguel("200.00", "D");
    ASSERT_TRUE(paga(cond));
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    // Paying this charge did write payables, 100.00 for each owner, and Estorna returns false for
    // it with the right password given. It differs in this from kind "A" and from the buffet order
    // "P", both of which can be reversed.
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, idPagamento(cond)));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {cond}), 1);
}

// A reversal removes only the owners' payables of the receivable, and refuses while any of them
// was paid: an owner who left the property since keeps the payable paid to him, and another
// supplier's bill whose note and document numbers meet the rent's and the receivable's stays.
TEST_F(ImobTest, AReversalTakesOnlyTheOwnersPayablesOfTheReceivable)
{
    donos(2);
    const int id = aluguel("1000.00");
    ASSERT_TRUE(paga(id));
    ASSERT_EQ(pagar(id), (QStringList{"81:450.00", "82:450.00"}));
    const int conta = DMServer->GenID("LANCAMENTO_A_PAGAR");
    // The outsider's bill has the same note and document numbers as the owners' payables and
    // differs from them in supplier, kind "C", series "1" and value. A deletion by the two numbers
    // alone would take it along.
    exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, "
         "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS) values (?, 1, 83, 1, 0, 0, 1, 'C', '50', '1', 1, 1, "
         "'2026-05-01', '2026-06-01', 75, ?, 0, 0, 0, 0, 0, 0)",
         {conta, QString::number(id)});
    // Owner 81 sold his part to 83 after being paid 10,00 of his payable.
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 10 where NUM_DOCUMENTO = ? and ID_FORNECEDOR = 81", {QString::number(id)});
    // After this change the current owners are 83 and 82, which misleads in both directions: 81 no
    // longer counts as an owner though he was paid 10.00, and 83 now does though his bill is a
    // supplier's. The reversal must therefore go by the payables that the payment wrote and not by
    // who owns the property today.
    exec("update IM_IMOVEL_PROP set ID_FORNEC = 83 where ID_IMOVEL = 1 and ID_FORNEC = 81");
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_FALSE(BaixaReceber::Estorna(nullptr, idPagamento(id)));
    EXPECT_EQ(mensagens(), QStringList({"Atenção... Ja foi realizado um pagamento para o Proprietario. Não é permitido "
                                             "extornar o lançamento!"}));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(pagar(id), (QStringList{"81:450.00", "82:450.00", "83:75.00"}));

    // Nothing paid: the payment and the two owners' payables go, the supplier's bill stays.
    exec("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 0");
    dialogs->supervisorPasswords = {kSenha};
    EXPECT_TRUE(BaixaReceber::Estorna(nullptr, idPagamento(id)));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    // Supplier 83 is an owner by now, and his bill still stays.
    EXPECT_EQ(pagar(id), QStringList{"83:75.00"});
    exec("delete from LANCAMENTO_A_PAGAR where ID = ?", {conta});
}

TEST_F(ImobTest, AReversalWithoutOwnersSucceedsAndTheSwitchOffLeavesPayablesAlone)
{
    const int id = aluguel("1000.00");
    ASSERT_TRUE(paga(id));
    dialogs->supervisorPasswords = {kSenha};
    // With no owners there are no payables to check or remove, and an empty set must not count as
    // a refusal.
    EXPECT_TRUE(BaixaReceber::Estorna(nullptr, idPagamento(id)));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);

    DMClient->bModuloImobiliaria = false;
    donos(2);
    const int outro = aluguel("1000.00");
    ASSERT_TRUE(paga(outro));
    // Owners, fee and a charge of kind "A" are all in place here, so the switch is the one thing
    // that keeps the payables from being written.
    EXPECT_TRUE(pagar(outro).isEmpty());
}

TEST_F(ImobTest, ABatchSettlementWritesThePayablesOfEachRentItSettles)
{
    donos(2);
    const int a = aluguel("1000.00");
    const int b = aluguel("500.00", "A", QDate(2026, 6, 12));
    const int c = aluguel("200.00", "D");
    TClientDataSet ds("cds_Baixar");
    // Gives the empty dataset the columns of a receivables list. It has to come before Acrescenta,
    // which adds the rows.
    BaixaEmLote::CriaLista(ds, BaixaEmLote::Carteira::Receber);
    const EncargosReceber::Regras regras = EncargosReceber::Regras::DaEmpresa();
    for (const auto& [id, saldo, venc] : {std::tuple{a, "1000.00", QDate(2026, 5, 12)}, std::tuple{b, "500.00", QDate(2026, 6, 12)},
                                          std::tuple{c, "200.00", QDate(2026, 5, 12)}}) {
        BaixaEmLote::Origem o;
        o.id = id;
        o.idEmpresa = 1;
        o.nome = "CLIENTE";
        o.vencimento = venc;
        o.numDocumento = "ALUG";
        o.parcelas = "1/12";
        o.saldo = o.valorParcela = Money::parse(QString::fromLatin1(saldo));
        o.numNota = kAluguel;
        ASSERT_TRUE(BaixaEmLote::Acrescenta(ds, BaixaEmLote::Carteira::Receber, o, kHoje, regras));
        ds.Edit();
        // Interest and fine are set to zero by hand, while the discount worked out for the early
        // payment is left as it is. It is this discount that lowers the second rent's shares.
        for (const char* f : {"Juros", "Multa"}) ds.FieldByName(f).SetAsMoney(Money());
        ds.FieldByName(BaixaEmLote::kMarcar).SetAsString("S");
        // The amount to pay follows from the charges and the mark changed just above, so it is
        // worked out again while the row is still being edited and before Post stores it.
        BaixaEmLote::AtualizaValorPagar(ds);
        ds.Post();
    }
    BaixaEmLote::Opcoes op;
    op.data = kHoje;
    op.idTipoPagamento = 1;
    dialogs->supervisorPasswords = {kSenha, kSenha, kSenha};
    // The result is the number of receivables settled. All three rows were marked, so a 2 would
    // mean that one payment failed.
    ASSERT_EQ(BaixaEmLote::Baixa(nullptr, ds, op), 3) << mensagens().join('|').toStdString();
    EXPECT_EQ(pagar(a), QStringList({"81:450.00", "82:450.00"}));
    // Paid a month early: its 7,75 of discount is money not received, so the owners share
    // 492,25 less the fee.
    EXPECT_EQ(total(b, "TOTAL_DESCONTO"), Money::parse("7.75"));
    // 500.00 - 7.75 = 492.25, less the fee of 100.00 is 392.25. Half of that is 196.125, cut to
    // 196.12 each, and the cent left over goes to owner 81.
    EXPECT_EQ(pagar(b), QStringList({"81:196.13", "82:196.12"}));
    EXPECT_EQ(pagar(c), QStringList({"81:100.00", "82:100.00"})) << "an extra that does not lower the fee";
}

// ---------------------------------------------------------------- the receipt

TEST_F(ImobTest, ThePaidReceiptListsEveryPaymentOfTheDayWithItsTotalAndWords)
{
    donos(1);
    const int a = aluguel("1000.00");
    const int d = aluguel("250.50", "D");
    ASSERT_TRUE(paga(a));
    ASSERT_TRUE(paga(d));
    // The client's RAZAO is made different from the name, so the check of NOMECLIENTE below shows
    // which of the two the receipt prints.
    exec("update CLIENTE set RAZAO = 'MARIA RAZAO' where ID = 300 and ID_EMPRESA = 1");
    ASSERT_TRUE(m().Seleciona_RelReciboAluguel(1, kCliente, kHoje));
    TClientDataSet& r = *m().cdsRelRecibo;
    EXPECT_EQ(r.RecordCount(), 2);
    QStringList tipos;
    for (r.First(); !r.Eof(); r.Next()) tipos << r.FieldByName("TIPO_LANCTO").AsString().trimmed();
    EXPECT_EQ(tipos, QStringList({"ALUGUEL", "CONDOMINIO"}));
    r.First();
    EXPECT_EQ(r.FieldByName("NOMECLIENTE").AsString().trimmed(), "MARIA RAZAO");
    EXPECT_EQ(r.FieldByName("ENDERECO").AsString().trimmed(), "RUA DAS FLORES");
    EXPECT_FALSE(m().Seleciona_RelReciboAluguel(1, kCliente, kHoje.addDays(1)));
    // The call for the next day has just replaced the selection with an empty one. The report is
    // given no data of its own and prints what the module holds, so the right day is selected
    // again first.
    ASSERT_TRUE(m().Seleciona_RelReciboAluguel(1, kCliente, kHoje));

    TfRelReciboAluguel rel;
    // This layout carries the company's copy and the client's copy on one document. Hence the two
    // titles are expected once each and the amounts, words and months twice.
    const QStringList t = rel.RLReport2().render().texts();
    EXPECT_EQ(t.count("Via da Empresa"), 1);
    EXPECT_EQ(t.count("Via do Cliente"), 1);
    // 1000.00 of rent and 250.50 of condominium make 1250.50. The total covers both payments,
    // though they belong to two receivables.
    EXPECT_EQ(t.count("Total: 1.250,50"), 2) << t.join('|').toStdString();
    EXPECT_EQ(t.count(ValorExtensoReais(Money::parse("1250.50"))), 2);
    EXPECT_EQ(t.count("04/2026"), 2) << "the month before the due date";
    EXPECT_EQ(t.count("CONDOMINIO"), 2);
}

// The receipt is of rent charges only: a buffet order whose number meets the rent's, paid by
// the same tenant that day, is no line of it nor part of its total, nor a rent still to receive; two kinds sharing a letter
// name the charge once.
TEST_F(ImobTest, ThePaidReceiptTakesOnlyTheRentsChargesOnce)
{
    donos(1);
    const int a = aluguel("1000.00");
    const int p = aluguel("640.00", "P");  // a buffet order numbered 50
    ASSERT_TRUE(paga(a));
    ASSERT_TRUE(paga(p));
    // A second extra with the letter "A". A plain join of the charges to the extras by that letter
    // would list the rent twice and print 2.000,00.
    exec("insert into IM_ADICIONAIS (ID, DESCRICAO, IDENTIDICADOR, GERAR_LANCTO_PAGAR, SUBTRAIR_HONORARIO) "
         "values (12, 'ALUGUEL ANTIGO', 'A', 'N', 'N')");
    // The list of rents still to receive takes only the rent's open charge.
    aluguel("90.00", "P", QDate(2026, 5, 21));
    aluguel("1000.00", "A", QDate(2026, 5, 20));
    ASSERT_TRUE(m().Seleciona_RelReciboAluguelNaoPagoRel(1, SqlFragment(), QDate(2026, 5, 1), QDate(2026, 5, 31)));
    // The charges a and p are also due in May, but they are paid. Of the two open ones the buffet
    // order is left out, so the rent due on the 20th is the one row.
    EXPECT_EQ(m().cdsAuxiliar->RecordCount(), 1);
    EXPECT_EQ(m().cdsAuxiliar->FieldByName("DT_VENCIMENTO").AsDate(), QDate(2026, 5, 20));
    exec("delete from LANCAMENTO_A_RECEBER where DT_VENCIMENTO in ('2026-05-20', '2026-05-21')");

    ASSERT_TRUE(m().Seleciona_RelReciboAluguel(1, kCliente, kHoje));
    TClientDataSet& r = *m().cdsRelRecibo;
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("ID_LANCAMENTO").AsInteger(), a);
    EXPECT_EQ(r.FieldByName("TIPO_LANCTO").AsString().trimmed(), "ALUGUEL");
    TfRelReciboAluguel rel;
    const QStringList t = rel.RLReport2().render().texts();
    EXPECT_EQ(t.count("Total: 1.000,00"), 2) << t.join('|').toStdString();
}

// The paid receipt's net is the money the tenant handed over: a rent of 1000,00 paid with a
// discount of 50,00 is a receipt of 950,00 (the payment's value is already net of it).
TEST_F(ImobTest, ThePaidReceiptOfADiscountedRentIsTheMoneyReceived)
{
    donos(1);
    const int a = aluguel("1000.00");
    BaixaReceber::Pagamento p = pagamento(a, QDate(2026, 5, 12), kHoje);
    p.encargos.desconto = Money::parse("50.00");
    p.encargos.txDesconto = Money::parse("5.0000");
    // The value paid is taken from the charges with the discount in them: 1000.00 - 50.00 =
    // 950.00. The payment is therefore stored already net.
    p.valor = EncargosReceber::Total(p.encargos);
    ASSERT_EQ(p.valor, Money::parse("950.00"));
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p));
    ASSERT_TRUE(m().Seleciona_RelReciboAluguel(1, kCliente, kHoje));
    TClientDataSet& r = *m().cdsRelRecibo;
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("xValor").AsMoney(), Money::parse("950.00"));
    EXPECT_EQ(r.FieldByName("xDesconto").AsMoney(), Money::parse("50.00"));
    EXPECT_EQ(r.FieldByName("xValor_Original").AsMoney(), Money::parse("1000.00"));
    // The net equals xValor. Taking the discount off xValor once more would give 900.00, the
    // figure the single layout is also checked for below.
    EXPECT_EQ(r.FieldByName("xTotaLiquido").AsMoney(), Money::parse("950.00"));
    TfRelReciboAluguel rel;
    const QStringList t = rel.RLReport2().render().texts();
    EXPECT_EQ(t.count("Total: 950,00"), 2) << t.join('|').toStdString();
    EXPECT_EQ(t.count(ValorExtensoReais(Money::parse("950.00"))), 2);
    // The single layout's "Valor Liquído" column: the same 950,00, never 900,00.
    const QStringList um = rel.RLReport().render().texts();
    EXPECT_FALSE(um.contains("900,00")) << um.join('|').toStdString();
    EXPECT_GE(um.count("950,00"), 2) << um.join('|').toStdString();
}

TEST_F(ImobTest, TheUnpaidReceiptShowsTheNetOfADiscountAndTheMonthBeforeTheDueDate)
{
    // Two edges of going back one month: January falls into December of the year before, and 31
    // March must land in February although that month has no 31st.
    EXPECT_EQ(TfRelReciboAluguel::MesReferencia(QDate(2027, 1, 10)), "12/2026");
    EXPECT_EQ(TfRelReciboAluguel::MesReferencia(QDate(2026, 3, 31)), "02/2026");
    const QDate venc(2027, 1, 10);
    aluguel("1000.00", "A", venc, "50.00");
    ASSERT_TRUE(m().Seleciona_RelReciboAluguelNaoPago(1, kCliente, venc, kAluguel));
    TClientDataSet& r = *m().cdsRelRecibo;
    EXPECT_EQ(r.FieldByName("xDesconto").AsMoney(), Money::parse("50.00"));
    EXPECT_EQ(r.FieldByName("xTotaLiquido").AsMoney(), Money::parse("950.00"));
    // Nothing has been paid yet, so this field carries the due date, and the printed copies leave
    // a line for the payment date to be written in by hand.
    EXPECT_EQ(r.FieldByName("DT_PAGAMENTO").AsDate(), venc);
    TfRelReciboAluguel rel;
    // The layout for an unpaid charge, again with two copies. Its total is written without a blank
    // after the colon, unlike that of the paid layout, so the texts searched for differ.
    const QStringList t = rel.RLReport1().render().texts();
    EXPECT_EQ(t.count("Total:950,00"), 2) << t.join('|').toStdString();
    EXPECT_EQ(t.count("12/2026"), 2);
    EXPECT_EQ(t.count("Pago em:_________/________/_________________"), 2);
    EXPECT_EQ(t.count(ValorExtensoReais(Money::parse("950.00"))), 2);
}

TEST_F(ImobTest, TheReceivablesFormPrintsTheSingleLayoutOfTheDaysPayments)
{
    donos(1);
    const int id = aluguel("1000.00");
    ASSERT_TRUE(paga(id));
    TfLancamentosAReceber f;
    f.SetNameMenuAction("ac_mov_lancamentosareceber");
    f.show();
    QCoreApplication::processEvents();
    f.rbPeriodo->click();
    f.dtpInicio->setDate(kHoje);
    f.dtpFim->setDate(kHoje);
    f.bbLocalizar->click();
    ASSERT_TRUE(DMClient2->cdsConsulta_A_Receber->Locate("ID", id));
    f.ac_visualizar->trigger();
    ASSERT_TRUE(f.NaPaginaCadastro());
    // isVisible() holds only when the form itself is on the screen, so this check depends on the
    // show() above.
    EXPECT_TRUE(f.sbReciboAluguel->isVisible());
    f.sbReciboAluguel->click();
    // The click opens a preview dialog, and the handler from SetUp has put its document into
    // previews. The messages are printed if none came.
    ASSERT_EQ(previews.size(), 1u) << mensagens().join('|').toStdString();
    const QStringList t = previews[0].texts();
    EXPECT_EQ(t.count("Recibo de Aluguel"), 1);
    EXPECT_TRUE(t.contains("Soma          : 1.000,00")) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(ValorExtensoReais(Money::parse("1000.00"))));

    DMClient->bModuloImobiliaria = false;
    // The switch is turned off before this second form is constructed. The form is never shown, so
    // isVisible() would be false in any case; isHidden() is true only if the button itself was
    // hidden.
    TfLancamentosAReceber semAluguel;
    EXPECT_TRUE(semAluguel.sbReciboAluguel->isHidden()) << "the other editions have no rent receipt";
}

// A tenant of two properties paying both rents the same day: the receipt printed from one rent's
// receivable is the receipt of that rent, at its address, with its amount.
TEST_F(ImobTest, TheReceiptOfARentPaidTheSameDayAsAnotherRentIsOfThatRentOnly)
{
    donos(1);
    exec("insert into IM_IMOVEL (ID, ID_TIPOTRANSACAO, ID_TIPOIMOVEL, ID_MUNICIPIO, ENDERECO, ENDERECONUM, SITUACAO) "
         "values (2, 2, 3, 9001, 'AVENIDA BRASIL', '900', 'A')");
    exec("insert into IM_ALUGUEL (ID, ID_EMPRESA, ID_IMOVEL, ID_VENDEDOR, ID_TIPO_DOCUMENTO, VL_HONORARIO, STATUS, DT_INICIAL) "
         "values (51, 1, 2, 7, 1, 100, 'E', '2026-01-01')");
    exec("insert into IM_ALUGUEL_CLIENTE (ID_ALUGUEL, ID_CLIENTE, PRINCIPAL) values (51, 300, 'S')");
    // Belongs to rent 51, while the next line uses the default rent 50. Both have the same tenant,
    // the same due date and, further down, the same day of payment, so tenant and day alone would
    // match both payments.
    const int outro = aluguel("700.00", "A", QDate(2026, 5, 12), "0", 51);
    const int id = aluguel("1000.00");
    ASSERT_TRUE(paga(outro));
    ASSERT_TRUE(paga(id));
    TfLancamentosAReceber f;
    f.SetNameMenuAction("ac_mov_lancamentosareceber");
    f.show();
    QCoreApplication::processEvents();
    f.rbPeriodo->click();
    f.dtpInicio->setDate(kHoje);
    f.dtpFim->setDate(kHoje);
    f.bbLocalizar->click();
    ASSERT_TRUE(DMClient2->cdsConsulta_A_Receber->Locate("ID", id));
    f.ac_visualizar->trigger();
    ASSERT_TRUE(f.NaPaginaCadastro());
    f.sbReciboAluguel->click();
    ASSERT_EQ(previews.size(), 1u) << mensagens().join('|').toStdString();
    const QStringList t = previews[0].texts();
    EXPECT_TRUE(t.contains("Soma          : 1.000,00")) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(ValorExtensoReais(Money::parse("1000.00"))));
    // If the other rent were drawn in, its address would appear here and the sum above would be
    // 1.700,00.
    EXPECT_FALSE(t.join('|').contains("AVENIDA BRASIL")) << t.join('|').toStdString();
}

// ---------------------------------------------------------------- computed fields, look-ups, errors

TEST_F(ImobTest, SituationAndNotificationTextsCoverEveryCode)
{
    // The last pair is a letter with no meaning in the program, which must give an empty text and
    // not an error or the text of the row before.
    const std::pair<const char*, const char*> situacoes[] = {{"D", "Disponível"}, {"R", "Reservado"}, {"A", "Alugado"},
                                                             {"V", "Vendido"},    {"S", "Suspenso"},  {"X", ""}};
    for (const auto& [codigo, texto] : situacoes) {
        exec("update IM_IMOVEL set SITUACAO = ? where ID = 1", {codigo});
        // The property is read again after each update, because the computed text belongs to the
        // row as it was loaded.
        ASSERT_TRUE(m().Selecionar_Imovel(kImovel));
        EXPECT_EQ(m().cdsIM_Imovel->FieldByName("xSituacao").AsString(), QString::fromUtf8(texto)) << codigo;
    }
    exec("insert into IM_IMOVEL_NOTIFICACAO (ID, ID_IMOVEL, DATA, STATUS) values (1, 1, '2026-05-01', 'A')");
    exec("insert into IM_IMOVEL_NOTIFICACAO (ID, ID_IMOVEL, DATA, STATUS) values (2, 1, '2026-04-01', 'R')");
    ASSERT_TRUE(m().Seleciona_ImovelNotificacoesIDImovel(kImovel));
    TClientDataSet& n = *m().cdsIM_Imovel_Notificacao;
    QStringList s;
    for (n.First(); !n.Eof(); n.Next()) s << n.FieldByName("xStatus").AsString();
    EXPECT_EQ(s, QStringList({"Aguardando", "Resolvido"}));
}

TEST_F(ImobTest, TheChargeKindOfAReceivableIsNamedFromTheExtrasAndANoticeGetsItsId)
{
    const int c = aluguel("200.00", "D");
    // The extras are loaded without a filter before the receivable is read, as the look-up field
    // finds the name of kind "D" among them.
    ASSERT_TRUE(m().SelecionaIM_Adicionais(SqlFragment()));
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PorID(c, 1));
    EXPECT_EQ(DMClient2->cdsLancamento_A_Receber->FieldByName("xlookTipoVencto").AsString(), "CONDOMINIO");

    exec("insert into IM_IMOVEL_NOTIFICACAO (ID, ID_IMOVEL, DATA, STATUS) values (1, 1, '2026-05-01', 'A')");
    TClientDataSet& n = *m().cdsIM_Imovel_Notificacao;
    ASSERT_TRUE(m().Seleciona_ImovelNotificacoesIDImovel(kImovel));
    n.Append();
    // The key is there as soon as the row is appended, before any Post. Cancel then drops the row,
    // so the table is not changed.
    EXPECT_GT(n.FieldByName("ID").AsInteger(), 0);
    n.Cancel();
}

TEST_F(ImobTest, TheLedgerListsAnUnpaidChargeWithZeroChargesAndTheMainTenantLookUps)
{
    donos(2);
    const int a = aluguel("1000.00");
    ASSERT_TRUE(m().RelFichaAluguelPeriodo(SqlFragment(), kHoje, kHoje));
    TClientDataSet& r = *m().cdsRelFichaAluguel;
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("ID").AsInteger(), a);
    for (const char* c : {"xValorDesconto", "xValor_juros", "xValorMulta", "xValor_Outros"})
        EXPECT_EQ(r.FieldByName(c).AsMoney(), Money()) << c;
    EXPECT_EQ(r.FieldByName("xTaxa_Admin").AsMoney(), Money::parse("100.00"));
    // The charge is unpaid, yet the ledger already shows the owner's side of it: 1000.00 - 100.00
    // = 900.00. The net below is the same 900.00, because the fee is in this figure already.
    EXPECT_EQ(r.FieldByName("xValor_Recebido").AsMoney(), Money::parse("900.00"));
    EXPECT_EQ(r.FieldByName("xValorLiquido").AsMoney(), Money::parse("900.00"));  // the fee off once
    EXPECT_EQ(r.FieldByName("NOMEPROPRIETARIO").AsString().trimmed(), "DONO 81 RAZAO");

    EXPECT_EQ(m().Localiza_AlguelCliente_Pincipal(kAluguel), kCliente);
    EXPECT_EQ(m().Localiza_Fornecedor_Pincipal(kImovel), 81);
    EXPECT_TRUE(m().Localiza_AluguelCliente(kAluguel, kCliente));
    // The client is the tenant of this rent and not its guarantor, so the two look-ups have to
    // read different links.
    EXPECT_FALSE(m().Localiza_AluguelFiador(kAluguel, kCliente));
    exec("update IM_ALUGUEL_CLIENTE set PRINCIPAL = 'N'");
    // With no tenant marked as main the answer is 0, even though the rent still has a tenant.
    EXPECT_EQ(m().Localiza_AlguelCliente_Pincipal(kAluguel), 0);
}

// The rent ledger against its receivables: a rent paid in two parts is one line of its value
// with the fee taken off once; a buffet order whose number meets the
// rent's is no charge of the rent.
TEST_F(ImobTest, TheLedgerCountsEachChargeOnceWithItsPaymentsAndTheFeeOnce)
{
    donos(1);
    const int a = aluguel("1000.00", "A", kHoje);
    for (const char* valor : {"300.00", "700.00"}) {
        BaixaReceber::Pagamento p = pagamento(a, kHoje, kHoje);
        p.valor = Money::parse(valor);
        ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p)) << valor << " " << mensagens().join('|').toStdString();
    }
    const int d = aluguel("250.00", "D", kHoje);
    aluguel("640.00", "P", kHoje);  // a buffet order numbered like the rent
    ASSERT_TRUE(m().RelFichaAluguelPeriodo(SqlFragment(), kHoje, kHoje));
    TClientDataSet& r = *m().cdsRelFichaAluguel;
    // Counts the lines for each receivable. Comparing the whole map shows at once a rent listed
    // once per payment and a buffet order that slipped in.
    std::map<int, int> linhas;
    Money valor, taxa, liquido;
    for (r.First(); !r.Eof(); r.Next()) {
        ++linhas[r.FieldByName("ID").AsInteger()];
        valor += r.FieldByName("xValor").AsMoney();
        taxa += r.FieldByName("xTaxa_Admin").AsMoney();
        if (r.FieldByName("ID").AsInteger() == a) liquido = r.FieldByName("xValorLiquido").AsMoney();
    }
    EXPECT_EQ(linhas, (std::map<int, int>{{a, 1}, {d, 1}}));
    EXPECT_EQ(valor, Money::parse("1250.00"));
    // The rent bears the fee of 100.00 once, not once per payment, and the condominium bears none.
    EXPECT_EQ(taxa, Money::parse("100.00"));
    EXPECT_EQ(liquido, Money::parse("900.00"));  // the rent less the fee, taken once
}

// Two owners and two tenants each marked main: the rent list shows the rent once and the yearly
// statement each paid rent once (its amounts are the tenant's income-tax figures), each naming
// the first main one.
TEST_F(ImobTest, TwoMainOwnersOrTenantsListARentAndItsPaidChargesOnce)
{
    exec("insert into IM_IMOVEL_PROP (ID_IMOVEL, ID_FORNEC, PRINCIPAL) values (1, 82, 'S')");
    // Owner 81 is inserted after 82, so naming him as the first shows that the choice does not
    // follow the order of insertion.
    exec("insert into IM_IMOVEL_PROP (ID_IMOVEL, ID_FORNEC, PRINCIPAL) values (1, 81, 'S')");
    // Written as an update or insert, so it works whether or not client 299 already exists.
    exec("update or insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
         "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, CPF) "
         "values (299, 1, 'AAA SEGUNDA', 'AAA SEGUNDA', 0, 0, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, '222') "
         "matching (ID, ID_EMPRESA)");
    exec("insert into IM_ALUGUEL_CLIENTE (ID_ALUGUEL, ID_CLIENTE, PRINCIPAL) values (50, 299, 'S')");
    const int a = aluguel("1000.00", "A", kHoje);
    ASSERT_TRUE(paga(a, kHoje)) << mensagens().join('|').toStdString();

    ASSERT_TRUE(m().Selecionar_RelAluguel(SqlFragment(), false, QDate(), QDate()));
    // Joined without care, two main owners and two main tenants would give up to four lines for
    // this one rent.
    EXPECT_EQ(m().cdsRelAluguel->RecordCount(), 1);
    EXPECT_EQ(m().cdsRelAluguel->FieldByName("NOMEINQUILINO").AsString().trimmed(), "AAA SEGUNDA");

    ASSERT_TRUE(m().Selecionar_RelComprovanteAnual(SqlFragment(), QDate(2026, 1, 1), QDate(2026, 12, 31)));
    TClientDataSet& c = *m().cdsComprovanteAnual;
    EXPECT_EQ(c.RecordCount(), 1);
    Money pago;
    for (c.First(); !c.Eof(); c.Next()) pago += c.FieldByName("xValor").AsMoney();
    // The sum is checked besides the row count, since a repeated line would also raise the amount
    // stated as paid in the year.
    EXPECT_EQ(pago, Money::parse("1000.00"));
    c.First();
    EXPECT_EQ(c.FieldByName("NOMEPROPRIETARIO").AsString().trimmed(), "DONO 81 RAZAO");
}

TEST_F(ImobTest, ADeletionWritesItsAuditRowAndAFailingRoutineShowsItsTitle)
{
    donos(2);
    EXPECT_TRUE(m().Localiza_ImovelPorProp(kImovel, 82));
    EXPECT_TRUE(m().ExcluirRegImovel_Forn(kImovel, 82, 1));
    EXPECT_FALSE(m().Localiza_ImovelPorProp(kImovel, 82));
    EXPECT_EQ(logs("D"), QStringList({"Imovel-Proprietario:id_imovel=1 | id_fornec=82"}));
    // Deleted again from a list read before (the link is gone): told, nothing audited.
    dialogs->clear();
    EXPECT_FALSE(m().ExcluirRegImovel_Forn(kImovel, 82, 1));
    EXPECT_TRUE(dialogs->sawText("O registro não foi encontrado nesta empresa")) << dialogs->texts().join('|').toStdString();
    // The log still holds the one entry of the first deletion, so the failed second attempt added
    // nothing.
    EXPECT_EQ(logs("D"), QStringList({"Imovel-Proprietario:id_imovel=1 | id_fornec=82"}));
    EXPECT_TRUE(m().ExcluirRegCliente_Alguel(kAluguel, kCliente, 1));
    EXPECT_FALSE(m().Localiza_AluguelCliente(kAluguel, kCliente));

    struct Caso {
        std::function<bool()> rotina;
        const char* titulo;
    };
    // The column does not exist, so the select built with this fragment fails in the database and
    // the routine has to report it.
    const SqlFragment ruim(" and NAO_EXISTE = 1");
    const Caso casos[] = {
        {[&] { return m().Consulta_AluguelCliente(ruim, QString()); }, "Consulta Aluguel Clientes"},
        {[&] { return m().SelecionaIM_Adicionais(ruim); }, "Seleciona Adicionais Aluguel"},
        {[&] { return m().RelFichaAluguelPeriodo(ruim, kHoje, kHoje); }, "Relatorio Ficha Aluguel"},
        {[&] { return m().Selecionar_RelAluguel(ruim, true, kHoje, kHoje); }, "Seleciona Relatório Aluguel"},
    };
    for (const Caso& c : casos) {
        dialogs->clear();
        EXPECT_FALSE(c.rotina()) << c.titulo;
        // One failure must give exactly one message, and that message must bear the title of the
        // routine that failed.
        ASSERT_EQ(mensagens().size(), 1) << c.titulo;
        EXPECT_TRUE(mensagens()[0].contains(QString("Erro SQL \"%1\":\n").arg(QString::fromUtf8(c.titulo))))
            << mensagens()[0].toStdString();
    }
    // An order clause that is not one is refused before anything runs.
    dialogs->clear();
    EXPECT_FALSE(m().Consultar_ImoveisDisponiveis(SqlFragment(), " order by 1; delete from IM_IMOVEL"));
    // The property is still there, so the second statement hidden in the order clause was not
    // carried out.
    EXPECT_EQ(count("IM_IMOVEL"), 1);
}

}  // namespace
