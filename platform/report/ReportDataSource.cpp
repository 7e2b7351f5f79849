/*
 * Keeps report rows in memory, matching values to fields by position and finding fields by name
 * without regard to case.
 */
#include "platform/report/ReportDataSource.h"

ReportMemoryDataSource ReportMemoryDataSource::withRowCount(int count)
{
    ReportMemoryDataSource ds;
    for (int i = 0; i < count; ++i) ds.rows_.emplace_back();
    return ds;
}

void ReportMemoryDataSource::addRow(const std::vector<QVariant>& values)
{
    std::vector<QVariant> row = values;
    // Missing values become invalid ones and surplus values are dropped.
    row.resize(size_t(fields_.size()));
    rows_.push_back(std::move(row));
}

int ReportMemoryDataSource::indexOf(const QString& field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ReportMemoryDataSource::value(const QString& field) const
{
    if (eof()) return {};
    const int i = indexOf(field);
    // Rows from withRowCount() have no cells.
    if (i < 0 || size_t(i) >= rows_[size_t(pos_)].size()) return {};
    return rows_[size_t(pos_)][size_t(i)];
}
