// The client of the outside fiscal integrator: a command (method name, component name and
// name=value parameters) goes to the integrator and its answer comes back split at "|" into
// Respostas. The NF-e web services can carry their SOAP envelopes this way instead of HTTP.
// How a command travels (the integrator's file exchange) is the job of a subclass: it
// implements Transmitir.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TZUZuIntegrador : public QObject {
public:
    using QObject::QObject;

    // Session number 0; method name, component name and Parametros emptied.
    virtual void Clear();
    // Names the method of the next exchange.
    virtual void SetNomeMetodo(const QString& NomeMetodo, bool Homologacao);
    QString NomeMetodo() const { return FNomeMetodo; }
    bool Homologacao() const { return FHomologacao; }
    // The component name of the next exchange ("NFE", "NFCE").
    QString NomeComponente;
    // The parameters of the next command, "name=value".
    QStringList Parametros;
    // The answer's fields, in order.
    QStringList Respostas;
    int NumeroSessao() const { return FNumeroSessao; }

    // A new session number (first among the parameters as "numeroSessao=" when asked); the
    // command goes out through Transmitir; the answer, without a leading backslash and
    // double-quote pair, is split at "|" into Respostas. EKorva "NomeMetodo não definido"
    // without a method name; an empty answer fails with "Sem resposta do Integrador".
    QString Enviar(bool AdicionarNumeroSessao);

protected:
    // Sends the command under the name (method, "-", time stamp) and waits for the answer;
    // empty when none came.
    virtual QString Transmitir(const QString& NomeComando, const QString& Comando) = 0;
    // A new session number, above 0.
    virtual int GerarNumeroSessao();

private:
    QString FNomeMetodo;
    bool FHomologacao = false;
    int FNumeroSessao = 0;
};
