// The portrait DANFE: item descriptions and product details, the status and protocol rules,
// the blocks and their geometry, the pages of a long note and the PDF.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLRetrato.h"
#include "platform/report/ReportPreview.h"
#include "tests/nfe/transmission/danfe/FormularioDanfe.h"
#include "tests/nfe/transmission/danfe/GeometriaDanfe.h"
#include "tests/support/FusoDoSistema.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// A portrait form owned by a report printer, on a note of its own.
using Retrato = FormularioDanfe<TfrlDANFeRLRetrato>;

// Collects the texts in the order itemsOf returns them and skips items that are not text, such as
// frames. A label that printed blank still adds an empty entry, so a blank label and one that did
// not print give different lists.
QStringList TextosDe(const ReportDocument& doc, const char* controle)
{
    QStringList r;
    for (const ReportItem* it : doc.itemsOf(QString::fromLatin1(controle)))
        if (it->isText()) r << it->text;
    return r;
}
// Joins the texts with "|", so a memo printed as two lines "a" and "b" reads "a|b". A control with
// no text item gives "<ausente>", while one printed blank gives an empty string. The tests below
// rely on that difference to tell a label left blank from one not printed.
QString TextoDe(const ReportDocument& doc, const char* controle)
{
    const QStringList t = TextosDe(doc, controle);
    return t.isEmpty() ? QStringLiteral("<ausente>") : t.join(QLatin1Char('|'));
}
// Counts items of any kind, text or not, so it also serves frames, pictures and bar codes, for
// which TextoDe would answer "<ausente>" even when they print.
bool Impresso(const ReportDocument& doc, const char* controle)
{
    return !doc.itemsOf(QString::fromLatin1(controle)).empty();
}
// A band is found through the items it printed: one that was laid out without leaving an item on
// the page counts as absent here.
bool BandaNaPagina(const ReportPage& p, const QString& banda)
{
    for (const ReportItem& it : p.items)
        if (it.band == banda) return true;
    return false;
}

}  // namespace

// ==== Item description

TEST(DanfeDescricaoItem, DescriptionsAsTheSetsAndSwitchesSay)
{
    // Each row changes a fresh form through preparar and states the whole description, trailing
    // separators included, because the comparison is exact.
    struct Caso {
        const char* nome;
        std::function<void(Retrato&)> preparar;
        QString esperado;
    };
    const QString nl = QStringLiteral("\r\n");
    const Caso casos[] = {
        {"details off, the information inline",
         [](Retrato& r) {
             // The chassis is filled and its element is in the set, yet no CHASSI line is
             // expected: this switch overrides the sets. The additional information still prints,
             // with its outer blanks trimmed and each ";" turned into a line break.
             r.f->FImprimirDetalhamentoEspecifico = false;
             r.nota.Det.Items(0).infAdProd = QStringLiteral(" lote A;lote B ");
             r.nota.Det.Items(0).Prod.veicProd.chassi = QStringLiteral("9BW");
             r.f->FDetVeiculos = TDetVeiculos{dv_chassi};
         },
         QStringLiteral("Produto 1\r\nlote A\r\nlote B")},
        {"no chassis means no vehicle",
         [](Retrato& r) {
             // The colour is both in the set and filled, but does not print. The chassis decides
             // for the whole vehicle block, not only for its own line.
             r.f->FDetVeiculos = TDetVeiculos{dv_chassi, dv_xCor};
             r.nota.Det.Items(0).Prod.veicProd.xCor = QStringLiteral("AZUL");
         },
         QStringLiteral("Produto 1")},
        {"vehicle, separator on",
         [](Retrato& r) {
             // With the separator on, each detail ends with its own line break, the last one too,
             // so the expected text closes with "\r\n".
             r.f->FDetVeiculos = TDetVeiculos{dv_chassi, dv_anoMod};
             r.nota.Det.Items(0).Prod.veicProd.chassi = QStringLiteral("9BWZZZ");
             r.nota.Det.Items(0).Prod.veicProd.anoMod = 2018;
         },
         QStringLiteral("Produto 1\r\nCHASSI: 9BWZZZ\r\nANO DO MODELO: 2018\r\n")},
        {"vehicle, separator off",
         [](Retrato& r) {
             // With the separator off, " - " takes the place of the line break everywhere: before
             // the additional information, before the details and after the last detail. The row
             // also fixes the order, information first and vehicle details after it.
             r.f->fQuebraLinhaEmDetalhamentoEspecifico = false;
             r.f->FDetVeiculos = TDetVeiculos{dv_chassi};
             r.nota.Det.Items(0).Prod.veicProd.chassi = QStringLiteral("9BWZZZ");
             r.nota.Det.Items(0).infAdProd = QStringLiteral("x");
         },
         QStringLiteral("Produto 1 - x - CHASSI: 9BWZZZ - ")},
        {"4.00 medicine: the ANVISA code and the price only",
         [](Retrato& r) {
             // The batch number is filled but is missing from the expected text, since in this
             // layout version the medicine block gives only the ANVISA code and the price. The
             // price has the thousands point and two decimals: 1234.5 prints as 1.234,50.
             auto& m = r.nota.Det.Items(0).Prod.med.Add();
             m.cProdANVISA = QStringLiteral("1234567890123");
             m.nLote = QStringLiteral("L1");
             m.vPMC = Money::fromDouble(1234.5);
         },
         QStringLiteral("Produto 1\r\nC.P. ANVISA 1234567890123\r\nPMC: R$1.234,50\r\n")},
        {"4.00 medicine without the price element",
         [](Retrato& r) {
             // The set names only the batch, so the filled price of 10 stays out, while the ANVISA
             // code prints without any element asking for it.
             r.f->FDetMedicamentos = TDetMedicamentos{dm_nLote};
             auto& m = r.nota.Det.Items(0).Prod.med.Add();
             m.cProdANVISA = QStringLiteral("99");
             m.vPMC = Money::fromDouble(10);
         },
         QStringLiteral("Produto 1\r\nC.P. ANVISA 99\r\n")},
        {"3.10 medicine by the set",
         [](Retrato& r) {
             // The older version brings back the choice by set: batch and quantity print because
             // both elements are in it. The quantity has three decimals, so 2.5 prints as 2,500.
             r.nota.infNFe.SetVersao(3.10);
             r.f->FDetMedicamentos = TDetMedicamentos{dm_nLote, dm_qLote};
             auto& m = r.nota.Det.Items(0).Prod.med.Add();
             m.nLote = QStringLiteral("L7");
             m.qLote = Money::fromDouble(2.5);
         },
         QStringLiteral("Produto 1\r\nLOTE: L7\r\nQTD: 2,500\r\n")},
        {"fuel without an encerrante ends with one more separator",
         [](Retrato& r) {
             // Each of the two fuel lines ends with its separator, and the block adds another when
             // there is no encerrante, which is why the expected text ends with two line breaks.
             r.f->FDetCombustiveis = TDetCombustiveis{dc_cProdANP, dc_UFCons};
             r.nota.Det.Items(0).Prod.comb.cProdANP = 320102001;
             r.nota.Det.Items(0).Prod.comb.UFcons = QStringLiteral("SP");
         },
         QStringLiteral("Produto 1\r\nCÓD. PRODUTO ANP: 320102001\r\nUF DE CONSUMO: SP\r\n\r\n")},
        {"fuel with an encerrante and CIDE",
         [](Retrato& r) {
             // Only the CIDE value is asked for, so the filled qBCProd leaves no line. The
             // encerrante prints although the set holds just the two CIDE elements, and after it
             // there is no extra separator, unlike the row above.
             r.f->FDetCombustiveis = TDetCombustiveis{dc_CIDE, dc_vCIDE};
             auto& c = r.nota.Det.Items(0).Prod.comb;
             c.cProdANP = 1;
             c.CIDE.qBCProd = Money::fromDouble(1);
             c.CIDE.vCIDE = Money::fromDouble(0.5);
             c.encerrante.nBico = 2;
             c.encerrante.nTanque = 3;
             c.encerrante.vEncIni = Money::fromDouble(10);
             c.encerrante.vEncFin = Money::fromDouble(20.25);
         },
         QStringLiteral("Produto 1\r\nVALOR CIDE: 0,50\r\nENCERRANTE\r\nBICO: 2\r\nTANQUE: 3\r\nNO INÍCIO: 10,000\r\n"
                        "NO FINAL: 20,250\r\n")},
        {"traced batches print whatever the sets hold",
         [](Retrato& r) {
             // Emptying both sets shows that the traced batches do not depend on them. A date or
             // code that is not filled keeps its label with nothing after it, as in "VAL: ", so
             // each batch always takes five lines.
             r.f->FDetMedicamentos = TDetMedicamentos{};
             r.f->FDetVeiculos = TDetVeiculos{};
             auto& l = r.nota.Det.Items(0).Prod.rastro.Add();
             l.nLote = QStringLiteral("R1");
             l.qLote = Money::fromDouble(3);
             l.dFab = TDateTime(QDate(2018, 1, 2));
             l.cAgreg = QStringLiteral("AG");
             // A batch quantity keeps the three decimals the layout gives it.
             auto& m = r.nota.Det.Items(0).Prod.rastro.Add();
             m.nLote = QStringLiteral("R2");
             m.qLote = Money::parse(QStringLiteral("0.125"));
         },
         QStringLiteral("Produto 1\r\nLOTE: R1\r\nQTD: 3,000\r\nFAB: 02/01/2018\r\nVAL: \r\nC.AGREGAÇÃO: AG\r\n"
                        "LOTE: R2\r\nQTD: 0,125\r\nFAB: \r\nVAL: \r\nC.AGREGAÇÃO: \r\n")},
        {"arms by the set",
         [](Retrato& r) {
             r.f->FDetArmamentos = TDetArmamentos{da_nSerie};
             r.nota.Det.Items(0).Prod.arma.Add().nSerie = QStringLiteral("S1");
         },
         QStringLiteral("Produto 1\r\nNo. SÉRIE ARMA: S1\r\n")},
        {"the band switch takes the information out of the description",
         [](Retrato& r) {
             // With the band switch on, "a;b" must leave no trace in the description; the next
             // test checks where it prints instead.
             r.danfe.ExibirBandInforAdicProduto = true;
             r.nota.Det.Items(0).infAdProd = QStringLiteral("a;b");
         },
         QStringLiteral("Produto 1")},
    };
    for (const Caso& c : casos) {
        Retrato r;
        // The form's sets are copied from the printer by hand, because MontarDescricaoItem is
        // called directly, without Gerar. This must come before preparar: the other way round, the
        // copy would wipe out the sets a case has just chosen.
        r.f->FDetVeiculos = r.danfe.DetVeiculos;
        r.f->FDetMedicamentos = r.danfe.DetMedicamentos;
        r.f->FDetArmamentos = r.danfe.DetArmamentos;
        r.f->FDetCombustiveis = r.danfe.DetCombustiveis;
        c.preparar(r);
        EXPECT_EQ(r.f->MontarDescricaoItem(r.nota.Det.Items(0).Prod.xProd, 0), c.esperado) << c.nome;
    }
}

TEST(DanfeDescricaoItem, TheInformationLinePrintsOnlyWithTheBandSwitch)
{
    // Only the first of the two items has information. With the switch off it belongs to the
    // description; with it on, it leaves the description and prints in rlmInfAd, one line for each
    // part between semicolons. The item without information must add no line, which the exact list
    // of two checks.
    for (bool faixa : {false, true}) {
        Retrato r(2);
        r.danfe.ExibirBandInforAdicProduto = faixa;
        r.nota.Det.Items(0).infAdProd = QStringLiteral("lote 1;validade 2");
        const ReportDocument doc = r.Gerar();
        const QString desc = TextoDe(doc, "rlmDescricao");
        EXPECT_EQ(desc.contains(QStringLiteral("lote 1")), !faixa) << desc.toStdString();
        const QStringList esperado = faixa ? QStringList{QStringLiteral("lote 1"), QStringLiteral("validade 2")} : QStringList{};
        EXPECT_EQ(TextosDe(doc, "rlmInfAd"), esperado);
    }
}

TEST(DanfeDetalhes, SetsAreStoredAsBitMasks)
{
    // Each element is stored as the bit of its position in the enumeration: dv_tpOp is bit 0,
    // dv_chassi bit 1 and dv_tpRest bit 23, which together make 1 + 2 + 8388608 = 8388611.
    // Inserting or reordering enumerators would change the meaning of masks already stored, and
    // this test would fail.
    EXPECT_EQ((TDetVeiculos{dv_tpOp, dv_chassi, dv_tpRest}).Bits(), 1u | 2u | (1u << 23));
    EXPECT_EQ((TDetCombustiveis{dc_vCIDE}).Bits(), 1u << 7);
}

// ==== Status and protocol

TEST(DanfeRetrato, AuthorisedNoteShowsKeyProtocolAndPortal)
{
    // The form's own note is used unchanged: as the fixture fills it, it counts as authorised in
    // normal emission, and the other tests start from that state.
    Retrato r;
    const ReportDocument doc = r.Gerar();
    EXPECT_EQ(doc.title, kChave);
    EXPECT_EQ(TextoDe(doc, "rllChave"), FormatarChaveAcesso(kChave));
    EXPECT_EQ(TextoDe(doc, "rllTituloProtocolo"), QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"));
    EXPECT_TRUE(TextoDe(doc, "rllProtocolo").startsWith(QStringLiteral("135180000012345 15/06/2018")));
    EXPECT_EQ(TextoDe(doc, "rllMsg1"), QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"));
    EXPECT_TRUE(Impresso(doc, "rllMsg3"));
    EXPECT_FALSE(Impresso(doc, "rllXmotivo"));
    EXPECT_FALSE(Impresso(doc, "rllAvisoContingencia"));
    EXPECT_FALSE(Impresso(doc, "rlbCodigoBarrasFS"));
    // The key label stays 10 units inside the key box.
    const ReportItem* chave = doc.pages[0].findControl(QStringLiteral("rllChave"));
    ASSERT_TRUE(chave);
    EXPECT_LE(chave->rect.width(), 291);
}

TEST(DanfeRetrato, StatusAndProtocolByStatusAndEmission)
{
    // In the four expected columns "ausente" means the label did not print, and an empty QString
    // means that it printed blank. The two are not interchangeable when adding a row.
    struct Caso {
        const char* nome;
        int cStat;
        TfisTipoEmissao tpEmis;
        QString protocoloInformado, nProt;
        QString status, titulo, protocolo, aviso;
    };
    const QString ausente = QStringLiteral("<ausente>");
    // A second note, set to the version, emission type and status of the FS-DA row, gives the
    // expected contingency key. If that row or the fixture's note changes, this one has to change
    // with it, or the two keys may differ.
    TNFe notaFs;
    PreencherNota(notaFs, 1);
    notaFs.infNFe.SetVersao(4.0);
    notaFs.Ide.tpEmis = teFSDA;
    notaFs.procNFe.cStat = 0;
    const QString contingencia = REVAzAZa::GerarChaveContingencia(notaFs);
    // The rows show what wins over what. A protocol given by the caller replaces the note's own
    // and prints as given, with no date added. DPEC has its own title and notice only while the
    // note lacks a protocol: with 555 and status 100 it prints like a normal authorised note.
    const Caso casos[] = {
        {"never sent", 0, teNormal, {}, QStringLiteral("1"), QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ"), ausente, ausente,
         ausente},
        {"protocol given", 100, teNormal, QStringLiteral("999 INFORMADO"), QStringLiteral("1"), ausente,
         QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), QStringLiteral("999 INFORMADO"), ausente},
        {"denied", 110, teNormal, {}, QStringLiteral("1"), QStringLiteral("NF-e DENEGADA"),
         QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO"), QStringLiteral("1 15/06/2018 10:31:05"), ausente},
        {"FS-DA", 0, teFSDA, {}, QStringLiteral("1"), QString(), QStringLiteral("DADOS DA NF-E"),
         FormatarChaveAcesso(contingencia),
         QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos")},
        {"DPEC without protocol", 0, teDPEC, QStringLiteral("EPEC 77"), QString(), QString(),
         QStringLiteral("NÚMERO DE REGISTRO DO EPEC"), QStringLiteral("EPEC 77"),
         QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil")},
        {"DPEC with protocol", 100, teDPEC, {}, QStringLiteral("555"), ausente,
         QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), QStringLiteral("555 15/06/2018 10:31:05"), ausente},
    };
    for (const Caso& c : casos) {
        Retrato r;
        r.nota.procNFe.cStat = c.cStat;
        r.nota.procNFe.nProt = c.nProt;
        r.nota.Ide.tpEmis = c.tpEmis;
        r.f->FProtocoloNFe = c.protocoloInformado;
        const ReportDocument doc = r.Gerar();
        EXPECT_EQ(TextoDe(doc, "rllXmotivo"), c.status) << c.nome;
        EXPECT_EQ(TextoDe(doc, "rllTituloProtocolo"), c.titulo) << c.nome;
        EXPECT_EQ(TextoDe(doc, "rllProtocolo"), c.protocolo) << c.nome;
        EXPECT_EQ(TextoDe(doc, "rllAvisoContingencia"), c.aviso) << c.nome;
        // In FS-DA the second bar code must carry the same 'contingencia' key that the protocol
        // label shows formatted. The ASSERT guards the next line, which uses the found item
        // without testing it.
        if (c.tpEmis == teFSDA) {
            ASSERT_TRUE(doc.pages[0].findControl(QStringLiteral("rlbCodigoBarrasFS"))) << c.nome;
            EXPECT_EQ(doc.pages[0].findControl(QStringLiteral("rlbCodigoBarrasFS"))->text, contingencia);
        }
    }
}

// Every denial the authority gives (of the issuer, of the recipient, of the recipient's
// state) is stamped on the DANFE, and its protocol is titled as the denial it is.
TEST(DanfeRetrato, EveryDenialIsStamped)
{
    for (int cStat : {110, 205, 301, 302, 303}) {
        Retrato r;
        r.nota.procNFe.cStat = cStat;
        // The reason is filled to show that the stamp does not repeat it: the expected text is the
        // fixed "NF-e DENEGADA" for each of the codes.
        r.nota.procNFe.xMotivo = QStringLiteral("Uso Denegado");
        const ReportDocument doc = r.Gerar();
        EXPECT_EQ(TextoDe(doc, "rllXmotivo"), QStringLiteral("NF-e DENEGADA")) << cStat;
        // 205 is a rejection of a note found denied, not a denial protocol.
        EXPECT_EQ(TextoDe(doc, "rllTituloProtocolo"), cStat == 205 ? QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")
                                                                   : QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO"))
            << cStat;
        EXPECT_EQ(TextoDe(doc, "rllProtocolo"), QStringLiteral("135180000012345 15/06/2018 10:31:05")) << cStat;
    }
}

// The status of a note not sent, cancelled or denied is printed beside the key's bar code,
// never across it, and inside the key's box above its first line.
TEST(DanfeRetrato, TheStatusNeverCoversTheKeysBarCode)
{
    const struct {
        int cStat;
        const char* status;
    } casos[] = {{0, "NF-E NÃO ENVIADA PARA SEFAZ"}, {101, "NF-e CANCELADA"}, {110, "NF-e DENEGADA"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        Retrato r;
        r.nota.procNFe.cStat = c.cStat;
        const ReportDocument doc = r.Gerar();
        const ReportItem* status = doc.pages[0].findControl(QStringLiteral("rllXmotivo"));
        const ReportItem* barras = doc.pages[0].findControl(QStringLiteral("rlbCodigoBarras"));
        ASSERT_TRUE(status && barras);
        EXPECT_EQ(status->text, QString::fromUtf8(c.status));
        // The comparison uses the area the letters cover and not the label's rectangle, since a
        // label can be larger than its text and may overlap the bars without any ink touching
        // them.
        const QRectF tinta = TintaDoTexto(*status);
        EXPECT_FALSE(tinta.intersects(barras->rect)) << tinta.top() << " " << barras->rect.bottom();
        EXPECT_GE(tinta.left(), status->rect.left());
        EXPECT_LE(tinta.right(), status->rect.right());
        // The text has to end within 15 units of the label's top; the extra unit is tolerance for
        // font metrics.
        EXPECT_LE(tinta.bottom(), status->rect.top() + 15 + 1);
        // The minimum height keeps the bars from being squeezed to make room for the status, which
        // would satisfy the checks above and leave a code that is harder to scan.
        EXPECT_GE(barras->rect.height(), 27);
    }
}

TEST(DanfeRetrato, FsdaAuthorisedOpensTheAdditionalDataWithTheProtocol)
{
    // The zone holds while this object lives, so it has to be a named variable declared before the
    // notes are printed. With another zone the hour expected below could be converted to a
    // different one.
    const FusoDoSistema saoPaulo("America/Sao_Paulo");  // the computer in the issuer's zone
    Retrato r;
    // The emission is FS-DA but the note keeps the fixture's authorised status, so the protocol
    // moves to the first line of the additional data, ahead of any other text there.
    r.nota.Ide.tpEmis = teFSDA;
    r.nota.Ide.dhCont = TDateTime(QDate(2018, 6, 15), QTime(9, 0, 0));
    const ReportDocument doc = r.Gerar();
    const QStringList adic = TextosDe(doc, "rlmDadosAdicionais");
    ASSERT_FALSE(adic.isEmpty());
    EXPECT_TRUE(adic[0].startsWith(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: 135180000012345 15/06/2018")));
    // dhCont without a reason prints no contingency line.
    EXPECT_EQ(TextoDe(doc, "rllDadosContingencia"), QString());
    // The first form has already printed, so its note now only lends values: the second form is a
    // new one that receives the same date together with the reason, and both must appear in a
    // single line.
    r.nota.Ide.xJust = QStringLiteral("Falha de comunicação");
    Retrato r2;
    r2.nota.Ide.tpEmis = teFSDA;
    r2.nota.Ide.dhCont = r.nota.Ide.dhCont;
    r2.nota.Ide.xJust = r.nota.Ide.xJust;
    EXPECT_EQ(TextoDe(r2.Gerar(), "rllDadosContingencia"),
              QStringLiteral("Data / Hora da entrada em contingência: 15/06/2018 09:00:00 Motivo contingência: "
                             "Falha de comunicação"));
}

TEST(DanfeRetrato, HomologationAndCancelledStamps)
{
    Retrato r;
    r.nota.Ide.tpAmb = taHomologacao;
    // The flag alone is enough: the note's status stays authorised, and even so both the large
    // stamp and the status label say that the note is cancelled.
    r.f->FNFeCancelada = true;
    const ReportDocument doc = r.Gerar();
    EXPECT_EQ(TextoDe(doc, "rllHomologacao"), QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"));
    EXPECT_EQ(TextoDe(doc, "rllCancelada"), QStringLiteral("NF-e CANCELADA"));
    EXPECT_EQ(TextoDe(doc, "rllXmotivo"), QStringLiteral("NF-e CANCELADA"));
    Retrato normal;
    const ReportDocument d2 = normal.Gerar();
    EXPECT_FALSE(Impresso(d2, "rllHomologacao"));
    EXPECT_FALSE(Impresso(d2, "rllCancelada"));
}

// ==== Blocks

// On a computer in another zone the dates and the hour print as the note's XML carries them,
// in the issuer state's time: 01:30 and 02:15 in UTC on 16 June are 22:30 and 23:15 on 15 June
// in São Paulo. A note read from its XML prints the digits it came with.
TEST(DanfeRetrato, DatesAndTheExitHourAreTheIssuerStatesAsTheXmlCarriesThem)
{
    const FusoDoSistema utc("UTC");
    Retrato r;
    // The state code gives the issuer's zone. With no offset stored in this note, the instant is
    // taken as the computer's time and converted: 01:30 on the 16th in UTC becomes 22:30 on the
    // 15th, so the printed day changes as well as the hour.
    r.nota.Ide.cUF = 35;
    r.nota.Ide.dEmi = TDateTime(QDate(2018, 6, 16), QTime(1, 30, 0));
    r.nota.Ide.dSaiEnt = TDateTime(QDate(2018, 6, 16), QTime(2, 15, 0));
    // The stub's summary repeats the issue date, and turning it on checks that it follows the same
    // conversion as the label in the body.
    r.f->FResumoCanhoto = true;
    const ReportDocument doc = r.Gerar();
    EXPECT_EQ(TextoDe(doc, "rllEmissao"), QStringLiteral("15/06/2018"));
    EXPECT_EQ(TextoDe(doc, "rllSaida"), QStringLiteral("15/06/2018"));
    EXPECT_EQ(TextoDe(doc, "rllHoraSaida"), QStringLiteral("23:15:00"));
    EXPECT_TRUE(TextoDe(doc, "rllResumo").startsWith(QStringLiteral("EMISSÃO: 15/06/2018"))) << TextoDe(doc, "rllResumo").toStdString();

    Retrato lida;
    lida.nota.Ide.cUF = 35;
    lida.nota.Ide.dEmi = TDateTime(QDate(2018, 6, 16), QTime(1, 30, 0));
    // The stored offset marks the digits as already being in the issuer's time. The same 01:30 and
    // 02:15 as above are therefore not converted, and the note prints the 16th and 02:15:00 even
    // on a computer in UTC.
    lida.nota.Ide.FusoEmi = QStringLiteral("-03:00");
    lida.nota.Ide.dSaiEnt = TDateTime(QDate(2018, 6, 16), QTime(2, 15, 0));
    lida.nota.Ide.FusoSaiEnt = QStringLiteral("-03:00");
    const ReportDocument d2 = lida.Gerar();
    EXPECT_EQ(TextoDe(d2, "rllEmissao"), QStringLiteral("16/06/2018"));
    EXPECT_EQ(TextoDe(d2, "rllHoraSaida"), QStringLiteral("02:15:00"));
}

// The freight modality prints in the words of the note's own layout version.
TEST(DanfeRetrato, TheFreightModalityInTheWordsOfTheNotesVersion)
{
    // The pairs share a modality and differ only in version: code 0 reads REMETENTE in 4.00 and
    // EMITENTE in 3.10. The text therefore cannot be chosen from the modality alone.
    const struct {
        double versao;
        TfisModalidadeFrete modalidade;
        const char* texto;
    } casos[] = {
        {4.00, mfContaEmitente, "0 - REMETENTE"}, {4.00, mfContaDestinatario, "1 - DESTINATARIO"},
        {3.10, mfContaEmitente, "0 - EMITENTE"},  {3.10, mfContaDestinatario, "1 - DEST/REM"},
        {4.00, mfSemFrete, "9 - SEM FRETE"},
    };
    for (const auto& c : casos) {
        Retrato r;
        r.nota.infNFe.SetVersao(c.versao);
        r.nota.Transp.modFrete = c.modalidade;
        EXPECT_EQ(TextoDe(r.Gerar(), "rllTransModFrete"), QString::fromUtf8(c.texto)) << c.versao << " " << c.modalidade;
    }
}

TEST(DanfeRetrato, IssuerAndRecipientAddresses)
{
    Retrato r;
    // "0" stands for an address without a number and must not print.
    r.nota.Emit.EnderEmit.nro = QStringLiteral("0");
    const ReportDocument doc = r.Gerar();
    // The address wraps into several lines, so they are joined with a blank before comparing,
    // which keeps the test independent of most wrapping points. The expected text has exactly 57
    // characters, and left(57) drops whatever follows it.
    const QStringList end = TextosDe(doc, "rlmEndereco");
    ASSERT_GE(end.size(), 2);
    // No number after "0"; the blank of the empty complement stays before " - ".
    EXPECT_EQ(end.join(QLatin1Char(' ')).left(57), QStringLiteral("Rua das Flores  - Centro - CEP:01310-100 - São Paulo - SP"));
    EXPECT_EQ(TextoDe(doc, "rllDestEndereco"), QStringLiteral("Avenida Brasil"));
    // The number is padded with zeros to nine digits and the series to three.
    EXPECT_EQ(TextoDe(doc, "rllNumNF1"), QStringLiteral("Nº 000000123"));
    EXPECT_EQ(TextoDe(doc, "rllSERIE0"), QStringLiteral("SÉRIE 001"));
    EXPECT_EQ(TextoDe(doc, "rllRecebemosDe"),
              QStringLiteral("RECEBEMOS DE Festa Alegre Buffet Ltda OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL "
                             "INDICADO AO LADO"));
}

// The first block holds 60 duplicates in rows of four; the others print in the continuation
// block after the items, so that every instalment of the note is on its DANFE.
TEST(DanfeRetrato, DuplicatesGridRowsAndTheContinuationAfterSixty)
{
    // The heights follow one rule: 27 units for the first row of four and 13 for each further row,
    // with the band 17 taller than the grid. Five duplicates take two rows, 27 + 13 = 40, and a
    // band of 57. Sixty take fifteen rows, 27 + 14 * 13 = 209, and a band of 226. The continuation
    // grid grows in the same way, so one duplicate there takes 27.
    struct Caso { int dups; int noBloco; qreal grade, banda; int continuacao; qreal gradeContinuacao; };
    for (const Caso c : {Caso{5, 5, 40, 57, 0, 0}, Caso{1, 1, 27, 44, 0, 0},
                         Caso{61, 60, 27 + 14 * 13, 27 + 14 * 13 + 17, 1, 27},
                         Caso{120, 60, 27 + 14 * 13, 27 + 14 * 13 + 17, 60, 27 + 14 * 13}}) {
        Retrato r;
        for (int i = 0; i < c.dups; ++i) {
            auto& d = r.nota.Cobr.Dup.Add();
            d.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
            d.dVenc = TDateTime(QDate(2018, 7, 1).addDays(i));
            d.vDup = Money::fromDouble(10);
        }
        const ReportDocument doc = r.Gerar();
        // The labels of unused places may print blank, so the count takes only those with text
        // instead of the number of labels found.
        int noBloco = 0;
        for (int n = 1; n <= 60; ++n)
            if (!TextosDe(doc, QStringLiteral("rllFatNum%1").arg(n).toLatin1().constData()).join(QString()).isEmpty())
                ++noBloco;
        EXPECT_EQ(noBloco, c.noBloco) << c.dups;
        const ReportItem* grade = doc.pages[0].findControl(QStringLiteral("rlsQuadroDuplicatas"));
        ASSERT_TRUE(grade);
        EXPECT_EQ(grade->rect.height(), c.grade) << c.dups;
        EXPECT_EQ(r.f->RLNFe.band(QStringLiteral("rlbFatura")).height, c.banda) << c.dups;
        // With a single duplicate the second place must exist and be blank: an absent label would
        // read "<ausente>" and fail the comparison.
        EXPECT_EQ(TextoDe(doc, "rllFatData2").left(10), c.dups > 1 ? QStringLiteral("02/07/2018") : QString());
        // The continuation: the duplicates after the sixtieth, in order, with their dates and values.
        QStringList continuacao;
        // The continuation labels are numbered by the duplicate's place in the whole note, so the
        // first is rllFatNumCont61 and not 1.
        for (int n = 61; n <= c.dups; ++n)
            continuacao += TextosDe(doc, QStringLiteral("rllFatNumCont%1").arg(n).toLatin1().constData());
        ASSERT_EQ(continuacao.size(), c.continuacao) << c.dups;
        if (c.continuacao > 0) {
            EXPECT_EQ(continuacao.first(), QStringLiteral("061"));
            EXPECT_EQ(continuacao.last(), QStringLiteral("%1").arg(c.dups, 3, 10, QLatin1Char('0')));
            // The due dates advance one day at a time from 1 July, so the 61st duplicate falls 60
            // days later, on 30 August.
            EXPECT_EQ(TextoDe(doc, "rllFatDataCont61"), QStringLiteral("30/08/2018"));
            EXPECT_EQ(TextoDe(doc, "rllFatValorCont61"), QStringLiteral("10,00"));
            EXPECT_EQ(TextoDe(doc, "rllTituloContinuacaoDuplicatas"), QStringLiteral("CONTINUAÇÃO DAS DUPLICATAS"));
            const auto quadro = doc.itemsOf(QStringLiteral("rlsQuadroContinuacaoDuplicatas"));
            ASSERT_EQ(quadro.size(), 1u);
            EXPECT_EQ(quadro[0]->rect.height(), c.gradeContinuacao) << c.dups;
        } else {
            EXPECT_FALSE(Impresso(doc, "rllTituloContinuacaoDuplicatas")) << c.dups;
        }
    }
    Retrato semDup;
    EXPECT_FALSE(BandaNaPagina(semDup.Gerar().pages[0], QStringLiteral("rlbFatura")));
}

// A note with the most duplicates a note may carry (120) and items over more than one page:
// every duplicate prints once, in order, and nothing prints past the bottom of its page.
TEST(DanfeRetrato, EveryDuplicateOfAFullNotePrintsOnceInsideItsPage)
{
    Retrato f(40);
    for (int i = 0; i < 120; ++i) {
        auto& d = f.nota.Cobr.Dup.Add();
        d.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        d.dVenc = TDateTime(QDate(2018, 7, 1).addDays(30 * i));
        d.vDup = Money::fromDouble(10);
    }
    const ReportDocument doc = f.Gerar();
    ASSERT_GE(doc.pages.size(), 2u);
    // The numbers are gathered in page and item order. The prefix rllFatNum covers both the first
    // block and the continuation labels, so a repeated, lost or swapped duplicate breaks the final
    // comparison. It also matches the invoice's own rllFatNum, which would enter the list if the
    // invoice block printed here with a number.
    QStringList numeros, esperados;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const ReportPage& pg = doc.pages[i];
        for (const ReportItem& it : pg.items) {
            if (it.isText() && it.name.startsWith(QStringLiteral("rllFatNum")) && !it.text.isEmpty())
                numeros << it.text;
            // The check covers each printed item, not only duplicates, because a block that grows
            // can push others past the edge.
            EXPECT_LE(it.rect.bottom(), pg.size.height()) << it.name.toStdString() << " page " << i + 1;
        }
    }
    for (int n = 1; n <= 120; ++n)
        esperados << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(numeros, esperados);
}

// Due dates and values in bold at the size an office sets are printed whole, side by side in
// their columns, whatever the font and however wide the value.
TEST(DanfeRetrato, DuplicatesPrintWholeInTheirColumnsWithBoldValues)
{
    for (TNomeFonte fonte : {nfArial, nfTimesNewRoman, nfCourierNew}) {
        for (int tamanho : {8, 10, 12}) {
            SCOPED_TRACE(QStringLiteral("font %1, size %2").arg(int(fonte)).arg(tamanho).toStdString());
            Retrato r;
            r.f->FNomeFonte = fonte;
            r.f->FNegrito = true;
            r.danfe.TamanhoFonte_DemaisCampos = tamanho;
            // Wide and narrow values are mixed in the same row, so a column sized from only one of
            // them would show up as a cut or overlapping text.
            for (const char* valor : {"24691.35", "1234567.89", "10", "987654.32", "5"}) {
                auto& d = r.nota.Cobr.Dup.Add();
                d.nDup = QStringLiteral("%1").arg(r.nota.Cobr.Dup.Count(), 3, 10, QLatin1Char('0'));
                // Count() already includes the duplicate just added, so the dates start on 29
                // December and the fourth falls on 1 January 2028, which is the value checked
                // below.
                d.dVenc = TDateTime(QDate(2027, 12, 28).addDays(r.nota.Cobr.Dup.Count()));
                d.vDup = Money::parse(valor);
            }
            // The long numbers replace those of the first and third duplicates, adding width to
            // the number column as well.
            r.nota.Cobr.Dup.Items(0).nDup = QStringLiteral("2027/0001-A");
            r.nota.Cobr.Dup.Items(2).nDup = QStringLiteral("2027/0003-A");
            const ReportDocument doc = r.Gerar();
            EXPECT_EQ(DuplicatasMalImpressas(doc.pages[0]), QStringList());
            EXPECT_EQ(TextoDe(doc, "rllFatData4"), QStringLiteral("01/01/2028"));
            EXPECT_EQ(TextoDe(doc, "rllFatValor2"), QStringLiteral("1.234.567,89"));
        }
    }
}

TEST(DanfeRetrato, TaxRowByApproximateTributes)
{
    // The approximate tributes add a column to the tax row when they are not zero, and the other
    // columns narrow to make room: the ICMS value goes from 134 to 106 units wide and starts at
    // 119 instead of 148 from the block's edge.
    for (bool tributos : {false, true}) {
        Retrato r;
        r.nota.Total.ICMSTot.vTotTrib = Money::fromDouble(tributos ? 4.2 : 0);
        r.nota.Total.ICMSTot.vBC = Money::fromDouble(1234.56);
        const ReportDocument doc = r.Gerar();
        EXPECT_EQ(Impresso(doc, "rllTotalTributos"), tributos);
        const ReportItem* icms = doc.pages[0].findControl(QStringLiteral("rllValorICMS"));
        const ReportItem* base = doc.pages[0].findControl(QStringLiteral("rllBaseICMS"));
        ASSERT_TRUE(icms && base);
        // The base label sits 7 units inside the block, so subtracting them gives an origin that
        // does not depend on the page margin.
        const qreal x0 = base->rect.left() - 7;  // the page's left edge of the block
        EXPECT_NEAR(icms->rect.left() - x0, tributos ? 112 + 7 : 141 + 7, 0.01);
        EXPECT_NEAR(icms->rect.width(), tributos ? 106 : 134, 0.01);
        EXPECT_EQ(base->text, QStringLiteral("1.234,56"));
    }
}

TEST(DanfeRetrato, ExtraVolumesGetRowsOfCopiedLabels)
{
    // A note with a single volume gives the height of the frame before it grows, so the test does
    // not have to fix that number.
    Retrato um;
    um.nota.Transp.Vol.Add().qVol = 1;
    um.Gerar();
    const qreal alturaUm = um.f->RLNFe.control(QStringLiteral("rlsQuadroTransp")).rect.height();

    Retrato r;
    // The first volume uses the original labels, and each further one uses copies whose suffix is
    // one less than its position: the third volume prints in rllVolEspecie2, and its weight, 1.5 *
    // 3, prints as 4,500.
    for (int i = 0; i < 3; ++i) {
        auto& v = r.nota.Transp.Vol.Add();
        v.qVol = i + 1;
        v.esp = QStringLiteral("CAIXA %1").arg(i + 1);
        v.pesoB = Money::fromDouble(1.5 * (i + 1));
    }
    const ReportDocument doc = r.Gerar();
    EXPECT_EQ(TextoDe(doc, "rllVolEspecie"), QStringLiteral("CAIXA 1"));
    EXPECT_EQ(TextoDe(doc, "rllVolEspecie1"), QStringLiteral("CAIXA 2"));
    EXPECT_EQ(TextoDe(doc, "rllVolEspecie2"), QStringLiteral("CAIXA 3"));
    EXPECT_EQ(TextoDe(doc, "rllVolPesoB2"), QStringLiteral("4,500"));
    // The copies stack downwards by the height of the model label, so the second copy lies two
    // heights below it. The frame has to grow by the same amount, or the last row would leave it.
    const ReportControl& modelo = r.f->RLNFe.control(QStringLiteral("rllVolQtde"));
    const ReportControl& copia = r.f->RLNFe.control(QStringLiteral("rllVolQtde2"));
    EXPECT_EQ(copia.rect.top(), modelo.rect.top() + 2 * modelo.rect.height());
    EXPECT_EQ(r.f->RLNFe.control(QStringLiteral("rlsQuadroTransp")).rect.height(), alturaUm + 2 * modelo.rect.height());
}

TEST(DanfeRetrato, ElevenLinesOfAdditionalDataContinueAfterTheItems)
{
    Retrato r;
    QStringList partes;
    // Each part ends with ";", which becomes a line break. The box holds ten lines and the
    // eleventh goes to the continuation. The last ";" must not create an empty twelfth line, and
    // the exact list expected for the continuation checks that.
    for (int i = 1; i <= 11; ++i)
        partes << QStringLiteral("Linha %1 das informacoes;").arg(i);
    r.nota.InfAdic.infCpl = partes.join(QString());
    const ReportDocument doc = r.Gerar();
    const QStringList caixa = TextosDe(doc, "rlmDadosAdicionais");
    const QStringList cont = TextosDe(doc, "rlmContinuacaoDadosAdicionais");
    EXPECT_EQ(caixa.size(), 10);
    EXPECT_EQ(cont, QStringList{QStringLiteral("Linha 11 das informacoes")});
    for (const QString& l : caixa + cont)
        EXPECT_FALSE(l.contains(QLatin1Char(';'))) << l.toStdString();
    Retrato curto;
    EXPECT_FALSE(Impresso(curto.Gerar(), "rllTituloContinuacao"));
}

TEST(DanfeRetrato, DiscountColumnsAndUnits)
{
    Retrato r;
    // With both switches on, the discount column shows a percentage and the total column the gross
    // amount: 2.10 off 21.00 prints as 10,00 beside a total of 21,00.
    r.f->FImprimirDescPorc = true;
    r.f->fImprimirTotalLiquido = true;
    r.nota.Det.Items(0).Prod.vDesc = Money::fromDouble(2.1);
    r.danfe.ImprimirUnQtVlComercial = iuComercialETributavel;
    // The taxable unit has the same name as the commercial one, so there is no second line even
    // though the taxable quantity and value are filled. Further down, "KG" makes all three columns
    // print two lines.
    r.nota.Det.Items(0).Prod.uTrib = QStringLiteral("UN");
    r.nota.Det.Items(0).Prod.qTrib = Money::fromDouble(5);
    r.nota.Det.Items(0).Prod.vUnTrib = 3;
    const ReportDocument doc = r.Gerar();
    EXPECT_EQ(TextoDe(doc, "rllCabDesconto1"), QStringLiteral("PERC.(%)"));
    EXPECT_EQ(TextoDe(doc, "rllCabValorTotal2"), QStringLiteral("TOTAL"));
    EXPECT_EQ(TextoDe(doc, "rllItemDesconto"), QStringLiteral("10,00"));
    EXPECT_EQ(TextoDe(doc, "rllItemValorTotal"), QStringLiteral("21,00"));
    // Equal units: only the commercial unit, quantity and value.
    EXPECT_EQ(TextosDe(doc, "rllItemUnidade"), QStringList{QStringLiteral("UN")});
    EXPECT_EQ(TextosDe(doc, "rllItemQuantidade").size(), 1);

    Retrato duas;
    duas.danfe.ImprimirUnQtVlComercial = iuComercialETributavel;
    duas.nota.Det.Items(0).Prod.uTrib = QStringLiteral("KG");
    duas.nota.Det.Items(0).Prod.qTrib = Money::fromDouble(5);
    duas.nota.Det.Items(0).Prod.vUnTrib = 3;
    const ReportDocument d3 = duas.Gerar();
    EXPECT_EQ(TextosDe(d3, "rllItemUnidade").size(), 2);
    EXPECT_EQ(TextosDe(d3, "rllItemQuantidade").size(), 2);
    EXPECT_EQ(TextosDe(d3, "rllItemValorUnitario").size(), 2);

    // Without the switches the two columns change roles: rllItemValorTotal carries the discount,
    // 1,00, and rllItemDesconto the net amount, 21,00 - 1,00 = 20,00. The label names alone do not
    // tell which amount is printed, so the headings have to change together with the values.
    Retrato liquido;
    liquido.nota.Det.Items(0).Prod.vDesc = Money::fromDouble(1);
    const ReportDocument d2 = liquido.Gerar();
    EXPECT_EQ(TextoDe(d2, "rllCabValorTotal2"), QStringLiteral("DESCONTO"));
    EXPECT_EQ(TextoDe(d2, "rllCabDesconto2"), QStringLiteral("LÍQUIDO"));
    EXPECT_EQ(TextoDe(d2, "rllItemValorTotal"), QStringLiteral("1,00"));
    EXPECT_EQ(TextoDe(d2, "rllItemDesconto"), QStringLiteral("20,00"));
}

// ==== Pages

TEST(DanfeRetrato, LongNoteContinuesOnPagesWithoutStubTitlesOrFooters)
{
    Retrato r(120);
    const ReportDocument doc = r.Gerar();
    ASSERT_GE(doc.pageCount(), 2);
    // The total shows that each item's description takes one printed line; removing duplicates
    // then shows that no item was repeated at a page break in place of another.
    EXPECT_EQ(int(doc.itemsOf(QStringLiteral("rlmDescricao")).size()), 120);
    QStringList descricoes = TextosDe(doc, "rlmDescricao");
    descricoes.removeDuplicates();
    EXPECT_EQ(descricoes.size(), 120);
    const ReportPage& p2 = doc.pages[1];
    // These bands belong to the first page alone. The issuer's band, checked next, is repeated,
    // since each sheet has to identify its note.
    for (const char* banda : {"rlbReciboHeader", "rlbDivisaoRecibo", "rlbDestinatario", "rlbImposto", "rlbTransp",
                              "rlbISSQN", "rlbDadosAdicionais"})
        EXPECT_FALSE(BandaNaPagina(p2, QString::fromLatin1(banda))) << banda;
    EXPECT_TRUE(BandaNaPagina(p2, QStringLiteral("rlbEmitente")));
    ASSERT_TRUE(p2.findControl(QStringLiteral("rllTituloItens")));
    EXPECT_EQ(p2.findControl(QStringLiteral("rllTituloItens"))->text,
              QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"));
    EXPECT_EQ(doc.pages[0].findControl(QStringLiteral("rllTituloItens"))->text,
              QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"));
    // Page 2 uses the room the footers left.
    const ReportItem* ultimo = doc.itemsOf(QStringLiteral("rlmDescricao")).back();
    EXPECT_GT(ultimo->rect.bottom(), 0);
    EXPECT_TRUE(BandaNaPagina(doc.pages[0], QStringLiteral("rlbDadosAdicionais")));
}

TEST(DanfeRetrato, PrePrintedFormPrintsOnlyVariableData)
{
    Retrato r;
    r.f->FFormularioContinuo = true;
    const ReportDocument doc = r.Gerar();
    // These are the fixed titles, the frames and the issuer's name, which the paper already has.
    // The note's number and key change with each note and so must still print.
    for (const char* c : {"rllRecebemosDe", "rllDataRecebimento", "rlsRecibo", "rlsDivisaoRecibo", "rllDANFE",
                          "rllTipoSaida", "rlsQuadroEmitente", "rlmEmitente", "rllTituloChave", "rlsQuadroChave"})
        EXPECT_FALSE(Impresso(doc, c)) << c;
    EXPECT_TRUE(Impresso(doc, "rllNumNF1"));
    EXPECT_TRUE(Impresso(doc, "rllChave"));
}

TEST(DanfeRetrato, PrinterChoosesThePortraitLayoutAndThePdfReadsBack)
{
    // The PDF is read back with external programs. Without pdftotext the whole test is skipped,
    // while missing bar code tools leave out only that check.
    if (!ProgramaDisponivel(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "pdftotext ausente";
    // The folder is deleted with its contents when this object is destroyed, so the PDF has to be
    // read before the test ends.
    QTemporaryDir pasta;
    const QString pdf = PdfDanfe<TfrlDANFeRLRetrato>(pasta.path() + QStringLiteral("/retrato.pdf"));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(FormatarChaveAcesso(kChave))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ou no site da Sefaz Autorizadora")));
    if (ProgramaDisponivel(QStringLiteral("zbarimg")) && ProgramaDisponivel(QStringLiteral("pdftoppm")))
        EXPECT_TRUE(CodigoDeBarrasPdf(pdf, pasta.path()).contains(kChave));
    EXPECT_NO_THROW(REVAzAZaDANFeRL::FabricaLayout(ldRetrato));
}

TEST(DanfeRetrato, FsdaPdfCarriesTheContingencyBarCode)
{
    if (!ProgramaDisponivel(QStringLiteral("zbarimg")) || !ProgramaDisponivel(QStringLiteral("pdftoppm")))
        GTEST_SKIP() << "zbarimg ou pdftoppm ausente";
    QTemporaryDir pasta;
    REVAzAZaDANFeRL danfe;
    TNFe n;
    PreencherNota(n, 1);
    n.infNFe.SetVersao(4.0);
    n.Ide.tpEmis = teFSDA;
    TDANFeRLParametros p = danfe.Parametros(&n);
    // SavePDF takes its destination from the parameters, so the file name must be set before the
    // call.
    p.Arquivo = pasta.path() + QStringLiteral("/fsda.pdf");
    TfrlDANFeRLRetrato::SavePDF(p);
    const QString lidos = CodigoDeBarrasPdf(p.Arquivo, pasta.path());
    // An FS-DA page has two bar codes, and both have to be readable in the finished file: the
    // access key and the contingency key worked out from the same note.
    EXPECT_TRUE(lidos.contains(kChave)) << lidos.toStdString();
    EXPECT_TRUE(lidos.contains(REVAzAZa::GerarChaveContingencia(n))) << lidos.toStdString();
}

TEST(DanfeRetrato, ReceiptAtTheFootPrintsBelowTheAdditionalData)
{
    // The 120 items force a second page, which shows that the receipt at the foot stays on the
    // first page and is not repeated.
    Retrato r(120);
    r.f->FPosCanhoto = prRodape;
    const ReportDocument doc = r.Gerar();
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_FALSE(doc.pages[1].findControl(QStringLiteral("rlsRecibo")));
    EXPECT_FALSE(doc.pages[1].findControl(QStringLiteral("rlsDivisaoRecibo")));
    const ReportItem* adic = doc.pages[0].findControl(QStringLiteral("rlsQuadroDadosAdicionais"));
    const ReportItem* corte = doc.pages[0].findControl(QStringLiteral("rlsDivisaoRecibo"));
    const ReportItem* recibo = doc.pages[0].findControl(QStringLiteral("rlsRecibo"));
    ASSERT_TRUE(adic && corte && recibo);
    // Down the first page the order must be issuer, additional data, cut line and receipt. The cut
    // line comes before the receipt so that the stub can be torn off the bottom.
    EXPECT_LT(adic->rect.bottom(), corte->rect.top());
    EXPECT_LT(corte->rect.top(), recibo->rect.top());
    const ReportItem* emitente = doc.pages[0].findControl(QStringLiteral("rlsQuadroEmitente"));
    ASSERT_TRUE(emitente);
    EXPECT_LT(emitente->rect.top(), adic->rect.top());
}

TEST(DanfeRetrato, RowsFollowTheCommonLineHeight)
{
    for (int h : {30, 40}) {
        Retrato r;
        r.f->fAltLinhaComun = h;
        const ReportDocument doc = r.Gerar();
        // Each band is a fixed part plus its rows of h units. With h = 30 the four heights are
        // 180, 105, 74 and 104, and with h = 40 they are 200, 135, 94 and 134. They are read from
        // the form after Gerar, because the layout sets them.
        EXPECT_EQ(r.f->RLNFe.band(QStringLiteral("rlbEmitente")).height, 2 * h + 1 + 117 + 2) << h;
        EXPECT_EQ(r.f->RLNFe.band(QStringLiteral("rlbDestinatario")).height, 11 + 3 * h + 2 + 2) << h;
        EXPECT_EQ(r.f->RLNFe.band(QStringLiteral("rlbImposto")).height, 11 + 2 * h + 1 + 2) << h;
        EXPECT_EQ(r.f->RLNFe.band(QStringLiteral("rlbTransp")).height, 11 + 3 * h + 1 + 2) << h;
        // Values end on their row's bottom line, titles sit one unit below its top.
        const ReportControl& nome = r.f->RLNFe.control(QStringLiteral("rllDestNome"));
        const ReportControl& titulo = r.f->RLNFe.control(QStringLiteral("rllTitDestNome"));
        // The row starts at 12, below the block's title, so a height of 30 puts the bottom of the
        // value at 42, while the title stays at 13 whatever the height.
        EXPECT_EQ(nome.rect.bottom(), 12 + h) << h;
        EXPECT_EQ(titulo.rect.top(), 13) << h;
        const ReportControl& natOp = r.f->RLNFe.control(QStringLiteral("rllNatOperacao"));
        EXPECT_EQ(natOp.rect.bottom(), 116 + h) << h;
    }
}

TEST(DanfeRetrato, NoTextIsCrossedByALine)
{
    for (TNomeFonte fonte : {nfArial, nfTimesNewRoman, nfCourierNew}) {
        SCOPED_TRACE(int(fonte));
        Retrato r(3);
        PreencherNotaCheia(r.nota);
        r.f->FNomeFonte = fonte;
        r.f->FNegrito = true;
        r.danfe.TamanhoFonte_DemaisCampos = 10;
        const ReportDocument doc = r.Gerar();
        // The texts this checks are there, at full width.
        EXPECT_EQ(TextoDe(doc, "rllHomologacao"), QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"));
        EXPECT_EQ(TextoDe(doc, "rllCabAliquotas"), QStringLiteral("ALÍQUOTAS"));
        EXPECT_EQ(TextoDe(doc, "rllVolPesoB"), QStringLiteral("123.456,789"));
        // A clipped label could pass the crossing check simply because its text was cut short, so
        // these must print without clipping.
        for (const char* c : {"rllHomologacao", "rllCabAliquotas", "rllVolPesoB", "rllTransCNPJ"}) {
            const ReportItem* it = doc.pages[0].findControl(QString::fromLatin1(c));
            ASSERT_TRUE(it) << c;
            EXPECT_FALSE(it->clip) << c;
        }
        EXPECT_EQ(TextosCruzadosPorLinhas(doc.pages[0]), QStringList());
    }
}

TEST(DanfeRetrato, ItemHeaderTitlesFollowTheCodeWidth)
{
    // The code and the description share the same width. At 54 the code's title is shortened, at
    // 170 the description's is, and at 120 both fit in full.
    struct Caso { int largura; QString codigo, descricao; };
    const Caso casos[] = {
        {54, QStringLiteral("CÓDIGO DO PROD. / SERV."), QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO")},
        {120, QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO"), QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO")},
        {170, QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO"), QStringLiteral("DESCR. PROD. / SERV.")},
    };
    for (const Caso& c : casos) {
        Retrato r;
        r.f->FLarguraCodProd = c.largura;
        const ReportDocument doc = r.Gerar();
        // The titles may wrap at different points, so all blanks are removed from both sides and
        // only the words are compared.
        EXPECT_EQ(TextosDe(doc, "rllCabCodigo").join(QLatin1Char(' ')).simplified().remove(QLatin1Char(' ')),
                  QString(c.codigo).remove(QLatin1Char(' ')))
            << c.largura;
        EXPECT_EQ(TextosDe(doc, "rllCabDescricao").join(QLatin1Char(' ')).simplified().remove(QLatin1Char(' ')),
                  QString(c.descricao).remove(QLatin1Char(' ')))
            << c.largura;
        // The header's divider follows the width; the item line's stays at 54.
        EXPECT_EQ(r.f->RLNFe.control(QStringLiteral("rlsCabDescricao")).rect.left(), c.largura + 2);
        EXPECT_EQ(r.f->RLNFe.control(QStringLiteral("rlsItemDescricao")).rect.left(), 54);
    }
}

TEST(DanfeRetrato, FontRulesByRoleMark)
{
    struct Caso { TNomeFonte nome; bool negrito; QString valor, infAd; };
    const Caso casos[] = {
        {nfArial, true, QStringLiteral("Arial"), QStringLiteral("Courier New")},
        {nfTimesNewRoman, false, QStringLiteral("Times New Roman"), QStringLiteral("Courier New")},
        {nfCourierNew, false, QStringLiteral("Courier New"), QStringLiteral("Courier New")},
    };
    for (const Caso& c : casos) {
        Retrato r;
        r.f->FNomeFonte = c.nome;
        r.f->FNegrito = c.negrito;
        r.danfe.TamanhoFonte_DemaisCampos = 10;
        r.nota.InfAdic.infCpl = QStringLiteral("texto");
        const ReportDocument doc = r.Gerar();
        const ReportItem* valor = doc.pages[0].findControl(QStringLiteral("rllDestNome"));
        const ReportItem* adic = doc.pages[0].findControl(QStringLiteral("rlmDadosAdicionais"));
        ASSERT_TRUE(valor && adic);
        EXPECT_EQ(valor->font.family(), c.valor);
        EXPECT_EQ(valor->font.bold(), c.negrito);
        // Courier New prints one point below the configured size, so 10 becomes 9; the other two
        // fonts keep 10.
        EXPECT_EQ(valor->font.pointSize(), c.nome == nfCourierNew ? 9 : 10);
        // The additional data stay in Courier New whichever font is chosen for the values.
        EXPECT_EQ(adic->font.family(), c.infAd);
    }
}

TEST(DanfeRetrato, AlternatingItemBackground)
{
    for (bool alterna : {false, true}) {
        Retrato r(4);
        r.f->fAlternaCoresProdutos = alterna;
        r.f->fCorDestaqueProdutos = QColor(0xEE, 0xEE, 0xFF);
        const ReportDocument doc = r.Gerar();
        const auto fundos = doc.itemsOf(QStringLiteral("FundoItem"));
        // Four items give two backgrounds, since only every second item has one.
        EXPECT_EQ(int(fundos.size()), alterna ? 2 : 0);
        if (alterna) {
            EXPECT_EQ(fundos[0]->brush, QColor(0xEE, 0xEE, 0xFF));
            // Items 2 and 4 carry the colour.
            const auto descricoes = doc.itemsOf(QStringLiteral("rlmDescricao"));
            // The background starts one unit above the description it lies behind. Index 1 is the
            // second item only because each description here prints as a single line.
            EXPECT_EQ(fundos[0]->rect.top(), descricoes[1]->rect.top() - 1);
        }
    }
}

TEST(DanfeRetrato, InvoiceIssqnAndPlacesPrintWhenTheyHaveData)
{
    Retrato r;
    // The switch only allows the invoice block; it also needs data, as the empty note at the end
    // of the test shows.
    r.f->fExibeCampoFatura = true;
    r.nota.Cobr.Fat.nFat = QStringLiteral("F-1");
    r.nota.Cobr.Fat.vOrig = Money::fromDouble(100);
    r.nota.Emit.IM = QStringLiteral("12345");
    r.nota.Total.ISSQNtot.vServ = Money::fromDouble(50);
    r.nota.Entrega.xLgr = QStringLiteral("Rua A");
    // As in the issuer's address, "0" is left out, but here no second blank remains before the
    // dash.
    r.nota.Entrega.nro = QStringLiteral("0");
    r.nota.Entrega.xBairro = QStringLiteral("B");
    r.nota.Entrega.xMun = QStringLiteral("C");
    r.nota.Entrega.UF = QStringLiteral("SP");
    const ReportDocument doc = r.Gerar();
    EXPECT_EQ(TextoDe(doc, "rllFatura"), QStringLiteral("DADOS DA FATURA"));
    EXPECT_EQ(TextoDe(doc, "rllFatNum"), QStringLiteral("F-1"));
    EXPECT_EQ(TextoDe(doc, "rllFatVOrig"), QStringLiteral("100,00"));
    EXPECT_EQ(TextoDe(doc, "rllISSQNValorServicos"), QStringLiteral("50,00"));
    EXPECT_EQ(TextoDe(doc, "rllEnderecoEntrega"), QStringLiteral("Rua A - B - C-SP"));
    EXPECT_FALSE(BandaNaPagina(doc.pages[0], QStringLiteral("rlbRetirada")));

    Retrato vazio;
    vazio.f->fExibeCampoFatura = true;
    const ReportDocument d2 = vazio.Gerar();
    for (const char* b : {"rlbFaturaReal", "rlbISSQN", "rlbEntrega"})
        EXPECT_FALSE(BandaNaPagina(d2.pages[0], QString::fromLatin1(b))) << b;
}

TEST(DanfeRetrato, LogoFromAFileExpandedOrUnreadable)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/logo.png");
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(arquivo));

    Retrato expandido;
    expandido.f->FLogo = arquivo;
    // The expanded logo takes over the whole area of the issuer's name and address, so neither may
    // print and the picture is stretched to 268 by 101 whatever its own proportions.
    expandido.f->FExpandirLogoMarca = true;
    const ReportDocument doc = expandido.Gerar();
    const ReportItem* logo = doc.pages[0].findControl(QStringLiteral("rliLogo"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->rect.size(), QSizeF(268, 101));
    EXPECT_TRUE(logo->stretch);
    EXPECT_FALSE(Impresso(doc, "rlmEmitente"));
    EXPECT_FALSE(Impresso(doc, "rlmEndereco"));

    // Neither a file nor picture data: no logo, the DANFE still prints.
    Retrato ilegivel;
    ilegivel.f->FLogo = QStringLiteral("não é uma imagem");
    const ReportDocument d2 = ilegivel.Gerar();
    EXPECT_FALSE(Impresso(d2, "rliLogo"));
    EXPECT_TRUE(Impresso(d2, "rlmEmitente"));

    // No logo: the address takes the name's left position and width.
    Retrato semLogo;
    semLogo.Gerar();
    EXPECT_EQ(semLogo.f->RLNFe.control(QStringLiteral("rlmEndereco")).rect.left(), 8);
    EXPECT_EQ(semLogo.f->RLNFe.control(QStringLiteral("rlmEndereco")).rect.width(), 255);
}

TEST(DanfeRetrato, ThePrinterPreviewsEveryNoteOnThePortraitLayout)
{
    ScopedScriptedDialogs dialogs;
    std::vector<ReportDocument> documentos;
    // The scripted dialog runs in place of the modal window and keeps a copy of the document,
    // which remains valid after the preview closes. Other dialogs fail the cast and are ignored;
    // returning 1 accepts them all.
    dialogs->onShowModal = [&documentos](QDialog* d) {
        if (auto* w = dynamic_cast<ReportPreviewWindow*>(d))
            documentos.push_back(w->document());
        return 1;
    };
    REVAzAZa nfe;
    REVAzAZaDANFeRL danfe;
    danfe.SetZUZuNFe(&nfe);
    danfe.SetTipoDANFE(tiRetrato);
    for (int i = 0; i < 2; ++i) {
        TNFe& n = nfe.NotasFiscais().Add().NFe;
        // The notes differ in number, 200 and 201, so the order of printing can be checked.
        PreencherNota(n, 2, kChave, 200 + i);
    }
    danfe.ImprimirDANFE();
    // Both notes go to a single preview, but the page count starts again for each one: the
    // document has two pages, and both read "FL. 1/1".
    ASSERT_EQ(documentos.size(), 1u);
    const ReportDocument& doc = documentos[0];
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(TextosDe(doc, "rllNumNF1"), (QStringList{QStringLiteral("Nº 000000200"), QStringLiteral("Nº 000000201")}));
    EXPECT_EQ(TextosDe(doc, "rliPagina"), (QStringList{QStringLiteral("FL. 1/1"), QStringLiteral("FL. 1/1")}));
}

TEST(DanfeRetrato, WatermarkCentredOnTheFirstPageAndAt300After)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/marca.png");
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::gray);
    ASSERT_TRUE(img.save(arquivo));
    Retrato r(60);
    r.f->FMarcaDagua = arquivo;
    const ReportDocument doc = r.Gerar();
    ASSERT_GE(doc.pageCount(), 2);
    const ReportItem* m1 = doc.pages[0].findControl(QStringLiteral("rliMarcaDagua1"));
    const ReportItem* m2 = doc.pages[1].findControl(QStringLiteral("rliMarcaDagua1"));
    const ReportItem* cab = doc.pages[0].findControl(QStringLiteral("rllTituloItens"));
    const ReportItem* adic = doc.pages[0].findControl(QStringLiteral("rllTituloDadosAdicionais"));
    ASSERT_TRUE(m1 && m2 && cab && adic);
    // On the first page the watermark is centred between the items' title and that of the
    // additional data, so the expected middle is taken from where those two printed.
    const qreal meio = cab->rect.top() + (adic->rect.top() - cab->rect.top()) / 2;
    EXPECT_NEAR(m1->rect.center().y(), meio, 2);
    // The margin is in millimetres and the page in units of 96 to the inch, hence the factor 96 /
    // 25.4. The mark lies 300 units below the margin on the pages after the first.
    EXPECT_NEAR(m2->rect.top(), 300 + r.f->RLNFe.marginTop * 96 / 25.4, 1);
    Retrato semArquivo;
    // A file that does not exist leaves out the watermark and does not stop the DANFE from
    // printing.
    semArquivo.f->FMarcaDagua = pasta.path() + QStringLiteral("/nao-existe.png");
    EXPECT_FALSE(Impresso(semArquivo.Gerar(), "rliMarcaDagua1"));
}

