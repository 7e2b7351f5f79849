// The NF-e component: status-code classifiers, layouts and schemas, the web-service look-ups
// with its settings, the NFC-e QR code (each hash recomputed here), the contingency key, the
// DANFE link and e-mail.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "nfe/model/Auxiliar.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "tests/nfe/transmission/ApoioTeste.h"
#include "tests/support/FusoDoSistema.h"

namespace test_nfe_componente {

using ApoioTeste::Mensagem;

// Recomputes the hash the QR code should end with, as upper-case hexadecimal, from the plain text
// each test builds itself. The text goes through Latin-1, which fits here because the parameters
// and the security code are plain ASCII.
QString Sha1(const QString& texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Sha1).toHex().toUpper());
}

TEST(NFe, StatusCodeClassifiers)
{
    // Confirmed and cancelled exclude each other: a code in this list must pass the confirmed and
    // processed checks and fail the cancelled one.
    for (int c : {100, 110, 150, 301, 302, 303}) {
        EXPECT_TRUE(REVAzAZa::CstatConfirmada(c)) << c;
        EXPECT_TRUE(REVAzAZa::CstatProcessado(c)) << c;
        EXPECT_FALSE(REVAzAZa::CstatCancelada(c)) << c;
    }
    for (int c : {101, 151, 155}) {
        EXPECT_TRUE(REVAzAZa::CstatCancelada(c)) << c;
        EXPECT_FALSE(REVAzAZa::CstatConfirmada(c)) << c;
    }
    // Codes outside both groups, 0 included, must fail both checks, so a caller can't take "not
    // cancelled" to mean "confirmed".
    for (int c : {0, 103, 104, 135, 204, 539}) {
        EXPECT_FALSE(REVAzAZa::CstatConfirmada(c)) << c;
        EXPECT_FALSE(REVAzAZa::CstatCancelada(c)) << c;
    }
}

TEST(NFe, EhAutorizacaoAndTheQrCodeVersion)
{
    // The NFC-e exception needs three conditions at once: version 3.10, model NFC-e and state 13.
    // Changing one of them (state 35, model NF-e or version 4.00) turns the answer to true, while
    // versions 2.00 and 3.00 give false.
    struct {
        TfisVersaoDF v;
        TfisModeloDF m;
        int uf;
        bool esperado;
    } casos[] = {
        {ve310, moNFCe, 13, false}, {ve310, moNFCe, 35, true}, {ve310, moNFe, 13, true}, {ve400, moNFCe, 13, true},
        {ve300, moNFe, 35, false},  {ve200, moNFCe, 35, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(REVAzAZa::EhAutorizacao(c.v, c.m, c.uf), c.esperado) << c.v << " " << c.m << " " << c.uf;

    // The layout version limits the QR code version. With 4.00 the lowest setting is raised to
    // veqr100 and veqr200 stays as it is; with 3.10 or 2.00 the result is veqr000 whatever was
    // asked for.
    EXPECT_EQ(REVAzAZa::AjustarVersaoQRCode(veqr000, ve400), veqr100);
    EXPECT_EQ(REVAzAZa::AjustarVersaoQRCode(veqr200, ve400), veqr200);
    EXPECT_EQ(REVAzAZa::AjustarVersaoQRCode(veqr200, ve310), veqr000);
    EXPECT_EQ(REVAzAZa::AjustarVersaoQRCode(veqr100, ve200), veqr000);
}

TEST(NFe, IdentificaSchema)
{
    // The blanks around the event type are deliberate: the type must still be recognised when the
    // XML pads the element's text.
    auto evento = [](const QString& tipo) {
        return QStringLiteral("<envEvento><evento><infEvento Id=\"x\"><tpEvento> %1 </tpEvento></infEvento></evento></envEvento>").arg(tipo);
    };
    struct {
        QString xml;
        TSchemaNFe esperado;
    } casos[] = {
        {QStringLiteral("<NFe><infNFe Id=\"NFe1\"/></NFe>"), schNfe},
        {QStringLiteral("<cancNFe><infCanc/></cancNFe>"), schcancNFe},
        {QStringLiteral("<inutNFe><infInut/></inutNFe>"), schInutNFe},
        {evento(QStringLiteral("110111")), schEnvEventoCancNFe},
        {evento(QStringLiteral("210200")), schEnvConfRecebto},
        {evento(QStringLiteral("210240")), schEnvConfRecebto},
        {evento(QStringLiteral("110140")), schEnvEPEC},
        {evento(QStringLiteral("110110")), schEnvCCe},
        {evento(QStringLiteral("110112")), schEnvCCe},
        {QStringLiteral("<consStatServ/>"), schNfe},
    };
    // The last case holds none of the known root elements and still expects schNfe, so that value
    // is also the answer for unrecognised XML and doesn't prove that a note was found.
    for (const auto& c : casos)
        EXPECT_EQ(REVAzAZa::IdentificaSchema(c.xml), c.esperado) << c.xml.toStdString();
}

// A section name joins model, state or contingency service, and environment, as in NFe_SP_H.
// Service keys carry the layout version, while the QR code and consultation keys come plain or
// with _2.00. The Paraná address already holds a question mark, so the builder must go on with an
// ampersand there.
const QStringList Parametros = {
    QStringLiteral("[NFe_SP_H]"),
    QStringLiteral("NfeStatusServico_4.00=https://sp-h/status4"),
    QStringLiteral("NfeStatusServico_3.10=https://sp-h/status3"),
    QStringLiteral("[NFe_SVC-AN_H]"),
    QStringLiteral("NfeStatusServico_4.00=https://svcan/status4"),
    QStringLiteral("[NFCe_SP_H]"),
    QStringLiteral("NfeStatusServico_4.00=https://nfce-sp-h/status4"),
    QStringLiteral("URL-QRCode=https://sp-h/qrcode"),
    QStringLiteral("URL-QRCode_2.00=https://sp-h/qrcode2?p="),
    QStringLiteral("URL-ConsultaNFCe=https://sp-h/consulta"),
    QStringLiteral("URL-ConsultaNFCe_2.00=https://sp-h/consulta2"),
    QStringLiteral("[NFCe_PR_H]"),
    QStringLiteral("URL-QRCode=https://pr-h/qrcode?x=1"),
    QStringLiteral("[NFCe_MG_H]"),
    QStringLiteral("URL-QRCode=https://mg-h/qrcode"),
};

// Gives each test a fresh component set to the test environment, layout 4.00 and a known security
// code. The tests then change only the setting they are about, and none of those changes reaches
// another test.
class Componente : public ::testing::Test {
protected:
    void SetUp() override
    {
        nfe.Configuracoes().WebServices().Params = Parametros;
        nfe.Configuracoes().WebServices().Ambiente = taHomologacao;
        nfe.Configuracoes().Geral().VersaoDF = ve400;
        nfe.Configuracoes().Geral().SetCSC(QStringLiteral("ABCDEF123456"));
        // The identifier is kept as "1" because the two QR code versions write it differently:
        // version 2.00 uses 1, version 1.00 pads it to 000001.
        nfe.Configuracoes().Geral().SetIdCSC(QStringLiteral("1"));
        // Opening for writing is enough to create the schema file. Nothing is written to it, so
        // only its name and presence can matter to these tests.
        QFile f(esquemas.path() + QStringLiteral("/consStatServ_v4.00.xsd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        nfe.Configuracoes().Arquivos().SetPathSchemas(esquemas.path());
    }
    // Declared before the component so that it is destroyed after it; the schema folder therefore
    // exists for the component's whole life.
    QTemporaryDir esquemas;
    REVAzAZa nfe;
};

TEST_F(Componente, LooksUpItsServicesWithItsModelStateAndContingency)
{
    // The version goes in as 0 and must come back as 4.00, which shows that the look-up fills it
    // in. The variables are reused below, but each step expects a different address, so a value
    // left from the previous call can't pass.
    double versao = 0;
    QString url, servico, acao;
    nfe.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
    EXPECT_EQ(url, QStringLiteral("https://sp-h/status4"));
    EXPECT_DOUBLE_EQ(versao, 4.00);
    EXPECT_EQ(nfe.LerVersaoDeParams(LayNfeStatusServico), QStringLiteral("4.00"));

    nfe.Configuracoes().Geral().FormaEmissao = teSVCAN;
    nfe.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
    EXPECT_EQ(url, QStringLiteral("https://svcan/status4"));

    // Normal emission has to be restored before the model changes, because the parameters hold no
    // NFC-e section for the contingency service.
    nfe.Configuracoes().Geral().FormaEmissao = teNormal;
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    EXPECT_EQ(nfe.GetNomeModeloDFe(), QStringLiteral("NFCe"));
    nfe.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
    EXPECT_EQ(url, QStringLiteral("https://nfce-sp-h/status4"));

    // Layout 3.10 reads the plain consultation key. With QR code version 2.00 and layout 4.00 the
    // look-up moves to the key ending in _2.00.
    EXPECT_EQ(nfe.GetURLConsultaNFCe(35, taHomologacao, 3.10), QStringLiteral("https://sp-h/consulta"));
    nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
    EXPECT_EQ(nfe.GetURLConsultaNFCe(35, taHomologacao, 4.00), QStringLiteral("https://sp-h/consulta2"));
}

TEST_F(Componente, QrCodeVersion200)
{
    nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
    const QString chave = QStringLiteral("35240312345678000195650010000000011123456780");
    const QString qr = nfe.GetURLQRCode(35, taHomologacao, chave, QString(), TDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 0))),
                                        Money(10), Money(1), QStringLiteral("abc="), 4.00);
    // For an online note the parameters are the key, the QR version 2 and the environment 2. The
    // date, totals and digest passed above must leave no trace in them.
    const QString params = chave + QStringLiteral("|2|2|");
    // The fixed hash checks the helper as well as the component. In the hashed text the identifier
    // and the security code follow each other with no bar between them, whereas the address puts a
    // bar between the identifier and the hash.
    EXPECT_EQ(Sha1(params + QStringLiteral("1ABCDEF123456")), QStringLiteral("5FBD60EF6F030178FDB7E2FF92A52F1B07F70403"));
    EXPECT_EQ(qr, QStringLiteral("https://sp-h/qrcode2?p=") + params + QStringLiteral("1|5FBD60EF6F030178FDB7E2FF92A52F1B07F70403"));
    EXPECT_TRUE(qr.endsWith(QStringLiteral("|2|2|1|5FBD60EF6F030178FDB7E2FF92A52F1B07F70403")));

    // Offline emission (digit 35 is 9): day, total and the digest in hexadecimal join in.
    QString offline = chave;
    // Index 34 is the 35th digit, counting from zero. The key's last digit isn't recalculated
    // after the change, so the builder has to take the key as given.
    offline[34] = QLatin1Char('9');
    const QString qrOff = nfe.GetURLQRCode(35, taHomologacao, offline, QString(), TDateTime(QDateTime(QDate(2024, 3, 7), QTime(10, 0))),
                                           Money::parse(QStringLiteral("12.5")), Money(0), QStringLiteral("AB"), 4.00);
    // The day is padded to 07, the total 12.5 is written as 12.50, and the digest AB becomes 4142,
    // the hexadecimal of its two bytes.
    const QString p2 = offline + QStringLiteral("|2|2|07|12.50|4142|");
    EXPECT_EQ(qrOff, QStringLiteral("https://sp-h/qrcode2?p=") + p2 + QStringLiteral("1|") + Sha1(p2 + QStringLiteral("1ABCDEF123456")));
}

// On a computer in another zone the offline QR code carries the day of issue the note's XML
// carries, the issuer state's day: 01:30 in UTC on 8 March is 22:30 on 7 March in São Paulo.
TEST_F(Componente, TheOfflineQrCodeTakesTheIssuersDayOfIssue)
{
    // The zone must be set before the date is built, because QDateTime reads a date and time
    // without a zone as the computer's local time.
    const FusoDoSistema utc("UTC");
    nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
    QString offline = QStringLiteral("35240312345678000195650010000000011123456780");
    offline[34] = QLatin1Char('9');
    const TDateTime emissao(QDateTime(QDate(2024, 3, 8), QTime(1, 30)));
    // Ties the expected day to the function that writes the XML date. If this failed, the QR code
    // comparison below would say nothing about the two agreeing.
    ASSERT_TRUE(DataHoraXMLDaUF(QStringLiteral("SP"), emissao).startsWith(QStringLiteral("2024-03-07T22:30:00")));
    const QString qr = nfe.GetURLQRCode(35, taHomologacao, offline, QString(), emissao, Money::parse(QStringLiteral("12.5")),
                                        Money(0), QStringLiteral("AB"), 4.00);
    const QString p = offline + QStringLiteral("|2|2|07|12.50|4142|");
    EXPECT_EQ(qr, QStringLiteral("https://sp-h/qrcode2?p=") + p + QStringLiteral("1|") + Sha1(p + QStringLiteral("1ABCDEF123456")));
    // A note read from its XML keeps the moment's digits with the offset it came with.
    const QString lida = nfe.GetURLQRCode(35, taHomologacao, offline, QString(), emissao, Money::parse(QStringLiteral("12.5")),
                                          Money(0), QStringLiteral("AB"), 4.00, QStringLiteral("-03:00"));
    // With the offset given, 01:30 on the 8th isn't converted, so the day is 08 instead of 07. The
    // hash covers the day, so it changes too.
    const QString p2 = offline + QStringLiteral("|2|2|08|12.50|4142|");
    EXPECT_EQ(lida, QStringLiteral("https://sp-h/qrcode2?p=") + p2 + QStringLiteral("1|") + Sha1(p2 + QStringLiteral("1ABCDEF123456")));
}

TEST_F(Componente, QrCodeVersion100)
{
    // The expected date below joins the local digits to the state's offset without converting
    // them. That is right only while the computer's zone matches the issuer's.
    const FusoDoSistema saoPaulo("America/Sao_Paulo");  // the computer in the issuers' zone
    const QString chave = QStringLiteral("35240312345678000195650010000000011123456780");
    const TDateTime emissao(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
    struct Caso {
        int cUF;
        QString uf;
        QString dest;
        QString base;
    } casos[] = {
        {35, QStringLiteral("SP"), QString(), QStringLiteral("https://sp-h/qrcode?")},
        {41, QStringLiteral("PR"), QStringLiteral(" 12345678909 "), QStringLiteral("https://pr-h/qrcode?x=1&")},
        {31, QStringLiteral("MG"), QString(), QStringLiteral("https://mg-h/qrcode?")},
    };
    for (const Caso& c : casos) {
        const QString qr = nfe.GetURLQRCode(c.cUF, taHomologacao, chave, c.dest, emissao, Money::parse(QStringLiteral("1234.5")),
                                            Money::parse(QStringLiteral("18.25")), QStringLiteral("dig+/="), 4.00);
        // The date and digest travel as hexadecimal of their text, so each hyphen in the date
        // becomes 2D. Such letters are what make the upper or lower case visible further down.
        QString dh = QString::fromLatin1((FormatarDataHoraXML(emissao) + FusoHorarioUF(c.uf, emissao)).toLatin1().toHex().toUpper());
        QString dig = QString::fromLatin1(QByteArray("dig+/=").toHex().toUpper());
        const bool minusculas = c.cUF == 35 || c.cUF == 41;
        // São Paulo and Paraná expect lower-case hexadecimal. The case must be settled before the
        // hash is taken, because the hash covers these very characters.
        if (minusculas) {
            dh = dh.toLower();
            dig = dig.toLower();
        }
        QString params = QStringLiteral("chNFe=") + chave + QStringLiteral("&nVersao=100&tpAmb=2");
        // The recipient is trimmed and its parameter left out altogether when blank. An empty
        // cDest would change the hashed text.
        if (!c.dest.trimmed().isEmpty())
            params += QStringLiteral("&cDest=") + c.dest.trimmed();
        params += QStringLiteral("&dhEmi=") + dh + QStringLiteral("&vNF=1234.50&vICMS=18.25&digVal=") + dig + QStringLiteral("&cIdToken=");
        // The hash covers the parameters in this exact order, then the padded identifier and the
        // security code. The cHashQRCode label itself is not part of the hashed text.
        EXPECT_EQ(qr, c.base + params + QStringLiteral("000001&cHashQRCode=") + Sha1(params + QStringLiteral("000001ABCDEF123456")))
            << c.uf.toStdString();
        EXPECT_EQ(qr.contains(QStringLiteral("&cDest=")), !c.dest.trimmed().isEmpty());
        EXPECT_EQ(qr.contains(dh.toLower()), minusculas);
    }
}

TEST_F(Componente, NoQrCodeWithoutTheSecurityCode)
{
    nfe.Configuracoes().Geral().SetCSC(QString());
    const QString chave = QStringLiteral("35240312345678000195650010000000011123456780");
    EXPECT_EQ(Mensagem([&] { nfe.GetURLQRCode(35, taHomologacao, chave, QString(), TDateTime(), Money(1), Money(0), QString(), 4.00); }),
              QStringLiteral("CSC da NFC-e não configurado"));
    QStringList log;
    // With a log handler that sets its flag, the same failure no longer throws: the call logs the
    // message with an ERRO prefix and returns an empty address. Callers that install such a
    // handler must check for the empty result.
    nfe.OnGerarLog = [&](const QString& l, bool& t) { log << l; t = true; };
    EXPECT_TRUE(nfe.GetURLQRCode(35, taHomologacao, chave, QString(), TDateTime(), Money(1), Money(0), QString(), 4.00).isEmpty());
    EXPECT_EQ(log, QStringList{QStringLiteral("ERRO: CSC da NFC-e não configurado")});
}

// The day in the FS-DA contingency data is the day of issue the note's XML carries: on a
// computer three hours ahead of São Paulo, 01:30 on 16 May is still the 15th there.
TEST(NFe, TheContingencyDataTakesTheIssuersDayOfIssue)
{
    const FusoDoSistema utc("UTC");
    TNFe n;
    n.infNFe.SetVersao(4.00);
    n.Ide.cUF = 35;
    n.Ide.tpNF = tnSaida;
    n.Ide.tpEmis = teFSDA;
    n.Ide.dEmi = TDateTime(QDate(2024, 5, 16), QTime(1, 30));
    n.Dest.EnderDest.cMun = 3550308;
    n.Dest.EnderDest.UF = QStringLiteral("SP");
    n.Dest.CNPJCPF = QStringLiteral("12345678000195");
    n.Total.ICMSTot.vNF = Money(150);
    const QString chave = REVAzAZa::GerarChaveContingencia(n);
    ASSERT_EQ(chave.size(), 36);
    // The day sits at index 33, after state (2), emission type (1), CNPJ (14), total (14) and the
    // ICMS and ST flags (1 each). One check digit follows it, giving 36.
    EXPECT_EQ(chave.mid(33, 2), QStringLiteral("15")) << chave.toStdString();
    // A note read with its own offset keeps its digits.
    n.Ide.FusoEmi = QStringLiteral("-03:00");
    EXPECT_EQ(REVAzAZa::GerarChaveContingencia(n).mid(33, 2), QStringLiteral("16"));
}

TEST(NFe, ContingencyKey)
{
    TNFe n;
    n.Ide.tpNF = tnSaida;
    n.Ide.tpEmis = teFSDA;
    n.Ide.dEmi = TDateTime(QDate(2024, 5, 15));
    n.Emit.EnderEmit.cMun = 4106902;
    n.Dest.EnderDest.cMun = 3550308;
    n.Dest.EnderDest.UF = QStringLiteral("SP");
    n.Dest.CNPJCPF = QStringLiteral("12.345.678/0001-95");
    n.Total.ICMSTot.vNF = Money(150);
    n.Total.ICMSTot.vICMS = Money::parse(QStringLiteral("1.8"));
    // Reads as 35, 5, 12345678000195, 00000000015000, 1, 2, 15, 4: the CNPJ loses its punctuation,
    // 150.00 is written in cents, and the flags are 1 for ICMS present and 2 for ST absent. The
    // weighted sum is 337, which leaves 7 when divided by 11, so the check digit is 11 - 7 = 4.
    EXPECT_EQ(REVAzAZa::GerarChaveContingencia(n), QStringLiteral("355123456780001950000000001500012154"));

    // An incoming note takes the issuer's state; a normal emission writes 0; half a cent
    // rounds to the even neighbour.
    n.Ide.tpNF = tnEntrada;
    n.Ide.tpEmis = teNormal;
    n.Total.ICMSTot.vNF = Money::parse(QStringLiteral("0.125"));
    n.Total.ICMSTot.vST = Money(2);
    const QString entrada = REVAzAZa::GerarChaveContingencia(n);
    // State 41 comes from the issuer's municipality, 0.125 becomes 12 cents, and both flags are 1
    // now that ST has a value. ICMS keeps its 1.8 from above, as the same note is reused.
    EXPECT_EQ(entrada.left(35), QStringLiteral("41012345678000195000000000000121115"));

    n.Dest.EnderDest.UF = QStringLiteral("EX");
    n.Dest.EnderDest.cMun = 9999999;
    n.Dest.CNPJCPF.clear();
    n.Ide.tpNF = tnSaida;
    n.Ide.dEmi = TDateTime(QDate(2024, 5, 3));
    const QString exterior = REVAzAZa::GerarChaveContingencia(n);
    ASSERT_EQ(exterior.size(), 36);
    // A foreign recipient gives state 99, and a missing CNPJ is filled with 14 zeros so that the
    // later fields keep their positions. The 0 between them is the normal emission set earlier.
    EXPECT_TRUE(exterior.startsWith(QStringLiteral("990") + QString(14, QLatin1Char('0'))));

    // A municipality of one digit still gives two state digits.
    n.Dest.EnderDest.UF = QStringLiteral("SP");
    n.Dest.EnderDest.cMun = 0;
    EXPECT_EQ(REVAzAZa::GerarChaveContingencia(n).size(), 36);
    for (const QString& k : {entrada, exterior}) {
        // Modulo 11 weights: from the right they run 2 to 9 and start again, so the 35 digits
        // begin with 4, 3, 2. For the incoming note the sum is 287, which leaves 1, and a
        // remainder of 0 or 1 gives the digit 0.
        static const char* pesos = "43298765432987654329876543298765432";
        int soma = 0;
        for (int i = 0; i < 35; ++i)
            soma += (k.at(i).unicode() - '0') * (pesos[i] - '0');
        const int resto = soma % 11;
        EXPECT_EQ(k.at(35).unicode() - '0', resto <= 1 ? 0 : 11 - resto) << k.toStdString();
    }
}

// A DANFE that implements only the event PDF, and does so by counting calls. It writes no file, so
// the e-mail test can run without a report engine.
class Impressora : public REVAzAZaDANFEClass {
public:
    using REVAzAZaDANFEClass::REVAzAZaDANFEClass;
    QString ClassName() const override { return QStringLiteral("Impressora"); }
    int eventos = 0;
    void ImprimirEVENTOPDF(const TNFe*) override { ++eventos; }
};

TEST(NFe, TheDanfeLinkIsSetFromEitherSideAndClearedOnRemoval)
{
    REVAzAZa nfe;
    auto* d = new REVAzAZaDANFEClass;
    nfe.SetDANFE(d);
    EXPECT_EQ(d->ZUZuNFe(), &nfe);

    auto* d2 = new Impressora;
    // Linking from the DANFE's side must also release the one linked before; otherwise the old
    // DANFE would still point at a component that no longer knows it.
    d2->SetZUZuNFe(&nfe);
    EXPECT_EQ(nfe.DANFE(), d2);
    EXPECT_EQ(d->ZUZuNFe(), nullptr);

    delete d2;
    EXPECT_EQ(nfe.DANFE(), nullptr);

    nfe.SetDANFE(d);
    {
        // The inner block makes the second component die while the DANFE is linked to it. The
        // DANFE lives on, so its pointer has to be null afterwards rather than dangling.
        REVAzAZa outro;
        d->SetZUZuNFe(&outro);
        EXPECT_EQ(nfe.DANFE(), nullptr);
        EXPECT_EQ(outro.DANFE(), d);
    }
    EXPECT_EQ(d->ZUZuNFe(), nullptr);

    TZUZuDFe generico;
    EXPECT_EQ(Mensagem([&] { d->SetZUZuNFe(&generico); }), QStringLiteral("ZUZuDANFE.NFE deve ser do tipo REVAzAZa"));
    // The first attempt checks the message and the second the exception type. Reaching ADD_FAILURE
    // means that nothing was thrown.
    try {
        d->SetZUZuNFe(&generico);
        ADD_FAILURE();
    } catch (const ZEDArEZoRadavuvir&) {
    }

    struct {
        // The name in the message isn't always the method's own: ImprimirDANFE reports itself as
        // Imprimir. The class name at the end comes from the object, which is why a subclass
        // overrides ClassName.
        std::function<void()> f;
        QString nome;
    } operacoes[] = {
        {[&] { d->ImprimirDANFE(); }, QStringLiteral("Imprimir")},
        {[&] { d->ImprimirDANFECancelado(); }, QStringLiteral("ImprimirCancelado")},
        {[&] { d->ImprimirDANFEResumido(); }, QStringLiteral("ImprimirResumido")},
        {[&] { d->ImprimirDANFEPDF(); }, QStringLiteral("ImprimirDANFEPDF")},
        {[&] { d->ImprimirDANFEResumidoPDF(); }, QStringLiteral("ImprimirDANFEResumidoPDF")},
        {[&] { d->ImprimirEVENTO(); }, QStringLiteral("ImprimirEVENTO")},
        {[&] { d->ImprimirINUTILIZACAOPDF(); }, QStringLiteral("ImprimirINUTILIZACAOPDF")},
    };
    for (const auto& s : operacoes)
        EXPECT_EQ(Mensagem(s.f), s.nome + QStringLiteral(" não implementado em: REVAzAZaDANFEClass"));

    // The refused link above left nothing attached, so the component reports the missing DANFE.
    // Once one is linked, the same call reaches it and fails with its own message.
    EXPECT_EQ(Mensagem([&] { nfe.ImprimirEvento(); }), QStringLiteral("Componente DANFE não associado."));
    nfe.SetDANFE(d);
    EXPECT_EQ(Mensagem([&] { nfe.ImprimirEvento(); }), QStringLiteral("ImprimirEVENTO não implementado em: REVAzAZaDANFEClass"));
    delete d;

    // Either may own the other as a child: destroying the owner lets go of the link first.
    auto* dono = new REVAzAZa;
    auto* filho = new REVAzAZaDANFEClass(dono);
    filho->SetZUZuNFe(dono);
    delete dono;
    // The opposite ownership, with the DANFE as parent of the component. There is no assertion in
    // either half: the test is that deleting the parent neither frees anything twice nor follows a
    // stale link.
    auto* impressora = new REVAzAZaDANFEClass;
    auto* componente = new REVAzAZa(impressora);
    impressora->SetZUZuNFe(componente);
    delete impressora;
}

TEST(NFe, PathPDF)
{
    QTemporaryDir pasta;
    REVAzAZa nfe;
    Impressora d;
    d.SetZUZuNFe(&nfe);
    EXPECT_EQ(d.PathPDF(), ProgramFolder() + QStringLiteral("pdf/"));
    d.SetPathPDF(pasta.path());
    EXPECT_EQ(d.PathPDF(), pasta.path() + QLatin1Char('/'));

    // These switches add folders built from the note's data, so with no note loaded the path stays
    // at the base folder.
    d.UsarSeparadorPathPDF = true;
    nfe.Configuracoes().Arquivos().SepararPorCNPJ = true;
    nfe.Configuracoes().Arquivos().AdicionarLiteral = true;
    EXPECT_EQ(d.PathPDF(), pasta.path() + QLatin1Char('/'));  // no note loaded
    TNotaFiscal& nota = nfe.NotasFiscais().Add();
    nota.NFe.Emit.CNPJCPF = QStringLiteral("12345678000195");
    // Model 65 in the note is what puts NFCe in the path, as the component's own model setting
    // isn't touched here.
    nota.NFe.Ide.modelo = 65;
    const QString p = d.PathPDF();
    EXPECT_TRUE(p.startsWith(pasta.path() + QStringLiteral("/"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("12345678000195"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("NFCe"))) << p.toStdString();
    EXPECT_TRUE(p.endsWith(QLatin1Char('/')));
}

using ApoioTeste::MailGravador;

TEST(NFe, EnviarEmailRunsInTheEmailStateAndEventMailAttachesThePdf)
{
    REVAzAZa nfe;
    QList<TStatusZUZuNFe> estados;
    nfe.OnStatusChange = [&](QObject* s) {
        EXPECT_EQ(s, &nfe);
        estados << nfe.Status();
    };
    MailGravador mail;
    nfe.SetMAIL(&mail);
    mail.aoEnviar = [] { throw EKorva(QStringLiteral("SMTP fora do ar")); };
    EXPECT_EQ(Mensagem([&] { nfe.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("x")); }), QStringLiteral("SMTP fora do ar"));
    // The idle state must come back even though sending threw; otherwise a failed e-mail would
    // leave the component marked as busy.
    EXPECT_EQ(estados, (QList<TStatusZUZuNFe>{stNFeEmail, stIdle}));
    // Setting the state it already has must not fire the event, so the count stays at two.
    nfe.SetStatus(stIdle);
    EXPECT_EQ(estados.size(), 2);

    mail.aoEnviar = nullptr;
    EXPECT_EQ(Mensagem([&] { nfe.EnviarEmailEvento(QStringLiteral("a@b.com"), QStringLiteral("x")); }),
              QStringLiteral("Componente DANFE não associado."));
    Impressora d;
    d.SetPathPDF(QStringLiteral("/tmp/pdfs"));
    nfe.SetDANFE(&d);
    const QStringList outros{QStringLiteral("/tmp/carta.txt")};
    nfe.EnviarEmailEvento(QStringLiteral("a@b.com"), QStringLiteral("x"), nullptr, nullptr, &outros);
    EXPECT_EQ(d.eventos, 1);
    // The caller's files come first and the event PDF is added last. No event is loaded, so the
    // file name has nothing before the hyphen. Only the paths are compared, and no PDF is created
    // at that place.
    EXPECT_EQ(mail.anexos, (QStringList{QStringLiteral("/tmp/carta.txt"), QStringLiteral("/tmp/pdfs/-procEventoNFe.pdf")}));
}

} // namespace test_nfe_componente
