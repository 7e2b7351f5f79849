// What form tests share: a fresh database with the audit-log tables, the data
// modules with a current company and user, the scripted dialog service, the base
// forms' hooks kept away from real programs, and readers of the database.
#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

// Sets up what the form tests run on and reads back what the forms left behind. The FormTestEnv
// constructor creates the settings and log tables, builds the data modules and makes user 5 of
// company 1 current; the destructor takes the process-wide hooks away again. All readers go
// through Rows, which uses a second connection, so they see what was committed and not what a form
// still holds in an open transaction. LogRow carries one audit row in a form that tests can
// compare field by field.
struct LogRow {
    int idUsuario = 0;
    QString acao, tabela, campos, ip, serie;
    int idEmpresa = 0;
};

class FormTestEnv {
public:
    explicit FormTestEnv(const QString& salvarLog = QStringLiteral("S"))
    {
        FormBaseHooks::Reset();
        // The callbacks capture this object, so it must stay at its address while they are
        // installed; the destructor's Reset removes them before the counters go.
        FormBaseHooks::IniciaEspera() = [this] { ++esperaIniciada; };
        FormBaseHooks::TerminaEspera() = [this] { ++esperaTerminada; };
        SetLogMachineData([] { return QStringLiteral("192.168.0.10"); }, [] { return QStringLiteral("1A2B3C4D"); });
        db.CreateKeyedTable("CONFIGURACOES_GERAIS", "ID_EMPRESA INTEGER, SALVAR_LOG CHAR(1)");
        db.CreateKeyedTable("LOG",
                            "ID_EMPRESA INTEGER NOT NULL, ID_USUARIO INTEGER NOT NULL, ACAO CHAR(1) NOT NULL, "
                            "TABELA VARCHAR(30), DATAHORA TIMESTAMP NOT NULL, CAMPOS BLOB SUB_TYPE 1, IP VARCHAR(15), "
                            "SERIEHD VARCHAR(30), JUSTIFICACAO BLOB SUB_TYPE 1 SEGMENT SIZE 80, SISTEMA CHAR(3)");
        // The row is for company 1, the same company made current below. Passing another salvarLog
        // value to the constructor lets a test run with a different log setting.
        db.Exec(QStringLiteral("INSERT INTO CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) VALUES (1, 1, '%1')").arg(salvarLog));
        db.CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 5;
        DMClient->NomeUsuario = QStringLiteral("ANA PAULA");
    }
    ~FormTestEnv()
    {
        FormBaseHooks::Reset();
        SetLogMachineData({}, {});
    }

    // Rows of a query on a connection of its own (what another station would read).
    std::vector<QVariantList> Rows(const QString& sql)
    {
        // Opened at the first read and then reused. The object's address in the name keeps two
        // environments in one process from sharing a connection.
        if (!check_.isValid()) check_ = db.OpenSecondConnection(QStringLiteral("check_%1").arg(quintptr(this)));
        QSqlQuery q(check_);
        // Must be set before exec. Numerics then come back as text instead of passing through a
        // double, which could change their digits.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Throwing ends the test at once, so a wrong query cannot pass for an empty result.
        if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
        std::vector<QVariantList> out;
        while (q.next()) {
            QVariantList r;
            for (int i = 0, n = q.record().count(); i < n; ++i) {
                QVariant v = q.value(i);
                if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
                r << v;
            }
            out.push_back(r);
        }
        return out;
    }
    QVariant Value(const QString& sql)
    {
        const auto r = Rows(sql);
        // No row gives an invalid QVariant, which toInt turns into 0 and toString into an empty
        // text.
        return r.empty() || r[0].isEmpty() ? QVariant() : r[0][0];
    }
    int Count(const QString& table) { return Value("select count(*) from " + table).toInt(); }
    // A step of 0 reads the generator without moving it, so checking the number does not change
    // what the form draws next.
    int Generator(const QString& table) { return Value(QStringLiteral("select gen_id(GEN_%1_ID, 0) from rdb$database").arg(table)).toInt(); }
    // Draws a number as another station would.
    int DrawOnOtherStation(const QString& table)
    {
        // The step of 1 moves the generator for good, whatever happens to transactions: with the
        // generator at 1 this returns 2, and the next draw gives 3.
        return Value(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database").arg(table)).toInt();
    }
    std::vector<LogRow> Log()
    {
        std::vector<LogRow> out;
        // Sorted by ID, so that back() is the newest audit row and index 0 the oldest.
        for (const auto& r : Rows("select ID_USUARIO, ACAO, TABELA, CAMPOS, IP, SERIEHD, ID_EMPRESA from LOG order by ID")) {
            LogRow l;
            l.idUsuario = r[0].toInt();
            l.acao = r[1].toString().trimmed();
            l.tabela = r[2].toString();
            l.campos = r[3].toString();
            l.ip = r[4].toString();
            l.serie = r[5].toString();
            l.idEmpresa = r[6].toInt();
            out.push_back(l);
        }
        return out;
    }

    ScopedScriptedDialogs dialogs;
    TestDatabase db;
    int esperaIniciada = 0, esperaTerminada = 0;

private:
    QSqlDatabase check_;
};
