// The ICMS group of a goods item: one case per row of the normal-regime and Simples Nacional
// matrices, each with values that bring in every block of its row, compared with a fragment
// written by hand from the layout's tables; then the version branches, the partition and the
// rate exceptions. Every text written is parsed with libxml2.
#include <gtest/gtest.h>

#include <functional>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/QtPrinters.h"

namespace test_nfew_icms {

// Builds one element as text, so e("orig", "0") gives <orig>0</orig>. The value goes in raw, with
// no XML escaping, which suits the digits and short codes used here. An empty value would give an
// open and close pair, not the <CST/> form the writer uses, so cases with an empty field spell
// that form out.
QString e(const char* tag, const char* valor)
{
    const QString t = QLatin1String(tag);
    return u'<' + t + u'>' + QLatin1String(valor) + QStringLiteral("</") + t + u'>';
}

// Every value of the item's ICMS above zero, so that every block of a row comes in.
void PreencheTudo(TICMS& c)
{
    // Neither CST, CSOSN, UFST nor pBCOp is set here. The case's muda picks the code and, where it
    // wants the partition, the state, so a row that needs UFST has to fill it itself.
    c.orig = oeNacional;
    c.modBC = dbiValorOperacao;
    // Filled for each row that starts from these values, yet the plain CST 10 row is expected
    // without pRedBC. That row writes it when the partition comes in.
    c.pRedBC = Money::fromSqlText(QStringLiteral("10"));
    c.vBC = Money(100);
    c.pICMS = Money(18);
    c.vICMS = Money(18);
    c.modBCST = dbisMargemValorAgregado;
    c.pMVAST = Money(40);
    c.pRedBCST = Money(5);
    c.vBCST = Money(140);
    c.pICMSST = Money(17);
    c.vICMSST = Money::fromSqlText(QStringLiteral("7.2"));
    c.vBCSTRet = Money(50);
    c.vICMSSTRet = Money(9);
    c.motDesICMS = mdiOutros;
    c.pCredSN = Money::fromSqlText(QStringLiteral("2.5"));
    c.vCredICMSSN = Money::fromSqlText(QStringLiteral("2.55"));
    c.vBCSTDest = Money(60);
    c.vICMSSTDest = Money::fromSqlText(QStringLiteral("10.8"));
    // This amount decides whether the relief is written from 3.10 on. The CST 40 case at 3.10 sets
    // it back to zero, and motDesICMS disappears with it although the reason is still filled.
    c.vICMSDeson = Money(3);
    c.vICMSOp = Money(20);
    c.pDif = Money(11);
    c.vICMSDif = Money(2);
    c.vBCFCP = Money(101);
    c.pFCP = Money(2);
    c.vFCP = Money::fromSqlText(QStringLiteral("2.02"));
    c.vBCFCPST = Money(141);
    c.pFCPST = Money(1);
    c.vFCPST = Money::fromSqlText(QStringLiteral("1.41"));
    c.vBCFCPSTRet = Money(51);
    c.pFCPSTRet = Money(3);
    c.vFCPSTRet = Money::fromSqlText(QStringLiteral("1.53"));
    c.pST = Money(19);
    c.pRedBCEfet = Money(12);
    c.vBCEfet = Money(88);
    c.pICMSEfet = Money(16);
    c.vICMSEfet = Money::fromSqlText(QStringLiteral("14.08"));
}

// The fragments of the filled values at layout 4.00 (rates with four decimals).
const QString Orig = e("orig", "0");
// Own-tax fields with no base reduction between them. Rows that write pRedBC cannot reuse this
// text, because its place varies: before vBC in ICMS20, ICMS51 and ICMS70, after vBC in ICMS10,
// ICMS90, ICMSPart and ICMSSN900. Those cases list the fields one by one.
const QString Proprio = e("modBC", "3") + e("vBC", "100.00") + e("pICMS", "18.0000") + e("vICMS", "18.00");
// Full block with its base. ICMS00 writes just pFCP and vFCP, so the cst00 cases do not use this
// constant.
const QString FCP = e("vBCFCP", "101.00") + e("pFCP", "2.0000") + e("vFCP", "2.02");
// The CST 90 cases take a copy of this text and replace 40.0000 with 40.00, because that row
// writes pMVAST with two decimals. The replacement touches nothing else: vBCST reads 140.00 and
// lacks the two extra zeros. Changing the margin in PreencheTudo means changing those replacements
// too.
const QString ST = e("modBCST", "4") + e("pMVAST", "40.0000") + e("pRedBCST", "5.0000") + e("vBCST", "140.00")
                 + e("pICMSST", "17.0000") + e("vICMSST", "7.20");
const QString FCPST = e("vBCFCPST", "141.00") + e("pFCPST", "1.0000") + e("vFCPST", "1.41");
// Order used from 3.00 on. At 2.00 the CST 40 row has motDesICMS after vICMS and no vICMSDeson, so
// that case writes its own text.
const QString Deson = e("vICMSDeson", "3.00") + e("motDesICMS", "9");
const QString STRet = e("vBCSTRet", "50.00") + e("pST", "19.0000") + e("vICMSSTRet", "9.00");
const QString FCPSTRet = e("vBCFCPSTRet", "51.00") + e("pFCPSTRet", "3.0000") + e("vFCPSTRet", "1.53");
const QString Efetivo = e("pRedBCEfet", "12.0000") + e("vBCEfet", "88.00") + e("pICMSEfet", "16.0000")
                      + e("vICMSEfet", "14.08");
const QString CreditoSN = e("pCredSN", "2.5000") + e("vCredICMSSN", "2.55");
// Starts with the same two withheld values as STRet but has no pST even at 4.00. Shared by the
// cstRep41 and cstRep60 cases.
const QString Repasse = e("vBCSTRet", "50.00") + e("vICMSSTRet", "9.00") + e("vBCSTDest", "60.00")
                      + e("vICMSSTDest", "10.80");

// Wraps the fields in their sub-group and in the outer ICMS element, the same span that escreve
// cuts from the document. With "ICMS" as the group the result is an ICMS inside an ICMS, which is
// what the bare cases expect.
QString icms(const char* grupo, const QString& corpo)
{
    const QString g = QLatin1String(grupo);
    return QStringLiteral("<ICMS><") + g + u'>' + corpo + QStringLiteral("</") + g + QStringLiteral("></ICMS>");
}

// One row of the table, filled by position in braces, so the order of the fields matters and a new
// one belongs at the end with a default. The alert and size tests use it too, and leave nome and
// often esperado empty because they look at the alerts or at a single element.
struct Caso {
    const char* nome;
    double versao;
    TfisCRT crt;
    // escreve calls it without checking, and an empty std::function throws when called, so a case
    // that changes nothing still passes a lambda with an empty body.
    std::function<void(TICMS&)> muda;  // after PreencheTudo, or on an empty ICMS when `vazio`
    QString esperado;
    bool vazio = false;
    // Whether the case is one the writer writes outside the layout, which the schema refuses.
    DocumentoBase::Leiaute leiaute = DocumentoBase::Leiaute::Dentro;
};

// Turns a Caso into the ICMS text the writer produces and keeps the alerts of that writing for the
// test to look at.
class NFeWICMS : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The time zone settings are shared by the whole process, so they are copied before being
        // changed. Copying after the two setters would make TearDown put back the fixed zone
        // instead of the earlier one.
        fusoAntes.Assign(TimeZoneConf());
        // A manual zone of -03:00 keeps the written documents independent of the zone of the
        // machine that runs the tests.
        TimeZoneConf().SetModoDeteccao(tzManual);
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    }
    void TearDown() override { TimeZoneConf().Assign(fusoAntes); }

    // The ICMS group the writer gives for the case.
    QString escreve(const Caso& c)
    {
        TNFe nfe;
        DocumentoBase::PreencheComItem(nfe);
        // Version and regime are set after the base document is filled, so the case's values win
        // over those of the base.
        nfe.infNFe.SetVersao(c.versao);
        // The regime selects which code the row comes from: the crtSimplesNacional cases expect
        // groups chosen by CSOSN, those of the other two regimes groups chosen by CST.
        nfe.Emit.CRT = c.crt;
        // A reference into the document, so the filling and the case's change reach the item that
        // is written. Inside this method the name hides the icms function above.
        TICMS& icms = nfe.Det.Items(0).Imposto.ICMS;
        if (!c.vazio)
            PreencheTudo(icms);
        // Runs after the filling so that a case can also clear a value, as the one for CST 40 at
        // 2.00 does with vICMS.
        c.muda(icms);
        TNFeW w(nfe);
        DocumentoBase::Escreve(w, c.leiaute);
        const QString& xml = w.Gerador.ArquivoFormatoXML;
        // Copied because the writer ends with this method. Each call replaces the previous list,
        // so a test must check the alerts of one case before writing the next.
        alertas = w.Gerador.ListaDeAlertas;
        // From the item's ICMS to its last closing tag inside imposto (a bare sub-group is an
        // ICMS inside ICMS).
        const qsizetype inicio = xml.indexOf(QStringLiteral("<ICMS>"));
        // Searching backwards from the end of imposto finds the outer closing tag. For
        // <ICMS><ICMS>...</ICMS></ICMS> a forward search would stop at the inner one and cut the
        // text short.
        const qsizetype fim = xml.lastIndexOf(QStringLiteral("</ICMS>"), xml.indexOf(QStringLiteral("</imposto>")));
        // Seven is the length of </ICMS>, so the closing tag is included: a start at 10 and a
        // closing tag at 50 give 47 characters. If either tag is missing the result is an empty
        // string, which fails the comparison instead of reading at a wrong position.
        return inicio < 0 || fim < inicio ? QString() : xml.mid(inicio, fim + 7 - inicio);
    }

    // Settings found by SetUp, put back by TearDown so that other tests in the process see them
    // unchanged.
    TTimeZoneConf fusoAntes;
    // Alerts of the latest call to escreve.
    QStringList alertas;
};

TEST_F(NFeWICMS, OneCasePerRowOfBothMatricesAndTheVersionBranches)
{
    const auto normal = crtRegimeNormal;
    const auto sn = crtSimplesNacional;
    // Makes the change for a case that needs nothing but its code. The inner lambda holds the code
    // by value because it is stored in the case and runs long after this call has returned.
    const auto cst = [](TfisCSTIcms v) { return [v](TICMS& c) { c.CST = v; }; };
    const auto csosn = [](TfisCSOSNIcms v) { return [v](TICMS& c) { c.CSOSN = v; }; };
    // Tail of the partition. pBCOp is not filled by any case, so it shows that the field is
    // written as zero rather than left out.
    const QString partilha10 = e("pBCOp", "0.0000") + e("UFST", "SP");
    // Several codes share a group: CST 41 goes to ICMS40, CSOSN 203 to ICMSSN202 and CSOSN 400 to
    // ICMSSN102. A filled UFST brings the partition fields into ICMS10 and ICMS90 without changing
    // the group, while cstPart10 and cstPart90 go to ICMSPart, even with UFST empty. cstRep60
    // depends on the version: ICMSST at 4.00, ICMS60 at 3.10. Before 2.00, CST 60 takes its two
    // values from vBCST and vICMSST, hence 140.00 and 7.20 instead of 50.00 and 9.00.
    const QList<Caso> casos = {
        // ==== Normal regime at 4.00, one row each
        {"cst00", 4.00, normal, cst(cst00), icms("ICMS00", Orig + e("CST", "00") + Proprio + e("pFCP", "2.0000") + e("vFCP", "2.02"))},
        {"cst10 with UFST filled", 4.00, normal, [](TICMS& c) { c.CST = cst10; c.UFST = QStringLiteral("SP"); },
         icms("ICMS10", Orig + e("CST", "10") + e("modBC", "3") + e("vBC", "100.00") + e("pRedBC", "10.00")
                            + e("pICMS", "18.0000") + e("vICMS", "18.00") + FCP + ST + FCPST + partilha10)},
        {"cst20", 4.00, normal, cst(cst20),
         icms("ICMS20", Orig + e("CST", "20") + e("modBC", "3") + e("pRedBC", "10.0000") + e("vBC", "100.00")
                            + e("pICMS", "18.0000") + e("vICMS", "18.00") + FCP + Deson)},
        {"cst30", 4.00, normal, cst(cst30), icms("ICMS30", Orig + e("CST", "30") + ST + FCPST + Deson)},
        {"cst41", 4.00, normal, cst(cst41),
         icms("ICMS40", Orig + e("CST", "41") + e("vICMSDeson", "3.00") + e("motDesICMS", "9"))},
        {"cst51", 4.00, normal, cst(cst51),
         icms("ICMS51", Orig + e("CST", "51") + e("modBC", "3") + e("pRedBC", "10.0000") + e("vBC", "100.00")
                            + e("pICMS", "18.0000") + e("vICMSOp", "20.00") + e("pDif", "11.0000")
                            + e("vICMSDif", "2.00") + e("vICMS", "18.00") + FCP)},
        {"cst60", 4.00, normal, cst(cst60), icms("ICMS60", Orig + e("CST", "60") + STRet + FCPSTRet + Efetivo)},
        {"cst70", 4.00, normal, cst(cst70),
         icms("ICMS70", Orig + e("CST", "70") + e("modBC", "3") + e("pRedBC", "10.0000") + e("vBC", "100.00")
                            + e("pICMS", "18.0000") + e("vICMS", "18.00") + FCP + ST + FCPST + Deson)},
        {"cst90 with a relief and UFST", 4.00, normal, [](TICMS& c) { c.CST = cst90; c.UFST = QStringLiteral("SP"); },
         icms("ICMS90", Orig + e("CST", "90") + e("modBC", "3") + e("vBC", "100.00") + e("pRedBC", "10.0000")
                            + e("pICMS", "18.0000") + e("vICMS", "18.00") + FCP + QString(ST).replace(
                                  QStringLiteral("40.0000"), QStringLiteral("40.00"))
                            + FCPST + Deson + partilha10)},
        {"cstRep41", 4.00, normal, cst(cstRep41), icms("ICMSST", Orig + e("CST", "41") + Repasse)},
        {"cst80: no fields of its own", 4.00, normal, cst(cst80), icms("ICMS80", Orig + e("CST", "80"))},
        {"cst81", 4.00, normal, cst(cst81), icms("ICMS81", Orig + e("CST", "81"))},
        {"cst45: bare ICMS", 4.00, normal, cst(cst45), icms("ICMS", Orig + QStringLiteral("<CST/>"))},
        {"cstVazio", 4.00, normal, cst(cstVazio), icms("ICMS", Orig + QStringLiteral("<CST/>"))},
        {"cstICMSOutraUF", 4.00, normal, cst(cstICMSOutraUF), icms("ICMS", Orig + e("CST", "90"))},
        {"cstICMSSN", 4.00, normal, cst(cstICMSSN), icms("ICMS", Orig + e("CST", "SN"))},
        // ==== Simples Nacional at 4.00, one row each
        {"csosn101", 4.00, sn, csosn(csosn101), icms("ICMSSN101", Orig + e("CSOSN", "101") + CreditoSN)},
        {"csosn201", 4.00, sn, csosn(csosn201), icms("ICMSSN201", Orig + e("CSOSN", "201") + ST + FCPST + CreditoSN)},
        {"csosn203", 4.00, sn, csosn(csosn203), icms("ICMSSN202", Orig + e("CSOSN", "203") + ST + FCPST)},
        {"csosn500", 4.00, sn, csosn(csosn500), icms("ICMSSN500", Orig + e("CSOSN", "500") + STRet + FCPSTRet + Efetivo)},
        {"csosn900", 4.00, sn, csosn(csosn900),
         icms("ICMSSN900", Orig + e("CSOSN", "900") + e("modBC", "3") + e("vBC", "100.00") + e("pRedBC", "10.0000")
                               + e("pICMS", "18.0000") + e("vICMS", "18.00") + ST + FCPST + CreditoSN)},
        {"csosn400", 4.00, sn, csosn(csosn400), icms("ICMSSN102", Orig + e("CSOSN", "400"))},
        {"csosnVazio: bare ICMSSN", 4.00, sn, csosn(csosnVazio), icms("ICMSSN", Orig + e("CSOSN", "0"))},
        // A regime beyond the three: an empty ICMS group (the excess-revenue regime writes CST).
        {"excess revenue is the normal regime", 4.00, crtSimplesExcessoReceita, cst(cst81),
         icms("ICMS81", Orig + e("CST", "81"))},

        // ==== Version branches and edge cases
        {"cst40 at 3.10 without relief", 3.10, normal, [](TICMS& c) { c.CST = cst40; c.vICMSDeson = Money(); },
         icms("ICMS40", Orig + e("CST", "40"))},
        {"cst40 at 2.00 with vICMS", 2.00, normal, cst(cst40),
         icms("ICMS40", Orig + e("CST", "40") + e("vICMS", "18.00") + e("motDesICMS", "9"))},
        {"cst40 at 2.00 without vICMS", 2.00, normal, [](TICMS& c) { c.CST = cst40; c.vICMS = Money(); },
         icms("ICMS40", Orig + e("CST", "40"))},
        {"cstRep60 at 4.00", 4.00, normal, cst(cstRep60), icms("ICMSST", Orig + e("CST", "60") + Repasse)},
        {"cstRep60 at 3.10", 3.10, normal, cst(cstRep60), icms("ICMS60", Orig + e("CST", "60") + Repasse)},
        {"cst60 with all values zero", 4.00, normal, cst(cst60), icms("ICMS60", Orig + e("CST", "60")), true},
        {"cst60 at 3.10: no pST, no FCP, no effective block", 3.10, normal, cst(cst60),
         icms("ICMS60", Orig + e("CST", "60") + e("vBCSTRet", "50.00") + e("vICMSSTRet", "9.00"))},
        {"cst60 before 2.00", 1.10, normal, cst(cst60),
         icms("ICMS60", Orig + e("CST", "60") + e("vBCST", "140.00") + e("vICMSST", "7.20"))},
        {"cst10 without partition", 4.00, normal, cst(cst10),
         icms("ICMS10", Orig + e("CST", "10") + Proprio + FCP + ST + FCPST)},
        {"cstPart10 without UFST", 4.00, normal, [](TICMS& c) { c.CST = cstPart10; },
         icms("ICMSPart", Orig + e("CST", "10") + e("modBC", "3") + e("vBC", "100.00") + e("pRedBC", "10.00")
                              + e("pICMS", "18.0000") + e("vICMS", "18.00") + FCP + ST + FCPST + e("pBCOp", "0.0000")
                              + QStringLiteral("<UFST/>"))},
        {"cstPart90 with a relief: no desoneration", 4.00, normal, [](TICMS& c) { c.CST = cstPart90; c.UFST = QStringLiteral("SP"); },
         icms("ICMSPart", Orig + e("CST", "90") + e("modBC", "3") + e("vBC", "100.00") + e("pRedBC", "10.0000")
                              + e("pICMS", "18.0000") + e("vICMS", "18.00") + FCP
                              + QString(ST).replace(QStringLiteral("40.0000"), QStringLiteral("40.00")) + FCPST + partilha10)},
        {"cst90 without values", 4.00, normal, cst(cst90), icms("ICMS90", Orig + e("CST", "90")), true},
        {"cst00 at 4.00 with only vFCP", 4.00, normal,
         [](TICMS& c) {
             c.CST = cst00;
             c.modBC = dbiValorOperacao;
             // One value above zero is enough to bring in the pair: pFCP is still zero and is
             // written as 0.0000 beside vFCP 1.00. The own-tax fields of this row are written even
             // when zero.
             c.vFCP = Money(1);
         },
         icms("ICMS00", Orig + e("CST", "00") + e("modBC", "3") + e("vBC", "0.00") + e("pICMS", "0.0000") + e("vICMS", "0.00")
                            + e("pFCP", "0.0000") + e("vFCP", "1.00")),
         true},
        {"cst00 at 3.10: no FCP", 3.10, normal, cst(cst00), icms("ICMS00", Orig + e("CST", "00") + Proprio)},
        {"cst20 at 3.00: rates with two decimals, no desoneration", 3.00, normal, cst(cst20),
         icms("ICMS20", Orig + e("CST", "20") + e("modBC", "3") + e("pRedBC", "10.00") + e("vBC", "100.00")
                            + e("pICMS", "18.00") + e("vICMS", "18.00"))},
        {"cst70 at 3.00 has the desoneration", 3.00, normal, cst(cst70),
         icms("ICMS70", Orig + e("CST", "70") + e("modBC", "3") + e("pRedBC", "10.00") + e("vBC", "100.00")
                            + e("pICMS", "18.00") + e("vICMS", "18.00") + e("modBCST", "4") + e("pMVAST", "40.00")
                            + e("pRedBCST", "5.00") + e("vBCST", "140.00") + e("pICMSST", "17.00") + e("vICMSST", "7.20")
                            + Deson)},
        {"cst51 without rates: vICMS optional", 4.00, normal, [](TICMS& c) { c.CST = cst51; c.vICMS = Money(5); },
         icms("ICMS51", Orig + e("CST", "51") + e("modBC", "0") + e("vICMS", "5.00")), true},
        {"cst51 with a rate and vICMS zero: no vICMS", 4.00, normal,
         [](TICMS& c) {
             c.CST = cst51;
             c.modBC = dbiValorOperacao;
             // With a rate present, a zero vICMS is left out, as are the zero base and the other
             // zero amounts. The case before it has the reverse: no rate, and vICMS 5.00 written
             // alone after modBC.
             c.pICMS = Money(18);
         },
         icms("ICMS51", Orig + e("CST", "51") + e("modBC", "3") + e("pICMS", "18.0000")), true},
        {"SN201 with pFCPST alone drops the zero parts", 4.00, sn,
         [](TICMS& c) {
             c.CSOSN = csosn201;
             // A rate alone brings in the whole substitution block, with its required fields as
             // zero and the optional pMVAST and pRedBCST left out. In this row the zero vBCFCPST
             // and vFCPST are dropped around pFCPST.
             c.pFCPST = Money(2);
         },
         icms("ICMSSN201", Orig + e("CSOSN", "201") + e("modBCST", "0") + e("vBCST", "0.00") + e("pICMSST", "0.0000")
                               + e("vICMSST", "0.00") + e("pFCPST", "2.0000") + e("pCredSN", "0.0000")
                               + e("vCredICMSSN", "0.00")),
         true},
        {"SN202 with pFCPST alone writes them as zero", 4.00, sn,
         [](TICMS& c) {
             c.CSOSN = csosn202;
             // Same input as the 201 case, but here vBCFCPST and vFCPST are written as 0.00 around
             // the rate. The pair of cases holds this difference between the two rows in place.
             c.pFCPST = Money(2);
         },
         icms("ICMSSN202", Orig + e("CSOSN", "202") + e("modBCST", "0") + e("vBCST", "0.00") + e("pICMSST", "0.0000")
                               + e("vICMSST", "0.00") + e("vBCFCPST", "0.00") + e("pFCPST", "2.0000") + e("vFCPST", "0.00")),
         true},
        {"SN900 without values", 4.00, sn, csosn(csosn900), icms("ICMSSN900", Orig + e("CSOSN", "900")), true},
        {"SN500 at 3.10", 3.10, sn, csosn(csosn500),
         icms("ICMSSN500", Orig + e("CSOSN", "500") + e("vBCSTRet", "50.00") + e("vICMSSTRet", "9.00"))},
    };
    // The rows the writer writes outside the layout, as its rules have them: the schema
    // refuses each (the others, written without alerts, it accepts).
    const QStringList foraDoLeiaute = {
        QStringLiteral("cst10 with UFST filled"),        // pRedBC, pBCOp and UFST in ICMS10
        QStringLiteral("cst90 with a relief and UFST"),  // pBCOp and UFST in ICMS90
        QStringLiteral("cst80: no fields of its own"),
        QStringLiteral("cst81"),
        QStringLiteral("excess revenue is the normal regime"),  // ICMS81 too
        QStringLiteral("cstICMSOutraUF"),                // bare ICMS
        QStringLiteral("cstICMSSN"),
        QStringLiteral("csosnVazio: bare ICMSSN"),
        QStringLiteral("cstPart90 with a relief: no desoneration"),  // the item's own FCP in ICMSPart
        QStringLiteral("SN201 with pFCPST alone drops the zero parts"),
    };
    // Taken by value because the layout mark is set on the copy; the list itself is const.
    for (Caso c : casos) {
        // The link is the text of the name. Renaming a case in one place alone leaves it marked as
        // inside the layout.
        if (foraDoLeiaute.contains(QLatin1String(c.nome)))
            c.leiaute = DocumentoBase::Leiaute::Fora;
        // The name is printed on failure, and an EXPECT lets the remaining rows run, so one run
        // shows each row that differs.
        EXPECT_EQ(escreve(c), c.esperado) << c.nome;
    }
}

TEST_F(NFeWICMS, MissingMandatoryValuesAreAlertsOfTheirFields)
{
    // An empty UFST of the partition, and an empty CST of a bare group, are the builder's
    // alerts; the group is written all the same.
    const Caso part{"", 4.00, crtRegimeNormal, [](TICMS& c) { c.CST = cstPart10; }, QString()};
    // The returned text is ignored, since the table above already compares it; the call is made
    // for its alerts. PreencheTudo leaves UFST empty, which is what raises this one.
    escreve(part);
    const QString ufst = QStringLiteral("ID:N24/UFST(UF para qual é devido o ICMS ST) - Nenhum valor informado.");
    // filter keeps the alerts that contain the text, so a size of 1 means the field is reported
    // once and not again by another step.
    EXPECT_EQ(alertas.filter(ufst).size(), 1) << alertas.join(u'\n').toStdString();

    const Caso bare{"", 4.00, crtRegimeNormal, [](TICMS& c) { c.CST = cst45; }, QString()};
    escreve(bare);
    // The opening parenthesis ends the field name, so an alert for a longer name starting with CST
    // would not match.
    EXPECT_EQ(alertas.filter(QStringLiteral("ID:N12/CST(")).size(), 1) << alertas.join(u'\n').toStdString();

    // The base item (CSOSN 102) gives none.
    const Caso base{"", 4.00, crtSimplesNacional, [](TICMS&) {}, QString(), true};
    // With vazio set and a change that does nothing, the item is written just as DocumentoBase
    // fills it. It shows that the alerts above come from the cases and not from the base document.
    EXPECT_EQ(escreve(base), icms("ICMSSN102", Orig + e("CSOSN", "102")));
    EXPECT_TRUE(alertas.isEmpty()) << alertas.join(u'\n').toStdString();
}

TEST_F(NFeWICMS, RateSizesFollowTheVersionWithTheTwoExceptions)
{
    // The part of the message common to size alerts. It is combined with a field's identifier
    // below, so that an alert for another field or another reason is not counted.
    const QString tamanho = QStringLiteral("Tamanho maior que o máximo permitido");
    // From 3.10 a rate has four decimals and up to 7 digits: 100 fits; before, two decimals
    // and up to 5.
    const Caso cem310{"", 3.10, crtRegimeNormal, [](TICMS& c) { c.CST = cst00; c.pICMS = Money(100); }, QString()};
    // The size counts digits without the point: 100.0000 has 7 and just fits.
    EXPECT_TRUE(escreve(cem310).contains(e("pICMS", "100.0000")));
    EXPECT_TRUE(alertas.filter(tamanho).isEmpty()) << alertas.join(u'\n').toStdString();
    const Caso mil300{"", 3.00, crtRegimeNormal, [](TICMS& c) { c.CST = cst00; c.pICMS = Money(1000); }, QString()};
    // 1000.00 has 6 digits, one over the limit of 5. The value is still written in full, so
    // exceeding the size gives an alert and not a cut number.
    EXPECT_TRUE(escreve(mil300).contains(e("pICMS", "1000.00")));
    EXPECT_EQ(alertas.filter(QStringLiteral("ID:N16/pICMS(")).filter(tamanho).size(), 1);

    // pRedBC of the CST-10 row and pMVAST of the CST-90 row keep the two-decimal form, size 5.
    const Caso red10{"", 4.00, crtRegimeNormal,
                     [](TICMS& c) {
                         c.CST = cstPart10;
                         // pRedBC appears in this row along with the partition, and a filled UFST
                         // keeps the missing-value alert out of the case.
                         c.UFST = QStringLiteral("SP");
                         c.pRedBC = Money(1000);
                     },
                     QString()};
    // The check covers the closing tag as well, so a four-decimal 1000.0000 would not pass. That
    // is what tells the two forms apart, as both would be too long.
    EXPECT_TRUE(escreve(red10).contains(e("pRedBC", "1000.00")));
    EXPECT_EQ(alertas.filter(QStringLiteral("ID:N14/pRedBC(")).filter(tamanho).size(), 1);
    const Caso mva90{"", 4.00, crtRegimeNormal,
                     [](TICMS& c) {
                         c.CST = cst90;
                         c.vBCST = Money(1);
                         c.pMVAST = Money(1000);
                     },
                     QString()};
    // Everything else in the item is still filled, so the rest of the row keeps its four-decimal
    // rates while pMVAST alone has two.
    EXPECT_TRUE(escreve(mva90).contains(e("pMVAST", "1000.00")));
    EXPECT_EQ(alertas.filter(QStringLiteral("ID:N19/pMVAST(")).filter(tamanho).size(), 1);
    // The same margin in the CST-70 row is an ordinary four-decimal rate.
    const Caso mva70{"", 4.00, crtRegimeNormal, [](TICMS& c) { c.CST = cst70; c.pMVAST = Money(100); }, QString()};
    // Four decimals make 100.0000, 7 digits, within the ordinary limit, so the check after it
    // expects no alert of any kind for the field.
    EXPECT_TRUE(escreve(mva70).contains(e("pMVAST", "100.0000")));
    EXPECT_TRUE(alertas.filter(QStringLiteral("ID:N19/pMVAST(")).isEmpty());
}

}  // namespace test_nfew_icms
