// The SAT network settings: the document of each kind of network, read back, and the codes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "sat/Rede.h"

namespace test_rede {

// Follows a network configuration from fields to XML and back. The first two tests fix the exact
// text written for the defaults and for several kinds of network, the third takes a nearly full
// model through a file, and the last feeds the reader codes in odd case, unknown codes and a
// foreign root. Reading starts from a cleared model, so fields absent from the document do not
// keep older values.
TEST(Rede, AClearedModelIsCableDhcpWithoutProxy)
{
    TRede r;
    EXPECT_EQ(QString::fromUtf8(r.GetXMLString()),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n   <tipoInter>ETHE</tipoInter>\r\n"
                             "   <tipoLan>DHCP</tipoLan>\r\n   <proxy>0</proxy>\r\n</config>\r\n"));
}

// Each kind writes its own fields in the document's order and only those.
TEST(Rede, EachKindWritesItsFields)
{
    // Each case gets a new TRede, so preenche sets only what differs from the defaults. It is a
    // plain function pointer, so the lambdas given to it cannot capture anything.
    struct Caso {
        const char* nome;
        void (*preenche)(TRede&);
        const char* esperado;  // the elements, without blanks and line breaks
    } casos[] = {
        {"wifi sem segurança",
         [](TRede& r) {
             // The security kind is left at its default, and no seg element is expected for it.
             r.tipoInter = infWIFI;
             r.SSID = QStringLiteral("FESTA");
             r.codigo = QStringLiteral("segredo");
             r.lanIP = QStringLiteral("10.0.0.2");  // not a fixed address: left out
         },
         "<tipoInter>WIFI</tipoInter><SSID>FESTA</SSID><codigo>segredo</codigo><tipoLan>DHCP</tipoLan><proxy>0</proxy>"},
        {"pppoe antes dos endereços",
         [](TRede& r) {
             r.tipoLan = lanPPPoE;
             r.usuario = QStringLiteral("buffet");
             r.senha = QStringLiteral("s3nha");
         },
         "<tipoInter>ETHE</tipoInter><tipoLan>PPPoE</tipoLan><usuario>buffet</usuario><senha>s3nha</senha><proxy>0</proxy>"},
        {"ip fixo",
         [](TRede& r) {
             r.tipoLan = lanIPFIX;
             r.lanIP = QStringLiteral("192.168.0.10");
             r.lanMask = QStringLiteral("255.255.255.0");
             r.lanGW = QStringLiteral("192.168.0.1");
             // The second DNS is not filled in, and its element is missing from the expected text
             // instead of being written empty.
             r.lanDNS1 = QStringLiteral("8.8.8.8");
         },
         "<tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan><lanIP>192.168.0.10</lanIP><lanMask>255.255.255.0</lanMask>"
         "<lanGW>192.168.0.1</lanGW><lanDNS1>8.8.8.8</lanDNS1><proxy>0</proxy>"},
        {"proxy transparente sem endereço",
         [](TRede& r) {
             // Proxy fields are written one by one as filled: the port and user appear although
             // there is no address.
             r.proxy = 2;
             r.proxy_porta = 3128;
             r.proxy_user = QStringLiteral("px");
         },
         "<tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan><proxy>2</proxy><proxy_porta>3128</proxy_porta><proxy_user>px</proxy_user>"},
    };
    for (const Caso& c : casos) {
        TRede r;
        c.preenche(r);
        QString xml = QString::fromUtf8(r.GetXMLString());
        // Drops the line breaks and the three-blank indent so that the cases can be written on one
        // line. This works as long as no value holds three blanks in a row.
        xml.remove(QStringLiteral("\r\n")).remove(QStringLiteral("   "));
        EXPECT_EQ(xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><config>%1</config>").arg(QString::fromUtf8(c.esperado)))
            << c.nome;
    }
}

TEST(Rede, ADocumentReadsBackWholeThroughAFile)
{
    TRede r;
    r.tipoInter = infWIFI;
    r.SSID = QStringLiteral("Salão de Festas");
    r.seg = segWPA_PERSONAL;
    r.codigo = QStringLiteral("chave");
    r.tipoLan = lanIPFIX;
    r.lanIP = QStringLiteral("192.168.0.10");
    r.lanMask = QStringLiteral("255.255.255.0");
    r.lanGW = QStringLiteral("192.168.0.1");
    r.lanDNS1 = QStringLiteral("8.8.8.8");
    r.lanDNS2 = QStringLiteral("8.8.4.4");
    r.proxy = 1;
    r.proxy_ip = QStringLiteral("192.168.0.5");
    r.proxy_porta = 8080;
    r.proxy_user = QStringLiteral("u");
    r.proxy_senha = QStringLiteral("p");

    QTemporaryDir dir;
    const QString nome = dir.filePath(QStringLiteral("rede.xml"));
    ASSERT_TRUE(r.SaveToFile(nome));
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The network's name as typed, in UTF-8: a folded accent names another network.
    EXPECT_TRUE(bytes.contains(QStringLiteral("<SSID>Salão de Festas</SSID>\r\n").toUtf8())) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("</config>\r\n"));

    TRede l;
    // A leftover value the document does not contain: the load has to clear it, as the last check
    // confirms.
    l.usuario = QStringLiteral("sobra");
    ASSERT_TRUE(l.LoadFromFile(nome));
    // Comparing the regenerated text covers every written field in one go.
    EXPECT_EQ(l.GetXMLString(), r.GetXMLString());
    EXPECT_EQ(l.seg, segWPA_PERSONAL);
    EXPECT_EQ(l.proxy_porta, 8080);
    EXPECT_TRUE(l.usuario.isEmpty());
}

TEST(Rede, TheReaderTakesCodesInAnyCaseAndUnknownOnesAsTheFirst)
{
    TRede r;
    // Lower-case codes are accepted, and "x1" is read as 1, the letter being ignored.
    r.SetXMLString("<config><tipoInter>wifi</tipoInter><seg>wpa2</seg><tipoLan>ipfix</tipoLan><proxy>x1</proxy></config>");
    EXPECT_EQ(r.tipoInter, infWIFI);
    EXPECT_EQ(r.seg, segWPA2);
    EXPECT_EQ(r.tipoLan, lanIPFIX);
    EXPECT_EQ(r.proxy, 1);
    r.SetXMLString("<config><tipoLan>VPN</tipoLan></config>");
    EXPECT_EQ(r.tipoLan, lanDHCP);
    // Set away from the default on purpose: a document with another root must still reset the
    // model, not leave it as it was.
    r.tipoLan = lanIPFIX;
    r.SetXMLString("<outro/>");
    EXPECT_EQ(r.tipoLan, lanDHCP);

    bool ok = false;
    // An empty code is a known one here, meaning no security, so ok turns true.
    EXPECT_EQ(StrToSegSemFio(ok, QString()), segNONE);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTipoLan(ok, QStringLiteral("pppoe")), lanPPPoE);
    EXPECT_TRUE(ok);
    // An unknown code also returns the first value; only ok tells it apart from a real ETHE.
    EXPECT_EQ(StrToTipoInterface(ok, QStringLiteral("X")), infETHE);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TipoLanToStr(lanPPPoE), QStringLiteral("PPPoE"));
    EXPECT_EQ(SegSemFioToStr(segWPA_ENTERPRISE), QStringLiteral("WPAENTERPRISE"));
    // A number outside the enumeration gives an empty text instead of a wrong code.
    EXPECT_EQ(TipoInterfaceToStr(static_cast<TTipoInterface>(5)), QString());
}

}  // namespace test_rede
