// The ribbon's calculator and remote-support actions: the installed program starts, a
// missing one is said in a message.
#include "tests/shell/ShellFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "shell/ProgramasExternos.h"
#include "platform/IniFile.h"

namespace {

// A program that leaves a mark file when it runs.
void programasFakeProgram(const QString& path, const QString& mark)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho \"$0\" > '" + mark.toUtf8() + "'\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// What the program that ran wrote in its mark; empty when none ran within a few seconds.
QString programasWaitForMark(const QString& mark)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile f(mark);
        if (f.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(f.readAll()).trimmed();
            if (!text.isEmpty()) return text;
        }
        QThread::msleep(20);
    }
    return QString();
}

class ExternalPrograms : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        savedPath = qgetenv("PATH");
        mark = work.filePath("ran.txt");
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        SetProgramFolderForTests(QString());
        ShellTest::TearDown();
    }
    // After the start-up: PATH holds only the test's folder of programs.
    void OnlyTestProgramsOnPath() { qputenv("PATH", bin.path().toUtf8()); }
    QTemporaryDir bin, work;
    QByteArray savedPath;
    QString mark;
};

} // namespace

TEST_F(ExternalPrograms, CalculatorActionStartsTheFirstCalculatorOnPathOrSaysThereIsNone)
{
    TfPrincipal& p = Start();
    OnlyTestProgramsOnPath();
    // None on PATH: the message, nothing started.
    EXPECT_TRUE(ProgramasExternos::LocalizaCalculadora().isEmpty());
    p.ExecutaAcao("ac_util_calculadora");
    EXPECT_EQ(dialogs->lastText(), "A calculadora não está instalada neste computador.");

    // Two installed: the one earlier in the list of known calculators.
    programasFakeProgram(bin.filePath("xcalc"), mark);
    programasFakeProgram(bin.filePath("galculator"), mark);
    EXPECT_EQ(ProgramasExternos::LocalizaCalculadora(), bin.filePath("galculator"));
    dialogs->clear();
    p.ExecutaAcao("ac_util_calculadora");
    EXPECT_EQ(programasWaitForMark(mark), bin.filePath("galculator"));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(ExternalPrograms, RemoteAccessActionStartsTheInstallationsSupportProgramOrSaysItIsMissing)
{
    TfPrincipal& p = Start();
    OnlyTestProgramsOnPath();
    SetProgramFolderForTests(work.filePath("instalacao"));
    QDir().mkpath(work.filePath("instalacao"));
    p.ExecutaAcao("ac_util_acessoremoto");
    EXPECT_EQ(dialogs->lastText(), "O programa de Acesso Remoto não está instalado neste computador.");

    // A program of that name on PATH is not the installation's.
    programasFakeProgram(bin.filePath("SuporteTI"), mark);
    dialogs->clear();
    p.ExecutaAcao("ac_util_acessoremoto");
    EXPECT_EQ(dialogs->lastText(), "O programa de Acesso Remoto não está instalado neste computador.");
    EXPECT_FALSE(QFile::exists(mark));

    const QString suporte = work.filePath("instalacao/AcessoRemoto/SuporteTI");
    programasFakeProgram(suporte, mark);
    dialogs->clear();
    p.ExecutaAcao("ac_util_acessoremoto");
    EXPECT_EQ(programasWaitForMark(mark), suporte);
    EXPECT_TRUE(dialogs->shown.empty());
}
