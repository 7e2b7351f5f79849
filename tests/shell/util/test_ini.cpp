// INI access, the local version file and the internet settings.
#include <gtest/gtest.h>

#include "ServidorHttpTeste.h"
#include "platform/IniFile.h"
#include "shell/util/uDadosPC_Net.h"
#include "shell/util/uFuncoes.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Exercises reading and writing single INI values, the local version number and name, and the
// internet settings with their defaults. escrever() replaces the whole file, so keys from an
// earlier call are gone after the next one. Routines that look for a file of fixed name in the
// program folder are tested with a PastaProgramaTemporaria alive, which points that folder at a
// temporary one. The last test also writes the addresses of two local servers into that file and
// lets the probes find them there.
void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    // ASSERT_TRUE leaves only this function, not the calling test. The QFile destructor closes the
    // file, so the content is on disk when the caller reads it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Points the program folder at a fresh folder for one test.
class PastaProgramaTemporaria {
public:
    // The folder is a program-wide setting, so keep one object alive at a time. The destructor
    // body runs before dir deletes the folder, so the setting is changed while the folder still
    // exists.
    PastaProgramaTemporaria() { SetProgramFolderForTests(dir.path() + QLatin1Char('/')); }
    ~PastaProgramaTemporaria() { SetProgramFolderForTests(QString()); }
    QString arquivo(const char* nome) const { return dir.path() + QLatin1Char('/') + QLatin1String(nome); }
    QTemporaryDir dir;
};

}  // namespace

TEST(LerValorIni, ValorOuVazio)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/ConfigCaminhos.ini");
    escrever(ini, "[NFe]\r\nDiretorioNFe=C:\\NFe\\\r\n[SAT]\r\nUSAR_NA_MAQUINA=SIM\r\nID_SAT=\r\n");
    EXPECT_EQ(LerValorIni(ini, QStringLiteral("NFe"), QStringLiteral("DiretorioNFe")), QStringLiteral("C:\\NFe\\"));
    // Section and key names are matched without regard to case.
    EXPECT_EQ(LerValorIni(ini, QStringLiteral("sat"), QStringLiteral("usar_na_maquina")), QStringLiteral("SIM"));
    // An empty value, a missing key, a missing section and a missing file all give an empty text,
    // so the caller cannot tell them apart.
    EXPECT_EQ(LerValorIni(ini, QStringLiteral("SAT"), QStringLiteral("ID_SAT")), QString());
    EXPECT_EQ(LerValorIni(ini, QStringLiteral("SAT"), QStringLiteral("CAMINHO_DLL")), QString());
    EXPECT_EQ(LerValorIni(ini, QStringLiteral("MP20"), QStringLiteral("PORTA")), QString());
    EXPECT_EQ(LerValorIni(dir.path() + QStringLiteral("/nao_existe.ini"), QStringLiteral("NFe"),
                          QStringLiteral("DiretorioNFe")),
              QString());
}

TEST(GravarValorIni, CriaArquivoESecao)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/ConfigCaminhos.ini");
    GravarValorIni(ini, QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"), QStringLiteral("2.0.0.0"));
    EXPECT_EQ(LerValorIni(ini, QStringLiteral("VersaoKORVA"), QStringLiteral("Numero")), QStringLiteral("2.0.0.0"));
    GravarValorIni(ini, QStringLiteral("DR700"), QStringLiteral("PORTA"), QStringLiteral("COM1"));
    // Rewriting a key after another section was added shows that the new value replaces the old
    // one and that DR700 survives.
    GravarValorIni(ini, QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"), QStringLiteral("2.1.0.0"));
    EXPECT_EQ(LerValorIni(ini, QStringLiteral("VersaoKORVA"), QStringLiteral("Numero")), QStringLiteral("2.1.0.0"));
    EXPECT_EQ(LerValorIni(ini, QStringLiteral("DR700"), QStringLiteral("PORTA")), QStringLiteral("COM1"));
}

TEST(LerVersaoLocal, NumeroSemPontos)
{
    PastaProgramaTemporaria pasta;
    EXPECT_EQ(LerVersaoLocal(), 0);  // no file
    EXPECT_EQ(LerNomeVersaoLocal(), QString());
    struct Caso { const char* numero; int esperado; };
    const Caso casos[] = {{"2.0.1.5", 2015}, {"315", 315}, {"", 0}, {"2.0.a", 0}, {"99999999999", 0}};
    for (const Caso& c : casos) {
        escrever(pasta.arquivo("VersaoLocal.ini"),
                 QByteArray("[VersaoLocal]\r\nNumero=") + c.numero + "\r\nNome=KORVA_Eventos\r\n");
        EXPECT_EQ(LerVersaoLocal(), c.esperado) << c.numero;
    }
    EXPECT_EQ(LerNomeVersaoLocal(), QStringLiteral("KORVA_Eventos"));
}

TEST(ConfigInternet, PadroesEValoresDoArquivo)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/ConfigCaminhos.ini");
    // The file does not exist yet, so these are the built-in defaults.
    const ConfigInternet padrao = LerConfigInternet(ini);
    EXPECT_FALSE(padrao.urlPortal.isEmpty());
    EXPECT_EQ(padrao.urlSiteKorva, padrao.urlPortal);
    EXPECT_FALSE(padrao.urlIPExterno.isEmpty());
    EXPECT_TRUE(padrao.urlEcoIP.isEmpty());
    EXPECT_EQ(padrao.timeoutMs, 10000);

    escrever(ini, "[Internet]\r\nURL_SITE_KORVA=http://127.0.0.1:1/\r\nURL_IP_EXTERNO=\r\nTIMEOUT_MS=750\r\n");
    const ConfigInternet c = LerConfigInternet(ini);
    EXPECT_EQ(c.urlSiteKorva, QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_EQ(c.urlIPExterno, padrao.urlIPExterno);  // empty value: the default
    EXPECT_EQ(c.timeoutMs, 750);
    escrever(ini, "[Internet]\r\nTIMEOUT_MS=-5\r\n");
    // A negative limit is refused and the default of 10000 ms takes its place.
    EXPECT_EQ(LerConfigInternet(ini).timeoutMs, 10000);
}

TEST(ConfigInternet, SondasUsamOArquivoDaPastaDoPrograma)
{
    PastaProgramaTemporaria pasta;
    ServidorHttpTeste eco, ip;
    eco.responder(200, "0;187.3.4.5;187-3-4-5.provedor.net.br;");
    ip.responder(200, "187.3.4.5\n");
    escrever(pasta.arquivo("ConfigCaminhos.ini"),
             "[Internet]\r\nURL_ECO_IP=" + eco.url().toLatin1() + "\r\nURL_IP_EXTERNO=" + ip.url().toLatin1()
                 + "\r\nTIMEOUT_MS=400\r\n");
    EXPECT_TRUE(VerificarConexaoInternet(ip.url()));
    EXPECT_EQ(PegarIPExterno(), QStringLiteral("187.3.4.5"));
    // One request came from the connection probe and one from PegarIPExterno, which shows that the
    // latter took its address from the file. The TDadosPC_Net calls below go to eco instead.
    EXPECT_EQ(ip.pedidos(), 2);
    EXPECT_EQ(TDadosPC_Net().IpExterno(), QStringLiteral("187.3.4.5"));
    EXPECT_EQ(TDadosPC_Net().IpReverso(), QStringLiteral("187-3-4-5.provedor.net.br"));

    // Without an address-echo page there is no external address.
    escrever(pasta.arquivo("ConfigCaminhos.ini"), "[Internet]\r\nTIMEOUT_MS=400\r\n");
    EXPECT_EQ(TDadosPC_Net().IpExterno(), QStringLiteral("ERRO_IP"));
}
