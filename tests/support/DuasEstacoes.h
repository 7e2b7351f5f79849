// Two stations doing one step at the same moment: each opens its own connection to the test
// database on its own thread, waits for the common start and runs the step. What a station
// could not do (its connection refused, or the step's EKorva) comes back as its error text.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QUuid>
#include <array>
#include <functional>
#include <future>
#include <thread>

#include "data/DatabaseFile.h"
#include "platform/Exceptions.h"
#include "tests/support/TestDatabase.h"

namespace korva::test {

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
