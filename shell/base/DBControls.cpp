#include "shell/base/DBControls.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>
#include <QWidget>

TDBEdit::TDBEdit(TClientDataSet* ds, const QString& fieldName, QWidget* parent)
    : QLineEdit(parent), ds_(ds), field_(fieldName)
{
    setObjectName(QStringLiteral("edt") + fieldName);
    connect(this, &QLineEdit::textChanged, this, [this] { if (!refreshing_) dirty_ = true; });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!dirty_ || !ds_) return;
        aplicaMascara();
        const auto st = ds_->State();
        if (st == TDataSetState::dsEdit || st == TDataSetState::dsInsert) {
            try { UpdateRecord(); } catch (...) { /* written again (and reported) when the row is posted */ }
        }
    });
    if (ds_) {
        auto reset = [this] { dirty_ = false; Refresh(); };
        connect(ds_, &TClientDataSet::currentChanged, this, reset);
        connect(ds_, &TClientDataSet::stateChanged, this, reset);
        connect(ds_, &TClientDataSet::structureChanged, this, reset);
        connect(ds_, &TClientDataSet::rowsChanged, this, [this] { if (!dirty_) Refresh(); });
        connect(ds_, &TClientDataSet::rowChanged, this, [this](int) { if (!dirty_) Refresh(); });
        connect(ds_, &TClientDataSet::fieldChanged, this, [this](int) { if (!dirty_) Refresh(); });
    }
    Refresh();
}

void TDBEdit::Refresh(bool descarta)
{
    if (descarta) dirty_ = false;
    QString text;
    const bool editando = ds_ && (ds_->State() == TDataSetState::dsEdit || ds_->State() == TDataSetState::dsInsert);
    // The mask shows in an empty edit only while the row is typed in: a record looked at shows
    // an empty field as empty.
    setPlaceholderText(editando && !isReadOnly() ? mascara_ : QString());
    if (ds_ && ds_->Active() && !(ds_->IsEmpty() && ds_->State() == TDataSetState::dsBrowse)) {
        if (TField* f = ds_->FindField(field_)) {
            const bool editing = ds_->State() == TDataSetState::dsEdit || ds_->State() == TDataSetState::dsInsert;
            // While editing show the plain value; browsing shows the display format.
            if (editing && (f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftInteger)) text = f->AsString();
            else text = f->DisplayText();
        }
    }
    refreshing_ = true;
    setText(text);
    refreshing_ = false;
}

void TDBEdit::SetMascara(const QString& mascara)
{
    mascara_ = mascara;
    const bool editando = ds_ && (ds_->State() == TDataSetState::dsEdit || ds_->State() == TDataSetState::dsInsert);
    setPlaceholderText(editando && !isReadOnly() ? mascara_ : QString());
    // The mask's punctuation comes on top of the digits typed.
    if (maxLength() < mascara.size()) setMaxLength(int(mascara.size()));
}

QString TDBEdit::Mascara() const
{
    if (!mascara_.isEmpty() || !ds_) return mascara_;
    const TField* f = ds_->FindField(field_);
    if (f && f->DataType() == TFieldType::ftDate) return QStringLiteral("99/99/9999");
    // A time typed as its six digits ("180000") is read as 18:00:00.
    if (f && f->DataType() == TFieldType::ftTime) return QStringLiteral("99:99:99");
    return QString();
}

void TDBEdit::aplicaMascara()
{
    const QString mascara = Mascara();
    if (mascara.isEmpty()) return;
    const QString t = TextoNaMascara(text(), mascara);
    if (t == text()) return;
    // Still the user's text: pending and modified, as typed.
    if (maxLength() < t.size()) setMaxLength(int(t.size()));
    setText(t);
    setModified(true);
}

void TDBEdit::UpdateRecord()
{
    if (!dirty_ || !ds_) return;
    TField* f = ds_->FindField(field_);
    if (!f) return;
    if (ds_->State() != TDataSetState::dsEdit && ds_->State() != TDataSetState::dsInsert) return;
    aplicaMascara();
    if (f->DataType() == TFieldType::ftBCD && !text().isEmpty()) {
        // An amount is read as the edit shows it ("1.100,00", "1.100", "1100,00"), with no more
        // decimals than the field holds.
        Money m;
        QString erro;
        const int casas = f->Def().precision > 0 ? f->Def().precision : 4;
        if (!LeValorDigitado(text(), m, casas, &erro)) throw EKorva(erro);
        f->SetAsMoney(m);
    } else {
        f->SetAsString(text());
    }
    dirty_ = false;
}

void UpdateRecordOf(QWidget* root, TClientDataSet* ds)
{
    if (!root) return;
    for (TDBEdit* e : root->findChildren<TDBEdit*>())
        if (e->DataSet() == ds) e->UpdateRecord();
}

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The picker an event is for (the picker itself or its text box), when it is one that takes typing.
QDateEdit* pickerDigitavel(QObject* o)
{
    auto* d = qobject_cast<QDateEdit*>(o);
    if (!d && o && qobject_cast<QLineEdit*>(o)) d = qobject_cast<QDateEdit*>(o->parent());
    if (!d || d->isReadOnly() || d->displayFormat() != kFormatoData) return nullptr;
    // A cell editor of a grid keeps the grid's own keys.
    QWidget* pai = d->parentWidget();
    if (pai && qobject_cast<QAbstractItemView*>(pai->parentWidget())) return nullptr;
    return d;
}

QLineEdit* textoDoPicker(QDateEdit* d) { return d->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }

bool textoDeData(const QString& t)
{
    return t.size() == 10 && t[2] == QLatin1Char('/') && t[5] == QLatin1Char('/');
}

QDate dataDoTexto(QDateEdit* d, const QString& t)
{
    const QDate r = QDate::fromString(t, kFormatoData);
    return r.isValid() && r >= d->minimumDate() && r <= d->maximumDate() ? r : QDate();
}

class TDatasDigitadas : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (QDateEdit* d = qobject_cast<QDateEdit*>(o); d && pickerDigitavel(d)) entra(d);
            break;
        case QEvent::FocusOut:
            if (QDateEdit* d = qobject_cast<QDateEdit*>(o); d && pickerDigitavel(d)) sai(d);
            break;
        case QEvent::KeyPress:
            if (QDateEdit* d = pickerDigitavel(o)) return tecla(d, static_cast<QKeyEvent*>(e));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void entra(QDateEdit* d)
    {
        d->setProperty(kAoEntrar, d->date());
        d->setProperty(kSolto, 0);
        d->setProperty(kAno, 0);
        // After the click that gave the focus has placed the cursor.
        QPointer<QDateEdit> p(d);
        QTimer::singleShot(0, d, [p] {
            if (p && p->hasFocus()) p->setSelectedSection(QDateTimeEdit::DaySection);
        });
    }

    void sai(QDateEdit* d)
    {
        QLineEdit* le = textoDoPicker(d);
        if (!le) return;
        QString t = le->text();
        if (!textoDeData(t)) return;
        // A day or month left after its first digit is that digit alone ("3" is the 3rd).
        const int solto = d->property(kSolto).toInt() - 1;
        d->setProperty(kSolto, 0);
        if (solto >= 0 && solto + 1 < t.size()) {
            t[solto + 1] = t[solto];
            t[solto] = QLatin1Char('0');
        }
        QDate r = dataDoTexto(d, t);
        // A year typed with two digits ("150388") is read in the program's two-digit year window.
        if (d->property(kAno).toInt() == 2) {
            TDateTime curto;
            r = TryStrToDate(t.left(8), curto) ? curto.toQDate() : QDate();
            if (r.isValid() && (r < d->minimumDate() || r > d->maximumDate())) r = QDate();
        }
        d->setProperty(kAno, 0);
        const bool valida = r.isValid();
        if (!valida) r = d->property(kAoEntrar).toDate().isValid() ? d->property(kAoEntrar).toDate() : d->date();
        d->setDate(r);
        // The text shown may still be the one typed (the date unchanged).
        const QString mostrado = r.toString(kFormatoData);
        if (le->text() != mostrado) le->setText(mostrado);
        if (valida) return;
        QTimer::singleShot(0, qApp, [] { ShowMessage(QStringLiteral("Atenção...a data digitada é inválida!")); });
    }

    bool tecla(QDateEdit* d, QKeyEvent* k)
    {
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (mods & ~Qt::ShiftModifier) == 0) {
            // Tab goes to the next field, not to the picker's next section.
            if (QWidget* pai = d->parentWidget()) {
                QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->text());
                QCoreApplication::sendEvent(pai, &copia);
            }
            return true;
        }
        const QString txt = k->text();
        if (mods != Qt::NoModifier || txt.size() != 1 || !txt[0].isDigit()) {
            if (k->key() != Qt::Key_Shift) d->setProperty(kSolto, 0);
            return false;
        }
        QLineEdit* le = textoDoPicker(d);
        if (!le) return false;
        QString t = le->text();
        if (!textoDeData(t)) return false;
        qsizetype pos = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
        while (pos < t.size() && !t[pos].isDigit()) ++pos;
        if (pos >= t.size()) return true;  // the year is complete: nothing more to write
        const QChar c = txt[0];
        const qsizetype escrito = pos;
        const bool primeiroDoPar = pos == 0 || pos == 3;
        int solto = 0;
        if (primeiroDoPar && c > (pos == 0 ? QLatin1Char('3') : QLatin1Char('1'))) {
            // No day starts with 4 and no month with 2: the digit is the whole day or month.
            t[pos] = QLatin1Char('0');
            t[pos + 1] = c;
            pos += 2;
        } else {
            if (primeiroDoPar) solto = int(pos) + 1;
            t[pos++] = c;
        }
        while (pos < t.size() && !t[pos].isDigit()) ++pos;
        const QDate r = dataDoTexto(d, t);
        if (r.isValid()) d->setDate(r);
        {
            // While the date is typed its text may not be a date yet ("31/06" on the way to "31/01"):
            // unseen by the picker and its check, which would move the day back into the month shown.
            const QPointer<const QValidator> v = le->validator();
            le->setValidator(nullptr);
            const QSignalBlocker calado(le);
            if (le->text() != t) le->setText(t);
            le->setCursorPosition(int(pos));
            le->setValidator(v);
        }
        if (escrito >= 6) d->setProperty(kAno, d->property(kAno).toInt() + 1);
        d->setProperty(kSolto, solto);
        return true;
    }

    static constexpr const char* kAoEntrar = "korvaDataAoEntrar";
    static constexpr const char* kAno = "korvaDigitosDoAno";  // year digits typed since the picker was entered
    // 1 + the position of a day or month digit typed alone so far (0: none).
    static constexpr const char* kSolto = "korvaDigitoSolto";
};

}  // namespace

void ArmaDatasDigitadas()
{
    static QPointer<TDatasDigitadas> filtro;
    if (filtro || !qApp) return;
    filtro = new TDatasDigitadas(qApp);
    qApp->installEventFilter(filtro);
}
