/*
 * Forwards the report's row walk to the client dataset itself, so a walk moves that dataset's own
 * cursor; while closed it counts as empty.
 */
#include "platform/report/ReportDataSetSource.h"

#include "platform/ClientDataSet.h"

void ReportDataSetSource::first()
{
    if (ds_.Active()) ds_.First();
}

void ReportDataSetSource::next()
{
    if (ds_.Active()) ds_.Next();
}

bool ReportDataSetSource::eof() const
{
    return !ds_.Active() || ds_.IsEmpty() || ds_.Eof();
}

int ReportDataSetSource::rowCount() const
{
    return ds_.Active() ? ds_.RecordCount() : 0;
}

QStringList ReportDataSetSource::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < ds_.FieldCount(); ++i) names << ds_.Fields(i).FieldName();
    return names;
}

QVariant ReportDataSetSource::value(const QString& field) const
{
    // Without a current row the result is an invalid value.
    if (eof()) return {};
    TField* f = ds_.FindField(field);
    return f ? f->Value() : QVariant();
}
