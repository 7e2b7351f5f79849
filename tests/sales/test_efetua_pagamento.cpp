// The payment step, headless, on receipts and quotes of a new database: the lines written
// inside the caller's transaction, cancelling, cut values, the quick close, the payment
// types a payment form allows, and the windows that keep no change.
#include "tests/sales/VendasFormsFixture.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include "data/Transacao.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "sales/uNFCupomEfetuaPagamento.h"
#include "sales/uNFEntradaEfetuaPagto.h"
#include "sales/uOrcamentoEfetuaPagamento.h"

namespace teste_efetua_pagamento {

// Drives the payment windows through their controls and methods, then checks the window, the
// recorded dialogs and the rows read back by SQL. Receipt 100 is inserted and loaded into DMClient
// with its payments before a test body runs. The usual path is a window from janela, calls to
// linha that build up lines in the window, and the finish, which comes by itself once the lines
// cover the amount to receive. Until that point the lines live in CDSValores alone, and
// CupomCancelado stays true. After it, CUPOMPAGAMENTO holds the rows and CUPOMFISCAL the totals.
class EfetuaPagamento : public VendasFormsTest {
protected:
    void SetUp() override
    {
        VendasFormsTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it inserts the receipt.
        if (IsSkipped()) return;
        cupom(100);
        // The receipt has to be the loaded one before a window opens on it; a fatal failure here
        // keeps the test body from running.
        ASSERT_TRUE(DMClient->SelecionaCupomID(100));
        DMClient->SelecionaCupomPagamentos(100);
    }
    // The receipt window for receipt 100 with these amounts, shown.
    std::unique_ptr<TfNFCupomEfetuaPagamento> janela(const char* total, const char* desconto = "0")
    {
        auto w = std::make_unique<TfNFCupomEfetuaPagamento>();
        w->IdVenda = 100;
        // Names the column that holds IdVenda in the payment table: IDCUPOM for a receipt,
        // ID_ORCAMENTO for a quote, whose own table calls the same number ID.
        w->sID = "IDCUPOM";
        // The amounts go in before show, because the window opens with the balance already
        // proposed: a total of 50 with a discount of 50 shows 0,00 at once.
        w->TotalVenda = M(total);
        w->Desconto = M(desconto);
        w->show();
        return w;
    }
    // Types a line as the operator does: type, value, leaving the value, "Sim".
    static void linha(TfFormBaseEfetuaPagamento& w, int tipo, const char* valor)
    {
        // A failed ASSERT leaves this helper but not the calling test, so a type that is not
        // offered shows up there as a missing line.
        ASSERT_TRUE(w.SelecionaTipoPagamento(tipo));
        w.EditValorPago->setText(QString::fromLatin1(valor));
        // Setting the text moves no focus, so the exit step is called by hand. It checks type and
        // amount and opens the confirmation panel, without which "Sim" has nothing to confirm.
        w.EditValorPagoExit();
        ASSERT_TRUE(w.PainelConfirma->isVisible());
        w.botaoSimClick();
    }
    // Reads over the fixture's own connection, so inside an open transaction it also counts rows
    // that are not committed yet.
    int linhas() { return inteiro("select count(*) from CUPOMPAGAMENTO where IDCUPOM = 100"); }
    Money coluna(const char* nome)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the callers
        // pass fixed names.
        return dinheiroDe(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = 100").arg(QString::fromLatin1(nome)));
    }
};

TEST_F(EfetuaPagamento, TwoLinesWithChangeAreWrittenInsideTheCallersTransaction)
{
    {
        // Opened before the window and rolled back after it, so the step has to join this
        // transaction instead of committing on its own.
        TTransacao fechamento(DMServer);
        auto w = janela("100");
        linha(*w, 1, "50");
        EXPECT_EQ(w->SaldoRestante(), M("50"));
        EXPECT_EQ(w->EditValorPago->text(), "50,00");
        // 50 + 70 = 120 covers the 100, so this line finishes the step without F12. The change is
        // 120 - 100 = 20, and the window stays up to show it.
        linha(*w, 2, "70");
        EXPECT_FALSE(w->CupomCancelado);
        EXPECT_TRUE(w->PainelSair->isVisible());  // change to give back
        EXPECT_EQ(w->Troco(), M("20"));
        EXPECT_EQ(linhas(), 2);
        EXPECT_EQ(inteiro("select count(*) from CUPOMPAGAMENTO where IDCUPOM = 100 and ID_EMPRESA = 1 and DATA = CURRENT_DATE"), 2);
        EXPECT_EQ(dinheiroDe("select sum(VALOR) from CUPOMPAGAMENTO where IDCUPOM = 100 and ID_TIPOPAGAMENTO = 2"), M("70"));
        EXPECT_EQ(coluna("VALORFINAL"), M("100"));
        // The amount received is what was handed over, 120, not the 100 kept after the change.
        EXPECT_EQ(coluna("VALORRECEBIDO"), M("120"));
        EXPECT_EQ(coluna("TROCO"), M("20"));
        // Esc on the change panel: the step stays finished.
        w->CancelaOperacao();
        EXPECT_FALSE(w->CupomCancelado);
        fechamento.Rollback();
    }
    // Had the step committed by itself, the two rows would outlive the rollback; the header's
    // final value has to be null again for the same reason.
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(valor("select VALORFINAL from CUPOMFISCAL where IDCUPOM = 100").isNull());
}

TEST_F(EfetuaPagamento, AloneItWritesEveryLineAtOnce)
{
    auto w = janela("90");
    linha(*w, 1, "30");
    // 30 + 60 = 90 meets the total exactly. With no change to show, the window closes itself,
    // unlike in the test before.
    linha(*w, 3, "60");
    EXPECT_FALSE(w->CupomCancelado);
    EXPECT_FALSE(w->isVisible());  // no change: closed at once
    EXPECT_EQ(linhas(), 2);
    // A second connection sees committed rows only, so finding two there proves that the step
    // committed when no caller held a transaction.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao");
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec("select count(*) from CUPOMPAGAMENTO where IDCUPOM = 100"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

TEST_F(EfetuaPagamento, EscAndACaptionCloseWriteNothingAndReportCancelled)
{
    auto w = janela("100");
    linha(*w, 1, "40");
    // Emptied so that the text checked next can only come from the F12 click.
    dialogs->clear();
    w->botaoConfirmaClick();  // F12 refused: not enough
    EXPECT_EQ(dialogs->lastText(), "Valores informados não são suficientes para finalizar a venda.");
    // The line of 40 was held in the window, so closing it leaves no row behind. The second window
    // below repeats this with CancelaOperacao.
    w->close();
    EXPECT_TRUE(w->CupomCancelado);
    EXPECT_EQ(linhas(), 0);

    auto e = janela("100");
    linha(*e, 1, "40");
    e->CancelaOperacao();
    EXPECT_TRUE(e->CupomCancelado);
    EXPECT_EQ(linhas(), 0);
}

TEST_F(EfetuaPagamento, ValuesAreCutNotRounded)
{
    // Both sides have to be cut alike: 33.339 becomes 33.33 as total and as payment. Rounding just
    // the total to 33.34 would leave 0.01 open, and the step would not finish.
    auto w = janela("33.339");
    EXPECT_EQ(w->TotalReceber(), M("33.33"));
    linha(*w, 1, "33.339");
    EXPECT_FALSE(w->CupomCancelado);
    EXPECT_EQ(dinheiroDe("select VALOR from CUPOMPAGAMENTO where IDCUPOM = 100"), M("33.33"));
    EXPECT_EQ(coluna("TROCO"), M("0"));
}

// 100.00 in thirds, one third removed and paid again in one line: the rows written are the
// lines left, they make the total exactly, and nothing of the removed line stays.
TEST_F(EfetuaPagamento, ALineRemovedAndPaidAgainLeavesRowsThatMakeTheTotal)
{
    auto w = janela("100");
    linha(*w, 1, "33.33");
    linha(*w, 2, "33.33");
    EXPECT_EQ(w->SaldoRestante(), M("33.34"));
    // Removal acts on the current record, so the cursor is put on the second line, the one of type
    // 2.
    w->CDSValores->Last();
    dialogs->answers = {IDYES};
    w->RemoverLinhaSelecionada();
    EXPECT_EQ(w->CDSValores->RecordCount(), 1);
    EXPECT_EQ(w->TotalRecebido(), M("33.33"));
    // 100 - 33.33 = 66.67 is open again and is proposed in the value box, ready for one line to
    // pay it.
    EXPECT_EQ(w->SaldoRestante(), M("66.67"));
    EXPECT_EQ(w->EditValorPago->text(), "66,67");
    linha(*w, 3, "66.67");
    EXPECT_FALSE(w->CupomCancelado);
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(dinheiroDe("select sum(VALOR) from CUPOMPAGAMENTO where IDCUPOM = 100"), M("100"));
    EXPECT_EQ(inteiro("select count(*) from CUPOMPAGAMENTO where IDCUPOM = 100 and ID_TIPOPAGAMENTO = 2"), 0);
    EXPECT_EQ(coluna("VALORRECEBIDO"), M("100"));
    EXPECT_EQ(coluna("TROCO"), M("0"));
}

TEST_F(EfetuaPagamento, EnteringAValueChecksTypeAndAmount)
{
    auto w = janela("100");
    // No type is chosen yet, so the value is refused and the confirmation panel stays hidden.
    w->EditValorPago->setText("10");
    w->EditValorPagoExit();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rAntes do valor selecione o Tipo de Pagamento.");
    EXPECT_FALSE(w->PainelConfirma->isVisible());
    ASSERT_TRUE(w->SelecionaTipoPagamento(1));
    w->EditValorPago->setText("0,00");
    w->EditValorPagoExit();
    EXPECT_EQ(dialogs->lastText(), "Valor não pode ser menor ou igual a zero.");
    // The refused zero is wiped from the box, so it cannot be confirmed afterwards.
    EXPECT_TRUE(w->EditValorPago->text().isEmpty());
    linha(*w, 1, "60");
    w->RemoverLinhaSelecionada();
    EXPECT_EQ(w->SaldoRestante(), M("100"));
    EXPECT_EQ(w->TotalRecebido(), M("0"));
    EXPECT_EQ(w->CDSValores->RecordCount(), 0);
}

TEST_F(EfetuaPagamento, NothingToReceiveQuickCloseWritesOneZeroLineOfTheFirstType)
{
    auto w = janela("50", "50");
    EXPECT_EQ(w->EditValorPago->text(), "0,00");
    // The answers are used in the order of the questions. The second one, No, leaves the zero line
    // in the window with nothing written.
    dialogs->answers = {IDYES, IDNO};  // quick close yes, "Deseja finalizar a venda?" not yet
    w->FechamentoRapido();             // no type chosen: the first of the list, named
    ASSERT_EQ(w->CDSValores->RecordCount(), 1);
    EXPECT_EQ(w->CDSValores->FieldByName("DESCRICAO").AsString(), "DINHEIRO");
    EXPECT_EQ(w->CDSValores->FieldByName("VALOR").AsMoney(), M("0"));
    EXPECT_TRUE(w->CupomCancelado);
    EXPECT_EQ(linhas(), 0);
    // F12 finishes with the line that is already there; it does not add a second one, so a single
    // row of type 1 and value 0 is stored.
    w->botaoConfirmaClick();
    EXPECT_FALSE(w->CupomCancelado);
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(dinheiroDe("select VALOR from CUPOMPAGAMENTO where IDCUPOM = 100"), M("0"));
    EXPECT_EQ(inteiro("select ID_TIPOPAGAMENTO from CUPOMPAGAMENTO where IDCUPOM = 100"), 1);
}

TEST_F(EfetuaPagamento, NothingToReceiveF12FinishesWithoutALine)
{
    auto w = janela("50", "50");
    // 50 - 50 leaves nothing open, so the check for enough money passes with no line. VALORFINAL
    // is still written, as 0 and not null.
    w->botaoConfirmaClick();
    EXPECT_FALSE(w->CupomCancelado);
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(coluna("VALORFINAL"), M("0"));
}

TEST_F(EfetuaPagamento, QuickCloseIsRefusedOnceALineExists)
{
    auto w = janela("100");
    linha(*w, 1, "10");
    w->FechamentoRapido();
    EXPECT_EQ(dialogs->lastText(), "Já existem valores informados. Impossível utilizar Fechamento Rápido.");
    EXPECT_EQ(w->CDSValores->RecordCount(), 1);
}

TEST_F(EfetuaPagamento, APaymentFormOffersItsOwnTypesWithoutReceivablesAndAllReturnAfterwards)
{
    // Payment form 901 is limited to types 1 and 2 by its own rows, while the database holds three
    // types.
    db->Exec({"INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT) "
              "VALUES (901, 1, 'RESTRITA', 0, 'N', CURRENT_DATE)",
              "INSERT INTO FORMAPAGAMENTO_TIPOPAGAMENTO (ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO, ID_EMPRESA) VALUES (901, 1, 1)",
              "INSERT INTO FORMAPAGAMENTO_TIPOPAGAMENTO (ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO, ID_EMPRESA) VALUES (901, 2, 1)"});
    {
        TfNFCupomEfetuaPagamento w;
        w.IdVenda = 100;
        w.sID = "IDCUPOM";
        w.TotalVenda = M("10");
        // Leaves out the types that create receivables as well: of 1 and 2, just 1 remains. The
        // second window below keeps the default and offers both.
        w.bFormaPagto_GerarContasReceber = false;
        w.bTodos_TipoPagamento = false;
        w.iID_FormaPagamento = 901;
        w.show();
        EXPECT_EQ(w.TiposOferecidos(), QList<int>({1}));
        w.CancelaOperacao();
    }
    TClientDataSet* tipos = DMClient->cdsTipoPagamento;
    // The list of types belongs to DMClient and is shared, so a filter left on it would shorten
    // the choice of whatever uses it next.
    EXPECT_FALSE(tipos->Filtered());
    EXPECT_EQ(tipos->RecordCount(), 3);

    TfNFCupomEfetuaPagamento todos;
    todos.bTodos_TipoPagamento = false;
    todos.iID_FormaPagamento = 901;
    todos.show();
    EXPECT_EQ(todos.TiposOferecidos().size(), 2);
    todos.CancelaOperacao();
}

TEST_F(EfetuaPagamento, TheQuoteWindowWritesItsLinesAndNoChange)
{
    db->Exec("INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
             "ID_ECF, DATA, HORA) VALUES (300, 1, 1, 900, 900, 1, '5.102', 1, 1, '2026-05-12', '10:00:00')");
    // The quote has to be the loaded record before its window opens, as receipt 100 is for the
    // other tests.
    ASSERT_TRUE(DMClient2->Seleciona(*DMClient2->cdsOrcamento, "select * from ORCAMENTO where ID = ?", {300}, "Orçamento"));
    TfOrcamentoEfetuaPagamento w;
    w.IdVenda = 300;
    w.sID = "ID_ORCAMENTO";
    w.TotalVenda = M("100");
    w.show();
    // 120 is paid on 100. The row keeps the full 120, while the change and the amount received
    // stay null on the quote.
    linha(w, 1, "120");
    EXPECT_FALSE(w.CupomCancelado);
    EXPECT_EQ(inteiro("select count(*) from ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 300 and VALOR = 120"), 1);
    EXPECT_TRUE(valor("select TROCO from ORCAMENTO where ID = 300").isNull());
    EXPECT_TRUE(valor("select VALORRECEBIDO from ORCAMENTO where ID = 300").isNull());

    TfNFEntradaEfetuaPagto nota;
    EXPECT_EQ(nota.windowTitle(), "Efetua Pagamento para Finalizar a Compra");
    EXPECT_EQ(nota.dsTabMaster, DMClient->cdsNotaFiscal);
    EXPECT_EQ(nota.dsTabPagamentos, DMClient->cdsNOTAFISCALPAGAMENTO);
}

TEST_F(EfetuaPagamento, AFailedPaymentRowLeavesNoneAndTheStepOpen)
{
    db->Exec("CREATE EXCEPTION E_TESTE_PAGTO 'recusado pelo teste'");
    // Refuses type 3 only, so the row of type 1 is good by itself and could be left behind alone
    // if the two were not written as one unit.
    db->Exec("CREATE TRIGGER T_TESTE_PAGTO FOR CUPOMPAGAMENTO BEFORE INSERT AS BEGIN IF (NEW.ID_TIPOPAGAMENTO = 3) THEN "
             "EXCEPTION E_TESTE_PAGTO; END");
    auto w = janela("100");
    linha(*w, 1, "50");
    // 50 + 50 reaches the total, so the write starts inside this call and meets the trigger.
    linha(*w, 3, "50");
    EXPECT_TRUE(w->CupomCancelado);
    EXPECT_FALSE(w->Finalizado());
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(valor("select VALORFINAL from CUPOMFISCAL where IDCUPOM = 100").isNull());
    // Rows still pending in the dataset could be sent by a later save, so they have to be gone
    // from there as well as from the table.
    EXPECT_FALSE(DMClient->cdsCupomPagamento->HasChanges() && DMClient->cdsCupomPagamento->RecordCount() > 0);
}

}  // namespace teste_efetua_pagamento
