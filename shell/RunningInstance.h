// The running-instance check: one lock per user, held while the program runs.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class TRunningInstance {
public:
    // `lockPath` empty: the lock of this program in the user's runtime (or temporary) folder.
    explicit TRunningInstance(const QString& lockPath = QString());
    // Takes the lock. When another running program holds it, shows the running-instance
    // message and returns false.
    bool Acquire();
    bool Held() const { return held_; }
    QString LockPath() const { return path_; }
    static QString DefaultLockPath();
private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};
