// The settings of a fiscal-document component: four parts, Geral (behaviour and the choice of
// the facade's back ends), WebServices (state, environment, proxy, retries, time-outs, the
// web-service parameter lines), Certificados (which certificate signs and authenticates) and
// Arquivos (folders and the sub-folder scheme). Setters that concern the signing and
// transport facade hand the value on to the owner's TDFeSSL at once. The settings can be
// written to and read from an INI file; the secrets (certificate password, proxy password,
// PFX bytes) go there only protected by platform/SecretBox, and an older clear value still
// reads.
//
// The web-service parameter table: INI text, one section per model, state and environment
// ("NFe_SP_P"), keys of service and version ("NfeStatusServico_4.00"), "Usar" lines naming the
// section that serves what a section lacks. Built into the program as the resource named
// WebServices.ResourceName (":/dfe/ZUZuNFeServicos.ini" for NF-e); an installation's file
// Arquivos.IniServicos, when it exists, replaces it whole.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/Conversao.h"
#include "nfe/transmission/ZUZuDFeSSL.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"

class TConfiguracoes;

// What the settings ask of the component that owns them (the fiscal-document component
// derives from it): its facade and its model name.
class TZUZuDFeDono {
public:
    virtual ~TZUZuDFeDono() = default;
    virtual TDFeSSL& SSL() = 0;
    virtual QString GetNomeModeloDFe() const = 0;
};

// ==== Geral

class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes& AConfiguracoes);
    virtual ~TGeralConf() = default;
    virtual void Assign(const TGeralConf& DeGeralConf);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);

    TSSLLib SSLLib() const { return FSSLLib; }
    // Sets the three libraries of the preset (libCustom keeps them).
    void SetSSLLib(TSSLLib v);
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib v);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib v);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib v);

    TfisTipoEmissao FormaEmissao = teNormal;
    int FormaEmissaoCodigo() const;
    bool Salvar = true;
    bool ExibirErroSchema = true;
    // The stored text when it holds one of the placeholders, else the default layout.
    QString FormatoAlerta() const;
    void SetFormatoAlerta(const QString& v) { FFormatoAlerta = v; }
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

    static const QString FormatoAlertaPadrao;

protected:
    TConfiguracoes& FConfiguracoes;

private:
    void RecalcularSSLLib();
    TSSLLib FSSLLib = libNone;
    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    bool FSuspenso = false;
    QString FFormatoAlerta;
};

// ==== WebServices

class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes& AConfiguracoes);
    virtual ~TWebServicesConf() = default;
    // The text of Arquivos.IniServicos.
    virtual void CarregarIniServicos();
    // The built-in table of ResourceName (found without regard to case).
    virtual void CarregarParamsDoRecurso();
    virtual void Assign(const TWebServicesConf& DeWebServicesConf);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);
    // The parameter file when it exists, else the built-in table, into Params.
    virtual void LerParams();

    QString UF() const { return FUF; }
    // Only one of the 27 abbreviations, exactly; anything else is ignored.
    void SetUF(const QString& v);
    int UFCodigo() const { return FUFCodigo; }
    TfisTipoAmbiente Ambiente = taHomologacao;
    int AmbienteCodigo() const;
    QString ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const QString& v);
    QString ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const QString& v);
    QString ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const QString& v);
    QString ProxyPass() const;
    void SetProxyPass(const QString& v);
    unsigned AguardarConsultaRet = 0;
    int Tentativas() const { return FTentativas; }
    // 0 or less: 5.
    void SetTentativas(int v) { FTentativas = v <= 0 ? 5 : v; }
    unsigned IntervaloTentativas() const { return FIntervaloTentativas; }
    // 1000 ms or less: 1000.
    void SetIntervaloTentativas(unsigned v) { FIntervaloTentativas = v <= 1000 ? 1000 : v; }
    bool AjustaAguardaConsultaRet = false;
    // The address text by which the status service knows the SVRS virtual authoriser, whose
    // receipt time it then corrects by an hour outside daylight-saving time. Empty: never.
    QString DominioSVRS;
    bool Salvar = false;
    bool Visualizar = false;
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int v);
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool v);
    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType v);
    // PEM file of the authorities the servers' certificates must chain to; empty: the system's.
    QString ArquivoCA() const { return FArquivoCA; }
    void SetArquivoCA(const QString& v);
    QString QuebradeLinha = QStringLiteral("|");
    TTimeZoneConf TimeZoneConf;
    QStringList Params;
    QString ResourceName = QStringLiteral("ZUZuServicos");

protected:
    TConfiguracoes& FConfiguracoes;

private:
    QString FUF = QStringLiteral("SP");
    int FUFCodigo = 35;
    QString FProxyHost, FProxyPort, FProxyUser;
    TSenhaEmbaralhada FProxyPass;
    int FTentativas = 5;
    unsigned FIntervaloTentativas = 1000;
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    TSSLType FSSLType = LT_all;
    QString FArquivoCA;
};

// ==== Certificados

class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes& AConfiguracoes);
    virtual ~TCertificadosConf();
    virtual void Assign(const TCertificadosConf& DeCertificadosConf);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);

    QString NumeroSerie() const { return FNumeroSerie; }
    // Blanks removed, upper-cased.
    void SetNumeroSerie(const QString& v);
    QString ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString& v);
    QByteArray DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray& v);
    // Kept scrambled in memory; the facade receives it in clear.
    QByteArray Senha() const;
    void SetSenha(const QByteArray& v);
    bool VerificarValidade = true;

protected:
    TConfiguracoes& FConfiguracoes;

private:
    QString FNumeroSerie, FArquivoPFX;
    QByteArray FDadosPFX;
    TSenhaEmbaralhada FSenha;
};

// ==== Arquivos

enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral };
// "(nenhum)", "CNPJ", "Modelo", "Data", "Literal".
QString TagOrdenacaoPathToStr(TTagOrdenacaoPath t);

class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes& AConfiguracoes);
    virtual ~TArquivosConf() = default;
    virtual void Assign(const TArquivosConf& DeArquivosConf);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);
    // The folder of APath (or PathSalvar) with the levels of OrdenacaoPath, created.
    virtual QString GetPath(const QString& APath, const QString& ALiteral, const QString& CNPJ = QString(),
                            TDateTime Data = TDateTime(), const QString& ModeloDescr = QString());

    // Empty (with an owner): the program's folder + "Docs"; always trimmed, with a final "/".
    QString PathSalvar() const;
    void SetPathSalvar(const QString& v) { FPathSalvar = v; }
    // Empty (with an owner): the program's folder + "Schemas"; with a final "/".
    QString PathSchemas() const;
    void SetPathSchemas(const QString& v) { FPathSchemas = v; }
    // Empty (with an owner): the program's folder + WebServices.ResourceName + ".ini".
    QString IniServicos() const;
    void SetIniServicos(const QString& v) { FIniServicos = v; }
    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return FSepararPorMes; }
    // False also turns SepararPorDia off.
    void SetSepararPorMes(bool v);
    bool SepararPorDia() const { return FSepararPorDia; }
    // True also turns SepararPorMes on.
    void SetSepararPorDia(bool v);
    std::vector<TTagOrdenacaoPath> OrdenacaoPath;

protected:
    TConfiguracoes& FConfiguracoes;

private:
    QString FPathSalvar, FPathSchemas, FIniServicos;
    bool FSepararPorMes = false, FSepararPorDia = false;
};

// ==== The settings

class TConfiguracoes {
public:
    // The owner may be none (settings on their own). A subclass that makes its own parts
    // passes criarPartes false and calls CriarPartes in its constructor.
    explicit TConfiguracoes(TZUZuDFeDono* AOwner = nullptr, bool criarPartes = true);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    virtual void Assign(const TConfiguracoes& DeConfiguracoes);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);
    // The named file's lines become WebServices.Params; EZUZuDFeException "Arquivo de Parâmetro
    // não encontrado: " + name when it does not exist.
    void LerParams(const QString& NomeArqParams);

    TGeralConf& Geral() const { return *FGeral; }
    TWebServicesConf& WebServices() const { return *FWebServices; }
    TCertificadosConf& Certificados() const { return *FCertificados; }
    TArquivosConf& Arquivos() const { return *FArquivos; }
    QString SessaoIni;
    TZUZuDFeDono* Owner() const { return FOwner; }
    // The owner's facade, or none.
    TDFeSSL* SSL() const;

protected:
    void CriarPartes();
    virtual std::unique_ptr<TGeralConf> CriarParteGeral();
    virtual std::unique_ptr<TWebServicesConf> CriarParteWebServices();
    virtual std::unique_ptr<TCertificadosConf> CriarParteCertificados();
    virtual std::unique_ptr<TArquivosConf> CriarParteArquivos();

private:
    TZUZuDFeDono* FOwner;
    std::unique_ptr<TGeralConf> FGeral;
    std::unique_ptr<TWebServicesConf> FWebServices;
    std::unique_ptr<TCertificadosConf> FCertificados;
    std::unique_ptr<TArquivosConf> FArquivos;
};

// The key "Senha" / "Proxy.Pass" / "DadosPFX" as stored: protected by SecretBox. A stored value
// without the protection marker is an older clear value and reads as it is.
QString ProtegerSegredo(const QByteArray& valor);
QByteArray RevelarSegredo(const QString& armazenado);
