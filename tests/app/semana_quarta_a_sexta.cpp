// Wednesday and Thursday of the buffet office's week, driven through the program's windows:
// the cash day with a purchase paid from the drawer, the settlement of the order's first
// instalment, a cheque received from the client, the company's bank account with a deposit
// on its statement (Wednesday); the next cash day, a supplier's bill in two instalments
// entered from the supplier form and its first instalment paid from the bank, a party-kit
// product registered with what it needs and put into stock, a carrier, the company's NFC-e
// settings and this computer's receipt settings, a client's quote for thirty kits closed on
// two instalments, turned into a sale receipt that is closed and issues its NFC-e in
// homologation (Thursday).
#include "tests/app/SemanaFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QToolButton>

#include "finance/PainelPagamentoPagar.h"
#include "data/fiscal/SequenciaNFe.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "finance/uCadBancoContaExtrato.h"
#include "finance/uCadBancoContas.h"
#include "finance/uCadCaixaMovimento.h"
#include "finance/uCadCheque_Externo.h"
#include "finance/uCaixa.h"
#include "finance/uLancamentosAPagarBaixa.h"
#include "finance/uLancamentosAPagarCad.h"
#include "finance/uLancamentosAReceber.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Money.h"
#include "platform/Process.h"
#include "registrations/uCadBanco.h"
#include "registrations/uCadICMS.h"
#include "registrations/uCadProdutoSetor.h"
#include "registrations/uCadProduto_Marca.h"
#include "registrations/uCadProduto_NCM_SH.h"
#include "registrations/uCadProduto_buffet.h"
#include "registrations/uCadUnidadeMedida.h"
#include "registrations/uCadaFormaPagamento.h"
#include "formparts/uConsultaSetorSubSetor.h"
#include "sales/stock/uAjustaEstoque.h"
#include "sales/uNFCupom.h"
#include "sales/uNFCupomEfetuaPagamento.h"
#include "registrations/uCadTransportadora.h"
#include "sales/uOrcamento.h"
#include "sales/uOrcamentoEfetuaPagamento.h"
#include "registrations/uCadFornecedor.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"
#include "shell/pasMensagem.h"
#include "shell/uPrincipal.h"
#include "tests/support/IntegradorFiscalRoteirizado.h"
#include "platform/SecretBox.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Reads a database value through its text, with a dot before the cents as in "1250.00". Text taken
// from a field on screen has a comma there and must be converted first, as Quarta does with
// edtValorPagar.
Money Dinheiro(const QVariant& v) { return Money::parse(v.toString()); }

// The row of `grade` whose column `coluna` shows `texto`, clicked with the mouse.
bool ClicaLinha(QTableView* grade, int coluna, const QString& texto)
{
    // Rows are tried from the top and the first match is clicked. The result is false when the
    // grid has no model or no row matches, so callers assert on it instead of going on with the
    // wrong row selected.
    QAbstractItemModel* m = grade->model();
    if (!m) return false;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, coluna);
        // The whole trimmed text must match, not a part of it: looking for ID 12 does not stop at
        // a row showing 120.
        if (m->data(i).toString().trimmed() != texto) continue;
        // Scrolling comes before the rectangle is asked for. A row outside the visible area has
        // its rectangle outside the viewport, and a click there would select nothing. The click
        // goes to the viewport because that is the widget of an item view that receives the mouse,
        // and visualRect is given in its coordinates.
        grade->scrollTo(i);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
        QApplication::processEvents();
        return true;
    }
    return false;
}

// The tab of `abas` showing `pagina`, clicked with the mouse.
void ClicaAba(QTabWidget* abas, QWidget* pagina)
{
    // indexOf gives -1 for a page that is not in this tab widget. The ASSERT then leaves this
    // helper, not the test step that called it, which goes on with the failure recorded.
    const int i = abas->indexOf(pagina);
    ASSERT_GE(i, 0);
    QTabBar* barra = abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    QApplication::processEvents();
    // Checking the current page proves that the click took effect; a click on a disabled tab, for
    // example, would leave the former page in front.
    ASSERT_EQ(abas->currentWidget(), pagina);
}

// The end of the day: each window of the main window closed with its own "Sair" button.
void FechaAsJanelas(TfPrincipal& principal)
{
    // The count is taken once and goes down by one for each closed window: with three pages the
    // checks expect 2, then 1, then 0. A window that refuses to close stops the loop at its own
    // turn instead of making it click forever.
    for (int n = principal.PageCount(); n > 0; --n) {
        QWidget* form = principal.PageForm(principal.ActivePage());
        ASSERT_TRUE(form);
        // The search for ac_sair stays with the form's direct children, so an action of the same
        // name deeper inside the form is not taken by mistake.
        auto* sair = form->findChild<QAction*>(QStringLiteral("ac_sair"), Qt::FindDirectChildrenOnly);
        auto* barra = form->findChild<QToolBar*>();
        // The click needs the toolbar's button for the action, not the action itself.
        // widgetForAction gives null when the action is not on that toolbar, and the ASSERT below
        // catches this together with a missing action, a missing toolbar or a hidden button.
        QWidget* botao = sair && barra ? barra->widgetForAction(sair) : nullptr;
        ASSERT_TRUE(botao && botao->isVisible()) << form->metaObject()->className();
        QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(principal.PageCount(), n - 1) << form->metaObject()->className();
    }
}

// The main window active again after a modal window closed (the offscreen platform leaves no
// window active, and the fields typed next would never lose the focus).
void Reativa(QWidget& janela)
{
    // Asking for activation does not make the window active at once, so the next line runs the
    // event loop until it is. Being an EXPECT, a timeout is recorded and the step still goes on.
    janela.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
}

// Finds a column by its title, trimmed and without regard to case, so the steps do not depend on
// column positions. It returns -1 when the grid has no model or no such title; by Qt's model
// convention that gives an invalid index, so ClicaLinha then finds no row.
int IndiceDaColuna(QTableView* grade, const QString& titulo)
{
    QAbstractItemModel* m = grade->model();
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().trimmed().compare(titulo, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

}  // namespace

// Needs the client, the salesperson, the order and its instalments already in `s`, and leaves
// contaBancaria there for Quinta. The cash day is opened first and closed last, because the
// closing is checked against the movements booked in between. The 1.285,50 counted here is also
// the opening balance Quinta expects.
void SemanaDoBuffet::Quarta(Semana& s)
{
    // Days are counted from Monday as zero, so 2 is Wednesday; `hoje` below is worked out with the
    // same offset and has to change together with it.
    Amanhece(2);
    const QDate hoje = s.segunda.addDays(2);
    ASSERT_FALSE(s.parcelas.isEmpty());
    const QString nomeCliente = Valor("select NOME from CLIENTE where ID = ?", {s.cliente}).toString().trimmed();

    // The office's usual ways of paying, from the program's own standard list.
    AbreNaFaixa(QStringLiteral("Dados Padrão Buffet"));
    // The messages are taken into a variable because several checks need them: taking them empties
    // the list, which is why later steps call Avisos() just to drop what came before.
    const QStringList padrao = Avisos();
    // Exactly two messages are expected, the question and then the confirmation. The size is
    // asserted first because the lines below index both entries.
    ASSERT_EQ(padrao.size(), 2) << padrao.join('|').toStdString();
    EXPECT_TRUE(padrao[0].startsWith(QStringLiteral("Definir os dados padrão do Buffet?"))) << padrao[0].toStdString();
    EXPECT_EQ(padrao[1], QStringLiteral("Processo de definir o padrão feita com sucesso."));
    // Two rows stand for the whole list: row 1 is the DINHEIRO the settlement below picks by name,
    // and row 7 must carry the flag that makes a payment type create receivables.
    EXPECT_EQ(Valor("select DESCRICAO from TIPOPAGAMENTO where ID = 1").toString().trimmed(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(Valor("select GERAR_A_RECEBER from TIPOPAGAMENTO where ID = 7").toString().trimmed(), QStringLiteral("S"));

    // ---- the cash day: yesterday's day (opened by the order's closing) is closed, today's
    // is opened with the drawer counted.
    auto* caixa = qobject_cast<TfCaixa*>(AbreNaFaixa(QStringLiteral("Caixa - Tesouraria")));
    ASSERT_TRUE(caixa);
    // An open earlier day is closed only if there is one, so the step works either way. Row 0 of
    // CAIXA is left out here and in the later queries that look a day up by its date.
    if (Valor("select count(*) from CAIXA where ID <> 0 and FECHADO = 'N' and DATA < ?", {hoje}).toInt() > 0) {
        Clica(caixa, QStringLiteral("Fechar Caixa"));
        EXPECT_TRUE(Avisos().contains(QStringLiteral("CAIXA FECHADO COM SUCESSO !!!")));
    }
    // Read after the closing above, so that the day just closed counts as the latest one. Its
    // final balance must come back as today's opening balance.
    const Money saldoAnterior = Dinheiro(Valor("select first 1 SALDO_FINAL from CAIXA where ID <> 0 and DATA < ? order by DATA desc", {hoje}));
    Clica(caixa, QStringLiteral("Incluir"));
    // Drops the messages of the inclusion, so the check after "Salvar" sees those of the saving.
    Avisos();
    // Coins and notes are counted apart: 35,50 + 1.250,00 = 1.285,50, the sum the closing question
    // must name and the final balance the day must keep.
    Digita(caixa->DBEditMoeda, QStringLiteral("35,50"));
    Digita(caixa->DBEditDinheiro, QStringLiteral("1.250,00"));
    Clica(caixa, QStringLiteral("Salvar"));
    EXPECT_TRUE(Avisos().join('|').contains(QStringLiteral("Caixa salvo com sucesso")));
    // A query without a row gives a null value, which toInt turns into 0, so the ASSERT below also
    // covers the case where nothing was saved.
    const int dia = Valor("select ID from CAIXA where ID <> 0 and DATA = ? and FECHADO = 'N'", {hoje}).toInt();
    ASSERT_GT(dia, 0);
    // The opening balance comes from the previous day, not from the drawer just counted; the two
    // are separate figures and meet in the difference worked out at the closing.
    EXPECT_EQ(Dinheiro(Valor("select SALDO_INICIAL from CAIXA where ID = ?", {dia})), saldoAnterior);
    EXPECT_EQ(Dinheiro(Valor("select DINHEIRO from CAIXA where ID = ?", {dia})), Money::parse("1250.00"));

    // A purchase paid from the drawer.
    const QString despesa = Valor("select first 1 DESCRICAO from PLANO_CONTA where ID <> 0 and TIPO = 'A' and SINAL = '-' "
                                  "order by CONTA").toString().trimmed();
    // The account is picked from the chart of accounts by its sign and order instead of by a fixed
    // name. An empty result would leave nothing to type in the movement window, so the step stops
    // here.
    ASSERT_FALSE(despesa.isEmpty());
    ClicaAba(caixa->PaginaExtra, caixa->tsMovimentacao);
    // The handler is registered before the click that opens the window, since the modal window
    // holds up that click until it closes. It fills the window and leaves it through "Gravar".
    AoAbrir<TfCadCaixaMovimento>([this, despesa](TfCadCaixaMovimento& m) {
        Digita(m.edtDescricao, QStringLiteral("Balões e flores da decoração"));
        Digita(m.edtNumDocumento, QStringLiteral("NF 4521"));
        Digita(m.cboPlanoContas, despesa);
        Digita(m.editValor, QStringLiteral("1.180,40"));
        Clica(&m, QStringLiteral("Gravar"));
    });
    Clica(caixa->sbInserirDebito);
    // Zero means no registered handler is still waiting, so the window really opened; without this
    // check a window that never appeared would show only as a missing row further down.
    EXPECT_EQ(JanelasPendentes(), 0);
    // The document number typed in the window is the key for finding the movement again, so it
    // must stay different from that of other movements of the day.
    EXPECT_EQ(Dinheiro(Valor("select VALOR_DEBITO from CAIXA_MOVIMENTO where ID_CAIXA = ? and NUM_DOCUMENTO = 'NF 4521'", {dia})),
              Money::parse("1180.40"))
        << Avisos().join('|').toStdString();

    // ---- the first instalment of the order settled in cash from the receivables form.
    const int parcela = s.parcelas.front();
    // The open balance is read before the payment, as afterwards it would be zero. It is taken
    // from the database because the amount was fixed by the order, and it must be above zero for
    // the comparisons below to mean anything.
    const Money saldoParcela = Dinheiro(Valor("select VALOR - TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {parcela}));
    ASSERT_GT(saldoParcela, Money());
    auto* receber = qobject_cast<TfLancamentosAReceber*>(AbreNaFaixa(QStringLiteral("Contas à Receber")));
    ASSERT_TRUE(receber);
    // The search narrows the list to this client by ID, then the row is picked by the instalment's
    // own ID, since the client can have several instalments.
    Clica(receber->rbCampos);
    Digita(receber->cbxCampos, QStringLiteral("ID do Cliente"));
    Digita(receber->cboxTipoConsulta, QStringLiteral("igual"));
    Digita(receber->edtPesquisa, QString::number(s.cliente));
    Clica(receber, QStringLiteral("Localizar"));
    ASSERT_TRUE(ClicaLinha(receber->Grid, IndiceDaColuna(receber->Grid, QStringLiteral("ID")), QString::number(parcela)))
        << Avisos().join('|').toStdString();
    Clica(receber, QStringLiteral("Pagar"));
    // The form must be in its paying state before the payment fields are typed, and must have left
    // it after "Salvar"; both sides are checked with Pagando().
    ASSERT_TRUE(receber->Pagando()) << Avisos().join('|').toStdString();
    Digita(receber->cboTipoPagamento, QStringLiteral("DINHEIRO"));
    // The field shows Brazilian format, so the thousands dot goes first and the comma becomes a
    // dot afterwards: "1.234,56" turns into "1234,56" and then "1234.56". In the other order the
    // decimal dot would be removed too, leaving "123456".
    EXPECT_EQ(Money::parse(receber->edtValorPagar->text().remove('.').replace(',', '.')), saldoParcela);
    // Where the money goes: the cash desk.
    AoAbrir<TfParamRelDinamico>([this](TfParamRelDinamico& d) {
        Clica(&d, QStringLiteral("Lançar no Caixa Tesouraria"));
        Clica(&d, QStringLiteral("OK"));
    });
    Clica(receber, QStringLiteral("Salvar"));
    EXPECT_EQ(JanelasPendentes(), 0);
    EXPECT_FALSE(receber->Pagando()) << Avisos().join('|').toStdString();
    // One payment has to show the same amount in three places: the payment rows, the running total
    // of the instalment, and a credit in today's cash day.
    EXPECT_EQ(Dinheiro(Valor("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ?", {parcela})),
              saldoParcela);
    EXPECT_EQ(Dinheiro(Valor("select TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = ?", {parcela})), saldoParcela);
    // The movement carries the client's name as its description, compared here up to 50
    // characters. The filter on the cash day keeps out credits booked on other days.
    EXPECT_EQ(Dinheiro(Valor("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID_CAIXA = ? and DESCRICAO = ?",
                             {dia, nomeCliente.left(50)})),
              saldoParcela);
    EXPECT_EQ(receber->LStatus->text(), QStringLiteral("Vencimento Pago."));

    // ---- a cheque received from the client: its bank registered first.
    auto* bancos = qobject_cast<TfCadBanco*>(AbreNaFaixa(QStringLiteral("Bancos")));
    ASSERT_TRUE(bancos);
    // Both banks are needed in this step: 341 for the cheque and 237 for the company's account.
    // The form stays open and goes through "Incluir" and "Salvar" once per bank.
    for (const auto& [codigo, nome] : {std::pair{"237", "BRADESCO"}, std::pair{"341", "ITAU UNIBANCO"}}) {
        Clica(bancos, QStringLiteral("Incluir"));
        Digita(bancos->edtCodigo, QString::fromLatin1(codigo));
        Digita(bancos->edtNome, QString::fromLatin1(nome));
        Clica(bancos, QStringLiteral("Salvar"));
    }
    EXPECT_EQ(Valor("select count(*) from BANCO where CODIGO in (237, 341)").toInt(), 2) << Avisos().join('|').toStdString();

    auto* cheque = qobject_cast<TfCadCheque_Externo*>(AbreNaFaixa(QStringLiteral("Cheque Cliente")));
    ASSERT_TRUE(cheque);
    const QString vendedor = Valor("select NOME from VENDEDOR where ID = ?", {s.vendedor}).toString().trimmed();
    Clica(cheque, QStringLiteral("Incluir"));
    Digita(cheque->cboBanco, QStringLiteral("ITAU UNIBANCO"));
    Digita(cheque->cboCliente, nomeCliente);
    Digita(cheque->cboVendedor, vendedor);
    Digita(cheque->edtAgencia, QStringLiteral("0912"));
    Digita(cheque->edtConta, QStringLiteral("45871-2"));
    Digita(cheque->edtCorrentista, nomeCliente);
    Digita(cheque->edtCPF, QStringLiteral("529.982.247-25"));
    Digita(cheque->edtNumCheque, QStringLiteral("850114"));
    Digita(cheque->edtNumNota, QString::number(s.pedido));
    // The due date is typed as day, month and year, thirty days ahead, and read back below as a
    // date, so a swap of day and month would show.
    Digita(cheque->edtVencimento, hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    Digita(cheque->edtValor, QStringLiteral("1.320,00"));
    Clica(cheque, QStringLiteral("Salvar"));
    // Taken right after the saving, so that if the row is missing the failure text carries what
    // the form answered.
    const QString chequeSalvo = Avisos().join('|');
    const auto linhasCheque = Linhas("select ID_BANCO, ID_CLIENTE, ID_VENDEDOR, VALOR, VENCIMENTO, EMISSAO, CPF, CH_DEVOLVIDO "
                                     "from CHEQUE_EXTERNO where NUM_CHEQUE = 850114");
    ASSERT_EQ(linhasCheque.size(), 1u) << chequeSalvo.toStdString();
    // The cheque keeps the ID of the bank's row, not the bank code 341, so the expected value is
    // looked up by code.
    EXPECT_EQ(linhasCheque[0][0].toInt(), Valor("select ID from BANCO where CODIGO = 341").toInt());
    EXPECT_EQ(linhasCheque[0][1].toInt(), s.cliente);
    EXPECT_EQ(linhasCheque[0][2].toInt(), s.vendedor);
    EXPECT_EQ(Dinheiro(linhasCheque[0][3]), Money::parse("1320.00"));
    EXPECT_EQ(linhasCheque[0][4].toDate(), hoje.addDays(30));
    // The issue date was never typed; the form must have filled in the current day by itself.
    EXPECT_EQ(linhasCheque[0][5].toDate(), hoje);
    // The CPF is stored with its dots and dash, exactly as typed.
    EXPECT_EQ(linhasCheque[0][6].toString().trimmed(), QStringLiteral("529.982.247-25"));

    // ---- the company's bank account, with what the bank needs for its slips.
    auto* contas = qobject_cast<TfCadBancoContas*>(AbreNaFaixa(QStringLiteral("Contas Bancárias")));
    ASSERT_TRUE(contas);
    Clica(contas, QStringLiteral("Incluir"));
    Digita(contas->cboBanco, QStringLiteral("BRADESCO"));
    Digita(contas->edtAgencia, QStringLiteral("3381"));
    // From here some fields are reached by name or label instead of through a member of the form;
    // renaming one of them in the window breaks this step at run time, not when it is compiled.
    Digita(contas, QStringLiteral("edtAGENCIA_DIGITO"), QStringLiteral("2"));
    Digita(contas, QStringLiteral("edtNUM_CONTA"), QStringLiteral("0012345"));
    Digita(contas, QStringLiteral("edtNUM_CONTA_DIGITO"), QStringLiteral("6"));
    const QString razao = Valor("select RAZAOSOCIAL from EMPRESA where ID = ?", {s.empresa}).toString().trimmed();
    Digita(contas, QStringLiteral("edtCORRENTISTA"), razao);
    const QString receita = Valor("select first 1 DESCRICAO from PLANO_CONTA where ID <> 0 and TIPO = 'A' and SINAL = '+' "
                                  "order by CONTA").toString().trimmed();
    // The same account of positive sign serves the bank account here and the deposit on its
    // statement below.
    ASSERT_FALSE(receita.isEmpty());
    Digita(contas->cboPlanoConta, receita);
    ClicaAba(contas->PaginaExtra, contas->tsCobranca);
    Digita(contas, QStringLiteral("edtCARTEIRA"), QStringLiteral("09"));
    Digita(contas, QStringLiteral("edtCODIGO_CEDENTE"), QStringLiteral("1234567"));
    // The list shows "CNAB - C400" but the row keeps just "C400", as the check on PADRAO_CNAB
    // below expects.
    Digita(contas, QStringLiteral("Padrão CNAB"), QStringLiteral("CNAB - C400"));
    Digita(contas, QStringLiteral("edtINSTRUCAO_1"), QStringLiteral("06"));
    Digita(contas, QStringLiteral("Especie Documento"), QStringLiteral("DM"));
    Digita(contas, QStringLiteral("Aceite"), QStringLiteral("Não"));
    Clica(contas, QStringLiteral("Salvar"));
    const QString contaSalva = Avisos().join('|');
    // Kept in the shared state because Quinta pays the supplier from this account and refuses to
    // start without it.
    s.contaBancaria = Valor("select ID from BANCO_CONTA where NUM_CONTA = '0012345'").toInt();
    ASSERT_GT(s.contaBancaria, 0) << contaSalva.toStdString();
    const auto linhaConta = Linhas("select B.CODIGO, C.AGENCIA, C.AGENCIA_DIGITO, C.NUM_CONTA_DIGITO, C.CARTEIRA, C.CODIGO_CEDENTE, "
                                   "C.PADRAO_CNAB, C.CORRENTISTA from BANCO_CONTA C join BANCO B on B.ID = C.ID_BANCO where C.ID = ?",
                                   {s.contaBancaria});
    ASSERT_EQ(linhaConta.size(), 1u);
    // The bank code is read through the join, which proves that the account points to the BRADESCO
    // row registered above.
    EXPECT_EQ(linhaConta[0][0].toInt(), 237);
    EXPECT_EQ(linhaConta[0][1].toString().trimmed(), QStringLiteral("3381"));
    EXPECT_EQ(linhaConta[0][2].toString().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(linhaConta[0][3].toString().trimmed(), QStringLiteral("6"));
    EXPECT_EQ(linhaConta[0][4].toString().trimmed(), QStringLiteral("09"));
    EXPECT_EQ(linhaConta[0][5].toString().trimmed(), QStringLiteral("1234567"));
    EXPECT_EQ(linhaConta[0][6].toString().trimmed(), QStringLiteral("C400"));
    // The account holder is expected in capitals whatever the case of the company's name in
    // EMPRESA, hence the toUpper on the expected side.
    EXPECT_EQ(linhaConta[0][7].toString().trimmed(), razao.toUpper());

    // Its statement: the cash taken to the bank as a credit.
    Clica(contas, QStringLiteral("Visualizar"));
    ClicaAba(contas->PaginaExtra, contas->tsLancamentos);
    // `receita` is copied into the handler, which fills in a credit of 2.600,00. The date is left
    // alone, so the check on the row below also proves that the window proposes today.
    AoAbrir<TfCadBancoContaExtrato>([this, receita](TfCadBancoContaExtrato& e) {
        Digita(e.edtDescricao, QStringLiteral("Depósito do caixa"));
        Digita(e.edtDocumento, QStringLiteral("DEP 0001"));
        Digita(e.cboPlanoContas, receita);
        Digita(e.editValor, QStringLiteral("2.600,00"));
        Clica(&e, QStringLiteral("Gravar"));
    });
    Clica(contas->sbInserirCredito);
    EXPECT_EQ(JanelasPendentes(), 0);
    const auto extrato = Linhas("select VALOR_CREDITO, VALOR_DEBITO, DATA from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ? "
                                "and DOCUMENTO = 'DEP 0001'", {s.contaBancaria});
    ASSERT_EQ(extrato.size(), 1u) << Avisos().join('|').toStdString();
    EXPECT_EQ(Dinheiro(extrato[0][0]), Money::parse("2600.00"));
    // A credit must leave the debit column at zero; a value in both would cancel out in the
    // balance.
    EXPECT_TRUE(Dinheiro(extrato[0][1]).isZero());
    EXPECT_EQ(extrato[0][2].toDate(), hoje);
    // The label is searched for the amount instead of being compared whole, so other text around
    // it does not matter. With this deposit as the first entry, the balance is the deposit itself.
    EXPECT_EQ(contas->lblSaldoFinal->text().contains(QStringLiteral("2.600,00")), true) << contas->lblSaldoFinal->text().toStdString();

    // ---- the day closes: what the drawer holds against what the day moved.
    caixa = qobject_cast<TfCaixa*>(AbreNaFaixa(QStringLiteral("Caixa - Tesouraria")));
    // The window is asked for again because the bank forms were opened since; the click below must
    // go to the cash window in front.
    ASSERT_TRUE(caixa);
    Clica(caixa, QStringLiteral("Fechar Caixa"));
    {
        // Before closing, the question names what was counted in the drawer.
        const QStringList avisos = Avisos();
        EXPECT_TRUE(avisos.join('|').contains(QStringLiteral("Soma da Gaveta (contado): R$ 1.285,50"))) << avisos.join('|').toStdString();
        // This warning belongs to a day closed without counting the drawer, so it must be absent
        // after the count typed in the morning.
        EXPECT_FALSE(avisos.join('|').contains(QStringLiteral("A gaveta não foi contada")));
        EXPECT_TRUE(avisos.contains(QStringLiteral("CAIXA FECHADO COM SUCESSO !!!")));
    }
    const auto fechado = Linhas("select FECHADO, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, SALDO_FINAL, DIFERENCA, SALDO_INICIAL "
                                "from CAIXA where ID = ?", {dia});
    ASSERT_EQ(fechado.size(), 1u);
    EXPECT_EQ(fechado[0][0].toString().trimmed(), QStringLiteral("S"));
    // The settled instalment is the day's one credit. The cheque of 1.320,00 and the bank deposit
    // of 2.600,00 must not appear in it, as neither went through the drawer.
    EXPECT_EQ(Dinheiro(fechado[0][1]), saldoParcela);
    EXPECT_EQ(Dinheiro(fechado[0][2]), Money::parse("1180.40"));
    // The final balance is the money counted, not one computed from the movements. What the two
    // disagree by goes to DIFERENCA: with an opening of 0,00 and an instalment of 500,00 it would
    // be 1.285,50 + 1.180,40 - 500,00 = 1.965,90.
    EXPECT_EQ(Dinheiro(fechado[0][3]), Money::parse("1285.50"));
    // Drawer + debits - credits - opening.
    EXPECT_EQ(Dinheiro(fechado[0][4]), Money::parse("1285.50") + Money::parse("1180.40") - saldoParcela - Dinheiro(fechado[0][5]));
    FechaAsJanelas(Principal());
}

// Builds on Quarta: the drawer's final balance, the bank account and its deposit of 2.600,00 all
// come from there. Within the day the order is fixed too: registrations before the product, the
// product and its stock before the quote, the fiscal settings before the quote, and the sale
// before the cash day closes.
void SemanaDoBuffet::Quinta(Semana& s)
{
    Amanhece(3);
    const QDate hoje = s.segunda.addDays(3);
    ASSERT_GT(s.fornecedor, 0);
    ASSERT_GT(s.contaBancaria, 0);
    const QString vendedorNome = Valor("select NOME from VENDEDOR where ID = ?", {s.vendedor}).toString().trimmed();

    // ---- the morning: the cash day opens with what the drawer kept.
    auto* caixa = qobject_cast<TfCaixa*>(AbreNaFaixa(QStringLiteral("Caixa - Tesouraria")));
    ASSERT_TRUE(caixa);
    Clica(caixa, QStringLiteral("Incluir"));
    const QStringList abertura = Avisos();
    // The opening message must quote the balance Wednesday closed with, which is what ties the two
    // cash days together.
    EXPECT_TRUE(abertura.join('|').contains(QStringLiteral("no Valor de R$ 1.285,50"))) << abertura.join('|').toStdString();
    Digita(caixa->DBEditMoeda, QStringLiteral("35,50"));
    Digita(caixa->DBEditDinheiro, QStringLiteral("1.250,00"));
    Clica(caixa, QStringLiteral("Salvar"));
    const int dia = Valor("select ID from CAIXA where ID <> 0 and DATA = ? and FECHADO = 'N'", {hoje}).toInt();
    ASSERT_GT(dia, 0) << Avisos().join('|').toStdString();
    EXPECT_EQ(Dinheiro(Valor("select SALDO_INICIAL from CAIXA where ID = ?", {dia})), Money::parse("1285.50"));

    // ---- the supplier's bill, in two instalments, entered from the supplier form.
    auto* forn = qobject_cast<TfCadFornecedor*>(AbreNaFaixa(QStringLiteral("Fornecedor")));
    ASSERT_TRUE(forn);
    // The supplier is found by its code with an exact match, so the list holds the one supplier
    // and "Visualizar" opens it without a row being picked first.
    Digita(forn->cbxCampos, QStringLiteral("Código"));
    Digita(forn->cboxTipoConsulta, QStringLiteral("igual"));
    Digita(forn->edtPesquisa, QString::number(s.fornecedor));
    Clica(forn, QStringLiteral("Localizar"));
    Clica(forn, QStringLiteral("Visualizar"));
    // The page is taken from the tab widget by the form's own index, then clicked like any other
    // tab.
    ClicaAba(forn->PageControlFornecedor, forn->PageControlFornecedor->widget(TfCadFornecedor::tabPagar));
    const QString despesa = Valor("select first 1 DESCRICAO from PLANO_CONTA where ID <> 0 and TIPO = 'A' and SINAL = '-' "
                                  "order by CONTA").toString().trimmed();
    // The window takes the total and the number of instalments. With the dividing box ticked,
    // 2.480,00 over 2 instalments gives two rows of 1.240,00.
    AoAbrir<TfLancamentosAPagarCad>([this, despesa, hoje](TfLancamentosAPagarCad& d) {
        Digita(d.edtNumNota, QStringLiteral("3390"));
        Digita(d.edtParcelaDe, QStringLiteral("2"));
        Digita(d.edtValor, QStringLiteral("2.480,00"));
        Digita(d.edtNumDocumento, QStringLiteral("NF 3390"));
        Digita(d.loockupTipoDocumento, QStringLiteral("DOC. DUPLICATA"));
        Digita(d.cboPlanoContas, despesa);
        // The first due date stays the one proposed, today.
        EXPECT_EQ(d.edtVencimento->date(), hoje);
        Clica(d.chkDividir);
        // The box is checked after the click because a click that missed it would change the
        // amounts of the rows and show up much further away.
        EXPECT_TRUE(d.chkDividir->isChecked());
        Clica(&d, QStringLiteral("Gravar"));
    });
    Clica(forn->btnInserirPagar);
    EXPECT_EQ(JanelasPendentes(), 0);
    const auto parcelas = Linhas("select ID, PARCELA, PARCELA_DE, VALOR, DT_VENCIMENTO, ID_FORNECEDOR from LANCAMENTO_A_PAGAR "
                                 "where NUM_DOCUMENTO = 'NF 3390' order by PARCELA");
    ASSERT_EQ(parcelas.size(), 2u) << Avisos().join('|').toStdString();
    // The first instalment falls due today and the next one thirty days later: i = 0 gives number
    // 1 at +0 days, i = 1 gives number 2 at +30. This differs from the sale on credit in
    // VendeOrcamento, whose first instalment is already thirty days off.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(parcelas[size_t(i)][1].toInt(), i + 1);
        EXPECT_EQ(parcelas[size_t(i)][2].toInt(), 2);
        EXPECT_EQ(Dinheiro(parcelas[size_t(i)][3]), Money::parse("1240.00"));
        EXPECT_EQ(parcelas[size_t(i)][4].toDate(), hoje.addDays(30 * i));
        EXPECT_EQ(parcelas[size_t(i)][5].toInt(), s.fornecedor);
    }
    EXPECT_TRUE(Avisos().contains(QStringLiteral("Registro inserido com sucesso.")));

    // ---- the first instalment paid from the bank account.
    const int primeira = parcelas[0][0].toInt();
    ASSERT_TRUE(ClicaLinha(forn->GridPagar, IndiceDaColuna(forn->GridPagar, QStringLiteral("ID")), QString::number(primeira)));
    // Three windows follow from the single click on btnPagar: the payment, the choice of where the
    // money goes, and the bank movement. Their handlers must all be registered before that click,
    // and JanelasPendentes() at zero afterwards shows that none was skipped.
    AoAbrir<TfLancamentosAPagarBaixa>([this](TfLancamentosAPagarBaixa& b) {
        Digita(b.Painel->cboTipoPagamento, QStringLiteral("DINHEIRO"));
        // This field shows the amount without a thousands separator, unlike the labels of the
        // payment windows further down, so the expected text is "1240,00" and not "1.240,00".
        EXPECT_EQ(b.Painel->edtValorPagar->text(), QStringLiteral("1240,00"));
        Clica(&b, QStringLiteral("Gravar"));
    });
    AoAbrir<TfParamRelDinamico>([this](TfParamRelDinamico& d) {
        Clica(&d, QStringLiteral("Lançar no Movimento Bancário"));
        Clica(&d, QStringLiteral("OK"));
    });
    AoAbrir<TfCadBancoContaExtrato>([this](TfCadBancoContaExtrato& e) {
        // The account is chosen by the number Quarta registered; the amount and the date stay as
        // the payment proposes them and are checked on the statement row.
        Digita(e.cboConta, QStringLiteral("0012345"));
        Clica(&e, QStringLiteral("Gravar"));
    });
    Clica(forn->btnPagar);
    EXPECT_EQ(JanelasPendentes(), 0);
    const QStringList pago = Avisos();
    EXPECT_TRUE(pago.contains(QStringLiteral("Registro Pago / Baixado com sucesso."))) << pago.join('|').toStdString();
    EXPECT_EQ(Dinheiro(Valor("select TOTAL_PAGO from LANCAMENTO_A_PAGAR where ID = ?", {primeira})), Money::parse("1240.00"));
    // Paying one instalment must leave the other alone, although both come from the same bill.
    EXPECT_TRUE(Dinheiro(Valor("select TOTAL_PAGO from LANCAMENTO_A_PAGAR where ID = ?", {parcelas[1][0]})).isZero());
    // The payment row points to the statement row it created, so following that link proves that
    // this debit belongs to this payment and not to another entry of the same amount.
    const auto debito = Linhas("select E.VALOR_DEBITO, E.DATA from LANCAMENTO_A_PAGAR_PG P join BANCO_CONTA_EXTRATO E "
                               "on E.ID = P.ID_BANCO_CONTA_EXTRATO where P.ID_LANCAMENTO_A_PAGAR = ?", {primeira});
    ASSERT_EQ(debito.size(), 1u);
    EXPECT_EQ(Dinheiro(debito[0][0]), Money::parse("1240.00"));
    EXPECT_EQ(debito[0][1].toDate(), hoje);
    // The account's balance of the day: Wednesday's deposit less this payment.
    EXPECT_EQ(Dinheiro(Valor("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ? and DATA = ?", {s.contaBancaria, hoje})),
              Money::parse("1360.00"));
    // ---- party favours sold on credit: what a sale needs registered first.
    auto* unidade = qobject_cast<TfCadUnidadeMedida*>(AbreNaFaixa(QStringLiteral("Unidade de Medida")));
    // These registrations come before the product because its form picks the unit, sector, NCM and
    // brand by text typed into lists, and an entry not yet saved could not be chosen.
    ASSERT_TRUE(unidade);
    Clica(unidade, QStringLiteral("Incluir"));
    Digita(unidade->edtDescricao, QStringLiteral("UNIDADE"));
    Digita(unidade->edtMultiplicador, QStringLiteral("1"));
    Digita(unidade->edtAbreviatura, QStringLiteral("UN"));
    Clica(unidade, QStringLiteral("Salvar"));
    auto* icms = qobject_cast<TfCadICMS*>(AbreNaFaixa(QStringLiteral("ICMS")));
    ASSERT_TRUE(icms);
    Clica(icms, QStringLiteral("Incluir"));
    // PreparaEmissao looks this row up later by its rate of 18, so a change here has to be made
    // there too.
    Digita(icms->edtPorcICMS, QStringLiteral("18,00"));
    Clica(icms, QStringLiteral("Salvar"));
    auto* setor = qobject_cast<TfCadProdutoSetor*>(AbreNaFaixa(QStringLiteral("Setor do Produto")));
    ASSERT_TRUE(setor);
    Clica(setor, QStringLiteral("Incluir"));
    Digita(setor->edtDescricao, QStringLiteral("Lembrancinhas"));
    Clica(setor, QStringLiteral("Salvar"));
    // The saved sector is opened again before a subsector is added to it. The subsector panel has
    // its own "Incluir" and "Salvar", so the clicks are given the panel instead of the form to
    // reach the right pair of buttons.
    Clica(setor, QStringLiteral("Visualizar"));
    Clica(setor->pnlSubSetor, QStringLiteral("Incluir"));
    Digita(setor->edtSubDescricao, QStringLiteral("Kits de festa"));
    Clica(setor->pnlSubSetor, QStringLiteral("Salvar"));
    // Descriptions typed in mixed case are expected in capitals in the database, here and in the
    // later searches by description. The join also proves that the subsector hangs on this sector.
    EXPECT_EQ(Valor("select count(*) from PRODUTOSUBSETOR S join PRODUTOSETOR P on P.IDSETOR = S.IDSETOR "
                    "where P.DESCRICAO = 'LEMBRANCINHAS' and S.DESCRICAO = 'KITS DE FESTA'").toInt(), 1)
        << Avisos().join('|').toStdString();
    auto* ncm = qobject_cast<TfCadProduto_NCM_SH*>(AbreNaFaixa(QStringLiteral("NCM/SH do Produto")));
    ASSERT_TRUE(ncm);
    Clica(ncm, QStringLiteral("Incluir"));
    Digita(ncm->edtNCM_SH, QStringLiteral("95059000"));
    Digita(ncm->edtDescricao, QStringLiteral("Artigos para festas"));
    // The tax-burden table of a new installation holds its reference row only.
    Digita(ncm, QStringLiteral("edtID_FISCO_IBPT"), QStringLiteral("0"));
    Clica(ncm, QStringLiteral("Salvar"));
    auto* marca = qobject_cast<TfCadProduto_Marca*>(AbreNaFaixa(QStringLiteral("Marca do Produto")));
    ASSERT_TRUE(marca);
    Clica(marca, QStringLiteral("Incluir"));
    Digita(marca->edtDescricao, QStringLiteral("Festa Fácil"));
    Clica(marca, QStringLiteral("Salvar"));
    auto* formas = qobject_cast<TfCadFormaPagamento*>(AbreNaFaixa(QStringLiteral("Formas de Pagamento")));
    ASSERT_TRUE(formas);
    Clica(formas, QStringLiteral("Incluir"));
    Digita(formas->edtDescricao, QStringLiteral("2x 30/60 dias"));
    Digita(formas->edtQtdParcelas, QStringLiteral("2"));
    // The days of the instalments are written one after the other, each closed by a slash, and
    // there must be as many as the quantity above. VendeOrcamento checks the outcome: due dates
    // thirty and sixty days after the sale.
    Digita(formas->edtFormaCalculo, QStringLiteral("30/60/"));
    Clica(formas, QStringLiteral("Crediário"));
    Clica(formas, QStringLiteral("Salvar"));
    const int forma = Valor("select ID from FORMAPAGAMENTO where DESCRICAO = '2X 30/60 DIAS'").toInt();
    ASSERT_GT(forma, 0) << Avisos().join('|').toStdString();
    // And one for sales paid at once.
    Clica(formas, QStringLiteral("Incluir"));
    Digita(formas->edtDescricao, QStringLiteral("A vista"));
    Digita(formas->edtQtdParcelas, QStringLiteral("1"));
    // The same notation for a sale paid at once: one instalment at zero days. FimDaSemana sells
    // with this form of payment on Friday.
    Digita(formas->edtFormaCalculo, QStringLiteral("0/"));
    Clica(formas, QStringLiteral("Forma de Pagamento À Vista"));
    Clica(formas, QStringLiteral("Salvar"));
    ASSERT_GT(Valor("select ID from FORMAPAGAMENTO where DESCRICAO = 'A VISTA' and TIPOAVISTA = 'S'").toInt(), 0)
        << Avisos().join('|').toStdString();

    // The product, its supplier and the stock that came in.
    auto* produto = qobject_cast<TfCadProduto_buffet*>(AbreNaFaixa(QStringLiteral("Produto Buffet")));
    ASSERT_TRUE(produto);
    Clica(produto, QStringLiteral("Incluir"));
    // The bar code is the product's key through the rest of the week: the quote below and the
    // outgoing note read it to bring the product in.
    Digita(produto->edtCODBAR, QStringLiteral("7891234500017"));
    Digita(produto->cbSetor, QStringLiteral("LEMBRANCINHAS"));
    AoAbrir<TfConsultaSetorSubSetor>([this](TfConsultaSetorSubSetor& c) {
        // The tree's texts have something before the name, closed by ")-", so the search goes by
        // the end of the text and through all levels. Exactly one hit is required, otherwise the
        // click could pick the wrong subsector.
        const auto achados = c.TreeView->findItems(QStringLiteral(")-KITS DE FESTA"), Qt::MatchEndsWith | Qt::MatchRecursive);
        ASSERT_EQ(achados.size(), 1);
        // As with the grids, the item is scrolled into view first, because its rectangle is useful
        // for a click only inside the visible part of the tree.
        c.TreeView->scrollToItem(achados[0]);
        QTest::mouseClick(c.TreeView->viewport(), Qt::LeftButton, {}, c.TreeView->visualItemRect(achados[0]).center());
        Clica(&c, QStringLiteral("OK"));
    });
    Clica(produto->sbSubSetor);
    Reativa(Principal());
    Digita(produto->cbUnidade, QStringLiteral("UNIDADE"));
    Digita(produto->cbNCM, QStringLiteral("95059000"));
    // Typing the start of the brand is enough for the list to settle on it.
    Digita(produto->cbMarca, QStringLiteral("FESTA F"));
    Digita(produto->edtDESCRICAOECF, QStringLiteral("Kit lembrancinha princesa"));
    // The long description is the receipt's one until the operator writes another.
    EXPECT_EQ(produto->edtDESCRICAOLONGA->text(), QStringLiteral("KIT LEMBRANCINHA PRINCESA"));
    Digita(produto->edtPRCOMPRA, QStringLiteral("28,00"));
    // This is the price the sale uses: the quote is given no price and still comes to 30 x 42,50 =
    // 1.275,00. Changing it changes the expected totals of the quote, the receipt, the instalments
    // and Friday's cash sale.
    Digita(produto->edtPRCUSTO, QStringLiteral("42,50"));
    Digita(produto->edtEstoqueMinimo, QStringLiteral("0"));
    Digita(produto->edtIDFornecedor, QString::number(s.fornecedor));
    // Typing the supplier's code is not enough; this button adds the supplier to the product, so
    // it has to come before "Salvar".
    Clica(produto->btInserirFornecedor);
    Clica(produto, QStringLiteral("Salvar"));
    const int idProduto = Valor("select ID from PRODUTO where CODBAR = '7891234500017'").toInt();
    ASSERT_GT(idProduto, 0) << Avisos().join('|').toStdString();
    auto* ajuste = qobject_cast<TfAjustaEstoque*>(AbreNaFaixa(QStringLiteral("Ajuste de Estoque")));
    ASSERT_TRUE(ajuste);
    Clica(ajuste, QStringLiteral("Incluir"));
    Digita(ajuste->edtIdProduto, QString::number(idProduto));
    // The new product has no stock yet, so the adjustment of 80 becomes the whole balance. It must
    // stay 80 while there is just a quote, and drop to 50 once the thirty kits are sold.
    Digita(ajuste->edtQuantidade, QStringLiteral("80"));
    Digita(ajuste->edtObs, QStringLiteral("Entrada dos kits comprados"));
    Clica(ajuste, QStringLiteral("Salvar"));
    EXPECT_EQ(Dinheiro(Valor("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = ? and ID_EMPRESA = ?", {idProduto, s.empresa})),
              Money(80))
        << Avisos().join('|').toStdString();

    // ---- the fiscal settings the sale needs, before the quote takes the local ones.
    PreparaEmissao(s);
    // An ASSERT that fails in PreparaEmissao returns from that method alone. Without this check
    // the quote would be made with incomplete settings and fail in ways that hide the real cause.
    if (HasFatalFailure()) return;

    // ---- the quote: thirty kits, closed on the two instalments, and turned into a sale.
    // The quote needs a carrier of its own: the reserved "to be checked" one does not count.
    auto* transportadora = qobject_cast<TfCadTransportadora*>(AbreNaFaixa(QStringLiteral("Transportadora")));
    ASSERT_TRUE(transportadora);
    Clica(transportadora, QStringLiteral("Incluir"));
    Digita(transportadora->edtNomeFantasia, QStringLiteral("Entrega Rápida"));
    Digita(transportadora->edtRazaoSocial, QStringLiteral("Entrega Rápida Transportes Ltda"));
    Digita(transportadora->edtCEP, QStringLiteral("13020-100"));
    // The state is never typed: choosing the municipality must fill it in, which the check for SP
    // below confirms.
    Digita(transportadora->cbxMunicipio, QStringLiteral("Campinas"));
    Digita(transportadora->edtCNPJ, QStringLiteral("28.345.167/0001-03"));
    Clica(transportadora, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    // IDs above zero leave out the reserved carrier, so one row is expected, the one just saved.
    const auto tr = Linhas(QStringLiteral("select ID, NOMEFANTASIA, UF from TRANSPORTADORA where ID > 0"));
    ASSERT_EQ(tr.size(), 1u);
    EXPECT_EQ(tr[0][1].toString().trimmed(), QStringLiteral("ENTREGA RÁPIDA"));
    EXPECT_EQ(tr[0][2].toString().trimmed(), QStringLiteral("SP"));

    auto* orcamento = qobject_cast<TfOrcamento*>(AbreNaFaixa(QStringLiteral("Orçamento Cliente")));
    ASSERT_TRUE(orcamento);
    Clica(orcamento, QStringLiteral("Incluir"));
    Clica(orcamento->DBEditIDCliente);
    // The code is entered key by key and confirmed with Enter, as that key is what makes the form
    // look the client up. The bar code below works the same way, like a reader that sends Enter at
    // the end.
    QTest::keyClicks(orcamento->DBEditIDCliente, QString::number(s.cliente));
    QTest::keyClick(orcamento->DBEditIDCliente, Qt::Key_Return);
    QApplication::processEvents();
    Digita(orcamento->dblID_Vendedor, vendedorNome);
    Digita(orcamento->dblID_FormaPagamento, QStringLiteral("2X 30/60 DIAS"));
    Digita(orcamento->dbTransportadora, QStringLiteral("ENTREGA RÁPIDA"));
    Clica(orcamento->edtCodBarra);
    QTest::keyClicks(orcamento->edtCodBarra, QStringLiteral("7891234500017"));
    QTest::keyClick(orcamento->edtCodBarra, Qt::Key_Return);
    QApplication::processEvents();
    Digita(orcamento->editItemQuantidade, QStringLiteral("30"));
    Clica(orcamento->btGravarItem);
    // Writing the item has already stored the quote itself, so its row can be found before the
    // quote is closed; the highest ID of this client is the one just made.
    const int idOrcamento = Valor("select max(ID) from ORCAMENTO where ID_CLIENTE = ?", {s.cliente}).toInt();
    ASSERT_GT(idOrcamento, 0) << Avisos().join('|').toStdString();
    EXPECT_EQ(Dinheiro(Valor("select TOTALBRUTO from ORCAMENTO where ID = ?", {idOrcamento})), Money::parse("1275.00"))
        << Avisos().join('|').toStdString();
    // Handlers for both windows that follow the closing are set up first: the payment window, then
    // the success notice.
    AoAbrir<TfOrcamentoEfetuaPagamento>([this](TfOrcamentoEfetuaPagamento& p) {
        Reativa(p);
        EXPECT_EQ(p.lblTotalReceber->text(), QStringLiteral("1.275,00"));
        // The start of the name is enough to select GERAR CREDIÁRIO, the type that turns the
        // amount into receivables. The window is made active again afterwards so that the amount
        // field can lose the focus and take its value.
        Digita(p.ComboTipoPagamento, QStringLiteral("GERAR CREDI"));
        Reativa(p);
        Digita(p.EditValorPago, QStringLiteral("1.275,00"));
        // The answer is prepared before the click, because the question appears during it and
        // would otherwise find no reply waiting.
        Responde({IDYES});
        Clica(p.botaoSim);
    });
    AoAbrir<TfrmMensagem>([this](TfrmMensagem& m) {
        EXPECT_EQ(m.lblMensagem->text(), QStringLiteral("ORÇAMENTO GRAVADO E FECHADO COM SUCESSO !!!"));
        // The notice is put away with its OK button, as a mouse user does.
        ASSERT_TRUE(m.BBOK->isVisible());
        Clica(m.BBOK);
    });
    Clica(orcamento->sbFecharOrcamento);
    Reativa(Principal());
    EXPECT_EQ(JanelasPendentes(), 0);
    EXPECT_EQ(Valor("select VALIDADO from ORCAMENTO where ID = ?", {idOrcamento}).toString().trimmed(), QStringLiteral("S"))
        << Avisos().join('|').toStdString();
    // Closed, the quote goes back to the list; opened again, it shows as closed and has not
    // touched the stock yet.
    EXPECT_FALSE(orcamento->NaPaginaCadastro());
    // Reopening the quote matters for the next step as well: VendeOrcamento clicks "Transferir
    // para Venda" on this window and needs this quote shown in it.
    Clica(orcamento, QStringLiteral("Visualizar"));
    EXPECT_TRUE(orcamento->NaPaginaCadastro()) << Avisos().join('|').toStdString();
    EXPECT_EQ(Dinheiro(Valor("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = ? and ID_EMPRESA = ?", {idProduto, s.empresa})),
              Money(80));

    VendeOrcamento(s, orcamento, idOrcamento, idProduto);
    // Same reason as after PreparaEmissao: a fatal failure inside the sale ends that method, and
    // the day must not go on to close the cash on top of it.
    if (HasFatalFailure()) return;

    // ---- the evening: the cash day closes.
    caixa = qobject_cast<TfCaixa*>(AbreNaFaixa(QStringLiteral("Caixa - Tesouraria")));
    // The sale closed every window of the main window on its way, so the pointer from the morning
    // can no longer be used and the cash window is opened afresh.
    ASSERT_TRUE(caixa);
    Clica(caixa, QStringLiteral("Fechar Caixa"));
    EXPECT_TRUE(Avisos().contains(QStringLiteral("CAIXA FECHADO COM SUCESSO !!!")));
    EXPECT_EQ(Valor("select FECHADO from CAIXA where ID = ?", {dia}).toString().trimmed(), QStringLiteral("S"));
    FechaAsJanelas(Principal());
}

namespace {

// The web portal the program probes for the internet before it sends a note, on 127.0.0.1:
// every request gets an empty page, from a thread of its own (the probe blocks).
class PortalLocal {
public:
    // If the socket, bind, listen or getsockname call fails, the constructor returns early: no
    // thread is started, the port stays 0 and the request count stays 0, which the check on
    // Pedidos() after the issue then reports.
    PortalLocal()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the system picks a free one. getsockname
        // below reads back which one it was, and Endereco() puts it in the address given to the
        // program.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(fd_, 4) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        porta_ = ntohs(a.sin_port);
        // The thread serves one connection at a time and sits in accept between them. It ends when
        // accept fails, which the destructor brings about.
        atende_ = std::thread([this] {
            for (;;) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                // The request is read but not looked at: the answer is the same whatever was
                // asked.
                char pedido[4096];
                (void)::recv(c, pedido, sizeof pedido, 0);
                // The zero length and the closing of the connection tell the client that nothing
                // more will come, so it does not wait for a body. The size is sent less one to
                // leave out the string's final zero, and MSG_NOSIGNAL keeps a client that has
                // already hung up from ending the process with a signal.
                static const char resposta[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                (void)::send(c, resposta, sizeof resposta - 1, MSG_NOSIGNAL);
                ::close(c);
                ++pedidos_;
            }
        });
    }
    ~PortalLocal()
    {
        // The order matters. shutdown wakes the thread out of accept, join waits for it to end,
        // and the descriptor is closed only then, so the thread never uses a number the system may
        // have given to something else.
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        // A portal whose constructor returned early has no thread, and joining it would be an
        // error.
        if (atende_.joinable()) atende_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    QString Endereco() const { return QStringLiteral("http://127.0.0.1:%1/").arg(porta_); }
    int Pedidos() const { return pedidos_; }

private:
    int fd_ = -1;
    int porta_ = 0;
    // Written by the serving thread and read by the test's own thread, hence atomic.
    std::atomic<int> pedidos_{0};
    std::thread atende_;
};

// An NFC-e access key: state, year and month, the issuer's CNPJ, model 65, series, number,
// normal emission, a code of the note and the check digit (modulo 11).
QString ChaveNFCe(const QDate& emissao, const QString& cnpj, const QString& serie, const QString& numero)
{
    // The parts add up to 43 digits: 2 for the state, 4 for year and month, 14 for the CNPJ
    // without punctuation, 2 for the model, 3 for the series, 9 for the number, 1 for the emission
    // and 8 for the code. The number "00000001" is padded to "000000001"; a part of the wrong
    // width would shift everything after it.
    QString k = QStringLiteral("35") + emissao.toString(QStringLiteral("yyMM")) + QString(cnpj).remove(QRegularExpression(QStringLiteral("\\D")))
                + QStringLiteral("65") + serie.rightJustified(3, QLatin1Char('0')) + numero.right(9).rightJustified(9, QLatin1Char('0'))
                + QStringLiteral("1") + QStringLiteral("58214736");
    // Weights run from 2 to 9 starting at the last digit, then begin again at 2. The final
    // "58214736" gives 6x2 + 3x3 + 7x4 + 4x5 + 1x6 + 2x7 + 8x8 + 5x9 = 198, and the "1" before it
    // takes weight 2 again, making 200.
    int soma = 0, peso = 2;
    for (int i = int(k.size()) - 1; i >= 0; --i) {
        soma += k.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // The check digit is 11 less the remainder: a remainder of 5 gives 6. Remainders 0 and 1 would
    // give 11 and 10, which are not single digits, so both become 0. The result is the 44th digit
    // of the key.
    const int resto = soma % 11;
    return k + QString::number(resto < 2 ? 0 : 11 - resto);
}

}  // namespace

// Sets up, through the windows, what the later sale relies on: the two integrator keys, the folder
// for the notes, the environment, and the ICMS and CFOP of the receipts. It needs the ICMS row
// registered earlier in Quinta. Both windows are closed at the end with their own "Sair".
void SemanaDoBuffet::PreparaEmissao(Semana& s)
{
    // The company issues NFC-e through the fiscal integrator, in homologation while the office
    // tries it out; the integrator keeps the authorised notes under the program's folder.
    QWidget* empresa = AbreNaFaixa(QStringLiteral("Empresa"));
    ASSERT_TRUE(empresa);
    Clica(empresa, QStringLiteral("Alterar"));
    Aba(empresa, QStringLiteral("Configura Dados NF-e"));
    // VendeOrcamento looks for the authorised note in NFe/NFCe/Autorizada under this same folder,
    // and NotaDeSaida for its preview in NFe/NFe/Previa, so the three must agree.
    Digita(empresa, QStringLiteral("Pasta Salvar XML"), QDir(PastaDoPrograma()).filePath(QStringLiteral("NFe")));
    Digita(empresa, QStringLiteral("ID Key Empresa - Vinco"), QStringLiteral("ALEGRIA-EMP-0001"));
    Digita(empresa, QStringLiteral("Formato Impressão DANFE"), QStringLiteral("Retrato"));
    Digita(empresa, QStringLiteral("Finalidade Emissão"), QStringLiteral("Normal"));
    Digita(empresa, QStringLiteral("Ambiente"), QStringLiteral("Homologação"));
    Aba(empresa, QStringLiteral("Configurações NF-e / NFC-e ( Funcional Vendas )"));
    Clica(empresa, QStringLiteral("Usar NFC-e na venda ao Cliente"));
    // This key and the company's one above are checked again in VendeOrcamento, where the
    // integrator must be handed both exactly as typed here.
    Digita(empresa, QStringLiteral("ID Key NFC-e"), QStringLiteral("ALEGRIA-NFCE-0001"));
    Clica(empresa, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList());
    Clica(empresa, QStringLiteral("Sair"));
    const auto nfe = Linhas("select USAR_NFCE, WEBSERVICE_AMBIENTE, FORMATO_IMPRESSAO_DANFE, PROCESSO_EMISSAO, CAMINHO_SALVAR_XML, "
                            "VINCO_IDKEYSISTEMA_NFCE from NFE_CONFIGURACAO where ID_EMPRESA = ?", {s.empresa});
    ASSERT_EQ(nfe.size(), 1u);
    EXPECT_EQ(nfe[0][0].toString().trimmed(), QStringLiteral("S"));
    // The choices are stored as numbers: "Homologação" as 0 and, on the next line, "Retrato" as 1.
    EXPECT_EQ(nfe[0][1].toInt(), 0);
    EXPECT_EQ(nfe[0][2].toInt(), 1);
    EXPECT_EQ(nfe[0][3].toInt(), 1);
    EXPECT_EQ(nfe[0][4].toString().trimmed(), QDir(PastaDoPrograma()).filePath(QStringLiteral("NFe")));
    // The integrator's key is stored protected.
    EXPECT_TRUE(IsProtectedSecret(nfe[0][5].toString())) << nfe[0][5].toString().toStdString();
    // Being marked as protected is not enough; the stored value must also turn back into the key
    // that was typed.
    EXPECT_EQ(RevealSecret(nfe[0][5].toString()), QStringLiteral("ALEGRIA-NFCE-0001"));
    EXPECT_EQ(Valor("select VINCO_IDKEYEMPRESA from EMPRESA where ID = ?", {s.empresa}).toString().trimmed(), QStringLiteral("ALEGRIA-EMP-0001"));

    // This computer's receipts: the ICMS row and the CFOP its sales are made with.
    const int icms = Valor("select ID from ICMS where PORCICMS = 18").toInt();
    // The list shows the row's ID first, so the ID is needed to choose the entry. It is typed with
    // the " - " that follows it, so that ID 1 cannot be taken for 10.
    ASSERT_GT(icms, 0);
    QWidget* locais = AbreNaFaixa(QStringLiteral("Parâmetros Locais"));
    ASSERT_TRUE(locais);
    Aba(locais, QStringLiteral("Cupom Venda"));
    Digita(locais, QStringLiteral("ID ICMS - Praticado no Cupom de Venda"), QString::number(icms) + QStringLiteral(" - "));
    // This CFOP is copied down the chain: the quote takes it when it is made, and the receipt and
    // its item must show the same 5.102 after the transfer.
    Digita(locais, QStringLiteral("ID CFOP - Praticado no Cupom de Venda"), QStringLiteral("5.102"));
    Clica(locais, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Parâmetros gravados com sucesso.")});
    Clica(locais, QStringLiteral("Sair"));
}

// Expects the closed quote open on screen in `orcamento`, and thirty of the 80 kits in it. It
// takes the quote through transfer, closing and issue, and fills in cupom, numeroNFCe and
// chaveNFCe in `s`. It closes the windows on the way, so the caller's window pointers are no
// longer valid afterwards.
void SemanaDoBuffet::VendeOrcamento(Semana& s, QWidget* orcamento, int idOrcamento, int idProduto)
{
    const QDate hoje = s.segunda.addDays(3);
    // The waits that pace what the operator sees are no part of what the sale does.
    struct SemPausas {
        // Tied to a local object so that the pauses come back however the method ends, including
        // when a failed ASSERT returns early.
        SemPausas() { Clock::SetPausas(false); }
        ~SemPausas() { Clock::SetPausas(true); }
    } semPausas;

    // ---- the closed quote becomes an open sale receipt.
    ASSERT_TRUE(orcamento);
    // Clears older messages, since the transfer is checked for exactly one message.
    Avisos();
    // The quote took this computer's receipt settings when it was made.
    EXPECT_EQ(Valor("select ID_CFOP from ORCAMENTO where ID = ?", {idOrcamento}).toString().trimmed(), QStringLiteral("5.102"));
    Clica(orcamento, QStringLiteral("Transferir para Venda"));
    // The quote records the receipt it became. With no transfer the value is null and reads as 0,
    // which the ASSERT below stops.
    s.cupom = Valor("select ID_CUPOM_TRANSFERIDO from ORCAMENTO where ID = ?", {idOrcamento}).toInt();
    ASSERT_GT(s.cupom, 0) << Avisos().join('|').toStdString();
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Transferência para o Cupom de Venda Nº %1 , efetuado com sucesso.").arg(s.cupom)});
    const auto cab = Linhas("select ID_CLIENTE, ID_VENDEDOR, ID_ORCAMENTO_TRANSFERIDO, VALIDADO, TIPO_OPERACAO, ID_CFOP, "
                            "TOTALLIQUIDO, NUMERO, SERIE, DATA, NUM_ORCAMENTO, ID_FORMAPAGAMENTO from CUPOMFISCAL where IDCUPOM = ?",
                            {s.cupom});
    ASSERT_EQ(cab.size(), 1u);
    EXPECT_EQ(cab[0][0].toInt(), s.cliente);
    EXPECT_EQ(cab[0][1].toInt(), s.vendedor);
    EXPECT_EQ(cab[0][2].toInt(), idOrcamento);
    // The transfer creates the receipt still open, with VALIDADO at "N"; it turns to "S" at the
    // closing further down.
    EXPECT_EQ(cab[0][3].toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(cab[0][4].toString().trimmed(), QStringLiteral("C"));
    EXPECT_EQ(cab[0][5].toString().trimmed(), QStringLiteral("5.102"));
    EXPECT_EQ(Dinheiro(cab[0][6]), Money::parse("1275.00"));
    EXPECT_EQ(cab[0][9].toDate(), hoje);
    // The receipt names its quote and takes the quote's payment form.
    EXPECT_EQ(cab[0][10].toInt(), idOrcamento);
    EXPECT_EQ(cab[0][11].toInt(), Valor("select ID_FORMAPAGAMENTO from ORCAMENTO where ID = ?", {idOrcamento}).toInt());
    // The sale spends no fiscal number before its document is issued: the series keeps its
    // first number for the NFC-e below.
    EXPECT_TRUE(cab[0][7].toString().trimmed().isEmpty());
    EXPECT_EQ(Valor("select count(*) from SEQUENCIAL_NFE where ID_EMPRESA = ?", {s.empresa}).toInt(), 0);
    // The expected number is set here because nothing has been issued for the company yet. It goes
    // into the access key, and the receipt must show this very text once the note is authorised.
    s.numeroNFCe = QStringLiteral("00000001");
    // The series comes from the company's settings through the program's own function, so the key
    // built below and the program use the same one.
    const QString serie = SequenciaNFe::Serie(
        Valor("select SERIE_NFE_PRINCIPAL_EMPRESA from CONFIGURACOES_GERAIS where ID_EMPRESA = ?", {s.empresa}).toString());
    const auto itens = Linhas("select ID, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, ID_CFOP from CUPOMITEM where IDCUPOM = ? order by ID",
                              {s.cupom});
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0][0].toInt(), 1);
    EXPECT_EQ(itens[0][1].toInt(), idProduto);
    // Thirty kits at 42,50 make the 1.275,00 of the line, which is also the receipt's total since
    // it has one item.
    EXPECT_EQ(Dinheiro(itens[0][2]), Money(30));
    EXPECT_EQ(Dinheiro(itens[0][3]), Money::parse("42.50"));
    EXPECT_EQ(Dinheiro(itens[0][4]), Money::parse("1275.00"));
    EXPECT_EQ(itens[0][5].toString().trimmed(), QStringLiteral("5.102"));
    // From here `orcamento` must not be used: its window is closed, and the receipt is opened from
    // the list of sales as an operator would find it.
    FechaAsJanelas(Principal());

    // ---- the receipt found among today's sales, closed on the quote's two instalments.
    auto* venda = qobject_cast<TfNFCupom*>(AbreNaFaixa(QStringLiteral("Venda Cliente")));
    ASSERT_TRUE(venda);
    EXPECT_EQ(Avisos(), QStringList());
    auto* cupons = Campo<QTableView>(venda, QStringLiteral("GridCupons"));
    ASSERT_TRUE(cupons);
    ASSERT_TRUE(ClicaLinha(cupons, IndiceDaColuna(cupons, QStringLiteral("ID-Num.Cupom")), QString::number(s.cupom)))
        << Avisos().join('|').toStdString();
    Clica(venda, QStringLiteral("Visualizar"));
    ASSERT_TRUE(venda->NaPaginaCadastro()) << Avisos().join('|').toStdString();
    EXPECT_EQ(venda->EditNomeCliente->text().trimmed(), Valor("select NOME from CLIENTE where ID = ?", {s.cliente}).toString().trimmed());
    // Open, the receipt issues nothing yet.
    EXPECT_TRUE(venda->sbEmitirNFCe->isVisible());
    // The button is visible but disabled while the receipt is open; it is checked as enabled after
    // the closing and as disabled again after the authorisation.
    EXPECT_FALSE(venda->sbEmitirNFCe->isEnabled());
    AoAbrir<TfNFCupomEfetuaPagamento>([this](TfNFCupomEfetuaPagamento& p) {
        Reativa(p);
        EXPECT_EQ(p.lblTotalReceber->text(), QStringLiteral("1.275,00"));
        // The quote's payment line came with the sale: nothing is left to type, the operator
        // finishes.
        EXPECT_EQ(p.lblTotalRecebido->text(), QStringLiteral("1.275,00"));
        EXPECT_EQ(p.lblSaldoRestante->text(), QStringLiteral("0,00"));
        // The size is asserted before the field is read, so the description checked belongs to the
        // one payment line that came from the quote.
        ASSERT_EQ(p.CDSValores->RecordCount(), 1);
        EXPECT_EQ(p.CDSValores->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed(), QStringLiteral("GERAR CREDIÁRIO"));
        Responde({IDYES});
        // This path uses the confirming button instead of typing an amount and accepting it,
        // because nothing is left to receive.
        Clica(p.botaoConfirma);
    });
    Clica(venda->sbFecharCupom);
    Reativa(Principal());
    EXPECT_EQ(JanelasPendentes(), 0);
    const QStringList fechamento = Avisos();
    // The quote's items came without their tax situation (CST): the receipt's tax recalculation
    // says so before and after the payment, and the closing goes on.
    const QString semCst = QStringLiteral("Atenção...\rCST do item vazia para o Calculo dos Tributos.\rCódigo Produto ID: %1"
                                          "\rDefina em Cadastros > Produto Buffet.")
                               .arg(idProduto);
    // The whole list is compared, so the order counts: tax notice, question, tax notice again,
    // missing receipt printer, success. An extra message anywhere in the closing makes the step
    // fail.
    EXPECT_EQ(fechamento, (QStringList{semCst, QStringLiteral("Deseja finalizar a venda?"), semCst,
                                       QStringLiteral("Impressora Termica não selecionada para impressão.\nDefina em Configurações > Parâmetros Locais."),
                                       QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO !!!")}));
    EXPECT_EQ(Valor("select VALIDADO from CUPOMFISCAL where IDCUPOM = ?", {s.cupom}).toString().trimmed(), QStringLiteral("S"))
        << fechamento.join('|').toStdString();
    // Thirty kits left the stock.
    EXPECT_EQ(Dinheiro(Valor("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = ? and ID_EMPRESA = ?", {idProduto, s.empresa})),
              Money(50));
    const auto pagamento = Linhas("select P.VALOR, T.DESCRICAO from CUPOMPAGAMENTO P join TIPOPAGAMENTO T on T.ID = P.ID_TIPOPAGAMENTO "
                                  "where P.IDCUPOM = ?", {s.cupom});
    ASSERT_EQ(pagamento.size(), 1u);
    EXPECT_EQ(Dinheiro(pagamento[0][0]), Money::parse("1275.00"));
    // The two instalments of the payment form, thirty and sixty days on.
    const auto receber = Linhas("select PARCELA, PARCELA_DE, VALOR, DT_VENCIMENTO, ID_CLIENTE, TOTAL_PAGO from LANCAMENTO_A_RECEBER "
                                "where NUM_NOTA = ? and TIPO_LANCAMENTO = 'C' and DT_EMISSAO = ? order by PARCELA",
                                {s.cupom, hoje});
    ASSERT_EQ(receber.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Adds the loop's index to any failure below, which otherwise would not tell which
        // instalment was wrong.
        SCOPED_TRACE(i);
        EXPECT_EQ(receber[size_t(i)][0].toInt(), i + 1);
        EXPECT_EQ(receber[size_t(i)][1].toInt(), 2);
        // Half of 1.275,00 for each of the two instalments. The dates follow the "30/60/" of the
        // payment form: i = 0 falls thirty days on and i = 1 sixty days on.
        EXPECT_EQ(Dinheiro(receber[size_t(i)][2]), Money::parse("637.50"));
        EXPECT_EQ(receber[size_t(i)][3].toDate(), hoje.addDays(30 * (i + 1)));
        EXPECT_EQ(receber[size_t(i)][4].toInt(), s.cliente);
        EXPECT_TRUE(Dinheiro(receber[size_t(i)][5]).isZero());
    }
    // The sale is linked to the cash day, on the one account the office books cash and credit
    // sales to; nothing came into the drawer.
    const auto caixa = Linhas("select L.ID_PLANO_CONTA, L.VALOR, M.VALOR_CREDITO from CUPOMFISCAL_CAIXA_MOVIMENTO L "
                              "join CAIXA_MOVIMENTO M on M.ID = L.ID_CAIXA_MOVIMENTO where L.ID_CUPOM = ?", {s.cupom});
    ASSERT_EQ(caixa.size(), 1u);
    EXPECT_EQ(caixa[0][0].toInt(), s.contaReceita);
    // The link carries the full 1.275,00 while the credit of the movement itself is zero: the sale
    // is booked in the day without adding to the drawer.
    EXPECT_EQ(Dinheiro(caixa[0][1]), Money::parse("1275.00"));
    EXPECT_TRUE(Dinheiro(caixa[0][2]).isZero());

    // ---- the NFC-e, issued through the fiscal integrator in homologation. The integrator is
    // the test's stand-in, answering for the authority as the component does; the internet the
    // program probes first is a local portal.
    ASSERT_TRUE(venda->sbEmitirNFCe->isVisible());
    ASSERT_TRUE(venda->sbEmitirNFCe->isEnabled());
    // The portal must live until the note is issued; its address changes with each run, so it is
    // written to the program's settings now and removed again after the issue.
    PortalLocal portal;
    TIniFile locais(QDir(PastaDoPrograma()).filePath(QStringLiteral("ConfigCaminhos.ini")));
    locais.WriteString(QStringLiteral("Internet"), QStringLiteral("URL_PORTAL"), portal.Endereco());
    // The program's own integrator comes back afterwards, as the program has it.
    struct Restaura {
        std::function<bool(const QString&)> abre = ShellOpenHook();
        std::function<std::unique_ptr<IIntegradorFiscal>()> fabrica = FabricaIntegradorFiscal();
        ~Restaura()
        {
            FabricaIntegradorFiscal() = fabrica;
            ShellOpenHook() = abre;
        }
    } restaura;
    auto integrador = IntegradorFiscalRoteirizado::Registrar();
    QStringList abertos;
    // The DANFE the window opens is only noted.
    ShellOpenHook() = [&abertos](const QString& f) {
        abertos << f;
        return true;
    };
    const QString cnpj = Valor("select CNPJ from EMPRESA where ID = ?", {s.empresa}).toString();
    // The key is built from the same date, CNPJ, series and number the receipt will be issued
    // with, and is kept in `s` for the checks below.
    s.chaveNFCe = ChaveNFCe(hoje, cnpj, serie, s.numeroNFCe);
    const QString protocolo = QStringLiteral("135%1000000042").arg(hoje.toString(QStringLiteral("yyMMdd")));
    // The scripted answer is filed under the receipt's number, which is also what the program
    // passes on in AddParams.
    integrador->roteiros[QString::number(s.cupom)].autorizar = {
        {QStringLiteral("cStat"), 100}, {QStringLiteral("xMotivo"), QStringLiteral("Autorizado o uso da NF-e")},
        {QStringLiteral("Protocolo"), protocolo}, {QStringLiteral("ChaveNFe"), s.chaveNFCe}};
    // The receipt takes the series' first number now.
    AoAbrir<TfProgresso_NFe_NFCe_Vinco>([this, &s](TfProgresso_NFe_NFCe_Vinco& v) {
        // The window does its work once it is activated and clears this flag when done. Reading
        // the labels earlier would catch them before the result is in.
        ASSERT_TRUE(Espera([&v] { return !v.bExecutar_OnActivate_Form; }));
        QApplication::processEvents();
        EXPECT_EQ(v.lbl_Ambiente->text(), QStringLiteral("Ambiente de Homologação"));
        EXPECT_EQ(v.lbl_ok->text(), QStringLiteral("NFC-e gerada com sucesso!!!")) << Avisos().join('|').toStdString();
        EXPECT_EQ(v.EditChave->text(), s.chaveNFCe);
        Clica(v.bbFechar);
    });
    Clica(venda->sbEmitirNFCe);
    Reativa(Principal());
    EXPECT_EQ(JanelasPendentes(), 0);
    const QStringList emissao = Avisos();
    EXPECT_EQ(emissao, QStringList());
    // At least one request proves that the program's probe went to the local portal and not to the
    // address it normally uses.
    EXPECT_GE(portal.Pedidos(), 1);
    locais.DeleteKey(QStringLiteral("Internet"), QStringLiteral("URL_PORTAL"));
    // What the integrator was told: the company, the NFC-e's key, homologation, the receipt.
    const QStringList chamadas = integrador->chamadas;
    // Each call must be present, whatever its place in the list; the order of the calls is not
    // checked here.
    for (const QString& c : {QStringLiteral("IdKeyEmpresa ALEGRIA-EMP-0001"), QStringLiteral("SetIdKeySistema ALEGRIA-NFCE-0001"),
                             QStringLiteral("SetEnvironment 2,1,1,1"), QStringLiteral("SetTipoNota 1"),
                             QStringLiteral("AddParams %1").arg(s.cupom), QStringLiteral("PreValidar"), QStringLiteral("Autorizar")})
        EXPECT_TRUE(chamadas.contains(c)) << c.toStdString() << "\n" << chamadas.join('\n').toStdString();
    const QString autorizadas = QDir(PastaDoPrograma()).filePath(QStringLiteral("NFe/NFCe/Autorizada"));
    // Comparing the whole list also proves that one document was opened, not two, and that its
    // name is made from the access key.
    EXPECT_EQ(abertos, QStringList{QDir(autorizadas).filePath(s.chaveNFCe + QStringLiteral("-procNFe.pdf"))});

    // The receipt records the authorised note.
    const auto nota = Linhas("select NFE_SITUACAO, CHAVE_ACESSO, DIGITO_CHAVE_ACESSO, MODELO_NF, RESPOSTA_SEFAZ, XMLNFEGERADO, "
                             "XMLNFEENVIADO, NUMERO, SERIE from CUPOMFISCAL where IDCUPOM = ?", {s.cupom});
    ASSERT_EQ(nota.size(), 1u);
    EXPECT_EQ(nota[0][0].toString().trimmed(), QStringLiteral("A")) << emissao.join('|').toStdString();
    // The 44 digits of the key are stored in two columns: the first 43 here and the check digit in
    // the next one.
    EXPECT_EQ(nota[0][1].toString().trimmed(), s.chaveNFCe.left(43));
    EXPECT_EQ(nota[0][2].toString().trimmed(), s.chaveNFCe.right(1));
    EXPECT_EQ(nota[0][3].toInt(), 65);
    // The answer is kept as one text, the reason followed by the protocol, both as the integrator
    // gave them.
    EXPECT_EQ(nota[0][4].toString(), QStringLiteral("Autorizado o uso da NF-e |Protocolo: ") + protocolo);
    EXPECT_EQ(nota[0][5].toString().trimmed(), QStringLiteral("S"));
    EXPECT_EQ(nota[0][6].toString().trimmed(), QStringLiteral("S"));
    EXPECT_EQ(nota[0][7].toString().trimmed(), s.numeroNFCe);
    // The authorised XML, kept in the stored-XML database with the note's number and state.
    const auto xml = Linhas("select NUMNFE, SERIE, STATUSINTERNO, TIPONOTAINTERNO, PROTOCOLO, CODIGORETORNO, ID_NF_CUPOM, DATANFE, XML "
                            "from ARQUIVOSNFE where ID_EMPRESA = ?", {s.empresa}, QStringLiteral("DBNFE"));
    ASSERT_EQ(xml.size(), 1u);
    // This table holds the number as an integer, so the receipt's "00000001" is 1 here.
    EXPECT_EQ(xml[0][0].toInt(), 1);
    EXPECT_EQ(xml[0][1].toInt(), serie.toInt());
    EXPECT_EQ(xml[0][2].toString().trimmed(), QStringLiteral("A"));
    EXPECT_EQ(xml[0][3].toString().trimmed(), QStringLiteral("NFS"));
    EXPECT_EQ(xml[0][4].toString().trimmed(), protocolo);
    EXPECT_EQ(xml[0][5].toInt(), 100);
    EXPECT_EQ(xml[0][6].toInt(), s.cupom);
    EXPECT_EQ(xml[0][7].toDate(), hoje);
    QFile guardado(QDir(autorizadas).filePath(s.chaveNFCe + QStringLiteral("-procNFe.xml")));
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    // The stored copy must equal the file byte for byte; any change to its text, even in spacing
    // or encoding, would make the two differ.
    EXPECT_EQ(xml[0][8].toByteArray(), guardado.readAll());
    // The series' next number is the one after it.
    EXPECT_EQ(Valor("select max(NUM_NOTA) from SEQUENCIAL_NFE where ID_EMPRESA = ?", {s.empresa}).toInt(), 1);
    // Authorised, the receipt issues no second note.
    EXPECT_FALSE(venda->sbEmitirNFCe->isEnabled());
    FechaAsJanelas(Principal());
}
