// Bank accounts: the balance rules, the statement entry dialog, the cheque book with its
// own cheques, and the bank-account form, on a new database.
#include "tests/finance/ContasFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include "platform/DataSetProvider.h"
#include <QTemporaryDir>

#include "data/Transacao.h"
#include "data/finance/SaldoBancario.h"
#include "finance/uCadBancoContaExtrato.h"
#include "finance/uCadBancoContas.h"
#include "finance/uCadTalaoCheque.h"
#include "finance/uChequeInternoStatus.h"
#include "finance/uChequeIntertoCad.h"
#include "finance/uConsultaChequesInternos.h"
#include "finance/PagarComum.h"
#include "formparts/uConsultaContaCorrente.h"
#include "platform/ClientDataSet.h"
#include "platform/Screenshot.h"
#include "platform/report/ReportPreview.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"

using namespace contas_teste;

namespace {

// Builds a day of May 2026, the month the expected balance strings below are written for. Pass 1
// to 31 only: QDate turns a day the month lacks into an invalid date, so dates outside May are
// written out in full where a test needs them.
QDate dt(int d) { return QDate(2026, 5, d); }

// ---------------------------------------------------------------- balance rules

class Saldos : public ContasTest {};

// Runs the same two movements twice, a credit of 250 on day 1 and a debit of 100 on day 2,
// changing only whether the debit is reconciled. With "S" day 2 stores 250 - 100 = 150.00; with
// "N" the debit is left out and day 2 repeats 250.00.
TEST_F(Saldos, ADayStoresItsReconciledBalanceOnly)
{
    struct Caso { const char* conciliado; const char* esperado; };
    for (const Caso& c : {Caso{"S", "150.00"}, Caso{"N", "250.00"}}) {
        // Entries and stored days are both wiped at the start of a pass. Without this the second
        // pass would add its movements to those of the first and the expected sums would no longer
        // hold.
        exec("delete from BANCO_CONTA_EXTRATO");
        exec("delete from BANCO_CONTA_SALDO_DIA");
        lancamento(kConta, dt(1), "250", "0", "S");
        lancamento(kConta, dt(2), "0", "100", c.conciliado);
        ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(2)));
        EXPECT_EQ(saldos(kConta), QStringList({"01/05:250.00", QString("02/05:") + c.esperado})) << c.conciliado;
        // The current balance is 150 in both passes: unlike the stored day, it takes the debit in
        // even while it waits for reconciliation. The two figures differ in the "N" pass, and that
        // difference is what separates this call from SaldoDia.
        EXPECT_EQ(SaldoBancario::SaldoAtual(kConta), Money(150));
        EXPECT_EQ(SaldoBancario::SaldoDia(kConta, dt(2)), Money::parse(c.esperado));
        // The previous balance stops before the given day: asked for day 2 it gives the 250 of day
        // 1, and asked for day 1, with nothing earlier, it gives zero and not an error.
        EXPECT_EQ(SaldoBancario::SaldoAnterior(kConta, dt(2)), Money(250));
        EXPECT_EQ(SaldoBancario::SaldoAnterior(kConta, dt(1)), Money());
    }
    // Only the reconciled days: the unreconciled debit's day keeps no row.
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(2), true));
    // This relies on what the last pass ("N") left behind, where day 2 had a stored row of 250.00.
    // The extra true argument therefore has to remove an existing row, not merely refrain from
    // writing one.
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:250.00"}));
}

// Day 3 holds a credit of 80 and day 10 one of 20, so the stored days start as 80.00 and 100.00.
// Removing the first entry and recomputing only days 1 to 5 must clear the rows inside that period
// and still bring day 10 down to 20.00.
TEST_F(Saldos, APeriodWithoutEntriesLosesItsRowsInsideTheCallersTransaction)
{
    const int id = lancamento(kConta, dt(3), "80", "0");
    lancamento(kConta, dt(10), "20", "0");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(10)));
    EXPECT_EQ(saldos(kConta), QStringList({"03/05:80.00", "10/05:100.00"}));
    // Plants a stored balance on a day that has no entry behind it. The recomputation must drop
    // this row as well as the row of day 3, so it cannot work only from the days that still have
    // entries.
    exec("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (?, ?, 80)", {kConta, dt(4)});
    {
        // The deletion of the entry and the recomputation share one transaction opened here. The
        // commit after Recalcula must still succeed, so Recalcula may not leave the caller's
        // transaction unusable.
        TTransacao t(DMServer);
        exec("delete from BANCO_CONTA_EXTRATO where ID = ?", {id});
        // The period ends on day 5, before the stored day 10. The row of day 10 is expected to
        // change all the same, because its balance was carried forward from the removed credit:
        // 100.00 - 80 = 20.00.
        ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(5)));
        EXPECT_NO_THROW(t.Commit());
    }
    // The later day follows the removed entry.
    EXPECT_EQ(saldos(kConta), QStringList({"10/05:20.00"}));
    // Recomputing one account must not create balance rows for another one.
    EXPECT_EQ(count("BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ?", {kOutraConta}), 0);
}

// Changes the amount of an early entry directly in the table and recomputes that day alone. Day 2
// goes from 100.00 to 300.00, and day 20, which is outside the period, must follow from 70.00 to
// 300 - 30 = 270.00.
TEST_F(Saldos, AnEntryChangedInsideThePeriodUpdatesTheStoredDaysAfterIt)
{
    const int id = lancamento(kConta, dt(2), "100", "0");
    lancamento(kConta, dt(20), "0", "30");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    EXPECT_EQ(saldos(kConta), QStringList({"02/05:100.00", "20/05:70.00"}));
    exec("update BANCO_CONTA_EXTRATO set VALOR_CREDITO = 300 where ID = ?", {id});
    // A period of one day is valid: both ends are included, so the same date twice still
    // recomputes day 2.
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(2), dt(2)));
    EXPECT_EQ(saldos(kConta), QStringList({"02/05:300.00", "20/05:270.00"}));
}

// Deleting a line answers whether a line went: the second deletion of the same line (another
// station's, or a caller's repeat) deleted nothing and is not a success.
TEST_F(Saldos, DeletingAStatementLineAnswersWhetherALineWent)
{
    const int id = lancamento(kConta, dt(3), "80", "0");
    lancamento(kConta, dt(10), "20", "0");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(10)));
    // No Recalcula call stands between this deletion and the balance check below, so
    // ExcluiLancamento itself has to refresh the days: the row of day 3 goes and day 10 falls from
    // 100.00 to 20.00.
    ASSERT_TRUE(SaldoBancario::ExcluiLancamento(id, 1));
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {id}), 0);
    EXPECT_EQ(saldos(kConta), QStringList({"10/05:20.00"}));
    // The same ID is deleted again through the data module. It must answer false, and the count
    // that follows shows that the account's other entry was not touched by the repeated call.
    EXPECT_FALSE(DMClient2->Excluir_Banco_Extrato(id));
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}), 1);
}

// ---------------------------------------------------------------- statement entry dialog

class Extrato : public ContasTest {
protected:
    // Shows the dialog through the dialog service, lets `preenche` fill it and presses Gravar.
    int mostra(TfCadBancoContaExtrato& dlg, const std::function<void(TfCadBancoContaExtrato&)>& preenche, bool gravar = true)
    {
        // The hook stands in for the modal loop: the test shows the dialog, drives it and hides
        // it, and the hook's value is the dialog's answer. Dialogs of another type that come up
        // meanwhile are answered as accepted, so that they do not stop the test.
        dialogs->onShowModal = [&](QDialog* d) {
            auto* m = qobject_cast<TfCadBancoContaExtrato*>(d);
            if (!m) return int(QDialog::Accepted);
            m->show();
            // Pending events run before the dialog is filled, which gives it the chance to finish
            // its opening work, including a refusal that closes it at once.
            QCoreApplication::processEvents();
            // A dialog that closed itself while opening is left alone: neither the filling
            // function nor the save button is run on it. The test of the company without accounts
            // goes through this return.
            if (!m->isVisible()) return m->result();
            if (preenche) preenche(*m);
            // With gravar false the save button is not pressed, so a test can look at how the
            // dialog opens or closes without storing anything.
            if (gravar) m->bbGravar->click();
            QCoreApplication::processEvents();
            const int r = m->result();
            m->hide();
            return r;
        };
        return Dialogs().ShowModal(&dlg);
    }
    // Fills the fields a debit entry needs and leaves the date and the sign to the caller. The
    // amount is set as text in the Brazilian notation ("150,00"); setText does not pass through
    // the keyboard, so tests about typing give an empty value here and send keys afterwards.
    static void debito(TfCadBancoContaExtrato& m, const QString& valor)
    {
        m.edtDescricao->setText("PAGAMENTO LUZ");
        m.edtDocumento->setText("123");
        // The account of the chart is chosen by its ID, 6, and not by its place in the list. If
        // the list had no such ID, findData would answer -1 and the box would be left without a
        // selection.
        m.cboPlanoContas->setCurrentIndex(m.cboPlanoContas->findData(6));
        m.editValor->setText(valor);
    }
};

TEST_F(Extrato, ADebitOf150IsStoredAsADebitAndItsDayRecomputed)
{
    TfCadBancoContaExtrato dlg;
    dlg.bInserir = true;
    // The sign given by the caller decides the side of the entry. The amount itself is typed
    // without a sign: "150,00" here must end in VALOR_DEBITO with VALOR_CREDITO at zero, and TIPO
    // must be "D".
    dlg.sSinal = "-";
    dlg.iID = kConta;
    dlg.sDataPagamento = dt(5);
    mostra(dlg, [](TfCadBancoContaExtrato& m) { debito(m, "150,00"); });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select TIPO from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}).toString().trimmed(), "D");
    EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}), Money(150));
    EXPECT_EQ(money("select VALOR_CREDITO from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}), Money());
    EXPECT_EQ(value("select DATA from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}).toDate(), dt(5));
    EXPECT_EQ(value("select DESCRICAO from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}).toString(), "PAGAMENTO LUZ");
    // The account has no other movement, so the stored day is 0 - 150 = -150.00. Since stored days
    // take in reconciled movements only, this also shows that an entry made here is reconciled
    // unless the user says otherwise.
    EXPECT_EQ(saldos(kConta), QStringList({"05/05:-150.00"}));
    EXPECT_EQ(logs("I").size(), 1);
    SaveScreenshot(&dlg, "extrato_debito");
}

TEST_F(Extrato, ZeroOrNegativeValuesAreRefusedAndNothingIsWritten)
{
    // Zero in two spellings, a negative amount and a text that is no number all have to end in the
    // same message. A debit cannot be entered as a negative value: its side comes from sSinal.
    for (const char* v : {"0", "0,00", "-10,00", "abc"}) {
        TfCadBancoContaExtrato dlg;
        dlg.bInserir = true;
        dlg.sSinal = "-";
        dlg.iID = kConta;
        dialogs->clear();
        mostra(dlg, [v](TfCadBancoContaExtrato& m) { debito(m, v); });
        EXPECT_FALSE(dlg.bConfirmar) << v;
        EXPECT_TRUE(mensagens().contains("Atenção...\nO campo Valor deve ser maior ou diferente de zero ( 0 ).")) << v;
        // DMClient2 is shared by the dialogs of the whole loop, so whatever the refused entry left
        // pending in its data set is dropped here. Otherwise the next value would start on top of
        // an unfinished insertion.
        DMClient2->cdsBanco_Conta_Extrato->CancelUpdates();
    }
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
}

// The value typed in cents is stored as typed; one with more decimals than the column keeps
// is refused in the reading's words, not rounded, and nothing is written.
TEST_F(Extrato, AValueWithMoreDecimalsThanTheColumnKeepsIsRefusedNotRounded)
{
    // Each row pairs what the user types with what the table must hold. The dot groups thousands
    // and the comma marks decimals, so "1.234,56" is stored as 1234.56, while "1.234,567" has
    // three decimals and is refused. One decimal is enough: "150,5" becomes 150.50.
    const struct {
        const char* digitado;
        const char* gravado;  // nullptr: refused
    } casos[] = {{"150,5", "150.5"}, {"1.234,56", "1234.56"}, {"150,005", nullptr}, {"1.234,567", nullptr}, {"0,001", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Removes the entry of the preceding case. The checks below read the account's debit
        // without naming an ID and expect a count of zero after a refusal, so no earlier entry may
        // remain.
        excluiExtrato();
        TfCadBancoContaExtrato dlg;
        dlg.bInserir = true;
        dlg.sSinal = "-";
        dlg.iID = kConta;
        dlg.sDataPagamento = dt(5);
        dialogs->clear();
        mostra(dlg, [&c](TfCadBancoContaExtrato& m) {
            debito(m, QString());
            // The amount is sent key by key to the focused box, so that the box's own handling of
            // input takes part. Setting the text directly would skip it and test only the saving.
            m.editValor->setFocus();
            QTest::keyClicks(m.editValor, QString::fromLatin1(c.digitado));
        });
        if (c.gravado) {
            EXPECT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
            EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}),
                      Money::parse(c.gravado));
        } else {
            EXPECT_FALSE(dlg.bConfirmar);
            // The message quotes the text exactly as typed, dots and commas included, so the user
            // can see which value was refused. Hence the expected text is built from c.digitado
            // and not from a formatted number.
            EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção... \"%1\" tem mais casas decimais do que o campo comporta "
                                                            "(no máximo 2).").arg(QString::fromLatin1(c.digitado))))
                << mensagens().join('|').toStdString();
            EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
            DMClient2->cdsBanco_Conta_Extrato->CancelUpdates();
        }
    }
}

TEST_F(Extrato, ACompanyWithoutAccountsCannotOpenIt)
{
    // The dialog depends on the company having at least one account to post to, so all those of
    // company 1 are removed before it is created.
    exec("delete from BANCO_CONTA where ID_EMPRESA = 1");
    TfCadBancoContaExtrato dlg;
    dlg.bInserir = true;
    // Nothing is filled and nothing is saved: the dialog is expected to give its message and close
    // by itself, which mostra notices after the first round of events.
    mostra(dlg, {}, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mensagens().contains("Esta Empresa não possui nenhuma conta corrente cadastrada!"));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.bConfirmar);
}

TEST_F(Extrato, WithAutomaticChequeEntriesItCannotBeClosedUnsaved)
{
    // The setting is turned on before the dialog is created. Under it the entry goes with a cheque
    // that is being issued, and leaving without saving would lose that entry, so both ways of
    // closing are tried.
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "S");
    TfCadBancoContaExtrato dlg;
    dlg.bInserir = true;
    dlg.iID = kConta;
    bool aberta = false;
    mostra(dlg, [&](TfCadBancoContaExtrato& m) {
        // The cancel button and the window's own close are separate paths, and both have to be
        // held back. Testing only the button would miss a user closing the window from its frame.
        m.bbCancelar->click();
        m.close();
        // Visibility is read here, inside the dialog's run, because mostra hides the window before
        // it returns and a later check would say false in either case.
        aberta = m.isVisible();
    }, false);
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(mensagens().contains("Não é permitido fechar a tela sem confirmar os dados da conta bancaria! "));
    // Allowed by the caller: it closes.
    DMClient2->cdsBanco_Conta_Extrato->CancelUpdates();
    TfCadBancoContaExtrato livre;
    livre.bInserir = true;
    // bPodeFecharTela is the caller's permission to leave without saving. With the same setting
    // still on, the cancel button alone must now close the window.
    livre.bPodeFecharTela = true;
    mostra(livre, [&](TfCadBancoContaExtrato& m) { m.bbCancelar->click(); aberta = m.isVisible(); }, false);
    EXPECT_FALSE(aberta);
}

TEST_F(Extrato, AnEntryChangedToNotReconciledOpensItsChequeAndMovesItsBalances)
{
    // The entry is a reconciled debit of 40 for cheque 105, and the cheque is created already
    // cleared and linked to it. With the credit of 100 on day 9 the stored days begin as -40.00
    // and 60.00.
    const int id = lancamento(kConta, dt(3), "0", "40", "S", 105);
    const int chq = cheque(talao(kConta, 101, 120), 105, "40", id, "C");
    lancamento(kConta, dt(9), "100", "0");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(9)));
    EXPECT_EQ(saldos(kConta), QStringList({"03/05:-40.00", "09/05:60.00"}));
    // In change mode the dialog works on the entry already selected in the shared data set, so the
    // entry is loaded by its ID before the dialog is shown. bInserir then tells it not to start a
    // new one.
    ASSERT_TRUE(DMClient2->SelecionaContaBancoExtratoID(id));
    TfCadBancoContaExtrato dlg;
    dlg.bInserir = false;
    dlg.sSinal = "-";
    dlg.editValor->setText("40,00");
    mostra(dlg, [](TfCadBancoContaExtrato& m) {
        // Two changes are made in one save: the entry stops being reconciled and moves from day 3
        // to day 6. The cheque has to follow both, going back to status "A" with day 6 as its
        // status date.
        m.chkConciliado->setChecked(false);
        m.edtData->setDate(dt(6));
        m.cboPlanoContas->setCurrentIndex(m.cboPlanoContas->findData(6));
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select STATUS from CHEQUE_INTERNO where ID = ?", {chq}).toString().trimmed(), "A");
    EXPECT_EQ(value("select DATA_STATUS from CHEQUE_INTERNO where ID = ?", {chq}).toDate(), dt(6));
    // The old day loses its row, the new one keeps no reconciled movement, the later day follows.
    EXPECT_EQ(saldos(kConta), QStringList({"06/05:0.00", "09/05:100.00"}));
    // One change of the user leaves one audit row, even though the save also touched the cheque
    // and several stored days.
    EXPECT_EQ(logs("U").size(), 1);
}

// The debit of an own cheque is the cheque's value: changing its entry here (date, description,
// reconciliation) keeps the amount the cheque was written for, whatever is typed over it.
TEST_F(Extrato, TheEntryOfAnOwnChequeKeepsTheChequesAmountWhenChanged)
{
    const int id = lancamento(kConta, dt(3), "0", "40", "S", 105);
    const int chq = cheque(talao(kConta, 101, 120), 105, "40", id, "C");
    lancamento(kConta, dt(1), "100", "0");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(9)));
    ASSERT_TRUE(DMClient2->SelecionaContaBancoExtratoID(id));
    TfCadBancoContaExtrato dlg;
    dlg.bInserir = false;
    dlg.sSinal = "-";
    dlg.editValor->setText("40,00");
    bool soLeitura = false;
    mostra(dlg, [&](TfCadBancoContaExtrato& m) {
        // Read while the dialog is open, since the box is locked as a result of the entry having
        // an own cheque. The result is checked after the save together with the stored amount.
        soLeitura = m.editValor->isReadOnly();
        m.editValor->setFocus();
        m.editValor->selectAll();
        // Real keystrokes are used because a read-only box ignores them, whereas setText would
        // change its content regardless. The typed 55,00 must not reach the entry, which stays at
        // 40.
        QTest::keyClicks(m.editValor, "55,00");
        m.edtDescricao->setText("CHEQUE 105 COMPENSADO");
        m.cboPlanoContas->setCurrentIndex(m.cboPlanoContas->findData(6));
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_TRUE(soLeitura);
    // The debit is compared with the cheque's own value first and with the number 40 afterwards.
    // The first check guards the agreement of the two tables, the second rules out that both were
    // changed together.
    EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {id}),
              money("select VALOR from CHEQUE_INTERNO where ID = ?", {chq}));
    EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {id}), Money(40));
    EXPECT_EQ(value("select DESCRICAO from BANCO_CONTA_EXTRATO where ID = ?", {id}).toString(), "CHEQUE 105 COMPENSADO");
    // The balances are those of before the change: 100.00 on day 1 and 100 - 40 = 60.00 on day 3.
    // With the typed value day 3 would have become 45.00.
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:100.00", "03/05:60.00"}));
}

// Another station reconciles the entry while this station's dialog shows it: what is typed here
// is not written over it (the reconciliation stays), the dialog says so and shows it as stored.
TEST_F(Extrato, AnEntryReconciledAtAnotherStationWhileTheDialogShowsItIsNotOverwritten)
{
    const int id = lancamento(kConta, dt(3), "0", "40", "N");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(9)));
    // A second database connection plays the other station. Its update does not pass through this
    // program's data sets, so the dialog keeps showing the values it had loaded.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_extrato");
    ASSERT_TRUE(DMClient2->SelecionaContaBancoExtratoID(id));
    TfCadBancoContaExtrato dlg;
    dlg.bInserir = false;
    dlg.sSinal = "-";
    dlg.editValor->setText("40,00");
    dialogs->clear();
    mostra(dlg, [&](TfCadBancoContaExtrato& m) {
        // The foreign update falls between the loading of the entry and the press of the save
        // button, which mostra does after this function returns. Done earlier, the dialog would
        // simply have read the new values and there would be no conflict to test.
        QSqlQuery q(outra);
        // ASSERT_TRUE leaves only this lambda, not the test, and it compiles here because the
        // lambda returns nothing. The engine's error text is printed, as a failed update would
        // otherwise look like a conflict that was not detected.
        ASSERT_TRUE(q.exec(QStringLiteral("update BANCO_CONTA_EXTRATO set CONCILIADO = 'S', DATA = '%1' where ID = %2")
                               .arg(dt(4).toString(Qt::ISODate)).arg(id)))
            << q.lastError().text().toStdString();
        m.edtDescricao->setText("OUTRA DESCRICAO");
        m.cboPlanoContas->setCurrentIndex(m.cboPlanoContas->findData(6));
    });
    EXPECT_FALSE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    // The expected words are taken from the provider itself, so this check keeps following the
    // message if its wording changes.
    EXPECT_TRUE(dialogs->sawText(TDataSetProvider::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
    // The other station's two changes have to survive, reconciliation and date, and the
    // description typed here must not appear. No audit row of a change may be left either, because
    // nothing was changed from this station.
    EXPECT_EQ(value("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = ?", {id}).toString().trimmed(), "S");
    EXPECT_EQ(value("select DATA from BANCO_CONTA_EXTRATO where ID = ?", {id}).toDate(), dt(4));
    EXPECT_NE(value("select DESCRICAO from BANCO_CONTA_EXTRATO where ID = ?", {id}).toString(), "OUTRA DESCRICAO");
    EXPECT_EQ(logs("U").size(), 0);
}

TEST_F(Extrato, TheAccountLookupMatchesAnyCaseAndIgnoresTrailingBlanks)
{
    // Gives the second account a branch code with letters, since a code of digits alone could not
    // show whether case matters.
    exec("update BANCO_CONTA set AGENCIA = '01AB' where ID = ?", {kOutraConta});
    TfConsultaContaCorrente c;
    c.show();
    c.cbxCampos->setCurrentIndex(1);
    c.cboxTipoConsulta->setCurrentIndex(tcIgual);
    // The search differs from the stored '01AB' in two ways, lower case and two blanks at the end,
    // and the search type asks for equality. One row must still come back, and it must be the
    // changed account.
    c.edtPesquisa->setText("01ab  ");
    c.bbLocalizar->click();
    TClientDataSet* ds = DMClient2->cdsBanco_Conta;
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), kOutraConta);
    EXPECT_EQ(ds->FieldByName("lookupBanco").AsString(), "ITAU");
}

// ---------------------------------------------------------------- cheque book and own cheques

class Cheques : public ContasTest {
protected:
    // Prepares the answers for the next cheque dialog but opens nothing; the test presses the
    // button afterwards. The values are captured by copy because the hook runs after this function
    // has returned.
    void respondeCheque(int numero, const QString& valor, const QString& nominal = "FORNECEDOR X")
    {
        dialogs->onShowModal = [=](QDialog* d) {
            if (auto* m = qobject_cast<TfChequeIntertoCad*>(d)) {
                m->show();
                m->edtNumCheque->setText(QString::number(numero));
                m->edtNominal->setText(nominal);
                m->edtValor->setText(valor);
                m->bbGravar->click();
                const int r = m->result();
                m->hide();
                return r;
            }
            // Saving a cheque can bring up the statement entry dialog as a second step. It is
            // saved as it comes, without changing a field, so that the tests see what the cheque
            // form proposed.
            if (auto* e = qobject_cast<TfCadBancoContaExtrato*>(d)) {
                e->show();
                e->bbGravar->click();
                const int r = e->result();
                e->hide();
                return r;
            }
            return int(QDialog::Accepted);
        };
    }
    // Opens the cheque book form on one book and hands it to the caller, who owns it. The record
    // is located before the register page is shown, and the issue page is chosen last, since the
    // cheque buttons used by the tests belong to it.
    std::unique_ptr<TfCadTalaoCheque> abre(int idTalao)
    {
        auto f = std::make_unique<TfCadTalaoCheque>();
        f->SetNameMenuAction("ac_mov_talaocheque");
        f->resize(1366, 768);
        f->show();
        EXPECT_TRUE(f->DsPrinc()->Locate("ID", idTalao));
        f->MostraPaginaCadastro();
        f->PaginaExtra->setCurrentWidget(f->tsEmissao);
        return f;
    }
    // Changes the status of one cheque through the form. The index is the position in the dialog's
    // radio group, as the callers use it: 0 open, 1 cleared, 2 stopped, 3 cancelled. The hook it
    // installs stays in place, so call respondeCheque again before inserting or changing a cheque.
    void status(TfCadTalaoCheque& f, int idCheque, int indice, const QDate& data)
    {
        // The status button works on the current cheque of the shared data set, so the row is
        // located first. A failure here ends only this helper; the test goes on to its own checks
        // and reports there too.
        ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", idCheque));
        dialogs->onShowModal = [=](QDialog* d) {
            auto* s = qobject_cast<TfChequeInternoStatus*>(d);
            if (!s) return int(QDialog::Accepted);
            s->show();
            s->rgStatus->SetItemIndex(indice);
            s->edtDataStatus->setDate(data);
            s->bbGravar->click();
            const int r = s->result();
            s->hide();
            return r;
        };
        f.sbStatus->click();
    }
};

TEST_F(Cheques, TheBookRangeAndTheAccountsNumbersDecide)
{
    const int t1 = talao(kConta, 101, 120);
    const int t3 = talao(kOutraConta, 101, 120);
    auto f = abre(t1);
    struct Caso { int numero; bool aceito; const char* mensagem; };
    // Both ends of the book 101 to 120 belong to it: 101 and 120 are accepted, and the numbers
    // just outside, 100 and 121, are refused. The refusals come first, so they also show that a
    // refused number leaves the form usable.
    const Caso casos[] = {{100, false, "Atenção... O Numero do cheque não pertence ao Talão correspondente."},
                          {121, false, "Atenção... O Numero do cheque não pertence ao Talão correspondente."},
                          {101, true, "Registro inserido com sucesso."},
                          {120, true, "Registro inserido com sucesso."}};
    for (const Caso& c : casos) {
        dialogs->clear();
        respondeCheque(c.numero, "50,00");
        f->sbInserir->click();
        EXPECT_EQ(count("CHEQUE_INTERNO where NUM_CHEQUE = ? and ID_CHEQUE_TALAO = ?", {c.numero, t1}), c.aceito ? 1 : 0) << c.numero;
        EXPECT_TRUE(mensagens().contains(c.mensagem)) << c.numero << mensagens().join('|').toStdString();
        // Discards what a refused cheque left pending, so that the next number starts from a new
        // row. For the accepted numbers there is nothing left to discard.
        DMClient2->cdsCheque_Interno->CancelUpdates();
    }
    // Only the two accepted cheques count: 2 cheques of 50,00 make R$ 100,00. The refused ones
    // must not have entered the labels even for a moment that is later kept.
    EXPECT_EQ(f->lblQuantidade->text(), "2");
    EXPECT_EQ(f->lblTotal->text(), "R$ 100,00");
    SaveScreenshot(f.get(), "talao_cheques");
    // The same number in the other account's book is accepted.
    dialogs->clear();
    // The second form is opened on a book with the same range in another account, while the first
    // one still exists. Numbers are unique per account, so a 101 here does not clash with the 101
    // of the first book.
    auto h = abre(t3);
    respondeCheque(101, "10,00");
    h->sbInserir->click();
    EXPECT_EQ(count("CHEQUE_INTERNO where NUM_CHEQUE = 101"), 2) << mensagens().join('|').toStdString();
    // A second 101 in the other account is refused with the cheque's data.
    dialogs->clear();
    // The count stays at 2 after this attempt: one 101 in each account. The refusal must come from
    // the number being taken, since 101 lies inside the range of this book.
    respondeCheque(101, "10,00");
    h->sbInserir->click();
    EXPECT_TRUE(dialogs->sawText("Cheque já cadastrado :")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("CHEQUE_INTERNO where NUM_CHEQUE = 101"), 2);
}

TEST_F(Cheques, ANumberOfAnotherBookOfTheSameAccountIsRefused)
{
    const int t1 = talao(kConta, 101, 120);
    // The two books share the numbers 101 to 120. Number 110 therefore passes the range check of
    // the second book, and only a search over the whole account can find that it was already used
    // in the first.
    const int t2 = talao(kConta, 101, 150);  // overlapping book of the same account
    cheque(t1, 110, "10");
    auto f = abre(t2);
    respondeCheque(110, "20,00");
    f->sbInserir->click();
    EXPECT_TRUE(dialogs->sawText("Cheque já cadastrado :\nNumero : 110")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("CHEQUE_INTERNO where NUM_CHEQUE = 110"), 1);
}

TEST_F(Cheques, TheStatusMovesTheStatementEntry)
{
    const int t = talao(kConta, 101, 120);
    // The debit is linked to the cheque and not yet reconciled. That is why day 4 begins with the
    // same 500.00 as day 1: the day has a row, but the pending 70 is not in it.
    const int ex = lancamento(kConta, dt(4), "0", "70", "N", 101);
    const int chq = cheque(t, 101, "70", ex);
    lancamento(kConta, dt(1), "500", "0");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(10)));
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:500.00", "04/05:500.00"}));
    auto f = abre(t);

    // Clearing the cheque reconciles its debit and moves it from day 4 to the status date. The row
    // of day 4 disappears, and day 7 stores 500 - 70 = 430.00.
    status(*f, chq, 1, dt(7));  // Compensado
    EXPECT_EQ(value("select STATUS from CHEQUE_INTERNO where ID = ?", {chq}).toString().trimmed(), "C");
    EXPECT_EQ(value("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toString().trimmed(), "S");
    EXPECT_EQ(value("select DATA from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toDate(), dt(7));
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:500.00", "07/05:430.00"}));

    // Opening the cheque again takes the reconciliation away but leaves the entry on day 7: the
    // status date given here, day 8, does not appear among the stored days. Day 7 goes back to
    // 500.00.
    status(*f, chq, 0, dt(8));  // Aberto
    EXPECT_EQ(value("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toString().trimmed(), "N");
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:500.00", "07/05:500.00"}));

    // The cheque is cleared once more so that the stop below acts on a reconciled debit. This way
    // the stop has to remove a movement the stored balances do contain.
    status(*f, chq, 1, dt(7));
    status(*f, chq, 2, dt(9));  // Sustado
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 0);
    EXPECT_EQ(value("select STATUS from CHEQUE_INTERNO where ID = ?", {chq}).toString().trimmed(), "S");
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:500.00"}));
    // Without a statement row left, the deletion gives no warning.
    dialogs->clear();
    // Deleting asks for the supervisor's password, and the test queues the answer beforehand. The
    // cheque is then located, because the delete button acts on the current row.
    dialogs->supervisorPasswords.push_back(kSenha);
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    f->sbExcluir->click();
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 0);
    // The whole list of messages is compared, not just searched, so an extra warning about the
    // missing statement entry would make this fail.
    EXPECT_EQ(mensagens(), QStringList({"Registro excluido com sucesso."}));
    EXPECT_EQ(logs("D").size(), 1);
    EXPECT_TRUE(logs("D").front().startsWith("Cheque_Interno:ID:")) << logs("D").front().toStdString();
}

// With the automatic posting, a stopped cheque set open again is a debit of its account again
// (the entry its stop removed comes back, unreconciled on its due date), and one set cleared is
// reconciled on the status date; without the setting a cheque posts nothing.
TEST_F(Cheques, AStoppedChequeSetBackIsADebitOfItsAccountAgain)
{
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "S");
    const int t = talao(kConta, 101, 120);
    const int ex = lancamento(kConta, kHoje, "0", "70", "N", 101);
    const int chq = cheque(t, 101, "70", ex);
    lancamento(kConta, dt(1), "500", "0");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    auto f = abre(t);
    // Reads the link from the table on each call and not from the data set, so it shows what was
    // really stored. An empty column reads as 0, which the tests below take as "no entry".
    auto ligado = [&] { return value("select ID_BANCO_CONTA_EXTRATO from CHEQUE_INTERNO where ID = ?", {chq}).toInt(); };

    status(*f, chq, 2, dt(13));  // Sustado
    ASSERT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 0);
    ASSERT_EQ(ligado(), 0);

    dialogs->clear();
    status(*f, chq, 0, dt(14));  // Aberto again
    EXPECT_EQ(mensagens(), QStringList({"Registro alterado com sucesso."}));
    const int novo = ligado();
    ASSERT_GT(novo, 0);
    // The data set on screen must carry the new link as well. A stale value there would make the
    // next action of the form work with an entry that no longer exists.
    EXPECT_EQ(DMClient2->cdsCheque_Interno->FieldByName("ID_BANCO_CONTA_EXTRATO").AsInteger(), novo);
    // Counts by cheque number over the whole table: the debit must come back once, neither missing
    // nor doubled. The checks that follow then look at this one entry field by field.
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where NUM_CHEQUE = 101"), 1);
    EXPECT_EQ(value("select ID_BANCO_CONTA from BANCO_CONTA_EXTRATO where ID = ?", {novo}).toInt(), kConta);
    EXPECT_EQ(value("select TIPO from BANCO_CONTA_EXTRATO where ID = ?", {novo}).toString().trimmed(), "D");
    EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {novo}), Money(70));
    EXPECT_EQ(money("select VALOR_CREDITO from BANCO_CONTA_EXTRATO where ID = ?", {novo}), Money());
    EXPECT_EQ(value("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = ?", {novo}).toString().trimmed(), "N");
    EXPECT_EQ(value("select DATA from BANCO_CONTA_EXTRATO where ID = ?", {novo}).toDate(), kHoje);
    EXPECT_EQ(value("select ID_PLANO_CONTA from BANCO_CONTA_EXTRATO where ID = ?", {novo}).toInt(), 6);
    // The text is cut in the middle of the cheque's number: "EXTRATO BANCO/" has 14 characters,
    // "V.12/05/2026" 12, a blank 1 and "C.N" 3, which makes 30. The digits of the cheque are lost
    // here, so this column cannot be used to find the cheque; NUM_CHEQUE can.
    EXPECT_EQ(value("select DOCUMENTO from BANCO_CONTA_EXTRATO where ID = ?", {novo}).toString(), "EXTRATO BANCO/V.12/05/2026 C.N");  // the column keeps 30
    // The current balance counts the debit although it waits for reconciliation: 500 - 70 = 430.
    EXPECT_EQ(SaldoBancario::SaldoAtual(kConta), Money(430));

    // Stopped again and then cleared: the debit is reconciled on the status date.
    status(*f, chq, 2, dt(15));
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where NUM_CHEQUE = 101"), 0);
    // The cheque goes straight from stopped to cleared, without being opened in between. The
    // missing debit has to be created and reconciled in the same step, dated day 16.
    status(*f, chq, 1, dt(16));
    const int compensado = ligado();
    ASSERT_GT(compensado, 0);
    EXPECT_EQ(value("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = ?", {compensado}).toString().trimmed(), "S");
    EXPECT_EQ(value("select DATA from BANCO_CONTA_EXTRATO where ID = ?", {compensado}).toDate(), dt(16));
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:500.00", "16/05:430.00"}));

    // A stopped cheque changed in the cheque dialog stays without a debit.
    status(*f, chq, 2, dt(17));
    ASSERT_EQ(count("BANCO_CONTA_EXTRATO where NUM_CHEQUE = 101"), 0);
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    // Changes the value of a cheque that is stopped at this moment. The cheque must take the 75,
    // but the save may not post a debit, even though the automatic setting is still on.
    respondeCheque(101, "75,00");
    f->sbAlterar->click();
    EXPECT_EQ(money("select VALOR from CHEQUE_INTERNO where ID = ?", {chq}), Money(75)) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where NUM_CHEQUE = 101"), 0);
    EXPECT_EQ(ligado(), 0);

    // Without the setting a cheque set back posts nothing.
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "N");
    // The cheque is cancelled and then opened with the setting off. The same step that brought a
    // debit back earlier in this test must now leave the table without one and the link at 0.
    status(*f, chq, 3, dt(18));  // Cancelado
    status(*f, chq, 0, dt(19));
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where NUM_CHEQUE = 101"), 0);
    EXPECT_EQ(ligado(), 0);
}

// A cheque whose statement entry cannot be found is kept, as the warning says, and nothing is
// told as deleted.
TEST_F(Cheques, AChequeWhoseEntryIsGoneIsKeptAsTheWarningSays)
{
    // A cheque pointing at a statement entry that is no longer there: the broken book is the
    // case itself, the check of the database at the end is left out.
    korva::test::DesligaInvariantes();
    const int t = talao(kConta, 101, 120);
    // The number is the ID of a statement entry that does not exist, which gives a cheque with a
    // link leading nowhere. This differs from a link of 0, with which the deletion goes through.
    const int chq = cheque(t, 103, "55", 987654);  // an entry no longer there
    auto f = abre(t);
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    // A valid password is queued so that the refusal cannot be put down to a missing one. The only
    // message must be the warning about the entry.
    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbExcluir->click();
    EXPECT_EQ(mensagens(),
              QStringList({"Atenção o cheque número: 103 não foi encontrado no lancamentos bancarios! Não será excluido!."}));
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 1);
    EXPECT_TRUE(logs("D").isEmpty());
    EXPECT_EQ(DMClient2->cdsCheque_Interno->RecordCount(), 1);
}

// A cheque or a statement line deleted at another station after this one listed it: nothing is
// told as deleted here, nor audited as deleted.
TEST_F(Cheques, AChequeDeletedAtAnotherStationIsNotToldAsDeletedHere)
{
    const int t = talao(kConta, 101, 120);
    const int chq = cheque(t, 104, "25");
    auto f = abre(t);
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    // The row is removed from the table directly, behind the form's back. The form's data set
    // still lists the cheque as current, which is the situation of a list read before another
    // station's deletion.
    exec("delete from CHEQUE_INTERNO where ID = ?", {chq});
    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbExcluir->click();
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("O cheque não foi encontrado: foi excluído em outra estação.")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(logs("D").isEmpty());
}

TEST_F(Cheques, AChequeAPaymentRefersToIsNotDeleted)
{
    const int t = talao(kConta, 101, 120);
    const int ex = lancamento(kConta, dt(4), "0", "70", "S", 101);
    const int chq = cheque(t, 101, "70", ex);
    // The payment is tied to the cheque through its third argument, while the statement entry is
    // passed as 0. The deletion must therefore be stopped by the cheque's own link.
    pagamento(1, 0, chq);
    auto f = abre(t);
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbExcluir->click();
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 1);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 1);
    // front() and back() need a list that is not empty, so this is an ASSERT and ends the test
    // before the last message is read.
    ASSERT_FALSE(mensagens().isEmpty());
    EXPECT_TRUE(mensagens().back().startsWith("Atenção... Cheque Vinculado ao Pagamento ID:")) << mensagens().back().toStdString();
    EXPECT_TRUE(mensagens().back().endsWith(", antes de excluir estorne o Pagamento relacionado."));
    // Once the payment is gone the cheque goes with its statement row.
    exec("delete from LANCAMENTO_A_PAGAR_PG");
    exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Pagar, {500}));
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(4), dt(4)));
    // The same form and the same current row are used for the second attempt, so the refusal
    // before must have left both unchanged. Now cheque, statement entry and stored balance have to
    // go together.
    f->sbExcluir->click();
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 0);
    EXPECT_EQ(saldos(kConta), QStringList());
}

// An own cheque that paid a payable is the money of that payment: stopping or cancelling it
// would leave the payable paid with nothing taken from the bank. It is refused until the
// payment is reversed; clearing it goes on as usual.
TEST_F(Cheques, AChequeAPaymentRefersToIsNotStoppedOrCancelled)
{
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "S");
    const int t = talao(kConta, 101, 120);
    const int ex = lancamento(kConta, dt(4), "0", "70", "N", 101);
    const int chq = cheque(t, 101, "70", ex);
    lancamento(kConta, dt(1), "500", "0");
    pagamento(1, 0, chq);
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    auto f = abre(t);
    // Both ways of taking the debit out of the bank are tried in turn, against the same cheque.
    // Nothing may have moved after either: the status stays "A", the link still names the original
    // entry and the current balance is 500 - 70 = 430.
    for (int indice : {2, 3}) {  // Sustado, Cancelado
        SCOPED_TRACE(indice);
        dialogs->clear();
        status(*f, chq, indice, dt(9));
        EXPECT_EQ(value("select STATUS from CHEQUE_INTERNO where ID = ?", {chq}).toString().trimmed(), "A");
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 1);
        EXPECT_EQ(value("select ID_BANCO_CONTA_EXTRATO from CHEQUE_INTERNO where ID = ?", {chq}).toInt(), ex);
        EXPECT_EQ(SaldoBancario::SaldoAtual(kConta), Money(430));
        EXPECT_FALSE(dialogs->sawText("Registro alterado com sucesso.")) << mensagens().join('|').toStdString();
        ASSERT_FALSE(mensagens().isEmpty());
        EXPECT_TRUE(mensagens().front().startsWith("Atenção... Cheque Vinculado ao Pagamento ID:")) << mensagens().front().toStdString();
        // Drops the refused status from the data set. Left pending, it could be carried into the
        // next status change of the same cheque.
        DMClient2->cdsCheque_Interno->CancelUpdates();
    }
    // Clearing keeps the money leaving the bank, so it is allowed while the payment stands. The
    // debit moves from day 4 to day 9, where the balance becomes 430.00.
    status(*f, chq, 1, dt(9));  // Compensado
    EXPECT_EQ(value("select STATUS from CHEQUE_INTERNO where ID = ?", {chq}).toString().trimmed(), "C");
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:500.00", "09/05:430.00"}));
    // The payment reversed, the cheque may be stopped: its debit leaves the bank.
    exec("delete from LANCAMENTO_A_PAGAR_PG");
    exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Pagar, {500}));
    // With the payment row gone the same stop that was refused goes through. The cheque was
    // cleared meanwhile, so a reconciled debit is removed and the row of day 9 goes with it.
    status(*f, chq, 2, dt(10));
    EXPECT_EQ(value("select STATUS from CHEQUE_INTERNO where ID = ?", {chq}).toString().trimmed(), "S");
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 0);
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:500.00"}));
}

// A payment another station attaches the cheque to while the password is asked keeps it: the
// check is made again with the deletion.
TEST_F(Cheques, AChequeAttachedAtAnotherStationMeanwhileIsNotDeleted)
{
    const int t = talao(kConta, 101, 120);
    const int ex = lancamento(kConta, dt(4), "0", "70", "S", 101);
    const int chq = cheque(t, 101, "70", ex);
    auto f = abre(t);
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    dialogs->supervisorPasswords.push_back(kSenha);
    // The payment is attached at the moment the password is asked for. The first look at the
    // cheque has already found it free, so only a second check made with the deletion can stop it.
    dialogs->onSupervisor = [&] { pagamento(1, 0, chq); };
    f->sbExcluir->click();
    // The hook is removed at once because it holds references to local variables of this test and
    // would attach another payment at the next password question.
    dialogs->onSupervisor = nullptr;
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 1);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 1);
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("Atenção... Cheque Vinculado ao Pagamento ID:")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(logs("D").isEmpty());
    exec("delete from LANCAMENTO_A_PAGAR_PG");
    exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Pagar, {500}));
}

TEST_F(Cheques, WithTheSettingANewChequeWritesItsCashTraceAndStatementDebit)
{
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "S");
    const int t = talao(kConta, 101, 120);
    auto f = abre(t);
    // The number of cash movements is kept as a starting point, and the checks use the difference.
    // They do not depend on how many rows the database already has.
    const int movimentos = count("CAIXA_MOVIMENTO");
    respondeCheque(107, "320,00", "LUZ E FORCA");
    f->sbInserir->click();
    ASSERT_EQ(count("CHEQUE_INTERNO where NUM_CHEQUE = 107"), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("CAIXA_MOVIMENTO"), movimentos + 1);
    // The cash movement is a trace with no amount: credit and debit add up to zero, so the cash
    // balance does not change. Only the statement entry carries the 320.
    EXPECT_EQ(money("select VALOR_CREDITO + VALOR_DEBITO from CAIXA_MOVIMENTO where NUM_DOCUMENTO starting 'EXTRATO BANCO/'"), Money());
    // Here the document text is stored whole, with the date and the cheque number 107 at its end.
    // The same text in the statement entry is cut shorter, as the test of the stopped cheque
    // shows.
    EXPECT_EQ(value("select NUM_DOCUMENTO from CAIXA_MOVIMENTO where NUM_DOCUMENTO starting 'EXTRATO BANCO/'").toString(),
              "EXTRATO BANCO/V.12/05/2026 C.Nº107");
    const int ex = value("select ID_BANCO_CONTA_EXTRATO from CHEQUE_INTERNO where NUM_CHEQUE = 107").toInt();
    ASSERT_GT(ex, 0);
    EXPECT_EQ(value("select TIPO from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toString().trimmed(), "D");
    EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {ex}), Money(320));
    EXPECT_EQ(value("select NUM_CHEQUE from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toInt(), 107);
    EXPECT_EQ(value("select ID_PLANO_CONTA from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toInt(), 6);
    EXPECT_EQ(value("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toString().trimmed(), "N");
    // The description begins with the payee given to the cheque. Only the beginning is compared,
    // so what follows the dash may change without breaking this test.
    EXPECT_TRUE(value("select DESCRICAO from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toString().startsWith("LUZ E FORCA - "));
    // Without the setting: no trace and no entry.
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "N");
    respondeCheque(108, "10,00");
    f->sbInserir->click();
    // An absent link may be stored as null or as 0, and coalesce treats both alike. The counts
    // below confirm that neither a second trace nor a second entry was written.
    EXPECT_EQ(count("CHEQUE_INTERNO where NUM_CHEQUE = 108 and coalesce(ID_BANCO_CONTA_EXTRATO, 0) = 0"), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO"), movimentos + 1);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 1);
}

// With the automatic posting, changing a cleared cheque keeps it cleared: its debit stays
// reconciled on the day it cleared, with the amount now typed, and the day balances follow.
TEST_F(Cheques, ChangingAClearedChequeKeepsItsDebitReconciled)
{
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "S");
    const int t = talao(kConta, 101, 120);
    const int ex = lancamento(kConta, dt(4), "0", "70", "N", 101);
    exec("update BANCO_CONTA_EXTRATO set ID_PLANO_CONTA = 6 where ID = ?", {ex});  // the payables account, as posted
    const int chq = cheque(t, 101, "70", ex);
    lancamento(kConta, dt(1), "500", "0");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    auto f = abre(t);
    status(*f, chq, 1, dt(7));  // Compensado
    // An ASSERT, since the figures after the change only mean something if the cheque really was
    // cleared on day 7 with 430.00.
    ASSERT_EQ(saldos(kConta), QStringList({"01/05:500.00", "07/05:430.00"}));

    dialogs->clear();
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    respondeCheque(101, "90,00", "FORNECEDOR NOVO");
    f->sbAlterar->click();
    EXPECT_TRUE(dialogs->sawText("Registro alterado com sucesso.")) << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select NOMINAL_A from CHEQUE_INTERNO where ID = ?", {chq}).toString(), "FORNECEDOR NOVO");
    EXPECT_EQ(value("select STATUS from CHEQUE_INTERNO where ID = ?", {chq}).toString().trimmed(), "C");
    // The link must still hold the original ID: the change updates the existing debit. Deleting it
    // and posting a new one would give the same balance but lose the entry the cheque was cleared
    // with.
    EXPECT_EQ(value("select ID_BANCO_CONTA_EXTRATO from CHEQUE_INTERNO where ID = ?", {chq}).toInt(), ex);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where NUM_CHEQUE = 101"), 1);
    EXPECT_EQ(value("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toString().trimmed(), "S");
    EXPECT_EQ(value("select DATA from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toDate(), dt(7));
    EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {ex}), Money(90));
    // Only the amount moves: day 7 stays the cleared day, with 500 - 90 = 410.00, and day 1 is
    // untouched.
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:500.00", "07/05:410.00"}));

    // An open cheque changed stays open, its debit still to reconcile.
    status(*f, chq, 0, dt(8));  // Aberto
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    respondeCheque(101, "95,00", "FORNECEDOR NOVO");
    f->sbAlterar->click();
    EXPECT_EQ(value("select STATUS from CHEQUE_INTERNO where ID = ?", {chq}).toString().trimmed(), "A");
    EXPECT_EQ(value("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toString().trimmed(), "N");
    EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {ex}), Money(95));
    // Both figures are needed to see the debit right: the current balance includes it, 500 - 95 =
    // 405, while the stored days leave it out and stay at 500.00. Day 7 keeps its row because the
    // debit is still dated there.
    EXPECT_EQ(SaldoBancario::SaldoAtual(kConta), Money(405));
    EXPECT_EQ(saldos(kConta), QStringList({"01/05:500.00", "07/05:500.00"}));
}

// An own cheque posted at its issue is the only money its payments take out of the bank.
// Having paid 70,00 of a payable, its value cannot be lowered to 50,00 (the supplier would be
// paid 70,00 with 50,00 leaving the bank); raising it, or changing the payee, goes on as usual.
TEST_F(Cheques, AChequeThatPaidAPayableIsNotLoweredBelowWhatItPaid)
{
    configura("INSERIR_CHEQUE_NO_EXTRATO_AUTO", "S");
    const int t = talao(kConta, 101, 120);
    const int ex = lancamento(kConta, dt(4), "0", "70", "N", 101);
    exec("update BANCO_CONTA_EXTRATO set ID_PLANO_CONTA = 6 where ID = ?", {ex});
    const int chq = cheque(t, 101, "70", ex);
    lancamento(kConta, dt(1), "500", "0");
    // The payment is written by hand so that its amount is known to be 70 and its only tie to the
    // bank is the cheque. ID_BANCO_CONTA_EXTRATO is 0: the payment has no debit of its own, and
    // the money is that of the cheque's entry.
    exec("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
         "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
         "ID_BANCO_CONTA_EXTRATO) values (?, 500, 1, 1, 1, 0, 6, 0, ?, 1, ?, 70, 0)",
         {DMServer->GenID("LANCAMENTO_A_PAGAR_PG"), chq, kHoje});
    exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Pagar, {500}));
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    auto f = abre(t);
    struct Caso {
        const char* valor;
        bool aceito;
        // The amount cheque and debit must both hold after the attempt, in whole reais: 70 when
        // the change is refused, the new value when it is accepted.
        int guardado;
    };
    // The limit is the amount paid, and it is included: 69,99 is one cent too low and refused,
    // 70,00 passes. The cases share one cheque, so 80,00 stands last, as a raised value would
    // change what the others have to find.
    for (const Caso& c : {Caso{"50,00", false, 70}, Caso{"69,99", false, 70}, Caso{"70,00", true, 70}, Caso{"80,00", true, 80}}) {
        SCOPED_TRACE(c.valor);
        dialogs->clear();
        ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
        respondeCheque(101, c.valor, "FORNECEDOR NOVO");
        f->sbAlterar->click();
        EXPECT_EQ(dialogs->sawText("Registro alterado com sucesso."), c.aceito) << mensagens().join('|').toStdString();
        // The refusal names what the cheque already paid, 70,00, and must be absent when the
        // change is accepted. Checking both directions rules out a message that is shown but not
        // acted on.
        EXPECT_EQ(dialogs->sawText("Atenção... Este cheque já pagou 70,00 em Contas à Pagar"), !c.aceito);
        EXPECT_EQ(money("select VALOR from CHEQUE_INTERNO where ID = ?", {chq}), Money(c.guardado));
        EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {ex}), Money(c.guardado));
        EXPECT_EQ(SaldoBancario::SaldoAtual(kConta), Money(500 - c.guardado));
        // A refused change can leave the data set in edit or insert state. It is cancelled only if
        // it is not browsing, so that the next pass locates the cheque with its stored values.
        if (DMClient2->cdsCheque_Interno->State() != TDataSetState::dsBrowse) DMClient2->cdsCheque_Interno->Cancel();
    }
}

// A cheque book still holding cheques is not deleted: its cheques (and the debits they posted)
// would be left without their book and account. An empty book goes.
TEST_F(Cheques, ABookWithChequesIsNotDeleted)
{
    const int t = talao(kConta, 101, 120);
    const int ex = lancamento(kConta, dt(4), "0", "70", "N", 101);
    const int chq = cheque(t, 101, "70", ex);
    auto f = abre(t);
    // The deletion of the book itself is started from the register page, whereas abre ends on the
    // issue page, where the delete button concerns a cheque.
    f->PaginaExtra->setCurrentWidget(f->tsCadastro);
    dialogs->supervisorPasswords.push_back(kSenha);
    f->ac_excluir->trigger();
    EXPECT_EQ(count("CHEQUE_TALAO where ID = ?", {t}), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 1);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 1);
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nEste Talão possui 1 cheque(s) emitido(s) e não pode ser excluído."))
        << mensagens().join('|').toStdString();

    // The second book has its own range and no cheque. It shows that the refusal above depends on
    // the cheques held and does not block the deletion of books as such.
    const int vazio = talao(kConta, 201, 220);
    auto g = abre(vazio);
    g->PaginaExtra->setCurrentWidget(g->tsCadastro);
    dialogs->clear();
    dialogs->supervisorPasswords.push_back(kSenha);
    g->ac_excluir->trigger();
    EXPECT_EQ(count("CHEQUE_TALAO where ID = ?", {vazio}), 0) << mensagens().join('|').toStdString();
}

TEST_F(Cheques, TheLookupFindsByNumberAndStatus)
{
    const int t = talao(kConta, 101, 120);
    cheque(t, 111, "10");
    cheque(t, 112, "10", 0, "C");
    TfConsultaChequesInternos c;
    c.show();
    c.cbxCampos->setCurrentIndex(1);
    // The search is by part of the number: "11" has to find 111. Cheque 112 matches the text too,
    // so it is the status filter that leaves it out of the first result.
    c.edtPesquisa->setText("11");
    c.bbLocalizar->click();
    TClientDataSet* ds = RelClient().cdsRelChequesEmitidos;
    ASSERT_EQ(ds->RecordCount(), 1);  // the open one only
    EXPECT_EQ(ds->FieldByName("NUM_CHEQUE").AsInteger(), 111);
    EXPECT_EQ(ds->FieldByName("xStatus").AsString(), "Ch.Aberto");
    // The first choice of the status box lifts the filter, and the same search text now brings
    // both the open and the cleared cheque.
    c.cboStatus->setCurrentIndex(0);
    c.bbLocalizar->click();
    EXPECT_EQ(ds->RecordCount(), 2);
}

// Another company's cheques are not this company's to look up or to pay with: the lookup
// lists none of them, and one typed by its ID is not found.
TEST_F(Cheques, AnotherCompanysChequesAreNeitherListedNorFound)
{
    const int t = talao(kConta, 101, 120);
    cheque(t, 111, "10");
    const int outroTalao = talao(kContaOutraEmpresa, 101, 120);
    // The book was created by the same helper as the others, so it is moved to company 2
    // explicitly, and so is its cheque below. Both carry the company, and moving only one would
    // leave a pair that does not agree.
    exec("update CHEQUE_TALAO set ID_EMPRESA = 2 where ID = ?", {outroTalao});
    const int outro = cheque(outroTalao, 111, "999");
    exec("update CHEQUE_INTERNO set ID_EMPRESA = 2 where ID = ?", {outro});

    TfConsultaChequesInternos c;
    c.show();
    // Both companies have a cheque 111 and the status filter is lifted, so only the company can
    // separate them. The values differ, 10 against 999, which shows which of the two was listed.
    c.cbxCampos->setCurrentIndex(1);
    c.edtPesquisa->setText("111");
    c.cboStatus->setCurrentIndex(0);
    c.bbLocalizar->click();
    TClientDataSet* ds = RelClient().cdsRelChequesEmitidos;
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("ID_EMPRESA").AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName("VALOR").AsMoney(), Money::parse("10"));

    // The parent widget is declared before the cheque box that is created on it, so it is
    // destroyed after it.
    QWidget pai;
    pagar_comum::ChequeInterno chq;
    chq.Cria(&pai);
    // The ID is that of a cheque which does exist, only in the other company. It must be treated
    // exactly like an unknown one: no cheque is selected, ID() is 0, and the message does not
    // reveal that the row is there.
    chq.edtID->setText(QString::number(outro));
    dialogs->clear();
    chq.Localiza();
    EXPECT_EQ(chq.ID(), 0);
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Atenção...\nID do cheque não encontrado."));
}

// ---------------------------------------------------------------- bank-account form

class FormContas : public ContasTest {
protected:
    // Opens the account form on one account and gives it to the caller. The periods of both lists
    // are set to the whole of May before the entries page is shown, because the tests expect that
    // page to be loaded for these dates without pressing the filter button.
    std::unique_ptr<TfCadBancoContas> abre(int conta = kConta)
    {
        auto f = std::make_unique<TfCadBancoContas>();
        f->SetNameMenuAction("ac_pcad_contasbancarias");
        f->resize(1366, 768);
        f->show();
        EXPECT_TRUE(f->DsPrinc()->Locate("ID", conta));
        f->MostraPaginaCadastro();
        f->dtInicioMov->setDate(dt(1));
        f->dtFimMov->setDate(dt(31));
        f->dtInicioSaldo->setDate(dt(1));
        f->dtFimSaldo->setDate(dt(31));
        f->PaginaExtra->setCurrentWidget(f->tsLancamentos);
        return f;
    }
};

TEST_F(FormContas, TheListAndItsTotalsAndANewAccountsDefaults)
{
    lancamento(kConta, dt(2), "250", "0");
    lancamento(kConta, dt(3), "0", "100", "N");
    // An entry of another account on a date inside the period. It must appear neither in the row
    // count of 2 nor in the total of debits, which stays at R$ 100,00.
    lancamento(kOutraConta, dt(3), "0", "7");
    auto f = abre();
    EXPECT_EQ(DMClient2->cdsBanco_Conta_Extrato->RecordCount(), 2);
    EXPECT_EQ(f->lblTotalCreditos->text(), "R$ 250,00");
    EXPECT_EQ(f->lblTotalDebitos->text(), "R$ 100,00");
    // The final balance takes in the debit that is not reconciled: 250 - 100 = 150. A balance of
    // reconciled entries only would show R$ 250,00 here.
    EXPECT_EQ(f->lblSaldoFinal->text(), "R$ 150,00");
    EXPECT_EQ(f->ac_nav_proximo->text(), "Próximo");
    EXPECT_FALSE(f->ac_incluir->isVisible());
    SaveScreenshot(f.get(), "contas_lancamentos");
    // "Débito" with a credit value: nothing, and the message.
    f->cboFiltro->setCurrentIndex(2);
    f->edtCreditoFiltro->setText("250,00");
    dialogs->clear();
    f->sbFiltrar->click();
    EXPECT_EQ(DMClient2->cdsBanco_Conta_Extrato->RecordCount(), 0);
    EXPECT_EQ(mensagens(), QStringList({"Nenhum registro foi localizado para os parâmetros;"}));
    f->PaginaExtra->setCurrentWidget(f->tsCadastro);
    SaveScreenshot(f.get(), "contas_cadastro");
    f->PaginaExtra->setCurrentWidget(f->tsCobranca);
    SaveScreenshot(f.get(), "contas_cobranca");
    f->PaginaExtra->setCurrentWidget(f->tsCadastro);
    // Starting a new account fills in its defaults and hides the pages of entries and daily
    // balances, which have nothing to show until the account exists. Cancelling must bring those
    // pages back.
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ATIVA").AsString(), "S");
    EXPECT_EQ(f->DsPrinc()->FieldByName("TIPO_CONTA").AsString(), "C");
    EXPECT_FALSE(f->PaginaExtra->isTabVisible(f->PaginaExtra->indexOf(f->tsLancamentos)));
    EXPECT_FALSE(f->PaginaExtra->isTabVisible(f->PaginaExtra->indexOf(f->tsSaldoDiario)));
    f->ac_cancelar->trigger();
    EXPECT_TRUE(f->PaginaExtra->isTabVisible(f->PaginaExtra->indexOf(f->tsLancamentos)));
}

TEST_F(FormContas, TheTxtExportWrites160CharactersALine)
{
    lancamento(kConta, dt(2), "1234.5", "0", "S", 0, "AÇÃO ÚNICA");
    // The description fills its column completely with 80 letters. The temporary byte array lives
    // until the end of the whole call, so the pointer taken from it is valid while the helper uses
    // it.
    lancamento(kConta, dt(3), "0", "99", "S", 42, QString(80, 'X').toLatin1().constData());
    exec("update BANCO_CONTA_EXTRATO set DOCUMENTO = ? where NUM_CHEQUE = 42", {QString(30, 'D')});
    auto f = abre();
    QTemporaryDir dir;
    // The name is chosen without an extension, and the file is looked for as "extrato.txt", so the
    // form has to add it.
    dialogs->files.push_back(dir.filePath("extrato"));
    f->ExportarTXT1->trigger();
    QFile arq(dir.filePath("extrato.txt"));
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    // The file is read as raw bytes and not as text, because the widths are counted in bytes and
    // the line end must be seen as it was written.
    const QByteArray tudo = arq.readAll();
    const QList<QByteArray> linhas = tudo.split('\n');
    ASSERT_EQ(linhas.size(), 3);  // two lines and the end
    EXPECT_TRUE(linhas[2].isEmpty());
    for (int i = 0; i < 2; ++i) {
        // The columns add up as date 11, document 29, cheque 10, description 80 and two amounts of
        // 12, which is 154; six semicolons make 160. An accented letter written as two bytes would
        // already break this count.
        EXPECT_EQ(linhas[i].size(), 161) << i;  // 160 and the CR
        EXPECT_TRUE(linhas[i].endsWith(";\r"));
    }
    EXPECT_TRUE(linhas[0].startsWith("02/05/2026 ;DOC"));
    // Accents are removed on the way out, so that each letter takes one byte and the columns stay
    // aligned.
    EXPECT_TRUE(linhas[0].contains(";ACAO UNICA "));
    // The amounts have a thousands dot and are padded on the right to 12 places: "1.234,50" with 4
    // blanks and "0,00" with 8. The credit stands before the debit.
    EXPECT_TRUE(linhas[0].contains(";1.234,50    ;0,00        ;"));
    EXPECT_TRUE(linhas[1].contains(";42        ;" + QByteArray(80, 'X') + ";"));
    EXPECT_TRUE(linhas[1].contains(";" + QByteArray(29, 'D') + ";42"));  // the document cut to its width
    EXPECT_TRUE(mensagens().contains("Arquivo salvo com sucesso em: " + dir.filePath("extrato.txt")));

    // A name chosen with its extension keeps it once.
    dialogs->files.push_back(dir.filePath("outro.TXT"));
    f->ExportarTXT1->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("outro.TXT")));
    EXPECT_FALSE(QFile::exists(dir.filePath("outro.TXT.txt")));
}

TEST_F(FormContas, AnEntryOfAnotherUsersPaymentIsNotDeleted)
{
    const int ex = lancamento(kConta, dt(5), "0", "100", "S", 101);
    const int chq = cheque(talao(kConta, 101, 120), 101, "100", ex);
    // The payment is tied to the entry and belongs to user 2, while the form is used by user 1.
    // The refusal has to protect all three rows: the entry, its cheque and the payment.
    pagamento(2, ex);
    auto f = abre();
    ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", ex));
    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbExcluir->click();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 1);
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 1);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 1);
    EXPECT_TRUE(dialogs->sawText("não é o mesmo que esta tentando Estornar.")) << mensagens().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso."));
    // The user's own payment: everything goes, with the audit row and the balances.
    exec("update LANCAMENTO_A_PAGAR_PG set ID_USUARIO = 1");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    EXPECT_EQ(saldos(kConta), QStringList({"05/05:-100.00"}));
    // A second attempt needs its own password in the queue. With the payment now belonging to the
    // current user, the deletion reverses the payment and takes the cheque and the stored balance
    // with it.
    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbExcluir->click();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 0);
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 0);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    EXPECT_EQ(saldos(kConta), QStringList());
    EXPECT_TRUE(dialogs->sawText("Registro excluido com sucesso."));
    bool auditado = false;
    // The deletion may leave several audit rows, as more than one table is affected, so the
    // entry's own row is searched for without relying on its position.
    for (const QString& l : logs("D")) auditado = auditado || l.startsWith("Banco_Conta_Extrato:");
    EXPECT_TRUE(auditado);
}

// A statement entry that is a payment's money (the debit of a payable paid through the bank, or
// the debit of an own cheque that paid one) keeps the amount that was paid: changed here, the
// payable would stand paid with another sum taken from the bank. Its text changes as usual.
TEST_F(FormContas, AnEntryThatIsAPaymentsMoneyKeepsItsAmount)
{
    struct Caso {
        const char* nome;
        bool doCheque;
    };
    // The amount of the payment can reach the bank in two ways, and each pass sets up one: the
    // payment names the entry directly, or it names a cheque whose debit is the entry. Both must
    // lock the amount.
    for (const Caso& c : {Caso{"payment's own entry", false}, Caso{"cheque that paid", true}}) {
        SCOPED_TRACE(c.nome);
        // Payments are deleted before the cheques and entries they refer to, so that no row is
        // removed while another still points to it. The cheque with ID 0 is kept.
        exec("delete from LANCAMENTO_A_PAGAR_PG");
        exec("delete from CHEQUE_INTERNO where ID <> 0");
        exec("delete from BANCO_CONTA_EXTRATO");
        exec(korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Pagar, {500}));
        const int ex = lancamento(kConta, dt(5), "0", "100", "S", c.doCheque ? 101 : 0);
        if (c.doCheque)
            pagamento(1, 0, cheque(talao(kConta, 101, 120), 101, "100", ex));
        else
            pagamento(1, ex);
        ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
        auto f = abre();
        dialogs->clear();
        // Starts as true and can only turn false, so it tells at the end whether the box was
        // locked in both openings and not just in the last one.
        bool valorFixo = true;
        // First another amount is tried, then the right one. Together they show that 60,00 cannot
        // get through and that a save with the unchanged 100,00 is still possible.
        for (const char* valor : {"60,00", "100,00"}) {
            SCOPED_TRACE(valor);
            ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", ex));
            dialogs->onShowModal = [&](QDialog* d) {
                auto* m = qobject_cast<TfCadBancoContaExtrato*>(d);
                if (!m) return int(QDialog::Accepted);
                m->show();
                valorFixo = valorFixo && m->editValor->isReadOnly();
                m->edtDescricao->setText("pago ao fornec");
                m->cboPlanoContas->setCurrentIndex(m->cboPlanoContas->findData(6));
                // setText writes into the box even though it is read-only for the user. This goes
                // around the lock on purpose, so that the save itself has to keep the 100 as well.
                m->editValor->setText(valor);
                m->bbGravar->click();
                const int r = m->result();
                m->hide();
                return r;
            };
            f->sbAlterar->click();
            EXPECT_EQ(money("select VALOR_DEBITO from BANCO_CONTA_EXTRATO where ID = ?", {ex}), Money(100))
                << mensagens().join('|').toStdString();
            EXPECT_EQ(saldos(kConta), QStringList({"05/05:-100.00"}));
        }
        // The amount box of such an entry is read-only (the write refuses a lower amount too).
        EXPECT_TRUE(valorFixo);
        // The description typed in small letters is stored in capitals. It shows that the entry
        // can be edited in spite of the locked amount.
        EXPECT_EQ(value("select DESCRICAO from BANCO_CONTA_EXTRATO where ID = ?", {ex}).toString(), "PAGO AO FORNEC")
            << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 1);
        // The form is destroyed before the next pass wipes the tables, so no open form is left
        // showing rows that are about to go.
        f.reset();
    }
}

// A payable paid in a batch through the bank has its payment's entry and, beside it, the entry
// of the interest it paid ("JUROS/…", linked by the payment): deleting the payment's entry
// reverses the payment and takes the interest's entry with it, so the bank keeps no debit of a
// payment that is no longer there.
TEST_F(FormContas, DeletingAPaymentsEntryTakesItsChargesEntryWithIt)
{
    const int ex = lancamento(kConta, dt(5), "0", "100");
    const int juros = lancamento(kConta, dt(5), "0", "5", "S", 0, "JUROS/LANCAMENTO");
    // This entry has the same day, amount and kind of document as the interest of the payment.
    // Only the ID stored in the payment tells them apart, so a deletion that searched by amount or
    // by text would be caught here.
    const int outro = lancamento(kConta, dt(5), "0", "5", "S", 0, "JUROS/OUTRO");  // another payment's, same amount
    pagamento(1, ex);
    exec("update LANCAMENTO_A_PAGAR_PG set ID_BANCO_CONTA_EXTRATO_JUROS = ? where ID_BANCO_CONTA_EXTRATO = ?", {juros, ex});
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    // The day starts with all three debits: 100 + 5 + 5 = 110. After the deletion only the
    // unrelated 5 may remain, which is the -5.00 checked at the end.
    EXPECT_EQ(saldos(kConta), QStringList({"05/05:-110.00"}));
    auto f = abre();
    ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", ex));
    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbExcluir->click();
    EXPECT_TRUE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID in (?, ?)", {ex, juros}), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {outro}), 1);
    EXPECT_EQ(saldos(kConta), QStringList({"05/05:-5.00"}));
}

// The entry of the interest a payment paid through the bank is that payment's money too:
// deleted alone it would leave the payment saying 5,00 more went through the bank than did.
// It is refused while its payment is there, and the balances stay.
TEST_F(FormContas, AChargesEntryOfAPaymentIsNotDeletedAlone)
{
    const int ex = lancamento(kConta, dt(5), "0", "100");
    const int juros = lancamento(kConta, dt(5), "0", "5", "S", 0, "JUROS/LANCAMENTO");
    pagamento(1, ex);
    exec("update LANCAMENTO_A_PAGAR_PG set ID_BANCO_CONTA_EXTRATO_JUROS = ? where ID_BANCO_CONTA_EXTRATO = ?", {juros, ex});
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    auto f = abre();
    // The interest entry is chosen for deletion, not the main one. The payment knows it through
    // its second link, so the check has to look at that column as well as at the main entry.
    ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", juros));
    dialogs->supervisorPasswords.push_back(kSenha);
    dialogs->clear();
    f->sbExcluir->click();
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("encargos do pagamento")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID in (?, ?)", {ex, juros}), 2);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG where ID_BANCO_CONTA_EXTRATO_JUROS = ?", {juros}), 1);
    // Both debits are still in the day, 100 + 5 = 105: the refusal comes without any trace in the
    // balances.
    EXPECT_EQ(saldos(kConta), QStringList({"05/05:-105.00"}));
}

// An entry whose own cheque paid a payable (a payment made elsewhere with that cheque) is not
// deleted: the user is told which payment holds it, in words, not the engine's key text.
TEST_F(FormContas, AnEntryWhoseChequePaidAPayableSaysWhichPaymentHoldsIt)
{
    const int ex = lancamento(kConta, dt(6), "0", "80", "S", 102);
    const int chq = cheque(talao(kConta, 101, 120), 102, "80", ex);
    // The payment refers to the cheque only and the entry is passed as 0. To find the payment, the
    // deletion has to go from the entry to its cheque and from there to the payment.
    pagamento(1, 0, chq);
    auto f = abre();
    ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", ex));
    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbExcluir->click();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 1);
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 1);
    EXPECT_TRUE(dialogs->sawText("Atenção... O cheque número: 102 deste lançamento pagou a conta à pagar"))
        << mensagens().join('|').toStdString();
    // The database would refuse this deletion too, but with its own technical text. The check
    // makes sure that the form finds the payment first and explains it in words.
    EXPECT_FALSE(dialogs->sawText("FOREIGN KEY"));
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso."));
}

TEST_F(FormContas, ALineDeletedAtAnotherStationIsNotToldAsDeletedHere)
{
    const int ex = lancamento(kConta, dt(5), "40", "0");
    auto f = abre();
    ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", ex));
    // The entry is removed from the table after the form has listed it. The row stays current in
    // the data set, so the deletion is started for something that is no longer there.
    exec("delete from BANCO_CONTA_EXTRATO where ID = ?", {ex});
    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbExcluir->click();
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("O lançamento não foi encontrado: foi excluído em outra estação.")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(logs("D").isEmpty());
}

// Another station reconciles the line, corrects its amount or credits a returned cheque's payment
// to it after this one listed it: the deletion takes the line only as listed, and nothing goes.
TEST_F(FormContas, ALineChangedAtAnotherStationAfterTheListIsNotDeleted)
{
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_linha_extrato");
    // Each case has one statement for the other station, with %1 standing for the entry's ID, and
    // the words the user must then read. The first two change the entry itself; the third leaves
    // it as it is and adds a row that refers to it.
    const struct {
        const char* naOutra;
        const char* aviso;
    } casos[] = {
        {"update BANCO_CONTA_EXTRATO set CONCILIADO = 'S' where ID = %1", "Este registro foi alterado em outra estação. Nada foi gravado"},
        {"update BANCO_CONTA_EXTRATO set VALOR_CREDITO = 400 where ID = %1", "Este registro foi alterado em outra estação. Nada foi gravado"},
        {"insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "DT_PAGAMENTO, VALOR, ID_BANCO_CONTA_EXTRATO) values (900, 0, 1, 1, 1, 1, current_date, 40, %1)",
         "Este lançamento é o crédito do pagamento ID:900 do cheque devolvido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.naOutra);
        // The payments of returned cheques are removed first, because the one added in the last
        // case points to a statement entry.
        exec("delete from CHEQUE_EXTERNO_DEV_PAGTO");
        exec("delete from BANCO_CONTA_EXTRATO");
        const int ex = lancamento(kConta, dt(5), "40", "0", "N");
        auto f = abre();
        ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", ex));
        dialogs->clear();
        dialogs->supervisorPasswords.push_back(kSenha);
        // The other station acts while the password is being asked for. The list has been read by
        // then and the deletion has not begun, so the entry has to be compared with the listed one
        // at the time it is deleted.
        dialogs->onSupervisor = [&] {
            QSqlQuery q(outra);
            ASSERT_TRUE(q.exec(QString::fromLatin1(c.naOutra).arg(ex))) << q.lastError().text().toStdString();
        };
        f->sbExcluir->click();
        dialogs->onSupervisor = nullptr;
        EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.aviso))) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 1);
        EXPECT_TRUE(logs("D").isEmpty());
    }
}

TEST_F(FormContas, AFailureMidDeletionChangesNothing)
{
    const int ex = lancamento(kConta, dt(5), "0", "100", "S", 101);
    const int chq = cheque(talao(kConta, 101, 120), 101, "100", ex);
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    exec("create exception E_FALHA_TESTE 'falha de teste'");
    // The trigger makes the database refuse any deletion of a statement entry. It stands for a
    // failure that strikes in the middle, when other parts of the deletion may already have been
    // carried out.
    exec("create trigger TR_FALHA_TESTE for BANCO_CONTA_EXTRATO before delete as begin exception E_FALHA_TESTE; end");
    auto f = abre();
    ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", ex));
    dialogs->supervisorPasswords.push_back(kSenha);
    f->sbExcluir->click();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {ex}), 1);
    // The cheque belongs to the same deletion as its entry. Finding it still there, with the
    // balance at -100.00 and no audit row, means the steps stand or fall together.
    EXPECT_EQ(count("CHEQUE_INTERNO where ID = ?", {chq}), 1);
    EXPECT_EQ(saldos(kConta), QStringList({"05/05:-100.00"}));
    EXPECT_TRUE(logs("D").isEmpty());
    EXPECT_TRUE(dialogs->sawText("Erro SQL")) << mensagens().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso."));
}

TEST_F(FormContas, AnAccountInUseAndThePlaceholderAreNotDeleted)
{
    // A single statement entry is enough to count the account as in use.
    lancamento(kConta, dt(5), "10", "0");
    auto f = abre();
    f->PaginaExtra->setCurrentWidget(f->tsCadastro);
    dialogs->supervisorPasswords.push_back(kSenha);
    f->ac_excluir->trigger();
    EXPECT_EQ(count("BANCO_CONTA where ID = ?", {kConta}), 1);
    EXPECT_TRUE(dialogs->sawText("não pode ser excluída")) << mensagens().join('|').toStdString();
    // An account without rows pointing to it goes, with its audit row.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", kOutraConta));
    dialogs->clear();
    dialogs->supervisorPasswords.push_back(kSenha);
    f->ac_excluir->trigger();
    EXPECT_EQ(count("BANCO_CONTA where ID = ?", {kOutraConta}), 0) << mensagens().join('|').toStdString();
    EXPECT_TRUE(logs("D").back().startsWith("Banco_Conta:ID:")) << logs("D").back().toStdString();
}

// Whatever points to an account keeps it: the bank slips issued on it (their return files are
// matched by its numbers), a payment type settling through it, and the header of a deposit or
// an anticipation made into it.
TEST_F(FormContas, AnAccountOtherRowsPointToIsNotDeleted)
{
    // Each case holds a statement that makes one table point to the account and one that removes
    // that reference. Both take the account as their only parameter, so the loop can run them
    // alike.
    const struct {
        const char* nome;
        const char* liga;
        const char* desliga;
    } casos[] = {
        {"bank slip",
         "insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_MULTA, "
         "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO, GEROUBOLETO, ID_BANCO_CONTA, "
         "NOSSONUMERO) values (gen_id(GEN_LANCAMENTO_A_RECEBER_ID, 1), 1, 300, 1, 0, 7, 1, 'M', 0, 1, 1, '2026-04-01', "
         "'2026-06-01', 100, 'DOC-1', 0, 0, 0, 0, 0, 0, 0, 'N', 'S', ?, 17)",
         "delete from LANCAMENTO_A_RECEBER where ID_BANCO_CONTA = ?"},
        {"payment type", "update TIPOPAGAMENTO set ID_BANCO_CONTA = ? where ID = 1",
         "update TIPOPAGAMENTO set ID_BANCO_CONTA = null where ID_BANCO_CONTA = ?"},
        {"operation header",
         "insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, ID_PLANO_CONTA, DATA, ID_USUARIO, TIPO_RECEBIVEL, "
         "VALOR_BRUTO, VALOR_LIQUIDO) values (1, ?, 5, '2026-05-12', 1, 'CHEQUE DEPOSITADO', 1000, 1000)",
         "delete from ANTECIPACAO_RECEBIVEIS where ID_BANCO_CONTA = ?"},
    };
    // The second account is used because it has no entries of its own: the test before this one
    // deletes it without trouble. What holds it here can only be the row the case has just
    // written.
    auto f = abre(kOutraConta);
    f->PaginaExtra->setCurrentWidget(f->tsCadastro);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(c.liga, {kOutraConta});
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", kOutraConta));
        dialogs->clear();
        // The queue is assigned and not added to, so there is exactly one password for this
        // attempt, whatever the previous pass left in it.
        dialogs->supervisorPasswords = {kSenha};
        f->ac_excluir->trigger();
        EXPECT_EQ(count("BANCO_CONTA where ID = ?", {kOutraConta}), 1);
        EXPECT_TRUE(dialogs->sawText("não pode ser excluída")) << mensagens().join('|').toStdString();
        // The reference is removed again before the next case; otherwise the next refusal could
        // still be owed to this one.
        exec(c.desliga, {kOutraConta});
    }
}

// An entry deleted at another station while this one changes it: nothing is written, no
// balance comes back for it, and the change is not told as done.
TEST_F(FormContas, AnEntryDeletedAtAnotherStationIsNotChangedBack)
{
    const int ex = lancamento(kConta, dt(5), "80", "0");
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
    auto f = abre();
    ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", ex));
    dialogs->onShowModal = [&](QDialog* d) {
        auto* m = qobject_cast<TfCadBancoContaExtrato*>(d);
        if (!m) return int(QDialog::Accepted);
        m->show();
        // The entry disappears while its change dialog is open, and the balances are recomputed as
        // the other station would do. From here on the table has neither the entry nor a stored
        // day.
        exec("delete from BANCO_CONTA_EXTRATO where ID = ?", {ex});
        EXPECT_TRUE(SaldoBancario::Recalcula(kConta, 1, dt(1), dt(31)));
        m->cboPlanoContas->setCurrentIndex(m->cboPlanoContas->findData(5));
        m->editValor->setText("90,00");
        m->bbGravar->click();
        const int r = m->result();
        m->hide();
        return r;
    };
    f->sbAlterar->click();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    // No stored day may return: a save that recomputed from the typed 90,00 would leave one behind
    // for an entry that does not exist.
    EXPECT_EQ(saldos(kConta), QStringList());
    EXPECT_EQ(SaldoBancario::SaldoAtual(kConta), Money());
    EXPECT_FALSE(dialogs->sawText("Registro alterado com sucesso.")) << mensagens().join('|').toStdString();
}

TEST_F(FormContas, TheFiveStatementVariantsShowTheirRowsAndFigures)
{
    lancamento(kConta, dt(2), "1000", "0", "S", 0, "DEPOSITO INICIAL");
    lancamento(kConta, dt(6), "0", "200", "S", 0, "ALUGUEL");
    lancamento(kConta, dt(8), "50", "0", "N", 0, "A CONFIRMAR");
    lancamento(kConta, dt(1 + 0), "0", "0.01", "S", 0, "TARIFA");  // a cent before
    // The entry is moved to the last day of April, before the printed period. It must appear only
    // in the opening balance, A, as R$ -0,01, and that single cent makes it visible whether the
    // opening balance was added at all.
    exec("update BANCO_CONTA_EXTRATO set DATA = '2026-04-30' where DESCRICAO = 'TARIFA'");
    const int t = talao(kConta, 101, 120);
    cheque(t, 115, "30");
    // The recomputation starts in April so that it takes in the moved entry. Starting on 1 May it
    // would not write the stored day the opening balance comes from.
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, QDate(2026, 4, 1), dt(31)));
    auto f = abre();
    for (int variante = 0; variante < 5; ++variante) {
        QStringList textos;
        // One press of the button opens two dialogs. The first asks for the variant and is
        // answered with the number of this pass; the second is the preview, whose texts are kept
        // for the checks.
        dialogs->onShowModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<TfParamRelDinamico*>(d)) {
                p->rgTipoParam->SetItemIndex(variante);
                p->bbOKClick();
                return int(QDialog::Accepted);
            }
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) textos = p->document().texts();
            return int(QDialog::Accepted);
        };
        f->sbRelExtratoPeriodo->click();
        const QString j = textos.join('|');
        EXPECT_TRUE(textos.contains("Período de : 01/05/2026 à 31/05/2026")) << variante << j.toStdString();
        // The last variant is recognised by "VENDAS" and not by an entry's description, so it is
        // checked apart from the other four here and again below.
        EXPECT_TRUE(j.contains(variante == 4 ? "VENDAS" : "DEPOSITO INICIAL")) << variante << j.toStdString();
        if (variante <= 1) {
            EXPECT_TRUE(textos.contains("Saldo Conta Corrente (A+B+C) :")) << variante;
            // The last day printed: its balance 799,99; the open cheque of 30,00 never raises it (the
            // default setting leaves it out: C = 0,00), then + D = 50 (to reconcile).
            EXPECT_TRUE(textos.contains("R$ 0,00")) << variante << j.toStdString();
            // 829,99 would be the reconciled balance 1000 - 200 - 0,01 = 799,99 with the open
            // cheque of 30,00 added. The right total is 799,99 + 50,00 = 849,99.
            EXPECT_FALSE(textos.contains("R$ 829,99")) << variante << j.toStdString();
            EXPECT_TRUE(textos.contains("R$ 849,99")) << variante << j.toStdString();
            EXPECT_TRUE(textos.contains("R$ -0,01")) << variante << j.toStdString();  // A, before the period
            EXPECT_TRUE(textos.contains("115")) << variante;
        }
        if (variante >= 2) {
            EXPECT_TRUE(j.contains("A CONFIRMAR") || variante == 4) << variante << j.toStdString();
        }
    }
}

TEST_F(FormContas, InsertingAndChangingAnEntryRefreshTheListAndBalances)
{
    // The second account of the list: the dialog reads the list again and the form keeps its account.
    const int kConta = kOutraConta;
    auto f = abre(kConta);
    dialogs->onShowModal = [&](QDialog* d) {
        auto* m = qobject_cast<TfCadBancoContaExtrato*>(d);
        if (!m) return int(QDialog::Accepted);
        m->show();
        m->edtDescricao->setText("deposito");
        m->edtDocumento->setText("D1");
        m->cboPlanoContas->setCurrentIndex(m->cboPlanoContas->findData(5));
        // One hook serves both the insertion and the change. The dialog's own bInserir tells them
        // apart, so the amount is 80,00 the first time and 90,00 the second.
        m->editValor->setText(m->bInserir ? "80,00" : "90,00");
        m->edtData->setDate(dt(7));
        m->bbGravar->click();
        const int r = m->result();
        m->hide();
        return r;
    };
    f->sbInserirCredito->click();
    EXPECT_TRUE(dialogs->sawText("Registro inserido com sucesso."));
    EXPECT_EQ(f->lblSaldoFinal->text(), "R$ 80,00");
    EXPECT_EQ(saldos(kConta), QStringList({"07/05:80.00"}));
    // No row is located first: after the insertion the list must already stand on an entry that
    // can be changed. The balance then becomes 90,00, not 170,00, since the entry is replaced and
    // not added.
    f->sbAlterar->click();
    EXPECT_TRUE(dialogs->sawText("Registro alterado com sucesso."));
    EXPECT_EQ(f->lblSaldoFinal->text(), "R$ 90,00");
    EXPECT_EQ(saldos(kConta), QStringList({"07/05:90.00"}));
    EXPECT_EQ(value("select DESCRICAO from BANCO_CONTA_EXTRATO").toString(), "DEPOSITO");
    // The daily balances to a spreadsheet through the grid exporter.
    QString exportado;
    // The exporter is replaced by a function that only records the path, so no spreadsheet is
    // written. The name was chosen without an extension, and ".xls" must have been added by the
    // time it arrives here.
    FormBaseHooks::ExportaGrid() = [&](QTableView*, TTipoExportacao, const QString& p) { exportado = p; };
    f->PaginaExtra->setCurrentWidget(f->tsSaldoDiario);
    EXPECT_EQ(DMClient2->cdsBanco_Conta_Saldos->RecordCount(), 1);
    SaveScreenshot(f.get(), "contas_saldo_diario");
    dialogs->files.push_back("/tmp/saldos");
    f->sbExportarSaldo->click();
    EXPECT_EQ(exportado, "/tmp/saldos.xls");
    EXPECT_TRUE(dialogs->sawText("Arquivo exportado com sucesso."));
}

TEST_F(FormContas, ASavingsAccountStaysOneAndTheDescriptionFilterIgnoresCase)
{
    exec("update BANCO_CONTA set TIPO_CONTA = 'P' where ID = ?", {kConta});
    lancamento(kConta, dt(2), "10", "0", "S", 0, "TAXA DE MANUTENÇÃO");
    lancamento(kConta, dt(3), "20", "0", "S", 0, "DEPOSITO");
    auto f = abre();
    // Small letters and only part of the word are given, against a stored text in capitals. The
    // other entry, "DEPOSITO", must be filtered out.
    f->edtDescricaoFiltro->setText("manuten");
    f->sbFiltrar->click();
    ASSERT_EQ(DMClient2->cdsBanco_Conta_Extrato->RecordCount(), 1);
    EXPECT_EQ(DMClient2->cdsBanco_Conta_Extrato->FieldByName("DESCRICAO").AsString(), "TAXA DE MANUTENÇÃO");
    f->PaginaExtra->setCurrentWidget(f->tsCadastro);
    EXPECT_EQ(f->rgTipoConta->ItemIndex(), 1);
    // The account is opened for change and saved without touching a field. The type must still be
    // "P" afterwards: a radio group that was not filled from the record would write another type,
    // such as the "C" given to new accounts.
    f->ac_alterar->trigger();
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select TIPO_CONTA from BANCO_CONTA where ID = ?", {kConta}).toString().trimmed(), "P");
    // Exact equality of the two times needs a clock that stands still between the save and this
    // line, so the test depends on Clock and not on the system time.
    EXPECT_EQ(value("select DATA_ALT from BANCO_CONTA where ID = ?", {kConta}).toDateTime(), Clock::Now());
}

TEST_F(FormContas, TheAccountPrintsAsARecordOrAsTheList)
{
    auto f = abre();
    f->PaginaExtra->setCurrentWidget(f->tsCadastro);
    QStringList textos;
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) textos = p->document().texts();
        return int(QDialog::Accepted);
    };
    // The same print action gives two reports, depending on the page in view. From the register
    // page it is the record of the current account; from the list page, further down, it covers
    // the accounts of the company.
    f->ac_imprimir->trigger();
    EXPECT_TRUE(textos.contains("Ficha de Conta Corrente")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("12345"));
    EXPECT_FALSE(textos.contains("99999"));
    f->MostraPaginaConsulta();
    f->ac_imprimir->trigger();
    EXPECT_TRUE(textos.contains("Listagem de Contas Correntes")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("12345"));
    EXPECT_TRUE(textos.contains("99999"));
    EXPECT_FALSE(textos.contains("55555"));  // another company's
}

TEST_F(Cheques, TheCopyThePrintAndThePeriodListOfTheBook)
{
    const int t = talao(kConta, 101, 120);
    const int chq = cheque(t, 104, "1234.56");
    cheque(t, 105, "10");
    auto f = abre(t);
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    QStringList textos;
    // Read by the hook each time the parameter dialog opens, so that setting it before a button is
    // pressed chooses the kind of report.
    int escolha = 0;
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<TfParamRelDinamico*>(d)) {
            p->rgTipoParam->SetItemIndex(escolha);
            p->bbOKClick();
        }
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) textos = p->document().texts();
        return int(QDialog::Accepted);
    };
    f->sbCopiaCheque->click();
    const QString copia = textos.join('|');
    // The value 1234.56 is written out in words. The copy and the cheque itself are separate
    // reports, and the title of the copy is used below to make sure that it is not printed on the
    // cheque.
    EXPECT_TRUE(copia.contains("cheque a quantida de UM MIL, DUZENTOS E TRINTA E QUATRO REAIS")) << copia.toStdString();
    EXPECT_TRUE(copia.contains("Cópia de Cheque nº 104")) << copia.toStdString();
    f->sbImpressaoCheque->click();
    const QString impresso = textos.join('|');
    EXPECT_TRUE(impresso.contains("(UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS")) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains("CENTAVOS)|****")) << impresso.toStdString();  // a blank, then the stars (wrapped)
    EXPECT_TRUE(textos.contains("maio")) << impresso.toStdString();
    EXPECT_TRUE(textos.contains("2026"));
    EXPECT_FALSE(impresso.contains("Cópia de Cheque nº"));
    escolha = 1;
    f->sbRelResumido->click();
    EXPECT_TRUE(textos.contains("Movimento de talonario de cheques - Detalhado.")) << textos.join('|').toStdString();
    // The total covers both cheques of the book: 1.234,56 + 10,00 = 1.244,56.
    EXPECT_TRUE(textos.join('|').contains("1.244,56")) << textos.join('|').toStdString();
}

TEST_F(Cheques, TheDialogsAtTheirSize)
{
    const int t = talao(kConta, 101, 120);
    const int chq = cheque(t, 104, "50");
    auto f = abre(t);
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    // Shows each dialog only long enough to take its picture, named after the dialog's object
    // name, and answers as rejected so that nothing is stored.
    dialogs->onShowModal = [&](QDialog* d) {
        d->show();
        QCoreApplication::processEvents();
        SaveScreenshot(d, d->objectName());
        d->hide();
        return int(QDialog::Rejected);
    };
    f->sbInserir->click();
    DMClient2->cdsCheque_Interno->CancelUpdates();
    // The list is read again after the abandoned insertion, and the cheque is located anew,
    // because the status button needs a current row.
    f->CarregaCheques();
    ASSERT_TRUE(DMClient2->cdsCheque_Interno->Locate("ID", chq));
    f->sbStatus->click();
    TfConsultaChequesInternos consulta;
    consulta.show();
    consulta.bbLocalizar->click();
    SaveScreenshot(&consulta, "consulta_cheques_internos");
    TfConsultaContaCorrente contas;
    contas.show();
    SaveScreenshot(&contas, "consulta_conta_corrente");
    EXPECT_EQ(DMClient2->cdsBanco_Conta->RecordCount(), 2);
}

}  // namespace

TEST_F(FormContas, AThreeDigitWalletIsStoredAsTyped)
{
    // Itaú's slip wallets have three digits ("109"); the box and the column both keep them.
    auto f = abre();
    f->PaginaExtra->setCurrentWidget(f->tsCobranca);
    f->ac_alterar->trigger();
    // The box is searched for by its object name, and findChild answers null if the name is not
    // there. The ASSERT that follows ends the test before the pointer is used.
    auto* carteira = f->findChild<QLineEdit*>(QStringLiteral("edtCARTEIRA"));
    ASSERT_NE(carteira, nullptr);
    // Selecting the whole text first makes the typed digits replace what the box holds. The keys
    // are sent one by one so that a length limit of the box would cut the third digit and be
    // noticed.
    carteira->selectAll();
    QTest::keyClicks(carteira, QStringLiteral("109"));
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select trim(CARTEIRA) from BANCO_CONTA where ID = ?", {kConta}).toString(), "109")
        << mensagens().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("maior do que o campo")) << mensagens().join('|').toStdString();
}

// The account's CPF, CNPJ and phones typed as bare digits are kept in the form the client
// registration keeps them; an account looked at shows an empty phone as empty.
TEST_F(FormContas, TheAccountKeepsItsDocumentsAndPhonesAsTheClientRegistrationDoes)
{
    // The four columns are emptied so that the digits typed below go into empty boxes. FONE2 is
    // never filled, as it is the one used to look at an empty phone.
    exec("update BANCO_CONTA set CPF = null, CNPJ = null, FONE1 = null, FONE2 = null where ID = ?", {kConta});
    auto f = abre();
    f->PaginaExtra->setCurrentWidget(f->tsCadastro);
    auto edit = [&](const char* campo) {
        auto* e = f->findChild<QLineEdit*>(QStringLiteral("edt") + QString::fromLatin1(campo));
        EXPECT_TRUE(e) << campo;
        return e;
    };
    // While the account is only looked at, the empty phone shows no hint. The hint with the
    // pattern appears in change mode, two lines further on, and must be gone again after the save.
    EXPECT_EQ(edit("FONE2")->placeholderText(), "");
    f->ac_alterar->trigger();
    EXPECT_EQ(edit("FONE2")->placeholderText(), "(999)9999-9999");
    QTest::keyClicks(edit("CPF"), "11144477735");
    QTest::keyClicks(edit("CNPJ"), "11222333000181");
    // Ten digits are typed, two for the area and eight for the number. The stored form has an area
    // of three, so a zero is put in front: "1133334445" becomes "(011)3333-4445".
    QTest::keyClicks(edit("FONE1"), "1133334445");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select CPF from BANCO_CONTA where ID = ?", {kConta}).toString(), "111.444.777-35")
        << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select CNPJ from BANCO_CONTA where ID = ?", {kConta}).toString(), "11.222.333/0001-81");
    EXPECT_EQ(value("select FONE1 from BANCO_CONTA where ID = ?", {kConta}).toString(), "(011)3333-4445");
    // The phone left empty must stay empty: the pattern shown as a hint may not end up as text in
    // the box after the save.
    EXPECT_EQ(edit("FONE2")->text(), "");
    EXPECT_EQ(edit("FONE2")->placeholderText(), "");
}
