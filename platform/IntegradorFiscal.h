// The outside fiscal-integrator component: it authorises, re-checks, previews, cancels and
// sends correction letters for the NF-e, NFC-e and CF-e SAT whose identifier it is given
// (it obtains the document itself), and keeps the authorised files in the folders it is
// told. The operations and result properties carry the component's own names.
//
// No component exists on this platform: a module that provides one registers its factory
// in FabricaIntegradorFiscal(); while the factory is empty the callers say that the
// integrator is not available. The component's failures arrive as EIntegradorFiscal
// (it is told to raise them through Throwable).
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "platform/Exceptions.h"

// A failure the component reports, with its own text.
class EIntegradorFiscal : public EKorva {
public:
    using EKorva::EKorva;
};

// The answer of an operation, read by property name. A property the component did not fill
// reads as an empty value.
class TRetornoIntegrador {
public:
    TRetornoIntegrador() = default;
    explicit TRetornoIntegrador(QVariantMap valores) : valores_(std::move(valores)) {}
    virtual ~TRetornoIntegrador() = default;
    QVariant Propriedade(const QString& nome) const { return valores_.value(nome); }
    QString Texto(const QString& nome) const { return Propriedade(nome).toString(); }
    void Definir(const QString& nome, const QVariant& valor) { valores_.insert(nome, valor); }
    const QVariantMap& Valores() const { return valores_; }

private:
    QVariantMap valores_;
};

// Authorisation and re-check: Protocolo, ChaveNFe, cStat (integer), xMotivo, Erro,
// ErroEmail, ErroImpressao (why the DANFE was not made or printed), MensagemCodigo, Mensagem,
// CodigoRetornoSAT ("06000": CF-e issued), ChaveCFe (three letters before the key's digits).
class IRetornoAutorizar : public TRetornoIntegrador {
public:
    using TRetornoIntegrador::TRetornoIntegrador;
};
// Cancellation by event: cStat (text), xMotivo, Protocolo, Erro.
class IRetornoEvento : public TRetornoIntegrador {
public:
    using TRetornoIntegrador::TRetornoIntegrador;
};
// Correction letter: the same properties as the event.
class IRetornoCCe : public TRetornoIntegrador {
public:
    using TRetornoIntegrador::TRetornoIntegrador;
};

class IIntegradorFiscal {
public:
    virtual ~IIntegradorFiscal() = default;

    // ---- set-up, in the order the callers give it
    virtual void NaoExibeBarraDeCargaDasDLLs(bool valor) = 0;
    virtual void Contingencia(bool valor) = 0;
    virtual void Throwable(bool valor) = 0;
    virtual void CacheFolder(const QString& pasta) = 0;
    virtual void DebugLog(bool valor) = 0;
    // The component's internal summary (the local settings' SAT test turns it on).
    virtual void ResumoInterno(bool valor) = 0;
    virtual void IdKeyEmpresa(const QString& chave) = 0;
    virtual void Start() = 0;
    virtual bool SetIdKeySistema(const QString& idKeySistema) = 0;
    virtual void SetEnvironment(int ambiente, int impressao, int finalidade, int tipoEmissao) = 0;
    // Contingency entry time ("yyyy-MM-dd hh:mm:ss") and reason.
    virtual void Valor_dhCont(const QString& valor) = 0;
    virtual void Valor_xJust(const QString& valor) = 0;
    virtual void SetTipoNota(bool tipo) = 0;
    // Which document the identifier of the next operations names: an NFC-e (else an NF-e),
    // from which part of the system (0 receipt, 1 invoice form, 2 correction letter; for a
    // letter, nota says whether it belongs to an invoice-form note) and whether it is a CF-e
    // SAT. A component that tells its documents apart by the system key may ignore it.
    virtual void SetDocumento(bool nfce, int modulo, bool nota, bool sat)
    {
        (void)nfce;
        (void)modulo;
        (void)nota;
        (void)sat;
    }
    virtual void EnderecoAutorizada(const QString& pasta) = 0;
    virtual void EnderecoCancelada(const QString& pasta) = 0;
    virtual void EnderecoInutilizada(const QString& pasta) = 0;
    virtual void PrintToDefaultPrinter(bool valor) = 0;
    virtual void SetNumeroCopias(int numeroCopias) = 0;

    // ---- operations
    // What keeps the component from signing a document (a missing or unusable certificate),
    // in its own words; empty when nothing does (and for a CF-e SAT, which the device signs).
    // Asked before the internet is probed, so that the operator learns it first.
    virtual QString Impedimento(bool sat)
    {
        (void)sat;
        return QString();
    }
    // The SAT status; the component shows it itself.
    virtual QVariant ConsultarSAT() = 0;
    virtual void ClearParams() = 0;
    virtual void AddParams(const QString& value) = 0;
    // Raises when the document is not valid.
    virtual void PreValidar() = 0;
    virtual std::unique_ptr<IRetornoAutorizar> Autorizar() = 0;
    virtual std::unique_ptr<IRetornoAutorizar> Verificar() = 0;
    virtual void Visualizar() = 0;
    virtual std::unique_ptr<IRetornoEvento> CancelarPorEvento(const QString& justificativa) = 0;
    virtual std::unique_ptr<IRetornoCCe> CartaDeCorrecao() = 0;
};

// Where a module registers the component (empty: not available).
std::function<std::unique_ptr<IIntegradorFiscal>()>& FabricaIntegradorFiscal();
// A new component, null when none is registered.
std::unique_ptr<IIntegradorFiscal> NovoIntegradorFiscal();
