// The received-cheque and bank-title controls through their actions: selecting, marking and
// recording an operation, the header it opens, the operations list with its totals, the
// reversals behind the supervisor password and the printed term bands.
#include "tests/finance/DepositosFixture.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "finance/uControleChequeExterno.h"
#include "finance/uControleTituloBancarios.h"
#include "platform/report/ReportPreview.h"

using namespace depositos_teste;

namespace {

// Shared ground for the cheque and title tests. Modal windows opened by a form are answered by the
// handler installed in SetUp, so a test only triggers actions and then reads the database, the
// recorded headers in vistos, the dialogs shown or the printed texts kept in textos.
class ControleCheques : public DepositosTest {
protected:
    void SetUp() override
    {
        DepositosTest::SetUp();
        // Each cast gives null when the dialog is of another class, so the first match answers and
        // whatever is left goes to conduz. A new kind of dialog that needs its own answer must be
        // placed before that last return.
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* a = qobject_cast<TfAntecipacaoRecebeiveis*>(d)) return cabecalho(*a);
            if (auto* e = qobject_cast<TfControleChequeExternoItemEstorno*>(d)) {
                e->bbEstornar->click();
                // The answer follows what the form itself decided after the click: 1 equals
                // QDialog::Accepted, while 2 is neither Accepted nor Rejected.
                return e->bConfirmado ? 1 : 2;
            }
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) {
                // Every preview replaces the texts of the one before, so textos holds the last
                // print alone.
                textos = p->document().texts();
                // The cast is needed because the lambda has no declared return type: its returns
                // must all deduce the same one, and the others give int, not the enum.
                return int(QDialog::Accepted);
            }
            return conduz(d);
        };
    }
    QStringList textos;
    // Finds a fragment inside any printed text. textos.contains, used beside it in the tests,
    // matches a whole item instead, so captions followed by a value that is not being tested
    // belong here.
    bool viu(const QString& parte) const
    {
        for (const QString& t : textos)
            if (t.contains(parte)) return true;
        return false;
    }

    // The action name is set before the form is shown, and the pending events are run so that the
    // tests start on a window already laid out. The caller owns the form, which is destroyed at
    // the end of the test body, before the fixture is torn down.
    template <class F>
    std::unique_ptr<F> abreForm(const char* acao)
    {
        auto f = std::make_unique<F>();
        f->SetNameMenuAction(acao);
        f->resize(1366, 538);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Fills the selection panel without running the filter; the caller still has to click
    // sbFiltrar. The first two dates bound the search, while the third is the date of the
    // operation itself.
    void periodo(TPainelSelecao* p, const QDate& de, const QDate& ate, const QDate& data)
    {
        p->dtpInicio->setDate(de);
        p->dtpFim->setDate(ate);
        p->dtpData->setDate(data);
        p->SelecionaConta(kConta);
    }
    // Searches the operations list, whose period is separate from that of the selection panel.
    // Tests with fixed dates in March 2026 need it; those working on kHoje click bbLocalizar with
    // the dates the form opened with.
    void consulta(QDateEdit* de, QDateEdit* ate, const QDate& a, const QDate& b, QPushButton* localizar)
    {
        de->setDate(a);
        ate->setDate(b);
        localizar->click();
    }
    // Records the cheques of the period on "Depósito" (or "Antecipação" at `taxa`).
    void grava(TfControleChequeExterno& f, bool deposito, const QDate& data, const char* taxa = "0,00", bool marcar = true)
    {
        // Clearing first keeps the messages of an earlier save from satisfying a check made after
        // this one.
        dialogs->clear();
        f.ac_incluir->trigger();
        TPainelSelecao* p = deposito ? f.tsDeposito : f.tsAntecipacao;
        f.pcCheques->setCurrentWidget(p);
        periodo(p, QDate(2026, 1, 1), QDate(2026, 12, 31), data);
        // A panel may have no rate field, and then the rate passed in is simply ignored.
        if (p->edtTaxa) p->edtTaxa->setText(QString::fromLatin1(taxa));
        p->sbFiltrar->click();
        // With marcar false the cheques are listed but none is chosen, which is how a save with
        // nothing marked is reached.
        if (marcar) p->sbMarcar->click();
        f.ac_salvar->trigger();
    }
    // Compares the whole text with every dialog shown, so it still finds a message that was
    // followed by another, where lastText would not.
    bool mostrou(const QString& texto)
    {
        for (const auto& s : dialogs->shown)
            if (s.text == texto) return true;
        return false;
    }
    int logs(const char* tabela) { return value("select count(*) from LOG where TABELA = ?", {QString::fromUtf8(tabela)}).toInt(); }
};

// From 10/03 to 09/04/2026 there are 30 days, so 3 % a month on 1.000,00 gives 30,00 of interest
// and a calculated net of 970,00. The net typed in the header, 975,00, is the one stored, and the
// discount in the list comes from it: 25,00 on 1.000,00 is 2,50 %.
TEST_F(ControleCheques, AnticipationOfOneChequeGivesThirtyDaysAndAnInterestOfThirty)
{
    const int a = chequeEm(QDate(2026, 4, 9), "1000.00", 1);
    auto f = abreForm<TfControleChequeExterno>("ac_chext_depant");
    // Set before the save, because the header dialog opens and is answered inside it.
    liquidoDigitado = QStringLiteral("975,00");
    grava(*f, false, QDate(2026, 3, 10), "3,00");
    EXPECT_EQ(value("select DIAS from CHEQUE_EXTERNO_ANTECIPADO where ID_CHEQUE_EXTERNO = ?", {a}).toInt(), 30);
    EXPECT_EQ(dinheiro("select VALOR_JUROS from CHEQUE_EXTERNO_ANTECIPADO where ID_CHEQUE_EXTERNO = ?", {a}), "30.00");
    EXPECT_EQ(flag(a, "CH_ANTECIPADO"), "S");
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_TRUE(vistos[0].inserir);
    EXPECT_EQ(vistos[0].mensagem, "ANTECIPAÇÃO DE CHEQUES.");
    EXPECT_EQ(vistos[0].bruto, "1.000,00");
    EXPECT_EQ(vistos[0].calculado, "970,00");
    EXPECT_EQ(liquidoGuardado(DepositosAntecipacoes::kTipoChequeAntecipado), "975.00");
    EXPECT_TRUE(mostrou("ANTECIPAÇÃO EFETUADA COM SUCESSO !!!"));
    // The operations list shows it, with its discount.
    consulta(f->dtpInicioCons, f->dtpFimCons, QDate(2026, 3, 1), QDate(2026, 3, 31), f->bbLocalizar);
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);
    EXPECT_EQ(f->totais.operacoes->text(), "1");
    EXPECT_EQ(f->totais.desagio->text(), "2,50 %");
    EXPECT_FALSE(f->NaPaginaCadastro());
}

// An anticipated cheque prints on the anticipation's own layout, and the period's list names the
// kind of operation chosen.
TEST_F(ControleCheques, TheAnticipationAndThePeriodPrintTheOperation)
{
    chequeEm(QDate(2026, 4, 9), "1000.00", 1);
    auto f = abreForm<TfControleChequeExterno>("ac_chext_depant");
    grava(*f, false, QDate(2026, 3, 10), "3,00");
    consulta(f->dtpInicioCons, f->dtpFimCons, QDate(2026, 3, 1), QDate(2026, 3, 31), f->bbLocalizar);
    ASSERT_EQ(f->DsPrinc()->RecordCount(), 1);
    f->ac_visualizar->trigger();
    ASSERT_EQ(f->pcCheques->currentWidget(), f->tsAntecipado);
    f->ac_imprimir->trigger();
    EXPECT_TRUE(viu("Data da Antecipação :10/03/2026")) << textos.join('|').toStdString();
    // The amount is the text right after its caption. If the caption were absent, indexOf would
    // give -1 and the first text of the print would be compared, which fails the check without
    // reading out of range.
    EXPECT_EQ(textos.value(textos.indexOf("Até 30 dias :") + 1), "R$ 1.000,00");

    f->ac_cancelar->trigger();
    // Emptied so that the checks below can only be met by the period's list, not by the
    // anticipation printed above.
    textos.clear();
    f->sbRelatorioControle->click();
    EXPECT_TRUE(viu("Período de : 01/03/2026 à 31/03/2026  - Todos os tipos de operações")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("1.000,00")) << textos.join('|').toStdString();
}

// Three saves on the same date and account. The first marks nothing and leaves no header, so the
// second still inserts one; the third finds that header and adds to it, with one header at the
// end.
TEST_F(ControleCheques, DepositWithNothingMarkedStillOpensTheHeaderAndASecondDepositJoinsTheOperation)
{
    chequeEm(kHoje.addDays(10), "100.00", 1);
    auto f = abreForm<TfControleChequeExterno>("ac_chext_depant");
    grava(*f, true, kHoje, "0,00", false);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].bruto, "0,00");
    EXPECT_EQ(linhas("CHEQUE_EXTERNO_DEPOSITADO"), 0);
    EXPECT_EQ(cabecalhos(DepositosAntecipacoes::kTipoChequeDepositado), 0);
    EXPECT_TRUE(mostrou("DEPÓSITO NÃO FOI CONFIRMADO NOS TOTAIS (BRUTO/LIQUIDO) !!!"));

    liquidoDigitado = QStringLiteral("95,00");
    grava(*f, true, kHoje);
    EXPECT_EQ(vistos[1].bruto, "100,00");
    EXPECT_TRUE(vistos[1].inserir);
    EXPECT_EQ(liquidoGuardado(DepositosAntecipacoes::kTipoChequeDepositado), "95.00");

    chequeEm(kHoje.addDays(20), "50.00", 2);
    // No net is typed this time, so the 95,00 seen in the reopened header is the one stored by the
    // second save. The gross does move, from 100,00 to 150,00, as the new cheque joins the first.
    liquidoDigitado.reset();
    grava(*f, true, kHoje);
    ASSERT_EQ(vistos.size(), 3u);
    EXPECT_FALSE(vistos[2].inserir);
    EXPECT_EQ(vistos[2].bruto, "150,00");
    EXPECT_EQ(vistos[2].liquido, "95,00");
    EXPECT_EQ(cabecalhos(DepositosAntecipacoes::kTipoChequeDepositado), 1);
    f->bbLocalizar->click();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);
    EXPECT_EQ(f->totais.quantidade->text(), "2");
    // The operations list shows its columns titled, the date first and the bank key hidden.
    QTableView* g = f->Grid;
    // The header's first visible position is turned into a model column, since the order shown may
    // differ from the order of the fields.
    EXPECT_EQ(g->model()->headerData(g->horizontalHeader()->logicalIndex(0), Qt::Horizontal).toString(),
              QString::fromUtf8("Data Operação"));
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == "ID_BANCO_CONTA") EXPECT_TRUE(g->isColumnHidden(c));
}

TEST_F(ControleCheques, ReversingAllThreeChequesWritesThreeAuditRowsAndKeepsTheHeader)
{
    // The order of this array matters: the audit rows are read by ID further down, and row i is
    // expected to name cheque i.
    const int ids[] = {chequeEm(kHoje.addDays(10), "100.00", 1), chequeEm(kHoje.addDays(20), "200.00", 2),
                       chequeEm(kHoje.addDays(30), "300.00", 3)};
    auto f = abreForm<TfControleChequeExterno>("ac_chext_depant");
    grava(*f, true, kHoje);
    ASSERT_EQ(cabecalhos(DepositosAntecipacoes::kTipoChequeDepositado), 1);
    f->bbLocalizar->click();
    ASSERT_EQ(f->DsPrinc()->RecordCount(), 1);

    // A wrong password reverses nothing.
    f->ac_alterar->trigger();
    ASSERT_EQ(f->pcCheques->currentWidget(), f->tsDepositado);
    // The three lines must survive this attempt, because the reversal with the right password
    // below works on the same operation.
    dialogs->supervisorPasswords = {"errada"};
    f->tsDepositado->sbEstornarTodos->click();
    EXPECT_EQ(linhas("CHEQUE_EXTERNO_DEPOSITADO"), 3);

    // Rows logged up to here would upset the numbering of the loop, which counts from the first
    // row of the reversal.
    exec("delete from LOG");
    dialogs->supervisorPasswords = {kSenha};
    f->tsDepositado->sbEstornarTodos->click();
    EXPECT_EQ(dialogs->lastText(), "Estorno Geral Efetuado com sucesso .");
    EXPECT_EQ(linhas("CHEQUE_EXTERNO_DEPOSITADO"), 0);
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select CAMPOS from LOG where TABELA = 'Cheque Externo Depositado' order by ID"));
    int i = 0;
    while (q.next()) {
        ASSERT_LT(i, 3);
        const QString t = q.value(0).toString();
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(t.contains(QString("ID_CHEQUE_EXTERNO:%1 |").arg(ids[j])), i == j) << t.toStdString();
        ++i;
    }
    // The loop by itself would accept fewer rows, or none; this is what requires one for each
    // cheque.
    EXPECT_EQ(i, 3);
    for (int id : ids) EXPECT_EQ(flag(id, "CH_DEPOSITADO"), "N");
    EXPECT_EQ(cabecalhos(DepositosAntecipacoes::kTipoChequeDepositado), 1);
    // The header still exists but the list is empty, so an operation is listed for its cheques and
    // not for its header.
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 0);
}

// The term runs from issue to due date, whatever the date of the deposit. The values sit on the
// edges: 30 still belongs to the first band, 31 opens the second and 211 already falls in the
// last.
TEST_F(ControleCheques, PrintingPutsTermsThirtyThirtyOneAndTwoHundredElevenInTheirBands)
{
    const int a = chequeEm(kHoje.addDays(10), "100.00", 1);
    const int b = chequeEm(kHoje.addDays(20), "200.00", 2);
    const int c = chequeEm(kHoje.addDays(40), "300.00", 3);
    const int prazos[][2] = {{a, 30}, {b, 31}, {c, 211}};
    // The issue date is moved back from the due date by the wanted term. The parameters go days
    // first and then the ID, the reverse of the pair, and the cast gives the bare parameter a type
    // before it is negated.
    for (const auto& p : prazos) exec("update CHEQUE_EXTERNO set EMISSAO = dateadd(day, -cast(? as integer), VENCIMENTO) where ID = ?", {p[1], p[0]});
    auto f = abreForm<TfControleChequeExterno>("ac_chext_depant");
    grava(*f, true, kHoje);
    f->bbLocalizar->click();
    f->ac_visualizar->trigger();
    ASSERT_EQ(f->pcCheques->currentWidget(), f->tsDepositado);
    EXPECT_FALSE(f->tsDepositado->sbEstornar->isEnabled());
    f->ac_imprimir->trigger();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_TRUE(viu("Data do Depósito :" + kHoje.toString("dd/MM/yyyy")));
    // Band captions and their sums, in the order printed.
    const int i30 = textos.indexOf("Até 30 dias :"), i60 = textos.indexOf("de 31 à 60 dias :"),
              i211 = textos.indexOf("Acima de 211 dias :");
    ASSERT_GE(i30, 0);
    ASSERT_GE(i60, 0);
    ASSERT_GE(i211, 0);
    EXPECT_TRUE(textos.contains("R$ 100,00"));
    EXPECT_TRUE(textos.contains("R$ 200,00"));
    EXPECT_TRUE(textos.contains("R$ 300,00"));
    // Empty bands print a zero amount: five here with three bands filled, six in the titles' print
    // with two filled.
    EXPECT_EQ(textos.count("R$ 0,00"), 5);
}

TEST_F(ControleCheques, APeriodWithoutOperationsShowsDotsAndRefusesTheReport)
{
    auto f = abreForm<TfControleChequeExterno>("ac_chext_depant");
    f->bbLocalizar->click();
    EXPECT_EQ(f->totais.desagio->text(), "0...");
    EXPECT_EQ(f->totais.operacoes->text(), "0");
    f->sbRelatorioControle->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
    // The end date stays as the form opened it, so a start on the day after kHoje makes the period
    // run backwards.
    f->dtpInicioCons->setDate(kHoje.addDays(1));
    f->bbLocalizar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nA data inicial deve ser menor ou igual a data final.");
}

// Of the six cheques only two are offered: the plain one and the one whose CH_ANTECIPADO is null.
TEST_F(ControleCheques, ChequesPassedOnReturnedOrAlreadyUsedAreNotOffered)
{
    chequeEm(kHoje.addDays(10), "100.00", 1);
    const int rep = chequeEm(kHoje.addDays(10), "100.00", 2);
    exec("update CHEQUE_EXTERNO set CH_REPASSADO = 'S' where ID = ?", {rep});
    devolvido(chequeEm(kHoje.addDays(10), "100.00", 3));
    cheque(1, kCPF, 4, "100.00", "S");
    cheque(1, kCPF, 5, "100.00", "N", "S");
    const int vazio = chequeEm(kHoje.addDays(10), "100.00", 6);
    // Null has to count as not anticipated. In SQL a bare comparison of null with 'S' is neither
    // true nor false, so a filter written that way would drop this cheque.
    exec("update CHEQUE_EXTERNO set CH_ANTECIPADO = null where ID = ?", {vazio});
    auto f = abreForm<TfControleChequeExterno>("ac_chext_depant");
    f->ac_incluir->trigger();
    periodo(f->tsDeposito, QDate(2026, 1, 1), QDate(2026, 12, 31), kHoje);
    f->tsDeposito->sbFiltrar->click();
    EXPECT_EQ(f->tsDeposito->ds->RecordCount(), 2);
    EXPECT_EQ(f->tsDeposito->lbQtdRegistros->text(), "2,0");
}

// The anticipation's monthly rate is stored with two decimals: one typed with more, or that is no
// number, is refused before the question in the reading's words, and nothing is anticipated (it
// was rounded, or taken as no interest at all).
TEST_F(ControleCheques, ARateWithMoreDecimalsThanItsFieldOrUnreadableAnticipatesNothing)
{
    const int a = chequeEm(QDate(2026, 4, 9), "1000.00", 1);
    auto f = abreForm<TfControleChequeExterno>("ac_chext_depant");
    liquidoDigitado = QStringLiteral("975,00");
    const std::pair<const char*, const char*> casos[] = {
        {"3,005", "\"3,005\" tem mais casas decimais do que o campo comporta (no máximo 2)"},
        {"tres", "\"tres\" não é um valor válido"}};
    for (const auto& [taxa, mensagem] : casos) {
        SCOPED_TRACE(taxa);
        grava(*f, false, QDate(2026, 3, 10), taxa);
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(mensagem))) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(value("select count(*) from CHEQUE_EXTERNO_ANTECIPADO").toInt(), 0);
        EXPECT_NE(flag(a, "CH_ANTECIPADO"), "S");
        // Leaves the refused entry, so that the next pass can start its own inclusion on the same
        // form.
        f->ac_cancelar->trigger();
    }
    // The same cheque is then recorded at a valid rate, which shows that the refusals left it
    // available and that the rate was the only obstacle.
    grava(*f, false, QDate(2026, 3, 10), "3,00");
    EXPECT_EQ(dinheiro("select VALOR_JUROS from CHEQUE_EXTERNO_ANTECIPADO where ID_CHEQUE_EXTERNO = ?", {a}), "30.00");
}

// ---- bank titles
// ---- bank titles

class ControleTitulos : public ControleCheques {
protected:
    // Hides the cheque version of the same name for the title tests. Unlike that one it does not
    // clear the dialogs and marks every listed title.
    void grava(TfControleTituloBancarios& f, const QDate& data, const char* taxa = "3,00")
    {
        f.ac_incluir->trigger();
        periodo(f.tsAntecipar, QDate(2026, 1, 1), QDate(2026, 12, 31), data);
        f.tsAntecipar->edtTaxa->setText(QString::fromLatin1(taxa));
        f.tsAntecipar->sbFiltrar->click();
        f.tsAntecipar->sbMarcar->click();
        f.ac_salvar->trigger();
    }
};

// The bank advances what the client still owes on each title: the interest, the operation's
// gross and its net are on that, and stay so when the title is paid on later.
TEST_F(ControleTitulos, SettledAndAnticipatedTitlesAreNeverListedAndTheInterestAndGrossAreOnWhatIsOwed)
{
    // Five titles, one for each case: wholly owed, partly paid, settled, already anticipated and
    // with a null flag. The first, second and last are to be listed, the null counting as not
    // anticipated.
    const int adiante = receber(kHoje.addDays(45));
    const int pago = receber(kHoje.addDays(20), "500.00");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 200 where ID = ?", {pago});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {pago}));
    const int saldado = receber(kHoje.addDays(20), "300.00");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 300 where ID = ?", {saldado});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {saldado}));
    const int antecipado = receber(kHoje.addDays(20), "300.00");
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ?", {antecipado});
    const int vazio = receber(kHoje.addDays(10), "100.00");
    exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = null where ID = ?", {vazio});
    auto f = abreForm<TfControleTituloBancarios>("ac_controletitulos");
    f->ac_incluir->trigger();
    periodo(f->tsAntecipar, QDate(2026, 1, 1), QDate(2026, 12, 31), kHoje);
    f->tsAntecipar->sbFiltrar->click();
    QList<int> listados;
    TClientDataSet* ds = f->tsAntecipar->ds;
    for (ds->First(); !ds->Eof(); ds->Next()) listados << ds->FieldByName("ID").AsInteger();
    // Both lists are sorted because only which titles appear is being tested, not their order.
    std::sort(listados.begin(), listados.end());
    QList<int> esperados{adiante, pago, vazio};
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(listados, esperados);

    f->tsAntecipar->edtTaxa->setText("3,00");
    // What is owed, not the face value: 1.000,00, plus 500,00 less the 200,00 paid, plus 100,00.
    EXPECT_EQ(f->tsAntecipar->lbTotalFiltro->text(), "R$ 1.400,00");
    f->tsAntecipar->sbMarcar->click();
    EXPECT_EQ(f->tsAntecipar->lbQtdMarcado->text(), "3,0");
    EXPECT_EQ(f->tsAntecipar->lbTotalMarcado->text(), "R$ 1.400,00");
    f->ac_salvar->trigger();
    // 45 days on 1.000,00, 20 on the 300,00 still owed, 10 on 100,00, at 3 % a month.
    EXPECT_EQ(dinheiro("select VALOR_JUROS from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = ?", {adiante}), "45.00");
    EXPECT_EQ(dinheiro("select VALOR_JUROS from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = ?", {pago}), "6.00");
    EXPECT_EQ(dinheiro("select VALOR_TITULO from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = ?", {pago}), "300.00");
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].mensagem, "ANTECIPAÇÃO DE TÍTULOS.");
    EXPECT_EQ(vistos[0].bruto, "1.400,00");
    // The interest is 45,00, 6,00 and 1,00, in all 52,00, taken from the gross of 1.400,00.
    EXPECT_EQ(vistos[0].calculado, "1.348,00");

    // A payment on the title afterwards leaves the operation as it was made.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 450 where ID = ?", {pago});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {pago}));
    f->bbLocalizar->click();
    ASSERT_EQ(f->DsPrinc()->RecordCount(), 1);
    EXPECT_EQ(f->DsPrinc()->FieldByName("xTotalValorTitulos").AsMoney(), Money::parse("1400.00"));
    f->ac_alterar->trigger();
    EXPECT_EQ(f->tsAntecipacao->lbTotal->text(), "R$ 1.400,00");
    // 52,00 on 1.400,00 is 3,71 %.
    EXPECT_EQ(f->tsAntecipacao->lbTotalJuros->text(), "%3,71 R$ 52,00");
}

TEST_F(ControleTitulos, ReversingAllRemovesTheOperationWhileItsHeaderStays)
{
    receber(kHoje.addDays(45));
    receber(kHoje.addDays(-10));
    auto f = abreForm<TfControleTituloBancarios>("ac_controletitulos");
    grava(*f, kHoje);
    ASSERT_EQ(cabecalhos(DepositosAntecipacoes::kTipoTitulo), 1);
    f->bbLocalizar->click();
    ASSERT_EQ(f->DsPrinc()->RecordCount(), 1);
    EXPECT_EQ(f->totais.quantidade->text(), "2");
    f->ac_alterar->trigger();
    // The title due in 45 days gives 45,00 and the one ten days overdue gives 10,00, so its days
    // add to the interest instead of reducing it; 55,00 on 2.000,00 is 2,75 %.
    EXPECT_EQ(f->tsAntecipacao->lbTotalJuros->text(), "%2,75 R$ 55,00");
    dialogs->supervisorPasswords = {kSenha};
    f->tsAntecipacao->sbEstornarTodos->click();
    EXPECT_EQ(dialogs->lastText(), "Estorno Geral Efetuado com sucesso .");
    // LOG is not emptied in this test, so the count also requires that saving the anticipation
    // wrote nothing under this name.
    EXPECT_EQ(logs("Titulo Bancário Antecipado"), 2);
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER where ANTECIPADO = 'S'").toInt(), 0);
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 0);
    EXPECT_EQ(cabecalhos(DepositosAntecipacoes::kTipoTitulo), 1);
}

// Titles issued on 01/04/2026: 200,00 due in 30 days and 1.000,00 in 70. The anticipation's
// print puts each in its term band with an average term of 50 days; the period's list shows the
// operation with its two titles and its gross.
TEST_F(ControleTitulos, TheAnticipationAndThePeriodPrintTheirTermsAndTotals)
{
    receber(QDate(2026, 5, 1), "200.00");
    receber(QDate(2026, 6, 10), "1000.00");
    auto f = abreForm<TfControleTituloBancarios>("ac_controletitulos");
    grava(*f, kHoje);
    f->bbLocalizar->click();
    ASSERT_EQ(f->DsPrinc()->RecordCount(), 1);
    f->ac_visualizar->trigger();
    ASSERT_EQ(f->pcTitulos->currentWidget(), f->tsAntecipacao);
    f->ac_imprimir->trigger();
    ASSERT_FALSE(textos.isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(textos.contains("Data da Antecipação :" + kHoje.toString("dd/MM/yyyy"))) << textos.join('|').toStdString();
    EXPECT_EQ(textos.value(textos.indexOf("Até 30 dias :") + 1), "R$ 200,00");
    EXPECT_EQ(textos.value(textos.indexOf("de 61 à 90 dias :") + 1), "R$ 1.000,00");
    EXPECT_EQ(textos.count("R$ 0,00"), 6);
    // A plain average, (30 + 70) / 2. Weighted by amount it would be about 63,3, since the longer
    // title is five times the other.
    EXPECT_TRUE(textos.contains("Média do prazo : 50,0")) << textos.join('|').toStdString();

    f->ac_cancelar->trigger();
    textos.clear();
    f->sbRelatorioControle->click();
    // Joined so that neighbouring texts can be checked together, which ties the count, the total
    // and the gross to their order in print. The name hides the helper periodo from here to the
    // end of the test.
    const QString periodo = textos.join('|');
    EXPECT_TRUE(periodo.contains("Período de : " + f->dtpInicioCons->date().toString("dd/MM/yyyy") + " à "
                                 + f->dtpFimCons->date().toString("dd/MM/yyyy")))
        << periodo.toStdString();
    EXPECT_TRUE(periodo.contains("Quantidade de Operações : 1|Total : 2|1.200,00")) << periodo.toStdString();
}

TEST_F(ControleTitulos, AFailureInTheSaveLeavesNoTitleFlaggedAndOpensNoHeader)
{
    receber(kHoje.addDays(45));
    receber(kHoje.addDays(30));
    receber(kHoje.addDays(15));
    auto f = abreForm<TfControleTituloBancarios>("ac_controletitulos");
    falhaNaLinha(2);
    grava(*f, kHoje);
    // Only the beginning is compared, as the rest is the text of the error itself.
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro ao gravar Antecipação : "));
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER where ANTECIPADO = 'S'").toInt(), 0);
    EXPECT_EQ(linhas("LANCAMENTO_A_RECEBER_ANTECIPADO"), 0);
    EXPECT_TRUE(vistos.empty());
    EXPECT_TRUE(f->NaPaginaCadastro());
}

}  // namespace
