/*
 * Runs the service-order window: a list page that searches orders and a record page that edits,
 * closes, reopens and prints one. The list row gives the order number; carregaOS reads that order,
 * its client and its items, and SubTotalizaCupomAtual turns the item lines into brutoM_ and
 * liquidoM_, which saving, the discount and the closing write to the record. The datasets belong
 * to the shared modules DMClient and DMClient2, so a lookup made by one method moves a cursor that
 * others read. Closed orders refuse changes until they are reopened, and writes that belong
 * together share one transaction.
 */
#include "sales/uCadOrdemServico.h"
#include "data/TomaRegistro.h"
#include "data/ErroBanco.h"

#include "data/ConfiguracoesGerais.h"
#include "data/ExclusaoAuditada.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/DataSetProvider.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "formparts/CadastroControles.h"
#include "formparts/AuxiliaresPainel.h"
#include "formparts/ResumoDocumentos.h"
#include "formparts/uConsultaProduto.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosVendas.h"
#include "formparts/uParamRelDinamico.h"
#include "sales/FechamentoOS.h"
#include "sales/DocumentoVenda.h"
#include "sales/rules/NFCupomRotinas.h"
#include "sales/ParcelasColunas.h"
#include "formparts/PesquisaVendas.h"
#include "formparts/UDescontoAcrescimo.h"
#include "sales/rules/VendaValores.h"
#include "sales/uNFCupomEfetuaPagamento.h"
#include "sales/uNFCupomTotais.h"
#include "shell/base/DBControls.h"
#include "shell/pasMensagem.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

namespace dv = documento_venda;

// Refusal shared by editing, deleting an item, changing an item's type, the order discount and the
// closing. Deleting the order and adding an item bring texts of their own.
const QString kValidadoAlterar = QStringLiteral("Atenção... Ordem de Serviço válidado, não pode ser alterado.");

// These four read the pointer from DMClient2 at each call, so the data module must exist before
// the form is built. The list and the order are separate datasets with separate cursors: moving in
// one does not move the other, which is why the code locates the same ID in both after a reload.
TClientDataSet& listaOS() { return *DMClient2->cdsOrdemServicoRel; }
TClientDataSet& ordemOS() { return *DMClient2->cdsOrdemServico; }
TClientDataSet& itensOS() { return *DMClient2->cdsOrdemServicoItemRel; }
TClientDataSet& pagamentosOS() { return *DMClient2->cdsOSPagamento; }

// The alias goes into the text and has to bring its own dot, while the company number is bound:
// "OS." gives " and OS.ID_EMPRESA = ?" and an empty alias gives " and ID_EMPRESA = ?". The leading
// " and " means that the fragment continues an existing condition.
SqlFragment daEmpresa(const char* alias)
{
    return SqlFragment(QStringLiteral(" and %1ID_EMPRESA = ?").arg(QString::fromLatin1(alias)), {DMClient->idEmpresa_DM});
}

// The column of each entry of the search-field list.
QString colunaDoCampoOS(const QString& entrada)
{
    // The entry is compared trimmed and in capitals, so "Nome do Cliente" from the list gives
    // C.NOME. Other text gives an empty name, so what the user sees or types is not itself used as
    // a column. The estimate number is cast to text so it can be searched like the two names.
    const QString e = entrada.trimmed().toUpper();
    if (e == QStringLiteral("NOME DO CLIENTE")) return QStringLiteral("C.NOME");
    if (e == QStringLiteral("NOME DO VENDEDOR")) return QStringLiteral("V.NOME");
    if (e == QStringLiteral("Nº DO ORÇAMENTO")) return QStringLiteral("cast(OS.NUM_ORCAMENTO as varchar(20))");
    return QString();
}

QLineEdit* caixaPainel(QWidget* pai, const char* nome, bool somenteLeitura, int largura = 80)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    // The width is a maximum only. edtDescricaoServico passes 16777215, Qt's own upper limit for a
    // widget's size, which leaves that box free to stretch.
    e->setMaximumWidth(largura);
    return e;
}

// The rows of the items grid whose item is a revision (TIPOITEM 2), on a red background.
class TDelegateRevisao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first because it fills the option from the model, background
        // included; a colour set before it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        // With another kind of model, or without the field TIPOITEM, the pointers stay null and
        // the row keeps its normal look.
        auto* m = qobject_cast<const TDataSetTableModel*>(index.model());
        TClientDataSet* ds = m ? m->DataSet() : nullptr;
        TField* tipo = ds ? ds->FindField(QStringLiteral("TIPOITEM")) : nullptr;
        // The value is read by row number, not through the current record, so painting the grid
        // leaves the dataset's cursor where the user put it.
        if (tipo && ds->ValueAt(index.row(), tipo->Index()).toInt() == 2) option->backgroundBrush = QColor(Qt::red);
    }
};

// The box is more than display: totalDoPainel and IncluirItem read the amounts back from it. A
// price of 10.1234 put here shows two decimals, and it is that shorter value that is multiplied
// and stored.
void poeCaixa(QLineEdit* e, const Money& v) { e->setText(FormatCurr(QStringLiteral("0.00"), v)); }

// A notice of the form with the product title and a module line.
void painelOS(QWidget* dono, const QString& texto, const QString& modulo)
{
    TfrmMensagem janela(dono);
    janela.lblMensagem->setText(texto);
    janela.sLabelVias->setText(QGuiApplication::applicationDisplayName());
    janela.sLabel009Mens->setText(modulo);
    janela.ShowModal();
}

}  // namespace

// ====================================================================== creation

TfCadOrdemServico::TfCadOrdemServico(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadOrdemServico"));
    setWindowTitle(QStringLiteral("Ordem de Serviço"));
    SetDsPrinc(DMClient2->cdsOrdemServico);
    // montaCadastro comes before montaAbas because the tab handlers connected there read DBEditID,
    // which montaCadastro creates.
    montaConsulta();
    montaCadastro();
    montaAbas();
    // Today's orders of the company.
    const QDate hoje = Clock::Today();
    // The date boxes get the same day as the query below, so the search fields describe the list
    // the window opens with.
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    DMClient2->RelOrdemServico(hoje, hoje, daEmpresa("OS."), true);
    CalcularRegistrosTela();
    // The order dataset is opened on the same day as the list. The two calls differ in the alias
    // because each condition is attached to a different query.
    DMClient2->SelecionaOrdemServicoDia(hoje, hoje, daEmpresa(""));
    ac_exportacao->setVisible(false);
    // The window opens for viewing; ac_incluirExecute and ac_alterarExecute turn editing on.
    liberaEdicao(false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

void TfCadOrdemServico::montaConsulta()
{
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    auto l = pesquisa_vendas::CriaLinha(pagConsulta, QStringLiteral("Cupom Aberto"), QStringLiteral("Cupom Fechado"));
    dv::PoeLinhaPesquisa(this, l);
    cboxFiltroVendedor->addItem(QStringLiteral("Nenhum"));
    // ListarCampoVendedor runs parallel to the combo box: the entry at an index is the salesperson
    // of the combo's line at that index. "Nenhum" at index 0 therefore needs the number 0 beside
    // it, and both lists have to be filled together.
    ListarCampoVendedor.assign(1, 0);
    l.linha->addStretch();
    pesquisa_vendas::ConcluiBusca(con, pagConsulta, l.topo, cbxCampos, cboxTipoConsulta, edtPesquisa);
    connect(rbPeriodo, &QRadioButton::toggled, this, [this] { rgTipoPesquisaClick(); });

    GridOS = dv::CriaGradeLista(
        this, "GridOS", &listaOS(),
        {{"ID", "ID OS"}, {"DATA", "Data"}, {"TOTALBRUTO", "Total Bruto"}, {"TAXAACRESCIMO", "% Acréscimo"},
         {"TOTALLIQUIDO", "Total Líquido"}, {"xFechado", "Fechado"}, {"NOMEDIZIMISTA", "Cliente"},
         {"FORMAPAGAMENTO", "Forma de Pagamento"}, {"COMISSAO", "Comissão"}, {"NOMEUSUARIO", "Usuário"}});

    lblQtdOS = dv::MontaTotaisLista(this, con, "lblQtdOS", QStringLiteral("Quantidade de Ordem de Serviço :"),
                                    QStringLiteral("Quantidade de Ordem de Serviço Não Fechados :")).qtd;

    connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { bbLocalizarClick(); }); });
    // Removes whatever connection this form already had to the Enter key of the number box.
    // Without it Enter would run the earlier handler as well as FiltroRapidoOS; it has to stand
    // before the new connection, which it would otherwise remove too.
    disconnect(edtFiltroID, &QLineEdit::returnPressed, this, nullptr);
    connect(edtFiltroID, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { FiltroRapidoOS(); }); });
    // The toggled signal comes only with a change, so the handler is called once to bring the
    // visible fields in line with the option selected at the start.
    rgTipoPesquisaClick();
}

void TfCadOrdemServico::montaCadastro()
{
    GroupBox1->setVisible(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(0, QStringLiteral("Dados da Ordem de Serviço"));
    TClientDataSet* ds = &ordemOS();
    const dv::Cabecalho cabecalho = dv::MontaCabecalho(this);
    QVBoxLayout* dados = cabecalho.dados;
    QGridLayout* cab = cabecalho.cab;
    auto rot = [&](const QString& t, int l, int c) { cab->addWidget(new QLabel(t, pnlCabecalho), l, c); };
    auto edita = [&](TDBEdit*& e, const char* campo, const char* nome, bool leitura, int l, int c) {
        // Bound to a field of the order dataset, so the box follows the current record and typing
        // goes to that record. The pointer is stored through the reference, which sets the form's
        // own field.
        e = new TDBEdit(ds, QString::fromLatin1(campo), pnlCabecalho);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(leitura);
        cab->addWidget(e, l, c);
    };
    rot(QStringLiteral("ID OS"), 0, 0);
    edita(DBEditID, "ID", "DBEditID", true, 0, 1);
    rot(QStringLiteral("Data Emissão"), 0, 2);
    edita(DBEditData, "DATA", "DBEditData", true, 0, 3);
    rot(QStringLiteral("Comissão"), 0, 4);
    edita(DBEditComissao, "COMISSAO", "DBEditComissao", false, 0, 5);
    rot(QStringLiteral("Nº Orçamento"), 0, 6);
    edita(DBEditNum_Orcamento, "NUM_ORCAMENTO", "DBEditNum_Orcamento", false, 0, 7);

    rot(QStringLiteral("Cliente"), 1, 0);
    rot(QStringLiteral("CPF/CNPJ"), 1, 5);
    dv::MontaCliente(this, cab, ds, 1, 1, 2, 3, 6, 1, true);
    lblClienteVIP = new QLabel(QStringLiteral("Atenção: Cliente VIP"), pnlCabecalho);
    lblClienteVIP->setObjectName(QStringLiteral("lblClienteVIP"));
    lblClienteVIP->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Hidden until a client with VIP "S" is loaded by DadosClienteTela or aplicaCliente.
    lblClienteVIP->setVisible(false);
    cab->addWidget(lblClienteVIP, 1, 7);

    dv::MontaVendedorEForma(this, cab, ds, 2);
    dados->addWidget(gbCabecalho);

    auto* meio = new QHBoxLayout;
    pnlItens = new QFrame(tshCadastroExtra);
    pnlItens->setObjectName(QStringLiteral("pnlItens"));
    auto* il = new QVBoxLayout(pnlItens);
    il->setContentsMargins(0, 0, 0, 0);
    montaPainelItem(pnlItens);
    auto* gItens = new QGroupBox(
        QStringLiteral("  Serviços Lançados :   (para excluir um serviço já lançado, selecione o registro e aperte DELETE no teclado)"),
        tshCadastroExtra);
    auto* gil = new QVBoxLayout(gItens);
    GridItens = dv::CriaGradeItens(
        gItens, &itensOS(),
        {{"ID", "Item"}, {"CODBAR", "Código de Barra"}, {"DESCRICAOECF", "Descrição"},
         {"DESCRICAOSERVICO", "Descrição do Serviço"}, {"QUANTIDADE", "Quantidade"}, {"PRECO", "Preço"},
         {"TAXADESCONTO", "% Desconto"}, {"TAXAACRESCIMO", "% Acréscimo"}, {"xSubTotal", "Sub-Total"}});
    // Revisions are painted red.
    GridItens->setItemDelegate(new TDelegateRevisao(GridItens));
    gil->addWidget(GridItens);
    lblQtdPecas = new QLabel(gItens);
    lblQtdPecas->setObjectName(QStringLiteral("lblQtdPecas"));
    gil->addWidget(lblQtdPecas);
    il->addWidget(gItens, 1);
    acRevisao = new QAction(QStringLiteral("Definir Item como 'Revisão'"), GridItens);
    acRevisao->setObjectName(QStringLiteral("acRevisao"));
    acServico = new QAction(QStringLiteral("Definir Item Como 'Serviço'"), GridItens);
    acServico->setObjectName(QStringLiteral("acServico"));
    GridItens->addAction(acRevisao);
    GridItens->addAction(acServico);
    // With this policy the grid's right-click menu is made of the actions added to it, so
    // acRevisao and acServico need no menu code.
    GridItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(acRevisao, &QAction::triggered, this, [this] { RunHandler([this] { acRevisaoExecute(); }); });
    connect(acServico, &QAction::triggered, this, [this] { RunHandler([this] { acServicoExecute(); }); });
    meio->addWidget(pnlItens, 3);

    resumo_ = dv::MontaResumo(this);
    QGroupBox* resumo = resumo_.grupo;
    QVBoxLayout* rl = resumo_.layout;
    lblTroca = new QLabel(resumo);
    lblTroca->setObjectName(QStringLiteral("lblTroca"));
    resumo_.totais->addWidget(new QLabel(QStringLiteral("Troca :"), resumo), 1, 2);
    resumo_.totais->addWidget(lblTroca, 1, 3);
    dv::AcabaTotais(resumo_);
    sbDescAcresc = dv::Botao(resumo, QStringLiteral("Desconto / Acréscimo - F11"), "sbDescAcresc");
    sbFecharCupom = dv::Botao(resumo, QStringLiteral("Fechar Ordem de Serviço - F12"), "sbFecharCupom");
    sbReabrirCupom = dv::Botao(resumo, QStringLiteral("Reabrir Ordem de Serviço - F12"), "sbReabrirCupom");
    auto* botoes = new QGridLayout;
    botoes->addWidget(sbDescAcresc, 0, 0);
    botoes->addWidget(sbFecharCupom, 1, 0);
    // Close and reopen share one grid cell. ImagemValidada shows one and hides the other, so the
    // user sees a single button that follows the order's state.
    botoes->addWidget(sbReabrirCupom, 1, 0);
    rl->addLayout(botoes);
    GridPagamentos = dv::CriaGradePagamentos(resumo, &pagamentosOS());
    rl->addWidget(GridPagamentos);
    meio->addWidget(resumo, 1);
    dados->addLayout(meio, 1);

    auto liga = [this](QAbstractButton* b, void (TfCadOrdemServico::*h)()) { dv::Liga(this, b, h); };
    liga(sbDescAcresc, &TfCadOrdemServico::sbDescAcrescClick);
    liga(sbFecharCupom, &TfCadOrdemServico::sbFecharCupomClick);
    liga(sbReabrirCupom, &TfCadOrdemServico::sbReabrirCupomClick);
    liga(bbLocalizaCliente, &TfCadOrdemServico::bbLocalizaClienteClick);
    auto* apaga = new QShortcut(QKeySequence(Qt::Key_Delete), GridItens);
    // The shortcut works only while the grid itself has the focus. With a wider context the Delete
    // key pressed in a text box could remove an item instead of a character.
    apaga->setContext(Qt::WidgetShortcut);
    connect(apaga, &QShortcut::activated, this, [this] { RunHandler([this] { GridItensKeyDown(Qt::Key_Delete); }); });
    connect(DBEditIDCliente, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { DBEditIDClienteKeyPress(); }); });
    // The focus chain of the header.
    connect(dblID_FormaPagamento, QOverload<int>::of(&QComboBox::activated), this, [this] {
        // The signal activated comes from a choice by the user and not from a value set by code,
        // so loading an order does not refresh the rates or move the focus through here.
        mostraTaxasForma();
        // The panel is enabled only while editing is allowed; in viewing mode the focus stays
        // where it is.
        if (pnlCabecalho->isEnabled()) DBEditComissao->setFocus();
    });
    connect(DBEditComissao, &QLineEdit::editingFinished, this, [this] {
        // editingFinished is sent on Enter and also when the box loses the focus. After a click
        // elsewhere hasFocus is already false, so only Enter moves on and the user's click is
        // respected.
        if (pnlCabecalho->isEnabled() && DBEditComissao->hasFocus()) DBEditNum_Orcamento->setFocus();
    });
    connect(DBEditNum_Orcamento, &QLineEdit::editingFinished, this, [this] {
        if (pnlCabecalho->isEnabled() && DBEditNum_Orcamento->hasFocus()) EdtCodigoBarra->setFocus();
    });
}

void TfCadOrdemServico::montaPainelItem(QFrame* pai)
{
    // The frame must already have a vertical layout: montaCadastro creates it before calling this
    // method.
    auto* il = qobject_cast<QVBoxLayout*>(pai->layout());
    auto* cod = new QHBoxLayout;
    cod->addWidget(new QLabel(QStringLiteral("Código de Barra"), pai));
    EdtCodigoBarra = new QLineEdit(pai);
    EdtCodigoBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    EdtCodigoBarra->setMaxLength(14);
    EdtCodigoBarra->setToolTip(QStringLiteral("Para alterar a quantidade, digite a quantidade desejada e tecle INSERT no teclado"));
    // Letters, digits and "-" only.
    EdtCodigoBarra->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9-]*")), EdtCodigoBarra));
    cod->addWidget(EdtCodigoBarra);
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), pai);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setMaximumWidth(32);
    cod->addWidget(bbLocalizaProduto);
    labelDescricaoFornecedor = new QLabel(pai);
    labelDescricaoFornecedor->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
    cod->addWidget(labelDescricaoFornecedor, 1);
    il->addLayout(cod);

    auto* grupo = new QFrame(pai);
    auto* g = new QGridLayout(grupo);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(1);
    editItemQuantidade = caixaPainel(grupo, "editItemQuantidade", false, 55);
    editItemValorItem = caixaPainel(grupo, "editItemValorItem", true, 80);
    editValorDesconto = caixaPainel(grupo, "editValorDesconto", false, 80);
    editValorAcrescimo = caixaPainel(grupo, "editValorAcrescimo", false, 80);
    editItemValorTotal = caixaPainel(grupo, "editItemValorTotal", true, 90);
    edtDescricaoServico = caixaPainel(grupo, "edtDescricaoServico", false, 16777215);
    edtDescricaoServico->setMaxLength(244);
    editItemAliqICMS = caixaPainel(grupo, "editItemAliqICMS", true);
    editItemAliqIPI = caixaPainel(grupo, "editItemAliqIPI", true);
    editItemAliqICMS_ST = caixaPainel(grupo, "editItemAliqICMS_ST", true);
    editItemValorIPI = caixaPainel(grupo, "editItemValorIPI", true);
    editItemNCM = caixaPainel(grupo, "editItemNCM", true);
    editItemNCM->setMaxLength(8);
    editItemCST = caixaPainel(grupo, "editItemCST", true);
    editItemCST->setMaxLength(3);
    // These six boxes are kept out of sight but in use: EdtCodigoBarraKeyPress fills the rates,
    // NCM and CST from the product, and IncluirItem reads them, with the IPI value, into the new
    // item.
    for (QLineEdit* e : {editItemAliqICMS, editItemAliqIPI, editItemAliqICMS_ST, editItemValorIPI, editItemNCM, editItemCST})
        e->setVisible(false);
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), grupo);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));
    const struct {
        const char* rotulo;
        QWidget* w;
    } campos[] = {{"Quantidade", editItemQuantidade},   {"Preço", editItemValorItem},
                  {"Vl.Desconto", editValorDesconto},   {"Vl.Acréscimo", editValorAcrescimo},
                  {"Valor Total", editItemValorTotal}};
    // Labels go in row 0 and boxes in row 1. The five entries take columns 0 to 4, the service
    // description takes column 5 and the spare width, and the save button takes column 6.
    int col = 0;
    for (const auto& c : campos) {
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), grupo), 0, col);
        g->addWidget(c.w, 1, col);
        ++col;
    }
    g->addWidget(new QLabel(QStringLiteral("Descrição do Serviço"), grupo), 0, col);
    g->addWidget(edtDescricaoServico, 1, col);
    g->setColumnStretch(col, 1);
    g->addWidget(btGravarItem, 1, col + 1);
    il->addWidget(grupo);
    limpaPainelItem();

    connect(EdtCodigoBarra, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { EdtCodigoBarraKeyPress(); }); });
    connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaProdutoClick(); }); });
    connect(btGravarItem, &QPushButton::clicked, this, [this] { RunHandler([this] { btGravarItemClick(); }); });
    // The filter sends the loss of focus of these boxes to eventFilter, where the total is worked
    // out again and the focus is passed on.
    for (QLineEdit* e : {editItemQuantidade, editValorDesconto, editValorAcrescimo, editItemValorItem, editItemValorTotal,
                         edtDescricaoServico})
        e->installEventFilter(this);
}

void TfCadOrdemServico::montaAbas()
{
    // "Contas à Receber": the order's receivables and their payments.
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Contas à Receber"));
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), true);
    // The page may already have a layout; a vertical one is reused, so the grids are added below
    // what it holds.
    auto* aba = tshHistorio->layout() ? qobject_cast<QVBoxLayout*>(tshHistorio->layout()) : new QVBoxLayout(tshHistorio);
    if (!aba) aba = new QVBoxLayout;
    TClientDataSet* rec = DMClient2->cdsLancamento_A_Receber;
    auto* meio = new QHBoxLayout;
    GridVencimentos = new QTableView(tshHistorio);
    GridVencimentos->setObjectName(QStringLiteral("GridVencimentos"));
    GridVencimentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridVencimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(GridVencimentos, rec);
    meio->addWidget(GridVencimentos, 3);
    auto* altera = new QGroupBox(QStringLiteral("Alterar lançamento a receber selecionado"), tshHistorio);
    auto* fl = new QGridLayout(altera);
    const struct {
        const char* rotulo;
        const char* campo;
    } editaveis[] = {{"Vencimento", "DT_VENCIMENTO"}, {"Nº Documento", "NUM_DOCUMENTO"}, {"Tipo do Documento", "ID_TIPO_DOCUMENTO"},
                     {"Valor Parcela", "VALOR"}};
    int linha = 0;
    // The boxes are bound to the receivables dataset, so typing changes the selected instalment in
    // memory. It reaches the database only through sbSalvarAlteacaoVencimentosClick.
    for (const auto& e : editaveis) {
        fl->addWidget(new QLabel(QString::fromUtf8(e.rotulo), altera), linha, 0);
        fl->addWidget(new TDBEdit(rec, QString::fromLatin1(e.campo), altera), linha++, 1);
    }
    sbSalvarAlteacaoVencimentos = new QPushButton(QStringLiteral("Salvar Alterações"), altera);
    sbSalvarAlteacaoVencimentos->setObjectName(QStringLiteral("sbSalvarAlteacaoVencimentos"));
    fl->addWidget(sbSalvarAlteacaoVencimentos, linha, 0, 1, 2);
    meio->addWidget(altera, 1);
    aba->addLayout(meio, 3);
    GridPagamentosVenc = new QTableView(tshHistorio);
    GridPagamentosVenc->setObjectName(QStringLiteral("GridPagamentosVenc"));
    GridPagamentosVenc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(GridPagamentosVenc, DMClient2->cdsLancamento_A_Receber_PG);
    aba->addWidget(GridPagamentosVenc, 1);
    // The columns are chosen again after each reset of the model, since a reset can bring the
    // dataset's full set of columns back.
    connect(GridVencimentos->model(), &QAbstractItemModel::modelReset, this, [this] {
        MostraColunasDaGrade(
            GridVencimentos,
            {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("PARCELA"), QStringLiteral("PARCELA_DE"), QStringLiteral("VALOR"),
             QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("loockupTipoDocumento"), QStringLiteral("DT_ULT_PAGTO"),
             QStringLiteral("TOTAL_PAGO"), QStringLiteral("QTD_PAGTOS"), QStringLiteral("xAntecipado")},
            {{"DT_VENCIMENTO", "Vencimento"}, {"PARCELA", "Parcela"}, {"PARCELA_DE", "De"}, {"VALOR", "Valor"},
             {"NUM_DOCUMENTO", "Nº Documento"}, {"loockupTipoDocumento", "Tipo Documento"}, {"DT_ULT_PAGTO", "Últ. Pagto"},
             {"TOTAL_PAGO", "Total Pago"}, {"QTD_PAGTOS", "Qtd. Pagtos"}, {"xAntecipado", "Antecipado"}});
    });
    connect(GridPagamentosVenc->model(), &QAbstractItemModel::modelReset, this,
            [this] { nfcupom_parcelas::colunasPagamentos(GridPagamentosVenc); });
    if (tshHistorio->layout() != aba) tshHistorio->setLayout(aba);
    // A click on an instalment loads the payments made on it into the lower grid.
    connect(GridVencimentos, &QTableView::clicked, this, [this] { RunHandler([this] { JvDBUltimGrid2CellClick(); }); });
    connect(sbSalvarAlteacaoVencimentos, &QPushButton::clicked, this,
            [this] { RunHandler([this] { sbSalvarAlteacaoVencimentosClick(); }); });

    // The client cheques registered for the order.
    tshChequeCadastrados = new QWidget(PaginaExtra);
    tshChequeCadastrados->setObjectName(QStringLiteral("tshChequeCadastrados"));
    auto* cl = new QVBoxLayout(tshChequeCadastrados);
    GridCheques = new QTableView(tshChequeCadastrados);
    GridCheques->setObjectName(QStringLiteral("GridCheques"));
    GridCheques->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(GridCheques, DMClient->cdsCheque_Externo);
    historico_cliente::ColunasFixas(
        GridCheques, DMClient->cdsCheque_Externo,
        {{"NUM_CHEQUE", "Nº Cheque"}, {"lookupBanco", "Banco"}, {"AGENCIA", "Agência"}, {"NUM_CONTA", "Conta"},
         {"CORRENTISTA", "Correntista"}, {"CPF", "CPF"}, {"CNPJ", "CNPJ"}, {"EMISSAO", "Emissão"},
         {"VENCIMENTO", "Vencimento"}, {"xValor", "Valor"}, {"lookupCliente", "Cliente"}, {"xCH_Repassado", "Repassado"},
         {"xCH_Devolvido", "Devolvido"}, {"xDepositado", "Depositado"}, {"xAntecipado", "Antecipado"}});
    pesquisa_vendas::TitulosInteiros(GridCheques);
    cl->addWidget(GridCheques);
    PaginaExtra->addTab(tshChequeCadastrados, QStringLiteral("Cheques Cadastrados na Ordem de Serviço"));
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) {
        // The page is looked up by its index and compared by pointer, so the handler does not
        // depend on the order of the tabs. Receivables and cheques are queried when their tab is
        // opened, not with each order loaded.
        QWidget* w = PaginaExtra->widget(i);
        RunHandler([this, w] {
            if (w == tshHistorio) tshHistorioShow();
            else if (w == tshChequeCadastrados) tshChequeCadastradosShow();
        });
    });
}

void TfCadOrdemServico::liberaEdicao(bool on)
{
    // The state of pnlCabecalho also serves as the form's test for editing: the focus moves, the
    // Delete key and defineTipoItem ask isEnabled on it. Leaving it out of this list would change
    // those methods too.
    for (QWidget* w : std::initializer_list<QWidget*>{pnlItens, gbCabecalho, pnlCabecalho, sbDescAcresc}) w->setEnabled(on);
    // The page itself stays enabled because a disabled parent disables its children, and the close
    // and reopen buttons must answer while the order is only being viewed.
    tshCadastroExtra->setEnabled(true);
    // The price box accepts typing only when editing is on and the setting PERMITE_EDITAR_PRECO_OS
    // holds "S"; another value or none keeps it read-only.
    editItemValorItem->setReadOnly(!(on && ConfigGerais::Texto(QStringLiteral("PERMITE_EDITAR_PRECO_OS")).trimmed() == QLatin1String("S")));
}

// ====================================================================== show and close

void TfCadOrdemServico::FormShow()
{
    ini_ID_ICMS = LerValorIni(QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini")), QStringLiteral("CupomVenda"),
                              QStringLiteral("ID_ICMS"));
    // Kept for ac_incluirExecute, which writes it into ID_CFOP of a new order. It is read again
    // each time the form is shown, so a change in the file needs no restart.
    ini_ID_CFOP = LerValorIni(QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini")), QStringLiteral("CupomVenda"),
                              QStringLiteral("ID_CFOP"));
    TfFormBase::FormShow();
    cbxCampos->clear();
    cbxCampos->addItems({QStringLiteral("Nome do Cliente"), QStringLiteral("Nome do Vendedor"), QStringLiteral("Nº do Orçamento")});
    // The fields are loaded again at each show, with the second entry, the salesperson's name,
    // selected.
    cbxCampos->setCurrentIndex(1);
    dv::ReabreTabelasFiscais();
    // The active payment forms that are not of note type "S"; those of every company when the setting is "N".
    DMClient->SelectFormaPagamento(SqlFragment(QStringLiteral(" and coalesce(TIPONOTA, '') <> ? and coalesce(ATIVO, 'S') = ?"),
                                               {QStringLiteral("S"), QStringLiteral("S")}),
                                   ConfigGerais::FormasPagamentoDeTodasEmpresas());
    // Replaces the single "Nenhum" entry of montaConsulta and takes the combo and its list of
    // numbers together, which keeps their indexes matched.
    dv::PreencheFiltroVendedor(cboxFiltroVendedor, ListarCampoVendedor);
    // The two lookup boxes are reloaded at the end, after the payment forms were selected above,
    // so that their lists show the rows just read.
    dblID_Vendedor->ReloadList();
    dblID_FormaPagamento->ReloadList();
    BringApplicationToFront();
}

void TfCadOrdemServico::FormClose()
{
    TfFormBase::FormClose();
    // The client lookup is shared through DMClient and is not left open behind this form. The
    // tests cover a data module or dataset that no longer exists when the form closes.
    if (DMClient && DMClient->cdsConsCliente) DMClient->cdsConsCliente->Close();
}

void TfCadOrdemServico::FormKeyDown(int key)
{
    TfFormBase::FormKeyDown(key);
    // The two keys work only while the order is being edited. They call the handlers directly, so
    // the same refusals apply as with the buttons.
    if (!dv::editando(ordemOS())) return;
    if (key == Qt::Key_F11) sbDescAcrescClick();
    else if (key == Qt::Key_F12) sbFecharCupomClick();
}

// ====================================================================== state and client

void TfCadOrdemServico::ImagemValidada()
{
    // Badge and buttons all follow this one flag, so it has to be called whenever the order
    // dataset is read again or changes state.
    const bool f = dv::fechado(ordemOS());
    ImageValidadorOK->setVisible(f);
    ImageValidadorNao->setVisible(!f);
    sbFecharCupom->setVisible(!f);
    sbReabrirCupom->setVisible(f);
}

void TfCadOrdemServico::mostraTaxasForma()
{
    TClientDataSet& f = *DMClient->cdsFormaPagamento;
    // Takes the form chosen in the box, while taxaForma takes the one in the record. Locate moves
    // the cursor of the shared payment form table, and when nothing is found the labels show only
    // their captions.
    const QVariant id = dblID_FormaPagamento->Chave();
    QString d, a;
    if (id.isValid() && f.Active() && f.Locate(QStringLiteral("ID"), id)) {
        d = FormatFloat(QStringLiteral("0.00"), dv::valor(f, "DESCONTO").toDouble());
        a = FormatFloat(QStringLiteral("0.00"), dv::valor(f, "ACRESCIMO").toDouble());
    }
    lblDescontoFP->setText(QStringLiteral("Desconto :%") + d);
    lblAcrescimoFP->setText(QStringLiteral("Acréscimo :%") + a);
}

// The client typed is looked up by its number alone, bound; anything that is not a number
// finds nothing.
static bool localizaClienteOS(const QString& codigo)
{
    // "12a", an empty text or a number too large for an int makes ok false, and the query is not
    // run. On success the client stays current in cdsConsCliente, where the callers read name, VIP
    // and status.
    bool ok = false;
    const int id = codigo.trimmed().toInt(&ok);
    return ok && DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}))
           && !DMClient->cdsConsCliente->IsEmpty();
}

static QString documentoCliente(TClientDataSet& c)
{
    // The CPF is the document shown, except when it holds the filler value tested below; then the
    // CNPJ takes its place.
    const QString cpf = dv::texto(c, "CPF");
    return cpf.trimmed() == QLatin1String("000.000.000-00") ? dv::texto(c, "CNPJ") : cpf;
}

void TfCadOrdemServico::DadosClienteTela()
{
    const QString codigo = DBEditIDCliente->text().trimmed();
    // Without a client that can be found, the name and document of the order shown before are
    // cleared, so they do not stand beside another order.
    if (codigo.isEmpty() || !localizaClienteOS(codigo)) {
        EditNomeCliente->clear();
        editCpfCnpj->clear();
        lblClienteVIP->setVisible(false);
        return;
    }
    TClientDataSet& c = *DMClient->cdsConsCliente;
    // VerificarCamposObrigatorios relies on this flag, so it is read from the client again
    // whenever an order is loaded.
    clienteAtivo_ = dv::texto(c, "ATIVO").trimmed() == QLatin1String("S");
    EditNomeCliente->setText(dv::texto(c, "NOME"));
    editCpfCnpj->setText(documentoCliente(c));
    lblClienteVIP->setVisible(dv::texto(c, "VIP").trimmed() == QLatin1String("S"));
}

void TfCadOrdemServico::aplicaCliente(TClientDataSet& c)
{
    clienteAtivo_ = dv::texto(c, "ATIVO").trimmed() == QLatin1String("S");
    // An inactive client is only announced here and still goes into the order. The refusal comes
    // later, in VerificarCamposObrigatorios, before an item, a save, a discount or a closing.
    if (!clienteAtivo_) ShowMessage(QStringLiteral("Atenção...\rO Cliente esta INATIVO, antes de vender atualize o cadastro."));
    TClientDataSet& o = ordemOS();
    if (dv::editando(o)) {
        dv::define(o, "ID_CLIENTE", dv::texto(c, "ID").toInt());
        const int vendedor = dv::texto(c, "ID_VENDEDOR").toInt();
        // The client's own salesperson is proposed only on a new order and only when one is
        // registered. On an existing order the salesperson already recorded is kept.
        if (o.State() == TDataSetState::dsInsert && vendedor > 0) dv::define(o, "ID_VENDEDOR", vendedor);
    }
    EditNomeCliente->setText(dv::texto(c, "NOME"));
    editCpfCnpj->setText(documentoCliente(c));
    lblClienteVIP->setVisible(dv::texto(c, "VIP").trimmed() == QLatin1String("S"));
    if (pnlCabecalho->isEnabled()) dblID_Vendedor->setFocus();
}

// A client code as typed: a whole number or nothing.
static bool codigoClienteValido(const QString& texto)
{
    // toInt fails on letters and also on digits beyond the int range, so an overlong code is
    // refused like a word.
    bool ok = false;
    texto.trimmed().toInt(&ok);
    return ok;
}

void TfCadOrdemServico::DBEditIDClienteKeyPress()
{
    const QString codigo = DBEditIDCliente->text().trimmed();
    // Tested before UpdateRecordOf, so that a text that is no number is not pushed into the client
    // field of the order.
    if (!codigo.isEmpty() && !codigoClienteValido(codigo)) {
        ShowMessage(QStringLiteral("Atenção...\rCódigo do Cliente não localizado."));
        EditNomeCliente->clear();
        editCpfCnpj->clear();
        if (pnlCabecalho->isEnabled()) DBEditIDCliente->setFocus();
        return;
    }
    if (dv::editando(ordemOS())) UpdateRecordOf(this, &ordemOS());
    if (codigo.isEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\rÉ necessário informar o Código do Cliente."));
        return;
    }
    // When the code is found, cdsConsCliente holds the client that aplicaCliente is given below;
    // the order of the two calls matters.
    if (!localizaClienteOS(codigo)) {
        ShowMessage(QStringLiteral("Atenção...\rCódigo do Cliente não localizado."));
        if (pnlCabecalho->isEnabled()) DBEditIDCliente->setFocus();
        return;
    }
    aplicaCliente(*DMClient->cdsConsCliente);
}

void TfCadOrdemServico::bbLocalizaClienteClick()
{
    if (!dv::ConsultaCliente(this, DBEditIDCliente)) return;
    TClientDataSet& c = *DMClient->cdsConsCliente;
    if (!c.Active() || c.IsEmpty()) {
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    // The search window and the typed code end in the same method, so both give the same warning,
    // salesperson and labels.
    aplicaCliente(c);
}

bool TfCadOrdemServico::VerificarCamposObrigatorios()
{
    // The record takes the typed values only when the client code is a number or empty. With other
    // text it is left alone, and the checks below give the refusal.
    const bool codigoValido = codigoClienteValido(DBEditIDCliente->text()) || DBEditIDCliente->text().trimmed().isEmpty();
    if (codigoValido && dv::editando(ordemOS())) UpdateRecordOf(this, &ordemOS());
    // Returns false so that each check can report and leave in one statement, with the focus on
    // the field to correct.
    auto recusa = [](const QString& m, QWidget* foco) {
        BringApplicationToFront();
        ShowMessage(m);
        if (foco) foco->setFocus();
        return false;
    };
    const QString codigo = DBEditIDCliente->text().trimmed();
    const QString semCliente = QStringLiteral("Atenção... é necessário informar o ID do Cliente.");
    if (codigo.isEmpty()) return recusa(semCliente, DBEditIDCliente);
    // The flag comes from the last client loaded. ac_incluirExecute sets it to true on a new
    // order, where the empty code is what stops the user.
    if (!clienteAtivo_)
        return recusa(QStringLiteral("Atenção... o Cliente esta INATIVO, antes de vender atualize o cadastro."), DBEditIDCliente);
    bool ok = false;
    const int id = codigo.toInt(&ok);
    // The database is asked once more for the code within the current company. The answer is read
    // from sds_Con_2Camadas and not from cdsConsCliente, the dataset that the other lookups of
    // this form use.
    if (!ok || !DMClient->LocalizaCliente_SDS(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}))
        || DMClient->sds_Con_2Camadas->IsEmpty())
        return recusa(QStringLiteral("Atenção.. código do Cliente não localizado."), DBEditIDCliente);
    if (id < 0) return recusa(semCliente, DBEditIDCliente);
    TClientDataSet& ds = ordemOS();
    // A missing field, null, zero and a negative number all count as not chosen, because these
    // fields hold the number of a registered row.
    auto vazio = [&](const char* campo) {
        TField* f = ds.FindField(QString::fromLatin1(campo));
        return !f || f->IsNull() || f->AsInteger() <= 0;
    };
    if (vazio("ID_VENDEDOR"))
        return recusa(RecusaDaEscolha(QStringLiteral("Atenção... é necessário informar o Vendedor(a)."), dblID_Vendedor,
                                      QStringLiteral("ac_cad_vendedor")),
                      dblID_Vendedor);
    if (vazio("ID_FORMAPAGAMENTO"))
        return recusa(RecusaDaEscolha(QStringLiteral("Atenção... é necessário informar a Forma de Pagamento."),
                                      dblID_FormaPagamento, QStringLiteral("ac_pcad_formapagto")),
                      dblID_FormaPagamento);
    TField* orc = ds.FindField(QStringLiteral("NUM_ORCAMENTO"));
    // Zero is a valid estimate number here and only null is refused, so the test vazio, which
    // rejects zero, does not fit.
    if (!orc || orc->IsNull())
        return recusa(QStringLiteral("Atenção... é necessário informar no minimo Zero para o Numero do Orçamento."),
                      DBEditNum_Orcamento);
    return true;
}

// ====================================================================== search and list

void TfCadOrdemServico::rgTipoPesquisaClick()
{
    // The dates and the field search occupy the same row; hiding one set leaves only the inputs
    // that bbLocalizarClick will read.
    const bool periodo = rbPeriodo->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{dtpInicio, dtpFinal}) w->setVisible(periodo);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa}) w->setVisible(!periodo);
}

SqlFragment TfCadOrdemServico::filtros() const
{
    // The salesperson goes as the combo's index together with the parallel list that turns the
    // index into a number.
    return dv::FiltrosLista(QStringLiteral("OS"), cboxFiltro->currentIndex(), cboxFiltroVendedor->currentIndex(), ListarCampoVendedor);
}

void TfCadOrdemServico::bbLocalizarClick()
{
    if (rbPeriodo->isChecked()) {
        // A refused period ends the search before the query, so the list keeps its former rows.
        if (!dv::PeriodoValido(dtpInicio, dtpFinal)) return;
        DMClient2->RelOrdemServico(dtpInicio->date(), dtpFinal->date(), filtros(), true);
    } else {
        const SqlFragment campo = dv::CondicaoDoCampo(colunaDoCampoOS(cbxCampos->currentText()), cboxTipoConsulta, edtPesquisa);
        // A field search passes null dates and false, so it is not tied to the dates in the hidden
        // boxes. The closed and salesperson filters apply in both kinds of search.
        DMClient2->RelOrdemServico(QDate(), QDate(), campo + filtros(), false);
    }
    CalcularRegistrosTela();
}

void TfCadOrdemServico::CalcularRegistrosTela()
{
    TClientDataSet& l = listaOS();
    historico_cliente::TotaisDocumentos t;
    if (l.Active()) {
        // Totaliza works on the grid's own dataset, so the user's row is remembered and restored.
        // If the bookmark no longer holds, the list goes to its first row. With a closed list the
        // totals stay at their initial values.
        TBookmark b = l.GetBookmark();
        t = historico_cliente::Totaliza(&l);
        if (l.BookmarkValid(b)) l.GotoBookmark(b);
        else l.First();
    }
    historico_cliente::MostraTotais(t, lblQtdOS, lblTotalBruto, lblTotalLiquido, lblQtdNaoFechados, lblTotalBrutoNaoFechados,
                                    lblTotalLiquidoNaoFechados);
}

void TfCadOrdemServico::FiltroRapidoOS() { dv::FiltraPorNumero(listaOS(), edtFiltroID); }

void TfCadOrdemServico::sbFiltraIDClick() { FiltroRapidoOS(); }

int TfCadOrdemServico::NumeroListaAtual() const { return dv::NumeroAtual(listaOS()); }

// ====================================================================== totals

void TfCadOrdemServico::SubTotalizaCupomAtual()
{
    // Counts the rows of cdsOrdemServicoItemRel in memory, so the items must have been selected
    // for the current order first. Screen, brutoM_, liquidoM_ and the payment grid all follow from
    // this one pass.
    TClientDataSet& it = itensOS();
    Money subTotal, pecas, custo, troca;
    bool temItens = false;
    if (it.Active()) {
        // The destructor turns the controls on again when the block ends, also if a field access
        // raises halfway, so the grid cannot stay frozen.
        struct Controles {
            TClientDataSet& d;
            ~Controles() { d.EnableControls(); }
        } controles{it};
        it.DisableControls();
        for (it.First(); !it.Eof(); it.Next()) {
            temItens = true;
            const Money q = dv::valor(it, "QUANTIDADE"), preco = dv::valor(it, "PRECO");
            pecas += q;
            // The item as its line is worth: its discount and its surcharge both count (the
            // grid's subtotal), also when a payment form gave it the two.
            subTotal += dv::valor(it, "xSubTotal");
            custo += q.mul(dv::valor(it, "PRECOCUSTO"));
            // A negative quantity is a return. With quantity -2, price 50 and a discount rate of
            // 10, the unit is 50 - 5 = 45 and the line adds -90; after the sign change below the
            // form shows 90 as exchanged.
            if (q < Money()) {
                const Money unit = preco + VendaValores::R2(preco.percent(dv::valor(it, "TAXAACRESCIMO")))
                                   - VendaValores::R2(preco.percent(dv::valor(it, "TAXADESCONTO")));
                troca += q.mul(unit);
            }
        }
        // Leaves the grid on the first item. A caller that wants another row has to locate it
        // after this method.
        it.First();
    }
    troca = -troca;
    subTotal = VendaValores::R2(subTotal);
    custo = VendaValores::R2(custo);
    TClientDataSet& o = ordemOS();
    const Money liquido = dv::MostraResumo(resumo_, lblQtdPecas, o, subTotal, pecas);
    lblTroca->setText(dv::reais(troca));
    // The Money fields are the values that go to the record. The double fields below are copies of
    // the same amounts.
    brutoM_ = subTotal;
    liquidoM_ = liquido;
    trocaM_ = troca;
    vValorBruto = subTotal.toDouble();
    vValorLiquido = liquido.toDouble();
    vValorTroca = troca.toDouble();
    Money margem;
    // Margin is net over cost, less one: net 150 on cost 100 gives 50.00 %. Without a cost the
    // division is skipped and the margin stays zero.
    if (custo > Money()) margem = VendaValores::R2((liquido.div(custo) - Money(1)).mul(Money(100)));
    lblMargem->setText(FormatCurr(QStringLiteral("0.00 %"), margem));
    // Without items or without an open order, -1 is passed instead of an order number, which
    // leaves the payment grid with no rows of an earlier order.
    DMClient2->SelecionaOSPagamentos(temItens && o.Active() && !o.IsEmpty() ? o.FieldByName(QStringLiteral("ID")).AsInteger() : -1);
}

// For callers that save the record themselves or within a unit: item deletion, discount and
// closing. Like GravarTotais below it uses brutoM_ and liquidoM_ as they stand, so
// SubTotalizaCupomAtual has to run first.
bool TfCadOrdemServico::escreveTotais() { return dv::EscreveTotais(ordemOS(), brutoM_, liquidoM_); }

void TfCadOrdemServico::GravarTotais() { dv::GravaTotais(ordemOS(), brutoM_, liquidoM_); }

// ====================================================================== loading and navigation

void TfCadOrdemServico::carregaOS(int id)
{
    // The sequence matters: the badge and the client labels read the order just selected, and the
    // totals need both the order, for its discount, and the items.
    DMClient2->SelecionaOrdemServicoID(id);
    ordemOS().Locate(QStringLiteral("ID"), id);
    ImagemValidada();
    DadosClienteTela();
    DMClient2->SelecionaOrdemServicoItem(id);
    SubTotalizaCupomAtual();
    mostraTaxasForma();
}

void TfCadOrdemServico::recarregaDia(const QDate& data, int id)
{
    // Shows the orders of that one day whatever search was active before, so an order just saved,
    // closed or reopened is in view. Both cursors are then set on the same number.
    DMClient2->RelOrdemServico(data, data, daEmpresa("OS."), true);
    listaOS().Locate(QStringLiteral("ID"), id);
    DMClient2->SelecionaOrdemServicoDia(data, data, daEmpresa(""));
    ordemOS().Locate(QStringLiteral("ID"), id);
}

void TfCadOrdemServico::atualizaAbaVisivel()
{
    QWidget* aba = PaginaExtra->currentWidget();
    if (aba == tshHistorio) tshHistorioShow();
    else if (aba == tshChequeCadastrados) tshChequeCadastradosShow();
    else carregaOS(NumeroListaAtual());
}

// The movement is passed as a member function, so the four navigation actions share one body. On
// the list page only the cursor moves and no order is loaded.
void TfCadOrdemServico::navega(void (TClientDataSet::*mover)())
{
    TClientDataSet& l = listaOS();
    if (!l.Active()) return;
    (l.*mover)();
    if (!NaPaginaCadastro()) return;
    // Loaded before the tab is refreshed, because the receivables and cheques tabs take the order
    // number from DBEditID.
    carregaOS(NumeroListaAtual());
    atualizaAbaVisivel();
}

void TfCadOrdemServico::ac_nav_primeiroExecute() { navega(&TClientDataSet::First); }
void TfCadOrdemServico::ac_nav_anteriorExecute() { navega(&TClientDataSet::Prior); }
void TfCadOrdemServico::ac_nav_proximoExecute() { navega(&TClientDataSet::Next); }
void TfCadOrdemServico::ac_nav_ultimoExecute() { navega(&TClientDataSet::Last); }

void TfCadOrdemServico::GridDblClick()
{
    // The empty list is tested before the base handler, so the form does not change page without
    // an order to show.
    if (!listaOS().Active() || listaOS().IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    TfFormBase::GridDblClick();
    carregaOS(NumeroListaAtual());
}

void TfCadOrdemServico::ac_visualizarExecute()
{
    if (!NaPaginaCadastro() && (!listaOS().Active() || listaOS().IsEmpty())) {
        ShowMessage(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setTabEnabled(0, true);
    // The page in view after the base action decides: the record page loads the list's order, the
    // list page only needs badge and buttons set.
    if (NaPaginaCadastro()) carregaOS(NumeroListaAtual());
    else ImagemValidada();
}

// ====================================================================== new, edit, cancel, save, delete

void TfCadOrdemServico::ac_incluirExecute()
{
    TClientDataSet& ds = ordemOS();
    // An insert needs an open dataset; selecting -1 opens it without loading an existing order.
    if (!ds.Active()) DMClient2->SelecionaOrdemServicoID(-1);
    TfFormBase::ac_incluirExecute();
    // The base action can end without starting an insert, and then nothing on the screen is
    // changed.
    if (ds.State() != TDataSetState::dsInsert) return;
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    liberaEdicao(true);
    lblClienteVIP->setVisible(false);
    ImageValidadorOK->setVisible(false);
    ImageValidadorNao->setVisible(true);
    sbFecharCupom->setVisible(true);
    sbReabrirCupom->setVisible(false);
    // Starting values come before the two lines below, so the CFOP from the INI file and the
    // company of this session are the ones that remain.
    dv::IniciaDocumento(ds, IDUsuario,
                        {"COMISSAO", "TOTICMS", "TOTISS", "TOTPIS", "TOTCOFINS", "TAXAPIS", "TAXACOFINS", "TAXADESCONTO",
                         "TAXAACRESCIMO", "DESCONTO", "ACRESCIMO", "NUM_ORCAMENTO", "ID_ORCAMENTO_TRANSFERIDO"});
    dv::define(ds, "ID_CFOP", ini_ID_CFOP);
    dv::define(ds, "ID_EMPRESA", DMClient->idEmpresa_DM);
    // There is no client yet to be inactive. A missing client is refused by its empty code, with
    // its own message.
    clienteAtivo_ = true;
    EditNomeCliente->clear();
    editCpfCnpj->clear();
    // Selecting the items of the new number takes the former order's items off the grid; the count
    // below then brings the totals and the payment grid to the same state.
    DMClient2->SelecionaOrdemServicoItem(ds.FieldByName(QStringLiteral("ID")).AsInteger());
    SubTotalizaCupomAtual();
    mostraTaxasForma();
    DBEditIDCliente->setFocus();
}

void TfCadOrdemServico::ac_alterarExecute()
{
    // Gives the number to edit, from the record page or from the list, or nothing when there is no
    // order to change.
    const std::optional<int> numero =
        dv::NumeroParaAlterar(NaPaginaCadastro(), ordemOS(), listaOS(), QStringLiteral("Atenção... Nenhum registro a ser alterado."));
    if (!numero) return;
    const int id = *numero;
    // The order is read from the database before the closed test, so one closed at another station
    // since the list was loaded is refused here.
    DMClient2->SelecionaOrdemServicoID(id);
    if (dv::RecusaFechado(ordemOS(), kValidadoAlterar)) return;
    carregaOS(id);
    TfFormBase::ac_alterarExecute();
    // If the base action did not start editing, the panels stay locked.
    if (!dv::editando(ordemOS())) return;
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    liberaEdicao(true);
    DBEditIDCliente->setFocus();
}

void TfCadOrdemServico::ac_cancelarExecute()
{
    // Number, date and presence of items are taken before the base action, since cancelling
    // changes the record these controls show.
    const int mostrado = DBEditID->text().toInt();
    const QDate data = ordemOS().Active() && !ordemOS().IsEmpty() ? ordemOS().FieldByName(QStringLiteral("DATA")).AsDate() : QDate();
    const bool temItens = itensOS().Active() && !itensOS().IsEmpty();
    TfFormBase::ac_cancelarExecute();
    liberaEdicao(false);
    labelDescricaoFornecedor->clear();
    // An order with items has already been written to the database, because IncluirItem stores the
    // order before its first item. It is read back with the other orders of its day and located
    // again.
    if (temItens && data.isValid()) {
        DMClient2->SelecionaOrdemServicoDia(data, data, daEmpresa(""));
        ordemOS().Locate(QStringLiteral("ID"), mostrado);
    }
    ImagemValidada();
}

void TfCadOrdemServico::ac_salvarExecute()
{
    TClientDataSet& ds = ordemOS();
    if (!VerificarCamposObrigatorios()) return;
    // Recounted after the checks, so the totals stored below follow the items and the header as
    // they stand at the save.
    SubTotalizaCupomAtual();
    // A closed order keeps the totals it was closed with; only an open one takes the recounted
    // values.
    if (!dv::fechado(ds)) {
        ds.FieldByName(QStringLiteral("TOTALBRUTO")).SetAsMoney(brutoM_);
        ds.FieldByName(QStringLiteral("TOTALLIQUIDO")).SetAsMoney(liquidoM_);
    }
    dv::ProgressoSalvar progresso(QStringLiteral("Aguarde... salvando ordem de serviço."));
    // Taken before the save, as recarregaDia needs them afterwards to find the order again.
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    const QDate data = ds.FieldByName(QStringLiteral("DATA")).AsDate();
    TfFormBase::ac_salvarExecute();
    if (dv::editando(ds)) return;  // refused: the order stays as typed
    liberaEdicao(false);
    progresso.Passo(QStringLiteral("Atualizando Dados..."));
    ImagemValidada();
    recarregaDia(data, id);
    progresso.Passo(QStringLiteral("Calcula registro tela..."));
    CalcularRegistrosTela();
    // Places the list on the saved order once the totals have been counted, so that viewing or
    // navigating starts from it.
    listaOS().Locate(QStringLiteral("ID"), id);
    labelDescricaoFornecedor->clear();
}

void TfCadOrdemServico::ac_excluirExecute()
{
    if (!listaOS().Active() || listaOS().IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção... Nenhum registro a ser Excluido."));
        return;
    }
    const QString validado = QStringLiteral("Atenção... Ordem de Serviço válidado, não pode ser excluido.");
    // The list row gives a quick refusal without a query.
    if (dv::RecusaFechado(listaOS(), validado)) return;
    carregaOS(NumeroListaAtual());
    // The order as just read decides, not the list row, which another station may have closed since.
    if (dv::RecusaFechado(ordemOS(), validado)) {
        // Repeats the search so the list shows that the order has been closed.
        bbLocalizarClick();
        return;
    }
    TfFormBase::ac_excluirExecute();
    bbLocalizarClick();
}

bool TfCadOrdemServico::ExcluiDependentes()
{
    // The order's items and payment lines go with it, in the deletion's transaction.
    TClientDataSet& o = ordemOS();
    // The values stand in the order of the placeholders, number and then company, and serve the
    // lock and both deletions.
    const QVariantList chave{o.FieldByName(QStringLiteral("ID")).Value(), o.FieldByName(QStringLiteral("ID_EMPRESA")).Value()};
    // Only an order still open in the database is deleted: the row is taken (locked) under that
    // condition first; one closed at another station meanwhile leaves everything as it was.
    try {
        // The coalesce makes a null VALIDADO count as open, so such an order can be deleted, while
        // an upper or lower case "s" blocks it.
        if (!TomaRegistro::TomaUm(DMServer->Conexao(), QStringLiteral("ORDEMSERVICO"), QStringLiteral("VALIDADO"),
                                  QStringLiteral("ID = ? and ID_EMPRESA = ? and coalesce(upper(VALIDADO), 'N') <> 'S'"), chave)) {
            BringApplicationToFront();
            ShowMessage(TomaRegistro::TextoRegistroAlterado());
            return false;
        }
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Excluir Ordem de Serviço"), e.message());
        return false;
    }
    // The && stops at the first failure: if the items cannot be deleted the payments are not
    // tried, and the false result reports the failure to the caller.
    return DMClient2->Executa(QStringLiteral("delete from ORDEMSERVICOITEM where IDOS = ? and ID_EMPRESA = ?"), chave,
                              QStringLiteral("Excluir Itens da Ordem de Serviço"))
        && DMClient2->Executa(QStringLiteral("delete from OSPAGAMENTO where IDOS = ? and ID_EMPRESA = ?"), chave,
                              QStringLiteral("Excluir Pagamentos da Ordem de Serviço"));
}

// ====================================================================== items

bool TfCadOrdemServico::recusaFechado(const QString& mensagem) { return dv::RecusaFechado(ordemOS(), mensagem, true); }

Money TfCadOrdemServico::taxaForma(const char* campo)
{
    TClientDataSet& f = *DMClient->cdsFormaPagamento;
    // Uses the form stored in the order, not the one on display in the box. Without an order,
    // without a form or when the form is not in the loaded table, the rate is zero and the price
    // stays unchanged.
    const QVariant id = ordemOS().Active() ? ordemOS().FieldByName(QStringLiteral("ID_FORMAPAGAMENTO")).Value() : QVariant();
    if (!id.isValid() || id.isNull() || !f.Active() || !f.Locate(QStringLiteral("ID"), id)) return Money();
    return dv::valor(f, campo);
}

Money TfCadOrdemServico::caixa(QLineEdit* e) const
{
    // The item boxes hold quantities, unit prices and rates of up to four decimals.
    return ValorDigitado(e->text(), 4);
}

Money TfCadOrdemServico::totalDoPainel() const
{
    bool ok = false;
    const int q = editItemQuantidade->text().trimmed().toInt(&ok);
    // Discount and surcharge are amounts per unit: 3 units at 100 with 10 off and 5 added give 3 x
    // 95 = 285. A quantity that is not a whole number counts as zero, so the total shows as zero.
    return Money(ok ? q : 0).mul(caixa(editItemValorItem) - caixa(editValorDesconto) + caixa(editValorAcrescimo));
}

void TfCadOrdemServico::limpaPainelItem()
{
    EdtCodigoBarra->clear();
    // A new line starts with one unit, so a service can be saved without touching the quantity.
    editItemQuantidade->setText(QStringLiteral("1"));
    edtDescricaoServico->clear();
    for (QLineEdit* e : {editItemValorItem, editValorDesconto, editValorAcrescimo, editItemValorTotal, editItemValorIPI})
        poeCaixa(e, Money());
    editItemNCM->setText(QStringLiteral("00000000"));
    editItemCST->setText(QStringLiteral("000"));
}

void TfCadOrdemServico::normalizaNCM()
{
    QString n = editItemNCM->text().trimmed();
    if (n.isEmpty()) n = QStringLiteral("0");
    bool ok = false;
    const qlonglong v = n.toLongLong(&ok);
    // Pads with zeros to eight digits: "1234567" becomes "01234567" and an empty box "00000000". A
    // text that is not a number stays as typed.
    editItemNCM->setText(ok ? QStringLiteral("%1").arg(v, 8, 10, QLatin1Char('0')) : n);
}

// The product of the current company with that bar code, in cdsConsProduto (bound values).
bool TfCadOrdemServico::localizaServico(const QString& barra)
{
    // Looks only at company and bar code. Whether the product is a service is left to the callers,
    // so they can tell an unknown code from one that belongs to a product.
    SqlFragment f;
    f.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    f.andWhere(QStringLiteral("P.CODBAR = ?"), barra);
    return DMClient->LocalizaProdutoEmpresa(f) && !DMClient->cdsConsProduto->IsEmpty();
}

bool TfCadOrdemServico::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && isVisible()) {
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        // Only a move by Tab, Shift+Tab or the mouse counts. The message that
        // editItemQuantidadeExit may show takes the focus for another reason, as does setFocus in
        // code, so neither starts the check again.
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason) {
            if (o == editItemQuantidade || o == editValorDesconto || o == editValorAcrescimo || o == editItemValorItem)
                RunHandler([this] { editItemQuantidadeExit(); });
            else if (o == editItemValorTotal) RunHandler([this] { editItemValorTotalExit(); });
            else if (o == edtDescricaoServico) btGravarItem->setFocus();
        }
    }
    // The event still goes on to the base, so the box finishes its own loss of focus.
    return TfFormBase::eventFilter(o, e);
}

void TfCadOrdemServico::EdtCodigoBarraKeyPress()
{
    const QString barra = EdtCodigoBarra->text().trimmed();
    if (barra.isEmpty()) return;
    // The header has to be complete before an item is priced: the rates come from the order's
    // payment form and the discount can depend on its client.
    if (!VerificarCamposObrigatorios()) return;
    if (!localizaServico(barra)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... código de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    TClientDataSet& p = *DMClient->cdsConsProduto;
    if (dv::texto(p, "SERVICO").trimmed().toUpper() != QLatin1String("S")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... código de barra está definido como \"PRODUTO\"."));
        EdtCodigoBarra->setFocus();
        return;
    }
    labelDescricaoFornecedor->setText(QStringLiteral("Serviço: ") + dv::texto(p, "DESCRICAOECF").trimmed());
    const Money preco = dv::valor(p, "PRVENDA");
    // The payment form's discount and surcharge on the sale price; a VIP client's class
    // discount of the product in place of the form's.
    Money desconto = preco.percent(taxaForma("DESCONTO"));
    TClientDataSet& cli = *DMClient->cdsConsCliente;
    // The client is looked up again so that cdsConsCliente holds the client of this order and not
    // the last one searched elsewhere.
    if (localizaClienteOS(DBEditIDCliente->text()) && dv::texto(cli, "VIP").trimmed() == QLatin1String("S")) {
        // For a VIP client the payment form's discount is dropped first. If no discount is found
        // for the product and class, the item goes without one. With price 200 and a class
        // discount of 10 the amount is 200 / 100 x 10 = 20.
        desconto = Money();
        const int classe = dv::texto(cli, "ID_DESCONTO_VIP").toInt();
        if (DMClient2->SelecionarDescontoVIPProdDescontoID(dv::texto(p, "ID").toInt(), classe)
            && !DMClient2->cdsConsProdutoDescontoVIP->IsEmpty())
            desconto = preco.div(Money(100)).mul(dv::valor(*DMClient2->cdsConsProdutoDescontoVIP, "DESCONTO"));
    }
    poeCaixa(editValorDesconto, desconto);
    // The surcharge of the payment form applies to VIP clients as well; only the discount is
    // replaced.
    poeCaixa(editValorAcrescimo, preco.percent(taxaForma("ACRESCIMO")));
    poeCaixa(editItemValorItem, preco);
    poeCaixa(editItemAliqICMS, dv::valor(p, "PORCICMS"));
    // NCM_SH_1 is preferred and NCM_SH used when it is empty. The dots are removed because the
    // item stores digits only: "1234.56.78" becomes "12345678".
    QString ncm = dv::texto(p, "NCM_SH_1");
    if (ncm.isEmpty()) ncm = dv::texto(p, "NCM_SH");
    editItemNCM->setText(ncm.remove(QLatin1Char('.')));
    editItemCST->setText(dv::texto(p, "CST"));
    poeCaixa(editItemAliqIPI, dv::valor(p, "TAXA_IPI"));
    poeCaixa(editItemAliqICMS_ST, dv::valor(p, "TAXA_ICMS_ST"));
    editItemQuantidade->setText(QStringLiteral("1"));
    // Comes after the quantity and the price boxes are set, since totalDoPainel reads its numbers
    // from them.
    poeCaixa(editItemValorTotal, totalDoPainel());
    editItemQuantidade->setFocus();
}

void TfCadOrdemServico::bbLocalizaProdutoClick()
{
    if (recusaFechado(QStringLiteral("Atenção...\rOrdem de Serviço válidado, não pode ser alterado."))) return;
    bool confirmou = false;
    {
        // The window lives only inside this block. What is kept is its confirmation; the chosen
        // product is read from cdsConsProduto.
        TfConsultaProduto consulta(this);
        consulta.bSomenteServicos = true;
        Dialogs().ShowModal(&consulta);
        confirmou = consulta.Confirmou;
    }
    TClientDataSet& p = *DMClient->cdsConsProduto;
    if (confirmou && p.Active() && !p.IsEmpty()) {
        labelDescricaoFornecedor->setText(QStringLiteral("Fornecedor: ") + dv::texto(p, "NOMEFANTASIA"));
        // The code is only placed in the box with the focus on it. Pricing and the service check
        // run when the user presses Enter, as with a typed code.
        EdtCodigoBarra->setText(dv::texto(p, "CODBAR"));
        EdtCodigoBarra->setFocus();
    } else if (confirmou) {
        EdtCodigoBarra->clear();
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
    } else {
        EdtCodigoBarra->setFocus();
    }
}

bool TfCadOrdemServico::editItemQuantidadeExit()
{
    // Leaving any of the amount boxes also brings the hidden NCM to its stored width.
    normalizaNCM();
    const Money total = totalDoPainel();
    poeCaixa(editItemValorTotal, total);
    // The box already shows the new total when the test is made. A total of zero or less is
    // refused with the same message, and the focus returns to the quantity.
    if (caixa(editValorDesconto) >= total || total <= Money()) {
        ShowMessage(QStringLiteral("Atenção... o valor do Desconto não pode ser maior ou igual ao Valor Total."));
        editItemQuantidade->setFocus();
        return false;
    }
    return true;
}

void TfCadOrdemServico::editItemValorTotalExit() { edtDescricaoServico->setFocus(); }

void TfCadOrdemServico::btGravarItemClick()
{
    // Blocks a second click while the item is being written, which could add the same item twice.
    btGravarItem->setEnabled(false);
    struct Reabilita {
        QPushButton* b;
        // The button comes back through the destructor, so the refusal, the normal end and an
        // exception all leave it usable.
        ~Reabilita() { b->setEnabled(true); }
    } reabilita{btGravarItem};
    if (recusaFechado(QStringLiteral("Atenção... Cupom válidado, não pode ser alterado."))) return;
    IncluirItem();
}

void TfCadOrdemServico::IncluirItem()
{
    const QString barra = EdtCodigoBarra->text().trimmed();
    if (barra.isEmpty()) return;
    if (!VerificarCamposObrigatorios()) return;
    // The product is searched again: the code may have been changed since Enter was pressed, and
    // cdsConsProduto is shared with the search window. The fields stored below come from this row.
    if (!localizaServico(barra)) {
        ShowMessage(QStringLiteral("Atenção... código de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    TClientDataSet& p = *DMClient->cdsConsProduto;
    // Only services are items of an order.
    if (dv::texto(p, "SERVICO").trimmed().toUpper() != QLatin1String("S")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... código de barra está definido como \"PRODUTO\"."));
        EdtCodigoBarra->setFocus();
        return;
    }
    labelDescricaoFornecedor->setText(QStringLiteral("Fornecedor: ") + dv::texto(p, "NOMEFANTASIA"));
    if (dv::valor(p, "PRVENDA") <= Money()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... o Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."));
        editItemQuantidade->setText(QStringLiteral("1"));
        return;
    }
    bool ok = false;
    const int quantidade = editItemQuantidade->text().trimmed().toInt(&ok);
    // Only zero and non-numbers are refused. A negative quantity goes through and is counted as a
    // return by SubTotalizaCupomAtual.
    if (!ok || quantidade == 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rNão é permitido Quantidade zero (0) ou uma Letra."));
        editItemQuantidade->setFocus();
        return;
    }
    TClientDataSet& o = ordemOS();
    const int idOS = o.FieldByName(QStringLiteral("ID")).AsInteger();
    // Items are numbered within their order. The number read here serves twice: n + 1 becomes the
    // new item's ID, and n equal to 0 tells the next step that this is the order's first item.
    const int n = DMClient2->SelecionaOrdemServicoItemMax(idOS);
    // The order's first write and the item go in one transaction, the order taken in it.
    TTransacao transacao(DMServer);
    // The order exists in the database before its first item; an item goes only into an order
    // still open in the database, not as this form read it: one closed at another station gets none.
    switch (dv::IniciaGravacaoItem(this, transacao, o, n == 0, QStringLiteral("ORDEMSERVICO"),
                                   QStringLiteral("ID = ? and ID_EMPRESA = ? and coalesce(upper(VALIDADO), 'N') <> 'S'"),
                                   {idOS, DMClient->idEmpresa_DM})) {
    case dv::TomadaItem::Livre:
        break;
    case dv::TomadaItem::AlteradoFora:
        // The order no longer meets the condition, so it is read again and the form shows its
        // present state instead of the one the user was editing.
        carregaOS(idOS);
        return;
    case dv::TomadaItem::Falhou:
        return;
    }
    // Price and amounts come from the boxes, not from the product, so a price or discount changed
    // by the user is what gets stored.
    const Money preco = caixa(editItemValorItem), desconto = caixa(editValorDesconto), acrescimo = caixa(editValorAcrescimo);
    const Money q(quantidade);
    const Money total = caixa(editItemValorTotal);
    // The rate is the line's amount over the line's price: 3 units at 80 with 20 off give 60 / 240
    // x 100 = 25. A zero price returns zero before the division is reached.
    auto taxa = [&](const Money& v) { return preco.isZero() ? Money() : VendaValores::R2(q.mul(v).div(q.mul(preco)).mul(Money(100))); };
    DMClient2->SelecionaOrdemServicoItemID_OS(idOS);
    TClientDataSet& item = *DMClient2->cdsOrdemServicoItem;
    // A copy of the dataset's pending changes from before the new row, handed to
    // ConcluiGravacaoItem together with the dataset.
    const TClientDataSet::ChangeLogState antes = item.SaveChangeLog();
    item.Append();
    auto poe = [&](const char* c, const QVariant& v) { item.FieldByName(QString::fromLatin1(c)).SetValue(v); };
    auto poeM = [&](const char* c, const Money& v) { item.FieldByName(QString::fromLatin1(c)).SetAsMoney(v); };
    poe("ID", n + 1);
    poe("ID_EMPRESA", DMClient->idEmpresa_DM);
    poe("IDOS", idOS);
    poe("ID_PRODUTO", dv::texto(p, "ID").toInt());
    poeM("PRECO", preco);
    poeM("PRECOCUSTO", dv::valor(p, "PRCUSTO"));
    poe("QUANTIDADE", quantidade);
    poeM("TAXADESCONTO", taxa(desconto));
    // The box holds the discount of one unit and the column the discount of the line: 10 off on 3
    // units is stored as 30. The surcharge below follows the same rule.
    poeM("VALORDESCONTO", q.mul(desconto));
    poeM("TAXAACRESCIMO", taxa(acrescimo));
    poeM("VALORACRESCIMO", q.mul(acrescimo));
    poeM("VALORTOTAL", total);
    poeM("ICMS", caixa(editItemAliqICMS));
    poeM("IPI", caixa(editItemAliqIPI));
    poeM("TAXA_ICMS_ST", caixa(editItemAliqICMS_ST));
    poe("CST", editItemCST->text().trimmed());
    poe("NCM", editItemNCM->text().trimmed());
    poeM("BASE_ICMS", total);
    // The line total is the tax base, so 285 at a rate of 18 gives 51.30.
    poeM("VALOR_ICMS", total.mul(caixa(editItemAliqICMS)).div(Money(100)));
    poeM("VALOR_IPI", caixa(editItemValorIPI));
    // Written as zero so that the columns do not stay null in the new row.
    for (const char* c : {"ISS", "PIS", "COFINS", "VALOR_ISS", "VALOR_PIS", "VALOR_COFINS", "VALOR_ICMS_ST"}) poeM(c, Money());
    poe("DESCRICAOSERVICO", edtDescricaoServico->text());
    // A new item starts as a service. defineTipoItem can change it to 2, the revision that the
    // grid paints red.
    poe("TIPOITEM", 1);
    if (!dv::ConcluiGravacaoItem(transacao, item, antes)) return;
    // The row was written through cdsOrdemServicoItem, while grid and totals use
    // cdsOrdemServicoItemRel. That one is read again first, then counted, and only then are the
    // order's totals stored.
    DMClient2->SelecionaOrdemServicoItem(idOS);
    SubTotalizaCupomAtual();
    GravarTotais();
    limpaPainelItem();
    EdtCodigoBarra->setFocus();
}

void TfCadOrdemServico::GridItensKeyDown(int key)
{
    if (key != Qt::Key_Delete) return;
    // An enabled header means that the order is being edited; in viewing mode the Delete key does
    // nothing.
    if (!pnlCabecalho->isEnabled()) return;
    if (recusaFechado(kValidadoAlterar)) return;
    // The item, its audit row and the stored totals go in one unit.
    const bool excluiu = dv::ExcluiItemAtual(
        ordemOS(), itensOS(), "IDOS", QStringLiteral("Auxiliar Excluir Item Ordem de Serviço"),
        [this](int item, int id) { return DMClient2->ExcluirRegOrdemServicoItem(item, id, IDUsuario); },
        [this](int id) { DMClient2->SelecionaOrdemServicoItem(id); SubTotalizaCupomAtual(); },
        [this] { return escreveTotais(); });
    // The supplier or service text is cleared only when an item was really removed.
    if (excluiu) labelDescricaoFornecedor->clear();
}

void TfCadOrdemServico::defineTipoItem(int tipo)
{
    // The menu works on the order of the record page, or on the list's current order when that
    // page is not in view.
    const int id = NaPaginaCadastro() && ordemOS().Active() && !ordemOS().IsEmpty()
                       ? ordemOS().FieldByName(QStringLiteral("ID")).AsInteger()
                       : NumeroListaAtual();
    // Read from the database before the closed test, so an order closed at another station is
    // noticed.
    DMClient2->SelecionaOrdemServicoID(id);
    if (dv::RecusaFechado(ordemOS(), kValidadoAlterar)) return;
    // The order dataset was just selected again, so it is put back into editing when the header is
    // open for it.
    if (dv::editando(ordemOS()) || pnlCabecalho->isEnabled()) ordemOS().Edit();
    TClientDataSet& it = itensOS();
    if (!it.Active() || it.IsEmpty()) return;
    // The keys are taken before the update, because selecting the items again moves the cursor;
    // item and os are needed after it.
    const int item = dv::texto(it, "ID").toInt(), os = dv::texto(it, "IDOS").toInt(), produto = dv::texto(it, "ID_PRODUTO").toInt();
    const int empresa = dv::texto(it, "ID_EMPRESA").toInt();
    const bool ok = tipo == 2 ? DMClient2->DefinirItemComoRevisao(item, os, empresa, produto)
                              : DMClient2->DefinirItemComoServico(item, os, empresa, produto);
    if (!ok) {
        ShowMessage(QStringLiteral("Atenção... Nenhum registro foi alterado."));
        return;
    }
    DMClient2->SelecionaOrdemServicoItem(os);
    // Returns the grid to the changed item, so the user sees its new colour and can go on from
    // there.
    it.Locate(QStringLiteral("ID"), item);
    ShowMessage(tipo == 2 ? QStringLiteral("Item definido como Revisão com sucesso!")
                          : QStringLiteral("Item definido como Serviço com sucesso!"));
}

void TfCadOrdemServico::acRevisaoExecute() { defineTipoItem(2); }
void TfCadOrdemServico::acServicoExecute() { defineTipoItem(1); }

// ====================================================================== order discount or surcharge

void TfCadOrdemServico::sbDescAcrescClick()
{
    if (recusaFechado(kValidadoAlterar)) return;
    if (!VerificarCamposObrigatorios()) return;
    // Without a positive sum of items there is nothing to take a discount or surcharge from.
    if (brutoM_ <= Money()) {
        ShowMessage(QStringLiteral("Atenção... sub-total da Ordem de Serviço menor ou igual a Zero (0) ."));
        return;
    }
    TFDescontoAcrescimo dialogo(this);
    Dialogs().ShowModal(&dialogo);
    if (!dialogo.confirmou) return;
    // The position in the operation list is itself the operation code passed on, so the entries of
    // that box must keep their order.
    DescontoAcrescimo(dialogo.ComboOperacao->currentIndex(), dialogo.Valor());
}

void TfCadOrdemServico::DescontoAcrescimo(int operacao, const Money& v)
{
    // The base is the sum of the items before the order's own discount, so a second discount does
    // not build on the first.
    const Money base = brutoM_;
    VendaValores::TDescontoAcrescimo r;
    // A refused value keeps the discount or surcharge the document had.
    if (!VendaValores::DescontoAcrescimoDoSubTotal(operacao, v, base, r)) return;
    vDesconto = r.desconto.toDouble();
    vAcrescimo = r.acrescimo.toDouble();
    porcDesconto = r.taxaDesconto.toDouble();
    porcAcrescimo = r.taxaAcrescimo.toDouble();
    // Recount and totals are passed as functions, so the routine that stores the discount can run
    // them as part of its own work.
    VendaValores::GravaDescontoAcrescimo(ordemOS(), r, [this] { SubTotalizaCupomAtual(); }, [this] { return escreveTotais(); });
}

// ====================================================================== closing

namespace {

FechamentoOS::Auditoria auditoriaOS(int usuario)
{
    // The user is captured by value because the function is stored in the closing or reopening
    // data and called later from there.
    return [usuario](const QString& acao, const QString& tabela, const QString& texto) {
        // Raises, nothing shown, when the row cannot be written: the unit rolls back and says so.
        GravaLogDaUnidade(usuario, acao, tabela, Clock::Now(), texto);
        return true;
    };
}

const QString kCaixaFechadoOS = QStringLiteral(
    "Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\r(Para efetuar este procedimento o mesmo tem que ser "
    "aberto ou reaberto.)");

}  // namespace

void TfCadOrdemServico::sbFecharCupomClick()
{
    TClientDataSet& o = ordemOS();
    if (!o.Active() || o.IsEmpty()) return;
    // The cash day tested is that of the order's date, not of today, so an order from an earlier
    // day depends on the cash of that day.
    const QDate data = o.FieldByName(QStringLiteral("DATA")).AsDate();
    const bool abrirCaixaAutomatico =
        ConfigGerais::Texto(QStringLiteral("UTILIZA_CAIXA_TESOURARIA")).trimmed() == QLatin1String("N");
    // 1. The user's cash day of the order's date, only read: a day still to be opened
    // automatically is opened by the closing's unit, with the rest.
    bool caixaAceita = false;
    try {
        caixaAceita = FechamentoCupom::CaixaAceitaVenda(DMServer->Conexao(), DMClient->idEmpresa_DM, IDUsuario, data,
                                                        abrirCaixaAutomatico);
    } catch (const EKorva& e) {
        BringApplicationToFront();
        TDMClientBase::MostraErroSQL(QStringLiteral("Retorno Caixa Fechado ou Aberto "), e.message());
        return;
    }
    if (!caixaAceita) {
        painelOS(this, kCaixaFechadoOS, QStringLiteral("Modulo - CAIXA TESOURARIA"));
        return;
    }
    // 2.
    if (recusaFechado(kValidadoAlterar)) return;
    // 3. The totals go into the record; the closing's unit stores them.
    if (!VerificarCamposObrigatorios()) return;
    // Counts the items once more before the totals are written, so the payment window works with
    // amounts that match the rows on the screen.
    SubTotalizaCupomAtual();
    escreveTotais();
    const int id = o.FieldByName(QStringLiteral("ID")).AsInteger();
    const int idCliente = o.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    const int idVendedor = o.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    const int idForma = o.FieldByName(QStringLiteral("ID_FORMAPAGAMENTO")).AsInteger();
    FechamentoCupom::FormaPagamento forma;
    try {
        forma = FechamentoCupom::LeFormaPagamento(DMServer->Conexao(), idForma);
    } catch (const EKorva& e) {
        ShowMessage(ErroBanco::ParaUsuario(e));
        return;
    }

    // Everything that can refuse the closing is checked before the payment step.
    FechamentoOS::Fechamento f;
    f.planoContaOS = DMClient->RetornaIDFixoPlanoConta_OS();             // says why and stops when missing
    f.planoContaPrazo = DMClient2->RetornaIDFixoPlanoConta_OS_A_Prazo();
    if (forma.geraCrediario && forma.qtdParcelas > 0) {
        QList<ParcelasVenda::Parcela> prova;
        QString erro;
        // A trial run: the instalments are generated over an amount equal to their number, for
        // example 3 for three instalments, and then discarded. It brings out a refusal of the
        // calculation type before the user fills in the payments.
        if (!ParcelasVenda::Gera(Money(forma.qtdParcelas), forma.qtdParcelas, forma.formaCalculo, data, prova, erro)) {
            BringApplicationToFront();
            ShowMessage(erro);
            return;
        }
    }

    // 4. The payment lines, collected only.
    {
        TfNFCupomEfetuaPagamento pagamento(this);
        pagamento.bSomenteColetar = true;
        pagamento.dsTabMaster = &o;
        pagamento.dsTabPagamentos = &pagamentosOS();
        pagamento.iID_FormaPagamento = idForma;
        pagamento.bTodos_TipoPagamento = forma.todosTipos;
        pagamento.IdVenda = id;
        pagamento.sID = QStringLiteral("IDOS");
        // The gross total goes in with surcharge and discount beside it, not the net amount.
        pagamento.TotalVenda = dv::valor(o, "TOTALBRUTO");
        pagamento.Acrescimo = dv::valor(o, "ACRESCIMO");
        pagamento.Desconto = dv::valor(o, "DESCONTO");
        pagamento.bFormaPagto_GerarContasReceber = forma.geraCrediario;
        Dialogs().ShowModal(&pagamento);
        // Up to here the database has received nothing from the closing, so leaving is enough to
        // cancel it.
        if (pagamento.CupomCancelado) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção... Operação de Fechamento Cancelada."));
            return;
        }
        // The collected lines, the change and the amount to receive are copied inside this block,
        // because the window is destroyed at its end.
        for (const auto& l : pagamento.LinhasColetadas) f.pagamentos << FechamentoCupom::LeLinha(DMServer->Conexao(), l.idTipo, l.valor);
        f.troco = pagamento.Troco();
        f.totalAReceber = pagamento.TotalReceber();
    }
    f.idOS = id;
    f.idEmpresa = DMClient->idEmpresa_DM;
    f.idUsuario = IDUsuario;
    f.idCliente = idCliente;
    f.idVendedor = idVendedor;
    f.data = data;
    f.agora = Clock::Now();
    f.geraCrediario = forma.geraCrediario;
    f.qtdParcelas = forma.qtdParcelas;
    f.formaCalculo = forma.formaCalculo;
    f.abrirCaixaAutomatico = abrirCaixaAutomatico;
    f.audita = auditoriaOS(IDUsuario);
    // The setting chooses the description handed to the closing: the services and their texts, or
    // one fixed phrase.
    if (ConfigGerais::Texto(QStringLiteral("SALVAR_DESCR_OS_CAIXA")).trimmed() == QLatin1String("S")) {
        QString d;
        TClientDataSet& it = itensOS();
        if (it.Active())
            for (it.First(); !it.Eof(); it.Next())
                d = QLatin1Char(' ') + d + dv::texto(it, "DESCRICAOECF").trimmed() + QStringLiteral(" - ") + dv::texto(it, "DESCRICAOSERVICO");
        f.descricao = d;
    } else {
        f.descricao = QStringLiteral("ORDEM DE SERVIÇO");
    }

    // The client cheques, collected.
    const FechamentoCupom::Somas somas = FechamentoCupom::SomaPagamentos(f.pagamentos);
    // The cheque window opens only when part of the payment is in cheques. Cancelling it cancels
    // the closing, still before anything is written.
    if (somas.cheques > Money()) {
        if (!dv::ColetaCheques(this, 0, id, idCliente, idVendedor, IDUsuario, EditNomeCliente->text(), somas.cheques, f.cheques)) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção... Operação de Fechamento Cancelada."));
            return;
        }
    }

    // One unit: the order's pending edits and totals, then the whole closing (the cash day
    // opened on the way included). A failure anywhere commits nothing and leaves the edits in
    // the form, with one message.
    if (dv::editando(o)) {
        // Text still in the boxes is taken into the record before Post, so the last field typed is
        // part of what is stored.
        UpdateRecordOf(this, &o);
        o.Post();
    }
    // Saved after Post, so it contains the user's pending edits. Restoring it after a failure
    // makes them pending again, although ApplyUpdates may already have processed them.
    const TClientDataSet::ChangeLogState antes = o.SaveChangeLog();
    QString erro;
    bool falhou = false;
    try {
        TTransacao t(DMServer);
        // Zero errors are tolerated, so one refused row stops the closing before Fecha runs.
        if (o.HasChanges() && o.ApplyUpdates(0) > 0) {
            // The reconcile handler has told the user.
            t.Rollback();
            falhou = true;
        } else {
            // Uses the connection on which the transaction was opened, so the order's edits and
            // the closing are committed together.
            FechamentoOS::Fecha(DMServer->Conexao(), f);
            t.Commit();
        }
    } catch (const FechamentoOS::ERecusa& e) {
        // Caught before the general EKorva, so the closing's own refusal is shown in its own
        // words, without the sentence added to other errors.
        erro = e.message();
    } catch (const EKorva& e) {
        erro = QStringLiteral("Atenção...\rA Ordem de Serviço não foi fechada: nada foi gravado.\r") + ErroBanco::ParaUsuario(e);
    }
    if (falhou || !erro.isEmpty()) {
        // Back to editing the order with the edits it had.
        o.RestoreChangeLog(antes);
        // Editing resumes only on an order that is still open; otherwise the panels are left as
        // they are.
        if (o.Active() && !o.IsEmpty() && !dv::fechado(o)) {
            o.Edit();
            liberaEdicao(true);
        }
        if (!erro.isEmpty()) {
            BringApplicationToFront();
            ShowMessage(erro);
        }
        return;
    }
    // Only a committed closing reaches this point. The order is then read back, so badge, totals
    // and actions reflect the stored state and not the one in memory.
    liberaEdicao(false);
    recarregaDia(data, id);
    carregaOS(id);
    CalcularRegistrosTela();
    AtualizaAcoes();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Ordem de Serviço Gravado e Fechado com sucesso."));
}

// ====================================================================== reopening

bool TfCadOrdemServico::DesvalidarOS()
{
    const TClientDataSet& o = ordemOS();
    // An order that is not loaded or is already open returns false without a message, as there is
    // nothing to reopen.
    if (!o.Active() || o.IsEmpty() || dv::texto(ordemOS(), "VALIDADO").trimmed().toUpper() == QLatin1String("N")) return false;
    try {
        FechamentoOS::Reabertura r;
        r.idOS = ordemOS().FieldByName(QStringLiteral("ID")).AsInteger();
        r.idEmpresa = DMClient->idEmpresa_DM;
        r.idUsuario = IDUsuario;
        r.abrirCaixaAutomatico = ConfigGerais::Texto(QStringLiteral("UTILIZA_CAIXA_TESOURARIA")).trimmed() == QLatin1String("N");
        r.audita = auditoriaOS(IDUsuario);
        // The audit text is made before the reopening, while the dataset still holds the closed
        // order.
        r.textoAuditoria = TextoLogExclusao(ordemOS());
        r.tabelaAuditoria = TabelaLog(ordemOS()).left(30);
        if (FechamentoOS::Reabre(DMServer->Conexao(), r)) return true;
        // Reopened at another station since this one read it: nothing was written here.
        BringApplicationToFront();
        ShowMessage(TomaRegistro::TextoRegistroAlterado());
        carregaOS(r.idOS);
    } catch (const FechamentoOS::ERecusa& e) {
        BringApplicationToFront();
        ShowMessage(e.message());
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rA Ordem de Serviço não foi reaberta.\r") + ErroBanco::ParaUsuario(e));
    }
    return false;
}

void TfCadOrdemServico::sbReabrirCupomClick()
{
    TClientDataSet& o = ordemOS();
    if (!o.Active() || o.IsEmpty()) return;
    TfSenhaMaster senha(this);
    senha.ShowModal();
    // Without the confirmed password the order is not touched, and the reasons for refusal are not
    // even looked up.
    if (!senha.bOKConfirmado) return;
    const int id = o.FieldByName(QStringLiteral("ID")).AsInteger();
    const QDate data = o.FieldByName(QStringLiteral("DATA")).AsDate();
    // The password first, then the refusals and the whole reopening in one unit.
    const QString motivo = FechamentoOS::MotivoRecusaReabertura(
        DMServer->Conexao(), id, DMClient->idEmpresa_DM, IDUsuario,
        ConfigGerais::Texto(QStringLiteral("UTILIZA_CAIXA_TESOURARIA")).trimmed() == QLatin1String("N"));
    if (!motivo.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(motivo);
        return;
    }
    // DesvalidarOS shows its own messages, so a false result needs nothing more here.
    if (!DesvalidarOS()) return;
    const QString titulo = QStringLiteral("Aguarde... atualizando tela.");
    Dialogs().ProgressShown(titulo, titulo);
    Clock::Pausa(1000);
    // Number and date were read before the reopening; the list, the order and the totals are now
    // loaded again with them.
    recarregaDia(data, id);
    carregaOS(id);
    CalcularRegistrosTela();
    Dialogs().ProgressClosed(titulo);
    BringApplicationToFront();
    painelOS(this, QStringLiteral("ORDEM DE SERVIÇO RE-ABERTO COM SUCESSO !!!"), QStringLiteral("Modulo - CUPOM DE VENDA"));
}

// ====================================================================== receivables and cheques tabs

void TfCadOrdemServico::tshHistorioShow()
{
    const int id = DBEditID->text().trimmed().toInt();
    // With no order shown the grids keep their contents and no query is made.
    if (DBEditID->text().trimmed().isEmpty()) return;
    DMClient2->SelecionarLancamento_Receber_OS(id, DMClient->idEmpresa_DM);
    // Loads the payments of the row on which the receivables open, so the lower grid matches
    // before the first click.
    JvDBUltimGrid2CellClick();
}

void TfCadOrdemServico::JvDBUltimGrid2CellClick()
{
    TClientDataSet& r = *DMClient2->cdsLancamento_A_Receber;
    // With no receivable, -1 is passed, so the payments of an earlier order do not stay in the
    // grid.
    const int id = r.Active() && !r.IsEmpty() ? r.FieldByName(QStringLiteral("ID")).AsInteger() : -1;
    DMClient2->SelecionarLancamento_Receber_Cupom_PG(id, DMClient->idEmpresa_DM);
}

void TfCadOrdemServico::sbSalvarAlteacaoVencimentosClick()
{
    TClientDataSet& r = *DMClient2->cdsLancamento_A_Receber;
    if (!r.Active()) return;
    // Takes the text still in the edit boxes into the record; without it the last value typed
    // could miss the HasChanges test below.
    UpdateRecordOf(this, &r);
    if (dv::editando(r)) r.Post();
    // Nothing changed means no checks and no transaction.
    if (!r.HasChanges()) return;
    // The same rules as the receipt's instalments: a registered document type, at least what
    // was paid, and the order's total to receive kept.
    if (!nfcupom_parcelas::ConfereParcelasAlteradas(r, nfcupom_parcelas::TotalGuardado(QStringLiteral("O"), DBEditID->text().trimmed().toInt(), 0),
                                                    QStringLiteral("da Ordem de Serviço")))
        return;
    try {
        TTransacao t(DMServer);
        // Only over the instalments as this form read them (one paid at another station meanwhile).
        if (r.ApplyUpdatesComoLido(0) > 0)
            throw EDatabaseError(r.ChangedElsewhere() ? nfcupom_parcelas::kParcelaAlteradaEmOutraEstacao : QString());
        t.Commit();
    } catch (const EKorva& e) {
        // For an instalment changed at another station the record is refreshed, so the user sees
        // the present values before trying again.
        if (r.ChangedElsewhere()) r.RefreshChangedRecord();
        ShowMessage(QStringLiteral("Erro Salvar Alterações Vencimentos : ") + ErroBanco::ParaUsuario(e));
    }
}

void TfCadOrdemServico::tshChequeCadastradosShow()
{
    // An empty or invalid number becomes 0 and is passed as -1, so the query still runs and clears
    // the cheques of the order shown before.
    const int id = DBEditID->text().trimmed().toInt();
    // The order's cheques: NUM_OS and the current company (the routine adds the company).
    DMClient->SelecionarChequeExterno(SqlFragment(QStringLiteral(" and NUM_OS = ?"), {id > 0 ? id : -1}),
                                      SqlFragment(QStringLiteral(" order by VENCIMENTO, VALOR")));
}

// ====================================================================== printing

QStringList TfCadOrdemServico::MemoPagamentos() const
{
    QStringList l{QStringLiteral("Tipo de Pagamento :")};
    TClientDataSet& pg = pagamentosOS();
    if (pg.Active()) {
        // Moves the cursor of the payment dataset that the grid also shows and leaves it on the
        // first row, although the method is const.
        for (pg.First(); !pg.Eof(); pg.Next())
            l << dv::texto(pg, "lookTipoPagamento") + QStringLiteral(" -- ") + FormatCurr(QStringLiteral("#,##0.00"), dv::valor(pg, "VALOR"));
        pg.First();
    }
    return l;
}

QStringList TfCadOrdemServico::MemoFatura() const
{
    QStringList l{QStringLiteral("Vencimento  Parcela   Valor  ")};
    TClientDataSet& r = *DMClient2->cdsLancamento_A_Receber;
    if (r.Active()) {
        // One line for each receivable, with the instalment padded to two digits: number 2 of 3
        // prints as "02/03" between the due date and the amount.
        for (r.First(); !r.Eof(); r.Next())
            l << r.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" | ")
                     + QStringLiteral("%1").arg(dv::texto(r, "PARCELA").toInt(), 2, 10, QLatin1Char('0')) + QLatin1Char('/')
                     + QStringLiteral("%1").arg(dv::texto(r, "PARCELA_DE").toInt(), 2, 10, QLatin1Char('0')) + QStringLiteral(" | ")
                     + dv::reais(dv::valor(r, "VALOR"));
        r.First();
    }
    return l;
}

void TfCadOrdemServico::ac_imprimirExecute()
{
    // 1. Which order.
    int id = -1;
    QDate data = Clock::Today();
    // The list page prints the list's current order, the record page the one it shows. When
    // neither has an order the number stays -1, the query finds no row and the message below
    // answers.
    if (!NaPaginaCadastro()) {
        if (listaOS().Active() && !listaOS().IsEmpty()) {
            id = NumeroListaAtual();
            data = listaOS().FieldByName(QStringLiteral("DATA")).AsDate();
        }
    } else if (!DBEditID->text().trimmed().isEmpty() && ordemOS().Active() && !ordemOS().IsEmpty()) {
        id = DBEditID->text().trimmed().toInt();
        data = ordemOS().FieldByName(QStringLiteral("DATA")).AsDate();
    }
    // 2. Its rows, of the current company.
    TDMRelClient& rel = RelClient();
    if (!rel.SelecionaRelOSItem(SqlFragment(QStringLiteral(" and O.ID = ? and O.ID_EMPRESA = ? "), {id, DMClient->idEmpresa_DM}),
                                data, data)
        || !rel.cdsRelOSItem->Active() || rel.cdsRelOSItem->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado para o relatório."));
        return;
    }
    // 3. Its items, totals, payment lines and receivables.
    DMClient2->SelecionaOrdemServicoID(id);
    DMClient2->SelecionaOrdemServicoItem(id);
    SubTotalizaCupomAtual();
    // Selected by number in spite of the count above, which passes -1 for an order without items
    // and would leave the payment memo empty.
    DMClient2->SelecionaOSPagamentos(id);
    DMClient2->SelecionarLancamento_Receber_OS(id, DMClient->idEmpresa_DM);
    // 4. Which layout.
    const int escolha = TfParamRelDinamico::Escolhe(
        this, {QStringLiteral("Impressão Comercial modelo 1"), QStringLiteral("Impressão Comercial modelo 2"),
               QStringLiteral("Impressão Administrativa"), QStringLiteral("Impressão de Recibo")});
    // A choice outside 0 to 3 prints nothing; it also keeps the index within the four layouts
    // below.
    if (escolha < 0 || escolha > 3) return;
    // 5. The company's header and the two memos of the chosen layout, then the preview.
    const auto relatorio = Relatorios::Cria<IRelOrdemServico>(QStringLiteral("TfRelOrdemServico"), this);
    if (!relatorio) return;
    relatorio->PreencheEmpresa();
    TfFormBaseRelatorio& impressao = *relatorio.form;
    // The layouts stand in the same order as the options offered above, as the choice is used
    // directly as the index. An option added to one list needs its layout in the other.
    Report* layouts[] = {&impressao.RLReport(), &impressao.Layout(QStringLiteral("RelImpAdminXX")),
                         &impressao.Layout(QStringLiteral("RLReportAdmin")), &impressao.Layout(QStringLiteral("RLReportRecibo"))};
    Report& r = *layouts[escolha];
    // Both memos are filled in whichever layout was chosen, so each of the four has to contain
    // these two controls.
    r.control(QStringLiteral("RLMemoPagamentos")).lines = MemoPagamentos();
    r.control(QStringLiteral("rlMemoFatura")).lines = MemoFatura();
    impressao.Preview(r, this);
}

void TfCadOrdemServico::sbRelResumoPeriodoClick()
{
    // The report prints the two dates as its period, which have no meaning for a list found by
    // field.
    if (rbCampos->isChecked()) {
        ShowMessage(QStringLiteral("Atenção... Relatório para consulta do tipo Período e não Campos."));
        return;
    }
    if (!listaOS().Active() || listaOS().IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    const auto resumo = Relatorios::Cria(QStringLiteral("TRelOSCupomResumidoPeriodo"), this);
    if (!resumo) return;
    TClientDataSet& l = listaOS();
    // The report runs over the list itself, so it prints the rows the user has in view, filters
    // included.
    resumo->dsRel.SetDataSet(&l);
    Report& r = resumo->RLReport();
    r.control(QStringLiteral("RLPeriodo")).caption = QStringLiteral("Período da OS : ")
                                                     + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                                                     + dtpFinal->date().toString(QStringLiteral("dd/MM/yyyy"));
    // The totals of the listed orders.
    Money acrescimo, desconto, troco, custo, somaMargem;
    int margens = 0;
    for (l.First(); !l.Eof(); l.Next()) {
        acrescimo += dv::valor(l, "ACRESCIMO");
        desconto += dv::valor(l, "DESCONTO");
        troco += dv::valor(l, "TROCO");
        custo += dv::valor(l, "xTotalCusto");
        somaMargem += dv::valor(l, "xMargemOS");
        ++margens;
    }
    // Back to the first row after the count, since the loop leaves the cursor past the last order.
    l.First();
    const historico_cliente::TotaisDocumentos t = historico_cliente::Totaliza(&l);
    const QString m = QStringLiteral("#,##0.00");
    r.control(QStringLiteral("rlTotalBruto")).caption = FormatCurr(m, t.bruto);
    r.control(QStringLiteral("rlTotalAcrescimo")).caption = FormatCurr(m, acrescimo);
    r.control(QStringLiteral("rlTotalDesconto")).caption = FormatCurr(m, desconto);
    r.control(QStringLiteral("rlTotalLiquido")).caption = FormatCurr(m, t.liquido);
    r.control(QStringLiteral("rlTotalTroco")).caption = FormatCurr(m, troco);
    r.control(QStringLiteral("rlTotalCusto")).caption = FormatCurr(m, custo);
    // A plain average of the orders' margins, not weighted by their value: margins of 10 and 30
    // give 20 whatever the size of the orders. The test avoids a division by zero.
    r.control(QStringLiteral("rlMargemMedia")).caption = FormatCurr(m, margens > 0 ? somaMargem.div(Money(margens)) : Money());
    r.control(QStringLiteral("rlQuantidade")).caption = QString::number(t.quantidade);
    // The listed orders by payment form: the lines add up to the listed net total, with the
    // list's salesperson and closed filters.
    QStringList tipos, valores;
    historico_cliente::LinhasFormaPagamentoDaLista(&l, tipos, valores, 18);
    r.control(QStringLiteral("RLMemo")).lines = tipos;
    r.control(QStringLiteral("RLMemoValor")).lines = valores;
    resumo->Preview(r, this);
}
