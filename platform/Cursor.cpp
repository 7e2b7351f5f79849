#include "platform/Cursor.h"
#include "platform/DialogService.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace {
bool guiThread()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread();
}
}

HourglassCursor::HourglassCursor()
{
    // Inside a wait already shown (a long loop calling routines that show it too) nothing
    // changes: the outer one restores the cursor.
    if (guiThread() && !(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        active_ = true;
    }
}

HourglassCursor::~HourglassCursor() { restore(); }

void HourglassCursor::restore()
{
    if (active_) {
        QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }
}

void BringApplicationToFront()
{
    if (guiThread()) Dialogs().BringToFront();
}
