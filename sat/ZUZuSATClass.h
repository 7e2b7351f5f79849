// The SAT device model: the device object every model derives from (the maker's library
// models, the fiscal-integrator model), the SAT component's two settings objects with the rule
// of the folders its files go to, the parsed reply of the last command and the parsed
// operational status with its text converters.
//
// The device object and the settings read a few values of the SAT component that owns them
// through IZUZuSATDono; the component implements it (tests, a small one of their own).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "nfe/model/Conversao.h"
#include "nfe/transmission/ZUZuDFeSSLTipos.h"
#include "platform/BibliotecaDinamica.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

enum TZUZuSATModelo { satNenhum, satDinamico_cdecl, satDinamico_stdcall, mfe_Integrador_XML };
enum TZUZuSATStatusLan { lanCONECTADO, lanNAO_CONECTADO };
enum TZUZuSATNivelBateria { batALTO, batMEDIO, batBAIXO };
// The device may report a state by its number: any number is held as it came (its text is
// then empty), so the type has a fixed underlying integer.
enum TZUZuSATEstadoOperacao : std::int32_t {
    opDESBLOQUEADO,
    opBLOQUEIO_SEFAZ,
    opBLOQUEIO_CONTRIBUINTE,
    opBLOQUEIO_AUTONOMO,
    opBLOQUEIO_DESATIVACAO
};

// Every failure of the SAT device model, its library binding and its component.
class EZUZuSATErro : public EKorva {
public:
    explicit EZUZuSATErro(const QString& message) : EKorva(message) {}
};

class TZUZuSATConfig;

// What the device object, the settings and the folder rule read of the SAT component.
class IZUZuSATDono {
public:
    virtual ~IZUZuSATDono() = default;
    // The maker's library: a bare name (the library search) or a path.
    virtual QString NomeDLL() const = 0;
    // The activation code the component's handler gives now (asked anew for every command);
    // empty without a handler.
    virtual QByteArray CodigoDeAtivacao() = 0;
    // The session number drawn for the command about to run.
    virtual int NumeroSessao() const = 0;
    virtual TZUZuSATConfig& Config() = 0;
    // Whether the component is being laid out in a designer (the folders are then not filled in).
    virtual bool EmDesenho() const { return false; }
    // The model name used as a folder level ("CFe").
    virtual QString PrefixoCFe() const { return QStringLiteral("CFe"); }
    // The component's folder hook: whether one is set, and the call that may change the folder.
    virtual bool TemOnCalcPath() const { return false; }
    virtual void OnCalcPath(QString& /*APath*/, const QString& /*ACNPJ*/, TDateTime /*AData*/) {}
    // The XML library chosen for validation, passed on to the component's signing object.
    virtual void XmlSignLibAlterada(TSSLXmlSignLib /*lib*/) {}
};

// The device object. The base (model satNenhum) implements no command.
class TZUZuSATClass {
public:
    explicit TZUZuSATClass(IZUZuSATDono* AOwner);
    TZUZuSATClass(const TZUZuSATClass&) = delete;
    TZUZuSATClass& operator=(const TZUZuSATClass&) = delete;
    virtual ~TZUZuSATClass();

    QString ModeloStr() const { return GetModeloStr(); }

    virtual void LoadDLLFunctions();
    // Closes the library this object opened (once); derived models then empty their pointers.
    virtual void ReleaseDLLFunctions();
    virtual void Inicializar();
    virtual void DesInicializar();

    // The fifteen commands; each returns the device's reply. Text arguments are 8-bit text.
    virtual QString AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs);
    virtual QString AtivarSAT(std::int32_t subComando, const QByteArray& CNPJ, std::int32_t cUF);
    virtual QString AtualizarSoftwareSAT();
    virtual QString BloquearSAT();
    virtual QString CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento);
    virtual QString ComunicarCertificadoICPBRASIL(const QByteArray& certificado);
    virtual QString ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao);
    virtual QString ConsultarNumeroSessao(std::int32_t cNumeroDeSessao);
    virtual QString ConsultarSAT();
    virtual QString ConsultarStatusOperacional();
    virtual QString DesbloquearSAT();
    virtual QString EnviarDadosVenda(const QByteArray& dadosVenda);
    virtual QString ExtrairLogs();
    virtual QString TesteFimAFim(const QByteArray& dadosVenda);
    virtual QString TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, std::int32_t opcao,
                                           const QByteArray& novoCodigo);

    // Whether this object holds its library open (tests).
    bool BibliotecaAberta() const { return FBiblioteca.Aberta(); }

protected:
    virtual QString GetModeloStr() const { return fpModeloStr; }
    // Binds one function of the library by name; a set pointer is left alone. The library is
    // opened at the first bind and stays open until ReleaseDLLFunctions.
    virtual void BindDLLFunction(const QString& FuncName, void*& FuncPointer);
    template <class F>
    void Bind(const char* nome, F*& ponteiro)
    {
        void* p = reinterpret_cast<void*>(ponteiro);
        try {
            BindDLLFunction(QString::fromLatin1(nome), p);
        } catch (...) {
            ponteiro = nullptr;
            throw;
        }
        ponteiro = reinterpret_cast<F*>(p);
    }

    QString NomeDLL() const { return fpOwner->NomeDLL(); }
    QByteArray codigoDeAtivacao() { return fpOwner->CodigoDeAtivacao(); }
    int numeroSessao() const { return fpOwner->NumeroSessao(); }
    [[noreturn]] void RaiseNotImplemented(const QString& NomeProcedure) const;

    IZUZuSATDono* fpOwner;
    QString fpModeloStr = QStringLiteral("Não Definido");

private:
    TBibliotecaDinamica FBiblioteca;
};

// The data put into every new CF-e, the environment, the replies' code page, validation.
class TZUZuSATConfig {
public:
    explicit TZUZuSATConfig(IZUZuSATDono* AOwner);

    double infCFe_versaoDadosEnt = 0.07;
    QString ide_CNPJ;  // the software house
    std::int32_t ide_numeroCaixa = 0;
    TfisTipoAmbiente ide_tpAmb = taHomologacao;
    QString emit_CNPJ, emit_IE, emit_IM;
    TfisRegTrib emit_cRegTrib = RTSimplesNacional;
    TfisRegTribISSQN emit_cRegTribISSQN = RTISSMicroempresaMunicipal;
    TfisindRatISSQN emit_indRatISSQN = irSim;
    // Code page the library's replies are read in; 0 is the system's 8-bit page, 65001 UTF-8.
    std::uint16_t PaginaDeCodigo = 0;
    QString ArqSchema;

    bool EhUTF8() const { return PaginaDeCodigo == 65001; }
    // True sets 65001; false sets 0 only when it was 65001.
    void SetEhUTF8(bool v);
    TSSLXmlSignLib XmlSignLib() const { return FXmlSignLib; }
    void SetXmlSignLib(TSSLXmlSignLib v);

    void Clear();

private:
    IZUZuSATDono* FOwner;
    TSSLXmlSignLib FXmlSignLib = xsNone;
};

// Whether and where the CF-e and the sent XML are stored, and how their folders are built.
class TZUZuSATConfigArquivos {
public:
    explicit TZUZuSATConfigArquivos(IZUZuSATDono* AOwner);

    bool SalvarCFe = false;
    bool SalvarCFeCanc = false;
    bool SalvarEnvio = false;
    bool SepararPorCNPJ = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    QString PrefixoArqCFe = QStringLiteral("AD");
    QString PrefixoArqCFeCanc = QStringLiteral("ADC");

    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool v);  // false also clears SepararPorDia
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool v);  // true also sets SepararPorMes

    // Stored trimmed and without a trailing "/" or "\"; an empty one reads as the program's
    // folder followed by "Vendas", "Cancelamentos" or "Enviado" (and keeps it).
    QString PastaCFeVenda();
    QString PastaCFeCancelamento();
    QString PastaEnvio();
    void SetPastaCFeVenda(const QString& v);
    void SetPastaCFeCancelamento(const QString& v);
    void SetPastaEnvio(const QString& v);

    // The folder a file of that issuer and date goes to, with its closing "/". Not created here.
    QString CalcPath(const QString& APath, const QString& CNPJ, TDateTime Data);

    void Clear();

private:
    QString Pasta(QString& campo, const char* padrao);
    IZUZuSATDono* FOwner;
    bool FSepararPorMes = false;
    bool FSepararPorDia = false;
    QString FPastaCFeVenda, FPastaCFeCancelamento, FPastaEnvio;
};

// The reply of the last command, split at "|".
class TZUZuSATResposta {
public:
    int numeroSessao() const { return FnumeroSessao; }
    int codigoDeRetorno() const { return FcodigoDeRetorno; }
    int codigoDeErro() const { return FcodigoDeErro; }
    const QString& mensagemRetorno() const { return FmensagemRetorno; }
    int codigoSEFAZ() const { return FcodigoSEFAZ; }
    const QString& mensagemSEFAZ() const { return FmensagemSEFAZ; }
    const QStringList& RetornoLst() const { return FRetornoLst; }
    const QString& RetornoStr() const { return FRetornoStr; }
    // Parses the reply; a reply that does not parse leaves zeros and empty texts, never fails.
    void SetRetornoStr(const QString& AValue);
    void Clear();

private:
    int FnumeroSessao = 0, FcodigoDeRetorno = 0, FcodigoDeErro = 0, FcodigoSEFAZ = 0;
    QString FmensagemRetorno, FmensagemSEFAZ, FRetornoStr;
    QStringList FRetornoLst;
};

class TRede;

// The operational status the device reports (return code 10000).
class TZUZuSATStatus {
public:
    TZUZuSATStatus() { Clear(); }

    QString NSERIE, LAN_MAC;
    TZUZuSATStatusLan STATUS_LAN = lanCONECTADO;
    TZUZuSATNivelBateria NIVEL_BATERIA = batALTO;
    QString MT_TOTAL, MT_USADA;
    TDateTime DH_ATUAL;
    QString VER_SB, VER_LAYOUT, ULTIMO_CFe, LISTA_INICIAL, LISTA_FINAL;
    TDateTime DH_CFe, DH_ULTIMA, CERT_EMISSAO, CERT_VENCIMENTO;
    TZUZuSATEstadoOperacao ESTADO_OPERACAO = opDESBLOQUEADO;

    void Clear();

    static QString StatusLanToStr(TZUZuSATStatusLan v);
    static TZUZuSATStatusLan StrToStatusLan(bool& ok, const QString& s);
    static QString NivelBateriaToStr(TZUZuSATNivelBateria v);
    static TZUZuSATNivelBateria StrToNivelBateria(bool& ok, const QString& s);
    // A value outside the list gives "".
    static QString EstadoOperacaoToStr(TZUZuSATEstadoOperacao v);
    static TZUZuSATEstadoOperacao StrToEstadoOperacao(bool& ok, const QString& s);
};

// The status reply's layout: the network fields into `rede` (its LAN type through its code),
// then `status`, cleared, field by field. A reply of 28 fields or more carries LISTA_FINAL.
void LerStatusOperacional(const QStringList& campos, TRede& rede, TZUZuSATStatus& status);
// A reply's date-time field: 14 digits, year first; 0 when they make no date-time.
TDateTime LerDataHoraSAT(const QString& campo);
