// Controls of the registration forms bound to a field of a client dataset, beside the
// bound edit of the base forms (TDBEdit): a check box that writes 'S'/'N', a list of
// fixed values with their captions, a picker over the rows of another dataset (key and
// shown text) and a memo. Each shows the current row's value and writes the user's
// choice to the field while the row is being inserted or edited.
#pragma once

#include "platform/DataSetTableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ClientDataSet.h"

// Refreshes a bound control whenever its dataset moves, changes state or a field changes.
void LigaAoDataSet(QObject* control, TClientDataSet* ds, const std::function<void()>& refresh);

class TDBCheckBoxSN : public QCheckBox {
    Q_OBJECT
public:
    TDBCheckBoxSN(TClientDataSet* ds, const QString& fieldName, const QString& caption, QWidget* parent = nullptr);
    const QString& DataField() const { return field_; }
    void Refresh();

private:
    QPointer<TClientDataSet> ds_;
    QString field_;
    bool refreshing_ = false;
};

// Fixed values, each with its caption ({"E", "( Entrada )"}, ...).
class TDBComboValores : public QComboBox {
    Q_OBJECT
public:
    TDBComboValores(TClientDataSet* ds, const QString& fieldName, const std::vector<std::pair<QString, QString>>& valores,
                    QWidget* parent = nullptr);
    const QString& DataField() const { return field_; }
    void Refresh();

private:
    QPointer<TClientDataSet> ds_;
    QString field_;
    std::vector<std::pair<QString, QString>> valores_;
    bool refreshing_ = false;
};

// The rows of `lista` by their `campoTexto`, writing the chosen row's `campoChave` into
// the field. The list is read again (ReloadList) whenever the lookup dataset changes, and
// the lookup dataset is read again from the database (RelerLista) when the list drops down
// and when the combo's form comes to the front again (the window activated, or its page or
// tab shown), so that rows another form added meanwhile are offered; the choice is kept.
class TDBComboLookup : public QComboBox {
    Q_OBJECT
public:
    TDBComboLookup(TClientDataSet* ds, const QString& fieldName, TClientDataSet* lista, const QString& campoChave,
                   const QString& campoTexto, QWidget* parent = nullptr);
    const QString& DataField() const { return field_; }
    void ReloadList();
    void Refresh();
    // The key of the chosen row (null when none).
    QVariant Chave() const;
    // Reads the lookup dataset again from the database, keeping its position, unless it is being
    // edited or holds changes not yet applied. Combos that share a list and come to the front
    // together read it once.
    void RelerLista(bool semRepetir = false);
    void showPopup() override;

Q_SIGNALS:
    void Escolhido();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QPointer<TClientDataSet> ds_;
    QPointer<TClientDataSet> lista_;
    QString field_, chave_, texto_;
    bool refreshing_ = false;
};

// The refusal of a choice left empty; when the combo has nothing to offer (nothing of its kind
// registered yet) it goes on with where the main window's action `acao` registers it.
QString RecusaDaEscolha(const QString& recusa, const QComboBox* combo, const QString& acao);

class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TDBMemo(TClientDataSet* ds, const QString& fieldName, QWidget* parent = nullptr);
    TClientDataSet* DataSet() const { return ds_; }
    const QString& DataField() const { return field_; }
    void Refresh();
    void UpdateRecord();

private:
    QPointer<TClientDataSet> ds_;
    QString field_;
    bool refreshing_ = false;
    bool dirty_ = false;
};

// True while the dataset's row is being inserted or edited.
bool EmEdicaoDataSet(const TClientDataSet* ds);

// While it lives the grids do not follow `ds` (a report or a sum walks it); afterwards the row
// that was current is current again, when it is still there, and the grids follow again.
class TPosicaoPreservada {
public:
    explicit TPosicaoPreservada(TClientDataSet& ds);
    ~TPosicaoPreservada();
    TPosicaoPreservada(const TPosicaoPreservada&) = delete;
    TPosicaoPreservada& operator=(const TPosicaoPreservada&) = delete;

private:
    TClientDataSet& ds_;
    TBookmark marca_;
};

// The edit turns what is typed into capitals (the cursor stays where it was).
void Maiusculas(QLineEdit* edit);

// MostraSomenteColunas (the named fields of a grid's dataset) is the grid adapter's.

// Rows of the grid's dataset whose ATIVO is 'N': yellow text on red.
class TDelegateInativos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class QHBoxLayout;
// A municipality box with its "Web" button beside it: the municipality download from the
// reference database (a window of the messaging module, registered by name), after which a
// city copied into the local table is offered at once. The layout holds the two.
QHBoxLayout* ComBotaoMunicipioWeb(TDBComboLookup* municipio, QWidget* pai);
