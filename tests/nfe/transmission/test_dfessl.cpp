// The signing and transport facade: the company's PFX, signing and verifying an NF-e,
// schema checks, digests and the settings' rules; and the signature-element routines.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuDFeSSL.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/HttpsStub.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/nfe/transmission/ApoioTeste.h"
#include "tests/nfe/transmission/ConexaoTeste.h"

namespace test_dfessl {

using ApoioTeste::Mensagem;

using ConexaoTeste::ConfigurarSSL;

QString Esquema(const QString& nome) { return HttpsStub::PastaEsquemas() + QLatin1Char('/') + nome; }

// The NF-e of the writer's tests, unsigned, as its writer gives it.
QString NotaSemAssinatura()
{
    // The result has no XML declaration and begins with "<NFe ", so tests that need a declaration
    // put it in front themselves. EXPECT is used because the ASSERT macros need a function that
    // returns void.
    TNFe n;
    DocumentoBase::PreencheComItem(n);
    TNFeW w(n);
    EXPECT_TRUE(w.GerarXml()) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    return w.Gerador.ArquivoFormatoXML;
}

const QString Declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

class DFeSSL : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests share one set of generated certificates. If it could not be made, the
        // assertion stops here with the reason, before each test fails for want of a PFX.
        const CertificadosTeste& c = CertificadosTeste::Get();
        ASSERT_TRUE(c.ok) << c.erro.toStdString();
        ConfigurarSSL(ssl, c.pfxEmpresa);
    }
    // The second argument names the element that receives the signature and the third the element
    // that is signed.
    QString AssinaNota(const QString& xml) { return ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")); }
    TDFeSSL ssl;
};

TEST_F(DFeSSL, TheCompanysPfxIsReadIntoTheCertificateData)
{
    // Setting the PFX does not open it. The first property that needs the certificate, CertCNPJ on
    // the next line, loads it, so this check has to come before any of the getters.
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("11222333000181"));
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertRazaoSocial(), QStringLiteral("EMPRESA TESTE LTDA"));
    EXPECT_EQ(ssl.CertCertificadora(), QStringLiteral("Korva Teste CA"));
    EXPECT_TRUE(ssl.CertSubjectName().startsWith(QStringLiteral("CN=EMPRESA TESTE LTDA:11222333000181")));
    EXPECT_EQ(ssl.CertTipo(), tpcA1);
    EXPECT_GT(ssl.CertDataVenc().toQDateTime(), QDateTime::currentDateTime());
    EXPECT_FALSE(ssl.DadosCertificado().DERBase64.isEmpty());
    // The thumbprint has 40 characters, the length of a SHA-1 digest written in hexadecimal.
    EXPECT_EQ(ssl.DadosCertificado().ThumbPrint.size(), 40);

    // The same certificate from the PFX bytes.
    TDFeSSL outro;
    // The facade is configured first and given the bytes afterwards, since setting ArquivoPFX
    // empties DadosPFX.
    ConfigurarSSL(outro, QString());
    QFile f(CertificadosTeste::Get().pfxEmpresa);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    outro.SetDadosPFX(f.readAll());
    EXPECT_EQ(outro.CertNumeroSerie(), ssl.CertNumeroSerie());
}

TEST_F(DFeSSL, CertificateFailuresSayWhyAndNeverShowThePassword)
{
    const QString senha = CertificadosTeste::Get().senhaPfx;
    // A serial number the PFX does not hold.
    ssl.SetNumeroSerie(QStringLiteral("0A1B"));
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }), QStringLiteral("Certificado Digital não encontrado!"));
    EXPECT_FALSE(ssl.CertificadoLido());
    // A wrong password.
    TDFeSSL errado;
    ConfigurarSSL(errado, CertificadosTeste::Get().pfxEmpresa);
    // The password is replaced after ConfigurarSSL, which has already set the right one.
    errado.SetSenha("outra-senha");
    const QString m = Mensagem([&] { errado.CarregarCertificado(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Erro ao carregar o Certificado Digital"))) << m.toStdString();
    // Both the password tried and the right one are looked for, because this message may end up in
    // a log or on the screen.
    EXPECT_FALSE(m.contains(QStringLiteral("outra-senha")));
    EXPECT_FALSE(m.contains(senha));
    // Nothing to open.
    TDFeSSL vazio;
    // A cryptographic back end is chosen but neither a PFX nor a serial number is given, so the
    // message asks for the serial number.
    vazio.SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(Mensagem([&] { vazio.CarregarCertificado(); }), QStringLiteral("Número de Série do Certificado Digital não especificado !"));
    // Without a back end every operation says it is not supported.
    TDFeSSL nada;
    // The class names in these messages are those of the base classes, which stand in until a
    // library is chosen. An operation called too early therefore raises and does not pass
    // silently.
    EXPECT_EQ(Mensagem([&] { nada.LerCertificadosStore(); }), QStringLiteral("\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass"));
    EXPECT_EQ(Mensagem([&] { nada.Assinar(QStringLiteral("<a/>"), QStringLiteral("a"), QStringLiteral("a")); }),
              QStringLiteral("TDFeSSLXmlSignClass.Assinar, não implementado"));
    EXPECT_EQ(Mensagem([&] { nada.Enviar(QStringLiteral("<a/>"), QStringLiteral("https://x"), QString()); }),
              QStringLiteral("Método \"Enviar\" não implementado em: TDFeSSLHttpClass"));
}

TEST_F(DFeSSL, TheStoreIsThePfxAndTheUserChoosesThroughTheDialogs)
{
    // With the OpenSSL back end the PFX takes the place of a system store, so the list holds its
    // single certificate.
    ssl.LerCertificadosStore();
    ASSERT_EQ(ssl.ListaCertificados().Count(), 1);
    const QString serie = ssl.ListaCertificados()[0].NumeroSerie;
    ScopedScriptedDialogs dialogos;
    // The answer is typed in lower case and still matches; the value returned is the serial number
    // as the store writes it.
    dialogos->inputs.push_back(serie.toLower());
    EXPECT_EQ(ssl.SelecionarCertificado(), serie);
    EXPECT_TRUE(ssl.CertificadoLido());
    // From the PFX bytes: they are the store and stay after the choice.
    TDFeSSL bytes;
    ConfigurarSSL(bytes, QString());
    QFile f(CertificadosTeste::Get().pfxEmpresa);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    bytes.SetDadosPFX(f.readAll());
    dialogos->inputs.push_back(serie);
    EXPECT_EQ(bytes.SelecionarCertificado(), serie);
    // Setting a serial number by hand empties DadosPFX, but choosing from the list must not. The
    // bytes are the only source of the key here, and without them the CNPJ could not be read on
    // the next line.
    EXPECT_FALSE(bytes.DadosPFX().isEmpty());
    EXPECT_EQ(bytes.CertCNPJ(), QStringLiteral("11222333000181"));
    // Just one answer is queued. It is used up by the failing choice, which leaves no answer for
    // the last call, and that counts as cancelled.
    dialogos->inputs.push_back(QStringLiteral("FFFF"));
    EXPECT_EQ(Mensagem([&] { ssl.SelecionarCertificado(); }), QStringLiteral("Certificado Digital não encontrado!"));
    // Cancelled: nothing chosen.
    EXPECT_EQ(ssl.SelecionarCertificado(), QString());
}

TEST_F(DFeSSL, ASignedNoteVerifiesKeepsItsDeclarationAndValidates)
{
    const QString xml = Declaracao + NotaSemAssinatura();
    // The declaration stands outside the signed element. It must come back once and at the start,
    // neither lost nor doubled by the signing.
    const QString assinada = AssinaNota(xml);
    EXPECT_TRUE(assinada.startsWith(Declaracao)) << assinada.left(80).toStdString();
    EXPECT_EQ(assinada.count(QStringLiteral("<?xml")), 1);
    EXPECT_TRUE(XmlContemAssinatura(assinada));
    EXPECT_FALSE(assinada.contains(QLatin1Char('\n')));
    EXPECT_TRUE(assinada.contains(QStringLiteral("<X509Certificate>") + ssl.DadosCertificado().DERBase64 + QStringLiteral("</X509Certificate>")));
    // Only the signer's certificate is embedded, not the chain of its authority.
    EXPECT_EQ(assinada.count(QStringLiteral("<X509Certificate>")), 1);
    EXPECT_TRUE(assinada.endsWith(QStringLiteral("</Signature></NFe>")));

    QString erro;
    EXPECT_TRUE(ssl.Validar(assinada, Esquema(QStringLiteral("nfe_v4.00.xsd")), erro)) << erro.toStdString();
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_TRUE(ssl.VerificarAssinatura(assinada, erro, QStringLiteral("infNFe"))) << erro.toStdString();

    // xmlsec1 itself, trusting the tests' authority.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("nfe.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(assinada.toUtf8());
    // Closing writes the buffered text to disk; without it xmlsec1 could read an incomplete file.
    f.close();
    QProcess p;
    // There is no DTD to say which attribute is an identifier, so xmlsec1 has to be told that Id
    // of infNFe is one. Otherwise the reference "#..." could not be resolved.
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), CertificadosTeste::Get().ca,
                                        QStringLiteral("--id-attr:Id"), QStringLiteral("infNFe"), f.fileName()});
    // waitForFinished gives false when the program could not be started and also when it takes
    // longer than 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60000)) << "xmlsec1 is not installed";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    // One byte of infNFe changed.
    QString alterada = assinada;
    const qsizetype p0 = alterada.indexOf(QStringLiteral("BUFFET ALEGRIA LTDA"));
    // indexOf gives -1 when the text is not there, and writing at that index would be out of
    // range.
    ASSERT_GT(p0, 0);
    // One letter is swapped for another, so the XML stays well formed and only the digest of
    // infNFe no longer agrees.
    alterada[p0] = QLatin1Char('X');
    EXPECT_FALSE(ssl.VerificarAssinatura(alterada, erro, QStringLiteral("infNFe")));
    EXPECT_TRUE(erro.contains(QStringLiteral("Digest"))) << erro.toStdString();
    // A reference outside the document is not followed.
    QString externa = assinada;
    // The reference must stay within the document: "#id" is accepted, while a file address has to
    // end in an error, whatever that file contains.
    externa.replace(QRegularExpression(QStringLiteral("URI=\"#[^\"]*\"")), QStringLiteral("URI=\"file:///etc/hostname\""));
    EXPECT_FALSE(ssl.VerificarAssinatura(externa, erro, QStringLiteral("infNFe")));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao verificar assinatura"))) << erro.toStdString();
    // The signature value changed.
    QString valor = assinada;
    // 16 is the length of "<SignatureValue>", so pv is the first character of the value. The third
    // character is changed, away from any padding at the end, and A and B are exchanged so that
    // the text is sure to differ. The digest of infNFe still agrees, so the check of the signature
    // value itself must fail.
    const qsizetype pv = valor.indexOf(QStringLiteral("<SignatureValue>")) + 16;
    valor[pv + 2] = valor[pv + 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(ssl.VerificarAssinatura(valor, erro, QStringLiteral("infNFe")));
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(DFeSSL, DeclarationsAroundSigning)
{
    const QString nota = NotaSemAssinatura();
    // inicio is how the result must begin. A UTF-8 declaration comes back exactly as written, with
    // its case and its standalone attribute, while the ISO-8859-1 one is dropped: it would be
    // wrong for the text returned.
    struct Caso {
        QString entrada, inicio;
    } casos[] = {
        {nota, QStringLiteral("<NFe ")},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + nota, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe ")},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>") + nota,
         QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><NFe ")},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + nota, QStringLiteral("<NFe ")},
        // Line breaks between the elements: the text signed is the text returned.
        {QString(nota).replace(QStringLiteral("><"), QStringLiteral(">\r\n  <")), QStringLiteral("<NFe ")},
    };
    for (const Caso& c : casos) {
        const QString r = AssinaNota(c.entrada);
        EXPECT_TRUE(r.startsWith(c.inicio)) << c.entrada.left(60).toStdString() << " -> " << r.left(80).toStdString();
        QString erro;
        // Verifying each result matters as much as its beginning, because a change to the white
        // space after signing would break the digest.
        EXPECT_TRUE(ssl.VerificarAssinatura(r, erro, QStringLiteral("infNFe"))) << erro.toStdString();
    }
}

TEST_F(DFeSSL, AntesDeAssinarMaySignInsteadOfTheBackEnd)
{
    const QString nota = NotaSemAssinatura();
    int chamadas = 0;
    // The first handler leaves the XML as it was, and this is the sign for the facade to go on and
    // sign with its back end.
    ssl.AntesDeAssinar = [&](QString& xml, const QString& doc, const QString& inf, const QString&, const QString&, const QString&) {
        ++chamadas;
        EXPECT_EQ(doc, QStringLiteral("NFe"));
        EXPECT_EQ(inf, QStringLiteral("infNFe"));
        Q_UNUSED(xml);
    };
    EXPECT_TRUE(XmlContemAssinatura(AssinaNota(nota)));  // unchanged: the back end signed
    // The second handler changes the XML. The changed text is returned as it stands, although it
    // holds no signature element, so a handler that alters the text takes over the whole signing.
    ssl.AntesDeAssinar = [&](QString& xml, const QString&, const QString&, const QString&, const QString&, const QString&) {
        ++chamadas;
        xml = QStringLiteral("<assinado/>");
    };
    EXPECT_EQ(AssinaNota(nota), QStringLiteral("<assinado/>"));
    // One call for each signing: the handler is not asked again after the back end has signed.
    EXPECT_EQ(chamadas, 2);
}

TEST_F(DFeSSL, SchemaCheckReportsTheErrorsAndTheMissingFile)
{
    const QString assinada = AssinaNota(NotaSemAssinatura());
    QString erro;
    QString semNatureza = assinada;
    // The element is required, so the document stays well formed but breaks the schema.
    semNatureza.replace(QStringLiteral("<natOp>VENDA DE MERCADORIA</natOp>"), QString());
    EXPECT_FALSE(ssl.Validar(semNatureza, Esquema(QStringLiteral("nfe_v4.00.xsd")), erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("natOp")) || erro.contains(QStringLiteral("indPag")) || erro.contains(QStringLiteral("tpNF")))
        << erro.toStdString();
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Linha "))) << erro.toStdString();
    // A schema that is not given or does not exist raises, while a document that does not pass
    // gives false and fills erro. Callers have to deal with both.
    EXPECT_EQ(Mensagem([&] { ssl.Validar(assinada, QString(), erro); }), QStringLiteral("Arquivo de Schema não especificado"));
    EXPECT_EQ(Mensagem([&] { ssl.Validar(assinada, QStringLiteral("/nao/existe.xsd"), erro); }),
              QStringLiteral("Arquivo \r\n/nao/existe.xsd\r\nNão encontrado"));
    // Text that cannot be parsed is reported as "XML inválido", a different message from the
    // "Linha " of a schema error.
    EXPECT_FALSE(ssl.Validar(QStringLiteral("<NFe"), Esquema(QStringLiteral("nfe_v4.00.xsd")), erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("XML inválido"))) << erro.toStdString();
    // This document is well formed, but a document type declaration is refused, so entities
    // defined in the XML do not get expanded.
    EXPECT_FALSE(ssl.Validar(QStringLiteral("<!DOCTYPE NFe [<!ENTITY x \"y\">]><NFe/>"), Esquema(QStringLiteral("nfe_v4.00.xsd")), erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("XML inválido"))) << erro.toStdString();
}

TEST_F(DFeSSL, SettingsRules)
{
    // NumeroSerie: blanks out, upper case, DadosPFX emptied; the same text again changes nothing.
    ssl.SetDadosPFX("pfx");
    // The blanks at the ends and inside, the tab included, are removed and the letters raised: "
    // 0a 1b\t2c " becomes 0A1B2C. As the number changed, the bytes of the earlier PFX no longer
    // belong to it and are dropped.
    ssl.SetNumeroSerie(QStringLiteral(" 0a 1b\t2c "));
    EXPECT_EQ(ssl.NumeroSerie(), QStringLiteral("0A1B2C"));
    EXPECT_TRUE(ssl.DadosPFX().isEmpty());
    ssl.SetDadosPFX("pfx");
    // The number is compared with the one already held. Setting it again must not throw away bytes
    // that are still wanted.
    ssl.SetNumeroSerie(QStringLiteral("0A1B2C"));
    EXPECT_EQ(ssl.DadosPFX(), QByteArray("pfx"));
    // ArquivoPFX empties DadosPFX.
    ssl.SetArquivoPFX(QStringLiteral("/outro.pfx"));
    EXPECT_TRUE(ssl.DadosPFX().isEmpty());
    // A back end set to the value it has stays the same object.
    TDFeSSLHttpClass* http = &ssl.SSLHttpClass();
    ssl.SetSSLHttpLib(httpOpenSSL);
    EXPECT_EQ(&ssl.SSLHttpClass(), http);
    // For this library the object is the plain base class, whose operations raise "não
    // implementado".
    ssl.SetSSLHttpLib(httpWinINet);
    EXPECT_EQ(ssl.SSLHttpClass().ClassName(), QStringLiteral("TDFeSSLHttpClass"));
    // The password reads back; a new one unloads the certificate.
    ssl.SetNumeroSerie(QString());
    ConfigurarSSL(ssl, CertificadosTeste::Get().pfxEmpresa);
    ssl.CarregarCertificado();
    // The same password again leaves the certificate loaded; only a different one, as below,
    // unloads it.
    ssl.SetSenha(CertificadosTeste::Get().senhaPfx.toUtf8());
    EXPECT_TRUE(ssl.CertificadoLido());
    ssl.SetSenha("x");
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha(), QByteArray("x"));
}

TEST(DadosCertificado, NameCompanyAndAuthorityFromTheSubjectAndIssuer)
{
    // The name is cut at the colon of the CN, and the number after it is kept only when its check
    // digits are right. 11222333000181 is accepted, 11222333000182 gives an empty CNPJ but still a
    // name. An eleven-digit CPF is stored in the same field.
    struct Caso {
        QString sujeito, razao, cnpj;
    } casos[] = {
        {QStringLiteral("CN=EMPRESA TESTE LTDA:11222333000181, OU=Teste, O=ICP-Brasil"), QStringLiteral("EMPRESA TESTE LTDA"), QStringLiteral("11222333000181")},
        {QStringLiteral("CN=JOAO DA SILVA:52998224725, O=ICP-Brasil"), QStringLiteral("JOAO DA SILVA"), QStringLiteral("52998224725")},
        {QStringLiteral("CN=EMPRESA:11222333000182, O=X"), QStringLiteral("EMPRESA"), QString()},  // a check digit wrong
        {QStringLiteral("CN=SEM DOCUMENTO, O=X"), QStringLiteral("SEM DOCUMENTO"), QString()},
        {QStringLiteral("O=X"), QString(), QString()},
    };
    for (const Caso& c : casos) {
        TDadosCertificado d;
        d.SetSubjectName(c.sujeito);
        EXPECT_EQ(d.RazaoSocial(), c.razao) << c.sujeito.toStdString();
        EXPECT_EQ(d.CNPJ(), c.cnpj) << c.sujeito.toStdString();
    }
    TDadosCertificado d;
    d.SetIssuerName(QStringLiteral("CN=AC SOLUTI Multipla v5 RFB, OU=AC, O=ICP-Brasil"));
    // The ending " RFB" is taken off the authority's name; a name without it, as below, stays
    // whole.
    EXPECT_EQ(d.Certificadora(), QStringLiteral("AC SOLUTI Multipla v5"));
    d.SetIssuerName(QStringLiteral("CN=Autoridade Teste, O=X"));
    EXPECT_EQ(d.Certificadora(), QStringLiteral("Autoridade Teste"));
}

TEST(CertificadoVencido, ItsExpiryLiesInThePast)
{
    TDFeSSL ssl;
    ConfigurarSSL(ssl, CertificadosTeste::Get().pfxVencido);
    // An expired certificate can still be loaded and read. Loading does not check the date, so a
    // caller that cares has to compare CertDataVenc itself.
    EXPECT_LT(ssl.CertDataVenc().toQDateTime(), QDateTime::currentDateTime());
    TDFeSSL outra;
    ConfigurarSSL(outra, CertificadosTeste::Get().pfxOutraEmpresa);
    EXPECT_EQ(outra.CertCNPJ(), QStringLiteral("11444777000161"));
    EXPECT_EQ(Mensagem([&] { outra.ValidarCNPJCertificado(QStringLiteral("11222333000181")); }),
              QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

TEST(SenhaEmbaralhada, ReadsBackAndIsNotKeptInClear)
{
    TSenhaEmbaralhada s;
    // Set tells whether the value changed: true the first time, false for the same text again. A
    // caller can use this to leave a loaded certificate alone.
    EXPECT_TRUE(s.Set("segredo-123"));
    EXPECT_EQ(s.Get(), QByteArray("segredo-123"));
    EXPECT_FALSE(s.Set("segredo-123"));
    // The combination: a byte equal to its key byte stays.
    EXPECT_EQ(TSenhaEmbaralhada::Combina("ab", "ac"), QByteArray("a") + char('b' ^ 'c'));
}

TEST_F(DFeSSL, ValidarCNPJCertificado)
{
    // Punctuation is ignored and only the first eight digits, the company's root, are compared:
    // 11222333 is the same for 0001-81 and 0002-62, so a branch may use the head office's
    // certificate. The number's own check digits are examined too, which is why the last case
    // fails although its root agrees.
    struct Caso {
        QString cnpj, erro;
    } casos[] = {
        {QStringLiteral("529.982.247-25"), QString()},                 // a CPF: nothing checked
        {QStringLiteral("11.222.333/0001-81"), QString()},             // the company
        {QStringLiteral("11222333000262"), QString()},                 // another branch
        {QStringLiteral("11444777000161"), QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital")},
        {QStringLiteral("11222333000182"), QStringLiteral("Erro CNPJ Documento: ")},
    };
    for (const Caso& c : casos) {
        // An empty text means that nothing was raised.
        const QString m = Mensagem([&] { ssl.ValidarCNPJCertificado(c.cnpj); });
        if (c.erro.isEmpty())
            EXPECT_TRUE(m.isEmpty()) << c.cnpj.toStdString() << ": " << m.toStdString();
        else
            EXPECT_TRUE(m.startsWith(c.erro)) << c.cnpj.toStdString() << ": " << m.toStdString();
    }
}

// The company's certificate changed after one was loaded, by its file or by its bytes: the
// new one is what the data, the CNPJ check and the signature show, never the one before.
TEST_F(DFeSSL, ACertificateChangedAfterOneWasLoadedIsTheOneThatSigns)
{
    const CertificadosTeste& c = CertificadosTeste::Get();
    const QString xml = Declaracao + NotaSemAssinatura();
    // The bytes are read by a lambda that returns a value, so a failed open is noted with EXPECT
    // and the read then gives nothing.
    auto pfx = [](const QString& arquivo) {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        return f.readAll();
    };
    struct Troca {
        const char* como;
        std::function<void(const QString&)> usa;
    } trocas[] = {
        {"file", [&](const QString& a) { ssl.SetArquivoPFX(a); }},
        {"bytes", [&](const QString& a) { ssl.SetDadosPFX(pfx(a)); }},
    };
    // The second round starts with the other company's file still set by the first. It therefore
    // also shows that bytes given later win over a file path set earlier.
    for (const Troca& t : trocas) {
        SCOPED_TRACE(t.como);
        t.usa(c.pfxEmpresa);
        EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("11222333000181"));
        // The certificate text is copied now, since DadosCertificado shows the new certificate
        // after the change.
        const QString derEmpresa = ssl.DadosCertificado().DERBase64;
        EXPECT_TRUE(AssinaNota(xml).contains(derEmpresa));
        // The password is not set again, so both PFX files must share it. The change alone has to
        // unload the old certificate; no explicit load follows.
        t.usa(c.pfxOutraEmpresa);
        EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("11444777000161"));
        EXPECT_EQ(ssl.CertRazaoSocial(), QStringLiteral("OUTRA EMPRESA SA"));
        EXPECT_EQ(Mensagem([&] { ssl.ValidarCNPJCertificado(QStringLiteral("11222333000181")); }),
                  QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
        const QString assinada = AssinaNota(xml);
        EXPECT_TRUE(assinada.contains(QStringLiteral("<X509Certificate>") + ssl.DadosCertificado().DERBase64 + QStringLiteral("</X509Certificate>")));
        // A signature made with a new key but carrying the old certificate, or the reverse, could
        // not be verified, so both the certificate shown and the result of the check are tested.
        EXPECT_FALSE(assinada.contains(derEmpresa));
        QString erro;
        EXPECT_TRUE(ssl.VerificarAssinatura(assinada, erro, QStringLiteral("infNFe"))) << erro.toStdString();
    }
}

TEST_F(DFeSSL, DigestsAndHmac)
{
    // Hexadecimal in upper case is the default output; Base64 has to be asked for.
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA1), QByteArray("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA256, outBase64), QByteArray("ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="));
    // A list is hashed as its lines, each followed by \r\n, the last one included. The digest of a
    // single line thus differs from that of the bare text.
    EXPECT_EQ(ssl.CalcHash(QStringList{QStringLiteral("abc")}, dgstSHA1), ssl.CalcHash(QByteArray("abc\r\n"), dgstSHA1));
    QBuffer vazio;
    vazio.open(QIODevice::ReadOnly);
    EXPECT_EQ(Mensagem([&] { ssl.CalcHash(&vazio, dgstSHA1); }), QStringLiteral("Stream vazio"));
    // The cast selects the overload for devices, as a bare nullptr could fit more than one of
    // them.
    EXPECT_EQ(Mensagem([&] { ssl.CalcHash(static_cast<QIODevice*>(nullptr), dgstSHA1); }), QStringLiteral("Stream inválido"));
    TDFeSSL semBackEnd;  // "Stream vazio" comes before any back end is asked
    EXPECT_EQ(Mensagem([&] { semBackEnd.CalcHash(QByteArray(), dgstSHA1); }), QStringLiteral("Stream vazio"));
    // An empty hash raises and is not taken as a mismatch, so a value that was lost is not
    // confused with changed data.
    EXPECT_EQ(Mensagem([&] { ssl.ValidarHash(QByteArray("abc"), dgstSHA1, QByteArray()); }), QStringLiteral("Hash vazio"));
    // A hexadecimal hash is compared without regard to case.
    EXPECT_TRUE(ssl.ValidarHash(QByteArray("abc"), dgstSHA1, QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d")));
    EXPECT_FALSE(ssl.ValidarHash(QByteArray("abd"), dgstSHA1, QByteArray("A9993E364706816ABA3E25717850C26C9CD0D89D")));
    // Signed with the certificate's key, checked with its public key.
    const QByteArray assinado = ssl.CalcHash(QByteArray("abc"), dgstSHA256, outBase64, true);
    EXPECT_TRUE(ssl.ValidarHash(QByteArray("abc"), dgstSHA256, assinado, true));
    EXPECT_FALSE(ssl.ValidarHash(QByteArray("abd"), dgstSHA256, assinado, true));
    // RFC 4231, test case 2.
    EXPECT_EQ(ssl.CalcHMAC(QByteArray("what do ya want for nothing?"), QByteArray("Jefe"), dgstSHA256).toHex(),
              QByteArray("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    // A key longer than the block (RFC 4231, test case 6).
    EXPECT_EQ(ssl.CalcHMAC(QByteArray("Test Using Larger Than Block-Size Key - Hash Key First"), QByteArray(131, '\xaa'), dgstSHA256).toHex(),
              QByteArray("60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"));
}

TEST_F(DFeSSL, PublicCertificateOnly)
{
    // The comma expression loads the certificate first and then reads it again, for the case where
    // the data is still empty because nothing has been loaded.
    const QString der = ssl.DadosCertificado().DERBase64.isEmpty() ? (ssl.CarregarCertificado(), ssl.DadosCertificado().DERBase64)
                                                                    : ssl.DadosCertificado().DERBase64;
    TDFeSSL publico;
    // No PFX, password or serial number is set here: the Base64 text of the certificate is enough
    // to read its data.
    publico.SetSSLCryptLib(cryOpenSSL);
    publico.CarregarCertificadoPublico(der);
    EXPECT_TRUE(publico.CertificadoLido());
    EXPECT_EQ(publico.CertCNPJ(), QStringLiteral("11222333000181"));
    // An empty text unloads the certificate and does not raise.
    publico.CarregarCertificadoPublico(QString());
    EXPECT_FALSE(publico.CertificadoLido());
}

// ==== The shared signature routines

TEST(RotinasAssinatura, ElementTemplateAndUri)
{
    // The flag true adds the empty X509Certificate slot that is filled after signing; false, as
    // below, leaves KeyInfo empty. The "#" is added to the identifier here, so callers pass
    // "NFe123" without it.
    const QString sha1 = MontarElementoAssinatura(QStringLiteral("NFe123"), true);
    EXPECT_EQ(sha1,
              QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                             "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
                             "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
                             "<Reference URI=\"#NFe123\"><Transforms>"
                             "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
                             "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
                             "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
                             "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
                             "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>"));
    // An empty identifier gives URI="", which refers to the whole document. The extra attribute
    // text is inserted as it stands, so it must bring its own leading blank.
    const QString sha256 = MontarElementoAssinatura(QString(), false, QStringLiteral(" Id=\"S1\""), dgstSHA256);
    EXPECT_TRUE(sha256.startsWith(QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\">")));
    EXPECT_TRUE(sha256.contains(QStringLiteral("<Reference URI=\"\">")));
    EXPECT_TRUE(sha256.contains(QStringLiteral("xmldsig-more#rsa-sha256")));
    EXPECT_TRUE(sha256.contains(QStringLiteral("xmlenc#sha256")));
    EXPECT_TRUE(sha256.contains(QStringLiteral("<KeyInfo></KeyInfo>")));
    EXPECT_TRUE(MontarElementoAssinatura(QString(), false, QString(), dgstSHA512).contains(QStringLiteral("xmlenc#sha512")));
    // A digest without a signature method of its own falls back to SHA-1 and does not raise.
    EXPECT_TRUE(MontarElementoAssinatura(QString(), false, QString(), dgstMD5).contains(QStringLiteral("xmldsig#sha1")));

    // The first match is taken, so ID1 wins over ID2. The default attribute is Id with a capital
    // letter: id="x" is not found, and that gives an empty result without an error. An attribute
    // that is found but not properly quoted raises.
    struct Caso {
        QString xml, attr, uri, erro;
    } casos[] = {
        {QStringLiteral("<a><infNFe Id=\"NFe1\" versao=\"4.00\"/></a>"), QString(), QStringLiteral("NFe1"), QString()},
        {QStringLiteral("<a><infEvento Id=\"ID1\"/><b Id=\"ID2\"/></a>"), QStringLiteral("Id"), QStringLiteral("ID1"), QString()},
        {QStringLiteral("<a><b id=\"x\"/></a>"), QString(), QString(), QString()},
        {QStringLiteral("<a><b Ref=\"R9\"/></a>"), QStringLiteral("Ref"), QStringLiteral("R9"), QString()},
        {QStringLiteral("<a Id=x/>"), QString(), QString(), QStringLiteral("Não encontrei inicio do URI: aspas inicial")},
        {QStringLiteral("<a Id=\"x/>"), QString(), QString(), QStringLiteral("Não encontrei inicio do URI: aspas final")},
    };
    for (const Caso& c : casos) {
        QString uri;
        const QString m = Mensagem([&] { uri = ExtrairURI(c.xml, c.attr); });
        // When the call raises, uri keeps its initial empty value, so the same two checks serve
        // the good and the failing cases.
        EXPECT_EQ(m, c.erro) << c.xml.toStdString();
        EXPECT_EQ(uri, c.uri) << c.xml.toStdString();
    }
    EXPECT_TRUE(XmlContemAssinatura(QStringLiteral("<a><SIGNATURE/></a>")));
    EXPECT_FALSE(XmlContemAssinatura(QStringLiteral("<a><Sig/></a>")));
}

TEST(RotinasAssinatura, InsertNormaliseAndDigestAlgorithm)
{
    EXPECT_EQ(Mensagem([] { InserirElementoAssinatura(QStringLiteral("<a Id=\"1\"/>"), true, QStringLiteral("NFe"), QString(), QString(), dgstSHA1); }),
              QStringLiteral("Não encontrei final do elemento: </NFe>"));
    // Of the two closing tags the last one is used: the signature lands after the inner </NFe> and
    // before the outer one. Without an identifier as argument, the reference is taken from the Id
    // in the XML, here K.
    const QString inserido = InserirElementoAssinatura(QStringLiteral("<NFe><NFe><inf Id=\"K\"/></NFe></NFe>"), false,
                                                       QStringLiteral("NFe"), QString(), QString(), dgstSHA1);
    EXPECT_TRUE(inserido.startsWith(QStringLiteral("<NFe><NFe><inf Id=\"K\"/></NFe><Signature ")));
    EXPECT_TRUE(inserido.contains(QStringLiteral("URI=\"#K\"")));

    const QString assinado = QStringLiteral("<?xml version=\"1.0\"?>\n<a><Signature><SignatureValue>AB\nCD </SignatureValue>"
                                            "<KeyInfo><X509Data><X509Certificate>C1</X509Certificate>\n<X509Certificate>C2</X509Certificate>"
                                            "</X509Data></KeyInfo></Signature></a>");
    // Without a certificate text the last certificate in the signature, C2, is kept and the ones
    // before it are removed. The declaration and the white space inside the values go as well, so
    // "AB\nCD " becomes ABCD.
    EXPECT_EQ(NormalizarXMLAssinado(assinado, QString()),
              QStringLiteral("<a><Signature><SignatureValue>ABCD</SignatureValue><KeyInfo><X509Data><X509Certificate>C2"
                             "</X509Certificate></X509Data></KeyInfo></Signature></a>"));
    // A certificate text that is given replaces the ones already present.
    EXPECT_EQ(NormalizarXMLAssinado(assinado, QStringLiteral("MEU")),
              QStringLiteral("<a><Signature><SignatureValue>ABCD</SignatureValue><KeyInfo><X509Data><X509Certificate>MEU"
                             "</X509Certificate></X509Data></KeyInfo></Signature></a>"));
    // An empty KeyInfo gets the X509Data element built around the certificate.
    EXPECT_EQ(NormalizarXMLAssinado(QStringLiteral("<a><SignatureValue>X</SignatureValue><KeyInfo></KeyInfo></a>"), QStringLiteral("C")),
              QStringLiteral("<a><SignatureValue>X</SignatureValue><KeyInfo><X509Data><X509Certificate>C</X509Certificate></X509Data></KeyInfo></a>"));

    struct Caso {
        QString metodo;
        TSSLDgst dgst;
        QString erro;
    } casos[] = {
        {QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1"), dgstSHA1, QString()},
        {QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"), dgstSHA256, QString()},
        {QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#RSA-SHA512"), dgstSHA512, QString()},
        {QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-md5"), dgstSHA1, QStringLiteral("Digest Algorithm, \"rsa-md5\" não suportado")},
        {QStringLiteral("urn:outro"), dgstSHA1, QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML")},
    };
    for (const Caso& c : casos) {
        // The start value is a digest that no case expects, so a call that returned without
        // choosing one would be noticed.
        TSSLDgst d = dgstMD2;
        // The algorithm is the part after "#", compared without regard to case. An unknown name
        // there is quoted in the message, while an address with no "#", such as urn:outro, gets a
        // message of its own.
        const QString m = Mensagem([&] { d = AlgoritmoDigestAssinatura(QStringLiteral("<SignatureMethod Algorithm=\"%1\" />").arg(c.metodo)); });
        EXPECT_EQ(m, c.erro) << c.metodo.toStdString();
        if (c.erro.isEmpty()) {
            EXPECT_EQ(d, c.dgst) << c.metodo.toStdString();
        }
    }
}

}  // namespace test_dfessl
