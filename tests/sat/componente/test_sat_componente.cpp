// The SAT component against the test device library: initialisation and the status query, a
// sale and its cancellation with their files, the end-to-end test and the device's logs, the
// session rule with its recovery, the busy flag and the frame's cleanup, every failure message,
// the replies' code pages, the log's format and the secrets kept out of it, e-mail and links.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuDFeSSL.h"
#include "platform/BibliotecaDinamica.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "sat/CFeComum.h"
#include "sat/componente/ZUZuSAT.h"
#include "tests/sat/CFeModelo.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ModoArquivo.h"

namespace test_sat_componente {

// The test device's control functions, through a handle of the test's own (the same library
// the component opens).
class Controle {
public:
    // Opens the library and finds its control functions by name; a library that does not open
    // raises, so the test stops here with the loader's own message.
    Controle()
    {
        if (!lib_.Abre(QStringLiteral(KORVA_SAT_DUBLE))) throw std::runtime_error(lib_.Erro().toStdString());
        roteiro_ = reinterpret_cast<void (*)(const char*, const char*)>(lib_.Procura("DubleSAT_Roteiro"));
        chamada_ = reinterpret_cast<const char* (*)(std::int32_t)>(lib_.Procura("DubleSAT_Chamada"));
        numero_ = reinterpret_cast<std::int32_t (*)()>(lib_.Procura("DubleSAT_NumeroDeChamadas"));
        desvia_ = reinterpret_cast<void (*)(std::int32_t)>(lib_.Procura("DubleSAT_Desvia"));
        // Scripts and recorded calls would otherwise carry over from the test before. Checks that
        // count calls from 0 depend on this.
        reinterpret_cast<void (*)()>(lib_.Procura("DubleSAT_Limpa"))();
    }
    // resto is the reply without its session, which the device puts in front: "08000|..." comes
    // back as "1001|08000|...". A script stays in force for repeated calls until another replaces
    // it.
    void Roteiro(const char* comando, const QByteArray& resto) { roteiro_(comando, resto.constData()); }
    // Makes one coming reply carry this session instead of the one sent. Calls queue up: 4242 and
    // then 4343 spoil two replies in turn.
    void Desvia(int sessao) { desvia_(sessao); }
    // A recorded call is split at the 0x1f separator: field 0 is the command, 1 the session, 2 the
    // activation code, and the command's own arguments follow from 3.
    QStringList Chamada(int i) const { return QString::fromUtf8(chamada_(i)).split(QChar(0x1f)); }
    QStringList Ultima() const { return Chamada(numero_() - 1); }
    // The bytes as they arrived, for comparing XML without a decoding step that could hide a wrong
    // encoding. A field that is not there gives an empty array.
    QByteArray UltimaBytes(int campo) const { return QByteArray(chamada_(numero_() - 1)).split('\x1f').value(campo); }
    int Chamadas() const { return numero_(); }

private:
    // The pointers below lead into this library, so it is held as a member for as long as they are
    // in use.
    TBibliotecaDinamica lib_;
    void (*roteiro_)(const char*, const char*) = nullptr;
    const char* (*chamada_)(std::int32_t) = nullptr;
    std::int32_t (*numero_)() = nullptr;
    void (*desvia_)(std::int32_t) = nullptr;
};

// What follows the session in a status reply.
QByteArray RoteiroStatus(const char* versao = "00.07")
{
    // The layout version is left as a parameter: an empty one gives a successful reply that lacks
    // just that field.
    return QByteArray("10000|Resposta com Sucesso.|||900004019|ipfix|10.0.0.9|00:11:22:33:44:55|255.255.255.0|10.0.0.1|"
                      "8.8.8.8|8.8.4.4|NAO_CONECTADO|MEDIO|4 Gbytes|30 Mbytes|20181130153045|01.00.00|") +
           versao +
           "|35181111111111111111590000040190000014123456|35181111111111111111590000040190000001123450|"
           "35181111111111111111590000040190000014123456|20181130150000|20181130153000|20150101000000|20251231235959|"
           "DESBLOQUEADO";
}

// The CF-e the device returns for the test sale, without an XML declaration.
QByteArray CFeDoDispositivo()
{
    // The device's answer is built with the same model as the sale sent, so its key and dates are
    // the ones that PreencheVenda sets.
    TCFe c;
    cfe_teste::PreencheVenda(c);
    QByteArray xml = c.GerarXML(false);
    // Cuts up to and including the "?>", which relies on GerarXML starting with a declaration.
    xml.remove(0, xml.indexOf("?>") + 2);
    return xml;
}

// The cancellation has a key of its own, number 000169, and names the cancelled sale, 000168, in
// chCanc. infCFe.dhEmi is the sale's time and ide.dhEmi the cancellation's. Unlike the sale above,
// this XML keeps its declaration.
QByteArray CancDoDispositivo()
{
    TCFeCanc c;
    c.infCFe.versao = 0.07;
    c.infCFe.ID = QStringLiteral("CFe35150811222333000181599000040190001691234568");
    c.infCFe.chCanc = QStringLiteral("CFe35150811222333000181599000040190001681234561");
    c.infCFe.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(13, 45, 12));
    c.ide.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(14, 0));
    c.ide.CNPJ = QStringLiteral("11222333000181");
    c.ide.modelo = 59;
    return c.GerarXML(false);
}

// The code handed to the component by its event. Tests look for it in the calls to the device and,
// in the log test, for its absence from the file.
const QByteArray Ativacao = "Ativa123";

// Fixture that joins the component to the test device, with everything that varies pinned down:
// the clock, the session numbers, the activation code and a temporary folder for the files. SetUp
// configures the component but leaves it uninitialised, because several tests check what happens
// before; the others call Inicia.
struct Componente : ::testing::Test {
    QTemporaryDir dir;
    Controle controle;
    TZUZuSAT sat;
    QStringList log;
    // Raised before use, so the first command is session 1001 and each further one adds 1. The
    // numbers expected in the tests are therefore a count of the commands sent, and an added
    // command shifts those after it.
    int sessao = 1000;
    QString Pasta(const char* p) const { return dir.path() + u'/' + QLatin1String(p); }

    void SetUp() override
    {
        // This time shows up in the names of sent files, as 20240301102030, and at the start of
        // the lines in the log file.
        Clock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
        sat.SetNomeDLL(QStringLiteral(KORVA_SAT_DUBLE));
        sat.SetModelo(satDinamico_cdecl);
        sat.Aleatorio = [this] { return ++sessao; };
        sat.OnGetcodigoDeAtivacao = [](QByteArray& c) { c = Ativacao; };
        sat.OnGetsignAC = [](QByteArray& c) { c = "SIGNAC"; };
        // With this event set, the tests read log lines from memory without a time stamp; the log
        // test takes it away to have a file written.
        sat.OnGravarLog = [this](const QString& l, bool&) { log << l; };
        TZUZuSATConfigArquivos& a = sat.ConfigArquivos();
        a.SetPastaCFeVenda(Pasta("CFe"));
        a.SetPastaCFeCancelamento(Pasta("CFe_Cancel"));
        a.SetPastaEnvio(Pasta("Envio"));
        a.SalvarCFe = a.SalvarCFeCanc = a.SalvarEnvio = true;
        // Puts a year and month folder such as 201508 into the paths, so the tests also see which
        // date each file was filed under.
        a.SetSepararPorMes(true);
    }
    // The clock is shared by the whole process, so the fixed time must not outlast the test.
    void TearDown() override { Clock::SetFixed(QDateTime()); }

    // With the layout version already known, initialising asks the device nothing. That leaves
    // session 1001 for the test's first command and the count of calls at 0; a version of 0 would
    // bring in a status query.
    void Inicia()
    {
        sat.Config().infCFe_versaoDadosEnt = 0.07;
        sat.Inicializar();
    }
    // Returns the message of the exception that f raises. If none comes, the marker text is
    // returned, so a missing failure shows up as a mismatch in the comparison; exceptions of other
    // kinds pass through to the test framework.
    static QString Falha(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EKorva& e) {
            return e.message();
        }
        return QStringLiteral("<nenhuma>");
    }
    bool NoLog(const QString& linha) const { return log.contains(linha); }
    // Paths relative to the test folder, with forward slashes, sorted because the directory walk
    // promises no order.
    QStringList TodosOsArquivos() const
    {
        QStringList r;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next().mid(dir.path().size() + 1);
        r.sort();
        return r;
    }
};

TEST_F(Componente, InitialisationRunsAStatusQueryThatFillsStatusAndNetwork)
{
    controle.Roteiro("ConsultarStatusOperacional", RoteiroStatus());
    // A version of 0 means not yet known and makes the initialisation below ask the device, which
    // then supplies 0.07.
    sat.Config().infCFe_versaoDadosEnt = 0;
    sat.SetInicializado(true);
    EXPECT_TRUE(sat.Inicializado());
    EXPECT_DOUBLE_EQ(sat.Config().infCFe_versaoDadosEnt, 0.07);
    EXPECT_EQ(log.value(0), QStringLiteral("ZUZuSAT.Inicializado"));
    EXPECT_EQ(log.value(1), QStringLiteral("NumeroSessao: 1001 - Comando: ConsultarStatusOperacional"));
    EXPECT_TRUE(log.value(2).startsWith(QStringLiteral("NumeroSessao: 1001 - Resposta:1001|10000|Resposta com Sucesso.|")));
    EXPECT_EQ(controle.Ultima(), (QStringList{QStringLiteral("ConsultarStatusOperacional"), QStringLiteral("1001"), QString::fromLatin1(Ativacao)}));
    EXPECT_EQ(sat.Status().NSERIE, QStringLiteral("900004019"));
    EXPECT_EQ(sat.Status().VER_LAYOUT, QStringLiteral("00.07"));
    EXPECT_EQ(sat.Rede().lanIP, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 10000);
    EXPECT_EQ(sat.ModeloStr(), QStringLiteral("Emulador_SAT_Dinamico_cdecl"));

    // The layout version asked for, against the device's.
    EXPECT_DOUBLE_EQ(sat.VerificarVersaoSAT(0.06), 0.07);
    // A version up to the device's is accepted and the device's own, 0.07, is returned; 0.08 lies
    // above it and is refused.
    EXPECT_EQ(Falha([&] { sat.VerificarVersaoSAT(0.08); }), QStringLiteral("VerificarVersaoSAT: SAT não suporta a versão [0,08]"));
    // A reply that succeeds without a version and, further down, one whose code is not 10000 fail
    // with different messages.
    controle.Roteiro("ConsultarStatusOperacional", RoteiroStatus(""));
    EXPECT_EQ(Falha([&] { sat.VerificarVersaoSAT(); }), QStringLiteral("VerificarVersaoSAT: Falha ao ler versão do SAT"));
    controle.Roteiro("ConsultarStatusOperacional", "10001|Erro|||");
    // Kept to show that the refused reply does not overwrite the status read earlier.
    const QString antes = sat.Status().NSERIE;
    EXPECT_EQ(Falha([&] { sat.VerificarVersaoSAT(); }), QStringLiteral("VerificarVersaoSAT: Erro ao ConsultarStatusOperacional"));
    EXPECT_EQ(sat.Status().NSERIE, antes);

    EXPECT_EQ(Falha([&] { sat.SetModelo(satDinamico_stdcall); }), QStringLiteral("Não é possível mudar o Modelo com o SAT Inicializado"));
    // Switching off also empties status, network and last reply, so data of one device cannot be
    // taken for that of the next.
    sat.SetInicializado(false);
    EXPECT_FALSE(sat.Inicializado());
    EXPECT_TRUE(sat.Status().NSERIE.isEmpty());
    EXPECT_TRUE(sat.Rede().lanIP.isEmpty());
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 0);
    EXPECT_EQ(log.last(), QStringLiteral("ZUZuSAT.DesInicializado"));
}

TEST_F(Componente, ASaleItsCancellationTheEndToEndTestAndTheLogs)
{
    Inicia();
    sat.Config().ide_CNPJ = QStringLiteral("11222333000181");
    sat.Config().ide_numeroCaixa = 7;
    sat.Config().emit_CNPJ = QStringLiteral("12345678000195");
    sat.Config().emit_IE = QStringLiteral("111111111111");
    // Carries the configuration into a new CF-e; the signature comes from its event, not from a
    // configuration field.
    sat.InicializaCFe();
    EXPECT_EQ(sat.CFe().ide.CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(sat.CFe().ide.numeroCaixa, 7);
    EXPECT_EQ(sat.CFe().ide.signAC, QStringLiteral("SIGNAC"));
    EXPECT_EQ(sat.CFe().ide.modelo, 59);
    EXPECT_EQ(sat.CFe().Emit.IE, QStringLiteral("111111111111"));
    EXPECT_DOUBLE_EQ(sat.CFe().infCFe.versaoDadosEnt, 0.07);

    cfe_teste::PreencheVenda(sat.CFe());
    // Built before sending, to be compared byte for byte with what the device receives.
    const QByteArray entrada = sat.CFe().GerarXML(true);
    const QByteArray devolvido = CFeDoDispositivo();
    // With the session in front as field 0, the CF-e stands in field 6 of a sale's reply, in
    // base64. In the end-to-end reply, which lacks the second code, it stands in field 5.
    controle.Roteiro("EnviarDadosVenda", "06000|0000|Emitido com sucesso + conteudo notas.|||" + devolvido.toBase64() + "|20150811134512|");
    const QString r = sat.EnviarDadosVenda();
    EXPECT_TRUE(r.startsWith(QStringLiteral("1001|06000|0000|")));
    EXPECT_EQ(r, sat.RespostaComando());
    EXPECT_EQ(controle.UltimaBytes(3), entrada);
    // The CF-e returned, with the UTF-8 declaration put in front.
    EXPECT_EQ(sat.CFe().XMLOriginal(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + devolvido);
    EXPECT_EQ(sat.CFe().infCFe.ID, QStringLiteral("35150811222333000181599000040190001681234561"));
    // No key is used for a sale being sent: the name joins the fixed time and the session padded
    // to six digits. The folder 201508 follows the sale's own date of August 2015, not the clock.
    const QString enviado = Pasta("Envio/201508/AD20240301102030-001001-env.xml");
    const QString recebido = Pasta("CFe/201508/AD35150811222333000181599000040190001681234561.xml");
    EXPECT_EQ(cfe_comum::LeArquivo(enviado), entrada);
    EXPECT_EQ(cfe_comum::LeArquivo(recebido), sat.CFe().XMLOriginal());
    EXPECT_TRUE(NoLog(QStringLiteral("  Gravando XML Venda enviado: ") + enviado));
    EXPECT_TRUE(NoLog(QStringLiteral("  Gravando XML Venda recebido: ") + recebido));

    // The cancellation of that sale.
    controle.Roteiro("CancelarUltimaVenda", "07000|0000|Cupom cancelado com sucesso + conteudo CF-e-SAT cancelado.|||" +
                                               CancDoDispositivo().toBase64() + "|20150811140000|");
    // Without arguments it cancels the sale still loaded from the step before, so the order of
    // these two commands matters. The key goes to the device in field 3 with "CFe" in front, and
    // the XML in field 4.
    sat.CancelarUltimaVenda();
    const QStringList chamada = controle.Ultima();
    EXPECT_EQ(chamada.value(0), QStringLiteral("CancelarUltimaVenda"));
    EXPECT_EQ(chamada.value(3), QStringLiteral("CFe35150811222333000181599000040190001681234561"));
    EXPECT_TRUE(chamada.value(4).startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"CFe3515")));
    // The "CFe" in front of the key in the device's XML is dropped when it is read.
    EXPECT_EQ(sat.CFeCanc().infCFe.ID, QStringLiteral("35150811222333000181599000040190001691234568"));
    // Sent before the device answers: the cancellation's date is not known yet, so today's month.
    const QString cancEnviado = Pasta("Envio/202403/ADC35150811222333000181599000040190001681234561-env.xml");
    const QString cancRecebido = Pasta("CFe_Cancel/201508/ADC35150811222333000181599000040190001691234568.xml");
    EXPECT_EQ(cfe_comum::LeArquivo(cancEnviado), controle.UltimaBytes(4));
    EXPECT_EQ(cfe_comum::LeArquivo(cancRecebido), CancDoDispositivo());
    EXPECT_TRUE(NoLog(QStringLiteral("  Gravando XML Cancelamento enviado: ") + cancEnviado));
    EXPECT_TRUE(NoLog(QStringLiteral("  Gravando XML Cancelamento recebido: ") + cancRecebido));

    // The end-to-end test: the XML goes as given, the CF-e comes in field 5.
    controle.Roteiro("TesteFimAFim", "09000|Emitido com sucesso|||" + devolvido.toBase64() + "|20150811134512|");
    sat.TesteFimAFim("<CFe>teste</CFe>");
    EXPECT_EQ(controle.UltimaBytes(3), QByteArray("<CFe>teste</CFe>"));
    // Session 1003, after the sale and the cancellation; a session spent on anything else would
    // change this name.
    EXPECT_EQ(cfe_comum::LeArquivo(Pasta("Envio/201508/AD20240301102030-001003-teste-env.xml")), QByteArray("<CFe>teste</CFe>"));
    // Saved just as the device sent it, without the declaration that a real sale gets put in
    // front.
    EXPECT_EQ(cfe_comum::LeArquivo(Pasta("CFe/201508/AD35150811222333000181599000040190001681234561-teste.xml")), devolvido);

    // The device's logs: 15000 carries them in field 5; another code leaves an empty file.
    controle.Roteiro("ExtrairLogs", "15000|Transferência completa|||" + QByteArray("linha 1\r\nlinha 2\r\n").toBase64());
    // The old line must go: the logs replace the contents of the list instead of being added to
    // them.
    QStringList linhas{QStringLiteral("velha")};
    sat.ExtrairLogs(linhas);
    // Two lines and no empty third one, although the text ends in a line break.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("linha 1"), QStringLiteral("linha 2")}));
    const QString arquivoLog = Pasta("sat.log");
    sat.ExtrairLogs(arquivoLog);
    EXPECT_EQ(cfe_comum::LeArquivo(arquivoLog), QByteArray("linha 1\r\nlinha 2\r\n"));
    // Mode 0600: the owner alone may read and write the file.
    EXPECT_EQ(ModoDoArquivo(arquivoLog), 0600u);
    controle.Roteiro("ExtrairLogs", "15001|Transferência em andamento|||");
    sat.ExtrairLogs(arquivoLog);
    EXPECT_TRUE(cfe_comum::LeArquivo(arquivoLog).isEmpty());
    // A stream given by the caller behaves otherwise than a file: with 15001 the file is left
    // empty, but the stream keeps what it held.
    QBuffer b;
    b.setData("fica");
    b.open(QIODevice::ReadWrite);
    sat.ExtrairLogs(&b);
    EXPECT_EQ(b.data(), QByteArray("fica"));
}

TEST_F(Componente, AKeyFromTheDeviceNamesItsFileWithItsLettersAndDigitsOnly)
{
    Inicia();
    // Without a prefix the key alone makes the name.
    sat.ConfigArquivos().PrefixoArqCFe.clear();
    sat.ConfigArquivos().PrefixoArqCFeCanc.clear();
    cfe_teste::PreencheVenda(sat.CFe());
    // The device's XML with its Id put behind "../../".
    const auto foraDaPasta = [](QByteArray xml, const QByteArray& id) {
        // Guards the test itself: if the Id were written in another form, the replacement would
        // find nothing and the checks below would pass for the wrong reason.
        EXPECT_TRUE(xml.contains("Id=\"" + id + "\"")) << id.constData();
        // Letters in front stay in front, so the cancellation's Id becomes "CFe../../3515..." and
        // still starts as such an Id does. The sale's key is given without them and begins with
        // the dots.
        const QByteArray letras = id.startsWith("CFe") ? "CFe" : "";
        return xml.replace("Id=\"" + id + "\"", "Id=\"" + letras + "../../" + id.mid(letras.size()) + "\"");
    };
    controle.Roteiro("EnviarDadosVenda", "06000|0000|Emitido com sucesso + conteudo notas.|||" +
                                             foraDaPasta(CFeDoDispositivo(), "35150811222333000181599000040190001681234561").toBase64() +
                                             "|20150811134512|");
    sat.EnviarDadosVenda();
    controle.Roteiro("CancelarUltimaVenda", "07000|0000|Cupom cancelado com sucesso.|||" +
                                                foraDaPasta(CancDoDispositivo(), "CFe35150811222333000181599000040190001691234568").toBase64() +
                                                "|20150811140000|");
    sat.CancelarUltimaVenda();

    // Every file stays in its folder; the key keeps its letters and digits.
    const QStringList arquivos = TodosOsArquivos();
    const QString todos = arquivos.join(' ');
    EXPECT_TRUE(arquivos.contains("CFe/201508/35150811222333000181599000040190001681234561.xml")) << todos.toStdString();
    EXPECT_TRUE(arquivos.contains("CFe_Cancel/201508/35150811222333000181599000040190001691234568.xml")) << todos.toStdString();
    // Taken literally, "../../" would climb from CFe/201508 to the root of the test folder. A file
    // there is listed without one of these beginnings, so this check would fail.
    for (const QString& a : arquivos) EXPECT_TRUE(a.startsWith("CFe/") || a.startsWith("CFe_Cancel/") || a.startsWith("Envio/")) << a.toStdString();
}

TEST_F(Componente, TheSessionRule)
{
    Inicia();
    cfe_teste::PreencheVenda(sat.CFe());
    // The fields 100 and Autorizado after the message are what OnMensagemSEFAZ reports; a refused
    // reply must not set it off.
    const QByteArray venda = "06000|0000|Emitido com sucesso + conteudo notas.|100|Autorizado|" + CFeDoDispositivo().toBase64() + "|";
    controle.Roteiro("EnviarDadosVenda", venda);
    QList<std::pair<int, QString>> sefaz;
    sat.OnMensagemSEFAZ = [&](int c, const QString& m) { sefaz << std::pair{c, m}; };
    // The false key "outra" makes it visible whether a reply's sale was taken over: the real key
    // replaces it if so.
    const auto limpa = [&] {
        log.clear();
        sefaz.clear();
        sat.CFe().infCFe.ID = QStringLiteral("outra");
    };

    // Off: another session's reply is logged and refused; the sale is not taken from it.
    sat.CFe().infCFe.ID = QStringLiteral("outra");
    controle.Desvia(4242);
    EXPECT_EQ(Falha([&] { sat.EnviarDadosVenda(); }), QStringLiteral("ERRO: Sessao retornada pelo SAT [4242], diferente da enviada [1001]."));
    EXPECT_TRUE(NoLog(QStringLiteral("   ERRO: Sessao retornada pelo SAT [4242], diferente da enviada [1001].")));
    EXPECT_TRUE(sefaz.isEmpty());
    EXPECT_EQ(sat.CFe().infCFe.ID, QStringLiteral("outra"));
    EXPECT_FALSE(sat.AguardandoResposta());

    // On, one mismatch tolerated: the sent session is consulted and its reply recovered.
    sat.ValidarNumeroSessaoResposta = true;
    limpa();
    controle.Desvia(4242);
    // The sale goes as 1002 and its reply comes marked 4242. The component then asks for session
    // 1002 in a command of its own, 1003, and returns the reply recovered for 1002 as if it had
    // come at first.
    const QString recuperada = sat.EnviarDadosVenda();
    EXPECT_TRUE(recuperada.startsWith(QStringLiteral("1002|06000|")));
    EXPECT_EQ(sat.RespostaComando(), recuperada);
    EXPECT_EQ(sat.Resposta().numeroSessao(), 1002);
    EXPECT_EQ(controle.Ultima().value(0), QStringLiteral("ConsultarNumeroSessao"));
    EXPECT_EQ(controle.Ultima().value(3), QStringLiteral("1002"));
    EXPECT_TRUE(NoLog(QStringLiteral("   ERRO: Sessao retornada pelo SAT [4242], diferente da enviada [1002].")));
    EXPECT_TRUE(NoLog(QStringLiteral("   Consultando Sessao [1002], tentativa: 1")));
    EXPECT_TRUE(NoLog(QStringLiteral("NumeroSessao: 1003 - Comando: ConsultarNumeroSessao( 1002 )")));
    EXPECT_TRUE(NoLog(QStringLiteral("   Sessao [1002] recuperada com sucesso")));
    EXPECT_EQ(sat.CFe().infCFe.ID, QStringLiteral("35150811222333000181599000040190001681234561"));
    // One message in spite of two commands: the spoilt reply reports nothing.
    EXPECT_EQ(sefaz.size(), 1);

    // A second mismatch during the consultation.
    limpa();
    // Sale 1004 meets 4242 and its consultation 1005 meets 4343. Only one mismatch is tolerated,
    // so the second ends in an error, which names the consultation's session and not the sale's.
    controle.Desvia(4242);
    controle.Desvia(4343);
    EXPECT_EQ(Falha([&] { sat.EnviarDadosVenda(); }), QStringLiteral("ERRO: Sessao retornada pelo SAT [4343], diferente da enviada [1005]."));
    EXPECT_FALSE(sat.AguardandoResposta());

    // A session the device does not know: 11003 during the recovery.
    limpa();
    // The event answers in the device's place, so session 1006 never reaches the device and the
    // consultation, 1007, cannot find it there.
    sat.OnEnviarDadosVenda = [](const QString&, QString& r) { r = QStringLiteral("4242|06000|0000|Emitido|||"); };
    EXPECT_EQ(Falha([&] { sat.EnviarDadosVenda(); }), QStringLiteral("ERRO: SAT nao respondeu a sessao [1006]"));

    // A reply whose session reads 0 is another session's reply too.
    limpa();
    // This text has no number in front, hence the session 0. The consultation takes 1009, which is
    // why the next sale is 1010.
    sat.OnEnviarDadosVenda = [](const QString&, QString& r) { r = QStringLiteral("Falha de comunicação"); };
    EXPECT_EQ(Falha([&] { sat.EnviarDadosVenda(); }), QStringLiteral("ERRO: SAT nao respondeu a sessao [1008]"));
    EXPECT_TRUE(NoLog(QStringLiteral("   ERRO: Sessao retornada pelo SAT [0], diferente da enviada [1008].")));
    // The event has to go, or the device would still not be asked for the sales below.
    sat.OnEnviarDadosVenda = nullptr;

    // No tolerance: the first mismatch raises.
    sat.NumeroTentativasValidarSessao = 0;
    limpa();
    const int chamadas = controle.Chamadas();
    controle.Desvia(4242);
    EXPECT_EQ(Falha([&] { sat.EnviarDadosVenda(); }), QStringLiteral("ERRO: Sessao retornada pelo SAT [4242], diferente da enviada [1010]."));
    // Just the sale itself was sent: with no tolerance there is no consultation.
    EXPECT_EQ(controle.Chamadas(), chamadas + 1);
    EXPECT_TRUE(sefaz.isEmpty());
    // The count starts again: a matching reply passes.
    EXPECT_TRUE(sat.EnviarDadosVenda().startsWith(QStringLiteral("1011|06000|")));
}

TEST_F(Componente, TheBusyFlagAndTheFramesCleanup)
{
    Inicia();
    QString ocupado;
    QList<bool> estados;
    // Runs at both changes of the flag and, at the first, tries a second command from within. The
    // test for an empty text keeps it from trying again.
    sat.OnAguardandoRespostaChange = [&] {
        estados << sat.AguardandoResposta();
        if (sat.AguardandoResposta() && ocupado.isEmpty())
            ocupado = Falha([&] { sat.ConsultarSAT(); });
    };
    controle.Roteiro("BloquearSAT", "16000|Bloqueado|||");
    sat.BloquearSAT();
    EXPECT_EQ(ocupado, QStringLiteral("SAT ocupado!\r\nAguardando resposta da sessão 1001"));
    // The refused command leaves no trace here: it fails before it touches the flag. It takes no
    // session either, since the next command is 1002.
    EXPECT_EQ(estados, (QList<bool>{true, false}));
    sat.OnAguardandoRespostaChange = nullptr;

    // A reply event that raises: the frame is closed all the same.
    sat.OnConsultaStatusOperacional = [](QString&) { throw EKorva(QStringLiteral("evento falhou")); };
    EXPECT_EQ(Falha([&] { sat.ConsultarStatusOperacional(); }), QStringLiteral("evento falhou"));
    EXPECT_FALSE(sat.AguardandoResposta());
    // The closing line of the frame, written although the event raised. Without this cleanup the
    // component would stay busy and refuse the next command.
    EXPECT_EQ(log.last(), QStringLiteral("NumeroSessao: 1002"));
    // An event that answers keeps the device from being asked.
    const int chamadas = controle.Chamadas();
    // The event must put the current session in front itself, as the device would, or the reply
    // would be refused as another session's.
    sat.OnConsultaStatusOperacional = [&](QString& r) { r = QString::number(sat.numeroSessao()) + QStringLiteral("|10001|do evento|||"); };
    EXPECT_EQ(sat.ConsultarStatusOperacional(), QStringLiteral("1003|10001|do evento|||"));
    EXPECT_EQ(controle.Chamadas(), chamadas);
    EXPECT_EQ(sat.Resposta().mensagemRetorno(), QStringLiteral("do evento"));
}

TEST_F(Componente, EveryFailureHasItsMessage)
{
    // Prints nothing; it is there so that the checks made ahead of printing can be reached.
    struct Extrato : TZUZuSATExtratoClass {
        void ImprimirExtrato(TCFe*) override {}
        void ImprimirExtratoResumido(TCFe*) override {}
        void ImprimirExtratoCancelamento(TCFe*, TCFeCanc*) override {}
    };
    TZUZuSAT semModelo;
    Extrato extrato;
    // The cases share one component and run in order, each building on those before: the ninth
    // attaches the receipt printer, the thirteenth initialises, and the last needs that state for
    // the model to be locked. Moving a case can change which message comes first.
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"Modelo de SAT não definido", [&] { semModelo.Inicializar(); }},
        {"ZUZuSAT não foi inicializado corretamente", [&] { sat.ConsultarSAT(); }},
        {"Componente ZUZuIntegrador não atribuido a ZUZuSAT", [&] { sat.SetModelo(mfe_Integrador_XML); }},
        {"Config.ArqSchema não informado", [&] { QString m; sat.ValidarDadosVenda("<CFe/>", m); }},
        {"Nenhum componente \"ZUZuSATExtrato\" associado", [&] { sat.ImprimirExtrato(); }},
        {"Nenhum componente \"ZUZuSATExtrato\" associado", [&] { sat.ImprimirExtratoResumido(); }},
        {"Nenhum componente \"ZUZuSATExtrato\" associado", [&] { sat.ImprimirExtratoCancelamento(); }},
        {"Componente ZUZuMail não associado", [&] { sat.EnviarEmail(QStringLiteral("a@b.c"), QStringLiteral("x")); }},
        {"Nenhum CFe carregado na memória", [&] { sat.SetExtrato(&extrato); sat.ImprimirExtrato(); }},
        {"Nenhum CFe carregado na memória", [&] { sat.ImprimirExtratoResumido(); }},
        {"Nenhum CFeCanc ou CFe carregado na memória", [&] { sat.ImprimirExtratoCancelamento(); }},
        {"Parâmetro: \"dadosVenda\" não informado", [&] { sat.Config().ArqSchema = QStringLiteral("x.xsd"); QString m; sat.ValidarDadosVenda("  ", m); }},
        {"Parâmetro: \"dadosVenda\" não informado", [&] { Inicia(); sat.EnviarDadosVenda(" \r\n "); }},
        {"Parâmetro: \"chave\" não informado", [&] { sat.CancelarUltimaVenda(" ", "<CFeCanc/>"); }},
        {"Parâmetro: \"dadosCancelamento\" não informado", [&] { sat.CancelarUltimaVenda("CFe123", ""); }},
        {"Nome para Arquivo de Log não especificado", [&] { sat.ExtrairLogs(QString()); }},
        {"Não é possível mudar o Modelo com o SAT Inicializado", [&] { sat.SetModelo(satNenhum); }},
    };
    for (const auto& [mensagem, chama] : casos) {
        try {
            chama();
            // Reached only when the call raised nothing, which would otherwise pass unnoticed.
            ADD_FAILURE() << mensagem;
        } catch (const EZUZuSATErro& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(mensagem));
        }
        // A call refused for its arguments must not leave the component waiting for a reply.
        EXPECT_FALSE(sat.AguardandoResposta()) << mensagem;
    }
    // Nothing reached the device.
    EXPECT_EQ(controle.Chamadas(), 0);
    // With only the sale loaded the cancellation receipt prints.
    sat.CFe().infCFe.ID = QStringLiteral("351508");
    sat.ImprimirExtratoCancelamento();
}

TEST_F(Componente, RepliesDecodeByTheirCodePage)
{
    Inicia();
    // The arrow does not exist in the 8-bit page 1252, so it comes through only if the bytes are
    // read as UTF-8, page 65001.
    controle.Roteiro("ConsultarSAT", "08000|SAT em opera\xC3\xA7\xC3\xA3o \xE2\x86\x92 ok|||");
    sat.Config().PaginaDeCodigo = 65001;
    EXPECT_EQ(sat.ConsultarSAT(), QStringLiteral("1001|08000|SAT em operação → ok|||"));
    EXPECT_EQ(sat.Resposta().mensagemRetorno(), QStringLiteral("SAT em operação → ok"));
    // The same words with one byte for each accented letter, E7 and E3, which page 0 reads as
    // 8-bit text.
    controle.Roteiro("ConsultarSAT", "08000|SAT em opera\xE7\xE3o|||");
    sat.Config().PaginaDeCodigo = 0;
    EXPECT_EQ(sat.ConsultarSAT(), QStringLiteral("1002|08000|SAT em operação|||"));
    // UTF-8 letters whose second byte the 8-bit page leaves unassigned (Á Í Ð Ý) come back whole.
    controle.Roteiro("ConsultarSAT", "08000|\xC3\x81GUA \xC3\x8DNDIO \xC3\x90 \xC3\x9D|||");
    // The second bytes here are 81, 8D, 90 and 9D. A detour through page 1252 would lose them, so
    // the reply has to be decoded from its raw bytes.
    sat.Config().PaginaDeCodigo = 65001;
    EXPECT_EQ(sat.ConsultarSAT(), QStringLiteral("1003|08000|ÁGUA ÍNDIO Ð Ý|||"));
}

TEST_F(Componente, TheLogHasItsFormatAndNoSecrets)
{
    // Without the event the lines go to the file in ArqLOG, which is what this test reads.
    sat.OnGravarLog = nullptr;
    sat.ArqLOG = Pasta("ZuzuSat.log");
    Inicia();
    controle.Roteiro("TrocarCodigoDeAtivacao", "18000|Codigo de ativacao alterado|||");
    sat.TrocarCodigoDeAtivacao("Emerg999", 2, "Novo4567");
    EXPECT_EQ(controle.Ultima().value(2), QStringLiteral("Emerg999"));
    sat.AtivarSAT(1, "12.345.678/0001-95", 35);
    // The CNPJ is reduced to its digits before it goes to the device, and the log shows it in that
    // form.
    EXPECT_EQ(controle.Ultima().value(4), QStringLiteral("12345678000195"));
    sat.ConfigurarInterfaceDeRede("<config><tipoInter>WIFI</tipoInter><SSID>festa</SSID><seg>WPA</seg><codigo>Wifi7777</codigo>"
                                  "<tipoLan>DHCP</tipoLan><proxy>1</proxy><proxy_user>u</proxy_user><proxy_senha>Proxy555</proxy_senha></config>");
    // The XML passed in is also read into Rede, whose values the call without arguments below uses
    // to write its own XML.
    EXPECT_EQ(sat.Rede().SSID, QStringLiteral("festa"));
    EXPECT_TRUE(controle.Ultima().value(3).contains(QStringLiteral("Wifi7777")));
    sat.Rede().tipoLan = lanPPPoE;
    sat.Rede().senha = QStringLiteral("Senha333");
    sat.ConfigurarInterfaceDeRede();
    EXPECT_TRUE(controle.Ultima().value(3).contains(QStringLiteral("Senha333")));
    cfe_teste::PreencheVenda(sat.CFe());
    sat.EnviarDadosVenda();

    const QByteArray texto = cfe_comum::LeArquivo(sat.ArqLOG);
    EXPECT_EQ(ModoDoArquivo(sat.ArqLOG), 0600u);
    // Each secret did go to the device, as the checks above show for some of them, so its absence
    // here is the log's doing. File names are searched as well as the log's text.
    for (const char* segredo : {"Ativa123", "Emerg999", "Novo4567", "Wifi7777", "Proxy555", "Senha333"}) {
        EXPECT_FALSE(texto.contains(segredo)) << segredo;
        for (const QString& f : TodosOsArquivos())
            EXPECT_FALSE(f.contains(QString::fromLatin1(segredo))) << segredo;
    }
    // The log is written in page 1252 with CRLF line ends. Its times come from the fixed clock,
    // hence the milliseconds of 000.
    const QStringList linhas = Cp1252ToQString(texto).split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas.value(0), QStringLiteral("01/03/24 10:20:30:000 - ZUZuSAT.Inicializado"));
    // Of the three arguments only the option 2 is written; both codes are left out.
    EXPECT_EQ(linhas.value(1), QStringLiteral("01/03/24 10:20:30:000 - NumeroSessao: 1001 - Comando: TrocarCodigoDeAtivacao(2 )"));
    EXPECT_EQ(linhas.value(2), QStringLiteral("01/03/24 10:20:30:000 - NumeroSessao: 1001 - Resposta:1001|18000|Codigo de ativacao alterado|||"));
    EXPECT_EQ(linhas.value(3), QStringLiteral("01/03/24 10:20:30:000 - NumeroSessao: 1002 - Comando: AtivarSAT( 1, 12345678000195, 35 )"));
    // Just the secret values are held back: the rest of the network XML stays readable in the log.
    EXPECT_TRUE(texto.contains("<SSID>festa</SSID>"));
}

TEST_F(Componente, TheMailCarriesTheCFeInline)
{
    // Notes each call as a line of text, so that one comparison checks the contents and the order
    // together. AddReplyTo and ClearAttachments leave no note.
    struct Mail : TZUZuMail {
        QStringList passos;
        QByteArray anexo;
        void Clear() override { passos << QStringLiteral("Clear"); }
        void AddAddress(const QString& e, const QString& n) override { passos << QStringLiteral("Para ") + e + n; }
        void AddCC(const QString& e, const QString& n) override { passos << QStringLiteral("CC ") + e + n; }
        void AddReplyTo(const QString&, const QString&) override {}
        void setSubject(const QString& s) override { passos << QStringLiteral("Assunto ") + s; }
        void setBody(const QStringList& l) override { passos << QStringLiteral("Corpo ") + l.join(u'|'); }
        void setAltBody(const QString& t) override { passos << QStringLiteral("Alt ") + t; }
        void ClearAttachments() override {}
        void AddAttachment(const QString& a, const QString&, TZUZuMailDisposicao) override { passos << QStringLiteral("Arquivo ") + a; }
        void AddAttachmentStream(QIODevice* d, const QString& nome, TZUZuMailDisposicao disp) override
        {
            // Read during the call, as the stream belongs to the caller and may be gone
            // afterwards.
            anexo = LerStreamInteiro(d);
            passos << QStringLiteral("Anexo ") + nome + (disp == adInline ? QStringLiteral(" inline") : QString());
        }
        void Send() override { passos << QStringLiteral("Send"); }
    };
    // Created with new because the test deletes it while the component lives, to see the
    // component's pointer become null.
    auto* mail = new Mail;
    sat.SetMAIL(mail);
    sat.CFe().SetXMLString(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + CFeDoDispositivo());
    const QStringList corpo{QStringLiteral("<b>Olá</b>"), QStringLiteral("seu cupom")};
    const QStringList cc{QStringLiteral("c@d.e")};
    const QStringList anexos{QStringLiteral("/tmp/x.pdf")};
    sat.EnviarEmail(QStringLiteral("a@b.c"), QStringLiteral("Cupom"), &corpo, &cc, &anexos);
    EXPECT_EQ(mail->anexo, sat.CFe().XMLOriginal());
    // The plain text is made from the HTML body: the tags are dropped and the lines joined with
    // CRLF. The CF-e goes ahead of the caller's own files, and the copies are added after the
    // attachments, just before Send.
    EXPECT_EQ(mail->passos, (QStringList{QStringLiteral("Clear"), QStringLiteral("Para a@b.c"), QStringLiteral("Assunto Cupom"),
                                         QStringLiteral("Corpo <b>Olá</b>|seu cupom"), QStringLiteral("Alt Olá\r\nseu cupom"),
                                         QStringLiteral("Anexo AD35150811222333000181599000040190001681234561.xml inline"),
                                         QStringLiteral("Arquivo /tmp/x.pdf"), QStringLiteral("CC c@d.e"), QStringLiteral("Send")}));
    delete mail;
    EXPECT_EQ(sat.MAIL(), nullptr);
}

TEST(SATComponente, LinksOwnNothingAndEmptyWhenTheOtherSideGoes)
{
    // Each method adds an amount of its own when it is given null pointers and 100 otherwise, so
    // the sum tells which ones ran and with what.
    struct Extrato : TZUZuSATExtratoClass {
        int impressoes = 0;
        void ImprimirExtrato(TCFe* c) override { impressoes += c ? 100 : 1; }
        void ImprimirExtratoResumido(TCFe* c) override { impressoes += c ? 100 : 10; }
        void ImprimirExtratoCancelamento(TCFe* c, TCFeCanc* k) override { impressoes += c || k ? 100 : 1000; }
    };
    auto sat = std::make_unique<TZUZuSAT>();
    auto* um = new Extrato;
    Extrato dois;
    sat->SetExtrato(um);
    EXPECT_EQ(um->ZUZuSAT(), sat.get());
    sat->CFe().infCFe.ID = QStringLiteral("35");
    sat->ImprimirExtrato();
    sat->ImprimirExtratoResumido();
    sat->ImprimirExtratoCancelamento();
    // 1 + 10 + 1000: each method ran once and got null, so the component leaves it to the printer
    // to find the CF-e through its link.
    EXPECT_EQ(um->impressoes, 1011);
    // The link can be set from either end. Taking over the component must also release the printer
    // that held it before.
    dois.SetZUZuSAT(sat.get());
    EXPECT_EQ(sat->Extrato(), &dois);
    EXPECT_EQ(um->ZUZuSAT(), nullptr);
    // The old printer no longer belongs to the component, so its end must not clear the link to
    // the new one.
    delete um;
    EXPECT_EQ(sat->Extrato(), &dois);

    auto* integrador = new TZUZuIntegrador;
    sat->SetIntegrador(integrador);
    delete integrador;
    EXPECT_EQ(sat->Integrador(), nullptr);
    // The other direction: when the component goes first, the printer is left with a null link and
    // not with a dangling pointer.
    sat.reset();
    EXPECT_EQ(dois.ZUZuSAT(), nullptr);
}

TEST(SATComponente, LibraryNameAndModel)
{
    TZUZuSAT sat;
    EXPECT_EQ(sat.About(), QStringLiteral("ZUZuSAT Ver: 0.2.0"));
    // A null name leaves a new component without one, whereas the empty name in the table, set
    // after another, gives the default SAT.DLL.
    sat.SetNomeDLL(QString());
    EXPECT_TRUE(sat.NomeDLL().isEmpty());
    // Blanks at the ends are cut, a path that ends in either kind of slash gets SAT.DLL added, and
    // a full file name is kept.
    const std::pair<const char*, const char*> casos[] = {
        {"  C:\\SAT\\dll\\  ", "C:\\SAT\\dll\\SAT.DLL"},
        {" /opt/sat/libsat.so ", "/opt/sat/libsat.so"},
        {"", "SAT.DLL"},
        {"/opt/sat/", "/opt/sat/SAT.DLL"},
    };
    for (const auto& [valor, guardado] : casos) {
        sat.SetNomeDLL(QString::fromLatin1(valor));
        EXPECT_EQ(sat.NomeDLL(), QString::fromLatin1(guardado)) << valor;
    }
    sat.ArqLOG = QStringLiteral("sat.log");
    sat.SetModelo(satDinamico_stdcall);
    // Choosing a model must leave the log's name alone.
    EXPECT_EQ(sat.ArqLOG, QStringLiteral("sat.log"));
    EXPECT_EQ(sat.ModeloStr(), QStringLiteral("Emulador_SAT_Dinamico"));
    sat.SetModelo(satNenhum);
    EXPECT_EQ(sat.Modelo(), satNenhum);
}

}  // namespace test_sat_componente

namespace test_sat_componente {

TEST_F(Componente, ASaleFromTheModelLogsItsAlertsThenGoesOut)
{
    Inicia();
    cfe_teste::PreencheVenda(sat.CFe());
    // Emptied so that the last check can tell that a reply with code 06001 brings no key into the
    // sale.
    sat.CFe().infCFe.ID.clear();
    sat.CFe().Entrega.xLgr = QStringLiteral("AV BRASIL");
    sat.CFe().Entrega.nro = QStringLiteral("500");
    sat.CFe().Entrega.xBairro = QStringLiteral("JARDIM");
    sat.CFe().Entrega.xMun = QStringLiteral("CAMPINAS");
    // No state has this abbreviation, which is what raises the one alert expected below; the alert
    // is logged but does not stop the sale.
    sat.CFe().Entrega.UF = QStringLiteral("XX");
    controle.Roteiro("EnviarDadosVenda", "06001|1999|Erro não identificado|||");
    sat.EnviarDadosVenda();
    ASSERT_EQ(sat.CFe().Alertas().size(), 1);
    EXPECT_TRUE(sat.CFe().Alertas()[0].contains(QStringLiteral("ID:G07/UF(Sigla da UF) - Conteúdo inválido.")));
    // Finds the first log line of the sale's command; -1 stands for not found and makes the ASSERT
    // below stop the test.
    qsizetype comando = -1;
    for (qsizetype i = 0; i < log.size() && comando < 0; ++i)
        if (log[i].startsWith(QStringLiteral("NumeroSessao: 1001 - Comando: EnviarDadosVenda( ")))
            comando = i;
    ASSERT_GE(comando, 0);
    for (const QString& alerta : sat.CFe().Alertas()) {
        // An alert's line starts with two blanks and must come before the command's line, since
        // the alerts are found while the XML is being written.
        const qsizetype i = log.indexOf(QStringLiteral("  ") + alerta);
        EXPECT_GE(i, 0) << alerta.toStdString();
        EXPECT_LT(i, comando);
    }
    EXPECT_EQ(controle.Ultima().value(0), QStringLiteral("EnviarDadosVenda"));
    // Another code leaves the CF-e as it was.
    EXPECT_TRUE(sat.CFe().infCFe.ID.isEmpty());
}

TEST_F(Componente, ASaleIsValidatedAgainstTheSchemaWithoutTheDevice)
{
    const QString xsd = Pasta("cfe.xsd");
    // A small schema stands in for the real one: a CFe with a single whole number n, so that "1"
    // passes and "um" fails.
    cfe_comum::GravaArquivo(xsd, "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                 "<xs:element name=\"CFe\"><xs:complexType><xs:sequence><xs:element name=\"n\" type=\"xs:int\"/>"
                                 "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    sat.Config().ArqSchema = xsd;
    sat.Config().SetXmlSignLib(xsLibXml2);
    // Old text shows that a successful validation empties the message instead of leaving it alone.
    QString msg = QStringLiteral("velha");
    EXPECT_TRUE(sat.ValidarDadosVenda("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><n>1</n></CFe>", msg));
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_FALSE(sat.ValidarDadosVenda("<CFe><n>um</n></CFe>", msg));
    EXPECT_FALSE(msg.isEmpty());
    // The component is not even initialised here: validating needs the schema and the XML but no
    // device.
    EXPECT_EQ(controle.Chamadas(), 0);
    // The library chosen in the configuration is passed on to the SSL object that does the
    // validating.
    EXPECT_EQ(sat.SSL().SSLXmlSignLib(), xsLibXml2);
}

// A sale whose XML declares itself in another form (single quotes, another encoding) reaches
// the device as one well-formed document: one UTF-8 declaration and its text in UTF-8.
TEST_F(Componente, ASaleDeclaredAnotherWayGoesWithOneUtf8Declaration)
{
    Inicia();
    // Code 06001 keeps the reply from replacing the loaded sale; only the bytes sent matter here.
    controle.Roteiro("EnviarDadosVenda", "06001|1999|Erro|||");
    const QByteArray utf8 = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // A UTF-8 document in single quotes goes out unchanged. The one declared ISO-8859-1 gets the
    // new declaration in place of its own, and its byte E3 becomes C3 A3. The one without a
    // declaration holds the same byte, which is not valid UTF-8 there, so it is read as 8-bit text
    // and converted too.
    struct Caso {
        QByteArray enviado;
        QByteArray esperado;
    } casos[] = {
        {QByteArray("<?xml version='1.0' encoding='UTF-8'?><CFe><xProd>P") + QStringLiteral("ão").toUtf8() + "</xProd></CFe>",
         QByteArray("<?xml version='1.0' encoding='UTF-8'?><CFe><xProd>P") + QStringLiteral("ão").toUtf8() + "</xProd></CFe>"},
        {QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><CFe><xProd>P\xe3o</xProd></CFe>"),
         utf8 + "<CFe><xProd>P" + QStringLiteral("ão").toUtf8() + "</xProd></CFe>"},
        {QByteArray("<CFe><xProd>P\xe3o</xProd></CFe>"), utf8 + "<CFe><xProd>P" + QStringLiteral("ão").toUtf8() + "</xProd></CFe>"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.enviado.toStdString());
        sat.EnviarDadosVenda(k.enviado);
        // Compared as bytes, because a text comparison could not tell a wrongly encoded letter
        // from a decoding slip.
        EXPECT_EQ(controle.UltimaBytes(3), k.esperado);
    }
}

}  // namespace test_sat_componente
