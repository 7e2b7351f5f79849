// The CF-e writer: the sale of CFeModelo.h against the texts its layout gives, in the input
// form the device gets and in the full form, and a table of the checks that end as alerts.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <QRegularExpression>
#include <functional>

#include "sat/CFeW.h"
#include "tests/sat/CFeModelo.h"

namespace test_cfe_w {

using namespace CFe;
using cfe_teste::M;

// A golden text written one tag a line: the line breaks and the indentation go.
QByteArray Compacto(const char* texto)
{
    // Only a line break and the blanks right after it are removed, so "</CFOP>\n    <uCom>"
    // becomes "</CFOP><uCom>" while the two blanks in "Obrigado  pela" stay. A golden text may
    // therefore be broken between tags, but a break inside a value would join its words.
    QString t = QString::fromUtf8(texto);
    t.remove(QRegularExpression(QStringLiteral("\\n\\s*")));
    return t.toUtf8();
}

// Answers only whether libxml2 can parse the bytes. Tag order, sizes and required fields are not
// checked here, so a test that cares about them has to compare the text itself.
bool EhXmlBemFormado(const QByteArray& bytes)
{
    // XML_PARSE_NONET keeps the parser off the network, and the other two options stop it from
    // printing its own messages, so a failure shows up only as a null document.
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "cfe.xml", "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool ok = doc != nullptr;
    // xmlFreeDoc accepts null, so the failed parse needs no branch of its own.
    xmlFreeDoc(doc);
    return ok;
}

// The input form leaves out the amounts that follow from others: vProd, vItem, the tax values,
// vCFe and vTroco appear only in kCompleto. The four items each take a different path: a plain
// product, a fuel with rule T and percentage taxes, a product with PIS by quantity and COFINS by
// base, and a service with ISSQN in place of ICMS. A change to the sale in CFeModelo.h has to be
// repeated here and in kCompleto.
const char* const kEntrada = R"(<?xml version="1.0" encoding="UTF-8"?>
<CFe><infCFe versaoDadosEnt="0.07">
<ide><CNPJ>11222333000181</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC><numeroCaixa>001</numeroCaixa></ide>
<emit><CNPJ>12345678000195</CNPJ><IE>111111111111</IE><IM>123123</IM><cRegTribISSQN>6</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>
<dest><CPF>11144477735</CPF><xNome>MARIA DA SILVA</xNome></dest>
<det nItem="1">
  <prod><cProd>001</cProd><cEAN>7891234567895</cEAN><xProd>REFRIGERANTE LATA</xProd><NCM>22021000</NCM><CFOP>5102</CFOP>
    <uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>4.50</vUnCom><indRegra>A</indRegra></prod>
  <imposto><vItem12741>1.23</vItem12741><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>
    <PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS></imposto>
</det>
<det nItem="2">
  <prod><cProd>GAS01</cProd><xProd>GASOLINA COMUM</xProd><NCM>27101259</NCM><CFOP>5656</CFOP><uCom>L</uCom>
    <qCom>10.5000</qCom><vUnCom>5.899</vUnCom><indRegra>T</indRegra></prod>
  <imposto><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>500</CSOSN></ICMSSN102></ICMS>
    <PIS><PISAliq><CST>01</CST><vBC>61.94</vBC><pPIS>0.0165</pPIS></PISAliq></PIS>
    <COFINS><COFINSAliq><CST>01</CST><vBC>61.94</vBC><pCOFINS>0.0760</pCOFINS></COFINSAliq></COFINS></imposto>
</det>
<det nItem="3">
  <prod><cProd>003</cProd><xProd>BOLO DE CHOCOLATE</xProd><CFOP>5102</CFOP><uCom>KG</uCom><qCom>1.0000</qCom>
    <vUnCom>10.00</vUnCom><indRegra>A</indRegra><vDesc>0.50</vDesc></prod>
  <imposto><ICMS><ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS></ICMSSN900></ICMS>
    <PIS><PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd></PISOutr></PIS>
    <COFINS><COFINSOutr><CST>99</CST><vBC>9.50</vBC><pCOFINS>0.0300</pCOFINS></COFINSOutr></COFINS></imposto>
  <infAdProd>SEM GLUTEN</infAdProd>
</det>
<det nItem="4">
  <prod><cProd>SRV</cProd><xProd>DECORACAO DA FESTA</xProd><CFOP>5933</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>
    <vUnCom>50.00</vUnCom><indRegra>A</indRegra></prod>
  <imposto><ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>005.00</vAliq><cMunFG>3550308</cMunFG><cListServ>01.01</cListServ>
    <cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN>
    <PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS></imposto>
</det>
<total><DescAcrEntr><vDescSubtot>1.00</vDescSubtot></DescAcrEntr><vCFeLei12741>5.00</vCFeLei12741></total>
<pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP><MP><cMP>03</cMP><vMP>81.44</vMP><cAdmC>999</cAdmC></MP></pgto>
<infAdic><infCpl>Obrigado  pela preferencia;volte sempre</infCpl></infAdic>
</infCFe></CFe>)";

// The amounts tie together, so one cannot be changed alone. Products give 9.00 + 61.94 + 10.00 =
// 80.94; with the service of 50.00, less the item discount 0.50 and the subtotal discount 1.00,
// vCFe is 129.44. Payments of 131.44 less vTroco 2.00 give the same. The Id is also built from
// other tags: 35, 1508 from dEmi, the CNPJ of ide, 59, 900004019, 000168, 123456 and the digit 1.
// The mark @QR@ is filled in by the test.
const char* const kCompleto = R"(<?xml version="1.0" encoding="UTF-8"?>
<CFe><infCFe versao="0.07" versaoDadosEnt="0.07" versaoSB="010000" Id="35150811222333000181599000040190001681234561">
<ide><cUF>35</cUF><cNF>123456</cNF><mod>59</mod><nserieSAT>900004019</nserieSAT><nCFe>000168</nCFe><dEmi>20150811</dEmi>
  <hEmi>134512</hEmi><cDV>1</cDV><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ>
  <signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC><assinaturaQRCODE>@QR@</assinaturaQRCODE><numeroCaixa>001</numeroCaixa></ide>
<emit><CNPJ>12345678000195</CNPJ><xNome>BUFFET ALEGRIA LTDA</xNome><xFant>ALEGRIA</xFant>
  <enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>007</nro><xBairro>CENTRO</xBairro><xMun>SAO PAULO</xMun><CEP>01001000</CEP></enderEmit>
  <IE>111111111111</IE><IM>123123</IM><cRegTrib>1</cRegTrib><cRegTribISSQN>6</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>
<dest><CPF>11144477735</CPF><xNome>MARIA DA SILVA</xNome></dest>
<det nItem="1">
  <prod><cProd>001</cProd><cEAN>7891234567895</cEAN><xProd>REFRIGERANTE LATA</xProd><NCM>22021000</NCM><CFOP>5102</CFOP>
    <uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>4.50</vUnCom><vProd>9.00</vProd><indRegra>A</indRegra><vItem>9.00</vItem></prod>
  <imposto><vItem12741>1.23</vItem12741><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>
    <PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS></imposto>
</det>
<det nItem="2">
  <prod><cProd>GAS01</cProd><xProd>GASOLINA COMUM</xProd><NCM>27101259</NCM><CFOP>5656</CFOP><uCom>L</uCom>
    <qCom>10.5000</qCom><vUnCom>5.899</vUnCom><vProd>61.94</vProd><indRegra>T</indRegra><vItem>61.94</vItem></prod>
  <imposto><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>500</CSOSN></ICMSSN102></ICMS>
    <PIS><PISAliq><CST>01</CST><vBC>61.94</vBC><pPIS>0.0165</pPIS><vPIS>1.02</vPIS></PISAliq></PIS>
    <COFINS><COFINSAliq><CST>01</CST><vBC>61.94</vBC><pCOFINS>0.0760</pCOFINS><vCOFINS>4.71</vCOFINS></COFINSAliq></COFINS></imposto>
</det>
<det nItem="3">
  <prod><cProd>003</cProd><xProd>BOLO DE CHOCOLATE</xProd><CFOP>5102</CFOP><uCom>KG</uCom><qCom>1.0000</qCom>
    <vUnCom>10.00</vUnCom><vProd>10.00</vProd><indRegra>A</indRegra><vDesc>0.50</vDesc><vItem>9.50</vItem><vRatDesc>1.00</vRatDesc></prod>
  <imposto><ICMS><ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS><vICMS>1.71</vICMS></ICMSSN900></ICMS>
    <PIS><PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>5.00</vPIS></PISOutr></PIS>
    <COFINS><COFINSOutr><CST>99</CST><vBC>9.50</vBC><pCOFINS>0.0300</pCOFINS><vCOFINS>0.29</vCOFINS></COFINSOutr></COFINS></imposto>
  <infAdProd>SEM GLUTEN</infAdProd>
</det>
<det nItem="4">
  <prod><cProd>SRV</cProd><xProd>DECORACAO DA FESTA</xProd><CFOP>5933</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>
    <vUnCom>50.00</vUnCom><vProd>50.00</vProd><indRegra>A</indRegra><vItem>50.00</vItem></prod>
  <imposto><ISSQN><vDeducISSQN>0.00</vDeducISSQN><vBC>50.00</vBC><vAliq>005.00</vAliq><vISSQN>2.50</vISSQN>
    <cMunFG>3550308</cMunFG><cListServ>01.01</cListServ><cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN>
    <PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS></imposto>
</det>
<total>
  <ICMSTot><vICMS>1.71</vICMS><vProd>80.94</vProd><vDesc>0.50</vDesc><vPIS>6.02</vPIS><vCOFINS>5.00</vCOFINS>
    <vPISST>0.00</vPISST><vCOFINSST>0.00</vCOFINSST><vOutro>0.00</vOutro></ICMSTot>
  <vCFe>129.44</vCFe>
  <ISSQNtot><vBC>50.00</vBC><vISS>2.50</vISS><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vPISST>0.00</vPISST><vCOFINSST>0.00</vCOFINSST></ISSQNtot>
  <DescAcrEntr><vDescSubtot>1.00</vDescSubtot></DescAcrEntr><vCFeLei12741>5.00</vCFeLei12741>
</total>
<pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP><MP><cMP>03</cMP><vMP>81.44</vMP><cAdmC>999</cAdmC></MP><vTroco>2.00</vTroco></pgto>
<infAdic><infCpl>Obrigado  pela preferencia;volte sempre</infCpl><obsFisco xCampo="xCampo1"><xTexto>texto1</xTexto></obsFisco></infAdic>
</infCFe></CFe>)";

// One model is written twice, first in the input form and then in the full form, so the test also
// shows that the first pass leaves nothing behind that alters the second or adds alerts to it.
TEST(CFeW, TheSaleInTheInputAndTheFullForm)
{
    TCFe c;
    cfe_teste::PreencheVenda(c);
    // The argument true asks for the input form and false for the full one.
    const QByteArray entrada = c.GerarXML(true);
    EXPECT_EQ(QString::fromUtf8(entrada), QString::fromUtf8(Compacto(kEntrada)));
    EXPECT_TRUE(c.Alertas().isEmpty()) << c.Alertas().join('\n').toStdString();
    EXPECT_TRUE(EhXmlBemFormado(entrada));
    // The stored text has to be checked before the next GerarXML call, while the input form is
    // still the last one made.
    EXPECT_EQ(c.XMLOriginal(), entrada);
    EXPECT_EQ(c.AsXMLString(), entrada);  // the input form, not a full one made again

    const QByteArray completo = c.GerarXML(false);
    QByteArray esperado = Compacto(kCompleto);
    // The long value is put in after compacting to keep the golden text readable. The model must
    // hold exactly 344 letters Q for the comparison to pass.
    esperado.replace("@QR@", QByteArray(344, 'Q'));
    EXPECT_EQ(QString::fromUtf8(completo), QString::fromUtf8(esperado));
    EXPECT_TRUE(c.Alertas().isEmpty()) << c.Alertas().join('\n').toStdString();
    EXPECT_TRUE(EhXmlBemFormado(completo));
    // A fuel item's rule is kept in the model.
    EXPECT_EQ(c.Det.Items(1).Prod.indRegra, irTruncamento);

    // This writer generates nothing: the file name comes from what the model already holds, the
    // 44-digit Id followed by "-cfe.xml".
    TCFeW w(&c);
    EXPECT_EQ(w.ObterNomeArquivo(), QStringLiteral("35150811222333000181599000040190001681234561-cfe.xml"));
}

// Indentation may add blanks between tags and nothing else. Taking those blanks out again must
// give the plain text byte for byte.
TEST(CFeW, IndentedTextIsTheSameDocument)
{
    TCFe c;
    cfe_teste::PreencheVenda(c);
    // The plain text is made before IdentarXML is switched on, from the same model, so the option
    // is the only difference between the two.
    const QByteArray plano = c.GerarXML(false);
    c.IdentarXML = true;
    const QByteArray identado = c.GerarXML(false);
    // The six blanks fix the indentation of a tag inside infCFe. The message shows just the first
    // 200 bytes, since the whole document would bury it.
    EXPECT_TRUE(identado.contains("\n      <ide>")) << identado.left(200).constData();
    QString t = QString::fromUtf8(identado);
    // The pattern needs a '>' before the blanks and a '<' after them, so blanks inside a value,
    // such as the double one in infCpl, are left alone and still compared.
    t.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    EXPECT_EQ(t.trimmed().toStdString(), plano.toStdString());  // the last line ends with CR LF
}

// One row of the table below. The change is applied to a freshly filled sale, and the pieces are
// then looked up as plain substrings of the unindented text. A piece may span several tags, which
// is how a row checks their order and that nothing stands between them, as in
// "<cRegTrib>1</cRegTrib><indRatISSQN>".
struct Caso {
    const char* nome;
    bool completo;
    std::function<void(TCFe&)> muda;
    QStringList contem;      // pieces the text must hold
    QStringList naoContem;   // pieces it must not hold
    QStringList alertas;     // the alerts expected (a piece of each), in order; none when empty
};

// The writer's checks and choices, each on the sale of CFeModelo.h with one change.
TEST(CFeW, ChecksAndChoicesOfTheLayout)
{
    // The rows are filled by position: name, full form or not, change, pieces present, pieces
    // absent, alerts. Empty braces mean no check for the two lists of pieces, but for the alerts
    // they mean that none may be raised. An alert does not by itself keep a value out: cUF 99 is
    // written and reported, while a cMunFG of 0 is reported and left out.
    const Caso casos[] = {
        {"versions with their decimals", true, [](TCFe& c) { c.infCFe.versao = 0.7; },
         {"<infCFe versao=\"0.70\" versaoDadosEnt=\"0.07\" versaoSB=\"010000\""}, {}, {}},
        {"IE with dots and dash: its digits, no size alert", false, [](TCFe& c) { c.Emit.IE = "12.345.678-9"; },
         {"<IE>123456789</IE>"}, {}, {}},
        {"IE of one digit: no size alert", false, [](TCFe& c) { c.Emit.IE = "1"; }, {"<IE>1</IE>"}, {}, {}},
        {"IE empty: an empty tag", false, [](TCFe& c) { c.Emit.IE.clear(); }, {"<IE></IE>"}, {}, {}},
        {"no IM: neither IM nor its regime", true, [](TCFe& c) { c.Emit.IM = "  "; }, {"<cRegTrib>1</cRegTrib><indRatISSQN>"},
         {"<IM>", "<cRegTribISSQN>"}, {}},
        {"IM with no special regime", false, [](TCFe& c) { c.Emit.cRegTribISSQN = RTISSNenhum; }, {"<IM>123123</IM><indRatISSQN>"},
         {"<cRegTribISSQN>"}, {}},
        {"S/N street number unchanged", true, [](TCFe& c) { c.Emit.EnderEmit.nro = "S/N"; }, {"<nro>S/N</nro>"}, {}, {}},
        {"street number 12 without adjusting", true, [](TCFe& c) { c.Emit.EnderEmit.nro = "12"; c.AjustarTagNro = false; },
         {"<nro>12</nro>"}, {}, {}},
        {"no buyer: an empty dest, no entrega", false, [](TCFe& c) { c.Dest.Clear(); }, {"<dest></dest><det nItem=\"1\">"},
         {"<entrega>"}, {}},
        {"delivery address", false,
         [](TCFe& c) {
             // The unchanged sale has no delivery address, so these fields alone bring the entrega
             // group into being. The number 5 comes out as 005, the same padding that gives 007 in
             // kCompleto.
             c.Entrega.xLgr = "AV BRASIL";
             c.Entrega.nro = "5";
             c.Entrega.xBairro = "JARDIM";
             c.Entrega.xMun = "CAMPINAS";
             c.Entrega.UF = "SP";
         },
         {"</dest><entrega><xLgr>AV BRASIL</xLgr><nro>005</nro><xBairro>JARDIM</xBairro><xMun>CAMPINAS</xMun><UF>SP</UF></entrega><det"},
         {}, {}},
        {"delivery to a state that is none", false,
         [](TCFe& c) {
             // Only the state is wrong here. It is written as given and reported, so the caller
             // must look at the alerts and not expect the tag to be missing.
             c.Entrega.xLgr = "AV BRASIL";
             c.Entrega.nro = "500";
             c.Entrega.xBairro = "JARDIM";
             c.Entrega.xMun = "CAMPINAS";
             c.Entrega.UF = "XX";
         },
         {"<UF>XX</UF>"}, {}, {"ID:G07/UF(Sigla da UF) - Conteúdo inválido."}},
        {"a state code that is none", true, [](TCFe& c) { c.ide.cUF = 99; }, {"<cUF>99</cUF>"}, {}, {"ID:B02/cUF("}},
        {"eleven payments: all written, one alert", false,
         [](TCFe& c) {
             // The sale has two payments, so nine more make eleven, one over the limit. They also
             // raise the sum paid from 131.44 to 140.44 with the total unchanged, and still a
             // single alert is expected: the writer does not compare payments with the total.
             for (int i = 0; i < 9; ++i) c.Pagto.Add().vMP = M("1");
         },
         {}, {}, {"Número de ocorrências maior que o máximo permitido - Máximo 10"}},
        {"no subtotal discount: no DescAcrEntr", false, [](TCFe& c) { c.Total.DescAcrEntr.Clear(); },
         {"<total><vCFeLei12741>5.00</vCFeLei12741></total>"}, {"DescAcrEntr"}, {}},
        {"subtotal surcharge alone", true,
         [](TCFe& c) {
             // The sale comes with a discount of 1.00, which has to be zeroed first for the
             // surcharge to stand alone in the group.
             c.Total.DescAcrEntr.vDescSubtot = Money();
             c.Total.DescAcrEntr.vAcresSubtot = M("3");
         },
         {"<DescAcrEntr><vAcresSubtot>3.00</vAcresSubtot></DescAcrEntr>"}, {}, {}},
        {"ICMS totals all 0: no ICMSTot", true, [](TCFe& c) { c.Total.ICMSTot.Clear(); }, {"<total><vCFe>129.44</vCFe><ISSQNtot>"},
         {"ICMSTot"}, {}},
        {"item number from the item, not its place", false, [](TCFe& c) { c.Det.Items(0).nItem = 7; }, {"<det nItem=\"7\"><prod>"},
         {}, {}},
        {"non-fuel item marked truncation is written A", false, [](TCFe& c) { c.Det.Items(0).Prod.indRegra = irTruncamento; },
         {"<vUnCom>4.50</vUnCom><indRegra>A</indRegra>"}, {}, {}},
        {"CEST left out before 0.08", false, [](TCFe& c) { c.Det.Items(0).Prod.CEST = "0300700"; }, {}, {"CEST"}, {}},
        {"CEST from 0.08 on", false,
         [](TCFe& c) {
             // The same CEST as in the row before, now written because versaoDadosEnt is raised;
             // versao is left as it was. The tag has its place between NCM and CFOP.
             c.infCFe.versaoDadosEnt = 0.08;
             c.Det.Items(0).Prod.CEST = "0300700";
         },
         {"<NCM>22021000</NCM><CEST>0300700</CEST><CFOP>"}, {}, {}},
        {"empty CFOP: an empty tag", false, [](TCFe& c) { c.Det.Items(0).Prod.CFOP.clear(); }, {"<NCM>22021000</NCM><CFOP/><uCom>"}, {},
         {"ID:I06/CFOP(CFOP) - Conteúdo inválido.", "ID:I06/CFOP(CFOP) - Nenhum valor informado."}},
        {"normal regime with CST 00", true,
         [](TCFe& c) {
             // Under the normal regime the ICMS group is chosen by CST, and the CSOSN 102 the item
             // still carries is ignored. The value fits the item: 18% of 9.00 is 1.62. It is set
             // by hand because the writer takes it from the model.
             c.Emit.cRegTrib = RTRegimeNormal;
             c.Det.Items(0).Imposto.ICMS.CST = cst00;
             c.Det.Items(0).Imposto.ICMS.pICMS = M("18");
             c.Det.Items(0).Imposto.ICMS.vICMS = M("1.62");
         },
         {"<cRegTrib>3</cRegTrib>", "<ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS><vICMS>1.62</vICMS></ICMS00></ICMS>"}, {},
         {}},
        {"normal regime with CST 60", false,
         [](TCFe& c) {
             // CST 60 has no group of its own: it goes into ICMS40, with just the origin and the
             // code.
             c.Emit.cRegTrib = RTRegimeNormal;
             c.Det.Items(0).Imposto.ICMS.CST = cst60;
         },
         {"<ICMS><ICMS40><Orig>0</Orig><CST>60</CST></ICMS40></ICMS>"}, {}, {}},
        {"normal regime with CST 10: an empty ICMS", false,
         [](TCFe& c) {
             // A CST without a group in this layout leaves the ICMS tag empty and raises no alert,
             // so a caller gets no warning of it.
             c.Emit.cRegTrib = RTRegimeNormal;
             c.Det.Items(0).Imposto.ICMS.CST = cst10;
         },
         {"<vItem12741>1.23</vItem12741><ICMS></ICMS><PIS>"}, {}, {}},
        {"PIS 99 without quantity: the base form", false,
         [](TCFe& c) {
             // Item 3 comes with PIS by quantity, 10 times 0.50. Both of those have to be zero
             // before the writer turns to the base form. The old vPIS of 5.00 stays in the model
             // but does not show, since the input form leaves it out.
             TPIS& p = c.Det.Items(2).Imposto.PIS;
             p.qBCProd = p.vAliqProd = Money();
             p.vBC = M("9.5");
             p.pPIS = M("0.0065");
         },
         {"<PISOutr><CST>99</CST><vBC>9.50</vBC><pPIS>0.0065</pPIS></PISOutr>"}, {}, {}},
        {"PIS 99 with both forms: the quantity form and an alert", false,
         [](TCFe& c) {
             // The quantity and rate of the sale are still there, so both forms are filled. The
             // quantity form wins, and vBC and pPIS are dropped from the text with an alert.
             TPIS& p = c.Det.Items(2).Imposto.PIS;
             p.vBC = M("9.5");
             p.pPIS = M("0.0065");
         },
         {"<PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd></PISOutr>"}, {},
         {"ID:Q06/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."}},
        {"PIS by quantity", true,
         [](TCFe& c) {
             // Here the CST picks the group: 03 gives PISQtde, where 99 gives PISOutr. The value
             // is 2 times 0.10, or 0.20, and is written because this row uses the full form.
             TPIS& p = c.Det.Items(0).Imposto.PIS;
             p.CST = pis03;
             p.qBCProd = M("2");
             p.vAliqProd = M("0.1");
             p.vPIS = M("0.2");
         },
         {"<PIS><PISQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>0.20</vPIS></PISQtde></PIS>"}, {}, {}},
        {"PIS not taxed", false, [](TCFe& c) { c.Det.Items(0).Imposto.PIS.CST = pis07; }, {"<PIS><PISNT><CST>07</CST></PISNT></PIS>"}, {},
         {}},
        {"PIS-ST by base: no value in the input form", false,
         [](TCFe& c) {
             // The value 0.15 is 9.00 times 0.0165, rounded, and is set to show that the input
             // form leaves it out even when the model has it. This type spells its members vBc and
             // pPis, unlike TPIS.
             TPISST& p = c.Det.Items(0).Imposto.PISST;
             p.vBc = M("9");
             p.pPis = M("0.0165");
             p.vPIS = M("0.15");
         },
         {"</PIS><PISST><vBC>9.00</vBC><pPIS>0.0165</pPIS></PISST><COFINS>"}, {}, {}},
        {"PIS-ST by quantity in the full form", true,
         [](TCFe& c) {
             // With vBc and pPis still zero the quantity form is written, this time with its
             // value, as the row asks for the full form.
             TPISST& p = c.Det.Items(0).Imposto.PISST;
             p.qBCProd = M("2");
             p.vAliqProd = M("0.1");
             p.vPIS = M("0.2");
         },
         {"<PISST><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>0.20</vPIS></PISST>"}, {}, {}},
        {"COFINS-ST value 0 left out of the full form", true,
         [](TCFe& c) {
             // The value is left at zero, and its tag disappears even from the full form. The
             // totals behave differently: kCompleto has vCOFINSST written as 0.00.
             TCOFINSST& p = c.Det.Items(0).Imposto.COFINSST;
             p.vBC = M("9");
             p.pCOFINS = M("0.076");
         },
         {"</COFINS><COFINSST><vBC>9.00</vBC><pCOFINS>0.0760</pCOFINS></COFINSST></imposto>"}, {}, {}},
        {"a service with no ISSQN values: no tax group, an alert", false,
         [](TCFe& c) {
             // With base, rate and value all zero the whole ISSQN group goes, although the
             // municipality and the service code are still filled. The item does not fall back to
             // ICMS, and PIS follows directly after the imposto tag.
             TISSQN& s = c.Det.Items(3).Imposto.ISSQN;
             s.vBC = s.vAliq = s.vISSQN = Money();
         },
         {"<det nItem=\"4\"><prod>", "</prod><imposto><PIS><PISSN>"}, {"<ISSQN>"}, {"ID:U01/ISSQN("}},
        {"municipality 0: left out with an alert", false, [](TCFe& c) { c.Det.Items(3).Imposto.ISSQN.cMunFG = 0; }, {}, {"cMunFG>"},
         {"ID:U06/cMunFG(Código do Município FG) - Conteúdo inválido."}},
        {"an unknown service code when the list is checked", false,
         [](TCFe& c) { c.Det.Items(3).Imposto.ISSQN.cListServ = "99999"; }, {"<cListServ>99999</cListServ>"}, {}, {}},
        {"a long observation field name", true, [](TCFe& c) { c.InfAdic.obsFisco.Items(0).xCampo = QString(21, u'x'); }, {}, {},
         {"ID:Z04/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido."}},
        {"an empty observation field name, layout 0.08", true,
         [](TCFe& c) {
             // The alert is named after the layout: at 0.08 the field is ZA02, while the row
             // before, at 0.07, expects Z04 for the same field. A name of one blank counts as
             // empty, yet the attribute is still written.
             c.infCFe.versaoDadosEnt = 0.08;
             c.InfAdic.obsFisco.Items(0).xCampo = " ";
         },
         {"<obsFisco xCampo=\"\"><xTexto>texto1</xTexto></obsFisco>"}, {}, {"ID:ZA02/xCampo(Identificação do Campo) - Nenhum valor informado."}},
        {"blank runs collapse everywhere but in infCpl", false,
         [](TCFe& c) { c.Det.Items(0).Prod.xProd = "REFRIGERANTE   LATA"; },
         {"<xProd>REFRIGERANTE LATA</xProd>", "<infCpl>Obrigado  pela preferencia;volte sempre</infCpl>"}, {}, {}},
        {"no additional information: no infAdic", true,
         [](TCFe& c) {
             // A text of blanks alone counts as empty. Both parts have to be empty for the infAdic
             // group to go, and the full form is used because the input form does not show
             // obsFisco at all.
             c.InfAdic.infCpl = "   ";
             c.InfAdic.obsFisco.Clear();
         },
         {"</pgto></infCFe>"}, {"infAdic"}, {}},
    };
    // Each row gets its own model, so neither a change nor an alert can reach the next one.
    for (const Caso& k : casos) {
        // Puts the row's name on the failures below, which would otherwise all point at the same
        // lines.
        SCOPED_TRACE(k.nome);
        TCFe c;
        cfe_teste::PreencheVenda(c);
        // The change has to come after the sale is filled in, as it edits items and payments that
        // must already exist.
        k.muda(c);
        // The table says whether the form is full, while GerarXML asks whether it is the input
        // form, hence the negation.
        const QString t = QString::fromUtf8(c.GerarXML(!k.completo));
        // This holds for the rows with alerts too: a reported problem must still leave a document
        // that can be parsed.
        EXPECT_TRUE(EhXmlBemFormado(t.toUtf8()));
        for (const QString& p : k.contem) EXPECT_TRUE(t.contains(p)) << p.toStdString() << "\n" << t.toStdString();
        for (const QString& p : k.naoContem) EXPECT_FALSE(t.contains(p)) << p.toStdString();
        // The loop below indexes the alerts by the expected count, so a different number must stop
        // the test here. That also skips the remaining rows. The order counts as well: the empty
        // CFOP expects its invalid-content alert before the one for no value.
        ASSERT_EQ(c.Alertas().size(), k.alertas.size()) << c.Alertas().join('\n').toStdString();
        for (int i = 0; i < k.alertas.size(); ++i) EXPECT_TRUE(c.Alertas()[i].contains(k.alertas[i])) << c.Alertas()[i].toStdString();
    }
}

// The counterpart of the table row with the same code 99999, which passes without an alert because
// the check is off unless asked for.
TEST(CFeW, TheServiceListIsCheckedWhenAsked)
{
    TCFe c;
    cfe_teste::PreencheVenda(c);
    c.Det.Items(3).Imposto.ISSQN.cListServ = QStringLiteral("99999");
    // The option belongs to the writer and not to the model, so the test makes its own TCFeW and
    // does not go through GerarXML.
    TCFeW w(&c);
    w.Opcoes.ValidarListaServicos = true;
    // GerarXml reports the alert through its result, and the details are then read from the list
    // in Gerador.
    EXPECT_FALSE(w.GerarXml(true));
    ASSERT_EQ(w.Gerador.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(w.Gerador.ListaDeAlertas[0].contains(QStringLiteral("ID:U07/cListServ(Lista Prestação de Serviços) - Conteúdo inválido.")));
}

// Checks that the limit of 500 is reported without cutting the text: item 501 must be there, and
// the excess gives one alert in all.
TEST(CFeW, MoreThanFiveHundredItemsAreAllWrittenWithOneAlert)
{
    TCFe c;
    cfe_teste::PreencheVenda(c);
    // The sale has four items, so the loop adds 497. The last pass has i = 500 and numbers its
    // item 501.
    for (int i = c.Det.Count(); i < 501; ++i) {
        TDetCollectionItem& d = c.Det.Add();
        d.Assign(c.Det.Items(0));
        // Numbered after the copy, so that whatever number Assign brings over is replaced.
        d.nItem = i + 1;
    }
    const QString t = QString::fromUtf8(c.GerarXML(true));
    EXPECT_TRUE(t.contains(QStringLiteral("<det nItem=\"501\">")));
    ASSERT_EQ(c.Alertas().size(), 1);
    EXPECT_TRUE(c.Alertas()[0].contains(QStringLiteral("ID:H02/nItem(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 500")));
}

// The signature fields are filled by hand and nothing is signed here. The test covers only when
// the block is written, where it stands and what it refers to.
TEST(CFeW, TheSignatureBlockByTheOptionAndItsCFeReference)
{
    TCFe c;
    cfe_teste::PreencheVenda(c);
    EXPECT_FALSE(c.GerarXML(false).contains("<Signature"));  // a fresh model is not signed
    // Filling these three fields is enough for GerarXML to write the block, with no option
    // touched.
    c.signature.DigestValue = QStringLiteral("ZGlnZXN0");
    c.signature.SignatureValue = QStringLiteral("YXNzaW5hdHVyYQ==");
    c.signature.X509Certificate = QStringLiteral("Y2VydGlmaWNhZG8=");
    const QString t = QString::fromUtf8(c.GerarXML(false));
    EXPECT_TRUE(t.contains(QStringLiteral("</infCFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">")));
    // The reference puts "CFe" before the 44 digits, whereas the Id attribute in kCompleto holds
    // the digits alone.
    EXPECT_TRUE(t.contains(QStringLiteral("<Reference URI=\"#CFe35150811222333000181599000040190001681234561\">")));
    EXPECT_TRUE(t.contains(QStringLiteral("<DigestValue>ZGlnZXN0</DigestValue>")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("</Signature></CFe>")));
    EXPECT_TRUE(EhXmlBemFormado(t.toUtf8()));

    // Each row gives the option, whether the model is signed, and whether the block must appear.
    // taNunca is tried on a signed model and taSempre on an unsigned one, the cases where the
    // option has to override the state; the other two options are tried both ways.
    const struct {
        TfisTagAssinatura opcao;
        bool assinado;
        bool escreve;
    } regras[] = {{taNunca, true, false}, {taSempre, false, true}, {taSomenteSeAssinada, true, true},
                  {taSomenteSeAssinada, false, false}, {taSomenteParaNaoAssinada, false, true}, {taSomenteParaNaoAssinada, true, false}};
    for (const auto& r : regras) {
        TCFe m;
        cfe_teste::PreencheVenda(m);
        // The filled signature of the first model is reused; the unsigned rows keep the empty one
        // of a fresh model.
        if (r.assinado) m.signature.Assign(c.signature);
        // Again a writer of its own, since GerarTagAssinatura is one of its options. The text is
        // then read from Gerador, as GerarXml does not return it.
        TCFeW w(&m);
        w.Opcoes.GerarTagAssinatura = r.opcao;
        w.GerarXml(false);
        EXPECT_EQ(w.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<Signature")), r.escreve) << int(r.opcao) << r.assinado;
    }
}

// Two places write a name as an attribute, the observation of the whole document and the one of an
// item, and each needs its own escaping, so both get a name with special characters.
TEST(CFeW, ObservationNamesAreEscapedInTheirAttributes)
{
    // The name of a tax observation is an attribute: quotes, ampersands and angle brackets in
    // it must not end the attribute or open a tag.
    const QString nome = QStringLiteral("Lei \"12.741\" & <ICMS>");
    const QString nomeItem = QStringLiteral("ANP & <cod>");
    TCFe c;
    cfe_teste::PreencheVenda(c);
    // With the sale's own observation gone, the one added next is the only one, which the count
    // and Items(0) below rely on.
    c.InfAdic.obsFisco.Clear();
    TobsFiscoCollectionItem& o = c.InfAdic.obsFisco.Add();
    o.xCampo = nome;
    o.xTexto = QStringLiteral("texto");
    TobsFiscoDetCollectionItem& d = c.Det.Items(0).Prod.obsFiscoDet.Add();
    d.xCampoDet = nomeItem;
    d.xTextoDet = QStringLiteral("810102001");
    for (const bool entrada : {true, false}) {
        const QByteArray xml = c.GerarXML(entrada);
        EXPECT_TRUE(EhXmlBemFormado(xml)) << entrada << "\n" << xml.toStdString();
        // Both forms must parse, but only the full one is read back: the input form leaves out
        // obsFisco, so its name would not be there to compare.
        if (entrada) continue;
        TCFe lida;
        lida.SetXMLString(xml);
        // Items(0) is read right after, so a missing observation has to end the test first.
        ASSERT_EQ(lida.InfAdic.obsFisco.Count(), 1);
        EXPECT_EQ(lida.InfAdic.obsFisco.Items(0).xCampo, nome);
        ASSERT_EQ(lida.Det.Items(0).Prod.obsFiscoDet.Count(), 1);
        EXPECT_EQ(lida.Det.Items(0).Prod.obsFiscoDet.Items(0).xCampoDet, nomeItem);
    }
}

}  // namespace test_cfe_w
