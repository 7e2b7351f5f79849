/*
 * Turns an NF-e file, XML or TXT, into stock products and an entry note. carregarArquivo parses
 * the file into the note list of ZUZuNFe; preencherNotas and preencherItens copy that list into
 * in-memory datasets for the grids, while the database steps read the list itself. The steps
 * unlock one another: opening enables the product insert, the insert enables the bar code update,
 * and the update enables the import. All three work with one brand, the current row of DMClient's
 * brand dataset, and both the insert and the update find products through ProdutosDaMarca inside a
 * transaction.
 */
#include "fiscal/uImportaXMLNfe.h"
#include "data/ErroBanco.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/registrations/CadastrosComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "nfe/model/Conversao.h"
#include "nfe/model/NFeRTXT.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeNotasFiscais.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/FormFactory.h"
#include "shell/pasMensagem.h"

namespace {

// Heads the error message of both the product insert and the bar code update, so the two runs
// can't be told apart by this text alone.
const QString kErroAtualizar = QStringLiteral("Erro SQL \"Atualizar Itens NF\":\r");

// The text of a failure for the user (a refusal of the database in Portuguese).
QString importaTextoExcecao(const std::exception& e) { return ErroBanco::ParaUsuario(e); }

// An item that brings no GTIN: "SEM GTIN" (in any case) or nothing at all. It gives a product
// no bar code: a new one gets the one the product insert assigns, an existing one keeps its own.
bool semGtin(const QString& ean)
{
    // Blanks around the text and its case don't count: " sem gtin " and "" both give true, while
    // "7891" gives false and is used as a bar code.
    const QString t = ean.trimmed();
    return t.isEmpty() || t.compare(QLatin1String("SEM GTIN"), Qt::CaseInsensitive) == 0;
}

// The message panel of the long steps: the text at font size 14 and "executando..." below.
void abrePainel(TfrmMensagem& p, const QString& texto)
{
    // Copies the label's own font and changes only the size, so family and weight stay as the form
    // set them.
    QFont f = p.lblMensagem->font();
    f.setPointSize(14);
    p.lblMensagem->setFont(f);
    p.lblMensagem->setText(texto);
    p.sLabelVias->setText(QStringLiteral("executando..."));
    p.sLabel009Mens->setText(QStringLiteral("*"));
    p.Show();
}

// The loops that call this don't return to the event loop between items, so a plain setText would
// not show until the run ended; repaint draws the label at once.
void painelTexto(TfrmMensagem& p, const QString& texto)
{
    p.lblMensagem->setText(texto);
    p.lblMensagem->repaint();
}

// The main data module's dataset field as an integer (0 when the dataset is closed or empty).
int campoInteiro(TClientDataSet* ds, const char* campo)
{
    // Null dataset, closed dataset, no rows, unknown field and null value all come back as 0, so a
    // caller can't tell them apart and has to treat 0 as "no row".
    if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
    TField* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Refills a combo with one entry per row, the text shown and the integer key as item data, and
// leaves nothing selected. The caller picks the entry afterwards, usually with findData on the
// key.
void encheCombo(QComboBox* c, TClientDataSet* ds, const char* chave, const char* texto)
{
    // Clearing and refilling would otherwise emit index changes for selections that nobody made.
    c->blockSignals(true);
    c->clear();
    if (ds && ds->Active()) {
        // The walk moves the dataset's cursor, and for the brand dataset that cursor is the chosen
        // brand itself (see MarcaEscolhida). The bookmark puts it back; the check covers a dataset
        // with no row to return to.
        const TBookmark b = ds->GetBookmark();
        for (ds->First(); !ds->Eof(); ds->Next())
            c->addItem(ds->FieldByName(QString::fromLatin1(texto)).AsString(), ds->FieldByName(QString::fromLatin1(chave)).AsInteger());
        if (ds->BookmarkValid(b)) ds->GotoBookmark(b);
    }
    c->setCurrentIndex(-1);
    c->blockSignals(false);
}

// Closing first makes Open run the query again, so rows that changed since the last showing of the
// window are read. A null dataset is skipped, which covers a window built without DMClient.
void abre(TClientDataSet* ds)
{
    if (!ds) return;
    ds->Close();
    ds->Open();
}

}  // namespace

// ---- the brand lookup over the items grid's "Código Marca" cells

TDelegateMarcaItem::TDelegateMarcaItem(TfrmImportaXMLNfe* janela, QObject* parent) : QStyledItemDelegate(parent), janela_(janela) {}

// Builds the combo over the cell from the window's own brand list. It starts with no selection;
// setEditorData then places it on the item's brand.
QWidget* TDelegateMarcaItem::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("dbLookMarcaItem"));
    encheCombo(c, janela_->cdsProduto_Marca, "ID", "DESCRICAO");
    // A pick is written at once; the lookup stays over the cell until the focus leaves it.
    connect(c, &QComboBox::activated, this, [this, c] { Q_EMIT const_cast<TDelegateMarcaItem*>(this)->commitData(c); });
    return c;
}

// An item with brand 0, the value preencherItens gives, normally matches no entry: findData
// returns -1 and the combo shows nothing selected. Signals are blocked so that this placement
// doesn't look like a pick.
void TDelegateMarcaItem::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* c = static_cast<QComboBox*>(editor);
    c->blockSignals(true);
    c->setCurrentIndex(c->findData(index.data(Qt::EditRole).toInt()));
    c->blockSignals(false);
}

// Writes the picked brand into the item's ID field. An unchanged brand returns early, which spares
// the rebuild of the rows. Row and column are copied before setData because the index may no
// longer be valid once the rows have been rebuilt.
void TDelegateMarcaItem::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* c = static_cast<QComboBox*>(editor);
    if (c->currentIndex() < 0) return;  // nothing picked: the item keeps its brand
    const int marca = c->currentData().toInt();
    if (index.data(Qt::EditRole).toInt() == marca) return;
    const int linha = index.row(), coluna = index.column();
    model->setData(index, QString::number(marca), Qt::EditRole);
    // The window's brand list stands on the brand just picked.
    if (janela_->cdsProduto_Marca && janela_->cdsProduto_Marca->Active())
        janela_->cdsProduto_Marca->Locate(QStringLiteral("ID"), marca);
    // Writing the item rebuilds the grid's rows (its dataset is filtered to the note), which
    // closes the lookup: the focus comes back to the cell, and the lookup with it.
    QTableView* grade = janela_->GridItens;
    // A zero timer runs when control is back in the event loop, after the rebuild and the closing
    // of the editor are done. The grid is the context object, so the call is dropped if the grid
    // is destroyed first. The cell is looked up afresh and may be gone, hence isValid.
    QTimer::singleShot(0, grade, [grade, linha, coluna] {
        const QModelIndex celula = grade->model()->index(linha, coluna);
        if (celula.isValid() && grade->currentIndex() != celula) grade->setCurrentIndex(celula);
    });
}

namespace {

// The grid's column of a field of its dataset (-1 when not shown).
int colunaDoCampo(const QTableView* grade, const char* campo)
{
    // Grid columns count only the shown fields, so they can't be taken from field positions;
    // FieldIndexOfColumn translates each one. A grid without a TDataSetTableModel skips the loop
    // and gives -1.
    const auto* m = qobject_cast<const TDataSetTableModel*>(grade->model());
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->DataSet()->Fields(m->FieldIndexOfColumn(c)).FieldName() == QLatin1String(campo)) return c;
    return -1;
}

}  // namespace

// ID is the seventh field of cdsNFeItens, but two hidden fields, cEAN and Marca, stand before it,
// so its column has to be searched rather than written as a number.
int TfrmImportaXMLNfe::ColunaMarcaItem() const { return colunaDoCampo(GridItens, "ID"); }

// One list for the whole process, shared by every window of this class and outliving them.
// ac_inlcuirnovosExecute empties it at the start of a run and fills it only after the commit.
QString& TfrmImportaXMLNfe::ListaProdutosCriados()
{
    static QString lista;
    return lista;
}

// The in-memory datasets come first because montarTela binds grids to them and asks for the column
// of a field. The three lookup queries are only declared here; FormShow opens them.
TfrmImportaXMLNfe::TfrmImportaXMLNfe(QWidget* owner) : QDialog(owner), ZUZuNFe(std::make_unique<REVAzAZa>())
{
    setObjectName(QStringLiteral("frmImportaXMLNfe"));
    setWindowTitle(QStringLiteral("Importa XML NF-e"));
    criarDatasets();
    if (DMClient) {
        // A second brand list beside DMClient's cdsProduto_Marca, with a cursor of its own:
        // picking the brand of a cell moves this one and leaves the brand chosen for the run where
        // it is.
        cdsProduto_Marca = DMClient->AddDataSet(QStringLiteral("cdsImportaXML_Marca"),
                                                QStringLiteral("select ID, DESCRICAO from PRODUTO_MARCA order by DESCRICAO"));
        cdsSetor = DMClient->AddDataSet(QStringLiteral("cdsImportaXML_Setor"),
                                        QStringLiteral("select IDSETOR, DESCRICAO from PRODUTOSETOR order by DESCRICAO"));
        cdsSubSetor = DMClient->AddDataSet(QStringLiteral("cdsImportaXML_SubSetor"),
                                           QStringLiteral("select IDSUBSETOR, IDSETOR, DESCRICAO from PRODUTOSUBSETOR order by DESCRICAO"));
    }
    montarTela();
}

// Hidden while its datasets still live: a window freed while shown would otherwise have its
// grids repaint over datasets already gone.
TfrmImportaXMLNfe::~TfrmImportaXMLNfe() { hide(); }

// The same list that carregarArquivo fills, by reference: what a caller holds changes when another
// file is opened.
TListaNotasFiscais& TfrmImportaXMLNfe::NotasFiscais() { return ZUZuNFe->NotasFiscais(); }

// Defines the structure of the datasets that live only in memory. Recipients and items carry serie
// and nNF, the pair by which filtrarNotaAtual ties their rows to an issuer row.
void TfrmImportaXMLNfe::criarDatasets()
{
    using T = TFieldType;
    // Fields in the order the grids show them.
    auto& e = cdsNotasFiscaisEmitentes;
    // Number and series are text, and the filter compares them as text, so each dataset has to
    // store them in the same form; preencherNotas and preencherItens both use QString::number.
    e.AddField(QStringLiteral("nNF"), T::ftString, 9);
    e.AddField(QStringLiteral("serie"), T::ftString, 3);
    e.AddField(QStringLiteral("dEmi"), T::ftDate);
    e.AddField(QStringLiteral("xNome"), T::ftString, 60);
    e.AddField(QStringLiteral("xFant"), T::ftString, 60);
    e.AddField(QStringLiteral("CNPJ"), T::ftString, 14);
    e.AddField(QStringLiteral("IE"), T::ftString, 14);
    e.CreateDataSet();
    auto& d = cdsNotasFiscaisDestinatatios;
    d.AddField(QStringLiteral("xNome"), T::ftString, 60);
    d.AddField(QStringLiteral("CNPJ"), T::ftString, 14);
    d.AddField(QStringLiteral("vProd"), T::ftBCD);
    d.AddField(QStringLiteral("vNF"), T::ftBCD);
    d.AddField(QStringLiteral("IE"), T::ftString, 14);
    d.AddField(QStringLiteral("xFant"), T::ftString, 60);
    d.AddField(QStringLiteral("serie"), T::ftString, 3);
    d.AddField(QStringLiteral("nNF"), T::ftString, 9);
    d.CreateDataSet();
    auto& i = cdsNFeItens;
    i.AddField(QStringLiteral("cProd"), T::ftString, 30);
    i.AddField(QStringLiteral("xProd"), T::ftString, 60);
    i.AddField(QStringLiteral("uCom"), T::ftString, 20);
    i.AddField(QStringLiteral("vUnCom"), T::ftBCD);
    i.AddField(QStringLiteral("cEAN"), T::ftString, 40);
    i.AddField(QStringLiteral("Marca"), T::ftString, 20);
    // Holds the brand's identifier, not the item's own: 0 until a brand is picked. The grid shows
    // it as "Código Marca".
    i.AddField(QStringLiteral("ID"), T::ftInteger);
    i.AddField(QStringLiteral("serie"), T::ftString, 3);
    i.AddField(QStringLiteral("nNF"), T::ftString, 9);
    i.CreateDataSet();
    auto& n = cdsNovosProdutosCad;
    n.AddField(QStringLiteral("IdProduto"), T::ftInteger);
    n.AddField(QStringLiteral("ID_PRODUTOSETOR"), T::ftInteger);
    n.AddField(QStringLiteral("ID_PRODUTOSUBSETOR"), T::ftInteger);
    n.CreateDataSet();
    // Labels of the grids.
    const struct {
        TClientDataSet* ds;
        const char* campo;
        const char* rotulo;
    } rotulos[] = {
        {&e, "nNF", "Nota Fiscal"}, {&e, "serie", "Série"}, {&e, "dEmi", "Data Emissão"}, {&e, "xNome", "Razão Social"},
        {&e, "xFant", "Nome Fantasia"}, {&e, "IE", "Inscrição Estadual"}, {&d, "xNome", "Razão Social"},
        {&d, "vProd", "Total Produtos"}, {&d, "vNF", "Total Nota"}, {&i, "cProd", "Ref. do Fabricante"},
        {&i, "xProd", "Descrição"}, {&i, "uCom", "Unidade"}, {&i, "vUnCom", "Valor Unitário"}, {&i, "ID", "Código Marca"},
    };
    for (const auto& r : rotulos) r.ds->FieldByName(QString::fromLatin1(r.campo)).SetDisplayLabel(QString::fromUtf8(r.rotulo));
    // Hidden from the grid but still needed: nNF and serie carry the filter here and in the items
    // below.
    for (const char* c : {"IE", "serie", "nNF", "xFant"}) d.FieldByName(QString::fromLatin1(c)).SetVisible(false);
    for (const char* c : {"cEAN", "Marca", "serie", "nNF"}) i.FieldByName(QString::fromLatin1(c)).SetVisible(false);
}

// Builds the window in code: toolbar, counters with the brand choice, and the three tabs. It needs
// the datasets of criarDatasets, since the grids are bound and their columns searched while it
// runs.
void TfrmImportaXMLNfe::montarTela()
{
    resize(1100, 640);
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ToolBar"));
    raiz->addWidget(barra);
    // An empty key sequence leaves the action without a shortcut, so two of the steps that write
    // to the database can only be started from the toolbar.
    auto acao = [&](QAction*& a, const char* nome, const char* texto, const QKeySequence& tecla) {
        a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QString::fromLatin1(nome));
        if (!tecla.isEmpty()) a->setShortcut(tecla);
        barra->addAction(a);
    };
    acao(ac_abrir, "ac_abrir", "&Abrir XML/TXT NF-e F5", QKeySequence(Qt::Key_F5));
    acao(ac_inlcuirnovos, "ac_inlcuirnovos", "Incluir Produtos Novos", QKeySequence());
    acao(ac_Atualizar, "ac_Atualizar", "&Atualizar Cód. Barras", QKeySequence(Qt::Key_F6));
    acao(ac_importarNfe, "ac_importarNfe", "Importar NF-e", QKeySequence());
    acao(ac_sair, "ac_sair", "Sai&r - ESC", QKeySequence(Qt::Key_Escape));
    // Each step is enabled by the success of the one before: opening a file with notes enables the
    // insert, a committed insert enables F6, and a committed bar code run enables the import.
    // Nothing here disables them again, so they stay enabled when a second file is opened.
    for (QAction* a : {ac_inlcuirnovos, ac_Atualizar, ac_importarNfe}) a->setEnabled(false);
    connect(ac_abrir, &QAction::triggered, this, &TfrmImportaXMLNfe::ac_abrirExecute);
    connect(ac_inlcuirnovos, &QAction::triggered, this, &TfrmImportaXMLNfe::ac_inlcuirnovosExecute);
    connect(ac_Atualizar, &QAction::triggered, this, &TfrmImportaXMLNfe::ac_AtualizarExecute);
    connect(ac_importarNfe, &QAction::triggered, this, &TfrmImportaXMLNfe::ac_importarNfeExecute);
    connect(ac_sair, &QAction::triggered, this, &QDialog::close);

    auto* topo = new QHBoxLayout;
    raiz->addLayout(topo);
    auto contador = [&](QLineEdit*& e, const char* nome, const char* rotulo) {
        topo->addWidget(new QLabel(QString::fromUtf8(rotulo), this));
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setMaximumWidth(110);
        topo->addWidget(e);
    };
    contador(edtQtdeNotas, "edtQtdeNotas", "Qtde. de Notas:");
    contador(edtQtItens, "edtQtItens", "Qtde. de Itens");
    contador(edtTotalNotas, "edtTotalNotas", "Total da Nota Fiscal:");
    topo->addSpacing(12);
    topo->addWidget(new QLabel(QStringLiteral("Definir Marca para todos os itens:"), this));
    dbLookMarca = new QComboBox(this);
    dbLookMarca->setObjectName(QStringLiteral("dbLookMarca"));
    dbLookMarca->setMinimumWidth(180);
    topo->addWidget(dbLookMarca);
    btnSetar = new QPushButton(QStringLiteral("Aplicar"), this);
    btnSetar->setObjectName(QStringLiteral("btnSetar"));
    topo->addWidget(btnSetar);
    topo->addStretch();
    // activated comes only from a choice by the user, so the setCurrentIndex calls in
    // preencherMarcas and EscolherMarca don't lead back into EscolherMarca.
    connect(dbLookMarca, &QComboBox::activated, this, [this](int i) { EscolherMarca(dbLookMarca->itemData(i).toInt()); });
    connect(btnSetar, &QPushButton::clicked, this, &TfrmImportaXMLNfe::btnSetarClick);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    raiz->addWidget(PageControl, 1);
    // Creates a read-only grid that selects whole rows and binds it to its dataset. A null dataset
    // leaves the grid without a model, as with the product grid when there is no DMClient.
    auto grade = [this](QTableView*& g, const char* nome, QWidget* pai, TClientDataSet* ds) {
        g = new QTableView(pai);
        g->setObjectName(QString::fromLatin1(nome));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->horizontalHeader()->setStretchLastSection(true);
        if (ds) BindGrid(g, ds);
        return g;
    };
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* l1 = new QVBoxLayout(TabSheet1);
    l1->addWidget(new QLabel(QStringLiteral("Notas Fiscais - Emitentes"), TabSheet1));
    l1->addWidget(grade(JvDBGrid2, "JvDBGrid2", TabSheet1, &cdsNotasFiscaisEmitentes), 2);
    l1->addWidget(new QLabel(QStringLiteral("Destinatario"), TabSheet1));
    l1->addWidget(grade(GridDestinatario, "GridDestinatario", TabSheet1, &cdsNotasFiscaisDestinatatios), 1);
    PageControl->addTab(TabSheet1, QStringLiteral("Cabeçalho XML/TXT"));
    // View rows count from 0 and records from 1, so a click on the first row sets record 1. The
    // dataset has to be moved before the handler runs, because filtrarNotaAtual reads number and
    // series from the current record.
    connect(JvDBGrid2, &QTableView::clicked, this, [this](const QModelIndex& i) {
        cdsNotasFiscaisEmitentes.SetRecNo(i.row() + 1);
        JvDBGrid2CellClick();
    });

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* l2 = new QVBoxLayout(TabSheet2);
    l2->addWidget(new QLabel(QStringLiteral("Itens"), TabSheet2));
    l2->addWidget(grade(GridItens, "GridItens", TabSheet2, &cdsNFeItens), 1);
    // The brand of an item is picked over its "Código Marca" cell: the lookup opens when that
    // cell becomes the focused one or a key (other than Tab) is typed in it, and closes when
    // the focus leaves the column.
    auto* itens = qobject_cast<TDataSetTableModel*>(GridItens->model());
    // Limits editing to the brand. The edit triggers below apply to the whole grid, so without
    // this list they would open editors in the other columns too.
    itens->SetEditableFields({QStringLiteral("ID")});
    delegateMarcaItem = new TDelegateMarcaItem(this, GridItens);
    // Must come after the grid is bound: ColunaMarcaItem searches the grid's model and gives -1
    // without one.
    GridItens->setItemDelegateForColumn(ColunaMarcaItem(), delegateMarcaItem);
    // The description takes the room left; the others are as wide as what they show.
    GridItens->horizontalHeader()->setStretchLastSection(false);
    // The first entry spells out std::pair so that the type of the whole list can be deduced from
    // it; the other entries are bare braces.
    for (const auto& [campo, largura] : {std::pair{"cProd", 160}, {"uCom", 80}, {"vUnCom", 110}, {"ID", 240}})
        GridItens->setColumnWidth(colunaDoCampo(GridItens, campo), largura);
    GridItens->horizontalHeader()->setSectionResizeMode(colunaDoCampo(GridItens, "xProd"), QHeaderView::Stretch);
    // Replaces the NoEditTriggers set by the grade helper. CurrentChanged opens the lookup as soon
    // as the focus enters a brand cell, which is what the timer in setModelData relies on to bring
    // it back.
    GridItens->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                               | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    connect(GridItens, &QTableView::clicked, this, [this](const QModelIndex& i) { cdsNFeItens.SetRecNo(i.row() + 1); });
    PageControl->addTab(TabSheet2, QStringLiteral("Itens XML/TXT"));

    tabItensKORVA = new QWidget;
    tabItensKORVA->setObjectName(QStringLiteral("tabItensKORVA"));
    auto* l3 = new QVBoxLayout(tabItensKORVA);
    auto* setores = new QFormLayout;
    l3->addLayout(setores);
    auto linhaSetor = [&](QComboBox*& c, const char* nome, QPushButton*& b, const char* nomeB, const char* rotulo) {
        auto* h = new QHBoxLayout;
        c = new QComboBox(tabItensKORVA);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(220);
        b = new QPushButton(QStringLiteral("Aplicar"), tabItensKORVA);
        b->setObjectName(QString::fromLatin1(nomeB));
        h->addWidget(c);
        h->addWidget(b);
        h->addStretch();
        setores->addRow(QString::fromUtf8(rotulo), h);
    };
    linhaSetor(cbSetor, "cbSetor", SpeedButton1, "SpeedButton1", "Definir Setor para os novos produtos:");
    linhaSetor(cbSubSetor, "cbSubSetor", SpeedButton2, "SpeedButton2", "Definir Sub Setor para os novos itens:");
    // Sub-sectors depend on a sector, so this pair stays off until SpeedButton1Click has applied
    // one and narrowed the list.
    SpeedButton2->setEnabled(false);
    cbSubSetor->setEnabled(false);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmImportaXMLNfe::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmImportaXMLNfe::SpeedButton2Click);
    // This grid shows DMClient's own product dataset, which aplicarSetor also uses for its edits;
    // that is why the button handlers select the list of new products again afterwards.
    l3->addWidget(grade(GridProdutosKORVA, "GridProdutosKORVA", tabItensKORVA, DMClient ? DMClient->cdsProduto : nullptr), 1);
    PageControl->addTab(tabItensKORVA, QStringLiteral("Produtos KORVA"));
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Running FormShow for them would empty the items dataset in the middle of the work.
void TfrmImportaXMLNfe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

// Puts the window in its starting state at each showing: first tab, lookups read again, combos
// filled, items emptied. The datasets must be opened before the combos are filled, since
// encheCombo adds nothing from a closed one.
void TfrmImportaXMLNfe::FormShow()
{
    PageControl->setCurrentIndex(0);
    if (DMClient) {
        abre(DMClient->cdsProduto_Marca);
        abre(cdsProduto_Marca);
        abre(DMClient->cdsProdutoSetor);
        abre(cdsSetor);
        abre(cdsSubSetor);
    }
    preencherMarcas();
    encheCombo(cbSetor, cdsSetor, "IDSETOR", "DESCRICAO");
    encheCombo(cbSubSetor, cdsSubSetor, "IDSUBSETOR", "DESCRICAO");
    cdsNFeItens.CreateDataSet();
}

void TfrmImportaXMLNfe::preencherMarcas()
{
    // encheCombo leaves the combo empty but keeps the dataset's position, so the combo can then be
    // set to the brand the dataset stands on. Right after opening, that is its first row: a brand
    // is in force before the operator has picked one.
    encheCombo(dbLookMarca, DMClient ? DMClient->cdsProduto_Marca : nullptr, "ID", "DESCRICAO");
    const int atual = MarcaEscolhida();
    dbLookMarca->setCurrentIndex(dbLookMarca->findData(atual));
}

// The chosen brand is the cursor of DMClient's dataset, not the combo's selection. Code that moves
// this cursor changes the brand used by the insert, the bar code update and the import. The result
// is 0 when the dataset is closed or empty.
int TfrmImportaXMLNfe::MarcaEscolhida() const { return campoInteiro(DMClient ? DMClient->cdsProduto_Marca : nullptr, "ID"); }

// Locate does the real work by moving the dataset that MarcaEscolhida reads; the combo only
// follows it. An identifier that isn't found changes nothing. The current item takes the brand as
// well, while the other items keep theirs.
void TfrmImportaXMLNfe::EscolherMarca(int idMarca)
{
    TClientDataSet* marcas = DMClient ? DMClient->cdsProduto_Marca : nullptr;
    if (!marcas || !marcas->Active() || !marcas->Locate(QStringLiteral("ID"), idMarca)) return;
    dbLookMarca->setCurrentIndex(dbLookMarca->findData(idMarca));
    if (!cdsNFeItens.IsEmpty()) {
        cdsNFeItens.Edit();
        cdsNFeItens.FieldByName(QStringLiteral("ID")).SetAsInteger(idMarca);
        cdsNFeItens.Post();
    }
}

// ---- opening a file

bool TfrmImportaXMLNfe::carregarArquivo(const QString& arquivo)
{
    // A reference to the live list, not a copy: the clearing and loading below act directly on
    // what the rest of the window reads.
    TNotasFiscais& notas = ZUZuNFe->NotasFiscais();
    // What the previous file gave stays when this one cannot be read.
    TListaNotasFiscais anteriores;
    // Has to be taken before Clear. Each failing path below calls restaura, so the list again
    // matches the grids, which are refilled only after a successful load.
    anteriores.Assign(notas);
    auto restaura = [&] { notas.Assign(anteriores); };
    notas.Clear();
    // Only the extension decides: "NOTA.XML" goes to the XML reader, and a file with another
    // extension is read as the TXT layout.
    if (QFileInfo(arquivo).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
        try {
            // Loading can fail in two ways, by returning false or by throwing. Both restore the
            // former notes; the exception also has a text to show, which replaces the general
            // message.
            if (!notas.LoadFromFile(arquivo)) {
                restaura();
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Arquivo não pode ser lido!"));
                return false;
            }
        } catch (const std::exception& e) {
            restaura();
            BringApplicationToFront();
            ShowMessage(importaTextoExcecao(e));
            return false;
        }
        return true;
    }
    // The TXT reader fills one note that must already exist, so an empty one is added first. If
    // reading fails, restaura removes it together with whatever was read into it.
    NotaFiscal& nota = notas.Add();
    bool lido = false;
    try {
        TNFeRTXT leitor(nota.NFe);
        // LerTxt is reached only when the file could be loaded. An exception in either call is
        // treated as a plain false and ends in the general message.
        lido = leitor.CarregarArquivo(arquivo) && leitor.LerTxt();
    } catch (const std::exception&) {
        lido = false;
    }
    if (!lido) {
        restaura();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Arquivo não pode ser lido!"));
    }
    return lido;
}

// Loads the file, then fills notes and items under a progress panel each. A cancelled choice or a
// file that can't be read returns before the datasets are touched, so the grids keep the former
// contents.
void TfrmImportaXMLNfe::ac_abrirExecute()
{
    const QString arquivo = Dialogs().OpenFileName(QStringLiteral("Abrir XML"), QString(),
                                                   QStringLiteral("xml nfe|*.xml|txt nfe|*.txt"));
    if (arquivo.isEmpty()) return;
    if (!carregarArquivo(arquivo)) return;
    {
        TfrmMensagem painel(this);
        abrePainel(painel, QStringLiteral("Aguarde...Inserindo Notas Fiscais do XML..."));
        preencherNotas(painel);
        painelTexto(painel, QStringLiteral("Processo finalizado com sucesso!!!"));
        painel.hide();
    }
    {
        TfrmMensagem painel(this);
        abrePainel(painel, QStringLiteral("Aguarde...Inserindo Itens Produto do XML..."));
        preencherItens(painel);
        painel.hide();
    }
    const TListaNotasFiscais& notas = NotasFiscais();
    if (notas.Count() > 0) {
        ac_inlcuirnovos->setEnabled(true);
        // The number of notes covers the whole file, but the item count and the total come from
        // the first note alone, and clicking another note doesn't refresh them. For a file with
        // two notes of 3 and 5 items the fields show 2 and 3.
        const TNFe& primeira = notas.Items(0).NFe;
        edtQtdeNotas->setText(FormatFloat(QStringLiteral("#0"), notas.Count()));
        edtQtItens->setText(FormatFloat(QStringLiteral("#0"), primeira.Det.Count()));
        edtTotalNotas->setText(FormatFloat(QStringLiteral("#,##0.00"), primeira.Total.ICMSTot.vNF.toDouble()));
        // The filter takes number and series from the current issuer row, so the cursor must stand
        // on the first note before filtrarNotaAtual is called.
        cdsNotasFiscaisEmitentes.First();
        filtrarNotaAtual();
    }
}

// Writes each note as one row in the issuer dataset and one in the recipient dataset, both with
// the same number and series texts. CreateDataSet drops the rows of the former file.
void TfrmImportaXMLNfe::preencherNotas(TfrmMensagem& painel)
{
    TClientDataSet& e = cdsNotasFiscaisEmitentes;
    TClientDataSet& d = cdsNotasFiscaisDestinatatios;
    // Keeps the grids from redrawing at each row; the matching EnableControls calls follow the
    // loop.
    e.DisableControls();
    d.DisableControls();
    // The filter still names a note of the former file. Left on, it would hide the new rows.
    d.SetFiltered(false);
    e.CreateDataSet();
    d.CreateDataSet();
    const TListaNotasFiscais& notas = NotasFiscais();
    for (int n = 0; n < notas.Count(); ++n) {
        const TNFe& nfe = notas.Items(n).NFe;
        // Plain numbers without leading zeros: note 120 of series 1 is stored as "120" and "1".
        // The items are written the same way, otherwise the filter would find none of them.
        const QString numero = QString::number(nfe.Ide.nNF);
        const QString serie = QString::number(nfe.Ide.serie);
        e.Append();
        e.FieldByName(QStringLiteral("nNF")).SetAsString(numero);
        e.FieldByName(QStringLiteral("serie")).SetAsString(serie);
        // A note without an issue date leaves the field null instead of receiving an invalid date.
        if (!nfe.Ide.dEmi.isEmpty()) e.FieldByName(QStringLiteral("dEmi")).SetValue(nfe.Ide.dEmi.toQDate());
        // The texts are cut to the widths declared in criarDatasets; a change of width there has
        // to be made here too.
        e.FieldByName(QStringLiteral("CNPJ")).SetAsString(nfe.Emit.CNPJCPF.left(14));
        e.FieldByName(QStringLiteral("xNome")).SetAsString(nfe.Emit.xNome.left(60));
        e.FieldByName(QStringLiteral("IE")).SetAsString(nfe.Emit.IE.left(14));
        e.FieldByName(QStringLiteral("xFant")).SetAsString(nfe.Emit.xFant.left(60));
        e.Post();
        d.Append();
        d.FieldByName(QStringLiteral("nNF")).SetAsString(numero);
        d.FieldByName(QStringLiteral("serie")).SetAsString(serie);
        d.FieldByName(QStringLiteral("CNPJ")).SetAsString(nfe.Dest.CNPJCPF.left(14));
        d.FieldByName(QStringLiteral("IE")).SetAsString(nfe.Dest.IE.left(14));
        d.FieldByName(QStringLiteral("xNome")).SetAsString(nfe.Dest.xNome.left(60));
        d.FieldByName(QStringLiteral("vProd")).SetAsMoney(nfe.Total.ICMSTot.vProd);
        d.FieldByName(QStringLiteral("vNF")).SetAsMoney(nfe.Total.ICMSTot.vNF);
        d.Post();
        painelTexto(painel, QStringLiteral("Aguarde...Inserindo Notas Fiscais do XML...") + numero);
    }
    e.EnableControls();
    d.EnableControls();
}

// Puts the items of all the notes into one dataset; filtrarNotaAtual later shows those of one
// note. The filter is turned off first for the same reason as in preencherNotas.
void TfrmImportaXMLNfe::preencherItens(TfrmMensagem& painel)
{
    TClientDataSet& i = cdsNFeItens;
    i.DisableControls();
    i.SetFiltered(false);
    i.CreateDataSet();
    const TListaNotasFiscais& notas = NotasFiscais();
    for (int n = 0; n < notas.Count(); ++n) {
        const TNFe& nfe = notas.Items(n).NFe;
        for (int k = 0; k < nfe.Det.Count(); ++k) {
            const TProd& p = nfe.Det.Items(k).Prod;
            i.Append();
            i.FieldByName(QStringLiteral("cProd")).SetAsString(p.cProd.left(30));
            i.FieldByName(QStringLiteral("xProd")).SetAsString(p.xProd.left(60));
            i.FieldByName(QStringLiteral("uCom")).SetAsString(p.uCom.left(20));
            // The price is read as a double and stored as Money, so the grid shows the value at
            // Money's precision, which may have fewer decimals than the file.
            i.FieldByName(QStringLiteral("vUnCom")).SetAsMoney(Money::fromDouble(p.vUnCom));
            i.FieldByName(QStringLiteral("cEAN")).SetAsString(p.cEAN.left(40));
            // 0 stands for "no brand yet" until a brand is picked for the item or applied to all.
            i.FieldByName(QStringLiteral("ID")).SetAsInteger(0);
            i.FieldByName(QStringLiteral("serie")).SetAsString(QString::number(nfe.Ide.serie));
            i.FieldByName(QStringLiteral("nNF")).SetAsString(QString::number(nfe.Ide.nNF));
            i.Post();
            painelTexto(painel, QStringLiteral("Aguarde...Inserindo Itens Produto do XML...") + p.cProd);
        }
    }
    i.First();
    i.EnableControls();
}

// Narrows recipients and items to the current issuer row. With the cursor on note 120, series 1,
// only rows holding "120" and "1" remain visible. Without any issuer row the filters stay as they
// were.
void TfrmImportaXMLNfe::filtrarNotaAtual()
{
    if (cdsNotasFiscaisEmitentes.IsEmpty()) return;
    const QString numero = cdsNotasFiscaisEmitentes.FieldByName(QStringLiteral("nNF")).AsString();
    const QString serie = cdsNotasFiscaisEmitentes.FieldByName(QStringLiteral("serie")).AsString();
    for (TClientDataSet* ds : {&cdsNotasFiscaisDestinatatios, &cdsNFeItens}) {
        // The two values are bound in the order of the question marks: number first, then series.
        ds->SetFilter(QStringLiteral("nNF = ? and serie = ?"), {numero, serie});
        ds->SetFiltered(true);
        ds->First();
    }
}

void TfrmImportaXMLNfe::JvDBGrid2CellClick() { filtrarNotaAtual(); }

// ---- brands of the items

void TfrmImportaXMLNfe::btnSetarClick()
{
    // With the filter on, empty means that the note shown has no items, even if other notes in the
    // file have some.
    if (cdsNFeItens.IsEmpty()) {
        ShowMessage(QStringLiteral("Nenhum item selecionado!"));
        return;
    }
    // Read from the window's own brand list, whose cursor setModelData moves to the brand last
    // picked in a cell.
    const int marca = campoInteiro(cdsProduto_Marca, "ID");
    TfrmMensagem painel(this);
    abrePainel(painel, QStringLiteral("Aguarde...Alterando todos os itens"));
    cdsNFeItens.DisableControls();
    // Walks only the rows the filter lets through, so the brand goes to the items of the note
    // shown. The edit leaves nNF and serie alone, so no row drops out of the filter during the
    // walk.
    for (cdsNFeItens.First(); !cdsNFeItens.Eof(); cdsNFeItens.Next()) {
        cdsNFeItens.Edit();
        cdsNFeItens.FieldByName(QStringLiteral("ID")).SetAsInteger(marca);
        cdsNFeItens.Post();
        painelTexto(painel, QStringLiteral("Aguarde...Alterando o item: ") + cdsNFeItens.FieldByName(QStringLiteral("xProd")).AsString());
    }
    cdsNFeItens.First();
    cdsNFeItens.EnableControls();
    painelTexto(painel, QStringLiteral("Processo finalizado com sucesso!!!"));
    painel.hide();
}

// ---- new products

QString TfrmImportaXMLNfe::CSTProduto(int origem, int cst, int csosn)
{
    return TDMClient::CSTItemImportado(origem, cst, csosn);
}

namespace {

// The joins and conditions of the product lookup: a product of the current company with the
// supplier's code as manufacturer reference and the brand.
const QString kDeProdutosDaMarca = QStringLiteral(
    " from PRODUTO P"
    " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID"
    " inner join ICMS I on I.ID = P.ID_ICMS"
    " inner join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH"
    " inner join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA"
    " inner join PRODUTOSETOR S on S.IDSETOR = PE.ID_PRODUTOSETOR"
    " where P.ID_PRODUTO_MARCA = ? and PE.ID_EMPRESA = ?");

// A manufacturer reference as the database compares it: at its stored width, trailing blanks
// not counting.
QString chaveReferencia(const QString& ref)
{
    // Cuts first and strips after, so blanks that the cut leaves at the end go as well. "AB-10  "
    // and "AB-10" give the same key; leading blanks and case still make a difference.
    QString r = ref.left(49);
    int n = int(r.size());
    while (n > 0 && r.at(n - 1) == QLatin1Char(' ')) --n;
    r.truncate(n);
    return r;
}

}  // namespace

// The product of the current company with the supplier's code as manufacturer reference and
// the brand; 0 when there is none. Inside a transaction its statement is prepared once for
// the whole run.
int TfrmImportaXMLNfe::localizarProduto(const QString& cProd, int marca)
{
    // The lowest identifier wins when several products share the reference. The joins are inner
    // ones, so a product that lacks, for example, its stock row in this company counts as not
    // found.
    static const QString sql = QStringLiteral("select first 1 P.ID") + kDeProdutosDaMarca
                               + QStringLiteral(" and P.REFFABRICANTE = ? order by P.ID");
    // The order must follow the question marks: brand and company from the shared conditions, then
    // the reference added here.
    const QVariantList valores{marca, DMClient->idEmpresa_DM, cProd.left(49)};
    if (QSqlQuery* q = TTransacao::Preparada(DMServer->Conexao(), sql)) {
        for (int i = 0; i < valores.size(); ++i) q->bindValue(i, valores[i]);
        if (!q->exec()) throw EDatabaseError(q->lastError().text());
        const int id = q->next() ? q->value(0).toInt() : 0;
        // Closes the cursor after the single row, so the prepared statement can be bound and run
        // again for the next item.
        q->finish();
        return id;
    }
    // Reached when Preparada gives no statement; the same SQL then runs as a single query, and an
    // invalid or null result becomes 0.
    const QVariant v = DMClient->ConsultaValor(sql, valores, QStringLiteral("Localiza Produto"));
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// The brand's products of the current company read once for a whole run (a run's
// transaction sees no other station's rows, and updating bar codes changes none of what the
// lookup joins); a code whose product the run itself inserted is looked up again, so that the
// database decides whether the new row is found, as it does for a single lookup.
class TfrmImportaXMLNfe::ProdutosDaMarca {
public:
    // Loads the whole brand with one query instead of one per item. It has to be created after the
    // transaction has begun, so that the map and the later writes see the same state.
    ProdutosDaMarca(TfrmImportaXMLNfe& janela, int marca) : janela_(janela), marca_(marca)
    {
        QSqlQuery q(DMServer->Conexao());
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("select P.REFFABRICANTE, P.ID") + kDeProdutosDaMarca
                       + QStringLiteral(" and P.REFFABRICANTE is not null order by P.ID")))
            throw EDatabaseError(q.lastError().text());
        q.addBindValue(marca);
        q.addBindValue(DMClient->idEmpresa_DM);
        if (!q.exec()) throw EDatabaseError(q.lastError().text());
        while (q.next()) {
            // Rows come ordered by identifier and only the first for a key is kept: with products
            // 15 and 40 both under "AB-10" the map holds 15, the same answer that
            // localizarProduto's "first 1" gives.
            const QString chave = chaveReferencia(q.value(0).toString());
            if (!ids_.contains(chave)) ids_.insert(chave, q.value(1).toInt());  // the first by identifier
        }
    }
    // Answers from the map, or from the database for a code in incluidos_. The result is the
    // product's identifier, or 0 when there is none.
    int Localiza(const QString& cProd)
    {
        const QString chave = chaveReferencia(cProd);
        if (incluidos_.contains(chave)) return janela_.localizarProduto(cProd, marca_);
        return ids_.value(chave, 0);
    }
    // To be called after each insert. If code "X1" appears in items 1 and 4, item 1 misses and is
    // inserted; without this mark item 4 would miss in the old map too and be inserted a second
    // time.
    void Incluido(const QString& cProd) { incluidos_.insert(chaveReferencia(cProd)); }

private:
    TfrmImportaXMLNfe& janela_;
    int marca_;
    QHash<QString, int> ids_;
    QSet<QString> incluidos_;
};

namespace {

// The supplier of the issuer: by the masked CPF for 11 digits, else by the masked CNPJ of its
// first fourteen characters; 0 when there is none.
int fornecedorDoEmitente(const TEmit& emitente)
{
    // The length alone decides: 11 characters go the CPF way, anything else is treated as a CNPJ.
    // The mask turns 11222333000181 into 11.222.333/0001-81, the form in which the supplier is
    // searched. The identifier is then read from the row that the selection left in cdsFornecedor.
    const QString d = emitente.CNPJCPF.trimmed();
    bool achou = false;
    if (d.size() == 11)
        achou = DMClient->SelecionaFornecedor(
            SqlFragment{QStringLiteral(" and CPF = ?"), {cadastros_comum::DocumentoDoEmitente(d).cpf}});
    else
        achou = DMClient->SelecionaFornecedorCNPJ(cadastros_comum::AplicaMascara(d.left(14), QStringLiteral("99.999.999/9999-99")));
    return achou ? campoInteiro(DMClient->cdsFornecedor, "ID") : 0;
}

// The sector of the stock rows of new products: sector 1, or on a database without it the
// default sector 0 the database keeps for products still to be classified.
int setorDosNovos()
{
    // Sector 1 is preferred, then 0. A query that fails counts as "not there" and the search goes
    // on; when neither is confirmed the result is 1.
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select count(*) from PRODUTOSETOR where IDSETOR = 1"));
    if (q.exec() && q.next() && q.value(0).toInt() > 0) return 1;
    q.prepare(QStringLiteral("select count(*) from PRODUTOSETOR where IDSETOR = 0"));
    if (q.exec() && q.next() && q.value(0).toInt() > 0) return 0;
    return 1;
}

}  // namespace

// Inserts the items that have no product of the chosen brand yet, each with its supplier link and
// stock row, in one transaction over all the notes. The lists of created products are filled only
// after the commit, so after a failed run the sector buttons find nothing to change.
void TfrmImportaXMLNfe::ac_inlcuirnovosExecute()
{
    if (!AskYesNo(QStringLiteral("Atenção... Antes de importar os novos produtos deve-se obrigatoriamente definir a \"MARCA\" "
                                 "para os itens. Deseja importar os Produtos ainda não cadastrados?")))
        return;
    TfrmMensagem painel(this);
    abrePainel(painel, QStringLiteral("Selecionando Itens do XML."));
    // Emptied before any work, so that a run that fails leaves no products of an earlier run to be
    // changed by the sector buttons.
    ListaProdutosCriados().clear();
    criados_.clear();
    cdsNovosProdutosCad.CreateDataSet();
    // One brand for the whole run, read once: it selects the known products and is written to the
    // new ones. The brands of the single items in the grid are not consulted.
    const int marca = MarcaEscolhida();
    const int empresa = DMClient->idEmpresa_DM;
    QList<int> novos;
    // Within one run an NCM, a unit text or a rate always gives the same row.
    QHash<QString, int> ncms, unidades;
    // Keyed by the rate written with two decimals, since a text makes a steadier key than a
    // floating-point number.
    QHash<QString, int> aliquotas;
    HourglassCursor ampulheta;
    try {
        // The rows written from here to Commit stand or fall together. An exception leaves the
        // block without reaching the commit, and t goes out of scope before the handlers run.
        TTransacao t(DMServer);
        ProdutosDaMarca produtos(*this, marca);
        const int setor = setorDosNovos();
        const TListaNotasFiscais& notas = NotasFiscais();
        for (int n = 0; n < notas.Count(); ++n) {
            const TNFe& nfe = notas.Items(n).NFe;
            // The supplier is settled once per note, before its items. One that is missing is
            // created from the issuer's data and searched again, because the import call gives no
            // identifier. A second miss stops the run: the products could not be linked.
            int fornecedor = fornecedorDoEmitente(nfe.Emit);
            if (!fornecedor) {
                if (!DMClient->ImportarFonrcedor(nfe.Emit)) throw EKorva(QStringLiteral("O fornecedor não foi incluído."));
                fornecedor = fornecedorDoEmitente(nfe.Emit);
                if (!fornecedor) throw EKorva(QStringLiteral("O fornecedor não foi incluído."));
            }
            for (int k = 0; k < nfe.Det.Count(); ++k) {
                const TDetCollectionItem& item = nfe.Det.Items(k);
                const TProd& p = item.Prod;
                // A known product is left as it is: no new price, no supplier link, no stock row.
                // Only an identifier of 0 leads to an insert.
                if (!produtos.Localiza(p.cProd)) {
                    // NCM row, created when missing.
                    const QString ncm = TDMClient::MascaraNCM(p.NCM.left(8));
                    // Select, insert when missing, then select again, since the identifier is read
                    // from the row the selection loads. Later items with the same NCM take it from
                    // the hash without touching the database.
                    if (!ncms.contains(ncm)) {
                        if (!DMClient->SelecionaNcmProdutoPorNcm(ncm)) {
                            DMClient->InserirNovoNCM(ncm);
                            DMClient->SelecionaNcmProdutoPorNcm(ncm);
                        }
                        ncms.insert(ncm, campoInteiro(DMClient->sdsProduto_ncm_sh, "ID"));
                    }
                    const int idNcm = ncms.value(ncm);
                    if (!unidades.contains(p.uCom))
                        unidades.insert(p.uCom, DMClient->LocalizaUnidadeMedida(p.uCom) ? campoInteiro(DMClient->sdsUnidadeMedida, "ID") : 1);
                    // A unit text that the database doesn't know was stored as unit 1 just above,
                    // so the item still goes in.
                    const int unidade = unidades.value(p.uCom);
                    const QString taxa = item.Imposto.ICMS.pICMS.toSqlText(2);
                    if (!aliquotas.contains(taxa))
                        aliquotas.insert(taxa, DMClient->LocalizaICMS(item.Imposto.ICMS.pICMS.toDouble()) ? campoInteiro(DMClient->sdsICMS, "ID") : 0);
                    // A rate without a matching ICMS row was stored as 0 just above; as with the
                    // units, the miss is remembered and not searched again.
                    const int icms = aliquotas.value(taxa);
                    // An empty text tells the product insert that the file brought no bar code. A
                    // real one is trimmed and cut to 20 characters, as in the bar code update.
                    const QString ean = semGtin(p.cEAN) ? QString() : p.cEAN.trimmed().left(20);
                    const Money preco = Money::fromDouble(p.vUnCom);
                    int id = 0;
                    // The new identifier comes back through the last argument. Both a false result
                    // and an identifier that isn't positive stop the run, because the link and the
                    // stock row below need a valid one.
                    if (!DMClient->InserirNovoProduto(icms, unidade, idNcm, ean, CSTProduto(int(item.Imposto.ICMS.orig), int(item.Imposto.ICMS.CST), int(item.Imposto.ICMS.CSOSN)), p.xProd,
                                                      p.cProd, preco, marca, p.NCM.left(8), &id) ||
                        id <= 0)
                        throw EKorva(QStringLiteral("O produto ") + p.xProd + QStringLiteral(" não foi incluído."));
                    // Marked right after the insert. The stock row, which the lookup joins, is
                    // written before the next item is searched, so a repeated code can already
                    // find the product.
                    produtos.Incluido(p.cProd);
                    ProdutoIncluido(id);
                    // The link uses the supplier of the note being read, so the same product code
                    // arriving from another issuer in the file is not linked a second time: by
                    // then it counts as known.
                    if (!DMClient->Executa(QStringLiteral("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (?, ?)"),
                                           {id, fornecedor}, QStringLiteral("Inserir Produto/Fornecedor")))
                        throw EKorva(QStringLiteral("O produto ") + p.xProd + QStringLiteral(" não foi ligado ao fornecedor."));
                    // The product is the run's own: it has no stock row to look for.
                    if (!DMClient->InserirEstoqueProduto(id, empresa, preco, preco, preco, Money(), setor, 1, QStringLiteral("S"),
                                                         QStringLiteral("S")))
                        throw EKorva(QStringLiteral("O estoque do produto ") + p.xProd + QStringLiteral(" não foi criado."));
                    // Reached only when product, link and stock row are all written. The list
                    // stays local until the commit has succeeded.
                    novos << id;
                }
                painelTexto(painel, QStringLiteral("Aguarde...Localizando Item...") + p.xProd);
            }
        }
        t.Commit();
    } catch (const EAbort&) {
        // The step that stopped has told why.
        ampulheta.restore();
        // The EAbort handler has to stand before the general one; otherwise an abort that was
        // already explained would bring up a second message.
        painel.hide();
        return;
    } catch (const std::exception& e) {
        // The cursor is restored and the panel hidden before the message, which waits for the
        // operator.
        ampulheta.restore();
        BringApplicationToFront();
        painel.hide();
        ShowMessage(kErroAtualizar + importaTextoExcecao(e));
        return;
    }
    // The transaction is committed by now, so the identifiers published here belong to products
    // that really exist.
    for (int id : novos) {
        cdsNovosProdutosCad.Append();
        cdsNovosProdutosCad.FieldByName(QStringLiteral("IdProduto")).SetAsInteger(id);
        cdsNovosProdutosCad.Post();
        criados_ << QString::number(id);
    }
    ampulheta.restore();
    // Two forms of the same list: products 101 and 102 become "101, 102" here and "101,102" for
    // the selection below.
    ListaProdutosCriados() = criados_.join(QStringLiteral(", "));
    // Enabled even if every item was already known: bar codes can be updated for existing products
    // too.
    ac_Atualizar->setEnabled(true);
    painel.hide();
    ShowMessage(QStringLiteral("Produtos incluidos com sucesso!"));
    // With nothing created there is no list to select, and the grid keeps what it showed.
    if (!criados_.isEmpty()) DMClient->SelecionaProdutos_Lista(criados_.join(QLatin1Char(',')));
}

// ---- sector and sub-sector of the new products

void TfrmImportaXMLNfe::aplicarSetor(const char* campo, int valor)
{
    // Writes one value into one field of each product in criados_, loading them one at a time into
    // DMClient's cdsProduto. The caller has to select the whole list again afterwards, because
    // that dataset also feeds the grid.
    TfrmMensagem painel(this);
    abrePainel(painel, QStringLiteral("Aguarde...Alterando todos os itens"));
    // Every product or none: one that cannot be written (the reconcile handler said why)
    // undoes the others.
    bool alterou = true;
    try {
        TTransacao t(DMServer);
        for (const QString& s : criados_) {
            const int id = s.toInt();
            // A product that can't be selected is passed over and doesn't count as a failure; the
            // others are still changed.
            if (!DMClient->SelecionaProdutos_CRUD(id)) continue;
            TClientDataSet& p = *DMClient->cdsProduto;
            p.Edit();
            p.FieldByName(QString::fromLatin1(campo)).SetAsInteger(valor);
            p.Post();
            // ApplyUpdates returns the number of errors, and 0 tolerates none. CancelUpdates then
            // discards the refused change, which would otherwise stay pending in the shared
            // dataset.
            if (p.ApplyUpdates(0) > 0) {
                p.CancelUpdates();
                alterou = false;
                break;
            }
            painelTexto(painel, QStringLiteral("Aguarde...Alterando o item: ") + p.FieldByName(QStringLiteral("DESCRICAOLONGA")).AsString());
        }
        // Reached after a full pass and after the break alike; the flag tells them apart. If the
        // third of five products is refused, the first two are undone and the last two never
        // tried.
        if (alterou) t.Commit();
        else t.Rollback();
    } catch (const EKorva& e) {
        alterou = false;
        painel.hide();
        TDMClientBase::MostraErroSQL(QStringLiteral("Alterar Produtos"), e.message());
    }
    if (alterou) painelTexto(painel, QStringLiteral("Processo finalizado com sucesso!!!"));
    painel.hide();
}

void TfrmImportaXMLNfe::SpeedButton1Click()
{
    // criados_ belongs to the last committed insert of this window, so the buttons never touch
    // products that existed before it.
    if (criados_.isEmpty()) {
        ShowMessage(QStringLiteral("Nenhum novo produto foi inserido!"));
        return;
    }
    // With nothing selected the item data is an invalid QVariant, which converts to 0.
    const int setor = cbSetor->currentData().toInt();
    aplicarSetor("ID_PRODUTOSETOR", setor);
    SpeedButton2->setEnabled(true);
    cbSubSetor->setEnabled(true);
    if (cdsSubSetor && cdsSubSetor->Active()) {
        // Leaves only the sub-sectors of the sector just chosen and refills the combo from them:
        // for sector 3, only rows with IDSETOR 3. The filter is in place before encheCombo walks
        // the dataset.
        cdsSubSetor->SetFilter(QStringLiteral("IDSETOR = ?"), {setor});
        cdsSubSetor->SetFiltered(true);
        encheCombo(cbSubSetor, cdsSubSetor, "IDSUBSETOR", "DESCRICAO");
    }
    // aplicarSetor went through the products one by one; this brings all the new ones back to the
    // grid, with their new sector.
    DMClient->SelecionaProdutos_Lista(criados_.join(QLatin1Char(',')));
}

// Same course as SpeedButton1Click, for the sub-sector field. The combo was narrowed there, so the
// value belongs to the sector last applied.
void TfrmImportaXMLNfe::SpeedButton2Click()
{
    if (criados_.isEmpty()) {
        ShowMessage(QStringLiteral("Nenhum novo produto foi inserido!"));
        return;
    }
    aplicarSetor("ID_PRODUTOSUBSETOR", cbSubSetor->currentData().toInt());
    DMClient->SelecionaProdutos_Lista(criados_.join(QLatin1Char(',')));
}

// ---- bar codes

void TfrmImportaXMLNfe::ac_AtualizarExecute()
{
    // Carries the GTINs of the file over to the products of the chosen brand, in one transaction.
    // The brand must be the one the products were inserted with, since the lookup goes by brand
    // and reference.
    TfrmMensagem painel(this);
    abrePainel(painel, QStringLiteral("Selecionando Produtos Korva.."));
    const int marca = MarcaEscolhida();
    try {
        TTransacao t(DMServer);
        ProdutosDaMarca produtos(*this, marca);
        const TListaNotasFiscais& notas = NotasFiscais();
        for (int n = 0; n < notas.Count(); ++n) {
            const TNFe& nfe = notas.Items(n).NFe;
            for (int k = 0; k < nfe.Det.Count(); ++k) {
                const TProd& p = nfe.Det.Items(k).Prod;
                // This run inserts nothing, so each answer comes from the map read at the start.
                const int id = produtos.Localiza(p.cProd);
                if (id) {
                    // The GTIN is tested first: an item without one passes and its product keeps
                    // its code. A refused update raises and undoes the codes already written in
                    // this run.
                    if (!semGtin(p.cEAN) && !DMClient->AtualizarEANKorvaProduto_RefFabricante(p.cEAN.trimmed().left(20), id))
                        throw EKorva(QStringLiteral("O código de barras do item ") + p.xProd + QStringLiteral(" não foi atualizado."));
                } else {
                    // An item without a product is reported and the run goes on; it neither undoes
                    // the others nor keeps the import from being enabled.
                    ShowMessage(QStringLiteral("O item ") + p.xProd + QStringLiteral(" não está cadastrado!"));
                }
                painelTexto(painel, QStringLiteral("Aguarde...Atualizando Item...") + p.xProd);
            }
        }
        t.Commit();
    } catch (const EAbort&) {
        // The step that stopped has told why.
        painel.hide();
        return;
    } catch (const std::exception& e) {
        painel.hide();
        ShowMessage(kErroAtualizar + importaTextoExcecao(e));
        return;
    }
    // Only a committed run gets here, so the import can't be started before the bar codes have
    // been brought up to date once.
    ac_importarNfe->setEnabled(true);
    painel.hide();
    ShowMessage(QStringLiteral("Produtos atualizados com sucesso!"));
}

// ---- import

void TfrmImportaXMLNfe::ac_importarNfeExecute()
{
    if (!AskYesNo(QStringLiteral("Deseja importar os dados do XML da NF-e para um nova Nota de Entrada?"))) return;
    // Type "N" goes to the note import, which needs no type; any other value takes the second
    // import and is passed along. Both get the whole list of the file, not just the note shown in
    // the grid, and the brand chosen for the run.
    if (sTipoNota == QLatin1String("N"))
        DMClient->ImportaNotaFiscalVIVAVEd(NotasFiscais(), MarcaEscolhida());
    else
        DMClient->ImportaCupomFiscalVIVAVEd(NotasFiscais(), MarcaEscolhida(), sTipoNota);
}

void AbrirImportaXMLNfe(QWidget* owner, const QString& sTipoNota)
{
    // A registered form takes precedence over the class built here, which is why the result is
    // held as a QWidget. The unique_ptr frees the window on each way out, and a child deleted this
    // way also leaves its owner's list, so it isn't freed twice.
    std::unique_ptr<QWidget> w(FormFactory::HasForm(QStringLiteral("TfrmImportaXMLNfe"))
                                   ? FormFactory::Create(QStringLiteral("TfrmImportaXMLNfe"), owner)
                                   : new TfrmImportaXMLNfe(owner));
    // A registered form that isn't a dialog can't be shown modally; nothing opens and it is freed.
    auto* janela = qobject_cast<QDialog*>(w.get());
    if (!janela) return;
    // Set by property name because the window may come from the factory and is known here only as
    // a QDialog. It must precede ShowModal, since the import step reads the type while the window
    // is open.
    janela->setProperty("sTipoNota", sTipoNota);
    Dialogs().ShowModal(janela);
}
