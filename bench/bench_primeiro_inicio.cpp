// The first start's wait: creating the databases of a new installation (both files, baseline,
// seed rows, the upgrade twice, forced writes switched on at the end) as the program makes it,
// in a folder on disk, against the same creation in a memory folder (/dev/shm), where a
// commit costs no disk flush and only the work is left. Arguments: the disk folder (default:
// the current one) and the number of rounds (default 3; the best of them counts).
// Prints both times and the ratio disk / memory (target <= 1.5).
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QSqlDatabase>

#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "data/DatabaseFile.h"
#include "data/upgrade/NewDatabase.h"

namespace {
UpgradeSettings settings()
{
    UpgradeSettings s;
    s.moduloEventos = true;
    s.adminInitialPassword = "bench1";
    return s;
}

double criacao(const QString& pasta, int rodadas)
{
    return MelhorTempoMs(rodadas, [&] {
        QTemporaryDir dir(QDir(pasta).filePath("korva-bench-XXXXXX"));
        if (!dir.isValid()) {
            std::fprintf(stderr, "no folder under %s\n", qPrintable(pasta));
            std::exit(1);
        }
        const QString main = dir.filePath("KORVA.FDB"), nfe = dir.filePath("KORVA_DBNFE.FDB");
        CreateNewDatabase({main, nfe, "SYSDBA", "x"}, settings());
        QSqlDatabase db = AddFirebirdConnection("bench_check", main, "SYSDBA", "x");
        const bool ok = db.open() && ForcedWritesOn(db);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("bench_check");
        if (!ok) {
            std::fprintf(stderr, "the new database has no forced writes\n");
            std::exit(1);
        }
    });
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString disco = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const int rodadas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (!QDir("/dev/shm").exists()) {
        std::printf("no /dev/shm: nothing to compare with\n");
        return 0;
    }
    const double msDisco = criacao(disco, rodadas);
    const double msMemoria = criacao("/dev/shm", rodadas);
    std::printf("new database on disk (%s)  %8.0f ms\n", qPrintable(disco), msDisco);
    std::printf("new database in memory      %8.0f ms\n", msMemoria);
    std::printf("ratio disk / memory %.2f (target <= 1.5)\n", msDisco / msMemoria);
    LinhaDaRazao("disk / memory", msDisco / msMemoria, 1.5);
    return 0;
}
