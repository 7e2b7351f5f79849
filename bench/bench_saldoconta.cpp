// What rebuilding a year of daily balances through GravaSaldoContaDia costs (the pairs
// read into the module's dataset, the account locked, the period cleared, one aggregate
// pass, a row per day, the later balances checked) against a plain loop of the same
// aggregate and writes with prepared Qt SQL statements, both in one transaction on the same
// embedded database: 20 statement lines a day for 365 days on one account.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "data/DatabaseFile.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/IniFile.h"
#include "platform/Money.h"

namespace {

// Returns the first column of the first row as text. A failed query or an empty result ends the
// whole program with code 1, so callers use the text unchecked.
QString somaDe(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        std::exit(1);
    }
    return q.value(0).toString();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Must stay equal to the ID 5 written literally in the BANCO_CONTA insert below, since both
    // sides filter on it.
    constexpr int kConta = 5;
    constexpr int kDias = 365;
    constexpr int kLinhasDia = 20;
    // Both ends count: 1 January to 31 December 2025 is 365 days, the same as kDias, so the
    // generated lines fill the period exactly.
    const QDate inicio(2025, 1, 1), fim(2025, 12, 31);
    // Declared before the data modules and so destroyed after them: the directory is deleted only
    // once they are gone.
    QTemporaryDir dir;
    const QString path = BancoVazioDeBench(dir);
    {
        // The tables of a rebuild, as the current layout has them, and a year of lines:
        // 20 a day, three in four reconciled.
        QSqlDatabase db = AddFirebirdConnection("bench_ddl", path, "SYSDBA", "x");
        db.open();
        for (const char* ddl : {
                 "CREATE TABLE BANCO_CONTA (ID INTEGER NOT NULL PRIMARY KEY, ID_BANCO INTEGER, ID_EMPRESA INTEGER)",
                 "CREATE TABLE BANCO_CONTA_EXTRATO (ID INTEGER NOT NULL PRIMARY KEY, ID_BANCO_CONTA INTEGER NOT NULL, "
                 "DATA DATE NOT NULL, DOCUMENTO VARCHAR(30) NOT NULL, DESCRICAO VARCHAR(80) NOT NULL, "
                 "VALOR_CREDITO DECIMAL(15,2), VALOR_DEBITO DECIMAL(15,2), DATA_ALT TIMESTAMP, TIPO CHAR(1), "
                 "ID_PLANO_CONTA INTEGER NOT NULL, NUM_CHEQUE INTEGER, CONCILIADO CHAR(1))",
                 "CREATE TABLE BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA INTEGER NOT NULL, DATA DATE NOT NULL, SALDO DECIMAL(15,2), "
                 "CONSTRAINT PK_BANCO_CONTA_SALDO_DIA PRIMARY KEY (ID_BANCO_CONTA, DATA))",
                 "INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA) VALUES (5, 1, 1)",
             })
            bench_banco::Executa(db, QString::fromLatin1(ddl));
        // Starts after the tables exist, because the insert prepared next needs them. All 7,300
        // lines go into one transaction instead of paying for a commit each.
        db.transaction();
        QSqlQuery q(db);
        q.prepare("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, "
                  "TIPO, ID_PLANO_CONTA, CONCILIADO) values (?, ?, ?, 'DOC', 'LINHA', ?, ?, ?, 0, ?)");
        int id = 0;
        for (int d = 0; d < kDias; ++d)
            for (int i = 0; i < kLinhasDia; ++i) {
                // Seven of the 20 lines of a day (i = 0, 3, ... 18) are debits and 13 are credits.
                const bool credito = i % 3 != 0;
                // Whole part from 10 to 99, cents from 00 to 45 in steps of 5, padded to two
                // digits. For d = 1, i = 1: 10 + (7 + 13) % 90 = 30 and 1 * 5 = 5, giving "30.05".
                const QString v = QString("%1.%2").arg(10 + (d * 7 + i * 13) % 90).arg(i % 10 * 5, 2, 10, QChar('0'));
                q.addBindValue(++id);
                q.addBindValue(kConta);
                q.addBindValue(inicio.addDays(d));
                q.addBindValue(credito ? v : QString("0"));
                q.addBindValue(credito ? QString("0") : v);
                q.addBindValue(credito ? "C" : "D");
                q.addBindValue(i % 4 == 3 ? "N" : "S");
                if (!q.exec()) {
                    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                    return 1;
                }
            }
        db.commit();
        db.close();
    }
    // Comes after the block because Qt wants no QSqlDatabase or QSqlQuery of a connection alive
    // when it is removed.
    QSqlDatabase::removeDatabase("bench_ddl");

    // The order matters: the client is built on the server and client2 on both, and each global
    // pointer is set before the next module is constructed.
    TDMServer server;
    DMServer = &server;
    TDMClient client(&server);
    DMClient = &client;
    TDMClient2 client2(&server, &client);
    DMClient2 = &client2;
    // The same company as in the BANCO_CONTA row and in the filter's second value.
    client.idEmpresa_DM = 1;
    QSqlDatabase db = server.Conexao();

    const SqlFragment conta(" and bc.ID = ? and bc.ID_EMPRESA = ?", {kConta, 1});
    bool ok = true;
    // The call stands before "&& ok" so that it still runs after a failed round, while one failure
    // keeps ok false to the end.
    const double rotina = MelhorTempoMs(5, [&] { ok = client2.GravaSaldoContaDia(inicio, fim, conta, false) && ok; });
    if (!ok) {
        std::fprintf(stderr, "GravaSaldoContaDia failed\n");
        return 1;
    }
    // Read before the plain loop runs, which deletes and rewrites these same rows. The text joins
    // total and row count, so a missing day shows even if the totals agree.
    const QString somaRotina = somaDe(db, "select cast(sum(SALDO) as varchar(30)) || '/' || count(*) from BANCO_CONTA_SALDO_DIA");

    // The floor: the same pairs, clearing, aggregate pass and one insert per day, plainly.
    const double piso = MelhorTempoMs(5, [&] {
        db.transaction();
        QSqlQuery pares(db), limpa(db), anterior(db), dias(db), insere(db);
        pares.setForwardOnly(true);
        // CONCILIADO is not filtered here: a day with only unreconciled lines still gets a balance
        // row.
        pares.prepare("select bce.ID_BANCO_CONTA, bce.DATA from BANCO_CONTA_EXTRATO bce join BANCO_CONTA bc on "
                      "(bc.ID = bce.ID_BANCO_CONTA) where bce.DATA between ? and ? and bc.ID = ? and bc.ID_EMPRESA = ? "
                      "group by bce.ID_BANCO_CONTA, bce.DATA order by bce.ID_BANCO_CONTA, bce.DATA");
        pares.addBindValue(inicio);
        pares.addBindValue(fim);
        pares.addBindValue(kConta);
        pares.addBindValue(1);
        pares.exec();
        std::vector<QDate> datas;
        while (pares.next()) datas.push_back(pares.value(1).toDate());
        // Each round finds the rows of the one before, so without this delete the inserts would
        // break the primary key of account and date.
        limpa.prepare("delete from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ? and DATA between ? and ?");
        limpa.addBindValue(kConta);
        limpa.addBindValue(inicio);
        limpa.addBindValue(fim);
        limpa.exec();
        // Asks for numbers as strings, so that the amounts reach Money without passing through a
        // double.
        anterior.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Opening balance from reconciled lines before the period. An aggregate without GROUP BY
        // yields one row even when nothing matches, as here, where no line is earlier; both sums
        // are then NULL.
        anterior.prepare("select sum(VALOR_CREDITO), sum(VALOR_DEBITO) from BANCO_CONTA_EXTRATO "
                         "where ID_BANCO_CONTA = ? and CONCILIADO = 'S' and DATA < ?");
        anterior.addBindValue(kConta);
        anterior.addBindValue(inicio);
        anterior.exec();
        Money saldo;
        if (anterior.next()) saldo = Money::parse(anterior.value(0).toString()) - Money::parse(anterior.value(1).toString());
        dias.setNumericalPrecisionPolicy(QSql::HighPrecision);
        dias.setForwardOnly(true);
        // Has no ORDER BY, as the map below sorts the days, and no upper date, as the merge never
        // goes past the last listed day.
        dias.prepare("select DATA, sum(VALOR_CREDITO), sum(VALOR_DEBITO) from BANCO_CONTA_EXTRATO "
                     "where ID_BANCO_CONTA = ? and CONCILIADO = 'S' and DATA >= ? group by DATA");
        dias.addBindValue(kConta);
        dias.addBindValue(inicio);
        dias.exec();
        std::map<QDate, Money> movimento;
        while (dias.next())
            movimento[dias.value(0).toDate()] = Money::parse(dias.value(1).toString()) - Money::parse(dias.value(2).toString());
        insere.prepare("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (?, ?, ?)");
        // Merges two ascending sequences: m only moves forward, adding each day's movement once,
        // and a day without movement repeats the previous balance. On 1 January the reconciled
        // credits are 462.00 and the debits 276.25, so the first row holds 185.75.
        auto m = movimento.begin();
        for (const QDate& d : datas) {
            while (m != movimento.end() && m->first <= d) saldo += (m++)->second;
            insere.addBindValue(kConta);
            insere.addBindValue(d);
            insere.addBindValue(saldo.toSqlText(2));
            if (!insere.exec()) std::fprintf(stderr, "%s\n", qPrintable(insere.lastError().text()));
        }
        // Inside the timed function, so the cost of the commit counts in the floor.
        db.commit();
    });
    const QString somaPiso = somaDe(db, "select cast(sum(SALDO) as varchar(30)) || '/' || count(*) from BANCO_CONTA_SALDO_DIA");
    // The ratio is printed only when both sides stored the same total and number of days.
    if (somaPiso != somaRotina) {
        std::fprintf(stderr, "the two sides wrote different balances: %s and %s\n", qPrintable(somaRotina), qPrintable(somaPiso));
        return 1;
    }
    std::printf("%d days of %d lines (balances %s): plain loop %.1f ms, GravaSaldoContaDia %.1f ms, ratio %.2f (target <= 2)\n",
                kDias, kLinhasDia, qPrintable(somaRotina), piso, rotina, rotina / piso);
    LinhaDaRazao("GravaSaldoContaDia", rotina / piso, 2);
    // The globals point at locals of main, so they are cleared before those are destroyed.
    DMClient2 = nullptr;
    DMClient = nullptr;
    DMServer = nullptr;
    SetProgramFolderForTests(QString());
    return 0;
}
