/*
 * Turns key presses into handler calls through Qt event filters, and gives the stock forms shared
 * helpers for quantities, dataset values and item grids. TLeitorCodigoBarra decides key by key
 * what its edit receives, and TTeclaLigada, installed by LigaTecla, catches one key of a widget; a
 * filter that returns true keeps the key from the widget. GradeItens uses the same binding for
 * Delete. ChaveAtual and Marcado accept a null, closed or empty dataset and answer 0 or false.
 */
#include "sales/stock/LeitorCodigoBarra.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/Formats.h"
#include "shell/base/uFormBase.h"
#include "platform/DialogService.h"
#include "formparts/CadastroControles.h"
#include "shell/base/FormBaseHooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QRegularExpression>

const QString TLeitorCodigoBarra::kDica =
    QStringLiteral("Para alterar a quantidade, digite a quantidade desejada e tecle INSERT no teclado");

// Works as a filter on the edit, so the key rules last only as long as this object. The three
// handlers may stay empty.
TLeitorCodigoBarra::TLeitorCodigoBarra(QLineEdit* edit, QObject* parent) : QObject(parent), edit_(edit)
{
    edit_->setMaxLength(14);
    edit_->setToolTip(kDica);
    Maiusculas(edit_);
    edit_->installEventFilter(this);
}

namespace {

bool teclaAceita(const QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Minus:
        return true;
    default:
        break;
    }
    const QString t = k->text();
    if (t.size() != 1) return true;  // keys without a character (arrows, Delete...) are the edit's own
    const QChar c = t.at(0);
    return c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

}  // namespace

// Permitido is asked before the key is looked at, so a refusal also stops arrows and Backspace.
// Without a Permitido the key counts as allowed.
bool TLeitorCodigoBarra::eventFilter(QObject* o, QEvent* e)
{
    if (o != edit_ || e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    bool permitido = true;
    if (Permitido) RunHandler([&] { permitido = Permitido(); });
    if (!permitido) return true;
    // Insert carries no character and teclaAceita would let it through, so it is caught first and
    // does not reach the edit, with or without a handler.
    if (k->key() == Qt::Key_Insert) {
        if (AoInserir) RunHandler(AoInserir);
        return true;
    }
    if (!teclaAceita(k)) {
        QApplication::beep();
        return true;
    }
    // Eating Enter means the edit does not emit returnPressed; AoConfirmar is the way to react to
    // it.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (AoConfirmar) RunHandler(AoConfirmar);
        return true;
    }
    return false;
}

namespace {

// Event filter that is a child of the widget it watches, so it is destroyed with it and needs no
// other owner. Keys other than its own go on to the widget.
class TTeclaLigada : public QObject {
public:
    TTeclaLigada(QWidget* w, int key, std::function<void()> h) : QObject(w), key_(key), handler_(std::move(h)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == key_ || (key_ == Qt::Key_Return && k == Qt::Key_Enter)) {
            RunHandler(handler_);
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    int key_;
    std::function<void()> handler_;
};

}  // namespace

void LigaTecla(QWidget* widget, int key, std::function<void()> handler)
{
    // Each call adds a filter, and Qt asks the one installed last first: of two bindings of one
    // key, the later runs and eats it.
    widget->installEventFilter(new TTeclaLigada(widget, key, std::move(handler)));
}

bool LeQuantidade(const QString& texto, Money& quantidade)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // One to nine digits and at most two decimals, with no thousands separator: "1.234,56" becomes
    // "1.234.56" and is refused, and so is "2,555". On refusal quantidade keeps the caller's
    // value.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,2})?$"));
    if (!numero.match(t).hasMatch()) return false;
    bool ok = false;
    const Money m = Money::parse(t, &ok);
    if (!ok) return false;
    quantidade = m;
    return true;
}

namespace controles_estoque {

int Empresa() { return DMClient ? DMClient->idEmpresa_DM : 0; }

Money Valor(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

QString Reais(Money m) { return QStringLiteral("R$ ") + FormatCurr(QStringLiteral("#,##0.00"), m); }

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

int ChaveAtual(TClientDataSet* ds, const QString& campo)
{
    return ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(campo).AsInteger() : 0;
}

bool Marcado(TClientDataSet* ds, const QString& campo)
{
    // Trimmed and upper-cased before comparing, so "s " also counts as marked.
    return ds && ds->Active() && !ds->IsEmpty() && ds->FieldByName(campo).AsString().trimmed().toUpper() == QLatin1String("S");
}

bool EmEdicao(TClientDataSet* ds) { return ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert; }

void CriaMarcas(QWidget* pai, QLabel*& ok, QLabel*& nao)
{
    ok = Rotulo(pai, "ImageValidadorOK");
    ok->setPixmap(pai->style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(24, 24));
    nao = Rotulo(pai, "ImageValidadorNao");
    nao->setPixmap(pai->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
}

QTableView* GradeItens(QWidget* pai, const char* nome, TClientDataSet* ds, const QStringList& colunas,
                       const std::vector<std::pair<const char*, const char*>>& titulos, std::function<void()> aoExcluir)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    BindGrid(g, ds);
    // Runs at once and again on each structureChanged, so that columns and titles fit the fields
    // then in place. The lists are copied into it, but titulos holds bare pointers, so its strings
    // must outlive the grid, as literals do.
    auto mostra = [g, ds, colunas, titulos] {
        MostraSomenteColunas(g, colunas);
        for (const auto& [c, t] : titulos)
            if (TField* f = ds->FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(t));
    };
    QObject::connect(ds, &TClientDataSet::structureChanged, g, mostra);
    mostra();
    QObject::connect(g->horizontalHeader(), &QHeaderView::sectionClicked, g,
                     [g](int c) { RunHandler([g, c] { OrdenaGridPorTitulo(g, c, true); }); });
    LigaTecla(g, Qt::Key_Delete, std::move(aoExcluir));
    return g;
}

}  // namespace controles_estoque
