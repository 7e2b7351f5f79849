// The please-wait window, in this process, and the program, started as child processes.
//
// Tests that end processes use copies of the program under names of their own, so that
// they do not end each other's windows when they run side by side; one test ends the
// program by its real name.
#include "platform/Process.h"
#include "velarim/uVelarim.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

const QString Program = QStringLiteral(KORVA_VELARIM_PROGRAM);

QString unique(const char* stem)
{
    return QString::fromLatin1(stem) + QString::number(::getpid());
}

template <class Pred>
bool waitUntil(Pred pred, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Whether the process has its own handler for the request to end.
bool catchesTerminate(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ull << (SIGTERM - 1)));
        }
    }
    return false;
}

TEST(Velarim, WindowLayout)
{
    ASSERT_EQ(frmVelarim, nullptr);
    auto* form = new TfrmVelarim;
    EXPECT_EQ(frmVelarim, form);

    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType hidden : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint,
                                  Qt::WindowStaysOnTopHint, Qt::FramelessWindowHint})
        EXPECT_FALSE(flags.testFlag(hidden)) << std::hex << int(hidden);
    EXPECT_TRUE(form->windowTitle().isEmpty());
    EXPECT_EQ(form->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form->font().pointSize(), 8);

    form->show();
    EXPECT_TRUE(form->windowTitle().isEmpty());
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_TRUE(form->windowHandle()->title().trimmed().isEmpty());
    EXPECT_EQ(form->size(), QSize(241, 62));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE(std::abs(form->geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(form->geometry().center().y() - screen.center().y()), 1);

    QLabel* image = form->Image1;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(image->geometry(), QRect(5, 5, 233, 51));
    EXPECT_EQ(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_FALSE(image->hasScaledContents());
    EXPECT_EQ(image->pixmap().size(), QSize(215, 44));

    delete form;
    EXPECT_EQ(frmVelarim, nullptr);
}

TEST(Velarim, PictureIsTheEmbeddedJpeg)
{
    TfrmVelarim form;  // makes the resources known
    QImageReader reader(QStringLiteral(":/velarim/Aguarde.jpg"));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage img = reader.read();
    ASSERT_FALSE(img.isNull()) << qPrintable(reader.errorString());
    EXPECT_EQ(img.size(), QSize(215, 44));

    // White ground, one red dot in the ring at the left, dark letters beside it.
    EXPECT_GE(qGray(img.pixel(0, 0)), 245);
    EXPECT_GE(qGray(img.pixel(214, 43)), 245);
    bool red = false;
    bool darkText = false;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (x < 44 && c.red() > 170 && c.green() < 90 && c.blue() < 90)
                red = true;
            if (x > 44 && y < 24 && qGray(c.rgb()) < 100)
                darkText = true;
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(darkText);
    EXPECT_FALSE(TfrmVelarim::ProgramIcon().availableSizes().isEmpty());
}

TEST(Velarim, ClosingTheWindowEndsTheProgram)
{
    bool closedInTime = true;
    QTimer::singleShot(0, [] {
        ASSERT_NE(frmVelarim, nullptr);
        EXPECT_TRUE(frmVelarim->isVisible());
        frmVelarim->close();
    });
    // Only a safety net against a loop that never ends.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        closedInTime = false;
        qApp->exit(99);
    });
    guard.start(30000);
    const int rc = RunVelarim(*qApp);
    EXPECT_TRUE(closedInTime);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(frmVelarim, nullptr);
}

class VelarimProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(Program).isExecutable()) << qPrintable(Program);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        for (auto& p : children) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString copyAs(const QString& name)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(Program, path));
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }

    QProcess* start(const QString& path, const QStringList& args = {})
    {
        children.push_back(std::make_unique<QProcess>());
        QProcess* p = children.back().get();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->start(path, args);
        EXPECT_TRUE(p->waitForStarted(5000));
        return p;
    }

    static bool ended(QProcess* p) { return p->state() == QProcess::NotRunning || p->waitForFinished(5000); }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> children;
};

TEST_F(VelarimProgram, OneKillByNameEndsEveryInstance)
{
    const QString name = unique("Vlr");
    const QString path = copyAs(name);
    QProcess* first = start(path);
    QProcess* second = start(path);
    ASSERT_TRUE(ProcessIsRunning(name + QStringLiteral(".exe")));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(second->state(), QProcess::Running);

    EXPECT_EQ(KillTask(name.toUpper() + QStringLiteral(".exe")), 2);
    EXPECT_TRUE(ended(first));
    EXPECT_TRUE(ended(second));
    EXPECT_FALSE(ProcessIsRunning(name));
    EXPECT_EQ(KillTask(name + QStringLiteral(".exe")), 0);
}

TEST_F(VelarimProgram, KillByTheProgramsOwnName)
{
    QProcess* first = start(Program);
    QProcess* second = start(Program);
    ASSERT_TRUE(ProcessIsRunning(QStringLiteral("Velarim.exe")));
    // Any other window of this user's Velarim ends too, so the count is at least ours.
    EXPECT_GE(KillTask(QStringLiteral("Velarim.exe")), 2);
    EXPECT_TRUE(ended(first));
    EXPECT_TRUE(ended(second));
}

TEST_F(VelarimProgram, SimilarNamesAreNotEnded)
{
    const QString name = unique("Vlr");
    QProcess* exact = start(copyAs(name));
    QProcess* longer = start(copyAs(name + QLatin1Char('X')));

    EXPECT_EQ(KillTask(name + QStringLiteral(".exe")), 1);
    EXPECT_TRUE(ended(exact));
    EXPECT_EQ(longer->state(), QProcess::Running);
    EXPECT_EQ(KillTask(name + QStringLiteral("X.exe")), 1);
    EXPECT_TRUE(ended(longer));
}

// The command line is not read, not even the toolkit's own options: with these an
// ordinary Qt program would fail at once (no such platform).
TEST_F(VelarimProgram, ArgumentsChangeNothing)
{
    const QString name = unique("Vla");
    QProcess* p = start(copyAs(name), {QStringLiteral("-platform"), QStringLiteral("nonexistent"),
                                       QStringLiteral("--help"), QStringLiteral("-quit"), QStringLiteral("x.txt")});
    EXPECT_FALSE(p->waitForFinished(1500)) << p->readAllStandardError().constData();
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_EQ(KillTask(name), 1);
    EXPECT_TRUE(ended(p));
}

TEST_F(VelarimProgram, EndedFromOutsideItLeavesCleanly)
{
    const QString name = unique("Vle");
    QProcess* p = start(copyAs(name));
    // Let it come up, so that the end reaches the running program and not its loading.
    ASSERT_TRUE(waitUntil([&] { return catchesTerminate(p->processId()); }));
    EXPECT_EQ(KillTask(name), 1);
    ASSERT_TRUE(ended(p));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
}

// Sets an environment variable for the life of the object.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name_, value);
    }
    ~EnvironmentValue()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The program is found by its bare name, with or without ".exe": in the caller's own
// folder first, then along PATH.
TEST_F(VelarimProgram, StartProgramFindsOwnFolderThenPath)
{
    EXPECT_FALSE(StartProgram(unique("NoSuchProgram") + QStringLiteral(".exe")));
    EXPECT_FALSE(StartProgram(QString()));

    EnvironmentValue platform("QT_QPA_PLATFORM", "offscreen");
    EnvironmentValue path("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));

    // Along PATH.
    const QString onPath = unique("Vlp");
    copyAs(onPath);
    EXPECT_TRUE(StartProgram(onPath + QStringLiteral(".exe")));
    EXPECT_TRUE(waitUntil([&] { return ProcessIsRunning(onPath); }));
    EXPECT_EQ(KillTask(onPath + QStringLiteral(".exe")), 1);

    // Beside the caller, ahead of the same name along PATH.
    const QString twice = unique("Vlo");
    copyAs(twice);
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + twice;
    ASSERT_TRUE(QFile::copy(Program, beside));
    const std::unique_ptr<const QString, void (*)(const QString*)> removeBeside(&beside, [](const QString* f) {
        KillTask(*f);
        QFile::remove(*f);
    });
    QFile::setPermissions(beside, QFile::permissions(beside) | QFile::ExeOwner);
    EXPECT_TRUE(StartProgram(twice + QStringLiteral(".exe")));
    EXPECT_TRUE(waitUntil([&] { return ProcessIsRunning(beside); }));
    EXPECT_FALSE(ProcessIsRunning(dir.path() + QLatin1Char('/') + twice));
    EXPECT_EQ(KillTask(twice), 1);

    // A name with a folder is taken as it is.
    const QString withFolder = dir.path() + QLatin1Char('/') + twice;
    EXPECT_TRUE(StartProgram(withFolder + QStringLiteral(".exe")));
    EXPECT_TRUE(waitUntil([&] { return ProcessIsRunning(withFolder); }));
    EXPECT_EQ(KillTask(withFolder), 1);
}

}  // namespace
