// The messaging tests on a new database of the current layout: the data modules with
// company 1 and user 2 current, the follow-up module, the scripted dialog service, two
// channels, one client and one supplier, and a reader on a connection of its own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/ConexaoRemota.h"
#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uDMCRM_Client.h"
#include "platform/IniFile.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

// Gives every messaging test the same start: a new embedded database, the data modules on it,
// seeded rows and scripted dialogs. Tests write through Exec and drive the module through crm,
// while Rows and Value read over a second connection, so they see what was committed and not what
// a dataset still holds in memory. A derived fixture that overrides SetUp has to call this one
// before it touches db or crm. PrintTo only makes failed QString comparisons readable.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class Crm : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormBaseHooks::Reset();
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->CreateDataModules();
        SetProgramFolderForTests(db->folder());
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 2;
        DMClient->NomeUsuario = QStringLiteral("ANA");
        // Client 300 points at type 0, salesperson 7 and town 9001, so those rows go in first.
        // "update or insert ... matching (ID)" works whether or not the new database already holds
        // the row.
        db->Exec({
            "insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) values (2, 1, 1, 'ANA', 'ANA', 'x', 'S', '2026-01-01')",
            "insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) values (3, 1, 1, 'BIA', 'BIA', 'x', 'S', '2026-01-01')",
            "update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) values (9001, 'CAMPINAS', 'Campinas', 'SP', 3509502) matching (ID)",
            "insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1) values (7, 1, 'VENDEDORA', '1111')",
            "update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'CONSUMIDOR') matching (ID)",
            "insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
            "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, EMAIL1, EMAIL2) "
            "values (300, 1, 'MARIA DA FESTA', 'MARIA RAZAO', 0, 7, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, 'maria@festa.com.br', 'm2@festa.com.br')",
            "insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (1, 'TELEFONE')",
            "insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (2, 'WHATSAPP')",
            "alter sequence GEN_CRM_CANAL_CONTATO_ID restart with 2",
        });
        ConfigGerais::Carrega(1);
        // The same user as DMClient above, so that forms and data module agree on who is working.
        FormBaseHooks::Usuario() = [] { return TUsuarioForm{2, QStringLiteral("ANA")}; };
        crm = CRMClient();
        // GoogleTest skips the test body after a fatal failure in SetUp, so no test runs with a
        // null crm.
        ASSERT_NE(crm, nullptr);
    }
    void TearDown() override
    {
        db.reset();
        SetProgramFolderForTests(QString());
        FormBaseHooks::Reset();
        RestaurarConexaoRemotaServicos();
    }

    void Exec(const QString& sql) { db->Exec(sql); }
    // Throws on an SQL error, because an empty result would look like a valid answer to a mistyped
    // query.
    std::vector<QVariantList> Rows(const QString& sql)
    {
        // Opened on first use and kept; the fixture's address makes the connection name its own.
        if (!check_.isValid()) check_ = db->OpenSecondConnection(QStringLiteral("check_%1").arg(quintptr(this)));
        QSqlQuery q(check_);
        if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
        std::vector<QVariantList> out;
        while (q.next()) {
            QVariantList r;
            for (int i = 0, n = q.record().count(); i < n; ++i) {
                QVariant v = q.value(i);
                if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
                if (v.metaType().id() == QMetaType::QString) {
                    // Fixed-width columns come back padded, so "A  " is compared as "A". Leading
                    // blanks stay; trailing blanks cannot be checked through this method.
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
    // Without a row the result is an invalid QVariant, whose toInt() is 0, the same as a stored 0.
    QVariant Value(const QString& sql)
    {
        const auto r = Rows(sql);
        return r.empty() || r[0].isEmpty() ? QVariant() : r[0][0];
    }
    QString Mensagens() const { return dialogs.service->texts().join(" | "); }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    TDMCRM_Client* crm = nullptr;

private:
    QSqlDatabase check_;
};
