// The authorised-NF-e builder: from the two texts, from a saved receipt or situation reply,
// from its own properties; the alerts, and the escaping of the values it writes itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/ProcNFe.h"
#include "tests/nfe/model/EsquemaXml.h"
#include "tests/support/QtPrinters.h"

namespace test_procnfe {

// Checks how TProcNFe joins an NF-e and its protocol into one nfeProc text. The helpers build the
// protocol, the receipt and the situation reply as plain text; the fixture stores them in a
// temporary folder and fixes the time-zone mode. The fixture's tests set properties, call GerarXML
// and compare the result, the alerts and the generated text. The properties set before the call
// choose the source of the protocol: both texts win over the paths, a single reply path is read,
// two reply paths yield nothing, and without a reply the protocol number starts a build from the
// properties. A true result alone does not mean that a document was written.
const QString Chave = QStringLiteral("35261211222333000181550010000001231123456780");
const QString Digest = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
const QString Declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
// Results are compared as text, not as XML, so the attribute order counts here: versao comes
// before xmlns.
const QString AbreNfeProc = QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">");

// Builds an expected alert exactly as GerarXML lists it. The four values go in with one arg call,
// so a percent sign inside a value is not taken for a placeholder. XR04 below becomes "TAG:
// ID:XR04/NFE(NFE) - Arquivo não encontrado."
QString alerta(const char* id, const char* tag, const char* descricao, const char* mensagem)
{
    return QStringLiteral("TAG: ID:%1/%2(%3) - %4.")
        .arg(QString::fromUtf8(id), QString::fromUtf8(tag), QString::fromUtf8(descricao), QString::fromUtf8(mensagem));
}
const QString XR04 = alerta("XR04", "NFE", "NFE", "Arquivo não encontrado");
const QString XR01Chave = alerta("XR01", "ID/NFE", "Numero da chave da NFe", "Nenhum valor informado");
const QString XR01Protocolo = alerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", "Nenhum valor informado");
// Three alerts share the id XR06 and the message, and differ in the tag. RECIBO/SITUAÇÃO is
// expected when neither a reply path nor a protocol number was given, PROTOCOLO when the receipt
// file is missing, and SITUAÇÃO when the situation file is missing.
const QString XR06Recibo = alerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado");
const QString XR06Protocolo = alerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado");
const QString XR06Situacao = alerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");

// The signed NF-e written by hand from the schema (the signature values are dummies).
QString textoNFe()
{
    QFile f(QDir(EsquemaXml::PastaDoProjeto()).filePath(QStringLiteral("tests/nfe/model/dados/nfe-assinada.xml")));
    // The empty text is the sign of failure: SetUp asserts that it is not empty, so a test body
    // does not run on a missing sample.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Blank space at the ends is dropped, which is why the comparison with the loaded XML_NFe
    // trims that side as well.
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Cuts the NFe element out of the sample, giving the expected text without the help of the code
// under test. The opening is searched with its xmlns, the form that GerarXML accepts.
QString elementoNFe()
{
    const QString t = textoNFe();
    const qsizetype inicio = t.indexOf(QStringLiteral("<NFe xmlns"));
    const qsizetype fim = t.indexOf(QStringLiteral("</NFe>"));
    // The 6 is the length of the closing tag, so the cut ends just after it.
    return t.mid(inicio, fim + 6 - inicio);
}

// The protocol number is used twice, in nProt and after "ID" in the Id attribute. Status 100 and
// the digest are the same for all groups, so groups made here differ only by key, number and
// reason.
QString protNFe(const QString& chave, const QString& nProt, const QString& xMotivo = QStringLiteral("Autorizado o uso da NF-e"))
{
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID%2\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<chNFe>%1</chNFe><dhRecbto>2026-12-17T10:31:00-03:00</dhRecbto><nProt>%2</nProt>"
                          "<digVal>%3</digVal><cStat>100</cStat><xMotivo>%4</xMotivo></infProt></protNFe>")
        .arg(chave, nProt, Digest, xMotivo);
}

// Wraps the groups in a receipt reply in the order given. Tests rely on that order to put the
// wanted group at a chosen place.
QString recibo(const QStringList& grupos)
{
    return Declaracao +
           QStringLiteral("<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                          "<verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000000001</nRec><cStat>104</cStat>"
                          "<xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>2026-12-17T10:31:05-03:00</dhRecbto>") +
           grupos.join(QString()) + QStringLiteral("</retConsReciNFe>");
}

// A situation reply: the document's protocol and, for a cancelled note, the cancellation.
QString situacao(bool cancelada)
{
    QString t = Declaracao + QStringLiteral("<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                            "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>");
    // This is the status of the reply itself. The protocol group added below keeps status 100 even
    // for a cancelled note, so a result of 101 cannot have come from that group.
    t += cancelada ? QStringLiteral("<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>")
                   : QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>");
    // The reply's own time, 09:00 on the 18th, differs from the protocol's 10:31 on the 17th,
    // which shows which one was used. The infProt here has no Id attribute, so an expected
    // protocol that has one must have been written anew, not copied.
    t += QStringLiteral("<cUF>35</cUF><dhRecbto>2026-12-18T09:00:00-03:00</dhRecbto><chNFe>%1</chNFe>"
                        "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                        "<chNFe>%1</chNFe><dhRecbto>2026-12-17T10:31:00-03:00</dhRecbto><nProt>135260000000001</nProt>"
                        "<digVal>%2</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>")
             .arg(Chave, Digest);
    // The cancellation has its own number, ending in 99, and its own time, 08:59. Its reason is
    // worded differently from the reply's, so a mix-up of the two shows. It holds no digest; that
    // exists only in the protocol group.
    if (cancelada)
        t += QStringLiteral("<retCancNFe versao=\"4.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                            "<cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chNFe>%1</chNFe>"
                            "<dhRecbto>2026-12-18T08:59:00-03:00</dhRecbto><nProt>135260000000099</nProt></infCanc></retCancNFe>")
                 .arg(Chave);
    return t + QStringLiteral("</retConsSitNFe>");
}

// The content of the first element `nome` of a whole document, and an attribute of it, as
// libxml2 reads them; "<mal formado>" when the text does not parse.
QString lido(const QString& documento, const char* nome, const char* atributo = nullptr)
{
    // The bytes need a name of their own: the pointer handed to the parser is valid only while
    // this array lives.
    const QByteArray bytes = documento.toUtf8();
    // NONET forbids network access while parsing, and the other two flags keep libxml2 from
    // printing. A parse failure then shows only as the null document tested next.
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "proc.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return QStringLiteral("<mal formado>");
    QString r;
    // Depth-first walk with an explicit stack instead of recursion; the next node to visit is at
    // the back.
    std::vector<xmlNodePtr> pilha{xmlDocGetRootElement(doc)};
    while (!pilha.empty()) {
        xmlNodePtr n = pilha.back();
        pilha.pop_back();
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(nome)) == 0) {
            // Both calls return memory that the caller must release with xmlFree. A missing
            // attribute gives null, which becomes an empty QString.
            xmlChar* c = atributo ? xmlGetProp(n, reinterpret_cast<const xmlChar*>(atributo)) : xmlNodeGetContent(n);
            r = QString::fromUtf8(reinterpret_cast<const char*>(c));
            xmlFree(c);
            // Leaves the loop rather than the function, so that the document is still freed below.
            break;
        }
        std::vector<xmlNodePtr> filhos;
        for (xmlNodePtr f = n->children; f; f = f->next)
            filhos.push_back(f);
        // Children go in reversed, so the first child ends up at the back and is taken next. This
        // keeps document order; pushed forwards, the last match would be found instead of the
        // first.
        pilha.insert(pilha.end(), filhos.rbegin(), filhos.rend());
    }
    xmlFreeDoc(doc);
    return r;
}

// Fixture with a new temporary folder for each test. It also guards the shared time-zone settings,
// which GerarXML depends on when it writes an offset: they are saved and changed in SetUp and put
// back in TearDown.
class ProcNFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_FALSE(textoNFe().isEmpty());
        // The copy must be taken before the mode is changed below, or TearDown would restore the
        // test's own setting.
        fusoAntes.Assign(TimeZoneConf());
        // The states' own rule, so that the offsets do not depend on the machine.
        TimeZoneConf().SetModoDeteccao(tzPCN);
    }
    // TimeZoneConf is shared by the whole process, so a mode left behind would change the offsets
    // seen by later tests.
    void TearDown() override { TimeZoneConf().Assign(fusoAntes); }

    // Writes a UTF-8 file into the test's folder and returns its path. A file of the same name is
    // replaced, which the loops rely on when they reuse sit.xml and nfe.xml. The file is closed
    // when f goes out of scope, so the content is complete before the caller reads it. EXPECT is
    // used because ASSERT does not compile in a function that returns a value.
    QString grava(const QString& nome, const QString& texto)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        return caminho;
    }
    // A path in the test's own folder under a name that no test writes, so opening it fails.
    QString faltando() const { return pasta.filePath(QStringLiteral("nao-existe.xml")); }

    QTemporaryDir pasta;
    TTimeZoneConf fusoAntes;
};

TEST_F(ProcNFe, BothTextsGiven)
{
    const QString protocolo = protNFe(Chave, QStringLiteral("135260000000001"), QStringLiteral("Autorização concedida"));
    const QString esperado = Declaracao + AbreNfeProc + elementoNFe() + protocolo + QStringLiteral("</nfeProc>");
    // The earlier protocol ends in 0 and the new one in 1. If anything besides the NFe element
    // were carried over, the result would differ from the expected text.
    const QString anterior = Declaracao + AbreNfeProc + elementoNFe() + protNFe(Chave, QStringLiteral("135260000000000")) +
                             QStringLiteral("</nfeProc>");
    // The NFe element is cut out of whatever surrounds it: a declaration, an earlier nfeProc.
    for (const QString& xmlNFe : {textoNFe(), anterior}) {
        TProcNFe p;
        // Both paths name an absent file, yet the run must succeed: with both texts given, the
        // files are not needed.
        p.PathNFe = faltando();
        p.PathRetConsReciNFe = faltando();
        p.Versao = QStringLiteral("4.00");
        p.XML_NFe = xmlNFe;
        p.XML_prot = protocolo;
        ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        EXPECT_EQ(p.Gerador.ArquivoFormatoXML, esperado);
        EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procNFe_v4.00.xsd"), p.Gerador.ArquivoFormatoXML), QStringList());
    }

    // Saved as UTF-8 without a byte-order mark.
    TProcNFe p;
    p.Versao = QStringLiteral("4.00");
    p.XML_NFe = textoNFe();
    p.XML_prot = protocolo;
    ASSERT_TRUE(p.GerarXML());
    const QString arquivo = pasta.filePath(QStringLiteral("proc.xml"));
    p.Gerador.SalvarArquivo(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A byte-order mark would put EF BB BF in front of the declaration and fail this check.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc "));
    // C3 A7 and C3 A3 are the UTF-8 bytes of "ç" and "ã"; Latin-1 would have written the single
    // bytes E7 and E3.
    EXPECT_TRUE(bytes.contains("Autoriza\xC3\xA7\xC3\xA3o concedida"));
}

// With just one of the two texts set, GerarXML returns true but builds nothing, reads no file and
// raises no alert. Callers cannot take true as proof of a new document.
TEST_F(ProcNFe, OnlyOneTextGivenDoesNothing)
{
    for (bool soNFe : {true, false}) {
        TProcNFe p;
        p.PathNFe = faltando();
        (soNFe ? p.XML_NFe : p.XML_prot) = QStringLiteral("<texto/>");
        // A marker: any write to the output, even of an empty text, would replace it.
        p.Gerador.ArquivoFormatoXML = QStringLiteral("antes");
        EXPECT_TRUE(p.GerarXML());
        EXPECT_EQ(p.Gerador.ArquivoFormatoXML, QStringLiteral("antes"));
        EXPECT_TRUE(p.Gerador.ListaDeAlertas.isEmpty());
        // The joined texts cover both properties at once: the given one is unchanged and the other
        // is still empty.
        EXPECT_EQ(p.XML_NFe + p.XML_prot, QStringLiteral("<texto/>"));
    }
}

TEST_F(ProcNFe, ReceiptReplyTakesTheGroupOfTheKey)
{
    const QString outra = QStringLiteral("35261211222333000181550010000009991123456789");
    const QString segundo = protNFe(Chave, QStringLiteral("135260000000002"));
    // The wanted group stands between two groups of another key, so taking simply the first or the
    // last one would fail.
    const QString comChave = grava(QStringLiteral("recibo.xml"),
                                   recibo({protNFe(outra, QStringLiteral("135260000000001")), segundo,
                                           protNFe(outra, QStringLiteral("135260000000003"))}));
    TProcNFe p;
    p.PathNFe = grava(QStringLiteral("nfe.xml"), textoNFe());
    p.PathRetConsReciNFe = comChave;
    p.Versao = QStringLiteral("4.00");
    ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    EXPECT_TRUE(p.Gerador.ListaDeAlertas.isEmpty());
    // Neither chNFe nor nProt was set before the call: the key comes from the document and the
    // number from the group that matches it.
    EXPECT_EQ(p.chNFe, Chave);
    EXPECT_EQ(p.nProt, QStringLiteral("135260000000002"));
    // The chosen group must come back character for character, Id included, since it is compared
    // with the very text put into the receipt.
    EXPECT_EQ(p.XML_prot, segundo);
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, Declaracao + AbreNfeProc + elementoNFe() + segundo + QStringLiteral("</nfeProc>"));
    EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procNFe_v4.00.xsd"), p.Gerador.ArquivoFormatoXML), QStringList());

    // No group of the key: one alert per group and nothing written.
    TProcNFe semChave;
    semChave.PathNFe = p.PathNFe;
    semChave.PathRetConsReciNFe = grava(QStringLiteral("recibo2.xml"),
                                        recibo({protNFe(outra, QStringLiteral("1")), protNFe(outra, QStringLiteral("2")),
                                                protNFe(outra, QStringLiteral("3"))}));
    EXPECT_FALSE(semChave.GerarXML());
    EXPECT_EQ(semChave.Gerador.ListaDeAlertas, QStringList({XR01Protocolo, XR01Protocolo, XR01Protocolo}));
    EXPECT_TRUE(semChave.Gerador.ArquivoFormatoXML.isEmpty());
    EXPECT_TRUE(semChave.XML_prot.isEmpty());

    // A protocol number held from before the call does not choose the group: the group of
    // the document's key is taken, with its own number.
    TProcNFe dado;
    dado.PathNFe = p.PathNFe;
    dado.PathRetConsReciNFe = comChave;
    dado.Versao = QStringLiteral("4.00");
    // No group has the number 999, so a choice made by number would find nothing and the call
    // would fail.
    dado.nProt = QStringLiteral("999");
    EXPECT_TRUE(dado.GerarXML()) << dado.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    EXPECT_EQ(dado.nProt, QStringLiteral("135260000000002"));
    EXPECT_EQ(dado.XML_prot, segundo);
    EXPECT_EQ(dado.Gerador.ArquivoFormatoXML, p.Gerador.ArquivoFormatoXML);

    // Without the document there is no key and nothing to authorise: no group is taken, the
    // missing file stays told and the result is false.
    TProcNFe semNFe;
    semNFe.PathNFe = faltando();
    semNFe.PathRetConsReciNFe = comChave;
    semNFe.nProt = QStringLiteral("999");
    EXPECT_FALSE(semNFe.GerarXML());
    EXPECT_TRUE(semNFe.XML_prot.isEmpty());
    // The order is part of the check: first the missing file, then the missing key, then one alert
    // for each of the three groups, as none of them matches an empty key.
    EXPECT_EQ(semNFe.Gerador.ListaDeAlertas,
              QStringList({XR04, XR01Chave, XR01Protocolo, XR01Protocolo, XR01Protocolo}));
    EXPECT_TRUE(semNFe.Gerador.ArquivoFormatoXML.isEmpty());

    // A missing reply file.
    TProcNFe semArquivo;
    semArquivo.PathNFe = p.PathNFe;
    semArquivo.PathRetConsReciNFe = faltando();
    EXPECT_FALSE(semArquivo.GerarXML());
    EXPECT_EQ(semArquivo.Gerador.ListaDeAlertas, QStringList({XR06Protocolo}));
}

// The protocol is rebuilt from parts of the reply. For the cancelled note, the number ending in 99
// and the time 08:59 come from the cancellation, while status 101 and "Cancelamento de NF-e
// homologado" come from the reply itself. The digest is the one of the protocol group in both
// cases.
TEST_F(ProcNFe, SituationReplyTakesTheCancellationOrTheAuthorisation)
{
    struct Caso {
        bool cancelada;
        const char* nProt;
        const char* dhRecbto;
        const char* cStat;
        const char* xMotivo;
    } casos[] = {
        {true, "135260000000099", "2026-12-18T08:59:00-03:00", "101", "Cancelamento de NF-e homologado"},
        {false, "135260000000001", "2026-12-17T10:31:00-03:00", "100", "Autorizado o uso da NF-e"},
    };
    const QString nfe = grava(QStringLiteral("nfe.xml"), textoNFe());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cStat);
        TProcNFe p;
        p.PathNFe = nfe;
        p.PathRetConsSitNFe = grava(QStringLiteral("sit.xml"), situacao(c.cancelada));
        p.Versao = QStringLiteral("4.00");
        ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        // The number fills two places, nProt and the Id after "ID", although the reply's infProt
        // has no Id.
        const QString esperado =
            QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID%1\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                           "<chNFe>%2</chNFe><dhRecbto>%3</dhRecbto><nProt>%1</nProt><digVal>%4</digVal>"
                           "<cStat>%5</cStat><xMotivo>%6</xMotivo></infProt></protNFe>")
                .arg(QString::fromLatin1(c.nProt), Chave, QString::fromLatin1(c.dhRecbto), Digest,
                     QString::fromLatin1(c.cStat), QString::fromLatin1(c.xMotivo));
        EXPECT_EQ(p.XML_prot, esperado);
        EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procNFe_v4.00.xsd"), p.Gerador.ArquivoFormatoXML), QStringList());
    }

    TProcNFe semArquivo;
    semArquivo.PathNFe = nfe;
    semArquivo.PathRetConsSitNFe = faltando();
    EXPECT_FALSE(semArquivo.GerarXML());
    EXPECT_EQ(semArquivo.Gerador.ListaDeAlertas, QStringList({XR06Situacao}));
}

// A situation reply names the note it answers for: a reply of another note, or one without
// a protocol (the authority does not hold the note), makes no authorised document.
TEST_F(ProcNFe, SituationReplyOfAnotherNoteOrWithoutProtocolAuthorisesNothing)
{
    const QString outra = QStringLiteral("35261211222333000181550010000009991123456789");
    QString deOutra = situacao(false);
    // The key occurs in the reply itself and in its protocol, and both are replaced. The reply is
    // thus consistent in itself and fails only because its key is not that of the document.
    deOutra.replace(Chave, outra);
    // The opposite case: the key is the right one, but there is no protNFe group to take a
    // protocol from.
    const QString naoConsta =
        Declaracao + QStringLiteral("<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                    "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>217</cStat>"
                                    "<xMotivo>Rejeicao: NF-e nao consta na base de dados da SEFAZ</xMotivo><cUF>35</cUF>"
                                    "<dhRecbto>2026-12-18T09:00:00-03:00</dhRecbto><chNFe>%1</chNFe></retConsSitNFe>")
                         .arg(Chave);
    const struct {
        const char* nome;
        QString resposta;
    } casos[] = {{"reply of another note", deOutra}, {"note not in the authority's base", naoConsta}};
    const QString nfe = grava(QStringLiteral("nfe.xml"), textoNFe());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TProcNFe p;
        p.PathNFe = nfe;
        p.PathRetConsSitNFe = grava(QStringLiteral("sit.xml"), c.resposta);
        p.Versao = QStringLiteral("4.00");
        EXPECT_FALSE(p.GerarXML());
        // Both cases end in the same single alert, so it does not tell a foreign reply from a
        // missing protocol.
        EXPECT_EQ(p.Gerador.ListaDeAlertas, QStringList({XR01Protocolo}));
        EXPECT_TRUE(p.XML_prot.isEmpty());
        EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.isEmpty());
    }
}

// With no reply path set, the protocol is written from the object's own properties. The cases
// cover two derived values: the Id, which gets "ID" in front only when the number does not already
// contain it, and the offset after the receipt time, which depends on layout version, state and
// service.
TEST_F(ProcNFe, ProtocolFromTheProperties)
{
    // Input and expected output share a row: id and fuso are what must be written, the other
    // fields are what goes in. An empty fuso means that the time is written without an offset.
    struct Caso {
        const char* nome;
        const char* estado;  // the key's state code in the NF-e file
        const char* versao;
        const char* nProt;
        const char* verAplic;
        const char* id;
        const char* fuso;
    } casos[] = {
        {"ID before the number", "35", "4.00", "135260000000001", "SP_NFE_PL009_V4", "ID135260000000001", "-03:00"},
        {"ID kept", "35", "4.00", "ID135260000000001", "SP_NFE_PL009_V4", "ID135260000000001", "-03:00"},
        {"ID anywhere", "35", "4.00", "1352ID", "SP_NFE_PL009_V4", "1352ID", "-03:00"},
        {"no offset before 3.10", "35", "2.00", "135260000000001", "SP_NFE_PL009_V4", "ID135260000000001", ""},
        {"offset of the key's state", "13", "4.00", "135260000000001", "AM4.00", "ID135260000000001", "-04:00"},
        {"contingency service", "13", "4.00", "135260000000001", "SVRS202401", "ID135260000000001", "-03:00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString nfe = textoNFe();
        // The state code is the first two digits of the key, so "13" gives a key starting with
        // 1326 in place of 3526. The remaining digits, the last one included, stay as they are.
        const QString chave = QString::fromLatin1(c.estado) + Chave.mid(2);
        nfe.replace(Chave, chave);
        TProcNFe p;
        p.PathNFe = grava(QStringLiteral("nfe.xml"), nfe);
        p.Versao = QString::fromLatin1(c.versao);
        p.tpAmb = taHomologacao;
        p.verAplic = QString::fromLatin1(c.verAplic);
        p.nProt = QString::fromLatin1(c.nProt);
        // The time is given without an offset. In the 4.00 cases, state 35 leads to -03:00 and
        // state 13 to -04:00, but a verAplic starting with SVRS leads to -03:00 for state 13 as
        // well. The clock time stays 10:31 in all of them: the offset is appended, not used to
        // convert.
        p.dhRecbto = EncodeDateTime(2026, 12, 17, 10, 31, 0);
        p.digVal = Digest;
        p.cStat = 100;
        p.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
        ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        EXPECT_EQ(p.chNFe, chave);
        // The number is written as given in nProt; only the Id is adjusted. For "1352ID" both
        // texts are therefore the same.
        EXPECT_EQ(p.XML_prot,
                  QStringLiteral("<protNFe versao=\"%1\"><infProt Id=\"%2\"><tpAmb>2</tpAmb><verAplic>%3</verAplic>"
                                 "<chNFe>%4</chNFe><dhRecbto>2026-12-17T10:31:00%5</dhRecbto><nProt>%6</nProt>"
                                 "<digVal>%7</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                                 "</infProt></protNFe>")
                      .arg(QString::fromLatin1(c.versao), QString::fromLatin1(c.id), p.verAplic, chave,
                           QString::fromLatin1(c.fuso), p.nProt, Digest));
        // Only this case goes on to the schema; the others are judged by their text alone.
        if (QLatin1String(c.nome) == QLatin1String("ID before the number")) {
            EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("procNFe_v4.00.xsd"), p.Gerador.ArquivoFormatoXML), QStringList());
        }
    }
}

// Puts markup characters into each text property and reads the values back with libxml2. A missing
// escape would break the parse or shorten a value, and a double one would leave entities in the
// text read.
TEST_F(ProcNFe, ValuesFromThePropertiesAreEscaped)
{
    TProcNFe p;
    p.PathNFe = grava(QStringLiteral("nfe.xml"), textoNFe());
    p.Versao = QStringLiteral("4.00");
    p.verAplic = QStringLiteral("SP<&>");
    p.nProt = QStringLiteral("1\"2<3&");
    p.digVal = QStringLiteral("a&b");
    p.xMotivo = QStringLiteral("Rejeição: <cStat> & \"aspas\" 'apóstrofo'");
    ASSERT_TRUE(p.GerarXML());
    const QString& xml = p.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(lido(xml, "xMotivo"), p.xMotivo);
    EXPECT_EQ(lido(xml, "verAplic"), p.verAplic);
    EXPECT_EQ(lido(xml, "nProt"), p.nProt);
    EXPECT_EQ(lido(xml, "digVal"), p.digVal);
    EXPECT_EQ(lido(xml, "chNFe"), Chave);
    // The Id is an attribute, so here the quote in the number matters too: unescaped, it would end
    // the value after "ID1".
    EXPECT_EQ(lido(xml, "infProt", "Id"), QStringLiteral("ID") + p.nProt);
    // Fixes the written form as well: double quotes become entities even in element text, while
    // apostrophes and accented letters stay as they are.
    EXPECT_TRUE(xml.contains(QStringLiteral("<xMotivo>Rejeição: &lt;cStat&gt; &amp; &quot;aspas&quot; 'apóstrofo'</xMotivo>")));
}

// Two reply paths are ambiguous, so neither is read, and the number given does not start a build
// from the properties either. The call still returns true, and the empty output is the only sign
// that nothing was made.
TEST_F(ProcNFe, BothReplyPathsReadNeither)
{
    TProcNFe p;
    p.PathNFe = grava(QStringLiteral("nfe.xml"), textoNFe());
    p.PathRetConsReciNFe = grava(QStringLiteral("recibo.xml"), recibo({protNFe(Chave, QStringLiteral("135260000000001"))}));
    p.PathRetConsSitNFe = grava(QStringLiteral("sit.xml"), situacao(false));
    p.nProt = QStringLiteral("135260000000001");
    EXPECT_TRUE(p.GerarXML());
    EXPECT_TRUE(p.XML_prot.isEmpty());
    // The document file is loaded all the same; only the protocol side is left out.
    EXPECT_EQ(p.XML_NFe.trimmed(), textoNFe());
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.isEmpty());
}

TEST_F(ProcNFe, NoDocumentAndNoProtocol)
{
    TProcNFe p;
    p.PathNFe = faltando();
    EXPECT_FALSE(p.GerarXML());
    // No reply path and no number leave no source for a protocol, hence the third alert. The
    // missing document does not stop the run early: all three problems are told in one call.
    EXPECT_EQ(p.Gerador.ListaDeAlertas, QStringList({XR04, XR01Chave, XR06Recibo}));
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.isEmpty());

    // A document without a key, and a protocol number given: the protocol is built from the
    // properties, but the key's alert stays.
    TProcNFe semChave;
    // The file exists, so XR04 is not raised; what is missing is an Id on infNFe to take the key
    // from.
    semChave.PathNFe = grava(QStringLiteral("sem-chave.xml"), QStringLiteral("<NFe xmlns=\"x\"><infNFe/></NFe>"));
    semChave.nProt = QStringLiteral("135260000000001");
    EXPECT_FALSE(semChave.GerarXML());
    EXPECT_EQ(semChave.Gerador.ListaDeAlertas, QStringList({XR01Chave}));
    // Versao was not set, and versao is written empty rather than left out. XML_prot is filled
    // even though the call fails, so a caller must not take it for a sign of success.
    EXPECT_TRUE(semChave.XML_prot.startsWith(QStringLiteral("<protNFe versao=\"\"><infProt Id=\"ID135260000000001\">")));
    EXPECT_TRUE(semChave.Gerador.ArquivoFormatoXML.isEmpty());
}

TEST_F(ProcNFe, ADocumentWithoutItsNFeElementIsRefused)
{
    // Same id and tag as the missing-file alert, but another message, so the constant XR04 cannot
    // be used here.
    const QString semNFe = alerta("XR04", "NFE", "NFE", "XML da NF-e sem o elemento NFe");
    const QString protocolo = protNFe(Chave, QStringLiteral("135260000000001"));
    // An element cut short, a note of another namespace form, an event: none holds an NFe element.
    for (const QString& xmlNFe : {elementoNFe().left(elementoNFe().size() - 6), QStringLiteral("<NFe><infNFe/></NFe>"),
                                  QStringLiteral("<procEventoNFe versao=\"1.00\"/>")}) {
        TProcNFe p;
        p.Versao = QStringLiteral("4.00");
        p.XML_NFe = xmlNFe;
        p.XML_prot = protocolo;
        // The marker must survive: a refused document leaves an earlier output untouched instead
        // of clearing it.
        p.Gerador.ArquivoFormatoXML = QStringLiteral("antes");
        EXPECT_FALSE(p.GerarXML()) << xmlNFe.left(60).toStdString();
        EXPECT_EQ(p.Gerador.ListaDeAlertas, QStringList{semNFe});
        EXPECT_EQ(p.Gerador.ArquivoFormatoXML, QStringLiteral("antes"));
    }
}

// Gives each text property a different value, so that one joined string shows at once a field left
// out, doubled or swapped. The builder is the exception and stays as it was in the target.
TEST(TProcNFe, AssignCopiesEveryPropertyButTheBuilder)
{
    TProcNFe origem;
    origem.PathNFe = QStringLiteral("a");
    origem.PathRetConsReciNFe = QStringLiteral("b");
    origem.PathRetConsSitNFe = QStringLiteral("c");
    origem.tpAmb = taHomologacao;
    origem.verAplic = QStringLiteral("d");
    origem.chNFe = QStringLiteral("e");
    origem.dhRecbto = EncodeDate(2026, 12, 17);
    origem.FusoRecbto = QStringLiteral("-02:00");
    origem.nProt = QStringLiteral("f");
    origem.digVal = QStringLiteral("g");
    origem.cStat = 100;
    origem.xMotivo = QStringLiteral("h");
    origem.Versao = QStringLiteral("4.00");
    origem.XML_NFe = QStringLiteral("i");
    origem.XML_prot = QStringLiteral("j");
    origem.Gerador.ArquivoFormatoXML = QStringLiteral("saida");
    TProcNFe destino;
    destino.Assign(origem);
    QStringList valores;
    // Campos calls the lambda once per property with its name and member pointer, and the text
    // values are collected in that order. The type must be stripped first, because the expression
    // yields a reference. Properties of other types are skipped here and compared one by one
    // below.
    TProcNFe::Campos([&](const char* nome, auto membro) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(destino.*membro)>, QString>)
            valores << destino.*membro;
        (void)nome;
    });
    // Reads as a to e, then the offset -02:00 from FusoRecbto, then f to h, the version, i and j.
    // A new text property in Campos changes this string.
    EXPECT_EQ(valores.join(QString()), QStringLiteral("abcde-02:00fgh4.00ij"));
    EXPECT_EQ(destino.tpAmb, taHomologacao);
    EXPECT_EQ(destino.cStat, 100);
    EXPECT_EQ(destino.dhRecbto, EncodeDate(2026, 12, 17));
    EXPECT_TRUE(destino.Gerador.ArquivoFormatoXML.isEmpty());
}

}  // namespace test_procnfe
