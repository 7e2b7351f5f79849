// The NF-e web services against the tests' HTTPS server on 127.0.0.1 (the tax authority's
// stand-in, which demands the company's certificate and checks every message against its
// schema): the envelope and the names of each layout, the service status, and the road of a
// batch — sending, receipt polling (its waits through a sleeper, never real), protocols
// attached by key, the authorised XML, the files saved, the synchronous and zipped forms and
// what is refused before anything is sent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <zlib.h>

#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "platform/Clock.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/nfe/model/EsquemaXml.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/FusoDoSistema.h"
#include "tests/support/HttpsStub.h"
#include "tests/support/IntegradorDeTeste.h"
#include "tests/support/QtPrinters.h"
#include "tests/nfe/transmission/ApoioTeste.h"
#include "tests/nfe/transmission/ConexaoTeste.h"

namespace test_servicos {

// Each namespace the tests build or compare derives from this one. Wsdl adds "/wsdl/", and a
// service name follows it, so Wsdl + "NFeStatusServico4" gives both the namespace of nfeDadosMsg
// and the first half of the SOAP action.
const QString Ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString Wsdl = Ns + QStringLiteral("/wsdl/");
// The one receipt number of the scripted answers: RetEnvi hands it out by default and RetRecibo
// repeats it. The expected names of the saved files, such as Recibo + "-pro-rec.xml", are built
// from it too, so the three must stay together.
const QString Recibo = QStringLiteral("351000012345678");

using ApoioTeste::Le;
using ApoioTeste::Mensagem;

// A SOAP 1.2 answer whose result element `elemento` holds `conteudo` as given.
QByteArray Soap(const QString& elemento, const QString& conteudo)
{
    // The four values go through one call of arg, which replaces the markers in a single pass, so
    // a "%1" inside `conteudo` stays as text. The content is not escaped: a caller who wants an
    // escaped reply escapes it first. The %3 slot before the result element is filled with
    // nothing.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                           "<soap:Body>%3<%1 xmlns=\"%2\">%4</%1></soap:Body></soap:Envelope>")
                .arg(elemento, Wsdl + QStringLiteral("X"), QString(), conteudo))
        .toUtf8();
}

// The defaults give a reply that needs only a status and a reason. `tMed` is in seconds, while the
// component's wait is in milliseconds: a reply with 3 is expected to become 3000.
QString RetStatus(int cStat, const QString& xMotivo, const QString& dhRecbto = QStringLiteral("2024-03-01T10:20:30-03:00"),
                  int tMed = 1)
{
    // All values are filled in by one call, so a reason that itself contains "%1" reaches the
    // component unchanged. The test of the log line depends on this.
    return QStringLiteral("<retConsStatServ versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>35</cUF><dhRecbto>%4</dhRecbto><tMed>%5</tMed>"
                          "</retConsStatServ>")
        .arg(Ns, QString::number(cStat), xMotivo, dhRecbto, QString::number(tMed));
}

// The answer to a batch taken in for later processing: status 103 and a receipt, with no protocol.
// A test can pass another text as the receipt to see what becomes of it in file names.
QString RetEnvi(const QString& recibo = Recibo)
{
    return QStringLiteral("<retEnviNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                          "<dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto><infRec><nRec>%2</nRec><tMed>1</tMed></infRec></retEnviNFe>")
        .arg(Ns, recibo);
}

// One protocol, to be joined with others and placed in a batch or receipt answer. An empty
// `digVal` or `nProt` leaves the whole element out rather than sending it empty, which is how a
// refusal without a protocol number and an answer without a digest are made.
QString Protocolo(const QString& chave, int cStat, const QString& xMotivo, const QString& digVal, const QString& nProt)
{
    // The marker %5 stands before %4, so nProt comes before digVal in the XML although the
    // arguments run the other way. The first two calls of arg use up %1 and %2, and the last fills
    // %3 to %5 in one pass.
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%1</chNFe>"
                          "<dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto>%5%4<cStat>%2</cStat><xMotivo>%3</xMotivo></infProt></protNFe>")
        .arg(chave)
        .arg(cStat)
        .arg(xMotivo, digVal.isEmpty() ? QString() : QStringLiteral("<digVal>") + digVal + QStringLiteral("</digVal>"),
             nProt.isEmpty() ? QString() : QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt>"));
}

// The answer to a receipt query. With 105 the protocols are left empty, and with 104 the caller
// passes the joined texts of Protocolo, whose order in the string is the order in the reply.
QString RetRecibo(int cStat, const QString& xMotivo, const QString& protocolos = QString())
{
    return QStringLiteral("<retConsReciNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<nRec>%2</nRec><cStat>%3</cStat><xMotivo>%4</xMotivo><cUF>35</cUF>"
                          "<dhRecbto>2018-03-25T13:10:05-03:00</dhRecbto>%5</retConsReciNFe>")
        .arg(Ns, Recibo)
        .arg(cStat)
        .arg(xMotivo, protocolos);
}

const QString Autorizado = QStringLiteral("Autorizado o uso da NF-e");
const QString Duplicidade = QStringLiteral("Rejeição: Duplicidade de NF-e");

using ApoioTeste::ErroXmlSec;

// Every NFe element of the text.
QStringList Notas(const QString& xml)
{
    // The match is lazy and the dot takes line breaks too, so a batch of two notes gives two
    // entries and not one running from the first opening tag to the last closing one. Each entry
    // keeps its own xmlns, so its signature can be checked apart from the batch.
    QStringList r;
    const QRegularExpression re(QStringLiteral("<NFe xmlns=\"[^\"]*\">.*?</NFe>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = re.globalMatch(xml); it.hasNext();)
        r << it.next().captured();
    return r;
}

// Unpacks a gzip stream in one call. An empty result means that the data was not gzip, was cut
// short or did not fit the buffer, so a comparison with the expected text then fails instead of
// passing on half a message.
QByteArray Inflar(const QByteArray& gz)
{
    z_stream z{};
    // 15 is the largest window and the added 16 makes zlib expect a gzip header and trailer. A
    // bare zlib or raw deflate stream is therefore refused by inflate.
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return {};
    // There is no loop to enlarge the buffer, so its size is the limit: 3000 compressed bytes
    // leave room for 61024. A message that shrinks to less than about a twentieth could overflow
    // it, and the result would then be empty.
    QByteArray saida(int(gz.size()) * 20 + 1024, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.constData()));
    z.avail_in = uInt(gz.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = inflate(&z, Z_FINISH);
    // The buffer was allocated uninitialised, so it has to be cut to the bytes really written
    // before it is returned.
    saida.truncate(qsizetype(z.total_out));
    inflateEnd(&z);
    return r == Z_STREAM_END ? saida : QByteArray();
}

// A printer that only notes the number of each note it is asked to print, in order, so a test can
// tell which notes were printed and that none was. A null note is recorded as -1 instead of being
// dereferenced.
class Impressora : public REVAzAZaDANFEClass {
public:
    QList<int> impressos;
    void ImprimirDANFE(const TNFe* n) override { impressos << (n ? n->Ide.nNF : -1); }
};

// Sets the component up so that its side effects can be read afterwards: the waits asked for, the
// states passed through and the files written. It starts no server itself; a test either makes an
// HttpsStub and calls Parametros or answers through OnTransmit.
class Servicos : public ConexaoTeste::ServicosNFe {
protected:
    void SetUp() override
    {
        // The base sets up what the lines below use. A fatal failure there only leaves the base's
        // own function, so it is asked about here; otherwise the setup would go on with a
        // component that is not ready.
        ServicosNFe::SetUp();
        if (HasFatalFailure())
            return;
        TConfiguracoesNFe& c = nfe.Configuracoes();
        c.Arquivos().PathNFe = pasta.filePath(QStringLiteral("nfe"));
        c.Geral().Salvar = true;
        // Takes the place of the real sleep between receipt queries. The milliseconds are recorded
        // and the call returns at once, so polling runs at full speed and the list shows how long
        // each wait would have been.
        nfe.WebServices().Retorno().Aguardar = [this](unsigned ms) { esperas << ms; };
        // The event itself brings no state, so it is read from the component at the moment of the
        // call. That is why `estados` also shows the return to stIdle after each service.
        nfe.OnStatusChange = [this](QObject*) { estados << nfe.Status(); };
    }

    // The parameter table pointing every service of SP at the server.
    void Parametros(const HttpsStub& stub, const QStringList& extra = {})
    {
        // The lines have the form of an INI file: a section for the model, state and environment,
        // then a key for the service and its layout version. Each service gets a path of its own,
        // so the server's log and respondeCaminho can tell them apart. The addresses carry the
        // server's port, so the server must already be listening when this runs.
        QStringList p = {QStringLiteral("[NFe_SP_P]"),
                         QStringLiteral("NfeStatusServico_4.00=") + stub.url(QStringLiteral("/ws/NFeStatusServico4")),
                         QStringLiteral("NfeStatusServico_3.10=") + stub.url(QStringLiteral("/ws/NfeStatusServico2")),
                         QStringLiteral("NfeAutorizacao_4.00=") + stub.url(QStringLiteral("/ws/NFeAutorizacao4")),
                         QStringLiteral("NfeRetAutorizacao_4.00=") + stub.url(QStringLiteral("/ws/NFeRetAutorizacao4")),
                         QStringLiteral("NfeRecepcao_2.00=") + stub.url(QStringLiteral("/ws/NfeRecepcao2")),
                         QStringLiteral("NfeRetRecepcao_2.00=") + stub.url(QStringLiteral("/ws/NfeRetRecepcao2")),
                         QStringLiteral("[NFCe_SP_P]"),
                         QStringLiteral("NfeStatusServico_4.00=") + stub.url(QStringLiteral("/ws/NFCeStatusServico4"))};
        nfe.Configuracoes().WebServices().Params = p + extra;
    }
    QStringList Salvos() const
    {
        // Only the names of files are returned, sorted so that they can be compared with a literal
        // list whatever order the disk gives: names beginning with the batch number 15 come before
        // those beginning with the receipt 351. A folder that does not exist gives an empty list.
        QStringList a = QDir(pasta.filePath(QStringLiteral("salvar"))).entryList(QDir::Files);
        a.sort();
        return a;
    }

    // Milliseconds, in the order asked for. They build up over the whole test, so a loop over
    // several cases clears the list before each one.
    QList<unsigned> esperas;
    QList<TStatusZUZuNFe> estados;
};

TEST_F(Servicos, TheStatusOfTheAuthorityAndHowItsReplyIsFound)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    // With this on, the average time in the reply is expected to become the wait before a receipt
    // query: TMed 3 in seconds gives AguardarConsultaRet 3000 in milliseconds.
    nfe.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
    TNFeStatusServico& s = nfe.WebServices().StatusServico();

    const QString ok = RetStatus(107, QStringLiteral("Serviço em Operação"), QStringLiteral("2024-03-01T10:20:30-03:00"), 3);
    // Only the opening bracket is escaped, as XML text allows a bare ">". The component has to
    // turn the text of the result element back into XML before it can read the status.
    QString escapado = ok;
    escapado.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    // Four ways in which the same status may come wrapped. In the prefixed one, Soap writes an
    // ordinary xmlns, which the replace turns into the declaration of NS2; without it the prefix
    // would be undeclared. In the last one an element with only white space comes first and has to
    // be passed over in favour of nfeResultMsg.
    struct Caso {
        const char* nome;
        QByteArray resposta;
    } casos[] = {
        {"plain", Soap(QStringLiteral("nfeResultMsg"), ok)},
        {"escaped", Soap(QStringLiteral("nfeResultMsg"), escapado)},
        {"with the ns2: prefix", Soap(QStringLiteral("NS2:nfeResultMsg"), ok).replace("<NS2:nfeResultMsg xmlns=", "<NS2:nfeResultMsg xmlns:NS2=")},
        {"after a blank element", QByteArray(Soap(QStringLiteral("nfeResultMsg"), ok))
                                      .replace("<soap:Body>", "<soap:Body><nfeStatusServicoNF2Result>  \r\n </nfeStatusServicoNF2Result>")},
    };
    // The server numbers its requests from 1, while its log is an ordinary list counted from 0:
    // pedido(1) and log().value(0) belong to the same request.
    int pedido = 0;
    for (const Caso& c : casos) {
        stub.responde(c.resposta);
        // Set back to zero so that the 3000 left by the case before cannot satisfy the check for
        // this one.
        nfe.Configuracoes().WebServices().AguardarConsultaRet = 0;
        estados.clear();
        EXPECT_TRUE(s.Executar()) << c.nome << ": " << s.Msg.toStdString();
        ++pedido;
        EXPECT_EQ(s.cStat, 107) << c.nome;
        EXPECT_EQ(s.xMotivo, QStringLiteral("Serviço em Operação")) << c.nome;
        EXPECT_EQ(s.TMed, 3) << c.nome;
        EXPECT_EQ(nfe.Configuracoes().WebServices().AguardarConsultaRet, 3000u) << c.nome;
        EXPECT_EQ(estados, (QList<TStatusZUZuNFe>{stNFeStatusServico, stIdle})) << c.nome;
        EXPECT_EQ(stub.esquema(pedido), QStringLiteral("ok")) << c.nome;
    }
    // 4.00: no SOAP header, the names of the layout.
    const QString pedidoStatus = QString::fromUtf8(stub.pedido(1));
    EXPECT_FALSE(pedidoStatus.contains(QStringLiteral("Header"))) << pedidoStatus.toStdString();
    EXPECT_TRUE(pedidoStatus.contains(QStringLiteral("<nfeDadosMsg xmlns=\"") + Wsdl + QStringLiteral("NFeStatusServico4\">")));
    EXPECT_EQ(stub.log().value(0), QStringLiteral("POST /ws/NFeStatusServico4 \"%1NFeStatusServico4/nfeStatusServicoNF\" | "
                                                  "application/soap+xml; charset=utf-8")
                                       .arg(Wsdl));
    // The prefix reads as 2018-03-25 13:06:00, a moment that does not depend on when the test
    // runs. The request and its reply share it, and only the endings "-ped-sta" and "-sta" tell
    // them apart.
    EXPECT_TRUE(Salvos().contains(QStringLiteral("20180325130600-ped-sta.xml"))) << Salvos().join(' ').toStdString();
    EXPECT_TRUE(Salvos().contains(QStringLiteral("20180325130600-sta.xml")));

    // Another status is no success; the reason and the observation are the message.
    stub.responde(Soap(QStringLiteral("nfeResultMsg"), RetStatus(108, QStringLiteral("Serviço Paralisado Momentaneamente"))
                                                           .replace("</retConsStatServ>", "<xObs>volta logo</xObs></retConsStatServ>")));
    // The server was reached and gave a proper reply, so this is a plain false with a message and
    // not an error. Here the reason and the observation are joined by a line break.
    EXPECT_FALSE(s.Executar());
    EXPECT_EQ(s.Msg, QStringLiteral("Serviço Paralisado Momentaneamente\r\nvolta logo"));

    // A reply without any of the elements is the template's empty reply.
    stub.responde(Soap(QStringLiteral("outroResult"), ok));
    // Only the beginning of the message is compared, so any details after it may change without
    // failing the test. The state must be back at idle after such a failure as well.
    EXPECT_TRUE(Mensagem([&] { s.Executar(); }).startsWith(QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante "
                                                                          "tente novamente.\r\nErro ao obter resposta do webservice.")));
    EXPECT_EQ(nfe.Status(), stIdle);
}

TEST_F(Servicos, TheSvrsReceiptTimeIsCorrectedOnlyAnHourAway)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    TNFeStatusServico& s = nfe.WebServices().StatusServico();
    struct Caso {
        const char* zona;  // this computer's
        QString dominio;
        QString dhRecbto;
        QTime esperado;
    } casos[] = {
        {"America/Sao_Paulo", QStringLiteral("127.0.0.1"), QStringLiteral("2024-03-01T11:00:00-03:00"), QTime(10, 0, 0)},
        {"America/Sao_Paulo", QStringLiteral("127.0.0.1"), QStringLiteral("2024-03-01T10:30:00-03:00"), QTime(10, 30, 0)},
        {"America/Sao_Paulo", QStringLiteral("svrs.rs.gov.br"), QStringLiteral("2024-03-01T11:00:00-03:00"), QTime(11, 0, 0)},
        {"America/Sao_Paulo", QString(), QStringLiteral("2024-03-01T11:00:00-03:00"), QTime(11, 0, 0)},
        // A computer three hours ahead of the state: 13:00 here is 10:00 there, the reply's
        // 10:30 is half an hour away and stands.
        {"UTC", QStringLiteral("127.0.0.1"), QStringLiteral("2024-03-01T10:30:00-03:00"), QTime(10, 30, 0)},
        {"UTC", QStringLiteral("127.0.0.1"), QStringLiteral("2024-03-01T11:10:00-03:00"), QTime(10, 10, 0)},
    };
    for (const Caso& c : casos) {
        // Lives for one turn of the loop. It must come before the clock is set and still exist
        // when the results are compared, because a QDateTime built from a bare date and time is
        // local time and depends on the system's zone.
        const FusoDoSistema zona(c.zona);
        // 13:00 in UTC and 10:00 in São Paulo are the same instant, so the two zones test the same
        // situation. In the last case the reply says 11:10, which is 70 minutes ahead, and 10:10
        // is expected: an hour is taken off, and the reply's time is not replaced by the
        // computer's.
        Clock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(std::string(c.zona) == "UTC" ? 13 : 10, 0, 0)));
        nfe.Configuracoes().WebServices().DominioSVRS = c.dominio;
        stub.responde(Soap(QStringLiteral("nfeResultMsg"), RetStatus(107, QStringLiteral("Serviço em Operação"), c.dhRecbto)));
        ASSERT_TRUE(s.Executar()) << s.Msg.toStdString();
        EXPECT_EQ(s.dhRecbto.toQDateTime(), QDateTime(QDate(2024, 3, 1), c.esperado)) << c.dominio.toStdString() << " "
                                                                                      << c.dhRecbto.toStdString();
    }
}

TEST_F(Servicos, AModel55NoteNeverGoesThroughTheIntegrator)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    IntegradorDeTeste integrador;
    nfe.SetIntegrador(&integrador);
    // The same good reply is given to the server and to the integrator, so the query would succeed
    // by either road. Only the number of requests and the list of commands show which one was
    // taken.
    const QByteArray resposta = Soap(QStringLiteral("nfeResultMsg"), RetStatus(107, QStringLiteral("Serviço em Operação")));
    stub.responde(resposta);
    // Fields parted by bars, with the SOAP reply in base64 as the seventh. The first, 4242, is the
    // session number.
    integrador.resposta = QStringLiteral("4242|0|ok|a|b|c|") + QString::fromLatin1(resposta.toBase64());

    TNFeStatusServico& s = nfe.WebServices().StatusServico();
    EXPECT_TRUE(s.Executar()) << s.Msg.toStdString();
    EXPECT_EQ(stub.pedidos(), 1);
    EXPECT_TRUE(integrador.comandos.isEmpty());
    // Passing the integrator by for a model 55 note must not detach it: the same object is still
    // there for the next NFC-e.
    EXPECT_EQ(nfe.Integrador(), &integrador);

    // The only change is the model. The server's count stays at 1 and the integrator receives its
    // first command, so the road is chosen at each call and not when the integrator is attached.
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    EXPECT_TRUE(s.Executar()) << s.Msg.toStdString();
    EXPECT_EQ(stub.pedidos(), 1);
    ASSERT_EQ(integrador.comandos.size(), 1);
    EXPECT_TRUE(integrador.nomes.value(0).startsWith(QStringLiteral("NfeStatusServico2Soap12-")));
    EXPECT_EQ(integrador.NomeComponente, QStringLiteral("NFCE"));

    // Also when the send fails, the integrator is attached again.
    nfe.Configuracoes().Geral().SetModeloDF(moNFe);
    stub.responde("", 500);
    EXPECT_FALSE(Mensagem([&] { s.Executar(); }).isEmpty());
    EXPECT_EQ(nfe.Integrador(), &integrador);
    // The integrator is a local of this test while the component belongs to the fixture and lives
    // longer, so the pointer is taken away before the object goes.
    nfe.SetIntegrador(nullptr);
}

TEST_F(Servicos, EnvelopesAndNamesOfEachLayout)
{
    struct Envio {
        QString dados, acao;
    };
    std::vector<Envio> envios;
    // Stands in for the network: it keeps the envelope and the SOAP action, then gives back HTTP
    // 200 and a status reply. The addresses in the tables below are therefore not contacted, and
    // the same 4.00 reply serves all layouts, since only what is sent is examined.
    nfe.OnTransmit = [&](const QString& d, const QString&, const QString& a, const QString&, QString& r, int& http, int&) {
        envios.push_back({d, a});
        http = 200;
        r = QString::fromUtf8(Soap(QStringLiteral("nfeResultMsg"), RetStatus(107, QStringLiteral("Serviço em Operação"))));
    };
    const QStringList base = {QStringLiteral("[NFe_SP_P]"), QStringLiteral("NfeStatusServico_4.00=https://sp/ws4"),
                              QStringLiteral("NfeStatusServico_3.10=https://sp/ws3"), QStringLiteral("[NFe_BA_P]"),
                              QStringLiteral("NfeStatusServico_3.10=https://ba/ws3"), QStringLiteral("[NFe_SVC-AN_P]"),
                              QStringLiteral("NfeStatusServico_3.10=https://svc-an/ws3")};
    // WSDL and SoapAction name two further sections, in which the same service key gives a name
    // instead of an address. Names found there are expected to win over those the component would
    // build from the layout.
    const QStringList comNomes = {QStringLiteral("[NFe_SP_P]"), QStringLiteral("NfeStatusServico_4.00=https://sp/ws4"),
                                  QStringLiteral("WSDL=NFe_SP_WSDL"), QStringLiteral("SoapAction=NFe_SP_ACAO"),
                                  QStringLiteral("[NFe_SP_WSDL]"), QStringLiteral("NfeStatusServico_4.00=urn:sp-servico"),
                                  QStringLiteral("[NFe_SP_ACAO]"), QStringLiteral("NfeStatusServico_4.00=urn:sp-acao")};
    // Bahia has its own names in 3.10: the service has no "2" at the end and the action carries
    // the method's name. Once the same state issues through SVC-AN the common names return, so the
    // choice depends on who answers and not on the state alone.
    struct Caso {
        const char* nome;
        QStringList params;
        QString uf;
        TfisVersaoDF versao;
        TfisTipoEmissao forma;
        QString servico, acao;
        bool cabecalho;
    } casos[] = {
        {"4.00", base, "SP", ve400, teNormal, Wsdl + "NFeStatusServico4", Wsdl + "NFeStatusServico4/nfeStatusServicoNF", false},
        {"4.00 with names in the table", comNomes, "SP", ve400, teNormal, "urn:sp-servico", "urn:sp-acao", false},
        {"3.10", base, "SP", ve310, teNormal, Wsdl + "NfeStatusServico2", Wsdl + "NfeStatusServico2", true},
        {"Bahia 3.10", base, "BA", ve310, teNormal, Wsdl + "NfeStatusServico", Wsdl + "NfeStatusServico/NfeStatusServicoNF", true},
        {"Bahia 3.10 in SVC-AN", base, "BA", ve310, teSVCAN, Wsdl + "NfeStatusServico2", Wsdl + "NfeStatusServico2", true},
    };
    TNFeStatusServico& s = nfe.WebServices().StatusServico();
    for (const Caso& c : casos) {
        TConfiguracoesNFe& cfg = nfe.Configuracoes();
        cfg.WebServices().Params = c.params;
        // The table has to be loaded again after Params is replaced and before the service runs,
        // since each case brings its own sections.
        nfe.CarregarParamsIni();
        cfg.WebServices().SetUF(c.uf);
        cfg.Geral().VersaoDF = c.versao;
        cfg.Geral().FormaEmissao = c.forma;
        envios.clear();
        ASSERT_TRUE(s.Executar()) << c.nome << ": " << s.Msg.toStdString();
        ASSERT_EQ(envios.size(), 1u);
        EXPECT_EQ(s.Servico, c.servico) << c.nome;
        EXPECT_EQ(envios[0].acao, c.acao) << c.nome;
        const QString cUF = QString::number(cfg.WebServices().UFCodigo());
        // The version is written out as 3.10 because the cases that expect a header are all of
        // that layout. The namespace is the service name of the case, so Bahia's different name
        // must show up in the header as well.
        const QString cabecalho = QStringLiteral("<soap12:Header><nfeCabecMsg xmlns=\"%1\"><cUF>%2</cUF><versaoDados>3.10</versaoDados>"
                                                 "</nfeCabecMsg></soap12:Header>")
                                      .arg(c.servico, cUF);
        if (c.cabecalho)
            EXPECT_TRUE(envios[0].dados.contains(cabecalho)) << c.nome << ": " << envios[0].dados.toStdString();
        else
            EXPECT_FALSE(envios[0].dados.contains(QStringLiteral("Header"))) << c.nome;
        EXPECT_TRUE(envios[0].dados.contains(QStringLiteral("<consStatServ xmlns=\"%1\" versao=\"%2\">")
                                                 .arg(Ns, c.versao == ve400 ? QStringLiteral("4.00") : QStringLiteral("3.10"))))
            << c.nome;
        // The name of the header element is expected in 4.00 too, where no header is sent, so it
        // cannot be used to tell whether the envelope has one.
        EXPECT_EQ(s.HeaderElement, QStringLiteral("nfeCabecMsg")) << c.nome;
    }
    // The header element of 3.10 on a 3.10 status request, to the letter.
    EXPECT_TRUE(envios[0].dados.contains(QStringLiteral("<cUF>29</cUF>")));
    // The layout is not set again, so the 3.10 of the last case still applies. State and form of
    // issue are put back, which should give the common service name with São Paulo's code 35.
    nfe.Configuracoes().WebServices().SetUF(QStringLiteral("SP"));
    nfe.Configuracoes().WebServices().Params = base;
    nfe.CarregarParamsIni();
    nfe.Configuracoes().Geral().FormaEmissao = teNormal;
    envios.clear();
    ASSERT_TRUE(s.Executar());
    EXPECT_TRUE(envios[0].dados.contains(QStringLiteral("<nfeCabecMsg xmlns=\"%1NfeStatusServico2\"><cUF>35</cUF>"
                                                        "<versaoDados>3.10</versaoDados></nfeCabecMsg>")
                                             .arg(Wsdl)));
}

TEST(Retornos, EntitiesAreDecodedInOnePass)
{
    // One pass means that what a replacement produces is not looked at again: "&amp;lt;" becomes
    // "&lt;" and stops there, where a second pass would make it "<". Entity names are matched by
    // letter case, so "&AMP;" and "&Lt;" stay as they are, and so do a lone "&" and an unknown
    // "&x;".
    struct Caso {
        QString texto, esperado;
    } casos[] = {
        {"&lt;a&gt;x&lt;/a&gt;", "<a>x</a>"},
        {"&amp;lt;b&amp;gt;", "&lt;b&gt;"},
        {"&amp;amp;", "&amp;"},
        {"A&ccedil;&atilde;o &Eacute; &quot;ok&quot; &#39;sim&#39; &apos;n&apos;", "Ação É \"ok\" 'sim' 'n'"},
        {"&AMP; &Lt; a & b &x;", "&AMP; &Lt; a & b &x;"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DecodificarRetornoWS(c.texto), c.esperado) << c.texto.toStdString();

    // A blank element counts as missing; names are found in any case, with or without ns2:.
    const QString corpo = QStringLiteral("<a><NfeStatusServicoNF2Result> \r\n</NfeStatusServicoNF2Result>"
                                         "<ns2:NFERESULTMSG a=\"1\">  x  </ns2:NFERESULTMSG></a>");
    // The names are tried in the order given. "outro" is not there, the second is found despite
    // its different case but holds only white space, and the third is found behind its prefix and
    // attribute, with its text trimmed to "x".
    EXPECT_EQ(ExtrairElementoRetorno(corpo, {QStringLiteral("outro"), QStringLiteral("nfeStatusServicoNF2Result"),
                                             QStringLiteral("nfeResultMsg")}),
              QStringLiteral("x"));
    // A name has to match as a whole: "nfeResult" is only the beginning of NFERESULTMSG and finds
    // nothing.
    EXPECT_EQ(ExtrairElementoRetorno(corpo, {QStringLiteral("nfeResult")}), QString());
}

// Decoding the reply once more than it was encoded would turn the text in verAplic into a real
// cStat of 107 standing before the true 108, and a stopped service would be reported as running.
TEST_F(Servicos, TextEscapedTwiceInAReplyStaysText)
{
    // verAplic carries, as text, what looks like a status element; the real status follows.
    const QString interno = QStringLiteral("<retConsStatServ versao=\"4.00\"><tpAmb>1</tpAmb><verAplic>&lt;cStat&gt;107&lt;/cStat&gt;</verAplic>"
                                           "<cStat>108</cStat><xMotivo>Paralisado</xMotivo><cUF>35</cUF></retConsStatServ>");
    QString escapado = interno;
    // The ampersand goes first. If it came after the others, the "&" of each new "&lt;" would be
    // escaped again. In this order the inner "&lt;" becomes "&amp;lt;" and the real tags become
    // "&lt;", one level apart.
    escapado.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    nfe.Configuracoes().WebServices().Params = {QStringLiteral("[NFe_SP_P]"), QStringLiteral("NfeStatusServico_4.00=https://sp/ws4")};
    nfe.OnTransmit = [&](const QString&, const QString&, const QString&, const QString&, QString& r, int& http, int&) {
        http = 200;
        r = QString::fromUtf8(Soap(QStringLiteral("nfeResultMsg"), escapado));
    };
    TNFeStatusServico& s = nfe.WebServices().StatusServico();
    EXPECT_FALSE(s.Executar());
    EXPECT_EQ(s.cStat, 108);
    EXPECT_EQ(s.verAplic, QStringLiteral("<cStat>107</cStat>"));
}

TEST_F(Servicos, TheStatusLogLine)
{
    nfe.Configuracoes().WebServices().Params = {QStringLiteral("[NFe_SP_P]"), QStringLiteral("NfeStatusServico_4.00=https://sp/ws4")};
    // The reason contains "%1" and the observation "50% dos casos", both of which would be damaged
    // if the log line were built by filling in markers one after another or used as a format. They
    // must come out letter for letter.
    const QString retorno = RetStatus(107, QStringLiteral("Serviço em Operação %1"), QStringLiteral("2024-03-01T10:20:30-03:00"), 2)
                                .replace(QStringLiteral("</retConsStatServ>"), QStringLiteral("<xObs>50% dos casos</xObs></retConsStatServ>"));
    nfe.OnTransmit = [&](const QString&, const QString&, const QString&, const QString&, QString& r, int& http, int&) {
        http = 200;
        r = QString::fromUtf8(Soap(QStringLiteral("nfeResultMsg"), retorno));
    };
    QStringList log;
    nfe.OnGerarLog = [&](const QString& l, bool&) { log << l; };
    ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("Inicio TNFeStatusServico"));
    // The element "Retorno" stays empty because the reply has no time of return, but its label is
    // still written. The time of receipt is turned from 2024-03-01T10:20:30 into day, month and
    // year.
    EXPECT_EQ(log[1], QStringLiteral("Versão Layout: 4.00 \r\nAmbiente: 1\r\nVersão Aplicativo: SP_NFE_PL009_V4 \r\nStatus Código: 107\r\n"
                                     "Status Descrição: Serviço em Operação %1\r\nUF: SP\r\nRecebimento: 01/03/2024 10:20:30\r\n"
                                     "Tempo Médio: 2\r\nRetorno: \r\nObservação: 50% dos casos\r\n"));
}

TEST_F(Servicos, AnNFCeBatchGoesThroughTheIntegratorWithItsNoteData)
{
    // A computer three hours ahead of the state: the integrator gets the moment of issue the
    // NFC-e carries, the state's 10:05:09, not this computer's 13:05:09.
    const FusoDoSistema utc("UTC");
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    nfe.Configuracoes().WebServices().Params = {QStringLiteral("[NFCe_SP_P]"), QStringLiteral("NfeAutorizacao_4.00=https://sp/nfce4")};
    NotaFiscal& n = nfe.NotasFiscais().Add();
    DocumentoBase::PreencheComItem(n.NFe);
    // The model has to be set before the XML is generated, or the note would still be written with
    // the model the filling gave it.
    n.NFe.Ide.modelo = 65;
    QString xml = n.GerarXML();
    ASSERT_TRUE(xml.contains(QStringLiteral("<dhEmi>2018-03-25T10:05:09-03:00</dhEmi>")));
    // An empty Signature element gives the note the outline of a signed one without signing it.
    // There is no digest to compare, and the protocol below accordingly comes without one.
    n.SetXMLOriginal(xml.replace(QStringLiteral("</NFe>"), QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></NFe>")));

    const QString sincrono = QStringLiteral("<retEnviNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP</verAplic><cStat>104</cStat>"
                                            "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>%2</retEnviNFe>")
                                 .arg(Ns, Protocolo(n.NumID(), 100, Autorizado, QString(), QStringLiteral("135180000000001")));
    IntegradorDeTeste integrador;
    integrador.resposta = QStringLiteral("4242|0|ok|a|b|c|") +
                          QString::fromLatin1(Soap(QStringLiteral("nfeResultMsg"), sincrono).toBase64());
    nfe.SetIntegrador(&integrador);
    // The second argument asks for the synchronous form. The answer already holds the note's
    // protocol, so a single command settles the note and no receipt query follows.
    EXPECT_TRUE(nfe.WebServices().Envia(15, true));
    nfe.SetIntegrador(nullptr);

    ASSERT_EQ(integrador.comandos.size(), 1);
    EXPECT_TRUE(integrador.nomes[0].startsWith(QStringLiteral("NfeAutorizacaoLote12-")));
    EXPECT_EQ(integrador.NomeComponente, QStringLiteral("NFCE"));
    const QStringList linhas = integrador.comandos[0].split(QStringLiteral("\r\n"));
    // These lines are the note's data beside the message itself. The time of issue
    // 2018-03-25T10:05:09 becomes 20180325100509 without separators or zone, the value has a point
    // and two decimals, and 4242 is the session number that the answer begins with.
    for (const QString& l : {QStringLiteral("numeroSessao=4242"), QStringLiteral("versaoDados=4.00"), QStringLiteral("cUF=35"),
                             QStringLiteral("NumeroNFCe=") + n.NumID(), QStringLiteral("DataHoraNFCeGerado=20180325100509"),
                             QStringLiteral("ValorNFCe=3.00")})
        EXPECT_TRUE(linhas.contains(l)) << l.toStdString() << " in " << integrador.comandos[0].toStdString();
    QString dados;
    for (const QString& l : linhas)
        if (l.startsWith(QStringLiteral("dados=")))
            dados = QString::fromUtf8(QByteArray::fromBase64(l.mid(6).toLatin1()));
    EXPECT_TRUE(dados.contains(QStringLiteral("<idLote>15</idLote><indSinc>1</indSinc><NFe ")));
    EXPECT_EQ(n.cStat(), 100);
}

// Servicos with a server of its own and the parameter table already pointing at it, for the tests
// that send whole batches. The server is a member, so it is listening before SetUp runs and lasts
// until the test has ended.
class Lote : public Servicos {
protected:
    void SetUp() override
    {
        Servicos::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GT(stub.port(), 0) << stub.erro();
        Parametros(stub);
    }
    // Every request the server received met its schema.
    void PedidosValidos()
    {
        // Requests are counted from 1. With no requests at all this passes, so a test that relies
        // on it also checks how many there were.
        for (int i = 1; i <= stub.pedidos(); ++i)
            EXPECT_EQ(stub.esquema(i), QStringLiteral("ok")) << "request " << i;
    }
    HttpsStub stub{HttpsStub::Fiscal()};
};

// The full road of a batch: one sending, three receipt queries, two protocols. Enviar returns true
// although one note was refused, so the outcome has to be read note by note and from the message
// of Retorno.
TEST_F(Lote, TwoNotesBecomeOneAuthorisedAndOneRefused)
{
    // Nota adds a note to the component's list and returns a reference to it. `a` is still used
    // after `b` is added, so adding a note must not move the ones already there.
    NotaFiscal& a = Nota(123);
    NotaFiscal& b = Nota(124);
    ASSERT_NE(a.NumID(), b.NumID());
    Impressora danfe;
    nfe.SetDANFE(&danfe);
    nfe.Configuracoes().WebServices().AguardarConsultaRet = 1500;

    // Answers are tied to the number of the request: the first is the sending, the second and
    // third find the batch still in process, and the fourth brings the result. The protocols come
    // as 124 and then 123, the reverse of the notes, so attaching them by position would swap
    // authorisation and refusal.
    stub.respondePedido(1, Soap(QStringLiteral("nfeResultMsg"), RetEnvi()));
    stub.respondePedido(2, Soap(QStringLiteral("nfeResultMsg"), RetRecibo(105, QStringLiteral("Lote em processamento"))));
    stub.respondePedido(3, Soap(QStringLiteral("nfeResultMsg"), RetRecibo(105, QStringLiteral("Lote em processamento"))));
    stub.respondePedido(4, Soap(QStringLiteral("nfeResultMsg"),
                                RetRecibo(104, QStringLiteral("Lote processado"),
                                          Protocolo(b.NumID(), 204, Duplicidade, QString(), QString()) +
                                              Protocolo(a.NumID(), 100, Autorizado, a.NFe.signature.DigestValue,
                                                        QStringLiteral("135180000000001")))));

    ASSERT_TRUE(nfe.Enviar(15)) << nfe.WebServices().Retorno().Msg.toStdString();

    EXPECT_EQ(stub.pedidos(), 4);
    PedidosValidos();
    const QStringList log = stub.log();
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("POST /ws/NFeAutorizacao4 \"%1NFeAutorizacao4/nfeAutorizacaoLote\"").arg(Wsdl)));
    EXPECT_TRUE(log[3].startsWith(QStringLiteral("POST /ws/NFeRetAutorizacao4 \"%1NFeRetAutorizacao4/nfeRetAutorizacaoLote\"").arg(Wsdl)));
    const QString lote = QString::fromUtf8(stub.pedido(1));
    EXPECT_TRUE(lote.contains(QStringLiteral("<enviNFe xmlns=\"%1\" versao=\"4.00\"><idLote>15</idLote><indSinc>0</indSinc><NFe ").arg(Ns)));
    const QStringList notas = Notas(lote);
    ASSERT_EQ(notas.size(), 2);
    for (const QString& n : notas) {
        // Signed before and again by Enviar: one signature.
        EXPECT_EQ(n.count(QStringLiteral("<Signature ")), 1);
        EXPECT_EQ(ErroXmlSec(n), QString());
    }
    EXPECT_TRUE(QString::fromUtf8(stub.pedido(2)).contains(QStringLiteral("<consReciNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>1</tpAmb>"
                                                                          "<nRec>%2</nRec></consReciNFe>")
                                                               .arg(Ns, Recibo)));

    // Each note its own protocol.
    EXPECT_EQ(a.cStat(), 100);
    EXPECT_EQ(a.NFe.procNFe.nProt, QStringLiteral("135180000000001"));
    EXPECT_EQ(a.Msg(), Autorizado);
    EXPECT_TRUE(a.Confirmada());
    EXPECT_EQ(b.cStat(), 204);
    EXPECT_EQ(b.Msg(), Duplicidade);
    EXPECT_FALSE(b.Confirmada());

    // The authorised note is an nfeProc, saved under its key.
    EXPECT_TRUE(a.XMLOriginal().contains(QStringLiteral("<nfeProc")));
    EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procNFe_v4.00.xsd"), a.XMLOriginal()), QStringList());
    EXPECT_TRUE(a.CalcularNomeArquivoCompleto().endsWith(a.NumID() + QStringLiteral("-nfe.xml")));
    // The file and the XML in memory are the same text, both already with the protocol, so the
    // file written when the note was sent cannot be what remains on the disk.
    EXPECT_EQ(Le(a.CalcularNomeArquivoCompleto()), a.XMLOriginal());
    EXPECT_FALSE(b.XMLOriginal().contains(QStringLiteral("<nfeProc")));

    const TNFeRetRecepcao& r = nfe.WebServices().Retorno();
    // Only the refused note is listed, as its number, the status and the reason. The service's own
    // key and status below are those of note 124, whose protocol stands first in the answer.
    EXPECT_EQ(r.Msg, QStringLiteral("Nota(s) não confirmadas:\r\n124->204-") + Duplicidade + QStringLiteral("\r\n"));
    EXPECT_EQ(r.ChaveNFe, b.NumID());
    EXPECT_EQ(r.cStat(), 204);

    // The waits: the authority's time first, then the interval between queries.
    EXPECT_EQ(esperas, (QList<unsigned>{1500, 1000, 1000}));
    // The sending is filed under the batch number and the queries under the receipt. The three
    // queries share one pair of names, so four requests leave four files, not eight.
    EXPECT_EQ(Salvos(), (QStringList{"15-env-lot.xml", "15-rec.xml", Recibo + "-ped-rec.xml", Recibo + "-pro-rec.xml"}));
    EXPECT_EQ(nfe.Status(), stIdle);
    // Printing is on when Enviar is called with the batch number alone, and it takes in only the
    // authorised note: 124 does not appear.
    EXPECT_EQ(danfe.impressos, QList<int>{123});
    nfe.SetDANFE(nullptr);
    // The three queries form one stretch of stNFeRetRecepcao; the component does not fall back to
    // idle between them.
    EXPECT_EQ(estados, (QList<TStatusZUZuNFe>{stNFeRecepcao, stIdle, stNFeRetRecepcao, stIdle}));

    // The protocols stay with their notes until the receipt service is cleared.
    nfe.WebServices().Retorno().Clear();
    EXPECT_EQ(a.cStat(), 0);
    EXPECT_TRUE(a.NFe.procNFe.nProt.isEmpty());
    EXPECT_EQ(b.cStat(), 0);
}

// Every answer that settles a note: authorised (100), out of term (150) and each denial (110,
// 301, 302, 303) are the authority's last word on the number, each with its own protocol and
// nfeProc; a refusal (539) leaves the note as it was sent.
TEST_F(Lote, EveryAnswerThatSettlesANoteGivesItItsProtocol)
{
    const struct {
        int nNF, cStat;
        bool confirmada;
    } casos[] = {{201, 100, true}, {202, 150, true}, {203, 110, true}, {204, 301, true},
                 {205, 302, true}, {206, 303, true}, {207, 539, false}};
    QString protocolos;
    QList<NotaFiscal*> notas;
    for (const auto& c : casos) {
        NotaFiscal& n = Nota(c.nNF);
        notas << &n;
        // The number is ten fixed digits and the note's number padded to five, so note 201 gets
        // 135180000000201. A refusal gets none. The digest is taken from the note before Enviar,
        // so signing an unchanged note again must give the same digest.
        protocolos += Protocolo(n.NumID(), c.cStat, QStringLiteral("Motivo %1").arg(c.cStat), n.NFe.signature.DigestValue,
                                c.confirmada ? QStringLiteral("1351800000%1").arg(c.nNF, 5, 10, QLatin1Char('0')) : QString());
    }
    stub.respondePedido(1, Soap(QStringLiteral("nfeResultMsg"), RetEnvi()));
    stub.respondePedido(2, Soap(QStringLiteral("nfeResultMsg"), RetRecibo(104, QStringLiteral("Lote processado"), protocolos)));
    ASSERT_TRUE(nfe.Enviar(16)) << nfe.WebServices().Retorno().Msg.toStdString();
    for (int i = 0; i < notas.size(); ++i) {
        // `notas` was filled in the order of `casos`, so one index serves both. The trace adds the
        // status to the message of a failing check, as the checks are the same for all seven.
        const auto& c = casos[i];
        NotaFiscal& n = *notas[i];
        SCOPED_TRACE(c.cStat);
        EXPECT_EQ(n.cStat(), c.cStat);
        EXPECT_EQ(n.Msg(), QStringLiteral("Motivo %1").arg(c.cStat));
        EXPECT_EQ(n.Confirmada(), c.confirmada);
        EXPECT_EQ(n.XMLOriginal().contains(QStringLiteral("<nfeProc")), c.confirmada);
        if (c.confirmada) {
            EXPECT_EQ(n.NFe.procNFe.nProt, QStringLiteral("1351800000%1").arg(c.nNF, 5, 10, QLatin1Char('0')));
            EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procNFe_v4.00.xsd"), n.XMLOriginal()), QStringList());
            EXPECT_EQ(Le(n.CalcularNomeArquivoCompleto()), n.XMLOriginal());
        } else {
            EXPECT_TRUE(n.NFe.procNFe.nProt.isEmpty());
        }
    }
    // The six settled notes, the denials among them, are left out of the list. Only 539 counts as
    // not confirmed, so "confirmed" here means settled and not authorised to be used.
    EXPECT_EQ(nfe.WebServices().Retorno().Msg, QStringLiteral("Nota(s) não confirmadas:\r\n207->539-Motivo 539\r\n"));
}

TEST_F(Lote, AReceiptEntersFileNamesOnlyAsItsDigits)
{
    Nota(123);
    // The answer puts "../../" before the digits. Used as it stands in a file name, it would lead
    // out of the folder for saved files.
    stub.respondePedido(1, Soap(QStringLiteral("nfeResultMsg"), RetEnvi(QStringLiteral("../../351000012345678"))));
    // 225 refuses the batch as a whole, so there is no protocol and the message is the reason
    // alone, without a list of notes.
    stub.respondePedido(2, Soap(QStringLiteral("nfeResultMsg"), RetRecibo(225, QStringLiteral("Rejeição: Falha no Schema XML"))));
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(15, false); }), QStringLiteral("Rejeição: Falha no Schema XML"));
    EXPECT_EQ(stub.pedidos(), 2);
    EXPECT_EQ(Salvos(), (QStringList{"15-env-lot.xml", "15-rec.xml", Recibo + "-ped-rec.xml", Recibo + "-pro-rec.xml"}));
    // Nothing lies directly in the test's folder, above the folder for saved files; the names
    // checked before this hold the digits alone.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
}

TEST_F(Lote, PollingGivesUpAfterItsTriesAndWaitsAtLeastASecond)
{
    NotaFiscal& a = Nota(123);
    Q_UNUSED(a);
    // An interval below one second is raised to 1000, and a longer one is used as given.
    struct Caso {
        int tentativas;
        unsigned intervalo, esperado;
    } casos[] = {{5, 500, 1000}, {2, 2500, 2500}};
    // The server's numbering goes on from case to case. The first case uses seven requests, so the
    // sending of the second is request 8 and its answer has to be placed there.
    int antes = 0;
    for (const Caso& c : casos) {
        nfe.Configuracoes().WebServices().SetTentativas(c.tentativas);
        nfe.Configuracoes().WebServices().SetIntervaloTentativas(c.intervalo);
        stub.respondePedido(antes + 1, Soap(QStringLiteral("nfeResultMsg"), RetEnvi()));
        // Tied to the path and not to a number, so it answers each query however many are made.
        // The batch thus stays in process until the component gives up.
        stub.respondeCaminho(QStringLiteral("/ws/NFeRetAutorizacao4"),
                             Soap(QStringLiteral("nfeResultMsg"), RetRecibo(105, QStringLiteral("Lote em processamento"))));
        esperas.clear();
        EXPECT_EQ(Mensagem([&] { nfe.WebServices().Envia(QStringLiteral("7")); }), QStringLiteral("Lote em processamento"));
        // One sending, one first query and then the tries: 7 requests with 5 tries and 4 with 2.
        // The number of tries therefore counts repetitions and does not include the first query.
        EXPECT_EQ(stub.pedidos() - antes, 1 + c.tentativas + 1);
        // The wait before the first query also goes through the sleeper when it is zero, which
        // gives the leading 0. One interval per try follows: a 0 and five times 1000 in the first
        // case.
        QList<unsigned> esperadas{0};
        for (int i = 0; i < c.tentativas; ++i)
            esperadas << c.esperado;
        EXPECT_EQ(esperas, esperadas);
        EXPECT_EQ(nfe.WebServices().Retorno().cStat(), 105);
        EXPECT_EQ(nfe.Status(), stIdle);
        antes = stub.pedidos();
    }
    PedidosValidos();
}

TEST_F(Lote, ASynchronousAnswerSettlesTheBatch)
{
    NotaFiscal& a = Nota(123);
    Impressora danfe;
    nfe.SetDANFE(&danfe);
    // The receipt decides the name of the saved answer: without one it is filed under the batch
    // number, with one under the receipt, just like the answer to a query.
    struct Caso {
        const char* nome;
        QString recibo;
        QString arquivo;
    } casos[] = {{"without a receipt", QString(), "15-pro-lot.xml"}, {"with a receipt", Recibo, Recibo + "-pro-rec.xml"}};
    int pedido = 0;
    for (const Caso& c : casos) {
        // Emptied so that the list of saved files shows only this case and not the answer saved by
        // the one before.
        QDir(pasta.filePath(QStringLiteral("salvar"))).removeRecursively();
        const QString sincrono = QStringLiteral("<retEnviNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP</verAplic>"
                                                "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                                "<dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto>%2%3</retEnviNFe>")
                                     .arg(Ns, c.recibo.isEmpty() ? QString() : QStringLiteral("<nRec>") + c.recibo + QStringLiteral("</nRec>"),
                                          Protocolo(a.NumID(), 100, Autorizado, a.NFe.signature.DigestValue,
                                                    QStringLiteral("135180000000001")));
        stub.responde(Soap(QStringLiteral("nfeResultMsg"), sincrono));
        // The arguments after the batch number are printing and the synchronous form. The second
        // case sends the same note again, already authorised by the first.
        ASSERT_TRUE(nfe.Enviar(QStringLiteral("15"), false, true)) << c.nome;
        pedido += 1;
        EXPECT_EQ(stub.pedidos(), pedido) << c.nome;
        EXPECT_TRUE(QString::fromUtf8(stub.pedido(pedido)).contains(QStringLiteral("<idLote>15</idLote><indSinc>1</indSinc>")));
        // No wait was asked for and the request count rose by one: even when the answer carries a
        // receipt, the protocol in it is enough and no query is made.
        EXPECT_TRUE(esperas.isEmpty());
        EXPECT_EQ(a.cStat(), 100) << c.nome;
        // The service takes over the status and reason of the note's protocol, 100, and not the
        // 104 of the batch that encloses it.
        EXPECT_EQ(nfe.WebServices().Enviar().cStat(), 100);
        EXPECT_EQ(nfe.WebServices().Enviar().Msg, Autorizado);
        EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procNFe_v4.00.xsd"), a.XMLOriginal()), QStringList()) << c.nome;
        EXPECT_EQ(Salvos(), (QStringList{"15-env-lot.xml", c.arquivo})) << c.nome;
    }
    PedidosValidos();
    // Printing was not asked for.
    EXPECT_TRUE(danfe.impressos.isEmpty());
    nfe.SetDANFE(nullptr);
}

TEST_F(Lote, AProtocolOfAKeyOutsideTheBatchAuthorisesNoNote)
{
    // The key of a note that is not in the batch.
    const QString estranha = Nota(999).NumID();
    nfe.NotasFiscais().Delete(0);
    NotaFiscal& a = Nota(123);
    ASSERT_NE(a.NumID(), estranha);
    const QString protocolo = Protocolo(estranha, 100, Autorizado, QString(), QStringLiteral("135180000000009"));
    // Two separate findings in one message: note 123 has no protocol in the answer, and the answer
    // has a protocol that fits no note. Both roads must give the same text.
    const QString esperada = QStringLiteral("Nota(s) não confirmadas:\r\n123->Sem protocolo no retorno do lote\r\n"
                                            "Protocolo de chave fora do lote: ") + estranha + QStringLiteral("\r\n");
    struct Caso {
        const char* nome;
        bool sincrono;
    } casos[] = {{"synchronous answer", true}, {"receipt polling", false}};
    for (const Caso& c : casos) {
        if (c.sincrono)
            stub.responde(Soap(QStringLiteral("nfeResultMsg"),
                               QStringLiteral("<retEnviNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP</verAplic>"
                                              "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                              "<dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto>%2</retEnviNFe>")
                                   .arg(Ns, protocolo)));
        else {
            stub.respondeCaminho(QStringLiteral("/ws/NFeAutorizacao4"), Soap(QStringLiteral("nfeResultMsg"), RetEnvi()));
            stub.respondeCaminho(QStringLiteral("/ws/NFeRetAutorizacao4"),
                                 Soap(QStringLiteral("nfeResultMsg"), RetRecibo(104, QStringLiteral("Lote processado"), protocolo)));
        }
        EXPECT_EQ(Mensagem([&] { nfe.Enviar(15, false, c.sincrono); }), esperada) << c.nome;
        EXPECT_FALSE(a.Confirmada()) << c.nome;
        EXPECT_TRUE(a.NFe.procNFe.nProt.isEmpty()) << c.nome;
        EXPECT_FALSE(a.XMLOriginal().contains(QStringLiteral("<nfeProc"))) << c.nome;
        // With no protocol of a note in the batch to take a status from, the batch's own 104
        // remains, where a matching protocol would have put its status here.
        const int cStat = c.sincrono ? nfe.WebServices().Enviar().cStat() : nfe.WebServices().Retorno().cStat();
        EXPECT_EQ(cStat, 104) << c.nome;
        // The status's own text, not the other key's protocol's.
        const QString xMotivo = c.sincrono ? nfe.WebServices().Enviar().xMotivo() : nfe.WebServices().Retorno().xMotivo();
        EXPECT_EQ(xMotivo, QStringLiteral("Lote processado")) << c.nome;
    }
    EXPECT_TRUE(nfe.WebServices().Retorno().ChaveNFe.isEmpty());

    // With a note of its own key beside it, that note is authorised and the other one named.
    NotaFiscal& b = Nota(124);
    // Only the answer to the query is replaced. The sending still gets the receipt that was set
    // for its path in the loop.
    stub.respondeCaminho(QStringLiteral("/ws/NFeRetAutorizacao4"),
                         Soap(QStringLiteral("nfeResultMsg"),
                              RetRecibo(104, QStringLiteral("Lote processado"),
                                        protocolo + Protocolo(b.NumID(), 100, Autorizado, QString(), QStringLiteral("135180000000001")))));
    EXPECT_TRUE(nfe.Enviar(16, false));
    EXPECT_TRUE(b.Confirmada());
    EXPECT_FALSE(a.Confirmada());
    const TNFeRetRecepcao& r = nfe.WebServices().Retorno();
    EXPECT_EQ(r.Msg, esperada);
    EXPECT_EQ(r.ChaveNFe, b.NumID());
    EXPECT_EQ(r.Protocolo, QStringLiteral("135180000000001"));
    PedidosValidos();
}

TEST_F(Lote, ASynchronousBatchProcessedWithoutTheNotesProtocolSaysTheNoteWasNotAuthorised)
{
    NotaFiscal& a = Nota(123);
    stub.responde(Soap(QStringLiteral("nfeResultMsg"),
                       QStringLiteral("<retEnviNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP</verAplic>"
                                      "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                      "<dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto></retEnviNFe>")
                           .arg(Ns)));
    // Status 104 alone does not count as an authorisation. The single request shows that the
    // component does not go on to query a receipt, since the answer is final and carries none.
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(15, false, true); }),
              QStringLiteral("Nota(s) não confirmadas:\r\n123->Sem protocolo no retorno do lote\r\n"));
    EXPECT_EQ(stub.pedidos(), 1);
    const TNFeRecepcao& e = nfe.WebServices().Enviar();
    EXPECT_EQ(e.cStat(), 104);
    EXPECT_EQ(e.xMotivo(), QStringLiteral("Lote processado"));
    EXPECT_FALSE(a.Confirmada());
    EXPECT_TRUE(a.NFe.procNFe.nProt.isEmpty());
    PedidosValidos();
}

TEST_F(Lote, ASynchronousBatchReceivedForLaterIsSettledByItsReceipt)
{
    NotaFiscal& a = Nota(123);
    nfe.Configuracoes().WebServices().AguardarConsultaRet = 1500;
    // The synchronous form was asked for, but the answer is 103 with a receipt. The component must
    // then go over to polling by itself; taking the answer as final would leave the note without
    // its protocol.
    stub.respondePedido(1, Soap(QStringLiteral("nfeResultMsg"), RetEnvi()));
    stub.respondePedido(2, Soap(QStringLiteral("nfeResultMsg"),
                                RetRecibo(104, QStringLiteral("Lote processado"),
                                          Protocolo(a.NumID(), 100, Autorizado, a.NFe.signature.DigestValue,
                                                    QStringLiteral("135180000000001")))));
    ASSERT_TRUE(nfe.Enviar(15, false, true)) << nfe.WebServices().Enviar().Msg.toStdString();
    ASSERT_EQ(stub.pedidos(), 2);
    EXPECT_TRUE(QString::fromUtf8(stub.pedido(1)).contains(QStringLiteral("<idLote>15</idLote><indSinc>1</indSinc>")));
    EXPECT_TRUE(QString::fromUtf8(stub.pedido(2)).contains(QStringLiteral("<nRec>") + Recibo + QStringLiteral("</nRec>")));
    EXPECT_TRUE(a.Confirmada());
    EXPECT_EQ(a.NFe.procNFe.nProt, QStringLiteral("135180000000001"));
    // As in the synchronous answer, the service ends with the status of the note's protocol and
    // not with the batch's 104.
    EXPECT_EQ(nfe.WebServices().Retorno().cStat(), 100);
    PedidosValidos();
}

TEST_F(Lote, AnAuthorisedNoteSentAgainKeepsItsStoredProof)
{
    NotaFiscal& a = Nota(123);
    nfe.Configuracoes().Arquivos().Salvar = true;
    const auto sincrono = [&](const QString& protocolo) {
        return Soap(QStringLiteral("nfeResultMsg"),
                    QStringLiteral("<retEnviNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP</verAplic>"
                                   "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                   "<dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto>%2</retEnviNFe>")
                        .arg(Ns, protocolo));
    };
    stub.responde(sincrono(Protocolo(a.NumID(), 100, Autorizado, a.NFe.signature.DigestValue, QStringLiteral("135180000000001"))));
    ASSERT_TRUE(nfe.Enviar(QStringLiteral("15"), false, true));
    // Name and key are copied because the list is cleared further down, after which `a` refers to
    // a note that no longer exists.
    const QString arquivo = a.NomeArq();
    const QString chave = a.NumID();
    ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    const QString prova = Le(arquivo);
    ASSERT_TRUE(prova.contains(QStringLiteral("<nfeProc"))) << prova.left(200).toStdString();

    // Made again and sent again, the authority answers that the note is a duplicate: the file
    // keeps the proof.
    nfe.NotasFiscais().Clear();
    // The note made again must have the same key, or it would be saved under another name and the
    // file being watched would not be touched at all.
    ASSERT_EQ(Nota(123).NumID(), chave);
    stub.responde(sincrono(Protocolo(nfe.NotasFiscais().Items(0).NumID(), 204, Duplicidade, QString(), QString())));
    // The one note was refused, so Enviar ends with a message. What matters comes after it: the
    // XML without a protocol must not have replaced the nfeProc on the disk, with its number and
    // its status 100.
    EXPECT_FALSE(Mensagem([&] { nfe.Enviar(QStringLiteral("16"), false, true); }).isEmpty());
    const QString depois = Le(arquivo);
    EXPECT_TRUE(depois.contains(QStringLiteral("<nfeProc"))) << depois.left(200).toStdString();
    EXPECT_TRUE(depois.contains(QStringLiteral("<nProt>135180000000001</nProt>")));
    EXPECT_TRUE(depois.contains(QStringLiteral("<cStat>100</cStat>")));
}

TEST_F(Lote, AZippedBatchCarriesItsMessageCompressed)
{
    Nota(123);
    // The zipped form answers in a result element with a name of its own, which the component has
    // to know to find the receipt.
    stub.respondePedido(1, Soap(QStringLiteral("nfeAutorizacaoLoteZipResult"), RetEnvi()));
    // Refusing the batch at the first query ends the road quickly; this test is about the request
    // and needs no authorised note.
    stub.respondeCaminho(QStringLiteral("/ws/NFeRetAutorizacao4"),
                         Soap(QStringLiteral("nfeResultMsg"), RetRecibo(225, QStringLiteral("Rejeição: Falha no Schema XML do lote de NFe"))));
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(15, false, false, true); }), QStringLiteral("Rejeição: Falha no Schema XML do lote de NFe"));
    ASSERT_GE(stub.pedidos(), 1);
    EXPECT_TRUE(stub.log().value(0).startsWith(QStringLiteral("POST /ws/NFeAutorizacao4 \"%1NFeAutorizacao4/nfeAutorizacaoLoteZIP\"").arg(Wsdl)));
    const QString corpo = QString::fromUtf8(stub.pedido(1));
    // The group takes only the base64 alphabet, so an envelope with the batch as plain XML in this
    // element would not match.
    const QRegularExpression zip(QStringLiteral("<nfeDadosMsgZip xmlns=\"[^\"]*\">([A-Za-z0-9+/=]+)</nfeDadosMsgZip>"));
    const QRegularExpressionMatch m = zip.match(corpo);
    ASSERT_TRUE(m.hasMatch()) << corpo.left(400).toStdString();
    EXPECT_EQ(stub.esquema(1), QStringLiteral("ok"));
    // The steps of sending in reverse: base64, then gzip. The result has to begin with enviNFe
    // itself, with no XML declaration before it, and must meet the same schema as an unzipped
    // batch.
    const QString lote = QString::fromUtf8(Inflar(QByteArray::fromBase64(m.captured(1).toLatin1())));
    EXPECT_TRUE(lote.startsWith(QStringLiteral("<enviNFe xmlns=\"%1\" versao=\"4.00\"><idLote>15</idLote>").arg(Ns)));
    EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("enviNFe_v4.00.xsd"), lote), QStringList());
    ASSERT_EQ(Notas(lote).size(), 1);
    EXPECT_EQ(ErroXmlSec(Notas(lote)[0]), QString());
}

TEST_F(Lote, AnotherDigestStopsTheTreatmentAndAnEmptyOneIsNotChecked)
{
    NotaFiscal& a = Nota(123);
    stub.respondePedido(1, Soap(QStringLiteral("nfeResultMsg"), RetEnvi()));
    stub.respondePedido(2, Soap(QStringLiteral("nfeResultMsg"),
                                RetRecibo(104, QStringLiteral("Lote processado"),
                                          Protocolo(a.NumID(), 100, Autorizado, QStringLiteral("b3V0cm8gZGlnZXN0byBkYSBub3Rh"),
                                                    QStringLiteral("135180000000001")))));
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(15, false); }),
              QStringLiteral("DigestValue do documento ") + a.NumID() + QStringLiteral(" não confere."));
    EXPECT_FALSE(a.Confirmada());

    // The digest differs only in letter case: still another digest.
    QString caixa = a.NFe.signature.DigestValue;
    // Swaps the case of each letter and leaves digits and signs alone: "aB3=" would become "Ab3=".
    // Base64 gives the two cases different values, so the comparison must be exact. The check
    // after the loop makes sure the digest had a letter to change.
    for (QChar& ch : caixa)
        ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
    ASSERT_NE(caixa, a.NFe.signature.DigestValue);
    stub.respondePedido(3, Soap(QStringLiteral("nfeResultMsg"), RetEnvi()));
    stub.respondePedido(4, Soap(QStringLiteral("nfeResultMsg"), RetRecibo(104, QStringLiteral("Lote processado"),
                                                                          Protocolo(a.NumID(), 100, Autorizado, caixa, QStringLiteral("1")))));
    EXPECT_TRUE(Mensagem([&] { nfe.Enviar(16, false); }).startsWith(QStringLiteral("DigestValue do documento ")));

    stub.respondePedido(5, Soap(QStringLiteral("nfeResultMsg"), RetEnvi()));
    // The same protocol without a digest. There is nothing to compare, so the note is accepted;
    // only a digest that is present and different is an error.
    stub.respondePedido(6, Soap(QStringLiteral("nfeResultMsg"),
                                RetRecibo(104, QStringLiteral("Lote processado"),
                                          Protocolo(a.NumID(), 100, Autorizado, QString(), QStringLiteral("135180000000001")))));
    EXPECT_TRUE(nfe.Enviar(17, false));
    EXPECT_TRUE(a.Confirmada());
}

TEST_F(Lote, RefusedBeforeAnythingIsSent)
{
    // The count of notes.
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(15); }), QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    for (int i = 0; i < 51; ++i)
        nfe.NotasFiscais().Add();
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(15); }),
              QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"));
    // Index 50 is the 51st note, which leaves exactly the 50 allowed. These blank notes may still
    // fail for other reasons, so the test asks only that the message is not the one about the
    // count.
    nfe.NotasFiscais().Delete(50);
    const QString cinquenta = Mensagem([&] { nfe.Enviar(15); });
    EXPECT_FALSE(cinquenta.contains(QStringLiteral("excedido"))) << cinquenta.toStdString();
    nfe.NotasFiscais().Clear();

    // The environment of the notes.
    NotaFiscal& a = Nota(123);
    // Changed after the note was made, so the note still carries the environment of before. It is
    // set back below, or the later steps would stop at this check and not reach their own.
    nfe.Configuracoes().WebServices().Ambiente = taHomologacao;
    EXPECT_EQ(Mensagem([&] { nfe.WebServices().Envia(15); }),
              QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)"));
    nfe.Configuracoes().WebServices().Ambiente = taProducao;

    // The batch number.
    for (const QString& lote : {QString(), QStringLiteral("abc"), QStringLiteral("1 2"), QStringLiteral(" 15"), QStringLiteral("-1"),
                                QStringLiteral("1234567890123456"), QStringLiteral("15</idLote><x>")})
        EXPECT_EQ(Mensagem([&] { nfe.WebServices().Envia(lote); }), QStringLiteral("Número do lote inválido: ") + lote);

    // The size of the message: a note padded to make it exactly 512000 characters long.
    int enviados = 0;
    nfe.OnTransmit = [&](const QString&, const QString&, const QString&, const QString&, QString& r, int& http, int&) {
        ++enviados;
        http = 200;
        r = QString::fromUtf8(Soap(QStringLiteral("nfeResultMsg"), RetRecibo(999, QStringLiteral("fim"))));
    };
    // Each size is built from this copy and not from the note's current XML, so that one padding
    // is not added on top of the one before.
    const QString assinado = a.XMLAssinado();
    auto comTamanho = [&](int enchimento) {
        QString xml = assinado;
        xml.replace(QStringLiteral("</infNFe>"), QStringLiteral("<x>") + QString(enchimento, QLatin1Char('a')) + QStringLiteral("</x></infNFe>"));
        a.SetXMLOriginal(xml);
    };
    TNFeRecepcao& envio = nfe.WebServices().Enviar();
    comTamanho(1000);
    Mensagem([&] { nfe.WebServices().Envia(15); });
    ASSERT_EQ(enviados, 1);
    // One more letter makes the message one character longer, so a trial with 1000 gives the rest
    // by subtraction. If that message has 9000 characters, 1000 + 512000 - 9000 = 504000 letters
    // bring it to 512000.
    const int enchimento = 1000 + 512000 - int(envio.DadosMsg.size());
    comTamanho(enchimento);
    Mensagem([&] { nfe.WebServices().Envia(15); });
    EXPECT_EQ(enviados, 2);
    // The limit itself is still allowed: 500 times 1024 is 512000. One character more is refused,
    // although the message then also speaks of 500 Kbytes, as 512001 differs from the limit by
    // less than the unit shown.
    EXPECT_EQ(envio.DadosMsg.size(), 512000);
    comTamanho(enchimento + 1);
    EXPECT_EQ(Mensagem([&] { nfe.WebServices().Envia(15); }),
              QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes"));
    EXPECT_EQ(enviados, 2);
    EXPECT_EQ(stub.pedidos(), 0);
}

TEST_F(Lote, ALayout200NoteIsPolledEvenWhenSynchronousIsAsked)
{
    NotaFiscal& a = Nota(123);
    QString xml = a.XMLAssinado();
    xml.replace(QStringLiteral("versao=\"4.00\""), QStringLiteral("versao=\"2.00\""));
    // The version is changed both in the note's data and in its XML, so the two agree whichever of
    // them the component reads to choose the layout.
    a.NFe.infNFe.SetVersao(2.00);
    a.SetXMLOriginal(xml);
    // The older layout has service and result elements with other names, so both answers are
    // wrapped in those names and the component has to look for them as well.
    stub.respondePedido(1, Soap(QStringLiteral("nfeRecepcaoLote2Result"), RetEnvi().replace("versao=\"4.00\"", "versao=\"2.00\"")));
    stub.respondePedido(2, Soap(QStringLiteral("nfeRetRecepcao2Result"),
                                RetRecibo(104, QStringLiteral("Lote processado"),
                                          Protocolo(a.NumID(), 100, Autorizado, QString(), QStringLiteral("135180000000001")))));
    // The request for the synchronous form is passed over without an error: the message has no
    // indSinc, and the receipt is queried in a second request.
    EXPECT_TRUE(nfe.WebServices().Envia(15, true));
    ASSERT_EQ(stub.pedidos(), 2);
    const QString envio = QString::fromUtf8(stub.pedido(1));
    EXPECT_FALSE(envio.contains(QStringLiteral("indSinc")));
    EXPECT_TRUE(envio.contains(QStringLiteral("<nfeCabecMsg xmlns=\"%1NfeRecepcao2\"><cUF>35</cUF><versaoDados>2.00</versaoDados>").arg(Wsdl)))
        << envio.left(600).toStdString();
    EXPECT_TRUE(stub.log().value(1).startsWith(QStringLiteral("POST /ws/NfeRetRecepcao2 \"%1NfeRetRecepcao2\"").arg(Wsdl)));
    EXPECT_EQ(a.cStat(), 100);
}

TEST_F(Lote, TheSingleReceiptQueryKeepsTheReplyAndLeavesTheNotesAlone)
{
    NotaFiscal& a = Nota(123);
    stub.responde(Soap(QStringLiteral("nfeResultMsg"),
                       RetRecibo(104, QStringLiteral("Lote processado"),
                                 Protocolo(a.NumID(), 100, Autorizado, QString(), QStringLiteral("135180000000001")))));
    TNFeRecibo& r = nfe.WebServices().Recibo();
    // The receipt is given by hand, as no batch was sent in this test. The query runs once, on its
    // own.
    r.Recibo = Recibo;
    EXPECT_TRUE(r.Executar());
    // The batch's 104 is kept, unlike in Retorno, which takes over the status of a note's
    // protocol. The protocol can be read from NFeRetorno, but note 123 stays at 0 although the key
    // in the answer is its own.
    EXPECT_EQ(r.cStat(), 104);
    ASSERT_EQ(r.NFeRetorno().ProtNFe.Count(), 1);
    EXPECT_EQ(r.NFeRetorno().ProtNFe.Items(0).nProt, QStringLiteral("135180000000001"));
    EXPECT_EQ(a.cStat(), 0);
    // This query is filed under the time stamp and not under the receipt number as the polling of
    // a batch is.
    EXPECT_TRUE(Salvos().contains(QStringLiteral("20180325130600-ped-rec.xml"))) << Salvos().join(' ').toStdString();
    PedidosValidos();
}

} // namespace test_servicos
