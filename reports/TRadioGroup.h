// A titled group of radio buttons whose items are texts, chosen by index.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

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

Q_SIGNALS:
    void Click();                 // the operator chose an item

private:
    QStringList items_;
    QButtonGroup* group_;
    QVBoxLayout* layout_;
};
