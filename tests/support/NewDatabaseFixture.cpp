#include "tests/support/NewDatabaseFixture.h"

#include "data/upgrade/NewDatabase.h"
#include "data/DatabaseFile.h"
#include "data/upgrade/SqlScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <filesystem>
#include <stdexcept>

namespace korva::test {

UpgradeSettings TemplateUpgradeSettings()
{
    UpgradeSettings s;
    s.moduloEventos = true;
    s.moduloLoteamento = false;
    s.adminInitialPassword = QString::fromLatin1(kTemplateAdminPassword);
    s.supervisorInitialPassword = QString::fromLatin1(kTemplateSupervisorPassword);
    // The tests write the few municipalities they use (with keys of their own); the IBGE list
    // of a real installation has tests of its own.
    s.municipiosIbge = false;
    return s;
}

// The books check needs the stock a stock row started from. The program makes its rows at 0
// (or at a count's quantity, which the count's line accounts for); a fixture writes them by hand
// with any stock. The database keeps, in a table of the tests' own, the stock each row was
// inserted with: the check reads it as that row's opening.
void RegistraEstoqueInserido(const QString& arquivo, const QString& user, const QString& password)
{
    const QString name = QStringLiteral("test_estoque_inserido");
    {
        QSqlDatabase db = AddFirebirdConnection(name, arquivo, user, password);
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        for (const char* ddl :
             {"create table TESTE_ESTOQUE_INSERIDO (ID_EMPRESA integer not null, ID_PRODUTO integer not null, "
              "ESTOQUE decimal(15,2), primary key (ID_EMPRESA, ID_PRODUTO))",
              "create trigger TR_TESTE_ESTOQUE_INSERIDO for PRODUTOESTOQUE active after insert position 32000 as "
              "begin update or insert into TESTE_ESTOQUE_INSERIDO (ID_EMPRESA, ID_PRODUTO, ESTOQUE) values "
              "(new.ID_EMPRESA, new.ID_PRODUTO, new.ESTOQUE) matching (ID_EMPRESA, ID_PRODUTO); end"}) {
            QSqlQuery q(db);
            if (!q.exec(QString::fromLatin1(ddl))) throw std::runtime_error(q.lastError().text().toStdString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

namespace {
// The template is shared by every test process of a run (CTest starts one process per test):
// it lives in the temporary folder under a name made from the layout scripts, so a changed
// script builds a new one, and a lock file keeps parallel processes from building it twice.
QString layoutKey()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char* root : {":/baseline", ":/upgrade", ":/reference"}) {
        LoadSqlResource(QStringLiteral(":/upgrade/17_InserirRegistrosPadrao.sql")); // makes sure the resources are registered
        QStringList files;
        QDirIterator it(QString::fromLatin1(root), QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        files.sort();
        for (const QString& f : files) {
            QFile file(f);
            if (file.open(QIODevice::ReadOnly)) h.addData(file.readAll());
            h.addData(f.toUtf8());
        }
    }
    h.addData(kTemplateAdminPassword);
    h.addData(kTemplateSupervisorPassword);
    // Changes of the new-database routine itself (seed rows, generators) make a new template too.
    h.addData("seed-6");
    return QString::fromLatin1(h.result().toHex().left(16));
}

struct Template {
    QString mainFile, dbnfeFile;
    // Built under `user` (any name: the embedded engine takes it as given), who owns every object.
    explicit Template(const QString& user = QStringLiteral("SYSDBA"))
    {
        const QString suffix = user == QLatin1String("SYSDBA") ? QString() : QStringLiteral("-") + user.toLower();
        const QString dir = QDir::temp().filePath(QStringLiteral("korva-test-template-") + layoutKey() + suffix);
        QDir().mkpath(dir);
        mainFile = dir + "/template.fdb";
        dbnfeFile = dir + "/template_dbnfe.fdb";
        const QString ready = dir + "/ready";
        // Once made, the template is only read and copied: no lock is needed to use it.
        if (QFile::exists(ready)) return;
        QLockFile lock(dir + "/lock");
        lock.setStaleLockTime(10 * 60 * 1000);
        // lock() doubles its wait between tries up to 6.4 s, so a process waiting here while
        // another builds the template (12 to 25 s) went on up to 6 s after it was ready; this
        // looks again every 0.1 to 0.2 s.
        while (!lock.tryLock(200))
            if (lock.error() != QLockFile::LockFailedError) throw std::runtime_error("sem trava do modelo de banco");
        if (!QFile::exists(ready)) {
            QFile::remove(mainFile);
            QFile::remove(dbnfeFile);
            CreateNewDatabase({mainFile, dbnfeFile, user, "masterkey"}, TemplateUpgradeSettings());
            RegistraEstoqueInserido(mainFile, user, QString());
            QFile marker(ready);
            if (!marker.open(QIODevice::WriteOnly)) throw std::runtime_error("sem marca do modelo de banco");
        }
    }
};
Template& theTemplate()
{
    static Template t;
    return t;
}
Template& serverTemplate(const QString& user)
{
    static Template t(user.toUpper());
    return t;
}
} // namespace

const QString& TemplateMainFile() { return theTemplate().mainFile; }
const QString& TemplateDbNfeFile() { return theTemplate().dbnfeFile; }
const QString& ServerTemplateMainFile(const QString& user) { return serverTemplate(user).mainFile; }
const QString& ServerTemplateDbNfeFile(const QString& user) { return serverTemplate(user).dbnfeFile; }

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
    std::error_code erro;
    ASSERT_TRUE(std::filesystem::copy_file(TemplateMainFile().toStdString(), m_mainFile.toStdString(), erro)) << erro.message();
    ASSERT_TRUE(std::filesystem::copy_file(TemplateDbNfeFile().toStdString(), m_dbnfeFile.toStdString(), erro)) << erro.message();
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

namespace korva::test {

void BaselineDatabaseTest::SetUp()
{
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    const QString mainFile = dir->filePath("antigo.fdb");
    const QString nfeFile = dir->filePath("antigo_dbnfe.fdb");
    CreateDatabaseFile(mainFile, "SYSDBA", "masterkey");
    CreateDatabaseFile(nfeFile, "SYSDBA", "masterkey");
    const QString tag = QUuid::createUuid().toString(QUuid::Id128);
    m_mainName = "old_main_" + tag;
    m_nfeName = "old_dbnfe_" + tag;
    db = OpenDatabaseFile(mainFile, m_mainName);
    dbnfe = OpenDatabaseFile(nfeFile, m_nfeName);
    ApplyBaselineLayout(db, dbnfe);
}

void BaselineDatabaseTest::TearDown()
{
    db = {};
    dbnfe = {};
    CloseDatabase(m_mainName);
    CloseDatabase(m_nfeName);
    dir.reset();
}

} // namespace korva::test
