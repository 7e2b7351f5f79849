// The anticipation of receivables through its form: the titles offered for marking, the
// marking footer, saving with the information dialog, editing, deleting, a failure in the
// item step and the printed batch.
#include "tests/finance/ReceberFixture.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QSqlError>
#include <QSqlQuery>

#include "finance/uLancamentosAReceber_Antecipacao.h"
#include "platform/ClientDataSet.h"
#include "platform/Screenshot.h"
#include "platform/report/ReportPreview.h"

using namespace receber_teste;

namespace {

// Answers the dialogs through the handler installed in SetUp, while the tests drive the form's
// actions and then read the database, the footer labels and the last report. The handler reads the
// fields below each time a dialog opens, so a test can change the answer between two saves of the
// same batch.
class AntecipacaoForm : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        outro = [this](QDialog* d) -> int {
            if (auto* a = qobject_cast<TfLancamentoARceber_Ant_Dados*>(d)) {
                // A cancelled dialog and one that did not confirm both answer 2; the form goes on
                // with the save on 1.
                if (!confirmar) {
                    a->bbCancelar->click();
                    return 2;
                }
                a->SelecionaConta(kConta);
                a->edtValorEnvio->setText("2,50");
                a->edtTaxaJuros->setText(taxa);
                a->bbGravar->click();
                // Read after the click because the dialog can refuse what was typed: with the rate
                // at 0,00 the save is expected to write nothing.
                return a->bConfirmar ? 1 : 2;
            }
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) {
                // Replaces the texts of the previous report instead of adding to them.
                textos = p->document().texts();
                return 1;
            }
            return 1;
        };
    }

    // Opens the form at 1366 x 538, the size the last test measures against, and lets pending
    // events run so that it is laid out before a test touches it. The caller owns the form, which
    // closes when the pointer goes out of scope.
    std::unique_ptr<TfLancamentosAReceber_Antecipacao> abre()
    {
        auto f = std::make_unique<TfLancamentosAReceber_Antecipacao>();
        f->SetNameMenuAction("ac_mov_lancamentosareceber_ant");
        f->resize(1366, 538);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // "Incluir" over a whole year of due dates.
    void inclui(TfLancamentosAReceber_Antecipacao& f)
    {
        // The action has to come before the dates, since the search used here belongs to the page
        // that it opens.
        f.ac_incluir->trigger();
        f.dtpInicio->setDate(QDate(2026, 1, 1));
        f.dtpFim->setDate(QDate(2026, 12, 31));
        f.bbLocalizarCad->click();
    }
    // Reads the ids from the shared data module's dataset, not from the grid, and sorts them so
    // that comparisons don't depend on the listing order. A dataset that isn't open gives an empty
    // list. The walk ends past the last record, so a test must Locate a title again before using
    // RecNo.
    QList<int> listados()
    {
        QList<int> l;
        TClientDataSet* ds = DMClient2->cdsConsulta_A_Receber_ANT;
        if (!ds->Active()) return l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("ID").AsInteger();
        std::sort(l.begin(), l.end());
        return l;
    }
    // Emits the grid's signal directly, without a mouse event. The row counts from 0 while RecNo
    // counts from 1, hence the RecNo() - 1 in the callers.
    void clica(TfLancamentosAReceber_Antecipacao& f, int linha)
    {
        Q_EMIT f.gridCadastro->clicked(f.gridCadastro->model()->index(linha, 0));
    }
    QString flag(int id) { return value("select ANTECIPADO from LANCAMENTO_A_RECEBER where ID = ?", {id}).toString().trimmed(); }
    // A table name can't be a bound parameter, so it is put into the SQL text; pass a plain table
    // name.
    int linhas(const char* tabela) { return value(QString("select count(*) from %1").arg(tabela)).toInt(); }
    // Looks for the part inside one printed text at a time; a phrase that the report splits over
    // two texts is not found.
    bool viu(const QString& parte) const
    {
        for (const QString& t : textos)
            if (t.contains(parte)) return true;
        return false;
    }

    bool confirmar = true;
    // As typed on screen, with a decimal comma: percent for 30 days, so 3,00 on 1.000,00 makes
    // 1,00 a day.
    QString taxa = "3,00";
    QStringList textos;
};

TEST_F(AntecipacaoForm, IncluirOffersOnlyFreeTitlesOfTheCompanyAndTheFooterFollowsTheMarks)
{
    QList<int> livres;
    for (int i = 0; i < 4; ++i) livres << receber(kHoje.addDays(10 + i));
    // Partly paid: 500,00 less 100,00 leaves a balance of 400,00, so it is still offered.
    const int parcial = receber(kHoje.addDays(20), "500.00");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 100 where ID = ?", {parcial});
    // The total was set by a direct update, so the payment rows that account for it are added as
    // well.
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {parcial}));
    livres << parcial;
    const int bancario = receber(kHoje.addDays(10));
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ?", {bancario});  // the bank-title control's
    // Paid in full, so no balance is left to anticipate.
    const int saldado = receber(kHoje.addDays(10), "100.00");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 100 where ID = ?", {saldado});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {saldado}));
    const int outra = receber(kHoje.addDays(10));
    // Free and unpaid, but of company 2: the company alone keeps it off the list.
    exec("update LANCAMENTO_A_RECEBER set ID_EMPRESA = 2 where ID = ?", {outra});
    auto f = abre();
    inclui(*f);
    std::sort(livres.begin(), livres.end());
    EXPECT_EQ(listados(), livres);
    // Four titles of 1.000,00 plus the 400,00 still owed on the partly paid one; face values would
    // give 4.500,00.
    EXPECT_EQ(f->lbTotalSaldo->text(), "R$ 4.400,00");

    f->sbMarcarTodos->click();
    // Marking all shows the counts with a decimal, while the single click further down shows them
    // without one. The expected texts differ on purpose.
    EXPECT_EQ(f->lbQtdMarcado->text(), "5,0");
    EXPECT_EQ(f->lbQtdDesmarcado->text(), "0,0");
    EXPECT_EQ(f->lbTotalMarcado->text(), "R$ 4.400,00");
    // One click on the partly paid title: 4 and 1, the marked total still of balances.
    TClientDataSet* ds = DMClient2->cdsConsulta_A_Receber_ANT;
    // Makes the partly paid title the current record, so that RecNo gives its grid row.
    ASSERT_TRUE(ds->Locate("ID", parcial));
    clica(*f, ds->RecNo() - 1);
    EXPECT_EQ(f->lbQtdMarcado->text(), "4");
    EXPECT_EQ(f->lbQtdDesmarcado->text(), "1");
    EXPECT_EQ(f->lbTotalMarcado->text(), "R$ 4.000,00");
    EXPECT_EQ(f->lbTotalDesmarcado->text(), "R$ 400,00");

    // The field search lists the free titles only as well.
    f->rbCampos->setChecked(true);
    f->cbxCamposCad->setCurrentIndex(0);
    f->cboTipoConsultaCad->setCurrentIndex(1);
    f->edtPesquisaCad->setText("maria");
    f->bbLocalizarCad->click();
    EXPECT_EQ(listados(), livres);
    // The quote has to be taken as text to look for. Read as SQL, the condition would hold for any
    // row and list titles; as text it matches none.
    f->edtPesquisaCad->setText("' or 1=1 --");
    f->bbLocalizarCad->click();
    EXPECT_EQ(listados(), QList<int>());
}

TEST_F(AntecipacaoForm, SavingThroughTheDialogStoresTheInterestOfTheCalendarDaysAndTheBalances)
{
    const int quinze = receber(kHoje.addDays(16));             // 16 days, whatever the time of day
    const int trinta = receber(kHoje.addDays(30), "500.00");   // 30 days
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 200 where ID = ?", {trinta});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {trinta}));
    auto f = abre();

    // The dialog refuses a zero rate and stays open; cancelling writes nothing.
    confirmar = false;
    // The titles are listed and marked once for the three saves that follow, so the marks must
    // outlive the cancelled dialog and the refused rate.
    inclui(*f);
    f->sbMarcarTodos->click();
    f->ac_salvar->trigger();
    EXPECT_EQ(linhas("LANCAMENTO_ANTECIPACAO"), 0);
    EXPECT_TRUE(f->bEditando);
    confirmar = true;
    taxa = "0,00";
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção ... a taxa de juros deve ser preenchida.");
    EXPECT_EQ(linhas("LANCAMENTO_ANTECIPACAO"), 0);

    taxa = "3,00";
    f->ac_salvar->trigger();
    // The queries below read the header without a condition, so they need exactly one batch.
    ASSERT_EQ(linhas("LANCAMENTO_ANTECIPACAO"), 1);
    EXPECT_FALSE(f->bEditando);
    EXPECT_FALSE(f->NaPaginaCadastro());
    // 1.000,00 at 3 % for 30 days is 30,00, or 1,00 a day: 16 days make 16,00.
    EXPECT_EQ(money("select VALOR_JUROS from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_A_RECEBER = ?", {quinze}),
              Money::parse("16.00"));
    // The item keeps the balance, 500,00 less 200,00, and not the face value.
    EXPECT_EQ(money("select VALOR_TITULO from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_A_RECEBER = ?", {trinta}),
              Money::parse("300.00"));
    EXPECT_EQ(money("select TOTAL_TITULOS from LANCAMENTO_ANTECIPACAO"), Money::parse("1300.00"));
    EXPECT_EQ(value("select QUANTIDADE_TITULOS from LANCAMENTO_ANTECIPACAO").toInt(), 2);
    EXPECT_EQ(value("select ID_BANCO_CONTA from LANCAMENTO_ANTECIPACAO").toInt(), kConta);
    // Date and time both come from the test's fixed clock, which stands at 10:20:30.
    EXPECT_EQ(value("select DATA_MARCADO_ANTECIPADO from LANCAMENTO_ANTECIPACAO").toDateTime(),
              QDateTime(kHoje, QTime(10, 20, 30)));
    EXPECT_EQ(flag(quinze), "S");
    EXPECT_EQ(flag(trinta), "S");
    // The query page lists the batch of the day with its totals.
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);
    EXPECT_EQ(f->lbTotalLote->text(), "R$ 1.300,00");
    EXPECT_EQ(f->lbTotalQuantidade->text(), "2");

    // The printed batch: cost of the operation = interest + sending cost, net = total − cost.
    const Money juros = money("select TOTAL_TITULOS_JUROS from LANCAMENTO_ANTECIPACAO");
    EXPECT_EQ(juros, Money::parse("16.00") + Money::parse("9.00"));  // 9,00: 30 days on the 300,00 still owed
    f->ac_imprimir->trigger();
    EXPECT_TRUE(viu("Relação de Lançamentos/Titulos Antecipados"));
    EXPECT_TRUE(viu("R$ 30,00")) << textos.join(" | ").toStdString();   // 25.00 + 2 × 2.50
    // 1.300,00 less the 30,00 of cost.
    EXPECT_TRUE(viu("R$ 1.270,00")) << textos.join(" | ").toStdString();
    EXPECT_TRUE(viu("Quantidade de registros selecionados : 2"));
    // Without this, a summary that never opened would leave the first report's texts in place for
    // the next checks.
    textos.clear();
    f->sbRelatorioPeriodo->click();
    EXPECT_TRUE(viu("Relação de Lançamentos/Titulos Antecipados - Resumo"));
    EXPECT_TRUE(viu("Total Lote :R$ 1.300,00"));
}

TEST_F(AntecipacaoForm, EditingStartsMarkedAndDeletingFreesOnlyTheBatchsOwnTitles)
{
    const int a = receber(kHoje.addDays(15));
    const int b = receber(kHoje.addDays(16));
    // Flagged by the bank-title control: never listed, never freed from here.
    const int bancario = receber(kHoje.addDays(17));
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ?", {bancario});
    auto f = abre();
    inclui(*f);
    EXPECT_EQ(listados(), QList<int>({a, b}));
    f->sbMarcarTodos->click();
    f->ac_salvar->trigger();
    ASSERT_EQ(linhas("LANCAMENTO_A_RECEBER_ANT"), 2);

    // Changing a saved batch asks for the supervisor password. It is queued before the action, and
    // again before the deletion.
    dialogs->supervisorPasswords = {kSenha};
    f->ac_alterar->trigger();
    ASSERT_TRUE(f->bEditando);
    // Both titles now carry the flag that hides them from a new batch, yet editing lists them. The
    // other flagged title stays out, so the list follows the batch's items and not the flag.
    EXPECT_EQ(listados(), QList<int>({a, b}));
    EXPECT_EQ(f->lbQtdMarcado->text(), "2,0");
    // b is dropped from the batch.
    TClientDataSet* ds = DMClient2->cdsConsulta_A_Receber_ANT;
    ASSERT_TRUE(ds->Locate("ID", b));
    // Editing opens with both marked, so this click takes the mark off b.
    clica(*f, ds->RecNo() - 1);
    f->ac_salvar->trigger();
    // The same header is kept; saving an edit must not add a second batch.
    EXPECT_EQ(linhas("LANCAMENTO_ANTECIPACAO"), 1);
    EXPECT_EQ(value("select ID_LANCAMENTO_A_RECEBER from LANCAMENTO_A_RECEBER_ANT").toInt(), a);
    EXPECT_EQ(flag(b), "N");

    // Reads the query page again so that the deletion has the saved batch as its current record.
    f->bbLocalizarClick();
    ASSERT_EQ(f->DsPrinc()->RecordCount(), 1);
    dialogs->supervisorPasswords = {kSenha};
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(linhas("LANCAMENTO_ANTECIPACAO"), 0);
    EXPECT_EQ(linhas("LANCAMENTO_A_RECEBER_ANT"), 0);
    EXPECT_EQ(flag(a), "N");
    // Deleting must free titles through the batch's own items; clearing the flag wherever it is
    // set would release this one too.
    EXPECT_EQ(flag(bancario), "S");
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 0);
}

TEST_F(AntecipacaoForm, AFailureInTheItemStepLeavesNoHeaderItemOrFlagAndKeepsTheMarks)
{
    receber(kHoje.addDays(15));
    receber(kHoje.addDays(16));
    const int c = receber(kHoje.addDays(17));
    exec("create exception E_TESTE_ANT_FORM 'falha no item'");
    // Refuses the item of c and accepts those of the other two, so whatever was written before the
    // refusal has to be undone. The id goes into the text because a trigger definition takes no
    // parameters.
    exec(QString("create trigger TR_TESTE_ANT_FORM for LANCAMENTO_A_RECEBER_ANT before insert as begin "
                 "if (new.ID_LANCAMENTO_A_RECEBER = %1) then exception E_TESTE_ANT_FORM; end").arg(c));
    auto f = abre();
    inclui(*f);
    f->sbMarcarTodos->click();
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->lastText().startsWith("Atenção...\nOcorreu um erro ao gravar a antecipação, nada foi gravado."));
    EXPECT_EQ(linhas("LANCAMENTO_ANTECIPACAO"), 0);
    EXPECT_EQ(linhas("LANCAMENTO_A_RECEBER_ANT"), 0);
    // No title was flagged beforehand, so a single flag here would be a leftover of the failed
    // save.
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER where ANTECIPADO = 'S'").toInt(), 0);
    EXPECT_TRUE(f->bEditando);
    EXPECT_EQ(f->lbQtdMarcado->text(), "3,0");
    // Printing is refused while the batch is open.
    f->ac_imprimir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO Relatório não é impresso enquanto estiver em mode de Inclusão ou Alteração.");
}

// A marked title received in full at another station after the list was read: the batch is not
// saved and the operator reads the changed-elsewhere notice.
TEST_F(AntecipacaoForm, ATitleReceivedAtAnotherStationAfterTheListLeavesTheBatchUnsavedAndSaysSo)
{
    receber(kHoje.addDays(15));
    const int b = receber(kHoje.addDays(16));
    auto f = abre();
    inclui(*f);
    // The marks are set before the other station writes, so the form still holds the old balance
    // when it saves.
    f->sbMarcarTodos->click();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_antecipacao_form");
    QSqlQuery q(outra);
    // Paying the whole value brings the balance of b to zero behind the form's back.
    q.prepare("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR where ID = ?");
    q.addBindValue(b);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    // Received at the other station: with its payment row.
    for (const QString& pg : korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {b}))
        ASSERT_TRUE(q.exec(pg)) << q.lastError().text().toStdString();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste registro foi alterado em outra estação. Nada foi gravado: "
                                   "pesquise novamente, confira e repita a operação.");
    EXPECT_EQ(linhas("LANCAMENTO_ANTECIPACAO"), 0);
    EXPECT_EQ(linhas("LANCAMENTO_A_RECEBER_ANT"), 0);
    // The untouched title isn't flagged either: one changed title holds back the whole batch.
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER where ANTECIPADO = 'S'").toInt(), 0);
}

TEST_F(AntecipacaoForm, EachPageFitsThePageAreaOfTheScreen)
{
    for (int i = 0; i < 6; ++i) receber(kHoje.addDays(10 + i));
    auto f = abre();  // the page area of a 1366 x 768 screen under the ribbon
    // Measures the smallest size the layout accepts, not the current one: the form was resized by
    // hand, so its size alone wouldn't show a page that needs more room.
    auto cabe = [&] {
        EXPECT_LE(f->minimumSizeHint().width(), 1366);
        EXPECT_LE(f->minimumSizeHint().height(), 538);
    };
    cabe();
    SaveScreenshot(f.get(), "antecipacao_consulta");
    inclui(*f);
    f->sbMarcarTodos->click();
    QApplication::processEvents();
    cabe();
    SaveScreenshot(f.get(), "antecipacao_cadastro");
    f->rbCampos->setChecked(true);
    QApplication::processEvents();
    cabe();
    SaveScreenshot(f.get(), "antecipacao_cadastro_campos");
    // Saves first, so that the view action has a batch to show.
    f->ac_salvar->trigger();
    f->ac_visualizar->trigger();
    QApplication::processEvents();
    cabe();
    SaveScreenshot(f.get(), "antecipacao_visualizar");
}

}  // namespace
