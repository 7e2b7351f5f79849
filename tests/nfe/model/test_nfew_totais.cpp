// The document's totals, transport, billing and payment: ICMSTot by version, ISSQNtot and
// retTrib by their values, the carrier and its registration, the withheld ICMS on freight,
// vehicle and trailers, volumes with seals, the invoice and its instalments by version and
// option, and the payments in both shapes with their card data and change. Each against the
// fragment the layout's tables give; every document goes through the writer tests' one
// routine.
#include <gtest/gtest.h>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/QtPrinters.h"

namespace test_nfew_totais {

using DocumentoBase::Grupo;
using DocumentoBase::Leiaute;

// Expected text for a leaf element: e("vBC", "1.00") gives the value between its opening and
// closing tags. The value goes in as it stands, with no escaping or number formatting, so callers
// pass the text the document should hold, decimals included.
QString e(const char* tag, const char* valor)
{
    const QString t = QLatin1String(tag);
    return u'<' + t + u'>' + QLatin1String(valor) + QStringLiteral("</") + t + u'>';
}

// Same shape as e, but the body is a QString already built, so calls nest: a group's text is the
// sum of its e and g parts in document order. An empty body gives an opening and a closing tag,
// not the self-closed form, which the tests below spell out by hand.
QString g(const char* tag, const QString& corpo)
{
    const QString t = QLatin1String(tag);
    return u'<' + t + u'>' + corpo + QStringLiteral("</") + t + u'>';
}

QString alerta(const QString& nivel, const char* id, const char* tag, const QString& descricao, const QString& mensagem)
{
    // The five values go into one arg call, which fills the places in a single pass, so a percent
    // sign in a description or message can't be taken for a later place. Arguments sent empty
    // still leave their punctuation, as in "TAG: ID:YA01/pag() - " for the payment limit below.
    return QStringLiteral("TAG:%1 ID:%2/%3(%4) - %5.")
        .arg(nivel, QString::fromUtf8(id), QString::fromUtf8(tag), descricao, mensagem);
}

QString maximo(int n)
{
    return QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1").arg(n);
}

// Message endings for alerta, which adds the closing full stop itself, so these carry none.
const QString NenhumValor = QStringLiteral("Nenhum valor informado");
const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");

// Fractions enter as decimal text, so an amount such as 0.7 never passes through a binary double
// before it is compared. Whole amounts use Money's constructor directly.
Money m(const char* texto)
{
    return Money::fromSqlText(QLatin1String(texto));
}

class NFeWTotais : public ::testing::Test {
protected:
    // Pins the time zone to a manual -03:00 so that what is written doesn't depend on the
    // machine's setting, then fills nfe with the common document that each test alters.
    void SetUp() override
    {
        // The copy must be taken before the two setters below, since TearDown puts back whatever
        // is held here.
        fusoAntes.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzManual);
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        DocumentoBase::PreencheComItem(nfe);
    }
    // TimeZoneConf() outlives the test, so without this the fixed zone would leak into later tests
    // of the same process.
    void TearDown() override { TimeZoneConf().Assign(fusoAntes); }

    // Writes the whole document from the current state of nfe and keeps the routine's result in
    // ok. The alert list then describes this write alone: tests that raise an alert and then write
    // a valid document expect the list to be empty again.
    QString escreve(Leiaute leiaute = Leiaute::Dentro)
    {
        ok = DocumentoBase::Escreve(w, leiaute);
        return w.Gerador.ArquivoFormatoXML;
    }
    // Each call writes the document afresh before cutting out the group, so it also renews ok and
    // the alerts. Checks on those must follow the grupo call they are about. A group that isn't in
    // the document gives an empty string.
    QString grupo(const char* tag, Leiaute leiaute = Leiaute::Dentro) { return Grupo(escreve(leiaute), QLatin1String(tag)); }
    const QStringList& alertas() const { return w.Gerador.ListaDeAlertas; }

    TTimeZoneConf fusoAntes;
    TNFe nfe;
    // Built on nfe, so nfe has to be declared first: members are constructed in declaration order.
    // Tests change nfe after this point and the next write shows the change.
    TNFeW w{nfe};
    bool ok = false;
};

// ==== Totals

TEST_F(NFeWTotais, ICMSTotByVersionCopiedAsHeld)
{
    // Distinct values, none of them the items' sums: the writer copies what the model holds.
    TICMSTot& t = nfe.Total.ICMSTot;
    // Names and field pointers are parallel arrays joined by index, and their order is also the
    // row order expected in the document. An entry added to one needs its partner at the same
    // place in the other, and the loop bound of 19 raised with them.
    const char* const nomes[] = {"vBC",   "vICMS", "vICMSDeson", "vFCP", "vBCST", "vST",  "vFCPST",   "vFCPSTRet",
                                 "vProd", "vFrete", "vSeg",      "vDesc", "vII",  "vIPI", "vIPIDevol", "vPIS",
                                 "vCOFINS", "vOutro", "vNF"};
    Money* const campos[] = {&t.vBC,  &t.vICMS, &t.vICMSDeson, &t.vFCP, &t.vBCST, &t.vST,  &t.vFCPST,   &t.vFCPSTRet,
                             &t.vProd, &t.vFrete, &t.vSeg,     &t.vDesc, &t.vII,  &t.vIPI, &t.vIPIDevol, &t.vPIS,
                             &t.vCOFINS, &t.vOutro, &t.vNF};
    QString todos;
    for (int i = 0; i < 19; ++i) {
        *campos[i] = Money(i + 1);
        // Row i holds i + 1, so vBC is 1.00, vICMSDeson 3.00, vFCP 4.00 and vNF 19.00; the
        // literals further down rely on these. The temporary byte array lives until the end of the
        // full expression, so the pointer stays valid while e reads it.
        todos += e(nomes[i], QStringLiteral("%1.00").arg(i + 1).toLatin1().constData());
    }
    // At 4.00 the nineteen mandatory rows; the four optional ones left out at zero.
    EXPECT_EQ(grupo("ICMSTot"), g("ICMSTot", todos));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
    // Writing must leave the model alone: vProd is at index 8, so it still holds 9.
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, Money(9));

    // With the interstate and tax-burden values: the 23 rows in their places.
    t.vFCPUFDest = m("0.5");
    t.vICMSUFDest = m("0.6");
    t.vICMSUFRemet = m("0.7");
    t.vTotTrib = m("0.8");
    QString cheio = todos;
    // The three interstate rows belong just before vFCP, so that row is replaced by the three
    // followed by itself. The whole element is the search text, which keeps vFCPST and vFCPSTRet
    // from matching. vTotTrib simply goes last, after vNF.
    cheio.replace(e("vFCP", "4.00"), e("vFCPUFDest", "0.50") + e("vICMSUFDest", "0.60") + e("vICMSUFRemet", "0.70") + e("vFCP", "4.00"));
    cheio += e("vTotTrib", "0.80");
    EXPECT_EQ(grupo("ICMSTot"), g("ICMSTot", cheio));
    // Closing tags counted: 23 rows plus the one of ICMSTot itself.
    EXPECT_EQ(grupo("ICMSTot").count(QStringLiteral("</")), 24);

    // 3.10: no FCP rows and no vIPIDevol; 3.00: neither vICMSDeson nor the interstate rows.
    nfe.infNFe.SetVersao(3.10);
    QString v310 = cheio;
    // Cuts each row out of the expected text whatever its value. The search includes the closing
    // bracket, so vFCP doesn't hit vFCPST. The length runs from the opening tag to the closing
    // one, plus the name and its three extra characters: for vFCP with 4.00 that is 10 + 4 + 3 =
    // 17.
    for (const char* fora : {"vFCP", "vFCPST", "vFCPSTRet", "vIPIDevol"}) {
        const qsizetype p = v310.indexOf(u'<' + QLatin1String(fora) + u'>');
        v310.remove(p, v310.indexOf(QStringLiteral("</") + QLatin1String(fora) + u'>', p) + int(qstrlen(fora)) + 3 - p);
    }
    EXPECT_EQ(grupo("ICMSTot"), g("ICMSTot", v310));
    nfe.infNFe.SetVersao(3.00);
    QString v300 = v310;
    // Starts from the 3.10 text, so the rows already dropped there stay out at 3.00 as well.
    v300.remove(e("vICMSDeson", "3.00"))
        .remove(e("vFCPUFDest", "0.50"))
        .remove(e("vICMSUFDest", "0.60"))
        .remove(e("vICMSUFRemet", "0.70"));
    EXPECT_EQ(grupo("ICMSTot"), g("ICMSTot", v300));
}

TEST_F(NFeWTotais, ServiceAndWithheldTotalsOnlyWithAValue)
{
    // Goods only: total holds ICMSTot alone.
    QString total = grupo("total");
    EXPECT_TRUE(total.startsWith(QStringLiteral("<total><ICMSTot>")));
    EXPECT_TRUE(total.endsWith(QStringLiteral("</ICMSTot></total>")));

    // One service value brings ISSQNtot with its mandatory date; an empty date is an alert
    // and an empty element.
    TISSQNtot& s = nfe.Total.ISSQNtot;
    s.vServ = Money(50);
    s.cRegTrib = RTISSNenhum;
    // The missing date is expected self-closed, which e can't produce, hence the literal. The
    // regime is set to none and leaves no row, and the unset amounts leave none either.
    EXPECT_EQ(grupo("ISSQNtot"), g("ISSQNtot", e("vServ", "50.00") + QStringLiteral("<dCompet/>")));
    EXPECT_EQ(alertas(), QStringList{alerta(QStringLiteral("<total><ISSQNtot>"), "W22a", "dCompet",
                                            QStringLiteral("Data da Prestação do Serviço"), NenhumValor)});

    s.dCompet = EncodeDate(2018, 3, 25);
    s.vBC = Money(50);
    s.vISS = m("2.5");
    s.vISSRet = Money(1);
    s.cRegTrib = RTISSMEEPP;
    // The date is expected between vISS and vISSRet, not at the end, so the row order is checked
    // along with the values.
    EXPECT_EQ(grupo("ISSQNtot"), g("ISSQNtot", e("vServ", "50.00") + e("vBC", "50.00") + e("vISS", "2.50")
                                                   + e("dCompet", "2018-03-25") + e("vISSRet", "1.00") + e("cRegTrib", "6")));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
    // Before 3.10 neither the date nor the deductions.
    nfe.infNFe.SetVersao(3.00);
    // cRegTrib disappears too at 3.00, although it is still set in the model.
    EXPECT_EQ(grupo("ISSQNtot"), g("ISSQNtot", e("vServ", "50.00") + e("vBC", "50.00") + e("vISS", "2.50")));
    // The same nfe serves the rest of the test, so the version goes back before the withholdings
    // are checked.
    nfe.infNFe.SetVersao(4.00);

    // Withholdings: only the filled ones, after ISSQNtot.
    nfe.Total.retTrib.vRetCSLL = m("1.5");
    nfe.Total.retTrib.vBCRetPrev = Money(10);
    total = grupo("total");
    EXPECT_TRUE(total.endsWith(QStringLiteral("</ISSQNtot>") + g("retTrib", e("vRetCSLL", "1.50") + e("vBCRetPrev", "10.00"))
                               + QStringLiteral("</total>")));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
}

// ==== Transport

TEST_F(NFeWTotais, CarrierGroupByContent)
{
    // Each case is a change to an empty carrier and the exact group it must give; an empty
    // esperado means no transporta at all. alertaUF marks the case whose UF is written as held but
    // also reported.
    struct Caso {
        const char* nome;
        std::function<void(TTransporta&)> muda;
        QString esperado;
        bool alertaUF = false;
    };
    const Caso casos[] = {
        {"an empty carrier is left out", [](TTransporta& t) { t.xNome = QStringLiteral("   "); }, QString()},
        {"only an unknown UF", [](TTransporta& t) { t.UF = QStringLiteral("XX"); }, g("transporta", e("UF", "XX")), true},
        {"IE ISENTO as held", [](TTransporta& t) { t.IE = QStringLiteral("ISENTO"); }, g("transporta", e("IE", "ISENTO"))},
        {"IE typed with dots", [](TTransporta& t) { t.IE = QStringLiteral("111.222.333.444"); },
         g("transporta", e("IE", "111222333444"))},
        {"a whole carrier with a CNPJ",
         [](TTransporta& t) {
             // Typed with its punctuation and expected as 14 bare digits in a CNPJ element. The
             // same field with a CPF gives a CPF element in the last case.
             t.CNPJCPF = QStringLiteral("33.000.167/0001-01");
             t.xNome = QStringLiteral("TRANSPORTES RAPIDOS");
             t.IE = QStringLiteral("110.042.490.114");
             t.xEnder = QStringLiteral("RUA DO PORTO, 10");
             t.xMun = QStringLiteral("SANTOS");
             t.UF = QStringLiteral("SP");
         },
         g("transporta", e("CNPJ", "33000167000101") + e("xNome", "TRANSPORTES RAPIDOS") + e("IE", "110042490114")
                             + e("xEnder", "RUA DO PORTO, 10") + e("xMun", "SANTOS") + e("UF", "SP"))},
        {"a person", [](TTransporta& t) { t.CNPJCPF = DocumentoBase::CPFDestinatario; },
         g("transporta", e("CPF", "52998224725"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one nfe, so the carrier is emptied first; otherwise the name or UF of
        // one case would show up in the next.
        nfe.Transp.Transporta.Assign(TTransporta());
        nfe.Transp.modFrete = mfContaEmitente;
        c.muda(nfe.Transp.Transporta);
        EXPECT_EQ(grupo("transporta"), c.esperado);
        // Reads the alerts of the write made by the grupo call just above, so the two checks must
        // keep this order.
        EXPECT_EQ(alertas(), c.alertaUF ? QStringList{alerta(QStringLiteral("<transp><transporta>"), "X10", "UF",
                                                             QStringLiteral("Sigla da UF"), ConteudoInvalido)}
                                        : QStringList());
    }
}

TEST_F(NFeWTotais, TransportWithWithheldICMSVehicleTrailersVolumesAndSeals)
{
    TTransp& t = nfe.Transp;
    t.modFrete = mfContaDestinatario;
    t.retTransp.vServ = Money(100);
    t.retTransp.vBCRet = Money(100);
    t.retTransp.pICMSRet = Money(12);
    t.retTransp.vICMSRet = Money(12);
    // The dot is dropped on writing: 5.352 becomes 5352.
    t.retTransp.CFOP = QStringLiteral("5.352");
    t.retTransp.cMunFG = 3550308;
    t.veicTransp.placa = QStringLiteral("ABC1234");
    t.veicTransp.UF = QStringLiteral("SP");
    t.veicTransp.RNTC = QStringLiteral("RNTC1");
    TVolCollectionItem& v = t.Vol.Add();
    v.qVol = 2;
    v.esp = QStringLiteral("CAIXA");
    v.marca = QStringLiteral("ALEGRIA");
    v.nVol = QStringLiteral("1-2");
    // Weights take three decimals where amounts take two, so 10.5 is expected as 10.500 and 11.25
    // as 11.250.
    v.pesoL = m("10.5");
    v.pesoB = m("11.25");
    // Two seals give two lacres groups with one nLacre each, not one group holding both.
    v.Lacres.Add().nLacre = QStringLiteral("L1");
    v.Lacres.Add().nLacre = QStringLiteral("L2");
    // The empty volume comes out as a vol group with just qVol at 0, and it raises no alert.
    t.Vol.Add();  // written whatever its content
    const QString transp = grupo("transp");
    EXPECT_EQ(transp,
              g("transp", e("modFrete", "1")
                              + g("retTransp", e("vServ", "100.00") + e("vBCRet", "100.00") + e("pICMSRet", "12.00")
                                                   + e("vICMSRet", "12.00") + e("CFOP", "5352") + e("cMunFG", "3550308"))
                              + g("veicTransp", e("placa", "ABC1234") + e("UF", "SP") + e("RNTC", "RNTC1"))
                              + g("vol", e("qVol", "2") + e("esp", "CAIXA") + e("marca", "ALEGRIA") + e("nVol", "1-2")
                                             + e("pesoL", "10.500") + e("pesoB", "11.250") + g("lacres", e("nLacre", "L1"))
                                             + g("lacres", e("nLacre", "L2")))
                              + g("vol", e("qVol", "0"))));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
    EXPECT_TRUE(escreve().contains(QStringLiteral("</total><transp>")));

    // A freight withholding with a municipality that does not exist.
    t.retTransp.cMunFG = 1234567;
    // Called for its alerts alone; the returned text isn't needed.
    escreve();
    EXPECT_EQ(alertas(), QStringList{alerta(QStringLiteral("<transp><retTransp>"), "X17", "cMunFG",
                                            QStringLiteral("Código do Município FG"), ConteudoInvalido)});
}

TEST_F(NFeWTotais, SixTrailersAlertFirstThenAllSix)
{
    TTransp& t = nfe.Transp;
    t.modFrete = mfContaEmitente;
    t.veicTransp.placa = QStringLiteral("ABC1234");
    t.veicTransp.UF = QStringLiteral("SP");
    for (int i = 0; i < 6; ++i) {
        TreboqueCollectionItem& r = t.Reboque.Add();
        r.placa = QStringLiteral("REB000%1").arg(i);
        // Only the sixth trailer, the one beyond the limit, has a bad UF. Its alert therefore
        // proves that trailers past the maximum are still checked and written, not cut off at
        // five.
        r.UF = i == 5 ? QStringLiteral("XX") : QStringLiteral("RJ");
    }
    t.balsa = QStringLiteral("BALSA 1");
    const QString transp = grupo("transp");
    EXPECT_EQ(transp.count(QStringLiteral("<reboque>")), 6);
    EXPECT_TRUE(transp.contains(g("reboque", e("placa", "REB0005") + e("UF", "XX")) + e("balsa", "BALSA 1") + QStringLiteral("</transp>")));
    EXPECT_TRUE(transp.contains(QStringLiteral("</veicTransp><reboque><placa>REB0000</placa>")));
    // The order matters: the count alert for the group comes before the alert of a single trailer,
    // so the limit is tested ahead of the rows.
    EXPECT_EQ(alertas(),
              QStringList({alerta(QStringLiteral("<transp>"), "X22", "reboque", QStringLiteral("Reboque"), maximo(5)),
                           alerta(QStringLiteral("<transp><reboque>"), "X24", "UF", QStringLiteral("Sigla da UF"), ConteudoInvalido)}));
}

// ==== Billing

TEST_F(NFeWTotais, BillingInvoiceAndInstalments)
{
    TCobr& c = nfe.Cobr;
    // Nothing: no cobr.
    EXPECT_EQ(grupo("cobr"), QString());

    // No invoice data and two instalments: cobr without fat.
    for (int i = 1; i <= 2; ++i) {
        TDupCollectionItem& d = c.Dup.Add();
        d.nDup = QStringLiteral("00%1").arg(i);
        // Months 4 and 5 for i of 1 and 2, which gives the April and May dates in duas.
        d.dVenc = EncodeDate(2018, 3 + i, 25);
        d.vDup = m("1.5");
    }
    const QString duas = g("dup", e("nDup", "001") + e("dVenc", "2018-04-25") + e("vDup", "1.50"))
                       + g("dup", e("nDup", "002") + e("dVenc", "2018-05-25") + e("vDup", "1.50"));
    EXPECT_EQ(grupo("cobr"), g("cobr", duas));
    EXPECT_TRUE(escreve().contains(QStringLiteral("</transp><cobr><dup>")));

    // An instalment without a number at 4.00: an empty element and the alert.
    c.Dup.Items(1).nDup.clear();
    // Items counts from zero, so this is the second instalment. Its date still follows the empty
    // number.
    EXPECT_TRUE(grupo("cobr").contains(QStringLiteral("<dup><nDup/><dVenc>2018-05-25</dVenc>")));
    EXPECT_EQ(alertas(), QStringList{alerta(QStringLiteral("<cobr><dup>"), "Y08", "nDup", QStringLiteral("Número da duplicata"),
                                            NenhumValor)});
    // Before 4.00 the number and date are optional.
    nfe.infNFe.SetVersao(3.10);
    // Here dup opens straight on dVenc: the empty number leaves no element at all, unlike the
    // empty element at 4.00.
    EXPECT_TRUE(grupo("cobr").contains(QStringLiteral("<dup><dVenc>2018-05-25</dVenc>")));
    EXPECT_TRUE(alertas().isEmpty()) << alertas().join(u'\n').toStdString();
    nfe.infNFe.SetVersao(4.00);
    c.Dup.Clear();

    // An invoice with only its number: the values as zeros under the option at 4.00, left
    // out without it, and left out before 4.00.
    c.Fat.nFat = QStringLiteral("FAT-1");
    // One expected text for two different reasons: the option switched off at 4.00, and a version
    // before 4.00 with the option on.
    const QString soNumero = g("cobr", g("fat", e("nFat", "FAT-1")));
    EXPECT_EQ(grupo("cobr"), g("cobr", g("fat", e("nFat", "FAT-1") + e("vOrig", "0.00") + e("vDesc", "0.00") + e("vLiq", "0.00"))));
    w.Opcoes.CamposFatObrigatorios = false;
    EXPECT_EQ(grupo("cobr"), soNumero);
    // Switched back on before the version changes, so that the missing zeros at 3.10 are due to
    // the version and not to the option.
    w.Opcoes.CamposFatObrigatorios = true;
    nfe.infNFe.SetVersao(3.10);
    EXPECT_EQ(grupo("cobr"), soNumero);
    nfe.infNFe.SetVersao(4.00);

    // A value alone makes the group too; the number is then mandatory under the option.
    c.Fat.nFat.clear();
    c.Fat.vLiq = Money(3);
    // Only the start is compared: the group exists because of vLiq, and the empty number is
    // written in it. The write then returns false.
    EXPECT_TRUE(grupo("cobr").startsWith(QStringLiteral("<cobr><fat><nFat/>")));
    EXPECT_FALSE(ok);
}

TEST_F(NFeWTotais, MoreThan120InstalmentsAnd100PaymentsAreAllWritten)
{
    // 121 is one over the limit of 120, and 101 payments one over 100, the smallest counts that
    // raise the alerts.
    for (int i = 0; i < 121; ++i) {
        TDupCollectionItem& d = nfe.Cobr.Dup.Add();
        // Pads to three digits with zeros: 1 gives 001 and 121 stays 121.
        d.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        d.dVenc = EncodeDate(2018, 4, 1);
        d.vDup = Money(1);
    }
    // The prepared document already has a payment, which would make the count 102.
    nfe.pag.Clear();
    for (int i = 0; i < 101; ++i) {
        TpagCollectionItem& p = nfe.pag.Add();
        p.tPag = fpDinheiro;
        p.vPag = Money(1);
    }
    const QString xml = escreve();
    EXPECT_EQ(xml.count(QStringLiteral("<dup>")), 121);
    EXPECT_EQ(xml.count(QStringLiteral("<detPag>")), 101);
    // Alerts come in document order, billing before payment. The payment one has neither a level
    // nor a description, hence the two empty strings.
    EXPECT_EQ(alertas(),
              QStringList({alerta(QStringLiteral("<cobr>"), "Y07", "dup", QStringLiteral("Numero do item"), maximo(120)),
                           alerta(QString(), "YA01", "pag", QString(), maximo(100))}));
}

// ==== Payment

TEST_F(NFeWTotais, PaymentShapesCardsAndChange)
{
    // modelo and versao are part of each case because together they decide the payment shape:
    // detPag inside one pag, one pag per payment, or none.
    struct Caso {
        const char* nome;
        int modelo;
        double versao;
        std::function<void(TpagCollection&)> muda;
        QString esperado;  // every pag group of the document, one after the other
    };
    // Makes the change for a card case. The inner lambda captures by value because it runs long
    // after this call has returned; the two char pointers it copies stay good since the callers
    // pass string literals.
    const auto cartao = [](TfisFormaPagamento forma, TtpIntegra integra, const char* cnpj, const char* cAut) {
        return [=](TpagCollection& p) {
            p.Clear();
            TpagCollectionItem& x = p.Add();
            x.tPag = forma;
            x.vPag = Money(3);
            x.tpIntegra = integra;
            x.CNPJ = QLatin1String(cnpj);
            // The brand is set in every card case, so where tBand is missing from the expected
            // text the writer left it out. Without a CNPJ neither brand nor authorisation is
            // written, and a brand alone doesn't make a card group.
            x.tBand = bcMasterCard;
            x.cAut = QLatin1String(cAut);
        };
    };
    const Caso casos[] = {
        {"NFC-e with cash and change", 65, 4.00,
         [](TpagCollection& p) {
             // Changes the payment the prepared document already has, cash of 3.00, instead of
             // adding one. The change is expected after detPag, directly inside pag.
             p.Items(0).vPag = Money(5);
             p.vTroco = Money(2);
         },
         g("pag", g("detPag", e("tPag", "01") + e("vPag", "5.00")) + e("vTroco", "2.00"))},
        {"an indicator set is written", 55, 4.00, [](TpagCollection& p) { p.Items(0).indPag = ipPrazo; },
         g("pag", g("detPag", e("indPag", "1") + e("tPag", "01") + e("vPag", "3.00")))},
        {"credit card not integrated, no CNPJ: tpIntegra only", 55, 4.00,
         cartao(fpCartaoCredito, tiPagNaoIntegrado, "", "AUT1"),
         g("pag", g("detPag", e("tPag", "03") + e("vPag", "3.00") + g("card", e("tpIntegra", "2"))))},
        {"debit card with a CNPJ: brand and authorisation", 55, 4.00,
         cartao(fpCartaoDebito, tiPagIntegrado, "33000167000101", "AUT1"),
         g("pag", g("detPag", e("tPag", "04") + e("vPag", "3.00")
                                  + g("card", e("tpIntegra", "1") + e("CNPJ", "33000167000101") + e("tBand", "02")
                                                  + e("cAut", "AUT1"))))},
        {"an empty authorisation is left out", 55, 4.00, cartao(fpCartaoCredito, tiPagIntegrado, "33000167000101", ""),
         g("pag", g("detPag", e("tPag", "03") + e("vPag", "3.00")
                                  + g("card", e("tpIntegra", "1") + e("CNPJ", "33000167000101") + e("tBand", "02"))))},
        {"a card with nothing of its own has no card group", 55, 4.00, cartao(fpCartaoCredito, tiNaoInformado, "", ""),
         g("pag", g("detPag", e("tPag", "03") + e("vPag", "3.00")))},
        {"before 4.00 one pag per payment", 65, 3.10,
         [](TpagCollection& p) {
             TpagCollectionItem& x = p.Add();
             x.tPag = fpCheque;
             x.vPag = Money(1);
             // Change is set here but expected nowhere: the 3.10 shape has no vTroco row.
             p.vTroco = Money(1);
         },
         g("pag", e("tPag", "01") + e("vPag", "3.00")) + g("pag", e("tPag", "02") + e("vPag", "1.00"))},
        {"a 3.10 NF-e has no pag", 55, 3.10, [](TpagCollection&) {}, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new document and writer for each case, so nothing carries over between them; the
        // fixture's nfe and w aren't used here.
        TNFe n;
        DocumentoBase::PreencheComItem(n);
        n.Ide.modelo = c.modelo;
        n.infNFe.SetVersao(c.versao);
        // Has to follow PreencheComItem, since some cases edit the payment that it puts in.
        c.muda(n.pag);
        TNFeW escritor(n);
        DocumentoBase::Escreve(escritor);
        const QString xml = escritor.Gerador.ArquivoFormatoXML;
        QString pags;
        // Gathers every pag group in order, because Grupo is given the text from each match
        // onwards and returns the one that begins there. Moving on by one character is enough to
        // find the next. With no pag the loop doesn't run and pags stays empty, as the last case
        // expects.
        for (qsizetype p = xml.indexOf(QStringLiteral("<pag>")); p >= 0; p = xml.indexOf(QStringLiteral("<pag>"), p + 1))
            pags += Grupo(xml.mid(p), QStringLiteral("pag"));
        EXPECT_EQ(pags, c.esperado);
        // Holds for all the cases: values left out, such as a brand without a CNPJ or change at
        // 3.10, are dropped without an alert.
        EXPECT_TRUE(escritor.Gerador.ListaDeAlertas.isEmpty()) << escritor.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    }
}

}  // namespace test_nfew_totais
