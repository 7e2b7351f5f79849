/*
 * Runs the buffet edition's client form: a query page lists clients from cons_, and a register
 * page of eight tabs edits the one row held in cdsCliente. List and record are separate datasets,
 * so actions started from the list first load the selected ID into the record. Including or
 * altering hides the history tabs and opens both record tabs; a save or cancel puts them back.
 * History tabs are read when they are opened or when navigation brings another client. Opened from
 * the agenda, the form goes straight into altering and closes after the save or cancel.
 */
#include "registrations/uCadCliente_Buffet.h"
#include "registrations/ClienteComum.h"
#include "formparts/AcoesAbasHistorico.h"
#include "data/ConfiguracoesGerais.h"
#include "data/ExclusaoAuditada.h"
#include "data/SqlFragment.h"
#include "data/registrations/CadastrosComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/Formats.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/uAnaliseClienteCompleta.h"
#include "registrations/uCadClienteTipo.h"
#include "data/reports/uDMRelClient.h"
#include "shell/WaitWindow.h"
#include "shell/pasMensagem.h"
#include "shell/base/DBControls.h"
#include "formparts/CadastroControles.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/uFormBaseConsulta.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace cad_cliente_buffet {

using cliente_comum::digitos;
using cliente_comum::lista;
using cliente_comum::normaliza;
using cliente_comum::reabre;

bool vazio(const TField& f) { return cliente_comum::TextoVazio(f); }

// A municipality column with no municipality chosen.
bool semMunicipio(const TField& f) { return cliente_comum::SemChave(f); }

// The rows that keep a client from being deleted.
const std::vector<std::pair<const char*, const char*>> kPendenciasExclusao = {
    {"LANCAMENTO_A_RECEBER", "Contas a Receber"},
    {"CHEQUE_EXTERNO", "Cheques"},
    {"EVENTOS_AGENDAMENTO", "Agendamentos"},
    {"BUFFET_INF_PEDIDO", "Pedidos/Contratos"},
    {"EVENTOS_VENDAS", "Pedidos/Contratos"},
};

}  // namespace cad_cliente_buffet

using namespace cad_cliente_buffet;

// The combo is filled in this order and bbLocalizarClick uses its index to look up the column
// here, so caption and column must stay paired. FormShow preselects index 1, which gives C.NOME;
// inserting an entry before it changes the default search. The prefixes C, M and V are table
// aliases of the list query.
const std::vector<std::pair<QString, QString>>& TfCadCliente_Buffet::CamposPesquisa()
{
    static const std::vector<std::pair<QString, QString>> c = {
        {QStringLiteral("Código"), QStringLiteral("C.ID")},
        {QStringLiteral("Nome do Cliente"), QStringLiteral("C.NOME")},
        {QStringLiteral("CPF"), QStringLiteral("C.CPF")},
        {QStringLiteral("RG"), QStringLiteral("C.RG")},
        {QStringLiteral("CNPJ"), QStringLiteral("C.CNPJ")},
        {QStringLiteral("Conjuge"), QStringLiteral("C.CONJUGE")},
        {QStringLiteral("Municipio"), QStringLiteral("M.NOME")},
        {QStringLiteral("Nome Vendedor(a)"), QStringLiteral("V.NOME")},
    };
    return c;
}

// Builds both pages once. The steps depend on each other: cons_ is set before the grid is bound to
// it, vendedores_ exists before montaCadastro binds the seller combo, and the panels exist before
// the tab change signal is connected. The base gets no grid columns because its grid is replaced
// below.
TfCadCliente_Buffet::TfCadCliente_Buffet(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadCliente_Buffet"), QStringLiteral("Cliente-Buffet"),
                  DMClient ? DMClient->cdsCliente : nullptr, {})
{
    // The lists are the form's own business: the base does not read the record dataset again.
    bNaoAbrirDsPrincipal = true;
    cons_ = DMClient->cdsConsCliente;
    // Read once here, so the flag must be set before the form is created. In that mode the list is
    // left as it was found, since FormShow triggers the alteration at once and that takes the
    // client from the list's current row.
    pelaAgenda_ = DMClient->bModuloEventes_AlterarClientePelaAgenda;
    if (!pelaAgenda_) {
        // Asking for ID -1 opens the list with its columns but without clients, so the page starts
        // empty until the user searches; the record is cleared in the same way.
        DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID=-1")), SqlFragment(QStringLiteral(" Order By C.NOME ")));
        DMClient->SelecionaClienteID(0);
    }
    DMClient->garanteMunicipioTransportadora();
    // Only the structure is needed now, so that the seller combo can be bound to it. abreListas
    // fills it with the current company's sellers each time the form is shown.
    vendedores_ = lista(QStringLiteral("cdsClienteBuffet_Vendedor"), QStringLiteral("select ID, NOME from VENDEDOR where ID = -1"));

    // ---- query page: the client list instead of the base grid
    GridCliente = new QTableView(pagConsulta);
    GridCliente->setObjectName(QStringLiteral("GridCliente"));
    GridCliente->verticalHeader()->setDefaultSectionSize(22);
    GridCliente->horizontalHeader()->setStretchLastSection(true);
    GridCliente->setContextMenuPolicy(Qt::CustomContextMenu);
    BindGrid(GridCliente, cons_);
    // ajustaGrade finds fields and columns by name and sets titles on the fields, so it has to run
    // again whenever the structure of the list changes.
    connect(cons_, &TClientDataSet::structureChanged, this, [this] { ajustaGrade(); });
    // Only the layout item is deleted. Grid itself stays a hidden child of the page, so base code
    // that still refers to it finds a live widget.
    delete pagConsulta->layout()->replaceWidget(Grid, GridCliente);  // the base grid's item, handed back to us
    Grid->hide();
    GridExportacao = GridCliente;
    auto* linhaEmpresa = new QHBoxLayout;
    chkEmpresaCorrente = new QCheckBox(QStringLiteral("Mostrar cadastrados apenas na Empresa corrente."), pagConsulta);
    chkEmpresaCorrente->setObjectName(QStringLiteral("chkEmpresaCorrente"));
    chkEmpresaCorrente->setChecked(true);
    linhaEmpresa->addWidget(chkEmpresaCorrente);
    linhaEmpresa->addStretch();
    bbAnalisarCliente = new QPushButton(QStringLiteral("Analisar Informações do Cliente"), pagConsulta);
    bbAnalisarCliente->setObjectName(QStringLiteral("bbAnalisarCliente"));
    if (auto* v = qobject_cast<QVBoxLayout*>(pagConsulta->layout())) {
        v->insertLayout(1, linhaEmpresa);
        auto* baixo = new QHBoxLayout;
        baixo->addStretch();
        baixo->addWidget(bbAnalisarCliente);
        v->addLayout(baixo);
    }
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenuGrid"));
    mnAnalisarCliente = popup->addAction(QStringLiteral("Analisar o Cliente"));
    connect(GridCliente, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(GridCliente->viewport()->mapToGlobal(p)); });
    // Wraps a method for use as a slot: it runs inside RunHandler and the actions are refreshed
    // afterwards. The method may close and destroy the form, so the QPointer is tested before the
    // form is touched again. The inner lambda copies its captures and can outlive this local one.
    auto handler = [this](void (TfCadCliente_Buffet::*h)()) {
        return [this, h] {
            QPointer<TfCadCliente_Buffet> self(this);
            RunHandler([this, h] { (this->*h)(); });
            if (self) self->AtualizaAcoes();
        };
    };
    connect(mnAnalisarCliente, &QAction::triggered, this, handler(&TfCadCliente_Buffet::bbAnalisarClienteClick));
    connect(bbAnalisarCliente, &QPushButton::clicked, this, handler(&TfCadCliente_Buffet::bbAnalisarClienteClick));
    connect(GridCliente, &QTableView::doubleClicked, this, handler(&TfCadCliente_Buffet::GridDblClick));
    connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] {
        RunHandler([this] {
            bbLocalizarClick();
            if (!consultaVazia()) GridCliente->setFocus();
        });
    });
    // The search types of the clients.
    cboxTipoConsulta->clear();
    // The order of these texts is a contract: tcContenha is used as an index into them, and
    // bbLocalizarClick hands the bare index to CondicaoPesquisa.
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    for (const auto& [caption, coluna] : CamposPesquisa()) cbxCampos->addItem(caption);

    // ---- register page: the eight tabs in place of the data group
    GroupBox1->hide();
    PageControlCliente = new QTabWidget(pagCadastro);
    PageControlCliente->setObjectName(QStringLiteral("PageControlCliente"));
    if (auto* v = qobject_cast<QVBoxLayout*>(pagCadastro->layout())) v->insertWidget(0, PageControlCliente, 1);
    // Titles and object names are parallel arrays, and their position is the tab number that the
    // tab constants use elsewhere, as in widget(tabFilhos). A tab added or moved needs the same
    // change in both arrays and in the constants.
    const char* abas[] = {"Cadastro", "Dados Adicionais", "Filhos", "Acompanhamento", "Agenda Buffet",
                          "Histórico Contas a Receber", "Histórico Cheque(s) Cliente", "Pedidos/Contratos"};
    const char* nomes[] = {"tsCadastro", "tsDadosAdicionais", "tsFilhos", "tsAcompanhamento", "tsAgendaBuffet",
                           "tsHistoricoReceber", "tsHistoricoCheques", "tsPedidos"};
    for (int i = 0; i < 8; ++i) {
        auto* w = new QWidget(PageControlCliente);
        w->setObjectName(QString::fromLatin1(nomes[i]));
        PageControlCliente->addTab(w, QString::fromUtf8(abas[i]));
    }
    // While a client is typed in, the children's tab is hidden: beside the tabs, where they are entered.
    lblOndeFilhos = new QLabel(QStringLiteral("Filhos: na aba \"Filhos\", depois de gravar o cliente e abri-lo com \"Visualizar\".  "),
                               PageControlCliente);
    lblOndeFilhos->setObjectName(QStringLiteral("lblOndeFilhos"));
    lblOndeFilhos->setStyleSheet(QStringLiteral("QLabel { color: #1f4e8c; }"));
    PageControlCliente->setCornerWidget(lblOndeFilhos, Qt::TopRightCorner);
    lblOndeFilhos->setVisible(false);
    montaCadastro(PageControlCliente->widget(tabCadastro));
    montaDadosAdicionais(PageControlCliente->widget(tabDadosAdicionais));
    // The history tabs.
    auto aba = [this](int tab, QWidget* painel) {
        auto* v = new QVBoxLayout(PageControlCliente->widget(tab));
        v->setContentsMargins(2, 2, 2, 2);
        v->addWidget(painel);
    };
    // The panels get the record dataset, not the list, so they follow the client loaded on the
    // register page, whatever row the list is on.
    TClientDataSet* cliente = DsPrinc();
    PainelFilhos = new TPainelFilhosCliente(PageControlCliente->widget(tabFilhos), cliente);
    aba(tabFilhos, PainelFilhos);
    PainelAcompanhamento = new TPainelAcompanhamentoCliente(PageControlCliente->widget(tabAcompanhamento), cliente);
    // The panel asks for the name when it needs it and gets the text shown in the combo at that
    // moment. Capturing the form is sound because the panel is its descendant and does not outlive
    // it.
    PainelAcompanhamento->NomeMunicipio = [this] { return cbxMunicipio->currentText(); };
    aba(tabAcompanhamento, PainelAcompanhamento);
    // These three are only shortcuts to widgets that belong to the panel; Periodos() hands out the
    // two pickers along with the form's own.
    dtpAcompanhamentoInicio = PainelAcompanhamento->dtpInicio;
    dtpAcompanhamentoFim = PainelAcompanhamento->dtpFim;
    cbxCanalContato = PainelAcompanhamento->cbxFiltroCanal;
    PainelReceber = new TPainelReceberCliente(PageControlCliente->widget(tabHistoricoReceber), cliente);
    aba(tabHistoricoReceber, PainelReceber);
    PainelCheques = new TPainelChequesCliente(PageControlCliente->widget(tabHistoricoCheques), cliente);
    aba(tabHistoricoCheques, PainelCheques);
    montaAgenda(PageControlCliente->widget(tabAgendaBuffet));
    montaPedidos(PageControlCliente->widget(tabPedidos));
    dadosAdicionaisHabilitado(false);
    // Connected only now because QTabWidget emits currentChanged when its first tab is added; an
    // earlier connection would run the handler while the panels are still null.
    connect(PageControlCliente, &QTabWidget::currentChanged, this,
            [this](int i) { RunHandler([this, i] { PageControlClienteChange(i); }); });
    // Only the row being included or altered can be typed into.
    auto edicao = [this] {
        // Disabling the page widget disables every control on it, so one test of the dataset state
        // covers both record tabs and no field needs its own check.
        const bool on = EmEdicaoDataSet(DsPrinc());
        PageControlCliente->widget(tabCadastro)->setEnabled(on);
        PageControlCliente->widget(tabDadosAdicionais)->setEnabled(on);
    };
    connect(DsPrinc(), &TClientDataSet::stateChanged, this, edicao);
    // stateChanged reports only later changes, so the rule is applied once by hand for the state
    // the dataset is in now.
    edicao();
}

// The pickers come in pairs of start and end: follow-up, agenda, orders. They are valid only once
// the constructor has built the tabs.
std::vector<QDateEdit*> TfCadCliente_Buffet::Periodos() const
{
    return {dtpAcompanhamentoInicio, dtpAcompanhamentoFim, dtpAgendaInicio, dtpAgendaFim, dtpPedidoInicio, dtpPedidoFim};
}

// Places a label and its edit in the grid. Each logical column takes two grid columns: the label
// goes in coluna * 2 and the edit in the next, over span * 2 - 1 cells. With coluna 0 and span 2
// the label is in 0 and the edit covers 1 to 3, so the next free logical column is 2, at grid
// column 4. A tamanho of 0 sets no length limit. The grid must already belong to a widget, which
// becomes the parent.
TDBEdit* TfCadCliente_Buffet::campo(QGridLayout* g, int linha, int coluna, const QString& field, const QString& label,
                                     int tamanho, int span)
{
    QWidget* pai = g->parentWidget();
    auto* e = new TDBEdit(DsPrinc(), field, pai);
    if (tamanho > 0) e->setMaxLength(tamanho);
    g->addWidget(new QLabel(label, pai), linha, coluna * 2);
    g->addWidget(e, linha, coluna * 2 + 1, 1, span * 2 - 1);
    return e;
}

void TfCadCliente_Buffet::montaCadastro(QWidget* pagina)
{
    TClientDataSet* ds = DsPrinc();
    auto* g = new QGridLayout(pagina);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    // Only the odd grid columns stretch: they hold the edits, while the even ones hold labels and
    // keep their natural width.
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    // The counterpart of campo for a widget that already exists; it uses the same column
    // arithmetic, so both can be mixed in one row.
    auto rotulo = [&](int linha, int coluna, const QString& t, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(t, pagina), linha, coluna * 2);
        g->addWidget(w, linha, coluna * 2 + 1, 1, span * 2 - 1);
    };
    edtID = campo(g, 0, 0, QStringLiteral("ID"), QStringLiteral("ID"), 0);
    edtID->setReadOnly(true);
    edtID->setFocusPolicy(Qt::NoFocus);
    cbxClienteTipo = new TDBComboLookup(ds, QStringLiteral("ID_CLIENTETIPO"), TfCadClienteTipo::cdsClienteTipo(),
                                        QStringLiteral("ID"), QStringLiteral("DESCRICAO"), pagina);
    rotulo(0, 1, QStringLiteral("Selecione o Tipo do Cliente"), cbxClienteTipo, 2);
    edtNome = campo(g, 1, 0, QStringLiteral("NOME"), QStringLiteral("Nome "), 50, 3);
    Maiusculas(edtNome);
    edtEndereco = campo(g, 2, 0, QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), 50, 2);
    edtNumero = campo(g, 2, 2, QStringLiteral("ENDERECONUM"), QStringLiteral("Numero"), 10);
    edtComplemento = campo(g, 3, 0, QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento"), 30);
    edtBairro = campo(g, 3, 1, QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 30);
    edtCEP = campo(g, 3, 2, QStringLiteral("CEP"), QStringLiteral("CEP"), 10);
    edtCEP->SetMascara(QStringLiteral("99.999-999"));
    cbxMunicipio = new TDBComboLookup(ds, QStringLiteral("ID_MUNICIPIO"), DMClient->cdsMunicipio, QStringLiteral("ID"),
                                      QStringLiteral("NOMEACENTUADO"), pagina);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Municipio"), pagina), 4, 0);
    g->addLayout(ComBotaoMunicipioWeb(cbxMunicipio, pagina), 4, 1, 1, 3);
    edtUF = campo(g, 4, 2, QStringLiteral("UF"), QStringLiteral("UF"), 2);
    // The state is not typed: ufDoMunicipio derives it from the chosen municipality, so the field
    // is read-only and skipped by the Tab key.
    edtUF->setReadOnly(true);
    edtUF->setFocusPolicy(Qt::NoFocus);
    edtFone1 = campo(g, 5, 0, QStringLiteral("FONE1"), QStringLiteral("Telefone 1"), 14);
    edtFone2 = campo(g, 5, 1, QStringLiteral("FONE2"), QStringLiteral("Telefone 2"), 14);
    edtCelular1 = campo(g, 6, 0, QStringLiteral("CELULAR1"), QStringLiteral("Celular 1"), 14);
    edtCelular2 = campo(g, 6, 1, QStringLiteral("CELULAR2"), QStringLiteral("Celular 2"), 14);
    for (TDBEdit* e : {edtFone1, edtFone2}) e->SetMascara(QStringLiteral("(999)9999-9999"));
    for (TDBEdit* e : {edtCelular1, edtCelular2}) e->SetMascara(QStringLiteral("(999)99999-9999"));
    edtEmail1 = campo(g, 7, 0, QStringLiteral("EMAIL1"), QStringLiteral("e-mail 1"), 100);
    edtEmail2 = campo(g, 7, 1, QStringLiteral("EMAIL2"), QStringLiteral("e-mail 2"), 100);
    for (TDBEdit* e : {edtEmail1, edtEmail2})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // setText does not emit textEdited, so the conversion does not trigger itself, and the
            // cursor is put back because setText moves it to the end. Text that reaches the field
            // without being typed is converted by ac_salvarExecute.
            if (t != t.toLower()) {
                const int pos = e->cursorPosition();
                e->setText(t.toLower());
                e->setCursorPosition(pos);
            }
        });
    cbxVendedor = new TDBComboLookup(ds, QStringLiteral("ID_VENDEDOR"), vendedores_, QStringLiteral("ID"), QStringLiteral("NOME"),
                                     pagina);
    rotulo(8, 0, QStringLiteral("Selecione o Vendedor padrão do Cliente"), cbxVendedor, 2);
    chkAtivo = new TDBCheckBoxSN(ds, QStringLiteral("ATIVO"), QStringLiteral("Cliente Ativo"), pagina);
    chkVip = new TDBCheckBoxSN(ds, QStringLiteral("VIP"), QStringLiteral("Cliente Vip"), pagina);
    // The phone rows use only the first two logical columns, so the check boxes take the edit cell
    // of the third one, grid column 5.
    g->addWidget(chkAtivo, 5, 5);
    g->addWidget(chkVip, 6, 5);
    cbxSexo = new TDBComboValores(ds, QStringLiteral("SEXO"),
                                  {{QStringLiteral("Masculino"), QStringLiteral("Masculino")},
                                   {QStringLiteral("Feminino"), QStringLiteral("Feminino")}},
                                  pagina);
    rotulo(9, 0, QStringLiteral("Sexo"), cbxSexo);
    std::vector<std::pair<QString, QString>> civis;
    for (const char* s : {"Solteiro(a)", "Casado(a)", "Divorciado(a)", "Viuvo(a)", "Outros"})
        civis.emplace_back(QString::fromLatin1(s), QString::fromLatin1(s));
    cbxEstCivil = new TDBComboValores(ds, QStringLiteral("ESTCIVIL"), civis, pagina);
    rotulo(9, 1, QStringLiteral("Estado Civil"), cbxEstCivil);
    edtDtNascimento = campo(g, 9, 2, QStringLiteral("DTNASCIMENTO"), QStringLiteral("Dt.Nascimento"), 10);
    edtDtNascimento->SetMascara(QStringLiteral("99/99/9999"));
    edtRG = campo(g, 10, 0, QStringLiteral("RG"), QStringLiteral("RG"), 13);
    edtExpedicaoRG = campo(g, 10, 1, QStringLiteral("EXPEDICAO_RG"), QStringLiteral("Expedição RG"), 10);
    edtNacionalidade = campo(g, 10, 2, QStringLiteral("NACIONALIDADE"), QStringLiteral("Nacionalidade"), 25);
    edtCPF = campo(g, 11, 0, QStringLiteral("CPF"), QStringLiteral("CPF"), 14);
    edtCPF->SetMascara(QStringLiteral("999.999.999-99"));
    edtDtCadastro = campo(g, 11, 1, QStringLiteral("DTCADASTRO"), QStringLiteral("Dt.Cadastro"), 0);
    edtDataAlt = campo(g, 11, 2, QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"), 0);
    // Both dates are written by code, DTCADASTRO when a client is included and DATA_ALT also at
    // each save, so the user can only read them.
    for (TDBEdit* e : {edtDtCadastro, edtDataAlt}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    mmoObs = new TDBMemo(ds, QStringLiteral("OBS"), pagina);
    mmoObs->setMaximumHeight(70);
    rotulo(12, 0, QStringLiteral("Observações"), mmoObs, 3);
    g->setRowStretch(13, 1);

    // Field exits.
    connect(edtCPF, &QLineEdit::editingFinished, this, [this] {
        // isModified is set by typing and cleared by setText, so passing through the field without
        // changing it starts no check, and neither does leaving it while the client is only being
        // viewed.
        if (EmEdicaoDataSet(DsPrinc()) && edtCPF->isModified()) RunHandler([this] { edtCPFExit(); });
    });
    connect(edtDtNascimento, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtDtNascimento->isModified()) RunHandler([this] { edtDataExit(edtDtNascimento); });
    });
    // Each of these choices, like leaving the CEP below, derives the state again from the current
    // municipality and checks it. Running it when the municipality has not changed gives the same
    // state.
    for (TDBComboLookup* c : {cbxClienteTipo, cbxMunicipio, cbxVendedor})
        connect(c, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { MunicipioResidencialExit(); }); });
    connect(edtCEP, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc())) RunHandler([this] { MunicipioResidencialExit(); });
    });
}

void TfCadCliente_Buffet::montaDadosAdicionais(QWidget* pagina)
{
    TClientDataSet* ds = DsPrinc();
    auto* v = new QVBoxLayout(pagina);
    v->setSpacing(4);
    v->setContentsMargins(6, 4, 6, 4);
    // Builds one address block from a suffix added to the residential column names: "_COMERC"
    // gives ENDERECO_COMERC, ID_MUNICIPIO_COMERC, UF_COMERC and so on. The references to pointers
    // let the caller's members receive the new controls. The address copies use the same suffixes,
    // so a further block needs columns named in this way.
    auto bloco = [&](const QString& titulo, const QString& sufixo, TDBEdit*& end, TDBEdit*& num, TDBEdit*& comp, TDBEdit*& bairro,
                     TDBComboLookup*& mun, TDBEdit*& uf, TDBEdit*& cep) {
        auto* box = new QGroupBox(titulo, pagina);
        auto* g = new QGridLayout(box);
        g->setVerticalSpacing(3);
        g->setColumnStretch(1, 3);
        g->setColumnStretch(3, 1);
        end = campo(g, 0, 0, QStringLiteral("ENDERECO") + sufixo, QStringLiteral("Endereço"), 50);
        num = campo(g, 0, 1, QStringLiteral("ENDERECONUM") + sufixo, QStringLiteral("Numero"), 10);
        comp = campo(g, 1, 0, QStringLiteral("COMPLEMENTO") + sufixo, QStringLiteral("Complemento"), 30);
        cep = campo(g, 1, 1, QStringLiteral("CEP") + sufixo, QStringLiteral("CEP"), 10);
        cep->SetMascara(QStringLiteral("99.999-999"));
        bairro = campo(g, 2, 0, QStringLiteral("BAIRRO") + sufixo, QStringLiteral("Bairro"), 30);
        mun = new TDBComboLookup(ds, QStringLiteral("ID_MUNICIPIO") + sufixo, DMClient->cdsMunicipio, QStringLiteral("ID"),
                                 QStringLiteral("NOMEACENTUADO"), box);
        g->addWidget(new QLabel(QStringLiteral("Selecione o Municipio"), box), 3, 0);
        g->addWidget(mun, 3, 1);
        uf = campo(g, 3, 1, QStringLiteral("UF") + sufixo, QStringLiteral("UF"), 2);
        uf->setReadOnly(true);
        uf->setFocusPolicy(Qt::NoFocus);
        // The suffix is captured by value because the parameter is a reference to the caller's
        // temporary, gone long before the user chooses a municipality.
        connect(mun, &TDBComboLookup::Escolhido, this, [this, sufixo] { RunHandler([this, sufixo] { MunicipioBlocoExit(sufixo); }); });
        return box;
    };
    // The commercial and billing blocks side by side, each under its copy buttons.
    auto* enderecos = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    auto* botoes = new QHBoxLayout;
    btClonarResidencialComercial = new QPushButton(QStringLiteral("Clonar Endereço residencial "), pagina);
    btClonarResidencialComercial->setObjectName(QStringLiteral("btClonarResidencialComercial"));
    botoes->addWidget(btClonarResidencialComercial);
    botoes->addStretch();
    esquerda->addLayout(botoes);
    esquerda->addWidget(bloco(QStringLiteral("  Comercial : "), QStringLiteral("_COMERC"), edtEnderecoComerc, edtNumeroComerc,
                              edtComplementoComerc, edtBairroComerc, cbxMunicipioComerc, edtUFComerc, edtCEPComerc));
    auto* botoes2 = new QHBoxLayout;
    btClonarResidencialCobranca = new QPushButton(QStringLiteral("Clonar Endereço residencial "), pagina);
    btClonarResidencialCobranca->setObjectName(QStringLiteral("btClonarResidencialCobranca"));
    btClonarComercialCobranca = new QPushButton(QStringLiteral("Clonar Endereço comercial"), pagina);
    btClonarComercialCobranca->setObjectName(QStringLiteral("btClonarComercialCobranca"));
    botoes2->addWidget(btClonarResidencialCobranca);
    botoes2->addWidget(btClonarComercialCobranca);
    botoes2->addStretch();
    direita->addLayout(botoes2);
    direita->addWidget(bloco(QStringLiteral("  Cobrança : "), QStringLiteral("_COBR"), edtEnderecoCobr, edtNumeroCobr, edtComplementoCobr,
                             edtBairroCobr, cbxMunicipioCobr, edtUFCobr, edtCEPCobr));
    enderecos->addLayout(esquerda, 1);
    enderecos->addLayout(direita, 1);
    v->addLayout(enderecos);

    auto* baixo = new QHBoxLayout;
    auto* crm = new QGroupBox(QStringLiteral("  Dados CRM : "), pagina);
    auto* gc = new QGridLayout(crm);
    gc->setVerticalSpacing(3);
    // Builds a combo over one CRM table. The table name goes into the SQL text as it is, so it
    // must be a literal from this method. abreListas finds the datasets again by the names given
    // here, so a renamed one has to be changed there too.
    auto crmLista = [&](int linha, const QString& rot, const QString& field, const QString& cds, const QString& tabela) {
        auto* c = new TDBComboLookup(ds, field, lista(cds, QStringLiteral("select * from %1 order by DESCRICAO").arg(tabela)),
                                     QStringLiteral("ID"), QStringLiteral("DESCRICAO"), crm);
        gc->addWidget(new QLabel(rot, crm), linha, 0);
        gc->addWidget(c, linha, 1);
        return c;
    };
    cbxGrauEscolar = crmLista(0, QStringLiteral("Grau Escolar"), QStringLiteral("ID_GRAU_ESCOLAR"), QStringLiteral("cdsCRM_Grau_Escolar"),
                              QStringLiteral("CRM_GRAU_ESCOLAR"));
    cbxFormacao = crmLista(1, QStringLiteral("Formação"), QStringLiteral("ID_FORMACAO"), QStringLiteral("cdsCRM_Formacao"),
                           QStringLiteral("CRM_FORMACAO"));
    cbxOcupacao = crmLista(2, QStringLiteral("Ocupação"), QStringLiteral("ID_OCUPACAO"), QStringLiteral("cdsCRM_Ocupacao"),
                           QStringLiteral("CRM_OCUPACAO"));
    chkNaoEnviaSMS = new TDBCheckBoxSN(ds, QStringLiteral("NAO_ENVIA_SMS"), QStringLiteral("Não enviar SMS para este Cliente."), crm);
    chkNaoEnviaEmail =
        new TDBCheckBoxSN(ds, QStringLiteral("NAO_ENVIA_EMAIL"), QStringLiteral("Não enviar E-mail para este Cliente."), crm);
    auto* avisos = new QHBoxLayout;
    avisos->addWidget(chkNaoEnviaSMS);
    avisos->addWidget(chkNaoEnviaEmail);
    gc->addLayout(avisos, 3, 0, 1, 2);
    baixo->addWidget(crm, 1);

    auto* outros = new QGroupBox(pagina);
    auto* go = new QGridLayout(outros);
    go->setVerticalSpacing(3);
    for (int c : {1, 3}) go->setColumnStretch(c, 1);
    edtPai = campo(go, 0, 0, QStringLiteral("PAIDIZ"), QStringLiteral("Pai"), 50);
    edtMae = campo(go, 0, 1, QStringLiteral("MAEDIZ"), QStringLiteral("Mãe"), 50);
    edtProfissao = campo(go, 1, 0, QStringLiteral("PROFISSAO"), QStringLiteral("Profissão"), 50);
    cbxPais = new TDBComboLookup(ds, QStringLiteral("ID_PAIS"), lista(QStringLiteral("cdsPAIS"), QStringLiteral("select * from PAIS order by NOME_PTBR")),
                                 QStringLiteral("ID"), QStringLiteral("NOME_PTBR"), outros);
    go->addWidget(new QLabel(QStringLiteral("PAIS - Nacionalidade"), outros), 1, 2);
    go->addWidget(cbxPais, 1, 3);
    edtRenda = campo(go, 2, 0, QStringLiteral("RENDA_FATURAMENTO"), QStringLiteral("Renda/Faturamento mensal"), 0);
    edtLimiteCredito = campo(go, 2, 1, QStringLiteral("LIMITE_CREDITO"), QStringLiteral("Limite de Crédito mensal"), 0);
    // Typed capitals are only the first half of the rule; ac_salvarExecute converts the same
    // columns again before they are stored.
    for (TDBEdit* e : {edtPai, edtMae, edtProfissao}) Maiusculas(e);
    baixo->addWidget(outros, 2);
    v->addLayout(baixo);

    auto* conjuge = new QGroupBox(QStringLiteral(" Informações Conjuge : "), pagina);
    auto* gj = new QGridLayout(conjuge);
    gj->setVerticalSpacing(3);
    for (int c : {1, 3, 5}) gj->setColumnStretch(c, 1);
    edtConjuge = campo(gj, 0, 0, QStringLiteral("CONJUGE"), QStringLiteral("Conjuge"), 50, 2);
    edtCPFConjuge = campo(gj, 0, 2, QStringLiteral("CPF_CONJUGE"), QStringLiteral("CPF"), 14);
    edtCPFConjuge->SetMascara(QStringLiteral("999.999.999-99"));
    edtDtNascConjuge = campo(gj, 1, 0, QStringLiteral("DTNASCCONJUGE"), QStringLiteral("Dt.Nascimento"), 10);
    edtDtCasamento = campo(gj, 1, 1, QStringLiteral("DTCASAMENTO"), QStringLiteral("Dt.Casamento"), 10);
    edtProfissaoConjuge = campo(gj, 1, 2, QStringLiteral("PROFISSAO_CONJUGE"), QStringLiteral("Profissão"), 50);
    edtRGConjuge = campo(gj, 2, 0, QStringLiteral("RG_CONJUGE"), QStringLiteral("RG"), 13);
    edtExpedicaoRGConjuge = campo(gj, 2, 1, QStringLiteral("EXPEDICAO_RG_CONJUGE"), QStringLiteral("Expedição RG"), 10);
    edtNacionalidadeConjuge = campo(gj, 2, 2, QStringLiteral("NACIONALIDADE_CONJUGE"), QStringLiteral("Nacionalidade"), 25);
    for (TDBEdit* e : {edtDtNascConjuge, edtDtCasamento}) e->SetMascara(QStringLiteral("99/99/9999"));
    for (TDBEdit* e : {edtConjuge, edtProfissaoConjuge}) Maiusculas(e);
    v->addWidget(conjuge);
    v->addStretch();
    // Close margins inside the blocks, so the whole tab fits the page under the ribbon.
    for (QGridLayout* g : pagina->findChildren<QGridLayout*>()) g->setContentsMargins(6, 4, 6, 4);

    // Like the wrapper in the constructor but without refreshing the actions, since copying an
    // address changes field values and not the mode of the form.
    auto run = [this](void (TfCadCliente_Buffet::*h)()) { return [this, h] { RunHandler([this, h] { (this->*h)(); }); }; };
    connect(btClonarResidencialComercial, &QPushButton::clicked, this, run(&TfCadCliente_Buffet::btClonarResidencialComercialClick));
    connect(btClonarResidencialCobranca, &QPushButton::clicked, this, run(&TfCadCliente_Buffet::btClonarResidencialCobrancaClick));
    connect(btClonarComercialCobranca, &QPushButton::clicked, this, run(&TfCadCliente_Buffet::btClonarComercialCobrancaClick));
    connect(edtCPFConjuge, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtCPFConjuge->isModified()) RunHandler([this] { edtCPFConjugeExit(); });
    });
    for (TDBEdit* e : {edtDtNascConjuge, edtDtCasamento})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (EmEdicaoDataSet(DsPrinc()) && e->isModified()) RunHandler([this, e] { edtDataExit(e); });
        });
}

// ------------------------------------------------------------------ show and close

void TfCadCliente_Buffet::abreListas()
{
    // The lists behind the combos are read on each show and not just at creation, so entries
    // registered elsewhere in the meantime can be chosen.
    reabre(TfCadClienteTipo::cdsClienteTipo());
    reabre(DMClient->cdsMunicipio);
    // Sellers depend on the company, so this list is selected with the company as a parameter
    // instead of being reopened with its initial query, which names no seller.
    DMClient->Seleciona(*vendedores_, QStringLiteral("select ID, NOME from VENDEDOR where ID_EMPRESA = ? order by NOME"),
                        {DMClient->idEmpresa_DM}, QStringLiteral("Vendedores"));
    // ac_incluirExecute and ac_salvarExecute take their defaults and the rule for a required CPF
    // from these settings, so they are loaded for the current company before either can run.
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    for (const char* cds : {"cdsCRM_Ocupacao", "cdsCRM_Formacao", "cdsCRM_Grau_Escolar", "cdsPAIS"})
        reabre(DMClient->DataSet(QString::fromLatin1(cds)));
    TClientDataSet* canais = lista(QStringLiteral("cdsCRM_Canal_Contato"), QStringLiteral("select * from CRM_CANAL_CONTATO order by ID"));
    // The channels are read before the panel is asked to fill its filter from them; the other
    // order would give it an older or empty list.
    reabre(canais);
    PainelAcompanhamento->PreencheCanais(canais);
}

void TfCadCliente_Buffet::FormShow()
{
    // The base goes first because it fills the search combo with its own fields; the lines below
    // replace that content and would be overwritten if they came earlier.
    TfCadTabela::FormShow();
    // The search fields of the clients (the base listed the text fields of the record).
    cbxCampos->clear();
    for (const auto& [caption, coluna] : CamposPesquisa()) cbxCampos->addItem(caption);
    cbxCampos->setCurrentIndex(1);
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    abreListas();
    ajustaGrade();
    atualizaQuantidade();
    // Called by hand because QTabWidget signals only a change of tab, and the current one may be
    // the same as before. This sets the actions and, on a history tab, loads its data.
    PageControlClienteChange(PageControlCliente->currentIndex());
    // Last, because altering needs the lists loaded above. It goes through the action, as a click
    // would, and so does nothing while the action is disabled.
    if (pelaAgenda_) ac_alterar->trigger();
}

void TfCadCliente_Buffet::ajustaGrade()
{
    if (!cons_) return;
    // This table gives the titles and, read from top to bottom, the order of the columns. RAZAO
    // gets a title but is left out of the visible ones; this form saves it as a copy of NOME.
    const std::pair<const char*, const char*> colunas[] = {
        {"ID", "Código"}, {"xAtivo", "Ativo"}, {"NOME", "Nome do Cliente"}, {"RAZAO", "Razão Social"}, {"CIDADE", "Municipio"},
        {"NOMEVENDEDOR", "Vendedor(a)"}, {"CELULAR1", "Celular"}, {"FONE1", "Telefone"}, {"CPF", "CPF"}, {"CNPJ", "CNPJ"}, {"RG", "RG"}};
    QStringList visiveis;
    for (const auto& [campo, titulo] : colunas) {
        if (TField* f = cons_->FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(titulo));
        if (qstrcmp(campo, "RAZAO") != 0) visiveis << QString::fromLatin1(campo);
    }
    MostraSomenteColunas(GridCliente, visiveis);
    // The columns in the order above.
    auto* m = qobject_cast<TDataSetTableModel*>(GridCliente->model());
    // Without the expected model there is no way to tell which field a column shows, so the order
    // is left as it is.
    if (!m) return;
    QHeaderView* h = GridCliente->horizontalHeader();
    int destino = 0;
    for (const QString& nome : visiveis)
        for (int c = 0; c < m->columnCount(); ++c) {
            const int f = m->FieldIndexOfColumn(c);
            if (f >= 0 && cons_->Fields(f).FieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                // The header moves by visual position, so the model column is converted first. The
                // first name goes to position 0, the next to 1 and so on; each comes from the
                // right of those already placed, which therefore stay put. destino advances only
                // on a match, so a missing field leaves no gap.
                h->moveSection(h->visualIndex(c), destino++);
                break;
            }
        }
    GridCliente->resizeColumnsToContents();
}

void TfCadCliente_Buffet::FormClose()
{
    TfCadTabela::FormClose();
}

// ------------------------------------------------------------------ helpers

bool TfCadCliente_Buffet::consultaVazia() const { return cliente_comum::ConsultaVazia(cons_); }

int TfCadCliente_Buffet::idSelecionado() const { return cliente_comum::IdSelecionado(cons_); }

void TfCadCliente_Buffet::carregaSelecionado()
{
    // Brings the client of the list's current row into the record dataset. Moving in the list does
    // not do this by itself, so whoever acts on the record from the list must call this first.
    DMClient->SelecionaClienteID(idSelecionado());
}

void TfCadCliente_Buffet::atualizaQuantidade()
{
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(consultaVazia() ? 0 : cons_->RecordCount()));
}

void TfCadCliente_Buffet::mostraSomenteCadastro(bool somente)
{
    // Relies on the history tabs being contiguous, from tabFilhos to tabPedidos, after the two
    // record tabs. A new history tab has to fall inside this range or it stays visible while a
    // client is being typed in.
    for (int i = tabFilhos; i <= tabPedidos; ++i) PageControlCliente->setTabVisible(i, !somente);
    if (lblOndeFilhos) lblOndeFilhos->setVisible(somente);
}

void TfCadCliente_Buffet::dadosAdicionaisHabilitado(bool on)
{
    // Unlike the history tabs, this one stays visible and is only greyed out, so the user can see
    // it but not open it outside an inclusion or alteration.
    PageControlCliente->setTabEnabled(tabDadosAdicionais, on);
}

void TfCadCliente_Buffet::recusaNoCadastro(const QString& mensagem, QWidget* foco)
{
    // The tab changes before the refusal because a control on a hidden page cannot show that it
    // has the focus.
    PageControlCliente->setCurrentIndex(tabCadastro);
    Recusa(mensagem, foco);
}

void TfCadCliente_Buffet::AtualizaHistorico(int tab, bool navegacao)
{
    // navegacao tells the two callers apart: false when the user opens a tab, true when another
    // client is loaded while the tab stays open. Children, agenda and orders are read in both
    // cases. The follow-up and the cheques are read only on opening, and the receivables go
    // straight to the balance view on navigation. The record tabs fall into the default, with
    // nothing to load.
    switch (tab) {
    case tabFilhos:
        PainelFilhos->Carrega();
        break;
    case tabAcompanhamento:
        if (!navegacao) PainelAcompanhamento->Mostra();
        break;
    case tabAgendaBuffet:
        CarregaAgenda();
        break;
    case tabHistoricoReceber:
        if (navegacao)
            PainelReceber->Mostra(TPainelReceberCliente::vrSaldo);
        else
            PainelReceber->MostraAoEntrar();
        break;
    case tabHistoricoCheques:
        if (!navegacao) {
            // The wait object lives until the end of this inner block, so it covers the whole load
            // of the cheques and is released even if the load throws.
            cliente_comum::TEspera espera;
            EsperarProcessando(200);
            PainelCheques->Carrega();
        }
        break;
    case tabPedidos:
        CarregaPedidos();
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------------ search

void TfCadCliente_Buffet::bbLocalizarClick()
{
    // The index is checked before it is used on the table; with nothing chosen the combo returns
    // -1.
    const int i = cbxCampos->currentIndex();
    if (i < 0 || i >= int(CamposPesquisa().size())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... é necessário informar o campo necessário."));
        return;
    }
    // The column always comes from the form's own table.
    const QString coluna = CamposPesquisa()[size_t(i)].second;
    SqlFragment condicao;
    // Each part starts with " and" because it is appended to a query that already has a condition.
    // The company travels as a parameter. With the box unchecked the part is left out and clients
    // of other companies are listed too.
    if (chkEmpresaCorrente->isChecked()) condicao.append(SqlFragment(QStringLiteral(" and C.ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}));
    // With nothing typed no text condition is added, and the search lists clients by the company
    // choice alone. Typed text is passed to CondicaoPesquisa and is not joined to the SQL here.
    const QString texto = edtPesquisa->text().trimmed();
    if (!texto.isEmpty())
        condicao.append(CondicaoPesquisa(coluna, cboxTipoConsulta->currentIndex(), texto, coluna == QLatin1String("C.ID")));
    // The result is sorted by the column searched: choosing "CPF" searches C.CPF and ends the
    // query with " Order by C.CPF".
    cliente_comum::Localiza(condicao, SqlFragment(QStringLiteral(" Order by ") + coluna), 200, edtPesquisa);
    atualizaQuantidade();
}

// ------------------------------------------------------------------ include, alter, save, cancel

void TfCadCliente_Buffet::ac_incluirExecute()
{
    // The base starts the new row, so it goes first; the defaults below are written into that row.
    TfCadTabela::ac_incluirExecute();
    PageControlCliente->setCurrentIndex(tabCadastro);
    dadosAdicionaisHabilitado(true);
    mostraSomenteCadastro(true);
    TClientDataSet& ds = *DsPrinc();
    auto set = [&ds](const char* f, const QVariant& v) { ds.FieldByName(QString::fromLatin1(f)).SetValue(v); };
    const QDateTime agora = Clock::Now();
    set("ATIVO", QStringLiteral("S"));
    set("PF_PJ", QStringLiteral("F"));
    set("DATA_ALT", agora);
    set("DTCADASTRO", agora.date());
    // The amounts start at zero and not null, so a client saved without touching them has a value
    // in both.
    ds.FieldByName(QStringLiteral("RENDA_FATURAMENTO")).SetAsMoney(Money());
    ds.FieldByName(QStringLiteral("LIMITE_CREDITO")).SetAsMoney(Money());
    // Without a default type in the settings the field stays null, and ac_salvarExecute refuses
    // the save until the user picks one.
    const QVariant tipo = ConfigGerais::Valor(QStringLiteral("CLIENTE_TIPO_PADRAO"));
    if (!tipo.isNull()) set("ID_CLIENTETIPO", tipo.toInt());
    set("ID_PAIS", 1);
    set("ID_GRAU_ESCOLAR", 0);
    set("ID_FORMACAO", 0);
    set("ID_OCUPACAO", 0);
    set("NAO_ENVIA_EMAIL", QStringLiteral("N"));
    set("NAO_ENVIA_SMS", QStringLiteral("N"));
    set("ID_DESCONTO_VIP", 0);
    // With this setting on, all three addresses start with the default municipality. With it off,
    // at least the residential one must be chosen before the save is accepted.
    if (ConfigGerais::Flag(QStringLiteral("CLIENTE_MUNICIPIO_PADRAO"))) cliente_comum::MunicipioPadrao(ds, {"", "_COBR", "_COMERC"});
    edtNome->setFocus();
}

void TfCadCliente_Buffet::ac_alterarExecute()
{
    // From the list the selected client is loaded first. On the register page the record already
    // shown is the one altered, without reading it again.
    if (!NaPaginaCadastro()) {
        if (consultaVazia()) {
            cliente_comum::AvisoNenhumVisualizar();
            return;
        }
        carregaSelecionado();
    }
    PageControlCliente->setCurrentIndex(tabCadastro);
    dadosAdicionaisHabilitado(true);
    // The base puts the record into editing, so this comes after the load: selecting the client
    // again afterwards would replace the row being edited.
    TfCadTabela::ac_alterarExecute();
    TClientDataSet& ds = *DsPrinc();
    // The base may not have entered editing, and a field can be written only in that state, so it
    // is tested first. The missing billing municipality is what triggers the default, and both
    // extra address blocks are passed to it.
    if (EmEdicaoDataSet(&ds) && semMunicipio(ds.FieldByName(QStringLiteral("ID_MUNICIPIO_COBR"))))
        cliente_comum::MunicipioPadrao(ds, {"_COBR", "_COMERC"});
    mostraSomenteCadastro(true);
    edtNome->setFocus();
}

void TfCadCliente_Buffet::normalizaDocumentos()
{
    TClientDataSet& ds = *DsPrinc();
    // Each call gives the number of digits and the mask they must fit: 11 digits such as
    // 12345678909 read 123.456.789-09, and the 8 of a CEP such as 12345678 read 12.345-678. It
    // runs in the save after the checks and before the base writes, so the row is stored in one
    // format.
    normaliza(ds.FindField(QStringLiteral("CPF")), 11, QStringLiteral("999.999.999-99"));
    normaliza(ds.FindField(QStringLiteral("CPF_CONJUGE")), 11, QStringLiteral("999.999.999-99"));
    for (const char* f : {"CEP", "CEP_COMERC", "CEP_COBR"}) normaliza(ds.FindField(QString::fromLatin1(f)), 8, QStringLiteral("99.999-999"));
}

void TfCadCliente_Buffet::ac_salvarExecute()
{
    // The control that still has the focus may hold text not yet in the dataset. It is written
    // first, or the checks below would judge the old value.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    if (!EmEdicaoDataSet(&ds)) return;
    auto f = [&ds](const char* n) -> TField& { return ds.FieldByName(QString::fromLatin1(n)); };
    // The checks have no return of their own, so each relies on the refusal leaving this method by
    // an exception. Their order decides which message comes first when several fields are missing.
    // Only digits count here, so a CPF holding nothing but the separators of its mask is taken as
    // not given.
    if (ConfigGerais::Flag(QStringLiteral("CLIENTE_CPFCNPJ")) && digitos(f("CPF").AsString()).isEmpty())
        recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o CPF."), edtCPF);
    // The CEP is required whatever the settings say, unlike the CPF above.
    if (digitos(f("CEP").AsString()).isEmpty()) recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o CEP."), edtCEP);
    if (f("ID_CLIENTETIPO").IsNull())
        recusaNoCadastro(RecusaDaEscolha(QStringLiteral("Atenção...\nÉ necessário informar o Tipo do Cliente."), cbxClienteTipo,
                                         QStringLiteral("ac_pcad_clientetipo")),
                         cbxClienteTipo);
    if (semMunicipio(f("ID_MUNICIPIO")))
        recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."), cbxMunicipio);
    if (f("ID_VENDEDOR").IsNull())
        recusaNoCadastro(RecusaDaEscolha(QStringLiteral("Atenção...\nÉ necessário informar o Vendedor."), cbxVendedor,
                                         QStringLiteral("ac_cad_vendedor")),
                         cbxVendedor);
    if (vazio(f("SEXO"))) recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o Sexo."), cbxSexo);
    if (vazio(f("ESTCIVIL"))) recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o Estado Civil."), cbxEstCivil);
    if (vazio(f("NOME"))) recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar o Nome."), edtNome);
    if (f("DTNASCIMENTO").IsNull())
        recusaNoCadastro(QStringLiteral("Atenção...\nÉ necessário informar a Data de Nascimento."), edtDtNascimento);
    // A CPF that does not check is not stored (its field may never have been left).
    auto cpfValido = [](const QString& v) { return cliente_comum::DocumentoValido(v, false); };
    if (!cpfValido(f("CPF").AsString())) recusaNoCadastro(QStringLiteral("Atenção... o CPF digitado é inválido."), edtCPF);
    if (!cpfValido(f("CPF_CONJUGE").AsString())) {
        // The spouse's CPF is on the other record tab, so that tab is opened here instead of using
        // recusaNoCadastro, which would go to the first one.
        PageControlCliente->setCurrentIndex(tabDadosAdicionais);
        Recusa(QStringLiteral("Atenção... o CPF digitado é inválido."), edtCPFConjuge);
    }

    // Worked out before the base saves, because saving changes both the state and the update
    // status. The second test covers a new row that was posted but not yet applied and is being
    // edited again: its state is no longer dsInsert, yet the client is still new.
    const bool novo = ds.State() == TDataSetState::dsInsert || ds.UpdateStatus() == TUpdateStatus::usInserted;
    f("DATA_ALT").SetValue(Clock::Now());
    // Kept now so that, after the save, MostraSalvo can be told which client to show in the list.
    const int id = f("ID").AsInteger();
    // Comes before the check of the blocks: one left without an address receives the residential
    // one with its municipality, while one the user began to fill is not copied over and has to
    // pass the check on its own.
    if (novo) copiasDeNovoCliente();
    // A commercial or billing address typed without its municipality is asked for, not replaced.
    if (const QString bloco = cliente_comum::BlocoSemMunicipio(ds); !bloco.isEmpty()) {
        PageControlCliente->setCurrentIndex(tabDadosAdicionais);
        Recusa(cliente_comum::MensagemBlocoSemMunicipio(bloco), bloco == QLatin1String("_COMERC") ? cbxMunicipioComerc : cbxMunicipioCobr);
    }
    // Names are kept in capitals and e-mails in small letters, however they were typed or pasted.
    for (const char* c : {"NOME", "PAIDIZ", "MAEDIZ", "PROFISSAO", "CONJUGE", "PROFISSAO_CONJUGE"})
        if (!f(c).IsNull()) f(c).SetAsString(f(c).AsString().trimmed().toUpper());
    for (const char* c : {"EMAIL1", "EMAIL2"})
        if (!f(c).IsNull()) f(c).SetAsString(f(c).AsString().trimmed().toLower());
    // After NOME has been trimmed and put in capitals, so both columns hold the same text. This
    // form has no company name and no choice of person type, so clients saved here are stored as
    // "F".
    f("RAZAO").SetAsString(f("NOME").AsString());
    f("PF_PJ").SetAsString(QStringLiteral("F"));
    normalizaDocumentos();
    // If the base save throws, nothing below runs: the history tabs stay hidden and the user can
    // correct the record and save again.
    TfCadTabela::ac_salvarExecute();
    dadosAdicionaisHabilitado(false);
    cliente_comum::MostraSalvo(cons_, novo, id);
    mostraSomenteCadastro(false);
    atualizaQuantidade();
    // Last, because the list and the tabs must be settled before the form goes away. The agenda
    // user came to alter a single client and returns to the agenda.
    if (pelaAgenda_) FecharFormulario();
}

void TfCadCliente_Buffet::ac_cancelarExecute()
{
    // The base leaves editing first; then the tabs return to the viewing layout, as after a save.
    // In agenda mode a cancel closes the form too.
    TfCadTabela::ac_cancelarExecute();
    mostraSomenteCadastro(false);
    dadosAdicionaisHabilitado(false);
    atualizaQuantidade();
    if (pelaAgenda_) FecharFormulario();
}

// ------------------------------------------------------------------ delete

QStringList TfCadCliente_Buffet::pendenciasExclusao(int idCliente)
{
    // Uses the same table list as ac_excluirExecute, so what is reported here and what blocks a
    // deletion cannot drift apart. Two of its tables share the label "Pedidos/Contratos".
    return cliente_comum::Pendencias(idCliente, cad_cliente_buffet::kPendenciasExclusao);
}

void TfCadCliente_Buffet::ac_excluirExecute()
{
    // From the list the record dataset may still hold an earlier client, so the selected one is
    // loaded first; otherwise the wrong client would be deleted. On the register page the client
    // shown is the one meant.
    if (!NaPaginaCadastro()) carregaSelecionado();
    // A false result means nothing was deleted, so the page, the list and the tabs are left
    // exactly as they are.
    if (!cliente_comum::ExcluiCliente(this, *DsPrinc(), IDUsuario, cad_cliente_buffet::kPendenciasExclusao)) return;
    bTela_Sofreu_Alteracoes = true;
    // The list is read again: the deleted client leaves it.
    reabre(cons_ && cons_->Active() ? cons_ : nullptr, QStringLiteral("Localiza Cliente"));
    // The register page has no client left to show, so the form returns to the list. The count
    // follows the new reading of the list above and so no longer includes the deleted client.
    MostraPaginaConsulta();
    mostraSomenteCadastro(false);
    atualizaQuantidade();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

// ------------------------------------------------------------------ view, navigation, pages

void TfCadCliente_Buffet::ac_visualizarExecute()
{
    if (!NaPaginaCadastro() && consultaVazia()) {
        cliente_comum::AvisoNenhumVisualizar();
        return;
    }
    TfCadTabela::ac_visualizarExecute();
    // The base decides whether the register page opens, so the record is loaded only once that
    // page is really showing.
    if (NaPaginaCadastro()) {
        carregaSelecionado();
        PageControlCliente->setCurrentIndex(tabCadastro);
    }
}

void TfCadCliente_Buffet::GridDblClick()
{
    // Goes through the action and not straight to the method, so a double click obeys the same
    // enabled state as the button.
    if (ac_visualizar->isEnabled()) ac_visualizar->trigger();
}

// Moves in the list and then brings the record along. On the tab "Filhos", for example, Next moves
// cons_ one row, the new client is loaded into cdsCliente and the children are read for it. The
// order matters because the panels take their client from the record. With an empty list nothing
// moves.
void TfCadCliente_Buffet::navega(void (TClientDataSet::*mover)())
{
    if (consultaVazia()) return;
    (cons_->*mover)();
    carregaSelecionado();
    AtualizaHistorico(PageControlCliente->currentIndex(), true);
}

void TfCadCliente_Buffet::ac_nav_primeiroExecute() { TfCadTabela::ac_nav_primeiroExecute(); navega(&TClientDataSet::First); }
void TfCadCliente_Buffet::ac_nav_anteriorExecute() { TfCadTabela::ac_nav_anteriorExecute(); navega(&TClientDataSet::Prior); }
void TfCadCliente_Buffet::ac_nav_proximoExecute() { TfCadTabela::ac_nav_proximoExecute(); navega(&TClientDataSet::Next); }
void TfCadCliente_Buffet::ac_nav_ultimoExecute() { TfCadTabela::ac_nav_ultimoExecute(); navega(&TClientDataSet::Last); }

void TfCadCliente_Buffet::pagCadastroShow()
{
    TfCadTabela::pagCadastroShow();
    BarraFerramentas->setVisible(true);
    // Each time the page opens it starts on the first tab, whichever one was left open for the
    // previous client.
    PageControlCliente->setCurrentIndex(tabCadastro);
}

void TfCadCliente_Buffet::PageControlClienteChange(int index)
{
    const bool cadastro = index == tabCadastro || index == tabDadosAdicionais;
    AcoesDasAbasDeHistorico(*this, cadastro);
    // The record tabs are bound to the dataset and need no loading; a history tab is read each
    // time the user opens it.
    if (!cadastro) AtualizaHistorico(index);
    // A new client's residential address fills the blocks still empty as soon as they show.
    if (index == tabDadosAdicionais && DsPrinc()->State() == TDataSetState::dsInsert) {
        // Pending text is written first so that an address typed a moment ago is the one copied.
        // Only dsInsert gets here, so opening the tab while altering a client fills nothing.
        // ac_salvarExecute makes the same copy for users who never open this tab.
        GravaPendentes();
        copiasDeNovoCliente();
    }
}

// ------------------------------------------------------------------ analysis and prints

void TfCadCliente_Buffet::bbAnalisarClienteClick() { cliente_comum::AnalisaCliente(this, cons_); }

void TfCadCliente_Buffet::ac_imprimirExecute()
{
    // Calls TfFormBase directly and skips the TfCadTabela step, since this form chooses its own
    // prints according to the page that is showing.
    TfFormBase::ac_imprimirExecute();
    cliente_comum::Imprime(this, NaPaginaCadastro(), cons_, *DsPrinc());
}

// ------------------------------------------------------------------ address copies

void TfCadCliente_Buffet::copiaEndereco(const QString& de, const QString& para)
{
    // Outside an inclusion or alteration the buttons have no effect. The arguments are column
    // suffixes: without a source suffix and with "_COBR" as target, ENDERECO is the source for
    // ENDERECO_COBR. Pending text is written first so that the copy takes what is on the screen.
    if (!EmEdicaoDataSet(DsPrinc())) return;
    GravaPendentes();
    cliente_comum::CopiaEndereco(*DsPrinc(), de, para);
}

void TfCadCliente_Buffet::copiasDeNovoCliente()
{
    // The blocks to fill are found once, before the first copy, so an address copied in this loop
    // does not change the choice. Blocks that already have an address are left alone.
    for (const QString& bloco : cliente_comum::BlocosSemEndereco(*DsPrinc())) copiaEndereco(QString(), bloco);
}

void TfCadCliente_Buffet::btClonarResidencialComercialClick() { copiaEndereco(QString(), QStringLiteral("_COMERC")); }
void TfCadCliente_Buffet::btClonarResidencialCobrancaClick() { copiaEndereco(QString(), QStringLiteral("_COBR")); }
void TfCadCliente_Buffet::btClonarComercialCobrancaClick() { copiaEndereco(QStringLiteral("_COMERC"), QStringLiteral("_COBR")); }

// ------------------------------------------------------------------ field exits

bool TfCadCliente_Buffet::edtCPFExit()
{
    // A client already registered with the CPF is told and keeps the focus on the field.
    return cliente_comum::DocumentoExit(edtCPF, *DsPrinc(), false, true, true, &conferindoCPF_);
}

bool TfCadCliente_Buffet::edtCPFConjugeExit()
{
    // The switches that edtCPFExit turns on are off here and no member flag is passed: the search
    // for a client already registered concerns only the client's own CPF.
    return cliente_comum::DocumentoExit(edtCPFConjuge, *DsPrinc(), false, false, false, nullptr);
}

bool TfCadCliente_Buffet::edtDataExit(TDBEdit* edit) { return cliente_comum::DataExit(edit); }

void TfCadCliente_Buffet::ufDoMunicipio(const QString& sufixo) { cliente_comum::UfDoMunicipio(*DsPrinc(), sufixo); }

bool TfCadCliente_Buffet::MunicipioResidencialExit()
{
    TClientDataSet& ds = *DsPrinc();
    // While the client is only being viewed there is nothing to derive or refuse, so the exit is
    // accepted and the dataset is not written.
    if (!EmEdicaoDataSet(&ds)) return true;
    ufDoMunicipio(QString());
    // The state is checked after it was derived from the municipality, so the value judged is the
    // new one and not the one from before the choice.
    return cliente_comum::UfValida(ds.FieldByName(QStringLiteral("UF")).AsString().trimmed(), edtUF);
}

bool TfCadCliente_Buffet::MunicipioBlocoExit(const QString& sufixo)
{
    // The commercial and billing blocks take the state of their own municipality.
    if (!EmEdicaoDataSet(DsPrinc())) return true;
    // Only derives the state. Unlike the residential address it is not checked here, so this exit
    // accepts every choice.
    ufDoMunicipio(sufixo);
    return true;
}

// ------------------------------------------------------------------ "Agenda Buffet" and "Pedidos/Contratos"

namespace cad_cliente_buffet {

// The non-modal message window shown while a list is read.
struct JanelaPesquisa {
    // The window shows as soon as the object exists and hides when it goes out of scope, so it
    // also disappears if the query throws. Callers put it in an inner block that ends right after
    // the reading.
    JanelaPesquisa(QWidget* owner, const QString& texto) : janela(owner)
    {
        janela.lblMensagem->setText(texto);
        janela.sLabelVias->setText(QStringLiteral("Pesquisando..."));
        janela.Show();
    }
    ~JanelaPesquisa() { janela.hide(); }
    TfrmMensagem janela;
};

// Builds the period line that the agenda and order tabs share and returns the new controls through
// the pointer references. The layout has no parent yet: the caller must add it to its own, which
// then owns it, and must connect the button.
QHBoxLayout* linhaPeriodo(QWidget* pagina, QDateEdit*& ini, QDateEdit*& fim, QPushButton*& filtrar, const char* nomeIni,
                          const char* nomeFim, const char* nomeFiltrar)
{
    auto* h = new QHBoxLayout;
    ini = historico_cliente::Periodo(pagina, nomeIni);
    fim = historico_cliente::Periodo(pagina, nomeFim);
    filtrar = historico_cliente::Botao(pagina, nomeFiltrar, QStringLiteral("Filtrar"));
    h->addWidget(new QLabel(QStringLiteral("Período de :"), pagina));
    h->addWidget(ini);
    h->addWidget(new QLabel(QStringLiteral("à"), pagina));
    h->addWidget(fim);
    h->addWidget(filtrar);
    h->addStretch();
    return h;
}

}  // namespace cad_cliente_buffet

void TfCadCliente_Buffet::montaAgenda(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    v->addLayout(linhaPeriodo(pagina, dtpAgendaInicio, dtpAgendaFim, btnFiltrarAgenda, "dtpAgendaInicio", "dtpAgendaFim",
                              "btnFiltrarAgenda"));
    CartoesAgenda = new TCartoesAgenda(pagina);
    v->addWidget(CartoesAgenda, 1);
    v->addStretch();
    // Building the tab reads nothing; the cards are loaded when the tab is opened, on navigation
    // and by this button.
    connect(btnFiltrarAgenda, &QPushButton::clicked, this, [this] { RunHandler([this] { btnFiltrarAgendaClick(); }); });
}

void TfCadCliente_Buffet::montaPedidos(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    v->addLayout(linhaPeriodo(pagina, dtpPedidoInicio, dtpPedidoFim, btnFiltrarPedidos, "dtpPedidoInicio", "dtpPedidoFim",
                              "btnFiltrarPedidos"));
    // The grid shows a dataset of the events module, not one of this form. CarregaPedidos refills
    // it and TotalizaPedidos adds up whatever it holds.
    GridPedidos = historico_cliente::Grade(pagina, "GridPedidos", EventosClient().cdsConsulta_Buffet_Inf_Pedido);
    v->addWidget(GridPedidos, 1);
    auto* t = new QGridLayout;
    auto rotulo = [&](int l, int c, const char* nome) {
        auto* x = new QLabel(pagina);
        x->setObjectName(QString::fromLatin1(nome));
        t->addWidget(x, l, c);
        return x;
    };
    // Row 0 holds the totals of closed orders and row 1 those not yet closed; the report button
    // beside them spans both.
    lblQtdPedidos = rotulo(0, 0, "lblQtdPedidos");
    lblTotalBruto = rotulo(0, 1, "lblTotalBruto");
    lblTotalLiquido = rotulo(0, 2, "lblTotalLiquido");
    lblQtdPedidosNaoFechados = rotulo(1, 0, "lblQtdPedidosNaoFechados");
    lblTotalBrutoNaoFechados = rotulo(1, 1, "lblTotalBrutoNaoFechados");
    lblTotalLiquidoNaoFechados = rotulo(1, 2, "lblTotalLiquidoNaoFechados");
    btnRelPedidos = historico_cliente::Botao(pagina, "btnRelPedidos", QStringLiteral("Relatório Resumido no Período"));
    t->addWidget(btnRelPedidos, 0, 3, 2, 1);
    v->addLayout(t);
    // Gives the labels their captions and figures now, so they are not blank before the first
    // load.
    TotalizaPedidos();
    connect(btnFiltrarPedidos, &QPushButton::clicked, this, [this] { RunHandler([this] { btnFiltrarPedidosClick(); }); });
    connect(btnRelPedidos, &QPushButton::clicked, this, [this] { RunHandler([this] { btnRelPedidosClick(); }); });
}

bool TfCadCliente_Buffet::CarregaAgenda()
{
    TDM_Eventos_Client& ev = EventosClient();
    bool achou = false;
    {
        // The inner block ends before the cards are drawn, so the waiting window is gone by then.
        // The flag lives outside it because it is also the return value.
        JanelaPesquisa janela(this, QStringLiteral("Aguarde... Selecionando dados da agenda."));
        achou = ev.Selecionar_Consulta_Agendamento_Resumo(
            dtpAgendaInicio->date(), dtpAgendaFim->date(),
            SqlFragment(QStringLiteral(" and EA.ID_EMPRESA = ? and EA.ID_CLIENTE = ?"), {DMClient->idEmpresa_DM, PainelFilhos->IdCliente()}),
            QStringLiteral(" Order By EA.data DESC,EA.horario_inicio"));
    }
    // Runs even when nothing was found, so the cards of the previous client or period do not stay
    // on the screen.
    CartoesAgenda->Mostra(ev.cdsConsulta_Agendamento_Resumo);
    return achou;
}

void TfCadCliente_Buffet::btnFiltrarAgendaClick()
{
    // Only the button reports an empty result. Opening the tab or moving between clients loads the
    // agenda without a message, which would otherwise interrupt each step.
    if (!CarregaAgenda()) historico_cliente::Aviso(QStringLiteral("Nenhum registro foi localizado."));
}

bool TfCadCliente_Buffet::CarregaPedidos()
{
    TDM_Eventos_Client& ev = EventosClient();
    bool achou = false;
    {
        JanelaPesquisa janela(this, QStringLiteral("Aguarde... Selecionando Orçamentos/Contratos."));
        // The period filters by the date of the event, BIP.DATA_EVENTO, and not by the date of the
        // order, which the grid shows in a column of its own.
        achou = ev.Consulta_Buffet_Inf_Periodo(
            QStringLiteral("BIP.DATA_EVENTO"), dtpPedidoInicio->date(), dtpPedidoFim->date(),
            SqlFragment(QStringLiteral(" and BIP.ID_EMPRESA = ? and BIP.ID_CLIENTE = ?"), {DMClient->idEmpresa_DM, PainelFilhos->IdCliente()}),
            true);
    }
    historico_cliente::Colunas(GridPedidos, ev.cdsConsulta_Buffet_Inf_Pedido,
                               {{"PED_ID", "ID"}, {"PED_DATA", "Data"}, {"PED_DATA_EVENTO", "Data Evento"}, {"xDiaSemana", "Dia"},
                                {"PED_HORAIO_I", "Horário"}, {"NOME", "Cliente"}, {"NOMEVENDEDOR", "Vendedor(a)"},
                                {"xTotalLiquido", "Total Liquido"}, {"xStatus_Pedido", "Status"}});
    // The totals come from the rows just read, so they are renewed here and cover the same client
    // and period as the grid.
    TotalizaPedidos();
    return achou;
}

void TfCadCliente_Buffet::TotalizaPedidos()
{
    // Splits the orders by status in one pass. Two "F" orders of 1000 gross and 900 net and of 500
    // and 500, with one "A" of 800 and 750, give 2 orders with 1500 and 1400 on the first line and
    // 1 with 800 and 750 on the second. An order with any other status enters neither line.
    TClientDataSet* ds = EventosClient().cdsConsulta_Buffet_Inf_Pedido;
    int fechados = 0, abertos = 0;
    Money bruto, liquido, brutoAbertos, liquidoAbertos;
    if (!historico_cliente::Vazio(ds)) {
        // The loop walks the dataset the grid is showing, so the current row is kept by this
        // object and put back when the block ends.
        TPosicaoPreservada posicao(*ds);
        // A missing column or a null amount counts as zero, so one incomplete order does not stop
        // the sum.
        auto valor = [ds](const char* c) {
            TField* f = ds->FindField(QString::fromLatin1(c));
            return f && !f->IsNull() ? f->AsMoney() : Money();
        };
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // The status is trimmed before the comparison, so padding blanks in the column do not
            // make an order miss both groups.
            const QString status = ds->FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed();
            if (status == QLatin1String("F")) {
                ++fechados;
                bruto += valor("PED_TOTALBRUTO");
                liquido += valor("PED_TOTALLIQUIDO");
            } else if (status == QLatin1String("A")) {
                ++abertos;
                brutoAbertos += valor("PED_TOTALBRUTO");
                liquidoAbertos += valor("PED_TOTALLIQUIDO");
            }
        }
    }
    const QString m = QStringLiteral("R$ #,##0.00");
    // The texts are written outside the test for rows, so an empty result shows zeros and not the
    // figures of the client seen before.
    lblQtdPedidos->setText(QStringLiteral("Quantidade de Pedidos : ") + QString::number(fechados));
    lblTotalBruto->setText(QStringLiteral("Total Geral Bruto : ") + FormatCurr(m, bruto));
    lblTotalLiquido->setText(QStringLiteral("Total Geral Liquido : ") + FormatCurr(m, liquido));
    lblQtdPedidosNaoFechados->setText(QStringLiteral("Quantidade de Pedidos Não Fechados : ") + QString::number(abertos));
    lblTotalBrutoNaoFechados->setText(QStringLiteral("Total Geral Bruto Não Fechados : ") + FormatCurr(m, brutoAbertos));
    lblTotalLiquidoNaoFechados->setText(QStringLiteral("Total Geral Liquido Não Fechados : ") + FormatCurr(m, liquidoAbertos));
}

void TfCadCliente_Buffet::btnFiltrarPedidosClick()
{
    // As with the agenda, only a search the user asks for reports that nothing was found.
    if (!CarregaPedidos()) historico_cliente::Aviso(QStringLiteral("Nenhum registro foi localizado."));
}

void TfCadCliente_Buffet::btnRelPedidosClick() { historico_cliente::Aviso(QStringLiteral("Relatório em construção...")); }
