// The SOAP web-service template, driven by a test service over OnTransmit, over a fiscal
// integrator double and over the tests' HTTPS server: the envelope, the checks before sending,
// the certificate's expiry, saving, the retry decision and the failure rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuDFeWebService.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/HttpsStub.h"
#include "tests/support/IntegradorDeTeste.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/nfe/transmission/ApoioTeste.h"

namespace test_webservice {

// One string serves as the body namespace, as Servico and as the start of the SOAP action, so the
// expected texts in the tests stay in step with what the service declares.
const QString Wsdl = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
const QString Pedido = QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                      "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
const QString Retorno = QStringLiteral("<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>");

// Builds the reply a server would give around the given content. Both arguments go to a single
// arg() call, so a percent sign followed by a digit inside the content is not taken for another
// placeholder.
QString RespostaSoap(const QString& conteudo)
{
    return QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                          "<nfeResultMsg xmlns=\"%1\">%2</nfeResultMsg></soap:Body></soap:Envelope>")
        .arg(Wsdl, conteudo);
}

using ApoioTeste::Mensagem;

// The smallest service that can run: each step Executar needs is overridden with fixed data. The
// public fields are read again on each run, so a test can change the address, the action or the
// log text between two calls on the same object, while the counters keep adding up.
class ServicoTeste : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    // This name ends up in the "Inicio" log line and in the messages about a missing URL or
    // action.
    QString ClassName() const override { return QStringLiteral("TServicoTeste"); }
    QString url = QStringLiteral("https://sefaz.test/ws/NFeStatusServico4");
    QString acao = Wsdl + QStringLiteral("/nfeStatusServicoNF");
    QString log;
    int concluidos = 0;
    int tratados = 0;

    void DefinirURL() override { URL = url; }
    void DefinirServicoEAction() override
    {
        Servico = Wsdl;
        SoapAction = acao;
    }
    // ArqEnv and ArqResp are only the stems of the saved files. With the clock fixed by the
    // fixture, "ped-sta" becomes 20240301102030-ped-sta.xml.
    void DefinirDadosMsg() override
    {
        VersaoServico = QStringLiteral("4.00");
        DadosMsg = Pedido;
        ArqEnv = QStringLiteral("ped-sta");
        ArqResp = QStringLiteral("sta");
    }
    QString GerarVersaoDadosSoap() override { return QStringLiteral("<versaoDados>4.00</versaoDados>"); }
    bool TratarResposta() override
    {
        // Counted before the reply is checked, so a run that fails on an empty reply still shows
        // that this step was reached.
        ++tratados;
        const int i = RetornoWS.indexOf(QStringLiteral("<retConsStatServ"));
        const int f = RetornoWS.indexOf(QStringLiteral("</retConsStatServ>"));
        // The slice keeps the closing tag, whose length is the 18 added here. When either tag is
        // missing RetWS becomes empty, so content from an earlier run cannot survive.
        RetWS = i >= 0 && f > i ? RetornoWS.mid(i, f - i + 18) : QString();
        // Must come after RetWS is set. With an empty reply it raises "Erro ao obter resposta do
        // webservice.", and Executar then puts the text of MontarMsgErro in front.
        ChecarRetornoVazio();
        return true;
    }
    QString MontarMsgLog() override { return log; }
    QString MontarMsgErro(const std::exception&) override { return QStringLiteral("Falha no serviço de teste"); }
    // Counts the runs that got past the URL and action checks, including those that fail later on
    // signing, an expired certificate or the transport.
    void ConcluirServico() override { ++concluidos; }
    // Gives a test a way to run the empty reply check with no Executar around it.
    void ChecarForaDeUmaChamada() { ChecarRetornoVazio(); }
};

// The arguments of one OnTransmit call, copied so that they can be compared after the run.
struct Envio {
    QString dados, url, acao, mime;
};

// Replaces the network with OnTransmit, the log with a list and the save folder with a temporary
// one. A test sets falhas and tratar to choose the outcome, runs the service and then reads
// envios, log and Arquivos().
class Template : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // The fixed moment makes file names predictable: 1 March 2024 at 10:20:30 gives the prefix
        // 20240301102030.
        Clock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
        nfe.Configuracoes().Arquivos().SetPathSalvar(pasta.path());
        // Both save settings start off, so the files found in a test come from what that test
        // turned on.
        nfe.Configuracoes().Geral().Salvar = false;
        nfe.Configuracoes().WebServices().Salvar = false;
        nfe.OnTransmit = [this](const QString& d, const QString& u, const QString& a, const QString& m, QString& r, int& http,
                                int& interno) {
            envios.push_back({d, u, a, m});
            http = 200;
            // Each send takes one entry from the front of falhas, and an empty list means success.
            // With {true, false} the first send reports internal code 7 and leaves the reply
            // untouched, and the second one answers. HTTP stays 200 in both cases, so the failure
            // comes from the internal code alone.
            if (!falhas.isEmpty() && falhas.takeFirst()) {
                interno = 7;
                return;
            }
            r = RespostaSoap(Retorno);
        };
        // Receives progress lines as well as errors. Setting t marks the line as handled, which
        // for an error makes Executar return false instead of raising.
        nfe.OnGerarLog = [this](const QString& l, bool& t) {
            log << l;
            t = tratar;
        };
    }
    // The fixed time is state shared by the whole process, so it is cleared here to keep it from
    // reaching later tests.
    void TearDown() override { Clock::SetFixed(QDateTime()); }
    // Sorting makes the lists comparable whatever order the file system returns. A hyphen sorts
    // before a dot, so "-sta-soap.xml" comes before "-sta.xml" in the expected lists.
    QStringList Arquivos() const
    {
        QStringList a = QDir(pasta.path()).entryList(QDir::Files, QDir::NoSort);
        a.sort();
        return a;
    }

    // Declared before nfe and therefore destroyed after it, so the folder outlives the component
    // that writes into it.
    QTemporaryDir pasta;
    REVAzAZa nfe;
    std::vector<Envio> envios;
    // Outcomes of the coming sends, used up from the front; true is a failure.
    QList<bool> falhas;
    QStringList log;
    bool tratar = false;
};

// Compared as exact text, so the order of the three declarations and the single spaces between
// them matter.
const QString Atributos = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                         "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");

TEST_F(Template, TheEnvelopeWithAndWithoutHeaderAndTheStarAction)
{
    ServicoTeste s(nfe);
    ASSERT_TRUE(s.Executar());
    ASSERT_EQ(envios.size(), 1u);
    const QString esperado = QStringLiteral("<soap12:Envelope ") + Atributos +
                             QStringLiteral("><soap12:Header><nfeCabecMsg xmlns=\"") + Wsdl +
                             QStringLiteral("\"><cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header>"
                                            "<soap12:Body><nfeDadosMsg xmlns=\"") +
                             Wsdl + QStringLiteral("\">") + Pedido + QStringLiteral("</nfeDadosMsg></soap12:Body></soap12:Envelope>");
    EXPECT_EQ(s.EnvelopeSoap, esperado);
    // The XML declaration is added only to what is sent; EnvelopeSoap keeps the envelope without
    // it.
    EXPECT_EQ(envios[0].dados, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + esperado);
    EXPECT_EQ(envios[0].url, s.url);
    EXPECT_EQ(envios[0].acao, s.acao);
    EXPECT_EQ(s.RetWS, Retorno);
    EXPECT_EQ(s.concluidos, 1);
    EXPECT_EQ(log.value(0), QStringLiteral("Inicio TServicoTeste"));

    // HeaderElement belongs to the service object, and this run keeps the emptied value. Without a
    // name for the element the whole soap12:Header block is left out, not just its content.
    s.HeaderElement.clear();
    s.acao = QStringLiteral("*");
    ASSERT_TRUE(s.Executar());
    ASSERT_EQ(envios.size(), 2u);
    EXPECT_FALSE(envios[1].dados.contains(QStringLiteral("Header")));
    EXPECT_TRUE(envios[1].dados.contains(QStringLiteral("<soap12:Body><nfeDadosMsg")));
    // An action of "*" counts as defined, so it passes the check, but it reaches the transport as
    // an empty string.
    EXPECT_TRUE(envios[1].acao.isEmpty());

    // Missing pieces fail before anything is sent or saved; ConcluirServico did not start.
    nfe.Configuracoes().Geral().Salvar = true;
    // Saving was turned on just above so that the empty folder checked below proves something;
    // with the setting off no file would appear in any case.
    s.acao.clear();
    EXPECT_EQ(Mensagem([&] { s.Executar(); }), QStringLiteral("SoapAction não definido para: TServicoTeste"));
    // Any text that is not empty will do. It gets the run past the action check, so the missing
    // URL is what fails.
    s.acao = QStringLiteral("x");
    s.url.clear();
    EXPECT_EQ(Mensagem([&] { s.Executar(); }), QStringLiteral("URL não definida para: TServicoTeste"));
    EXPECT_EQ(envios.size(), 2u);
    EXPECT_TRUE(Arquivos().isEmpty());
    // Still the two good runs from above. These early failures also lack the text of MontarMsgErro
    // in front.
    EXPECT_EQ(s.concluidos, 2);

    // The template alone implements no step.
    TDFeWebService base(nfe);
    EXPECT_EQ(Mensagem([&] { base.Executar(); }), QStringLiteral("DefinirURL não implementado para: TDFeWebService"));
    EXPECT_EQ(log.last(), QStringLiteral("ERRO: DefinirURL não implementado para: TDFeWebService"));
}

TEST_F(Template, TheSaveSettingsDecideWhichFilesAreWritten)
{
    // Geral alone writes the plain files and WebServices alone writes the ones ending in -soap.
    // The last row turns both on with an empty ArqEnv, which drops both request files and leaves
    // the two reply files.
    struct Caso {
        bool geral, ws;
        QString arqEnv;
        QStringList arquivos;
    } casos[] = {
        {false, false, QStringLiteral("ped-sta"), {}},
        {true, false, QStringLiteral("ped-sta"), {QStringLiteral("20240301102030-ped-sta.xml"), QStringLiteral("20240301102030-sta.xml")}},
        {false, true, QStringLiteral("ped-sta"),
         {QStringLiteral("20240301102030-ped-sta-soap.xml"), QStringLiteral("20240301102030-sta-soap.xml")}},
        {true, true, QString(), {QStringLiteral("20240301102030-sta-soap.xml"), QStringLiteral("20240301102030-sta.xml")}},
    };
    for (const Caso& c : casos) {
        // All rows share one folder, so files from the row before must go first or the exact list
        // comparison would fail.
        for (const QString& a : Arquivos())
            QFile::remove(pasta.path() + QLatin1Char('/') + a);
        nfe.Configuracoes().Geral().Salvar = c.geral;
        nfe.Configuracoes().WebServices().Salvar = c.ws;
        struct SemEnvio : ServicoTeste {
            using ServicoTeste::ServicoTeste;
            QString arq;
            void DefinirDadosMsg() override
            {
                // The base step sets ArqEnv to "ped-sta", so the row's own value has to be
                // assigned after it.
                ServicoTeste::DefinirDadosMsg();
                ArqEnv = arq;
            }
        } s(nfe);
        s.arq = c.arqEnv;
        ASSERT_TRUE(s.Executar());
        EXPECT_EQ(Arquivos(), c.arquivos) << c.geral << c.ws << c.arqEnv.toStdString();
    }
    // A stem never names a folder.
    struct ForaDaPasta : ServicoTeste {
        using ServicoTeste::ServicoTeste;
        // Changes the stem while the reply is being handled. The plain reply file is written after
        // this step, so it picks up the new value.
        bool TratarResposta() override
        {
            ArqResp = QStringLiteral("../fora/sta");
            return ServicoTeste::TratarResposta();
        }
    } fora(nfe);
    // The general setting is still on from the last row, so this run writes only plain files.
    nfe.Configuracoes().WebServices().Salvar = false;
    ASSERT_TRUE(fora.Executar());
    // Slashes in the stem become underscores while the dots stay: "../fora/sta" turns into
    // ".._fora_sta" inside the same folder.
    EXPECT_TRUE(QFile::exists(pasta.path() + QStringLiteral("/20240301102030-.._fora_sta.xml")));
    EXPECT_FALSE(QDir(pasta.path() + QStringLiteral("/../fora")).exists());

    // This file was left by the last row, since the run above used another stem. It holds the
    // declaration and RetWS only, without the SOAP envelope.
    QFile f(pasta.path() + QStringLiteral("/20240301102030-sta.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + Retorno);
}

TEST_F(Template, AnExpiredCertificateIsUsedOnlyWithTheCheckOff)
{
    const CertificadosTeste& c = CertificadosTeste::Get();
    ASSERT_TRUE(c.ok) << c.erro.toStdString();
    nfe.Configuracoes().Geral().SetSSLCryptLib(cryOpenSSL);
    nfe.Configuracoes().Certificados().SetArquivoPFX(c.pfxVencido);
    nfe.Configuracoes().Certificados().SetSenha(c.senhaPfx.toUtf8());
    nfe.Configuracoes().Geral().Salvar = true;
    // The expiry is read from the certificate itself and the clock is moved one day past it, so
    // the test does not depend on a date written here.
    const TDateTime venc = nfe.SSL().CertDataVenc();
    ASSERT_TRUE(venc.toQDateTime().isValid());
    Clock::SetFixed(venc.toQDateTime().addDays(1));

    nfe.Configuracoes().Certificados().VerificarValidade = false;
    ServicoTeste s(nfe);
    ASSERT_TRUE(s.Executar());
    EXPECT_EQ(envios.size(), 1u);

    // Clears what the accepted run saved, so the next listing shows only what the refused run
    // wrote.
    for (const QString& a : Arquivos())
        QFile::remove(pasta.path() + QLatin1Char('/') + a);
    nfe.Configuracoes().Certificados().VerificarValidade = true;
    const QString vencimento = venc.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Mensagem([&] { s.Executar(); }),
              QStringLiteral("Falha no serviço de teste\r\nData de Validade do Certificado já expirou: ") + vencimento);
    EXPECT_EQ(envios.size(), 1u);
    ASSERT_EQ(Arquivos().size(), 1);  // the request only
    EXPECT_TRUE(Arquivos()[0].endsWith(QStringLiteral("-ped-sta.xml")));
    // Only the first run got as far as a reply. The expiry check comes after the request is saved
    // and before it is sent, which explains one file, no new send and a second ConcluirServico.
    EXPECT_EQ(s.tratados, 1);
    EXPECT_EQ(s.concluidos, 2);
}

TEST_F(Template, OnTransmitErrorMayRetryOrTakeTheFailure)
{
    ServicoTeste s(nfe);
    // Without the event the failure is rebuilt with the service's text.
    falhas = {true};
    EXPECT_EQ(Mensagem([&] { s.Executar(); }), QStringLiteral("Falha no serviço de teste\r\nErro ao Transmitir"));

    // Collects the HTTP code, internal code and URL of each error event.
    std::vector<std::tuple<int, int, QString>> avisos;
    // Allows a single retry: the first error finds 1 and asks for another send, and a second error
    // would find 0 and let the failure through.
    int retentativas = 1;
    bool tomar = false;
    nfe.OnTransmitError = [&](int http, int interno, const QString& u, const QString& d, const QString&, bool& retentar, bool& tratado) {
        avisos.emplace_back(http, interno, u);
        // The event must receive the very text that has just failed to go out.
        EXPECT_EQ(d, envios.back().dados);
        if (tomar)
            tratado = true;
        else if (retentativas-- > 0)
            retentar = true;
    };
    envios.clear();
    falhas = {true, false};
    ASSERT_TRUE(s.Executar());
    ASSERT_EQ(envios.size(), 2u);
    // A retry sends the same text again instead of building a new envelope.
    EXPECT_EQ(envios[0].dados, envios[1].dados);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0], std::make_tuple(200, 7, s.url));
    EXPECT_EQ(s.RetWS, Retorno);

    // Taken care of: no error from the transport, an empty reply for the service.
    tomar = true;
    // The handler now sets tratado. The transport raises nothing, so TratarResposta runs on an
    // empty reply and the error comes from ChecarRetornoVazio instead of "Erro ao Transmitir".
    envios.clear();
    falhas = {true};
    EXPECT_EQ(Mensagem([&] { s.Executar(); }), QStringLiteral("Falha no serviço de teste\r\nErro ao obter resposta do webservice."));
    EXPECT_EQ(envios.size(), 1u);
    EXPECT_TRUE(s.RetornoWS.isEmpty());
}

TEST_F(Template, TheIntegratorCarriesTheEnvelope)
{
    // The event has to be removed for the envelope to go to the integrator.
    nfe.OnTransmit = nullptr;
    IntegradorDeTeste integrador;
    nfe.SetIntegrador(&integrador);
    // This name does not last: the run clears it before sending, so the first call fails with no
    // command issued.
    integrador.SetNomeMetodo(QStringLiteral("NfeStatusServico"), true);
    ServicoTeste s(nfe);

    // Fields are separated by bars: session, result code, message. Here code 1 is a refusal whose
    // third field becomes the error text, once a method name is present.
    integrador.resposta = QStringLiteral("4242|1|Servico de teste recusou");
    EXPECT_EQ(Mensagem([&] { s.Executar(); }), QStringLiteral("Falha no serviço de teste\r\nNomeMetodo não definido"));

    // The template cleared the method name with the integrator; the NF-e services name it.
    EXPECT_TRUE(integrador.comandos.isEmpty());
    struct ComMetodo : ServicoTeste {
        using ServicoTeste::ServicoTeste;
        // The name must be set after the base step, because that step clears it.
        void MontarDadosIntegrador() override
        {
            ServicoTeste::MontarDadosIntegrador();
            Owner().Integrador()->SetNomeMetodo(QStringLiteral("NfeStatusServico"), true);
        }
    } m(nfe);
    integrador.resposta = QStringLiteral("4242|1|Servico de teste recusou");
    EXPECT_EQ(Mensagem([&] { m.Executar(); }), QStringLiteral("Falha no serviço de teste\r\nServico de teste recusou"));
    ASSERT_EQ(integrador.comandos.size(), 1);
    // The command is a list of lines in a fixed order, which is why the checks below go by
    // position.
    const QStringList p = integrador.comandos[0].split(QStringLiteral("\r\n"));
    EXPECT_EQ(p.value(0), QStringLiteral("numeroSessao=4242"));
    EXPECT_EQ(p.value(1), QStringLiteral("versaoDados=4.00"));
    EXPECT_EQ(p.value(2), QStringLiteral("cUF=35"));
    // Dropping the first six characters leaves base64 of the same text OnTransmit would receive,
    // declaration included.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(p.value(3).mid(6).toLatin1())),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + m.EnvelopeSoap);
    EXPECT_EQ(integrador.nomes[0], QStringLiteral("HNfeStatusServico-20240301102030"));

    // Without any separator the text cannot be split into fields, so it is rejected as invalid and
    // not reported as a refusal.
    integrador.resposta = QStringLiteral("x");
    EXPECT_EQ(Mensagem([&] { m.Executar(); }), QStringLiteral("Falha no serviço de teste\r\nResposta do Integrador inválida"));

    // Code 0 is success. The SOAP reply travels as base64 in the seventh field, after three filler
    // fields, and is then handled like a reply from the network.
    integrador.resposta = QStringLiteral("4242|0|ok|a|b|c|") + QString::fromLatin1(RespostaSoap(Retorno).toUtf8().toBase64());
    ASSERT_TRUE(m.Executar());
    EXPECT_EQ(m.RetWS, Retorno);
}

TEST_F(Template, AHandledLogMakesExecutarReturnFalse)
{
    tratar = true;
    ServicoTeste s(nfe);
    falhas = {true};
    EXPECT_FALSE(s.Executar());
    EXPECT_EQ(log.last(), QStringLiteral("ERRO: Falha no serviço de teste\r\nErro ao Transmitir"));
    // The failed send still went through ConcluirServico, although Executar returned false.
    EXPECT_EQ(s.concluidos, 1);

    s.url.clear();
    EXPECT_FALSE(s.Executar());
    EXPECT_EQ(log.last(), QStringLiteral("ERRO: URL não definida para: TServicoTeste"));
    // The missing URL stopped the second run before the transport, so only the first send is on
    // record.
    EXPECT_EQ(envios.size(), 1u);

    // Outside a call a handled failure simply returns.
    s.RetWS.clear();
    s.RetornoWS.clear();
    // Even with no Executar to return false, the handled log line is enough to keep the check from
    // raising.
    EXPECT_NO_THROW(s.ChecarForaDeUmaChamada());
    EXPECT_EQ(log.last(), QStringLiteral("ERRO: Erro ao obter resposta do webservice."));
}

TEST_F(Template, TheLogLineIsShownWithVisualizar)
{
    // Must exist before the service runs, so that a message is recorded instead of opening a real
    // dialog.
    ScopedScriptedDialogs dialogs;
    ServicoTeste s(nfe);
    s.log = QStringLiteral("Status: 107");
    ASSERT_TRUE(s.Executar());
    // With Visualizar left alone the log text is produced but not displayed.
    EXPECT_TRUE(dialogs->shown.empty());
    nfe.Configuracoes().WebServices().Visualizar = true;
    ASSERT_TRUE(s.Executar());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Status: 107"));

    // AplicarOpcoes copies the XML options.
    nfe.Configuracoes().Geral().RetirarAcentos = false;
    // The two options get opposite values, so a copy that mixed them up would be noticed.
    nfe.Configuracoes().Geral().IdentarXML = true;
    TGeradorOpcoes o;
    s.AplicarOpcoes(o);
    EXPECT_FALSE(o.RetirarAcentos);
    EXPECT_TRUE(o.IdentarXML);
    EXPECT_EQ(o.QuebraLinha, QStringLiteral("|"));
}

TEST_F(Template, OverHttpsWithTheClientCertificate)
{
    const CertificadosTeste& c = CertificadosTeste::Get();
    ASSERT_TRUE(c.ok) << c.erro.toStdString();
    OpcoesHttpsStub o;
    // The server insists on a client certificate, so a successful run shows that one was
    // presented.
    o.exigeCertificadoCliente = true;
    HttpsStub stub(o);
    ASSERT_GT(stub.port(), 0) << stub.erro();
    // The answer has to be queued before the request arrives.
    stub.responde(RespostaSoap(Retorno).toUtf8());

    // With the event in place nothing would reach the network.
    nfe.OnTransmit = nullptr;
    nfe.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    nfe.Configuracoes().Certificados().SetArquivoPFX(c.pfxEmpresa);
    nfe.Configuracoes().Certificados().SetSenha(c.senhaPfx.toUtf8());
    // The tests' own authority, needed for the client to accept the stub's server certificate.
    nfe.Configuracoes().WebServices().SetArquivoCA(c.ca);
    nfe.Configuracoes().WebServices().SetTimeOut(20000);
    // Goes back to the real time, because this test makes a real TLS connection and SetUp had
    // fixed the clock in 2024.
    Clock::SetFixed(QDateTime());

    ServicoTeste s(nfe);
    s.url = stub.url(QStringLiteral("/ws/NFeStatusServico4"));
    ASSERT_TRUE(s.Executar());
    EXPECT_EQ(s.RetWS, Retorno);
    ASSERT_EQ(stub.pedidos(), 1);
    // Requests are numbered from 1. The number looked for identifies the certificate of pfxEmpresa
    // in what the server received.
    EXPECT_TRUE(stub.certificadoCliente(1).contains(QStringLiteral("11222333000181"))) << stub.certificadoCliente(1).toStdString();
    EXPECT_EQ(QString::fromUtf8(stub.pedido(1)), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + s.EnvelopeSoap);
    // The action arrives in double quotes, with the SOAP 1.2 content type and the charset next to
    // it.
    EXPECT_EQ(stub.log().value(0), QStringLiteral("POST /ws/NFeStatusServico4 \"%1\" | application/soap+xml; charset=utf-8").arg(s.acao));

    // An HTTP error reaches OnTransmitError with the facade's codes.
    stub.responde(QByteArray("erro"), 500);
    int http = 0;
    // Leaves both flags untouched, so there is no retry and the failure is raised after the code
    // has been recorded.
    nfe.OnTransmitError = [&](int h, int, const QString&, const QString&, const QString&, bool&, bool&) { http = h; };
    // Only the beginning is compared, since the rest of the message comes from the transport.
    EXPECT_TRUE(Mensagem([&] { s.Executar(); }).startsWith(QStringLiteral("Falha no serviço de teste\r\n")));
    EXPECT_EQ(http, 500);
}

} // namespace test_webservice

namespace test_webservice {

// Signs its message while the data is being defined, so a signing problem appears before any
// envelope is sent.
class ServicoAssinado : public ServicoTeste {
public:
    using ServicoTeste::ServicoTeste;
    void DefinirDadosMsg() override
    {
        ServicoTeste::DefinirDadosMsg();
        // The names select the element that receives the signature, evento, and the one that is
        // signed, infEvento, found through its Id. The last argument is the text placed in front
        // of a signing error.
        AssinarMensagem(QStringLiteral("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>"
                                       "<evento versao=\"1.00\"><infEvento Id=\"ID1101113524031234567800019555001000000001112345678001\">"
                                       "<cOrgao>35</cOrgao></infEvento></evento></envEvento>"),
                        QStringLiteral("evento"), QStringLiteral("infEvento"), QStringLiteral("Falha ao assinar o evento."));
    }
};

TEST_F(Template, TheMessageIsSignedWithTheOwnersFacade)
{
    // Without a signature back end the failure carries the service's text first.
    ServicoAssinado s(nfe);
    // The service's general failure text is absent here; the text given to AssinarMensagem takes
    // its place.
    EXPECT_EQ(Mensagem([&] { s.Executar(); }),
              QStringLiteral("Falha ao assinar o evento.\r\nTDFeSSLXmlSignClass.Assinar, não implementado"));
    EXPECT_TRUE(envios.empty());
    // Unlike a missing URL or action, a signing failure happens once the service has started, so
    // ConcluirServico still runs.
    EXPECT_EQ(s.concluidos, 1);

    const CertificadosTeste& c = CertificadosTeste::Get();
    ASSERT_TRUE(c.ok) << c.erro.toStdString();
    // The back end and certificate are set on the owner after the service was created, and the
    // same object then signs, so it uses the owner's current settings.
    nfe.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    nfe.Configuracoes().Certificados().SetArquivoPFX(c.pfxEmpresa);
    nfe.Configuracoes().Certificados().SetSenha(c.senhaPfx.toUtf8());
    ASSERT_TRUE(s.Executar());
    // The signature is the last child of evento, after infEvento and inside the outer envEvento.
    EXPECT_TRUE(s.DadosMsg.contains(QStringLiteral("</Signature></evento>"))) << s.DadosMsg.toStdString();
    ASSERT_EQ(envios.size(), 1u);
    // A signed envelope is sent as it is, without a declaration put in front.
    EXPECT_EQ(envios[0].dados, s.EnvelopeSoap);
}

} // namespace test_webservice
