// A fiscal integrator for tests: keeps each command it is given and answers with the text the
// test wrote, under a fixed session number.
#pragma once

#include <QString>
#include <QStringList>

#include "sat/ZUZuIntegrador.h"

class IntegradorDeTeste : public TZUZuIntegrador {
public:
    QString resposta;      // the answer of every command
    QStringList comandos;  // the commands, in order
    QStringList nomes;     // their names (method, "-", time stamp)
    int sessao = 4242;

protected:
    QString Transmitir(const QString& NomeComando, const QString& Comando) override
    {
        nomes << NomeComando;
        comandos << Comando;
        return resposta;
    }
    int GerarNumeroSessao() override { return sessao; }
};
