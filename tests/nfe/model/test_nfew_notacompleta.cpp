// Whole sale notes as an office issues them, with several items, a discount, freight, tax
// substitution, IPI, PIS and COFINS, an exempt item, billing in instalments and a cash
// payment above the amount due: the text is accepted by the layout's schema, its totals are
// the ones worked out by hand from the items, and the note read back from it is the note
// written, field by field.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "nfe/model/NFeR.h"
#include "nfe/model/NFeW.h"
#include "platform/Clock.h"
#include "tests/nfe/model/ComparaModelo.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/QtPrinters.h"

namespace test_nfew_notacompleta {

Money m(const char* texto)
{
    return Money::fromSqlText(QLatin1String(texto));
}

// No key is used and nothing is computed from the note: the signature gets fixed texts, whatever
// the content. The call comes before the final writing, because the writer takes the signature
// from the model.
void assina(TNFe& n)
{
    n.signature.DigestValue = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    n.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
    n.signature.X509Certificate = QStringLiteral("Y2VydGlmaWNhZG8=");
}

// Appends an item and returns a reference into the note, through which the caller fills in the
// taxes. The total is passed in, not multiplied here, so the caller owns the rounding: 7 x
// 1.3333333333 is given as 9.33. Commercial and taxable quantity and price are kept equal.
TDetCollectionItem& item(TNFe& n, const char* codigo, const char* descricao, int quantidade, double unitario,
                         const char* total)
{
    TDetCollectionItem& d = DocumentoBase::AdicionaItem(n);
    TProd& p = d.Prod;
    p.cProd = QLatin1String(codigo);
    p.xProd = QString::fromUtf8(descricao);
    p.qCom = Money(quantidade);
    p.qTrib = Money(quantidade);
    p.vUnCom = unitario;
    p.vUnTrib = unitario;
    p.vProd = m(total);
    // The callers describe these items by CST, the normal regime's code, so the Simples Nacional
    // code is blanked to leave a single ICMS code in the item.
    d.Imposto.ICMS.CSOSN = csosnVazio;
    return d;
}

// One base serves both taxes at fixed rates. The two amounts are taken as given, already rounded,
// so a change of base at a call means working out both again.
void pisCofins(TDetCollectionItem& d, const char* base, const char* pis, const char* cofins)
{
    TPIS& p = d.Imposto.PIS;
    p.CST = pis01;
    p.vBC = m(base);
    p.pPIS = m("1.65");
    p.vPIS = m(pis);
    TCOFINS& c = d.Imposto.COFINS;
    c.CST = cof01;
    c.vBC = m(base);
    c.pCOFINS = m("7.6");
    c.vCOFINS = m(cofins);
}

// The base handed in by the callers is the goods value alone, without the discount or the freight
// that enter the ICMS base.
void ipi(TDetCollectionItem& d, const char* base, const char* valor)
{
    TIPI& i = d.Imposto.IPI;
    i.cEnq = QStringLiteral("999");
    i.CST = ipi50;
    i.vBC = m(base);
    i.pIPI = Money(5);
    i.vIPI = m(valor);
}

// A sale from São Paulo to a company in Rio de Janeiro, normal regime:
//  1. 3 x BOLO at 10.00 = 30.00, discount 1.50, freight share 2.00; ICMS 00 at 12 % on
//     30.00 - 1.50 + 2.00 = 30.50 -> 3.66; IPI 5 % of 30.00 -> 1.50; PIS 1.65 % of 30.50
//     -> 0.50325 -> 0.50; COFINS 7.6 % -> 2.318 -> 2.32.
//  2. 12 x REFRIGERANTE at 4.50 = 54.00, freight share 3.00; ICMS 10 at 12 % on 57.00 -> 6.84;
//     IPI 5 % of 54.00 -> 2.70; ST base (57.00 + 2.70) x 1.40 = 83.58, at 20 % 16.716 less
//     the own 6.84 -> 9.876 -> 9.88; PIS 0.9405 -> 0.94; COFINS 4.332 -> 4.33.
//  3. 1 x TOALHA at 15.00, ICMS 40 exempt, IPI 53, PIS and COFINS 07.
// Totals: goods 99.00, discount 1.50, freight 5.00, ICMS base 87.50 and 10.50, ST base 83.58
// and 9.88, IPI 4.20, PIS 1.44, COFINS 6.65; note 99.00 - 1.50 + 9.88 + 5.00 + 4.20 = 116.58.
// Billed as an invoice of 116.58 in two instalments of 58.29; paid in cash with 120.00, change
// 3.42.
void vendaInterestadual(TNFe& n)
{
    // The base fill comes first, since the lines below override parts of it. It also leaves one
    // payment in pag, which the end of this function edits through Items(0) without adding one.
    DocumentoBase::Preenche(n);
    n.Emit.CRT = crtRegimeNormal;
    n.Dest.CNPJCPF = QStringLiteral("33000167000101");
    n.Dest.xNome = QStringLiteral("FESTAS CARIOCAS LTDA");
    n.Dest.indIEDest = inContribuinte;
    n.Dest.IE = QStringLiteral("77452443");
    // The buyer is a registered taxpayer and not the final consumer, so the interstate sale needs
    // no DIFAL group; that group has its own case in casosImposto.
    n.Ide.indFinal = cfNao;

    TDetCollectionItem& bolo = item(n, "BOLO", "BOLO DE ANIVERSARIO", 3, 10.0, "30.00");
    bolo.Prod.vDesc = m("1.50");
    bolo.Prod.vFrete = m("2.00");
    TICMS& i1 = bolo.Imposto.ICMS;
    i1.CST = cst00;
    i1.modBC = dbiValorOperacao;
    i1.vBC = m("30.50");
    i1.pICMS = Money(12);
    i1.vICMS = m("3.66");
    // The two bases differ on purpose: IPI is taken on the 30.00 of goods, PIS and COFINS on the
    // 30.50 that already counts the discount and the freight share.
    ipi(bolo, "30.00", "1.50");
    pisCofins(bolo, "30.50", "0.50", "2.32");

    TDetCollectionItem& refri = item(n, "REFRI", "REFRIGERANTE 2L", 12, 4.5, "54.00");
    refri.Prod.vFrete = m("3.00");
    refri.Prod.NCM = QStringLiteral("22021000");
    // The CEST identifies goods subject to tax substitution, which CST 10 charges on this item.
    refri.Prod.CEST = QStringLiteral("0300700");
    TICMS& i2 = refri.Imposto.ICMS;
    i2.CST = cst10;
    i2.modBC = dbiValorOperacao;
    i2.vBC = m("57.00");
    i2.pICMS = Money(12);
    i2.vICMS = m("6.84");
    i2.modBCST = dbisMargemValorAgregado;
    i2.pMVAST = Money(40);
    i2.vBCST = m("83.58");
    i2.pICMSST = Money(20);
    i2.vICMSST = m("9.88");
    ipi(refri, "54.00", "2.70");
    pisCofins(refri, "57.00", "0.94", "4.33");

    // An exempt item carries codes without amounts. It adds 15.00 to the goods total and nothing
    // to the ICMS base, which is why that base is 30.50 + 57.00 = 87.50 while the goods come to
    // 99.00.
    TDetCollectionItem& toalha = item(n, "TOALHA", "TOALHA DE MESA", 1, 15.0, "15.00");
    toalha.Prod.NCM = QStringLiteral("63025100");
    toalha.Imposto.ICMS.CST = cst40;
    toalha.Imposto.IPI.cEnq = QStringLiteral("999");
    toalha.Imposto.IPI.CST = ipi53;
    toalha.Imposto.PIS.CST = pis07;
    toalha.Imposto.COFINS.CST = cof07;

    // The totals are typed in, not summed from the items, so that the test can hold them against
    // the sums it reads from the text. Changing an item above means changing these by hand: IPI,
    // for one, is 1.50 + 2.70 = 4.20.
    TICMSTot& t = n.Total.ICMSTot;
    t.vProd = m("99.00");
    t.vDesc = m("1.50");
    t.vFrete = m("5.00");
    t.vBC = m("87.50");
    t.vICMS = m("10.50");
    t.vBCST = m("83.58");
    t.vST = m("9.88");
    t.vIPI = m("4.20");
    t.vPIS = m("1.44");
    t.vCOFINS = m("6.65");
    // ICMS, PIS and COFINS are already inside the price and stay out of the note's value; ST and
    // IPI are charged on top of it.
    t.vNF = m("116.58");

    n.Transp.modFrete = mfContaEmitente;
    n.Transp.Transporta.CNPJCPF = QStringLiteral("11444777000161");
    n.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES RAPIDOS");
    n.Transp.Transporta.IE = QStringLiteral("ISENTO");
    n.Transp.Transporta.UF = QStringLiteral("SP");
    TVolCollectionItem& v = n.Transp.Vol.Add();
    v.qVol = 3;
    v.esp = QStringLiteral("CAIXA");
    // Weights take three decimals where amounts take two, so 25.125 has to come back whole.
    v.pesoL = m("25.125");
    v.pesoB = m("27.5");

    n.Cobr.Fat.nFat = QStringLiteral("123");
    n.Cobr.Fat.vOrig = m("116.58");
    n.Cobr.Fat.vLiq = m("116.58");
    // Gives 001 due on 25 April 2018 and 002 due on 25 May 2018. The fixed "00" prefix yields
    // three digits just for numbers below ten.
    for (int i = 1; i <= 2; ++i) {
        TDupCollectionItem& d = n.Cobr.Dup.Add();
        d.nDup = QStringLiteral("00%1").arg(i);
        d.dVenc = EncodeDate(2018, 3 + i, 25);
        d.vDup = m("58.29");
    }
    // The payment is the one the base fill left, and its means, cash, comes from there too: the
    // expected text has tPag 01 though it is not set here. 120.00 - 116.58 leaves the 3.42 of
    // change.
    n.pag.Items(0).indPag = ipVista;
    n.pag.Items(0).vPag = m("120.00");
    n.pag.vTroco = m("3.42");
}

// The same sale to a buyer abroad: no tax substitution, ICMS and IPI not due on an export
// (CST 41, IPI 53 framed 999), the second item shipped in two instalments of a price with
// more decimals than cents (7 x 1.3333333333 = 9.33).
void exportacao(TNFe& n)
{
    DocumentoBase::Preenche(n);
    n.Emit.CRT = crtRegimeNormal;
    n.Ide.idDest = doExterior;
    n.Ide.indFinal = cfNao;
    // The whole recipient is replaced by an empty one first, so that no domestic registration or
    // address of the base note is left beside the foreign identification.
    n.Dest.Assign(TDest());
    n.Dest.idEstrangeiro = QStringLiteral("P987654");
    n.Dest.xNome = QStringLiteral("FIESTA SA");
    n.Dest.EnderDest.xLgr = QStringLiteral("CALLE MAYOR");
    n.Dest.EnderDest.nro = QStringLiteral("10");
    n.Dest.EnderDest.xBairro = QStringLiteral("CENTRO");
    // An address abroad takes the layout's own codes: municipality 9999999 named EXTERIOR and
    // state EX, in place of a Brazilian town and state.
    n.Dest.EnderDest.cMun = 9999999;
    n.Dest.EnderDest.xMun = QStringLiteral("EXTERIOR");
    n.Dest.EnderDest.UF = QStringLiteral("EX");
    n.Dest.EnderDest.cPais = 639;
    n.Dest.EnderDest.xPais = QStringLiteral("ARGENTINA");
    n.Dest.indIEDest = inNaoContribuinte;
    // Both tuples must deduce to the same type, const char*, int, double, const char*, or the
    // braced list does not compile; writing 10 for 10.0 would break it.
    for (const auto& [codigo, qtd, unit, total] :
         {std::tuple{"BOLO", 3, 10.0, "30.00"}, std::tuple{"VELA", 7, 1.3333333333, "9.33"}}) {
        TDetCollectionItem& d = item(n, codigo, "ARTIGO DE FESTA", qtd, unit, total);
        // An operation code beginning with 7 is one for sales abroad and goes with idDest set to
        // doExterior above.
        d.Prod.CFOP = QStringLiteral("7101");
        d.Imposto.ICMS.CST = cst41;
        d.Imposto.IPI.cEnq = QStringLiteral("999");
        d.Imposto.IPI.CST = ipi53;
        d.Imposto.PIS.CST = pis08;
        d.Imposto.COFINS.CST = cof08;
        d.Prod.detExport.Add().nDraw = QStringLiteral("181234564");
    }
    // 30.00 + 9.33. The items bear no tax amounts, so the goods total and the note's value are the
    // same and the tax totals are expected as 0.00.
    n.Total.ICMSTot.vProd = m("39.33");
    n.Total.ICMSTot.vNF = m("39.33");
    // The place of departure belongs to exports; the interstate sale leaves this group unfilled.
    n.exporta.UFSaidaPais = QStringLiteral("SP");
    n.exporta.xLocExporta = QStringLiteral("PORTO DE SANTOS");
    n.exporta.xLocDespacho = QStringLiteral("SANTOS");
    // indPag and the change are left unset here, and the expected payment text has neither
    // element.
    n.pag.Items(0).tPag = fpOutro;
    n.pag.Items(0).vPag = m("39.33");
}

// Sums one money element over the items' groups of that name (vProd of prod, vICMS of ICMS ...),
// read from the text.
Money somaDosItens(const QString& xml, const QString& grupo, const QString& campo)
{
    // Starts at zero, so an element that no item carries sums to zero; the export note's discount
    // and freight rely on this to match 0.00.
    Money soma;
    qsizetype p = 0;
    // The space after "det" matters: it matches the item element with its number attribute and
    // passes over detPag and detExport, which begin with the same letters.
    while ((p = xml.indexOf(QStringLiteral("<det "), p)) >= 0) {
        const qsizetype fim = xml.indexOf(QStringLiteral("</det>"), p);
        const QString det = xml.mid(p, fim - p);
        // The search is narrowed to one group because the same tag occurs in several: vBC stands
        // in ICMS, IPI, PIS and COFINS alike.
        const QString g = DocumentoBase::Grupo(det, grupo);
        // The closing bracket is part of the pattern, so vBC does not pick up vBCST, nor vICMS
        // pick up vICMSST. An item whose group lacks the tag, such as the exempt one with no vIPI,
        // adds nothing.
        const QRegularExpression re(QStringLiteral("<%1>([-0-9.]+)</%1>").arg(campo));
        auto it = re.globalMatch(g);
        while (it.hasNext())
            soma += Money::fromSqlText(it.next().captured(1));
        // Going on from the closing tag keeps the same item from being counted twice.
        p = fim;
    }
    return soma;
}

// The time zone settings and the clock are shared by the whole process, so the fixture pins both
// for each test and puts them back afterwards. Without that, the dates written would depend on the
// machine and on the tests run before.
class NFeWNotaCompleta : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy has to be taken before the two settings below change the shared object.
        fusoAntes.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzManual);
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        Clock::SetFixed(QDateTime(QDate(2018, 6, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        // Restores the zone settings copied in SetUp; later tests in the same process would
        // otherwise run at -03:00.
        TimeZoneConf().Assign(fusoAntes);
        // A default-constructed QDateTime is null; it replaces the fixed hour so that later tests
        // do not inherit it.
        Clock::SetFixed(QDateTime());
    }
    TTimeZoneConf fusoAntes;
};

TEST_F(NFeWNotaCompleta, TotalsAreTheItemsSumsAndTheNoteReadsBackTheSame)
{
    // A note to write and what its text must say. The totals may name a part of ICMSTot, as the
    // export case does, while pag holds the whole payment group, so an extra element there fails
    // as surely as a missing one.
    struct Caso {
        const char* nome;
        void (*preenche)(TNFe&);
        QStringList totais;  // "tag=value" of ICMSTot, worked out by hand above
        QString pag;
    };
    const Caso casos[] = {
        {"interstate sale with ST, IPI, PIS, COFINS and an exempt item", vendaInterestadual,
         {"vBC=87.50", "vICMS=10.50", "vICMSDeson=0.00", "vFCP=0.00", "vBCST=83.58", "vST=9.88", "vFCPST=0.00",
          "vFCPSTRet=0.00", "vProd=99.00", "vFrete=5.00", "vSeg=0.00", "vDesc=1.50", "vII=0.00", "vIPI=4.20",
          "vIPIDevol=0.00", "vPIS=1.44", "vCOFINS=6.65", "vOutro=0.00", "vNF=116.58"},
         QStringLiteral("<pag><detPag><indPag>0</indPag><tPag>01</tPag><vPag>120.00</vPag></detPag>"
                        "<vTroco>3.42</vTroco></pag>")},
        {"export to a buyer abroad", exportacao,
         {"vBC=0.00", "vICMS=0.00", "vProd=39.33", "vNF=39.33", "vIPI=0.00", "vPIS=0.00", "vCOFINS=0.00"},
         QStringLiteral("<pag><detPag><tPag>99</tPag><vPag>39.33</vPag></detPag></pag>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe original;
        c.preenche(original);
        assina(original);
        // The writer works on this very object: generating the text also sets fields such as the
        // note's ID in it, as later tests rely on. The comparison further down is therefore with
        // the model as it stands after writing.
        TNFeW w(original);
        // A failed ASSERT leaves the whole test, remaining cases included, since nothing below
        // makes sense without a written text.
        ASSERT_TRUE(DocumentoBase::Escreve(w)) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        const QString xml = w.Gerador.ArquivoFormatoXML;
        // Valida returns the schema's complaints, so an empty list means the text is accepted; the
        // second call lists them in the failure message.
        EXPECT_TRUE(EsquemaXml::Valida(QStringLiteral("nfe_v4.00.xsd"), xml).isEmpty())
            << EsquemaXml::Valida(QStringLiteral("nfe_v4.00.xsd"), xml).join(u'\n').toStdString();

        const QString tot = DocumentoBase::Grupo(xml, QStringLiteral("ICMSTot"));
        for (const QString& par : c.totais) {
            // Splits "vNF=116.58" into tag and value. The value is compared as text, so the number
            // of decimals is checked too.
            const QString tag = par.section(u'=', 0, 0);
            EXPECT_EQ(DocumentoBase::Lido(tot, tag.toLatin1().constData()), par.section(u'=', 1)) << tag.toStdString();
        }
        // Each total the layout sums from the items is the sum of what the items carry.
        const struct {
            // Group and tag in the item, then the tag in ICMSTot. The two tags are the same except
            // for tax substitution, which is vICMSST in the item and vST in the total.
            const char* grupo;
            const char* campo;
            const char* total;
        } somas[] = {{"prod", "vProd", "vProd"}, {"prod", "vDesc", "vDesc"},    {"prod", "vFrete", "vFrete"},
                     {"ICMS", "vBC", "vBC"},     {"ICMS", "vICMS", "vICMS"},    {"ICMS", "vBCST", "vBCST"},
                     {"ICMS", "vICMSST", "vST"}, {"IPI", "vIPI", "vIPI"},       {"PIS", "vPIS", "vPIS"},
                     {"COFINS", "vCOFINS", "vCOFINS"}};
        // Two decimals are asked for because the total is compared as the text written: an empty
        // sum must read "0.00".
        for (const auto& s : somas)
            EXPECT_EQ(somaDosItens(xml, QLatin1String(s.grupo), QLatin1String(s.campo)).toSqlText(2),
                      DocumentoBase::Lido(tot, s.total))
                << s.total;
        const auto v = [&](const char* tag) { return Money::fromSqlText(DocumentoBase::Lido(tot, tag)); };
        // The value of the note is rebuilt from the totals as written. ICMS, PIS and COFINS do not
        // appear because the price contains them; relieved ICMS is taken off, while returned IPI
        // is added.
        EXPECT_EQ(v("vNF"), v("vProd") - v("vDesc") - v("vICMSDeson") + v("vST") + v("vFCPST") + v("vFrete") + v("vSeg")
                                + v("vOutro") + v("vII") + v("vIPI") + v("vIPIDevol"));
        EXPECT_EQ(DocumentoBase::Grupo(xml, QStringLiteral("pag")), c.pag);

        TNFe lido;
        lido.SetXMLString(xml);
        // The differences come as "field: read <> expected", so the note read goes first and the
        // original second. The pattern below depends on that order.
        const QStringList diferencas = DiferencasModelo(lido, original);
        // What the writer changes on purpose: the phone and the registration in digits, the
        // house number in three places, the old payment indicator of the identification.
        const QRegularExpression documentadas(QStringLiteral(
            "^(Ide\\.indPag|Ide\\.Fuso|Emit\\.EnderEmit\\.fone: \"[0-9]+\" <> |Emit\\.IE: \"[0-9]+\" <> "
            "|Dest\\.EnderDest\\.nro: \"0)"));
        // The pattern is anchored at the start, and for the phone and the registration it demands
        // digits on the side read, so a value lost in reading is still reported. A house number of
        // 10 comes back as "010", which the leading zero in the last branch covers.
        QStringList inesperadas;
        for (const QString& d : diferencas)
            if (!documentadas.match(d).hasMatch())
                inesperadas << d;
        // Joining the list and comparing it with an empty string prints the unexpected fields in
        // the failure message.
        EXPECT_EQ(inesperadas.join(u'\n'), QString());
        // The note read is written again and must give the same text to the letter, which also
        // shows that the accepted differences above settle after one round.
        TNFeW denovo(lido);
        denovo.GerarXml();
        EXPECT_EQ(denovo.Gerador.ArquivoFormatoXML, xml);
    }
}


// One item with the tax groups the fill gives it, written in a note of the regime given; the
// note must be accepted by the schema and the item's taxes read back as written.
struct CasoImposto {
    const char* nome;
    // Decides which ICMS code the test blanks before the fill runs: CSOSN for the normal regime,
    // CST for the others.
    TfisCRT crt;
    // A plain function pointer, so the lambdas of the table cannot capture. The fill sees the
    // taxes of the item and nothing else, hence the note's totals stay as the base fill left them.
    void (*preenche)(TImposto&);
};

// The figures follow from the 3.00 base of proprio: 3.00 x 1.405 x 0.90 = 3.7935 gives a base of
// 3.79, and 18 % of it, 0.6822, less the own 0.54 leaves 0.1422, written as 0.14.
void st(TICMS& c)
{
    c.modBCST = dbisMargemValorAgregado;
    c.pMVAST = m("40.5");
    c.pRedBCST = m("10");
    c.vBCST = m("3.79");
    c.pICMSST = Money(18);
    c.vICMSST = m("0.14");
}

// The item's own ICMS: 18 % of 3.00 is 0.54. Cases that need another rate or a reduced base call
// this first and then overwrite the fields.
void proprio(TICMS& c)
{
    c.modBC = dbiValorOperacao;
    c.vBC = Money(3);
    c.pICMS = Money(18);
    c.vICMS = m("0.54");
}

// Each entry fills one variant of the tax groups, with amounts worked out on an item of 3.00. A
// new entry needs the CST or CSOSN that fits its regime, because the test blanks the other code
// beforehand.
const CasoImposto casosImposto[] = {
    {"CST 00 with FCP", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst00;
         proprio(i.ICMS);
         // The poverty fund is 2 % of 3.00 = 0.06. CST 00 has no base of its own for it in the
         // layout, unlike CST 10 below, where vBCFCP is filled as well.
         i.ICMS.pFCP = Money(2);
         i.ICMS.vFCP = m("0.06");
     }},
    {"CST 10 with FCP and FCP ST", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst10;
         proprio(i.ICMS);
         i.ICMS.vBCFCP = Money(3);
         i.ICMS.pFCP = Money(2);
         i.ICMS.vFCP = m("0.06");
         st(i.ICMS);
         // The fund on the substitution is taken on the ST base: 2 % of 3.79 = 0.0758, written as
         // 0.08.
         i.ICMS.vBCFCPST = m("3.79");
         i.ICMS.pFCPST = Money(2);
         i.ICMS.vFCPST = m("0.08");
     }},
    {"CST 20 relieved", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst20;
         proprio(i.ICMS);
         // Overwrites what proprio set, so it has to come after it: 3.00 less 33.33 % is 2.0001, a
         // base of 2.00; 18 % of that is 0.36, and the relieved part is 0.54 - 0.36 = 0.18.
         i.ICMS.pRedBC = m("33.33");
         i.ICMS.vBC = Money(2);
         i.ICMS.vICMS = m("0.36");
         i.ICMS.vICMSDeson = m("0.18");
         i.ICMS.motDesICMS = mdiOutros;
     }},
    {"CST 30 relieved", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst30;
         st(i.ICMS);
         // With CST 30 no own ICMS is charged, so proprio is not called and the relieved amount is
         // the whole 18 % of 3.00.
         i.ICMS.vICMSDeson = m("0.54");
         i.ICMS.motDesICMS = mdiSuframa;
     }},
    {"CST 41 relieved", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst41;
         i.ICMS.vICMSDeson = m("0.54");
         i.ICMS.motDesICMS = mdiVendaOrgaosPublicos;
     }},
    {"CST 50", crtRegimeNormal, [](TImposto& i) { i.ICMS.CST = cst50; }},
    {"CST 60 with the final consumer's rate and the effective ICMS", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst60;
         i.ICMS.vBCSTRet = Money(3);
         i.ICMS.pST = Money(18);
         i.ICMS.vICMSSTRet = m("0.54");
         // The reduction of the effective base is zero, so that base stays at 3.00 and its tax at
         // 0.54.
         i.ICMS.pRedBCEfet = Money(0);
         i.ICMS.vBCEfet = Money(3);
         i.ICMS.pICMSEfet = Money(18);
         i.ICMS.vICMSEfet = m("0.54");
     }},
    {"CST 70 relieved", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst70;
         proprio(i.ICMS);
         i.ICMS.pRedBC = Money(10);
         st(i.ICMS);
         // The tax on the 10 % taken off the base: 0.30 x 18 % = 0.054, written as 0.05.
         i.ICMS.vICMSDeson = m("0.05");
         i.ICMS.motDesICMS = mdiOutros;
     }},
    {"CST 90 own and ST", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst90;
         proprio(i.ICMS);
         st(i.ICMS);
     }},
    {"shared ICMS of CST 10", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cstPart10;
         proprio(i.ICMS);
         st(i.ICMS);
         // pBCOp is the percentage of the base that belongs to the operation itself, and UFST the
         // state to which the substitution is due; both are needed in the shared groups.
         i.ICMS.pBCOp = Money(100);
         i.ICMS.UFST = QStringLiteral("RJ");
     }},
    {"shared ICMS of CST 90", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cstPart90;
         proprio(i.ICMS);
         st(i.ICMS);
         i.ICMS.pBCOp = Money(50);
         i.ICMS.UFST = QStringLiteral("MG");
     }},
    {"ST passed on to the destination state, CST 41", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cstRep41;
         i.ICMS.vBCSTRet = Money(3);
         i.ICMS.vICMSSTRet = m("0.54");
         // The pair above is what was withheld for the sending state; this one is the part due to
         // the destination, so the two must not be swapped in reading.
         i.ICMS.vBCSTDest = Money(3);
         i.ICMS.vICMSSTDest = m("0.36");
     }},
    {"CSOSN 103", crtSimplesNacional, [](TImposto& i) { i.ICMS.CSOSN = csosn103; }},
    {"CSOSN 202 with FCP ST", crtSimplesNacional,
     [](TImposto& i) {
         i.ICMS.CSOSN = csosn202;
         st(i.ICMS);
         i.ICMS.vBCFCPST = m("3.79");
         i.ICMS.pFCPST = Money(2);
         i.ICMS.vFCPST = m("0.08");
     }},
    {"CSOSN 203", crtSimplesNacional,
     [](TImposto& i) {
         i.ICMS.CSOSN = csosn203;
         st(i.ICMS);
     }},
    {"CSOSN 300", crtSimplesNacional, [](TImposto& i) { i.ICMS.CSOSN = csosn300; }},
    {"CSOSN 400", crtSimplesNacional, [](TImposto& i) { i.ICMS.CSOSN = csosn400; }},
    {"CSOSN 900 with credit", crtSimplesNacional,
     [](TImposto& i) {
         i.ICMS.CSOSN = csosn900;
         proprio(i.ICMS);
         // The credit passed on to the buyer: 1.25 % of 3.00 is 0.0375, written as 0.04.
         i.ICMS.pCredSN = m("1.25");
         i.ICMS.vCredICMSSN = m("0.04");
     }},
    {"PIS and COFINS by quantity, with their ST", crtSimplesNacional,
     [](TImposto& i) {
         i.PIS.CST = pis03;
         // Charged by quantity, so base and rate stay unset: 2 x 0.0861 = 0.1722 gives 0.17 and,
         // for COFINS, 2 x 0.3971 = 0.7942 gives 0.79. The rates need their four decimals to come
         // back equal.
         i.PIS.qBCProd = Money(2);
         i.PIS.vAliqProd = m("0.0861");
         i.PIS.vPIS = m("0.17");
         i.PISST.qBCProd = Money(2);
         i.PISST.vAliqProd = m("0.0861");
         i.PISST.vPIS = m("0.17");
         i.COFINS.CST = cof03;
         i.COFINS.qBCProd = Money(2);
         i.COFINS.vAliqProd = m("0.3971");
         i.COFINS.vCOFINS = m("0.79");
         i.COFINSST.qBCProd = Money(2);
         i.COFINSST.vAliqProd = m("0.3971");
         i.COFINSST.vCOFINS = m("0.79");
     }},
    {"PIS and COFINS 99 by rate", crtSimplesNacional,
     [](TImposto& i) {
         i.PIS.CST = pis99;
         // 0.65 % of 3.00 is 0.0195, written as 0.02; COFINS at 3 % gives 0.09.
         i.PIS.vBC = Money(3);
         i.PIS.pPIS = m("0.65");
         i.PIS.vPIS = m("0.02");
         i.COFINS.CST = cof99;
         i.COFINS.vBC = Money(3);
         i.COFINS.pCOFINS = Money(3);
         i.COFINS.vCOFINS = m("0.09");
     }},
    {"IPI 99 by unit", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst00;
         proprio(i.ICMS);
         i.IPI.cEnq = QStringLiteral("999");
         i.IPI.CST = ipi99;
         // Quantity and amount per unit stand in place of base and rate: 2 x 0.15 = 0.30.
         i.IPI.qUnid = Money(2);
         i.IPI.vUnid = m("0.15");
         i.IPI.vIPI = m("0.30");
     }},
    {"a party entertainment service with ISSQN and its deductions", crtSimplesNacional,
     [](TImposto& i) {
         TISSQN& s = i.ISSQN;
         // 2.5 % of 3.00 is 0.075, and the half cent goes up to 0.08. The deductions and discounts
         // below have distinct values, so one read into another's field shows up.
         s.vBC = Money(3);
         s.vAliq = m("2.5");
         s.vISSQN = m("0.08");
         s.cMunFG = 3550308;
         s.cListServ = QStringLiteral("12.13");
         s.vDeducao = m("0.10");
         s.vOutro = m("0.20");
         s.vDescIncond = m("0.30");
         s.vDescCond = m("0.40");
         s.vISSRet = m("0.05");
         s.indISS = iiExigivel;
         s.cServico = QStringLiteral("1213");
         s.cMun = 3550308;
         s.cPais = 1058;
         s.nProcesso = QStringLiteral("PROC-1");
         s.indIncentivo = iiNao;
         i.PIS.CST = pis07;
         i.COFINS.CST = cof07;
         i.ICMS.CSOSN = csosnVazio;  // a service item has no ICMS group
     }},
    {"interstate sale to a final consumer, DIFAL", crtRegimeNormal,
     [](TImposto& i) {
         i.ICMS.CST = cst00;
         proprio(i.ICMS);
         // Replaces the 18 % set by proprio with the interstate 12 %, so it must follow that call:
         // 3.00 x 12 % = 0.36.
         i.ICMS.pICMS = Money(12);
         i.ICMS.vICMS = m("0.36");
         TICMSUFDest& u = i.ICMSUFDest;
         // The destination state receives the gap between its own rate and the interstate one:
         // 3.00 x (20 % - 12 %) = 0.24. With the share at 100 the sending state gets nothing, and
         // the fund adds 2 % of 3.00 = 0.06.
         u.vBCUFDest = Money(3);
         u.vBCFCPUFDest = Money(3);
         u.pFCPUFDest = Money(2);
         u.pICMSUFDest = Money(20);
         u.pICMSInter = Money(12);
         u.pICMSInterPart = Money(100);
         u.vFCPUFDest = m("0.06");
         u.vICMSUFDest = m("0.24");
         u.vICMSUFRemet = Money(0);
     }},
};

TEST_F(NFeWNotaCompleta, EachItemTaxGroupIsAcceptedAndReadBackAsWritten)
{
    for (const CasoImposto& c : casosImposto) {
        SCOPED_TRACE(c.nome);
        TNFe original;
        DocumentoBase::PreencheComItem(original);
        original.Emit.CRT = c.crt;
        TImposto& i = original.Det.Items(0).Imposto;
        // This has to precede the fill, which sets the code of the regime and, for the service
        // item, blanks CSOSN as well, leaving no ICMS code at all.
        if (c.crt == crtRegimeNormal)
            i.ICMS.CSOSN = csosnVazio;
        else
            i.ICMS.CST = cstVazio;
        c.preenche(i);
        assina(original);
        TNFeW w(original);
        // EXPECT lets the remaining cases run after a rejected one, so one pass reports the tax
        // groups that fail together.
        EXPECT_TRUE(DocumentoBase::Escreve(w)) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
        const QString xml = w.Gerador.ArquivoFormatoXML;
        TNFe lido;
        lido.SetXMLString(xml);
        // Guards the access to Items(0) just below.
        ASSERT_EQ(lido.Det.Count(), 1);
        // The item's taxes alone are compared, with the side read first; the rest of the note is
        // covered by the test above.
        QStringList diferencas = DiferencasModelo(lido.Det.Items(0).Imposto, i);
        // A Simples Nacional item carries no CST: it is read as the default one.
        if (c.crt == crtSimplesNacional)
            diferencas.removeAll(QStringLiteral("ICMS.CST: 0 <> %1").arg(int(cstVazio)));
        EXPECT_EQ(diferencas.join(u'\n'), QString())
            << DocumentoBase::Grupo(xml, QStringLiteral("imposto")).toStdString();
    }
}


// Four separate notes, each built anew from the base fill, so nothing set for one reaches the
// next.
TEST_F(NFeWNotaCompleta, LargestAmountsHalfCentsChangeOfTwoPaymentsAndNoPayment)
{
    // The largest amount the layout takes: 13 digits and the cents.
    TNFe n;
    DocumentoBase::PreencheComItem(n);
    TProd& p = n.Det.Items(0).Prod;
    // Eleven digits and four decimals. The goods total below is a literal and not this quantity
    // times the price; what matters is that both survive writing and reading.
    p.qCom = m("99999999999.9999");
    p.qTrib = p.qCom;
    p.vProd = m("1234567890123.45");
    // Goods total, note value and payment take the same amount, so that the note stays consistent
    // at this size.
    n.Total.ICMSTot.vProd = p.vProd;
    n.Total.ICMSTot.vNF = p.vProd;
    n.pag.Items(0).vPag = p.vProd;
    TNFeW w(n);
    EXPECT_TRUE(DocumentoBase::Escreve(w)) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    EXPECT_EQ(DocumentoBase::Lido(w.Gerador.ArquivoFormatoXML, "vNF"), QStringLiteral("1234567890123.45"));
    EXPECT_EQ(DocumentoBase::Lido(w.Gerador.ArquivoFormatoXML, "qCom"), QStringLiteral("99999999999.9999"));
    TNFe lido;
    lido.SetXMLString(w.Gerador.ArquivoFormatoXML);
    EXPECT_EQ(lido.Total.ICMSTot.vNF, p.vProd);
    EXPECT_EQ(lido.Det.Items(0).Prod.qCom, p.qCom);

    // Half a cent goes up; a model value with four places is written with two.
    TNFe r;
    DocumentoBase::PreencheComItem(r);
    // The two values lie on either side of the rounding limit: 0.125 is exactly half a cent over
    // 0.12 and becomes 0.13, 0.1249 falls short and stays 0.12.
    r.Det.Items(0).Prod.vDesc = m("0.125");
    r.Det.Items(0).Prod.vFrete = m("0.1249");
    r.Total.ICMSTot.vDesc = m("0.125");
    r.Total.ICMSTot.vFrete = m("0.1249");
    r.Total.ICMSTot.vNF = m("3.00");
    TNFeW wr(r);
    wr.GerarXml();
    // The search is confined to the product group because ICMSTot has a vDesc and a vFrete too.
    const QString prod = DocumentoBase::Grupo(wr.Gerador.ArquivoFormatoXML, QStringLiteral("prod"));
    EXPECT_EQ(DocumentoBase::Lido(prod, "vDesc"), QStringLiteral("0.13"));
    EXPECT_EQ(DocumentoBase::Lido(prod, "vFrete"), QStringLiteral("0.12"));

    // NFC-e paid by card and cash, above the amount due.
    TNFe c;
    DocumentoBase::PreencheComItem(c);
    // Turns the base note into a consumer note: model 65 within the state, printed as an NFC-e,
    // with no exit date, no identified buyer and no freight.
    c.Ide.modelo = 65;
    c.Ide.idDest = doInterna;
    c.Ide.tpImp = tiNFCe;
    c.Ide.dSaiEnt = TDateTime();
    c.Dest.Assign(TDest());
    c.Transp.modFrete = mfSemFrete;
    // 1.00 in cash and 5.00 by card against the 3.00 due leave the 3.00 of change set below.
    c.pag.Items(0).vPag = Money(1);
    TpagCollectionItem& cartao = c.pag.Add();
    cartao.tPag = fpCartaoDebito;
    cartao.vPag = Money(5);
    cartao.tpIntegra = tiPagNaoIntegrado;
    cartao.CNPJ = QStringLiteral("33000167000101");
    cartao.tBand = bcMasterCard;
    cartao.cAut = QStringLiteral("A1");
    c.pag.vTroco = Money(3);
    TNFeW wc(c);
    // The first pass is there for the ID it sets in c: the QR code needs the access key, which is
    // the ID without its three-letter prefix. The second writing, through the same writer, then
    // takes in the supplement and the signature added since.
    wc.GerarXml();
    c.infNFeSupl.qrCode = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + c.infNFe.ID.mid(3)
                        + QStringLiteral("|2|1|1|0123456789abcdef0123456789ABCDEF01234567");
    c.infNFeSupl.urlChave = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/consulta");
    assina(c);
    EXPECT_TRUE(DocumentoBase::Escreve(wc)) << wc.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    TNFe lc;
    lc.SetXMLString(wc.Gerador.ArquivoFormatoXML);
    EXPECT_EQ(DiferencasModelo(lc.pag, c.pag).join(u'\n'), QString());
    EXPECT_EQ(lc.pag.vTroco, Money(3));

    // A return of goods carries no payment: "sem pagamento" with 0.00, no change.
    TNFe d;
    DocumentoBase::PreencheComItem(d);
    d.Ide.finNFe = fnDevolucao;
    TNFe venda;
    DocumentoBase::PreencheComItem(venda);
    // The sale is generated just to obtain its key, which the return must refer to. The writer is
    // a temporary, and the ID stays behind in venda.
    TNFeW(venda).GerarXml();
    // A number given expressly to the return, since both notes come from the same base fill and
    // the number is part of the access key.
    d.Ide.nNF = 124;
    d.Ide.NFref.Add().refNFe = venda.infNFe.ID.mid(3);
    d.pag.Items(0).tPag = fpSemPagamento;
    d.pag.Items(0).vPag = Money();
    // The whole item goes back with the IPI it bore, which the note returns.
    d.Det.Items(0).pDevol = Money(100);
    d.Det.Items(0).vIPIDevol = m("0.30");
    // The returned IPI enters the note's value: 3.00 of goods + 0.30 = 3.30, even though nothing
    // is to be paid.
    d.Total.ICMSTot.vIPIDevol = m("0.30");
    d.Total.ICMSTot.vNF = m("3.30");
    TNFeW wd(d);
    EXPECT_TRUE(DocumentoBase::Escreve(wd)) << wd.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    TNFe ld;
    ld.SetXMLString(wd.Gerador.ArquivoFormatoXML);
    EXPECT_EQ(ld.Det.Items(0).pDevol, Money(100));
    EXPECT_EQ(ld.Det.Items(0).vIPIDevol, m("0.30"));
    EXPECT_EQ(ld.Total.ICMSTot.vIPIDevol, m("0.30"));
    EXPECT_EQ(ld.Total.ICMSTot.vNF, m("3.30"));
    EXPECT_EQ(DocumentoBase::Grupo(wd.Gerador.ArquivoFormatoXML, QStringLiteral("pag")),
              QStringLiteral("<pag><detPag><tPag>90</tPag><vPag>0.00</vPag></detPag></pag>"));
}


// A supplier's note of more than nine items whose product description and additional
// information stand in CDATA sections reads as the same note written plainly.
TEST_F(NFeWNotaCompleta, ASuppliersTextWithCDATASectionsReadsTheSame)
{
    TNFe original;
    vendaInterestadual(original);
    // Nine more items after the three of the sale make twelve, so the item numbers reach two
    // digits.
    for (int i = 0; i < 9; ++i)
        item(original, "VELA", "VELA Nº 5 AÇÚCAR", 1, 0.5, "0.50").Imposto.ICMS.CST = cst40;
    original.InfAdic.infCpl = QStringLiteral("Entrega às 14h; pedido nº 77");
    assina(original);
    TNFeW w(original);
    // Set before generating, so that the accents stay in the text; the comparisons and the
    // replacement below look for the accented words.
    w.Gerador.Opcoes.RetirarAcentos = false;
    ASSERT_TRUE(w.GerarXml()) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    const QString xml = w.Gerador.ArquivoFormatoXML;
    TNFe direto;
    direto.SetXMLString(xml);
    EXPECT_EQ(direto.Det.Count(), 12);
    EXPECT_EQ(direto.Det.Items(11).Prod.nItem, 12);
    EXPECT_EQ(direto.Det.Items(11).Prod.xProd, QStringLiteral("VELA Nº 5 AÇÚCAR"));
    EXPECT_EQ(direto.InfAdic.infCpl, original.InfAdic.infCpl);

    // The sections are put into the finished text by hand. The strings searched must match the
    // writer's output to the letter, since QString::replace leaves the text as it is when it finds
    // nothing.
    QString cdata = xml;
    cdata.replace(QStringLiteral("<infCpl>Entrega às 14h; pedido nº 77</infCpl>"),
                  QStringLiteral("<infCpl><![CDATA[Entrega às 14h; pedido nº 77]]></infCpl>"));
    cdata.replace(QStringLiteral("<xProd>BOLO DE ANIVERSARIO</xProd>"), QStringLiteral("<xProd><![CDATA[BOLO DE ANIVERSARIO]]></xProd>"));
    TNFe lido;
    lido.SetXMLString(cdata);
    // Compared with the plain text as read, not with the original, so that changes made by the
    // writer play no part and the CDATA sections are the sole difference.
    EXPECT_EQ(DiferencasModelo(lido, direto).join(u'\n'), QString());
    EXPECT_EQ(lido.Det.Items(0).Prod.xProd, QStringLiteral("BOLO DE ANIVERSARIO"));
    EXPECT_EQ(lido.InfAdic.infCpl, QStringLiteral("Entrega às 14h; pedido nº 77"));
}

// The groups after the items with every part filled: two trailers, two volumes with their own
// seals, ICMS withheld on the freight, an invoice with a discount in three instalments, a
// service total and withheld federal taxes. The text is accepted and each value comes back
// to its own group (the seals to their own volume).
TEST_F(NFeWNotaCompleta, TransportBillingAndWithheldTotalsReadBackToTheirOwnGroups)
{
    TNFe original;
    vendaInterestadual(original);
    TTransp& t = original.Transp;
    t.modFrete = mfContaDestinatario;
    t.Transporta.xEnder = QStringLiteral("RUA DO PORTO, 10");
    t.Transporta.xMun = QStringLiteral("SANTOS");
    // 12 % of the 200.00 of freight service gives the 24.00 withheld.
    t.retTransp.vServ = Money(200);
    t.retTransp.vBCRet = Money(200);
    t.retTransp.pICMSRet = Money(12);
    t.retTransp.vICMSRet = Money(24);
    t.retTransp.CFOP = QStringLiteral("5353");
    t.retTransp.cMunFG = 3548500;
    t.veicTransp.placa = QStringLiteral("ABC1D23");
    t.veicTransp.UF = QStringLiteral("SP");
    t.veicTransp.RNTC = QStringLiteral("12345678");
    for (const char* placa : {"REB1234", "REB5678"}) {
        TreboqueCollectionItem& r = t.Reboque.Add();
        r.placa = QLatin1String(placa);
        r.UF = QStringLiteral("MG");
    }
    // The first volume comes from the sale and gets two seals, the second gets one: with unequal
    // counts, a seal read into the wrong volume is noticed.
    t.Vol.Items(0).Lacres.Add().nLacre = QStringLiteral("L1");
    t.Vol.Items(0).Lacres.Add().nLacre = QStringLiteral("L2");
    TVolCollectionItem& v2 = t.Vol.Add();
    v2.qVol = 1;
    v2.esp = QStringLiteral("ENGRADADO");
    v2.marca = QStringLiteral("KORVA");
    v2.nVol = QStringLiteral("2/2");
    v2.pesoL = m("3.333");
    v2.pesoB = m("4");
    v2.Lacres.Add().nLacre = QStringLiteral("L3");

    // 120.00 - 3.42 = 116.58, so the net invoice still equals the note's value.
    original.Cobr.Fat.vOrig = m("120.00");
    original.Cobr.Fat.vDesc = m("3.42");
    original.Cobr.Fat.vLiq = m("116.58");
    // The sale already brought two instalments; without this there would be five and their sum
    // would exceed the invoice.
    original.Cobr.Dup.Clear();
    for (const char* valor : {"38.86", "38.86", "38.86"}) {
        TDupCollectionItem& d = original.Cobr.Dup.Add();
        // Count already includes the instalment just added, so numbering starts at 001. The due
        // dates come out as 30 April, 29 May and 28 June 2018, and 3 x 38.86 makes 116.58.
        d.nDup = QStringLiteral("%1").arg(original.Cobr.Dup.Count(), 3, 10, QLatin1Char('0'));
        d.dVenc = EncodeDate(2018, 3 + original.Cobr.Dup.Count(), 31 - original.Cobr.Dup.Count());
        d.vDup = m(valor);
    }

    // Withheld taxes on a base of 100.00, for instance 1.5 % = 1.50 of income tax and 11 % = 11.00
    // of social security. They are reported apart and leave vNF as it was.
    TretTrib& r = original.Total.retTrib;
    r.vRetPIS = m("0.65");
    r.vRetCOFINS = m("3.00");
    r.vRetCSLL = m("1.00");
    r.vBCIRRF = Money(100);
    r.vIRRF = m("1.50");
    r.vBCRetPrev = Money(100);
    r.vRetPrev = Money(11);

    assina(original);
    TNFeW w(original);
    ASSERT_TRUE(DocumentoBase::Escreve(w)) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    TNFe lido;
    lido.SetXMLString(w.Gerador.ArquivoFormatoXML);
    // These three groups are compared without any list of accepted differences: they must come
    // back exactly as filled.
    EXPECT_EQ(DiferencasModelo(lido.Transp, original.Transp).join(u'\n'), QString());
    EXPECT_EQ(DiferencasModelo(lido.Cobr, original.Cobr).join(u'\n'), QString());
    EXPECT_EQ(DiferencasModelo(lido.Total, original.Total).join(u'\n'), QString());
    // Guards the access to the second volume on the next line.
    ASSERT_EQ(lido.Transp.Vol.Count(), 2);
    EXPECT_EQ(lido.Transp.Vol.Items(1).Lacres.Count(), 1);
    // The instalments add up to the net invoice.
    Money parcelas;
    for (int i = 0; i < lido.Cobr.Dup.Count(); ++i)
        parcelas += lido.Cobr.Dup.Items(i).vDup;
    EXPECT_EQ(parcelas, lido.Cobr.Fat.vLiq);
}

// A supplier's product note on two lines keeps its two lines apart, as the additional
// information after the items does: the words are not run together.
TEST_F(NFeWNotaCompleta, ALineBreakInAnItemsTextIsKept)
{
    TNFe original;
    vendaInterestadual(original);
    // The same marker is put in the item's text and in the additional information, so that the
    // single replacement below puts the line break in both places.
    original.Det.Items(0).infAdProd = QStringLiteral("LOTE 123");
    original.InfAdic.infCpl = QStringLiteral("LOTE 123");
    assina(original);
    TNFeW w(original);
    ASSERT_TRUE(w.GerarXml());
    for (const char* quebra : {"\r\n", "\n"}) {
        SCOPED_TRACE(quebra[0] == '\r' ? "CRLF" : "LF");
        const QString duasLinhas = QStringLiteral("LOTE 123") + QLatin1String(quebra) + QStringLiteral("VALIDADE 12/2025");
        // A fresh copy in each turn, so the second kind of break starts again from the unbroken
        // text.
        QString xml = w.Gerador.ArquivoFormatoXML;
        // The angle brackets tie the match to an element holding the marker and nothing more.
        xml.replace(QStringLiteral(">LOTE 123<"), u'>' + duasLinhas + u'<');
        TNFe lido;
        lido.SetXMLString(xml);
        // The form in which the break comes back is not fixed here; the item's text must merely
        // agree with infCpl and keep the two words apart.
        EXPECT_EQ(lido.Det.Items(0).infAdProd, lido.InfAdic.infCpl);
        EXPECT_TRUE(lido.Det.Items(0).infAdProd.contains(QStringLiteral("VALIDADE")));
        EXPECT_FALSE(lido.Det.Items(0).infAdProd.contains(QStringLiteral("123VALIDADE")));
    }
}

}  // namespace test_nfew_notacompleta
