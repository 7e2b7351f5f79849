/*
 * Turns what the user typed into an SQL condition and provides the search window around it: field,
 * text and search type above a result grid. Clicks, Return and title clicks go through RunHandler
 * to virtual slots, so a derived dialog changes the behaviour by overriding them. bbLocalizarClick
 * only validates here and leaves by Abort() when a choice is missing. Choosing a grid row closes
 * the dialog with Confirmou true, and the exit button leaves it false. SetDsPrinc has to run
 * before LimitaPesquisa if the search box is to follow the size of a text field.
 */
#include "shell/base/uFormBaseConsulta.h"
#include "shell/base/DBControls.h"
#include "data/SqlParametros.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Documentos.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/FimDeFormulario.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/uFormBase.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

SqlFragment CondicaoPesquisa(const QString& column, int tipoConsulta, const QString& texto, bool numeric)
{
    // No column holds such a text: nothing is found.
    if (texto.size() > kTamanhoMaximoPesquisa) return SqlFragment(QStringLiteral(" and 1=0"));
    // A municipality's plain name (M.NOME) is stored in capitals without accents: "São Paulo",
    // typed as the lists show it, is looked for as "SAO PAULO".
    const bool semAcentos = column.compare(QLatin1String("M.NOME"), Qt::CaseInsensitive) == 0;
    // Capitals here match the UPPER() put around the column below, which is what makes the text
    // search ignore case.
    const QString up = (semAcentos ? RemoverAcentos(texto) : texto).toUpper();
    if (tipoConsulta == tcIgual) {
        if (numeric) {
            bool ok = false;
            // Spaces around the number do not matter: " 42 " binds 42. An empty text or "12,5"
            // does not convert, so with "igual" a number column finds nothing.
            const qlonglong n = up.trimmed().toLongLong(&ok);
            // A text that is no number finds nothing.
            if (!ok) return SqlFragment(QStringLiteral(" and 1=0"));
            return SqlFragment(QStringLiteral(" and ") + column + QStringLiteral(" = ?"), {n});
        }
        return SqlFragment(QStringLiteral(" and UPPER(") + column + QStringLiteral(") = ?"), {up});
    }
    // Nothing typed: every row, also those whose column is empty (null).
    if (up.isEmpty()) return SqlFragment();
    // The number is compared as text, so 12 with "que contenha" finds 12, 120 and 3124.
    const QString col = numeric ? QStringLiteral("CAST(") + column + QStringLiteral(" AS VARCHAR(20))") : column;
    // Only tcInicie ties the text to the beginning of the column; a type other than tcIgual and
    // tcInicie searches as "que contenha".
    return SqlParametros::CondicaoLike(QStringLiteral("UPPER(") + col + QStringLiteral(")"), up, tipoConsulta == tcInicie);
}

TfFormBaseConsulta::~TfFormBaseConsulta() { SilenciaFormularioEmDestruicao(this); }

TfFormBaseConsulta::TfFormBaseConsulta(QWidget* parent) : QDialog(parent)
{
    ArmaDatasDigitadas();
    setObjectName(QStringLiteral("fFormBaseConsulta"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto column = [&](const QString& caption, QWidget* w) {
        auto* v = new QVBoxLayout;
        v->addWidget(new QLabel(caption, this));
        v->addWidget(w);
        top->addLayout(v);
    };
    cbxCampos = new QComboBox(this);
    cbxCampos->setObjectName(QStringLiteral("cbxCampos"));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMaxLength(kTamanhoMaximoPesquisa);
    // textEdited comes from the user's typing and not from setText, so rewriting the text here
    // does not call this handler again. setText moves the cursor to the end; without putting it
    // back, a letter typed in the middle of a word would throw the user out of place.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtPesquisa->cursorPosition();
        if (t != t.toUpper()) { edtPesquisa->setText(t.toUpper()); edtPesquisa->setCursorPosition(pos); }
    });
    cboxTipoConsulta = new QComboBox(this);
    cboxTipoConsulta->setObjectName(QStringLiteral("cboxTipoConsulta"));
    // The order must stay that of TTipoConsultaPesquisa, so that the current index can serve as
    // the tipoConsulta of CondicaoPesquisa. The initial index 1 is tcContenha.
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(1);
    column(QStringLiteral("Selecione o campo para pesquisa:"), cbxCampos);
    column(QStringLiteral("Entre com os dados para pesquisa :"), edtPesquisa);
    column(QStringLiteral("Tipo de consulta :"), cboxTipoConsulta);
    bbLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
    bbLocalizar->setObjectName(QStringLiteral("bbLocalizar"));
    bbLocalizar->setToolTip(QStringLiteral("Localizar registros"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Return could then click one
    // of them. Return belongs to eventFilter here.
    bbLocalizar->setAutoDefault(false);
    bbSair = new QPushButton(QStringLiteral("&Sair"), this);
    bbSair->setObjectName(QStringLiteral("bbSair"));
    bbSair->setToolTip(QStringLiteral("Sair da Consulta"));
    bbSair->setAutoDefault(false);
    top->addWidget(bbLocalizar, 0, Qt::AlignBottom);
    top->addWidget(bbSair, 0, Qt::AlignBottom);
    root->addLayout(top);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Key presses go to the focused child and not to the dialog, so the dialog has to filter both
    // controls to see Return in them.
    Grid->installEventFilter(this);
    edtPesquisa->installEventFilter(this);
    root->addWidget(Grid, 1);

    connect(bbLocalizar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizarClick(); }); });
    connect(bbSair, &QPushButton::clicked, this, [this] { RunHandler([this] { bbSairClick(); }); });
    connect(Grid, &QTableView::doubleClicked, this, [this] { RunHandler([this] { GridDblClick(); }); });
    // Runs while only this base class is built: members of a derived dialog do not exist yet, and
    // its own setup comes afterwards.
    FormCreate();
}

void TfFormBaseConsulta::FormCreate()
{
    Confirmou = false;
    // Without a registered user hook the dialog still opens, with the default values of
    // TUsuarioForm.
    const TUsuarioForm u = FormBaseHooks::Usuario() ? FormBaseHooks::Usuario()() : TUsuarioForm{};
    IDUsuario = u.ID;
    NomeUsuario = u.Nome;
}

// Ties the grid to a dataset, which this class keeps only as a pointer and does not delete.
// Calling it again replaces the earlier model, and null just empties the grid.
void TfFormBaseConsulta::SetDsPrinc(TClientDataSet* ds)
{
    ds_ = ds;
    // The view lets go of the model first, and deleteLater puts the deletion off until control is
    // back in the event loop.
    if (model_) { Grid->setModel(nullptr); model_->deleteLater(); model_ = nullptr; }
    if (!ds_) return;
    model_ = BindGrid(Grid, ds_);
    // The model's own reaction to a title click is cut, so that ordering passes only through the
    // virtual GridTitleClick. The new connection has the model as its context and ends with it.
    disconnect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, model_, nullptr);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, model_, [this](int c) {
        RunHandler([this, c] { GridTitleClick(c); });
    });
}

void TfFormBaseConsulta::LimitaPesquisa(const QString& coluna, bool numerico)
{
    int tamanho = kTamanhoMaximoPesquisa;
    if (numerico) {
        tamanho = kTamanhoPesquisaNumero;
    } else if (ds_) {
        // "C.NOME" gives "NOME". Without a dot lastIndexOf returns -1, so the text is taken from
        // position 0, whole.
        const QString nome = coluna.mid(coluna.lastIndexOf(QLatin1Char('.')) + 1).trimmed();
        const TField* f = ds_->FindField(nome);
        // A text field of size 60 limits the box to 60. A field not found, not of text type or
        // without a size keeps the general maximum.
        if (f && f->DataType() == TFieldType::ftString && f->Size() > 0) tamanho = std::min(f->Size(), kTamanhoMaximoPesquisa);
    }
    edtPesquisa->setMaxLength(tamanho);
}

void TfFormBaseConsulta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RunHandler([this] { FormShow(); });
}

void TfFormBaseConsulta::done(int r)
{
    // accept() and reject() both end in done(), so FormClose runs whichever way the dialog ends,
    // before QDialog hides it.
    RunHandler([this] { FormClose(); });
    QDialog::done(r);
}

bool TfFormBaseConsulta::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Returning true ends the key here, so it reaches neither the control nor the dialog's
            // default button handling.
            if (o == edtPesquisa) { RunHandler([this] { bbLocalizarClick(); }); return true; }
            if (o == Grid) { RunHandler([this] { GridDblClick(); }); return true; }
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfFormBaseConsulta::FormShow()
{
    edtPesquisa->clear();
    edtPesquisa->setFocus();
}

void TfFormBaseConsulta::FormClose()
{
    LiberarMemoriaForm();
}

void TfFormBaseConsulta::bbLocalizarClick()
{
    // Abort() leaves by an exception, so the search that a derived override runs after calling
    // this method does not start.
    if (cbxCampos->currentText().isEmpty()) {
        ShowMessage(QStringLiteral("Atenção... é necessário informar o campo necessário."));
        cbxCampos->setFocus();
        Abort();
    }
    if (cboxTipoConsulta->currentText().isEmpty()) {
        ShowMessage(QStringLiteral("Atenção... é necessário informar o tipo da consulta."));
        cboxTipoConsulta->setFocus();
        Abort();
    }
}

void TfFormBaseConsulta::bbSairClick()
{
    Confirmou = false;
    FecharFormulario();
}

void TfFormBaseConsulta::GridDblClick()
{
    Confirmou = true;
    accept();
}

void TfFormBaseConsulta::GridTitleClick(int column)
{
    OrdenaGridPorTitulo(Grid, column, false);
}

void TfFormBaseConsulta::FecharFormulario()
{
    // The hook gets the first chance to close the dialog; reject() is used only when no hook is
    // set or it answers false.
    if (FormBaseHooks::FechaPagina() && FormBaseHooks::FechaPagina()(this)) return;
    reject();
}
