// The invoice form's further functions: the bulk corrections of the item grid's popup, the
// product cost correction of an incoming note, the import declarations with their additions
// and the item's import tax, the referenced notes, the CFOP explanation, the replication of
// a note and the start of the supplier NF-e import.
#include "fiscal/uNotaFiscal.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/ConfiguracoesGerais.h"
#include "data/ErroBanco.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "fiscal/NotaFiscalAjustes.h"
#include "fiscal/UNotaFiscal_Ajustar_RedBCICMS.h"
#include "fiscal/uConsNotasFiscaisEntrada.h"
#include "fiscal/uImportaXMLNfe.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/CadastroControles.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uSenhaMaster.h"

namespace nf_opcoes {


// These three accessors return references to the datasets held by DMClient, not copies. The bound
// controls built in montaOpcoes use the same objects, so moving the cursor or changing the state
// here is seen by the form at once.
TClientDataSet& nota() { return *DMClient->cdsNotaFiscal; }
TClientDataSet& di() { return *DMClient->cdsNotaFiscal_Item_DI; }
TClientDataSet& adicao() { return *DMClient->cdsNF_Item_DI_Adicao; }

// Reads a field as text without needing an open dataset: a closed set, an empty one or an unknown
// field gives an empty string. Callers chain trimmed() and toInt() on it, so a missing ID arrives
// as 0.
QString texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QString::fromLatin1(campo)) : nullptr;
    return f ? f->AsString() : QString();
}
// Same tolerance as texto for amounts, with null handled too: a closed or empty set, an unknown
// field and a null value all give a default Money().
Money valor(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsMoney() : Money();
}
// A field name the dataset does not have is skipped silently, so a misspelt name shows up only as
// a value that is not stored. The state is not checked here: callers first bring the dataset into
// Append or Edit.
void define(TClientDataSet& ds, const char* campo, const QVariant& v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetValue(v);
}
bool editando(const TClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit;
}
// Decided from the header as loaded, not by a new read from the database. Without a loaded note
// the status reads as empty, which counts as not validated.
bool validada() { return texto(nota(), "STATUS_NOTA").trimmed() == QLatin1String("V"); }
// Gives 0 when no note is loaded, because the empty text converts to 0.
int idNota() { return texto(nota(), "ID").toInt(); }
// No is the preset answer, and any result other than Yes counts as a refusal.
bool sim(const QString& pergunta)
{
    return Dialogs().MessageDlg(pergunta, MsgType::Confirmation, mbYesNo, mbNo) == ModalResult::Yes;
}

// The short progress window of a step, closed on every path.
struct Janela {
    explicit Janela(const QString& t) : titulo(t)
    {
        Dialogs().ProgressShown(titulo, QString());
        Clock::Pausa(200);
    }
    ~Janela() { Dialogs().ProgressClosed(titulo); }
    // Kept because the progress window is closed by its title: the destructor has to pass the same
    // text the constructor opened it with.
    QString titulo;
};

// A validated note keeps its items: the step stops here.
void recusaValidada()
{
    // Abort leaves by exception (EAbort), so the caller's remaining steps do not run and there is
    // no result to test. Call this before the first question or write of a step.
    if (validada()) {
        ShowMessage(QStringLiteral("Atenção...\r Nota validada, não pode ser alterado."));
        Abort();
    }
}

// Applies a bulk adjustment to the note's items behind a progress window titled `titulo`
// and shows the items again; true when the adjustment went through.
bool ajustaItens(const QString& titulo, const NotaFiscalAjustes::TParametrosAjuste& p)
{
    // The note's ID is read once, so the adjustment and the reload concern the same note. The
    // reload also runs when the adjustment returns false, so the grid shows the stored items in
    // both cases.
    const int id = idNota();
    Janela j(titulo);
    const bool ok = NotaFiscalAjustes::AjustaItens(id, p);
    DMClient->SelecionaNotaFiscalItem(id);
    return ok;
}

// The rate adjustment the user chooses in the adjustment dialog (with its own title and
// caption when given), with the note's discount share; a cancelled dialog stops the step.
NotaFiscalAjustes::TParametrosAjuste ajusteDoDialogo(QWidget* dono, NotaFiscalAjustes::Ajuste ajuste,
                                                     const QString& titulo = QString(), const QString& rotulo = QString())
{
    NotaFiscalAjustes::TParametrosAjuste p;
    p.ajuste = ajuste;
    // The discount share comes from the header as it stands on the form, typed but unsaved values
    // in the record included, and is worked out before the dialog opens.
    p.percentualDesconto =
        NotaFiscalAjustes::PercentualDesconto(valor(nota(), "VALOR_DESCONTO"), valor(nota(), "VALOR_TOTAL_PRODUTOS"));
    // The dialog lives on the stack and ShowModal returns once it is closed, so its flag, option
    // and percentage are read from the object afterwards. bConfirmar decides, not the modal
    // result.
    TfNotaFiscal_Ajustar_RedBCICMS dialogo(dono);
    if (!titulo.isEmpty()) dialogo.setWindowTitle(titulo);
    if (!rotulo.isEmpty()) dialogo.lblReducao->setText(rotulo);
    Dialogs().ShowModal(&dialogo);
    if (!dialogo.bConfirmar) {
        ShowMessage(QStringLiteral("Processo cancelado pelo usuário."));
        Abort();
    }
    p.opcao = dialogo.TipoAjuste();
    p.valor = dialogo.Percentual();
    return p;
}

QPushButton* botao(const QString& t, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(t, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}
// The parent passed in owns the action and deletes it with itself, so the callers keep plain
// pointers.
QAction* acao(QObject* pai, const QString& t, const char* nome)
{
    auto* a = new QAction(t, pai);
    a->setObjectName(QString::fromLatin1(nome));
    return a;
}
// The default action gives the button its text and enabled state. That is why AtualizarAcoesDI has
// to switch only the actions and not the buttons.
QToolButton* botaoAcao(QAction* a, QWidget* pai)
{
    auto* b = new QToolButton(pai);
    b->setDefaultAction(a);
    return b;
}

}  // namespace nf_opcoes

namespace op = nf_opcoes;
namespace aj = NotaFiscalAjustes;

// Returned by reference, so a caller can put another function in place of the default
// AbrirImportaXMLNfe. The static lives as long as the program and is shared by all instances of
// the form.
std::function<void(QWidget*, const QString&)>& TfNotaFiscal::AbreImportacaoXML()
{
    static std::function<void(QWidget*, const QString&)> abre = AbrirImportaXMLNfe;
    return abre;
}

// ====================================================================== building

void TfNotaFiscal::montaOpcoes()
{
    // Ties an action to a handler method through RunHandler. Many of these handlers stop by
    // throwing through Abort, and Qt does not support exceptions leaving a slot, so connect new
    // handlers the same way and not directly.
    const auto liga = [this](QAction* a, void (TfNotaFiscal::*h)()) {
        connect(a, &QAction::triggered, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    // The item grid's popup, also on the referenced-notes and DIFAL grids.
    PopupMenuItens = new QMenu(this);
    PopupMenuItens->setObjectName(QStringLiteral("PopupMenuItens"));
    AlterarItem1 = op::acao(PopupMenuItens, QStringLiteral("Alterar Item selecionado"), "AlterarItem1");
    AjustarNCMdosItens1 = op::acao(PopupMenuItens, QStringLiteral("Ajustar NCM dos Itens"), "AjustarNCMdosItens1");
    AjustarCSTdosItens1 = op::acao(PopupMenuItens, QStringLiteral("Ajustar CST dos Itens"), "AjustarCSTdosItens1");
    AjustarICMSnosItens1 = op::acao(PopupMenuItens, QStringLiteral("Ajustar ICMS nos Itens"), "AjustarICMSnosItens1");
    RecalcularTotodosItensRedBaseCalc = op::acao(PopupMenuItens, QStringLiteral("Ajustar Red.Base.Calc. ICMS e Recalcular"),
                                             "RecalcularTotodosItensRedBaseCalc");
    AjustarBaseICMS1 = op::acao(PopupMenuItens, QStringLiteral("Ajustar Base ICMS por ser Simples Nacional"), "AjustarBaseICMS1");
    PopupMenuItens->addAction(AlterarItem1);
    PopupMenuItens->addSeparator();
    for (QAction* a : {AjustarNCMdosItens1, AjustarCSTdosItens1, AjustarICMSnosItens1, RecalcularTotodosItensRedBaseCalc,
                       AjustarBaseICMS1})
        PopupMenuItens->addAction(a);
    liga(AlterarItem1, &TfNotaFiscal::AlterarItem1Click);
    liga(AjustarNCMdosItens1, &TfNotaFiscal::AjustarNCMdosItens1Click);
    liga(AjustarCSTdosItens1, &TfNotaFiscal::AjustarCSTdosItens1Click);
    liga(AjustarICMSnosItens1, &TfNotaFiscal::AjustarICMSnosItens1Click);
    liga(RecalcularTotodosItensRedBaseCalc, &TfNotaFiscal::RecalcularTotodosItensRedBaseCalcClick);
    liga(AjustarBaseICMS1, &TfNotaFiscal::AjustarBaseICMS1Click);
    // One popup serves the three grids. The position in the signal is relative to the viewport of
    // the table, not to its frame, so it is mapped through viewport(); mapping through the grid
    // itself would shift the menu by the size of the headers.
    for (QTableView* g : {GridItens, GridNotasRef, GridDifal}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QTableView::customContextMenuRequested, this,
                [this, g](const QPoint& p) { PopupMenuItens->popup(g->viewport()->mapToGlobal(p)); });
    }
    // Cell clicks and key releases of the item grid load the item's import-tax row.
    connect(GridItens, &QTableView::clicked, this, [this] { RunHandler([this] { CarregarItemImportacao(); }); });

    // The cost correction, incoming notes only.
    sbCorrigirCustoNF = op::botao(QStringLiteral("Refazer o Custo dos Produtos da Nota"), "sbCorrigirCustoNF", gBoxTotais);
    // The button is placed only if the totals box has a grid layout; it then takes row 6 across
    // four columns. Fields added to that box must leave this row free.
    if (auto* tg = qobject_cast<QGridLayout*>(gBoxTotais->layout())) tg->addWidget(sbCorrigirCustoNF, 6, 0, 1, 4);
    sbCorrigirCustoNF->setVisible(!Saida());
    connect(sbCorrigirCustoNF, &QPushButton::clicked, this, [this] { RunHandler([this] { sbCorrigirCustoNFClick(); }); });

    // ---- the declaration tab
    TClientDataSet* d = &op::di();
    auto* v = new QVBoxLayout(TabDI);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    auto* barra = new QHBoxLayout;
    ac_subIncluir = op::acao(this, QStringLiteral("Incluir"), "ac_subIncluir");
    ac_subalterar = op::acao(this, QStringLiteral("Alterar"), "ac_subalterar");
    ac_subexcluir = op::acao(this, QStringLiteral("Excluir"), "ac_subexcluir");
    ac_subsalvar = op::acao(this, QStringLiteral("Salvar"), "ac_subsalvar");
    ac_subcancelar = op::acao(this, QStringLiteral("Cancelar"), "ac_subcancelar");
    for (QAction* a : {ac_subIncluir, ac_subalterar, ac_subexcluir, ac_subsalvar, ac_subcancelar}) barra->addWidget(op::botaoAcao(a, TabDI));
    barra->addStretch();
    v->addLayout(barra);
    liga(ac_subIncluir, &TfNotaFiscal::ac_subIncluirExecute);
    liga(ac_subalterar, &TfNotaFiscal::ac_subalterarExecute);
    liga(ac_subexcluir, &TfNotaFiscal::ac_subexcluirExecute);
    liga(ac_subsalvar, &TfNotaFiscal::ac_subsalvarExecute);
    liga(ac_subcancelar, &TfNotaFiscal::ac_subcancelarExecute);

    auto* g = new QGridLayout;
    g->setVerticalSpacing(2);
    int col = 0, linha = 0;
    // Places a label with its control below it, six pairs to a line, and moves on by changing col
    // and linha. Each line takes two grid rows: the seventh pair, UF, has linha 1 and col 0, so
    // its label goes to row 2 and its control to row 3. The order of the calls is thus the order
    // on the screen.
    const auto par = [&](const QString& rotulo, QWidget* w) {
        g->addWidget(new QLabel(rotulo, TabDI), linha * 2, col);
        g->addWidget(w, linha * 2 + 1, col);
        if (++col == 6) {
            col = 0;
            ++linha;
        }
        return w;
    };
    const auto edit = [&](const char* campo, const char* nome) {
        auto* e = new TDBEdit(d, QString::fromLatin1(campo), TabDI);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    dbLookItemNota = new QComboBox(TabDI);
    dbLookItemNota->setObjectName(QStringLiteral("dbLookItemNota"));
    par(QStringLiteral("Item da Nota"), dbLookItemNota);
    dbEditNumDI = edit("NUM_DI", "dbEditNumDI");
    par(QStringLiteral("Num. do DI/DSI/DA/DRI-E"), dbEditNumDI);
    par(QStringLiteral("Data Registro"), edit("DATA_REGISTRO", "dbEditDataRegistro"));
    par(QStringLiteral("Cod. Exportador"), edit("COD_EXPORTADOR", "dbEditCodExportador"));
    par(QStringLiteral("Local"), edit("LOCAL_DESEMBARACO", "dbEditLocalDesembaraco"));
    par(QStringLiteral("Data"), edit("DATA_DESEMBARACO", "dbEditDataDesembaraco"));
    // Both state fields take their list from cdsUF, which TabDIShow fills when the tab is shown,
    // not here. UF_ESTADO is named twice, so the value stored is the same text the operator sees.
    const auto uf = [&](const char* campo, const char* nome) {
        auto* c = new TDBComboLookup(d, QString::fromLatin1(campo), DMClient2->cdsUF, QStringLiteral("UF_ESTADO"),
                                     QStringLiteral("UF_ESTADO"), TabDI);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    par(QStringLiteral("UF"), uf("UF_DESEMBARACO", "dbLookUFDesembaraco"));
    std::vector<std::pair<QString, QString>> vias;
    const char* textosVia[] = {"Marítima;", "Fluvial;", "Lacustre;", "Aérea;", "Postal", "Ferroviária;", "Rodoviária;",
                               "Conduto / Rede Transmissão;", "Meios Próprios;", "Entrada / Saída ficta."};
    // The stored code is the position plus one: index 3 gives the value "4" with the text
    // "4=Aérea;". Reordering the texts would change the meaning of stored rows, and
    // ac_subsalvarExecute relies on "1" being the maritime way. The loop's limit must follow the
    // size of the array.
    for (int i = 0; i < 10; ++i)
        vias.emplace_back(QString::number(i + 1), QString::number(i + 1) + QLatin1Char('=') + QString::fromUtf8(textosVia[i]));
    dbViaTransp = new TDBComboValores(d, QStringLiteral("VIA_TRANSP"), vias, TabDI);
    dbViaTransp->setObjectName(QStringLiteral("dbViaTransp"));
    par(QStringLiteral("Via de Transporte Internacional"), dbViaTransp);
    dbEditValorAFRMM = edit("VALOR_AFRMM", "dbEditValorAFRMM");
    par(QStringLiteral("Valor ARFMM"), dbEditValorAFRMM);
    auto* intermedio = new TDBComboValores(d, QStringLiteral("INTERMEDIO"),
                                           {{QStringLiteral("1"), QStringLiteral("1=Importação por conta própria;")},
                                            {QStringLiteral("2"), QStringLiteral("2=Importação por conta e ordem;")},
                                            {QStringLiteral("3"), QStringLiteral("3=Importação por encomenda;")}},
                                           TabDI);
    intermedio->setObjectName(QStringLiteral("dbIntermedio"));
    par(QStringLiteral("Intermédio"), intermedio);
    par(QStringLiteral("CNPJ Adiquirinte (Somente número)"), edit("CNPJ_ADIQUIRINTE", "dbEditCNPJAdiquirinte"));
    par(QStringLiteral("UF Terceiro"), uf("UF_TERCEIRO", "dbLookUFTerceiro"));
    v->addLayout(g);
    GridDI = new QTableView(TabDI);
    GridDI->setObjectName(QStringLiteral("GridDI"));
    GridDI->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(GridDI, d);
    v->addWidget(GridDI, 1);

    auto* gbAdicao = new QGroupBox(QStringLiteral("Adições da Declaração de Importação selecionada"), TabDI);
    auto* av = new QVBoxLayout(gbAdicao);
    auto* barraA = new QHBoxLayout;
    ac_Adic_Incluir = op::acao(this, QStringLiteral("Incluir"), "ac_Adic_Incluir");
    ac_adic_Alterar = op::acao(this, QStringLiteral("Alterar"), "ac_adic_Alterar");
    ac_adic_excluir = op::acao(this, QStringLiteral("Excluir"), "ac_adic_excluir");
    ac_adic_Save = op::acao(this, QStringLiteral("Salvar"), "ac_adic_Save");
    ac_adic_cancel = op::acao(this, QStringLiteral("Cancelar"), "ac_adic_cancel");
    for (QAction* a : {ac_Adic_Incluir, ac_adic_Alterar, ac_adic_excluir, ac_adic_Save, ac_adic_cancel})
        barraA->addWidget(op::botaoAcao(a, gbAdicao));
    liga(ac_Adic_Incluir, &TfNotaFiscal::ac_Adic_IncluirExecute);
    liga(ac_adic_Alterar, &TfNotaFiscal::ac_adic_AlterarExecute);
    liga(ac_adic_excluir, &TfNotaFiscal::ac_adic_excluirExecute);
    liga(ac_adic_Save, &TfNotaFiscal::ac_adic_SaveExecute);
    liga(ac_adic_cancel, &TfNotaFiscal::ac_adic_cancelExecute);
    // Unlike edit above, this binds to the additions' dataset and places the label and the field
    // itself, in the same bar as the addition buttons.
    const auto editA = [&](const char* campo, const char* nome, const QString& rotulo) {
        auto* e = new TDBEdit(&op::adicao(), QString::fromLatin1(campo), gbAdicao);
        e->setObjectName(QString::fromLatin1(nome));
        barraA->addWidget(new QLabel(rotulo, gbAdicao));
        barraA->addWidget(e);
        return e;
    };
    dbEditNumAdicao = editA("NUM_ADICAO", "dbEditNumAdicao", QStringLiteral("Número"));
    editA("SEQ_ADICAO", "dbEditSeqAdicao", QStringLiteral("Sequêncial"));
    editA("DESCONTO", "dbEditDescontoAdicao", QStringLiteral("Desconto"));
    editA("DRAWBACK", "dbEditDrawback", QStringLiteral("Número de Drawback"));
    editA("COD_FABRICANTE", "dbEditCodFabricante", QStringLiteral("Cod. Fabricante"));
    av->addLayout(barraA);
    GridAdicao = new QTableView(gbAdicao);
    GridAdicao->setObjectName(QStringLiteral("GridAdicao"));
    GridAdicao->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAdicao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(GridAdicao, &op::adicao());
    av->addWidget(GridAdicao, 1);
    v->addWidget(gbAdicao, 1);
    for (QTableView* t : {GridDI, GridAdicao})
        connect(t, &QTableView::clicked, this, [this] { RunHandler([this] { GridDICellClick(); }); });
    // The buttons follow the state of the two datasets and not the clicks, so they are also right
    // when a save, a cancelled edit or a reload changes the state. The direct call after the loop
    // sets them for the start, when no signal has come yet.
    for (TClientDataSet* ds : {&op::di(), &op::adicao()}) {
        connect(ds, &TClientDataSet::stateChanged, this, [this] { AtualizarAcoesDI(); });
    }
    AtualizarAcoesDI();

    // ---- the item's import tax
    if (auto* imp = qobject_cast<QGridLayout*>(TabImposto_Import->layout())) {
        // Taken before anything is added, so l is the first free row whatever the tab already
        // holds. The two fields share row l, in columns 0-1 and 2-3, and the button goes to l + 1.
        const int l = imp->rowCount();
        const auto editI = [&](const char* campo, const char* nome, const QString& rotulo, int c) {
            auto* e = new TDBEdit(DMClient->cdsNotaFiscalItem, QString::fromLatin1(campo), TabImposto_Import);
            e->setObjectName(QString::fromLatin1(nome));
            imp->addWidget(new QLabel(rotulo, TabImposto_Import), l, c);
            imp->addWidget(e, l, c + 1);
            return e;
        };
        dbEditAduaneiras = editI("VALOR_ADUANEIRAS", "dbEditAduaneiras", QStringLiteral("Valor despesas Aduaneiras"), 0);
        dbEditIOF = editI("VALOR_IOF_IMPOSTO_IMPORT", "dbEditIOF", QStringLiteral("Valor de IOF"), 2);
        BitBtn4 = op::botao(QStringLiteral("Salvar Imposto de Importação no item"), "BitBtn4", TabImposto_Import);
        imp->addWidget(BitBtn4, l + 1, 0, 1, 2);
        imp->addWidget(new QLabel(QStringLiteral("Observação: Imposto por item da nota"), TabImposto_Import), l + 1, 2, 1, 2);
        connect(BitBtn4, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn4Click(); }); });
    }
    // The page is compared by its widget and not by its index, so tabs can be moved or added
    // without touching this. The declaration tab is handled in the same way below.
    connect(pcInformacoes, &QTabWidget::currentChanged, this, [this](int i) {
        if (pcInformacoes->widget(i) == TabImposto_Import) RunHandler([this] { TabImposto_ImportShow(); });
    });
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) {
        if (PaginaExtra->widget(i) == TabDI) RunHandler([this] { TabDIShow(); });
    });

    // ---- referenced notes, additional information, replication and import
    if (auto* infoV = qobject_cast<QVBoxLayout*>(tbsInfoNFe->layout())) {
        auto* gbRef = new QGroupBox(QStringLiteral("  Notas Fiscais Referenciadas  "), tbsInfoNFe);
        auto* rh = new QHBoxLayout(gbRef);
        BitBtn1 = op::botao(QStringLiteral("Inseir NF-e Ref."), "BitBtn1", gbRef);
        BitBtn2 = op::botao(QStringLiteral("Exceluir NF-e Ref."), "BitBtn2", gbRef);
        rh->addWidget(BitBtn1);
        rh->addWidget(BitBtn2);
        rh->addStretch();
        // Position 1 puts the group right after the first entry of the tab's layout, while the
        // memo added below goes to the end.
        infoV->insertWidget(1, gbRef);
        DBMemoInfAdic = new TDBMemo(&op::nota(), QStringLiteral("INFORMACOES_ADD_COMPLEMENTARES"), tbsInfoNFe);
        DBMemoInfAdic->setObjectName(QStringLiteral("DBMemoInfAdic"));
        DBMemoInfAdic->setMaximumHeight(80);
        infoV->addWidget(DBMemoInfAdic);
        connect(BitBtn1, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn1Click(); }); });
        connect(BitBtn2, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn2Click(); }); });
        // The action belongs to the memo, not to the menu. The menu is built anew for each right
        // click and destroyed afterwards, and QMenu does not own an action handed to addAction, so
        // the same action can be used again.
        ImportarExplicaodaCFOP1 = op::acao(DBMemoInfAdic, QStringLiteral("Importar Explicação da CFOP"), "ImportarExplicaodaCFOP1");
        liga(ImportarExplicaodaCFOP1, &TfNotaFiscal::ImportarExplicaodaCFOP1Click);
        DBMemoInfAdic->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBMemoInfAdic, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            QMenu m;
            m.addAction(ImportarExplicaodaCFOP1);
            m.exec(DBMemoInfAdic->mapToGlobal(p));
        });
    }
    // Replication is for outgoing notes opened from the list.
    if (!Saida()) sbReplicarNota->setVisible(false);
    // In spite of its name, spImportaXMLClick is the replication handler; the XML import runs
    // through ImportarXMLNFe1Click.
    connect(sbReplicarNota, &QPushButton::clicked, this, [this] { RunHandler([this] { spImportaXMLClick(); }); });
    ImportarXMLNFe1 = op::acao(this, QStringLiteral("Importar XML/TXT NF-e"), "ImportarXMLNFe1");
    ImportarXMLNFe1->setVisible(!Saida());
    // On the export popup, incoming notes only.
    if (PopupMenuExportar) {
        PopupMenuExportar->addSeparator();
        PopupMenuExportar->addAction(ImportarXMLNFe1);
    }
    liga(ImportarXMLNFe1, &TfNotaFiscal::ImportarXMLNFe1Click);
}

// The header CFOP's row made current in the CFOP list (which the header's CFOP choice
// lists), reading the list again only when the row is not in it.
bool TfNotaFiscal::posicionaCFOP(const QString& cfop)
{
    // On true, cdsCFOP stands on the wanted row and the caller may read its fields. On false (an
    // empty code, or one still not found after the reload) the current row may belong to another
    // CFOP and must not be read. The choice box is reloaded together with the list, since it shows
    // the same rows.
    TClientDataSet& c = *DMClient->cdsCFOP;
    const QString id = cfop.trimmed();
    if (id.isEmpty()) return false;
    if (c.Active() && c.Locate(QStringLiteral("ID"), id)) return true;
    DMClient->SelecionaListaCFOP();
    dblID_CFOP->ReloadList();
    return c.Active() && c.Locate(QStringLiteral("ID"), id);
}

// ====================================================================== item adjustments

bool TfNotaFiscal::checaAjuste(const QString& pergunta)
{
    // The result is always true: each refusal leaves through Abort, so callers need not test it.
    // The validated status is checked first, then the editing state, and only then is the question
    // put.
    op::recusaValidada();
    // Editing is required because ajustaIcmsDosItens writes new totals into the header and posts
    // it.
    if (!op::editando(op::nota())) {
        ShowMessage(QStringLiteral("Atenção...\rPara reajustar a Base de Calculo, a Nota tem que estar e modo de Edição."));
        Abort();
    }
    if (!op::sim(pergunta)) Abort();
    return true;
}

// The items' ICMS adjusted and the header's ICMS totals stored with them, in one unit: the
// header as stored always adds up to its items (a "Cancelar" afterwards gives up only what was
// typed before). The note stays in editing.
bool TfNotaFiscal::ajustaIcmsDosItens(const QString& titulo, const aj::TParametrosAjuste& p)
{
    TClientDataSet& n = op::nota();
    const int id = op::idNota();
    // The header is written here: what was typed in the memo goes with it.
    guardaInfAdicDigitada();
    bool ok = false;
    {
        op::Janela j(titulo);
        try {
            // The transaction spans both the item adjustment and the header's apply. If the header
            // is refused after the items were changed, the rollback takes the items back too, so
            // no stored totals can disagree with the items.
            TTransacao tr;
            ok = aj::AjustaItens(id, p);
            if (ok) {
                // The order matters: the adjusted items are read again first, then the totals are
                // taken and put into the header, and only then is the header posted and applied.
                DMClient->SelecionaNotaFiscalItem(id);
                TotalizarNota();
                GravarTotaisNota();
                n.Post();
                // ApplyUpdates returns the number of rows that failed, and 0 as its argument stops
                // at the first failure. Only a result of 0 lets the commit below happen.
                ok = n.ApplyUpdates(0) == 0;  // a refusal was told by the apply
            }
            if (ok) tr.Commit();
            else tr.Rollback();
        } catch (const EAbort&) {
            // An Abort counts as a refusal without a further message, and the cleanup below still
            // runs. Other errors are translated for the user first.
            ok = false;
        } catch (const std::exception& e) {
            ok = false;
            ShowMessage(ErroBanco::ParaUsuario(e, &n));
        }
    }
    // The items as stored now; a header not written keeps what was typed.
    DMClient->SelecionaNotaFiscalItem(id);
    // Post has ended the editing state on the normal path, so it is opened again for the operator
    // to carry on. After an early failure the header can still be in editing, hence the check.
    if (n.Active() && !n.IsEmpty() && !op::editando(n)) n.Edit();
    // Run on success and failure alike, so the totals on the form match the items just read again.
    TotalizarNota();
    return ok;
}

// Only the items are changed and the header is not posted, so this step goes through
// recusaValidada instead of checaAjuste and does not require the note to be in editing. The CST
// adjustment below works the same way.
void TfNotaFiscal::AjustarNCMdosItens1Click()
{
    // NCM and CST come from the product registrations; a validated note keeps its items.
    op::recusaValidada();
    if (!op::sim(QStringLiteral("Deseja ajustar todos os NCM desta Nota ?"))) Abort();
    aj::TParametrosAjuste p;
    p.ajuste = aj::Ajuste::NCM;
    const bool ok = op::ajustaItens(QStringLiteral("Ajustando NCM dos itens..."), p);
    if (ok) ShowMessage(QStringLiteral("NCM reajustados com suceeso!"));
}

void TfNotaFiscal::AjustarCSTdosItens1Click()
{
    op::recusaValidada();
    if (!op::sim(QStringLiteral("Deseja ajustar todos os CST desta Nota ?"))) Abort();
    aj::TParametrosAjuste p;
    p.ajuste = aj::Ajuste::CST;
    const bool ok = op::ajustaItens(QStringLiteral("Ajustando CST dos itens..."), p);
    if (ok) ShowMessage(QStringLiteral("CST reajustados com suceeso!"));
}

void TfNotaFiscal::AjustarICMSnosItens1Click()
{
    checaAjuste(QStringLiteral("Deseja ajustar todos os Itens desta Nota com um novo ICMS ?"));
    // The dialog comes after the question and before any write, so cancelling it leaves both the
    // items and the header as they were.
    const aj::TParametrosAjuste p =
        op::ajusteDoDialogo(this, aj::Ajuste::ICMS, QStringLiteral("Ajustar o ICMS nos Itens da Nota."),
                            QStringLiteral("(%)-Taxa de ICMS a ser aplicada nos Itens:"));
    const bool ok = ajustaIcmsDosItens(QStringLiteral("Recalculando Valor do ICMS..."), p);
    if (ok) ShowMessage(QStringLiteral("Base de Calculo iCMS recalculado com suceeso!"));
}

void TfNotaFiscal::RecalcularTotodosItensRedBaseCalcClick()
{
    checaAjuste(QStringLiteral("Deseja ajustar todos os Itens desta Nota com a Redução da Base de Calculo ICMS ?"));
    // No title or caption is passed, so the dialog keeps its own texts; only the kind of
    // adjustment differs from the ICMS step above.
    const aj::TParametrosAjuste p = op::ajusteDoDialogo(this, aj::Ajuste::Reducao);
    const bool ok = ajustaIcmsDosItens(QStringLiteral("Recalculando a Redução B.C.ICMS..."), p);
    if (ok) ShowMessage(QStringLiteral("Redução Base de Calculo iCMS recalculado com suceeso!"));
}

void TfNotaFiscal::AjustarBaseICMS1Click()
{
    checaAjuste(QStringLiteral("Deseja ajustar todos os Itens desta Nota com a Base de Calculo ICMS ?"));
    // This adjustment asks for no rate: only its kind is set, and the option, value and discount
    // share keep their defaults.
    aj::TParametrosAjuste p;
    p.ajuste = aj::Ajuste::SimplesNacional;
    const bool ok = ajustaIcmsDosItens(QStringLiteral("Recalculando a Redução B.C.ICMS..."), p);
    if (ok) ShowMessage(QStringLiteral("Redução Base de Calculo iCMS recalculado com suceeso!"));
}

// ====================================================================== product cost

void TfNotaFiscal::sbCorrigirCustoNFClick()
{
    // Two gates stand before any work: the question, then the master password. Refusing either
    // ends the step before the datasets are read or moved.
    if (!op::sim(QStringLiteral("Deseja realmente refazer o preço de custo dos produtos desta nota ?"))) Abort();
    if (!SenhaMasterConfirmada(this)) return;
    TClientDataSet& n = op::nota();
    const int id = op::idNota();
    aj::TCorrecaoCusto c;
    bool ok = false;
    {
        Dialogs().ProgressShown(QStringLiteral("executando..."),
                                QStringLiteral("Aguarde... iniciando processo recalculo do preço de custo."));
        // A local guard instead of Janela, because this window also shows a text and Janela opens
        // with an empty one. It closes at the end of the block, before the reload and the final
        // panel, also when an exception passes; its title must stay equal to the one opened above.
        struct Fecha {
            ~Fecha() { Dialogs().ProgressClosed(QStringLiteral("executando...")); }
        } fecha;
        Clock::Pausa(1000);
        c.idNota = id;
        c.numero = op::texto(n, "NUMERO");
        c.serie = op::texto(n, "SERIE");
        // FieldByName is reached only with a row loaded; otherwise the date stays an invalid
        // QDate.
        c.emissao = n.Active() && !n.IsEmpty() ? n.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate() : QDate();
        const QString cfop = op::texto(n, "ID_CFOP").trimmed();
        // posicionaCFOP has to come first in this condition: the flag is read from the current row
        // of cdsCFOP, which is the right one only after it returned true. An unknown CFOP
        // therefore counts as not fixed assets.
        c.ativoImobilizado = posicionaCFOP(cfop) && op::texto(*DMClient->cdsCFOP, "CFOP_CREDITO_ATIVO_IMOB").trimmed() == QLatin1String("S");
        c.devolucao = cfop == ConfigGerais::Texto(QStringLiteral("CFOPDEVOLUCAO")).trimmed();
        // The note as loaded on the form, never the search page's row.
        c.nota.totalProdutos = op::valor(n, "VALOR_TOTAL_PRODUTOS");
        c.nota.frete = op::valor(n, "VALOR_FRETE");
        c.nota.desconto = op::valor(n, "VALOR_DESCONTO");
        c.nota.seguro = op::valor(n, "VALOR_SEGURO");
        c.nota.outras = op::valor(n, "OUTRAS_DESPESAS_ACESSORIAS");
        c.nota.totalNota = op::valor(n, "VALOR_TOTAL_NOTA");
        c.nota.icmsSt = op::valor(n, "VALOR_ICMS_ST");
        DMClient->SelecionaEmpresa(DMClient->idEmpresa_DM);
        // Both conditions are needed, and they treat blanks differently. The note must say exactly
        // "N", so a blank there means no credit, while the company only must not be "S", so a
        // blank there does not prevent it. The company row is selected just before, because its
        // regime is read here.
        c.nota.creditaICMS = op::texto(n, "REGIME_SIMPLES").trimmed() == QLatin1String("N")
                             && op::texto(*DMClient->cdsEmpresa, "TIPO_REGIME").trimmed() != QLatin1String("S");
        DMClient->SelecionaNotaFiscalItens(id);
        TClientDataSet& it = *DMClient->cdsNotaFiscalItem;
        // The items are copied into plain structs before the correction starts. The loop leaves
        // the item set past its last row; the reload after the block puts it back in order.
        if (it.Active())
            for (it.First(); !it.Eof(); it.Next()) {
                aj::TCustoItem i;
                i.id = op::texto(it, "ID").toInt();
                i.idProduto = op::texto(it, "ID_PRODUTO").toInt();
                i.unitario = op::valor(it, "VALOR_UNITARIO");
                i.quantidade = op::valor(it, "QUANTIDADE");
                i.valorDesconto = op::valor(it, "VALOR_DESCONTO");
                i.valorTotal = op::valor(it, "VALOR_TOTAL");
                i.taxaIPI = op::valor(it, "TAXA_IPI");
                i.taxaICMS = op::valor(it, "TAXA_ICMS");
                i.reducao = op::valor(it, "RED_BASE_CALC_ICMS");
                i.cst = op::texto(it, "CST").trimmed();
                i.cfop = op::texto(it, "ID_CFOP").trimmed();
                c.itens << i;
            }
        ok = aj::CorrigeCusto(c);
    }
    // The items show their new cost; a header being edited keeps what was typed.
    if (c.ativoImobilizado && !op::editando(n)) DMClient->SelecionaNotaFiscalID(id);
    DMClient->SelecionaNotaFiscalItem(id);
    if (ok)
        Dialogs().MessagePanel(QStringLiteral("PREÇO DE CUSTO DA NOTA RECALCULADO COM SUCESSO !!!"), QStringLiteral("Nota Fiscal"),
                               QStringLiteral("Modulo - Nota Fiscal"), 0x00FFFF);
}

// ====================================================================== import declarations

void TfNotaFiscal::TabDIShow()
{
    // The list is read before anything else on the tab, as both state fields draw on it. Rows with
    // an ID of 99 or more are left out.
    DMClient2->Seleciona(*DMClient2->cdsUF, QStringLiteral("select * from UF where ID < 99 order by UF_ESTADO"), {},
                         QStringLiteral("Localiza UF"));
    const int id = op::idNota();
    // The item selector lists the note's items.
    {
        // Clearing and refilling the box would send a change signal for each step; they are held
        // back until the block ends.
        const QSignalBlocker b(dbLookItemNota);
        dbLookItemNota->clear();
        DMClient->SelecionaNotaFiscalItens(id);
        TClientDataSet& it = *DMClient->cdsNotaFiscalItem;
        // Each entry carries two numbers as its data, the item's ID at position 0 and the
        // product's ID at position 1. GridDICellClick and the two save handlers read them by
        // position, so the order must stay.
        if (it.Active())
            for (it.First(); !it.Eof(); it.Next())
                dbLookItemNota->addItem(op::texto(it, "ID") + QStringLiteral(" - ") + op::texto(it, "DESCRICAOECF").trimmed(),
                                        QVariantList{op::texto(it, "ID").toInt(), op::texto(it, "ID_PRODUTO").toInt()});
    }
    DMClient->SelecionaNotaFiscal_Item_DI(id);
    // Called as if the row had been clicked, so the item selector and the additions match the
    // declaration the grid starts on. The selector has to be filled by then, otherwise no entry
    // could be found.
    GridDICellClick();
}

void TfNotaFiscal::GridDICellClick()
{
    TClientDataSet& d = op::di();
    if (!d.Active() || d.IsEmpty()) return;
    const int item = op::texto(d, "ID_NOTAFISCAL_ITEM").toInt();
    // Looks for the entry whose item ID equals that of the declaration. When none matches, the
    // selector stays where it was.
    for (int i = 0; i < dbLookItemNota->count(); ++i)
        if (dbLookItemNota->itemData(i).toList().value(0).toInt() == item) dbLookItemNota->setCurrentIndex(i);
    // While the declaration is being edited its additions are not read again. A new one may have
    // no ID yet, and the additions of ID 0 would be asked for.
    if (!op::editando(d)) DMClient->SelecionaNF_Item_DI_Adicao_ID(op::texto(d, "ID").toInt());
}

void TfNotaFiscal::AtualizarAcoesDI()
{
    // The first action of each bar stands for the whole bar: as long as one of them is missing,
    // there is nothing to switch.
    if (!ac_subIncluir || !ac_Adic_Incluir) return;
    // The declaration and its additions are judged apart, so editing one does not lock the other's
    // buttons. Within a bar, either the first three actions or save and cancel are enabled, never
    // both groups.
    const bool diEdit = op::editando(op::di());
    for (QAction* a : {ac_subIncluir, ac_subalterar, ac_subexcluir}) a->setEnabled(!diEdit);
    for (QAction* a : {ac_subsalvar, ac_subcancelar}) a->setEnabled(diEdit);
    const bool adEdit = op::editando(op::adicao());
    for (QAction* a : {ac_Adic_Incluir, ac_adic_Alterar, ac_adic_excluir}) a->setEnabled(!adEdit);
    for (QAction* a : {ac_adic_Save, ac_adic_cancel}) a->setEnabled(adEdit);
}

void TfNotaFiscal::ac_subIncluirExecute()
{
    TClientDataSet& d = op::di();
    // A filter left on could hide the new row, so it is removed before the append.
    if (d.Filtered()) d.SetFiltered(false);
    if (!d.Active()) DMClient->SelecionaNotaFiscal_Item_DI(op::idNota());
    d.Append();
    dbLookItemNota->setFocus();
    // Both dates start at today, taken from the program's Clock. They are only proposals, which
    // the operator can overwrite before saving.
    const QDate hoje = Clock::Now().date();
    op::define(d, "DATA_REGISTRO", hoje);
    op::define(d, "DATA_DESEMBARACO", hoje);
}

void TfNotaFiscal::ac_subalterarExecute()
{
    TClientDataSet& d = op::di();
    if (!d.Active() || d.IsEmpty()) return;
    d.Edit();
    dbLookItemNota->setFocus();
}

void TfNotaFiscal::ac_subcancelarExecute()
{
    if (op::editando(op::di())) op::di().Cancel();
}

void TfNotaFiscal::ac_subexcluirExecute()
{
    TClientDataSet& d = op::di();
    if (!d.Active() || d.IsEmpty()) return;
    if (!op::sim(QStringLiteral("Deseja realmente excluir este registro ?"))) return;
    // The declaration's additions and the item's link to it go with it, in one unit.
    const QVariant id = d.FieldByName(QStringLiteral("ID")).Value();
    const QVariant item = d.FieldByName(QStringLiteral("ID_NOTAFISCAL_ITEM")).Value();
    const QVariant nota = d.FieldByName(QStringLiteral("ID_NOTAFISCAL")).Value();
    const QString rotulo = QStringLiteral("Excluir Declaração de Importação");
    bool excluiu = false;
    {
        TTransacao tr;
        d.Delete();
        // The conditions are joined with &&, so the first failing statement stops the rest and
        // leads to the rollback. The item's link is cleared by item and note together. The
        // declaration's own deletion is applied last, inside the same transaction.
        if (DMClient->Executa(QStringLiteral("delete from NF_ITEM_DI_ADICAO where ID_DI = ?"), {id}, rotulo)
            && DMClient->Executa(QStringLiteral("update NOTAFISCAL_ITEM set RELACIONADOR_DI = null where ID = ? and ID_NOTAFISCAL = ?"),
                                 {item, nota}, rotulo)
            && d.ApplyUpdates(0) == 0) {
            try {
                tr.Commit();
                excluiu = true;
            } catch (const EKorva& e) {
                TDMClientBase::MostraErroSQL(rotulo, e.message());
            }
        } else {
            tr.Rollback();
        }
    }
    // When a statement or the apply was refused, the row removed locally by Delete comes back into
    // the grid.
    if (!excluiu) d.CancelUpdates();
    // The additions shown belonged to the row just handled. They are closed here and read again by
    // GridDICellClick for the next declaration chosen.
    op::adicao().Close();
}

void TfNotaFiscal::ac_subsalvarExecute()
{
    TClientDataSet& d = op::di();
    if (!d.Active() || !op::editando(d)) return;
    // Must come before the checks: they read the record, and a value still sitting in a control of
    // the tab would not be seen by them.
    UpdateRecordOf(TabDI, &d);
    // A maritime declaration needs its AFRMM (the note's declaration would be refused without
    // it), a new one or an altered one, before anything is written.
    if (op::texto(d, "VIA_TRANSP").trimmed() == QLatin1String("1") && op::valor(d, "VALOR_AFRMM").isZero()) {
        ShowMessage(QStringLiteral("Por favor informar Valor de AFRMM"));
        dbEditValorAFRMM->setFocus();
        Abort();
    }
    if (d.State() == TDataSetState::dsInsert) {
        const QVariantList item = dbLookItemNota->currentData().toList();
        // value() on an empty list yields an invalid variant, so the numbers become 0 when nothing
        // is selected. The isEmpty test comes first in the condition below, so in that case no
        // item is looked up.
        const int idItem = item.value(0).toInt(), idProduto = item.value(1).toInt(), nota = op::idNota();
        // Besides checking that the item exists, this loads its row into cdsNotaFiscalItem. That
        // is the row edited below to receive the link, so no other selection may come in between.
        if (item.isEmpty() || !DMClient->SelecionaNotaFiscalItemID_Produto(nota, idItem, idProduto)
            || DMClient->cdsNotaFiscalItem->IsEmpty()) {
            ShowMessage(QStringLiteral("Item não localizado "));
            Abort();
        }
        // The same key goes into the declaration as RELACIONADOR and into the item as
        // RELACIONADOR_DI, and ac_adic_SaveExecute builds it again for each new addition. All of
        // them must pass item, note and product in this order.
        const QString rel = NotaFiscalAjustes::Relacionador(idItem, nota, idProduto);
        op::define(d, "ID_NOTAFISCAL_ITEM", idItem);
        op::define(d, "ID_NOTAFISCAL", nota);
        op::define(d, "ID_PRODUTO", idProduto);
        op::define(d, "RELACIONADOR", rel);
        // The item's link and the declaration go in together.
        TTransacao tr;
        try {
            // The number comes from the database's generator before the post, as the additions
            // refer to the declaration by it. RDB$DATABASE has exactly one row, so the select
            // gives one value. An ID already filled in is kept, so a second attempt on the same
            // record takes no new number.
            if (op::texto(d, "ID").isEmpty()) {
                QSqlQuery q(DMServer->Conexao());
                if (!q.exec(QStringLiteral("select next value for GEN_NOTAFISCAL_ITEM_DI_ID from RDB$DATABASE")) || !q.next())
                    throw EKorva(QStringLiteral("Declaração de Importação"));
                op::define(d, "ID", q.value(0).toInt());
            }
            TClientDataSet& it = *DMClient->cdsNotaFiscalItem;
            it.Edit();
            op::define(it, "RELACIONADOR_DI", rel);
            it.Post();
            // A refused apply is only a count, not an exception. Throwing here brings it to the
            // same catch as the other failures, so the item's link cannot be committed without its
            // declaration.
            if (it.ApplyUpdates(0) > 0) throw EKorva(QStringLiteral("Item da Nota Fiscal"));
            d.Post();
            if (d.ApplyUpdates(0) > 0) throw EKorva(QStringLiteral("Declaração de Importação"));
            tr.Commit();
        } catch (const std::exception&) {
            tr.Rollback();
            // The rollback undoes only the database. The change waiting in the local item set is
            // dropped as well, or a later apply would send a link to a declaration that was not
            // stored.
            DMClient->cdsNotaFiscalItem->CancelUpdates();
            if (!op::editando(d)) {
                d.CancelUpdates();
                d.Append();
            }
            Abort();
        }
        return;
    }
    // An altered declaration keeps its ID and its link to the item, so a single apply is enough
    // and no transaction is opened here.
    d.Post();
    if (d.ApplyUpdates(0) > 0) d.CancelUpdates();
}

void TfNotaFiscal::ac_Adic_IncluirExecute()
{
    TClientDataSet& a = op::adicao();
    // The additions are opened for the declaration the grid stands on. When they are already open,
    // the set is used as it is.
    if (!a.Active()) DMClient->SelecionaNF_Item_DI_Adicao_ID(op::texto(op::di(), "ID").toInt());
    a.Append();
    dbEditNumAdicao->setFocus();
}

void TfNotaFiscal::ac_adic_AlterarExecute()
{
    TClientDataSet& a = op::adicao();
    if (!a.Active() || a.IsEmpty()) return;
    a.Edit();
    dbEditNumAdicao->setFocus();
}

void TfNotaFiscal::ac_adic_cancelExecute()
{
    if (op::editando(op::adicao())) op::adicao().Cancel();
}

void TfNotaFiscal::ac_adic_excluirExecute()
{
    TClientDataSet& a = op::adicao();
    if (!a.Active() || a.IsEmpty()) return;
    if (!op::sim(QStringLiteral("Deseja realmente excluir este registro ?"))) return;
    a.Delete();
    // Delete removes the row only locally. If the apply is refused, CancelUpdates brings it back,
    // so the grid does not hide a row that is still stored.
    if (a.ApplyUpdates(0) > 0) a.CancelUpdates();
}

void TfNotaFiscal::ac_adic_SaveExecute()
{
    TClientDataSet& a = op::adicao();
    if (!a.Active() || !op::editando(a)) return;
    // The whole declaration tab is passed, since the addition fields lie inside it, but the target
    // is the additions' dataset.
    UpdateRecordOf(TabDI, &a);
    if (a.State() == TDataSetState::dsInsert) {
        // An addition cannot stand alone: without a declaration there is no ID_DI to give it.
        // ac_subexcluirExecute later finds the additions to delete by this same field.
        if (op::di().IsEmpty()) Abort();
        const QVariantList item = dbLookItemNota->currentData().toList();
        op::define(a, "ID_DI", op::texto(op::di(), "ID").toInt());
        op::define(a, "RELACIONADOR", NotaFiscalAjustes::Relacionador(item.value(0).toInt(), op::idNota(), item.value(1).toInt()));
        if (op::texto(a, "ID").isEmpty()) {
            QSqlQuery q(DMServer->Conexao());
            if (q.exec(QStringLiteral("select next value for GEN_NF_ITEM_DI_ADICAO_ID from RDB$DATABASE")) && q.next())
                op::define(a, "ID", q.value(0).toInt());
        }
    }
    a.Post();
    if (a.ApplyUpdates(0) > 0) a.CancelUpdates();
}

// ====================================================================== import tax of the item

void TfNotaFiscal::CarregarItemImportacao()
{
    // Only incoming notes from a supplier in state "EX" have import tax to load. The text is
    // trimmed and put in capitals first, so " ex" passes as well; any other note leaves here
    // without a query.
    if (Saida() || vUFFornecedor.trimmed().toUpper() != QLatin1String("EX")) return;
    TClientDataSet& it = *DMClient->cdsNotaFiscalItemRel;
    if (!it.Active() || it.IsEmpty()) return;
    // The keys come from the list set cdsNotaFiscalItemRel, and the row found is loaded into
    // cdsNotaFiscalItem, the set to which the customs and IOF fields are bound.
    DMClient->SelecionaNotaFiscalItemID_Produto(op::idNota(), op::texto(it, "ID").toInt(), op::texto(it, "ID_PRODUTO").toInt());
}

// Loads the item on opening the tab too, so the fields are filled even when no grid cell was
// clicked before.
void TfNotaFiscal::TabImposto_ImportShow() { CarregarItemImportacao(); }

void TfNotaFiscal::BitBtn4Click()
{
    TClientDataSet& it = *DMClient->cdsNotaFiscalItem;
    if (!it.Active() || it.IsEmpty()) return;
    try {
        // What the operator typed while the row was only shown is written into it.
        const QString aduaneiras = dbEditAduaneiras->text(), iof = dbEditIOF->text();
        if (!op::editando(it)) it.Edit();
        dbEditAduaneiras->setText(aduaneiras);
        dbEditIOF->setText(iof);
        UpdateRecordOf(TabImposto_Import, &it);
        it.Post();
        if (it.ApplyUpdates(0) > 0) {
            it.CancelUpdates();
            Abort();
        }
    } catch (const EAbort&) {
        // The Abort after a refused apply passes through unchanged; the general catch below would
        // otherwise show it as an error of its own.
        throw;
    } catch (const std::exception& e) {
        // The item keeps what was stored; the operator sees why.
        if (op::editando(it)) it.Cancel();
        TDMClientBase::MostraErroSQL(QStringLiteral("Imposto de Importação do item"), QString::fromUtf8(e.what()));
    }
}

// ====================================================================== referenced notes, options

void TfNotaFiscal::BitBtn1Click()
{
    TfConsNotasFiscaisEntrada consulta(this);
    consulta.sTipoOperacao = QStringLiteral("E");
    Dialogs().ShowModal(&consulta);
    TClientDataSet& l = *TfConsNotasFiscaisEntrada::Lista();
    // The list is a shared dataset that may hold rows even after a cancelled search, so the
    // confirmation flag is tested before its current row is used.
    if (!consulta.Confirmou || !l.Active() || l.IsEmpty()) return;
    TClientDataSet& r = *DMClient2->cdsNotaFiscal_Referenciada;
    // The set is opened with -1 in all three keys, as here it only has to take the new row. The
    // references on display live in another set, which is read again at the end.
    DMClient2->SelecionaNotasFiscaisRef(-1, -1, -1);
    r.Append();
    op::define(r, "ID_NOTA", op::idNota());
    op::define(r, "ID_NOTA_REF", op::texto(l, "ID").toInt());
    // The lookup lists the current company's notes only.
    const int empresa = op::texto(l, "ID_EMPRESA").toInt();
    // An absent or empty company reads as 0, and then the current company is used.
    op::define(r, "ID_EMPRESA", empresa > 0 ? empresa : DMClient->idEmpresa_DM);
    r.Post();
    if (r.ApplyUpdates(0) > 0) r.CancelUpdates();
    DMClient2->SelecionaNotasFiscaisRefPorID(op::idNota(), DMClient->idEmpresa_DM);
}

void TfNotaFiscal::BitBtn2Click()
{
    // Two sets share the work: this one lists the references on display and supplies the keys,
    // while cdsNotaFiscal_Referenciada is loaded with the one record to be deleted.
    TClientDataSet& c = *DMClient2->cdsConsNotaFiscal_Ref;
    if (!c.Active() || c.IsEmpty()) {
        ShowMessage(QStringLiteral("Nenhum registro a ser excluído!"));
        Abort();
    }
    if (!op::sim(QStringLiteral("Deseja realmente excluir este registro ?"))) Abort();
    try {
        TClientDataSet& r = *DMClient2->cdsNotaFiscal_Referenciada;
        // A record that is not found is raised as an error, so that it ends in the same message as
        // a failed delete and the success text is not shown.
        if (!DMClient2->SelecionaNotasFiscaisRef(op::texto(c, "ID_NOTA").toInt(), op::texto(c, "ID_NOTA_REF").toInt(),
                                                 DMClient->idEmpresa_DM)
            || r.IsEmpty())
            throw EKorva(QStringLiteral("Nota fiscal referenciada não localizada."));
        r.Delete();
        if (r.ApplyUpdates(0) > 0) {
            r.CancelUpdates();
            throw EKorva(QStringLiteral("Nota fiscal referenciada"));
        }
        DMClient2->SelecionaNotasFiscaisRefPorID(op::idNota(), DMClient->idEmpresa_DM);
        ShowMessage(QStringLiteral("Nota fiscal excluida com sucesso!"));
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Ocorreu um erro ao excluir o registro! Erro: ") + QString::fromUtf8(e.what()));
    }
}

void TfNotaFiscal::ImportarExplicaodaCFOP1Click()
{
    if (op::validada()) {
        ShowMessage(QStringLiteral("Atenção... Nota validada, não pode ser alterado."));
        Abort();
    }
    TClientDataSet& n = op::nota();
    if (!posicionaCFOP(op::texto(n, "ID_CFOP"))) return;
    // Remembered before the code below opens the note for editing, as it decides at the end who
    // writes the note: this handler or the operator's own save.
    const bool jaEditava = op::editando(n);
    auto* memo = qobject_cast<TDBMemo*>(DBMemoInfAdic);
    // Text typed in the memo but not yet in the record is stored first. Otherwise the value read
    // below would be the old one, and the refresh at the end would wipe out what was typed.
    guardaInfAdicDigitada();
    if (!jaEditava) n.Edit();
    // The explanation follows the text already there; it is not added twice.
    const QString explicacao = op::texto(*DMClient->cdsCFOP, "EXPLICACAO").trimmed();
    const QString atual = op::texto(n, "INFORMACOES_ADD_COMPLEMENTARES");
    // With "A" in the note and "B" as explanation, the result is "A", a line break and "B". A
    // second run finds "B" contained in the text and changes nothing. A blank note takes the
    // explanation alone.
    if (atual.trimmed().isEmpty()) op::define(n, "INFORMACOES_ADD_COMPLEMENTARES", explicacao);
    else if (!explicacao.isEmpty() && !atual.contains(explicacao))
        op::define(n, "INFORMACOES_ADD_COMPLEMENTARES", atual.trimmed() + QLatin1Char('\n') + explicacao);
    if (memo) memo->Refresh();
    // A note being edited is written by its save; one only browsed is written now.
    if (!jaEditava) {
        n.Post();
        if (n.ApplyUpdates(0) > 0) n.CancelUpdates();
    }
}

void TfNotaFiscal::spImportaXMLClick()
{
    if (!op::sim(QStringLiteral("Deseja replicar esta nota ?"))) Abort();
    try {
        // The source is the list's dataset, not the header set the form edits, so the replication
        // starts from the row the list stands on.
        DMClient->ReplicarNotaFiscal(*DMClient->cdsNotaFiscalRel_Resumido);
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Erro ao replicar a nota fiscal : ") + QString::fromUtf8(e.what()));
    }
    // The return to viewing and the new search run after a failed replication as well, since the
    // error was only shown and not passed on.
    ac_visualizarExecute();
    bbLocalizarClick();
}

void TfNotaFiscal::ImportarXMLNFe1Click()
{
    // The function is tested before the call because calling an empty std::function throws; with
    // none set, the menu entry does nothing.
    if (AbreImportacaoXML()) AbreImportacaoXML()(this, QStringLiteral("N"));
}
