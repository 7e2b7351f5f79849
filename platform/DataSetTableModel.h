// Shows any client dataset in a Qt grid: one column per visible field, the
// display text of each value, the current row followed, and a click on a column
// title sorts the dataset by that field (a second click reverses it).
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <utility>
#include <vector>

#include "platform/ClientDataSet.h"

class QTableView;

class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetTableModel(TClientDataSet* ds, QObject* parent = nullptr);
    ~TDataSetTableModel() override;

    TClientDataSet* DataSet() const { return ds_; }
    int FieldIndexOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edited cell of an editable field: the row becomes current, is put in edit mode,
    // takes the text as the field's value and is posted.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The fields whose cells the grid may edit (none by default: every grid is read-only).
    void SetEditableFields(const QStringList& fieldNames);

    // Sorts by the clicked column: ascending first, then descending.
    void TitleClick(int column);

private:
    void rebuildColumns();
    TClientDataSet* ds_;
    QPointer<TClientDataSet> ligado_;  // released when the model goes, if the dataset is still there
    std::vector<int> columns_;  // field index per column
    QStringList editable_;
    int sortedColumn_ = -1;
    bool sortedDesc_ = false;
};

// Puts a dataset in a table view: the model, the row selection following the
// dataset's current row and title clicks sorting.
TDataSetTableModel* BindGrid(QTableView* view, TClientDataSet* ds);

// Shows only the named fields of a bound grid's dataset, in the order named.
void MostraSomenteColunas(QTableView* grid, const QStringList& campos);
// The same with the fields' titles given as (field, title) pairs.
void TitulaColunas(QTableView* grid, TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& campos);
// TitulaColunas now and again each time the grid's dataset reopens.
void FixaColunasTituladas(QTableView* grid, TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& campos);
// The order and the titles apart: only `campos` shown, in that order, and each (field, title)
// of `titulos` titled.
void MostraColunasTituladas(QTableView* grid, TClientDataSet* ds, const QStringList& campos,
                            const std::vector<std::pair<const char*, const char*>>& titulos);
// The same on the dataset a bound grid shows (nothing while it is closed), the columns then
// sized to their contents.
void MostraColunasDaGrade(QTableView* grid, const QStringList& campos,
                          const std::vector<std::pair<const char*, const char*>>& titulos = {});
