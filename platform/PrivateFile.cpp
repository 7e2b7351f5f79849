#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MakePrivateFile(const QString& path)
{
    if (path.isEmpty()) return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno != ENOENT) return false;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Made with the owner's rights only, so it is never readable by others, not even
        // for the moment before the first write.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EEXIST || ::stat(native.constData(), &st) != 0) return false;
    }
    if (!S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & 07777) == (S_IRUSR | S_IWUSR)) return true;
    return ::chmod(native.constData(), S_IRUSR | S_IWUSR) == 0;
}
