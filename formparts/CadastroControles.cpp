/*
 * Binds Qt widgets to one field of a client dataset's current row. Dataset signals, wired by
 * LigaAoDataSet, run a control's Refresh, which reads the field; a user's choice goes back through
 * Escreve, which writes only while the row is inserted or edited. Between the two, refreshing_
 * stops a value shown by the program from being taken for input. Lookup combos also fill from a
 * second dataset and share a set of lists just read. The memo holds its text until UpdateRecord,
 * to be called before the row is posted.
 */
#include "formparts/CadastroControles.h"
#include "platform/DataSetTableModel.h"
#include "platform/Exceptions.h"
#include "data/OndeSeDefine.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <functional>

bool EmEdicaoDataSet(const TClientDataSet* ds)
{
    return ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
}

TPosicaoPreservada::TPosicaoPreservada(TClientDataSet& ds) : ds_(ds)
{
    // Controls are disabled before anything walks the dataset, and the destructor goes back to the
    // bookmark before enabling them, so the grids wake on the restored row. The dataset is held by
    // reference and must outlive this object.
    ds_.DisableControls();
    marca_ = ds_.GetBookmark();
}

TPosicaoPreservada::~TPosicaoPreservada()
{
    // An exception leaving a destructor would end the program, so a failed return to the row is
    // swallowed and EnableControls still runs.
    try {
        if (marca_ && ds_.BookmarkValid(marca_)) ds_.GotoBookmark(marca_);
    } catch (const EKorva&) {
    }
    ds_.EnableControls();
}

namespace cadastro_controles {

bool TemLinha(TClientDataSet* ds)
{
    // An empty dataset counts as having a row once it leaves browse: a first record being inserted
    // can be read before it is posted.
    return ds && ds->Active() && !(ds->IsEmpty() && ds->State() == TDataSetState::dsBrowse);
}

QString TextoCampo(TClientDataSet* ds, const QString& campo)
{
    if (!TemLinha(ds)) return QString();
    TField* f = ds->FindField(campo);
    return f && !f->IsNull() ? f->AsString() : QString();
}

void Escreve(TClientDataSet* ds, const QString& campo, const QVariant& valor)
{
    // A change outside insert or edit is dropped here, so callers need not test the state; an
    // unknown field name is passed over as well.
    if (!EmEdicaoDataSet(ds)) return;
    if (TField* f = ds->FindField(campo)) f->SetValue(valor);
}

}  // namespace cadastro_controles

using namespace cadastro_controles;

void LigaAoDataSet(QObject* control, TClientDataSet* ds, const std::function<void()>& refresh)
{
    if (!ds) return;
    // With control as the context object, Qt drops these connections when it is destroyed, so
    // refresh may capture it.
    QObject::connect(ds, &TClientDataSet::currentChanged, control, refresh);
    QObject::connect(ds, &TClientDataSet::stateChanged, control, refresh);
    QObject::connect(ds, &TClientDataSet::structureChanged, control, refresh);
    QObject::connect(ds, &TClientDataSet::rowsChanged, control, refresh);
    QObject::connect(ds, &TClientDataSet::rowChanged, control, refresh);
    QObject::connect(ds, &TClientDataSet::fieldChanged, control, refresh);
}

// ------------------------------------------------------------------ TDBCheckBoxSN

TDBCheckBoxSN::TDBCheckBoxSN(TClientDataSet* ds, const QString& fieldName, const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), ds_(ds), field_(fieldName)
{
    setObjectName(QStringLiteral("chk") + fieldName);
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires for setChecked, so without the refreshing_ test, showing another row
        // could write to its field.
        if (!refreshing_) Escreve(ds_, field_, on ? QStringLiteral("S") : QStringLiteral("N"));
    });
    LigaAoDataSet(this, ds, [this] { Refresh(); });
    Refresh();
}

void TDBCheckBoxSN::Refresh()
{
    refreshing_ = true;
    // Anything but "S" after trimming, a null field included, shows as unchecked.
    setChecked(TextoCampo(ds_, field_).trimmed() == QLatin1String("S"));
    refreshing_ = false;
}

// ------------------------------------------------------------------ TDBComboValores

TDBComboValores::TDBComboValores(TClientDataSet* ds, const QString& fieldName,
                                 const std::vector<std::pair<QString, QString>>& valores, QWidget* parent)
    : QComboBox(parent), ds_(ds), field_(fieldName), valores_(valores)
{
    setObjectName(QStringLiteral("cbx") + fieldName);
    // The items go in before the connection is made, because adding the first one to an empty
    // combo selects it, which would otherwise count as a choice.
    for (const auto& [valor, caption] : valores_) addItem(caption, valor);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!refreshing_ && i >= 0) Escreve(ds_, field_, itemData(i));
    });
    LigaAoDataSet(this, ds, [this] { Refresh(); });
    Refresh();
}

void TDBComboValores::Refresh()
{
    refreshing_ = true;
    // A value outside the fixed list gives -1, so the combo shows no selection and the field keeps
    // what it holds.
    setCurrentIndex(findData(TextoCampo(ds_, field_).trimmed()));
    refreshing_ = false;
}

// ------------------------------------------------------------------ TDBComboLookup

namespace {

// The lists read again since control last came back to the event loop: the combos of a form
// that comes to the front share them and read each one once.
QSet<const TClientDataSet*>& listasRelidas()
{
    static QSet<const TClientDataSet*> s;
    return s;
}

// Marks `l` as read now; false when it already was.
bool marcaRelida(const TClientDataSet* l)
{
    auto& relidas = listasRelidas();
    if (relidas.contains(l)) return false;
    // Only the first list marked arms the timer, which empties the set at the next turn of the
    // event loop. With two combos over one list, the first gets true and reads it, the second gets
    // false and skips.
    if (relidas.isEmpty()) QTimer::singleShot(0, qApp, [] { listasRelidas().clear(); });
    relidas.insert(l);
    return true;
}

}  // namespace

TDBComboLookup::TDBComboLookup(TClientDataSet* ds, const QString& fieldName, TClientDataSet* lista, const QString& campoChave,
                               const QString& campoTexto, QWidget* parent)
    : QComboBox(parent), ds_(ds), lista_(lista), field_(fieldName), chave_(campoChave), texto_(campoTexto)
{
    setObjectName(QStringLiteral("cbx") + fieldName);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (refreshing_ || i < 0) return;
        Escreve(ds_, field_, itemData(i));
        // Emitted after the write, so a handler finds the new key in the field if the row was
        // being edited.
        emit Escolhido();
    });
    LigaAoDataSet(this, ds, [this] { Refresh(); });
    if (lista) {
        connect(lista, &TClientDataSet::structureChanged, this, [this] {
            // Just opened (by its form, or read again): fresh for the form coming to the front now.
            if (lista_ && lista_->Active()) marcaRelida(lista_);
            ReloadList();
        });
        connect(lista, &TClientDataSet::rowsChanged, this, [this] { ReloadList(); });
    }
    ReloadList();
}

QString RecusaDaEscolha(const QString& recusa, const QComboBox* combo, const QString& acao)
{
    // One item with a non-null key is enough to return the plain refusal; the hint is added only
    // when the combo has no such item.
    if (!combo) return recusa;
    // A blank first item offers nothing.
    for (int i = 0; i < combo->count(); ++i)
        if (const QVariant v = combo->itemData(i); v.isValid() && !v.isNull()) return recusa;
    return ComOndeSeDefine(recusa, acao);
}

void TDBComboLookup::ReloadList()
{
    // Clearing and refilling move the current index, and the flag keeps those moves out of the
    // field. The selection is then rebuilt from the bound field by Refresh, not from the old
    // index.
    refreshing_ = true;
    clear();
    if (lista_ && lista_->Active()) {
        // Read without moving the list's own cursor.
        const int k = lista_->FindField(chave_) ? lista_->FieldByName(chave_).Index() : -1;
        const int t = lista_->FindField(texto_) ? lista_->FieldByName(texto_).Index() : -1;
        // A missing key or text column leaves its index at -1 and the combo empty.
        if (k >= 0 && t >= 0)
            for (int r = 0; r < lista_->RecordCount(); ++r) addItem(lista_->ValueAt(r, t).toString().trimmed(), lista_->ValueAt(r, k));
    }
    refreshing_ = false;
    Refresh();
}

void TDBComboLookup::Refresh()
{
    refreshing_ = true;
    int i = -1;
    if (TemLinha(ds_)) {
        if (TField* f = ds_->FindField(field_); f && !f->IsNull()) {
            // Keys are compared as trimmed text, so a numeric 7 matches "7 ", and the first match
            // wins. A null field or a key not in the list leaves -1, no selection.
            for (int j = 0; j < count() && i < 0; ++j)
                if (itemData(j).toString().trimmed() == f->AsString().trimmed()) i = j;
        }
    }
    setCurrentIndex(i);
    refreshing_ = false;
}

QVariant TDBComboLookup::Chave() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void TDBComboLookup::RelerLista(bool semRepetir)
{
    TClientDataSet* l = lista_;
    if (!l || !l->Active() || !l->Provider() || l->State() != TDataSetState::dsBrowse || l->HasChanges()) return;
    if (semRepetir && !marcaRelida(l)) return;
    // A read forced by the drop-down is marked too, so an activation in the same turn does not
    // repeat it.
    marcaRelida(l);
    try {
        // Its change signals fill every combo over it again, this one included, each keeping its choice.
        l->Refresh();
    } catch (const EKorva&) {
        // The rows already read stay offered.
    }
}

void TDBComboLookup::showPopup()
{
    // Read before the base class opens the popup, so that it drops down with the new rows.
    RelerLista();
    QComboBox::showPopup();
}

bool TDBComboLookup::event(QEvent* e)
{
    // The window activated: its widgets are told, each visible one of them.
    if (e->type() == QEvent::WindowActivate && isVisible()) RelerLista(true);
    return QComboBox::event(e);
}

void TDBComboLookup::showEvent(QShowEvent* e)
{
    QComboBox::showEvent(e);
    // Spontaneous shows come from the window system, as when a minimised window is restored; only
    // those made by the program read the list here.
    if (!e->spontaneous()) RelerLista(true);
}

// ------------------------------------------------------------------ TDBMemo

TDBMemo::TDBMemo(TClientDataSet* ds, const QString& fieldName, QWidget* parent)
    : QPlainTextEdit(parent), ds_(ds), field_(fieldName)
{
    setObjectName(QStringLiteral("mmo") + fieldName);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { if (!refreshing_) dirty_ = true; });
    // Text being typed survives signals from other fields while the row is edited. Once the row
    // leaves insert or edit, pending text is discarded and the field shown again.
    LigaAoDataSet(this, ds, [this] { if (!dirty_ || !EmEdicaoDataSet(ds_)) { dirty_ = false; Refresh(); } });
    Refresh();
}

void TDBMemo::Refresh()
{
    refreshing_ = true;
    setPlainText(TextoCampo(ds_, field_));
    refreshing_ = false;
}

void TDBMemo::UpdateRecord()
{
    if (!dirty_) return;
    // Cleared before the write, so a refresh set off by it shows the field's value instead of
    // being held back as pending typing.
    dirty_ = false;
    Escreve(ds_, field_, toPlainText());
}

void Maiusculas(QLineEdit* edit)
{
    // textEdited fires for the user's typing and not for setText, so the handler does not call
    // itself. setText sends the cursor to the end, hence the restore: "b" typed inside "AC" gives
    // "ABC" with the cursor still at 2.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const QString up = t.toUpper();
        if (up == t) return;
        const int pos = edit->cursorPosition();
        edit->setText(up);
        edit->setCursorPosition(pos);
    });
}

#include <QHeaderView>
#include <QTableView>
#include "platform/DataSetTableModel.h"

void TDelegateInativos::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The view must sit directly on a TDataSetTableModel; through a proxy the cast gives null and
    // rows are drawn plain.
    auto* m = qobject_cast<const TDataSetTableModel*>(index.model());
    TClientDataSet* ds = m ? m->DataSet() : nullptr;
    TField* ativo = ds ? ds->FindField(QStringLiteral("ATIVO")) : nullptr;
    if (!ativo) return;
    // ValueAt reads the painted row by number, leaving the dataset's current row alone.
    if (ds->ValueAt(index.row(), ativo->Index()).toString().trimmed() == QLatin1String("N")) {
        option->backgroundBrush = QColor(Qt::red);
        option->palette.setColor(QPalette::Text, Qt::yellow);
        option->palette.setColor(QPalette::HighlightedText, Qt::yellow);
    }
}

#include <QDialog>
#include <QHBoxLayout>
#include <QToolButton>
#include <memory>

#include "platform/DialogService.h"
#include "shell/FormFactory.h"

QHBoxLayout* ComBotaoMunicipioWeb(TDBComboLookup* municipio, QWidget* pai)
{
    // The layout is returned without a parent, so the caller has to place it.
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(municipio, 1);
    auto* web = new QToolButton(pai);
    web->setObjectName(QStringLiteral("sbIntegraMunicipio"));
    web->setText(QStringLiteral("Web"));
    web->setToolTip(QStringLiteral("Integração com Korva Web - Pesquisa e cadastra a Cidade desejado."));
    linha->addWidget(web);
    QObject::connect(web, &QToolButton::clicked, pai, [pai, municipio] {
        const QString classe = QStringLiteral("TfIntegraWeb_Korva_Municipios");
        if (!FormFactory::HasForm(classe)) {
            ShowMessage(FormFactory::MensagemIndisponivel(QStringLiteral("Korva Web")));
            return;
        }
        try {
            // The window is freed at the end of the try block, before the list is read again,
            // which happens even after an error.
            std::unique_ptr<QWidget> w(FormFactory::Create(classe, pai));
            if (auto* d = qobject_cast<QDialog*>(w.get())) Dialogs().ShowModal(d);
        } catch (const EKorva& e) {
            ShowMessage(e.message());
        }
        municipio->RelerLista();
    });
    return linha;
}
