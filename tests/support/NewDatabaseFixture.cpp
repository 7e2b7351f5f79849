#include "tests/support/NewDatabaseFixture.h"

#include "data/upgrade/NewDatabase.h"
#include "data/DatabaseFile.h"

#include <QFile>
#include <QSqlError>
#include <QUuid>
#include <stdexcept>

namespace korva::test {

UpgradeSettings TemplateUpgradeSettings()
{
    UpgradeSettings s;
    s.moduloEventos = true;
    s.moduloLoteamento = false;
    s.adminInitialPassword = QString::fromLatin1(kTemplateAdminPassword);
    return s;
}

namespace {
struct Template {
    QTemporaryDir dir;
    QString mainFile, dbnfeFile;
    Template()
    {
        if (!dir.isValid()) throw std::runtime_error("sem pasta temporária");
        mainFile = dir.filePath("template.fdb");
        dbnfeFile = dir.filePath("template_dbnfe.fdb");
        CreateNewDatabase({mainFile, dbnfeFile, "SYSDBA", "masterkey"}, TemplateUpgradeSettings());
    }
};
Template& theTemplate()
{
    static Template t;
    return t;
}
} // namespace

const QString& TemplateMainFile() { return theTemplate().mainFile; }
const QString& TemplateDbNfeFile() { return theTemplate().dbnfeFile; }

QSqlDatabase OpenDatabaseFile(const QString& path, const QString& connectionName)
{
    QSqlDatabase db = AddFirebirdConnection(connectionName, path, "SYSDBA", "masterkey");
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}

void CloseDatabase(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void NewDatabaseTest::SetUp()
{
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    m_mainFile = dir->filePath("korva.fdb");
    m_dbnfeFile = dir->filePath("korva_dbnfe.fdb");
    ASSERT_TRUE(QFile::copy(TemplateMainFile(), m_mainFile));
    ASSERT_TRUE(QFile::copy(TemplateDbNfeFile(), m_dbnfeFile));
    const QString tag = QUuid::createUuid().toString(QUuid::Id128);
    m_mainName = "test_main_" + tag;
    m_nfeName = "test_dbnfe_" + tag;
    db = OpenDatabaseFile(m_mainFile, m_mainName);
    dbnfe = OpenDatabaseFile(m_dbnfeFile, m_nfeName);
}

void NewDatabaseTest::TearDown()
{
    db = {};
    dbnfe = {};
    CloseDatabase(m_mainName);
    CloseDatabase(m_nfeName);
    dir.reset();
}

} // namespace korva::test
