// The receipt-printer output, read back byte for byte from a file port: the direct path of
// models "1" and "3", the library path of model "2" through a recording fake and through
// the ESC/POS back end, and what the operator is told when the port does not open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "sales/printing/uImpTermica.h"
#include "shell/ServicosDispositivos.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Gives each test its own temporary program folder with an ImagemCupom subfolder and an empty file
// in place of the printer port. Message boxes go to the scripted dialogs, so a test can compare
// both the bytes printed and the texts shown.
class ImpTermicaTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedScriptedDialogs dialogs;
    QString porta;  // a file that stands for the printer

    void SetUp() override
    {
        // Comes before any call to Cupom, which finds its target through ProgramFile.
        SetProgramFolderForTests(dir.path());
        QDir(dir.path()).mkpath("ImagemCupom");
        // The port file has to exist beforehand: a path that is not there counts as a printer that
        // does not open, and printing does not create it.
        porta = dir.filePath("impressora.bin");
        QFile f(porta);
        f.open(QIODevice::WriteOnly);
    }
    void TearDown() override
    {
        // The services table outlives the test, and some tests put in it a lambda that holds a
        // reference to a local list. Resetting it keeps a later test from calling into a list that
        // is gone.
        ServicosDispositivos() = TServicosDispositivos();
        SetProgramFolderForTests(QString());
    }
    void Cupom(const QStringList& linhas) { WriteCp1252Lines(ProgramFile("ImagemCupom/cupom_auxiliar.txt"), linhas); }
    QByteArray Impresso() const
    {
        QFile f(porta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // No test creates this path, so it plays the printer that is switched off.
    QString Ausente() const { return dir.filePath("sem_impressora"); }
};

const QStringList kLinhas = {"Numero Cupom :12", "PÃO DE AÇÚCAR", "", "TOTAL"};
// Cp1252 takes one byte per accented letter: Ã is C3, Ç is C7, Ú is DA. The literal is split
// before "CAR" because a hex escape swallows the hex digits after it, and C and A would be read as
// part of \xda.
const QByteArray kBytes = "Numero Cupom :12\nP\xc3O DE A\xc7\xda" "CAR\n\nTOTAL\n";

TEST_F(ImpTermicaTest, DirectModelsWriteEachLineAndTheDaruma3AddsTheCutTag)
{
    // With no lines at all, model "3" still sends the cut tag and model "1" sends nothing.
    const struct { const char* modelo; QStringList linhas; QByteArray esperado; } casos[] = {
        {"3", kLinhas, kBytes + "<gui></gui>"},
        {"1", kLinhas, kBytes},
        {"3", {}, "<gui></gui>"},
        {"1", {}, ""},
    };
    for (const auto& c : casos) {
        // Prints append to the port file, so without this the bytes of one case would show up in
        // the next.
        QFile(porta).resize(0);
        Cupom(c.linhas);
        // The backslash path must reach the same file that Cupom wrote with a forward slash.
        EXPECT_TRUE(TImpTermica::EnviarArquivoParaTermica("ImagemCupom\\cupom_auxiliar.txt", 1, c.modelo, porta))
            << c.modelo;
        EXPECT_EQ(Impresso(), c.esperado) << c.modelo;
    }
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_GT(dialogs->bringToFront, 0);
}

TEST_F(ImpTermicaTest, TheSecondCopyPrintsTheTwoHeaderLinesFirst)
{
    Cupom(kLinhas);
    EXPECT_TRUE(TImpTermica::EnviarArquivoParaTermica("ImagemCupom/cupom_auxiliar.txt", 2, "3", porta));
    const QByteArray cabecalho = QStringToCp1252(
        "-------------------------------------------\n                    2ª VIA                 \n");
    // The tag comes once, at the end: the header and the lines form one strip.
    EXPECT_EQ(Impresso(), cabecalho + kBytes + "<gui></gui>");
    EXPECT_EQ(dialogs->texts(), QStringList({"Destaque a 1ª VIA para prosseguir imprimindo a 2ª VIA."}));
}

TEST_F(ImpTermicaTest, AnUnknownModelSaysSoAndPrintsNothing)
{
    Cupom(kLinhas);
    for (const char* modelo : {"", "0", "9"}) {
        dialogs->clear();
        EXPECT_FALSE(TImpTermica::EnviarArquivoParaTermica("ImagemCupom/cupom_auxiliar.txt", 1, modelo, porta));
        EXPECT_EQ(dialogs->texts(),
                  QStringList({"Atenção... Modelo de impressora não informado. \rContate o Administrador do Sistema."}));
    }
    // Checked once after the loop, which is enough because output accumulates: a byte from any of
    // the three models would still be here.
    EXPECT_TRUE(Impresso().isEmpty());
}

TEST_F(ImpTermicaTest, APortThatDoesNotOpenIsReportedAndNotWritten)
{
    Cupom(kLinhas);
    EXPECT_FALSE(TImpTermica::Impressao_Direto_StatusImpressora(Ausente()));
    // DEFAULT, the port name the DR700 window starts with, also counts as not open.
    EXPECT_FALSE(TImpTermica::Impressao_Direto_StatusImpressora("DEFAULT"));
    EXPECT_TRUE(TImpTermica::Impressao_Direto_StatusImpressora(porta));
    EXPECT_FALSE(TImpTermica::Impressao_Direto_ImprimirLinha(Ausente(), "x", false));
    EXPECT_TRUE(dialogs->shown.empty());  // the single line fails silently

    // For the second copy too, the unavailable port is the one message, so the failure comes
    // before the operator is asked to tear off the first copy.
    for (int via : {1, 2}) {
        dialogs->clear();
        EXPECT_FALSE(TImpTermica::EnviarArquivoParaTermica("ImagemCupom/cupom_auxiliar.txt", via, "3", Ausente()));
        EXPECT_EQ(dialogs->texts(), QStringList({TImpTermica::MensagemPortaIndisponivel()})) << via;
    }
    dialogs->clear();
    EXPECT_FALSE(TImpTermica::EnviarTextoParaTermica(Ausente(), "x"));
    EXPECT_EQ(dialogs->texts(), QStringList({TImpTermica::MensagemPortaIndisponivel()}));
    // A plain open for writing would create the file, and the missing printer would then look
    // present to the next check.
    EXPECT_FALSE(QFile::exists(Ausente()));
}

TEST_F(ImpTermicaTest, TheTestLinesAndAMissingFile)
{
    EXPECT_TRUE(TImpTermica::Impressao_Direto_ImprimirLinha(porta, "Autenticação", true));
    EXPECT_TRUE(TImpTermica::EnviarTextoParaTermica(porta, "fim"));
    // The flag true adds the cut tag after the line; EnviarTextoParaTermica adds just the line
    // end. Both prints stand one after the other in the port file.
    EXPECT_EQ(Impresso(), QStringToCp1252("Autenticação\n<gui></gui>fim\n"));
    // A missing receipt file is raised as an exception, not returned as false, on the direct path
    // and the library path alike.
    EXPECT_THROW(TImpTermica::EnviarArquivoParaTermica("ImagemCupom/nao_existe.txt", 1, "3", porta), EFileError);
    EXPECT_THROW(TImpTermica::EnviarArquivoParaTermica("ImagemCupom/nao_existe.txt", 1, "2", porta), EFileError);
}

// Writes each library call as text into a list owned by the test, so the order can still be
// compared after the fake is destroyed, and several fakes can share one list.
struct BematechGravador : IBematech {
    QStringList* chamadas;
    std::map<QString, int> retornos;  // a call's result other than 1
    explicit BematechGravador(QStringList* c, std::map<QString, int> r = {}) : chamadas(c), retornos(std::move(r)) {}
    int ret(const QString& nome) const
    {
        auto it = retornos.find(nome);
        return it == retornos.end() ? 1 : it->second;
    }
    int ConfiguraModeloImpressora(int m) override { *chamadas << QString("modelo %1").arg(m); return ret("modelo"); }
    int IniciaPorta(const QString& p) override { *chamadas << "porta " + p; return ret("porta"); }
    // Returns 1 without asking retornos, so a failure cannot be scripted for this call.
    int FormataTX(const QString& t, int a, int b, int c, int d, int e) override
    {
        *chamadas << QString("tx [%1] %2 %3 %4 %5 %6").arg(t).arg(a).arg(b).arg(c).arg(d).arg(e);
        return 1;
    }
    int AcionaGuilhotina(int m) override { *chamadas << QString("corte %1").arg(m); return ret("corte"); }
    int FechaPorta() override { *chamadas << "fecha"; return ret("fecha"); }
};

TEST_F(ImpTermicaTest, TheMp2500GoesThroughTheLibraryCallsInOrder)
{
    QStringList chamadas;
    ServicosDispositivos().Bematech = [&] { return std::unique_ptr<IBematech>(new BematechGravador(&chamadas)); };
    Cupom({"A", "B"});
    EXPECT_TRUE(TImpTermica::EnviarArquivoParaTermica("ImagemCupom/cupom_auxiliar.txt", 1, "2", "USB"));
    // One session carries the whole file: model, port, a call per line, two blank lines of feed,
    // the cut, the close.
    EXPECT_EQ(chamadas, QStringList({"modelo 8", "porta USB", "tx [A\n] 2 0 0 0 0", "tx [B\n] 2 0 0 0 0",
                                     "tx [ \r\n] 2 0 0 0 0", "tx [ \r\n] 2 0 0 0 0", "corte 1", "fecha"}));
    EXPECT_TRUE(dialogs->shown.empty());

    chamadas.clear();
    EXPECT_TRUE(TImpTermica::EnviarArquivoParaTermica("ImagemCupom/cupom_auxiliar.txt", 2, "2", "USB"));
    const QString l1 = "tx [" + TImpTermica::CabecalhoSegundaVia1() + "\n] 2 0 0 0 0";
    const QString l2 = "tx [" + TImpTermica::CabecalhoSegundaVia2() + "\n] 2 0 0 0 0";
    // Each header line has a session of its own, with no feed or cut. That makes 4 + 4 calls, plus
    // the 8 of the two-line receipt above: 16.
    EXPECT_EQ(chamadas.mid(0, 8), QStringList({"modelo 8", "porta USB", l1, "fecha", "modelo 8", "porta USB", l2, "fecha"}));
    EXPECT_EQ(chamadas.size(), 16);
}

TEST_F(ImpTermicaTest, LibraryFailuresShowTheirBoxesAndTheSequenceGoesOn)
{
    QStringList chamadas;
    ServicosDispositivos().Bematech = [&] {
        // Both 0 and -1 have to count as failures, since success is 1.
        return std::unique_ptr<IBematech>(new BematechGravador(&chamadas, {{"modelo", 0}, {"porta", -1}, {"corte", 0}, {"fecha", 0}}));
    };
    EXPECT_FALSE(ImprimirTextoMP2032("USB", "x", true));
    // The text, the cut and the close are still sent after the model and the port have failed; the
    // failures show in the boxes and in the false result.
    EXPECT_EQ(chamadas, QStringList({"modelo 8", "porta USB", "tx [x\n] 2 0 0 0 0", "corte 1", "fecha"}));
    EXPECT_EQ(dialogs->texts(), QStringList({"Erro ao selecionar o Modelo da Impressora !", "Erro ao iniciar Porta de Comunicação !",
                                            "Erro ao acionar a Guilhotina !", "Erro ao fechar Porta de comunicação !"}));
    for (const auto& s : dialogs->shown) EXPECT_EQ(s.caption, "Bematech MP2032.dll");
}

TEST_F(ImpTermicaTest, TheEscPosBackEndWritesTheCommandsAndTheLines)
{
    Cupom({"AÇÃO", "B"});
    EXPECT_TRUE(TImpTermica::EnviarArquivoParaTermica("ImagemCupom/cupom_auxiliar.txt", 1, "2", porta));
    // ESC @ resets the printer, ESC t picks the code page, and GS V cuts. The explicit length 3
    // keeps the final zero byte, at which a plain C string would end.
    const QByteArray esperado = QByteArray("\x1b\x40\x1b\x74\x10", 5) + "A\xc7\xc3O\nB\n \r\n \r\n" + QByteArray("\x1d\x56\x00", 3);
    EXPECT_EQ(Impresso(), esperado);

    // Through the services the settings' tests use, once registered.
    TImpTermica::Registrar();
    // Registrar has filled the table, so this is the ESC/POS back end and not a fake.
    auto b = ServicosDispositivos().Bematech();
    EXPECT_EQ(b->IniciaPorta(Ausente()), 0);
    // With no port open, a line is refused with 0.
    EXPECT_EQ(b->FormataTX("x", 2, 0, 0, 0, 0), 0);
    EXPECT_TRUE(ServicosDispositivos().StatusImpressora(porta));
    EXPECT_FALSE(ServicosDispositivos().StatusImpressora(Ausente()));

    // The letter type and the flags: the commands before the text, the normal print after.
    QFile::resize(porta, 0);
    // The same object can be opened again after a failed try; opening sends the reset and code
    // page bytes that head the expected output.
    ASSERT_EQ(b->IniciaPorta(porta), 1);
    // Letter type 2 is the normal one and sends no command, and the flag after it adds no bytes
    // either. Type 1 is wrapped in ESC M 1 and ESC M 0.
    EXPECT_EQ(b->FormataTX("n", 2, 1, 0, 0, 0), 1);
    EXPECT_EQ(b->FormataTX("c", 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(b->FormataTX("s", 2, 0, 1, 1, 1), 1);
    // A letter type of 4 is refused, and nothing of "x" reaches the port.
    EXPECT_EQ(b->FormataTX("x", 4, 0, 0, 0, 0), 0);
    EXPECT_EQ(b->FechaPorta(), 1);
    EXPECT_EQ(Impresso(), QByteArray("\x1b\x40\x1b\x74\x10", 5) + "n" + QByteArray("\x1b\x4d\x01", 3) + "c" +
                              QByteArray("\x1b\x4d\x00", 3) +
                              QByteArray("\x1b\x2d\x01\x1d\x21\x10\x1b\x45\x01", 9) + "s" +
                              QByteArray("\x1b\x2d\x00\x1d\x21\x00\x1b\x45\x00", 9));

    dialogs->clear();
    EXPECT_FALSE(TImpTermica::EnviarArquivoParaTermica("ImagemCupom/cupom_auxiliar.txt", 1, "2", Ausente()));
    // Looks for one text among the boxes, because the sequence goes on after the port fails and
    // later steps may report too.
    EXPECT_TRUE(dialogs->sawText("Erro ao iniciar Porta de Comunicação !"));
}

}  // namespace
