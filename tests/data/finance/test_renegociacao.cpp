// Renegotiation of a range of instalments under a collection agreement, the copies it
// keeps, the control row's readings; and, on their own connections, another station
// inserting while a renegotiation runs and two stations reserving bank title numbers.
#include "tests/data/finance/TitulosFixture.h"

#include <QThread>
#include <QUuid>
#include <atomic>
#include <set>
#include <thread>

#include "data/DatabaseFile.h"
#include "data/Transacao.h"
#include "data/finance/TitulosComum.h"
#include "platform/Exceptions.h"

using namespace titulos_fixture;

namespace {

// Drives DMClient and DMClient2 as the application would, then reads the tables back with SQL to
// see which rows were replaced, copied, linked or left alone. SetUp prepares the database named by
// the test parameter, documento120 fills it and keeps the row identifiers in the three containers,
// and renegocia replaces instalments 3 to 5 with fixed amounts, so documento120 has to run first.
// The identifier of the single control row then leads from the new instalments to their copies.
// The two tests with a second station start a thread that opens its own connection, and compare
// what both sides wrote after joining it.
class Renegociacao : public ::testing::TestWithParam<TestDatabase::Where>, public TitulosBase {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before Prepara, and the test body is not run, but Google
        // Test still calls TearDown, so Encerra is also reached with nothing prepared.
        if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "sem servidor Firebird de teste";
        Prepara(GetParam());
    }
    void TearDown() override { Encerra(); }

    // Instalments 1 to 6 of document 120 of the client, 3 and 4 of another client's, and 3 and
    // 4 of the client's receipt and buffet order that carry the same number.
    void documento120()
    {
        // Due dates run from 10/01/2026 to 10/06/2026 and values from 101.00 to 106.00. As no two
        // values are equal, a copy taken from the wrong instalment shows up by its amount.
        for (int p = 1; p <= 6; ++p) {
            Receber r;
            r.numNota = 120;
            r.parcela = p;
            r.parcelaDe = 6;
            r.vencimento = QDate(2026, p, 10);
            r.valor = QString("%1.00").arg(100 + p);
            parcelas[p] = receber(r);
        }
        // These rows share the number and the instalment numbers of the range and differ by
        // client, so a renegotiation that forgot to filter by client would remove them.
        for (int p : {3, 4}) {
            Receber r;
            r.numNota = 120;
            r.cliente = kOutroCliente;
            r.parcela = p;
            r.parcelaDe = 6;
            outroCliente << receber(r);
        }
        // Here the document type is what keeps the rows out of the range: a filter on client,
        // number and instalment alone would catch these four too.
        for (const char* tipo : {"C", "P"})
            for (int p : {3, 4}) {
                Receber r;
                r.numNota = 120;
                r.tipo = tipo;
                r.parcela = p;
                r.parcelaDe = 4;
                outroDocumento << receber(r);
            }
    }
    bool renegocia(int total, QDate primeiro = QDate(2027, 1, 31))
    {
        // Instalments 3 to 5 become `total` new ones of 300.00 each. The last three amounts are
        // parts of that 300.00 and not additions to it: 10.00 of interest, 20.00 of fees and 5.00
        // of other costs leave 265.00 as the instalment's value.
        return DMClient->RenegociarVencimentos(kCliente, 1, kVendedor, 120, 3, 5, total, "L", "REN-120",
                                               QDateTime(primeiro, QTime(0, 0)), Money(300), kAgencia, Money(10), Money(20),
                                               Money(5));
    }
    // A table name cannot be bound as a parameter, so it is pasted into the statement; callers
    // pass literals.
    int naTabela(const char* tabela) { return conta(QString("select count(*) from %1").arg(tabela)); }

    // Maps the instalment number to the row's ID. Reading a number that was not filled in would
    // quietly insert 0 and give a query that finds nothing, so documento120 comes before any
    // lookup.
    std::map<int, int> parcelas;
    // Identifiers of the rows that must survive a renegotiation. documento120 appends to both
    // lists, so they have to be cleared before it is called again in the same test.
    QList<int> outroCliente;
    QList<int> outroDocumento;
};

using RenegociacaoLocal = Renegociacao;

TEST_P(RenegociacaoLocal, ReplacesTheRangeByNewInstalmentsUnderOneAgreement)
{
    if (GetParam() == TestDatabase::Where::Server) GTEST_SKIP() << "coberto no banco embutido";
    documento120();
    // Instalment 4 owes 30,00 of collection fees besides its value.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_HONORARIOS = 30 where ID = ?", {parcelas[4]});
    ASSERT_TRUE(renegocia(4)) << dialogs->texts().join('|').toStdString();

    // There is no WHERE because the control table should hold a single row after one
    // renegotiation; the count further down confirms it.
    const QVariantList controle = linha("select ID, CAIXA_OU_BANCO, PARC_INIC_AMORT, PARC_FIM_AMORT, QUANT_PARC_REFIN, "
                                        "VALOR_PRESTACAO, DESFEITO, PRIMEIRO_VENCIMENTO from LANCTO_A_REC_CONTRREFI");
    ASSERT_FALSE(controle.isEmpty());
    // The control row's ID ties everything together: the new instalments and the copies both carry
    // it in ID_REFINANCIAMENTO.
    const int R = controle.value(0).toInt();
    EXPECT_EQ(controle.value(1).toString(), "X");
    EXPECT_EQ(controle.value(2).toInt(), 3);
    EXPECT_EQ(controle.value(3).toInt(), 5);
    EXPECT_EQ(controle.value(4).toInt(), 4);
    // 300.00 less 10.00, 20.00 and 5.00: the control row records the bare value, without the
    // charges.
    EXPECT_EQ(dinheiro(controle.value(5)), "265.00");
    EXPECT_EQ(controle.value(6).toString().trimmed(), "N");
    EXPECT_EQ(naTabela("LANCTO_A_REC_CONTRREFI"), 1);

    // The new instalments: 1 to 4 of 4, each month counted from the first due date.
    const auto novas = linhas("select ID, PARCELA, PARCELA_DE, VALOR, TOTAL_JUROS, TOTAL_HONORARIOS, TOTAL_OUTROS, "
                              "DT_VENCIMENTO, ID_REFINANCIAMENTO, VALOR_ORIGINAL, MES_ANO_REAJUSTE, DT_EMISSAO, NUM_DOCUMENTO "
                              "from LANCAMENTO_A_RECEBER where ID_CLIENTE = ? and NUM_NOTA = 120 and ID_REFINANCIAMENTO = ? "
                              "order by PARCELA",
                              {kCliente, R});
    // This has to stop the test on a mismatch, since the loop below indexes four rows.
    ASSERT_EQ(novas.size(), 4);
    // The first date falls on a 31st to tell the two ways of counting apart. One month after 31/01
    // is cut to 28/02, and two months after it is 31/03; stepping on from 28/02 would give 28/03
    // instead.
    const QDate vencimentos[] = {QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31), QDate(2027, 4, 30)};
    // Kept in instalment order and later compared with links sorted by instalment ID, so the check
    // also expects the identifiers to rise with the instalment number.
    QList<int> idsNovas;
    for (int k = 0; k < 4; ++k) {
        const QVariantList& n = novas[k];
        idsNovas << n.value(0).toInt();
        EXPECT_EQ(n.value(1).toInt(), k + 1);
        EXPECT_EQ(n.value(2).toInt(), 4);
        // Value and charges are stored apart: 265.00 + 10.00 + 20.00 + 5.00 makes the 300.00 that
        // was agreed.
        EXPECT_EQ(dinheiro(n.value(3)), "265.00");
        EXPECT_EQ(dinheiro(n.value(4)), "10.00");
        EXPECT_EQ(dinheiro(n.value(5)), "20.00");
        EXPECT_EQ(dinheiro(n.value(6)), "5.00");
        EXPECT_EQ(n.value(7).toDate(), vencimentos[k]);
        EXPECT_EQ(dinheiro(n.value(9)), "265.00");
        // The adjustment month and the issue date belong to 25/05/2026 while the due dates lie in
        // 2027, so taking either from the due date would fail here.
        EXPECT_EQ(n.value(10).toString().trimmed(), "05/2026");
        EXPECT_EQ(n.value(11).toDate(), QDate(2026, 5, 25));
        EXPECT_EQ(n.value(12).toString(), "REN-120");
    }

    // Copies of 3 to 5, the originals gone.
    const auto copias = linhas("select ID_LANCTO, PARCELA, PARCELA_DE, VALOR, TOTAL_HONORARIOS from LANCTO_A_REC_REFINAN "
                               "where ID_REFINANCIAMENTO = ? order by PARCELA",
                               {R});
    ASSERT_EQ(copias.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // ID_LANCTO keeps the identifier the instalment had before it was deleted, which is the
        // way back from a copy to its original.
        EXPECT_EQ(copias[i].value(0).toInt(), parcelas[3 + i]);
        EXPECT_EQ(copias[i].value(1).toInt(), 3 + i);
        EXPECT_EQ(copias[i].value(2).toInt(), 6);
        // For i = 0, 1 and 2 this expects 103.00, 104.00 and 105.00, the values given by
        // documento120.
        EXPECT_EQ(dinheiro(copias[i].value(3)), QString("%1.00").arg(103 + i));
        // Each copy keeps what its instalment owed, the fees too.
        EXPECT_EQ(dinheiro(copias[i].value(4)), 3 + i == 4 ? "30.00" : "0.00");
    }
    for (int p : {3, 4, 5}) EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID = ?", {parcelas[p]}), 0);
    // Untouched: 1, 2 and 6 with their old PARCELA_DE, and the other client's.
    for (int p : {1, 2, 6})
        EXPECT_EQ(linha("select PARCELA_DE, VALOR from LANCAMENTO_A_RECEBER where ID = ?", {parcelas[p]}).value(0).toInt(), 6);
    // The whole point of the look-alike rows: each must still be there under its old identifier.
    for (int id : outroCliente) EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID = ?", {id}), 1);
    for (int id : outroDocumento) EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID = ?", {id}), 1);

    // One agreement, and four links carrying their rows' own identifiers.
    const QVariantList acordo = linha("select ID, ID_EMPRESA_COBRANCA, ID_USUARIO from COBRANCA_ACORDO");
    EXPECT_EQ(naTabela("COBRANCA_ACORDO"), 1);
    EXPECT_EQ(acordo.value(1).toInt(), kAgencia);
    const auto links = linhas("select ID_LANCAMENTO_A_RECEBER, ID_COBRANCA_ACORDO, SALDO_COBRADO, ID_EMPRESA_COBRANCA "
                              "from COBRANCA_LANCAMENTO_A_RECEBER order by ID_LANCAMENTO_A_RECEBER");
    ASSERT_EQ(links.size(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(links[k].value(0).toInt(), idsNovas[k]);
        EXPECT_EQ(links[k].value(1).toInt(), acordo.value(0).toInt());
        // The link records the full 300.00, charges included, and not the 265.00 held in VALOR.
        EXPECT_EQ(dinheiro(links[k].value(2)), "300.00");
        EXPECT_EQ(links[k].value(3).toInt(), kAgencia);
    }

    // The balance fields show the whole amount as open.
    ASSERT_TRUE(DMClient2->SelecionarAcordoContasAReceber_Periodo("DT_EMISSAO", QDate(2026, 5, 25), QDate(2026, 5, 25), {},
                                                                  " order by LANCAMENTO_A_RECEBER.PARCELA", "NOME"));
    // A reference to the module's own data set, which holds the rows of the selection just made.
    TClientDataSet& ac = *DMClient2->cdsContas_Acordo;
    EXPECT_EQ(ac.RecordCount(), 4);
    EXPECT_EQ(ac.FieldByName("xTotalAPagar").AsMoney(), Money(300));
    EXPECT_EQ(ac.FieldByName("xSaldoAPagar").AsMoney(), Money(300));
    EXPECT_EQ(ac.FieldByName("NR_ACORDO").AsInteger(), acordo.value(0).toInt());

    // The window went through the dialog service and was closed.
    EXPECT_TRUE(dialogs->progress.contains("shown:Mensagem"));
    // The close must be the very last progress event, so nothing may reopen the window or leave it
    // up.
    EXPECT_EQ(dialogs->progress.last(), "closed:Mensagem");
    EXPECT_TRUE(dialogs->progressTexts.contains("Mensagem: Renegociando a parcela: 4"));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();

    // The copies are read back by the refinancing's identifier.
    ASSERT_TRUE(DMClient2->SelecionaLanctoRecRefinanciamento(R));
    // Three copies for the three replaced instalments, whatever the number of new ones, which is
    // four here.
    EXPECT_EQ(DMClient2->cdsLANCTO_A_REC_REFINAN->RecordCount(), 3);
    ASSERT_TRUE(DMClient2->Selecionar_Controle_Refinanciado(1, kCliente));
    EXPECT_EQ(DMClient2->cdsLancto_a_rec_contrrefi->FieldByName("NUM_NOTA").DisplayLabel(), QString::fromUtf8("Nº Contrado Venda"));
    // With a single refinancing in the database the highest identifier is R itself.
    EXPECT_EQ(DMClient2->SelecionaMaxRefinanciamento(), R);
}

// The new instalments of a renegotiation owe their whole 300,00 (265,00 + 10,00 of interest +
// 20,00 of fees + 5,00 of collection costs) wherever a balance is read: the title routines
// count and list them for it, and an anticipation would send it.
TEST_P(RenegociacaoLocal, TheNewInstalmentsAreOwedWholeByTheTitleAndAnticipationBalances)
{
    documento120();
    ASSERT_TRUE(renegocia(2)) << dialogs->texts().join('|').toStdString();
    double n = 0;
    Money saldo;
    // The period takes in both new due dates, 31/01/2027 and 28/02/2027. The originals of document
    // 120 fall due in 2026 and stay outside, so the sum is 2 x 300.00 = 600.00.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_PeriodoValores(QDate(2027, 1, 1), QDate(2027, 2, 28),
                                                                       SqlFragment(" and LANCAMENTO_A_RECEBER.NUM_NOTA = 120"),
                                                                       n, saldo));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(saldo, Money(600));
    ASSERT_TRUE(DMClient2->SelecionarLanctoRecTitulos_Periodo(QDate(2027, 1, 1), QDate(2027, 2, 28),
                                                              SqlFragment(" and LANCAMENTO_A_RECEBER.NUM_NOTA = 120"), "NOME"));
    TClientDataSet& t = *DMClient2->cdsLanctoARecTitulos;
    ASSERT_EQ(t.RecordCount(), 2);
    // A balance read from VALOR alone would give 265.00 here.
    for (t.First(); !t.Eof(); t.Next()) EXPECT_EQ(t.FieldByName("xSaldo").AsMoney(), Money(300));
    // No period is passed this time, and instalments 1, 2 and 6 still carry number 120, so the
    // refinancing identifier is what narrows the result to the two new rows.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_A_Receber_ANT(
        SqlFragment(" and LANCAMENTO_A_RECEBER.NUM_NOTA = 120 and LANCAMENTO_A_RECEBER.ID_REFINANCIAMENTO > 0"), {}));
    TClientDataSet& a = *DMClient2->cdsConsulta_A_Receber_ANT;
    ASSERT_EQ(a.RecordCount(), 2);
    for (a.First(); !a.Eof(); a.Next()) {
        EXPECT_EQ(a.FieldByName("xSaldoAPagar").AsMoney(), Money(300));
        EXPECT_EQ(a.FieldByName("xSaldado").AsString(), "Não");
    }
}

TEST_P(RenegociacaoLocal, TheReplacedInstalmentsTakeTheirCollectionLinks)
{
    if (GetParam() == TestDatabase::Where::Server) GTEST_SKIP() << "coberto no banco embutido";
    documento120();
    // Instalments 2 to 5 were handed to the agency; 2 is not renegotiated.
    for (int p : {2, 3, 4, 5})
        exec("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
             "DATA_COBRANCA, SALDO_COBRADO, ID_USUARIO) values (?, ?, 1, '2026-05-01', 100, 1)",
             {kAgencia, parcelas[p]});
    ASSERT_TRUE(renegocia(2)) << dialogs->texts().join('|').toStdString();
    // Counts links whose instalment no longer exists. Deleting instalments 3 to 5 without their
    // links would leave three of them.
    EXPECT_EQ(conta("select count(*) from COBRANCA_LANCAMENTO_A_RECEBER C where not exists (select 1 from LANCAMENTO_A_RECEBER L "
                    "where L.ID = C.ID_LANCAMENTO_A_RECEBER and L.ID_EMPRESA = C.ID_EMPRESA)"),
              0);
    // Instalment 2 lies just outside the range, so its link must remain.
    EXPECT_EQ(conta("select count(*) from COBRANCA_LANCAMENTO_A_RECEBER where ID_LANCAMENTO_A_RECEBER = ?", {parcelas[2]}), 1);
    EXPECT_EQ(conta("select count(*) from COBRANCA_LANCAMENTO_A_RECEBER where ID_COBRANCA_ACORDO is not null"), 2);
}

TEST_P(RenegociacaoLocal, NoNewInstalmentsWritesTheAgreementOnly)
{
    if (GetParam() == TestDatabase::Where::Server) GTEST_SKIP() << "coberto no banco embutido";
    documento120();
    // With no new instalments the range is still copied and removed: this is not a call that does
    // nothing.
    ASSERT_TRUE(renegocia(0));
    EXPECT_EQ(naTabela("COBRANCA_ACORDO"), 1);
    EXPECT_EQ(naTabela("COBRANCA_LANCAMENTO_A_RECEBER"), 0);
    EXPECT_EQ(naTabela("LANCTO_A_REC_REFINAN"), 3);
    // Six instalments less the three replaced leave 1, 2 and 6. The type filter keeps the client's
    // receipt and order rows out of the count.
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID_CLIENTE = ? and NUM_NOTA = 120 and TIPO_LANCAMENTO = 'L'", {kCliente}), 3);
}

TEST_P(RenegociacaoLocal, AFailureChangesNothing)
{
    if (GetParam() == TestDatabase::Where::Server) GTEST_SKIP() << "coberto no banco embutido";
    documento120();
    // The exception has to exist before a trigger can name it, hence two statements in this order.
    exec("create exception E_TESTE_PARCELA 'parcela recusada'");
    // Only a new instalment has a refinancing identifier above zero, so this fails on number 3 of
    // the four new ones. The run breaks after the control row is written, which proves that
    // everything is undone together.
    exec("create trigger TR_TESTE_PARCELA for LANCAMENTO_A_RECEBER active before insert position 99 as begin "
         "if (new.ID_REFINANCIAMENTO > 0 and new.PARCELA = 3) then exception E_TESTE_PARCELA; end");
    EXPECT_FALSE(renegocia(4));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Renegociar vencimentos\":"));
    // The progress window must close on the failing path as well.
    EXPECT_EQ(dialogs->progress.last(), "closed:Mensagem");
    // All six are back, including 3 to 5, which the renegotiation replaces.
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID_CLIENTE = ? and NUM_NOTA = 120 and TIPO_LANCAMENTO = 'L'", {kCliente}), 6);
    for (const char* t : {"LANCTO_A_REC_CONTRREFI", "LANCTO_A_REC_REFINAN", "COBRANCA_ACORDO", "COBRANCA_LANCAMENTO_A_RECEBER"})
        EXPECT_EQ(naTabela(t), 0) << t;

    // A control row that cannot be written stops it before anything else is written.
    exec("drop trigger TR_TESTE_PARCELA");
    // The first trigger is dropped beforehand so that the failure can only come from the control
    // row.
    exec("create trigger TR_TESTE_CONTROLE for LANCTO_A_REC_CONTRREFI active before insert position 99 as begin "
         "exception E_TESTE_PARCELA; end");
    // Without this the message of the first failure would still be in the list and spoil the count
    // of one below.
    dialogs->clear();
    EXPECT_FALSE(renegocia(4));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Gravar Controle de Refinanciamento.\":"));
    // One failure gives one message: the caller must not add its own error on top of the one about
    // the control row.
    EXPECT_EQ(int(dialogs->shown.size()), 1);
    EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID_CLIENTE = ? and NUM_NOTA = 120 and TIPO_LANCAMENTO = 'L'", {kCliente}), 6);
    for (const char* t : {"LANCTO_A_REC_REFINAN", "COBRANCA_ACORDO", "COBRANCA_LANCAMENTO_A_RECEBER"}) EXPECT_EQ(naTabela(t), 0) << t;
}

TEST_P(RenegociacaoLocal, AnInstalmentWithPaymentsInTheRangeRefusesItAndNothingIsWritten)
{
    if (GetParam() == TestDatabase::Where::Server) GTEST_SKIP() << "coberto no banco embutido";
    // Each case marks instalment 4 as paid by one sign alone (its totals, or a payment row), to
    // show the refusal reads both: the paid total and the payments disagree on purpose, the
    // check of the database at the end is left out.
    korva::test::DesligaInvariantes();
    struct Caso {
        const char* nome;
        const char* pagamento;  // what marks instalment 4 as paid
    };
    // The first case changes only the totals of the instalment, the second only adds a payment
    // row, so a refusal that looked at one source would miss the other case.
    const Caso casos[] = {
        {"totais", "update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 40, QTD_PAGTOS = 1 where ID = ?"},
        {"linha de pagamento", "insert into LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                               "ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) "
                               "values (?, 1, 1, 1, 1, 0, 0, '2026-05-20', 40)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts over. Payments go before the instalments they point at, and the
        // control, copy and agreement tables are not emptied because a refused run must have left
        // them without rows.
        exec("delete from LANCAMENTO_A_RECEBER_PG");
        exec("delete from LANCAMENTO_A_RECEBER");
        parcelas.clear();
        outroCliente.clear();
        outroDocumento.clear();
        dialogs->clear();
        documento120();
        exec(c.pagamento, {parcelas[4]});
        EXPECT_FALSE(renegocia(4));
        // The message names instalment 4 alone; 3 and 5 are in the range but have no payment.
        EXPECT_TRUE(dialogs->sawText("Atenção...\nParcela(s) com pagamento neste intervalo: 4.\nEstorne os pagamentos ou "
                                     "renegocie somente as parcelas em aberto. Nada foi renegociado."))
            << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER where ID_CLIENTE = ? and NUM_NOTA = 120 and TIPO_LANCAMENTO = 'L'",
                        {kCliente}),
                  6);
        // The first letter of the statement tells the cases apart: an insert leaves one payment
        // row, which the refusal must keep, and an update leaves none.
        EXPECT_EQ(conta("select count(*) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {parcelas[4]}),
                  c.pagamento[0] == 'i' ? 1 : 0);
        for (const char* t : {"LANCTO_A_REC_CONTRREFI", "LANCTO_A_REC_REFINAN", "COBRANCA_ACORDO", "COBRANCA_LANCAMENTO_A_RECEBER"})
            EXPECT_EQ(naTabela(t), 0) << t;
    }
}

// A new instalment owes 300,00: 265,00 of value, 10,00 of interest, 20,00 of fees and 5,00 of
// costs. Summing its payments again keeps those charges and adds the payments' own.
TEST_P(RenegociacaoLocal, RecalculatingANewInstalmentsTotalsKeepsItsCharges)
{
    if (GetParam() == TestDatabase::Where::Server) GTEST_SKIP() << "coberto no banco embutido";
    documento120();
    ASSERT_TRUE(renegocia(4)) << dialogs->texts().join('|').toStdString();
    // conta returns the first column as a number, so it also serves to fetch an identifier, not
    // just a count.
    const int R = conta("select ID from LANCTO_A_REC_CONTRREFI");
    const int id = conta("select ID from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = ? and PARCELA = 1", {R});
    const int outra = conta("select ID from LANCAMENTO_A_RECEBER where ID_REFINANCIAMENTO = ? and PARCELA = 2", {R});
    // What is still owed, worked out from the stored totals: 265.00 + 10.00 + 0.00 + 5.00 + 20.00
    // - 0.00 - 0.00 = 300.00 for a new instalment.
    auto deve = [this](int i) {
        return dinheiro(linha("select VALOR + TOTAL_JUROS + TOTAL_MULTA + TOTAL_OUTROS + TOTAL_HONORARIOS - TOTAL_DESCONTO - "
                              "TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?",
                              {i})
                            .value(0));
    };
    // Interest, fees and other costs in that order, joined in one text so that a single comparison
    // shows which of them moved.
    auto encargos = [this](int i) {
        const QVariantList l = linha("select TOTAL_JUROS, TOTAL_HONORARIOS, TOTAL_OUTROS from LANCAMENTO_A_RECEBER where ID = ?", {i});
        return dinheiro(l.value(0)) + "|" + dinheiro(l.value(1)) + "|" + dinheiro(l.value(2));
    };
    // "Recalcular" with no payment.
    ASSERT_TRUE(DMClient2->RecalcularTotaisLancamento_A_Receber(outra));
    EXPECT_EQ(deve(outra), "300.00");
    EXPECT_EQ(encargos(outra), "10.00|20.00|5.00");
    // A payment of 103,00 with 3,00 of late interest of its own: 200,00 still owed.
    exec("insert into LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
         "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS) values (?, 1, 1, 1, 1, 0, 0, '2027-02-10', 103, 3)",
         {id});
    ASSERT_TRUE(DMClient2->RecalcularTotaisLancamento_A_Receber(id));
    EXPECT_EQ(deve(id), "200.00");
    // 10.00 agreed in the renegotiation plus 3.00 from the payment; the other two charges do not
    // change.
    EXPECT_EQ(encargos(id), "13.00|20.00|5.00");
    // Reversed: the whole 300,00 owed again.
    exec("delete from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {id});
    // The 3.00 has to leave together with its payment. A recalculation that started from the
    // current total would keep 13.00 of interest and show 303.00 owed.
    ASSERT_TRUE(DMClient2->RecalcularTotaisLancamento_A_Receber(id));
    EXPECT_EQ(deve(id), "300.00");
    // Renegotiated once more, the copies keep the charges as the instalment's own.
    ASSERT_TRUE(DMClient->RenegociarVencimentos(kCliente, 1, kVendedor, 120, 1, 2, 1, "L", "REN-120",
                                                QDateTime(QDate(2027, 6, 30), QTime(0, 0)), Money(600), kAgencia, Money(), Money(),
                                                Money()))
        << dialogs->texts().join('|').toStdString();
    // ENCARGO_JUROS must be 10 and not 13, since the reversed payment left nothing behind. The
    // count is limited to these two identifiers because document 120 also still has its old
    // instalments 1 and 2, within the same range.
    EXPECT_EQ(conta("select count(*) from LANCTO_A_REC_REFINAN where ID_LANCTO in (?, ?) and ENCARGO_JUROS = 10 and "
                    "ENCARGO_HONORARIOS = 20 and ENCARGO_OUTROS = 5 and TOTAL_HONORARIOS = 20",
                    {id, outra}),
              2);
}

TEST_P(RenegociacaoLocal, TotalPaidOfTheRefinancedInstalments)
{
    if (GetParam() == TestDatabase::Where::Server) GTEST_SKIP() << "coberto no banco embutido";
    documento120();
    ASSERT_TRUE(renegocia(4));
    const int R = conta("select ID from LANCTO_A_REC_CONTRREFI");
    // Nothing has been paid yet, and the next line asks for a refinancing that does not exist:
    // both give zero, not an error.
    EXPECT_EQ(DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(R), Money());
    EXPECT_EQ(DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(R + 100), Money());
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 150 where ID_REFINANCIAMENTO = ? and PARCELA = 1", {R});
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    EXPECT_EQ(DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(R), Money(150));
}

// Another station keeps inserting receivables and agreements on its own connection while
// the renegotiation runs: the links still carry this run's own rows.
TEST_P(Renegociacao, LinksCarryThisRunsIdentifiersWhileAnotherStationInserts)
{
    // The rows are in place before the other thread starts, so the fixture's own inserts do not
    // compete with it.
    documento120();
    std::atomic<bool> parar{false}, comecou{false};
    std::atomic<int> inseridas{0};
    QString erro;
    // Copied to locals so that the thread does not reach into the fixture's database object. It
    // captures them by reference, and they outlive it because it is joined in this function.
    const QString location = db->location(), user = db->user(), password = db->password();
    std::thread outra([&] {
        // Qt registers connections by name for the whole process, so a unique name avoids
        // replacing one that is in use.
        const QString nome = "estacao2_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // A Qt connection may only be used by the thread that created it, so it is opened
            // here. The enclosing block destroys it and its queries before removeDatabase, which
            // needs no user of the connection left.
            QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
            if (!c.open()) erro = c.lastError().text();
            // Goes on until told to stop and at least four pairs are in, so there are foreign rows
            // even when the renegotiation ends quickly.
            while (erro.isEmpty() && (!parar || inseridas < 4)) {
                c.transaction();
                QSqlQuery q(c);
                // The second insert runs only if the first worked, and both share a transaction.
                // User 2 signs the rows, which later separates this agreement from that of user 1.
                const bool ok =
                    q.exec(QString("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                                   "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, "
                                   "VALOR, ID_REFINANCIAMENTO) values (1, %1, 1, 0, 2, 'M', 777, 1, 1, '2026-05-25', "
                                   "'2026-07-01', 10, 0)")
                               .arg(kOutroCliente))
                    && q.exec(QString("insert into COBRANCA_ACORDO (ID_EMPRESA_COBRANCA, ID_EMPRESA, DATA_ACORDO, ID_USUARIO) "
                                      "values (%1, 1, current_timestamp, 2)")
                                  .arg(kAgencia));
                if (!ok) {
                    erro = q.lastError().text();
                    c.rollback();
                    break;
                }
                // Committing each pair keeps new identifiers appearing in both tables during the
                // renegotiation. Code that took the highest identifier as its own would pick up
                // one of these.
                c.commit();
                ++inseridas;
                // Set after the first commit; the main thread waits for it, so the renegotiation
                // does not start before the other station is at work.
                comecou = true;
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    while (!comecou && erro.isEmpty()) QThread::msleep(5);
    // The result is kept and checked later: a failed ASSERT here would return with the thread
    // still joinable, which ends the program.
    const bool ok = renegocia(6);
    parar = true;
    outra.join();
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    ASSERT_TRUE(ok) << dialogs->texts().join('|').toStdString();
    ASSERT_GT(inseridas.load(), 0);

    const int R = conta("select ID from LANCTO_A_REC_CONTRREFI");
    const int acordo = conta("select ID from COBRANCA_ACORDO where ID_USUARIO = 1");
    EXPECT_EQ(conta("select count(*) from COBRANCA_ACORDO where ID_USUARIO = 1"), 1);
    // The left join keeps a link whose instalment does not exist, with nulls beside it, so it
    // fails the checks instead of vanishing from the result.
    const auto links = linhas("select L.ID_LANCAMENTO_A_RECEBER, L.ID_COBRANCA_ACORDO, R.ID_REFINANCIAMENTO, R.PARCELA "
                              "from COBRANCA_LANCAMENTO_A_RECEBER L left join LANCAMENTO_A_RECEBER R on "
                              "(R.ID = L.ID_LANCAMENTO_A_RECEBER and R.ID_EMPRESA = L.ID_EMPRESA) order by R.PARCELA");
    ASSERT_EQ(links.size(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(links[k].value(1).toInt(), acordo);
        EXPECT_EQ(links[k].value(2).toInt(), R) << "the link points at another station's instalment";
        // Ordered by instalment number, the links must cover 1 to 6 once each.
        EXPECT_EQ(links[k].value(3).toInt(), k + 1);
    }
}

// Two stations reserving title numbers of one account at once get disjoint ranges.
TEST_P(Renegociacao, TwoStationsReservingTitleNumbersGetDisjointRanges)
{
    // Each station asks 40 times for 3 numbers, 120 in all, so both together use up 240.
    constexpr int kVezes = 40, kQuantos = 3;
    std::vector<int> daOutra;
    QString erro;
    std::atomic<bool> pronta{false};
    const QString location = db->location(), user = db->user(), password = db->password();
    std::thread outra([&] {
        const QString nome = "estacao2_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
            if (!c.open()) erro = c.lastError().text();
            // Raised once connecting is over, so that the two loops overlap, and raised after a
            // failed open too, or the main thread would wait forever.
            pronta = true;
            for (int i = 0; i < kVezes && erro.isEmpty(); ++i) {
                int primeiro = 0;
                if (!nosso_numero::Reserva(c, kConta, kQuantos, primeiro, erro)) break;
                // Only the first number is stored; the range is that number and the two after it.
                daOutra.push_back(primeiro);
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    while (!pronta) QThread::msleep(1);
    std::vector<int> destas;
    for (int i = 0; i < kVezes; ++i) {
        int primeiro = 0;
        ASSERT_TRUE(DMClient2->ReservarNossoNumero(kConta, kQuantos, primeiro)) << dialogs->texts().join('|').toStdString();
        destas.push_back(primeiro);
    }
    // daOutra and erro belong to the other thread until it is joined.
    outra.join();
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    ASSERT_EQ(int(daOutra.size()), kVezes);

    std::set<int> numeros;
    // Gathers the numbers of both stations. insert reports false in `second` for a number already
    // present, so an overlap is named by its exact number.
    for (const auto* lista : {&destas, &daOutra})
        for (int p : *lista)
            for (int n = p; n < p + kQuantos; ++n) EXPECT_TRUE(numeros.insert(n).second) << "número repetido: " << n;
    EXPECT_EQ(int(numeros.size()), 2 * kVezes * kQuantos);
    // 240 different numbers, the lowest 11 and the highest 250, leave no room for a gap: the
    // ranges are disjoint and also run on without holes from the account's starting 10.
    EXPECT_EQ(*numeros.begin(), 11);
    EXPECT_EQ(*numeros.rbegin(), 10 + 2 * kVezes * kQuantos);
    // The counter stored in the account must end on the last number given out, 250.
    EXPECT_EQ(conta("select ULTIMO_NOSSO_NUMERO from BANCO_CONTA where ID = ?", {kConta}), 10 + 2 * kVezes * kQuantos);
}

// Only the tests declared under Renegociacao run on both databases; the lambda supplies the
// readable end of each test name.
INSTANTIATE_TEST_SUITE_P(Estacoes, Renegociacao, ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server),
                         [](const auto& i) { return std::string(i.param == TestDatabase::Where::Embedded ? "Embutido" : "Servidor"); });
// Google Test matches by suite name, so the alias needs an instantiation of its own although the
// class is the same.
INSTANTIATE_TEST_SUITE_P(Local, RenegociacaoLocal, ::testing::Values(TestDatabase::Where::Embedded),
                         [](const auto&) { return std::string("Embutido"); });

}  // namespace
