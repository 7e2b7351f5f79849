// The rows a report walks. The engine calls first() and then next() until eof();
// fields are read by name, case-insensitively, as the datasets of the program do.
// Money columns may arrive as a QString with the decimal text or as a double.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    // The value of a field of the current row; an invalid QVariant for an unknown field.
    virtual QVariant value(const QString& field) const = 0;
};

// Rows held in memory: for tests, for reports whose records are a count of
// things (the items of a note, the slips of a list) and for small computed tables.
class ReportMemoryDataSource : public ReportDataSource {
public:
    ReportMemoryDataSource() = default;
    explicit ReportMemoryDataSource(QStringList fields) : fields_(std::move(fields)) {}
    // `count` empty rows: the handlers read the record number from the report.
    static ReportMemoryDataSource withRowCount(int count);

    void setFields(const QStringList& fields) { fields_ = fields; }
    void addRow(const std::vector<QVariant>& values);  // in the order of the fields
    void clear() { rows_.clear(); pos_ = 0; }
    int currentRow() const { return pos_; }

    void first() override { pos_ = 0; }
    void next() override { if (pos_ < int(rows_.size())) ++pos_; }
    bool eof() const override { return pos_ >= int(rows_.size()); }
    int rowCount() const override { return int(rows_.size()); }
    QStringList fieldNames() const override { return fields_; }
    QVariant value(const QString& field) const override;

private:
    int indexOf(const QString& field) const;
    QStringList fields_;
    std::vector<std::vector<QVariant>> rows_;
    int pos_ = 0;
};
