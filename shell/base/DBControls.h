// Edits bound to a field of a client dataset: they show the current row's value
// and write what the user typed back to the field. A typed text is kept (not
// overwritten by changes of other fields) until it is written, the row changes or
// the edit ends; forms write every pending text before they post (UpdateRecord).
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "platform/ClientDataSet.h"

class QWidget;

class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    TDBEdit(TClientDataSet* ds, const QString& fieldName, QWidget* parent = nullptr);

    TClientDataSet* DataSet() const { return ds_; }
    const QString& DataField() const { return field_; }
    // Writes a pending typed text to the field (raises when the text does not fit the field's type).
    void UpdateRecord();
    bool Pending() const { return dirty_; }
    // Shows the field's current value again.
    void Refresh();

private:
    QPointer<TClientDataSet> ds_;
    QString field_;
    bool dirty_ = false;
    bool refreshing_ = false;
};

// Writes the pending texts of every bound edit inside `root` that shows `ds`.
void UpdateRecordOf(QWidget* root, TClientDataSet* ds);
