// The item taxes other than ICMS: IPI (taxed, not taxed, by rate, by unit, the fixed
// options), II, PIS and COFINS by CST and in an NFC-e, their ST groups, ISSQN by version with
// the service-list check, the partition to the destination state and the devolved tax; each
// against the fragment the layout's tables give. Every document goes through the writer
// tests' one routine.
#include <gtest/gtest.h>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/QtPrinters.h"

// The writer's fixed options, changed only here to see their other branch.
struct NFeW::TGeradorOpcoesFixas {
    // NFeW has to declare this nested struct beforehand, because a qualified name can define only
    // what was already declared. The setters act on the options object they are given, so a test
    // changes one writer: the last check on the service list turns the option on in w and still
    // finds it off in a new writer.
    static void IPIparaNaoTributado(TGeradorOpcoes& o, bool v) { o.FGerarTagIPIparaNaoTributado = v; }
    static void ValidarListaServicos(TGeradorOpcoes& o, bool v) { o.FValidarListaServicos = v; }
};

namespace test_nfew_impostos {

using DocumentoBase::Grupo;
using DocumentoBase::Leiaute;

// Builds one leaf element: e("CST", "01") gives <CST>01</CST>. Nothing is escaped and both texts
// are read as Latin-1, one character per byte, so pass plain ASCII without markup characters.
QString e(const char* tag, const char* valor)
{
    const QString t = QLatin1String(tag);
    return u'<' + t + u'>' + QLatin1String(valor) + QStringLiteral("</") + t + u'>';
}

// Wraps a body that is already markup and copies it in unchanged, so calls nest: g("PIS",
// g("PISNT", e("CST", "06"))) gives <PIS><PISNT><CST>06</CST></PISNT></PIS>.
QString g(const char* tag, const QString& corpo)
{
    const QString t = QLatin1String(tag);
    return u'<' + t + u'>' + corpo + QStringLiteral("</") + t + u'>';
}

// Rebuilds the whole text of an alert, so the tests compare level, ID, tag, description and
// message together. The closing full stop comes from the pattern, so messages are passed without
// one. The texts go in through a single arg call, which does not expand a percent sign found
// inside one of them.
QString alerta(const QString& nivel, const char* id, const char* tag, const QString& descricao, const QString& mensagem)
{
    return QStringLiteral("TAG:%1 ID:%2/%3(%4) - %5.")
        .arg(nivel, QString::fromUtf8(id), QString::fromUtf8(tag), descricao, mensagem);
}

// The path of open tags that an alert carries when it is raised directly under imposto of item 1.
// Tests append the group, such as <IPI>, when the alert comes from inside it.
const QString NivelImposto = QStringLiteral("<det nItem=\"1\"><imposto>");
// What an NF-e item gets when the test fills neither contribution. Tests that compare the whole
// tail of imposto need these two constants, because both groups are written even with zeros.
const QString PISZero = g("PIS", g("PISAliq", e("CST", "01") + e("vBC", "0.00") + e("pPIS", "0.0000") + e("vPIS", "0.00")));
const QString COFINSZero =
    g("COFINS", g("COFINSAliq", e("CST", "01") + e("vBC", "0.00") + e("pCOFINS", "0.0000") + e("vCOFINS", "0.00")));

// For amounts with a fraction, such as m("1.65"), which start from decimal text and not from a
// binary double. Whole amounts use Money(10) directly.
Money m(const char* texto)
{
    return Money::fromSqlText(QLatin1String(texto));
}

// Holds one document and one writer bound to it. A test edits the model through imposto(), calls
// impostos() and compares the text, then may edit and write again with the same writer. The result
// flag and the alerts belong to the latest write.
class NFeWImpostos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The time zone settings are shared beyond this test, so they are saved here and restored
        // in TearDown. The fixed manual offset keeps the machine's own zone out of the documents.
        fusoAntes.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzManual);
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        DocumentoBase::PreencheComItem(nfe);
        // The normal regime with CST 00 gives the item an ICMS group, and impostos() cuts the text
        // after that group's end. The regime and the CST have to be changed together.
        nfe.Emit.CRT = crtRegimeNormal;
        icms().CST = cst00;
        icms().modBC = dbiValorOperacao;
    }
    void TearDown() override { TimeZoneConf().Assign(fusoAntes); }

    // Both accessors return references into nfe, so an assignment through them shows in the next
    // write.
    TImposto& imposto() { return nfe.Det.Items(0).Imposto; }
    TICMS& icms() { return imposto().ICMS; }

    // The item's taxes after the ICMS group (or all of them when there is none), up to the
    // end of imposto.
    QString impostos(Leiaute leiaute = Leiaute::Dentro)
    {
        // Cuts out the text between the end of ICMS and </imposto>. The 7 is the length of
        // "</ICMS>"; its final > keeps </ICMSUFDest> from matching. Without ICMS the cut starts
        // after the opening tag: for <imposto><PIS/></imposto>, 25 characters long, it starts at 9
        // and takes 25 - 9 - 10 = 6, which is <PIS/>.
        ok = DocumentoBase::Escreve(w, leiaute);
        const QString im = Grupo(w.Gerador.ArquivoFormatoXML, QStringLiteral("imposto"));
        const qsizetype fimICMS = im.indexOf(QStringLiteral("</ICMS>"));
        const qsizetype inicio = fimICMS >= 0 ? fimICMS + 7 : im.indexOf(u'>') + 1;
        return im.mid(inicio, im.size() - inicio - QStringLiteral("</imposto>").size());
    }
    // A reference to the writer's own list, which starts afresh with each write. Read it before
    // writing again.
    const QStringList& alertas() const { return w.Gerador.ListaDeAlertas; }

    // Members are built in the order declared, so nfe has to stay before w, whose initializer
    // takes it.
    TTimeZoneConf fusoAntes;
    TNFe nfe;
    TNFeW w{nfe};
    bool ok = false;
};

// ==== IPI

TEST_F(NFeWImpostos, IPIByCSTModelAndOption)
{
    struct Caso {
        const char* nome;
        int modelo;
        TfisCstIpi cst;
        bool opcao;  // GerarTagIPIparaNaoTributado
        QString esperado;
    };
    // The not-taxed form carries only the CST. The base, rate and value that the loop fills in for
    // every case must not appear in it.
    const QString ipiNT = g("IPI", e("cEnq", "999") + g("IPINT", e("CST", "51")));
    // In the rate case 100.00 at 10% gives 10.00. The NFC-e case has the same CST and amounts, so
    // the model number alone accounts for its missing group.
    const Caso casos[] = {
        {"an NFC-e item never has IPI", 65, ipi50, true, QString()},
        {"ipi51 with the option off", 55, ipi51, false, QString()},
        {"ipi51 with the option on", 55, ipi51, true, ipiNT},
        {"ipi50 by rate", 55, ipi50, true,
         g("IPI", e("cEnq", "999") + g("IPITrib", e("CST", "50") + e("vBC", "100.00") + e("pIPI", "10.0000") + e("vIPI", "10.00")))},
    };
    // Each case gets its own document and writer. A write can leave cEnq "999" in the model, and a
    // shared document would carry that into the next case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n;
        DocumentoBase::PreencheComItem(n);
        n.Ide.modelo = c.modelo;
        TIPI& ipi = n.Det.Items(0).Imposto.IPI;
        ipi.CST = c.cst;
        ipi.vBC = Money(100);
        ipi.pIPI = Money(10);
        ipi.vIPI = Money(10);
        TNFeW escritor(n);
        NFeW::TGeradorOpcoesFixas::IPIparaNaoTributado(escritor.Opcoes, c.opcao);
        DocumentoBase::Escreve(escritor);
        EXPECT_EQ(Grupo(escritor.Gerador.ArquivoFormatoXML, QStringLiteral("IPI")), c.esperado);
    }
}

TEST_F(NFeWImpostos, IPIWriteBackVersionsAndBothPairs)
{
    // The order of the steps matters: the empty item is checked first, because the first write
    // that produces an IPI group also fills cEnq in the model.
    TIPI& ipi = imposto().IPI;

    // Wholly empty: nothing, and cEnq stays empty.
    EXPECT_FALSE(impostos().contains(QStringLiteral("<IPI>")));
    EXPECT_TRUE(ipi.cEnq.isEmpty());

    // By unit, with the producer's data; cEnq "999" goes into the model.
    ipi.CNPJProd = QStringLiteral("33000167000101");
    ipi.cSelo = QStringLiteral("SELO1");
    ipi.qSelo = 3;
    ipi.clEnq = QStringLiteral("ABC");
    ipi.qUnid = Money(2);
    ipi.vUnid = m("1.5");
    ipi.vIPI = Money(3);
    // No CST is set, so the model's initial one is written as 00 in the taxed group. The amounts
    // agree, 2 units at 1.50 being 3.00. clEnq is filled but has no place in this 4.00 text.
    const QString porUnidade =
        g("IPI", e("CNPJProd", "33000167000101") + e("cSelo", "SELO1") + e("qSelo", "3") + e("cEnq", "999")
                     + g("IPITrib", e("CST", "00") + e("qUnid", "2.0000") + e("vUnid", "1.5000") + e("vIPI", "3.00")));
    EXPECT_EQ(impostos(), porUnidade + PISZero + COFINSZero);
    EXPECT_EQ(ipi.cEnq, QStringLiteral("999"));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // clEnq only before 4.00; rates with two decimals before 3.10.
    nfe.infNFe.SetVersao(3.10);
    // In 3.10 the class code stands first in the group, before the producer's CNPJ. The version
    // goes back to 4.00 afterwards because the next check compares with porUnidade, which has no
    // clEnq.
    EXPECT_TRUE(impostos().startsWith(QStringLiteral("<IPI><clEnq>ABC</clEnq><CNPJProd>")));
    nfe.infNFe.SetVersao(4.00);

    // Both pairs: the alert, then by unit.
    ipi.vBC = Money(100);
    // With the base and the rate filled beside quantity and unit value, both pairs are present.
    // The pair by unit wins, so the group has to equal the earlier text, with neither vBC nor pIPI
    // in it.
    ipi.pIPI = Money(5);
    EXPECT_TRUE(impostos().startsWith(porUnidade));
    EXPECT_EQ(alertas(), QStringList{alerta(NivelImposto + QStringLiteral("<IPI>"), "O07", "IPITrib", QStringLiteral("IPI Tributável"),
                                            QStringLiteral("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com "
                                                           "as TAG <qUnid> e <vUnid>"))});
    // An alert makes the write report false even though the text was produced, so ok and the text
    // have to be checked separately.
    EXPECT_FALSE(ok);
}

// ==== II

TEST_F(NFeWImpostos, ImportTaxByValuesAndByCFOP)
{
    // When the group is written all four values appear, zeros included. The same text therefore
    // serves for the CFOP typed with and without its dot.
    const QString zeros = g("II", e("vBC", "0.00") + e("vDespAdu", "0.00") + e("vII", "0.00") + e("vIOF", "0.00"));
    struct Caso {
        const char* nome;
        const char* cfop;
        const char* vIOF;
        QString esperado;
    };
    // Two things bring the group: a CFOP of the 3xxx import series, or a value in it. The last
    // case has a 6102 sale with only vIOF at 1.25, and the other three values follow as zeros.
    const Caso casos[] = {
        {"a sale with no import values", "6102", "0", QString()},
        {"an import with zeros", "3102", "0", zeros},
        {"an import CFOP typed with a dot", "3.102", "0", zeros},
        {"a value alone brings the group", "6102", "1.25",
         g("II", e("vBC", "0.00") + e("vDespAdu", "0.00") + e("vII", "0.00") + e("vIOF", "1.25"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one document, so each sets both the CFOP and vIOF, and nothing is left
        // over from the case before.
        nfe.Det.Items(0).Prod.CFOP = QLatin1String(c.cfop);
        imposto().II.vIOF = m(c.vIOF);
        // A CFOP with a dot is written as its digits.
        impostos();
        EXPECT_EQ(Grupo(w.Gerador.ArquivoFormatoXML, QStringLiteral("II")), c.esperado);
    }
}

// ==== PIS and COFINS

TEST_F(NFeWImpostos, PISAndCOFINSBySubGroupAndInAnNFCe)
{
    struct Caso {
        const char* nome;
        int modelo;
        TfisCstPis cst;  // the COFINS takes the code of the same position
        bool valores;    // vBC, rate and value filled
        QString pis;
    };
    // In an NF-e every CST here gives a group, even with zeros. In an NFC-e zeros drop the group
    // for 01 and 50, while 07 and 99 are still written, and 01 comes back once it has values.
    const Caso casos[] = {
        {"NF-e pis01 with zeros", 55, pis01, false, PISZero},
        {"NF-e pis02 by rate", 55, pis02, true,
         g("PIS", g("PISAliq", e("CST", "02") + e("vBC", "100.00") + e("pPIS", "1.6500") + e("vPIS", "1.65")))},
        {"NF-e pis03 by quantity", 55, pis03, false,
         g("PIS", g("PISQtde", e("CST", "03") + e("qBCProd", "0.0000") + e("vAliqProd", "0.0000") + e("vPIS", "0.00")))},
        {"NF-e pis06 not taxed", 55, pis06, true, g("PIS", g("PISNT", e("CST", "06")))},
        {"NF-e pis49 other", 55, pis49, true,
         g("PIS", g("PISOutr", e("CST", "49") + e("vBC", "100.00") + e("pPIS", "1.6500") + e("vPIS", "1.65")))},
        {"NF-e pis99 other with zeros", 55, pis99, false,
         g("PIS", g("PISOutr", e("CST", "99") + e("vBC", "0.00") + e("pPIS", "0.0000") + e("vPIS", "0.00")))},
        {"NFC-e pis01 with zeros is left out", 65, pis01, false, QString()},
        {"NFC-e pis50 with zeros is left out", 65, pis50, false, QString()},
        {"NFC-e pis07 is written as PISNT", 65, pis07, false, g("PIS", g("PISNT", e("CST", "07")))},
        {"NFC-e pis99 with zeros", 65, pis99, false,
         g("PIS", g("PISOutr", e("CST", "99") + e("vBC", "0.00") + e("pPIS", "0.0000") + e("vPIS", "0.00")))},
        {"NFC-e pis01 with values", 65, pis01, true,
         g("PIS", g("PISAliq", e("CST", "01") + e("vBC", "100.00") + e("pPIS", "1.6500") + e("vPIS", "1.65")))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n;
        DocumentoBase::PreencheComItem(n);
        n.Ide.modelo = c.modelo;
        TImposto& im = n.Det.Items(0).Imposto;
        im.PIS.CST = c.cst;
        // The cast relies on both enums listing their codes in the same order. If one gained a
        // code in the middle, the CST in the COFINS text would no longer match the one in the PIS
        // text and the last check would fail.
        im.COFINS.CST = TfisCstCofins(int(c.cst));
        if (c.valores) {
            // PIS and COFINS get the same base, rate and value, 1.65% of 100.00 being 1.65. They
            // have to stay equal, since the expected COFINS text is made from the PIS text by
            // changing names alone.
            im.PIS.vBC = im.COFINS.vBC = Money(100);
            im.PIS.pPIS = m("1.65");
            im.PIS.vPIS = m("1.65");
            im.COFINS.pCOFINS = m("1.65");
            im.COFINS.vCOFINS = m("1.65");
        }
        TNFeW escritor(n);
        DocumentoBase::Escreve(escritor);
        const QString xml = escritor.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(Grupo(xml, QStringLiteral("PIS")), c.pis);
        // The COFINS is the same group under its own names.
        QString cofins = c.pis;
        // Turns PISAliq into COFINSAliq, pPIS into pCOFINS and vPIS into vCOFINS in one pass.
        // Names such as vBC and qBCProd do not contain PIS and stay. An empty expectation stays
        // empty, so a left-out PIS also requires a left-out COFINS.
        cofins.replace(QStringLiteral("PIS"), QStringLiteral("COFINS"));
        EXPECT_EQ(Grupo(xml, QStringLiteral("COFINS")), cofins);
    }
}

TEST_F(NFeWImpostos, OtherOperationsWithBothPairsAreWrittenByQuantityAfterTheAlert)
{
    // The two pairs disagree on purpose: 1% of 10.00 would be 0.10, while 4 units at 0.25 make
    // 1.00. The value given is the one by quantity, which is also the pair that gets written.
    TPIS& p = imposto().PIS;
    p.CST = pis99;
    p.vBC = Money(10);
    p.pPIS = Money(1);
    p.qBCProd = Money(4);
    p.vAliqProd = m("0.25");
    p.vPIS = Money(1);
    TCOFINS& c = imposto().COFINS;
    c.CST = cof99;
    c.vBC = Money(10);
    c.pCOFINS = Money(1);
    c.qBCProd = Money(4);
    c.vAliqProd = m("0.25");
    c.vCOFINS = Money(1);
    EXPECT_EQ(impostos(),
              g("PIS", g("PISOutr", e("CST", "99") + e("qBCProd", "4.0000") + e("vAliqProd", "0.2500") + e("vPIS", "1.00")))
                  + g("COFINS", g("COFINSOutr", e("CST", "99") + e("qBCProd", "4.0000") + e("vAliqProd", "0.2500")
                                                    + e("vCOFINS", "1.00"))));
    // Both alerts have to be there, in writing order. Here the level ends with the open group,
    // <PIS> or <COFINS>, whereas the ST groups further on raise theirs one level up.
    EXPECT_EQ(alertas(),
              QStringList({alerta(NivelImposto + QStringLiteral("<PIS>"), "Q05", "PISOutr", QStringLiteral("Grupo PIS outras operações"),
                                  QStringLiteral("As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG "
                                                 "<qBCProd> e <vAliqProd>")),
                           alerta(NivelImposto + QStringLiteral("<COFINS>"), "S05", "COFINSOutr",
                                  QStringLiteral("Grupo PIS outras operações"),
                                  QStringLiteral("As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG "
                                                 "<qBCProd> e <vAliqProd>"))}));
}

TEST_F(NFeWImpostos, SubstitutionGroupsByPair)
{
    TPISST& p = imposto().PISST;
    TCOFINSST& c = imposto().COFINSST;
    // The value is 0.10 in all four texts. It fits 1% of 10.00 but not 4 units at 0.25, which
    // would be 1.00, so the quantity form also shows that the value is written as given and not
    // worked out again.
    const QString porAliquotaPIS = g("PISST", e("vBC", "10.00") + e("pPIS", "1.0000") + e("vPIS", "0.10"));
    const QString porQuantidadePIS = g("PISST", e("qBCProd", "4.0000") + e("vAliqProd", "0.2500") + e("vPIS", "0.10"));
    const QString porAliquotaCOFINS = g("COFINSST", e("vBC", "10.00") + e("pCOFINS", "1.0000") + e("vCOFINS", "0.10"));
    const QString porQuantidadeCOFINS = g("COFINSST", e("qBCProd", "4.0000") + e("vAliqProd", "0.2500") + e("vCOFINS", "0.10"));

    // Nothing filled: no group.
    EXPECT_EQ(impostos(), PISZero + COFINSZero);

    // A value alone is not dropped: the group in the quantity form, quantity and rate zero.
    p.vPIS = c.vCOFINS = m("0.10");
    // Each ST group directly follows its own contribution: PIS, PISST, COFINS, COFINSST.
    EXPECT_EQ(impostos(), PISZero + g("PISST", e("qBCProd", "0.0000") + e("vAliqProd", "0.0000") + e("vPIS", "0.10")) +
                              COFINSZero + g("COFINSST", e("qBCProd", "0.0000") + e("vAliqProd", "0.0000") + e("vCOFINS", "0.10")));
    EXPECT_TRUE(ok);

    // vPIS and vCOFINS keep the 0.10 from the step before. Filling base and rate is enough to move
    // the groups from the quantity form to the rate form.
    p.vBc = c.vBC = Money(10);
    p.pPis = c.pCOFINS = Money(1);
    EXPECT_EQ(impostos(), PISZero + porAliquotaPIS + COFINSZero + porAliquotaCOFINS);
    EXPECT_TRUE(ok);

    // The rate pair has to go back to zero before the quantity pair is filled, or this step would
    // already be the case with both pairs.
    p.vBc = c.vBC = Money();
    p.pPis = c.pCOFINS = Money();
    p.qBCProd = c.qBCProd = Money(4);
    p.vAliqProd = c.vAliqProd = m("0.25");
    EXPECT_EQ(impostos(), PISZero + porQuantidadePIS + COFINSZero + porQuantidadeCOFINS);
    EXPECT_TRUE(ok);

    // Both pairs: the alert, then both groups, which the layout does not allow.
    p.vBc = c.vBC = Money(10);
    p.pPis = c.pCOFINS = Money(1);
    // Unlike PISOutr and COFINSOutr, which keep only the quantity pair, an ST contribution with
    // both pairs is written twice. Fora tells the shared routine to expect a text outside the
    // layout.
    EXPECT_EQ(impostos(Leiaute::Fora),
              PISZero + porAliquotaPIS + porQuantidadePIS + COFINSZero + porAliquotaCOFINS + porQuantidadeCOFINS);
    EXPECT_EQ(alertas(),
              QStringList({alerta(NivelImposto, "R01", "PISST", QStringLiteral("Grupo PIS outras operações"),
                                  QStringLiteral("As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG "
                                                 "<qBCProd> e <vAliqProd>")),
                           alerta(NivelImposto, "T01", "COFINSST", QStringLiteral("Grupo de COFINS Substituição Tributária"),
                                  QStringLiteral("As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG "
                                                 "<qBCProd> e <vAliqProd>"))}));
    EXPECT_FALSE(ok);
}

// ==== ISSQN

class NFeWServico : public NFeWImpostos {
protected:
    // The base SetUp has to run first, because it fills the document with the item that imposto()
    // reaches. The amounts agree: 5% of 100.00 is 5.00.
    void SetUp() override
    {
        NFeWImpostos::SetUp();
        TISSQN& s = imposto().ISSQN;
        s.vBC = Money(100);
        s.vAliq = Money(5);
        s.vISSQN = Money(5);
        s.cMunFG = 3550308;
        s.cListServ = QStringLiteral("14.01");
        s.indISS = iiExigivel;
        s.indIncentivo = iiNao;
        // Before 3.10 the tax situation is what makes a service item.
        s.cSitTrib = ISSQNcSitTribNORMAL;
    }
    // The write is done by impostos(), whose return value is not needed. The group is then read
    // from the full text, and ok and the alerts come from that same write.
    QString issqn(Leiaute leiaute = Leiaute::Dentro)
    {
        impostos(leiaute);
        return Grupo(w.Gerador.ArquivoFormatoXML, QStringLiteral("ISSQN"));
    }
    // Narrows the list to the service-list alerts, so an alert on another field in an older
    // version does not disturb the comparison.
    QStringList alertasDaLista() const { return alertas().filter(QStringLiteral("ID:U06/cListServ")); }
};

TEST_F(NFeWServico, ByVersion)
{
    TISSQN& s = imposto().ISSQN;
    s.vDeducao = Money(1);
    s.vISSRet = Money(2);
    s.cServico = QStringLiteral("0101");
    s.cMun = 3550308;
    s.cPais = 1058;
    s.nProcesso = QStringLiteral("PROC9");
    const QString comum = e("vBC", "100.00") + e("vAliq", "5.0000") + e("vISSQN", "5.00") + e("cMunFG", "3550308");
    EXPECT_EQ(issqn(), g("ISSQN", comum + e("cListServ", "14.01") + e("vDeducao", "1.00") + e("vISSRet", "2.00") + e("indISS", "1")
                                      + e("cServico", "0101") + e("cMun", "3550308") + e("cPais", "1058")
                                      + e("nProcesso", "PROC9") + e("indIncentivo", "2")));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // 3.00: neither cSitTrib nor the 3.10 fields; 2.00: cSitTrib. Before 3.10 rates have two
    // decimals.
    s.cListServ = QStringLiteral("1401");
    // Works on a copy because replace changes the string in place. Only vAliq contains "5.0000",
    // so the amounts 100.00 and 5.00 stay as they are.
    const QString comumDe2 = QString(comum).replace(QStringLiteral("5.0000"), QStringLiteral("5.00"));
    nfe.infNFe.SetVersao(3.00);
    EXPECT_EQ(issqn(), g("ISSQN", comumDe2 + e("cListServ", "1401")));
    nfe.infNFe.SetVersao(2.00);
    EXPECT_EQ(issqn(), g("ISSQN", comumDe2 + e("cListServ", "1401") + e("cSitTrib", "N")));
    // A service item from 3.00 has no ICMS and no II.
    EXPECT_FALSE(w.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<ICMS>")));

    // A municipality that does not exist.
    nfe.infNFe.SetVersao(4.00);
    // Brings the document back to a valid 4.00 service before the municipality is spoiled, so the
    // exact comparison of the list finds that one alert.
    s.cListServ = QStringLiteral("14.01");
    s.cMunFG = 1234567;
    issqn();
    EXPECT_EQ(alertas(), QStringList{alerta(NivelImposto + QStringLiteral("<ISSQN>"), "U05", "cMunFG",
                                            QStringLiteral("Código do Município FG"), QStringLiteral("Conteúdo inválido"))});
}

TEST_F(NFeWServico, ServiceListCheckedWithAndWithoutItsDot)
{
    struct Caso {
        const char* nome;
        double versao;
        const char* cListServ;
        bool valida;  // the option on
        bool alerta;
    };
    // The check depends on version and option. With 4.00, "14.01" is looked up without its dot,
    // while 2.00 takes the text as stored, so "1401" passes and "14.1" does not. With the option
    // off, even "99.99" raises nothing.
    const Caso casos[] = {
        {"3.10 dotted, in the list", 3.10, "14.01", true, false},
        {"4.00 dotted, in the list", 4.00, "14.01", true, false},
        {"4.00 dotted, not in the list", 4.00, "99.99", true, true},
        {"4.00 not a number", 4.00, "AB.CD", true, true},
        {"4.00 not in the list, option off", 4.00, "99.99", false, false},
        {"2.00 as stored, in the list", 2.00, "1401", true, false},
        {"2.00 with a dot is not a number", 2.00, "14.1", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nfe.infNFe.SetVersao(c.versao);
        imposto().ISSQN.cListServ = QLatin1String(c.cListServ);
        // Set in each case, since w is shared by them and would otherwise keep the option of the
        // case before.
        NFeW::TGeradorOpcoesFixas::ValidarListaServicos(w.Opcoes, c.valida);
        // Written as stored.
        const QString x = issqn();
        EXPECT_TRUE(x.contains(QStringLiteral("<cListServ>") + QLatin1String(c.cListServ) + QStringLiteral("</cListServ>")));
        EXPECT_EQ(alertasDaLista(),
                  c.alerta ? QStringList{alerta(NivelImposto + QStringLiteral("<ISSQN>"), "U06", "cListServ",
                                                QStringLiteral("Lista Prestação de Serviços"), QStringLiteral("Conteúdo inválido"))}
                           : QStringList());
    }
    // The fixed value of the program's writer.
    TNFeW novo(nfe);
    // Needs a new writer, because the last case left the option on in w.
    EXPECT_FALSE(novo.Opcoes.ValidarListaServicos());
}

// ==== Partition to the destination state and the devolved tax

TEST_F(NFeWImpostos, PartitionByVersionAndTheDevolvedTax)
{
    TICMSUFDest& u = imposto().ICMSUFDest;
    u.vBCUFDest = Money(100);
    u.vBCFCPUFDest = Money(100);
    u.pFCPUFDest = Money(2);
    u.pICMSUFDest = Money(18);
    u.pICMSInter = Money(12);
    u.pICMSInterPart = Money(100);
    u.vFCPUFDest = Money(2);
    u.vICMSUFDest = Money(6);
    nfe.Total.ICMSTot.vFCPUFDest = Money(2);
    nfe.Total.ICMSTot.vICMSUFDest = Money(6);
    // The part both versions share. pICMSInter is written with two decimals where the other
    // percentages have four, and vICMSUFRemet appears as 0.00 although the test never sets it.
    const QString depois = e("pFCPUFDest", "2.0000") + e("pICMSUFDest", "18.0000") + e("pICMSInter", "12.00")
                         + e("pICMSInterPart", "100.0000") + e("vFCPUFDest", "2.00") + e("vICMSUFDest", "6.00")
                         + e("vICMSUFRemet", "0.00");
    EXPECT_TRUE(impostos().endsWith(g("ICMSUFDest", e("vBCUFDest", "100.00") + e("vBCFCPUFDest", "100.00") + depois)));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
    nfe.infNFe.SetVersao(3.10);
    // In 3.10 the group loses vBCFCPUFDest, and the rest is unchanged. Comparing with endsWith
    // also fixes its place as the last group of imposto.
    EXPECT_TRUE(impostos().endsWith(g("ICMSUFDest", e("vBCUFDest", "100.00") + depois)));
    nfe.infNFe.SetVersao(4.00);

    // Without a partition percentage there is no group.
    u.pICMSInterPart = Money();
    // The other partition fields are still filled, so the zero percentage alone removes the group.
    // Only the imposto text is searched, since the totals have a vICMSUFDest of their own.
    EXPECT_FALSE(impostos().contains(QStringLiteral("ICMSUFDest")));

    // A devolution: impostoDevol after the taxes.
    nfe.Ide.finNFe = fnDevolucao;
    nfe.Ide.NFref.Add().refNFe = GerarChaveAcesso(35, EncodeDate(2018, 2, 1), DocumentoBase::CNPJEmitente, 1, 99, 1, 11, 55);
    TDetCollectionItem& d = nfe.Det.Items(0);
    d.pDevol = Money(100);
    d.vIPIDevol = m("3.5");
    nfe.Total.ICMSTot.vIPIDevol = m("3.5");
    impostos();
    // The full text is searched because impostoDevol stands after </imposto>, beyond what
    // impostos() returns. The pattern also requires it to be the last thing in det.
    EXPECT_TRUE(w.Gerador.ArquivoFormatoXML.contains(
        QStringLiteral("</imposto>") + g("impostoDevol", e("pDevol", "100.00") + g("IPI", e("vIPIDevol", "3.50")))
        + QStringLiteral("</det>")));
}

}  // namespace test_nfew_impostos
