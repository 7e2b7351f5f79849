// Two stations doing one step at the same moment: each opens its own connection to the test
// database on its own thread, waits for the common start and runs the step. What a station
// could not do (its connection refused, or the step's EKorva) comes back as its error text.
// Also the fixture such a test runs in (an embedded database and the local test server) and
// the NF-e numbering tables it creates on an empty database.
#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "data/DatabaseFile.h"
#include "platform/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace korva::test {

// The NF-e numbering tables alone (the sequence with its id trigger, the series lock rows,
// and the columns of the notes and receipts whose issued numbers the numbering passes over),
// for the station tests on an empty database.
inline QStringList TabelasSequenciaNFe()
{
    return {QStringLiteral("CREATE TABLE SEQUENCIAL_NFE (ID INTEGER NOT NULL, NUM_NOTA VARCHAR(9), SERIE VARCHAR(3), "
                           "ID_EMPRESA INTEGER NOT NULL, CONSTRAINT PK_SEQUENCIAL_NFE_EMPRESA PRIMARY KEY (ID))"),
            QStringLiteral("CREATE SEQUENCE GEN_SEQUENCIAL_NFE_ID"),
            QStringLiteral("CREATE TRIGGER TR_SEQUENCIAL_NFE_ID_BI FOR SEQUENCIAL_NFE ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                           "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_SEQUENCIAL_NFE_ID; END"),
            QStringLiteral("CREATE TABLE SEQUENCIAL_NFE_SERIE (ID_EMPRESA INTEGER NOT NULL, SERIE VARCHAR(3) NOT NULL, "
                           "DATA_ALT TIMESTAMP, CONSTRAINT PK_SEQUENCIAL_NFE_SERIE PRIMARY KEY (ID_EMPRESA, SERIE))"),
            QStringLiteral("CREATE TABLE NOTAFISCAL (ID INTEGER NOT NULL PRIMARY KEY, ID_EMPRESA INTEGER, NUMERO VARCHAR(9), "
                           "SERIE VARCHAR(3), TIPO_OPERACAO VARCHAR(1), NFE_SITUACAO VARCHAR(1))"),
            QStringLiteral("CREATE TABLE CUPOMFISCAL (IDCUPOM INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, NUMERO VARCHAR(9), "
                           "SERIE VARCHAR(3), NFE_SITUACAO VARCHAR(1), PRIMARY KEY (IDCUPOM, ID_EMPRESA))")};
}

// A test run on an embedded database and on the local Firebird test server, the server run
// skipped where no server is configured.
class EstacoesTest : public ::testing::TestWithParam<TestDatabase::Where> {
protected:
    // The run's database in the given layout (none when the run is skipped).
    void AbreBanco(TestDatabase::Layout layout)
    {
        if (GetParam() == TestDatabase::Where::Server && !TestDatabase::ServerAvailable())
            GTEST_SKIP() << "no Firebird test server configured";
        db = std::make_unique<TestDatabase>(GetParam(), layout);
    }
    // An empty database with the NF-e numbering tables alone, company 1's series "1" at `ultimo`.
    void AbreBancoComSequencia(const QString& ultimo)
    {
        AbreBanco(TestDatabase::Layout::Empty);
        if (!db) return;
        db->Exec(TabelasSequenciaNFe());
        db->Exec(QStringLiteral("INSERT INTO SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) VALUES ('%1', '1', 1)").arg(ultimo));
    }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

// The two runs' names in the test list.
inline std::string NomeDoBanco(const ::testing::TestParamInfo<TestDatabase::Where>& info)
{
    return info.param == TestDatabase::Where::Embedded ? "embedded" : "server";
}

// `passo` gets the station's index (0 or 1) and its open connection; `prefixo` names the
// connections. Gives back each station's error text, empty when its step went through.
inline std::array<QString, 2> DuasEstacoesAoMesmoTempo(const TestDatabase& db, const QString& prefixo,
                                                        const std::function<void(int, QSqlDatabase&)>& passo)
{
    std::promise<void> largada;
    std::shared_future<void> sinal = largada.get_future().share();
    std::array<QString, 2> erros;
    std::array<std::thread, 2> estacoes;
    const QString location = db.location(), user = db.user(), password = db.password();
    for (int i = 0; i < 2; ++i)
        estacoes[i] = std::thread([&erros, &passo, i, sinal, prefixo, location, user, password] {
            const QString nome = prefixo + QUuid::createUuid().toString(QUuid::WithoutBraces);
            {
                QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
                if (!c.open()) {
                    erros[i] = c.lastError().text();
                } else {
                    sinal.wait();
                    try {
                        passo(i, c);
                    } catch (const EKorva& x) {
                        erros[i] = x.message();
                    }
                    c.close();
                }
            }
            QSqlDatabase::removeDatabase(nome);
        });
    largada.set_value();
    for (std::thread& t : estacoes) t.join();
    return erros;
}

}  // namespace korva::test
