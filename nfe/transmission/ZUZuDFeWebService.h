// The template of one call to a tax authority's web service. Every NF-e service derives from
// it and fills in the steps that differ (address, namespace and action, the request message,
// the treatment of the reply); the template fixes their order, builds the SOAP 1.2 envelope,
// saves requests and replies, checks the certificate's expiry, hands the envelope to the
// transport and turns every failure into the fiscal layer's exception.
//
// Executar, in order: log "Inicio <class>"; PrepararServico (Clear, DefinirURL,
// DefinirServicoEAction, and the checks of URL, Servico and SoapAction; "*" means no action);
// then, with ConcluirServico at the end whatever happens: DefinirDadosMsg,
// MontarDadosIntegrador (with an integrator), MontarEnvelopeSoap, GravarMsgEnvio, and, under
// the failure rule, TransmitirMsg, TratarResposta, the log line of MontarMsgLog and
// GravarMsgRetorno. The failure rule: a failure there is raised again as EZUZuDFeException
// with MontarMsgErro, CR LF and its own message (logged first with "ERRO: ").
//
// Three roads carry the envelope: the owner's OnTransmit, else its fiscal integrator, else the
// facade's HTTPS. A failed road is offered to the owner's OnTransmitError, which may ask for
// another try or take the failure on itself (the call then ends with an empty reply).
//
// A failure that the owner's log handler marks as handled ends the call: Executar returns
// false, nothing more is sent or saved.
#pragma once

#include <QString>
#include <exception>

#include "nfe/model/Gerador.h"
#include "nfe/transmission/ZUZuDFe.h"

class TDFeWebService {
public:
    explicit TDFeWebService(TZUZuDFe& AOwner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeWebService"); }
    // Empties the messages and the reply; clears the integrator when there is one.
    virtual void Clear();
    // The result of TratarResposta; false after a failure the log handler absorbed.
    virtual bool Executar();

    // Copies the settings' XML options into the builder's and sets the process-wide
    // time-zone setting from WebServices.TimeZoneConf.
    void AplicarOpcoes(TGeradorOpcoes& Opcoes) const;

    QString SoapVersion;
    QString SoapEnvelopeAtributtes;
    QString HeaderElement;
    QString BodyElement;
    QString CabMsg;
    QString DadosMsg;
    QString EnvelopeSoap;
    QString RetornoWS;
    QString RetWS;
    QString Msg;
    QString URL;
    QString VersaoServico;
    QString ArqEnv;
    QString ArqResp;
    QString Servico;
    QString SoapAction;
    QString MimeType;

    TConfiguracoes& Configuracoes() const { return FPConfiguracoes; }
    TZUZuDFe& Owner() const { return FPDFeOwner; }

protected:
    // To the owner's log; shown in a message box when not handled, asked to and
    // WebServices.Visualizar is on.
    virtual void FazerLog(const QString& AMsg, bool Exibir);
    // The owner's GerarException; when the log handler absorbs the failure, a call under way
    // ends (Executar false), and outside a call it returns.
    virtual void GerarException(const QString& AMsg, const std::exception* E = nullptr);
    virtual void PrepararServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void MontarDadosIntegrador();
    virtual void MontarEnvelopeSoap();
    virtual void GravarMsgEnvio();
    virtual void TransmitirMsg();
    virtual bool TratarResposta();
    virtual void GravarMsgRetorno();
    virtual void ConcluirServico() {}
    // "Erro ao obter resposta do webservice." (with the whole reply, when there is one) when
    // RetWS is empty.
    virtual void ChecarRetornoVazio();
    virtual QString ObterEnderecoWsdl() const;
    // DadosMsg := the signed ConteudoXML.
    virtual void AssinarMensagem(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                                 const QString& MsgErro = QString(), const QString& SignatureNode = QString(),
                                 const QString& SelectionNamespaces = QString(), const QString& IdSignature = QString());
    virtual QString MontarMsgLog() { return QString(); }
    virtual QString MontarMsgErro(const std::exception& E)
    {
        Q_UNUSED(E);
        return QString();
    }
    virtual QString MontarCabecalhoSoap();
    virtual QString GerarVersaoDadosSoap();
    virtual QString MontarUFSoap();
    virtual QString MontarPrefixoArquivo();

private:
    bool ExecutarPassos();
    // One road, once; the facade's codes are read into the two integers.
    void Transportar(const QString& envelope, int& http, int& interno);

    TZUZuDFe& FPDFeOwner;
    TConfiguracoes& FPConfiguracoes;
    int FExecutando = 0;
};
