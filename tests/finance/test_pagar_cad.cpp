// The instalments of a supplier bill and the payable entry dialog.
#include "tests/finance/PagarFixture.h"

#include "platform/Formats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "finance/ParcelasPagar.h"
#include "finance/uLancamentosAPagarCad.h"
#include "platform/Screenshot.h"
#include "shell/base/DBControls.h"

using namespace pagar_teste;

namespace {

// Renders the due dates in the dd/MM/yyyy form the tables below use, so a whole run is compared at
// once and a mismatch prints both lists.
QStringList Datas(const QList<ParcelasPagar::Parcela>& l)
{
    QStringList s;
    for (const auto& p : l) s << p.vencimento.toString("dd/MM/yyyy");
    return s;
}
// Two decimals with a dot, as in "33.34". The length of the list counts too: a missing or extra
// instalment fails the comparison.
QStringList Valores(const QList<ParcelasPagar::Parcela>& l)
{
    QStringList s;
    for (const auto& p : l) s << p.valor.toSqlText(2);
    return s;
}

// Runs the generator without a dialog or database. Each case fixes the split, the steps between
// dates, or the refusal, and the names of the cases appear in the failure messages.
TEST(ParcelasPagar, ValuesAndDueDates)
{
    // The short February shows that the default step is 30 days and not a month: 31/01 plus 30
    // days is 02/03, and 30 more is 01/04.
    const QDate jan31(2027, 1, 31);  // 2027 is a common year
    // The share is rounded to the cent and the first instalment absorbs the difference. 100.00 in
    // three is 33.33 each, 99.99 in all, so the first gets 33.34. 200.00 in three is 66.67 each,
    // 200.01 in all, so the first gets 66.66. With a fixed day the step starts from the previous
    // adjusted date: 31/01 steps to 02/03 and moves to 31/03, which steps to 30/04 and stays
    // there, as April has no 31.
    const struct Caso {
        const char* nome;
        int n;
        const char* valor;
        bool dividir;
        QDate vencimento;
        bool fixar;
        // Steps from a payment form; an empty list means 30 days each. The first number is not
        // added to the given date: 11/06 with {30, 30, 30, 30} starts on 11/06 itself. With {0,
        // 20} and a fixed day, 15/01 plus 20 days is 04/02, moved to 15/02. Numbers beyond the
        // count are ignored, but too few give an empty result.
        QList<int> dias;
        QStringList valores;
        QStringList datas;
    } casos[] = {
        {"split: the first takes the remainder", 3, "100.00", true, jan31, false, {}, {"33.34", "33.33", "33.33"},
         {"31/01/2027", "02/03/2027", "01/04/2027"}},
        {"not split: the whole value each", 3, "100.00", false, jan31, false, {}, {"100.00", "100.00", "100.00"},
         {"31/01/2027", "02/03/2027", "01/04/2027"}},
        {"fixed day, a missing 31 keeps the stepped date", 3, "90.00", true, jan31, true, {}, {"30.00", "30.00", "30.00"},
         {"31/01/2027", "31/03/2027", "30/04/2027"}},
        {"split rounding up", 3, "200.00", true, jan31, false, {}, {"66.66", "66.67", "66.67"},
         {"31/01/2027", "02/03/2027", "01/04/2027"}},
        {"payment form days, the first number gave the first date", 3, "60.00", true, QDate(2026, 6, 11), false,
         {30, 30, 30, 30}, {"20.00", "20.00", "20.00"}, {"11/06/2026", "11/07/2026", "10/08/2026"}},
        {"a form list shorter than the count is refused", 4, "10.00", false, QDate(2026, 6, 1), false, {10, 5}, {}, {}},
        {"fixed day with the form's steps", 2, "10.00", false, QDate(2026, 1, 15), true, {0, 20},
         {"10.00", "10.00"}, {"15/01/2026", "15/02/2026"}},
        {"one instalment", 1, "99.99", true, jan31, true, {}, {"99.99"}, {"31/01/2027"}},
    };
    for (const Caso& c : casos) {
        ParcelasPagar::Entrada e;
        e.quantidade = c.n;
        e.valor = Money::parse(c.valor);
        e.dividir = c.dividir;
        e.vencimento = c.vencimento;
        e.fixarDia = c.fixar;
        e.diasForma = c.dias;
        const auto l = ParcelasPagar::Gera(e);
        EXPECT_EQ(Valores(l), c.valores) << c.nome;
        EXPECT_EQ(Datas(l), c.datas) << c.nome;
        // The total is checked apart from the list, so a wrong expected value in the table cannot
        // hide a lost or added cent.
        Money soma;
        for (const auto& p : l) soma += p.valor;
        // Holds for split cases only. Unsplit, each instalment carries the whole value, so three
        // of 100.00 sum to 300.00.
        if (c.dividir) EXPECT_EQ(soma, e.valor) << c.nome;
    }
    // A count of zero gives an empty list, not a division by zero.
    EXPECT_TRUE(ParcelasPagar::Gera(ParcelasPagar::Entrada{0, Money(10), true, jan31}).isEmpty());
}

// A value too small to split into the instalments would leave one of them with nothing
// (0,02 in three: 0,00, 0,01, 0,01): refused, no instalment made; one cent a piece goes.
TEST(ParcelasPagar, AValueThatLeavesAnInstalmentWithNothingIsNotSplit)
{
    // 0.01 in two fails whichever way the half cent is rounded: one of the two ends up with 0.00.
    // A single instalment takes the value whole, so 0.02 in one is accepted.
    const struct { const char* valor; int n; bool aceito; } casos[] = {
        {"0.02", 3, false}, {"0.01", 2, false}, {"0.03", 3, true}, {"0.02", 1, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " in " + std::to_string(c.n));
        ParcelasPagar::Entrada e;
        e.quantidade = c.n;
        e.valor = Money::parse(c.valor);
        e.dividir = true;
        e.vencimento = QDate(2026, 6, 1);
        QList<ParcelasPagar::Parcela> l;
        QString erro;
        // This overload reports the refusal through its result and fills the message; the list is
        // only meaningful when it gives true.
        EXPECT_EQ(ParcelasPagar::Gera(e, l, erro), c.aceito);
        if (c.aceito) {
            for (const auto& p : l) EXPECT_GT(p.valor, Money());
        } else {
            EXPECT_TRUE(l.isEmpty());
            // The message quotes the value in screen format and the count asked for, so the user
            // sees which pair was refused.
            EXPECT_EQ(erro, QString("Atenção...\rO valor de R$ %1 não se divide em %2 parcelas: alguma ficaria sem valor.")
                                .arg(FormatCurr("#,##0.00", e.valor))
                                .arg(c.n));
        }
    }
}

// ---------------------------------------------------------------- the dialog

class PagarCad : public PagarTest {
protected:
    // The payment forms are added on top of what the base set-up prepares, so PagarTest::SetUp has
    // to come first.
    void SetUp() override
    {
        PagarTest::SetUp();
        // The list holds four numbers for three instalments on purpose: a form may have more days
        // than its count, and the surplus is left unused.
        exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, GERACREDIARIO, "
             "ATIVO, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (1, 1, '4X 30', 'N', 3, '30/30/30/30/', '2026-01-01', 'S', 'S', 'S', 1)");
        // A form with the single step 0 and GERACREDIARIO 'N'. Choosing it sets the count to 5 but
        // supplies no steps.
        exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, GERACREDIARIO, "
             "ATIVO, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (2, 1, 'A VISTA 5', 'N', 5, '0/', '2026-01-01', 'N', 'S', 'S', 1)");
    }
    // Shows the entry dialog, lets `age` fill it and press Gravar; gives bConfirmar.
    bool entra(bool inserir, const std::function<void(TfLancamentosAPagarCad&)>& age)
    {
        // A new dialog for each call, so nothing typed in one turn of a loop reaches the next.
        TfLancamentosAPagarCad dlg;
        dlg.bPagar_Baixar = false;
        dlg.bInserir = inserir;
        dlg.id_fornecedor = kFornecedor;
        dlg.LNomeFantasia->setText("FORNEC");
        // The hook has to be in place before ShowModal, which hands it the dialog. It captures by
        // reference, so it is meant for the dialogs opened during this call.
        outro = [&](QDialog* d) {
            auto* m = qobject_cast<TfLancamentosAPagarCad*>(d);
            // Other dialogs that reach the hook are simply accepted; `age` sees the entry dialog
            // alone.
            if (!m) return int(QDialog::Accepted);
            // The dialog is really shown because the tests use isVisible to tell a refused save,
            // which leaves it open, from a finished one.
            m->show();
            QCoreApplication::processEvents();
            age(*m);
            QCoreApplication::processEvents();
            const int r = m->result();
            m->hide();
            return r;
        };
        Dialogs().ShowModal(&dlg);
        return dlg.bConfirmar;
    }
    // Fills what a valid entry needs beyond the dialog's own defaults; `valor` is typed as on
    // screen, with a comma. It overwrites the count and the due date, so call it before
    // cboFormasExit, or the values taken from the payment form are lost.
    static void preenche(TfLancamentosAPagarCad& m, const char* valor, int n, const QDate& venc)
    {
        m.edtValor->setText(QString::fromLatin1(valor));
        m.edtParcelaDe->setText(QString::number(n));
        m.edtVencimento->setDate(venc);
        m.edtNumDocumento->setText("DOC-9");
        // The type is chosen by its ID in the item data, not by position. If ID 2 is not in the
        // list, findData gives -1 and nothing is selected, which the empty list test relies on.
        m.loockupTipoDocumento->setCurrentIndex(m.loockupTipoDocumento->findData(2));
    }
    // One line for each stored payable, in instalment order, leaving out the fixture's own payable
    // 500. "1/3 31/01/2027 33.34 p6 DOC-9 f77 ND" reads as instalment and count, due date, value,
    // account, document, supplier, then the authorisation flag N and the entry type D.
    QStringList parcelas()
    {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        // The database turns VALOR into text, so the stored decimals are compared as they are and
        // not through a floating-point number.
        q.exec("select PARCELA, PARCELA_DE, DT_VENCIMENTO, cast(VALOR as varchar(20)), ID_PLANO_CONTA, NUM_DOCUMENTO, "
               "ID_FORNECEDOR, IND_AUTORIZACAO, TIPO_LANCAMENTO from LANCAMENTO_A_PAGAR where ID <> 500 order by PARCELA");
        while (q.next())
            l << QString("%1/%2 %3 %4 p%5 %6 f%7 %8%9")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toDate().toString("dd/MM/yyyy"),
                          q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                          q.value(7).toString().trimmed(), q.value(8).toString().trimmed());
        return l;
    }
};

// The same entry with and without the split: 100,00 in three is stored as 33.34, 33.33 and 33.33,
// or as 100.00 three times.
TEST_F(PagarCad, ThreeInstalmentsSplitOrNotAreStoredWithTheFixedAccount)
{
    for (bool dividir : {true, false}) {
        // Clears the rows of the previous turn, which would otherwise be listed beside the new
        // ones.
        exec("delete from LANCAMENTO_A_PAGAR");
        ASSERT_TRUE(entra(true, [&](TfLancamentosAPagarCad& m) {
            EXPECT_EQ(m.cboPlanoContas->currentData().toInt(), 6) << "the fixed payables account";
            preenche(m, "100,00", 3, QDate(2027, 1, 31));
            m.chkDividir->setChecked(dividir);
            m.bbGravar->click();
        })) << mensagens().join('|').toStdString();
        const QString v = dividir ? "33.33" : "100.00";
        EXPECT_EQ(parcelas(), QStringList({"1/3 31/01/2027 " + (dividir ? QString("33.34") : v) + " p6 DOC-9 f77 ND",
                                           "2/3 02/03/2027 " + v + " p6 DOC-9 f77 ND", "3/3 01/04/2027 " + v + " p6 DOC-9 f77 ND"}));
    }
    // A stored entry leaves a log of kind V. The failure test below expects that log to be empty
    // when nothing was stored.
    EXPECT_FALSE(logs("V").isEmpty());
}

// With the setting at S the dialog proposes the supplier's account 9 in place of the fixed 6, and
// that account reaches each instalment.
TEST_F(PagarCad, AFixedDayOfMonthAndTheSuppliersOwnAccount)
{
    exec("update FORNECEDOR set ID_PLANO_CONTA = 9 where ID = 77");
    configura("UTILIZAR_PLANO_CONTA_FORNEC", "S");
    ASSERT_TRUE(entra(true, [&](TfLancamentosAPagarCad& m) {
        EXPECT_EQ(m.cboPlanoContas->currentData().toInt(), 9);
        preenche(m, "10,00", 3, QDate(2027, 1, 31));
        // The day 31 is kept where the month has it: 31/01, 31/03, then 30/04. The split box is
        // left alone, so each instalment is the full 10.00.
        m.chkFixarDia->setChecked(true);
        m.bbGravar->click();
    })) << mensagens().join('|').toStdString();
    EXPECT_EQ(parcelas(), QStringList({"1/3 31/01/2027 10.00 p9 DOC-9 f77 ND", "2/3 31/03/2027 10.00 p9 DOC-9 f77 ND",
                                       "3/3 30/04/2027 10.00 p9 DOC-9 f77 ND"}));
}

// The form brings three values to the entry: the count, the first due date and the steps between
// the others. The typed 90,00 is split over them.
TEST_F(PagarCad, APaymentFormGivesTheCountTheFirstDateAndTheSteps)
{
    ASSERT_TRUE(entra(true, [&](TfLancamentosAPagarCad& m) {
        EXPECT_FALSE(m.cboFormas->isVisibleTo(&m));
        m.chkUsarFormas->setChecked(true);
        EXPECT_TRUE(m.cboFormas->isVisibleTo(&m));
        // The list shows the string of days, not the form's description.
        EXPECT_EQ(m.cboFormas->itemText(m.cboFormas->findData(1)), "30/30/30/30/");
        // Count 1 and today's date are typed first so that the later checks prove the form
        // replaced both.
        preenche(m, "90,00", 1, kHoje);
        m.chkDividir->setChecked(true);
        m.cboFormas->setCurrentIndex(m.cboFormas->findData(1));
        // Selecting an item in code does not move the focus, so the handler for leaving the field
        // is called directly.
        m.cboFormasExit();
        EXPECT_EQ(m.edtParcelaDe->text(), "3");
        EXPECT_EQ(m.edtVencimento->date(), kHoje.addDays(30));
        SaveScreenshot(&m, "contas_a_pagar_cad");
        m.bbGravar->click();
    })) << mensagens().join('|').toStdString();
    // The first 30 was spent on the first date, 12/05 plus 30 days. The next two steps give 11/07
    // and 10/08.
    EXPECT_EQ(parcelas(), QStringList({"1/3 11/06/2026 30.00 p6 DOC-9 f77 ND", "2/3 11/07/2026 30.00 p6 DOC-9 f77 ND",
                                       "3/3 10/08/2026 30.00 p6 DOC-9 f77 ND"}));
}

// The form promises three instalments but lists two days. Choosing it still sets the count to 3;
// the refusal comes at the save, which leaves the dialog open.
TEST_F(PagarCad, AFormWithFewerDaysThanInstalmentsIsRefusedAndNothingIsWritten)
{
    exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, GERACREDIARIO, "
         "ATIVO, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (3, 1, '3X CURTA', 'N', 3, '30/60/', '2026-01-01', 'S', 'S', 'S', 1)");
    EXPECT_FALSE(entra(true, [&](TfLancamentosAPagarCad& m) {
        m.chkUsarFormas->setChecked(true);
        preenche(m, "90,00", 1, kHoje);
        m.chkDividir->setChecked(true);
        m.cboFormas->setCurrentIndex(m.cboFormas->findData(3));
        m.cboFormasExit();
        EXPECT_EQ(m.edtParcelaDe->text(), "3");
        m.bbGravar->click();
        EXPECT_TRUE(m.isVisible());
    }));
    // The text comes from the same function the sales instalments use, given the days, the two
    // found and the three needed.
    EXPECT_EQ(dialogs->lastText(), ParcelasVenda::MensagemPrazos("30/60/", 2, 3));
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID <> 500"), 0);
}

// Form 4 belongs to company 2. It is listed only with the setting at N; S and a blank setting both
// keep it out, while the company's own form 1 is listed in all three turns.
TEST_F(PagarCad, AnotherCompanysPaymentFormIsOfferedAndReadOnlyWhenTheSettingIsN)
{
    exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, GERACREDIARIO, "
         "ATIVO, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (4, 2, 'OUTRA 2X', 'N', 2, '10/10/', '2026-01-01', 'S', 'S', 'S', 1)");
    for (const char* valor : {"N", "S", ""}) {
        SCOPED_TRACE(valor);
        const bool outra = QString::fromLatin1(valor) == "N";
        configura("VER_FORMPAGTO_EMPRESA", QString::fromLatin1(valor));
        exec("delete from LANCAMENTO_A_PAGAR where ID <> 500");
        entra(true, [&](TfLancamentosAPagarCad& m) {
            EXPECT_GE(m.cboFormas->findData(1), 0);
            EXPECT_EQ(m.cboFormas->findData(4) >= 0, outra);
            // With the form out of the list there is nothing to choose, so the dialog is cancelled
            // and the later checks are skipped.
            if (!outra) {
                m.bbCancelar->click();
                return;
            }
            m.chkUsarFormas->setChecked(true);
            preenche(m, "20,00", 1, kHoje);
            m.chkDividir->setChecked(true);
            m.cboFormas->setCurrentIndex(m.cboFormas->findData(4));
            m.cboFormasExit();
            EXPECT_EQ(m.edtParcelaDe->text(), "2");
            EXPECT_EQ(m.edtVencimento->date(), kHoje.addDays(10));
            m.bbGravar->click();
        });
        // 12/05 plus 10 days is 22/05, and 10 more is 01/06; 20,00 is split into two of 10.00.
        if (outra)
            EXPECT_EQ(parcelas(), QStringList({"1/2 22/05/2026 10.00 p6 DOC-9 f77 ND", "2/2 01/06/2026 10.00 p6 DOC-9 f77 ND"}));
    }
}

// The form leaves the date alone and ListaIntervalo empty, so the save falls back to steps of 30
// days: 12/05 and 11/06.
TEST_F(PagarCad, AFormWithoutInstalmentsSetsTheCountOnly)
{
    ASSERT_TRUE(entra(true, [&](TfLancamentosAPagarCad& m) {
        preenche(m, "10,00", 1, kHoje);
        m.chkUsarFormas->setChecked(true);
        m.cboFormas->setCurrentIndex(m.cboFormas->findData(2));
        m.cboFormasExit();
        EXPECT_EQ(m.edtParcelaDe->text(), "5");
        EXPECT_EQ(m.edtVencimento->date(), kHoje);
        EXPECT_TRUE(m.ListaIntervalo.isEmpty());
        // A count typed after the form was chosen wins over the form's 5.
        m.edtParcelaDe->setText("2");
        m.bbGravar->click();
    }));
    EXPECT_EQ(parcelas(), QStringList({"1/2 12/05/2026 10.00 p6 DOC-9 f77 ND", "2/2 11/06/2026 10.00 p6 DOC-9 f77 ND"}));
}

// Each case starts from a valid entry and spoils one field, so the message can only come from that
// field's check.
TEST_F(PagarCad, TheChecksStopTheSaveWithTheirMessage)
{
    const struct { const char* nome; std::function<void(TfLancamentosAPagarCad&)> estraga; const char* texto; } casos[] = {
        {"note", [](TfLancamentosAPagarCad& m) { m.edtNumNota->setText(""); }, "O campo \"Nº Cupom / Nota\" deve conter no minimo zero ( 0 )."},
        {"instalment", [](TfLancamentosAPagarCad& m) { m.edtParcela->setText("0"); }, "O campo \"Parcela\" deve conter no minimo um ( 1 )."},
        {"count", [](TfLancamentosAPagarCad& m) { m.edtParcelaDe->setText(""); }, "O campo \"Parcela de\" deve conter no minimo um ( 1 )."},
        {"value", [](TfLancamentosAPagarCad& m) { m.edtValor->setText("0"); }, "O campo \"Valor\" deve ser maior que zero ( 0 )."},
        {"type", [](TfLancamentosAPagarCad& m) { m.loockupTipoDocumento->setCurrentIndex(0); }, "O campo \"Tipo de Documento\" deve ser preenchido."},
        {"account", [](TfLancamentosAPagarCad& m) { m.cboPlanoContas->setCurrentIndex(0); }, "O campo \"Plano de Contas\" deve ser preenchido."},
    };
    for (const auto& c : casos) {
        // Without this the last text of the previous case could pass for this one's.
        dialogs->clear();
        EXPECT_FALSE(entra(true, [&](TfLancamentosAPagarCad& m) {
            // Filling comes before spoiling; the other way round, the valid values would overwrite
            // the bad one in the count, value and type cases.
            preenche(m, "10,00", 2, kHoje);
            c.estraga(m);
            m.bbGravar->click();
            EXPECT_TRUE(m.isVisible()) << c.nome;
        })) << c.nome;
        EXPECT_EQ(dialogs->lastText(), "Atenção... \n" + QString::fromUtf8(c.texto)) << c.nome;
        EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID <> 500"), 0) << c.nome;
    }
}

// A document type or an account refused over a list with nothing to offer goes on with where
// the main window registers it (with rows in the list, the test above: the refusal alone).
TEST_F(PagarCad, AnEmptyTypeOrAccountListSaysWhereItIsRegistered)
{
    // The cases run on the same data, so the accounts are still out of the list in the second
    // turn. The message about the type there also shows that the type is checked before the
    // account.
    const struct { const char* esvazia; const char* texto; } casos[] = {
        {"update PLANO_CONTA set SINAL = '+'",
         "O campo \"Plano de Contas\" deve ser preenchido.\nCadastre em Pré Cadastros > Plano de Contas."},
        // The payables go first: a document type they name cannot be deleted.
        {"execute block as begin delete from LANCAMENTO_A_PAGAR_PG; delete from LANCAMENTO_A_PAGAR; "
         "delete from TIPODOCUMENTO; end",
         "O campo \"Tipo de Documento\" deve ser preenchido.\nCadastre em Pré Cadastros > Tipo de Documento."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esvazia);
        exec(QString::fromLatin1(c.esvazia));
        dialogs->clear();
        EXPECT_FALSE(entra(true, [&](TfLancamentosAPagarCad& m) {
            preenche(m, "10,00", 2, kHoje);
            m.bbGravar->click();
            EXPECT_TRUE(m.isVisible());
        }));
        EXPECT_EQ(dialogs->lastText(), "Atenção... \n" + QString::fromUtf8(c.texto));
        EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID <> 500"), 0);
    }
}

// The instalments are stored all together or not at all. The first row is accepted by the database
// before the second fails, so a count of zero proves that it was undone.
TEST_F(PagarCad, AFailureAtTheSecondInstalmentStoresNone)
{
    // The exception must exist before the trigger that names it can be created.
    exec("create exception E_TESTE_LP 'falha do teste'");
    exec("create trigger TR_TESTE_LP for LANCAMENTO_A_PAGAR before insert as begin "
         "if (new.PARCELA = 2) then exception E_TESTE_LP; end");
    EXPECT_FALSE(entra(true, [&](TfLancamentosAPagarCad& m) {
        preenche(m, "100,00", 3, kHoje);
        m.bbGravar->click();
        EXPECT_TRUE(m.isVisible());
    }));
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID <> 500"), 0);
    EXPECT_TRUE(logs("V").isEmpty());
}

// An edit changes the one payable that is loaded: it keeps its place as 2 of 4, and the split and
// the payment forms are not shown.
TEST_F(PagarCad, AnEditNeverGeneratesInstalments)
{
    const int id = pagar(kHoje);
    exec("update LANCAMENTO_A_PAGAR set PARCELA = 2, PARCELA_DE = 4, SERIE_NOTA = '' where ID = ?", {id});
    // The dialog is given no ID; it edits the payable that this call loads into DMClient2, so the
    // selection has to come before entra.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Pagar_ID(id));
    ASSERT_TRUE(entra(false, [&](TfLancamentosAPagarCad& m) {
        EXPECT_FALSE(m.chkDividir->isVisibleTo(&m));
        EXPECT_FALSE(m.cboFormas->isVisibleTo(&m));
        // The payable's own account 9 is shown, not the fixed 6 proposed for a new entry.
        EXPECT_EQ(m.cboPlanoContas->currentData().toInt(), 9);
        m.edtValor->setText("150,00");
        m.edtVencimento->setDate(kHoje.addDays(5));
        m.bbGravar->click();
    })) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 2) << "the fixture's payable and this one";
    EXPECT_EQ(value("select PARCELA from LANCAMENTO_A_PAGAR where ID = ?", {id}).toInt(), 2);
    EXPECT_EQ(value("select PARCELA_DE from LANCAMENTO_A_PAGAR where ID = ?", {id}).toInt(), 4);
    EXPECT_EQ(totalPagar(id, "VALOR"), Money::parse("150.00"));
    EXPECT_EQ(value("select DT_VENCIMENTO from LANCAMENTO_A_PAGAR where ID = ?", {id}).toDate(), kHoje.addDays(5));
    // The blank series is saved as "0", though the test never touches that field.
    EXPECT_EQ(value("select SERIE_NOTA from LANCAMENTO_A_PAGAR where ID = ?", {id}).toString(), "0");
    EXPECT_FALSE(logs("U").isEmpty());
}

// With 300.00 paid and no charges, the lowest value an edit may leave is 300.00; 299,99 misses it
// by one cent.
TEST_F(PagarCad, AnEditCannotLowerTheValueBelowWhatWasPaid)
{
    const int id = pagar(kHoje);
    exec("update LANCAMENTO_A_PAGAR set VALOR = 500, TOTAL_PAGO = 300, QTD_PAGTOS = 1 where ID = ?", {id});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Pagar, {id}));
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Pagar_ID(id));
    EXPECT_FALSE(entra(false, [&](TfLancamentosAPagarCad& m) {
        m.edtValor->setText("299,99");
        m.bbGravar->click();
    }));
    EXPECT_EQ(dialogs->lastText(), "Atenção... \nO campo \"Valor\" não pode ser menor do que o já pago menos os acréscimos.");
    EXPECT_EQ(totalPagar(id, "VALOR"), Money::parse("500.00"));
}

// The edit dialog holds the payable as it was read. Another station pays 300,00 of it
// meanwhile: the edit, which would lower the value to 200,00 (less than is paid now), is not
// written and says why; the other station's payment and paid total stay.
TEST_F(PagarCad, AnEditReadBeforeAnotherStationPaidKeepsThatPayment)
{
    const int id = pagar(kHoje, "500.00");
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Pagar_ID(id));
    const bool gravou = entra(false, [&](TfLancamentosAPagarCad& m) {
        // Paid from inside the hook: after the dialog has read the payable and before its save,
        // the only moment that reproduces the clash.
        ASSERT_GT(BaixaReceber::Grava(pagamentoPagar(id, kHoje, kHoje, "300.00"), BaixaReceber::Destino::Caixa), 0);
        m.edtValor->setText("200,00");
        m.bbGravar->click();
    });
    EXPECT_FALSE(gravou);
    EXPECT_TRUE(dialogs->sawText("Atenção...\nEste registro foi alterado em outra estação. Nada foi gravado: a tela mostra "
                                 "agora o registro como está gravado; confira e repita a alteração."))
        << dialogs->texts().join('|').toStdString();
    // The old value with the new paid total shows that neither side overwrote the other, and the
    // count below that the payment was not duplicated.
    EXPECT_EQ(totalPagar(id, "VALOR"), Money::parse("500.00"));
    EXPECT_EQ(totalPagar(id, "TOTAL_PAGO"), Money::parse("300.00"));
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ?", {id}).toInt(), 1);
}

}  // namespace
