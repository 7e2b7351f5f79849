// The settings of the fiscal-document component and of the NF-e component, their INI form
// and the built-in web-service table.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuNFeConfiguracoes.h"
#include "platform/IniFile.h"
#include "platform/SecretBox.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/QtPrinters.h"
#include "tests/nfe/transmission/ApoioTeste.h"

namespace test_configuracoes {

// The smallest owner the settings accept: an SSL facade they forward to and a model name for the
// folders. Tests read ssl directly to see what was forwarded, and change modelo after
// construction, since the name is asked for when a path is built.
class Dono : public TZUZuDFeDono {
public:
    TDFeSSL& SSL() override { return ssl; }
    QString GetNomeModeloDFe() const override { return modelo; }
    TDFeSSL ssl;
    QString modelo = QStringLiteral("NFe");
};

using ApoioTeste::Mensagem;

// The settings' folder and key file of secrets in a folder of the test's own.
class Configuracoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid folder the tests could read or write in the program's real one, so the
        // set-up stops here.
        ASSERT_TRUE(pasta.isValid());
        SetProgramFolderForTests(pasta.path());
        // The key of secrets is cached in memory. Without this reset a test could go on with the
        // key of an earlier test's folder.
        ResetSecretKeyCache();
    }
    void TearDown() override
    {
        // The temporary folder disappears with the fixture, so the program folder and the cached
        // key must not keep referring to it.
        SetProgramFolderForTests(QString());
        ResetSecretKeyCache();
    }
    QString Arquivo(const QString& nome) const { return pasta.filePath(nome); }
    QString Conteudo(const QString& nome) const
    {
        QFile f(Arquivo(nome));
        // A file that cannot be opened gives the same empty text as an empty file. A test that
        // checks for absent text therefore also has to look for text that must be present.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir pasta;
    // Being a member of the fixture, the owner outlives the settings objects that the test bodies
    // build on its address.
    Dono dono;
};

TEST_F(Configuracoes, SettersForwardToTheFacadeAndCorrectTheirInput)
{
    TConfiguracoesNFe c(&dono);
    // Spaces go, inner ones included, and letters become capitals: " 0a b1 " is stored as "0AB1".
    // The facade must hold the corrected form, not the text as given.
    c.Certificados().SetNumeroSerie(QStringLiteral(" 0a b1 "));
    EXPECT_EQ(c.Certificados().NumeroSerie(), QStringLiteral("0AB1"));
    EXPECT_EQ(dono.ssl.NumeroSerie(), QStringLiteral("0AB1"));
    c.Certificados().SetSenha("s3nh@");
    EXPECT_EQ(dono.ssl.Senha(), QByteArray("s3nh@"));
    EXPECT_EQ(c.Certificados().Senha(), QByteArray("s3nh@"));
    c.WebServices().SetProxyHost(QStringLiteral("proxy"));
    c.WebServices().SetProxyPass(QStringLiteral("pp"));
    c.WebServices().SetTimeOut(9000);
    c.WebServices().SetTimeOutPorThread(true);
    c.WebServices().SetSSLType(LT_TLSv1);
    c.WebServices().SetArquivoCA(QStringLiteral("/ca.pem"));
    // The setters have to write through to the facade, because it is the facade that opens the
    // connections and it holds its own copy of these values.
    EXPECT_EQ(dono.ssl.ProxyHost, QStringLiteral("proxy"));
    EXPECT_EQ(dono.ssl.ProxyPass(), QStringLiteral("pp"));
    EXPECT_EQ(dono.ssl.TimeOut, 9000);
    EXPECT_TRUE(dono.ssl.TimeOutPorThread);
    EXPECT_EQ(dono.ssl.SSLType, LT_TLSv1);
    EXPECT_EQ(dono.ssl.ArquivoCA, QStringLiteral("/ca.pem"));

    // UF: only an exact abbreviation.
    for (const char* uf : {"sp", "XX", "", "S P"}) {
        // A rejected text leaves the former state in place, here the initial SP with code 35.
        // Lower case and an inner space are enough for rejection.
        c.WebServices().SetUF(QString::fromLatin1(uf));
        EXPECT_EQ(c.WebServices().UF(), QStringLiteral("SP")) << uf;
        EXPECT_EQ(c.WebServices().UFCodigo(), 35) << uf;
    }
    c.WebServices().SetUF(QStringLiteral("RS"));
    EXPECT_EQ(c.WebServices().UFCodigo(), 43);
    // Retries and intervals.
    const std::pair<int, int> tentativas[] = {{0, 5}, {-3, 5}, {1, 1}, {7, 7}};
    for (auto [dado, esperado] : tentativas) {
        // Values below 1 become 5, so 0 and -3 both give 5, while 1 is kept as the smallest valid
        // count.
        c.WebServices().SetTentativas(dado);
        EXPECT_EQ(c.WebServices().Tentativas(), esperado) << dado;
    }
    // The interval has a floor of 1000: 500 is raised to it, 1000 and 1001 stay as they are.
    const std::pair<unsigned, unsigned> intervalos[] = {{500, 1000}, {1000, 1000}, {1001, 1001}};
    for (auto [dado, esperado] : intervalos) {
        c.WebServices().SetIntervaloTentativas(dado);
        EXPECT_EQ(c.WebServices().IntervaloTentativas(), esperado) << dado;
    }
    // Day and month folders.
    c.Arquivos().SetSepararPorDia(true);
    // A day folder lies inside a month folder, so switching the day on brings the month with it,
    // and switching the month off takes the day away.
    EXPECT_TRUE(c.Arquivos().SepararPorMes());
    c.Arquivos().SetSepararPorMes(false);
    EXPECT_FALSE(c.Arquivos().SepararPorDia());
    // The alert layout.
    const std::pair<const char*, const char*> formatos[] = {
        {"", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."},
        {"sem marcas", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."},
        {"%MSG%!", "%MSG%!"},
        {"[%TAG%]", "[%TAG%]"},
    };
    // A layout with no known mark would produce alerts without content, so an empty or plain text
    // falls back to the default. One mark is enough to keep the caller's text.
    for (auto [dado, esperado] : formatos) {
        c.Geral().SetFormatoAlerta(QString::fromUtf8(dado));
        EXPECT_EQ(c.Geral().FormatoAlerta(), QString::fromUtf8(esperado)) << dado;
    }
    // These come from an object whose emission form and environment were not touched: 1 for the
    // emission form and 2 for the environment.
    EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 1);
    EXPECT_EQ(c.WebServices().AmbienteCodigo(), 2);
}

TEST_F(Configuracoes, TheLibraryPresetAndItsRecalculation)
{
    TConfiguracoesNFe c(&dono);
    TGeralConf& g = c.Geral();
    // The three parts are chosen one by one, and SSLLib is worked out again from the combination
    // they form. Changing the HTTP part alone moves it from libCapicomSoap to libCapicom and then,
    // when no preset matches, to libCustom.
    g.SetSSLCryptLib(cryCapicom);
    g.SetSSLHttpLib(httpIndy);
    g.SetSSLXmlSignLib(xsMsXmlCapicom);
    EXPECT_EQ(g.SSLLib(), libCapicomSoap);
    g.SetSSLHttpLib(httpWinINet);
    EXPECT_EQ(g.SSLLib(), libCapicom);
    g.SetSSLHttpLib(httpOpenSSL);
    EXPECT_EQ(g.SSLLib(), libCustom);
    // The opposite direction: choosing a preset sets the three parts, and the facade changes its
    // working classes with them. The class names below prove that the change reached it.
    g.SetSSLLib(libOpenSSL);
    EXPECT_EQ(g.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(g.SSLHttpLib(), httpOpenSSL);
    EXPECT_EQ(g.SSLXmlSignLib(), xsXmlSec);
    EXPECT_EQ(dono.ssl.SSLCryptClass().ClassName(), QStringLiteral("TDFeOpenSSLCrypt"));
    EXPECT_EQ(dono.ssl.SSLHttpClass().ClassName(), QStringLiteral("TDFeHttpCurl"));
    EXPECT_EQ(dono.ssl.SSLXmlSignClass().ClassName(), QStringLiteral("TDFeXmlSec"));
    // libCustom stands for no particular combination, so it leaves the parts alone. SSLLib stays
    // libCustom although the parts still match libOpenSSL.
    g.SetSSLLib(libCustom);
    EXPECT_EQ(g.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(g.SSLLib(), libCustom);
}

TEST_F(Configuracoes, GetPathLevels)
{
    TConfiguracoesNFe c(&dono);
    const QString base = pasta.filePath(QStringLiteral("X"));
    const TDateTime dia = EncodeDate(2019, 3, 15);
    // The month folder depends on the year level: "201903" when it stands alone, "03" when a year
    // folder is above it.
    struct Caso {
        bool ano, mes, diaria;
        QString esperado;
    } casos[] = {
        {false, true, false, QStringLiteral("/201903")},
        {true, true, false, QStringLiteral("/2019/03")},
        {true, true, true, QStringLiteral("/2019/03/15")},
        {true, false, false, QStringLiteral("/2019")},
    };
    for (const Caso& k : casos) {
        // A new object for each case, because the first GetPath call on an object fixes its folder
        // order.
        TConfiguracoesNFe cc(&dono);
        cc.Arquivos().SepararPorAno = k.ano;
        cc.Arquivos().SetSepararPorMes(k.mes);
        // The day comes after the month because switching it on also switches the month on.
        // Passing false here leaves the month as it was set, as the first two cases show.
        cc.Arquivos().SetSepararPorDia(k.diaria);
        const QString r = cc.Arquivos().GetPath(base, QString(), QString(), dia);
        EXPECT_EQ(r, base + k.esperado);
        // GetPath also creates the folder it returns, so callers can write to it at once.
        EXPECT_TRUE(QDir(r).exists());
    }
    // An explicit order: literal first, CNPJ second, whatever the flags say.
    c.Arquivos().OrdenacaoPath = {opLiteral, opCNPJ};
    // The CNPJ is reduced to its digits. Left as typed, its slash would split it into two folder
    // levels.
    EXPECT_EQ(c.Arquivos().GetPath(base, QStringLiteral("Inu"), QStringLiteral("11.222.333/0001-81")), base + QStringLiteral("/Inu/11222333000181"));
    // The first call fixes the order: flags turned on later add nothing until it is cleared.
    TConfiguracoesNFe d(&dono);
    d.Arquivos().SepararPorAno = true;
    // This call fills the empty OrdenacaoPath from the flags of that moment, which give the year
    // and nothing else.
    EXPECT_EQ(d.Arquivos().GetPath(base, QStringLiteral("NFe"), QString(), dia), base + QStringLiteral("/2019"));
    d.Arquivos().SepararPorCNPJ = true;
    d.Arquivos().AdicionarLiteral = true;
    EXPECT_EQ(d.Arquivos().GetPath(base, QStringLiteral("NFe"), QStringLiteral("11222333000181"), dia), base + QStringLiteral("/2019"));
    // Clearing the list makes the next call build it again from the present flags, now in the
    // order CNPJ, year, literal.
    d.Arquivos().OrdenacaoPath.clear();
    EXPECT_EQ(d.Arquivos().GetPath(base, QStringLiteral("NFe"), QStringLiteral("11222333000181"), dia),
              base + QStringLiteral("/11222333000181/2019/NFe"));
    // The literal is not doubled; the model level comes from the owner.
    TConfiguracoesNFe e(&dono);
    e.Arquivos().AdicionarLiteral = true;
    e.Arquivos().SepararPorModelo = true;
    dono.modelo = QStringLiteral("NFCe");
    // The literal is compared with the end of the path built so far. The model level NFCe now
    // stands between the two names, so the second NFe is still added.
    EXPECT_EQ(e.Arquivos().GetPath(base + QStringLiteral("/NFe"), QStringLiteral("NFe")), base + QStringLiteral("/NFe/NFCe/NFe"));
    // A model passed in the call, here M, takes the place of the owner's NFCe.
    EXPECT_EQ(e.Arquivos().GetPath(base + QStringLiteral("/Y"), QStringLiteral("Y"), QString(), TDateTime(), QStringLiteral("M")),
              base + QStringLiteral("/Y/M/Y"));
    // An empty base: the program's folder + "Docs".
    EXPECT_EQ(TConfiguracoesNFe().Arquivos().PathSalvar(), ProgramFolder() + QStringLiteral("Docs/"));
}

TEST_F(Configuracoes, NFeSettingsRules)
{
    TConfiguracoesNFe c(&dono);
    // The NF-e constructor has to set both names: the first is the INI section of its own
    // settings, the second finds the web-service table as a file or as a resource.
    EXPECT_EQ(c.SessaoIni, QStringLiteral("NFe"));
    EXPECT_EQ(c.WebServices().ResourceName, QStringLiteral("ZUZuNFeServicos"));
    TGeralConfNFe& g = c.Geral();
    EXPECT_EQ(g.ModeloDFCodigo(), 55);
    EXPECT_EQ(g.VersaoDF, ve310);
    const std::pair<const char*, const char*> ids[] = {{"1", "000001"}, {"abc", "000000"}, {"", "000000"}, {"123456", "123456"}, {" 42 ", "000042"}};
    for (auto [dado, esperado] : ids) {
        // Another text goes in first, so each case is a real change and does not depend on the one
        // before it.
        g.SetIdCSC(QStringLiteral("x"));
        g.SetIdCSC(QString::fromLatin1(dado));
        // A number is padded with zeros to six digits, after trimming: " 42 " gives "000042". Text
        // that is no number counts as 0 and gives "000000".
        EXPECT_EQ(g.IdCSC(), QString::fromLatin1(esperado)) << dado;
    }
    g.SetIdCSC(QStringLiteral("000042"));
    g.SetIdCSC(QStringLiteral("000042"));  // the text stored: nothing changes
    EXPECT_EQ(g.IdCSC(), QStringLiteral("000042"));
    g.SetCSC(QStringLiteral("  ABC-123  "));
    EXPECT_EQ(g.CSC(), QStringLiteral("ABC-123"));
    g.SetModeloDF(moNFCe);
    EXPECT_EQ(g.ModeloDFCodigo(), 65);
    g.VersaoDF = ve400;
    TConfiguracoesNFe copia;
    // The copy has no owner. Assign must carry the NF-e fields as well as the common ones, and
    // must work without a facade to forward to.
    copia.Assign(c);
    EXPECT_EQ(copia.Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(copia.Geral().VersaoDF, ve400);
    EXPECT_EQ(copia.Geral().CSC(), QStringLiteral("ABC-123"));
    EXPECT_EQ(copia.WebServices().UF(), QStringLiteral("SP"));

    // Folders.
    const QString base = pasta.filePath(QStringLiteral("xml"));
    TArquivosConfNFe& a = c.Arquivos();
    a.SetPathSalvar(base);
    a.AdicionarLiteral = true;
    a.SepararPorModelo = true;
    // The paths below see this change although c was built earlier.
    dono.modelo = QStringLiteral("NFCe");
    // Model 0 means that none was given, so the owner's name is used. The empty date adds no
    // level.
    EXPECT_EQ(a.GetPathNFe(TDateTime(), QString(), 0), base + QStringLiteral("/NFCe"));
    EXPECT_EQ(a.GetPathNFe(TDateTime(), QString(), 55), base + QStringLiteral("/NFe"));  // the literal is not doubled
    EXPECT_EQ(a.GetPathNFe(TDateTime(), QString(), 1), base + QStringLiteral("/NFCe"));  // no description: the owner's model level
    EXPECT_EQ(a.GetPathNFe(TDateTime(), QString(), 65), base + QStringLiteral("/NFCe"));
    TConfiguracoesNFe semDono;
    semDono.Arquivos().AdicionarLiteral = true;
    // With neither an owner nor a model the last level is the literal NFe. section with -1 takes
    // the text after the last slash, so the folder above it does not matter.
    EXPECT_EQ(semDono.Arquivos().GetPathNFe(TDateTime(), QString(), 0).section(QLatin1Char('/'), -1), QStringLiteral("NFe"));
    // Three levels under the base: the owner's model, the literal Evento and the name of the event
    // type.
    EXPECT_EQ(a.GetPathEvento(teCancelamento), base + QStringLiteral("/NFCe/Evento/Cancelamento"));
    EXPECT_TRUE(QDir(base + QStringLiteral("/NFCe/Evento/Cancelamento")).exists());
    EXPECT_EQ(a.GetPathInu(), base + QStringLiteral("/NFCe/Inu"));
    // Download: the save folder is stored into PathDownload first; the name's ASCII letters and digits.
    TConfiguracoesNFe d;
    d.Arquivos().SetPathSalvar(base);
    d.Arquivos().DownloadNFe.SepararPorNome = true;
    // Accented letters are dropped, not replaced by plain ones: "José Ávila 2 Ltda." loses é, Á,
    // the spaces and the dot.
    EXPECT_EQ(d.Arquivos().GetPathDownload(QStringLiteral("José Ávila 2 Ltda.")), base + QStringLiteral("/Josvila2Ltda"));
    // Asking for the path changes the settings: PathDownload was not set here and now holds the
    // save folder with its closing slash. A later change of the save folder has to take this
    // stored value into account.
    EXPECT_EQ(d.Arquivos().DownloadNFe.PathDownload, base + QStringLiteral("/"));
}

TEST_F(Configuracoes, TheIniHoldsNoSecretInClearAndReadsThemBack)
{
    // Binary, with a zero byte inside: the whole array goes to the file and back.
    static const char dadosPfx[] = "\x30\x82\x01\x02-pfx-bytes\0\xff";
    // sizeof counts the zero that ends the literal, so one is taken off. The length is passed
    // explicitly because a constructor that looks for the end of the text would stop at the zero
    // byte inside.
    const QByteArray pfx(dadosPfx, sizeof dadosPfx - 1);
    {
        // The writing objects live in this block, so the file is read back after both the settings
        // and their TIniFile are gone.
        TConfiguracoesNFe c(&dono);
        c.Certificados().SetSenha("senha-do-certificado");
        c.Certificados().SetArquivoPFX(QStringLiteral("/empresa.pfx"));
        c.Certificados().SetDadosPFX(pfx);
        c.Certificados().SetNumeroSerie(QStringLiteral("0A1B"));
        c.WebServices().SetProxyHost(QStringLiteral("proxy.local"));
        c.WebServices().SetProxyUser(QStringLiteral("usuario"));
        c.WebServices().SetProxyPass(QStringLiteral("senha-do-proxy"));
        c.WebServices().SetUF(QStringLiteral("RS"));
        c.WebServices().Ambiente = taProducao;
        c.WebServices().SetTimeOut(12000);
        c.WebServices().DominioSVRS = QStringLiteral("svrs.rs.gov.br");
        c.Geral().SetCSC(QStringLiteral("CSC-SECRETO-123"));
        // Stored as "000007", the form that must come back further down.
        c.Geral().SetIdCSC(QStringLiteral("7"));
        c.Geral().SetModeloDF(moNFCe);
        c.Geral().SetSSLLib(libOpenSSL);
        c.Arquivos().PathNFe = QStringLiteral("/xml/nfe");
        c.Arquivos().SetSepararPorDia(true);
        TIniFile ini(Arquivo(QStringLiteral("dfe.ini")));
        c.GravarIni(ini);
    }
    const QString texto = Conteudo(QStringLiteral("dfe.ini"));
    for (const char* segredo : {"senha-do-certificado", "senha-do-proxy", "CSC-SECRETO-123"})
        EXPECT_FALSE(texto.contains(QLatin1String(segredo))) << segredo;
    // Base64 can be undone by anyone, so the certificate's bytes must not appear in that form
    // either.
    EXPECT_FALSE(texto.contains(QString::fromLatin1(pfx.toBase64())));
    // The prefix marks a value as encrypted. It also shows that the password was written at all;
    // the checks for absent text would pass on an empty file too.
    EXPECT_TRUE(texto.contains(QStringLiteral("Senha=krv1:")));
    // The common settings go to DFe and the NF-e ones to the section named by SessaoIni.
    EXPECT_TRUE(texto.contains(QStringLiteral("[DFe]")));
    EXPECT_TRUE(texto.contains(QStringLiteral("[NFe]")));

    // A fresh owner and fresh settings, so that every value checked below can have come from
    // nowhere but the file.
    Dono outro;
    TConfiguracoesNFe l(&outro);
    TIniFile ini(Arquivo(QStringLiteral("dfe.ini")));
    l.LerIni(ini);
    EXPECT_EQ(l.Certificados().Senha(), QByteArray("senha-do-certificado"));
    // Reading has to forward as the setters do. With the settings filled and the facade empty, the
    // certificate would not open.
    EXPECT_EQ(outro.ssl.Senha(), QByteArray("senha-do-certificado"));
    EXPECT_EQ(l.Certificados().DadosPFX(), pfx);
    EXPECT_EQ(l.Certificados().ArquivoPFX(), QStringLiteral("/empresa.pfx"));
    EXPECT_EQ(l.Certificados().NumeroSerie(), QStringLiteral("0A1B"));
    EXPECT_EQ(l.WebServices().ProxyPass(), QStringLiteral("senha-do-proxy"));
    EXPECT_EQ(outro.ssl.ProxyPass(), QStringLiteral("senha-do-proxy"));
    EXPECT_EQ(l.WebServices().UF(), QStringLiteral("RS"));
    EXPECT_EQ(l.WebServices().Ambiente, taProducao);
    EXPECT_EQ(l.WebServices().TimeOut(), 12000);
    EXPECT_EQ(l.WebServices().DominioSVRS, QStringLiteral("svrs.rs.gov.br"));
    EXPECT_EQ(l.Geral().CSC(), QStringLiteral("CSC-SECRETO-123"));
    EXPECT_EQ(l.Geral().IdCSC(), QStringLiteral("000007"));
    EXPECT_EQ(l.Geral().ModeloDF(), moNFCe);
    EXPECT_EQ(l.Geral().SSLLib(), libOpenSSL);
    // Reading the preset must also apply it, so the facade ends up with the OpenSSL parts.
    EXPECT_EQ(outro.ssl.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(l.Arquivos().PathNFe, QStringLiteral("/xml/nfe"));
    EXPECT_TRUE(l.Arquivos().SepararPorDia());

    // Older clear values still read; a missing Proxy.Pass clears the proxy password.
    TIniFile antigo(Arquivo(QStringLiteral("antigo.ini")));
    // This file holds two keys. The values lack the krv1: prefix, so they are taken as they stand.
    antigo.WriteString(QStringLiteral("DFe"), QStringLiteral("Senha"), QStringLiteral("clara"));
    antigo.WriteString(QStringLiteral("NFe"), QStringLiteral("CSC"), QStringLiteral("CSC-CLARO"));
    // l still holds everything read from the first file, which makes this a check of replacing and
    // clearing, not of filling an empty object.
    l.LerIni(antigo);
    EXPECT_EQ(l.Certificados().Senha(), QByteArray("clara"));
    EXPECT_EQ(l.Geral().CSC(), QStringLiteral("CSC-CLARO"));
    EXPECT_TRUE(l.WebServices().ProxyPass().isEmpty());
}

// Every setting the INI holds comes back from it as it was written, the emission form and the
// retries included; then a copy made by Assign holds the same. (The general, web-service and
// file parts keep their "Salvar" under one key of the section: the file holds one value for
// the three, here false.)
TEST_F(Configuracoes, EverySettingOfTheIniAndOfACopyComesBackAsItWas)
{
    {
        TConfiguracoesNFe c(&dono);
        TGeralConfNFe& g = c.Geral();
        // teSVCAN, ve400, MG and taProducao differ from what a new object holds (emission form 1,
        // ve310, SP and the environment with code 2). A key that is not written or not read
        // therefore shows up as a default in the checks.
        g.FormaEmissao = teSVCAN;
        g.Salvar = false;
        g.ExibirErroSchema = false;
        g.SetFormatoAlerta(QStringLiteral("[%TAG%] %MSG%"));
        g.RetirarAcentos = false;
        g.RetirarEspacos = false;
        g.IdentarXML = true;
        g.ValidarDigest = false;
        g.VersaoDF = ve400;
        g.AtualizarXMLCancelado = true;
        g.VersaoQRCode = veqr200;
        g.CamposFatObrigatorios = false;
        TWebServicesConf& w = c.WebServices();
        w.SetUF(QStringLiteral("MG"));
        w.Ambiente = taProducao;
        w.TimeZoneConf.SetModoDeteccao(tzManual);
        w.TimeZoneConf.SetTimeZoneStr(QStringLiteral("-04:00"));
        w.SetProxyPort(QStringLiteral("3128"));
        w.SetTimeOutPorThread(true);
        w.Visualizar = true;
        w.AjustaAguardaConsultaRet = true;
        w.AguardarConsultaRet = 7000;
        w.SetIntervaloTentativas(2500);
        w.SetTentativas(9);
        w.SetSSLType(LT_TLSv1_2);
        w.QuebradeLinha = QStringLiteral(";");
        c.Certificados().VerificarValidade = false;
        TArquivosConfNFe& a = c.Arquivos();
        // The folder setters add a closing slash, and the values come back with it. The plain
        // fields further down, such as PathInu, are kept exactly as assigned.
        a.SetPathSalvar(QStringLiteral("/xml/salvar"));
        a.SetPathSchemas(QStringLiteral("/xml/esquemas"));
        a.SetIniServicos(QStringLiteral("/xml/servicos.ini"));
        a.Salvar = false;
        a.AdicionarLiteral = true;
        a.SepararPorCNPJ = true;
        a.SepararPorModelo = true;
        a.SepararPorAno = true;
        a.SetSepararPorMes(true);
        a.SalvarEvento = true;
        a.SalvarApenasNFeProcessadas = true;
        a.EmissaoPathNFe = true;
        a.NormatizarMunicipios = true;
        a.PathInu = QStringLiteral("/xml/inu");
        a.PathEvento = QStringLiteral("/xml/evento");
        a.PathArquivoMunicipios = QStringLiteral("/xml/municipios");
        a.DownloadNFe.PathDownload = QStringLiteral("/xml/down");
        a.DownloadNFe.SepararPorNome = true;
        TIniFile ini(Arquivo(QStringLiteral("todas.ini")));
        c.GravarIni(ini);
    }
    Dono outro;
    TConfiguracoesNFe l(&outro);
    l.LerIni(TIniFile(Arquivo(QStringLiteral("todas.ini"))));
    // The copy is made from the object that was read, so a value lost in the file would fail for
    // both; the trace below tells the two apart.
    TConfiguracoesNFe copia;
    copia.Assign(l);
    struct Lido {
        const char* nome;
        // A reference, so the settings are not copied once more by the means of the test itself.
        // Both objects outlive the loop.
        const TConfiguracoesNFe& c;
    };
    for (const Lido& x : {Lido{"lido", l}, Lido{"copiado", copia}}) {
        // Adds the name to each failure message; without it a failed line would not tell whether
        // reading or Assign lost the value.
        SCOPED_TRACE(x.nome);
        const TConfiguracoesNFe& c = x.c;
        const TGeralConfNFe& g = c.Geral();
        EXPECT_EQ(g.FormaEmissao, teSVCAN);
        // The code follows from the emission form and is not a setting of its own: teSVCAN gives
        // 6.
        EXPECT_EQ(g.FormaEmissaoCodigo(), 6);
        EXPECT_FALSE(g.Salvar);
        EXPECT_FALSE(g.ExibirErroSchema);
        EXPECT_EQ(g.FormatoAlerta(), QStringLiteral("[%TAG%] %MSG%"));
        EXPECT_FALSE(g.RetirarAcentos);
        EXPECT_FALSE(g.RetirarEspacos);
        EXPECT_FALSE(g.ValidarDigest);
        EXPECT_EQ(g.VersaoDF, ve400);
        EXPECT_TRUE(g.AtualizarXMLCancelado);
        EXPECT_EQ(g.VersaoQRCode, veqr200);
        EXPECT_FALSE(g.CamposFatObrigatorios);
        const TWebServicesConf& w = c.WebServices();
        EXPECT_EQ(w.UF(), QStringLiteral("MG"));
        // The state's code is derived from the abbreviation, so it has to follow when UF is read
        // or copied: MG gives 31.
        EXPECT_EQ(w.UFCodigo(), 31);
        EXPECT_EQ(w.Ambiente, taProducao);
        EXPECT_EQ(w.TimeZoneConf.ModoDeteccao(), tzManual);
        EXPECT_EQ(w.TimeZoneConf.TimeZoneStr(), QStringLiteral("-04:00"));
        EXPECT_EQ(w.ProxyPort(), QStringLiteral("3128"));
        EXPECT_TRUE(w.TimeOutPorThread());
        EXPECT_TRUE(w.Visualizar);
        EXPECT_TRUE(w.AjustaAguardaConsultaRet);
        EXPECT_EQ(w.AguardarConsultaRet, 7000u);
        EXPECT_EQ(w.IntervaloTentativas(), 2500u);
        EXPECT_EQ(w.Tentativas(), 9);
        EXPECT_EQ(w.SSLType(), LT_TLSv1_2);
        EXPECT_EQ(w.QuebradeLinha, QStringLiteral(";"));
        const TArquivosConfNFe& a = c.Arquivos();
        EXPECT_EQ(a.PathSalvar(), QStringLiteral("/xml/salvar/"));
        EXPECT_EQ(a.PathSchemas(), QStringLiteral("/xml/esquemas/"));
        // A file name, so no slash is added, unlike the two folders above.
        EXPECT_EQ(a.IniServicos(), QStringLiteral("/xml/servicos.ini"));
        EXPECT_FALSE(a.Salvar);
        EXPECT_TRUE(a.AdicionarLiteral);
        EXPECT_TRUE(a.SepararPorCNPJ);
        EXPECT_TRUE(a.SepararPorModelo);
        EXPECT_TRUE(a.SepararPorMes());
        EXPECT_TRUE(a.SalvarEvento);
        EXPECT_TRUE(a.SalvarApenasNFeProcessadas);
        EXPECT_TRUE(a.EmissaoPathNFe);
        EXPECT_TRUE(a.NormatizarMunicipios);
        EXPECT_EQ(a.PathInu, QStringLiteral("/xml/inu"));
        EXPECT_EQ(a.PathEvento, QStringLiteral("/xml/evento"));
        EXPECT_EQ(a.PathArquivoMunicipios, QStringLiteral("/xml/municipios"));
        EXPECT_EQ(a.DownloadNFe.PathDownload, QStringLiteral("/xml/down"));
        EXPECT_TRUE(a.DownloadNFe.SepararPorNome);
    }
    // What only the INI carries.
    EXPECT_TRUE(l.Geral().IdentarXML);
    // This and the two flags beside it are checked on l alone, since the copy is not expected to
    // hold them.
    EXPECT_FALSE(l.Certificados().VerificarValidade);
    EXPECT_TRUE(l.Arquivos().SepararPorAno);
}

TEST_F(Configuracoes, PfxBytesWithTheSerialChosenFromThemLoadAfterReadingAndAssigning)
{
    const CertificadosTeste& ct = CertificadosTeste::Get();
    // The test certificates are made outside this test. If that failed, the stored error text is
    // shown and the test stops before it opens a file that may not exist.
    ASSERT_TRUE(ct.ok) << ct.erro.toStdString();
    QFile f(ct.pfxEmpresa);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    {
        // The owner is declared before the settings, so it is destroyed after them and their
        // pointer to it stays valid.
        Dono d0;
        TConfiguracoesNFe c(&d0);
        // The library comes first, because the facade needs its OpenSSL parts before it can open
        // the PFX.
        c.Geral().SetSSLLib(libOpenSSL);
        c.Certificados().SetDadosPFX(f.readAll());
        c.Certificados().SetSenha(ct.senhaPfx.toUtf8());
        // The serial number is read out of the certificate itself, which requires the bytes and
        // the password to be in the facade already. From here on the settings hold both the bytes
        // and a serial number, the combination that has to survive.
        c.Certificados().SetNumeroSerie(d0.ssl.CertNumeroSerie());
        TIniFile ini(Arquivo(QStringLiteral("pfx.ini")));
        c.GravarIni(ini);
    }
    Dono d1;
    TConfiguracoesNFe l(&d1);
    l.LerIni(TIniFile(Arquivo(QStringLiteral("pfx.ini"))));
    // The CNPJ can be had only by loading the certificate, so this proves that bytes, password and
    // serial number reached the new facade and agree with each other.
    EXPECT_EQ(d1.ssl.CertCNPJ(), QStringLiteral("11222333000181"));
    Dono d2;
    TConfiguracoesNFe a(&d2);
    // Assign has to fill the facade of the target's own owner. d2 has had no certificate data from
    // elsewhere.
    a.Assign(l);
    EXPECT_EQ(d2.ssl.CertCNPJ(), QStringLiteral("11222333000181"));
}

// ==== The web-service table

// The address of a service in the parameter lines: the section of the model, state and
// environment, following "Usar" until a section lists it.
QString Resolve(const QStringList& linhas, const QString& secao, const QString& chave, QStringList* visitadas = nullptr)
{
    // Section and key names are stored in lower case, so lookups ignore case. The values keep
    // theirs.
    QMap<QString, QMap<QString, QString>> ini;
    QString atual;
    for (const QString& l0 : linhas) {
        const QString l = l0.trimmed();
        if (l.startsWith(QLatin1Char(';')) || l.isEmpty())
            continue;
        if (l.startsWith(QLatin1Char('['))) {
            // Takes off the two brackets: "[NFe_RJ_P]" becomes "nfe_rj_p". This relies on the
            // closing bracket being the last character of the trimmed line.
            atual = l.mid(1, l.size() - 2).toLower();
            // The bare access creates the section, so that it counts as present even when no key
            // follows.
            ini[atual];
            continue;
        }
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        // The split is at the first equals sign, so an address with more of them in its query
        // stays whole. Lines without a key before the sign are passed over.
        if (eq > 0)
            ini[atual][l.left(eq).trimmed().toLower()] = l.mid(eq + 1).trimmed();
    }
    QString s = secao.toLower();
    QStringList vistas;
    // Ends at a section that does not exist, or at one already visited. Without the second
    // condition two sections naming each other in "Usar" would loop for ever.
    while (ini.contains(s) && !vistas.contains(s)) {
        vistas << s;
        const QString url = ini[s].value(chave.toLower());
        if (!url.isEmpty()) {
            // The list of visited sections is handed over on success alone; after a failed lookup
            // the caller's list keeps its old content.
            if (visitadas)
                *visitadas = vistas;
            return url;
        }
        // A section without "Usar" gives an empty name here, which normally matches no section and
        // ends the loop.
        s = ini[s].value(QStringLiteral("usar")).toLower();
    }
    return QString();
}

TEST_F(Configuracoes, EveryStatesMainServicesResolveToHttpsInBothEnvironments)
{
    TConfiguracoesNFe c;
    // The test's program folder holds no services file, so this loads the built-in table.
    c.WebServices().LerParams();
    const QStringList& p = c.WebServices().Params;
    // A rough lower limit that tells a complete table from a cut one. It stops the test, as
    // otherwise hundreds of lookups would fail for the same reason.
    ASSERT_GT(p.size(), 500);
    const char* const estados[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                   "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    for (const char* modelo : {"NFe", "NFCe"})
        for (const char* amb : {"P", "H"})
            for (const char* uf : estados)
                for (const char* servico : {"NfeStatusServico_4.00", "NfeAutorizacao_4.00", "NFeRetAutorizacao_4.00", "RecepcaoEvento_1.00"}) {
                    // Section names are model, state and environment, as in NFe_SP_P. With 2
                    // models, 2 environments, 27 states and 4 services this makes 432 lookups.
                    const QString secao = QStringLiteral("%1_%2_%3").arg(QLatin1String(modelo), QLatin1String(uf), QLatin1String(amb));
                    const QString url = Resolve(p, secao, QString::fromLatin1(servico));
                    // A service that is not found gives an empty text, which fails here as well,
                    // so no separate check is needed.
                    EXPECT_TRUE(url.startsWith(QStringLiteral("https://"))) << secao.toStdString() << " " << servico << ": " << url.toStdString();
                }
    // The redirections as delivered, and the contingency and national sections.
    QStringList vistas;
    Resolve(p, QStringLiteral("NFe_RJ_P"), QStringLiteral("NfeStatusServico_4.00"), &vistas);
    // RJ does not list the service itself and points to SVRS, hence two sections in the order
    // visited.
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("nfe_rj_p"), QStringLiteral("nfe_svrs_p")}));
    Resolve(p, QStringLiteral("NFe_PA_H"), QStringLiteral("NfeStatusServico_4.00"), &vistas);
    // value(1) gives an empty text when there is no second entry, so a missing redirection fails
    // the check instead of reading past the end of the list.
    EXPECT_EQ(vistas.value(1), QStringLiteral("nfe_svan_h"));
    Resolve(p, QStringLiteral("NFe_SP_P"), QStringLiteral("NfeStatusServico_4.00"), &vistas);
    // SP answers from its own section, so one entry is expected.
    EXPECT_EQ(vistas, QStringList{QStringLiteral("nfe_sp_p")});
    EXPECT_TRUE(Resolve(p, QStringLiteral("NFe_SVC-AN_P"), QStringLiteral("NfeAutorizacao_4.00")).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(Resolve(p, QStringLiteral("NFe_SVC-RS_H"), QStringLiteral("NfeAutorizacao_4.00")).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(Resolve(p, QStringLiteral("NFe_AN_P"), QStringLiteral("NFeDistribuicaoDFe_1.01")).startsWith(QStringLiteral("https://")));
    // The NFC-e keeps its own QR-code and consultation addresses while it uses SVRS.
    EXPECT_FALSE(Resolve(p, QStringLiteral("NFCe_BA_P"), QStringLiteral("URL-QRCode")).isEmpty());
    EXPECT_FALSE(Resolve(p, QStringLiteral("NFCe_BA_P"), QStringLiteral("URL-ConsultaNFCe")).isEmpty());
    // "Usar" is looked up here like an ordinary key, so the walk stops in BA's own section and
    // returns the name with its capitals. Together with the addresses above, this shows that one
    // section can hold both its own entries and a redirection.
    EXPECT_EQ(Resolve(p, QStringLiteral("NFCe_BA_P"), QStringLiteral("Usar")), QStringLiteral("NFCe_SVRS_P"));
}

TEST_F(Configuracoes, AnInstallationsFileReplacesTheTableWhole)
{
    TConfiguracoesNFe c;
    // Default name: the program's folder + the resource name + ".ini".
    EXPECT_EQ(c.Arquivos().IniServicos(), ProgramFolder() + QStringLiteral("ZUZuNFeServicos.ini"));
    // The test's folder is the program folder, so this file lies exactly where the default name
    // points.
    QFile f(Arquivo(QStringLiteral("ZUZuNFeServicos.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[NFe_SP_H]\r\nNfeStatusServico_4.00=https://127.0.0.1/status\r\n");
    f.close();
    c.WebServices().LerParams();
    // Two lines of text, and an empty third one after the last line break.
    EXPECT_EQ(c.WebServices().Params.size(), 3);
    EXPECT_EQ(Resolve(c.WebServices().Params, QStringLiteral("NFe_SP_H"), QStringLiteral("NfeStatusServico_4.00")), QStringLiteral("https://127.0.0.1/status"));
    // RJ is in the built-in table but not in this file. An empty answer shows that the two are not
    // merged, so an installation's file has to list everything it needs.
    EXPECT_TRUE(Resolve(c.WebServices().Params, QStringLiteral("NFe_RJ_H"), QStringLiteral("NfeStatusServico_4.00")).isEmpty());
    // LerParams of a named file.
    EXPECT_EQ(Mensagem([&] { c.LerParams(Arquivo(QStringLiteral("nada.ini"))); }),
              QStringLiteral("Arquivo de Parâmetro não encontrado: ") + Arquivo(QStringLiteral("nada.ini")));
    // The resource's name is looked up without regard to case.
    TConfiguracoesNFe r;
    r.WebServices().ResourceName = QStringLiteral("zuzunfeservicos");
    // This goes straight to the resource. The three-line file still lies in the folder, yet more
    // than 500 lines are loaded.
    r.WebServices().CarregarParamsDoRecurso();
    EXPECT_GT(r.WebServices().Params.size(), 500);
    r.WebServices().ResourceName = QStringLiteral("Outro");
    // An unknown resource is an error that names it, so a wrong ResourceName does not pass for an
    // empty table.
    EXPECT_EQ(Mensagem([&] { r.WebServices().CarregarParamsDoRecurso(); }), QStringLiteral("Recurso não encontrado: Outro"));
}

}  // namespace test_configuracoes
