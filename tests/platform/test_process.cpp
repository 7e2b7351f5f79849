// Ending processes by name and finding them, with copies of a plain system program under
// names of our own, so that nothing else running on the machine is touched.
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks KillTask and ProcessIsRunning against real processes. The fixture copies the sleep
// program into a temporary folder under a name ending in this test's process id, starts it and
// keeps it in a list; the tests then compare the count KillTask returns with the processes that
// ended. TearDown kills what is still running, so a failed test leaves nothing behind. To show
// that a caller spares itself, the test program starts a copy of itself that runs a single test.
QString unique(const char* stem)
{
    return QString::fromLatin1(stem) + QString::number(::getpid());
}

// Returns an empty string when neither path is executable; SetUp fails the test in that case.
QString sleepProgram()
{
    for (const char* p : {"/usr/bin/sleep", "/bin/sleep"})
        if (QFileInfo(QString::fromLatin1(p)).isExecutable())
            return QString::fromLatin1(p);
    return {};
}

// Polls every 10 ms and returns false once the time is up. The condition is tested before the
// deadline, so it is tried at least once and once more after the last sleep.
template <class Pred>
bool waitUntil(Pred pred, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_FALSE(sleepProgram().isEmpty());
    }
    void TearDown() override
    {
        for (auto& p : running) {
            // Only processes the test did not end itself need killing. The wait makes sure they
            // are gone before the folder with their program files is removed.
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // A copy of the sleep program under the given file name.
    QString copyAs(const QString& name, const QString& folder = {})
    {
        // A separate folder lets two copies carry the same file name.
        const QString where = folder.isEmpty() ? dir.path() : folder;
        QDir().mkpath(where);
        const QString path = where + QLatin1Char('/') + name;
        // QFile::copy does not overwrite, so the same name twice in one folder fails here.
        EXPECT_TRUE(QFile::copy(sleepProgram(), path)) << qPrintable(path);
        // Execution is opened to others as well, because one test runs its copy as a different
        // user.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        return path;
    }

    // The default argument keeps sleep alive for 120 seconds, far longer than a test waits. The
    // pointer returned stays owned by running and remains valid as the list grows, since the list
    // holds pointers.
    QProcess* start(const QString& path, const QStringList& args = {QStringLiteral("120")})
    {
        running.push_back(std::make_unique<QProcess>());
        QProcess* p = running.back().get();
        p->start(path, args);
        EXPECT_TRUE(p->waitForStarted(5000)) << qPrintable(path);
        return p;
    }

    // The state is asked first because waitForFinished returns false for a process that has
    // already finished.
    static bool ended(QProcess* p) { return p->state() == QProcess::NotRunning || p->waitForFinished(3000); }

    // Declared before running, so it is destroyed after it: the process objects go first, then the
    // folder.
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> running;
};

TEST_F(ProcessTest, NoMatchingProcessReturnsZero)
{
    EXPECT_EQ(KillTask(unique("NoSuchProgram") + QStringLiteral(".exe")), 0);
    EXPECT_EQ(KillTask(QString()), 0);
    // Without its ending this name is empty, and an empty name must match nothing rather than
    // everything.
    EXPECT_EQ(KillTask(QStringLiteral(".exe")), 0);
    EXPECT_FALSE(ProcessIsRunning(unique("NoSuchProgram")));
}

TEST_F(ProcessTest, NameMatchesIgnoringCaseAndExeEnding)
{
    const QString name = unique("SlpUp");
    QProcess* a = start(copyAs(name));
    // Here the file itself has the .exe ending, so the ending is ignored on both sides: in the
    // name asked for and in the program's name.
    QProcess* b = start(copyAs(name + QStringLiteral(".exe"), dir.path() + QStringLiteral("/other")));
    ASSERT_TRUE(ProcessIsRunning(name.toLower()));
    ASSERT_TRUE(ProcessIsRunning(name.toUpper() + QStringLiteral(".EXE")));

    EXPECT_EQ(KillTask(name.toLower() + QStringLiteral(".Exe")), 2);
    EXPECT_TRUE(ended(a));
    EXPECT_TRUE(ended(b));
    EXPECT_FALSE(ProcessIsRunning(name));
    EXPECT_EQ(KillTask(name), 0);
}

TEST_F(ProcessTest, OnlyTheExactNameIsEnded)
{
    // With process id 42 the four programs are Nm42, Nm42X, XNm42 and Nm42.bin. Only the first may
    // end, as .exe is the one ending that is ignored.
    const QString name = unique("Nm");
    QProcess* exact = start(copyAs(name));
    QProcess* longer = start(copyAs(name + QLatin1Char('X')));
    QProcess* prefixed = start(copyAs(QLatin1Char('X') + name));
    QProcess* otherEnding = start(copyAs(name + QStringLiteral(".bin")));

    EXPECT_EQ(KillTask(name + QStringLiteral(".exe")), 1);
    EXPECT_TRUE(ended(exact));
    EXPECT_EQ(longer->state(), QProcess::Running);
    EXPECT_EQ(prefixed->state(), QProcess::Running);
    EXPECT_EQ(otherEnding->state(), QProcess::Running);
    EXPECT_TRUE(ProcessIsRunning(name + QLatin1Char('X')));
}

TEST_F(ProcessTest, FullPathMatchesOnlyThatFile)
{
    const QString name = unique("Pth");
    const QString here = copyAs(name, dir.path() + QStringLiteral("/here"));
    const QString there = copyAs(name, dir.path() + QStringLiteral("/there"));
    QProcess* a = start(here);
    QProcess* b = start(there);

    // Once a folder is given it has to match too: the right file name under another folder ends
    // nothing.
    EXPECT_EQ(KillTask(dir.path() + QStringLiteral("/elsewhere/") + name), 0);
    EXPECT_EQ(KillTask(here.toUpper() + QStringLiteral(".exe")), 1);
    EXPECT_TRUE(ended(a));
    EXPECT_EQ(b->state(), QProcess::Running);
    EXPECT_EQ(KillTask(there), 1);
    EXPECT_TRUE(ended(b));
}

// The kernel keeps only 15 characters of a command name: a name that merely begins like
// the cut one is not the same program.
TEST_F(ProcessTest, LongNamesAreNotMatchedByTheirFirstCharacters)
{
    // The stem alone is 15 characters, so name.left(15) is exactly what the kernel keeps. With
    // process id 42 the full name has 15 + 2 + 4 = 21.
    const QString name = unique("LongProgramName") + QStringLiteral("Tail");
    ASSERT_GT(name.size(), 15);
    QProcess* p = start(copyAs(name));

    EXPECT_EQ(KillTask(name.left(15)), 0);
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_EQ(KillTask(name), 1);
    EXPECT_TRUE(ended(p));
}

// A program started through a script runs as the interpreter; it is found by its name.
TEST_F(ProcessTest, ScriptIsFoundByItsName)
{
    const QString name = unique("Scr");
    const QString path = dir.path() + QLatin1Char('/') + name;
    {
        // The inner block closes the file before the start, because Linux refuses to execute a
        // file that is open for writing.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The read waits on the input pipe QProcess holds open, which keeps the script running
        // without a child process of its own.
        f.write("#!/bin/sh\nread line\n");
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess* p = start(path, {});
    ASSERT_TRUE(waitUntil([&] { return ProcessIsRunning(name); }));
    EXPECT_EQ(KillTask(name + QStringLiteral(".exe")), 1);
    EXPECT_TRUE(ended(p));
}

// A process that has ended but is not yet collected by its parent is not running.
TEST_F(ProcessTest, EndedProcessWaitingForItsParentIsNotCounted)
{
    const QString name = unique("Zmb");
    // Prepared before the fork, so that the child has nothing to do but replace itself.
    const QByteArray path = QFile::encodeName(copyAs(name));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // Sleeping 0 seconds, the child ends at once. If execl fails, _exit leaves without running the
    // test program's own cleanup a second time.
    if (pid == 0) {
        ::execl(path.constData(), path.constData(), "0", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const QByteArray stat = "/proc/" + QByteArray::number(pid) + "/stat";
    const bool zombie = waitUntil([&] {
        QFile f(QString::fromLatin1(stat));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = f.readAll();
        // The command name stands in parentheses and may itself contain one, so the last is taken.
        // In "42 (Zmb41) Z" it is at index 9 and the state letter two further on, at 11.
        const int close = s.lastIndexOf(')');
        return close > 0 && s.mid(close + 2, 1) == "Z";
    });
    // Not an ASSERT, so that waitpid below still collects the child when this fails.
    EXPECT_TRUE(zombie);
    EXPECT_FALSE(ProcessIsRunning(name));
    EXPECT_EQ(KillTask(name), 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST_F(ProcessTest, ProcessesOfAnotherUserAreLeftAlone)
{
    // Only root may start a process as another user. The temporary folder is private to its owner,
    // so it is opened below to let that user reach the program.
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to start a process as another user";
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString name = unique("Oth");
    const QString path = copyAs(name);
    running.push_back(std::make_unique<QProcess>());
    QProcess* p = running.back().get();
    // Runs in the child before the program is loaded, so it has to be set before start. The group
    // changes first, because after setuid the process no longer has the right to change it.
    p->setChildProcessModifier([] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(126);
    });
    p->start(path, {QStringLiteral("120")});
    ASSERT_TRUE(p->waitForStarted(5000));
    // The checks below mean something only once the process belongs to the other user, so the test
    // waits for its /proc entry to show that.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(QStringLiteral("/proc/%1").arg(p->processId())).ownerId() == 65534; }));

    EXPECT_FALSE(ProcessIsRunning(name));
    EXPECT_EQ(KillTask(name), 0);
    EXPECT_EQ(p->state(), QProcess::Running);
}

// Run in a child under a name of its own (see below): ending one's own name spares oneself.
TEST(ProcessSelf, KillTaskSparesTheCaller)
{
    if (qEnvironmentVariable("KORVA_PROCESS_SELF") != QLatin1String("1"))
        GTEST_SKIP() << "runs only inside CallerIsNeverEnded";
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Proves that the name does match, so the zeros below come from sparing the caller and not
    // from a failed search.
    ASSERT_TRUE(ProcessIsRunning(own));
    EXPECT_EQ(KillTask(own), 0);
    EXPECT_EQ(KillTask(QCoreApplication::applicationFilePath()), 0);
}

TEST_F(ProcessTest, CallerIsNeverEnded)
{
    // The unique name keeps the child's KillTask away from this process and from other running
    // copies of the test program.
    const QString copy = dir.path() + QLatin1Char('/') + unique("Self");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVA_PROCESS_SELF"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // The filter keeps the child to that one test; without it the child would run this test as
    // well and start yet another copy.
    child.start(copy, {QStringLiteral("--gtest_filter=ProcessSelf.KillTaskSparesTheCaller")});
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(child.waitForFinished(60000));
    // A child ended by a signal would show up here as a crash exit.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData();
}

}  // namespace
