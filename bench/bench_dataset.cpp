// What the client dataset costs over plain Qt SQL on the same embedded database:
// opening a 10,000-row dataset, and applying 1,000 inserts through its provider.
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "data/DatabaseFile.h"
#include "platform/DataSetProvider.h"

// Times reading one filled table, then inserting into a second one, first with plain queries and
// then through the dataset, on one connection and in one process. Each ratio is dataset time over
// plain time, so 1.00 means no extra cost.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("bench.fdb");
    CreateDatabaseFile(path, "SYSDBA", "x");
    QSqlDatabase db = AddFirebirdConnection("bench", path, "SYSDBA", "x");
    db.open();
    QSqlQuery q(db);
    q.exec("CREATE TABLE CLIENTE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), LIMITE NUMERIC(18,2), NASC DATE)");
    // One transaction around the 10,000 inserts keeps the filling from paying for a commit per
    // row.
    db.transaction();
    QSqlQuery ins(db);
    ins.prepare("INSERT INTO CLIENTE VALUES (?, ?, ?, ?)");
    for (int i = 1; i <= 10000; ++i) {
        ins.addBindValue(i); ins.addBindValue(QString("Cliente %1").arg(i));
        // Row 1 gets 1.25 and 2000-01-02; row 5000 wraps round to 2000-01-01, so dates repeat
        // while ID stays unique.
        ins.addBindValue(QString::number(i) + ".25"); ins.addBindValue(QDate(2000, 1, 1).addDays(i % 5000));
        ins.exec();
    }
    db.commit();

    const double plainRead = MelhorTempoMs(5, [&] {
        QSqlQuery r(db);
        r.setForwardOnly(true);
        // High precision hands LIMITE over as text instead of a double, so the decimals survive
        // unrounded.
        r.setNumericalPrecisionPolicy(QSql::HighPrecision);
        r.exec("SELECT * FROM CLIENTE");
        qint64 sum = 0;
        while (r.next()) sum += r.value(0).toInt() + r.value(1).toString().size() + r.value(2).toString().size();
        (void)sum;
    });
    // The lambda captures db by reference, so db must outlive the provider.
    TDataSetProvider provider("dspCliente", [&] { return db; });
    const double datasetRead = MelhorTempoMs(5, [&] {
        TClientDataSet ds("cdsCliente");
        ds.SetProvider(&provider);
        ds.SetCommandText("SELECT * FROM CLIENTE");
        ds.Open();
    });

    q.exec("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), VALOR NUMERIC(18,2))");
    // Shared by both insert loops and never reset: the first pass writes IDs 1 to 1000, the next
    // starts at 1001. Restarting it would break the primary key of ITEM.
    int base = 0;
    const double plainInsert = MelhorTempoMs(3, [&] {
        db.transaction();
        QSqlQuery p(db);
        p.prepare("INSERT INTO ITEM (ID, NOME, VALOR) VALUES (?, ?, ?)");
        for (int i = 0; i < 1000; ++i) {
            p.addBindValue(++base); p.addBindValue(QString("Item %1").arg(i)); p.addBindValue(QString("10.50"));
            p.exec();
        }
        db.commit();
    });
    TDataSetProvider itemProvider("dspItem", [&] { return db; });
    const double datasetInsert = MelhorTempoMs(3, [&] {
        TClientDataSet ds("cdsItem");
        ds.SetProvider(&itemProvider);
        // IDs start at 1, so this matches no row: the dataset opens empty but with its columns,
        // and the rows of earlier passes are not loaded into the timing.
        ds.SetCommandText("SELECT * FROM ITEM WHERE ID = -1");
        ds.Open();
        for (int i = 0; i < 1000; ++i) {
            ds.Append();
            ds.FieldByName("ID").SetAsInteger(++base);
            ds.FieldByName("NOME").SetAsString(QString("Item %1").arg(i));
            ds.FieldByName("VALOR").SetAsMoney(Money::parse("10.50"));
            ds.Post();
        }
        ds.ApplyUpdates(0);
    });

    std::printf("open 10000 rows:  plain %.1f ms, dataset %.1f ms, ratio %.2f\n", plainRead, datasetRead, datasetRead / plainRead);
    LinhaDaRazao("open 10000 rows", datasetRead / plainRead);
    std::printf("apply 1000 inserts: plain %.1f ms, dataset %.1f ms, ratio %.2f\n", plainInsert, datasetInsert, datasetInsert / plainInsert);
    LinhaDaRazao("apply 1000 inserts", datasetInsert / plainInsert);
    db.close();
    return 0;
}
