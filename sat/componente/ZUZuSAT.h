// The SAT component: the program's one way to a SAT fiscal device. It owns the CF-e being sold
// (CFe), the cancellation being prepared (CFeCanc), the two settings objects, the network
// settings (Rede), the reply and the operational status, and the device object that carries
// the commands (a maker's library model or the fiscal-integrator model).
//
// Every SAT command runs inside one command frame: a fresh session number, the busy flag, a log
// line before and after, the decoding and parsing of the reply, the check that the reply is the
// session's, and the recovery of a lost reply by asking the device for that session. The
// component stores the XML it sends and receives, decodes the CF-e the device returns for sales
// and cancellations, builds a cancellation from a sale, prints through a linked receipt
// component and e-mails a CF-e through a linked mail component.
//
// The receipt, the mail component and the integrator are links: the component owns none of
// them, and a link empties when the other side is destroyed.
//
// Activation codes, new codes and the network settings' passwords never reach the log, an error
// text or a file name.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/ZUZuMail.h"
#include "nfe/transmission/ZUZuIntegrador.h"
#include "sat/ZUZuSATClass.h"
#include "sat/CFe.h"
#include "sat/CFeCanc.h"
#include "sat/Rede.h"
#include "sat/componente/ZUZuSATExtratoClass.h"

class TDFeSSL;
class TZUZuSAT;

using TZUZuSATGetChave = std::function<void(QByteArray& Chave)>;
using TZUZuSATGetNumeroSessao = std::function<void(int& NumeroSessao)>;
using TZUZuSATEvento = std::function<void(QString& ARetorno)>;
using TZUZuSATEventoDados = std::function<void(const QString& ADados, QString& ARetorno)>;
using TZUZuSATMensagem = std::function<void(int ACod, const QString& AMensagem)>;
using TZUZuSATCalcPathEvent = std::function<void(QString& APath, const QString& ACNPJ, TDateTime AData)>;
using TNotifyEvent = std::function<void()>;

class TZUZuSAT : public QObject, public IZUZuSATDono {
public:
    explicit TZUZuSAT(QObject* parent = nullptr);
    ~TZUZuSAT() override;

    // ---- settings
    TZUZuSATModelo Modelo() const { return FModelo; }
    // Replaces the device object (ArqLOG kept); refused while initialised, and for the
    // integrator model without a linked integrator.
    void SetModelo(TZUZuSATModelo AValue);
    QString NomeDLL() const override { return FNomeDLL; }
    // Trimmed; a value without a file part gets "SAT.DLL" (after a closing "\" on a folder).
    void SetNomeDLL(const QString& AValue);
    QString ArqLOG;
    bool ValidarNumeroSessaoResposta = false;
    std::int32_t NumeroTentativasValidarSessao = 1;
    TZUZuSATConfig& Config() override { return FConfig; }
    TZUZuSATConfigArquivos& ConfigArquivos() { return FConfigArquivos; }
    TRede& Rede() { return FRede; }
    QString About() const { return QStringLiteral("ZUZuSAT Ver: 0.2.0"); }

    // ---- links
    TZUZuSATExtratoClass* Extrato() const { return FExtrato.data(); }
    void SetExtrato(TZUZuSATExtratoClass* AValue);
    TZUZuMail* MAIL() const { return FMAIL.data(); }
    void SetMAIL(TZUZuMail* AValue) { FMAIL = AValue; }
    TZUZuIntegrador* Integrador() const { return FIntegrador.data(); }
    void SetIntegrador(TZUZuIntegrador* AValue) { FIntegrador = AValue; }

    // ---- events
    TZUZuGravarLog OnGravarLog;
    TZUZuSATGetChave OnGetcodigoDeAtivacao;
    TZUZuSATGetChave OnGetsignAC;
    TZUZuSATGetNumeroSessao OnGetNumeroSessao;
    TNotifyEvent OnAguardandoRespostaChange;
    TZUZuSATEventoDados OnEnviarDadosVenda, OnCancelarUltimaVenda, OnConsultarNumeroSessao;
    TZUZuSATEvento OnConsultaStatusOperacional, OnExtrairLogs, OnConsultarSAT;
    TZUZuSATMensagem OnMensagemSEFAZ;
    TZUZuSATCalcPathEvent OnCalcPathEvento;

    // The random source of the session numbers: from 0 to 999998 (tests replace it).
    std::function<int()> Aleatorio;

    // ---- state
    TZUZuSATClass& SAT() { return *FSAT; }
    TDFeSSL& SSL() { return *FSSL; }
    bool Inicializado() const { return FInicializado; }
    void SetInicializado(bool AValue);
    QString ModeloStr() const { return FSAT->ModeloStr(); }
    int numeroSessao() const { return FnumeroSessao; }
    QByteArray codigoDeAtivacao();
    QByteArray signAC();
    const QString& RespostaComando() const { return FRespostaComando; }
    bool AguardandoResposta() const { return FAguardandoResposta; }
    TCFe& CFe() { return FCFe; }
    TCFeCanc& CFeCanc() { return FCFeCanc; }
    TZUZuSATStatus& Status() { return FStatus; }
    TZUZuSATResposta& Resposta() { return FResposta; }
    QString PrefixoCFe() const override { return FPrefixoCFe; }

    // ---- lifecycle
    void Inicializar();
    void DesInicializar();

    // ---- the command frame
    void IniciaComando();
    // `conferirSessao` false for an exchange whose reply is no device reply (the integrator's
    // payment-validator XML, matched by its own identifier): no session rule applies to it.
    QString FinalizaComando(const QString& AResult, bool conferirSessao = true);
    void DoLog(const QString& AString);
    // The running command and its arguments, for the log (the integrator model names its own).
    void SetComandoLog(const QString& v) { fsComandoLog = v; }

    // ---- the SAT commands: each returns the decoded reply (RespostaComando)
    QString AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs);
    QString AtivarSAT(std::int32_t subComando, const QByteArray& CNPJ, std::int32_t cUF);
    QString AtualizarSoftwareSAT();
    QString BloquearSAT();
    QString CancelarUltimaVenda();
    QString CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento);
    QString ComunicarCertificadoICPBRASIL(const QByteArray& certificado);
    QString ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao = QByteArray());
    QString ConsultarNumeroSessao(std::int32_t cNumeroDeSessao);
    QString ConsultarSAT();
    QString ConsultarStatusOperacional();
    QString DesbloquearSAT();
    QString EnviarDadosVenda();
    QString EnviarDadosVenda(const QByteArray& dadosVenda);
    void ExtrairLogs(const QString& NomeArquivo);
    void ExtrairLogs(QStringList& AStringList);
    void ExtrairLogs(QIODevice* AStream);
    QString TesteFimAFim(const QByteArray& dadosVenda);
    QString TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, std::int32_t opcao,
                                   const QByteArray& novoCodigo);

    // ---- CF-e operations
    void InicializaCFe(TCFe* ACFe = nullptr);
    void CFe2CFeCanc();
    bool ValidarDadosVenda(const QByteArray& dadosVenda, QString& msgErro);
    double VerificarVersaoSAT(double VersaoLayout = 0);
    void DecodificaRetorno6000();
    void DecodificaRetorno7000();
    QString CalcCFeNomeArq(const QString& Pasta, const QString& NomeArquivo = QString(), const QString& Sufixo = QString(),
                           const QString& Extensao = QString());
    QString CalcCFeCancNomeArq(const QString& Pasta, const QString& NomeArquivo = QString(), const QString& Sufixo = QString(),
                               const QString& Extensao = QString());
    QString GetNomeModeloCFe() const { return FPrefixoCFe; }

    // ---- printing and e-mail
    void ImprimirExtrato();
    void ImprimirExtratoResumido();
    void ImprimirExtratoCancelamento();
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QString& NomeArq, const QStringList* sMensagem,
                     const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamCFe);
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr);

    // ---- what the device object and the settings read
    QByteArray CodigoDeAtivacao() override { return codigoDeAtivacao(); }
    int NumeroSessao() const override { return FnumeroSessao; }
    bool TemOnCalcPath() const override { return bool(OnCalcPathEvento); }
    void OnCalcPath(QString& APath, const QString& ACNPJ, TDateTime AData) override { OnCalcPathEvento(APath, ACNPJ, AData); }
    void XmlSignLibAlterada(TSSLXmlSignLib lib) override;

private:
    // Runs one command: the frame opened, the reply asked, the frame closed also when asking
    // fails.
    QString Executa(const QString& log, const std::function<QString()>& pedir);
    void SetAguardandoResposta(bool v);
    QByteArray ParaUtf8(const QByteArray& xml) const;
    QString Campo(int i) const;
    void GravaEnvio(const QString& caminho, const QByteArray& xml, const QString& rotulo);
    std::unique_ptr<TZUZuSATClass> CriaDispositivo(TZUZuSATModelo m);

    TZUZuSATConfig FConfig{this};
    TZUZuSATConfigArquivos FConfigArquivos{this};
    std::unique_ptr<TDFeSSL> FSSL;
    TRede FRede;
    TCFe FCFe;
    TCFeCanc FCFeCanc;
    TZUZuSATResposta FResposta;
    TZUZuSATStatus FStatus;
    std::unique_ptr<TZUZuSATClass> FSAT;

    QPointer<TZUZuSATExtratoClass> FExtrato;
    QPointer<TZUZuMail> FMAIL;
    QPointer<TZUZuIntegrador> FIntegrador;

    TZUZuSATModelo FModelo = satNenhum;
    QString FNomeDLL;
    bool FInicializado = false;
    bool FAguardandoResposta = false;
    int FnumeroSessao = 0;
    QString FRespostaComando;
    QString FPrefixoCFe = QStringLiteral("CFe");

    QString fsComandoLog;
    int fsErrosSessaoCount = 0;
    int fsSessaoAVerificar = 0;
};
