// A started program for the shell's tests: a fresh database with the tables the
// start-up reads, the data modules, the scripted dialogs, and the login hook that
// logs in a given user without the login dialog.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "shell/FormFactory.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/StartupHooks.h"
#include "shell/uPrincipal.h"
#include "shell/uUsuario.h"
#include "platform/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/TestDatabase.h"

inline const char* const kSenhaAdmin = korva::test::kTemplateAdminPassword;

// A form for the page tests: caption, single-instance tag, and whether it lets itself close.
class TfTeste : public QDialog {
public:
    TfTeste(QWidget* owner, const QString& caption, int tag) : QDialog(owner)
    {
        setWindowTitle(caption);
        setProperty("Tag", tag);
    }
    bool podeFechar = true;
protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (podeFechar) e->accept();
        else e->ignore();
    }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRegistryFileForTests(registryDir.filePath("registro.ini"));
        // A database of the current layout: a copy of the template the test run builds.
        db = std::make_unique<TestDatabase>();
        QFile::remove(db->location());
        ASSERT_TRUE(QFile::copy(korva::test::TemplateMainFile(), db->location()));
        QFile::setPermissions(db->location(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        exec("update EMPRESA set TIPO_REGIME = 'S', CNPJ = '11.222.333/0001-81', NOMEFANTASIA = 'BUFFET ALEGRIA' where ID = 1");
        db->CreateDataModules();
        ResetStartupHooks();
        InstalaGanchosShell();
        TUsuario::GetInstance().ResetForTests();
        LoginAs(QStringLiteral("MASTER"), QString::fromLatin1(kSenhaAdmin));
    }
    void TearDown() override
    {
        principal.reset();
        ResetStartupHooks();
        FormBaseHooks::Reset();
        TUsuario::GetInstance().ResetForTests();
        SetRegistryFileForTests(QString());
    }

    void LoginAs(const QString& login, const QString& senha)
    {
        StartupHooks().Login = [login, senha](TfPrincipal& p) { return TUsuario::GetInstance().Login(login, senha, p.Acoes()); };
    }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlDatabase c = QSqlDatabase::contains("fixture") ? QSqlDatabase::database("fixture") : db->OpenSecondConnection("fixture");
        QSqlQuery q(c);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // Creates the main window and runs the start-up sequence.
    TfPrincipal& Start()
    {
        principal = std::make_unique<TfPrincipal>();
        principal->FormCreate();
        return *principal;
    }

    // The last word of every please-wait window shown during the start-up is its closing.
    bool WaitWindowClosed() const
    {
        const QStringList& log = dialogs.service->progress;
        for (const QString& e : log)
            if (e.startsWith("shown:") && log.lastIndexOf(e) > log.lastIndexOf("closed:" + e.mid(6))) return false;
        return true;
    }

    // Shows the window and waits for the start-up lookups (the ribbon is hidden until then).
    static bool ShowAndWait(TfPrincipal& p)
    {
        p.show();
        return WaitForLookups(p);
    }
    static bool WaitForLookups(TfPrincipal& p)
    {
        if (!p.AberturaCDSAtiva()) return true;
        QEventLoop loop;
        bool done = false;
        QObject::connect(&p, &TfPrincipal::AberturaCDSConcluida, &loop, [&] { done = true; loop.quit(); });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a safety net, not a time limit under test
        if (p.AberturaCDSAtiva()) loop.exec();
        return done || !p.AberturaCDSAtiva();
    }

    QTemporaryDir registryDir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TfPrincipal> principal;
};
