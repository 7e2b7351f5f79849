// The money side of the buffet order form: closing the order into receivables, reopening it,
// and the comparison of the order with its receivables.
#include "events/uCadBuffet_Inf_Pedido.h"
#include "data/TomaRegistro.h"
#include "data/LinhaDaConsulta.h"

#include <QGuiApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/ErroBanco.h"
#include "data/Transacao.h"
#include "data/events/PedidoBuffetFechamento.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "events/uBuffet_Inf_Pedido_TrocarPacote.h"
#include "events/uBuffet_inf_FecharPedido.h"
#include "events/uCadAgendamento_Enventos.h"
#include "formparts/DialogosFinanceiros.h"
#include "formparts/PaineisContasCliente.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "data/uLog.h"
#include "data/SqlFragment.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"

namespace pedido_financeiro {

// Module titles for painel: messages about the order go under the first one, messages about the
// operator's cash day under the second.
const QString kModuloPedido = QStringLiteral("Modulo - Pedido");
const QString kModuloCaixa = QStringLiteral("Modulo - CAIXA TESOURARIA");
constexpr unsigned kAmarelo = 0xFFFF00;
constexpr unsigned kBranco = 0xFFFFFF;
constexpr unsigned kVermelho = 0xFF0000;

// The one way this file's helpers show a coloured message: the application's display name is the
// title and white is the colour unless the caller gives one. Yellow is used for warnings before an
// action, red for a difference between order and receivables.
void painel(const QString& texto, const QString& modulo, unsigned cor = kBranco)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, cor);
}

// The panel in a scroll area: the page keeps fitting a 1366×768 screen.
QScrollArea* rolagem(QWidget* pai, QWidget* painel)
{
    auto* r = new QScrollArea(pai);
    r->setWidgetResizable(true);
    r->setFrameShape(QFrame::NoFrame);
    r->setWidget(painel);
    return r;
}

// Turns a false result into an exception that carries the label as its text. Inside a TTransacao
// block this is what keeps Commit from being reached after a failed statement, so a write whose
// result is not passed through here could be half of a committed unit.
void exige(bool ok, const QString& rotulo)
{
    if (!ok) throw EDatabaseError(rotulo);
}

// The stored status of the order ("X" when it is no longer there).
QString statusGravado(int id, int emp)
{
    // Asks the database and not the form's dataset, because another station may have changed the
    // order since it was read. A null status comes back as an empty string, which
    // sbFecharPedidoClick treats as still open.
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select STATUS_PEDIDO from BUFFET_INF_PEDIDO where ID = ? and ID_EMPRESA = ?"));
    q.addBindValue(id);
    q.addBindValue(emp);
    exige(q.exec(), QStringLiteral("Fechar Pedido"));
    return q.next() ? q.value(0).toString().trimmed() : QStringLiteral("X");
}

// What the order's receivables sum to (their face values).
Money receberDoPedido(int id, int emp, int cliente)
{
    // The sum is cast to text and parsed as Money, so the amount does not pass through a binary
    // floating number and lose cents. With no receivables coalesce gives 0 instead of null.
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select cast(coalesce(sum(VALOR), 0) as varchar(30)) from LANCAMENTO_A_RECEBER where ")
              + QString::fromLatin1(PedidoBuffetFechamento::kReceberDoPedido));
    // The values must follow the order of the placeholders in kReceberDoPedido: order, client,
    // company. They are integers alike, so a swap would simply sum other rows.
    q.addBindValue(id);
    q.addBindValue(cliente);
    q.addBindValue(emp);
    exige(q.exec(), QStringLiteral("Gerar Contas do Adicional"));
    return q.next() ? Money::parse(q.value(0).toString().trimmed()) : Money();
}

}  // namespace pedido_financeiro

using namespace pedido_financeiro;

// Connects the buttons and builds the receivables and cheques tabs around the client forms'
// panels. A panel may be unavailable, in which case its pointer is null and the widget received in
// its place is shown, so later uses of PainelReceber and PainelCheques have to test the pointer
// first.
void TfCadBuffet_Inf_Pedido::MontaFinanceiro()
{
    connect(bbFecharPedido, &QPushButton::clicked, this, [this] { RunHandler([this] { sbFecharPedidoClick(); }); });
    connect(bbReabrirPedido, &QPushButton::clicked, this, [this] { RunHandler([this] { sbReabrirPedidoClick(); }); });
    connect(sbGerarVencimentoAdicional, &QPushButton::clicked, this, [this] { RunHandler([this] { sbGerarVencimentoAdicionalClick(); }); });
    connect(sbTrocarPacote, &QPushButton::clicked, this, [this] { RunHandler([this] { sbTrocarPacoteClick(); }); });
    // The condition 1 = 0 gives the dataset its columns and no rows, so both panels can be tied to
    // it before an order is known. carregaClientePedido fills it later with the order's client.
    clientePedido_ = DMClient->AddDataSet(QStringLiteral("cdsClientePedidoBuffet"),
                                          QStringLiteral("select ID, NOME, CPF, CNPJ from CLIENTE where 1 = 0"));

    // "Contas a Receber"
    auto* v = new QVBoxLayout(tshReceber);
    lblCabecalhoReceber = new QLabel(tshReceber);
    lblCabecalhoReceber->setObjectName(QStringLiteral("lblCabecalhoReceber"));
    v->addWidget(lblCabecalhoReceber);
    // The client forms' receivables panel, by name: without it the tab only tells so.
    QWidget* receber = nullptr;
    PainelReceber = PaineisContasCliente::Cria<IPainelReceberCliente>(PaineisContasCliente::kReceber,
                                                                      QStringLiteral("Contas a Receber"), tshReceber, receber);
    IPainelReceberCliente::OpcoesDocumento o;
    // The same type that sbReabrirPedidoClick looks for when it removes the order's payments and
    // counts its receivables.
    o.tipoLancamento = QStringLiteral("P");
    o.saldoNoTotal = true;
    o.alteraSomenteComSaldo = true;
    // The operator's cash day of today takes the payment: checked (only read) before anything
    // is typed; a day still to be opened is opened by the payment's own unit.
    o.antesDePagar = [this] {
        if (DMClient2->CaixaAceitaMovimento(IDUsuario, empresa(), Clock::Today())) return true;
        painel(QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n"
                              "(Para efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)"),
               kModuloCaixa, kAmarelo);
        return false;
    };
    // CalcularDiferencaPedidoFinanceiro selects the order's receivables again, which would replace
    // the view the operator had chosen. The view is therefore noted first and shown again
    // afterwards. The panel needs no null test here because these options are handed over only
    // when it exists.
    o.aposAlteracao = [this] {
        const IPainelReceberCliente::Visao visao = PainelReceber->VisaoAtual();
        CalcularDiferencaPedidoFinanceiro();
        PainelReceber->Mostra(visao);
    };
    if (PainelReceber) {
        PainelReceber->DefineCliente(clientePedido_);
        PainelReceber->DefineOpcoesDocumento(o);
        // Present value, readjustment and the lot filter belong to lot sales.
        PainelReceber->EscondeLote();
        LTotaisLancamentosAReceber = PainelReceber->RotuloTotais();
        v->addWidget(rolagem(tshReceber, receber), 1);
    } else {
        v->addWidget(receber, 1);
    }

    // "Cheques "
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshCheques), QStringLiteral("Cheques "));
    auto* c = new QVBoxLayout(tshCheques);
    auto* topo = new QHBoxLayout;
    lblCabecalhoCheques = new QLabel(tshCheques);
    lblCabecalhoCheques->setObjectName(QStringLiteral("lblCabecalhoCheques"));
    topo->addWidget(lblCabecalhoCheques);
    topo->addStretch();
    sbVincularChequeNaVenda = new QPushButton(QStringLiteral("&Vincular Cheques na Venda"), tshCheques);
    sbVincularChequeNaVenda->setObjectName(QStringLiteral("sbVincularChequeNaVenda"));
    // Inside a dialog, Qt lets the Enter key press a button that has auto default on; it is turned
    // off so that Enter in a field does not start this action.
    sbVincularChequeNaVenda->setAutoDefault(false);
    sbImprimirCheques = new QPushButton(QStringLiteral("Imprimir Cheques do Pedido"), tshCheques);
    sbImprimirCheques->setObjectName(QStringLiteral("sbImprimirCheques"));
    sbImprimirCheques->setAutoDefault(false);
    topo->addWidget(sbVincularChequeNaVenda);
    topo->addWidget(sbImprimirCheques);
    c->addLayout(topo);
    // The client forms' cheques panel, by name: without it the tab only tells so.
    QWidget* cheques = nullptr;
    PainelCheques = PaineisContasCliente::Cria<IPainelChequesCliente>(PaineisContasCliente::kCheques, QStringLiteral("Cheques"),
                                                                      tshCheques, cheques);
    if (PainelCheques) {
        PainelCheques->DefineCliente(clientePedido_);
        // Cheques carry the order's number in NUM_PEDIDO, whereas the receivables carry it in
        // NUM_NOTA, so this panel has to be told which column to match.
        PainelCheques->DefineColunaNumero(QStringLiteral("NUM_PEDIDO"));
        c->addWidget(rolagem(tshCheques, cheques), 1);
    } else {
        c->addWidget(cheques, 1);
    }
    connect(sbVincularChequeNaVenda, &QPushButton::clicked, this, [this] { RunHandler([this] { sbVincularChequeNaVendaClick(); }); });
    connect(sbImprimirCheques, &QPushButton::clicked, this, [this] { RunHandler([this] { sbImprimirChequesClick(); }); });
    // A second connection to the same signal: criaAbaContrato has its own for the contract tab,
    // and both run on each page change. Pages are compared by widget and not by index, so moving
    // or hiding a tab does not break the choice.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) {
        RunHandler([this, i] {
            if (PaginaExtra->widget(i) == tshReceber) tbsContasAReceberShow();
            else if (PaginaExtra->widget(i) == tshCheques) tbsChequesShow();
        });
    });
    // Starts in the state of an order that is not closed, so the actions on receivables and
    // cheques are out of reach until a closed order is loaded.
    habilitaFinanceiro(false);
}

// Generating the additional amount, changing the package, adding or removing receivables and
// working with the cheques are open only for a closed order. Each pointer is tested because the
// panel may be unavailable and the controls may not have been created yet when this is called.
void TfCadBuffet_Inf_Pedido::habilitaFinanceiro(bool fechado)
{
    if (sbGerarVencimentoAdicional) sbGerarVencimentoAdicional->setVisible(fechado);
    if (sbTrocarPacote) sbTrocarPacote->setVisible(fechado);
    if (PainelReceber) PainelReceber->MostraInclusaoExclusao(fechado);
    if (sbVincularChequeNaVenda) sbVincularChequeNaVenda->setEnabled(fechado);
    if (sbImprimirCheques) sbImprimirCheques->setEnabled(fechado);
}

// Gives both tabs their client, their heading and their order number, so it has to run before
// either panel loads its rows. With no order the client is looked up as -1 and the heading has the
// number 0 with an empty name and date.
void TfCadBuffet_Inf_Pedido::carregaClientePedido()
{
    TClientDataSet& d = *DsPrinc();
    const int cliente = d.Active() && !d.IsEmpty() ? d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger() : -1;
    DMClient->Seleciona(*clientePedido_, QStringLiteral("select ID, NOME, CPF, CNPJ from CLIENTE where ID = ? and ID_EMPRESA = ?"),
                        {cliente, empresa()}, QStringLiteral("Cliente do Pedido"));
    const int id = d.Active() && !d.IsEmpty() ? d.FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    const QString texto = QStringLiteral("Pedido : ") + QString::number(id) + QStringLiteral("    Cliente: ")
                          + (clientePedido_->Active() && !clientePedido_->IsEmpty() ? clientePedido_->FieldByName(QStringLiteral("NOME")).AsString()
                                                                                    : QString())
                          + QStringLiteral("    ")
                          + (d.Active() && !d.IsEmpty() ? DateToStr(TDateTime::fromDate(d.FieldByName(QStringLiteral("DATA")).AsDate())) : QString());
    lblCabecalhoReceber->setText(texto);
    lblCabecalhoCheques->setText(texto);
    // An order without a positive ID hands the panels -2 in place of its number, so 0 does not
    // reach them as if it were an order.
    if (PainelReceber) PainelReceber->SetNumNota(id > 0 ? id : -2);
    if (PainelCheques) PainelCheques->SetNumNota(id > 0 ? id : -2);
}

// The order of the calls matters: client and number first, then the status that decides what is
// enabled, then the comparison, which selects the receivables again. Mostra comes last so that the
// list on view is the full one and not what the comparison left behind.
void TfCadBuffet_Inf_Pedido::tbsContasAReceberShow()
{
    BarraBotoesConsultaAbas();
    carregaClientePedido();
    HabilitarStatusPedido();
    CalcularDiferencaPedidoFinanceiro();
    if (PainelReceber) PainelReceber->Mostra(IPainelReceberCliente::vrTudo);
}

// Like the receivables tab but without the comparison with the order's total: the client and
// number are set first, because Carrega works with what the panel was given.
void TfCadBuffet_Inf_Pedido::tbsChequesShow()
{
    BarraBotoesConsultaAbas();
    carregaClientePedido();
    HabilitarStatusPedido();
    if (PainelCheques) PainelCheques->Carrega();
}

// Opens the cheque dialog with the order as the sale, its ID serving as both the note and the
// order number. The client is loaded again first, so that the CPF and CNPJ taken below belong to
// this order even if the tab was filled for another one.
void TfCadBuffet_Inf_Pedido::sbVincularChequeNaVendaClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) return;
    carregaClientePedido();
    const int cliente = d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    DMClient->SelecionaClienteID(cliente);
    if (auto dlg = DialogosFinanceiros::Cria<IChequesNaVenda>(DialogosFinanceiros::kChequesNaVenda,
                                                               QStringLiteral("Cadastro de Cheques Cliente na Venda"), this)) {
        IChequesNaVenda::Venda venda;
        venda.numNota = d.FieldByName(QStringLiteral("ID")).AsInteger();
        venda.numPedido = venda.numNota;
        venda.idCliente = cliente;
        venda.idVendedor = d.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
        venda.idUsuario = IDUsuario;
        venda.nomeCorrentista = DBLCBoxCliente->currentText();
        venda.cpf = clientePedido_->FieldByName(QStringLiteral("CPF")).AsString();
        venda.cnpj = clientePedido_->FieldByName(QStringLiteral("CNPJ")).AsString();
        const TField& l = d.FieldByName(QStringLiteral("TOTALLIQUIDO"));
        venda.valor = FormatCurr(QStringLiteral("#,##0.00"), l.IsNull() ? Money() : l.AsMoney());
        venda.totalEditavel = true;
        dlg->IDUsuario = IDUsuario;
        dlg.dados->DefineVenda(venda);
        Dialogs().ShowModal(dlg.janela.get());
    }
    // The list is loaded again however the dialog ended, and also when it was not available, so it
    // matches what is stored.
    if (PainelCheques) PainelCheques->Carrega();
}

// Two datasets are involved: the tab's list only decides whether there is anything to print, while
// the report works with a separate selection of the order's cheques, sorted by due date and value.
// The sums by term are added up here, before the report is created, and written into its captions.
void TfCadBuffet_Inf_Pedido::sbImprimirChequesClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nPedido/Contrato não foi incluido."));
        return;
    }
    TClientDataSet* ch = DMClient->cdsCheque_Externo;
    if (!ch->Active() || ch->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    const SqlFragment cond(QStringLiteral(" and CHEX.ID_EMPRESA = ? and CHEX.ID_CLIENTE = ? and CHEX.NUM_PEDIDO = ?"),
                           {empresa(), d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger(), d.FieldByName(QStringLiteral("ID")).AsInteger()});
    if (!DMClient2->SelecionarCheque_Externo(cond, SqlFragment(QStringLiteral(" order by CHEX.VENCIMENTO, CHEX.VALOR")))) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    DMClient->SelecionaClienteID(d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger());
    TClientDataSet* q = DMClient2->cdsConsulta_Cheque_Externo;
    // Starts again from eight zeros at each print; otherwise a second print would add to the sums
    // of the first.
    SomasPrazoCheques = QList<Money>(8, Money());
    {
        // The guard restores the cursor when this inner block ends, before the report is created,
        // so the walk through the rows does not leave the dataset at its end.
        TPosicaoPreservada posicao(*q);
        for (q->First(); !q->Eof(); q->Next()) {
            const TField& valor = q->FieldByName(QStringLiteral("VALOR"));
            // FaixaPrazo turns the days of the cheque's term into an index, which must lie between
            // 0 and 7. The captions listed below follow the same order, so a range added in one
            // place has to be added in the list, the index and the report together.
            SomasPrazoCheques[fechar_pedido::FaixaPrazo(q->FieldByName(QStringLiteral("PRAZO")).AsInteger())] +=
                valor.IsNull() ? Money() : valor.AsMoney();
        }
    }
    auto rel = Relatorios::Cria(RelatoriosEventos::kChequesRecebidos, this);
    if (!rel) return;
    const char* rotulos[] = {"rl30", "rl30_60", "rl60_90", "rl90_120", "rl120_150", "rl150_180", "rl181210", "rl211"};
    for (int i = 0; i < 8; ++i)
        rel->RLReport().control(QString::fromLatin1(rotulos[i])).caption = FormatCurr(QStringLiteral("R$ ##,##0.00"), SomasPrazoCheques[i]);
    rel->Preview(rel->RLReport(), this);
}

// Builds the audit text as name and value pairs, each followed by a bar: "Alterou Pacote: ID:15 |
// ID_EMPRESA:1 | " and so on. It needs an order row. Callers build it before they write, so the
// row in the log tells the keys as they were, such as the package being replaced.
QString TfCadBuffet_Inf_Pedido::textoChavesPedido(const QString& prefixo)
{
    TClientDataSet& d = *DsPrinc();
    QString t = prefixo;
    for (const char* c : {"ID", "ID_EMPRESA", "ID_TEMA", "ID_CLIENTE", "ID_LOCAL_SALAO", "ID_TIPO_EVENTO", "ID_BUFFET_INF_PACOTES",
                          "ID_BUFFET_INF_PACOTES_PRECO", "ID_AGENDAMENTO"})
        t += QString::fromLatin1(c) + QStringLiteral(":") + d.FieldByName(QString::fromLatin1(c)).AsString() + QStringLiteral(" | ");
    return t;
}

// Creates receivables for extra persons and costs added to an order already closed. The totals are
// worked out again first, because the amount is compared with the net total. The order's row is
// then checked, the missing amount computed, and the payment dialog writes it in one unit with the
// order's new DATA_ALT.
void TfCadBuffet_Inf_Pedido::sbGerarVencimentoAdicionalClick()
{
    TotalAdicionalPessoas();
    CalcularTotais();
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão existe Pedido para ser Fechado."));
        return;
    }
    if (d.FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed() != QLatin1String("F")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nPedido/Contrato deve estar Fechado, não pode Gerar o Contas a Receber do Adicional."));
        return;
    }
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    const int emp = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    const int cliente = d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    const TField& l = d.FieldByName(QStringLiteral("TOTALLIQUIDO"));
    const Money liquido = l.IsNull() ? Money() : l.AsMoney();
    // The extra persons and other costs are part of the order's net total, which the closing
    // booked whole: only what the net total still lacks in receivables is generated, never more
    // than the additional amount.
    const Money falta = liquido - receberDoPedido(id, emp, cliente);
    // With a net total of 5,000, receivables of 4,700 and an additional amount of 500, just 300 is
    // missing and 300 is generated. With an additional amount of 200 the smaller 200 is taken.
    // Once the receivables reach 5,000 nothing is missing and the test below stops, which also
    // covers receivables above the net total.
    const Money adicional = std::min(dTotalGeralAdicionalPedido, falta);
    if (adicional <= Money()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO Contas a Receber deste Pedido já soma o seu Total Líquido, no qual o Adicional (")
                    + FormatCurr(QStringLiteral("R$ #,##0.00"), dTotalGeralAdicionalPedido)
                    + QStringLiteral(") está incluído: não há valor adicional a gerar."));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente Gerar Contas a Receber dos Valores Adicionais?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    if (!caixaAberto(Clock::Today(), QStringLiteral("Atenção... O Caixa do Dia ("))) return;
    // The additional amount was computed from the order as read here: under its lock it must
    // still be so (another station generating it meanwhile changed its DATA_ALT).
    const QDateTime lido = d.FieldByName(QStringLiteral("DATA_ALT")).AsDateTime();
    // The first function writes and the second locks and checks, though the lock has to be taken
    // before the write. The write gives the order a new DATA_ALT, so a station that read the order
    // earlier no longer matches it and is refused by its own check.
    const bool gerou = pagamentoDoPedido(adicional, [id, emp] {
        exige(DMClient->ExecutaAlterando(QStringLiteral("update BUFFET_INF_PEDIDO set DATA_ALT = ? where ID = ? and ID_EMPRESA = ?"),
                                         {Clock::Now(), id, emp}, QStringLiteral("Gerar Contas do Adicional")),
              QStringLiteral("Gerar Contas do Adicional"));
    }, [id, emp, cliente, lido, liquido, adicional] {
        // The lock comes before the sum, so the receivables are counted while the order is held.
        // In the example of 300 missing from 5,000, a receivable of 100 added elsewhere leaves
        // 200, less than the 300 asked for, and the whole unit is refused instead of exceeding the
        // net total.
        PedidoBuffetFechamento::TravaFechadoComoLido(DMServer->Conexao(), id, emp, lido);
        // Receivables of the order written at another station meanwhile leave less to generate.
        if (liquido - receberDoPedido(id, emp, cliente) < adicional)
            throw PedidoBuffetFechamento::ERecusa(PedidoBuffetFechamento::kAlteradoEmOutraEstacao);
    });
    if (!gerou) return;
    // The order's DATA_ALT has changed in the database. Without this the form would keep the old
    // one, and its next check against the stored order would refuse.
    recarregaPedido(id);
    painel(QStringLiteral("Contas a Receber do Adicional gerado com sucesso!!!"), kModuloPedido);
    CalcularDiferencaPedidoFinanceiro();
}

// Needs the master password, then lets the dialog choose the package, and stores package, totals
// and audit row as one unit. On failure the form goes back to the order as stored.
void TfCadBuffet_Inf_Pedido::sbTrocarPacoteClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) return;
    if (!SenhaMasterConfirmada(this)) return;
    const QString texto = textoChavesPedido(QStringLiteral("Alterou Pacote: "));
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    // Taken before the dialog opens, so that a failed write can bring the dataset's pending
    // changes back to this point, including anything the dialog itself put into the order.
    const TClientDataSet::ChangeLogState antes = d.SaveChangeLog();
    bool confirmou = false;
    Money valor;
    int pagantes = 0;
    {
        // The dialog lives only in this block, so its answer, price and number of paying guests
        // are copied out before it is destroyed.
        TfBuffet_Inf_Pedido_TrocarPacote dlg(this);
        dlg.bPagar_Baixar = false;
        dlg.bInserir = false;
        dlg.iID = id;
        dlg.IDUsuario = IDUsuario;
        Dialogs().ShowModal(&dlg);
        confirmou = dlg.bConfirmar;
        valor = dlg.ValorPreco;
        pagantes = dlg.PagantesPreco;
    }
    // The dialog may have left the order in edit; without Cancel a refused package would stay as a
    // pending change and go out with the next save.
    if (!confirmou) {
        if (emEdicao()) d.Cancel();
        return;
    }
    // The package, the totals and the audit row together.
    try {
        TTransacao t(DMServer);
        // Edit is called only when the dialog has not already opened the row. The gross total and
        // the paying guests go in first, because the two recalculations after them have to work
        // with the new figures.
        if (!emEdicao()) d.Edit();
        d.FieldByName(QStringLiteral("TOTALBRUTO")).SetAsMoney(valor);
        d.FieldByName(QStringLiteral("QTD_CONVIDADOS")).SetAsInteger(pagantes);
        TotalAdicionalPessoas();
        CalcularTotais();
        d.FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
        d.Post();
        // No failed row is tolerated. The failure comes back as a count and not as an exception,
        // so it is turned into one here; otherwise the audit row and the commit would follow for
        // an order that was not stored.
        if (d.ApplyUpdates(0) > 0) throw EDatabaseError(QStringLiteral("Trocar Pacote"));
        GravaLogDaUnidade(IDUsuario, QStringLiteral("U"), TabelaLog(d), Clock::Now(), texto);
        t.Commit();
    } catch (const EKorva& e) {
        // By now the transaction object is already destroyed without a commit. The change log is
        // restored first, since Post may have put the row in it before the update failed; an edit
        // still open is cancelled next, and the order is then read again from the database.
        d.RestoreChangeLog(antes);
        if (d.State() != TDataSetState::dsBrowse) d.Cancel();
        recarregaPedido(id);
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO Pacote não foi alterado.\n") + ErroBanco::ParaUsuario(e));
        return;
    }
    recarregaPedido(id);
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Pacote alterado com sucesso."));
    CalcularDiferencaPedidoFinanceiro();
}

// Answers whether the operator's cash day accepts movements and tells them when it does not. The
// caller's text ends with an opening bracket and the date and closing bracket are added here. The
// day differs by caller: today for a closing or an additional amount, the day of the closing for a
// reopening.
bool TfCadBuffet_Inf_Pedido::caixaAberto(const QDate& dia, const QString& inicio)
{
    // Stops with its own message when the plan account is not fixed.
    DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    // Only read: a day still to be opened automatically is opened by the unit that posts into
    // it, with its other writes, so a closing that fails or is cancelled leaves no day behind.
    if (DMClient2->CaixaAceitaMovimento(IDUsuario, empresa(), dia)) return true;
    painel(inicio + DateToStr(TDateTime::fromDate(dia)) + QStringLiteral(") esta FECHADO ou NÃO ABERTO para o Usuário !!!") + QStringLiteral("\n")
               + QStringLiteral("(Para efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)"),
           kModuloCaixa, kAmarelo);
    return false;
}

// Opens the payment dialog shared by the closing and the additional amount, and returns whether
// the operator confirmed it. The two functions are handed to the dialog to be run with its own
// writes, and the dialog is destroyed on return, so they run, if at all, while it is open. An
// order row is required.
bool TfCadBuffet_Inf_Pedido::pagamentoDoPedido(const Money& valor, const std::function<void()>& gravaPedido,
                                               const std::function<void()>& travaPedido)
{
    TClientDataSet& d = *DsPrinc();
    const int cliente = d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    DMClient->SelecionaClienteID(cliente);
    // A client that was not found, or a column missing from the query, gives an empty text:
    // FindField returns null for an unknown name, so a CPF or CNPJ that is absent does not stop
    // the payment.
    auto doCliente = [](const char* campo) {
        TClientDataSet* c = DMClient->cdsCliente;
        if (!c || !c->Active() || c->IsEmpty()) return QString();
        TField* f = c->FindField(QString::fromLatin1(campo));
        return f ? f->AsString() : QString();
    };
    TfBuffet_inf_FecharPedido dlg(this);
    // The whole amount is proposed as cash and also set as the total to be paid, so the two start
    // out equal and the operator redistributes from there.
    dlg.edtDinheiro->setText(FormatCurr(QStringLiteral("#,##0.00"), valor));
    dlg.edtTotalPedido->setText(FormatCurr(QStringLiteral("#,##0.00"), valor));
    dlg.IDUsuario = IDUsuario;
    dlg.dtDia_Festa = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    dlg.xsNomeCorrentista = DBLCBoxCliente->currentText();
    dlg.xsCPF = doCliente("CPF");
    dlg.xsCNPJ = doCliente("CNPJ");
    dlg.iID_Pedido = d.FieldByName(QStringLiteral("ID")).AsInteger();
    dlg.iID_Cliente = cliente;
    dlg.iID_Vendedor = d.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    dlg.TravaPedido = travaPedido;
    dlg.GravaPedido = gravaPedido;
    Dialogs().ShowModal(&dlg);
    return dlg.bConfirmado;
}

// Brings the form back to what is stored, after a success and after a refusal alike, so that no
// date, status or DATA_ALT from an earlier read stays in use. Edits should be saved or cancelled
// before it is called.
void TfCadBuffet_Inf_Pedido::recarregaPedido(int id)
{
    SetarCRUD(id);
    // An order that is no longer found leaves an empty dataset, and today is then used as its day.
    // The shared dtDataEvento_Global below follows the same value, since tbsGerarContratoExit
    // falls back on it.
    const QDate dia = DsPrinc()->IsEmpty() ? Clock::Today() : DsPrinc()->FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    listaDoPedido(id, dia);
    if (DMClient) DMClient->dtDataEvento_Global = dia;
    HabilitarStatusPedido();
}

// The steps go from the cheapest refusal to the final write: validations, the question, the stored
// status, the pending changes, the cash day, and last the payment dialog. Nothing is stored before
// the status check, and the closing itself is stored only in the dialog's transaction.
void TfCadBuffet_Inf_Pedido::sbFecharPedidoClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão existe Pedido para ser Fechado."));
        return;
    }
    // Its result is not used, so the only way it can stop the closing is by throwing.
    Verifica_Validacoes();
    if (MessageDlg(QStringLiteral("Deseja realmente Fechar o Pedido ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes) return;
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    const int emp = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    // Closed meanwhile (at another station, or the form shows it as it was): refused before
    // anything, the form's pending changes included, is written.
    const QString status = statusGravado(id, emp);
    // An order deleted elsewhere ("X") is refused like one already closed. The pending edit is
    // cancelled before the reload, because those changes were made to an order that no longer
    // stands as shown.
    if (status == QLatin1String("F") || status == QLatin1String("X")) {
        if (emEdicao()) d.Cancel();
        BringApplicationToFront();
        ShowMessage(PedidoBuffetFechamento::kJaFechado);
        recarregaPedido(id);
        return;
    }
    // Pending changes of the order are saved first, as the form saves them.
    if (emEdicao()) {
        ac_salvarExecute();
        // The save can come back without an exception and still leave the order in edit; closing
        // then would book a total that was not stored.
        if (emEdicao()) return;
    }
    const QDate hoje = Clock::Today();
    if (!caixaAberto(hoje, QStringLiteral("Atenção... O Caixa do Dia ("))) return;
    // Booking, date and net total are read after the save, so they are the stored ones. The
    // functions below copy them, and the lock function compares that same total with the database
    // before anything is booked.
    const int agenda = d.FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger();
    const QDate evento = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    const Money liquido = d.FieldByName(QStringLiteral("TOTALLIQUIDO")).IsNull() ? Money() : d.FieldByName(QStringLiteral("TOTALLIQUIDO")).AsMoney();
    // The order's "F", its closing date and its booking go in the payments' transaction.
    const bool fechou = pagamentoDoPedido(liquido, [id, emp, agenda, evento] {
        const QDateTime agora = Clock::Now();
        // The condition matches only an order that is not yet 'F', as a second barrier after the
        // lock. The coalesce is needed because in SQL a null status compared with <> 'F' is not
        // true, and an order without a status could then not be closed.
        exige(DMClient->ExecutaAlterando(QStringLiteral("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'F', DATA_FECHAMENTO = ?, DATA_ALT = ? "
                                                        "where ID = ? and ID_EMPRESA = ? and coalesce(STATUS_PEDIDO, '') <> 'F'"),
                                         {agora.date(), agora, id, emp}, QStringLiteral("Fechar Pedido")),
              QStringLiteral("Fechar Pedido"));
        // The booking takes the state and the event's date in the same transaction as the order,
        // so the calendar cannot show an open event for a closed order.
        exige(DMClient->Executa(QStringLiteral("update EVENTOS_AGENDAMENTO set FECHADO = 'F', STATUS = 'C', DATA = ? where ID_EMPRESA = ? and ID = ?"),
                                {evento, emp, agenda}, QStringLiteral("Fechar Pedido")),
              QStringLiteral("Fechar Pedido"));
    }, [id, emp, liquido] {
        // Inside the closing's transaction: the order's row locked, the closing refused
        // (PedidoBuffetFechamento::ERecusa, told by the closing dialog once the unit has ended)
        // when the order is no longer open or its net total is no longer the one booked here.
        PedidoBuffetFechamento::TravaAbertoComTotal(DMServer->Conexao(), id, emp, liquido);
    });
    if (!fechou) return;
    recarregaPedido(id);
    mostraAbas(true);
    HabilitarEdicao(false);
    HabilitarStatusPedido();
    painel(QStringLiteral("Pedido fechado com sucesso !!!"), kModuloPedido);
    CalcularDiferencaPedidoFinanceiro();
}

// Undoes a closing: each payment leaves its cash day, then payments, receivables and cheques are
// deleted, and order and booking go back to 'A', all in one transaction. The reasons to refuse are
// checked twice, before the questions to spare the operator and again under the order's lock,
// where the answer counts.
void TfCadBuffet_Inf_Pedido::sbReabrirPedidoClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão existe Pedido para ser Reaberto."));
        return;
    }
    // The cash day checked is the one of the closing and not today; today is used only when the
    // order has no closing date.
    const QDateTime fechamento = d.FieldByName(QStringLiteral("DATA_FECHAMENTO")).AsDateTime();
    const QDate dia = fechamento.isValid() ? fechamento.date() : Clock::Today();
    if (!caixaAberto(dia, QStringLiteral("Atenção... O Caixa Dia("))) return;
    // Money received since the closing keeps the order closed: told before the questions.
    if (const QString motivo = PedidoBuffetFechamento::MotivoRecusaReabertura(
            DMServer->Conexao(), d.FieldByName(QStringLiteral("ID")).AsInteger(), d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger(),
            d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger(), IDUsuario);
        !motivo.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(motivo);
        return;
    }
    painel(QStringLiteral("Atenção...Com a Reabertura as Faturas criadas para este Pedido serão excluidas !!!"), kModuloPedido, kAmarelo);
    if (MessageDlg(QStringLiteral("Deseja realmente Reabrir o Pedido ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes) return;
    if (!SenhaMasterConfirmada(this)) return;
    // The keys and DATA_ALT are copied once, before the transaction, so every statement below
    // works on the same order. The copied DATA_ALT is what the lock compares with the stored one.
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    const int emp = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    const int agenda = d.FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger();
    const int cliente = d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    const QDate evento = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    const QDateTime lido = d.FieldByName(QStringLiteral("DATA_ALT")).AsDateTime();
    const QString rotulo = QStringLiteral("Reabrir Pedido");
    try {
        TTransacao t(DMServer);
        // The order was read before the questions and the password: it is reopened only while it
        // is still closed as this station read it (another station may have reopened or closed it
        // again meanwhile, with receivables this one never showed).
        PedidoBuffetFechamento::TravaFechadoComoLido(DMServer->Conexao(), id, emp, lido);
        // Under the order's lock: nothing paid, anticipated or deposited since (another station
        // may have done it while the questions were up).
        if (const QString motivo = PedidoBuffetFechamento::MotivoRecusaReabertura(DMServer->Conexao(), id, emp, cliente, IDUsuario);
            !motivo.isEmpty())
            throw PedidoBuffetFechamento::ERecusa(motivo);
        // Every payment of every receivable of the order leaves its cash day, then the rows go.
        QSqlQuery q(DMServer->Conexao());
        // Makes Qt deliver exact numbers as text instead of converting them to double. Together
        // with the cast of VALOR in the query it keeps the amount taken out of the cash day equal
        // to the one stored, to the cent.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(QStringLiteral("select PG.ID, PG.ID_LANCAMENTO_A_RECEBER, PG.ID_EMPRESA, PG.ID_TIPO_PAGAMENTO, PG.ID_USUARIO, "
                                 "PG.ID_CAIXA_MOVIMENTO, PG.ID_CAIXA, PG.PARCELA_PG, PG.DT_PAGAMENTO, cast(PG.VALOR as varchar(30)) as VALOR "
                                 "from LANCAMENTO_A_RECEBER_PG PG join LANCAMENTO_A_RECEBER LR on LR.ID = PG.ID_LANCAMENTO_A_RECEBER "
                                 "and LR.ID_EMPRESA = PG.ID_EMPRESA where LR.ID_EMPRESA = ? and LR.NUM_NOTA = ? and LR.ID_CLIENTE = ? "
                                 "and LR.TIPO_LANCAMENTO = 'P' order by LR.DT_VENCIMENTO, PG.ID_LANCAMENTO_A_RECEBER, PG.PARCELA_PG"));
        q.addBindValue(emp);
        q.addBindValue(id);
        q.addBindValue(cliente);
        exige(q.exec(), rotulo);
        struct Pg {
            int id, usuario, caixa, movimento;
            Money valor;
            QString texto;
        };
        // All payments are read into memory before the first delete, because the loop below
        // removes rows from the very table this query is reading, on the same connection.
        QList<Pg> pagamentos;
        const QSqlRecord colunas = q.record();
        while (q.next()) {
            const QSqlRecord r = LinhaDaConsulta(q, colunas);
            QString texto;
            // The first nine columns, 0 to 8, go into the audit text, dates written as
            // day/month/year. VALOR is column 9 and is read apart, as Money, for the cash
            // movement.
            for (int i = 0; i < 9; ++i) {
                const QVariant v = r.value(i);
                const QString s = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
                texto += r.fieldName(i) + QStringLiteral(":") + s + QStringLiteral(" | ");
            }
            // The fields of Pg are not in the order of the columns: caixa comes from column 6
            // (ID_CAIXA) and movimento from column 5 (ID_CAIXA_MOVIMENTO). Both are integers, so
            // changing the order of the select or of the struct compiles and would take the money
            // out of the wrong movement.
            pagamentos << Pg{r.value(0).toInt(), r.value(4).toInt(), r.value(6).toInt(), r.value(5).toInt(),
                             Money::parse(r.value(9).toString()), texto};
        }
        // For each payment the cash movement is undone while the payment still exists, then its
        // row is deleted and its text logged. A failure at any payment leaves the transaction
        // without a commit, so the earlier ones stay as they were too.
        for (const Pg& p : pagamentos) {
            exige(DMClient2->DesvincularAOCaixa(p.usuario, emp, p.caixa, p.movimento, QStringLiteral("D"), p.valor), rotulo);
            exige(DMClient->Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER_PG where ID = ? and ID_EMPRESA = ?"), {p.id, emp}, rotulo),
                  rotulo);
            GravaLogDaUnidade(IDUsuario, QStringLiteral("D"), QStringLiteral("Buffet_Inf_Pedido"), Clock::Now(), p.texto);
        }
        const int receber = DMClient->ConsultaValor(QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and NUM_NOTA = ? "
                                                                   "and ID_CLIENTE = ? and TIPO_LANCAMENTO = 'P'"),
                                                    {emp, id, cliente}, rotulo)
                                .toInt();
        // The count decides whether to call the deletion at all: an order that has no receivables
        // left skips it and goes on being reopened.
        if (receber > 0) exige(DMClient->ExcluirRegPedidoAReceber(id, IDUsuario, cliente), rotulo);
        // The cheques registered for the order go with the receivables they paid (their pass-on
        // and return rows with them): a closing again registers those it takes.
        {
            // One condition serves the select and both kinds of delete, with placeholders for
            // order, client and company in that order. The deletes of the detail tables have a
            // company of their own in front, which is why emp appears twice in their values.
            const QString cheques = QString::fromLatin1(PedidoBuffetFechamento::kChequesDoPedido);
            QSqlQuery c(DMServer->Conexao());
            c.prepare(QStringLiteral("select * from CHEQUE_EXTERNO where ") + cheques);
            for (const QVariant& v : QVariantList{id, cliente, emp}) c.addBindValue(v);
            exige(c.exec(), rotulo);
            // The texts are collected before the deletes, since the rows cannot be read
            // afterwards, and are written to the log once the deletes have worked.
            QStringList textos;
            while (c.next()) {
                const QSqlRecord r = c.record();
                QString texto;
                for (int i = 0; i < r.count(); ++i) texto += r.fieldName(i) + QStringLiteral(":") + r.value(i).toString() + QStringLiteral(" | ");
                textos << texto;
            }
            // Releases the query's cursor on CHEQUE_EXTERNO before rows of that table are deleted
            // on the same connection.
            c.finish();
            if (!textos.isEmpty()) {
                // The detail rows go first: they are found through a subselect on CHEQUE_EXTERNO,
                // which would find nothing once the cheques themselves were gone.
                for (const char* detalhe : {"CHEQUE_EXTERNO_REPASSADO", "CHEQUE_EXTERNO_DEVOLVIDO"})
                    exige(DMClient->Executa(QStringLiteral("delete from %1 where ID_EMPRESA = ? and ID_CHEQUE_EXTERNO in (select ID from "
                                                           "CHEQUE_EXTERNO where %2)")
                                                .arg(QLatin1String(detalhe), cheques),
                                            {emp, id, cliente, emp}, rotulo),
                          rotulo);
                exige(DMClient->Executa(QStringLiteral("delete from CHEQUE_EXTERNO where ") + cheques, {id, cliente, emp}, rotulo), rotulo);
                for (const QString& texto : textos)
                    GravaLogDaUnidade(IDUsuario, QStringLiteral("D"), QStringLiteral("Cheque_Externo"), Clock::Now(), texto);
            }
        }
        // The new DATA_ALT matters as much as the status: a station that still shows the order as
        // closed no longer matches it and is refused.
        exige(DMClient->ExecutaAlterando(QStringLiteral("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'A', DATA_ALT = ? where ID = ? and ID_EMPRESA = ?"),
                                         {Clock::Now(), id, emp}, rotulo),
              rotulo);
        // Only the closed mark and the date of the booking change; its STATUS stays as the closing
        // set it, so the event keeps its place in the calendar.
        exige(DMClient->Executa(QStringLiteral("update EVENTOS_AGENDAMENTO set FECHADO = 'A', DATA = ? where ID_EMPRESA = ? and ID = ?"),
                                {evento, emp, agenda}, rotulo),
              rotulo);
        t.Commit();
    } catch (const EAbort&) {
        return;  // a closed cash day: its message was shown, nothing changed
    } catch (const PedidoBuffetFechamento::ERecusa& e) {
        BringApplicationToFront();
        // A payment or cheque of the order changed meanwhile is told in its own words.
        ShowMessage(e.message() == PedidoBuffetFechamento::kAlteradoEmOutraEstacao ? TomaRegistro::TextoRegistroAlterado() : e.message());
        // A refusal means the stored order, or what depends on it, differs from what the form
        // shows, so it is read again. The other failures left the order as it was and need no
        // reload.
        recarregaPedido(id);
        return;
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO Pedido não foi reaberto; nada foi alterado.\n") + ErroBanco::ParaUsuario(e));
        return;
    }
    recarregaPedido(id);
    painel(QStringLiteral("Pedido reaberto com sucesso !!!"), kModuloPedido);
}

// Compares the order's net total with the sum of its receivables and warns when they differ by
// more than 0.10. With a net total of 5,000 and receivables of 4,900 it reports 100 still to be
// booked; receivables of 5,000.10 give exactly -0.10 and no message. An order without a positive
// ID is not compared.
void TfCadBuffet_Inf_Pedido::CalcularDiferencaPedidoFinanceiro()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) return;
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    if (id <= 0) return;
    TClientDataSet* lr = DMClient2->cdsLancamento_A_Receber;
    // Selects into the dataset that the receivables panel and the contract's payment lines also
    // use, so a narrower view chosen in the panel is replaced; callers that want it back show it
    // again afterwards.
    DMClient2->SelecionarLancamento_Receber_Pedido(id, d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger(),
                                                  d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger());
    Money valor;
    if (lr->Active()) {
        // The bound controls are detached during the walk so that they do not follow the cursor
        // through each row, and attached again once it is back on the first one.
        lr->DisableControls();
        for (lr->First(); !lr->Eof(); lr->Next()) {
            const TField& v = lr->FieldByName(QStringLiteral("VALOR"));
            valor += v.IsNull() ? Money() : v.AsMoney();
        }
        lr->First();
        lr->EnableControls();
    }
    // Cleared before the test, so an order whose receivables sum to zero leaves no difference from
    // an earlier comparison. Such an order gets no warning, as one not yet closed would otherwise
    // be reported for its whole total.
    dDiferencaPedido_Financeiro = Money();
    if (valor > Money()) {
        const TField& l = d.FieldByName(QStringLiteral("TOTALLIQUIDO"));
        dDiferencaPedido_Financeiro = (l.IsNull() ? Money() : l.AsMoney()) - valor;
        const Money limite = Money::parse(QStringLiteral("0.10"));
        const QString inicio = QStringLiteral("Atenção... Diferença Pedido vs Financeiro\n");
        if (dDiferencaPedido_Financeiro > limite)
            painel(inicio + QStringLiteral("Falta lançar no Contas à Receber : ")
                       + FormatCurr(QStringLiteral("#,##0.00"), dDiferencaPedido_Financeiro),
                   QStringLiteral("Modulo - Pedido Buffet"), kVermelho);
        else if (dDiferencaPedido_Financeiro < -limite)
            painel(inicio + QStringLiteral("Total Pedido menor que o Contas à Receber : ")
                       + FormatCurr(QStringLiteral("#,##0.00"), dDiferencaPedido_Financeiro.abs()),
                   QStringLiteral("Modulo - Pedido Buffet"), kVermelho);
    }
    // The totals label of the list just selected, by the panel's one routine.
    if (PainelReceber) PainelReceber->Totaliza();
}

// Both date buttons share alteraData; the flag adds the check of the hall and the update of the
// booking, which only a change of the event's date needs.
void TfCadBuffet_Inf_Pedido::sbAlteraDataContratoClick() { alteraData(false); }

void TfCadBuffet_Inf_Pedido::sbAlterarDataEventoClick() { alteraData(true); }

// The new date is already in the dataset, typed through the bound controls; this method asks for
// the password and stores it with an audit row. For the event's date it also checks that the hall
// is free and moves the booking, in the same transaction as the order.
void TfCadBuffet_Inf_Pedido::alteraData(bool evento)
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão existe Pedido para ser Fechado."));
        return;
    }
    // A refused password leaves the order as stored: the typed date is dropped.
    if (!SenhaMasterConfirmada(this)) {
        if (emEdicao()) d.Cancel();
        return;
    }
    const QString texto = textoChavesPedido(evento ? QStringLiteral("Alterou Data Evento: ") : QStringLiteral("Alterou Data Contrato: "));
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    const int emp = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    const int agenda = d.FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger();
    const int salao = d.FieldByName(QStringLiteral("ID_LOCAL_SALAO")).AsInteger();
    const QDate novaData = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    // Taken before DATA_ALT is set and the row is posted, so that a failed write can bring the
    // dataset's pending changes back to this point.
    const TClientDataSet::ChangeLogState antes = d.SaveChangeLog();
    const QString rotulo = evento ? QStringLiteral("Alterar Data do Evento") : QStringLiteral("Alterar Data do Contrato");
    // The booking form's test of the hall: its bookings of the new day, counted with no lock
    // held while the question is up, and again under the hall's lock before the write.
    const bool atravessa = TDM_Eventos_Client::AtravessaMeiaNoite(d.FieldByName(QStringLiteral("HORARIO_INICIO")).Value().toTime(),
                                                                  d.FieldByName(QStringLiteral("HORARIO_FIM")).Value().toTime());
    // Counts the bookings of the hall on the new day, leaving out the order's own (ID <> ?), which
    // would otherwise be in conflict with itself. It is called once before the question and once
    // more under the hall's lock.
    const auto ocupacao = [&] {
        return EventosClient().Verificar_Local_Agendamento_Dia(
            novaData, SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID <> ? and ID_LOCAL_SALAO = ? "), {emp, agenda, salao}), QString(),
            atravessa);
    };
    int aceitos = 0;  // the other bookings of that day the operator chose to go on with
    // Suppose one other booking is seen and accepted, so aceitos is 1. If the count under the lock
    // is 2, the lock is released and the question comes up again, as 2 is more than 1; once
    // accepted, a count that stays at 2 is written. A change of the contract's date skips both
    // counts and goes straight to the write.
    for (;;) {
        if (evento) {
            const int vistos = ocupacao();
            if (vistos > aceitos) {
                BringApplicationToFront();
                Dialogs().MessagePanel(QStringLiteral("Atenção... Já existe agendamento para o Local/Salão neste Dia."),
                                       QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - Agendamento"), 0x00FFFF);
                if (MessageDlg(QStringLiteral("Atenção...\nDeseja continuar mesmo com o conflito de Local/Salão ?"), MsgType::Confirmation,
                               mbYesNo, mbNo)
                    != ModalResult::Yes) {
                    // Declining drops the typed date and reads the order again, so the tab shows
                    // the stored one. Nothing has been written at this point and no lock is held.
                    if (emEdicao()) d.Cancel();
                    recarregaPedido(id);
                    return;
                }
                aceitos = vistos;
            }
        }
        try {
            TTransacao t(DMServer);
            if (evento) {
                // The hall is locked before the second count. Another station that takes the same
                // lock to book has to wait, so the count still holds when the date is written.
                BloqueiaSalao(DMServer->Conexao(), salao);
                if (ocupacao() > aceitos) {
                    // Booked at another station after the question: asked again, the lock let go first.
                    t.Rollback();
                    continue;
                }
            }
            if (!emEdicao()) d.Edit();
            d.FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
            // Set before the commit, but a failure does not leave it wrong: the handler below
            // calls recarregaPedido, which sets it again from the stored order.
            if (evento && DMClient) DMClient->dtDataEvento_Global = novaData;
            d.Post();
            if (d.ApplyUpdates(0) > 0) throw EDatabaseError(rotulo);
            // The booking follows the order's date in the same transaction, so that the calendar
            // and the order cannot end up on different days.
            if (evento)
                exige(DMClient->Executa(QStringLiteral("update EVENTOS_AGENDAMENTO set DATA = ? where ID_EMPRESA = ? and ID = ?"), {novaData, emp, agenda},
                                        rotulo),
                      rotulo);
            GravaLogDaUnidade(IDUsuario, QStringLiteral("U"), TabelaLog(d), Clock::Now(), texto);
            t.Commit();
        } catch (const EKorva& e) {
            // As in the change of package: pending changes are restored, an open edit is
            // cancelled, and only then is the order read again. The reload comes before the
            // message, so the operator already sees the stored date behind it.
            d.RestoreChangeLog(antes);
            if (d.State() != TDataSetState::dsBrowse) d.Cancel();
            recarregaPedido(id);
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nA data não foi alterada.\n") + ErroBanco::ParaUsuario(e));
            return;
        }
        // Reached only after the commit; it ends the loop, which otherwise repeats just for a new
        // conflict found under the lock.
        break;
    }
    recarregaPedido(id);
    BringApplicationToFront();
    ShowMessage(evento ? QStringLiteral("Data do Evento alterada com sucesso!!!") : QStringLiteral("Data do Contrato alterada com sucesso!!!"));
}
