/*
 * Builds a tabbed strip of action buttons and rearranges each page until it fits the available
 * width. AddAction finds or creates the page and group, binds a button to the action and lets
 * monta lay the page out; ajusta then tries the arrangements from roomiest to tightest, on a
 * resize, on show, or when a button joins a visible ribbon. Tabs, stacked pages and pageList_ grow
 * together in AddPage, so one index serves all three. Each Page remembers its arrangement and the
 * width it was last fitted to, which spares needless rebuilding.
 */
#include "shell/Ribbon.h"

#include <QActionEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Breaks at the space nearest the middle; on a tie the left one stays. "Contas a Receber" has 16
// characters and spaces at 6 and 8, so 8 wins and gives "Contas a" over "Receber". Captions of up
// to 14 characters, or without a space, stay on one line.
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
    void SetLarge(bool large)
    {
        large_ = large;
        if (defaultAction()) setText(large_ ? quebraCaption(defaultAction()->text()) : defaultAction()->text());
    }
protected:
    void actionEvent(QActionEvent* e) override
    {
        QToolButton::actionEvent(e);
        // The base class copies the action's text onto the button again when the action changes,
        // so the line break has to be put back after it.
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
    // At most two words give an initial, and words that open with punctuation are passed over:
    // "Contas a Receber" gives CA. At size 32 two letters are 12 pixels high, a single one 16.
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
    pages_->installEventFilter(this);
}

void TRibbon::SetCaption(const QString& caption) { caption_->setText(caption); }
QString TRibbon::Caption() const { return caption_->text(); }

// The pointer leads into pageList_, a vector, so it holds only until the next page is added. The
// caption must match exactly, spaces included, unlike the trimmed lookups further down.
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
    // This stretch stays the last item of the page and pushes the groups to the left.
    h->addStretch(1);
    // A page wider than the window scrolls sideways instead of widening the window.
    auto* rolagem = new QScrollArea;
    rolagem->setObjectName(QStringLiteral("RibbonPageScroll"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rolagem->setWidget(w);
    // setWidget switches the background fill on, so it is switched off only afterwards; the colour
    // of pages_ then shows through.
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
    // With two groups and the stretch the count is 3, so the new frame goes in at index 2, after
    // the groups and before the stretch.
    p.groups->insertWidget(p.groups->count() - 1, frame);
    p.groupList.push_back({caption, frame, buttons});
    return &p.groupList.back();
}

void TRibbon::AddAction(const QString& pageCaption, const QString& groupCaption, QAction* action, bool large)
{
    Page* p = page(pageCaption);
    Group* g = group(*p, groupCaption);
    auto* b = new TRibbonButton(g->frame, large);
    // ButtonFor searches by this name, so the action needs its object name before it is added.
    b->setObjectName(QStringLiteral("btn_") + action->objectName());
    b->setDefaultAction(action);
    b->setToolTip(action->toolTip());
    b->setAutoRaise(true);
    g->botoes.push_back({b, large});
    // Laid out as made now; the width of the window may ask for a closer arrangement later.
    monta(*p, p->arranjo < 0 ? Normal : p->arranjo);
    // Forgetting the fitted width makes the next ajusta measure again, although the window has not
    // changed. A hidden ribbon leaves that to showEvent.
    p->largura = -1;
    if (isVisible()) ajusta(*p);
}

// Rebuilds the columns of every group while keeping the same button objects, so pointers to them
// stay valid. Small buttons fill columns of 3, or 4 from Denso on: five in a row give 3 + 2 or 4 +
// 1.
void TRibbon::monta(Page& p, int arranjo)
{
    const int porColuna = arranjo >= Denso ? 4 : 3;
    for (Group& g : p.groupList) {
        // The buttons come out of their columns, which go.
        for (const Botao& x : g.botoes) x.button->setParent(g.frame);
        // Large buttons sit in the layout directly and must survive. A column widget is deleted,
        // which would take its buttons with it had they not been moved to the frame first.
        while (QLayoutItem* it = g.buttons->takeAt(0)) {
            if (QWidget* w = it->widget()) {
                if (auto* b = qobject_cast<QToolButton*>(w); !b) delete w;
            }
            delete it;
        }
        QWidget* coluna = nullptr;
        int n = 0;
        for (const Botao& x : g.botoes) {
            auto* b = static_cast<TRibbonButton*>(x.button);
            const bool grande = x.large && arranjo == Normal;
            b->SetLarge(grande);
            // A button is never narrower than its caption: a caption is not elided.
            b->setMinimumSize(0, 0);
            // Lifts the fixed height that a denser arrangement may have left behind.
            b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            // Taken from the ribbon each time, so repeated passes through Miudo do not shrink the
            // type further.
            QFont fonte = font();
            if (arranjo == Miudo) fonte.setPointSizeF(fonte.pointSizeF() - 1);
            b->setFont(fonte);
            if (grande) {
                b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                b->setIconSize(QSize(32, 32));
                b->setMinimumWidth(64);
                b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
                g.buttons->addWidget(b);
                // A small button after a large one opens a new column, which keeps the buttons in
                // the order they were added.
                coluna = nullptr;
            } else {
                b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                b->setIconSize(QSize(16, 16));
                b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
                if (arranjo >= Denso) b->setFixedHeight(21);
                if (!coluna || n == porColuna) {
                    coluna = new QWidget(g.frame);
                    auto* col = new QVBoxLayout(coluna);
                    col->setContentsMargins(0, 0, 0, 0);
                    col->setSpacing(0);
                    col->setAlignment(Qt::AlignTop);
                    g.buttons->addWidget(coluna);
                    coluna->show();
                    n = 0;
                }
                coluna->layout()->addWidget(b);
                ++n;
            }
            // A change of parent hides a widget, so the button is shown again.
            b->show();
        }
    }
    p.arranjo = arranjo;
    p.widget->layout()->invalidate();
}

// Starts from Normal on each pass, so a page that was tightened opens up again when the window
// widens. With 900 pixels to fill, hints of 1100 for Normal and 880 for Compacto end the search at
// Compacto. sempre repeats the measuring even at an unchanged width.
void TRibbon::ajusta(Page& p, bool sempre)
{
    const int largura = pages_->width();
    if (largura <= 0 || (!sempre && largura == p.largura)) return;
    p.largura = largura;
    for (int arranjo = Normal; arranjo <= Miudo; ++arranjo) {
        if (p.arranjo != arranjo) monta(p, arranjo);
        // Measured as they will show: a page not shown yet has its buttons unpolished.
        p.widget->ensurePolished();
        for (QToolButton* b : p.widget->findChildren<QToolButton*>()) b->ensurePolished();
        // Every layout of the page measures afresh, not from the arrangement before.
        for (QWidget* w : p.widget->findChildren<QWidget*>()) w->updateGeometry();
        for (QLayout* l : p.widget->findChildren<QLayout*>()) l->invalidate();
        p.widget->layout()->invalidate();
        p.widget->layout()->activate();
        if (p.widget->layout()->sizeHint().width() <= largura) return;
    }
    // Still wider than the window: the page scrolls sideways.
}

bool TRibbon::eventFilter(QObject* o, QEvent* e)
{
    // The pages follow the width of their own area, once it has it.
    if (o == pages_ && e->type() == QEvent::Resize)
        for (Page& p : pageList_) ajusta(p);
    return QWidget::eventFilter(o, e);
}

// Fonts and styles may have changed while the ribbon was hidden, and actions may have been added
// unmeasured, so the remembered width does not count here.
void TRibbon::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    for (Page& p : pageList_) ajusta(p, true);
}

void TRibbon::AddApplicationMenuAction(QAction* action) { appMenu_->addAction(action); }

int TRibbon::PageCount() const { return int(pageList_.size()); }
// An index out of range, negative ones included, throws std::out_of_range.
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
        // The search goes down through the column widgets, and a page without the button passes on
        // to the next.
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
