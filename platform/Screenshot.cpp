/*
 * Renders a widget to a PNG, creating the target folder first.
 */
#include "platform/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("KORVA_SHOTS");
    if (folder.isEmpty() || !widget) return QString();
    QDir().mkpath(folder);
    // Pending layout and paint events run first, so the picture shows the current state.
    QCoreApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(file) ? file : QString();
}
