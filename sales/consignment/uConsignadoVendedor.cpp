/*
 * Drives the screen for goods handed to a salesperson on consignment: the header record, items
 * entered by barcode, returns, closing, reopening, deletion and printing. The header lives in the
 * form's main dataset, the grid shows cdsVendedorConsigRel, and one item at a time is written
 * through cdsVendedorConsigItem. After an item changes, CarregaItens reloads the grid,
 * SubTotalizaConsignadoAtual sums it into the four shared totals, and a totals writer puts these
 * in the header, so the three must run in that order. FECHADO = 'S' stops item entry, deletion and
 * editing. Items enter as 'E', become 'C' on closing and 'D' once returns leave no balance.
 */
#include "sales/consignment/uConsignadoVendedor.h"
#include "data/TomaRegistro.h"
#include "data/OndeSeDefine.h"

#include "data/uLog.h"
#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "formparts/PesquisaVendas.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/Relatorios.h"
#include "sales/stock/LeitorCodigoBarra.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"
#include "shell/uSenhaMaster.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace uconsignado {

const QString kFechadoAlterar = QStringLiteral("Atenção...\nConsignação Fechada, não pode ser alterado.");
const QString kFechadoExcluir = QStringLiteral("Atenção...\nConsignação Fechada, não pode ser excluido.");
// Shown at the foot of the panel that painel opens.
const QString kModulo = QStringLiteral("Modulo - CONSIGNADO VENDEDOR");


// The product's NCM is the placeholder: in the product or in its NCM row.
bool ncmIndefinido(TClientDataSet& p)
{
    // Fields are matched by the prefix NCM_SH because the product's own code and the one from its
    // NCM row can both be in the result under different names. Names containing DESCRICAO hold
    // text and are skipped.
    for (int i = 0; i < p.FieldCount(); ++i) {
        TField& f = p.Fields(i);
        const QString nome = f.FieldName().toUpper();
        if (!nome.startsWith(QLatin1String("NCM_SH")) || nome.contains(QLatin1String("DESCRICAO"))) continue;
        const QString v = f.AsString().trimmed();
        // The code may be stored with or without dots, so both spellings of the placeholder are
        // compared.
        if (v == QLatin1String("0000.00.00") || v == QLatin1String("00000000")) return true;
    }
    return false;
}

// The message panel of the closing and the reopening, with its OK button.
void painel(QWidget* dono, const QString& texto)
{
    // ShowModal returns once the operator has answered, so closing and reopening call this after
    // their transaction block has ended. Called inside the block, it would hold the transaction
    // open while the panel waits.
    TfrmMensagem janela(dono);
    janela.lblMensagem->setText(texto);
    janela.sLabelVias->setText(QGuiApplication::applicationDisplayName());
    janela.sLabel009Mens->setText(kModulo);
    janela.ShowModal();
}

}  // namespace uconsignado

namespace ce = controles_estoque;


// ====================================================================== return dialog

TfConsignadoVendedorDevolver::TfConsignadoVendedorDevolver(const QString& descricao, const QString& codigoBarra, QWidget* parent)
    : QDialog(parent)
{
    // The dialog works on the record that cdsVendedorConsigItem already holds, so the caller has
    // to select the item before showing it. The description and barcode come in as text; the other
    // values are read from the record in showEvent.
    setObjectName(QStringLiteral("fConsignadoVendedorDevolver"));
    setWindowTitle(QStringLiteral("Devolver Item"));
    auto* v = new QVBoxLayout(this);
    lblBanner = ce::Rotulo(this, "lblBanner", descricao);
    QFont f = lblBanner->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    lblBanner->setFont(f);
    v->addWidget(lblBanner);
    auto* form = new QFormLayout;
    // Builds a line edit whose object name equals the member's name. Of the fields made here,
    // edtQtdDevolvida is the one that accepts typing.
    const auto campo = [this](const char* nome, bool somenteLeitura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(somenteLeitura);
        return e;
    };
    edtCodigoBarra = campo("edtCodigoBarra", true);
    edtCodigoBarra->setText(codigoBarra);
    edtIdItem = campo("edtIdItem", true);
    edtPreco = campo("edtPreco", true);
    edtQuantidade = campo("edtQuantidade", true);
    edtQtdDevolvida = campo("edtQtdDevolvida", false);
    form->addRow(QStringLiteral("Código de Barra :"), edtCodigoBarra);
    form->addRow(QStringLiteral("ID Produto:"), edtIdItem);
    form->addRow(QStringLiteral("Preço :"), edtPreco);
    form->addRow(QStringLiteral("Quantidade:"), edtQuantidade);
    form->addRow(QStringLiteral("Qtd.Devolvida"), edtQtdDevolvida);
    v->addLayout(form);
    auto* botoes = new QHBoxLayout;
    bbSalvar = new QPushButton(QStringLiteral("&Salvar - F6"), this);
    bbSalvar->setObjectName(QStringLiteral("bbSalvar"));
    bbSalvar->setShortcut(Qt::Key_F6);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar - F5"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    bbCancelar->setShortcut(Qt::Key_F5);
    bbSair = new QPushButton(QStringLiteral("Sai&r - ESC"), this);
    bbSair->setObjectName(QStringLiteral("bbSair"));
    for (QPushButton* b : {bbSalvar, bbCancelar, bbSair}) {
        // Buttons in a QDialog are auto-default, so Enter in the quantity field would press one of
        // them. Switching this off leaves saving to a click or F6.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    connect(bbSalvar, &QPushButton::clicked, this, [this] { RunHandler([this] { ac_salvarExecute(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { ac_cancelarExecute(); }); });
    // Leaving and cancelling share one handler: both end in reject(), which drops the edit begun
    // in showEvent.
    connect(bbSair, &QPushButton::clicked, this, [this] { RunHandler([this] { ac_cancelarExecute(); }); });
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

// Puts the selected item in edit and fills the fields from it. With a closed or empty dataset the
// fields stay blank and no edit is started. The edit opened here is ended by the Post in
// ac_salvarExecute or by the Cancel in reject().
void TfConsignadoVendedorDevolver::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    TClientDataSet& item = *DMClient->cdsVendedorConsigItem;
    if (!item.Active() || item.IsEmpty()) return;
    if (item.State() == TDataSetState::dsBrowse) item.Edit();
    edtIdItem->setText(item.FieldByName(QStringLiteral("ID")).AsString());
    edtPreco->setText(FormatCurr(QStringLiteral("#,##0.00"), ce::Valor(item, "PRECO")));
    edtQuantidade->setText(FormatCurr(QStringLiteral("0.00"), ce::Valor(item, "QUANTIDADE")));
    // The field opens with the quantity already returned, because what is typed replaces that
    // figure and is not added to it. With 2 pieces returned earlier and 1 more coming back, the
    // operator types 3.
    edtQtdDevolvida->setText(FormatCurr(QStringLiteral("0.00"), ce::Valor(item, "QUANT_DEVOLVIDA")));
    edtQtdDevolvida->setFocus();
    edtQtdDevolvida->selectAll();
}

// Checks the typed quantity, derives the balance it would leave, and stores the return together
// with the status that follows from the balance. Refusals keep the dialog open with the focus on
// the quantity; a failed write closes it as rejected.
void TfConsignadoVendedorDevolver::ac_salvarExecute()
{
    TClientDataSet& item = *DMClient->cdsVendedorConsigItem;
    Money devolvida;
    // Zero is accepted, since it takes back a return recorded earlier. Text that is not a number
    // and negative values are refused.
    if (!LeQuantidade(edtQtdDevolvida->text(), devolvida) || devolvida < Money()) {
        AvisoEstoque(QStringLiteral("Atenção...\nInforme a quantidade devolvida com um número de zero (0) em diante."));
        edtQtdDevolvida->setFocus();
        return;
    }
    // The pieces already settled as sold cannot come back.
    const Money saldo = ce::Valor(item, "QUANTIDADE") - ce::Valor(item, "QTD_ACERTADO") - devolvida;
    // With 10 pieces taken and 3 settled, typing 8 gives 10 - 3 - 8 = -1 and is refused, 7 gives 0
    // and ends the item, and 4 leaves a balance of 3.
    if (saldo < Money()) {
        AvisoEstoque(QStringLiteral("Atenção...\nNão é permitido devolver mais peças do que a quantidade que levou."));
        edtQtdDevolvida->setFocus();
        return;
    }
    // The record has to be in edit before its fields are set; showEvent normally saw to that, and
    // this covers a record that has gone back to browse.
    if (item.State() == TDataSetState::dsBrowse) item.Edit();
    item.FieldByName(QStringLiteral("QUANT_DEVOLVIDA")).SetAsMoney(devolvida);
    // No balance left means status 'D' with today as the settlement date. With pieces remaining
    // the item goes to 'C' and the date is cleared, which also reverts an item marked 'D' by an
    // earlier, larger return.
    if (saldo.isZero()) {
        item.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("D"));
        item.FieldByName(QStringLiteral("DATA_ACERTO")).SetAsDate(Clock::Today());
    } else {
        item.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("C"));
        item.FieldByName(QStringLiteral("DATA_ACERTO")).SetValue(QVariant());
    }
    item.Post();
    // ApplyUpdates(0) tolerates no errors and returns how many occurred, so a result above zero
    // means the item was not written.
    if (item.ApplyUpdates(0) > 0) {
        // The write error was shown; nothing of the return stays.
        item.CancelUpdates();
        reject();
        return;
    }
    accept();
}

void TfConsignadoVendedorDevolver::ac_cancelarExecute() { reject(); }

// QDialog also routes Esc and the window's close button through reject(), so cancelling the
// dataset here covers those ways out as well as the buttons. Without it the item would stay in
// edit after the dialog is gone.
void TfConsignadoVendedorDevolver::reject()
{
    TClientDataSet& item = *DMClient->cdsVendedorConsigItem;
    if (item.State() != TDataSetState::dsBrowse) item.Cancel();
    QDialog::reject();
}

// ====================================================================== form

TfConsignadoVendedor::TfConsignadoVendedor(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fConsignadoVendedor"));
    setWindowTitle(QStringLiteral("Consignado Vendedor"));
    // Every dataset bound below hangs from DMClient, so the form refuses to be built without it
    // instead of failing later on a null pointer.
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->cdsVendedorConsignado;

    // Query page: the period, the filters and the summary of the closed consignments.
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    auto* filtros = new QHBoxLayout;
    dtpInicio = new QDateEdit(Clock::Today(), pagConsulta);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFinal = new QDateEdit(Clock::Today(), pagConsulta);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    for (QDateEdit* d : {dtpInicio, dtpFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    // The order of these entries matters: bbLocalizarConsignadoClick reads index 1 as open and
    // index 2 as closed.
    cboxFiltro = new QComboBox(pagConsulta);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Consignação Aberta"), QStringLiteral("Consignação Fechada")});
    cboxFiltroVendedor = new QComboBox(pagConsulta);
    cboxFiltroVendedor->setObjectName(QStringLiteral("cboxFiltroVendedor"));
    cboxFiltroVendedor->setMinimumWidth(180);
    bbLocalizarConsignado = new QPushButton(QStringLiteral("Localizar"), pagConsulta);
    bbLocalizarConsignado->setObjectName(QStringLiteral("bbLocalizarConsignado"));
    filtros->addWidget(new QLabel(QStringLiteral("Período de :"), pagConsulta));
    filtros->addWidget(dtpInicio);
    filtros->addWidget(new QLabel(QStringLiteral("à"), pagConsulta));
    filtros->addWidget(dtpFinal);
    filtros->addWidget(new QLabel(QStringLiteral("Filtro Status :"), pagConsulta));
    filtros->addWidget(cboxFiltro);
    filtros->addWidget(new QLabel(QStringLiteral("Vendedor :"), pagConsulta));
    filtros->addWidget(cboxFiltroVendedor);
    filtros->addWidget(bbLocalizarConsignado);
    filtros->addStretch();
    con->insertLayout(0, filtros);
    auto* resumo = new QHBoxLayout;
    lblSaldoTotal = ce::Rotulo(pagConsulta, "lblSaldoTotal");
    resumo->addWidget(new QLabel(QStringLiteral("Totais Saldo Consignado fechado:"), pagConsulta));
    resumo->addWidget(lblSaldoTotal, 1);
    con->addLayout(resumo);

    // Opens the header dataset with today's consignments of the current company before any control
    // is bound to it, so the fields exist when the columns and editors look for them.
    DMClient->SelecionaVendedorConsignadoDia(Clock::Today(), Clock::Today(),
                                             SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {ce::Empresa()}));
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    // Titles and number formats sit on the dataset's fields, which are replaced when its structure
    // changes, so this has to be run again each time. A column missing from the result is skipped.
    auto colunas = [this, ds] {
        const std::pair<const char*, const char*> titulos[] = {
            {"ID", "Número"}, {"DATA_SAIDA", "Data Saída"}, {"HORA_SAIDA", "Hora Saída"}, {"xFechado", "Fechado"},
            {"TOTAL", "Total"}, {"TOTAL_PECAS", "Total Peças"}, {"TOTAL_SALDO", "Total Saldo"},
            {"TOTAL_PECAS_SALDO", "Peças Saldo"}, {"xStatus", "Status"}, {"LookupVendedor", "Vendedor"}};
        for (const auto& [c, t] : titulos)
            if (TField* f = ds->FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(t));
        for (const char* c : {"TOTAL", "TOTAL_SALDO"})
            if (TField* f = ds->FindField(QString::fromLatin1(c))) f->SetDisplayFormat(QStringLiteral("#,##0.00"));
        for (const char* c : {"TOTAL_PECAS", "TOTAL_PECAS_SALDO"})
            if (TField* f = ds->FindField(QString::fromLatin1(c))) f->SetDisplayFormat(QStringLiteral("0.0"));
        // After the titles, so that each column opens as wide as its title.
        GridColunas({QStringLiteral("ID"), QStringLiteral("DATA_SAIDA"), QStringLiteral("HORA_SAIDA"), QStringLiteral("xFechado"),
                     QStringLiteral("TOTAL"), QStringLiteral("TOTAL_PECAS"), QStringLiteral("TOTAL_SALDO"),
                     QStringLiteral("TOTAL_PECAS_SALDO"), QStringLiteral("xStatus"), QStringLiteral("LookupVendedor")});
    };
    connect(ds, &TClientDataSet::structureChanged, this, colunas);
    // The dataset was opened before the signal was connected, so the first pass is made by hand.
    colunas();

    // Record page: the header.
    GroupBox1->setTitle(QStringLiteral("  Dados do Consignado : "));
    AddCampo(QStringLiteral("ID"), QStringLiteral("Número"), true)->setFocusPolicy(Qt::NoFocus);
    // Stores the salesperson's ID in the header while showing the name. Its list comes from
    // cdsConsVendedor, which FormShow loads before calling ReloadList.
    dblID_Vendedor = new TDBComboLookup(ds, QStringLiteral("ID_VENDEDOR"), DMClient->cdsConsVendedor, QStringLiteral("ID"),
                                        QStringLiteral("NOME"), GroupBox1);
    dblID_Vendedor->setObjectName(QStringLiteral("dblID_Vendedor"));
    GroupBox1Layout->addRow(QStringLiteral("Vendedor(a)"), dblID_Vendedor);
    auto* saida = new QHBoxLayout;
    auto* data = new TDBEdit(ds, QStringLiteral("DATA_SAIDA"), GroupBox1);
    data->setReadOnly(true);
    auto* hora = new TDBEdit(ds, QStringLiteral("HORA_SAIDA"), GroupBox1);
    hora->setReadOnly(true);
    ce::CriaMarcas(GroupBox1, ImageValidadorOK, ImageValidadorNao);
    // The closing and reopening buttons belong to the page, not to GroupBox1, so habilita(false)
    // leaves them working while the record is merely shown. ImagemValidada shows one of the two at
    // a time.
    sbFecharConsignado = new QPushButton(QStringLiteral("Fechar Consignado - F12"), pagCadastro);
    sbFecharConsignado->setObjectName(QStringLiteral("sbFecharConsignado"));
    sbReabrirConsignado = new QPushButton(QStringLiteral("Reabrir Reabrir - F12"), pagCadastro);
    sbReabrirConsignado->setObjectName(QStringLiteral("sbReabrirConsignado"));
    saida->addWidget(data);
    saida->addWidget(hora);
    saida->addSpacing(20);
    saida->addWidget(ImageValidadorOK);
    saida->addWidget(ImageValidadorNao);
    saida->addStretch();
    GroupBox1Layout->addRow(QStringLiteral("Saída"), saida);

    auto* cad = qobject_cast<QVBoxLayout*>(pagCadastro->layout());
    // pos is the next insertion index below the header box. Each block inserted takes pos and
    // advances it, which gives the order buttons, item panel, grid, totals; a new block must do
    // the same or it lands out of place.
    int pos = cad->indexOf(GroupBox1) + 1;
    auto* botoesCab = new QHBoxLayout;
    botoesCab->addStretch();
    botoesCab->addWidget(sbFecharConsignado);
    botoesCab->addWidget(sbReabrirConsignado);
    cad->insertLayout(pos++, botoesCab);

    // The items.
    PanelItem = new QGroupBox(pagCadastro);
    PanelItem->setObjectName(QStringLiteral("PanelItem"));
    auto* item = new QVBoxLayout(PanelItem);
    auto* linha = new QHBoxLayout;
    EdtCodigoBarra = new QLineEdit(PanelItem);
    EdtCodigoBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), PanelItem);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    lblQuantidade = ce::Rotulo(PanelItem, "lblQuantidade", QStringLiteral("1"));
    labelDescricaoFornecedor = ce::Rotulo(PanelItem, "labelDescricaoFornecedor");
    linha->addWidget(new QLabel(QStringLiteral("Código de Barra"), PanelItem));
    linha->addWidget(EdtCodigoBarra);
    linha->addWidget(bbLocalizaProduto);
    linha->addWidget(new QLabel(QStringLiteral("Qtd."), PanelItem));
    linha->addWidget(lblQuantidade);
    linha->addSpacing(16);
    linha->addWidget(labelDescricaoFornecedor, 1);
    item->addLayout(linha);
    // One edit serves two purposes: confirming it treats the text as a barcode, and the insert
    // command treats it as a quantity for the next product. Permitido is asked first, and shows
    // the refusal when the consignment is closed.
    leitor_ = new TLeitorCodigoBarra(EdtCodigoBarra, this);
    leitor_->Permitido = [this] { return !recusaFechado(uconsignado::kFechadoAlterar); };
    leitor_->AoConfirmar = [this] { EdtCodigoBarraEnter(); };
    leitor_->AoInserir = [this] { QuantidadeInsert(); };
    auto* busca = new QHBoxLayout;
    edtLocalizaBarra = new QLineEdit(PanelItem);
    edtLocalizaBarra->setObjectName(QStringLiteral("edtLocalizaBarra"));
    busca->addWidget(new QLabel(QStringLiteral("Localizar Produto por Cód.Barra:"), PanelItem));
    busca->addWidget(edtLocalizaBarra);
    busca->addStretch();
    item->addLayout(busca);
    cad->insertWidget(pos++, PanelItem);

    // The grid is bound to the same dataset that SubTotalizaConsignadoAtual walks, so what is
    // totalled is what is shown. Deleting a row is handed to GridItensDelete.
    GridItens = ce::GradeItens(pagCadastro, "GridItens", RelClient().cdsVendedorConsigRel,
                               {QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"), QStringLiteral("QUANTIDADE"),
                                QStringLiteral("QUANT_DEVOLVIDA"), QStringLiteral("QTD_ACERTADO"), QStringLiteral("xSaldoQtd"),
                                QStringLiteral("PRECO"), QStringLiteral("xSubTotal"), QStringLiteral("xStatus")},
                               {{"CODBAR", "Código de Barra"}, {"DESCRICAOLONGA", "Descrição"}, {"QUANTIDADE", "Quantidade"},
                                {"QUANT_DEVOLVIDA", "Qtd. Devolvida"}, {"QTD_ACERTADO", "Qtd. Acertada"}, {"xSaldoQtd", "Saldo"},
                                {"PRECO", "Preço"}, {"xSubTotal", "Sub-Total"}, {"xStatus", "Status"}},
                               [this] { GridItensDelete(); });
    cad->insertWidget(pos++, GridItens, 1);
    pesquisa_vendas::TitulosInteiros(GridItens);

    auto* totais = new QHBoxLayout;
    lblTotal = ce::Rotulo(pagCadastro, "lblTotal");
    lblTotalSaldo = ce::Rotulo(pagCadastro, "lblTotalSaldo");
    lblTotalPecas = ce::Rotulo(pagCadastro, "lblTotalPecas");
    lblTotalPecasSaldo = ce::Rotulo(pagCadastro, "lblTotalPecasSaldo");
    totais->addWidget(new QLabel(QStringLiteral("Total Peças :"), pagCadastro));
    totais->addWidget(lblTotalPecas);
    totais->addWidget(new QLabel(QStringLiteral("Total :"), pagCadastro));
    totais->addWidget(lblTotal);
    totais->addSpacing(16);
    totais->addWidget(new QLabel(QStringLiteral("Total Peças Saldo :"), pagCadastro));
    totais->addWidget(lblTotalPecasSaldo);
    totais->addWidget(new QLabel(QStringLiteral("Total Saldo:"), pagCadastro));
    totais->addWidget(lblTotalSaldo);
    totais->addStretch();
    // Returns are taken also while the consignment is only shown, and when it is closed.
    sbDevolveItem = new QPushButton(QStringLiteral("   Devolver Item - F10"), pagCadastro);
    // The button is a child of the page and not of PanelItem, so disabling the item panel does not
    // disable it.
    sbDevolveItem->setObjectName(QStringLiteral("sbDevolveItem"));
    totais->addWidget(sbDevolveItem);
    cad->insertLayout(pos++, totais);

    ac_recalculartotais = PopupMenuExportar->addAction(QStringLiteral("Recalcular Totais"));
    ac_recalculartotais->setObjectName(QStringLiteral("ac_recalculartotais"));
    connect(ac_recalculartotais, &QAction::triggered, this, [this] { RunHandler([this] { ac_recalculartotaisExecute(); }); });
    ac_TransCupom = PopupMenuExportar->addAction(QStringLiteral("Transferir p/ Venda Cliente"));
    ac_TransCupom->setObjectName(QStringLiteral("ac_TransCupom"));
    connect(ac_TransCupom, &QAction::triggered, this, [this] { RunHandler([this] { ac_TransCupomExecute(); }); });
    ac_TransNF = PopupMenuExportar->addAction(QStringLiteral("Transferir p/ N.F. Saída"));
    ac_TransNF->setObjectName(QStringLiteral("ac_TransNF"));
    connect(ac_TransNF, &QAction::triggered, this, [this] { RunHandler([this] { ac_TransNFExecute(); }); });

    // Connects a button to one of the form's handlers through a member pointer, with the call
    // wrapped in RunHandler like the other events here.
    const auto liga = [this](QPushButton* b, void (TfConsignadoVendedor::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    liga(bbLocalizarConsignado, &TfConsignadoVendedor::bbLocalizarConsignadoClick);
    liga(bbLocalizaProduto, &TfConsignadoVendedor::bbLocalizaProdutoClick);
    liga(sbDevolveItem, &TfConsignadoVendedor::sbDevolveItemClick);
    liga(sbFecharConsignado, &TfConsignadoVendedor::sbFecharConsignadoClick);
    liga(sbReabrirConsignado, &TfConsignadoVendedor::sbReabrirConsignadoClick);
    // textEdited fires for the operator's typing and not for setText, so clearing the field from
    // code does not move the grid.
    connect(edtLocalizaBarra, &QLineEdit::textEdited, this,
            [this](const QString& t) { RunHandler([this, t] { edtLocalizaBarraChange(t); }); });
    // The form opens with the header and item panels locked; ac_incluirExecute and
    // ac_alterarExecute unlock them.
    habilita(false);
    ImagemValidada();
}

int TfConsignadoVendedor::IDConsignado() const { return ce::ChaveAtual(DsPrinc(), QStringLiteral("ID")); }

bool TfConsignadoVendedor::Fechado() const { return ce::Marcado(DsPrinc(), QStringLiteral("FECHADO")); }

// Returns true when the action must stop, having already shown the text. Callers return at once
// without a message of their own. It tests the record as the form has it; EdtCodigoBarraEnter
// checks the database again before writing.
bool TfConsignadoVendedor::recusaFechado(const QString& texto) const
{
    if (!Fechado()) return false;
    AvisoEstoque(texto);
    return true;
}

// Locks or unlocks the header box and the item panel together. Adding and editing turn it on;
// saving and cancelling turn it off.
void TfConsignadoVendedor::habilita(bool on)
{
    GroupBox1->setEnabled(on);
    PanelItem->setEnabled(on);
}

// Derives both marks and both buttons from FECHADO, so it has to be called after whatever may
// change that field or the current record.
void TfConsignadoVendedor::ImagemValidada()
{
    const bool fechado = Fechado();
    ImageValidadorOK->setVisible(fechado);
    ImageValidadorNao->setVisible(!fechado);
    sbReabrirConsignado->setVisible(fechado);
    sbFecharConsignado->setVisible(!fechado);
}

void TfConsignadoVendedor::CarregaItens()
{
    const int id = IDConsignado();
    // Without a current consignment the query still runs, with -1 as a number that matches none,
    // so the items of the record shown before do not linger in the grid.
    RelClient().SelecionaVendedorConsignadoIDItens(id > 0 ? id : -1);
}

// Brings the rest of the screen in line after the header cursor has moved. The items are loaded
// before the totals, which are summed from them.
void TfConsignadoVendedor::Navegar()
{
    CarregaItens();
    ImagemValidada();
    SubTotalizaConsignadoAtual();
}

// Stops the caller by raising through Abort() when no salesperson is chosen, so code after the
// call can rely on ID_VENDEDOR being filled. Null and 0 both count as not chosen.
void TfConsignadoVendedor::VerificarCamposObrigatorios()
{
    // Values still sitting in the controls are passed to the record first; otherwise a salesperson
    // just picked could be read as missing.
    UpdateRecordOf(this, DsPrinc());
    const TField& v = DsPrinc()->FieldByName(QStringLiteral("ID_VENDEDOR"));
    if (v.IsNull() || v.AsInteger() == 0) {
        AvisoEstoque(QStringLiteral("Atenção...\nÉ necessário informar o Vendedor(a)."));
        dblID_Vendedor->setFocus();
        Abort();
    }
}

// Sums the grid's rows into vTotal, vTotalSaldo, vTotalPecas and vTotalPecasSaldo and shows them;
// nothing is stored. With the items dataset closed, all four become zero.
void TfConsignadoVendedor::SubTotalizaConsignadoAtual()
{
    vTotal = vTotalSaldo = vTotalPecas = vTotalPecasSaldo = Money();
    TClientDataSet& itens = *RelClient().cdsVendedorConsigRel;
    if (itens.Active()) {
        // The loop moves the cursor of the dataset the grid shows; this guard puts it back on the
        // row the operator had.
        TPosicaoPreservada posicao(itens);
        for (itens.First(); !itens.Eof(); itens.Next()) {
            const Money quantidade = ce::Valor(itens, "QUANTIDADE");
            // For 10 pieces at 5.00 with 2 returned and 3 settled, the balance is 5 pieces: the
            // total grows by 50.00 and the balance total by 25.00.
            const Money saldo = quantidade - ce::Valor(itens, "QUANT_DEVOLVIDA") - ce::Valor(itens, "QTD_ACERTADO");
            const Money preco = ce::Valor(itens, "PRECO");
            vTotal += preco.mul(quantidade);
            vTotalSaldo += preco.mul(saldo);
            vTotalPecas += quantidade;
            vTotalPecasSaldo += saldo;
        }
    }
    // Rounding happens once, on the sums. Two balances of 0.5 at 2.01 add up to 2.01, whereas
    // rounding each 1.005 first would give 2.02.
    vTotal = vTotal.roundedHalfUp(2);
    vTotalSaldo = vTotalSaldo.roundedHalfUp(2);
    lblTotalPecas->setText(FormatCurr(QStringLiteral("0.0"), vTotalPecas));
    lblTotalPecasSaldo->setText(FormatCurr(QStringLiteral("0.0"), vTotalPecasSaldo));
    lblTotal->setText(ce::Reais(vTotal));
    lblTotalSaldo->setText(ce::Reais(vTotalSaldo));
}

// Writes the four totals, as last summed, to the header and applies them. mesmoFechado lets a
// closed consignment be written too; voltaEdicao puts the record back in edit afterwards, so that
// item entry can go on.
void TfConsignadoVendedor::gravaTotais(bool mesmoFechado, bool voltaEdicao)
{
    TClientDataSet* ds = DsPrinc();
    // A record being inserted is accepted even when the dataset still counts as empty, because a
    // new consignment may not have been posted yet.
    if (!ds->Active() || (ds->IsEmpty() && ds->State() != TDataSetState::dsInsert)) return;
    if (!mesmoFechado && Fechado()) return;
    if (ds->State() == TDataSetState::dsBrowse) ds->Edit();
    ds->FieldByName(QStringLiteral("TOTAL")).SetAsMoney(vTotal);
    ds->FieldByName(QStringLiteral("TOTAL_SALDO")).SetAsMoney(vTotalSaldo);
    ds->FieldByName(QStringLiteral("TOTAL_PECAS")).SetAsMoney(vTotalPecas);
    ds->FieldByName(QStringLiteral("TOTAL_PECAS_SALDO")).SetAsMoney(vTotalPecasSaldo);
    ds->Post();
    const bool falhou = ds->ApplyUpdates(0) > 0;
    // After a failure the record returns to edit whatever the flag says, and the Abort() then
    // stops the caller. In GridItensDelete that abort is what keeps its transaction from being
    // committed.
    if (voltaEdicao || falhou) ds->Edit();
    if (falhou) Abort();
}

// Used after item changes: leaves a closed header untouched and an open one in edit.
void TfConsignadoVendedor::GravarTotais() { gravaTotais(false, true); }

// Used by the recalculation: writes a closed header as well and leaves the record out of edit.
void TfConsignadoVendedor::GravarTotais_Recalculo() { gravaTotais(true, false); }

// Moves all items still in 'C' or 'E' to the given status, dated today, so items already returned
// ('D') or sold ('V') keep theirs. It updates the table directly, so the grid shows the change
// after CarregaItens. A false result means the statement failed, and both callers abort on it.
bool TfConsignadoVendedor::MarcarStatusItem(const QString& status)
{
    return DMClient->Executa(QStringLiteral("update VENDEDORCONSIGNADO_ITEM set STATUS = ?, DATA_ACERTO = ? "
                                            "where ID_VENDEDORCONSIGNADO = ? and STATUS in ('C', 'E')"),
                             {status, Clock::Today(), IDConsignado()}, QStringLiteral("Marcar Status Item Consignado"));
}

void TfConsignadoVendedor::ResumoConsignadoFechado()
{
    // The closed consignments' balance of the current company.
    DMClient->PegaSaldoVendedorConsignado(SqlFragment(QStringLiteral(" and VCI.STATUS = 'C' and VC.ID_EMPRESA = ?"),
                                                      {ce::Empresa()}),
                                          vResumoCusto, vResumoVenda, vResumoPecas);
    // The piece count is padded to four digits, so 12 pieces appear as 0012.
    lblSaldoTotal->setText(QStringLiteral("Pr.Custo ") + ce::Reais(vResumoCusto) + QStringLiteral(" | Pr.Venda ")
                           + ce::Reais(vResumoVenda) + QStringLiteral(" | Qtd.: ")
                           + FormatCurr(QStringLiteral("0000"), vResumoPecas));
}

// Reloads the header list for a single day and returns to the given record. The list then holds
// that day's consignments of the company, no longer the period searched before, so callers read id
// and day from the record before it can change.
void TfConsignadoVendedor::recarregaLista(int id, const QDate& dia)
{
    DMClient->SelecionaVendedorConsignadoDia(dia, dia, SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {ce::Empresa()}));
    DsPrinc()->Locate(QStringLiteral("ID"), id);
    AtualizaQuantidadeRegistros();
}

// ------------------------------------------------------------------ showing and searching

void TfConsignadoVendedor::FormShow()
{
    TfFormBase::FormShow();
    // The salespeople are loaded before ReloadList and before the filter is filled, since both
    // read cdsConsVendedor.
    DMClient->LocalizaVendedor(SqlFragment(QStringLiteral(" and V.ID_EMPRESA = ? order by V.NOME"), {ce::Empresa()}));
    dblID_Vendedor->ReloadList();
    cboxFiltroVendedor->clear();
    // ListarCampoVendedor runs parallel to the filter's entries: the ID at position n belongs to
    // entry n, and the 0 at the start pairs with "Nenhum". Add to both or to neither, or the
    // search filters on another salesperson.
    ListarCampoVendedor.clear();
    cboxFiltroVendedor->addItem(QStringLiteral("Nenhum"));
    ListarCampoVendedor << 0;
    TClientDataSet& v = *DMClient->cdsConsVendedor;
    if (v.Active())
        for (v.First(); !v.Eof(); v.Next()) {
            cboxFiltroVendedor->addItem(v.FieldByName(QStringLiteral("NOME")).AsString().trimmed());
            ListarCampoVendedor << v.FieldByName(QStringLiteral("ID")).AsInteger();
        }
    cboxFiltroVendedor->setCurrentIndex(0);
    ResumoConsignadoFechado();
}

void TfConsignadoVendedor::bbLocalizarConsignadoClick()
{
    // The condition is built from fragments that carry their own parameters, so each added "and"
    // brings its value along in the right order.
    SqlFragment condicao(QStringLiteral(" and ID_EMPRESA = ?"), {ce::Empresa()});
    if (cboxFiltro->currentIndex() == 1) condicao = condicao + SqlFragment(QStringLiteral(" and upper(FECHADO) = 'N'"));
    else if (cboxFiltro->currentIndex() == 2) condicao = condicao + SqlFragment(QStringLiteral(" and upper(FECHADO) = 'S'"));
    const int v = cboxFiltroVendedor->currentIndex();
    if (v > 0 && v < ListarCampoVendedor.size())
        condicao = condicao + SqlFragment(QStringLiteral(" and ID_VENDEDOR = ?"), {ListarCampoVendedor[v]});
    if (dtpInicio->date() > dtpFinal->date()) {
        AvisoEstoque(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        return;
    }
    // The wait indicator starts in the constructor and ends in the destructor, so it also ends if
    // the query throws. Either hook may be unset, hence the tests.
    struct Espera {
        Espera() { if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()(); }
        ~Espera() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); }
    } espera;
    DMClient->SelecionaVendedorConsignadoDia(dtpInicio->date(), dtpFinal->date(), condicao);
    AtualizaQuantidadeRegistros();
}

// Moves the grid to the first item whose barcode begins with the typed text: "789" stops at the
// first code starting with 789. Empty text leaves the cursor where it is.
void TfConsignadoVendedor::edtLocalizaBarraChange(const QString& texto)
{
    TClientDataSet& itens = *RelClient().cdsVendedorConsigRel;
    if (texto.isEmpty() || !itens.Active()) return;
    for (itens.First(); !itens.Eof(); itens.Next())
        if (itens.FieldByName(QStringLiteral("CODBAR")).AsString().startsWith(texto)) return;
}

// ------------------------------------------------------------------ items

void TfConsignadoVendedor::EdtCodigoBarraEnter()
{
    // Turns the scanned code into an item: checks the product, then adds to the item that already
    // holds it or creates a new one, inside a transaction that first claims the consignment as
    // open. Afterwards the grid and totals are refreshed and the header totals stored.
    if (recusaFechado(uconsignado::kFechadoAlterar)) return;
    const QString codigo = EdtCodigoBarra->text().trimmed();
    if (codigo.isEmpty()) return;
    TClientDataSet* ds = DsPrinc();
    // Items can be entered while the header is being added or edited, not while it is merely
    // shown.
    if (!ce::EmEdicao(ds)) return;
    VerificarCamposObrigatorios();
    if (!DMClient->LocalizaProdutoEmpresa(
            SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and P.CODBAR = ?"), {ce::Empresa(), codigo}))) {
        AvisoEstoque(QStringLiteral("Atenção...\nCódigo de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    TClientDataSet& p = *DMClient->cdsConsProduto;
    labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + p.FieldByName(QStringLiteral("DESCRICAOLONGA")).AsString().trimmed()
                                      + QStringLiteral("  Estoque: ") + FormatCurr(QStringLiteral("0.00"), ce::Valor(p, "ESTOQUE")));
    // Every refusal of a product also resets the quantity to 1, so that a quantity set for it is
    // not applied to the next code scanned.
    const auto recusa = [this](const QString& texto) {
        AvisoEstoque(texto);
        EdtCodigoBarra->clear();
        lblQuantidade->setText(QStringLiteral("1"));
        EdtCodigoBarra->setFocus();
    };
    const Money precoVenda = ce::Valor(p, "PRVENDA");
    if (precoVenda <= Money())
        return recusa(QStringLiteral("Atenção...\nO Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."));
    if (uconsignado::ncmIndefinido(p))
        return recusa(ComOndeSeDefine(QStringLiteral("Atenção...\nO NCM do Produto deve ser definido, verifique no cadastro de produtos."),
                                     QStringLiteral("ac_cad_produto"), QStringLiteral("Defina")));
    TField* cst = p.FindField(QStringLiteral("CST"));
    if (!cst || cst->AsString().trimmed().isEmpty())
        return recusa(ComOndeSeDefine(QStringLiteral("Atenção...\nO CST do Produto deve ser definido, verifique no cadastro de produtos."),
                                     QStringLiteral("ac_cad_produto"), QStringLiteral("Defina")));
    Money quantidade;
    // A quantity that cannot be read or is not positive counts as one piece.
    if (!LeQuantidade(lblQuantidade->text(), quantidade) || quantidade <= Money()) quantidade = Money(1);
    const int idProduto = p.FieldByName(QStringLiteral("ID")).AsInteger();
    const int idConsignado = IDConsignado();
    TClientDataSet& itens = *RelClient().cdsVendedorConsigRel;
    TClientDataSet& item = *DMClient->cdsVendedorConsigItem;
    // A filter left on the dataset could hide the very row selected below.
    item.SetFiltered(false);
    // The consignment's first write and the item go in one transaction, the consignment taken in
    // it: an item goes only into a consignment still open in the database, not as this form read it.
    TTransacao transacao(DMServer);
    // Claims the consignment's row on condition that it is not closed, a null FECHADO counting as
    // open. When no row qualifies, for example because another user has closed it meanwhile, the
    // work is rolled back, the operator is told and Abort() ends the handler.
    const auto tomaAberto = [&] {
        if (TomaRegistro::TomaUm(DMServer->Conexao(), QStringLiteral("VENDEDORCONSIGNADO"), QStringLiteral("FECHADO"),
                                 QStringLiteral("ID = ? and coalesce(upper(FECHADO), 'N') <> 'S'"), {idConsignado}))
            return;
        transacao.Rollback();
        item.CancelUpdates();
        AvisoEstoque(TomaRegistro::TextoRegistroAlterado());
        Abort();
    };
    int idItem = 0;
    // A product appears once per consignment: scanning it again raises the quantity. An item of 3
    // scanned with quantity 2 becomes 5, and keeps the price and cost recorded the first time.
    if (itens.Active() && itens.Locate(QStringLiteral("ID_PRODUTO"), idProduto)) {
        tomaAberto();
        // ID_1 is the item's number in the grid's result, and is used as such wherever an item is
        // selected or located.
        idItem = itens.FieldByName(QStringLiteral("ID_1")).AsInteger();
        DMClient->SelecionaVendedorConsignadoItemID(idConsignado, idItem);
        if (item.IsEmpty()) return;
        item.Edit();
        item.FieldByName(QStringLiteral("QUANTIDADE")).SetAsMoney(ce::Valor(item, "QUANTIDADE") + quantidade);
    } else {
        // Item numbers count within the consignment: the highest stored so far plus one.
        idItem = DMClient->SelecionaVendedorConsignadoItemMax(idConsignado) + 1;
        // The consignment is stored before its first item.
        if (!itens.Active() || itens.IsEmpty()) {
            ds->Post();
            const bool falhou = ds->ApplyUpdates(0) > 0;
            // Back to edit straight after the write, since the next scan is accepted only with the
            // header in edit.
            ds->Edit();
            if (falhou) Abort();
        }
        // Comes after the header was applied: a new consignment has no row in the table until
        // then, and the claim would find nothing and refuse.
        tomaAberto();
        // Selecting item -1 opens the item dataset without a row, ready for the Append.
        DMClient->SelecionaVendedorConsignadoItemID(idConsignado, -1);
        item.Append();
        item.FieldByName(QStringLiteral("ID")).SetAsInteger(idItem);
        item.FieldByName(QStringLiteral("ID_VENDEDORCONSIGNADO")).SetAsInteger(idConsignado);
        item.FieldByName(QStringLiteral("ID_PRODUTO")).SetAsInteger(idProduto);
        // The sale price is fixed on the item at entry, rounded half up to cents (12.345 becomes
        // 12.35). The cost is kept as the product has it.
        item.FieldByName(QStringLiteral("PRECO")).SetAsMoney(precoVenda.roundedHalfUp(2));
        item.FieldByName(QStringLiteral("PRECOCUSTO")).SetAsMoney(ce::Valor(p, "PRCUSTO"));
        item.FieldByName(QStringLiteral("QUANTIDADE")).SetAsMoney(quantidade);
        // With nothing returned or settled yet, the item's balance equals its quantity.
        item.FieldByName(QStringLiteral("QUANT_DEVOLVIDA")).SetAsMoney(Money());
        item.FieldByName(QStringLiteral("QTD_ACERTADO")).SetAsMoney(Money());
        item.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("E"));
    }
    item.Post();
    // The rollback also takes back the consignment's first write when it was made in this
    // transaction; CancelUpdates drops the item from memory, so it is not sent again with a later
    // one.
    if (item.ApplyUpdates(0) > 0) {
        transacao.Rollback();
        item.CancelUpdates();
        Abort();
    }
    transacao.Commit();
    // Once committed, the item is read again from the database, and the header totals are computed
    // from the reloaded grid, not by adding to the previous figures.
    DMClient->SelecionaVendedorConsignadoItemID(idConsignado, idItem);
    CarregaItens();
    SubTotalizaConsignadoAtual();
    GravarTotais();
    // The reload moved the cursor, so the row just written is selected again.
    itens.Locate(QStringLiteral("ID_1"), idItem);
    EdtCodigoBarra->clear();
    lblQuantidade->setText(QStringLiteral("1"));
    EdtCodigoBarra->setFocus();
}

// Takes the number typed in the barcode field as the quantity of the next product: type 5, press
// Insert, then scan. The text must be a whole number above zero, so "2,5", "0" and numbers beyond
// the int range are refused and the former quantity stays.
void TfConsignadoVendedor::QuantidadeInsert()
{
    const QString texto = EdtCodigoBarra->text().trimmed();
    if (texto.isEmpty()) {
        AvisoEstoque(QStringLiteral("Atenção...\nNenhuma quantidade foi informada para ser alterado."));
        return;
    }
    bool inteiro = false;
    const int n = texto.toInt(&inteiro);
    if (inteiro && n > 0) lblQuantidade->setText(QString::number(n));
    else AvisoEstoque(QStringLiteral("Atenção...\nNão é permitido Quantidade menor igual a zero (0) ou uma Letra."));
    EdtCodigoBarra->clear();
}

void TfConsignadoVendedor::FormKeyDown(int key)
{
    // These keys belong to the record page; on the query page they do nothing here.
    if (!NaPaginaCadastro()) return;
    if (key == Qt::Key_F10) sbDevolveItemClick();
    else if (key == Qt::Key_F12) sbFecharConsignadoClick();
    else if (key == Qt::Key_Insert) QuantidadeInsert();
}

// Picks a product from the search and puts its barcode in the entry field without creating an
// item. The checks and the write happen when the operator confirms the field, in
// EdtCodigoBarraEnter.
void TfConsignadoVendedor::bbLocalizaProdutoClick()
{
    if (recusaFechado(uconsignado::kFechadoAlterar)) return;
    TClientDataSet& p = *DMClient->cdsConsProduto;
    const ce::TEscolhaProduto escolha = ce::EscolheProduto(this);
    if (escolha == ce::TEscolhaProduto::Produto) {
        labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + p.FieldByName(QStringLiteral("DESCRICAOLONGA")).AsString().trimmed()
                                          + QStringLiteral("  Estoque: ") + FormatCurr(QStringLiteral("0.00"), ce::Valor(p, "ESTOQUE")));
        EdtCodigoBarra->setText(p.FieldByName(QStringLiteral("CODBAR")).AsString().trimmed());
        EdtCodigoBarra->setFocus();
    } else if (escolha == ce::TEscolhaProduto::Nenhum) {
        // With no product found the field is cleared; in the remaining outcome the text typed
        // before is kept for correction.
        EdtCodigoBarra->clear();
    } else {
        EdtCodigoBarra->setFocus();
    }
    // Closed at the end, because the description, stock and barcode above are read from this
    // dataset.
    p.Close();
}

// Deletes the grid's current item after confirmation. It needs the header in edit, as the new
// totals are stored with the deletion, and leaves it in edit again whether or not the deletion
// went through.
void TfConsignadoVendedor::GridItensDelete()
{
    if (!ce::EmEdicao(DsPrinc())) return;
    if (recusaFechado(uconsignado::kFechadoExcluir)) return;
    TClientDataSet& itens = *RelClient().cdsVendedorConsigRel;
    if (!itens.Active() || itens.IsEmpty()) return;
    if (MessageDlg(QStringLiteral("Deseja realmente excluir o Item ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    const int item = itens.FieldByName(QStringLiteral("ID_1")).AsInteger();
    // The item, its audit row and the consignment's stored totals go in one unit: a failure
    // keeps the item and the totals, after the one message of the step that failed.
    TClientDataSet* ds = DsPrinc();
    // The header's pending edit is posted before the snapshot, so that what the operator typed is
    // part of it and survives a restore.
    if (ce::EmEdicao(ds)) ds->Post();
    const TClientDataSet::ChangeLogState antes = ds->SaveChangeLog();
    bool excluiu = false;
    try {
        TTransacao t(DMServer);
        excluiu = DMClient->ExcluirRegVendedorConsignadoItem(item, IDConsignado(), IDUsuario);
        if (excluiu) {
            // Reloading inside the transaction makes the totals come from the rows that remain, so
            // item and totals are committed together.
            CarregaItens();
            SubTotalizaConsignadoAtual();
            GravarTotais();  // a refused apply told the user and aborts
        }
        if (excluiu) t.Commit();
        else t.Rollback();
    } catch (const EAbort&) {
        // EAbort stands for a failure the operator has already been told of, so it brings no
        // second message, unlike the branch below.
        excluiu = false;
    } catch (const EKorva& e) {
        excluiu = false;
        TDMClientBase::MostraErroSQL(QStringLiteral("Auxiliar Excluir Item Consignado Vendedor"), e.message());
    }
    // The rollback undoes the database but not the dataset in memory. Restoring the change log
    // removes the totals written by GravarTotais, so header and table agree again.
    if (!excluiu) ds->RestoreChangeLog(antes);
    if (ds->Active() && !ds->IsEmpty() && !ce::EmEdicao(ds)) ds->Edit();
    // A second reload is needed after a failure: the grid may have been read inside the
    // transaction, without the item that the rollback brought back.
    CarregaItens();
    SubTotalizaConsignadoAtual();
    if (excluiu) labelDescricaoFornecedor->clear();
}

// Opens the return dialog for the grid's current item and refreshes grid and totals afterwards,
// whether the return was saved or cancelled.
void TfConsignadoVendedor::sbDevolveItemClick()
{
    TClientDataSet& itens = *RelClient().cdsVendedorConsigRel;
    if (!itens.Active() || itens.IsEmpty()) return;
    const Money saldo = ce::Valor(itens, "QUANTIDADE") - ce::Valor(itens, "QUANT_DEVOLVIDA") - ce::Valor(itens, "QTD_ACERTADO");
    // An item whose pieces are all returned or settled has nothing to give back: 10 taken, 6
    // returned and 4 settled leave 0.
    if (saldo <= Money()) {
        AvisoEstoque(QStringLiteral("Atenção...\nItem já saldado não pode ser devolvido."));
        return;
    }
    const int idItem = itens.FieldByName(QStringLiteral("ID_1")).AsInteger();
    // The grid's dataset is not the one the dialog edits, so the item is first selected in
    // cdsVendedorConsigItem.
    if (!DMClient->SelecionaVendedorConsignadoItemID(IDConsignado(), idItem)) return;
    {
        TfConsignadoVendedorDevolver devolver(itens.FieldByName(QStringLiteral("DESCRICAOECF")).AsString().trimmed(),
                                              itens.FieldByName(QStringLiteral("CODBAR")).AsString().trimmed(), this);
        Dialogs().ShowModal(&devolver);
    }
    CarregaItens();
    SubTotalizaConsignadoAtual();
    GravarTotais();
    RelClient().cdsVendedorConsigRel->Locate(QStringLiteral("ID_1"), idItem);
}

// ------------------------------------------------------------------ closing and reopening

void TfConsignadoVendedor::sbFecharConsignadoClick()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || (ds->IsEmpty() && ds->State() != TDataSetState::dsInsert)) return;
    if (Fechado()) {
        SubTotalizaConsignadoAtual();
        ImagemValidada();
        AvisoEstoque(QStringLiteral("Atenção...\nConsignado já se encontra fechado."));
        return;
    }
    // Checked before the transaction opens, so a missing salesperson stops the closing with
    // nothing to undo.
    VerificarCamposObrigatorios();
    // The closed mark, the items' status and the saved header with its audit row: all or nothing.
    {
        TTransacao transacao(DMServer);
        try {
            if (ds->State() == TDataSetState::dsBrowse) ds->Edit();
            // The mark is set in the header's pending edit and reaches the database with the save
            // below, which also stores the totals summed from the items.
            ds->FieldByName(QStringLiteral("FECHADO")).SetAsString(QStringLiteral("S"));
            if (!MarcarStatusItem(QStringLiteral("C"))) Abort();
            CarregaItens();
            SubTotalizaConsignadoAtual();
            ac_salvarExecute();
            transacao.Commit();
        } catch (...) {
            transacao.Rollback();
            // The rollback does not touch the record in memory, so the mark is taken back by hand
            // while the record is still in edit. Otherwise the form would treat an open
            // consignment as closed.
            if (ce::EmEdicao(ds)) ds->FieldByName(QStringLiteral("FECHADO")).SetAsString(QStringLiteral("N"));
            CarregaItens();
            SubTotalizaConsignadoAtual();
            ImagemValidada();
            // Thrown on after the screen is put right, so the success panel is not reached and the
            // handler's wrapper still gets the error.
            throw;
        }
    }
    CarregaItens();
    SubTotalizaConsignadoAtual();
    ImagemValidada();
    uconsignado::painel(this, QStringLiteral("CONSIGNADO GRAVADO E FECHADO COM SUCESSO !!!"));
}

void TfConsignadoVendedor::sbReabrirConsignadoClick()
{
    // Runs on each way out, early returns and exceptions included, so the totals, marks and
    // buttons match the record whatever happened.
    struct AoFim {
        TfConsignadoVendedor* f;
        ~AoFim()
        {
            f->SubTotalizaConsignadoAtual();
            f->ImagemValidada();
        }
    } aoFim{this};
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) return;
    if (!Fechado()) {
        AvisoEstoque(QStringLiteral("Atenção...\nConsignado já se encontra aberto."));
        return;
    }
    // Reopening needs the master password; without it nothing has been changed yet.
    if (!SenhaMasterConfirmada(this)) return;
    // Read before anything is written, because the failure branch needs them to find the record
    // again after reloading the list.
    const int id = IDConsignado();
    const QDate dia = ds->FieldByName(QStringLiteral("DATA_SAIDA")).AsDate();
    {
        TTransacao transacao(DMServer);
        try {
            if (ds->State() == TDataSetState::dsBrowse) ds->Edit();
            ds->FieldByName(QStringLiteral("FECHADO")).SetAsString(QStringLiteral("N"));
            // The list of changed fields is taken before Post, while the record still has its edit
            // pending.
            const QString texto = QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(ds);
            ds->Post();
            if (ds->ApplyUpdates(0) > 0) Abort();
            // The items go back to 'E', the status they had on entry; those in 'D' or 'V' are not
            // touched.
            if (!MarcarStatusItem(QStringLiteral("E"))) Abort();
            // The audit row is written before the commit, so it stands or falls with the
            // reopening. mid(3) drops the first three letters of the dataset's name, turning
            // cdsVendedorConsignado into VendedorConsignado, and left(30) caps the length.
            GravaLogDaUnidade(IDUsuario, QStringLiteral("R"), ds->Name().mid(3).left(30), Clock::Now(), texto);
            transacao.Commit();
        } catch (...) {
            // Rolled back first, so that the reload below reads the restored rows.
            transacao.Rollback();
            // The record as the database holds it.
            recarregaLista(id, dia);
            CarregaItens();
            throw;
        }
    }
    CarregaItens();
    uconsignado::painel(this, QStringLiteral("CONSIGNADO RE-ABERTO COM SUCESSO !!!"));
}

// Sums the stored items again and writes the result to the header, even when the consignment is
// closed. The operator confirms first because of that.
void TfConsignadoVendedor::ac_recalculartotaisExecute()
{
    if (MessageDlg(QStringLiteral("Este processo recalcula os \"Totais\" mesmo com o Consignado Validado.\nDeseja Continuar ?"),
                   MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    {
        // The inner block ends the wait indicator before the final message appears.
        struct Espera {
            Espera() { if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()(); }
            ~Espera() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); }
        } espera;
        CarregaItens();
        SubTotalizaConsignadoAtual();
        GravarTotais_Recalculo();
    }
    AvisoEstoque(QStringLiteral("***   Totais recalculados com sucesso!!!  ***"));
}

// ------------------------------------------------------------------ actions

void TfConsignadoVendedor::ac_incluirExecute()
{
    // The base class opens the new record first; the defaults below need it in insert.
    TfFormBase::ac_incluirExecute();
    TClientDataSet* ds = DsPrinc();
    habilita(true);
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime agora = Clock::Now();
    ds->FieldByName(QStringLiteral("DATA_SAIDA")).SetAsDate(agora.date());
    ds->FieldByName(QStringLiteral("HORA_SAIDA")).SetValue(agora.time());
    ds->FieldByName(QStringLiteral("ID_USUARIO")).SetAsInteger(IDUsuario);
    for (const char* c : {"TOTAL", "TOTAL_SALDO", "TOTAL_PECAS", "TOTAL_PECAS_SALDO"})
        ds->FieldByName(QString::fromLatin1(c)).SetAsMoney(Money());
    ds->FieldByName(QStringLiteral("FECHADO")).SetAsString(QStringLiteral("N"));
    ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(ce::Empresa());
    ImagemValidada();
    lblQuantidade->setText(QStringLiteral("1"));
    // The new consignment has no items yet, so this empties the grid of the previous one and
    // brings the totals to zero.
    CarregaItens();
    SubTotalizaConsignadoAtual();
    dblID_Vendedor->setFocus();
}

void TfConsignadoVendedor::ac_alterarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        AvisoEstoque(QStringLiteral("Atenção...\nNenhum registro a ser alterado."));
        return;
    }
    // Refused before the base class puts the record in edit, so a closed consignment is not left
    // in edit.
    if (recusaFechado(uconsignado::kFechadoAlterar)) return;
    ImagemValidada();
    CarregaItens();
    SubTotalizaConsignadoAtual();
    TfFormBase::ac_alterarExecute();
    habilita(true);
    lblQuantidade->setText(QStringLiteral("1"));
    dblID_Vendedor->setFocus();
}

void TfConsignadoVendedor::ac_excluirExecute()
{
    if (recusaFechado(uconsignado::kFechadoExcluir)) return;
    TfFormBase::ac_excluirExecute();
    // The list is searched again with the period and filters on the screen, so the deleted record
    // disappears from it.
    bbLocalizarConsignadoClick();
}

// Returning false refuses the deletion of the consignment; true means its items were deleted.
bool TfConsignadoVendedor::ExcluiDependentes()
{
    // The items go with the consignment, in the deletion's transaction; pieces already sold
    // through a receipt keep it.
    const int id = IDConsignado();
    const QString rotulo = QStringLiteral("Excluir Itens Consignado Vendedor");
    // Counts items with a settled quantity, or all items if the consignment has any link to a
    // receipt. With 3 items and one link row the count is 3; what matters is whether it is above
    // zero.
    const QVariant vendidas = DMClient->ConsultaValor(
        QStringLiteral("select count(*) from VENDEDORCONSIGNADO_ITEM I where I.ID_VENDEDORCONSIGNADO = ? and (coalesce(I.QTD_ACERTADO, 0) <> 0 "
                       "or exists (select 1 from VENDEDORCONSIG_ITEM_CUPOM L where L.ID_VENDEDORCONSIGNADO = I.ID_VENDEDORCONSIGNADO))"),
        {id}, rotulo);
    // An invalid value means the count could not be obtained, so the deletion is refused instead
    // of assuming nothing was sold.
    if (!vendidas.isValid()) return false;
    if (vendidas.toInt() > 0) {
        AvisoEstoque(QStringLiteral("Atenção...\nEsta consignação tem peças vendidas em cupom e não pode ser excluída."));
        return false;
    }
    return DMClient->Executa(QStringLiteral("delete from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = ?"), {id}, rotulo);
}

// Stores the header with totals freshly summed from the grid, then locks the panels and reloads
// the list. sbFecharConsignadoClick calls it inside its own transaction, so an exception raised
// here must reach that caller for the closing to be rolled back.
void TfConsignadoVendedor::ac_salvarExecute()
{
    VerificarCamposObrigatorios();
    SubTotalizaConsignadoAtual();
    TClientDataSet* ds = DsPrinc();
    if (ds->State() == TDataSetState::dsBrowse) ds->Edit();
    for (const auto& [c, v] : {std::pair<const char*, Money>{"TOTAL", vTotal}, {"TOTAL_SALDO", vTotalSaldo},
                               {"TOTAL_PECAS", vTotalPecas}, {"TOTAL_PECAS_SALDO", vTotalPecasSaldo}})
        ds->FieldByName(QString::fromLatin1(c)).SetAsMoney(v);
    // Taken before the save, since the record is looked up again by them once the list is
    // reloaded.
    const int id = IDConsignado();
    const QDate dia = ds->FieldByName(QStringLiteral("DATA_SAIDA")).AsDate();
    TfrmMensagem janela(this);
    janela.lblMensagem->setText(QStringLiteral("Aguarde... salvando consignação."));
    janela.sLabelVias->setText(QStringLiteral("executando..."));
    janela.sLabel009Mens->setText(QStringLiteral("*"));
    // Shown without waiting, so the save runs while the panel is visible. As a local object it
    // also goes away if the save throws.
    janela.Show();
    TfFormBase::ac_salvarExecute();
    habilita(false);
    janela.sLabelVias->setText(QStringLiteral("Atualizando Dados..."));
    ImagemValidada();
    recarregaLista(id, dia);
    janela.sLabelVias->setText(QStringLiteral("Calcula registro tela..."));
    labelDescricaoFornecedor->clear();
    janela.hide();
}

// After the base class has dropped the edit, the panels are locked and the record's day is read
// again, so the list shows what is stored.
void TfConsignadoVendedor::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    habilita(false);
    labelDescricaoFornecedor->clear();
    TClientDataSet* ds = DsPrinc();
    if (ds->Active() && !ds->IsEmpty())
        recarregaLista(IDConsignado(), ds->FieldByName(QStringLiteral("DATA_SAIDA")).AsDate());
    ImagemValidada();
}

void TfConsignadoVendedor::ac_visualizarExecute()
{
    TClientDataSet* ds = DsPrinc();
    // An empty list is refused when coming from the query page; on the record page the command
    // goes through regardless.
    if (!NaPaginaCadastro() && (!ds->Active() || ds->IsEmpty())) {
        AvisoEstoque(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    TfFormBase::ac_visualizarExecute();
    ImagemValidada();
    // Asked again because the base call may have changed the page: items and totals are loaded
    // when the record page is the one now showing.
    if (NaPaginaCadastro()) {
        CarregaItens();
        SubTotalizaConsignadoAtual();
        ResumoConsignadoFechado();
    }
}

void TfConsignadoVendedor::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        AvisoEstoque(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    // The items are read again before the choice of layout, so that the report starts from what is
    // stored.
    CarregaItens();
    const int escolha = TfParamRelDinamico::Escolhe(this, {QStringLiteral("Impressão Vendedor "), QStringLiteral("Impressão Administrativa")});
    // A negative choice means the operator gave up; 0 takes the report's standard layout and any
    // other value the administrative one.
    if (escolha < 0) return;
    const auto relatorio = Relatorios::Cria(QStringLiteral("TfRelConsignadoVendedor"), this);
    if (!relatorio) return;
    relatorio->Preview(escolha == 0 ? relatorio->RLReport() : relatorio->Layout(QStringLiteral("RLReportAdministrativa")), this);
}

// In the four navigation actions the base class moves the cursor first and Navegar then loads the
// items of the record reached. The reverse order would show the items of the record just left.
void TfConsignadoVendedor::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    Navegar();
}

void TfConsignadoVendedor::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    Navegar();
}

void TfConsignadoVendedor::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    Navegar();
}

void TfConsignadoVendedor::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    Navegar();
}
