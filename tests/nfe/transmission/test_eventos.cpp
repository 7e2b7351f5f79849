// Number voiding, the situation query and the events (cancellation and correction letters)
// against the tests' HTTPS server on 127.0.0.1, which checks every message against its
// schema: the requests, their signatures, the replies attached to the loaded notes and the
// files written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <zlib.h>

#include "nfe/model/Auxiliar.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "platform/Clock.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/nfe/model/EsquemaXml.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/FusoDoSistema.h"
#include "tests/support/HttpsStub.h"
#include "tests/nfe/transmission/ApoioTeste.h"
#include "tests/nfe/transmission/ConexaoTeste.h"

namespace test_eventos {

// Defined before Wsdl, which is built from it: constants at namespace scope are initialised in the
// order they are written in one translation unit, so moving this line below the next would build
// Wsdl from an unconstructed string.
const QString Ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString Wsdl = Ns + QStringLiteral("/wsdl/");
// 25 characters, above the minimum of 15 that the voiding setter enforces and that the later tests
// probe at 14 and 15. It has no accent or markup character, so it can be compared as plain text
// inside the XML and put into patterns unescaped.
const QString Justificativa = QStringLiteral("Numeracao pulada por erro");

using ApoioTeste::Le;
using ApoioTeste::Mensagem;

// Wraps a reply's content the way the services do. The result element's namespace ends in a
// made-up "X", and the replies of voiding, query, events and download all pass through here, so no
// test depends on the service name in that namespace. Both values go into one arg call, which
// substitutes them in a single pass: a percent sign inside the content is not taken for a place
// marker.
QByteArray Soap(const QString& conteudo)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
                           "soap-envelope\"><soap:Body><nfeResultMsg xmlns=\"%1\">%2</nfeResultMsg></soap:Body></soap:Envelope>")
                .arg(Wsdl + QStringLiteral("X"), conteudo))
        .toUtf8();
}

// The message inside the request's SOAP body.
QString Mensagem(const QByteArray& pedido)
{
    // Overload of ApoioTeste::Mensagem, which takes a callable and gives the text of the error
    // raised by it, empty when there is none. This one takes the bytes of a request, so the
    // argument's type decides which of the two a call reaches.
    const QString t = QString::fromUtf8(pedido);
    // The tag is searched without its closing bracket because it may carry attributes; the bracket
    // is looked for from there on. In "<nfeDadosMsg><a/></nfeDadosMsg>" a is 12 and f is 17, so
    // mid(13, 4) gives "<a/>".
    const qsizetype a = t.indexOf(QLatin1Char('>'), t.indexOf(QStringLiteral("<nfeDadosMsg")));
    const qsizetype f = t.indexOf(QStringLiteral("</nfeDadosMsg>"));
    // When the opening tag is absent the inner search gives -1, and the bracket search then starts
    // at the last character and may still find one. The test on f covers that case, so a request
    // with neither tag gives an empty string rather than a slice of the envelope.
    return a < 0 || f < 0 ? QString() : t.mid(a + 1, f - a - 1);
}

using ApoioTeste::ErroXmlSec;

// The answer describes one fixed range: year 18, model 55, series 1, numbers 100 to 105, for the
// issuer of the tests. A test that wants it accepted must ask for exactly that range; the tests of
// foreign answers start from this text and replace one element, so the spelling of the tags here
// is part of their input.
QString RetInut(int cStat, const QString& xMotivo)
{
    return QStringLiteral("<retInutNFe versao=\"4.00\" xmlns=\"%1\"><infInut><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>35</cUF><ano>18</ano><CNPJ>%4</CNPJ><mod>55</mod>"
                          "<serie>1</serie><nNFIni>100</nNFIni><nNFFin>105</nNFFin><dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto>"
                          "<nProt>135180000000001</nProt></infInut></retInutNFe>")
        .arg(Ns)
        .arg(cStat)
        .arg(xMotivo, DocumentoBase::CNPJEmitente);
}

// The protocol declares no namespace since it is placed inside RetSit, whose root declares the
// default one. Values go in by marker number and not by position: nProt is %4 although it stands
// before the digest, %3. The reason text stays "Autorizado" whatever cStat is given. The digest is
// the caller's, so a test can pass the loaded note's own or a wrong one.
QString ProtNFe(const QString& chave, int cStat, const QString& digVal, const QString& nProt = QStringLiteral("135180000000010"))
{
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%1</chNFe>"
                          "<dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto><nProt>%4</nProt><digVal>%3</digVal><cStat>%2</cStat>"
                          "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>")
        .arg(chave)
        .arg(cStat)
        .arg(digVal, nProt);
}

// Carries two different protocols. The one inside detEvento is fixed at 135180000000010, the
// default of ProtNFe, and names the authorisation being cancelled; the one in retEvento is the
// caller's and belongs to the event itself. The query test relies on telling them apart. The time
// given serves both as the moment of the event and as that of its registration.
QString ProcEventoCanc(const QString& chave, const QString& nProt, const QString& dh)
{
    return QStringLiteral("<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111%101\"><cOrgao>35</cOrgao>"
                          "<tpAmb>1</tpAmb><CNPJ>%4</CNPJ><chNFe>%1</chNFe><dhEvento>%3</dhEvento><tpEvento>110111</tpEvento>"
                          "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                          "<descEvento>Cancelamento</descEvento><nProt>135180000000010</nProt><xJust>%5</xJust></detEvento>"
                          "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP</verAplic>"
                          "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>%1</chNFe>"
                          "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>%3</dhRegEvento><nProt>%2</nProt>"
                          "</infEvento></retEvento></procEventoNFe>")
        .arg(chave, nProt, dh, DocumentoBase::CNPJEmitente, Justificativa);
}

// The status goes into both places marked %2, so the reason of a 656 reads "Situacao 656". The
// inner content is substituted last, after the other markers are gone, and is therefore copied as
// it is. An empty content gives an answer with neither protocol nor events, which is how a refused
// or unknown query looks here.
QString RetSit(int cStat, const QString& miolo)
{
    return QStringLiteral("<retConsSitNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<cStat>%2</cStat><xMotivo>Situacao %2</xMotivo><cUF>35</cUF><dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto>"
                          "%3</retConsSitNFe>")
        .arg(Ns)
        .arg(cStat)
        .arg(miolo);
}

// One retEvento entry per (key, cStat), in order, inside a retEnvEvento of status 128.
QString RetEnvEvento(const QList<std::pair<QString, int>>& entradas, int cStat = 128)
{
    // Entries are numbered from 1 and the number closes the protocol: the first gets
    // 135180000001001, the second 135180000001002. The event type is that of a correction letter
    // and the sequence is 1 throughout, so callers answering a cancellation replace 110110 by
    // 110111, and a batch with other sequences needs its own text.
    QString r;
    int n = 0;
    for (const auto& [chave, st] : entradas)
        r += QStringLiteral("<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
                            "<cStat>%1</cStat><xMotivo>Motivo %1</xMotivo><chNFe>%2</chNFe><tpEvento>110110</tpEvento>"
                            "<nSeqEvento>1</nSeqEvento><dhRegEvento>2018-03-25T13:20:00-03:00</dhRegEvento>"
                            "<nProt>13518000000100%3</nProt></infEvento></retEvento>")
                 .arg(st)
                 .arg(chave)
                 .arg(++n);
    // The status of the batch and those of its events are separate: 128 says the batch was
    // processed even when an entry inside was refused. With an empty list and another status the
    // result is a batch refused as a whole, as the cancellation test uses with 489.
    return QStringLiteral("<retEnvEvento versao=\"1.00\" xmlns=\"%1\"><idLote>42</idLote><tpAmb>1</tpAmb><verAplic>SP</verAplic>"
                          "<cOrgao>35</cOrgao><cStat>%2</cStat><xMotivo>Lote de evento processado</xMotivo>%3</retEnvEvento>")
        .arg(Ns)
        .arg(cStat)
        .arg(r);
}

// Gives the tests a configured component with one folder for each kind of document, so that where
// a file landed can be checked as well as its name. Tests that talk to a server create the stub
// first, check its port, and then hand it to Parametros; those that only write or read XML need no
// stub.
class Eventos : public ConexaoTeste::ServicosNFe {
protected:
    void SetUp() override
    {
        ServicosNFe::SetUp();
        // A fatal assertion in the base's SetUp leaves only that function, so the failure has to
        // be asked for here. Without this return the configuration below would go on with a
        // component that may not have been prepared.
        if (HasFatalFailure())
            return;
        TConfiguracoesNFe& c = nfe.Configuracoes();
        // The state chosen here selects the [NFe_SP_P] and [NFCe_SP_P] sections that Parametros
        // writes; with another state those addresses would not be the ones looked up.
        c.WebServices().SetUF(QStringLiteral("SP"));
        c.Arquivos().PathNFe = pasta.filePath(QStringLiteral("nfe"));
        c.Arquivos().PathInu = pasta.filePath(QStringLiteral("inu"));
        c.Arquivos().PathEvento = pasta.filePath(QStringLiteral("evento"));
        // The tests read back requests, replies and proofs from disk, so saving has to be on; the
        // checks that a file is absent would also mean nothing if nothing were ever written.
        c.Geral().Salvar = true;
    }
    // Points the services at the stub, with a different path for every authority and model. The
    // path in the stub's log therefore shows which section the component picked: the same
    // RecepcaoEvento_1.00 key leads to SP, AN, SVCAN or NFCe. The list is assigned, not appended
    // to, so a call drops earlier addresses. The stub must already have its port, since the
    // addresses are built from it.
    void Parametros(const HttpsStub& stub)
    {
        nfe.Configuracoes().WebServices().Params = {
            QStringLiteral("[NFe_SP_P]"),
            QStringLiteral("NfeInutilizacao_4.00=") + stub.url(QStringLiteral("/ws/NFeInutilizacao4")),
            QStringLiteral("NfeConsultaProtocolo_4.00=") + stub.url(QStringLiteral("/ws/NFeConsultaProtocolo4")),
            QStringLiteral("RecepcaoEvento_1.00=") + stub.url(QStringLiteral("/ws/SP/RecepcaoEvento4")),
            QStringLiteral("EventoEPEC_4.00=") + stub.url(QStringLiteral("/ws/SP/EPEC")),
            QStringLiteral("[NFe_AN_P]"),
            QStringLiteral("RecepcaoEvento_1.00=") + stub.url(QStringLiteral("/ws/AN/RecepcaoEvento4")),
            QStringLiteral("[NFe_SVC-AN_P]"),
            QStringLiteral("RecepcaoEvento_1.00=") + stub.url(QStringLiteral("/ws/SVCAN/RecepcaoEvento4")),
            QStringLiteral("[NFCe_SP_P]"),
            QStringLiteral("EventoEPEC_4.00=") + stub.url(QStringLiteral("/ws/NFCe/EPEC")),
            QStringLiteral("RecepcaoEvento_1.00=") + stub.url(QStringLiteral("/ws/NFCe/RecepcaoEvento4")),
            QStringLiteral("URL-QRCode=https://sp/qrcode"),
            QStringLiteral("URL-ConsultaNFCe=https://sp/consulta"),
        };
    }
    // Gives bare file names from a folder and all its subfolders, sorted, so that two calls can be
    // compared directly and tests need not know the subfolder layout. The same name in two
    // subfolders appears twice. A folder that does not exist gives an empty list, which lets a
    // test ask before anything was saved.
    QStringList Arquivos(const QString& sub) const
    {
        QStringList r;
        QDir raiz(pasta.filePath(sub));
        for (const QFileInfo& f : raiz.entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            r << f.fileName();
        // Held in a std::function because a lambda cannot call itself by its own name. It lists
        // the files of the subfolders and leaves out those of the folder it is given, which the
        // loop above has already taken for the root; otherwise they would be counted twice.
        std::function<void(const QDir&)> desce = [&](const QDir& d) {
            for (const QFileInfo& f : d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QDir s(f.absoluteFilePath());
                for (const QFileInfo& a : s.entryInfoList(QDir::Files))
                    r << a.fileName();
                desce(s);
            }
        };
        desce(raiz);
        r.sort();
        return r;
    }
    // Finds where a file was saved when only its name is known. A folder is tested before its
    // subfolders, so the match nearest the root comes first. When there is none the path is empty,
    // and a following Le has nothing to show.
    QString Caminho(const QString& sub, const QString& nome) const
    {
        QStringList achados;
        std::function<void(const QDir&)> desce = [&](const QDir& d) {
            if (d.exists(nome))
                achados << d.filePath(nome);
            for (const QFileInfo& f : d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
                desce(QDir(f.absoluteFilePath()));
        };
        desce(QDir(pasta.filePath(sub)));
        return achados.value(0);
    }
};

// ==== Voiding

TEST_F(Eventos, TheVoidingRequestItsIdentifierAndItsChecks)
{
    // Three ways of giving the same data must lead to one identifier: a year of four digits, one
    // of two, and a CNPJ with punctuation, whose digits are those of the tests' issuer.
    struct Caso {
        int ano;
        QString cnpj;
    } casos[] = {{2018, DocumentoBase::CNPJEmitente}, {18, DocumentoBase::CNPJEmitente}, {2018, QStringLiteral("11.222.333/0001-81")}};
    for (const Caso& c : casos) {
        TinutNFe m;
        m.tpAmb = taProducao;
        m.cUF = 35;
        m.ano = c.ano;
        m.CNPJ = c.cnpj;
        m.modelo = 55;
        m.serie = 1;
        m.nNFIni = 100;
        m.nNFFin = 105;
        m.xJust = Justificativa;
        m.Versao = QStringLiteral("4.00");
        EXPECT_TRUE(m.GerarXML()) << m.Gerador.ListaDeAlertas.join('\n').toStdString();
        // The identifier is "ID", state 35, year 18, the 14 digits of the CNPJ, model 55, series
        // 001 and the two numbers padded to nine digits: 2 + 2 + 2 + 14 + 2 + 3 + 9 + 9 = 43. An
        // unpadded series or number would change the length and shift what follows it.
        EXPECT_EQ(m.ID, QStringLiteral("ID3518") + DocumentoBase::CNPJEmitente + QStringLiteral("55001000000100000000105"));
        EXPECT_EQ(m.ID.size(), 43);
        // Writing the request also normalises the object: a year given as 2018 reads 18
        // afterwards. Code that keeps the object after GerarXML must not expect the four digits
        // back.
        EXPECT_EQ(m.ano, 18);
        EXPECT_TRUE(m.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<ano>18</ano><CNPJ>") + DocumentoBase::CNPJEmitente));
        // The file name is the identifier without its first two letters, hence mid(2). The proof
        // of the voiding is named from the same digits, with another ending.
        EXPECT_EQ(m.ObterNomeArquivo(), m.ID.mid(2) + QStringLiteral("-ped-inu.xml"));
    }

    // The range backwards is alerted but written.
    TinutNFe m;
    m.cUF = 35;
    m.ano = 18;
    m.CNPJ = DocumentoBase::CNPJEmitente;
    m.modelo = 55;
    m.serie = 1;
    m.nNFIni = 105;
    m.nNFFin = 100;
    m.xJust = Justificativa;
    // GerarXML tells its alerts through the return value and keeps the texts in the writer's list.
    // It does not raise; it is the sending, tested further down, that turns alerts into a refusal.
    EXPECT_FALSE(m.GerarXML());
    EXPECT_TRUE(m.Gerador.ListaDeAlertas.join('\n').contains(QStringLiteral("O numero final não pode ser menor que o inicial")));

    // The justification: 14 characters after trimming are refused, 15 pass.
    TNFeInutilizacao& s = nfe.WebServices().Inutilizacao();
    // The text is 18 characters long with its blanks, so a check made before trimming would let it
    // pass. The length that counts is that of the trimmed text, 14.
    EXPECT_EQ(Mensagem([&] { s.SetJustificativa(QStringLiteral("  12345678901234  ")); }),
              QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres"));
    // Blanks alone are told as a missing justification and not as a short one, so the emptiness
    // test on the trimmed text has to come before the length test.
    EXPECT_EQ(Mensagem([&] { s.SetJustificativa(QStringLiteral("   ")); }),
              QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
    EXPECT_EQ(Mensagem([&] { s.SetJustificativa(QStringLiteral(" 123456789012345 ")); }), QString());
    EXPECT_EQ(s.Justificativa(), QStringLiteral("123456789012345"));
    // The last digit is 0 where the issuer's CNPJ has 1, so the check digits do not match. No
    // server exists in this test: the error must come from the component's own check, before any
    // connection is tried.
    EXPECT_EQ(Mensagem([&] { nfe.Inutilizar(QStringLiteral("11222333000180"), Justificativa, 18, 1, 1, 2); }),
              QStringLiteral("CNPJ: 11222333000180, inválido."));
}

TEST_F(Eventos, VoidingSignsSendsAndFilesTheAnswer)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    TNFeInutilizacao& s = nfe.WebServices().Inutilizacao();

    // The order of the cases matters. The acceptance runs first and leaves its proof on disk, and
    // the refusal of the same range then runs against that existing file. The other way round, the
    // second round would not show whether a refusal overwrites a proof.
    struct Caso {
        int cStat;
        bool sucesso;
    } casos[] = {{102, true}, {563, false}};
    // The stub numbers requests and schema results from 1, while its log is a list counted from 0:
    // the first request is pedido(1) and log().value(0).
    int pedido = 0;
    for (const Caso& c : casos) {
        stub.responde(Soap(RetInut(c.cStat, QStringLiteral("Motivo"))));
        const QString erro = Mensagem([&] { nfe.Inutilizar(DocumentoBase::CNPJEmitente, Justificativa, 2018, 1, 100, 105); });
        ++pedido;
        EXPECT_EQ(erro.isEmpty(), c.sucesso) << c.cStat << erro.toStdString();
        // The server's verdict on the request it received. It is checked apart from the answer, as
        // the stub sends the prepared reply whatever the request was like, and a malformed one
        // could otherwise go unnoticed behind a 102.
        EXPECT_EQ(stub.esquema(pedido), QStringLiteral("ok")) << c.cStat;
        const QString msg = Mensagem(stub.pedido(pedido));
        // The signature is verified over infInut in the text taken from the wire, so a change made
        // to the message between signing and sending would show here, which a check on the
        // object's own XML would miss.
        EXPECT_EQ(ErroXmlSec(msg, QStringLiteral("infInut")), QString()) << c.cStat;
        EXPECT_EQ(s.cStat(), c.cStat);
        EXPECT_EQ(s.Protocolo, QStringLiteral("135180000000001"));
        const QString nome = s.ID.mid(2) + QStringLiteral("-procInutNFe.xml");
        EXPECT_TRUE(s.NomeArquivo.endsWith(nome)) << s.NomeArquivo.toStdString();
        // Read in both rounds from the path the service reports. In the second round the path is
        // the same, as it comes from the range, and the content must still be that of the first.
        const QString proc = Le(s.NomeArquivo);
        ASSERT_FALSE(proc.isEmpty()) << s.NomeArquivo.toStdString();
        EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procInutNFe_v4.00.xsd"), proc), QStringList()) << c.cStat;
        // The stored proof of the disablement (102) stays when the same range is refused later.
        EXPECT_TRUE(proc.contains(QStringLiteral("<cStat>102</cStat>"))) << c.cStat;
        EXPECT_FALSE(proc.contains(QStringLiteral("<cStat>563</cStat>"))) << c.cStat;
        // The document in memory follows the latest answer, 563 in the second round, while the
        // file keeps the 102. Code that needs the proof has to read the file; code that needs the
        // last answer uses this property.
        EXPECT_TRUE(s.XML_ProcInutNFe().contains(QStringLiteral("<cStat>") + QString::number(c.cStat) + QStringLiteral("</cStat>")));
    }
    // A log line holds the method, the path and the SOAP action in quotes. The action is built
    // from the service's own name, so the check covers the address and the operation at once.
    EXPECT_TRUE(stub.log().value(0).startsWith(QStringLiteral("POST /ws/NFeInutilizacao4 \"%1NFeInutilizacao4/nfeInutilizacaoNF\"").arg(Wsdl)));
    EXPECT_TRUE(Arquivos(QStringLiteral("inu")).contains(s.ID.mid(2) + QStringLiteral("-ped-inu.xml")));

    // A request with alerts (the range backwards, a CNPJ cut short by the writer's check) is
    // refused with its alerts before anything is sent.
    stub.responde(Soap(RetInut(102, QStringLiteral("Inutilizado"))));
    // The reply queued just above would be an acceptance, so if the request did get out the call
    // would not fail as expected. That and the unchanged count of 2 show that it stopped on this
    // side.
    const QString recusa = Mensagem([&] { nfe.Inutilizar(DocumentoBase::CNPJEmitente, Justificativa, 2018, 1, 105, 100); });
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Falha na validação dos dados da inutilização:\r\n"))) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("O numero final não pode ser menor que o inicial"))) << recusa.toStdString();
    EXPECT_EQ(stub.pedidos(), 2);
    // The same component serves a valid range right after the refusal, so alerts and state of the
    // refused request must not linger. The acceptance queued earlier is still waiting, as the
    // refused call never took it.
    EXPECT_EQ(Mensagem([&] { nfe.Inutilizar(DocumentoBase::CNPJEmitente, Justificativa, 2018, 1, 100, 105); }), QString());
    EXPECT_EQ(stub.pedidos(), 3);

    // A stored request reads back with its reply.
    TinutNFe lido;
    // The text is a procInutNFe, so one reading has to fill both halves: the request with its
    // range, justification and signature, and the reply in RetInutNFe. It comes from the third
    // request, whose answer was again 102.
    EXPECT_TRUE(lido.LerXMLFromString(s.XML_ProcInutNFe()));
    EXPECT_EQ(lido.ID, s.ID);
    EXPECT_EQ(lido.nNFIni, 100);
    EXPECT_EQ(lido.xJust, Justificativa);
    EXPECT_FALSE(lido.signature.DigestValue.isEmpty());
    EXPECT_EQ(lido.RetInutNFe.cStat, 102);
    EXPECT_EQ(lido.RetInutNFe.nProt, QStringLiteral("135180000000001"));
}

// A disablement answer belongs to the range asked: a 102 that names another CNPJ, year,
// model, series or range does not void the numbers asked, and is not told as done nor filed
// as their proof.
TEST_F(Eventos, AVoidingAnswerForAnotherRangeIsNotToldAsDone)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    TNFeInutilizacao& s = nfe.WebServices().Inutilizacao();
    const QString certo = RetInut(102, QStringLiteral("Inutilizacao de numero homologado"));
    // Each case replaces one element of an otherwise correct acceptance. A comparison that left
    // out one of the fields would let exactly that case through, and the case's name in the
    // failure tells which.
    struct Caso {
        QString nome, de, para;
    } casos[] = {
        {QStringLiteral("outra faixa inicial"), QStringLiteral("<nNFIni>100</nNFIni>"), QStringLiteral("<nNFIni>101</nNFIni>")},
        {QStringLiteral("outra faixa final"), QStringLiteral("<nNFFin>105</nNFFin>"), QStringLiteral("<nNFFin>200</nNFFin>")},
        {QStringLiteral("outra serie"), QStringLiteral("<serie>1</serie>"), QStringLiteral("<serie>2</serie>")},
        {QStringLiteral("outro ano"), QStringLiteral("<ano>18</ano>"), QStringLiteral("<ano>17</ano>")},
        {QStringLiteral("outro modelo"), QStringLiteral("<mod>55</mod>"), QStringLiteral("<mod>65</mod>")},
        {QStringLiteral("outro CNPJ"), DocumentoBase::CNPJEmitente, QStringLiteral("11444777000161")},
    };
    for (const Caso& c : casos) {
        QString resposta = certo;
        // Without this check a tag written differently in RetInut would make the replacement do
        // nothing, and the case would send the correct answer under the name of a wrong one.
        ASSERT_TRUE(resposta.contains(c.de)) << c.nome.toStdString();
        resposta.replace(c.de, c.para);
        stub.responde(Soap(resposta));
        const QString erro = Mensagem([&] { nfe.Inutilizar(DocumentoBase::CNPJEmitente, Justificativa, 2018, 1, 100, 105); });
        EXPECT_FALSE(erro.isEmpty()) << c.nome.toStdString();
        // The folder is not emptied between cases, so this also covers the earlier ones. The only
        // acceptance for the right range comes later in the test, for the same reason: from then
        // on a proof exists.
        EXPECT_TRUE(Arquivos(QStringLiteral("inu")).filter(QStringLiteral("-procInutNFe.xml")).isEmpty()) << c.nome.toStdString();
        EXPECT_TRUE(s.XML_ProcInutNFe().isEmpty()) << c.nome.toStdString();
    }
    // A refusal that names no range (or another) keeps the authority's reason and files nothing.
    for (const QString& r : {QStringLiteral("<retInutNFe versao=\"4.00\" xmlns=\"%1\"><infInut><tpAmb>1</tpAmb><verAplic>SP</verAplic>"
                                            "<cStat>563</cStat><xMotivo>Rejeicao: Ja existe pedido de inutilizacao com a mesma "
                                            "faixa</xMotivo><cUF>35</cUF></infInut></retInutNFe>").arg(Ns),
                             QString(RetInut(563, QStringLiteral("Rejeicao: Ja existe pedido de inutilizacao com a mesma faixa")))
                                 .replace(QStringLiteral("<nNFIni>100</nNFIni>"), QStringLiteral("<nNFIni>101</nNFIni>"))}) {
        stub.responde(Soap(r));
        // The mismatch is held against acceptances only. The first refusal carries no range and
        // the second a different first number, yet the text expected is the authority's own;
        // comparing the range before looking at the status would hide why the request was refused.
        EXPECT_EQ(Mensagem([&] { nfe.Inutilizar(DocumentoBase::CNPJEmitente, Justificativa, 2018, 1, 100, 105); }),
                  QStringLiteral("Rejeicao: Ja existe pedido de inutilizacao com a mesma faixa"));
        EXPECT_TRUE(Arquivos(QStringLiteral("inu")).filter(QStringLiteral("-procInutNFe.xml")).isEmpty());
    }
    // The answer for the range asked is taken; one whose tags this reader does not know (all
    // under a namespace prefix) has no status and is told as a failure, never as done.
    stub.responde(Soap(certo));
    EXPECT_EQ(Mensagem([&] { nfe.Inutilizar(DocumentoBase::CNPJEmitente, Justificativa, 2018, 1, 100, 105); }), QString());
    EXPECT_EQ(s.cStat(), 102);
    EXPECT_EQ(s.Protocolo, QStringLiteral("135180000000001"));
    QString prefixado = certo;
    // The first replacement also hits closing tags and turns "</cStat>" into "<ns2:/cStat>"; the
    // second puts the slash back in front, giving "</ns2:cStat>". In the other order the second
    // would find nothing to mend and the text would not be well-formed.
    prefixado.replace(QStringLiteral("<"), QStringLiteral("<ns2:")).replace(QStringLiteral("<ns2:/"), QStringLiteral("</ns2:"));
    // Declares the prefix with the same address. The document is then equivalent to the original
    // for a reader that understands namespaces, so what is tested is the tag names and not a
    // broken text.
    prefixado.replace(QStringLiteral("xmlns="), QStringLiteral("xmlns:ns2="));
    for (const QString& r : {prefixado, QStringLiteral("<retInutNFe versao=\"4.00\" xmlns=\"%1\"><infInut><tpAmb>1</tpAmb></infInut></retInutNFe>").arg(Ns)}) {
        stub.responde(Soap(r));
        // A document with no readable cStat gets a message of its own. The 102 of the previous
        // call is still in the service when these replies arrive, so an unread status that kept
        // the old value would be told as a success.
        EXPECT_EQ(Mensagem([&] { nfe.Inutilizar(DocumentoBase::CNPJEmitente, Justificativa, 2018, 1, 100, 105); }),
                  QStringLiteral("Resposta da inutilização sem status (cStat): nenhuma numeração foi inutilizada."))
            << r.toStdString();
    }
}

// What the transport brings back broken (an empty body, a body cut short, an HTML page of
// the server, an HTTP error with the right answer inside) never voids the range.
TEST_F(Eventos, ABrokenVoidingReplyIsAFailure)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    TNFeInutilizacao& s = nfe.WebServices().Inutilizacao();
    const QByteArray certo = Soap(RetInut(102, QStringLiteral("Inutilizado")));
    // The cases fail at different depths. The cut body still contains a whole <cStat>102</cStat>,
    // as it ends just before <nProt>, so a reader that only searches for tags would accept it. In
    // the last one the body is complete and correct and only the HTTP status, 500, speaks against
    // it.
    struct Caso {
        const char* nome;
        QByteArray corpo;
        int status;
    } casos[] = {
        {"vazio", QByteArray(), 200},
        {"cortado", certo.left(certo.indexOf("<nProt>")), 200},
        {"pagina", QByteArray("<html><body>Service Unavailable</body></html>"), 200},
        {"erro HTTP", certo, 500},
    };
    for (const Caso& c : casos) {
        stub.responde(c.corpo, c.status);
        const QString erro = Mensagem([&] { nfe.Inutilizar(DocumentoBase::CNPJEmitente, Justificativa, 2018, 1, 100, 105); });
        EXPECT_FALSE(erro.isEmpty()) << c.nome;
        // No acceptance is received in this test, so a 102 here could come only from one of the
        // broken bodies.
        EXPECT_NE(s.cStat(), 102) << c.nome;
        EXPECT_TRUE(Arquivos(QStringLiteral("inu")).filter(QStringLiteral("-procInutNFe.xml")).isEmpty()) << c.nome;
    }
}

// With the component's log taking the messages (nothing is raised), the answer of the
// disablement is still told by its result: a refusal is false, the voided range true.
TEST_F(Eventos, AVoidingRefusedWithAHandledLogAnswersFalse)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    QStringList log;
    // Setting tratado tells the component that the message has been dealt with, and it then raises
    // no error. From that point the return value is all a caller has to learn the outcome.
    nfe.OnGerarLog = [&](const QString& l, bool& tratado) {
        log << l;
        tratado = true;
    };
    struct Caso {
        int cStat;
        bool feito;
    } casos[] = {{563, false}, {241, false}, {102, true}};
    for (const Caso& c : casos) {
        stub.responde(Soap(RetInut(c.cStat, QStringLiteral("Motivo %1").arg(c.cStat))));
        // Starts as the opposite of what is expected. If the call left before assigning, the
        // variable would keep the wrong value and the case would fail instead of passing by
        // chance.
        bool ok = !c.feito;
        EXPECT_EQ(Mensagem([&] { ok = nfe.Inutilizar(DocumentoBase::CNPJEmitente, Justificativa, 2018, 1, 100, 105); }), QString());
        EXPECT_EQ(ok, c.feito) << c.cStat;
    }
    // The handler receives the text with "ERRO: " in front, while the error raised when nobody
    // handles the log, in the test of the foreign answers, is the reason alone.
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("ERRO: Motivo 563"))) << log.join('\n').toStdString();
}

// Every request at the edges of its fields passes the authority's schema: a year before
// 2010 (two digits), series 0 and 999, numbers 1 and 999999999, a justification with
// accents, line breaks and markup characters.
TEST_F(Eventos, VoidingRequestsAtTheirEdgesPassTheSchema)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    // Numbers reach nine digits, 999999999, and the one-digit year 9 has to come out as two digits
    // to fit the schema. The last justification holds a line break, an ampersand and angle
    // brackets, which must be folded or escaped before they reach the XML.
    struct Caso {
        int ano, serie, ini, fin;
        QString just;
    } casos[] = {
        {2005, 0, 1, 1, Justificativa},
        {9, 999, 999999998, 999999999, Justificativa},
        {2018, 1, 100, 105, QStringLiteral("Numeração pulada\r\npor erro & <falha> do sistema")},
    };
    int n = 0;
    for (const Caso& c : casos) {
        // A refusal serves all the cases. RetInut describes the range 100 to 105 only, so an
        // acceptance would not match the other ranges; what is examined here is the request and
        // not the outcome.
        stub.responde(Soap(RetInut(563, QStringLiteral("Duplicidade"))));
        // The raised refusal is caught by Mensagem and dropped on purpose.
        Mensagem([&] { nfe.Inutilizar(DocumentoBase::CNPJEmitente, c.just, c.ano, c.serie, c.ini, c.fin); });
        // The count is a fatal check because the next line reads the verdict of request n: had the
        // component stopped the request by itself, there would be none to read.
        ASSERT_EQ(stub.pedidos(), ++n) << c.ano;
        EXPECT_EQ(stub.esquema(n), QStringLiteral("ok")) << c.ano << " " << Mensagem(stub.pedido(n)).toStdString();
    }
}

// ==== Situation query

TEST_F(Eventos, TheQueryAttachesItsAnswerToTheLoadedNote)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    NotaFiscal& nota = Nota(1);
    // Key and digest are copied as values at the start. The key is still used after the query by
    // key at the end, when the list of notes no longer holds the note.
    const QString chave = nota.NumID();
    // The protocol sent by the stub has to carry the loaded note's own digest for the answer to be
    // taken; the case with "AAAA" further down shows what happens otherwise.
    const QString dig = nota.NFe.signature.DigestValue;
    TNFeConsulta& c = nfe.WebServices().Consulta();

    // 100: the protocol and the authorised XML.
    stub.responde(Soap(RetSit(100, ProtNFe(chave, 100, dig))));
    EXPECT_TRUE(nfe.Consultar());
    EXPECT_EQ(stub.esquema(1), QStringLiteral("ok"));
    EXPECT_EQ(c.Protocolo(), QStringLiteral("135180000000010"));
    EXPECT_EQ(nota.NFe.procNFe.nProt, QStringLiteral("135180000000010"));
    EXPECT_TRUE(nota.XMLOriginal().contains(QStringLiteral("<nfeProc"))) << nota.XMLOriginal().left(200).toStdString();
    // RetNFeDFe and its file belong to answers that bring events. A plain authorisation must leave
    // both empty, so that their presence later in the test can be put down to the events.
    EXPECT_TRUE(c.RetNFeDFe().isEmpty());
    EXPECT_FALSE(Arquivos(QStringLiteral("nfe")).join(' ').contains(QStringLiteral("-NFeDFe.xml")));

    // A refused query (656) says nothing of the note: the authorised note stays authorised.
    const QString autorizada = nota.XMLOriginal();
    stub.responde(Soap(RetSit(656, QString())));
    EXPECT_FALSE(nfe.Consultar());
    // The 656 is the status of the query and must not be written over the status of the note. Both
    // the parsed protocol and the XML text are compared, as they are kept separately and could
    // drift apart.
    EXPECT_EQ(nota.NFe.procNFe.cStat, 100);
    EXPECT_EQ(nota.NFe.procNFe.nProt, QStringLiteral("135180000000010"));
    EXPECT_EQ(nota.XMLOriginal(), autorizada);

    // 101 with two cancellation events: the last one wins; without the refresh only cStat.
    const QString eventos = ProcEventoCanc(chave, QStringLiteral("135180000000020"), QStringLiteral("2018-03-25T14:00:00-03:00")) +
                            ProcEventoCanc(chave, QStringLiteral("135180000000030"), QStringLiteral("2018-03-25T15:00:00-03:00"));
    const QString antes = nota.XMLOriginal();
    // The protocol of a cancelled note's answer is the one that authorised it.
    stub.responde(Soap(RetSit(101, ProtNFe(chave, 100, dig) + eventos)));
    // The refresh decides whether the text of the note is made again. With it off, the status in
    // procNFe moves to 101 while XMLOriginal stays as it was, so the two then disagree by design.
    nfe.Configuracoes().Geral().AtualizarXMLCancelado = false;
    EXPECT_TRUE(nfe.Consultar());
    // The service's Protocolo and the note's nProt mean different things after a cancellation: the
    // first is that of the latest event, 135180000000030, the second stays that of the
    // authorisation, 135180000000010.
    EXPECT_EQ(c.Protocolo(), QStringLiteral("135180000000030"));
    EXPECT_EQ(c.DhRecbto().toQDateTime().time(), QTime(15, 0, 0));
    ASSERT_EQ(c.procEventoNFe().size(), 2u);
    EXPECT_EQ(nota.NFe.procNFe.cStat, 101);
    EXPECT_EQ(nota.NFe.procNFe.nProt, QStringLiteral("135180000000010"));
    EXPECT_EQ(nota.XMLOriginal(), antes);

    // With the refresh the note's XML is made again with the protocol that authorised it (the
    // cancellation's protocol is the event's), and the events are filed.
    nfe.Configuracoes().Geral().AtualizarXMLCancelado = true;
    // The stub goes on giving the last prepared reply, so this is the same answer as before and
    // only the refresh has changed.
    EXPECT_TRUE(nfe.Consultar());
    EXPECT_EQ(c.Protocolo(), QStringLiteral("135180000000030"));
    EXPECT_EQ(nota.NFe.procNFe.nProt, QStringLiteral("135180000000010"));
    EXPECT_TRUE(nota.XMLOriginal().contains(QStringLiteral("<nfeProc")));
    EXPECT_TRUE(nota.XMLOriginal().contains(QStringLiteral("<nProt>135180000000010</nProt>")));
    // The rebuilt XML carries status 100, that of the protocol that authorised the note, although
    // the answer as a whole was 101. A document with the authorisation's number and the
    // cancellation's status would belong to neither.
    EXPECT_TRUE(nota.XMLOriginal().contains(QStringLiteral("<cStat>100</cStat>")));
    EXPECT_FALSE(nota.XMLOriginal().contains(QStringLiteral("135180000000030")));
    EXPECT_FALSE(c.RetNFeDFe().isEmpty());
    EXPECT_TRUE(Arquivos(QStringLiteral("nfe")).contains(chave + QStringLiteral("-NFeDFe.xml")))
        << Arquivos(QStringLiteral("nfe")).join(' ').toStdString();

    // A digest that differs.
    stub.responde(Soap(RetSit(100, ProtNFe(chave, 100, QStringLiteral("AAAA")))));
    // Only the end of the text is compared, so anything the component puts before it does not
    // matter. The key in the message is that of the loaded note.
    EXPECT_TRUE(Mensagem([&] { nfe.Consultar(); }).endsWith(QStringLiteral("DigestValue do documento ") + chave + QStringLiteral(" não confere.")));

    // A key that is none; an unknown note is not processed; an unloaded key changes nothing.
    EXPECT_EQ(Mensagem([&] { c.SetNFeChave(QStringLiteral("123")); }), QStringLiteral("Chave \"123\" inválida."));
    stub.responde(Soap(RetSit(217, QString())));
    EXPECT_FALSE(nfe.Consultar());
    // The key is given although its note was loaded. The inner expectation checks the result and
    // the outer one that nothing was raised: an unknown note is an answer, not an error.
    EXPECT_EQ(Mensagem([&] { EXPECT_FALSE(nfe.Consultar(chave)); }), QString());
    // Asking by key empties the list of notes, so callers lose what they had loaded. For that
    // reason nota is not read after this point.
    EXPECT_EQ(nfe.NotasFiscais().Count(), 0);
}

// The situation answer speaks of one key: an answer (its own chNFe, or its cancellation
// events) about another note does not change the note asked, nor gives it a protocol.
TEST_F(Eventos, AQueryAnswerAboutAnotherKeyLeavesTheNoteAsItWas)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    NotaFiscal& nota = Nota(1);
    const QString chave = nota.NumID();
    const QString dig = nota.NFe.signature.DigestValue;
    // A well-formed key with valid check digit for another note of the same issuer. It has to be
    // valid, or the answer might be refused for its shape and the comparison with the key asked
    // would go untested; the two assertions below make sure of both conditions.
    const QString outra = GerarChaveAcesso(35, TDateTime(QDateTime(QDate(2018, 3, 25), QTime(10, 0))), DocumentoBase::CNPJEmitente,
                                           1, 2, 1, 12345678);
    ASSERT_TRUE(ValidarChave(outra));
    ASSERT_NE(outra, chave);
    TNFeConsulta& c = nfe.WebServices().Consulta();
    stub.responde(Soap(RetSit(100, ProtNFe(chave, 100, dig))));
    // The note is authorised first, so that there is a state to lose. On a note without protocol,
    // an answer wrongly ignored and one wrongly applied would be harder to tell apart.
    ASSERT_TRUE(nfe.Consultar());
    const QString autorizada = nota.XMLOriginal();

    struct Caso {
        QString nome, miolo;
    } casos[] = {
        {QStringLiteral("cancelada, chave de outra"), QStringLiteral("<chNFe>") + outra + QStringLiteral("</chNFe>")},
        {QStringLiteral("evento de cancelamento de outra"),
         QStringLiteral("<chNFe>") + outra + QStringLiteral("</chNFe>") +
             ProcEventoCanc(outra, QStringLiteral("135180000000099"), QStringLiteral("2018-03-25T14:00:00-03:00"))},
    };
    for (const Caso& k : casos) {
        stub.responde(Soap(RetSit(101, k.miolo)));
        bool ok = false;  // stays false when the answer is refused with an error
        // Raising an error and returning false are both accepted here. What must hold is that the
        // note's status, its text and the service's protocol do not take the foreign data.
        Mensagem([&] { ok = nfe.Consultar(); });
        EXPECT_FALSE(ok) << k.nome.toStdString();
        EXPECT_EQ(nota.NFe.procNFe.cStat, 100) << k.nome.toStdString();
        EXPECT_NE(c.Protocolo(), QStringLiteral("135180000000099")) << k.nome.toStdString();
        EXPECT_EQ(nota.XMLOriginal(), autorizada) << k.nome.toStdString();
    }
}

// The key decides where its situation is asked: an NFC-e key (model 65) goes to the NFC-e
// service of the key's state, whatever model the component is set to, and its own state code
// travels in the request.
TEST_F(Eventos, AnNFCeKeyIsQueriedAtTheNFCeServiceOfItsState)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    // Adds a second header with the name of a section that Parametros has already written, since
    // the first has no query address. The key must be found under the repeated section, and its
    // path differs from the NF-e one, so the log shows which was used.
    nfe.Configuracoes().WebServices().Params << QStringLiteral("[NFCe_SP_P]")
                                             << QStringLiteral("NfeConsultaProtocolo_4.00=") + stub.url(QStringLiteral("/ws/NFCe/Consulta"));
    // Read from the left: state 35, year and month 1803, the 14 digits of the CNPJ, then the model
    // in digits 21 and 22, here 65, followed by series 001 and number 000000123. The model inside
    // the key is what sends the query to the NFC-e service.
    const QString chave = QStringLiteral("35180311222333000181650010000001231123456780");
    ASSERT_TRUE(ValidarChave(chave));
    // The digest is empty because no note is loaded: there is nothing to compare it with, and the
    // query must still succeed.
    stub.responde(Soap(RetSit(100, ProtNFe(chave, 100, QString()))));
    EXPECT_TRUE(nfe.Consultar(chave));
    ASSERT_EQ(stub.pedidos(), 1);
    EXPECT_TRUE(stub.log().value(0).startsWith(QStringLiteral("POST /ws/NFCe/Consulta "))) << stub.log().value(0).toStdString();
    EXPECT_EQ(stub.esquema(1), QStringLiteral("ok"));
    EXPECT_TRUE(Mensagem(stub.pedido(1)).contains(QStringLiteral("<chNFe>") + chave + QStringLiteral("</chNFe>")));
    EXPECT_EQ(nfe.WebServices().Consulta().Protocolo(), QStringLiteral("135180000000010"));
}

TEST_F(Eventos, AnAuthorisedQueryOfANoteWithoutItsNFeElementFails)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    NotaFiscal& nota = Nota(1);
    const QString chave = nota.NumID();
    // The note's text lost its NFe element (a file that holds something else).
    const QString outro = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe versao=\"1.01\"/>");
    // Replaces only the text; the parsed note and its signature stay. The protocol sent below
    // therefore has the right key and digest and passes those checks, and the failure comes where
    // the authorised document is put together from the text.
    nota.SetXMLOriginal(outro);
    stub.responde(Soap(RetSit(100, ProtNFe(chave, 100, nota.NFe.signature.DigestValue))));
    const QString erro = Mensagem([&] { nfe.Consultar(); });
    // The message has several lines separated by "\r\n". The first names the document and the
    // detail follows, so the heading and the cause are checked separately.
    EXPECT_EQ(erro.trimmed().section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("Falha ao montar o XML autorizado do documento ") + chave + u':');
    EXPECT_TRUE(erro.contains(QStringLiteral("XML da NF-e sem o elemento NFe"))) << erro.toStdString();
    // The failed assembly must leave the text as it was, even though it is not a note; half-built
    // XML in its place would lose the original content.
    EXPECT_EQ(nota.XMLOriginal(), outro);
}

// ==== Events

TEST_F(Eventos, TheEventTimeCarriesTheOffsetInForceOnItsDate)
{
    const FusoDoSistema saoPaulo("America/Sao_Paulo");
    TTimeZoneConf antes;
    // The zone configuration is shared by the whole process, so it is copied here and put back at
    // the end. Nothing between the two leaves the test early, as the checks in the loop are not
    // fatal ones; a fatal one would pass the changed zone on to later tests.
    antes.Assign(TimeZoneConf());
    TimeZoneConf().SetModoDeteccao(tzSistema);
    const QString chave = Nota(1).NumID();
    // Sao Paulo kept daylight saving time in the summer of 2015: the same 10:00 is two hours
    // behind UTC in January and three in July. An offset taken from today's date would get at
    // least one of the two wrong.
    const struct {
        TDateTime momento;
        const char* dhEvento;
    } casos[] = {{EncodeDateTime(2015, 1, 15, 10, 0, 0), "2015-01-15T10:00:00-02:00"},
                 {EncodeDateTime(2015, 7, 15, 10, 0, 0), "2015-07-15T10:00:00-03:00"}};
    for (const auto& c : casos) {
        TEventoNFe lote;
        lote.idLote = 1;
        lote.Versao = QStringLiteral("1.00");
        TInfEvento& e = lote.Evento.Add().InfEvento;
        e.CNPJ = DocumentoBase::CNPJEmitente;
        e.chNFe = chave;
        e.dhEvento = c.momento;
        e.tpEvento = teCCe;
        e.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
        // The result is not looked at, since the test is about the text of one element and a batch
        // can be written in spite of alerts.
        lote.GerarXML();
        EXPECT_TRUE(lote.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<dhEvento>%1</dhEvento>").arg(QLatin1String(c.dhEvento))))
            << lote.Gerador.ArquivoFormatoXML.toStdString();
    }
    TimeZoneConf().Assign(antes);
}

TEST_F(Eventos, OnAComputerInAnotherZoneTheEventTimeIsTheStatesTimeOfTheSameMoment)
{
    // The computer's clock in UTC: 13:20:31 there is 10:20:31 in Sao Paulo.
    const FusoDoSistema utc("UTC");
    TTimeZoneConf antes;
    antes.Assign(TimeZoneConf());
    TimeZoneConf().SetModoDeteccao(tzSistema);
    // Freezes the clock at a moment read in the computer's zone, UTC here. In May 2026 Sao Paulo
    // is at -03:00, so 13:20:31 becomes 10:20:31-03:00. Adding the offset without moving the hour
    // would give 13:20:31-03:00, a moment three hours later.
    Clock::SetFixed(QDateTime(QDate(2026, 5, 12), QTime(13, 20, 31)));
    TEventoNFe lote;
    lote.idLote = 1;
    lote.Versao = QStringLiteral("1.00");
    TInfEvento& e = lote.Evento.Add().InfEvento;
    e.CNPJ = DocumentoBase::CNPJEmitente;
    e.chNFe = Nota(1).NumID();
    e.dhEvento = TDateTime(Clock::Now());
    e.tpEvento = teCCe;
    e.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
    lote.GerarXML();
    // Clock and zone outlive the test, so both are restored before the result is examined.
    Clock::SetFixed(QDateTime());
    TimeZoneConf().Assign(antes);
    EXPECT_TRUE(lote.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<dhEvento>2026-05-12T10:20:31-03:00</dhEvento>")))
        << lote.Gerador.ArquivoFormatoXML.toStdString();
}

TEST_F(Eventos, TheEventBatchAndItsIdentifiers)
{
    NotaFiscal& nota = Nota(1);
    const QString chave = nota.NumID();
    TEventoNFe lote;
    lote.idLote = 42;
    lote.Versao = QStringLiteral("1.00");
    // One sequence of one digit and one of two: the identifier needs 01 and 12, so the padding is
    // tried both where it adds a zero and where it must not.
    for (int seq : {1, 12}) {
        TInfEvento& e = lote.Evento.Add().InfEvento;
        e.CNPJ = DocumentoBase::CNPJEmitente;
        e.chNFe = chave;
        e.dhEvento = TDateTime(Clock::Now());
        e.tpEvento = teCCe;
        e.nSeqEvento = seq;
        e.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
        // An empty text stands for the standard conditions of use, which the XML below must
        // contain in full; a letter is not written with an empty element.
        e.detEvento.SetxCondUso(QString());
    }
    EXPECT_TRUE(lote.GerarXML()) << lote.Gerador.ListaDeAlertas.join('\n').toStdString();
    EXPECT_EQ(lote.Evento.Items(0).InfEvento.id, QStringLiteral("ID110110") + chave + QStringLiteral("01"));
    // "ID", six digits of event type, the key of 44 and two digits of sequence: 2 + 6 + 44 + 2 =
    // 54. With a key one digit short, as further down, the length is 53 and the writer reports it.
    EXPECT_EQ(lote.Evento.Items(0).InfEvento.id.size(), 54);
    EXPECT_TRUE(lote.Evento.Items(1).InfEvento.id.endsWith(QStringLiteral("12")));
    EXPECT_TRUE(lote.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<xCondUso>") + CondicoesDeUsoCCe));
    EXPECT_EQ(lote.ObterNomeArquivo(teCCe), QStringLiteral("42-cce.xml"));
    // The name of the batch file depends on the event type. A type without a name raises an error,
    // so a new type has to be added there before its batches can be saved.
    EXPECT_EQ(Mensagem([&] { lote.ObterNomeArquivo(teEncerramento); }), QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));

    // A 43-digit key: a short identifier, alerted, still written.
    lote.Evento.Items(0).InfEvento.chNFe = chave.left(43);
    EXPECT_FALSE(lote.GerarXML());
    EXPECT_EQ(lote.Evento.Items(0).InfEvento.id.size(), 53);
    EXPECT_TRUE(lote.Gerador.ListaDeAlertas.join('\n').contains(QStringLiteral("ID de Evento inválido")));

    // From an INI: two events; an empty key ends the list.
    EXPECT_TRUE(lote.LerFromIni(QStringLiteral("[EVENTO]\nidLote=7\n[EVENTO001]\nchNFe=%1\ntpEvento=110111\nnProt=135180000000010\n"
                                               "xJust=%2\n[EVENTO002]\nchNFe=%1\ntpEvento=110110\nxCorrecao=abc\n")
                                    .arg(chave, Justificativa)));
    EXPECT_EQ(lote.idLote, 7);
    // The batch already held two events when the INI was read. The count is still two and not
    // four, so reading replaces the list instead of adding to it.
    ASSERT_EQ(lote.Evento.Count(), 2);
    EXPECT_EQ(lote.Evento.Items(0).InfEvento.tpEvento, teCancelamento);
    // The INI gives no sequence, and the event gets 1. In the same way the second section has no
    // conditions of use and receives the standard text.
    EXPECT_EQ(lote.Evento.Items(0).InfEvento.nSeqEvento, 1);
    EXPECT_EQ(lote.Evento.Items(0).InfEvento.detEvento.xJust, Justificativa);
    EXPECT_EQ(lote.Evento.Items(1).InfEvento.detEvento.xCondUso(), CondicoesDeUsoCCe);
    // The first section has an empty key, so the list ends at once. The events read before are
    // gone as well: a source without events leaves an empty batch, not the previous one.
    lote.LerFromIni(QStringLiteral("[EVENTO001]\nchNFe=\n"));
    EXPECT_EQ(lote.Evento.Count(), 0);

    // EPEC of an NF-e to a foreign recipient writes idEstrangeiro even empty.
    TEventoNFe epec;
    epec.Versao = QStringLiteral("1.00");
    TInfEvento& e = epec.Evento.Add().InfEvento;
    e.chNFe = chave;
    e.tpEvento = teEPECNFe;
    e.detEvento.dest.UF = QStringLiteral("EX");
    epec.GerarXML();
    EXPECT_TRUE(epec.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<dest><UF>EX</UF><idEstrangeiro"))) << epec.Gerador.ArquivoFormatoXML.toStdString();
}

TEST_F(Eventos, CorrectionLettersAreSignedOneByOneAndFiled)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    // Letters and cancellations share the envelope envEvento, whose general schema leaves the
    // detail open. Choosing the letter's own makes the server check the contents of detEvento too.
    stub.usaEsquema(QStringLiteral("envEvento"), QStringLiteral("envCCe_v1.00.xsd"));
    Parametros(stub);
    NotaFiscal& n1 = Nota(1);
    NotaFiscal& n2 = Nota(2);
    for (NotaFiscal* n : {&n1, &n2}) {
        CCeNFe::TInfEventoCollectionItem item;
        item.InfEvento.chNFe = n->NumID();
        item.InfEvento.CNPJ = DocumentoBase::CNPJEmitente;
        item.InfEvento.dhEvento = TDateTime(Clock::Now());
        // A sequence of 0 means that none was given. It is expected to be 1 in the batch sent, and
        // the identifier to end in 01.
        item.InfEvento.nSeqEvento = 0;
        item.InfEvento.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
        nfe.CartaCorrecao().CCe.Evento.push_back(item);
    }
    // The entries follow the order in which the letters were added, the first registered and the
    // second refused, so that one batch shows both outcomes.
    stub.responde(Soap(RetEnvEvento({{n1.NumID(), 135}, {n2.NumID(), 573}})));
    // The batch was processed, but one letter was refused: the sending says so with its reason,
    // and the registered one is still filed.
    EXPECT_EQ(Mensagem([&] { nfe.EnviarCartaCorrecao(42); }), QStringLiteral("573 - Motivo 573"));
    EXPECT_EQ(stub.esquema(1), QStringLiteral("ok"));
    EXPECT_TRUE(stub.log().value(0).startsWith(QStringLiteral("POST /ws/SP/RecepcaoEvento4 \"%1NFeRecepcaoEvento4/nfeRecepcaoEvento\"").arg(Wsdl)));

    const QString msg = Mensagem(stub.pedido(1));
    // The search is not greedy, so a match ends at the first closing tag; a greedy one would take
    // both events as a single piece. The blank after "evento" requires the attributes that the
    // element carries, and the option lets the text run over line breaks.
    const QRegularExpression evento(QStringLiteral("<evento [^>]*>.*?</evento>"), QRegularExpression::DotMatchesEverythingOption);
    int cortados = 0;
    // Each event is verified after being cut out of the batch. Its signature has to hold on its
    // own, since the filed proof contains the event without the envelope around it.
    for (auto it = evento.globalMatch(msg); it.hasNext(); ++cortados)
        EXPECT_EQ(ErroXmlSec(it.next().captured(), QStringLiteral("infEvento")), QString()) << cortados;
    // With no match the loop would check nothing and pass, so the number of pieces is part of the
    // test.
    EXPECT_EQ(cortados, 2);

    // The letters were put in CartaCorrecao but the results are read here: the sending carries
    // them over to the common event batch, and that is where identifiers, replies and file names
    // end up.
    const TInfEventoCollection& ev = nfe.EventoNFe().Evento;
    ASSERT_EQ(ev.Count(), 2);
    EXPECT_EQ(ev.Items(0).InfEvento.nSeqEvento, 1);
    EXPECT_EQ(ev.Items(0).InfEvento.id, QStringLiteral("ID110110") + n1.NumID() + QStringLiteral("01"));
    const TRetInfEvento& r1 = ev.Items(0).RetInfEvento;
    EXPECT_EQ(r1.cStat, 135);
    // The name keeps only the digits of the identifier: 110110, the key and 01, without the
    // leading letters.
    EXPECT_TRUE(r1.NomeArquivo.endsWith(ApenasDigitos(ev.Items(0).InfEvento.id) + QStringLiteral("-procEventoNFe.xml")))
        << r1.NomeArquivo.toStdString();
    const QString proc = Le(r1.NomeArquivo);
    EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procEventoNFe_v1.00.xsd"), proc), QStringList()) << proc.toStdString();
    // Compared at the end and not as a whole, which allows the file to have something before the
    // document, such as an XML declaration. The content in memory and that on disk must otherwise
    // be the same.
    EXPECT_TRUE(proc.endsWith(QString::fromUtf8(r1.XML))) << r1.XML.left(100).toStdString();
    const TRetInfEvento& r2 = ev.Items(1).RetInfEvento;
    EXPECT_EQ(r2.cStat, 573);
    // A refused letter has a status but no proof. Document and file name both stay empty, so a
    // caller can tell by either that there is nothing filed to show.
    EXPECT_TRUE(r2.XML.isEmpty());
    EXPECT_TRUE(r2.NomeArquivo.isEmpty());
    const QStringList salvos = Arquivos(QStringLiteral("evento"));
    EXPECT_TRUE(salvos.contains(QStringLiteral("42-ped-eve.xml"))) << salvos.join(' ').toStdString();
    EXPECT_TRUE(salvos.contains(QStringLiteral("42-eve.xml")));
    // The request is kept in the events' folder alone; a copy in the general folder would mean
    // that the configured path was not followed.
    EXPECT_FALSE(Arquivos(QStringLiteral("salvar")).contains(QStringLiteral("42-ped-eve.xml")));
}

// Two letters of one note in one batch: each takes the reply's entry of its own sequence,
// whatever the order the authority answers in, and only the registered one is filed.
TEST_F(Eventos, TwoLettersOfOneNoteEachTakeTheAnswerOfTheirSequence)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    stub.usaEsquema(QStringLiteral("envEvento"), QStringLiteral("envCCe_v1.00.xsd"));
    Parametros(stub);
    NotaFiscal& n = Nota(1);
    for (int seq : {1, 2}) {
        CCeNFe::TInfEventoCollectionItem item;
        item.InfEvento.chNFe = n.NumID();
        item.InfEvento.CNPJ = DocumentoBase::CNPJEmitente;
        item.InfEvento.dhEvento = TDateTime(Clock::Now());
        item.InfEvento.nSeqEvento = seq;
        item.InfEvento.detEvento.xCorrecao = QStringLiteral("Correcao numero %1 do endereco de entrega").arg(seq);
        // The texts differ by their number, so the filed proof can be traced to the letter it
        // contains. Key, issuer and type are equal in both, which leaves the sequence as the thing
        // that separates them.
        nfe.CartaCorrecao().CCe.Evento.push_back(item);
    }
    // The authority answers the second letter first: registered; the first refused.
    const auto entrada = [&](int seq, int cStat, const QString& nProt) {
        return QStringLiteral("<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
                              "<cStat>%1</cStat><xMotivo>Motivo %1</xMotivo><chNFe>%2</chNFe><tpEvento>110110</tpEvento>"
                              "<nSeqEvento>%3</nSeqEvento><dhRegEvento>2018-03-25T13:20:00-03:00</dhRegEvento>%4"
                              "</infEvento></retEvento>")
            .arg(cStat)
            .arg(n.NumID())
            .arg(seq)
            .arg(nProt.isEmpty() ? QString() : QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt>"));
    };
    stub.responde(Soap(QStringLiteral("<retEnvEvento versao=\"1.00\" xmlns=\"%1\"><idLote>42</idLote><tpAmb>1</tpAmb>"
                                      "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
                                      "<xMotivo>Lote de evento processado</xMotivo>%2%3</retEnvEvento>")
                           .arg(Ns, entrada(2, 135, QStringLiteral("135180000001002")), entrada(1, 573, QString()))));
    // The refusal is told although the entry it came in was the last one and belongs to the first
    // letter. A pairing by position would mark the second letter as refused.
    EXPECT_EQ(Mensagem([&] { nfe.EnviarCartaCorrecao(42); }), QStringLiteral("573 - Motivo 573"));

    const TInfEventoCollection& ev = nfe.EventoNFe().Evento;
    ASSERT_EQ(ev.Count(), 2);
    const TRetInfEvento& primeira = ev.Items(0).RetInfEvento;
    EXPECT_EQ(primeira.cStat, 573);
    // Pairing by key alone could let the second letter's protocol land here, since both entries
    // name the same note.
    EXPECT_TRUE(primeira.nProt.isEmpty());
    EXPECT_TRUE(primeira.XML.isEmpty());
    EXPECT_TRUE(primeira.NomeArquivo.isEmpty());
    const TRetInfEvento& segunda = ev.Items(1).RetInfEvento;
    EXPECT_EQ(segunda.cStat, 135);
    EXPECT_EQ(segunda.nProt, QStringLiteral("135180000001002"));
    // A fatal check, because the file is read from this path right after.
    ASSERT_TRUE(segunda.NomeArquivo.endsWith(ApenasDigitos(ev.Items(1).InfEvento.id) + QStringLiteral("-procEventoNFe.xml")))
        << segunda.NomeArquivo.toStdString();
    // The filed proof joins the second letter with its own registration.
    const QString proc = Le(segunda.NomeArquivo);
    EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procEventoNFe_v1.00.xsd"), proc), QStringList()) << proc.toStdString();
    EXPECT_TRUE(proc.contains(QStringLiteral("Correcao numero 2 do endereco de entrega")));
    EXPECT_FALSE(proc.contains(QStringLiteral("Correcao numero 1")));
    EXPECT_TRUE(proc.contains(QStringLiteral("<nSeqEvento>2</nSeqEvento><dhRegEvento>2018-03-25T13:20:00-03:00</dhRegEvento>"
                                             "<nProt>135180000001002</nProt>")))
        << proc.toStdString();
    // Two occurrences: one in the event sent, one in the registration received. A proof joining
    // one letter to the other's answer would show the sequence only once.
    EXPECT_EQ(proc.count(QStringLiteral("<nSeqEvento>2</nSeqEvento>")), 2) << proc.toStdString();
}

TEST_F(Eventos, EachEventGoesToItsAuthority)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    NotaFiscal& nota = Nota(1);
    // Type, form of emission and model are varied together with the path expected. The recipient's
    // acknowledgement goes to the national environment even under the SVC-AN contingency, while
    // the correction letter moves there with it: the type is looked at before the contingency.
    struct Caso {
        TfisTpEvento tipo;
        TfisTipoEmissao forma;
        TfisModeloDF modelo;
        const char* caminho;
    } casos[] = {
        {teCCe, teNormal, moNFe, "/ws/SP/RecepcaoEvento4"},
        {teManifDestCiencia, teNormal, moNFe, "/ws/AN/RecepcaoEvento4"},
        {teCCe, teSVCAN, moNFe, "/ws/SVCAN/RecepcaoEvento4"},
        {teManifDestCiencia, teSVCAN, moNFe, "/ws/AN/RecepcaoEvento4"},
        {teEPECNFe, teNormal, moNFCe, "/ws/NFCe/EPEC"},
    };
    // One prepared reply serves all the cases, though it fits just the letters. The outcome is not
    // judged here: the error is caught and only printed when the path is wrong.
    stub.responde(Soap(RetEnvEvento({{nota.NumID(), 135}})));
    int n = 0;
    for (const Caso& c : casos) {
        nfe.Configuracoes().Geral().FormaEmissao = c.forma;
        nfe.Configuracoes().Geral().SetModeloDF(c.modelo);
        nfe.EventoNFe().Evento.Clear();
        TInfEvento& e = nfe.EventoNFe().Evento.Add().InfEvento;
        // Neither the key nor the CNPJ is filled in. The sending has to take both from the loaded
        // note, as the two checks at the end of the loop confirm.
        e.tpEvento = c.tipo;
        e.dhEvento = TDateTime(Clock::Now());
        e.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
        if (c.tipo == teEPECNFe) {
            // An NFC-e's EPEC names an NFC-e: the note becomes one.
            nfe.Configuracoes().Geral().SetIdCSC(QStringLiteral("000001"));
            nfe.Configuracoes().Geral().SetCSC(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
            nota.NFe.Ide.modelo = 65;
            // The model is part of the key, so the note is signed again after the change; with the
            // former key the note would still be identified as a model 55. The case comes last
            // because the note stays an NFC-e afterwards.
            nota.Assinar();
            // A whole EPEC: an incomplete one is refused before sending.
            e.detEvento.cOrgaoAutor = 35;
            e.detEvento.verAplic = QStringLiteral("KORVA 1.0");
            e.detEvento.dhEmi = TDateTime(Clock::Now());
            e.detEvento.IE = QStringLiteral("123456789012");
            e.detEvento.dest.UF = QStringLiteral("SP");
            e.detEvento.dest.CNPJCPF = QStringLiteral("11144477735");
            e.detEvento.vNF = Money(10);
        }
        const QString erro = Mensagem([&] { nfe.EnviarEvento(1); });
        ++n;
        EXPECT_TRUE(stub.log().value(n - 1).startsWith(QStringLiteral("POST ") + QLatin1String(c.caminho)))
            << c.caminho << " " << stub.log().value(n - 1).toStdString() << erro.toStdString();
        EXPECT_EQ(e.chNFe, nota.NumID());
        EXPECT_EQ(e.CNPJ, DocumentoBase::CNPJEmitente);
    }
}

TEST_F(Eventos, AProtocolOfAnotherKeyIsNeverTheNotes)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    NotaFiscal& nota = Nota(1);
    const QString chave = nota.NumID();
    const QString outra = QStringLiteral("35180311222333000181550010000000991000000990");
    const QString antes = nota.XMLOriginal();
    const QStringList arquivos = Arquivos(QStringLiteral("nfe"));
    // Run with the digest check off and on. The digest in the answer is the right one for the
    // loaded note, so neither setting can save the case: the key itself has to be compared,
    // independently of the option.
    for (bool digest : {false, true}) {
        nfe.Configuracoes().Geral().ValidarDigest = digest;
        stub.responde(Soap(RetSit(100, ProtNFe(outra, 100, nota.NFe.signature.DigestValue, QStringLiteral("135180000000099")))));
        const QString erro = Mensagem([&] { nfe.Consultar(); });
        EXPECT_TRUE(erro.contains(QStringLiteral("não pertence ao documento ") + chave)) << digest << erro.toStdString();
        EXPECT_NE(nfe.WebServices().Consulta().Protocolo(), QStringLiteral("135180000000099")) << digest;
        EXPECT_TRUE(nota.NFe.procNFe.nProt.isEmpty()) << digest;
        EXPECT_EQ(nota.XMLOriginal(), antes) << digest;
    }
    // Compared with the list taken before the first query, so files that loading the note may have
    // produced do not count, and a new one of any name would be noticed.
    EXPECT_EQ(Arquivos(QStringLiteral("nfe")), arquivos);
}

// Every reply passes the XML gate before any reader sees it: a DOCTYPE, an entity or an
// element with too many attributes in the reply changes nothing of the loaded note.
TEST_F(Eventos, AReplyThatFailsTheXmlGateIsReadByNobody)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    NotaFiscal& nota = Nota(1);
    const QString chave = nota.NumID();
    const QString antes = nota.XMLOriginal();
    const QString arquivos = Arquivos(QStringLiteral("nfe")).join(' ');
    // A protocol that would be accepted as it is. The cases below change copies of it in one
    // respect each, so a refusal can be put down to that change.
    const QString prot = ProtNFe(chave, 100, nota.NFe.signature.DigestValue);
    QString atributos;
    // The names run from a0 to a299 and are all different: repeated attributes would make the text
    // malformed, and it would be refused for that instead of for their number.
    for (int i = 0; i < 300; ++i)
        atributos += QStringLiteral(" a%1=\"1\"").arg(i);
    // The entity is declared and then used, so the document is well-formed for a parser that
    // expands entities. The DOCTYPE goes in front of the envelope and after the XML declaration,
    // the place where the grammar allows it; the closing tag has a slash and is not touched by the
    // replacement.
    const QString envelopeDoctype = QString::fromUtf8(Soap(RetSit(100, QString(prot).replace(QStringLiteral("<nProt>"), QStringLiteral("<nProt>&x;")))))
                                        .replace(QStringLiteral("<soap:Envelope"), QStringLiteral("<!DOCTYPE soap:Envelope [<!ENTITY x \"9\">]><soap:Envelope"));
    struct Caso {
        const char* nome;
        QByteArray resposta;
    } casos[] = {
        {"a DOCTYPE declaring an entity used in the protocol", envelopeDoctype.toUtf8()},
        {"an undeclared entity in the protocol", Soap(RetSit(100, QString(prot).replace(QStringLiteral("<nProt>"), QStringLiteral("<nProt>&x;"))))},
        {"an element with 300 attributes", Soap(RetSit(100, QString(prot).replace(QStringLiteral("<infProt>"), QStringLiteral("<infProt") + atributos + QStringLiteral(">"))))},
        {"an escaped document with a DOCTYPE", Soap(QStringLiteral("&lt;!DOCTYPE r&gt;") + RetSit(100, prot).toHtmlEscaped())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        stub.responde(c.resposta);
        const QString erro = Mensagem([&] { nfe.Consultar(); });
        // The same wording is expected for all the cases, including the one whose DOCTYPE is
        // inside escaped text: that document appears only after unescaping and has to be checked
        // again then.
        EXPECT_TRUE(erro.contains(QStringLiteral("XML inválido"))) << erro.toStdString();
        EXPECT_TRUE(nota.NFe.procNFe.nProt.isEmpty());
        EXPECT_EQ(nota.XMLOriginal(), antes);
        EXPECT_EQ(Arquivos(QStringLiteral("nfe")).join(' '), arquivos);
    }
}

TEST_F(Eventos, WhatTheComponentChecksBeforeSending)
{
    // No server is started in this test, so each message has to come from a check made before the
    // connection.
    EXPECT_EQ(Mensagem([&] { nfe.EnviarEvento(1); }), QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    // One more than the limit of 20. The events are empty, which shows that the count is looked at
    // before their contents.
    for (int i = 0; i < 21; ++i)
        nfe.EventoNFe().Evento.Add();
    EXPECT_EQ(Mensagem([&] { nfe.EnviarEvento(1); }),
              QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"));
    nfe.EventoNFe().Evento.Clear();

    Nota(1);
    TInfEvento& e = nfe.EventoNFe().Evento.Add().InfEvento;
    e.chNFe = QStringLiteral("35180311222333000181550010000000991000000990");
    // With a note loaded and a key that is not its own, the event is refused by name of key. An
    // event that leaves its key empty takes the note's instead, as the test of the authorities
    // does.
    EXPECT_EQ(Mensagem([&] { nfe.EnviarEvento(1); }),
              QStringLiteral("Não existe NFe com a chave [35180311222333000181550010000000991000000990] carregada"));
    EXPECT_EQ(e.nSeqEvento, 1);

    // The last two checks need an empty list, otherwise the note loaded above would serve as the
    // subject of the cancellation and of the query.
    nfe.NotasFiscais().Clear();
    EXPECT_EQ(Mensagem([&] { nfe.Cancelamento(Justificativa); }), QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
    EXPECT_EQ(Mensagem([&] { nfe.Consultar(); }), QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
}

TEST_F(Eventos, CancellationQueriesFirstAndUsesItsProtocol)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    stub.usaEsquema(QStringLiteral("envEvento"), QStringLiteral("envEventoCancNFe_v1.00.xsd"));
    Parametros(stub);
    NotaFiscal& nota = Nota(1);
    const QString chave = nota.NumID();
    // A single call to Cancelamento makes two requests, so the replies are tied to their paths and
    // not to a queue. The protocol ends in 77 and not in the usual 10: finding it in the second
    // message shows that it came from the query and from no other source.
    stub.respondeCaminho(QStringLiteral("/ws/NFeConsultaProtocolo4"),
                         Soap(RetSit(100, ProtNFe(chave, 100, nota.NFe.signature.DigestValue, QStringLiteral("135180000000077")))));
    stub.respondeCaminho(QStringLiteral("/ws/SP/RecepcaoEvento4"),
                         Soap(RetEnvEvento({{chave, 135}}).replace(QStringLiteral("110110"), QStringLiteral("110111"))));
    EXPECT_TRUE(nfe.Cancelamento(Justificativa, 5));
    // Two requests in all: the first is the query, the second the event. The schema and message
    // checks that follow rely on that order.
    ASSERT_EQ(stub.pedidos(), 2);
    EXPECT_EQ(stub.esquema(2), QStringLiteral("ok"));
    const QString msg = Mensagem(stub.pedido(2));
    EXPECT_TRUE(msg.contains(QStringLiteral("<nProt>135180000000077</nProt><xJust>") + Justificativa)) << msg.toStdString();
    EXPECT_TRUE(Arquivos(QStringLiteral("evento")).contains(QStringLiteral("110111") + chave + QStringLiteral("01-procEventoNFe.xml")));

    // A refused batch: its reason; a transport failure keeps its own text.
    stub.respondeCaminho(QStringLiteral("/ws/SP/RecepcaoEvento4"),
                         Soap(RetEnvEvento({}, 489).replace(QStringLiteral("Lote de evento processado"), QStringLiteral("Rejeicao: CNPJ"))));
    // A batch refused as a whole gives its reason alone. When the batch was processed and the
    // event refused, the text starts with the status, as in "573 - Motivo 573", and so the two can
    // be told apart.
    EXPECT_EQ(Mensagem([&] { nfe.Cancelamento(Justificativa, 6); }), QStringLiteral("Rejeicao: CNPJ"));
    // A processed batch whose cancellation was refused (573, 501): the event's own reason; one
    // registered out of its term (155) cancels.
    for (const int recusa : {573, 501}) {
        stub.respondeCaminho(QStringLiteral("/ws/SP/RecepcaoEvento4"),
                             Soap(RetEnvEvento({{chave, recusa}}).replace(QStringLiteral("110110"), QStringLiteral("110111"))));
        EXPECT_EQ(Mensagem([&] { nfe.Cancelamento(Justificativa, 8); }), QString::number(recusa) + QStringLiteral(" - Motivo ") +
                                                                            QString::number(recusa));
        // The refused entry stays readable after the error, so a caller that catches it can still
        // find the status of the event.
        EXPECT_EQ(nfe.EventoNFe().Evento.Items(0).RetInfEvento.cStat, recusa);
    }
    stub.respondeCaminho(QStringLiteral("/ws/SP/RecepcaoEvento4"),
                         Soap(RetEnvEvento({{chave, 155}}).replace(QStringLiteral("110110"), QStringLiteral("110111"))));
    EXPECT_TRUE(nfe.Cancelamento(Justificativa, 9));
    stub.respondeCaminho(QStringLiteral("/ws/SP/RecepcaoEvento4"), "", 500);
    // An empty body with HTTP 500 has no reason from the authority to show; what is required is
    // that the failure is told and not taken for the 155 received just before.
    EXPECT_FALSE(Mensagem([&] { nfe.Cancelamento(Justificativa, 7); }).isEmpty());
}

} // namespace test_eventos

namespace test_eventos {

// ==== Registry and download

using ApoioTeste::Compacta;

// The keys share issuer, model 55 and series 001 and differ in the note number and, with it, in
// the closing check digit. Number 4 is missing from the names because it is written out where it
// is used, in the download answered with a refusal.
const QString Chave1 = QStringLiteral("35180311222333000181550010000000011123456784");
const QString Chave2 = QStringLiteral("35180311222333000181550010000000021123456780");
const QString Chave3 = QStringLiteral("35180311222333000181550010000000031123456787");
const QString Chave5 = QStringLiteral("35180311222333000181550010000000051123456781");
const QString Chave6 = QStringLiteral("35180311222333000181550010000000061123456782");

// The smallest text from which the download code can take what it needs: the key, from the Id
// attribute after "NFe", and the date of issue, which a later test reads back as 10 February 2018,
// 08:30.
QString NFeTexto(const QString& chave)
{
    return QStringLiteral("<NFe xmlns=\"%1\"><infNFe versao=\"4.00\" Id=\"NFe%2\"><ide><dhEmi>2018-02-10T08:30:00-03:00</dhEmi></ide>"
                          "</infNFe></NFe>")
        .arg(Ns, chave);
}

// The item's key and the key inside its content are independent, which lets a test put one note's
// document under the key of another. The content is substituted last, so it is copied unchanged.
QString RetNFe(const QString& chave, int cStat, const QString& corpo)
{
    return QStringLiteral("<retNFe><chNFe>%1</chNFe><cStat>%2</cStat><xMotivo>Motivo %2</xMotivo>%3</retNFe>").arg(chave).arg(cStat).arg(corpo);
}

QString RetDownload(const QString& itens)
{
    return QStringLiteral("<retDownloadNFe versao=\"1.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>AN</verAplic><cStat>139</cStat>"
                          "<xMotivo>Pedido de Download processado</xMotivo><dhResp>2018-03-25T13:10:00-03:00</dhResp>%2"
                          "</retDownloadNFe>")
        .arg(Ns, itens);
}

// A downloaded item whose document is another key's note (or no note at all) is not saved
// under the item's key: the file would hold a document other than its name says.
TEST_F(Eventos, ADownloadedNoteOfAnotherKeyIsNotSavedUnderTheKeyAsked)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    // Replaces the addresses altogether. Only the national environment is given, as the download
    // is asked there whatever state the component is set to.
    nfe.Configuracoes().WebServices().Params = {QStringLiteral("[NFe_AN_P]"),
                                                QStringLiteral("NfeDownloadNF_4.00=") + stub.url(QStringLiteral("/ws/down"))};
    TDownloadNFe& pedido = nfe.DownloadNFe().Download;
    pedido.CNPJ = DocumentoBase::CNPJEmitente;
    for (const QString& k : {Chave1, Chave2, Chave3})
        pedido.Chaves.push_back({k});
    // A complete document of the first key. It is used correctly in the first item and,
    // compressed, in the second, where it contradicts the item's key.
    const QString proc1 = QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"%1\">").arg(Ns) + NFeTexto(Chave1) +
                          QStringLiteral("<protNFe versao=\"4.00\"><infProt><nProt>1</nProt></infProt></protNFe></nfeProc>");
    stub.responde(Soap(RetDownload(
        RetNFe(Chave1, 140, QStringLiteral("<procNFe>") + proc1 + QStringLiteral("</procNFe>")) +
        RetNFe(Chave2, 140, QStringLiteral("<procNFeZip>") + Compacta(proc1.toUtf8(), true) + QStringLiteral("</procNFeZip>")) +
        RetNFe(Chave3, 140, QStringLiteral("<procNFe><resNFe versao=\"1.01\"><chNFe>%1</chNFe></resNFe></procNFe>").arg(Chave3)))));
    TNFeDownloadNFe& d = nfe.WebServices().DownloadNFe();
    EXPECT_FALSE(d.Executar());
    // The message gives the reason for each item: the second holds the document of the first key,
    // the third a summary that has no note in it. The first is still saved, so one wrong item does
    // not stop the rest.
    EXPECT_TRUE(d.Msg.contains(QStringLiteral("Documento não gravado, XML danificado: ") + Chave2 + QStringLiteral(" (documento da chave ") +
                               Chave1 + QStringLiteral("), ") + Chave3 + QStringLiteral(" (documento sem chave)")))
        << d.Msg.toStdString();
    const QStringList salvos = Arquivos(QStringLiteral("salvar"));
    EXPECT_TRUE(salvos.contains(Chave1 + QStringLiteral("-nfe.xml"))) << salvos.join(' ').toStdString();
    EXPECT_FALSE(salvos.contains(Chave2 + QStringLiteral("-nfe.xml"))) << salvos.join(' ').toStdString();
    EXPECT_FALSE(salvos.contains(Chave3 + QStringLiteral("-nfe.xml"))) << salvos.join(' ').toStdString();
}

TEST_F(Eventos, TheRegistryQueryOfMatoGrossoAt400)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    // The registry request has its own schema, named here for its root element; the server then
    // applies it to the request instead of the one it would pick by itself.
    stub.usaEsquema(QStringLiteral("ConsCad"), QStringLiteral("consCad_v2.00.xsd"));
    nfe.Configuracoes().WebServices().Params = {QStringLiteral("[NFe_MT_P]"),
                                                QStringLiteral("NfeConsultaCadastro_2.00=") + stub.url(QStringLiteral("/ws/cad")),
                                                QStringLiteral("[NFe_AN_P]"),
                                                QStringLiteral("NfeConsultaDest_1.01=") + stub.url(QStringLiteral("/ws/dest"))};
    TNFeConsultaCadastro& c = nfe.WebServices().ConsultaCadastro();
    // The three identifications exclude each other: setting the CNPJ empties the state
    // registration given before. Setting an empty CPF changes nothing, so a caller may pass all
    // its fields in turn without losing the one that is filled.
    c.SetIE(QStringLiteral("123456789"));
    c.SetCNPJ(DocumentoBase::CNPJEmitente);
    EXPECT_TRUE(c.IE().isEmpty());
    c.SetCPF(QString());
    EXPECT_EQ(c.CNPJ(), DocumentoBase::CNPJEmitente);
    c.UF = QStringLiteral("mt");
    // Mato Grosso wants the message inside an extra element, which changes the body during the
    // sending. The value is kept to check that it is restored, as the same object may next ask
    // another state that does not use that wrapping.
    const QString antes = c.BodyElement;
    stub.responde(Soap(QStringLiteral("<retConsCad versao=\"2.00\" xmlns=\"%1\"><infCons><verAplic>MT</verAplic><cStat>111</cStat>"
                                      "<xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>MT</UF><CNPJ>%2</CNPJ>"
                                      "<dhCons>2018-03-25T13:10:00-04:00</dhCons><cUF>51</cUF></infCons></retConsCad>")
                           .arg(Ns, DocumentoBase::CNPJEmitente)));
    EXPECT_TRUE(c.Executar()) << c.Msg.toStdString();
    EXPECT_EQ(stub.esquema(1), QStringLiteral("ok"));
    // The whole request is read and not only the inner message: the extra element stands outside
    // nfeDadosMsg, where the Mensagem helper would have cut it off.
    const QString pedido = QString::fromUtf8(stub.pedido(1));
    EXPECT_TRUE(pedido.contains(QStringLiteral("<consultaCadastro xmlns=\"") + Wsdl + QStringLiteral("CadConsultaCadastro4\"><nfeDadosMsg><ConsCad")))
        << pedido.toStdString();
    EXPECT_EQ(c.BodyElement, antes);
    EXPECT_EQ(c.cStat(), 111);
    EXPECT_EQ(c.cUF(), 51);

    // The notes addressed to the company, from the national environment.
    TNFeConsNFeDest& d = nfe.WebServices().ConsNFeDest();
    d.CNPJ = DocumentoBase::CNPJEmitente;
    d.ultNSU = QStringLiteral("0");
    stub.responde(Soap(QStringLiteral("<retConsNFeDest versao=\"1.01\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>AN</verAplic>"
                                      "<cStat>137</cStat><xMotivo>Nenhum documento localizado</xMotivo>"
                                      "<dhResp>2018-03-25T13:10:00-03:00</dhResp><indCont>0</indCont><ultNSU>0</ultNSU>"
                                      "</retConsNFeDest>")
                           .arg(Ns)));
    // 137 means that no document was found. That is an answer to the question and counts as
    // success, not as a failure of the query.
    EXPECT_TRUE(d.Executar()) << d.Msg.toStdString();
    EXPECT_EQ(stub.esquema(2), QStringLiteral("ok"));
    EXPECT_TRUE(stub.log().value(1).startsWith(QStringLiteral("POST /ws/dest \"%1NfeConsultaDest/nfeConsultaNFDest\"").arg(Wsdl)))
        << stub.log().value(1).toStdString();
}

// A registry answer is for the taxpayer asked: one that echoes another CNPJ, CPF or state
// registration is a failure, not the registration of the one asked.
TEST_F(Eventos, ARegistryAnswerAboutAnotherTaxpayerIsNotTaken)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    stub.usaEsquema(QStringLiteral("ConsCad"), QStringLiteral("consCad_v2.00.xsd"));
    nfe.Configuracoes().WebServices().Params = {QStringLiteral("[NFe_SP_P]"),
                                                QStringLiteral("NfeConsultaCadastro_4.00=") + stub.url(QStringLiteral("/ws/cad"))};
    TNFeConsultaCadastro& c = nfe.WebServices().ConsultaCadastro();
    // Builds an answer that is right except for the identification, which the caller supplies as a
    // whole element, because the tag itself changes between CNPJ, CPF and state registration.
    const auto resposta = [](const QString& id) {
        return Soap(QStringLiteral("<retConsCad versao=\"2.00\" xmlns=\"%1\"><infCons><verAplic>SP</verAplic><cStat>111</cStat>"
                                   "<xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF>%2"
                                   "<dhCons>2018-03-25T13:10:00-03:00</dhCons><cUF>35</cUF></infCons></retConsCad>")
                        .arg(Ns, id));
    };
    // The first case echoes the same CNPJ and must be accepted; without it, code that refused
    // everything would pass the other three. The request is a callable since each identification
    // has a setter of its own.
    struct Caso {
        const char* nome;
        std::function<void()> pede;
        QString eco;
        bool aceita;
    } casos[] = {
        {"mesmo CNPJ", [&] { c.SetCNPJ(DocumentoBase::CNPJEmitente); }, QStringLiteral("<CNPJ>%1</CNPJ>").arg(DocumentoBase::CNPJEmitente), true},
        {"outro CNPJ", [&] { c.SetCNPJ(DocumentoBase::CNPJEmitente); }, QStringLiteral("<CNPJ>11444777000161</CNPJ>"), false},
        {"outro CPF", [&] { c.SetCPF(QStringLiteral("11144477735")); }, QStringLiteral("<CPF>52998224725</CPF>"), false},
        {"outra IE", [&] { c.SetIE(QStringLiteral("110042490114")); }, QStringLiteral("<IE>111111111111</IE>"), false},
    };
    for (const Caso& k : casos) {
        k.pede();
        c.UF = QStringLiteral("SP");
        stub.responde(resposta(k.eco));
        // Stays false when the call raises an error, so both ways of refusing count the same here.
        bool ok = false;
        Mensagem([&] { ok = c.Executar(); });
        EXPECT_EQ(ok, k.aceita) << k.nome << " " << c.Msg.toStdString();
    }
}

TEST_F(Eventos, DownloadedDocumentsAreSavedByTheirKeys)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    nfe.Configuracoes().WebServices().Params = {QStringLiteral("[NFe_AN_P]"),
                                                QStringLiteral("NfeDownloadNF_4.00=") + stub.url(QStringLiteral("/ws/down"))};
    TDownloadNFe& pedido = nfe.DownloadNFe().Download;
    pedido.CNPJ = DocumentoBase::CNPJEmitente;
    for (const QString& k : {Chave1, Chave2, Chave3})
        pedido.Chaves.push_back({k});

    const QString proc1 = QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"%1\">").arg(Ns) + NFeTexto(Chave1) +
                          QStringLiteral("<protNFe versao=\"4.00\"><infProt><nProt>1</nProt></infProt></protNFe></nfeProc>");
    // Each file holds the note of its own key.
    const QString proc2 = QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"%1\">").arg(Ns) + NFeTexto(Chave2) +
                          QStringLiteral("<protNFe versao=\"4.00\"><infProt><nProt>2</nProt></infProt></protNFe></nfeProc>");
    // Seven items: a plain document, a compressed one with its own XML declaration, one with note
    // and protocol compressed apart, a refusal without document, two damaged ones, and one whose
    // key is a relative path. The order puts items that cannot be saved between and after the good
    // ones, so an early stop would show in the count.
    const QString itens =
        RetNFe(Chave1, 140, QStringLiteral("<procNFe>") + proc1 + QStringLiteral("</procNFe>")) +
        RetNFe(Chave2, 140, QStringLiteral("<procNFeZip>") +
                                Compacta((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + proc2).toUtf8(), true) +
                                QStringLiteral("</procNFeZip>")) +
        RetNFe(Chave3, 140, QStringLiteral("<procNFeGrupoZip><NFeZip>") + Compacta(NFeTexto(Chave3).toUtf8(), false) +
                                QStringLiteral("</NFeZip><protNFeZip>") +
                                Compacta(QByteArray("<protNFe versao=\"4.00\"><infProt><nProt>3</nProt></infProt></protNFe>"), true) +
                                QStringLiteral("</protNFeZip></procNFeGrupoZip>")) +
        RetNFe(QStringLiteral("35180311222333000181550010000000041123456785"), 632, QString()) +
        // damaged notes: one that does not inflate, one that is not well-formed
        RetNFe(Chave5, 140, QStringLiteral("<procNFeZip>bm90IGd6aXA=</procNFeZip>")) +
        RetNFe(Chave6, 140, QStringLiteral("<procNFeZip>") + Compacta(QByteArray("<nfeProc><NFe></nfeProc>"), true) +
                                QStringLiteral("</procNFeZip>")) +
        RetNFe(QStringLiteral("../../../../tmp/x"), 140, QStringLiteral("<procNFe>") + proc1 + QStringLiteral("</procNFe>"));
    stub.responde(Soap(RetDownload(itens)));
    TNFeDownloadNFe& d = nfe.WebServices().DownloadNFe();
    // The damaged notes are not saved and are told; the others are saved, also those after them.
    EXPECT_FALSE(d.Executar()) << d.Msg.toStdString();
    EXPECT_EQ(stub.esquema(1), QStringLiteral("ok"));
    EXPECT_TRUE(d.Msg.contains(QStringLiteral("../../../../tmp/x"))) << d.Msg.toStdString();
    EXPECT_TRUE(d.Msg.contains(QStringLiteral("Documento não gravado, XML danificado: ") + Chave5 +
                               QStringLiteral(" (Documento compactado inválido), ") + Chave6 + QStringLiteral(" (XML inválido")))
        << d.Msg.toStdString();
    // All seven are kept in the list, the refused and the damaged included, in the order of the
    // reply. That is why the fifth, with index 4, is the one that does not inflate and index 1 is
    // the second key.
    ASSERT_EQ(d.retDownloadNFe().retNFe.size(), 7u);
    EXPECT_EQ(d.retDownloadNFe().retNFe[4].Erro, QStringLiteral("Documento compactado inválido"));
    // The date comes from inside the compressed document, so it also shows that the content was
    // inflated and read, not only stored.
    EXPECT_EQ(d.retDownloadNFe().retNFe[1].dhEmi.toQDateTime(), QDateTime(QDate(2018, 2, 10), QTime(8, 30)));

    const QStringList salvos = Arquivos(QStringLiteral("salvar"));
    for (const QString& k : {Chave1, Chave2, Chave3})
        EXPECT_TRUE(salvos.contains(k + QStringLiteral("-nfe.xml"))) << k.toStdString() << " " << salvos.join(' ').toStdString();
    // The refused item is recognised by its number, 000000004, followed by the 1 that comes next
    // in the key; no other key used here contains that run of digits.
    EXPECT_FALSE(salvos.join(' ').contains(QStringLiteral("0000000041")));
    EXPECT_FALSE(salvos.contains(Chave5 + QStringLiteral("-nfe.xml")));
    EXPECT_FALSE(salvos.contains(Chave6 + QStringLiteral("-nfe.xml")));
    // The odd key would end in "x-nfe.xml" if its folders were dropped, or land in /tmp if they
    // were followed. Neither may happen: the item is refused for its key, although the document
    // inside is a sound one.
    EXPECT_FALSE(salvos.contains(QStringLiteral("x-nfe.xml")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/x-nfe.xml")));
    const QString terceiro = Le(Caminho(QStringLiteral("salvar"), Chave3 + QStringLiteral("-nfe.xml")));
    // For the grouped item the authorised document is put together here: the note and the protocol
    // come separately and need a common nfeProc root with version and namespace.
    EXPECT_TRUE(terceiro.contains(QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"%1\"><NFe").arg(Ns))) << terceiro.toStdString();
    EXPECT_TRUE(terceiro.contains(QStringLiteral("<nProt>3</nProt></infProt></protNFe></nfeProc>")));
    // The second document was compressed with a declaration of its own. Saving adds one in front,
    // so the first has to be dropped; two declarations in one file would not be well-formed.
    EXPECT_FALSE(Le(Caminho(QStringLiteral("salvar"), Chave2 + QStringLiteral("-nfe.xml"))).contains(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml")));

    // Eleven keys are alerted; a document beyond the limit is refused, and the reading goes on.
    TDownloadNFe onze;
    onze.CNPJ = DocumentoBase::CNPJEmitente;
    for (int i = 0; i < 11; ++i)
        onze.Chaves.push_back({Chave1});
    EXPECT_FALSE(onze.GerarXML());
    EXPECT_TRUE(onze.Gerador.ListaDeAlertas.join('\n').contains(QStringLiteral("Máximo 10")));
    // A single byte over the limit, repeated so that it compresses to very little. The limit has
    // to be applied to the inflated size, since the size received says nothing of it.
    const QString grande = Compacta(QByteArray(TamanhoMaximoDocumentoDescompactado + 1, 'a'), true);
    EXPECT_EQ(Mensagem([&] { DescompactarDocumento(grande); }), QStringLiteral("Documento compactado excede o tamanho permitido"));
    TRetDownloadNFe r;
    // The reader is given the text directly, without transport, so the refusal seen here is that
    // of the reader itself.
    r.Leitor.Arquivo = RetDownload(RetNFe(Chave1, 140, QStringLiteral("<procNFeZip>") + grande + QStringLiteral("</procNFeZip>")) +
                                   RetNFe(Chave2, 140, QStringLiteral("<procNFe>") + proc1 + QStringLiteral("</procNFe>")));
    EXPECT_TRUE(r.LerXml());
    ASSERT_EQ(r.retNFe.size(), 2u);
    // The refusal is written in the item and not raised, and LerXml still answers true. Callers
    // have to look at Erro in each item to know whether its document can be used.
    EXPECT_EQ(r.retNFe[0].Erro, QStringLiteral("Documento compactado excede o tamanho permitido"));
    EXPECT_TRUE(r.retNFe[0].procNFe.isEmpty());
    EXPECT_EQ(r.retNFe[1].Erro, QString());
    EXPECT_FALSE(r.retNFe[1].procNFe.isEmpty());
}

// The notes of one reply share the inflated budget: notes padded to the document limit that
// fill it exactly are all read; one byte more, in a further note, refuses that note.
TEST(RetornoDownload, TheWholeReplyIsLimitedAsWellAsEachNote)
{
    const QByteArray nota = NFeTexto(Chave1).toUtf8();
    // Blanks after the root element are allowed in XML, so the note is padded to exactly the
    // document limit and remains readable. A filler of another kind would make it malformed and be
    // refused for a different reason.
    const QString cheia = Compacta(nota + QByteArray(TamanhoMaximoDocumentoDescompactado - nota.size(), ' '), true);
    const int quantas = int(TamanhoMaximoRespostaDescompactada / TamanhoMaximoDocumentoDescompactado);
    // The limits must divide evenly for the full notes to use up the whole budget. If one of them
    // changes so that a remainder is left, the extra byte below would still fit and the test would
    // prove nothing; it stops here instead.
    ASSERT_EQ(quantas * TamanhoMaximoDocumentoDescompactado, TamanhoMaximoRespostaDescompactada);
    ASSERT_LT(quantas, 10);  // a reply carries at most 10 notes
    QString itens;
    for (int i = 0; i < quantas; ++i)
        itens += RetNFe(Chave1, 140, QStringLiteral("<procNFeZip>") + cheia + QStringLiteral("</procNFeZip>"));
    {
        TRetDownloadNFe r;
        r.Leitor.Arquivo = RetDownload(itens);
        ASSERT_TRUE(r.LerXml());
        ASSERT_EQ(r.retNFe.size(), std::size_t(quantas));
        // The date of the last note shows that the budget was enough for all of it: reaching the
        // limit exactly is allowed, only passing it is not.
        EXPECT_EQ(r.retNFe.back().dhEmi.toQDateTime(), QDateTime(QDate(2018, 2, 10), QTime(8, 30)));
    }
    // one byte more, in the protocol of a grouped note of its own
    TRetDownloadNFe r;
    // The note part inflates to nothing and the protocol to one blank, so the new item adds
    // exactly one byte to the total. Being tiny, it cannot offend the limit of a single document,
    // and the refusal can come only from that of the whole reply.
    r.Leitor.Arquivo = RetDownload(itens + RetNFe(Chave2, 140,
                                                  QStringLiteral("<procNFeGrupoZip><NFeZip>") + Compacta(QByteArray(), false)
                                                      + QStringLiteral("</NFeZip><protNFeZip>") + Compacta(QByteArray(" "), true)
                                                      + QStringLiteral("</protNFeZip></procNFeGrupoZip>")));
    EXPECT_TRUE(r.LerXml());
    ASSERT_EQ(r.retNFe.size(), std::size_t(quantas + 1));  // those read stay; the last is refused
    EXPECT_TRUE(r.retNFe.back().ProtNFeZip.isEmpty());
    EXPECT_TRUE(r.retNFe.back().procNFe.isEmpty());
    EXPECT_EQ(r.retNFe.back().Erro, QStringLiteral("Documentos compactados da resposta excedem o tamanho permitido"));
    // The notes read before the budget ran out are not marked. The error stays with the item that
    // went over it.
    EXPECT_EQ(r.retNFe.front().Erro, QString());
}

} // namespace test_eventos

namespace test_eventos {

TEST_F(Eventos, TheReplyReaderAndTheOlderLetterWriter)
{
    TRetEventoNFe r;
    // The recipient's element is inserted in the second entry only, found by its protocol, which
    // ends in 2. It is a CPF, and the reader is expected to keep it in the same field that holds a
    // CNPJ.
    r.Leitor.Arquivo = RetEnvEvento({{Chave1, 135}, {Chave2, 136}, {Chave3, 573}})
                           .replace(QStringLiteral("<nProt>135180000001002</nProt>"),
                                    QStringLiteral("<CPFDest>52998224725</CPFDest><nProt>135180000001002</nProt>"));
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.idLote, 42);
    EXPECT_EQ(r.cStat, 128);
    ASSERT_EQ(r.retEvento.size(), 3u);
    EXPECT_EQ(r.retEvento[1].CNPJDest, QStringLiteral("52998224725"));
    EXPECT_EQ(r.retEvento[2].chNFe, Chave3);
    EXPECT_EQ(r.retEvento[2].cStat, 573);
    // What is kept of each entry is the inner element with its own tags, not the surrounding
    // retEvento; code that builds a proof from it has to add that wrapper.
    EXPECT_TRUE(QString::fromUtf8(r.retEvento[0].XML).startsWith(QStringLiteral("<infEvento>")));

    TCCeNFe cce;
    cce.idLote = 3;
    cce.Versao = QStringLiteral("1.00");
    cce.Evento.resize(2);
    cce.Evento[0].InfEvento.chNFe = Chave1;
    cce.Evento[0].InfEvento.CNPJ = DocumentoBase::CNPJEmitente;
    cce.Evento[0].InfEvento.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
    // A copy of the first letter, differing only by a key cut to 43 digits. One bad letter makes
    // the whole writing answer false, yet the identifier of the good one is complete.
    cce.Evento[1] = cce.Evento[0];
    cce.Evento[1].InfEvento.chNFe = Chave1.left(43);
    EXPECT_FALSE(cce.GerarXML());
    // No sequence was set, and the identifier ends in 01: this writer too takes a missing sequence
    // as the first.
    EXPECT_EQ(cce.Evento[0].InfEvento.id, QStringLiteral("ID110110") + Chave1 + QStringLiteral("01"));
    EXPECT_TRUE(cce.Gerador.ListaDeAlertas.join('\n').contains(QStringLiteral("ID de carta de correção inválido")));
    EXPECT_EQ(cce.ObterNomeArquivo(), QStringLiteral("3-cce.xml"));
}

TEST_F(Eventos, AnEventBatchWithAlertsOrBreakingItsSchemaIsNotSent)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    NotaFiscal& nota = Nota(1);
    // An acceptance is prepared, so a batch that slipped out would succeed and be noticed, and the
    // last part of the test can use the same reply.
    stub.responde(Soap(RetEnvEvento({{nota.NumID(), 135}})));
    struct Caso {
        const char* nome;
        TfisTpEvento tipo;
        int seq;
        QString correcao;
        QString motivo;
        // The default serves the two letter cases, which do not name a protocol; the cancellation
        // gives its own, wrong one.
        QString nProt = QStringLiteral("135180000000010");
    } casos[] = {
        // The generic envelope leaves the detail open: the cancellation's own schema refuses a
        // protocol number with a letter.
        {"cancellation of a protocol with a letter", teCancelamento, 1, QString(), QStringLiteral("nProt"),
         QStringLiteral("13524000000000A")},
        // Below the 15 characters of the layout: the schema refuses it.
        {"short correction", teCCe, 1, QStringLiteral("curta"), QStringLiteral("xCorrecao")},
        // A sequence of three digits: the writer's alert.
        {"sequence out of range", teCCe, 100, QStringLiteral("Correção do endereço do destinatário"), QStringLiteral("nSeqEvento")},
    };
    for (const Caso& c : casos) {
        nfe.EventoNFe().Evento.Clear();
        TInfEvento& e = nfe.EventoNFe().Evento.Add().InfEvento;
        e.tpEvento = c.tipo;
        e.nSeqEvento = c.seq;
        e.dhEvento = TDateTime(Clock::Now());
        e.detEvento.xCorrecao = c.correcao;
        e.detEvento.nProt = c.nProt;
        e.detEvento.xJust = Justificativa;
        // The three batches fail at different checks, the schema for two and the writer's alerts
        // for the third, but are told in the same form: a heading with the batch number and then
        // the reason, in which the field's name has to appear.
        const QString erro = Mensagem([&] { nfe.EnviarEvento(9); });
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Falha na validação dos dados do lote de eventos: 9\r\n"))) << c.nome << erro.toStdString();
        EXPECT_TRUE(erro.contains(c.motivo)) << c.nome << erro.toStdString();
        // Zero after each case, as the count runs over the whole test: nothing was sent up to
        // here.
        EXPECT_EQ(stub.pedidos(), 0) << c.nome;
    }

    // A sound one goes.
    nfe.EventoNFe().Evento.Items(0).InfEvento.nSeqEvento = 1;
    EXPECT_TRUE(nfe.EnviarEvento(9));
    EXPECT_EQ(stub.pedidos(), 1);
}

} // namespace test_eventos
