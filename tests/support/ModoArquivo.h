// The permission bits of a file, for the tests of files that only their owner may read.
#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

// The file's mode bits (0600: its owner reads and writes, nobody else); 0 when missing.
inline unsigned ModoDoArquivo(const QString& caminho)
{
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}
