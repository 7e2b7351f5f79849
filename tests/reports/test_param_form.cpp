// The parameter form frame driven through its buttons, with a small derived form
// that prints the salespeople's region totals, and the two small dialogs.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ReportsFixture.h"
#include "platform/Clock.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "reports/uParamPeriodo.h"
#include "formparts/uParamRelDinamico.h"
#include "reports/uRelVendedor_Regiao.h"

namespace {

// A parameter form as the report forms build them: a code filter for the salesperson,
// the query in GerarConsultaSQL, the standard Visualizar and Exportar Office.
class TfParamRelRegiaoTeste : public TfFormBaseParamRelatorio {
public:
    explicit TfParamRelRegiaoTeste(QWidget* owner = nullptr) : TfFormBaseParamRelatorio(owner)
    {
        EsperaVelarimMs = 0;
        // The star stands for no filter: CodigoFiltro gives an empty result for it and the query
        // leaves the salesperson condition out. Both widgets have pnlFiltros as parent, so Qt
        // deletes them with the panel.
        edtCodigoVendedor = new QLineEdit(QStringLiteral("*"), pnlFiltros);
        edtCodigoVendedor->setObjectName(QStringLiteral("edtCodigoVendedor"));
        lblVendedor = new QLabel(DescricaoVazia(), pnlFiltros);
        layFiltros->addWidget(edtCodigoVendedor);
        layFiltros->addWidget(lblVendedor);
    }
    QLineEdit* edtCodigoVendedor;
    QLabel* lblVendedor;
    // Counts entries into GerarConsultaSQL, so a test can tell a click that stopped early from one
    // that reached the query.
    int consultas = 0;
    // Set by a test to make GerarConsultaSQL throw in place of querying.
    bool falhar = false;

    // Visualizar runs this inside ExecutaComEspera, the export calls it directly. The company
    // condition is always there; the salesperson condition is added only when a code was typed.
    void GerarConsultaSQL() override
    {
        // Counted before the forced failure, so a query that throws counts as well.
        ++consultas;
        if (falhar) throw EKorva(QStringLiteral("falha ao montar a consulta"));
        SqlFragment where;
        where.andWhere(QStringLiteral("vend.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
        // With "2" in the field this adds vend.ID = ? with the value 2; with "*" nothing is added
        // and every salesperson of the company stays in. The code travels as a parameter, never as
        // SQL text.
        if (const auto codigo = CodigoFiltro(edtCodigoVendedor)) where.andWhere(QStringLiteral("vend.ID = ?"), *codigo);
        RelClient().SelectionaRegiaoVendedor(where, TDMRelClient::OrdemRegiaoVendedor(), DateToStr(DataInicio()),
                                             DateToStr(DataFim()));
    }
    // The order matters: the base handler refuses a reversed period, then the code is checked, and
    // only then does the query run. Each of these steps ends the click by throwing, so nothing
    // after it happens.
    void bbVisualizarClick() override
    {
        TfFormBaseParamRelatorio::bbVisualizarClick();
        // A typed code that is no number stops before the progress program and the query.
        CodigoFiltro(edtCodigoVendedor);
        // The wrapper ends the progress program also when the lambda throws, which
        // TheProgressProgramEndsAlsoWhenTheQueryFails relies on.
        ExecutaComEspera([this] { GerarConsultaSQL(); });
        // With no rows the click ends here with the message, before a report is built.
        VerificaResultado(RelClient().cdsRelRegiaoVendedor);
        auto rel = std::make_unique<TfRelVendedor_Regiao>(this);
        // The period is appended to the title the report already has. As a new report is built on
        // each click, periods do not pile up in the caption.
        rel->RLReport().control(QStringLiteral("RLLabel4")).caption +=
            QStringLiteral(" - Período das Vendas de: ") + DateToStr(DataInicio()) + QStringLiteral(" até ") + DateToStr(DataFim());
        rel->Preview(rel->RLReport(), this);
    }
    // Unlike Visualizar, the export neither starts the progress program nor checks for rows, so an
    // empty result still opens the grid.
    void bbGradeExportacaoClick() override
    {
        TfFormBaseParamRelatorio::bbGradeExportacaoClick();
        GerarConsultaSQL();
        MostraGradeExportacao(RelClient().cdsRelRegiaoVendedor);
    }
};

// Each test starts with the form already shown over a small set of sales: two salespeople with one
// region each and three municipalities in all. Tests set the period, press the form's buttons and
// read the counters, dialogs and captured previews.
class ParamForm : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts would run on an unfinished setup.
        if (HasFatalFailure()) return;
        // Must come before the form is built, because its pickers start with the clock's current
        // date.
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        Vendedor(1, "ANA LIMA", 3550308);
        Vendedor(2, "BRUNO COSTA", 3550308);
        // Region 10 of salesperson 1 has two municipalities, region 20 of salesperson 2 has one,
        // which makes the three result rows the tests count.
        Regiao(10, 1, "CAPITAL", {3550308, 3509502});
        Regiao(20, 2, "ABC", {3548708});
        Cliente(100, "CLIENTE SP", 3550308, 1);
        Cliente(101, "CLIENTE CAMPINAS", 3509502, 1);
        Cliente(102, "CLIENTE ABC", 3548708, 2);
        // Within March salesperson 1 sells 1000.50 + 250.00 = 1250.50 and salesperson 2 sells
        // 70.00.
        Cupom(1, 100, 1, QDate(2026, 3, 10), "1000.50");
        Cupom(2, 101, 1, QDate(2026, 3, 15), "250.00");
        Cupom(3, 102, 2, QDate(2026, 3, 16), "70.00");
        Cupom(4, 100, 1, QDate(2026, 2, 10), "9999.00");  // before the period
        // 400.00 to receive with 100.00 received leaves the balance of 300,00 the report must
        // print.
        Receber(1, 100, 1, QDate(2026, 3, 20), "400.00", "100.00");
        f = std::make_unique<TfParamRelRegiaoTeste>();
        f->show();
        CapturaPreview();
    }
    void TearDown() override
    {
        // The form goes first, while the data modules it works with still exist.
        f.reset();
        // A null date-time replaces the fixed one, so 31/03/2026 does not stay behind for later
        // tests.
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // Sets the pickers without comparing the dates, so a test can also enter a reversed period.
    void Periodo(const QDate& inicio, const QDate& fim)
    {
        f->dtpInicio->setDate(inicio);
        f->dtpFim->setDate(fim);
    }
    std::unique_ptr<TfParamRelRegiaoTeste> f;
};

TEST_F(ParamForm, StartsWithTodayInBothPickersAndItsCaptions)
{
    EXPECT_EQ(f->windowTitle(), "Parâmetros Relatório");
    EXPECT_EQ(f->property("Tag").toInt(), 1);
    EXPECT_EQ(f->DataInicio(), QDate(2026, 3, 31));
    EXPECT_EQ(f->DataFim(), QDate(2026, 3, 31));
    EXPECT_EQ(f->bbVisualizar->text(), "&Visualizar");
    EXPECT_EQ(f->bbCancelar->text(), "&Cancelar");
    EXPECT_EQ(f->bbGradeExportacao->text(), "&Exportar Office");
    EXPECT_EQ(f->Label1->text(), "Período de :");
    EXPECT_EQ(f->Label2->text(), "à");
}

// A period date clicked anywhere (its year, at the right) and typed as its digits: the whole
// date is taken, day, month and year, not the year alone.
TEST_F(ParamForm, ADateTypedAfterAClickOnItsYearIsTakenWhole)
{
    for (QDateTimeEdit* e : {f->dtpInicio, f->dtpFim}) {
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 30, e->height() / 2));
        QApplication::processEvents();
        QTest::keyClicks(e, "31122027");
        // Leaving the field with Tab makes the edit finish with the typed text before its date is
        // read.
        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_EQ(e->date(), QDate(2027, 12, 31)) << e->objectName().toStdString();
    }
}

TEST_F(ParamForm, VisualizarPreviewsTheTotalsWithCompanyPeriodAndSums)
{
    Periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
    f->bbVisualizar->click();
    // Asserted rather than expected, because previews[0] is read below; on failure the dialog
    // texts show what stopped the click.
    ASSERT_EQ(previewCount, 1) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(esperaIniciada, 1);
    EXPECT_EQ(esperaTerminada, 1);
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().kind, "modal");
    EXPECT_EQ(dialogs->shown.back().text, "Korva - Pré-Visualizar Documento");

    const ReportDocument& doc = previews[0];
    if (qEnvironmentVariableIsSet("KORVA_KEEP_REGION_PDF")) SaveReportPdf(doc, qEnvironmentVariable("KORVA_KEEP_REGION_PDF"));
    const QStringList t = doc.texts();
    EXPECT_TRUE(t.contains("BUFFET ALEGRIA LTDA")) << t.join(" | ").toStdString();
    EXPECT_EQ(TextsOf(doc, "rlEmpresalookupMunicipio"), QStringList{"SAO PAULO"});  // the company's municipality
    EXPECT_TRUE(t.contains("Relação de Região dos Vendedores - Período das Vendas de: 01/03/2026 até 31/03/2026"));
    EXPECT_TRUE(t.contains("Página : 1"));
    EXPECT_TRUE(t.contains("de: 1"));
    // Region sums (sales, receivable, received, balance) and the salesperson's.
    EXPECT_EQ(TextsOf(doc, "rlSomaRegiao1"), (QStringList{"1.250,50", "70,00"}));
    EXPECT_EQ(TextsOf(doc, "rlSomaRegiao2"), (QStringList{"400,00", "0,00"}));
    // Balance of the region: 400,00 less 100,00 received.
    EXPECT_EQ(TextsOf(doc, "rlSomaRegiao4"), (QStringList{"300,00", "0,00"}));
    // Each salesperson has a single region, so these sums equal the region sums.
    EXPECT_EQ(TextsOf(doc, "rlSomaVendedor1"), (QStringList{"1.250,50", "70,00"}));
    EXPECT_EQ(TextsOf(doc, "rlQtdCidades"), (QStringList{"Quantidade de Cidades : 2", "Quantidade de Cidades : 1"}));
    // One value per municipality in print order: 3509502 with 250,00 comes before 3550308 with
    // 1.000,50. The 9.999,00 of February is absent.
    EXPECT_EQ(TextsOf(doc, "RLDBTOTALVENDA"), (QStringList{"250,00", "1.000,50", "70,00"}));
}

TEST_F(ParamForm, CodeFilterTrimsTheStarAndRejectsAnythingButAWholeNumber)
{
    Periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
    // The blanks around the star must not turn it into a code.
    f->edtCodigoVendedor->setText(" * ");
    f->bbVisualizar->click();
    ASSERT_EQ(previewCount, 1);
    // Two names mean that both salespeople were printed, so no filter was applied.
    EXPECT_EQ(TextsOf(previews[0], "RLDBNomeVendedor").size(), 2);

    f->edtCodigoVendedor->setText("2");
    f->bbVisualizar->click();
    ASSERT_EQ(previewCount, 2);
    EXPECT_EQ(TextsOf(previews[1], "RLDBNomeVendedor"), QStringList{"BRUNO COSTA"});

    for (const char* bad : {"2 or 1=1", "1.5", "abc"}) {
        SCOPED_TRACE(bad);
        dialogs->clear();
        // The counter is compared with its value before the click, since the two good clicks above
        // have already raised it.
        const int antes = f->consultas;
        f->edtCodigoVendedor->setText(bad);
        f->bbVisualizar->click();
        EXPECT_EQ(f->consultas, antes);
        EXPECT_TRUE(dialogs->sawText("não é um número inteiro")) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(previewCount, 2);
    }
}

TEST_F(ParamForm, InvalidPeriodStopsBothActionsBeforeAnyQueryAndEqualDatesPass)
{
    // The start is one day after the end, the smallest reversed period.
    Periodo(QDate(2026, 3, 11), QDate(2026, 3, 10));
    f->bbVisualizar->click();
    f->bbGradeExportacao->click();
    EXPECT_EQ(f->consultas, 0);
    EXPECT_EQ(esperaIniciada, 0);
    const QStringList t = dialogs->texts();
    // One message for each of the two buttons.
    EXPECT_EQ(t.count("Atenção... data inicio deve ser menor ou igual a data final."), 2) << t.join(" | ").toStdString();
    EXPECT_EQ(previewCount, 0);

    dialogs->clear();
    Periodo(QDate(2026, 3, 10), QDate(2026, 3, 10));
    f->bbVisualizar->click();
    EXPECT_EQ(f->consultas, 1);
    EXPECT_FALSE(dialogs->sawText("data inicio"));
    EXPECT_EQ(previewCount, 1);
}

TEST_F(ParamForm, NoRowsShowsTheMessageAndNoPreviewWhileExportShowsAnEmptyGrid)
{
    // The result rows hang on the municipalities of the regions, so without these links it is
    // empty whatever was sold.
    Exec("DELETE FROM VENDEDOR_REGIAO_MUNICIPIO");
    f->bbVisualizar->click();
    EXPECT_EQ(f->consultas, 1);
    EXPECT_EQ(previewCount, 0);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
    // The row check comes after the wait, so the progress program has already ended when the
    // message appears.
    EXPECT_EQ(esperaTerminada, 1);

    dialogs->clear();
    f->bbGradeExportacao->click();
    // Exactly one dialog, the grid: the export does not show the message about missing rows.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "modal");
    EXPECT_EQ(dialogs->shown[0].text, "Grade de Exportação - Office");
}

TEST_F(ParamForm, TheProgressProgramEndsAlsoWhenTheQueryFails)
{
    f->falhar = true;
    f->bbVisualizar->click();
    EXPECT_EQ(esperaIniciada, 1);
    EXPECT_EQ(esperaTerminada, 1);
    EXPECT_TRUE(dialogs->sawText("falha ao montar a consulta"));
    EXPECT_EQ(previewCount, 0);
}

TEST_F(ParamForm, EnterMovesToTheNextControlAndEscCloses)
{
    // Focus is only reported for an active window, and the events must be processed before the key
    // is sent.
    f->activateWindow();
    f->dtpInicio->setFocus();
    QApplication::processEvents();
    QTest::keyClick(f->dtpInicio, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->dtpFim);
    EXPECT_EQ(f->consultas, 0);  // Enter presses no button
    QTest::keyClick(f->dtpFim, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ParamForm, ClosingDisconnectsTheDatabaseAndTheResultKeepsItsRows)
{
    Periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
    f->bbVisualizar->click();
    ASSERT_EQ(previewCount, 1);
    EXPECT_TRUE(DMServer->ConexaoConnected());
    f->bbCancelar->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(DMServer->ConexaoConnected());
    // The dataset keeps its rows, one for each of the three municipalities, after the connection
    // is closed.
    EXPECT_EQ(RelClient().cdsRelRegiaoVendedor->RecordCount(), 3);
    // The next query opens the connection again.
    EXPECT_TRUE(RelClient().SelecionaMunicipioID(3509502));
}

TEST_F(ParamForm, LookupComboKeepsIdsByIndexEvenForRepeatedTexts)
{
    // Both types share one description, so the text cannot tell them apart and only the position
    // can lead to the right ID.
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (5, 'ATACADO')");
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (9, 'ATACADO')");
    TClientDataSet* ds = DMClient->AddDataSet("cdsTiposTeste", "select ID, DESCRICAO from FORNECEDORTIPO where ID in (5, 9) order by ID");
    QComboBox combo;
    std::vector<int> ListarCampo;
    TfFormBaseParamRelatorio::PreencheCombo(&combo, ds, "DESCRICAO", ListarCampo);
    // The "Nenhum" entry plus the two rows.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Nenhum");
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(TfFormBaseParamRelatorio::IdCombo(&combo, ListarCampo), 0);
    combo.setCurrentIndex(2);
    // Index 2 is the second row in ID order, after "Nenhum" at 0 and ID 5 at 1.
    EXPECT_EQ(TfFormBaseParamRelatorio::IdCombo(&combo, ListarCampo), 9);
    combo.setCurrentIndex(1);
    EXPECT_EQ(TfFormBaseParamRelatorio::IdCombo(&combo, ListarCampo), 5);

    QLineEdit edit("12");
    QLabel desc("FULANO");
    TfFormBaseParamRelatorio::LimpaCodigo(&edit, &desc);
    EXPECT_EQ(edit.text(), "*");
    // The cleared description is a run of 28 underscores, not an empty text.
    EXPECT_EQ(desc.text(), QString(28, '_'));
}

TEST(ParamDialogs, PeriodDialogConfirmsOnlyThroughVisualizar)
{
    // This test has no fixture, so it installs the scripted dialogs itself for its own scope.
    ScopedScriptedDialogs dialogs;
    {
        TfrmParamPeriodo dlg;
        EXPECT_EQ(dlg.windowTitle(), "Filtrar Período");
        EXPECT_FALSE(dlg.bConfirmado);
        dlg.lblDescricao->setText("Selecione o Período das Vendas!");
        dlg.show();
        dlg.close();  // the window's close button
        EXPECT_FALSE(dlg.bConfirmado);
        dlg.dtpInicio->setDate(QDate(2026, 5, 2));
        dlg.dtpFim->setDate(QDate(2026, 5, 1));  // the dialog does not compare them
        dlg.bbVisualizar->click();
        EXPECT_TRUE(dlg.bConfirmado);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // The callback plays the user: it gets the dialog about to be shown, presses its buttons and
    // returns the modal result.
    dialogs->onShowModal = [](QDialog* d) {
        auto* p = qobject_cast<TfParamRelDinamico*>(d);
        EXPECT_NE(p, nullptr);
        // EXPECT_NE does not stop the callback, and ASSERT cannot be used in a function that
        // returns a value, so the null case has to return by hand.
        if (!p) return 0;
        EXPECT_EQ(p->windowTitle(), "Escolha o Parâmetro :");
        EXPECT_EQ(p->rgTipoParam->title(), "Tipo de relatório :");
        EXPECT_EQ(p->rgTipoParam->ItemIndex(), 0);
        p->rgTipoParam->SetItemIndex(1);
        p->bbOK->click();
        return 1;
    };
    EXPECT_EQ(TfParamRelDinamico::Escolhe(nullptr, {"Impressão da Região individual Vendedor(a)",
                                                    "Impressão de Todas as Regiões Vendedor(a)"}),
              1);
    dialogs->onShowModal = [](QDialog* d) {
        static_cast<TfParamRelDinamico*>(d)->bbCancelar->click();
        return 0;
    };
    // Cancelling gives -1, which cannot be mistaken for the first option, whose index is 0.
    EXPECT_EQ(TfParamRelDinamico::Escolhe(nullptr, {"A", "B"}), -1);
}

}  // namespace
