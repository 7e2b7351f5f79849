// The database every benchmark measures on: a folder of its own, the program folder pointing
// there and the connection settings naming the database, and the data modules over it.
#pragma once

#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "data/DatabaseFile.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/upgrade/NewDatabase.h"
#include "platform/IniFile.h"
#include "platform/Money.h"

namespace bench_banco {

inline void Conexao(const QTemporaryDir& dir, const QString& principal, const QString& nfe = QString())
{
    SetProgramFolderForTests(dir.path());
    TIniFile ini(QDir(dir.path()).filePath("dbxconnections.ini"));
    ini.WriteString("KORVA", "database", principal);
    ini.WriteString("KORVA", "user_name", "SYSDBA");
    ini.WriteString("KORVA", "password", "x");
    if (!nfe.isEmpty()) ini.WriteString("DBNFE", "database", nfe);
}

// Runs one statement, its values bound in order, or ends the benchmark with the error.
inline void Executa(QSqlDatabase db, const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(db);
    bool ok;
    if (valores.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& v : valores) q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

// A money column as read back by a plain query (NULL is 0).
inline Money Dinheiro(const QVariant& v) { return v.isNull() ? Money() : Money::parse(v.toString()); }

}  // namespace bench_banco

// An empty database file; the benchmark creates the tables it measures.
inline QString BancoVazioDeBench(const QTemporaryDir& dir)
{
    const QString path = QDir(dir.path()).filePath("bench.fdb");
    SetProgramFolderForTests(dir.path());
    CreateDatabaseFile(path, "SYSDBA", "x");
    bench_banco::Conexao(dir, path);
    return path;
}

// A new database of the current layout (events edition) with its stored-XML database, made
// as the program makes it.
inline QString BancoNovoDeBench(const QTemporaryDir& dir)
{
    const QString main = QDir(dir.path()).filePath("bench.fdb");
    const QString nfe = QDir(dir.path()).filePath("bench_dbnfe.fdb");
    SetProgramFolderForTests(dir.path());
    UpgradeSettings s;
    s.moduloEventos = true;
    s.adminInitialPassword = "bench";
    CreateNewDatabase({main, nfe, "SYSDBA", "x"}, s);
    bench_banco::Conexao(dir, main, nfe);
    return main;
}

// Without forced writes: the measure is the engine's and the routine's work, not the waits
// of a disk shared with other work on the machine.
inline void SemEscritaForcada(const QString& path)
{
    if (QProcess::execute("gfix", {"-write", "async", path, "-user", "SYSDBA", "-password", "x"}) != 0)
        std::printf("(gfix not available: the database keeps forced writes, the ratio is noisier)\n");
}

// The server and both client modules, set as the program's, company 1.
struct ModulosDeBench {
    std::unique_ptr<TDMServer> server = std::make_unique<TDMServer>();
    std::unique_ptr<TDMClient> client;
    std::unique_ptr<TDMClient2> client2;
    ModulosDeBench()
    {
        DMServer = server.get();
        client = std::make_unique<TDMClient>(server.get());
        DMClient = client.get();
        client2 = std::make_unique<TDMClient2>(server.get(), client.get());
        DMClient2 = client2.get();
        DMClient->idEmpresa_DM = 1;
    }
    // The modules go in reverse order; the program's pointers with them.
    void Encerra()
    {
        client2.reset();
        client.reset();
        DMClient2 = nullptr;
        DMClient = nullptr;
        DMServer = nullptr;
        server.reset();
    }
    ~ModulosDeBench() { Encerra(); }
};
