// The anticipation of receivables: the days and interest of a title, the titles offered,
// and saving and deleting a batch, each as one transaction.
#include "tests/finance/ReceberFixture.h"

#include "finance/AntecipacaoReceber.h"
#include "platform/Exceptions.h"

using namespace receber_teste;
namespace ant = AntecipacaoReceber;

namespace {

// The days of a title are calendar days from the batch's day to the due date: the time of
// day the batch is put together takes nothing away (a title due tomorrow costs one day).
TEST(AntecipacaoReceber, DaysAreCalendarDaysWhateverTheTimeAndInterestFollowsThem)
{
    // `venc` is the due date as an offset from kHoje, `dias` the count expected. The pair -2 and 2
    // fixes that an overdue title counts its distance in days, not a negative number or zero.
    struct Caso { int venc; int dias; };
    for (QTime hora : {QTime(0, 0), QTime(14, 0), QTime(23, 59, 59)}) {
        // At 23:59:59 a title due tomorrow is one second from its due day and must still cost one
        // day; a count of elapsed 24-hour periods would give 0.
        const QDateTime quando(kHoje, hora);
        for (Caso c : {Caso{45, 45}, Caso{30, 30}, Caso{15, 15}, Caso{-2, 2}, Caso{0, 0}, Caso{1, 1}}) {
            EXPECT_EQ(ant::Dias(kHoje.addDays(c.venc), quando), c.dias) << c.venc << " " << hora.toString().toStdString();
        }
    }
    // A month counts as 30 days: 1000.00 x 3 % x 15 / 30 = 15.00.
    EXPECT_EQ(ant::Juros(15, Money(3), Money::parse("1000.00")), Money::parse("15.00"));
    // 333.33 x 2.5 % is 8.33325 for the month, and 29 / 30 of that is 8.055475, rounded to 8.06.
    // Rounding the month to 8.33 first would give 8.05, so the case also pins that rounding comes
    // last.
    EXPECT_EQ(ant::Juros(29, Money::parse("2.5"), Money::parse("333.33")), Money::parse("8.06"));
    EXPECT_EQ(ant::Juros(0, Money(3), Money::parse("1000.00")), Money());
}

// The helpers split the work of a batch: titulo() reads a title as a list would, lote() gives the
// header data for Grava(), and livres(), flag() and contagens() read back what the database holds
// afterwards.
class Antecipacao : public ReceberTest {
protected:
    QList<int> livres()
    {
        // The fragment brings its own leading "and", hence the "where 1 = 1" before it. Its values
        // are bound by position, so they must be added in the order given and before any parameter
        // that might follow the fragment.
        const SqlFragment c = ant::CondicaoTitulosLivres(QStringLiteral("r"));
        QSqlQuery q(DMServer->Conexao());
        q.prepare("select r.ID from LANCAMENTO_A_RECEBER r where 1 = 1" + c.sql + " order by r.ID");
        for (const QVariant& v : c.values) q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        QList<int> l;
        while (q.next()) l << q.value(0).toInt();
        return l;
    }
    QString flag(int id) { return value("select ANTECIPADO from LANCAMENTO_A_RECEBER where ID = ?", {id}).toString().trimmed(); }
    ant::Lote lote(int id = 0)
    {
        // Id 0 asks Grava() for a new batch; the id of a saved one makes it an edit. The hour is
        // 14:00 so that the totals are checked away from midnight.
        ant::Lote l;
        l.id = id;
        l.idConta = kConta;
        l.quando = QDateTime(kHoje, QTime(14, 0));
        l.custoEnvio = Money::parse("2.50");
        l.taxa = Money(3);
        return l;
    }
    ant::Titulo titulo(int id)
    {
        // Due date and balance are copied at the moment of the call. A Titulo built before another
        // station's change therefore carries stale figures, which the concurrency tests rely on.
        return {id, value("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID = ?", {id}).toDate(),
                BaixaReceber::SaldoDoLancamento(id)};
    }
    QList<int> contagens()
    {
        // Headers, items and flagged titles, in that order. Comparing the list before and after a
        // refused save shows that no part of the batch was kept. The third count takes in flags
        // that no batch set.
        return {value("select count(*) from LANCAMENTO_ANTECIPACAO").toInt(),
                value("select count(*) from LANCAMENTO_A_RECEBER_ANT").toInt(),
                value("select count(*) from LANCAMENTO_A_RECEBER where ANTECIPADO = 'S'").toInt()};
    }
};

// Of five titles two must remain: the untouched one and the one with 60.00 still owing. The other
// three each fail for a single reason: fully paid, already flagged, or belonging to company 2.
TEST_F(Antecipacao, OnlyOpenUnflaggedTitlesOfTheCompanyAreOffered)
{
    const int aberto = receber(kHoje.addDays(10));
    const int pago = receber(kHoje.addDays(10), "100.00");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 100 where ID = ?", {pago});
    // Payment rows are written to match the TOTAL_PAGO just set, so that the stored total and the
    // payments agree.
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {pago}));
    const int bancario = receber(kHoje.addDays(10));
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ?", {bancario});  // the bank-title control's
    const int outra = receber(kHoje.addDays(10));
    exec("update LANCAMENTO_A_RECEBER set ID_EMPRESA = 2 where ID = ?", {outra});
    const int parcial = receber(kHoje.addDays(10), "100.00");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 40 where ID = ?", {parcial});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {parcial}));
    EXPECT_EQ(livres(), QList<int>({aberto, parcial}));
}

// A renegotiated instalment whose 100,00 was paid still owes its 10,00 of other charges and
// 20,00 of collection fees: it is offered for anticipation, the list shows those 30,00, and
// the batch sends a title of 30,00 (30 days at 3 % a month: 0,90 of interest).
TEST_F(Antecipacao, ATitleStillOwingItsChargesIsOfferedAndSentForWhatItOwes)
{
    // These three rows are the ones the payment below names (type 1, cash day 0, movement 0).
    // Matching on the key lets them be written again over those of the base fixture.
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S') matching (ID)");
    exec("update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) values (0, 1, 1, '2000-01-01', 'T') "
         "matching (ID, ID_EMPRESA)");
    exec("update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
         "values (0, 1, 0, 0, 'Não Movimenta Caixa') matching (ID, ID_EMPRESA)");
    const int id = receber(kHoje.addDays(30), "100.00");
    // The debt becomes 100 + 10 + 20 = 130, and the payment of 100 that follows leaves 30.
    exec("update LANCAMENTO_A_RECEBER set ENCARGO_OUTROS = 10, ENCARGO_HONORARIOS = 20 where ID = ?", {id});
    exec("insert into LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_DESCONTO, VALOR_MULTA, VALOR_OUTROS, "
         "VALOR_HONORARIOS) values (?, 1, 1, 1, 1, 0, 0, ?, 100, 0, 0, 0, 0, 0)",
         {id, kHoje});
    // The payment went in by plain SQL, so the title's totals are recalculated from it before the
    // balance is read.
    ASSERT_TRUE(DMClient2->RecalcularTotaisLancamento_A_Receber(id));
    EXPECT_EQ(livres(), QList<int>({id}));

    // The anticipation form's list of the titles free to send, and the balance it sends.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_ANT(ant::CondicaoTitulosLivres(),
                                                              SqlFragment(" order by LANCAMENTO_A_RECEBER.DT_VENCIMENTO")));
    TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber_ANT;
    ASSERT_EQ(ds.RecordCount(), 1);
    // The balance is taken from the list's own field and passed on to Grava(), so the test covers
    // the figure the user sees and the one sent as a single path.
    const Money saldo = ds.FieldByName("xSaldoAPagar").AsMoney();
    EXPECT_EQ(saldo, Money(30));
    const ant::Resultado r = ant::Grava(lote(), {{id, kHoje.addDays(30), saldo}});
    EXPECT_EQ(money("select VALOR_TITULO from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_A_RECEBER = ?", {id}), Money(30));
    EXPECT_EQ(money("select VALOR_JUROS from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_A_RECEBER = ?", {id}),
              Money::parse("0.90"));
    EXPECT_EQ(r.total, Money(30));
    EXPECT_EQ(flag(id), "S");
}

TEST_F(Antecipacao, SavingWritesHeaderItemsFlagsAndTotalsOfTheBalances)
{
    const int a = receber(kHoje.addDays(15), "1000.00");
    const int b = receber(kHoje.addDays(30), "500.00");
    // Leaves b owing 400.00 of its 500.00, which makes a sum of balances (1400.00) differ from a
    // sum of face values (1500.00).
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 100 where ID = ?", {b});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {b}));
    const ant::Resultado r = ant::Grava(lote(), {titulo(a), titulo(b)});
    EXPECT_EQ(r.quantidade, 2);
    EXPECT_EQ(r.total, Money::parse("1400.00")) << "the balances, not the face values";
    // Marked at 14:00: 15 days on 1000.00 and 30 on 400.00, at 3 % a month.
    EXPECT_EQ(r.juros, Money::parse("27.00"));
    // The stored header is compared with the same figures as the returned result, since the two
    // could drift apart.
    EXPECT_EQ(money("select TOTAL_TITULOS from LANCAMENTO_ANTECIPACAO where ID = ?", {r.id}), Money::parse("1400.00"));
    EXPECT_EQ(money("select TOTAL_TITULOS_JUROS from LANCAMENTO_ANTECIPACAO where ID = ?", {r.id}), Money::parse("27.00"));
    EXPECT_EQ(value("select QUANTIDADE_TITULOS from LANCAMENTO_ANTECIPACAO where ID = ?", {r.id}).toInt(), 2);
    EXPECT_EQ(value("select REMESSA_ENVIADA from LANCAMENTO_ANTECIPACAO where ID = ?", {r.id}).toString().trimmed(), "N");
    EXPECT_EQ(value("select DATA_ENVIO from LANCAMENTO_ANTECIPACAO where ID = ?", {r.id}).toDateTime(),
              QDateTime(kHoje, QTime(14, 0)));
    // The items make up the header's interest: 15.00 here, and 400.00 x 3 % = 12.00 for b, 27.00
    // together.
    EXPECT_EQ(money("select VALOR_JUROS from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_A_RECEBER = ?", {a}),
              Money::parse("15.00"));
    EXPECT_EQ(money("select VALOR_TITULO from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_A_RECEBER = ?", {b}),
              Money::parse("400.00"));
    EXPECT_EQ(flag(a), "S");
    EXPECT_EQ(flag(b), "S");
    EXPECT_EQ(livres(), QList<int>());
}

TEST_F(Antecipacao, ATitleAnticipatedAtAnotherStationMeanwhileIsNotTakenTwice)
{
    // b is due a day after a and already sits in the first batch, while a is free. A refusal must
    // therefore also undo whatever was done for a.
    const int a = receber(kHoje.addDays(15));
    const int b = receber(kHoje.addDays(16));
    const ant::Resultado primeiro = ant::Grava(lote(), {titulo(b)});  // the other station's batch
    const QList<int> antes = contagens();
    try {
        // titulo(b) is read after the first batch was saved, yet its due date and balance are
        // unchanged; only the flag and the item tell that it is taken.
        ant::Grava(lote(), {titulo(a), titulo(b)});  // this station's list still offered b
        ADD_FAILURE() << "the second batch was saved";
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), QString("O título ID %1 foi antecipado ou recebido em outra estação; confira a lista e repita a operação.").arg(b));
    }
    EXPECT_EQ(contagens(), antes);
    EXPECT_EQ(flag(a), "N");
    // The item of b must still point to the first batch, not to the refused one.
    EXPECT_EQ(value("select ID_LANCAMENTO_ANTECIPACAO from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_A_RECEBER = ?", {b}).toInt(),
              primeiro.id);
}

// Another station receives a listed title in full (or anticipates it) after this station's list
// was read: the batch takes none of the marked titles, and says so.
TEST_F(Antecipacao, ATitlePaidOrAnticipatedAtAnotherStationAfterTheListIsNotPutInABatch)
{
    // Two ways of losing a title between list and save: received in full, or flagged without any
    // item row. The second shows that looking for an existing item would not be enough.
    const char* naOutra[] = {
        "update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR where ID = ?",
        "update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ?",
    };
    // A connection apart from DMServer's stands for the other station, so its changes do not pass
    // through this station's session.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_antecipacao");
    for (const char* sql : naOutra) {
        SCOPED_TRACE(sql);
        const int a = receber(kHoje.addDays(15), "100.00");
        const int b = receber(kHoje.addDays(16), "100.00");
        // Must come before the other station's update; read later, the list would already hold the
        // new balance of b.
        const QList<ant::Titulo> lista = {titulo(a), titulo(b)};  // as this station's list read them
        QSqlQuery q(outra);
        q.prepare(QString::fromLatin1(sql));
        q.addBindValue(b);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // Received at the other station: with its payment row.
        for (const QString& pg : korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {b}))
            ASSERT_TRUE(q.exec(pg)) << q.lastError().text().toStdString();
        // Counted after the other station's change, because in the second pass that change itself
        // adds a flagged title.
        const QList<int> antes = contagens();
        try {
            ant::Grava(lote(), lista);
            ADD_FAILURE() << "the batch was saved";
        } catch (const ant::ETituloAlterado& e) {
            // The catch names ETituloAlterado, so a failure of another type would end the test
            // instead of passing for this refusal.
            EXPECT_EQ(e.message(), QString("O título ID %1 foi antecipado ou recebido em outra estação; confira a lista e "
                                           "repita a operação.").arg(b));
        }
        EXPECT_EQ(contagens(), antes);
        EXPECT_EQ(flag(a), "N");
        EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_A_RECEBER = ?", {b}).toInt(), 0);
    }
}

TEST_F(Antecipacao, EditingABatchDeletedAtAnotherStationTakesNoTitle)
{
    const int a = receber(kHoje.addDays(15));
    const int l1 = ant::Grava(lote(), {titulo(a)}).id;
    // Deleting the batch frees a again, so the title itself gives no ground for refusal; the
    // missing header is what the edit must trip on.
    ant::Exclui(l1);  // at the other station
    const QList<int> antes = contagens();
    try {
        ant::Grava(lote(l1), {titulo(a)});
        ADD_FAILURE() << "a batch that is gone was saved";
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), QString("A antecipação ID %1 não foi encontrada (excluída em outra estação); nada foi alterado.").arg(l1));
    }
    EXPECT_EQ(contagens(), antes);
    // The flag is read on its own because a save that took the title and then failed on the header
    // would leave it at "S".
    EXPECT_EQ(flag(a), "N");
}

TEST_F(Antecipacao, AFailureInTheItemStepLeavesNoHeaderItemOrFlag)
{
    const int a = receber(kHoje.addDays(15));
    const int b = receber(kHoje.addDays(16));
    const int c = receber(kHoje.addDays(17));
    exec("create exception E_TESTE_ANT 'falha no item'");
    // The trigger refuses the item of c alone, so those of a and b can go in before the failure.
    // The id is written into the text because a trigger definition takes no bound parameters.
    exec(QString("create trigger TR_TESTE_ANT for LANCAMENTO_A_RECEBER_ANT before insert as begin "
                 "if (new.ID_LANCAMENTO_A_RECEBER = %1) then exception E_TESTE_ANT; end").arg(c));
    const QList<int> antes = contagens();
    EXPECT_THROW(ant::Grava(lote(), {titulo(a), titulo(b), titulo(c)}), EKorva);
    EXPECT_EQ(contagens(), antes);
    // The log entry belongs to the same transaction: a batch that was not saved must leave no
    // trace of a save.
    EXPECT_EQ(value("select count(*) from LOG where TABELA = 'Lancamento_antecipacao'").toInt(), 0);
}

TEST_F(Antecipacao, DeletingFreesOnlyItsOwnTitlesAndEditingReplacesTheItems)
{
    const int a = receber(kHoje.addDays(15));
    const int b = receber(kHoje.addDays(16));
    const int c = receber(kHoje.addDays(17));
    const int bancario = receber(kHoje.addDays(18));
    // Flagged with no item in any batch, so neither an edit nor a deletion of a batch may clear
    // it.
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ?", {bancario});
    const int l1 = ant::Grava(lote(), {titulo(a), titulo(b)}).id;
    const int l2 = ant::Grava(lote(), {titulo(c)}).id;
    // Editing the first: b is dropped and freed, a stays.
    const ant::Resultado e = ant::Grava(lote(l1), {titulo(a)});
    // An edit keeps the id of the batch, so references to it stay valid.
    EXPECT_EQ(e.id, l1);
    EXPECT_EQ(e.quantidade, 1);
    // One item, not three: the two old ones are removed before the new list is written. The total
    // falls from 2000.00 to 1000.00 accordingly.
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_ANTECIPACAO = ?", {l1}).toInt(), 1);
    EXPECT_EQ(money("select TOTAL_TITULOS from LANCAMENTO_ANTECIPACAO where ID = ?", {l1}), Money::parse("1000.00"));
    EXPECT_EQ(flag(b), "N");
    EXPECT_EQ(flag(a), "S");

    // A title held by two batches stays flagged while the other one holds it.
    exec("insert into LANCAMENTO_A_RECEBER_ANT (ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, ID_LANCAMENTO_ANTECIPACAO, NOSSO_NUMERO, "
         "VALOR_JUROS, VALOR_TITULO) values (1, ?, ?, 0, 0, 1000)", {a, l2});
    // The item just inserted puts a in l2 as well, so deleting l1 removes its header and item but
    // must not free the title.
    ant::Exclui(l1);
    EXPECT_EQ(value("select count(*) from LANCAMENTO_ANTECIPACAO where ID = ?", {l1}).toInt(), 0);
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_ANTECIPACAO = ?", {l1}).toInt(), 0);
    EXPECT_EQ(flag(a), "S");
    EXPECT_EQ(flag(c), "S") << "another batch's title";
    EXPECT_EQ(flag(bancario), "S") << "the bank-title control's flag";
    // Exactly one deletion is logged at this point, so the earlier edit, which also removed items,
    // did not log itself as a deletion of the batch.
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'D' and TABELA = 'Lancamento_antecipacao'").toInt(), 1);
    ant::Exclui(l2);
    // l2 was the last batch holding a, so its flag now clears together with that of c.
    EXPECT_EQ(flag(a), "N");
    EXPECT_EQ(flag(c), "N");
    EXPECT_EQ(flag(bancario), "S");
    // Deleting a batch that is already gone raises an error instead of passing silently with
    // nothing removed.
    EXPECT_THROW(ant::Exclui(l2), EKorva);
}

}  // namespace
