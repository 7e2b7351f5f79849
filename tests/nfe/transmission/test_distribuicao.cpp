// The periphery of the NF-e services against the tests' HTTPS server on 127.0.0.1: the
// documents the national environment distributes to the company (named, saved, read by
// kind, inflated from gzip or zlib), the consumer security code (never saved in clear), the
// generic envelope and the holder of every service.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <zlib.h>

#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "platform/Clock.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/HttpsStub.h"
#include "tests/nfe/transmission/ApoioTeste.h"
#include "tests/nfe/transmission/ConexaoTeste.h"

namespace test_distribuicao {

const QString Ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// A key of 44 digits that contains the CNPJ 11222333000181 also used in the summaries. The
// expected file names are built from it.
const QString Chave = QStringLiteral("35180311222333000181550010000000011123456784");

using ApoioTeste::Mensagem;

using ApoioTeste::Compacta;

// The NSU is padded with zeros to fifteen digits: 200 becomes 000000000000200. The payload is
// expected already compressed and in Base64.
QString DocZip(int nsu, const QString& schema, const QString& base64)
{
    return QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">%3</docZip>")
        .arg(QString::number(nsu).rightJustified(15, QLatin1Char('0')), schema, base64);
}

// The documents are filled in last, after the namespace and the status, so a "%" inside them is
// not taken for a marker. With no documents the batch element is left out. The two NSU values are
// fixed and do not follow the documents passed.
QString RetDist(const QString& docs, int cStat = 138)
{
    return QStringLiteral("<retDistDFeInt versao=\"1.01\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>1.4.0</verAplic>"
                          "<cStat>%2</cStat><xMotivo>Documento localizado</xMotivo><dhResp>2018-03-25T13:10:00-03:00</dhResp>"
                          "<ultNSU>000000000000201</ultNSU><maxNSU>000000000000209</maxNSU>%3</retDistDFeInt>")
        .arg(Ns)
        .arg(cStat)
        .arg(docs.isEmpty() ? QString() : QStringLiteral("<loteDistDFeInt>") + docs + QStringLiteral("</loteDistDFeInt>"));
}

// The element name gives both wrappers: "cscNFCe" becomes cscNFCeResponse around cscNFCeResult.
// The content is nested as XML, not as escaped text, and the result is encoded in UTF-8 as its
// declaration says.
QByteArray Soap(const QString& elemento, const QString& conteudo)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                           "<soap:Body><%1Response xmlns=\"urn:x\"><%1Result>%2</%1Result></%1Response></soap:Body></soap:Envelope>")
                .arg(elemento, conteudo))
        .toUtf8();
}

// The key goes in unchecked, which lets a test put a path in its place. There is no XML
// declaration, so tests can see whether the reader adds one.
QString ResNFe(const QString& chave)
{
    return QStringLiteral("<resNFe versao=\"1.01\" xmlns=\"%1\"><chNFe>%2</chNFe><CNPJ>11222333000181</CNPJ>"
                          "<xNome>Fornecedor Ltda</xNome><IE>123456789</IE><dhEmi>2018-03-20T09:00:00-03:00</dhEmi><tpNF>1</tpNF>"
                          "<vNF>1234.56</vNF><digVal>abc=</digVal><dhRecbto>2018-03-20T09:01:00-03:00</dhRecbto>"
                          "<nProt>135180000000001</nProt><cSitNFe>1</cSitNFe></resNFe>")
        .arg(Ns, chave);
}

// The Id needs the key right before "01". Written as "%2" followed by "01", it would be read by
// QString as marker 20, because a marker may have two digits. The {chave} mark is therefore
// replaced separately, after the numbered ones.
QString ProcEvento(const QString& chave)
{
    return QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"%1\"><evento versao=\"1.00\"><infEvento Id=\"ID210200{chave}01\">"
                          "<cOrgao>91</cOrgao><tpAmb>1</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>%2</chNFe>"
                          "<dhEvento>2018-03-21T10:00:00-03:00</dhEvento><tpEvento>210200</tpEvento><nSeqEvento>1</nSeqEvento>"
                          "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Confirmacao da Operacao</descEvento>"
                          "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento Id=\"ID891180000000002\">"
                          "<tpAmb>1</tpAmb><verAplic>AN</verAplic><cOrgao>91</cOrgao><cStat>135</cStat>"
                          "<xMotivo>Evento registrado</xMotivo><chNFe>%2</chNFe><tpEvento>210200</tpEvento>"
                          "<nSeqEvento>1</nSeqEvento><dhRegEvento>2018-03-21T10:00:05-03:00</dhRegEvento>"
                          "<nProt>891180000000002</nProt></infEvento></retEvento></procEventoNFe>")
        .arg(Ns, chave)
        .replace(QStringLiteral("{chave}"), chave);
}

// The caller passes the issue date as a whole element, so both dhEmi and dEmi can be tested. The
// status is the protocol's; the note itself carries none.
QString NfeProc(const QString& chave, const QString& ide, int cStat)
{
    return QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"%1\"><NFe><infNFe versao=\"4.00\" Id=\"NFe%2\"><ide>%3<tpNF>1</tpNF></ide>"
                          "<emit><CPF>12345678909</CPF><xNome>Produtor</xNome><IE>ISENTO</IE></emit>"
                          "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt>"
                          "<chNFe>%2</chNFe><dhRecbto>2018-03-20T09:01:00-03:00</dhRecbto><nProt>135180000000009</nProt>"
                          "<digVal>xyz=</digVal><cStat>%4</cStat></infProt></protNFe></nfeProc>")
        .arg(Ns, chave, ide)
        .arg(cStat);
}

// The reply read straight, without the service.
TRetDistDFeInt Le(const QString& docs)
{
    TRetDistDFeInt r;
    r.Leitor.Arquivo = RetDist(docs);
    // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
    // in a function that returns one.
    EXPECT_TRUE(r.LerXml());
    return r;
}

// Gives bare names without their folders, sorted because the iterator promises no order. Equal
// names in two folders appear twice, and an absent folder gives an empty list.
QStringList ArquivosSob(const QString& pasta)
{
    QStringList r;
    for (QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        r << QFileInfo(it.next()).fileName();
    r.sort();
    return r;
}

// Adds to the service fixture the folders and switches the distribution tests start from. With
// general and web service saving off, the exact file lists in the tests hold distributed documents
// and not the requests and replies.
class Distribuicao : public ConexaoTeste::ServicosNFe {
protected:
    void SetUp() override
    {
        ServicosNFe::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be
        // checked here before the component is used.
        if (HasFatalFailure())
            return;
        TConfiguracoesNFe& c = nfe.Configuracoes();
        c.Arquivos().PathEvento = pasta.filePath(QStringLiteral("evento"));
        c.Arquivos().DownloadNFe.PathDownload = pasta.filePath(QStringLiteral("down"));
        c.Arquivos().SalvarEvento = false;
        c.Geral().Salvar = false;
        c.WebServices().Salvar = false;
    }
    // The lines follow the INI form: a section, then a service with its version and address. They
    // point the distribution and the security code services at the stub. The stub must already be
    // listening, since its port is part of the address.
    void Parametros(const HttpsStub& stub)
    {
        nfe.Configuracoes().WebServices().Params = {
            QStringLiteral("[NFe_AN_P]"), QStringLiteral("NfeDistribuicaoDFe_1.01=") + stub.url(QStringLiteral("/ws/dist")),
            QStringLiteral("[NFe_SP_P]"), QStringLiteral("AdministrarCSCNFCe_1.00=") + stub.url(QStringLiteral("/ws/csc")),
            QStringLiteral("[NFCe_SP_P]"), QStringLiteral("AdministrarCSCNFCe_1.00=") + stub.url(QStringLiteral("/ws/csc"))};
    }
};

TEST_F(Distribuicao, ASummaryIsSavedAndAnEventOnlyListedWhenEventsAreNotSaved)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    const QString evento = QStringLiteral("ID210200") + Chave + QStringLiteral("01");
    stub.responde(Soap(QStringLiteral("nfeDistDFeInteresse"),
                       RetDist(DocZip(200, QStringLiteral("resNFe_v1.01.xsd"), Compacta(ResNFe(Chave), true)) +
                               DocZip(201, QStringLiteral("procEventoNFe_v1.00.xsd"), Compacta(ProcEvento(Chave), false)))));
    // The NSU is given with spaces around it. They are trimmed before the padding, as the fifteen
    // digits checked below show.
    EXPECT_TRUE(nfe.DistribuicaoDFePorNSU(35, DocumentoBase::CNPJEmitente, QStringLiteral(" 123 ")));

    // The request holds the NSU with fifteen digits and meets its schema.
    EXPECT_EQ(stub.esquema(1), QStringLiteral("ok"));
    const QString pedido = QString::fromUtf8(stub.pedido(1));
    EXPECT_TRUE(pedido.contains(QStringLiteral("<consNSU><NSU>000000000000123</NSU></consNSU>"))) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains(QStringLiteral("<nfeDistDFeInteresse xmlns=\"%1/wsdl/NFeDistribuicaoDFe\"><nfeDadosMsg>").arg(Ns)))
        << pedido.toStdString();
    EXPECT_TRUE(stub.log().value(0).contains(QStringLiteral("NFeDistribuicaoDFe/nfeDistDFeInteresse")));
    EXPECT_FALSE(pedido.contains(QStringLiteral("Header")));

    const TDistribuicaoDFe& d = nfe.WebServices().DistribuicaoDFe();
    // An event is named by its type, the key and the sequence in two digits: 210200, the key, 01.
    // It is listed here although no file is written for it.
    EXPECT_EQ(d.ListaArqs(), QStringList({Chave + QStringLiteral("-resNFe.xml"), QStringLiteral("2102003518031122233300018155001000000001112345678401-procEventoNFe.xml")}));
    // The same name can be derived from the event's Id by keeping its digits, which drops the "ID"
    // prefix.
    EXPECT_EQ(ApenasDigitos(evento) + QStringLiteral("-procEventoNFe.xml"), d.ListaArqs().value(1));
    // The disk holds the summary alone, because SetUp turned SalvarEvento off.
    EXPECT_EQ(ArquivosSob(pasta.path()), QStringList({Chave + QStringLiteral("-resNFe.xml")}));
    // A fatal check, since the lines below index both documents.
    ASSERT_EQ(d.retDistDFeInt().docZip.size(), 2u);
    EXPECT_EQ(d.retDistDFeInt().cStat, 138);
    EXPECT_EQ(d.retDistDFeInt().maxNSU, QStringLiteral("000000000000209"));
    EXPECT_EQ(d.retDistDFeInt().docZip[0].resNFe.vNF, Money::parse(QStringLiteral("1234.56")));
    // The status comes from the answer to the event, retEvento, and not from the reply's own 138.
    EXPECT_EQ(d.retDistDFeInt().docZip[1].procEvento.RetinfEvento.cStat, 135);
    EXPECT_EQ(d.Msg, QStringLiteral("Documento localizado"));

    // With events saved, the event goes to the event folder; a summary file starts with the
    // declaration, once.
    nfe.Configuracoes().Arquivos().SalvarEvento = true;
    // The stub repeats its earlier reply, so the same two documents arrive again; what changes is
    // that the event is now written.
    EXPECT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, DocumentoBase::CNPJEmitente, QStringLiteral("199")));
    EXPECT_TRUE(QString::fromUtf8(stub.pedido(2)).contains(QStringLiteral("<distNSU><ultNSU>000000000000199</ultNSU></distNSU>")));
    EXPECT_EQ(ArquivosSob(pasta.filePath(QStringLiteral("evento"))).size(), 1);
}

TEST_F(Distribuicao, NamesComeOnlyFromKeysAndDigitsAndAFailedStatusComesAfterSaving)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    // A key made of path steps. Were it used as a name, the file would land outside the test's
    // folder, at the address checked below.
    const QString ruim = QStringLiteral("../../../../tmp/korva-dist");
    stub.responde(Soap(QStringLiteral("nfeDistDFeInteresse"),
                       RetDist(DocZip(1, QStringLiteral("resNFe_v1.01.xsd"), Compacta(ResNFe(ruim), true)) +
                                   DocZip(2, QStringLiteral("procNFe_v4.00.xsd"), Compacta(NfeProc(Chave, QStringLiteral("<dhEmi>2018-03-20T09:00:00-03:00</dhEmi>"), 100), false)),
                               656)));
    bool r = true;
    // The first document has the bad key, the second is a good note, and the reply's status is
    // 656. The component's method fails with a message, so r is not assigned.
    const QString erro = Mensagem([&] { r = nfe.DistribuicaoDFePorChaveNFe(35, DocumentoBase::CNPJEmitente, Chave); });
    // Run directly, the service reports the same outcome by returning false, where the component's
    // method raised an error.
    EXPECT_FALSE(nfe.WebServices().DistribuicaoDFe().Executar());
    EXPECT_TRUE(erro.contains(ruim)) << erro.toStdString();
    EXPECT_TRUE(QString::fromUtf8(stub.pedido(1)).contains(QStringLiteral("<consChNFe><chNFe>") + Chave));
    // The good note is saved even though the document before it was refused and the reply's status
    // is a failure. Documents already delivered are not lost with the status.
    EXPECT_EQ(ArquivosSob(pasta.path()), QStringList({Chave + QStringLiteral("-nfe.xml")}));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/korva-dist-resNFe.xml")));
    // The refused document has no entry, and the good one appears once although the service ran
    // twice: the list does not accumulate between runs.
    EXPECT_EQ(nfe.WebServices().DistribuicaoDFe().ListaArqs(), QStringList({Chave + QStringLiteral("-nfe.xml")}));
}

TEST_F(Distribuicao, TheDistributionLogLine)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    // A reason that looks like a placeholder stays as it came.
    stub.responde(Soap(QStringLiteral("nfeDistDFeInteresse"),
                       RetDist(QString()).replace(QStringLiteral("Documento localizado"), QStringLiteral("Lote %1 localizado"))));
    QStringList log;
    // Collects the log lines in order; the second parameter of the callback is left untouched.
    nfe.OnGerarLog = [&](const QString& l, bool&) { log << l; };
    // A reply of status 138 succeeds even with no document in it.
    EXPECT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, DocumentoBase::CNPJEmitente, QStringLiteral("0")));
    ASSERT_EQ(log.size(), 2);
    // The "%1" in the reason must survive the building of this text, which a chain of arg() calls
    // after it would replace. The reply time 2018-03-25T13:10:00-03:00 is shown as 25/03/2018
    // 13:10:00, without its offset.
    EXPECT_EQ(log[1], QStringLiteral("Versão Layout: 1.01 \r\nAmbiente: 1 \r\nVersão Aplicativo: 1.4.0 \r\nStatus Código: 138 \r\n"
                                     "Status Descrição: Lote %1 localizado \r\nResposta: 25/03/2018 13:10:00 \r\n"
                                     "Último NSU: 000000000000201 \r\nMáximo NSU: 000000000000209 \r\n"));
}

TEST(RetornoDistribuicao, EachKindOfDocumentIsReadAndNamed)
{
    const QString cce = QStringLiteral("<resEvento versao=\"1.01\" xmlns=\"%1\"><cOrgao>35</cOrgao><CPF>12345678909</CPF>"
                                       "<chNFe>%2</chNFe><dhEvento>2018-03-22T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
                                       "<nSeqEvento>3</nSeqEvento><xEvento>Carta de Correcao</xEvento>"
                                       "<dhRecbto>2018-03-22T10:00:01-03:00</dhRecbto><nProt>135180000000003</nProt></resEvento>")
                            .arg(Ns, Chave);
    // Four documents in one reply: an event summary, a denied note with a full issue time, a
    // cancelled note with a date only, and a summary that already has its XML declaration. Their
    // order gives the indexes used below.
    const TRetDistDFeInt r = Le(
        DocZip(1, QStringLiteral("resEvento_v1.01.xsd"), Compacta(cce, true)) +
        DocZip(2, QStringLiteral("procNFe_v4.00.xsd"), Compacta(NfeProc(Chave, QStringLiteral("<dhEmi>2018-03-20T09:00:00-03:00</dhEmi>"), 110), false)) +
        DocZip(3, QStringLiteral("procNFe_v4.00.xsd"), Compacta(NfeProc(Chave, QStringLiteral("<dEmi>2018-03-19</dEmi>"), 101), true)) +
        DocZip(4, QStringLiteral("resNFe_v1.01.xsd"), Compacta(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + ResNFe(Chave), false)));
    ASSERT_EQ(r.docZip.size(), 4u);

    const auto& e = r.docZip[0];
    EXPECT_EQ(e.schema, schresEvento);
    EXPECT_EQ(e.NSU, QStringLiteral("000000000000001"));
    // The CPF and the CNPJ share one field; here the reply has a CPF.
    EXPECT_EQ(e.resEvento.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(e.resEvento.nSeqEvento, 3);
    // Type 110110, then the key, then sequence 3 written as "03". The suffix resEventoNFe tells a
    // summary of an event from the full procEventoNFe.
    EXPECT_EQ(TDistribuicaoDFe::NomeDocumento(e), QStringLiteral("110110") + Chave + QStringLiteral("03-resEventoNFe.xml"));
    // The source had no XML declaration, so the reader put one in front.
    EXPECT_TRUE(e.XML.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resEvento")));

    struct Caso {
        std::size_t i;
        TSituacaoDFe sit;
        QDateTime emissao;
    };
    // The situation follows the protocol's status: 110 gives snDenegado and 101 gives snCancelado.
    // The note of the second case has only the date 2018-03-19, which is read as midnight.
    for (const Caso& c : {Caso{1, snDenegado, QDateTime(QDate(2018, 3, 20), QTime(9, 0))},
                          Caso{2, snCancelado, QDateTime(QDate(2018, 3, 19), QTime(0, 0))}}) {
        const auto& n = r.docZip[c.i];
        EXPECT_EQ(n.resNFe.cSitNFe, c.sit) << c.i;
        EXPECT_EQ(n.resNFe.dhEmi.toQDateTime(), c.emissao) << c.i;
        EXPECT_EQ(n.resNFe.chNFe, Chave);
        EXPECT_EQ(n.resNFe.CNPJCPF, QStringLiteral("12345678909"));
        // This number is the protocol's, while the CPF above comes from the issuer: a full note
        // fills the same resNFe fields as a summary.
        EXPECT_EQ(n.resNFe.nProt, QStringLiteral("135180000000009"));
        EXPECT_EQ(TDistribuicaoDFe::NomeDocumento(n), Chave + QStringLiteral("-nfe.xml"));
    }
    // This document came with its own declaration, and a second one would make the XML invalid.
    EXPECT_EQ(r.docZip[3].XML.count(QStringLiteral("<?xml")), 1);
    EXPECT_EQ(r.docZip[3].resNFe.xNome, QStringLiteral("Fornecedor Ltda"));
}

// A summary's text fields are read as the text they hold (an escaped ampersand is an
// ampersand), its amount to the cent, and a summary of a person's note keeps the CPF.
TEST(RetornoDistribuicao, ASummaryReadsItsTextsAndAmountAsWritten)
{
    QString res = ResNFe(Chave);
    res.replace(QStringLiteral("<xNome>Fornecedor Ltda</xNome>"), QStringLiteral("<xNome>Doces &amp; Festas Ltda</xNome>"));
    // Fifteen digits in total. Comparing through Money::parse shows a loss of even one cent.
    res.replace(QStringLiteral("<vNF>1234.56</vNF>"), QStringLiteral("<vNF>9999999999999.99</vNF>"));
    res.replace(QStringLiteral("<CNPJ>11222333000181</CNPJ>"), QStringLiteral("<CPF>12345678909</CPF>"));
    const TRetDistDFeInt r = Le(DocZip(7, QStringLiteral("resNFe_v1.01.xsd"), Compacta(res, true)));
    ASSERT_EQ(r.docZip.size(), 1u);
    const auto& n = r.docZip[0].resNFe;
    EXPECT_EQ(n.xNome, QStringLiteral("Doces & Festas Ltda"));
    EXPECT_EQ(n.vNF, Money::parse(QStringLiteral("9999999999999.99")));
    EXPECT_EQ(n.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(r.ultNSU, QStringLiteral("000000000000201"));
    EXPECT_EQ(r.maxNSU, QStringLiteral("000000000000209"));
}

TEST(RetornoDistribuicao, ABrokenDocumentStopsTheReadingWithTheDecodersMessage)
{
    struct Caso {
        QString docZip, mensagem;
    };
    // Forty characters are ten complete Base64 groups, 30 bytes, so the decoding succeeds and the
    // failure comes from the compressed data ending too early.
    const QString semFim = Compacta(ResNFe(Chave), true).left(40);
    // One case per stage: text that is not Base64, valid Base64 of data that was not compressed,
    // and compressed data cut short. The first has a message of its own; the other two share one.
    for (const Caso& c : {Caso{QStringLiteral("@@não é base64@@"), QStringLiteral("Documento em Base64 inválido")},
                          Caso{QString::fromLatin1(QByteArray("texto puro").toBase64()), QStringLiteral("Documento compactado inválido")},
                          Caso{semFim, QStringLiteral("Documento compactado inválido")}}) {
        TRetDistDFeInt r;
        r.Leitor.Arquivo = RetDist(DocZip(1, QStringLiteral("resNFe_v1.01.xsd"), c.docZip));
        EXPECT_EQ(Mensagem([&] { r.LerXml(); }), c.mensagem) << c.docZip.toStdString();
    }
    TRetDistDFeInt vazio;
    // Another root element is not an error with a message: LerXml just returns false.
    vazio.Leitor.Arquivo = QStringLiteral("<outro/>");
    EXPECT_FALSE(vazio.LerXml());
}

TEST(RetornoDistribuicao, TheWholeReplyIsLimitedAsWellAsEachDocument)
{
    // Summaries padded to the document limit, as many as fill the reply's limit exactly.
    const QByteArray resumo = ResNFe(Chave).toUtf8();
    // Spaces after the root element are legal XML, so the padded summary still reads normally. It
    // is compressed once and used for every document of the reply.
    const QString cheio = Compacta(resumo + QByteArray(TamanhoMaximoDocumentoDescompactado - resumo.size(), ' '), true);
    const int quantos = int(TamanhoMaximoRespostaDescompactada / TamanhoMaximoDocumentoDescompactado);
    // The division must be exact. With a remainder, the first reading would stop short of the
    // total limit and one more byte would not exceed it.
    ASSERT_EQ(quantos * TamanhoMaximoDocumentoDescompactado, TamanhoMaximoRespostaDescompactada);
    QString docs;
    for (int i = 1; i <= quantos; ++i)
        docs += DocZip(i, QStringLiteral("resNFe_v1.01.xsd"), cheio);
    {
        // The block ends the life of this first result, with its large texts, before the second
        // reading starts.
        const TRetDistDFeInt r = Le(docs);
        ASSERT_EQ(r.docZip.size(), std::size_t(quantos));
        EXPECT_EQ(r.docZip.back().resNFe.chNFe, Chave);
    }
    // one byte more, in a document of its own
    TRetDistDFeInt r;
    // The added document holds one space, far below the limit per document, so only the total can
    // refuse it. The message shows that the size is judged before the space is read as XML.
    r.Leitor.Arquivo = RetDist(docs + DocZip(quantos + 1, QStringLiteral("resNFe_v1.01.xsd"), Compacta(QByteArray(" "), false)));
    EXPECT_EQ(Mensagem([&] { r.LerXml(); }), QStringLiteral("Documentos compactados da resposta excedem o tamanho permitido"));
}

TEST_F(Distribuicao, TheSecurityCodeIsAdministeredAndNeverSavedInClear)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    Parametros(stub);
    // SetUp turned both switches off. They are on here because the test inspects the files written
    // for the requests and replies.
    nfe.Configuracoes().Geral().Salvar = true;
    nfe.Configuracoes().WebServices().Salvar = true;
    const QString codigo = QStringLiteral("A1B2C3D4E5F6G7H8");
    TAdministrarCSCNFCe& s = nfe.WebServices().AdministrarCSCNFCe();
    // Of these five statuses 149 alone makes Executar return false. In both outcomes Msg takes the
    // reason from the reply.
    for (int cStat : {149, 150, 151, 152, 153}) {
        stub.responde(Soap(QStringLiteral("cscNFCe"),
                           QStringLiteral("<retAdmCscNFCe versao=\"1.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><indOp>3</indOp>"
                                          "<cStat>%2</cStat><xMotivo>Motivo %2</xMotivo><dadosCsc><idCsc>000001</idCsc>"
                                          "<codigoCsc>%3</codigoCsc></dadosCsc></retAdmCscNFCe>")
                               .arg(Ns)
                               .arg(cStat)
                               .arg(codigo)));
        s.RaizCNPJ = DocumentoBase::CNPJEmitente.left(8);
        s.indOP = ioRevogaCSC;
        s.idCsc = 1;
        s.codigoCsc = codigo;
        EXPECT_EQ(s.Executar(), cStat != 149) << cStat;
        EXPECT_EQ(s.Msg, QStringLiteral("Motivo %1").arg(cStat));
    }
    const QString pedido = QString::fromUtf8(stub.pedido(1));
    // The server must receive the real code, with the identifier 1 padded to "000001"; the masking
    // applies to the saved files.
    EXPECT_TRUE(pedido.contains(QStringLiteral("<dadosCsc><idCsc>000001</idCsc><codigoCsc>") + codigo)) << pedido.toStdString();
    EXPECT_TRUE(stub.log().value(0).contains(QStringLiteral("CscNFCe/admCscNFCe"))) << stub.log().value(0).toStdString();
    // The answer in memory also keeps the real code, so the caller can use it.
    EXPECT_EQ(s.retAdmCSCNFCe().dadosCsc.at(0).codigoCsc, codigo);

    QStringList nomes;
    for (QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString arq = it.next();
        nomes << QFileInfo(arq).fileName();
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray conteudo = f.readAll();
        // Both checks are needed: the code must be absent, and the asterisks must be present,
        // which shows that the field was masked and not dropped.
        EXPECT_FALSE(conteudo.contains(codigo.toUtf8())) << arq.toStdString();
        EXPECT_TRUE(conteudo.contains("********")) << arq.toStdString();
    }
    // The request and the answer are each saved twice, bare and inside the SOAP envelope, so the
    // masking has to cover four kinds of file.
    for (const char* sufixo : {"-ped-csc.xml", "-ped-csc-soap.xml", "-csc.xml", "-csc-soap.xml"})
        EXPECT_TRUE(nomes.join(' ').contains(QString::fromLatin1(sufixo))) << sufixo << " " << nomes.join(' ').toStdString();

    bool r = true;
    stub.responde(Soap(QStringLiteral("cscNFCe"), QStringLiteral("<retAdmCscNFCe versao=\"1.00\" xmlns=\"%1\"><cStat>149</cStat>"
                                                                 "<xMotivo>Sem CSC</xMotivo></retAdmCscNFCe>").arg(Ns)));
    // Through the component a refusal becomes an error with the server's reason, whereas Executar
    // in the loop above returned false.
    EXPECT_EQ(Mensagem([&] { r = nfe.AdministrarCSC(QStringLiteral("11222333"), ioConsultaCSC, 0, QString()); }), QStringLiteral("Sem CSC"));
    // The refusal's answer is all that is read: no code of the call before is left in it.
    EXPECT_EQ(s.retAdmCSCNFCe().cStat, 149);
    // Holds for an empty list too, as well as for entries left at their blank values.
    for (const auto& d : s.retAdmCSCNFCe().dadosCsc)
        EXPECT_TRUE(d.codigoCsc.isEmpty() && d.idCsc == 0) << d.codigoCsc.toStdString();
}

TEST_F(Distribuicao, TheEnvelopeSendsTheCallersMessageAsItIs)
{
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    TNFeEnvioWebService& s = nfe.WebServices().EnvioWebService();
    const QString xml = QStringLiteral("<nfeDadosMsg><consStatServ xmlns=\"%1\" versao=\"4.00\"><tpAmb>1</tpAmb><cUF>35</cUF>"
                                       "<xServ>STATUS</xServ></consStatServ></nfeDadosMsg>").arg(Ns);
    s.XMLEnvio = xml;
    s.URLEnvio = stub.url(QStringLiteral("/ws/qualquer"));
    s.SoapActionEnvio = QStringLiteral("urn:acao/operacao");
    QList<TStatusZUZuNFe> estados;
    // The status is recorded at each change, because a later change may replace it before the test
    // can look.
    nfe.OnStatusChange = [&](QObject*) { estados << nfe.Status(); };
    stub.responde(Soap(QStringLiteral("qualquer"), QStringLiteral("<ret>ok</ret>")));
    EXPECT_TRUE(s.Executar()) << s.Msg.toStdString();
    // The caller sets no version; the value matches the versao attribute inside the message.
    EXPECT_EQ(s.Versao(), QStringLiteral("4.00"));
    EXPECT_TRUE(QString::fromUtf8(stub.pedido(1)).contains(xml));
    EXPECT_TRUE(stub.log().value(0).contains(QStringLiteral("urn:acao/operacao")));
    EXPECT_TRUE(s.RetWS.contains(QStringLiteral("<ret>ok</ret>"))) << s.RetWS.toStdString();
    EXPECT_TRUE(estados.contains(stEnvioWebService));
    EXPECT_TRUE(ArquivosSob(pasta.path()).isEmpty());

    struct Caso {
        QString url, acao, erro;
    };
    // The address is missing in the first case and the action in the second, with the other one
    // filled, so each message can come from one cause only.
    for (const Caso& c : {Caso{QString(), QStringLiteral("urn:a"), QStringLiteral("URL não definida para: TNFeEnvioWebService")},
                          Caso{stub.url(QStringLiteral("/x")), QString(), QStringLiteral("Servico não definido para: TNFeEnvioWebService")}}) {
        s.URLEnvio = c.url;
        s.SoapActionEnvio = c.acao;
        EXPECT_EQ(Mensagem([&] { s.Executar(); }), c.erro);
    }
    // The count is still that of the first send: both incomplete calls failed before reaching the
    // server.
    EXPECT_EQ(stub.pedidos(), 1);
}

TEST_F(Distribuicao, TheRetiredServicesFailAtOnce)
{
    bool r = true;
    // The stub is not needed here: the call fails with a text that names the replacement method.
    EXPECT_EQ(Mensagem([&] { r = nfe.ConsultaNFeDest(DocumentoBase::CNPJEmitente, inTodas, ieTodos, QStringLiteral("0")); }),
              QStringLiteral("Após 02/05/2017 o Web Service ConsultaNFeDest foi desativado pela SEFAZ.\rFavor utilizar o método DistribuicaoDFe."));
    EXPECT_EQ(Mensagem([&] { r = nfe.Download(); }),
              QStringLiteral("Após 02/05/2017 o Web Service DownloadNFe foi desativado pela SEFAZ.\rFavor utilizar o método DistribuicaoDFe."));
    // Every service of the holder answers through the component.
    EXPECT_EQ(&nfe.WebServices().VIVaVEd(), &nfe);
    EXPECT_EQ(nfe.WebServices().DistribuicaoDFe().ClassName(), QStringLiteral("TDistribuicaoDFe"));
    EXPECT_EQ(nfe.WebServices().AdministrarCSCNFCe().ClassName(), QStringLiteral("TAdministrarCSCNFCe"));
    // The batch and query services work on the component's collection, the event and
    // download services on the component's requests.
    TWebServices& ws = nfe.WebServices();
    // Identity matters in this group too: a service with its own copy of the notes or requests
    // would work on data the component does not see.
    EXPECT_EQ(&ws.Enviar().NotasFiscais(), &nfe.NotasFiscais());
    EXPECT_EQ(&ws.Retorno().NotasFiscais(), &nfe.NotasFiscais());
    EXPECT_EQ(&ws.Recibo().NotasFiscais(), &nfe.NotasFiscais());
    EXPECT_EQ(&ws.Consulta().NotasFiscais(), &nfe.NotasFiscais());
    EXPECT_EQ(&ws.EnvEvento().Evento(), &nfe.EventoNFe());
    EXPECT_EQ(&ws.DownloadNFe().Download(), &nfe.DownloadNFe().Download);
    EXPECT_EQ(ws.EnvioWebService().ClassName(), QStringLiteral("TNFeEnvioWebService"));
}

} // namespace test_distribuicao
