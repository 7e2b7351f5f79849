// Sending through the facade to the tests' HTTPS server on 127.0.0.1: the client certificate,
// the verified peer, TLS 1.2, the headers, the send lock and the thread mode.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <thread>

#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuDFeSSL.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/HttpsStub.h"
#include "tests/support/ProxyStub.h"
#include "tests/support/QtPrinters.h"
#include "tests/nfe/transmission/ApoioTeste.h"
#include "tests/nfe/transmission/ConexaoTeste.h"

namespace test_dfessl_envio {

// Serves twice: as the namespace of the message element in ConsultaStatus and, followed by
// "/nfeStatusServicoNF", as the SOAP action of the first test.
const QString Status = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");

// Both markers are filled in one pass, so a "%1" inside the message would stay as it is. The
// message goes in unescaped and must be well-formed XML.
QString Envelope(const QString& wsdl, const QString& mensagem)
{
    return QStringLiteral("<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                          "<nfeDadosMsg xmlns=\"%1\">%2</nfeDadosMsg></soap12:Body></soap12:Envelope>")
        .arg(wsdl, mensagem);
}

// Built from constants alone, so a later call gives the same text. The first test relies on that
// when it compares the body received with a fresh ConsultaStatus().
QString ConsultaStatus()
{
    return Envelope(Status, QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                           "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"));
}

using ApoioTeste::Mensagem;

// A facade on the portable back ends with the company certificate, trusting the tests'
// authority, with a 20-second timeout.
void Configura(TDFeSSL& ssl, const QString& pfx = CertificadosTeste::Get().pfxEmpresa)
{
    ConexaoTeste::ConfigurarSSL(ssl, pfx);
    ssl.ArquivoCA = CertificadosTeste::Get().ca;
    ssl.TimeOut = 20000;
}

// Holds one facade per test. Tests that change its proxy, timeout or thread mode do not affect the
// others, because googletest builds a new fixture for each test.
class Envio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test sends with
        // certificates that could not be prepared.
        ASSERT_TRUE(CertificadosTeste::Get().ok) << CertificadosTeste::Get().erro.toStdString();
        Configura(ssl);
    }
    TDFeSSL ssl;
};

TEST_F(Envio, ReachesTheServerWithTheClientCertificateAndTheHeaders)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    stub.responde(RespostaSoap12(QStringLiteral("nfeStatusServicoNF"), QStringLiteral("107")));
    const QString r = ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/ws/NFeStatusServico4")), Status + QStringLiteral("/nfeStatusServicoNF"));
    EXPECT_TRUE(r.contains(QStringLiteral("<nfeStatusServicoNFResult>107</nfeStatusServicoNFResult>")));
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    // A fatal check, because the lines below read request 1. The stub numbers its requests from 1,
    // while log() is a list that starts at 0.
    ASSERT_EQ(stub.pedidos(), 1);
    EXPECT_TRUE(stub.certificadoCliente(1).contains(QStringLiteral("EMPRESA TESTE LTDA:11222333000181"))) << stub.certificadoCliente(1).toStdString();
    EXPECT_EQ(stub.esquema(1), QStringLiteral("ok"));
    ASSERT_EQ(stub.log().size(), 1);
    // A log line holds the method, the path, the SOAP action in quotes, then the content type. No
    // type is passed to Enviar here, so application/soap+xml is the facade's default.
    EXPECT_EQ(stub.log()[0], QStringLiteral("POST /ws/NFeStatusServico4 \"%1/nfeStatusServicoNF\" | application/soap+xml; charset=utf-8").arg(Status));
    EXPECT_EQ(QString::fromUtf8(stub.pedido(1)), ConsultaStatus());

    // A reply per path, before the general one; a reply per request number before both.
    stub.respondeCaminho(QStringLiteral("/ws/outro"), RespostaSoap12(QStringLiteral("op"), QStringLiteral("do-caminho")));
    EXPECT_TRUE(ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/ws/outro")), QString()).contains(QStringLiteral("do-caminho")));
    // The status query was request 1 and the first call to /ws/outro request 2, so the next one is
    // number 3. It gets "do-numero" although its path still has a reply of its own.
    stub.respondePedido(3, RespostaSoap12(QStringLiteral("op"), QStringLiteral("do-numero")));
    EXPECT_TRUE(ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/ws/outro")), QString()).contains(QStringLiteral("do-numero")));
    // Request 4 has no reply by number or by path and falls back to the general one, which still
    // answers 107.
    EXPECT_TRUE(ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/ws/NFeStatusServico4")), QString()).contains(QStringLiteral(">107<")));
    // A MIME type given is sent as given.
    ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/x")), QString(), QStringLiteral("text/xml; charset=utf-8"));
    // The fifth request sits at index 4. The empty action leaves two spaces before the bar.
    // value() gives an empty string if the entry is missing, so the check fails instead of reading
    // out of range.
    EXPECT_EQ(stub.log().value(4), QStringLiteral("POST /x  | text/xml; charset=utf-8"));
}

TEST_F(Envio, ASignedNoteInItsBatchMeetsTheAuthoritysSchema)
{
    TNFe n;
    DocumentoBase::PreencheComItem(n);
    TNFeW w(n);
    ASSERT_TRUE(w.GerarXml());
    // The note is signed before it is placed in the batch, and the signed text is then inserted
    // unchanged.
    const QString nota = ssl.Assinar(w.Gerador.ArquivoFormatoXML, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    const QString lote = QStringLiteral("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>"
                                        "<indSinc>1</indSinc>%1</enviNFe>").arg(nota);
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    stub.responde(RespostaSoap12(QStringLiteral("nfeAutorizacaoLote"), QStringLiteral("ok")));
    ssl.Enviar(Envelope(QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4"), lote), stub.url(QStringLiteral("/aut")), QString());
    EXPECT_EQ(stub.esquema(1), QStringLiteral("ok"));
    // The same batch with a note that breaks the layout is refused by the server's check.
    QString quebrada = lote;
    // The replacement touches the batch number and leaves the signed note as it was, so the schema
    // message of request 2 must name idLote.
    quebrada.replace(QStringLiteral("<idLote>1</idLote>"), QStringLiteral("<idLote>x</idLote>"));
    ssl.Enviar(Envelope(QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4"), quebrada), stub.url(QStringLiteral("/aut")), QString());
    EXPECT_TRUE(stub.esquema(2).contains(QStringLiteral("idLote"))) << stub.esquema(2).toStdString();
}

TEST_F(Envio, RefusedConnectionsFailWithTheInternalAndHttpCodes)
{
    // One row per refusal: the server's options, whether the client certificate is withheld, and
    // the PFX to load. The name appears in the failure messages to tell the rows apart.
    struct Caso {
        const char* nome;
        OpcoesHttpsStub opcoes;
        bool semCertificado;
        QString pfx;
    };
    OpcoesHttpsStub estranho = HttpsStub::Fiscal();
    estranho.certificado = OpcoesHttpsStub::DeOutraCA;
    OpcoesHttpsStub tls11 = HttpsStub::Fiscal();
    tls11.somenteTls11 = true;
    const Caso casos[] = {
        {"without the client certificate", HttpsStub::Fiscal(), true, CertificadosTeste::Get().pfxEmpresa},
        {"with an expired client certificate", HttpsStub::Fiscal(), false, CertificadosTeste::Get().pfxVencido},
        {"against a foreign authority's server", estranho, false, CertificadosTeste::Get().pfxEmpresa},
        {"against a server of TLS 1.1 only", tls11, false, CertificadosTeste::Get().pfxEmpresa},
    };
    for (const Caso& c : casos) {
        HttpsStub stub(c.opcoes);
        ASSERT_GT(stub.port(), 0) << stub.erro();
        stub.responde(RespostaSoap12(QStringLiteral("op"), QStringLiteral("1")));
        TDFeSSL s;
        Configura(s, c.pfx);
        // The company PFX stays configured in the first row; this switch alone keeps it from being
        // used for the connection.
        s.UseCertificateHTTP = !c.semCertificado;
        const QString url = stub.url(QStringLiteral("/ws"));
        const QString m = Mensagem([&] { s.Enviar(ConsultaStatus(), url, QStringLiteral("acao")); });
        // The error codes come first, then the address. The HTTP code is 0 because no HTTP reply
        // arrived, and the internal code is read from the facade after the failed call.
        EXPECT_TRUE(m.startsWith(QStringLiteral("Erro Interno: %1\r\nErro HTTP: 0\r\nURL: %2\r\n").arg(s.InternalErrorCode()).arg(url)))
            << c.nome << ": " << m.toStdString();
        EXPECT_NE(s.InternalErrorCode(), 0) << c.nome;
        // The text of a connection error may reach logs or the screen, so the PFX password must
        // not be in it.
        EXPECT_FALSE(m.contains(CertificadosTeste::Get().senhaPfx)) << c.nome;
        // The refusal comes before the server counts a request: the message itself was not
        // delivered in these four cases.
        EXPECT_EQ(stub.pedidos(), 0) << c.nome;
    }
}

TEST_F(Envio, ThroughTheConfiguredProxyWithItsCredentials)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    ProxyStub proxy;
    ASSERT_GT(proxy.port(), 0) << proxy.erro();
    stub.responde(RespostaSoap12(QStringLiteral("op"), QStringLiteral("via-proxy")));
    ssl.ProxyHost = QStringLiteral("127.0.0.1");
    ssl.ProxyPort = QString::number(proxy.port());
    ssl.ProxyUser = QStringLiteral("usuario");
    // The password holds a colon on purpose of the check below: Basic credentials join user and
    // password with the first colon, so "usuario:s3nha:proxy" must be encoded whole.
    ssl.SetProxyPass(QStringLiteral("s3nha:proxy"));
    EXPECT_TRUE(ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/p")), QString()).contains(QStringLiteral("via-proxy")));
    ASSERT_EQ(proxy.log().size(), 1);
    // The proxy sees a CONNECT with the stub's host and port and the credentials. The path /p and
    // the message travel inside the tunnel and are not in its log.
    EXPECT_EQ(proxy.log()[0], QStringLiteral("CONNECT 127.0.0.1:%1 HTTP/1.1 | Basic %2")
                                  .arg(stub.port())
                                  .arg(QString::fromLatin1(QByteArray("usuario:s3nha:proxy").toBase64())));
    // The peer is still verified end to end: the tunnel changes nothing.
    EXPECT_TRUE(stub.certificadoCliente(1).contains(QStringLiteral("EMPRESA TESTE LTDA")));
}

TEST_F(Envio, AnHttpErrorStatusFailsWithItsCodeAndAPlainAddressIsRefused)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    stub.responde(FalhaSoap12(QStringLiteral("Rejeição")), 500);
    const QString m = Mensagem([&] { ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/ws")), QString()); });
    // The internal code is 0 because the transport worked; the failure is the server's status 500.
    // The fault's text is kept in the message, accents included.
    EXPECT_TRUE(m.startsWith(QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500\r\n"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Rejeição")));
    EXPECT_EQ(ssl.HTTPResultCode(), 500);
    // The port is the one the stub listens on, so the refusal comes from the http scheme and not
    // from an unreachable server.
    const QString http = Mensagem([&] { ssl.Enviar(ConsultaStatus(), QStringLiteral("http://127.0.0.1:%1/ws").arg(stub.port()), QString()); });
    EXPECT_TRUE(http.contains(QStringLiteral("Somente endereços https"))) << http.toStdString();
}

TEST_F(Envio, TwoThreadsSendingAtOnceArriveOneAfterTheOther)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    stub.responde(RespostaSoap12(QStringLiteral("op"), QStringLiteral("1")));
    // Each reply is held for 0.4 seconds, long enough for the two requests to overlap if the sends
    // were not put in line.
    stub.atraso(0.4);
    ssl.CarregarCertificado();
    // A second facade with its own state: the two sends can be put in line only by a lock that
    // both instances share.
    TDFeSSL outro;
    Configura(outro);
    outro.CarregarCertificado();
    // Each thread writes a string of its own, and both are read after the joins, so they need no
    // lock.
    QString r1, r2;
    std::thread a([&] { r1 = ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/a")), QString()); });
    std::thread b([&] { r2 = outro.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/b")), QString()); });
    a.join();
    b.join();
    EXPECT_FALSE(r1.isEmpty());
    EXPECT_FALSE(r2.isEmpty());
    ASSERT_EQ(stub.pedidos(), 2);
    // Requests are numbered as they arrive, so either thread may be number 1. The check compares
    // the start of the second with the end of the first, whichever address came first.
    const auto t1 = stub.tempos(1), t2 = stub.tempos(2);
    EXPECT_GE(t2.first, t1.second) << "the second request arrived while the first was on the wire";
}

TEST_F(Envio, ThreadModeAnswersAndTimesOut)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    stub.responde(RespostaSoap12(QStringLiteral("op"), QStringLiteral("42")));
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 10000;
    EXPECT_TRUE(ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/t")), QString()).contains(QStringLiteral(">42<")));

    // A silent server: the caller gives up at its deadline (TimeOut 2000: two seconds).
    stub.atraso(8);
    ssl.TimeOut = 2000;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(Mensagem([&] { ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/t")), QString()); }),
              QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    // The lower bound leaves 100 ms of slack under the two seconds. The upper one stays below the
    // stub's delay of 8 seconds, so passing shows that the caller did not wait for the reply.
    EXPECT_GE(relogio.elapsed(), 1900);
    EXPECT_LT(relogio.elapsed(), 6000);
    // TimeOut 999: a deadline of 0 seconds, the caller gives up after its first look.
    ssl.TimeOut = 999;
    relogio.restart();
    EXPECT_EQ(Mensagem([&] { ssl.Enviar(ConsultaStatus(), stub.url(QStringLiteral("/t")), QString()); }),
              QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    EXPECT_LT(relogio.elapsed(), 1500);
    // The abandoned worker was told to stop: the send lock is free again soon.
    relogio.restart();
    // Taking the lock blocks while a worker still holds it. A worker that waited for the delayed
    // reply would keep it beyond the 4 seconds allowed below. It is released at once so that later
    // sends can proceed.
    TravarEnvio();
    LiberarEnvio();
    EXPECT_LT(relogio.elapsed(), 4000);

    // The constructor itself refuses the arguments: first a null facade with a message present,
    // then a valid facade with an empty message. Both give the same text.
    EXPECT_EQ(Mensagem([&] { TDFeSendThread t(nullptr, ssl.SSLHttpClass(), QStringLiteral("x"), QStringLiteral("https://x"), QString(), QString()); }),
              QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    EXPECT_EQ(Mensagem([&] { TDFeSendThread t(&ssl, ssl.SSLHttpClass(), QString(), QStringLiteral("https://x"), QString(), QString()); }),
              QStringLiteral("TDFeSendThread, parâmetros inválidos"));
}

}  // namespace test_dfessl_envio
