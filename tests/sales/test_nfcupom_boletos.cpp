// The bank slips of a receipt's instalments on a new database: a remittance reserves the
// marked instalments' numbers from the account's counter, records them and moves the
// remittance counter only when its file is written; a file that cannot be written keeps
// everything as it was. What the slips take from the account (layout, discount date,
// instruction codes) and from the client (name, kind).
#include "tests/sales/NFCupomFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <tuple>

#include "formparts/MarcacaoLista.h"
#include "formparts/uConsultaContaCorrente.h"
#include "platform/DataSetTableModel.h"
#include "platform/Screenshot.h"
#include "bankslips/printing/ZUZuBoletoFCFortes.h"
#include "sales/BoletosCupom.h"



namespace {


// Exercises the bank slip rules in two ways: by calling the BoletosCupom functions on seeded rows,
// and by pressing the receipt form's buttons while scripted dialogs answer. SetUp leaves two
// accounts and four unpaid instalments of receipt 900, and the tests compare those rows and the
// account's counters with what they held before. GeraRemessa goes from marked instalments to a
// file, numbered rows and moved counters, while PreparaImpressao fills the same kind of
// TZUZuBoleto from numbers already stored. The form tests load the instalments dataset before
// marking, because the marks are a field of that dataset.
class BoletosCupomTest : public cupom_teste::NFCupomTest {
protected:
    // The base SetUp has to run first: the inserts need its open database, and the update of
    // EMPRESA needs company 1 to be there already, since an update that finds no row would pass
    // unnoticed.
    void SetUp() override
    {
        cupom_teste::NFCupomTest::SetUp();
        exec("insert into BANCO (ID, CODIGO, NOME) values (1, 237, 'BRADESCO')");
        // TipoCobrancaDoBanco gives cobNenhum for code 999, so account 6, tied to this bank below,
        // is the one a remittance has to refuse.
        exec("insert into BANCO (ID, CODIGO, NOME) values (2, 999, 'SEM COBRANCA')");
        // Accounts 5 and 6 differ in nothing but id and bank. The counters start at 100 and 4, so
        // a first remittance must give number 101 and file 5. Some values are awkward on purpose
        // for the rules below: the layout 'C400 ' ends in a blank, instruction '1' needs padding
        // and '123' is too long.
        for (int conta : {5, 6})
            exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, AGENCIA_DIGITO, NUM_CONTA, NUM_CONTA_DIGITO, "
                 "CODIGO_CEDENTE, CARTEIRA, PADRAO_CNAB, ESPECIE_DOC, ACEITE, INSTRUCAO_1, INSTRUCAO_2, DIAS_DESCONTO, "
                 "ULTIMO_NOSSO_NUMERO, ULTIMA_REMESSA, ATIVA) values (?, ?, 1, '1234', 0, '12345', 6, '1234567', '09', "
                 "'C400 ', 'DM', 'Nao', '1', '123', 5, 100, 4, 'S')",
                 {conta, conta == 5 ? 1 : 2});
        exec("update EMPRESA set RAZAOSOCIAL = 'BUFFET ALEGRIA LTDA', CNPJ = '11.222.333/0001-81', CEP = '01001-000' "
             "where ID = 1");
        // Ids 701 to 704 are instalments 1 to 4 of 25 each, due on the 20th of May, June, July and
        // August 2026. They have no slip number and no account yet, and GEROUBOLETO 'N' says that
        // no slip was issued.
        for (int p = 1; p <= 4; ++p)
            exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
                 "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, GEROUBOLETO) "
                 "values (?, 1, 300, 1, 0, 1, 'C', 900, ?, 4, ?, ?, 25, ?, 'N')",
                 {700 + p, p, cupom_teste::kHoje, QDate(2026, 5, 20).addMonths(p - 1), QStringLiteral("321/%1").arg(p)});
    }
    // The column goes into the SQL text because a name cannot be bound as a parameter; this also
    // lets a caller pass an expression such as coalesce(ID_BANCO_CONTA, 0). A null reads as an
    // empty string, and trimming drops the padding of fixed-width columns.
    QString lancamento(int id, const char* coluna)
    {
        return value(QStringLiteral("select %1 from LANCAMENTO_A_RECEBER where ID = ?").arg(QString::fromLatin1(coluna)), {id})
            .toString()
            .trimmed();
    }
    // Reads account 5 alone; a check on account 6 has to query the table itself.
    int conta(const char* coluna)
    {
        return value(QStringLiteral("select %1 from BANCO_CONTA where ID = 5").arg(QString::fromLatin1(coluna))).toInt();
    }
    // A fixed moment handed to the calls, so that the stored dates can be compared with kHoje
    // whatever the machine's clock says.
    QDateTime agora() const { return QDateTime(cupom_teste::kHoje, QTime(10, 20, 30)); }
};

}  // namespace

// Numbers follow the order of the list from the counter's 100: 701 takes 101, 702 takes 102 and
// 703 takes 103, while the file number goes from 4 to 5. The second call uses a new TZUZuBoleto,
// so it can continue the sequence only from what the first one stored in the account.
TEST_F(BoletosCupomTest, ARemittanceNumbersTheMarkedInstalmentsFromTheCounterAndMovesItsCounters)
{
    QTemporaryDir dir;
    TZUZuBoleto boleto;
    const BoletosCupom::Remessa r =
        BoletosCupom::GeraRemessa(DMServer->Conexao(), boleto, 1, 5, {701, 702, 703}, dir.path(), dir.path(), agora());
    EXPECT_EQ(r.primeiroNossoNumero, 101);
    EXPECT_EQ(r.ultimoNossoNumero, 103);
    EXPECT_EQ(r.numeroRemessa, 5);
    QFile arquivo(r.arquivo);
    // Stops the test here if the file is missing, since the content checks below would say nothing
    // useful about an unopened file.
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << r.arquivo.toStdString();
    const QByteArray conteudo = arquivo.readAll();
    // The file carries the number filled with zeros to 11 digits, while the instalment row stores
    // it plain: 00000000101 here, 101 in NOSSONUMERO.
    EXPECT_TRUE(conteudo.contains("00000000101") && conteudo.contains("00000000103")) << conteudo.left(800).constData();
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 103);
    EXPECT_EQ(conta("ULTIMA_REMESSA"), 5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lancamento(701 + i, "NOSSONUMERO"), QString::number(101 + i));
        EXPECT_EQ(lancamento(701 + i, "ID_BANCO_CONTA"), QStringLiteral("5"));
        EXPECT_EQ(lancamento(701 + i, "GEROUBOLETO"), QStringLiteral("S"));
        // TITULOENVIADO is still N after the file is written: GEROUBOLETO records that a slip
        // number was issued, and the two flags must not be moved together.
        EXPECT_EQ(lancamento(701 + i, "TITULOENVIADO"), QStringLiteral("N"));
        EXPECT_EQ(value("select DATADEFINIUTITULO from LANCAMENTO_A_RECEBER where ID = ?", {701 + i}).toDate(), cupom_teste::kHoje);
    }
    // The unmarked one is untouched.
    EXPECT_EQ(lancamento(704, "NOSSONUMERO"), QString());
    EXPECT_EQ(lancamento(704, "GEROUBOLETO"), QStringLiteral("N"));
    // The list is indexed right after this, so a wrong size has to end the test instead of reading
    // past its end.
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero(), QStringLiteral("00000000101"));  // the bank's 11 digits
    EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, Money::parse(QStringLiteral("25")));

    // The next remittance goes on from there.
    TZUZuBoleto outro;
    const BoletosCupom::Remessa r2 =
        BoletosCupom::GeraRemessa(DMServer->Conexao(), outro, 1, 5, {704}, dir.path(), dir.path(), agora());
    EXPECT_EQ(r2.primeiroNossoNumero, 104);
    EXPECT_EQ(r2.numeroRemessa, 6);
    // Both calls get the same folder and the same moment, so the names have to differ by something
    // else; otherwise the second file would overwrite the first.
    EXPECT_NE(r2.arquivo, r.arquivo);
}

// What the client paid at the counter is not billed again: each title carries what its
// instalment still owes, and an instalment with nothing owed stays out of the remittance.
TEST_F(BoletosCupomTest, ARemittanceBillsWhatIsStillOwedAndLeavesThePaidOut)
{
    // With 25 as the face value, 701 owes nothing, 702 owes 25 - 10 = 15, 703 is untouched at 25,
    // and 704 owes 25 + 2 - 12 = 15.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 25, QTD_PAGTOS = 1, IND_QUITADO = 'S' where ID = 701");  // paid
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10, QTD_PAGTOS = 1 where ID = 702");                     // 15 owed
    // 2,00 of interest paid with 12,00: 15,00 still owed.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_JUROS = 2, TOTAL_PAGO = 12, QTD_PAGTOS = 1 where ID = 704");
    // The updates above change totals on the instalments alone; this adds the payment rows those
    // totals stand for, so that both tell the same story.
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    QTemporaryDir dir;
    TZUZuBoleto boleto;
    const BoletosCupom::Remessa r =
        BoletosCupom::GeraRemessa(DMServer->Conexao(), boleto, 1, 5, {701, 702, 703, 704}, dir.path(), dir.path(), agora());
    // Four are marked but three numbers are used. The paid 701 takes none and leaves no gap, so
    // 702, 703 and 704 get 101, 102 and 103.
    EXPECT_EQ(r.primeiroNossoNumero, 101);
    EXPECT_EQ(r.ultimoNossoNumero, 103);
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 103);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    // In the order of the titles, which is 702, 703 and 704 once 701 has dropped out.
    const Money esperado[] = {Money(15), Money(25), Money(15)};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(boleto.ListadeBoletos()[i]->ValorDocumento, esperado[i]) << i;
    EXPECT_EQ(lancamento(701, "NOSSONUMERO"), QString());
    EXPECT_EQ(lancamento(701, "GEROUBOLETO"), QStringLiteral("N"));
    EXPECT_EQ(lancamento(702, "NOSSONUMERO"), QStringLiteral("101"));
    EXPECT_EQ(lancamento(704, "NOSSONUMERO"), QStringLiteral("103"));

    // Only paid ones marked: refused, nothing written.
    TZUZuBoleto outro;
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 25 where ID = 703");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    // Caught by hand because the text matters as well as the type. ADD_FAILURE covers a call that
    // returns normally, and an exception of another type still fails the test through GoogleTest.
    try {
        BoletosCupom::GeraRemessa(DMServer->Conexao(), outro, 1, 5, {701, 703}, dir.path(), dir.path(), agora());
        ADD_FAILURE() << "no refusal";
    } catch (const BoletosCupom::ERecusa& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Atenção...\rOs vencimentos marcados já estão pagos: não há valor a enviar ao banco."));
    }
    // These are the values the first remittance left, so the refusal used up neither a slip number
    // nor a file number.
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 103);
    EXPECT_EQ(conta("ULTIMA_REMESSA"), 5);
}

// The failure comes at the writing of the file, so whatever the call had reserved or recorded by
// then must be taken back: the counters, the instalment rows and the titles held in memory.
TEST_F(BoletosCupomTest, AFileThatCannotBeWrittenKeepsInstalmentsAndCounters)
{
    QTemporaryDir dir;
    // A file where the folder should be: the remittance cannot be written there.
    const QString naoPasta = dir.filePath(QStringLiteral("arquivo"));
    // A plain file cannot contain a folder, so a path below it fails even for a user with full
    // rights. A write-protected folder would not give that certainty.
    QFile f(naoPasta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TZUZuBoleto boleto;
    EXPECT_ANY_THROW(BoletosCupom::GeraRemessa(DMServer->Conexao(), boleto, 1, 5, {701, 702}, naoPasta + QStringLiteral("/sub"),
                                               dir.path(), agora()));
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 100);
    EXPECT_EQ(conta("ULTIMA_REMESSA"), 4);
    for (int id : {701, 702}) {
        EXPECT_EQ(lancamento(id, "NOSSONUMERO"), QString());
        // Null and 0 both mean that no account was set, and coalesce makes the check accept
        // either.
        EXPECT_EQ(lancamento(id, "coalesce(ID_BANCO_CONTA, 0)"), QStringLiteral("0"));
        EXPECT_EQ(lancamento(id, "GEROUBOLETO"), QStringLiteral("N"));
    }
    // The titles in memory are dropped too. A caller that went on to use this object would
    // otherwise hold slips whose numbers were never recorded.
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(BoletosCupomTest, ABankWithoutCollectionOrNothingMarkedIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    TZUZuBoleto boleto;
    try {
        BoletosCupom::GeraRemessa(DMServer->Conexao(), boleto, 1, 6, {701}, dir.path(), dir.path(), agora());
        ADD_FAILURE() << "no refusal";
    } catch (const BoletosCupom::ERecusa& e) {
        EXPECT_EQ(e.message(), BoletosCupom::kBancoSemCobranca);
    }
    // An empty list is refused with the same exception type as a bank without collection, so one
    // handler in the caller covers both.
    EXPECT_THROW(BoletosCupom::GeraRemessa(DMServer->Conexao(), boleto, 1, 5, {}, dir.path(), dir.path(), agora()),
                 BoletosCupom::ERecusa);
    EXPECT_EQ(lancamento(701, "NOSSONUMERO"), QString());
    EXPECT_EQ(value("select ULTIMO_NOSSO_NUMERO from BANCO_CONTA where ID = 6").toInt(), 100);
}

// These functions only map values, so the test needs no fixture and no database.
TEST(BoletosCupomRegras, LayoutBankAndInstructionCodes)
{
    // A trailing blank and the letter case make no difference to the layout, and an account with
    // no layout text at all falls back to c400.
    EXPECT_EQ(BoletosCupom::LayoutDoPadrao(QStringLiteral("C240 ")), c240);
    EXPECT_EQ(BoletosCupom::LayoutDoPadrao(QStringLiteral("C240")), c240);
    // The account's CNAB 240 however it was written, as the slip reprint reads it.
    EXPECT_EQ(BoletosCupom::LayoutDoPadrao(QStringLiteral("c240")), c240);
    EXPECT_EQ(BoletosCupom::LayoutDoPadrao(QStringLiteral("C400")), c400);
    EXPECT_EQ(BoletosCupom::LayoutDoPadrao(QString()), c400);
    // The result has two characters: a single digit gets a leading zero (1 becomes 01), a longer
    // text keeps its first two (123 becomes 12), and a text of two stays as it is.
    EXPECT_EQ(BoletosCupom::Instrucao(QStringLiteral("1")), QStringLiteral("01"));
    EXPECT_EQ(BoletosCupom::Instrucao(QStringLiteral("123")), QStringLiteral("12"));
    EXPECT_EQ(BoletosCupom::Instrucao(QStringLiteral("06")), QStringLiteral("06"));
    EXPECT_EQ(BoletosCupom::TipoCobrancaDoBanco(237), cobBradesco);
    EXPECT_EQ(BoletosCupom::TipoCobrancaDoBanco(1), cobBancoDoBrasil);
    EXPECT_EQ(BoletosCupom::TipoCobrancaDoBanco(341), cobItau);
    EXPECT_EQ(BoletosCupom::TipoCobrancaDoBanco(748), cobSicred);
    // An account of Santander under its clearing code 033 issues Santander slips, as under
    // the older 351 and 353.
    EXPECT_EQ(BoletosCupom::TipoCobrancaDoBanco(33), cobSantander);
    EXPECT_EQ(BoletosCupom::TipoCobrancaDoBanco(351), cobSantander);
    EXPECT_EQ(BoletosCupom::TipoCobrancaDoBanco(353), cobSantander);
    // A code outside the mapping gives cobNenhum instead of a default bank; this is the case that
    // GeraRemessa turns into the kBancoSemCobranca refusal.
    EXPECT_EQ(BoletosCupom::TipoCobrancaDoBanco(999), cobNenhum);
}

// Builds one slip step by step: the account is read, PreparaBoleto sets up the issuer and the
// layout, then the instalment and the payer are read, and AdicionaTitulo joins them into a title.
TEST_F(BoletosCupomTest, TheSlipTakesTheDiscountDateInstructionsAndThePayerFromTheClient)
{
    // Replaces the seeded settings with ones whose effect can be seen: 1 day until interest,
    // acceptance 'Sim', and code 1 for both the issuer of the slip and the kind of portfolio.
    exec("update BANCO_CONTA set DIAS_MORA_JUROS = 1, ACEITE = 'Sim', RESPONSAVEL_EMISSAO_BOLETO = 1, TIPO_CARTEIRA = 1 "
         "where ID = 5");
    const BoletosCupom::Conta c = BoletosCupom::LeConta(DMServer->Conexao(), 5);
    EXPECT_EQ(c.codigoBanco, 237);
    TZUZuBoleto boleto;
    BoletosCupom::PreparaBoleto(boleto, c, BoletosCupom::LeEmpresa(DMServer->Conexao(), 1), QString(), QString(), agora());
    EXPECT_EQ(boleto.LayoutRemessa, c400);
    const QList<BoletosCupom::Receber> l = BoletosCupom::LeReceber(DMServer->Conexao(), 1, {701});
    ASSERT_EQ(l.size(), 1);
    BoletosCupom::Sacado s = BoletosCupom::LeSacado(DMServer->Conexao(), 300, 1);
    // The pointer is read again after another title has been added to the same boleto, so adding
    // one must leave earlier titles where they are in memory.
    TZUZuTitulo* t = BoletosCupom::AdicionaTitulo(boleto, c, l[0], s, QStringLiteral("101"), agora());
    EXPECT_EQ(t->Vencimento(), QDate(2026, 5, 20));
    // Counted back from the due date: 20 May less DIAS_DESCONTO 5 is 15 May. The interest date
    // counts forward, and DIAS_MORA_JUROS 1 gives 21 May.
    EXPECT_EQ(t->DataDesconto, QDate(2026, 5, 15));
    EXPECT_EQ(t->DataMoraJuros, QDate(2026, 5, 21));
    EXPECT_EQ(t->Aceite, atSim);
    EXPECT_EQ(boleto.Cedente()->ResponEmissao, tbBancoEmite);
    EXPECT_EQ(boleto.Cedente()->TipoCarteira, tctRegistrada);
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("BUFFET ALEGRIA LTDA"));
    EXPECT_EQ(t->Instrucao1, QStringLiteral("01"));
    EXPECT_EQ(t->Instrucao2, QStringLiteral("12"));
    // An account without a payment place of its own leaves the bank's on the slip; one with
    // a text gives that text.
    EXPECT_EQ(t->LocalPagamento, QStringLiteral("Pagar preferencialmente nas agencias do Bradesco"));
    // A copy, so that c keeps its empty text for the title added further down.
    BoletosCupom::Conta comLocal = c;
    comLocal.mensLocalPagto = QStringLiteral("Pagável em qualquer banco até o vencimento");
    EXPECT_EQ(BoletosCupom::AdicionaTitulo(boleto, comLocal, l[0], s, QStringLiteral("103"), agora())->LocalPagamento,
              QStringLiteral("Pagável em qualquer banco até o vencimento"));
    EXPECT_EQ(t->Sacado.NomeSacado, QStringLiteral("MARIA DA FESTA"));
    EXPECT_EQ(t->Sacado.Pessoa, pFisica);
    EXPECT_EQ(t->Sacado.CNPJCPF, QStringLiteral("12345678900"));
    // A blank name takes the company name; a PJ client its CNPJ.
    s.nome.clear();
    // Kind J switches two things at once, the person type and the document printed, which becomes
    // the 14-digit CNPJ in place of the 11-digit CPF.
    s.pfpj = QStringLiteral("J");
    TZUZuTitulo* t2 = BoletosCupom::AdicionaTitulo(boleto, c, l[0], s, QStringLiteral("102"), agora());
    EXPECT_EQ(t2->Sacado.NomeSacado, QStringLiteral("MARIA DA FESTA RAZAO"));
    EXPECT_EQ(t2->Sacado.Pessoa, pJuridica);
    EXPECT_EQ(t2->Sacado.CNPJCPF, QStringLiteral("12345678000190"));
}

// "Dias à Protestar" 0 or left blank: no protest instruction on the slip.
TEST_F(BoletosCupomTest, AnAccountWithoutDaysToProtestPrintsNoProtestInstruction)
{
    const struct {
        const char* dias;
        QStringList protesto;
    } casos[] = {{"NULL", {}}, {"0", {}}, {"5", {QStringLiteral("Protestar em 5 dias corridos após o vencimento")}}};
    for (const auto& c : casos) {
        // The value is spliced in as SQL text so that the case "NULL" stores a real null; bound as
        // a parameter it would be the word itself.
        exec(QStringLiteral("update BANCO_CONTA set PROTESTAR_APOS = %1 where ID = 5").arg(QString::fromLatin1(c.dias)));
        const BoletosCupom::Conta conta = BoletosCupom::LeConta(DMServer->Conexao(), 5);
        TZUZuBoleto boleto;
        BoletosCupom::PreparaBoleto(boleto, conta, BoletosCupom::LeEmpresa(DMServer->Conexao(), 1), QString(), QString(), agora());
        const QList<BoletosCupom::Receber> l = BoletosCupom::LeReceber(DMServer->Conexao(), 1, {701});
        ASSERT_EQ(l.size(), 1);
        TZUZuTitulo* t = BoletosCupom::AdicionaTitulo(boleto, conta, l[0], BoletosCupom::LeSacado(DMServer->Conexao(), 300, 1),
                                                      QStringLiteral("101"), agora());
        QStringList mensagens;
        boleto.AdicionarMensagensPadroes(t, mensagens);
        // AdicionarMensagensPadroes may add other standard messages, so the list is narrowed to
        // those about protest. Comparing whole lists also catches a line that appears twice.
        EXPECT_EQ(mensagens.filter(QStringLiteral("Protestar")), c.protesto) << c.dias;
    }
}

TEST_F(BoletosCupomTest, APrintTakesTheRegisteredInstalmentsOfOneAccountAndChangesNothing)
{
    QTemporaryDir dir;
    // 701 has no account or number yet, so there is nothing to print. The temporary boleto lives
    // until the end of the full expression, which is long enough for the reference passed to the
    // call.
    EXPECT_THROW(BoletosCupom::PreparaImpressao(DMServer->Conexao(), *std::make_unique<TZUZuBoleto>(), 1, {701}, dir.path(),
                                                dir.path(), agora()),
                 BoletosCupom::ERecusa);
    // One marked instalment in each situation: 701 registered at account 5, 702 at account 6, and
    // 703 nowhere. One print serves one account, so 701 is taken alone.
    exec("update LANCAMENTO_A_RECEBER set ID_BANCO_CONTA = 5, NOSSONUMERO = '150' where ID = 701");
    exec("update LANCAMENTO_A_RECEBER set ID_BANCO_CONTA = 6, NOSSONUMERO = '151' where ID = 702");
    TZUZuBoleto boleto;
    const QList<int> tomados =
        BoletosCupom::PreparaImpressao(DMServer->Conexao(), boleto, 1, {701, 702, 703}, dir.path(), dir.path(), agora());
    // The returned ids tell the caller which of the marked instalments were taken, and so which
    // ones to report as left out.
    EXPECT_EQ(tomados, QList<int>{701});
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero(), QStringLiteral("00000000150"));
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 100);
}

// One form session goes through the whole life of a remittance: marking, a lookup not confirmed, a
// company without accounts, a missing folder, the remittance itself and a repeat that is declined.
// The stages run in this order because the counters must still be 100 and 4 when the real
// remittance comes.
TEST_F(BoletosCupomTest, TheFormMarksRemitsTheMarkedAtThePickedAccountAndStopsOnAnUnconfirmedLookup)
{
    QTemporaryDir dir;
    ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[Cobranca]\nDIR_REMESSA=%1\nDIR_RETORNO=%1\n").arg(dir.path()));
    cupomRow(900, "C", "S");
    // The four instalments of 25,00 are the whole sale: 100,00 with no discount.
    exec("update CUPOMFISCAL set DESCONTO = 0 where IDCUPOM = 900");
    // Number 900 of the same client in another company's receipt and in a buffet order: neither
    // is listed, marked or remitted with the receipt's.
    for (const auto& [id, empresa, origem] : {std::tuple{705, 2, "C"}, std::tuple{706, 1, "P"}})
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, GEROUBOLETO) "
             "values (?, ?, 300, 1, 0, 1, ?, 900, 1, 1, ?, ?, 25, 'N')",
             {id, empresa, QString::fromLatin1(origem), cupom_teste::kHoje, QDate(2026, 5, 20)});
    TfNFCupom& f = abre();
    ASSERT_TRUE(lista().Locate("IDCUPOM", 900));
    f.ac_visualizarExecute();
    f.PaginaExtra->setCurrentWidget(f.tshHistorio);  // the tab loads the receipt's instalments
    QApplication::processEvents();
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(900, 300));
    TClientDataSet& r = *DMClient2->cdsLancamento_A_Receber;
    // With nothing marked, the buttons that act on marks are disabled, while the one that sets
    // marks is available.
    EXPECT_FALSE(f.btnGerarRemessa->isEnabled());
    EXPECT_FALSE(f.sbImprimirBoleto->isEnabled());
    EXPECT_TRUE(f.bbMarcarTodos->isEnabled());
    f.sbMarcarClick();
    QApplication::processEvents();
    SaveScreenshot(&f, "nfcupom_contas_receber_boletos");
    EXPECT_TRUE(f.btnGerarRemessa->isEnabled());
    EXPECT_TRUE(f.sbImprimirBoleto->isEnabled());
    f.sbInverterClick();  // none
    // Moves the cursor to the second row before inverting again, so the check below also shows
    // that the inversion reaches rows before the cursor.
    ASSERT_TRUE(r.Locate("ID", 702));
    f.sbInverterClick();  // all
    // A click in the "Gerar Boleto" column of the last row unmarks it.
    auto* m = qobject_cast<TDataSetTableModel*>(f.GridVencimentos->model());
    ASSERT_NE(m, nullptr);
    // Finds the grid column by its dataset field rather than by position, so a new column order
    // does not break the test. Columns without a field give a negative index, which must be ruled
    // out before Fields is called.
    int coluna = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->FieldIndexOfColumn(c) >= 0 && r.Fields(m->FieldIndexOfColumn(c)).FieldName() == QLatin1String("xCheck")) coluna = c;
    ASSERT_GE(coluna, 0);
    // Rows count from 0, so row 3 is the fourth instalment, 704; the click also moves the
    // dataset's cursor there.
    f.JvDBUltimGrid2CellClick(3, coluna);
    EXPECT_EQ(r.FieldByName("ID").AsInteger(), 704);
    // The column shows tick boxes, not the mark's letter.
    EXPECT_EQ(m->headerData(coluna, Qt::Horizontal).toString(), "Gerar Boleto");
    for (int linha = 0; linha < m->rowCount(); ++linha) {
        const QModelIndex i = m->index(linha, coluna);
        EXPECT_EQ(m->data(i, Qt::DisplayRole).toString(), QString()) << linha;
        EXPECT_EQ(m->data(i, Qt::CheckStateRole).toInt(), linha == 3 ? int(Qt::Unchecked) : int(Qt::Checked)) << linha;
    }

    // The lookup closed without confirming: nothing happens.
    bool confirma = false;
    // Stands in for the account lookup. It places the cursor on account 5 even when confirma is
    // false, so the form has to go by the confirmation and not by the selected row. confirma is
    // captured by reference, and a later change to it applies without installing the handler
    // again.
    dialogs.service->onShowModal = [&](QDialog* d) {
        if (auto* c = qobject_cast<TfConsultaContaCorrente*>(d)) {
            DMClient2->SelecionarContaBancaria();
            EXPECT_TRUE(DMClient2->cdsBanco_Conta->Locate("ID", 5));
            c->Confirmou = confirma;
        }
        return confirma ? 1 : 2;
    };
    f.btnGerarRemessaClick();
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 100);
    EXPECT_EQ(lancamento(701, "NOSSONUMERO"), QString());

    // No bank account of the company: told where accounts are registered, the lookup not shown.
    {
        // Moves the accounts to company 2 for this block only. The update at its end and the saved
        // dialog handler put things back for the stages that follow.
        exec("update BANCO_CONTA set ID_EMPRESA = 2 where ID <> 0 and ID_EMPRESA = 1");
        bool consultou = false;
        const auto antes = dialogs.service->onShowModal;
        dialogs.service->onShowModal = [&](QDialog* d) {
            if (qobject_cast<TfConsultaContaCorrente*>(d)) consultou = true;
            return 2;
        };
        dialogs.service->shown.clear();
        ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(900, 300));
        f.sbMarcarClick();
        f.btnGerarRemessaClick();
        EXPECT_FALSE(consultou);
        EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção...\rNenhuma conta bancária cadastrada nesta empresa.\r"
                                                        "Cadastre em Movimento Financeiro > Contas Bancárias.")))
            << mensagens().join(" | ").toStdString();
        exec("update BANCO_CONTA set ID_EMPRESA = 1 where ID <> 0 and ID_EMPRESA = 2");
        dialogs.service->onShowModal = antes;
    }

    // No folder for the remittance files on this computer: refused, naming where it is set.
    confirma = true;
    // Without the [Cobranca] section the folder is empty, hence the blank after "Diretório
    // inválido:". The account has been confirmed by then, yet no number may be used.
    ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n"));
    dialogs.service->shown.clear();
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(900, 300));
    f.sbMarcarClick();
    f.btnGerarRemessaClick();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção...\rA remessa não foi gerada; nenhum vencimento foi alterado.\r"
                                                    "Diretório inválido:\rDefina em Configurações > Parâmetros Locais.")))
        << mensagens().join(" | ").toStdString();
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 100);
    EXPECT_EQ(lancamento(701, "NOSSONUMERO"), QString());
    ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[Cobranca]\nDIR_REMESSA=%1\nDIR_RETORNO=%1\n").arg(dir.path()));

    dialogs.service->shown.clear();
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(900, 300));
    f.sbMarcarClick();
    ASSERT_TRUE(r.Locate("ID", 704));
    // Takes the mark off 704, so three of the four are sent and the counter must stop at 103.
    MarcacaoLista::Alterna(r);
    f.btnGerarRemessaClick();
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 103) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(conta("ULTIMA_REMESSA"), 5);
    EXPECT_EQ(lancamento(703, "NOSSONUMERO"), QStringLiteral("103"));
    EXPECT_EQ(lancamento(704, "NOSSONUMERO"), QString());
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Deseja definir todos os vencimentos para o banco: BRADESCO?")))
        << mensagens().join(" | ").toStdString();
    EXPECT_EQ(mensagens().filter(QStringLiteral("Remessa 5 gerada com os nossos números 101 a 103")).size(), 1);
    for (int id : {705, 706}) EXPECT_EQ(lancamento(id, "NOSSONUMERO"), QString()) << id;

    // Remitting one of them again asks first; No stops before anything is written.
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(900, 300));
    // Clears the marks first, so that toggling 701 leaves it as the only one marked.
    f.sbDesmarcarClick();
    ASSERT_TRUE(r.Locate("ID", 701));
    MarcacaoLista::Alterna(r);
    dialogs.service->shown.clear();
    dialogs.service->answers.push_back(IDNO);
    f.btnGerarRemessaClick();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção... Este vencimento já foi gerado uma remessa. Deseja Continuar?")));
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 103);
    EXPECT_EQ(lancamento(701, "NOSSONUMERO"), QStringLiteral("101"));
}

// "Marcar Todos" then "Gerar Remessa" on a receipt whose first instalment was paid at the
// counter and the second in part: the bank gets the part still owed and the rest, the paid one
// stays out and the operator is told; with only paid ones marked nothing is asked or written.
TEST_F(BoletosCupomTest, TheFormSendsOnlyWhatIsOwedAndSaysWhichStayedOut)
{
    QTemporaryDir dir;
    ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[Cobranca]\nDIR_REMESSA=%1\nDIR_RETORNO=%1\n").arg(dir.path()));
    cupomRow(900, "C", "S");
    // The four instalments of 25,00 are the whole sale: 100,00 with no discount.
    exec("update CUPOMFISCAL set DESCONTO = 0 where IDCUPOM = 900");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 25, QTD_PAGTOS = 1, IND_QUITADO = 'S' where ID = 701");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10, QTD_PAGTOS = 1 where ID = 702");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    TfNFCupom& f = abre();
    // Confirms account 5 whenever the lookup is shown.
    dialogs.service->onShowModal = [&](QDialog* d) {
        if (auto* c = qobject_cast<TfConsultaContaCorrente*>(d)) {
            DMClient2->SelecionarContaBancaria();
            EXPECT_TRUE(DMClient2->cdsBanco_Conta->Locate("ID", 5));
            c->Confirmou = true;
        }
        return 1;
    };
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(900, 300));
    f.sbMarcarClick();
    f.btnGerarRemessaClick();
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 103) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(lancamento(701, "NOSSONUMERO"), QString());
    EXPECT_EQ(lancamento(702, "NOSSONUMERO"), QStringLiteral("101"));
    EXPECT_EQ(mensagens().filter(QStringLiteral("1 vencimento(s) marcado(s) já pago(s) ficaram fora da remessa.")).size(), 1)
        << mensagens().join(" | ").toStdString();

    // Pays off the other three, so that nothing marked has a balance left.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 25 where ID <> 701");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(900, 300));
    f.sbMarcarClick();
    dialogs.service->shown.clear();
    f.btnGerarRemessaClick();
    // The list was cleared just before the click, so equality with this single message proves that
    // no confirmation question came first.
    EXPECT_EQ(mensagens(), QStringList{BoletosCupom::kTodosPagos});
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 103);
    EXPECT_EQ(conta("ULTIMA_REMESSA"), 5);
}

TEST_F(BoletosCupomTest, TheFormPrintsTheRegisteredMarkedSlipsEachTimeAndNamesTheUnregistered)
{
    QTemporaryDir dir;
    ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[Cobranca]\nDIR_REMESSA=%1\nDIR_RETORNO=%1\n").arg(dir.path()));
    exec("update LANCAMENTO_A_RECEBER set ID_BANCO_CONTA = 5, NOSSONUMERO = '150' where ID in (701, 702)");
    exec("update LANCAMENTO_A_RECEBER set NOSSONUMERO = '151' where ID = 702");
    TfNFCupom& f = abre();
    ASSERT_TRUE(DMClient2->SelecionarLancamento_Receber_Cupom(900, 300));
    f.sbMarcarClick();
    int previas = 0, paginas = 0;
    // Replaces the preview window with a counter of previews and pages. The hook is static and the
    // lambda refers to local variables, so it has to be removed before the test ends.
    TZUZuBoletoFCFortes::setVisualizador([&](const QList<QImage>& p, const QString&, const QString&) {
        ++previas;
        paginas = int(p.size());
    });
    // Prints twice with the same form: if titles of the first run were kept, the second preview
    // would have four pages instead of two.
    for (int vez = 1; vez <= 2; ++vez) {
        dialogs.service->shown.clear();
        f.sbImprimirBoletoClick();
        EXPECT_EQ(previas, vez) << mensagens().join(" | ").toStdString();
        EXPECT_EQ(paginas, 2) << vez;  // the two registered ones, never the first run's again
        EXPECT_EQ(mensagens().filter(QStringLiteral("2 vencimento(s) marcado(s) ainda sem remessa")).size(), 1)
            << mensagens().join(" | ").toStdString();
    }
    TZUZuBoletoFCFortes::setVisualizador({});
    // Printing changes no instalment and no counter.
    EXPECT_EQ(lancamento(703, "coalesce(ID_BANCO_CONTA, 0)"), QStringLiteral("0"));
    EXPECT_EQ(lancamento(702, "NOSSONUMERO"), QStringLiteral("151"));
    EXPECT_EQ(conta("ULTIMO_NOSSO_NUMERO"), 100);
}

// The payments grid under the instalments shows the payments of the receipt in view: a receipt
// with no instalments viewed after one with a paid instalment shows none, never the payments of
// the receipt seen before.
TEST_F(BoletosCupomTest, TheReceivablesTabShowsNoPaymentsOfTheReceiptSeenBefore)
{
    ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n"));
    cupomRow(900, "C", "S");
    exec("update CUPOMFISCAL set DESCONTO = 0 where IDCUPOM = 900");
    cupomRow(901, "C", "S");
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10 where ID = 701");
    for (const QString& s : korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {701})) exec(s);
    TfNFCupom& f = abre();
    TClientDataSet& pagamentos = *DMClient2->cdsLancamento_A_Receber_PG;
    // The order matters: 900, which has a payment, comes first, so that its row is there to be
    // wrongly shown when 901 follows.
    for (const int cupom : {900, 901}) {
        // Leaves the instalments tab first. Qt signals a tab change only when the current tab
        // really changes, and that change is what loads the receipt's data.
        f.PaginaExtra->setCurrentWidget(f.tshCadastroExtra);
        if (f.NaPaginaCadastro()) f.ac_visualizarExecute();  // back to the list
        ASSERT_TRUE(lista().Locate("IDCUPOM", cupom));
        f.ac_visualizarExecute();
        ASSERT_EQ(f.DBEditIDCupom->text().toInt(), cupom);
        f.PaginaExtra->setCurrentWidget(f.tshHistorio);
        QApplication::processEvents();
        if (cupom == 900) {
            ASSERT_TRUE(pagamentos.Active());
            ASSERT_EQ(pagamentos.RecordCount(), 1);
            EXPECT_EQ(pagamentos.FieldByName("ID_LANCAMENTO_A_RECEBER").AsInteger(), 701);
        } else {
            // A closed dataset and an open empty one are both accepted here; the grid's row count
            // below checks what the user sees.
            EXPECT_TRUE(!pagamentos.Active() || pagamentos.IsEmpty());
            EXPECT_EQ(f.GridPagamentosVenc->model()->rowCount(), 0);
        }
    }
}
