#include "shell/Ribbon.h"

#include <QActionEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString quebraCaption(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() <= 14) return t;
    int best = -1;
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == ' ' && (best < 0 || qAbs(i - t.size() / 2) < qAbs(best - t.size() / 2))) best = i;
    return best < 0 ? t : t.left(best) + '\n' + t.mid(best + 1);
}

// A large button shows a long caption on two lines.
class TRibbonButton : public QToolButton {
public:
    TRibbonButton(QWidget* parent, bool large) : QToolButton(parent), large_(large) {}
protected:
    void actionEvent(QActionEvent* e) override
    {
        QToolButton::actionEvent(e);
        if (large_ && defaultAction()) setText(quebraCaption(defaultAction()->text()));
    }
private:
    bool large_;
};

} // namespace

QIcon ActionIcon(const QString& actionName, const QString& caption, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const uint h = qHash(actionName);
    QColor c = QColor::fromHsv(int(h % 360), 150, 190);
    p.setBrush(c);
    p.setPen(c.darker(130));
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    QString initials;
    for (const QString& w : caption.split(' ', Qt::SkipEmptyParts))
        if (w.at(0).isLetterOrNumber() && initials.size() < 2) initials += w.at(0).toUpper();
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(initials.size() > 1 ? size * 2 / 5 : size / 2);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, initials);
    return QIcon(pm);
}

TRibbon::TRibbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RibbonMenu"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("RibbonCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setStyleSheet(QStringLiteral("QLabel { background: #2d4f7c; color: white; padding: 3px; font-weight: bold; }"));
    v->addWidget(caption_);

    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(2, 2, 2, 0);
    tabRow->setSpacing(4);
    appMenuButton_ = new QToolButton(this);
    appMenuButton_->setObjectName(QStringLiteral("RibbonApplicationMenu"));
    appMenuButton_->setText(QStringLiteral("Korva"));
    appMenuButton_->setPopupMode(QToolButton::InstantPopup);
    appMenuButton_->setStyleSheet(QStringLiteral("QToolButton { background: #3c6aa8; color: white; font-weight: bold; padding: 3px 10px; border-radius: 3px; }"));
    appMenu_ = new QMenu(appMenuButton_);
    appMenuButton_->setMenu(appMenu_);
    tabRow->addWidget(appMenuButton_);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("RibbonTabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabRow->addWidget(tabs_, 1);
    v->addLayout(tabRow);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("RibbonPages"));
    pages_->setFixedHeight(104);
    pages_->setStyleSheet(QStringLiteral("#RibbonPages { background: #f3f6fb; border-top: 1px solid #b8c7de; border-bottom: 1px solid #b8c7de; }"));
    v->addWidget(pages_);
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
}

void TRibbon::SetCaption(const QString& caption) { caption_->setText(caption); }
QString TRibbon::Caption() const { return caption_->text(); }

TRibbon::Page* TRibbon::page(const QString& caption)
{
    for (Page& p : pageList_)
        if (p.caption == caption) return &p;
    AddPage(caption);
    return &pageList_.back();
}

int TRibbon::AddPage(const QString& caption)
{
    for (size_t i = 0; i < pageList_.size(); ++i)
        if (pageList_[i].caption == caption) return int(i);
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("RibbonPage"));
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(2);
    h->addStretch(1);
    // A page wider than the window scrolls sideways instead of widening the window.
    auto* rolagem = new QScrollArea;
    rolagem->setObjectName(QStringLiteral("RibbonPageScroll"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rolagem->setWidget(w);
    w->setAutoFillBackground(false);
    rolagem->viewport()->setAutoFillBackground(false);
    pages_->addWidget(rolagem);
    tabs_->addTab(caption);
    pageList_.push_back({caption, w, h, {}});
    return int(pageList_.size()) - 1;
}

TRibbon::Group* TRibbon::group(Page& p, const QString& caption)
{
    for (Group& g : p.groupList)
        if (g.caption == caption) return &g;
    auto* frame = new QFrame(p.widget);
    frame->setObjectName(QStringLiteral("RibbonGroup"));
    frame->setStyleSheet(QStringLiteral("#RibbonGroup { border-right: 1px solid #c5d2e6; }"));
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(2, 0, 4, 0);
    v->setSpacing(0);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    v->addLayout(buttons, 1);
    auto* label = new QLabel(caption, frame);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { color: #4a5d7a; font-size: 10px; }"));
    v->addWidget(label);
    p.groups->insertWidget(p.groups->count() - 1, frame);
    p.groupList.push_back({caption, frame, buttons});
    return &p.groupList.back();
}

void TRibbon::AddAction(const QString& pageCaption, const QString& groupCaption, QAction* action, bool large)
{
    Page* p = page(pageCaption);
    Group* g = group(*p, groupCaption);
    auto* b = new TRibbonButton(g->frame, large);
    b->setObjectName(QStringLiteral("btn_") + action->objectName());
    b->setDefaultAction(action);
    if (large) b->setText(quebraCaption(action->text()));
    b->setToolTip(action->toolTip());
    b->setAutoRaise(true);
    if (large) {
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(32, 32));
        b->setMinimumWidth(64);
        b->setMaximumWidth(150);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        g->buttons->addWidget(b);
        g->smallColumn = nullptr;
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(16, 16));
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        if (!g->smallColumn || g->smallCount == 3) {
            g->smallColumn = new QWidget(g->frame);
            auto* col = new QVBoxLayout(g->smallColumn);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(0);
            col->setAlignment(Qt::AlignTop);
            g->buttons->addWidget(g->smallColumn);
            g->smallCount = 0;
        }
        g->smallColumn->layout()->addWidget(b);
        ++g->smallCount;
    }
}

void TRibbon::AddApplicationMenuAction(QAction* action) { appMenu_->addAction(action); }

int TRibbon::PageCount() const { return int(pageList_.size()); }
QString TRibbon::PageCaption(int index) const { return pageList_.at(size_t(index)).caption; }
int TRibbon::CurrentPage() const { return tabs_->currentIndex(); }

void TRibbon::SetCurrentPage(const QString& caption)
{
    for (size_t i = 0; i < pageList_.size(); ++i)
        if (pageList_[i].caption.trimmed() == caption.trimmed()) tabs_->setCurrentIndex(int(i));
}

QToolButton* TRibbon::ButtonFor(const QString& actionName, const QString& pageCaption) const
{
    for (const Page& p : pageList_) {
        if (!pageCaption.isEmpty() && p.caption.trimmed() != pageCaption.trimmed()) continue;
        if (auto* b = p.widget->findChild<QToolButton*>(QStringLiteral("btn_") + actionName)) return b;
    }
    return nullptr;
}

QStringList TRibbon::GroupCaptions(const QString& pageCaption) const
{
    QStringList l;
    for (const Page& p : pageList_)
        if (p.caption.trimmed() == pageCaption.trimmed())
            for (const Group& g : p.groupList) l << g.caption;
    return l;
}
