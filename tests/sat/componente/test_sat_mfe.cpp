// The MF-e model: the SAT component's commands as integrator commands of component "MF-e"
// through the stand-in watcher, carrying the component's session; the status query parsed by the
// component; the data wrapped in one line; the codes; the payment-validator exchanges in the
// component's frame; and the integrator's own handlers given back.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "sat/componente/ZUZuSAT.h"
#include "sat/componente/ZUZuSATMFe_integrador.h"
#include "tests/sat/IntegradorVigia.h"
#include "tests/support/QtPrinters.h"

using namespace integrador_teste;

namespace test_sat_mfe {

// Expected XML of one parameter. The two-argument arg replaces both marks in one pass, so a "%1"
// inside a name or value is left as it is. Nothing is escaped, so CDATA sections can be passed in
// whole.
QString P(const QString& nome, const QString& valor)
{
    return QStringLiteral("<Parametro><Nome>%1</Nome><Valor>%2</Valor></Parametro>").arg(nome, valor);
}

// Commands travel from sat through integrador into the input folder; the watcher answers in the
// output folder and sat parses the reply. Members are destroyed in reverse order, so the component
// goes before the integrator whose handlers it borrowed, and the folders go last.
struct MFe : ::testing::Test {
    Pastas pastas;
    TZUZuIntegrador integrador;
    // Built from the integrator's command object, so it has to be declared after integrador.
    RelogioFalso relogio{integrador.ComandoIntegrador()};
    TZUZuSAT sat;
    QStringList log;
    // What the MF-e answers after the session, by method.
    std::map<QString, QString> respostas;
    // A pointer, so that a test can stop the watcher midway and see what happens when no answer
    // comes.
    std::unique_ptr<Vigia> vigia;

    void SetUp() override
    {
        // The fixed moment reaches the command's file name as 20240301102030, which lets a test
        // compare the whole name.
        Clock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
        integrador.SetPastaInput(pastas.Input());
        integrador.SetPastaOutput(pastas.Output());
        integrador.SetTimeout(600);
        // Comes before SetModelo, because the MF-e model throws when its component has no
        // integrator.
        sat.SetIntegrador(&integrador);
        sat.SetModelo(mfe_Integrador_XML);
        // Fixes the session number, which appears in commands, file names and replies.
        sat.Aleatorio = [] { return 123456; };
        sat.OnGetcodigoDeAtivacao = [](QByteArray& c) { c = "Ativa123"; };
        sat.OnGravarLog = [this](const QString& l, bool&) { log << l; };
        sat.Config().infCFe_versaoDadosEnt = 0.07;
        sat.Inicializar();
        // Answers each command by its method. The reply opens with the session number received:
        // for session 123456 and a method without a script it is 123456|99999|sem roteiro|||.
        vigia = std::make_unique<Vigia>(pastas, [this](int s, const QString& comando) {
            static const QRegularExpression re(QStringLiteral("<Metodo Nome=\"([^\"]+)\">"));
            const QString metodo = re.match(comando).captured(1);
            const auto r = respostas.find(metodo);
            const QString resto = r != respostas.end() ? r->second : QStringLiteral("99999|sem roteiro|||");
            return RespostaRetorno(s, QString::number(s) + u'|' + resto);
        });
    }
    // The watcher's callback reads the fixture's respostas, so it is stopped first. The clock is
    // shared by the whole process, hence the null date that replaces the fixed moment before other
    // tests run.
    void TearDown() override
    {
        vigia.reset();
        Clock::SetFixed(QDateTime());
    }
    // Last command seen, or an empty string when there was none, since value() accepts an index of
    // -1. The watcher must still exist.
    QString Ultimo() { return vigia->Comandos().value(vigia->Comandos().size() - 1); }
    // A reference cast throws std::bad_cast if another model is set, rather than handing back a
    // null pointer.
    TZUZuSATMFe_integrador_XML& Modelo() { return dynamic_cast<TZUZuSATMFe_integrador_XML&>(sat.SAT()); }
};

// Follows one query all the way: scripted reply, parsed fields, file name, exact XML and log.
TEST_F(MFe, TheStatusQueryGoesThroughTheIntegratorAndIsParsed)
{
    EXPECT_EQ(sat.ModeloStr(), QStringLiteral("MFe_Integrador_XML"));
    // Begins at the return code, as the session is added by the watcher. The two empty fields
    // after the message count as positions: dropping one would shift the serial number and what
    // follows it.
    respostas[QStringLiteral("ConsultarStatusOperacional")] = QStringLiteral(
        "10000|Resposta com Sucesso.|||900004019|DHCP|10.0.0.9|00:11:22:33:44:55|255.255.255.0|10.0.0.1|8.8.8.8|8.8.4.4|"
        "CONECTADO|ALTO|4 Gbytes|30 Mbytes|20240301102000|01.00.00|00.08|3524|3524|3524|20240301100000|20240301101000|"
        "20230101000000|20281231235959|DESBLOQUEADO");
    sat.ConsultarStatusOperacional();
    EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 10000);
    EXPECT_EQ(sat.Status().NSERIE, QStringLiteral("900004019"));
    EXPECT_EQ(sat.Status().VER_LAYOUT, QStringLiteral("00.08"));
    EXPECT_EQ(sat.Rede().lanIP, QStringLiteral("10.0.0.9"));
    // Lower-cased method, moment and session. Comparing the whole list also proves that a single
    // command was written.
    EXPECT_EQ(vigia->Nomes(), QStringList{QStringLiteral("consultarstatusoperacional-20240301102030-123456.xml")});
    // The session parameter comes first, followed by the activation code supplied by the event.
    EXPECT_EQ(Ultimo(), QStringLiteral("<Integrador><Identificador><Valor>123456</Valor></Identificador><Componente Nome=\"MF-e\">"
                                       "<Metodo Nome=\"ConsultarStatusOperacional\"><Parametros>") +
                            P(QStringLiteral("numeroSessao"), QStringLiteral("123456")) +
                            P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123")) +
                            QStringLiteral("</Parametros></Metodo></Componente></Integrador>"));
    // The integrator's lines reach the component's log; the code does not.
    EXPECT_TRUE(log.contains(QStringLiteral("Sessão: 123456, Resposta: 123456|10000|Resposta com Sucesso.|||900004019|DHCP|10.0.0.9|"
                                            "00:11:22:33:44:55|255.255.255.0|10.0.0.1|8.8.8.8|8.8.4.4|CONECTADO|ALTO|4 Gbytes|30 Mbytes|"
                                            "20240301102000|01.00.00|00.08|3524|3524|3524|20240301100000|20240301101000|20230101000000|"
                                            "20281231235959|DESBLOQUEADO")));
    // The activation code does travel in the command, so each log line is searched for it.
    for (const QString& l : log)
        EXPECT_FALSE(l.contains(QStringLiteral("Ativa123"))) << l.toStdString();
}

// Runs a table of commands, comparing each one's XML in full, so a change in parameter order fails
// as well as a change in value.
TEST_F(MFe, EachCommandNamesItsMethodAndParameters)
{
    // The cancellation call receives this key with "CFe" in front, but the command must carry the
    // digits alone.
    const QString chave = QStringLiteral("35150811222333000181599000040190001681234561");
    struct Caso {
        QString metodo;
        // Kept as a function so that the command is sent inside the loop, right before its own
        // result is checked.
        std::function<void()> chama;
        QStringList parametros;  // after numeroSessao
    };
    // Sale and cancellation data gain an XML declaration and lose breaks and indentation, and "1
    // 2" becomes "1 2". A "]]>" in the data is split over two CDATA sections, since it would
    // otherwise close the first. Network settings get no declaration but end in "|||". The CNPJ is
    // reduced to digits. Changing the activation code with an empty current code uses the event's
    // Ativa123, whereas Emerg999 is sent as given. nrDocumento repeats the session number.
    const Caso casos[] = {
        {QStringLiteral("CancelarUltimaVenda"), [&] { sat.CancelarUltimaVenda("CFe" + chave.toLatin1(), "<CFeCanc>\r\n  <a>x</a>\r\n</CFeCanc>"); },
         {P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123")), P(QStringLiteral("chave"), chave),
          P(QStringLiteral("dadosCancelamento"),
            QStringLiteral("<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><a>x</a></CFeCanc>]]>"))}},
        {QStringLiteral("EnviarDadosVenda"),
         [&] { sat.EnviarDadosVenda("<CFe>\r\n   <infCFe>\n  <a>1    2</a>\r  <b>]]></b>\n   </infCFe>\r\n</CFe>"); },
         {P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123")),
          P(QStringLiteral("dadosVenda"), QStringLiteral("<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe><a>1 2</a>"
                                                         "<b>]]]]><![CDATA[></b></infCFe></CFe>]]>")),
          P(QStringLiteral("nrDocumento"), QStringLiteral("123456"))}},
        {QStringLiteral("TrocarCodigoDeAtivacao"), [&] { sat.TrocarCodigoDeAtivacao(QByteArray(), 1, "Novo4567"); },
         {P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123")), P(QStringLiteral("opcao"), QStringLiteral("1")),
          P(QStringLiteral("novoCodigo"), QStringLiteral("Novo4567")), P(QStringLiteral("confNovoCodigo"), QStringLiteral("Novo4567"))}},
        {QStringLiteral("TrocarCodigoDeAtivacao"), [&] { sat.TrocarCodigoDeAtivacao("Emerg999", 2, "Novo4567"); },
         {P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Emerg999")), P(QStringLiteral("opcao"), QStringLiteral("2")),
          P(QStringLiteral("novoCodigo"), QStringLiteral("Novo4567")), P(QStringLiteral("confNovoCodigo"), QStringLiteral("Novo4567"))}},
        {QStringLiteral("AtivarMFe"), [&] { sat.AtivarSAT(1, "12.345.678/0001-95", 35); },
         {P(QStringLiteral("subComando"), QStringLiteral("1")), P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123")),
          P(QStringLiteral("CNPJ"), QStringLiteral("12345678000195")), P(QStringLiteral("cUF"), QStringLiteral("35"))}},
        {QStringLiteral("ConsultarMFe"), [&] { sat.ConsultarSAT(); }, {}},
        {QStringLiteral("ConsultarNumeroSessao"), [&] { sat.ConsultarNumeroSessao(77); },
         {P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123")), P(QStringLiteral("cNumeroDeSessao"), QStringLiteral("77"))}},
        {QStringLiteral("ConfigurarInterfaceDeRedeMFE"), [&] { sat.ConfigurarInterfaceDeRede("<config>\n <tipoInter>ETHE</tipoInter>\n</config>"); },
         {P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123")),
          P(QStringLiteral("dadosConfiguracao"), QStringLiteral("<![CDATA[<config><tipoInter>ETHE</tipoInter></config>|||]]>"))}},
        {QStringLiteral("BloquearMFe"), [&] { sat.BloquearSAT(); }, {P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123"))}},
        {QStringLiteral("DesbloquearMFe"), [&] { sat.DesbloquearSAT(); }, {P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123"))}},
        {QStringLiteral("AtualizarSoftwareMFe"), [&] { sat.AtualizarSoftwareSAT(); }, {P(QStringLiteral("codigoDeAtivacao"), QStringLiteral("Ativa123"))}},
    };
    for (const Caso& c : casos) {
        c.chama();
        // Envelope common to the table: the session appears both as identifier and as first
        // parameter, so Caso lists just what follows it.
        const QString esperado = QStringLiteral("<Integrador><Identificador><Valor>123456</Valor></Identificador><Componente Nome=\"MF-e\">"
                                                "<Metodo Nome=\"") +
                                 c.metodo + QStringLiteral("\"><Parametros>") + P(QStringLiteral("numeroSessao"), QStringLiteral("123456")) +
                                 c.parametros.join(QString()) + QStringLiteral("</Parametros></Metodo></Componente></Integrador>");
        EXPECT_EQ(Ultimo(), esperado) << c.metodo.toStdString();
        // No reply is scripted here, so 99999 shows that the watcher's default answer was parsed
        // for this command too.
        EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 99999) << c.metodo.toStdString();
        EXPECT_EQ(sat.Resposta().numeroSessao(), 123456) << c.metodo.toStdString();
    }
    // Covers the current, the emergency and the new code, as the table sends all three.
    for (const QString& l : log)
        for (const char* segredo : {"Ativa123", "Emerg999", "Novo4567"})
            EXPECT_FALSE(l.contains(QString::fromLatin1(segredo))) << l.toStdString();
}

// Calls the model directly, as payment exchanges do not pass through a command of sat, yet they
// must raise and drop the component's waiting state in the same way.
TEST_F(MFe, PaymentExchangesRunInTheComponentsFrame)
{
    TVerificarStatusValidador v;
    v.IDFila = 42;
    QList<bool> estados;
    // Records the state at each change: true when the exchange opens and false when it closes. The
    // failed exchanges further down would add to the list, so it is compared before them.
    sat.OnAguardandoRespostaChange = [&] { estados << sat.AguardandoResposta(); };
    // The result is a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<TRespostaVerificarStatusValidador> r(Modelo().VerificarStatusValidador(v));
    // The call writes the session number back into the request object.
    EXPECT_EQ(v.Identificador, 123456);
    // The reply is kept whole, session included, not split into fields.
    EXPECT_EQ(r->Retorno, QStringLiteral("123456|99999|sem roteiro|||"));
    EXPECT_EQ(estados, (QList<bool>{true, false}));
    EXPECT_TRUE(log.contains(QStringLiteral("VerificarStatusValidador")));
    // Unlike the status query's file, this name carries no moment, just method and session.
    EXPECT_EQ(vigia->Nomes().last(), QStringLiteral("verificarstatusvalidador-123456.xml"));

    // A failed exchange closes the frame and goes on.
    vigia.reset();
    integrador.SetTimeout(1);
    TRespostaFiscal f;
    EXPECT_THROW(Modelo().RespostaFiscal(f), EComandoIntegradorException);
    // A flag left on would make the component look busy after the failure. The ordinary command
    // below is checked the same way, since it takes another path.
    EXPECT_FALSE(sat.AguardandoResposta());
    EXPECT_THROW(sat.ConsultarSAT(), EComandoIntegradorException);
    EXPECT_FALSE(sat.AguardandoResposta());
    // Tells a wait that ran out from other causes of the same exception.
    EXPECT_TRUE(integrador.ErroTimeout());
}

// Needs no watcher, because the handlers are called directly and no command is sent. The
// integrator is declared outside the inner block and so outlives the component.
TEST(MFeModelo, TheIntegratorsHandlersAreGivenBack)
{
    TZUZuIntegrador integrador;
    int sessoes = 0, linhas = 0;
    // Counting handlers: whether a counter moves tells whose handler is installed.
    integrador.OnGetNumeroSessao = [&](int&) { ++sessoes; };
    integrador.OnGravarLog = [&](const QString&, bool&) { ++linhas; };
    {
        TZUZuSAT sat;
        sat.SetIntegrador(&integrador);
        sat.SetModelo(mfe_Integrador_XML);
        int n = 5;
        // The component's handler has taken over: it overwrites the 5 with 0, as no session has
        // been started, and the caller's counter stays still.
        integrador.OnGetNumeroSessao(n);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(sessoes, 0);
        // Dropping the model gives the handlers back while the component still exists; the calls
        // after the block check this.
        sat.SetModelo(satNenhum);
    }
    int n = 5;
    bool t = false;
    // Each counter goes from 0 to 1, so the caller's two handlers are both in place again.
    integrador.OnGetNumeroSessao(n);
    integrador.OnGravarLog(QStringLiteral("x"), t);
    EXPECT_EQ(sessoes, 1);
    EXPECT_EQ(linhas, 1);
    // Without an integrator the model is refused.
    TZUZuSAT sem;
    EXPECT_THROW(TZUZuSATMFe_integrador_XML m(&sem), EZUZuSATErro);
}

}  // namespace test_sat_mfe

namespace test_sat_mfe {

// A new activation code reaches the MF-e as typed, accents and blanks kept, in both of its
// parameters: a folded code would leave the device with a code nobody typed.
TEST_F(MFe, ANewActivationCodeGoesAsTyped)
{
    respostas[QStringLiteral("TrocarCodigoDeAtivacao")] = QStringLiteral("18000|Código de ativação alterado|||");
    // Holds an accent and a double blank. The wrapping used for sale data would shrink the two
    // blanks to one, so the code must not pass through it.
    const QString novo = QStringLiteral("Nóvo  Código");
    // The component takes the code as Windows-1252 bytes, where ó is a single byte, and the
    // command must show it as the same character again. The empty first argument makes the event's
    // code the current one.
    sat.TrocarCodigoDeAtivacao(QByteArray(), 1, QStringToCp1252(novo));
    const QString c = Ultimo();
    // Both parameters are checked because they are written separately: a change to one alone would
    // make code and confirmation differ.
    EXPECT_TRUE(c.contains(P(QStringLiteral("novoCodigo"), novo))) << c.toStdString();
    EXPECT_TRUE(c.contains(P(QStringLiteral("confNovoCodigo"), novo))) << c.toStdString();
}

}  // namespace test_sat_mfe
