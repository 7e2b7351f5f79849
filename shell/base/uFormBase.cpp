/*
 * The base of the registration forms: a query page with search and grid, a register page with the
 * data fields, and the actions that insert, change, delete, save, cancel and export. SetDsPrinc
 * ties the form to one dataset, whose state then drives which actions are enabled. FormShow opens
 * that dataset, fills the search fields and reads the user's rights. Saving and deleting write the
 * row, its dependents and its audit row in one transaction where there is a provider, and keep a
 * snapshot of the change log to put the row back when a step fails. AddCampo needs the dataset, so
 * SetDsPrinc comes first.
 */
#include "shell/base/uFormBase.h"
#include "shell/base/uFormBaseConsulta.h"

#include "shell/base/FimDeFormulario.h"
#include "shell/base/GridExport.h"
#include "data/ExclusaoAuditada.h"
#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetProvider.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"

#include <optional>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position in this list is the meaning: bbLocalizarClick reads 0 to 4 as the operators of its
// ops table, 5 as "contains" and the last one as "begins with". A new entry or another order has
// to be matched there.
const char* kTiposConsulta[] = {
    "igual", "maior", "maior ou igual", "menor", "menor ou igual",
    "que contenha a(s) palavra(s)", "que inicie com a(s) palavra(s)",
};

// The search text as the literal the filter message shows (quotes doubled).
QString literal(const QString& s) { return '\'' + QString(s).replace('\'', QStringLiteral("''")) + '\''; }

bool campoDeTexto(TFieldType t) { return t == TFieldType::ftString; }

// The field the quick positioning looks in: `ID` where the dataset has one, else the
// first whole-number key field of its table (`PKIDPERFIL`, `PKIDUSUARIO`, ...).
QString campoIdentificador(TClientDataSet& ds)
{
    if (ds.FindField(QStringLiteral("ID"))) return QStringLiteral("ID");
    if (!ds.Provider()) return QString();
    try {
        // A key that is not a whole number is passed over, since sbFiltraIDClick searches with an
        // int. If the keys cannot be read, the result is an empty name and that search reports
        // nothing found.
        for (const QString& k : ds.Provider()->KeyFields(ds)) {
            TField* f = ds.FindField(k);
            if (f && (f->DataType() == TFieldType::ftInteger || f->DataType() == TFieldType::ftLargeint)) return f->FieldName();
        }
    } catch (const EKorva&) {
    }
    return QString();
}

} // namespace

// Sorts the grid's dataset by the clicked column and goes to the first row. Does nothing without a
// grid, without a dataset model, or while the dataset is closed.
void OrdenaGridPorTitulo(QTableView* grid, int column, bool bringToFront)
{
    auto* model = grid ? qobject_cast<TDataSetTableModel*>(grid->model()) : nullptr;
    if (!model) return;
    TClientDataSet* ds = model->DataSet();
    const int f = model->FieldIndexOfColumn(column);
    if (!ds || f < 0 || !ds->Active()) return;
    TField& field = ds->Fields(f);
    const QString title = field.DisplayLabel();
    auto refuse = [&] {
        if (bringToFront) BringApplicationToFront();
        ShowMessage(QStringLiteral("Não é permitido ordernar pelo campo ") + title + '.');
    };
    // A calculated field is refused before any sort is tried; a field the dataset itself rejects
    // ends in the same message through the catch below.
    if (field.Calculated()) { refuse(); return; }
    try {
        const QString name = field.FieldName();
        // For a field Nome, the first click sets the index "Nome". The second finds that name in
        // use and sets "NOME DESC". On the third the index no longer equals the plain name, so the
        // order is ascending again.
        if (ds->IndexFieldNames().compare(name, Qt::CaseInsensitive) != 0) ds->SetIndexFieldNames(name);
        else ds->SetIndexFieldNames(name.toUpper() + QStringLiteral(" DESC"));
        ds->First();
    } catch (const EKorva&) {
        refuse();
    }
}

// ------------------------------------------------------------------ creation

TfFormBase::TfFormBase(QWidget* parent) : QWidget(parent)
{
    ArmaDatasDigitadas();
    setObjectName(QStringLiteral("fFormBase"));
    buildUi();
    // Has to follow buildUi, as it sets the state of widgets created there.
    FormCreate();
}

TfFormBase::~TfFormBase()
{
    SilenciaFormularioEmDestruicao(this);
    // Cut while the form is still whole, so that a dataset signal raised during the rest of the
    // destruction cannot call AtualizaAcoes on widgets being deleted.
    for (auto& c : dsConnections_) disconnect(c);
}

QAction* TfFormBase::makeAction(const char* name, const QString& caption, const QString& hint, int key)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) { a->setToolTip(hint); a->setStatusTip(hint); }
    // The shortcut works while the focus is in the form or in one of its children, so two open
    // forms can both use F1. Key 0 leaves the action without a shortcut.
    if (key) { a->setShortcut(QKeySequence(key)); a->setShortcutContext(Qt::WidgetWithChildrenShortcut); }
    addAction(a);
    return a;
}

void TfFormBase::bindAction(QAction* a, void (TfFormBase::*handler)())
{
    connect(a, &QAction::triggered, this, [this, handler] {
        // The handler may close and destroy the form, as Sair can; the guarded pointer then
        // becomes null and the update is skipped.
        QPointer<TfFormBase> self(this);
        RunHandler([this, handler] { (this->*handler)(); });
        if (self) self->AtualizaAcoes();
    });
}

void TfFormBase::buildUi()
{
    ac_incluir = makeAction("ac_incluir", QStringLiteral("&Incluir"), QStringLiteral("Incluir novo registro ( Tecla de Atalho - F1 )"), Qt::Key_F1);
    ac_alterar = makeAction("ac_alterar", QStringLiteral("&Alterar"), QStringLiteral("Alterar registro selecionado  ( Tecla de Atalho - F2 )"), Qt::Key_F2);
    ac_excluir = makeAction("ac_excluir", QStringLiteral("&Excluir"), QStringLiteral("Excluir registro selecionado  ( Tecla de Atalho - F3 )"), Qt::Key_F3);
    ac_visualizar = makeAction("ac_visualizar", QStringLiteral("&Visualizar"), QStringLiteral("Visualizar registro selecionado  ( Tecla de Atalho - F4 )"), Qt::Key_F4);
    ac_cancelar = makeAction("ac_cancelar", QStringLiteral("&Cancelar"), QStringLiteral("Cancelar Alterações  ( Tecla de Atalho - F5 )"), Qt::Key_F5);
    ac_salvar = makeAction("ac_salvar", QStringLiteral("&Salvar"), QStringLiteral("Salvar Alterações  ( Tecla de Atalho - F6 )"), Qt::Key_F6);
    ac_sair = makeAction("ac_sair", QStringLiteral("Sai&r"), QStringLiteral("Sair da Tela Atual"), Qt::Key_Escape);
    ac_imprimir = makeAction("ac_imprimir", QStringLiteral("I&mprimir"), QStringLiteral("Imprimir dados da tela"));
    ac_exportacao = makeAction("ac_exportacao", QStringLiteral("E&xportação"), QStringLiteral("Exporta registros para doc's office"));
    ac_nav_primeiro = makeAction("ac_nav_primeiro", QStringLiteral("Primeiro"), QStringLiteral("Primerio registro"));
    ac_nav_anterior = makeAction("ac_nav_anterior", QStringLiteral("Anterior"), QStringLiteral("Registro anterior"));
    ac_nav_proximo = makeAction("ac_nav_proximo", QStringLiteral("Próximo"), QStringLiteral("Próximo registro"));
    ac_nav_ultimo = makeAction("ac_nav_ultimo", QStringLiteral("Último"), QStringLiteral("Último registro"));
    ac_nav_proximacarga = makeAction("ac_nav_proximacarga", QStringLiteral("Proxima Carga"), QString());
    ac_nav_cargaanterior = makeAction("ac_nav_cargaanterior", QStringLiteral("Carga anterior"), QString());

    bindAction(ac_incluir, &TfFormBase::ac_incluirExecute);
    bindAction(ac_alterar, &TfFormBase::ac_alterarExecute);
    bindAction(ac_excluir, &TfFormBase::ac_excluirExecute);
    bindAction(ac_visualizar, &TfFormBase::ac_visualizarExecute);
    bindAction(ac_cancelar, &TfFormBase::ac_cancelarExecute);
    bindAction(ac_salvar, &TfFormBase::ac_salvarExecute);
    bindAction(ac_sair, &TfFormBase::ac_sairExecute);
    bindAction(ac_imprimir, &TfFormBase::ac_imprimirExecute);
    bindAction(ac_exportacao, &TfFormBase::ac_exportacaoExecute);
    bindAction(ac_nav_primeiro, &TfFormBase::ac_nav_primeiroExecute);
    bindAction(ac_nav_anterior, &TfFormBase::ac_nav_anteriorExecute);
    bindAction(ac_nav_proximo, &TfFormBase::ac_nav_proximoExecute);
    bindAction(ac_nav_ultimo, &TfFormBase::ac_nav_ultimoExecute);
    bindAction(ac_nav_proximacarga, &TfFormBase::ac_nav_proximacargaExecute);
    bindAction(ac_nav_cargaanterior, &TfFormBase::ac_nav_cargaanteriorExecute);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    BarraFerramentas = new QToolBar(this);
    BarraFerramentas->setObjectName(QStringLiteral("BarraFerramentas"));
    BarraFerramentas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {ac_incluir, ac_alterar, ac_excluir, ac_visualizar, ac_cancelar, ac_salvar, ac_imprimir, ac_exportacao})
        BarraFerramentas->addAction(a);
    BarraFerramentas->addSeparator();
    // Same order as the four navigation actions in the loop below, which takes the icons by a
    // running index.
    const QStyle::StandardPixmap navIcons[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                               QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    int i = 0;
    for (QAction* a : {ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo}) {
        a->setIcon(style()->standardIcon(navIcons[i++]));
        BarraFerramentas->addAction(a);
        if (auto* b = qobject_cast<QToolButton*>(BarraFerramentas->widgetForAction(a))) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    BarraFerramentas->addSeparator();
    BarraFerramentas->addAction(ac_sair);
    root->addWidget(BarraFerramentas);

    Paginas = new QStackedWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    pagCadastro = new QWidget(Paginas);
    pagCadastro->setObjectName(QStringLiteral("pagCadastro"));
    pagConsulta = new QWidget(Paginas);
    pagConsulta->setObjectName(QStringLiteral("pagConsulta"));
    Paginas->addWidget(pagCadastro);
    Paginas->addWidget(pagConsulta);
    root->addWidget(Paginas, 1);

    // Register page: the data group and the optional extra tabs.
    auto* cad = new QVBoxLayout(pagCadastro);
    GroupBox1 = new QGroupBox(QStringLiteral("  Dados do  "), pagCadastro);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1Layout = new QFormLayout(GroupBox1);
    cad->addWidget(GroupBox1);
    PaginaExtra = new QTabWidget(pagCadastro);
    PaginaExtra->setObjectName(QStringLiteral("PaginaExtra"));
    tshCadastroExtra = new QWidget(PaginaExtra);
    tshCadastroExtra->setObjectName(QStringLiteral("tshCadastroExtra"));
    tshHistorio = new QWidget(PaginaExtra);
    tshHistorio->setObjectName(QStringLiteral("tshHistorio"));
    PaginaExtra->addTab(tshCadastroExtra, QStringLiteral("Cadastro"));
    PaginaExtra->addTab(tshHistorio, QStringLiteral("Histórico"));
    // Hidden until ac_visualizarExecute or a derived form shows it.
    PaginaExtra->setVisible(false);
    cad->addWidget(PaginaExtra, 1);
    cad->addStretch();

    // Query page: the search, the quick positioning and the grid.
    auto* con = new QVBoxLayout(pagConsulta);
    auto* busca = new QHBoxLayout;
    cbxCampos = new QComboBox(pagConsulta);
    cbxCampos->setObjectName(QStringLiteral("cbxCampos"));
    cboxTipoConsulta = new QComboBox(pagConsulta);
    cboxTipoConsulta->setObjectName(QStringLiteral("cboxTipoConsulta"));
    for (const char* t : kTiposConsulta) cboxTipoConsulta->addItem(QString::fromUtf8(t));
    // Position 5 of the list above, "que contenha a(s) palavra(s)", is the starting choice.
    cboxTipoConsulta->setCurrentIndex(5);
    edtPesquisa = new QLineEdit(pagConsulta);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText sends the cursor to the end, so its position is kept and put back; otherwise
        // typing in the middle of a word would jump. setText does not emit textEdited, so this
        // does not call itself.
        const int pos = edtPesquisa->cursorPosition();
        const QString up = t.toUpper();
        if (up != t) { edtPesquisa->setText(up); edtPesquisa->setCursorPosition(pos); }
    });
    // The search box takes no more than the chosen field holds (when the list is this form's
    // own list of fields: a derived form may fill it with searches of its own).
    edtPesquisa->setMaxLength(kTamanhoMaximoPesquisa);
    // Position 0 is the blank entry and -1 comes while the list is cleared; both give the general
    // limit. A text field of size 40 limits the box to 40 characters, unless the general limit is
    // lower.
    connect(cbxCampos, &QComboBox::currentIndexChanged, this, [this](int pos) {
        int tamanho = kTamanhoMaximoPesquisa;
        if (ds_ && pos > 0 && pos < int(camposPesquisa_.size()) && camposPesquisa_[size_t(pos)] >= 0
            && camposPesquisa_[size_t(pos)] < ds_->FieldCount()) {
            const TField& f = ds_->Fields(camposPesquisa_[size_t(pos)]);
            if (cbxCampos->itemText(pos) == f.DisplayLabel() && f.DataType() == TFieldType::ftString && f.Size() > 0)
                tamanho = std::min(f.Size(), kTamanhoMaximoPesquisa);
        }
        edtPesquisa->setMaxLength(tamanho);
    });
    bbLocalizar = new QPushButton(QStringLiteral("&Localizar"), pagConsulta);
    bbLocalizar->setObjectName(QStringLiteral("bbLocalizar"));
    busca->addWidget(cbxCampos);
    busca->addWidget(cboxTipoConsulta);
    busca->addWidget(edtPesquisa, 1);
    busca->addWidget(bbLocalizar);
    con->addLayout(busca);

    auto* linha = new QHBoxLayout;
    lblFiltro = new QPushButton(QStringLiteral("Localizar todos"), pagConsulta);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    lblFiltro->setFlat(true);
    LProximoPacote = new QPushButton(QStringLiteral("Próximo pacote"), pagConsulta);
    LProximoPacote->setObjectName(QStringLiteral("LProximoPacote"));
    LProximoPacote->setFlat(true);
    sbRefresh = new QToolButton(pagConsulta);
    sbRefresh->setObjectName(QStringLiteral("sbRefresh"));
    sbRefresh->setText(QStringLiteral("Atualizar Info.Tela"));
    painelConsRapida = new QFrame(pagConsulta);
    painelConsRapida->setObjectName(QStringLiteral("painelConsRapida"));
    auto* rap = new QHBoxLayout(painelConsRapida);
    rap->setContentsMargins(0, 0, 0, 0);
    rap->addWidget(new QLabel(QStringLiteral("Filtro rápido ID :"), painelConsRapida));
    edtFiltroID = new QLineEdit(painelConsRapida);
    edtFiltroID->setObjectName(QStringLiteral("edtFiltroID"));
    sbFiltraID = new QToolButton(painelConsRapida);
    sbFiltraID->setObjectName(QStringLiteral("sbFiltraID"));
    sbFiltraID->setText(QStringLiteral("Filtrar"));
    rap->addWidget(edtFiltroID);
    rap->addWidget(sbFiltraID);
    linha->addWidget(lblFiltro);
    linha->addWidget(LProximoPacote);
    linha->addWidget(sbRefresh);
    linha->addStretch();
    linha->addWidget(painelConsRapida);
    con->addLayout(linha);

    Grid = new QTableView(pagConsulta);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setDefaultSectionSize(22);
    con->addWidget(Grid, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    panel0_ = new QLabel(StatusBar);
    panel0_->setMinimumWidth(550);
    panel1_ = new QLabel(StatusBar);
    panel1_->setMinimumWidth(100);
    StatusBar->addWidget(panel0_);
    StatusBar->addWidget(panel1_, 1);
    root->addWidget(StatusBar);

    PopupMenuExportar = new QMenu(this);
    PopupMenuExportar->setObjectName(QStringLiteral("PopupMenuExportar"));
    mnExportarWord = PopupMenuExportar->addAction(QStringLiteral("Para Word"));
    mnExportarExcel = PopupMenuExportar->addAction(QStringLiteral("Para Excel"));
    mnExportarXML = PopupMenuExportar->addAction(QStringLiteral("Para XML"));
    mnExportarCSV = PopupMenuExportar->addAction(QStringLiteral("Para CSV"));
    mnExportarHTML = PopupMenuExportar->addAction(QStringLiteral("Para HTML"));
    // Pairs each menu entry with the format ExportarPara is to write.
    const std::pair<QAction*, TTipoExportacao> menus[] = {
        {mnExportarWord, TTipoExportacao::Word}, {mnExportarExcel, TTipoExportacao::Excel},
        {mnExportarXML, TTipoExportacao::XML}, {mnExportarCSV, TTipoExportacao::CSV}, {mnExportarHTML, TTipoExportacao::HTML}};
    for (const auto& [a, kind] : menus) {
        // kind is a structured binding, which a lambda cannot capture before C++20, so a plain
        // copy is captured.
        const TTipoExportacao k = kind;
        connect(a, &QAction::triggered, this, [this, k] { RunHandler([this, k] { ExportarPara(k); }); });
    }

    // The counterpart of bindAction for buttons and the grid: it returns a slot that runs the
    // handler and then refreshes the actions if the form still exists. The pointer h is captured
    // by value, as the slot outlives this call.
    auto run = [this](void (TfFormBase::*h)()) {
        return [this, h] {
            QPointer<TfFormBase> self(this);
            RunHandler([this, h] { (this->*h)(); });
            if (self) self->AtualizaAcoes();
        };
    };
    connect(bbLocalizar, &QPushButton::clicked, this, run(&TfFormBase::bbLocalizarClick));
    connect(lblFiltro, &QPushButton::clicked, this, run(&TfFormBase::lblFiltroClick));
    connect(LProximoPacote, &QPushButton::clicked, this, run(&TfFormBase::LProximoPacoteClick));
    connect(sbRefresh, &QToolButton::clicked, this, run(&TfFormBase::sbRefreshClick));
    connect(sbFiltraID, &QToolButton::clicked, this, run(&TfFormBase::sbFiltraIDClick));
    connect(edtFiltroID, &QLineEdit::returnPressed, this, run(&TfFormBase::sbFiltraIDClick));
    connect(Grid, &QTableView::doubleClicked, this, run(&TfFormBase::GridDblClick));
}

void TfFormBase::FormCreate()
{
    // The shared connection opens on demand at the first database access.
    sbRefresh->setVisible(false);
    lblFiltro->setVisible(false);
    LProximoPacote->setVisible(false);
    sInseriuAlterou.clear();
    bTela_Sofreu_Alteracoes = false;
    try {
        // If starting the wait fails, it is ended at once and creation goes on. In the normal
        // course it lasts until FormShow ends it.
        if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
    } catch (...) {
        if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()();
    }
    // ExportarPara exports whatever grid this points to, and it starts as the form's own.
    GridExportacao = Grid;
    bNaoAbrirDsPrincipal = false;
    Pacotes = 1;
    Paginas->setCurrentWidget(pagConsulta);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // Without the hook the user fields take the defaults of TUsuarioForm.
    const TUsuarioForm u = FormBaseHooks::Usuario() ? FormBaseHooks::Usuario()() : TUsuarioForm{};
    IDUsuario = u.ID;
    NomeUsuario = u.Nome;
    Usuario_Autoriza_Pagamentos = u.AutorizaPagamentos;
    Usuario_Audita_Caixa = u.AuditaCaixa;
    SetStatusPanel(0, QStringLiteral("Usuário Logado : ") + QString::number(IDUsuario) + QStringLiteral(" - ") + NomeUsuario);
    // The data fields stay locked until an insert or a change opens them.
    habilitaEdicao(false);
    AtualizaAcoes();
}

// ------------------------------------------------------------------ dataset and layout

void TfFormBase::SetDsPrinc(TClientDataSet* ds)
{
    // The connections to the former dataset go first; left in place, they would keep updating this
    // form from a dataset it no longer shows.
    for (auto& c : dsConnections_) disconnect(c);
    dsConnections_.clear();
    ds_ = ds;
    // The grid lets go of the model before it is deleted, and the deletion waits for the event
    // loop.
    if (model_) { Grid->setModel(nullptr); model_->deleteLater(); model_ = nullptr; }
    // A null dataset is allowed: the grid stays without a model and the actions are updated for a
    // form with no data.
    if (!ds_) { AtualizaAcoes(); return; }
    model_ = BindGrid(Grid, ds_);
    // Title clicks follow the form's own sorting rule.
    disconnect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, model_, nullptr);
    // The model is the context object, so this connection ends with it and binding another dataset
    // does not leave a second sort on the same header click.
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, model_, [this](int c) {
        RunHandler([this, c] { GridTitleClick(c); });
    });
    auto update = [this] { AtualizaAcoes(); };
    dsConnections_.push_back(connect(ds_, &TClientDataSet::stateChanged, this, update));
    // After a structure change the titles and hidden columns are applied again, since both are set
    // on the fields and columns of the moment.
    dsConnections_.push_back(connect(ds_, &TClientDataSet::structureChanged, this, [this] {
        GridColunas(gridColumns_);
        AtualizaAcoes();
    }));
    dsConnections_.push_back(connect(ds_, &TClientDataSet::rowsChanged, this, update));
    // The dataset may be destroyed before the form; with ds_ null the tests throughout this class
    // treat the form as having no data.
    dsConnections_.push_back(connect(ds_, &QObject::destroyed, this, [this] { ds_ = nullptr; model_ = nullptr; }));
    GridColunas(gridColumns_);
    AtualizaAcoes();
}

void TfFormBase::TitulosGrade(const QList<QPair<QString, QString>>& titulos)
{
    // The titles are kept as well as applied, so that they can be set before there is a dataset.
    gridTitulos_ = titulos;
    GridColunas(gridColumns_);
}

// Keeps the list of columns and applies it with the titles. An empty list shows all the columns;
// otherwise those not named are hidden, whatever the case of the names. Before there is a dataset
// it just remembers the list, and SetDsPrinc calls it again.
void TfFormBase::GridColunas(const QStringList& fieldNames)
{
    gridColumns_ = fieldNames;
    if (ds_)
        for (const auto& [campo, titulo] : gridTitulos_)
            if (TField* f = ds_->FindField(campo)) f->SetDisplayLabel(titulo);
    if (!model_ || !ds_) return;
    // The labels were changed on the fields directly, so the header is told to read them again.
    // The lower bound of 0 covers a model with no columns.
    if (!gridTitulos_.isEmpty()) model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, model_->columnCount() - 1));
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int f = model_->FieldIndexOfColumn(c);
        const bool show = fieldNames.isEmpty() || (f >= 0 && fieldNames.contains(ds_->Fields(f).FieldName(), Qt::CaseInsensitive));
        Grid->setColumnHidden(c, !show);
    }
    // Comes last, so that the widths fit the new titles.
    Grid->resizeColumnsToContents();
}

TDBEdit* TfFormBase::AddCampo(const QString& fieldName, const QString& label, bool readOnly)
{
    // The edit is bound to the dataset when it is created, so a form that adds fields too early
    // stops here instead of getting an unbound control.
    if (!ds_) throw EKorva(QStringLiteral("%1: o conjunto de dados principal é definido antes dos campos").arg(objectName()));
    auto* e = new TDBEdit(ds_, fieldName, GroupBox1);
    e->setReadOnly(readOnly);
    GroupBox1Layout->addRow(label, e);
    return e;
}

QString TfFormBase::StatusPanel(int i) const
{
    return i == 0 ? panel0_->text() : panel1_->text();
}

void TfFormBase::SetStatusPanel(int i, const QString& text)
{
    (i == 0 ? panel0_ : panel1_)->setText(text);
}

void TfFormBase::AtualizaQuantidadeRegistros()
{
    TClientDataSet* g = ds_;
    // A derived form may show another dataset in the grid; the count then follows what the grid
    // shows. A closed dataset counts as 0.
    if (auto* m = qobject_cast<TDataSetTableModel*>(Grid->model())) g = m->DataSet();
    const int n = g && g->Active() ? g->RecordCount() : 0;
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(n));
}

bool TfFormBase::NaPaginaCadastro() const { return Paginas->currentWidget() == pagCadastro; }

void TfFormBase::MostraPaginaCadastro()
{
    // Compared before the switch, because pagCadastroShow is to run when the page really changes
    // and not when it is already in front.
    const bool changed = Paginas->currentWidget() != pagCadastro;
    Paginas->setCurrentWidget(pagCadastro);
    if (changed) pagCadastroShow();
}

void TfFormBase::MostraPaginaConsulta()
{
    const bool changed = Paginas->currentWidget() != pagConsulta;
    Paginas->setCurrentWidget(pagConsulta);
    if (changed) pagConsultaShow();
}

bool TfFormBase::emEdicao() const
{
    return ds_ && (ds_->State() == TDataSetState::dsEdit || ds_->State() == TDataSetState::dsInsert);
}

// A missing or closed dataset counts as free, so that Incluir stays available: ac_incluirExecute
// opens the dataset itself.
bool TfFormBase::fechadoOuNavegando() const
{
    return !ds_ || !ds_->Active() || ds_->State() == TDataSetState::dsBrowse;
}

void TfFormBase::habilitaEdicao(bool on)
{
    GroupBox1->setEnabled(on);
    tshCadastroExtra->setEnabled(on);
}

void TfFormBase::AtualizaAcoes()
{
    ac_incluirUpdat();
    ac_salvarUpdate();
}

void TfFormBase::ac_incluirUpdat()
{
    // During an insert livre is false and emEdicao true, so the actions set here are off and
    // Cancelar and Salvar are on; once the row is saved the two groups swap. The five registration
    // actions also need the user's right.
    const bool livre = fechadoOuNavegando();
    ac_incluir->setEnabled(livre && NivelIncluir);
    ac_alterar->setEnabled(livre && NivelAlterar);
    ac_excluir->setEnabled(livre && NivelExcluir);
    ac_visualizar->setEnabled(livre && NivelConsultar);
    ac_imprimir->setEnabled(livre && NivelImprimir);
    for (QAction* a : {ac_sair, ac_exportacao, ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo,
                       ac_nav_proximacarga, ac_nav_cargaanterior})
        a->setEnabled(livre);
}

void TfFormBase::ac_salvarUpdate()
{
    const bool editando = emEdicao();
    ac_cancelar->setEnabled(editando);
    ac_salvar->setEnabled(editando);
}

// ------------------------------------------------------------------ show, close, keys

void TfFormBase::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Once each time the form itself is shown (not when a page around it is switched).
    if (!showRan_) {
        // Set before FormShow runs, so that a show event arriving while it works does not start it
        // a second time.
        showRan_ = true;
        RunHandler([this] { FormShow(); });
    }
    AtualizaAcoes();
}

void TfFormBase::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // isHidden is true when the form itself was hidden, not when a parent page was, so coming back
    // to a page does not run FormShow again.
    if (isHidden()) showRan_ = false;
}

void TfFormBase::closeEvent(QCloseEvent* e)
{
    // The clean-up runs before the base class handles the event, while the form still exists.
    RunHandler([this] { FormClose(); });
    QWidget::closeEvent(e);
}

bool TfFormBase::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) RunHandler([this] { FormActivate(); });
    return QWidget::event(e);
}

void TfFormBase::keyPressEvent(QKeyEvent* e)
{
    // Derived forms see the key first, Enter included, and the focus move follows in any case.
    FormKeyDown(e->key());
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves to the next control, as Tab does.
        focusNextChild();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TfFormBase::FormKeyDown(int) {}

void TfFormBase::FormActivate()
{
    BringApplicationToFront();
}

void TfFormBase::FormShow()
{
    bTela_Sofreu_Alteracoes = false;
    // A local object ends the wait on each way out of this method, including an exception from
    // opening the dataset.
    struct EndWait {
        ~EndWait() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); }
    } endWait;
    {
        HourglassCursor cursor;
        if (ds_) {
            ds_->DisableControls();
            // The controls are enabled again by the destructor, so a failed Open cannot leave them
            // frozen.
            struct Enable { TClientDataSet* d; ~Enable() { d->EnableControls(); } } enable{ds_};
            if (!bNaoAbrirDsPrincipal && !ds_->Active()) ds_->Open();
            edtPesquisa->clear();
            cbxCampos->clear();
            camposPesquisa_.clear();
            // The blank entry takes position 0 with index -1, which keeps the combo box and
            // camposPesquisa_ the same length and in step.
            cbxCampos->addItem(QString());
            camposPesquisa_.push_back(-1);
            for (int i = 0; i < ds_->FieldCount(); ++i) {
                TField& f = ds_->Fields(i);
                // Skipped fields make the list positions differ from the field indexes. With ID
                // (integer), NOME, DATA (date) and CIDADE, the combo box holds blank, NOME, CIDADE
                // and camposPesquisa_ holds -1, 1, 3, so position 2 means field 3.
                if (f.FieldKind() != TFieldKind::fkData || !campoDeTexto(f.DataType())) continue;
                cbxCampos->addItem(f.DisplayLabel());
                camposPesquisa_.push_back(i);
            }
            // Starts on the first real field, or on the blank entry when the dataset has no text
            // field.
            cbxCampos->setCurrentIndex(cbxCampos->count() > 1 ? 1 : 0);
        }
    }
    // Read at each showing and followed by AtualizaAcoes, which turns the rights into enabled
    // actions.
    carregaDireitos();
    AtualizaAcoes();

    if (edtPesquisa->isVisible()) edtPesquisa->setFocus();
    AtualizaQuantidadeRegistros();
    BringApplicationToFront();
}

// Takes the rights from the hook, or from a default TDireitosForm when none is set, and hides the
// actions the user may not run. Enabling is left to ac_incluirUpdat, which combines the same
// rights with the dataset's state.
void TfFormBase::carregaDireitos()
{
    // Rights of the form under the action that opened it.
    const TDireitosForm d = FormBaseHooks::Direitos() ? FormBaseHooks::Direitos()(TNameMenuAction) : TDireitosForm{};
    NivelConsultar = d.Consultar;
    NivelImprimir = d.Imprimir;
    NivelIncluir = d.Incluir;
    NivelAlterar = d.Alterar;
    NivelExcluir = d.Excluir;
    // Lets ExigeDireito use these values without asking again.
    direitosLidos_ = true;
    ac_visualizar->setVisible(NivelConsultar);
    ac_incluir->setVisible(NivelIncluir);
    ac_alterar->setVisible(NivelAlterar);
    ac_excluir->setVisible(NivelExcluir);
    ac_imprimir->setVisible(NivelImprimir);
}

void TfFormBase::ExigeDireito(TDireito d)
{
    // An action run before the form was shown (or by the form itself) asks the same rights.
    if (!direitosLidos_) carregaDireitos();
    const bool tem = d == TDireito::Incluir ? NivelIncluir : d == TDireito::Alterar ? NivelAlterar : NivelExcluir;
    // With the right the caller just continues. Without it, the message is followed by Abort,
    // which ends the action: the callers get no result to test.
    if (tem) return;
    const char* oque = d == TDireito::Incluir ? "incluir" : d == TDireito::Alterar ? "alterar" : "excluir";
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nSeu perfil não tem permissão para %1 neste cadastro.").arg(QString::fromLatin1(oque)));
    Abort();
}

void TfFormBase::FormClose()
{
    // DMServer may be null, when there is no connection to close.
    if (DMServer) DMServer->CloseConexao();
    LiberarMemoriaForm();
}

void TfFormBase::FecharFormulario()
{
    // A true answer from the hook means the page was closed there. Inside a dialog it is the
    // dialog that has to close; a form that is a window of its own closes itself.
    if (FormBaseHooks::FechaPagina() && FormBaseHooks::FechaPagina()(this)) return;
    if (!isWindow()) {
        if (auto* dlg = qobject_cast<QDialog*>(window())) { dlg->close(); return; }
    }
    close();
}

// ------------------------------------------------------------------ the actions

void TfFormBase::ac_incluirExecute()
{
    if (!ds_) return;
    ExigeDireito(TDireito::Incluir);
    // An open dataset drops the filter of an earlier search before the new row is added; a closed
    // one is opened.
    if (ds_->Active()) ds_->SetFiltered(false);
    else ds_->Open();
    MostraPaginaCadastro();
    ds_->Insert();
    // Keeps the number in the first field so that cancelling can give it back; 0 means there is
    // none to return.
    idInserido_ = ds_->FieldCount() > 0 ? ds_->Fields(0).AsInteger() : 0;
    sInseriuAlterou = QStringLiteral("I");
    bTela_Sofreu_Alteracoes = true;
    habilitaEdicao(true);
    // isVisible is tested after the page switch, when the tabs can count as visible.
    if (PaginaExtra->isVisible()) PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

void TfFormBase::ac_alterarExecute()
{
    // An empty dataset is reported before the right is asked, so the user hears first that there
    // is nothing to change.
    if (!ds_ || !ds_->Active() || ds_->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro a ser Alterado."));
        return;
    }
    ExigeDireito(TDireito::Alterar);
    // The row enters editing before the page is shown, so if Edit fails the form stays on the
    // query page with its fields locked.
    ds_->Edit();
    sInseriuAlterou = QStringLiteral("A");
    bTela_Sofreu_Alteracoes = true;
    MostraPaginaCadastro();
    habilitaEdicao(true);
    if (PaginaExtra->isVisible()) PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

// Deletes the current row after checking that there is one, that the user has the right and that
// the user confirms. The steps run in order: dependents, the row, its audit row, the commit. A
// refusal at one of them leads to the undo block, which ends in Abort, so the success message is
// reached when all have passed.
void TfFormBase::ac_excluirExecute()
{
    if (!ds_ || !ds_->Active() || ds_->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro a ser Excluido."));
        return;
    }
    ExigeDireito(TDireito::Excluir);
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    // Taken now because the row's values are gone once it is deleted.
    const QString texto = TextoLogExclusao(*ds_);
    // The deletion and its audit row go in one transaction.
    std::optional<TTransacao> transacao;
    if (ds_->Provider() && DMServer) {
        try {
            transacao.emplace(DMServer);
        } catch (const EKorva&) {
            // Deleted without one, as the provider's apply then opens its own.
        }
    }
    // The dependents go before the row itself. A refusal here needs just the rollback, since the
    // dataset has not been touched yet.
    if (!ExcluiDependentes()) {
        if (transacao) transacao->Rollback();
        Abort();
    }
    // The snapshot comes right before Delete, so that restoring it brings the row back on the
    // screen.
    const TClientDataSet::ChangeLogState antes = ds_->SaveChangeLog();
    ds_->Delete();
    // A refused apply: the reconcile handler has told the user.
    bool excluiu = !(ds_->Provider() && !aplicaComoLido(*ds_));
    // Written only after the row's deletion was accepted. Without a provider there is nothing to
    // apply, and the audit alone decides.
    if (excluiu) excluiu = AuditaExclusao(IDUsuario, TabelaLog(*ds_), texto);
    if (excluiu && transacao) {
        try {
            transacao->Commit();
        } catch (const EKorva& e) {
            // A failed commit is handled like a refused deletion and goes through the undo block
            // below.
            excluiu = false;
            TDMClientBase::MostraErroSQL(QStringLiteral("Excluir"), e.message());
        }
    }
    if (!excluiu) {
        // The row stays as it was.
        if (transacao) transacao->Rollback();
        ds_->RestoreChangeLog(antes);
        // One another station changed meanwhile is shown as it now is.
        if (ds_->ChangedElsewhere()) {
            try {
                ds_->RefreshChangedRecord();
            } catch (const EKorva& e) {
                TDMClientBase::MostraErroSQL(QStringLiteral("Excluir"), e.message());
            }
        }
        AtualizaQuantidadeRegistros();
        Abort();
    }
    bTela_Sofreu_Alteracoes = true;
    AtualizaQuantidadeRegistros();
    MostraPaginaConsulta();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

void TfFormBase::ac_visualizarExecute()
{
    // Works as a switch: from the query page it opens the register page, and from the register
    // page it goes back.
    if (!NaPaginaCadastro()) {
        PaginaExtra->setVisible(false);
        MostraPaginaCadastro();
        QApplication::processEvents();
        // The flag is off while the history tab is current for a moment and goes on again after
        // the first tab is back. Code that tests it can tell this pass from the user opening the
        // tab, so the order of these lines matters.
        bExec_OnShow_Historico = false;
        PaginaExtra->setCurrentWidget(tshHistorio);
        QApplication::processEvents();
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
        PaginaExtra->setVisible(true);
        bExec_OnShow_Historico = true;
        QApplication::processEvents();
    } else {
        MostraPaginaConsulta();
    }
    // Viewing does not allow editing, whichever page ends up in front.
    habilitaEdicao(false);
}

QString TfFormBase::PegaCamposAlterados(TClientDataSet* oDataSet)
{
    return oDataSet ? TextoLogCamposAlterados(*oDataSet) : QString();
}

// Saves the row in editing. The controls' values go into the dataset first, then the right is
// checked and the log text composed, then the row is posted and written in a transaction with its
// dependents and audit row. Each failure ends in Abort with the row still there to correct;
// success returns to the query page with the fields locked.
void TfFormBase::ac_salvarExecute()
{
    if (!ds_) return;
    // The connection is closed and asked for again before anything is read or written for this
    // save.
    if (DMServer) { DMServer->CloseConexao(); DMServer->Conexao(); }
    try {
        UpdateRecordOf(this, ds_);
    } catch (const EKorva& e) {
        // A field that refuses what was typed (an amount it cannot hold) says why; the row
        // stays as typed, in editing, and nothing is saved.
        BringApplicationToFront();
        ShowMessage(e.message());
        Abort();
    }
    QString acao, texto;
    // A row whose insert was refused earlier and is being corrected is still an insert.
    const bool novo = ds_->State() == TDataSetState::dsInsert
        || (ds_->State() == TDataSetState::dsEdit && ds_->UpdateStatus() == TUpdateStatus::usInserted);
    // Saved only with the right of what the row is: a new row, or a change.
    if (novo) ExigeDireito(TDireito::Incluir);
    else if (ds_->State() == TDataSetState::dsEdit) ExigeDireito(TDireito::Alterar);
    // The action letter and the log text are settled while the row is still in editing, because
    // the state no longer shows an insert or a change after CheckBrowseMode. A refused insert put
    // back in editing has state dsEdit and status usInserted, so novo is true and it is logged as
    // "I", not "U".
    if (novo) {
        acao = QStringLiteral("I");
        texto = TextoLogInsercao(*ds_);
    } else if (ds_->State() == TDataSetState::dsEdit) {
        acao = QStringLiteral("U");
        texto = QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(ds_);
    } else {
        acao = QStringLiteral("V");
        texto = QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(ds_);
    }
    if (ds_->Provider()) {
        // Ends the editing of the row, so that the snapshot and the apply below work on a posted
        // change.
        ds_->CheckBrowseMode();
        // The row, what is saved together with it and its audit row go in one
        // transaction: a failure anywhere leaves the database as it was and the row
        // with its changes, back in editing.
        // A TTransacao, so that what the form saves together with the row may open its
        // own (it joins this one). Without one the audit row could not go with the row:
        // nothing is saved.
        QSqlDatabase db = DMServer ? DMServer->Conexao() : QSqlDatabase();
        std::optional<TTransacao> transacao;
        // The text for a missing or closed connection; if opening the transaction fails, the
        // message of that error replaces it.
        QString semTransacao = QStringLiteral("Sem conexão com o banco de dados.");
        if (db.isValid() && db.isOpen()) {
            try {
                transacao.emplace(DMServer);
            } catch (const EKorva& e) {
                semTransacao = e.message();
            }
        }
        if (!transacao) {
            // CheckBrowseMode has ended the editing, so it is started again and the user keeps
            // what was typed.
            if (ds_->Active() && !ds_->IsEmpty()) ds_->Edit();
            TDMClientBase::MostraErroSQL(QStringLiteral("Salvar"), semTransacao);
            Abort();
        }
        // Taken after the row was posted and before it is applied, so restoring it brings back the
        // user's change as still pending.
        const TClientDataSet::ChangeLogState antes = ds_->SaveChangeLog();
        // The shared way back for each failure after this point. The database is rolled back
        // first, then the change log and the dependents return to their state before the save, and
        // the refresh of a row changed elsewhere reads what is stored after the rollback. If that
        // row no longer exists, it is not put in editing.
        auto desfaz = [&] {
            transacao->Rollback();
            ds_->RestoreChangeLog(antes);
            DesfazDependentes();
            // A row another station changed meanwhile is shown as it now is, for the user to
            // repeat the change on it.
            bool aindaExiste = true;
            if (ds_->ChangedElsewhere()) {
                try {
                    aindaExiste = ds_->RefreshChangedRecord();
                } catch (const EKorva& e) {
                    TDMClientBase::MostraErroSQL(QStringLiteral("Salvar"), e.message());
                }
            }
            // The user can correct the row and save again, or cancel.
            if (aindaExiste && ds_->Active() && !ds_->IsEmpty()) ds_->Edit();
        };
        bool gravou = false;
        // The dependents are written once the row has been accepted; a refused row skips them. An
        // exception undoes the same things as a refusal and is then passed on.
        try {
            // Not written on an error: the reconcile handler has shown it.
            gravou = aplicaComoLido(*ds_) && GravaDependentes();
        } catch (...) {
            desfaz();
            throw;
        }
        if (!gravou) {
            desfaz();
            Abort();
        }
        {
            // The error text is carried out of the catch so that the undo runs before the message:
            // the transaction is not held open while a message box waits for the user.
            QString erro;
            try {
                // A row saved without its audit row is not saved.
                GravaLogDaUnidade(IDUsuario, acao, TabelaLog(*ds_), Clock::Now(), texto);
                // Inside the same try as the audit row, so a failed commit is undone and reported
                // in the same way.
                transacao->Commit();
            } catch (const EKorva& e) {
                erro = e.message();
            }
            if (!erro.isEmpty()) {
                desfaz();
                TDMClientBase::MostraErroSQL(QStringLiteral("Salvar"), erro);
                Abort();
            }
        }
        // Called after the commit, when the dependents can no longer be rolled back.
        DependentesGravados();
        // The row as stored (what the save wrote beside it, defaults, triggers): the next save
        // compares with that.
        try {
            // An error here is ignored on purpose: the row is already committed, and reporting a
            // failure would suggest it was not saved.
            ds_->RefreshCurrentRecord();
        } catch (const EKorva&) {
        }
    } else if (DMClient && !AuditaAcao(IDUsuario, acao, TabelaLog(*ds_), texto)) {
        // Only the audit row is written here: when the company keeps the log and it cannot be
        // written (the writer said why), the row stays in editing.
        Abort();
    }
    // Reached when the row was saved or, without a provider, when its audit step did not refuse.
    bTela_Sofreu_Alteracoes = true;
    AtualizaQuantidadeRegistros();
    habilitaEdicao(false);
    MostraPaginaConsulta();
}

bool TfFormBase::aplicaComoLido(TClientDataSet& ds)
{
    // What the user typed is written only over the row as this station read it.
    return ds.ApplyUpdatesComoLido(0) == 0;
}

void TfFormBase::giveBackInsertedNumber()
{
    // Applies to a number remembered by ac_incluirExecute. The generator is found from the
    // dataset's name without its first three characters: a dataset named cdsCLIENTE gives CLIENTE,
    // so renaming the dataset changes which generator is asked.
    if (!ds_ || !DMServer || idInserido_ <= 0) return;
    if (DMClient && DMClient->bModuloImobiliaria) return;
    try {
        // Only while it is still the generator's last number: a number another
        // station drew since then must not be handed out again.
        DMServer->RetIDSeUltimo(ds_->Name().mid(3), idInserido_);
    } catch (const EKorva&) {
        // The number is simply not reused.
    }
}

void TfFormBase::ac_cancelarExecute()
{
    if (ds_ && ds_->Provider()) {
        // Tested before CancelUpdates, which discards the new row and with it the state that shows
        // it was an insert. The second half covers a new row that has already been posted but not
        // accepted by the database.
        const bool inserindo = ds_->State() == TDataSetState::dsInsert
            || (ds_->Active() && !ds_->IsEmpty() && ds_->UpdateStatus() == TUpdateStatus::usInserted);
        if (inserindo) giveBackInsertedNumber();
        ds_->CancelUpdates();
    } else if (ds_ && emEdicao()) {
        // Without a provider there are no pending updates to drop, so just the current editing is
        // cancelled.
        ds_->Cancel();
    }
    // Cleared so that a later cancel of some other row does not offer this number again.
    idInserido_ = 0;
    MostraPaginaConsulta();
    habilitaEdicao(false);
    if (DMServer) DMServer->CloseConexao();
}

void TfFormBase::ac_sairExecute()
{
    FecharFormulario();
}

void TfFormBase::ac_imprimirExecute() {}

void TfFormBase::ac_exportacaoExecute()
{
    // The action is disabled during editing as well; this test also covers a direct call.
    if (emEdicao()) return;
    PopupMenuExportar->popup(QCursor::pos());
}

void TfFormBase::ExportarPara(TTipoExportacao kind)
{
    const QString nome = Dialogs().SaveFileName(QString(), QString(), FiltroExportacao(kind));
    // An empty name means the dialog was cancelled, so nothing is written and no message appears.
    if (nome.isEmpty()) return;
    const QString path = ArquivoExportacao(nome, kind);
    const QString titulo = QStringLiteral("Aguarde... Gerando arquivo de Exportação - Office.");
    try {
        Dialogs().ProgressShown(titulo, QStringLiteral("executando..."));
        // Closes the progress window when the try block is left, by success or by exception, so it
        // is gone before either message box opens. It has to follow ProgressShown, as it closes
        // the window by that title.
        struct Close { QString t; ~Close() { Dialogs().ProgressClosed(t); } } closeMsg{titulo};
        // A missing hook is raised as an error, so the user gets the same message as for a failed
        // export.
        if (!FormBaseHooks::ExportaGrid()) throw EKorva(QStringLiteral("Exportação indisponível"));
        FormBaseHooks::ExportaGrid()(GridExportacao, kind, path);
    } catch (const std::exception&) {
        Dialogs().MessageBox(QStringLiteral("Ocorreu um erro na exportação dos dados."), QStringLiteral("Erro"), MB_OK | MB_ICONERROR);
        return;
    }
    Dialogs().MessageBox(QStringLiteral("Arquivo exportado com sucesso."), QStringLiteral("Informação do Sistema"),
                         MB_OK | MB_ICONINFORMATION);
}

// The four moves do nothing without an open dataset.
void TfFormBase::ac_nav_primeiroExecute() { if (ds_ && ds_->Active()) ds_->First(); }
void TfFormBase::ac_nav_anteriorExecute() { if (ds_ && ds_->Active()) ds_->Prior(); }
void TfFormBase::ac_nav_proximoExecute() { if (ds_ && ds_->Active()) ds_->Next(); }
void TfFormBase::ac_nav_ultimoExecute() { if (ds_ && ds_->Active()) ds_->Last(); }

void TfFormBase::ac_nav_proximacargaExecute()
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral(" Proxima carga..."));
}

void TfFormBase::ac_nav_cargaanteriorExecute() {}

// ------------------------------------------------------------------ search and grid

void TfFormBase::bbLocalizarClick()
{
    if (!ds_) return;
    // The former filter goes first. With the blank field or an empty text nothing takes its place,
    // so the search then shows all the rows.
    ds_->SetFiltered(false);
    const int pos = cbxCampos->currentIndex();
    const int tipo = cboxTipoConsulta->currentIndex();
    const QString texto = edtPesquisa->text().toUpper();
    if (pos > 0 && pos < int(camposPesquisa_.size()) && !cbxCampos->currentText().isEmpty() && tipo >= 0
        && !cboxTipoConsulta->currentText().isEmpty() && !texto.isEmpty()) {
        const QString campo = ds_->Fields(camposPesquisa_[size_t(pos)]).FieldName();
        // expr carries a placeholder for the value and goes to the dataset, while mostra has the
        // value written in and serves the error messages. For NOME, "maior ou igual" and ANA, expr
        // is (NOME) >= ? and mostra is (NOME) >= 'ANA'.
        QString expr, mostra;
        QVariant valor;
        // Indexed by the chosen search type, in the order of the first five entries of
        // kTiposConsulta.
        static const char* ops[] = {"=", ">", ">=", "<", "<="};
        if (tipo <= 4) {
            const QString op = QString::fromLatin1(ops[tipo]);
            expr = '(' + campo + QStringLiteral(") ") + op + QStringLiteral(" ?");
            mostra = '(' + campo + QStringLiteral(") ") + op + ' ' + literal(texto);
            valor = texto;
        } else {
            // The typed text is a value of the filter and its wildcards are literal; "que inicie
            // com a(s) palavra(s)" finds the values that begin with it.
            const bool inicio = tipo != 5;
            // The field is raised to capitals to match the typed text, already in capitals, so the
            // search ignores case. For "que inicie" and ANA, mostra reads Upper(NOME) LIKE 'ANA%';
            // for "que contenha" it reads '%ANA%'.
            expr = QStringLiteral("Upper(") + campo + QStringLiteral(") LIKE ? ESCAPE '\\'");
            mostra = QStringLiteral("Upper(") + campo + QStringLiteral(") LIKE ") + literal(inicio ? texto + '%' : '%' + texto + '%');
            valor = SqlParametros::PadraoLike(texto, inicio);
        }
        try {
            ds_->SetFilter(expr, {valor});
            ds_->SetFiltered(true);
        } catch (const EKorva& e) {
            ShowMessage(QStringLiteral("Erro ao filtrar registro :\n") + mostra + '\n' + QStringLiteral("Mens.erro :") + e.message());
        }
        // A closed dataset is opened after the filter is set, so that it opens with the filter in
        // place.
        if (!ds_->Active()) {
            try {
                ds_->Open();
            } catch (const EKorva& e) {
                ShowMessage(QStringLiteral("Erro ao ativar \"DataSet\" :\n") + mostra + '\n' + QStringLiteral("Mens.erro :")
                            + e.message());
            }
        }
    }
    lblFiltro->setVisible(ds_->Filtered());
    AtualizaQuantidadeRegistros();
}

void TfFormBase::lblFiltroClick()
{
    if (ds_) ds_->SetFiltered(false);
    lblFiltro->setVisible(false);
    AtualizaQuantidadeRegistros();
}

void TfFormBase::GridDblClick()
{
    // Goes through the action, so a double click obeys the same rights and state as the toolbar
    // button and does nothing during editing.
    if (ac_visualizar->isEnabled()) ac_visualizar->trigger();
}

void TfFormBase::GridTitleClick(int column)
{
    // The form's sorting rule, reached from the header connection made in SetDsPrinc; true brings
    // the application forward before a refusal is shown.
    OrdenaGridPorTitulo(Grid, column, true);
}

void TfFormBase::GridUserSort() {}

void TfFormBase::LProximoPacoteClick()
{
    // The dataset holds every row of its query: there is no further packet to fetch.
    Pacotes = 0;
}

void TfFormBase::sbRefreshClick()
{
    if (!ds_) return;
    // The waiting cursor lasts until the method ends, by return or by exception.
    HourglassCursor cursor;
    ds_->Close();
    ds_->Open();
    AtualizaQuantidadeRegistros();
}

void TfFormBase::sbFiltraIDClick()
{
    TClientDataSet* g = ds_;
    // Looks in the dataset the grid shows, which may not be the form's main one.
    if (auto* m = qobject_cast<TDataSetTableModel*>(Grid->model())) g = m->DataSet();
    bool ok = false;
    const int id = edtFiltroID->text().trimmed().toInt(&ok);
    const QString chave = g && g->Active() ? campoIdentificador(*g) : QString();
    // Moves to the row and hides none, in spite of the button's text. The tests run from left to
    // right, so Locate is reached with an open dataset, a valid number and a key field: " 42 " is
    // trimmed and looks for 42, while an empty box or letters go straight to the message.
    if (!g || !g->Active() || !ok || chave.isEmpty() || !g->Locate(chave, id)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
    }
}

void TfFormBase::pagCadastroShow()
{
    // The register page opens on its first tab, whichever was current when it was left.
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
}

void TfFormBase::pagConsultaShow()
{
    // The focus is set just when the box can be seen, as a derived form may hide the search.
    if (edtPesquisa->isVisible()) edtPesquisa->setFocus();
}
