// The running-instance check: one lock per installation folder and user, held while the
// program runs. Two installations in different folders run side by side; the same
// installation runs once per user.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class TRunningInstance {
public:
    // `lockPath` empty: the lock of this installation (the program folder) for this user.
    explicit TRunningInstance(const QString& lockPath = QString());
    // Takes the lock. When another running program holds it, shows the running-instance
    // message and returns false.
    bool Acquire();
    bool Held() const { return held_; }
    QString LockPath() const { return path_; }
    // The lock of the installation in the program folder, for the current user.
    static QString DefaultLockPath();
    // The lock of the installation in `installationFolder`, for the current user: in the
    // user's runtime folder (or the temporary folder), named after the program, the user
    // and the folder, so that the same folder always gives the same name.
    static QString LockPathFor(const QString& installationFolder);
private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};
