// The fiscal integrator's folder exchange, against a stand-in watcher on temporary folders: the
// command file and its text, the reply matched by session, the answer's extraction, the wait on
// a fake clock, the reply still being written, and the secrets kept out of the log.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "tests/sat/IntegradorVigia.h"

using namespace integrador_teste;

namespace {

// Sends commands through real temporary folders, where a watcher plays the integrator and answers
// by session number. Two clocks are in play: the fixed Clock supplies the time in file names and
// log lines, while the fake one attached to the command worker moves forward as the worker sleeps,
// so long time-outs pass quickly. Each test starts with session number 777 and with log lines
// gathered in memory. Some tests go through Enviar, which builds the message and raises failures
// from the reply; others call the worker directly to see its raw results.
struct Troca : ::testing::Test {
    Pastas pastas;
    TZUZuIntegrador integrador;
    // Members are built in declaration order, so integrador has to stay above this line, which
    // already calls it.
    RelogioFalso relogio{integrador.ComandoIntegrador()};
    QStringList log;

    void SetUp() override
    {
        Clock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
        integrador.SetPastaInput(pastas.Input());
        integrador.SetPastaOutput(pastas.Output());
        integrador.Aleatorio = [] { return 777; };
        // A long wait on the fake clock: the watcher thread gets seconds of real time.
        integrador.SetTimeout(600);
        // The handler captures this and marks the line as handled. A test that wants the log in a
        // file has to remove the handler first.
        integrador.OnGravarLog = [this](const QString& l, bool& tratado) {
            log << l;
            tratado = true;
        };
    }
    // The fixed time would otherwise outlive the fixture and reach later tests.
    void TearDown() override { Clock::SetFixed(QDateTime()); }

    // Runs f and gives back the message of the EKorva it raises. The marker text for no failure
    // keeps that case distinct from an exception with an empty message; exceptions of other types
    // pass through and fail the test.
    QString Falha(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EKorva& e) {
            return e.message();
        }
        return QStringLiteral("<nenhuma>");
    }
    // Counts by prefix, so a caller can give the action and the start of a file name and leave out
    // the part that varies.
    int Linhas(const QString& inicio) const
    {
        int n = 0;
        for (const QString& l : log)
            n += l.startsWith(inicio) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(Troca, ACommandGoesAsAFileAndItsSessionsReplyComesBack)
{
    // Another session's reply waits in the output folder: it is left alone.
    {
        // The inner block closes the file on leaving, so its contents are on disk before the
        // exchange starts looking through the folder.
        QFile f(pastas.Output() + QStringLiteral("outra.xml"));
        f.open(QIODevice::WriteOnly);
        f.write(RespostaRetorno(5, QStringLiteral("5|x")).toUtf8());
    }
    Vigia vigia(pastas, [](int s, const QString&) { return RespostaRetorno(s, QStringLiteral("\\\"A|B||C")); });
    integrador.NomeComponente = QStringLiteral("MF-e");
    integrador.SetNomeMetodo(QStringLiteral("EnviarDadosVenda"), false);
    // A value wrapped in CDATA goes out untouched, while the next one is escaped: "a<b & c"
    // becomes "a&lt;b &amp; c".
    integrador.SetParametro(QStringLiteral("dadosVenda"), QStringLiteral("<![CDATA[<CFe><a>1</a></CFe>]]>"));
    integrador.SetParametro(QStringLiteral("texto"), QStringLiteral("a<b & c"));

    // The backslash and quote in front of the reply's text are removed from the answer, but
    // UltimaResposta still holds the reply as it arrived.
    EXPECT_EQ(integrador.Enviar(true), QStringLiteral("A|B||C"));
    EXPECT_EQ(integrador.Respostas, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral("C")}));
    EXPECT_EQ(integrador.NumeroSessao(), 777);
    EXPECT_EQ(integrador.UltimaResposta(), RespostaRetorno(777, QStringLiteral("\\\"A|B||C")));
    EXPECT_EQ(integrador.ComandoIntegrador().IntegradorResposta().Identificador, 777);
    EXPECT_EQ(integrador.ComandoIntegrador().IntegradorResposta().Codigo, QStringLiteral("AP"));
    EXPECT_EQ(integrador.ComandoIntegrador().IntegradorResposta().Valor, QStringLiteral("Arquivo processado"));

    // The name is put together in two steps: Enviar adds the time to the method's name, then the
    // worker lowers the case and adds the session, giving
    // "enviardadosvenda-20240301102030-777.xml".
    EXPECT_EQ(vigia.Nomes(), QStringList{QStringLiteral("enviardadosvenda-20240301102030-777.xml")});
    EXPECT_EQ(vigia.Comandos(),
              QStringList{QStringLiteral("<Integrador><Identificador><Valor>777</Valor></Identificador>"
                                         "<Componente Nome=\"MF-e\"><Metodo Nome=\"EnviarDadosVenda\"><Parametros>"
                                         "<Parametro><Nome>numeroSessao</Nome><Valor>777</Valor></Parametro>"
                                         "<Parametro><Nome>dadosVenda</Nome><Valor><![CDATA[<CFe><a>1</a></CFe>]]></Valor></Parametro>"
                                         "<Parametro><Nome>texto</Nome><Valor>a&lt;b &amp; c</Valor></Parametro>"
                                         "</Parametros></Metodo></Componente></Integrador>")});
    // The reply for session 777 was consumed and removed; only the foreign one remains.
    EXPECT_EQ(pastas.Arquivos(pastas.Output()), QStringList{QStringLiteral("outra.xml")});
    EXPECT_TRUE(pastas.Arquivos(pastas.Input()).isEmpty());
    // The session line stays among the parameters.
    EXPECT_EQ(integrador.Parametros.value(0), QStringLiteral("numeroSessao=777"));
}

TEST_F(Troca, TheAnswerIsTakenFromTheReply)
{
    // In resposta and falha a "*" stands for the entire reply. The two EE rows show the split of
    // duties: the worker returns the whole reply without an error, and Enviar then raises the text
    // of Valor, or the whole reply when Valor is empty. A retorno that comes along, such as the 9,
    // does not prevent that.
    struct Caso {
        const char* corpo;     // inside <Integrador>, after the Identificador
        const char* resposta;  // the answer of EnviaComando
        const char* erro;      // Erro of the worker
        const char* falha;     // what Enviar raises ("" none)
    } casos[] = {
        {"<Resposta><retorno>1|2</retorno></Resposta>", "1|2", "", ""},
        {"<Resposta>3|4</Resposta>", "3|4", "", ""},
        {"<Erro>Arquivo inválido</Erro>", "", "Arquivo inválido", "Arquivo inválido"},
        {"<Outro>x</Outro>", "*", "", ""},
        {"<IntegradorResposta><Codigo>EE</Codigo><Valor>Erro na validação</Valor></IntegradorResposta><Resposta><retorno>9</retorno></Resposta>",
         "*", "", "Erro na validação"},
        {"<IntegradorResposta><Codigo>EE</Codigo><Valor></Valor></IntegradorResposta>", "*", "", "*"},
    };
    for (const Caso& c : casos) {
        const QString corpo = QString::fromUtf8(c.corpo);
        const auto reply = [&](int s) {
            return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador>%2</Integrador>").arg(s).arg(corpo);
        };
        // Each case gets its own watcher, gone at the end of the pass. The callback holds reply
        // and corpo by reference, so both must be declared before it.
        Vigia vigia(pastas, [&](int s, const QString&) { return reply(s); });
        // Session 777 fits both calls below: it is passed to the worker directly, and Enviar draws
        // it from the fixed random source.
        const QString inteira = reply(777);
        const QString esperada = QString::fromUtf8(c.resposta) == QLatin1String("*") ? inteira : QString::fromUtf8(c.resposta);
        const QString comando = QStringLiteral("<Integrador><Identificador><Valor>777</Valor></Identificador></Integrador>");
        // An <Erro> reply does not raise at this level: the answer is empty and the text is kept
        // in ErroResposta. The final 0 leaves the wait to the component's own time-out.
        EXPECT_EQ(integrador.ComandoIntegrador().EnviaComando(777, QStringLiteral("Teste"), comando, 0), esperada) << c.corpo;
        EXPECT_EQ(integrador.ErroResposta(), QString::fromUtf8(c.erro)) << c.corpo;

        // Clear also empties the method's name, without which Enviar refuses to send, so it is set
        // again on every pass.
        integrador.Clear();
        integrador.SetNomeMetodo(QStringLiteral("Teste"), false);
        const QString falha = QString::fromUtf8(c.falha) == QLatin1String("*") ? inteira : QString::fromUtf8(c.falha);
        if (falha.isEmpty()) {
            EXPECT_EQ(integrador.Enviar(false), esperada) << c.corpo;
        } else {
            EXPECT_EQ(Falha([&] { integrador.Enviar(false); }), falha) << c.corpo;
            // The prefix tells who failed: this one is logged for a failure raised by Enviar,
            // EComandoIntegradorException for one raised by the worker.
            EXPECT_EQ(log.last(), QStringLiteral("EIntegradorException: ") + falha);
        }
    }
}

TEST_F(Troca, WithoutAnIntegratorTheWaitEndsOnTheClockRewritingTheCommand)
{
    // Each pair holds the time-out set and the seconds really waited: 10 is raised to 25, while 60
    // is kept.
    for (const auto& [timeout, segundos] : {std::pair{10, 25}, std::pair{60, 60}}) {
        log.clear();
        integrador.SetTimeout(timeout);
        const QDateTime inicio = relogio.agora;
        QList<QDateTime> reescritas;
        integrador.OnGravarLog = [&](const QString& l, bool& tratado) {
            log << l;
            // Only the removal of an unprocessed command marks a rewrite, so its moment on the
            // fake clock is what gets recorded.
            if (l.startsWith(QStringLiteral("Apagando arquivo não processado: ")))
                reescritas << relogio.agora;
            tratado = true;
        };
        EXPECT_EQ(Falha([&] { integrador.ComandoIntegrador().EnviaComando(55, QStringLiteral("Cmd"), QStringLiteral("<x/>"), 0); }),
                  QStringLiteral("Sem Resposta do Integrador"));
        EXPECT_TRUE(integrador.ErroTimeout());
        const qint64 esperou = inicio.msecsTo(relogio.agora);
        EXPECT_GE(esperou, segundos * 1000);
        // The wait moves in steps, so it may run past the limit by part of a step; 300 ms is the
        // slack allowed.
        EXPECT_LT(esperou, segundos * 1000 + 300);
        // A rewrite about every 5 s, under a name with the six-digit time.
        ASSERT_GE(reescritas.size(), segundos / 5 - 1);
        // For 25 seconds this allows 4 or 5 rewrites, for 60 seconds 11 or 12. Every gap is a
        // little over 5 seconds, so the last one may no longer fit before the end.
        EXPECT_LE(reescritas.size(), segundos / 5);
        QDateTime anterior = inicio;
        for (const QDateTime& t : reescritas) {
            const qint64 d = anterior.msecsTo(t);
            EXPECT_GT(d, 5000);
            EXPECT_LT(d, 5300);
            anterior = t;
        }
        // The first file is named after the session alone, with no dash behind 55, so this prefix
        // finds only the rewritten ones: one creation for each removal noted above.
        EXPECT_EQ(Linhas(QStringLiteral("Criando arquivo: ") + pastas.Input() + QStringLiteral("cmd-55-")), reescritas.size());
        // The last rewritten file is removed by the time-out itself, under a different log text,
        // and so does not count as a rewrite.
        EXPECT_EQ(Linhas(QStringLiteral("Apagando arquivo: ") + pastas.Input() + QStringLiteral("cmd-55-")), 1);
        EXPECT_EQ(log.last(), QStringLiteral("EComandoIntegradorException: Sem Resposta do Integrador"));
        EXPECT_TRUE(pastas.Arquivos(pastas.Input()).isEmpty());
    }
    // The handler refers to reescritas, which ended with the loop; a line logged through it after
    // this point would touch a destroyed list.
    integrador.OnGravarLog = nullptr;
    // A time-out of the command's own overrides the component's.
    const QDateTime inicio = relogio.agora;
    // The component's time-out is still 60 from the last pass, so stopping at 40 seconds shows
    // that the argument wins.
    EXPECT_EQ(Falha([&] { integrador.ComandoIntegrador().EnviaComando(55, QStringLiteral("Cmd"), QStringLiteral("<x/>"), 40); }),
              QStringLiteral("Sem Resposta do Integrador"));
    EXPECT_GE(inicio.msecsTo(relogio.agora), 40000);
    EXPECT_LT(inicio.msecsTo(relogio.agora), 40300);
}

TEST_F(Troca, AReplyStillBeingWrittenIsReadAgain)
{
    const QString caminho = pastas.Output() + QStringLiteral("r.xml");
    const QString inteira = RespostaRetorno(31, QStringLiteral("31|ok"));
    {
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        // The last 20 characters are held back, leaving the document without its end.
        f.write(inteira.left(inteira.size() - 20).toUtf8());
    }
    int esperas = 0;
    relogio.aoDormir = [&](int ms) {
        // Only the half-second pauses between readings are counted, because the increment is
        // skipped for other lengths. The file is completed during the second pause, so the next
        // reading finds it whole.
        if (ms != 500 || ++esperas != 2)
            return;
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(inteira.toUtf8());
    };
    // Called without sending a command: the worker needs just the session number to find the reply
    // in the folder.
    EXPECT_EQ(integrador.ComandoIntegrador().AguardaArqResposta(31), inteira);
    EXPECT_EQ(esperas, 2);
    EXPECT_FALSE(QFile::exists(caminho));

    // One never finished counts as no reply after five retries, and stays.
    {
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(inteira.left(inteira.size() - 20).toUtf8());
    }
    esperas = 0;
    // This replaces the earlier hook, which would have completed the file again; the new one only
    // counts.
    relogio.aoDormir = [&](int ms) { esperas += ms == 500 ? 1 : 0; };
    EXPECT_TRUE(integrador.ComandoIntegrador().AguardaArqResposta(31).isEmpty());
    EXPECT_EQ(esperas, 5);
    EXPECT_TRUE(QFile::exists(caminho));
}

TEST_F(Troca, CodesAndPasswordsNeverReachTheLog)
{
    Vigia vigia(pastas, [](int s, const QString&) { return RespostaRetorno(s, QStringLiteral("ok")); });
    // The log goes one level above the output folder, so it does not lie among the replies.
    integrador.ArqLOG = pastas.Output() + QStringLiteral("../integrador.log");
    // With no handler the lines are written to the file named in ArqLOG, which is read back below.
    integrador.OnGravarLog = nullptr;
    integrador.NomeComponente = QStringLiteral("MF-e");
    integrador.SetNomeMetodo(QStringLiteral("TrocarCodigoDeAtivacao"), false);
    integrador.SetParametro(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123"));
    integrador.SetParametro(QStringLiteral("novoCodigo"), QStringLiteral("Novo4567"));
    integrador.SetParametro(QStringLiteral("confNovoCodigo"), QStringLiteral("Novo4567"));
    // These secrets are elements of a document nested in a CDATA value, so hiding them takes more
    // than knowing the parameter's name. The lanIP beside them must stay readable, which rules out
    // dropping the value altogether.
    integrador.SetParametro(QStringLiteral("dadosConfiguracao"),
                            QStringLiteral("<![CDATA[<config><codigo>Wifi999</codigo><senha>Senha888</senha>"
                                           "<proxy_senha>Proxy777</proxy_senha><lanIP>10.0.0.1</lanIP></config>|||]]>"));
    integrador.Enviar(true);
    const QString texto = ReadCp1252TextFile(integrador.ArqLOG);
    for (const char* segredo : {"Ativa123", "Novo4567", "Wifi999", "Senha888", "Proxy777"}) {
        EXPECT_FALSE(texto.contains(QString::fromLatin1(segredo))) << segredo;
        // The other half of the check: the command itself must carry the real values, or a message
        // that lost them would pass as well.
        EXPECT_TRUE(vigia.Comandos().value(0).contains(QString::fromLatin1(segredo))) << segredo;
    }
    EXPECT_TRUE(texto.contains(QStringLiteral("<lanIP>10.0.0.1</lanIP>")));
    EXPECT_TRUE(texto.contains(QStringLiteral(" - Sessão: 777, Dados: <Integrador>")));
    EXPECT_TRUE(texto.contains(QStringLiteral(" - Sessão: 777, Resposta: ok\r\n")));
    // Each line: the time as dd/mm/yy hh:nn:ss:zzz, " - ", the text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^01/03/24 10:20:30:000 - ")).match(texto).hasMatch());
}

TEST_F(Troca, SessionNumbersAndMethodNames)
{
    integrador.OnGetNumeroSessao = [](int& n) { n = 123456; };
    EXPECT_EQ(integrador.GerarNumeroSessao(), 123456);
    // A zero from the handler counts as no number, and the random source is asked instead.
    integrador.OnGetNumeroSessao = [](int& n) { n = 0; };
    EXPECT_EQ(integrador.GerarNumeroSessao(), 777);
    EXPECT_EQ(integrador.NumeroSessao(), 777);
    // With both sources removed the built-in generator is used; its range includes zero and ends
    // at 999998.
    integrador.Aleatorio = nullptr;
    integrador.OnGetNumeroSessao = nullptr;
    for (int i = 0; i < 200; ++i) {
        const int n = integrador.GerarNumeroSessao();
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 999998);
    }
    integrador.SetNomeMetodo(QStringLiteral("NfeStatusServico2Soap12"), true);
    EXPECT_EQ(integrador.NomeMetodo(), QStringLiteral("HNfeStatusServico2Soap12"));
    integrador.SetNomeMetodo(QStringLiteral("NfeStatusServico2Soap12"), false);
    EXPECT_EQ(integrador.NomeMetodo(), QStringLiteral("NfeStatusServico2Soap12"));

    // Setting a name again replaces its value, and an empty value removes the entry: a=1, b=2, a=3
    // and then an empty b leave only "a=3".
    integrador.SetParametro(QStringLiteral("a"), QStringLiteral("1"));
    integrador.SetParametro(QStringLiteral("b"), QStringLiteral("2"));
    integrador.SetParametro(QStringLiteral("a"), QStringLiteral("3"));
    integrador.SetParametro(QStringLiteral("b"), QString());
    EXPECT_EQ(integrador.Parametros, QStringList{QStringLiteral("a=3")});

    // Folders are kept with their closing separator.
    integrador.SetPastaInput(QStringLiteral("  /tmp/x  "));
    // The blanks around the path are trimmed before the separator is added.
    EXPECT_EQ(integrador.PastaInput(), QStringLiteral("/tmp/x/"));
}

TEST_F(Troca, AFileThatCannotBeWrittenFails)
{
    // The folder does not exist, so creating the file fails. The message names "x-1.tmp" although
    // delivered commands end in .xml: the text is first written under a temporary name.
    integrador.SetPastaInput(pastas.Input() + QStringLiteral("nao/existe/"));
    EXPECT_EQ(Falha([&] { integrador.ComandoIntegrador().EnviaComando(1, QStringLiteral("X"), QStringLiteral("<x/>"), 0); }),
              QStringLiteral("Erro ao criar o arquivo: ") + pastas.Input() + QStringLiteral("nao/existe/x-1.tmp"));
}
