/*
 * Collects the payment lines of a sale in an in-memory dataset until they cover the amount due,
 * then either writes them with the document in one transaction or keeps them for the caller to
 * write later. The caller sets the totals, and the datasets when rows are to be written, before
 * the first show, which computes the amount due and resets the state. Leaving the value box asks
 * for confirmation, botaoSimClick adds the line, and botaoConfirmaClick closes the sale once no
 * balance remains. The running total gives the change, while the balance is summed again from the
 * lines, so code that adds or removes a line must update both. Once bFinalizado is set, the
 * handlers that change lines do nothing and the dialog ends as accepted.
 */
#include "sales/uFormBaseEfetuaPagamento.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/ValorCortado.h"
#include "sales/rules/VendaValores.h"

using VendaValores::T2;

namespace {

// Used by the VALOR column and the summary labels. The entry box uses a plain 0.00 format instead,
// because its text is read back as a number.
const QString kMascara = QStringLiteral("#,###,###,##0.00");
QLabel* rotuloValor(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TfFormBaseEfetuaPagamento::TfFormBaseEfetuaPagamento(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fFormBaseEfetuaPagamento"));
    setWindowTitle(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Lives only in memory and belongs to the dialog. TelaPadrao defines its fields, so it can't
    // take rows before FormActivate has run.
    CDSValores = new TClientDataSet(QStringLiteral("CDSValores"), this);

    auto* raiz = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    raiz->addLayout(esquerda, 3);

    auto* entrada = new QGridLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Tipo de Pagamento:"), this), 0, 0);
    ComboTipoPagamento = new QComboBox(this);
    ComboTipoPagamento->setObjectName(QStringLiteral("ComboTipoPagamento"));
    entrada->addWidget(ComboTipoPagamento, 1, 0);
    entrada->addWidget(new QLabel(QStringLiteral("Valor:"), this), 0, 1);
    EditValorPago = new QLineEdit(this);
    EditValorPago->setObjectName(QStringLiteral("EditValorPago"));
    EditValorPago->setAlignment(Qt::AlignRight);
    // The filter turns the loss of focus of this box into EditValorPagoExit; without it no
    // confirmation panel would appear.
    EditValorPago->installEventFilter(this);
    entrada->addWidget(EditValorPago, 1, 1);
    esquerda->addLayout(entrada);

    GridValores = new QTableView(this);
    GridValores->setObjectName(QStringLiteral("GridValores"));
    GridValores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridValores->verticalHeader()->setDefaultSectionSize(20);
    GridValores->verticalHeader()->hide();
    GridValores->installEventFilter(this);
    esquerda->addWidget(GridValores, 1);

    auto* atalhos = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("<a href=\"f2\">F2-Fechamento Rápido</a>"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("<a href=\"f5\">F5-Remover Valor</a>"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    connect(label1, &QLabel::linkActivated, this, &TfFormBaseEfetuaPagamento::FechamentoRapido);
    connect(label2, &QLabel::linkActivated, this, &TfFormBaseEfetuaPagamento::RemoverValor);
    atalhos->addWidget(label1);
    atalhos->addWidget(label2);
    atalhos->addStretch();
    esquerda->addLayout(atalhos);

    PainelConfirma = new QFrame(this);
    PainelConfirma->setObjectName(QStringLiteral("PainelConfirma"));
    PainelConfirma->setFrameShape(QFrame::StyledPanel);
    auto* pc = new QHBoxLayout(PainelConfirma);
    pc->addWidget(new QLabel(QStringLiteral("Confirma forma de pagamento e valor?"), PainelConfirma));
    botaoSim = new QPushButton(QStringLiteral("&Sim"), PainelConfirma);
    botaoSim->setObjectName(QStringLiteral("botaoSim"));
    botaoNao = new QPushButton(QStringLiteral("&Não"), PainelConfirma);
    botaoNao->setObjectName(QStringLiteral("botaoNao"));
    pc->addWidget(botaoSim);
    pc->addWidget(botaoNao);
    PainelConfirma->hide();
    esquerda->addWidget(PainelConfirma);

    PainelSair = new QFrame(this);
    PainelSair->setObjectName(QStringLiteral("PainelSair"));
    PainelSair->setFrameShape(QFrame::StyledPanel);
    auto* ps = new QHBoxLayout(PainelSair);
    ps->addWidget(new QLabel(QStringLiteral("Sair da Tela"), PainelSair));
    btnFimSair = new QPushButton(QStringLiteral("Finalizar e Fechar "), PainelSair);
    btnFimSair->setObjectName(QStringLiteral("btnFimSair"));
    ps->addWidget(btnFimSair);
    PainelSair->hide();
    esquerda->addWidget(PainelSair);

    auto* botoes = new QHBoxLayout;
    botaoConfirma = new QPushButton(QStringLiteral("&Finaliza (F12)"), this);
    botaoConfirma->setObjectName(QStringLiteral("botaoConfirma"));
    BotaoCancela = new QPushButton(QStringLiteral("  Ca&ncela (ESC)"), this);
    BotaoCancela->setObjectName(QStringLiteral("BotaoCancela"));
    botoes->addWidget(botaoConfirma);
    botoes->addWidget(BotaoCancela);
    esquerda->addLayout(botoes);
    // Qt makes push buttons in a dialog auto-default. This turns it off, as keyPressEvent decides
    // what Enter does from the focused widget.
    for (QPushButton* b : {botaoSim, botaoNao, btnFimSair, botaoConfirma, BotaoCancela}) b->setAutoDefault(false);

    auto* resumo = new QGroupBox(QStringLiteral("Resumo da venda:"), this);
    auto* rg = new QGridLayout(resumo);
    // Each caption is paired with the address of the label member to fill, and the loop creates
    // the label and stores it there. The object names in nomes follow the same order, so a new row
    // needs an entry in both arrays.
    const std::pair<const char*, QLabel**> rotulos[] = {
        {"Total Venda:", &lblTotalVenda},       {"Desconto:", &lblDesconto},
        {"Acréscimo:", &lblAcrescimo},          {"Total a Receber:", &lblTotalReceber},
        {"Total Recebido:", &lblTotalRecebido}, {"Saldo Restante:", &lblSaldoRestante},
        {"Troco:", &lblTroco}};
    const char* nomes[] = {"lblTotalVenda", "lblDesconto", "lblAcrescimo", "lblTotalReceber",
                           "lblTotalRecebido", "lblSaldoRestante", "lblTroco"};
    int linha = 0;
    for (const auto& r : rotulos) {
        rg->addWidget(new QLabel(QString::fromUtf8(r.first), resumo), linha, 0);
        *r.second = rotuloValor(resumo, nomes[linha]);
        rg->addWidget(*r.second, linha, 1);
        ++linha;
    }
    raiz->addWidget(resumo, 2);

    connect(botaoSim, &QPushButton::clicked, this, &TfFormBaseEfetuaPagamento::botaoSimClick);
    connect(botaoNao, &QPushButton::clicked, this, &TfFormBaseEfetuaPagamento::botaoNaoClick);
    connect(botaoConfirma, &QPushButton::clicked, this, &TfFormBaseEfetuaPagamento::botaoConfirmaClick);
    connect(BotaoCancela, &QPushButton::clicked, this, &TfFormBaseEfetuaPagamento::CancelaOperacao);
    connect(btnFimSair, &QPushButton::clicked, this, &TfFormBaseEfetuaPagamento::btnFimSairClick);

    resize(760, 420);
}

TfFormBaseEfetuaPagamento::~TfFormBaseEfetuaPagamento() = default;

// ---------------------------------------------------------------------- showing

void TfFormBaseEfetuaPagamento::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog also gets a show event when it is restored after being minimized. Running the
    // start-up again would empty the lines already entered and reset the totals, so it happens
    // once per instance.
    if (bIniciado) return;
    bIniciado = true;
    FormShow();
    FormActivate();
}

void TfFormBaseEfetuaPagamento::FormShow()
{
    TClientDataSet* tipos = DMClient ? DMClient->cdsTipoPagamento : nullptr;
    // An open list of types is reused as it stands; the query runs only when the dataset is
    // closed.
    if (tipos && !tipos->Active())
        DMClient->Seleciona(*tipos, QStringLiteral("select * from TIPOPAGAMENTO order by ID"), {},
                            QStringLiteral("Tipo de Pagamento"));
}

// Sets the starting state. The amount due is sale plus surcharge minus discount: 100.00 + 5.00 -
// 10.00 gives 95.00, which is also the first balance. TelaPadrao must come before the proposed
// lines, since it creates the dataset they are appended to, and so must preencheTipos, since each
// proposed type is looked up in the combo.
void TfFormBaseEfetuaPagamento::FormActivate()
{
    vTotalRecebido = vSaldoRestante = vTroco = Money();
    vTotalReceber = T2(TotalVenda + Acrescimo - Desconto);
    vSaldoRestante = vTotalReceber;
    // Starts as cancelled, so closing the window by whatever means before the sale is finished
    // leaves the caller with a cancelled result. Only FinalizaVenda clears it.
    CupomCancelado = true;
    bFinalizado = false;
    TelaPadrao();
    preencheTipos();
    for (const LinhaColetada& l : LinhasPropostas) {
        const int i = ComboTipoPagamento->findData(l.idTipo);
        // A proposed line is dropped without a message when its type is not in the combo or its
        // value is zero or negative; its amount then stays in the balance.
        if (i < 0 || !(l.valor > Money())) continue;
        CDSValores->Append();
        CDSValores->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(ComboTipoPagamento->itemText(i).left(20));
        CDSValores->FieldByName(QStringLiteral("VALOR")).SetAsMoney(l.valor);
        CDSValores->FieldByName(QStringLiteral("ID")).SetAsInteger(l.idTipo);
        CDSValores->Post();
        vTotalRecebido = T2(l.valor + vTotalRecebido);
    }
    // With proposals the change and the balance have to be worked out again from the new lines.
    // Without them the values set at the top still hold.
    if (!LinhasPropostas.isEmpty()) {
        recalculaTroco();
        VerificaSaldoRestante();
    }
    AtualizaLabelsValores();
    mostraSaldoNoValor();
    ComboTipoPagamento->setFocus();
}

void TfFormBaseEfetuaPagamento::TelaPadrao()
{
    // Closing and clearing the fields first lets the structure be defined afresh, without adding
    // the same fields twice. The grid is bound after CreateDataSet, and the column width is set
    // after binding, when the column exists.
    CDSValores->Close();
    CDSValores->ClearFields();
    CDSValores->AddField(QStringLiteral("DESCRICAO"), TFieldType::ftString, 20).SetDisplayLabel(QStringLiteral("Descrição"));
    TField& valor = CDSValores->AddField(QStringLiteral("VALOR"), TFieldType::ftBCD);
    valor.SetDisplayLabel(QStringLiteral("Valor"));
    valor.SetDisplayFormat(kMascara);
    CDSValores->AddField(QStringLiteral("ID"), TFieldType::ftInteger).SetVisible(false);
    CDSValores->CreateDataSet();
    BindGrid(GridValores, CDSValores);
    GridValores->setColumnWidth(0, 130);
}

// Each item carries the type's ID as its data, which is how findData and botaoSimClick get from
// the text to the key. The type list is left on its first row, the one botaoSimClick falls back on
// when nothing is chosen.
void TfFormBaseEfetuaPagamento::preencheTipos()
{
    ComboTipoPagamento->clear();
    TClientDataSet* tipos = DMClient ? DMClient->cdsTipoPagamento : nullptr;
    if (tipos && tipos->Active()) {
        for (tipos->First(); !tipos->Eof(); tipos->Next())
            ComboTipoPagamento->addItem(tipos->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                        tipos->FieldByName(QStringLiteral("ID")).AsInteger());
        tipos->First();
    }
    // Qt selects the first item added to an empty combo. Clearing the selection makes the operator
    // choose a type, and EditValorPagoExit refuses a value until that is done.
    ComboTipoPagamento->setCurrentIndex(-1);
}

// Returns false and leaves the current choice alone when the type is not offered.
bool TfFormBaseEfetuaPagamento::SelecionaTipoPagamento(int idTipo)
{
    const int i = ComboTipoPagamento->findData(idTipo);
    if (i < 0) return false;
    ComboTipoPagamento->setCurrentIndex(i);
    return true;
}

QList<int> TfFormBaseEfetuaPagamento::TiposOferecidos() const
{
    QList<int> r;
    for (int i = 0; i < ComboTipoPagamento->count(); ++i) r << ComboTipoPagamento->itemData(i).toInt();
    return r;
}

// ---------------------------------------------------------------------- amounts

Money TfFormBaseEfetuaPagamento::somaLinhas() const
{
    Money soma;
    if (!CDSValores->Active()) return soma;
    for (int r = 0; r < CDSValores->RecordCount(); ++r) {
        const QVariant v = CDSValores->ValueAt(r, CDSValores->FieldByName(QStringLiteral("VALOR")).Index());
        soma = T2(soma + (v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>() : Money::fromSqlText(v.toString())));
    }
    return soma;
}

void TfFormBaseEfetuaPagamento::AtualizaLabelsValores()
{
    lblTotalVenda->setText(FormatCurr(kMascara, TotalVenda));
    lblDesconto->setText(FormatCurr(kMascara, Desconto));
    lblAcrescimo->setText(FormatCurr(kMascara, Acrescimo));
    lblTotalReceber->setText(FormatCurr(kMascara, vTotalReceber));
    lblTotalRecebido->setText(FormatCurr(kMascara, vTotalRecebido));
    // The balance goes negative when more than the amount due is received. The label then shows
    // zero and the excess appears as change.
    lblSaldoRestante->setText(FormatCurr(kMascara, vSaldoRestante > Money() ? vSaldoRestante : Money()));
    lblTroco->setText(FormatCurr(kMascara, vTroco));
}

// Takes the balance from the lines themselves, not from vTotalRecebido. With 95.00 due and lines
// of 60.00 and 50.00 it is -15.00, and the callers treat zero or less as fully paid.
void TfFormBaseEfetuaPagamento::VerificaSaldoRestante()
{
    vSaldoRestante = T2(vTotalReceber - somaLinhas());
    AtualizaLabelsValores();
}

// Uses the running total, so vTotalRecebido must be updated before the call. Received 110.00 on
// 95.00 gives 15.00 of change; received 60.00 gives -35.00, which is raised to zero.
void TfFormBaseEfetuaPagamento::recalculaTroco()
{
    vTroco = T2(vTotalRecebido - vTotalReceber);
    if (vTroco < Money()) vTroco = Money();
}

// Proposes the open balance as the next value, so accepting it unchanged pays the rest.
// FechamentoRapido depends on this: it takes the amount straight from the box.
void TfFormBaseEfetuaPagamento::mostraSaldoNoValor()
{
    EditValorPago->setText(vSaldoRestante > Money() ? FormatCurr(QStringLiteral("0.00"), vSaldoRestante)
                                                    : FormatCurr(QStringLiteral("0.00"), Money()));
}

// ---------------------------------------------------------------------- entering lines

void TfFormBaseEfetuaPagamento::EditValorPagoExit()
{
    // The messages and setFocus calls below can move the focus again and bring the control back
    // here. The flag stops that nested run, and the local Fim object clears it on every return and
    // also when an exception passes.
    if (bNaSaida || bFinalizado) return;
    bNaSaida = true;
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{bNaSaida};

    if (ComboTipoPagamento->currentText().isEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\rAntes do valor selecione o Tipo de Pagamento."));
        ComboTipoPagamento->setFocus();
        return;
    }
    Money valor;
    VendaValores::LeValorCortado(EditValorPago->text(), valor);
    if (valor <= Money()) {
        VendaValores::Informa(QStringLiteral("Valor não pode ser menor ou igual a zero."));
        EditValorPago->clear();
        ComboTipoPagamento->setFocus();
        return;
    }
    VerificaSaldoRestante();
    if (vSaldoRestante < Money()) {
        VendaValores::Informa(QStringLiteral("Todos os valores já foram recebidos. Finalize a venda."));
        return;
    }
    PainelConfirma->show();
    PainelConfirma->raise();
    botaoSim->setFocus();
}

// Adds the value in the box as a line and brings the totals up to date. It serves both the Sim
// button and FechamentoRapido, which gets here without passing through EditValorPagoExit, so a
// type may not have been chosen yet.
void TfFormBaseEfetuaPagamento::botaoSimClick()
{
    if (bFinalizado) return;
    Money valor;
    VendaValores::LeValorCortado(EditValorPago->text(), valor);

    // The type the combo stands on; without a choice, the row the type list stands on.
    QString descricao = ComboTipoPagamento->currentText();
    int idTipo = ComboTipoPagamento->currentIndex() >= 0 ? ComboTipoPagamento->currentData().toInt() : 0;
    if (ComboTipoPagamento->currentIndex() < 0) {
        TClientDataSet* tipos = DMClient ? DMClient->cdsTipoPagamento : nullptr;
        if (tipos && tipos->Active() && !tipos->IsEmpty()) {
            idTipo = tipos->FieldByName(QStringLiteral("ID")).AsInteger();
            descricao = tipos->FieldByName(QStringLiteral("DESCRICAO")).AsString();
        }
    }

    CDSValores->Append();
    // The DESCRICAO field is defined with 20 characters in TelaPadrao, so a longer type name is
    // cut. The ID, not the text, is what gets written with the sale.
    CDSValores->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(descricao.left(20));
    CDSValores->FieldByName(QStringLiteral("VALOR")).SetAsMoney(valor);
    CDSValores->FieldByName(QStringLiteral("ID")).SetAsInteger(idTipo);
    CDSValores->Post();

    // The order matters: the change is worked out from the new running total, and the balance from
    // the line just posted. The box is refilled last because it shows that balance.
    vTotalRecebido = T2(valor + vTotalRecebido);
    recalculaTroco();
    VerificaSaldoRestante();
    PainelConfirma->hide();
    mostraSaldoNoValor();
    ComboTipoPagamento->setFocus();
    // The line that covers the amount due leads straight to the closing question. With 95.00 due,
    // a first line of 60.00 leaves 35.00 and entry goes on; a second of 50.00 leaves -15.00 and
    // asks. If the operator declines, the lines stay and F12 asks again.
    if (vSaldoRestante <= Money()) botaoConfirmaClick();
}

void TfFormBaseEfetuaPagamento::botaoNaoClick()
{
    PainelConfirma->hide();
    ComboTipoPagamento->setFocus();
}

// Closes the sale with a single line, so it is refused once any line exists. The amount is
// whatever the value box holds, which is the full balance unless it was edited.
void TfFormBaseEfetuaPagamento::FechamentoRapido()
{
    if (bFinalizado) return;
    if (CDSValores->Active() && CDSValores->RecordCount() > 0) {
        VendaValores::Informa(QStringLiteral("Já existem valores informados. Impossível utilizar Fechamento Rápido."));
        ComboTipoPagamento->setFocus();
        return;
    }
    if (VendaValores::Pergunta(QStringLiteral("Confirma valores e encerra venda por fechamento rápido?"), QStringLiteral("Finalizar venda")))
        botaoSimClick();
}

// Removes nothing itself: it moves the focus to the grid, where the Delete key acts on the
// selected line through eventFilter.
void TfFormBaseEfetuaPagamento::RemoverValor()
{
    if (bFinalizado) return;
    if (CDSValores->Active() && CDSValores->RecordCount() > 0) {
        GridValores->setFocus();
        return;
    }
    VendaValores::Informa(QStringLiteral("Não existem valores informados para serem removidos."));
    ComboTipoPagamento->setFocus();
}

void TfFormBaseEfetuaPagamento::RemoverLinhaSelecionada()
{
    if (bFinalizado || !CDSValores->Active() || CDSValores->IsEmpty()) return;
    if (VendaValores::Pergunta(QStringLiteral("Deseja remover o valor selecionado?"), QStringLiteral("Remover "))) {
        // The value is read before Delete, while the row is still the current one. Taking 50.00
        // out of 110.00 received on 95.00 leaves 60.00 received, no change and a balance of 35.00.
        // The balance is checked after Delete because it is summed from the remaining lines.
        const Money valor = CDSValores->FieldByName(QStringLiteral("VALOR")).AsMoney();
        vTotalRecebido = T2(vTotalRecebido - valor);
        recalculaTroco();
        CDSValores->Delete();
        VerificaSaldoRestante();
        mostraSaldoNoValor();
    }
    ComboTipoPagamento->setFocus();
}

// ---------------------------------------------------------------------- finishing

void TfFormBaseEfetuaPagamento::botaoConfirmaClick()
{
    if (bFinalizado) return;
    VerificaSaldoRestante();
    if (vSaldoRestante > Money()) {
        VendaValores::Informa(QStringLiteral("Valores informados não são suficientes para finalizar a venda."));
        ComboTipoPagamento->setFocus();
        return;
    }
    if (!VendaValores::Pergunta(QStringLiteral("Deseja finalizar a venda?"), QStringLiteral("Finalizar venda"))) return;
    if (!FinalizaVenda()) return;
    // With change to give, the window stays open so that the amount remains visible until the
    // operator leaves. The sale is already finished at this point, and bFinalizado blocks further
    // entries.
    if (vTroco > Money()) {
        PainelConfirma->hide();
        PainelSair->show();
        PainelSair->raise();
        btnFimSair->setFocus();
    } else {
        done(QDialog::Accepted);
    }
}

// Second half of the collect-only mode: writes the lines kept by FinalizaVenda, and returns false
// if the dialog was not finished or was not in that mode. It opens no transaction and restores no
// dataset on failure, so both are up to the caller.
bool TfFormBaseEfetuaPagamento::GravaLinhasColetadas()
{
    if (!bFinalizado || !bSomenteColetar) return false;
    return gravaLinhas(LinhasColetadas);
}

// Copies the lines into plain values that outlive CDSValores, which FormClose closes. It steps
// through the dataset and so moves its current row.
QList<TfFormBaseEfetuaPagamento::LinhaColetada> TfFormBaseEfetuaPagamento::linhasDaGrade() const
{
    QList<LinhaColetada> l;
    for (CDSValores->First(); !CDSValores->Eof(); CDSValores->Next())
        l.push_back({CDSValores->FieldByName(QStringLiteral("ID")).AsInteger(), CDSValores->FieldByName(QStringLiteral("VALOR")).AsMoney()});
    return l;
}

// Writes the document first and then one payment row per line, returning false as soon as either
// dataset reports an error. FinalizaVenda calls it inside its transaction.
bool TfFormBaseEfetuaPagamento::gravaLinhas(const QList<LinhaColetada>& linhas)
{
    TClientDataSet* master = dsTabMaster;
    TClientDataSet* pagamentos = dsTabPagamentos;
    if (!master || !pagamentos) throw EKorva(QStringLiteral("Pagamento sem documento ou sem tabela de pagamentos."));

    // Post needs the dataset in edit or insert state. A document the caller is already editing is
    // used as it is, so its pending changes are stored too.
    if (master->State() != TDataSetState::dsEdit && master->State() != TDataSetState::dsInsert) master->Edit();
    // sID names the column that links a payment to its document. Only documents keyed by IDCUPOM
    // get the final, received and change amounts here; for others the record is just posted.
    if (sID == QLatin1String("IDCUPOM")) {
        master->FieldByName(QStringLiteral("VALORFINAL")).SetAsMoney(vTotalReceber);
        master->FieldByName(QStringLiteral("VALORRECEBIDO")).SetAsMoney(vTotalRecebido);
        master->FieldByName(QStringLiteral("TROCO")).SetAsMoney(vTroco);
    }
    master->Post();
    // The document's row first, then its payment rows.
    if (master->HasChanges() && master->ApplyUpdates(0) != 0) return false;

    if (!pagamentos->Active()) pagamentos->Open();
    // Read once, so the payments of one sale share a date even when the loop runs across midnight.
    const QDate hoje = Clock::Today();
    for (const LinhaColetada& linha : linhas) {
        pagamentos->Append();
        // The company column is filled only if the payment table has it, whereas the other fields
        // are required.
        if (TField* empresa = pagamentos->FindField(QStringLiteral("ID_EMPRESA")))
            empresa->SetAsInteger(DMClient ? DMClient->idEmpresa_DM : 0);
        pagamentos->FieldByName(sID).SetAsInteger(IdVenda);
        pagamentos->FieldByName(QStringLiteral("ID_TIPOPAGAMENTO")).SetAsInteger(linha.idTipo);
        pagamentos->FieldByName(QStringLiteral("VALOR")).SetAsMoney(linha.valor);
        pagamentos->FieldByName(QStringLiteral("DATA")).SetAsDate(hoje);
        pagamentos->Post();
    }
    return !pagamentos->HasChanges() || pagamentos->ApplyUpdates(0) == 0;
}

bool TfFormBaseEfetuaPagamento::FinalizaVenda()
{
    // In this mode nothing reaches the database. The lines are copied now, because the dataset is
    // closed with the window, and the sale counts as finished for the dialog.
    if (bSomenteColetar) {
        LinhasColetadas = linhasDaGrade();
        CupomCancelado = false;
        bFinalizado = true;
        return true;
    }
    TClientDataSet* master = dsTabMaster;
    TClientDataSet* pagamentos = dsTabPagamentos;
    if (!master || !pagamentos || !master->Active()) return false;
    if (!pagamentos->Active()) pagamentos->Open();
    // What the datasets held, given back when the rows cannot all be written.
    const bool editando = master->State() == TDataSetState::dsEdit || master->State() == TDataSetState::dsInsert;
    // Taken after the payments are opened and before anything is changed. A rollback covers only
    // the database, so without these copies the datasets would keep payment rows and totals that
    // were never stored, and a second attempt would append the lines again.
    const auto antesMaster = master->SaveChangeLog();
    const auto antesPagamentos = pagamentos->SaveChangeLog();
    auto desfaz = [&] {
        pagamentos->RestoreChangeLog(antesPagamentos);
        master->RestoreChangeLog(antesMaster);
        // gravaLinhas posts the document, which ends its editing. If it was being edited or
        // inserted before, it is put back into editing for the caller.
        if (editando && !master->IsEmpty()) master->Edit();
    };
    try {
        TTransacao t(DMServer);
        if (!gravaLinhas(linhasDaGrade())) {
            t.Rollback();
            desfaz();
            return false;
        }
        t.Commit();
    } catch (const EAbort&) {
        desfaz();
        throw;
    } catch (const std::exception& e) {
        desfaz();
        TDMClientBase::MostraErroSQL(QStringLiteral("Efetua Pagamento"), QString::fromUtf8(e.what()));
        return false;
    }
    CupomCancelado = false;
    bFinalizado = true;
    return true;
}

void TfFormBaseEfetuaPagamento::CancelaOperacao()
{
    // After the rows were written the step is finished, whatever key closes the window.
    if (!bFinalizado) CupomCancelado = true;
    done(QDialog::Rejected);
}

void TfFormBaseEfetuaPagamento::btnFimSairClick()
{
    done(QDialog::Accepted);
}

void TfFormBaseEfetuaPagamento::FormClose()
{
    CDSValores->Close();
}

// Every way of closing ends here, and bFechado keeps FormClose to a single run. A finished sale
// returns Accepted whatever was asked for, so Esc while the change is displayed does not look like
// a cancellation to the caller.
void TfFormBaseEfetuaPagamento::done(int r)
{
    if (!bFechado) {
        bFechado = true;
        FormClose();
    }
    QDialog::done(bFinalizado ? QDialog::Accepted : r);
}

// ---------------------------------------------------------------------- keys

void TfFormBaseEfetuaPagamento::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        FechamentoRapido();
        return;
    case Qt::Key_F5:
        RemoverValor();
        return;
    case Qt::Key_F12:
        botaoConfirmaClick();
        return;
    case Qt::Key_Escape:
        CancelaOperacao();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks the focused button and otherwise moves on like Tab. From the value box that
        // move takes the focus away, which in turn starts EditValorPagoExit.
        if (QWidget* w = focusWidget(); w && qobject_cast<QPushButton*>(w)) {
            static_cast<QPushButton*>(w)->click();
            return;
        }
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TfFormBaseEfetuaPagamento::eventFilter(QObject* o, QEvent* e)
{
    if (o == EditValorPago && e->type() == QEvent::FocusOut) {
        // Leaving the value for the confirmation buttons is the confirmation itself.
        if (!PainelConfirma->isVisible()) EditValorPagoExit();
    } else if (o == GridValores && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete) {
            RemoverLinhaSelecionada();
            return true;
        }
        // Enter in the grid returns to the type combo, ready for the next line, instead of
        // reaching the table's own key handling.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ComboTipoPagamento->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
