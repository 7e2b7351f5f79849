// The registration forms of the auxiliary tables on a new database of the current layout:
// the data modules with company 1 and user 5 current, the audit log on, the scripted dialog
// service, the progress-window program counted, a few municipalities, and readers of the
// database on a connection of their own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/support/DocumentosDeTeste.h"
#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

// Gives each registration test a new database with its data modules and a known company, user and
// machine. Tests write through Exec on the main connection and read through Rows, Value, Count and
// Log on a second one, so they see only what was committed. Dialogs are answered by a script and
// waits are counted through hooks. PrintTo makes googletest show a QString as readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct TabelaLogRow {
    QString acao, tabela, campos;
    int idUsuario = 0, idEmpresa = 0;
};

class Tabelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormBaseHooks::Reset();
        // These functions hold this fixture's address, so TearDown has to clear them before the
        // object is gone.
        FormBaseHooks::IniciaEspera() = [this] { ++esperaIniciada; };
        FormBaseHooks::TerminaEspera() = [this] { ++esperaTerminada; };
        // Fixed machine data keeps the log independent of the computer the tests run on.
        SetLogMachineData([] { return QStringLiteral("192.168.0.10"); }, [] { return QStringLiteral("1A2B3C4D"); });
        db = std::make_unique<TestDatabase>(onde, TestDatabase::Layout::Current);
        db->CreateDataModules();
        // DMClient can be used only after CreateDataModules.
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 5;
        DMClient->NomeUsuario = QStringLiteral("ANA PAULA");
        db->Exec({
            "update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S' where ID_EMPRESA = 1",
            "UPDATE EMPRESA SET RAZAOSOCIAL = 'BUFFET ALEGRIA LTDA', NOMEFANTASIA = 'BUFFET ALEGRIA' WHERE ID = 1",
            "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP', 3550308) MATCHING (ID)",
            "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) VALUES (3509502, 'CAMPINAS', 'Campinas', 'SP', 3509502) MATCHING (ID)",
        });
        // Loads the settings into memory, so it has to follow the update that switches the log on.
        ConfigGerais::Carrega(1);
    }
    void TearDown() override
    {
        // The report modules are freed while the database they belong with still exists.
        FreeReportDataModules();
        db.reset();
        FormBaseHooks::Reset();
        SetLogMachineData({}, {});
    }

public:
    // Shows a form as the ribbon action opens it.
    template <class TForm>
    std::unique_ptr<TForm> Abre(const QString& action)
    {
        auto f = std::make_unique<TForm>();
        // Set before show, so the form already knows its action when its show events run.
        f->SetNameMenuAction(action);
        f->resize(1200, 640);
        f->show();
        // Lets the pending show events run before the test touches the form.
        QApplication::processEvents();
        return f;
    }

protected:
    void Exec(const QString& sql) { db->Exec(sql); }
    void Exec(const QStringList& sqls) { db->Exec(sqls); }
    std::vector<QVariantList> Rows(const QString& sql, bool aparaChar = true)
    {
        // Opened on first use; the object's address keeps the connection name distinct.
        if (!check_.isValid()) check_ = db->OpenSecondConnection(QStringLiteral("check_%1").arg(quintptr(this)));
        QSqlQuery q(check_);
        // Numbers arrive as text with all their digits instead of rounded doubles.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
        std::vector<QVariantList> out;
        while (q.next()) {
            QVariantList r;
            for (int i = 0, n = q.record().count(); i < n; ++i) {
                QVariant v = q.value(i);
                // Text that arrives as bytes is turned into a string, so tests compare one type.
                if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
                // CHAR columns come padded with blanks.
                if (aparaChar && v.metaType().id() == QMetaType::QString) {
                    QString t = v.toString();
                    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
                    v = t;
                }
                r << v;
            }
            out.push_back(r);
        }
        return out;
    }
    QVariant Value(const QString& sql)
    {
        // A query without rows gives an invalid QVariant, which toInt() reads as 0.
        const auto r = Rows(sql);
        return r.empty() || r[0].isEmpty() ? QVariant() : r[0][0];
    }
    // The text is appended to the query, so it may carry a condition: "CLIENTE where ID = 7".
    int Count(const QString& table) { return Value("select count(*) from " + table).toInt(); }
    std::vector<TabelaLogRow> Log()
    {
        std::vector<TabelaLogRow> out;
        // Trimming is off so that CAMPOS keeps its trailing blanks; ACAO alone is trimmed.
        for (const auto& r : Rows("select ACAO, TABELA, CAMPOS, ID_USUARIO, ID_EMPRESA from LOG order by ID", false))
            out.push_back({r[0].toString().trimmed(), r[1].toString(), r[2].toString(), r[3].toInt(), r[4].toInt()});
        return out;
    }
    // The documents the report previews showed.
    void CapturaRelatorios()
    {
        // Every modal dialog, preview or not, is answered with 1 while this is set. The document
        // is copied, so it outlives its window.
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
            return 1;
        };
    }
    QString Mensagens() const { return dialogs.service->texts().join(" | "); }

    // Where the test's database lives (a fixture of the server's set it before SetUp).
    TestDatabase::Where onde = TestDatabase::Where::Embedded;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    std::vector<ReportDocument> docs;
    // Equal counts show that each wait that was started was also ended.
    int esperaIniciada = 0, esperaTerminada = 0;

private:
    QSqlDatabase check_;
};
