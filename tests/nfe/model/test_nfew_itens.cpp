// The items of the NF-e XML writer: the item loop and its limit, the product with its
// barcode, classification and price fields, the import declarations, export details and
// batches, the choice between goods and service items, and the groups of vehicles,
// medicines, weapons and fuel. "Today" is fixed in June 2018 for the reference checks. Every
// text written is parsed with libxml2.
#include <gtest/gtest.h>

#include <QDateTime>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "platform/Clock.h"
#include "platform/Documentos.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/QtPrinters.h"

namespace test_nfew_itens {

using DocumentoBase::Grupo;
using DocumentoBase::Lido;

// These texts have no final full stop, because alerta() adds it.
const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");
const QString NenhumValor = QStringLiteral("Nenhum valor informado");
const QString ProdutoHomologacao = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
// The path of open tags in alerts raised directly under prod of item 1. Alerts from a group inside
// it need the group's tag appended, such as <DI> or <comb>.
const QString NivelProd = QStringLiteral("<det nItem=\"1\"><prod>");
// PIS and COFINS of the base item: an NF-e always has them, here with CST 01 and zeros.
const QString PISCOFINSBase = QStringLiteral(
    "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"
    "<COFINS><COFINSAliq><CST>01</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSAliq></COFINS>");

// Gives the complete alert text, so one comparison covers level, ID, tag, description and message.
// The namespace keeps this function apart from others of the same name and parameters in the test
// program.
QString alerta(const QString& nivel, const char* id, const char* tag, const QString& descricao, const QString& mensagem)
{
    return QStringLiteral("TAG:%1 ID:%2/%3(%4) - %5.")
        .arg(nivel, QString::fromUtf8(id), QString::fromUtf8(tag), descricao, mensagem);
}

// The message for too many occurrences of a group. The limit is part of the text, so maximo(8) and
// maximo(990) also check which limit was applied.
QString maximo(int n)
{
    return QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1").arg(n);
}

// One document with one item and a writer bound to it. Tests change the model, call escreve() and
// look at the returned text and the alerts, often several times in a row. Each step then starts
// from the model the step before left behind.
class NFeWItens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Time zone and clock are shared beyond the test. The zone is saved and restored, and
        // TearDown replaces the fixed June date with a null QDateTime so that it does not reach
        // the tests that follow.
        fusoAntes.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzManual);
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        Clock::SetFixed(QDateTime(QDate(2018, 6, 15), QTime(10, 0)));
        DocumentoBase::PreencheComItem(nfe);
    }
    void TearDown() override
    {
        TimeZoneConf().Assign(fusoAntes);
        Clock::SetFixed(QDateTime());
    }

    // Returns a reference into the model, for item 1 of the list by default. The index is the
    // position in the list, counted from zero, and not the item's nItem.
    TProd& prod(int i = 0) { return nfe.Det.Items(i).Prod; }

    // Through the writer tests' one routine (a text written without alerts is one the schema
    // accepts); the text.
    QString escreve(DocumentoBase::Leiaute leiaute = DocumentoBase::Leiaute::Dentro)
    {
        // Keeps the outcome in ok and returns the text by value, so a caller's xml still holds the
        // old text after the next write. The alerts are returned by reference and change with each
        // write.
        ok = DocumentoBase::Escreve(w, leiaute);
        return w.Gerador.ArquivoFormatoXML;
    }
    const QStringList& alertas() const { return w.Gerador.ListaDeAlertas; }
    // The alerts of one field, by "ID/tag".
    QStringList alertasDe(const QString& idTag) const { return alertas().filter(QStringLiteral(" ID:") + idTag + u'('); }

    // nfe has to be declared before w, because members are built in this order and w is
    // initialized from nfe.
    TTimeZoneConf fusoAntes;
    TNFe nfe;
    TNFeW w{nfe};
    bool ok = false;
};

// ==== Item and product

TEST_F(NFeWItens, BaseItemWritesTheWholeDetWithoutAlerts)
{
    // The two optional texts sit at opposite ends of the item: vTotTrib opens imposto, and
    // infAdProd comes after it as the last element of det.
    nfe.Det.Items(0).infAdProd = QStringLiteral("Sabor chocolate");
    nfe.Det.Items(0).Imposto.vTotTrib = Money::fromSqlText(QStringLiteral("0.45"));
    const QString xml = escreve();
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
    // The complete det is compared, so an extra, missing or misplaced element fails here. The
    // quantities have four decimals, unit prices ten and the total two: 2.0000 at 1.5000000000
    // gives 3.00.
    EXPECT_EQ(Grupo(xml, QStringLiteral("det")),
              QStringLiteral("<det nItem=\"1\"><prod><cProd>BOLO1</cProd><cEAN>SEM GTIN</cEAN>"
                             "<xProd>BOLO DE ANIVERSARIO</xProd><NCM>19059090</NCM><CFOP>6102</CFOP><uCom>UN</uCom>"
                             "<qCom>2.0000</qCom><vUnCom>1.5000000000</vUnCom><vProd>3.00</vProd>"
                             "<cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib>"
                             "<vUnTrib>1.5000000000</vUnTrib><indTot>1</indTot></prod>"
                             "<imposto><vTotTrib>0.45</vTotTrib><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN>"
                             "</ICMSSN102></ICMS>")
                  + PISCOFINSBase + QStringLiteral("</imposto><infAdProd>Sabor chocolate</infAdProd></det>"));
    // Also checks that the first item follows the recipient directly, with no other group between
    // them.
    EXPECT_TRUE(xml.contains(QStringLiteral("</dest><det nItem=\"1\">")));
}

TEST_F(NFeWItens, HomologationDescriptionOnlyOnItemOneOfAnNFCe)
{
    // A second item is needed to show that the replacement touches one description and leaves the
    // other alone.
    nfe.Ide.tpAmb = taHomologacao;
    DocumentoBase::AdicionaItem(nfe).Prod.xProd = QStringLiteral("SALGADINHOS");
    // NF-e in homologation: descriptions kept.
    QString xml = escreve();
    EXPECT_EQ(Lido(xml, "xProd"), QStringLiteral("BOLO DE ANIVERSARIO"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<xProd>SALGADINHOS</xProd>")));

    // The same document with the model number changed, so the replaced description comes from
    // being an NFC-e in homologation and from nothing else.
    nfe.Ide.modelo = 65;
    xml = escreve();
    EXPECT_EQ(Lido(xml, "xProd"), ProdutoHomologacao);
    EXPECT_TRUE(xml.contains(QStringLiteral("<xProd>SALGADINHOS</xProd>")));
    // It is the item numbered 1, wherever it stands.
    prod(0).nItem = 2;
    // The two numbers are swapped while the list order stays. BOLO1 is still written first, now as
    // nItem 2 with its own description, and BOLO2 takes the fixed text.
    prod(1).nItem = 1;
    xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("<det nItem=\"2\"><prod><cProd>BOLO1</cProd><cEAN>SEM GTIN</cEAN>"
                                            "<xProd>BOLO DE ANIVERSARIO</xProd>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<det nItem=\"1\"><prod><cProd>BOLO2</cProd><cEAN>SEM GTIN</cEAN><xProd>")
                             + ProdutoHomologacao));
    // In production the NFC-e keeps them too.
    nfe.Ide.tpAmb = taProducao;
    // The earlier writes replaced the description in the text but not in the model, so switching
    // the environment is enough to bring the original back.
    EXPECT_FALSE(escreve().contains(ProdutoHomologacao));
}

TEST_F(NFeWItens, BarcodesSemGtinEmptyValidAndWrongDigit)
{
    struct Caso {
        const char* cEAN;
        QString esperado;  // the element as written
        bool alerta;
    };
    // The check digit of 7891000315507 comes from weights 1 and 3 in turn: 22 + 3 x 17 = 73, and 7
    // more reach 80. The next row changes only that last digit to 8. An empty code gives an empty
    // element and no alert.
    const Caso casos[] = {
        {"SEM GTIN", QStringLiteral("<cEAN>SEM GTIN</cEAN>"), false},
        {"", QStringLiteral("<cEAN/>"), false},
        {"7891000315507", QStringLiteral("<cEAN>7891000315507</cEAN>"), false},
        {"7891000315508", QStringLiteral("<cEAN>7891000315508</cEAN>"), true},
    };
    for (const Caso& c : casos) {
        prod().cEAN = QString::fromUtf8(c.cEAN);
        prod().cEANTrib = QString::fromUtf8(c.cEAN);
        const QString xml = escreve();
        EXPECT_TRUE(xml.contains(c.esperado)) << c.cEAN;
        // The unit of taxation has the same form under a longer name. Replacing cEAN covers the
        // opening and closing tags as well as the empty form, which becomes <cEANTrib/>.
        EXPECT_TRUE(xml.contains(QString(c.esperado).replace(QStringLiteral("cEAN"), QStringLiteral("cEANTrib")))) << c.cEAN;
        // The message is taken from the GTIN check itself, so this test fixes where the alert
        // appears and not how the error is worded.
        const QString erro = ErroGTIN(QString::fromUtf8(c.cEAN));
        EXPECT_EQ(alertasDe(QStringLiteral("I03/cEAN")),
                  c.alerta ? QStringList{alerta(NivelProd, "I03", "cEAN", QStringLiteral("Código de Barra do Item"), erro)}
                           : QStringList())
            << c.cEAN;
        // The wrong digit is reported once for each of the two barcodes, while the elements are
        // still written with the code as given.
        EXPECT_EQ(alertasDe(QStringLiteral("I12/cEANTrib")).size(), c.alerta ? 1 : 0) << c.cEAN;
        EXPECT_EQ(ok, !c.alerta) << c.cEAN;
    }
}

TEST_F(NFeWItens, CestGatesAndBenefitCode)
{
    // The dots are dropped on writing, so 17.001.00 becomes 1700100. The scale indicator and the
    // maker depend on this code, while cBenef does not, as the next step shows.
    prod().CEST = QStringLiteral("17.001.00");
    prod().indEscala = ieRelevante;
    prod().CNPJFab = QStringLiteral("11222333000181");
    prod().cBenef = QStringLiteral("SP123456");
    prod().EXTIPI = QStringLiteral("01");
    QString xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("<NCM>19059090</NCM><CEST>1700100</CEST><indEscala>S</indEscala>"
                                            "<CNPJFab>11222333000181</CNPJFab><cBenef>SP123456</cBenef>"
                                            "<EXTIPI>01</EXTIPI><CFOP>")))
        << xml.toStdString();
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // No digit in CEST: neither the scale indicator nor the maker; the benefit code stays.
    prod().CEST = QStringLiteral(" . ");
    // A CEST with only blanks and a dot has no digits and counts as empty. indEscala and CNPJFab
    // are still filled in the model, so their absence follows from the CEST alone.
    xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("<NCM>19059090</NCM><cBenef>SP123456</cBenef><EXTIPI>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("indEscala")));
    EXPECT_FALSE(xml.contains(QStringLiteral("CNPJFab")));

    // Before 4.00: CEST alone, after NCM, optional; no 4.00 fields.
    nfe.infNFe.SetVersao(3.10);
    // The fields of 4.00 stay filled in the model, so it is the version that keeps them out of the
    // text.
    prod().CEST = QStringLiteral("17.001.00");
    xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("<NCM>19059090</NCM><CEST>1700100</CEST><EXTIPI>01</EXTIPI>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("cBenef")));
    prod().CEST.clear();
    // With the CEST cleared, 3.10 goes straight from NCM to EXTIPI and leaves no empty element
    // behind.
    EXPECT_TRUE(escreve().contains(QStringLiteral("<NCM>19059090</NCM><EXTIPI>")));
}

TEST_F(NFeWItens, UnitPricesFromTheirDecimalText)
{
    struct Caso {
        double versao;
        double preco;
        const char* escrito;
        // The default lets a row leave out the layout; only the negative price has to name it.
        DocumentoBase::Leiaute leiaute = DocumentoBase::Leiaute::Dentro;
    };
    // A double rarely holds such a decimal exactly, so rounding has to start from its decimal
    // text. There 1.23445 is an exact half at four decimals and becomes 1.2345, and 2.00005
    // becomes 2.0001. The negative price moves away from zero in the same way, to -1.0000000001.
    const Caso casos[] = {
        {4.00, 1.5, "1.5000000000"},
        {4.00, 0.1, "0.1000000000"},
        {4.00, 2.675, "2.6750000000"},
        {4.00, 1.00000000005, "1.0000000001"},    // half away from zero on the tenth decimal
        // A negative price is written without an alert, outside the layout.
        {4.00, -1.00000000005, "-1.0000000001", DocumentoBase::Leiaute::Fora},
        {1.10, 1.23445, "1.2345"},                 // four decimals before 2.00
        {1.10, 2.00005, "2.0001"},
    };
    for (const Caso& c : casos) {
        nfe.infNFe.SetVersao(c.versao);
        // Both prices get the same value, so the commercial and the taxable unit price are held to
        // the same rounding.
        prod().vUnCom = c.preco;
        prod().vUnTrib = c.preco;
        const QString xml = escreve(c.leiaute);
        EXPECT_EQ(Lido(xml, "vUnCom"), QLatin1String(c.escrito)) << c.versao << " " << c.preco;
        EXPECT_EQ(Lido(xml, "vUnTrib"), QLatin1String(c.escrito)) << c.versao << " " << c.preco;
    }
}

TEST_F(NFeWItens, OptionalValuesOrderAndPurchaseFields)
{
    TProd& p = prod();
    p.vFrete = Money(1);
    p.vSeg = Money(2);
    p.vDesc = Money::fromSqlText(QStringLiteral("0.5"));
    p.vOutro = Money(3);
    // Written as indTot 0, where the base item has 1. The element appears in both cases, between
    // the optional amounts and the purchase order fields.
    p.IndTot = itNaoSomaTotalNFe;
    p.xPed = QStringLiteral("PED-77");
    // Only the digits are written and the leading zeros are kept, so 00-0012 becomes 000012 and
    // not 12.
    p.nItemPed = QStringLiteral("00-0012");
    p.nFCI = QStringLiteral("B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    p.nRECOPI = QStringLiteral("12345678901234567837");
    const QString xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("<vUnTrib>1.5000000000</vUnTrib><vFrete>1.00</vFrete><vSeg>2.00</vSeg>"
                                            "<vDesc>0.50</vDesc><vOutro>3.00</vOutro><indTot>0</indTot>"
                                            "<xPed>PED-77</xPed><nItemPed>000012</nItemPed>"
                                            "<nFCI>B01F70AF-10BF-4B1F-848C-65FF57F616FE</nFCI>"
                                            "<nRECOPI>12345678901234567837</nRECOPI></prod>")))
        << xml.toStdString();
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // Differs from the accepted number only in its last digit, which is enough for the alert. The
    // other fields stay valid.
    p.nRECOPI = QStringLiteral("12345678901234567838");
    escreve();
    EXPECT_EQ(alertasDe(QStringLiteral("L109/nRECOPI")),
              QStringList{alerta(NivelProd, "L109", "nRECOPI", QStringLiteral("Número do RECOPI"), ConteudoInvalido)});
}

TEST_F(NFeWItens, NineNveCodesAreWrittenWithOneAlert)
{
    // The number is padded to four digits, which gives AA0001 to AA0009: nine codes, one more than
    // the limit.
    for (int i = 1; i <= 9; ++i)
        prod().NVE.Add().NVE = QStringLiteral("AA%1").arg(i, 4, 10, QLatin1Char('0'));
    const QString xml = escreve();
    // The limit raises an alert but cuts nothing off: all nine codes are written, in list order,
    // between NCM and CFOP.
    EXPECT_EQ(xml.count(QStringLiteral("<NVE>")), 9);
    EXPECT_TRUE(xml.contains(QStringLiteral("<NCM>19059090</NCM><NVE>AA0001</NVE><NVE>AA0002</NVE>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<NVE>AA0009</NVE><CFOP>")));
    // Going over the limit gives one alert for the whole list, not one for each code beyond it.
    EXPECT_EQ(alertas(), QStringList{alerta(NivelProd, "I05a", "NVE", QStringLiteral("Numero do item"), maximo(8))});

    // Eight are within the limit.
    prod().NVE.Delete(8);
    // Index 8 is the ninth code, as the list counts from zero. With eight left the same document
    // is written without alerts.
    escreve();
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
}

// ==== Import declarations, export details, batches

TEST_F(NFeWItens, ImportDeclarationWithAdditionsAndTransport)
{
    // The reference stays in use after the first write: the later steps change this same
    // declaration, so fields not mentioned again keep their values.
    TDICollectionItem& di = prod().DI.Add();
    di.nDi = QStringLiteral("181234567890");
    di.dDi = EncodeDate(2018, 3, 1);
    di.xLocDesemb = QStringLiteral("SANTOS");
    di.UFDesemb = QStringLiteral("SP");
    di.dDesemb = EncodeDate(2018, 3, 2);
    // By sea, written as 1, the AFRMM element is required: it appears as 0.00 although the test
    // sets no amount. The road case below is the counterpart.
    di.tpViaTransp = tvMaritima;
    di.tpIntermedio = tiContaPropria;
    di.cExportador = QStringLiteral("EXP01");
    // The addition goes inside DI, after the exporter. The model's nSeqAdi is written under the
    // tag nSeqAdic.
    TAdiCollectionItem& a = di.adi.Add();
    a.nAdicao = 1;
    a.nSeqAdi = 2;
    a.cFabricante = QStringLiteral("FAB01");
    a.vDescDI = Money::fromSqlText(QStringLiteral("1.5"));
    a.nDraw = QStringLiteral("181234564");

    QString xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("DI")),
              QStringLiteral("<DI><nDI>181234567890</nDI><dDI>2018-03-01</dDI><xLocDesemb>SANTOS</xLocDesemb>"
                             "<UFDesemb>SP</UFDesemb><dDesemb>2018-03-02</dDesemb><tpViaTransp>1</tpViaTransp>"
                             "<vAFRMM>0.00</vAFRMM><tpIntermedio>1</tpIntermedio><cExportador>EXP01</cExportador>"
                             "<adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic><cFabricante>FAB01</cFabricante>"
                             "<vDescDI>1.50</vDescDI><nDraw>181234564</nDraw></adi></DI>"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<indTot>1</indTot><DI>")));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // By road the AFRMM is left out; a third party's CNPJ and UF follow the form of import.
    di.tpViaTransp = tvRodoviaria;
    di.tpIntermedio = tiContaOrdem;
    di.CNPJ = QStringLiteral("33000167000101");
    di.UFTerceiro = QStringLiteral("RJ");
    xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("<tpViaTransp>7</tpViaTransp><tpIntermedio>2</tpIntermedio>"
                                            "<CNPJ>33000167000101</CNPJ><UFTerceiro>RJ</UFTerceiro><cExportador>")))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("vAFRMM")));

    // Before 3.00 none of the transport fields.
    nfe.infNFe.SetVersao(2.00);
    xml = escreve();
    // In 2.00 the exporter follows the clearance date directly. The form of import, the third
    // party's CNPJ and its UF are missing too, although all of them are still filled.
    EXPECT_TRUE(xml.contains(QStringLiteral("<dDesemb>2018-03-02</dDesemb><cExportador>EXP01</cExportador>")));
}

TEST_F(NFeWItens, ImportReferenceAlerts)
{
    // One declaration collects four separate errors: its number, two state codes that do not exist
    // and the drawback number. Each is looked up by its own ID, so one alert cannot hide another.
    TDICollectionItem& di = prod().DI.Add();
    di.nDi = QStringLiteral("1812345678");  // 10 digits: neither check accepts it
    di.dDi = EncodeDate(2018, 3, 1);
    di.xLocDesemb = QStringLiteral("SANTOS");
    di.UFDesemb = QStringLiteral("XX");
    di.dDesemb = EncodeDate(2018, 3, 2);
    di.tpViaTransp = tvAerea;
    di.UFTerceiro = QStringLiteral("ZZ");
    di.cExportador = QStringLiteral("EXP01");
    TAdiCollectionItem& a = di.adi.Add();
    a.nAdicao = 1;
    a.nSeqAdi = 1;
    a.cFabricante = QStringLiteral("FAB01");
    // One more in the last digit than the drawback number accepted in the declaration test above.
    a.nDraw = QStringLiteral("181234565");
    escreve();
    const QString nivelDI = NivelProd + QStringLiteral("<DI>");
    // Neither form of the number accepts it, yet one alert is expected, not one for each form
    // tried.
    EXPECT_EQ(alertasDe(QStringLiteral("I19/nDI")),
              QStringList{alerta(nivelDI, "I19", "nDI", QStringLiteral("Numero do Documento de Importação DI/DSI/DA"),
                                 ConteudoInvalido)});
    EXPECT_EQ(alertasDe(QStringLiteral("I22/UFDesemb")).size(), 1);
    EXPECT_EQ(alertasDe(QStringLiteral("I23e/UFTerceiro")).size(), 1);
    EXPECT_EQ(alertasDe(QStringLiteral("I29a/nDraw")).size(), 1);

    // A number that only the check-digit form accepts is good.
    di.nDi = QStringLiteral("218123456784");
    di.UFDesemb = QStringLiteral("SP");
    // The third party's UF and the drawback number are optional here: clearing them ends their
    // alerts, and the write succeeds without them.
    di.UFTerceiro.clear();
    a.nDraw.clear();
    escreve();
    EXPECT_TRUE(alertasDe(QStringLiteral("I19/nDI")).isEmpty());
    EXPECT_TRUE(alertasDe(QStringLiteral("I23e/UFTerceiro")).isEmpty());
    EXPECT_TRUE(alertasDe(QStringLiteral("I29a/nDraw")).isEmpty());
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
}

TEST_F(NFeWItens, ExportDetailsWithAndWithoutExportInd)
{
    // A detail with only a drawback number has no exportInd. The second one has only the indirect
    // export data, so the two cover each form on its own.
    prod().detExport.Add().nDraw = QStringLiteral("181234564");
    TdetExportCollectionItem& x = prod().detExport.Add();
    x.nRE = QStringLiteral("180000001001");
    // The key is stored with the prefix NFe and written as its 44 digits alone.
    x.chNFe = QStringLiteral("NFe35180311222333000181550010000001231123456787");
    x.qExport = Money(2);
    QString xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("<indTot>1</indTot><detExport><nDraw>181234564</nDraw></detExport>"
                                            "<detExport><exportInd><nRE>180000001001</nRE>"
                                            "<chNFe>35180311222333000181550010000001231123456787</chNFe>"
                                            "<qExport>2.0000</qExport></exportInd></detExport></prod>")))
        << xml.toStdString();
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // Each of the three values is spoiled separately: the drawback number is too short, the export
    // record begins with 16 instead of 18, and the key has 8 in place of its check digit 7.
    prod().detExport.Items(0).nDraw = QStringLiteral("123");
    x.nRE = QStringLiteral("160000001001");
    x.chNFe = QStringLiteral("35180311222333000181550010000001231123456788");
    escreve();
    // Filtered by message as well, so that a different alert on the same field would not change
    // the count. The other two fields are counted by ID alone.
    EXPECT_EQ(alertasDe(QStringLiteral("I51/nDraw")).filter(ConteudoInvalido).size(), 1);
    EXPECT_EQ(alertasDe(QStringLiteral("I53/nRE")).size(), 1);
    EXPECT_EQ(alertasDe(QStringLiteral("I54/chNFe")).size(), 1);
}

TEST_F(NFeWItens, BatchesFromLayout400Only)
{
    TrastroCollectionItem& r = prod().rastro.Add();
    r.nLote = QStringLiteral("L42");
    // Written with three decimals, 1.500, unlike the item's quantities, which have four.
    r.qLote = Money::fromSqlText(QStringLiteral("1.5"));
    r.dFab = EncodeDate(2018, 1, 2);
    r.dVal = EncodeDate(2019, 1, 2);
    r.cAgreg = QStringLiteral("AG1");
    QString xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("<indTot>1</indTot><rastro><nLote>L42</nLote><qLote>1.500</qLote>"
                                            "<dFab>2018-01-02</dFab><dVal>2019-01-02</dVal><cAgreg>AG1</cAgreg></rastro></prod>")));
    // The batch stays in the model, so the older version alone keeps the group out.
    nfe.infNFe.SetVersao(3.10);
    EXPECT_FALSE(escreve().contains(QStringLiteral("rastro")));
}

// ==== Goods or service, the loop's limit

TEST_F(NFeWItens, ServiceItemHasNeitherICMSNorII)
{
    TImposto& imp = nfe.Det.Items(0).Imposto;
    // In 4.00 the service code alone turns the item into a service. Everything else in the group
    // keeps the model's initial values, and the municipality 0 is padded to seven digits.
    imp.ISSQN.cListServ = QStringLiteral("14.01");
    QString xml = escreve();
    // ISSQN in place of ICMS, IPI and II (its municipality 0 is an alert of its own).
    EXPECT_EQ(Grupo(xml, QStringLiteral("imposto")),
              QStringLiteral("<imposto><ISSQN><vBC>0.00</vBC><vAliq>0.0000</vAliq><vISSQN>0.00</vISSQN><cMunFG>0000000</cMunFG>"
                             "<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>1</indIncentivo></ISSQN>")
                  + PISCOFINSBase + QStringLiteral("</imposto>"));

    // A version of exactly 3.00 makes no service item of the service code alone.
    nfe.infNFe.SetVersao(3.00);
    // The service code is still filled, yet the item goes back to goods and its ICMS group
    // returns, so the code counts only in versions above this one.
    xml = escreve();
    EXPECT_TRUE(Grupo(xml, QStringLiteral("imposto")).startsWith(QStringLiteral("<imposto><ICMS><ICMSSN102>")));
    // A tax situation does, in every version.
    imp.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
    xml = escreve();
    EXPECT_FALSE(xml.contains(QStringLiteral("<ICMS>")));
}

TEST_F(NFeWItens, NineHundredNinetyOneItemsAreAllWrittenWithOneAlert)
{
    // The document already has item 1, so the loop starts at 2 and adds 990 items, which makes
    // 991.
    for (int i = 2; i <= 991; ++i)
        DocumentoBase::AdicionaItem(nfe);
    QString xml = escreve();
    EXPECT_EQ(xml.count(QStringLiteral("<det nItem=")), 991);
    EXPECT_TRUE(xml.contains(QStringLiteral("<det nItem=\"991\"><prod><cProd>BOLO991</cProd>")));
    // The level is empty because the alert concerns the list as a whole and not an open tag. It
    // comes once, and the items beyond the limit are written all the same.
    EXPECT_EQ(alertas(), QStringList{alerta(QString(), "H02", "nItem", QStringLiteral("Numero do item"), maximo(990))});

    // Index 990 is the 991st item. The 990 that remain are exactly the limit and raise no alert.
    nfe.Det.Delete(990);
    escreve();
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
}

// ==== Vehicles, medicines, weapons, fuel

TEST_F(NFeWItens, VehicleOnlyWithAChassis)
{
    TveicProd& v = prod().veicProd;
    v.tpOP = toVendaConcessionaria;
    v.cCor = QStringLiteral("0001");
    v.xCor = QStringLiteral("BRANCO");
    v.pot = QStringLiteral("100");
    v.Cilin = QStringLiteral("1600");
    v.pesoL = QStringLiteral("1000");
    v.pesoB = QStringLiteral("1200");
    v.nSerie = QStringLiteral("123456789");
    v.tpComb = QStringLiteral("02");
    v.nMotor = QStringLiteral("MOTOR1");
    v.CMT = QStringLiteral("000001500");
    v.dist = QStringLiteral("2500");
    v.anoMod = 2018;
    v.anoFab = 2017;
    v.tpPint = QStringLiteral("S");
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = QStringLiteral("N");
    v.condVeic = cvAcabado;
    v.cMod = QStringLiteral("123456");
    v.cCorDENATRAN = QStringLiteral("01");
    v.lota = 5;
    v.tpRest = 0;
    // Three blanks count as no chassis. All the other vehicle fields are filled, so this one alone
    // decides whether the group exists.
    v.chassi = QStringLiteral("   ");
    EXPECT_FALSE(escreve().contains(QStringLiteral("veicProd")));

    v.chassi = QStringLiteral("9BWZZZ377VT004251");
    QString xml = escreve();
    // The whole group is compared, which fixes the order of all its elements. The chassis comes
    // second, right after the type of operation.
    EXPECT_EQ(Grupo(xml, QStringLiteral("veicProd")),
              QStringLiteral("<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>0001</cCor>"
                             "<xCor>BRANCO</xCor><pot>100</pot><cilin>1600</cilin><pesoL>1000</pesoL><pesoB>1200</pesoB>"
                             "<nSerie>123456789</nSerie><tpComb>02</tpComb><nMotor>MOTOR1</nMotor><CMT>000001500</CMT>"
                             "<dist>2500</dist><anoMod>2018</anoMod><anoFab>2017</anoFab><tpPint>S</tpPint>"
                             "<tpVeic>6</tpVeic><espVeic>1</espVeic><VIN>N</VIN><condVeic>1</condVeic><cMod>123456</cMod>"
                             "<cCorDENATRAN>01</cCorDENATRAN><lota>5</lota><tpRest>0</tpRest></veicProd>"));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // The oldest layout names two fields apart and has none of the last three.
    nfe.infNFe.SetVersao(1.10);
    xml = escreve();
    // In 1.10 the displacement is written as CM3 and the traction capacity as CMKG. cMod closes
    // the group, since cCorDENATRAN, lota and tpRest are left out although they are filled.
    EXPECT_TRUE(xml.contains(QStringLiteral("<CM3>1600</CM3>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<CMKG>000001500</CMKG>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cMod>123456</cMod></veicProd>")));
}

TEST_F(NFeWItens, MedicinesAndTheirLimit)
{
    // The batch data are filled although 4.00 does not write them here, so the same medicine can
    // serve for the 3.10 check at the end.
    TmedCollectionItem& m = prod().med.Add();
    m.cProdANVISA = QStringLiteral("1234567890123");
    m.nLote = QStringLiteral("L1");
    m.qLote = Money(1);
    m.dFab = EncodeDate(2018, 1, 2);
    m.dVal = EncodeDate(2019, 1, 2);
    m.vPMC = Money::fromSqlText(QStringLiteral("9.9"));
    QString xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("med")),
              QStringLiteral("<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>9.90</vPMC></med>"));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // m is read after the second Add, so this relies on a reference into the list staying valid
    // while the list grows.
    prod().med.Add().Assign(m);
    xml = escreve();
    EXPECT_EQ(xml.count(QStringLiteral("<med>")), 2);
    // In 4.00 the second medicine already exceeds the limit. Both are written, and the alert names
    // the limit of 1.
    EXPECT_EQ(alertas(), QStringList{alerta(NivelProd, "K01", "med", QStringLiteral("Numero do item"), maximo(1))});
    EXPECT_TRUE(alertas().at(0).endsWith(QStringLiteral("Máximo 1.")));

    // Before 4.00 the batch data are in the medicine, and two are within the limit.
    nfe.infNFe.SetVersao(3.10);
    xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("med")),
              QStringLiteral("<med><nLote>L1</nLote><qLote>1.000</qLote><dFab>2018-01-02</dFab><dVal>2019-01-02</dVal>"
                             "<vPMC>9.90</vPMC></med>"));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
}

TEST_F(NFeWItens, WeaponAndSeveralProductGroupsForOneItem)
{
    // The restricted-use weapon is written as 1. The vehicle and the medicine below get only the
    // field that makes their group appear.
    TarmaCollectionItem& a = prod().arma.Add();
    a.tpArma = taUsoRestrito;
    a.nSerie = QStringLiteral("S1");
    a.nCano = QStringLiteral("C1");
    a.descr = QStringLiteral("PISTOLA");
    prod().veicProd.chassi = QStringLiteral("9BWZZZ377VT004251");
    prod().med.Add().cProdANVISA = QStringLiteral("1234567890123");
    const QString xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("arma")),
              QStringLiteral("<arma><tpArma>1</tpArma><nSerie>S1</nSerie><nCano>C1</nCano><descr>PISTOLA</descr></arma>"));
    // Nothing stops several of them for one item: all are written, in the layout's order
    // (the schema check before sending refuses the text).
    const qsizetype veic = xml.indexOf(QStringLiteral("<veicProd>"));
    const qsizetype med = xml.indexOf(QStringLiteral("<med>"));
    const qsizetype arma = xml.indexOf(QStringLiteral("<arma>"));
    // indexOf gives -1 for a missing group, so the first comparison catches a missing vehicle, and
    // the chain fails as well if the medicine or the weapon is missing.
    EXPECT_TRUE(veic > 0 && veic < med && med < arma) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("</arma></prod>")));
}

TEST_F(NFeWItens, FuelAt400)
{
    TComb& c = prod().comb;
    c.descANP = QStringLiteral("GLP");
    c.pGLP = Money(100);
    c.pGNn = Money::fromSqlText(QStringLiteral("60.5"));
    c.UFcons = QStringLiteral("SP");
    c.CODIF = QStringLiteral("12345");
    c.qTemp = Money::fromSqlText(QStringLiteral("10.5"));
    c.ICMS.vBCICMS = Money(100);  // the fuel ICMS groups are never written from 2.00 on
    c.encerrante.nTanque = 3;     // no pump nozzle: no meter readings
    EXPECT_FALSE(escreve().contains(QStringLiteral("<comb>")));  // no ANP code: no fuel

    // The fields above were already filled when the first write gave no group, so this code alone
    // brings it in.
    c.cProdANP = 210203001;
    QString xml = escreve();
    // The two percentages differ in form, 100.00 for pGLP and 60.5000 for pGNn. The fuel ICMS base
    // and the tank are still in the model and must not show.
    EXPECT_EQ(Grupo(xml, QStringLiteral("comb")),
              QStringLiteral("<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP>"
                             "<pGNn>60.5000</pGNn><CODIF>12345</CODIF><qTemp>10.5000</qTemp><UFCons>SP</UFCons></comb>"));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // The CIDE value alone brings its whole group, with quantity and rate as zeros.
    c.CIDE.vCIDE = Money(1);
    // With a nozzle the meter readings appear, and with them the tank 3 set before the first
    // write. The readings have three decimals, so 1010.5 becomes 1010.500.
    c.encerrante.nBico = 2;
    c.encerrante.vEncIni = Money(1000);
    c.encerrante.vEncFin = Money::fromSqlText(QStringLiteral("1010.5"));
    c.UFcons.clear();
    c.CODIF = QStringLiteral("12A45");
    xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("<qTemp>10.5000</qTemp><UFCons/><CIDE><qBCProd>0.0000</qBCProd>"
                                            "<vAliqProd>0.0000</vAliqProd><vCIDE>1.00</vCIDE></CIDE>"
                                            "<encerrante><nBico>2</nBico><nTanque>3</nTanque><vEncIni>1000.000</vEncIni>"
                                            "<vEncFin>1010.500</vEncFin></encerrante></comb>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<CODIF>12A45</CODIF>")));
    const QString nivelComb = NivelProd + QStringLiteral("<comb>");
    const QString descUF = QStringLiteral("Sigla da UF de consumo");
    // The empty state of consumption is still written as <UFCons/> and raises two alerts, one for
    // the missing value and one for invalid content. Their tags differ only in the case of one
    // letter, so these lookups depend on a case-sensitive filter.
    EXPECT_EQ(alertasDe(QStringLiteral("L120/UFCons")), QStringList{alerta(nivelComb, "L120", "UFCons", descUF, NenhumValor)});
    EXPECT_EQ(alertasDe(QStringLiteral("L120/UFcons")), QStringList{alerta(nivelComb, "L120", "UFcons", descUF, ConteudoInvalido)});
    EXPECT_EQ(alertasDe(QStringLiteral("L103/CODIF")),
              QStringList{alerta(nivelComb, "L103", "CODIF", QStringLiteral("Código de autorização / registro do CODIF"),
                                 ConteudoInvalido)});
}

TEST_F(NFeWItens, FuelOfTheOldestLayoutWithItsICMSGroups)
{
    nfe.infNFe.SetVersao(1.10);
    TComb& c = prod().comb;
    // The code comes with a pMixGN here, which 1.10 writes with four decimals right after it.
    c.cProdANP = 320102001;
    c.pMixGN = Money(12);
    c.UFcons = QStringLiteral("SP");
    // Without fuel ICMS: the ending of the later layouts.
    QString xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("comb")),
              QStringLiteral("<comb><cProdANP>320102001</cProdANP><pMixGN>12.0000</pMixGN><UFCons>SP</UFCons></comb>"));

    // A filled fuel ICMS changes the ending: ICMSComb and ICMSCons appear, and the state is now RJ
    // from ICMSCons. The SP of the fuel itself is no longer written.
    c.ICMS.vBCICMS = Money(100);
    c.ICMS.vICMS = Money(12);
    c.ICMSCons.UFcons = QStringLiteral("RJ");
    c.CIDE.qBCProd = Money(10);
    xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("comb")),
              QStringLiteral("<comb><cProdANP>320102001</cProdANP><pMixGN>12.0000</pMixGN>"
                             "<CIDE><qBCProd>10.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vCIDE>0.00</vCIDE></CIDE>"
                             "<ICMSComb><vBCICMS>100.00</vBCICMS><vICMS>12.00</vICMS><vBCICMSST>0.00</vBCICMSST>"
                             "<vICMSST>0.00</vICMSST></ICMSComb>"
                             "<ICMSCons><vBCICMSSTCons>0.00</vBCICMSSTCons><vICMSSTCons>0.00</vICMSSTCons>"
                             "<UFCons>RJ</UFCons></ICMSCons></comb>"));
    // ICMSInter is left out until one of its values is filled. It then stands between the other
    // two groups, with its base as 0.00.
    c.ICMSInter.vICMSSTDest = Money(4);
    xml = escreve();
    EXPECT_TRUE(xml.contains(QStringLiteral("</ICMSComb><ICMSInter><vBCICMSSTDest>0.00</vBCICMSSTDest>"
                                            "<vICMSSTDest>4.00</vICMSSTDest></ICMSInter><ICMSCons>")));
}

}  // namespace test_nfew_itens
