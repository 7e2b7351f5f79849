/*
 * Adapts a client dataset to Qt's table model and sets up grids that show it. The model copies no
 * rows: each cell is read from the dataset when the view asks, through a list that maps grid
 * columns to the indexes of visible fields. Dataset signals become model resets or row updates,
 * while edits and sorting go to the dataset, whose signals bring the result back. BindGrid ties
 * the view's selection and the dataset's current row together in both directions. The functions
 * after it choose, order and title columns, and need a grid already bound to this model to have an
 * effect on its columns.
 */
#include "platform/DataSetTableModel.h"
#include "platform/DisplayFormat.h"
#include "platform/Money.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

// The dataset must not be null, as it is used at once. It is held twice: ds_ for ordinary access
// and ligado_ to learn in the destructor whether it still exists.
TDataSetTableModel::TDataSetTableModel(TClientDataSet* ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds), ligado_(ds)
{
    // Every row before the grid asks for the first: a dataset read in one pass is read whole now.
    ds_->LigaModelo();
    rebuildColumns();
    // The column map changes inside the reset, so a view does not pair the old column count with
    // the new map. A rowsChanged reset keeps the map as it is.
    connect(ds_, &TClientDataSet::structureChanged, this, [this] { beginResetModel(); rebuildColumns(); endResetModel(); });
    connect(ds_, &TClientDataSet::rowsChanged, this, [this] { beginResetModel(); endResetModel(); });
    connect(ds_, &TClientDataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount()) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

TDataSetTableModel::~TDataSetTableModel()
{
    // Balances the LigaModelo of the constructor. The QPointer turns null when the dataset is
    // destroyed first, and then there is nothing to release.
    if (ligado_) ligado_->DesligaModelo();
}

void TDataSetTableModel::rebuildColumns()
{
    columns_.clear();
    // Hidden fields leave no gap: with fields 0, 1 and 2 and field 1 hidden, the map is {0, 2}, so
    // grid column 1 is field 2.
    for (int i = 0; i < ds_->FieldCount(); ++i)
        if (ds_->Fields(i).Visible()) columns_.push_back(i);
}

int TDataSetTableModel::FieldIndexOfColumn(int column) const
{
    // Returns -1 for a column outside the map; callers test for it before using the field.
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)] : -1;
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children. A closed dataset
    // counts no rows but keeps its columns.
    return parent.isValid() || !ds_->Active() ? 0 : ds_->RecordCount();
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return QVariant();
    const int f = FieldIndexOfColumn(index.column());
    if (f < 0) return QVariant();
    const QVariant v = ds_->ValueAt(index.row(), f);
    const TFieldDef& def = ds_->Fields(f).Def();
    // The mark field of the lists that pick rows ("S" marked) shows as a tick box.
    if (ds_->Fields(f).FieldName().compare(QLatin1String("xCheck"), Qt::CaseInsensitive) == 0) {
        // Spaces around the mark are ignored, but case counts: "S " is ticked and "s" is not.
        if (role == Qt::CheckStateRole) return v.toString().trimmed() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        // Empty text keeps the letter from being drawn beside the box. The edit and user roles
        // still fall through to the stored value.
        if (role == Qt::DisplayRole) return QVariant();
    }
    if (role == Qt::DisplayRole) return FormatFieldDisplay(def, v);
    if (role == Qt::TextAlignmentRole) {
        const bool numeric = def.type == TFieldType::ftBCD || def.type == TFieldType::ftFloat
            || def.type == TFieldType::ftInteger || def.type == TFieldType::ftLargeint;
        return int((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role == Qt::UserRole) return v;
    if (role == Qt::EditRole) {
        // The plain value as text, as the field reads it back.
        if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toPlainString();
        return v.isNull() ? QString() : v.toString();
    }
    return QVariant();
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const int f = FieldIndexOfColumn(index.column());
    if (f >= 0 && editable_.contains(ds_->Fields(f).FieldName(), Qt::CaseInsensitive)) fl |= Qt::ItemIsEditable;
    return fl;
}

bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable) || !ds_->Active()) return false;
    // No test for -1 is needed: flags() grants the editable flag only to a column that maps to a
    // field.
    const int f = FieldIndexOfColumn(index.column());
    // View rows count from 0 and record numbers from 1, so row 4 is record 5. The move comes
    // before Edit so that the value lands in the edited row.
    if (index.row() != ds_->CurrentViewRow()) ds_->SetRecNo(index.row() + 1);
    // A row already being edited or inserted keeps its state, and the Post below then also posts
    // its other pending values.
    if (ds_->State() == TDataSetState::dsBrowse) ds_->Edit();
    ds_->Fields(f).SetAsString(value.toString());
    ds_->Post();
    return true;
}

void TDataSetTableModel::SetEditableFields(const QStringList& fieldNames) { editable_ = fieldNames; }

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    const int f = FieldIndexOfColumn(section);
    return f < 0 ? QVariant() : QVariant(ds_->Fields(f).DisplayLabel());
}

void TDataSetTableModel::sort(int column, Qt::SortOrder order)
{
    const int f = FieldIndexOfColumn(column);
    if (f < 0 || !ds_->Active()) return;
    const QString name = ds_->Fields(f).FieldName();
    // The dataset does the ordering, not the model: descending on a field NOME passes "NOME DESC".
    ds_->SetIndexFieldNames(order == Qt::DescendingOrder ? name + QStringLiteral(" DESC") : name);
    sortedColumn_ = column;
    sortedDesc_ = order == Qt::DescendingOrder;
}

void TDataSetTableModel::TitleClick(int column)
{
    // Successive clicks on column 2 give ascending, descending, then ascending again; a click on
    // another column starts ascending.
    const bool desc = column == sortedColumn_ && !sortedDesc_;
    sort(column, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

TDataSetTableModel* BindGrid(QTableView* view, TClientDataSet* ds)
{
    auto* model = new TDataSetTableModel(ds, view);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, model, [model](int c) { model->TitleClick(c); });
    // Dataset to view: selects the current row after a move or reload. A negative row means there
    // is none to select.
    auto follow = [view, ds] {
        const int row = ds->CurrentViewRow();
        if (row < 0 || !view->model()) return;
        // Already standing on that row (a cell the operator moved to): the focused column
        // stays, and with it an editor open over the cell.
        const QModelIndex cur = view->currentIndex();
        if (cur.isValid() && cur.row() == row && view->selectionModel()->isRowSelected(row, QModelIndex())) return;
        view->selectRow(row);
    };
    QObject::connect(ds, &TClientDataSet::currentChanged, view, follow);
    QObject::connect(ds, &TClientDataSet::rowsChanged, view, follow);
    // View to dataset, connected after setModel because that call creates the selection model.
    // Comparing the rows stops the two directions from triggering each other endlessly, and
    // outside browse state a selection change does not move the dataset.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, ds, [ds](const QModelIndex& cur) {
        if (cur.isValid() && ds->Active() && ds->State() == TDataSetState::dsBrowse && cur.row() != ds->CurrentViewRow())
            ds->SetRecNo(cur.row() + 1);
    });
    // Columns open at least as wide as their titles and the values they show (never narrowed:
    // a width the operator or the form chose stays when it is enough). The values measured are
    // those of the rows in view and of the next hundred: measuring every row of a list of
    // thousands would cost more than loading it.
    view->horizontalHeader()->setResizeContentsPrecision(100);
    auto alarga = [view, model] {
        if (view->model() != model) return;
        QHeaderView* h = view->horizontalHeader();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view->isColumnHidden(c)) continue;
            // The cast reaches sizeHintForColumn, which is public in QAbstractItemView but
            // protected in QTableView. With a title needing 60 and cells needing 120, a section of
            // 80 grows to 120 and one of 150 stays.
            const int precisa = std::max(h->sectionSizeHint(c), static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(c));
            if (h->sectionSize(c) < precisa) h->resizeSection(c, precisa);
        }
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, view, alarga);
    alarga();
    return model;
}

void MostraSomenteColunas(QTableView* grid, const QStringList& campos)
{
    auto* m = grid ? qobject_cast<TDataSetTableModel*>(grid->model()) : nullptr;
    if (!m || !m->DataSet()) return;
    for (int c = 0; c < m->columnCount(); ++c) {
        const int f = m->FieldIndexOfColumn(c);
        grid->setColumnHidden(c, f < 0 || !campos.contains(m->DataSet()->Fields(f).FieldName(), Qt::CaseInsensitive));
    }
    // The shown columns stand in the order they were asked for.
    QHeaderView* h = grid->horizontalHeader();
    int destino = 0;
    for (const QString& campo : campos)
        for (int c = 0; c < m->columnCount(); ++c) {
            const int f = m->FieldIndexOfColumn(c);
            if (f >= 0 && m->DataSet()->Fields(f).FieldName().compare(campo, Qt::CaseInsensitive) == 0) {
                // The visual position is read afresh because earlier moves shift it. For columns
                // A, B, C and the list {C, A}, C goes to 0 and A to 1, leaving hidden B last. A
                // name without a column does not advance destino.
                h->moveSection(h->visualIndex(c), destino++);
                break;
            }
        }
}

void TitulaColunas(QTableView* grid, TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& campos)
{
    if (!ds || !grid) return;
    QStringList nomes;
    for (const auto& [campo, titulo] : campos) {
        if (TField* f = ds->FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(titulo));
        nomes << QString::fromLatin1(campo);
    }
    MostraSomenteColunas(grid, nomes);
}

void FixaColunasTituladas(QTableView* grid, TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& campos)
{
    if (!grid || !grid->model()) return;
    TitulaColunas(grid, ds, campos);
    // The captured vector copies only the pointers, so the texts must outlive the connection, as
    // string literals do. Each call adds another connection to the model set at that moment.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid, ds, campos] { TitulaColunas(grid, ds, campos); });
}

void MostraColunasTituladas(QTableView* grid, TClientDataSet* ds, const QStringList& campos,
                            const std::vector<std::pair<const char*, const char*>>& titulos)
{
    if (!ds || !grid) return;
    // Titles apply even to fields absent from campos, whose columns are then hidden.
    for (const auto& [campo, titulo] : titulos)
        if (TField* f = ds->FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(titulo));
    MostraSomenteColunas(grid, campos);
}

void MostraColunasDaGrade(QTableView* grid, const QStringList& campos,
                          const std::vector<std::pair<const char*, const char*>>& titulos)
{
    auto* m = grid ? qobject_cast<TDataSetTableModel*>(grid->model()) : nullptr;
    if (!m || !m->DataSet() || !m->DataSet()->Active()) return;
    MostraColunasTituladas(grid, m->DataSet(), campos, titulos);
    // Unlike the widening in BindGrid, this can also narrow a column. It runs last so that the new
    // titles are in place when widths are measured.
    grid->resizeColumnsToContents();
}
