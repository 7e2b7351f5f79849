// The settings of a fiscal-document component and the web-service parameter table.
#include "nfe/transmission/ZUZuDFeConfiguracoes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "nfe/transmission/ZUZuDFeException.h"
#include "platform/Cp1252.h"
#include "platform/SecretBox.h"

// Holds the settings of a fiscal-document component in four parts that share one TConfiguracoes,
// through which they reach the owner's TDFeSSL, the INI section name and their sibling parts.
// Setters that matter to the facade store a value and pass it on when there is an owner; LerIni
// and Assign go through those setters, so loading or copying settings also configures the facade.
// INI keys are split between the common section DFe and the section named by SessaoIni, which has
// to be set first or its keys are skipped. LerParams fills the service table from a file or the
// built-in resource, and GetPath turns the folder switches into a created folder.
static void IniciaRecursoServicos()
{
    // The static local runs the lambda only on the first call. Q_INIT_RESOURCE has to be used
    // outside a namespace, so this function sits at global scope; the explicit call keeps the
    // resource registered even when the code is linked from a static library.
    static const bool feito = [] {
        Q_INIT_RESOURCE(ZUZuNFeServicos);
        return true;
    }();
    Q_UNUSED(feito);
}

namespace ZUZuDFeConfiguracoes_cpp {

const QString DFe = QStringLiteral("DFe");

const char* const Estados[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                               "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// Gives a folder text that a name can be appended to. An empty or blank text stays empty, because
// adding the slash would turn it into the root folder. " /x/Docs " becomes "/x/Docs/", and a final
// backslash also counts as a separator.
QString comBarra(const QString& pasta)
{
    QString p = pasta.trimmed();
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('/');
    return p;
}

QString digitos(const QString& s)
{
    QString r;
    // QChar::isDigit also accepts digits of other scripts, so the second test limits the result to
    // ASCII 0 to 9: "12.345/0001" gives "123450001".
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128)
            r += c;
    return r;
}

// Turns an integer read from an INI file into an enumerator. Negative values and values above
// maximo give padrao, so a damaged entry can't produce an enumerator that doesn't exist. It relies
// on the enumeration running from 0 to maximo without gaps.
template <class E>
E ordinal(int v, E maximo, E padrao)
{
    return v >= 0 && v <= int(maximo) ? static_cast<E>(v) : padrao;
}

}  // namespace ZUZuDFeConfiguracoes_cpp

using namespace ZUZuDFeConfiguracoes_cpp;

// The bytes pass through QString as UTF-8, so they must be valid UTF-8 text. Binary data has to be
// encoded first, as TCertificadosConf::GravarIni does with Base64.
QString ProtegerSegredo(const QByteArray& valor)
{
    return ProtectSecret(QString::fromUtf8(valor));
}

// The inverse of ProtegerSegredo: the revealed text comes back as UTF-8 bytes, and a caller that
// stored Base64 still has to decode it.
QByteArray RevelarSegredo(const QString& armazenado)
{
    return RevealSecret(armazenado).toUtf8();
}

// ==== TGeralConf

const QString TGeralConf::FormatoAlertaPadrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

TGeralConf::TGeralConf(TConfiguracoes& AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

int TGeralConf::FormaEmissaoCodigo() const { return TipoEmissaoToStr(FormaEmissao).toInt(); }

// One known placeholder, in exactly this upper-case spelling, is enough to accept the stored text.
// A text without one would give the same message for every alert, so the default is returned
// instead; the stored field itself is not changed.
QString TGeralConf::FormatoAlerta() const
{
    static const char* const marcas[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};
    for (const char* m : marcas)
        if (FFormatoAlerta.contains(QLatin1String(m)))
            return FFormatoAlerta;
    return FormatoAlertaPadrao;
}

// Looks up the preset's row and applies its three libraries through the individual setters, which
// also inform the facade. For example, libWinCrypt selects cryWinCrypt, httpWinHttp and xsLibXml2.
// A value without a row, such as libCustom, only changes FSSLLib.
void TGeralConf::SetSSLLib(TSSLLib v)
{
    struct Linha {
        TSSLLib lib;
        TSSLCryptLib cry;
        TSSLHttpLib http;
        TSSLXmlSignLib xs;
    };
    static const Linha tabela[] = {
        {libNone, cryNone, httpNone, xsNone},
        {libOpenSSL, cryOpenSSL, httpOpenSSL, xsXmlSec},
        {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
        {libCapicomSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
        {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
    };
    // Each of the three setters ends in RecalcularSSLLib. While this flag is set that call does
    // nothing, so FSSLLib isn't derived from a half-applied combination.
    FSuspenso = true;
    for (const Linha& l : tabela)
        if (l.lib == v) {
            SetSSLCryptLib(l.cry);
            SetSSLHttpLib(l.http);
            SetSSLXmlSignLib(l.xs);
        }
    FSuspenso = false;
    FSSLLib = v;
}

// Derives the preset from the three current libraries, the reverse of SetSSLLib. The two tables
// must hold the same rows, otherwise a preset set there would be reported as another one after the
// next single setter call.
void TGeralConf::RecalcularSSLLib()
{
    if (FSuspenso)
        return;
    static const struct {
        TSSLLib lib;
        TSSLCryptLib cry;
        TSSLHttpLib http;
        TSSLXmlSignLib xs;
    } tabela[] = {
        {libNone, cryNone, httpNone, xsNone},
        {libOpenSSL, cryOpenSSL, httpOpenSSL, xsXmlSec},
        {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
        {libCapicomSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
        {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
    };
    // This stands when no row matches: cryOpenSSL with httpOpenSSL but xsLibXml2, for instance, is
    // libCustom. The rows differ from one another, so at most one can match.
    FSSLLib = libCustom;
    for (const auto& l : tabela)
        if (l.cry == FSSLCryptLib && l.http == FSSLHttpLib && l.xs == FSSLXmlSignLib)
            FSSLLib = l.lib;
}

// The facade is told before the field changes, so an exception from it leaves the old value here.
// There is no test for an equal value: the facade receives the library again on each call. The two
// setters below work the same way.
void TGeralConf::SetSSLCryptLib(TSSLCryptLib v)
{
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->SetSSLCryptLib(v);
    FSSLCryptLib = v;
    RecalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib v)
{
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->SetSSLHttpLib(v);
    FSSLHttpLib = v;
    RecalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib v)
{
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->SetSSLXmlSignLib(v);
    FSSLXmlSignLib = v;
    RecalcularSSLLib();
}

void TGeralConf::Assign(const TGeralConf& d)
{
    // The preset alone isn't enough: when the source is libCustom it brings no libraries, so the
    // three are then copied one by one. Their last recalculation leaves the preset that matches
    // them.
    SetSSLLib(d.SSLLib());
    SetSSLCryptLib(d.SSLCryptLib());
    SetSSLHttpLib(d.SSLHttpLib());
    SetSSLXmlSignLib(d.SSLXmlSignLib());
    FormaEmissao = d.FormaEmissao;
    Salvar = d.Salvar;
    ExibirErroSchema = d.ExibirErroSchema;
    FFormatoAlerta = d.FormatoAlerta();
    RetirarAcentos = d.RetirarAcentos;
    RetirarEspacos = d.RetirarEspacos;
    ValidarDigest = d.ValidarDigest;
}

// Stores the three libraries but not the preset, since LerIni gets it back through the setters and
// RecalcularSSLLib.
void TGeralConf::GravarIni(TIniFile& ini) const
{
    ini.WriteInteger(DFe, QStringLiteral("SSLCryptLib"), int(FSSLCryptLib));
    ini.WriteInteger(DFe, QStringLiteral("SSLHttpLib"), int(FSSLHttpLib));
    ini.WriteInteger(DFe, QStringLiteral("SSLXmlSignLib"), int(FSSLXmlSignLib));
    const QString s = FConfiguracoes.SessaoIni;
    // The libraries above belong to the common section; the rest needs a section of its own, so
    // without a name nothing more is written.
    if (s.isEmpty())
        return;
    ini.WriteInteger(s, QStringLiteral("FormaEmissao"), int(FormaEmissao));
    ini.WriteBool(s, QStringLiteral("Salvar"), Salvar);
    ini.WriteBool(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
    ini.WriteString(s, QStringLiteral("FormatoAlerta"), FormatoAlerta());
    ini.WriteBool(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
    ini.WriteBool(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
    ini.WriteBool(s, QStringLiteral("IdentarXML"), IdentarXML);
    ini.WriteBool(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

void TGeralConf::LerIni(const TIniFile& ini)
{
    // The current value serves both as the default for a missing key and as the fallback for a
    // number out of range. The enumerator in the middle is the upper bound, so one added after it
    // would be rejected here until the bound is moved.
    SetSSLCryptLib(ordinal(ini.ReadInteger(DFe, QStringLiteral("SSLCryptLib"), int(FSSLCryptLib)), cryWinCrypt, FSSLCryptLib));
    SetSSLHttpLib(ordinal(ini.ReadInteger(DFe, QStringLiteral("SSLHttpLib"), int(FSSLHttpLib)), httpIndy, FSSLHttpLib));
    SetSSLXmlSignLib(ordinal(ini.ReadInteger(DFe, QStringLiteral("SSLXmlSignLib"), int(FSSLXmlSignLib)), xsLibXml2, FSSLXmlSignLib));
    const QString s = FConfiguracoes.SessaoIni;
    if (s.isEmpty())
        return;
    FormaEmissao = ordinal(ini.ReadInteger(s, QStringLiteral("FormaEmissao"), int(FormaEmissao)), teOffLine, FormaEmissao);
    Salvar = ini.ReadBool(s, QStringLiteral("Salvar"), Salvar);
    ExibirErroSchema = ini.ReadBool(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
    // The text is stored as read; FormatoAlerta() checks it for placeholders when it is asked for.
    FFormatoAlerta = ini.ReadString(s, QStringLiteral("FormatoAlerta"), FFormatoAlerta);
    RetirarAcentos = ini.ReadBool(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
    RetirarEspacos = ini.ReadBool(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
    IdentarXML = ini.ReadBool(s, QStringLiteral("IdentarXML"), IdentarXML);
    ValidarDigest = ini.ReadBool(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

// ==== TWebServicesConf

TWebServicesConf::TWebServicesConf(TConfiguracoes& AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

// The abbreviation and its numeric code change together, so UF() and UFCodigo() stay in step. The
// comparison is case-sensitive: "sp" leaves both as they were.
void TWebServicesConf::SetUF(const QString& v)
{
    for (const char* e : Estados)
        if (v == QLatin1String(e)) {
            FUF = v;
            FUFCodigo = UFparaCodigo(v);
        }
}

int TWebServicesConf::AmbienteCodigo() const { return TipoAmbienteToStr(Ambiente).toInt(); }

// An equal value returns before the facade is reached, so the facade hears only of changes made
// through this object. The port, user, time-out, SSL type and authority-file setters follow the
// same pattern.
void TWebServicesConf::SetProxyHost(const QString& v)
{
    if (v == FProxyHost)
        return;
    FProxyHost = v;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->ProxyHost = v;
}

void TWebServicesConf::SetProxyPort(const QString& v)
{
    if (v == FProxyPort)
        return;
    FProxyPort = v;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->ProxyPort = v;
}

void TWebServicesConf::SetProxyUser(const QString& v)
{
    if (v == FProxyUser)
        return;
    FProxyUser = v;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->ProxyUser = v;
}

QString TWebServicesConf::ProxyPass() const { return QString::fromUtf8(FProxyPass.Get()); }

void TWebServicesConf::SetProxyPass(const QString& v)
{
    // Set's result decides whether the facade is told: on false the call ends here. The facade is
    // given the password in clear, not the scrambled form.
    if (!FProxyPass.Set(v.toUtf8()))
        return;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->SetProxyPass(v);
}

void TWebServicesConf::SetTimeOut(int v)
{
    if (v == FTimeOut)
        return;
    FTimeOut = v;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->TimeOut = v;
}

void TWebServicesConf::SetTimeOutPorThread(bool v)
{
    if (v == FTimeOutPorThread)
        return;
    FTimeOutPorThread = v;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->TimeOutPorThread = v;
}

void TWebServicesConf::SetSSLType(TSSLType v)
{
    if (v == FSSLType)
        return;
    FSSLType = v;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->SSLType = v;
}

void TWebServicesConf::SetArquivoCA(const QString& v)
{
    if (v == FArquivoCA)
        return;
    FArquivoCA = v;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->ArquivoCA = v;
}

// Replaces Params with the lines of the parameter file. A file that can't be opened throws before
// Params is touched, so the former table survives the failure.
void TWebServicesConf::CarregarIniServicos()
{
    QFile f(FConfiguracoes.Arquivos().IniServicos());
    if (!f.open(QIODevice::ReadOnly))
        throw EZUZuDFeException(QStringLiteral("Arquivo de Parâmetro não encontrado: ") + f.fileName());
    QString texto = DecodeUtf8OrCp1252(f.readAll());
    // Without this step each line of a Windows text file would keep a carriage return after the
    // split. Empty lines are kept: "a\r\nb\r\n" gives "a", "b" and an empty last line.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Params = texto.split(QLatin1Char('\n'));
}

// Resource paths are case-sensitive, so the folder is scanned and the names compared without
// regard to case instead of opening the path directly. Params changes only once the resource has
// been opened.
void TWebServicesConf::CarregarParamsDoRecurso()
{
    // Must come before the scan, because a resource that isn't registered yet would not be listed
    // under ":/dfe".
    IniciaRecursoServicos();
    QString achado;
    QDirIterator it(QStringLiteral(":/dfe"));
    while (it.hasNext()) {
        const QString caminho = it.next();
        // completeBaseName drops only the last suffix, so "ZUZuNFeServicos.ini" is compared as
        // "ZUZuNFeServicos". Should several entries match, the last one listed is used.
        if (QFileInfo(caminho).completeBaseName().compare(ResourceName, Qt::CaseInsensitive) == 0)
            achado = caminho;
    }
    QFile f(achado);
    // A missing table raises EKorva, while a parameter file that can't be opened raises
    // EZUZuDFeException.
    if (achado.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw EKorva(QStringLiteral("Recurso não encontrado: ") + ResourceName);
    QString texto = DecodeUtf8OrCp1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Params = texto.split(QLatin1Char('\n'));
}

void TWebServicesConf::LerParams()
{
    const QString arquivo = FConfiguracoes.Arquivos().IniServicos();
    // Only the absence of the file leads to the built-in table. A file that exists but can't be
    // opened makes CarregarIniServicos throw, so an installation's own table is not silently
    // replaced. A folder of that name doesn't count as a file.
    if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile())
        CarregarIniServicos();
    else
        CarregarParamsDoRecurso();
}

// Values the facade also holds go through the setters, so copying the settings reconfigures this
// object's facade and not the source's. Params is copied as it stands, without loading the table
// again.
void TWebServicesConf::Assign(const TWebServicesConf& d)
{
    ResourceName = d.ResourceName;
    Visualizar = d.Visualizar;
    DominioSVRS = d.DominioSVRS;
    SetUF(d.UF());
    Ambiente = d.Ambiente;
    SetProxyHost(d.ProxyHost());
    SetProxyPort(d.ProxyPort());
    SetProxyUser(d.ProxyUser());
    SetProxyPass(d.ProxyPass());
    AguardarConsultaRet = d.AguardarConsultaRet;
    SetTentativas(d.Tentativas());
    SetIntervaloTentativas(d.IntervaloTentativas());
    AjustaAguardaConsultaRet = d.AjustaAguardaConsultaRet;
    Salvar = d.Salvar;
    QuebradeLinha = d.QuebradeLinha;
    SetSSLType(d.SSLType());
    SetTimeOut(d.TimeOut());
    SetTimeOutPorThread(d.TimeOutPorThread());
    SetArquivoCA(d.ArquivoCA());
    Params = d.Params;
    TimeZoneConf.Assign(d.TimeZoneConf);
}

void TWebServicesConf::GravarIni(TIniFile& ini) const
{
    ini.WriteString(DFe, QStringLiteral("UF"), FUF);
    ini.WriteInteger(DFe, QStringLiteral("TimeZone.Modo"), int(TimeZoneConf.ModoDeteccao()));
    ini.WriteString(DFe, QStringLiteral("TimeZone.Str"), TimeZoneConf.TimeZoneStr());
    ini.WriteString(DFe, QStringLiteral("Proxy.Host"), FProxyHost);
    ini.WriteString(DFe, QStringLiteral("Proxy.Port"), FProxyPort);
    ini.WriteString(DFe, QStringLiteral("Proxy.User"), FProxyUser);
    // The password leaves the scrambled memory form here and is protected again before it reaches
    // the INI text.
    ini.WriteString(DFe, QStringLiteral("Proxy.Pass"), ProtegerSegredo(FProxyPass.Get()));
    ini.WriteString(DFe, QStringLiteral("ArquivoCA"), FArquivoCA);
    const QString s = FConfiguracoes.SessaoIni;
    if (s.isEmpty())
        return;
    ini.WriteInteger(s, QStringLiteral("Ambiente"), int(Ambiente));
    ini.WriteBool(s, QStringLiteral("Salvar"), Salvar);
    ini.WriteInteger(s, QStringLiteral("Timeout"), FTimeOut);
    ini.WriteBool(s, QStringLiteral("TimeoutPorThread"), FTimeOutPorThread);
    ini.WriteBool(s, QStringLiteral("Visualizar"), Visualizar);
    ini.WriteBool(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
    ini.WriteInteger(s, QStringLiteral("AguardarConsultaRet"), int(AguardarConsultaRet));
    ini.WriteInteger(s, QStringLiteral("IntervaloTentativas"), int(FIntervaloTentativas));
    ini.WriteInteger(s, QStringLiteral("Tentativas"), FTentativas);
    ini.WriteInteger(s, QStringLiteral("SSLType"), int(FSSLType));
    ini.WriteString(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
    ini.WriteString(s, QStringLiteral("DominioSVRS"), DominioSVRS);
}

// Missing keys mostly keep the current value, which is passed as the default. Facade values go
// through their setters, and an unknown state abbreviation in the file is ignored by SetUF.
void TWebServicesConf::LerIni(const TIniFile& ini)
{
    SetUF(ini.ReadString(DFe, QStringLiteral("UF"), FUF));
    TimeZoneConf.SetModoDeteccao(ordinal(ini.ReadInteger(DFe, QStringLiteral("TimeZone.Modo"), int(TimeZoneConf.ModoDeteccao())), tzManual,
                                         TimeZoneConf.ModoDeteccao()));
    TimeZoneConf.SetTimeZoneStr(ini.ReadString(DFe, QStringLiteral("TimeZone.Str"), TimeZoneConf.TimeZoneStr()));
    SetProxyHost(ini.ReadString(DFe, QStringLiteral("Proxy.Host"), FProxyHost));
    SetProxyPort(ini.ReadString(DFe, QStringLiteral("Proxy.Port"), FProxyPort));
    SetProxyUser(ini.ReadString(DFe, QStringLiteral("Proxy.User"), FProxyUser));
    SetProxyPass(QString::fromUtf8(RevelarSegredo(ini.ReadString(DFe, QStringLiteral("Proxy.Pass"), QString()))));
    SetArquivoCA(ini.ReadString(DFe, QStringLiteral("ArquivoCA"), FArquivoCA));
    const QString s = FConfiguracoes.SessaoIni;
    if (s.isEmpty())
        return;
    Ambiente = ordinal(ini.ReadInteger(s, QStringLiteral("Ambiente"), int(Ambiente)), taHomologacao, Ambiente);
    Salvar = ini.ReadBool(s, QStringLiteral("Salvar"), Salvar);
    SetTimeOut(ini.ReadInteger(s, QStringLiteral("Timeout"), FTimeOut));
    SetTimeOutPorThread(ini.ReadBool(s, QStringLiteral("TimeoutPorThread"), FTimeOutPorThread));
    Visualizar = ini.ReadBool(s, QStringLiteral("Visualizar"), Visualizar);
    AjustaAguardaConsultaRet = ini.ReadBool(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
    // Negative numbers are raised to 0 before the conversion, since -1 as an unsigned value would
    // become a wait of 4294967295.
    AguardarConsultaRet = unsigned(qMax(0, ini.ReadInteger(s, QStringLiteral("AguardarConsultaRet"), int(AguardarConsultaRet))));
    // The setter applies its own minimum after this: -5 becomes 0 here and 1000 there.
    SetIntervaloTentativas(unsigned(qMax(0, ini.ReadInteger(s, QStringLiteral("IntervaloTentativas"), int(FIntervaloTentativas)))));
    SetTentativas(ini.ReadInteger(s, QStringLiteral("Tentativas"), FTentativas));
    DominioSVRS = ini.ReadString(s, QStringLiteral("DominioSVRS"), DominioSVRS).trimmed();
    SetSSLType(ordinal(ini.ReadInteger(s, QStringLiteral("SSLType"), int(FSSLType)), LT_SSHv2, FSSLType));
    QuebradeLinha = ini.ReadString(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

// ==== TCertificadosConf

TCertificadosConf::TCertificadosConf(TConfiguracoes& AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}
TCertificadosConf::~TCertificadosConf() { FDadosPFX.fill('\0'); }

void TCertificadosConf::SetNumeroSerie(const QString& v)
{
    QString n = v;
    // Certificate viewers often show serial numbers in blank-separated groups. "12 ab 3f" becomes
    // "12AB3F", and because the comparison comes after this step, another spelling of the same
    // number doesn't disturb the facade.
    n.remove(QRegularExpression(QStringLiteral("\\s")));
    n = n.toUpper().trimmed();
    if (n == FNumeroSerie)
        return;
    FNumeroSerie = n;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->SetNumeroSerie(n);
}

void TCertificadosConf::SetArquivoPFX(const QString& v)
{
    if (v == FArquivoPFX)
        return;
    FArquivoPFX = v;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->SetArquivoPFX(v);
}

void TCertificadosConf::SetDadosPFX(const QByteArray& v)
{
    // Compares the whole contents, so handing in the same certificate again doesn't reach the
    // facade.
    if (v == FDadosPFX)
        return;
    FDadosPFX = v;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->SetDadosPFX(v);
}

QByteArray TCertificadosConf::Senha() const { return FSenha.Get(); }

void TCertificadosConf::SetSenha(const QByteArray& v)
{
    if (!FSenha.Set(v))
        return;
    if (TDFeSSL* ssl = FConfiguracoes.SSL())
        ssl->SetSenha(v);
}

// The file and the serial number first: on the facade either one empties DadosPFX, and the
// PFX bytes with a serial number are a store of one certificate that must stay.
void TCertificadosConf::Assign(const TCertificadosConf& d)
{
    SetArquivoPFX(d.ArquivoPFX());
    SetNumeroSerie(d.NumeroSerie());
    SetDadosPFX(d.DadosPFX());
    SetSenha(d.Senha());
}

void TCertificadosConf::GravarIni(TIniFile& ini) const
{
    ini.WriteString(DFe, QStringLiteral("ArquivoPFX"), FArquivoPFX);
    // PFX data is binary and would be damaged by the UTF-8 conversion in ProtegerSegredo, hence
    // the Base64 step. No data is written as an empty text, which LerIni takes as nothing to load.
    ini.WriteString(DFe, QStringLiteral("DadosPFX"), FDadosPFX.isEmpty() ? QString() : ProtegerSegredo(FDadosPFX.toBase64()));
    ini.WriteString(DFe, QStringLiteral("NumeroSerie"), FNumeroSerie);
    ini.WriteString(DFe, QStringLiteral("Senha"), ProtegerSegredo(FSenha.Get()));
    ini.WriteBool(DFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

void TCertificadosConf::LerIni(const TIniFile& ini)
{
    // The same order as in Assign, for the same reason: file and serial number must reach the
    // facade before the PFX bytes.
    SetArquivoPFX(ini.ReadString(DFe, QStringLiteral("ArquivoPFX"), FArquivoPFX));
    SetNumeroSerie(ini.ReadString(DFe, QStringLiteral("NumeroSerie"), FNumeroSerie));
    const QString pfx = ini.ReadString(DFe, QStringLiteral("DadosPFX"), QString());
    if (!pfx.isEmpty())
        SetDadosPFX(QByteArray::fromBase64(RevelarSegredo(pfx)));
    // The existence test separates a missing key, which keeps the current password, from a key
    // that is present, whose value replaces it.
    if (ini.ValueExists(DFe, QStringLiteral("Senha")))
        SetSenha(RevelarSegredo(ini.ReadString(DFe, QStringLiteral("Senha"), QString())));
    VerificarValidade = ini.ReadBool(DFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

// ==== TArquivosConf

QString TagOrdenacaoPathToStr(TTagOrdenacaoPath t)
{
    switch (t) {
    case opCNPJ: return QStringLiteral("CNPJ");
    case opModelo: return QStringLiteral("Modelo");
    case opData: return QStringLiteral("Data");
    case opLiteral: return QStringLiteral("Literal");
    default: return QStringLiteral("(nenhum)");
    }
}

TArquivosConf::TArquivosConf(TConfiguracoes& AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

QString TArquivosConf::PathSalvar() const
{
    // The default is worked out on each call and not stored, so FPathSalvar stays empty and
    // GravarIni doesn't write the program's folder into the file. PathSchemas does the same.
    return comBarra(FPathSalvar.trimmed().isEmpty() ? ProgramFolder() + QStringLiteral("Docs") : FPathSalvar);
}

QString TArquivosConf::PathSchemas() const
{
    return comBarra(FPathSchemas.trimmed().isEmpty() ? ProgramFolder() + QStringLiteral("Schemas") : FPathSchemas);
}

QString TArquivosConf::IniServicos() const
{
    // The default name follows WebServices().ResourceName, so changing that name also changes
    // which file LerParams looks for. This is a file path, so no final slash is added.
    return FIniServicos.trimmed().isEmpty() ? ProgramFolder() + FConfiguracoes.WebServices().ResourceName + QStringLiteral(".ini")
                                            : FIniServicos.trimmed();
}

// Together with SetSepararPorDia this keeps one rule: separation by day implies separation by
// month. GetPath relies on it, since it adds the day level only inside the month level.
void TArquivosConf::SetSepararPorMes(bool v)
{
    FSepararPorMes = v;
    if (!v)
        FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool v)
{
    FSepararPorDia = v;
    if (v)
        FSepararPorMes = true;
}

void TArquivosConf::Assign(const TArquivosConf& d)
{
    // The getters return the effective paths, so a default of the source arrives here as an
    // explicit text.
    FPathSalvar = d.PathSalvar();
    FPathSchemas = d.PathSchemas();
    FIniServicos = d.IniServicos();
    Salvar = d.Salvar;
    AdicionarLiteral = d.AdicionarLiteral;
    SepararPorCNPJ = d.SepararPorCNPJ;
    SepararPorModelo = d.SepararPorModelo;
    SetSepararPorMes(d.SepararPorMes());
    SetSepararPorDia(d.SepararPorDia());
    OrdenacaoPath = d.OrdenacaoPath;
}

void TArquivosConf::GravarIni(TIniFile& ini) const
{
    const QString s = FConfiguracoes.SessaoIni;
    if (s.isEmpty())
        return;
    // The raw fields are written, not the getters' results, so an empty path stays empty and still
    // means the default when read back.
    ini.WriteString(s, QStringLiteral("PathSalvar"), FPathSalvar);
    ini.WriteString(s, QStringLiteral("PathSchemas"), FPathSchemas);
    ini.WriteString(s, QStringLiteral("IniServicos"), FIniServicos);
    ini.WriteBool(s, QStringLiteral("Salvar"), Salvar);
    ini.WriteBool(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
    ini.WriteBool(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
    ini.WriteBool(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
    ini.WriteBool(s, QStringLiteral("SepararPorAno"), SepararPorAno);
    ini.WriteBool(s, QStringLiteral("SepararPorMes"), FSepararPorMes);
    ini.WriteBool(s, QStringLiteral("SepararPorDia"), FSepararPorDia);
}

void TArquivosConf::LerIni(const TIniFile& ini)
{
    const QString s = FConfiguracoes.SessaoIni;
    if (s.isEmpty())
        return;
    FPathSalvar = ini.ReadString(s, QStringLiteral("PathSalvar"), FPathSalvar);
    FPathSchemas = ini.ReadString(s, QStringLiteral("PathSchemas"), FPathSchemas);
    FIniServicos = ini.ReadString(s, QStringLiteral("IniServicos"), FIniServicos);
    Salvar = ini.ReadBool(s, QStringLiteral("Salvar"), Salvar);
    AdicionarLiteral = ini.ReadBool(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
    SepararPorCNPJ = ini.ReadBool(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
    SepararPorModelo = ini.ReadBool(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
    SepararPorAno = ini.ReadBool(s, QStringLiteral("SepararPorAno"), SepararPorAno);
    // Month before day matters when the file holds month 0 and day 1: the first call turns both
    // off, the second turns both on. With the day key missing, its default is the value the month
    // call has just left.
    SetSepararPorMes(ini.ReadBool(s, QStringLiteral("SepararPorMes"), FSepararPorMes));
    SetSepararPorDia(ini.ReadBool(s, QStringLiteral("SepararPorDia"), FSepararPorDia));
}

// Starts from the base folder, appends one level for each entry of OrdenacaoPath that yields a
// text, and creates the result. With base "/x", the order CNPJ then date, CNPJ "12.3", year and
// month separation and a date in May 2024, it returns "/x/123/2024/05".
QString TArquivosConf::GetPath(const QString& APath, const QString& ALiteral, const QString& CNPJ, TDateTime Data,
                               const QString& ModeloDescr)
{
    QString dir = APath.trimmed().isEmpty() ? PathSalvar() : APath.trimmed();
    // An order that is already set takes precedence over the switches. An empty one is filled from
    // them in this fixed sequence: CNPJ, model, date, literal.
    if (OrdenacaoPath.empty()) {
        if (SepararPorCNPJ)
            OrdenacaoPath.push_back(opCNPJ);
        if (SepararPorModelo)
            OrdenacaoPath.push_back(opModelo);
        if (SepararPorAno || FSepararPorMes || FSepararPorDia)
            OrdenacaoPath.push_back(opData);
        if (AdicionarLiteral)
            OrdenacaoPath.push_back(opLiteral);
    }
    auto junta = [&](const QString& nivel) {
        // An unknown level is left out and doesn't leave an empty folder name or a double slash.
        // comBarra adds the separator only where it is missing, so the result ends without a slash
        // once a level was added.
        if (nivel.isEmpty())
            return;
        dir = comBarra(dir) + nivel;
    };
    for (TTagOrdenacaoPath item : OrdenacaoPath) {
        switch (item) {
        case opCNPJ: {
            QString c = digitos(CNPJ);
            // Without a CNPJ from the caller, the one of the facade's certificate is used. If that
            // gives no digits either, or there is no owner, the level is dropped.
            if (c.isEmpty())
                if (TDFeSSL* ssl = FConfiguracoes.SSL())
                    c = digitos(ssl->CertCNPJ());
            junta(c);
            break;
        }
        case opModelo:
            // The caller's description comes first, then the owner's model name; settings without
            // an owner get an empty text, which junta skips.
            junta(!ModeloDescr.isEmpty() ? ModeloDescr : FConfiguracoes.Owner() ? FConfiguracoes.Owner()->GetNomeModeloDFe() : QString());
            break;
        case opData: {
            // An empty date stands for today, so documents without a date are filed under the day
            // of the call.
            const QDate d = Data.isEmpty() ? QDate::currentDate() : Data.toQDateTime().date();
            if (SepararPorAno)
                junta(QString::number(d.year()).rightJustified(4, QLatin1Char('0')));
            if (FSepararPorMes) {
                // Without a year level the month carries the year, so that months of different
                // years don't share a folder. 7 May 2024 gives "2024/05/07" with year, month and
                // day, and "202405/07" with month and day only.
                junta(SepararPorAno ? QString::number(d.month()).rightJustified(2, QLatin1Char('0')) : d.toString(QStringLiteral("yyyyMM")));
                if (FSepararPorDia)
                    junta(QString::number(d.day()).rightJustified(2, QLatin1Char('0')));
            }
            break;
        }
        case opLiteral: {
            // The final slashes are removed for the comparison only. A base folder that already
            // ends in the literal, such as "/x/NFe/" with "NFe", doesn't get a second "NFe" below
            // it.
            QString semBarra = dir;
            while (semBarra.endsWith(QLatin1Char('/')))
                semBarra.chop(1);
            if (!ALiteral.isEmpty() && !semBarra.endsWith(ALiteral))
                junta(ALiteral);
            break;
        }
        case opNenhum:
            break;
        }
    }
    // mkpath creates missing parent folders too and also succeeds when the folder exists, so
    // repeated calls for the same document are harmless.
    if (!QDir().mkpath(dir))
        throw EKorva(QStringLiteral("Não foi possível criar a pasta: ") + dir);
    return dir;
}

// ==== TConfiguracoes

TConfiguracoes::TConfiguracoes(TZUZuDFeDono* AOwner, bool criarPartes) : FOwner(AOwner)
{
    // During this constructor a virtual call reaches only the base versions of the CriarParte
    // functions. A subclass with its own parts therefore has to make the call itself, and until
    // then the accessors such as Geral() have nothing to return and must not be used.
    if (criarPartes)
        CriarPartes();
}

TConfiguracoes::~TConfiguracoes() = default;

// A second call would destroy the former parts, so references obtained earlier from Geral(),
// WebServices(), Certificados() or Arquivos() would dangle.
void TConfiguracoes::CriarPartes()
{
    FGeral = CriarParteGeral();
    FWebServices = CriarParteWebServices();
    FCertificados = CriarParteCertificados();
    FArquivos = CriarParteArquivos();
}

// The part keeps a reference to these settings and uses it for the facade and the section name, so
// it must not outlive them. A subclass overrides this to supply a derived part.
std::unique_ptr<TGeralConf> TConfiguracoes::CriarParteGeral() { return std::make_unique<TGeralConf>(*this); }
std::unique_ptr<TWebServicesConf> TConfiguracoes::CriarParteWebServices() { return std::make_unique<TWebServicesConf>(*this); }
std::unique_ptr<TCertificadosConf> TConfiguracoes::CriarParteCertificados() { return std::make_unique<TCertificadosConf>(*this); }
std::unique_ptr<TArquivosConf> TConfiguracoes::CriarParteArquivos() { return std::make_unique<TArquivosConf>(*this); }

// Null means settings without an owner; the setters test for it and then just store the value. The
// facade is asked for on each call and not kept.
TDFeSSL* TConfiguracoes::SSL() const { return FOwner ? &FOwner->SSL() : nullptr; }

// Copies part by part into the existing parts, so references to them stay valid. The owner and
// SessaoIni remain those of this object.
void TConfiguracoes::Assign(const TConfiguracoes& d)
{
    FGeral->Assign(d.Geral());
    FWebServices->Assign(d.WebServices());
    FCertificados->Assign(d.Certificados());
    FArquivos->Assign(d.Arquivos());
}

void TConfiguracoes::GravarIni(TIniFile& ini) const
{
    FGeral->GravarIni(ini);
    FWebServices->GravarIni(ini);
    FCertificados->GravarIni(ini);
    FArquivos->GravarIni(ini);
}

// Geral comes first, so the facade's libraries are chosen before WebServices and Certificados hand
// over the connection values and the certificate.
void TConfiguracoes::LerIni(const TIniFile& ini)
{
    FGeral->LerIni(ini);
    FWebServices->LerIni(ini);
    FCertificados->LerIni(ini);
    FArquivos->LerIni(ini);
}

void TConfiguracoes::LerParams(const QString& NomeArqParams)
{
    QFile f(NomeArqParams);
    // The file is checked and opened before Params is replaced, so a wrong name leaves the current
    // table in use. Unlike TWebServicesConf::LerParams, there is no fallback to the built-in
    // table.
    if (!QFileInfo(NomeArqParams).isFile() || !f.open(QIODevice::ReadOnly))
        throw EZUZuDFeException(QStringLiteral("Arquivo de Parâmetro não encontrado: ") + NomeArqParams);
    QString texto = DecodeUtf8OrCp1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FWebServices->Params = texto.split(QLatin1Char('\n'));
}
