// The registration base form driven through its actions, on a per-company table
// with a password column: what the database, the audit log and the user saw.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "shell/base/DBControls.h"
#include "shell/base/uFormBase.h"
#include "tests/shell/base/FormTestSupport.h"

namespace {

// A small registration as a derived form declares it.
class TfCadPessoaTeste : public TfFormBase {
public:
    explicit TfCadPessoaTeste(QWidget* parent = nullptr) : TfFormBase(parent)
    {
        // The dataset comes first, because the AddCampo calls below bind their edits to its fields
        // by name.
        SetDsPrinc(DMClient->AddDataSet("cdsPessoa", "select * from PESSOA order by ID"));
        GroupBox1->setTitle("  Dados da Pessoa : ");
        edtNome = AddCampo("NOME", "Nome :");
        edtSenha = AddCampo("SENHA", "Senha :");
        edtSaldo = AddCampo("SALDO", "Saldo :");
        edtCidade = AddCampo("CIDADE", "Cidade :");
    }
    TDBEdit *edtNome, *edtSenha, *edtSaldo, *edtCidade;
};

// Starts each test with an empty PESSOA table. Tests add their rows and any triggers or indexes,
// open the form, run its actions, and then compare the table, the audit log and the scripted
// dialogs.
class FormBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = std::make_unique<FormTestEnv>();
        env->db.CreateKeyedTable("PESSOA", "ID_EMPRESA INTEGER, NOME VARCHAR(40), CIDADE VARCHAR(30), "
                                           "SENHA VARCHAR(45), SALDO NUMERIC(15,2)");
    }
    // The name is pasted into the SQL, so its quotes are doubled. It is also the last arg of the
    // chain, so that a percent sign in it cannot be taken for a placeholder.
    void AddPessoa(int id, const QString& nome, int empresa = 1)
    {
        env->db.Exec(QStringLiteral("INSERT INTO PESSOA (ID, ID_EMPRESA, NOME, CIDADE, SENHA, SALDO) "
                                    "VALUES (%1, %2, '%3', 'JUNDIAI', 'e10adc3949ba59abbe56e057f20f883e', 10.50)")
                         .arg(id).arg(empresa).arg(QString(nome).replace("'", "''")));
        // Keeps the generator at the highest number used, whatever the order of the calls: adding
        // 9, 100 and 10 leaves it at 9, then 100, then still 100. The next include therefore never
        // meets an existing ID.
        env->db.Exec(QStringLiteral("SET GENERATOR GEN_PESSOA_ID TO %1").arg(std::max(id, env->Generator("PESSOA"))));
    }
    // Rows added before this call are the ones the form opens with. Tests that must set something
    // between construction and show build the form themselves.
    std::unique_ptr<TfCadPessoaTeste> ShowForm()
    {
        auto f = std::make_unique<TfCadPessoaTeste>();
        f->show();
        return f;
    }
    // Leaves the cursor at the end of the dataset, so the current row is not the same after the
    // call.
    QStringList Nomes(TClientDataSet* ds)
    {
        QStringList l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("NOME").AsString();
        return l;
    }
    std::unique_ptr<FormTestEnv> env;
};

TEST_F(FormBase, IncludeAndSaveWritesTheRowWithItsGeneratorNumberCompanyAndAnInsertAuditRow)
{
    auto f = ShowForm();
    EXPECT_EQ(f->StatusPanel(0), "Usuário Logado : 5 - ANA PAULA");
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 0");
    // At least one wait start and one end were seen. The exact number is left open, so the form
    // may open more than one wait.
    EXPECT_GE(env->esperaIniciada, 1);
    EXPECT_GE(env->esperaTerminada, 1);
    EXPECT_FALSE(f->GroupBox1->isEnabled());

    f->ac_incluir->trigger();
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagCadastro);
    EXPECT_TRUE(f->GroupBox1->isEnabled());
    EXPECT_EQ(f->sInseriuAlterou, "I");
    EXPECT_TRUE(f->ac_salvar->isEnabled());
    EXPECT_FALSE(f->ac_incluir->isEnabled());
    // The number is drawn when the include starts and not at the save: the generator of the empty
    // table stood at 0, so the row shows 1.
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 1);
    f->edtNome->setText("JOANA");
    // Typed the Brazilian way, with a point for thousands and a comma for decimals; the table must
    // hold 1234.56.
    f->edtSaldo->setText("1.234,56");
    f->ac_salvar->trigger();

    EXPECT_EQ(f->Paginas->currentWidget(), f->pagConsulta);
    EXPECT_FALSE(f->GroupBox1->isEnabled());
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 1");
    // The cast lets the amount be compared digit by digit as text, free of any rounding by a
    // double.
    const auto rows = env->Rows("select ID, ID_EMPRESA, NOME, CAST(SALDO AS VARCHAR(20)) from PESSOA");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(rows[0][2].toString(), "JOANA");
    EXPECT_EQ(rows[0][3].toString(), "1234.56");
    const auto log = env->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].acao, "I");
    EXPECT_EQ(log[0].tabela, "Pessoa");
    EXPECT_EQ(log[0].campos, "ID Inseridos: ID:1");
    EXPECT_EQ(log[0].idUsuario, 5);
    EXPECT_EQ(log[0].idEmpresa, 1);
    // The address and serial number are the fixed values FormTestEnv installs, so the expectation
    // holds on any computer.
    EXPECT_EQ(log[0].ip, "192.168.0.10");
    EXPECT_EQ(log[0].serie, "1A2B3C4D");
    EXPECT_TRUE(env->dialogs->shown.empty()) << env->dialogs->texts().join(" / ").toStdString();
}

// A money edit bound to the row stores what it shows, typed with or without thousands
// points; a text that is no amount is refused and nothing is written.
TEST_F(FormBase, AMoneyEditStoresTheAmountAsTypedWithOrWithoutThousandsPoints)
{
    // A point followed by exactly three digits separates thousands, so "1.100" is eleven hundred.
    // In "10.5" only one digit follows, so there the point is the decimal sign and the amount is
    // ten and a half.
    const struct { const char* digitado; const char* gravado; } casos[] = {
        {"1.100,00", "1100.00"}, {"1100,00", "1100.00"}, {"1.100", "1100.00"}, {"5.100,5", "5100.50"}, {"10.5", "10.50"},
    };
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        auto f = ShowForm();
        f->ac_incluir->trigger();
        // Read from the form in each round, because every saved row uses up a number and the next
        // form shows a new one.
        id = f->DsPrinc()->FieldByName("ID").AsInteger();
        QTest::keyClicks(f->edtNome, "JOANA");
        f->edtSaldo->setFocus();
        f->edtSaldo->selectAll();
        // Empties the box first, so that the typed text does not join an amount already shown.
        QTest::keyClick(f->edtSaldo, Qt::Key_Backspace);
        // Real key presses pass through whatever the edit does with single keys, which setText
        // would skip.
        QTest::keyClicks(f->edtSaldo, QString::fromLatin1(c.digitado));
        f->ac_salvar->trigger();
        EXPECT_EQ(env->Rows(QStringLiteral("select CAST(SALDO AS VARCHAR(20)) from PESSOA where ID = %1").arg(id)).at(0).at(0).toString(),
                  c.gravado);
    }
    auto f = ShowForm();
    f->ac_incluir->trigger();
    QTest::keyClicks(f->edtNome, "MARIA");
    QTest::keyClicks(f->edtSaldo, "12,3x");
    f->ac_salvar->trigger();
    // The test leaves open how the refusal happens; it asks that no row is written and that the
    // user is told something.
    EXPECT_EQ(env->Rows("select count(*) from PESSOA where NOME = 'MARIA'").at(0).at(0).toInt(), 0);
    EXPECT_FALSE(env->dialogs->shown.empty());
}

// Thousands points stand only between groups of three digits, and the field of two decimals
// takes no third: the edit refuses such a text with its reason, the row stays in editing with
// the text as typed, and nothing is written.
TEST_F(FormBase, AMoneyEditRefusesMisplacedThousandsPointsAndMoreDecimalsThanItsField)
{
    // The first two texts break the rule of three digits per group. The third has its points in
    // the right places, but its three decimals do not fit SALDO, which is NUMERIC(15,2).
    const struct { const char* digitado; const char* aviso; } casos[] = {
        {"1.2.3", "Atenção... \"1.2.3\" não é um valor válido: o ponto separa os milhares só entre grupos de três dígitos "
                  "(1.234.567,89)."},
        {"12.34.56", "Atenção... \"12.34.56\" não é um valor válido: o ponto separa os milhares só entre grupos de três "
                     "dígitos (1.234.567,89)."},
        {"1.234.567,891", "Atenção... \"1.234.567,891\" tem mais casas decimais do que o campo comporta (no máximo 2)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        env->dialogs->clear();
        auto f = ShowForm();
        f->ac_incluir->trigger();
        QTest::keyClicks(f->edtNome, "JOANA");
        f->edtSaldo->setFocus();
        QTest::keyClicks(f->edtSaldo, QString::fromLatin1(c.digitado));
        f->ac_salvar->trigger();
        // Comparing the whole list also proves that there was one message and no second one after
        // it.
        EXPECT_EQ(env->dialogs->avisos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_EQ(env->Count("PESSOA"), 0);
        // Still dsInsert, because the text was refused before the row was posted. After a refusal
        // by the database the state is dsEdit instead, as the write error test shows.
        EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsInsert);
        EXPECT_EQ(f->edtSaldo->text(), QString::fromLatin1(c.digitado));
        // An answer is queued in case the cancel asks about the typed data; the round then ends
        // with no open row.
        env->dialogs->answers.push_back(IDYES);
        f->ac_cancelar->trigger();
    }
}

TEST_F(FormBase, AlterLogsOnlyTheChangedTextFieldsAndMasksThePassword)
{
    AddPessoa(1, "JOANA");
    auto f = ShowForm();
    f->ac_alterar->trigger();
    EXPECT_EQ(f->sInseriuAlterou, "A");
    EXPECT_EQ(f->edtNome->text(), "JOANA");
    f->edtNome->setText("JOANA DARC");
    f->edtSenha->setText("202cb962ac59075b964b07152d234b70");
    f->edtSaldo->setText("99,00");   // decimals are never listed
    f->ac_salvar->trigger();

    EXPECT_EQ(env->Value("select NOME from PESSOA where ID = 1").toString(), "JOANA DARC");
    EXPECT_EQ(env->Value("select SENHA from PESSOA where ID = 1").toString(), "202cb962ac59075b964b07152d234b70");
    const auto log = env->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].acao, "U");
    // The fields come in dataset order. SALDO changed too but is missing, and the password shows
    // only that it changed, never its value.
    EXPECT_EQ(log[0].campos, "Campo Alterados: | NOME:\"JOANA DARC\"| SENHA:\"*****\"");
    EXPECT_FALSE(log[0].campos.contains("202cb962"));
}

TEST_F(FormBase, SavingWithoutEditingWritesAValidatedRowWithAnEmptyText)
{
    AddPessoa(1, "JOANA");
    auto f = ShowForm();
    f->ac_salvarExecute();  // a derived form may call it while browsing
    const auto log = env->Log();
    ASSERT_EQ(log.size(), 1u);
    // No field changed and nothing was in editing, so the action is "V" and not "U", with the
    // prefix and no list after it.
    EXPECT_EQ(log[0].acao, "V");
    EXPECT_EQ(log[0].campos, "Campo Alterados: ");
}

TEST_F(FormBase, DeleteAsksThenDeletesAndLogsEveryFieldWithThePasswordMasked)
{
    AddPessoa(1, "JOANA");
    auto f = ShowForm();
    // Answers are queued before the action that asks, and No must leave both the row and the log
    // untouched.
    env->dialogs->answers.push_back(IDNO);
    f->ac_excluir->trigger();
    EXPECT_TRUE(env->dialogs->sawText("Deseja realmente excluir este registro ?"));
    EXPECT_EQ(env->Count("PESSOA"), 1);
    EXPECT_TRUE(env->Log().empty());

    env->dialogs->clear();
    // Queued after the clear, so that the clear cannot touch it.
    env->dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(env->Count("PESSOA"), 0);
    EXPECT_EQ(env->dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 0");
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagConsulta);
    const auto log = env->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].acao, "D");
    EXPECT_EQ(log[0].tabela, "Pessoa");
    // A delete lists every field, decimals included, unlike the text of an alteration. The amount
    // 10.50 appears as 10.5, and the separator also follows the last field.
    EXPECT_EQ(log[0].campos, "ID:1 | ID_EMPRESA:1 | NOME:JOANA | CIDADE:JUNDIAI | SENHA:***** | SALDO:10.5 | ");

    // Nothing left: the messages of an empty dataset, no change.
    env->dialogs->clear();
    // With no row left the action stops at its message; no question is asked, so no answer needs
    // to be queued.
    f->ac_excluir->trigger();
    EXPECT_EQ(env->dialogs->lastText(), "Nenhum registro a ser Excluido.");
    f->ac_alterar->trigger();
    EXPECT_EQ(env->dialogs->lastText(), "Nenhum registro a ser Alterado.");
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsBrowse);
}

TEST_F(FormBase, CancelOfAnIncludeGivesTheNumberBackToThisStationOnly)
{
    auto f = ShowForm();
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 1);
    f->ac_cancelar->trigger();
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagConsulta);
    EXPECT_TRUE(f->DsPrinc()->IsEmpty());
    // Never by stepping the generator back: another station draws past it.
    EXPECT_EQ(env->Generator("PESSOA"), 1);
    // The other station gets 2 although this one cancelled number 1. Had the cancel set the
    // generator back to 0, both stations could end up with number 1.
    EXPECT_EQ(env->DrawOnOtherStation("PESSOA"), 2);

    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 1);  // the same number again
    f->ac_cancelar->trigger();
    // Still 2, from the other station's draw: the second include took the number kept here and did
    // not touch the generator.
    EXPECT_EQ(env->Generator("PESSOA"), 2);

    // The real-estate edition keeps every number drawn.
    DMClient->bModuloImobiliaria = true;
    f->ac_incluir->trigger();
    // Number 1 had been returned before the switch was turned on, so this first include still uses
    // it.
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 1);
    f->ac_cancelar->trigger();
    f->ac_incluir->trigger();
    // With the switch on, the cancelled 1 is not kept. The next include draws from the generator,
    // and as the other station already has 2, it gets 3.
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 3);
    f->ac_cancelar->trigger();
    EXPECT_EQ(env->Count("PESSOA"), 0);
}

TEST_F(FormBase, ARefusedRightHidesTheButtonAndItsShortcutDoesNothing)
{
    AddPessoa(1, "JOANA");
    // The hook is asked with the name of the form's menu action. A new TDireitosForm grants
    // everything, so only the include right is refused here, and only for this name.
    FormBaseHooks::Direitos() = [](const QString& action) {
        TDireitosForm d;
        if (action == "ac_pessoa") d.Incluir = false;
        return d;
    };
    // ShowForm cannot be used, because the action name must be set before the form is shown and
    // its buttons are decided.
    auto f = std::make_unique<TfCadPessoaTeste>();
    f->SetNameMenuAction("ac_pessoa");
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->activateWindow();
    EXPECT_FALSE(f->NivelIncluir);
    EXPECT_TRUE(f->NivelAlterar);
    EXPECT_FALSE(f->ac_incluir->isVisible());
    EXPECT_FALSE(f->ac_incluir->isEnabled());
    QWidget* botao = f->BarraFerramentas->widgetForAction(f->ac_incluir);
    // The toolbar may have no widget for the hidden action or an invisible one; both count as
    // hidden.
    EXPECT_TRUE(!botao || !botao->isVisible());
    EXPECT_TRUE(f->BarraFerramentas->widgetForAction(f->ac_alterar)->isVisible());

    // Both ways in are tried, the action itself and its key on the grid; neither may start an
    // insert.
    f->ac_incluir->trigger();
    QTest::keyClick(f->Grid, Qt::Key_F1);
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsBrowse);
    // The value 1 comes from AddPessoa, so a refused include stops before a number is drawn.
    EXPECT_EQ(env->Generator("PESSOA"), 1);  // no number drawn

    // The alter right is there: its key works.
    QTest::keyClick(f->Grid, Qt::Key_F2);
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsEdit);
    // The key is pressed in the edit and not on the grid: the shortcut must also end the editing
    // from inside a field.
    QTest::keyClick(f->edtNome, Qt::Key_F5);
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsBrowse);
}

// The actions ask the rights themselves, not only through their buttons: a form that runs
// its include by itself, a handler that edits the row, or one run before the form is shown.
TEST_F(FormBase, TheActionsAndTheSaveAskTheRightsWhoeverRunsThem)
{
    AddPessoa(1, "JOANA");
    // Refuses all three rights for any action name, so every case below must end in its own
    // message.
    FormBaseHooks::Direitos() = [](const QString&) {
        TDireitosForm d;
        d.Incluir = d.Alterar = d.Excluir = false;
        return d;
    };
    auto f = std::make_unique<TfCadPessoaTeste>();
    f->SetNameMenuAction("ac_pessoa");
    // Before the form is shown.
    RunHandler([&] { f->ac_incluirExecute(); });
    // The check is only that no insert started, because the dataset need not be open before the
    // form is shown.
    EXPECT_NE(f->DsPrinc()->State(), TDataSetState::dsInsert);
    EXPECT_EQ(env->dialogs->lastText(), "Atenção...\nSeu perfil não tem permissão para incluir neste cadastro.");
    f->show();
    // The step is a std::function, so that one table can hold single calls as well as the several
    // steps of the last case.
    struct Caso { const char* acao; std::function<void()> roda; const char* mensagem; };
    const Caso casos[] = {
        {"include", [&] { f->ac_incluirExecute(); }, "Atenção...\nSeu perfil não tem permissão para incluir neste cadastro."},
        {"alter", [&] { f->ac_alterarExecute(); }, "Atenção...\nSeu perfil não tem permissão para alterar neste cadastro."},
        {"delete", [&] { f->ac_excluirExecute(); }, "Atenção...\nSeu perfil não tem permissão para excluir neste cadastro."},
        {"save of a row edited by a handler", [&] {
             // Puts the row in editing directly on the dataset, past the alter action. The save
             // must therefore ask for the alter right itself.
             f->DsPrinc()->Edit();
             f->DsPrinc()->FieldByName("NOME").SetAsString("OUTRA");
             f->ac_salvarExecute();
         }, "Atenção...\nSeu perfil não tem permissão para alterar neste cadastro."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        env->dialogs->clear();
        RunHandler(c.roda);
        EXPECT_EQ(env->dialogs->lastText(), QString::fromUtf8(c.mensagem));
        // The last case leaves its row in editing after the refusal; it is dropped here so that
        // the changed name cannot be stored later.
        if (f->DsPrinc()->State() != TDataSetState::dsBrowse) f->DsPrinc()->Cancel();
    }
    EXPECT_EQ(env->Count("PESSOA"), 1);
    EXPECT_EQ(env->Value("select NOME from PESSOA where ID = 1").toString(), "JOANA");
    EXPECT_EQ(env->Generator("PESSOA"), 1);  // no number drawn
}

TEST_F(FormBase, EveryRightGrantedShowsEveryButton)
{
    auto f = ShowForm();
    // No rights hook is set in this test, so these are the rights a form has by default.
    for (QAction* a : {f->ac_incluir, f->ac_alterar, f->ac_excluir, f->ac_visualizar, f->ac_imprimir}) {
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    }
    // Save and cancel are off for another reason than the rights: the form is browsing and there
    // is nothing to save.
    EXPECT_FALSE(f->ac_salvar->isEnabled());
    EXPECT_FALSE(f->ac_cancelar->isEnabled());
}

// The search box takes no more than the chosen field holds.
TEST_F(FormBase, TheSearchBoxTakesNoMoreThanTheChosenFieldHolds)
{
    AddPessoa(1, "ANA");
    auto f = ShowForm();
    // The sizes repeat the column widths of the table made in SetUp; changing one there means
    // changing it here.
    const struct { const char* campo; int tamanho; } casos[] = {{"NOME", 40}, {"CIDADE", 30}, {"SENHA", 45}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText(c.campo));
        EXPECT_EQ(f->edtPesquisa->maxLength(), c.tamanho);
        f->edtPesquisa->setText(QString(10000, QLatin1Char('A')));
        // QLineEdit cuts a text set by code at its maximum length, so 10000 letters become 40 for
        // NOME.
        EXPECT_EQ(f->edtPesquisa->text().size(), c.tamanho);
        f->bbLocalizar->click();
        // A text as long as the field is a valid search that finds nobody; the check after the
        // loop makes sure that it raised no error message.
        EXPECT_TRUE(f->DsPrinc()->IsEmpty());
    }
    EXPECT_TRUE(env->dialogs->avisos().isEmpty()) << env->dialogs->texts().join(" / ").toStdString();
}

TEST_F(FormBase, EachSearchTypeFindsWhatItsNameSaysAndTypedWildcardsAreLiteral)
{
    const QStringList nomes = {"ANA", "MARIANA", "ANABEL", "O'BRIEN", "100% ALGODAO", "100 ALGODAO", "X_Y", "XAY"};
    for (int i = 0; i < nomes.size(); ++i) AddPessoa(i + 1, nomes[i]);
    auto f = ShowForm();
    // The field list: an empty item, then the text fields by their labels; the first selected.
    QStringList campos;
    for (int i = 0; i < f->cbxCampos->count(); ++i) campos << f->cbxCampos->itemText(i);
    // ID, ID_EMPRESA and SALDO are not text fields and so are missing from the list.
    EXPECT_EQ(campos, QStringList({"", "NOME", "CIDADE", "SENHA"}));
    EXPECT_EQ(f->cbxCampos->currentIndex(), 1);
    EXPECT_EQ(f->cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
    EXPECT_EQ(f->cboxTipoConsulta->count(), 7);

    // The number is the position in the search type box: equal, greater, greater or equal, less,
    // less or equal, contains, begins with. For example, type 1 with MARIANA finds the names
    // sorted after it, and type 3 with ANA finds the two starting with "100", because digits come
    // before letters.
    struct Case { int tipo; QString texto; QStringList achados; };
    const Case cases[] = {
        {0, "ANA", {"ANA"}},
        {0, "O'BRIEN", {"O'BRIEN"}},
        {0, "ana", {"ANA"}},
        {1, "MARIANA", {"O'BRIEN", "X_Y", "XAY"}},
        {2, "MARIANA", {"MARIANA", "O'BRIEN", "X_Y", "XAY"}},
        {3, "ANA", {"100% ALGODAO", "100 ALGODAO"}},
        {4, "ANA", {"ANA", "100% ALGODAO", "100 ALGODAO"}},
        {5, "ANA", {"ANA", "MARIANA", "ANABEL"}},
        {5, "100%", {"100% ALGODAO"}},
        {5, "X_Y", {"X_Y"}},
        {5, "'B", {"O'BRIEN"}},
        {6, "ANA", {"ANA", "ANABEL"}},  // begins with: not "MARIANA"
        {6, "100%", {"100% ALGODAO"}},
        {6, "%", {}},
    };
    for (const Case& c : cases) {
        f->cboxTipoConsulta->setCurrentIndex(c.tipo);
        f->edtPesquisa->setText(c.texto);
        f->bbLocalizar->click();
        QStringList got = Nomes(f->DsPrinc());
        QStringList want = c.achados;
        // The table order plays no part in this check, so both lists are sorted before they are
        // compared.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.tipo << " " << c.texto.toStdString();
        // The link that removes the filter shows while a filter is on, also when the search found
        // nobody.
        EXPECT_TRUE(f->lblFiltro->isVisibleTo(f.get()));
        // The panel counts the rows that pass the filter and not the eight in the table.
        EXPECT_EQ(f->StatusPanel(1), QStringLiteral("Quantidade de Registros : %1").arg(c.achados.size()));
    }
    EXPECT_TRUE(env->dialogs->shown.empty()) << env->dialogs->texts().join(" / ").toStdString();

    // "Localizar todos" switches the filter off; an empty text searches nothing.
    f->lblFiltro->click();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), nomes.size());
    EXPECT_FALSE(f->lblFiltro->isVisibleTo(f.get()));
    f->edtPesquisa->clear();
    // An empty search text sets no filter, so the list still shows all eight rows.
    f->bbLocalizar->click();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), nomes.size());
    EXPECT_EQ(f->StatusPanel(1), QStringLiteral("Quantidade de Registros : %1").arg(nomes.size()));

    // Including removes the filter.
    f->cboxTipoConsulta->setCurrentIndex(0);
    f->edtPesquisa->setText("ANA");
    f->bbLocalizar->click();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);
    f->ac_incluir->trigger();
    // With the filter "equal to ANA" still on, the new row, whose name is empty, would not pass it
    // and would vanish from view.
    EXPECT_FALSE(f->DsPrinc()->Filtered());
    f->ac_cancelar->trigger();
}

TEST_F(FormBase, ClickingATitleSortsAscendingDescendingAscending)
{
    AddPessoa(1, "BRUNO");
    AddPessoa(2, "ANA");
    AddPessoa(3, "CARLA");
    auto f = ShowForm();
    const int col = 2;  // NOME
    // Guards the fixed index: if the column order changes, the test stops here and does not go on
    // to sort another column.
    ASSERT_EQ(f->GridModel()->headerData(col, Qt::Horizontal).toString(), "NOME");
    // The first click sorts ascending, and later clicks on the same title turn the order around;
    // there is no third, unsorted state.
    f->GridTitleClick(col);
    EXPECT_EQ(Nomes(f->DsPrinc()), QStringList({"ANA", "BRUNO", "CARLA"}));
    f->GridTitleClick(col);
    EXPECT_EQ(Nomes(f->DsPrinc()), QStringList({"CARLA", "BRUNO", "ANA"}));
    f->GridTitleClick(col);
    EXPECT_EQ(Nomes(f->DsPrinc()), QStringList({"ANA", "BRUNO", "CARLA"}));
    EXPECT_TRUE(env->dialogs->shown.empty());
}

// A title sorts by the column's value as a person reads it: numbers and amounts by size,
// names alphabetically whatever their accents.
TEST_F(FormBase, ATitleSortsNumbersByValueAndNamesAlphabetically)
{
    // The numbers are chosen so that text order and value order differ: as text, 10 and 100 come
    // before 9, while by value the order is 9, 10, 100.
    AddPessoa(9, "ZECA");
    AddPessoa(100, "ÁGATA");
    AddPessoa(10, "BRUNO");
    // The amounts do the same: as text, 9.50 would come last, but by value it is the smallest, so
    // ÁGATA leads the SALDO order.
    env->db.Exec("UPDATE PESSOA SET SALDO = 100.00 WHERE ID = 9");
    env->db.Exec("UPDATE PESSOA SET SALDO = 9.50 WHERE ID = 100");
    env->db.Exec("UPDATE PESSOA SET SALDO = 10.00 WHERE ID = 10");
    auto f = ShowForm();
    // Finds the column by its title and gives -1 when there is none, which the ASSERT in the loop
    // catches before the click.
    auto coluna = [&](const QString& titulo) {
        for (int c = 0; c < f->GridModel()->columnCount(); ++c)
            if (f->GridModel()->headerData(c, Qt::Horizontal).toString() == titulo) return c;
        return -1;
    };
    // In the NOME case a plain comparison of character codes would put "Á" after "Z" and so ÁGATA
    // last; alphabetical order puts her first.
    const struct { const char* titulo; QStringList ordem; } casos[] = {
        {"ID", {"ZECA", "BRUNO", "ÁGATA"}},
        {"SALDO", {"ÁGATA", "BRUNO", "ZECA"}},
        {"NOME", {"ÁGATA", "BRUNO", "ZECA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const int col = coluna(c.titulo);
        ASSERT_GE(col, 0);
        // A first click on another title starts ascending again, so one click per column is
        // enough.
        f->GridTitleClick(col);
        EXPECT_EQ(Nomes(f->DsPrinc()), c.ordem);
    }
    EXPECT_TRUE(env->dialogs->shown.empty());
}

TEST_F(FormBase, ACalculatedColumnCannotBeSorted)
{
    TClientDataSet* ds = DMClient->AddLocalDataSet("cdsLocalTeste");
    ds->AddField("ID", TFieldType::ftInteger);
    ds->AddField("NOME", TFieldType::ftString, 20);
    // The label differs from the field name on purpose: the message checked below must show
    // "Dobro" and not XDOBRO.
    ds->AddCalcField("XDOBRO", TFieldType::ftInteger).SetDisplayLabel("Dobro");
    ds->OnCalcFields = [](TClientDataSet& d) { d.FieldByName("XDOBRO").SetAsInteger(d.FieldByName("ID").AsInteger() * 2); };
    // Called after all the fields and the calculation are defined, since it builds the dataset
    // from them.
    ds->CreateDataSet();
    TfFormBase f;
    f.SetDsPrinc(ds);
    f.show();
    // Columns count from 0, so 2 is the calculated field after ID and NOME.
    f.GridTitleClick(2);
    EXPECT_EQ(env->dialogs->lastText(), "Não é permitido ordernar pelo campo Dobro.");
    EXPECT_GE(env->dialogs->bringToFront, 1);
}

TEST_F(FormBase, QuickPositioningMovesToTheIdentifierOrSaysNoneWasFound)
{
    AddPessoa(1, "ANA");
    AddPessoa(2, "BRUNO");
    AddPessoa(3, "CARLA");
    auto f = ShowForm();
    f->edtFiltroID->setText("2");
    f->sbFiltraID->click();
    EXPECT_EQ(f->DsPrinc()->FieldByName("NOME").AsString(), "BRUNO");
    // The quick box only moves the cursor; all three rows stay in the list.
    EXPECT_FALSE(f->DsPrinc()->Filtered());
    f->edtFiltroID->setText("9");
    f->sbFiltraID->click();
    EXPECT_EQ(env->dialogs->lastText(), "Nenhum registro encontrado para o Filtro !");
    // A text that is no number gets the same message as an unknown ID, without an SQL error from
    // the quote, and the cursor stays on BRUNO.
    f->edtFiltroID->setText("x'");
    f->sbFiltraID->click();
    EXPECT_EQ(env->dialogs->lastText(), "Nenhum registro encontrado para o Filtro !");
    EXPECT_EQ(f->DsPrinc()->FieldByName("NOME").AsString(), "BRUNO");
}

TEST_F(FormBase, AWriteErrorIsShownAndChangesNothingAndTheRowStaysOpenForCorrection)
{
    env->db.Exec("CREATE UNIQUE INDEX UQ_PESSOA_NOME ON PESSOA (NOME)");
    AddPessoa(1, "ANA");
    auto f = ShowForm();
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 2);
    f->edtNome->setText("ANA");
    f->ac_salvar->trigger();

    EXPECT_TRUE(env->dialogs->sawText("Ocorreu um erro ao gravar registro"));
    EXPECT_EQ(env->Count("PESSOA"), 1);
    EXPECT_TRUE(env->Log().empty());
    // The row had already been posted to the dataset when the database refused it, so it is
    // reopened with dsEdit, although the table has never held it.
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(f->ac_salvar->isEnabled());
    EXPECT_TRUE(f->GroupBox1->isEnabled());
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagCadastro);

    // Corrected, it saves as the insert it is.
    f->edtNome->setText("ANA MARIA");
    f->ac_salvar->trigger();
    EXPECT_EQ(env->Count("PESSOA"), 2);
    ASSERT_EQ(env->Log().size(), 1u);
    // The action is "I" in spite of the dsEdit state: the form remembers that the row is new, and
    // it keeps number 2 from the first attempt.
    EXPECT_EQ(env->Log()[0].acao, "I");
    EXPECT_EQ(env->Log()[0].campos, "ID Inseridos: ID:2");
}

// A form whose rows live only in the form (no provider) writes only the audit row at Salvar:
// when the log is kept and that row is refused, the row stays in editing on the record page.
TEST_F(FormBase, ARowWithoutProviderStaysInEditingWhenItsAuditRowIsRefused)
{
    // Holds its rows in a dataset of its own, built before the constructor body binds it to the
    // form, so a save has no table to write to.
    class TfMemoriaTeste : public TfFormBase {
    public:
        TfMemoriaTeste() : ds(QStringLiteral("cdsMemoria"))
        {
            ds.AddField("ID", TFieldType::ftInteger);
            ds.AddField("NOME", TFieldType::ftString, 40);
            ds.CreateDataSet();
            SetDsPrinc(&ds);
            edtNome = AddCampo("NOME", "Nome :");
        }
        TClientDataSet ds;
        TDBEdit* edtNome;
    };
    env->db.Exec("CREATE EXCEPTION E_SEM_LOG 'log recusado'");
    // Every insert into LOG now fails, which is the one write this form makes at a save.
    env->db.Exec("CREATE TRIGGER TR_SEM_LOG FOR LOG ACTIVE BEFORE INSERT AS BEGIN EXCEPTION E_SEM_LOG; END");
    auto f = std::make_unique<TfMemoriaTeste>();
    f->show();
    f->ac_incluir->trigger();
    // There is no table to draw a number for, so the test sets it.
    f->ds.FieldByName("ID").SetAsInteger(1);
    f->edtNome->setText("SO NA TELA");
    // From here on only the messages of the save are counted.
    env->dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(env->dialogs->avisos().size(), 1) << env->dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(env->dialogs->sawText("Script SQL Log"));
    // Either editing state will do; what counts is that the row was not posted and given up.
    EXPECT_TRUE(f->ds.State() == TDataSetState::dsInsert || f->ds.State() == TDataSetState::dsEdit);
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagCadastro);
    EXPECT_TRUE(env->Log().empty());
    env->db.Exec("DROP TRIGGER TR_SEM_LOG");
    // The same row is saved again without retyping, and it is logged as the insert it still is.
    f->ac_salvar->trigger();
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagConsulta);
    ASSERT_EQ(env->Log().size(), 1u);
    EXPECT_EQ(env->Log()[0].acao, "I");
}

// Another station between this one's read and its save: a row it deleted is not written back
// nor told saved; a field it changed is not put back to what this station read.
TEST_F(FormBase, ARowDeletedOrChangedByAnotherStationIsNotWrittenOverNorToldSaved)
{
    AddPessoa(1, "ANA");
    AddPessoa(2, "BIA");
    auto f = ShowForm();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 1));
    f->ac_alterar->trigger();
    f->edtNome->setText("ANA MARIA");
    // Deleted by direct SQL after the form went into editing, so the form still holds a row that
    // no longer exists.
    env->db.Exec("DELETE FROM PESSOA WHERE ID = 1");
    env->dialogs->clear();
    f->ac_salvar->trigger();
    // The one row left is BIA. A save that inserted the missing row again would make it two.
    EXPECT_EQ(env->Count("PESSOA"), 1);
    EXPECT_TRUE(env->Log().empty());
    // The wording is left open; the user must be told something and must not be sent back to the
    // list as if the save had worked.
    EXPECT_FALSE(env->dialogs->texts().isEmpty());
    EXPECT_NE(f->Paginas->currentWidget(), f->pagConsulta) << env->dialogs->texts().join('|').toStdString();
    f->ac_cancelar->trigger();

    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 2));
    f->ac_alterar->trigger();
    f->edtNome->setText("BIANCA");
    // The other station changes a field this form never touched. A save that wrote back all fields
    // as read would set CIDADE to JUNDIAI again.
    env->db.Exec("UPDATE PESSOA SET CIDADE = 'CAMPINAS' WHERE ID = 2");
    f->ac_salvar->trigger();
    const auto rows = env->Rows("select NOME, CIDADE from PESSOA where ID = 2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].toString(), "CAMPINAS");
    // Whatever was told, the audit log holds a change only if the row holds it.
    const bool gravou = rows[0][0].toString() == "BIANCA";
    // Two outcomes are accepted: the name was saved and has one audit row, or the save was refused
    // and has none.
    EXPECT_EQ(env->Log().size(), gravou ? 1u : 0u);
}

TEST_F(FormBase, CancellingARefusedInsertDropsItAndGivesTheNumberBack)
{
    env->db.Exec("CREATE UNIQUE INDEX UQ_PESSOA_NOME ON PESSOA (NOME)");
    AddPessoa(1, "ANA");
    auto f = ShowForm();
    f->ac_incluir->trigger();
    f->edtNome->setText("ANA");
    f->ac_salvar->trigger();
    // The starting point of this test: a new row refused by the database and reopened, which the
    // cancel must treat as an insert and not as a change.
    ASSERT_EQ(f->DsPrinc()->State(), TDataSetState::dsEdit);
    f->ac_cancelar->trigger();
    // The row must leave the form's own list too, as it was never stored in the table.
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);
    EXPECT_EQ(env->Count("PESSOA"), 1);
    // The number stays with this station: its next row takes it again.
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 2);
    f->ac_cancelar->trigger();
}

TEST_F(FormBase, AFailedDeleteKeepsTheRowAndSaysNoSuccess)
{
    AddPessoa(1, "ANA");
    // The row refuses to go.
    env->db.Exec("CREATE EXCEPTION E_NAO_EXCLUI 'registro protegido'");
    // Refuses every delete on PESSOA, so the failure comes from the database after the user has
    // agreed.
    env->db.Exec("CREATE TRIGGER TR_PESSOA_BD FOR PESSOA ACTIVE BEFORE DELETE AS BEGIN EXCEPTION E_NAO_EXCLUI; END");
    auto f = ShowForm();
    // No answer is queued here; the error message expected below shows that the delete was really
    // tried.
    f->ac_excluir->trigger();
    EXPECT_TRUE(env->dialogs->sawText("Ocorreu um erro ao gravar registro"));
    EXPECT_FALSE(env->dialogs->sawText("Registro excluido com sucesso."));
    EXPECT_EQ(env->Count("PESSOA"), 1);
    // The form had already taken the row out of its list when the database refused, so the row
    // must come back.
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);
    EXPECT_TRUE(env->Log().empty());
}

TEST_F(FormBase, ViewTogglesThePagesReadOnlyAndADoubleClickViews)
{
    AddPessoa(1, "ANA");
    auto f = ShowForm();
    f->ac_visualizar->trigger();
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagCadastro);
    EXPECT_TRUE(f->PaginaExtra->isVisibleTo(f.get()));
    EXPECT_EQ(f->PaginaExtra->currentWidget(), f->tshCadastroExtra);
    // Viewing opens the record page with its fields disabled, so nothing can be changed from
    // there.
    EXPECT_FALSE(f->GroupBox1->isEnabled());
    EXPECT_TRUE(f->bExec_OnShow_Historico);
    EXPECT_EQ(f->edtNome->text(), "ANA");
    // The same action works as a switch, and the second call returns to the list.
    f->ac_visualizar->trigger();
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagConsulta);
    f->GridDblClick();
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagCadastro);
}

TEST_F(FormBase, ExportWritesTheGridToTheChosenFileOrSaysItFailed)
{
    AddPessoa(1, "ANA");
    // The name holds the characters that need care in the export formats: the separator for CSV,
    // and the ampersand and angle brackets for XML and HTML.
    AddPessoa(2, "O'BRIEN; & <CIA>");
    auto f = ShowForm();
    QTemporaryDir dir;
    // The chosen name has no extension; the exporter adds the one that fits the format, as the
    // files opened below show.
    env->dialogs->files.push_back(QDir(dir.path()).filePath("pessoas"));
    f->mnExportarCSV->trigger();
    QFile csv(QDir(dir.path()).filePath("pessoas.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.startsWith("ID;ID_EMPRESA;NOME;CIDADE;SENHA;SALDO\r\n")) << text.toStdString();
    // The value contains the separator, so it must stand in quotes or it would be split over two
    // columns.
    EXPECT_TRUE(text.contains("\"O'BRIEN; & <CIA>\"")) << text.toStdString();
    EXPECT_EQ(env->dialogs->lastText(), "Arquivo exportado com sucesso.");
    EXPECT_EQ(env->dialogs->shown.back().caption, "Informação do Sistema");
    EXPECT_TRUE(env->dialogs->progress.contains("shown:Aguarde... Gerando arquivo de Exportação - Office."));
    // The progress window must be closed again as well as shown; the failing export below checks
    // the same.
    EXPECT_TRUE(env->dialogs->progress.contains("closed:Aguarde... Gerando arquivo de Exportação - Office."));

    env->dialogs->files.push_back(QDir(dir.path()).filePath("pessoas"));
    f->mnExportarXML->trigger();
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("pessoas.xml")));

    // Cancelled file choice: nothing happens.
    env->dialogs->clear();
    // No file name is queued, which stands for closing the file choice without choosing.
    f->mnExportarHTML->trigger();
    EXPECT_EQ(env->dialogs->lastText(), "");

    // The folder does not exist, so the file cannot be created and the export must fail.
    env->dialogs->files.push_back(QDir(dir.path()).filePath("sem/pasta/pessoas"));
    f->mnExportarWord->trigger();
    EXPECT_EQ(env->dialogs->lastText(), "Ocorreu um erro na exportação dos dados.");
    EXPECT_EQ(env->dialogs->shown.back().caption, "Erro");
    // The last entry is "closed", so the waiting window does not stay open after a failure.
    EXPECT_EQ(env->dialogs->progress.last(), "closed:Aguarde... Gerando arquivo de Exportação - Office.");
}

TEST_F(FormBase, NavigationMovesOverTheRowsAndExitCloses)
{
    AddPessoa(1, "ANA");
    AddPessoa(2, "BRUNO");
    AddPessoa(3, "CARLA");
    auto f = ShowForm();
    f->ac_nav_ultimo->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("NOME").AsString(), "CARLA");
    // Going back from the last of three rows gives the second, which tells a step back from a jump
    // to the start.
    f->ac_nav_anterior->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("NOME").AsString(), "BRUNO");
    f->ac_nav_primeiro->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("NOME").AsString(), "ANA");
    f->ac_nav_proximo->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("NOME").AsString(), "BRUNO");
    f->ac_nav_proximacarga->trigger();
    EXPECT_EQ(env->dialogs->lastText(), " Proxima carga...");

    // Exit is refused while editing, and closes the form while browsing.
    f->ac_alterar->trigger();
    // Leaving is switched off during editing, so a half-typed row cannot be lost by closing; after
    // the cancel the same action closes the form.
    EXPECT_FALSE(f->ac_sair->isEnabled());
    f->ac_cancelar->trigger();
    f->ac_sair->trigger();
    EXPECT_FALSE(f->isVisible());
}

} // namespace
