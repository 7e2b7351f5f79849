// The NF-e XML writer: the access key and the Id, the date forms, the identification and
// parties against fragments written by hand from the layout, the referenced documents, the
// authorised form, the QR-code supplement, the signature, the additional groups and the
// municipality adjustment. Every text written is parsed with libxml2.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/Cp1252.h"
#include "tests/support/FusoDoSistema.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/QtPrinters.h"

namespace test_nfew {

using DocumentoBase::Grupo;
using DocumentoBase::Lido;

// Builds the exact text the writer is expected to put in its alert list. With level "<dest>", id
// "E04", tag "xNome", its description and NenhumValor it gives "TAG:<dest> ID:E04/xNome(Razão
// Social ou Nome) - Nenhum valor informado." The tests compare whole strings, so accents, spaces
// and the final full stop all count.
QString alerta(const QString& nivel, const char* id, const char* tag, const QString& descricao, const QString& mensagem)
{
    // One arg() call with five texts replaces all the markers in a single pass. Chained calls
    // would search the text already filled in, and a "%1" inside a description would be replaced
    // as well.
    return QStringLiteral("TAG:%1 ID:%2/%3(%4) - %5.")
        .arg(nivel, QString::fromUtf8(id), QString::fromUtf8(tag), descricao, mensagem);
}

// Shared by the tests that expect a missing or a bad value. The message goes in without its full
// stop, because alerta() adds it.
const QString NenhumValor = QStringLiteral("Nenhum valor informado");
const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");
const QString NomeHomologacao = QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");

// The modulo-11 digit of the 43 digits before it, weights 2 to 9 from the right.
int digitoDaChave(const QString& digitos43)
{
    // The sum runs from the rightmost digit, which has weight 2, towards the left. Over 43 digits
    // the eight weights go round five times and three digits remain, so the leftmost one has
    // weight 4.
    int soma = 0, peso = 2;
    for (qsizetype i = digitos43.size() - 1; i >= 0; --i) {
        soma += (digitos43.at(i).unicode() - u'0') * peso;
        // After 9 the weight goes back to 2: the eighth digit from the right has weight 9 and the
        // ninth has 2 again.
        peso = peso == 9 ? 2 : peso + 1;
    }
    // A remainder of 0 or 1 would give 11 or 10, which do not fit in one digit, so both become 0.
    // A remainder of 2 gives 9 and a remainder of 10 gives 1.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Holds one model and one writer bound to it: a test changes nfe, calls escreve() and then looks
// at the text, the alerts and what the writer put back into the model. GoogleTest makes a new
// object for each test, so model changes do not carry over; the time zone setting and the code
// draw live outside the object and are put back in TearDown. The name hides the global NFeW inside
// this namespace, so that one has to be written ::NFeW.
class NFeW : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy must be taken before the two changes below, or TearDown would put back the
        // test's own setting. The fixed -03:00 lets the expected texts hold on a computer in any
        // zone.
        fusoAntes.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzManual);
        TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        // The starting point that the expected texts rely on: model 55, series 1, number 123, code
        // 12345678, state 35, issued on 2018-03-25 at 13:05:09, with one item.
        DocumentoBase::PreencheComItem(nfe);
    }
    void TearDown() override
    {
        // GoogleTest runs this even after a failed ASSERT in the test body, so a test that stops
        // halfway still gives the setting back to those that follow.
        TimeZoneConf().Assign(fusoAntes);
        // A test may have installed a draw that captures one of its local variables by reference.
        // That variable is gone once the test ends, so the function must not stay installed.
        DefinirSorteioCodigoNumerico({});
    }

    // Writes the document through the writer tests' one routine (the text parses, and one
    // written without alerts is accepted by the schema); the text.
    QString escreve(DocumentoBase::Leiaute leiaute = DocumentoBase::Leiaute::Dentro)
    {
        // The result stays in ok for the test to check after the call; the text is returned by
        // value, so an earlier text can still be compared after the writer has written again.
        ok = DocumentoBase::Escreve(w, leiaute);
        return w.Gerador.ArquivoFormatoXML;
    }
    // A reference to the writer's own list, not a copy. Check it before the next escreve() when
    // the alerts of a given write are meant.
    const QStringList& alertas() const { return w.Gerador.ListaDeAlertas; }

    TTimeZoneConf fusoAntes;
    TNFe nfe;
    // Must stay declared after nfe: members are initialised in the order of declaration, and the
    // writer is bound to that model.
    TNFeW w{nfe};
    bool ok = false;
};

// ==== Key and Id

TEST_F(NFeW, BaseDocumentWritesWithoutAlertsAndTheIdIsTheKey)
{
    // The write has to come before the checks on the model, because it is the writer that fills in
    // infNFe.ID and Ide.cDV.
    const QString xml = escreve();
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
    EXPECT_TRUE(alertas().isEmpty());

    const QString id = nfe.infNFe.ID;
    // Three letters and 44 digits. The test stops here when the size is wrong, since each position
    // taken from the key below depends on it.
    ASSERT_EQ(id.size(), 47);
    EXPECT_TRUE(id.startsWith(QStringLiteral("NFe")));
    const QString chave = id.mid(3);
    for (QChar c : chave)
        EXPECT_TRUE(c.isDigit());
    // The last digit is worked out again from the 43 before it by the test's own routine, so the
    // writer's arithmetic is not compared with itself. The next lines look for the same digit in
    // the model and in the cDV element.
    EXPECT_EQ(chave.right(1).toInt(), digitoDaChave(chave.left(43)));
    EXPECT_EQ(nfe.Ide.cDV, digitoDaChave(chave.left(43)));
    EXPECT_EQ(Lido(xml, "cDV"), QString::number(nfe.Ide.cDV));
    EXPECT_EQ(Lido(xml, "infNFe", "Id"), id);
    EXPECT_EQ(Lido(xml, "infNFe", "versao"), QStringLiteral("4.00"));
    EXPECT_EQ(w.ObterNomeArquivo(), chave + QStringLiteral("-nfe.xml"));

    // The key's fields are the model's.
    EXPECT_EQ(chave.mid(0, 2), QStringLiteral("35"));
    // Year and month, two digits each: March 2018 gives 1803. The parts of the key have fixed
    // widths, 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 + 1 = 44, and each mid() starts where the part before
    // it ends.
    EXPECT_EQ(chave.mid(2, 4), QStringLiteral("1803"));
    EXPECT_EQ(chave.mid(6, 14), DocumentoBase::CNPJEmitente);
    EXPECT_EQ(chave.mid(20, 2), QStringLiteral("55"));
    // Numbers are filled with zeros to the width of their part: series 1 becomes 001 and, on the
    // next line, number 123 becomes 000000123.
    EXPECT_EQ(chave.mid(22, 3), QStringLiteral("001"));
    EXPECT_EQ(chave.mid(25, 9), QStringLiteral("000000123"));
    EXPECT_EQ(chave.mid(34, 1), QStringLiteral("1"));
    EXPECT_EQ(chave.mid(35, 8), QStringLiteral("12345678"));
    EXPECT_EQ(Lido(xml, "cNF"), QStringLiteral("12345678"));

    // The frame: no declaration, NFe in the layout's namespace, infNFe first inside it.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"")
                               + id + QStringLiteral("\"><ide><cUF>35</cUF>")));
    // With no supplement, signature or protocol in the base document, nothing may follow infNFe
    // inside NFe.
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</infNFe></NFe>")));
}

// Each case starts from a fresh base document, changes it and compares the parts of the key one by
// one with values written by hand. The check digit is worked out from the key obtained, so the
// table does not hold it.
TEST_F(NFeW, KeyFieldsFollowTheModel)
{
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> muda;
        // The table fills these by position and all six are strings, so two values in the wrong
        // order would still compile. The order is not that of the key: the year and month come
        // last here and second there.
        QString cnpj, modelo, serie, numero, tpEmis, ano_mes;
    };
    const QList<Caso> casos = {
        {"separate office", [](TNFe& n) {
             // This CNPJ, not the issuer's, is expected in the key: an office that issues the note
             // takes the issuer's place there.
             n.Avulsa.CNPJ = QStringLiteral("33000167000101");
             n.Avulsa.xOrgao = QStringLiteral("SEFAZ");
             n.Avulsa.matr = QStringLiteral("123");
             n.Avulsa.xAgente = QStringLiteral("JOSE");
             n.Avulsa.UF = QStringLiteral("SP");
             n.Avulsa.repEmi = QStringLiteral("CENTRO");
         }, QStringLiteral("33000167000101"), QStringLiteral("55"), QStringLiteral("001"), QStringLiteral("000000123"),
         QStringLiteral("1"), QStringLiteral("1803")},
        {"NFC-e off-line, series 7, December", [](TNFe& n) {
             // Each value shows a different filling: series 7 becomes 007, the number already has
             // its nine digits, the off-line form of issue is digit 9, and December 2019 gives
             // 1912.
             n.Ide.modelo = 65;
             n.Ide.serie = 7;
             n.Ide.nNF = 987654321;
             n.Ide.tpEmis = teOffLine;
             n.Ide.dEmi = EncodeDateTime(2019, 12, 1, 8, 0, 0);
         }, DocumentoBase::CNPJEmitente, QStringLiteral("65"), QStringLiteral("007"), QStringLiteral("987654321"),
         QStringLiteral("9"), QStringLiteral("1912")},
        {"CPF issuer", [](TNFe& n) { n.Emit.CNPJCPF = QStringLiteral("529.982.247-25"); },
         QStringLiteral("00052998224725"), QStringLiteral("55"), QStringLiteral("001"), QStringLiteral("000000123"),
         QStringLiteral("1"), QStringLiteral("1803")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n;
        DocumentoBase::PreencheComItem(n);
        // The change must come after the base document is filled in, which would otherwise
        // overwrite it, and before the write that makes the key.
        c.muda(n);
        TNFeW escritor(n);
        DocumentoBase::Escreve(escritor);
        const QString chave = n.infNFe.ID.mid(3);
        ASSERT_EQ(chave.size(), 44);
        EXPECT_EQ(chave.mid(0, 2), QString::number(n.Ide.cUF));
        EXPECT_EQ(chave.mid(2, 4), c.ano_mes);
        // The part is 14 digits wide, so an issuer with a CPF gets zeros in front: 529.982.247-25
        // loses its punctuation and becomes 00052998224725.
        EXPECT_EQ(chave.mid(6, 14), c.cnpj);
        EXPECT_EQ(chave.mid(20, 2), c.modelo);
        EXPECT_EQ(chave.mid(22, 3), c.serie);
        EXPECT_EQ(chave.mid(25, 9), c.numero);
        EXPECT_EQ(chave.mid(34, 1), c.tpEmis);
        EXPECT_EQ(chave.mid(35, 8), QStringLiteral("12345678"));
        EXPECT_EQ(chave.right(1).toInt(), digitoDaChave(chave.left(43)));
        EXPECT_EQ(n.Ide.cDV, chave.right(1).toInt());
    }
}

TEST_F(NFeW, ZeroCodeTakesTheDrawIntoTheModelAndASecondCallGivesTheSameText)
{
    int sorteios = 0;
    // Replaces the random draw with a fixed answer and counts the calls, so the test can tell a
    // code that was kept from one drawn a second time with the same value.
    DefinirSorteioCodigoNumerico([&sorteios] {
        ++sorteios;
        return 4242;
    });
    // Zero stands for a code not chosen yet, and it is what makes the writer draw one.
    nfe.Ide.cNF = 0;
    const QString primeiro = escreve();
    EXPECT_EQ(sorteios, 1);
    EXPECT_EQ(nfe.Ide.cNF, 4242);
    // The code starts after the three letters and the 35 digits of state, month, CNPJ, model,
    // series, number and form of issue. 4242 is filled to eight digits, 00004242.
    EXPECT_EQ(nfe.infNFe.ID.mid(3 + 35, 8), QStringLiteral("00004242"));
    EXPECT_EQ(Lido(primeiro, "cNF"), QStringLiteral("00004242"));

    const QString segundo = escreve();
    // The first write left 4242 in the model, so the second finds a code that is not zero and
    // draws nothing. A new draw would change the key, and with it the identity of a note that may
    // already have been sent.
    EXPECT_EQ(sorteios, 1);
    EXPECT_EQ(segundo, primeiro);
    EXPECT_TRUE(alertas().isEmpty());
}

TEST_F(NFeW, CodeBelowMinusTwoRaisesTheKeysMessage)
{
    // The first code below minus two. The writer is called directly here, since no text comes out
    // to be parsed when the key cannot be made.
    nfe.Ide.cNF = -3;
    try {
        w.GerarXml();
        // Reached only when GerarXml returns normally. An exception of another type is not caught
        // below and also makes the test fail.
        FAIL() << "no exception";
    } catch (const EZUZuDFeException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Código Numérico inválido, Chave não Gerada"));
    }
}

// ==== Dates

TEST_F(NFeW, DateTimesCarryTheOffsetFromLayout300)
{
    // The moment of contingency and its reason form a pair in the layout, so both are set. The
    // text must then come out without alerts, which is checked below.
    nfe.Ide.dhCont = EncodeDateTime(2018, 3, 25, 12, 0, 0);
    nfe.Ide.xJust = QStringLiteral("Falha de comunicação com a SEFAZ autorizadora");
    const QString xml = escreve();
    EXPECT_EQ(Lido(xml, "dhEmi"), QStringLiteral("2018-03-25T13:05:09-03:00"));
    EXPECT_EQ(Lido(xml, "dhSaiEnt"), QStringLiteral("2018-03-25T13:05:09-03:00"));
    EXPECT_EQ(Lido(xml, "dhCont"), QStringLiteral("2018-03-25T12:00:00-03:00"));
    // Lido gives "<ausente>" for an element that is not in the text, which keeps it apart from one
    // that is there but empty. dEmi is the date of the older layouts and must not appear beside
    // dhEmi.
    EXPECT_EQ(Lido(xml, "dEmi"), QStringLiteral("<ausente>"));
    EXPECT_TRUE(alertas().isEmpty()) << alertas().join(u'\n').toStdString();

    // No exit date for an NFC-e.
    nfe.Ide.modelo = 65;
    EXPECT_EQ(Lido(escreve(), "dhSaiEnt"), QStringLiteral("<ausente>"));
}

TEST_F(NFeW, InSystemModeEachDateTimeCarriesTheOffsetInForceOnItsDate)
{
    // Named so that it lives to the end of the test; an unnamed temporary would be destroyed at
    // the end of this statement, before the write.
    const FusoDoSistema saoPaulo("America/Sao_Paulo");
    // The fixture has set a fixed offset, which would give -03:00 on all dates. The mode must
    // change here for the zone's own calendar to count.
    TimeZoneConf().SetModoDeteccao(tzSistema);
    nfe.Ide.dEmi = EncodeDateTime(2015, 1, 15, 13, 5, 9);
    nfe.Ide.dSaiEnt = EncodeDateTime(2015, 3, 2, 8, 0, 0);
    nfe.Ide.dhCont = EncodeDateTime(2015, 1, 15, 12, 0, 0);
    nfe.Ide.xJust = QStringLiteral("Falha de comunicação com a SEFAZ autorizadora");
    const QString xml = escreve();
    // São Paulo was on summer time on 15 January 2015, two hours behind UTC, and back to three
    // hours on 2 March. One text therefore carries both offsets, and an offset taken from today's
    // date would be wrong for one of them.
    EXPECT_EQ(Lido(xml, "dhEmi"), QStringLiteral("2015-01-15T13:05:09-02:00"));
    EXPECT_EQ(Lido(xml, "dhSaiEnt"), QStringLiteral("2015-03-02T08:00:00-03:00"));
    EXPECT_EQ(Lido(xml, "dhCont"), QStringLiteral("2015-01-15T12:00:00-02:00"));
}

TEST_F(NFeW, OnAComputerInAnotherZoneEachDateTimeIsTheStatesTimeOfTheSameMoment)
{
    // The computer in UTC, the issuer in Sao Paulo (three hours behind).
    const FusoDoSistema utc("UTC");
    TimeZoneConf().SetModoDeteccao(tzSistema);
    // Model dates are in the computer's time. 13:20:31 in UTC is the same moment as
    // 10:20:31-03:00, so the hour changes along with the offset; adding only the offset would move
    // the moment by three hours.
    nfe.Ide.dEmi = EncodeDateTime(2026, 5, 12, 13, 20, 31);
    nfe.Ide.dSaiEnt = EncodeDateTime(2026, 5, 12, 14, 0, 0);
    nfe.Ide.dhCont = EncodeDateTime(2026, 5, 12, 2, 0, 0);
    nfe.Ide.xJust = QStringLiteral("Falha de comunicação com a SEFAZ autorizadora");
    const QString xml = escreve();
    EXPECT_EQ(Lido(xml, "dhEmi"), QStringLiteral("2026-05-12T10:20:31-03:00"));
    EXPECT_EQ(Lido(xml, "dhSaiEnt"), QStringLiteral("2026-05-12T11:00:00-03:00"));
    // 02:00 on the 12th less three hours is 23:00 on the 11th: the conversion can change the day
    // as well as the hour.
    EXPECT_EQ(Lido(xml, "dhCont"), QStringLiteral("2026-05-11T23:00:00-03:00"));
}

// The key's year and month are those of the date of issue the document carries: on a
// computer ahead of the issuer's state, a note issued in the first hours of a month in the
// computer's time belongs to the month before in the state's.
TEST_F(NFeW, TheKeysMonthIsTheMonthOfTheDateOfIssueWritten)
{
    const FusoDoSistema utc("UTC");
    TimeZoneConf().SetModoDeteccao(tzSistema);
    // 01:30 on 1 June in UTC is 22:30 on 31 May in São Paulo, so the key must have 2605 although
    // the model's date is in June.
    nfe.Ide.dEmi = EncodeDateTime(2026, 6, 1, 1, 30, 0);
    // The base document leaves in 2018, long before this date of issue, so the exit is moved along
    // with it.
    nfe.Ide.dSaiEnt = nfe.Ide.dEmi;
    const QString xml = escreve();
    EXPECT_EQ(Lido(xml, "dhEmi"), QStringLiteral("2026-05-31T22:30:00-03:00"));
    // Drops the letters "NFe" in front and leaves the 44 digits of the key.
    const QString chave = ApenasDigitos(nfe.infNFe.ID);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(chave.mid(2, 4), QStringLiteral("2605"));
    // The digit covers the month as well, so the converted date must be settled before the digit
    // is worked out.
    EXPECT_EQ(chave.right(1).toInt(), digitoDaChave(chave.left(43)));
}

TEST_F(NFeW, Layout200WritesDateAndTimeApartAndItsOwnFields)
{
    nfe.infNFe.SetVersao(2.00);
    // In this layout the hour of exit is an element of its own, taken from hSaiEnt; dSaiEnt gives
    // only the day.
    nfe.Ide.hSaiEnt = EncodeTime(13, 5, 9);
    nfe.Ide.NFref.Add().refNFe = GerarChaveAcesso(35, EncodeDate(2018, 2, 1), DocumentoBase::CNPJEmitente, 1, 5, 1, 11);
    nfe.Ide.dhCont = EncodeDateTime(2018, 3, 25, 12, 0, 0);
    nfe.Ide.xJust = QStringLiteral("Falha de comunicação com a SEFAZ autorizadora");
    // Set to something other than the expected result, so that the last check of the test can show
    // that the writer changed it.
    nfe.Dest.indIEDest = inNaoContribuinte;
    const QString xml = escreve();
    const QString ide = Grupo(xml, QStringLiteral("ide"));
    // The long fragment fixes the order as well as the values: here the references stand between
    // cMunFG and tpImp, while at 4.00 they close the group after verProc. The payment indicator
    // belongs to this older form too.
    EXPECT_TRUE(ide.contains(QStringLiteral("<indPag>0</indPag><mod>55</mod><serie>1</serie><nNF>123</nNF>"
                                            "<dEmi>2018-03-25</dEmi><dSaiEnt>2018-03-25</dSaiEnt><hSaiEnt>13:05:09</hSaiEnt>"
                                            "<tpNF>1</tpNF><cMunFG>3550308</cMunFG><NFref><refNFe>")))
        << ide.toStdString();
    EXPECT_TRUE(ide.contains(QStringLiteral("</NFref><tpImp>1</tpImp>")));
    EXPECT_TRUE(ide.contains(QStringLiteral("<finNFe>1</finNFe><procEmi>0</procEmi>")));
    // The contingency moment has date and time together even here, but no offset. The accents of
    // the reason are folded: "comunicação" is written "comunicacao".
    EXPECT_TRUE(ide.endsWith(QStringLiteral("<dhCont>2018-03-25T12:00:00</dhCont>"
                                            "<xJust>Falha de comunicacao com a SEFAZ autorizadora</xJust></ide>")));
    for (const char* ausente : {"dhEmi", "dhSaiEnt", "idDest", "indFinal", "indPres"})
        EXPECT_EQ(Lido(xml, ausente), QStringLiteral("<ausente>")) << ausente;
    EXPECT_EQ(Lido(xml, "infNFe", "versao"), QStringLiteral("2.00"));
    // Below 3.10 the recipient's indicator is not written and becomes "contributor".
    EXPECT_EQ(Lido(xml, "indIEDest"), QStringLiteral("<ausente>"));
    // The change is made in the model itself, not only in the text, so a later write of the same
    // model starts from the changed indicator.
    EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);
}

// ==== Identification and parties

TEST_F(NFeW, NFCeWithoutRecipientHasNoDestAndTheSameAsNFeGetsZerosAndAnEmptyName)
{
    // Assigning an empty recipient clears its address as well, so the state has to be set after
    // it.
    nfe.Dest.Assign(TDest());
    nfe.Dest.EnderDest.UF = QStringLiteral("SP");
    nfe.Ide.modelo = 65;
    // An NFC-e may go to a buyer who is not identified. Without a document number, and with a
    // state inside Brazil, the whole group is left out.
    EXPECT_EQ(Grupo(escreve(), QStringLiteral("dest")), QString());

    // Abroad, the group is there even without a number.
    nfe.Dest.EnderDest.UF = QStringLiteral("EX");
    EXPECT_NE(Grupo(escreve(DocumentoBase::Leiaute::Fora), QStringLiteral("dest")), QString());

    // Clears the "EX" of the step before. For model 55 the recipient is mandatory, so the group
    // appears even when empty: fourteen zeros as the CNPJ and an empty name, which raises an
    // alert.
    nfe.Dest.Assign(TDest());
    nfe.Ide.modelo = 55;
    const QString dest = Grupo(escreve(), QStringLiteral("dest"));
    EXPECT_TRUE(dest.startsWith(QStringLiteral("<dest><CNPJ>00000000000000</CNPJ><xNome/><enderDest>"))) << dest.toStdString();
    EXPECT_TRUE(alertas().contains(
        alerta(QStringLiteral("<dest>"), "E04", "xNome", QStringLiteral("Razão Social ou Nome"), NenhumValor)))
        << alertas().join(u'\n').toStdString();
    EXPECT_FALSE(ok);
}

TEST_F(NFeW, HomologationWritesTheFixedRecipientName)
{
    for (int modelo : {55, 65}) {
        SCOPED_TRACE(modelo);
        nfe.Ide.modelo = modelo;
        nfe.Ide.tpAmb = taHomologacao;
        const QString xml = escreve();
        // The issuer comes before the recipient in the text and Lido gives the first xNome it
        // finds, so this is the issuer's. The recipient's has to be looked for inside the dest
        // group on the next line.
        EXPECT_EQ(Lido(xml, "xNome"), QStringLiteral("BUFFET ALEGRIA LTDA"));  // the issuer's is kept
        EXPECT_TRUE(Grupo(xml, QStringLiteral("dest")).contains(QStringLiteral("<xNome>") + NomeHomologacao + QStringLiteral("</xNome>")));
        EXPECT_EQ(Lido(xml, "tpAmb"), QStringLiteral("2"));
    }
}

TEST_F(NFeW, RecipientAbroadGetsTheForeignMunicipalityAndAnEmptyForeignId)
{
    TenderDest& e = nfe.Dest.EnderDest;
    // A country other than 1058, Brazil, is enough to make the address foreign: the text gets
    // 9999999, EXTERIOR and EX, whatever municipality and state the model holds.
    e.cPais = 1600;
    e.xPais = QStringLiteral("CHINA");
    e.CEP = 0;  // a Brazilian municipality is left in the model: it is not written
    nfe.Ide.idDest = doExterior;
    const QString xml = escreve();
    // The whole group is compared, so an element too many, such as the CPF or a postal code, would
    // also fail. The empty idEstrangeiro takes the place of the CPF, since the layout wants an
    // identification there.
    EXPECT_EQ(Grupo(xml, QStringLiteral("dest")),
              QStringLiteral("<dest><idEstrangeiro/><xNome>MARIA DA SILVA</xNome><enderDest><xLgr>AVENIDA RIO BRANCO</xLgr>"
                             "<nro>007</nro><xBairro>CENTRO</xBairro><cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"
                             "<cPais>1600</cPais><xPais>CHINA</xPais></enderDest><indIEDest>9</indIEDest>"
                             "<email>maria@example.com</email></dest>"));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // A foreign document number is written in place of the CPF.
    nfe.Dest.idEstrangeiro = QStringLiteral("E1234567");
    EXPECT_TRUE(Grupo(escreve(), QStringLiteral("dest")).startsWith(QStringLiteral("<dest><idEstrangeiro>E1234567</idEstrangeiro><xNome>")));

    // A Brazilian recipient: the CPF and the stored municipality, with its postal code.
    TNFe n;
    // A new model, because the fixture's has been turned into an address abroad by now.
    DocumentoBase::PreencheComItem(n);
    TNFeW escritor(n);
    DocumentoBase::Escreve(escritor);
    EXPECT_EQ(Grupo(escritor.Gerador.ArquivoFormatoXML, QStringLiteral("dest")),
              QStringLiteral("<dest><CPF>52998224725</CPF><xNome>MARIA DA SILVA</xNome><enderDest><xLgr>AVENIDA RIO BRANCO</xLgr>"
                             "<nro>007</nro><xBairro>CENTRO</xBairro><cMun>3304557</cMun><xMun>RIO DE JANEIRO</xMun><UF>RJ</UF>"
                             "<CEP>20040002</CEP><cPais>1058</cPais><xPais>BRASIL</xPais></enderDest><indIEDest>9</indIEDest>"
                             "<email>maria@example.com</email></dest>"));
}

TEST_F(NFeW, IssuerAddressAlwaysShowsBrazil)
{
    // A wrong country on purpose: the text must still have 1058 and BRASIL, since the issuer of an
    // NF-e is in Brazil.
    nfe.Emit.EnderEmit.cPais = 1600;
    nfe.Emit.IM = QStringLiteral("12345");
    nfe.Emit.CNAE = QStringLiteral("5620102");
    const QString xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("emit")),
              QStringLiteral("<emit><CNPJ>11222333000181</CNPJ><xNome>BUFFET ALEGRIA LTDA</xNome><xFant>BUFFET ALEGRIA</xFant>"
                             "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
                             "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
                             "<fone>1133334444</fone></enderEmit><IE>111222333444</IE><IM>12345</IM><CNAE>5620102</CNAE>"
                             "<CRT>1</CRT></emit>"));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
}

TEST_F(NFeW, RegistrationExemptOnlyInUpperCase)
{
    // An empty IE is outside the layout.
    const struct {
        const char* ie;
        const char* escrito;
        // Says whether the text is expected to fit the schema; the rows that end in an empty IE do
        // not.
        DocumentoBase::Leiaute leiaute;
    } casos[] = {
        {"ISENTO", "<IE>ISENTO</IE>", DocumentoBase::Leiaute::Dentro},
        {"isento", "<IE/>", DocumentoBase::Leiaute::Fora},
        {"Isento", "<IE/>", DocumentoBase::Leiaute::Fora},
        {"111.222.333.444", "<IE>111222333444</IE>", DocumentoBase::Leiaute::Dentro},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ie);
        nfe.Emit.IE = QString::fromUtf8(c.ie);
        const QString grupoEmit = Grupo(escreve(c.leiaute), QStringLiteral("emit"));
        EXPECT_TRUE(grupoEmit.contains(QStringLiteral("</enderEmit>") + QString::fromUtf8(c.escrito) + QStringLiteral("<CRT>")))
            << grupoEmit.toStdString();
    }

    // The recipient: ISENTO as it stands, digits otherwise, nothing for an exempt indicator.
    nfe.Dest.indIEDest = inContribuinte;
    nfe.Dest.IE = QStringLiteral("ISENTO");
    // A contributing recipient's IE of the layout is digits only.
    EXPECT_TRUE(Grupo(escreve(DocumentoBase::Leiaute::Fora), QStringLiteral("dest")).contains(QStringLiteral("<indIEDest>1</indIEDest><IE>ISENTO</IE><email>")));
    nfe.Dest.IE = QStringLiteral("77.888.999-0");
    EXPECT_TRUE(Grupo(escreve(), QStringLiteral("dest")).contains(QStringLiteral("<indIEDest>1</indIEDest><IE>778889990</IE><email>")));
    nfe.Dest.indIEDest = inIsento;
    // The registration is still in the model from the step above; the exempt indicator alone keeps
    // it out of the text.
    EXPECT_TRUE(Grupo(escreve(), QStringLiteral("dest")).contains(QStringLiteral("<indIEDest>2</indIEDest><email>")));
}

TEST_F(NFeW, ReferencedDocuments)
{
    // Made by the key generator so that the check digit is right, as a wrong one raises an alert.
    // The last argument is the model, 55 for this NF-e and 57 for the CT-e below.
    const QString chaveNFe = GerarChaveAcesso(35, EncodeDate(2018, 2, 1), DocumentoBase::CNPJEmitente, 1, 5, 1, 11, 55);
    const QString chaveCTe = GerarChaveAcesso(35, EncodeDate(2018, 2, 1), DocumentoBase::CNPJEmitente, 1, 6, 1, 22, 57);
    TNFrefCollectionItem& ambos = nfe.Ide.NFref.Add();
    ambos.refNFe = chaveNFe;
    // A second kind of reference in the same entry: the writer looks at each kind separately and
    // writes both inside one NFref.
    ambos.RefNF.cUF = 35;
    ambos.RefNF.AAMM = QStringLiteral("1802");
    ambos.RefNF.CNPJ = DocumentoBase::CNPJEmitente;
    ambos.RefNF.modelo = 1;
    ambos.RefNF.serie = 1;
    ambos.RefNF.nNF = 55;
    nfe.Ide.NFref.Add();  // nothing referenced
    TNFrefCollectionItem& produtor = nfe.Ide.NFref.Add();
    produtor.RefNFP.cUF = 35;
    produtor.RefNFP.AAMM = QStringLiteral("1802");
    // The eleven digits of a CPF choose the CPF element; the entry above, with fourteen, gets
    // CNPJ.
    produtor.RefNFP.CNPJCPF = DocumentoBase::CPFDestinatario;
    produtor.RefNFP.IE = QStringLiteral("ISENTO");
    produtor.RefNFP.modelo = QStringLiteral("04");
    produtor.RefNFP.nNF = 9;
    nfe.Ide.NFref.Add().refCTe = chaveCTe;
    TNFrefCollectionItem& ecf = nfe.Ide.NFref.Add();
    ecf.RefECF.modelo = ECFModRef2D;
    // The two numbers of the coupon are filled to different widths: "1" becomes 001 here and "123"
    // becomes 000123 on the next line.
    ecf.RefECF.nECF = QStringLiteral("1");
    ecf.RefECF.nCOO = QStringLiteral("123");

    // One NFref holding two references, and an empty one, are outside the layout.
    const QString ide = Grupo(escreve(DocumentoBase::Leiaute::Fora), QStringLiteral("ide"));
    EXPECT_TRUE(ide.endsWith(
        QStringLiteral("<verProc>Korva 1.0</verProc>"
                       "<NFref><refNFe>%1</refNFe><refNF><cUF>35</cUF><AAMM>1802</AAMM><CNPJ>11222333000181</CNPJ>"
                       "<mod>01</mod><serie>1</serie><nNF>55</nNF></refNF></NFref>"
                       "<NFref></NFref>"
                       "<NFref><refNFP><cUF>35</cUF><AAMM>1802</AAMM><CPF>52998224725</CPF><IE>ISENTO</IE><mod>04</mod>"
                       "<serie>0</serie><nNF>9</nNF></refNFP></NFref>"
                       "<NFref><refCTe>%2</refCTe></NFref>"
                       "<NFref><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref></ide>")
            .arg(chaveNFe, chaveCTe)))
        << ide.toStdString();
    // The writer raises no alert for the double entry or the empty one, although the schema would
    // not take them. A text without alerts is thus not always one the layout accepts.
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();

    // Bad contents: each with its alert.
    TNFe n;
    DocumentoBase::PreencheComItem(n);
    TNFrefCollectionItem& ruim = n.Ide.NFref.Add();
    // Adding one to the check digit, with 9 going to 0, gives a digit that always differs from the
    // right one and keeps the key at 44 digits.
    ruim.refNFe = chaveNFe.left(43) + QString::number((chaveNFe.right(1).toInt() + 1) % 10);
    ruim.RefNF.cUF = 99;
    // Two digits of year and two of month: month 13 does not exist.
    ruim.RefNF.AAMM = QStringLiteral("1813");
    ruim.RefNF.CNPJ = DocumentoBase::CNPJEmitente;
    ruim.RefNF.modelo = 4;
    ruim.RefNF.nNF = 1;
    TNFeW escritor(n);
    // All four faults are reported in one write, in the order in which the fields are written; the
    // valid CNPJ between them raises nothing.
    EXPECT_FALSE(DocumentoBase::Escreve(escritor));
    const QString nivel = QStringLiteral("<ide><NFref>");
    EXPECT_EQ(escritor.Gerador.ListaDeAlertas,
              QStringList({alerta(nivel, "B13", "refNFe", QStringLiteral("Chave de acesso das NF-e referenciadas"), ConteudoInvalido),
                           alerta(nivel + QStringLiteral("<refNF>"), "B15", "cUF", QStringLiteral("Código do UF (Unidade da Federação)"),
                                  ConteudoInvalido),
                           alerta(nivel + QStringLiteral("<refNF>"), "B16", "AAMM", QStringLiteral("Ano e Mês"),
                                  QStringLiteral("Periodo inválido")),
                           alerta(nivel + QStringLiteral("<refNF>"), "B18", "mod", QStringLiteral("Modelo"),
                                  QStringLiteral("Modelo de documento inválido"))}));
}

TEST_F(NFeW, CountsBeyondTheLimitsAreWrittenWithOneAlert)
{
    // One more than the limit of 500, and one more than the limit of 10 below. The number changes
    // at each turn, so no two keys are the same.
    for (int i = 0; i < 501; ++i)
        nfe.Ide.NFref.Add().refNFe = GerarChaveAcesso(35, EncodeDate(2018, 2, 1), DocumentoBase::CNPJEmitente, 1, i + 1, 1, 11);
    for (int i = 0; i < 11; ++i)
        nfe.autXML.Add().CNPJCPF = DocumentoBase::CNPJEmitente;
    const QString xml = escreve();
    EXPECT_EQ(xml.count(QStringLiteral("<NFref>")), 501);
    EXPECT_EQ(xml.count(QStringLiteral("<autXML><CNPJ>11222333000181</CNPJ></autXML>")), 11);
    // One alert for each group, however many entries are too many, and nothing is cut from the
    // text. For autXML the level and the description are empty, so the alert begins "TAG:
    // ID:G50/autXML()".
    EXPECT_EQ(alertas(),
              QStringList({alerta(QStringLiteral("<ide>"), "B12a", "NFref", QStringLiteral("Quantidade de Documento Fiscal"),
                                  QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 500")),
                           alerta(QString(), "G50", "autXML", QString(),
                                  QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"))}));

    // Within the limits: no alert.
    nfe.Ide.NFref.Delete(0);
    // Exactly 500 references and 10 downloaders remain, which shows that the limits themselves are
    // allowed.
    nfe.autXML.Delete(0);
    escreve();
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
}

TEST_F(NFeW, SeparateOfficePickUpDeliveryAndDownloaders)
{
    TAvulsa& a = nfe.Avulsa;
    a.CNPJ = QStringLiteral("33000167000101");
    a.xOrgao = QStringLiteral("SEFAZ SP");
    a.matr = QStringLiteral("9876");
    a.xAgente = QStringLiteral("JOSE SOUZA");
    a.fone = QStringLiteral("(11) 2222-1111");
    a.UF = QStringLiteral("SP");
    a.dEmi = EncodeDate(2018, 3, 25);
    a.vDAR = Money::parse(QStringLiteral("12.5"));
    a.repEmi = QStringLiteral("CENTRO");
    TRetirada& r = nfe.Retirada;
    r.CNPJCPF = QStringLiteral("33000167000101");
    r.xLgr = QStringLiteral("RUA DO DEPOSITO");
    // A number of one digit is written with zeros in front, 005, while the "S/N" of the delivery
    // below, which is no number, stays as it is.
    r.nro = QStringLiteral("5");
    r.xBairro = QStringLiteral("BRAS");
    r.cMun = 3550308;
    r.xMun = QStringLiteral("SAO PAULO");
    r.UF = QStringLiteral("SP");
    TEntrega& e = nfe.Entrega;
    e.CNPJCPF = DocumentoBase::CPFDestinatario;
    e.xLgr = QStringLiteral("RUA DA FESTA");
    e.nro = QStringLiteral("S/N");
    e.xBairro = QStringLiteral("LAPA");
    e.cMun = 1234567;  // a wrong check digit, written as stored
    e.xMun = QStringLiteral("RIO DE JANEIRO");
    e.UF = QStringLiteral("RJ");
    nfe.autXML.Add().CNPJCPF = DocumentoBase::CPFDestinatario;

    const QString xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("avulsa")),
              QStringLiteral("<avulsa><CNPJ>33000167000101</CNPJ><xOrgao>SEFAZ SP</xOrgao><matr>9876</matr>"
                             "<xAgente>JOSE SOUZA</xAgente><fone>1122221111</fone><UF>SP</UF><dEmi>2018-03-25</dEmi>"
                             "<vDAR>12.50</vDAR><repEmi>CENTRO</repEmi></avulsa>"));
    EXPECT_TRUE(xml.contains(QStringLiteral("</emit><avulsa>")));
    // The fragment runs from the end of the recipient to the start of the first item, so it also
    // fixes the order: pick-up, delivery, downloaders, items.
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "</dest><retirada><CNPJ>33000167000101</CNPJ><xLgr>RUA DO DEPOSITO</xLgr><nro>005</nro><xBairro>BRAS</xBairro>"
        "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF></retirada>"
        "<entrega><CPF>52998224725</CPF><xLgr>RUA DA FESTA</xLgr><nro>S/N</nro><xBairro>LAPA</xBairro>"
        "<cMun>1234567</cMun><xMun>RIO DE JANEIRO</xMun><UF>RJ</UF></entrega>"
        "<autXML><CPF>52998224725</CPF></autXML><det nItem=\"1\">")))
        << xml.toStdString();
    // The bad municipality is both written and reported. The pick-up's code is valid and raises
    // nothing, so the list has this one alert.
    EXPECT_EQ(alertas(), QStringList({alerta(QStringLiteral("<entrega>"), "G07", "cMun", QStringLiteral("Código do Município"),
                                             ConteudoInvalido)}));
    // The key takes the office's CNPJ.
    EXPECT_EQ(nfe.infNFe.ID.mid(3 + 6, 14), QStringLiteral("33000167000101"));
}

// ==== Supplement, signature, authorised form, indentation

TEST_F(NFeW, QrCodeSupplementInAnNFeAndTheSignatureWhenAllThreeValuesAreSet)
{
    // The ampersand near the end would have to be escaped in plain text. Inside the CDATA section
    // it stands as it is, and the parser must give back the same address.
    const QString qr = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + QString(60, u'1')
                     + QStringLiteral("|2|1|1|ABC&DEF");
    nfe.infNFeSupl.qrCode = qr;
    // The code is not of the layout's form: only how the writer carries it counts here.
    QString xml = escreve(DocumentoBase::Leiaute::Fora);
    EXPECT_TRUE(xml.contains(QStringLiteral("</infNFe><infNFeSupl><qrCode><![CDATA[") + qr
                             + QStringLiteral("]]></qrCode><urlChave/></infNFeSupl></NFe>")))
        << xml.toStdString();
    EXPECT_EQ(Lido(xml, "qrCode"), qr);
    EXPECT_EQ(alertas(),
              QStringList({alerta(QStringLiteral("<infNFeSupl>"), "ZX03", "urlChave",
                                  QStringLiteral("URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"),
                                  NenhumValor)}));

    nfe.infNFeSupl.urlChave = QStringLiteral("www.nfce.fazenda.sp.gov.br/consulta");
    // Only two of the three values are set, the certificate is missing, and so no Signature may be
    // written.
    nfe.signature.DigestValue = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    nfe.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
    xml = escreve(DocumentoBase::Leiaute::Fora);
    EXPECT_TRUE(ok);
    // One value missing: left out without a word.
    EXPECT_FALSE(xml.contains(QStringLiteral("Signature")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<urlChave>www.nfce.fazenda.sp.gov.br/consulta</urlChave></infNFeSupl></NFe>")));

    nfe.signature.X509Certificate = QStringLiteral("Y2VydGlmaWNhZG8=");
    xml = escreve(DocumentoBase::Leiaute::Fora);
    EXPECT_TRUE(ok);
    const QString chave = nfe.infNFe.ID.mid(3);
    // The writer puts the bare key in the model; the Reference in the text adds "#NFe" in front,
    // which makes it point to the Id of infNFe.
    EXPECT_EQ(nfe.signature.URI, chave);
    EXPECT_TRUE(xml.contains(QStringLiteral("</infNFeSupl><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</Signature></NFe>")));
    EXPECT_EQ(Lido(xml, "Reference", "URI"), QStringLiteral("#NFe") + chave);
    EXPECT_EQ(Lido(xml, "X509Certificate"), QStringLiteral("Y2VydGlmaWNhZG8="));

    // Before 4.00 there is no urlChave.
    nfe.infNFe.SetVersao(3.10);
    // At 3.10 the supplement ends right after the code, even though the model still holds an
    // address for urlChave.
    EXPECT_TRUE(escreve(DocumentoBase::Leiaute::Fora).contains(QStringLiteral("]]></qrCode></infNFeSupl>")));
}

TEST_F(NFeW, ProtocolMakesTheAuthorisedFormWithTheIssuersOffset)
{
    const FusoDoSistema manaus("America/Manaus");  // the computer in the issuer's zone
    // In this mode the offset follows the issuer's state, so -04:00 is expected and not the -03:00
    // the fixture set. With the computer in the same zone, the hours of the model are written
    // unchanged.
    TimeZoneConf().SetModoDeteccao(tzPCN);
    nfe.Ide.cUF = 13;  // Amazonas: four hours behind UTC
    TProcNFe& p = nfe.procNFe;
    p.tpAmb = taProducao;
    p.verAplic = QStringLiteral("AM_NFE_PL009_V4");
    p.chNFe = QStringLiteral("13180311222333000181550010000001231123456786");
    p.dhRecbto = EncodeDateTime(2018, 3, 25, 13, 6, 0);
    p.nProt = QStringLiteral("113180000000001");
    p.digVal = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    p.cStat = 100;
    // Holds characters that must be escaped in the text. Reading the element back below must give
    // exactly this message.
    p.xMotivo = QStringLiteral("Autorizado o uso da NF-e <teste> & \"aspas\"");
    const QString xml = escreve();
    // The authorised form wraps the note in nfeProc, and the NFe inside keeps its own namespace
    // declaration.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                              "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe13")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral(
        "</infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>AM_NFE_PL009_V4</verAplic>"
        "<chNFe>13180311222333000181550010000001231123456786</chNFe><dhRecbto>2018-03-25T13:06:00-04:00</dhRecbto>"
        "<nProt>113180000000001</nProt><digVal>2jmj7l5rSw0yVb/vlWAYkK/YBwk=</digVal><cStat>100</cStat>"
        "<xMotivo>Autorizado o uso da NF-e &lt;teste&gt; &amp; &quot;aspas&quot;</xMotivo></infProt></protNFe></nfeProc>")))
        << xml.toStdString();
    EXPECT_EQ(Lido(xml, "xMotivo"), p.xMotivo);
    EXPECT_EQ(Lido(xml, "dhEmi"), QStringLiteral("2018-03-25T13:05:09-04:00"));

    // Before 3.10 the moment has no offset.
    nfe.infNFe.SetVersao(3.00);
    EXPECT_EQ(Lido(escreve(), "dhRecbto"), QStringLiteral("2018-03-25T13:06:00"));
}

TEST_F(NFeW, IndentationOffGivesOneLine)
{
    nfe.InfAdic.infCpl = QStringLiteral("Festa infantil");
    // The protocol adds the outer nfeProc and protNFe elements, so the indentation is tried on the
    // deepest form of the document.
    nfe.procNFe.tpAmb = taProducao;
    nfe.procNFe.verAplic = QStringLiteral("SP_NFE_PL009_V4");
    nfe.procNFe.chNFe = QStringLiteral("35180311222333000181550010000001231123456787");
    nfe.procNFe.dhRecbto = EncodeDateTime(2018, 3, 25, 13, 6, 0);
    nfe.procNFe.nProt = QStringLiteral("135180000000001");
    nfe.procNFe.cStat = 100;
    nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    w.Gerador.Opcoes.IdentarXML = false;
    const QString linha = escreve();
    // Both characters are looked for, since a line end written as a lone carriage return would
    // escape the first check.
    EXPECT_FALSE(linha.contains(u'\n'));
    EXPECT_FALSE(linha.contains(u'\r'));

    w.Gerador.Opcoes.IdentarXML = true;
    const QString identado = escreve();
    EXPECT_GT(identado.count(QStringLiteral("\r\n")), 40);
    // Six spaces, because infNFe stands inside both nfeProc and NFe here. Without the protocol it
    // would be one level further out.
    EXPECT_TRUE(identado.contains(QStringLiteral("\r\n      <infNFe versao=\"4.00\"")));
    EXPECT_EQ(Lido(identado, "infCpl"), QStringLiteral("Festa infantil"));
    // Writing again gives the same text: the builder's level starts from zero each time.
    EXPECT_EQ(escreve(), identado);
}

// ==== Additional information, export, purchase, sugar cane

TEST_F(NFeW, AdditionalInformation)
{
    // The line break, two characters in the model, becomes one semicolon: the text of the element
    // has to stay on one line.
    nfe.InfAdic.infCpl = QStringLiteral("Linha um\r\nLinha dois");
    QString xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("infAdic")), QStringLiteral("<infAdic><infCpl>Linha um;Linha dois</infCpl></infAdic>"));
    EXPECT_TRUE(xml.contains(QStringLiteral("</pag><infAdic><infCpl>Linha um;Linha dois</infCpl></infAdic></infNFe></NFe>")));

    // The taxpayer's observations: the attribute as held, the checks on the trimmed field.
    nfe.InfAdic.infCpl.clear();
    nfe.InfAdic.infAdFisco = QStringLiteral("Lei 123");
    // Three edge cases: 21 letters, one more than the 20 allowed; an empty name; and a name with
    // spaces in front, which is good once trimmed.
    const QStringList campos = {QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"), QString(), QStringLiteral("  Campo")};
    for (const QString& c : campos) {
        TobsContCollectionItem& o = nfe.InfAdic.obsCont.Add();
        o.xCampo = c;
        o.xTexto = QStringLiteral("texto");
    }
    TobsFiscoCollectionItem& f = nfe.InfAdic.obsFisco.Add();
    // The same name as the third entry above, with another result: the tax authority's field is
    // written trimmed, the taxpayer's with its spaces.
    f.xCampo = QStringLiteral("  Campo");
    f.xTexto = QStringLiteral("fisco");
    TprocRefCollectionItem& p = nfe.InfAdic.procRef.Add();
    p.nProc = QStringLiteral("PROC-1");
    p.indProc = ipJusticaFederal;
    xml = escreve();
    EXPECT_EQ(Grupo(xml, QStringLiteral("infAdic")),
              QStringLiteral("<infAdic><infAdFisco>Lei 123</infAdFisco>"
                             "<obsCont xCampo=\"ABCDEFGHIJKLMNOPQRSTU\"><xTexto>texto</xTexto></obsCont>"
                             "<obsCont xCampo=\"\"><xTexto>texto</xTexto></obsCont>"
                             "<obsCont xCampo=\"  Campo\"><xTexto>texto</xTexto></obsCont>"
                             "<obsFisco xCampo=\"Campo\"><xTexto>fisco</xTexto></obsFisco>"
                             "<procRef><nProc>PROC-1</nProc><indProc>1</indProc></procRef></infAdic>"));
    const QString nivel = QStringLiteral("<infAdic>");
    const QString desc = QStringLiteral("Identificação do Campo");
    // Two alerts for three entries: the third passes because the check looks at the trimmed name.
    // The faulty entries are written all the same.
    EXPECT_EQ(alertas(), QStringList({alerta(nivel, "Z05", "xCampo", desc, QStringLiteral("Tamanho maior que o máximo permitido")),
                                      alerta(nivel, "Z05", "xCampo", desc, NenhumValor)}));
    EXPECT_EQ(Lido(xml, "obsCont", "xCampo"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
}

TEST_F(NFeW, ObservationFieldNamesAreEscaped)
{
    TobsContCollectionItem& o = nfe.InfAdic.obsCont.Add();
    o.xCampo = QStringLiteral("Ped \"A\" <1> & 'b'");
    o.xTexto = QStringLiteral("x");
    TobsFiscoCollectionItem& f = nfe.InfAdic.obsFisco.Add();
    // Spaces at both ends as well as special characters: the name is trimmed and then escaped, and
    // reads back as "R&D <fisco>".
    f.xCampo = QStringLiteral(" R&D <fisco> ");
    f.xTexto = QStringLiteral("y");
    const QString xml = escreve();
    // The name goes into an attribute in double quotes, so an unescaped quote would end it early.
    // The apostrophe is written as the numeric form &#39;.
    EXPECT_TRUE(xml.contains(QStringLiteral("<obsCont xCampo=\"Ped &quot;A&quot; &lt;1&gt; &amp; &#39;b&#39;\">")));
    EXPECT_EQ(Lido(xml, "obsCont", "xCampo"), o.xCampo);
    EXPECT_EQ(Lido(xml, "obsFisco", "xCampo"), QStringLiteral("R&D <fisco>"));
}

TEST_F(NFeW, ElevenTaxAuthorityObservations)
{
    for (int i = 1; i <= 11; ++i) {
        TobsFiscoCollectionItem& f = nfe.InfAdic.obsFisco.Add();
        f.xCampo = QStringLiteral("C%1").arg(i);
        f.xTexto = QStringLiteral("T%1").arg(i);
    }
    const QString xml = escreve();
    EXPECT_EQ(xml.count(QStringLiteral("<obsFisco xCampo=")), 11);
    // The eleventh entry stands last in the group, so going over the limit of ten drops nothing.
    EXPECT_TRUE(xml.contains(QStringLiteral("<obsFisco xCampo=\"C11\"><xTexto>T11</xTexto></obsFisco></infAdic>")));
    EXPECT_EQ(alertas(), QStringList({alerta(QStringLiteral("<infAdic>"), "Z07", "obsFisco",
                                             QStringLiteral("Observações de interesse do fisco"),
                                             QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"))}));
}

TEST_F(NFeW, ExportByVersion)
{
    TExporta& e = nfe.exporta;
    e.UFembarq = QStringLiteral("SP");
    e.xLocEmbarq = QStringLiteral("SANTOS");
    // The two fields set so far belong to the layouts before 3.10; at 4.00 they do not bring the
    // group into being.
    EXPECT_EQ(Grupo(escreve(), QStringLiteral("exporta")), QString());

    e.UFSaidaPais = QStringLiteral("SP");
    e.xLocExporta = QStringLiteral("PORTO DE SANTOS");
    e.xLocDespacho = QStringLiteral("RECINTO 1");
    EXPECT_EQ(Grupo(escreve(), QStringLiteral("exporta")),
              QStringLiteral("<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>PORTO DE SANTOS</xLocExporta>"
                             "<xLocDespacho>RECINTO 1</xLocDespacho></exporta>"));
    EXPECT_TRUE(ok);

    // All five fields are filled by now, and the version alone decides which are written: here the
    // two boarding fields, at 4.00 the other three.
    nfe.infNFe.SetVersao(3.00);
    EXPECT_EQ(Grupo(escreve(), QStringLiteral("exporta")),
              QStringLiteral("<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>SANTOS</xLocEmbarq></exporta>"));

    e.UFembarq = QStringLiteral("XX");
    escreve();
    EXPECT_TRUE(alertas().contains(alerta(QStringLiteral("<exporta>"), "ZA02", "UFEmbarq",
                                          QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos"), ConteudoInvalido)))
        << alertas().join(u'\n').toStdString();
}

// The goods leave the country through a Brazilian state: "EX", the abroad code of the
// state lists, is no place of boarding, and the schema refuses it.
TEST_F(NFeW, ExportBoardingStateAbroadIsRefused)
{
    TExporta& e = nfe.exporta;
    e.UFSaidaPais = QStringLiteral("EX");
    e.xLocExporta = QStringLiteral("PORTO DE SANTOS");
    escreve(DocumentoBase::Leiaute::Fora);
    EXPECT_TRUE(alertas().contains(alerta(QStringLiteral("<exporta>"), "ZA02", "UFSaidaPais",
                                          QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos"), ConteudoInvalido)))
        << alertas().join(u'\n').toStdString();

    // The older layout checks another field, UFembarq, against the same rule. The id and the
    // description of the alert stay the same and only the tag differs.
    nfe.infNFe.SetVersao(3.00);
    e.UFembarq = QStringLiteral("EX");
    e.xLocEmbarq = QStringLiteral("SANTOS");
    escreve();
    EXPECT_TRUE(alertas().contains(alerta(QStringLiteral("<exporta>"), "ZA02", "UFEmbarq",
                                          QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos"), ConteudoInvalido)))
        << alertas().join(u'\n').toStdString();
}

TEST_F(NFeW, PurchaseAndSugarCane)
{
    nfe.compra.xPed = QStringLiteral("PED-1");
    nfe.cana.safra = QStringLiteral("2017/2018");
    // Sugar cane without its reference month is outside the layout.
    QString xml = escreve(DocumentoBase::Leiaute::Fora);
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
    EXPECT_EQ(Grupo(xml, QStringLiteral("compra")), QStringLiteral("<compra><xPed>PED-1</xPed></compra>"));
    // The harvest alone brings the whole group with it. Quantities are written with ten decimals
    // and amounts with two, even when they are zero.
    EXPECT_EQ(Grupo(xml, QStringLiteral("cana")),
              QStringLiteral("<cana><safra>2017/2018</safra><qTotMes>0.0000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt>"
                             "<qTotGer>0.0000000000</qTotGer><vFor>0.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>"));
    // mid(6) skips the six characters of "<cana>", which the literal before it already has.
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</compra><cana>")
                             + Grupo(xml, QStringLiteral("cana")).mid(6) + QStringLiteral("</infNFe></NFe>")));

    // Daily supplies and deductions in their places.
    TCana& c = nfe.cana;
    c.ref = QStringLiteral("03/2018");
    TForDiaCollectionItem& d = c.fordia.Add();
    d.dia = 5;
    d.qtde = Money::parse(QStringLiteral("12.5"));
    c.qTotMes = 12.5;
    TDeducCollectionItem& de = c.deduc.Add();
    de.xDed = QStringLiteral("TAXA");
    de.vDed = Money::parse(QStringLiteral("1.25"));
    c.vFor = Money::parse(QStringLiteral("100"));
    xml = escreve();
    // The supplies stand before the monthly total and the deductions after the quantities. The
    // totals are written as the model holds them: vTotDed stays 0.00 although there is a deduction
    // of 1.25.
    EXPECT_EQ(Grupo(xml, QStringLiteral("cana")),
              QStringLiteral("<cana><safra>2017/2018</safra><ref>03/2018</ref>"
                             "<forDia dia=\"5\"><qtde>12.5000000000</qtde></forDia>"
                             "<qTotMes>12.5000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt><qTotGer>0.0000000000</qTotGer>"
                             "<deduc><xDed>TAXA</xDed><vDed>1.25</vDed></deduc>"
                             "<vFor>100.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>"));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
}

// ==== Municipalities

class NFeWMunicipios : public NFeW {
protected:
    void SetUp() override
    {
        // The base fixture must be set up first, as it fills the model and the time zone.
        // Adjustment is left switched off, so a test can see the text with and without it.
        NFeW::SetUp();
        // A failed ASSERT here keeps the test body from running, so no test works with a folder
        // that does not exist.
        ASSERT_TRUE(pasta.isValid());
        // São Paulo's file with accents, in the Windows code page as the reference files come.
        WriteCp1252Lines(pasta.filePath(QStringLiteral("MunIBGE-UF35.txt")),
                         {QStringLiteral("3509502 Campinas"), QStringLiteral("3550308 São Paulo"),
                          QStringLiteral("3548708 São Bernardo do Campo")});
        w.Opcoes.PathArquivoMunicipios = pasta.path();
    }
    // Removed with its file when the fixture is destroyed, so each test gets a folder of its own.
    QTemporaryDir pasta;
};

TEST_F(NFeWMunicipios, NormalisationFillsACodeAndAName)
{
    // A code from the name typed without accents; a name from the code.
    nfe.Emit.EnderEmit.cMun = 0;
    // Must match "São Paulo" in the file, so the search takes no account of accents or of upper
    // and lower case.
    nfe.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    nfe.Dest.EnderDest.cMun = 3509502;
    nfe.Dest.EnderDest.xMun.clear();
    nfe.Dest.EnderDest.UF = QStringLiteral("SP");

    // Off: the stored values, with their alerts.
    QString xml = escreve();
    EXPECT_TRUE(Grupo(xml, QStringLiteral("enderEmit")).contains(QStringLiteral("<cMun>0</cMun><xMun>SAO PAULO</xMun>")));
    EXPECT_TRUE(Grupo(xml, QStringLiteral("enderDest")).contains(QStringLiteral("<cMun>3509502</cMun><xMun/>")));
    EXPECT_TRUE(alertas().contains(alerta(QStringLiteral("<emit><enderEmit>"), "C10", "cMun", QStringLiteral("Código do Município"),
                                          ConteudoInvalido)))
        << alertas().join(u'\n').toStdString();

    w.Opcoes.NormatizarMunicipios = true;
    xml = escreve();
    // Only what is missing is filled in: the code comes from the file and the name stays as it was
    // typed. For the recipient it is the other way round.
    EXPECT_TRUE(Grupo(xml, QStringLiteral("enderEmit")).contains(QStringLiteral("<cMun>3550308</cMun><xMun>SAO PAULO</xMun>")));
    EXPECT_TRUE(Grupo(xml, QStringLiteral("enderDest")).contains(QStringLiteral("<cMun>3509502</cMun><xMun>Campinas</xMun>")));
    EXPECT_TRUE(ok) << alertas().join(u'\n').toStdString();
    // The model keeps what it held.
    EXPECT_EQ(nfe.Emit.EnderEmit.cMun, 0);

    // The pick-up place is adjusted too, with the issuer's country.
    nfe.Retirada.xLgr = QStringLiteral("RUA A");
    nfe.Retirada.nro = QStringLiteral("1");
    nfe.Retirada.xBairro = QStringLiteral("BOSQUE");
    // Only the beginning of "São Bernardo do Campo", and in lower case: it still finds 3548708.
    // The name is written as typed, with its accent folded.
    nfe.Retirada.xMun = QStringLiteral("são bernardo");
    nfe.Retirada.UF = QStringLiteral("SP");
    EXPECT_TRUE(Grupo(escreve(), QStringLiteral("retirada")).contains(QStringLiteral("<cMun>3548708</cMun><xMun>sao bernardo</xMun>")));

    // An address abroad is not looked up; a name not in the file leaves 0.
    nfe.Dest.EnderDest.cPais = 1600;
    // The file has no such name. The issuer's code is still 0 in the model, as the earlier writes
    // did not store what they found, so it is looked up again.
    nfe.Emit.EnderEmit.xMun = QStringLiteral("ITU");
    xml = escreve();
    EXPECT_TRUE(Grupo(xml, QStringLiteral("enderDest")).contains(QStringLiteral("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>")));
    EXPECT_TRUE(Grupo(xml, QStringLiteral("enderEmit")).contains(QStringLiteral("<cMun>0</cMun><xMun>ITU</xMun>")));
}

TEST_F(NFeWMunicipios, AdjustmentRules)
{
    w.Opcoes.NormatizarMunicipios = true;
    const struct {
        // The first four values go into the call and the last three are expected back. In the last
        // row country 0 counts as abroad, since it is not 1058, and even empty fields give
        // EXTERIOR and EX.
        int cPais, cMun;
        const char *xMun, *UF;
        int rMun;
        const char *rNome, *rUF;
    } casos[] = {
        {1058, 0, "Campinas", "SP", 3509502, "Campinas", "SP"},
        {1058, 3550308, "", "SP", 3550308, "São Paulo", "SP"},
        {1058, 3550308, "OUTRO NOME", "SP", 3550308, "OUTRO NOME", "SP"},  // both filled: kept
        {1058, 0, "", "SP", 0, "", "SP"},                                  // nothing to look up by
        {1058, 0, "Campinas", "RJ", 0, "Campinas", "RJ"},                  // no file for the state
        {1058, 0, "EXTERIOR", "EX", 0, "EXTERIOR", "EX"},
        {1600, 3550308, "SAO PAULO", "SP", 9999999, "EXTERIOR", "EX"},
        {0, 0, "", "", 9999999, "EXTERIOR", "EX"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.cPais).arg(c.cMun).arg(QString::fromUtf8(c.xMun)).toStdString());
        // Called directly, without a write, so "São Paulo" comes back with its accent. The leading
        // :: is needed because the fixture has the same name as the global scope.
        const ::NFeW::TMunicipioUF r = w.NormalizarMunicipioUF(c.cPais, c.cMun, QString::fromUtf8(c.xMun), QString::fromUtf8(c.UF));
        EXPECT_EQ(r.cMun, c.rMun);
        EXPECT_EQ(r.xMun, QString::fromUtf8(c.rNome));
        EXPECT_EQ(r.UF, QString::fromUtf8(c.rUF));
    }
}

TEST_F(NFeW, WriterOptionsAtCreation)
{
    EXPECT_TRUE(w.Opcoes.AjustarTagNro());
    EXPECT_TRUE(w.Opcoes.GerarTagIPIparaNaoTributado());
    EXPECT_FALSE(w.Opcoes.GerarTXTSimultaneamente);
    EXPECT_FALSE(w.Opcoes.NormatizarMunicipios);
    EXPECT_EQ(w.Opcoes.GerarTagAssinatura(), taSomenteSeAssinada);
    EXPECT_TRUE(w.Opcoes.PathArquivoMunicipios.isEmpty());
    EXPECT_FALSE(w.Opcoes.ValidarInscricoes());
    EXPECT_FALSE(w.Opcoes.ValidarListaServicos());
    EXPECT_TRUE(w.Opcoes.CamposFatObrigatorios);
    EXPECT_EQ(w.Gerador.IgnorarTagNivel, QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|"));
    // The writer refers to the caller's model and holds no copy, which is why the tests can change
    // nfe after w has been made.
    EXPECT_EQ(&w.NFe, &nfe);

    // Asking for the TXT at the same time leaves the XML as it was and fills the TXT.
    const QString xml = escreve();
    EXPECT_TRUE(w.Gerador.ArquivoFormatoTXT.isEmpty());
    w.Opcoes.GerarTXTSimultaneamente = true;
    // The same writer is used again with only this option changed, so a difference in the XML
    // could come from nothing else.
    EXPECT_EQ(escreve(), xml);
    EXPECT_TRUE(w.Gerador.ArquivoFormatoTXT.startsWith(QStringLiteral("NOTA FISCAL|1\r\nA|4.00|NFe")));
}

}  // namespace test_nfew
