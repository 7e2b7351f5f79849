// A full new database (copied from the test template) in a temporary program folder
// with its connection file, the data modules on it, and the scripted dialog service:
// what the settings forms need.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

#include "data/DatabaseFile.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/IniFile.h"
#include "platform/SecretBox.h"
#include "shell/FormFactory.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uPrincipal.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/ScriptedDialogs.h"

// Each test works on its own copy of the database, but the data modules, the current company and
// the program folder are process-wide globals. SetUp sets them and TearDown must undo them, so
// these tests cannot run side by side in one process.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder is set first, and the connection file is written into it before OpenModules,
        // so that the modules find this test's database. The key cache is reset so that no key
        // from an earlier test is used here.
        SetProgramFolderForTests(dir.path());
        ResetSecretKeyCache();
        FormBaseHooks::Reset();
        fdb = QDir(dir.path()).filePath("korva.fdb");
        ASSERT_TRUE(QFile::copy(korva::test::TemplateMainFile(), fdb));
        // A copy takes over the permissions of the template, so a read-only template would give a
        // database that cannot be written.
        QFile::setPermissions(fdb, QFile::ReadOwner | QFile::WriteOwner);
        TIniFile ini(QDir(dir.path()).filePath("dbxconnections.ini"));
        ini.WriteString("KORVA", "database", fdb);
        ini.WriteString("KORVA", "user_name", "SYSDBA");
        ini.WriteString("KORVA", "password", "masterkey");
        OpenModules();
        exec("update EMPRESA set NOMEFANTASIA = 'BUFFET ALEGRIA', CNPJ = '11.222.333/0001-81' where ID = 1");
        // The company is held both in the client module and in the globals below; the two must
        // agree. A module created later by OpenModules is a new object and needs this call again.
        SetCompany(1);
        iID_EmpresaAtual = 1;
        sNomeFantasiaEmpresaAtual = "BUFFET ALEGRIA";
        sCNPJEmpresaAtual = "11.222.333/0001-81";
    }
    void TearDown() override
    {
        CloseModules();
        FormBaseHooks::Reset();
        ResetSecretKeyCache();
        SetProgramFolderForTests(QString());
        iID_EmpresaAtual = 0;
    }

    // The order follows the constructors: the client needs the server, and client2 needs both. A
    // test can call CloseModules and then this to act out a restart of the program.
    void OpenModules()
    {
        server = std::make_unique<TDMServer>();
        DMServer = server.get();
        client = std::make_unique<TDMClient>(server.get());
        DMClient = client.get();
        client2 = std::make_unique<TDMClient2>(server.get(), client.get());
        DMClient2 = client2.get();
        DMClient->IDUsuario = 5;
        DMClient->NomeUsuario = "ANA PAULA";
    }
    // Every connection to the file closed (the file can be read as bytes afterwards).
    void CloseModules()
    {
        if (check_.isValid()) {
            // The handle is dropped before the connection is closed by name, because Qt complains
            // when a connection is removed while a handle to it still exists.
            check_ = QSqlDatabase();
            korva::test::CloseDatabase(checkName_);
        }
        // A global is cleared only if it still points to this fixture's object. After a first call
        // everything is null, so TearDown may close again what a test has already closed.
        if (DMClient == client.get()) DMClient = nullptr;
        if (DMClient2 == client2.get()) DMClient2 = nullptr;
        client2.reset();
        client.reset();
        if (server) server->CloseConexao();
        if (DMServer == server.get()) DMServer = nullptr;
        server.reset();
    }
    void SetCompany(int id) { DMClient->idEmpresa_DM = id; }

    QSqlDatabase& check()
    {
        // Opened on first use, apart from the modules' own connection. Any exec, value or row
        // after CloseModules opens the file again.
        if (!check_.isValid()) {
            checkName_ = "settings_check_" + QUuid::createUuid().toString(QUuid::Id128);
            check_ = korva::test::OpenDatabaseFile(fdb, checkName_);
        }
        return check_;
    }
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(check());
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        // ASSERT leaves only this helper. The caller carries on after a failed statement, though
        // the test is marked as failed.
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(check());
        // Numbers come back as text and not as doubles, so decimal amounts keep all their digits.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        // No row gives an invalid QVariant, whereas a row with a NULL column gives a valid one
        // that is null.
        return q.next() ? q.value(0) : QVariant();
    }
    // The settings row of a company as column -> value.
    QVariantMap row(int empresa)
    {
        QSqlQuery q(check());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare("select * from CONFIGURACOES_GERAIS where ID_EMPRESA = ?");
        q.addBindValue(empresa);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QVariantMap m;
        if (q.next())
            { const QSqlRecord r = q.record(); for (int i = 0; i < r.count(); ++i) m[r.fieldName(i)] = q.value(i); }
        return m;
    }
    // Plan accounts 1..5 (and a company 2 with no settings row).
    void AddPlanAccounts()
    {
        // Creates IDs 1 to 6; for i = 3 the account is "1.3" and the description "CONTA 3".
        for (int i = 1; i <= 6; ++i)
            exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL) values (?, ?, ?, '-')",
                 {i, QString("1.%1").arg(i), QString("CONTA %1").arg(i)});
    }
    QByteArray fileBytes()
    {
        QFile f(fdb);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    static bool holds(const QByteArray& bytes, const QString& text)
    {
        // Searches for the text both as UTF-8 and as UTF-16 in the machine's byte order, two bytes
        // per unit, so "abc" is sought as 3 bytes and as 6. The match is case-sensitive, and an
        // empty text is always found.
        const QByteArray utf8 = text.toUtf8();
        QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), int(text.size() * 2));
        return bytes.contains(utf8) || bytes.contains(utf16);
    }

    QTemporaryDir dir;
    QString fdb;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TDMServer> server;
    std::unique_ptr<TDMClient> client;
    std::unique_ptr<TDMClient2> client2;

private:
    QSqlDatabase check_;
    QString checkName_;
};

// Readable QString values in the messages of failed assertions.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
