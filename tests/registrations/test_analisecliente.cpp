// The complete client analysis over small fixtures: the amounts, the counts and the verdict.
#include "tests/registrations/ClienteBuffetFixture.h"

#include <QLabel>
#include <map>

#include "registrations/uAnaliseClienteCompleta.h"

namespace {

// Writes receivables, cheques and receipts for two clients and checks what the complete analysis
// window makes of them. Data goes in first; Analisa then builds a window, gives it the client and
// calls FormShow, which does the whole computation, so rows written afterwards don't count. Totals
// and the verdict are read from the window's labels, the detail lists from the shared data modules
// DMClient and DMClient2. Due dates are counted from hoje(), which keeps the cases valid on
// whatever day they run.
class AnaliseCliente : public ClientesBuffet {
protected:
    void SetUp() override
    {
        ClientesBuffet::SetUp();
        NovoCliente c;
        c.id = 3;
        c.nome = "ANA MARIA SOUZA";
        Cliente(c);
        // The same structure is used again, so client 4 differs from client 3 in id and name alone
        // and serves to show amounts leaking from one client to the other.
        c.id = 4;
        c.nome = "OUTRO CLIENTE";
        Cliente(c);
    }
    // The analysis of client 3 as the window computes it when shown.
    std::unique_ptr<TfAnaliseClienteCompleta> Analisa(int cliente = 3)
    {
        auto a = std::make_unique<TfAnaliseClienteCompleta>();
        // Has to be set before FormShow, which computes for the client it finds here.
        a->iID_Cliente = cliente;
        a->FormShow();
        return a;
    }
    static const QDate hoje() { return Clock::Today(); }
};

// Both verdicts are compared letter by letter, so they must stay exactly as the window shows them.
const QString kSem = QStringLiteral("Sem restrições !!!");
const QString kCom = QStringLiteral("Atenção - Existe pendências a serem resolvidas !!!");

TEST_F(AnaliseCliente, NothingAtAllShowsZerosAndNoRestriction)
{
    auto a = Analisa();
    EXPECT_EQ(a->lblComprasTotal->text(), "R$ 0,00 | 000,0");
    EXPECT_EQ(a->lblComprasTotalPecas->text(), "00");
    EXPECT_EQ(a->lblContaReceberVencido->text(), "R$ 0,00 | 000,0");
    // The count has no decimal part here, 000 against the 000,0 of the overdue label above. The
    // two formats differ on purpose in these expectations.
    EXPECT_EQ(a->lblContaReceberVencer->text(), "R$ 0,00 | 000");
    EXPECT_EQ(a->lblContaReceberMediaAtrazo->text(), "00");
    EXPECT_EQ(a->lblContaReceberMediaPrazo->text(), "00");
    // The seven cheque labels share one empty text; the object name in the failure message tells
    // which of them differs.
    for (QLabel* l : {a->lblChequeVencido, a->lblChequeVencer, a->lblChequeDevolvido, a->lblChequeDevolvidoQuitado,
                      a->lblChequeDevolvidoSaldo, a->lblChequeVencerRepassado, a->lblChequeVencerAntecipado})
        EXPECT_EQ(l->text(), "R$ 0,00 | 000,0") << l->objectName().toStdString();
    EXPECT_EQ(a->lblChequeMediaPrazo->text(), "00");
    EXPECT_EQ(a->lblAvaliar->text(), kSem);
    EXPECT_FALSE(a->ImageOK->isHidden());
    EXPECT_TRUE(a->ImageNaoOK->isHidden());
    // The message panel told each step and was closed.
    const QStringList p = dialogs->progressTexts;
    for (const char* t : {"Mensagem: Aguarde... Somando Compras do Cliente.", "Mensagem: Aguarde... Somando Contas a Receber do Cliente.",
                          "Mensagem: Aguarde... Somando Cheques do Cliente.", "Mensagem: Processado com sucesso !!!"})
        EXPECT_TRUE(p.contains(t)) << t << " | " << p.join("|").toStdString();
    EXPECT_EQ(dialogs->progress.back(), "closed:Mensagem");
}

TEST_F(AnaliseCliente, TheVerdictFollowsWhatIsOverdueOrReturnedUnpaid)
{
    // The rows of a case are written by a function and not in advance, because the loop wipes the
    // tables before each case and the data must come after that.
    struct Caso {
        const char* nome;
        std::function<void()> fixture;
        QString veredito;
    };
    // The cases sit on the edges: one cent overdue by one day is enough for a restriction, while a
    // receivable due today is not overdue yet. The trailing arguments of Receber are the amount
    // paid and the company.
    const Caso casos[] = {
        {"receivable of 0,01 overdue", [&] { Receber(1, 3, hoje().addDays(-1), "0.01"); }, kCom},
        {"receivable due today", [&] { Receber(1, 3, hoje(), "150.00"); }, kSem},
        {"overdue receivable paid", [&] { Receber(1, 3, hoje().addDays(-10), "150.00", "150.00"); }, kSem},
        {"overdue receivable of another client", [&] { Receber(1, 4, hoje().addDays(-10), "150.00"); }, kSem},
        {"overdue receivable in another company", [&] { Receber(1, 3, hoje().addDays(-10), "150.00", "0", 2); }, kSem},
        {"cheque overdue, not deposited", [&] { Cheque(1, 3, hoje().addDays(-1), "80.00"); }, kCom},
        {"cheque overdue, deposited", [&] { Cheque(1, 3, hoje().addDays(-1), "80.00", "SNNN"); }, kSem},
        {"returned cheque settled", [&] { Cheque(1, 3, hoje().addDays(-25), "80.00", "NNNS"); Devolucao(1, "80.00", true); }, kSem},
        {"returned cheque open", [&] { Cheque(1, 3, hoje().addDays(-25), "80.00", "NNNS"); Devolucao(1, "80.00", false); }, kCom},
    };
    for (const Caso& c : casos) {
        // Payments go before the receivables and returns they belong to, and returns before their
        // cheques. Each case uses id 1 again, so a row left over would collide with the next one
        // or change its verdict.
        Exec("DELETE FROM LANCAMENTO_A_RECEBER_PG");
        Exec("DELETE FROM LANCAMENTO_A_RECEBER");
        Exec("DELETE FROM CHEQUE_EXTERNO_DEV_PAGTO");
        Exec("DELETE FROM CHEQUE_EXTERNO_DEVOLVIDO");
        // Rows with an id of zero or less are kept.
        Exec("DELETE FROM CHEQUE_EXTERNO WHERE ID > 0");
        c.fixture();
        auto a = Analisa();
        EXPECT_EQ(a->lblAvaliar->text(), c.veredito) << c.nome << " " << Mensagens().toStdString();
        // The verdict is told three ways, by text, icon and Pendente(), and the three must agree
        // in each case.
        EXPECT_EQ(a->ImageNaoOK->isHidden(), c.veredito == kSem) << c.nome;
        EXPECT_EQ(a->Pendente(), c.veredito == kCom) << c.nome;
    }
}

TEST_F(AnaliseCliente, TheReceivableAndChequeTotalsSplitByDueDateAndState)
{
    Receber(1, 3, hoje().addDays(-5), "100.00", "40.00");  // overdue, 60 open
    Receber(2, 3, hoje().addDays(10), "200.00");
    Receber(3, 3, hoje().addDays(40), "300.00");
    Cheque(1, 3, hoje().addDays(5), "50.00");
    // The four letters are separate flags, in this order: deposited, passed on, anticipated,
    // returned. Cheques 1 to 3 fall due on the same day, so the flags alone decide which total
    // takes each one.
    Cheque(2, 3, hoje().addDays(5), "70.00", "NSNN");
    Cheque(3, 3, hoje().addDays(5), "90.00", "NNSN");
    Cheque(4, 3, hoje().addDays(-30), "25.00", "NNNS");
    Devolucao(4, "25.00", true);
    auto a = Analisa();
    EXPECT_EQ(a->lblContaReceberVencido->text(), "R$ 60,00 | 001,0");  // what is still owed on it
    // 200,00 and 300,00 fall due later and neither has a payment, which gives 500,00 in two
    // receivables.
    EXPECT_EQ(a->lblContaReceberVencer->text(), "R$ 500,00 | 002");
    EXPECT_EQ(a->lblContaReceberMediaPrazo->text(), "30");
    EXPECT_EQ(a->lblChequeVencer->text(), "R$ 50,00 | 001,0");
    EXPECT_EQ(a->lblChequeVencerRepassado->text(), "R$ 70,00 | 001,0");
    EXPECT_EQ(a->lblChequeVencerAntecipado->text(), "R$ 90,00 | 001,0");
    EXPECT_EQ(a->lblChequeDevolvido->text(), "R$ 25,00 | 001,0");
    EXPECT_EQ(a->lblChequeDevolvidoQuitado->text(), "R$ 25,00 | 001,0");
    // The 25,00 returned was settled in full, so nothing is left in the balance and the cheque
    // isn't counted in it either.
    EXPECT_EQ(a->lblChequeDevolvidoSaldo->text(), "R$ 0,00 | 000,0");
    // The restriction comes from the 60,00 overdue, since the returned cheque is settled.
    EXPECT_EQ(a->lblAvaliar->text(), kCom);
    // The detail lists: what is still owed, and every cheque by due date with the first one's data.
    EXPECT_EQ(DMClient2->cdsLancamento_A_Receber->RecordCount(), 3);
    // How many months the due dates touch depends on the day the test runs, so a lower bound is
    // all that can be checked.
    EXPECT_EQ(DMClient2->cdsConta_a_Receber_ResumoMes->RecordCount() >= 1, true);
    EXPECT_EQ(DMClient->cdsCheque_Externo->RecordCount(), 4);
    // Cheque 4 fell due thirty days ago, before the others, so it is the row the list stands on
    // after the analysis.
    EXPECT_EQ(DMClient->cdsCheque_Externo->FieldByName("ID").AsInteger(), 4);
    EXPECT_EQ(DMClient->cdsCheque_Externo_Devolvido->RecordCount(), 1);
    DMClient->cdsCheque_Externo->Locate("ID", 1);
    // Locate only moves the list; the click handler is what reads the returns of the cheque now
    // selected. Cheque 1 never came back, so the single return shown for cheque 4 must go.
    a->gridChequesCellClick();
    EXPECT_EQ(DMClient->cdsCheque_Externo_Devolvido->RecordCount(), 0);
    EXPECT_EQ(DMClient2->cdsCheque_Externo_ResumoMes->RecordCount() >= 1, true);
}

// "( Apenas Saldo )": every total of what the client owes is of what is still owed (other
// charges and collection fees included), never of the face values.
TEST_F(AnaliseCliente, TheOwedTotalsAreWhatIsStillOwedNotTheFaceValues)
{
    Receber(1, 3, hoje().addDays(-5), "1000.00", "900.00");  // overdue, 100,00 owed
    Receber(2, 3, hoje().addDays(-3), "200.00", "200.00");   // overdue, paid, but 15,00 of other charges
    Exec("UPDATE LANCAMENTO_A_RECEBER SET TOTAL_OUTROS = 15 WHERE ID = 2");
    Receber(3, 3, hoje().addDays(10), "300.00", "100.00");   // due later, 200,00 plus 10,00 of fees owed
    Exec("UPDATE LANCAMENTO_A_RECEBER SET TOTAL_HONORARIOS = 10 WHERE ID = 3");
    Receber(4, 3, hoje().addDays(20), "50.00", "50.00");     // due later, settled
    Cheque(1, 3, hoje().addDays(-30), "500.00", "NNNS");
    Devolucao(1, "500.00", false);
    // 500,00 plus 20,00 of interest less 470,00 paid leaves the 50,00 expected in the balance,
    // while the returned total below still shows the face value.
    Exec("UPDATE CHEQUE_EXTERNO_DEVOLVIDO SET TOTAL_PAGO = 470, TOTAL_JUROS = 20 WHERE ID_CHEQUE_EXTERNO = 1");  // 50,00 owed
    Exec(korva::test::PagamentosDoTotalPagoDevolvido({1}));
    auto a = Analisa();
    // 100,00 left on the first and 15,00 of charges on the second, which counts as overdue
    // although its face value is paid.
    EXPECT_EQ(a->lblContaReceberVencido->text(), "R$ 115,00 | 002,0") << Mensagens().toStdString();
    // 300,00 less 100,00 paid plus 10,00 of fees is 210,00. The settled fourth receivable adds
    // neither amount nor count.
    EXPECT_EQ(a->lblContaReceberVencer->text(), "R$ 210,00 | 001");
    EXPECT_EQ(a->lblChequeDevolvido->text(), "R$ 500,00 | 001,0");
    EXPECT_EQ(a->lblChequeDevolvidoSaldo->text(), "R$ 50,00 | 001,0");
    EXPECT_EQ(a->lblAvaliar->text(), kCom);
    // The list of what is owed and the months agree with the totals.
    EXPECT_EQ(DMClient2->cdsLancamento_A_Receber->RecordCount(), 3);
    Money meses;
    TClientDataSet& m = *DMClient2->cdsConta_a_Receber_ResumoMes;
    // Adding up all the months gives 115,00 + 210,00 = 325,00 however the due dates are spread
    // over them.
    for (m.First(); !m.Eof(); m.Next()) meses += m.FieldByName("SALDO").AsMoney();
    EXPECT_EQ(meses, Money::parse("325.00"));
}

TEST_F(AnaliseCliente, PurchasesCountThirtySixMonthsBackToTheDay)
{
    // The limit day itself still counts and the day before doesn't: 100,00 + 50,50 = 150,50 in two
    // receipts. The amounts left out all differ, so a wrong total points to the receipt that
    // slipped in.
    const QDate limite = hoje().addMonths(-36);
    Cupom(1, 3, limite, "100.00");
    Cupom(2, 3, limite.addDays(-1), "900.00");
    Cupom(3, 3, hoje(), "50.50");
    Cupom(4, 3, hoje(), "70.00", "N");    // not validated
    Cupom(5, 4, hoje(), "33.00");         // another client
    Cupom(6, 3, hoje(), "44.00", "S", 2);  // another company
    auto a = Analisa();
    EXPECT_EQ(a->lblComprasTotal->text(), "R$ 150,50 | 002,0") << Mensagens().toStdString();
}

// Purchases are the client's sales: a receipt cancelled at the till (200,00), one whose invoice
// was cancelled (150,00) and an exchange (120,00) buy nothing; the 50,50 sale stays alone.
TEST_F(AnaliseCliente, PurchasesCountOnlySales)
{
    Cupom(1, 3, hoje(), "50.50");
    Cupom(2, 3, hoje(), "200.00");
    Cupom(3, 3, hoje(), "150.00");
    Cupom(4, 3, hoje(), "120.00");
    // Each update touches one receipt and one column, so each of the three exclusions is tested by
    // itself.
    Exec("update CUPOMFISCAL set PDV_CANCELADO = 'S' where IDCUPOM = 2");
    Exec("update CUPOMFISCAL set NFE_SITUACAO = 'C' where IDCUPOM = 3");
    Exec("update CUPOMFISCAL set TIPO_OPERACAO = 'T' where IDCUPOM = 4");
    auto a = Analisa();
    EXPECT_EQ(a->lblComprasTotal->text(), "R$ 50,50 | 001,0") << Mensagens().toStdString();
}

// A receipt number another company also uses, and a receipt cancelled at the till, add neither
// pieces nor payments; the change given back is no money received.
TEST_F(AnaliseCliente, PiecesAndPaymentTypesAreOfTheCompanysOwnSales)
{
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S') MATCHING (ID)");
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (2, 'CARTAO', 'N') MATCHING (ID)");
    // Receipt 1 exists in companies 1 and 2, so items and payments joined by number alone would
    // mix the two. The header helper is used because this test writes its own items.
    CabecalhoCupom(1, 3, hoje(), "100.00");
    CabecalhoCupom(1, 3, hoje(), "500.00", "S", 2);
    CabecalhoCupom(2, 3, hoje(), "80.00");
    Exec("update CUPOMFISCAL set PDV_CANCELADO = 'S' where IDCUPOM = 2 and ID_EMPRESA = 1");
    Exec("update CUPOMFISCAL set TROCO = 20 where IDCUPOM = 1 and ID_EMPRESA = 1");
    // Each receipt's items make its total: 2 + 3 pieces at 20 (100), 10 at 50 (500), 4 at 20 (80).
    auto item = [&](int id, int cupom, int empresa, const char* qtd, const char* preco) {
        Exec(QStringLiteral("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, ID_CFOP) "
                            "VALUES (%1, %2, %3, 0, %4, %5, 0, '5.102')").arg(id).arg(cupom).arg(empresa).arg(qtd, preco));
    };
    item(1, 1, 1, "2", "20");
    item(2, 1, 1, "3", "20");
    item(3, 1, 2, "10", "50");
    item(4, 2, 1, "4", "20");
    // Runs after the items, which the totals are made from, and once for each company, because
    // receipt 1 of company 2 is a separate document.
    Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {1, 2}));
    Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {1}, 2));
    auto pagamento = [&](int id, int cupom, int empresa, int tipo, const char* valor) {
        Exec(QStringLiteral("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (%1, %2, %3, %4, %5)")
                 .arg(id).arg(cupom).arg(empresa).arg(tipo).arg(valor));
    };
    pagamento(1, 1, 1, 2, "30");
    // 90,00 handed over less 20,00 of change is 70,00; with the 30,00 by card that makes the
    // receipt's 100,00.
    pagamento(2, 1, 1, 1, "90");  // 70,00 with 20,00 of change
    pagamento(3, 1, 2, 1, "500");
    pagamento(4, 2, 1, 2, "80");
    auto a = Analisa();
    EXPECT_EQ(a->lblComprasTotal->text(), "R$ 100,00 | 001,0") << Mensagens().toStdString();
    // 2 + 3 pieces. The other company's ten would make it 15, the cancelled receipt's four 09.
    EXPECT_EQ(a->lblComprasTotalPecas->text(), "05");
    std::map<QString, Money> porTipo;
    TClientDataSet& r = *DMClient2->cdsCupom_ResumoPagto;
    // Adds up by description, trimmed of padding, so it doesn't matter how many rows a payment
    // type comes in. Comparing the whole map also catches a type that shouldn't be there.
    for (r.First(); !r.Eof(); r.Next()) porTipo[r.FieldByName("DESCRICAO").AsString().trimmed()] += r.FieldByName("VALORPAGTO").AsMoney();
    EXPECT_EQ(porTipo, (std::map<QString, Money>{{"CARTAO", Money::parse("30.00")}, {"DINHEIRO", Money::parse("70.00")}}));
}

}  // namespace
