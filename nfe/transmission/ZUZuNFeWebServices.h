// The NF-e web services on the SOAP template: the common base (service and action naming by
// model and layout version, no SOAP header from layout 4.00 on, the authoriser chosen in
// contingency, a model-55 note never through the fiscal integrator, reply extraction and
// decoding), the service status, the batch sending, the receipt polling that attaches each
// protocol to its note and builds the authorised XML, the single receipt query, and the
// holder of the services with the road of one batch (Envia).
//
// Reply extraction: the first element of the service's list (found without regard to case,
// plainly or with the prefix "ns2:") whose trimmed content is not empty. Decoding replaces the
// known entities in one pass over the text, so "&amp;lt;" becomes "&lt;" and stays text for
// the reader, never markup.
//
// The receipt polling waits through TNFeRetRecepcao::Aguardar (a sleeper the tests replace).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "nfe/model/ConversaoNFe.h"
#include "nfe/transmission/ZUZuDFeWebService.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/EventoNFe.h"
#include "nfe/transmission/MensagensNFe.h"
#include "nfe/transmission/RetDistDFeInt.h"

// The reply text with its entities decoded in one pass.
QString DecodificarRetornoWS(const QString& texto);
// The trimmed content of the first element of `nomes` found in `xml` with content.
QString ExtrairElementoRetorno(const QString& xml, const QStringList& nomes);

class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(REVAzAZa& AOwner);

    QString ClassName() const override { return QStringLiteral("TNFeWebService"); }
    void Clear() override;

    TStatusZUZuNFe Status() const { return FPStatus; }
    TLayOut Layout() const { return FPLayout; }

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void MontarDadosIntegrador() override;
    void TransmitirMsg() override;
    void ConcluirServico() override;
    QString GerarVersaoDadosSoap() override;

    // Empties the service's version, URL, service and action.
    void LimparServico();
    // The URL, service and action of the layout for the model prefix, state and environment,
    // and the version the table gives for the layout version.
    void LerServico(const QString& modelo, const QString& uf, TfisTipoAmbiente ambiente, TfisVersaoDF versaoDF);
    // The same in the national environment ("AN") for the configured model and environment.
    void LerServicoNacional();

    // Branch 1 (below 4.00) and branch 3 (4.00) of the naming rule.
    void NomearServico(TfisVersaoDF versao, const QString& nomeAntigo, const QString& nome4, const QString& operacao4);
    // The service at the WSDL address and its action: the service, "/" and the operation.
    void DefinirServico(const QString& nome, const QString& operacao);
    // The message sent: `m` in the service's version with the settings' XML options, generated.
    template <class Mensagem>
    void GerarDadosMsg(Mensagem& m)
    {
        m.Versao = VersaoServico;
        AplicarOpcoes(m.Gerador.Opcoes);
        m.GerarXML();
        DadosMsg = m.Gerador.ArquivoFormatoXML;
    }
    // RetWS from the reply, checked not empty; returns it decoded.
    QString ExtrairRetorno(const QStringList& nomes);
    // The integrator's method, when one is attached.
    void MetodoIntegrador(const QString& metodo);
    // "DD/MM/YYYY hh:nn:ss", empty for zero.
    static QString DataLog(TDateTime d);
    static QString UFLog(int cUF);
    // The first lines of a reply's log: layout and application versions, environment and status.
    static QString LogStatus(const QString& versao, TfisTipoAmbiente tpAmb, const QString& verAplic, int cStat,
                             const QString& xMotivo);

    REVAzAZa& FPOwnerNFe;
    TConfiguracoesNFe& FPConfiguracoesNFe;
    TSSLType FOldSSLType = LT_all;
    QString FOldHeaderElement;
    TStatusZUZuNFe FPStatus = stIdle;
    TLayOut FPLayout = LayNfeStatusServico;
};

class TNFeStatusServico : public TNFeWebService {
public:
    explicit TNFeStatusServico(REVAzAZa& AOwner);

    QString ClassName() const override { return QStringLiteral("TNFeStatusServico"); }
    void Clear() override;

    QString versao;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TDateTime dhRecbto;
    int TMed = 0;
    TDateTime dhRetorno;
    QString xObs;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void MontarDadosIntegrador() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarMsgErro(const std::exception& E) override;
};

// What the three batch services share: the version and model of the batch (from its first
// note), the environment check and the look-up of the service under the note's state.
class TNFeServicoLote : public TNFeWebService {
public:
    TNFeServicoLote(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais);

    TfisTipoAmbiente TpAmb() const { return FTpAmb; }
    TfisVersaoDF VersaoDF() const { return FVersaoDF; }
    // The documents the service works on.
    TNotasFiscais& NotasFiscais() const { return FNotasFiscais; }

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    // The layout of the batch when the authorisation services apply, and the other one.
    virtual TLayOut LayoutAutorizacao() const = 0;
    virtual TLayOut LayoutRecepcao() const = 0;
    // The receipt services' names.
    void NomearServicoRetorno();
    // The receipt query message of Recibo.
    void MensagemConsultaRecibo(const QString& recibo);
    // The protocol into the note (after the digest check); a processed note gets its nfeProc
    // as XMLOriginal; saved as the settings ask.
    void AplicarProtocolo(NotaFiscal& nota, const TProtNFeCollectionItem& p);
    // The first note whose access key is the key's digits.
    NotaFiscal* NotaDaChave(const QString& chave);
    // The notes of the batch that this reply does not authorise, one line each: those the reply
    // brought no protocol for and those whose protocol is not final; then the keys of the
    // protocols that belong to no note of the batch. Empty when every note is authorised.
    QString NaoConfirmadas(const QList<const NotaFiscal*>& comProtocolo, const QStringList& estranhas) const;

    TNotasFiscais& FNotasFiscais;
    TfisVersaoDF FVersaoDF = ve400;
    TfisTipoAmbiente FTpAmb = taHomologacao;
    TfisModeloDF FModelo = moNFe;
    int FcUFLote = 0;
};

class TNFeRecepcao : public TNFeServicoLote {
public:
    TNFeRecepcao(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais);

    QString ClassName() const override { return QStringLiteral("TNFeRecepcao"); }
    void Clear() override;

    QString Recibo() const { return FRecibo.trimmed(); }
    QString versao() const { return Fversao; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    QString xMotivo() const { return FxMotivo; }
    TDateTime dhRecbto() const { return FdhRecbto; }
    int TMed() const { return FTMed; }
    QString Lote() const { return FLote.trimmed(); }
    void SetLote(const QString& v) { FLote = v; }
    bool Sincrono = false;
    bool Zipado = false;

    const TRetConsSitNFe& NFeRetornoSincrono() const { return *FNFeRetornoSincrono; }
    const TretEnvNFe& NFeRetorno() const { return *FNFeRetorno; }

protected:
    TLayOut LayoutAutorizacao() const override { return LayNfeAutorizacao; }
    TLayOut LayoutRecepcao() const override { return LayNfeRecepcao; }
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void MontarDadosIntegrador() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarMsgErro(const std::exception& E) override;
    QString MontarPrefixoArquivo() override;

private:
    bool LeituraSincrona() const;

    QString FLote, FRecibo, Fversao, FverAplic, FxMotivo;
    int FcStat = 0, FcUF = 0, FTMed = 0;
    TDateTime FdhRecbto;
    std::unique_ptr<TRetConsSitNFe> FNFeRetornoSincrono;
    std::unique_ptr<TretEnvNFe> FNFeRetorno;
};

class TNFeRetRecepcao : public TNFeServicoLote {
public:
    TNFeRetRecepcao(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais);

    QString ClassName() const override { return QStringLiteral("TNFeRetRecepcao"); }
    void Clear() override;
    // Polls until the batch is no longer in process (at most Tentativas + 1 queries), then
    // attaches the protocols; true when at least one note is confirmed.
    bool Executar() override;

    QString versao() const { return Fversao; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    QString xMotivo() const { return FxMotivo; }
    int cMsg() const { return FcMsg; }
    QString xMsg() const { return FxMsg; }
    QString Recibo() const { return FRecibo.trimmed(); }
    void SetRecibo(const QString& v) { FRecibo = v; }
    QString Protocolo;
    QString ChaveNFe;
    const TRetConsReciNFe& NFeRetorno() const { return *FNFeRetorno; }

    // The waits of the polling, in milliseconds; sleeps the thread unless replaced.
    std::function<void(unsigned)> Aguardar;

protected:
    TLayOut LayoutAutorizacao() const override { return LayNfeRetAutorizacao; }
    TLayOut LayoutRecepcao() const override { return LayNfeRetRecepcao; }
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void MontarDadosIntegrador() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarMsgErro(const std::exception& E) override;
    QString MontarPrefixoArquivo() override;
    // Restores the SSL type and the header; the polling loop sets the status.
    void ConcluirServico() override;

private:
    bool TratarRespostaFinal();

    QString FRecibo, Fversao, FverAplic, FxMotivo, FxMsg;
    int FcStat = 0, FcUF = 0, FcMsg = 0;
    std::unique_ptr<TRetConsReciNFe> FNFeRetorno;
};

class TNFeRecibo : public TNFeServicoLote {
public:
    TNFeRecibo(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais);

    QString ClassName() const override { return QStringLiteral("TNFeRecibo"); }
    void Clear() override;

    QString versao() const { return Fversao; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    QString xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    QString xMsg() const { return FxMsg; }
    int cMsg() const { return FcMsg; }
    QString Recibo;
    const TRetConsReciNFe& NFeRetorno() const { return *FNFeRetorno; }

protected:
    TLayOut LayoutAutorizacao() const override { return LayNfeRetAutorizacao; }
    TLayOut LayoutRecepcao() const override { return LayNfeRetRecepcao; }
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void MontarDadosIntegrador() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarMsgErro(const std::exception& E) override;

private:
    QString Fversao, FverAplic, FxMotivo, FxMsg;
    int FcStat = 0, FcUF = 0, FcMsg = 0;
    std::unique_ptr<TRetConsReciNFe> FNFeRetorno;
};

// The situation of one note by its access key; the reply is attached to the loaded note of
// that key (its protocol, and the authorised XML rebuilt or refreshed).
class TNFeConsulta : public TNFeWebService {
public:
    TNFeConsulta(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais);

    QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }
    void Clear() override;

    QString NFeChave() const { return FNFeChave; }
    // The documents the reply is attached to.
    TNotasFiscais& NotasFiscais() const { return FNotasFiscais; }
    // The digits of a valid access key; ZEDArEZoRadavuvir "Chave "<valor>" inválida." else
    // (the old key stays).
    void SetNFeChave(const QString& AValue);

    QString Protocolo() const { return FProtocolo; }
    TDateTime DhRecbto() const { return FDhRecbto; }
    QString XMotivo() const { return FXMotivo; }
    QString versao() const { return Fversao; }
    TfisTipoAmbiente TpAmb() const { return FTpAmb; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    QString RetNFeDFe() const { return FRetNFeDFe; }
    const TProcNFe& protNFe() const { return *FprotNFe; }
    const TRetCancNFe& retCancNFe() const { return *FretCancNFe; }
    // The events the reply carried, each read by the event reply reader.
    const std::vector<std::unique_ptr<TRetEventoNFe>>& procEventoNFe() const { return FprocEventoNFe; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    QString MontarUFSoap() override;
    void DefinirDadosMsg() override;
    void MontarDadosIntegrador() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarPrefixoArquivo() override;

private:
    TNotasFiscais& FNotasFiscais;
    QString FNFeChave, FProtocolo, FXMotivo, Fversao, FverAplic, FRetNFeDFe;
    TDateTime FDhRecbto;
    TfisTipoAmbiente FTpAmb = taHomologacao;
    int FcStat = 0, FcUF = 0;
    std::unique_ptr<TProcNFe> FprotNFe;
    std::unique_ptr<TRetCancNFe> FretCancNFe;
    std::vector<std::unique_ptr<TRetEventoNFe>> FprocEventoNFe;
};

// Voids a range of numbers that will never be used; the signed request and the reply are
// joined into the procInutNFe file.
class TNFeInutilizacao : public TNFeWebService {
public:
    explicit TNFeInutilizacao(REVAzAZa& AOwner);

    QString ClassName() const override { return QStringLiteral("TNFeInutilizacao"); }
    void Clear() override;

    QString ID;
    QString Protocolo;
    int Modelo = 0;
    int Serie = 0;
    QString CNPJ;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    QString NomeArquivo;

    QString Justificativa() const { return FJustificativa; }
    // Trimmed; empty or shorter than 15 characters goes to GerarException.
    void SetJustificativa(const QString& AValue);

    QString versao() const { return Fversao; }
    TfisTipoAmbiente TpAmb() const { return FTpAmb; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    QString xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    TDateTime dhRecbto() const { return FdhRecbto; }
    QString XML_ProcInutNFe() const { return FXML_ProcInutNFe; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void MontarDadosIntegrador() override;
    void GravarMsgEnvio() override;
    void GravarMsgRetorno() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarPrefixoArquivo() override;

private:
    QString PastaInutilizacao() const;

    QString FJustificativa, Fversao, FverAplic, FxMotivo, FXML_ProcInutNFe;
    TfisTipoAmbiente FTpAmb = taHomologacao;
    int FcStat = 0, FcUF = 0;
    TDateTime FdhRecbto;
};

// Sends the component's event batch: each event signed on its own, the batch checked against
// its schema (a violation is sent anyway, its text left in Msg), and each registered event
// filed as "<Id digits>-procEventoNFe.xml". The request and its files live in the event folder.
class TNFeEnvEvento : public TNFeWebService {
public:
    TNFeEnvEvento(REVAzAZa& AOwner, TEventoNFe& AEvento);

    QString ClassName() const override { return QStringLiteral("TNFeEnvEvento"); }
    void Clear() override;

    int idLote = 0;
    int cStat() const { return FcStat; }
    QString xMotivo() const { return FxMotivo; }
    TfisTipoAmbiente TpAmb() const { return FTpAmb; }
    const TRetEventoNFe& EventoRetorno() const { return *FEventoRetorno; }
    // The request the service sends.
    TEventoNFe& Evento() const { return FEvento; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void MontarDadosIntegrador() override;
    void DefinirDadosMsg() override;
    void GravarMsgEnvio() override;
    bool TratarResposta() override;
    void GravarMsgRetorno() override;
    QString MontarMsgLog() override;
    QString MontarPrefixoArquivo() override;

private:
    QString PastaEvento(const QString& cnpj) const;
    void Gravar(const QString& sufixo, const QString& dados, const QString& envelope);

    TEventoNFe& FEvento;
    int FcStat = 0;
    QString FxMotivo, FCNPJ;
    TfisTipoAmbiente FTpAmb = taHomologacao;
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
};

// The taxpayer registry of a state, by CNPJ, CPF or state registration (one of them).
class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(REVAzAZa& AOwner);

    QString ClassName() const override { return QStringLiteral("TNFeConsultaCadastro"); }
    void Clear() override;

    QString versao() const { return Fversao; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    QString xMotivo() const { return FxMotivo; }
    TDateTime DhCons() const { return FdhCons; }
    int cUF() const { return FcUF; }
    const TRetConsCad& RetConsCad() const { return *FRetConsCad; }

    QString UF;
    QString IE() const { return FIE; }
    QString CNPJ() const { return FCNPJ; }
    QString CPF() const { return FCPF; }
    // A non-empty value empties the other two identifications.
    void SetIE(const QString& v);
    void SetCNPJ(const QString& v);
    void SetCPF(const QString& v);

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    QString MontarUFSoap() override;
    void DefinirDadosMsg() override;
    void MontarDadosIntegrador() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    void ConcluirServico() override;

private:
    bool MatoGrosso4() const;

    QString FOldBodyElement, Fversao, FverAplic, FxMotivo, FIE, FCNPJ, FCPF;
    int FcStat = 0, FcUF = 0;
    TDateTime FdhCons;
    std::unique_ptr<TRetConsCad> FRetConsCad;
};

class TNFeConsNFeDest : public TNFeWebService {
public:
    explicit TNFeConsNFeDest(REVAzAZa& AOwner);

    QString ClassName() const override { return QStringLiteral("TNFeConsNFeDest"); }
    void Clear() override;

    QString CNPJ;
    TfisIndicadorNFe indNFe = inTodas;
    TfisIndicadorEmissor indEmi = ieTodos;
    QString ultNSU;
    const TRetConsNFeDest& retConsNFeDest() const { return *FretConsNFeDest; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarMsgErro(const std::exception& E) override;

private:
    std::unique_ptr<TRetConsNFeDest> FretConsNFeDest;
};

// Downloads up to ten notes addressed to the company; every document that comes back with
// 140 is saved as "<key>-nfe.xml" in the download folder. A key that is not 44 digits never
// names a file: the document stays unsaved and Msg names the key.
class TNFeDownloadNFe : public TNFeWebService {
public:
    TNFeDownloadNFe(REVAzAZa& AOwner, TDownloadNFe& ADownload);

    QString ClassName() const override { return QStringLiteral("TNFeDownloadNFe"); }
    void Clear() override;

    QString CNPJ;
    const TRetDownloadNFe& retDownloadNFe() const { return *FretDownloadNFe; }
    // The request the service sends.
    TDownloadNFe& Download() const { return FDownload; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarMsgErro(const std::exception& E) override;

private:
    TDownloadNFe& FDownload;
    std::unique_ptr<TRetDownloadNFe> FretDownloadNFe;
};

// Consults, creates or revokes the consumer security code (CSC) of NFC-e. The code is a
// secret shared with the tax authority: the saved copies of the request and the reply carry
// it as asterisks.
class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(REVAzAZa& AOwner);

    QString ClassName() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
    void Clear() override;

    QString RaizCNPJ;
    TfisIndOperacao indOP = ioConsultaCSC;
    int idCsc = 0;
    QString codigoCsc;
    const TRetAdmCSCNFCe& retAdmCSCNFCe() const { return *FretAdmCSCNFCe; }

    // The text with every codigoCsc value (plain or entity-escaped) as asterisks.
    static QString OcultarCodigoCsc(const QString& texto);

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void GravarMsgEnvio() override;
    void GravarMsgRetorno() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarMsgErro(const std::exception& E) override;

private:
    std::unique_ptr<TRetAdmCSCNFCe> FretAdmCSCNFCe;
};

// The documents addressed to the company from the national environment: after an NSU, one
// NSU or one access key. Each document of the reply is named and, as the settings ask, saved
// before the reply's status is looked at. Names come only from 44-digit keys and digits; a
// document whose key is anything else is listed in Msg and not saved.
class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(REVAzAZa& AOwner);

    QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }
    void Clear() override;

    int cUFAutor = 0;
    QString CNPJCPF, ultNSU, NSU, chNFe;
    QString NomeArq() const { return FNomeArq; }
    const QStringList& ListaArqs() const { return FlistaArqs; }
    const TRetDistDFeInt& retDistDFeInt() const { return *FretDistDFeInt; }

    // The file name of a document ("" for a schema without one, or a key that is not 44
    // digits, which `recusada` then holds).
    static QString NomeDocumento(const RetDistDFeInt::TdocZipCollectionItem& item, QString* recusada = nullptr);

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString MontarMsgLog() override;
    QString MontarMsgErro(const std::exception& E) override;

private:
    QString FNomeArq;
    QStringList FlistaArqs;
    std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};

// Sends a message the caller prepared to the URL and action the caller gives; RetWS holds
// the content of the reply's SOAP body. Nothing is saved.
class TNFeEnvioWebService : public TNFeWebService {
public:
    explicit TNFeEnvioWebService(REVAzAZa& AOwner);

    QString ClassName() const override { return QStringLiteral("TNFeEnvioWebService"); }
    void Clear() override;

    QString XMLEnvio, URLEnvio, SoapActionEnvio;
    QString Versao() const { return FVersao; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    QString GerarVersaoDadosSoap() override;
    bool TratarResposta() override;
    void GravarMsgEnvio() override {}
    void GravarMsgRetorno() override {}

private:
    QString FVersao;
};

// Holds one object of every service for the component's lifetime, created in this order:
// status, sending, receipt polling, receipt and query on the component's notes; voiding,
// registry; events on the component's event request; recipient notes; download on the
// download holder's request; CSC, distribution and the generic envelope.
class TWebServices {
public:
    explicit TWebServices(REVAzAZa& AOwner);

    TNFeStatusServico& StatusServico() { return FStatusServico; }
    TNFeRecepcao& Enviar() { return FEnviar; }
    TNFeRetRecepcao& Retorno() { return FRetorno; }
    TNFeRecibo& Recibo() { return FRecibo; }
    TNFeConsulta& Consulta() { return FConsulta; }
    TNFeInutilizacao& Inutilizacao() { return FInutilizacao; }
    TNFeEnvEvento& EnvEvento() { return FEnvEvento; }
    TNFeConsultaCadastro& ConsultaCadastro() { return FConsultaCadastro; }
    TNFeConsNFeDest& ConsNFeDest() { return FConsNFeDest; }
    TNFeDownloadNFe& DownloadNFe() { return FDownloadNFe; }
    TAdministrarCSCNFCe& AdministrarCSCNFCe() { return FAdministrarCSCNFCe; }
    TDistribuicaoDFe& DistribuicaoDFe() { return FDistribuicaoDFe; }
    TNFeEnvioWebService& EnvioWebService() { return FEnvioWebService; }
    REVAzAZa& VIVaVEd() const { return FOwner; }

    // Sends the batch and, unless the synchronous answer settled it, polls its receipt; a
    // failure of either raises with the service's Msg.
    bool Envia(const QString& ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(qint64 ALote, bool ASincrono = false, bool AZipado = false);
    // Voids the range; "CNPJ: <digits>, inválido." for a CNPJ that is none, the service's Msg
    // when it fails (both through GerarException). True only when the range was voided, so a
    // caller whose log takes the messages still learns the outcome.
    bool Inutiliza(const QString& ACNPJ, const QString& AJustificativa, int Ano, int Modelo, int Serie,
                   int NumeroInicial, int NumeroFinal);

private:
    REVAzAZa& FOwner;
    TNFeStatusServico FStatusServico;
    TNFeRecepcao FEnviar;
    TNFeRetRecepcao FRetorno;
    TNFeRecibo FRecibo;
    TNFeConsulta FConsulta;
    TNFeInutilizacao FInutilizacao;
    TNFeConsultaCadastro FConsultaCadastro;
    TNFeEnvEvento FEnvEvento;
    TNFeConsNFeDest FConsNFeDest;
    TNFeDownloadNFe FDownloadNFe;
    TAdministrarCSCNFCe FAdministrarCSCNFCe;
    TDistribuicaoDFe FDistribuicaoDFe;
    TNFeEnvioWebService FEnvioWebService;
};
