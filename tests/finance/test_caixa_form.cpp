// The daily cash book driven through its actions on a new database.
#include "tests/finance/CaixaFixture.h"
#include "tests/finance/PagarFixture.h"
#include "tests/support/DocumentosDeTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include "data/TomaRegistro.h"
#include "finance/CaixaSaldos.h"
#include "finance/uCadCaixaMovimento.h"
#include "finance/uCaixa.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/report/ReportPreview.h"
#include "shell/base/DBControls.h"

using namespace financas_teste;

namespace {

// Tests that open the cash book form on a new database, trigger its actions and compare the
// outcome with the stored rows, the labels and the dialog texts. A test first inserts its days and
// movements through the fixture, then opens the form, finds a day in the shared dataset and
// triggers an action. What the operator would answer is loaded into `dialogs` before the action,
// because the action runs to its end inside the trigger. The figures checked rest on one rule:
// drawer plus debits less credits less opening gives the difference. Later tests bring in a second
// connection to change rows in the middle of an action, and a second fixture adds settled titles.
class CaixaForm : public FinancasTest {
protected:
    // The menu action is set before the form is shown, and the rows a test needs at opening are
    // inserted before this call, since the list is already filled when it returns. The caller owns
    // the form, which is destroyed at the end of the test or of the loop turn that made it.
    std::unique_ptr<TfCaixa> Abre()
    {
        auto f = std::make_unique<TfCaixa>();
        f->SetNameMenuAction("ac_mov_caixa_tesouraria");
        f->resize(1366, 768);
        f->show();
        return f;
    }
    // The dataset belongs to DMClient2 and not to the form, so two forms open at once look at the
    // same rows and the same current record.
    TClientDataSet& cds() { return *DMClient2->cdsCaixa; }
    // Drives the movement dialog: fills it and presses Gravar.
    void respondeMovimento(const QString& descricao, const QString& doc, int plano, const QString& valor)
    {
        // Captured by value because the handler runs later, inside the click that opens the
        // dialog, when the arguments of this method no longer exist. It stays in place until a
        // test assigns another handler.
        dialogs->onShowModal = [=](QDialog* d) {
            auto* m = qobject_cast<TfCadCaixaMovimento*>(d);
            // A dialog of another class is answered as rejected. Both returns are int, as a lambda
            // with a deduced return type needs.
            if (!m) return int(QDialog::Rejected);
            m->show();
            m->edtDescricao->setText(descricao);
            m->edtNumDocumento->setText(doc);
            // findData gives -1 for an account the list does not offer, and setCurrentIndex(-1)
            // then leaves the combo box without a selection.
            m->cboPlanoContas->setCurrentIndex(m->cboPlanoContas->findData(plano));
            m->editValor->setText(valor);
            m->bbGravar->click();
            // The result is read after Gravar was pressed, so the caller gets what the dialog
            // itself decided about saving.
            const int r = m->result();
            m->hide();
            return r;
        };
    }
    // Keeps the entries of kind "message" and drops the others, such as the "panel" ones. A test
    // can thus compare the whole list of messages while texts() still holds everything that was
    // shown.
    QStringList mensagens()
    {
        QStringList l;
        for (const auto& s : dialogs->shown)
            if (s.kind == "message") l << s.text;
        return l;
    }
};

// With no earlier day there is no balance to carry, so the opening is zero and nothing is
// announced. The test follows one day from the insert state to its stored row. The condition ID <>
// 0 in the queries keeps a row with identifier 0 out of the counts.
TEST_F(CaixaForm, AFirstDayOpensAtZeroWithoutAMessageAndSaves)
{
    auto f = Abre();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 0);
    f->ac_incluir->trigger();
    EXPECT_EQ(cds().State(), TDataSetState::dsInsert);
    EXPECT_TRUE(mensagens().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(cds().FieldByName("DATA").AsDate(), kHoje);
    EXPECT_EQ(cds().FieldByName("ID_USUARIO").AsInteger(), 1);
    EXPECT_TRUE(cds().FieldByName("SALDO_INICIAL").AsMoney().isZero());
    // A movement points to its day through ID_CAIXA, and this day is not stored yet. The movements
    // tab is hidden until the save and visible after it.
    EXPECT_FALSE(f->PaginaExtra->isTabVisible(f->PaginaExtra->indexOf(f->tsMovimentacao)));
    EXPECT_GT(cds().FieldByName("ID").AsInteger(), 0);
    // The field takes the number as the operator types it, with a decimal comma, while
    // Money::parse below reads a decimal point.
    f->DBEditMoeda->setText("12,50");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), QString("Conferencia de informações OK...") + QString(14, ' ') + "\n>>>  Caixa salvo com sucesso !!! <<<");
    EXPECT_EQ(count("CAIXA where ID <> 0 and ID_USUARIO = 1 and DATA = ? and FECHADO = 'N' and TIPO_CAIXA = 'T'", {kHoje}), 1);
    // The drawer holds 12,50 in coins and nothing else, so the final balance is 12,50. The
    // difference is the same: 12,50 + 0 debits - 0 credits - 0 opening.
    EXPECT_EQ(money("select SALDO_FINAL from CAIXA where ID <> 0 and ID_USUARIO = 1"), Money::parse("12.5"));
    EXPECT_EQ(money("select DIFERENCA from CAIXA where ID <> 0 and ID_USUARIO = 1"), Money::parse("12.5"));
    EXPECT_EQ(value("select HORA_ABERTURA from CAIXA where ID <> 0 and ID_USUARIO = 1").toTime(), QTime(10, 20, 30));
    EXPECT_TRUE(f->NaPaginaCadastro());
    EXPECT_TRUE(f->PaginaExtra->isTabVisible(f->PaginaExtra->indexOf(f->tsMovimentacao)));
    EXPECT_EQ(logs("I").size(), 1);
}

// Two outcomes of one action, chosen by the state of the previous day. Closed, its final balance
// of 80 becomes the new opening and a message says so; open, the insert is refused before a record
// is started.
TEST_F(CaixaForm, TheLastClosedDayGivesTheOpeningAndAnOpenOneRefusesAnyNewDay)
{
    const int ontem = dia(1, kHoje.addDays(-1), "S", "0", "0", "80", "0", "80");
    auto f = Abre();
    f->ac_incluir->trigger();
    EXPECT_EQ(mensagens(), QStringList({"O Caixa será inciado com o Saldo Final do dia 11/05/2026  no Valor de R$ 80,00"}));
    EXPECT_EQ(cds().FieldByName("SALDO_INICIAL").AsMoney(), Money(80));
    f->ac_cancelar->trigger();
    dialogs->clear();

    // The day is opened again with SQL, behind the form's back, so the refusal below has to come
    // from what the database holds now.
    exec("update CAIXA set FECHADO = 'N' where ID = ?", {ontem});
    const int antes = count("CAIXA");
    f->ac_incluir->trigger();
    EXPECT_EQ(mensagens(), QStringList({"O Caixa anterior deve estar FECHADO, para você abrir um novo Caixa. "}));
    // Browse and not insert: the refused action leaves no half-started record behind, and the
    // count shows that no row was stored.
    EXPECT_EQ(cds().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(count("CAIXA"), antes);
}

// The existing day is closed, so the insert itself is accepted and the clash of dates is found at
// the save. The dataset stays in insert state, which lets the operator correct the date without
// typing the rest again.
TEST_F(CaixaForm, ASecondDayForOneDateIsRefusedWithItsDate)
{
    dia(1, kHoje, "S", "0", "0", "10", "0", "10");
    auto f = Abre();
    f->ac_incluir->trigger();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO Caixa já foi aberto para este Dia. (12/05/2026)");
    EXPECT_EQ(cds().State(), TDataSetState::dsInsert);
    EXPECT_EQ(count("CAIXA where ID <> 0"), 1);

    // Leaving the date field tells it already, before the save.
    dialogs->clear();
    // The event is sent straight to the field, so the test does not depend on the window system
    // giving the form the focus. sendEvent handles it before it returns, which a local event
    // object needs.
    QFocusEvent saida(QEvent::FocusOut);
    QCoreApplication::sendEvent(f->edtData, &saida);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO Caixa já foi aberto para este Dia. (12/05/2026)");
    EXPECT_EQ(cds().State(), TDataSetState::dsInsert);
}

// Changing another operator's day shows that operator's sales of the day, not the logged-in
// user's, as its saving computes them.
TEST_F(CaixaForm, ChangingAnotherOperatorsDayShowsThatOperatorsSales)
{
    // The day belongs to user 2 while user 1 is logged in. The two users have sales of different
    // amounts on the same date, so the total shown tells whose sales were read.
    const int id = dia(2, kHoje, "N");
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (951, 'ZDINHEIRO', 'S')");
    int n = 800;
    // User 2 sells 50 and user 1 sells 80. A search by the logged-in user would show 80 and one
    // without a user 130, so the 50 expected below fits the day's owner alone.
    for (const auto& [usuario, valor] : {std::pair{2, "50"}, std::pair{1, "80"}}) {
        // The counter serves as identifier of both the receipt and its payment, 801 for the first
        // sale and 802 for the second.
        ++n;
        exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
             "ID_ECF, DATA, HORA, TOTALLIQUIDO, TIPO_OPERACAO, DT_CAIXA, PDV_CANCELADO, VALIDADO) "
             "values (?, 1, 1, 1, 1, 1, '5.102', ?, 1, ?, '10:00', ?, 'C', ?, 'N', 'S')",
             {n, usuario, kHoje, valor, kHoje});
        exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (?, ?, 1, 951, ?, ?)",
             {n, n, valor, kHoje});
        // The sale's item of its total.
        for (const QString& t : korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {n})) exec(t);
    }
    // A cash auditor lists the other operator's days.
    exec("update USUARIO set AUDITOR_CAIXA = 'S' where PKIDUSUARIO = 1");
    // The logged-in user is replaced before the form is opened. A form opened by someone who is no
    // auditor hides the user filter that the next steps rely on.
    FormBaseHooks::Usuario() = [] { TUsuarioForm u; u.ID = 1; u.Nome = "ADMINISTRADOR"; u.AuditaCaixa = true; return u; };
    auto f = Abre();
    f->cboxFiltroUsuario->setCurrentIndex(f->cboxFiltroUsuario->findText("CAIXA DOIS"));
    f->bbLocalizar->click();
    // ASSERT and not EXPECT, as ac_alterar works on the current record and would otherwise change
    // some other day.
    ASSERT_TRUE(cds().Locate("ID", id));
    f->ac_alterar->trigger();
    ASSERT_TRUE(f->cdsVendas->Active());
    ASSERT_TRUE(f->cdsVendas->Locate("DESCRICAO", "ZDINHEIRO"));
    EXPECT_EQ(f->cdsVendas->FieldByName("VALORPAGTO").AsMoney(), Money(50));
    f->ac_cancelar->trigger();
}

// Each case is one day with its drawer, movements and opening. The third reads 0 + 20 + 5 in the
// drawer, plus 30 of debits, less 100 of credits, less 50 of opening: -95. A positive result means
// more money than expected, a negative one a shortage.
TEST_F(CaixaForm, TheDifferenceIsDrawerPlusDebitsLessCreditsAndOpening)
{
    struct Caso { const char* moeda; const char* dinheiro; const char* cheque; const char* credito; const char* debito;
                  const char* inicial; const char* diferenca; };
    const Caso casos[] = {
        {"0", "150", "0", "100", "0", "50", "0"},          // exactly what it should hold
        {"1", "150", "0", "100", "0", "50", "1"},          // one real more: +1.00
        {"0", "20", "5", "100", "30", "50", "-95"},        // short
        {"0.5", "0", "0", "0", "0", "0", "0.5"},
        {"10", "10", "10", "0", "0", "30", "0"},           // the opening alone
    };
    for (const Caso& c : casos) {
        // The movements go before the days they point to, and rows with identifier 0 stay. Without
        // the clean-up the next case would put a second day on the same date.
        exec("delete from CAIXA_MOVIMENTO where ID <> 0");
        exec("delete from CAIXA where ID <> 0");
        const int id = dia(1, kHoje, "N", c.inicial, c.moeda, c.dinheiro, c.cheque);
        // A zero amount creates no movement at all, so several cases also cover a day without
        // credits or without debits.
        if (!Money::parse(c.credito).isZero()) movimento(id, c.credito, "0");
        if (!Money::parse(c.debito).isZero()) movimento(id, "0", c.debito, 6);
        // A new form for each case, so no figure of the previous case can be left in its labels or
        // fields.
        auto f = Abre();
        f->AtualizaInfoTelaCadastro();
        EXPECT_EQ(f->Diferenca(), Money::parse(c.diferenca)) << c.dinheiro << " " << c.credito;
        EXPECT_EQ(f->lblDiferenca->text(), FormatCurr("R$ #,##0.00", Money::parse(c.diferenca)));
        EXPECT_EQ(f->SaldoFinal(), Money::parse(c.moeda) + Money::parse(c.dinheiro) + Money::parse(c.cheque));
        // Feeds the form's own figures to CaixaSaldos::Diferenca, so the test fails when the form
        // and that shared calculation drift apart.
        EXPECT_EQ(CaixaSaldos::Diferenca(f->Gaveta(), f->Creditos(), f->Debitos(), f->SaldoInicial()), Money::parse(c.diferenca));
    }
    // A drawer text that is no number shows the error and keeps the previous figures.
    auto f = Abre();
    f->ac_alterar->trigger();
    // The day of the last case is still stored: 10 + 10 + 10 in the drawer against an opening of
    // 30, a difference of zero. That is the figure that must survive the bad text.
    const Money antes = f->Diferenca();
    f->DBEditMoeda->setText("12x");
    // The three calculations are called one by one because each reports the failure in a label of
    // its own. None of them may let the conversion error out to the caller.
    f->SomarMovimentoGaveta();
    f->CalcularDiferenca();
    f->CalcularSaldoFinal();
    EXPECT_TRUE(f->lblSomaGaveta->text().startsWith("Erro de calculo Somar Gaveta : "));
    EXPECT_TRUE(f->lblDiferenca->text().startsWith("Erro de calculo de Diferença : "));
    EXPECT_TRUE(f->lblSaldoFinal->text().startsWith("Erro de calculo do Saldo Final "));
    EXPECT_EQ(f->Diferenca(), antes);
    f->ac_cancelar->trigger();
}

// Closing one day carries balances forward. The operator's later days, closed or open, get the
// final balance of the day before as opening, and their movement totals and differences are
// computed anew. Days of other operators are left alone.
TEST_F(CaixaForm, ClosingAnEarlierDayRewritesTheLaterDaysInDateOrder)
{
    // Day 1 (two days ago, open), day 2 (yesterday, closed), day 3 (today, open).
    const int d1 = dia(1, kHoje.addDays(-2), "N", "10", "0", "100", "0");
    // The openings of 999 are wrong on purpose: the 100 and 130 expected further down can only
    // come from the carry-forward. The last argument is the stored final balance, here 130, equal
    // to the drawer.
    const int d2 = dia(1, kHoje.addDays(-1), "S", "999", "0", "130", "0", "130");
    const int d3 = dia(1, kHoje, "N", "999", "5", "0", "0");
    movimento(d1, "90", "0");
    movimento(d2, "50", "0");
    movimento(d2, "0", "20", 6);
    const int outro = dia(2, kHoje.addDays(-1), "N", "7");  // another operator's day stays
    auto f = Abre();
    ASSERT_TRUE(cds().Locate("ID", d1));
    f->ac_pad_fecharcaixa->trigger();
    EXPECT_EQ(dialogs->lastText(), "CAIXA FECHADO COM SUCESSO !!!");
    // The success text is a panel and not a message, so mensagens() would not list it.
    EXPECT_EQ(dialogs->shown.back().kind, "panel");
    // The closed day keeps its own opening; a past day closes without a closing time.
    EXPECT_EQ(value("select FECHADO from CAIXA where ID = ?", {d1}).toString().trimmed(), "S");
    EXPECT_EQ(money("select SALDO_INICIAL from CAIXA where ID = ?", {d1}), Money(10));
    EXPECT_EQ(money("select SALDO_FINAL from CAIXA where ID = ?", {d1}), Money(100));
    EXPECT_EQ(money("select CREDITO_MOVIMENTO from CAIXA where ID = ?", {d1}), Money(90));
    // The closed day balances: drawer 100 + debits 0 - credits 90 - opening 10 gives zero.
    EXPECT_TRUE(money("select DIFERENCA from CAIXA where ID = ?", {d1}).isZero());
    EXPECT_TRUE(value("select HORA_FECHAMENTO from CAIXA where ID = ?", {d1}).isNull());
    // Day 2 (closed) opens with day 1's final balance, day 3 with day 2's.
    EXPECT_EQ(money("select SALDO_INICIAL from CAIXA where ID = ?", {d2}), Money(100));
    EXPECT_EQ(money("select CREDITO_MOVIMENTO from CAIXA where ID = ?", {d2}), Money(50));
    EXPECT_EQ(money("select DEBITO_MOVIMENTO from CAIXA where ID = ?", {d2}), Money(20));
    EXPECT_EQ(money("select DIFERENCA from CAIXA where ID = ?", {d2}), Money(0));  // 130 + 20 - 50 - 100
    EXPECT_EQ(value("select FECHADO from CAIXA where ID = ?", {d2}).toString().trimmed(), "S");
    // Day 2 passes on its final balance of 130. That is its drawer money, so the change of its own
    // opening from 999 to 100 does not alter what day 3 receives.
    EXPECT_EQ(money("select SALDO_INICIAL from CAIXA where ID = ?", {d3}), Money(130));
    // Drawer 5 + debits 0 - credits 0 - opening 130 gives -125. The day is still open, yet its
    // stored difference already follows the new opening.
    EXPECT_EQ(money("select DIFERENCA from CAIXA where ID = ?", {d3}), Money(-125));
    EXPECT_EQ(money("select SALDO_INICIAL from CAIXA where ID = ?", {outro}), Money(7));
    // The operator's days from the closed one on are the list, the closed day shown.
    EXPECT_EQ(cds().RecordCount(), 3);
    EXPECT_EQ(cds().FieldByName("ID").AsInteger(), d1);
    // The auxiliary button follows the state of the shown day: reopening is offered once the day
    // is closed.
    EXPECT_EQ(f->btnAuxiliar->defaultAction(), f->ac_pad_reabrircaixa);

    // Closing today's day stores the time, and closing the latest day changes nothing else.
    ASSERT_TRUE(cds().Locate("ID", d3));
    f->ac_pad_fecharcaixa->trigger();
    // Today's day gets the time of the close, 10:20:30, the same time the first test finds in
    // HORA_ABERTURA.
    EXPECT_EQ(value("select HORA_FECHAMENTO from CAIXA where ID = ?", {d3}).toTime(), QTime(10, 20, 30));
    EXPECT_EQ(money("select SALDO_INICIAL from CAIXA where ID = ?", {d2}), Money(100));
}

// The question is the operator's last look at the figures, so its wording and its amounts are
// checked along with the effect of both answers. Expected in the drawer is opening plus credits
// less debits: 100 + 2270 - 100 = 2270.
TEST_F(CaixaForm, ClosingSaysTheCountedDrawerAndTheDifferenceAndNoLeavesTheDayOpen)
{
    // Opening 100, credits 2.270, debits 100: the drawer should hold 2.270,00 and holds nothing.
    const int d = dia(1, kHoje, "N", "100");
    movimento(d, "2270", "0");
    movimento(d, "0", "100", 6);
    auto f = Abre();
    ASSERT_TRUE(cds().Locate("ID", d));
    dialogs->clear();
    // Answers are queued before the action, since the question is asked and answered while
    // trigger() is running.
    dialogs->answers.push_back(int(ModalResult::No));
    f->ac_pad_fecharcaixa->trigger();
    // value(0) gives an empty string when nothing was shown, so a missing question fails the
    // checks below without reading outside the list.
    const QString pergunta = dialogs->texts().value(0);
    EXPECT_TRUE(pergunta.contains("A gaveta não foi contada")) << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains("Soma da Gaveta (contado): R$ 0,00")) << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains("Saldo esperado no Caixa: R$ 2.270,00")) << pergunta.toStdString();
    // Nothing was counted: 0 + 100 debits - 2270 credits - 100 opening gives -2270, and the minus
    // sign stands before the currency symbol.
    EXPECT_TRUE(pergunta.contains("Diferença do Caixa: -R$ 2.270,00")) << pergunta.toStdString();
    EXPECT_EQ(value("select FECHADO from CAIXA where ID = ?", {d}).toString().trimmed(), "N");
    EXPECT_FALSE(dialogs->sawText("CAIXA FECHADO COM SUCESSO !!!"));

    // Counted at 2.271,00 through Alterar: the question names the count and +1,00, and Yes closes.
    f->ac_alterar->trigger();
    // Selecting everything first makes the typed digits replace the present amount; otherwise they
    // would be added to the text already in the field.
    f->DBEditDinheiro->selectAll();
    QTest::keyClicks(f->DBEditDinheiro, "2271");
    f->ac_salvar->trigger();
    dialogs->clear();
    dialogs->answers.push_back(int(ModalResult::Yes));
    f->ac_pad_fecharcaixa->trigger();
    const QString segunda = dialogs->texts().value(0);
    EXPECT_FALSE(segunda.contains("A gaveta não foi contada")) << segunda.toStdString();
    EXPECT_TRUE(segunda.contains("Soma da Gaveta (contado): R$ 2.271,00")) << segunda.toStdString();
    // Now 2271 + 100 - 2270 - 100 gives 1,00 too much. A difference does not prevent the close, it
    // is shown and then stored with the day.
    EXPECT_TRUE(segunda.contains("Diferença do Caixa: R$ 1,00")) << segunda.toStdString();
    EXPECT_EQ(value("select FECHADO from CAIXA where ID = ?", {d}).toString().trimmed(), "S");
    EXPECT_EQ(money("select SALDO_FINAL from CAIXA where ID = ?", {d}), Money(2271));
    EXPECT_EQ(money("select DIFERENCA from CAIXA where ID = ?", {d}), Money(1));
}

// The closing of the day and the carry-forward stand or fall together. A trigger makes the
// rewriting of the third day fail, and the test then looks for traces of the steps that come
// before it in date order.
TEST_F(CaixaForm, AFailureInTheCarryForwardLeavesEveryDayUnchanged)
{
    const int d1 = dia(1, kHoje.addDays(-3), "N", "10", "0", "100", "0");
    const int d2 = dia(1, kHoje.addDays(-2), "S", "1", "0", "5", "0", "5");
    const int d3 = dia(1, kHoje.addDays(-1), "N", "2", "0", "6", "0", "6");
    exec("create exception E_TESTE_CAIXA 'falha de teste'");
    // The trigger fires for d3 only when its opening changes. The carry-forward gives d2 an
    // opening of 100 and d3 one of 5, the final balance of d2, in place of its 2, so the failure
    // comes at the last of the three days. The identifier is pasted into the text because a DDL
    // statement takes no parameters.
    exec(QString("create trigger TR_TESTE_CAIXA for CAIXA before update as begin "
                 "if (new.ID = %1 and new.SALDO_INICIAL <> old.SALDO_INICIAL) then exception E_TESTE_CAIXA; end").arg(d3));
    auto f = Abre();
    ASSERT_TRUE(cds().Locate("ID", d1));
    f->ac_pad_fecharcaixa->trigger();
    EXPECT_TRUE(dialogs->sawText("Processar novos saldos de caixa")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("CAIXA FECHADO COM SUCESSO !!!"));
    EXPECT_EQ(value("select FECHADO from CAIXA where ID = ?", {d1}).toString().trimmed(), "N");
    // The opening of d2 is back at 1 and not at 100: a day rewritten before the failure is undone
    // too.
    EXPECT_EQ(money("select SALDO_INICIAL from CAIXA where ID = ?", {d2}), Money(1));
    EXPECT_EQ(money("select SALDO_INICIAL from CAIXA where ID = ?", {d3}), Money(2));
    // The dataset in memory has to agree with the database again. A day shown as closed would
    // offer reopening for a day that is open.
    EXPECT_EQ(cds().FieldByName("FECHADO").AsString().trimmed(), "N");
    EXPECT_EQ(f->btnAuxiliar->defaultAction(), f->ac_pad_fecharcaixa);
}

// Reopening changes the state of the one day. It keeps the closing time stored earlier and does
// not carry anything into the following days.
TEST_F(CaixaForm, ReopeningNeedsTheSupervisorPasswordAndRecomputesNoLaterDay)
{
    const int d1 = dia(1, kHoje.addDays(-1), "S", "0", "0", "40", "0", "40");
    exec("update CAIXA set HORA_FECHAMENTO = '18:00:00' where ID = ?", {d1});
    // The opening of 3 does not match the 40 that d1 ended with. A carry-forward would turn it
    // into 40, so finding 3 at the end shows that none took place.
    const int d2 = dia(1, kHoje, "N", "3");
    auto f = Abre();
    ASSERT_TRUE(cds().Locate("ID", d1));
    f->AtualizaInfoTelaCadastro();
    EXPECT_EQ(f->btnAuxiliar->defaultAction(), f->ac_pad_reabrircaixa);
    f->ac_pad_reabrircaixa->trigger();  // cancelled
    EXPECT_EQ(value("select FECHADO from CAIXA where ID = ?", {d1}).toString().trimmed(), "S");
    // Two passwords for one action: the wrong one brings the message and a further request, and
    // the second is accepted.
    dialogs->supervisorPasswords = {"errada", kSenha};
    f->ac_pad_reabrircaixa->trigger();
    EXPECT_TRUE(dialogs->sawText("Atenção... Senha Master Inválida."));
    EXPECT_EQ(dialogs->lastText(), "CAIXA REABERTO COM SUCESSO !!!");
    EXPECT_EQ(value("select FECHADO from CAIXA where ID = ?", {d1}).toString().trimmed(), "N");
    EXPECT_EQ(value("select HORA_FECHAMENTO from CAIXA where ID = ?", {d1}).toTime(), QTime(18, 0));
    EXPECT_EQ(money("select SALDO_INICIAL from CAIXA where ID = ?", {d2}), Money(3));
    EXPECT_EQ(f->btnAuxiliar->defaultAction(), f->ac_pad_fecharcaixa);
}

// Another station closes the day after this one read it (or reopens it while the supervisor's
// password is asked): this station's closing or reopening writes nothing over it and says so.
TEST_F(CaixaForm, ADayClosedOrReopenedAtAnotherStationIsNotClosedOrReopenedAgain)
{
    // Opening 10, credits 90 and drawer 100 leave no difference, so the figures alone give no
    // cause to hold back the close.
    const int d1 = dia(1, kHoje, "N", "10", "0", "100", "0");
    movimento(d1, "90", "0");
    // A connection of its own stands for the other station, so its updates are not part of what
    // this station writes or takes back.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_caixa");
    // ASSERT_TRUE returns without a value, which is why the lambda must be void. A failure leaves
    // the lambda only and the test goes on.
    auto naOutra = [&](const QString& sql) {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    };
    auto f = Abre();
    ASSERT_TRUE(cds().Locate("ID", d1));
    f->AtualizaInfoTelaCadastro();
    // Runs after the form has read the day. The values 77 and 09:00 differ from what this station
    // would write, 100 and 10:20:30, so an overwrite would show in either column.
    naOutra(QStringLiteral("update CAIXA set FECHADO = 'S', SALDO_FINAL = 77, HORA_FECHAMENTO = '09:00:00' where ID = %1").arg(d1));
    dialogs->clear();
    f->ac_pad_fecharcaixa->trigger();
    EXPECT_FALSE(dialogs->sawText("CAIXA FECHADO COM SUCESSO !!!")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(money("select SALDO_FINAL from CAIXA where ID = ?", {d1}), Money(77));
    EXPECT_EQ(value("select HORA_FECHAMENTO from CAIXA where ID = ?", {d1}).toTime(), QTime(9, 0));
    // After the refusal the dataset shows the day as the other station left it, closed.
    EXPECT_EQ(cds().FieldByName("FECHADO").AsString().trimmed(), "S");

    // Reopened at the other station while this one asks the supervisor's password.
    ASSERT_TRUE(cds().Locate("ID", d1));
    f->AtualizaInfoTelaCadastro();
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    // Runs while the password is being asked, so the row changes after the form has read the day
    // and before it writes. The opening of 12 marks the other station's version, which must still
    // be there at the end.
    dialogs->onSupervisor = [&] {
        naOutra(QStringLiteral("update CAIXA set FECHADO = 'N', SALDO_INICIAL = 12 where ID = %1").arg(d1));
    };
    f->ac_pad_reabrircaixa->trigger();
    dialogs->onSupervisor = nullptr;
    EXPECT_FALSE(dialogs->sawText("CAIXA REABERTO COM SUCESSO !!!")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(money("select SALDO_INICIAL from CAIXA where ID = ?", {d1}), Money(12));
}

// Another station posts 50,00 into the day while this one asks whether to close it on the
// figures it showed (opening 10, credits 90, drawer 100: no difference). The day is not closed
// on figures that leave that money out: the operator is told, the day stays open and shows
// the 50,00; asked again, it closes with credits 140,00 and a difference of -50,00.
TEST_F(CaixaForm, AMovementPostedElsewhereDuringTheClosingQuestionIsNotLeftOutOfTheClosedDay)
{
    // The movement gives the credits of 90. Drawer 100 - 90 - opening 10 comes to zero, which is
    // the difference the first question shows.
    const int d = dia(1, kHoje, "N", "10", "0", "100", "0");
    movimento(d, "90", "0");
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_fechamento");
    auto f = Abre();
    ASSERT_TRUE(cds().Locate("ID", d));
    dialogs->clear();
    dialogs->answers.push_back(int(ModalResult::Yes));
    // Makes the handler post its movement once, however many questions are asked, and lets the
    // test confirm that it ran.
    bool postado = false;
    // Called with the text of the question before the queued Yes is used, which puts the insert
    // between the figures the operator saw and the close. Other questions are let through by their
    // text.
    dialogs->onQuestion = [&](const QString& texto) {
        if (postado || !texto.contains("Deseja fechar o Caixa ?")) return;
        postado = true;
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(QStringLiteral("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, "
                                          "DESCRICAO, NUM_DOCUMENTO, VALOR_CREDITO, VALOR_DEBITO, TIPO) values "
                                          "(gen_id(GEN_CAIXA_MOVIMENTO_ID, 1), 1, %1, 5, '%2', 'OUTRA', 'DOC', 50, 0, 'C')")
                               .arg(d)
                               .arg(QDateTime(kHoje, QTime(10, 0)).toString(Qt::ISODate).replace('T', ' '))))
            << q.lastError().text().toStdString();
    };
    f->ac_pad_fecharcaixa->trigger();
    // Without this check an open day could simply mean that the question never came up and nothing
    // was posted.
    ASSERT_TRUE(postado);
    EXPECT_EQ(value("select FECHADO from CAIXA where ID = ?", {d}).toString().trimmed(), "N");
    EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("CAIXA FECHADO COM SUCESSO !!!"));
    // The form has read the movements again: its 90 plus the 50 from the other station.
    EXPECT_EQ(f->lblCreditoMovimento->text(), "R$ 140,00");
    dialogs->onQuestion = nullptr;
    dialogs->clear();
    dialogs->answers.push_back(int(ModalResult::Yes));
    f->ac_pad_fecharcaixa->trigger();
    // The second question is asked on the new figures, 100 + 0 - 140 - 10 = -50, and the close
    // then stores that same difference.
    EXPECT_TRUE(dialogs->texts().value(0).contains("Diferença do Caixa: -R$ 50,00")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(value("select FECHADO from CAIXA where ID = ?", {d}).toString().trimmed(), "S");
    EXPECT_EQ(money("select CREDITO_MOVIMENTO from CAIXA where ID = ?", {d}), Money(140));
    EXPECT_EQ(money("select DIFERENCA from CAIXA where ID = ?", {d}), Money(-50));
    dialogs->onQuestion = nullptr;
}

// All four movement buttons are refused on a closed day. Comparing the complete list of texts with
// the one warning also shows that no question came before or after it.
TEST_F(CaixaForm, MovementsOfAClosedDayAreRefusedBeforeTheDialog)
{
    dia(1, kHoje, "S");
    auto f = Abre();
    for (QPushButton* b : {f->sbInserirCredito, f->sbInserirDebito, f->sbAlterarLancamento, f->sbExluirLancamento}) {
        dialogs->clear();
        b->click();
        EXPECT_EQ(dialogs->texts(), QStringList({"Atenção...\nO Caixa esta fechado, não é permitido movimenta-lo."}))
            << b->objectName().toStdString();
    }
    // Altering the closed day is refused too.
    dialogs->clear();
    f->ac_alterar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO Caixa se encontra FECHADO, para altera-lo o mesmo tem que ser reaberto.");
    EXPECT_EQ(cds().State(), TDataSetState::dsBrowse);
}

// Every insert or delete of a movement also stores the totals of its day, so the CAIXA row is
// right without a separate save. The test goes through a credit, a debit, the list filter and a
// deletion on one day.
TEST_F(CaixaForm, ACreditAndADebitStoreTheDaysFiguresWithTheMovement)
{
    const int id = dia(1, kHoje, "N", "20", "0", "50", "0");
    auto f = Abre();
    f->PaginaExtra->setCurrentWidget(f->tsMovimentacao);
    // Typed in small letters and looked up in capitals below, so the check covers the conversion
    // to upper case as well.
    respondeMovimento("recebimento avulso", "rc 1", 5, "45,00");
    f->sbInserirCredito->click();
    EXPECT_EQ(dialogs->lastText(), "Registro inserido com sucesso.");
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ? and TIPO = 'C' and DESCRICAO = 'RECEBIMENTO AVULSO' "
                    "and NUM_DOCUMENTO = 'RC 1' and ID_PLANO_CONTA = 5",
                    {id}),
              1);
    EXPECT_EQ(value("select DATA_HORA from CAIXA_MOVIMENTO where ID_CAIXA = ?", {id}).toDateTime(),
              QDateTime(kHoje, QTime(10, 20, 30)));
    EXPECT_EQ(money("select CREDITO_MOVIMENTO from CAIXA where ID = ?", {id}), Money(45));
    EXPECT_EQ(money("select DIFERENCA from CAIXA where ID = ?", {id}), Money(-15));  // 50 - 45 - 20
    // The final balance is the money in the drawer, 50. A movement changes the difference and
    // leaves this figure as it was.
    EXPECT_EQ(money("select SALDO_FINAL from CAIXA where ID = ?", {id}), Money(50));

    // The debit dialog offers no credit account nor grouping level.
    dialogs->onShowModal = [](QDialog* d) {
        auto* m = qobject_cast<TfCadCaixaMovimento*>(d);
        m->show();
        QStringList itens;
        for (int i = 0; i < m->cboPlanoContas->count(); ++i) itens << m->cboPlanoContas->itemText(i);
        EXPECT_EQ(itens, QStringList({"", "DESPESAS", "RESULTADO"}));
        EXPECT_EQ(m->windowTitle(), "Movimento de Caixa ( Débito )");
        m->edtDescricao->setText("PAGAMENTO");
        m->edtNumDocumento->setText("P1");
        m->cboPlanoContas->setCurrentIndex(m->cboPlanoContas->findData(6));
        // The first press with zero is refused and the dialog stays open, so the same dialog can
        // then be given 5,00 and saved.
        m->editValor->setText("0");
        m->bbGravar->click();
        m->editValor->setText("5,00");
        m->bbGravar->click();
        return m->result();
    };
    f->sbInserirDebito->click();
    EXPECT_TRUE(dialogs->sawText("Atenção.. O campo Valor deve ser maior ou diferente de zero ( 0 )."));
    EXPECT_EQ(money("select DEBITO_MOVIMENTO from CAIXA where ID = ?", {id}), Money(5));
    EXPECT_EQ(f->LQuantidade->text(), "2");
    EXPECT_EQ(f->LTotalMovCreditos->text(), "R$ 45,00");
    EXPECT_EQ(f->LTotalMovDebitos->text(), "R$ 5,00");
    const QStringList ins = logs("I");
    // One entry for the credit and one for the debit. The day itself was inserted by SQL and
    // leaves none.
    ASSERT_EQ(ins.size(), 2);
    EXPECT_TRUE(ins[0].startsWith("Caixa_Movimento:")) << ins[0].toStdString();

    // The list filter narrows the list, not the totals.
    exec("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO) "
         "values (900, 1, ?, 5, 'BANCO', 0, 0, 'C')",
         {id});
    // The day has three movements by now. This choice lists one of them and the next choice two,
    // while the total of credits stays at 45,00 in the filtered list. The inserted row carries
    // zero amounts, so it does not disturb the totals.
    f->cboxFiltroCaixaExtrato->setCurrentIndex(2);
    f->sbFiltroCaixaExtrato->click();
    EXPECT_EQ(f->LQuantidade->text(), "1");
    EXPECT_EQ(f->LTotalMovCreditos->text(), "R$ 45,00");
    f->cboxFiltroCaixaExtrato->setCurrentIndex(1);
    f->sbFiltroCaixaExtrato->click();
    EXPECT_EQ(f->LQuantidade->text(), "2");

    // Deleting a movement asks, needs the password, and stores the figures again.
    ASSERT_TRUE(DMClient2->cdsCaixa_Movimento->Locate("TIPO", "D"));
    // The deletion needs both a Yes and the supervisor's password, so both are queued before the
    // click.
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    f->sbExluirLancamento->click();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_TRUE(money("select DEBITO_MOVIMENTO from CAIXA where ID = ?", {id}).isZero());
    ASSERT_EQ(logs("D").size(), 1);
    EXPECT_TRUE(logs("D")[0].startsWith("Caixa_Movimento:"));
}

// With this PDV row in place new identifiers are negative, for days and for movements alike. Code
// that takes a positive identifier as the sign of a stored record would fail here.
TEST_F(CaixaForm, AConnectedDefaultTerminalGivesNewDaysAndMovementsNegativeIdentifiers)
{
    // The row is inserted, or updated if it is there already; MATCHING names the columns that
    // decide which. It has to be in place before the new day asks for its identifier.
    exec("update or insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 1) matching (ID, ID_EMPRESA)");
    auto f = Abre();
    f->ac_incluir->trigger();
    const int id = cds().FieldByName("ID").AsInteger();
    EXPECT_LT(id, 0);
    f->ac_salvar->trigger();
    EXPECT_EQ(count("CAIXA where ID = ?", {id}), 1);
    f->PaginaExtra->setCurrentWidget(f->tsMovimentacao);
    respondeMovimento("SANGRIA", "S1", 6, "3");
    f->sbInserirDebito->click();
    // The day has a single movement at this point, so the query without a further condition finds
    // the right one.
    const int mov = value("select ID from CAIXA_MOVIMENTO where ID_CAIXA = ?", {id}).toInt();
    EXPECT_LT(mov, 0);
    // Editing keeps the identifier.
    respondeMovimento("SANGRIA 2", "S1", 6, "4");
    f->sbAlterarLancamento->click();
    EXPECT_EQ(dialogs->lastText(), "Registro Alterado com sucesso.");
    EXPECT_EQ(value("select ID from CAIXA_MOVIMENTO where ID_CAIXA = ?", {id}).toInt(), mov);
    EXPECT_EQ(money("select VALOR_DEBITO from CAIXA_MOVIMENTO where ID = ?", {mov}), Money(4));
}

// The movements and their day are deleted as one unit, in success and in failure alike. A second
// day and the movement with identifier 0 show that nothing outside the chosen day is touched.
TEST_F(CaixaForm, DeletingADayTakesItsMovementsWithItInOneStep)
{
    const int id = dia(1, kHoje, "N");
    movimento(id, "10", "0");
    movimento(id, "0", "4", 6);
    const int outro = dia(1, kHoje.addDays(-1), "S");
    movimento(outro, "1", "0");
    exec(korva::test::TotaisDoDiaDeCaixa({outro}));
    auto f = Abre();
    ASSERT_TRUE(cds().Locate("ID", id));
    // No password is queued, which counts as a cancelled request, and the day must still be there.
    f->ac_excluir->trigger();  // no password: nothing
    EXPECT_EQ(count("CAIXA where ID = ?", {id}), 1);
    dialogs->supervisorPasswords = {kSenha};
    dialogs->answers = {IDYES};
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(count("CAIXA where ID = ?", {id}), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ?", {id}), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ?", {outro}), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = 0"), 1);
    // One audit entry for the whole deletion: the two movements that went with the day add none of
    // their own.
    ASSERT_EQ(logs("D").size(), 1);

    // A failing delete of the day keeps its movements.
    exec("create exception E_TESTE_DIA 'falha de teste'");
    // Lets the delete of the day itself fail, the point where its movements could already be gone.
    // The exception is created first because the trigger names it.
    exec(QString("create trigger TR_TESTE_DIA for CAIXA before delete as begin if (old.ID = %1) then exception E_TESTE_DIA; end")
             .arg(outro));
    ASSERT_TRUE(cds().Locate("ID", outro));
    dialogs->supervisorPasswords = {kSenha};
    dialogs->answers = {IDYES};
    f->ac_excluir->trigger();
    EXPECT_EQ(count("CAIXA where ID = ?", {outro}), 1);
    // The movement is still there, so its deletion was undone together with the failed one.
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ?", {outro}), 1);
}

// A day holding the money of a sale or of a receivable's payment is not deleted: the document
// would stay closed or settled with its money gone from the cash book.
TEST_F(CaixaForm, ADayHoldingADocumentsMoneyIsNotDeleted)
{
    // The link row below is what marks the movement as a receipt's money. No receipt 55 is
    // inserted, so the refusal has to follow from the link alone.
    const int id = dia(1, kHoje, "N");
    const int mov = movimento(id, "120", "0");
    exec("insert into CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
         "values (55, ?, 1, 5, ?, 120)",
         {mov, id});
    auto f = Abre();
    ASSERT_TRUE(cds().Locate("ID", id));
    // Password and Yes are both at hand, so the day cannot survive merely because an answer was
    // lacking.
    dialogs->supervisorPasswords = {kSenha};
    dialogs->answers = {IDYES};
    f->ac_excluir->trigger();
    EXPECT_EQ(count("CAIXA where ID = ?", {id}), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {mov}), 1);
    EXPECT_TRUE(dialogs->sawText("Este Caixa possui movimentos de vendas (cupons).")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso."));
}

// The period, the status and the operator narrow the list. By default it goes back five days and
// holds the logged-in user's days: of the four stored, the one nine days old and the one of user 2
// fall out, which leaves 2.
TEST_F(CaixaForm, TheListFollowsPeriodStatusAndTheAuditorsUserFilter)
{
    dia(1, kHoje, "N");
    dia(1, kHoje.addDays(-2), "S");
    dia(1, kHoje.addDays(-9), "S");
    dia(2, kHoje, "N");
    auto f = Abre();
    EXPECT_EQ(f->dtInicio->date(), kHoje.addDays(-5));
    EXPECT_EQ(f->LQtdCaixa->text(), "2");
    EXPECT_FALSE(f->cboxFiltroUsuario->isVisibleTo(f.get()));
    f->cboxFiltro->setCurrentIndex(2);
    f->bbLocalizar->click();
    EXPECT_EQ(f->LQtdCaixa->text(), "1");
    // A start of tomorrow lies after the end date. The search is refused and the list keeps the
    // one day it had.
    f->dtInicio->setDate(kHoje.addDays(1));
    f->bbLocalizar->click();
    EXPECT_EQ(dialogs->lastText(), "A data inicial deve ser menor ou igual a data final.");
    EXPECT_EQ(f->LQtdCaixa->text(), "1");

    // A cash auditor sees the user filter and may list every operator's days, read only.
    exec("update USUARIO set AUDITOR_CAIXA = 'S' where PKIDUSUARIO = 1");
    FormBaseHooks::Usuario() = [] { TUsuarioForm u; u.ID = 1; u.Nome = "ADMINISTRADOR"; u.AuditaCaixa = true; return u; };
    // A second form, because the filter's visibility shown by the first one dates from before the
    // user became an auditor. Both work on the same dataset.
    auto a = Abre();
    EXPECT_TRUE(a->cboxFiltroUsuario->isVisibleTo(a.get()));
    EXPECT_EQ(a->cboxFiltroUsuario->itemText(0), "Agrupar caixas");
    const int dois = a->cboxFiltroUsuario->findText("CAIXA DOIS");
    // Entry 0 is the grouping choice, so an operator found by name must stand after it. A name
    // that is not found gives -1 and fails here too.
    ASSERT_GT(dois, 0);
    a->cboxFiltroUsuario->setCurrentIndex(dois);
    a->bbLocalizar->click();
    EXPECT_EQ(a->LQtdCaixa->text(), "1");
    EXPECT_EQ(DMClient2->cdsCaixa->FieldByName("ID_USUARIO").AsInteger(), 2);
    // Showing everybody's days removes the insert action and the user filter. The box is clicked
    // and not set by code, so that its click handling runs as it does for an operator.
    a->chkMostrarTodos->click();
    EXPECT_FALSE(a->ac_incluir->isVisible());
    EXPECT_FALSE(a->cboxFiltroUsuario->isVisibleTo(a.get()));
    a->bbLocalizar->click();
    // Two days of user 1 and one of user 2. The day from nine days ago is outside the period for
    // everybody.
    EXPECT_EQ(a->LQtdCaixa->text(), "3");
    a->chkMostrarTodos->click();
    EXPECT_TRUE(a->ac_incluir->isVisible());
}

// The posting routine used by other modules and this form must agree on what a closed day is. The
// form closes the day, the routine refuses to post into it, the form reopens it and the same
// posting goes through.
TEST_F(CaixaForm, TheCashDayRuleRefusesPostingsIntoADayTheFormClosed)
{
    const int id = dia(1, kHoje, "N");
    auto f = Abre();
    ASSERT_TRUE(cds().Locate("ID", id));
    f->ac_pad_fecharcaixa->trigger();
    dialogs->clear();
    // The caller is stopped by EAbort after the operator has been told in a panel. The count below
    // confirms that nothing was written before the exception.
    EXPECT_THROW(DMClient2->VincularAOCaixa(1, 1, 5, QDateTime(kHoje, QTime(15, 0)), "RECEBIMENTO", "1", "C", Money(10), Money()),
                 EAbort);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "panel");
    EXPECT_TRUE(dialogs->shown[0].text.startsWith("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!"))
        << dialogs->shown[0].text.toStdString();
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ?", {id}), 0);
    // Reopened, the day takes the posting; recomputing shows it.
    dialogs->supervisorPasswords = {kSenha};
    f->ac_pad_reabrircaixa->trigger();
    EXPECT_GT(DMClient2->VincularAOCaixa(1, 1, 5, QDateTime(kHoje, QTime(15, 0)), "RECEBIMENTO", "1", "C", Money(10), Money()), 0);
    // The posting went to the database without passing through the form, so the form shows the 10
    // only after it has computed its figures again.
    f->sbRecalcular->click();
    EXPECT_EQ(f->Creditos(), Money(10));
}

// Two cases of the posting routine. With the treasury cash book switched off a missing day is
// opened on the spot; with a day whose identifier is 0 the operator may settle without a cash
// movement, which leaves an audit entry instead.
TEST_F(CaixaForm, WithoutATreasuryCashBookAPostingOpensTheDayAndTheSettlementWithoutMovementAuditsIt)
{
    exec("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N' where ID_EMPRESA = 1");
    // The setting was changed by SQL, so the configuration held in memory must be loaded again
    // before the posting can see it.
    ConfigGerais::Carrega(1);
    const int mov = DMClient2->VincularAOCaixa(1, 1, 5, QDateTime(kHoje, QTime(15, 0)), "RECEBIMENTO", "1", "C", Money(10), Money());
    EXPECT_GT(mov, 0);
    EXPECT_EQ(count("CAIXA where ID <> 0 and ID_USUARIO = 1 and DATA = ? and FECHADO = 'N'", {kHoje}), 1);
    auto f = Abre();
    EXPECT_EQ(f->LQtdCaixa->text(), "1");
    f->AtualizaInfoTelaCadastro();
    EXPECT_EQ(f->Creditos(), Money(10));

    // A day whose identifier is 0: Yes and the password settle without a movement.
    exec("delete from CAIXA_MOVIMENTO where ID = 0");
    // The movement with identifier 0 was deleted first, then the day, so that the row inserted
    // next can take the identifier 0.
    exec("delete from CAIXA where ID = 0");
    exec("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) values (0, 1, 2, ?, 'T', 'N')", {kHoje});
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    // Zero is the return value for a settlement without a movement, so a caller cannot take the
    // result as a valid movement identifier without checking it.
    EXPECT_EQ(DMClient2->VincularAOCaixa(2, 1, 5, QDateTime(kHoje, QTime(15, 0)), "RECEBIMENTO", "2", "C", Money(3), Money()), 0);
    const QStringList b = logs("B");
    ASSERT_EQ(b.size(), 1);
    EXPECT_TRUE(b[0].startsWith("Não Movimentou o Caixa: | ID_EMPRESA=1")) << b[0].toStdString();
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = 0 and ID <> 0"), 0);
}

// One bank account and one cash day serve all the reports. The day is stored without a final
// balance, so the general total equals the bank's 70,00 although the drawer holds 30.
TEST_F(CaixaForm, TheReportsPrintTheDayItsMovementsAndThePeriod)
{
    const int id = dia(1, kHoje, "N", "0", "0", "30", "0");
    movimento(id, "30", "0");
    exec("insert into BANCO (ID, CODIGO, NOME) values (1, 1, 'BANCO TESTE')");
    exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA, CORRENTISTA) values (1, 1, 1, '1', '2', 'X')");
    exec("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (1, ?, 70)", {kHoje});
    // The reconciled deposit that balance comes from, a month before the period printed.
    exec("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, "
         "ID_PLANO_CONTA, CONCILIADO) values (1, 1, ?, 'ABERTURA', 'DEPOSITO', 70, 0, 0, 'S')",
         {kHoje.addMonths(-1)});
    auto f = Abre();
    QStringList textos;
    // The preview is accepted at once and its texts are copied out, so each report leaves its
    // content in the same list. A dialog of another kind does not touch that list.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) textos = p->document().texts();
        return int(QDialog::Accepted);
    };
    f->ac_imprimir->trigger();
    EXPECT_TRUE(textos.contains("Caixa")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("Valores para Conferencia do Caixa :")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("30,00")) << textos.join('|').toStdString();  // the drawer's money
    // Printing works on the same dataset as the list, so afterwards the list must be whole and
    // without a filter.
    EXPECT_EQ(cds().RecordCount(), 1);
    EXPECT_FALSE(cds().Filtered());
    f->PaginaExtra->setCurrentWidget(f->tsConciliacao);
    EXPECT_EQ(f->lblTotalBanco->text(), "R$ 70,00");
    EXPECT_EQ(f->lblTotalGeral->text(), "R$ 70,00");  // the day's stored final balance is 0
    f->sbRelConciliacao->click();
    EXPECT_TRUE(textos.contains("R$ 70,00")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("BANCO TESTE")) << textos.join('|').toStdString();  // the account's line
    EXPECT_TRUE(textos.contains("70,00")) << textos.join('|').toStdString();
    f->PaginaExtra->setCurrentWidget(f->tsMovimentacao);
    f->sbRelMovimentoCaixa->click();
    EXPECT_TRUE(textos.contains("Caixa do dia : 12/05/2026")) << textos.join('|').toStdString();
    f->sbRelCaixaPeriodo->click();
    EXPECT_TRUE(textos.contains("Relação de Caixa"));
    // The period is the form's default one, from five days before today, 07/05, up to 12/05.
    EXPECT_TRUE(textos.contains("Período de : 07/05/2026 à 12/05/2026")) << textos.join('|').toStdString();
}

// A receipt cancelled at the point of sale is no sale of the day: changing the day shows the
// same takings its saving stores, so the drawer is counted against the right total.
TEST_F(CaixaForm, ChangingADayLeavesOutAReceiptCancelledAtThePointOfSale)
{
    // Two receipts of the same operator on the same day, differing in amount and in PDV_CANCELADO.
    // Counting both would give 130, counting the cancelled one alone 80.
    const int id = dia(1, kHoje, "N");
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (951, 'ZDINHEIRO', 'S')");
    int n = 810;
    for (const auto& [cancelado, valor] : {std::pair{"N", "50"}, std::pair{"S", "80"}}) {
        ++n;
        exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
             "ID_ECF, DATA, HORA, TOTALLIQUIDO, TIPO_OPERACAO, DT_CAIXA, PDV_CANCELADO, VALIDADO) "
             "values (?, 1, 1, 1, 1, 1, '5.102', 1, 1, ?, '10:00', ?, 'C', ?, ?, 'S')",
             {n, kHoje, valor, kHoje, QString::fromLatin1(cancelado)});
        exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (?, ?, 1, 951, ?, ?)",
             {n, n, valor, kHoje});
        // The sale's item of its total.
        for (const QString& t : korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {n})) exec(t);
    }
    auto f = Abre();
    f->bbLocalizar->click();
    ASSERT_TRUE(cds().Locate("ID", id));
    f->ac_alterar->trigger();
    ASSERT_TRUE(f->cdsVendas->Locate("DESCRICAO", "ZDINHEIRO"));
    EXPECT_EQ(f->cdsVendas->FieldByName("VALORPAGTO").AsMoney(), Money(50));
    // The total label is checked beside the line of the payment type, as the cancelled 80 must be
    // missing from both.
    EXPECT_EQ(f->lblTotalVenda->text(), "Total Venda : R$ 50,00");
    f->ac_cancelar->trigger();
}

// A sale of 120,00 paid with 150,00 in cash (change 30,00) on a day still open: the form and
// the period summary count the 120,00 the drawer kept, and the summary shows the open day's
// figures as they stand, not those of its last save.
TEST_F(CaixaForm, AnOpenDayCountsASaleWithChangeAtWhatTheDrawerKept)
{
    // Credits of 120 and debits of 15 are entered as movements and not stored in the day's own
    // columns, so a summary reading the last saved figures would not show them.
    const int id = dia(1, kHoje, "N", "10", "0", "200", "0");
    movimento(id, "120", "0");
    movimento(id, "0", "15", 6);
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S') matching (ID)");
    exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
         "ID_ECF, DATA, DT_CAIXA, HORA, TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO, VALORFINAL, VALORRECEBIDO, TROCO, "
         "TOTALTROCA, TIPO_OPERACAO, VALIDADO, PDV_CANCELADO) values (1, 1, 1, 1, 1, 1, '5.102', 1, 1, ?, ?, '09:00:00', 120, 0, "
         "0, 120, 120, 150, 30, 0, 'C', 'S', 'N')",
         {kHoje, kHoje});
    // The payment row holds the 150 handed over, and the receipt holds the change of 30. Adding up
    // payments alone would give 150 in place of 120.
    exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (1, 1, 1, 1, 150, ?)", {kHoje});
    for (const QString& t : korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {1})) exec(t);
    auto f = Abre();
    f->AtualizaInfoTelaCadastro();
    EXPECT_EQ(f->lblTotalVenda->text(), "Total Venda : R$ 120,00");
    EXPECT_EQ(f->lblFaturamentoDinheiro->text(), "R$ 120,00");

    QStringList textos;
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) textos = p->document().texts();
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(f->sbRelCaixaPeriodo, Qt::LeftButton);
    ASSERT_TRUE(textos.contains("Relação de Caixa")) << textos.join('|').toStdString();
    // Opening 10, drawer 200, credits 120, debits 15, takings 120: difference 200 + 15 - 120 - 10.
    const int i = textos.indexOf("10,00");
    // indexOf gives -1 when the opening is not printed. The test stops here, as the seven cells
    // below are counted from that position.
    ASSERT_GE(i, 0) << textos.join('|').toStdString();
    // The opening 10,00 is followed by drawer, credits, debits, takings, difference and final
    // balance. The difference is 200 + 15 - 120 - 10 = 85. The extra parentheses keep the commas
    // of the braces from splitting the macro's arguments.
    EXPECT_EQ(textos.mid(i, 7), (QStringList{"10,00", "200,00", "120,00", "15,00", "120,00", "85,00", "200,00"}))
        << textos.join('|').toStdString();
}

}  // namespace

namespace {

// The cash day with the money of settled titles in it: a receivable paid in cash, a payable
// paid in cash and a payable paid through the bank (its zero trace in the day).
class CaixaComPagamentos : public pagar_teste::PagarTest {
protected:
    // Opens the form with the same steps as CaixaForm. This fixture derives from PagarTest and so
    // does not inherit that method.
    std::unique_ptr<TfCaixa> abre()
    {
        auto f = std::make_unique<TfCaixa>();
        f->SetNameMenuAction("ac_mov_caixa_tesouraria");
        f->resize(1366, 768);
        f->show();
        return f;
    }
};

// A movement that is a settled title's money is that payment's: deleting it would leave the
// receivable settled with nothing in the cash (and takes a payable's payment row with it, its
// payable still counted paid), changing it would make the cash and the payment disagree. Both
// are refused before the question, the password or the dialog; a movement typed by hand
// still goes.
TEST_F(CaixaComPagamentos, AMovementThatIsAPaymentsMoneyIsNeitherDeletedNorChanged)
{
    lancamento(kConta, kHoje, "500.00", "0");
    const int r = receber(kHoje);
    BaixaReceber::Pagamento pr = pagamento(r, kHoje, kHoje);
    pr.valor = Money::parse("100.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pr)) << mensagens().join('|').toStdString();
    const int p1 = pagar(kHoje, "30.00"), p2 = pagar(kHoje, "50.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(p1, kHoje, kHoje, "30.00")));
    // Changed between the two payables, so the first one is settled in cash and the second through
    // the bank account.
    destinos = {1};
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamentoPagar(p2, kHoje, kHoje, "50.00")));
    const int dia = value("select ID from CAIXA where ID <> 0 and ID_USUARIO = 1").toInt();
    ASSERT_NE(dia, 0);
    const int avulso = movimento(dia, "20", "0");
    // Receivable 100, payable 30, the zero trace of the bank payment and the 20 entered by hand.
    // All four amounts differ, which lets the loop find a movement by its amount.
    ASSERT_EQ(count("CAIXA_MOVIMENTO where ID_CAIXA = ?", {dia}), 4);

    auto f = abre();
    ASSERT_TRUE(DMClient2->cdsCaixa->Locate("ID", dia));
    f->PaginaExtra->setCurrentWidget(f->tsMovimentacao);
    f->AtualizaInfoTelaCadastro();
    TClientDataSet& mov = *DMClient2->cdsCaixa_Movimento;
    // The zero case matters most here: the movement carries no money, yet it belongs to a payment
    // and is protected like the other two.
    for (const char* credito : {"100.00", "30.00", "0"}) {
        SCOPED_TRACE(credito);
        const int id = value("select ID from CAIXA_MOVIMENTO where ID_CAIXA = ? and VALOR_CREDITO + VALOR_DEBITO = ?",
                             {dia, QString::fromLatin1(credito)})
                           .toInt();
        ASSERT_TRUE(mov.Locate("ID", id));
        dialogs->clear();
        dialogs->answers = {IDYES};
        dialogs->supervisorPasswords = {kSenha};
        f->sbExluirLancamento->click();
        ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(dialogs->lastText().startsWith("Atenção...\nEste movimento é o dinheiro de ")) << dialogs->lastText().toStdString();
        // The queued password is still unused, which proves that the refusal came before it was
        // asked for.
        EXPECT_EQ(dialogs->supervisorPasswords.size(), 1u) << "refused before the password";
        EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {id}), 1);
        ASSERT_TRUE(mov.Locate("ID", id));
        dialogs->clear();
        bool abriu = false;
        // Replaces the fixture's handler to note whether a dialog opens at all. It is put back at
        // the end of each turn, so the next steps meet the usual answers again.
        dialogs->onShowModal = [&](QDialog*) { abriu = true; return int(QDialog::Rejected); };
        f->sbAlterarLancamento->click();
        EXPECT_FALSE(abriu) << "refused before the dialog";
        EXPECT_TRUE(dialogs->lastText().startsWith("Atenção...\nEste movimento é o dinheiro de ")) << dialogs->lastText().toStdString();
        dialogs->onShowModal = [this](QDialog* d) { return conduz(d); };
    }
    // All payment rows are still there after three refused deletions and three refused changes.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 2);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);

    // The counter-check: a movement without a payment behind it can still be deleted with the same
    // answers, so the refusals above do not come from a general block.
    ASSERT_TRUE(mov.Locate("ID", avulso));
    dialogs->clear();
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    f->sbExluirLancamento->click();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {avulso}), 0);
}

}  // namespace

namespace {

// While the operator is asked whether to delete a cash day that holds no document's money,
// another station settles a receivable into that day. The day is not deleted with that money:
// the payment, its movement and the day stay, and the operator is told why.
TEST_F(CaixaComPagamentos, ADayThatTookAPaymentAtAnotherStationDuringTheQuestionIsNotDeleted)
{
    const int r = receber(kHoje);
    // max() over no rows is null, and coalesce turns that into 0, so the query always returns a
    // number that tells whether a day exists.
    const int d = value("select coalesce(max(ID), 0) from CAIXA where ID <> 0 and ID_USUARIO = 1 and DATA = ?", {kHoje}).toInt();
    // Uses today's day if there is one and inserts it otherwise, since a second day on the same
    // date would break the rule of one day for each operator and date.
    const int dia = d ? d : [&] {
        const int id = DMServer->GenID("CAIXA");
        exec("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO, SALDO_INICIAL, MOEDA, DINHEIRO, "
             "CHEQUE_AVISTA, SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, DIFERENCA, HORA_ABERTURA) "
             "values (?, 1, 1, ?, 'T', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, '08:00:00')",
             {id, kHoje});
        return id;
    }();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_exclusao_caixa");
    auto f = abre();
    ASSERT_TRUE(DMClient2->cdsCaixa->Locate("ID", dia));
    // Holds the identifier of the movement from the other station and also tells whether the
    // handler has run, zero meaning not yet. Inside this test it hides the fixture method of the
    // same name.
    int movimento = 0;
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    dialogs->answers = {IDYES};
    dialogs->onQuestion = [&](const QString& texto) {
        if (movimento || !texto.contains("Deseja realmente excluir")) return;
        QSqlQuery q(outra);
        // The identifier is fetched before the inserts because two rows need it: the movement and
        // the payment that refers to it. RDB$DATABASE has exactly one row, so the generator
        // advances once.
        ASSERT_TRUE(q.exec("select gen_id(GEN_CAIXA_MOVIMENTO_ID, 1) from RDB$DATABASE") && q.next());
        movimento = q.value(0).toInt();
        ASSERT_TRUE(q.exec(QStringLiteral("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, "
                                          "DESCRICAO, NUM_DOCUMENTO, VALOR_CREDITO, VALOR_DEBITO, TIPO) values "
                                          "(%1, 1, %2, 5, current_timestamp, 'MARIA', 'VENC', 100, 0, 'C')")
                               .arg(movimento)
                               .arg(dia)))
            << q.lastError().text().toStdString();
        // This row is what turns the new movement into a receivable's money. Without it the
        // movement would be like one typed by hand, which goes together with its day.
        ASSERT_TRUE(q.exec(QStringLiteral("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
                                          "ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) "
                                          "values (gen_id(GEN_LANCAMENTO_A_RECEBER_PG_ID, 1), %1, 1, 1, 1, 1, %2, %3, current_date, 100)")
                               .arg(r)
                               .arg(movimento)
                               .arg(dia)))
            << q.lastError().text().toStdString();
        // Completes the settlement as the other station would store it, so that losing the
        // movement would leave the receivable counted as paid.
        ASSERT_TRUE(q.exec(QStringLiteral("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 100, QTD_PAGTOS = 1 where ID = %1").arg(r)))
            << q.lastError().text().toStdString();
    };
    f->ac_excluir->trigger();
    dialogs->onQuestion = nullptr;
    // Shows that the question was asked and the payment posted in time. Otherwise the day's
    // survival would say nothing about the race between the two stations.
    ASSERT_NE(movimento, 0);
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << dialogs->texts().join('|').toStdString();
    // The check on documents has to hold at the moment of the deletion and not only before the
    // question, since the day was free of such money when the operator was asked.
    EXPECT_TRUE(dialogs->lastText().startsWith("Atenção...\nEste Caixa possui movimentos de ")) << dialogs->lastText().toStdString();
    EXPECT_EQ(count("CAIXA where ID = ?", {dia}), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {movimento}), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {r}), 1);
}

}  // namespace
