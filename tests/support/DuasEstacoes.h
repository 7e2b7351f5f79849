// Two stations doing one step at the same moment: each opens its own connection to the test
// database on its own thread, waits for the common start and runs the step. What a station
// could not do (its connection refused, or the step's EKorva) comes back as its error text.
// Also the NF-e numbering tables such a test creates on an empty database.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <functional>
#include <future>
#include <thread>

#include "data/DatabaseFile.h"
#include "platform/Exceptions.h"
#include "tests/support/TestDatabase.h"

namespace korva::test {

// The NF-e numbering tables alone (the sequence with its id trigger, and the series lock
// rows), for the station tests on an empty database.
inline QStringList TabelasSequenciaNFe()
{
    return {QStringLiteral("CREATE TABLE SEQUENCIAL_NFE (ID INTEGER NOT NULL, NUM_NOTA VARCHAR(9), SERIE VARCHAR(3), "
                           "ID_EMPRESA INTEGER NOT NULL, CONSTRAINT PK_SEQUENCIAL_NFE_EMPRESA PRIMARY KEY (ID))"),
            QStringLiteral("CREATE SEQUENCE GEN_SEQUENCIAL_NFE_ID"),
            QStringLiteral("CREATE TRIGGER TR_SEQUENCIAL_NFE_ID_BI FOR SEQUENCIAL_NFE ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                           "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_SEQUENCIAL_NFE_ID; END"),
            QStringLiteral("CREATE TABLE SEQUENCIAL_NFE_SERIE (ID_EMPRESA INTEGER NOT NULL, SERIE VARCHAR(3) NOT NULL, "
                           "DATA_ALT TIMESTAMP, CONSTRAINT PK_SEQUENCIAL_NFE_SERIE PRIMARY KEY (ID_EMPRESA, SERIE))")};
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
