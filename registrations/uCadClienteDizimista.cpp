/*
 * Runs the client register: a query page that searches and lists clients, and a register page
 * whose fifteen tabs edit one client or show that client's history. A search fills the list
 * dataset cons_; viewing, altering or navigating loads the selected row's record into the main
 * dataset, which the editors and history panels are tied to. The module switches in DMClient
 * decide which tabs appear, and an inclusion or alteration narrows them to the first two until
 * save or cancel restores the usual set. History is loaded when its tab is entered and again when
 * navigation moves to another client. Saving flushes the editors, validates, fills derived fields
 * and only then lets the base form store the record. The sales and exchanges tabs share one
 * receipts dataset, so each has to filter again on entry.
 */
#include "registrations/uCadClienteDizimista.h"
#include "data/ConfiguracoesGerais.h"
#include "data/ExclusaoAuditada.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "registrations/ClienteComum.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/HistoricoClienteGeral.h"
#include "registrations/LotesCliente.h"
#include "registrations/uAnaliseClienteCompleta.h"
#include "registrations/uCadClienteTipo.h"
#include "registrations/uImportaClientes.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/Relatorios.h"
#include "formparts/uVisualizaItensCupom.h"
#include "data/Transacao.h"
#include "shell/FormFactory.h"
#include "shell/WaitWindow.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/uFormBaseConsulta.h"
#include "shell/uSenhaMaster.h"
#include "shell/uVelarim_Fechar.h"
#include "shell/util/uFuncoes.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <memory>

namespace cad_cliente_dizimista {

using cliente_comum::SemChave;
using cliente_comum::TextoVazio;

// The rows that keep a client from being deleted.
const std::vector<std::pair<const char*, const char*>> kPendenciasExclusao = {
    {"LANCAMENTO_A_RECEBER", "Contas a Receber"}, {"CHEQUE_EXTERNO", "Cheques"},      {"CUPOMFISCAL", "Cupons de Venda"},
    {"EVENTOS_AGENDAMENTO", "Agendamentos"},      {"BUFFET_INF_PEDIDO", "Pedidos/Contratos"}, {"EVENTOS_VENDAS", "Pedidos/Contratos"},
};

}  // namespace cad_cliente_dizimista

namespace ccd = cad_cliente_dizimista;

// Position is the contract here: FormShow fills the combo in this order and bbLocalizarClick turns
// the combo index back into a column, so index 1, the default, is C.NOME. The second part goes
// into the SQL text as both the condition column and the order by, which is why it carries a table
// alias that the list query has to know.
const std::vector<std::pair<QString, QString>>& TfCadClienteDizimista::CamposPesquisa()
{
    static const std::vector<std::pair<QString, QString>> c = {
        {QStringLiteral("Código"), QStringLiteral("C.ID")},
        {QStringLiteral("Nome do Cliente"), QStringLiteral("C.NOME")},
        {QStringLiteral("CPF"), QStringLiteral("C.CPF")},
        {QStringLiteral("RG"), QStringLiteral("C.RG")},
        {QStringLiteral("Razão Social"), QStringLiteral("C.RAZAO")},
        {QStringLiteral("CNPJ"), QStringLiteral("C.CNPJ")},
        {QStringLiteral("Conjuge"), QStringLiteral("C.CONJUGE")},
        {QStringLiteral("Municipio"), QStringLiteral("M.NOME")},
        {QStringLiteral("Nome Vendedor(a)"), QStringLiteral("V.NOME")},
    };
    return c;
}

// ac_salvarExecute picks these texts by index, from m[0] for the person type to m[9] for the birth
// date. Inserting or reordering an entry shifts the messages away from their checks, so change
// both together.
const QStringList& TfCadClienteDizimista::Verificacoes()
{
    static const QStringList v = {
        QStringLiteral("É necessário informar se é Pessoa Fisica ou Juridica."),
        QStringLiteral("É necessário informar o CPF ou CNPJ."),
        QStringLiteral("É necessário informar o CEP."),
        QStringLiteral("É necessário informar o Tipo do Cliente."),
        QStringLiteral("É necessário informar o Municipio."),
        QStringLiteral("É necessário informar o Vendedor."),
        QStringLiteral("É necessário informar o Sexo."),
        QStringLiteral("É necessário informar o Estado Civil."),
        QStringLiteral("É necessário informar o Nome."),
        QStringLiteral("É necessário informar a Data de Nascimento."),
    };
    return v;
}

// Returns the tab indexes to show outside an edit, numbered in the order in which the constructor
// adds the tabs. With only bModuloLoteamento on, {0, 1, 3, 5, 6, 7} means Cadastro, Dados
// Adicionais, Acompanhamento, Contas a Receber, Cheques and Lotes. mudaNada is optional and tells
// "leave the tabs alone" apart from a plain empty list.
std::vector<int> TfCadClienteDizimista::AbasDaEdicao(bool* mudaNada)
{
    // Cleared before any return, so the caller can trust the flag whichever branch answers.
    if (mudaNada) *mudaNada = false;
    if (!DMClient) return {};
    // The first switch that is on decides.
    if (DMClient->bModuloEventos) return {0, 1, 2, 3, 5, 6, 10, 11};
    if (DMClient->bModuloCRM) {
        // An empty list alone would make mostraSomente hide all the tabs; the flag makes
        // ConfiguraAbasEdicao leave before that.
        if (mudaNada) *mudaNada = true;
        return {};
    }
    if (DMClient->bModuloLoteamento) return {0, 1, 3, 5, 6, 7};
    if (DMClient->bModuloVendas_Externas) return {0, 1, 4, 5, 8, 9};
    if (DMClient->bModuloImobiliaria) return {0, 1, 3, 5, 6};
    if (DMClient->bModuloClinica) return {0, 1, 5, 6, 12, 13};
    // The set for an installation with none of the switches above on. It is the only list with tab
    // 14, Fidelidade.
    return {0, 1, 3, 4, 5, 6, 8, 9, 14};
}

// The order of the steps matters: the datasets are emptied before the editors are bound to them,
// the tabs exist before the monta methods look them up by index, and the history panels exist
// before ConfiguraAbasEdicao shows or hides their controls.
TfCadClienteDizimista::TfCadClienteDizimista(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadClienteDizimista"), QStringLiteral("Cliente"), DMClient ? DMClient->cdsCliente : nullptr, {})
{
    bNaoAbrirDsPrincipal = true;
    // A borrowed pointer: the list dataset belongs to DMClient and can outlive this form, so it is
    // never freed here.
    cons_ = DMClient->cdsConsCliente;
    // Read once, so the form keeps this mode for its whole life: FormShow starts an inclusion at
    // once, and both save and cancel close the form instead of going back to the tabs.
    pelaAgenda_ = DMClient->bModuloEventes_AlterarClientePelaAgenda;
    // The record editors start empty.
    DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = -1")), SqlFragment());
    DMClient->Seleciona(*DMClient->cdsCliente, QStringLiteral("select * from CLIENTE where ID = -1 and ID_EMPRESA = ?"), {DMClient->idEmpresa_DM},
                        QStringLiteral("Cliente"));
    DMClient->garanteMunicipioTransportadora();
    // abreListas later selects the company's salespeople into this same dataset. cbxVendedor is
    // bound to the pointer, so it gets those rows without being bound again.
    vendedores_ = cliente_comum::lista(QStringLiteral("cdsClienteDizimista_Vendedor"), QStringLiteral("select ID, NOME from VENDEDOR where ID = -1"));

    // ---- query page
    GridCliente = new QTableView(pagConsulta);
    GridCliente->setObjectName(QStringLiteral("GridCliente"));
    GridCliente->verticalHeader()->setDefaultSectionSize(22);
    GridCliente->horizontalHeader()->setStretchLastSection(true);
    GridCliente->setContextMenuPolicy(Qt::CustomContextMenu);
    BindGrid(GridCliente, cons_);
    // Captions, visible columns and column order are set on the fields and the header, so they are
    // applied again whenever the list gets a new structure.
    connect(cons_, &TClientDataSet::structureChanged, this, [this] { ajustaGrade(); });
    delete pagConsulta->layout()->replaceWidget(Grid, GridCliente);  // the base grid's item, handed back to us
    // replaceWidget only takes the base grid out of the layout; it remains a child of the page and
    // would be painted over the new grid if it were not hidden.
    Grid->hide();
    GridExportacao = GridCliente;
    // Inactive clients stand out in yellow on red.
    GridCliente->setItemDelegate(new TDelegateInativos(GridCliente));
    pnlInativos = new QLabel(QStringLiteral("Clientes Inativos"), pagConsulta);
    pnlInativos->setObjectName(QStringLiteral("pnlInativos"));
    pnlInativos->setAutoFillBackground(true);
    pnlInativos->setStyleSheet(QStringLiteral("background: red; color: yellow; padding: 2px 8px;"));
    bbAnalisarCliente = new QPushButton(QStringLiteral("Analisar Informações do Cliente"), pagConsulta);
    bbAnalisarCliente->setObjectName(QStringLiteral("bbAnalisarCliente"));
    if (auto* v = qobject_cast<QVBoxLayout*>(pagConsulta->layout())) {
        auto* baixo = new QHBoxLayout;
        baixo->addWidget(pnlInativos);
        baixo->addStretch();
        baixo->addWidget(bbAnalisarCliente);
        v->addLayout(baixo);
    }
    auto* popup = new QMenu(this);
    mnAnalisarCliente = popup->addAction(QStringLiteral("Analisar o Cliente"));
    // For a scroll area such as a table, Qt gives this position in viewport coordinates, so the
    // viewport has to do the mapping; mapping from the grid would be off by the size of the
    // headers.
    connect(GridCliente, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(GridCliente->viewport()->mapToGlobal(p)); });
    // Turns a member function into a slot that runs under RunHandler and then refreshes the
    // toolbar actions. The handler may end with the form destroyed, so the QPointer is checked
    // before AtualizaAcoes touches the form again.
    auto handler = [this](void (TfCadClienteDizimista::*h)()) {
        return [this, h] {
            QPointer<TfCadClienteDizimista> self(this);
            RunHandler([this, h] { (this->*h)(); });
            if (self) self->AtualizaAcoes();
        };
    };
    connect(mnAnalisarCliente, &QAction::triggered, this, handler(&TfCadClienteDizimista::bbAnalisarClienteClick));
    connect(bbAnalisarCliente, &QPushButton::clicked, this, handler(&TfCadClienteDizimista::bbAnalisarClienteClick));
    connect(GridCliente, &QTableView::doubleClicked, this, handler(&TfCadClienteDizimista::GridDblClick));
    connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { bbLocalizarClick(); }); });
    cboxTipoConsulta->clear();
    // The item order has to agree with the tc constants, because bbLocalizarClick hands the bare
    // combo index to CondicaoPesquisa as the kind of comparison.
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    // "Importar", on the toolbar before "Sair".
    tbtnAuxiliar = new QAction(QStringLiteral("Importar"), this);
    tbtnAuxiliar->setObjectName(QStringLiteral("tbtnAuxiliar"));
    BarraFerramentas->insertAction(ac_sair, tbtnAuxiliar);
    connect(tbtnAuxiliar, &QAction::triggered, this, handler(&TfCadClienteDizimista::tbtnAuxiliarClick));

    // ---- register page: the fifteen tabs
    GroupBox1->hide();
    while (PaginaExtra->count() > 0) PaginaExtra->removeTab(0);
    // removeTab detaches a page without deleting it. The base history page is therefore freed here
    // and its pointer cleared, while tshCadastroExtra is kept and comes back below as the first
    // tab.
    delete tshHistorio;
    tshHistorio = nullptr;
    // abas and nomes run in parallel and hold kTabs entries each; the position is also the value
    // of the matching ts constant. A new tab has to be added to both arrays, to kTabs, to the
    // constants and to the lists in AbasDaEdicao.
    const char* abas[] = {"Cadastro", "Dados Adicionais", "Filhos", "Acompanhamento", "Histórico Cupom de Venda",
                          "Histórico Contas a Receber", "Histórico Cheque(s) Cliente", "Histórico Lotes Adquiridos",
                          "Histórico Ordem de Serviço", "Histórico Trocas/Devoluções", "Agenda Eventos", "Pedidos/Contratos",
                          "Tratamentos", "Número do Prontuário", "Fidelidade"};
    const char* nomes[] = {"tsCadastro", "tsDadosAdicionais", "tsFilhos", "tsAcompanhamento", "tsCupomVenda", "tsContasReceber",
                           "tsCheques", "tsLotes", "tsOrdemServico", "tsTrocas", "tsAgendaEventos", "tsPedidos", "tsTratamentos",
                           "tsProntuario", "tsFidelidade"};
    for (int i = 0; i < kTabs; ++i) {
        QWidget* w = i == 0 ? tshCadastroExtra : new QWidget(PaginaExtra);
        w->setObjectName(QString::fromLatin1(nomes[i]));
        // The captions contain accents and are decoded as UTF-8; the object names are plain ASCII,
        // so Latin-1 is enough for them.
        PaginaExtra->addTab(w, QString::fromUtf8(abas[i]));
    }
    PaginaExtra->setVisible(true);
    if (auto* v = qobject_cast<QVBoxLayout*>(pagCadastro->layout())) v->setStretchFactor(PaginaExtra, 1);
    montaCadastro(PaginaExtra->widget(tsCadastro));
    montaDadosAdicionais(PaginaExtra->widget(tsDadosAdicionais));
    montaHistoricos();
    // The additional data tab opens only for an inclusion or alteration; save and cancel close it
    // again.
    PaginaExtra->setTabEnabled(tsDadosAdicionais, false);
    // Connected after all the tabs and panels are built. Adding the first tab already changes the
    // current index, and PaginaExtraChange would then use editors that do not exist yet.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) { RunHandler([this, i] { PaginaExtraChange(i); }); });
    // The two editing tabs accept input only while the main dataset is being edited or inserted.
    // It runs on each state change, and once by hand further down because no signal announces the
    // state the dataset already has.
    auto edicao = [this] {
        const bool on = EmEdicaoDataSet(DsPrinc());
        PaginaExtra->widget(tsCadastro)->setEnabled(on);
        PaginaExtra->widget(tsDadosAdicionais)->setEnabled(on);
    };
    connect(DsPrinc(), &TClientDataSet::stateChanged, this, edicao);
    // The person type radios are not bound to a field, so they are brought in step with PF_PJ each
    // time the current record changes. The value is trimmed, so a padded "F " still selects Pessoa
    // Fisica.
    connect(DsPrinc(), &TClientDataSet::currentChanged, this, [this] {
        const QString t = DsPrinc()->Active() ? DsPrinc()->FieldByName(QStringLiteral("PF_PJ")).AsString().trimmed() : QString();
        // These changes only mirror the record and are not a choice by the user, so nothing
        // listening to the radios should react to them.
        QSignalBlocker b1(rbPessoaFisica), b2(rbPessoaJuridica);
        // A row without a person type shows neither.
        QButtonGroup* grupo = rbPessoaFisica->group();
        // An exclusive group does not let its checked button be unchecked. With PF_PJ empty both
        // calls below pass false, and the former choice would stay on screen if exclusivity were
        // not lifted meanwhile.
        grupo->setExclusive(false);
        rbPessoaFisica->setChecked(t == QLatin1String("F"));
        rbPessoaJuridica->setChecked(t == QLatin1String("J"));
        grupo->setExclusive(true);
    });
    edicao();
    // Needs the panels made by montaHistoricos, since it shows and hides buttons inside
    // PainelReceber.
    ConfiguraAbasEdicao();
    // montaHistoricos and montaCupons collected the period pickers in Periodos. They all start at
    // the current date, so the first filter covers a single day unless a panel changes it.
    for (QDateEdit* d : Periodos) d->setDateTime(Clock::Now());
}

// Adds a label and a bound editor, counting coluna in label/editor pairs. Coluna 1 with span 2
// puts the label in grid column 2 and the editor in column 3 over 2 * 2 - 1 = 3 cells. The layout
// must already be installed on a widget, because that widget becomes the parent. A tamanho of 0
// sets no maximum length.
TDBEdit* TfCadClienteDizimista::campo(QGridLayout* g, int linha, int coluna, const QString& field, const QString& label, int tamanho,
                                      int span)
{
    QWidget* pai = g->parentWidget();
    auto* e = new TDBEdit(DsPrinc(), field, pai);
    e->setObjectName(QStringLiteral("edt") + field);
    if (tamanho > 0) e->setMaxLength(tamanho);
    g->addWidget(new QLabel(label, pai), linha, coluna * 2);
    g->addWidget(e, linha, coluna * 2 + 1, 1, span * 2 - 1);
    return e;
}

// Builds the main tab on a grid of three label/editor pairs, six columns in all. The bound editors
// are tied to the main dataset, and the exit handlers connected at the end act only while that
// dataset is being edited.
void TfCadClienteDizimista::montaCadastro(QWidget* pagina)
{
    TClientDataSet* ds = DsPrinc();
    auto* g = new QGridLayout(pagina);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    g->setContentsMargins(6, 4, 6, 4);
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    // Places a ready-made widget by the same column arithmetic as campo, so lookups and combos
    // line up with the plain editors.
    auto rotulo = [&](int linha, int coluna, const QString& t, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(t, pagina), linha, coluna * 2);
        g->addWidget(w, linha, coluna * 2 + 1, 1, span * 2 - 1);
    };
    edtID = campo(g, 0, 0, QStringLiteral("ID"), QStringLiteral("ID"), 0);
    edtID->setReadOnly(true);
    edtID->setFocusPolicy(Qt::NoFocus);
    cbxClienteTipo = new TDBComboLookup(ds, QStringLiteral("ID_CLIENTETIPO"), TfCadClienteTipo::cdsClienteTipo(), QStringLiteral("ID"),
                                        QStringLiteral("DESCRICAO"), pagina);
    rotulo(0, 1, QStringLiteral("Selecione o Tipo do Cliente"), cbxClienteTipo);
    auto* tipo = new QWidget(pagina);
    auto* ht = new QHBoxLayout(tipo);
    ht->setContentsMargins(0, 0, 0, 0);
    rbPessoaFisica = new QRadioButton(QStringLiteral("Pessoa Fisica"), tipo);
    rbPessoaFisica->setObjectName(QStringLiteral("rbPessoaFisica"));
    rbPessoaJuridica = new QRadioButton(QStringLiteral("Pessoa Juridica"), tipo);
    rbPessoaJuridica->setObjectName(QStringLiteral("rbPessoaJuridica"));
    ht->addWidget(rbPessoaFisica);
    ht->addWidget(rbPessoaJuridica);
    g->addWidget(tipo, 0, 4, 1, 2);
    edtNome = campo(g, 1, 0, QStringLiteral("NOME"), QStringLiteral("Nome / Fantasia"), 50);
    edtRazao = campo(g, 1, 1, QStringLiteral("RAZAO"), QStringLiteral("Razão Social"), 50, 2);
    Maiusculas(edtNome);
    Maiusculas(edtRazao);
    edtEndereco = campo(g, 2, 0, QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), 50, 2);
    edtNumero = campo(g, 2, 2, QStringLiteral("ENDERECONUM"), QStringLiteral("Numero"), 10);
    edtComplemento = campo(g, 3, 0, QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento"), 30);
    edtBairro = campo(g, 3, 1, QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 30);
    edtCEP = campo(g, 3, 2, QStringLiteral("CEP"), QStringLiteral("CEP"), 10);
    edtCEP->SetMascara(QStringLiteral("99.999-999"));
    auto* mun = new QWidget(pagina);
    auto* hm = new QHBoxLayout(mun);
    hm->setContentsMargins(0, 0, 0, 0);
    cbxMunicipio = new TDBComboLookup(ds, QStringLiteral("ID_MUNICIPIO"), DMClient->cdsMunicipio, QStringLiteral("ID"),
                                      QStringLiteral("NOMEACENTUADO"), mun);
    sbIntegraWebKorva_Municipios = new QToolButton(mun);
    sbIntegraWebKorva_Municipios->setObjectName(QStringLiteral("sbIntegraWebKorva_Municipios"));
    sbIntegraWebKorva_Municipios->setText(QStringLiteral("Web"));
    sbIntegraWebKorva_Municipios->setToolTip(QStringLiteral("Integração com Korva Web - Pesquisa e cadastra a Cidade desejado."));
    hm->addWidget(cbxMunicipio, 1);
    hm->addWidget(sbIntegraWebKorva_Municipios);
    rotulo(4, 0, QStringLiteral("Selecione o Municipio"), mun, 2);
    edtUF = campo(g, 4, 2, QStringLiteral("UF"), QStringLiteral("UF"), 2);
    edtUF->setReadOnly(true);
    edtUF->setFocusPolicy(Qt::NoFocus);
    edtRG = campo(g, 5, 0, QStringLiteral("RG"), QStringLiteral("RG ou (Doc. Estrangeiro)"), 13);
    edtExpedicaoRG = campo(g, 5, 1, QStringLiteral("EXPEDICAO_RG"), QStringLiteral("Expedição RG"), 10);
    edtNacionalidade = campo(g, 5, 2, QStringLiteral("NACIONALIDADE"), QStringLiteral("Nacionalidade"), 25);
    // The lengths count the punctuation of the mask: a CPF has 11 digits and 3 separators, hence
    // 14; a CNPJ has 14 digits and 4 separators, hence 18. A mask and its length have to be
    // changed together.
    edtCPF = campo(g, 6, 0, QStringLiteral("CPF"), QStringLiteral("CPF"), 14);
    edtCPF->SetMascara(QStringLiteral("999.999.999-99"));
    edtCNPJ = campo(g, 6, 1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 18);
    edtCNPJ->SetMascara(QStringLiteral("99.999.999/9999-99"));
    edtIE = campo(g, 6, 2, QStringLiteral("IE"), QStringLiteral("Inscr.Estadual"), 14);
    edtDtNascimento = campo(g, 7, 0, QStringLiteral("DTNASCIMENTO"), QStringLiteral("Dt.Nascimento"), 10);
    edtDtNascimento->SetMascara(QStringLiteral("99/99/9999"));
    edtLocalNascimento = campo(g, 7, 1, QStringLiteral("LOCALNASCIMENTO"), QStringLiteral("Local Nascimento"), 30);
    cbxSexo = new TDBComboValores(ds, QStringLiteral("SEXO"),
                                  {{QStringLiteral("Masculino"), QStringLiteral("Masculino")}, {QStringLiteral("Feminino"), QStringLiteral("Feminino")}},
                                  pagina);
    rotulo(7, 2, QStringLiteral("Sexo"), cbxSexo);
    edtFone1 = campo(g, 8, 0, QStringLiteral("FONE1"), QStringLiteral("Telefone 1"), 14);
    edtFone2 = campo(g, 8, 1, QStringLiteral("FONE2"), QStringLiteral("Telefone 2"), 14);
    std::vector<std::pair<QString, QString>> civis;
    for (const char* s : {"Solteiro(a)", "Casado(a)", "Divorciado(a)", "Viuvo(a)", "Outros"})
        civis.emplace_back(QString::fromLatin1(s), QString::fromLatin1(s));
    cbxEstCivil = new TDBComboValores(ds, QStringLiteral("ESTCIVIL"), civis, pagina);
    rotulo(8, 2, QStringLiteral("Estado Civil"), cbxEstCivil);
    edtCelular1 = campo(g, 9, 0, QStringLiteral("CELULAR1"), QStringLiteral("Celular 1"), 15);
    edtCelular2 = campo(g, 9, 1, QStringLiteral("CELULAR2"), QStringLiteral("Celular 2"), 15);
    for (TDBEdit* e : {edtFone1, edtFone2}) e->SetMascara(QStringLiteral("(999)9999-9999"));
    for (TDBEdit* e : {edtCelular1, edtCelular2}) e->SetMascara(QStringLiteral("(999)99999-9999"));
    edtEmail1 = campo(g, 10, 0, QStringLiteral("EMAIL1"), QStringLiteral("e-mail (NFe)"), 100);
    // campo returns only the editor, so the label is fetched back from its cell;
    // ConfiguraAbasEdicao changes its text later. Moving the e-mail row means changing this
    // position too.
    lblEmail1 = qobject_cast<QLabel*>(g->itemAtPosition(10, 0)->widget());
    edtEmail2 = campo(g, 10, 1, QStringLiteral("EMAIL2"), QStringLiteral("e-mail 2"), 100);
    // Forces lower case while the user types. textEdited is not emitted by setText, so the
    // correction does not call itself, and the cursor is put back because setText moves it to the
    // end of the text.
    for (TDBEdit* e : {edtEmail1, edtEmail2})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toLower()) {
                const int pos = e->cursorPosition();
                e->setText(t.toLower());
                e->setCursorPosition(pos);
            }
        });
    auto* checks = new QHBoxLayout;
    chkAtivo = new TDBCheckBoxSN(ds, QStringLiteral("ATIVO"), QStringLiteral("Cliente Ativo"), pagina);
    chkVip = new TDBCheckBoxSN(ds, QStringLiteral("VIP"), QStringLiteral("Cliente Vip"), pagina);
    // Offers active VIP discounts only. The combo is of use just for VIP clients, so its
    // visibility follows chkVip and is set again when the tab is entered.
    cbxDescontoVip = new TDBComboLookup(ds, QStringLiteral("ID_DESCONTO_VIP"),
                                        cliente_comum::lista(QStringLiteral("cdsDescontoVipAtivo"),
                                              QStringLiteral("select ID, DESCRICAO from DESCONTO_VIP where ATIVO = 'S' order by DESCRICAO")),
                                        QStringLiteral("ID"), QStringLiteral("DESCRICAO"), pagina);
    checks->addWidget(chkAtivo);
    checks->addWidget(chkVip);
    checks->addWidget(cbxDescontoVip, 1);
    g->addLayout(checks, 10, 4, 1, 2);
    cbxVendedor = new TDBComboLookup(ds, QStringLiteral("ID_VENDEDOR"), vendedores_, QStringLiteral("ID"), QStringLiteral("NOME"), pagina);
    rotulo(11, 0, QStringLiteral("Selecione o Vendedor padrão do Cliente"), cbxVendedor, 2);
    // Bound to the same field as the salesperson combo, so it shows the id of whoever is chosen
    // there; it is read-only and the choice is made in the combo.
    edtIDVendedor = campo(g, 11, 2, QStringLiteral("ID_VENDEDOR"), QStringLiteral("ID Vendedor"), 0);
    edtIDVendedor->setReadOnly(true);
    edtIDVendedor->setFocusPolicy(Qt::NoFocus);
    edtDtCadastro = campo(g, 12, 0, QStringLiteral("DTCADASTRO"), QStringLiteral("Dt.Cadastro"), 0);
    edtDataAlt = campo(g, 12, 1, QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"), 0);
    // Both dates are written by code: an inclusion sets them, and each save stamps DATA_ALT again.
    // The editors are for display only.
    for (TDBEdit* e : {edtDtCadastro, edtDataAlt}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    grpImobiliaria = new QGroupBox(QStringLiteral("  Imobiliária - Dados Fiador"), pagina);
    auto* gi = new QGridLayout(grpImobiliaria);
    gi->setContentsMargins(6, 2, 6, 2);
    campo(gi, 0, 0, QStringLiteral("COD_MATRICULA_IMOVEL"), QStringLiteral("Código da Matrícula do Imóvel:"), 20);
    g->addWidget(grpImobiliaria, 12, 4, 1, 2);
    mmoObs = new TDBMemo(ds, QStringLiteral("OBS"), pagina);
    mmoObs->setMaximumHeight(60);
    rotulo(13, 0, QStringLiteral("Observações"), mmoObs, 3);
    g->setRowStretch(14, 1);

    // The group ties the two radios together, and the record-change handler in the constructor
    // reaches it through rbPessoaFisica->group().
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(rbPessoaFisica);
    grupo->addButton(rbPessoaJuridica);
    // buttonClicked comes only from a user's click, not from setChecked. Code that sets a radio
    // itself, such as ac_incluirExecute, therefore has to call TipoPessoaChange on its own.
    connect(grupo, &QButtonGroup::buttonClicked, this, [this] { RunHandler([this] { TipoPessoaChange(); }); });
    // Checked only when the user changed the text during an edit, so tabbing through an untouched
    // document does not repeat the check.
    connect(edtCPF, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtCPF->isModified()) RunHandler([this] { edtCPFExit(); });
    });
    connect(edtCNPJ, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtCNPJ->isModified()) RunHandler([this] { edtCNPJExit(); });
    });
    connect(edtDtNascimento, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtDtNascimento->isModified()) RunHandler([this] { edtDataExit(edtDtNascimento); });
    });
    // Unlike the document fields, there is no test for a modified text: leaving the name also
    // fills an empty RAZAO when the name itself was not touched.
    connect(edtNome, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc())) RunHandler([this] { edtNomeExit(); });
    });
    for (TDBComboLookup* c : {cbxClienteTipo, cbxMunicipio, cbxVendedor})
        connect(c, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { MunicipioResidencialExit(); }); });
    // toggled fires only when the state changes. Where the box already has the right state nothing
    // is signalled, which is why PaginaExtraChange sets the visibility itself.
    connect(chkVip, &QCheckBox::toggled, this, [this](bool on) { cbxDescontoVip->setVisible(on); });
    connect(sbIntegraWebKorva_Municipios, &QToolButton::clicked, this,
            [this] { RunHandler([this] { sbIntegraWebKorva_MunicipiosClick(); }); });
}

// Builds the second tab: the commercial and billing addresses, the CRM data, family and credit
// data, the spouse and the exchange credit. The two address blocks repeat the home address columns
// with a suffix, so ENDERECO becomes ENDERECO_COMERC and ENDERECO_COBR.
void TfCadClienteDizimista::montaDadosAdicionais(QWidget* pagina)
{
    TClientDataSet* ds = DsPrinc();
    auto* v = new QVBoxLayout(pagina);
    v->setSpacing(3);
    v->setContentsMargins(6, 4, 6, 4);
    // Builds one address block from its suffix. mun is a reference to a pointer so that the new
    // combo ends up in the form's member, which the save needs in order to put the focus there.
    auto bloco = [&](const QString& titulo, const QString& sufixo, TDBComboLookup*& mun) {
        auto* box = new QGroupBox(titulo, pagina);
        auto* g = new QGridLayout(box);
        g->setContentsMargins(6, 2, 6, 2);
        g->setVerticalSpacing(2);
        g->setColumnStretch(1, 3);
        g->setColumnStretch(3, 1);
        campo(g, 0, 0, QStringLiteral("ENDERECO") + sufixo, QStringLiteral("Endereço"), 50);
        campo(g, 0, 1, QStringLiteral("ENDERECONUM") + sufixo, QStringLiteral("Numero"), 10);
        campo(g, 1, 0, QStringLiteral("COMPLEMENTO") + sufixo, QStringLiteral("Complemento"), 30);
        campo(g, 1, 1, QStringLiteral("CEP") + sufixo, QStringLiteral("CEP"), 10)->SetMascara(QStringLiteral("99.999-999"));
        campo(g, 2, 0, QStringLiteral("BAIRRO") + sufixo, QStringLiteral("Bairro"), 30);
        mun = new TDBComboLookup(ds, QStringLiteral("ID_MUNICIPIO") + sufixo, DMClient->cdsMunicipio, QStringLiteral("ID"),
                                 QStringLiteral("NOMEACENTUADO"), box);
        g->addWidget(new QLabel(QStringLiteral("Selecione o Municipio"), box), 3, 0);
        g->addWidget(mun, 3, 1);
        TDBEdit* uf = campo(g, 3, 1, QStringLiteral("UF") + sufixo, QStringLiteral("UF"), 2);
        uf->setReadOnly(true);
        uf->setFocusPolicy(Qt::NoFocus);
        // The block takes the state of its own municipality.
        connect(mun, &TDBComboLookup::Escolhido, this, [this, sufixo] {
            // Runs after this method has returned, so the suffix is captured by value and the
            // dataset is fetched again. Outside an edit, or with no municipality chosen, the state
            // field is left as it is.
            TClientDataSet& d = *DsPrinc();
            if (!EmEdicaoDataSet(&d) || ccd::SemChave(d.FieldByName(QStringLiteral("ID_MUNICIPIO") + sufixo))) return;
            d.FieldByName(QStringLiteral("UF") + sufixo)
                .SetAsString(DMClient->cdsMunicipio
                                 ->Lookup(QStringLiteral("ID"), {d.FieldByName(QStringLiteral("ID_MUNICIPIO") + sufixo).AsInteger()},
                                          QStringLiteral("UF"))
                                 .toString()
                                 .trimmed());
        });
        return box;
    };
    auto* enderecos = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    btClonarResidencialComercial = new QPushButton(QStringLiteral("Clonar Endereço residencial "), pagina);
    btClonarResidencialComercial->setObjectName(QStringLiteral("btClonarResidencialComercial"));
    auto* b1 = new QHBoxLayout;
    b1->addWidget(btClonarResidencialComercial);
    b1->addStretch();
    esquerda->addLayout(b1);
    esquerda->addWidget(bloco(QStringLiteral("  Comercial : "), QStringLiteral("_COMERC"), cbxMunicipioComerc));
    btClonarResidencialCobranca = new QPushButton(QStringLiteral("Clonar Endereço residencial "), pagina);
    btClonarResidencialCobranca->setObjectName(QStringLiteral("btClonarResidencialCobranca"));
    btClonarComercialCobranca = new QPushButton(QStringLiteral("Clonar Endereço comercial"), pagina);
    btClonarComercialCobranca->setObjectName(QStringLiteral("btClonarComercialCobranca"));
    auto* b2 = new QHBoxLayout;
    b2->addWidget(btClonarResidencialCobranca);
    b2->addWidget(btClonarComercialCobranca);
    b2->addStretch();
    direita->addLayout(b2);
    direita->addWidget(bloco(QStringLiteral("  Cobrança : "), QStringLiteral("_COBR"), cbxMunicipioCobr));
    enderecos->addLayout(esquerda, 1);
    enderecos->addLayout(direita, 1);
    v->addLayout(enderecos);

    auto* meio = new QHBoxLayout;
    auto* crm = new QGroupBox(QStringLiteral("  Dados CRM : "), pagina);
    auto* gc = new QGridLayout(crm);
    gc->setContentsMargins(6, 2, 6, 2);
    gc->setVerticalSpacing(2);
    // The dataset names given here are the ones abreListas and FormClose use to find these lists
    // in DMClient and reopen them. The table name is put straight into the SQL text, so it must
    // come from constants such as those in the calls below.
    auto crmLista = [&](int linha, const QString& rot, const QString& field, const QString& cds, const QString& tabela) {
        auto* c = new TDBComboLookup(ds, field, cliente_comum::lista(cds, QStringLiteral("select * from %1 order by DESCRICAO").arg(tabela)),
                                     QStringLiteral("ID"), QStringLiteral("DESCRICAO"), crm);
        gc->addWidget(new QLabel(rot, crm), linha, 0);
        gc->addWidget(c, linha, 1);
    };
    crmLista(0, QStringLiteral("Grau de Escolaridade :"), QStringLiteral("ID_GRAU_ESCOLAR"), QStringLiteral("cdsCRM_Grau_Escolar"),
             QStringLiteral("CRM_GRAU_ESCOLAR"));
    crmLista(1, QStringLiteral("Formação Academica :"), QStringLiteral("ID_FORMACAO"), QStringLiteral("cdsCRM_Formacao"),
             QStringLiteral("CRM_FORMACAO"));
    crmLista(2, QStringLiteral("Ocupação Atual :"), QStringLiteral("ID_OCUPACAO"), QStringLiteral("cdsCRM_Ocupacao"),
             QStringLiteral("CRM_OCUPACAO"));
    gc->addWidget(new TDBCheckBoxSN(ds, QStringLiteral("NAO_ENVIA_SMS"), QStringLiteral("Não enviar SMS para este Cliente."), crm), 3, 0, 1, 2);
    gc->addWidget(new TDBCheckBoxSN(ds, QStringLiteral("NAO_ENVIA_EMAIL"), QStringLiteral("Não enviar E-mail para este Cliente."), crm), 4, 0,
                  1, 2);
    meio->addWidget(crm, 1);
    auto* outros = new QGroupBox(pagina);
    auto* go = new QGridLayout(outros);
    go->setContentsMargins(6, 2, 6, 2);
    go->setVerticalSpacing(2);
    for (int c : {1, 3}) go->setColumnStretch(c, 1);
    edtPai = campo(go, 0, 0, QStringLiteral("PAIDIZ"), QStringLiteral("Pai"), 50);
    edtMae = campo(go, 0, 1, QStringLiteral("MAEDIZ"), QStringLiteral("Mãe"), 50);
    edtProfissao = campo(go, 1, 0, QStringLiteral("PROFISSAO"), QStringLiteral("Profissão"), 50);
    auto* pais = new TDBComboLookup(ds, QStringLiteral("ID_PAIS"), cliente_comum::lista(QStringLiteral("cdsPAIS"), QStringLiteral("select * from PAIS order by NOME_PTBR")),
                                    QStringLiteral("ID"), QStringLiteral("NOME_PTBR"), outros);
    go->addWidget(new QLabel(QStringLiteral("PAIS - Nacionalidade (NF-e / NFC-e)"), outros), 1, 2);
    go->addWidget(pais, 1, 3);
    edtRenda = campo(go, 2, 0, QStringLiteral("RENDA_FATURAMENTO"), QStringLiteral("Renda/Faturamento mensal"), 0);
    // The income and credit limit labels are kept because ConfiguraAbasEdicao hides each together
    // with its editor. The second one is in grid column 2, where campo puts the label of coluna 1.
    lblRenda = qobject_cast<QLabel*>(go->itemAtPosition(2, 0)->widget());
    edtLimiteCredito = campo(go, 2, 1, QStringLiteral("LIMITE_CREDITO"), QStringLiteral("Limite de Crédito mensal"), 0);
    lblLimiteCredito = qobject_cast<QLabel*>(go->itemAtPosition(2, 2)->widget());
    campo(go, 3, 0, QStringLiteral("LEMBRETE"), QStringLiteral("Lembrete para ser mostrado no Cupom de Venda."), 150, 2);
    for (TDBEdit* e : {edtPai, edtMae, edtProfissao}) Maiusculas(e);
    meio->addWidget(outros, 2);
    v->addLayout(meio);

    auto* conjuge = new QGroupBox(QStringLiteral(" Informações Conjuge : "), pagina);
    auto* gj = new QGridLayout(conjuge);
    gj->setContentsMargins(6, 2, 6, 2);
    gj->setVerticalSpacing(2);
    for (int c : {1, 3, 5}) gj->setColumnStretch(c, 1);
    Maiusculas(campo(gj, 0, 0, QStringLiteral("CONJUGE"), QStringLiteral("Nome"), 50, 2));
    edtCPFConjuge = campo(gj, 0, 2, QStringLiteral("CPF_CONJUGE"), QStringLiteral("CPF"), 14);
    edtCPFConjuge->SetMascara(QStringLiteral("999.999.999-99"));
    edtDtNascConjuge = campo(gj, 1, 0, QStringLiteral("DTNASCCONJUGE"), QStringLiteral("Dt.Nascimento"), 10);
    edtDtCasamento = campo(gj, 1, 1, QStringLiteral("DTCASAMENTO"), QStringLiteral("Dt.Casamento"), 10);
    Maiusculas(campo(gj, 1, 2, QStringLiteral("PROFISSAO_CONJUGE"), QStringLiteral("Profissão"), 50));
    campo(gj, 2, 0, QStringLiteral("RG_CONJUGE"), QStringLiteral("RG"), 13);
    campo(gj, 2, 1, QStringLiteral("EXPEDICAO_RG_CONJUGE"), QStringLiteral("Expedição RG"), 10);
    campo(gj, 2, 2, QStringLiteral("NACIONALIDADE_CONJUGE"), QStringLiteral("Nacionalidade"), 25);
    for (TDBEdit* e : {edtDtNascConjuge, edtDtCasamento}) e->SetMascara(QStringLiteral("99/99/9999"));
    // The spouse block goes above the exchange credit group, which montaHaver appends to the same
    // layout; the stretch has to come last to keep both at the top.
    v->addWidget(conjuge);
    montaHaver(v);
    v->addStretch();

    auto run = [this](void (TfCadClienteDizimista::*h)()) { return [this, h] { RunHandler([this, h] { (this->*h)(); }); }; };
    connect(btClonarResidencialComercial, &QPushButton::clicked, this, run(&TfCadClienteDizimista::btClonarResidencialComercialClick));
    connect(btClonarResidencialCobranca, &QPushButton::clicked, this, run(&TfCadClienteDizimista::btClonarResidencialCobrancaClick));
    connect(btClonarComercialCobranca, &QPushButton::clicked, this, run(&TfCadClienteDizimista::btClonarComercialCobrancaClick));
    connect(edtCPFConjuge, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtCPFConjuge->isModified()) RunHandler([this] { edtCPFConjugeExit(); });
    });
    // One handler serves both dates, so the editor is captured by value: the loop variable is gone
    // by the time the user leaves a field.
    for (TDBEdit* e : {edtDtNascConjuge, edtDtCasamento})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (EmEdicaoDataSet(DsPrinc()) && e->isModified()) RunHandler([this, e] { edtDataExit(e); });
        });
}

void TfCadClienteDizimista::montaHistoricos()
{
    // The children, follow-up, receivables and cheques tabs are the panels both client forms
    // share; the other history tabs hold their period pickers.
    auto layout = [this](int tab) {
        QWidget* w = PaginaExtra->widget(tab);
        // A widget can hold a single layout, so this helper is to be called once for each tab.
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(6, 4, 6, 4);
        return v;
    };
    TClientDataSet* cliente = DsPrinc();
    PainelFilhos = new TPainelFilhosCliente(PaginaExtra->widget(tsFilhos), cliente);
    layout(tsFilhos)->addWidget(PainelFilhos);
    PainelAcompanhamento = new TPainelAcompanhamentoCliente(PaginaExtra->widget(tsAcompanhamento), cliente);
    // Given as a function and not as a text, so the panel reads the municipality shown in the
    // combo at the moment it asks, after any change of client.
    PainelAcompanhamento->NomeMunicipio = [this] { return cbxMunicipio->currentText(); };
    layout(tsAcompanhamento)->addWidget(PainelAcompanhamento);
    // The panels' pickers join Periodos so that the constructor can give them the same starting
    // date as the others.
    Periodos.push_back(PainelAcompanhamento->dtpInicio);
    Periodos.push_back(PainelAcompanhamento->dtpFim);
    cbxCanalContato = PainelAcompanhamento->cbxFiltroCanal;
    {
        // The panel takes its options in the constructor, so they are filled in completely before
        // it is created.
        TPainelReceberCliente::Opcoes o;
        o.rotuloTotal = QStringLiteral("Valor Total da Divida : ");
        o.rotuloPagar = QStringLiteral("&Pagar/Baixar");
        o.reciboDeCobranca = true;
        o.cobranca = true;
        o.erroSaldo = QStringLiteral("Ocorreu um erro ao mostrar o saldo do cliente!");
        o.filtroLoteFica = true;
        o.colunas = {{"DT_VENCIMENTO", "Vencimento"}, {"DT_EMISSAO", "Emissão"}, {"PARCELA", "Parcela"}, {"PARCELA_DE", "De"},
                     {"VALOR", "Valor"}, {"TOTAL_PAGO", "Total Pago"}, {"xSaldo", "Saldo"}, {"NUM_NOTA", "ID Cupom/O.S."},
                     {"NUM_DOCUMENTO", "Nº Documento"}, {"loockupTipoDocumento", "Tipo Documento"},
                     {"DT_ULT_PAGTO", "Últ. Pagto."}, {"DIAS_PG", "Dias Pg."}, {"QTD_PAGTOS", "Qtd. Pagtos."},
                     {"xAntecipado", "Antecipado"}, {"lookupVendedor", "Vendedor(a)"}, {"xTipo_Lancamento", "Tipo Lançamento"},
                     {"xPercReajusteIGPM", "Indice IGP-M"}, {"MES_ANO_REAJUSTE", "Mês/Ano Reajuste"}, {"TOTAL_JUROS", "Total Juros"},
                     {"TOTAL_MULTA", "Total Multa"}, {"TOTAL_OUTROS", "Total Outros"}, {"TOTAL_HONORARIOS", "Total Honorários"},
                     {"TOTAL_DESCONTO", "Total Desconto"}, {"ID_REFINANCIAMENTO", "Nº Reneg.Refin."}};
        PainelReceber = new TPainelReceberCliente(PaginaExtra->widget(tsContasReceber), cliente, o);
    }
    layout(tsContasReceber)->addWidget(PainelReceber);
    {
        // The lot-contract buttons sit in a second row under the panel's bar.
        auto* linha = new QWidget(PainelReceber);
        linha->setObjectName(QStringLiteral("BarraLoteContrato"));
        auto* barra = new QHBoxLayout(linha);
        barra->setContentsMargins(0, 0, 0, 0);
        // Position 1 puts the new row right below the panel's own bar. This relies on the panel
        // being laid out by a QVBoxLayout.
        qobject_cast<QVBoxLayout*>(PainelReceber->layout())->insertWidget(1, linha);
        // A container of its own for the lot-only control, so that ConfiguraAbasEdicao can switch
        // it with one setVisible while the neighbouring buttons stay.
        LoteControles = new QWidget(linha);
        LoteControles->setObjectName(QStringLiteral("LoteControles"));
        auto* hl = new QHBoxLayout(LoteControles);
        hl->setContentsMargins(0, 0, 0, 0);
        btnQuitar = historico_cliente::Botao(LoteControles, "btnQuitar", QStringLiteral("&Quitar/Amortizar"));
        hl->addWidget(btnQuitar);
        QWidget* bar = linha;
        btnRenegociacao = historico_cliente::Botao(bar, "btnRenegociacao", QStringLiteral("&Renegociaçao"));
        btnRefinanciamento = historico_cliente::Botao(bar, "btnRefinanciamento", QStringLiteral("R&efinanciamento"));
        btnHistoricoRefinanciamento = historico_cliente::Botao(bar, "btnHistoricoRefinanciamento", QStringLiteral("Histórico Refinanciamento"));
        btnDemonstrativo = historico_cliente::Botao(bar, "btnDemonstrativo", QStringLiteral("Demonstrativo de Quitação/Amortização"));
        // The adjustment button is moved, not duplicated: it leaves the bar's layout, gets the new
        // row as its parent and is added there first. The panel's pointer and the button's
        // connections remain valid.
        PainelReceber->BarraBotoes->layout()->removeWidget(PainelReceber->btnReajuste);
        PainelReceber->btnReajuste->setParent(linha);
        for (QWidget* w : std::initializer_list<QWidget*>{PainelReceber->btnReajuste, btnRenegociacao, LoteControles, btnRefinanciamento,
                                                           btnHistoricoRefinanciamento, btnDemonstrativo})
            barra->addWidget(w);
        barra->addStretch();
        // The present value is "&Quitar/Amortizar" here.
        PainelReceber->btnValorPresente->hide();
        // Each button is paired with the free function it runs on the receivables panel, so a
        // further action needs only a row here and a place in the bar above.
        const std::pair<QPushButton*, void (*)(TPainelReceberCliente&)> acoes[] = {
            {btnRenegociacao, &lotes_cliente::Renegocia},
            {btnQuitar, &lotes_cliente::QuitaAmortiza},
            {btnRefinanciamento, &lotes_cliente::Refinancia},
            {btnHistoricoRefinanciamento, &lotes_cliente::HistoricoRefinanciamento},
            {btnDemonstrativo, &lotes_cliente::DemonstrativoQuitacao}};
        // acao is copied into the lambda by name because a structured binding cannot be captured
        // directly in C++17, and because the table is gone when the button is clicked.
        for (const auto& [botao, acao] : acoes)
            connect(botao, &QPushButton::clicked, this, [this, acao = acao] { RunHandler([this, acao] { acao(*PainelReceber); }); });
    }
    PainelCheques = new TPainelChequesCliente(PaginaExtra->widget(tsCheques), cliente);
    layout(tsCheques)->addWidget(PainelCheques);
    PainelOrdensServico = new TPainelOrdensServicoCliente(PaginaExtra->widget(tsOrdemServico), cliente);
    layout(tsOrdemServico)->addWidget(PainelOrdensServico);
    // Agenda and orders are two instances of one panel class; the last argument is what sets them
    // apart.
    PainelAgenda = new TPainelEventosCliente(PaginaExtra->widget(tsAgendaEventos), cliente, false);
    layout(tsAgendaEventos)->addWidget(PainelAgenda);
    PainelPedidos = new TPainelEventosCliente(PaginaExtra->widget(tsPedidos), cliente, true);
    layout(tsPedidos)->addWidget(PainelPedidos);
    for (TPainelEventosCliente* p : {PainelAgenda, PainelPedidos}) {
        Periodos.push_back(p->dtpInicio);
        Periodos.push_back(p->dtpFim);
    }
    PainelTratamentos = new TPainelTratamentosCliente(PaginaExtra->widget(tsTratamentos), cliente);
    layout(tsTratamentos)->addWidget(PainelTratamentos);
    PainelProntuario = new TPainelProntuarioCliente(PaginaExtra->widget(tsProntuario), cliente);
    layout(tsProntuario)->addWidget(PainelProntuario);
    PainelFidelidade = new TPainelFidelidadeCliente(PaginaExtra->widget(tsFidelidade), cliente);
    // Asked for when the panel needs it: the CNPJ for a company, otherwise the CPF, which is also
    // the answer when neither radio is checked.
    PainelFidelidade->Documento = [this] { return rbPessoaJuridica->isChecked() ? edtCNPJ->text() : edtCPF->text(); };
    layout(tsFidelidade)->addWidget(PainelFidelidade);
    PainelLotes = new TPainelLotesCliente(PaginaExtra->widget(tsLotes), cliente);
    layout(tsLotes)->addWidget(PainelLotes);
    // Both calls bind their grid to the same receipts dataset. The sales tab is built first, so
    // the labels of the exchanges tab do not exist yet when its totals are first shown.
    montaCupons(tsCupomVenda, layout(tsCupomVenda));
    montaCupons(tsTrocas, layout(tsTrocas));
}

// ------------------------------------------------------------------ edition tabs and toolbar modes

void TfCadClienteDizimista::mostraSomente(const std::vector<int>& abas)
{
    // Sets all kTabs tabs in one pass, so whatever was shown before does not matter. Hiding the
    // current tab makes Qt select another one and so runs PaginaExtraChange; the include and alter
    // actions avoid this by selecting the first tab beforehand.
    for (int i = 0; i < kTabs; ++i) PaginaExtra->setTabVisible(i, std::find(abas.begin(), abas.end(), i) != abas.end());
}

// Puts back the tabs and controls of the installed module. It runs at construction and after save
// and cancel, which is how the narrowed set used during an edit is undone.
void TfCadClienteDizimista::ConfiguraAbasEdicao()
{
    bool nada = false;
    const std::vector<int> abas = AbasDaEdicao(&nada);
    if (nada) return;
    mostraSomente(abas);
    // These tests repeat the precedence of AbasDaEdicao: with bModuloEventos and bModuloLoteamento
    // both on, the events tabs are shown and lotes is false. The CRM case has already returned
    // above. A change of order there has to be repeated here.
    const bool lotes = DMClient->bModuloLoteamento && !DMClient->bModuloEventos;
    const bool imobiliaria = !DMClient->bModuloEventos && !DMClient->bModuloLoteamento && !DMClient->bModuloVendas_Externas
                             && (DMClient->bModuloImobiliaria || DMClient->bModuloClinica);
    LoteControles->setVisible(lotes);
    PainelReceber->edtFiltroLote->setVisible(lotes);
    PainelReceber->btnFiltrarLote->setVisible(lotes);
    // The panel has no member for this label, so it is found by its caption; the text must be the
    // same as the one the panel uses.
    for (QLabel* l : PainelReceber->findChildren<QLabel*>())
        if (l->text() == QLatin1String("Filtro por Lote :")) l->setVisible(lotes);
    btnRefinanciamento->setVisible(lotes);
    btnHistoricoRefinanciamento->setVisible(lotes);
    // Read by ajustaGrade, which is called at the end so that the type column appears or
    // disappears at once. The flag also covers the clinic module.
    tipoColunaVisivel_ = imobiliaria;
    for (QWidget* w : std::initializer_list<QWidget*>{lblRenda, edtRenda, lblLimiteCredito, edtLimiteCredito}) w->setVisible(!imobiliaria);
    lblEmail1->setText(imobiliaria ? QStringLiteral("email") : QStringLiteral("e-mail (NFe)"));
    ajustaGrade();
}

// Sets the toolbar for the two editing tabs: the Nivel flags decide on include, alter, delete,
// view and print, while cancel, save and export are shown in any case. The navigation captions are
// emptied here and written by modoHistorico.
void TfCadClienteDizimista::modoCadastro()
{
    for (QAction* a : {ac_nav_anterior, ac_nav_proximo, ac_nav_primeiro, ac_nav_ultimo}) a->setText(QString());
    ac_incluir->setVisible(NivelIncluir);
    ac_alterar->setVisible(NivelAlterar);
    ac_excluir->setVisible(NivelExcluir);
    ac_visualizar->setVisible(NivelConsultar);
    ac_imprimir->setVisible(NivelImprimir);
    ac_cancelar->setVisible(true);
    ac_salvar->setVisible(true);
    ac_exportacao->setVisible(true);
    tbtnAuxiliar->setVisible(false);
}

// Sets the toolbar for the history tabs, where the client is not edited: the record actions
// disappear and the four navigation actions get captions. modoCadastro has to run on the way back
// to restore the others.
void TfCadClienteDizimista::modoHistorico()
{
    const std::pair<QAction*, const char*> navs[] = {
        {ac_nav_anterior, "Anterior"}, {ac_nav_proximo, "Próximo"}, {ac_nav_primeiro, "Primeiro"}, {ac_nav_ultimo, "Último"}};
    for (const auto& [a, t] : navs) a->setText(QString::fromUtf8(t));
    for (QAction* a : {ac_incluir, ac_alterar, ac_excluir, ac_visualizar, ac_cancelar, ac_salvar, ac_imprimir, ac_exportacao})
        a->setVisible(false);
    tbtnAuxiliar->setVisible(false);
}

// Prepares a tab on entry: toolbar mode first, then its data. It is called by the tab widget's
// signal and also directly by pagCadastroShow, so running it twice in a row must give the same
// result.
void TfCadClienteDizimista::PaginaExtraChange(int index)
{
    if (index == tsCadastro) {
        modoCadastro();
        cliente_comum::reabre(DMClient->DataSet(QStringLiteral("cdsDescontoVipAtivo")));
        // Taken from the stored value, because chkVip sends no signal when the new client has the
        // same VIP state as the one before.
        cbxDescontoVip->setVisible(DsPrinc()->Active() && DsPrinc()->FieldByName(QStringLiteral("VIP")).AsString() == QLatin1String("S"));
        grpImobiliaria->setVisible(DMClient->bModuloImobiliaria);
    } else if (index == tsDadosAdicionais) {
        cliente_comum::TEspera espera;
        EsperarProcessando(200);
        modoCadastro();
        AtualizaHistorico(index);
        // During an inclusion, entering this tab offers the home address for the blocks that have
        // none. The pending text is written first, or the copy would lack what was just typed on
        // the first tab.
        if (DsPrinc()->State() == TDataSetState::dsInsert) {
            GravaPendentes();
            copiasDeNovoCliente();
        }
    } else if (index > tsDadosAdicionais) {
        // Relies on the history tabs coming after the two editing tabs in the ts constants.
        modoHistorico();
        AtualizaHistorico(index);
    }
}

// ------------------------------------------------------------------ show and close

void TfCadClienteDizimista::abreListas()
{
    // Runs at each show, so the lookups contain rows that were added since the form was built.
    cliente_comum::reabre(TfCadClienteTipo::cdsClienteTipo());
    cliente_comum::reabre(DMClient->DataSet(QStringLiteral("cdsPAIS")));
    // Fills the dataset bound to cbxVendedor with the salespeople of the current company only.
    DMClient->Seleciona(*vendedores_, QStringLiteral("select ID, NOME from VENDEDOR where ID_EMPRESA = ? order by NOME"), {DMClient->idEmpresa_DM},
                        QStringLiteral("Vendedores"));
    cliente_comum::reabre(DMClient->cdsMunicipio);
    // The inclusion and the save read their defaults and rules from these settings, so they are
    // loaded for the current company before the user can start either.
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    for (const char* cds : {"cdsCRM_Ocupacao", "cdsCRM_Formacao", "cdsCRM_Grau_Escolar"}) cliente_comum::reabre(DMClient->DataSet(QString::fromLatin1(cds)));
    TClientDataSet* canais = cliente_comum::lista(QStringLiteral("cdsCRM_Canal_Contato"), QStringLiteral("select * from CRM_CANAL_CONTATO order by ID"));
    cliente_comum::reabre(canais);
    PainelAcompanhamento->PreencheCanais(canais);
    // Taken after PreencheCanais, so that it matches the channels now in the panel's combo.
    IDsCanalContato = PainelAcompanhamento->IDsCanalContato;
}

// Prepares the query page. The field combo is cleared on both sides of the base call, because any
// item left there by the base would shift the indexes that bbLocalizarClick uses with
// CamposPesquisa.
void TfCadClienteDizimista::FormShow()
{
    cbxCampos->clear();
    TfCadTabela::FormShow();
    cbxCampos->clear();
    for (const auto& [caption, coluna] : CamposPesquisa()) cbxCampos->addItem(caption);
    // Index 1 is "Nome do Cliente" in CamposPesquisa.
    cbxCampos->setCurrentIndex(1);
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    abreListas();
    ajustaGrade();
    atualizaQuantidade();
    tbtnAuxiliar->setVisible(true);
    // Goes through the action and not the method, so a disabled include action does nothing. It
    // comes last because the inclusion needs the lists and settings loaded above.
    if (pelaAgenda_) ac_incluir->trigger();
}

// Closes through the base and then reloads the salespeople, client types, settings and CRM lists.
// These live in shared objects and not in the form, so they are left freshly loaded for whoever
// uses them next.
void TfCadClienteDizimista::FormClose()
{
    TfVelarim_Fechar espera(this);
    espera.show();
    EsperarProcessando(200);
    TfCadTabela::FormClose();
    DMClient->Seleciona(*vendedores_, QStringLiteral("select ID, NOME from VENDEDOR where ID_EMPRESA = ? order by NOME"), {DMClient->idEmpresa_DM},
                        QStringLiteral("Vendedores"));
    cliente_comum::reabre(TfCadClienteTipo::cdsClienteTipo());
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    for (const char* cds : {"cdsCRM_Ocupacao", "cdsCRM_Formacao", "cdsCRM_Grau_Escolar", "cdsCRM_Canal_Contato"})
        cliente_comum::reabre(DMClient->DataSet(QString::fromLatin1(cds)));
}

// Gives the result list its captions, visible columns and order. It runs at show, when the module
// setup changes and whenever the list's structure changes, so it has to cope with a list that has
// no fields yet.
void TfCadClienteDizimista::ajustaGrade()
{
    if (!cons_ || !GridCliente) return;
    const std::pair<const char*, const char*> colunas[] = {
        {"ID", "ID"}, {"xAtivo", "Ativo"}, {"NOMECLIENTETIPO", "Tipo"}, {"NOME", "Nome Cliente / Fantasia"}, {"RAZAO", "Razão Social"},
        {"CIDADE", "Municipio"}, {"NOMEVENDEDOR", "Vendedor(a)"}, {"CELULAR1", "Celular"}, {"FONE1", "Telefone"}, {"CPF", "CPF"},
        {"CNPJ", "CNPJ"}, {"RG", "RG"}};
    QStringList visiveis;
    for (const auto& [campo, titulo] : colunas) {
        // A field the query does not bring is passed over for the caption; its name may still be
        // in visiveis, where it finds no column below.
        if (TField* f = cons_->FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(titulo));
        if (qstrcmp(campo, "NOMECLIENTETIPO") != 0 || tipoColunaVisivel_) visiveis << QString::fromLatin1(campo);
    }
    MostraSomenteColunas(GridCliente, visiveis);
    auto* m = qobject_cast<TDataSetTableModel*>(GridCliente->model());
    if (!m) return;
    QHeaderView* h = GridCliente->horizontalHeader();
    // destino is the next free place on screen and advances only on a match, so an absent field
    // leaves no gap. With the type column hidden, ID goes to 0, xAtivo to 1 and NOME to 2; with it
    // shown, NOME goes to 3.
    int destino = 0;
    for (const QString& nome : visiveis)
        for (int c = 0; c < m->columnCount(); ++c) {
            const int f = m->FieldIndexOfColumn(c);
            if (f >= 0 && cons_->Fields(f).FieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                // c is the logical index, which moves do not alter, while moveSection works with
                // visual positions. Each move shifts other sections, so the visual index is asked
                // for again every time.
                h->moveSection(h->visualIndex(c), destino++);
                break;
            }
        }
}

// ------------------------------------------------------------------ helpers

bool TfCadClienteDizimista::consultaVazia() const { return cliente_comum::ConsultaVazia(cons_); }

int TfCadClienteDizimista::idSelecionado() const { return cliente_comum::IdSelecionado(cons_); }

// Loads the full record of the row selected in the list into the main dataset. The editors and
// panels do not follow the list by themselves, so this has to run after the selection changes and
// before the record is used.
bool TfCadClienteDizimista::carregaSelecionado()
{
    cliente_comum::TEspera espera;
    EsperarProcessando(100);
    return DMClient->SelecionaClienteID(idSelecionado());
}

// Shows 0 for an empty or unopened result without asking the dataset for a count.
void TfCadClienteDizimista::atualizaQuantidade()
{
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(consultaVazia() ? 0 : cons_->RecordCount()));
}

// Brings the first tab forward before refusing, since a widget on a hidden tab cannot take the
// focus. The checks in ac_salvarExecute follow each other without a return, so they depend on
// Recusa not coming back to them.
void TfCadClienteDizimista::recusaNoCadastro(const QString& mensagem, QWidget* foco)
{
    PaginaExtra->setCurrentIndex(tsCadastro);
    Recusa(mensagem, foco);
}

void TfCadClienteDizimista::AtualizaHistorico(int tab)
{
    // The single place where a tab's data is loaded, used on entering a tab and again when
    // navigation changes the client under it. The first tab falls to the default because its
    // editors are bound to the record and need no loading.
    switch (tab) {
    case tsDadosAdicionais:
        CarregaHaver();
        break;
    case tsFilhos:
        PainelFilhos->Carrega();
        break;
    case tsAcompanhamento:
        PainelAcompanhamento->Mostra();
        break;
    case tsCupomVenda:
    case tsTrocas: {
        cliente_comum::TEspera espera;
        EsperarProcessando(200);
        // Filtered again on each entry, even if nothing changed: both tabs show the same dataset,
        // which may still hold the rows of the other one.
        FiltraCupons(tab);
        break;
    }
    case tsContasReceber:
        PainelReceber->MostraAoEntrar();
        break;
    case tsCheques: {
        cliente_comum::TEspera espera;
        EsperarProcessando(200);
        PainelCheques->Carrega();
        break;
    }
    case tsLotes: {
        cliente_comum::TEspera espera;
        EsperarProcessando(100);
        PainelLotes->Carrega();
        break;
    }
    case tsOrdemServico: {
        cliente_comum::TEspera espera;
        EsperarProcessando(100);
        PainelOrdensServico->Carrega();
        break;
    }
    case tsAgendaEventos:
        PainelAgenda->Carrega();
        break;
    case tsPedidos:
        PainelPedidos->Carrega();
        break;
    case tsTratamentos:
        PainelTratamentos->Mostra();
        break;
    case tsProntuario:
        PainelProntuario->Mostra();
        break;
    case tsFidelidade:
        PainelFidelidade->Mostra();
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------------ sales and exchanges

namespace {

QString reais(const Money& v) { return FormatCurr(QStringLiteral("R$ #,##0.00"), v); }

// Reads an amount by field name and gives zero for a null value or a field the dataset does not
// have, so the credit labels always get a number.
Money valor(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

}  // namespace

// Builds the sales tab and the exchanges tab with the same code. The widgets are kept in the tab's
// own AbaCupons, and the suffix Vendas or Trocas keeps their object names apart. The dataset
// behind both grids is shared.
void TfCadClienteDizimista::montaCupons(int tab, QVBoxLayout* v)
{
    QWidget* w = PaginaExtra->widget(tab);
    AbaCupons& a = aba(tab);
    const QString sufixo = tab == tsTrocas ? QStringLiteral("Trocas") : QStringLiteral("Vendas");
    auto* h = new QHBoxLayout;
    a.dtpInicio = new QDateEdit(w);
    a.dtpFim = new QDateEdit(w);
    for (QDateEdit* d : {a.dtpInicio, a.dtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        Periodos.push_back(d);
    }
    a.dtpInicio->setObjectName(QStringLiteral("dtpInicio") + sufixo);
    a.dtpFim->setObjectName(QStringLiteral("dtpFim") + sufixo);
    h->addWidget(new QLabel(QStringLiteral("Período de :"), w));
    h->addWidget(a.dtpInicio);
    h->addWidget(new QLabel(QStringLiteral("à"), w));
    h->addWidget(a.dtpFim);
    a.btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), w);
    a.btnFiltrar->setObjectName(QStringLiteral("btnFiltrar") + sufixo);
    h->addWidget(a.btnFiltrar);
    h->addStretch();
    v->addLayout(h);
    a.Grid = historico_cliente::Grade(w, tab == tsTrocas ? "GridCuponsTrocas" : "GridCuponsVendas", DMClient->cdsCupomRel);
    v->addWidget(a.Grid, 1);
    auto* t = new QGridLayout;
    const bool trocas = tab == tsTrocas;
    const QString qtd = trocas ? QStringLiteral("Quantidade de Trocas :") : QStringLiteral("Quantidade de Cupons :");
    const QString qtdAberto =
        trocas ? QStringLiteral("Quantidade de Trocas Não Fechados :") : QStringLiteral("Quantidade de Cupons Não Fechados :");
    const QString rotulos[] = {qtd, QStringLiteral("Total Geral Bruto :"), QStringLiteral("Total Geral Liquido :"), qtdAberto,
                               QStringLiteral("Total Geral Bruto Não Fechados :"), QStringLiteral("Total Geral Liquido Não Fechados :")};
    // Addresses of the label members, in the same order as rotulos and nomes, so the loop can
    // store each new label directly in the tab's structure.
    QLabel** valores[] = {&a.lblQtd, &a.lblTotalBruto, &a.lblTotalLiquido, &a.lblQtdNaoFechados, &a.lblTotalBrutoNaoFechados,
                          &a.lblTotalLiquidoNaoFechados};
    const char* nomes[] = {"lblQtd", "lblTotalBruto", "lblTotalLiquido", "lblQtdNaoFechados", "lblTotalBrutoNaoFechados",
                           "lblTotalLiquidoNaoFechados"};
    for (int i = 0; i < 6; ++i) {
        *valores[i] = new QLabel(w);
        (*valores[i])->setObjectName(QString::fromLatin1(nomes[i]) + sufixo);
        // Six totals in two blocks of three rows: for i = 4 the row is 1, the caption goes to
        // column 2 and the value to column 3. The upper three are the general totals, the last
        // three those not closed.
        t->addWidget(new QLabel(rotulos[i], w), i % 3, (i / 3) * 2);
        t->addWidget(*valores[i], i % 3, (i / 3) * 2 + 1);
    }
    a.btnRelatorio = new QPushButton(QStringLiteral("Relatório Resumido no Período"), w);
    a.btnRelatorio->setObjectName(QStringLiteral("btnRelCupons") + sufixo);
    t->addWidget(a.btnRelatorio, 0, 4);
    t->setColumnStretch(5, 1);
    v->addLayout(t);
    connect(a.btnFiltrar, &QPushButton::clicked, this, [this, tab] { RunHandler([this, tab] { FiltraCupons(tab); }); });
    connect(a.btnRelatorio, &QPushButton::clicked, this, [this, tab] { RunHandler([this, tab] { btnRelCuponsClick(tab); }); });
    connect(a.Grid, &QTableView::doubleClicked, this, [this, tab] { RunHandler([this, tab] { GridCuponsDblClick(tab); }); });
    connect(a.Grid, &QTableView::activated, this, [this, tab] { RunHandler([this, tab] { GridCuponsDblClick(tab); }); });
    // Kept as a function because it is needed twice: once now, for the fields the dataset may
    // already have, and again after each change of structure.
    auto colunas = [this, tab] {
        TClientDataSet* ds = DMClient->cdsCupomRel;
        if (TField* f = ds->FindField(QStringLiteral("IDCUPOM")))
            f->SetDisplayLabel(tab == tsTrocas ? QStringLiteral("ID-Troca") : QStringLiteral("IDCUPOM"));
        if (TField* f = ds->FindField(QStringLiteral("NOMEUSUARIO"))) f->SetDisplayLabel(QStringLiteral("Usuário que Vendeu"));
        MostraSomenteColunas(aba(tab).Grid,
                             {QStringLiteral("IDCUPOM"), QStringLiteral("DATA"), QStringLiteral("TOTALBRUTO"), QStringLiteral("TAXAACRESCIMO"),
                              QStringLiteral("TAXADESCONTO"), QStringLiteral("TOTALLIQUIDO"), QStringLiteral("xFechado"),
                              QStringLiteral("NOMEDIZIMISTA"), QStringLiteral("NOMEVENDEDOR"), QStringLiteral("FORMAPAGAMENTO"),
                              QStringLiteral("NOMEUSUARIO")});
    };
    connect(DMClient->cdsCupomRel, &TClientDataSet::structureChanged, this, colunas);
    colunas();
    totalizaCupons();
}

// Loads the receipts of the client on screen for the tab's period. The company, client and kind
// travel as parameters: "T" for the exchanges tab, "C" for sales. Without an open client record
// the id is 0.
void TfCadClienteDizimista::FiltraCupons(int tab)
{
    AbaCupons& a = aba(tab);
    const int id = DsPrinc()->Active() ? DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    DMClient->RelCupom(a.dtpInicio->date(), a.dtpFim->date(),
                       SqlFragment(QStringLiteral(" and CU.TIPO_OPERACAO = ? and CU.ID_CLIENTE = ? and CU.ID_EMPRESA = ?"),
                                   {tab == tsTrocas ? QStringLiteral("T") : QStringLiteral("C"), id, DMClient->idEmpresa_DM}),
                       true);
    // The rows were replaced, so the totals have to be worked out again; they are not bound to the
    // dataset.
    totalizaCupons();
}

// Adds up the shared dataset once and shows the result on both tabs, since both list the same
// rows. A tab without labels is skipped: while the sales tab is being built, those of the
// exchanges tab do not exist yet.
void TfCadClienteDizimista::totalizaCupons()
{
    const historico_cliente::TotaisDocumentos t = historico_cliente::Totaliza(DMClient->cdsCupomRel);
    for (AbaCupons* a : {&Vendas, &Trocas})
        if (a->lblQtd)
            historico_cliente::MostraTotais(t, a->lblQtd, a->lblTotalBruto, a->lblTotalLiquido, a->lblQtdNaoFechados,
                                            a->lblTotalBrutoNaoFechados, a->lblTotalLiquidoNaoFechados);
}

// The tab number is not needed, because both grids show the same dataset and so have the same
// current row. The receipt id is given to the window before it opens, as it needs to know what to
// show.
void TfCadClienteDizimista::GridCuponsDblClick(int)
{
    TClientDataSet& ds = *DMClient->cdsCupomRel;
    if (!ds.Active() || ds.IsEmpty()) return;
    TfVisualizaItensCupom itens(this);
    itens.pID_Cupom = ds.FieldByName(QStringLiteral("IDCUPOM")).AsInteger();
    Dialogs().ShowModal(&itens);
}

// Prints what the tab currently lists, not a new search. Sales use the report's main layout and
// exchanges the RLRelTrocas layout, whose memos have other names, so each control is chosen by
// tab.
void TfCadClienteDizimista::btnRelCuponsClick(int tab)
{
    TClientDataSet& ds = *DMClient->cdsCupomRel;
    if (!ds.Active() || ds.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(tab == tsTrocas ? QStringLiteral("Atenção...\nNenhum registro a ser visualizado.")
                                    : QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    const int id = DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger();
    TPosicaoPreservada posicao(ds);
    auto rel = Relatorios::Cria(QStringLiteral("TfRelCupomResumidoPeriodo"), this);
    if (!rel) return;
    Report& layout = tab == tsTrocas ? rel->Layout(QStringLiteral("RLRelTrocas")) : rel->RLReport();
    const bool trocas = tab == tsTrocas;
    // For client 12 named ANA this gives "Período Geral - Cliente :12-ANA".
    layout.control(trocas ? QStringLiteral("RLMemo3") : QStringLiteral("RLPeriodo")).caption = QStringLiteral("Período Geral - Cliente :") + QString::number(id) +
                                                          QStringLiteral("-") + DsPrinc()->FieldByName(QStringLiteral("NOME")).AsString();
    // The payment query below gets two null dates: the limits come from the ids of the receipts in
    // the list, which FiltraCupons has already restricted.
    QStringList tipos, valores;
    // The payments of the listed receipts: the tab's period and kind (sales or exchanges).
    const bool pagamentos = DMClient->SelecionaCupomPagamentosPeriodo(
        QDate(), QDate(),
        SqlFragment(QStringLiteral(" and CU.ID_CLIENTE = ? and CU.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM})
            + historico_cliente::DocumentosDaLista(&ds, "IDCUPOM", QStringLiteral("CU.IDCUPOM")),
        false, false);
    // When the payment query fails, no dataset is passed and the report still opens with the
    // receipts.
    historico_cliente::LinhasPagamento(pagamentos ? DMClient->sds_Con_2Camadas : nullptr, tipos, valores, 10);
    // Kinds and amounts come back as two lists and go to two memos of the layout.
    layout.control(trocas ? QStringLiteral("RLMemo4") : QStringLiteral("RLMemo")).lines = tipos;
    layout.control(trocas ? QStringLiteral("RLMemo5") : QStringLiteral("RLMemoValor")).lines = valores;
    rel->Preview(layout, this);
}

// ------------------------------------------------------------------ exchange credit

void TfCadClienteDizimista::montaHaver(QVBoxLayout* v)
{
    // The group is added to the second tab's layout and filled by CarregaHaver, which also hides
    // it for the modules that do not use it. The labels are plain texts, not bound to the dataset.
    QWidget* pai = PaginaExtra->widget(tsDadosAdicionais);
    grpTrocas = new QGroupBox(QStringLiteral("  Trocas : "), pai);
    grpTrocas->setObjectName(QStringLiteral("grpTrocas"));
    auto* g = new QHBoxLayout(grpTrocas);
    g->setContentsMargins(6, 2, 6, 2);
    lblValorHaver = new QLabel(grpTrocas);
    lblValorHaverUsado = new QLabel(grpTrocas);
    lblSaldoHaver = new QLabel(grpTrocas);
    lblValorHaver->setObjectName(QStringLiteral("lblValorHaver"));
    lblValorHaverUsado->setObjectName(QStringLiteral("lblValorHaverUsado"));
    lblSaldoHaver->setObjectName(QStringLiteral("lblSaldoHaver"));
    g->addWidget(new QLabel(QStringLiteral("Valor em Haver - Total"), grpTrocas));
    g->addWidget(lblValorHaver);
    g->addWidget(new QLabel(QStringLiteral("Valor já Usado - Total"), grpTrocas));
    g->addWidget(lblValorHaverUsado);
    g->addWidget(new QLabel(QStringLiteral("Saldo em haver"), grpTrocas));
    g->addWidget(lblSaldoHaver);
    btnZerarHaver = new QPushButton(QStringLiteral("Zerar o Haver"), grpTrocas);
    btnZerarHaver->setObjectName(QStringLiteral("btnZerarHaver"));
    g->addWidget(btnZerarHaver);
    g->addStretch();
    v->addWidget(grpTrocas);
    connect(btnZerarHaver, &QPushButton::clicked, this, [this] { RunHandler([this] { btnZerarHaverClick(); }); });
}

void TfCadClienteDizimista::CarregaHaver()
{
    // For lots and events the whole group is hidden and the query is not run at all.
    const bool oculto = DMClient->bModuloLoteamento || DMClient->bModuloEventos;
    grpTrocas->setVisible(!oculto);
    if (oculto) return;
    TClientDataSet& h = *DMClient2->cdsCliente_Troca_Haver;
    // The credit of the client on screen, the one "Zerar o Haver" resets: a client still being
    // included has none, whatever row the search list keeps selected.
    const int id = idNaTela();
    // Closing the dataset makes the labels below show zero instead of the credit of the client
    // seen before.
    if (id == 0) h.Close();
    else {
        try {
            DMClient2->Seleciona(h, QStringLiteral("select * from CLIENTE_TROCA_HAVER where ID_CLIENTE = ? and ID_EMPRESA = ?"),
                                 {id, DMClient->idEmpresa_DM}, QStringLiteral("Troca Cliente"));
        } catch (const std::exception&) {
            ShowMessage(QStringLiteral("Erro na SQL Troca Cliente...\nContate o Administrador do Sistema."));
        }
    }
    // A client with no credit row is normal and shows three zeros.
    const bool tem = h.Active() && !h.IsEmpty();
    lblValorHaver->setText(FormatCurr(QStringLiteral("#,##0.00"), tem ? valor(h, "VALOR_HAVER") : Money()));
    lblValorHaverUsado->setText(FormatCurr(QStringLiteral("#,##0.00"), tem ? valor(h, "VALOR_HAVER_USADO") : Money()));
    lblSaldoHaver->setText(FormatCurr(QStringLiteral("#,##0.00"), tem ? valor(h, "xSaldo_Valor_Haver") : Money()));
    // Enabled for any stored client, even one with a zero balance; only a missing or not yet
    // stored client turns it off.
    btnZerarHaver->setEnabled(id != 0);
}

// Gives 0 when there is no stored client to act on. A record being inserted also counts as 0, even
// if it already has an ID, since nothing in the database refers to it yet.
int TfCadClienteDizimista::idNaTela() const
{
    TClientDataSet* ds = DMClient ? DMClient->cdsCliente : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty() || ds->State() == TDataSetState::dsInsert) return 0;
    return ds->FieldByName(QStringLiteral("ID")).AsInteger();
}

void TfCadClienteDizimista::btnZerarHaverClick()
{
    // No is the default button, so a stray Enter does not start the reset. The master password is
    // asked only after the confirmation.
    if (MessageDlg(QStringLiteral("Atenção...\nProcesso irreversivel, deseja realmente continuar ?"), MsgType::Confirmation, mbYesNo,
                   mbNo)
        != ModalResult::Yes)
        return;
    if (!SenhaMasterConfirmada(this)) return;
    // Read after both dialogs, so the id is that of the client on screen when the update runs;
    // with 0 there is nothing to reset.
    const int id = idNaTela();
    if (id == 0) return;
    const int empresa = DMClient->idEmpresa_DM;
    // The balance is taken before the update, because the audit row has to tell how much was
    // removed and CarregaHaver will overwrite the label.
    const QString saldo = lblSaldoHaver->text();
    // The reset and its audit row are written together or not at all.
    TTransacao t(DMServer);
    // If the update fails the method leaves before Commit, so neither the reset nor an audit row
    // is kept.
    if (!DMClient->Executa(QStringLiteral("update CLIENTE_TROCA_HAVER set VALOR_HAVER = 0, VALOR_HAVER_USADO = 0 "
                                          "where ID_CLIENTE = ? and ID_EMPRESA = ?"),
                           {id, empresa}, QStringLiteral("Troca Cliente")))
        return;
    // For client 12 of company 1 the text starts "ID_CLIENTE=12 | ID_EMPRESA=1 | SALDO=" and ends
    // with the balance as it was shown.
    GravaLogDaUnidade(DMClient->IDUsuario, QStringLiteral("D"), QStringLiteral("Cliente Troca Haver"), Clock::Now(),
                      QStringLiteral("ID_CLIENTE=") + QString::number(id) + QStringLiteral(" | ID_EMPRESA=") +
                          QString::number(empresa) + QStringLiteral(" | SALDO=") + saldo);
    t.Commit();
    // Reloaded after the commit, so the labels show what is stored and not an assumed zero.
    CarregaHaver();
    Dialogs().MessagePanel(QStringLiteral("Atenção... O Haver foi zerado com sucesso !!!"), QGuiApplication::applicationDisplayName(),
                           QStringLiteral("Modulo - Cliente/Haver"), 0xFFFF00);
}

// ------------------------------------------------------------------ search

void TfCadClienteDizimista::bbLocalizarClick()
{
    const int i = cbxCampos->currentIndex();
    // An empty combo gives -1. The upper limit protects the lookup below if the combo ever has
    // more items than CamposPesquisa.
    if (i < 0 || i >= int(CamposPesquisa().size())) return;
    const QString coluna = CamposPesquisa()[size_t(i)].second;
    // The company condition is always present, so a search with no text lists that company's
    // clients and not those of all companies.
    SqlFragment condicao(QStringLiteral(" and C.ID_EMPRESA = ?"), {DMClient->idEmpresa_DM});
    const QString texto = edtPesquisa->text().trimmed();
    // The last argument tells whether the column is the client id, the one column in the list that
    // holds a number and not a text.
    if (!texto.isEmpty()) condicao.append(CondicaoPesquisa(coluna, cboxTipoConsulta->currentIndex(), texto, coluna == QLatin1String("C.ID")));
    // The order by column comes from the fixed list in CamposPesquisa; the typed text goes only
    // into the condition.
    cliente_comum::Localiza(condicao, SqlFragment(QStringLiteral(" order by ") + coluna), 100, edtPesquisa);
    atualizaQuantidade();
}

// ------------------------------------------------------------------ include, alter, save, cancel

void TfCadClienteDizimista::TipoPessoaChange()
{
    // The document editors are switched first, in any state, so that the one matching the person
    // type is enabled even when the record is only being viewed. The fields are written only
    // during an edit.
    const bool juridica = rbPessoaJuridica->isChecked();
    edtCPF->setEnabled(!juridica);
    edtCNPJ->setEnabled(juridica);
    TClientDataSet& ds = *DsPrinc();
    if (!EmEdicaoDataSet(&ds)) return;
    // With neither radio checked PF_PJ keeps its value; the save then refuses the record.
    if (rbPessoaFisica->isChecked() || juridica) ds.FieldByName(QStringLiteral("PF_PJ")).SetAsString(juridica ? QStringLiteral("J") : QStringLiteral("F"));
    // The save demands sex and marital status of every client, companies included, so a company
    // gets fixed values. They replace whatever was there each time this runs for a company, also
    // when an alteration starts.
    if (juridica) {
        ds.FieldByName(QStringLiteral("SEXO")).SetAsString(QStringLiteral("Masculino"));
        ds.FieldByName(QStringLiteral("ESTCIVIL")).SetAsString(QStringLiteral("Solteiro(a)"));
    }
}

// Starts an inclusion: the base puts the dataset in insert state, then the tabs are narrowed and
// the defaults written. The defaults have to come after the base call, since there is no new
// record to receive them before it.
void TfCadClienteDizimista::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    // A station whose default point of sale is connected registers its clients there.
    if (DMClient2 && DMClient2->PDVPadraoConectado()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Não é permitido incluir Cliente. Utlize o Modulo PDV!"));
        // The base cancel is called, not this form's own: the tabs have not been changed yet, and
        // the own version would also close a form opened from the agenda.
        TfCadTabela::ac_cancelarExecute();
        return;
    }
    PaginaExtra->setCurrentIndex(tsCadastro);
    PaginaExtra->setTabEnabled(tsDadosAdicionais, true);
    // The other tabs show history, which a client not yet stored does not have. The first tab is
    // already current, so hiding them does not move the user.
    mostraSomente({tsCadastro, tsDadosAdicionais});
    TClientDataSet& ds = *DsPrinc();
    auto set = [&ds](const char* f, const QVariant& v) { ds.FieldByName(QString::fromLatin1(f)).SetValue(v); };
    // One reading of the clock serves both fields: DATA_ALT keeps the time, DTCADASTRO only the
    // date.
    const QDateTime agora = Clock::Now();
    set("ID_PAIS", 1);
    set("ATIVO", QStringLiteral("S"));
    set("PF_PJ", QStringLiteral("F"));
    set("DATA_ALT", agora);
    set("DTCADASTRO", agora.date());
    ds.FieldByName(QStringLiteral("RENDA_FATURAMENTO")).SetAsMoney(Money());
    ds.FieldByName(QStringLiteral("LIMITE_CREDITO")).SetAsMoney(Money());
    const QVariant tipo = ConfigGerais::Valor(QStringLiteral("CLIENTE_TIPO_PADRAO"));
    // Without a configured default the type remains null and the save asks for it.
    if (!tipo.isNull()) set("ID_CLIENTETIPO", tipo.toInt());
    for (const char* f : {"ID_GRAU_ESCOLAR", "ID_FORMACAO", "ID_OCUPACAO", "ID_DESCONTO_VIP"}) set(f, 0);
    for (const char* f : {"NAO_ENVIA_EMAIL", "NAO_ENVIA_SMS", "VIP"}) set(f, QStringLiteral("N"));
    // The empty suffix is the home address; the others are the billing and commercial blocks. It
    // depends on a setting, so the municipalities may also start blank.
    if (ConfigGerais::Flag(QStringLiteral("CLIENTE_MUNICIPIO_PADRAO"))) cliente_comum::MunicipioPadrao(ds, {"", "_COBR", "_COMERC"});
    rbPessoaFisica->setChecked(true);
    // Called directly because setChecked does not emit the group's buttonClicked, and the document
    // editors would otherwise stay as the last client left them.
    TipoPessoaChange();
    rbPessoaFisica->setFocus();
}

// Starts an alteration. From the query page the selected row is loaded first; on the register page
// the record on screen is the one to change.
void TfCadClienteDizimista::ac_alterarExecute()
{
    if (!NaPaginaCadastro()) {
        if (consultaVazia()) {
            cliente_comum::AvisoNenhumVisualizar();
            return;
        }
        carregaSelecionado();
    }
    PaginaExtra->setCurrentIndex(tsCadastro);
    PaginaExtra->setTabEnabled(tsDadosAdicionais, true);
    TfCadTabela::ac_alterarExecute();
    TClientDataSet& ds = *DsPrinc();
    // The base may not have entered the edit state; nothing is written or narrowed in that case.
    if (!EmEdicaoDataSet(&ds)) return;
    // A missing billing municipality brings in the default one for the billing and commercial
    // suffixes. The home address is not passed, so its municipality is not touched.
    if (ccd::SemChave(ds.FieldByName(QStringLiteral("ID_MUNICIPIO_COBR")))) cliente_comum::MunicipioPadrao(ds, {"_COBR", "_COMERC"});
    // Enables the document editor that matches the loaded client's person type.
    TipoPessoaChange();
    mostraSomente({tsCadastro, tsDadosAdicionais});
    edtNome->setFocus();
}

void TfCadClienteDizimista::ac_cancelarExecute()
{
    TfCadTabela::ac_cancelarExecute();
    // A form opened from the agenda has done its job once the inclusion is given up, so it closes
    // and the tabs need no restoring.
    if (pelaAgenda_) {
        FecharFormulario();
        return;
    }
    ConfiguraAbasEdicao();
    PaginaExtra->setTabEnabled(tsDadosAdicionais, false);
    atualizaQuantidade();
}

// Saves in a fixed order: flush the editors, validate, fill derived fields, normalize the
// documents, store through the base, copy to the other companies, and restore the view. Each
// refusal stops the method before anything is stored.
void TfCadClienteDizimista::ac_salvarExecute()
{
    // The checks read the dataset and not the editors, so the text of the field that still has the
    // focus must be written first.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    if (!EmEdicaoDataSet(&ds)) return;
    auto f = [&ds](const char* n) -> TField& { return ds.FieldByName(QString::fromLatin1(n)); };
    const QStringList& m = Verificacoes();
    auto recusa = [this](const QString& texto, QWidget* foco) { recusaNoCadastro(QStringLiteral("Atenção...\n") + texto, foco); };
    if (!rbPessoaFisica->isChecked() && !rbPessoaJuridica->isChecked()) recusa(m[0], rbPessoaFisica);
    // Applies only when the setting asks for it, and either document is enough. Only digits are
    // counted, so a mask left with nothing but dots and a dash is empty. The focus goes to the
    // document of the chosen person type.
    if (ConfigGerais::Flag(QStringLiteral("CLIENTE_CPFCNPJ")) && cliente_comum::digitos(f("CPF").AsString()).isEmpty() && cliente_comum::digitos(f("CNPJ").AsString()).isEmpty())
        recusa(m[1], rbPessoaJuridica->isChecked() ? edtCNPJ : edtCPF);
    if (cliente_comum::digitos(f("CEP").AsString()).isEmpty()) recusa(m[2], edtCEP);
    // The type is refused only when it is null, which makes this check looser than the one on the
    // municipality below.
    if (ccd::SemChave(f("ID_CLIENTETIPO")) && f("ID_CLIENTETIPO").IsNull()) recusa(m[3], cbxClienteTipo);
    if (ccd::SemChave(f("ID_MUNICIPIO"))) recusa(m[4], cbxMunicipio);
    // Only null counts as missing here; a salesperson id of 0 passes.
    if (f("ID_VENDEDOR").IsNull()) recusa(m[5], cbxVendedor);
    if (ccd::TextoVazio(f("SEXO"))) recusa(m[6], cbxSexo);
    if (ccd::TextoVazio(f("ESTCIVIL"))) recusa(m[7], cbxEstCivil);
    if (ccd::TextoVazio(f("NOME"))) recusa(m[8], edtNome);
    if (f("DTNASCIMENTO").IsNull()) recusa(m[9], edtDtNascimento);
    // A document whose field was never left is checked here: an invalid one is not stored.
    if (!cliente_comum::DocumentoValido(f("CPF").AsString(), false)) recusaNoCadastro(QStringLiteral("Atenção... o CPF digitado é inválido."), edtCPF);
    // Both documents are checked whatever the person type. An individual normally has no CNPJ, so
    // DocumentoValido has to accept an empty value.
    if (!cliente_comum::DocumentoValido(f("CNPJ").AsString(), true))
        recusaNoCadastro(QStringLiteral("Atenção... o CNPJ digitado é inválido."), edtCNPJ);

    // Worked out before the base stores the record, because storing changes both the state and the
    // update status. A row already posted but not yet applied is still new.
    const bool novo = ds.State() == TDataSetState::dsInsert || ds.UpdateStatus() == TUpdateStatus::usInserted;
    f("DATA_ALT").SetValue(Clock::Now());
    f("PF_PJ").SetAsString(rbPessoaJuridica->isChecked() ? QStringLiteral("J") : QStringLiteral("F"));
    // RAZAO is never stored blank: it takes the name, as it does when the user leaves the name
    // field.
    if (ccd::TextoVazio(f("RAZAO"))) f("RAZAO").SetAsString(f("NOME").AsString());
    // Kept aside for the steps after the save, which find the client again by id.
    const int id = f("ID").AsInteger();
    // Done before the municipality check below, so a block filled from the home address already
    // brings its municipality and is not refused.
    if (novo) copiasDeNovoCliente();
    // A commercial or billing address typed without its municipality is asked for, not replaced.
    if (const QString bloco = cliente_comum::BlocoSemMunicipio(ds); !bloco.isEmpty()) {
        // The commercial and billing editors are on the second tab, so that tab is brought forward
        // here instead of the first one that recusaNoCadastro would open.
        PaginaExtra->setCurrentIndex(tsDadosAdicionais);
        Recusa(cliente_comum::MensagemBlocoSemMunicipio(bloco), bloco == QLatin1String("_COMERC") ? cbxMunicipioComerc : cbxMunicipioCobr);
    }
    // Once accepted, documents and postal codes are brought to one written form before they are
    // stored. The number is the digit count the mask has room for: 11 for a CPF, 14 for a CNPJ and
    // 8 for a CEP.
    cliente_comum::normaliza(&f("CPF"), 11, QStringLiteral("999.999.999-99"));
    cliente_comum::normaliza(&f("CNPJ"), 14, QStringLiteral("99.999.999/9999-99"));
    cliente_comum::normaliza(&f("CPF_CONJUGE"), 11, QStringLiteral("999.999.999-99"));
    for (const char* c : {"CEP", "CEP_COMERC", "CEP_COBR"}) cliente_comum::normaliza(&f(c), 8, QStringLiteral("99.999-999"));
    // The base stores the record. The copy to the other companies comes after it because it
    // selects the client again by id.
    TfCadTabela::ac_salvarExecute();
    // The client is seen by every company: each gets its copy, with its salesperson.
    if (ConfigGerais::Texto(QStringLiteral("VER_CLIENTE_EMPRESA")).trimmed() == QLatin1String("N")
        && DMClient->SelecionaClienteID(id))
        DMClient->ClonarClienteEmpresa(id, DMClient->idEmpresa_DM);
    PaginaExtra->setTabEnabled(tsDadosAdicionais, false);
    cliente_comum::MostraSalvo(cons_, novo, id);
    atualizaQuantidade();
    // The agenda only needed this client registered, so the form closes here and the tabs are not
    // restored.
    if (pelaAgenda_) {
        FecharFormulario();
        return;
    }
    ConfiguraAbasEdicao();
}

// ------------------------------------------------------------------ delete

QStringList TfCadClienteDizimista::pendenciasExclusao(int idCliente)
{
    // Uses the same table list as ac_excluirExecute, so this answer and the deletion agree on what
    // holds a client back.
    return cliente_comum::Pendencias(idCliente, ccd::kPendenciasExclusao);
}

void TfCadClienteDizimista::ac_excluirExecute()
{
    // From the query page the selected row is loaded first, so that the record handed to the
    // deletion is the one the user pointed at and not the last one viewed.
    if (!NaPaginaCadastro() && !consultaVazia()) carregaSelecionado();
    // The pending rows are checked in there with the list of tables given; on false the form stays
    // as it was.
    if (!cliente_comum::ExcluiCliente(this, *DsPrinc(), IDUsuario, ccd::kPendenciasExclusao)) return;
    bTela_Sofreu_Alteracoes = true;
    // The list is reopened only if it was open, so that the deleted client disappears from it.
    cliente_comum::reabre(cons_->Active() ? cons_ : nullptr);
    MostraPaginaConsulta();
    atualizaQuantidade();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

// ------------------------------------------------------------------ view, navigation, pages

void TfCadClienteDizimista::ac_visualizarExecute()
{
    // On the register page there is already a record to show, so an empty list matters only on the
    // query page.
    if (!NaPaginaCadastro() && consultaVazia()) {
        cliente_comum::AvisoNenhumVisualizar();
        return;
    }
    TfCadTabela::ac_visualizarExecute();
    PaginaExtra->setVisible(true);
    // Asked again after the base call, which may have switched to the register page; the selected
    // client is loaded only when that page is now showing.
    if (NaPaginaCadastro()) {
        if (!carregaSelecionado()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Ocorreu um erro ao selecionar o cliente!"));
            return;
        }
        PaginaExtra->setCurrentIndex(tsCadastro);
    }
}

void TfCadClienteDizimista::GridDblClick()
{
    // Goes through the action so that a double click obeys the same enabled state as the toolbar
    // button.
    if (ac_visualizar->isEnabled()) ac_visualizar->trigger();
}

// Moves the selection in the search list and then loads that client, so "next" means next in the
// order of the last search. An empty list is left alone.
void TfCadClienteDizimista::navega(void (TClientDataSet::*mover)())
{
    if (consultaVazia()) return;
    (cons_->*mover)();
    carregaSelecionado();
    // The open tab is loaded again for the new client. The first tab needs nothing because its
    // editors follow the record.
    if (PaginaExtra->currentIndex() != tsCadastro) AtualizaHistorico(PaginaExtra->currentIndex());
}

// The four navigation actions differ only in the list movement handed to navega, which runs after
// the base has handled the action.
void TfCadClienteDizimista::ac_nav_primeiroExecute() { TfCadTabela::ac_nav_primeiroExecute(); navega(&TClientDataSet::First); }
void TfCadClienteDizimista::ac_nav_anteriorExecute() { TfCadTabela::ac_nav_anteriorExecute(); navega(&TClientDataSet::Prior); }
void TfCadClienteDizimista::ac_nav_proximoExecute() { TfCadTabela::ac_nav_proximoExecute(); navega(&TClientDataSet::Next); }
void TfCadClienteDizimista::ac_nav_ultimoExecute() { TfCadTabela::ac_nav_ultimoExecute(); navega(&TClientDataSet::Last); }

void TfCadClienteDizimista::pagCadastroShow()
{
    TfCadTabela::pagCadastroShow();
    PaginaExtra->setVisible(true);
    BarraFerramentas->setVisible(true);
    PaginaExtra->setCurrentIndex(tsCadastro);
    // Called directly because setCurrentIndex sends no signal when the first tab is already
    // current, and the toolbar would then keep the mode of the query page. When the index does
    // change, the handler simply runs twice.
    PaginaExtraChange(tsCadastro);
}

// ------------------------------------------------------------------ analysis, import, prints

void TfCadClienteDizimista::bbAnalisarClienteClick() { cliente_comum::AnalisaCliente(this, cons_); }

void TfCadClienteDizimista::tbtnAuxiliarClick()
{
    TfrmImportaClientes importa(this);
    Dialogs().ShowModal(&importa);
}

void TfCadClienteDizimista::sbIntegraWebKorva_MunicipiosClick()
{
    // Created by name, so this form does not depend on the class. The pointer frees the window on
    // return even though it has a parent, since a deleted child leaves its parent's list.
    std::unique_ptr<QWidget> w(FormFactory::Create(QStringLiteral("TfIntegraWeb_Korva_Municipios"), this));
    // If the factory gives nothing, or something that is not a dialog, nothing is shown and only
    // the municipalities are reopened.
    if (auto* d = qobject_cast<QDialog*>(w.get())) Dialogs().ShowModal(d);
    // Reopened so that a city added in the window can be chosen in the combos straight away.
    cliente_comum::reabre(DMClient->cdsMunicipio);
}

// Calls TfFormBase directly and so skips whatever TfCadTabela does for this action. Whether the
// register page is showing is passed on, together with both the list and the record.
void TfCadClienteDizimista::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    cliente_comum::Imprime(this, NaPaginaCadastro(), cons_, *DsPrinc());
}

// ------------------------------------------------------------------ address copies

void TfCadClienteDizimista::copiaEndereco(const QString& de, const QString& para)
{
    // Copies change fields, so outside an edit the buttons do nothing.
    if (!EmEdicaoDataSet(DsPrinc())) return;
    // Includes in the copy an address line that is still being typed.
    GravaPendentes();
    cliente_comum::CopiaEndereco(*DsPrinc(), de, para);
}

void TfCadClienteDizimista::copiasDeNovoCliente()
{
    // Fills only the blocks that have no address, so one the user typed is not replaced. It can
    // run on entering the second tab and again at save, because a block filled the first time no
    // longer qualifies.
    for (const QString& bloco : cliente_comum::BlocosSemEndereco(*DsPrinc())) copiaEndereco(QString(), bloco);
}

// The empty suffix stands for the home address, so this copies ENDERECO to ENDERECO_COMERC and so
// on for the other columns.
void TfCadClienteDizimista::btClonarResidencialComercialClick() { copiaEndereco(QString(), QStringLiteral("_COMERC")); }
void TfCadClienteDizimista::btClonarResidencialCobrancaClick() { copiaEndereco(QString(), QStringLiteral("_COBR")); }
void TfCadClienteDizimista::btClonarComercialCobrancaClick() { copiaEndereco(QStringLiteral("_COMERC"), QStringLiteral("_COBR")); }

// ------------------------------------------------------------------ field exits

bool TfCadClienteDizimista::documentoExit(TDBEdit* edit, bool cnpj, bool procuraDuplicado)
{
    // All three documents go through the shared check with the same conferindo_ flag, so what one
    // check leaves in it is seen by the next.
    return cliente_comum::DocumentoExit(edit, *DsPrinc(), cnpj, procuraDuplicado, false, &conferindo_);
}

bool TfCadClienteDizimista::edtCPFExit() { return documentoExit(edtCPF, false, true); }
bool TfCadClienteDizimista::edtCNPJExit() { return documentoExit(edtCNPJ, true, true); }
// The spouse's CPF is checked without a search for duplicates, as the spouse may well be
// registered as a client too.
bool TfCadClienteDizimista::edtCPFConjugeExit() { return documentoExit(edtCPFConjuge, false, false); }

bool TfCadClienteDizimista::edtDataExit(TDBEdit* edit) { return cliente_comum::DataExit(edit); }

void TfCadClienteDizimista::edtNomeExit()
{
    // Writes the editor's text to the field first; otherwise RAZAO would receive the old name. It
    // is filled only while empty, so correcting the name later leaves RAZAO as it was.
    edtNome->UpdateRecord();
    TClientDataSet& ds = *DsPrinc();
    if (ccd::TextoVazio(ds.FieldByName(QStringLiteral("RAZAO")))) ds.FieldByName(QStringLiteral("RAZAO")).SetAsString(ds.FieldByName(QStringLiteral("NOME")).AsString());
}

// True means there was nothing to check or the state was accepted. The empty suffix selects the
// home address; the other two blocks have their own handler in montaDadosAdicionais. The type and
// salesperson combos run this step too.
bool TfCadClienteDizimista::MunicipioResidencialExit()
{
    TClientDataSet& ds = *DsPrinc();
    if (!EmEdicaoDataSet(&ds) || !cliente_comum::UfDoMunicipio(ds, QString())) return true;
    return cliente_comum::UfValida(ds.FieldByName(QStringLiteral("UF")).AsString().trimmed(), edtUF);
}

// ------------------------------------------------------------------ opening from the lookup

void AbreCadastroClientes(QWidget* owner)
{
    // A page form, shown in a window of its own while it is open.
    auto janela = std::make_unique<QDialog>(owner);
    // The dialog owns the layout and the form, so everything is freed together when janela goes
    // out of scope after the modal call.
    auto* lay = new QVBoxLayout(janela.get());
    lay->setContentsMargins(0, 0, 0, 0);
    auto* form = new TfCadClienteDizimista(janela.get());
    // Makes the form an ordinary child widget, so it is laid out inside the dialog and does not
    // open as a separate window.
    form->setWindowFlags(Qt::Widget);
    lay->addWidget(form);
    janela->setWindowTitle(form->windowTitle());
    janela->resize(1360, 700);
    Dialogs().ShowModal(janela.get());
}
