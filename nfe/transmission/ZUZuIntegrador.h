// The client of the outside fiscal integrator, a program that watches two folders: it takes
// command files from an input folder and leaves reply files in an output folder.
//
// TZUZuIntegrador builds a command as XML (component name, method name and name=value
// parameters, under a session number), hands it to its worker TComandoIntegrador, which writes
// the command file, waits for the reply file carrying the same session number and extracts the
// answer, and splits that answer at "|" into Respostas. The NF-e web services carry their SOAP
// envelopes this way when an integrator is linked; the MF-e device model carries every SAT
// command; the payment-validator messages (ZUZuIntegradorPagamento.h) go out through
// EnviaComando directly.
//
// The worker's clock and its sleep are a seam (Agora, Dormir): a test moves a clock of its own
// in every sleep.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "nfe/model/Gerador.h"
#include "nfe/model/Leitor.h"
#include "platform/Exceptions.h"

using TZUZuGravarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;
using TZUZuIntegradorGetNumeroSessao = std::function<void(int& NumeroSessao)>;

class TEnviarPagamento;
class TRespostaPagamento;
class TStatusPagamento;
class TRespostaStatusPagamento;
class TVerificarStatusValidador;
class TRespostaVerificarStatusValidador;
class TRespostaFiscal;
class TRetornoRespostaFiscal;

// Failures of the integrator component and of its file-exchange worker.
class EIntegradorException : public EKorva {
public:
    explicit EIntegradorException(const QString& message) : EKorva(message) {}
};

class EComandoIntegradorException : public EKorva {
public:
    explicit EComandoIntegradorException(const QString& message) : EKorva(message) {}
};

// The status part of a reply: <Integrador><Identificador><Valor> and
// <IntegradorResposta><Codigo>/<Valor>.
class TIntegradorResposta {
public:
    int Identificador = 0;
    QString Codigo;
    QString Valor;
    void Clear();
    // Missing groups leave the values as they were.
    void LerResposta(const QString& XML);

private:
    TLeitor FLeitor;
};

// The command envelope: Integrador, Identificador/Valor, Componente Nome=, Metodo Nome=, and
// Parametros while AdicionarParametros holds.
class TMetodo {
public:
    explicit TMetodo(TGerador& AGerador) : FGerador(AGerador) {}
    bool AdicionarParametros = true;
    void GerarMetodo(int Valor, const QString& Componente, const QString& Metodo);
    void FinalizarMetodo();

private:
    TGerador& FGerador;
};

// One <Parametro> with its Nome and Valor.
class TParametro {
public:
    explicit TParametro(TGerador& AGerador) : FGerador(AGerador) {}
    void GerarParametro(const QString& Nome, const TValorCampo& Valor, TfisTipoCampo Tipo, bool ParseTextoXML = true);

private:
    TGerador& FGerador;
};

class TZUZuIntegrador;

// The file exchange of one command at a time.
class TComandoIntegrador {
public:
    explicit TComandoIntegrador(TZUZuIntegrador* AOwner);

    QString PastaInput() const { return FPastaInput; }
    QString PastaOutput() const { return FPastaOutput; }
    // Stored trimmed with a closing "/" (a closing "\" is kept as it came).
    void SetPastaInput(const QString& v);
    void SetPastaOutput(const QString& v);
    int Timeout = 30;  // seconds
    bool ErroTimeout() const { return FErroTimeout; }
    const QString& Erro() const { return FErro; }
    const QString& Resposta() const { return FResposta; }
    TIntegradorResposta& IntegradorResposta() { return FIntegradorResposta; }

    // The clock and the sleep of the wait.
    std::function<QDateTime()> Agora;
    std::function<void(int ms)> Dormir;

    void Clear();
    // Writes the command file "<PastaInput><nome in lower case>-<session>.xml", waits for the
    // reply of that session (Timeout, or TimeOutComando when above 0, at least 25 s), rewriting
    // a command file the integrator has not taken every 5 s; returns the answer (the whole reply
    // when its Codigo is "EE"). EComandoIntegradorException "Sem Resposta do Integrador" when
    // none came.
    QString EnviaComando(int numeroSessao, const QString& Nome, const QString& Comando, int TimeOutComando);
    // One look into the output folder; the reply of the session (the file then deleted), or "".
    QString AguardaArqResposta(int numeroSessao);
    // The command written to "<base>.tmp", then renamed to "<base>.xml"; returns that name.
    QString CriarArquivo(const QString& NomeArquivoBase, const QString& Comando);

private:
    [[noreturn]] void Falha(const QString& msg);
    void Log(const QString& linha);
    QDateTime Now() const;
    void Sleep(int ms);

    TZUZuIntegrador* FOwner;
    QString FPastaInput, FPastaOutput, FErro, FResposta;
    bool FErroTimeout = false;
    TIntegradorResposta FIntegradorResposta;
    TLeitor FLeitor;
};

class TZUZuIntegrador : public QObject {
public:
    explicit TZUZuIntegrador(QObject* parent = nullptr);
    ~TZUZuIntegrador() override;

    QString About() const { return QStringLiteral("ZUZuIntegrador Ver: 0.1.0"); }
    QString ArqLOG;
    TZUZuGravarLog OnGravarLog;
    TZUZuIntegradorGetNumeroSessao OnGetNumeroSessao;

    QString PastaInput() const { return FComando.PastaInput(); }
    QString PastaOutput() const { return FComando.PastaOutput(); }
    void SetPastaInput(const QString& v) { FComando.SetPastaInput(v); }
    void SetPastaOutput(const QString& v) { FComando.SetPastaOutput(v); }
    int Timeout() const { return FComando.Timeout; }
    void SetTimeout(int v) { FComando.Timeout = v; }
    bool ErroTimeout() const { return FComando.ErroTimeout(); }
    TComandoIntegrador& ComandoIntegrador() { return FComando; }

    // The fields of the last answer.
    QStringList Respostas;
    QString ErroResposta() const { return FComando.Erro(); }
    QString UltimaResposta() const { return FComando.Resposta(); }
    // The component name of the next exchange ("NFE", "NFCE", "MF-e").
    QString NomeComponente;
    // The parameters of the next command, "name=value".
    QStringList Parametros;
    // Replaces the name's line, adds one, or (empty value) removes it.
    void SetParametro(const QString& Nome, const QString& Valor);
    QString Parametro(const QString& Nome) const;
    int NumeroSessao() const { return FNumeroSessao; }

    // Session number 0; method name, component name and Parametros emptied.
    virtual void Clear();
    // The method of the next exchange, preceded by "H" in the test environment.
    virtual void SetNomeMetodo(const QString& NomeMetodo, bool Homologacao);
    QString NomeMetodo() const { return FNomeMetodo; }
    void SetNomeMetodoDireto(const QString& NomeMetodo) { FNomeMetodo = NomeMetodo; }
    bool Homologacao() const { return FHomologacao; }

    // A new session number (first among the parameters as "numeroSessao=" when asked); the
    // command goes out through Transmitir; the answer, without a leading backslash and
    // double-quote pair, is split at "|" into Respostas. EIntegradorException "NomeMetodo não
    // definido" without a method name; a reply coded "EE" fails with its Valor (or the whole
    // reply); an empty answer with the worker's Erro or "Sem resposta do Integrador".
    QString Enviar(bool AdicionarNumeroSessao);
    // A random number from 0 to 999998, which OnGetNumeroSessao may replace (a result of 0 or
    // less falls back to the random one); kept in NumeroSessao.
    virtual int GerarNumeroSessao();
    void DoLog(const QString& AString);
    QString ConsultarNumeroSessaoIntegrador(int ANumeroSessao);

    // The payment-validator exchanges; the caller owns the reply.
    TRespostaPagamento* EnviarPagamento(TEnviarPagamento& Pagamento);
    TRespostaStatusPagamento* EnviarStatusPagamento(TStatusPagamento& StatusPagamento);
    TRespostaVerificarStatusValidador* VerificarStatusValidador(TVerificarStatusValidador& AVerificarStatusValidador);
    TRetornoRespostaFiscal* RespostaFiscal(TRespostaFiscal& ARespostaFiscal);

    // The random source of the session numbers (tests replace it).
    std::function<int()> Aleatorio;

protected:
    // Sends the command under the name (method, "-", time stamp) and waits for the answer;
    // empty when none came. By default the folder exchange of ComandoIntegrador.
    virtual QString Transmitir(const QString& NomeComando, const QString& Comando);

private:
    [[noreturn]] void Falha(const QString& msg);
    // The command XML of the parameters given.
    QString MontarComando(const QStringList& parametros);

    TComandoIntegrador FComando;
    TGerador FGerador;
    TMetodo FMetodo{FGerador};
    TParametro FParametro{FGerador};
    QString FNomeMetodo;
    bool FHomologacao = false;
    int FNumeroSessao = 0;
};

// The text with the contents of the elements named (<tag>…</tag>, also when escaped as
// &lt;tag&gt;…&lt;/tag&gt;) replaced by a mask: secrets kept out of logs.
QString MascararConteudoTags(const QString& texto, const QStringList& tags);
// What stands in a log for a secret.
extern const QString MascaraSegredo;
