#include "platform/Process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace {

// The kernel keeps at most 15 characters of a process's command name.
constexpr int CommLimit = 15;

QString withoutExe(const QString& name)
{
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

QString normalised(const QString& name)
{
    return withoutExe(name).toCaseFolded();
}

// What we know of one process from /proc.
struct ProcessEntry {
    pid_t pid = 0;
    QString exePath;  // whole path of the executable
    QString comm;     // command name (possibly cut at CommLimit characters)
    uid_t uid = uid_t(-1);
    bool alive = false;  // neither a zombie nor dead
};

QByteArray readSmallFile(const QByteArray& path)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(64 * 1024);
}

bool readEntry(pid_t pid, ProcessEntry& e)
{
    const QByteArray base = "/proc/" + QByteArray::number(pid);
    const QByteArray status = readSmallFile(base + "/status");
    if (status.isEmpty())
        return false;
    e = ProcessEntry{};
    e.pid = pid;
    bool haveUid = false;
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith("State:")) {
            const QByteArray v = line.mid(6).trimmed();
            e.alive = !v.isEmpty() && v[0] != 'Z' && v[0] != 'X';
        } else if (line.startsWith("Uid:")) {
            const QList<QByteArray> parts = line.mid(4).simplified().split(' ');
            bool ok = false;
            const ulong uid = parts.value(0).toULong(&ok);
            if (ok) {
                e.uid = uid_t(uid);
                haveUid = true;
            }
        }
    }
    if (!haveUid)
        return false;

    char buf[4096];
    const ssize_t n = ::readlink((base + "/exe").constData(), buf, sizeof buf - 1);
    if (n > 0) {
        QString target = QString::fromLocal8Bit(buf, int(n));
        // A replaced or removed executable is shown with this mark after its path.
        if (target.endsWith(QLatin1String(" (deleted)")))
            target.chop(10);
        e.exePath = target;
    }
    QByteArray comm = readSmallFile(base + "/comm");
    while (comm.endsWith('\n'))
        comm.chop(1);
    e.comm = QString::fromLocal8Bit(comm);
    return true;
}

// How a given name is compared with a process.
struct NameQuery {
    QString norm;
    bool byPath = false;

    explicit NameQuery(const QString& name)
        : norm(normalised(name)), byPath(name.contains(QLatin1Char('/'))) {}

    bool matches(const ProcessEntry& e) const
    {
        if (norm.isEmpty() || e.exePath.isEmpty())
            return false;  // kernel threads and vanished processes have no executable
        if (byPath)
            return normalised(e.exePath) == norm;
        if (normalised(QFileInfo(e.exePath).fileName()) == norm)
            return true;
        // The command name also catches programs started through a script. A name as long
        // as the kernel's limit may have been cut, and then it could belong to any longer
        // name that begins the same way: it does not count.
        return e.comm.size() < CommLimit && normalised(e.comm) == norm;
    }
};

std::vector<pid_t> listPids()
{
    std::vector<pid_t> pids;
    DIR* dir = ::opendir("/proc");
    if (!dir)
        return pids;
    while (dirent* d = ::readdir(dir)) {
        char* end = nullptr;
        const long v = std::strtol(d->d_name, &end, 10);
        if (end && *end == '\0' && v > 0)
            pids.push_back(pid_t(v));
    }
    ::closedir(dir);
    return pids;
}

bool isCandidate(const ProcessEntry& e, const NameQuery& q)
{
    return e.alive && e.uid == ::getuid() && q.matches(e);
}

int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

bool sendSignal(int fd, pid_t pid, int sig)
{
#ifdef SYS_pidfd_send_signal
    if (fd >= 0)
        return ::syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0) == 0;
#endif
    return ::kill(pid, sig) == 0;
}

// A process that we signalled, held by a process descriptor where the kernel has them, so
// that a number reused by a new process is never signalled by mistake.
struct Victim {
    pid_t pid;
    int fd;
    bool ended = false;
    bool killed = false;
};

bool hasEnded(const Victim& v)
{
    if (v.fd >= 0) {
        pollfd p{v.fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    ProcessEntry e;
    return !readEntry(v.pid, e) || !e.alive;
}

bool waitForAll(std::vector<Victim>& victims, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    for (;;) {
        bool all = true;
        for (Victim& v : victims) {
            if (!v.ended)
                v.ended = hasEnded(v);
            all = all && v.ended;
        }
        if (all)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

}  // namespace

bool StartProgram(const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return false;
    const QString stripped = withoutExe(fileName);
    QString program;
    if (fileName.contains(QLatin1Char('/'))) {
        for (const QString& candidate : {stripped, fileName}) {
            const QFileInfo fi(candidate);
            if (fi.isFile() && fi.isExecutable()) {
                program = fi.absoluteFilePath();
                break;
            }
        }
    } else {
        QStringList ownFolder;
        if (QCoreApplication::instance())
            ownFolder << QCoreApplication::applicationDirPath();
        for (const QString& candidate : {stripped, fileName}) {
            if (!ownFolder.isEmpty())
                program = QStandardPaths::findExecutable(candidate, ownFolder);
            if (program.isEmpty())
                program = QStandardPaths::findExecutable(candidate);
            if (!program.isEmpty())
                break;
        }
    }
    if (program.isEmpty())
        return false;

    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

int KillTask(const QString& exeFileName)
{
    const NameQuery query(exeFileName);
    if (query.norm.isEmpty())
        return 0;
    const pid_t self = ::getpid();

    std::vector<Victim> victims;
    for (pid_t pid : listPids()) {
        if (pid == self)
            continue;
        // Take hold of the process before looking at it: what we read then belongs to the
        // process that the descriptor names.
        const int fd = openPidFd(pid);
        if (fd < 0 && errno != ENOSYS)
            continue;  // gone already
        ProcessEntry e;
        if (!readEntry(pid, e) || !isCandidate(e, query) || !sendSignal(fd, pid, SIGTERM)) {
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        victims.push_back(Victim{pid, fd});
    }
    if (victims.empty())
        return 0;

    int ended = 0;
    if (!waitForAll(victims, 1500)) {
        for (Victim& v : victims) {
            if (v.ended)
                continue;
            v.killed = sendSignal(v.fd, v.pid, SIGKILL) || errno == ESRCH;
        }
        waitForAll(victims, 500);
    }
    for (Victim& v : victims) {
        if (v.ended || v.killed)
            ++ended;
        if (v.fd >= 0)
            ::close(v.fd);
    }
    return ended;
}

bool ProcessIsRunning(const QString& exeFileName)
{
    const NameQuery query(exeFileName);
    if (query.norm.isEmpty())
        return false;
    for (pid_t pid : listPids()) {
        ProcessEntry e;
        if (readEntry(pid, e) && isCandidate(e, query))
            return true;
    }
    return false;
}

std::function<bool(const QString&)>& ShellOpenHook()
{
    static std::function<bool(const QString&)> hook = [](const QString& fileName) {
        if (!QFileInfo::exists(fileName)) return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
    };
    return hook;
}

bool ShellOpen(const QString& fileName)
{
    auto& hook = ShellOpenHook();
    return hook ? hook(fileName) : false;
}
