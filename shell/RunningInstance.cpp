#include "shell/RunningInstance.h"
#include "shell/Branding.h"
#include "platform/DialogService.h"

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
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString name = Branding().tituloInstancia;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (dir.isEmpty()) {
        // No runtime folder: the temporary folder, with the user in the name.
        dir = QDir::tempPath();
        name += QStringLiteral("-%1").arg(getuid());
    }
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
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
