// The receivables tab of the general client form on the receivables fixture (client 300):
// the shared panel's payment and reversal as on the buffet form, the collection receipt of an
// instalment without payments, and the reprint of a bank slip with its refusals in order and
// the model it fills from the account, the company and the client.
#include "tests/support/InvariantesDaBase.h"
#include "tests/finance/ReceberFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "bankslips/ZUZuBoleto.h"
#include "finance/uLancamentosAReceberBaixa.h"
#include "finance/uLancamentosAReceberCad.h"
#include "data/lots/uDM_Imob_Client.h"
#include "platform/IniFile.h"
#include "platform/report/ReportPreview.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/ReimpressaoBoleto.h"
#include "registrations/uCadClienteDizimista.h"
#include "registrations/uConsultaHistoricoCobranca.h"
#include "shell/base/uFormBaseConsulta.h"

namespace cliente_dizimista_receber {

using namespace receber_teste;

// What a printed slip carried.
struct Boleto {
    // The starting values differ from what the fixture's account yields on the reprint (c240,
    // tbBancoEmite, tctRegistrada, atSim), so a field that le() stopped copying would fail its
    // comparison instead of passing by chance.
    int banco = 0;
    QString cedente, cnpjCedente, agencia, conta, cidadeCedente, dirRemessa, dirRetorno;
    TZUZuLayoutRemessa layout = c400;
    TZUZuResponEmissao emissor = tbCliEmite;
    TZUZuTipoCarteira carteira = tctSimples;
    QDate vencimento, juros, desconto, abatimento, protesto;
    QString documento, nossoNumero, sacado, documentoSacado, cepSacado, cidadeSacado, localPagamento;
    Money valor, moraJuros, valorDesconto, valorAbatimento;
    double multa = 0;
    TZUZuAceiteTitulo aceite = atNao;
};

// Adds to the receivables fixture what the tab and the slip need, and replaces the two ways out of
// the form: the slip's printing and the modal dialogs. A test usually inserts its rows, calls
// abre(), picks a row with seleciona() and presses a button of the panel; what would have been
// printed or shown ends in impressos, previews and historicos.
class ClienteDizimistaReceber : public ReceberTest {
protected:
    void SetUp() override
    {
        // Has to come first: the updates below change rows of client 300, company 1 and account
        // kConta, and an update that finds no row changes nothing and raises no error.
        ReceberTest::SetUp();
        exec("update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'PADRAO') matching (ID)");
        // CPF and CEP are stored with their punctuation on purpose: the slip is expected to carry
        // the client's as bare digits, 123.456.789-09 becoming 12345678909, while the company's
        // CNPJ below keeps its dots, slash and dash.
        exec("update CLIENTE set ID_VENDEDOR = 7, UF = 'SP', CPF = '123.456.789-09', CEP = '01310-100', ENDERECO = 'RUA A', "
             "ENDERECONUM = '10', BAIRRO = 'CENTRO' where ID = 300");
        exec("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) values (1, 1, 7, 'REGIAO')");
        exec("update EMPRESA set RAZAOSOCIAL = 'BUFFET ALEGRIA LTDA', CNPJ = '11.222.333/0001-81', ENDERECO = 'AV B', "
             "ENDERECONUM = '200', BAIRRO = 'JARDIM', ID_MUNICIPIO = 9001, UF = 'SP', CEP = '01000-000', FONE1 = '1133334444' "
             "where ID = 1");
        // The day counts are all different (1, 5, 3 and 10), so that two dates exchanged on the
        // slip are noticed. The codes are checked through what they become:
        // RESPONSAVEL_EMISSAO_BOLETO 1 gives tbBancoEmite, TIPO_CARTEIRA 1 gives tctRegistrada,
        // PADRAO_CNAB 'C240' gives c240 and ACEITE 'Sim' gives atSim.
        exec("update BANCO_CONTA set AGENCIA = '1234', NUM_CONTA = '12345', NUM_CONTA_DIGITO = 6, CODIGO_CEDENTE = '99', "
             "PADRAO_CNAB = 'C240', ESPECIE_DOC = 'DM', ACEITE = 'Sim', CARTEIRA = '09', VALOR_MORA_JUROS = 1.5, "
             "VALOR_DESCONTO = 4, VALOR_ABATIMENTO = 2, VALOR_MULTA = 2, DIAS_MORA_JUROS = 1, DIAS_DESCONTO = 5, "
             "DIAS_ABATIMENTO = 3, PROTESTAR_APOS = 10, RESPONSAVEL_EMISSAO_BOLETO = 1, TIPO_CARTEIRA = 1, "
             "MENSAGEM_INSTRUCOES = 'NAO RECEBER APOS 30 DIAS' where ID = ?",
             {kConta});
        // The bank for which the reprint has no implementation. It stays unused until a test
        // points an account at ID 2.
        exec("insert into BANCO (ID, CODIGO, NOME) values (2, 999, 'SEM COBRANCA')");
        DMClient->bModuloEventos = false;  // the general edition
        // The program folder becomes a temporary one holding its own ConfigCaminhos.ini, so the
        // remittance and return folders on the slip come from the two lines written here and not
        // from the machine running the test. The folder is removed when `pasta` is destroyed,
        // hence it is a member and not a local of SetUp.
        pasta.reset(new QTemporaryDir);
        SetProgramFolderForTests(pasta->path() + "/");
        QFile ini(QDir(pasta->path()).filePath("ConfigCaminhos.ini"));
        // A fatal failure here leaves SetUp, and the test framework then skips the test's body, so
        // no test runs without its ini.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Cobranca]\nDIR_REMESSA=/remessas\nDIR_RETORNO=/retornos\n");
        ini.close();
        // Takes the place of the printing. The values are copied out during the call, so the tests
        // can compare them after the slip itself is gone.
        reimpressao_boleto::SetImpressao([this](TZUZuBoleto& b) { impressos.push_back(le(b)); });
        // Answers modal dialogs without an event loop: a report preview is recorded and accepted,
        // a history window is counted and accepted, and the rest goes to the base fixture's
        // conduz. There is one handler at a time: a test that assigns its own loses these branches
        // and has to repeat those it still needs.
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) {
                previews.push_back(p->document());
                return int(QDialog::Accepted);
            }
            if (qobject_cast<TfrmConsultaHistoricoCobranca*>(d)) {
                ++historicos;
                return int(QDialog::Accepted);
            }
            return conduz(d);
        };
    }
    void TearDown() override
    {
        // The printing function holds `this`, so it is taken out before the fixture is destroyed.
        // The program folder is likewise given back while the temporary folder still exists.
        reimpressao_boleto::SetImpressao({});
        SetProgramFolderForTests(QString());
        ReceberTest::TearDown();
    }
    // Flattens a slip into plain values. It reads the first title of the list only, so the slip
    // must already hold one when it is printed.
    static Boleto le(TZUZuBoleto& b)
    {
        Boleto r;
        r.banco = b.Banco()->Numero();
        r.cedente = b.Cedente()->Nome;
        r.cnpjCedente = b.Cedente()->CNPJCPF();
        r.agencia = b.Cedente()->Agencia();
        r.conta = b.Cedente()->Conta();
        r.cidadeCedente = b.Cedente()->Cidade;
        r.dirRemessa = b.DirArqRemessa;
        r.dirRetorno = b.DirArqRetorno;
        r.layout = b.LayoutRemessa;
        r.emissor = b.Cedente()->ResponEmissao;
        r.carteira = b.Cedente()->TipoCarteira;
        const TZUZuTitulo& t = *b.ListadeBoletos()[0];
        r.vencimento = t.Vencimento();
        r.juros = t.DataMoraJuros;
        r.desconto = t.DataDesconto;
        r.abatimento = t.DataAbatimento;
        r.protesto = t.DataProtesto();
        r.documento = t.NumeroDocumento;
        r.nossoNumero = t.NossoNumero();
        r.sacado = t.Sacado.NomeSacado;
        r.documentoSacado = t.Sacado.CNPJCPF;
        r.cepSacado = t.Sacado.CEP;
        r.cidadeSacado = t.Sacado.Cidade;
        r.valor = t.ValorDocumento;
        r.moraJuros = t.ValorMoraJuros;
        r.valorDesconto = t.ValorDesconto;
        r.valorAbatimento = t.ValorAbatimento;
        r.multa = t.PercentualMulta;
        r.aceite = t.Aceite;
        r.localPagamento = t.LocalPagamento;
        return r;
    }
    // Goes the way a user does: searches the client by code with the "equal" comparison, opens the
    // record for viewing and turns to the receivables tab. Entering the tab loads what the client
    // owes, so rows inserted before this call are listed at once, while later ones need one of the
    // panel's "Mostrar" buttons.
    std::unique_ptr<TfCadClienteDizimista> abre()
    {
        auto f = std::make_unique<TfCadClienteDizimista>();
        f->SetNameMenuAction("ac_cliente");
        f->resize(1366, 610);
        f->show();
        QApplication::processEvents();
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText("300");
        f->bbLocalizar->click();
        f->ac_visualizar->trigger();
        // An EXPECT and not an ASSERT, since the fatal form can only be used in functions that
        // return void. The dialogs' texts are added because a refused search would explain itself
        // there.
        EXPECT_EQ(DMClient->cdsCliente->FieldByName("ID").AsInteger(), 300) << dialogs->texts().join("|").toStdString();
        f->PaginaExtra->setCurrentIndex(TfCadClienteDizimista::tsContasReceber);
        QApplication::processEvents();
        return f;
    }
    // A receivable marked for a slip of account `conta` with our number `nosso`.
    int comBoleto(const QDate& venc, const char* valor, const char* pago, int conta = kConta, const char* gerou = "S")
    {
        // The instalment is first created as an ordinary one and then given its slip data directly
        // in the table. That allows states the screens would not produce, such as 160.00 paid on
        // 150.00, or an account set while GEROUBOLETO is 'N'.
        const int id = receber(venc, valor);
        exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = ?, GEROUBOLETO = ?, ID_BANCO_CONTA = ?, NOSSONUMERO = 4321, "
             "NUM_DOCUMENTO = 'CUPOM-55' where ID = ?",
             {QString::fromLatin1(pago), QString::fromLatin1(gerou), conta, id});
        // Runs after the update, when TOTAL_PAGO already holds `pago` for this row.
        exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}));
        return id;
    }
    // The panel's grid data lives in the data module and not in the form, so the tests move the
    // panel's selection by moving this dataset.
    static TClientDataSet& lista() { return *DMClient2->cdsLancamento_A_Receber; }
    // Finds the row only in the view currently loaded: a settled instalment is not in the list of
    // what is owed, so the tests click btnMostrarTudo or btnMostrarSaldado first. The assertion
    // leaves this helper alone; the calling test goes on and fails at its own checks too.
    static void seleciona(int id) { ASSERT_TRUE(lista().Locate("ID", id)) << id; }
    std::unique_ptr<QTemporaryDir> pasta;
    std::vector<ReportDocument> previews;
    // In printing order. Staying empty is how a test proves that a refusal printed nothing.
    std::vector<Boleto> impressos;
    int historicos = 0;
};

// The menu is compared as a whole list, so an entry added, removed or moved fails the test, not
// just a changed caption.
TEST_F(ClienteDizimistaReceber, ThePanelHasTheGeneralFormsCaptionsAndMenu)
{
    receber(kHoje, "250.00");
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    EXPECT_EQ(p.btnPagar->text(), "&Pagar/Baixar");
    EXPECT_EQ(p.lblTotais->text(), "Valor Total da Divida : R$ 250,00           Total Pago :R$ 0,00");
    QStringList menu;
    for (QAction* a : p.PopupReceber->actions()) menu << a->text();
    EXPECT_EQ(menu, (QStringList{"Recalcular Totais do Item selecionado", "ReImprimir Boleto", "Consultar Histórico de Cobrança"}));
}

// Deletion is tried first, on an instalment with a payment, and must leave the row; then the
// reversal removes the payment, which brings TOTAL_PAGO back to zero and the whole 300,00 back to
// the debt.
TEST_F(ClienteDizimistaReceber, APaidInstalmentStaysAndItsPaymentIsReversedAsOnTheBuffetForm)
{
    const int id = receber(kHoje, "300.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje)));
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    p.btnMostrarTudo->click();
    seleciona(id);
    // The question is confirmed and the right password is ready, so it is the payment that keeps
    // the row and not a declined dialog.
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    p.btnExcluir->click();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {id}), 1);
    seleciona(id);
    // btnEstornar works on the payments dataset, which has to be loaded for the selected
    // instalment; hence the row is selected again before this call.
    p.CarregaPagamentos();
    ASSERT_EQ(DMClient2->cdsLancamento_A_Receber_PG->RecordCount(), 1);
    dialogs->supervisorPasswords = {kSenha};
    p.btnEstornar->click();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money());
    EXPECT_EQ(p.lblTotais->text(), "Valor Total da Divida : R$ 300,00           Total Pago :R$ 0,00");
}

// The same button as for the other receipts; the edition's flag, set before the form opens,
// decides which report is made.
TEST_F(ClienteDizimistaReceber, TheClinicEditionPrintsTheClinicReceiptOfAPayment)
{
    DMClient->bModuloClinica = true;
    const int id = receber(kHoje, "300.00");
    ASSERT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje)));
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    p.btnMostrarTudo->click();
    seleciona(id);
    p.CarregaPagamentos();
    p.btnRecibo->click();
    // Switched off before the assertion below, which would leave the test on failure and let the
    // flag reach the tests that follow.
    DMClient->bModuloClinica = false;
    ASSERT_EQ(previews.size(), 1u) << dialogs->texts().join("|").toStdString();
    const QStringList t = previews[0].texts();
    // texts() is searched for whole entries, so 2 means the name stands alone once on each copy.
    EXPECT_EQ(t.count("MARIA DA FESTA"), 2) << t.join("|").toStdString();
    EXPECT_EQ(t.count("300,00"), 4) << "the original value and the amount paid, on both copies";
}

// The same click is made twice: answered with No it must produce no preview, answered with Yes
// exactly one. The instalment falls due five days after kHoje, so the question depends on the
// missing payment and not on a delay.
TEST_F(ClienteDizimistaReceber, AnUnpaidInstalmentAsksBeforeTheCollectionReceipt)
{
    const int id = receber(kHoje.addDays(5), "480.00");
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    seleciona(id);
    // Forgets the dialogs from opening the form, so that lastText() below can only be the
    // question.
    dialogs->clear();
    dialogs->answers = {IDNO};
    p.btnRecibo->click();
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("ATENÇÃO... Vencimento não saldado! Deseja imprimir o recibo de cobrança deste vencimento?")) << dialogs->lastText().toUtf8().toHex().toStdString();
    EXPECT_TRUE(previews.empty());
    dialogs->answers = {IDYES};
    p.btnRecibo->click();
    ASSERT_EQ(previews.size(), 1u);
    const QStringList t = previews[0].texts();
    EXPECT_TRUE(t.contains("RECIBO")) << t.join("|").toStdString();
    // At least two and not exactly two: the id is a short number, and another entry of the receipt
    // may happen to read the same.
    EXPECT_GE(t.count(QString::number(id)), 2) << "the instalment's id on both copies";
    EXPECT_GE(t.count("480,00"), 2) << t.join("|").toStdString();
    EXPECT_EQ(t.count("MARIA DA FESTA"), 2);
}

// Each instalment is built to pass the checks before the one it is meant for: `semBoleto` has a
// balance but no slip flag, and `outroBanco` has both the balance and the flag, so only its bank
// can stop it.
TEST_F(ClienteDizimistaReceber, TheReprintRefusesInOrderAndAnOutsideBankPrintsNothing)
{
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    // No instalment listed.
    p.ac_reimprimirBoleto->trigger();
    EXPECT_EQ(dialogs->lastText(), "Não existe nenhum vencimento para a reimpressão!");
    // A settled one is refused before its slip flag is looked at.
    const int saldado = comBoleto(kHoje, "100.00", "100.00", kConta, "N");
    const int semBoleto = comBoleto(kHoje, "100.00", "0", kConta, "N");
    exec("update BANCO_CONTA set ID_BANCO = 2 where ID = ?", {kOutraConta});
    const int outroBanco = comBoleto(kHoje, "100.00", "0", kOutraConta);
    // The three rows were inserted after the tab had loaded its empty list, and one of them is
    // settled, so the view of everything is needed to reach them all.
    p.btnMostrarTudo->click();
    seleciona(saldado);
    p.ac_reimprimirBoleto->trigger();
    EXPECT_EQ(dialogs->lastText(), "Vencimento ja saldado. Não é permitido a reimpressão!");
    seleciona(semBoleto);
    p.ac_reimprimirBoleto->trigger();
    EXPECT_EQ(dialogs->lastText(), "Vencimento não foi marcado com nenhum banco. Não é permitido a reimpressão!");
    seleciona(outroBanco);
    p.ac_reimprimirBoleto->trigger();
    EXPECT_EQ(dialogs->lastText(), "O Banco selecionado não possui cobrança implementada. O processo será abortado!");
    EXPECT_TRUE(impressos.empty());
}

// A balance of 150.00 - 160.00 = -10.00 is not zero, so it is not refused as settled, unlike the
// 100.00 paid on 100.00 of the refusals test. The slip still carries the full 150.00 and not the
// balance.
TEST_F(ClienteDizimistaReceber, ANegativeBalanceIsReprintedWithTheAccountsCompanysAndClientsData)
{
    const QDate venc(2026, 6, 20);
    // Paid 10 over what it owed, as an older database may hold it (the settlement refuses it): how
    // that balance is reprinted is the case, the check of the database at the end is left out.
    korva::test::DesligaInvariantes();
    const int id = comBoleto(venc, "150.00", "160.00");  // overpaid: -10
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    // The overpaid row is looked for among the settled ones, as it is no longer part of what is
    // owed.
    p.btnMostrarSaldado->click();
    seleciona(id);
    p.ac_reimprimirBoleto->trigger();
    // Stops here when nothing was printed, since impressos[0] is read next; the dialogs' texts
    // then show which refusal came up.
    ASSERT_EQ(impressos.size(), 1u) << dialogs->texts().join("|").toStdString();
    const Boleto& b = impressos[0];
    EXPECT_EQ(b.banco, 341);
    EXPECT_EQ(b.cedente, "BUFFET ALEGRIA LTDA");
    EXPECT_EQ(b.cnpjCedente, "11.222.333/0001-81");
    EXPECT_EQ(b.cidadeCedente, "CIDADE");
    EXPECT_EQ(b.dirRemessa, "/remessas");
    EXPECT_EQ(b.dirRetorno, "/retornos");
    EXPECT_EQ(b.layout, c240);
    EXPECT_EQ(b.emissor, tbBancoEmite);
    EXPECT_EQ(b.carteira, tctRegistrada);
    EXPECT_EQ(b.aceite, atSim);
    EXPECT_EQ(b.vencimento, venc);
    // The account's days are counted from the due date, 20 June: interest from the 21st, rebate
    // until the 23rd, protest on the 30th. The discount alone counts backwards, 5 days before,
    // giving 15 June.
    EXPECT_EQ(b.juros, venc.addDays(1));
    EXPECT_EQ(b.desconto, venc.addDays(-5));
    EXPECT_EQ(b.abatimento, venc.addDays(3));
    EXPECT_EQ(b.protesto, venc.addDays(10));
    EXPECT_EQ(b.documento, "CUPOM-55");
    EXPECT_EQ(b.valor, Money::parse("150.00"));
    // The account's 1.5 goes onto the slip as an amount and is not applied as a rate, which on
    // 150.00 would give 2.25. Discount and rebate are amounts as well; the fine, although its
    // column is VALOR_MULTA, lands in the slip's percentage.
    EXPECT_EQ(b.moraJuros, Money::parse("1.50"));
    EXPECT_EQ(b.valorDesconto, Money::parse("4.00"));
    EXPECT_EQ(b.valorAbatimento, Money::parse("2.00"));
    EXPECT_DOUBLE_EQ(b.multa, 2.0);
    EXPECT_EQ(b.sacado, "MARIA DA FESTA");
    EXPECT_EQ(b.documentoSacado, "12345678909");
    EXPECT_EQ(b.cepSacado, "01310100");
    EXPECT_EQ(b.cidadeSacado, "CIDADE");
    // The account names no payment place: the slip keeps the bank's.
    EXPECT_EQ(b.localPagamento, QStringLiteral("Pagar preferencialmente nas agencias do Banco Itau"));
}

// Both instalments belong to the client and each has one history entry, so the count of 1 together
// with the text 'LIGACAO' shows that the entries are filtered by the selected instalment and not
// by the client.
TEST_F(ClienteDizimistaReceber, TheCollectionHistoryOfTheSelectedInstalment)
{
    const int id = receber(kHoje, "90.00");
    const int outro = receber(kHoje.addDays(30), "90.00");
    exec("insert into HISTORICO_COBRANCA (ID, ID_EMPRESA, ID_LANCTO_A_RECEBER, DATA, OCORRENCIA, HORA) values "
         "(1, 1, ?, '2026-05-01', 'LIGACAO', '10:00:00')", {id});
    exec("insert into HISTORICO_COBRANCA (ID, ID_EMPRESA, ID_LANCTO_A_RECEBER, DATA, OCORRENCIA, HORA) values "
         "(2, 1, ?, '2026-05-02', 'OUTRA', '10:00:00')", {outro});
    auto f = abre();
    seleciona(id);
    f->PainelReceber->ac_historicoCobranca->trigger();
    EXPECT_EQ(historicos, 1);
    TClientDataSet& h = *DMClient2->cdsHistorico_Cobranca;
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h.FieldByName("OCORRENCIA").AsString().trimmed(), "LIGACAO");
}

// One instalment is taken through the whole panel: refused while the list is empty, inserted,
// offered for payment without being paid, and deleted. Each step needs the state the previous one
// left.
TEST_F(ClienteDizimistaReceber, EmptyListRefusalsEntryPaymentAndDeletionAsOnTheBuffetForm)
{
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    const std::vector<std::pair<QPushButton*, QString>> vazios = {
        {p.btnAlterar, "Atenção...Nenhum Registro para ser Alterado."},
        {p.btnExcluir, "Atenção...Nenhum Registro para ser Excluido."},
        {p.btnPagar, "Atenção...Nenhum Registro para ser Pago / Baixado."}};
    for (const auto& [botao, texto] : vazios) {
        // Cleared on each round so that the count of 1 belongs to this button alone: one message,
        // and no entry, settlement or confirmation dialog after it.
        dialogs->clear();
        botao->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << texto.toStdString();
        EXPECT_EQ(dialogs->shown[0].kind, "panel");
        EXPECT_EQ(dialogs->shown[0].text, texto);
    }

    // Inserir: the entry dialog for this client; the new instalment is listed and selected.
    int novo = 0, clienteDoDialogo = 0;
    bool inserindo = false;
    // Plays the user of the entry dialog: the row is written straight to the database, and the
    // dialog hands back the new id and its confirmation through iID and bConfirmar. The panel must
    // then reload and stop on that id. The locals are captured by reference, so this handler is
    // replaced before the deletion.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* c = qobject_cast<TfLancamentosAReceberCad*>(d)) {
            clienteDoDialogo = c->id_cliente;
            inserindo = c->bInserir;
            novo = receber(kHoje.addDays(40), "75.00");
            c->iID = novo;
            c->bConfirmar = true;
            return int(QDialog::Accepted);
        }
        return conduz(d);
    };
    dialogs->clear();
    p.btnInserir->click();
    EXPECT_EQ(clienteDoDialogo, 300);
    EXPECT_TRUE(inserindo);
    EXPECT_EQ(dialogs->lastText(), "Registro inserido com sucesso.");
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), novo);
    EXPECT_EQ(p.lblTotais->text(), "Valor Total da Divida : R$ 75,00           Total Pago :R$ 0,00");

    // "&Pagar/Baixar": the settlement dialog gets the instalment, the client and the balance.
    QString documento, saldo, nome;
    // Only reads what the panel passed on, then closes the dialog as cancelled. Nothing is paid,
    // which the deletion below depends on: an instalment with a payment would stay.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* b = qobject_cast<TfLancamentosAReceberBaixa*>(d)) {
            documento = b->sDocumento;
            saldo = b->edtSaldo->text();
            nome = b->sNomeCliente;
            EXPECT_EQ(b->iID_Lancamentos, novo);
            EXPECT_EQ(b->iID_Cliente, 300);
            return int(QDialog::Rejected);
        }
        return conduz(d);
    };
    p.btnPagar->click();
    EXPECT_EQ(documento, "VENC." + kHoje.addDays(40).toString("dd/MM/yyyy") + " Parc.Nº1/1 DOC-1");
    EXPECT_EQ(saldo, "75,00");
    EXPECT_EQ(nome, "MARIA DA FESTA");

    // Excluir of an instalment without payments: question, password, row and audit.
    dialogs->onShowModal = [this](QDialog* d) { return conduz(d); };
    dialogs->clear();
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenha};
    p.btnExcluir->click();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID = ?", {novo}), 0);
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    // Exactly one audit row: the deletion is recorded once, and nothing earlier in this test
    // deleted through the form.
    EXPECT_EQ(count("LOG where ACAO = 'D'"), 1);
    EXPECT_EQ(lista().RecordCount(), 0);
}

// A client who owes nothing has an empty list of what is owed, which is no error: neither on
// entering the tab nor after the payment that settles the last instalment.
TEST_F(ClienteDizimistaReceber, NothingOwedIsAnEmptyListAndNoError)
{
    const QString erro = "Ocorreu um erro ao mostrar o saldo do cliente!";
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    EXPECT_FALSE(dialogs->sawText(erro)) << dialogs->texts().join("|").toStdString();
    // Open with no rows, which tells an empty result from a query that failed and left the dataset
    // closed.
    EXPECT_TRUE(lista().Active());
    EXPECT_EQ(lista().RecordCount(), 0);

    const int id = receber(kHoje, "120.00");
    // The instalment was inserted after the tab was loaded. Going to everything and back reloads
    // the list and leaves it on what is owed, the view from which the row must vanish once it is
    // paid.
    p.btnMostrarTudo->click();
    p.btnMostrarSaldo->click();
    seleciona(id);
    // Unlike a cancelled dialog, this one really records the payment before confirming, so the
    // panel's reload finds 120.00 - 120.00 = 0 owed and gets an empty list.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* b = qobject_cast<TfLancamentosAReceberBaixa*>(d)) {
            EXPECT_TRUE(BaixaReceber::Baixa(nullptr, pagamento(id, kHoje, kHoje)));
            b->bConfirmar = true;
            return int(QDialog::Accepted);
        }
        return conduz(d);
    };
    dialogs->clear();
    p.btnPagar->click();
    EXPECT_FALSE(dialogs->sawText(erro)) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(dialogs->lastText(), "Registro Pago / Baixado com sucesso.");
    EXPECT_EQ(money("select TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {id}), Money::parse("120.00"));
    EXPECT_EQ(lista().RecordCount(), 0);
}

// Only the list of what is owed computes a balance with TOTAL_HONORARIOS, so renaming that column
// breaks this one query and leaves the list of everything working.
TEST_F(ClienteDizimistaReceber, AFailingOpenViewIsToldAfterTheDataModulesMessage)
{
    receber(kHoje, "90.00");
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    exec("alter table LANCAMENTO_A_RECEBER alter column TOTAL_HONORARIOS to TOTAL_HONORARIOS_X");
    dialogs->clear();
    p.btnMostrarTudo->click();  // no balance term: still loads
    EXPECT_FALSE(dialogs->sawText("Ocorreu um erro ao mostrar o saldo do cliente!"));
    dialogs->clear();
    p.btnMostrarSaldo->click();
    const QStringList t = dialogs->texts();
    // Exactly two messages in a fixed order: the database error first, then the panel's own
    // sentence. Both positions are read below, so a shorter list must stop the test.
    ASSERT_EQ(t.size(), 2) << t.join("|").toStdString();
    EXPECT_TRUE(t[0].startsWith("Erro SQL")) << t[0].toStdString();
    EXPECT_EQ(t[1], "Ocorreu um erro ao mostrar o saldo do cliente!");    exec("alter table LANCAMENTO_A_RECEBER alter column TOTAL_HONORARIOS_X to TOTAL_HONORARIOS");
}

// Follows one rent from the unpaid receipt through payment to reversal. Paying 1000.00 also
// creates a payable for each of the property's two owners: the fee of 100 is taken off and the
// remaining 900 is halved, 450 each. Reversing the payment must remove both.
TEST_F(ClienteDizimistaReceber, TheRentalsEditionPaysAndReversesTheOwnersShareAndPrintsTheRentReceipt)
{
    DMClient->bModuloImobiliaria = true;
    for (int dono : {81, 82})
        exec("insert into FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, "
             "ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS) values (?, 'DONO', 'DONO', 0, 'F', 0, 0, 9001, 0, 1)",
             {dono});
    exec("insert into IM_IMOVEL (ID, ID_TIPOTRANSACAO, ID_TIPOIMOVEL, ID_MUNICIPIO, ENDERECO, ENDERECONUM) "
         "values (1, 2, 3, 9001, 'RUA DAS FLORES', '45')");
    exec("insert into IM_ALUGUEL (ID, ID_EMPRESA, ID_IMOVEL, ID_VENDEDOR, ID_TIPO_DOCUMENTO, VL_HONORARIO) values (50, 1, 1, 7, 1, 100)");
    exec("insert into IM_IMOVEL_PROP (ID_IMOVEL, ID_FORNEC, PRINCIPAL) values (1, 81, 'S')");
    exec("insert into IM_IMOVEL_PROP (ID_IMOVEL, ID_FORNEC, PRINCIPAL) values (1, 82, 'N')");
    exec("insert into IM_ADICIONAIS (ID, DESCRICAO, IDENTIDICADOR, SUBTRAIR_HONORARIO) values (10, 'ALUGUEL', 'A', 'S')");
    // The rental data modules are created before the form opens and stay until the end of the
    // test, as the payment and the reversal both work on the rental tables.
    CreateImobDataModules();
    const int id = receber(kHoje, "1000.00");
    // Ties the instalment to the rental: NUM_NOTA holds the contract's ID, 50, and the type 'A' is
    // the identifier of the 'ALUGUEL' charge inserted above.
    exec("update LANCAMENTO_A_RECEBER set NUM_NOTA = 50, TIPO_LANCAMENTO = 'A' where ID = ?", {id});
    auto f = abre();
    TPainelReceberCliente& p = *f->PainelReceber;
    p.btnMostrarTudo->click();
    seleciona(id);

    // Not paid yet: the two-copy receipt of the charge, its date left to be written by hand.
    p.btnRecibo->click();
    ASSERT_EQ(previews.size(), 1u) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(previews[0].texts().count("Pago em:_________/________/_________________"), 2);

    // Here the real settlement dialog is operated: shown without blocking, given a payment type,
    // and saved with its own button, so that its code creates the owners' payables. The preview
    // branch is repeated because this handler replaces the one from SetUp, and the receipt after
    // the payment is still to be recorded.
    dialogs->onShowModal = [this](QDialog* d) {
        if (auto* m = qobject_cast<TfLancamentosAReceberBaixa*>(d)) {
            m->show();
            QCoreApplication::processEvents();
            // Chosen by the value stored with the entry, so the order of the list does not matter.
            m->cboTipoPagamento->setCurrentIndex(m->cboTipoPagamento->findData(1));
            m->bbGravar->click();
            QCoreApplication::processEvents();
            const int r = m->result();
            m->hide();
            return r;
        }
        if (auto* r = qobject_cast<ReportPreviewWindow*>(d)) {
            previews.push_back(r->document());
            return int(QDialog::Accepted);
        }
        return conduz(d);
    };
    p.btnPagar->click();
    EXPECT_EQ(total(id, "TOTAL_PAGO"), Money::parse("1000.00")) << dialogs->texts().join("|").toStdString();
    // The payables lead back to their origin by two keys, the contract in NUM_NOTA and the
    // receivable's id in NUM_DOCUMENTO; filtering by 450 as well checks the split.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where NUM_NOTA = '50' and NUM_DOCUMENTO = ? and VALOR = 450", {QString::number(id)}), 2);

    // Paid: the day's payments in two copies.
    p.btnMostrarTudo->click();
    seleciona(id);
    p.CarregaPagamentos();
    p.btnRecibo->click();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1].texts().count("Total: 1.000,00"), 2) << previews[1].texts().join("|").toStdString();

    dialogs->supervisorPasswords = {kSenha};
    p.btnEstornar->click();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    // Searched without the amount this time, so a payable left over with another value would be
    // counted too.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where NUM_NOTA = '50'"), 0);
    FreeImobDataModules();
    DMClient->bModuloImobiliaria = false;
}

}  // namespace cliente_dizimista_receber
