// The NF-e XML reader: notes written by hand from the layout (each first validated against
// the layout's schema) in their presentation variants, the round trip through the writer,
// the edge cases of the head, the groups and the items, and the refusals that leave the
// model untouched.
#include <gtest/gtest.h>

#include <QDateTime>
#include <cstdlib>
#include <cstring>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>
#include <set>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeR.h"
#include "nfe/model/NFeW.h"
#include "nfe/model/XmlSeguro.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Documentos.h"
#include "platform/Formats.h"
#include "tests/nfe/model/ComparaModelo.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/nfe/model/DocumentoManual.h"
#include "tests/nfe/model/EsquemaXml.h"
#include "tests/support/QtPrinters.h"

namespace test_nfer {

using DocumentoManual::Documento;

// The message of a reading that fails, or empty when it does not.
template <class E = EKorva>
QString erroAoLer(TNFe& nfe, const QString& xml)
{
    // The type to catch is the template argument, so a test can ask for a narrower class such as
    // EConvertError. An exception of another type is not caught here and fails the test that
    // called. The note stays with the caller, who can then look at what the failed reading left in
    // it.
    try {
        nfe.SetXMLString(xml);
    } catch (const E& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Joins the schema's complaints into one text, one per line. An empty result means the note is
// valid, so comparing it with QString() in an ASSERT stops the test early and prints the
// complaints when a note written by hand is wrong, before the reader is blamed for it.
QString semEsquema(const QString& xml)
{
    return EsquemaXml::Valida(QStringLiteral("nfe_v4.00.xsd"), xml).join(u'\n');
}

// A model holding something in every group the tests look at, to show what a reading keeps.
void preencheAnterior(TNFe& n)
{
    // These values must differ from what the hand-written note holds, or a test could not tell
    // kept data from data just read. The note says mfSemFrete, for example, so mfContaDestinatario
    // after a reading without transport is proof that the old value stayed.
    DocumentoBase::PreencheComItem(n);
    n.Transp.modFrete = mfContaDestinatario;
    n.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES ANTIGOS");
    n.Transp.Vol.Add().esp = QStringLiteral("CAIXA");
    n.Transp.Reboque.Add().placa = QStringLiteral("ABC1234");
    n.pag.Add().tPag = fpCheque;
    n.procNFe.nProt = QStringLiteral("135180000000001");
}

class NFeR : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The time zone settings and the clock are shared by the whole program, so the old
        // settings are copied before the two lines below change them. Copying later would save the
        // test's own zone, and TearDown would hand that on to the next test.
        fusoAntes.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzManual);
        // The note's timestamps carry the offset -03:00. With the same zone configured here,
        // 2018-03-25T13:05:09-03:00 is expected as 13:05:09 on any machine, whatever zone that
        // machine is set to.
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        Clock::SetFixed(QDateTime(QDate(2018, 6, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        // Puts back the copy taken in SetUp, and replaces the fixed instant of the clock with an
        // invalid QDateTime, so that neither setting reaches the tests that follow.
        TimeZoneConf().Assign(fusoAntes);
        Clock::SetFixed(QDateTime());
    }
    TTimeZoneConf fusoAntes;
};

// ==== Notes written by hand

TEST_F(NFeR, HandWrittenNoteReadsEveryGroup)
{
    const QString xml = Documento();
    // The schema goes first: once the text is known to be valid, a mismatch further down points to
    // the reader or to an expected value, not to a slip in the note.
    ASSERT_EQ(semEsquema(xml), QString());
    TNFe n;
    n.SetXMLString(xml);

    // The ID keeps its "NFe" prefix in front of the key. The signature's URI, checked near the end
    // of this test, is expected as the bare key although the text has "#NFe" before it.
    EXPECT_EQ(n.infNFe.ID, QStringLiteral("NFe") + DocumentoManual::Chave());
    EXPECT_EQ(n.infNFe.Versao(), 4.0);
    EXPECT_EQ(n.Ide.cNF, 12345678);
    EXPECT_EQ(n.Ide.dEmi, EncodeDateTime(2018, 3, 25, 13, 5, 9));
    EXPECT_EQ(n.Ide.dSaiEnt, EncodeDateTime(2018, 3, 25, 14, 0, 0));
    EXPECT_EQ(n.Ide.tpNF, tnSaida);
    EXPECT_EQ(n.Ide.indPres, pcPresencial);
    // Character references, decimal and hexadecimal, and an escaped ampersand.
    EXPECT_EQ(n.Emit.xNome, QStringLiteral("CONFEITARIA SÃO JOSÉ LTDA"));
    EXPECT_EQ(n.Emit.xFant, QStringLiteral("DOCES & FESTAS"));
    // The CEP is held as a number, so the eight digits 01001000 of the text come back as 1001000.
    // Code that prints it has to put the leading zero back.
    EXPECT_EQ(n.Emit.EnderEmit.CEP, 1001000);
    EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(n.Dest.CNPJCPF, DocumentoBase::CPFDestinatario);
    EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(n.Dest.Email, QStringLiteral("maria@example.com"));
    // Absent country in the recipient's address: Brazil.
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(n.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));

    // Items numbered 5 and 9 keep their numbers.
    ASSERT_EQ(n.Det.Count(), 2);
    const TDetCollectionItem& bolo = n.Det.Items(0);
    const TDetCollectionItem& vela = n.Det.Items(1);
    EXPECT_EQ(bolo.Prod.nItem, 5);
    EXPECT_EQ(vela.Prod.nItem, 9);
    EXPECT_EQ(bolo.Prod.xProd, QStringLiteral("BOLO &lt;GRANDE>"));
    EXPECT_EQ(bolo.infAdProd, QStringLiteral("FATIA é GRANDE"));
    EXPECT_EQ(vela.Prod.xProd, QStringLiteral("VELA DE ANIVERSÁRIO"));
    EXPECT_EQ(bolo.Prod.qCom, Money(2));
    // Quantities and totals are compared as Money, the unit price as a floating-point number. The
    // exact comparison works here because 1.5 has an exact binary form.
    EXPECT_EQ(bolo.Prod.vUnCom, 1.5);
    EXPECT_EQ(bolo.Prod.CFOP, QStringLiteral("5102"));
    EXPECT_EQ(bolo.Prod.IndTot, itSomaTotalNFe);
    // The expected code depends on the group around the CST as well as on its digits: this item
    // gives cstPart10 and the next one cstRep60. IcmsCodeAdjustmentByGroup goes through the pairs.
    EXPECT_EQ(bolo.Imposto.ICMS.CST, cstPart10);
    EXPECT_EQ(bolo.Imposto.ICMS.pBCOp, Money(100));
    EXPECT_EQ(bolo.Imposto.ICMS.UFST, QStringLiteral("RJ"));
    EXPECT_EQ(bolo.Imposto.ICMS.vICMSST, Money::fromSqlText(QStringLiteral("0.16")));
    EXPECT_EQ(vela.Imposto.ICMS.CST, cstRep60);
    EXPECT_EQ(vela.Imposto.ICMS.vICMSSTRet, Money::fromSqlText(QStringLiteral("1.26")));

    EXPECT_EQ(n.Total.ICMSTot.vNF, Money::fromSqlText(QStringLiteral("10.16")));
    EXPECT_EQ(n.Transp.modFrete, mfSemFrete);
    ASSERT_EQ(n.pag.Count(), 1);
    EXPECT_EQ(n.pag.Items(0).tPag, fpDinheiro);
    EXPECT_EQ(n.pag.Items(0).vPag, Money(20));
    // The figures belong together: 20.00 paid less the note's total of 10.16 leaves 9.84 in
    // change. Changing one of them in the hand-written note means changing the others with it.
    EXPECT_EQ(n.pag.vTroco, Money::fromSqlText(QStringLiteral("9.84")));

    EXPECT_EQ(n.InfAdic.infCpl, QStringLiteral("FESTA DO JOÃO"));
    ASSERT_EQ(n.InfAdic.obsCont.Count(), 2);
    EXPECT_EQ(n.InfAdic.obsCont.Items(0).xCampo, QStringLiteral("Festa"));
    EXPECT_EQ(n.InfAdic.obsCont.Items(0).xTexto, QStringLiteral("SABADO"));
    EXPECT_EQ(n.InfAdic.obsCont.Items(1).xCampo, QStringLiteral("Sala"));
    EXPECT_EQ(n.InfAdic.obsCont.Items(1).xTexto, QStringLiteral("2"));

    // The QR code without its CDATA markers; the signature's values.
    EXPECT_EQ(n.infNFeSupl.qrCode, QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=")
                                       + DocumentoManual::Chave() + QStringLiteral("|2|1|1|0123456789ABCDEF0123456789ABCDEF01234567"));
    EXPECT_EQ(n.infNFeSupl.urlChave, QStringLiteral("https://www.nfce.fazenda.sp.gov.br/consulta"));
    EXPECT_EQ(n.signature.URI, DocumentoManual::Chave());
    EXPECT_EQ(n.signature.DigestValue, QStringLiteral("ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk="));
    EXPECT_EQ(n.signature.SignatureValue, QStringLiteral("c2lnbmF0dXJl"));
    EXPECT_EQ(n.signature.X509Certificate, QStringLiteral("Y2VydGlmaWNhZG8="));
    // A bare signed note leaves the protocol as it was.
    EXPECT_EQ(n.procNFe.nProt, QString());
}

TEST_F(NFeR, PresentationVariantsReadAlike)
{
    const QString compacto = Documento();
    TNFe esperado;
    // The compact text is the yardstick. Each variant below is read into a new note and compared
    // with this one over the whole model, so a field that a variant loses is reported even though
    // no line here names it.
    esperado.SetXMLString(compacto);

    struct Caso {
        const char* nome;
        QString texto;
    };
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const Caso casos[] = {
        {"line breaks and indentation", DocumentoManual::Indentado(compacto)},
        {"apostrophes", DocumentoManual::ComApostrofos(compacto)},
        {"Id before versao", DocumentoManual::IdAntesDaVersao(compacto)},
        {"apostrophes, Id first, indented",
         DocumentoManual::Indentado(DocumentoManual::ComApostrofos(DocumentoManual::IdAntesDaVersao(compacto)))},
        {"XML declaration", declaracao + compacto},
        {"byte-order mark and declaration", QChar(0xFEFF) + declaracao + QStringLiteral("\r\n") + compacto},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A variant has to remain a valid note. If a helper damaged the text while rewriting it,
        // the test stops here instead of reporting a false difference in the reader.
        ASSERT_EQ(semEsquema(c.texto), QString());
        TNFe n;
        n.SetXMLString(c.texto);
        // DiferencasModelo returns a list of differences. Joined into one text and compared with
        // an empty string, it makes a failing test print which fields differ.
        EXPECT_EQ(DiferencasModelo(esperado, n).join(u'\n'), QString());
    }
    // Guards the test itself. If Indentado stopped adding line breaks, the indented variants would
    // read alike without proving anything, so the break and the four blanks before <ide> are
    // looked for.
    ASSERT_TRUE(DocumentoManual::Indentado(compacto).contains(QStringLiteral("\r\n    <ide>")));
}

TEST_F(NFeR, FileBytesInUtf8WithMarkAndInCp1252ReadAlike)
{
    // A character reference is plain ASCII and has the same bytes in both encodings. Written as a
    // real letter, Ã becomes the two bytes C3 83 in UTF-8 and the single byte C3 in cp1252, so
    // this field depends on the decoding.
    const QString texto = Documento().replace(QStringLiteral("FESTA DO JO&#195;O"), QStringLiteral("FESTA DO JOÃO"));
    TNFe utf8;
    // The three bytes EF BB BF are the UTF-8 mark. The cp1252 bytes below come without one, and
    // both go in as raw bytes, so the reader has to settle the encoding by itself.
    utf8.SetXMLString(QByteArray("\xEF\xBB\xBF") + texto.toUtf8());
    TNFe cp1252;
    cp1252.SetXMLString(QStringToCp1252(texto));
    EXPECT_EQ(utf8.InfAdic.infCpl, QStringLiteral("FESTA DO JOÃO"));
    EXPECT_EQ(DiferencasModelo(utf8, cp1252).join(u'\n'), QString());
}

TEST_F(NFeR, CharactersOutsideCp1252ComeThroughBeforeAndAfterTheItems)
{
    // The snowman (U+2603) and Ā (U+0100) have no place in cp1252, so passing the text through
    // that code page anywhere would lose them. The three replacements put them ahead of the items,
    // inside an item and after the items, because a loss could happen in one stretch of the
    // reading and not in another.
    const QString fora = QStringLiteral("FESTA ☃ Ā");
    QString xml = Documento(DocumentoManual::ItemSimples());
    xml.replace(QStringLiteral("FESTA DO JO&#195;O"), fora);
    xml.replace(QStringLiteral("BRIGADEIRO"), fora);
    xml.replace(QStringLiteral("MARIA DA SILVA"), fora);
    TNFe n;
    n.SetXMLString(xml);
    EXPECT_EQ(n.Dest.xNome, fora);
    EXPECT_EQ(n.Det.Items(0).Prod.xProd, fora);
    EXPECT_EQ(n.InfAdic.infCpl, fora);
}

TEST_F(NFeR, SimplesNacionalItemKeepsItsCsosn)
{
    const QString xml = Documento(DocumentoManual::ItemSimples());
    ASSERT_EQ(semEsquema(xml), QString());
    TNFe n;
    n.SetXMLString(xml);
    ASSERT_EQ(n.Det.Count(), 1);
    EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.CSOSN, csosn102);
    EXPECT_EQ(n.Det.Items(0).Prod.vProd, Money(9));
}

// ==== The ICMS code adjustment and the codes read as numbers

TEST_F(NFeR, IcmsCodeAdjustmentByGroup)
{
    struct Caso {
        const char* grupo;
        const char* cst;
        TfisCSTIcms esperado;
    };
    // The rows come in contrasts: "10" gives cstPart10 inside ICMSPart but cst10 inside ICMS10,
    // and "41" gives cstRep41 inside ICMSST but cst41 inside ICMS41. A reader that looked at the
    // digits alone would fail the first four rows.
    const Caso casos[] = {
        {"ICMSPart", "10", cstPart10}, {"ICMSPart", "90", cstPart90}, {"ICMSST", "41", cstRep41},
        {"ICMSST", "60", cstRep60},    {"ICMS41", "41", cst41},       {"ICMS60", "60", cst60},
        {"ICMS10", "10", cst10},       {"ICMS90", "90", cst90},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.grupo) + " " + c.cst);
        // The item is cut down to what the code lookup needs and is not put through the schema. %1
        // stands in both the opening and the closing tag, and arg fills each occurrence, so the
        // element stays balanced.
        const QString item = QStringLiteral("<det nItem=\"1\"><prod><cProd>X</cProd></prod><imposto><ICMS><%1><orig>0</orig>"
                                            "<CST>%2</CST></%1></ICMS></imposto></det>")
                                 .arg(QLatin1String(c.grupo), QLatin1String(c.cst));
        TNFe n;
        n.SetXMLString(Documento(item));
        ASSERT_EQ(n.Det.Count(), 1);
        EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.CST, c.esperado);
    }
}

TEST_F(NFeR, IpiDefaultCodeFollowsTheDirectionOfTheNote)
{
    struct Caso {
        const char* tpNF;
        const char* ipi;
        TfisCstIpi esperado;
    };
    // In the first two rows the IPI group has no CST, and the direction decides: tpNF 1 (outgoing)
    // gives ipi03 and tpNF 0 (incoming) gives ipi53. In the last two a CST is present, once inside
    // IPITrib and once inside IPINT, and it wins over the default.
    const Caso casos[] = {
        {"1", "<IPI><cEnq>999</cEnq></IPI>", ipi03},
        {"0", "<IPI><cEnq>999</cEnq></IPI>", ipi53},
        {"1", "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>10.00</vBC><pIPI>5.0000</pIPI><vIPI>0.50</vIPI></IPITrib></IPI>", ipi50},
        {"0", "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>", ipi52},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tpNF) + c.ipi);
        const QString item = QStringLiteral("<det nItem=\"1\"><prod><cProd>X</cProd></prod><imposto><ICMS><ICMS00><orig>0</orig>"
                                            "<CST>00</CST></ICMS00></ICMS>%1</imposto></det>")
                                 .arg(QLatin1String(c.ipi));
        QString xml = Documento(item);
        // The hand-written note is an outgoing one, so the "0" rows need this replacement.
        // QString::replace says nothing when it finds no match, but those rows would then get the
        // outgoing default and fail.
        xml.replace(QStringLiteral("<tpNF>1</tpNF>"), QStringLiteral("<tpNF>%1</tpNF>").arg(QLatin1String(c.tpNF)));
        TNFe n;
        n.SetXMLString(xml);
        ASSERT_EQ(n.Det.Count(), 1);
        EXPECT_EQ(n.Det.Items(0).Imposto.IPI.CST, c.esperado);
        EXPECT_EQ(n.Det.Items(0).Imposto.IPI.cEnq, QStringLiteral("999"));
    }
    // Without an IPI group the item's IPI keeps what a new item has.
    TNFe n;
    n.SetXMLString(Documento(DocumentoManual::ItemSimples()));
    // The expected value is taken from a newly built TIPI and not written out as a code, so this
    // check follows the type's own default if that changes.
    EXPECT_EQ(n.Det.Items(0).Imposto.IPI.CST, TIPI().CST);
}

TEST_F(NFeR, ItemGroupsWithCodesReadAsNumbersAndFuel)
{
    // This item is meant for the reader and is not checked against the schema. It has a comma as
    // the decimal separator in qCom and a state in small letters, which show that 3,5000 reads as
    // 3.5 and that "sp" is kept as written. Several groups come twice, to catch a reading that
    // stops at the first.
    const QString item = QStringLiteral(
        "<det nItem=\"1\"><prod><cProd>GAS</cProd><CFOP>5656</CFOP><qCom>3,5000</qCom><vUnCom>5.4321</vUnCom>"
        "<NVE>AA0001</NVE><NVE>BB0002</NVE>"
        "<DI><nDI>1234567890</nDI><dDI>2018-03-01</dDI><xLocDesemb>SANTOS</xLocDesemb><UFDesemb>SP</UFDesemb>"
        "<dDesemb>2018-03-02</dDesemb><tpViaTransp>01</tpViaTransp><vAFRMM>12.34</vAFRMM><tpIntermedio>02</tpIntermedio>"
        "<CPF>52998224725</CPF><cExportador>EXP1</cExportador>"
        "<adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic><cFabricante>FAB</cFabricante></adi>"
        "<adi><nAdicao>3</nAdicao><nSeqAdic>4</nSeqAdic><cFabricante>FAB2</cFabricante><vDescDI>1.50</vDescDI></adi></DI>"
        "<detExport><nDraw>20180000001</nDraw></detExport>"
        "<detExport><nDraw>20180000002</nDraw><exportInd><nRE>123456789012</nRE><chNFe>%1</chNFe>"
        "<qExport>4.0000</qExport></exportInd></detExport>"
        "<rastro><nLote>L1</nLote><qLote>1.000</qLote><dFab>2018-01-01</dFab><dVal>2018-12-31</dVal></rastro>"
        "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.0000</pGLP><UFCons>sp</UFCons>"
        "<CIDE><qBCProd>1.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCIDE>0.10</vCIDE></CIDE>"
        "<encerrante><nBico>1</nBico><nTanque>2</nTanque><vEncIni>100.000</vEncIni><vEncFin>103.500</vEncFin></encerrante>"
        "<ICMSCons><vBCICMSSTCons>1.00</vBCICMSSTCons><vICMSSTCons>0.18</vICMSSTCons><UFcons>RJ</UFcons></ICMSCons>"
        "</comb></prod>"
        "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST></ICMS00></ICMS></imposto>"
        "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>1.23</vIPIDevol></IPI></impostoDevol></det>")
                             .arg(DocumentoManual::Chave());
    TNFe n;
    n.SetXMLString(Documento(item));
    ASSERT_EQ(n.Det.Count(), 1);
    const TDetCollectionItem& d = n.Det.Items(0);
    const TProd& p = d.Prod;
    EXPECT_EQ(p.qCom, Money::fromSqlText(QStringLiteral("3.5")));
    // An exact comparison of floating-point numbers: it holds as long as the reader turns the text
    // 5.4321 into the same nearest double that the compiler makes of the literal.
    EXPECT_EQ(p.vUnCom, 5.4321);
    // No indTot: looked up as "0".
    EXPECT_EQ(p.IndTot, itNaoSomaTotalNFe);
    ASSERT_EQ(p.NVE.Count(), 2);
    EXPECT_EQ(p.NVE.Items(1).NVE, QStringLiteral("BB0002"));
    ASSERT_EQ(p.DI.Count(), 1);
    const TDICollectionItem& di = p.DI.Items(0);
    EXPECT_EQ(di.nDi, QStringLiteral("1234567890"));
    EXPECT_EQ(di.dDi, EncodeDate(2018, 3, 1));
    EXPECT_EQ(di.tpViaTransp, tvMaritima);
    EXPECT_EQ(di.tpIntermedio, tiContaOrdem);
    // The text has a CPF tag here, yet the value lands in the field called CNPJ: that field takes
    // either kind of document number.
    EXPECT_EQ(di.CNPJ, DocumentoBase::CPFDestinatario);
    EXPECT_EQ(di.vAFRMM, Money::fromSqlText(QStringLiteral("12.34")));
    ASSERT_EQ(di.adi.Count(), 2);
    EXPECT_EQ(di.adi.Items(1).nAdicao, 3);
    EXPECT_EQ(di.adi.Items(1).nSeqAdi, 4);
    EXPECT_EQ(di.adi.Items(1).vDescDI, Money::fromSqlText(QStringLiteral("1.5")));
    ASSERT_EQ(p.detExport.Count(), 2);
    EXPECT_EQ(p.detExport.Items(0).nDraw, QStringLiteral("20180000001"));
    // The first detExport has no exportInd inside. Its fields must come out empty and zero, and
    // must not pick up the number and quantity of the second detExport, which follows it in the
    // text.
    EXPECT_EQ(p.detExport.Items(0).nRE, QString());
    EXPECT_EQ(p.detExport.Items(0).qExport, Money());
    EXPECT_EQ(p.detExport.Items(1).nRE, QStringLiteral("123456789012"));
    EXPECT_EQ(p.detExport.Items(1).qExport, Money(4));
    ASSERT_EQ(p.rastro.Count(), 1);
    EXPECT_EQ(p.rastro.Items(0).dVal, EncodeDate(2018, 12, 31));
    EXPECT_EQ(p.comb.cProdANP, 210203001);
    EXPECT_EQ(p.comb.UFcons, QStringLiteral("sp"));
    // The fuel's consumer state: ICMSCons's own replaces the first.
    EXPECT_EQ(p.comb.ICMSCons.UFcons, QStringLiteral("RJ"));
    EXPECT_EQ(p.comb.ICMSCons.vICMSSTCons, Money::fromSqlText(QStringLiteral("0.18")));
    EXPECT_EQ(p.comb.CIDE.vCIDE, Money::fromSqlText(QStringLiteral("0.1")));
    EXPECT_EQ(p.comb.encerrante.nTanque, 2);
    EXPECT_EQ(p.comb.encerrante.vEncFin, Money::fromSqlText(QStringLiteral("103.5")));
    // The returned percentage and IPI stand in impostoDevol, beside imposto and not inside it, and
    // the model keeps them on the item itself.
    EXPECT_EQ(d.pDevol, Money(50));
    EXPECT_EQ(d.vIPIDevol, Money::fromSqlText(QStringLiteral("1.23")));

    // Without ICMSCons both states come from the fuel's UFCons.
    QString semCons = Documento(item);
    // The dot of this expression does not match a line break, so the pattern works because the
    // note is one long line. On an indented note it would find nothing and the group would stay.
    // The same holds for the patterns that remove <dest> and <total> further down.
    semCons.replace(QRegularExpression(QStringLiteral("<ICMSCons>.*</ICMSCons>")), QString());
    TNFe m;
    m.SetXMLString(semCons);
    EXPECT_EQ(m.Det.Items(0).Prod.comb.ICMSCons.UFcons, QStringLiteral("sp"));
}

TEST_F(NFeR, AmountsComeExactlyFromTheirDecimalText)
{
    // 0.1 + 0.2 style values that a binary float would not hold.
    const QString item = QStringLiteral("<det nItem=\"1\"><prod><cProd>X</cProd><vProd>1234567890.1234</vProd>"
                                        "<vDesc>0.30</vDesc></prod></det>");
    TNFe n;
    n.SetXMLString(Documento(item));
    // Asking for four decimals shows each digit of the amount, so rounding to two places on the
    // way in would be seen. The discount below checks the other side: 0.30 and 0.3 are the same
    // amount, since trailing zeros do not count.
    EXPECT_EQ(n.Det.Items(0).Prod.vProd.toSqlText(4), QStringLiteral("1234567890.1234"));
    EXPECT_EQ(n.Det.Items(0).Prod.vDesc, Money::fromSqlText(QStringLiteral("0.3")));
}

// ==== Layout versions

TEST_F(NFeR, Layout310ReadsPagGroupsAsPaymentLines)
{
    QString xml = Documento(DocumentoManual::ItemSimples());
    xml.replace(QStringLiteral("versao=\"4.00\""), QStringLiteral("versao=\"3.10\""));
    // In 4.00 one pag group holds the payment lines as detPag; in 3.10 each pag group is itself a
    // line. The two lines here, 5.00 and 5.16, add up to the note's 10.16. If the text to be
    // replaced were not found, the count of two below would fail.
    xml.replace(QStringLiteral("<pag><detPag><tPag>01</tPag><vPag>20.00</vPag></detPag><vTroco>9.84</vTroco></pag>"),
                QStringLiteral("<pag><tPag>03</tPag><vPag>5.00</vPag><card><CNPJ>11222333000181</CNPJ><tBand>01</tBand>"
                               "<cAut>A1</cAut></card></pag><pag><tPag>01</tPag><vPag>5.16</vPag></pag>"));
    xml.replace(QStringLiteral("<email>"), QStringLiteral("<IM>12345</IM><email>"));
    TNFe n;
    // A value set beforehand shows that the field is not touched. Checking for zero could not tell
    // a field that was skipped from one that was read as zero.
    n.pag.vTroco = Money(1);
    n.SetXMLString(xml);
    EXPECT_EQ(n.infNFe.Versao(), 3.10);
    EXPECT_EQ(n.Ide.dEmi, EncodeDateTime(2018, 3, 25, 13, 5, 9));
    EXPECT_EQ(n.Dest.IM, QStringLiteral("12345"));
    ASSERT_EQ(n.pag.Count(), 2);
    EXPECT_EQ(n.pag.Items(0).tPag, fpCartaoCredito);
    EXPECT_EQ(n.pag.Items(0).tBand, bcVisa);
    EXPECT_EQ(n.pag.Items(0).cAut, QStringLiteral("A1"));
    EXPECT_EQ(n.pag.Items(1).vPag, Money::fromSqlText(QStringLiteral("5.16")));
    // No vTroco below 4.00.
    EXPECT_EQ(n.pag.vTroco, Money(1));
}

TEST_F(NFeR, Layout200ReadsSeparateDatesAndNoPayment)
{
    QString xml = Documento(DocumentoManual::ItemSimples());
    xml.replace(QStringLiteral("versao=\"4.00\""), QStringLiteral("versao=\"2.00\""));
    // The new dates, the 24th and the 26th, differ from the 25th used in the 4.00 head. The
    // expected values can therefore come from dEmi and dSaiEnt alone, with the exit time in a
    // field of its own.
    xml.replace(QStringLiteral("<dhEmi>2018-03-25T13:05:09-03:00</dhEmi><dhSaiEnt>2018-03-25T14:00:00-03:00</dhSaiEnt>"),
                QStringLiteral("<dEmi>2018-03-24</dEmi><dSaiEnt>2018-03-26</dSaiEnt><hSaiEnt>08:30:00</hSaiEnt>"));
    xml.replace(QStringLiteral("<email>"), QStringLiteral("<IM>12345</IM><email>"));
    TNFe n;
    // A payment line and a presence code are put in before the reading. The text still holds a pag
    // group and indPres, so finding the cheque and pcNao afterwards shows that both were passed
    // over, not that they were absent.
    n.pag.Add().tPag = fpCheque;
    n.Ide.indPres = pcNao;
    n.SetXMLString(xml);
    EXPECT_EQ(n.infNFe.Versao(), 2.0);
    EXPECT_EQ(n.Ide.dEmi, EncodeDate(2018, 3, 24));
    EXPECT_EQ(n.Ide.dSaiEnt, EncodeDate(2018, 3, 26));
    EXPECT_EQ(n.Ide.hSaiEnt, EncodeTime(8, 30, 0));
    // What only layout 3 has is not read.
    EXPECT_EQ(n.Ide.indPres, pcNao);
    EXPECT_EQ(n.Dest.IM, QString());
    EXPECT_EQ(n.Dest.indIEDest, inContribuinte);
    ASSERT_EQ(n.pag.Count(), 1);
    EXPECT_EQ(n.pag.Items(0).tPag, fpCheque);
    // The items' version-bound fields are read from 4.00 only.
    EXPECT_EQ(n.Det.Items(0).Prod.indEscala, ieNenhum);
}

// ==== Groups: defaults, references, what a reading keeps

TEST_F(NFeR, DefaultsOnReading)
{
    QString xml = Documento(DocumentoManual::ItemSimples());
    xml.replace(QStringLiteral("<cNF>12345678</cNF>"), QStringLiteral("<cNF>00000000</cNF>"));
    xml.replace(QStringLiteral("<cPais>1058</cPais><xPais>BRASIL</xPais>"), QString());
    TNFe n;
    // Another country is set first, so the test can tell a default that is written from an old
    // value that is left alone: with the country tags missing, 1600 and CHINA must give way to
    // 1058 and BRASIL.
    n.Emit.EnderEmit.cPais = 1600;
    n.Emit.EnderEmit.xPais = QStringLiteral("CHINA");
    n.SetXMLString(xml);
    // A random code of zero is not stored as 0: the text 00000000 comes back as -2. Code that uses
    // cNF after a reading has to expect this negative value.
    EXPECT_EQ(n.Ide.cNF, -2);
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
}

TEST_F(NFeR, WithoutDestTheRecipientIsANonContributorAndKeepsTheRest)
{
    QString xml = Documento(DocumentoManual::ItemSimples());
    xml.remove(QRegularExpression(QStringLiteral("<dest>.*</dest>")));
    TNFe n;
    // The two fields set here end differently. The contributor indicator is overwritten when the
    // group is missing, while the name stays, so reading into a used note can leave the former
    // recipient's data in place.
    n.Dest.xNome = QStringLiteral("ANTERIOR");
    n.Dest.indIEDest = inContribuinte;
    n.SetXMLString(xml);
    EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(n.Dest.xNome, QStringLiteral("ANTERIOR"));
}

TEST_F(NFeR, ReferencedDocumentsByKind)
{
    const QString refs = QStringLiteral(
        "<NFref><refNFe>%1</refNFe></NFref>"
        "<NFref><refNF><cUF>35</cUF><AAMM>1801</AAMM><CNPJ>11222333000181</CNPJ><mod>01</mod><serie>2</serie>"
        "<nNF>77</nNF></refNF></NFref>"
        "<NFref><refNFP><cUF>35</cUF><AAMM>1712</AAMM><CPF>52998224725</CPF><IE>ISENTO</IE><mod>04</mod>"
        "<serie>0</serie><nNF>5</nNF></refNFP></NFref>"
        "<NFref><refCTe>%1</refCTe></NFref>"
        "<NFref><refECF><mod>2D</mod><nECF>12</nECF><nCOO>345</nCOO></refECF></NFref>")
                             .arg(DocumentoManual::Chave());
    QString xml = Documento(DocumentoManual::ItemSimples());
    // The references go in as the last children of ide, which is where the layout's sequence has
    // them. The schema check on the next line depends on that order.
    xml.replace(QStringLiteral("</ide>"), refs + QStringLiteral("</ide>"));
    ASSERT_EQ(semEsquema(xml), QString());
    TNFe n;
    // An old reference is put in first. The count of five below, and not six, shows that the
    // reading empties the list before filling it.
    n.Ide.NFref.Add().refNFe = QStringLiteral("ANTIGA");
    n.SetXMLString(xml);
    ASSERT_EQ(n.Ide.NFref.Count(), 5);
    const TNFrefCollection& r = n.Ide.NFref;
    EXPECT_EQ(r.Items(0).refNFe, DocumentoManual::Chave());
    EXPECT_EQ(r.Items(1).RefNF.modelo, 1);
    EXPECT_EQ(r.Items(1).RefNF.nNF, 77);
    EXPECT_EQ(r.Items(1).RefNF.AAMM, QStringLiteral("1801"));
    // Each entry carries the fields of the other kinds as well. For an entry that is not an ECF
    // reference, the ECF model must be the empty value, since callers can tell the kind by it.
    EXPECT_EQ(r.Items(1).RefECF.modelo, ECFModRefVazio);
    // The model is text here but a number in RefNF above. Both lose the leading zero: "04" becomes
    // "4" and "01" becomes 1.
    EXPECT_EQ(r.Items(2).RefNFP.modelo, QStringLiteral("4"));
    EXPECT_EQ(r.Items(2).RefNFP.CNPJCPF, DocumentoBase::CPFDestinatario);
    EXPECT_EQ(r.Items(2).RefNFP.IE, QStringLiteral("ISENTO"));
    EXPECT_EQ(r.Items(3).refCTe, DocumentoManual::Chave());
    EXPECT_EQ(r.Items(4).RefECF.modelo, ECFModRef2D);
    EXPECT_EQ(r.Items(4).RefECF.nCOO, QStringLiteral("345"));
}

TEST_F(NFeR, TransportIsKeptWithoutTranspAndReplacedWithIt)
{
    QString semTransp = Documento(DocumentoManual::ItemSimples());
    semTransp.remove(QStringLiteral("<transp><modFrete>9</modFrete></transp>"));
    TNFe n;
    preencheAnterior(n);
    n.SetXMLString(semTransp);
    // With no transp group nothing of the old transport is cleared: the freight mode, the volume
    // and the trailer are still those of preencheAnterior.
    EXPECT_EQ(n.Transp.modFrete, mfContaDestinatario);
    EXPECT_EQ(n.Transp.Vol.Count(), 1);
    EXPECT_EQ(n.Transp.Reboque.Count(), 1);

    QString comTransp = Documento(DocumentoManual::ItemSimples());
    comTransp.replace(QStringLiteral("<transp><modFrete>9</modFrete></transp>"),
                      QStringLiteral("<transp><modFrete>1</modFrete><retTransp><vServ>10.00</vServ><vBCRet>10.00</vBCRet>"
                                     "<pICMSRet>12.0000</pICMSRet><vICMSRet>1.20</vICMSRet><CFOP>5353</CFOP>"
                                     "<cMunFG>3550308</cMunFG></retTransp><vol><qVol>2</qVol><esp>CAIXA</esp>"
                                     "<pesoL>1.500</pesoL><lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre>"
                                     "</lacres></vol><vol><qVol>1</qVol></vol></transp>"));
    ASSERT_EQ(semEsquema(comTransp), QString());
    TNFe m;
    preencheAnterior(m);
    m.SetXMLString(comTransp);
    EXPECT_EQ(m.Transp.modFrete, mfContaDestinatario);
    // With a transp group the lists start again. The old trailer goes although the text names
    // none, and the volumes are the two of the text, not three. The carrier's fields, checked
    // last, are not cleared in this way.
    EXPECT_EQ(m.Transp.Reboque.Count(), 0);
    ASSERT_EQ(m.Transp.Vol.Count(), 2);
    EXPECT_EQ(m.Transp.Vol.Items(0).qVol, 2);
    EXPECT_EQ(m.Transp.Vol.Items(0).pesoL, Money::fromSqlText(QStringLiteral("1.5")));
    ASSERT_EQ(m.Transp.Vol.Items(0).Lacres.Count(), 2);
    EXPECT_EQ(m.Transp.Vol.Items(0).Lacres.Items(1).nLacre, QStringLiteral("L2"));
    EXPECT_EQ(m.Transp.Vol.Items(1).Lacres.Count(), 0);
    EXPECT_EQ(m.Transp.retTransp.cMunFG, 3550308);
    EXPECT_EQ(m.Transp.retTransp.CFOP, QStringLiteral("5353"));
    // The carrier group is absent: its old values stay.
    EXPECT_EQ(m.Transp.Transporta.xNome, QStringLiteral("TRANSPORTES ANTIGOS"));
}

TEST_F(NFeR, ReadingTwiceGivesWhatReadingOnceGives)
{
    const QString xml = Documento();
    TNFe uma;
    uma.SetXMLString(xml);
    TNFe duas;
    duas.SetXMLString(xml);
    // The second reading goes into a note that is already full. Lists that were added to instead
    // of replaced would show four items and four observations here.
    duas.SetXMLString(xml);
    EXPECT_EQ(DiferencasModelo(uma, duas).join(u'\n'), QString());
    EXPECT_EQ(duas.Det.Count(), 2);
    EXPECT_EQ(duas.InfAdic.obsCont.Count(), 2);
}

TEST_F(NFeR, WithoutTotalTheNoteHasNoItemsAndTheRestIsRead)
{
    QString xml = Documento();
    xml.remove(QRegularExpression(QStringLiteral("<total>.*</total>")));
    TNFe n;
    // One item is put in beforehand and the text still holds two, yet the note must end with none:
    // without the total group the old items are dropped and those of the text are not read. The
    // payment and the observations, which come later in the text, are read all the same.
    DocumentoBase::AdicionaItem(n);
    n.SetXMLString(xml);
    EXPECT_EQ(n.Det.Count(), 0);
    EXPECT_EQ(n.pag.Count(), 1);
    EXPECT_EQ(n.InfAdic.obsCont.Count(), 2);
}

TEST_F(NFeR, BillingAndLaterGroups)
{
    QString xml = Documento(DocumentoManual::ItemSimples());
    // The new groups are placed where the layout's sequence wants them, billing straight after
    // transport. The two instalments of 5.08 make up the 10.16 of the invoice.
    xml.replace(QStringLiteral("</transp>"),
                QStringLiteral("</transp><cobr><fat><nFat>F1</nFat><vOrig>10.16</vOrig><vDesc>0.00</vDesc><vLiq>10.16</vLiq>"
                               "</fat><dup><nDup>001</nDup><dVenc>2018-04-25</dVenc><vDup>5.08</vDup></dup>"
                               "<dup><nDup>002</nDup><dVenc>2018-05-25</dVenc><vDup>5.08</vDup></dup></cobr>"));
    xml.replace(QStringLiteral("</infAdic>"),
                QStringLiteral("<procRef><nProc>PROC1</nProc><indProc>0</indProc></procRef></infAdic>"
                               "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>SANTOS</xLocExporta></exporta>"
                               "<compra><xPed>P-77</xPed></compra>"
                               "<cana><safra>2017/2018</safra><ref>03/2018</ref>"
                               "<forDia dia=\"1\"><qtde>10.0000000000</qtde></forDia><forDia dia=\"2\"><qtde>2.5</qtde></forDia>"
                               "<qTotMes>12.5000000000</qTotMes><qTotAnt>100.0000000000</qTotAnt><qTotGer>112.5000000000</qTotGer>"
                               "<deduc><xDed>TAXA</xDed><vDed>1.00</vDed></deduc><vFor>50.00</vFor><vTotDed>1.00</vTotDed>"
                               "<vLiqFor>49.00</vLiqFor></cana>"));
    ASSERT_EQ(semEsquema(xml), QString());
    TNFe n;
    n.SetXMLString(xml);
    EXPECT_EQ(n.Cobr.Fat.nFat, QStringLiteral("F1"));
    ASSERT_EQ(n.Cobr.Dup.Count(), 2);
    EXPECT_EQ(n.Cobr.Dup.Items(1).dVenc, EncodeDate(2018, 5, 25));
    EXPECT_EQ(n.Cobr.Dup.Items(1).vDup, Money::fromSqlText(QStringLiteral("5.08")));
    ASSERT_EQ(n.InfAdic.procRef.Count(), 1);
    EXPECT_EQ(n.InfAdic.procRef.Items(0).nProc, QStringLiteral("PROC1"));
    EXPECT_EQ(n.exporta.xLocExporta, QStringLiteral("SANTOS"));
    EXPECT_EQ(n.compra.xPed, QStringLiteral("P-77"));
    ASSERT_EQ(n.cana.fordia.Count(), 2);
    EXPECT_EQ(n.cana.fordia.Items(1).dia, 2);
    EXPECT_EQ(n.cana.fordia.Items(1).qtde, Money::fromSqlText(QStringLiteral("2.5")));
    // The cane figures add up: 10 and 2.5 give 12.5 for the month, and with the earlier 100 the
    // total is 112.5. This total is a floating-point number, and 112.5 has an exact binary form,
    // so it can be compared directly.
    EXPECT_EQ(n.cana.qTotGer, 112.5);
    ASSERT_EQ(n.cana.deduc.Count(), 1);
    EXPECT_EQ(n.cana.vLiqFor, Money(49));
}

// ==== Failures

TEST_F(NFeR, RefusalsLeaveTheModelUntouched)
{
    const QString bom = Documento(DocumentoManual::ItemSimples());
    const QString chave = DocumentoManual::Chave();
    QString digitoErrado = bom;
    const QChar dv = chave.back();
    // The last of the key's 44 digits is its check digit. It is moved up by one, or from 9 to 0,
    // so it is certain to be wrong whatever key the helper builds: a 4 becomes a 5.
    const QString chaveErrada = chave.left(43) + QChar(dv == u'9' ? u'0' : QChar(dv.unicode() + 1));
    // The search text begins with Id=", so the Id alone changes. The copies of the key in the
    // signature and in the QR code remain right, which ties the refusal to the Id.
    digitoErrado.replace(QStringLiteral("Id=\"NFe") + chave, QStringLiteral("Id=\"NFe") + chaveErrada);
    QString curta = bom;
    curta.replace(QStringLiteral("Id=\"NFe") + chave, QStringLiteral("Id=\"NFe") + chave.left(43));

    struct Caso {
        const char* nome;
        QString texto;
        QString mensagem;  // the start of the message
    };
    const Caso casos[] = {
        {"malformed", bom.left(bom.size() - 3), QStringLiteral("XML inválido (linha 1, coluna ")},
        {"unclosed element", QStringLiteral("<NFe>\n<infNFe Id=\"NFe1\">\n</NFe>"), QStringLiteral("XML inválido (linha 3, coluna ")},
        {"DOCTYPE", QStringLiteral("<!DOCTYPE NFe [<!ENTITY x \"y\">]>") + bom, QStringLiteral("XML inválido (linha 1, coluna 1): ")},
        {"external entity", QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE NFe SYSTEM \"file:///etc/passwd\">\n") + bom,
         QStringLiteral("XML inválido (linha 2, coluna 1): ")},
        {"empty", QString(), QStringLiteral("XML inválido (linha ")},
        {"key with a wrong digit", digitoErrado, QStringLiteral("Chave de acesso inválida: NFe") + chaveErrada},
        {"key too short", curta, QStringLiteral("Chave de acesso inválida: NFe") + chave.left(43)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n;
        preencheAnterior(n);
        TNFe antes;
        // The copy is taken after the note has been filled and before the reading. The comparison
        // over the whole model at the end then shows that the text and the key are checked before
        // the first field is written.
        antes.Assign(n);
        const QString erro = erroAoLer(n, c.texto);
        EXPECT_TRUE(erro.startsWith(c.mensagem)) << erro.toStdString();
        EXPECT_EQ(DiferencasModelo(antes, n).join(u'\n'), QString());
    }
}

TEST_F(NFeR, HeadAttributesThatAreMissing)
{
    QString semId = Documento(DocumentoManual::ItemSimples());
    semId.replace(QRegularExpression(QStringLiteral(" Id=\"NFe[0-9]+\"")), QString());
    // The signature's URI is emptied as well, so the key cannot be picked up from there. The
    // assertion after it makes sure that no Id attribute is left in the text.
    semId.replace(QRegularExpression(QStringLiteral(" URI=\"#NFe[0-9]+\"")), QStringLiteral(" URI=\"\""));
    ASSERT_FALSE(semId.contains(QStringLiteral("Id=")));
    TNFe n;
    preencheAnterior(n);
    n.infNFe.ID = QStringLiteral("NFe123");
    TNFe antes;
    antes.Assign(n);
    EXPECT_EQ(erroAoLer(n, semId), QStringLiteral("Não encontrei o atributo: Id"));
    // This failure does leave a mark, unlike the refusals above: the old ID is cleared. Clearing
    // it in the copy too lets the comparison below show that it is the single change.
    EXPECT_EQ(n.infNFe.ID, QString());
    antes.infNFe.ID.clear();
    EXPECT_EQ(DiferencasModelo(antes, n).join(u'\n'), QString());

    QString semVersao = Documento(DocumentoManual::ItemSimples());
    semVersao.replace(QStringLiteral(" versao=\"4.00\""), QString());
    TNFe m;
    EXPECT_EQ(erroAoLer(m, semVersao), QStringLiteral("Não encontrei o atributo: versao"));
    // Id is read before versao, so it is already stored when the missing version stops the
    // reading. The note's number is still 0 because the ide group comes after both.
    EXPECT_EQ(m.infNFe.ID, QStringLiteral("NFe") + DocumentoManual::Chave());
    EXPECT_EQ(m.Ide.nNF, 0);
}

TEST_F(NFeR, ItemNumberThatIsNoIntegerStopsTheReadingAfterTheItemsBefore)
{
    struct Caso {
        const char* nome;
        QString segundo;
    };
    // The second row changes the quotes of one attribute in a note that otherwise has double
    // quotes, and that is refused. A note with apostrophes throughout reads well, as
    // PresentationVariantsReadAlike shows, so the quotes of the items have to agree with the rest
    // of the text.
    const Caso casos[] = {
        {"letters", DocumentoManual::ItemRetido().replace(QStringLiteral("nItem=\"9\""), QStringLiteral("nItem=\"X\""))},
        {"other quote", DocumentoManual::ItemRetido().replace(QStringLiteral("nItem=\"9\""), QStringLiteral("nItem='9'"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n;
        const QString erro = erroAoLer<EConvertError>(n, Documento(DocumentoManual::ItemParticao() + c.segundo));
        EXPECT_FALSE(erro.isEmpty());
        // The items go into the model one at a time, so the first is there when the second fails.
        // The totals are read after the items and are still zero. A caller that catches this error
        // holds a note read in part.
        EXPECT_EQ(n.Det.Count(), 1);
        EXPECT_EQ(n.Total.ICMSTot.vNF, Money());
    }
}

TEST_F(NFeR, AnItemNumberWithAZeroInFrontReadsItsItem)
{
    for (const char* numero : {"09", "009"}) {
        TNFe n;
        n.SetXMLString(Documento(DocumentoManual::ItemParticao() +
                                 DocumentoManual::ItemRetido().replace(QStringLiteral("nItem=\"9\""),
                                                                       QStringLiteral("nItem=\"%1\"").arg(QLatin1String(numero)))));
        TNFe esperado;
        esperado.SetXMLString(Documento(DocumentoManual::ItemParticao() + DocumentoManual::ItemRetido()));
        ASSERT_EQ(n.Det.Count(), 2) << numero;
        // Equality alone would also hold if both readings had found nothing, so the product code
        // must first be shown not to be empty.
        EXPECT_FALSE(n.Det.Items(1).Prod.cProd.isEmpty()) << numero;
        EXPECT_EQ(n.Det.Items(1).Prod.cProd, esperado.Det.Items(1).Prod.cProd) << numero;
        EXPECT_EQ(n.Det.Items(1).Prod.vProd, esperado.Det.Items(1).Prod.vProd) << numero;
        EXPECT_EQ(n.Det.Items(1).Imposto.ICMS.vICMS, esperado.Det.Items(1).Imposto.ICMS.vICMS) << numero;
    }
}

TEST_F(NFeR, ConversionErrorsOfDatesAndNumericAttributes)
{
    QString dataRuim = Documento(DocumentoManual::ItemSimples());
    // 30 February has the right form but is not a date. The time in the search text limits the
    // change to the issue date, as the exit date has another hour.
    dataRuim.replace(QStringLiteral("2018-03-25T13:05:09"), QStringLiteral("2018-02-30T13:05:09"));
    TNFe n;
    EXPECT_FALSE(erroAoLer<EConvertError>(n, dataRuim).isEmpty());

    QString retTransp = Documento(DocumentoManual::ItemSimples());
    // This retTransp has vServ alone. It lacks the fields that the earlier transport test
    // supplies, among them the whole number cMunFG, and the reading ends in a conversion error
    // where other groups accept missing fields.
    retTransp.replace(QStringLiteral("<modFrete>9</modFrete>"),
                      QStringLiteral("<modFrete>9</modFrete><retTransp><vServ>1.00</vServ></retTransp>"));
    TNFe m;
    EXPECT_FALSE(erroAoLer<EConvertError>(m, retTransp).isEmpty());
    // What was read before stays.
    EXPECT_EQ(m.Det.Count(), 1);
    EXPECT_EQ(m.Total.ICMSTot.vNF, Money::fromSqlText(QStringLiteral("10.16")));
}

TEST(XmlSeguro, AcceptsWellFormedTextAndRefusesTheRest)
{
    EXPECT_NO_THROW(VerificarXmlSeguro(QStringLiteral("<a b='1'>&#233;&amp;<![CDATA[<x>]]></a>")));
    // The text is already a QString, so the encoding named in the declaration must not matter: the
    // mark in front, the name ISO-8859-1 and a letter outside ASCII are accepted together.
    EXPECT_NO_THROW(VerificarXmlSeguro(QChar(0xFEFF) + QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>é</a>")));
    EXPECT_THROW(VerificarXmlSeguro(QStringLiteral("<a>&undefined;</a>")), EKorva);
    EXPECT_THROW(VerificarXmlSeguro(QStringLiteral("<a></b>")), EKorva);
    EXPECT_THROW(VerificarXmlSeguro(QStringLiteral("<a/><b/>")), EKorva);
}

// An element with many attributes costs the parser time quadratic in their number: such a
// text is refused before the parser sees it, with the place of the element.
TEST(XmlSeguro, AnElementWithMoreAttributesThanAnyDocumentHasIsRefused)
{
    // Builds an element with n attributes named a0, a1 and so on. The names must differ, because a
    // repeated attribute is not well formed and would be refused for that reason. Each value holds
    // an "=" too, so 256 attributes have 512 of these signs, and a check that merely counted them
    // would refuse the element.
    const auto elemento = [](int n) {
        QString e = QStringLiteral("<e");
        for (int i = 0; i < n; ++i)
            e += QStringLiteral(" a%1=\"=%1\"").arg(i);
        return e + QStringLiteral("/>");
    };
    // At the limit it passes; the "=" of values, comments, CDATA and processing instructions are
    // not attributes.
    const QString muitosIguais = QStringLiteral("<!-- ") + QString(400, QLatin1Char('=')) + QStringLiteral(" --><?p ") +
                                 QString(400, QLatin1Char('=')) + QStringLiteral("?><r><![CDATA[") +
                                 QString(400, QLatin1Char('=')) + QStringLiteral("]]>") + elemento(256) +
                                 QStringLiteral("<f v='") + QString(400, QLatin1Char('=')) + QStringLiteral("'/></r>");
    EXPECT_NO_THROW(VerificarXmlSeguro(muitosIguais));
    try {
        VerificarXmlSeguro(QStringLiteral("<r>\n  ") + elemento(257) + QStringLiteral("</r>"));
        ADD_FAILURE() << "accepted";
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), QStringLiteral("XML inválido (linha 2, coluna 3): elemento com mais de 256 atributos não é aceito"));
    }
    // Far above the limit the refusal comes before the parser would spend seconds on it.
    EXPECT_THROW(VerificarXmlSeguro(QStringLiteral("<r>") + elemento(160000) + QStringLiteral("</r>")), EKorva);
}

// The libxml2 blocks allocated while an instance lives and not freed before it goes.
class BlocosXmlVivos {
public:
    BlocosXmlVivos()
    {
        // The library's current functions are saved first, for the destructor to put back. The
        // order is the library's own: free, malloc, realloc, strdup, the same for xmlMemGet and
        // xmlMemSetup.
        xmlMemGet(&free_, &malloc_, &realloc_, &strdup_);
        // The set is shared by all instances, so each one starts by emptying it. Two instances
        // alive at the same time would spoil each other's count.
        vivos().clear();
        xmlMemSetup(libera, aloca, realoca, duplica);
    }
    ~BlocosXmlVivos() { xmlMemSetup(free_, malloc_, realloc_, strdup_); }
    std::size_t quantos() const { return vivos().size(); }

private:
    // libxml2 takes plain function pointers with no room for an object, so the functions below are
    // static and the set has to be static as well.
    static std::set<void*>& vivos()
    {
        static std::set<void*> v;
        return v;
    }
    static void* aloca(size_t n)
    {
        void* p = std::malloc(n);
        if (p) vivos().insert(p);
        return p;
    }
    static void libera(void* p)
    {
        // Erasing an address that is not in the set does nothing, so a block allocated before the
        // instance existed can be released here without changing the count. The same goes for a
        // null pointer.
        vivos().erase(p);
        std::free(p);
    }
    static void* realoca(void* p, size_t n)
    {
        void* q = std::realloc(p, n);
        // When realloc fails, the old block is still valid and still has to be freed, so its entry
        // stays in the set. When it succeeds, the entry moves to the new address, which may be the
        // same one; a null p simply adds an entry.
        if (q) {
            vivos().erase(p);
            vivos().insert(q);
        }
        return q;
    }
    static char* duplica(const char* s)
    {
        char* q = strdup(s);
        if (q) vivos().insert(q);
        return q;
    }
    xmlFreeFunc free_ = nullptr;
    xmlMallocFunc malloc_ = nullptr;
    xmlReallocFunc realloc_ = nullptr;
    xmlStrdupFunc strdup_ = nullptr;
};

TEST(XmlSeguro, ARefusedDocumentLeavesNothingOfTheParserBehind)
{
    const QString casos[] = {
        QStringLiteral("<!DOCTYPE a [<!ENTITY e \"x\">]><a/>"),
        QStringLiteral("<!DOCTYPE a [<!ENTITY e \"x\"><!ENTITY f \"&e;&e;\">]><a>&f;</a>"),
        QStringLiteral("<!DOCTYPE a SYSTEM \"a.dtd\"><a/>"),
        QStringLiteral("<a></b>"),
    };
    // Without this call, blocks that the library allocates once and keeps would be counted against
    // the first case. It has to run before the counting functions are in place.
    EXPECT_THROW(VerificarXmlSeguro(casos[0]), EKorva);  // the parser's own first-use set-up
    for (const QString& texto : casos) {
        SCOPED_TRACE(texto.toStdString());
        // A new instance for each case keeps the counts apart, and its end at the close of the
        // loop body gives the library its own functions back before the next case.
        BlocosXmlVivos blocos;
        EXPECT_THROW(VerificarXmlSeguro(texto), EKorva);
        // This must come before the count: the stored error holds copies of its texts, and these
        // would otherwise be taken for blocks the parser left behind.
        xmlResetLastError();  // the copy of the last error the library keeps for the thread
        EXPECT_EQ(blocos.quantos(), 0u);
    }
}

TEST(XmlSeguro, ATextAboveTheParsersLimitIsRefusedInThisProgramsWords)
{
    // "é" takes two bytes: the limit counts the UTF-8 bytes the parser would get.
    QString texto = QStringLiteral("<a>é") + QString(TamanhoMaximoXml - 9, QLatin1Char(' ')) + QStringLiteral("</a>");
    // The tags and the letter take 9 bytes: 3 for <a>, 2 for é and 4 for </a>. The blanks fill the
    // rest, so the text is exactly at the limit in bytes while it has one character fewer.
    ASSERT_EQ(texto.toUtf8().size(), TamanhoMaximoXml);
    EXPECT_NO_THROW(VerificarXmlSeguro(texto));
    // One more blank, placed just after <a>, gives 10,000,001 bytes but exactly 10,000,000
    // characters. A limit that counted characters would still let this text through.
    texto.insert(3, QLatin1Char(' '));
    try {
        VerificarXmlSeguro(texto);
        ADD_FAILURE() << "accepted";
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), QStringLiteral("XML inválido (linha 1, coluna 1): documento de 10.000.001 bytes excede o limite de 10.000.000 bytes"));
    }
}

}  // namespace test_nfer
