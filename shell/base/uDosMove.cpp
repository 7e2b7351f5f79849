/*
 * Turns Enter and the arrow keys into focus moves inside one form, and Esc into closing it. An
 * application-wide event filter sees key presses before the controls do, eventFilter keeps those
 * meant for this form's focused control, and KeyDown decides. A true result consumes the key, so
 * the control never receives it.
 */
#include "shell/base/uDosMove.h"
#include "platform/Exceptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TDosMove::TDosMove(QWidget* form, std::function<void(QKeyEvent*)> formKeyDown) : QObject(nullptr), form_(form)
{
    // The parent is set after this search, so the new instance cannot find itself among the form's
    // children.
    if (form && !form->findChildren<TDosMove*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
        throw EKorva(QStringLiteral("TDosMove can have only one instance per form"));
    setParent(form);
    kept_ = std::move(formKeyDown);
    // Key preview: the form sees the keys of its controls first.
    qApp->installEventFilter(this);
}

TDosMove::~TDosMove()
{
    // The application object may already be gone when the form is destroyed.
    if (qApp) qApp->removeEventFilter(this);
}

bool TDosMove::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !form_) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != form_ && !form_->isAncestorOf(w))) return false;
    // A key goes first to the focused control; when the control passes it on to its
    // parents it comes by again: handle it once, on its first receiver.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? w != focus : w != form_) return false;
    return KeyDown(static_cast<QKeyEvent*>(e));
}

bool TDosMove::KeyDown(QKeyEvent* e)
{
    bool used = false;
    if (Active && Options != 0) {
        const int k = e->key();
        QWidget* focus = QApplication::focusWidget();
        auto move = [&](bool next) {
            if (focus && form_->isAncestorOf(focus)) {
                QWidget* target = next ? focus->nextInFocusChain() : focus->previousInFocusChain();
                // Skips controls outside the form, disabled, hidden or not reachable by Tab.
                // Coming back to the starting control ends the loop when there is no other
                // candidate.
                while (target && target != focus && (!form_->isAncestorOf(target) || !(target->focusPolicy() & Qt::TabFocus)
                                                     || !target->isEnabled() || !target->isVisible()))
                    target = next ? target->nextInFocusChain() : target->previousInFocusChain();
                if (target) target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            }
            used = true;
        };
        if ((k == Qt::Key_Down && (Options & moUpDn)) || ((k == Qt::Key_Return || k == Qt::Key_Enter) && (Options & moEnter))) {
            move(true);
        } else if (k == Qt::Key_Up && (Options & moUpDn)) {
            move(false);
        } else if (k == Qt::Key_Escape) {
            if (kept_) kept_(e);
            if (form_ && form_->objectName() == QLatin1String("FLogin")) QCoreApplication::exit(0);
            // form_ is tested again because the handler just run may have destroyed the form.
            if (form_) form_->close();
            used = true;
        }
    }
    if (kept_) kept_(e);
    return used;
}
