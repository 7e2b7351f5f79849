#include "platform/Cursor.h"
#include "platform/DialogService.h"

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
    if (guiThread()) {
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
