// Edits bound to a field of a client dataset: they show the current row's value
// and write what the user typed back to the field. A typed text is kept (not
// overwritten by changes of other fields) until it is written, the row changes or
// the edit ends; forms write every pending text before they post (UpdateRecord).
// An edit with a mask (SetMascara; a date field has "99/99/9999" by itself) takes the
// digits as they are typed: leaving it, or writing it, puts them in the mask's form.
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
    // Shows the field's current value again; with `descarta` a text typed and not yet written is dropped.
    void Refresh(bool descarta = false);
    // The edit mask ("9" a digit, anything else written as it stands), also shown while the edit is
    // empty and its row is being typed in.
    void SetMascara(const QString& mascara);
    // The mask in use: the one set, else the date mask for a date field, else none.
    QString Mascara() const;

private:
    void aplicaMascara();
    QPointer<TClientDataSet> ds_;
    QString field_;
    QString mascara_;
    bool dirty_ = false;
    bool refreshing_ = false;
};

// Writes the pending texts of every bound edit inside `root` that shows `ds`.
void UpdateRecordOf(QWidget* root, TClientDataSet* ds);

// Date pickers shown as "dd/MM/yyyy" take a date as it is typed: entering one (by the mouse or
// the keyboard) starts at the day, each digit is written over the next digit of the text (the
// separators skipped), so "15031988" is 15/03/1988 whatever day the picker held, and a day the
// picker's month does not have (30 over February) is taken with the month typed after it. Tab
// leaves the picker; a text that is not a date when the picker is left gives the date it held
// back, with a message. One filter on the application serves every picker; the base forms arm it.
void ArmaDatasDigitadas();
