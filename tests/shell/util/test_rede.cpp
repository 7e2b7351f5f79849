// Internet probe, outside-address look-ups and the machine data, against a local stub.
#include <gtest/gtest.h>

#include "ServidorHttpTeste.h"
#include "shell/util/uDadosPC_Net.h"
#include "shell/util/uFuncoes.h"

#include <QRegularExpression>

namespace {
// Runs the connection probe, the outside-address look-up and the echo-page reader against servers
// on loopback, so the results do not depend on a real internet connection. A test sets the reply
// with responder() or calar(), then calls the routine with the server's address and this limit.
// Failure is reported in three ways: VerificarConexaoInternet returns false, PegarIPExterno and
// IpExterno return "ERRO_IP", and IpReverso throws.
constexpr int kLimite = 400;  // ms: short, so that the silent-server cases end quickly
}

TEST(VerificarConexaoInternet, ServidorNoAr)
{
    ServidorHttpTeste s;
    s.responder(200, "ok");
    EXPECT_TRUE(VerificarConexaoInternet(s.url(), kLimite));
    // Any answer means the site is reachable, also an error status.
    s.responder(404, "nada");
    EXPECT_TRUE(VerificarConexaoInternet(s.url(QStringLiteral("/pagina")), kLimite));
    s.responder(503, "");
    EXPECT_TRUE(VerificarConexaoInternet(s.url(), kLimite));
    // One request for each of the three probes: an error status does not cause a second try.
    EXPECT_EQ(s.pedidos(), 3);
}

TEST(VerificarConexaoInternet, ServidorForaDoArOuMudo)
{
    // Nobody listens on this port, so the failure comes from the connection itself, not from the
    // time limit as with the silent server below.
    const QString fechada = QStringLiteral("http://127.0.0.1:%1/").arg(ServidorHttpTeste::portaFechada());
    EXPECT_FALSE(VerificarConexaoInternet(fechada, kLimite));

    ServidorHttpTeste s;
    s.calar();
    EXPECT_FALSE(VerificarConexaoInternet(s.url(), kLimite));  // gives up after the limit
    // The request did arrive and was not repeated after the time ran out.
    EXPECT_EQ(s.pedidos(), 1);
}

TEST(VerificarConexaoInternet, EnderecosInvalidos)
{
    EXPECT_FALSE(VerificarConexaoInternet(QString(), kLimite));
    EXPECT_FALSE(VerificarConexaoInternet(QStringLiteral("   "), kLimite));
    // This file exists on Unix-like systems, so a client that opened just any address would report
    // success. Only the scheme can make it fail.
    EXPECT_FALSE(VerificarConexaoInternet(QStringLiteral("file:///etc/passwd"), kLimite));
    EXPECT_FALSE(VerificarConexaoInternet(QStringLiteral("ftp://127.0.0.1/"), kLimite));
}

TEST(PegarIPExterno, RespostasDaPagina)
{
    ServidorHttpTeste s;
    struct Caso { int status; const char* corpo; const char* esperado; };
    const Caso casos[] = {
        {200, "200.150.10.7", "200.150.10.7"},
        {200, "  189.4.22.1\r\n", "189.4.22.1"},
        {200, "Seu IP: 177.12.0.254", "177.12.0.254"},  // only the digits and dots are kept
        {200, "", "ERRO_IP"},                            // no address in the answer
        {200, "<html>erro 500</html>", "ERRO_IP"},
        {200, "300.1.1.1", "ERRO_IP"},
        {404, "200.150.10.7", "ERRO_IP"},               // an error status is a failure
        {500, "", "ERRO_IP"},
    };
    for (const Caso& c : casos) {
        // The reply can be changed between rounds because the previous look-up has already
        // returned.
        s.responder(c.status, c.corpo);
        EXPECT_EQ(PegarIPExterno(s.url(), kLimite), QString::fromLatin1(c.esperado)) << c.corpo;
    }
}

TEST(PegarIPExterno, FalhasDeRede)
{
    EXPECT_EQ(PegarIPExterno(QStringLiteral("http://127.0.0.1:%1/").arg(ServidorHttpTeste::portaFechada()), kLimite),
              QStringLiteral("ERRO_IP"));
    EXPECT_EQ(PegarIPExterno(QString(), kLimite), QStringLiteral("ERRO_IP"));
    ServidorHttpTeste s;
    s.calar();
    EXPECT_EQ(PegarIPExterno(s.url(), kLimite), QStringLiteral("ERRO_IP"));
}

TEST(PegarIPExterno, SegueRedirecionamento)
{
    ServidorHttpTeste destino;
    destino.responder(200, "10.20.30.40");
    ServidorHttpTeste origem;
    // The header text needs its own line end, since responder() adds none.
    origem.responder(302, "", "Location: " + destino.url(QStringLiteral("/ip")).toLatin1() + "\r\n");
    // The first server sends an empty body, so this address can only have come from the second
    // one.
    EXPECT_EQ(PegarIPExterno(origem.url(), kLimite), QStringLiteral("10.20.30.40"));
}

TEST(TDadosPC_Net, IpExternoEReversoDaPaginaDeEco)
{
    ServidorHttpTeste s;
    TDadosPC_Net pc;
    struct Caso { const char* corpo; const char* ip; const char* reverso; };
    const Caso casos[] = {
        {"1;200.150.10.7;host7.provedor.com.br;BR", "200.150.10.7", "host7.provedor.com.br"},
        {"1;200.150.10.7;", "200.150.10.7", ""},
        {"1;200.150.10.7", "", ""},   // no second ";": empty, not "ERRO_IP"
        {"sem separador", "", ""},
    };
    for (const Caso& c : casos) {
        s.responder(200, c.corpo);
        EXPECT_EQ(pc.IpExterno(s.url(), kLimite), QString::fromLatin1(c.ip)) << c.corpo;
        EXPECT_EQ(pc.IpReverso(s.url(), kLimite), QString::fromLatin1(c.reverso)) << c.corpo;
    }
    // The request presents itself with the agent text of the program.
    EXPECT_TRUE(s.ultimoPedido().contains(
        "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; SV1; .NET CLR 1.1.4322; InfoPath.1)"));
}

TEST(TDadosPC_Net, FalhasDaPaginaDeEco)
{
    TDadosPC_Net pc;
    const QString fechada = QStringLiteral("http://127.0.0.1:%1/").arg(ServidorHttpTeste::portaFechada());
    EXPECT_EQ(pc.IpExterno(fechada, kLimite), QStringLiteral("ERRO_IP"));
    EXPECT_THROW(pc.IpReverso(fechada, kLimite), std::runtime_error);

    ServidorHttpTeste s;
    s.responder(500, "1;2.2.2.2;x;");
    EXPECT_EQ(pc.IpExterno(s.url(), kLimite), QStringLiteral("ERRO_IP"));
    EXPECT_THROW(pc.IpReverso(s.url(), kLimite), std::runtime_error);
    s.calar();
    EXPECT_EQ(pc.IpExterno(s.url(), kLimite), QStringLiteral("ERRO_IP"));
}
