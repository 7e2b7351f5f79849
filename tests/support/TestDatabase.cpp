#include "tests/support/TestDatabase.h"
#include "data/DatabaseFile.h"
#include "data/upgrade/NewDatabase.h"
#include "tests/support/InvariantesDaBase.h"
#include "tests/support/NewDatabaseFixture.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>
#include <filesystem>
#include <stdexcept>

namespace {
// The embedded copy of the template is held by one attachment of the fixture's own for the
// test's life (see the constructor); it goes before the books check and the file's removal.
const QString kGuarda = QStringLiteral("test_guarda");

void LargaGuarda()
{
    if (!QSqlDatabase::contains(kGuarda)) return;
    { QSqlDatabase db = QSqlDatabase::database(kGuarda, false); db.close(); }
    QSqlDatabase::removeDatabase(kGuarda);
}
}  // namespace

bool TestDatabase::ServerAvailable()
{
    return !qEnvironmentVariableIsEmpty("KORVA_TEST_FBSERVER");
}

TestDatabase::TestDatabase(Where where, Layout layout) : where_(where), layout_(layout)
{
    korva::test::ReligaInvariantes();
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    SetProgramFolderForTests(dir_.path());
    const QString file = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".fdb");
    if (where_ == Where::Server) {
        const QString serverDir = qEnvironmentVariable("KORVA_TEST_FBDIR", QStringLiteral("/tmp/korva-fbserver"));
        location_ = qEnvironmentVariable("KORVA_TEST_FBSERVER") + ':' + QDir(serverDir).filePath(file);
        user_ = qEnvironmentVariable("KORVA_TEST_FBUSER", QStringLiteral("KORVA_T"));
        QFile pf(qEnvironmentVariable("KORVA_TEST_FBPASSWORD_FILE"));
        if (pf.open(QIODevice::ReadOnly)) password_ = QString::fromUtf8(pf.readAll()).trimmed();
    } else {
        location_ = QDir(dir_.path()).filePath(file);
        user_ = QStringLiteral("SYSDBA");
        password_ = QStringLiteral("masterkey");
    }
    TIniFile ini(QDir(dir_.path()).filePath(QStringLiteral("dbxconnections.ini")));
    if (layout == Layout::Current) {
        // The template's files are copied where the database must live (for the server, its folder).
        auto copy = [](const QString& from, const QString& location) {
            const int colon = location.indexOf(':');
            const QString path = colon > 1 ? location.mid(colon + 1) : location;
            // A test's database lives as long as the test: its copy need not reach the disk (the
            // flush that QFile::copy makes was a tenth of a short test).
            std::error_code erro;
            if (!std::filesystem::copy_file(from.toStdString(), path.toStdString(), erro))
                throw std::runtime_error("cannot copy the template database: " + erro.message());
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                            QFile::ReadOther | QFile::WriteOther);
        };
        dbnfeLocation_ = location_;
        dbnfeLocation_.replace(QStringLiteral(".fdb"), QStringLiteral("_dbnfe.fdb"));
        if (where_ == Where::Embedded) {
            copy(korva::test::TemplateMainFile(), location_);
            copy(korva::test::TemplateDbNfeFile(), dbnfeLocation_);
        } else {
            // On the server the test user must own the objects: the copy is of the template
            // built under the user's name (building the layout through the server is covered by
            // its own test).
            copy(korva::test::ServerTemplateMainFile(user_), location_);
            copy(korva::test::ServerTemplateDbNfeFile(user_), dbnfeLocation_);
        }
        ini.WriteString(QStringLiteral("DBNFE"), QStringLiteral("database"), dbnfeLocation_);
        // While no attachment is open the embedded engine drops its lock table and the
        // database's shared state, and builds them again at the next attachment: the fixtures
        // attach once per batch of statements, so one attachment kept for the test's life saves
        // that each time (a tenth of a short test).
        if (where_ == Where::Embedded) {
            QSqlDatabase guarda = AddFirebirdConnection(kGuarda, location_, user_, QString());
            if (!guarda.open()) throw std::runtime_error(guarda.lastError().text().toStdString());
        }
    } else {
        CreateDatabaseFile(location_, user_, password_);
    }
    ini.WriteString(QStringLiteral("KORVA"), QStringLiteral("database"), location_);
    ini.WriteString(QStringLiteral("KORVA"), QStringLiteral("user_name"), user_);
    ini.WriteString(QStringLiteral("KORVA"), QStringLiteral("password"), password_);
}

TestDatabase::~TestDatabase()
{
    if (DMClient == client.get()) DMClient = nullptr;
    if (DMClient2 == client2.get()) DMClient2 = nullptr;
    client2.reset();
    client.reset();
    server.reset();
    LargaGuarda();
    for (const QString& n : extraConnections_) {
        { QSqlDatabase db = QSqlDatabase::database(n, false); db.close(); }
        QSqlDatabase::removeDatabase(n);
    }
    verificaInvariantes();
    if (where_ == Where::Embedded) {
        QFile::remove(location_);
        if (!dbnfeLocation_.isEmpty()) QFile::remove(dbnfeLocation_);
    }
    SetProgramFolderForTests(QString());
}

// A company database the test leaves behind keeps its books: what it committed is read on a
// connection of its own once the data modules are gone.
void TestDatabase::verificaInvariantes()
{
    if (layout_ != Layout::Current || korva::test::InvariantesDesligadas()) return;
    if (qEnvironmentVariable("KORVA_INVARIANTES") == QLatin1String("0")) return;
    const QString name = QStringLiteral("test_invariantes");
    {
        QSqlDatabase db = AddFirebirdConnection(name, location_, user_, where_ == Where::Embedded ? QString() : password_);
        // A test that stopped the server or left the file to another engine has no database to
        // read any more: nothing to check.
        if (db.open()) {
            const QStringList relatorio = korva::test::VerificaInvariantes(db);
            if (!relatorio.isEmpty())
                ADD_FAILURE() << "A base deixada pelo teste não fecha:\n" << relatorio.join(QLatin1Char('\n')).toStdString();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void TestDatabase::Exec(const QStringList& statements)
{
    const QString name = QStringLiteral("test_exec");
    {
        // The embedded engine takes the user as given and checks no password; without one the
        // client also skips computing its key for the password exchange, about 6 ms of the 15 ms
        // an attachment takes, and the fixtures make one attachment per statement they run.
        const QString password = where_ == Where::Embedded ? QString() : password_;
        QSqlDatabase db = AddFirebirdConnection(name, location_, user_, password);
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        for (const QString& s : statements) {
            QSqlQuery q(db);
            if (!q.exec(s)) throw std::runtime_error((s + QStringLiteral(": ") + q.lastError().text()).toStdString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void TestDatabase::CreateKeyedTable(const QString& table, const QString& columns)
{
    Exec({QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, %2)").arg(table, columns),
          QStringLiteral("CREATE GENERATOR GEN_%1_ID").arg(table),
          QStringLiteral("CREATE TRIGGER TR_%1_ID_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                         "IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_%1_ID, 1); END").arg(table)});
}

void TestDatabase::CreateDataModules()
{
    if (server) return;
    server = std::make_unique<TDMServer>();
    DMServer = server.get();
    client = std::make_unique<TDMClient>(server.get());
    DMClient = client.get();
    client2 = std::make_unique<TDMClient2>(server.get(), client.get());
    DMClient2 = client2.get();
}

QSqlDatabase TestDatabase::OpenSecondConnection(const QString& name)
{
    QSqlDatabase db = AddFirebirdConnection(name, location_, user_, password_);
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    extraConnections_ << name;
    return db;
}
