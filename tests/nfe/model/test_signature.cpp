// The XML signature block: the element as the table of the layout writes it, the empty and
// too-long values, the indentation levels, and Assign.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "nfe/model/Signature.h"
#include "tests/nfe/model/EsquemaXml.h"
#include "tests/support/QtPrinters.h"

namespace test_signature {

// Checks the Signature element that TSignature writes from four texts, against a block written out
// by hand and against the schema. The tests fill the object, call GerarXML and look at the text,
// the alerts and the indentation level kept in Gerador. That builder lives on between calls, so
// several tests call twice to show that text, alerts and level start afresh. The last test turns
// to the schema checker itself, so that an empty error list from it can be relied on.
const QString Chave = QStringLiteral("35261211222333000181550010000001231123456780");

// The element written out by hand from the identifiers of the W3C recommendations.
QString esperado(const QString& uri, const QString& digest, const QString& assinatura, const QString& certificado)
{
    // The placeholder follows "#NFe", so uri is the bare key; an empty one leaves "#NFe" alone.
    // All values go in with one arg call, so none is searched for placeholders again.
    return QStringLiteral(
               "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
               "<SignedInfo>"
               "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
               "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
               "<Reference URI=\"#NFe%1\">"
               "<Transforms>"
               "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
               "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
               "</Transforms>"
               "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
               "<DigestValue>%2</DigestValue>"
               "</Reference>"
               "</SignedInfo>"
               "<SignatureValue>%3</SignatureValue>"
               "<KeyInfo><X509Data><X509Certificate>%4</X509Certificate></X509Data></KeyInfo>"
               "</Signature>")
        .arg(uri, digest, assinatura, certificado);
}

// Fills the four texts with values that raise no alert. They are in base64 form because the
// signature schema types the digest, the signature and the certificate as base64Binary.
void preenche(TSignature& s)
{
    s.URI = Chave;
    s.DigestValue = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    s.SignatureValue = QStringLiteral("U2lnbmF0dXJlVmFsdWVEZVRlc3Rl");
    s.X509Certificate = QStringLiteral("Q2VydGlmaWNhZG9EZVRlc3Rl");
}

TEST(TSignature, OneLineBlockAsTheTableWritesItAndValid)
{
    TSignature s;
    preenche(s);
    ASSERT_TRUE(s.GerarXML()) << s.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML, esperado(Chave, s.DigestValue, s.SignatureValue, s.X509Certificate));
    EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("xmldsig-core-schema_v1.01.xsd"), s.Gerador.ArquivoFormatoXML),
              QStringList());

    // A second call writes the same text, not after the first one.
    ASSERT_TRUE(s.GerarXML());
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML, esperado(Chave, s.DigestValue, s.SignatureValue, s.X509Certificate));
}

TEST(TSignature, EmptyValuesAreWrittenAsOpeningAndClosingTags)
{
    TSignature s;
    preenche(s);
    // An empty value is no error: the call still succeeds, and the element is written as a pair of
    // tags, not left out or shortened to one tag.
    s.DigestValue.clear();
    ASSERT_TRUE(s.GerarXML());
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<DigestValue></DigestValue>")));

    TSignature vazia;
    // An object never filled is accepted as well and gives the whole skeleton, so a true result
    // does not show that the signature has content.
    ASSERT_TRUE(vazia.GerarXML());
    EXPECT_EQ(vazia.Gerador.ArquivoFormatoXML, esperado(QString(), QString(), QString(), QString()));
}

TEST(TSignature, LongCertificateGivesOneAlertAndTheNextCallStartsClean)
{
    TSignature s;
    preenche(s);
    // Long enough to pass the maximum that GerarXML checks for the certificate.
    s.X509Certificate = QString(1000, u'A');
    EXPECT_FALSE(s.GerarXML());
    ASSERT_EQ(s.Gerador.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(s.Gerador.ListaDeAlertas.at(0).contains(QStringLiteral("ID:XS21/X509Certificate(X509 Certificate) - Tamanho maior que o máximo permitido")))
        << s.Gerador.ListaDeAlertas.at(0).toStdString();
    // The value is written in full, not cut to the limit. The false result therefore comes with a
    // complete block, and the caller must look at the result and not only at the text.
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(u'>' + s.X509Certificate + QStringLiteral("</X509Certificate>")));

    s.X509Certificate = QStringLiteral("Q2VydA==");
    EXPECT_TRUE(s.GerarXML()) << s.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    EXPECT_TRUE(s.Gerador.ListaDeAlertas.isEmpty());
}

TEST(TSignature, IndentationLevels)
{
    TSignature s;
    preenche(s);
    s.Gerador.Opcoes.IdentarXML = true;
    s.Gerador.Opcoes.TamanhoIdentacao = 2;
    // Each row gives the nesting level and the start of one written line, in order. An element
    // with a simple value takes one row, since its closing tag stays on the same line. DigestValue
    // is expected one level deeper than DigestMethod, although both are children of Reference.
    const std::pair<int, const char*> linhas[] = {
        {0, "<Signature "}, {1, "<SignedInfo>"}, {2, "<CanonicalizationMethod "}, {2, "<SignatureMethod "},
        {2, "<Reference "}, {3, "<Transforms>"}, {4, "<Transform "}, {4, "<Transform "}, {3, "</Transforms>"},
        {3, "<DigestMethod "}, {4, "<DigestValue>"}, {2, "</Reference>"}, {1, "</SignedInfo>"},
        {1, "<SignatureValue>"}, {1, "<KeyInfo>"}, {2, "<X509Data>"}, {3, "<X509Certificate>"}, {2, "</X509Data>"},
        {1, "</KeyInfo>"}, {0, "</Signature>"},
    };
    // The second round shows that the level returns to 0; a level left over would shift every line
    // of the next block.
    for (int chamada = 1; chamada <= 2; ++chamada) {
        SCOPED_TRACE(chamada);
        ASSERT_TRUE(s.GerarXML());
        const QString& texto = s.Gerador.ArquivoFormatoXML;
        ASSERT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
        // The last line ends in CR LF too. Those two characters are cut first, or the split would
        // give an empty 21st entry against the 20 rows.
        const QStringList escritas = texto.left(texto.size() - 2).split(QStringLiteral("\r\n"));
        ASSERT_EQ(escritas.size(), int(std::size(linhas)));
        for (int i = 0; i < escritas.size(); ++i) {
            // Two blanks per level, so a row of level 4 must start with 8 blanks and then its tag.
            const QString esperada = QString(2 * linhas[i].first, u' ') + QString::fromLatin1(linhas[i].second);
            EXPECT_TRUE(escritas.at(i).startsWith(esperada)) << i << ": " << escritas.at(i).toStdString();
            EXPECT_FALSE(escritas.at(i).at(2 * linhas[i].first).isSpace()) << i;
        }
        EXPECT_EQ(s.Gerador.Opcoes.NivelIdentacao, 0);
    }
    // The added blanks and line ends must not make the block invalid.
    EXPECT_EQ(EsquemaXml::Valida(QStringLiteral("xmldsig-core-schema_v1.01.xsd"), s.Gerador.ArquivoFormatoXML),
              QStringList());
}

TEST(TSignature, AssignCopiesTheFourTextsAndClearEmptiesThem)
{
    TSignature origem;
    preenche(origem);
    // An alert in the source's builder shows that Assign leaves the builder out: the target's list
    // must stay empty.
    origem.Gerador.ListaDeAlertas << QStringLiteral("alerta");
    TSignature destino;
    destino.Assign(origem);
    EXPECT_EQ(destino.URI, origem.URI);
    EXPECT_EQ(destino.DigestValue, origem.DigestValue);
    EXPECT_EQ(destino.SignatureValue, origem.SignatureValue);
    EXPECT_EQ(destino.X509Certificate, origem.X509Certificate);
    EXPECT_TRUE(destino.Gerador.ListaDeAlertas.isEmpty());
    destino.Clear();
    EXPECT_TRUE(destino.URI.isEmpty() && destino.DigestValue.isEmpty() && destino.SignatureValue.isEmpty() &&
                destino.X509Certificate.isEmpty());
}

TEST(EsquemaXml, ReportsTheFirstErrorsWithTheirLines)
{
    TSignature s;
    preenche(s);
    s.Gerador.Opcoes.IdentarXML = true;
    ASSERT_TRUE(s.GerarXML());
    QString semAssinatura = s.Gerador.ArquivoFormatoXML;
    // The pattern takes the leading blanks and the CR LF as well, so the whole line goes and the
    // ones after it move up by one.
    semAssinatura.remove(QRegularExpression(QStringLiteral("[ ]*<SignatureValue>[^<]*</SignatureValue>\\r\\n")));
    const QStringList erros = EsquemaXml::Valida(QStringLiteral("xmldsig-core-schema_v1.01.xsd"), semAssinatura);
    ASSERT_EQ(erros.size(), 1) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(erros.at(0).startsWith(QStringLiteral("line 14: "))) << erros.at(0).toStdString();
    EXPECT_TRUE(erros.at(0).contains(QStringLiteral("KeyInfo"))) << erros.at(0).toStdString();

    // value(0) gives an empty string for an empty list, so a checker that reported nothing fails
    // the test instead of reading past the end.
    EXPECT_TRUE(EsquemaXml::Valida(QStringLiteral("xmldsig-core-schema_v1.01.xsd"), QStringLiteral("<Signature"))
                    .value(0)
                    .startsWith(QStringLiteral("not well-formed")));
    // A schema that cannot be loaded must count as an error; an empty list here would make a
    // mistyped schema name look like a valid document.
    EXPECT_FALSE(EsquemaXml::Valida(QStringLiteral("nao-existe.xsd"), QStringLiteral("<a/>")).isEmpty());
}

}  // namespace test_signature
