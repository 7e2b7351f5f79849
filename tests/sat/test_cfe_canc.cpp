// The CF-e cancellation: the request the application sends (exact text), the full document the
// device returns, written and read back, and the rules on versions, times and observations.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <QTime>

#include "platform/Exceptions.h"
#include "sat/CFeCanc.h"

namespace test_cfe_canc {

// The 44 digits of the sale's access key: state 35, year and month 1508, CNPJ 11222333000181,
// model 59, device serial 900004019, sale number 000168, code 123456 and check digit 1.
const QString kChave = QStringLiteral("35150811222333000181599000040190001681234561");

// One letter repeated n times gives a text of an exact length, and the letter tells the two apart:
// S for signAC and Q for the QR code. The tests that expect no alerts depend on the lengths passed
// in.
QString Assinatura(QChar c, int n)
{
    return QString(n, c);
}

// A cancellation filled as the SAT component fills it from a 0.08 sale.
void PreencheDaVenda(TCFeCanc& c, double versao = 0.08)
{
    c.infCFe.versao = versao;
    // chCanc is given with its CFe prefix and is written and read back with it, unlike infCFe.ID.
    c.infCFe.chCanc = QStringLiteral("CFe") + kChave;
    c.ide.CNPJ = QStringLiteral("11.222.333/0001-81");
    c.ide.signAC = Assinatura(u'S', 344);
    c.ide.numeroCaixa = 1;
    c.Dest.CNPJCPF = QStringLiteral("111.444.777-35");
}

// What the device hands back: every group filled.
void PreencheDoDispositivo(TCFeCanc& c)
{
    // Starts from the 0.08 request, so a change to PreencheDaVenda also changes the full documents
    // tested below.
    PreencheDaVenda(c);
    c.infCFe.ID = QStringLiteral("35150811222333000181599000040190001691234567");
    // There are two moments: this one is the cancellation's, 14:02:30, and ide.dhEmi is the
    // cancelled sale's, 13:45:12. They differ so that the writer or the reader cannot swap them
    // unnoticed.
    c.infCFe.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(14, 2, 30));
    c.ide.cUF = 35;
    c.ide.cNF = 4567;
    c.ide.modelo = 59;
    c.ide.nserieSAT = 900004019;
    c.ide.nCFe = 169;
    c.ide.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(13, 45, 12));
    c.ide.cDV = 7;
    c.ide.assinaturaQRCODE = Assinatura(u'Q', 441);
    // Differs on purpose from ide.CNPJ, since both are written under the tag CNPJ in different
    // groups.
    c.Emit.CNPJ = QStringLiteral("12345678000195");
    c.Emit.xNome = QStringLiteral("BUFFET ALEGRIA LTDA");
    c.Emit.xFant = QStringLiteral("ALEGRIA");
    c.Emit.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    c.Emit.EnderEmit.nro = QStringLiteral("100");
    c.Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
    c.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    // A number, so the leading zero is missing here and the writer has to pad it back to 01001000.
    c.Emit.EnderEmit.CEP = 1001000;
    c.Emit.IE = QStringLiteral("111.111.111.111");
    c.Emit.IM = QStringLiteral("123123");
    c.Total.vCFe = Money::parse(QStringLiteral("57.44"));
    auto& o = c.InfAdic.obsFisco.Add();
    // The blanks around the name are trimmed when it is written, which the tests on the full
    // document check.
    o.xCampo = QStringLiteral(" xCampo1 ");
    o.xTexto = QStringLiteral("texto do fisco");
    c.signature.DigestValue = QStringLiteral("ZGlnZXN0");
    c.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
    c.signature.X509Certificate = QStringLiteral("Y2VydA==");
}

// In this form the CNPJ loses its punctuation and the register number 1 becomes 001. The emit,
// dest and total groups are written empty, and for 0.08 the buyer's document is left out even
// though the model has one.
TEST(CFeCanc, TheApplicationsRequestOfA008Sale)
{
    TCFeCanc c;
    PreencheDaVenda(c);
    const QByteArray xml = c.GerarXML(true);
    EXPECT_EQ(QString::fromUtf8(xml),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"CFe%1\">"
                             "<ide><CNPJ>11222333000181</CNPJ><signAC>%2</signAC><numeroCaixa>001</numeroCaixa></ide>"
                             "<emit></emit><dest></dest><total></total></infCFe></CFeCanc>")
                  .arg(kChave, Assinatura(u'S', 344)));
    EXPECT_TRUE(c.Alertas().isEmpty()) << c.Alertas().join(u'\n').toStdString();
    // The shorter text stays the document until the next write, read or new sale.
    EXPECT_EQ(c.AsXMLString(), xml);
    // ClearSessao drops the kept text, so AsXMLString has to write the document again. It comes
    // out in the full form, recognisable by the versao attribute that the request lacks, and the
    // version itself has survived the reset.
    c.ClearSessao();
    EXPECT_TRUE(c.AsXMLString().contains("versao=\"0.08\""));
}

TEST(CFeCanc, VersionsAndObservationsInTheApplicationsRequest)
{
    {
        // The buyer's document goes into the request at 0.06 and no longer at 0.07.
        TCFeCanc c;
        PreencheDaVenda(c, 0.06);
        EXPECT_TRUE(c.GerarXML(true).contains("<dest><CPF>11144477735</CPF></dest>"));
    }
    {
        TCFeCanc c;
        PreencheDaVenda(c, 0.07);
        EXPECT_TRUE(c.GerarXML(true).contains("<dest></dest>"));
        c.InfAdic.obsFisco.Add().xCampo = QStringLiteral("xCampo1");
        // An observation in the model makes the infAdic group appear in the request, but without
        // its contents.
        EXPECT_TRUE(c.GerarXML(true).contains("</total><infAdic></infAdic></infCFe>"));
    }
}

TEST(CFeCanc, TheFullDocumentItsBlanksAndItsSignature)
{
    TCFeCanc c;
    PreencheDoDispositivo(c);
    const QString xml = QString::fromUtf8(c.GerarXML(false));
    EXPECT_TRUE(c.Alertas().isEmpty()) << c.Alertas().join(u'\n').toStdString();
    // The two blanks before Id and before chCanc belong to the expected text. Tidying them up
    // would change the bytes written.
    EXPECT_TRUE(xml.contains(QStringLiteral("<infCFe versao=\"0.08\"  Id=\"35150811222333000181599000040190001691234567\"  chCanc=\"CFe%1\">")
                                 .arg(kChave)))
        << xml.toStdString();
    // Pieces are compared, not the whole text, so the inside of the signature block is left open.
    // Numbers show their padding, as in 4567 to 004567 and 169 to 000169, the IE loses its dots,
    // and the URI gains the CFe prefix that the ID does not have.
    for (const char* parte :
         {"<dEmi>20150811</dEmi><hEmi>140230</hEmi><ide><cUF>35</cUF><cNF>004567</cNF><mod>59</mod><nserieSAT>900004019</nserieSAT>"
          "<nCFe>000169</nCFe><dEmi>20150811</dEmi><hEmi>134512</hEmi><cDV>7</cDV><CNPJ>11222333000181</CNPJ>",
          "<emit><CNPJ>12345678000195</CNPJ><xNome>BUFFET ALEGRIA LTDA</xNome><xFant>ALEGRIA</xFant><enderEmit><xLgr>RUA DAS FLORES</xLgr>"
          "<nro>100</nro><xBairro>CENTRO</xBairro><xMun>SAO PAULO</xMun><CEP>01001000</CEP></enderEmit><IE>111111111111</IE><IM>123123</IM></emit>",
          "<dest><CPF>11144477735</CPF></dest><total><vCFe>57.44</vCFe></total>",
          "<infAdic><obsFisco xCampo=\"xCampo1\"><xTexto>texto do fisco</xTexto></obsFisco></infAdic></infCFe><Signature",
          "URI=\"#CFe35150811222333000181599000040190001691234567\"", "</Signature></CFeCanc>"})
        EXPECT_TRUE(xml.contains(QString::fromLatin1(parte))) << parte << "\n" << xml.toStdString();
}

TEST(CFeCanc, AMidnightTimeIsLeftOutAndTheDayStays)
{
    TCFeCanc c;
    PreencheDoDispositivo(c);
    c.infCFe.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(0, 0));
    c.ide.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(0, 0));
    // A time of exactly 00:00 counts as no time, for the cancellation's moment and the sale's
    // alike, so hEmi must be absent from the whole text.
    const QString xml = QString::fromUtf8(c.GerarXML(false));
    EXPECT_FALSE(xml.contains(QLatin1String("<hEmi>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<nCFe>000169</nCFe><dEmi>20150811</dEmi><cDV>7</cDV>")));
}

TEST(CFeCanc, ElevenObservationsGiveOneAlertAndAreAllWritten)
{
    TCFeCanc c;
    PreencheDoDispositivo(c);
    // Ten more on top of the one already filled in make 11, one over the limit of 10.
    for (int i = 0; i < 10; ++i) {
        auto& o = c.InfAdic.obsFisco.Add();
        o.xCampo = QStringLiteral("c%1").arg(i);
        o.xTexto = QStringLiteral("t");
    }
    // Index 3 is the third one added by the loop. Its 21 characters are too long for the field and
    // cause the second alert.
    c.InfAdic.obsFisco.Items(3).xCampo = QString(21, u'x');
    const QString xml = QString::fromUtf8(c.GerarXML(false));
    // The blank after the name makes the count cover opening tags only.
    EXPECT_EQ(xml.count(QLatin1String("<obsFisco ")), 11);
    // The surplus gives a single alert for the list, and the long name gives the other. Alerts
    // only report: nothing is cut from the document.
    ASSERT_EQ(c.Alertas().size(), 2) << c.Alertas().join(u'\n').toStdString();
    EXPECT_TRUE(c.Alertas()[0].contains(QStringLiteral("ZA01/obsFisco(Observações de interesse do fisco) - Número de ocorrências maior que o máximo permitido - Máximo 10")))
        << c.Alertas()[0].toStdString();
    EXPECT_TRUE(c.Alertas()[1].contains(QStringLiteral("ZA02/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido")));
}

TEST(CFeCanc, TheDevicesDocumentReadBackAndWrittenAgain)
{
    TCFeCanc origem;
    PreencheDoDispositivo(origem);
    // With the option on, the accents would be taken out while writing and the comparison below
    // would fail.
    origem.RetirarAcentos = false;
    origem.Emit.xNome = QStringLiteral("BUFFET CORAÇÃO LTDA");
    // The device's key carries the letters; the model keeps the digits.
    origem.infCFe.ID = QStringLiteral("CFe35150811222333000181599000040190001691234567");
    const QByteArray xml = origem.GerarXML(false);
    EXPECT_TRUE(xml.contains("<xNome>BUFFET CORA\xC3\x87\xC3\x83O LTDA</xNome>"));

    TCFeCanc lida;
    // A leftover that reading has to replace with the CPF of the document.
    lida.Dest.CNPJCPF = QStringLiteral("sobra de outra venda");
    lida.SetXMLString(xml);
    EXPECT_EQ(lida.XMLOriginal(), xml);
    EXPECT_EQ(lida.infCFe.ID, QStringLiteral("35150811222333000181599000040190001691234567"));
    EXPECT_DOUBLE_EQ(lida.infCFe.versao, 0.08);
    EXPECT_EQ(lida.infCFe.chCanc, QStringLiteral("CFe") + kChave);
    EXPECT_EQ(lida.infCFe.dhEmi, origem.infCFe.dhEmi);
    EXPECT_EQ(lida.ide.dhEmi, origem.ide.dhEmi);
    EXPECT_EQ(lida.ide.cNF, 4567);
    EXPECT_EQ(lida.ide.nCFe, 169);
    EXPECT_EQ(lida.ide.modelo, 59);
    // Digits only: the writer removed the punctuation, so this is not the text that origem holds.
    EXPECT_EQ(lida.ide.CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(lida.ide.assinaturaQRCODE, origem.ide.assinaturaQRCODE);
    EXPECT_EQ(lida.Emit.xNome, QStringLiteral("BUFFET CORAÇÃO LTDA"));
    EXPECT_EQ(lida.Emit.EnderEmit.CEP, 1001000);
    EXPECT_EQ(lida.Emit.IE, QStringLiteral("111111111111"));
    EXPECT_EQ(lida.Dest.CNPJCPF, QStringLiteral("11144477735"));
    EXPECT_EQ(lida.Total.vCFe, Money::parse(QStringLiteral("57.44")));
    ASSERT_EQ(lida.InfAdic.obsFisco.Count(), 1);
    EXPECT_EQ(lida.InfAdic.obsFisco.Items(0).xCampo, QStringLiteral("xCampo1"));
    EXPECT_EQ(lida.signature.URI, QStringLiteral("#CFe35150811222333000181599000040190001691234567"));
    EXPECT_EQ(lida.signature.DigestValue, QStringLiteral("ZGlnZXN0"));

    // The writer works on the model through a pointer, so lida has to outlive it. The file name is
    // the key followed by a fixed ending.
    TCFeCancW w(&lida);
    EXPECT_EQ(w.ObterNomeArquivo(), QStringLiteral("35150811222333000181599000040190001691234567-can-cfe.xml"));
    // The sale's data are set again after this reset but infCFe.ID is not, so the last check holds
    // only because ClearSessao leaves the key in place.
    lida.ClearSessao();
    lida.Dest.CNPJCPF = QStringLiteral("11144477735");
    lida.Total.vCFe = Money::parse(QStringLiteral("57.44"));
    lida.InfAdic.obsFisco.Add().xCampo = QStringLiteral("xCampo1");
    lida.InfAdic.obsFisco.Items(0).xTexto = QStringLiteral("texto do fisco");
    lida.ide.cNF = 4567;
    lida.ide.nCFe = 169;
    lida.ide.cDV = 7;
    lida.ide.dhEmi = origem.ide.dhEmi;
    lida.ide.assinaturaQRCODE = origem.ide.assinaturaQRCODE;
    lida.signature.DigestValue = origem.signature.DigestValue;
    lida.signature.SignatureValue = origem.signature.SignatureValue;
    lida.signature.X509Certificate = origem.signature.X509Certificate;
    lida.RetirarAcentos = false;
    EXPECT_TRUE(lida.GerarXML(false).contains("Id=\"35150811222333000181599000040190001691234567\""));
}

TEST(CFeCanc, FilesAreTheBytesAndAMissingOneTouchesNothing)
{
    QTemporaryDir dir;
    TCFeCanc c;
    PreencheDoDispositivo(c);
    const QString nome = dir.filePath(QStringLiteral("canc.xml"));
    // No GerarXML call comes first: saving a model that has no text yet writes the document
    // itself.
    ASSERT_TRUE(c.SaveToFile(nome));
    EXPECT_EQ(c.NomeArquivo, nome);

    TCFeCanc d;
    ASSERT_TRUE(d.LoadFromFile(nome));
    EXPECT_EQ(d.XMLOriginal(), c.XMLOriginal());
    EXPECT_EQ(d.Emit.xNome, QStringLiteral("BUFFET ALEGRIA LTDA"));

    EXPECT_THROW(d.LoadFromFile(dir.filePath(QStringLiteral("nao-existe.xml"))), EFileError);
    // The file is opened before the model is touched, so a failed load leaves both the data and
    // the name of the earlier one.
    EXPECT_EQ(d.Emit.xNome, QStringLiteral("BUFFET ALEGRIA LTDA"));
    EXPECT_EQ(d.NomeArquivo, nome);
}

TEST(CFeCanc, ObservationNamesAreEscapedInTheirAttributes)
{
    // The name holds the characters that would end the attribute or open a tag. The ampersand must
    // be escaped once only: a second pass would turn &quot; into &amp;quot; and the name read back
    // would differ.
    const QString nome = QStringLiteral("Lei \"12.741\" & <ICMS>");
    TCFeCanc c;
    PreencheDoDispositivo(c);
    c.InfAdic.obsFisco.Items(0).xCampo = nome;
    const QByteArray xml = c.GerarXML(false);
    EXPECT_TRUE(xml.contains("xCampo=\"Lei &quot;12.741&quot; &amp; &lt;ICMS&gt;\"")) << xml.toStdString();
    TCFeCanc lida;
    lida.SetXMLString(xml);
    ASSERT_EQ(lida.InfAdic.obsFisco.Count(), 1);
    EXPECT_EQ(lida.InfAdic.obsFisco.Items(0).xCampo, nome);
}

}  // namespace test_cfe_canc
