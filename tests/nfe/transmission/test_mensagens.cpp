// The web services' messages: each request as the official schema wants it (the status
// request to the letter), the builder's alerts for values out of their rules, and the replies
// read field by field, with what a reply may lack or carry in excess.
#include <gtest/gtest.h>

#include "nfe/transmission/MensagensNFe.h"
#include "platform/Clock.h"
#include "tests/nfe/model/EsquemaXml.h"
#include "tests/support/QtPrinters.h"

namespace test_mensagens {

// Written as a whole attribute, name and quotes included, so one constant serves to search the
// requests, to build expected texts and to fill a reply's root.
const QString Ns = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
// A well-formed key of 44 digits: state 35, month 1803, CNPJ 11222333000181, model 55, series 001,
// number 000000123, emission type 1, code 12345678 and check digit 7. The weighted sum of the
// first 43 digits is 510, 510 mod 11 is 4, and 11 - 4 gives the 7. Changing any digit here calls
// for a new check digit.
const QString Chave = QStringLiteral("35180311222333000181550010000001231123456787");

// The distribution request carries its body element: the schema sees the inner message.
QString SemCorpo(const QString& xml)
{
    // The opening tag is searched without its closing bracket because attributes follow the name.
    const qsizetype a = xml.indexOf(QStringLiteral("<distDFeInt"));
    const qsizetype f = xml.indexOf(QStringLiteral("</distDFeInt>"));
    // The 13 is the length of the closing tag, so the cut takes that tag in. When either tag is
    // missing the text comes back whole, and the schema check then reports it instead of an empty
    // string.
    return a >= 0 && f > a ? xml.mid(a, f + 13 - a) : xml;
}

TEST(Mensagens, TheStatusRequestOfSaoPauloInHomologation)
{
    // Only the environment, the state and the version are set; the service name STATUS in the
    // expected text is written by the builder itself.
    TConsStatServ m;
    m.tpAmb = taHomologacao;
    m.cUF = 35;
    m.Versao = QStringLiteral("4.00");
    ASSERT_TRUE(m.GerarXML()) << m.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
    // Compared letter by letter, so element order, the place of the namespace and the absence of
    // blanks or an XML declaration are all part of what is fixed here. The environment
    // taHomologacao is written as 2.
    EXPECT_EQ(m.Gerador.ArquivoFormatoXML,
              QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                             "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"));
    // Valida gives back the list of schema errors, so an empty list means the text is valid.
    EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("consStatServ_v4.00.xsd"), m.Gerador.ArquivoFormatoXML), QStringList());
}

TEST(Mensagens, EveryRequestMeetsItsSchema)
{
    // Each request is built first and checked later in one loop. The contem fragment is needed
    // beside the schema, which accepts several alternatives and cannot tell whether the builder
    // chose the expected one.
    struct Caso {
        const char* nome;
        QString xml;
        QString esquema;
        QString contem;
    };
    std::vector<Caso> casos;

    TConsReciNFe rec;
    rec.tpAmb = taProducao;
    rec.nRec = QStringLiteral("351000012345678");
    rec.Versao = QStringLiteral("4.00");
    EXPECT_TRUE(rec.GerarXML());
    casos.push_back({"receipt", rec.Gerador.ArquivoFormatoXML, "consReciNFe_v4.00.xsd", "<nRec>351000012345678</nRec>"});

    // The environment is left unset here, so the builder's default value has to satisfy the schema
    // as well.
    TConsSitNFe sit;
    sit.chNFe = Chave;
    sit.Versao = QStringLiteral("4.00");
    EXPECT_TRUE(sit.GerarXML());
    casos.push_back({"situation", sit.Gerador.ArquivoFormatoXML, "consSitNFe_v4.00.xsd", "<xServ>CONSULTAR</xServ>"});

    // Each row ends its expected fragment with the closing infCons, so nothing may follow the
    // chosen document. The first row fills both IE and CNPJ and expects the IE, which fixes the
    // precedence between them; the second shows the mask being taken off the CNPJ.
    for (const auto& [nome, ie, cnpj, cpf, esperado] :
         std::vector<std::tuple<const char*, QString, QString, QString, QString>>{
             {"registry by IE", "111222333444", "11222333000181", "", "<IE>111222333444</IE></infCons>"},
             {"registry by CNPJ", "", "11.222.333/0001-81", "", "<CNPJ>11222333000181</CNPJ></infCons>"},
             {"registry by CPF", "", "", "52998224725", "<CPF>52998224725</CPF></infCons>"}}) {
        TConsCad cad;
        cad.UF = QStringLiteral("SP");
        cad.IE = ie;
        cad.CNPJ = cnpj;
        cad.CPF = cpf;
        cad.Versao = QStringLiteral("2.00");
        EXPECT_TRUE(cad.GerarXML()) << nome;
        casos.push_back({nome, cad.Gerador.ArquivoFormatoXML, "consCad_v2.00.xsd", esperado});
    }

    // The mask is removed from the CNPJ and the two enumerations become their codes, 2 and 1. The
    // last NSU is never set and must still be written, as 0.
    TConsNFeDest dest;
    dest.tpAmb = taProducao;
    dest.CNPJ = QStringLiteral("11.222.333/0001-81");
    dest.indNFe = inSemManifestacaoSemCiencia;
    dest.indEmi = ieRaizCNPJDiferente;
    dest.Versao = QStringLiteral("1.01");
    EXPECT_TRUE(dest.GerarXML());
    casos.push_back({"recipient notes", dest.Gerador.ArquivoFormatoXML, "consNFeDest_v1.01.xsd",
                     "<CNPJ>11222333000181</CNPJ><indNFe>2</indNFe><indEmi>1</indEmi><ultNSU>0</ultNSU>"});

    // The rows fix the order of choice: NSU first, then key, then last NSU. The first row has all
    // three filled and only the NSU counts; the second has key and last NSU and the key wins. NSU
    // values are padded with zeros to 15 digits, so 123 becomes 000000000000123 and 42 becomes
    // 000000000000042.
    for (const auto& [nome, nsu, chave, esperado] : std::vector<std::tuple<const char*, QString, QString, QString>>{
             {"distribution by NSU", "123", Chave, "<consNSU><NSU>000000000000123</NSU></consNSU>"},
             {"distribution by key", "", Chave, "<consChNFe><chNFe>" + Chave + "</chNFe></consChNFe>"},
             {"distribution from the last NSU", "", "", "<distNSU><ultNSU>000000000000042</ultNSU></distNSU>"}}) {
        TDistDFeInt d;
        d.tpAmb = taProducao;
        d.cUFAutor = 35;
        d.CNPJCPF = QStringLiteral("11222333000181");
        d.NSU = nsu;
        d.chNFe = chave;
        d.ultNSU = QStringLiteral("42");
        d.Versao = QStringLiteral("1.01");
        EXPECT_TRUE(d.GerarXML()) << nome << d.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
        // The wrapper is checked on the full text, before SemCorpo cuts it off for the schema. The
        // namespace must be the first attribute of distDFeInt.
        EXPECT_TRUE(d.Gerador.ArquivoFormatoXML.startsWith(QStringLiteral("<nfeDadosMsg><distDFeInt ") + Ns)) << nome;
        casos.push_back({nome, SemCorpo(d.Gerador.ArquivoFormatoXML), "distDFeInt_v1.01.xsd", esperado});
    }

    // The namespace is looked for on its own, then the fragment that shows the right alternative,
    // then the schema. The case name goes into each message because the failing line is the same
    // for all requests.
    for (const Caso& c : casos) {
        EXPECT_TRUE(c.xml.contains(Ns)) << c.nome;
        EXPECT_TRUE(c.xml.contains(c.contem)) << c.nome << ": " << c.xml.toStdString();
        EXPECT_EQ(EsquemaXml::Valida(c.esquema, c.xml), QStringList()) << c.nome << ": " << c.xml.toStdString();
    }
}

// The requests at the edges of what a user types: masked documents, a state in lower case,
// a key of an NFC-e typed with blanks, the distribution of a person (CPF) and an empty last
// NSU. Each one is either written as the schema wants or alerted, never sent malformed.
TEST(Mensagens, RequestsFromTypedValuesMeetTheirSchemaOrAreAlerted)
{
    // The outcome of GerarXML is kept with the text and the alerts, since the check at the end
    // depends on whether the builder accepted the value.
    struct Caso {
        const char* nome;
        bool gerado;
        QString xml, esquema, alertas;
    };
    std::vector<Caso> casos;
    // No particular outcome is required for these rows: a builder may normalise the value or
    // refuse it with an alert, and both pass.
    for (const auto& [nome, uf, ie, cnpj, cpf] : std::vector<std::tuple<const char*, QString, QString, QString, QString>>{
             {"IE with points", "SP", "111.222.333.444", "", ""},
             {"CPF with mask", "SP", "", "", "529.982.247-25"},
             {"state in lower case", "sp", "", "11222333000181", ""}}) {
        TConsCad cad;
        cad.UF = uf;
        cad.IE = ie;
        cad.CNPJ = cnpj;
        cad.CPF = cpf;
        cad.Versao = QStringLiteral("2.00");
        const bool g = cad.GerarXML();
        casos.push_back({nome, g, cad.Gerador.ArquivoFormatoXML, "consCad_v2.00.xsd", cad.Gerador.ListaDeAlertas.join('\n')});
    }
    TConsSitNFe sit;
    // Eleven groups of four make the 44 digits. It is the key above with model 65 in place of 55,
    // which raises the weighted sum from 510 to 518; 518 mod 11 is 1, and a remainder of 1 gives
    // check digit 0 instead of 7.
    sit.chNFe = QStringLiteral("3518 0311 2223 3300 0181 6500 1000 0001 2311 2345 6780");
    sit.Versao = QStringLiteral("4.00");
    const bool g = sit.GerarXML();
    casos.push_back({"NFC-e key with blanks", g, sit.Gerador.ArquivoFormatoXML, "consSitNFe_v4.00.xsd", sit.Gerador.ListaDeAlertas.join('\n')});
    // Neither NSU nor key is set, so these requests go by the last NSU. The rows try a masked CPF
    // in the field shared with the CNPJ, no last NSU at all, and one that already fills the 15
    // digits and leaves no room for padding.
    for (const auto& [nome, doc, ult] : std::vector<std::tuple<const char*, QString, QString>>{
             {"distribution of a CPF", "529.982.247-25", "42"},
             {"distribution from an empty NSU", "11222333000181", ""},
             {"distribution from a 15-digit NSU", "11222333000181", "999999999999999"}}) {
        TDistDFeInt d;
        d.tpAmb = taProducao;
        d.cUFAutor = 35;
        d.CNPJCPF = doc;
        d.ultNSU = ult;
        d.Versao = QStringLiteral("1.01");
        const bool gd = d.GerarXML();
        casos.push_back({nome, gd, SemCorpo(d.Gerador.ArquivoFormatoXML), "distDFeInt_v1.01.xsd", d.Gerador.ListaDeAlertas.join('\n')});
    }
    // The schema result counts only when GerarXML returned true. A refused request may hold an
    // invalid text, but it must give the caller at least one alert to show.
    for (const Caso& c : casos) {
        const QStringList erros = EsquemaXml::Valida(c.esquema, c.xml);
        // Written without alerts means valid; an invalid text must come with an alert.
        if (c.gerado)
            EXPECT_EQ(erros, QStringList()) << c.nome << ": " << c.xml.toStdString();
        else
            EXPECT_FALSE(c.alertas.isEmpty()) << c.nome;
    }
}

TEST(Mensagens, ValuesOutOfTheirRulesBecomeAlertsAndTheTextIsStillWritten)
{
    // GerarXML returning false does not mean an empty text: the wrong value is still written as
    // given, so callers have to look at the result and not at whether there is a text.
    TConsReciNFe rec;
    rec.nRec = QStringLiteral("35100001234567");  // 14 digits
    rec.Versao = QStringLiteral("4.00");
    EXPECT_FALSE(rec.GerarXML());
    // Exactly one alert also means that the fields left unset raise none. The assertion stops the
    // test here because the next line reads the first entry.
    ASSERT_EQ(rec.Gerador.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(rec.Gerador.ListaDeAlertas[0].contains(QStringLiteral("BP04"))) << rec.Gerador.ListaDeAlertas[0].toStdString();
    EXPECT_TRUE(rec.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<nRec>35100001234567</nRec>")));

    TConsNFeDest dest;
    // The right check digits for this CNPJ are 81, so 80 has the proper length and fails only on
    // the digit calculation.
    dest.CNPJ = QStringLiteral("11222333000180");
    dest.Versao = QStringLiteral("1.01");
    EXPECT_FALSE(dest.GerarXML());
    EXPECT_TRUE(dest.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<CNPJ>11222333000180</CNPJ>")));
    ASSERT_EQ(dest.Gerador.ListaDeAlertas.size(), 1);
    // The alert has to name both the kind of fault and the field's code, IP05, for the user to
    // find the value.
    EXPECT_TRUE(dest.Gerador.ListaDeAlertas[0].contains(QStringLiteral("Conteúdo inválido")));
    EXPECT_TRUE(dest.Gerador.ListaDeAlertas[0].contains(QStringLiteral("IP05")));

    TDistDFeInt dist;
    dist.CNPJCPF = QStringLiteral("11222333000181");
    // The first 43 digits are kept and the check digit 7 becomes 0, so the key has the right
    // length and a wrong ending.
    dist.chNFe = Chave.left(43) + QLatin1Char('0');
    dist.Versao = QStringLiteral("1.01");
    EXPECT_FALSE(dist.GerarXML());
    // The alerts are joined before the search because other fields are unset too; neither the
    // number of alerts nor their order is fixed here.
    EXPECT_TRUE(dist.Gerador.ListaDeAlertas.join(QString()).contains(QStringLiteral("Chave de NFe inválida")));
}

TEST(Mensagens, TheCscRequestCarriesTheCodeOnlyToRevokeIt)
{
    // The environment is not set and comes out as 2, the default of this message. For a new code,
    // operation 2, the text ends after the CNPJ root, with no dadosCsc group.
    TAdmCSCNFCe m;
    m.Versao = QStringLiteral("1.00");
    m.raizCNPJ = QStringLiteral("11222333");
    m.indOP = ioNovoCSC;
    EXPECT_TRUE(m.GerarXML());
    EXPECT_EQ(m.Gerador.ArquivoFormatoXML,
              QStringLiteral("<admCscNFCe ") + Ns +
                  QStringLiteral(" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>2</indOp><raizCNPJ>11222333</raizCNPJ></admCscNFCe>"));
    // The same object is generated again as a revocation, operation 3, and now the dadosCsc group
    // appears. The identifier 1 is padded to six digits, 000001. Only the end of the text is
    // compared, as the beginning was fixed above.
    m.indOP = ioRevogaCSC;
    m.idCsc = 1;
    m.codigoCsc = QStringLiteral("ABCDEF0123456789");
    EXPECT_TRUE(m.GerarXML());
    EXPECT_TRUE(m.Gerador.ArquivoFormatoXML.endsWith(
        QStringLiteral("<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000001</idCsc>"
                       "<codigoCsc>ABCDEF0123456789</codigoCsc></dadosCsc></admCscNFCe>")));
}

TEST(Mensagens, FileNames)
{
    // Requests without a number of their own take their file name from the clock, so the time is
    // fixed to make the name predictable: 2024-03-01 10:20:30 becomes 20240301102030.
    Clock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
    TConsStatServ s;
    TConsReciNFe r;
    // Only the digits of the receipt may reach the file name; slashes and dots would otherwise act
    // as path parts. Here 35/1000../0123 becomes 3510000123.
    r.nRec = QStringLiteral("35/1000../0123");
    TConsSitNFe c;
    // The key is given with the NFe prefix it carries in the document's Id attribute, and the file
    // name must drop it.
    c.chNFe = QStringLiteral("NFe") + Chave;
    TConsNFeDest d;
    TAdmCSCNFCe a;
    TDistDFeInt i;
    EXPECT_EQ(s.ObterNomeArquivo(), QStringLiteral("20240301102030-ped-sta.xml"));
    EXPECT_EQ(r.ObterNomeArquivo(), QStringLiteral("3510000123-ped-rec.xml"));
    EXPECT_EQ(c.ObterNomeArquivo(), Chave + QStringLiteral("-ped-sit.xml"));
    EXPECT_EQ(d.ObterNomeArquivo(), QStringLiteral("20240301102030-con-nfe-dest.xml"));
    EXPECT_EQ(a.ObterNomeArquivo(), QStringLiteral("20240301102030-ped-csc.xml"));
    EXPECT_EQ(i.ObterNomeArquivo(), QStringLiteral("20240301102030-con-dist-dfe.xml"));
    // The clock is set through a static call and outlives this test, so a null date replaces the
    // fixed moment for the tests that follow. The checks above are EXPECT and not ASSERT, which
    // lets this line run even when one of them fails.
    Clock::SetFixed(QDateTime());
}

// Builds a protocol both as input and as expected value. Each arg call fills the lowest marker
// left, so the calls follow the marker numbers and not the order in the text, where the status
// (%2) comes after the protocol number (%3). The status fills two places: 204 gives both cStat 204
// and the reason Motivo 204.
QString Protocolo(const QString& chave, int cStat, const QString& nProt)
{
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009</verAplic><chNFe>%1</chNFe>"
                          "<dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto><nProt>%3</nProt><digVal>abc=</digVal>"
                          "<cStat>%2</cStat><xMotivo>Motivo %2</xMotivo></infProt></protNFe>")
        .arg(chave)
        .arg(cStat)
        .arg(nProt);
}

TEST(Mensagens, TheStatusAndSendingReplies)
{
    TRetConsStatServ s;
    s.Leitor.Arquivo = QStringLiteral(
        "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>1</tpAmb>"
        "<verAplic>SP_NFE_PL_009_V4</verAplic><cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
        "<dhRecbto>2024-03-01T10:20:30-03:00</dhRecbto><tMed>3</tMed><xObs>ok</xObs></retConsStatServ>");
    ASSERT_TRUE(s.LerXml());
    EXPECT_EQ(s.versao, QStringLiteral("4.00"));
    EXPECT_EQ(s.tpAmb, taProducao);
    EXPECT_EQ(s.cStat, 107);
    EXPECT_EQ(s.xMotivo, QStringLiteral("Serviço em Operação"));
    EXPECT_EQ(s.cUF, 35);
    EXPECT_EQ(s.tMed, 3);
    // The expected moment is built without an offset, from the hours just as the reply writes
    // them.
    EXPECT_EQ(s.dhRecbto.toQDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
    // The reply has no dhRetorno, and a missing date is read as 0 without making the reading fail.
    EXPECT_EQ(s.dhRetorno.value(), 0.0);
    EXPECT_EQ(s.xObs, QStringLiteral("ok"));

    TretEnvNFe e;
    // This reply has no namespace and no verAplic, and it is still accepted.
    e.Leitor.Arquivo = QStringLiteral("<retEnviNFe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>103</cStat><xMotivo>Lote recebido com sucesso"
                                      "</xMotivo><cUF>35</cUF><infRec><nRec>351000012345678</nRec><tMed>1</tMed></infRec></retEnviNFe>");
    ASSERT_TRUE(e.LerXml());
    EXPECT_EQ(e.cStat, 103);
    EXPECT_EQ(e.tpAmb, taHomologacao);
    EXPECT_EQ(e.infRec.nRec, QStringLiteral("351000012345678"));
    EXPECT_EQ(e.infRec.tMed, 1);
}

TEST(Mensagens, TheReceiptReplyReadsProtocolsOnlyForAProcessedBatch)
{
    // The keys differ from each other so that a mix-up in the order of the protocols would show.
    const QString outra = QStringLiteral("35180311222333000181550010000001241123456784");
    const QString terceira = QStringLiteral("35180311222333000181550010000001251123456781");
    // The second and third protocols carry an empty nProt element, as rejected notes do, which
    // must not shift the fields after it.
    const QString protocolos = Protocolo(Chave, 100, QStringLiteral("135180000000001")) +
                               Protocolo(outra, 204, QStringLiteral("")) + Protocolo(terceira, 539, QString());
    const QString modelo = QStringLiteral("<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                                          "<nRec>351000012345678</nRec><cStat>%1</cStat><xMotivo>m</xMotivo><cUF>35</cUF>"
                                          "<cMsg>7</cMsg><xMsg>aviso</xMsg>%2</retConsReciNFe>");
    struct Caso {
        int cStat;
        std::vector<std::pair<QString, int>> esperados;
    };
    // Both replies carry the same three protocols. With status 105 the list must stay empty all
    // the same, and only with 104, the processed batch, are the three read.
    for (const Caso& c : {Caso{105, {}}, Caso{104, {{Chave, 100}, {outra, 204}, {terceira, 539}}}}) {
        TRetConsReciNFe r;
        r.Leitor.Arquivo = modelo.arg(c.cStat).arg(protocolos);
        ASSERT_TRUE(r.LerXML());
        EXPECT_EQ(r.cStat, c.cStat);
        EXPECT_EQ(r.nRec, QStringLiteral("351000012345678"));
        EXPECT_EQ(r.cMsg, 7);
        EXPECT_EQ(r.xMsg, QStringLiteral("aviso"));
        // A wrong count has to stop the test, because the loop below indexes the expected values
        // by the same position.
        ASSERT_EQ(r.ProtNFe.Count(), int(c.esperados.size())) << c.cStat;
        for (int i = 0; i < r.ProtNFe.Count(); ++i) {
            const TProtNFeCollectionItem& p = r.ProtNFe.Items(i);
            EXPECT_EQ(p.chNFe, c.esperados[i].first);
            EXPECT_EQ(p.cStat, c.esperados[i].second);
            EXPECT_EQ(p.xMotivo, QStringLiteral("Motivo %1").arg(c.esperados[i].second));
            // The protocol is rebuilt from the fields just read and must equal the stored text
            // exactly. This shows that the item keeps its whole protNFe element and nothing of its
            // neighbours.
            EXPECT_EQ(p.XMLprotNFe, Protocolo(p.chNFe, p.cStat, p.nProt));
            EXPECT_EQ(p.digVal, QStringLiteral("abc="));
        }
    }
}

TEST(Mensagens, AReceiptReplyWithManyProtocolsReadsEachInOrder)
{
    // A batch reply of 20,000 protocols (the reading walks the text once).
    QString protocolos;
    // The key is the same throughout, so the protocol number tells the items apart while the
    // status cycles through 100, 101 and 102. The LL suffix is needed because the base does not
    // fit in 32 bits.
    for (int i = 0; i < 20000; ++i)
        protocolos += Protocolo(Chave, 100 + i % 3, QString::number(135180000000000LL + i));
    TRetConsReciNFe r;
    r.Leitor.Arquivo = QStringLiteral("<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>104</cStat>") + protocolos +
                       QStringLiteral("</retConsReciNFe>");
    ASSERT_TRUE(r.LerXML());
    ASSERT_EQ(r.ProtNFe.Count(), 20000);
    // A sample from the start, the middle and the end is enough to reveal a slip in position. Item
    // 19999 must have status 101, since 19999 mod 3 is 1, and number 135180000019999.
    for (int i : {0, 1, 2, 9999, 19999}) {
        const TProtNFeCollectionItem& p = r.ProtNFe.Items(i);
        EXPECT_EQ(p.nProt, QString::number(135180000000000LL + i)) << i;
        EXPECT_EQ(p.cStat, 100 + i % 3) << i;
        EXPECT_EQ(p.XMLprotNFe, Protocolo(Chave, p.cStat, p.nProt)) << i;
    }
}

TEST(Mensagens, TheSituationReply)
{
    const QString canc = QStringLiteral("<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
                                        "<xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chNFe>%1</chNFe>"
                                        "<dhRecbto>2018-03-26T08:00:00-03:00</dhRecbto><nProt>135180000000009</nProt></infCanc></retCancNFe>")
                             .arg(Chave);
    const QString evento = QStringLiteral("<procEventoNFe versao=\"1.00\"><evento/><retEvento><infEvento><cStat>135</cStat></infEvento>"
                                          "</retEvento></procEventoNFe>");
    // The last marker takes whatever follows the key: nothing, or the protocol, the cancellation
    // and the events one after the other.
    const QString modelo = QStringLiteral("<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>%1</cStat>"
                                          "<xMotivo>m%1</xMotivo><cUF>35</cUF><dhRecbto>2018-03-26T09:00:00-03:00</dhRecbto>"
                                          "<chNFe>%2</chNFe>%3</retConsSitNFe>");

    // A status without protocol: only the header; the protocol keeps what it had.
    TRetConsSitNFe r;
    // The two-argument form of arg fills both markers in one pass, so a percent sign inside an
    // inserted text would not be taken for a marker. The null string leaves the last place empty.
    r.Leitor.Arquivo = modelo.arg(217).arg(Chave, QString());
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 217);
    EXPECT_EQ(r.chNfe, Chave);
    EXPECT_EQ(r.protNFe.cStat, 0);
    EXPECT_TRUE(r.protNFe.nProt.isEmpty());
    EXPECT_EQ(r.retCancNFe.cStat, 0);
    EXPECT_TRUE(r.procEventoNFe.empty());

    // A cancelled note: the protocol, the cancellation and the events.
    r.Leitor.Arquivo = modelo.arg(101).arg(Chave, Protocolo(Chave, 100, QStringLiteral("135180000000001")) + canc + evento + evento);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.protNFe.cStat, 100);
    EXPECT_EQ(r.protNFe.nProt, QStringLiteral("135180000000001"));
    // The reader keeps the protNFe element as raw text beside the parsed fields, from its opening
    // to its closing tag.
    EXPECT_EQ(r.XMLprotNFe, Protocolo(Chave, 100, QStringLiteral("135180000000001")));
    EXPECT_EQ(r.retCancNFe.cStat, 101);
    EXPECT_EQ(r.retCancNFe.chNFE, Chave);
    EXPECT_EQ(r.retCancNFe.nProt, QStringLiteral("135180000000009"));
    // Two equal events must give two entries: they are collected as they come, with no removal of
    // duplicates.
    ASSERT_EQ(r.procEventoNFe.size(), 2u);
    EXPECT_EQ(r.procEventoNFe[0].XML, evento);

    // The same reader again on a status without protocol: the previous one stays, the
    // cancellation and the events do not.
    r.Leitor.Arquivo = modelo.arg(217).arg(Chave, QString());
    ASSERT_TRUE(r.LerXml());
    // After a second reading, a filled nProt is therefore no proof that the latest reply carried a
    // protocol. Code that uses a reader again must not draw that conclusion from the field.
    EXPECT_EQ(r.protNFe.nProt, QStringLiteral("135180000000001"));
    EXPECT_EQ(r.retCancNFe.cStat, 0);
    EXPECT_TRUE(r.procEventoNFe.empty());
}

TEST(Mensagens, TheRegistryRecipientAndCscReplies)
{
    TRetConsCad cad;
    // The CNPJ comes with 13 digits, its leading zero lost, and the reader must restore it to 14:
    // 1222333000181 becomes 01222333000181.
    cad.Leitor.Arquivo = QStringLiteral("<retConsCad versao=\"2.00\"><infCons><verAplic>SP</verAplic><cStat>259</cStat>"
                                        "<xMotivo>Rejeicao</xMotivo><UF>SP</UF><CNPJ>1222333000181</CNPJ><cUF>35</cUF></infCons></retConsCad>");
    ASSERT_TRUE(cad.LerXML());
    EXPECT_EQ(cad.versao, QStringLiteral("2.00"));
    EXPECT_EQ(cad.cStat, 259);
    EXPECT_EQ(cad.CNPJ, QStringLiteral("01222333000181"));
    // A reply with no infCad group still gives one blank entry, so a size of 1 does not mean that
    // a taxpayer was found.
    ASSERT_EQ(cad.InfCad.size(), 1u);
    EXPECT_TRUE(cad.InfCad[0].xNome.isEmpty());

    // The same reader is used again, and the count of 2 below shows that the blank entry of the
    // first reply is gone. The second taxpayer has no address, which is an accepted case.
    cad.Leitor.Arquivo = QStringLiteral(
        "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><UF>SP</UF>"
        "<infCad><IE>111</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF><cSit>1</cSit><xNome>PRIMEIRA</xNome>"
        "<ender><xLgr>RUA A</xLgr><cMun>3550308</cMun><CEP>1001000</CEP></ender></infCad>"
        "<infCad><IE>222</IE><CNPJ>11444777000161</CNPJ><UF>SP</UF><cSit>0</cSit><xNome>SEGUNDA</xNome>"
        "<dIniAtiv>2001-02-03</dIniAtiv></infCad></infCons></retConsCad>");
    ASSERT_TRUE(cad.LerXML());
    ASSERT_EQ(cad.InfCad.size(), 2u);
    EXPECT_EQ(cad.InfCad[0].xNome, QStringLiteral("PRIMEIRA"));
    EXPECT_EQ(cad.InfCad[0].xLgr, QStringLiteral("RUA A"));
    EXPECT_EQ(cad.InfCad[0].cMun, 3550308);
    EXPECT_EQ(cad.InfCad[0].CEP, 1001000);
    EXPECT_EQ(cad.InfCad[1].cSit, 0);
    EXPECT_EQ(cad.InfCad[1].dIniAtiv.toQDate(), QDate(2001, 2, 3));
    // This reply has no CNPJ in its header, and the header field ends up with that of the last
    // taxpayer read, not the first.
    EXPECT_EQ(cad.CNPJ, cad.InfCad[1].CNPJ);
    EXPECT_EQ(cad.CNPJ, QStringLiteral("11444777000161"));

    TRetConsNFeDest dest;
    // Each ret group carries one kind of summary, a note or a correction letter. The key marker
    // appears in both, and a single arg call fills the two places.
    dest.Leitor.Arquivo = QStringLiteral(
        "<retConsNFeDest versao=\"1.01\"><tpAmb>1</tpAmb><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
        "<dhResp>2024-03-01T10:00:00-03:00</dhResp><indCont>1</indCont><ultNSU>000000000000010</ultNSU>"
        "<ret><resNFe NSU=\"9\"><chNFe>%1</chNFe><CPF>52998224725</CPF><xNome>MARIA</xNome><dEmi>2024-02-01</dEmi>"
        "<tpNF>1</tpNF><vNF>150.25</vNF><cSitNFe>2</cSitNFe><cSitConf>0</cSitConf></resNFe></ret>"
        "<ret><resCCe NSU=\"10\"><chNFe>%1</chNFe><tpEvento>110110</tpEvento><nSeqEvento>2</nSeqEvento>"
        "<xCorrecao>texto</xCorrecao></resCCe></ret></retConsNFeDest>")
                              .arg(Chave);
    ASSERT_TRUE(dest.LerXml());
    EXPECT_EQ(dest.cStat, 138);
    EXPECT_EQ(dest.indCont, icPossuiMaisDocumentos);
    ASSERT_EQ(dest.ret.size(), 2u);
    // The NSU comes from an attribute of the summary, not from a child element, and is kept as
    // written, without padding.
    EXPECT_EQ(dest.ret[0].resNFe.NSU, QStringLiteral("9"));
    // One field serves both kinds of document, so a CPF in the reply lands in CNPJCPF.
    EXPECT_EQ(dest.ret[0].resNFe.CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_EQ(dest.ret[0].resNFe.tpNF, tnSaida);
    EXPECT_DOUBLE_EQ(dest.ret[0].resNFe.vNF, 150.25);
    EXPECT_EQ(dest.ret[0].resNFe.cSitNFe, snDenegado);
    EXPECT_EQ(dest.ret[1].resCCe.nSeqEvento, 2);
    EXPECT_EQ(dest.ret[1].resCCe.xCorrecao, QStringLiteral("texto"));
    // Every entry has room for both kinds of summary; the one absent from the reply stays blank,
    // and this is how a caller tells them apart.
    EXPECT_TRUE(dest.ret[1].resNFe.chNFe.isEmpty());

    TRetAdmCSCNFCe csc;
    csc.Leitor.Arquivo = QStringLiteral("<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><cStat>150</cStat>"
                                        "<xMotivo>ok</xMotivo></retAdmCscNFCe>");
    ASSERT_TRUE(csc.LerXml());
    EXPECT_EQ(csc.indOP, ioConsultaCSC);
    // As with the registry, a reply without a dadosCsc group gives one blank entry, with
    // identifier 0.
    ASSERT_EQ(csc.dadosCsc.size(), 1u);
    EXPECT_EQ(csc.dadosCsc[0].idCsc, 0);
    csc.Leitor.Arquivo = QStringLiteral("<retAdmCscNFCe versao=\"1.00\"><cStat>150</cStat><dadosCsc><idCsc>1</idCsc><codigoCsc>A</codigoCsc>"
                                        "</dadosCsc><dadosCsc><idCsc>2</idCsc><codigoCsc>B</codigoCsc></dadosCsc></retAdmCscNFCe>");
    ASSERT_TRUE(csc.LerXml());
    // The second reading starts the list over: two entries, not three with the blank one from
    // before.
    ASSERT_EQ(csc.dadosCsc.size(), 2u);
    EXPECT_EQ(csc.dadosCsc[1].idCsc, 2);
    EXPECT_EQ(csc.dadosCsc[1].codigoCsc, QStringLiteral("B"));
}

TEST(Mensagens, TheVoidingReplyReadsTheIssuerByCnpjOrCpf)
{
    // Each row gives the issuer element to insert and what the two fields must then hold; the one
    // not sent has to stay empty, not receive the other's number.
    const struct {
        const char* emitente;
        const char* cnpj;
        const char* cpf;
    } casos[] = {{"<CNPJ>11222333000181</CNPJ>", "11222333000181", ""}, {"<CPF>11144477735</CPF>", "", "11144477735"}};
    for (const auto& c : casos) {
        TRetInutNFe r;
        r.Leitor.Arquivo = QStringLiteral("<retInutNFe versao=\"4.00\" %1><infInut><tpAmb>1</tpAmb><verAplic>MT_A2RL</verAplic>"
                                          "<cStat>102</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>51</cUF>"
                                          "<ano>18</ano>%2<mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
                                          "<dhRecbto>2018-03-25T13:10:00-04:00</dhRecbto><nProt>151180000000001</nProt>"
                                          "</infInut></retInutNFe>")
                               .arg(Ns, QLatin1String(c.emitente));
        ASSERT_TRUE(r.LerXml()) << c.emitente;
        EXPECT_EQ(r.CNPJ, QLatin1String(c.cnpj));
        EXPECT_EQ(r.CPF, QLatin1String(c.cpf));
        EXPECT_EQ(r.nProt, QStringLiteral("151180000000001"));
        // The copy must take the CPF along with the rest; the second row is the one that proves
        // it, as in the first both sides are empty.
        TRetInutNFe copia;
        r.CopiarPara(copia);
        EXPECT_EQ(copia.CPF, r.CPF);
    }
}

TEST(Mensagens, AReplyThatIsNoReplyIsRefusedByEveryReader)
{
    // Plain text, an empty reply and an HTML page are what a failing server or proxy may return in
    // place of the XML. Reading them must return false, with no exception reaching the caller.
    for (const QString& texto : {QStringLiteral("Service Unavailable"), QString(), QStringLiteral("<html><body>erro</body></html>"),
                                 // The right root with a date that is no date.
                                 QStringLiteral("<retConsStatServ versao=\"4.00\"><cStat>107</cStat><dhRecbto>ontem</dhRecbto>"
                                                "</retConsStatServ>")}) {
        const bool data = texto.contains(QStringLiteral("ontem"));
        TRetConsStatServ a;
        a.Leitor.Arquivo = texto;
        EXPECT_FALSE(a.LerXml()) << texto.toStdString();
        // The text with the bad date has the root of the status reply, so it is a test for that
        // reader alone.
        if (data)
            continue;
        // Each reader gets its own copy of the text, and all are fresh objects, so no result can
        // come from an earlier reading.
        TretEnvNFe b;
        b.Leitor.Arquivo = texto;
        TRetConsReciNFe c;
        c.Leitor.Arquivo = texto;
        TRetConsSitNFe d;
        d.Leitor.Arquivo = texto;
        TRetCancNFe e;
        e.Leitor.Arquivo = texto;
        TRetConsCad f;
        f.Leitor.Arquivo = texto;
        TRetConsNFeDest g;
        g.Leitor.Arquivo = texto;
        TRetAdmCSCNFCe h;
        h.Leitor.Arquivo = texto;
        EXPECT_FALSE(b.LerXml());
        EXPECT_FALSE(c.LerXML());
        EXPECT_FALSE(d.LerXml());
        EXPECT_FALSE(e.LerXml());
        EXPECT_FALSE(f.LerXML());
        EXPECT_FALSE(g.LerXml());
        EXPECT_FALSE(h.LerXml());
    }
}

} // namespace test_mensagens
