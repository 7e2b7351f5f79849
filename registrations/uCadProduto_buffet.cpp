/*
 * Edits products of the shared dataset cdsProduto together with their photo, supplier links and
 * stock rows, and shows their invoice movements. During an edit the photo waits in foto_ and the
 * link changes in fornIncluidos_ and fornExcluidos_; ac_salvarExecute checks the record, and
 * GravaDependentes writes what was waiting. CarregaFornecedores lays the waiting links over the
 * stored ones, so those lists must be emptied before another product is loaded. CarregaEstoque
 * leaves the stock row that precosDaEmpresa reads afterwards. The invoice tab queries through
 * CarregaNotas, which finishes by adding up the totals.
 */
#include "registrations/uCadProduto_buffet.h"
#include "data/OndeSeDefine.h"
#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/Money.h"
#include "formparts/CadastroControles.h"
#include "registrations/HistoricoCliente.h"
#include "formparts/ProdutosComum.h"
#include "registrations/uCadUnidadeMedida.h"
#include "formparts/uConsultaFornecedor.h"
#include "formparts/uConsultaSetorSubSetor.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/Relatorios.h"
#include "shell/base/DBControls.h"
#include "shell/uSenhaMaster.h"

#include <QComboBox>
#include <algorithm>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ucadprodutobuffet {

// Tab positions inside PaginaExtra. buildFoto and buildNotaFiscal insert at these indexes, so the
// values must match the order in which the constructor builds the tabs.
enum Aba { kCadastro = 0, kFoto = 1, kNotaFiscal = 2, kHistorico = 3 };

// The largest picture accepted, in bytes ("Tamanho máximo de 100Kb por imagem").
constexpr qint64 kTamanhoMaximoFoto = 101999;

const QString kSemSubSetor = QStringLiteral("É necessário ter um sub-setor");


// Makes a display box that cannot be typed in or reached with Tab. It is not bound to a dataset,
// so the code that loads the product has to fill it.
QLineEdit* leitura(QWidget* parent, const QString& nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QString quantidade(const Money& m) { return FormatFloat(QStringLiteral("0.0"), m.toDouble()); }

// A number typed with a comma or a point as decimal separator.
bool numero(const QString& texto, Money& valor)
{
    // Blank text is refused before parsing, so an empty box counts as "not informed" and not as
    // zero.
    if (texto.trimmed().isEmpty()) return false;
    return LeValorDigitado(texto, valor, 4);
}

}  // namespace ucadprodutobuffet

using namespace ucadprodutobuffet;

// Order matters here: SetDsPrinc comes before the build methods because buildCadastro binds its
// editors to DsPrinc(), and the tabs are built before the code that renames, connects or fills
// them.
TfCadProduto_buffet::TfCadProduto_buffet(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadProduto_buffet"));
    setWindowTitle(QStringLiteral("Produto Buffet"));
    setProperty("Tag", 1);
    if (!DMClient || !DMClient2) throw EKorva(QStringLiteral("fCadProduto_buffet: módulo de dados não criado"));
    TClientDataSet* ds = DMClient->cdsProduto;
    // cdsProduto is shared through DMClient, so a filter left by another user of the dataset is
    // dropped before this form starts to use it.
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"), QStringLiteral("REFFABRICANTE"),
                 QStringLiteral("PRCOMPRA"), QStringLiteral("PRCUSTO"), QStringLiteral("PRVENDA"), QStringLiteral("COMISSAO"),
                 QStringLiteral("DTCADASTRO"), QStringLiteral("DATA_ALT")});
    historico_cliente::ColunasFixas(Grid, ds,
                                    {{"ID", "ID"}, {"CODBAR", "Código de Barra"}, {"DESCRICAOLONGA", "Descrição Longa"},
                                     {"REFFABRICANTE", "Ref. Fabricante"}, {"PRCOMPRA", "Preço Compra"}, {"PRCUSTO", "Preço Custo"},
                                     {"PRVENDA", "Preço Venda"}, {"COMISSAO", "% Comissão"}, {"DTCADASTRO", "Dt.Cadastro"},
                                     {"DATA_ALT", "Dt.Alterado"}});
    Grid->setItemDelegate(new TDelegateInativos(Grid));
    lblInativos = new QLabel(QStringLiteral("Produtos Inativos"), pagConsulta);
    lblInativos->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    if (auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout())) con->addWidget(lblInativos);

    GroupBox1->setVisible(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(0, QStringLiteral("Cadastro"));
    buildCadastro();
    buildFoto();
    buildNotaFiscal();
    // Inserting the photo at 1 and the invoices at 2 pushes the tab that followed the register
    // page to index 3, which is why this title is set after both builds.
    PaginaExtra->setTabText(kHistorico, QStringLiteral("???"));
    // Connected after the tabs are in place, so building them does not run these handlers. Opening
    // the photo tab draws the picture again because mostraFoto scales it to the label's current
    // size. The invoice query waits until its tab is opened, and then also depends on
    // bExec_OnShow_Historico.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == kFoto) RunHandler([this] { mostraFoto(); });
        if (i == kNotaFiscal && bExec_OnShow_Historico) RunHandler([this] { tshNotaFiscalShow(); });
    });
    // The invoice period: the last 365 days up to today.
    dtFim->setDate(Clock::Today());
    dtInicio->setDate(Clock::Today().addDays(-365));
}

// Lays out the register page on a grid whose current row is kept in linha. Editors bound to ds
// read and write the product record by themselves; the plain boxes (sub-sector, stock figures,
// supplier ID) are filled and read by other methods.
void TfCadProduto_buffet::buildCadastro()
{
    TClientDataSet* ds = DsPrinc();
    QWidget* t = tshCadastroExtra;
    auto* v = new QVBoxLayout(t);
    auto* g = new QGridLayout;
    v->addLayout(g);
    int linha = 0;
    // Puts a label and its editor at a logical column, each taking two grid columns: col 0 uses 0
    // and 1, col 1 uses 2 and 3. The caller advances linha itself, so two calls can share a row.
    auto par = [&](int col, const QString& rotulo, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(rotulo, t), linha, col * 2);
        g->addWidget(w, linha, col * 2 + 1, 1, span);
    };
    auto edit = [&](const QString& campo, const QString& nome) {
        auto* e = new TDBEdit(ds, campo, t);
        e->setObjectName(nome);
        return e;
    };
    edtID = edit(QStringLiteral("ID"), QStringLiteral("edtID"));
    edtID->setReadOnly(true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtCODBAR = edit(QStringLiteral("CODBAR"), QStringLiteral("edtCODBAR"));
    edtCODBAR->setMaxLength(14);
    Maiusculas(edtCODBAR);
    produtos_comum::SomenteLetrasDigitos(edtCODBAR);
    par(0, QStringLiteral("ID Produto"), edtID);
    par(1, QStringLiteral("Código de Barra"), edtCODBAR);
    ++linha;
    cbSetor = new TDBComboLookup(ds, QStringLiteral("ID_PRODUTOSETOR"), DMClient->cdsProduto_SetorCad, QStringLiteral("IDSETOR"),
                                 QStringLiteral("DESCRICAO"), t);
    cbSetor->setObjectName(QStringLiteral("cbSetor"));
    par(0, QStringLiteral("ID Setor Produto"), cbSetor);
    auto* sub = new QWidget(t);
    auto* hs = new QHBoxLayout(sub);
    hs->setContentsMargins(0, 0, 0, 0);
    edtIDSubSetor = leitura(sub, QStringLiteral("edtIDSubSetor"));
    // Zero stands for "no sub-sector" in this box. The box is not bound to ID_PRODUTOSUBSETOR:
    // carregaSubSetor fills it, and ac_salvarExecute copies it back to the field.
    edtIDSubSetor->setText(QStringLiteral("0"));
    edtIDSubSetor->setMaximumWidth(60);
    lblSubSetor = new QLabel(sub);
    lblSubSetor->setObjectName(QStringLiteral("lblSubSetor"));
    sbSubSetor = new QToolButton(sub);
    sbSubSetor->setObjectName(QStringLiteral("sbSubSetor"));
    sbSubSetor->setText(QStringLiteral("..."));
    hs->addWidget(edtIDSubSetor);
    hs->addWidget(sbSubSetor);
    hs->addWidget(lblSubSetor, 1);
    par(1, QStringLiteral("ID Sub-Setor Produto"), sub);
    ++linha;
    cbUnidade = new TDBComboLookup(ds, QStringLiteral("ID_UNIDADEMEDIDA"), TfCadUnidadeMedida::cdsUnidadeMedida(), QStringLiteral("ID"),
                                   QStringLiteral("DESCRICAO"), t);
    cbUnidade->setObjectName(QStringLiteral("cbUnidade"));
    par(0, QStringLiteral("Unidade de Medida"), cbUnidade);
    auto* ncm = new QWidget(t);
    auto* hn = new QHBoxLayout(ncm);
    hn->setContentsMargins(0, 0, 0, 0);
    cbNCM = new TDBComboLookup(ds, QStringLiteral("ID_NCM_SH"), DMClient->cdsProduto_ncm_sh, QStringLiteral("ID"),
                               QStringLiteral("NCM_SH"), ncm);
    cbNCM->setObjectName(QStringLiteral("cbNCM"));
    lblNCMDescricao = new QLabel(ncm);
    hn->addWidget(cbNCM);
    hn->addWidget(lblNCMDescricao, 1);
    par(1, QStringLiteral("NCM/SH"), ncm);
    ++linha;
    edtDESCRICAOECF = edit(QStringLiteral("DESCRICAOECF"), QStringLiteral("edtDESCRICAOECF"));
    edtDESCRICAOECF->setMaxLength(30);
    Maiusculas(edtDESCRICAOECF);
    // The event filter reports when this field loses the focus, so that edtDESCRICAOECFExit can
    // offer its text as the long description.
    edtDESCRICAOECF->installEventFilter(this);
    edtREFFABRICANTE = edit(QStringLiteral("REFFABRICANTE"), QStringLiteral("edtREFFABRICANTE"));
    edtREFFABRICANTE->setMaxLength(50);
    Maiusculas(edtREFFABRICANTE);
    par(0, QStringLiteral("Descrição do Cupom Impresso"), edtDESCRICAOECF);
    par(1, QStringLiteral("Referencia do Fabricante"), edtREFFABRICANTE);
    ++linha;
    edtDESCRICAOLONGA = edit(QStringLiteral("DESCRICAOLONGA"), QStringLiteral("edtDESCRICAOLONGA"));
    edtDESCRICAOLONGA->setMaxLength(2000);
    Maiusculas(edtDESCRICAOLONGA);
    // A span of 3 makes the editor cover grid columns 1 to 3, the whole width of a row that
    // otherwise holds two pairs.
    par(0, QStringLiteral("Descrição Longa"), edtDESCRICAOLONGA, 3);
    ++linha;
    edtCST = edit(QStringLiteral("CST"), QStringLiteral("edtCST"));
    edtCST->setMaxLength(4);
    edtCOMISSAO = edit(QStringLiteral("COMISSAO"), QStringLiteral("edtCOMISSAO"));
    par(0, QStringLiteral("CST"), edtCST);
    par(1, QStringLiteral("% Comissão de Venda"), edtCOMISSAO);
    ++linha;
    cbMarca = new TDBComboLookup(ds, QStringLiteral("ID_PRODUTO_MARCA"), DMClient->cdsProduto_Marca, QStringLiteral("ID"),
                                 QStringLiteral("DESCRICAO"), t);
    cbMarca->setObjectName(QStringLiteral("cbMarca"));
    par(0, QStringLiteral("ID Marca"), cbMarca);
    auto* flags = new QWidget(t);
    auto* hf = new QHBoxLayout(flags);
    hf->setContentsMargins(0, 0, 0, 0);
    cbServico = new TDBComboValores(ds, QStringLiteral("SERVICO"), {{QStringLiteral("S"), QStringLiteral("Sim")}, {QStringLiteral("N"), QStringLiteral("Não")}}, flags);
    cbServico->setObjectName(QStringLiteral("cbServico"));
    chkAtivo = new TDBCheckBoxSN(ds, QStringLiteral("ATIVO"), QStringLiteral("Produto/Serviço Ativo"), flags);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    hf->addWidget(cbServico);
    hf->addWidget(chkAtivo);
    hf->addStretch();
    par(1, QStringLiteral(" Definir como 'Serviço' "), flags);
    ++linha;

    auto* baixo = new QHBoxLayout;
    v->addLayout(baixo, 1);
    auto* preco = new QGroupBox(QStringLiteral("  Formação do Preço :   "), t);
    auto* fp = new QFormLayout(preco);
    edtPRCOMPRA = new TDBEdit(ds, QStringLiteral("PRCOMPRA"), preco);
    edtPRCOMPRA->setObjectName(QStringLiteral("edtPRCOMPRA"));
    edtPRCUSTO = new TDBEdit(ds, QStringLiteral("PRCUSTO"), preco);
    edtPRCUSTO->setObjectName(QStringLiteral("edtPRCUSTO"));
    edtPRVENDA = new TDBEdit(ds, QStringLiteral("PRVENDA"), preco);
    edtPRVENDA->setObjectName(QStringLiteral("edtPRVENDA"));
    // Hidden and left out of the layout because the sale price is not typed here: ac_salvarExecute
    // copies it from PRCUSTO.
    edtPRVENDA->setVisible(false);
    fp->addRow(QStringLiteral("Preço de Compra"), edtPRCOMPRA);
    fp->addRow(QStringLiteral("Preço de Custo"), edtPRCUSTO);
    baixo->addWidget(preco);
    auto* estoque = new QGroupBox(QStringLiteral("  Estoque :  "), t);
    auto* fe = new QFormLayout(estoque);
    edtEstoque = leitura(estoque, QStringLiteral("edtEstoque"));
    // Editable but not bound to the product, since the minimum belongs to the company's stock row.
    // VerificaObrigatorios validates the text and GravaDependentes stores it.
    edtEstoqueMinimo = new QLineEdit(estoque);
    edtEstoqueMinimo->setObjectName(QStringLiteral("edtEstoqueMinimo"));
    edtUltimoBalanco = leitura(estoque, QStringLiteral("edtUltimoBalanco"));
    edtDtUltimoBalanco = leitura(estoque, QStringLiteral("edtDtUltimoBalanco"));
    edtDATA_ALT = new TDBEdit(ds, QStringLiteral("DATA_ALT"), estoque);
    edtDATA_ALT->setObjectName(QStringLiteral("edtDATA_ALT"));
    edtDATA_ALT->setReadOnly(true);
    edtDATA_ALT->setFocusPolicy(Qt::NoFocus);
    fe->addRow(QStringLiteral("Estoque"), edtEstoque);
    fe->addRow(QStringLiteral("Estoque Minimo"), edtEstoqueMinimo);
    fe->addRow(QStringLiteral("Último Balanço"), edtUltimoBalanco);
    fe->addRow(QStringLiteral("Dt.último balanço"), edtDtUltimoBalanco);
    fe->addRow(QStringLiteral("Dt.Alteração Produto"), edtDATA_ALT);
    baixo->addWidget(estoque);
    auto* forn = new QGroupBox(QStringLiteral("  Fornecedores :  "), t);
    auto* vf = new QVBoxLayout(forn);
    auto* hb = new QHBoxLayout;
    hb->addWidget(new QLabel(QStringLiteral("ID Fornecedor"), forn));
    edtIDFornecedor = new QLineEdit(QStringLiteral("0"), forn);
    edtIDFornecedor->setObjectName(QStringLiteral("edtIDFornecedor"));
    edtIDFornecedor->setMaximumWidth(80);
    produtos_comum::SomenteDigitos(edtIDFornecedor);
    edtIDFornecedor->installEventFilter(this);
    sbFornecedor = new QToolButton(forn);
    sbFornecedor->setObjectName(QStringLiteral("sbFornecedor"));
    sbFornecedor->setText(QStringLiteral("..."));
    btInserirFornecedor = new QPushButton(QStringLiteral("INSERIR FORNECEDOR"), forn);
    btInserirFornecedor->setObjectName(QStringLiteral("btInserirFornecedor"));
    btExcluirFornecedor = new QPushButton(QStringLiteral("EXCLUIR FORNECEDOR"), forn);
    btExcluirFornecedor->setObjectName(QStringLiteral("btExcluirFornecedor"));
    // In a Qt dialog an auto-default button can be triggered by Enter. Turning this off leaves
    // Enter in the supplier box to the event filter.
    for (QPushButton* b : {btInserirFornecedor, btExcluirFornecedor}) b->setAutoDefault(false);
    hb->addWidget(edtIDFornecedor);
    hb->addWidget(sbFornecedor);
    hb->addWidget(btInserirFornecedor);
    hb->addWidget(btExcluirFornecedor);
    hb->addStretch();
    vf->addLayout(hb);
    GridFornecedores = new QTableView(forn);
    GridFornecedores->setObjectName(QStringLiteral("GridFornecedores"));
    GridFornecedores->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridFornecedores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TClientDataSet* rel = RelClient().cdsRelProdFornecedores;
    BindGrid(GridFornecedores, rel);
    // Visible columns and captions are applied again whenever the dataset reports a new structure,
    // as a fresh query can reset them. With this form as the context object, Qt drops the
    // connection when the form is destroyed, while the dataset belongs to the report module.
    connect(rel, &TClientDataSet::structureChanged, this, [this, rel] {
        MostraSomenteColunas(GridFornecedores, {QStringLiteral("ID_FORNECEDOR"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("FONE1"),
                                                QStringLiteral("CELULAR1"), QStringLiteral("CNPJ")});
        produtos_comum::RotulaCampos(rel, {{"ID_FORNECEDOR", "ID"}, {"NOMEFANTASIA", "Nome Fantasia"}, {"FONE1", "Telefone"},
                                           {"CELULAR1", "Celular"}, {"CNPJ", "CNPJ"}});
        GridFornecedores->resizeColumnsToContents();
    });
    vf->addWidget(GridFornecedores, 1);
    baixo->addWidget(forn, 1);

    connect(sbSubSetor, &QToolButton::clicked, this, [this] { RunHandler([this] { sbSubSetorClick(); }); });
    connect(sbFornecedor, &QToolButton::clicked, this, [this] { RunHandler([this] { sbFornecedorClick(); }); });
    connect(btInserirFornecedor, &QPushButton::clicked, this, [this] { RunHandler([this] { btInserirFornecedorClick(); }); });
    connect(btExcluirFornecedor, &QPushButton::clicked, this, [this] { RunHandler([this] { btExcluirFornecedorClick(); }); });
    // The description is a plain label and does not follow the record, so it is looked up again
    // when the user picks another NCM.
    connect(cbNCM, &TDBComboLookup::Escolhido, this, [this] {
        lblNCMDescricao->setText(DMClient->Pega_NCM_Descricao(cbNCM->Chave().toInt()));
    });
}

// Builds the photo tab. Its buttons change foto_ and FOTO_SIZE in memory; the database is reached
// when the product is saved.
void TfCadProduto_buffet::buildFoto()
{
    tshFoto = new QWidget(PaginaExtra);
    tshFoto->setObjectName(QStringLiteral("tshFoto"));
    PaginaExtra->insertTab(kFoto, tshFoto, QStringLiteral("Foto"));
    auto* v = new QVBoxLayout(tshFoto);
    v->addWidget(new QLabel(QStringLiteral("Tamanho máximo de 100Kb por imagem"), tshFoto));
    auto* h = new QHBoxLayout;
    btInserirFoto = new QPushButton(QStringLiteral("INSERIR FOTO"), tshFoto);
    btInserirFoto->setObjectName(QStringLiteral("btInserirFoto"));
    btExcluirFoto = new QPushButton(QStringLiteral("EXCLUIR FOTO"), tshFoto);
    btExcluirFoto->setObjectName(QStringLiteral("btExcluirFoto"));
    lblTamanhoFoto = new QLabel(tshFoto);
    lblTamanhoFoto->setObjectName(QStringLiteral("lblTamanhoFoto"));
    h->addWidget(btInserirFoto);
    h->addWidget(btExcluirFoto);
    h->addWidget(lblTamanhoFoto, 1);
    v->addLayout(h);
    imgFoto = new QLabel(tshFoto);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setMinimumSize(320, 240);
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setFrameShape(QFrame::Box);
    v->addWidget(imgFoto, 1);
    connect(btInserirFoto, &QPushButton::clicked, this, [this] { RunHandler([this] { btInserirFotoClick(); }); });
    connect(btExcluirFoto, &QPushButton::clicked, this, [this] { RunHandler([this] { btExcluirFotoClick(); }); });
}

// Builds the invoice tab: period and filters on top, the grid in the middle and the totals below.
// The constructor sets the dates afterwards, so this must run before that.
void TfCadProduto_buffet::buildNotaFiscal()
{
    tshNotaFiscal = new QWidget(PaginaExtra);
    tshNotaFiscal->setObjectName(QStringLiteral("tshNotaFiscal"));
    PaginaExtra->insertTab(kNotaFiscal, tshNotaFiscal, QStringLiteral("Nota Fiscal (Entrada/Saida)"));
    auto* v = new QVBoxLayout(tshNotaFiscal);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Período de :"), tshNotaFiscal));
    dtInicio = new QDateEdit(tshNotaFiscal);
    dtInicio->setObjectName(QStringLiteral("dtInicio"));
    dtInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtInicio->setCalendarPopup(true);
    dtFim = new QDateEdit(tshNotaFiscal);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    dtFim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtFim->setCalendarPopup(true);
    h->addWidget(dtInicio);
    h->addWidget(new QLabel(QStringLiteral("à"), tshNotaFiscal));
    h->addWidget(dtFim);
    h->addWidget(new QLabel(QStringLiteral("Filtro Tipo N.F.:"), tshNotaFiscal));
    cbFiltroTipoNF = new QComboBox(tshNotaFiscal);
    cbFiltroTipoNF->setObjectName(QStringLiteral("cbFiltroTipoNF"));
    // btFiltrarClick switches on the position of these items, not on their text, so the order here
    // and the case numbers there have to change together. The same holds for the status list
    // below.
    cbFiltroTipoNF->addItems({QStringLiteral("Nenhum"), QStringLiteral("Entrada"), QStringLiteral("Saida"), QStringLiteral("Trocas")});
    h->addWidget(cbFiltroTipoNF);
    h->addWidget(new QLabel(QStringLiteral("Status N.F."), tshNotaFiscal));
    cbStatusNF = new QComboBox(tshNotaFiscal);
    cbStatusNF->setObjectName(QStringLiteral("cbStatusNF"));
    cbStatusNF->addItems({QStringLiteral("Nenhum"), QStringLiteral("Aberta"), QStringLiteral("Fechada")});
    h->addWidget(cbStatusNF);
    btFiltrar = new QPushButton(QStringLiteral("Filtrar"), tshNotaFiscal);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    btRelatorioNF = new QPushButton(QStringLiteral("Relatório Resumido no Período"), tshNotaFiscal);
    btRelatorioNF->setObjectName(QStringLiteral("btRelatorioNF"));
    for (QPushButton* b : {btFiltrar, btRelatorioNF}) b->setAutoDefault(false);
    h->addWidget(btFiltrar);
    h->addWidget(btRelatorioNF);
    h->addStretch();
    v->addLayout(h);
    GridNotas = new QTableView(tshNotaFiscal);
    GridNotas->setObjectName(QStringLiteral("GridNotas"));
    GridNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TClientDataSet* notas = RelClient().cdsNotaEntradaDetalhado;
    BindGrid(GridNotas, notas);
    connect(notas, &TClientDataSet::structureChanged, this, [this, notas] {
        MostraSomenteColunas(GridNotas, {QStringLiteral("NOMEFANTASIA"), QStringLiteral("NUMERO"), QStringLiteral("SERIE"),
                                         QStringLiteral("ITEMCFOP"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_ENTRADA_SAIDA"),
                                         QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR_UNITARIO"), QStringLiteral("ITEMTAXADESCONTO"),
                                         QStringLiteral("ITEMTAXAACRESCIMO"), QStringLiteral("xSubTotal"), QStringLiteral("PRECO_CUSTO"),
                                         QStringLiteral("ITEMTAXAICMS"), QStringLiteral("ITEMTAXAIPI"), QStringLiteral("ITEMTAXAPIS"),
                                         QStringLiteral("ITEMTAXACOFINS"), QStringLiteral("xFechado"), QStringLiteral("xTipo_Operacao")});
        // The last argument names the two price columns apart from the captions; it is a separate
        // list from the column titles before it.
        produtos_comum::RotulaCampos(notas,
                                     {{"NOMEFANTASIA", "Fornecedor"}, {"NUMERO", "Nota"}, {"SERIE", "Série"}, {"ITEMCFOP", "CFOP"},
                                      {"DATA_EMISSAO", "Dt.Emissão"}, {"DATA_ENTRADA_SAIDA", "Dt.Entrada/Saida"}, {"QUANTIDADE", "Quant."},
                                      {"VALOR_UNITARIO", "Vl.Unitário"}, {"ITEMTAXADESCONTO", "% Desc."}, {"ITEMTAXAACRESCIMO", "% Acresc."},
                                      {"xSubTotal", "Sub-Total"}, {"PRECO_CUSTO", "Pr.Custo"}, {"ITEMTAXAICMS", "% ICMS"},
                                      {"ITEMTAXAIPI", "% IPI"}, {"ITEMTAXAPIS", "% PIS"}, {"ITEMTAXACOFINS", "% COFINS"},
                                      {"xFechado", "Fechada"}, {"xTipo_Operacao", "Operação"}},
                                     {"VALOR_UNITARIO", "PRECO_CUSTO"});
        GridNotas->resizeColumnsToContents();
    });
    v->addWidget(GridNotas, 1);
    auto* tot = new QGridLayout;
    // Adds a caption with its value label and returns the label for CalculaTotaisNotas to fill.
    // Columns go in pairs: total(1, 2, ...) puts the caption at grid column 4 and the value at 5
    // of the second row.
    auto total = [&](int l, int c, const QString& rotulo, const QString& nome) {
        tot->addWidget(new QLabel(rotulo, tshNotaFiscal), l, c * 2);
        auto* lb = new QLabel(tshNotaFiscal);
        lb->setObjectName(nome);
        tot->addWidget(lb, l, c * 2 + 1);
        return lb;
    };
    lblQtdEntrada = total(0, 0, QStringLiteral("Quant. de Peças Entrada :"), QStringLiteral("lblQtdEntrada"));
    lblTotalEntrada = total(1, 0, QStringLiteral("Total Geral Entrada :"), QStringLiteral("lblTotalEntrada"));
    lblQtdSaida = total(0, 1, QStringLiteral("Quant. de Peças Saida :"), QStringLiteral("lblQtdSaida"));
    lblTotalSaida = total(1, 1, QStringLiteral("Total Geral Saida :"), QStringLiteral("lblTotalSaida"));
    lblQtdTrocas = total(0, 2, QStringLiteral("Quant. de Trocas :"), QStringLiteral("lblQtdTrocas"));
    lblTotalTrocas = total(1, 2, QStringLiteral("Total Geral Trocas :"), QStringLiteral("lblTotalTrocas"));
    v->addLayout(tot);
    connect(btFiltrar, &QPushButton::clicked, this, [this] { RunHandler([this] { btFiltrarClick(); }); });
    connect(btRelatorioNF, &QPushButton::clicked, this, [this] { RunHandler([this] { btRelatorioNFClick(); }); });
}

// Catches two events of watched editors without subclassing them: the cupom description losing the
// focus, and Enter in the supplier ID.
bool TfCadProduto_buffet::eventFilter(QObject* o, QEvent* e)
{
    // The event is not consumed here. It goes on to the base at the end, so the editor still does
    // its own focus-out work.
    if (o == edtDESCRICAOECF && e->type() == QEvent::FocusOut) RunHandler([this] { edtDESCRICAOECFExit(); });
    if (o == edtIDFornecedor && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            RunHandler([this] { edtIDFornecedorEnter(); });
            // Returning true consumes the key, so neither the line edit nor the form's default
            // handling sees this Enter. Other keys fall through and are typed as usual.
            return true;
        }
    }
    return TfFormBase::eventFilter(o, e);
}

// ------------------------------------------------------------------ helpers

int TfCadProduto_buffet::idProduto() const
{
    TClientDataSet* ds = DsPrinc();
    // Zero means there is no current product. Callers test for it (id <= 0) before they query
    // stock or photo.
    if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
    return ds->FieldByName(QStringLiteral("ID")).AsInteger();
}

// Prefers what is chosen in the combo, which may not have reached the record yet, and falls back
// to the sector stored in the product. The result is -1 when neither has a value.
int TfCadProduto_buffet::idSetorEscolhido() const
{
    const QVariant k = cbSetor->Chave();
    if (k.isValid() && !k.isNull()) return k.toInt();
    TClientDataSet* ds = DsPrinc();
    TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("ID_PRODUTOSETOR")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : -1;
}

// Refuses an operation: shows the message, brings up the register tab, puts the focus on the field
// at fault and leaves through Abort. Callers do not return after it, so the code following a call
// relies on control not coming back.
void TfCadProduto_buffet::recusa(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    PaginaExtra->setCurrentIndex(kCadastro);
    // A disabled control cannot take the focus, so it is tested first; foco may also be null when
    // there is no field to point at.
    if (foco && foco->isEnabled()) foco->setFocus();
    Abort();
}

// While a record is edited the invoice and history tabs are hidden, leaving the register page and
// the photo. After a save or when viewing, they come back.
void TfCadProduto_buffet::mostraTabsEdicao(bool edicao)
{
    PaginaExtra->setTabVisible(kFoto, true);
    PaginaExtra->setTabVisible(kNotaFiscal, !edicao);
    PaginaExtra->setTabVisible(kHistorico, !edicao);
}

// Forgets the supplier changes not yet saved. It has to run before another product is loaded, or
// CarregaFornecedores would show this product's changes on the next one.
void TfCadProduto_buffet::limpaPendentes()
{
    fornIncluidos_.clear();
    fornExcluidos_.clear();
}

// Reloads what hangs on the current product. CarregaFoto comes before mostraFoto because the
// second draws the bytes the first has put in foto_. The sub-sector is left to carregaSubSetor.
void TfCadProduto_buffet::carregaDetalhes()
{
    CarregaFornecedores();
    CarregaEstoque();
    CarregaFoto();
    mostraFoto();
}

void TfCadProduto_buffet::carregaSubSetor()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const int setor = ds->FieldByName(QStringLiteral("ID_PRODUTOSETOR")).AsInteger();
    const int sub = ds->FieldByName(QStringLiteral("ID_PRODUTOSUBSETOR")).AsInteger();
    edtIDSubSetor->setText(QString::number(sub));
    // The lookup needs sector and sub-sector together. When the pair does not exist the number
    // stays visible and the name is blanked, so the name of the previous product is not left on
    // screen.
    if (DMClient->SelecionarSubSetorProdutounico(setor, sub))
        lblSubSetor->setText(DMClient->sdsProdutoSubSetorCons->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    else
        lblSubSetor->clear();
}

// Fills the stock boxes from the row of this product in the current company, and leaves that row
// in sdsEtoque for precosDaEmpresa.
void TfCadProduto_buffet::CarregaEstoque()
{
    const int id = idProduto();
    // The boxes are reset before the query, so a product without a stock row shows zeros and not
    // the figures of the previous one.
    edtEstoque->setText(QStringLiteral("0"));
    edtEstoqueMinimo->setText(QStringLiteral("0"));
    edtUltimoBalanco->setText(QStringLiteral("0"));
    edtDtUltimoBalanco->clear();
    if (id <= 0) return;
    DMClient->SelecionaEstoqueProdutoEmpresa(id, DMClient->idEmpresa_DM);
    TClientDataSet& e = *DMClient->sdsEtoque;
    if (!e.Active() || e.IsEmpty()) return;
    edtUltimoBalanco->setText(quantidade(e.FieldByName(QStringLiteral("ULTIMOBALANCO")).AsMoney()));
    edtEstoque->setText(quantidade(e.FieldByName(QStringLiteral("ESTOQUE")).AsMoney()));
    edtEstoqueMinimo->setText(quantidade(e.FieldByName(QStringLiteral("ESTOQUEMIN")).AsMoney()));
    const QDateTime dt = e.FieldByName(QStringLiteral("DTULTIMOBALANCO")).AsDateTime();
    // A product that has had no stock count has no valid date here, and the box is left empty.
    edtDtUltimoBalanco->setText(dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString());
}

// Reads the stored links of the product and then applies the waiting changes to the rows in
// memory, so the grid shows the list as the save would leave it. ac_salvarExecute and
// btInserirFornecedorClick rely on this merged list for their checks. The links in the database
// are written by GravaDependentes.
void TfCadProduto_buffet::CarregaFornecedores()
{
    TClientDataSet& rel = *RelClient().cdsRelProdFornecedores;
    RelClient().SelecionaRelProdFornecedores(SqlFragment(QStringLiteral(" and PF.ID_PRODUTO = ?"), {idProduto()}));
    if (!rel.Active()) return;
    // The links waiting for the save, as they will be.
    for (int f : fornExcluidos_)
        while (rel.Locate(QStringLiteral("ID_FORNECEDOR"), f)) rel.Delete();
    for (int f : fornIncluidos_) {
        // A link that is already listed is not added twice, for example when it was stored
        // meanwhile.
        if (rel.Locate(QStringLiteral("ID_FORNECEDOR"), f)) continue;
        // A supplier that can no longer be read is left out of the list, although its ID stays in
        // fornIncluidos_.
        if (!DMClient->SelecionaFornecedorID_SDS(f)) continue;
        TClientDataSet& forn = *DMClient->sdsFornecedor;
        rel.Append();
        rel.FieldByName(QStringLiteral("ID_PRODUTO")).SetValue(idProduto());
        rel.FieldByName(QStringLiteral("ID_FORNECEDOR")).SetValue(f);
        // Copies the columns the supplier record has. FindField gives null for a missing one,
        // which is skipped, whereas FieldByName is used on the target because these columns are
        // expected there.
        for (const char* c : {"NOMEFANTASIA", "RAZAOSOCIAL", "CNPJ", "CPF", "FONE1", "CELULAR1"})
            if (TField* src = forn.FindField(QString::fromLatin1(c))) rel.FieldByName(QString::fromLatin1(c)).SetValue(src->Value());
        rel.Post();
    }
    // Appending leaves the cursor on the last row added; this puts it back on the first, which the
    // grid then selects.
    rel.First();
}

void TfCadProduto_buffet::CarregaFoto()
{
    // Cleared first, so a product with no stored photo, or with a null one, ends with an empty
    // foto_ and not with the previous picture.
    foto_.clear();
    const int id = idProduto();
    if (id > 0 && DMClient2->SelecionaFOTO_PRODUTO_ID(id)) {
        TField& f = DMClient2->cdsFOTO->FieldByName(QStringLiteral("FOTO"));
        if (!f.IsNull()) foto_ = f.AsBytes();
    }
    // The bytes are already copied to foto_, so the dataset holding the picture does not need to
    // stay open.
    if (DMClient2->cdsFOTO->Active()) DMClient2->cdsFOTO->Close();
}

void TfCadProduto_buffet::mostraFoto()
{
    QImage img;
    if (!foto_.isEmpty()) img.loadFromData(foto_);
    // Empty bytes and bytes that do not decode both leave img null, and the label is cleared. A
    // valid picture is scaled to the label keeping its proportions.
    if (img.isNull()) imgFoto->clear();
    else imgFoto->setPixmap(QPixmap::fromImage(img).scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    TClientDataSet* ds = DsPrinc();
    TField* tam = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("FOTO_SIZE")) : nullptr;
    // The size comes from FOTO_SIZE in the record, not from the length of foto_. A null or zero
    // size shows no text.
    lblTamanhoFoto->setText(tam && !tam->IsNull() && !tam->AsMoney().isZero()
                                ? QStringLiteral("Imagem Tamanho: ") + FormatFloat(QStringLiteral("0.00"), tam->AsMoney().toDouble())
                                      + QStringLiteral(" Kb")
                                : QString());
}

// ------------------------------------------------------------------ show and search

void TfCadProduto_buffet::FormShow()
{
    TClientDataSet* ds = DsPrinc();
    ds->SetFiltered(false);
    // Running the query again would throw away a record being edited, so the list is reloaded only
    // when no edit is open.
    if (!EmEdicaoDataSet(ds)) DMClient->SelecionaProdutos(SqlFragment(QStringLiteral(" order by DESCRICAOLONGA")));
    TfFormBase::FormShow();
    // Columns and captions are set again after the query and the base FormShow, since the
    // constructor set them before this data was loaded.
    GridColunas({QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"), QStringLiteral("REFFABRICANTE"),
                 QStringLiteral("PRCOMPRA"), QStringLiteral("PRCUSTO"), QStringLiteral("PRVENDA"), QStringLiteral("COMISSAO"),
                 QStringLiteral("DTCADASTRO"), QStringLiteral("DATA_ALT")});
    produtos_comum::RotulaCampos(ds,
                                 {{"ID", "ID"}, {"CODBAR", "Código de Barra"}, {"DESCRICAOLONGA", "Descrição Longa"},
                                  {"REFFABRICANTE", "Ref. Fabricante"}, {"PRCOMPRA", "Preço Compra"}, {"PRCUSTO", "Preço Custo"},
                                  {"PRVENDA", "Preço Venda"}, {"COMISSAO", "% Comissão"}, {"DTCADASTRO", "Dt.Cadastro"},
                                  {"DATA_ALT", "Dt.Alterado"}},
                                 {"PRCOMPRA", "PRCUSTO", "PRVENDA", "COMISSAO"});
    Grid->resizeColumnsToContents();
    // The lists the register page chooses from.
    DMClient->SelecionarTodosSetorProduto();
    // Closing and opening each list makes the combos offer units, NCM codes and brands registered
    // since the last time the form was shown.
    for (TClientDataSet* l : {TfCadUnidadeMedida::cdsUnidadeMedida(), DMClient->cdsProduto_ncm_sh, DMClient->cdsProduto_Marca}) {
        l->SetFiltered(false);
        l->Close();
        l->Open();
    }
}

void TfCadProduto_buffet::bbLocalizarClick()
{
    // The filter is dropped before the search, so the search covers the loaded products and not a
    // subset left by an earlier filter.
    if (DsPrinc()) DsPrinc()->SetFiltered(false);
    TfFormBase::bbLocalizarClick();
}

// ------------------------------------------------------------------ include, alter

void TfCadProduto_buffet::ac_incluirExecute()
{
    // The waiting links and the photo belong to the record last edited; they go before the base
    // action opens a new one.
    limpaPendentes();
    foto_.clear();
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setVisible(true);
    PaginaExtra->setCurrentIndex(kCadastro);
    mostraTabsEdicao(true);
    // ac_alterarExecute may have locked the price editors according to the configuration. A new
    // product needs its prices typed, so they are opened again.
    for (TDBEdit* e : {edtPRCOMPRA, edtPRCUSTO, edtPRVENDA}) e->setReadOnly(false);
    TClientDataSet* ds = DsPrinc();
    auto set = [ds](const char* campo, const QVariant& v) { ds->FieldByName(QString::fromLatin1(campo)).SetValue(v); };
    set("ID_ICMS", 0);
    set("CONSIGNADO", QStringLiteral("N"));
    // Numeric columns start at zero instead of null. FOTO_SIZE at zero also tells GravaDependentes
    // that there is no photo to write.
    for (const char* c : {"PRCOMPRA", "PRCUSTO", "PRVENDA", "COMISSAO", "COFINS", "TAXA_PIS", "TAXA_COFINS", "TAXA_IPI", "TAXA_ISSQN",
                          "TAXA_ICMS_ST", "FOTO_SIZE"})
        ds->FieldByName(QString::fromLatin1(c)).SetAsMoney(Money());
    set("ID_NCM_SH", 0);
    set("SERVICO", QStringLiteral("N"));
    set("ATIVO", QStringLiteral("S"));
    set("ID_PRODUTOSUBSETOR", 0);
    // The required columns this form does not show, as a product created by the NF-e import has them.
    set("ID_CFOP", QStringLiteral("1.101"));
    set("ID_TIPOPRODUTO", 1);
    set("ID_ESTACAO", 0);
    set("DTCADASTRO", Clock::Today());
    // The ID is read after the base action has prepared the new record, because the suggested
    // internal barcode is derived from it. The user can still type another code over it.
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    set("CODBAR", TDMClient::CodigoInternoProduto(id));
    // Run with the new ID, this empties the grid of the previous product's suppliers. The plain
    // boxes below need the same treatment by hand, as they are not bound to the record.
    CarregaFornecedores();
    edtEstoque->setText(QStringLiteral("0"));
    edtEstoqueMinimo->setText(QStringLiteral("1"));
    edtUltimoBalanco->setText(QStringLiteral("0"));
    edtDtUltimoBalanco->clear();
    edtIDSubSetor->setText(QStringLiteral("0"));
    lblSubSetor->clear();
    edtIDFornecedor->setText(QStringLiteral("0"));
    mostraFoto();
    edtCODBAR->setFocus();
}

// Opens the current product for editing. The base action comes first because precosDaEmpresa
// writes to the record and needs it in edit state.
void TfCadProduto_buffet::ac_alterarExecute()
{
    limpaPendentes();
    TfFormBase::ac_alterarExecute();
    PaginaExtra->setVisible(true);
    PaginaExtra->setCurrentIndex(kCadastro);
    mostraTabsEdicao(true);
    // 'S' locks the price field; any other value leaves it editable.
    edtPRVENDA->setReadOnly(ConfigGerais::Flag(QStringLiteral("PRODUTO_ALT_PVENDA")));
    edtPRCOMPRA->setReadOnly(ConfigGerais::Flag(QStringLiteral("PRODUTO_ALT_PCOMPRA")));
    edtPRCUSTO->setReadOnly(ConfigGerais::Flag(QStringLiteral("PRODUTO_ALT_PCUSTO")));
    edtCOMISSAO->setReadOnly(ConfigGerais::Flag(QStringLiteral("PRODUTO_ALT_COMISSAO")));
    carregaSubSetor();
    carregaDetalhes();
    // Must follow carregaDetalhes, whose CarregaEstoque fetches the stock row these prices come
    // from.
    precosDaEmpresa();
    edtIDFornecedor->setText(QStringLiteral("0"));
    cbSetor->setFocus();
}

void TfCadProduto_buffet::precosDaEmpresa()
{
    // With prices kept per company the prices edited are this company's, read from its stock
    // row (which CarregaEstoque has just read), not those another company saved last.
    TClientDataSet* ds = DsPrinc();
    if (!EmEdicaoDataSet(ds) || !ConfigGerais::Flag(QStringLiteral("USAR_PRECO_PROD_EMPRESA"))) return;
    TClientDataSet& e = *DMClient->sdsEtoque;
    // The row in sdsEtoque is checked against the product being edited, because that dataset is
    // shared and could hold another product's row. Without a matching row the prices of the
    // product record stay.
    if (!e.Active() || e.IsEmpty() || e.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger() != idProduto()) return;
    for (const char* c : {"PRCOMPRA", "PRCUSTO", "PRVENDA"}) {
        const TField& preco = e.FieldByName(QString::fromLatin1(c));
        // A null price in the stock row keeps the one in the product: with PRCOMPRA null and
        // PRCUSTO at 8, PRCOMPRA stays as it was and PRCUSTO becomes 8.
        if (!preco.IsNull()) ds->FieldByName(QString::fromLatin1(c)).SetAsMoney(preco.AsMoney());
    }
}

// Suggests the cupom text as the long description. It runs whenever that field loses the focus,
// and a long description that already has text is not touched.
void TfCadProduto_buffet::edtDESCRICAOECFExit()
{
    TClientDataSet* ds = DsPrinc();
    if (!EmEdicaoDataSet(ds)) return;
    // Both editors are flushed to the record before the test. Otherwise a long description just
    // typed could still look blank in the dataset and be overwritten.
    edtDESCRICAOECF->UpdateRecord();
    edtDESCRICAOLONGA->UpdateRecord();
    TField& longa = ds->FieldByName(QStringLiteral("DESCRICAOLONGA"));
    if (longa.AsString().trimmed().isEmpty()) {
        longa.SetAsString(ds->FieldByName(QStringLiteral("DESCRICAOECF")).AsString());
        edtDESCRICAOLONGA->Refresh();
    }
}

// ------------------------------------------------------------------ checks and save

void TfCadProduto_buffet::VerificaObrigatorios()
{
    // Checks the record in the order of the screen and leaves through Abort at the first problem,
    // so returning normally means the record passed. It runs before a save and also before a
    // supplier is added to a new product.
    TClientDataSet* ds = DsPrinc();
    UpdateRecordOf(this, ds);
    const QString codbar = ds->FieldByName(QStringLiteral("CODBAR")).AsString().trimmed();
    // The code is what a reader gives: blanks typed around it are not kept.
    if (codbar != ds->FieldByName(QStringLiteral("CODBAR")).AsString()) {
        ds->FieldByName(QStringLiteral("CODBAR")).SetAsString(codbar);
        edtCODBAR->Refresh();
    }
    if (codbar.isEmpty()) recusa(QStringLiteral("Atenção...\nÉ necessário informar o Código de Barra."), edtCODBAR);
    // This refusal shows no message of its own; it brings the user back to the barcode and aborts.
    // The ID goes along with the code, as the search concerns this product's record.
    if (DMClient->LocalizaCodigoBarraProduto(codbar, ds->FieldByName(QStringLiteral("ID")).AsInteger())) {
        PaginaExtra->setCurrentIndex(kCadastro);
        edtCODBAR->setFocus();
        Abort();
    }
    // For the fields chosen from a list, RecusaDaEscolha builds the message from the base text,
    // the combo and the name of the action that registers such entries.
    if (ds->FieldByName(QStringLiteral("ID_PRODUTOSETOR")).IsNull())
        recusa(RecusaDaEscolha(QStringLiteral("Atenção...\nÉ necessário informar o Setor do Produto."), cbSetor,
                               QStringLiteral("ac_pcad_produtosetor")),
               cbSetor);
    const QString sub = edtIDSubSetor->text().trimmed();
    bool subNumero = false;
    // toInt gives 0 for text that is not a number, so the flag is needed to tell a real 0 from bad
    // input.
    const int idSub = sub.toInt(&subNumero);
    // A sub-sector of the product's sector: the sector node of the tree gives 0, which is
    // none, and a code kept from another sector is not one of this sector's.
    if (sub.isEmpty() || sub == QLatin1String("*") || !subNumero
        || !DMClient->SelecionarSubSetorProdutounico(ds->FieldByName(QStringLiteral("ID_PRODUTOSETOR")).AsInteger(), idSub))
        recusa(QStringLiteral("Atenção...\nÉ necessário informar Sub-Setor do Produto."), sbSubSetor);
    if (ds->FieldByName(QStringLiteral("ID_UNIDADEMEDIDA")).IsNull())
        recusa(RecusaDaEscolha(QStringLiteral("Atenção...\nÉ necessário informar a Unidade de Medida."), cbUnidade,
                               QStringLiteral("ac_pcad_unidademedida")),
               cbUnidade);
    if (ds->FieldByName(QStringLiteral("DESCRICAOECF")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar a Descrição do Cupom."), edtDESCRICAOECF);
    if (ds->FieldByName(QStringLiteral("DESCRICAOLONGA")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar a Descrição Longa."), edtDESCRICAOLONGA);
    // A new product starts on NCM 0, which a new database does not hold: ask for one rather
    // than let the save fail on the table's key.
    if (DMClient->Pega_NCM_Descricao(ds->FieldByName(QStringLiteral("ID_NCM_SH")).AsInteger()).isEmpty())
        recusa(RecusaDaEscolha(QStringLiteral("Atenção...\nÉ necessário informar o NCM/SH do Produto."), cbNCM,
                               QStringLiteral("ac_pcad_produto_ncm_sh")),
               cbNCM);
    Money minimo;
    // The minimum is parsed here for validation only; GravaDependentes parses the same box again
    // when it writes. Zero is accepted, blank and negative values are refused.
    if (!numero(edtEstoqueMinimo->text(), minimo))
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Estoque Minino."), edtEstoqueMinimo);
    if (minimo < Money())
        recusa(QStringLiteral("Atenção...\nÉ necessário informar o Estoque Minino maior ou igual a zero (0)."), edtEstoqueMinimo);
}

// Saves in stages: check the record, require a supplier, fill the derived fields, then hand over
// to the base save. A refusal along the way aborts before anything is written.
void TfCadProduto_buffet::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !EmEdicaoDataSet(ds)) return;
    VerificaObrigatorios();
    // Rebuilt just before the test so that it counts the links as they will be after the save. A
    // product whose one stored supplier was marked for removal is refused, and one with a supplier
    // just added passes.
    CarregaFornecedores();
    TClientDataSet& forn = *RelClient().cdsRelProdFornecedores;
    if (!forn.Active() || forn.IsEmpty()) {
        QString r = QStringLiteral("Atenção...\nÉ necessário informar o Fornecedor.");
        // When the database has no supplier registered at all, the message also tells where
        // suppliers are defined, since choosing one would be impossible.
        if (DMClient->ConsultaValor(QStringLiteral("select count(*) from FORNECEDOR"), {}, QStringLiteral("Conta Fornecedores")).toInt() == 0)
            r = ComOndeSeDefine(r, QStringLiteral("ac_cad_fornecedor"));
        recusa(r, edtIDFornecedor);
    }
    // The sub-sector box is not bound to the record, so its value is copied here.
    // VerificaObrigatorios has already proved that it is a number and fits the sector.
    ds->FieldByName(QStringLiteral("ID_PRODUTOSUBSETOR")).SetAsInteger(edtIDSubSetor->text().trimmed().toInt());
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    // The sale price is always the cost price.
    ds->FieldByName(QStringLiteral("PRVENDA")).SetAsMoney(ds->FieldByName(QStringLiteral("PRCUSTO")).AsMoney());
    // Kept before the save because the cursor may stand elsewhere afterwards; Locate below uses it
    // to return to the product.
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    TfFormBase::ac_salvarExecute();
    mostraTabsEdicao(false);
    // Reached only when the base save returns. If it leaves by an exception the waiting links
    // survive for another try. Clearing comes before the reload below, so that the grid shows the
    // stored links alone.
    limpaPendentes();
    ds->Locate(QStringLiteral("ID"), id);
    CarregaFornecedores();
    CarregaEstoque();
}

// Writes what depends on the product, taking the ID from the current record of ds, which must
// therefore be the one being saved. Returning false at a step reports the failure and skips the
// steps after it.
bool TfCadProduto_buffet::GravaDependentes()
{
    TClientDataSet* ds = DsPrinc();
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // Photo.
    const Money tamanho = ds->FieldByName(QStringLiteral("FOTO_SIZE")).AsMoney();
    // Three cases: a size above zero with bytes in foto_ writes them; a size above zero without
    // bytes leaves the stored photo alone; a size of zero deletes it, which is how EXCLUIR FOTO
    // takes effect.
    if (tamanho > Money()) {
        if (!foto_.isEmpty() && !DMClient2->GravarFotoProduto(id, foto_)) return false;
    } else if (!DMClient2->ExcluirFotoProduto(id)) {
        return false;
    }
    // Stock rows of every company that has none.
    const Money compra = ds->FieldByName(QStringLiteral("PRCOMPRA")).AsMoney();
    const Money custo = ds->FieldByName(QStringLiteral("PRCUSTO")).AsMoney();
    const Money venda = ds->FieldByName(QStringLiteral("PRVENDA")).AsMoney();
    const int setor = ds->FieldByName(QStringLiteral("ID_PRODUTOSETOR")).AsInteger();
    const int subSetor = ds->FieldByName(QStringLiteral("ID_PRODUTOSUBSETOR")).AsInteger();
    if (!DMClient->CriarEstoqueProdutoTodasEmpresa(id, compra, custo, custo, custo, setor, subSetor, QStringLiteral("S"),
                                                   QStringLiteral("S")))
        return false;
    // Sales and the product search read the prices, the classification and the active flag
    // from the stock rows: what was saved here reaches them.
    const QString ativo = ds->FieldByName(QStringLiteral("ATIVO")).AsString().trimmed() == QLatin1String("N") ? QStringLiteral("N")
                                                                                                       : QStringLiteral("S");
    // Comes after the rows are created, so that companies which have just received a stock row are
    // covered too. An ATIVO other than 'N', including blank, is written as 'S'.
    if (!DMClient->GravarCadastroNoEstoqueProduto(id, compra, custo, venda, setor, subSetor, ativo)) return false;
    // Supplier links.
    for (int f : fornExcluidos_)
        if (!DMClient->ExcluirRegProd_Forn(id, f, IDUsuario)) return false;
    // RDB$DATABASE is a Firebird system table with exactly one row, so the select yields one link
    // to insert, or none when it already exists. Running it twice for the same pair adds nothing.
    // The parameters go in the order product, supplier, product, supplier.
    const QString liga = QStringLiteral(
        "insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) select ?, ? from RDB$DATABASE "
        "where not exists (select 1 from PRODUTO_FORNECEDOR where ID_PRODUTO = ? and ID_FORNECEDOR = ?)");
    for (int f : fornIncluidos_)
        if (!DMClient->Executa(liga, {id, f, id, f}, QStringLiteral("Inserir Produto/Fornecedor"))) return false;
    // The link to supplier 0 (an existing one is kept as it is); the save stops when it
    // cannot be written.
    if (!DMClient->Executa(liga, {id, 0, id, 0}, QStringLiteral("Inserir Produto/Fornecedor"))) return false;
    // The current company's minimum stock.
    Money minimo;
    // The result is not tested because VerificaObrigatorios has accepted the same text. The update
    // needs the stock row created above, and touches the current company alone, leaving the
    // minimum of the others as it is.
    numero(edtEstoqueMinimo->text(), minimo);
    return DMClient->Executa(QStringLiteral("update PRODUTOESTOQUE set ESTOQUEMIN = ? where ID_PRODUTO = ? and ID_EMPRESA = ?"),
                             {minimo.toSqlText(2), id, DMClient->idEmpresa_DM}, QStringLiteral("Script"));
}

void TfCadProduto_buffet::DesfazDependentes()
{
    // The pending links and the photo stay as the user left them, to be saved again.
}

void TfCadProduto_buffet::DependentesGravados() {}

// The base action goes first: if it leaves by an exception, the waiting links and the photo are
// still there. Once it returns they are dropped, and the tabs hidden for editing reappear.
void TfCadProduto_buffet::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    limpaPendentes();
    foto_.clear();
    PaginaExtra->setTabVisible(kFoto, true);
    PaginaExtra->setTabVisible(kNotaFiscal, true);
    PaginaExtra->setTabVisible(kHistorico, true);
}

void TfCadProduto_buffet::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    // The master password is asked when the configuration requires it and there is a record to
    // delete. With an empty list the request goes straight to the base, without a prompt.
    if (ds && ds->Active() && !ds->IsEmpty() && ConfigGerais::Flag(QStringLiteral("PRODUTO_EXCLUIR_SENHA")) && !SenhaMasterConfirmada(this))
        return;
    TfFormBase::ac_excluirExecute();
}

bool TfCadProduto_buffet::ExcluiDependentes()
{
    TClientDataSet* ds = DsPrinc();
    // Without a dataset there is nothing to remove, which counts as success. Otherwise the result
    // of the data module decides whether the dependents are gone.
    return !ds || DMClient->ExcluirDependentesProduto(ds->FieldByName(QStringLiteral("ID")).AsInteger());
}

void TfCadProduto_buffet::ac_visualizarExecute()
{
    // Noted before the base action, which may change the page: afterwards it could not be told
    // whether the user came from the list.
    const bool daConsulta = !NaPaginaCadastro();
    carregaSubSetor();
    // Coming from the list, another product may be current, so waiting changes are dropped and the
    // details reloaded. When the register page is already showing, both stay as they are.
    if (daConsulta) {
        limpaPendentes();
        carregaDetalhes();
    }
    TfFormBase::ac_visualizarExecute();
    // The base action may not have opened the register page, so the tabs are arranged for viewing
    // only if it is showing now.
    if (NaPaginaCadastro()) {
        PaginaExtra->setVisible(true);
        mostraTabsEdicao(false);
    }
}

// Follows a move to another record. The bound editors change by themselves, but suppliers, stock
// and photo have to be fetched for the new product.
void TfCadProduto_buffet::depoisDeMover(bool subSetor)
{
    // On the list page these details are not visible, so moving through it costs no extra queries;
    // ac_visualizarExecute loads them when a product is opened.
    if (!NaPaginaCadastro()) return;
    carregaDetalhes();
    if (subSetor) carregaSubSetor();
    if (PaginaExtra->currentIndex() == kNotaFiscal) {
        cbStatusNF->setCurrentIndex(1);
        cbFiltroTipoNF->setCurrentIndex(1);
        CarregaNotas(SqlFragment());
    }
}

void TfCadProduto_buffet::ac_nav_primeiroExecute() { TfFormBase::ac_nav_primeiroExecute(); depoisDeMover(false); }
void TfCadProduto_buffet::ac_nav_anteriorExecute() { TfFormBase::ac_nav_anteriorExecute(); depoisDeMover(true); }
void TfCadProduto_buffet::ac_nav_proximoExecute() { TfFormBase::ac_nav_proximoExecute(); depoisDeMover(true); }
void TfCadProduto_buffet::ac_nav_ultimoExecute() { TfFormBase::ac_nav_ultimoExecute(); depoisDeMover(false); }

// ------------------------------------------------------------------ suppliers

void TfCadProduto_buffet::edtIDFornecedorEnter()
{
    // Text that is empty or not a number becomes 0. Enter only checks that the supplier exists and
    // links nothing; btInserirFornecedorClick does that.
    const int f = edtIDFornecedor->text().trimmed().toInt();
    if (!DMClient->LocalizaFornecedor(SqlFragment(QStringLiteral(" and F.ID = ?"), {f}))) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nCódigo do Fornecedor não localizado."));
    }
}

void TfCadProduto_buffet::sbFornecedorClick()
{
    TfConsultaFornecedor consulta(this);
    // Closing the search without a choice gives no value, and the ID already in the box is kept.
    if (auto v = consulta.Escolhe({QStringLiteral("ID")})) edtIDFornecedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
}

// Puts a supplier on the waiting list of the product. It checks that the supplier exists and is
// not linked yet; nothing is stored until Salvar.
void TfCadProduto_buffet::btInserirFornecedorClick()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !EmEdicaoDataSet(ds)) return;
    if (ds->State() == TDataSetState::dsInsert) {
        // A new product is checked now and stored only at Salvar, with its links.
        VerificaObrigatorios();
        ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    }
    const int f = edtIDFornecedor->text().trimmed().toInt();
    if (!DMClient->SelecionaFornecedorID_SDS(f) || DMClient->sdsFornecedor->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nCódigo do Fornecedor não localizado."));
        edtIDFornecedor->setFocus();
        return;
    }
    // The list is rebuilt so that the duplicate test sees the waiting changes: a supplier added a
    // moment ago is refused, and one marked for removal may be added again.
    CarregaFornecedores();
    TClientDataSet& rel = *RelClient().cdsRelProdFornecedores;
    if (rel.Active() && rel.Locate(QStringLiteral("ID_FORNECEDOR"), f)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nCódigo do Fornecedor já cadastrado para o produto."));
        edtIDFornecedor->setFocus();
        return;
    }
    // Adding back a supplier marked for removal just cancels that mark. If stored supplier 7 is
    // removed and inserted again, both lists end without 7 and the save leaves its link untouched.
    auto it = std::find(fornExcluidos_.begin(), fornExcluidos_.end(), f);
    if (it != fornExcluidos_.end()) fornExcluidos_.erase(it);
    else fornIncluidos_.push_back(f);
    CarregaFornecedores();
    edtIDFornecedor->setText(QStringLiteral("0"));
}

// Marks the supplier on the current grid row for removal, after a confirmation whose default
// button is No.
void TfCadProduto_buffet::btExcluirFornecedorClick()
{
    TClientDataSet& rel = *RelClient().cdsRelProdFornecedores;
    if (!rel.Active() || rel.IsEmpty()) return;
    if (MessageDlg(QStringLiteral("Deseja realmente excluir o fornecedor do produto ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    const int f = rel.FieldByName(QStringLiteral("ID_FORNECEDOR")).AsInteger();
    // The mirror of the insertion: a link that was only waiting is forgotten, and a stored one
    // goes to fornExcluidos_. An ID is thus never in both lists, so the deletes and inserts of
    // GravaDependentes do not undo one another.
    auto it = std::find(fornIncluidos_.begin(), fornIncluidos_.end(), f);
    if (it != fornIncluidos_.end()) fornIncluidos_.erase(it);
    else fornExcluidos_.push_back(f);
    CarregaFornecedores();
}

// ------------------------------------------------------------------ sub-sector

void TfCadProduto_buffet::sbSubSetorClick()
{
    // The combo's current choice is used, so the tree matches a sector just picked even if the
    // record does not hold it yet.
    const int setor = idSetorEscolhido();
    TfConsultaSetorSubSetor consulta(this);
    consulta.ID_Setor = setor;
    // The tree shows the product's sector with its sub-sectors.
    DMClient->SelecionarSetorProduto(setor);
    Dialogs().ShowModal(&consulta);
    // Closing the tree without confirming leaves the box and the label as they were.
    if (!consulta.Confirmou) return;
    TClientDataSet* setores = DMClient->cdsProduto_SetorCad;
    if (!setores->Active() || setores->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    // A negative sub-sector means the user confirmed without having one. The box gets "0" and the
    // label says that one is required. The record is not written here; ac_salvarExecute copies the
    // box into it.
    if (consulta.ID_SubSetor < 0) {
        edtIDSubSetor->setText(QStringLiteral("0"));
        lblSubSetor->setText(kSemSubSetor);
    } else {
        edtIDSubSetor->setText(QString::number(consulta.ID_SubSetor));
        lblSubSetor->setText(consulta.NomeSubSetor);
    }
}

// ------------------------------------------------------------------ photo

void TfCadProduto_buffet::btInserirFotoClick()
{
    // The Salvar action is enabled while a record is being included or altered, so its state
    // serves as the test for edit mode.
    if (!ac_salvar->isEnabled()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nPara inserir foto tem que estar em mode de Inclusão/Alteração."));
        return;
    }
    const QString arquivo = Dialogs().OpenFileName(QStringLiteral("Foto do Produto"), QString(),
                                                   QStringLiteral("JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg"));
    if (arquivo.isEmpty()) return;
    const QFileInfo info(arquivo);
    // The size is checked before reading, so an oversized file is not loaded into memory. The
    // limit itself passes: 101999 bytes are accepted and 102000 refused.
    if (info.size() > kTamanhoMaximoFoto) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... \nTamanho da imagem excedeu 100Kb"));
        return;
    }
    QFile f(arquivo);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    QImage img;
    // A file that cannot be opened leaves bytes empty and gets the same refusal as one that does
    // not decode as a picture.
    if (bytes.isEmpty() || !img.loadFromData(bytes)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO arquivo escolhido não é uma imagem JPEG válida."));
        return;
    }
    // Assigned after the checks, so a refused file leaves the previous photo in place. The
    // original file bytes are kept, not the decoded image, and GravaDependentes stores them as
    // they are.
    foto_ = bytes;
    // The size is recorded in thousands of bytes, rounded half up to two decimals: 52345 bytes
    // give 52.345 and are stored as 52.35.
    DsPrinc()->FieldByName(QStringLiteral("FOTO_SIZE")).SetAsMoney(Money(qint64(bytes.size())).div(Money(1000)).roundedHalfUp(2));
    mostraFoto();
}

void TfCadProduto_buffet::btExcluirFotoClick()
{
    if (!ac_salvar->isEnabled()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nPara inserir foto tem que estar em mode de Inclusão/Alteração."));
        return;
    }
    // Empties the photo in memory and sets the size to zero; the zero is what makes
    // GravaDependentes delete the stored one. Cancelling the edit leaves the database as it was.
    foto_.clear();
    DsPrinc()->FieldByName(QStringLiteral("FOTO_SIZE")).SetAsMoney(Money());
    mostraFoto();
}

// ------------------------------------------------------------------ invoice movements

void TfCadProduto_buffet::CarregaNotas(const SqlFragment& condicao)
{
    // Works on a copy, since the product condition is added to it and the caller's fragment is
    // const. The ID travels as a parameter, not inside the SQL text.
    SqlFragment f = condicao;
    f.andWhere(QStringLiteral("P.ID = ?"), idProduto());
    RelClient().SelecionaRelNotaItemDetalhado(f, dtInicio->date(), dtFim->date());
    // The totals are read from the dataset just loaded, so they must follow each query to agree
    // with the grid.
    CalculaTotaisNotas();
}

void TfCadProduto_buffet::tshNotaFiscalShow()
{
    CarregaNotas(SqlFragment(QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'V' and Upper(NF.TIPO_OPERACAO) = 'E'")));
}

void TfCadProduto_buffet::btFiltrarClick()
{
    // The configured return CFOP separates the two kinds of incoming notes: items with it are
    // Trocas, items with another one are Entrada. CalculaTotaisNotas uses the same rule.
    const QString devolucao = ConfigGerais::Texto(QStringLiteral("CFOPDEVOLUCAO")).trimmed();
    SqlFragment f;
    switch (cbStatusNF->currentIndex()) {
    // The letter 'E' has two meanings in these filters: in STATUS_NOTA it is the choice "Aberta",
    // while in TIPO_OPERACAO it is "Entrada".
    case 1: f.append(SqlFragment(QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'E'"))); break;
    case 2: f.append(SqlFragment(QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'V'"))); break;
    default: break;
    }
    switch (cbFiltroTipoNF->currentIndex()) {
    case 1:
        f.append(SqlFragment(QStringLiteral(" and Upper(NF.TIPO_OPERACAO) = 'E'")));
        // In SQL a comparison with null is not true, so an item with a null CFOP matches neither
        // this condition nor the one used for Trocas.
        f.andWhere(QStringLiteral("NI.ID_CFOP <> ?"), devolucao);
        break;
    case 2: f.append(SqlFragment(QStringLiteral(" and Upper(NF.TIPO_OPERACAO) = 'S'"))); break;
    case 3:
        f.append(SqlFragment(QStringLiteral(" and Upper(NF.TIPO_OPERACAO) = 'E'")));
        f.andWhere(QStringLiteral("NI.ID_CFOP = ?"), devolucao);
        break;
    default: break;
    }
    CarregaNotas(f);
}

// Adds quantity and sub-total of the loaded rows into three groups. An incoming row of 10 pieces,
// an outgoing one of 4 and an incoming one of 1 with the return CFOP give 10, 4 and 1. With the
// dataset closed the sums stay at zero.
void TfCadProduto_buffet::CalculaTotaisNotas()
{
    const QString devolucao = ConfigGerais::Texto(QStringLiteral("CFOPDEVOLUCAO")).trimmed();
    Money qE, tE, qS, tS, qT, tT;
    TClientDataSet& n = *RelClient().cdsNotaEntradaDetalhado;
    if (n.Active()) {
        // The loop moves the cursor of the dataset the grid shows; this object holds the position
        // for the length of the block, so that the selected row is not lost.
        TPosicaoPreservada posicao(n);
        for (n.First(); !n.Eof(); n.Next()) {
            const QString tipo = n.FieldByName(QStringLiteral("TIPO_OPERACAO")).AsString().trimmed().toUpper();
            const bool troca = n.FieldByName(QStringLiteral("ITEMCFOP")).AsString().trimmed() == devolucao;
            const Money q = n.FieldByName(QStringLiteral("QUANTIDADE")).AsMoney();
            const Money s = n.FieldByName(QStringLiteral("xSubTotal")).AsMoney();
            // The return CFOP matters for incoming notes only: an outgoing row counts as Saida
            // whatever its CFOP. The last branch is reached by incoming returns, and a row of
            // another type enters no total.
            if (tipo == QLatin1String("E") && !troca) {
                qE += q;
                tE += s;
            } else if (tipo == QLatin1String("S")) {
                qS += q;
                tS += s;
            } else if (tipo == QLatin1String("E")) {
                qT += q;
                tT += s;
            }
        }
    }
    const QString moeda = QStringLiteral("R$ #,##0.00");
    lblQtdEntrada->setText(quantidade(qE));
    lblTotalEntrada->setText(FormatCurr(moeda, tE));
    lblQtdSaida->setText(quantidade(qS));
    lblTotalSaida->setText(FormatCurr(moeda, tS));
    lblQtdTrocas->setText(quantidade(qT));
    lblTotalTrocas->setText(FormatCurr(moeda, tT));
}

void TfCadProduto_buffet::btRelatorioNFClick()
{
    TClientDataSet& n = *RelClient().cdsNotaEntradaDetalhado;
    // The report prints the rows already in the grid and runs no query of its own, so an empty
    // grid is refused.
    if (!n.Active() || n.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    auto rel = Relatorios::Cria(QStringLiteral("TfRelNotaDetalhadoPeriodo"), this);
    if (!rel) return;
    Report& itemCompra = rel->Layout(QStringLiteral("RLReportItemCompra"));
    // The period is written into a control of the layout before the preview, because the printed
    // text comes from the date boxes and not from the rows.
    itemCompra.control(QStringLiteral("rlPeriodoItemCompra")).caption = QStringLiteral("Período de :") + dtInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" à ") + dtFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    rel->Preview(itemCompra, this);
}

// ------------------------------------------------------------------ print

void TfCadProduto_buffet::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    TClientDataSet* ds = DsPrinc();
    // The report walks the products loaded in the list, so an empty or closed dataset is refused
    // with a message.
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum registro a ser impresso."));
        return;
    }
    // Declared before rel, so C++ destroys it after the report: the position is handled once the
    // report has finished walking the dataset.
    TPosicaoPreservada posicao(*ds);
    auto rel = Relatorios::Cria(QStringLiteral("TfRelProdutosListagem"), this);
    if (!rel) return;
    // The layout's data source is pointed at the dataset of this form, so the listing prints the
    // products loaded here, in their current order.
    rel->Fonte(QStringLiteral("dsRelCadProduto"))->SetDataSet(ds);
    rel->Preview(QStringLiteral("RLReportCadConsulta"), this);
}
