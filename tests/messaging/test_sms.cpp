// The SMS providers' services and the SMS component against the tests' own HTTPS server on
// 127.0.0.1 playing both providers: actions, content type, parameters by name and in order,
// the adapters chosen by provider name, the errors, and the refused certificate.
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "messaging/WebService_Asp.h"
#include "messaging/uSMS.h"
#include "messaging/wsreluzcap.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "tests/support/HttpsStub.h"

namespace {

// The names of the elements under the operation's element, in order.
QStringList Parametros(const QByteArray& pedido, const QString& operacao)
{
    const QString s = QString::fromUtf8(pedido);
    // The colon before and the blank after pick the opening tag with its attributes: the closing
    // tag has no blank after the name, and a search for EnviaSMS does not stop at EnviaSMSAge.
    const int i = s.indexOf(QStringLiteral(":") + operacao + QLatin1Char(' '));
    QStringList nomes;
    // Matches opening tags without attributes, so the operation's own element and the closing tags
    // stay out of the list.
    static const QRegularExpression re(QStringLiteral("<ns1:(\\w+)>"));
    for (auto it = re.globalMatch(s.mid(i)); it.hasNext();) nomes << it.next().captured(1);
    return nomes;
}

// Gives each test an empty program folder, in which aponta writes the ConfigCaminhos.ini that
// sends both providers to one HttpsStub. A test sets a canned reply with responde, calls a service
// and then examines what arrived. pedido(n) counts requests from 1 while log() is indexed from 0,
// so log().at(2) belongs to pedido(3). A reply stays in use until the next responde.
class Sms : public ::testing::Test {
protected:
    void SetUp() override { SetProgramFolderForTests(pasta.path()); }
    void TearDown() override
    {
        // The program folder and the test clock are process-wide and would leak into the next
        // test; the folder itself is deleted together with pasta.
        SetProgramFolderForTests(QString());
        TSmsNormal::SetAgoraParaTestes(QDateTime());
    }
    void aponta(const HttpsStub& s)
    {
        TIniFile ini(pasta.path() + "/ConfigCaminhos.ini");
        const QString host = QStringLiteral("127.0.0.1:%1").arg(s.port());
        ini.WriteString("SMS", "HOST_WS_TWW", host);
        ini.WriteString("SMS", "HOST_WS_SMS_DIGITAL", host);
        ini.WriteString("SMS", "HOST_SITE_TWW", "www.tww.teste");
        ini.WriteString("SMS", "HOST_SITE_SMS_DIGITAL", "www.smsdigital.teste");
        ini.WriteString("SMS", "ARQUIVO_CA", HttpsStub::ca());
    }
    // The credentials are the same for each provider; nome alone decides which adapter answers.
    static TSmsEmpresa conta(const QString& nome)
    {
        TSmsEmpresa e;
        e.CodigoEmpresa = "1";
        e.NomeEmpresa = nome;
        e.Usuario = "usu";
        e.Senha = "segredo";
        return e;
    }
    // Both namespaces must agree with the HOST_SITE names written by aponta. The first lacks a
    // final slash and the second has one, so the actions end in /wsreluzcap/VerCredito and
    // /SaldoSms.
    static constexpr const char* kNsTww = "https://www.tww.teste/reluzcap/wsreluzcap";
    static constexpr const char* kNsDigital = "http://www.smsdigital.teste/";
    QTemporaryDir pasta;
};

}  // namespace

TEST_F(Sms, TheBalanceOfEachProviderGoesThroughItsOwnContract)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);

    stub.responde(RespostaSoap12("VerCredito", "120", kNsTww));
    // One reply serves both rounds; the provider's name is matched without regard to case.
    for (const char* nome : {"TWW", "tww"}) {
        TSMS s;
        s.Empresa = conta(nome);
        EXPECT_EQ(FormatCurr("0.00", s.VerCredito()), "120,00") << nome;
    }
    ASSERT_EQ(stub.log().size(), 2);
    const QString linha = stub.log().first();
    EXPECT_TRUE(linha.startsWith("POST /reluzcap/wsreluzcap.asmx")) << linha.toStdString();
    // SOAP 1.2 carries the action as a parameter of the content type, not in a SOAPAction header
    // as 1.1 does.
    EXPECT_TRUE(linha.contains("application/soap+xml; charset=utf-8; action=\"https://www.tww.teste/reluzcap/wsreluzcap/VerCredito\""))
        << linha.toStdString();
    EXPECT_TRUE(stub.pedido(1).contains("http://www.w3.org/2003/05/soap-envelope")) << stub.pedido(1).toStdString();
    EXPECT_EQ(Parametros(stub.pedido(1), "VerCredito"), QStringList({"NumUsu", "Senha"}));
    EXPECT_TRUE(stub.pedido(1).contains("<ns1:NumUsu>usu</ns1:NumUsu><ns1:Senha>segredo</ns1:Senha>"));

    stub.responde(RespostaSoap12("SaldoSms", "150,50", kNsDigital));
    TSMS d;
    d.Empresa = conta("SMS DIGITAL");
    EXPECT_EQ(FormatCurr("0.00", d.VerCredito()), "150,50");
    const QString l3 = stub.log().at(2);
    EXPECT_TRUE(l3.startsWith("POST /WebService_Asp.asmx")) << l3.toStdString();
    EXPECT_TRUE(l3.contains("action=\"http://www.smsdigital.teste/SaldoSms\"")) << l3.toStdString();
    EXPECT_EQ(Parametros(stub.pedido(3), "SaldoSms"), QStringList({"Usuario", "PassWord"}));

    // A balance that is not a number must raise, not come back as zero credit.
    stub.responde(RespostaSoap12("SaldoSms", "abc", kNsDigital));
    EXPECT_THROW(d.VerCredito(), EConvertError);
}

TEST_F(Sms, PasswordChangeSendAndTheNotAvailableErrors)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);

    TSMS t;
    t.Empresa = conta("TWW");
    t.Empresa.SenhaNova = "nova123";
    stub.responde(RespostaSoap12("AlteraSenha", "true", kNsTww));
    EXPECT_TRUE(t.AlterarSenha());
    EXPECT_EQ(Parametros(stub.pedido(1), "AlteraSenha"), QStringList({"NumUsu", "SenhaAntiga", "SenhaNova"}));
    EXPECT_TRUE(stub.pedido(1).contains("<ns1:SenhaNova>nova123</ns1:SenhaNova>"));
    stub.responde(RespostaSoap12("AlteraSenha", "false", kNsTww));
    EXPECT_FALSE(t.AlterarSenha());

    t.Empresa.Celular = "(011) 9999-8888";
    t.Empresa.Mensagem = "Olá <festa> & bolo";
    t.Empresa.SeuNumero = "7";
    stub.responde(RespostaSoap12("EnviaSMS", "OK", kNsTww));
    EXPECT_EQ(t.EnviarSms(), "OK");
    EXPECT_EQ(Parametros(stub.pedido(3), "EnviaSMS"), QStringList({"NumUsu", "Senha", "SeuNum", "Celular", "Mensagem"}));
    // The number goes as digits: the mask's blank does not reach the provider.
    EXPECT_TRUE(stub.pedido(3).contains("<ns1:Celular>01199998888</ns1:Celular>")) << stub.pedido(3).toStdString();
    EXPECT_TRUE(stub.pedido(3).contains("Olá &lt;festa&gt; &amp; bolo"));

    TSMS d;
    d.Empresa = conta("SMS DIGITAL");
    struct Caso { std::function<void()> chamada; const char* texto; };
    // The first two ask a known provider for a function it does not offer; the last two name an
    // unknown provider, once through TSMS and once through TSmsNormal.
    const Caso casos[] = {
        {[&] { d.AlterarSenha(); }, "A função alterar senha para a empresa SMS DIGITAL não está disponível"},
        {[&] { d.EnviarSms(); }, "A função enviar sms para a empresa SMS DIGITAL não está disponível"},
        {[&] { TSMS x; x.Empresa = conta("OUTRA"); x.VerCredito(); }, "As funções para a empresa OUTRA não estão disponíveis"},
        {[&] { TSmsNormal n; n.NomeEmpresa = "OUTRA"; n.EnviarSms(); }, "As funções para a empresa OUTRA não estão disponíveis"},
    };
    const int antes = stub.pedidos();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        try {
            c.chamada();
            ADD_FAILURE() << "no error";
        } catch (const EKorva& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.texto));
        }
    }
    EXPECT_EQ(stub.pedidos(), antes);  // nothing reached a provider

    // A SOAP fault keeps the provider's own text in faultString, and IsFault tells it apart from
    // other causes of ESoapErro.
    stub.responde(FalhaSoap12("conta bloqueada"));
    try {
        t.EnviarSms();
        ADD_FAILURE() << "no error";
    } catch (const ESoapErro& e) {
        EXPECT_TRUE(e.IsFault());
        EXPECT_EQ(e.faultString(), "conta bloqueada");
    }
}

TEST_F(Sms, NowAndScheduledMessagesCarryTheirDatesAndTimes)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    TSmsNormal::SetAgoraParaTestes(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));  // midnight keeps its time

    TSmsNormal n;
    n.Usuario = "usu";
    n.Senha = "segredo";
    n.Celular = "(011)9999-8888";
    n.Mensagem = "oi";
    n.SeuNumero = "3";
    n.Lote = "2";
    n.NomeEmpresa = "sms digital";
    stub.responde(RespostaSoap12("SendSms", "OK", kNsDigital));
    EXPECT_EQ(n.EnviarSms(), "OK");
    // The test never set Empresa: sending derives it from NomeEmpresa, ignoring case.
    EXPECT_EQ(n.Empresa, TEmpresasPadrao::empSmSDigtal);
    const QByteArray p1 = stub.pedido(1);
    EXPECT_EQ(Parametros(p1, "SendSms"), QStringList({"Usuario", "PassWord", "Lote", "Celular", "Mensagem", "Data", "Hora", "DataExpira",
                                                      "HoraExpira", "SeuNumero"}));
    EXPECT_TRUE(p1.contains("<ns1:Lote>2</ns1:Lote><ns1:Celular>01199998888</ns1:Celular>")) << p1.toStdString();
    // A message sent now expires at the very moment of sending, and its hour fields carry the date
    // as well.
    EXPECT_TRUE(p1.contains("<ns1:Data>05/03/2026</ns1:Data><ns1:Hora>05/03/2026 00:00:00</ns1:Hora>"
                            "<ns1:DataExpira>05/03/2026</ns1:DataExpira><ns1:HoraExpira>05/03/2026 00:00:00</ns1:HoraExpira>"))
        << p1.toStdString();

    n.DataAgenda = "20/03/2026";
    n.HoraAgenda = "14:30:00";
    EXPECT_EQ(n.AgendarEnvioSms(), "OK");
    // A scheduled message expires a day later at the same hour, 20/03 becoming 21/03, and the hour
    // fields hold just the time as given in HoraAgenda.
    EXPECT_TRUE(stub.pedido(2).contains("<ns1:Data>20/03/2026</ns1:Data><ns1:Hora>14:30:00</ns1:Hora>"
                                        "<ns1:DataExpira>21/03/2026</ns1:DataExpira><ns1:HoraExpira>14:30:00</ns1:HoraExpira>"))
        << stub.pedido(2).toStdString();

    // The copy still carries the Empresa of the other provider, so the call must work it out again
    // from the new NomeEmpresa.
    TSmsNormal t = n;
    t.NomeEmpresa = "Tww";
    stub.responde(RespostaSoap12("EnviaSMSAge", "OK", kNsTww));
    EXPECT_EQ(t.AgendarEnvioSms(), "OK");
    EXPECT_EQ(t.Empresa, TEmpresasPadrao::empTww);
    EXPECT_TRUE(stub.log().at(2).contains("/reluzcap/wsreluzcap/EnviaSMSAge\"")) << stub.log().at(2).toStdString();
    EXPECT_EQ(Parametros(stub.pedido(3), "EnviaSMSAge"), QStringList({"NumUsu", "Senha", "SeuNum", "Celular", "Mensagem", "Agendamento"}));
    // This provider takes date and time as one XML dateTime: 20/03/2026 and 14:30:00 become
    // 2026-03-20T14:30:00.
    EXPECT_TRUE(stub.pedido(3).contains("<ns1:Agendamento>2026-03-20T14:30:00</ns1:Agendamento>")) << stub.pedido(3).toStdString();
}

TEST_F(Sms, MailingsAndBooleansTravelAsXml)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    // Only the first Mailing has campo1 and neither has campo2; the temCampo members record
    // whether the element came at all.
    stub.responde(RespostaSoap12("MailingMaisCliente", "<Mailing><celular>119</celular><campo1>a</campo1><id>4</id></Mailing><Mailing><celular>118</celular><id>5</id></Mailing>", kNsDigital));
    const ArrayOfMailing m = GetService1Soap()->MailingMaisCliente("u", "p", "e", "s", true);
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].celular, "119");
    EXPECT_TRUE(m[0].temCampo1);
    EXPECT_FALSE(m[0].temCampo2);
    EXPECT_EQ(m[1].id, 5);
    EXPECT_TRUE(stub.pedido(1).contains("<ns1:TodosCelulares>true</ns1:TodosCelulares>"));
}

TEST_F(Sms, AnUntrustedCertificateIsRefused)
{
    // With false the stub shows a certificate that ARQUIVO_CA does not vouch for.
    HttpsStub stub(false);
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    stub.responde(RespostaSoap12("VerCredito", "120", kNsTww));
    TSMS t;
    t.Empresa = conta("TWW");
    EXPECT_THROW(t.VerCredito(), ESoapErro);
    // The refusal comes during the handshake, before the request, so user and password never reach
    // the server.
    EXPECT_EQ(stub.pedidos(), 0);
}

// What a provider's reply tells is what the caller is told: its escaped text read back, the
// XML booleans, and a reply that is not the service's answer never taken for a sent message.
TEST_F(Sms, TheProvidersReplyIsReadAsItsServiceMeansIt)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    TSMS t;
    t.Empresa = conta("TWW");
    t.Empresa.Senha = "a<b&c1";
    t.Empresa.SenhaNova = "nova123";
    t.Empresa.Celular = "11 99998888";
    t.Empresa.Mensagem = "oi";

    // Entities in the XML reply must come back as plain characters, and the password, which holds
    // markup characters, must go out escaped.
    stub.responde(RespostaSoap12("EnviaSMS", "OK &amp; na fila &lt;3&gt;", kNsTww));
    EXPECT_EQ(t.EnviarSms(), "OK & na fila <3>");
    EXPECT_TRUE(stub.pedido(1).contains("<ns1:Senha>a&lt;b&amp;c1</ns1:Senha>")) << stub.pedido(1).toStdString();

    struct Booleano { const char* texto; bool sim; };
    // XML Schema allows 1 and 0 besides the words true and false.
    for (const Booleano& b : {Booleano{"true", true}, Booleano{"1", true}, Booleano{"false", false}, Booleano{"0", false}, Booleano{"", false}}) {
        stub.responde(RespostaSoap12("AlteraSenha", b.texto, kNsTww));
        EXPECT_EQ(t.AlterarSenha(), b.sim) << b.texto;
    }

    struct Recusa { QByteArray corpo; int status; const char* mensagem; };
    // The HTML page with status 200 is the tricky one: the HTTP status alone says success, so the
    // body has to be checked for a SOAP envelope. With 503 the status itself is reported.
    const Recusa recusas[] = {
        {"<html><body>Servico em manutencao</body></html>", 200, "não é um envelope SOAP"},
        {"Service Unavailable", 503, "status HTTP 503"},
        {"", 200, ""},
    };
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.corpo.toStdString());
        stub.responde(r.corpo, r.status);
        try {
            const QString dito = t.EnviarSms();
            // Any text returned here would pass for the provider's answer to a sent message, so
            // only an exception will do.
            ADD_FAILURE() << "told as sent: " << dito.toStdString();
        } catch (const ESoapErro& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.mensagem))) << e.message().toStdString();
        }
    }
    stub.responde(RespostaSoap12("VerCredito", " 1500 ", kNsTww));
    EXPECT_EQ(FormatCurr("0.00", t.VerCredito()), "1500,00");

    // the balance text of "SMS DIGITAL", however the provider writes its decimals
    TSMS d;
    d.Empresa = conta("SMS DIGITAL");
    struct Saldo { const char* texto; const char* saldo; };
    // With both signs present the dot groups thousands, so 1.234,56 is 1234,56; alone, as in
    // 150.5, it is the decimal sign. A negative balance keeps its sign.
    for (const Saldo& s : {Saldo{"1.234,56", "1234,56"}, Saldo{"150.5", "150,50"}, Saldo{" 0 ", "0,00"}, Saldo{"-3,10", "-3,10"}}) {
        stub.responde(RespostaSoap12("SaldoSms", s.texto, kNsDigital));
        EXPECT_EQ(FormatCurr("0.00", d.VerCredito()), s.saldo) << s.texto;
    }
    stub.responde(RespostaSoap12("SaldoSms", "", kNsDigital));
    EXPECT_THROW(d.VerCredito(), EConvertError);
}
