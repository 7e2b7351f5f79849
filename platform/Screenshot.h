// Screenshots of windows for visual checks: when the environment variable
// KORVA_SHOTS names a folder, SaveScreenshot writes "<name>.png" of the widget there.
#pragma once

#include <QString>

class QWidget;

// Returns the file written, or an empty text when KORVA_SHOTS is not set or the
// picture could not be saved.
QString SaveScreenshot(QWidget* widget, const QString& name);
