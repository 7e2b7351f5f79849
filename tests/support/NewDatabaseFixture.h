// Databases for tests: one database of the current layout is built per test run (baseline,
// seed rows, upgrade twice) and copied for each test that asks for one.
#pragma once

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "data/upgrade/uReestruturaDB.h"

namespace korva::test {

// The settings the template is built with (events edition, fixed administrator and supervisor
// passwords).
UpgradeSettings TemplateUpgradeSettings();
constexpr const char* kTemplateAdminPassword = "admin-teste";
// The template's supervisor password (general settings of company 1).
constexpr const char* kTemplateSupervisorPassword = "supervisor-teste";

// Paths of the template's main and stored-XML files, built on first call.
// Makes the database keep the stock each stock row is inserted with (the books check's opening
// of a row); the template has it, a database made otherwise runs it once made.
void RegistraEstoqueInserido(const QString& arquivo, const QString& user, const QString& password);

const QString& TemplateMainFile();
const QString& TemplateDbNfeFile();
// The template of the tests on the test server: the same layout built once per run by the
// embedded engine under the server's test user, so that the user owns every object as if the
// server had built it; each such test copies the files into the server's database folder.
const QString& ServerTemplateMainFile(const QString& user);
const QString& ServerTemplateDbNfeFile(const QString& user);

// An open embedded connection to a database file under a unique name.
QSqlDatabase OpenDatabaseFile(const QString& path, const QString& connectionName);
void CloseDatabase(const QString& connectionName);

// Fixture: a private copy of the template, opened as `db` (main) and `dbnfe`.
class NewDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString mainFile() const { return m_mainFile; }
    QString dbnfeFile() const { return m_dbnfeFile; }
    QSqlDatabase db;
    QSqlDatabase dbnfe;
    std::unique_ptr<QTemporaryDir> dir;

private:
    QString m_mainFile, m_dbnfeFile, m_mainName, m_nfeName;
};

} // namespace korva::test

namespace korva::test {

// Fixture: two new files holding only the baseline layout (an older database), without rows.
class BaselineDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QSqlDatabase db;
    QSqlDatabase dbnfe;
    std::unique_ptr<QTemporaryDir> dir;

private:
    QString m_mainName, m_nfeName;
};

} // namespace korva::test
