// The buffet order's money: closing it into receivables (the payment split, the immediate kinds
// settled into the operator's cash day, all in one transaction with the order's "F" and its
// booking), reopening it, and the comparison of the order with its receivables.
#include "tests/events/PedidoBuffetFixture.h"

#include "data/TomaRegistro.h"

#include "events/uBuffet_Inf_Pedido_TrocarPacote.h"
#include "events/uBuffet_inf_FecharPedido.h"
#include "finance/uLancamentosAReceberBaixa.h"
#include "finance/uLancamentosAReceberCad.h"
#include "finance/uCadCheque_Externo_Venda.h"
#include "registrations/HistoricoCliente.h"
#include "shell/base/DBControls.h"
#include "platform/Screenshot.h"
#include "formparts/PaineisContasCliente.h"
#include "registrations/RegistroCadastros.h"
#include "shell/FormFactory.h"
#include <QLabel>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include "finance/BaixaReceber.h"
#include "data/finance/EncargosReceber.h"
#include "tests/support/FalhaNaEscrita.h"
#include "bankslips/ZUZuBoleto.h"
#include "sales/BoletosCupom.h"
#include "sales/FechamentoCupom.h"
#include <QTemporaryDir>
#include <algorithm>
#include <tuple>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using namespace fechar_pedido;

// Fixture for the money tests of buffet order 20 of client 3, run by user 5 with the clock held at
// 1 March 2026, 10:00. A test sets up the cash day and the order, arranges how the modal dialogs
// are answered, clicks the form's button and then reads the tables back with SQL. The dialogs'
// answers must be set before the click, because the click runs the whole operation.
class PedidoFinanceiro : public PedidoBuffetFixture {
protected:
    // The base fixture comes first, since the update needs its database. The settings row is
    // changed before ConfigGerais::Carrega(1) reads it; a later change to the row needs another
    // Carrega, as the tests that alter these settings do. Plan account 5 is the one expected on
    // the cash movement, and 'S' makes a closing depend on a cash day opened beforehand.
    void SetUp() override
    {
        PedidoBuffetFixture::SetUp();
        Exec("update CONFIGURACOES_GERAIS set CONTA_RECEBER_ID_PLANO_CONTA = 5, UTILIZA_CAIXA_TESOURARIA = 'S' where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
        // Fixed because the closing date, the cash day looked up and the due dates counted in days
        // are all compared with kHoje; with the real date these expectations would shift from day
        // to day.
        Clock::SetFixed(QDateTime(kHoje, QTime(10, 0)));
    }
    // The clock is handed a null date-time before the base fixture goes down, so that the fixed
    // instant of this test does not carry over into the next one.
    void TearDown() override
    {
        Clock::SetFixed(QDateTime());
        PedidoBuffetFixture::TearDown();
    }
    // The closing day of these tests. Thirty-day instalments counted from it fall on 31 March, 30
    // April and 30 May 2026, the dates expected further down.
    const QDate kHoje = QDate(2026, 3, 1);

    // The cash day of user 5 (the operator) on `d`.
    void Caixa(const QDate& d, const char* fechado = "N")
    {
        // The ID comes from the generator, so rows opened here do not collide with days the
        // program opens by itself. Passing "S" as `fechado` gives a day that exists but is closed,
        // which the closing must treat like a missing one.
        Exec(QStringLiteral("INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO, HORA_ABERTURA) "
                            "VALUES (NEXT VALUE FOR GEN_CAIXA_ID, 1, 5, '%1', 'T', '%2', '08:00:00')")
                 .arg(d.toString(Qt::ISODate), QString::fromLatin1(fechado)));
    }
    // Stored open order 20 (net total `liquido`) shown in the form.
    void AbrePedido(const char* liquido = "500")
    {
        // The order is stored as open ("A") for `dia`, the party date, and then read into a form.
        // The assertion on the ID leaves only this helper when it fails, not the calling test, so
        // a failure here is followed by failures of the caller's own checks.
        PedidoCompleto(20, dia, "A", 1, liquido);
        Abre(20, false);
        ASSERT_EQ(D().FieldByName("ID").AsInteger(), 20);
    }
    // What the operator types in the payment dialog, kept as text because the dialog parses it
    // with a comma for the decimals. The defaults are no amounts and one instalment at 30 days, so
    // a test names just the kinds it uses. They must be string literals or live as long: the
    // struct holds pointers.
    struct Split {
        const char* dinheiro = "0";
        const char* chequeAVista = "0";
        const char* chequePre = "0";
        const char* credito = "0";
        const char* debito = "0";
        const char* carteira = "0";
        const char* crediario = "0";
        const char* parcelas = "1";
        const char* intervalo = "30";
        bool cancelar = false;
    };
    // Closes the order through its button with the split typed in the payment dialog.
    void Fecha(const Split& s)
    {
        // The split is captured by value since the lambda runs later, when the click opens the
        // dialog. Every amount is overwritten, including the cash field, which the dialog opens
        // already filled with the order's total; left alone it would add to the split. setText
        // does not go through key events, so the tests about typed text use QTest keys instead.
        Conduz<TfBuffet_inf_FecharPedido>([s](TfBuffet_inf_FecharPedido& d) {
            d.edtDinheiro->setText(QString::fromLatin1(s.dinheiro));
            d.edtChequeAVista->setText(QString::fromLatin1(s.chequeAVista));
            d.edtChequePre->setText(QString::fromLatin1(s.chequePre));
            d.edtCartaoCredito->setText(QString::fromLatin1(s.credito));
            d.edtCartaoDebito->setText(QString::fromLatin1(s.debito));
            d.edtCarteira->setText(QString::fromLatin1(s.carteira));
            d.edtCrediario->setText(QString::fromLatin1(s.crediario));
            d.edtQtdParcelas->setText(QString::fromLatin1(s.parcelas));
            d.edtIntervalo->setText(QString::fromLatin1(s.intervalo));
            if (s.cancelar) d.bbCancelar->click();
            else d.bbGravar->click();
        });
        // The click returns after the payment dialog has been answered and the closing has either
        // written or refused, so callers read the tables and the recorded messages right after
        // Fecha.
        f->bbFecharPedido->click();
    }
    // Receivables of the order: type, instalment, value, due date, document, total paid.
    std::vector<QVariantList> Receber(int cliente = 3)
    {
        // Amounts are cast to text so that they compare exactly, as "400.00", with no floating
        // point in between. The filter on client and on type 'P' matters because other documents
        // can carry number 20. Sorting by document type puts cash (1) first, then cheques (2 and
        // 3), wallet (6) and crediário (7), and the tests index the rows on that order.
        return Rows(QStringLiteral("select ID_TIPO_DOCUMENTO, PARCELA, PARCELA_DE, cast(VALOR as varchar(20)), DT_VENCIMENTO, "
                                   "coalesce(NUM_DOCUMENTO, ''), cast(TOTAL_PAGO as varchar(20)), QTD_PAGTOS from LANCAMENTO_A_RECEBER "
                                   "where NUM_NOTA = 20 and ID_CLIENTE = %1 and TIPO_LANCAMENTO = 'P' order by ID_TIPO_DOCUMENTO, PARCELA")
                        .arg(cliente));
    }
    // Counts the payments of company 1 whatever document they belong to, so a test that adds
    // payments of another document has to count those in as well.
    int Pagamentos() { return Linhas("LANCAMENTO_A_RECEBER_PG", "ID_EMPRESA = 1"); }
    // The row with ID 0 is left out of the count, here and in the direct queries on the movements,
    // so that the numbers are those of the movements the test caused.
    int Movimentos() { return Linhas("CAIXA_MOVIMENTO", "ID_EMPRESA = 1 and ID <> 0"); }
    // Index 0 is the status and index 1 the closing date, null while the order is open. front()
    // needs the row to exist, so this must not be called once a test has deleted order 20.
    QVariantList Pedido20() { return Rows("select STATUS_PEDIDO, DATA_FECHAMENTO from BUFFET_INF_PEDIDO where ID = 20").front(); }
    // The receivables panel of the "Contas a Receber" tab (the client forms' own, created by name),
    // with the buttons a user clicks.
    TPainelReceberCliente& Painel() { return dynamic_cast<TPainelReceberCliente&>(*f->PainelReceber); }
    // Closes order 20 through its button (the dialogs driven as the test set them) with the
    // failure armed at each of the closing's writes in turn: after each failed run nothing
    // stayed, the order is not closed and the user was told once, after the question, and
    // `aposFalha` checks what it adds. The writes of the run that went through.
    long long FechaFalhandoEmCadaEscrita(const std::function<void()>& aposFalha = {})
    {
        korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
        // CadaEscrita takes the run and the check made after a failed run. The same dialog answers
        // serve all the runs, so a driver used here must work when called again and must not use
        // up what it captured.
        return korva::test::CadaEscrita(
            falha,
            [&] {
                // Cleared at the start of the run, so that the count of two notices below concerns
                // this run alone, and so that after the last run the recorded texts are those of
                // the closing that succeeded.
                dialogs->clear();
                f->bbFecharPedido->click();
            },
            [&](long long n, const QStringList& mudaram) {
                SCOPED_TRACE(n);
                // Nothing may differ after a failed run. This covers the writes made before the
                // failing one, which have to be rolled back with it, whichever write the failure
                // was armed at.
                EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
                EXPECT_FALSE(dialogs->sawText("Pedido fechado com sucesso !!!"));
                EXPECT_TRUE(dialogs->sawText("Erros ocorreram durante a inclusão dos vencimentos."))
                    << dialogs->texts().join('|').toStdString();
                // The question, then one message.
                EXPECT_EQ(dialogs->avisos().size(), 2) << dialogs->texts().join('|').toStdString();
                // An empty std::function throws when called, and the default argument is an empty
                // one.
                if (aposFalha) aposFalha();
            });
    }
    // The closing dialog answered with 300,00 cash and 200,00 in a cheque à vista, the cheque
    // dialog with cheque 555 of agency 0202, account 7788.
    void ComChequeAVista()
    {
        // One handler receives both dialogs and tells them apart by type. It returns 1 for a
        // confirmed dialog and 2 for a cancelled one; a dialog of another type is answered with 1.
        // It captures nothing, so it can be run again for repeated closings.
        dialogs->onShowModal = [](QDialog* d) {
            if (auto* ch = qobject_cast<TfCadCheque_Externo_Venda*>(d)) {
                ch->show();
                // CalculaProposta runs before the number, agency and account are put into the
                // current row of the shared cheque dataset. The value is not set here, yet the
                // cheque is expected to be registered with 200, the amount typed as cheque à
                // vista.
                ch->CalculaProposta();
                TClientDataSet& ds = *DMClient->cdsCheque_Externo;
                ds.FieldByName("NUM_CHEQUE").SetAsInteger(555);
                ds.FieldByName("AGENCIA").SetAsString("0202");
                ds.FieldByName("NUM_CONTA").SetAsString("7788");
                ch->bbGravarCheques->click();
                return 1;
            }
            auto* p = qobject_cast<TfBuffet_inf_FecharPedido*>(d);
            if (!p) return 1;
            p->show();
            p->edtDinheiro->setText("300,00");
            p->edtChequeAVista->setText("200,00");
            p->bbGravar->click();
            // A dialog still visible after the confirm button has refused the split. It is
            // cancelled so that the click that opened it can return, and the result is then
            // reported as 2.
            if (p->isVisible()) p->bbCancelar->click();
            return p->result() == QDialog::Accepted ? 1 : 2;
        };
    }
    // The state after a refused or failed closing: no receivable, payment, movement or cheque, the
    // order open without a closing date and its booking still "A". It also demands that no cheque
    // of number 20 exists and that the status is "A", so tests that insert such a cheque, or let
    // another station close the order, check the parts one by one.
    void NadaEscrito()
    {
        EXPECT_TRUE(Receber().empty());
        EXPECT_EQ(Pagamentos(), 0);
        EXPECT_EQ(Movimentos(), 0);
        EXPECT_EQ(Linhas("CHEQUE_EXTERNO", "NUM_NOTA = 20"), 0);
        const QVariantList p = Pedido20();
        EXPECT_EQ(p[0].toString().trimmed(), "A");
        EXPECT_TRUE(p[1].isNull());
        EXPECT_EQ(Agendamento(20).front()[0].toString().trimmed(), "A");
    }
};

// 100,00 in three gives 33,33 each and one cent over, which goes to the first: 33,34 + 33,33 +
// 33,33. Four decimals are printed so that a fraction of a cent left in a value would show. The
// due dates are 30, 60 and 90 days after 1 March.
TEST(FecharPedidoRegras, TheCrediarioSplitsIntoWholeCentsWithTheRemainderOnTheFirst)
{
    // `Receber` here is the type from fechar_pedido. Inside the PedidoFinanceiro fixture the same
    // name is the method that reads the stored receivables.
    const QList<Receber> p = Parcelas(Money::parse("100"), 3, 30, QDate(2026, 3, 1));
    ASSERT_EQ(p.size(), 3);
    const char* valores[] = {"33.3400", "33.3300", "33.3300"};
    const QDate vencimentos[] = {QDate(2026, 3, 31), QDate(2026, 4, 30), QDate(2026, 5, 30)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].valor.toSqlText(4), valores[i]);
        EXPECT_EQ(p[i].vencimento, vencimentos[i]);
        EXPECT_EQ(p[i].parcela, i + 1);
        EXPECT_EQ(p[i].de, 3);
    }
    // A count of zero must give an empty list, not a division by zero; the dialog refuses such a
    // count beforehand, as the test of refused splits shows.
    EXPECT_TRUE(Parcelas(Money::parse("100"), 0, 30, QDate(2026, 3, 1)).isEmpty());
}

// The interval is counted in days from the closing day, across month ends and February: the
// first instalment falls due one interval after the closing, never on the closing day.
TEST(FecharPedidoRegras, InstalmentsFallDueEveryIntervalOfDaysAcrossMonthEnds)
{
    // One closing day with its expected due dates and values. Both vectors must hold `quantidade`
    // elements, because the loop indexes them by instalment.
    struct Caso {
        QDate hoje;
        int quantidade, intervalo;
        const char* valor;
        std::vector<QDate> vencimentos;
        std::vector<const char*> valores;
    };
    // From 31 January, 30 days reach 2 March in 2027 but 1 March in 2028, which has a 29 February.
    // One day from 31 December crosses the year. Steps of 28 days from 31 January 2026 give 28
    // February, 28 March and 25 April, so a count by months instead of days would not pass.
    const Caso casos[] = {
        {QDate(2027, 1, 31), 2, 30, "100", {QDate(2027, 3, 2), QDate(2027, 4, 1)}, {"50.00", "50.00"}},
        {QDate(2028, 1, 31), 2, 30, "100", {QDate(2028, 3, 1), QDate(2028, 3, 31)}, {"50.00", "50.00"}},
        {QDate(2026, 12, 31), 1, 1, "10", {QDate(2027, 1, 1)}, {"10.00"}},
        {QDate(2026, 1, 31), 3, 28, "10", {QDate(2026, 2, 28), QDate(2026, 3, 28), QDate(2026, 4, 25)}, {"3.34", "3.33", "3.33"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hoje.toString(Qt::ISODate).toStdString());
        const QList<Receber> p = Parcelas(Money::parse(c.valor), c.quantidade, c.intervalo, c.hoje);
        // Stops the test before the loop would index past the end of a shorter list.
        ASSERT_EQ(p.size(), c.quantidade);
        Money soma;
        for (int i = 0; i < c.quantidade; ++i) {
            EXPECT_EQ(p[i].vencimento, c.vencimentos[i]) << i;
            EXPECT_EQ(p[i].valor.toSqlText(2), c.valores[i]) << i;
            soma += p[i].valor;
        }
        // Whatever the rounding, the instalments must add up to the amount split, as 3,34 + 3,33 +
        // 3,33 make 10,00; a lost cent would leave the order and its receivables apart.
        EXPECT_EQ(soma, Money::parse(c.valor));
    }
}

// The ranges are 30 days wide and include their last day: 30 is still range 0 and 31 is range 1,
// 60 is range 1 and 61 range 2. From 211 days on everything falls in range 7, so there are eight
// ranges, the number of sums the cheque print keeps.
TEST(FecharPedidoRegras, ChequesFallInTheRangesOfDaysToTheirDueDate)
{
    // Both sides of each boundary are listed, since a comparison with < instead of <= would go
    // wrong just there; 400 shows that the last range has no upper end.
    const std::pair<int, int> casos[] = {{0, 0},   {30, 0},  {31, 1},  {60, 1},  {61, 2},  {90, 2},  {91, 3}, {120, 3},
                                         {121, 4}, {150, 4}, {151, 5}, {180, 5}, {181, 6}, {210, 6}, {211, 7}, {400, 7}};
    for (const auto& [dias, faixa] : casos) EXPECT_EQ(FaixaPrazo(dias), faixa) << dias;
}

// The plain closing followed through all its tables. Of 500,00, the 400,00 in cash make a
// receivable that is paid at once, with a payment row and a movement in the cash day, while the
// 100,00 of crediário stay as three open instalments without payment or movement.
TEST_F(PedidoFinanceiro, ClosingSplitsTheTotalIntoReceivablesAndSettlesTheCashIntoTheDay)
{
    Caixa(kHoje);
    AbrePedido();
    Split s;
    s.dinheiro = "400,00";
    s.crediario = "100,00";
    s.parcelas = "3";
    Fecha(s);
    const auto r = Receber();
    // The rows are indexed from here on, so a wrong count ends the test. Row 0 is the cash and
    // rows 1 to 3 are the crediário, by the order of the query in Receber.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0][0].toInt(), 1);
    EXPECT_EQ(r[0][3].toString(), "400.00");
    EXPECT_EQ(r[0][4].toDate(), kHoje);
    // Total paid equal to the value, with one payment counted, is what marks the cash receivable
    // as settled by the closing itself.
    EXPECT_EQ(r[0][6].toString(), "400.00");
    EXPECT_EQ(r[0][7].toInt(), 1);
    const char* valores[] = {"33.34", "33.33", "33.33"};
    const QDate vencimentos[] = {QDate(2026, 3, 31), QDate(2026, 4, 30), QDate(2026, 5, 30)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i + 1][0].toInt(), 7);
        EXPECT_EQ(r[i + 1][2].toInt(), 3);
        EXPECT_EQ(r[i + 1][3].toString(), valores[i]);
        EXPECT_EQ(r[i + 1][4].toDate(), vencimentos[i]);
        // Nothing has been paid on a crediário instalment at the closing; the money comes in
        // later, through the receivables tab.
        EXPECT_EQ(r[i + 1][6].toString(), "0.00");
    }
    // One payment and one movement, for the cash, with the order's document.
    EXPECT_EQ(Pagamentos(), 1);
    // The movement's document text ends with the ID of the receivable it pays, which comes from
    // the database, so the ID is read back to build the expected text.
    const int idCaixa = Value("select ID from LANCAMENTO_A_RECEBER where NUM_NOTA = 20 and ID_TIPO_DOCUMENTO = 1").toInt();
    const auto mov = Rows("select NUM_DOCUMENTO, cast(VALOR_CREDITO as varchar(20)), DESCRICAO, ID_PLANO_CONTA from CAIXA_MOVIMENTO "
                          "where ID <> 0");
    ASSERT_EQ(mov.size(), 1u);
    EXPECT_EQ(mov[0][0].toString(), "Pedido. Nº 20 Cód.Cli.Nº 3 ID Parc.:" + QString::number(idCaixa));
    EXPECT_EQ(mov[0][1].toString(), "400.00");
    EXPECT_EQ(mov[0][2].toString(), "PAGAMENTO DE CONTAS A RECEBER");
    // The plan account that SetUp stored in the settings; the closing takes it from there and does
    // not start when it is 0.
    EXPECT_EQ(mov[0][3].toInt(), 5);
    const auto pg = Rows("select ID_TIPO_PAGAMENTO, cast(VALOR as varchar(20)), PARCELA_PG, DIAS_PG, ID_USUARIO from LANCAMENTO_A_RECEBER_PG");
    EXPECT_EQ(pg[0][0].toInt(), 1);
    EXPECT_EQ(pg[0][1].toString(), "400.00");
    EXPECT_EQ(pg[0][2].toInt(), 1);
    // Zero days, because the cash receivable falls due on the closing day and is paid that same
    // day.
    EXPECT_EQ(pg[0][3].toInt(), 0);
    EXPECT_EQ(pg[0][4].toInt(), 5);
    // The order and its booking are closed.
    const QVariantList p = Pedido20();
    EXPECT_EQ(p[0].toString().trimmed(), "F");
    EXPECT_EQ(p[1].toDate(), kHoje);
    const auto a = Agendamento(20).front();
    // The booking follows the order to "F", while its second column stays "C" both after the
    // closing and after a reopening.
    EXPECT_EQ(a[0].toString().trimmed(), "F");
    EXPECT_EQ(a[1].toString().trimmed(), "C");
    EXPECT_TRUE(dialogs->sawText("Pedido fechado com sucesso !!!"));
    // isVisibleTo asks whether the button would be shown if the form were, so the check works
    // without the form being on the screen.
    EXPECT_TRUE(f->bbReabrirPedido->isVisibleTo(f.get()));
}

// The operator types the amounts as the dialog shows them, thousands points and all.
TEST_F(PedidoFinanceiro, AmountsTypedAsShownCloseAnOrderOfFiveThousandIntoItsReceivables)
{
    Caixa(kHoje);
    AbrePedido("5100");
    // The expectations inside the driver run while the dialog is open and see how it starts: the
    // total of the order, and the same amount already proposed as cash.
    Conduz<TfBuffet_inf_FecharPedido>([](TfBuffet_inf_FecharPedido& d) {
        EXPECT_EQ(d.edtTotalPedido->text(), "5.100,00");
        EXPECT_EQ(d.edtDinheiro->text(), "5.100,00");
        // Uses real focus and key events, unlike Fecha, so that the handling of typed text and of
        // leaving a field takes part. The proposed text is selected and erased first, otherwise
        // the new digits would be appended to it; Return ends the entry of the field.
        auto digita = [](QLineEdit* e, const char* texto) {
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, QString::fromLatin1(texto));
            QTest::keyClick(e, Qt::Key_Return);
        };
        digita(d.edtDinheiro, "1.100,00");
        digita(d.edtCrediario, "4.000,00");
        digita(d.edtQtdParcelas, "4");
        // 1.100,00 in cash and 4.000,00 of crediário make the 5.100,00 of the order, so nothing is
        // left to fill in, and four instalments of the 4.000,00 come to 1.000,00 each. The labels
        // must follow the typing before the confirm button is pressed.
        EXPECT_EQ(d.lblDifValorPreenchido->text(), "Pronto para confirmar!");
        EXPECT_EQ(d.edtValorPorPacela->text(), "1.000,00");
        QTest::mouseClick(d.bbGravar, Qt::LeftButton);
    });
    f->bbFecharPedido->click();
    const auto r = Receber();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0][0].toInt(), 1);
    EXPECT_EQ(r[0][3].toString(), "1100.00");
    EXPECT_EQ(r[0][6].toString(), "1100.00");
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(r[k][0].toInt(), 7);
        EXPECT_EQ(r[k][1].toInt(), k);
        EXPECT_EQ(r[k][2].toInt(), 4);
        EXPECT_EQ(r[k][3].toString(), "1000.00");
        // The interval was left as the dialog opened it, and the due dates show that it is 30
        // days: instalment k falls due 30 × k days after the closing.
        EXPECT_EQ(r[k][4].toDate(), kHoje.addDays(30 * k));
    }
    EXPECT_EQ(Pagamentos(), 1);
    // The cash day receives the 1.100,00 of cash and nothing of the 4.000,00 still to be received.
    EXPECT_EQ(Value("select cast(VALOR_CREDITO as varchar(20)) from CAIXA_MOVIMENTO where ID <> 0").toString(), "1100.00");
    EXPECT_EQ(Pedido20()[0].toString().trimmed(), "F");
    EXPECT_TRUE(dialogs->sawText("Pedido fechado com sucesso !!!"));
}

// Amounts typed with more decimals than the money has are refused, not rounded one by one:
// 250,005 in cash and 249,995 on a debit card make 500,00 but would book 500,01.
TEST_F(PedidoFinanceiro, AnAmountWithMoreDecimalsThanTheMoneyHasIsRefusedAndNothingIsWritten)
{
    Caixa(kHoje);
    AbrePedido("500");
    Conduz<TfBuffet_inf_FecharPedido>([](TfBuffet_inf_FecharPedido& d) {
        auto digita = [](QLineEdit* e, const char* texto) {
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, QString::fromLatin1(texto));
            QTest::keyClick(e, Qt::Key_Return);
        };
        // Rounded one by one, 250,005 would become 250,01 and 249,995 would become 250,00,
        // together 500,01 on an order of 500,00. The exact sum matches the total, so the check on
        // the sum cannot catch this and the decimals have to be checked for each amount.
        digita(d.edtDinheiro, "250,005");
        digita(d.edtCartaoDebito, "249,995");
        QTest::mouseClick(d.bbGravar, Qt::LeftButton);
        // A refusal keeps the dialog open and unconfirmed so that the operator can correct the
        // amount. The test then cancels, which lets the click on the form return.
        EXPECT_FALSE(d.bConfirmado);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.bbCancelar, Qt::LeftButton);
    });
    f->bbFecharPedido->click();
    EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(
        "Atenção... \"250,005\" tem mais casas decimais do que o campo comporta (no máximo 2).\nValor informado em DINHEIRO.")))
        << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Pedido fechado com sucesso !!!"));
    NadaEscrito();
}

// The dialog confirmed as it opens settles the whole total in cash.
TEST_F(PedidoFinanceiro, TheDialogConfirmedAsItOpensSettlesTheTotalInCash)
{
    // Nothing is typed: the cash proposed by the dialog equals the total of 5.100,00, so the
    // closing gives one receivable and one movement.
    Caixa(kHoje);
    AbrePedido("5100");
    Conduz<TfBuffet_inf_FecharPedido>([](TfBuffet_inf_FecharPedido& d) { QTest::mouseClick(d.bbGravar, Qt::LeftButton); });
    f->bbFecharPedido->click();
    const auto r = Receber();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][3].toString(), "5100.00");
    EXPECT_EQ(Movimentos(), 1);
}

// A text that is not an amount, and a closing that would write nothing, are refused and the
// order stays open.
TEST_F(PedidoFinanceiro, AnUnreadableAmountOrAClosingThatWritesNothingIsRefused)
{
    Caixa(kHoje);
    // The order is stored once; the cases below change just its totals, which is possible because
    // a refused closing leaves it open.
    PedidoCompleto(20, dia, "A", 1, "5100");
    // The first two texts cannot be read as an amount, one for its trailing comma and the other
    // for having no digits. In the third, 0,00 is a valid amount that equals the total of a zero
    // order, so it passes the comparison with the total and must be refused for leaving nothing to
    // write.
    struct Caso {
        const char* liquido;
        const char* dinheiro;
        const char* mensagem;
    } casos[] = {
        {"5100", "5.100,00,", "informado em DINHEIRO não é um valor válido"},
        {"5100", ",", "informado em DINHEIRO não é um valor válido"},
        {"0", "0,00", "o fechamento não lançaria nada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dinheiro);
        dialogs->clear();
        // The form is destroyed before the totals change and opened again after, so that the
        // payment dialog works on the new total and not on the one read for the previous case.
        f.reset();
        // The single argument replaces both places of %1, which keeps the gross and the net total
        // equal.
        Exec(QStringLiteral("update BUFFET_INF_PEDIDO set TOTALBRUTO = %1, TOTALLIQUIDO = %1 where ID = 20").arg(QString::fromLatin1(c.liquido)));
        Abre(20, false);
        const char* texto = c.dinheiro;
        Conduz<TfBuffet_inf_FecharPedido>([texto](TfBuffet_inf_FecharPedido& d) {
            d.edtDinheiro->selectAll();
            QTest::keyClick(d.edtDinheiro, Qt::Key_Backspace);
            QTest::keyClicks(d.edtDinheiro, QString::fromLatin1(texto));
            QTest::mouseClick(d.bbGravar, Qt::LeftButton);
            EXPECT_FALSE(d.bConfirmado);
            EXPECT_TRUE(d.isVisible());
            QTest::mouseClick(d.bbCancelar, Qt::LeftButton);
        });
        f->bbFecharPedido->click();
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << c.mensagem;
        EXPECT_FALSE(dialogs->sawText("Pedido fechado com sucesso !!!"));
        NadaEscrito();
    }
}

// 500,00 in cash and 100,00 on the wallet make 600,00 for an order of 500,00. The 100,00 over are
// change and come off the cash, so the wallet keeps its 100,00 and the receivables add up to the
// order.
TEST_F(PedidoFinanceiro, ChangeComesOffTheCashAndTheWalletFallsDueOnThePartyDate)
{
    Caixa(kHoje);
    AbrePedido();
    Split s;
    s.dinheiro = "500,00";
    s.carteira = "100,00";
    Fecha(s);
    const auto r = Receber();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][3].toString(), "400.00");  // 500 cash − 100 change
    EXPECT_EQ(r[1][0].toInt(), 6);
    EXPECT_EQ(r[1][3].toString(), "100.00");
    // The wallet falls due on the date of the party, `dia`, not on the closing day, and the next
    // line shows that it has no payment yet.
    EXPECT_EQ(r[1][4].toDate(), dia);
    EXPECT_EQ(r[1][7].toInt(), 0);
    // The movement must show what stayed in the drawer, 400,00, and not the 500,00 handed over.
    EXPECT_EQ(Value("select cast(VALOR_CREDITO as varchar(20)) from CAIXA_MOVIMENTO where ID <> 0").toString(), "400.00");
}

// With 600,00 in cash for an order of 500,00 the change is 100,00, so the receivable, its payment
// and the movement are for 500,00. The money handed over is not stored as received.
TEST_F(PedidoFinanceiro, CashAboveTheTotalSettlesTheTotal)
{
    Caixa(kHoje);
    AbrePedido();
    Split s;
    s.dinheiro = "600,00";
    Fecha(s);
    const auto r = Receber();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][3].toString(), "500.00");
    EXPECT_EQ(Value("select cast(VALOR as varchar(20)) from LANCAMENTO_A_RECEBER_PG").toString(), "500.00");
    EXPECT_EQ(Movimentos(), 1);
}

// Each of these splits must be stopped in the dialog, before the closing writes. The same form
// serves all the cases, since a refusal leaves both the order and the form as they were.
TEST_F(PedidoFinanceiro, SplitsThatCannotBeWrittenAreRefusedWithNothingWritten)
{
    Caixa(kHoje);
    AbrePedido();
    struct Caso {
        Split s;
        const char* mensagem;
    };
    // The four elements are value-initialised, so a case starts from the defaults of Split (no
    // amounts, one instalment, 30 days) and changes just the fields that make it wrong.
    std::vector<Caso> casos(4);
    casos[0].s.dinheiro = "400,00";
    casos[0].mensagem = "Valor a receber é menor que o Total do Pedido.";
    // 600,00 on a credit card for an order of 500,00 would mean 100,00 of change, which can only
    // come out of the cash, and there is none here.
    casos[1].s.dinheiro = "0";
    casos[1].s.credito = "600,00";
    casos[1].mensagem = "é maior que o valor em Dinheiro";
    casos[2].s.dinheiro = "400,00";
    casos[2].s.crediario = "100,00";
    // Crediário needs a number of instalments and an interval above zero. Both cases add up to the
    // order's total, so it is these fields and not the sum that cause the refusal.
    casos[2].s.parcelas = "0";
    casos[2].mensagem = "quantidade de parcelas e o intervalo";
    casos[3].s.dinheiro = "400,00";
    casos[3].s.crediario = "100,00";
    casos[3].s.intervalo = "0";
    casos[3].mensagem = "quantidade de parcelas e o intervalo";
    for (const Caso& c : casos) {
        dialogs->clear();
        Split s = c.s;
        // Refused, then cancelled by the operator.
        Conduz<TfBuffet_inf_FecharPedido>([s](TfBuffet_inf_FecharPedido& d) {
            d.edtDinheiro->setText(QString::fromLatin1(s.dinheiro));
            d.edtCartaoCredito->setText(QString::fromLatin1(s.credito));
            d.edtCrediario->setText(QString::fromLatin1(s.crediario));
            d.edtQtdParcelas->setText(QString::fromLatin1(s.parcelas));
            d.edtIntervalo->setText(QString::fromLatin1(s.intervalo));
            d.bbGravar->click();
            EXPECT_FALSE(d.bConfirmado);
            d.bbCancelar->click();
        });
        f->bbFecharPedido->click();
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << c.mensagem;
        NadaEscrito();
    }
}

// What decides the kind of a registered cheque is its dates, not the field the amount was typed
// in. The 200,00 were typed as pre-dated, but the cheque is issued and due on the same day, so it
// becomes a type 2 receivable, settled at the closing. The two kinds then disagree with the typed
// amounts and both notices appear, yet the closing goes on because the cheques total 200,00 either
// way.
TEST_F(PedidoFinanceiro, RegisteredChequesCountByTheirDatesAndUnregisteredOnesMakeOneReceivableEach)
{
    Caixa(kHoje);
    AbrePedido();
    // A cheque typed as pre-dated whose issue and due dates are equal counts as à vista.
    Exec("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, NUM_NOTA, NUM_PEDIDO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
         "CORRENTISTA) VALUES (900, 1, 3, 20, 20, 123, '2026-03-01', '2026-03-01', 200, 'ANA MARIA SOUZA')");
    Split s;
    s.dinheiro = "300,00";
    s.chequePre = "200,00";
    Fecha(s);
    const auto r = Receber();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1][0].toInt(), 2);
    EXPECT_EQ(r[1][3].toString(), "200.00");
    // The cheque number is padded with zeros to six digits, so 123 is shown as 000123.
    EXPECT_EQ(r[1][5].toString(), "CH.Nº 000123");
    EXPECT_EQ(r[1][7].toInt(), 1);
    // The pre-dated sum (none) disagrees with the typed amount: both messages.
    EXPECT_TRUE(dialogs->sawText("Os Cheques cadastrados \"Pré Datado\" não bate com o valor informado no Fechamento.\nFechamento: 200,00\n"
                                 "Valor Cadastrado: 0,00"));
    EXPECT_TRUE(dialogs->sawText("Verifique se não deixou de cadastrar algum cheque. "));
    EXPECT_TRUE(dialogs->sawText("Os Cheques cadastrados \"A Vista\" não bate com o valor informado no Fechamento.\nFechamento: 0,00\n"
                                 "Valor Cadastrado: 200,00"));
    EXPECT_TRUE(dialogs->sawText("Para ser considerado A Vista no cadastro, a data de Emissão deve ser igual a data de Vencimento."));
}

// The cheques registered for the order make its cheque receivables: when they do not sum to the
// cheque amounts typed (150,00 registered against 200,00 typed), the closing is refused with
// nothing written, instead of closing the order of 500,00 into 450,00 of receivables.
TEST_F(PedidoFinanceiro, RegisteredChequesThatDoNotSumToTheTypedChequeAmountsRefuseTheClosing)
{
    Caixa(kHoje);
    AbrePedido();
    Exec("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, NUM_NOTA, NUM_PEDIDO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
         "CORRENTISTA) VALUES (900, 1, 3, 20, 20, 123, '2026-03-01', '2026-04-01', 150, 'ANA MARIA SOUZA')");
    // Captured by reference, which holds because the driver runs during the click below, while
    // this variable is still in scope.
    bool recusado = false;
    Conduz<TfBuffet_inf_FecharPedido>([&recusado](TfBuffet_inf_FecharPedido& d) {
        d.edtDinheiro->setText("300,00");
        d.edtChequePre->setText("200,00");
        d.bbGravar->click();
        // Read before the cancel, since cancelling hides the dialog whether or not it had refused
        // the split.
        recusado = d.isVisible() && !d.bConfirmado;
        if (d.isVisible()) d.bbCancelar->click();
    });
    f->bbFecharPedido->click();
    EXPECT_TRUE(recusado);
    EXPECT_TRUE(dialogs->sawText("Os Cheques cadastrados \"Pré Datado\" não bate com o valor informado no Fechamento.\nFechamento: 200,00\n"
                                 "Valor Cadastrado: 150,00"));
    EXPECT_TRUE(dialogs->sawText("o Contas a Receber não somaria o Total do Pedido")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Pedido fechado com sucesso !!!"));
    // Checked one by one instead of through NadaEscrito, which also demands that the order has no
    // cheque; the cheque of 150,00 inserted above is still there.
    EXPECT_TRUE(Receber().empty());
    EXPECT_EQ(Pagamentos(), 0);
    EXPECT_EQ(Movimentos(), 0);
    EXPECT_EQ(Pedido20()[0].toString().trimmed(), "A");
}

// Just the payment dialog is driven, so no cheque is registered. The closing does not fail for it:
// the typed amounts are booked as one receivable for each kind, type 2 with 120,00 and type 3 with
// 80,00.
TEST_F(PedidoFinanceiro, ACancelledChequeDialogGivesOneReceivablePerChequeKind)
{
    Caixa(kHoje);
    AbrePedido();
    Split s;
    s.dinheiro = "300,00";
    s.chequeAVista = "120,00";
    s.chequePre = "80,00";
    Fecha(s);
    const auto r = Receber();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1][0].toInt(), 2);
    EXPECT_EQ(r[1][3].toString(), "120.00");
    EXPECT_EQ(r[2][0].toInt(), 3);
    EXPECT_EQ(r[2][3].toString(), "80.00");
    // Without a registered cheque there is no later date to take, so the pre-dated receivable
    // falls due on the closing day.
    EXPECT_EQ(r[2][4].toDate(), kHoje);
    // The cash and both cheque receivables are settled at the closing, each with a payment and a
    // movement in the cash day.
    EXPECT_EQ(Pagamentos(), 3);
    EXPECT_EQ(Movimentos(), 3);
}

// The empty text stands for a day that was not opened, and "S" for one that was opened and then
// closed. Both must give the same notice and leave the order open.
TEST_F(PedidoFinanceiro, AClosedOrMissingCashDayShowsTheNoticeAndWritesNothing)
{
    for (const char* fechado : {"", "S"}) {
        if (*fechado) Caixa(kHoje, fechado);
        AbrePedido();
        dialogs->clear();
        Split s;
        s.dinheiro = "500,00";
        Fecha(s);
        EXPECT_TRUE(dialogs->sawText("Atenção... O Caixa do Dia (01/03/2026) esta FECHADO ou NÃO ABERTO para o Usuário !!!"));
        // back() on an empty list is undefined, so the test ends here if no notice panel was
        // shown.
        ASSERT_FALSE(dialogs->panelColours.empty());
        EXPECT_EQ(dialogs->panelColours.back(), 0xFFFF00u);
        NadaEscrito();
        // The form goes first because it shows the rows about to be deleted. The order and its
        // booking are both numbered 20 and are stored again by the next round.
        f.reset();
        Exec("delete from BUFFET_INF_PEDIDO where ID = 20");
        Exec("delete from EVENTOS_AGENDAMENTO where ID = 20");
    }
}

// The trigger refuses just the payment of 30,00, the credit card part of 100,00 + 370,00 + 30,00 =
// 500,00. Whatever was already written for the other two kinds must go with it, because the
// closing is one transaction.
TEST_F(PedidoFinanceiro, AFailureAtTheThirdPaymentLeavesNoReceivablePaymentOrMovement)
{
    Caixa(kHoje);
    AbrePedido();
    Exec("CREATE EXCEPTION E_TESTE_PAGTO 'pagamento recusado no teste'");
    Exec("CREATE TRIGGER TR_TESTE_PAGTO FOR LANCAMENTO_A_RECEBER_PG ACTIVE BEFORE INSERT POSITION 10 AS "
         "BEGIN IF (NEW.VALOR = 30) THEN EXCEPTION E_TESTE_PAGTO; END");
    Split s;
    s.dinheiro = "100,00";
    s.debito = "370,00";
    s.credito = "30,00";
    Fecha(s);
    EXPECT_TRUE(dialogs->sawText("Erros ocorreram durante a inclusão dos vencimentos."));
    NadaEscrito();
    EXPECT_FALSE(dialogs->sawText("Pedido fechado com sucesso !!!"));
}

// The form holds a copy of the order that may be out of date, so the closing has to look at the
// stored status again. It must do so before asking for the payment, and once more when it writes,
// because the dialog can stay open for a long time.
TEST_F(PedidoFinanceiro, AnOrderClosedAtAnotherStationIsRefusedAndNothingIsWrittenAgain)
{
    Caixa(kHoje);
    AbrePedido();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao");
    // The other station's closing, committed on its own connection.
    auto fechaNaOutra = [&outra] {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'F', DATA_FECHAMENTO = '2026-03-01' where ID = 20"))
            << q.lastError().text().toStdString();
    };
    // Before the click (the form still shows the order open), and while the payment dialog
    // is open.
    for (bool duranteOPagamento : {false, true}) {
        SCOPED_TRACE(duranteOPagamento);
        // The first round leaves the order closed by the other station, so it is opened again
        // before the form reads it.
        Exec("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'A', DATA_FECHAMENTO = null where ID = 20");
        Abre(20, false);
        // Closed after the form has read the order and before the click: the form still believes
        // the order is open, and only a fresh look at the database can tell otherwise.
        if (!duranteOPagamento) fechaNaOutra();
        bool dialogo = false;
        Conduz<TfBuffet_inf_FecharPedido>([&](TfBuffet_inf_FecharPedido& d) {
            dialogo = true;
            if (duranteOPagamento) fechaNaOutra();
            d.edtDinheiro->setText("400,00");
            d.edtCrediario->setText("100,00");
            d.edtQtdParcelas->setText("2");
            d.bbGravar->click();
            if (d.isVisible()) d.bbCancelar->click();
        });
        dialogs->clear();
        f->bbFecharPedido->click();
        // When the order was already closed before the click, the payment dialog must not even
        // open; when it is closed during the payment, the dialog was shown and the refusal comes
        // at the confirmation.
        EXPECT_EQ(dialogo, duranteOPagamento);
        EXPECT_TRUE(dialogs->sawText("Este pedido já foi fechado.")) << dialogs->texts().join('|').toStdString();
        EXPECT_FALSE(dialogs->sawText("Pedido fechado com sucesso !!!"));
        EXPECT_TRUE(Receber().empty());
        EXPECT_EQ(Pagamentos(), 0);
        EXPECT_EQ(Movimentos(), 0);
        // The other station's update touches just the order's row, so a booking turned to "F"
        // could only come from this station's closing.
        EXPECT_EQ(Agendamento(20).front()[0].toString().trimmed(), "A");
    }
}

// Another station changes the order's net total while this one only shows the order (before the
// click, and while the payment dialog is open): the total read here is not booked; nothing is
// written and the order stays open.
TEST_F(PedidoFinanceiro, ANetTotalChangedAtAnotherStationIsNotBookedAsRead)
{
    Caixa(kHoje);
    AbrePedido();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_total");
    auto mudaNaOutra = [&outra] {
        QSqlQuery q(outra);
        // A surcharge of 150 given there.
        ASSERT_TRUE(q.exec("update BUFFET_INF_PEDIDO set ACRESCIMO = 150, TOTALLIQUIDO = 650 where ID = 20"))
            << q.lastError().text().toStdString();
    };
    // As with the status, the total is changed once before the click and once while the dialog is
    // open, since the closing may have read it at either moment.
    for (bool duranteOPagamento : {false, true}) {
        SCOPED_TRACE(duranteOPagamento);
        Exec("update BUFFET_INF_PEDIDO set ACRESCIMO = 0, TOTALLIQUIDO = 500 where ID = 20");
        Abre(20, false);
        // Makes sure the form really holds the old total of 500,00 before the other station raises
        // it to 650,00; otherwise the test would pass without a stale value.
        ASSERT_EQ(D().FieldByName("TOTALLIQUIDO").AsMoney(), Money(500));
        if (!duranteOPagamento) mudaNaOutra();
        Conduz<TfBuffet_inf_FecharPedido>([&](TfBuffet_inf_FecharPedido& d) {
            if (duranteOPagamento) mudaNaOutra();
            // 400,00 + 100,00 match the 500,00 read by this form, so the split itself is
            // acceptable and the refusal has to come from comparing that total with the stored
            // one.
            d.edtDinheiro->setText("400,00");
            d.edtCrediario->setText("100,00");
            d.edtQtdParcelas->setText("2");
            d.bbGravar->click();
            if (d.isVisible()) d.bbCancelar->click();
        });
        dialogs->clear();
        f->bbFecharPedido->click();
        EXPECT_TRUE(dialogs->sawText("Este pedido foi alterado em outra estação")) << dialogs->texts().join('|').toStdString();
        EXPECT_FALSE(dialogs->sawText("Pedido fechado com sucesso !!!"));
        NadaEscrito();
    }
}

// Cash and debit card are settled at once and two crediário instalments stay open, which makes the
// closing write to every kind of table it uses except the cheques. The failure is then placed at
// its writes one after another.
TEST_F(PedidoFinanceiro, AFailureAtAnyWriteOfTheClosingLeavesTheOrderOpenAndSaysSoOnce)
{
    Caixa(kHoje);
    AbrePedido();
    Conduz<TfBuffet_inf_FecharPedido>([](TfBuffet_inf_FecharPedido& d) {
        d.edtDinheiro->setText("300,00");
        d.edtCartaoDebito->setText("100,00");
        d.edtCrediario->setText("100,00");
        d.edtQtdParcelas->setText("2");
        d.bbGravar->click();
        if (d.isVisible()) d.bbCancelar->click();
    });
    const long long escritas = FechaFalhandoEmCadaEscrita();
    // The closing inserts four receivables (cash, debit card and two instalments), two payments
    // and two movements, eight rows before the order and its booking are counted. A lower number
    // would mean that some writes escaped the armed failure.
    EXPECT_GE(escritas, 8);
    EXPECT_TRUE(dialogs->sawText("Pedido fechado com sucesso !!!")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(Receber().size(), 4u);
    EXPECT_EQ(Pedido20()[0].toString().trimmed(), "F");
}

// With 'N' the cash day need not be opened beforehand: the closing opens it. A day left behind by
// a failed closing would be a write outside its transaction, so the check after each failure looks
// for it.
TEST_F(PedidoFinanceiro, WithNoCashDayOpenAFailureAtAnyWriteOfTheClosingLeavesNoDayBehind)
{
    // The day is opened automatically, by the closing's own unit.
    Exec("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N' where ID_EMPRESA = 1");
    // Needed a second time because SetUp loaded the settings while they still said 'S'.
    ConfigGerais::Carrega(1);
    AbrePedido();
    Conduz<TfBuffet_inf_FecharPedido>([](TfBuffet_inf_FecharPedido& d) {
        d.edtDinheiro->setText("300,00");
        d.edtCrediario->setText("200,00");
        d.edtQtdParcelas->setText("2");
        d.bbGravar->click();
        if (d.isVisible()) d.bbCancelar->click();
    });
    const long long escritas = FechaFalhandoEmCadaEscrita([&] { EXPECT_EQ(Linhas("CAIXA", "ID_EMPRESA = 1 and ID <> 0"), 0); });
    // At least six: the cash day, three receivables (cash and two instalments), the payment and
    // the movement.
    EXPECT_GE(escritas, 6);
    EXPECT_TRUE(dialogs->sawText("Pedido fechado com sucesso !!!")) << dialogs->texts().join('|').toStdString();
    // Exactly one day for the operator after many failed attempts and one success, which shows
    // both that the failures left none and that the last run opened it.
    EXPECT_EQ(Linhas("CAIXA", "ID_EMPRESA = 1 and ID_USUARIO = 5 and ID <> 0"), 1);
    EXPECT_EQ(Movimentos(), 1);
    EXPECT_EQ(Pedido20()[0].toString().trimmed(), "F");
}

// The cheque dialog waits for the operator, so a lock held meanwhile would block the other
// stations. Since nothing is locked then, the order can change behind the dialog, and the closing
// has to notice it before it writes.
TEST_F(PedidoFinanceiro, TheChequeDialogHoldsNoLockAndAnOrderChangedMeanwhileIsNotClosed)
{
    Caixa(kHoje);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_pedido");
    struct Caso {
        const char* oQue;
        const char* sql;  // what the other station does while the cheque dialog is up
        const char* mensagem;
        const char* status;
    };
    // The first case changes the status of the order. The second leaves the order's row alone and
    // adds a cheque of 200,00 to it, which would alter the receivables to be made, so comparing
    // the order's row alone would not be enough.
    const Caso casos[] = {
        {"closes it", "update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'F' where ID = 20", "Este pedido já foi fechado.", "F"},
        {"registers a cheque of it",
         "INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, NUM_NOTA, NUM_PEDIDO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, CORRENTISTA) "
         "VALUES (901, 1, 3, 20, 20, 124, '2026-03-01', '2026-04-01', 200, 'ANA MARIA SOUZA')",
         "Este pedido foi alterado em outra estação", "A"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        AbrePedido();
        // Starts with a text that is not empty, so that the check after the click fails if the
        // cheque dialog was never shown and the other station never wrote.
        QString naOutra = QStringLiteral("-");
        dialogs->onShowModal = [&](QDialog* d) {
            if (qobject_cast<TfCadCheque_Externo_Venda*>(d)) {
                // The other station's write does not wait for any lock; no cheque is typed here.
                naOutra = korva::test::ExecutaSemEspera(outra, {QString::fromLatin1(c.sql)});
                // The cheque dialog is answered as cancelled, which by itself would still allow a
                // closing with one receivable for the cheque amount; the refusal therefore comes
                // from the other station's change.
                return 2;
            }
            auto* p = qobject_cast<TfBuffet_inf_FecharPedido*>(d);
            if (!p) return 1;
            p->show();
            p->edtDinheiro->setText("300,00");
            p->edtChequePre->setText("200,00");
            p->bbGravar->click();
            if (p->isVisible()) p->bbCancelar->click();
            return p->result() == QDialog::Accepted ? 1 : 2;
        };
        dialogs->clear();
        f->bbFecharPedido->click();
        // An empty text means that the other station's statement ran without an error and without
        // waiting for a lock.
        EXPECT_EQ(naOutra, QString());
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << dialogs->texts().join('|').toStdString();
        EXPECT_FALSE(dialogs->sawText("Pedido fechado com sucesso !!!"));
        // The order may be "F" here and may have the other station's cheque, so NadaEscrito does
        // not fit; what must be missing are this station's receivables, payments and movements.
        EXPECT_TRUE(Receber().empty());
        EXPECT_EQ(Pagamentos(), 0);
        EXPECT_EQ(Movimentos(), 0);
        EXPECT_EQ(Pedido20()[0].toString().trimmed(), c.status);
        // The form is released before its order is deleted, and the cheque must go too, or the
        // next case would start with a cheque already registered.
        f.reset();
        Exec("delete from CHEQUE_EXTERNO");
        Exec("delete from BUFFET_INF_PEDIDO where ID = 20");
        Exec("delete from EVENTOS_AGENDAMENTO where ID = 20");
    }
}

// The cheque typed in its dialog is saved by the closing's own transaction. If it were saved when
// its dialog closes, a failure further on would leave a cheque registered for an order that is
// still open.
TEST_F(PedidoFinanceiro, AChequeTypedAtTheClosingIsRegisteredWithItsReceivableAndAFailureAtAnyWriteLeavesNeither)
{
    Caixa(kHoje);
    AbrePedido();
    ComChequeAVista();
    const long long escritas = FechaFalhandoEmCadaEscrita([&] { EXPECT_EQ(Linhas("CHEQUE_EXTERNO", "NUM_NOTA = 20"), 0); });
    EXPECT_GE(escritas, 6);
    EXPECT_TRUE(dialogs->sawText("Pedido fechado com sucesso !!!")) << dialogs->texts().join('|').toStdString();
    // The value 200 comes from the amount typed in the payment dialog; the driver fills in just
    // the number, agency and account.
    EXPECT_EQ(Linhas("CHEQUE_EXTERNO", "NUM_NOTA = 20 and ID_CLIENTE = 3 and NUM_CHEQUE = 555 and VALOR = 200"), 1);
    // One audit row after all the failed runs shows that the audit of the cheque is undone
    // together with the cheque.
    EXPECT_EQ(Linhas("LOG", "ACAO = 'I' and TABELA = 'Cheque_Externo'"), 1);
    const auto r = Receber();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1][0].toInt(), 2);
    EXPECT_EQ(r[1][3].toString(), "200.00");
    EXPECT_EQ(r[1][5].toString(), "CH.Nº 000555");
    // The single cheque of 200,00 equals the amount typed as cheque à vista, so neither notice
    // about differing cheques may appear.
    EXPECT_FALSE(dialogs->sawText("não bate com o valor informado"));
}

// An error raised by Firebird in the middle of the closing must reach the operator as the
// program's own sentence and not as the engine's English text, and it must undo the closing like
// any other failure.
TEST_F(PedidoFinanceiro, ARefusalOfTheEngineAtTheClosingIsToldInPortuguese)
{
    Caixa(kHoje);
    AbrePedido();
    // The cheque's audit row is refused by the engine: a text too long for one character.
    Exec("create trigger TR_TESTE_LOG_RECUSA for LOG active before insert position 0 as declare variable x varchar(1); "
         "begin x = 'longo demais'; end");
    // A cheque is needed because its registration is what writes the audit row the trigger
    // refuses.
    ComChequeAVista();
    f->bbFecharPedido->click();
    const QString t = dialogs->texts().join('|');
    EXPECT_TRUE(t.contains("Erros ocorreram durante a inclusão dos vencimentos.")) << t.toStdString();
    EXPECT_TRUE(t.contains("é maior do que o campo comporta")) << t.toStdString();
    // "truncation" belongs to the engine's own message for this error; finding it would mean the
    // raw text was passed on.
    EXPECT_FALSE(t.contains("truncation", Qt::CaseInsensitive)) << t.toStdString();
    NadaEscrito();
}

// Reopening must undo the closing and no more. It takes the four receivables of the order with
// their two payments and two movements, and leaves the receivable that client 4 has under the same
// number 20.
TEST_F(PedidoFinanceiro, ReopeningRemovesEveryPaymentAndReceivableOfTheOrderOnly)
{
    Caixa(kHoje);
    AbrePedido();
    Split s;
    s.dinheiro = "300,00";
    s.debito = "50,00";
    s.crediario = "150,00";
    s.parcelas = "2";
    Fecha(s);
    ASSERT_EQ(Receber().size(), 4u);
    // Cash and debit card were settled at the closing; the two crediário instalments have no
    // payment.
    ASSERT_EQ(Pagamentos(), 2);
    ASSERT_EQ(Movimentos(), 2);
    // Another client's receivable with the same number.
    Exec("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, "
         "NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) VALUES (9000, 1, 4, 1, 0, 5, 'P', 20, 1, 1, '2026-03-01', "
         "'2026-03-01', 10)");
    // A refused password changes nothing.
    dialogs->supervisorPasswords = {"errada"};
    // The supervisor password list now holds a wrong one, so the button must stop before it
    // touches the payments or the status.
    f->bbReabrirPedido->click();
    EXPECT_EQ(Pagamentos(), 2);
    EXPECT_EQ(Pedido20()[0].toString().trimmed(), "F");

    dialogs->clear();
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    f->bbReabrirPedido->click();
    EXPECT_TRUE(dialogs->sawText("Pedido reaberto com sucesso !!!"));
    EXPECT_TRUE(Receber().empty());
    EXPECT_EQ(Pagamentos(), 0);
    EXPECT_EQ(Movimentos(), 0);
    // The other client's receivable is still there; a deletion by number alone would have taken
    // it.
    EXPECT_EQ(Receber(4).size(), 1u);
    EXPECT_EQ(Pedido20()[0].toString().trimmed(), "A");
    const auto a = Agendamento(20).front();
    EXPECT_EQ(a[0].toString().trimmed(), "A");
    EXPECT_EQ(a[1].toString().trimmed(), "C");
    EXPECT_GE(Linhas("LOG", "ACAO = 'D' and TABELA = 'Buffet_Inf_Pedido'"), 2);
}

// Money received after the closing is no part of what reopening gives back: while a
// crediário or wallet instalment paid since, a second payment, an anticipated instalment or a
// deposited cheque of the order stands, reopening is refused with nothing changed, also when it
// happens while the questions are up.
TEST_F(PedidoFinanceiro, ReopeningIsRefusedWhileMoneyReceivedSinceTheClosingStands)
{
    // `faz` is what happens to the money after the closing. It is stored as a function because it
    // must run at one of two moments, before the click or while the question is up.
    struct Caso {
        const char* oQue;
        std::function<void()> faz;
        const char* mensagem;
    };
    // Builds an action that settles the first receivable of a document type through BaixaReceber.
    // The ID is looked up when the action runs and not here, since the order is closed anew in
    // each round and its receivables do not exist yet.
    const auto paga = [this](int tipo, const char* valor) {
        return [this, tipo, valor] {
            BaixaReceber::Pagamento p;
            p.idLancamento = Value(QStringLiteral("select min(ID) from LANCAMENTO_A_RECEBER where NUM_NOTA = 20 and ID_TIPO_DOCUMENTO = %1")
                                         .arg(tipo))
                                 .toInt();
            p.vencimento = p.dataPagamento = QDate(2026, 3, 1);
            p.idTipoPagamento = 1;
            p.valor = Money::parse(valor);
            p.encargos.saldo = p.valor;
            p.descricaoCaixa = "PAGAMENTO";
            p.documentoCaixa = "PARCELA";
            BaixaReceber::Grava(p, BaixaReceber::Destino::Caixa, nullptr);
        };
    };
    const char* pagas = "pagas depois do fechamento";
    const Caso casos[] = {
        {"a crediário instalment paid in part", paga(7, "50"), pagas},
        {"the wallet paid whole", paga(6, "50"), pagas},
        {"the cash receivable's second payment after a reversal of part", [this] {
             // The closing's payment reversed and paid again in two: two payments now.
             const int lr = Value("select ID from LANCAMENTO_A_RECEBER where NUM_NOTA = 20 and ID_TIPO_DOCUMENTO = 1").toInt();
             // The movements go before the payments, because the subquery finds them through the
             // payment rows; deleted the other way round, they would stay in the cash day.
             Exec(QStringLiteral("delete from CAIXA_MOVIMENTO where ID in (select ID_CAIXA_MOVIMENTO from LANCAMENTO_A_RECEBER_PG where "
                                   "ID_LANCAMENTO_A_RECEBER = %1)").arg(lr));
             Exec(QStringLiteral("delete from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = %1").arg(lr));
             // The totals kept on the receivable are set back by hand, so that it looks unpaid
             // before the two new payments are recorded.
             Exec(QStringLiteral("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0, QTD_PAGTOS = 0, DT_ULT_PAGTO = null where ID = %1").arg(lr));
             BaixaReceber::Pagamento p;
             p.idLancamento = lr;
             p.vencimento = p.dataPagamento = QDate(2026, 3, 1);
             p.idTipoPagamento = 1;
             p.descricaoCaixa = "PAGAMENTO";
             p.documentoCaixa = "PARCELA";
             for (const char* v : {"100", "200"}) {
                 p.valor = Money::parse(v);
                 // The balance is what is owed before the payment: 300,00 for the first one of
                 // 100,00, then 300,00 − 100,00 = 200,00 for the second. The receivable ends up
                 // fully paid, as at the closing, but with two payments instead of one.
                 p.encargos.saldo = Money::parse("300") - (QString::fromLatin1(v) == "100" ? Money() : Money(100));
                 BaixaReceber::Grava(p, BaixaReceber::Destino::Caixa, nullptr);
             }
         }, pagas},
        {"a crediário instalment anticipated", [this] {
             Exec("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where NUM_NOTA = 20 and ID_TIPO_DOCUMENTO = 7");
         }, "antecipadas no banco"},
        {"the cheque deposited", [this] {
             Exec("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where NUM_PEDIDO = 20");
         }, "Este Cheque foi Depositado"},
        // As a single payment is reversed only by the operator who recorded it.
        {"the closing's payments in another operator's cash", [this] {
             // The payments themselves are unchanged here; just their user differs from user 5,
             // who is trying to reopen the order.
             Exec("update LANCAMENTO_A_RECEBER_PG set ID_USUARIO = 1");
         }, "(Usuário Id:1) não é o mesmo que esta tentando Reabrir"},
    };
    for (const Caso& c : casos) {
        // The second round puts the change after the operator has pressed the button, so a check
        // made before the question does not suffice and must be repeated when the reopening
        // writes.
        for (bool duranteAPergunta : {false, true}) {
            SCOPED_TRACE(std::string(c.oQue) + (duranteAPergunta ? " during the question" : ""));
            Caixa(kHoje);
            AbrePedido();
            // 300,00 cash, a 100,00 cheque à vista (cheque 555), 50,00 wallet, 50,00 crediário.
            dialogs->onShowModal = [](QDialog* d) {
                if (auto* ch = qobject_cast<TfCadCheque_Externo_Venda*>(d)) {
                    ch->show();
                    ch->CalculaProposta();
                    TClientDataSet& ds = *DMClient->cdsCheque_Externo;
                    ds.FieldByName("NUM_CHEQUE").SetAsInteger(555);
                    ds.FieldByName("AGENCIA").SetAsString("0202");
                    ds.FieldByName("NUM_CONTA").SetAsString("7788");
                    ch->bbGravarCheques->click();
                    return 1;
                }
                auto* p = qobject_cast<TfBuffet_inf_FecharPedido*>(d);
                if (!p) return 1;
                p->show();
                p->edtDinheiro->setText("300,00");
                p->edtChequeAVista->setText("100,00");
                p->edtCarteira->setText("50,00");
                p->edtCrediario->setText("50,00");
                p->bbGravar->click();
                if (p->isVisible()) p->bbCancelar->click();
                return p->result() == QDialog::Accepted ? 1 : 2;
            };
            f->bbFecharPedido->click();
            ASSERT_EQ(Pedido20()[0].toString().trimmed(), "F");
            ASSERT_EQ(Linhas("CHEQUE_EXTERNO", "NUM_PEDIDO = 20"), 1);
            if (!duranteAPergunta) c.faz();
            // What stands once the money came in: reopening leaves it so.
            int pagamentos = Pagamentos(), movimentos = Movimentos();
            auto receber = Receber();
            dialogs->clear();
            dialogs->supervisorPasswords = {kSenhaSupervisor};
            // In this variant the change happens inside the question, so the counts to compare
            // with are taken there, after it. Taken before, they would miss the payment that `faz`
            // records.
            if (duranteAPergunta)
                dialogs->onQuestion = [&](const QString&) {
                    c.faz();
                    pagamentos = Pagamentos();
                    movimentos = Movimentos();
                    receber = Receber();
                };
            f->bbReabrirPedido->click();
            // The handler refers to variables of this round, so it must be removed before they go
            // out of scope and before the next closing asks anything.
            dialogs->onQuestion = nullptr;
            EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << dialogs->texts().join('|').toStdString();
            EXPECT_FALSE(dialogs->sawText("Pedido reaberto com sucesso !!!"));
            EXPECT_EQ(Pedido20()[0].toString().trimmed(), "F");
            EXPECT_TRUE(Receber() == receber);
            EXPECT_EQ(Pagamentos(), pagamentos);
            EXPECT_EQ(Movimentos(), movimentos);
            EXPECT_EQ(Linhas("CHEQUE_EXTERNO", "NUM_PEDIDO = 20"), 1);
            // The audit row of a deletion must not appear either: a refused reopening leaves no
            // trace that it took place.
            EXPECT_EQ(Linhas("LOG", "ACAO = 'D' and TABELA = 'Buffet_Inf_Pedido'"), 0);
            // Each round closes order 20 from the beginning, so its form and everything the
            // closing and `faz` left are removed, the cash day included, since the round opens its
            // own.
            f.reset();
            Exec("delete from CAIXA_MOVIMENTO where ID <> 0");
            Exec("delete from LANCAMENTO_A_RECEBER_PG");
            Exec("delete from LANCAMENTO_A_RECEBER");
            Exec("delete from CHEQUE_EXTERNO");
            Exec("delete from CAIXA");
            Exec("delete from LOG");
            Exec("delete from BUFFET_INF_PEDIDO where ID = 20");
            Exec("delete from EVENTOS_AGENDAMENTO where ID = 20");
        }
    }
}

// The cheque a closing registered goes with the reopening: closed again all in cash, the order
// holds its cash receivable and no cheque.
TEST_F(PedidoFinanceiro, ReopeningTakesTheChequesTheClosingRegisteredAndAClosingAgainDoesNotCountThem)
{
    // Cheques registered for an order are counted when it is closed. If the one of 200,00 survived
    // the reopening, the second closing, all in cash, would find a cheque that no longer belongs
    // to the payment.
    Caixa(kHoje);
    AbrePedido();
    ComChequeAVista();
    f->bbFecharPedido->click();
    ASSERT_EQ(Linhas("CHEQUE_EXTERNO", "NUM_PEDIDO = 20 and NUM_CHEQUE = 555"), 1);
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    f->bbReabrirPedido->click();
    EXPECT_TRUE(dialogs->sawText("Pedido reaberto com sucesso !!!")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(Linhas("CHEQUE_EXTERNO", "NUM_PEDIDO = 20"), 0);
    // The deletion of the cheque is audited on its own, besides the audit of the reopened order.
    EXPECT_EQ(Linhas("LOG", "ACAO = 'D' and TABELA = 'Cheque_Externo'"), 1);
    EXPECT_TRUE(Receber().empty());
    Split s;
    s.dinheiro = "500,00";
    Fecha(s);
    const auto r = Receber();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][3].toString(), "500.00");
    EXPECT_EQ(Linhas("CHEQUE_EXTERNO", "NUM_PEDIDO = 20"), 0);
}

// Another station reopens the order, or reopens and closes it again, while this one asks whether
// to reopen it: this station's reopening removes nothing and says the order changed elsewhere.
TEST_F(PedidoFinanceiro, AnOrderReopenedOrClosedAgainAtAnotherStationIsNotReopenedHere)
{
    // The form compares the order it read with the stored one when it reopens. Without that, a
    // station could delete the receivables of a closing it has never seen.
    Caixa(kHoje);
    AbrePedido();
    Split s;
    s.dinheiro = "300,00";
    s.crediario = "200,00";
    Fecha(s);
    ASSERT_EQ(Receber().size(), 2u);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_reabre");
    // The first statement reopens the order, which the status alone would show. The second leaves
    // the status at "F" and moves only DATA_ALT, as after a reopening and a new closing, so the
    // comparison has to include DATA_ALT.
    for (const char* naOutra : {"update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'A', DATA_ALT = '2026-03-01 10:05:00' where ID = 20",
                                "update BUFFET_INF_PEDIDO set DATA_ALT = '2026-03-01 10:06:00' where ID = 20"}) {
        SCOPED_TRACE(naOutra);
        // Puts the order back to closed with a known DATA_ALT of 10:00:00 before the form reads
        // it; the other station's 10:05 and 10:06 then differ from what this form holds.
        Exec("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'F', DATA_ALT = '2026-03-01 10:00:00' where ID = 20");
        Abre(20, false);
        dialogs->clear();
        dialogs->supervisorPasswords = {kSenhaSupervisor};
        dialogs->onQuestion = [&](const QString&) {
            QSqlQuery q(outra);
            ASSERT_TRUE(q.exec(QString::fromLatin1(naOutra))) << q.lastError().text().toStdString();
        };
        f->bbReabrirPedido->click();
        // Removed once the click is over, because the handler uses the statement of this round.
        dialogs->onQuestion = nullptr;
        EXPECT_FALSE(dialogs->sawText("Pedido reaberto com sucesso !!!")) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(Receber().size(), 2u);
        EXPECT_EQ(Pagamentos(), 1);
        EXPECT_EQ(Movimentos(), 1);
        EXPECT_EQ(Linhas("LOG", "ACAO = 'D' and TABELA = 'Buffet_Inf_Pedido'"), 0);
    }
}

// The notice compares the net total of 500,00 with the sum of the receivables and tolerates up to
// ten cents in between.
TEST_F(PedidoFinanceiro, TheDifferenceNoticeShowsBeyondTenCents)
{
    AbrePedido();
    // Adds an unpaid receivable of the order directly in the table, so that the sums can be set to
    // the cent without going through a closing.
    auto receber = [this](int id, const char* valor) {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
                            "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO) VALUES (%1, 1, 3, 1, 0, "
                            "5, 'P', 20, 1, 1, '2026-03-01', '2026-03-01', %2, 0)")
                 .arg(id).arg(QString::fromLatin1(valor)));
    };
    // With no receivables at all nothing is reported, although the whole 500,00 is missing; the
    // same open order is reported below once it has some.
    f->CalcularDiferencaPedidoFinanceiro();
    EXPECT_FALSE(dialogs->sawText("Diferença Pedido vs Financeiro"));
    EXPECT_EQ(f->LTotaisLancamentosAReceber->text(),
              "Total Valor : R$ 0,00           Total Pago :R$ 0,00           Saldo à Receber :R$ 0,00");
    receber(9001, "400");
    // 400,00 + 99,89 = 499,89, which is 0,11 below the total and just outside the tolerance.
    receber(9002, "99.89");
    f->CalcularDiferencaPedidoFinanceiro();
    EXPECT_TRUE(dialogs->sawText("Atenção... Diferença Pedido vs Financeiro\nFalta lançar no Contas à Receber : 0,11"));
    dialogs->clear();
    // 499,90 is exactly 0,10 below the total, and the limit itself still counts as equal.
    Exec("update LANCAMENTO_A_RECEBER set VALOR = 99.90 where ID = 9002");
    f->CalcularDiferencaPedidoFinanceiro();
    EXPECT_FALSE(dialogs->sawText("Diferença Pedido vs Financeiro"));
    // 500,20 exceeds the total by 0,20, so the notice uses its other wording, for receivables
    // above the order.
    Exec("update LANCAMENTO_A_RECEBER set VALOR = 100.20 where ID = 9002");
    f->CalcularDiferencaPedidoFinanceiro();
    EXPECT_TRUE(dialogs->sawText("Total Pedido menor que o Contas à Receber : 0,20"));
}

}  // namespace

namespace {

// Adds an order already closed to the fixture, for what is done afterwards: the money tabs, the
// additional receivables, and the changes of package and dates.
class PedidoFinanceiroAbas : public PedidoFinanceiro {
protected:
    // Order 20 closed with 300.00 cash and 200.00 in one crediário instalment.
    void Fechado()
    {
        Caixa(kHoje);
        AbrePedido();
        Split s;
        s.dinheiro = "300,00";
        s.crediario = "200,00";
        Fecha(s);
        ASSERT_EQ(Pedido20()[0].toString().trimmed(), "F");
        // The messages of the closing are dropped, so that a test's checks on the recorded texts
        // concern its own actions.
        dialogs->clear();
    }
    // Finds a receivable through its document type, 1 for the cash and 7 for the crediário
    // instalment, because the IDs are given by the database at the closing.
    int IdTipo(int tipo)
    {
        return Value(QStringLiteral("select ID from LANCAMENTO_A_RECEBER where NUM_NOTA = 20 and ID_TIPO_DOCUMENTO = %1").arg(tipo)).toInt();
    }
};

// The two money tabs of an order closed with cash and a cheque fit a 1366 x 768 screen with the
// order's rows listed; with KORVA_SHOTS set each is saved as a picture, so that their captions and
// layout can be compared between two versions of the program.
TEST_F(PedidoFinanceiroAbas, TheMoneyTabsOfAClosedOrderKeepTheScreenSize)
{
    Caixa(kHoje);
    AbrePedido();
    ComChequeAVista();
    f->bbFecharPedido->click();
    ASSERT_EQ(Pedido20()[0].toString().trimmed(), "F") << dialogs->texts().join('|').toStdString();
    dialogs->clear();
    // The form has to be shown and its events processed for the layout to be worked out; the size
    // is set after that, so that showing it does not override the 1366 x 768.
    f->show();
    QApplication::processEvents();
    f->resize(1366, 768);
    QApplication::processEvents();
    const struct {
        QWidget* aba;
        TClientDataSet* linhas;
        const char* foto;
    } abas[] = {{f->tshReceber, DMClient2->cdsLancamento_A_Receber, "pedido_buffet_contas_a_receber"},
                {f->tshCheques, DMClient->cdsCheque_Externo, "pedido_buffet_cheques"}};
    // Opening the tab is what loads its rows, so the size is measured with the list filled.
    for (const auto& a : abas) {
        SCOPED_TRACE(a.foto);
        f->PaginaExtra->setCurrentWidget(a.aba);
        QApplication::processEvents();
        // Qt enlarges a window whose contents need more room, so a tab that does not fit would
        // show as a larger form here.
        EXPECT_EQ(QStringLiteral("%1 x %2").arg(f->width()).arg(f->height()), "1366 x 768");
        ASSERT_TRUE(a.linhas->Active());
        // The closing made two receivables, 300,00 in cash and the 200,00 cheque, and registered
        // one cheque.
        EXPECT_EQ(a.linhas->RecordCount(), a.aba == f->tshReceber ? 2 : 1);
        SaveScreenshot(f.get(), QString::fromLatin1(a.foto));
    }
    EXPECT_FALSE(dialogs->sawText("Erro SQL")) << dialogs->texts().join('|').toStdString();
}

// The order's money tabs are the client forms' panels, created by name: without them registered
// the order still opens and closes, and each tab tells that its module is not available.
TEST_F(PedidoFinanceiroAbas, WithoutTheClientPanelsTheOrderStillClosesAndItsMoneyTabsSayTheModuleIsNotAvailable)
{
    // Done before Fechado, because the order's form is created there and looks for the panels by
    // name.
    FormFactory::UnregisterForm(PaineisContasCliente::kReceber);
    FormFactory::UnregisterForm(PaineisContasCliente::kCheques);
    // Puts the registrations back when the test ends, also when a failed assertion leaves it
    // early; otherwise later tests in the same process would find no panels.
    struct Registra {
        ~Registra() { RegistraFormulariosCadastros(); }
    } registra;
    Fechado();
    EXPECT_EQ(Receber().size(), 2u);
    const struct {
        QWidget* aba;
        const char* aviso;
    } abas[] = {
        {f->tshReceber, "Atenção...\nO módulo \"Contas a Receber\" ainda não está disponível nesta versão do sistema."},
        {f->tshCheques, "Atenção...\nO módulo \"Cheques\" ainda não está disponível nesta versão do sistema."},
    };
    for (const auto& a : abas) {
        SCOPED_TRACE(a.aviso);
        f->PaginaExtra->setCurrentWidget(a.aba);
        EXPECT_EQ(f->PaginaExtra->currentWidget(), a.aba);
        // The notice is a label placed in the tab and found by its object name. No message box may
        // appear, which the last check of this test confirms.
        auto* aviso = a.aba->findChild<QLabel*>("lblModuloIndisponivel");
        ASSERT_TRUE(aviso);
        EXPECT_EQ(aviso->text(), QString::fromUtf8(a.aviso));
    }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(PedidoFinanceiroAbas, TheReceivablesTabListsTheOrdersReceivablesAndRefusesWhatWouldLoseMoney)
{
    Fechado();
    // Another order's receivable of the same client stays out of the tab.
    Exec("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, "
         "NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) VALUES (9100, 1, 3, 1, 0, 5, 'P', 21, 1, 1, '2026-03-01', "
         "'2026-03-01', 10)");
    f->PaginaExtra->setCurrentWidget(f->tshReceber);
    // The list in the tab is this shared dataset, so the test reads and moves its current row
    // directly; the panel's buttons act on the row it stands on.
    TClientDataSet* lr = DMClient2->cdsLancamento_A_Receber;
    ASSERT_TRUE(lr->Active());
    EXPECT_EQ(lr->RecordCount(), 2);
    // Receivable 9100 belongs to the same client but to order 21, so a list filtered by client
    // alone would include it.
    EXPECT_FALSE(lr->Locate("ID", 9100));
    EXPECT_EQ(f->LTotaisLancamentosAReceber->text(),
              "Total Valor : R$ 500,00           Total Pago :R$ 300,00           Saldo à Receber :R$ 200,00");
    EXPECT_TRUE(Painel().btnInserir->isVisibleTo(f.get()));
    // The cash receivable has its payment: it is not deleted.
    ASSERT_TRUE(lr->Locate("ID", IdTipo(1)));
    // The right password is supplied so that the refusal can only come from the payment the
    // receivable has, not from the supervisor's check.
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    Painel().btnExcluir->click();
    EXPECT_TRUE(dialogs->sawText("Este lançamento possui pagamentos e não pode ser excluído."));
    EXPECT_EQ(Receber().size(), 2u);
    // Another operator's payment is not reversed, even before the password.
    Exec("update LANCAMENTO_A_RECEBER_PG set ID_USUARIO = 1");
    ASSERT_TRUE(lr->Locate("ID", IdTipo(1)));
    // The user was changed behind the panel's back with SQL, so its list of payments is read again
    // before the reversal is tried.
    Painel().CarregaPagamentos();
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    Painel().btnEstornar->click();
    EXPECT_TRUE(dialogs->sawText("O USUÁRIO que baixou (Usuário Id:1) não é o mesmo que esta tentando Estornar."));
    EXPECT_TRUE(dialogs->sawText(">>>Observação...\nAbra o Caixo do Usuário Id:1para efetuar o procedimento de Estorno."));
    EXPECT_EQ(Pagamentos(), 1);
    // The password is still waiting in the list, which shows that the refusal came before it was
    // asked for.
    EXPECT_EQ(dialogs->supervisorPasswords.size(), 1u);
}

// "Saldo à Receber" is what the order's receivables still owe: the crediário of 200,00 paid with
// 190,00 and a discount of 10,00 owes nothing, whatever the filter shows; a wallet of 100,00 with
// 5,00 of interest paid 60,00 still owes 45,00.
TEST_F(PedidoFinanceiroAbas, TheBalanceToReceiveIsWhatTheReceivablesStillOweAfterDiscountsAndInterest)
{
    Caixa(kHoje);
    AbrePedido();
    Split s;
    s.dinheiro = "200,00";
    s.carteira = "100,00";
    s.crediario = "200,00";
    Fecha(s);
    ASSERT_EQ(Pedido20()[0].toString().trimmed(), "F");
    // Records a payment with its charges. `saldo` is what was owed before it. The rates are
    // derived by TaxasDosValores from the amounts, so that call has to come after the balance,
    // discount and interest are set.
    const auto paga = [this](int tipo, const char* valor, const char* desconto, const char* juros, const char* saldo) {
        BaixaReceber::Pagamento p;
        p.idLancamento = IdTipo(tipo);
        p.vencimento = p.dataPagamento = kHoje;
        p.idTipoPagamento = 1;
        p.valor = Money::parse(valor);
        p.encargos.saldo = Money::parse(saldo);
        p.encargos.desconto = Money::parse(desconto);
        p.encargos.juros = Money::parse(juros);
        EncargosReceber::TaxasDosValores(p.encargos);
        p.descricaoCaixa = "PAGAMENTO";
        p.documentoCaixa = "PARCELA";
        BaixaReceber::Grava(p, BaixaReceber::Destino::Caixa, nullptr);
    };
    paga(7, "190", "10", "0", "200");
    paga(6, "60", "0", "5", "100");
    ASSERT_EQ(BaixaReceber::SaldoDoLancamento(IdTipo(7)), Money());
    ASSERT_EQ(BaixaReceber::SaldoDoLancamento(IdTipo(6)), Money::parse("45"));
    dialogs->clear();
    f->PaginaExtra->setCurrentWidget(f->tshReceber);
    // Paid are 200,00 + 190,00 + 60,00 = 450,00. The balance is 45,00 and not 500,00 − 450,00 =
    // 50,00, since the discount lowers what is owed by 10,00 and the interest raises it by 5,00.
    EXPECT_EQ(f->LTotaisLancamentosAReceber->text(),
              "Total Valor : R$ 500,00           Total Pago :R$ 450,00           Saldo à Receber :R$ 45,00");
    // Net total 500,00 against receivables of 500,00: no difference is told.
    EXPECT_FALSE(dialogs->sawText("Diferença Pedido vs Financeiro"));
    // The settled ones are the cash and the crediário: 400,00 in value and 390,00 paid. The 10,00
    // between them were the discount, so nothing is owed.
    Painel().btnMostrarSaldado->click();
    EXPECT_EQ(f->LTotaisLancamentosAReceber->text(),
              "Total Valor : R$ 400,00           Total Pago :R$ 390,00           Saldo à Receber :R$ 0,00");
    // Just the wallet is still open, and its 45,00 is the same balance the full list showed.
    Painel().btnMostrarSaldo->click();
    EXPECT_EQ(f->LTotaisLancamentosAReceber->text(),
              "Total Valor : R$ 100,00           Total Pago :R$ 60,00           Saldo à Receber :R$ 45,00");
}

// Numbers are counted separately for each kind of sale, so order 20 and service order 20 can
// belong to the same client. The type, 'P' for the buffet order and 'O' for the other, is what
// keeps them apart, and each filter of the tab must apply it.
TEST_F(PedidoFinanceiroAbas, AnotherSalesReceivableWithTheOrdersNumberStaysOutOfEveryView)
{
    Fechado();
    // A service order of the same client numbered 20, open and for 10.00.
    Exec("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, "
         "NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) VALUES (9101, 1, 3, 1, 0, 5, 'O', 20, 1, 1, '2026-03-01', "
         "'2026-03-01', 10)");
    f->PaginaExtra->setCurrentWidget(f->tshReceber);
    TClientDataSet* lr = DMClient2->cdsLancamento_A_Receber;
    // Row 9101 is unpaid, so a view that forgot the type would list it under the open ones and
    // under all of them. A disabled button is passed over, as clicking it would do nothing.
    for (QPushButton* visao : {Painel().btnMostrarSaldo, Painel().btnMostrarSaldado, Painel().btnMostrarTudo}) {
        SCOPED_TRACE(visao->text().toStdString());
        if (visao->isEnabled()) visao->click();
        ASSERT_TRUE(lr->Active());
        EXPECT_FALSE(lr->Locate("ID", 9101));
    }
    Painel().btnMostrarTudo->click();
    EXPECT_EQ(lr->RecordCount(), 2);
    EXPECT_EQ(f->LTotaisLancamentosAReceber->text(),
              "Total Valor : R$ 500,00           Total Pago :R$ 300,00           Saldo à Receber :R$ 200,00");
}

// On these tabs the rows belong to other tables, so a toolbar button for deleting or saving would
// act on the order while the operator is looking at a receivable, a cheque or the contract.
TEST_F(PedidoFinanceiroAbas, TheTabsWhoseRowsAreNotTheOrderHideItsRecordActions)
{
    Fechado();
    const QList<QAction*> doPedido = {f->ac_incluir, f->ac_alterar,  f->ac_excluir, f->ac_visualizar,
                                      f->ac_cancelar, f->ac_salvar, f->ac_imprimir, f->ac_exportacao};
    for (QWidget* aba : {f->tshReceber, f->tshCheques, f->tshContrato}) {
        SCOPED_TRACE(f->PaginaExtra->tabText(f->PaginaExtra->indexOf(aba)).toStdString());
        // Going back to the order's tab first, with the assertion that the save action is visible
        // there, makes the check below meaningful for each tab: the actions must disappear because
        // of the change of tab.
        f->PaginaExtra->setCurrentWidget(f->tshCadastroExtra);
        ASSERT_TRUE(f->ac_salvar->isVisible());
        f->PaginaExtra->setCurrentWidget(aba);
        for (QAction* a : doPedido) EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
        // The navigation actions keep their captions on these tabs.
        EXPECT_EQ(QStringList({f->ac_nav_anterior->iconText(), f->ac_nav_proximo->iconText(), f->ac_nav_primeiro->iconText(),
                               f->ac_nav_ultimo->iconText()}),
                  QStringList({"Anterior", "Próximo", "Primeiro", "Último"}));
    }
    // Back on the order: its toolbar again.
    f->PaginaExtra->setCurrentWidget(f->tshCadastroExtra);
    EXPECT_TRUE(f->ac_salvar->isVisible());
    EXPECT_TRUE(f->ac_cancelar->isVisible());
}

// The dialog for a new receivable gets the order's number as a fixed field, so that what is
// inserted from this tab cannot end up under another document.
TEST_F(PedidoFinanceiroAbas, AReceivableInsertedInTheTabBelongsToTheOrder)
{
    Fechado();
    f->PaginaExtra->setCurrentWidget(f->tshReceber);
    Conduz<TfLancamentosAReceberCad>([](TfLancamentosAReceberCad& d) {
        EXPECT_TRUE(d.edtNumNota->isReadOnly());
        EXPECT_EQ(d.edtNumNota->text(), "20");
        d.edtValor->setText("50,00");
        // Both boxes are set through the ID of the entry and not through its position, which would
        // depend on the rows in the tables.
        d.loockupTipoDocumento->setCurrentIndex(d.loockupTipoDocumento->findData(1));
        d.lookupVendedor->setCurrentIndex(d.lookupVendedor->findData(1));
        d.bbGravar->click();
    });
    Painel().btnInserir->click();
    EXPECT_TRUE(dialogs->sawText("Registro inserido com sucesso."));
    // Number, client and type 'P' together tie the new receivable to this order; without the type
    // it would stay out of the order's tab.
    EXPECT_EQ(Linhas("LANCAMENTO_A_RECEBER", "NUM_NOTA = 20 and ID_CLIENTE = 3 and TIPO_LANCAMENTO = 'P' and VALOR = 50"), 1);
    // 550.00 against 500.00: the comparison reports it.
    EXPECT_TRUE(dialogs->sawText("Total Pedido menor que o Contas à Receber : 50,00"));
}

// While the order is open its extras are part of what the closing will book, so charging them
// apart is refused before any dialog, and no receivable appears.
TEST_F(PedidoFinanceiroAbas, TheAdditionalReceivablesNeedAClosedOrder)
{
    AbrePedido();
    f->sbGerarVencimentoAdicional->click();
    EXPECT_TRUE(dialogs->sawText("Pedido/Contrato deve estar Fechado, não pode Gerar o Contas a Receber do Adicional."));
    EXPECT_TRUE(Receber().empty());
}

// An order of 1.000,00 with 2 extra persons at 25,00 and 10,00 of other costs is worth 1.060,00,
// and its closing books the 1.060,00: the additional is not billed a second time.
TEST_F(PedidoFinanceiroAbas, TheAdditionalTheClosingBookedInTheNetTotalIsNotBilledAgain)
{
    Caixa(kHoje);
    PedidoCompleto(20, dia, "A", 1, "1000");
    Exec("update BUFFET_INF_PEDIDO set QTD_PESSOAS_ADICIONAL = 2, VALOR_PESSOA_ADICIONAL = 25, TOTAL_CUSTO_PROBLEMAS = 10, "
         "TOTAL_ADICIONAL_PESSOA = 60 where ID = 20");
    // Recalculates the stored totals after the extras were put in with SQL, so that the net total
    // is 1.000,00 + 2 × 25,00 + 10,00 = 1.060,00 when the form reads it.
    Exec(korva::test::TotaisDoDocumento(korva::test::Documento::PedidoBuffet, {20}));
    Abre(20, false);
    Conduz<TfBuffet_inf_FecharPedido>([](TfBuffet_inf_FecharPedido& d) {
        EXPECT_EQ(d.edtTotalPedido->text(), "1.060,00");
        d.bbGravar->click();
    });
    f->bbFecharPedido->click();
    ASSERT_EQ(Pedido20()[0].toString().trimmed(), "F");
    dialogs->clear();
    // Notes whether the payment dialog opens. It must not, because the receivables already add up
    // to the net total and there is nothing left to charge.
    bool dialogo = false;
    Conduz<TfBuffet_inf_FecharPedido>([&](TfBuffet_inf_FecharPedido& d) {
        dialogo = true;
        d.bbGravar->click();
    });
    f->sbGerarVencimentoAdicional->click();
    EXPECT_FALSE(dialogo);
    EXPECT_TRUE(dialogs->sawText("não há valor adicional a gerar")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Contas a Receber do Adicional gerado com sucesso!!!"));
    // The sum covers all receivables numbered 20, so an extra one of 60,00 would show as 1120.00.
    EXPECT_EQ(Value("select cast(sum(VALOR) as varchar(20)) from LANCAMENTO_A_RECEBER where NUM_NOTA = 20").toString(), "1060.00");
    EXPECT_EQ(Movimentos(), 1);
}

TEST_F(PedidoFinanceiroAbas, TheAdditionalAmountBecomesReceivablesOfTheClosedOrder)
{
    Fechado();
    // Extras the order's net total holds and its receivables do not.
    Exec("update BUFFET_INF_PEDIDO set QTD_PESSOAS_ADICIONAL = 2, VALOR_PESSOA_ADICIONAL = 25, TOTAL_CUSTO_PROBLEMAS = 10, "
         "TOTAL_ADICIONAL_PESSOA = 60, TOTALLIQUIDO = 560 where ID = 20");
    // The form was filled before the update, so the order is read into it again; otherwise it
    // would go on with the net total of 500,00 and find nothing to charge.
    f->SetarCRUD(20);
    Split s;
    s.dinheiro = "60,00";
    Conduz<TfBuffet_inf_FecharPedido>([](TfBuffet_inf_FecharPedido& d) {
        // What is charged is the part of the net total without receivables: 560,00 less the 500,00
        // booked at the closing. The dialog proposes it as cash, so confirming is enough.
        EXPECT_EQ(d.edtTotalPedido->text(), "60,00");
        d.bbGravar->click();
    });
    f->sbGerarVencimentoAdicional->click();
    EXPECT_TRUE(dialogs->sawText("Contas a Receber do Adicional gerado com sucesso!!!"));
    // The 300,00 of the closing and the 60,00 of the additional are both cash receivables, each
    // with its own movement in the day.
    EXPECT_EQ(Linhas("LANCAMENTO_A_RECEBER", "NUM_NOTA = 20 and ID_TIPO_DOCUMENTO = 1"), 2);
    EXPECT_EQ(Movimentos(), 2);
}

// Two stations could each find the same 60,00 missing. The receivable added by the other one while
// this dialog is open must make this one stop, or the customer would be charged twice.
TEST_F(PedidoFinanceiroAbas, AnAdditionalAmountGeneratedAtAnotherStationMeanwhileIsNotGeneratedAgain)
{
    Fechado();
    Exec("update BUFFET_INF_PEDIDO set QTD_PESSOAS_ADICIONAL = 2, VALOR_PESSOA_ADICIONAL = 25, TOTAL_CUSTO_PROBLEMAS = 10, "
         "TOTAL_ADICIONAL_PESSOA = 60, TOTALLIQUIDO = 560 where ID = 20");
    f->SetarCRUD(20);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_adicional");
    // The initial "-" is replaced by an empty text when the other station's writes succeed; if the
    // dialog does not open, the check after the click fails on it.
    QString naOutra = QStringLiteral("-");
    Conduz<TfBuffet_inf_FecharPedido>([&](TfBuffet_inf_FecharPedido& d) {
        // While this dialog is up, the other station generates the additional amount: its
        // receivable and the order's mark.
        naOutra = korva::test::ExecutaSemEspera(
            outra, {"INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
                    "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) VALUES (9100, 1, 3, 1, 0, 5, 'C', 20, "
                    "1, 1, '2026-03-01', '2026-03-01', 60)",
                    "update BUFFET_INF_PEDIDO set DATA_ALT = DATA_ALT + 1 where ID = 20"});
        d.bbGravar->click();
        if (d.isVisible()) d.bbCancelar->click();
    });
    f->sbGerarVencimentoAdicional->click();
    EXPECT_EQ(naOutra, QString());
    EXPECT_TRUE(dialogs->sawText("Este pedido foi alterado em outra estação")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Contas a Receber do Adicional gerado com sucesso!!!"));
    // The closing's cash and the other station's additional: not a second one.
    EXPECT_EQ(Linhas("LANCAMENTO_A_RECEBER", "NUM_NOTA = 20 and ID_TIPO_DOCUMENTO = 1"), 2);
    // The other station's rows were inserted without a movement, so the single one is that of the
    // closing.
    EXPECT_EQ(Movimentos(), 1);
}

// A closed order of price 1.000,00 with 2 extra persons at 25,00, 10,00 of other costs, charged
// extra menu of 2 × 40,00 (a courtesy beside it) and 100,00 of discount is worth 1.040,00; moved
// to the price of 1.500,00 it is worth 1.540,00, its extras and discount kept.
TEST_F(PedidoFinanceiroAbas, APackageChangeKeepsTheExtrasAndTheDiscountInTheNetTotal)
{
    Caixa(kHoje);
    // Price 2 of the package, 1.500,00 for 60 guests, is the one chosen later in the dialog by its
    // ID.
    Preco(2, 1, "SEX A DOM", "1500", 60);
    PedidoCompleto(20, dia, "A", 1, "1000");
    Exec("update BUFFET_INF_PEDIDO set QTD_PESSOAS_ADICIONAL = 2, VALOR_PESSOA_ADICIONAL = 25, TOTAL_CUSTO_PROBLEMAS = 10, "
         "TOTAL_ADICIONAL_PESSOA = 60, TOTAL_ADICIONAL_CARDAPIO = 80, DESCONTO = 100, TAXADESCONTO = 8.7719 where ID = 20");
    // The net total becomes 1.000,00 + 60,00 + 80,00 − 100,00 = 1.040,00. The stored discount rate
    // of 8.7719 is 100,00 over the 1.140,00 before the discount.
    Exec(korva::test::TotaisDoDocumento(korva::test::Documento::PedidoBuffet, {20}));
    Cardapio(1, "SALGADOS", "40");
    Cardapio(2, "DOCES", "15");
    // The charged item gives the 80,00 of extra menu, 2 × 40,00. The next one, marked "S", is the
    // courtesy: its 3 × 15,00 must not enter the total before or after the change.
    Adicional(20, 1, "2", "40", "N");
    Adicional(20, 2, "3", "15", "S");
    Abre(20, false);
    Conduz<TfBuffet_inf_FecharPedido>([](TfBuffet_inf_FecharPedido& d) {
        EXPECT_EQ(d.edtTotalPedido->text(), "1.040,00");
        d.bbGravar->click();
    });
    f->bbFecharPedido->click();
    ASSERT_EQ(Pedido20()[0].toString().trimmed(), "F");
    // The form opened again on the closed order, as the operator comes back to it.
    f.reset();
    Abre(20, false);
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    Conduz<TfBuffet_Inf_Pedido_TrocarPacote>([](TfBuffet_Inf_Pedido_TrocarPacote& d) {
        d.DBLCBoxPrecos->setCurrentIndex(d.DBLCBoxPrecos->findData(2));
        d.bbGravar->click();
    });
    f->sbTrocarPacote->click();
    EXPECT_TRUE(dialogs->sawText("Pacote alterado com sucesso.")) << dialogs->texts().join('|').toStdString();
    const auto p = Rows("select cast(TOTALBRUTO as varchar(20)), cast(TOTAL_ADICIONAL_PESSOA as varchar(20)), "
                        "cast(TOTAL_ADICIONAL_CARDAPIO as varchar(20)), cast(DESCONTO as varchar(20)), cast(TOTALLIQUIDO as varchar(20)), "
                        "cast(TAXADESCONTO as varchar(20)) from BUFFET_INF_PEDIDO where ID = 20");
    EXPECT_EQ(p[0][0].toString(), "1500.00");
    EXPECT_EQ(p[0][1].toString(), "60.00");
    EXPECT_EQ(p[0][2].toString(), "80.00");
    EXPECT_EQ(p[0][3].toString(), "100.00");
    // 1.500,00 + 60,00 + 80,00 − 100,00. The discount is kept as an amount, so its rate has to
    // fall, from 8.7719 to 6.0976 per cent of the larger sum.
    EXPECT_EQ(p[0][4].toString(), "1540.00");
    // Compared as Money, so that the number of decimals the column prints does not matter.
    EXPECT_EQ(Money::parse(p[0][5].toString()), Money::parse("6.0976"));  // 100 / 1.640 × 100
    // The change does not touch the receivables, which stay at 1.040,00, so the comparison reports
    // 1.540,00 − 1.040,00 as missing.
    EXPECT_TRUE(dialogs->sawText("Falta lançar no Contas à Receber : 500,00")) << dialogs->texts().join('|').toStdString();
}

// A wrong password must stop the change before its dialog appears. With the right one, the order
// takes price, guests and totals from the new price row, and the audit keeps the values it had
// before.
TEST_F(PedidoFinanceiroAbas, ThePackageChangeWritesTheOrderAndItsAuditTogether)
{
    Fechado();
    Preco(2, 1, "SEX A DOM", "1500", 60);
    // The audit text lists the IDs of the order as they were, price 1 included; the log would be
    // of no use for tracing the change if it were written from the new values.
    const QString antes = "Alterou Pacote: ID:20 | ID_EMPRESA:1 | ID_TEMA:1 | ID_CLIENTE:3 | ID_LOCAL_SALAO:1 | ID_TIPO_EVENTO:1 | "
                          "ID_BUFFET_INF_PACOTES:1 | ID_BUFFET_INF_PACOTES_PRECO:1 | ID_AGENDAMENTO:20 |";
    // A refused password: no dialog, nothing written.
    dialogs->supervisorPasswords = {"errada"};
    bool mostrou = false;
    // The driver does nothing but note that the dialog was shown, which must not happen after a
    // refused password.
    Conduz<TfBuffet_Inf_Pedido_TrocarPacote>([&mostrou](TfBuffet_Inf_Pedido_TrocarPacote&) { mostrou = true; });
    f->sbTrocarPacote->click();
    EXPECT_FALSE(mostrou);
    EXPECT_EQ(Linhas("LOG", "ACAO = 'U' and TABELA = 'Buffet_Inf_Pedido'"), 0);

    dialogs->supervisorPasswords = {kSenhaSupervisor};
    Conduz<TfBuffet_Inf_Pedido_TrocarPacote>([](TfBuffet_Inf_Pedido_TrocarPacote& d) {
        EXPECT_EQ(d.LMensagem->text(), "Trocar o Pacote do Pedido \"Fechado\"");
        d.DBLCBoxPrecos->setCurrentIndex(d.DBLCBoxPrecos->findData(2));
        d.bbGravar->click();
    });
    f->sbTrocarPacote->click();
    EXPECT_TRUE(dialogs->sawText("Pacote alterado com sucesso."));
    const auto p = Rows("select ID_BUFFET_INF_PACOTES_PRECO, cast(TOTALBRUTO as varchar(20)), QTD_CONVIDADOS, cast(TOTALLIQUIDO as varchar(20)) "
                        "from BUFFET_INF_PEDIDO where ID = 20");
    EXPECT_EQ(p[0][0].toInt(), 2);
    EXPECT_EQ(p[0][1].toString(), "1500.00");
    // The number of guests comes from the chosen price, 60, together with its value.
    EXPECT_EQ(p[0][2].toInt(), 60);
    EXPECT_EQ(p[0][3].toString(), "1500.00");
    EXPECT_EQ(Value("select CAMPOS from LOG where ACAO = 'U' and TABELA = 'Buffet_Inf_Pedido'").toString().trimmed(), antes);
    // The receivables stay; the comparison reports the difference.
    EXPECT_EQ(Receber().size(), 2u);
    // The receivables remain 500,00 against a new net total of 1.500,00.
    EXPECT_TRUE(dialogs->sawText("Falta lançar no Contas à Receber : 1.000,00"));
}

}  // namespace

namespace {

using PedidoDatas = PedidoFinanceiroAbas;

// What the engine refuses while the order's package, its dates or its reopening are written is
// told in the program's words, after the sentence saying what was not done.
TEST_F(PedidoFinanceiroAbas, ARefusalOfTheEngineInAChangeOfTheClosedOrderIsToldInPortuguese)
{
    Fechado();
    Preco(2, 1, "SEX A DOM", "1500", 60);
    // Every audit row is refused by the engine: a text too long for a variable of one character.
    Exec("create trigger TR_TESTE_LOG_RECUSA for LOG active before insert position 0 as declare variable x varchar(1); "
         "begin x = 'longo demais'; end");
    // Checks the messages of one refused action and then clears them, so that the next action is
    // not judged by the texts of the previous one. The sentence passed in says what was not done,
    // and the reason must follow in the program's own words.
    const auto contou = [&](const char* naoFeito) {
        SCOPED_TRACE(naoFeito);
        const QString t = dialogs->texts().join('|');
        EXPECT_TRUE(t.contains(QString::fromUtf8(naoFeito))) << t.toStdString();
        EXPECT_TRUE(t.contains("é maior do que o campo comporta")) << t.toStdString();
        EXPECT_FALSE(t.contains("truncation", Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_FALSE(t.contains("com sucesso")) << t.toStdString();
        dialogs->clear();
    };
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    Conduz<TfBuffet_Inf_Pedido_TrocarPacote>([](TfBuffet_Inf_Pedido_TrocarPacote& d) {
        d.DBLCBoxPrecos->setCurrentIndex(d.DBLCBoxPrecos->findData(2));
        d.bbGravar->click();
    });
    f->sbTrocarPacote->click();
    contou("O Pacote não foi alterado.");
    EXPECT_EQ(Value("select ID_BUFFET_INF_PACOTES_PRECO from BUFFET_INF_PEDIDO where ID = 20").toInt(), 1);

    // A password is supplied for each action, since the earlier one was taken by the package
    // change.
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    // The new date is put into the dataset in edit state, as the date field of the form would
    // leave it, and then the button's handler is called. The stored date must stay as it was,
    // because the audit row and the order are written together.
    D().Edit();
    Poe("DATA_EVENTO", dia.addDays(9));
    f->sbAlterarDataEventoClick();
    contou("A data não foi alterada.");
    EXPECT_EQ(Value("select DATA_EVENTO from BUFFET_INF_PEDIDO where ID = 20").toDate(), dia);

    dialogs->supervisorPasswords = {kSenhaSupervisor};
    f->bbReabrirPedido->click();
    contou("O Pedido não foi reaberto; nada foi alterado.");
    // The status and both receivables are as before: the refusal of the audit row undoes the
    // deletions of the reopening as well.
    EXPECT_EQ(Pedido20()[0].toString().trimmed(), "F");
    EXPECT_EQ(Receber().size(), 2u);
}

// Moving the date also moves the booking of the hall. If the hall is taken on the new day the
// operator is asked, and a "no" must leave the order, the booking and the log as they were, even
// though the dataset already holds the new date.
TEST_F(PedidoDatas, AnEventDateMovedOntoABookedHallWarnsAndAskedNoWritesNothing)
{
    Fechado();
    const QDate nova = dia.addDays(7);
    Agenda(30, nova, 1);  // hall 1, the order's, booked that day
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    // Answers the question about the conflict with "no"; the second half repeats the same move
    // with "yes".
    dialogs->answers = {IDNO};
    D().Edit();
    Poe("DATA_EVENTO", nova);
    f->sbAlterarDataEventoClick();
    EXPECT_TRUE(dialogs->sawText("Atenção... Já existe agendamento para o Local/Salão neste Dia."));
    EXPECT_TRUE(dialogs->sawText("Deseja continuar mesmo com o conflito de Local/Salão ?"));
    EXPECT_EQ(Value("select DATA_EVENTO from BUFFET_INF_PEDIDO where ID = 20").toDate(), dia);
    // Index 2 of the booking row is its date, which has to stay equal to the date of the order.
    EXPECT_EQ(Agendamento(20).front()[2].toDate(), dia);
    EXPECT_EQ(Linhas("LOG", "ACAO = 'U' and TABELA = 'Buffet_Inf_Pedido'"), 0);

    // Confirmed: the order, the booking and the audit row.
    dialogs->clear();
    // The password, the answer and the edit have to be given anew, as the refused attempt used
    // them up.
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    dialogs->answers = {IDYES};
    D().Edit();
    Poe("DATA_EVENTO", nova);
    f->sbAlterarDataEventoClick();
    EXPECT_TRUE(dialogs->sawText("Data do Evento alterada com sucesso!!!"));
    EXPECT_EQ(Value("select DATA_EVENTO from BUFFET_INF_PEDIDO where ID = 20").toDate(), nova);
    EXPECT_EQ(Agendamento(20).front()[2].toDate(), nova);
    EXPECT_TRUE(Value("select CAMPOS from LOG where ACAO = 'U' and TABELA = 'Buffet_Inf_Pedido'").toString().startsWith(
        "Alterou Data Evento: ID:20 | ID_EMPRESA:1 |"));
}

// The hall is checked again after the answer. The operator agreed to the conflict shown, not to a
// booking made while the question was open, so a new one leads to a second question.
TEST_F(PedidoDatas, TheEventDatesHallQuestionHoldsNoLockAndABookingMadeMeanwhileIsAskedAboutToo)
{
    Fechado();
    const QDate nova = dia.addDays(7);
    Agenda(30, nova, 1);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_data_evento");
    QStringList naOutra;
    int perguntas = 0;
    // While the first question is up, the other station takes the hall's lock (without waiting)
    // and books the hall for the new day.
    dialogs->onQuestion = [&](const QString& texto) {
        // The text is tested first, so other questions are not counted. The increment happens for
        // each conflict question, and the booking is made during the first one alone; a booking at
        // each question would change the conflict again and keep the questions coming.
        if (!texto.contains("conflito de Local/Salão") || ++perguntas > 1) return;
        naOutra << ReservaNaOutraEstacao(outra, 51, 1, nova);
    };
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    // One answer for the conflict with booking 30 and one for the question that booking 51 brings
    // up.
    dialogs->answers = {IDYES, IDYES};
    D().Edit();
    Poe("DATA_EVENTO", nova);
    f->sbAlterarDataEventoClick();
    dialogs->onQuestion = nullptr;
    // One entry, and an empty one: the other station booked once and did not have to wait for a
    // lock of this one.
    EXPECT_EQ(naOutra, QStringList{QString()});
    EXPECT_EQ(perguntas, 2) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("Data do Evento alterada com sucesso!!!"));
    EXPECT_EQ(Value("select DATA_EVENTO from BUFFET_INF_PEDIDO where ID = 20").toDate(), nova);
    EXPECT_EQ(Agendamento(20).front()[2].toDate(), nova);
}

// The date of the contract is changed directly in the dataset before the password is asked, so a
// refusal has to take the change back as well as write nothing.
TEST_F(PedidoDatas, AContractDateWithARefusedPasswordWritesNothing)
{
    Fechado();
    dialogs->supervisorPasswords = {"errada"};
    D().Edit();
    Poe("DATA_CONTRATO", kHoje.addDays(-3));
    f->sbAlteraDataContratoClick();
    EXPECT_FALSE(dialogs->sawText("Data do Contrato alterada com sucesso!!!"));
    // Back in browse state the typed date is discarded; a dataset left in edit would still carry
    // it and could save it with the next change.
    EXPECT_EQ(D().State(), TDataSetState::dsBrowse);
    EXPECT_NE(Value("select DATA_CONTRATO from BUFFET_INF_PEDIDO where ID = 20").toDate(), kHoje.addDays(-3));
    EXPECT_EQ(Linhas("LOG", "ACAO = 'U' and TABELA = 'Buffet_Inf_Pedido'"), 0);

    dialogs->supervisorPasswords = {kSenhaSupervisor};
    // The refused attempt ended the editing, so the dataset is put in edit and the date typed
    // again.
    D().Edit();
    Poe("DATA_CONTRATO", kHoje.addDays(-3));
    f->sbAlteraDataContratoClick();
    EXPECT_TRUE(dialogs->sawText("Data do Contrato alterada com sucesso!!!"));
    EXPECT_EQ(Value("select DATA_CONTRATO from BUFFET_INF_PEDIDO where ID = 20").toDate(), kHoje.addDays(-3));
    EXPECT_TRUE(Value("select CAMPOS from LOG where ACAO = 'U' and TABELA = 'Buffet_Inf_Pedido'").toString().startsWith(
        "Alterou Data Contrato: ID:20 |"));
}

}  // namespace

namespace {

// A receivable that is paid must not be edited, and its dialog must not open. For an open one, the
// new due date and its audit row are both stored.
TEST_F(PedidoFinanceiroAbas, AChangedDueDateWritesItsAuditRowAndASettledOneIsNotChanged)
{
    Fechado();
    f->PaginaExtra->setCurrentWidget(f->tshReceber);
    TClientDataSet* lr = DMClient2->cdsLancamento_A_Receber;
    ASSERT_TRUE(lr->Locate("ID", IdTipo(1)));
    bool mostrou = false;
    Conduz<TfLancamentosAReceberCad>([&mostrou](TfLancamentosAReceberCad&) { mostrou = true; });
    Painel().btnAlterar->click();
    EXPECT_TRUE(dialogs->sawText("Vencimento já Pago/Saldado, não é permitido Alteração neste registro."));
    EXPECT_FALSE(mostrou);

    // The statement works whether or not type 7 is already in the table, so the test does not
    // depend on what the base fixture stores.
    Exec("UPDATE OR INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (7, 'CREDIARIO') MATCHING (ID)");
    // The buttons act on the current row of the list, so it is moved from the paid cash to the
    // open crediário first.
    ASSERT_TRUE(lr->Locate("ID", IdTipo(7)));
    const QDate nova(2026, 4, 15);
    Conduz<TfLancamentosAReceberCad>([nova](TfLancamentosAReceberCad& d) {
        d.edtVencimento->setDate(nova);
        d.bbGravar->click();
    });
    Painel().btnAlterar->click();
    EXPECT_EQ(Value(QStringLiteral("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID = %1").arg(IdTipo(7))).toDate(), nova);
    EXPECT_EQ(Linhas("LOG", "ACAO = 'U' and TABELA = 'Lancamento_A_Receber'"), 1);
}

}  // namespace

namespace {

// The print adds up the cheques by the same ranges that FaixaPrazo gives. The form keeps the sums
// in SomasPrazoCheques, which lets the test read them without looking at the printed page.
TEST_F(PedidoFinanceiroAbas, TheOrdersChequePrintSumsTheChequesByDaysToTheirDueDate)
{
    Fechado();
    Exec("UPDATE OR INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 341, 'ITAU') MATCHING (ID)");
    int id = 910;
    // The days sit on the edges of the first and the last ranges, and the values all differ, so a
    // cheque put in the wrong range shows in the sums. The cheque at 5 days belongs to order 99;
    // counted by mistake, it would turn the first sum from 10.00 into 11.00.
    for (const auto& [dias, valor] : std::vector<std::pair<int, const char*>>{{30, "10"}, {31, "20"}, {210, "40"}, {211, "80"}, {5, "1"}}) {
        // The ID also serves as the cheque number, and the document number fills both NUM_NOTA and
        // NUM_PEDIDO.
        Exec(QStringLiteral("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, ID_BANCO, ID_VENDEDOR, NUM_NOTA, NUM_PEDIDO, NUM_CHEQUE, EMISSAO, "
                            "VENCIMENTO, VALOR, CORRENTISTA) VALUES (%1, 1, 3, 1, 1, %2, %2, %1, '2026-03-01', '%3', %4, 'ANA MARIA SOUZA')")
                 .arg(id).arg(dias == 5 ? 99 : 20).arg(kHoje.addDays(dias).toString(Qt::ISODate), QString::fromLatin1(valor)));
        ++id;
    }
    f->PaginaExtra->setCurrentWidget(f->tshCheques);
    ASSERT_EQ(DMClient->cdsCheque_Externo->RecordCount(), 4);  // the other order's cheque is not listed
    f->sbImprimirCheques->click();
    EXPECT_FALSE(dialogs->sawText("Erro SQL"));
    ASSERT_EQ(f->SomasPrazoCheques.size(), 8);
    // 30 days fall in range 0, 31 in range 1, 210 in range 6 and 211 in range 7; the ranges
    // without a cheque must still be present, with zero.
    const char* esperado[] = {"10.00", "20.00", "0.00", "0.00", "0.00", "0.00", "40.00", "80.00"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f->SomasPrazoCheques[i].toSqlText(2), esperado[i]) << i;
}

}  // namespace

namespace {

// Reopening would take money out of a day that has already been closed and counted, and a payment
// would put money into it. Both are refused until the day is open again.
TEST_F(PedidoFinanceiroAbas, ACashDayClosedSinceStopsTheReopeningAndTheSettlement)
{
    Fechado();
    Exec("update CAIXA set FECHADO = 'S'");
    // Brings the stored totals of the day into line with its movements, as a day that has been
    // closed would have them.
    Exec(korva::test::TotaisDoDiaDeCaixa());
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    f->bbReabrirPedido->click();
    EXPECT_TRUE(dialogs->sawText("Atenção... O Caixa Dia(01/03/2026) esta FECHADO ou NÃO ABERTO para o Usuário !!!"));
    EXPECT_EQ(Pedido20()[0].toString().trimmed(), "F");
    EXPECT_EQ(Receber().size(), 2u);
    EXPECT_EQ(Pagamentos(), 1);

    // The open crediário instalment is not offered for payment either.
    f->PaginaExtra->setCurrentWidget(f->tshReceber);
    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", IdTipo(7)));
    bool mostrou = false;
    // The dialog for the payment must not appear, so the driver just notes whether it did.
    Conduz<TfLancamentosAReceberBaixa>([&mostrou](TfLancamentosAReceberBaixa&) { mostrou = true; });
    dialogs->clear();
    Painel().btnPagar->click();
    EXPECT_TRUE(dialogs->sawText("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!"));
    EXPECT_FALSE(mostrou);
}

}  // namespace

namespace {

// The movements of the cash day need a plan account. Without one the closing has to stop before
// the operator types a split that could not be booked.
TEST_F(PedidoFinanceiro, WithoutTheReceivablesPlanAccountClosingStopsBeforeTheDialog)
{
    Caixa(kHoje);
    Exec("update CONFIGURACOES_GERAIS set CONTA_RECEBER_ID_PLANO_CONTA = 0 where ID_EMPRESA = 1");
    // Loads the settings again, since the ones in memory still have the account 5 of SetUp.
    ConfigGerais::Carrega(1);
    AbrePedido();
    bool mostrou = false;
    Conduz<TfBuffet_inf_FecharPedido>([&mostrou](TfBuffet_inf_FecharPedido&) { mostrou = true; });
    f->bbFecharPedido->click();
    EXPECT_FALSE(mostrou);
    EXPECT_TRUE(dialogs->sawText("Plano de Contas"));
    NadaEscrito();
}

// The full amount is typed and then cancelled, so the split itself is valid and only the cancel
// keeps the order from closing. The closing date is checked as well as the status, through
// NadaEscrito.
TEST_F(PedidoFinanceiro, CancellingThePaymentDialogLeavesTheOrderOpenWithoutAClosingDate)
{
    Caixa(kHoje);
    AbrePedido();
    Split s;
    s.dinheiro = "500,00";
    s.cancelar = true;
    Fecha(s);
    NadaEscrito();
    EXPECT_FALSE(dialogs->sawText("Pedido fechado com sucesso !!!"));
}

}  // namespace

namespace {

// A receipt and a buffet order of the same number and client, each with its instalments and
// cheques, and another company's receipt of that number: every path that takes "the
// receivables of document 20" takes only its own document's.
class CupomEPedido : public PedidoFinanceiroAbas {
protected:
    // Order 20 closed (300.00 in cash, paid into the day; 200.00 in one crediário instalment)
    // with a cheque registered for it; receipt 20 of the same client closed with two
    // instalments, a payment line and a cheque; receipt 20 of company 2 with one instalment.
    void DoisDocumentos()
    {
        // The order comes first and is closed through the form, so its receivables are real ones;
        // the receipts are then inserted with SQL beside it, with the same number and client.
        Fechado();
        Exec("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, NUM_NOTA, NUM_PEDIDO, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR) "
             "VALUES (9301, 1, 3, 20, 20, 111, '2026-03-01', '2026-04-01', 50)");
        for (int empresa : {1, 2})
            Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                                "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, TOTALBRUTO, "
                                "TOTALLIQUIDO) VALUES (20, %1, 3, 1, 1, 1, '5.102', 5, 0, '2026-02-20', '10:00:00', 'S', 'C', 'E', "
                                "90, 90)")
                     .arg(empresa));
        // The totals of the two receipts are recalculated company by company, because they share
        // the number 20 and differ only in the company.
        for (int empresa : {1, 2}) Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {20}, empresa));
        Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (9401, 20, 1, 7, 90)");
        // Instalments 9201 and 9202 belong to the receipt of company 1, and 9203 to that of
        // company 2. All have type 'C' and number 20, so it takes the type to separate them from
        // the order and the company to separate them from each other.
        for (const auto& [id, empresa, parcela] : {std::tuple{9201, 1, 1}, std::tuple{9202, 1, 2}, std::tuple{9203, 2, 1}})
            Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                                "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
                                "TOTAL_PAGO, GEROUBOLETO) VALUES (%1, %2, 3, 1, 0, 5, 'C', 20, %3, 2, '2026-02-20', '2026-04-20', 45, 0, 'N')")
                     .arg(id).arg(empresa).arg(parcela));
        // The receipt's line is of the crediário (type 7), which left its instalments; the other
        // company's receipt gets the line its one instalment was left by.
        for (int empresa : {1, 2}) Exec(korva::test::PagamentoDasParcelas({20}, empresa, 7));
        Exec("INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, NUM_NOTA, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR) "
             "VALUES (9302, 1, 3, 20, 222, '2026-02-20', '2026-05-20', 30)");
        // The starting point for the tests below: the order has just its cash and its crediário,
        // with one payment and one movement, although four documents' worth of rows with number 20
        // may lie around it.
        ASSERT_EQ(Pedido(), (QList<int>{IdTipo(1), IdTipo(7)}));
        ASSERT_EQ(Pagamentos(), 1);
        ASSERT_EQ(Movimentos(), 1);
    }
    // The receivables of number 20 of client 3 of each origin, by ID.
    QList<int> Ids(const char* origem, int empresa = 1)
    {
        // Number and client are fixed because they are the same for all the documents compared;
        // the type and the company are what tell them apart. The IDs come sorted so that lists can
        // be compared directly.
        QList<int> l;
        for (const QVariantList& r : Rows(QStringLiteral("select ID from LANCAMENTO_A_RECEBER where NUM_NOTA = 20 and ID_CLIENTE = 3 "
                                                         "and ID_EMPRESA = %1 and TIPO_LANCAMENTO = '%2' order by ID")
                                              .arg(empresa).arg(QLatin1String(origem))))
            l << r[0].toInt();
        return l;
    }
    QList<int> Pedido() { return Ids("P"); }
    QList<int> Cupom() { return Ids("C"); }
    QList<int> Listados()
    {
        // Walks the shared dataset of the receivables tab, which leaves its current row at the
        // end. A closed dataset gives an empty list, and the IDs are sorted because the tab may
        // show them in another order.
        QList<int> l;
        TClientDataSet* lr = DMClient2->cdsLancamento_A_Receber;
        if (lr->Active())
            for (lr->First(); !lr->Eof(); lr->Next()) l << lr->FieldByName("ID").AsInteger();
        std::sort(l.begin(), l.end());
        return l;
    }
    // Gives 1 while the cheque exists and 0 once it is gone, as the ID identifies a single row.
    int Cheque(int id) { return Linhas("CHEQUE_EXTERNO", QStringLiteral("ID = %1").arg(id)); }
    // The order's and the other company's rows as the receipt's paths must leave them.
    void PedidoIntacto()
    {
        // Two receivables, one payment, one movement and cheque 9301 are what the order's closing
        // and the setup left it. Row 9203 stands for the other company, which a deletion by number
        // and type alone would also hit.
        EXPECT_EQ(Pedido().size(), 2);
        EXPECT_EQ(Pagamentos(), 1);
        EXPECT_EQ(Movimentos(), 1);
        EXPECT_EQ(Cheque(9301), 1);
        EXPECT_EQ(Ids("C", 2), QList<int>{9203});
    }
};

// The list of a tab decides what "mark all" sends to the bank, so a foreign row in it would be
// registered as a bank slip of the wrong document. The test follows the receipt's rows from the
// list into the remittance and then looks at the order's own views.
TEST_F(CupomEPedido, EachDocumentsTabListsOnlyItsOwnRowsAndTheReceiptsRemittanceRegistersOnlyTheReceipts)
{
    DoisDocumentos();
    // The receipt's "Contas à Receber" tab.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(20, 3));
    // Copied now, because the order's tab loads the same dataset further down and replaces these
    // rows.
    const QList<int> doCupom = Listados();
    EXPECT_EQ(doCupom, (QList<int>{9201, 9202}));
    // "Marcar Todos" → "Gerar Remessa" with what the tab lists.
    Exec("insert into BANCO (ID, CODIGO, NOME) values (1, 237, 'BRADESCO')");
    Exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, AGENCIA_DIGITO, NUM_CONTA, NUM_CONTA_DIGITO, CODIGO_CEDENTE, "
         "CARTEIRA, PADRAO_CNAB, ESPECIE_DOC, ACEITE, INSTRUCAO_1, INSTRUCAO_2, DIAS_DESCONTO, ULTIMO_NOSSO_NUMERO, ULTIMA_REMESSA, "
         "ATIVA) values (5, 1, 1, '1234', 0, '12345', 6, '1234567', '09', 'C400 ', 'DM', 'Nao', '1', '123', 5, 100, 4, 'S')");
    Exec("update EMPRESA set RAZAOSOCIAL = 'BUFFET ALEGRIA LTDA', CNPJ = '11.222.333/0001-81', CEP = '01001-000' where ID = 1");
    QTemporaryDir dir;
    TZUZuBoleto boleto;
    const BoletosCupom::Remessa r =
        BoletosCupom::GeraRemessa(DMServer->Conexao(), boleto, 1, 5, doCupom, dir.path(), dir.path(), QDateTime(kHoje, QTime(11, 0)));
    // Two instalments take two consecutive numbers, so the last less the first is 1.
    EXPECT_EQ(r.ultimoNossoNumero - r.primeiroNossoNumero, 1);
    // Counted over the whole table on purpose: a number given to a receivable of the order or of
    // the other company would make it more than two.
    EXPECT_EQ(Linhas("LANCAMENTO_A_RECEBER", "NOSSONUMERO is not null and NOSSONUMERO <> ''"), 2);
    EXPECT_EQ(Linhas("LANCAMENTO_A_RECEBER", "ID in (9201, 9202) and GEROUBOLETO = 'S'"), 2);

    // The order's tab, its comparison, its cheques and its printed payment lines.
    f->PaginaExtra->setCurrentWidget(f->tshReceber);
    EXPECT_EQ(Listados(), Pedido());
    EXPECT_EQ(f->LTotaisLancamentosAReceber->text(),
              "Total Valor : R$ 500,00           Total Pago :R$ 300,00           Saldo à Receber :R$ 200,00");
    f->PaginaExtra->setCurrentWidget(f->tshCheques);
    TClientDataSet* ch = DMClient->cdsCheque_Externo;
    ASSERT_TRUE(ch->Active());
    // The order has cheque 9301 and the receipt 9302, both with NUM_NOTA 20, so the list cannot be
    // filtered by that number alone.
    EXPECT_EQ(ch->RecordCount(), 1);
    EXPECT_TRUE(ch->Locate("ID", 9301));
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Pedido(20, 3));
    EXPECT_EQ(Listados(), Pedido());
}

// The reopening of the receipt is called directly, without a form. It must take instalments 9201
// and 9202, the payment lines and cheque 9302 of company 1, and leave the order, its cheque and
// company 2 untouched.
TEST_F(CupomEPedido, ReopeningTheReceiptTakesItsOwnInstalmentsPaymentLinesAndChequesOnly)
{
    DoisDocumentos();
    FechamentoCupom::Reabertura r;
    r.idCupom = 20;
    r.idEmpresa = 1;
    r.idUsuario = 5;
    // The time is handed in with the request and lies on the fixed day of the test.
    r.agora = QDateTime(kHoje, QTime(11, 0));
    const FechamentoCupom::ResultadoReabertura res = FechamentoCupom::Reabre(DMServer->Conexao(), r);
    EXPECT_TRUE(res.reaberto);
    EXPECT_TRUE(Cupom().isEmpty());
    EXPECT_EQ(Linhas("CUPOMPAGAMENTO", "IDCUPOM = 20 and ID_EMPRESA = 1"), 0);
    EXPECT_EQ(Cheque(9302), 0);
    PedidoIntacto();
}

// The opposite direction: the receipt also has a payment and a movement in the same cash day,
// which the reopening of the order must not take, nor count as money received for the order since
// its closing.
TEST_F(CupomEPedido, ReopeningTheOrderTakesItsOwnReceivablesAndPaymentsOnly)
{
    DoisDocumentos();
    // The receipt's second instalment paid at the counter.
    BaixaReceber::Pagamento p;
    p.idLancamento = 9202;
    p.vencimento = p.dataPagamento = kHoje;
    p.idTipoPagamento = 1;
    p.valor = Money::parse("45");
    p.descricaoCaixa = "PAGAMENTO";
    p.documentoCaixa = "CUPOM 20";
    BaixaReceber::Grava(p, BaixaReceber::Destino::Caixa, nullptr);
    // One payment is the order's cash from the closing and the other the 45,00 of the receipt's
    // instalment; after the reopening just the second may be left.
    ASSERT_EQ(Pagamentos(), 2);
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    f->bbReabrirPedido->click();
    EXPECT_TRUE(dialogs->sawText("Pedido reaberto com sucesso !!!"));
    EXPECT_TRUE(Pedido().isEmpty());
    EXPECT_EQ(Cupom(), (QList<int>{9201, 9202}));
    EXPECT_EQ(Pagamentos(), 1);
    // The count alone could hide the wrong payment being deleted, so the one left is checked to be
    // that of instalment 9202.
    EXPECT_EQ(Value("select ID_LANCAMENTO_A_RECEBER from LANCAMENTO_A_RECEBER_PG").toInt(), 9202);
    EXPECT_EQ(Movimentos(), 1);
    EXPECT_EQ(Cheque(9302), 1);
    EXPECT_EQ(Ids("C", 2), QList<int>{9203});
}

}  // namespace
