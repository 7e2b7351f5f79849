/*
 * Keeps a list of texts and one radio button per text, tied together by position: a button's id in
 * group_ is its index in items_. Add builds both sides and lays the grid out again, and the item
 * methods look the button up by that id, so an index without a button changes no item's state.
 */
#include "formparts/TRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QGridLayout>
#include <algorithm>

TRadioGroup::TRadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)), layout_(new QGridLayout(this))
{
    group_->setExclusive(true);
    // idClicked comes from a click and not from setChecked, so SetItemIndex does not emit Click.
    connect(group_, &QButtonGroup::idClicked, this, [this](int) { Q_EMIT Click(); });
}

void TRadioGroup::Clear()
{
    // buttons() returns a list by value, so removing from the group inside the loop is sound.
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    items_.clear();
}

void TRadioGroup::Add(const QString& text)
{
    auto* b = new QRadioButton(text, this);
    // The id is the size before the text is appended, so this must stay above the append.
    group_->addButton(b, int(items_.size()));
    items_ << text;
    relayout();
}

void TRadioGroup::SetItems(const QStringList& items)
{
    Clear();
    for (const QString& s : items) Add(s);
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* c = group_->checkedButton()) {
        // An exclusive group refuses to uncheck its chosen button, so exclusivity is lifted for
        // the moment of clearing.
        group_->setExclusive(false);
        c->setChecked(false);
        group_->setExclusive(true);
    }
}

QString TRadioGroup::ItemText() const
{
    const int i = ItemIndex();
    return i >= 0 && i < items_.size() ? items_[i] : QString();
}

void TRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(1, columns);
    relayout();
}

void TRadioGroup::relayout()
{
    const int n = int(items_.size());
    // Rows are rounded up: 5 items in 2 columns give 3 rows, and item 3 opens the second column at
    // row 0.
    const int linhas = std::max(1, (n + columns_ - 1) / columns_);
    for (int i = 0; i < n; ++i)
        if (QAbstractButton* b = group_->button(i)) layout_->addWidget(b, i % linhas, i / linhas);
}

void TRadioGroup::SetItemEnabled(int index, bool enabled)
{
    if (QAbstractButton* b = group_->button(index)) b->setEnabled(enabled);
}

bool TRadioGroup::ItemEnabled(int index) const
{
    const QAbstractButton* b = group_->button(index);
    return b && b->isEnabled();
}

void TRadioGroup::SetItemVisible(int index, bool visible)
{
    if (QAbstractButton* b = group_->button(index)) {
        // The choice is dropped before hiding, else ItemIndex would go on reporting an item the
        // operator cannot see.
        if (!visible && b->isChecked()) SetItemIndex(-1);
        b->setVisible(visible);
    }
}

bool TRadioGroup::ItemVisible(int index) const
{
    const QAbstractButton* b = group_->button(index);
    // isHidden tells the button's own state; isVisible would also be false while the group itself
    // is not on screen.
    return b && !b->isHidden();
}
