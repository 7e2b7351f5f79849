// Whole documents against the layout's schemas: each fixture, a filled model with dummy
// signature values, is written without a single alert and accepted by nfe_v4.00.xsd; with
// an authorisation protocol set, the authorised form is accepted by procNFe_v4.00.xsd. The
// access key and Id of each are checked field by field, and the written bytes are strict
// UTF-8 without declaration. Also the descriptions with accents and a character the layout
// does not take.
#include <gtest/gtest.h>

#include <functional>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/nfe/model/EsquemaXml.h"
#include "tests/support/QtPrinters.h"

namespace test_nfew_esquema {

// Decimal amounts are given as text, so a value such as 0.54 isn't first rounded to a binary
// floating-point number. Whole amounts in the fixtures use Money(3) directly.
Money m(const char* texto)
{
    return Money::fromSqlText(QLatin1String(texto));
}

// The modulo-11 digit of the 43 digits before it, weights 2 to 9 from the right.
int digitoDaChave(const QString& digitos43)
{
    // Worked on a short input: "12" gives 2 * 2 + 1 * 3 = 7, the remainder is 7 and the digit is
    // 11 - 7 = 4. The key's digit is recomputed here, apart from the writer, so that confereChave
    // has something independent to compare with.
    int soma = 0, peso = 2;
    for (qsizetype i = digitos43.size() - 1; i >= 0; --i) {
        soma += (digitos43.at(i).unicode() - u'0') * peso;
        // There are eight weights, so the ninth digit from the right has weight 2 again.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which don't fit in one digit, so both become 0.
    // Remainder 2 gives 9 and remainder 10 gives 1.
    return r < 2 ? 0 : 11 - r;
}

// Nothing is computed or signed: the three fields only need a form the schema takes. It must run
// before the document is written, and confere later repeats DigestValue in the protocol's digVal.
void assina(TNFe& n)
{
    n.signature.DigestValue = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    n.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
    n.signature.X509Certificate = QStringLiteral("Y2VydGlmaWNhZG8=");
}

// The base item turned into a goods item of the normal regime with the given CST, its ICMS
// values filled for every block the CST writes.
void icmsNormal(TDetCollectionItem& d, TfisCSTIcms cst)
{
    // The own-ICMS values are set for every CST, and the conditions below add what particular ones
    // need. They are separate tests, not a chain, because a CST can need several: 70 takes both
    // the base reduction and the substitution values.
    TICMS& c = d.Imposto.ICMS;
    c.CST = cst;
    c.modBC = dbiValorOperacao;
    c.vBC = Money(3);
    c.pICMS = Money(18);
    // 3.00 at 18% is 0.54.
    c.vICMS = m("0.54");
    if (cst == cst20 || cst == cst70 || cst == cst51)
        c.pRedBC = Money(10);
    // The substitution base is 3.00 plus the 40% margin, 4.20. At 18% that is 0.756, and less the
    // own ICMS of 0.54 it leaves 0.216, rounded to 0.22.
    if (cst == cst10 || cst == cst70 || cst == cst90) {
        c.modBCST = dbisMargemValorAgregado;
        c.pMVAST = Money(40);
        c.vBCST = m("4.2");
        c.pICMSST = Money(18);
        c.vICMSST = m("0.22");
    }
    // The operation's tax is 0.54 and pDif of 100 defers all of it, so vICMSDif is 0.54 too.
    if (cst == cst51) {
        c.vICMSOp = m("0.54");
        c.pDif = Money(100);
        c.vICMSDif = m("0.54");
    }
    // Tax withheld earlier is stated in its own fields: 3.00 at 18% is 0.54.
    if (cst == cst60) {
        c.vBCSTRet = Money(3);
        c.pST = Money(18);
        c.vICMSSTRet = m("0.54");
    }
    if (cst == cst40)
        c.vICMSDeson = Money();
}

// The conditions overlap on purpose: 900 enters all three, 201 the first two and 101 only the
// first. 102 and 500 get nothing beyond the code itself. The regime is not set here, so the
// document must already have one that goes with CSOSN.
void icmsSimples(TDetCollectionItem& d, TfisCSOSNIcms csosn)
{
    TICMS& c = d.Imposto.ICMS;
    c.CSOSN = csosn;
    if (csosn == csosn101 || csosn == csosn201 || csosn == csosn900) {
        c.pCredSN = m("1.25");
        // 3.00 at 1.25% is 0.0375, rounded to 0.04.
        c.vCredICMSSN = m("0.04");
    }
    // Same figures as the substitution in icmsNormal: 4.20 at 18% less 0.54, rounded to 0.22.
    if (csosn == csosn201 || csosn == csosn900) {
        c.modBCST = dbisMargemValorAgregado;
        c.vBCST = m("4.2");
        c.pICMSST = Money(18);
        c.vICMSST = m("0.22");
    }
    if (csosn == csosn900) {
        c.modBC = dbiValorOperacao;
        c.vBC = Money(3);
        c.pICMS = Money(18);
        c.vICMS = m("0.54");
    }
}

// The items and the totals' goods value agree: n items of 3.00.
void totaisDeItens(TNFe& n)
{
    // Counts the items present at the moment of the call, so it must come after the last item is
    // added: eight items give 24.00. The payment is changed along with the totals, which needs a
    // first entry in pag.
    const Money total = Money(3 * n.Det.Count());
    n.Total.ICMSTot.vProd = total;
    n.Total.ICMSTot.vNF = total;
    n.pag.Items(0).vPag = total;
}

// One variation of the base document. preenche receives a document that PreencheComItem has
// already filled and changes only what the case needs; nome appears in the failure messages.
struct Fixture {
    const char* nome;
    std::function<void(TNFe&)> preenche;
};

// A new case is added here as one more entry, and the test loop takes it through both schemas. If
// it adds items it should end with totaisDeItens, which otherwise leaves the base document's
// totals in place.
QList<Fixture> fixtures()
{
    return {
        {"normal regime, CST 00 10 20 40 51 60 70 90",
         [](TNFe& n) {
             n.Emit.CRT = crtRegimeNormal;
             // The base item goes first, so that the document holds exactly the eight items of the
             // loop.
             n.Det.Clear();
             for (TfisCSTIcms c : {cst00, cst10, cst20, cst40, cst51, cst60, cst70, cst90})
                 icmsNormal(DocumentoBase::AdicionaItem(n), c);
             totaisDeItens(n);
             // Six of the eight items count towards the own ICMS: 00, 10, 20, 51, 70 and 90. That
             // gives 6 * 3.00 = 18.00 and 6 * 0.54 = 3.24; 40 and 60 are left out.
             n.Total.ICMSTot.vBC = Money(18);
             n.Total.ICMSTot.vICMS = m("3.24");
         }},
        {"Simples Nacional, CSOSN 101 102 201 500 900",
         [](TNFe& n) {
             // Replaces the base item by five, whose total is 15.00. The issuer's regime stays as
             // the base document has it.
             n.Det.Clear();
             for (TfisCSOSNIcms c : {csosn101, csosn102, csosn201, csosn500, csosn900})
                 icmsSimples(DocumentoBase::AdicionaItem(n), c);
             totaisDeItens(n);
         }},
        {"a service with ISSQN and ISSQNtot",
         [](TNFe& n) {
             TDetCollectionItem& d = n.Det.Items(0);
             d.Prod.NCM = QStringLiteral("00");
             d.Prod.CFOP = QStringLiteral("6933");
             d.Prod.xProd = QStringLiteral("ANIMACAO DE FESTA");
             TISSQN& s = d.Imposto.ISSQN;
             s.vBC = Money(3);
             s.vAliq = Money(5);
             // 3.00 at 5% is 0.15, repeated as vISS in the totals below.
             s.vISSQN = m("0.15");
             s.cMunFG = 3550308;
             s.cListServ = QStringLiteral("12.13");
             s.indISS = iiExigivel;
             s.indIncentivo = iiNao;
             d.Imposto.PIS.CST = pis07;
             d.Imposto.COFINS.CST = cof07;
             // The item is a service, so its 3.00 is counted in ISSQNtot and not as goods. This is
             // why totaisDeItens isn't called: it would put the 3.00 back in vProd.
             n.Total.ICMSTot.vProd = Money();
             TISSQNtot& t = n.Total.ISSQNtot;
             t.vServ = Money(3);
             t.vBC = Money(3);
             t.vISS = m("0.15");
             t.dCompet = EncodeDate(2018, 3, 25);
             t.cRegTrib = RTISSMEEPP;
         }},
        {"an import with DI and II",
         [](TNFe& n) {
             n.Ide.tpNF = tnEntrada;
             n.Ide.idDest = doExterior;
             // An empty destination is assigned first, so that no field of the previous one stays
             // beside the foreign identification.
             n.Dest.Assign(TDest());
             n.Dest.idEstrangeiro = QStringLiteral("E1234567");
             n.Dest.xNome = QStringLiteral("TOYS INTERNATIONAL");
             n.Dest.EnderDest.xLgr = QStringLiteral("MAIN STREET");
             n.Dest.EnderDest.nro = QStringLiteral("1");
             n.Dest.EnderDest.xBairro = QStringLiteral("DOWNTOWN");
             n.Dest.EnderDest.cPais = 2496;
             n.Dest.EnderDest.xPais = QStringLiteral("ESTADOS UNIDOS");
             n.Dest.indIEDest = inNaoContribuinte;
             TDetCollectionItem& d = n.Det.Items(0);
             d.Prod.CFOP = QStringLiteral("3102");
             // The groups are nested: the declaration belongs to the product, and the addition
             // below belongs to the declaration.
             TDICollectionItem& di = d.Prod.DI.Add();
             di.nDi = QStringLiteral("181234567890");
             di.dDi = EncodeDate(2018, 3, 1);
             di.xLocDesemb = QStringLiteral("SANTOS");
             di.UFDesemb = QStringLiteral("SP");
             di.dDesemb = EncodeDate(2018, 3, 2);
             di.tpViaTransp = tvMaritima;
             di.vAFRMM = m("0.75");
             di.tpIntermedio = tiContaPropria;
             di.cExportador = QStringLiteral("EXP01");
             TAdiCollectionItem& a = di.adi.Add();
             a.nAdicao = 1;
             a.nSeqAdi = 1;
             a.cFabricante = QStringLiteral("FAB01");
             TII& ii = d.Imposto.II;
             ii.vBc = Money(3);
             ii.vDespAdu = m("0.5");
             ii.vII = m("0.6");
             ii.vIOF = m("0.01");
             // With a single item, the total repeats its II value.
             n.Total.ICMSTot.vII = m("0.6");
         }},
        {"an export",
         [](TNFe& n) {
             n.Ide.idDest = doExterior;
             n.Dest.Assign(TDest());
             n.Dest.idEstrangeiro = QStringLiteral("P987654");
             n.Dest.xNome = QStringLiteral("FIESTA SA");
             n.Dest.EnderDest.xLgr = QStringLiteral("CALLE MAYOR");
             n.Dest.EnderDest.nro = QStringLiteral("10");
             n.Dest.EnderDest.xBairro = QStringLiteral("CENTRO");
             n.Dest.EnderDest.cPais = 639;
             n.Dest.EnderDest.xPais = QStringLiteral("ARGENTINA");
             n.Dest.indIEDest = inNaoContribuinte;
             TDetCollectionItem& d = n.Det.Items(0);
             d.Prod.CFOP = QStringLiteral("7101");
             // Export data sits at two levels: the drawback number on the item, the place of
             // departure in the document's exporta group.
             TdetExportCollectionItem& x = d.Prod.detExport.Add();
             x.nDraw = QStringLiteral("181234564");
             n.exporta.UFSaidaPais = QStringLiteral("SP");
             n.exporta.xLocExporta = QStringLiteral("PORTO DE SANTOS");
             n.exporta.xLocDespacho = QStringLiteral("SANTOS");
         }},
        {"a fuel, a vehicle and a medicine with rastro",
         [](TNFe& n) {
             TProd& comb = n.Det.Items(0).Prod;
             comb.xProd = QStringLiteral("GAS DE COZINHA");
             comb.comb.cProdANP = 210203001;
             comb.comb.descANP = QStringLiteral("GLP");
             comb.comb.pGLP = Money(100);
             comb.comb.UFcons = QStringLiteral("SP");
             // The work on comb is finished before this item is added, and likewise for v before
             // the next one. Keeping that order means no reference has to outlive a change to the
             // item collection.
             TveicProd& v = DocumentoBase::AdicionaItem(n).Prod.veicProd;
             v.tpOP = toVendaConcessionaria;
             v.chassi = QStringLiteral("9BWZZZ377VT004251");
             v.cCor = QStringLiteral("0001");
             v.xCor = QStringLiteral("BRANCO");
             v.pot = QStringLiteral("100");
             v.Cilin = QStringLiteral("1600");
             v.pesoL = QStringLiteral("1000");
             v.pesoB = QStringLiteral("1200");
             v.nSerie = QStringLiteral("123456789");
             v.tpComb = QStringLiteral("02");
             v.nMotor = QStringLiteral("MOTOR1");
             v.CMT = QStringLiteral("0001.5000");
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
             TProd& med = DocumentoBase::AdicionaItem(n).Prod;
             med.xProd = QStringLiteral("ANTITERMICO");
             med.NCM = QStringLiteral("30049099");
             // The batch goes in rastro and the medicine's own data in med, two separate
             // collections of the same product.
             TrastroCollectionItem& r = med.rastro.Add();
             r.nLote = QStringLiteral("L42");
             r.qLote = m("1.5");
             r.dFab = EncodeDate(2018, 1, 2);
             r.dVal = EncodeDate(2019, 1, 2);
             TmedCollectionItem& x = med.med.Add();
             x.cProdANVISA = QStringLiteral("1234567890123");
             x.vPMC = m("9.9");
             // Three items, so the totals and the payment become 9.00.
             totaisDeItens(n);
         }},
        {"IPI by rate and by unit",
         [](TNFe& n) {
             n.Emit.CRT = crtRegimeNormal;
             // IPI is tested on normal-regime items, so each of the three gets a CST 00 ICMS as
             // well.
             icmsNormal(n.Det.Items(0), cst00);
             TIPI& porAliquota = n.Det.Items(0).Imposto.IPI;
             porAliquota.CST = ipi50;
             porAliquota.vBC = Money(3);
             porAliquota.pIPI = Money(10);
             // By rate: 3.00 at 10% is 0.30.
             porAliquota.vIPI = m("0.3");
             TDetCollectionItem& d = DocumentoBase::AdicionaItem(n);
             icmsNormal(d, cst00);
             TIPI& porUnidade = d.Imposto.IPI;
             porUnidade.cEnq = QStringLiteral("301");
             porUnidade.CST = ipi50;
             // By unit: 2 units at 0.10 give 0.20. vBC and pIPI are not set here, so the quantity
             // and unit value are what the writer has to go on.
             porUnidade.qUnid = Money(2);
             porUnidade.vUnid = m("0.1");
             porUnidade.vIPI = m("0.2");
             TDetCollectionItem& nt = DocumentoBase::AdicionaItem(n);
             icmsNormal(nt, cst00);
             // Only the CST is set, with no amounts, to exercise the form without tax.
             nt.Imposto.IPI.CST = ipi53;
             totaisDeItens(n);
             // 0.30 by rate plus 0.20 by unit; the third item adds nothing.
             n.Total.ICMSTot.vIPI = m("0.5");
         }},
        {"a carrier with volumes and seals, a billing of three instalments, a card payment",
         [](TNFe& n) {
             TTransp& t = n.Transp;
             t.modFrete = mfContaEmitente;
             t.Transporta.CNPJCPF = QStringLiteral("33000167000101");
             t.Transporta.xNome = QStringLiteral("TRANSPORTES RAPIDOS");
             t.Transporta.IE = QStringLiteral("ISENTO");
             t.Transporta.xEnder = QStringLiteral("RUA DO PORTO, 10");
             t.Transporta.xMun = QStringLiteral("SANTOS");
             t.Transporta.UF = QStringLiteral("SP");
             t.veicTransp.placa = QStringLiteral("ABC1D23");
             t.veicTransp.UF = QStringLiteral("SP");
             // The second statement reaches the same trailer through its index, so Reboque must
             // have been empty before.
             t.Reboque.Add().placa = QStringLiteral("REB1234");
             t.Reboque.Items(0).UF = QStringLiteral("SP");
             TVolCollectionItem& v = t.Vol.Add();
             v.qVol = 2;
             v.esp = QStringLiteral("CAIXA");
             v.pesoL = m("10.5");
             v.pesoB = m("11");
             v.Lacres.Add().nLacre = QStringLiteral("L1");
             v.Lacres.Add().nLacre = QStringLiteral("L2");
             TFat& f = n.Cobr.Fat;
             f.nFat = QStringLiteral("123");
             // The invoice's 3.00 equals the three instalments of 1.00 added below.
             f.vOrig = Money(3);
             f.vLiq = Money(3);
             for (int i = 1; i <= 3; ++i) {
                 TDupCollectionItem& d = n.Cobr.Dup.Add();
                 // Gives 001, 002 and 003. The two zeros are fixed text, so the number keeps three
                 // digits only up to 9.
                 d.nDup = QStringLiteral("00%1").arg(i);
                 // The due dates fall on 25 April, May and June 2018. The month is 3 + i, so more
                 // than nine instalments would run past December.
                 d.dVenc = EncodeDate(2018, 3 + i, 25);
                 d.vDup = Money(1);
             }
             // Changes the existing payment instead of adding one, so its amount stays as it was
             // and still matches the single item.
             TpagCollectionItem& p = n.pag.Items(0);
             p.indPag = ipPrazo;
             p.tPag = fpCartaoCredito;
             p.tpIntegra = tiPagIntegrado;
             p.CNPJ = QStringLiteral("33000167000101");
             p.tBand = bcVisa;
             p.cAut = QStringLiteral("AUT123");
         }},
        {"infAdic with obsCont, and cana",
         [](TNFe& n) {
             n.InfAdic.infCpl = QStringLiteral("Festa de 25/03");
             TobsContCollectionItem& o = n.InfAdic.obsCont.Add();
             o.xCampo = QStringLiteral("Pedido");
             o.xTexto = QStringLiteral("PED-77");
             TCana& c = n.cana;
             c.safra = QStringLiteral("2017/2018");
             c.ref = QStringLiteral("03/2018");
             TForDiaCollectionItem& d = c.fordia.Add();
             d.dia = 5;
             d.qtde = m("12.5");
             c.qTotMes = 12.5;
             c.qTotAnt = 100;
             // The month's 12.5 plus the earlier 100.
             c.qTotGer = 112.5;
             c.vFor = Money(100);
             c.vLiqFor = Money(100);
         }},
    };
}

// The time zone and the clock are shared by the whole process. Each test runs with both fixed and
// gives them back afterwards, so results don't depend on the machine or on the order of tests.
class NFeWEsquema : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the two settings below, or the changed zone would be what TearDown
        // restores.
        fusoAntes.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzManual);
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        // Deliberately in another month than the documents, which are of March 2018: a key built
        // from the clock would show 1806 and fail in confereChave.
        Clock::SetFixed(QDateTime(QDate(2018, 6, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        // GoogleTest also runs this after a failed assertion, so a failing test doesn't pass its
        // zone on to the next.
        TimeZoneConf().Assign(fusoAntes);
        Clock::SetFixed(QDateTime());
    }

    // The key in the Id is the model's: its fields and its check digit.
    static void confereChave(const TNFe& n, const QString& xml)
    {
        const QString id = n.infNFe.ID;
        // "NFe" plus 44 digits. A wrong size ends this helper, since the slices below would have
        // no meaning, but the calling test goes on.
        ASSERT_EQ(id.size(), 47);
        EXPECT_TRUE(id.startsWith(QStringLiteral("NFe")));
        // The slices follow one another without gaps: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 + 1 = 44.
        // Numbers are padded with zeros on the left, so a series of 1 is compared as 001.
        const QString chave = id.mid(3);
        for (QChar c : chave)
            EXPECT_TRUE(c.isDigit()) << id.toStdString();
        EXPECT_EQ(chave.mid(0, 2), QString::number(n.Ide.cUF));
        EXPECT_EQ(chave.mid(2, 4), QStringLiteral("1803"));
        EXPECT_EQ(chave.mid(6, 14), ApenasDigitos(n.Emit.CNPJCPF).rightJustified(14, u'0'));
        EXPECT_EQ(chave.mid(20, 2), QString::number(n.Ide.modelo));
        EXPECT_EQ(chave.mid(22, 3), QString::number(n.Ide.serie).rightJustified(3, u'0'));
        EXPECT_EQ(chave.mid(25, 9), QString::number(n.Ide.nNF).rightJustified(9, u'0'));
        EXPECT_EQ(chave.mid(34, 1), QStringLiteral("1"));
        EXPECT_EQ(chave.mid(35, 8), QString::number(n.Ide.cNF).rightJustified(8, u'0'));
        // First the model's digit against the recomputed one, then the key's last digit against
        // the model's, so an error in either place shows.
        EXPECT_EQ(n.Ide.cDV, digitoDaChave(chave.left(43)));
        EXPECT_EQ(chave.right(1).toInt(), n.Ide.cDV);
        // Up to here only the model was checked. Now the written text must carry the same Id, and
        // the signature's reference must point to it.
        EXPECT_EQ(DocumentoBase::Lido(xml, "infNFe", "Id"), id);
        EXPECT_EQ(DocumentoBase::Lido(xml, "Reference", "URI"), QStringLiteral("#") + id);
    }

    // Writes the document, which must give no alert; its text, checked against nfe_v4.00,
    // and then, with a protocol, its authorised form against procNFe_v4.00.
    void confere(TNFe& n)
    {
        assina(n);
        // One writer serves both writings. It works on n itself, so the protocol set further down
        // is seen by the second one.
        TNFeW w(n);
        EXPECT_TRUE(DocumentoBase::Escreve(w)) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        // Kept as a copy, because the second writing replaces the generator's text and this one is
        // compared with it at the end.
        const QString xml = w.Gerador.ArquivoFormatoXML;
        const QStringList erros = EsquemaXml::Valida(QStringLiteral("nfe_v4.00.xsd"), xml);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString() << "\n" << xml.toStdString();
        const QByteArray bytes = xml.toUtf8();
        EXPECT_TRUE(isValidUtf8(bytes));
        // The root element stands at the very first byte, so nothing precedes it, and without a
        // protocol there is no nfeProc around it.
        EXPECT_TRUE(bytes.startsWith("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"));
        confereChave(n, xml);

        TProcNFe& p = n.procNFe;
        p.tpAmb = n.Ide.tpAmb;
        p.verAplic = QStringLiteral("SP_NFE_PL009_V4");
        // The key without its "NFe" prefix. The Id is filled in by the first writing, so the
        // protocol can't be set before it.
        p.chNFe = n.infNFe.ID.mid(3);
        p.dhRecbto = EncodeDateTime(2018, 3, 25, 13, 6, 0);
        p.nProt = QStringLiteral("135180000000001");
        p.digVal = n.signature.DigestValue;
        p.cStat = 100;
        p.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
        EXPECT_TRUE(DocumentoBase::Escreve(w)) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        const QString proc = w.Gerador.ArquivoFormatoXML;
        // The same call now gives the wrapped form, because n has a protocol.
        EXPECT_TRUE(proc.startsWith(QStringLiteral("<nfeProc ")));
        const QStringList errosProc = EsquemaXml::Valida(QStringLiteral("procNFe_v4.00.xsd"), proc);
        EXPECT_TRUE(errosProc.isEmpty()) << errosProc.join(u'\n').toStdString();
        // The authorised form holds the same document.
        EXPECT_TRUE(proc.contains(xml));
        confereChave(n, proc);
    }

    TTimeZoneConf fusoAntes;
};

// Each case starts from a new TNFe, so nothing is carried from one to the next. A failed EXPECT
// doesn't stop the loop, and the trace tells which case it belongs to.
TEST_F(NFeWEsquema, FixtureDocumentsAreAcceptedWithAndWithoutTheProtocol)
{
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.nome);
        TNFe n;
        DocumentoBase::PreencheComItem(n);
        f.preenche(n);
        confere(n);
    }
}

TEST_F(NFeWEsquema, NFCeWithCashChangeAndTheQrCodeSupplement)
{
    TNFe n;
    DocumentoBase::PreencheComItem(n);
    // Set before the first writing, since the model number is part of the key.
    n.Ide.modelo = 65;
    n.Ide.idDest = doInterna;
    n.Ide.tpImp = tiNFCe;
    n.Ide.dSaiEnt = TDateTime();
    n.Dest.Assign(TDest());
    n.Transp.modFrete = mfSemFrete;
    // 5.00 paid less 2.00 change leaves the item's 3.00.
    n.pag.Items(0).vPag = Money(5);
    n.pag.vTroco = Money(2);
    // The key first: the QR code carries it.
    TNFeW w(n);
    // Run only to have the Id filled in; the text is discarded. No field that enters the key may
    // change between here and confere, or the QR code would carry a different key from the
    // document.
    w.GerarXml();
    n.infNFeSupl.qrCode = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + n.infNFe.ID.mid(3)
                        + QStringLiteral("|2|1|1|") + QStringLiteral("0123456789abcdef0123456789ABCDEF01234567");
    n.infNFeSupl.urlChave = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/consulta");
    confere(n);
    // confere leaves its protocol in n. The number is cleared before the document is written again
    // for the checks below.
    n.procNFe.nProt.clear();
    TNFeW escritor(n);
    DocumentoBase::Escreve(escritor);
    const QString xml = escritor.Gerador.ArquivoFormatoXML;
    // Compared as exact text, which also fixes the order of the elements, the two decimals and the
    // place of vTroco after detPag.
    EXPECT_EQ(DocumentoBase::Grupo(xml, QStringLiteral("pag")),
              QStringLiteral("<pag><detPag><tPag>01</tPag><vPag>5.00</vPag></detPag><vTroco>2.00</vTroco></pag>"));
    // The destination was emptied above, so no dest group may be written, not even an empty one.
    EXPECT_EQ(DocumentoBase::Grupo(xml, QStringLiteral("dest")), QString());
    EXPECT_EQ(DocumentoBase::Lido(xml, "qrCode"), n.infNFeSupl.qrCode);
}

TEST_F(NFeWEsquema, DescriptionsInUtf8AndACharacterOutsideTheLayout)
{
    // With the accents kept, the text comes through unchanged and the document is accepted.
    TNFe n;
    DocumentoBase::PreencheComItem(n);
    n.Det.Items(0).Prod.xProd = QStringLiteral("Ação Çarpintaria");
    TNFeW w(n);
    // The option belongs to this writer and must be set before writing. It also holds for the
    // second writing below.
    w.Gerador.Opcoes.RetirarAcentos = false;
    EXPECT_TRUE(DocumentoBase::Escreve(w)) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    const QByteArray bytes = w.Gerador.ArquivoFormatoXML.toUtf8();
    EXPECT_TRUE(isValidUtf8(bytes));
    // The literal is split because a hex escape takes every hex digit that follows: joined, the
    // "a" of "arpintaria" would be read as part of \x87.
    EXPECT_TRUE(bytes.contains("<xProd>A\xC3\xA7\xC3\xA3o \xC3\x87" "arpintaria</xProd>"));
    EXPECT_EQ(DocumentoBase::Lido(w.Gerador.ArquivoFormatoXML, "xProd"), QStringLiteral("Ação Çarpintaria"));

    // An en dash is not in the layout's character set: the character alert, and false.
    n.Det.Items(0).Prod.xProd = QStringLiteral("Bolo – chocolate");
    // Same writer, with the description changed in the model after the first writing.
    EXPECT_FALSE(DocumentoBase::Escreve(w));
    // Exactly one alert, so the bad character isn't reported twice. The size is asserted because
    // at(0) below needs an element.
    ASSERT_EQ(w.Gerador.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(w.Gerador.ListaDeAlertas.at(0).contains(QStringLiteral("ID:I04/xProd")));
    EXPECT_TRUE(w.Gerador.ListaDeAlertas.at(0).contains(QStringLiteral("Caractere não permitido")))
        << w.Gerador.ListaDeAlertas.at(0).toStdString();
    // The text is still produced when there is an alert, and it must remain valid UTF-8.
    EXPECT_TRUE(isValidUtf8(w.Gerador.ArquivoFormatoXML.toUtf8()));
}

}  // namespace test_nfew_esquema
