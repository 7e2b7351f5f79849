/*
 * Creates, opens and replaces files that only their owner can read. MakePrivateFile fixes the
 * permissions of a file in place, and OpenPrivateFile runs it before opening, so contents are
 * written only after the mode is right. WritePrivateFile does not use it: it fills a new temporary
 * file and renames that over the destination.
 */
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

bool MakePrivateFile(const QString& path, bool makeFolder)
{
    if (path.isEmpty()) return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        // Only a missing file leads to creation; another failure, such as a folder that may not be
        // searched, ends here.
        if (errno != ENOENT) return false;
        if (makeFolder) QDir().mkpath(QFileInfo(path).absolutePath());
        // Made with the owner's rights only, so it is never readable by others, not even
        // for the moment before the first write.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        // EEXIST means something created the path after the first stat; it is examined again and
        // goes through the same checks as an older file.
        if (errno != EEXIST || ::stat(native.constData(), &st) != 0) return false;
    }
    // Folders and device nodes are refused before their mode could be changed.
    if (!S_ISREG(st.st_mode)) return false;
    // The mask also covers the setuid, setgid and sticky bits. A file at exactly 0600 is left
    // alone; one at 0644 goes on to chmod.
    if ((st.st_mode & 07777) == (S_IRUSR | S_IWUSR)) return true;
    return ::chmod(native.constData(), S_IRUSR | S_IWUSR) == 0;
}

bool OpenPrivateFile(QFile& f, QIODevice::OpenMode mode)
{
    if (!MakePrivateFile(f.fileName(), false)) {
        // The reason the open itself gives (no such folder, no right to write there).
        if (!f.open(QIODevice::ReadOnly)) return false;
        f.close();
        return false;
    }
    return f.open(mode);
}

bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* error)
{
    auto falha = [error](const QString& texto) {
        if (error) *error = texto;
        return false;
    };
    if (path.trimmed().isEmpty()) return falha(QStringLiteral("arquivo não informado"));
    const QFileInfo info(path);
    const QByteArray destino = QFile::encodeName(info.absoluteFilePath());
    // The temporary file sits in the destination's own folder because rename cannot cross file
    // systems. mkstemp replaces the six X's in this buffer, which then holds the real name.
    QByteArray temporario = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp makes the file with the owner's rights only.
    const int fd = ::mkstemp(temporario.data());
    if (fd < 0) return falha(QString::fromLocal8Bit(std::strerror(errno)));
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const QString texto = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            ::unlink(temporario.constData());
            return falha(texto);
        }
        feito += n;
    }
    // The data is forced to disk before the rename, so the final name is not given to contents
    // still unwritten.
    const bool gravado = ::fsync(fd) == 0;
    // Saved at once, because the close below may overwrite errno.
    const int erroGravacao = errno;
    if (::close(fd) != 0 || !gravado) {
        const QString texto = QString::fromLocal8Bit(std::strerror(gravado ? errno : erroGravacao));
        ::unlink(temporario.constData());
        return falha(texto);
    }
    // The destination stays untouched up to this step; a reader then finds either the old file or
    // the whole new one.
    if (::rename(temporario.constData(), destino.constData()) != 0) {
        const QString texto = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(temporario.constData());
        return falha(texto);
    }
    return true;
}
