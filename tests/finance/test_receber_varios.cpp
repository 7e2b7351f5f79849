// Marking a list and changing several receivables at once.
#include "tests/finance/ReceberFixture.h"

#include "finance/AlteracaoReceber.h"
#include "formparts/MarcacaoLista.h"
#include "platform/ClientDataSet.h"
#include "tests/support/TextoLongoNaTabela.h"

using namespace receber_teste;

namespace {

// Covers the change of several receivables at two levels: direct calls to MarcacaoLista and
// AlteracaoReceber::AlteraVarios, and the TfAlterarVariosCR dialog worked through its own
// controls. Apart from the balance filter test, each test starts from cinco(), and the checks then
// read the table, the audit rows of type "U" and the last message shown. The marks live in the
// dataset DMClient2->cdsConsulta_A_Receber, which lista() opens directly and the dialog fills by
// its search button. Dialog tests store a callback in outro before ShowModal, because the callback
// does the clicking while the dialog is open.
class Varios : public ReceberTest {
protected:
    // Gives the ids in the order of the values, so ids[0] is the 100.00 title and ids[4] the
    // 500.00 one, all due on kHoje. The tests pick titles by this position and rely on the sum of
    // 1500.00, so a changed value or order here breaks their expected totals.
    QList<int> cinco()
    {
        QList<int> ids;
        const char* valores[] = {"100.00", "200.00", "300.00", "400.00", "500.00"};
        for (const char* v : valores) ids << receber(kHoje, v);
        return ids;
    }
    // Ordering by ID makes the row order match the list from cinco(), which lets a test reach a
    // title by stepping through the dataset.
    TClientDataSet& lista()
    {
        // EXPECT and not ASSERT, since an ASSERT macro can only be used in a function that returns
        // void and this one returns a reference.
        EXPECT_TRUE(DMClient2->SelecionarLancamento_A_Receber(
            SqlFragment(" and LANCAMENTO_A_RECEBER.ID_EMPRESA = ?", {1}), SqlFragment(" order by LANCAMENTO_A_RECEBER.ID"),
            "NOME"));
        return *DMClient2->cdsConsulta_A_Receber;
    }
};

TEST_F(Varios, MarksAllNoneInvertAndClickWithTheirCountAndTotal)
{
    const QList<int> ids = cinco();
    TClientDataSet& ds = lista();
    ASSERT_EQ(ds.RecordCount(), 5);
    using MarcacaoLista::Acao;
    // A freshly read list starts with no row marked.
    EXPECT_EQ(MarcacaoLista::DosMarcados(ds, "VALOR").quantidade, 0);
    MarcacaoLista::Marca(ds, Acao::Todos);
    EXPECT_EQ(MarcacaoLista::DosMarcados(ds, "VALOR").total, Money::parse("1500.00"));
    MarcacaoLista::Marca(ds, Acao::Nenhum);
    EXPECT_TRUE(MarcacaoLista::IDsMarcados(ds).isEmpty());
    // First and Next put the cursor on the second row, because Alterna works on the current row
    // and takes no id.
    ds.First();
    ds.Next();
    MarcacaoLista::Alterna(ds);  // the 200.00 one
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), ids[1]) << "the current row stays";
    // Only the 200.00 title was marked, so inverting marks the other four: 1500.00 - 200.00 =
    // 1300.00.
    MarcacaoLista::Marca(ds, Acao::Inverter);
    const auto t = MarcacaoLista::DosMarcados(ds, "VALOR");
    EXPECT_EQ(t.quantidade, 4);
    EXPECT_EQ(t.total, Money::parse("1300.00"));
    EXPECT_EQ(MarcacaoLista::IDsMarcados(ds), QList<int>({ids[0], ids[2], ids[3], ids[4]}));
    // The cursor has not moved from the 200.00 title, now the only unmarked one. Toggling it
    // brings the count to five; had Inverter moved the cursor, a marked row would be cleared and
    // the count would be three.
    MarcacaoLista::Alterna(ds);
    EXPECT_EQ(MarcacaoLista::DosMarcados(ds, "VALOR").quantidade, 5);
}

// A field left unset in Alteracao keeps its column as it was, so the same structure serves a
// change of one field or of several.
TEST_F(Varios, FilledFieldsChangeWithAuditRowsAndValueZeroLeavesTheValue)
{
    const QList<int> ids = cinco();
    AlteracaoReceber::Alteracao a;
    a.vencimento = kHoje.addDays(30);
    a.numDocumento = "LOTE-9";
    ASSERT_TRUE(AlteracaoReceber::AlteraVarios({ids[0], ids[1]}, a));
    EXPECT_EQ(value("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID = ?", {ids[0]}).toDate(), kHoje.addDays(30));
    EXPECT_EQ(value("select NUM_DOCUMENTO from LANCAMENTO_A_RECEBER where ID = ?", {ids[1]}).toString(), "LOTE-9");
    // No value was given in this change, so both titles keep their own different values.
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER where ID = ?", {ids[0]}), Money::parse("100.00"));
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER where ID = ?", {ids[1]}), Money::parse("200.00"));
    // ids[2] was not in the list passed and keeps its due date.
    EXPECT_EQ(value("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID = ?", {ids[2]}).toDate(), kHoje);
    // One audit row for each changed title, not one for each changed field: two titles with two
    // new fields each give 2 rows, not 4.
    EXPECT_EQ(logs("U").size(), 2);
    // Zero and negative values mean "no new value": the call still succeeds and the title stays at
    // 300.00.
    for (const char* v : {"0", "-5"}) {
        AlteracaoReceber::Alteracao z;
        z.valor = Money::parse(v);
        ASSERT_TRUE(AlteracaoReceber::AlteraVarios({ids[2]}, z));
        EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER where ID = ?", {ids[2]}), Money::parse("300.00"));
    }
    AlteracaoReceber::Alteracao n;
    // The counterpart of the loop above: a positive value does replace the 300.00, here together
    // with another field.
    n.valor = Money::parse("350.00");
    n.idTipoDocumento = 1;
    ASSERT_TRUE(AlteracaoReceber::AlteraVarios({ids[2]}, n));
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER where ID = ?", {ids[2]}), Money::parse("350.00"));
}

// The change is all or nothing, so an error on one title must also undo the titles already updated
// and their audit rows.
TEST_F(Varios, AFailureAtRowThreeOfFiveChangesNone)
{
    const QList<int> ids = cinco();
    // The exception has to exist before the trigger that names it is created.
    exec("create exception E_TESTE_ALT 'falha do teste'");
    // The trigger stops only the update of ids[2]; updates of the other four pass. The id is
    // written into the text because a trigger definition takes no bound parameters.
    exec(QString("create trigger TR_TESTE_ALT for LANCAMENTO_A_RECEBER before update as begin "
                 "if (new.ID = %1) then exception E_TESTE_ALT; end").arg(ids[2]));
    AlteracaoReceber::Alteracao a;
    a.valor = Money::parse("999.00");
    EXPECT_FALSE(AlteracaoReceber::AlteraVarios(ids, a));
    // Only the start is compared, since what follows "Erro: " comes from the database error.
    EXPECT_TRUE(dialogs->lastText().startsWith("Ocorreu um erro ao alterar os vencimentos!Erro: ")) << dialogs->lastText().toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where VALOR = 999"), 0);
    // DATA_ALT still null on all rows shows that no change stamp outlived the failure, even on
    // titles whose value alone would not tell.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where DATA_ALT is not null"), 0);
    EXPECT_TRUE(logs("U").isEmpty());
}

// The lower limit for a new value is what was received without the interest, and one title under
// its limit stops the whole list.
TEST_F(Varios, ANewValueBelowWhatWasReceivedChangesNone)
{
    const QList<int> ids = cinco();
    // The limit for ids[3] becomes 350 - 10 = 340.00, because the interest received does not pay
    // off the title's own value.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 350, TOTAL_JUROS = 10, QTD_PAGTOS = 1 where ID = ?", {ids[3]});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {ids[3]}));
    AlteracaoReceber::Alteracao a;
    // One cent under the limit of 340.00. The other four titles have nothing received, so ids[3]
    // alone causes the refusal and is the id named in the message.
    a.valor = Money::parse("339.99");
    EXPECT_FALSE(AlteracaoReceber::AlteraVarios(ids, a));
    EXPECT_EQ(dialogs->lastText(), QString("Ocorreu um erro ao alterar os vencimentos!Erro: o valor 339,99 é menor do que o já "
                                           "recebido do lançamento ID %1; nada foi alterado.")
                                       .arg(ids[3]));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where VALOR = 339.99"), 0);
    // Exactly the amount received is accepted, so the comparison is "less than" and not "less than
    // or equal".
    a.valor = Money::parse("340.00");
    EXPECT_TRUE(AlteracaoReceber::AlteraVarios(ids, a)) << dialogs->lastText().toStdString();
    // All five take 340, including ids[3], which goes down from 400.00 to its limit.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where VALOR = 340"), 5);
}

// A receivable deleted at another station after the list was read: nothing is changed, and no
// audit row tells of a change.
TEST_F(Varios, AReceivableDeletedAtAnotherStationChangesNone)
{
    const QList<int> ids = cinco();
    // Deleting by SQL leaves ids as it was, so AlteraVarios gets an id that no longer has a row,
    // just as a list read earlier would give it.
    exec("delete from LANCAMENTO_A_RECEBER where ID = ?", {ids[2]});
    AlteracaoReceber::Alteracao a;
    a.numDocumento = "NOVO";
    EXPECT_FALSE(AlteracaoReceber::AlteraVarios(ids, a));
    EXPECT_EQ(dialogs->lastText(), QString("Ocorreu um erro ao alterar os vencimentos!Erro: o lançamento ID %1 não foi encontrado "
                                           "(excluído em outra estação); nada foi alterado.")
                                       .arg(ids[2]));
    // The four titles that still exist could have taken the new number; the missing one holds them
    // back too.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_DOCUMENTO = 'NOVO'"), 0);
    EXPECT_TRUE(logs("U").isEmpty());
}

// The audit row refused by the engine: the change is undone and the user reads why in Portuguese.
TEST_F(Varios, AnAuditRowTheDatabaseRefusesIsToldInPortuguese)
{
    const QList<int> ids = cinco();
    // From here on the LOG table refuses the audit row, while the update of the receivable itself
    // would be accepted. This separates a failure of the audit from a failure of the change.
    exec(korva::test::TextoLongoNaTabela("LOG"));
    AlteracaoReceber::Alteracao a;
    a.valor = Money::parse("999.00");
    EXPECT_FALSE(AlteracaoReceber::AlteraVarios(ids, a));
    const QString aviso = dialogs->lastText();
    EXPECT_TRUE(aviso.contains(QString::fromUtf8(korva::test::kAvisoTextoLongo))) << aviso.toStdString();
    // The engine's own wording must not reach the user, so the message is checked for what it
    // holds and for what it must not hold.
    EXPECT_FALSE(korva::test::TextoDoMotor(aviso)) << aviso.toStdString();
    // A change without its audit row may not remain, so the new value has to be gone as well.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where VALOR = 999"), 0);
}

}  // namespace

// ---------------------------------------------------------------- the dialog

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "finance/uAlterarVariosCR.h"
#include "platform/Screenshot.h"

namespace {

TEST_F(Varios, TheDialogFiltersByDueDateMarksAndChangesTheMarkedOnes)
{
    QList<int> ids = cinco();
    // Moves one title 40 days back, so that a filter starting yesterday finds 4 of the 5.
    exec("update LANCAMENTO_A_RECEBER set DT_VENCIMENTO = ? where ID = ?", {kHoje.addDays(-40), ids[0]});
    TfAlterarVariosCR dlg;
    // The callback captures by reference and runs inside ShowModal, so ids and dlg must live until
    // that call returns. A dialog of another type is simply accepted.
    outro = [&](QDialog* d) {
        auto* m = qobject_cast<TfAlterarVariosCR*>(d);
        if (!m) return int(QDialog::Accepted);
        m->show();
        QCoreApplication::processEvents();
        m->edtVencInicio->setText(kHoje.addDays(-1).toString("dd/MM/yyyy"));
        m->bbLocalizar->click();
        TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber;
        EXPECT_EQ(ds.RecordCount(), 4) << "only the first date given: due on or after it";
        m->bbMarcarTodos->click();
        // Alterna acts on the current row, so the cursor must first be put on the title that is to
        // be left out.
        EXPECT_TRUE(ds.Locate("ID", ids[1]));
        MarcacaoLista::Alterna(ds);  // the 200.00 one stays as it is
        // A zero in the value box means no new value; the sum of 1500.00 checked at the end proves
        // that the titles kept theirs.
        m->edtNovoValor->setText("0");
        m->edtNovoNumDocumento->setText("NOVO-DOC");
        // Taken before the save click, while the marks and the new fields are still on the screen.
        SaveScreenshot(m, "receber_alterar_varios");
        m->bbGravar->click();
        QCoreApplication::processEvents();
        m->hide();
        return 1;
    };
    Dialogs().ShowModal(&dlg);
    EXPECT_EQ(dialogs->sawText("Processo concluído com sucesso!"), true) << mensagens().join('|').toStdString();
    // Of five titles one is outside the filter and one was unmarked, which leaves 3 changed. The
    // two checks after this one name the titles that kept "DOC-1".
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_DOCUMENTO = 'NOVO-DOC'"), 3);
    EXPECT_EQ(value("select NUM_DOCUMENTO from LANCAMENTO_A_RECEBER where ID = ?", {ids[1]}).toString(), "DOC-1");
    EXPECT_EQ(value("select NUM_DOCUMENTO from LANCAMENTO_A_RECEBER where ID = ?", {ids[0]}).toString(), "DOC-1");
    EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER"), Money::parse("1500.00"));
    EXPECT_EQ(logs("U").size(), 3);
}


// A date typed in a box of the dialog that is not a date (the 31st of February, a thirteenth
// month) is refused in words: as a filter it would list every receivable of the company (then
// "Marcar todos" would change them all), as the new due date it would change nothing while the
// dialog says "Processo concluído com sucesso!".
TEST_F(Varios, ADateThatIsNotADateIsRefusedAsFilterAndAsNewDueDate)
{
    const QList<int> ids = cinco();
    exec("update LANCAMENTO_A_RECEBER set DT_VENCIMENTO = ? where ID = ?", {kHoje.addDays(-40), ids[0]});
    struct Caso {
        // A pointer to member lets one test body type the bad text into a different box for each
        // case, on a new dialog each time.
        QLineEdit* TfAlterarVariosCR::*caixa;
        const char* texto;
        bool gravando;  // the box is read by "Gravar" (else by "&Localizar")
    };
    const Caso casos[] = {{&TfAlterarVariosCR::edtVencInicio, "31/02/2026", false},
                          {&TfAlterarVariosCR::edtVencFim, "12/13/2026", false},
                          {&TfAlterarVariosCR::edtNovoVencimento, "31/02/2026", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        TfAlterarVariosCR dlg;
        // Stays -1 if the search step is not reached, so it cannot be mistaken for an empty list.
        int listados = -1;
        outro = [&](QDialog* d) {
            auto* m = qobject_cast<TfAlterarVariosCR*>(d);
            if (!m) return int(QDialog::Accepted);
            m->show();
            QCoreApplication::processEvents();
            TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber;
            // The first four are due today: listed by a sound filter from yesterday.
            m->edtVencInicio->setText(kHoje.addDays(-1).toString("dd/MM/yyyy"));
            m->bbLocalizar->click();
            EXPECT_EQ(ds.RecordCount(), 4);
            // Drops the messages of the good search, because the check after the dialog expects
            // exactly one message, the one for the bad date.
            dialogs->clear();
            (m->*c.caixa)->setText(QString::fromLatin1(c.texto));
            if (!c.gravando) {
                m->bbLocalizar->click();
                // A refused search may leave the dataset closed, which counts as nothing listed.
                listados = ds.Active() ? ds.RecordCount() : 0;
            } else {
                m->bbMarcarTodos->click();
                m->bbGravar->click();
            }
            QCoreApplication::processEvents();
            m->hide();
            return 1;
        };
        Dialogs().ShowModal(&dlg);
        EXPECT_FALSE(dialogs->sawText("Processo concluído com sucesso!")) << mensagens().join('|').toStdString();
        ASSERT_EQ(mensagens().size(), 1) << mensagens().join('|').toStdString();
        EXPECT_TRUE(mensagens().front().contains(QString::fromLatin1(c.texto))) << mensagens().front().toStdString();
        // A count of 5 would include the title due 40 days ago, which can only appear when no date
        // limit is applied.
        if (!c.gravando) EXPECT_NE(listados, 5) << "the filter is not dropped";
        EXPECT_EQ(logs("U").size(), 0);
        // Four and not five, since ids[0] was moved away from kHoje at the start.
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER where DT_VENCIMENTO = ?", {kHoje}), 4);
    }
}
}  // namespace

namespace {

// The balance filter of the dialog is the receivables' one balance: 1.000,00 paid of a title
// that owes 1.030,00 with its interest and fine still owes 30,00 ("com Saldo"); one settled with
// 995,00 and its 5,00 discount owes nothing ("Saldados").
TEST_F(Varios, TheBalanceFilterCountsChargesAndDiscounts)
{
    const int atrasado = receber(kHoje.addDays(-10));
    BaixaReceber::Pagamento p = pagamento(atrasado, kHoje.addDays(-10), kHoje);
    // Replaces the amount to be paid by 1000.00, so the 30.00 of interest and fine stays open:
    // 1030.00 - 1000.00.
    p.valor = Money::parse("1000.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, p)) << mensagens().join('|').toStdString();
    const int adiantado = receber(kHoje.addDays(10));
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(adiantado, kHoje.addDays(10), kHoje)));
    // Both balances are asserted before the dialog opens, so a later difference lies in the filter
    // and not in the payments.
    ASSERT_EQ(BaixaReceber::SaldoDoLancamento(atrasado), Money::parse("30.00"));
    ASSERT_EQ(BaixaReceber::SaldoDoLancamento(adiantado), Money());
    TfAlterarVariosCR dlg;
    QList<QList<int>> listados;
    outro = [&](QDialog* d) {
        auto* m = qobject_cast<TfAlterarVariosCR*>(d);
        if (!m) return int(QDialog::Accepted);
        m->show();
        // Index 1 lists the titles with a balance and index 2 the settled ones; the results are
        // stored in this order and compared by position below.
        for (int filtro : {1, 2}) {
            m->cboFiltroSaldo->setCurrentIndex(filtro);
            m->bbLocalizar->click();
            TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber;
            QList<int> ids;
            for (ds.First(); !ds.Eof(); ds.Next()) ids << ds.FieldByName("ID").AsInteger();
            listados << ids;
        }
        m->hide();
        return 0;
    };
    Dialogs().ShowModal(&dlg);
    // If the callback did not run, the list is empty and reading its elements would be out of
    // range, hence ASSERT.
    ASSERT_EQ(listados.size(), 2);
    EXPECT_EQ(listados[0], QList<int>({atrasado})) << "Somente com Saldo";
    EXPECT_EQ(listados[1], QList<int>({adiantado})) << "Somente Saldados";
}

}  // namespace

namespace {

// Changing several: a new value or due date for a receivable the bank holds refuses the whole
// change; a new document number still goes.
TEST_F(Varios, AnAnticipatedReceivableKeepsItsValueAndDueDateAndStopsTheChange)
{
    const QList<int> ids = cinco();
    // The anticipation is set up in two places, this row and the ANTECIPADO flag on the title
    // below, and its VALOR_TITULO of 300 equals the value of ids[2].
    exec("insert into LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, "
         "DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS, VALOR_TITULO) values (?, 1, 1, ?, ?, 0, 3, 0, 300)",
         {ids[2], kConta, kHoje});
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ?", {ids[2]});
    AlteracaoReceber::Alteracao valor;
    valor.valor = Money::parse("999.00");
    AlteracaoReceber::Alteracao vencimento;
    vencimento.vencimento = kHoje.addDays(5);
    // Each structure sets a single field, so the value and the due date are each shown to be
    // refused alone.
    for (const auto& a : {valor, vencimento}) {
        dialogs->clear();
        EXPECT_FALSE(AlteracaoReceber::AlteraVarios(ids, a));
        EXPECT_TRUE(dialogs->lastText().contains(QString("o lançamento ID %1 está antecipado ao banco").arg(ids[2])))
            << dialogs->lastText().toStdString();
        // The unchanged sum and the unchanged due dates show that the four titles not held by the
        // bank were held back as well.
        EXPECT_EQ(money("select sum(VALOR) from LANCAMENTO_A_RECEBER"), Money::parse("1500.00"));
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER where DT_VENCIMENTO <> ?", {kHoje}), 0);
    }
    AlteracaoReceber::Alteracao documento;
    documento.numDocumento = "NOVO";
    EXPECT_TRUE(AlteracaoReceber::AlteraVarios(ids, documento)) << mensagens().join('|').toStdString();
    // All five take the number, the anticipated one included, since its value and due date are not
    // touched.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_DOCUMENTO = 'NOVO'"), 5);
}

}  // namespace
