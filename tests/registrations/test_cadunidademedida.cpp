// The units-of-measure registration driven through its actions.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "platform/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "registrations/uCadUnidadeMedida.h"
#include "shell/base/DBControls.h"
#include "tests/shell/base/FormTestSupport.h"

namespace {

// Exercises the units-of-measure form against a small table built for each test. AddUnidade seeds
// rows and keeps the generator in step, ShowForm opens the form under a menu action name, and the
// tests then trigger its actions as a user would. Results are read from the database, the audit
// log, the status panel and the recorded dialogs. Answers must be queued before the action that
// asks, and the rights tied to the action name must be in place before the form is shown.
class CadUnidadeMedida : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = std::make_unique<FormTestEnv>();
        // Only the non-key columns are listed; the ID column and the generator
        // GEN_UNIDADEMEDIDA_ID used below come with the keyed table.
        env->db.CreateKeyedTable("UNIDADEMEDIDA",
                                 "DESCRICAO VARCHAR(40), MULTIPLICADOR NUMERIC(15,2), UN_MED_ABREVIATURA VARCHAR(3)");
    }
    // The multiplier goes into the SQL unquoted, so it needs a decimal point, not a comma. Quotes
    // in the description are doubled.
    void AddUnidade(int id, const QString& descricao, const QString& mult, const QString& abrev)
    {
        // The three texts are replaced in one arg call, so a percent sign followed by a digit
        // inside a description is not taken for a placeholder.
        env->db.Exec(QStringLiteral("INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR, UN_MED_ABREVIATURA) "
                                    "VALUES (%1, '%2', %3, '%4')")
                         .arg(id).arg(QString(descricao).replace("'", "''"), mult, abrev));
        // The generator ends at the last ID added, so rows are added in ascending order; after ID
        // 4 the form's next number is 5.
        env->db.Exec(QStringLiteral("SET GENERATOR GEN_UNIDADEMEDIDA_ID TO %1").arg(id));
    }
    std::unique_ptr<TfCadUnidadeMedida> ShowForm(const QString& action = "ac_pcad_unidademedida")
    {
        auto f = std::make_unique<TfCadUnidadeMedida>();
        // Given before show, because the rights of the form are looked up by this name.
        f->SetNameMenuAction(action);
        f->resize(900, 500);
        f->show();
        return f;
    }
    // Walks the dataset from the first row to the end, so the row that was current is lost to the
    // caller.
    QStringList Descricoes(TClientDataSet* ds)
    {
        QStringList l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("DESCRICAO").AsString();
        return l;
    }
    // As a member it outlives the forms, which are locals of the test bodies and still use its
    // database while they close.
    std::unique_ptr<FormTestEnv> env;
};

// Follows one inclusion from the number drawn on ac_incluir to the stored row, its audit entry,
// the record count and the list order.
TEST_F(CadUnidadeMedida, IncludeAndSaveWritesTheUnitWithItsGeneratorNumberAndAnInsertAuditRow)
{
    AddUnidade(1, "UNIDADE", "1", "UN");
    auto f = ShowForm();
    EXPECT_EQ(f->GroupBox1->title(), "  Dados da Unidade de Medida do Produto : ");
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 1");
    f->ac_incluir->trigger();
    EXPECT_FALSE(f->PaginaExtra->isVisibleTo(f.get()));
    // The number is taken when the inclusion starts, not on saving: the generator stood at 1, so 2
    // is shown.
    EXPECT_EQ(f->edtID->text(), "2");
    f->edtDescricao->setText("CAIXA COM 12");
    // Typed with a decimal comma; the cast further down shows it stored as 12.00.
    f->edtMultiplicador->setText("12,00");
    f->edtAbreviatura->setText("CX");
    f->ac_salvar->trigger();

    const auto rows = env->Rows("select ID, DESCRICAO, CAST(MULTIPLICADOR AS VARCHAR(20)), UN_MED_ABREVIATURA "
                                "from UNIDADEMEDIDA where ID = 2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].toString(), "CAIXA COM 12");
    EXPECT_EQ(rows[0][2].toString(), "12.00");
    EXPECT_EQ(rows[0][3].toString(), "CX");
    const auto log = env->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].acao, "I");
    EXPECT_EQ(log[0].tabela, "UnidadeMedida");
    EXPECT_EQ(log[0].campos, "ID Inseridos: ID:2");
    EXPECT_EQ(log[0].idEmpresa, 1);
    EXPECT_EQ(log[0].idUsuario, 5);
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 2");
    // The list stays ordered by description in the grid's dataset after a refresh.
    f->sbRefreshClick();
    // Unit 2 comes before unit 1, so the order follows the description and not the ID.
    EXPECT_EQ(Descricoes(f->DsPrinc()), QStringList({"CAIXA COM 12", "UNIDADE"}));
}

// A unit that holds nothing is refused, included or altered, with the field focused and nothing
// written: a purchase-order line in such a unit would be worth nothing.
TEST_F(CadUnidadeMedida, AMultiplierOfZeroOrLessOrNoneIsRefused)
{
    AddUnidade(1, "CAIXA", "12", "CX");
    auto f = ShowForm();
    // Zero, a negative number and an empty field: three ways for a unit to hold nothing.
    for (const char* m : {"0", "-1", ""}) {
        SCOPED_TRACE(m);
        f->ac_incluir->trigger();
        f->edtDescricao->setText("PACOTE");
        f->edtMultiplicador->setText(QString::fromLatin1(m));
        f->ac_salvar->trigger();
        EXPECT_TRUE(env->dialogs->sawText("Atenção... o Multiplicador da unidade deve ser maior que zero."));
        EXPECT_EQ(env->Count("UNIDADEMEDIDA"), 1);
        // The refused record is still in editing and has to be dropped before the next inclusion.
        f->ac_cancelar->trigger();
        // sawText looks through the dialogs kept so far, so an old message would satisfy the next
        // round.
        env->dialogs->clear();
    }
    f->ac_alterar->trigger();
    f->edtMultiplicador->setText("0");
    f->ac_salvar->trigger();
    EXPECT_TRUE(env->dialogs->sawText("Atenção... o Multiplicador da unidade deve ser maior que zero."));
    EXPECT_EQ(env->Value("select CAST(MULTIPLICADOR AS VARCHAR(20)) from UNIDADEMEDIDA where ID = 1").toString(), "12.00");
    f->ac_cancelar->trigger();
}

TEST_F(CadUnidadeMedida, AlterLogsOnlyTheChangedFields)
{
    AddUnidade(1, "CAIXA", "12", "CX");
    auto f = ShowForm();
    f->ac_alterar->trigger();
    // Focus is demanded only when the window is active, as the platform running the tests may not
    // activate it.
    EXPECT_TRUE(f->edtDescricao->hasFocus() || !f->isActiveWindow());
    f->edtDescricao->setText("CAIXA GRANDE");
    f->edtMultiplicador->setText("24");
    f->ac_salvar->trigger();
    EXPECT_EQ(env->Value("select DESCRICAO from UNIDADEMEDIDA where ID = 1").toString(), "CAIXA GRANDE");
    EXPECT_EQ(env->Value("select CAST(MULTIPLICADOR AS VARCHAR(20)) from UNIDADEMEDIDA where ID = 1").toString(), "24.00");
    const auto log = env->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].acao, "U");
    EXPECT_EQ(log[0].campos, "Campo Alterados: | DESCRICAO:\"CAIXA GRANDE\"");
}

// Deletes the second of two units and checks the order of the dialogs: the question first, the
// success message last.
TEST_F(CadUnidadeMedida, DeleteAsksDeletesAndLogsEveryField)
{
    AddUnidade(1, "CAIXA", "12", "CX");
    AddUnidade(2, "PACOTE", "6", "PCT");
    auto f = ShowForm();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 2));
    env->dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(env->dialogs->texts().first(), "Deseja realmente excluir este registro ?");
    EXPECT_EQ(env->dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(env->Count("UNIDADEMEDIDA where ID = 2"), 0);
    EXPECT_EQ(env->Count("UNIDADEMEDIDA"), 1);
    const auto log = env->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].acao, "D");
    // A deletion logs the values of the lost row as NAME:value pairs, each followed by a
    // separator, the last one included.
    EXPECT_EQ(log[0].campos, "ID:2 | DESCRICAO:PACOTE | MULTIPLICADOR:6 | UN_MED_ABREVIATURA:PCT | ");
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 1");
}

// The generator starts at 4. The inclusion takes 5, the cancel returns it, and the second
// inclusion gets 5 again, with none of the draft text left in the edit.
TEST_F(CadUnidadeMedida, CancelOfAnIncludeGivesTheNumberBack)
{
    AddUnidade(4, "CAIXA", "12", "CX");
    auto f = ShowForm();
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 5);
    f->edtDescricao->setText("RASCUNHO");
    f->ac_cancelar->trigger();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 5);
    EXPECT_EQ(f->edtDescricao->text(), "");
    f->ac_cancelar->trigger();
    EXPECT_EQ(env->Count("UNIDADEMEDIDA"), 1);
    EXPECT_TRUE(env->Log().empty());
}

TEST_F(CadUnidadeMedida, WithoutTheIncludeRightThereIsNoButtonAndF1DoesNothing)
{
    AddUnidade(1, "CAIXA", "12", "CX");
    // Include is denied for this one action name and granted for others, which lets the second
    // half of the test open the same form with the right.
    FormBaseHooks::Direitos() = [](const QString& action) {
        TDireitosForm d;
        d.Incluir = action != "ac_pcad_unidademedida";
        return d;
    };
    auto f = ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QWidget* botao = f->BarraFerramentas->widgetForAction(f->ac_incluir);
    // The toolbar may have no widget at all for the action, or a hidden one; both count as no
    // button.
    EXPECT_TRUE(!botao || !botao->isVisible());
    QTest::keyClick(f->Grid, Qt::Key_F1);
    // Triggered directly as well, so the right is tested apart from the key and the button.
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f->Paginas->currentWidget(), f->pagConsulta);
    // Still 1: the refused inclusion did not draw a number.
    EXPECT_EQ(env->Generator("UNIDADEMEDIDA"), 1);

    // Opened from another action (or by another form), the same user may include.
    f.reset();
    auto g = ShowForm("");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    g->activateWindow();
    // Qt matches window shortcuts in the active window, so the key press has to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    EXPECT_TRUE(g->ac_incluir->isVisible());
    QTest::keyClick(g->Grid, Qt::Key_F1);
    EXPECT_EQ(g->DsPrinc()->State(), TDataSetState::dsInsert);
    g->ac_cancelar->trigger();
}

// Runs each search type over descriptions that differ by one special character. If the percent
// sign acted as a wildcard, 10% would also find DESCONTO 100; a quote left undoubled would break
// the SQL.
TEST_F(CadUnidadeMedida, TheSearchFindsQuotesAndPercentSignsLiterally)
{
    AddUnidade(1, "CAIXA D'AGUA", "1", "CX");
    AddUnidade(2, "CAIXA DAGUA", "1", "CX");
    AddUnidade(3, "DESCONTO 10%", "1", "UN");
    AddUnidade(4, "DESCONTO 100", "1", "UN");
    AddUnidade(5, "PACOTE", "1", "PCT");
    auto f = ShowForm();
    QStringList campos;
    for (int i = 0; i < f->cbxCampos->count(); ++i) campos << f->cbxCampos->itemText(i);
    EXPECT_EQ(campos, QStringList({"", "Descrição", "Abreviação NF-e"}));

    // tipo is the index in the search type list. In the cases below 0 compares the whole text
    // ignoring case, 5 looks anywhere in it, 6 at its beginning, and 3 with D keeps the two
    // descriptions that sort before it.
    struct Case { int tipo; QString texto; QStringList achados; };
    const Case cases[] = {
        {0, "caixa d'agua", {"CAIXA D'AGUA"}},
        {5, "D'A", {"CAIXA D'AGUA"}},
        {5, "10%", {"DESCONTO 10%"}},
        {6, "DESCONTO 10%", {"DESCONTO 10%"}},  // begins with the text, its % as itself
        {6, "CAIXA D'", {"CAIXA D'AGUA"}},
        {6, "AGUA", {}},                          // at the end only: not a beginning
        {5, "%", {"DESCONTO 10%"}},
        {3, "D", {"CAIXA D'AGUA", "CAIXA DAGUA"}},
    };
    for (const Case& c : cases) {
        f->cboxTipoConsulta->setCurrentIndex(c.tipo);
        f->edtPesquisa->setText(c.texto);
        f->bbLocalizar->click();
        // Both lists are sorted before comparing, so the rows found matter here and not their
        // order.
        QStringList got = Descricoes(f->DsPrinc()), want = c.achados;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.tipo << " " << c.texto.toStdString();
    }
    // The abbreviation field.
    f->cbxCampos->setCurrentIndex(2);
    // The loop left the type at 3, so it is set back to the whole-text comparison.
    f->cboxTipoConsulta->setCurrentIndex(0);
    f->edtPesquisa->setText("pct");
    f->bbLocalizar->click();
    EXPECT_EQ(Descricoes(f->DsPrinc()), QStringList({"PACOTE"}));
    // No dialog appeared in the whole test, not even for the search without a match, so no
    // statement failed.
    EXPECT_TRUE(env->dialogs->shown.empty()) << env->dialogs->texts().join(" / ").toStdString();
}

// Provokes the same refusal on an inclusion and on an alteration, and checks that neither leaves a
// changed row or an audit entry.
TEST_F(CadUnidadeMedida, AWriteErrorIsShownAndLeavesTheDatabaseUnchanged)
{
    AddUnidade(1, "CAIXA", "12", "CX");
    // The database refuses what the form lets through: a description it reserves.
    env->db.Exec("ALTER TABLE UNIDADEMEDIDA ADD CONSTRAINT CK_UNIDADE_DESCR CHECK (DESCRICAO <> 'VAZIA')");
    auto f = ShowForm();
    f->ac_incluir->trigger();
    f->edtDescricao->setText("VAZIA");
    // A valid multiplier gets past the form's own check, so the constraint is what refuses the
    // record.
    f->edtMultiplicador->setText("2");
    f->ac_salvar->trigger();
    EXPECT_TRUE(env->dialogs->sawText("Ocorreu um erro ao gravar registro")) << env->dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(env->Count("UNIDADEMEDIDA"), 1);
    EXPECT_TRUE(env->Log().empty());

    env->dialogs->clear();
    f->ac_cancelar->trigger();
    f->ac_alterar->trigger();
    f->edtDescricao->setText("VAZIA");
    f->edtMultiplicador->setText("6");
    f->ac_salvar->trigger();
    EXPECT_TRUE(env->dialogs->sawText("Ocorreu um erro ao gravar registro"));
    EXPECT_EQ(env->Value("select CAST(MULTIPLICADOR AS VARCHAR(20)) from UNIDADEMEDIDA where ID = 1").toString(), "12.00");
    f->ac_cancelar->trigger();
    // After the cancel the dataset is back at the old values as well; it gives the number as 12,
    // where the SQL cast gives 12.00.
    EXPECT_EQ(f->DsPrinc()->FieldByName("MULTIPLICADOR").AsString(), "12");
    EXPECT_EQ(f->DsPrinc()->FieldByName("DESCRICAO").AsString(), "CAIXA");
    EXPECT_TRUE(env->Log().empty());
}

// With no rows the print action ends in a message.
TEST_F(CadUnidadeMedida, PrintingAnEmptyTableSaysSo)
{
    auto f = ShowForm();
    f->ac_imprimir->trigger();
    EXPECT_EQ(env->dialogs->lastText(), "Atenção... Nenhum registro a ser visualizado.");
}

// The print previews the list over the search page's rows, or the current unit as a
// record ("Ficha") from the register page, and leaves the current row where it was.
TEST_F(CadUnidadeMedida, PrintPreviewsTheListOrTheCurrentUnitsRecord)
{
    // The report heading takes the company name from this table, which the common set-up does not
    // create.
    env->db.CreateKeyedTable("EMPRESA", "RAZAOSOCIAL VARCHAR(80), NOMEFANTASIA VARCHAR(50), ID_MUNICIPIO INTEGER");
    env->db.Exec("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO) VALUES (1, 'BUFFET ALEGRIA LTDA', 'ALEGRIA', 0)");
    AddUnidade(1, "CAIXA COM 12", "12", "CX");
    AddUnidade(2, "UNIDADE", "1", "UN");
    auto f = ShowForm();
    std::vector<ReportDocument> docs;
    // Stands in for running the window: it keeps the document of each preview and returns at once,
    // so the test does not wait for a user.
    env->dialogs->onShowModal = [&docs](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
        return 1;
    };
    // Put on the second row on purpose. Printing walks the list, and the check after it shows that
    // the row was restored.
    f->DsPrinc()->Locate("ID", 2);
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 1u) << env->dialogs->texts().join(" | ").toStdString();
    QStringList t = docs[0].texts();
    EXPECT_TRUE(t.contains("Listagem de Unidades de Medida"));
    EXPECT_TRUE(t.contains("BUFFET ALEGRIA LTDA"));
    EXPECT_TRUE(t.contains("CAIXA COM 12"));
    EXPECT_TRUE(t.contains("UNIDADE"));
    EXPECT_TRUE(t.contains("Quantidade de Registros selecionados : 2"));
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 2);

    f->ac_visualizar->trigger();
    // Asserted, because the page shown decides which of the two reports the next print gives.
    ASSERT_EQ(f->Paginas->currentWidget(), f->pagCadastro);
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 2u);
    t = docs[1].texts();
    EXPECT_TRUE(t.contains("Ficha de Unidade de Medida"));
    EXPECT_TRUE(t.contains("UNIDADE"));
    EXPECT_FALSE(t.contains("CAIXA COM 12"));
    EXPECT_TRUE(t.contains("Quantidade de Registros selecionados : 1"));
    // The last thing shown is the preview window, so no message followed it.
    EXPECT_EQ(env->dialogs->shown.back().kind, "modal");
}

// Grabs both pages as images and checks that the query page gives one. The pictures are written to
// disk only when the environment variable supplies a path prefix.
TEST_F(CadUnidadeMedida, RendersOffscreen)
{
    AddUnidade(1, "CAIXA COM 12", "12", "CX");
    AddUnidade(2, "UNIDADE", "1", "UN");
    auto f = ShowForm();
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QString out = qEnvironmentVariable("KORVA_FORM_PNG");
    const QPixmap consulta = f->grab();
    EXPECT_FALSE(consulta.isNull());
    f->ac_alterar->trigger();
    QApplication::processEvents();
    const QPixmap cadastro = f->grab();
    if (!out.isEmpty()) {
        consulta.save(out + "_consulta.png");
        cadastro.save(out + "_cadastro.png");
    }
    f->ac_cancelar->trigger();
}

} // namespace
