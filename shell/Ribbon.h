// The ribbon of the main window: a caption line, pages (tabs) of groups, each group
// a row of large buttons and columns of small ones bound to the window's actions,
// and the application menu at the left of the tabs.
#pragma once

#include <QAction>
#include <QFrame>
#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QHBoxLayout;
class QMenu;

class TRibbon : public QWidget {
    Q_OBJECT
public:
    explicit TRibbon(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const;

    // Pages and groups are created on first use, in the order of the calls.
    int AddPage(const QString& caption);
    void AddAction(const QString& page, const QString& group, QAction* action, bool large);
    void AddApplicationMenuAction(QAction* action);

    int PageCount() const;
    QString PageCaption(int index) const;
    int CurrentPage() const;
    void SetCurrentPage(const QString& caption);
    // The button of an action on the given page (the first one when the action stands
    // in several places); null when none.
    QToolButton* ButtonFor(const QString& actionName, const QString& page = QString()) const;
    QStringList GroupCaptions(const QString& page) const;

private:
    struct Group { QString caption; QFrame* frame; QHBoxLayout* buttons; QWidget* smallColumn = nullptr; int smallCount = 0; };
    struct Page { QString caption; QWidget* widget; QHBoxLayout* groups; std::vector<Group> groupList; };
    Page* page(const QString& caption);
    Group* group(Page& p, const QString& caption);
    QLabel* caption_;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    QToolButton* appMenuButton_;
    QMenu* appMenu_;
    std::vector<Page> pageList_;
};

// A 32- or 16-pixel picture for an action: a coloured tile with the caption's initials.
QIcon ActionIcon(const QString& actionName, const QString& caption, int size);
