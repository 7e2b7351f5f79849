// The central bank's IGP-M client against the tests' own HTTPS server on 127.0.0.1 with an
// authority made by the test run: the call it makes, the walk of the reply, the refused
// certificate, the single instance, and the stored month.
#include "tests/lots/LotesFixture.h"

#include "lots/WS_IGPM.h"
#include "platform/IniFile.h"
#include "platform/SoapCliente.h"
#include "tests/support/HttpsStub.h"

using namespace lotes_teste;

namespace {

// The service's reply: the series document as the text of the return element.
QByteArray Resposta(const QString& documento)
{
    // The series document is escaped, so it travels as plain text inside the return element
    // instead of becoming child elements of the envelope. Later tests look for the escaped form
    // &lt;x/&gt; in this result.
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                      "<soapenv:Body><ns1:getUltimoValorXMLResponse soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" "
                      "xmlns:ns1=\"http://publico.ws.casosdeuso.sgs.pec.bcb.gov.br\">"
                      "<getUltimoValorXMLReturn xsi:type=\"xsd:string\">")
           + documento.toHtmlEscaped().toUtf8() + QByteArray("</getUltimoValorXMLReturn></ns1:getUltimoValorXMLResponse></soapenv:Body></soapenv:Envelope>");
}

// Builds the series document for March 2026. The value is inserted as it stands, without escaping,
// so a test can pass unreadable text; comData = false leaves out the whole DATA element.
QString Serie(const QString& valor, bool comData = true)
{
    return QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><resposta status='2'><SERIE ID='189'><NOME>IGP-M</NOME>")
           + (comData ? QStringLiteral("<DATA><DIA>1</DIA><MES>3</MES><ANO>2026</ANO></DATA>") : QString())
           + QStringLiteral("<VALOR>") + valor + QStringLiteral("</VALOR></SERIE></resposta>");
}

class IgpmTest : public LotesTest {
protected:
    // Points the client at a stub by writing the ini file in the test database's folder. The stub
    // must already be listening, because its port is part of the address.
    void aponta(const HttpsStub& s)
    {
        TIniFile ini(db->folder() + "/ConfigCaminhos.ini");
        ini.WriteString("IGPM", "URL_SERVICO_SGS", s.url("/wssgs/services/FachadaWSSGS"));
        // The authority is the same for every stub. A server with a certificate it did not sign is
        // therefore refused even though its address is configured.
        ini.WriteString("IGPM", "ARQUIVO_CA", HttpsStub::ca());
    }
};

}  // namespace

TEST_F(IgpmTest, TheLatestValueIsReadFromTheServiceWhateverTheDecimalSeparator)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    struct Caso { const char* valor; double esperado; };
    // Comma and point are both accepted as decimal separator, a negative index is kept, and blanks
    // around the value are ignored.
    const Caso casos[] = {{"0,45", 0.45}, {"0.45", 0.45}, {"-1,23", -1.23}, {" 0,00 ", 0.0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        stub.responde(Resposta(Serie(QString::fromLatin1(c.valor))));
        // Reset in each round, so a date left over from the previous case cannot pass for one that
        // was read.
        int dia = 0, mes = 0, ano = 0;
        EXPECT_DOUBLE_EQ(TBC_IGPM_SGS::GetInstance()->getUltimoIGPM(dia, mes, ano), c.esperado);
        EXPECT_EQ(dia, 1);
        EXPECT_EQ(mes, 3);
        EXPECT_EQ(ano, 2026);
    }
    // the operation with series 189, at the configured path
    const QByteArray pedido = stub.pedido(1);
    EXPECT_TRUE(pedido.contains("getUltimoValorXML")) << pedido.toStdString();
    // The series number travels as the text of the argument in0.
    EXPECT_TRUE(pedido.contains(">189</in0>")) << pedido.toStdString();
    ASSERT_FALSE(stub.log().isEmpty());
    EXPECT_TRUE(stub.log().first().startsWith("POST /wssgs/services/FachadaWSSGS")) << stub.log().first().toStdString();

    QString xml;
    TBC_IGPM_SGS::GetInstance()->getXML_UltimoIGPM(xml);
    // The literal tag shows that the caller gets the inner document unescaped, not the envelope
    // around it.
    EXPECT_TRUE(xml.contains("<SERIE ID='189'>")) << xml.toStdString();
}

TEST_F(IgpmTest, AReplyWithoutDateAFaultAndAnUntrustedServerRaise)
{
    {
        HttpsStub stub;
        ASSERT_GT(stub.port(), 0) << stub.erro();
        aponta(stub);
        int dia = 0, mes = 0, ano = 0;
        // The envelope is valid and only the date is missing, so the error comes from reading the
        // series, not from the SOAP call.
        stub.responde(Resposta(Serie("0,45", false)));
        EXPECT_THROW(TBC_IGPM_SGS::GetInstance()->getUltimoIGPM(dia, mes, ano), EKorva);
        stub.responde("<?xml version=\"1.0\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                      "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>serie inexistente</faultstring></soapenv:Fault>"
                      "</soapenv:Body></soapenv:Envelope>",
                      500);
        // A plain EXPECT_THROW could not look into the exception, and the test needs its fault
        // flag and text. The fault comes with HTTP status 500, so the body has to be read in spite
        // of the error status.
        try {
            TBC_IGPM_SGS::GetInstance()->getUltimoIGPM(dia, mes, ano);
            ADD_FAILURE() << "no exception";
        } catch (const ESoapErro& e) {
            EXPECT_TRUE(e.IsFault());
            EXPECT_EQ(e.faultString(), QStringLiteral("serie inexistente"));
        }
        // Status 500 with a body that is no envelope must still end in an ESoapErro.
        stub.responde("erro interno", 500);
        EXPECT_THROW(TBC_IGPM_SGS::GetInstance()->getUltimoIGPM(dia, mes, ano), ESoapErro);
    }
    // a server whose certificate no trusted authority signed: nothing is read, nothing stored
    HttpsStub ruim(false);
    ASSERT_GT(ruim.port(), 0) << ruim.erro();
    aponta(ruim);
    // The reply itself is good, so the certificate is the only thing that can make the call fail.
    ruim.responde(Resposta(Serie("0,45")));
    int dia = 0, mes = 0, ano = 0;
    EXPECT_THROW(TBC_IGPM_SGS::GetInstance()->getUltimoIGPM(dia, mes, ano), ESoapErro);
    // The connection is refused during the TLS handshake, before any request reaches the server.
    EXPECT_EQ(ruim.pedidos(), 0);
    EXPECT_THROW(DMClient2->Gravar_IGPM_BancoCentral(TBC_IGPM_SGS::GetInstance()), EKorva);
    EXPECT_EQ(value("select count(*) from IGPM where ANO = 2026 and MES = 3").toInt(), 0);
}

// A reply whose value or date cannot be read is no month's index: the read raises and nothing
// is stored (a month stored as 0 % would be taken as published and adjust no instalment).
TEST_F(IgpmTest, AReplyWithoutAReadableValueOrDateStoresNoMonth)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    const QString data = QStringLiteral("<DATA><DIA>1</DIA><MES>3</MES><ANO>2026</ANO></DATA>");
    // The first four have a readable date but a bad value: text, nothing, two separators, and a
    // blank between digits. The others lack the value, carry an impossible date (month 13, 31
    // February, month 0) or have no series at all.
    const QString casos[] = {
        Serie("x"), Serie(""), Serie("1.234,5"), Serie("0,4 5"),
        QStringLiteral("<resposta><SERIE ID='189'><NOME>IGP-M</NOME>") + data + QStringLiteral("</SERIE></resposta>"),
        QStringLiteral("<resposta><SERIE ID='189'><DATA><DIA>1</DIA><MES>13</MES><ANO>2026</ANO></DATA><VALOR>0,45</VALOR></SERIE></resposta>"),
        QStringLiteral("<resposta><SERIE ID='189'><DATA><DIA>31</DIA><MES>2</MES><ANO>2026</ANO></DATA><VALOR>0,45</VALOR></SERIE></resposta>"),
        QStringLiteral("<resposta><SERIE ID='189'><DATA><DIA>1</DIA><MES>0</MES><ANO>2026</ANO></DATA><VALOR>0,45</VALOR></SERIE></resposta>"),
        QStringLiteral("<resposta></resposta>")};
    for (const QString& c : casos) {
        SCOPED_TRACE(c.toStdString());
        stub.responde(Resposta(c));
        int dia = 0, mes = 0, ano = 0;
        EXPECT_THROW(TBC_IGPM_SGS::GetInstance()->getUltimoIGPM(dia, mes, ano), EKorva);
        // Storing has to raise as well, not just return false or save a zero. The stub still gives
        // the same bad reply, so a new fetch meets the same fault.
        EXPECT_THROW(DMClient2->Gravar_IGPM_BancoCentral(TBC_IGPM_SGS::GetInstance()), EKorva);
    }
    // The list covers the months named in the cases: 3 where the date is good, and 13, 2 and 0
    // where it is not.
    EXPECT_EQ(value("select count(*) from IGPM where ANO = 2026 and MES in (0, 2, 3, 13)").toInt(), 0);
}

TEST_F(IgpmTest, OneInstanceAndTheConstructorRefuses)
{
    EXPECT_EQ(TBC_IGPM_SGS::GetInstance(), TBC_IGPM_SGS::GetInstance());
    try {
        // The constructor throws, so the line after it is reached only if a second instance could
        // be made.
        TBC_IGPM_SGS direto;
        ADD_FAILURE() << "constructed";
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Para obter uma instância de TBC_IGPM utilize TBC_IGPM.GetInstance !"));
    }
    // the program's index client, once installed, is this one
    TBC_IGPM::SetInstance(nullptr);
    // The held instance was cleared just before, so the next GetInstance has to obtain the client
    // that Instala set up.
    TBC_IGPM_SGS::Instala();
    EXPECT_EQ(TBC_IGPM::GetInstance(), TBC_IGPM_SGS::GetInstance());
    // Instance and factory are global to the program. Both are cleared so that later tests do not
    // inherit this client.
    TBC_IGPM::SetInstance(nullptr);
    TBC_IGPM::SetFabrica(nullptr);
}

TEST_F(IgpmTest, TheFetchedMonthIsStored)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    aponta(stub);
    // Makes sure the month is absent, so the first check below must answer false and the row found
    // later comes from this fetch.
    exec("delete from IGPM where ANO = 2026 and MES = 3");
    stub.responde(Resposta(Serie("0,45")));
    // The same question is asked before and after storing; the change from false to true shows
    // that it depends on the stored row.
    EXPECT_FALSE(DMClient2->Verifica_IGPM_Mes_Lancado(TBC_IGPM_SGS::GetInstance()));
    ASSERT_TRUE(DMClient2->Gravar_IGPM_BancoCentral(TBC_IGPM_SGS::GetInstance()));
    EXPECT_EQ(money("select INDICE_MES from IGPM where ANO = 2026 and MES = 3"), M("0.45"));
    // The date is put together from the day, month and year of the reply, not taken from the
    // clock.
    EXPECT_EQ(value("select DT_CAD_IGPM from IGPM where ANO = 2026 and MES = 3").toDate(), QDate(2026, 3, 1));
    EXPECT_TRUE(DMClient2->Verifica_IGPM_Mes_Lancado(TBC_IGPM_SGS::GetInstance()));
}

TEST(SoapCliente, TheEnvelopeEscapesItsValuesAndTheReplyIsRead)
{
    ChamadaSoap c;
    c.espacoNomes = "urn:teste";
    c.operacao = "enviar";
    // The value holds the characters that would break the markup: less-than, ampersand and double
    // quotes. Each must come out as an entity.
    c.argumentos = {{"texto", "a<b & \"c\"", "xsd:string"}};
    const QByteArray e = EnvelopeSoap(c);
    EXPECT_TRUE(e.contains("<ns1:texto>a&lt;b &amp; &quot;c&quot;</ns1:texto>")) << e.toStdString();
    // With RPC encoding the argument loses its ns1 prefix and gains an xsi:type attribute; without
    // it, as checked above, it is the other way round.
    c.codificacaoRpc = true;
    EXPECT_TRUE(EnvelopeSoap(c).contains("<texto xsi:type=\"xsd:string\">")) << EnvelopeSoap(c).toStdString();
    // Reading undoes the escaping done by Resposta, so the return text is again <x/>, and the
    // operation is named without its ns1 prefix.
    const RespostaSoap r = LerRespostaSoap(Resposta("<x/>"));
    EXPECT_EQ(r.operacao, QStringLiteral("getUltimoValorXMLResponse"));
    EXPECT_EQ(r.retorno, QStringLiteral("<x/>"));
    // Well-formed markup is not enough: the root must be a SOAP envelope.
    EXPECT_THROW(LerRespostaSoap("<html>erro</html>"), ESoapErro);
    EXPECT_THROW(LerRespostaSoap("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                 "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body/>"
                                 "</soapenv:Envelope>"),
                 ESoapErro);
}

TEST(SoapCliente, AReplyWithADoctypeOrAboveTheLimitIsRefusedAndNoEntityIsExpanded)
{
    // Turns the outcome into a text: the error message, or "lida" when the reply was read. An
    // accepted reply thus fails the comparison instead of passing unnoticed.
    const auto mensagem = [](const QByteArray& corpo) {
        try {
            LerRespostaSoap(corpo);
        } catch (const ESoapErro& e) {
            return e.message();
        }
        return QStringLiteral("lida");
    };
    // nested entities that would grow to 10^8 characters, and an external one
    QByteArray entidades = "<!ENTITY e0 \"xxxxxxxxxx\">";
    // Each entity repeats the one before it ten times. e0 has 10 characters, e1 has 100, and so on
    // up to e7 with 10^8, from a declaration of well under a thousand characters.
    for (int i = 1; i < 8; ++i)
        entidades += QStringLiteral("<!ENTITY e%1 \"%2\">").arg(i).arg(QStringLiteral("&e%1;").arg(i - 1).repeated(10)).toUtf8();
    const QByteArray resposta = Resposta("<x/>");
    // A DOCTYPE belongs after the XML declaration and before the root element, so the reply is cut
    // where the envelope starts.
    const qsizetype corpo = resposta.indexOf("<soapenv:Envelope");
    // The return text is replaced by a reference to e7, so a parser that expanded entities would
    // have to build the whole text.
    const QByteArray aninhadas = resposta.left(corpo) + "<!DOCTYPE soapenv:Envelope [" + entidades + "]>"
                                 + resposta.mid(corpo).replace("&lt;x/&gt;", "&e7;");
    const QByteArray externa = resposta.left(corpo) + "<!DOCTYPE x SYSTEM \"file:///etc/passwd\">" + resposta.mid(corpo);
    // Both must give the DOCTYPE message, which shows that the declaration itself is refused,
    // whether its entities are internal or it points to an external file.
    for (const QByteArray& r : {aninhadas, externa})
        EXPECT_EQ(mensagem(r), QStringLiteral("Resposta do serviço recusada: declaração DOCTYPE não é aceita."));
    // an entity no DOCTYPE declares is no envelope
    EXPECT_EQ(mensagem(QByteArray(resposta).replace("&lt;x/&gt;", "&e7;")), QStringLiteral("Resposta do serviço não é um envelope SOAP."));

    // the size limit: a reply of exactly the limit is read, one byte more is refused
    QByteArray noLimite = resposta + QByteArray(TamanhoMaximoRespostaSoap - resposta.size(), ' ');
    // The padding is blanks after the closing tag, which XML allows, so the content stays valid
    // and only the length is tested.
    EXPECT_EQ(LerRespostaSoap(noLimite).retorno, QStringLiteral("<x/>"));
    noLimite.append(' ');
    EXPECT_EQ(mensagem(noLimite), QStringLiteral("Resposta do serviço recusada: texto de %1 bytes excede o limite de %2 bytes.")
                                      .arg(TamanhoMaximoRespostaSoap + 1)
                                      .arg(TamanhoMaximoRespostaSoap));
}

TEST(SoapCliente, TheSeriesDocumentOfTheReplyFollowsTheSameRule)
{
    // Gives either value and date as one text or the error message, so accepted and refused
    // documents are compared in the same way.
    const auto le = [](const QString& xml) {
        int dia = 0, mes = 0, ano = 0;
        try {
            const double valor = TBC_IGPM_SGS::LerUltimoIGPM(xml, dia, mes, ano);
            return QString::number(valor) + QStringLiteral(" %1/%2/%3").arg(dia).arg(mes).arg(ano);
        } catch (const EKorva& e) {
            return e.message();
        }
    };
    const QString serie = Serie("0,45");
    EXPECT_EQ(le(serie), QStringLiteral("0.45 1/3/2026"));
    const qsizetype raiz = serie.indexOf(QStringLiteral("<resposta"));
    // The entity stands for 0,45, a perfectly readable value. If it were expanded, the result
    // would be the normal 0.45 1/3/2026, so only the refusal shows that it was not.
    const QString comEntidade = serie.left(raiz) + QStringLiteral("<!DOCTYPE resposta [<!ENTITY v \"0,45\">]>")
                                + serie.mid(raiz).replace(QStringLiteral("0,45"), QStringLiteral("&v;"));
    // The inner document is parsed apart from the envelope, so it needs its own DOCTYPE check, and
    // its message names the central bank's reply.
    EXPECT_EQ(le(comEntidade), QStringLiteral("A resposta do Banco Central foi recusada: declaração DOCTYPE não é aceita."));
    // the limit counts the document's UTF-8 bytes
    QString noLimite = serie + QString(TamanhoMaximoRespostaSoap - serie.toUtf8().size(), QLatin1Char(' '));
    EXPECT_EQ(le(noLimite), QStringLiteral("0.45 1/3/2026"));
    // A blank is one byte in UTF-8, so this puts the document exactly one byte over the limit.
    noLimite += QLatin1Char(' ');
    EXPECT_EQ(le(noLimite), QStringLiteral("A resposta do Banco Central foi recusada: texto de %1 bytes excede o limite de %2 bytes.")
                                .arg(TamanhoMaximoRespostaSoap + 1)
                                .arg(TamanhoMaximoRespostaSoap));
}
