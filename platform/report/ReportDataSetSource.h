// A client dataset as the rows of a report: the report walks it from its first row
// and reads its data and calculated fields by name.
#pragma once

#include "platform/report/ReportDataSource.h"

class TClientDataSet;

class ReportDataSetSource : public ReportDataSource {
public:
    explicit ReportDataSetSource(TClientDataSet& dataSet) : ds_(dataSet) {}
    TClientDataSet& dataSet() const { return ds_; }

    void first() override;
    void next() override;
    bool eof() const override;
    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(const QString& field) const override;

private:
    TClientDataSet& ds_;
};
