// The program's version: the one the build gives (the project's VERSION in CMakeLists.txt),
// four numbers. The program reports it (the application's version), a new installation
// records it, and the update check compares the releases with it.
#pragma once

#include <QString>

QString VersaoDoPrograma();
