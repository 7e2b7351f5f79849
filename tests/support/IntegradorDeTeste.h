// A fiscal integrator for tests: keeps the parameters of each command it is given (and the
// command's XML) and answers with the text the test wrote, under a fixed session number.
#pragma once

#include <QString>
#include <QStringList>

#include "nfe/transmission/ZUZuIntegrador.h"

class IntegradorDeTeste : public TZUZuIntegrador {
public:
    QString resposta;      // the answer of every command
    QStringList comandos;  // the parameter lines of each command, joined by CR LF, in order
    QStringList xmls;      // the commands' XML
    QStringList nomes;     // their names (method, "-", time stamp)
    int sessao = 4242;

protected:
    QString Transmitir(const QString& NomeComando, const QString& Comando) override
    {
        nomes << NomeComando;
        comandos << Parametros.join(QStringLiteral("\r\n"));
        xmls << Comando;
        return resposta;
    }
    int GerarNumeroSessao() override { return sessao; }
};
