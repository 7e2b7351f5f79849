// The NF-e component's documents: the defaults of a new one, generation and the rule of the
// original text, signing (NF-e and NFC-e, checked by xmlsec1), schema validation, file
// names and saving, loading and e-mail.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/ProcNFe.h"
#include "nfe/model/XmlSeguro.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeESCPOS.h"
#include "platform/ZUZuPosPrinter.h"
#include "platform/report/ReportReciboPos.h"
#include "platform/Clock.h"
#include "tests/support/FusoDoSistema.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/HttpsStub.h"
#include "tests/support/QtPrinters.h"
#include "tests/nfe/transmission/ApoioTeste.h"
#include "tests/nfe/transmission/ComponenteTeste.h"
#include "tests/support/ModoArquivo.h"

namespace test_notasfiscais {

// Exercises a component's collection of fiscal documents from creation to printing. The fixture
// points the save folders into a temporary directory and supplies ready documents, which live in
// the collection, so a reference to one dies when the collection is cleared. A test usually fills
// the model, has its text generated or signed, and then compares model, text and files with one
// another. Small recording classes take the place of printer and mail, and outside programs check
// signatures and printed receipts. Settings are shared through the component, so the order in
// which a test changes them and calls the document matters.
const QString Declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

using ApoioTeste::Mensagem;

// An unreadable or missing file gives an empty text, so comparing the result with a non-empty
// expectation also proves that the file exists.
QString LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Replaces whatever the file held. The file is closed when the function returns, so the caller can
// read it at once. A failed ASSERT leaves only this function, not the test that called it.
void EscreveArquivo(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

using ApoioTeste::ErroXmlSec;

// Finds the first opening tag written without attributes and returns what stands before the next
// closing tag. For "b" in "<a><b>xy</b></a>" the opening is at 3 and the closing at 8, so the
// piece starts at 6 and has 8 - 3 - 3 = 2 characters, "xy". A tag that is not there gives an empty
// text.
QString Entre(const QString& xml, const QString& tag)
{
    const QString a = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype i = xml.indexOf(a);
    if (i < 0)
        return QString();
    const qsizetype f = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), i);
    return xml.mid(i + a.size(), f - i - a.size());
}

// Counts the print calls and keeps the pointer of the last one without reading through it, so
// nothing is printed and no PDF file appears.
class Impressora : public REVAzAZaDANFEClass {
public:
    int pdfs = 0, impressos = 0;
    // Starts as an address that is neither null nor a document. A null seen later therefore proves
    // a call that passed null, and not the absence of a call.
    const TNFe* ultimo = reinterpret_cast<const TNFe*>(1);
    void ImprimirDANFE(const TNFe* n) override { ++impressos; ultimo = n; }
    void ImprimirDANFEPDF(const TNFe* n) override { ++pdfs; ultimo = n; }
};

// The mail fake that also keeps the bytes of the attached stream.
class MailGravador : public ApoioTeste::MailGravador {
public:
    QByteArray xmlAnexado;
    void AddAttachmentStream(QIODevice* s, const QString& n, TZUZuMailDisposicao d) override
    {
        ApoioTeste::MailGravador::AddAttachmentStream(s, n, d);
        // Read during the call, so the test does not depend on the stream outliving it. Reading
        // starts at the stream's current position: the whole document arrives only if the sender
        // left the stream at its beginning.
        xmlAnexado = s->readAll();
    }
};

// Settings in INI form that the fixture hands to the web service configuration. The 2.00 keys go
// with the QR code version that NotaNFCe selects.
const QStringList Parametros = {
    QStringLiteral("[NFCe_SP_H]"),
    QStringLiteral("URL-QRCode_2.00=https://sp-h/qrcode2?p="),
    QStringLiteral("URL-ConsultaNFCe_2.00=https://sp-h/consulta2"),
};

// The temporary directory is a member, so every test has its own and it is removed with the
// fixture. It already exists when SetUp runs, because members are built before.
class Documentos : public ComponenteTeste::DocumentosNFe {
protected:
    void SetUp() override
    {
        DocumentosNFe::SetUp();
        TConfiguracoesNFe& c = nfe.Configuracoes();
        c.WebServices().Params = Parametros;
        // Only the paths are set here, the folders are not created. The test with another
        // company's certificate relies on that: a folder that exists afterwards would mean that
        // something was written.
        c.Arquivos().SetPathSalvar(pasta.filePath(QStringLiteral("salvar")));
        c.Arquivos().PathNFe = pasta.filePath(QStringLiteral("nfe"));
        c.Arquivos().SetPathSchemas(HttpsStub::PastaEsquemas());
    }

    // Chooses the certificate file by parameter, so a test can sign as the issuer or as another
    // company; the same password opens both. When the test certificates could not be prepared, the
    // ASSERT ends this helper with their error text and the settings stay as they were.
    void ComCertificado(const QString& pfx)
    {
        const CertificadosTeste& cert = CertificadosTeste::Get();
        ASSERT_TRUE(cert.ok) << cert.erro.toStdString();
        nfe.Configuracoes().Geral().SetSSLLib(libOpenSSL);
        nfe.Configuracoes().Certificados().SetArquivoPFX(pfx);
        nfe.Configuracoes().Certificados().SetSenha(cert.senhaPfx.toUtf8());
    }
    // Turns the base document into a consumer note of model 65. The test environment is set in the
    // model and in the settings alike, so that both agree. The CSC and its identifier are what the
    // QR code of a consumer note is computed with, so they must be in place before signing.
    NotaFiscal& NotaNFCe()
    {
        NotaFiscal& n = Nota();
        TNFe& m = n.NFe;
        m.Ide.modelo = 65;
        m.Ide.tpAmb = taHomologacao;
        m.Ide.tpImp = tiNFCe;
        m.Ide.idDest = doInterna;
        m.Ide.dSaiEnt = TDateTime();
        m.Det.Items(0).Prod.CFOP = QStringLiteral("5102");
        nfe.Configuracoes().WebServices().Ambiente = taHomologacao;
        nfe.Configuracoes().Geral().SetCSC(QStringLiteral("ABCDEF123456"));
        nfe.Configuracoes().Geral().SetIdCSC(QStringLiteral("1"));
        nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
        return n;
    }

    QTemporaryDir pasta;
};

TEST_F(Documentos, ANewNFCeTakesTheSettingsDefaults)
{
    // These settings come before the first Add because a new document takes its defaults at the
    // moment it is added; a later change of settings would not be seen in it.
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    nfe.Configuracoes().WebServices().Ambiente = taHomologacao;
    nfe.Configuracoes().Geral().FormaEmissao = teOffLine;
    Impressora d;
    d.TipoDANFE = tiNFCe;
    NotaFiscal& sem = nfe.NotasFiscais().Add();
    EXPECT_EQ(sem.NFe.Ide.tpImp, TIde().tpImp);  // no DANFE, no print format
    // The second document is added after this line and takes the print format from d, while the
    // first one, added before, keeps the model's own default.
    nfe.SetDANFE(&d);
    const TNFe& n = nfe.NotasFiscais().Add().NFe;
    EXPECT_EQ(n.Ide.modelo, 65);
    EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 4.00);
    EXPECT_EQ(n.Ide.tpNF, tnSaida);
    EXPECT_EQ(n.Ide.indPag, ipVista);
    EXPECT_EQ(n.Ide.verProc, QStringLiteral("ZUZuNFe"));
    EXPECT_EQ(n.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(n.Ide.tpEmis, teOffLine);
    EXPECT_EQ(n.Ide.tpImp, tiNFCe);
    EXPECT_EQ(n.Emit.EnderEmit.nro, QStringLiteral("SEM NUMERO"));
    EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
    // The printer object is local to this test and ends before the component does, so it is
    // detached here.
    nfe.SetDANFE(nullptr);

    // The collection's owner must be the NF-e component.
    QObject outro;
    // The constructor itself refuses the owner by raising, so no collection comes into being.
    // Mensagem returns the text of what was raised, and an empty text when nothing was.
    EXPECT_EQ(Mensagem([&] { TNotasFiscais c(&outro); }), QStringLiteral("AOwner deve ser do tipo REVAzAZa"));
    EXPECT_EQ(nfe.NotasFiscais().GetNamePath(), QStringLiteral("NotaFiscal"));
    EXPECT_EQ(nfe.NotasFiscais().ZUZuNFe(), &nfe);
}

TEST_F(Documentos, GeneratingTwiceGivesOneTextAndARenumberedDocumentKeepsItsFolder)
{
    NotaFiscal& n = Nota();
    const QString primeiro = n.GerarXML();
    EXPECT_TRUE(primeiro.startsWith(Declaracao + QStringLiteral("<NFe "))) << primeiro.left(80).toStdString();
    // A second generation from an unchanged model must not add, drop or reorder anything.
    EXPECT_EQ(n.GerarXML(), primeiro);
    EXPECT_TRUE(n.Alertas().isEmpty()) << n.Alertas().toStdString();
    // The access key has 44 digits; NumID gives it without the "NFe" that precedes it in the Id
    // attribute.
    EXPECT_EQ(n.NumID().size(), 44);
    EXPECT_TRUE(n.NomeArq().isEmpty());

    // Loaded from a file, then renumbered: the new key's name in the old folder.
    const QString dir = pasta.filePath(QStringLiteral("recebidas"));
    QDir().mkpath(dir);
    EscreveArquivo(dir + QStringLiteral("/nota.xml"), primeiro.toUtf8());
    TNotasFiscais& c = nfe.NotasFiscais();
    // The collection's documents end here, and the reference n with them. The text generated
    // before is a copy and is what gets loaded again.
    c.Clear();
    ASSERT_TRUE(c.LoadFromFile(dir + QStringLiteral("/nota.xml")));
    NotaFiscal& lida = c.Items(0);
    EXPECT_EQ(lida.NomeArq(), dir + QStringLiteral("/nota.xml"));
    lida.GerarXML();
    EXPECT_EQ(lida.NomeArq(), dir + QStringLiteral("/nota.xml"));  // same key, same name
    // The number is part of the access key, so changing it changes the key at the next generation,
    // and with it the file name. The folder stays the one the file was loaded from.
    lida.NFe.Ide.nNF = 124;
    lida.GerarXML();
    EXPECT_EQ(lida.NomeArq(), dir + QLatin1Char('/') + lida.NumID() + QStringLiteral("-nfe.xml"));
    // In the key the number follows state (2), year and month (4), CNPJ (14), model (2) and series
    // (3). These make 25 digits, so the nine digits from position 25 are the number, padded to
    // 000000124.
    EXPECT_TRUE(lida.NumID().mid(25, 9) == QStringLiteral("000000124")) << lida.NumID().toStdString();
    // An alert of the writer is kept as text.
    lida.NFe.Emit.xNome.clear();
    // Generation still gives a text when a required field is empty: the problem is reported in the
    // alerts under the field's name and nothing is raised.
    lida.GerarXML();
    EXPECT_TRUE(lida.Alertas().contains(QStringLiteral("xNome"))) << lida.Alertas().toStdString();
}

TEST_F(Documentos, TheRuleOfTheOriginalText)
{
    // An empty document is enough, since the test only sets texts and never generates from the
    // model.
    NotaFiscal& n = nfe.NotasFiscais().Add();
    // Each row gives the text set, the text expected back and whether it counts as signed. The
    // last row, with SIGNATURE in capitals, shows that the search for a signature ignores case.
    struct {
        QString entrada, esperado;
        bool assinado;
    } casos[] = {
        {Declaracao + QStringLiteral("<NFe/>"), Declaracao + QStringLiteral("<NFe/>"), false},
        // Another declaration gives way to the UTF-8 one: never two declarations.
        {QStringLiteral("<?xml version='1.0' encoding='utf-8'?><NFe/>"), Declaracao + QStringLiteral("<NFe/>"), false},
        {QStringLiteral("<NFe/>"), Declaracao + QStringLiteral("<NFe/>"), false},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe/>"), Declaracao + QStringLiteral("<NFe/>"), false},
        {QStringLiteral("<NFe><Signature/></NFe>"), Declaracao + QStringLiteral("<NFe><Signature/></NFe>"), true},
        {Declaracao + QStringLiteral("<NFe><SIGNATURE/></NFe>"), Declaracao + QStringLiteral("<NFe><SIGNATURE/></NFe>"), true},
    };
    // One document serves all rows, so each text also has to replace the one of the row before.
    for (const auto& c : casos) {
        n.SetXMLOriginal(c.entrada);
        EXPECT_EQ(n.XMLOriginal(), c.esperado) << c.entrada.toStdString();
        // A signed text is XMLAssinado; another empties it (reading it would sign).
        if (c.assinado) {
            EXPECT_EQ(n.XMLAssinado(), c.esperado) << c.entrada.toStdString();
        }
    }
    // A signed text followed by an unsigned one: if the first were kept, XMLAssinado would still
    // return it, and the call below would raise nothing.
    n.SetXMLOriginal(QStringLiteral("<NFe><Signature/></NFe>"));
    n.SetXMLOriginal(QStringLiteral("<NFe/>"));
    // Now empty: reading XMLAssinado signs, which needs a certificate.
    EXPECT_FALSE(Mensagem([&] { (void)n.XMLAssinado(); }).isEmpty());
}

TEST_F(Documentos, ASignedNFeIsTheFacadesAnswerAndVerifies)
{
    ComCertificado(CertificadosTeste::Get().pfxEmpresa);
    NotaFiscal& n = Nota();
    const QString gerado = n.GerarXML();
    // The expected text comes from signing the same generated text directly. Comparing it whole
    // with the document's own result works because the same key and text give the same signature
    // bytes.
    const QString esperado = nfe.SSL().Assinar(gerado, QStringLiteral("NFe"), QStringLiteral("infNFe"));

    // Switched on before Assinar, which writes the signed file itself; the test makes no separate
    // call to save.
    nfe.Configuracoes().Arquivos().Salvar = true;
    n.Assinar();
    EXPECT_EQ(n.XMLAssinado(), esperado);
    EXPECT_EQ(n.XMLOriginal(), esperado);
    // The model keeps the reference reduced to the bare key: the "#NFe" in front of it is dropped.
    EXPECT_EQ(n.NFe.signature.URI, n.NumID());
    EXPECT_EQ(n.NFe.signature.DigestValue, Entre(esperado, QStringLiteral("DigestValue")));
    EXPECT_FALSE(n.NFe.signature.SignatureValue.isEmpty());
    EXPECT_FALSE(n.NFe.signature.X509Certificate.isEmpty());
    EXPECT_EQ(ErroXmlSec(n.XMLAssinado()), QString());
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();
    // Saved under the default name, NomeArq untouched.
    EXPECT_TRUE(n.NomeArq().isEmpty());
    // The name is computed again from the document, and the file found there must hold the signed
    // text, not the text before signing.
    EXPECT_EQ(LeArquivo(n.CalcularNomeArquivoCompleto()), esperado);

    // Generated again from the model, the same signature block: still valid.
    const QString regerado = n.GerarXML();
    EXPECT_EQ(regerado, n.XMLAssinado());
    EXPECT_EQ(ErroXmlSec(regerado), QString());

    // A change of infNFe after signing breaks it.
    n.NFe.Emit.xFant = QStringLiteral("OUTRO NOME");
    n.GerarXML();
    EXPECT_FALSE(n.VerificarAssinatura());
    EXPECT_TRUE(n.ErroValidacao().startsWith(QStringLiteral("Falha na validação da assinatura da nota: 123\r\n"))) << n.ErroValidacao().toStdString();
    // The collection's version gathers the messages of its documents in erros, each followed by a
    // line break.
    QString erros;
    EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
    EXPECT_EQ(erros, n.ErroValidacao() + QStringLiteral("\r\n"));
    nfe.NotasFiscais().Clear();
    // An empty collection counts as a failure, not as a success with nothing to check. The
    // comparison below also shows that erros is overwritten: the earlier message is gone.
    EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
    EXPECT_EQ(erros, QStringLiteral("Nenhuma NFe carregada"));
}

TEST_F(Documentos, ASignedNFCeCarriesItsQrCodeBeforeTheSignature)
{
    ComCertificado(CertificadosTeste::Get().pfxEmpresa);
    NotaFiscal& n = NotaNFCe();
    // The digest of the text as it is before the QR code is added. The expectations below need it
    // to stay the same after Assinar, since the QR code itself contains the digest.
    const QString digestoSemQr = Entre(nfe.SSL().Assinar(n.GerarXML(), QStringLiteral("NFe"), QStringLiteral("infNFe")),
                                       QStringLiteral("DigestValue"));
    n.Assinar();
    const QString xml = n.XMLAssinado();
    EXPECT_EQ(n.XMLOriginal(), xml);
    const qsizetype fimInf = xml.indexOf(QStringLiteral("</infNFe>"));
    const qsizetype supl = xml.indexOf(QStringLiteral("<infNFeSupl>"));
    const qsizetype assinatura = xml.indexOf(QStringLiteral("<Signature"));
    EXPECT_GT(fimInf, 0);
    // "</infNFe>" has 9 characters, so the supplement must begin directly after it, with nothing
    // between.
    EXPECT_EQ(supl, fimInf + 9);
    EXPECT_GT(assinatura, supl);
    // The supplement stands outside infNFe and so does not alter the digest. That is what lets the
    // QR code be computed from the digest and then put into the same document.
    EXPECT_EQ(Entre(xml, QStringLiteral("DigestValue")), digestoSemQr);
    EXPECT_EQ(n.NFe.signature.DigestValue, digestoSemQr);

    const TNFe& m = n.NFe;
    // Computed again from the model's own fields and the digest, to be compared with what signing
    // stored in the model and wrote to the text.
    const QString qr = nfe.GetURLQRCode(m.Ide.cUF, m.Ide.tpAmb, n.NumID(), m.Dest.CNPJCPF, m.Ide.dEmi, m.Total.ICMSTot.vNF,
                                        m.Total.ICMSTot.vICMS, digestoSemQr, 4.00);
    EXPECT_FALSE(qr.isEmpty());
    EXPECT_EQ(m.infNFeSupl.qrCode, qr);
    EXPECT_EQ(m.infNFeSupl.urlChave, nfe.GetURLConsultaNFCe(m.Ide.cUF, m.Ide.tpAmb, 4.00));
    // The address is written in a CDATA section, so it is compared as it is, without XML escapes.
    EXPECT_TRUE(xml.contains(QStringLiteral("<qrCode><![CDATA[") + qr + QStringLiteral("]]></qrCode>"))) << xml.toStdString();
    EXPECT_EQ(ErroXmlSec(xml), QString());
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();
    // Validar raises when the schema refuses the document, which would fail the test; no
    // expectation is needed.
    n.Validar();
}

TEST_F(Documentos, ASignedNFCePrintsOnTheReceiptPrinterWithItsQrCode)
{
    ComCertificado(CertificadosTeste::Get().pfxEmpresa);
    NotaFiscal& n = NotaNFCe();
    n.Assinar();
    const TNFe& m = n.NFe;
    // Signing is what fills in the QR code, so the receipt can be printed with it only after
    // Assinar.
    const QString qr = m.infNFeSupl.qrCode;
    ASSERT_FALSE(qr.isEmpty());
    REVAzAZaDANFeESCPOS danfe;
    TZUZuPosPrinter impressora;
    danfe.SetPosPrinter(&impressora);

    // ESC/POS bytes on a file port: the reset first, the QR content in the store command,
    // the cut last.
    impressora.SetModelo(ppEscBematech);
    impressora.Porta = pasta.filePath(QStringLiteral("porta"));
    // An empty ordinary file serves as the printer's device, so the bytes sent can be read back.
    EscreveArquivo(impressora.Porta, QByteArray());
    impressora.CortaPapel = true;
    danfe.ImprimirDANFE(&m);
    QFile porta(impressora.Porta);
    ASSERT_TRUE(porta.open(QIODevice::ReadOnly));
    const QByteArray escritos = porta.readAll();
    EXPECT_TRUE(escritos.startsWith(impressora.Traduzir({QStringLiteral("</zera>")})));
    const QByteArray dados = qr.toUtf8();
    // The command's length counts the three bytes "1P0" as well as the data, and is sent low byte
    // first. With 300 bytes of data it is 303, sent as 47 and 1, since 1 * 256 + 47 = 303. The
    // size is taken from the UTF-8 bytes, not from the characters.
    const int tam = int(dados.size()) + 3;
    EXPECT_TRUE(escritos.contains(QByteArray("\x1D(k") + char(tam & 0xFF) + char(tam >> 8) + "1P0" + dados));
    // The command ends in a zero byte, so the length 3 is given explicitly; without it the array
    // would stop before the zero.
    EXPECT_TRUE(escritos.endsWith(QByteArray("\x1DV\x00", 3)));

    // The report back end: the receipt as a PDF whose QR code reads back as the note's.
    for (const char* programa : {"pdftotext", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
            GTEST_SKIP() << programa << " ausente";
    // The programs are looked for only after the ESC/POS checks, so those run on every machine. If
    // one is absent the test ends there as skipped.
    TReciboPosRelatorio pagina;
    pagina.ArquivoPDF = pasta.filePath(QStringLiteral("recibo.pdf"));
    // With a destination set, the same receipt and printer objects draw on the report instead of
    // writing to the port. It is set only now because the part above needs the port.
    impressora.Destino = &pagina;
    danfe.ImprimirDANFE(&m);
    // Runs a program, waits up to a minute and returns its standard output. A program that fails
    // to start or prints nothing gives an empty text, which the comparisons below then reject.
    auto rodar = [](const QString& programa, const QStringList& args) {
        QProcess p;
        p.start(programa, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // The final "-" sends the text to standard output, where rodar picks it up.
    const QString texto = rodar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pagina.ArquivoPDF, QStringLiteral("-")});
    for (const QString& esperado : {QStringLiteral("Documento Auxiliar da Nota Fiscal de Consumidor"),
                                    QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR"),
                                    QStringLiteral("Consulte pela Chave de Acesso em"), m.infNFeSupl.urlChave,
                                    QStringLiteral("NFC-e nº %1").arg(m.Ide.nNF, 9, 10, QLatin1Char('0'))})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    const QString png = pasta.filePath(QStringLiteral("recibo"));
    // With -singlefile the program adds only ".png" to the name given, without a page number,
    // which is why the next call appends that extension itself.
    rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pagina.ArquivoPDF, png});
    // The bar code reader ends its output with a line break, which is trimmed before the
    // comparison.
    EXPECT_EQ(rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png + QStringLiteral(".png")})
                  .trimmed(),
              qr);
}

TEST_F(Documentos, AnotherCompanysCertificateStopsBeforeAnythingIsWritten)
{
    // The certificate is a valid one with the right password, so what stops the signing is that it
    // belongs to a company other than the note's issuer.
    ComCertificado(CertificadosTeste::Get().pfxOutraEmpresa);
    nfe.Configuracoes().Arquivos().Salvar = true;
    NotaFiscal& n = Nota();
    EXPECT_FALSE(Mensagem([&] { n.Assinar(); }).isEmpty());
    EXPECT_TRUE(n.XMLOriginal().isEmpty());
    EXPECT_TRUE(n.NFe.signature.DigestValue.isEmpty());
    // Saving is on, so a check made too late would have left at least one of these folders behind.
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("nfe"))).exists());
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("salvar"))).exists());

    // A before-signing handler signs instead: no certificate check.
    nfe.SetOnAntesDeAssinar([](QString& xml, const QString&, const QString&, const QString&, const QString&, const QString&) {
        xml.replace(QStringLiteral("</NFe>"), QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#NFeX\"><DigestValue>AAA=</DigestValue></Reference></SignedInfo><SignatureValue>BBB=</SignatureValue><KeyInfo><X509Data><X509Certificate>CCC=</X509Certificate></X509Data></KeyInfo></Signature></NFe>"));
    });
    nfe.Configuracoes().Arquivos().Salvar = false;
    n.Assinar();
    EXPECT_EQ(n.NFe.signature.DigestValue, QStringLiteral("AAA="));
    EXPECT_EQ(n.NFe.signature.URI, QStringLiteral("X"));
}

TEST_F(Documentos, ValidationLooksAtTheBareNFe)
{
    ComCertificado(CertificadosTeste::Get().pfxEmpresa);
    NotaFiscal& n = Nota();
    n.Assinar();
    n.Validar();

    // An authorised document whose protocol the schema of NFe never sees.
    TProcNFe proc;
    proc.XML_NFe = n.XMLAssinado();
    // The protocol carries the note's own key and digest, but also the element naoDoLeiaute, which
    // the layout does not have. If validation took in the protocol as well as the note, this
    // element would make it fail.
    proc.XML_prot = QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP</verAplic><chNFe>") + n.NumID() +
                    QStringLiteral("</chNFe><dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto><nProt>135180000000001</nProt><digVal>") +
                    n.NFe.signature.DigestValue + QStringLiteral("</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo><naoDoLeiaute/></infProt></protNFe>");
    proc.Versao = QStringLiteral("4.00");
    ASSERT_TRUE(proc.GerarXML());
    // The document's text is now the wrapper with note and protocol inside. The text keeps the
    // wrapper, so validation has to take the bare note out of it each time.
    n.SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);
    EXPECT_TRUE(n.XMLOriginal().contains(QStringLiteral("<nfeProc")));
    n.Validar();

    // A document the schema refuses: without ExibirErroSchema the text ends with the alerts.
    NotaFiscal& ruim = Nota();
    ruim.NFe.Ide.nNF = 77;
    // Without a name the note breaks the schema and also gives an alert, and the short form of the
    // message needs that alert for its ending.
    ruim.NFe.Emit.xNome.clear();
    ruim.GerarXML();
    ASSERT_FALSE(ruim.Alertas().isEmpty());
    nfe.Configuracoes().Geral().ExibirErroSchema = false;
    const QString curto = Mensagem([&] { ruim.Validar(); });
    EXPECT_EQ(curto, QStringLiteral("Falha na validação dos dados da nota: 77\r\n") + ruim.Alertas());
    EXPECT_EQ(ruim.ErroValidacao(), curto);
    EXPECT_TRUE(ruim.ErroValidacaoCompleto().startsWith(curto + QStringLiteral("\r\n")));
    // The two extra characters are the line break after the short message: the complete text must
    // have something more behind it, not merely end with an empty line.
    EXPECT_GT(ruim.ErroValidacaoCompleto().size(), curto.size() + 2);
    nfe.Configuracoes().Geral().ExibirErroSchema = true;
    // The same failure raised again: the switch changes only which of the two texts is raised,
    // while the complete one was available in both cases.
    EXPECT_EQ(Mensagem([&] { ruim.Validar(); }), ruim.ErroValidacaoCompleto());

    // The collection stops at the first failure: the later documents stay unchecked.
    NotaFiscal& terceira = Nota();
    terceira.NFe.Ide.nNF = 78;
    terceira.NFe.Emit.xNome.clear();
    terceira.GerarXML();
    // The collection holds a valid note, then number 77, then number 78. The first passes, the
    // second raises its own message, and the empty error text of the third shows that it was never
    // reached.
    EXPECT_EQ(Mensagem([&] { nfe.NotasFiscais().Validar(); }), ruim.ErroValidacaoCompleto());
    EXPECT_TRUE(terceira.ErroValidacao().isEmpty());
}

TEST_F(Documentos, FileNamesAndFolders)
{
    TArquivosConfNFe& arq = nfe.Configuracoes().Arquivos();
    arq.SetSepararPorMes(true);
    NotaFiscal& n = Nota();
    // The default name is built from the access key, which exists only after generation. Before
    // that, saving is refused and no file with an incomplete name can arise.
    EXPECT_EQ(Mensagem([&] { n.CalcularNomeArquivoCompleto(); }), QStringLiteral("ID Inválido. Impossível Salvar XML"));
    EXPECT_EQ(Mensagem([&] { n.GravarTXT(); }), QStringLiteral("ID Inválido. Impossível Salvar XML"));
    n.GerarXML();
    const QString nome = n.NumID() + QStringLiteral("-nfe.xml");
    EXPECT_EQ(n.NomeArquivoPadrao(), nome);

    // The folder of the current date, or of the issue date with EmissaoPathNFe.
    Clock::SetFixed(QDateTime(QDate(2019, 7, 2), QTime(10, 0)));
    const QString agora = arq.GetPathNFe(TDateTime(Clock::Now()), DocumentoBase::CNPJEmitente, 55);
    const QString emissao = arq.GetPathNFe(n.NFe.Ide.dEmi, DocumentoBase::CNPJEmitente, 55);
    ASSERT_NE(agora, emissao);
    EXPECT_EQ(n.CalcularNomeArquivoCompleto(), agora + QLatin1Char('/') + nome);
    arq.EmissaoPathNFe = true;
    EXPECT_EQ(n.CalcularNomeArquivoCompleto(), emissao + QLatin1Char('/') + nome);

    // Each row gives a name, a folder and the path expected. A name with a path of its own
    // overrides the folder; a final slash is not doubled; an empty name or folder is replaced by
    // its default. The default folder is the issue date's, because EmissaoPathNFe stays on from
    // above.
    struct {
        QString nome, pasta, esperado;
    } casos[] = {
        {QString(), QString(), emissao + QLatin1Char('/') + nome},
        {QStringLiteral("/outra/pasta/x.xml"), QStringLiteral("/ignorada"), QStringLiteral("/outra/pasta/x.xml")},
        {QStringLiteral("x.xml"), QStringLiteral("/tmp/notas"), QStringLiteral("/tmp/notas/x.xml")},
        {QStringLiteral("x.xml"), QStringLiteral("/tmp/notas/"), QStringLiteral("/tmp/notas/x.xml")},
        {QString(), QStringLiteral("/tmp/notas"), QStringLiteral("/tmp/notas/") + nome},
        {QStringLiteral("x.xml"), QString(), emissao + QStringLiteral("/x.xml")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(n.CalcularNomeArquivoCompleto(c.nome, c.pasta), c.esperado) << c.nome.toStdString() << " | " << c.pasta.toStdString();

    // GravarXML keeps the name; GravarTXT writes the TXT beside it, without a declaration.
    const QString destino = pasta.filePath(QStringLiteral("saida"));
    ASSERT_TRUE(n.GravarXML(QString(), destino));
    EXPECT_EQ(n.NomeArq(), destino + QLatin1Char('/') + nome);
    EXPECT_EQ(LeArquivo(n.NomeArq()), n.XMLOriginal());
    // A fiscal document is read by the program's user only.
    EXPECT_EQ(ModoDoArquivo(n.NomeArq()), 0600u);
    // The name is given as .xml and the text file written as .txt. The document remembers the .xml
    // form, so GravarTXT changes NomeArq although it writes no XML under that name.
    ASSERT_TRUE(n.GravarTXT(QStringLiteral("nota.xml"), destino));
    EXPECT_EQ(ModoDoArquivo(destino + QStringLiteral("/nota.txt")), 0600u);
    const QString txt = LeArquivo(destino + QStringLiteral("/nota.txt"));
    EXPECT_FALSE(txt.isEmpty());
    EXPECT_FALSE(txt.startsWith(QStringLiteral("<?xml")));
    EXPECT_EQ(n.NomeArq(), destino + QStringLiteral("/nota.xml"));

    // GravarStream empties the stream first.
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    // Filler that would remain before or after the document if the stream were not emptied; the
    // comparison with the whole buffer would then fail.
    b.write(QByteArray(100000, 'x'));
    EXPECT_TRUE(n.GravarStream(b));
    EXPECT_EQ(b.data(), n.XMLOriginal().toUtf8());

    // The collection: one file name for every document; the TXT of all.
    NotaFiscal& outra = Nota();
    outra.NFe.Ide.nNF = 200;
    TNotasFiscais& c = nfe.NotasFiscais();
    // Each document is written to this one file in turn, so the file ends up with the text of the
    // last, and that is the one compared.
    ASSERT_TRUE(c.GravarXML(destino + QStringLiteral("/lote.xml")));
    EXPECT_EQ(outra.NomeArq(), destino + QStringLiteral("/lote.xml"));
    EXPECT_EQ(LeArquivo(destino + QStringLiteral("/lote.xml")), outra.XMLOriginal());
    // Without a name each document goes to its default path again, even though NomeArq still holds
    // the shared file of the call before.
    ASSERT_TRUE(c.GravarXML());
    EXPECT_EQ(LeArquivo(emissao + QLatin1Char('/') + outra.NumID() + QStringLiteral("-nfe.xml")), outra.XMLOriginal());
    ASSERT_TRUE(c.GravarTXT());
    QFile lote(arq.PathSalvar() + QStringLiteral("/NFe.TXT"));
    ASSERT_TRUE(lote.open(QIODevice::ReadOnly));
    // The first line announces the number of documents in the file, here n and outra, hence 2.
    EXPECT_TRUE(lote.readAll().startsWith("NOTA FISCAL|2\r\n"));
    c.Clear();
    // With no documents the answer is false and no empty file is left behind.
    EXPECT_FALSE(c.GravarTXT(destino + QStringLiteral("/vazio.txt")));
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral("/vazio.txt")));
}

// On a computer in another zone the folder of the issue date is the month the note's XML
// carries: 01:30 in UTC on 1 April 2018 is 22:30 on 31 March in São Paulo.
TEST_F(Documentos, TheFolderOfTheIssueDateIsTheMonthTheXmlCarries)
{
    // Puts the process in UTC for this test, so the times below are UTC. On a machine in the
    // note's own zone both rules would give the same month and the test would prove nothing.
    const FusoDoSistema utc("UTC");
    TArquivosConfNFe& arq = nfe.Configuracoes().Arquivos();
    arq.SetSepararPorMes(true);
    arq.EmissaoPathNFe = true;
    NotaFiscal& n = Nota();
    n.NFe.Ide.dEmi = TDateTime(QDate(2018, 4, 1), QTime(1, 30, 0));
    n.NFe.Ide.dSaiEnt = n.NFe.Ide.dEmi;
    n.GerarXML();
    // First makes sure that the XML really carries the March date; otherwise the folder check
    // below would have no basis.
    ASSERT_TRUE(n.XMLOriginal().contains(QStringLiteral("<dhEmi>2018-03-31T22:30:00-03:00</dhEmi>")));
    const QString marco = arq.GetPathNFe(TDateTime(QDate(2018, 3, 31)), DocumentoBase::CNPJEmitente, 55);
    // The folder ends in year and month, so a path taken from the unconverted date would end in
    // 201804.
    EXPECT_TRUE(marco.endsWith(QStringLiteral("201803"))) << marco.toStdString();
    EXPECT_EQ(n.CalcularNomeArquivoCompleto(), marco + QLatin1Char('/') + n.NumID() + QStringLiteral("-nfe.xml"));
}

TEST_F(Documentos, LoadingFromTextStreamAndFile)
{
    NotaFiscal& a = Nota();
    NotaFiscal& b = Nota();
    b.NFe.Ide.nNF = 124;
    b.NFe.Det.Items(0).Prod.xProd = QStringLiteral("BOLO &lt; DOCE");  // as typed: "&lt;" is text
    const QString xa = a.GerarXML(), xb = b.GerarXML();
    // Both documents go with the collection's first Clear: only their texts are kept.
    const QString chaveA = a.NumID();
    ASSERT_TRUE(xb.contains(QStringLiteral("BOLO &amp;lt; DOCE")));
    TProcNFe proc;
    proc.XML_NFe = xa;
    proc.XML_prot = QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP</verAplic><chNFe>") + chaveA +
                    QStringLiteral("</chNFe><dhRecbto>2018-03-25T13:10:00-03:00</dhRecbto><nProt>135180000000001</nProt><digVal>X</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>");
    proc.Versao = QStringLiteral("4.00");
    ASSERT_TRUE(proc.GerarXML());
    const QString nfeProc = proc.Gerador.ArquivoFormatoXML;
    // An XML declaration may stand only at the beginning of a text, so the wrapper is cut free of
    // it before it is joined behind or in front of another note.
    const QString nfeProcSemDeclaracao = nfeProc.mid(nfeProc.indexOf(QStringLiteral("<nfeProc")));
    const QString bareA = xa.mid(Declaracao.size()), bareB = xb.mid(Declaracao.size());

    TNotasFiscais& c = nfe.NotasFiscais();
    c.Clear();
    // Each row gives a text and the number of documents expected from it. The rows mix bare and
    // wrapped notes in both orders, because a bare note followed by a wrapped one must not be cut
    // at the wrong closing tag.
    struct {
        QString texto;
        int documentos;
    } casos[] = {
        {Declaracao + bareA + QStringLiteral("\r\n") + bareB, 2},
        {nfeProc, 1},
        {bareB + QStringLiteral(" ") + nfeProcSemDeclaracao, 2},  // each piece ends with its own wrapper
        {nfeProcSemDeclaracao + bareB, 2},
        {QStringLiteral("<outro/>"), 0},
    };
    for (const auto& caso : casos) {
        c.Clear();
        // After the Clear the answer must be true exactly when the text contained a document.
        EXPECT_EQ(c.LoadFromString(caso.texto), caso.documentos > 0);
        EXPECT_EQ(c.Count(), caso.documentos) << caso.texto.left(60).toStdString();
    }
    c.Clear();
    ASSERT_TRUE(c.LoadFromString(nfeProc));
    // The status comes from the protocol in the wrapper: code 100 makes the note confirmed and
    // processed, and not cancelled.
    EXPECT_EQ(c.Items(0).NFe.procNFe.cStat, 100);
    EXPECT_TRUE(c.Items(0).Confirmada());
    EXPECT_TRUE(c.Items(0).Processada());
    EXPECT_FALSE(c.Items(0).Cancelada());
    EXPECT_EQ(c.Items(0).Msg(), QStringLiteral("Autorizado o uso da NF-e"));
    EXPECT_EQ(c.Items(0).NumID(), chaveA);
    // A text without NFe adds nothing; the answer tells whether documents were there.
    EXPECT_TRUE(c.LoadFromString(QStringLiteral("<nada/>")));
    EXPECT_EQ(c.Count(), 1);

    // "&amp;lt;" is read once: the product keeps "&lt;".
    c.Clear();
    ASSERT_TRUE(c.LoadFromString(xb));
    EXPECT_EQ(c.Items(0).NFe.Det.Items(0).Prod.xProd, QStringLiteral("BOLO &lt; DOCE"));
    // Named entities of accented letters are taken; regeneration gives the key again.
    c.Clear();
    QString comEntidade = bareA;
    // XML itself predefines just five named entities, and this is not one of them, so the loader
    // has to translate it before the text is parsed.
    comEntidade.replace(QStringLiteral("BOLO DE ANIVERSARIO"), QStringLiteral("BOLO DE ANIVERS&Aacute;RIO"));
    ASSERT_TRUE(c.LoadFromString(comEntidade, true));
    EXPECT_EQ(c.Items(0).NFe.Det.Items(0).Prod.xProd, QStringLiteral("BOLO DE ANIVERSÁRIO"));
    EXPECT_EQ(c.Items(0).NumID(), chaveA);

    // From a stream in Windows-1252 without declaration.
    c.Clear();
    QString cp = bareA;
    cp.replace(QStringLiteral("BOLO DE ANIVERSARIO"), QStringLiteral("BOLO DE ANIVERSÁRIO"));
    QBuffer s;
    // In Windows-1252 the accented letter is a single byte which, followed by a plain letter, is
    // not valid UTF-8. The loader has to notice this without help from a declaration.
    s.setData(QStringToCp1252(cp));
    ASSERT_TRUE(c.LoadFromStream(s));
    EXPECT_EQ(c.Items(0).NFe.Det.Items(0).Prod.xProd, QStringLiteral("BOLO DE ANIVERSÁRIO"));
    // ... and one that declares another encoding: the text keeps one declaration, UTF-8's.
    c.Clear();
    QBuffer latin;
    latin.setData(QStringToCp1252(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + cp));
    ASSERT_TRUE(c.LoadFromStream(latin));
    EXPECT_EQ(c.Items(0).NFe.Det.Items(0).Prod.xProd, QStringLiteral("BOLO DE ANIVERSÁRIO"));
    EXPECT_TRUE(c.Items(0).XMLOriginal().startsWith(Declaracao + QStringLiteral("<NFe")));

    // LoadFromFile names only the documents it added.
    const QString arq = pasta.filePath(QStringLiteral("duas.xml"));
    EscreveArquivo(arq, (bareA + bareB).toUtf8());
    // There is no Clear before this load: the note from the stream stays at index 0 without a file
    // name, and the two from the file follow it, which makes 3.
    ASSERT_TRUE(c.LoadFromFile(arq));
    ASSERT_EQ(c.Count(), 3);
    EXPECT_TRUE(c.Items(0).NomeArq().isEmpty());
    EXPECT_EQ(c.Items(1).NomeArq(), arq);
    EXPECT_EQ(c.Items(2).NomeArq(), arq);

    // A document the reader refuses raises and is not left in the batch.
    QString semId = bareA;
    // An empty Id leaves the reader without an access key. The document has already been
    // recognised in the text by then, so the count below checks that it was taken out again.
    semId.replace(QRegularExpression(QStringLiteral("Id=\"NFe\\d+\"")), QStringLiteral("Id=\"\""));
    EXPECT_FALSE(Mensagem([&] { c.LoadFromString(semId); }).isEmpty());
    EXPECT_EQ(c.Count(), 3);
}

TEST_F(Documentos, AFileAboveTheXmlLimitIsRefusedBeforeItIsRead)
{
    QByteArray bytes = Nota().GerarXML().toUtf8();
    TNotasFiscais& c = nfe.NotasFiscais();
    c.Clear();
    // Fills the file up to exactly the limit with spaces after the note, which do not disturb the
    // reading. The limit itself is still allowed.
    bytes.append(QByteArray(TamanhoMaximoXml - bytes.size(), ' '));
    const QString noLimite = pasta.filePath(QStringLiteral("no-limite.xml"));
    EscreveArquivo(noLimite, bytes);
    ASSERT_TRUE(c.LoadFromFile(noLimite));
    ASSERT_EQ(c.Count(), 1);
    // One byte more than the limit. The message below states the real size, 10.000.001, which an
    // ordinary file can tell before it is read.
    bytes.append(' ');
    const QString acima = pasta.filePath(QStringLiteral("acima.xml"));
    EscreveArquivo(acima, bytes);
    EXPECT_EQ(Mensagem([&] { c.LoadFromFile(acima); }),
              QStringLiteral("O arquivo %1 tem 10.000.001 bytes e excede o limite de 10.000.000 bytes (10 MB) de um arquivo XML de NF-e.")
                  .arg(acima));
    // The document from the file at the limit is still there: a refused file neither adds nor
    // removes anything.
    EXPECT_EQ(c.Count(), 1);
}

// A signed note read and written again keeps its text to the byte, so its signature stays
// valid, also when it was not written the way this program writes (another issuer's note);
// a note changed after reading is written from its model.
TEST_F(Documentos, ASignedNoteReadAndWrittenAgainKeepsTheTextSigned)
{
    ComCertificado(CertificadosTeste::Get().pfxEmpresa);
    // Each case rewrites the generated text before it is signed, so the signature covers the
    // unusual form. A reader that put the text into this program's own form would break it.
    struct Caso {
        const char* nome;
        QString (*escreve)(const QString&);
    } casos[] = {
        {"as this program writes it", [](const QString& t) { return t; }},
        {"indented", [](const QString& t) { return QString(t).replace(QStringLiteral("><"), QStringLiteral(">\n  <")); }},
        {"amounts without trailing zeros", [](const QString& t) {
             QString r = t;
             // The expression takes off the zeros at the end of a decimal amount. "1.50" becomes
             // "1.5", while "10.00" becomes "10." and loses its point in the second replacement,
             // giving "10".
             static const QRegularExpression valor(QStringLiteral("<(qCom|vUnCom|qTrib|vUnTrib|vProd|vNF)>([0-9]+\\.[0-9]*?)0+</"));
             return r.replace(valor, QStringLiteral("<\\1>\\2</")).replace(QStringLiteral(".</"), QStringLiteral("</"));
         }},
        {"second item numbered 7", [](const QString& t) {
             const qsizetype a = t.indexOf(QStringLiteral("<det nItem="));
             // The 6 is the length of "</det>", so f lies just behind the first item, where a copy
             // of it numbered 7 is inserted. Renumbering the items in sequence would change the
             // signed part.
             const qsizetype f = t.indexOf(QStringLiteral("</det>"), a) + 6;
             QString r = t;
             return r.insert(f, t.mid(a, f - a).replace(QStringLiteral("nItem=\"1\""), QStringLiteral("nItem=\"7\"")));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nfe.NotasFiscais().Clear();
        const QString texto = c.escreve(Nota().GerarXML());
        const QString assinado = nfe.SSL().Assinar(texto, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        // Makes sure the starting text is validly signed, so that a failure further down is due to
        // reading or writing it.
        ASSERT_EQ(ErroXmlSec(assinado), QString());
        // Cuts off the declaration, which is outside the signed part; the comparison after loading
        // therefore looks only at the ending of the text.
        const QString nfeAssinada = assinado.mid(assinado.indexOf(QStringLiteral("<NFe ")));

        TNotasFiscais& lidas = nfe.NotasFiscais();
        lidas.Clear();
        // The second argument asks for the text to be generated again after reading. It is in this
        // step that the note's own text must survive.
        ASSERT_TRUE(lidas.LoadFromString(assinado, true));
        NotaFiscal& lida = lidas.Items(0);
        EXPECT_TRUE(lida.XMLOriginal().endsWith(nfeAssinada)) << lida.XMLOriginal().toStdString();
        EXPECT_EQ(ErroXmlSec(lida.XMLOriginal()), QString());
        EXPECT_TRUE(lida.VerificarAssinatura()) << lida.ErroValidacao().toStdString();

        // Changed after reading: the model's text, whose signature no longer holds.
        lida.NFe.Emit.xFant = QStringLiteral("OUTRO NOME");
        EXPECT_TRUE(lida.GerarXML().contains(QStringLiteral("<xFant>OUTRO NOME</xFant>")));
        EXPECT_FALSE(lida.VerificarAssinatura());
    }
}

// A named pipe tells no size: the reading stops one byte past the limit.
TEST_F(Documentos, APipeIsReadNoFurtherThanTheXmlLimit)
{
    const QString fifo = pasta.filePath(QStringLiteral("fila.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Offers 4 MiB more than the limit, 14,194,304 bytes in all. The system's pipe buffer takes in
    // some bytes that nobody reads, so the margin must be far larger than that buffer for the
    // count to show that reading stopped.
    const qint64 oferta = TamanhoMaximoXml + 4 * 1024 * 1024;
    // Counted by the writer's thread and examined by the test's, hence atomic.
    std::atomic<qint64> escritos{0};
    // When the reader closes the pipe, the next write would by default end the whole process with
    // SIGPIPE. Ignored, it makes write return an error, and the loop ends.
    std::signal(SIGPIPE, SIG_IGN);
    // Writing needs a thread of its own: opening a pipe for writing waits until someone opens it
    // for reading, and the writes wait while the pipe is full.
    std::thread escritor([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        if (fd < 0)
            return;
        const QByteArray bloco(65536, ' ');
        while (escritos < oferta) {
            const ssize_t n = ::write(fd, bloco.constData(), size_t(bloco.size()));
            if (n <= 0)
                break;
            escritos += n;
        }
        ::close(fd);
    });
    TNotasFiscais& c = nfe.NotasFiscais();
    c.Clear();
    const QString erro = Mensagem([&] { c.LoadFromFile(fifo); });
    // The writer ends only once the reader has closed the pipe or taken everything, so the join
    // comes after the load; the count is final from here on.
    escritor.join();
    // Unlike the message for an ordinary file, this one names no size, since the reading stops
    // before the size is known.
    EXPECT_EQ(erro, QStringLiteral("O arquivo %1 excede o limite de 10.000.000 bytes (10 MB) de um arquivo XML de NF-e.").arg(fifo));
    EXPECT_LT(escritos.load(), oferta);
    EXPECT_EQ(c.Count(), 0);
}

TEST_F(Documentos, EmailAttachesTheXmlAndThePdfWhenAsked)
{
    NotaFiscal& n = Nota();
    // No mail component is set yet: the sending must raise this message before anything else is
    // asked for.
    EXPECT_EQ(Mensagem([&] { n.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e")); }),
              QStringLiteral("Componente ZUZuMail não associado"));
    MailGravador mail;
    nfe.SetMAIL(&mail);
    Impressora d;
    d.SetPathPDF(pasta.filePath(QStringLiteral("pdf")));
    nfe.SetDANFE(&d);
    // The false asks for no PDF: the note's XML is the only attachment, and the printer object is
    // not called.
    n.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e"), nullptr, false);
    const QString xml = n.NumID() + QStringLiteral("-nfe.xml");
    EXPECT_EQ(mail.anexos, QStringList{xml});
    EXPECT_EQ(mail.xmlAnexado, n.XMLOriginal().toUtf8());
    EXPECT_EQ(d.pdfs, 0);

    const QStringList outros{QStringLiteral("/tmp/contrato.pdf")};
    n.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e"), nullptr, true, nullptr, &outros);
    EXPECT_EQ(d.pdfs, 1);
    EXPECT_EQ(d.ultimo, &n.NFe);
    // The order is the XML, then the caller's own files, then the PDF. The list holds the second
    // message alone, not the attachments of the first. The recording printer creates no file, so
    // this checks the name under which the PDF is attached.
    EXPECT_EQ(mail.anexos, (QStringList{xml, QStringLiteral("/tmp/contrato.pdf"), d.PathPDF() + n.NumID() + QStringLiteral("-nfe.pdf")}));

    // Printing hands the model over; the collection prints every document.
    n.Imprimir();
    EXPECT_EQ(d.ultimo, &n.NFe);
    nfe.NotasFiscais().Imprimir();
    // For the whole collection the printer is called once with a null document, not once for each
    // note. Together with the single printing above that makes two calls.
    EXPECT_EQ(d.ultimo, nullptr);
    EXPECT_EQ(d.impressos, 2);
    // With the printer detached, the collection and the single document must both refuse with the
    // same message.
    nfe.SetDANFE(nullptr);
    EXPECT_EQ(Mensagem([&] { nfe.NotasFiscais().ImprimirPDF(); }), QStringLiteral("Componente DANFE não associado."));
    EXPECT_EQ(Mensagem([&] { n.Imprimir(); }), QStringLiteral("Componente DANFE não associado."));
}

}  // namespace test_notasfiscais
