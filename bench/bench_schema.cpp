// Creating a new database (baseline, seed rows, the upgrade twice), and one upgrade run over a
// current database compared with running the same work as one script through the Firebird
// client on a single attachment (each statement committed on its own, as a script tool does
// it): every statement of the steps of the events edition, every reference row of the data
// files as its own insert (an insert unless the row's key is stored, where the upgrade checks
// the key first), the stock-entry backfill's reads and the generator reads and raises of the
// closing block. Prints the times and the ratio upgrade / script.
#include "bench/BenchRazao.h"
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <vector>

#include <ibase.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/DatabaseFile.h"
#include "data/upgrade/NewDatabase.h"
#include "data/upgrade/SqlScript.h"
#include "data/upgrade/uReestruturaDB.h"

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

QString literal(const QString& v)
{
    if (v == QLatin1String("\\N"))
        return QStringLiteral("NULL");
    QString t = v;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// One statement per row of a reference data file: a plain insert, or, when the rows are kept
// by a key, an insert of the row only when its key is not stored.
void referenceRows(const QString& directive, std::vector<SqlStatement>& out)
{
    static const QRegularExpression rx(QStringLiteral(
        "^@rows\\s+(\\S+)\\s+INTO\\s+(\\w+)\\s*\\(([^)]*)\\)(?:\\s+UNLESS\\s*\\(([^)]*)\\))?\\s*$"));
    const auto m = rx.match(directive.simplified());
    if (!m.hasMatch()) return;
    const QString table = m.captured(2);
    QStringList columns, keys;
    for (const QString& c : m.captured(3).split(',')) columns << c.trimmed();
    if (!m.captured(4).isEmpty())
        for (const QString& c : m.captured(4).split(',')) keys << c.trimmed();
    QFile file(QStringLiteral(":/reference/") + m.captured(1));
    if (!file.open(QIODevice::ReadOnly)) return;
    for (QString line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split('\t');
        QStringList values, conditions;
        for (int i = 0; i < columns.size() && i < fields.size(); ++i) {
            values << literal(fields[i]);
            if (keys.contains(columns[i])) conditions << columns[i] + QStringLiteral(" = ") + literal(fields[i]);
        }
        const QString cols = columns.join(QStringLiteral(", "));
        if (conditions.isEmpty())
            out.push_back({QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols, values.join(QStringLiteral(", ")))});
        else
            out.push_back({QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM RDB$DATABASE WHERE NOT EXISTS "
                                          "(SELECT 1 FROM %1 WHERE %4)")
                               .arg(table, cols, values.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND ")))});
    }
}

// Everything the upgrade of the events edition runs, in order, as plain statements.
std::vector<SqlStatement> upgradeScript()
{
    std::vector<SqlStatement> out;
    QStringList files;
    QDirIterator it(QStringLiteral(":/upgrade"));
    while (it.hasNext()) files << it.next();
    files.sort();
    auto add = [&](const QString& f) {
        for (const SqlStatement& s : LoadSqlResource(f)) {
            if (s.text.startsWith(QLatin1String("@rows ")))
                referenceRows(s.text, out);
            else
                out.push_back(s);
        }
    };
    for (const QString& f : files) {
        // Not in this edition: the CFOP seed with its classification (its rows come through
        // InserirCFOPLinhas) and the lots.
        if (f.endsWith(QLatin1String("/32_InserirCFOP.sql")) || f.contains(QLatin1String("/37_"))) continue;
        if (f.contains(QLatin1String("/06_"))) {
            // The stock-entry backfill: whether the column is there, then the latest entry dates.
            out.push_back({QStringLiteral("EXECUTE BLOCK AS DECLARE n INTEGER; BEGIN SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                          "WHERE RDB$RELATION_NAME = 'PRODUTO' AND RDB$FIELD_NAME = 'DT_ULTIMA_ENTRADA' INTO :n; END")});
            out.push_back({QStringLiteral("EXECUTE BLOCK AS DECLARE p INTEGER; DECLARE d DATE; DECLARE e INTEGER; BEGIN "
                                          "FOR SELECT I.ID_PRODUTO, MAX(N.DATA_EMISSAO), N.ID_EMPRESA FROM NOTAFISCAL N "
                                          "JOIN NOTAFISCAL_ITEM I ON I.ID_NOTAFISCAL = N.ID GROUP BY I.ID_PRODUTO, N.ID_EMPRESA "
                                          "ORDER BY 1, 2 INTO :p, :d, :e DO BEGIN END END")});
        }
        add(f);
        if (f.contains(QLatin1String("/30_"))) // step 31 repeats step 4
            add(QStringLiteral(":/upgrade/04_ReestruturarTransportadora.sql"));
    }
    // The closing block's generators: the highest key read, then the generator raised to it.
    for (const GeneratorEntry& e : CrmGeneratorEntries()) {
        out.push_back({QStringLiteral("EXECUTE BLOCK AS DECLARE m BIGINT; BEGIN SELECT MAX(%1) FROM %2 INTO :m; END")
                           .arg(e.keyColumn, e.table)});
        out.push_back({QStringLiteral("EXECUTE BLOCK AS DECLARE m BIGINT; DECLARE c BIGINT; BEGIN "
                                      "SELECT COALESCE(MAX(%1), 0) FROM %2 INTO :m; "
                                      "c = GEN_ID(%3, 0); IF (c < m) THEN c = GEN_ID(%3, m - c); END")
                           .arg(e.keyColumn, e.table, e.generator)});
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
    LinhaDaRazao("upgrade / script", p > 0 ? u / p : 0.0);
    return 0;
}
