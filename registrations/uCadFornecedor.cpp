/*
 * Runs the supplier window: a query page lists the suppliers a search finds, and a register page
 * has tabs that edit one supplier and show its follow-up contacts, invoices, payables and product
 * turnover. The search result lives in cons_ and the supplier being viewed or edited in DsPrinc();
 * carregaSelecionado brings the chosen row from the first into the second. The history tabs take
 * their supplier from idFornecedor, which prefers the list row, and are loaded by atualizaAba when
 * they come to the front. While a supplier is being inserted or altered those tabs are hidden, and
 * aplicaRegraAbas brings them back after saving or cancelling. The data sets belong to data
 * modules outside this form, so handlers run their query, set the columns and total the rows again
 * instead of trusting what a set held before.
 */
#include "registrations/uCadFornecedor.h"
#include "formparts/AcoesAbasHistorico.h"
#include "registrations/HistoricoCliente.h"
#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/registrations/CadastrosComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/finance/EstornoLancamento.h"
#include "formparts/uConsultaPlanoContas.h"
#include "formparts/DialogosFinanceiros.h"
#include "formparts/uCadAcompanhamentoFornecedor.h"
#include "data/uDMCRM_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/ProdutosComum.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosCadastros.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "shell/FormFactory.h"
#include "shell/base/DBControls.h"
#include "shell/base/uFormBaseConsulta.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace cad_fornecedor {

const QString kNenhumVisualizar = QStringLiteral("Atenção...\nNenhum registro a ser visualizado.");
const QString kModuloPagar = QStringLiteral("Modulo - CONTAS À PAGAR");
// The payables form's action: its rights govern the payables of this form's tab.
const QString kAcaoPagar = QStringLiteral("ac_mov_lancamentosapagar");
// Asked anew at each call, never cached. Two places depend on it: aplicaRegraAbas hides the
// payables tab, and MostraPagar refuses to run the query, so hiding the tab is not the sole
// barrier.
bool VePagar() { return TemDireito(DireitosDaAcao(kAcaoPagar), TDireitoAcao::Consultar); }
const QString kMascaraReais = QStringLiteral("R$ #,##0.00");

// Reduces a masked text to its digits, so "12.345-6" gives "123456" and a mask with nothing typed
// in it gives an empty string. The save checks and the document check use this to tell a blank box
// from a filled one.
QString digitos(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    return d;
}

// A document or CEP typed without its punctuation is stored in its usual form.
void normaliza(TField* f, int n, const QString& mascara)
{
    // Callers pass the result of FindField, which may be null when the data set lacks the column.
    if (!f) return;
    const QString d = digitos(f->AsString());
    // The mask is applied only at the exact digit count. The CEP "01310100" has 8 digits and
    // becomes "01.310-100", while a text with 7 digits stays as it was typed. A value already
    // punctuated has the same digits and comes out the same, so repeating the call does no harm.
    if (d.size() == n) f->SetAsString(cadastros_comum::AplicaMascara(d, mascara));
}

// Null, an empty text and a text of blanks count as the same thing for the required fields.
bool vazio(const TField& f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

void aviso(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

// The modal message window with the program's title and the module line.
void painel(const QString& texto, const QString& modulo)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, 0xFFFFFF);
}

// Closing and opening again reads the rows afresh. A failure is shown under the data set's name
// and goes no further, so the set may be left closed; code that walks it afterwards has to test
// Active first, as FormShow does with the contact channels.
void reabre(TClientDataSet* ds)
{
    if (!ds) return;
    try {
        ds->Close();
        ds->Open();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(ds->Name(), e.message());
    }
}

// An open set is left as it is, with its rows and position; reabre is the one to use when fresh
// rows are wanted.
void abreSeFechado(TClientDataSet* ds)
{
    if (ds && !ds->Active()) reabre(ds);
}

QString reais(Money m) { return FormatCurr(kMascaraReais, m); }

// A column that is missing or null counts as zero, so the totals loops can add row after row
// without testing.
Money dinheiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

QString texto(TClientDataSet* ds, const char* campo)
{
    // The order of the tests matters: pointer, then open, then not empty, before a field is
    // touched. Callers can therefore ask for the text of a row that may not exist and get an empty
    // string.
    if (!ds || !ds->Active() || ds->IsEmpty()) return QString();
    TField* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Every field of the current row as "NAME:value | ", as the audit text of a deletion.
using historico_cliente::TextoCampos;
inline QString textoCampos(TClientDataSet& ds, int quantos = -1) { return TextoCampos(ds, quantos); }

// Builds a read-only grid that selects whole rows, since the buttons around it act on the current
// row of the data set and not on a cell. With a null data set the grid is left unbound.
QTableView* grade(QWidget* pai, const char* nome, TClientDataSet* ds)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    if (ds) BindGrid(g, ds);
    return g;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& caption)
{
    auto* b = new QPushButton(caption, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QDateEdit* periodo(QWidget* pai, const QDate& d)
{
    auto* e = new QDateEdit(d, pai);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
}

// The turnover grid's fields and titles.
const std::vector<std::pair<const char*, const char*>> kColunasGiro = {
    {"CODBAR", "Código de Barra"}, {"DESCRICAOLONGA", "Descrição"}, {"REFFABRICANTE", "Ref.Fabricante"}, {"SETOR", "Setor"},
    {"PRCUSTO", "Pr.Custo"}, {"PRVENDA", "Pr.Venda"}, {"ESTOQUE", "Estoque"}, {"ESTOQUEMIN", "Estoque Mín."},
    {"SAIDA_QTD", "Qtd.Saída"}, {"SAIDA_PRCUSTO", "Saída Custo"}, {"SAIDA_PRVENDA", "Saída Venda"},
    {"ENTRADA_QTD", "Qtd.Entrada"}, {"ENTRADA_PRCUSTO", "Entrada Valor"}, {"xMark_up", "Mark-UP"},
    {"xMargVendida", "Margem"}, {"xGiroQtd", "Giro Qtd."}, {"xGiroValor", "Giro Valor"}};

// The titles of the fields a grid shows, in that order.
inline void colunas(QTableView* grid, TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& campos)
{
    historico_cliente::Colunas(grid, ds, campos);
}

inline bool vazioDs(const TClientDataSet* ds) { return historico_cliente::Vazio(ds); }

}  // namespace cad_fornecedor

using namespace cad_fornecedor;

// The position in this list is the position in the cbxCampos box, so both must keep the same
// order; FormShow preselects position 1, the trade name. The second text is put as it stands into
// the SQL of the search, so it must be a column of that query under its aliases F and M.
// bbLocalizarClick also compares it with "F.ID" to recognise the search by code.
const std::vector<std::pair<QString, QString>>& TfCadFornecedor::CamposPesquisa()
{
    static const std::vector<std::pair<QString, QString>> c = {
        {QStringLiteral("Código"), QStringLiteral("F.ID")},
        {QStringLiteral("Nome Fantasia"), QStringLiteral("F.NOMEFANTASIA")},
        {QStringLiteral("CPF"), QStringLiteral("F.CPF")},
        {QStringLiteral("Razão Social"), QStringLiteral("F.RAZAOSOCIAL")},
        {QStringLiteral("CNPJ"), QStringLiteral("F.CNPJ")},
        {QStringLiteral("Municipio"), QStringLiteral("M.NOME")},
    };
    return c;
}

TfCadFornecedor::TfCadFornecedor(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadFornecedor"), QStringLiteral("Fornecedor"), DMClient ? DMClient->cdsFornecedor : nullptr, {})
{
    bNaoAbrirDsPrincipal = true;
    cons_ = DMClient->cdsConsFornecedor;
    // The list starts empty.
    DMClient->LocalizaFornecedor(SqlFragment(QStringLiteral(" and F.ID = -1")));
    // The edit set starts without a supplier as well, by the same -1 that carregaSelecionado uses
    // when the list is empty.
    DMClient->SelecionaFornecedorID(-1);
    DMClient->garanteMunicipioTransportadora();
    abreSeFechado(DMClient->cdsFornecedorTipo);

    // ---- query page
    GridFornecedor = grade(pagConsulta, "GridFornecedor", cons_);
    // The titles and the choice of columns belong to the structure the grid was last given, so
    // they are set again whenever the list's structure changes.
    connect(cons_, &TClientDataSet::structureChanged, this, [this] { ajustaGrade(); });
    // What is deleted is the layout item and not the widget: Grid stays alive as a hidden child,
    // so base class code that still holds the pointer finds an object there.
    delete pagConsulta->layout()->replaceWidget(Grid, GridFornecedor);  // the base grid's item, handed back to us
    Grid->hide();
    GridExportacao = GridFornecedor;
    connect(GridFornecedor, &QTableView::doubleClicked, this, [this] { RunHandler([this] { GridDblClick(); }); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { bbLocalizarClick(); }); });
    // The order of these three entries is a contract: the index of the chosen one goes to
    // CondicaoPesquisa as the kind of comparison, and tcContenha must be the position of the
    // "contains" entry.
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    for (const auto& [caption, coluna] : CamposPesquisa()) cbxCampos->addItem(caption);

    // ---- register page
    GroupBox1->hide();
    PageControlFornecedor = new QTabWidget(pagCadastro);
    PageControlFornecedor->setObjectName(QStringLiteral("PageControlFornecedor"));
    if (auto* v = qobject_cast<QVBoxLayout*>(pagCadastro->layout())) v->insertWidget(0, PageControlFornecedor, 1);
    // The captions here, the object names below and the tab constants (tabCadastro to tabProdutos)
    // describe the same tabs in the same order, because the pages are fetched by constant right
    // after the loop. A new tab needs an entry in both arrays, its constant and a higher loop
    // limit.
    const char* abas[] = {"Cadastro", "Dados Adicionais", "Acompanhamento", "Histórico de Notas", "Contas a Pagar / Faturas",
                          "Pedidos de Compra", "Produtos do Fornecedor"};
    const char* nomes[] = {"tsCadastro", "tsDadosAdicionais", "tsAcompanhamento", "tsNotas", "tsPagar", "tsPedidos", "tsProdutos"};
    for (int i = 0; i < 7; ++i) {
        auto* w = new QWidget(PageControlFornecedor);
        w->setObjectName(QString::fromLatin1(nomes[i]));
        PageControlFornecedor->addTab(w, QString::fromUtf8(abas[i]));
    }
    montaCadastro(PageControlFornecedor->widget(tabCadastro));
    montaDadosAdicionais(PageControlFornecedor->widget(tabDadosAdicionais));
    montaAcompanhamento(PageControlFornecedor->widget(tabAcompanhamento));
    montaNotas(PageControlFornecedor->widget(tabNotas));
    montaPagar(PageControlFornecedor->widget(tabPagar));
    montaPedidos(PageControlFornecedor->widget(tabPedidos));
    montaProdutos(PageControlFornecedor->widget(tabProdutos));
    // Connected after the pages are built. Adding the first tab to an empty tab widget already
    // changes the current index, and the handler works on controls that the functions above
    // create.
    connect(PageControlFornecedor, &QTabWidget::currentChanged, this,
            [this](int i) { RunHandler([this, i] { PageControlFornecedorChange(i); }); });
    // The two data tabs accept input only while the supplier's data set is being edited or
    // inserted; the history tabs stay usable for a supplier that is merely being viewed. It is
    // called once by hand below, because the signal tells later changes and not the state at the
    // start.
    auto edicao = [this] {
        const bool on = EmEdicaoDataSet(DsPrinc());
        PageControlFornecedor->widget(tabCadastro)->setEnabled(on);
        PageControlFornecedor->widget(tabDadosAdicionais)->setEnabled(on);
    };
    connect(DsPrinc(), &TClientDataSet::stateChanged, this, edicao);
    edicao();
    // Has to follow montaCadastro, which sets lblEmail1: the rule rewrites that label's text.
    aplicaRegraAbas();
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
}

// Columns are counted in pairs of a label and its box, so logical column c takes the grid columns
// 2c and 2c+1. With coluna 1 and span 2 the label stands in column 2 and the box starts in 3 and
// covers 2*2-1 = 3 columns, up to 5. The parent is taken from the layout, which must therefore
// already be installed on a widget. A tamanho of 0 sets no length limit.
TDBEdit* TfCadFornecedor::campo(QGridLayout* g, int linha, int coluna, const QString& field, const QString& label, int tamanho, int span)
{
    QWidget* pai = g->parentWidget();
    auto* e = new TDBEdit(DsPrinc(), field, pai);
    if (tamanho > 0) e->setMaxLength(tamanho);
    auto* l = new QLabel(label, pai);
    g->addWidget(l, linha, coluna * 2);
    g->addWidget(e, linha, coluna * 2 + 1, 1, span * 2 - 1);
    return e;
}

QLabel* TfCadFornecedor::cabecalho(QWidget* pagina)
{
    auto* l = new QLabel(QStringLiteral("Fornecedor :"), pagina);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // Each history tab asks for its own header label; keeping them in one list lets
    // atualizaCabecalhos rewrite them together.
    lblCabecalho.push_back(l);
    return l;
}

void TfCadFornecedor::montaCadastro(QWidget* pagina)
{
    TClientDataSet* ds = DsPrinc();
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(6, 4, 6, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    // With labels in the even columns and boxes in the odd ones, only the boxes grow with the
    // window.
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    // The same column arithmetic as campo, for controls that are not a TDBEdit and so are created
    // by the caller.
    auto rotulo = [&](QGridLayout* gl, int linha, int coluna, const QString& t, QWidget* w, int span = 1) {
        gl->addWidget(new QLabel(t, gl->parentWidget()), linha, coluna * 2);
        gl->addWidget(w, linha, coluna * 2 + 1, 1, span * 2 - 1);
    };
    edtID = campo(g, 0, 0, QStringLiteral("ID"), QStringLiteral("ID"), 0);
    edtID->setReadOnly(true);
    edtID->setFocusPolicy(Qt::NoFocus);
    cbxTipoFornecedor = new TDBComboLookup(ds, QStringLiteral("ID_FORNECEDORTIPO"), DMClient->cdsFornecedorTipo,
                                           QStringLiteral("ID"), QStringLiteral("DESCRICAO"), pagina);
    rotulo(g, 0, 1, QStringLiteral("ID Tipo Fornecedor"), cbxTipoFornecedor);
    chkOptSimples = new TDBCheckBoxSN(ds, QStringLiteral("OPTSIMPLE"), QStringLiteral("Optante do Simples"), pagina);
    g->addWidget(chkOptSimples, 0, 5);
    edtNomeFantasia = campo(g, 1, 0, QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Fantasia"), 50);
    edtRazaoSocial = campo(g, 1, 1, QStringLiteral("RAZAOSOCIAL"), QStringLiteral("Razão Social"), 80, 2);
    for (TDBEdit* e : {edtNomeFantasia, edtRazaoSocial}) Maiusculas(e);
    edtEndereco = campo(g, 2, 0, QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), 50, 2);
    edtNumero = campo(g, 2, 2, QStringLiteral("ENDERECONUM"), QStringLiteral("Numero"), 10);
    edtComplemento = campo(g, 3, 0, QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento"), 30);
    edtBairro = campo(g, 3, 1, QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 30);
    // The length limits of the masked documents count the punctuation: "99.999-999" is 10
    // characters, the CPF mask 14 and the CNPJ mask 18. A limit counted in digits alone would cut
    // the end of the value.
    edtCEP = campo(g, 3, 2, QStringLiteral("CEP"), QStringLiteral("CEP"), 10);
    edtCEP->SetMascara(QStringLiteral("99.999-999"));
    cbxMunicipio = new TDBComboLookup(ds, QStringLiteral("ID_MUNICIPIO"), DMClient->cdsMunicipio, QStringLiteral("ID"),
                                      QStringLiteral("NOMEACENTUADO"), pagina);
    auto* municipio = new QHBoxLayout;
    municipio->addWidget(cbxMunicipio, 1);
    sbIntegraMunicipio = new QToolButton(pagina);
    sbIntegraMunicipio->setObjectName(QStringLiteral("sbIntegraMunicipio"));
    sbIntegraMunicipio->setText(QStringLiteral("Web"));
    sbIntegraMunicipio->setToolTip(QStringLiteral("Integração com Korva Web - Pesquisa e cadastra a Cidade desejado."));
    municipio->addWidget(sbIntegraMunicipio);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Municipio"), pagina), 4, 0);
    g->addLayout(municipio, 4, 1, 1, 3);
    // Not typed by the user: MunicipioExit fills it from the chosen city.
    edtUF = campo(g, 4, 2, QStringLiteral("UF"), QStringLiteral("UF"), 2);
    edtUF->setReadOnly(true);
    edtUF->setFocusPolicy(Qt::NoFocus);

    auto* pessoa = new QGroupBox(pagina);
    auto* hp = new QHBoxLayout(pessoa);
    hp->setContentsMargins(6, 0, 6, 0);
    rbPessoaFisica = new QRadioButton(QStringLiteral("Pessoa Fisica"), pessoa);
    rbPessoaJuridica = new QRadioButton(QStringLiteral("Pessoa Juridica"), pessoa);
    rbPessoaFisica->setObjectName(QStringLiteral("rbPessoaFisica"));
    rbPessoaJuridica->setObjectName(QStringLiteral("rbPessoaJuridica"));
    hp->addWidget(rbPessoaFisica);
    hp->addWidget(rbPessoaJuridica);
    auto* pessoas = new QButtonGroup(pessoa);
    pessoas->addButton(rbPessoaFisica);
    pessoas->addButton(rbPessoaJuridica);
    g->addWidget(pessoa, 5, 0, 1, 2);
    edtCPF = campo(g, 5, 1, QStringLiteral("CPF"), QStringLiteral("CPF"), 14);
    edtCPF->SetMascara(QStringLiteral("999.999.999-99"));
    edtRG = campo(g, 5, 2, QStringLiteral("RG"), QStringLiteral("RG"), 13);
    std::vector<std::pair<QString, QString>> civis;
    // The same text is stored and shown, so changing a caption here would leave the rows already
    // saved with a value that the box no longer offers.
    for (const char* s : {"Solteiro(a)", "Casado(a)", "Divorciado(a)", "Viuvo(a)", "Outros"})
        civis.emplace_back(QString::fromLatin1(s), QString::fromLatin1(s));
    cbxEstCivil = new TDBComboValores(ds, QStringLiteral("ESTCIVIL"), civis, pagina);
    rotulo(g, 6, 0, QStringLiteral("Estado Civil"), cbxEstCivil);
    edtCNPJ = campo(g, 6, 1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 18);
    edtCNPJ->SetMascara(QStringLiteral("99.999.999/9999-99"));
    edtInsMunicipal = campo(g, 7, 0, QStringLiteral("INSMUNICIPAL"), QStringLiteral("Inscrição Municipal"), 20);
    edtInsEstadual = campo(g, 7, 1, QStringLiteral("INSESTADUAL"), QStringLiteral("Inscrição Estadual"), 20);
    edtDtCadastro = campo(g, 6, 2, QStringLiteral("DTCADASTRO"), QStringLiteral("Data Cadastro"), 0);
    edtDataAlt = campo(g, 7, 2, QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"), 0);
    for (TDBEdit* e : {edtDtCadastro, edtDataAlt}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    auto* comunicacao = new QGroupBox(QStringLiteral("  Comunicação :"), pagina);
    auto* gc = new QGridLayout(comunicacao);
    gc->setContentsMargins(6, 2, 6, 2);
    gc->setVerticalSpacing(2);
    edtFone1 = campo(gc, 0, 0, QStringLiteral("FONE1"), QStringLiteral("Telefone 1"), 18);
    edtFone2 = campo(gc, 0, 1, QStringLiteral("FONE2"), QStringLiteral("Telefone 2"), 18);
    edtFax1 = campo(gc, 1, 0, QStringLiteral("FAX1"), QStringLiteral("Fax 1"), 18);
    edtFax2 = campo(gc, 1, 1, QStringLiteral("FAX2"), QStringLiteral("Fax 2"), 18);
    edtCelular1 = campo(gc, 2, 0, QStringLiteral("CELULAR1"), QStringLiteral("Celular 1"), 18);
    edtCelular2 = campo(gc, 2, 1, QStringLiteral("CELULAR2"), QStringLiteral("Celular 2"), 18);
    for (TDBEdit* e : {edtFone1, edtFone2, edtFax1, edtFax2}) e->SetMascara(QStringLiteral("(999)9999-9999"));
    for (TDBEdit* e : {edtCelular1, edtCelular2}) e->SetMascara(QStringLiteral("(999)99999-9999"));
    edtEmail1 = campo(gc, 3, 0, QStringLiteral("EMAIL1"), QStringLiteral("e-mail (NFe)"), 100);
    // campo returns the box and not its label, so the label is fetched from the cell where campo
    // put it: row 3, column 0. Moving the e-mail box to another cell means changing this position
    // too.
    lblEmail1 = qobject_cast<QLabel*>(gc->itemAtPosition(3, 0)->widget());
    edtEmail2 = campo(gc, 3, 1, QStringLiteral("EMAIL2"), QStringLiteral("e-mail 2"), 100);
    // textEdited is emitted for typing and not for setText, so putting the lower-case text back
    // does not call this handler again. setText sends the cursor to the end, hence the position
    // saved and restored; without it, a capital typed in the middle of an address would throw the
    // cursor to its end.
    for (TDBEdit* e : {edtEmail1, edtEmail2})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toLower()) {
                const int pos = e->cursorPosition();
                e->setText(t.toLower());
                e->setCursorPosition(pos);
            }
        });
    g->addWidget(comunicacao, 8, 0, 1, 4);

    auto* contatos = new QGroupBox(QStringLiteral(" Contatos : "), pagina);
    auto* gt = new QGridLayout(contatos);
    gt->setContentsMargins(6, 2, 6, 2);
    gt->setVerticalSpacing(2);
    edtContato1 = campo(gt, 0, 0, QStringLiteral("CONTATO1"), QStringLiteral("Contato 1"), 34);
    edtContato2 = campo(gt, 1, 0, QStringLiteral("CONTATO2"), QStringLiteral("Contato 2"), 34);
    edtContato3 = campo(gt, 2, 0, QStringLiteral("CONTATO3"), QStringLiteral("Contato 3"), 34);
    g->addWidget(contatos, 8, 4, 1, 2);

    auto* plano = new QWidget(pagina);
    auto* hpl = new QHBoxLayout(plano);
    hpl->setContentsMargins(0, 0, 0, 0);
    edtPlanoConta = new TDBEdit(ds, QStringLiteral("ID_PLANO_CONTA"), plano);
    edtPlanoConta->setMaximumWidth(80);
    sbPlanoConta = new QToolButton(plano);
    sbPlanoConta->setObjectName(QStringLiteral("sbPlanoConta"));
    sbPlanoConta->setText(QStringLiteral("..."));
    // Not bound to a column: the row holds the account's number alone, and mostraPlanoConta or the
    // account search writes the description here.
    edtPlanoContaDescricao = new QLineEdit(plano);
    edtPlanoContaDescricao->setObjectName(QStringLiteral("edtPlanoContaDescricao"));
    edtPlanoContaDescricao->setReadOnly(true);
    edtPlanoContaDescricao->setFocusPolicy(Qt::NoFocus);
    hpl->addWidget(edtPlanoConta);
    hpl->addWidget(sbPlanoConta);
    hpl->addWidget(edtPlanoContaDescricao, 1);
    g->addWidget(new QLabel(QStringLiteral("Plano de Contas"), pagina), 9, 0);
    g->addWidget(plano, 9, 1, 1, 3);
    mmoObs = new TDBMemo(ds, QStringLiteral("OBS1"), pagina);
    mmoObs->setMaximumHeight(48);
    g->addWidget(new QLabel(QStringLiteral("Observações"), pagina), 10, 0);
    g->addWidget(mmoObs, 10, 1, 1, 5);
    g->setRowStretch(11, 1);

    // Turns a method of this form into a slot that runs inside RunHandler, so the buttons below
    // can be connected by naming the method.
    auto run = [this](auto h) { return [this, h] { RunHandler([this, h] { (this->*h)(); }); }; };
    // clicked, unlike toggled, is not emitted by setChecked. Loading a supplier can therefore set
    // the two buttons without PessoaChange writing PF_PJ into the row.
    connect(rbPessoaFisica, &QRadioButton::clicked, this, run(&TfCadFornecedor::PessoaChange));
    connect(rbPessoaJuridica, &QRadioButton::clicked, this, run(&TfCadFornecedor::PessoaChange));
    connect(sbPlanoConta, &QToolButton::clicked, this, run(&TfCadFornecedor::sbPlanoContaClick));
    connect(sbIntegraMunicipio, &QToolButton::clicked, this, run(&TfCadFornecedor::sbIntegraMunicipioClick));
    connect(edtNomeFantasia, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc())) RunHandler([this] { edtNomeFantasiaExit(); });
    });
    // The test of isModified keeps the check to a document that was typed. documentoExiste clears
    // the flag, so the second editingFinished, which comes when the box loses the focus after
    // Enter, does not repeat the messages.
    connect(edtCNPJ, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtCNPJ->isModified()) RunHandler([this] { edtCNPJExit(); });
    });
    connect(edtCPF, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtCPF->isModified()) RunHandler([this] { edtCPFExit(); });
    });
    connect(cbxMunicipio, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { MunicipioExit(); }); });
    connect(edtPlanoConta, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc())) RunHandler([this] {
            // The typed number has to reach the field first, because the description is looked up
            // from the field and not from the text of the box.
            edtPlanoConta->UpdateRecord();
            mostraPlanoConta(DsPrinc()->FieldByName(QStringLiteral("ID_PLANO_CONTA")).Value());
        });
    });
}

void TfCadFornecedor::montaDadosAdicionais(QWidget* pagina)
{
    TClientDataSet* ds = DsPrinc();
    TDMCRM_Client* crm = CRMClient();
    auto* v = new QVBoxLayout(pagina);
    auto* topo = new QGridLayout;
    // FormShow fetches this set from DMClient by the name "cdsPAIS" to open it, so the name must
    // stay the same in both places.
    cbxPais = new TDBComboLookup(ds, QStringLiteral("ID_PAIS"),
                                 DMClient->AddDataSet(QStringLiteral("cdsPAIS"), QStringLiteral("select * from PAIS order by NOME_PTBR")),
                                 QStringLiteral("ID"), QStringLiteral("NOME_PTBR"), pagina);
    topo->addWidget(new QLabel(QStringLiteral("PAIS:"), pagina), 0, 0);
    topo->addWidget(cbxPais, 0, 1);
    topo->setColumnStretch(1, 1);
    v->addLayout(topo);
    auto* gcrm = new QGroupBox(QStringLiteral("  Dados CRM : "), pagina);
    auto* g = new QGridLayout(gcrm);
    cbxRamoAtividade = new TDBComboLookup(ds, QStringLiteral("ID_RAMO_ATIVIDADE"), crm->cdsCRM_Ramo_Atividade, QStringLiteral("ID"),
                                          QStringLiteral("DESCRICAO"), gcrm);
    cbxRamoAtuacao = new TDBComboLookup(ds, QStringLiteral("ID_RAMO_ATUACAO"), crm->cdsCRM_Ramo_Atuacao, QStringLiteral("ID"),
                                        QStringLiteral("DESCRICAO"), gcrm);
    g->addWidget(new QLabel(QStringLiteral("Grau de Atividade :"), gcrm), 0, 0);
    g->addWidget(cbxRamoAtividade, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ramo de Atuação :"), gcrm), 1, 0);
    g->addWidget(cbxRamoAtuacao, 1, 1);
    g->setColumnStretch(1, 1);
    v->addWidget(gcrm);
    chkNaoEnviaEmail = new TDBCheckBoxSN(ds, QStringLiteral("NAO_ENVIA_EMAIL"), QStringLiteral("Não enviar E-mail para este Fornecedor."), pagina);
    chkNaoEnviaSMS = new TDBCheckBoxSN(ds, QStringLiteral("NAO_ENVIA_SMS"), QStringLiteral("Não enviar SMS para este Fornecedor."), pagina);
    v->addWidget(chkNaoEnviaEmail);
    v->addWidget(chkNaoEnviaSMS);
    gbConjuge = new QGroupBox(QStringLiteral(" Informações Conjuge : "), pagina);
    gbConjuge->setObjectName(QStringLiteral("gbConjuge"));
    auto* gj = new QGridLayout(gbConjuge);
    for (int c : {1, 3, 5}) gj->setColumnStretch(c, 1);
    campo(gj, 0, 0, QStringLiteral("CONJUGE"), QStringLiteral("Conjuge"), 50, 2);
    campo(gj, 0, 2, QStringLiteral("CPF_CONJUGE"), QStringLiteral("CPF"), 14);
    campo(gj, 1, 0, QStringLiteral("DTNASCCONJUGE"), QStringLiteral("Dt.Nascimento"), 10);
    campo(gj, 1, 1, QStringLiteral("DTCASAMENTO"), QStringLiteral("Dt.Casamento"), 10);
    campo(gj, 1, 2, QStringLiteral("PROFISSAO_CONJUGE"), QStringLiteral("Profissão"), 50);
    campo(gj, 2, 0, QStringLiteral("RG_CONJUGE"), QStringLiteral("RG"), 13);
    campo(gj, 2, 1, QStringLiteral("EXPEDICAO_RG_CONJUGE"), QStringLiteral("Expedição RG"), 10);
    campo(gj, 2, 2, QStringLiteral("NACIONALIDADE_CONJUGE"), QStringLiteral("Nacionalidade"), 25);
    auto* sexo = new TDBComboValores(ds, QStringLiteral("SEXO_CONJUGE"),
                                     {{QStringLiteral("Masculino"), QStringLiteral("Masculino")},
                                      {QStringLiteral("Feminino"), QStringLiteral("Feminino")}},
                                     gbConjuge);
    gj->addWidget(new QLabel(QStringLiteral("Sexo"), gbConjuge), 3, 0);
    gj->addWidget(sexo, 3, 1);
    v->addWidget(gbConjuge);
    // Hiding the group does not unbind its boxes: the row still has these columns, and
    // ac_incluirExecute gives SEXO_CONJUGE a value with or without the module.
    gbConjuge->setVisible(DMClient->bModuloImobiliaria);
    v->addStretch();
}

void TfCadFornecedor::montaAcompanhamento(QWidget* pagina)
{
    TDMCRM_Client* crm = CRMClient();
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(cabecalho(pagina));
    // The clock is read once for both ends of the period, so the start and the end cannot fall on
    // different days when the form is built around midnight.
    const QDateTime agora = Clock::Now();
    auto* h = new QHBoxLayout;
    dtpAcompInicio = periodo(pagina, agora.date());
    dtpAcompFim = periodo(pagina, agora.date());
    h->addWidget(new QLabel(QStringLiteral("Período de :"), pagina));
    h->addWidget(dtpAcompInicio);
    h->addWidget(new QLabel(QStringLiteral("à"), pagina));
    h->addWidget(dtpAcompFim);
    cbxFiltroCanal = new QComboBox(pagina);
    cbxFiltroCanal->setObjectName(QStringLiteral("cbxFiltroCanal"));
    cbxFiltroMotivo = new QComboBox(pagina);
    cbxFiltroMotivo->setObjectName(QStringLiteral("cbxFiltroMotivo"));
    // The first entry, at index 0, means no filter. The other captions here and in the next box
    // are data as well: condicoesAcompanhamento compares MOTIVO and MOTIVO_TIPO with the text
    // shown, so a reworded caption would stop finding the stored rows.
    cbxFiltroMotivo->addItems({QStringLiteral("Nenhum"), crm_valores::kMotivoAtendimento, crm_valores::kMotivoVenda});
    cbxFiltroMotivoTipo = new QComboBox(pagina);
    cbxFiltroMotivoTipo->setObjectName(QStringLiteral("cbxFiltroMotivoTipo"));
    cbxFiltroMotivoTipo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Suporte"), QStringLiteral("Projeto"), QStringLiteral("Financeiro"),
                                   QStringLiteral("Prospecção"), QStringLiteral("Qualificação"), QStringLiteral("Apresentação"),
                                   QStringLiteral("Follow up - Retorno")});
    h->addWidget(new QLabel(QStringLiteral("Filtrar Canal de Contato :"), pagina));
    h->addWidget(cbxFiltroCanal);
    h->addWidget(new QLabel(QStringLiteral("Filtrar Motivo :"), pagina));
    h->addWidget(cbxFiltroMotivo);
    h->addWidget(new QLabel(QStringLiteral("Filtrar Motivo Tipo :"), pagina));
    h->addWidget(cbxFiltroMotivoTipo);
    btnFiltrarAcomp = botao(pagina, "btnFiltrarAcomp", QStringLiteral("Filtrar"));
    h->addWidget(btnFiltrarAcomp);
    h->addStretch();
    v->addLayout(h);
    auto* b = new QHBoxLayout;
    btnInserirAcomp = botao(pagina, "btnInserirAcomp", QStringLiteral("Inserir"));
    btnAlterarAcomp = botao(pagina, "btnAlterarAcomp", QStringLiteral("Alterar"));
    btnExcluirAcomp = botao(pagina, "btnExcluirAcomp", QStringLiteral("Excluir"));
    for (QPushButton* x : {btnInserirAcomp, btnAlterarAcomp, btnExcluirAcomp}) b->addWidget(x);
    auto* nota = new QLabel(QStringLiteral("\"Apenas da Empresa Corrente\""), pagina);
    nota->setToolTip(QStringLiteral("Mostra o resultado de Acompanhamento do Cliente apenas da Empresa Corrente, e não Geral."));
    b->addWidget(nota);
    b->addStretch();
    v->addLayout(b);
    GridAcompanhamento = grade(pagina, "GridAcompanhamento", crm->cdsFornecedor_Acompanhar);
    v->addWidget(GridAcompanhamento, 1);
    auto* baixo = new QHBoxLayout;
    lblQtdConversas = new QLabel(QStringLiteral("Conversas selecionadas : 0"), pagina);
    lblQtdConversas->setObjectName(QStringLiteral("lblQtdConversas"));
    baixo->addWidget(lblQtdConversas);
    baixo->addStretch();
    btnRelAcompanhamento = botao(pagina, "btnRelAcompanhamento", QStringLiteral("Relatório histórico do período"));
    baixo->addWidget(btnRelAcompanhamento);
    v->addLayout(baixo);
    v->addWidget(new QLabel(QStringLiteral("Descrição da convesa do registro selecionado:"), pagina));
    mmoConversa = new QPlainTextEdit(pagina);
    mmoConversa->setObjectName(QStringLiteral("mmoConversa"));
    mmoConversa->setReadOnly(true);
    mmoConversa->setMaximumHeight(70);
    v->addWidget(mmoConversa);
    TClientDataSet* acomp = crm->cdsFornecedor_Acompanhar;
    // The memo shows the conversation of the current row; texto gives an empty string for a closed
    // or empty set, which clears the memo instead of leaving the previous conversation in it.
    auto conversa = [this, acomp] { mmoConversa->setPlainText(texto(acomp, "CONVERSA")); };
    LigaAoDataSet(mmoConversa, acomp, conversa);
    auto run = [this](auto h) { return [this, h] { RunHandler([this, h] { (this->*h)(); }); }; };
    connect(btnFiltrarAcomp, &QPushButton::clicked, this, run(&TfCadFornecedor::btnFiltrarAcompClick));
    connect(btnInserirAcomp, &QPushButton::clicked, this, run(&TfCadFornecedor::btnInserirAcompClick));
    connect(btnAlterarAcomp, &QPushButton::clicked, this, run(&TfCadFornecedor::btnAlterarAcompClick));
    connect(btnExcluirAcomp, &QPushButton::clicked, this, run(&TfCadFornecedor::btnExcluirAcompClick));
    connect(btnRelAcompanhamento, &QPushButton::clicked, this, run(&TfCadFornecedor::btnRelAcompanhamentoClick));
}

void TfCadFornecedor::montaNotas(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(cabecalho(pagina));
    auto* h = new QHBoxLayout;
    dtpNotaInicio = periodo(pagina, Clock::Today());
    dtpNotaFim = periodo(pagina, Clock::Today());
    h->addWidget(new QLabel(QStringLiteral("Período Notas :"), pagina));
    h->addWidget(dtpNotaInicio);
    h->addWidget(new QLabel(QStringLiteral("à"), pagina));
    h->addWidget(dtpNotaFim);
    btnFiltrarNotas = botao(pagina, "btnFiltrarNotas", QStringLiteral("Filtrar"));
    h->addWidget(btnFiltrarNotas);
    h->addStretch();
    v->addLayout(h);
    GridNotas = grade(pagina, "GridNotas", DMClient->cdsNotaFiscalRel);
    v->addWidget(GridNotas, 1);
    auto* t = new QGridLayout;
    auto rotulo = [&](int l, int c, const char* nome, const QString& caption) {
        auto* x = new QLabel(caption, pagina);
        x->setObjectName(QString::fromLatin1(nome));
        t->addWidget(x, l, c);
        return x;
    };
    lblQtdNotas = rotulo(0, 0, "lblQtdNotas", QString());
    lblTotalBruto = rotulo(0, 1, "lblTotalBruto", QString());
    lblTotalLiquido = rotulo(0, 2, "lblTotalLiquido", QString());
    lblQtdNaoFechadas = rotulo(1, 0, "lblQtdNaoFechadas", QString());
    lblTotalBrutoNaoFechadas = rotulo(1, 1, "lblTotalBrutoNaoFechadas", QString());
    lblTotalLiquidoNaoFechadas = rotulo(1, 2, "lblTotalLiquidoNaoFechadas", QString());
    btnRelNotas = botao(pagina, "btnRelNotas", QStringLiteral("Relatório Resumido no Período"));
    t->addWidget(btnRelNotas, 0, 3, 2, 1);
    v->addLayout(t);
    // Comes after the labels exist, because it writes to them. It gives them their first captions,
    // with zeros when there are no rows.
    totalizaNotas();
    auto run = [this](auto h) { return [this, h] { RunHandler([this, h] { (this->*h)(); }); }; };
    connect(btnFiltrarNotas, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            // The wait object lives until the end of the block and so covers the whole query and
            // the totals.
            produtos_comum::TEsperaProdutos espera(100);
            CarregaNotas();
        });
    });
    connect(btnRelNotas, &QPushButton::clicked, this, run(&TfCadFornecedor::btnRelNotasClick));
    connect(GridNotas, &QTableView::doubleClicked, this, run(&TfCadFornecedor::GridNotasDblClick));
}

void TfCadFornecedor::montaPagar(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(cabecalho(pagina));
    auto* b = new QHBoxLayout;
    btnInserirPagar = botao(pagina, "btnInserirPagar", QStringLiteral("Inserir"));
    btnAlterarPagar = botao(pagina, "btnAlterarPagar", QStringLiteral("Alterar"));
    btnExcluirPagar = botao(pagina, "btnExcluirPagar", QStringLiteral("Excluir"));
    btnMostrarSaldo = botao(pagina, "btnMostrarSaldo", QStringLiteral("Mostrar Saldo"));
    btnMostrarSaldado = botao(pagina, "btnMostrarSaldado", QStringLiteral("Mostar Saldado"));
    btnMostrarTudo = botao(pagina, "btnMostrarTudo", QStringLiteral("Mostar Tudo"));
    btnPagar = botao(pagina, "btnPagar", QStringLiteral("&Pagar / Baixar"));
    for (QPushButton* x : {btnInserirPagar, btnAlterarPagar, btnExcluirPagar, btnMostrarSaldo, btnMostrarSaldado, btnMostrarTudo, btnPagar})
        b->addWidget(x);
    b->addStretch();
    v->addLayout(b);
    GridPagar = grade(pagina, "GridPagar", DMClient2->cdsLancamento_A_Pagar);
    GridPagar->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(this);
    ac_recalcular = popup->addAction(QStringLiteral("Recalcular Totais do Item selecionado"));
    // For a scrolling widget such as a grid the position arrives in the coordinates of its
    // viewport, without the headers. Mapping it from the grid itself would open the menu shifted
    // by the size of the headers.
    connect(GridPagar, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(GridPagar->viewport()->mapToGlobal(p)); });
    v->addWidget(GridPagar, 3);
    lblTotaisPagar = new QLabel(pagina);
    lblTotaisPagar->setObjectName(QStringLiteral("lblTotaisPagar"));
    v->addWidget(lblTotaisPagar);
    GridPagamentos = grade(pagina, "GridPagamentos", DMClient2->cdsLancamento_A_Pagar_PG);
    v->addWidget(GridPagamentos, 2);
    auto* bp = new QHBoxLayout;
    btnEstornar = botao(pagina, "btnEstornar", QStringLiteral("Estornar Pagto. selecionado"));
    btnRecibo = botao(pagina, "btnRecibo", QStringLiteral("Imprimir Recibo"));
    bp->addWidget(btnEstornar);
    bp->addWidget(btnRecibo);
    bp->addStretch();
    v->addLayout(bp);
    auto run = [this](auto h) { return [this, h] { RunHandler([this, h] { (this->*h)(); }); }; };
    connect(btnInserirPagar, &QPushButton::clicked, this, run(&TfCadFornecedor::btnInserirPagarClick));
    connect(btnAlterarPagar, &QPushButton::clicked, this, run(&TfCadFornecedor::btnAlterarPagarClick));
    connect(btnExcluirPagar, &QPushButton::clicked, this, run(&TfCadFornecedor::btnExcluirPagarClick));
    connect(btnPagar, &QPushButton::clicked, this, run(&TfCadFornecedor::btnPagarClick));
    connect(btnEstornar, &QPushButton::clicked, this, run(&TfCadFornecedor::btnEstornarClick));
    connect(btnRecibo, &QPushButton::clicked, this, run(&TfCadFornecedor::btnReciboClick));
    connect(ac_recalcular, &QAction::triggered, this, run(&TfCadFornecedor::ac_recalcularExecute));
    connect(btnMostrarSaldo, &QPushButton::clicked, this, [this] { RunHandler([this] { MostraPagar(vpSaldo); }); });
    connect(btnMostrarSaldado, &QPushButton::clicked, this, [this] { RunHandler([this] { MostraPagar(vpSaldado); }); });
    connect(btnMostrarTudo, &QPushButton::clicked, this, [this] { RunHandler([this] { MostraPagar(vpTudo); }); });
    // The lower grid holds the payments of one payable, so choosing another row above has to load
    // them again.
    connect(GridPagar, &QTableView::clicked, this, run(&TfCadFornecedor::CarregaPagamentos));
}

void TfCadFornecedor::montaPedidos(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(cabecalho(pagina));
    auto* l = new QLabel(QStringLiteral("Modulo em Construção..."), pagina);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + 6);
    l->setFont(f);
    v->addWidget(l, 0, Qt::AlignCenter);
    v->addStretch();
}

void TfCadFornecedor::montaProdutos(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(cabecalho(pagina));
    auto* h = new QHBoxLayout;
    dtpGiroInicio = periodo(pagina, Clock::Today());
    dtpGiroFim = periodo(pagina, Clock::Today());
    h->addWidget(new QLabel(QStringLiteral("Período de Giro dos produtos :"), pagina));
    h->addWidget(dtpGiroInicio);
    h->addWidget(new QLabel(QStringLiteral("à"), pagina));
    h->addWidget(dtpGiroFim);
    btnExecutarGiro = botao(pagina, "btnExecutarGiro", QStringLiteral("Executar Giro"));
    h->addWidget(btnExecutarGiro);
    h->addStretch();
    v->addLayout(h);
    // The products grid answers no double click.
    GridGiro = grade(pagina, "GridGiro", RelClient().cdsRelProdutoGiro);
    // The titles are given now so that the grid is readable before a turnover is run;
    // btnExecutarGiroClick gives them again after its query.
    colunas(GridGiro, RelClient().cdsRelProdutoGiro, kColunasGiro);
    v->addWidget(GridGiro, 1);
    auto* t = new QHBoxLayout;
    lblQtdProdutos = new QLabel(pagina);
    lblQtdProdutos->setObjectName(QStringLiteral("lblQtdProdutos"));
    lblTotalEstoque = new QLabel(pagina);
    lblTotalEstoque->setObjectName(QStringLiteral("lblTotalEstoque"));
    lblTotalCustoEstoque = new QLabel(pagina);
    lblTotalCustoEstoque->setObjectName(QStringLiteral("lblTotalCustoEstoque"));
    for (QLabel* l : {lblQtdProdutos, lblTotalEstoque, lblTotalCustoEstoque}) t->addWidget(l);
    t->addStretch();
    btnRelGiro = botao(pagina, "btnRelGiro", QStringLiteral("Relatório Produtos no Período \"Giro\""));
    t->addWidget(btnRelGiro);
    v->addLayout(t);
    totalizaGiro();
    auto run = [this](auto h) { return [this, h] { RunHandler([this, h] { (this->*h)(); }); }; };
    connect(btnExecutarGiro, &QPushButton::clicked, this, run(&TfCadFornecedor::btnExecutarGiroClick));
    connect(btnRelGiro, &QPushButton::clicked, this, run(&TfCadFornecedor::btnRelGiroClick));
}

// ------------------------------------------------------------------ show and close

void TfCadFornecedor::FormShow()
{
    TfCadTabela::FormShow();
    // The boxes are filled again at each show, since the form may be shown more than once: without
    // the clear, the entries put in by the constructor would appear twice.
    cbxCampos->clear();
    for (const auto& [caption, coluna] : CamposPesquisa()) cbxCampos->addItem(caption);
    cbxCampos->setCurrentIndex(1);
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    TDMCRM_Client* crm = CRMClient();
    // These lookups feed combo boxes of the tabs. Those already open are not read again here;
    // FormClose is what refreshes them, after a session that changed something.
    for (TClientDataSet* ds : {DMClient->DataSet(QStringLiteral("cdsPAIS")), DMClient->cdsFornecedorTipo,
                               crm->cdsCRM_Canal_Contato, crm->cdsCRM_Ramo_Atividade, crm->cdsCRM_Ramo_Atuacao})
        abreSeFechado(ds);
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    DMClient->SelecionaMuncipioCDS();
    cbxFiltroCanal->clear();
    // IDsCanalContato runs parallel to cbxFiltroCanal: entry i of the box has its channel's ID at
    // position i. Both begin with "Nenhum" and 0, so three channels make four entries in each.
    // They must be cleared and filled together, or the filter would use the ID of another channel.
    IDsCanalContato.clear();
    cbxFiltroCanal->addItem(QStringLiteral("Nenhum"));
    IDsCanalContato.push_back(0);
    TClientDataSet* canais = crm->cdsCRM_Canal_Contato;
    // The opening above may have failed and been reported, which leaves the set closed; the filter
    // then offers "Nenhum" alone.
    if (canais->Active())
        for (canais->First(); !canais->Eof(); canais->Next()) {
            cbxFiltroCanal->addItem(canais->FieldByName(QStringLiteral("DESCRICAO")).AsString());
            IDsCanalContato.push_back(canais->FieldByName(QStringLiteral("ID")).AsInteger());
        }
    cbxFiltroCanal->setCurrentIndex(0);
    ajustaGrade();
    atualizaQuantidade();
    // Called by hand because showing the form does not change the current tab, and the actions and
    // the header must match whichever tab is in front.
    PageControlFornecedorChange(PageControlFornecedor->currentIndex());
}

void TfCadFornecedor::FormClose()
{
    // Read before the base class closes the form, so that the decision below does not depend on
    // what its FormClose does to the flag. Without alterations the lookups are left open as they
    // are.
    const bool mudou = bTela_Sofreu_Alteracoes;
    TfCadTabela::FormClose();
    if (!mudou) return;
    if (TClientDataSet* giro = RelClient().cdsRelProdutoGiro) giro->Close();
    TDMCRM_Client* crm = CRMClient();
    for (TClientDataSet* ds : {DMClient->cdsFornecedorTipo, crm->cdsCRM_Canal_Contato, crm->cdsCRM_Ramo_Atividade,
                               crm->cdsCRM_Ramo_Atuacao})
        reabre(ds);
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
}

void TfCadFornecedor::ajustaGrade()
{
    colunas(GridFornecedor, cons_,
            {{"ID", "Código"}, {"NOMEFANTASIA", "Nome Fantasia"}, {"RAZAOSOCIAL", "Razão Social"}, {"CNPJ", "CNPJ"}, {"CPF", "CPF"},
             {"CIDADE", "Municipio"}, {"FONE1", "Telefone"}});
}

// ------------------------------------------------------------------ helpers

bool TfCadFornecedor::consultaVazia() const { return vazioDs(cons_); }

// The supplier the history tabs and reports refer to. The current row of the list wins; the
// register row serves when the list is empty; 0 means there is neither. Since the list wins,
// moving through it changes the supplier of these tabs even before DsPrinc() is loaded again.
int TfCadFornecedor::idFornecedor() const
{
    if (!consultaVazia()) return cons_->FieldByName(QStringLiteral("ID")).AsInteger();
    TClientDataSet* ds = DsPrinc();
    return vazioDs(ds) ? 0 : ds->FieldByName(QStringLiteral("ID")).AsInteger();
}

// Makes the same choice of row as idFornecedor, so a number and a name printed side by side belong
// to the same supplier. A column that the chosen set lacks gives an empty text.
QString TfCadFornecedor::textoFornecedor(const char* campo) const
{
    return consultaVazia() ? texto(DsPrinc(), campo) : texto(cons_, campo);
}

void TfCadFornecedor::carregaSelecionado()
{
    produtos_comum::TEsperaProdutos espera(100);
    // With an empty list the -1 leaves the register without a row instead of keeping the supplier
    // loaded before. The account description is refreshed only when a supplier was found.
    const int id = consultaVazia() ? -1 : cons_->FieldByName(QStringLiteral("ID")).AsInteger();
    if (DMClient->SelecionaFornecedorID(id)) mostraPlanoConta(DsPrinc()->FieldByName(QStringLiteral("ID_PLANO_CONTA")).Value());
}

// Looks the account up within the current company, so a number that exists only under another
// company shows no description. A null or unknown number clears the box, which keeps the
// description of the previous supplier from remaining there. It runs a query on the cdsPlano_Conta
// set of DMClient2 and so replaces the rows that set held.
void TfCadFornecedor::mostraPlanoConta(const QVariant& id)
{
    QString descricao;
    if (!id.isNull() && DMClient2->SelecionaPlano_de_Contas_Crud(
                            SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID = ?"), {DMClient->idEmpresa_DM, id.toInt()}),
                            SqlFragment(QStringLiteral(" order by ID"))))
        descricao = DMClient2->cdsPlano_Conta->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    edtPlanoContaDescricao->setText(descricao);
}

void TfCadFornecedor::atualizaQuantidade()
{
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(consultaVazia() ? 0 : cons_->RecordCount()));
}

// Shows or hides the run of tabs from tabAcompanhamento to tabProdutos, so these constants must
// stay consecutive, with the two data tabs outside them. ac_incluirExecute and ac_alterarExecute
// hide them, which keeps the user on the row being edited.
void TfCadFornecedor::mostraAbasEdicao(bool mostrar)
{
    for (int i = tabAcompanhamento; i <= tabProdutos; ++i) PageControlFornecedor->setTabVisible(i, mostrar);
}

void TfCadFornecedor::aplicaRegraAbas()
{
    // The first module found on decides, in this order: events, CRM, then land plots or real
    // estate. With both events and real estate on, the five history tabs show, because the real
    // estate branch is not reached. The payables right is applied last since it must win over
    // whatever a branch has shown.
    const TDMClient& m = *DMClient;
    lblEmail1->setText(QStringLiteral("e-mail (NFe)"));
    if (m.bModuloEventos) {
        mostraAbasEdicao(true);
    } else if (m.bModuloCRM) {
        // The tabs stay as they are.
    } else if (m.bModuloLoteamento || m.bModuloImobiliaria) {
        for (int i : {int(tabAcompanhamento), int(tabPagar)}) PageControlFornecedor->setTabVisible(i, true);
        for (int i : {int(tabNotas), int(tabPedidos), int(tabProdutos)}) PageControlFornecedor->setTabVisible(i, false);
        if (!m.bModuloLoteamento) lblEmail1->setText(QStringLiteral("email 1"));
    } else {
        mostraAbasEdicao(true);
    }
    // The payables are shown only to whom the payables form shows them.
    if (!VePagar()) PageControlFornecedor->setTabVisible(tabPagar, false);
}

void TfCadFornecedor::atualizaCabecalhos()
{
    const QString t = QStringLiteral("Fornecedor : ") + QString::number(idFornecedor()) + QStringLiteral(" - ")
                      + textoFornecedor("NOMEFANTASIA");
    for (QLabel* l : lblCabecalho) l->setText(t);
}

// The tab is brought forward first, because the refused field may be on a tab that is not showing
// and could not take the focus there. ac_salvarExecute has no return after its calls to this
// method, so it relies on Recusa not coming back to the caller.
void TfCadFornecedor::recusaNoCadastro(const QString& mensagem, QWidget* foco)
{
    PageControlFornecedor->setCurrentIndex(tabCadastro);
    Recusa(mensagem, foco);
}

// ------------------------------------------------------------------ search

void TfCadFornecedor::bbLocalizarClick()
{
    const int i = cbxCampos->currentIndex();
    // The box may have no entry chosen, which gives the index -1. The upper limit guards the
    // access to the list below.
    if (i < 0 || i >= int(CamposPesquisa().size())) {
        aviso(QStringLiteral("Atenção... é necessário informar o campo necessário."));
        return;
    }
    const QString coluna = CamposPesquisa()[size_t(i)].second;
    const QString t = edtPesquisa->text().trimmed();
    SqlFragment condicao;
    // With no text there is no condition, and the search lists the suppliers without a filter.
    // Searching "SILVA" by trade name gives a condition on F.NOMEFANTASIA followed by " order by
    // F.NOMEFANTASIA". The last argument is true for the search by code alone. The ordering must
    // be appended after the condition, as SQL requires.
    if (!t.isEmpty()) condicao = CondicaoPesquisa(coluna, cboxTipoConsulta->currentIndex(), t, coluna == QLatin1String("F.ID"));
    condicao.append(SqlFragment(QStringLiteral(" order by ") + coluna));
    bool achou = false;
    {
        // The block ends the wait cursor before a message can appear, so the user does not answer
        // it under an hourglass.
        produtos_comum::TEsperaProdutos espera(100);
        HourglassCursor cursor;
        achou = DMClient->LocalizaFornecedor(condicao);
    }
    if (!achou) {
        aviso(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    } else {
        GridFornecedor->setFocus();
    }
    atualizaQuantidade();
}

// ------------------------------------------------------------------ include, alter, save, cancel

void TfCadFornecedor::aplicaPessoa()
{
    // Enables the documents of the chosen kind of person: CPF and RG for an individual, CNPJ for a
    // company. The disabled box keeps its value; nothing here clears it.
    const bool fisica = rbPessoaFisica->isChecked();
    const bool juridica = rbPessoaJuridica->isChecked();
    edtCPF->setEnabled(fisica);
    edtRG->setEnabled(fisica);
    edtCNPJ->setEnabled(juridica);
}

void TfCadFornecedor::PessoaChange()
{
    TClientDataSet* ds = DsPrinc();
    // The kind of person is written to the row only during an edit, while the boxes are enabled or
    // disabled in either case.
    if (EmEdicaoDataSet(ds)) {
        if (rbPessoaFisica->isChecked()) ds->FieldByName(QStringLiteral("PF_PJ")).SetAsString(QStringLiteral("F"));
        if (rbPessoaJuridica->isChecked()) ds->FieldByName(QStringLiteral("PF_PJ")).SetAsString(QStringLiteral("J"));
    }
    aplicaPessoa();
}

void TfCadFornecedor::ac_incluirExecute()
{
    // The base class runs first, because the defaults below are written to the new row it
    // prepares.
    TfCadTabela::ac_incluirExecute();
    PageControlFornecedor->setCurrentIndex(tabCadastro);
    TClientDataSet& ds = *DsPrinc();
    auto set = [&ds](const char* f, const QVariant& v) { ds.FieldByName(QString::fromLatin1(f)).SetValue(v); };
    set("OPTSIMPLE", QStringLiteral("N"));
    set("PF_PJ", QStringLiteral("J"));
    set("ID_FORNECEDORTIPO", ConfigGerais::Inteiro(QStringLiteral("FORNECEDOR_TIPO_PADRAO")));
    set("ID_RAMO_ATIVIDADE", 0);
    set("ID_RAMO_ATUACAO", 0);
    set("NAO_ENVIA_EMAIL", QStringLiteral("N"));
    set("NAO_ENVIA_SMS", QStringLiteral("N"));
    set("ID_PAIS", 1);
    set("ID_PLANO_CONTA", 0);
    set("SEXO_CONJUGE", QStringLiteral("Feminino"));
    mostraPlanoConta(0);
    // setChecked does not fire the clicked signal, so the button and the default "J" put in PF_PJ
    // above are set separately and must agree. aplicaPessoa is called by hand for the same reason.
    rbPessoaJuridica->setChecked(true);
    aplicaPessoa();
    mostraAbasEdicao(false);
    cbxTipoFornecedor->setFocus();
}

void TfCadFornecedor::ac_alterarExecute()
{
    // From the query page the selected supplier has to be loaded before the base class starts the
    // edit, or the row left from an earlier view would be altered. On the register page the
    // supplier is already there.
    if (!NaPaginaCadastro()) {
        if (consultaVazia()) {
            aviso(kNenhumVisualizar);
            return;
        }
        carregaSelecionado();
    }
    TfCadTabela::ac_alterarExecute();
    PageControlFornecedor->setCurrentIndex(tabCadastro);
    const QString pessoa = DsPrinc()->FieldByName(QStringLiteral("PF_PJ")).AsString().trimmed();
    // Both calls are needed. The buttons form an exclusive group, where unchecking the checked one
    // has no effect and checking one unchecks the other. For "F" the first call does the work, and
    // for other values the second. A blank PF_PJ is shown as a company.
    rbPessoaFisica->setChecked(pessoa == QLatin1String("F"));
    rbPessoaJuridica->setChecked(pessoa != QLatin1String("F"));
    aplicaPessoa();
    mostraAbasEdicao(false);
    edtNomeFantasia->setFocus();
    mostraPlanoConta(DsPrinc()->FieldByName(QStringLiteral("ID_PLANO_CONTA")).Value());
}

void TfCadFornecedor::ac_salvarExecute()
{
    // Text still sitting in the boxes must be in the row before the checks, because most of them
    // read the fields and not the controls.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    if (!EmEdicaoDataSet(&ds)) return;
    auto f = [&ds](const char* n) -> TField& { return ds.FieldByName(QString::fromLatin1(n)); };
    // Applies only when the company's settings ask for it. Digits are counted so that a mask left
    // unfilled does not pass as a document. The focus goes to the box that the chosen kind of
    // person leaves enabled.
    if (ConfigGerais::Flag(QStringLiteral("FORNECEDOR_CPFCNPJ")) && digitos(f("CPF").AsString()).isEmpty()
        && digitos(f("CNPJ").AsString()).isEmpty())
        recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o CPF ou CNPJ."), rbPessoaFisica->isChecked() ? edtCPF : edtCNPJ);
    if (digitos(f("CEP").AsString()).isEmpty()) recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o CEP."), edtCEP);
    if (vazio(f("NOMEFANTASIA")))
        recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o Nome Fantasia."), edtNomeFantasia);
    if (vazio(f("RAZAOSOCIAL")))
        recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o Razão Social."), edtRazaoSocial);
    if (f("ID_FORNECEDORTIPO").IsNull())
        recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o Tipo do Fornecedor."), cbxTipoFornecedor);
    // 0 counts as no city, while for the supplier type above only null is refused.
    if (f("ID_MUNICIPIO").IsNull() || f("ID_MUNICIPIO").AsInteger() == 0)
        recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."), cbxMunicipio);
    if (edtPlanoConta->text().trimmed().isEmpty())
        recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o Plano de Contas."), edtPlanoConta);

    // New means either still being inserted or already posted to the data set but not yet sent to
    // the database. It must be worked out before the base class saves, because saving changes both
    // the state and the update status.
    const bool novo = ds.State() == TDataSetState::dsInsert || ds.UpdateStatus() == TUpdateStatus::usInserted;
    const QDateTime agora = Clock::Now();
    // The registration date is the first save's; later saves only move DATA_ALT.
    if (novo || f("DTCADASTRO").IsNull()) f("DTCADASTRO").SetAsDate(agora.date());
    f("DATA_ALT").SetValue(agora);
    // Written from the buttons once more, so that the row agrees with the screen when it is saved.
    if (rbPessoaFisica->isChecked()) f("PF_PJ").SetAsString(QStringLiteral("F"));
    else if (rbPessoaJuridica->isChecked()) f("PF_PJ").SetAsString(QStringLiteral("J"));
    for (const char* c : {"NOMEFANTASIA", "RAZAOSOCIAL"}) f(c).SetAsString(f(c).AsString().trimmed().toUpper());
    // An e-mail that is null stays null; setting it from its text would store an empty string.
    for (const char* c : {"EMAIL1", "EMAIL2"})
        if (!f(c).IsNull()) f(c).SetAsString(f(c).AsString().trimmed().toLower());
    // A document pasted without punctuation is stored like one typed in the mask: "12345678000195"
    // becomes "12.345.678/0001-95". Another number of digits is stored as it is.
    normaliza(ds.FindField(QStringLiteral("CPF")), 11, QStringLiteral("999.999.999-99"));
    normaliza(ds.FindField(QStringLiteral("CNPJ")), 14, QStringLiteral("99.999.999/9999-99"));
    normaliza(ds.FindField(QStringLiteral("CEP")), 8, QStringLiteral("99.999-999"));
    // Taken before saving, so that the list can be positioned by it whatever happens to the
    // current row during the save.
    const int id = f("ID").AsInteger();
    TfCadTabela::ac_salvarExecute();
    if (novo) {
        // The last search may not cover a new supplier, so the list is replaced by that one row.
        // After an alteration the list is refreshed and returns to the same ID, which keeps the
        // user's search.
        DMClient->LocalizaFornecedor(SqlFragment(QStringLiteral(" and F.ID = ?"), {id}));
    } else {
        try {
            cons_->Refresh();
            cons_->Locate(QStringLiteral("ID"), id);
        } catch (const EKorva& e) {
            // The supplier is already saved at this point; a failure to refresh the list is shown
            // and does not stop the steps that follow.
            TDMClientBase::MostraErroSQL(QStringLiteral("Localiza Fornecedor"), e.message());
        }
    }
    atualizaQuantidade();
    aplicaRegraAbas();
}

void TfCadFornecedor::ac_cancelarExecute()
{
    // Both leaving paths, save and cancel, end with aplicaRegraAbas, since the history tabs were
    // hidden when the edit began.
    TfCadTabela::ac_cancelarExecute();
    aplicaRegraAbas();
    atualizaQuantidade();
}

// ------------------------------------------------------------------ delete

QStringList TfCadFornecedor::pendenciasExclusao(int id)
{
    // Each entry is a table with an ID_FORNECEDOR column and the name the user reads. The query
    // has no company condition, so an invoice of another company also blocks the deletion,
    // although the tabs of this form show the current company alone. "select first 1 1" stops at
    // the first row found. A supplier with bills and products gives "Contas a Pagar" and
    // "Produtos".
    const std::pair<const char*, const char*> tabelas[] = {
        {"NOTAFISCAL", "Notas Fiscais"},
        {"LANCAMENTO_A_PAGAR", "Contas a Pagar"},
        {"PRODUTO_FORNECEDOR", "Produtos"},
        {"PEDIDO_COMPRA", "Pedidos de Compra"},
        {"FORNECEDOR_ACOMPANHAR", "Acompanhamentos"},
    };
    QStringList tem;
    for (const auto& [tabela, nome] : tabelas)
        if (DMClient->Verificar_Registro_Existe(
                QStringLiteral("select first 1 1 from %1 where ID_FORNECEDOR = ?").arg(QString::fromLatin1(tabela)), {id}))
            tem << QString::fromUtf8(nome);
    return tem;
}

void TfCadFornecedor::ac_excluirExecute()
{
    // On the query page the row to delete is the one selected in the list, so it is loaded first.
    // On the register page the supplier being viewed is deleted.
    if (!NaPaginaCadastro()) carregaSelecionado();
    TClientDataSet& ds = *DsPrinc();
    if (vazioDs(&ds)) {
        aviso(QStringLiteral("Nenhum registro a ser Excluido."));
        return;
    }
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    // Its invoices, bills, products, purchase orders and follow-up contacts would point at nobody.
    const QStringList tem = pendenciasExclusao(id);
    if (!tem.isEmpty()) {
        aviso(QStringLiteral("Atenção...\nEste Fornecedor não pode ser excluído, possui : ") + tem.join(QStringLiteral(", ")) + '.');
        return;
    }
    // The password is asked only after the references were checked, so nobody types it for a
    // deletion that would be refused anyway. The setting belongs to the company.
    if (ConfigGerais::Flag(QStringLiteral("FORNECEDOR_EXCLUIR_SENHA")) && !SenhaMasterConfirmada(this)) return;
    TfCadTabela::ac_excluirExecute();
    // The list is a separate query result and would go on showing the deleted supplier; this
    // search by -1 empties it.
    DMClient->LocalizaFornecedor(SqlFragment(QStringLiteral(" and F.ID = -1")));
    atualizaQuantidade();
}

// ------------------------------------------------------------------ view, navigation, pages

void TfCadFornecedor::ac_visualizarExecute()
{
    if (!NaPaginaCadastro() && consultaVazia()) {
        aviso(kNenhumVisualizar);
        return;
    }
    TfCadTabela::ac_visualizarExecute();
    // Asked again after the base class has run, since it may have changed the page. The supplier
    // is loaded only when the register page is in front.
    if (NaPaginaCadastro()) {
        carregaSelecionado();
        const QString pessoa = DsPrinc()->FieldByName(QStringLiteral("PF_PJ")).AsString().trimmed();
        rbPessoaFisica->setChecked(pessoa == QLatin1String("F"));
        rbPessoaJuridica->setChecked(pessoa != QLatin1String("F"));
        aplicaPessoa();
        PageControlFornecedor->setCurrentIndex(tabCadastro);
    }
}

void TfCadFornecedor::GridDblClick()
{
    // Goes through the action and not straight to its handler, so a double click does nothing when
    // viewing is disabled.
    if (ac_visualizar->isEnabled()) ac_visualizar->trigger();
}

// Shared by the four navigation actions, which pass the movement as a pointer to a data set
// method. What is reloaded depends on the tab in front: the register rereads the supplier, while
// the invoices and payables run their queries again for the new one. The headers are rewritten in
// each case, as they follow the list row.
void TfCadFornecedor::navega(void (TClientDataSet::*mover)())
{
    if (consultaVazia()) return;
    (cons_->*mover)();
    const int tab = PageControlFornecedor->currentIndex();
    if (tab == tabCadastro) carregaSelecionado();
    atualizaCabecalhos();
    if (tab == tabNotas || tab == tabPagar) atualizaAba(tab);
}

void TfCadFornecedor::ac_nav_primeiroExecute()
{
    TfCadTabela::ac_nav_primeiroExecute();
    navega(&TClientDataSet::First);
}

void TfCadFornecedor::ac_nav_anteriorExecute()
{
    TfCadTabela::ac_nav_anteriorExecute();
    navega(&TClientDataSet::Prior);
}

void TfCadFornecedor::ac_nav_proximoExecute()
{
    TfCadTabela::ac_nav_proximoExecute();
    navega(&TClientDataSet::Next);
}

void TfCadFornecedor::ac_nav_ultimoExecute()
{
    TfCadTabela::ac_nav_ultimoExecute();
    navega(&TClientDataSet::Last);
}

void TfCadFornecedor::pagCadastroShow()
{
    TfCadTabela::pagCadastroShow();
    BarraFerramentas->setVisible(true);
    PageControlFornecedor->setCurrentIndex(tabCadastro);
}

// Loads a history tab when it comes to the front. The invoice period goes back to today each time,
// so a period chosen for one supplier is not carried to the next, and the payables start with the
// open ones. The follow-up tab keeps its dates. The product turnover is not loaded here: it waits
// for its button.
void TfCadFornecedor::atualizaAba(int index)
{
    produtos_comum::TEsperaProdutos espera(100);
    switch (index) {
    case tabAcompanhamento:
        abreSeFechado(CRMClient()->cdsCRM_Canal_Contato);
        CarregaAcompanhamento();
        break;
    case tabNotas:
        dtpNotaInicio->setDate(Clock::Today());
        dtpNotaFim->setDate(Clock::Today());
        CarregaNotas();
        break;
    case tabPagar:
        MostraPagar(vpSaldo);
        break;
    default:
        break;
    }
}

void TfCadFornecedor::PageControlFornecedorChange(int index)
{
    const bool cadastro = index == tabCadastro || index == tabDadosAdicionais;
    AcoesDasAbasDeHistorico(*this, cadastro);
    if (cadastro) return;
    atualizaCabecalhos();
    // The queries run only with the form visible on the register page, so changing tabs in code
    // while the list is showing costs no trip to the database.
    if (isVisible() && NaPaginaCadastro()) atualizaAba(index);
}

// ------------------------------------------------------------------ field exits

bool TfCadFornecedor::edtNomeFantasiaExit()
{
    // The trade name just typed may still be only in its box, and the copy below reads the field.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    TField& razao = ds.FieldByName(QStringLiteral("RAZAOSOCIAL"));
    // The legal name follows the trade name only while it is blank, so a legal name already typed
    // is not overwritten when the user goes back to correct the trade name.
    if (razao.AsString().trimmed().isEmpty()) razao.SetAsString(ds.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString());
    return true;
}

bool TfCadFornecedor::documentoExiste(TDBEdit* edit, const QString& coluna, int n, const QString& mascara, const QString& invalido)
{
    // The messages and setFocus below move the focus and can fire the exit of the same or the
    // other document box while this check is still running. That inner call is answered with true
    // and does nothing.
    if (conferindo_) return true;
    conferindo_ = true;
    // Releases the mark on every way out, including the early returns and an exception. Left set,
    // it would turn off the document checks for as long as the form lives.
    struct Guarda {
        bool& b;
        ~Guarda() { b = false; }
    } guarda{conferindo_};
    // The text must be in the field before it is read. Clearing the modified flag means the box is
    // checked again only after new typing.
    edit->UpdateRecord();
    edit->setModified(false);
    TClientDataSet& ds = *DsPrinc();
    TField& f = ds.FieldByName(coluna);
    const QString d = digitos(f.AsString());
    // Empty, or all zeros: not checked.
    if (d.isEmpty() || d == QString(n, QLatin1Char('0'))) return true;
    bool ok = false;
    try {
        // The length chooses the check: 11 digits for a CPF, otherwise a CNPJ. An error raised by
        // the check counts as an invalid document.
        ok = n == 11 ? ValidarCPF(f.AsString()) : ValidarCNPJ(f.AsString());
    } catch (const EKorva&) {
        ok = false;
    }
    if (!ok) {
        aviso(invalido);
        edit->setFocus();
        return false;
    }
    // Put in its stored form before the search for duplicates, which is given this field's text; a
    // number without punctuation would not equal a punctuated one in the table.
    normaliza(&f, n, mascara);
    // Told, not refused: the same document may belong to two suppliers on purpose.
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    // The supplier's own ID is left out, or altering an existing supplier would find itself. The
    // value stays in the field when another one is found: the answer false only returns the focus
    // to the box, and ac_salvarExecute does not repeat this check.
    if (DMClient->LocalizaDocPessoaDinamico(QStringLiteral("FORNECEDOR"), QStringLiteral("ID,NOMEFANTASIA"), coluna, f.AsString(), id,
                                            SqlFragment(QStringLiteral(" and ID <> ?"), {id}))) {
        edit->setFocus();
        return false;
    }
    return true;
}

bool TfCadFornecedor::edtCNPJExit()
{
    return documentoExiste(edtCNPJ, QStringLiteral("CNPJ"), 14, QStringLiteral("99.999.999/9999-99"),
                           QStringLiteral("Atenção.. o CNPJ digitado é inválido."));
}

bool TfCadFornecedor::edtCPFExit()
{
    return documentoExiste(edtCPF, QStringLiteral("CPF"), 11, QStringLiteral("999.999.999-99"),
                           QStringLiteral("Atenção.. o CPF digitado é inválido."));
}

bool TfCadFornecedor::MunicipioExit()
{
    TClientDataSet& ds = *DsPrinc();
    if (!EmEdicaoDataSet(&ds)) return true;
    const TField& mun = ds.FieldByName(QStringLiteral("ID_MUNICIPIO"));
    if (!mun.IsNull()) {
        // The state comes from the city's row in the lookup set. A city that is not in that set
        // gives an empty text, which then goes to the check of the state below.
        const QString uf = DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {mun.AsInteger()}, QStringLiteral("UF")).toString().trimmed();
        ds.FieldByName(QStringLiteral("UF")).SetAsString(uf);
    }
    if (!ValidarUF(ds.FieldByName(QStringLiteral("UF")).AsString().trimmed())) {
        aviso(QStringLiteral("Atenção...\nO UF digitado é inválido."));
        edtUF->setFocus();
        return false;
    }
    return true;
}

void TfCadFornecedor::sbPlanoContaClick()
{
    TClientDataSet* res = DMClient2->cdsConsPlanoContas;
    // Closes the search result on every way out. It has to stay open past the dialog, because the
    // chosen row is read from it at the end of the method.
    struct Fecha {
        TClientDataSet* ds;
        ~Fecha()
        {
            if (ds) ds->Close();
        }
    } fecha{res};
    bool confirmou = false;
    {
        TfConsultaPlanoContas consulta(this);
        Dialogs().ShowModal(&consulta);
        // Copied out because the dialog is destroyed at the end of this block.
        confirmou = consulta.Confirmou;
    }
    if (!confirmou) return;
    if (vazioDs(res)) {
        aviso(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    TClientDataSet& ds = *DsPrinc();
    // The number goes into the row only during an edit, while the two boxes show the choice in
    // either case.
    if (EmEdicaoDataSet(&ds)) ds.FieldByName(QStringLiteral("ID_PLANO_CONTA")).SetValue(res->FieldByName(QStringLiteral("ID")).AsInteger());
    edtPlanoConta->setText(res->FieldByName(QStringLiteral("ID")).AsString());
    edtPlanoContaDescricao->setText(res->FieldByName(QStringLiteral("DESCRICAO")).AsString());
}

void TfCadFornecedor::sbIntegraMunicipioClick()
{
    // The download window comes with the messaging module, which registers it by name.
    const QString classe = QStringLiteral("TfIntegraWeb_Korva_Municipios");
    if (!FormFactory::HasForm(classe)) {
        ShowMessage(FormFactory::MensagemIndisponivel(QStringLiteral("Korva Web")));
        return;
    }
    // The window has this form as its parent and the pointer as its owner. Deleting it takes it
    // out of the parent's children, so it is destroyed when the method ends and not a second time
    // with the form.
    std::unique_ptr<QWidget> w(FormFactory::Create(classe, this));
    if (auto* d = qobject_cast<QDialog*>(w.get())) Dialogs().ShowModal(d);
}

// ------------------------------------------------------------------ print

void TfCadFornecedor::ac_imprimirExecute()
{
    // Calls the version of TfFormBase directly and so skips the one of TfCadTabela: the two
    // reports are chosen here.
    TfFormBase::ac_imprimirExecute();
    if (!NaPaginaCadastro()) {
        if (consultaVazia()) {
            aviso(kNenhumVisualizar);
            return;
        }
        // Printing the list walks through its rows; this puts the user's selected supplier back
        // afterwards.
        TPosicaoPreservada posicao(*cons_);
        if (auto rel = Relatorios::Cria(QStringLiteral("TfRelFichaFornec"), this)) rel->Preview(QStringLiteral("RLReportLista"), this);
        return;
    }
    bool achou = false;
    {
        produtos_comum::TEsperaProdutos espera(100);
        // The single sheet prints from the report module's own query, so the supplier is selected
        // there by ID and the register row is not moved.
        achou = RelClient().SelecionaFornecedorID(idFornecedor());
    }
    if (!achou) {
        aviso(kNenhumVisualizar);
        return;
    }
    if (auto rel = Relatorios::Cria(QStringLiteral("TfRelFichaFornec"), this)) rel->Preview(rel->RLReport(), this);
}

// ------------------------------------------------------------------ "Acompanhamento"

SqlFragment TfCadFornecedor::condicoesAcompanhamento() const
{
    // "between" includes both ends, so equal dates give that one day. The values travel as
    // parameters in the order of the question marks, and the pieces below must add each condition
    // together with its own value.
    SqlFragment s(QStringLiteral(" and ID_FORNECEDOR = ? and ID_EMPRESA = ? and DATA between ? and ?"),
                  {idFornecedor(), DMClient->idEmpresa_DM, dtpAcompInicio->date(), dtpAcompFim->date()});
    if (cbxFiltroMotivo->currentIndex() > 0) s.append(SqlFragment(QStringLiteral(" and MOTIVO = ?"), {cbxFiltroMotivo->currentText()}));
    if (cbxFiltroMotivoTipo->currentIndex() > 0)
        s.append(SqlFragment(QStringLiteral(" and MOTIVO_TIPO = ?"), {cbxFiltroMotivoTipo->currentText()}));
    const int canal = cbxFiltroCanal->currentIndex();
    // The box index is used directly on IDsCanalContato, which FormShow fills in step with the
    // box; before that both are empty and no channel condition is added.
    if (canal > 0 && canal < int(IDsCanalContato.size()))
        s.append(SqlFragment(QStringLiteral(" and ID_CANAL = ?"), {IDsCanalContato[size_t(canal)]}));
    return s;
}

void TfCadFornecedor::CarregaAcompanhamento()
{
    TDMCRM_Client* crm = CRMClient();
    crm->Selecionar_Acompanhar_Fornecedor_CRUD(condicoesAcompanhamento(), QStringLiteral(" order by DATA desc, HORA"));
    colunas(GridAcompanhamento, crm->cdsFornecedor_Acompanhar,
            {{"DATA", "Data"}, {"HORA", "Hora"}, {"CONTATO", "Contato"}, {"loockupCanal_Contato", "Canal Contato"},
             {"xTipo_Contato", "Tipo Contato"}, {"MOTIVO", "Motivo"}, {"MOTIVO_TIPO", "Motivo Tipo"}});
    TClientDataSet* ds = crm->cdsFornecedor_Acompanhar;
    lblQtdConversas->setText(QStringLiteral("Conversas selecionadas : ") + QString::number(vazioDs(ds) ? 0 : ds->RecordCount()));
}

void TfCadFornecedor::btnFiltrarAcompClick()
{
    // Equal dates are accepted and search a single day.
    if (dtpAcompFim->date() < dtpAcompInicio->date()) {
        aviso(QStringLiteral("Atenção...\nData inicial deve ser menor ou igual a data final."));
        dtpAcompInicio->setFocus();
        return;
    }
    CarregaAcompanhamento();
    if (vazioDs(CRMClient()->cdsFornecedor_Acompanhar)) {
        aviso(QStringLiteral("Nenhum registro foi localizado."));
        return;
    }
    aviso(QStringLiteral("Registro(s) localizado(s) com sucesso!!!"));
}

void TfCadFornecedor::btnInserirAcompClick()
{
    abreSeFechado(CRMClient()->cdsFornecedor_Acompanhar);
    editaAcompanhamento(true);
}

void TfCadFornecedor::btnAlterarAcompClick()
{
    if (vazioDs(CRMClient()->cdsFornecedor_Acompanhar)) {
        painel(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."), QStringLiteral("Módulo - Acompanhamento Fornecedor"));
        return;
    }
    editaAcompanhamento(false);
}

void TfCadFornecedor::editaAcompanhamento(bool inserir)
{
    int id = 0;
    {
        // The dialog is destroyed before the list is loaded again, so its results are copied out
        // first. The reload uses the filters on the screen: a contact dated outside the period is
        // saved but not listed, and Locate then finds nothing to select.
        TfCadAcompanhamentoFornecedor dlg(this);
        dlg.bPagar_Baixar = false;
        dlg.bInserir = inserir;
        dlg.id_Fornecedor = idFornecedor();
        Dialogs().ShowModal(&dlg);
        if (!dlg.bConfirmar) return;
        id = dlg.iID;
    }
    CarregaAcompanhamento();
    CRMClient()->cdsFornecedor_Acompanhar->Locate(QStringLiteral("ID"), id);
    // An alteration inserted nothing: it is told as what it was.
    aviso(inserir ? QStringLiteral("Registro inserido com sucesso.") : QStringLiteral("Registro alterado com sucesso."));
}

void TfCadFornecedor::btnExcluirAcompClick()
{
    TClientDataSet* ds = CRMClient()->cdsFornecedor_Acompanhar;
    if (vazioDs(ds)) {
        painel(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), QStringLiteral("Modulo - Acompanhamento Fornecedor"));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    if (!SenhaMasterConfirmada(this)) return;
    // Taken while the row still exists, because after Delete its values can no longer be read for
    // the audit.
    const QString log = textoCampos(*ds);
    // Remembers the pending changes of the set, so that a deletion the database refuses can be
    // undone in the grid too. Rolling back the transaction alone would leave the row missing on
    // the screen.
    const TClientDataSet::ChangeLogState antes = ds->SaveChangeLog();
    // The deletion and its audit row together.
    try {
        TTransacao t(DMServer);
        ds->Delete();
        // The argument 0 tolerates no error, and the result is the number of errors. Whenever it
        // is above zero nothing is kept: neither the deletion nor an audit row for something that
        // was not deleted.
        if (ds->ApplyUpdates(0) > 0) {  // the reconcile handler said why
            t.Rollback();
            ds->RestoreChangeLog(antes);
            return;
        }
        GravaLogDaUnidade(DMClient->IDUsuario, QStringLiteral("D"), QStringLiteral("Fornecedor_Acompanhar"), Clock::Now(), log);
        t.Commit();
    } catch (const EKorva& e) {
        ds->RestoreChangeLog(antes);
        aviso(QStringLiteral("Atenção...\nO registro não foi excluído.\n") + e.message());
        return;
    }
    CarregaAcompanhamento();
    aviso(QStringLiteral("Registro excluido com sucesso."));
}

void TfCadFornecedor::btnRelAcompanhamentoClick()
{
    TClientDataSet* ds = CRMClient()->cdsFornecedor_Acompanhar;
    if (vazioDs(ds)) {
        aviso(QStringLiteral("Nenhum registro foi localizado."));
        return;
    }
    // The report reads the same data set as the grid, so the selected contact is restored when
    // this method ends.
    TPosicaoPreservada posicao(*ds);
    auto rel = Relatorios::Cria(QStringLiteral("TfRelFornecedorAcompanhamento"), this);
    if (!rel) return;
    rel->dsRel.SetDataSet(ds);
    // The header's value labels.
    auto cabecalho = [&rel](const QString& nome, const QString& texto) { rel->RLReport().control(nome).caption = texto; };
    cabecalho(QStringLiteral("rlPeriodo"), QStringLiteral("Período de :") + dataTexto(dtpAcompInicio->date()) + QStringLiteral(" à ")
                                               + dataTexto(dtpAcompFim->date()));
    cabecalho(QStringLiteral("rlNome"), textoFornecedor("NOMEFANTASIA"));
    cabecalho(QStringLiteral("rlEndereco"), textoFornecedor("ENDERECO") + QStringLiteral("  Nº ") + textoFornecedor("ENDERECONUM")
                                                + QStringLiteral(" Bairro :") + textoFornecedor("BAIRRO"));
    cabecalho(QStringLiteral("rlCidade"), textoFornecedor("CIDADE"));
    cabecalho(QStringLiteral("rlUF"), textoFornecedor("UF"));
    cabecalho(QStringLiteral("rlCEP"), textoFornecedor("CEP"));
    cabecalho(QStringLiteral("rlTelefone"), textoFornecedor("FONE1"));
    cabecalho(QStringLiteral("rlCelular"), textoFornecedor("CELULAR1"));
    cabecalho(QStringLiteral("rlEmail"), textoFornecedor("EMAIL1"));
    rel->Preview(rel->RLReport(), this);
}

// ------------------------------------------------------------------ "Histórico de Notas"

void TfCadFornecedor::CarregaNotas()
{
    const int id = idFornecedor();
    // Without a supplier no query is run, which avoids asking for the invoices of ID 0. The
    // columns and totals below are still written, from whatever the set contains.
    if (id > 0 || !consultaVazia())
        DMClient->RelNotaFiscal(dtpNotaInicio->date(), dtpNotaFim->date(),
                                SqlFragment(QStringLiteral(" and N.ID_FORNECEDOR = ? and N.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}),
                                QStringLiteral("E"), true);
    colunas(GridNotas, DMClient->cdsNotaFiscalRel,
            {{"ID", "ID"}, {"xStatus_Nota", "Status"}, {"NUMERO", "Numero"}, {"SERIE", "Série"}, {"DATA_EMISSAO", "Emissão"},
             {"HORA_ENTRADA_SAIDA", "Hora"}, {"VALOR_TOTAL_PRODUTOS", "Total Produtos"}, {"TAXA_ACRESCIMO", "% Acréscimo"},
             {"TAXA_DESCONTO", "% Desconto"}, {"VALOR_TOTAL_NOTA", "Total Nota"}, {"NOMEFANTASIA", "Fornecedor"}, {"CNPJ", "CNPJ"},
             {"FONE1", "Telefone"}, {"xTipo_Operacao", "Operação"}, {"NOMEUSUARIO", "Usuário"}, {"RAZAOSOCIAL", "Razão Social"}});
    totalizaNotas();
}

void TfCadFornecedor::totalizaNotas()
{
    // Totals the invoices twice: all of them, and those not closed, which are counted in both.
    // With notes of 100, 50 and 30, where only the last has a blank status, the labels say 3 notes
    // and 180 in total, and 1 note and 30 not closed.
    TClientDataSet* ds = DMClient->cdsNotaFiscalRel;
    int n = 0, abertas = 0;
    Money bruto, liquido, brutoAbertas, liquidoAbertas;
    if (!vazioDs(ds)) {
        // The loop walks the set bound to the grid; this brings the selection back to where the
        // user had it.
        TPosicaoPreservada posicao(*ds);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ++n;
            const Money b = dinheiro(*ds, "VALOR_TOTAL_PRODUTOS"), l = dinheiro(*ds, "VALOR_TOTAL_NOTA");
            bruto += b;
            liquido += l;
            // A note is closed only when validated: blank counts as open.
            if (ds->FieldByName(QStringLiteral("STATUS_NOTA")).AsString().trimmed() != QLatin1String("V")) {
                ++abertas;
                brutoAbertas += b;
                liquidoAbertas += l;
            }
        }
    }
    lblQtdNotas->setText(QStringLiteral("Quantidade de Notas : ") + QString::number(n));
    lblTotalBruto->setText(QStringLiteral("Total Geral Bruto : ") + reais(bruto));
    lblTotalLiquido->setText(QStringLiteral("Total Geral Liquido : ") + reais(liquido));
    lblQtdNaoFechadas->setText(QStringLiteral("Quantidade de Notas não Fechadas : ") + QString::number(abertas));
    lblTotalBrutoNaoFechadas->setText(QStringLiteral("Total Geral Bruto Não Fechadas : ") + reais(brutoAbertas));
    lblTotalLiquidoNaoFechadas->setText(QStringLiteral("Total Geral Liquido Não Fechadas : ") + reais(liquidoAbertas));
}

void TfCadFornecedor::btnRelNotasClick()
{
    TClientDataSet* ds = DMClient->cdsNotaFiscalRel;
    if (vazioDs(ds)) {
        aviso(kNenhumVisualizar);
        return;
    }
    TPosicaoPreservada posicao(*ds);
    auto rel = Relatorios::Cria(QStringLiteral("TfRelNotaFiscalResumidoPeriodo"), this);
    if (!rel) return;
    rel->dsRel.SetDataSet(ds);
    rel->RLReport().control(QStringLiteral("rlPeriodo")).caption = QStringLiteral("Período Geral - Filtro pelo Fornecedor : ")
                                                                   + QString::number(idFornecedor()) + QStringLiteral("-")
                                                                   + textoFornecedor("NOMEFANTASIA");
    rel->Preview(rel->RLReport(), this);
}

void TfCadFornecedor::GridNotasDblClick()
{
    TClientDataSet* ds = DMClient->cdsNotaFiscalRel;
    if (vazioDs(ds)) return;
    // The invoice items window comes with the fiscal module, which registers it by name.
    const QString classe = QStringLiteral("TfVisualizaItensNota");
    if (!FormFactory::HasForm(classe)) {
        ShowMessage(FormFactory::MensagemIndisponivel(QStringLiteral("Itens da Nota Fiscal")));
        return;
    }
    std::unique_ptr<QWidget> w(FormFactory::Create(classe, this));
    // The window is known only by its class name, so the invoice is handed over as a property, and
    // before ShowModal, while the window can still use it.
    w->setProperty("ID_Nota", ds->FieldByName(QStringLiteral("ID")).AsInteger());
    if (auto* d = qobject_cast<QDialog*>(w.get())) Dialogs().ShowModal(d);
}

// ------------------------------------------------------------------ "Contas a Pagar / Faturas"

void TfCadFornecedor::MostraPagar(VisaoPagar visao)
{
    // Remembered so that reposicionaPagar can show the same view again after a payment, a reversal
    // or an alteration.
    visaoPagar_ = visao;
    // Repeats the rule that hides the tab, since navigation and the other handlers can also arrive
    // here.
    if (!VePagar()) return;
    const int id = idFornecedor();
    // The button of the view being shown is disabled, which also tells the user which of the three
    // it is.
    btnMostrarSaldo->setEnabled(visao != vpSaldo);
    btnMostrarSaldado->setEnabled(visao != vpSaldado);
    btnMostrarTudo->setEnabled(visao != vpTudo);
    if (id <= 0 && consultaVazia()) return;
    // The open balance at two decimals, as a settled payable is told.
    const QString saldo = QStringLiteral(
        "round(coalesce(VALOR, 0) + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) - coalesce(TOTAL_DESCONTO, 0) "
        "- coalesce(TOTAL_PAGO, 0), 2)");
    SqlFragment filtro(QStringLiteral(" and ID_EMPRESA = ?"), {DMClient->idEmpresa_DM});
    if (visao == vpSaldo) filtro.append(SqlFragment(QStringLiteral(" and ") + saldo + QStringLiteral(" > 0")));
    if (visao == vpSaldado) filtro.append(SqlFragment(QStringLiteral(" and ") + saldo + QStringLiteral(" <= 0")));
    DMClient2->SelecionarLancamento_Pagar_Notas_IDFornecedor(id, filtro);
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Pagar;
    // The list of columns depends on whether the company uses authorisation of payments.
    colunas(GridPagar, ds, historico_cliente::ColunasPagar(ConfigGerais::Flag(QStringLiteral("IND_AUTORIZACAO"))));
    // The totals cover the rows of the chosen view, not the supplier's whole account: in the open
    // view, bills already settled are not in them.
    Money valor, pago;
    if (!vazioDs(ds)) {
        TPosicaoPreservada posicao(*ds);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            valor += dinheiro(*ds, "VALOR");
            pago += dinheiro(*ds, "TOTAL_PAGO");
        }
    }
    lblTotaisPagar->setText(QStringLiteral("Total Valor : ") + reais(valor) + QStringLiteral("            Total Pago :") + reais(pago));
    // Starts at the first payable so that the payments loaded next belong to the row the grid
    // shows as current.
    if (!vazioDs(ds)) ds->First();
    CarregaPagamentos();
}

void TfCadFornecedor::CarregaPagamentos()
{
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Pagar;
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Pagar_PG;
    // With no payable the -1 empties the lower grid; otherwise it would keep the payments of the
    // bill shown before.
    DMClient2->SelecionarLancamento_Pagar_Notas_PG(vazioDs(ds) ? -1 : ds->FieldByName(QStringLiteral("ID")).AsInteger());
    colunas(GridPagamentos, pg, historico_cliente::ColunasPagamentosPagar());
}

void TfCadFornecedor::reposicionaPagar(int id)
{
    MostraPagar(visaoPagar_);
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Pagar;
    // After a full payment the bill is no longer in the open view and is not found; the first row
    // and its payments, already loaded by MostraPagar, then stay. When it is found, the payments
    // must be loaded again for it.
    if (!vazioDs(ds) && ds->Locate(QStringLiteral("ID"), id)) CarregaPagamentos();
}

void TfCadFornecedor::btnInserirPagarClick()
{
    // The right is that of the payables form, so this tab gives no more than the user has there.
    // The same holds for the other buttons of the tab that change payables or payments.
    if (!ConfereDireitoDaAcao(kAcaoPagar, TDireitoAcao::Incluir, QStringLiteral("incluir contas à pagar"))) return;
    int id = 0;
    {
        // The dialog is created through a name and may not be available, in which case the result
        // is empty and nothing happens. The new payable's ID is copied out because the dialog is
        // destroyed with this block.
        auto dlg = DialogosFinanceiros::Cria<ICadastroPagar>(DialogosFinanceiros::kCadastroPagar, QStringLiteral("Contas à Pagar"), this);
        if (!dlg) return;
        dlg->bPagar_Baixar = false;
        dlg->bInserir = true;
        dlg.dados->DefineFornecedor(idFornecedor(), textoFornecedor("NOMEFANTASIA"));
        Dialogs().ShowModal(dlg.janela.get());
        if (!dlg->bConfirmar) return;
        id = dlg->iID;
    }
    reposicionaPagar(id);
    aviso(QStringLiteral("Registro inserido com sucesso."));
}

void TfCadFornecedor::btnAlterarPagarClick()
{
    if (!ConfereDireitoDaAcao(kAcaoPagar, TDireitoAcao::Alterar, QStringLiteral("alterar contas à pagar"))) return;
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Pagar;
    if (vazioDs(ds)) {
        painel(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."), QStringLiteral("Módulo - CONTAS À PAGAR"));
        return;
    }
    // Kept before the dialog opens, so that the reload can return to this bill even if the current
    // row has moved.
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    {
        auto dlg = DialogosFinanceiros::Cria<ICadastroPagar>(DialogosFinanceiros::kCadastroPagar, QStringLiteral("Contas à Pagar"), this);
        if (!dlg) return;
        dlg->bPagar_Baixar = false;
        dlg->bInserir = false;
        dlg.dados->DefineFornecedor(idFornecedor(), textoFornecedor("NOMEFANTASIA"));
        Dialogs().ShowModal(dlg.janela.get());
        if (!dlg->bConfirmar) return;
    }
    reposicionaPagar(id);
    aviso(QStringLiteral("Registro alterado com sucesso."));
}

void TfCadFornecedor::btnExcluirPagarClick()
{
    if (!ConfereDireitoDaAcao(kAcaoPagar, TDireitoAcao::Excluir, QStringLiteral("excluir contas à pagar"))) return;
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Pagar;
    if (vazioDs(ds)) {
        painel(QStringLiteral("Atenção...Nenhum Registro para ser Excluir."), kModuloPagar);
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    // A payable with payments stays: its payments are reversed first.
    if (!BaixaReceber::ExcluiLancamento(this, ds->FieldByName(QStringLiteral("ID")).AsInteger(), BaixaReceber::Carteira::Pagar)) return;
    // The view is loaded without looking for a row, as the deleted bill can no longer be found.
    MostraPagar(visaoPagar_);
    aviso(QStringLiteral("Registro excluido com sucesso."));
}

void TfCadFornecedor::btnPagarClick()
{
    // Paying is the payables form's include.
    if (!ConfereDireitoDaAcao(kAcaoPagar, TDireitoAcao::Incluir, QStringLiteral("pagar contas à pagar"))) return;
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Pagar;
    if (vazioDs(ds)) {
        painel(QStringLiteral("Atenção...Nenhum Registro para ser Pago / Baixado."), kModuloPagar);
        return;
    }
    // Reads the settings again at the moment of paying, so a change in the authorisation rule made
    // while the form was open is respected. Anything but "S" in the bill, a blank included, counts
    // as not authorised.
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    if (ConfigGerais::Flag(QStringLiteral("IND_AUTORIZACAO"))
        && ds->FieldByName(QStringLiteral("IND_AUTORIZACAO")).AsString().trimmed() != QLatin1String("S")) {
        painel(QStringLiteral("Atenção...Este registro não esta autorizado para ser pago."), kModuloPagar);
        return;
    }
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // Asked by the bill's ID instead of being added up from the grid row, which may have been
    // loaded some time ago and miss a later payment.
    const Money saldo = BaixaReceber::SaldoDoLancamento(id, BaixaReceber::Carteira::Pagar);
    if (BaixaReceber::Saldado(saldo)) {
        aviso(QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
        return;
    }
    // The payment stops here without a fixed account, even when the settings below would choose
    // the supplier's own account.
    const int fixo = DMClient->RetornaIDFixoPlanoConta_Conta_Pagar();
    if (fixo <= 0) return;
    {
        auto dlg = DialogosFinanceiros::Cria<IBaixaPagar>(DialogosFinanceiros::kBaixaPagar,
                                                           QStringLiteral("Pagar / Baixar - Contas à Pagar"), this);
        if (!dlg) return;
        dlg->bPagar_Baixar = true;
        dlg->bInserir = true;
        // The supplier comes from the bill itself and not from the list row, since the payment
        // belongs to whoever the bill names.
        const int fornecedor = ds->FieldByName(QStringLiteral("ID_FORNECEDOR")).AsInteger();
        dlg.dados->DefineLancamento(id, fornecedor, ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate());
        dlg.dados->DefinePlanoConta(ConfigGerais::Flag(QStringLiteral("UTILIZAR_PLANO_CONTA_FORNEC"))
                                        ? DMClient->RetornaIDPLanoContasFornecedor(fornecedor)
                                        : fixo);
        dlg.dados->DefineSaldo(FormatCurr(QStringLiteral("0.00"), saldo));
        Dialogs().ShowModal(dlg.janela.get());
        if (!dlg->bConfirmar) return;
    }
    reposicionaPagar(id);
    aviso(QStringLiteral("Registro Pago / Baixado com sucesso."));
}

void TfCadFornecedor::btnEstornarClick()
{
    // A reversal deletes the payment.
    if (!ConfereDireitoDaAcao(kAcaoPagar, TDireitoAcao::Excluir, QStringLiteral("estornar pagamentos de contas à pagar"))) return;
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Pagar_PG;
    if (vazioDs(pg)) {
        aviso(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    // Read before the reversal, because the payment row is deleted by it and the bill has to be
    // found again afterwards.
    const int lancamento = pg->FieldByName(QStringLiteral("ID_LANCAMENTO_A_PAGAR")).AsInteger();
    // The one reversal of a payment: the user's own payment, the supervisor password, then
    // the cash movement, the statement entry with its day, the row, its audit and the
    // payable's totals in one transaction.
    if (!BaixaReceber::Estorna(this, pg->FieldByName(QStringLiteral("ID")).AsInteger(), BaixaReceber::Carteira::Pagar)) return;
    reposicionaPagar(lancamento);
}

void TfCadFornecedor::btnReciboClick()
{
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Pagar_PG;
    if (vazioDs(pg)) {
        aviso(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    // The receipt is given both sets, so it depends on the lower grid holding the payments of the
    // bill current in the upper one; CarregaPagamentos keeps them together.
    ImpressoesFinanceiras::ReciboAPagar(this, *DMClient2->cdsLancamento_A_Pagar, *pg, textoFornecedor("NOMEFANTASIA"));
}

void TfCadFornecedor::ac_recalcularExecute()
{
    if (!ConfereDireitoDaAcao(kAcaoPagar, TDireitoAcao::Alterar, QStringLiteral("alterar contas à pagar"))) return;
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Pagar;
    if (vazioDs(ds)) return;
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // Recalculates by ID in the database, and the view is then loaded again because the totals in
    // the grid are the old ones. The bill may change views if its new balance is settled.
    if (!DMClient2->RecalcularTotaisLancamento_A_Pagar(id)) return;
    reposicionaPagar(id);
    aviso(QStringLiteral("Registro recalculado o com sucesso."));
}

// ------------------------------------------------------------------ "Produtos do Fornecedor"

void TfCadFornecedor::btnExecutarGiroClick()
{
    bool achou = false;
    {
        produtos_comum::TEsperaProdutos espera(100);
        // "exists" keeps a product to one line even if it is linked to the supplier more than
        // once; a join would repeat it and the stock totals would count it twice. The P.ID in the
        // ordering gives products with the same description a fixed order.
        achou = RelClient().SelecionaRelProdutosEmpresaGiro(
            SqlFragment(QStringLiteral(" and exists (select 1 from PRODUTO_FORNECEDOR PF where PF.ID_PRODUTO = P.ID and PF.ID_FORNECEDOR = ?)"),
                        {idFornecedor()}),
            SqlFragment(QStringLiteral(" order by P.DESCRICAOLONGA, P.ID")), dtpGiroInicio->date(), dtpGiroFim->date());
    }
    colunas(GridGiro, RelClient().cdsRelProdutoGiro, kColunasGiro);
    if (!achou) aviso(QStringLiteral("Nenhum registro foi localizado."));
    // Run even when nothing was found, so that the labels do not keep the figures of the previous
    // period.
    totalizaGiro();
}

// Adds up the stock and its cost over the products listed. ESTOQUE is a quantity but is summed in
// the same Money type as the cost, and for that reason is formatted with "0", without the currency
// sign.
void TfCadFornecedor::totalizaGiro()
{
    TClientDataSet* ds = RelClient().cdsRelProdutoGiro;
    int n = 0;
    Money estoque, custo;
    if (!vazioDs(ds)) {
        TPosicaoPreservada posicao(*ds);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ++n;
            estoque += dinheiro(*ds, "ESTOQUE");
            custo += dinheiro(*ds, "xEstoqueCusto");
        }
    }
    lblQtdProdutos->setText(QStringLiteral("Quantidade de Produtos : ") + QString::number(n));
    lblTotalEstoque->setText(QStringLiteral("Total Quantidade Estoque : ") + FormatCurr(QStringLiteral("0"), estoque));
    lblTotalCustoEstoque->setText(QStringLiteral("Total Custo Estoque : ") + reais(custo));
}

void TfCadFornecedor::btnRelGiroClick()
{
    TClientDataSet* ds = RelClient().cdsRelProdutoGiro;
    if (vazioDs(ds)) {
        aviso(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    TPosicaoPreservada posicao(*ds);
    auto rel = Relatorios::Cria(QStringLiteral("TfRelProdutosGiro"), this);
    if (!rel) return;
    Report& r = rel->RLReport();
    // The two headings are found by the names of the controls in the report, so those names must
    // not change there alone. They state the dates on the screen: dates altered after the turnover
    // was run would be printed over the rows of the earlier period until it is run again.
    r.control(QStringLiteral("rlPeriodo")).caption =
        QStringLiteral("Período de : ") + dataTexto(dtpGiroInicio->date()) + QStringLiteral(" à ") + dataTexto(dtpGiroFim->date());
    r.control(QStringLiteral("rlFornecedor")).caption =
        QStringLiteral("Pertence ao Fornecedor : ") + QString::number(idFornecedor()) + QStringLiteral("-") + textoFornecedor("RAZAOSOCIAL");
    rel->Preview(r, this);
}
