// The base of the fiscal-document components (the NF-e component derives from it). It owns
// the settings and the signing and transport facade, keeps the web-service parameter table in
// memory and looks up addresses and versions in it, finds the layout's schema files, and
// offers every call of the fiscal layer the same services: saving XML files, logging through
// OnGerarLog, raising the layer's exception, and sending e-mail through a linked mail
// component. A linked mail component or fiscal integrator is forgotten when it is destroyed.
//
// Parameter table: sections "<model>_<UF>_<H|P>" with keys "<service>_<version>" (the
// address), "WSDL" and "SoapAction" naming sections that hold the service's namespace and
// action under the same keys, and "Usar" naming the section that serves what this one lacks.
// A look-up falls back to the best lower version, then to the bare service key, then follows
// "Usar"; only an exhausted or circular chain raises.
//
// Schema files: "<schema>_v<version>.xsd" (or "<schema>.xsd") in Arquivos.PathSchemas.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "nfe/model/Conversao.h"
#include "nfe/transmission/ZUZuDFeConfiguracoes.h"
#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuDFeSSL.h"
#include "platform/ZUZuMail.h"
#include "nfe/transmission/ZUZuIntegrador.h"

class QIODevice;

// True when the first 50 characters of the XML, in lower case, hold encoding="utf-8".
bool XmlDeclaraUTF8(const QString& xml);

// Takes the place of the HTTP transport.
using TZUZuDFeOnTransmit = std::function<void(const QString& Dados, const QString& URL, const QString& SoapAction,
                                              const QString& MimeType, QString& Resposta, int& HTTPResultCode,
                                              int& InternalErrorCode)>;
// Consulted when a transmission fails: Retentar sends again, Tratado ends the call quietly.
using TZUZuDFeOnTransmitError = std::function<void(int HttpError, int InternalError, const QString& URL,
                                                   const QString& DadosEnviados, const QString& SoapAction,
                                                   bool& Retentar, bool& Tratado)>;
// Receives each log line; a handler that sets Tratado has dealt with it (an error line is then
// not raised).
using TZUZuGravarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;
using TZUZuNotifyEvent = std::function<void(QObject* Sender)>;

// The parameter table in memory: sections and keys found without regard to case, keys in the
// order of the text, values trimmed.
class TParamsIni {
public:
    void SetStrings(const QStringList& linhas);
    void Clear() { FSecoes.clear(); }
    bool SectionExists(const QString& secao) const;
    QString ReadString(const QString& secao, const QString& chave, const QString& def = QString()) const;
    // The keys of the section, in order.
    QStringList ReadSection(const QString& secao) const;

private:
    struct Secao {
        QString nome;
        std::vector<std::pair<QString, QString>> chaves;
    };
    const Secao* Acha(const QString& secao) const;
    std::vector<Secao> FSecoes;
};

class TZUZuDFe : public QObject, public TZUZuDFeDono {
public:
    explicit TZUZuDFe(QObject* AOwner = nullptr);
    ~TZUZuDFe() override;

    // ---- Owned parts
    TDFeSSL& SSL() override { return *FSSL; }
    const TDFeSSL& SSL() const { return *FSSL; }
    // Made on first use by CriarConfiguracoes, then handed to the facade.
    TConfiguracoes& Configuracoes() const;

    // ---- Links (not owned; forgotten when the linked component is destroyed)
    TZUZuMail* MAIL() const { return FMAIL.data(); }
    void SetMAIL(TZUZuMail* AValue) { FMAIL = AValue; }
    TZUZuIntegrador* Integrador() const { return FIntegrador.data(); }
    void SetIntegrador(TZUZuIntegrador* AValue) { FIntegrador = AValue; }

    // ---- Events
    TZUZuDFeOnTransmit OnTransmit;
    TZUZuDFeOnTransmitError OnTransmitError;
    TZUZuNotifyEvent OnStatusChange;
    TZUZuGravarLog OnGerarLog;
    TDFeSSLAntesDeAssinar OnAntesDeAssinar() const { return FSSL->AntesDeAssinar; }
    void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar v) { FSSL->AntesDeAssinar = std::move(v); }

    QString About() const { return GetAbout(); }

    // ---- Log and errors
    // Tratado false; a non-empty line goes to OnGerarLog when it is set.
    void FazerLog(const QString& Msg, bool& Tratado);
    // "ERRO: " + the text (Msg, and CR LF with E's message when given) goes to the log; unless
    // the handler marks it handled, EZUZuDFeException with the text is raised.
    void GerarException(const QString& Msg, const std::exception* E = nullptr);

    // ---- Files
    // Writes the XML as UTF-8 (with a declaration unless its first 50 characters declare
    // UTF-8) into the folder of NomeArquivo, else aPath, else Arquivos.PathSalvar, creating
    // the folder. The folder never comes from the content. Errors go through GerarException
    // ("Erro ao salvar."); false when the log handler took care of one. Texts are Unicode in
    // the program, so ConteudoEhUTF8 only documents the caller's knowledge.
    bool Gravar(const QString& NomeArquivo, const QString& ConteudoXML, const QString& aPath = QString(),
                bool ConteudoEhUTF8 = false);

    // ---- E-mail
    // Through MAIL ("Componente ZUZuMail não associado" without one): one recipient, the
    // subject, the body (and the same without markup as the plain body), the stream attached
    // as NomeArq, then the files, copy recipients and reply-to addresses one per line.
    virtual void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                             const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                             QIODevice* StreamNFe = nullptr, const QString& NomeArq = QString(),
                             const QStringList* sReplyTo = nullptr);

    // ---- Parameter table
    // Loads WebServices.Params (read first by WebServices.LerParams when empty) into memory;
    // with ApenasUmaVez nothing happens once loaded.
    virtual void CarregarParamsIni(bool ApenasUmaVez = false);
    // One section: the key of the service at Versao, else the best version not above it,
    // else the bare key. Versao becomes the version found (0: the bare key or nothing).
    void LerServicoChaveDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao, QString& URL);
    void LerDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao, QString& Servico);
    // The section of model, state and environment, following "Usar"; Versao becomes the
    // version found there, narrowed by the schema files of the service.
    void LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TfisTipoAmbiente TipoAmbiente,
                            const QString& NomeServico, double& Versao, QString& URL);
    void LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TfisTipoAmbiente TipoAmbiente,
                            const QString& NomeServico, double& Versao, QString& URL, QString& Servico,
                            QString& SoapAction);
    virtual double LerVersaoDeParams(const QString& ModeloDFe, const QString& UF, TfisTipoAmbiente TipoAmbiente,
                                     const QString& NomeServico, double VersaoBase);
    virtual QString LerURLDeParams(const QString& ModeloDFe, const QString& UF, TfisTipoAmbiente TipoAmbiente,
                                   const QString& NomeServico, double VersaoBase);

    // ---- Schemas
    virtual QString ServicoParaNomeSchema(const QString& NomeServico) const;
    // The text between the first "_v" and the following ".xsd"; empty without "_v".
    virtual QString VersaoDoArqSchema(const QString& NomeArquivo) const;
    // "4.00"; empty for 0 or less.
    virtual QString VersaoSchemaParaTexto(double Versao) const;
    // 0 when the text is not a number.
    virtual double TextoParaVersaoSchema(const QString& Texto) const;
    // The schema file of the name at Versao, else of the best version not above it; Versao
    // becomes the version found (0: none). EZUZuDFeException "Nenhum arquivo de Schema
    // encontrado na pasta: " when the folder holds no *.xsd.
    virtual QString ProcurarArqSchema(const QString& NomeSchema, double& Versao);

    QString GetNomeModeloDFe() const override { return QString(); }
    virtual QString GetNameSpaceURI() const { return QString(); }

protected:
    virtual QString GetAbout() const { return QStringLiteral("ZUZuDFe Ver: 0.1.0a"); }
    virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();
    // Hands the settings' facade values to SSL.
    void PassarConfiguracoesAoSSL() const;

private:
    std::unique_ptr<TDFeSSL> FSSL;
    mutable std::unique_ptr<TConfiguracoes> FConfiguracoes;
    QPointer<TZUZuMail> FMAIL;
    QPointer<TZUZuIntegrador> FIntegrador;
    QStringList FListaDeArquivosXSD;
    QString FPathDeArquivosXSD;
    TParamsIni FParamsIni;
    bool FParamsCarregados = false;
    const QString FSeparadorVersao = QStringLiteral("_v");
};
