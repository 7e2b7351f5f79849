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

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // How a page lays its buttons out: as made (large buttons with their picture above the
    // caption, small ones three to a column), every button small three to a column, small
    // four to a column, or these in a slightly smaller type. A page takes the first that fits
    // the window's width.
    enum Arranjo { Normal = 0, Compacto = 1, Denso = 2, Miudo = 3 };
    struct Botao { QToolButton* button; bool large; };
    struct Group { QString caption; QFrame* frame; QHBoxLayout* buttons; std::vector<Botao> botoes; };
    struct Page { QString caption; QWidget* widget; QHBoxLayout* groups; std::vector<Group> groupList; int arranjo = -1; int largura = -1; };
    Page* page(const QString& caption);
    Group* group(Page& p, const QString& caption);
    void monta(Page& p, int arranjo);
    void ajusta(Page& p, bool sempre = false);
    QLabel* caption_;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    QToolButton* appMenuButton_;
    QMenu* appMenu_;
    std::vector<Page> pageList_;
};

// A 32- or 16-pixel picture for an action: a coloured tile with the caption's initials.
QIcon ActionIcon(const QString& actionName, const QString& caption, int size);
