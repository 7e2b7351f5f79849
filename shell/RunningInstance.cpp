#include "shell/RunningInstance.h"
#include "shell/Branding.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <unistd.h>

TBranding& Branding()
{
    static TBranding b;
    return b;
}

TRunningInstance::TRunningInstance(const QString& lockPath)
    : path_(lockPath.isEmpty() ? DefaultLockPath() : lockPath)
{
}

QString TRunningInstance::DefaultLockPath()
{
    return LockPathFor(ProgramFolder());
}

QString TRunningInstance::LockPathFor(const QString& installationFolder)
{
    // One name for every spelling of the folder: absolute, links resolved, no final slash.
    const QFileInfo fi(installationFolder.isEmpty() ? QStringLiteral(".") : installationFolder);
    QString folder = fi.canonicalFilePath();
    if (folder.isEmpty()) folder = QDir::cleanPath(fi.absoluteFilePath());
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);

    QString name = Branding().tituloInstancia;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    // The user is in the name also inside the user's own runtime folder: the temporary
    // folder, used when there is no runtime folder, is shared by every user.
    name += QStringLiteral("-%1-%2.lock").arg(getuid()).arg(QString::fromLatin1(digest));
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return QDir(dir).filePath(name);
}

bool TRunningInstance::Acquire()
{
    if (held_) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    // A lock left by a program that crashed is taken over (its process is gone).
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        held_ = true;
        return true;
    }
    lock_.reset();
    ShowMessage(Branding().mensagemInstancia);
    return false;
}
