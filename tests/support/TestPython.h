// The Python interpreter the tests' own servers and checks run on.
#pragma once

#include <QFile>
#include <QString>

// The system's /usr/bin/python3 where it exists: it is the one the Debian packages of
// scripts/debian-packages.txt install into, and it starts at once, where a version-manager
// shim first in the PATH may take seconds on a loaded machine (long enough for a test that
// waits on a server's first line to give up). Elsewhere, the "python3" of the PATH.
inline QString PythonDosTestes()
{
    static const QString sistema = QStringLiteral("/usr/bin/python3");
    return QFile::exists(sistema) ? sistema : QStringLiteral("python3");
}
