// Deposits and anticipations of received cheques and of bank titles: days and interest,
// the term bands, one transaction per operation and per reversal, and the operation
// header dialog.
#include "tests/finance/DepositosFixture.h"

#include <QSqlQuery>

using namespace depositos_teste;
namespace da = DepositosAntecipacoes;

namespace {

// Gives the database tests their own suite name and adds nothing to the inherited fixture. The
// DepositosCalculo tests use plain TEST instead, so the pure arithmetic runs without any of that
// setup.
class Depositos : public DepositosTest {};

// Interest is value times monthly rate times days over 30, with the sign of the days dropped:
// 333.33 at 2.50 for 7 days is 8.33325 * 7 / 30 = 1.944, stored as 1.94. Five days past due costs
// the same as five days early, and only day zero is free.
TEST(DepositosCalculo, InterestIsOnTheDaysEitherSideOfTheDueDate)
{
    struct Caso { const char* valor; const char* taxa; int dias; const char* juros; };
    const Caso casos[] = {
        {"1000.00", "3.00", 30, "30.00"}, {"1000.00", "3.00", -5, "5.00"}, {"1000.00", "3.00", 45, "45.00"},
        {"1000.00", "3.00", -10, "10.00"}, {"1000.00", "3.00", 0, "0.00"}, {"333.33", "2.50", 7, "1.94"},
        {"500.00", "3.00", 20, "10.00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(da::Juros(Money::parse(c.valor), Money::parse(c.taxa), c.dias).toSqlText(2), c.juros)
            << c.valor << " " << c.taxa << " " << c.dias;
}

// Each band is 30 days wide and includes its upper limit, so 30 is still band 0 and 31 opens band
// 1. Overdue terms fall into band 0 along with the shortest ones, and band 7 has no upper limit:
// 211 and 900 both land there.
TEST(DepositosCalculo, TermsFallInTheirBands)
{
    struct Caso { int prazo; int faixa; };
    const Caso casos[] = {{-3, 0}, {0, 0}, {30, 0}, {31, 1}, {60, 1}, {61, 2}, {90, 2}, {91, 3}, {120, 3},
                          {121, 4}, {150, 4}, {151, 5}, {180, 5}, {181, 6}, {210, 6}, {211, 7}, {900, 7}};
    for (const Caso& c : casos) EXPECT_EQ(da::FaixaPrazo(c.prazo), c.faixa) << c.prazo;
    // The braces matter: SomaNaFaixa adds to what is already in the band, so the sums have to
    // start at zero.
    da::SomaFaixas s{};
    da::SomaNaFaixa(s, 30, Money(100));
    da::SomaNaFaixa(s, 31, Money(200));
    da::SomaNaFaixa(s, 211, Money(300));
    EXPECT_EQ(s[0], Money(100));
    EXPECT_EQ(s[1], Money(200));
    EXPECT_EQ(s[7], Money(300));
}

TEST(DepositosCalculo, MeanDiscountWithoutGrossShowsDots)
{
    // With a zero gross there is nothing to divide by, so a fixed text takes the place of a
    // percentage. Otherwise the figure is the discount over the gross: (1000 - 970) / 1000 gives
    // 3,00 %. A net equal to the gross is a real 0,00 %, not the dots.
    EXPECT_EQ(da::TextoDesagioMedio(Money(), Money()), "0...");
    EXPECT_EQ(da::TextoDesagioMedio(Money(1000), Money(970)), "3,00 %");
    EXPECT_EQ(da::TextoDesagioMedio(Money(1000), Money(1000)), "0,00 %");
    // A zero gross gives a zero discount even when the net is 5, not minus 5.
    EXPECT_EQ(da::Desagio(Money(), Money(5)), Money());
}

TEST_F(Depositos, AnticipatingChequesStoresDaysAndInterestWithTheirFlags)
{
    // Against the operation date of 10 March, 9 April is 21 + 9 = 30 days ahead and 5 March is 5
    // days behind. One call therefore covers both signs.
    const int a = chequeEm(QDate(2026, 4, 9), "1000.00", 1);
    const int b = chequeEm(QDate(2026, 3, 5), "1000.00", 2);
    ASSERT_TRUE(da::AntecipaCheques({a, b}, kConta, QDate(2026, 3, 10), Money::parse("3.00")));
    EXPECT_EQ(value("select DIAS from CHEQUE_EXTERNO_ANTECIPADO where ID_CHEQUE_EXTERNO = ?", {a}).toInt(), 30);
    EXPECT_EQ(dinheiro("select VALOR_JUROS from CHEQUE_EXTERNO_ANTECIPADO where ID_CHEQUE_EXTERNO = ?", {a}), "30.00");
    // The stored days keep their sign although the interest beside them is positive, so a row
    // still tells an overdue cheque from one not yet due.
    EXPECT_EQ(value("select DIAS from CHEQUE_EXTERNO_ANTECIPADO where ID_CHEQUE_EXTERNO = ?", {b}).toInt(), -5);
    EXPECT_EQ(dinheiro("select VALOR_JUROS from CHEQUE_EXTERNO_ANTECIPADO where ID_CHEQUE_EXTERNO = ?", {b}), "5.00");
    // Account, user and rate are joined into one string so that a single comparison checks all
    // three columns.
    EXPECT_EQ(value("select ID_BANCO_CONTA || '/' || ID_USUARIO || '/' || TAXA_JUROS from CHEQUE_EXTERNO_ANTECIPADO "
                    "where ID_CHEQUE_EXTERNO = ?", {a}).toString(), "11/1/3.00");
    EXPECT_EQ(flag(a, "CH_ANTECIPADO"), "S");
    EXPECT_EQ(flag(b, "CH_ANTECIPADO"), "S");
    // Anticipating sets its own flag and leaves the deposit flag alone; the two states are
    // recorded separately.
    EXPECT_EQ(flag(a, "CH_DEPOSITADO"), "N");
}

TEST_F(Depositos, AFailureAfterTwoOfThreeRowsLeavesNoFlagAndNoRow)
{
    // The same failure is run through both operations, deposit first. The second pass uses cheque
    // numbers 11 to 13, so its documents are distinct from the 1 to 3 that the first pass left
    // behind.
    for (const bool antecipa : {false, true}) {
        const int a = chequeEm(kHoje.addDays(40), "100.00", antecipa ? 11 : 1);
        const int b = chequeEm(kHoje.addDays(40), "100.00", antecipa ? 12 : 2);
        const int c = chequeEm(kHoje.addDays(40), "100.00", antecipa ? 13 : 3);
        falhaNaLinha(2);
        dialogs->clear();
        const bool ok = antecipa ? da::AntecipaCheques({a, b, c}, kConta, kHoje, Money(2))
                                 : da::DepositaCheques({a, b, c}, kConta, kHoje);
        EXPECT_FALSE(ok);
        // Both operations open their failure message with these same words, the deposit included.
        EXPECT_TRUE(dialogs->lastText().startsWith("Erro ao gravar Antecipação : \n")) << dialogs->lastText().toStdString();
        for (int id : {a, b, c}) {
            EXPECT_EQ(flag(id, "CH_DEPOSITADO"), "N");
            EXPECT_EQ(flag(id, "CH_ANTECIPADO"), "N");
        }
        // The rows written before the failure must be gone as well, which holds only if rows and
        // flags share one transaction that is rolled back as a whole.
        EXPECT_EQ(linhas("CHEQUE_EXTERNO_DEPOSITADO"), 0);
        EXPECT_EQ(linhas("CHEQUE_EXTERNO_ANTECIPADO"), 0);
        // The hook outlives the call that it made fail, so it is cleared before the next pass
        // creates and saves its own documents.
        DepositosAntecipacoes::antesDeCadaLinha = {};
    }
}

// Another station deposits, anticipates, pays or batches a document after this station's list:
// the operation takes none of the marked documents, and says so.
TEST_F(Depositos, ADocumentTakenAtAnotherStationAfterTheListIsNotTakenAgain)
{
    enum Operacao { Deposito, AntecipacaoCheque, AntecipacaoTitulo };
    struct Caso {
        Operacao operacao;
        const char* naOutra;  // what the other station did to the second document
    };
    // Either flag blocks either cheque operation: an anticipated cheque cannot be deposited, nor a
    // deposited one anticipated. A title is blocked by being fully paid or already anticipated.
    const Caso casos[] = {
        {Deposito, "update CHEQUE_EXTERNO set CH_ANTECIPADO = 'S' where ID = ?"},
        {Deposito, "update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = ?"},
        {AntecipacaoCheque, "update CHEQUE_EXTERNO set CH_ANTECIPADO = 'S' where ID = ?"},
        {AntecipacaoCheque, "update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = ?"},
        {AntecipacaoTitulo, "update LANCAMENTO_A_RECEBER set TOTAL_PAGO = VALOR where ID = ?"},
        {AntecipacaoTitulo, "update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ?"},
    };
    // The competing change goes through a connection of its own, so the operation meets it as it
    // would meet another station's work.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_depositos");
    // The counter runs on across the cases, so the first pair of cheques gets 21 and 22, the next
    // 23 and 24, and no number repeats.
    int numero = 20;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.naOutra);
        SCOPED_TRACE(int(c.operacao));
        int a = 0, b = 0;
        if (c.operacao == AntecipacaoTitulo) {
            a = receber(kHoje.addDays(30));
            b = receber(kHoje.addDays(30));
        } else {
            a = chequeEm(kHoje.addDays(30), "100.00", ++numero);
            b = chequeEm(kHoje.addDays(30), "100.00", ++numero);
        }
        QSqlQuery q(outra);
        q.prepare(QString::fromLatin1(c.naOutra));
        // Only the second document is changed. The first is still free and comes earlier in the
        // list, so the checks on it below show that one stale document holds back the good ones
        // too.
        q.addBindValue(b);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // A title received at the other station: with its payment row.
        if (c.operacao == AntecipacaoTitulo)
            for (const QString& pg : korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {b}))
                ASSERT_TRUE(q.exec(pg)) << q.lastError().text().toStdString();
        const int depositos = linhas("CHEQUE_EXTERNO_DEPOSITADO"), chequesAntecipados = linhas("CHEQUE_EXTERNO_ANTECIPADO"),
                  titulosAntecipados = linhas("LANCAMENTO_A_RECEBER_ANTECIPADO");
        dialogs->clear();
        // Starts as true so that an operation the switch does not handle would fail the refusal
        // check below instead of passing unnoticed.
        bool ok = true;
        switch (c.operacao) {
        case Deposito: ok = da::DepositaCheques({a, b}, kConta, kHoje); break;
        case AntecipacaoCheque: ok = da::AntecipaCheques({a, b}, kConta, kHoje, Money(2)); break;
        case AntecipacaoTitulo: ok = da::AntecipaTitulos({a, b}, kConta, kHoje, Money(2)); break;
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(dialogs->sawText("Este registro foi alterado em outra estação. Nada foi gravado"))
            << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(linhas("CHEQUE_EXTERNO_DEPOSITADO"), depositos);
        EXPECT_EQ(linhas("CHEQUE_EXTERNO_ANTECIPADO"), chequesAntecipados);
        EXPECT_EQ(linhas("LANCAMENTO_A_RECEBER_ANTECIPADO"), titulosAntecipados);
        if (c.operacao == AntecipacaoTitulo) {
            EXPECT_EQ(value("select ANTECIPADO from LANCAMENTO_A_RECEBER where ID = ?", {a}).toString().trimmed(), "N");
        } else {
            EXPECT_EQ(flag(a, "CH_DEPOSITADO"), "N");
            EXPECT_EQ(flag(a, "CH_ANTECIPADO"), "N");
        }
    }
}

TEST_F(Depositos, ReversingAllChequesWritesOneAuditRowPerChequeInOneTransaction)
{
    const int a = chequeEm(kHoje.addDays(10), "100.00", 1);
    const int b = chequeEm(kHoje.addDays(20), "200.00", 2);
    const int c = chequeEm(kHoje.addDays(30), "300.00", 3);
    ASSERT_TRUE(da::DepositaCheques({a, b, c}, kConta, kHoje));
    // Clears whatever the setup and the deposit logged, so the rows read below belong to the
    // reversal alone.
    exec("delete from LOG");
    // The result is the number of cheques reversed; a failed reversal gives -1, as checked further
    // down.
    EXPECT_EQ(da::EstornaDepositos({a, b, c}), 3);
    EXPECT_EQ(linhas("CHEQUE_EXTERNO_DEPOSITADO"), 0);
    QSqlQuery q(DMServer->Conexao());
    ASSERT_TRUE(q.exec("select TABELA, ACAO, CAMPOS from LOG order by ID"));
    QStringList textos;
    while (q.next()) {
        EXPECT_EQ(q.value(0).toString().trimmed(), "Cheque Externo Depositado");
        EXPECT_EQ(q.value(1).toString().trimmed(), "D");
        textos << q.value(2).toString();
    }
    // Has to stop the test on a mismatch, because the loop below indexes three texts.
    ASSERT_EQ(textos.size(), 3);
    const int ids[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        // The separator after the number is part of the match: without it, looking for cheque 1
        // would also succeed on the text of cheque 12. Rows are compared by position, so the log
        // must follow the order of the ids passed in.
        EXPECT_TRUE(textos[i].contains(QString("ID_CHEQUE_EXTERNO:%1 | ").arg(ids[i]))) << textos[i].toStdString();
        for (int j = 0; j < 3; ++j)
            if (j != i) EXPECT_FALSE(textos[i].contains(QString("ID_CHEQUE_EXTERNO:%1 |").arg(ids[j])));
        EXPECT_EQ(flag(ids[i], "CH_DEPOSITADO"), "N");
    }

    // A failure in the middle of a reversal leaves every cheque as it was.
    ASSERT_TRUE(da::AntecipaCheques({a, b, c}, kConta, kHoje, Money(1)));
    // With the log emptied first, the zero count below proves that the audit rows are rolled back
    // together with the reversal.
    exec("delete from LOG");
    falhaNaLinha(2);
    EXPECT_EQ(da::EstornaAntecipacoesCheques({a, b, c}), -1);
    EXPECT_TRUE(dialogs->lastText().contains("Problemas ao Estornar o Item selecionado."));
    EXPECT_EQ(linhas("CHEQUE_EXTERNO_ANTECIPADO"), 3);
    EXPECT_EQ(linhas("LOG"), 0);
    for (int id : {a, b, c}) EXPECT_EQ(flag(id, "CH_ANTECIPADO"), "S");
}

TEST_F(Depositos, TitlesAreChargedOnWhatIsStillOwedAndAFailedSaveFlagsNone)
{
    const int adiante = receber(kHoje.addDays(45));
    const int vencido = receber(kHoje.addDays(-10));
    const int hoje = receber(kHoje);
    const int pago = receber(kHoje.addDays(20), "500.00");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 200 where ID = ?", {pago});
    // Adds the payment rows that account for the TOTAL_PAGO set by hand, so the title's total and
    // its payments agree.
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {pago}));
    falhaNaLinha(3);
    EXPECT_FALSE(da::AntecipaTitulos({adiante, vencido, hoje, pago}, kConta, kHoje, Money(3)));
    EXPECT_EQ(linhas("LANCAMENTO_A_RECEBER_ANTECIPADO"), 0);
    EXPECT_EQ(value("select count(*) from LANCAMENTO_A_RECEBER where ANTECIPADO = 'S'").toInt(), 0);
    DepositosAntecipacoes::antesDeCadaLinha = {};

    // The same four titles are sent again once the hook is cleared. Success here also shows that
    // the failed attempt left nothing behind that would block them.
    ASSERT_TRUE(da::AntecipaTitulos({adiante, vencido, hoje, pago}, kConta, kHoje, Money(3)));
    struct Caso { int id; int dias; const char* juros; };
    // The 500,00 title with 200,00 paid: 20 days on the 300,00 still owed.
    const Caso casos[] = {{adiante, 45, "45.00"}, {vencido, -10, "10.00"}, {hoje, 0, "0.00"}, {pago, 20, "6.00"}};
    // The row keeps the amount owed at the time, 500 - 200 = 300, and its interest follows: 300 *
    // 3% * 20 / 30 = 6.00. Charging the full 500.00 would have given 10.00.
    EXPECT_EQ(dinheiro("select VALOR_TITULO from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = ?", {pago}), "300.00");
    for (const Caso& c : casos) {
        EXPECT_EQ(value("select DIAS from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = ?", {c.id}).toInt(), c.dias);
        EXPECT_EQ(dinheiro("select VALOR_JUROS from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = ?", {c.id}), c.juros);
        EXPECT_EQ(value("select ANTECIPADO from LANCAMENTO_A_RECEBER where ID = ?", {c.id}).toString().trimmed(), "S");
    }
    EXPECT_EQ(da::EstornaTitulos({adiante, vencido}), 2);
    EXPECT_EQ(value("select ANTECIPADO from LANCAMENTO_A_RECEBER where ID = ?", {adiante}).toString().trimmed(), "N");
    // The log is not cleared in this test, so a total of exactly two also means that the
    // anticipation itself logs nothing under this table name.
    EXPECT_EQ(value("select count(*) from LOG where TABELA = 'Titulo Bancário Antecipado'").toInt(), 2);
}

// ---- the header dialog
TfAntecipacaoRecebeiveis::Operacao operacao(const char* total, const char* calculado)
{
    // Kind, account and date are the same on every call, and they are what identifies a stored
    // header. Two calls in one test therefore address the same header, whatever their amounts.
    TfAntecipacaoRecebeiveis::Operacao op;
    op.mensagem = "DEPÓSITO DE CHEQUES.";
    op.tipo = da::kTipoChequeDepositado;
    op.idBancoConta = kConta;
    op.data = kHoje;
    op.total = Money::parse(total);
    op.liquidoCalculado = Money::parse(calculado);
    return op;
}

TEST_F(Depositos, HeaderRefusesGrossOrNetNotAboveZero)
{
    // The gross reaches the dialog through the operation, while the net is text typed into its
    // field. Each row has just one amount at fault, so the message expected is the one for that
    // amount.
    struct Caso { const char* bruto; const char* liquido; const char* mensagem; };
    const Caso casos[] = {
        {"0.00", "10.00", "Atenção...\nNão é permitido Valor Bruto menor ou igual a zero (0)."},
        {"100.00", "0,00", "Atenção...\nNão é permitido Valor Liquido menor ou igual a zero (0)."},
        {"100.00", "-5,00", "Atenção...\nNão é permitido Valor Liquido menor ou igual a zero (0)."},
    };
    for (const Caso& c : casos) {
        recusasCabecalho.clear();
        liquidoDigitado = QString::fromLatin1(c.liquido);
        EXPECT_FALSE(TfAntecipacaoRecebeiveis::Abre(nullptr, operacao(c.bruto, c.bruto)));
        // Stops here when no refusal was recorded, since front() on an empty list is undefined.
        ASSERT_FALSE(recusasCabecalho.isEmpty());
        EXPECT_EQ(recusasCabecalho.front(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(cabecalhos(da::kTipoChequeDepositado), 0);
    }
}

// The bank never hands over more than the documents are worth: a net of 1.000,01 for a gross of
// 1.000,00 (a discount below zero) is a slip of typing, refused with nothing written.
TEST_F(Depositos, HeaderRefusesANetAboveTheGross)
{
    liquidoDigitado = QStringLiteral("1.000,01");
    EXPECT_FALSE(TfAntecipacaoRecebeiveis::Abre(nullptr, operacao("1000.00", "970.00")));
    ASSERT_FALSE(recusasCabecalho.isEmpty());
    EXPECT_EQ(recusasCabecalho.front(), QString::fromUtf8("Atenção...\nNão é permitido Valor Liquido maior que o Valor Bruto."));
    EXPECT_EQ(cabecalhos(da::kTipoChequeDepositado), 0);
}

TEST_F(Depositos, HeaderAcceptsNetEqualToGrossAndReopeningEditsIt)
{
    // No net is typed here, so the dialog's own proposal is saved: the gross of 1.000,00, not the
    // calculated 970,00, which is only shown beside it.
    ASSERT_TRUE(TfAntecipacaoRecebeiveis::Abre(nullptr, operacao("1000.00", "970.00"))) << recusasCabecalho.join("|").toStdString();
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_TRUE(vistos[0].inserir);
    EXPECT_EQ(vistos[0].mensagem, "DEPÓSITO DE CHEQUES.");
    EXPECT_EQ(vistos[0].bruto, "1.000,00");
    EXPECT_EQ(vistos[0].liquido, "1.000,00");
    EXPECT_EQ(vistos[0].calculado, "970,00");
    EXPECT_EQ(vistos[0].conta, "12345");
    EXPECT_EQ(cabecalhos(da::kTipoChequeDepositado), 1);
    EXPECT_EQ(liquidoGuardado(da::kTipoChequeDepositado), "1000.00");
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'I'").toInt(), 1);

    liquidoDigitado = QStringLiteral("950,00");
    ASSERT_TRUE(TfAntecipacaoRecebeiveis::Abre(nullptr, operacao("1000.00", "970.00")));
    // The dialog finds the header already stored for this kind, account and date and opens it for
    // editing, so the count stays at one and only the net changes.
    EXPECT_FALSE(vistos[1].inserir);
    EXPECT_EQ(vistos[1].plano, 5);
    EXPECT_EQ(cabecalhos(da::kTipoChequeDepositado), 1);
    EXPECT_EQ(liquidoGuardado(da::kTipoChequeDepositado), "950.00");

    // A third opening proposes the stored net; Cancelar leaves it as it is.
    liquidoDigitado.reset();
    cancelaCabecalho = true;
    EXPECT_FALSE(TfAntecipacaoRecebeiveis::Abre(nullptr, operacao("1200.00", "1100.00")));
    // The stored net wins over both new figures, whereas the gross shown is the one just passed
    // in. The 1.200,00 is on screen only: after the cancel the table still holds 1000.00.
    EXPECT_EQ(vistos[2].liquido, "950,00");
    EXPECT_EQ(vistos[2].bruto, "1.200,00");
    EXPECT_EQ(dinheiro("select VALOR_BRUTO from ANTECIPACAO_RECEBIVEIS"), "1000.00");
    // Another kind on the same account and date is a header of its own.
    cancelaCabecalho = false;
    auto op = operacao("300.00", "290.00");
    op.tipo = da::kTipoChequeAntecipado;
    ASSERT_TRUE(TfAntecipacaoRecebeiveis::Abre(nullptr, op));
    EXPECT_TRUE(vistos[3].inserir);
    EXPECT_EQ(cabecalhos(da::kTipoChequeAntecipado), 1);
}

// Two stations confirming the same day's header of a kind on one account store one: the second
// is refused in the other-station words, with nothing written, and the key keeps a second row
// out even when no dialog looks first.
TEST_F(Depositos, TwoStationsConfirmingOneOperationsHeaderStoreItOnce)
{
    // Runs between the dialog's look for an existing header and its save, the gap in which another
    // station can get in first. That is why the dialog below still believes it is inserting.
    antesDeGravarCabecalho = [this] {
        exec("insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, ID_PLANO_CONTA, DATA, ID_USUARIO, TIPO_RECEBIVEL, "
             "VALOR_BRUTO, VALOR_LIQUIDO) values (1, ?, 5, ?, 1, ?, 1000, 1000)",
             {kConta, kHoje, da::kTipoChequeDepositado});
    };
    EXPECT_FALSE(TfAntecipacaoRecebeiveis::Abre(nullptr, operacao("1000.00", "970.00")));
    antesDeGravarCabecalho = {};
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_TRUE(vistos[0].inserir);
    EXPECT_TRUE(recusasCabecalho.contains(da::TextoOperacaoAlterada())) << recusasCabecalho.join("|").toStdString();
    EXPECT_EQ(cabecalhos(da::kTipoChequeDepositado), 1);
    // The competing row was written by plain SQL, which logs nothing here, so a zero count means
    // the refused save left no audit row either.
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'I'").toInt(), 0);

    QSqlQuery q(DMServer->Conexao());
    // Amounts of 5 instead of 1000 show that the key does not depend on the values: the same
    // account, date and kind are enough for the refusal.
    EXPECT_FALSE(q.exec(QStringLiteral("insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, ID_PLANO_CONTA, DATA, "
                                       "ID_USUARIO, TIPO_RECEBIVEL, VALOR_BRUTO, VALOR_LIQUIDO) values (1, %1, 5, '%2', 1, '%3', 5, 5)")
                            .arg(kConta)
                            .arg(kHoje.toString(Qt::ISODate), da::kTipoChequeDepositado)));
    EXPECT_EQ(cabecalhos(da::kTipoChequeDepositado), 1);
    // A cheque is anticipated once.
    const int c = chequeEm(QDate(2026, 3, 5), "100.00", 3);
    exec("insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, DATA_ANTECIPADO) "
         "values (?, 1, 1, ?, ?)",
         {c, kConta, kHoje});
    // Brings the cheque's flag into line with the row just inserted by hand.
    exec("update CHEQUE_EXTERNO set CH_ANTECIPADO = 'S' where ID = ?", {c});
    EXPECT_FALSE(q.exec(QStringLiteral("insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                                       "ID_BANCO_CONTA, DATA_ANTECIPADO) values (%1, 1, 1, %2, '%3')")
                            .arg(c)
                            .arg(kConta)
                            .arg(kHoje.toString(Qt::ISODate))));
}

}  // namespace
