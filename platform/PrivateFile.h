// Settings files that may hold secrets (connection files, per-computer settings) are
// kept readable by the program's user only.
#pragma once

#include <QString>

// Makes `path` a file that only its owner may read and write (mode 0600): creates it
// empty when it is missing, else takes the group's and others' rights away. Run it
// before writing settings into the file: the INI writer replaces the file keeping
// its permissions, so every later write stays private. False when the file could not
// be created or its mode changed.
bool MakePrivateFile(const QString& path);
