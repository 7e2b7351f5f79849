// The device ports: names to destinations, exclusive opening of files and device nodes,
// raw bytes through a pseudo-terminal, and the opener that tests put in place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/IniFile.h"
#include "platform/PortaDispositivo.h"

namespace {

// Points the program folder at a temporary one, so the port settings come from a file the test
// writes itself, if it writes one.
class PortaTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override { SetProgramFolderForTests(dir.path()); }
    void TearDown() override
    {
        // The opener and the program folder outlive a test. An opener may hold references to local
        // variables of the test that set it, so it must be gone before another test opens a port.
        TPortaDispositivo::SetAbridorParaTestes({});
        SetProgramFolderForTests(QString());
    }
    // Creates the file, empty unless given content, because a port on a file opens only if the
    // file is already there.
    QString Arquivo(const QString& nome, const QByteArray& conteudo = {})
    {
        const QString p = dir.filePath(nome);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return p;
    }
    static QByteArray Bytes(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PortaTest, NamesLeadToTheirDevices)
{
    // Names count from 1 and device nodes from 0, so COM10 is ttyS9, and COM0 has no device. Case
    // and outer spaces do not matter, a path stands for itself, and an empty result means no
    // destination.
    const struct { const char* nome; const char* destino; } casos[] = {
        {"LPT1", "/dev/lp0"}, {"lpt2", "/dev/lp1"}, {"USB", "/dev/usb/lp0"}, {"USB2", "/dev/usb/lp1"},
        {"COM1", "/dev/ttyS0"}, {"com3", "/dev/ttyS2"}, {"COM10", "/dev/ttyS9"}, {"/tmp/x", "/tmp/x"},
        {" LPT1 ", "/dev/lp0"}, {"DEFAULT", ""}, {"", ""}, {"COM0", ""}, {"LPT", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(TPortaDispositivo::Destino(c.nome), QString(c.destino)) << c.nome;
}

TEST_F(PortaTest, TheSettingsMapANameToAFileOrAQueue)
{
    TIniFile ini(ProgramFile("ConfigCaminhos.ini"));
    ini.WriteString("PortasDispositivos", "USB", "/dev/usb/lp3");
    ini.WriteString("PortasDispositivos", "CAIXA", "fila:Termica");
    // The setting replaces the built-in /dev/usb/lp0 and is found ignoring case; COM1, which has
    // no setting, keeps its built-in device.
    EXPECT_EQ(TPortaDispositivo::Destino("usb"), "/dev/usb/lp3");
    EXPECT_EQ(TPortaDispositivo::Destino("CAIXA"), "fila:Termica");
    EXPECT_EQ(TPortaDispositivo::Destino("COM1"), "/dev/ttyS0");
}

TEST_F(PortaTest, AFilePortAppendsEachOperationAndMustExist)
{
    const QString p = Arquivo("porta.bin");
    // Opened and closed anew for each piece: the second must land after the first, not over it.
    for (const QByteArray& b : {QByteArray("abc\n"), QByteArray("\x1b\x40", 2)}) {
        auto porta = TPortaDispositivo::Abrir(p);
        ASSERT_TRUE(porta);
        EXPECT_TRUE(porta->Escrever(b));
        EXPECT_TRUE(porta->Fechar());
    }
    EXPECT_EQ(Bytes(p), QByteArray("abc\n\x1b\x40", 6));

    QString erro;
    EXPECT_FALSE(TPortaDispositivo::Abrir(dir.filePath("nao_existe"), &erro));
    // Opening must not create the path, or a mistyped device name would quietly become an ordinary
    // file.
    EXPECT_FALSE(QFile::exists(dir.filePath("nao_existe")));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(TPortaDispositivo::Abrir("DEFAULT"));
}

TEST_F(PortaTest, APortHeldByAnotherDoesNotOpen)
{
    const QString p = Arquivo("porta.bin");
    auto primeira = TPortaDispositivo::Abrir(p);
    ASSERT_TRUE(primeira);
    QString erro;
    EXPECT_FALSE(TPortaDispositivo::Abrir(p, &erro));
    EXPECT_TRUE(erro.contains("em uso"));
    // The object is still alive here, so it is Fechar itself, not the destructor, that lets go of
    // the port.
    primeira->Fechar();
    EXPECT_TRUE(TPortaDispositivo::Abrir(p));
}

TEST_F(PortaTest, APseudoTerminalGetsTheBytesUnchanged)
{
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process. grantpt and unlockpt must come before the other end is opened.
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    const QString escravo = QString::fromLocal8Bit(ptsname(mestre));
    // Two lines of 8 bytes and 3 control bytes make 19. The length is given because the last byte
    // is zero and would otherwise be taken for the end of the text.
    const QByteArray enviado("linha 1\nlinha 2\n\x1d\x56\x00", 19);
    {
        auto porta = TPortaDispositivo::Abrir(escravo);
        ASSERT_TRUE(porta);
        EXPECT_TRUE(porta->Escrever(enviado));
        EXPECT_TRUE(porta->Fechar());
    }
    QByteArray lido;
    pollfd pfd{mestre, POLLIN, 0};
    // The bytes may arrive in several pieces, so it reads until all are there. The wait of two
    // seconds turns lost bytes into a failed comparison instead of a test that hangs.
    while (lido.size() < enviado.size() && poll(&pfd, 1, 2000) > 0) {
        char buf[256];
        const ssize_t n = read(mestre, buf, sizeof buf);
        if (n <= 0) break;
        lido.append(buf, n);
    }
    close(mestre);
    // No LF became CR LF on the way.
    EXPECT_EQ(lido, enviado);
}

TEST_F(PortaTest, ARawQueueHandsTheBytesToThePrintServiceInOneJob)
{
    // A stand-in for "lp" that keeps its arguments, one a line, and what it was given.
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    const QString lp = bin + "/lp";
    {
        QFile f(lp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$KORVA_LP_ARGS\"\ncat > \"$KORVA_LP_DADOS\"\n");
    }
    QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);
    qputenv("KORVA_LP_ARGS", QFile::encodeName(dir.filePath("args")));
    qputenv("KORVA_LP_DADOS", QFile::encodeName(dir.filePath("dados")));
    // The queue name holds a semicolon and spaces on purpose: a shell would split it into two
    // commands.
    TIniFile(ProgramFile("ConfigCaminhos.ini")).WriteString("PortasDispositivos", "CAIXA", "fila:Termica; rm -rf x");
    {
        auto p = TPortaDispositivo::Abrir("CAIXA");
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->Escrever("linha 1\n"));
        EXPECT_TRUE(p->Escrever(QByteArray("\x1d\x56\x00", 3)));
        EXPECT_FALSE(QFile::exists(dir.filePath("dados")));  // nothing goes out before the end
        EXPECT_TRUE(p->Fechar());
    }
    qputenv("PATH", path);
    // Both writes arrive as one piece of 11 bytes, 8 of text and 3 of control codes, with the zero
    // byte kept.
    EXPECT_EQ(Bytes(dir.filePath("dados")), QByteArray("linha 1\n\x1d\x56\x00", 11));
    // The queue's name reaches the print service as one argument, never through a shell.
    EXPECT_EQ(Bytes(dir.filePath("args")), "-d\nTermica; rm -rf x\n-o\nraw\n-s\n");
}

TEST_F(PortaTest, TestsPutTheirOwnOpenerInPlace)
{
    // Collects the written bytes in an array owned by the test, which must outlive the port.
    struct Memoria : TPortaDispositivo {
        QByteArray* destino;
        explicit Memoria(QByteArray* d) : destino(d) {}
        bool Escrever(const QByteArray& b) override { *destino += b; return true; }
        bool Fechar() override { return true; }
    };
    QByteArray recebido;
    QStringList nomes;
    // Once set, the opener answers the calls to Abrir and receives the name as given. A null
    // result counts as a port that does not open, so COM1 fails here although the name has a
    // built-in device.
    TPortaDispositivo::SetAbridorParaTestes([&](const QString& nome) -> std::unique_ptr<TPortaDispositivo> {
        nomes << nome;
        if (nome != "LPT1") return nullptr;
        return std::make_unique<Memoria>(&recebido);
    });
    auto p = TPortaDispositivo::Abrir("LPT1");
    ASSERT_TRUE(p);
    p->Escrever("x");
    EXPECT_FALSE(TPortaDispositivo::Abrir("COM1"));
    EXPECT_EQ(recebido, "x");
    EXPECT_EQ(nomes, QStringList({"LPT1", "COM1"}));
}

}  // namespace
