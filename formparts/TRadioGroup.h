// A titled group of radio buttons whose items are texts, chosen by index.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(const QString& title, QWidget* parent = nullptr);

    void Clear();
    void Add(const QString& text);
    void SetItems(const QStringList& items);
    QStringList Items() const { return items_; }
    int Count() const { return int(items_.size()); }

    int ItemIndex() const;        // -1 when none chosen
    void SetItemIndex(int index);
    QString ItemText() const;     // of the chosen item
    // The items in this many columns, filled column by column.
    void SetColumns(int columns);
    // One item's button enabled or greyed out.
    void SetItemEnabled(int index, bool enabled);
    bool ItemEnabled(int index) const;
    // One item's button shown or hidden (a hidden item cannot be chosen).
    void SetItemVisible(int index, bool visible);
    bool ItemVisible(int index) const;

Q_SIGNALS:
    void Click();                 // the operator chose an item

private:
    void relayout();
    QStringList items_;
    int columns_ = 1;
    QButtonGroup* group_;
    QGridLayout* layout_;
};
