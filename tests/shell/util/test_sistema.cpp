// Machine data, program folder, version and module name.
#include <gtest/gtest.h>

#include "platform/VersaoPrograma.h"
#include "shell/util/uDadosPC_Net.h"
#include "shell/util/uFuncoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

// Covers the program folder, the network card address, drive data, machine names, the program
// version and the module name. identificador() builds identifiers with known node bytes, which
// reach the address code either directly or through a replaced generator. The generator, the
// application version and the source of edition switches are shared by the whole process, so a
// test that changes one must reset it before it ends. Values that depend on the machine are
// checked by form or by their relation to each other.
TDadosPC_Net::IdentificadorSequencial identificador(long status, std::array<uint8_t, 6> no)
{
    TDadosPC_Net::IdentificadorSequencial id;
    id.status = status;
    // The first ten bytes are filler, 0, 17, 34 and so on up to 153, which still fits a byte. The
    // node goes into the last six, the part the address is made from.
    for (int i = 0; i < 10; ++i)
        id.bytes[i] = uint8_t(i * 17);
    std::copy(no.begin(), no.end(), id.bytes.begin() + 10);
    return id;
}

bool hexadecimal8(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{8}$"));
    return re.match(s).hasMatch();
}

}  // namespace

TEST(PastaPrograma, DoCaminhoDoArquivo)
{
    struct Caso { const char* caminho; const char* pasta; };
    // The folder is cut after the last separator, which is kept, so a root file gives "C:\" and
    // not "C:\\". A bare file name has no folder and gives an empty text.
    const Caso casos[] = {
        {"C:\\korva\\KORVA_Eventos.exe", "C:\\korva\\"},
        {"\\\\?\\C:\\korva\\KORVA_Eventos.exe", "C:\\korva\\"},  // long-path prefix removed
        {"C:\\KORVA_Eventos.exe", "C:\\"},                        // root: exactly one separator
        {"\\\\?\\D:\\KORVA_Eventos.exe", "D:\\"},
        {"/opt/korva/bin/KORVA_Eventos", "/opt/korva/bin/"},
        {"/KORVA_Eventos", "/"},
        {"KORVA_Eventos", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PastaDoArquivoPrograma(QString::fromLatin1(c.caminho)), QString::fromLatin1(c.pasta)) << c.caminho;
}

TEST(PastaPrograma, PastaDoExecutavelComSeparadorFinal)
{
    const QString pasta = PegarPastaPrograma();
    EXPECT_TRUE(pasta.endsWith(QLatin1Char('/')));
    EXPECT_FALSE(pasta.endsWith(QStringLiteral("//")));
    // Canonical paths are compared because links or a final slash can make the same folder read
    // differently.
    EXPECT_EQ(QDir(pasta).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

TEST(TDadosPC_Net, MACDeDoisIdentificadores)
{
    const std::array<uint8_t, 6> no{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xef};
    // Differs from the other node in the last byte only, so the comparison has to cover all six.
    const std::array<uint8_t, 6> outro{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xee};
    using T = TDadosPC_Net;
    // An address comes out only when both identifiers have status 0 and the same node bytes. A
    // local-only status on either side gives an empty text, even with equal nodes.
    EXPECT_EQ(T::MACDeIdentificadores(identificador(0, no), identificador(0, no)), QStringLiteral("00-1A-2B-3C-4D-EF"));
    EXPECT_EQ(T::MACDeIdentificadores(identificador(0, no), identificador(0, outro)), QString());
    EXPECT_EQ(T::MACDeIdentificadores(identificador(T::RPC_S_UUID_LOCAL_ONLY, no), identificador(0, no)), QString());
    EXPECT_EQ(T::MACDeIdentificadores(identificador(0, no), identificador(T::RPC_S_UUID_LOCAL_ONLY, no)), QString());
}

TEST(TDadosPC_Net, MACUsaOGeradorDeIdentificadores)
{
    int chamadas = 0;
    // The last node byte follows the call count, 1 and then 2, so the two identifiers can never
    // agree. The lambda refers to a local variable, so it must be replaced before this test
    // returns.
    TDadosPC_Net::DefinirGeradorIdentificador([&] {
        ++chamadas;
        return identificador(0, {0xde, 0xad, 0xbe, 0xef, 0x00, uint8_t(chamadas)});
    });
    EXPECT_EQ(TDadosPC_Net().MAC(), QString());  // the second identifier has other node bytes
    EXPECT_EQ(chamadas, 2);
    TDadosPC_Net::DefinirGeradorIdentificador([] { return identificador(0, {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01}); });
    EXPECT_EQ(TDadosPC_Net().MAC(), QStringLiteral("DE-AD-BE-EF-00-01"));
    TDadosPC_Net::DefinirGeradorIdentificador(nullptr);

    // The system's maker: a time-based identifier; with a card both agree on its address.
    const auto a = TDadosPC_Net::UuidCreateSequential();
    const auto b = TDadosPC_Net::UuidCreateSequential();
    // The upper half of byte 6 holds the UUID version, and 1 means time-based.
    EXPECT_EQ(a.bytes[6] >> 4, 1);
    EXPECT_NE(a.bytes, b.bytes);
    const QString mac = TDadosPC_Net().MAC();
    // Without a usable card the status is not 0 and the address is empty, so the test passes on
    // such machines too.
    if (a.status == 0) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{2}-){5}[0-9A-F]{2}$")).match(mac).hasMatch()) << mac.toStdString();
    } else {
        EXPECT_EQ(mac, QString());
    }
}

TEST(TDadosPC_Net, VolumesEDiscos)
{
    TDadosPC_Net pc;
    const QString serial = pc.SeriaDiscoC(QStringLiteral("C"));
    EXPECT_TRUE(hexadecimal8(serial)) << serial.toStdString();
    EXPECT_EQ(pc.SeriaDiscoC(QStringLiteral("C:")), serial);
    // The explicit length of 3 keeps the NUL inside the text; without it the conversion would stop
    // at "C:" and repeat the case above.
    EXPECT_EQ(pc.SeriaDiscoC(QString::fromLatin1("C:\0", 3)), serial);
    EXPECT_EQ(PegarSerialVolume(QStringLiteral("C")), serial);
    // "C" and "/" give the same serial, so the drive letter stands for the root volume here.
    EXPECT_EQ(PegarSerialVolume(QStringLiteral("/")), serial);
    EXPECT_EQ(PegarSerialVolume(QStringLiteral("Q")), QString());  // no such drive here
    EXPECT_EQ(PegarSerialVolume(QString()), QString());

    const int64_t total = pc.TamanhoDisco(QStringLiteral("C:\\"));
    const int64_t livre = pc.TamanhoDiscoLivre(QStringLiteral("C"));
    EXPECT_GT(total, 0);
    EXPECT_GE(livre, 0);
    EXPECT_LE(livre, total);
    EXPECT_EQ(pc.TamanhoDiscoOcupado(QStringLiteral("C")), total - livre);
    // An unknown drive, an empty name and a missing folder give size 0 instead of an error.
    EXPECT_EQ(pc.TamanhoDisco(QStringLiteral("Q")), 0);
    EXPECT_EQ(pc.TamanhoDiscoLivre(QString()), 0);
    EXPECT_EQ(pc.TamanhoDisco(QStringLiteral("/nao/existe/pasta")), 0);
}

TEST(TDadosPC_Net, NomesEPastas)
{
    TDadosPC_Net pc;
    const QString computador = pc.Computador();
    EXPECT_FALSE(computador.isEmpty());
    EXPECT_LE(computador.size(), 31);
    EXPECT_FALSE(pc.Usuario().isEmpty());
    EXPECT_TRUE(pc.PastaTemp().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QDir(pc.PastaTemp()).exists());
    const QString ip = pc.IpLocal();
    // A machine without a network may have no address, so an empty text is accepted. The pattern
    // looks at the shape only, not at the range of the numbers.
    if (!ip.isEmpty()) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ip).hasMatch());
    }
    const QString ipHost = PegarIPLocal();
    if (!ipHost.isEmpty()) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ipHost).hasMatch());
    }
}

TEST(PegarVersaoExe, VersaoDoPrograma)
{
    const QString antes = QCoreApplication::applicationVersion();
    struct Caso { const char* versao; QString esperado; };
    const Caso casos[] = {
        {"2.5.10.314", "2.5.10.314"},
        {"3.1", "3.1.0.0"},
        {"", VersaoDoPrograma()},  // none set: the build's
        {"beta", ""},
    };
    for (const Caso& c : casos) {
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.versao));
        EXPECT_EQ(PegarVersaoExe(), c.esperado) << c.versao;
    }
    // The version belongs to the whole process, so later tests would otherwise see "beta".
    QCoreApplication::setApplicationVersion(antes);
}

TEST(PegarNomeModulo, PrimeiraChaveLigada)
{
    ChavesEdicao c;
    EXPECT_EQ(PegarNomeModulo(c), QStringLiteral("KORVA"));
    // The switches add up in c, which brings out the order of precedence: Eventos stays in front
    // when Clinica is added, and Loteamento then overrides both.
    c.bModuloEventos = true;
    EXPECT_EQ(PegarNomeModulo(c), QStringLiteral("KORVA_Eventos"));
    c.bModuloClinica = true;
    EXPECT_EQ(PegarNomeModulo(c), QStringLiteral("KORVA_Eventos"));
    c.bModuloLoteamento = true;
    EXPECT_EQ(PegarNomeModulo(c), QStringLiteral("KORVA_Lotes"));
    ChavesEdicao v;
    v.bModuloVendas_Externas = true;
    EXPECT_EQ(PegarNomeModulo(v), QStringLiteral("VENDAS EXTERNAS"));
    // CRM wins over Vendas_Externas although it was switched on later, so the order of setting
    // does not matter.
    v.bModuloCRM = true;
    EXPECT_EQ(PegarNomeModulo(v), QStringLiteral("Korva_CRM"));
    ChavesEdicao m;
    m.bModuloMesas = true;
    EXPECT_EQ(PegarNomeModulo(m), QStringLiteral("KORVA_Mesa"));

    EXPECT_EQ(PegarNomeModulo(), QStringLiteral("KORVA"));
    // Without an argument the switches come from this source, which is asked when the name is
    // wanted. It is removed at the end so that other tests do not get the Eventos name.
    DefinirFonteChavesEdicao([] { ChavesEdicao e; e.bModuloEventos = true; return e; });
    EXPECT_EQ(PegarNomeModulo(), QStringLiteral("KORVA_Eventos"));
    DefinirFonteChavesEdicao(nullptr);
}
