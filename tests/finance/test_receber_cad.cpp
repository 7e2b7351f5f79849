// The receivable entry dialog.
#include "tests/finance/ReceberFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include "finance/uLancamentosAReceberCad.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"
#include "platform/Screenshot.h"
#include "shell/base/DBControls.h"

using namespace receber_teste;

namespace {

// Works the receivable entry dialog through its widgets and checks both the dialog's answer and
// what reached the database. A test prepares a TfLancamentosAReceberCad, either for a new row with
// bInserir and id_cliente, or for an edit after SelecionarLancamento_Receber_PorID has loaded the
// row. It hands the dialog to mostra with a lambda that types and clicks, then reads bConfirmar,
// the recorded message texts and the stored columns. For an edit the row is loaded before the
// dialog is built.
class ReceberCad : public ReceberTest {
protected:
    // Installs a handler in outro and then asks for the dialog to be shown modally. The handler
    // shows it without blocking, runs age on it and returns its result, so the lambda's clicks
    // happen while the dialog is on screen.
    void mostra(TfLancamentosAReceberCad& dlg, const std::function<void(TfLancamentosAReceberCad&)>& age)
    {
        outro = [&](QDialog* d) {
            auto* m = qobject_cast<TfLancamentosAReceberCad*>(d);
            if (!m) return int(QDialog::Accepted);
            m->show();
            QCoreApplication::processEvents();
            age(*m);
            QCoreApplication::processEvents();
            // A QDialog's result starts at 0, the value of Rejected, so a dialog that refused to
            // save and was not accepted hands back a rejection.
            const int r = m->result();
            m->hide();
            return r;
        };
        Dialogs().ShowModal(&dlg);
    }
    static void digita(TDBEdit* e, const QString& t)
    {
        e->setText(t);
        // QLineEdit::setText does not emit textEdited, which Qt keeps for typing by the user, so
        // the signal is sent by hand for the slots connected to it.
        emit e->textEdited(t);
    }
};

TEST_F(ReceberCad, TheSixChecksComeInOrderAndANewOneIsSaved)
{
    TfLancamentosAReceberCad dlg;
    dlg.bInserir = true;
    dlg.id_cliente = kCliente;
    QStringList vistas;
    mostra(dlg, [&](TfLancamentosAReceberCad& m) {
        EXPECT_EQ(m.edtNumNota->text(), "0");
        EXPECT_EQ(m.edtVencimento->date(), kHoje);
        // These three fields open with acceptable values, so they are emptied to make their checks
        // fail. The value, document type and salesperson already fail as the dialog opens them.
        digita(m.edtNumNota, "");
        digita(m.edtParcela, "");
        digita(m.edtParcelaDe, "");
        // Position matters: entry n repairs the field that check n complains about. Two entries
        // swapped would make the same message appear twice in vistas.
        const std::vector<std::function<void()>> corrige = {
            [&] { digita(m.edtNumNota, "0"); },
            [&] { digita(m.edtParcela, "3"); },
            [&] { digita(m.edtParcelaDe, "2"); },
            [&] { digita(m.edtValor, "250,00"); },
            [&] { m.loockupTipoDocumento->setCurrentIndex(m.loockupTipoDocumento->findData(1)); },
            [&] { m.lookupVendedor->setCurrentIndex(m.lookupVendedor->findData(kVendedor)); },
        };
        // Each pass meets one more check: the first click stops at the note number, which is then
        // repaired, the second stops at the installment, and so on for six refused clicks.
        for (const auto& c : corrige) {
            m.bbGravar->click();
            vistas << dialogs->lastText();
            c();
        }
        SaveScreenshot(&m, "receber_cad");
        m.bbGravar->click();
    });
    EXPECT_EQ(vistas, QStringList({
                          QString("Atenção... \nO campo \"Nº Cupom / Nota\" deve conter no minimo zero ( 0 )."),
                          QString("Atenção... \nO campo \"Parcela\" deve conter no minimo um ( 1 )."),
                          QString("Atenção... \nO campo \"Parcela de\" deve conter no minimo um ( 1 )."),
                          QString("Atenção... \nO campo \"Valor\" deve ser maior que zero ( 0 )."),
                          QString("Atenção... \nO campo \"Tipo de Documento\" deve ser preenchido."),
                          QString("Atenção... \nO campo \"Nome Vendedor\" deve ser preenchido."),
                      }));
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    // With no connected terminal set up by the test the new ID is positive; the next test covers
    // the negative case.
    EXPECT_GT(dlg.iID, 0);
    EXPECT_EQ(money("select VALOR from LANCAMENTO_A_RECEBER where ID = ?", {dlg.iID}), Money::parse("250.00"));
    EXPECT_EQ(value("select PARCELA from LANCAMENTO_A_RECEBER where ID = ?", {dlg.iID}).toInt(), 3);
    EXPECT_EQ(value("select TIPO_LANCAMENTO from LANCAMENTO_A_RECEBER where ID = ?", {dlg.iID}).toString().trimmed(), "M");
    EXPECT_EQ(value("select ID_CLIENTE from LANCAMENTO_A_RECEBER where ID = ?", {dlg.iID}).toInt(), kCliente);
    EXPECT_EQ(logs("I").size(), 1);
}

TEST_F(ReceberCad, AConnectedTerminalGivesANewOneANegativeIDAndAnEditKeepsTheFees)
{
    // Must be stored before the dialog saves, because the sign of the new ID depends on it.
    // Matching on the key lets the statement work whether or not the row exists already.
    exec("update or insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 1) matching (ID, ID_EMPRESA)");
    TfLancamentosAReceberCad dlg;
    dlg.bInserir = true;
    dlg.id_cliente = kCliente;
    mostra(dlg, [&](TfLancamentosAReceberCad& m) {
        // Only what a new entry lacks is filled in; the note number and installments keep the
        // values the dialog proposes.
        digita(m.edtValor, "80,00");
        m.loockupTipoDocumento->setCurrentIndex(m.loockupTipoDocumento->findData(1));
        m.lookupVendedor->setCurrentIndex(m.lookupVendedor->findData(kVendedor));
        m.bbGravar->click();
    });
    ASSERT_TRUE(dlg.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_LT(dlg.iID, 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {dlg.iID}), 1);

    const int id = receber(kHoje);
    // The fees are written straight to the row and never typed in the dialog, so finding 50.00
    // after the edit shows that saving did not reset them.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_HONORARIOS = 50 where ID = ?", {id});
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PorID(id, 1));
    TfLancamentosAReceberCad ed;
    ed.bInserir = false;
    mostra(ed, [&](TfLancamentosAReceberCad& m) {
        digita(m.edtNumDocumento, "NOVO");
        m.bbGravar->click();
    });
    ASSERT_TRUE(ed.bConfirmar) << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select NUM_DOCUMENTO from LANCAMENTO_A_RECEBER where ID = ?", {id}).toString(), "NOVO");
    EXPECT_EQ(money("select TOTAL_HONORARIOS from LANCAMENTO_A_RECEBER where ID = ?", {id}), Money::parse("50.00"));
    EXPECT_FALSE(value("select DATA_ALT from LANCAMENTO_A_RECEBER where ID = ?", {id}).isNull());
}

// The lowest accepted value is what was received less the charges in it: 300.00 - 20.00 = 280.00.
// One cent less is refused and the limit itself is accepted.
TEST_F(ReceberCad, AnEditCannotLowerTheValueBelowWhatWasReceived)
{
    const int id = receber(kHoje);  // 1000.00
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 300, TOTAL_JUROS = 20, QTD_PAGTOS = 1 where ID = ?", {id});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}));
    // The refused value goes first, while the row still holds 1000.00; the accepted one changes
    // the stored value for good.
    for (const auto& [valor, aceito] : {std::pair{"279,99", false}, std::pair{"280,00", true}}) {
        SCOPED_TRACE(valor);
        ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PorID(id, 1));
        TfLancamentosAReceberCad ed;
        ed.bInserir = false;
        mostra(ed, [&](TfLancamentosAReceberCad& m) {
            digita(m.edtValor, valor);
            m.bbGravar->click();
        });
        EXPECT_EQ(ed.bConfirmar, aceito) << mensagens().join('|').toStdString();
        if (!aceito)
            EXPECT_EQ(dialogs->lastText(),
                      "Atenção... \nO campo \"Valor\" não pode ser menor do que o já recebido (300,00) menos os acréscimos.");
        EXPECT_EQ(total(id, "VALOR"), Money::parse(aceito ? "280.00" : "1000.00"));
    }
}

// Another station pays the receivable, or changes it, while this station's entry dialog shows it:
// what is typed here is not written over it; the dialog says so and shows the row as stored.
TEST_F(ReceberCad, AnEditOfAReceivablePaidOrChangedAtAnotherStationIsNotWritten)
{
    const int id = receber(kHoje);  // 1000.00
    // A separate connection makes the change come from outside the one the dialog works on, as
    // another station's would.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_receber_cad");
    const struct {
        const char* naOutra;
        const char* valorFinal;
    } casos[] = {
        {"update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 900, QTD_PAGTOS = 1 where ID = %1", "1000.00"},
        {"update LANCAMENTO_A_RECEBER set VALOR = 800 where ID = %1", "800.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.naOutra);
        // Puts the row back before each case, since the first one leaves 900 paid and the second
        // must start with nothing paid.
        exec("update LANCAMENTO_A_RECEBER set VALOR = 1000, TOTAL_PAGO = 0, QTD_PAGTOS = 0 where ID = ?", {id});
        ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PorID(id, 1));
        TfLancamentosAReceberCad ed;
        ed.bInserir = false;
        dialogs->clear();
        mostra(ed, [&](TfLancamentosAReceberCad& m) {
            // The other station writes between the loading of the row and the click on save, so
            // the dialog is holding the old figures at that moment.
            QSqlQuery q(outra);
            ASSERT_TRUE(q.exec(QString::fromLatin1(c.naOutra).arg(id))) << q.lastError().text().toStdString();
            // Against the row as loaded, with nothing received, 500,00 is not too low, so the
            // refusal has to come from the changed row.
            digita(m.edtValor, "500,00");
            m.bbGravar->click();
        });
        EXPECT_FALSE(ed.bConfirmar) << mensagens().join('|').toStdString();
        EXPECT_TRUE(dialogs->sawText(TDataSetProvider::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
        EXPECT_EQ(total(id, "VALOR"), Money::parse(c.valorFinal));
        // A refused edit must not leave an update entry in the log either.
        EXPECT_EQ(count("LOG where ACAO = 'U'"), 0);
    }
}

}  // namespace

namespace {

// A receivable the bank holds keeps the value and due date the bank advanced on (the batch's
// title value, the days of its interest): an edit of either is refused; its notes still change.
TEST_F(ReceberCad, AnAnticipatedReceivableKeepsItsValueAndDueDate)
{
    const int id = receber(kHoje.addDays(30));
    // The advance agrees with the receivable: value 1000, due in 30 days, and 3 percent of 1000
    // gives the 30 of interest.
    exec("insert into LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, "
         "DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS, VALOR_TITULO) values (?, 1, 1, ?, ?, 30, 3, 30, 1000)",
         {id, kConta, kHoje});
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ?", {id});
    // Each case makes one change only, so a refusal can be blamed on that field. The date and
    // notes widgets emit their change signals from the setters, so nothing is emitted by hand.
    const struct { const char* nome; std::function<void(TfLancamentosAReceberCad&)> muda; bool aceito; } casos[] = {
        {"value", [](TfLancamentosAReceberCad& m) { digita(m.edtValor, "800,00"); }, false},
        {"due date", [](TfLancamentosAReceberCad& m) { m.edtVencimento->setDate(kHoje.addDays(40)); }, false},
        {"notes", [](TfLancamentosAReceberCad& m) { m.memObs->setPlainText("ANTECIPADO NO BANCO"); }, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PorID(id, 1));
        TfLancamentosAReceberCad ed;
        ed.bInserir = false;
        dialogs->clear();
        mostra(ed, [&](TfLancamentosAReceberCad& m) {
            c.muda(m);
            m.bbGravar->click();
        });
        EXPECT_EQ(ed.bConfirmar, c.aceito) << mensagens().join('|').toStdString();
        if (!c.aceito)
            EXPECT_EQ(dialogs->lastText(),
                      "Atenção... \nEste lançamento está antecipado ao banco: seu valor e seu vencimento não podem ser alterados.");
        // Checked after the accepted case too: saving the notes must leave the value and the due
        // date as they were.
        EXPECT_EQ(total(id, "VALOR"), Money::parse("1000.00"));
        EXPECT_EQ(value("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID = ?", {id}).toDate(), kHoje.addDays(30));
    }
}

}  // namespace
