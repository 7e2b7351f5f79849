/*
 * Builds one command for a fiscal integrator and splits the answer into fields. A caller clears
 * the object, sets the method name, fills Parametros and calls Enviar, which hands the joined text
 * to the subclass's Transmitir. The session number, when asked for, goes into Parametros itself
 * and stays there until Clear.
 */
#include "sat/ZUZuIntegrador.h"

#include <QRandomGenerator>

#include "platform/Clock.h"
#include "platform/Exceptions.h"

void TZUZuIntegrador::Clear()
{
    FNumeroSessao = 0;
    FNomeMetodo.clear();
    NomeComponente.clear();
    Parametros.clear();
}

void TZUZuIntegrador::SetNomeMetodo(const QString& NomeMetodo, bool Homologacao)
{
    FNomeMetodo = NomeMetodo;
    FHomologacao = Homologacao;
}

int TZUZuIntegrador::GerarNumeroSessao()
{
    // The upper bound is exclusive: numbers run from 1 to 999998, and 0 stays free for the cleared
    // state.
    return int(QRandomGenerator::global()->bounded(1, 999999));
}

QString TZUZuIntegrador::Enviar(bool AdicionarNumeroSessao)
{
    if (FNomeMetodo.trimmed().isEmpty())
        throw EKorva(QStringLiteral("NomeMetodo não definido"));
    FNumeroSessao = GerarNumeroSessao();
    if (AdicionarNumeroSessao)
        Parametros.prepend(QStringLiteral("numeroSessao=") + QString::number(FNumeroSessao));
    const QString comando = Parametros.join(QStringLiteral("\r\n"));
    const QString nome = FNomeMetodo + QLatin1Char('-') + Clock::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString resposta = Transmitir(nome, comando);
    if (resposta.isEmpty())
        throw EKorva(QStringLiteral("Sem resposta do Integrador"));
    if (resposta.startsWith(QStringLiteral("\\\"")))
        resposta = resposta.mid(2);
    Respostas = resposta.split(QLatin1Char('|'));
    return resposta;
}
