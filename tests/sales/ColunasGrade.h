// What a grid shows: the title of its first column on screen and whether a field has a
// visible column.
#pragma once

#include <QHeaderView>
#include <QTableView>

#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"

namespace colunas_grade {

inline QString PrimeiraColuna(QTableView* g)
{
    return g->model()->headerData(g->horizontalHeader()->logicalIndex(0), Qt::Horizontal).toString();
}

inline bool Mostra(QTableView* g, const char* campo)
{
    auto* m = qobject_cast<TDataSetTableModel*>(g->model());
    if (!m || !m->DataSet()) return false;
    for (int c = 0; c < m->columnCount(); ++c) {
        const int f = m->FieldIndexOfColumn(c);
        if (f >= 0 && m->DataSet()->Fields(f).FieldName().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
            return !g->isColumnHidden(c);
    }
    return false;
}

}  // namespace colunas_grade
