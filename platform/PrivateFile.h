// Files that may hold secrets or the office's people and documents (connection files,
// per-computer settings, exports, fiscal XML and PDF, bank remittance files, the error log)
// are kept readable by the program's user only (mode 0600). Every writer of such a file goes
// through one of the routines below.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Makes `path` a file that only its owner may read and write (mode 0600): creates it
// empty when it is missing (with its folder, when `makeFolder`), else takes the group's and
// others' rights away. Run it before writing settings into the file: the INI writer replaces
// the file keeping its permissions, so every later write stays private. False when the file
// could not be created or its mode changed.
bool MakePrivateFile(const QString& path, bool makeFolder = true);

// Opens `f` (its file name) with `mode` (WriteOnly, Truncate, Append, Text ...) after making
// the file private as MakePrivateFile does (a missing folder is not made), so that what is
// written is never readable by others, not even for a moment. False, and the file not
// opened, when either step failed.
bool OpenPrivateFile(QFile& f, QIODevice::OpenMode mode);

// Writes `bytes` to `path` whole or not at all: a temporary file beside it, private from its
// first byte, takes the bytes and then replaces the file (an older file of any mode gives
// way to the private one). False, with the reason in *error, when it could not.
bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
