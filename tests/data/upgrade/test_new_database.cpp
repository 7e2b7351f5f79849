#include "tests/support/NewDatabaseFixture.h"
#include "data/upgrade/NewDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace korva::test;

TEST(NewDatabaseDiag, Report)
{
    QTemporaryDir dir;
    UpgradeReport r;
    try {
        r = CreateNewDatabase({dir.filePath("a.fdb"), dir.filePath("b.fdb"), "SYSDBA", "x"}, TemplateUpgradeSettings());
    } catch (const UpgradeFailed& e) {
        r = e.report;
    }
    for (const auto& f : r.failures) printf("FAIL %d %s\n  %s\n  %s\n", f.step, qPrintable(f.procedure), qPrintable(f.statement.left(200)), qPrintable(f.error.simplified()));
    for (const auto& f : r.kept) printf("KEPT %d %s\n", f.step, qPrintable(f.statement.left(120)));
    for (const auto& f : r.missing) printf("MISS %d %s\n  %s\n  %s\n", f.step, qPrintable(f.procedure), qPrintable(f.statement.left(200)), qPrintable(f.error.simplified()));
    printf("executed %d absorbed %d\n", r.executed, r.absorbed);
}
