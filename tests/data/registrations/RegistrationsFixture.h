// A new database of the current layout with the data modules on it, company 1 current, the
// scripted dialog service, and the few reference rows the registrations point at.
#pragma once

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlError>
#include <memory>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

// Gives each registrations test its own embedded database with the data modules connected and
// company 1 current. SetUp writes the cities, client type and seller that the helpers use as
// defaults, and a test adds companies, sellers and clients as it needs them. The exec, scalar and
// text helpers use the server module's connection, so they see the same data as the methods under
// test.
class Registrations : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        // The layout may already hold some of these rows, so each is updated or inserted by its
        // key instead of failing as a duplicate. The cities come first because the seller names
        // 4766.
        db->Exec({
            "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (1, 'NAO INFORMADO', 'Não informado', 'SP') MATCHING (ID)",
            "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP', 3550308) MATCHING (ID)",
            "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'Normal') MATCHING (ID)",
            "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (0, 1, 'VENDEDOR PADRAO', 4766, 'S') MATCHING (ID, ID_EMPRESA)",
        });
    }

    // Companies beyond the first.
    void empresa(int id)
    {
        // `arg` replaces every %1 at once, so one ID fills the key and both names.
        db->Exec(QStringLiteral("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (%1, 'EMPRESA %1', 'EMPRESA %1 LTDA', 4766) MATCHING (ID)")
                     .arg(id));
    }
    void vendedor(int id, int empresa, const QString& nome)
    {
        // The key is ID plus company, so the same seller ID can exist once in each company, and a
        // second call renames it.
        exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO, COMISSAO) VALUES (?, ?, ?, 4766, 'S', 2.5) "
             "MATCHING (ID, ID_EMPRESA)",
             {id, empresa, nome});
    }
    // A null `obs` is stored as NULL and other text as UTF-8 bytes. The CPF ends in the last two
    // digits of the ID: 7 gives 111.222.333-07, and so does 107.
    void cliente(int id, int empresa, const QString& nome, int idVendedor = 0, const QString& obs = QString())
    {
        exec("INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
             "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, OBS, "
             "LIMITE_CREDITO, CPF) VALUES (?, ?, 0, ?, ?, 4766, 'F', '1990-05-01', 'S', 4766, 4766, 0, 0, 0, 0, 1, ?, 1234.56, ?)",
             {id, empresa, idVendedor, nome, obs.isNull() ? QVariant() : QVariant(obs.toUtf8()),
              QStringLiteral("111.222.333-%1").arg(id % 100, 2, 10, QLatin1Char('0'))});
    }

    // A failed ASSERT leaves only this helper. The test is marked as failed but goes on with its
    // next line.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }
    // A failed statement, an empty result and a stored NULL all give a null value, so a misspelt
    // query looks like missing data.
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec() || !q.next()) return QVariant();
        return q.value(0);
    }
    // Blob columns arrive as bytes and are read as UTF-8, matching how `cliente` writes OBS.
    QString text(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = scalar(sql, values);
        return v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    }

    // Destroyed after `db`, since members go in reverse order, so the dialogs outlast the
    // database.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};
