#include "shell/base/DBControls.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

#include <QWidget>

TDBEdit::TDBEdit(TClientDataSet* ds, const QString& fieldName, QWidget* parent)
    : QLineEdit(parent), ds_(ds), field_(fieldName)
{
    setObjectName(QStringLiteral("edt") + fieldName);
    connect(this, &QLineEdit::textChanged, this, [this] { if (!refreshing_) dirty_ = true; });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!dirty_ || !ds_) return;
        const auto st = ds_->State();
        if (st == TDataSetState::dsEdit || st == TDataSetState::dsInsert) {
            try { UpdateRecord(); } catch (...) { /* written again (and reported) when the row is posted */ }
        }
    });
    if (ds_) {
        auto reset = [this] { dirty_ = false; Refresh(); };
        connect(ds_, &TClientDataSet::currentChanged, this, reset);
        connect(ds_, &TClientDataSet::stateChanged, this, reset);
        connect(ds_, &TClientDataSet::structureChanged, this, reset);
        connect(ds_, &TClientDataSet::rowsChanged, this, [this] { if (!dirty_) Refresh(); });
        connect(ds_, &TClientDataSet::rowChanged, this, [this](int) { if (!dirty_) Refresh(); });
        connect(ds_, &TClientDataSet::fieldChanged, this, [this](int) { if (!dirty_) Refresh(); });
    }
    Refresh();
}

void TDBEdit::Refresh()
{
    QString text;
    if (ds_ && ds_->Active() && !(ds_->IsEmpty() && ds_->State() == TDataSetState::dsBrowse)) {
        if (TField* f = ds_->FindField(field_)) {
            const bool editing = ds_->State() == TDataSetState::dsEdit || ds_->State() == TDataSetState::dsInsert;
            // While editing show the plain value; browsing shows the display format.
            if (editing && (f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftInteger)) text = f->AsString();
            else text = f->DisplayText();
        }
    }
    refreshing_ = true;
    setText(text);
    refreshing_ = false;
}

void TDBEdit::UpdateRecord()
{
    if (!dirty_ || !ds_) return;
    TField* f = ds_->FindField(field_);
    if (!f) return;
    if (ds_->State() != TDataSetState::dsEdit && ds_->State() != TDataSetState::dsInsert) return;
    if (f->DataType() == TFieldType::ftBCD && !text().isEmpty()) {
        // An amount is read as the edit shows it ("1.100,00", "1.100", "1100,00").
        Money m;
        if (!LeValorDigitado(text(), m)) throw EKorva(Money::parseErrorText(text(), Money::ParseResult::Invalid));
        f->SetAsMoney(m);
    } else {
        f->SetAsString(text());
    }
    dirty_ = false;
}

void UpdateRecordOf(QWidget* root, TClientDataSet* ds)
{
    if (!root) return;
    for (TDBEdit* e : root->findChildren<TDBEdit*>())
        if (e->DataSet() == ds) e->UpdateRecord();
}
