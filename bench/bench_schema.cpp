// Creating a new database (baseline, seed rows, the upgrade twice), and one upgrade run over a
// current database compared with running the same statements as one script through the
// Firebird client on a single attachment (each statement committed on its own, as a script
// tool does it). Prints the times and the ratio upgrade / script.
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <vector>

#include <ibase.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "data/DatabaseFile.h"
#include "data/upgrade/NewDatabase.h"
#include "data/upgrade/SqlScript.h"

namespace {
using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

UpgradeSettings settings()
{
    UpgradeSettings s;
    s.moduloEventos = true;
    s.adminInitialPassword = "bench";
    return s;
}

// Every upgrade statement in order, as the steps of the events edition run them.
std::vector<SqlStatement> upgradeScript()
{
    std::vector<SqlStatement> out;
    QStringList files;
    QDirIterator it(QStringLiteral(":/upgrade"));
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& f : files) {
        if (f.contains(QLatin1String("/32_")) || f.contains(QLatin1String("/37_"))) continue; // not in this edition
        for (const SqlStatement& s : LoadSqlResource(f)) out.push_back(s);
        if (f.contains(QLatin1String("/30_"))) // step 31 repeats step 4
            for (const SqlStatement& s : LoadSqlResource(QStringLiteral(":/upgrade/04_ReestruturarTransportadora.sql"))) out.push_back(s);
    }
    return out;
}

// The script through the client library: one attachment, each statement in its own transaction.
double runScript(const QString& path, const std::vector<SqlStatement>& statements)
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    const QByteArray name = path.toLocal8Bit();
    std::vector<char> dpb = {isc_dpb_version1};
    auto add = [&](char tag, const QByteArray& v) {
        dpb.push_back(tag);
        dpb.push_back(char(v.size()));
        dpb.insert(dpb.end(), v.begin(), v.end());
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_password, "masterkey");
    add(isc_dpb_lc_ctype, "UTF8");
    if (isc_attach_database(status, 0, name.constData(), &db, short(dpb.size()), dpb.data())) {
        std::fprintf(stderr, "attach failed\n");
        return -1;
    }
    const auto t0 = Clock::now();
    for (const SqlStatement& s : statements) {
        QString text = s.text;
        text.replace(QLatin1String(":SENHA_ADMIN"), QLatin1String("'x'"));
        const QByteArray sql = text.toUtf8();
        isc_tr_handle tr = 0;
        if (isc_start_transaction(status, &tr, 1, &db, 0, nullptr)) continue;
        if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr))
            isc_rollback_transaction(status, &tr);
        else
            isc_commit_transaction(status, &tr);
    }
    const double t = seconds(t0, Clock::now());
    isc_detach_database(status, &db);
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const int rounds = 3;

    std::vector<double> create;
    for (int i = 0; i < rounds; ++i) {
        const QString main = dir.filePath(QStringLiteral("novo%1.fdb").arg(i));
        const QString nfe = dir.filePath(QStringLiteral("novo%1_dbnfe.fdb").arg(i));
        const auto t0 = Clock::now();
        CreateNewDatabase({main, nfe, "SYSDBA", "masterkey"}, settings());
        create.push_back(seconds(t0, Clock::now()));
    }

    const std::vector<SqlStatement> script = upgradeScript();
    std::vector<double> upgrade, plain;
    for (int i = 0; i < rounds; ++i) {
        const QString a = dir.filePath(QStringLiteral("a%1.fdb").arg(i));
        const QString b = dir.filePath(QStringLiteral("b%1.fdb").arg(i));
        QFile::copy(dir.filePath("novo0.fdb"), a);
        QFile::copy(dir.filePath("novo0.fdb"), b);
        {
            QSqlDatabase db = AddFirebirdConnection("bench", a, "SYSDBA", "masterkey");
            db.open();
            TReestruturaDB up(db, db, settings());
            const auto t0 = Clock::now();
            up.RunAllSteps();
            upgrade.push_back(seconds(t0, Clock::now()));
            db.close();
        }
        QSqlDatabase::removeDatabase("bench");
        plain.push_back(runScript(b, script));
    }
    const double u = median(upgrade), p = median(plain);
    std::printf("new database (baseline, seed rows, upgrade twice): %.2f s (median of %d)\n", median(create), rounds);
    std::printf("upgrade of a current database, %zu statements: %.2f s\n", script.size(), u);
    std::printf("same statements as one client script:              %.2f s\n", p);
    std::printf("ratio upgrade / script: %.2f\n", p > 0 ? u / p : 0.0);
    return 0;
}
