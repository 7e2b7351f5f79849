/*
 * Shows a dataset in a read-only grid, lets the user walk through its rows and exports the grid to
 * a file. The toolbar moves the dataset itself, and the export menu passes the chosen kind to
 * ExportarPara. That method asks for a file name and hands the grid to the ExportaGrid hook, which
 * does the writing and has to be registered beforehand. SetDataSet supplies the rows; until it is
 * called the navigation buttons do nothing.
 */
#include "shell/base/uGradeExportacaoOffice.h"

#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/GridExport.h"
#include "shell/base/uFormBase.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

TfGradeExportacaoOffice::TfGradeExportacaoOffice(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fGradeExportacaoOffice"));
    setWindowTitle(QStringLiteral("Grade de Exportação - Office"));
    resize(1021, 483);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    BarraFerramentas = new QToolBar(this);
    BarraFerramentas->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    lay->addWidget(BarraFerramentas);
    ac_primeiro = BarraFerramentas->addAction(QStringLiteral("Primeiro"));
    ac_anterior = BarraFerramentas->addAction(QStringLiteral("Anterior"));
    ac_proximo = BarraFerramentas->addAction(QStringLiteral("Próximo"));
    ac_ultimo = BarraFerramentas->addAction(QStringLiteral("Último"));
    BarraFerramentas->addSeparator();
    ac_exportacao = BarraFerramentas->addAction(QStringLiteral("Ex&portação"));
    ac_sair = BarraFerramentas->addAction(QStringLiteral("Sai&r"));
    ac_sair->setToolTip(QStringLiteral("Sair da Tela Atual"));
    // As a shortcut of the whole window, Esc is taken before QDialog's own handling of the key. It
    // therefore leaves through ac_sairExecute, where the page hook gets its chance, wherever the
    // focus is.
    ac_sair->setShortcut(QKeySequence(Qt::Key_Escape));
    ac_sair->setShortcutContext(Qt::WindowShortcut);

    PopupMenuExportar = new QMenu(this);
    PopupMenuExportar->setObjectName(QStringLiteral("PopupMenuExportar"));
    mnExportarWord = PopupMenuExportar->addAction(QStringLiteral("Para Word"));
    mnExportarExcel = PopupMenuExportar->addAction(QStringLiteral("Para Excel"));
    mnExportarXML = PopupMenuExportar->addAction(QStringLiteral("Para XML"));
    mnExportarCSV = PopupMenuExportar->addAction(QStringLiteral("Para CSV"));
    mnExportarHTML = PopupMenuExportar->addAction(QStringLiteral("Para HTML"));
    const std::pair<QAction*, TTipoExportacao> menus[] = {
        {mnExportarWord, TTipoExportacao::Word}, {mnExportarExcel, TTipoExportacao::Excel},
        {mnExportarXML, TTipoExportacao::XML}, {mnExportarCSV, TTipoExportacao::CSV}, {mnExportarHTML, TTipoExportacao::HTML}};
    for (const auto& [a, kind] : menus) {
        // A lambda cannot capture a structured binding in C++17, hence the plain variable. It is
        // captured by value because the handler outlives the local array.
        const TTipoExportacao k = kind;
        connect(a, &QAction::triggered, this, [this, k] { RunHandler([this, k] { ExportarPara(k); }); });
    }

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setAlternatingRowColors(true);
    Grid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: aqua; color: navy; font: 10pt \"Tahoma\"; }"
                                       "QHeaderView::section { font: bold 8pt \"Tahoma\"; }"));
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->horizontalHeader()->setFixedHeight(17 + 6);
    Grid->horizontalHeader()->setSortIndicatorShown(true);
    // sectionClicked is emitted only for clickable sections, and ordering by title depends on that
    // signal.
    Grid->horizontalHeader()->setSectionsClickable(true);
    lay->addWidget(Grid, 1);

    // Makes one click handler for each movement from a pointer to the dataset's method. ds_ is
    // read at the click and not when connecting, so a dataset set or replaced later is the one
    // that moves; a null or closed one is left alone.
    auto mover = [this](void (TClientDataSet::*op)()) {
        return [this, op] { RunHandler([this, op] { if (ds_ && ds_->Active()) (ds_->*op)(); }); };
    };
    connect(ac_primeiro, &QAction::triggered, this, mover(&TClientDataSet::First));
    connect(ac_anterior, &QAction::triggered, this, mover(&TClientDataSet::Prior));
    connect(ac_proximo, &QAction::triggered, this, mover(&TClientDataSet::Next));
    connect(ac_ultimo, &QAction::triggered, this, mover(&TClientDataSet::Last));
    // popup() returns at once, and the export starts later, from the triggered signal of the
    // chosen entry.
    connect(ac_exportacao, &QAction::triggered, this, [this] { PopupMenuExportar->popup(QCursor::pos()); });
    connect(ac_sair, &QAction::triggered, this, [this] { RunHandler([this] { ac_sairExecute(); }); });
}

void TfGradeExportacaoOffice::SetDataSet(TClientDataSet* ds)
{
    ds_ = ds;
    // The view has to let go of the model before it is deleted, or it would keep pointing to freed
    // memory. With a null dataset the method stops after this and the grid stays empty.
    if (model_) {
        Grid->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    if (!ds) return;
    model_ = BindGrid(Grid, ds);
    // Title clicks go through the window's own ordering (with its message).
    disconnect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, model_, nullptr);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { GridTitleClick(c); });
}

void TfGradeExportacaoOffice::GridTitleClick(int column)
{
    OrdenaGridPorTitulo(Grid, column, false);
}

// Exports the whole grid as one kind of file and reports the outcome. Cancelling is silent, a
// failure shows one general message, and success is announced only after the hook has returned
// without an exception.
void TfGradeExportacaoOffice::ExportarPara(TTipoExportacao kind)
{
    try {
        const QString nome = Dialogs().SaveFileName(QString(), QString(), FiltroExportacao(kind));
        // An empty name means that the user gave up choosing a file, so neither message appears.
        if (nome.isEmpty()) return;
        const QString path = ArquivoExportacao(nome, kind);
        // Thrown before the hook is used, so a missing exporter cannot end in the success message.
        if (!FormBaseHooks::ExportaGrid()) throw EKorva(QStringLiteral("Exportação indisponível"));
        FormBaseHooks::ExportaGrid()(Grid, kind, path);
    } catch (const std::exception&) {
        // The cause is not shown: a failed file dialog, path or writer that throws a
        // std::exception gives this same text.
        Dialogs().MessageBox(QStringLiteral("Ocorreu um erro na exportação dos dados."), QStringLiteral("Erro"), MB_OK | MB_ICONERROR);
        return;
    }
    Dialogs().MessageBox(QStringLiteral("Arquivo exportado com sucesso."), QStringLiteral("Informação do Sistema"),
                         MB_OK | MB_ICONINFORMATION);
}

void TfGradeExportacaoOffice::ac_sairExecute()
{
    // A hook that answers true has dealt with the closing itself, and calling close() as well
    // would close a second time. Without a hook, or when it answers false, the window closes as an
    // ordinary dialog.
    if (FormBaseHooks::FechaPagina() && FormBaseHooks::FechaPagina()(this)) return;
    close();
}

void TfGradeExportacaoOffice::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Return walks through the controls like Tab and is marked as handled, so QDialog does not
        // act on it.
        focusNextChild();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
