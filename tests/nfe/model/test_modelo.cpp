// The NF-e document model: the constructors' defaults, the derived texts, the typed
// collections and the deep Assign.
#include <gtest/gtest.h>

#include "nfe/model/DocumentoNFe.h"
#include "platform/Formats.h"
#include "tests/nfe/model/ComparaModelo.h"
#include "tests/support/QtPrinters.h"

namespace test_modelo {

// Amounts are built from text, so the decimals are those written and do not pass through a double.
Money m(const char* texto)
{
    return Money::parse(QString::fromLatin1(texto));
}

// A fuel with all fifteen properties, sub-groups included.
void preencheCombustivel(TComb& c)
{
    // The fuel gets a value other than the default in each property set here. A property that
    // Assign forgot would keep its old value and show in the comparison, which a zero could hide.
    c.cProdANP = 210203001;
    c.pMixGN = m("12.5");
    c.descANP = QStringLiteral("GLP");
    c.pGLP = m("60.1");
    c.pGNn = m("20.2");
    c.pGNi = m("19.7");
    c.vPart = m("3.25");
    c.CODIF = QStringLiteral("123456789");
    c.qTemp = m("1000.1234");
    c.UFcons = QStringLiteral("SP");
    c.CIDE.qBCProd = m("10");
    c.CIDE.vAliqProd = m("0.1");
    c.CIDE.vCIDE = m("1");
    c.ICMS.vBCICMS = m("100");
    c.ICMS.vICMS = m("18");
    c.ICMS.vBCICMSST = m("120");
    c.ICMS.vICMSST = m("3.6");
    c.ICMSInter.vBCICMSSTDest = m("50");
    c.ICMSInter.vICMSSTDest = m("6");
    c.ICMSCons.vBCICMSSTCons = m("40");
    c.ICMSCons.vICMSSTCons = m("4.8");
    // UFcons exists both in the fuel and in this sub-group; SP there and RJ here make a mix-up
    // between the two visible.
    c.ICMSCons.UFcons = QStringLiteral("RJ");
    c.encerrante.nBico = 3;
    c.encerrante.nBomba = 2;
    c.encerrante.nTanque = 1;
    c.encerrante.vEncIni = m("1000.5");
    c.encerrante.vEncFin = m("1040.75");
}

// Three items: a fuel; an import with two additions, two batches and an export detail; a
// medicine, a weapon and a vehicle.
void preencheOrigem(TNFe& n)
{
    n.infNFe.ID = QStringLiteral("NFe35261211222333000181550010000001231123456780");
    n.infNFe.SetVersao(4);
    n.Ide.cUF = 35;
    n.Ide.natOp = QStringLiteral("VENDA");
    n.Ide.dEmi = EncodeDateTime(2026, 12, 17, 10, 30, 0);
    n.Ide.tpNF = tnSaida;
    // Add returns the new item, so it can be filled in the same statement. The two references use
    // different parts of the item, the key in one and the RefECF group in the other.
    n.Ide.NFref.Add().refNFe = QStringLiteral("35261211222333000181550010000000991123456781");
    n.Ide.NFref.Add().RefECF.nCOO = QStringLiteral("000123");
    n.Emit.CNPJCPF = QStringLiteral("11222333000181");
    n.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    n.Emit.CRT = crtSimplesNacional;
    // A new address comes with 1058 and BRASIL, so this country proves that Assign carries the
    // value over the defaults of the constructor.
    n.Dest.EnderDest.cPais = 1600;
    n.Dest.EnderDest.xPais = QStringLiteral("CHINA");
    n.autXML.Add().CNPJCPF = QStringLiteral("12345678909");

    // The reference returned by Add is used up before the next item is added to Det; keep that
    // order when extending the data, so that nothing here depends on items staying in place while
    // the collection grows.
    TDetCollectionItem& combustivel = n.Det.Add();
    combustivel.Prod.cProd = QStringLiteral("GLP13");
    // A double with ten decimals; the test expects it back from Assign exactly, without rounding
    // to the four decimals that amounts are shown with.
    combustivel.Prod.vUnCom = 0.1234567891;
    combustivel.Prod.qCom = m("13");
    preencheCombustivel(combustivel.Prod.comb);
    combustivel.Imposto.ICMS.CST = cst60;
    combustivel.Imposto.ICMS.vICMSSTRet = m("2.5");

    TDetCollectionItem& importado = n.Det.Add();
    importado.Prod.cProd = QStringLiteral("IMP01");
    importado.Prod.NVE.Add().NVE = QStringLiteral("AA0001");
    TDICollectionItem& di = importado.Prod.DI.Add();
    di.nDi = QStringLiteral("2612345678");
    di.dDi = EncodeDate(2026, 12, 1);
    di.tpViaTransp = tvMaritima;
    di.vAFRMM = m("25.5");
    // The two additions differ in each field (numbers 1 and 2, sequences 11 and 12, FAB1 and
    // FAB2), so a copy that repeated the first one or swapped them would be found.
    for (int i = 1; i <= 2; ++i) {
        TAdiCollectionItem& a = di.adi.Add();
        a.nAdicao = i;
        a.nSeqAdi = 10 + i;
        a.cFabricante = QStringLiteral("FAB%1").arg(i);
        a.vDescDI = Money(i);
    }
    // The batches hold 5 and 10 units, made in months 1 and 2 of 2026 and valid until the same day
    // of 2027.
    for (int i = 1; i <= 2; ++i) {
        TrastroCollectionItem& r = importado.Prod.rastro.Add();
        r.nLote = QStringLiteral("L%1").arg(i);
        r.qLote = Money(5 * i);
        r.dFab = EncodeDate(2026, i, 1);
        r.dVal = EncodeDate(2027, i, 1);
    }
    importado.Prod.detExport.Add().nRE = QStringLiteral("RE1");
    importado.Imposto.II.vII = m("7.77");
    importado.Imposto.IPI.cEnq = QStringLiteral("999");

    TDetCollectionItem& outros = n.Det.Add();
    TmedCollectionItem& med = outros.Prod.med.Add();
    med.cProdANVISA = QStringLiteral("1234567890123");
    med.vPMC = m("19.9");
    TarmaCollectionItem& arma = outros.Prod.arma.Add();
    arma.tpArma = taUsoRestrito;
    arma.nSerie = QStringLiteral("S123");
    outros.Prod.veicProd.chassi = QStringLiteral("9BWZZZ377VT004251");
    outros.Prod.veicProd.tpComb = QStringLiteral("16");
    outros.Imposto.ICMSUFDest.vICMSUFDest = m("1.11");
    outros.infAdProd = QStringLiteral("Brinde");
    outros.pDevol = m("100");

    n.Total.ICMSTot.vNF = m("321.09");
    n.Transp.modFrete = mfSemFrete;
    // Goes two collections deep: a seal inside a volume inside the transport group, so Assign has
    // to follow nested collections here as well.
    n.Transp.Vol.Add().Lacres.Add().nLacre = QStringLiteral("LACRE1");
    n.Transp.Reboque.Add().placa = QStringLiteral("ABC1D23");
    n.Cobr.Dup.Add().vDup = m("321.09");
    n.pag.vTroco = m("5");
    // The payments add up to 326.09, which is the total of 321.09 plus the change of 5.
    for (TfisFormaPagamento forma : {fpDinheiro, fpCartaoCredito}) {
        TpagCollectionItem& p = n.pag.Add();
        p.tPag = forma;
        p.vPag = forma == fpDinheiro ? m("200") : m("126.09");
    }
    // Indexes start at 0, so this is the card payment; the cash one keeps the defaults for the
    // brand and the authorization.
    n.pag.Items(1).tBand = bcElo;
    n.pag.Items(1).cAut = QStringLiteral("AUT1");
    n.InfAdic.obsCont.Add().xTexto = QStringLiteral("Festa");
    n.InfAdic.procRef.Add().indProc = ipJusticaFederal;
    n.cana.fordia.Add().qtde = m("3");
    n.cana.qTotMes = 1.5;
    n.infNFeSupl.qrCode = QStringLiteral("https://qr");
    n.signature.DigestValue = QStringLiteral("ZGln");
    n.procNFe.nProt = QStringLiteral("135260000000001");
    n.procNFe.dhRecbto = EncodeDateTime(2026, 12, 17, 10, 31, 0);
}

// Five other items, with their own sub-collections, and other values everywhere.
void preencheDestino(TNFe& n)
{
    n.infNFe.SetVersao(3.1);
    n.Ide.NFref.Add().refCTe = QStringLiteral("CTE");
    n.Emit.xNome = QStringLiteral("OUTRO");
    // Five items against the three of the source: Assign has to drop the surplus and not just
    // overwrite the first ones.
    for (int i = 0; i < 5; ++i) {
        TDetCollectionItem& d = n.Det.Add();
        d.Prod.cProd = QStringLiteral("OLD%1").arg(i);
        d.Prod.rastro.Add().nLote = QStringLiteral("VELHO");
        d.Prod.med.Add();
        d.Prod.arma.Add();
        // The source sets this amount only in its first item, so a 99 left in the second or third
        // would show that the old contents survived.
        d.Prod.comb.CIDE.vCIDE = m("99");
        d.Imposto.PIS.CST = pis99;
    }
    n.pag.Add();
    n.pag.vTroco = m("1");
    n.Transp.Vol.Add();
    n.Transp.Vol.Add();
    // The source leaves the certificate empty. Assign must copy that emptiness too, instead of
    // skipping blank values.
    n.signature.X509Certificate = QStringLiteral("CERT");
}

TEST(TNFe, DefaultsOfANewDocument)
{
    TNFe n;
    EXPECT_EQ(n.infNFe.Versao(), 2.0);
    EXPECT_EQ(n.infNFe.VersaoStr(), QStringLiteral("versao=\"2.00\""));
    // Setting the version also changes the derived attribute text, which is written with two
    // decimals: 4 becomes "4.00".
    n.infNFe.SetVersao(4);
    EXPECT_EQ(n.infNFe.Versao(), 4.0);
    EXPECT_EQ(n.infNFe.VersaoStr(), QStringLiteral("versao=\"4.00\""));
    // A negative version is not kept: both the number and the text go back to the 2.00 of a new
    // document.
    n.infNFe.SetVersao(-1);
    EXPECT_EQ(n.infNFe.Versao(), 2.0);
    EXPECT_EQ(n.infNFe.VersaoStr(), QStringLiteral("versao=\"2.00\""));

    EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(n.Ide.indPag, ipVista);
    EXPECT_EQ(n.Ide.tpAmb, taProducao);
    EXPECT_EQ(n.Dest.indIEDest, inContribuinte);
    EXPECT_EQ(n.Transp.modFrete, mfContaEmitente);
    EXPECT_EQ(n.pag.vTroco, Money());
    // The payment indicator has two defaults: ipNenhum in a payment, ipVista in the identification
    // group.
    EXPECT_EQ(n.pag.Add().indPag, ipNenhum);

    TDetCollectionItem& item = n.Det.Add();
    EXPECT_EQ(item.Prod.indEscala, ieNenhum);
    EXPECT_EQ(item.Prod.IndTot, itSomaTotalNFe);
    EXPECT_EQ(item.Imposto.ICMS.CST, cst00);
    // A new item has a CST set but an empty CSOSN, so code that tests CSOSN can tell that none was
    // chosen.
    EXPECT_EQ(item.Imposto.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(item.Imposto.ICMS.vICMS, Money());
    EXPECT_EQ(item.Imposto.PIS.CST, pis01);
    EXPECT_EQ(item.Imposto.COFINS.CST, cof01);
    EXPECT_EQ(item.Imposto.ISSQN.cSitTrib, ISSQNcSitTribVazio);

    EXPECT_EQ(CodigoMunicipioExterior, 9999999);
    EXPECT_EQ(NomeMunicipioExterior, QStringLiteral("EXTERIOR"));
    EXPECT_EQ(UFExterior, QStringLiteral("EX"));
}

TEST(TveicProd, CombDescricao)
{
    // A single digit is padded before the lookup, so "1" gives "01 - ALCOOL". A code that is not
    // known, a text that is not a number and an empty one come back as they are, without an error.
    const std::pair<const char*, const char*> casos[] = {
        {"02", "02 - GASOLINA"},
        {"1", "01 - ALCOOL"},
        {"18", "18 - GASOLINA/ELETRICO"},
        {"99", "99"},
        {"GN", "GN"},
        {"", ""},
    };
    for (const auto& [codigo, descricao] : casos) {
        TveicProd v;
        v.tpComb = QString::fromLatin1(codigo);
        EXPECT_EQ(v.CombDescricao(), QString::fromLatin1(descricao)) << codigo;
    }
}

TEST(TCollection, IndexOutOfRangeRaisesAndItemsKeepOrder)
{
    TNFe n;
    // On an empty collection even index 0 is out of range.
    EXPECT_THROW(n.Det.Items(0), EListError);
    n.Det.Add().Prod.cProd = QStringLiteral("A");
    n.Det.Add().Prod.cProd = QStringLiteral("C");
    EXPECT_THROW(n.Det.Items(n.Det.Count()), EListError);
    EXPECT_THROW(n.Det.Items(-1), EListError);
    // With two items the valid positions to delete are 0 and 1. The two refused calls must leave
    // the collection as it was, since the count of 3 below is taken after one good insertion.
    EXPECT_THROW(n.Det.Delete(2), EListError);
    EXPECT_THROW(n.Det.Insert(3), EListError);

    // Insert puts the new item before the one at that position: A, C becomes A, B, C.
    n.Det.Insert(1).Prod.cProd = QStringLiteral("B");
    ASSERT_EQ(n.Det.Count(), 3);
    EXPECT_EQ(n.Det.Items(1).Prod.cProd, QStringLiteral("B"));
    // The index follows the place of the item, not the order of creation: C was added second and
    // now answers 2. After the deletion of A below it answers 1.
    EXPECT_EQ(n.Det.Items(2).Index(), 2);
    EXPECT_EQ(n.Det.Items(2).Collection(), &n.Det);
    n.Det.Delete(0);
    EXPECT_EQ(n.Det.Items(0).Prod.cProd, QStringLiteral("B"));
    EXPECT_EQ(n.Det.Items(1).Index(), 1);

    // A new item comes with its groups, empty, whatever the items before it hold.
    n.Det.Items(0).Prod.rastro.Add();
    n.Det.Items(0).Imposto.ICMS.vBC = Money(10);
    // The item before it now has a batch and a tax base, so anything shared between items or
    // copied from the last one would show up here.
    const TDetCollectionItem& novo = n.Det.Add();
    EXPECT_TRUE(DiferencasModelo(novo.Prod, TProd()).isEmpty());
    EXPECT_TRUE(DiferencasModelo(novo.Imposto, TImposto()).isEmpty());
    EXPECT_EQ(novo.Prod.rastro.Count(), 0);

    // Assigning a collection to itself keeps its items.
    n.Det.Assign(n.Det);
    // An Assign that emptied the target before reading the source would lose the items here, as
    // both are the same object. The three are B, C and the new one.
    EXPECT_EQ(n.Det.Count(), 3);
    n.Det.Clear();
    EXPECT_EQ(n.Det.Count(), 0);
}

TEST(TNFe, AssignCopiesTheWholeTreeOverAnotherDocument)
{
    TNFe origem;
    preencheOrigem(origem);
    TNFe destino;
    preencheDestino(destino);
    // Makes sure the documents differ at the start; otherwise finding no difference afterwards
    // would prove nothing.
    ASSERT_FALSE(DiferencasModelo(destino, origem).isEmpty());

    destino.Assign(origem);

    // An empty list means that the comparison found no property that differs. The single checks
    // that follow do not go through that comparison, so they still hold if it overlooks something.
    EXPECT_EQ(DiferencasModelo(destino, origem), QStringList());
    ASSERT_EQ(destino.Det.Count(), 3);
    EXPECT_EQ(destino.Det.Items(0).Prod.cProd, QStringLiteral("GLP13"));
    EXPECT_EQ(destino.Det.Items(1).Prod.DI.Items(0).adi.Count(), 2);
    EXPECT_EQ(destino.Det.Items(1).Prod.DI.Items(0).adi.Items(1).cFabricante, QStringLiteral("FAB2"));
    EXPECT_EQ(destino.Det.Items(1).Prod.rastro.Items(1).nLote, QStringLiteral("L2"));
    EXPECT_EQ(destino.Det.Items(2).Prod.med.Count(), 1);
    EXPECT_EQ(destino.Det.Items(2).Prod.arma.Items(0).tpArma, taUsoRestrito);
    EXPECT_EQ(destino.Det.Items(0).Prod.comb.encerrante.vEncFin, m("1040.75"));
    EXPECT_EQ(destino.Det.Items(0).Prod.vUnCom, 0.1234567891);
    EXPECT_EQ(destino.pag.vTroco, m("5"));
    EXPECT_EQ(destino.pag.Count(), 2);
    EXPECT_EQ(destino.Transp.Vol.Count(), 1);
    EXPECT_EQ(destino.Dest.EnderDest.xPais, QStringLiteral("CHINA"));
    // The old "CERT" must be gone, replaced by the empty value of the source.
    EXPECT_EQ(destino.signature.X509Certificate, QString());
    EXPECT_EQ(destino.procNFe.nProt, QStringLiteral("135260000000001"));
    EXPECT_EQ(destino.infNFe.VersaoStr(), QStringLiteral("versao=\"4.00\""));
    // The items are new ones: none of the five old items is left.
    for (int i = 0; i < destino.Det.Count(); ++i)
        EXPECT_EQ(destino.Det.Items(i).Index(), i);
    EXPECT_NE(destino.Det.Items(0).Prod.cProd, QStringLiteral("OLD0"));

    // The comparison names the one property that differs, by its path.
    destino.Det.Items(2).Prod.comb.CIDE.vCIDE = m("1.5");
    // Only the target is changed. If the two documents shared their groups, the source would
    // change with it and the comparison would find nothing, so this also shows that the copy is
    // deep.
    destino.pag.vTroco = m("4");
    // The left value is that of the first argument and the right one that of the second, amounts
    // with four decimals. Det[2] counts from 0: it is the third item, whose fuel the source leaves
    // unset, hence 0.0000.
    EXPECT_EQ(DiferencasModelo(destino, origem),
              QStringList({QStringLiteral("Det[2].Prod.comb.CIDE.vCIDE: 1.5000 <> 0.0000"),
                           QStringLiteral("pag.vTroco: 4.0000 <> 5.0000")}));
}

TEST(TpagCollection, AssignCopiesTheChangeAndThePaymentsInOrder)
{
    // This collection has a value of its own, the change, besides its items, so copying the items
    // alone would not be enough.
    TpagCollection origem;
    origem.vTroco = m("5");
    origem.Add().tPag = fpCheque;
    origem.Add().tPag = fpValeRefeicao;
    TpagCollection destino;
    // Three blank payments against two in the source: the count of 2 below shows that they are
    // replaced, not added to.
    destino.Add();
    destino.Add();
    destino.Add();
    destino.Assign(origem);
    EXPECT_EQ(destino.vTroco, m("5"));
    ASSERT_EQ(destino.Count(), 2);
    EXPECT_EQ(destino.Items(0).tPag, fpCheque);
    EXPECT_EQ(destino.Items(1).tPag, fpValeRefeicao);
    EXPECT_EQ(destino.Items(1).indPag, ipNenhum);
}

TEST(TPersistent, AssignFromAnotherClassRaises)
{
    TIde ide;
    TEmit emitente;
    // Caught by hand to check the text as well as the type of the error: the class of the source
    // is named first, then that of the target.
    try {
        ide.Assign(emitente);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não é possível atribuir TEmit a TIde."));
    }
    TSignature assinatura;
    TProcNFe protocolo;
    // Refused in both directions, so neither class accepts the other as a source.
    EXPECT_THROW(assinatura.Assign(protocolo), EConvertError);
    EXPECT_THROW(protocolo.Assign(assinatura), EConvertError);
    TNFe n;
    // Two collections with different item classes do not mix either, even though autXML is part of
    // the same document.
    EXPECT_THROW(n.Det.Assign(n.autXML), EConvertError);
    EXPECT_THROW(n.infNFe.Assign(ide), EConvertError);
}

}  // namespace test_modelo
