// The search dialog, the entry dialog, the plain base form and the keyboard component.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"
#include "shell/base/uBase.h"
#include "shell/base/uDosMove.h"
#include "shell/base/uFormBase.h"
#include "shell/base/uFormBaseConsulta.h"
#include "shell/base/uFormBaseLancamentos.h"
#include "tests/shell/base/FormTestSupport.h"

namespace {

// A lookup as derived dialogs write it: validation first, then the search through a query routine.
class TfConsultaPessoaTeste : public TfFormBaseConsulta {
public:
    TfConsultaPessoaTeste()
    {
        // The order of the items matters: bbLocalizarClick takes index 0 as the code and any other
        // index as the name.
        cbxCampos->addItems({"Código", "Nome"});
        cbxCampos->setCurrentIndex(1);
        // No row has ID -1, so this query supplies the columns for the grid while the list stays
        // empty until the first search.
        SetDsPrinc(DMClient->AddDataSet("cdsConsPessoa", "select * from PESSOA where ID = -1"));
    }
    void bbLocalizarClick() override
    {
        // The base handler refuses a missing field or search type by leaving with an exception, as
        // no result is tested here. The lines below, the counter included, are then never reached.
        TfFormBaseConsulta::bbLocalizarClick();
        ++buscas;
        const bool codigo = cbxCampos->currentIndex() == 0;
        // The last argument tells that the field is numeric. The typed text travels inside the
        // fragment as a value and is not pasted into the SQL.
        const SqlFragment cond = CondicaoPesquisa(codigo ? "ID" : "NOME", cboxTipoConsulta->currentIndex(),
                                                  edtPesquisa->text(), codigo);
        // The condition 1=1 gives the query a where clause that the search condition can be
        // appended to, also when an empty text is meant to find every row.
        DMClient->Seleciona(*dsPrinc(), SqlFragment("select * from PESSOA where 1=1") + cond + SqlFragment(" order by NOME"),
                            "Localiza Pessoa");
    }
    // Counts the searches that got past the validation, so a test can prove that a refused one
    // never ran.
    int buscas = 0;
};

// Every test starts with eight people in a new environment. The environment is a pointer so that
// it is built in SetUp and not with the fixture object.
class Dialogs_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = std::make_unique<FormTestEnv>();
        env->db.CreateKeyedTable("PESSOA", "ID_EMPRESA INTEGER, NOME VARCHAR(40)");
        // The names come in pairs that tell a literal character from a wildcard: a "_" read as a
        // wildcard would make X_Y find XAY too, and a "%" would make "100%" find "100 ALGODAO".
        // O'BRIEN tests the quote. The position plus one is the ID, so O'BRIEN has ID 4.
        const QStringList nomes = {"ANA", "MARIANA", "ANABEL", "O'BRIEN", "100% ALGODAO", "100 ALGODAO", "X_Y", "XAY"};
        for (int i = 0; i < nomes.size(); ++i)
            env->db.Exec(QStringLiteral("INSERT INTO PESSOA (ID, ID_EMPRESA, NOME) VALUES (%1, 1, '%2')")
                             .arg(i + 1).arg(QString(nomes[i]).replace("'", "''")));
        // The rows above brought their own numbers and did not move the generator. Set to 8, it
        // gives 9 to the first row a dialog inserts.
        env->db.Exec("SET GENERATOR GEN_PESSOA_ID TO 8");
    }
    // Walks the dataset to its end and leaves the cursor there; a test that needs a current row
    // must locate it afterwards.
    QStringList Nomes(TClientDataSet* ds)
    {
        QStringList l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("NOME").AsString();
        return l;
    }
    std::unique_ptr<FormTestEnv> env;
};

TEST_F(Dialogs_, TheSearchDialogValidatesThenSearchesWithTheTextAsAValue)
{
    TfConsultaPessoaTeste d;
    d.show();
    EXPECT_FALSE(d.Confirmou);
    EXPECT_EQ(d.IDUsuario, 5);
    EXPECT_EQ(d.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");

    // The lower-case "o'brien" must find O'BRIEN, so case is ignored. The empty text with
    // "contains" finds all eight, and "%" with "begins with" finds nobody, since no name starts
    // with that sign.
    struct Case { int tipo; QString texto; QStringList achados; };
    const Case cases[] = {
        {tcIgual, "o'brien", {"O'BRIEN"}},
        {tcContenha, "100%", {"100% ALGODAO"}},
        {tcContenha, "X_Y", {"X_Y"}},
        {tcContenha, "", {"100 ALGODAO", "100% ALGODAO", "ANA", "ANABEL", "MARIANA", "O'BRIEN", "XAY", "X_Y"}},
        {tcInicie, "ANA", {"ANA", "ANABEL"}},
        {tcInicie, "%", {}},
    };
    for (const Case& c : cases) {
        d.cboxTipoConsulta->setCurrentIndex(c.tipo);
        d.edtPesquisa->setText(c.texto);
        d.bbLocalizar->click();
        // Both lists are sorted before comparing, because the place of signs such as "_" in the
        // query's order depends on the database collation.
        QStringList got = Nomes(d.dsPrinc()), want = c.achados;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.tipo << " " << c.texto.toStdString();
    }
    // The code searches the number; a text that is no number finds nothing.
    d.cbxCampos->setCurrentIndex(0);
    d.cboxTipoConsulta->setCurrentIndex(tcIgual);
    d.edtPesquisa->setText("4");
    d.bbLocalizar->click();
    EXPECT_EQ(Nomes(d.dsPrinc()), QStringList({"O'BRIEN"}));
    // Pasted into the SQL, this text would make the condition true for every row. As a value it is
    // simply no number, so the list is empty and, as checked below, no message appears.
    d.edtPesquisa->setText("4 or 1=1");
    d.bbLocalizar->click();
    EXPECT_TRUE(d.dsPrinc()->IsEmpty());
    EXPECT_TRUE(env->dialogs->shown.empty()) << env->dialogs->texts().join(" / ").toStdString();

    // Missing field or search type: the message, and no search.
    const int antes = d.buscas;
    // Index -1 means that nothing is chosen in the box. Field and search type are cleared one
    // after the other, so each check gets its own message.
    d.cbxCampos->setCurrentIndex(-1);
    d.bbLocalizar->click();
    EXPECT_EQ(env->dialogs->lastText(), "Atenção... é necessário informar o campo necessário.");
    d.cbxCampos->setCurrentIndex(1);
    d.cboxTipoConsulta->setCurrentIndex(-1);
    QTest::keyClick(d.edtPesquisa, Qt::Key_Return);  // Enter in the text searches too
    EXPECT_EQ(env->dialogs->lastText(), "Atenção... é necessário informar o tipo da consulta.");
    // Neither refused attempt reached the counter in the derived handler.
    EXPECT_EQ(d.buscas, antes);
}

TEST_F(Dialogs_, TheSearchDialogConfirmsOnlyByChoosingARow)
{
    {
        TfConsultaPessoaTeste d;
        d.show();
        // A search with an empty text fills the list, so closing the window leaves Confirmou false
        // although there is a current row.
        d.bbLocalizar->click();
        d.close();  // the window's close button
        EXPECT_FALSE(d.Confirmou);
    }
    {
        TfConsultaPessoaTeste d;
        d.show();
        d.bbLocalizar->click();
        d.dsPrinc()->Locate("NOME", "MARIANA");
        // Enter on the grid takes the current row. The dataset stays on MARIANA after the dialog
        // has closed, which is how the caller reads the choice.
        QTest::keyClick(d.Grid, Qt::Key_Return);
        EXPECT_TRUE(d.Confirmou);
        EXPECT_EQ(d.dsPrinc()->FieldByName("NOME").AsString(), "MARIANA");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    {
        TfConsultaPessoaTeste d;
        d.show();
        // Set by hand so that the check below proves that the exit button clears the flag, and not
        // merely that it was never set.
        d.Confirmou = true;
        d.bbSair->click();
        EXPECT_FALSE(d.Confirmou);
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(Dialogs_, TheEntryDialogInsertsWithPaymentWordingAndCanStayOpenForTheNextEntry)
{
    TClientDataSet* ds = DMClient->AddDataSet("cdsPessoa", "select * from PESSOA order by ID");
    TfFormBaseLancamentos d;
    d.SetDsPrinc(ds);
    // The edit is bound to the dataset and placed in the panel; as the edit's Qt parent, the panel
    // frees it.
    auto* nome = new TDBEdit(ds, "NOME", d.PainelCampos);
    // These switches are set before show, because showing the dialog is what starts the insert and
    // chooses the wording.
    d.bInserir = true;
    d.bPagar_Baixar = true;
    d.bFecharTelaAoGravar = false;
    d.show();
    EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
    EXPECT_EQ(d.LMensagem->text(), "Pagar / Baixar Documento...");
    // The generator stood at 8, so the new row has number 9 as soon as the dialog opens, before
    // anything is saved.
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 9);
    EXPECT_EQ(ds->FieldByName("ID_EMPRESA").AsInteger(), 1);
    nome->setText("NOVA");
    d.bbGravar->click();
    // With bFecharTelaAoGravar off, a save confirms without closing; the altering test below shows
    // the default, which closes.
    EXPECT_TRUE(d.bConfirmar);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(env->Value("select NOME from PESSOA where ID = 9").toString(), "NOVA");
    ASSERT_EQ(env->Log().size(), 1u);
    EXPECT_EQ(env->Log()[0].acao, "I");
    // The audit name comes from the dataset's name without its "cds" prefix, cdsPessoa giving
    // "Pessoa", and not from the SQL table. Renaming a dataset therefore changes the log.
    EXPECT_EQ(env->Log()[0].tabela, "Pessoa");
    EXPECT_EQ(env->Log()[0].campos, "ID Inseridos: ID:9");
}

TEST_F(Dialogs_, TheEntryDialogAltersClosesAndEscapeCancels)
{
    TClientDataSet* ds = DMClient->AddDataSet("cdsPessoa", "select * from PESSOA order by ID");
    {
        TfFormBaseLancamentos d;
        d.SetDsPrinc(ds);
        auto* nome = new TDBEdit(ds, "NOME", d.PainelCampos);
        ds->Open();
        // Without bInserir the dialog edits the row that is current when it is shown, so the
        // dataset must be open and placed first. ID 2 is MARIANA.
        ds->Locate("ID", 2);
        d.show();
        EXPECT_EQ(d.LMensagem->text(), "Alterando...");
        EXPECT_EQ(nome->text(), "MARIANA");
        nome->setText("MARIANA SILVA");
        d.bbGravar->click();
        EXPECT_TRUE(d.bConfirmar);
        EXPECT_FALSE(d.isVisible());
        // Only the field whose value changed is listed, with its new value.
        EXPECT_EQ(env->Log().back().campos, "Campo Alterados: | NOME:\"MARIANA SILVA\"");
    }
    {
        TfFormBaseLancamentos d;
        d.SetDsPrinc(ds);
        d.bInserir = true;
        d.show();
        // Escape drops the started insert: the dataset returns to browsing with its eight rows,
        // and the table count at the end confirms that nothing was written.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.bConfirmar);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(ds->RecordCount(), 8);
    }
    EXPECT_EQ(env->Count("PESSOA"), 8);
}

TEST_F(Dialogs_, TheEntryDialogKeepsARefusedRowOpen)
{
    // The index makes the database itself refuse a second ANA, so the failure comes while saving
    // and not from a check in the dialog.
    env->db.Exec("CREATE UNIQUE INDEX UQ_PESSOA_NOME ON PESSOA (NOME)");
    TClientDataSet* ds = DMClient->AddDataSet("cdsPessoa", "select * from PESSOA order by ID");
    TfFormBaseLancamentos d;
    d.SetDsPrinc(ds);
    auto* nome = new TDBEdit(ds, "NOME", d.PainelCampos);
    d.bInserir = true;
    d.show();
    nome->setText("ANA");
    d.bbGravar->click();
    EXPECT_TRUE(env->dialogs->sawText("Ocorreu um erro ao gravar registro"));
    EXPECT_FALSE(d.bConfirmar);
    EXPECT_TRUE(d.isVisible());
    // The refused insert must leave no audit row, or the log would tell of a record that does not
    // exist.
    EXPECT_TRUE(env->Log().empty());
    EXPECT_EQ(env->Count("PESSOA"), 8);
}

// A row that the caller stores later (no provider) has only its audit row written here: when
// the log is kept and that row is refused, the dialog stays open with the row, after one message.
TEST_F(Dialogs_, TheEntryDialogOfARowStoredLaterStaysOpenWhenItsAuditRowIsRefused)
{
    // The dataset stands alone with fields defined by hand. Its name still supplies the audit
    // name, "PessoaPendente", though no such table exists.
    TClientDataSet ds(QStringLiteral("cdsPessoaPendente"));
    ds.AddField("ID", TFieldType::ftInteger);
    ds.AddField("NOME", TFieldType::ftString, 40);
    ds.CreateDataSet();
    env->db.Exec("CREATE EXCEPTION E_SEM_LOG 'log recusado'");
    // The trigger raises its exception on every insert into LOG, so exactly the audit write fails.
    env->db.Exec("CREATE TRIGGER TR_SEM_LOG FOR LOG ACTIVE BEFORE INSERT AS BEGIN EXCEPTION E_SEM_LOG; END");
    TfFormBaseLancamentos d;
    d.SetDsPrinc(&ds);
    auto* nome = new TDBEdit(&ds, "NOME", d.PainelCampos);
    d.bInserir = true;
    d.show();
    // This dataset has no table behind it, so the test fills in the number itself.
    ds.FieldByName("ID").SetAsInteger(1);
    nome->setText("PENDENTE");
    // Cleared here so that the count below covers the messages of the save alone.
    env->dialogs->clear();
    RunHandler([&] { d.bbGravar->click(); });
    EXPECT_FALSE(d.bConfirmar);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(env->dialogs->avisos().size(), 1) << env->dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(env->dialogs->sawText("Script SQL Log"));
    EXPECT_TRUE(env->Log().empty());
    // Once the row can be audited it is confirmed.
    env->db.Exec("DROP TRIGGER TR_SEM_LOG");
    // Nothing is typed again: the row kept its values after the refusal, and the same click now
    // succeeds.
    RunHandler([&] { d.bbGravar->click(); });
    EXPECT_TRUE(d.bConfirmar);
    ASSERT_EQ(env->Log().size(), 1u);
    EXPECT_EQ(env->Log()[0].tabela, "PessoaPendente");
}

TEST_F(Dialogs_, ThePlainBaseFormShowsTheUserAndExitCloses)
{
    TfBase f;
    f.show();
    EXPECT_EQ(f.StatusPanel(0), "Usuário Logado : 5 - ANA PAULA");
    f.ac_sair->trigger();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Dialogs_, TheKeyboardComponentIsOnePerFormAndMovesTheFocusWhenActive)
{
    QWidget form;
    auto* a = new QLineEdit(&form);
    auto* b = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(a);
    layout->addWidget(b);
    QStringList keys;
    // The callback collects the keys the component passes on, which lets the test tell a key that
    // moved the focus from one that was lost.
    auto* mover = new TDosMove(&form, [&keys](QKeyEvent* e) { keys << QString::number(e->key()); });
    EXPECT_FALSE(mover->Active);
    EXPECT_EQ(mover->Options, 0u);
    try {
        // The constructor throws, so no second object remains and the first one goes on serving
        // the form.
        TDosMove second(&form);
        FAIL() << "a second instance was accepted";
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), "TDosMove can have only one instance per form");
    }
    form.show();
    // The focus checks below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Down);
    EXPECT_TRUE(a->hasFocus());          // inactive: keys only pass on to the form's handler
    EXPECT_EQ(keys.size(), 1);
    mover->Active = true;
    // The options are bits and can be combined. With these two, Enter goes to the next box and the
    // up arrow back to the previous one.
    mover->Options = moEnter | moUpDn;
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Up);
    EXPECT_TRUE(a->hasFocus());
    // Down, Return and Up make three: the handler also receives the keys that moved the focus.
    EXPECT_EQ(keys.size(), 3);
}

TEST_F(Dialogs_, NoExitHandlerOfABoxRunsOnceItsFormIsBeingDestroyed)
{
    // Each base form with a box whose exit handler has the form as its context, as derived
    // forms connect them: the window is destroyed while the box is being edited.
    struct Caso {
        const char* base;
        // A factory, because the forms differ in type. It returns a raw pointer, and the test
        // itself deletes the form at the moment it wants to observe.
        std::function<QWidget*()> cria;
    };
    const Caso casos[] = {
        {"TfFormBase", [] { return new TfFormBase; }},
        {"TfBase", [] { return new TfBase; }},
        {"TfFormBaseConsulta", [] { return new TfFormBaseConsulta; }},
        {"TfFormBaseLancamentos", [] { return new TfFormBaseLancamentos; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.base);
        QWidget* form = c.cria();
        auto* caixa = new QLineEdit(form);
        auto* outra = new QLineEdit(form);
        caixa->move(0, 0);
        outra->move(0, 40);
        int saidas = 0;
        // Qt drops a connection with a context object only when the QObject part of that context
        // is destroyed. A box that loses the focus earlier in the form's destruction could still
        // run the handler on a half-destroyed form, which is what this test watches for.
        QObject::connect(caixa, &QLineEdit::editingFinished, form, [&saidas] { ++saidas; });
        form->show();
        QApplication::setActiveWindow(form);
        // Boxes get and lose the real focus only in an active window; without it editingFinished
        // would not come and the counts would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        // leaving the box while the form lives runs its handler
        caixa->setFocus();
        QTest::keyClicks(caixa, "12");
        outra->setFocus();
        // Shows that the connection works at all; otherwise an unchanged counter after the delete
        // would prove nothing.
        ASSERT_EQ(saidas, 1);
        // the box being edited when the form goes: the handler does not run again
        caixa->setFocus();
        QTest::keyClicks(caixa, "3");
        // The box must hold the focus with an edit under way when the form is deleted, since that
        // is the case being tested.
        ASSERT_TRUE(caixa->hasFocus());
        delete form;
        // Still 1, the count from leaving the box earlier: destroying the form added no call.
        EXPECT_EQ(saidas, 1);
    }
}

} // namespace
