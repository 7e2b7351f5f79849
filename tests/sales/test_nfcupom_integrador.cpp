// The receipt's NFC-e and NF-e through the integrator window and the program's own
// integrator, end to end: the receipt read from the database, signed with the company's test
// certificate, validated, sent to the tests' HTTPS stand-in of the state's web service and
// the answer recorded; and what each failure tells and leaves.
#include "tests/sales/NFCupomFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include "data/ConexaoRemota.h"
#include "fiscal/IntegradorFiscalProprio.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/IntegradorFiscal.h"
#include "platform/Process.h"
#include "platform/SecretBox.h"
#include "shell/util/uFuncoes.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/FusoDoSistema.h"
#include "tests/support/HttpsStub.h"
#include "tests/support/IntegradorProprioTeste.h"

using namespace cupom_teste;

namespace {

using V = TfProgresso_NFe_NFCe_Vinco;

const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString kCSC = QStringLiteral("0123456789ABCDEF0123456789ABCDEF0123");

QByteArray Soap(const QString& conteudo)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                          "<soap:Body><nfeResultMsg xmlns=\"%1/wsdl/X\">%2</nfeResultMsg></soap:Body></soap:Envelope>")
        .arg(kNs, conteudo)
        .toUtf8();
}

// The synchronous answer of a batch of one note: the batch processed and the note's protocol.
QByteArray RetornoLote(const QString& chave, int cStat, const QString& motivo, const QString& nProt)
{
    const QString prot = QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic>"
                                        "<chNFe>%1</chNFe><dhRecbto>2026-05-12T10:20:31-03:00</dhRecbto>%4<cStat>%2</cStat>"
                                        "<xMotivo>%3</xMotivo></infProt></protNFe>")
                             .arg(chave)
                             .arg(cStat)
                             .arg(motivo, nProt.isEmpty() ? QString() : QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt>"));
    return Soap(QStringLiteral("<retEnviNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic>"
                               "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                               "<dhRecbto>2026-05-12T10:20:31-03:00</dhRecbto>%2</retEnviNFe>")
                    .arg(kNs, prot));
}

// What the integrator window showed when it finished.
struct Tela {
    bool aberta = false;
    bool ok = false;
    QString resposta;  // the answer row
};

class NFCupomIntegrador : public NFCupomTest {
protected:
    void SetUp() override
    {
        NFCupomTest::SetUp();
        ASSERT_TRUE(cert.ok) << cert.erro.toStdString();
        ASSERT_GT(stub.port(), 0) << stub.erro();
        ShellOpenHook() = [this](const QString& f) {
            abertos << f;
            return true;
        };
        integrador = std::make_unique<IntegradorProprioTeste>(stub, cert);
        TfNFCupom::RegistrarNoIntegradorFiscal();
        exec("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 9001");
        exec("update EMPRESA set CNPJ = '11.222.333/0001-81', INSCRICAO_ESTADUAL = '110042490114', CEP = '01001-000', "
             "BAIRRO = 'SE', RAZAOSOCIAL = 'EMPRESA TESTE LTDA', NOMEFANTASIA = 'BUFFET TESTE', ID_MUNICIPIO = 9001, "
             "TIPO_REGIME = 'S', CODIGO_PAIS = 1058, NOME_PAIS = 'BRASIL' where ID = 1");
        exec("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) values (901, 'Unidade', 'UN') matching (ID)");
        exec("update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '95059000', 'Festa') matching (ID)");
        exec("update or insert into ICMS (ID, PORCICMS) values (900, 18) matching (ID)");
        exec("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca') matching (ID)");
        exec("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'Geral') matching (IDSETOR)");
        exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, "
             "CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
             "ID_ESTACAO, SERVICO, CST) values (21, 0, 1, 900, 901, 900, 900, '', 'BALAO', 'BALAO LONGO', 'REF-21', 1, 1, 50, 'S', "
             "'5.102', 1, 0, 'N', '0102')");
        exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO) "
             "values (1, 'DINHEIRO', 'S', 'N', 1, 99) matching (ID)");
        cupomRow(900, "C", "S", "E", kHoje, 300, 1, "N", "");
        exec("update CUPOMFISCAL set TOTALBRUTO = 100, DESCONTO = 0, TOTALLIQUIDO = 100, FINALIDADE = 1 where IDCUPOM = 900");
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, ID_CFOP, CST, NCM) "
             "values (1, 900, 1, 21, 2, 50, 100, '5.102', '0102', '95059000')");
        exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (1, 900, 1, 1, 100, ?)", {kHoje});
        configuracao(cert.pfxEmpresa, cert.senhaPfx, QStringLiteral("1|") + kCSC);

        dialogs.service->onShowModal = [this](QDialog* d) {
            if (auto* v = qobject_cast<V*>(d)) {
                v->FormActivate();
                tela.aberta = true;
                tela.ok = v->bProcesso_Geracao_OK;
                tela.resposta = v->lbl_RespostaSEFAZ->text();
            }
            return 1;
        };
    }
    void TearDown() override
    {
        form.reset();
        integrador.reset();
        ShellOpenHook() = nullptr;
        NFCupomTest::TearDown();
    }

    // The company's NF-e settings of the test, as the company form stores them.
    void configuracao(const QString& certificado, const QString& senha, const QString& csc, const char* usarNFCe = "S")
    {
        exec("delete from NFE_CONFIGURACAO where ID_EMPRESA = 1");
        exec("insert into NFE_CONFIGURACAO (ID, ID_EMPRESA, CERTIFICADO_DIGITAL_CAMINHO, CERTIFICADO_DIGITAL_SENHA, "
             "FORMATO_IMPRESSAO_DANFE, PROCESSO_EMISSAO, VERSAO_PROCESSO_EMISSAO, SALVAR_XML, CAMINHO_SALVAR_XML, CAMINHO_SCHEMAS, "
             "WEBSERVICE_UF, WEBSERVICE_AMBIENTE, WEBSERVICE_VISUALIZAR, USAR_NFCE, USAR_NFE_DIRETO, CODIGO_CSC_IDTOKEN) "
             "values (1, 1, ?, ?, 1, 1, '4.00', 'S', ?, ?, 'SP', 0, 'N', ?, 'N', ?)",
             {certificado, senha.isEmpty() ? QString() : ProtectSecret(senha), pastas.filePath(QStringLiteral("xml")),
              HttpsStub::PastaEsquemas(), QString::fromLatin1(usarNFCe), csc});
    }
    // The receipt form on the closed receipt.
    TfNFCupom& carregado()
    {
        TfNFCupom& f = abre();
        lista().Locate("IDCUPOM", 900);
        DMClient->SelecionaCupomID(900);
        return f;
    }
    QString chave(int modelo = 65) const
    {
        return GerarChaveAcesso(35, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 1, 1, 4242, modelo);
    }
    QString le(const QString& arquivo) const
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString autorizada(const QString& k, const char* tipo = "NFCe") const
    {
        return pastas.filePath(QStringLiteral("xml/%1/Autorizada/%2-procNFe.xml").arg(QString::fromLatin1(tipo), k));
    }

    const CertificadosTeste& cert = CertificadosTeste::Get();
    HttpsStub stub{HttpsStub::Fiscal()};
    std::unique_ptr<IntegradorProprioTeste> integrador;
    QTemporaryDir pastas;
    QStringList abertos;
    Tela tela;
};

TEST_F(NFCupomIntegrador, AnNFCeOfAClosedReceiptIsSignedSentAndStoredWithItsProtocolAndQrCode)
{
    // The computer's zone is the issuer's: the clock's 10:20:30 is Sao Paulo's.
    const FusoDoSistema saoPaulo("America/Sao_Paulo");
    const QString k = chave();
    ASSERT_EQ(k.size(), 44);
    stub.responde(RetornoLote(k, 100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135260000000042")));
    TfNFCupom& f = carregado();
    RunHandler([&] { f.sbEmitirNFCeClick(); });

    ASSERT_TRUE(tela.aberta);
    EXPECT_TRUE(tela.ok) << tela.resposta.toStdString() << " | " << mensagens().join(" | ").toStdString();
    // The request: one batch, signed, valid against the schemas, with the company's certificate.
    ASSERT_EQ(stub.pedidos(), 1);
    EXPECT_EQ(stub.esquema(1), "ok");
    EXPECT_TRUE(stub.certificadoCliente(1).contains("11222333000181")) << stub.certificadoCliente(1).toStdString();
    const QString pedido = QString::fromUtf8(stub.pedido(1));
    EXPECT_TRUE(pedido.contains("<indSinc>1</indSinc>"));
    EXPECT_TRUE(pedido.contains("<mod>65</mod>"));
    EXPECT_TRUE(pedido.contains("<tPag>01</tPag><vPag>100.00</vPag>")) << pedido.toStdString();

    // The authorised file: the note, its signature, its QR code of version 2.00 and the protocol.
    const QString xml = le(autorizada(k));
    ASSERT_FALSE(xml.isEmpty()) << autorizada(k).toStdString();
    EXPECT_TRUE(xml.contains("<nfeProc"));
    EXPECT_TRUE(xml.contains("<nProt>135260000000042</nProt>"));
    EXPECT_TRUE(xml.contains("<SignatureValue>"));
    // Issued at the clock's moment, with the state's offset.
    EXPECT_TRUE(xml.contains("<dhEmi>2026-05-12T10:20:30-03:00</dhEmi>")) << xml.toStdString();
    const QRegularExpression qr(QStringLiteral("<qrCode><!\\[CDATA\\[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode\\?p=") + k +
                                QStringLiteral("\\|2\\|2\\|1\\|[0-9A-F]{40}\\]\\]></qrCode>"));
    EXPECT_TRUE(qr.match(xml).hasMatch()) << xml.toStdString();

    // The receipt: authorised, with its key, number and the stored XML.
    EXPECT_EQ(campo("NFE_SITUACAO"), "A");
    EXPECT_EQ(campo("CHAVE_ACESSO"), k.left(43));
    EXPECT_EQ(campo("DIGITO_CHAVE_ACESSO"), k.right(1));
    EXPECT_EQ(campo("NUMERO"), "00000001");
    EXPECT_EQ(value("select MODELO_NF from CUPOMFISCAL where IDCUPOM = 900").toInt(), 65);
    EXPECT_EQ(campo("RESPOSTA_SEFAZ"), "Autorizado o uso da NF-e |Protocolo: 135260000000042");
    EXPECT_EQ(xmlGuardados(), 1);
    // Its DANFE beside it, opened for the operator.
    const QString pdf = pastas.filePath("xml/NFCe/Autorizada/" + k + "-procNFe.pdf");
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(abertos.contains(pdf)) << abertos.join(" | ").toStdString();
}

// The preview writes the DANFE of the document as it would go and opens it; nothing is sent
// and no number is kept.
TEST_F(NFCupomIntegrador, ThePreviewShowsTheDanfeWithoutSendingAnything)
{
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 0, FORMA_VISUALIZAR_PREDANFE = 0 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    TfNFCupom& f = carregado();
    RunHandler([&] { f.btnPreVisualizarClick(); });
    ASSERT_TRUE(tela.aberta);
    EXPECT_EQ(stub.pedidos(), 0);
    const QString pdf = pastas.filePath("xml/NFCe/Previa/" + chave() + "-nfe.pdf");
    EXPECT_TRUE(QFile::exists(pdf)) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(abertos, QStringList{pdf});
    EXPECT_EQ(campo("NUMERO"), "");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    EXPECT_EQ(campo("NFE_SITUACAO"), "E");
}

// The network down: the internet probe asks a local port where nothing listens.
void RedeForaDoAr()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(s.serverPort());
    s.close();
    ConexaoRemotaServicos().VerificarConexaoInternet = [url] { return VerificarConexaoInternet(url, 400); };
}

// With the network down: the preview sends nothing and runs; an emission without a
// certificate is told so, not that the internet is missing; the contingency of the virtual
// authoriser is a web service too, and the message names it.
TEST_F(NFCupomIntegrador, WithTheNetworkDownThePreviewRunsTheCertificateIsNamedFirstAndTheContingencyNamesItsService)
{
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 0, FORMA_VISUALIZAR_PREDANFE = 0 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    RedeForaDoAr();
    const auto semInternet = [this] { return mensagens().filter(QStringLiteral("Sem conexão")); };
    {
        TfNFCupom& f = carregado();
        RunHandler([&] { f.btnPreVisualizarClick(); });
    }
    ASSERT_TRUE(tela.aberta);
    const QString pdf = pastas.filePath("xml/NFCe/Previa/" + chave() + "-nfe.pdf");
    EXPECT_TRUE(QFile::exists(pdf)) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(abertos, QStringList{pdf});
    EXPECT_TRUE(semInternet().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(stub.pedidos(), 0);

    // No certificate: the certificate is named, the internet is not probed.
    form.reset();
    configuracao(QString(), QString(), QStringLiteral("1|") + kCSC);
    dialogs->clear();
    tela = Tela();
    {
        TfNFCupom& f = carregado();
        RunHandler([&] { f.sbEmitirNFCeClick(); });
    }
    ASSERT_TRUE(tela.aberta);
    EXPECT_FALSE(tela.ok);
    const QString semCertificado =
        QStringLiteral("Certificado digital não informado: informe o arquivo do certificado A1 (.pfx) e a sua senha no cadastro "
                       "da empresa, aba \"Configurações NF-e ZUZU\".");
    EXPECT_EQ(tela.resposta, QStringLiteral("Problemas NFC-e. :") + semCertificado);
    EXPECT_EQ(mensagens().filter(QRegularExpression("^Mensagem: ")), QStringList{QStringLiteral("Mensagem: ") + semCertificado});
    EXPECT_TRUE(semInternet().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(campo("NUMERO"), "");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);

    // The contingency of the receipt's NF-e goes to SVC-AN, a web service: the message says so.
    form.reset();
    configuracao(cert.pfxEmpresa, cert.senhaPfx, QStringLiteral("1|") + kCSC);
    dialogs->clear();
    tela = Tela();
    {
        TfNFCupom& f = carregado();
        RunHandler([&] { f.btnEmitirNFeContigenciaClick(); });
    }
    ASSERT_TRUE(tela.aberta);
    EXPECT_FALSE(tela.ok);
    EXPECT_EQ(semInternet(),
              QStringList{QStringLiteral("Sem conexão com a Internet.\rA contingência SVC-AN (SEFAZ Virtual de Contingência do "
                                         "Ambiente Nacional) é um web service: sem internet a NF-e não pode ser transmitida.")})
        << mensagens().join(" | ").toStdString();
    EXPECT_EQ(stub.pedidos(), 0);
    EXPECT_EQ(campo("NUMERO"), "");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
}

// What the programs of the system read from a PDF: its first page's width in millimetres,
// its text, and the codes on that page.
QString rodar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
bool temProgramas() { return !QStandardPaths::findExecutable("pdfinfo").isEmpty() && !QStandardPaths::findExecutable("zbarimg").isEmpty(); }
double larguraPdfMm(const QString& pdf)
{
    const QRegularExpression tamanho(QStringLiteral("Page size:\\s+([0-9.]+) x"));
    return tamanho.match(rodar("pdfinfo", {pdf})).captured(1).toDouble() * 25.4 / 72;
}
QString codigosPdf(const QString& pdf, const QString& pasta)
{
    const QString png = QDir(pasta).filePath("pagina");
    rodar("pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, png});
    return rodar("zbarimg", {"-q", "--raw", png + ".png"}).trimmed();
}
QString emGruposDeQuatro(const QString& chave)
{
    QStringList g;
    for (int i = 0; i < chave.size(); i += 4) g << chave.mid(i, 4);
    return g.join(' ');
}

// The consumer's DANFE of an authorised NFC-e is the receipt of the NFC-e: printed on the
// receipt printer of the local settings with the printer's own QR code, and stored (and
// opened) as a page of the same receipt 80 mm wide whose QR code reads as the note's.
TEST_F(NFCupomIntegrador, TheConsumersDanfeIsTheReceiptOnThePrinterAndAnEightyMillimetrePage)
{
    if (!temProgramas()) GTEST_SKIP() << "pdfinfo, pdftoppm and zbarimg are needed";
    const QString porta = pastas.filePath("impressora.bin");
    {
        QFile f(porta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=2\nPORTA=%1\n").arg(porta));
    const QString k = chave();
    stub.responde(RetornoLote(k, 100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135260000000042")));
    TfNFCupom& f = carregado();
    RunHandler([&] { f.sbEmitirNFCeClick(); });
    ASSERT_TRUE(tela.ok) << tela.resposta.toStdString() << " | " << mensagens().join(" | ").toStdString();

    const QString xml = le(autorizada(k));
    const QRegularExpression qr(QStringLiteral("<qrCode><!\\[CDATA\\[([^\\]]+)\\]\\]></qrCode>"));
    const QString url = qr.match(xml).captured(1);
    ASSERT_TRUE(url.contains(k)) << xml.toStdString();

    // The stored page: 80 mm wide, the receipt's texts, the key, and the QR code of the note.
    const QString pdf = pastas.filePath("xml/NFCe/Autorizada/" + k + "-procNFe.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(abertos.contains(pdf)) << abertos.join(" | ").toStdString();
    EXPECT_NEAR(larguraPdfMm(pdf), 80.0, 0.5);
    const QString texto = rodar("pdftotext", {"-raw", pdf, "-"});
    for (const QString& esperado : {QStringLiteral("Documento Auxiliar da Nota Fiscal de Consumidor"),
                                    QStringLiteral("Consulte pela Chave de Acesso em"), emGruposDeQuatro(k),
                                    QStringLiteral("NFC-e nº 000000001 Série 001"), QStringLiteral("135260000000042")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("RECEBEMOS DE")) << texto.toStdString();
    EXPECT_EQ(codigosPdf(pdf, pastas.path()), url);

    // The printer: the key and the printer's QR-code command (GS ( k, store the symbol's data)
    // with the note's address, then the command that prints it.
    QFile impresso(porta);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    const QByteArray bytes = impresso.readAll();
    const QByteArray dados = url.toUtf8();
    const int n = int(dados.size()) + 3;
    QByteArray guarda("\x1d(k", 3);
    guarda += char(n & 0xFF);
    guarda += char((n >> 8) & 0xFF);
    guarda += "1P0";
    EXPECT_TRUE(bytes.contains(guarda + dados)) << bytes.size();
    EXPECT_TRUE(bytes.contains(QByteArray("\x1d(k\x03\x00" "1Q0", 8)));
    EXPECT_TRUE(bytes.contains(emGruposDeQuatro(k).toLatin1()));
    EXPECT_TRUE(bytes.contains("135260000000042"));
}

// The preview of an NFC-e is the consumer's receipt as well, with the QR code the note will
// carry; nothing goes to the printer.
TEST_F(NFCupomIntegrador, ThePreviewOfAnNFCeIsTheReceiptPageWithItsQrCode)
{
    if (!temProgramas()) GTEST_SKIP() << "pdfinfo, pdftoppm and zbarimg are needed";
    const QString porta = pastas.filePath("impressora.bin");
    {
        QFile f(porta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=2\nPORTA=%1\n").arg(porta));
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 0, FORMA_VISUALIZAR_PREDANFE = 0 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    TfNFCupom& f = carregado();
    RunHandler([&] { f.btnPreVisualizarClick(); });
    EXPECT_EQ(stub.pedidos(), 0);
    const QString pdf = pastas.filePath("xml/NFCe/Previa/" + chave() + "-nfe.pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << mensagens().join(" | ").toStdString();
    EXPECT_NEAR(larguraPdfMm(pdf), 80.0, 0.5);
    const QString texto = rodar("pdftotext", {"-raw", pdf, "-"});
    EXPECT_TRUE(texto.contains("Documento Auxiliar da Nota Fiscal de Consumidor")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(emGruposDeQuatro(chave()))) << texto.toStdString();
    const QString qr = codigosPdf(pdf, pastas.path());
    EXPECT_TRUE(qr.startsWith("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + chave() + "|2|2|1|")) << qr.toStdString();
    QFile impresso(porta);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    EXPECT_EQ(impresso.size(), 0);
}

// Without a receipt printer in the local settings, or with one that does not open, the note
// is authorised and its page stored all the same; a printer that fails is told.
TEST_F(NFCupomIntegrador, APrinterThatFailsIsToldAndTheNoteStaysAuthorised)
{
    const QString k = chave();
    ini(QStringLiteral("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=3\nPORTA=%1\n")
            .arg(pastas.filePath("ausente/impressora.bin")));
    stub.responde(RetornoLote(k, 100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135260000000042")));
    TfNFCupom& f = carregado();
    RunHandler([&] { f.sbEmitirNFCeClick(); });
    ASSERT_TRUE(tela.ok) << tela.resposta.toStdString();
    EXPECT_EQ(campo("NFE_SITUACAO"), "A");
    EXPECT_TRUE(QFile::exists(pastas.filePath("xml/NFCe/Autorizada/" + k + "-procNFe.pdf")));
    const QString todas = mensagens().join(" | ");
    EXPECT_TRUE(todas.contains("O DANFE não foi impresso: ")) << todas.toStdString();
    EXPECT_TRUE(todas.contains("ausente/impressora.bin")) << todas.toStdString();
}

}  // namespace

namespace {

// Each failure of the NFC-e: its one message on the answer row, nothing sent, no number left on
// the receipt and none kept in the sequence, but for a number another note holds at the
// authority (539), which the sequence does not offer again.
TEST_F(NFCupomIntegrador, EachFailureIsToldOnTheAnswerRowAndTheReceiptKeepsNoNumber)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString resposta;  // the start of the answer row's reason
        int pedidos;       // requests that reached the authority
        int sequencias = 0;  // numbers the sequence keeps (one another note holds at the authority)
    };
    const QString k = chave();
    const QString problemas = QStringLiteral("Problemas NFC-e. :");
    const Caso casos[] = {
        {"sem certificado", [&] { configuracao(QString(), QString(), QStringLiteral("1|") + kCSC); },
         problemas + "Certificado digital não informado: informe o arquivo do certificado A1 (.pfx) e a sua senha no cadastro da "
                     "empresa, aba \"Configurações NF-e ZUZU\".",
         0},
        {"senha errada", [&] { configuracao(cert.pfxEmpresa, QStringLiteral("errada"), QStringLiteral("1|") + kCSC); },
         problemas + "Não foi possível abrir o certificado digital: a senha não confere ou o arquivo não é um certificado A1 válido (" +
             cert.pfxEmpresa + ").",
         0},
        {"certificado vencido",
         [&] {
             configuracao(cert.pfxVencido, cert.senhaPfx, QStringLiteral("1|") + kCSC);
             // The expired certificate's own date has passed; the valid one's has not.
             Clock::SetFixed(QDateTime::currentDateTime());
         },
         problemas + "O certificado digital venceu em ", 0},
        {"sem CSC", [&] { configuracao(cert.pfxEmpresa, cert.senhaPfx, QString()); },
         problemas + "CSC da NFC-e não informado: informe o identificador e o código do CSC dados pela SEFAZ, separados por \"|\" "
                     "(por exemplo 1|A1B2C3...), no campo \"CSC - ID Token (NFC-e)\" do cadastro da empresa.",
         0},
        {"SEFAZ fora do ar", [&] { stub.responde("indisponivel", 503); },
         problemas + "Não foi possível comunicar com o web service da SEFAZ-SP (homologação): ", 1},
        {"rejeição",
         [&] { stub.responde(RetornoLote(k, 539, QStringLiteral("Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso"), QString())); },
         problemas + "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso", 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        form.reset();
        exec("update CUPOMFISCAL set NUMERO = null, NFE_SITUACAO = 'E' where IDCUPOM = 900");
        exec("delete from SEQUENCIAL_NFE");
        configuracao(cert.pfxEmpresa, cert.senhaPfx, QStringLiteral("1|") + kCSC);
        stub.responde(RetornoLote(k, 100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135260000000042")));
        const int antes = stub.pedidos();
        c.prepara();
        dialogs->clear();
        tela = Tela();
        TfNFCupom& f = carregado();
        RunHandler([&] { f.sbEmitirNFCeClick(); });
        Clock::SetFixed(QDateTime(kHoje, QTime(10, 20, 30)));
        ASSERT_TRUE(tela.aberta);
        EXPECT_FALSE(tela.ok);
        EXPECT_TRUE(tela.resposta.startsWith(c.resposta)) << tela.resposta.toStdString();
        // One message, the window's, with the same reason.
        const QStringList m = mensagens().filter(QRegularExpression("^Mensagem: "));
        ASSERT_EQ(m.size(), 1) << mensagens().join(" | ").toStdString();
        EXPECT_EQ(m[0], "Mensagem: " + tela.resposta.mid(problemas.size()));
        EXPECT_EQ(stub.pedidos() - antes, c.pedidos);
        EXPECT_EQ(campo("NUMERO"), "");
        EXPECT_EQ(campo("NFE_SITUACAO"), "E");
        EXPECT_EQ(count("SEQUENCIAL_NFE"), c.sequencias);
        EXPECT_EQ(xmlGuardados(), 0);
        EXPECT_FALSE(QFile::exists(autorizada(k)));
    }
    // A denied note took its number at the authority: the receipt keeps it and is recorded denied.
    form.reset();
    exec("update CUPOMFISCAL set NUMERO = null where IDCUPOM = 900");
    exec("delete from SEQUENCIAL_NFE");
    stub.responde(RetornoLote(k, 110, QStringLiteral("Uso Denegado"), QStringLiteral("135260000000043")));
    dialogs->clear();
    tela = Tela();
    {
        TfNFCupom& f = carregado();
        RunHandler([&] { f.sbEmitirNFCeClick(); });
    }
    ASSERT_TRUE(tela.aberta);
    EXPECT_TRUE(tela.ok);
    EXPECT_EQ(tela.resposta, problemas + "Uso Denegado");
    EXPECT_EQ(campo("NUMERO"), "00000001");
    EXPECT_EQ(campo("NFE_SITUACAO"), "D");
    EXPECT_EQ(campo("CHAVE_ACESSO") + campo("DIGITO_CHAVE_ACESSO"), k);
    EXPECT_EQ(xmlGuardados(), 1);
    EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = 1"), 1);
    // Its proof is filed; the consumer gets no DANFE of a denied note.
    EXPECT_TRUE(QFile::exists(autorizada(k)));
    EXPECT_FALSE(QFile::exists(pastas.filePath("xml/NFCe/Autorizada/" + k + "-procNFe.pdf")));
    // Without internet the window says so itself, before the integrator is asked anything.
    form.reset();
    exec("update CUPOMFISCAL set NUMERO = null where IDCUPOM = 900");
    exec("delete from SEQUENCIAL_NFE");
    configuracao(cert.pfxEmpresa, cert.senhaPfx, QStringLiteral("1|") + kCSC);
    ConexaoRemotaServicos().VerificarConexaoInternet = [] { return false; };
    const int antes = stub.pedidos();
    dialogs->clear();
    tela = Tela();
    TfNFCupom& f = carregado();
    RunHandler([&] { f.sbEmitirNFCeClick(); });
    ASSERT_TRUE(tela.aberta);
    EXPECT_FALSE(tela.ok);
    EXPECT_EQ(tela.resposta, "Sem Internet.");
    EXPECT_TRUE(mensagens().contains("Sem conexão com a Internet.\rGerar NFe em Contingência.")) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(stub.pedidos(), antes);
    EXPECT_EQ(campo("NUMERO"), "");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
}

}  // namespace

namespace {

QByteArray RetornoConsulta(const QString& chave, int cStat, const QString& nProt)
{
    return Soap(QStringLiteral("<retConsSitNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009_V4</verAplic>"
                               "<cStat>%3</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>35</cUF>"
                               "<dhRecbto>2026-05-12T10:25:00-03:00</dhRecbto><chNFe>%2</chNFe><protNFe versao=\"4.00\"><infProt>"
                               "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009_V4</verAplic><chNFe>%2</chNFe>"
                               "<dhRecbto>2026-05-12T10:20:31-03:00</dhRecbto><nProt>%4</nProt><cStat>%3</cStat>"
                               "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></retConsSitNFe>")
                    .arg(kNs, chave)
                    .arg(cStat)
                    .arg(nProt));
}

QByteArray RetornoEvento(const QString& chave, const QString& tpEvento, int seq, int cStat, const QString& nProt)
{
    return Soap(QStringLiteral("<retEnvEvento versao=\"1.00\" xmlns=\"%1\"><idLote>%4</idLote><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                               "<cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de evento processado</xMotivo>"
                               "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
                               "<cStat>%5</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>%2</chNFe>"
                               "<tpEvento>%3</tpEvento><nSeqEvento>%4</nSeqEvento><dhRegEvento>2026-05-12T11:00:00-03:00</dhRegEvento>"
                               "<nProt>%6</nProt></infEvento></retEvento></retEnvEvento>")
                    .arg(kNs, chave, tpEvento)
                    .arg(seq)
                    .arg(cStat)
                    .arg(nProt));
}

// An NF-e of the receipt left to the integrator ("Emitir NF-e" under the general setting
// that leaves it there), then its re-check, a correction letter and its cancellation.
// A note sent whose answer never came may be authorised: the receipt keeps its number and the
// key it was sent with, and the verification records what the authority says of that key. A
// note whose answer cannot be written is found again the same way.
TEST_F(NFCupomIntegrador, ANoteWithoutItsAnswerOnTheReceiptIsRecordedByTheVerification)
{
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 0, FORMA_VISUALIZAR_PREDANFE = 0 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    const QString k = chave();
    const QString verificar = QStringLiteral("\"Verificar NF-e\"");
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        bool avisa = true;  // the receipt says to use the verification
    } casos[] = {
        {"sem resposta", [&] { stub.responde(QByteArray(), 0); }},
        // Sent again after an answer lost earlier: the authority already holds this key.
        {"duplicidade",
         [&] { stub.responde(RetornoLote(k, 204, QStringLiteral("Rejeição: Duplicidade de NF-e"), QString())); }, false},
        {"resposta não gravada",
         [&] {
             stub.responde(RetornoLote(k, 100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135260000000042")));
             exec("create exception E_TESTE_NFCE 'gravação recusada'");
             exec("create trigger T_TESTE_NFCE for CUPOMFISCAL active before update position 0 as begin "
                  "if (new.NFE_SITUACAO = 'A') then exception E_TESTE_NFCE; end");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        form.reset();
        exec("update CUPOMFISCAL set NUMERO = null, CHAVE_ACESSO = null, DIGITO_CHAVE_ACESSO = null, NFE_SITUACAO = 'E' "
             "where IDCUPOM = 900");
        exec("delete from SEQUENCIAL_NFE");
        c.prepara();
        const int antes = stub.pedidos();
        dialogs->clear();
        tela = Tela();
        TfNFCupom& f = carregado();
        RunHandler([&] { f.sbEmitirNFCeClick(); });
        ASSERT_TRUE(tela.aberta);
        EXPECT_EQ(stub.pedidos() - antes, 1);
        EXPECT_EQ(campo("NFE_SITUACAO"), "E");
        EXPECT_EQ(campo("NUMERO"), "00000001");
        EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
        EXPECT_EQ(campo("CHAVE_ACESSO") + campo("DIGITO_CHAVE_ACESSO"), k);
        if (c.avisa) EXPECT_TRUE(mensagens().join(" | ").contains(verificar)) << mensagens().join(" | ").toStdString();
        if (count("RDB$TRIGGERS where RDB$TRIGGER_NAME = 'T_TESTE_NFCE'") > 0) {
            exec("drop trigger T_TESTE_NFCE");
            exec("drop exception E_TESTE_NFCE");
        }

        stub.responde(RetornoConsulta(k, 100, QStringLiteral("135260000000042")));
        tela = Tela();
        RunHandler([&] { f.btnLoteProcClick(); });
        ASSERT_TRUE(tela.ok) << tela.resposta.toStdString() << " | " << mensagens().join(" | ").toStdString();
        EXPECT_TRUE(QString::fromUtf8(stub.pedido(stub.pedidos())).contains("<chNFe>" + k + "</chNFe>"));
        EXPECT_EQ(campo("NFE_SITUACAO"), "A");
        EXPECT_EQ(campo("NUMERO"), "00000001");
        EXPECT_EQ(campo("CHAVE_ACESSO") + campo("DIGITO_CHAVE_ACESSO"), k);
        EXPECT_TRUE(campo("RESPOSTA_SEFAZ").contains("135260000000042"));
    }
}

TEST_F(NFCupomIntegrador, AnNFeLeftToTheIntegratorIsAuthorisedCheckedCorrectedAndCancelled)
{
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 0, FORMA_VISUALIZAR_PREDANFE = 0 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    configuracao(cert.pfxEmpresa, cert.senhaPfx, QString(), "N");
    exec("update CLIENTE set ENDERECO = 'RUA DAS FLORES', ENDERECONUM = '12', BAIRRO = 'CENTRO', CEP = '01234-567' where ID = 300");
    const QString k = chave(55);
    stub.respondeCaminho(QStringLiteral("/ws/NFeAutorizacao4"),
                         RetornoLote(k, 100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("135260000000055")));
    TfNFCupom& f = carregado();
    RunHandler([&] { f.sbEmitirNFeClick(); });
    ASSERT_TRUE(tela.ok) << tela.resposta.toStdString() << " | " << mensagens().join(" | ").toStdString();
    ASSERT_EQ(stub.pedidos(), 1);
    EXPECT_EQ(stub.esquema(1), "ok");
    const QString pedido = QString::fromUtf8(stub.pedido(1));
    EXPECT_TRUE(pedido.contains("<mod>55</mod>"));
    EXPECT_TRUE(pedido.contains("<dest><CPF>12345678900</CPF>")) << pedido.toStdString();
    EXPECT_FALSE(pedido.contains("<qrCode>"));
    const QString xml = le(autorizada(k, "NFe"));
    EXPECT_TRUE(xml.contains("<nProt>135260000000055</nProt>")) << autorizada(k, "NFe").toStdString();
    EXPECT_TRUE(xml.contains("<SignatureValue>"));
    EXPECT_EQ(campo("NFE_SITUACAO"), "A");
    EXPECT_EQ(campo("CHAVE_ACESSO") + campo("DIGITO_CHAVE_ACESSO"), k);
    EXPECT_EQ(xmlGuardados(), 1);

    // The re-check asks the authority for that key and stores what it answered.
    QFile::remove(autorizada(k, "NFe"));
    stub.respondeCaminho(QStringLiteral("/ws/NFeConsultaProtocolo4"), RetornoConsulta(k, 100, QStringLiteral("135260000000055")));
    tela = Tela();
    RunHandler([&] { f.btnLoteProcClick(); });
    ASSERT_TRUE(tela.ok) << tela.resposta.toStdString() << " | " << mensagens().join(" | ").toStdString();
    ASSERT_EQ(stub.pedidos(), 2);
    EXPECT_EQ(stub.esquema(2), "ok");
    EXPECT_TRUE(QString::fromUtf8(stub.pedido(2)).contains("<chNFe>" + k + "</chNFe>"));
    EXPECT_TRUE(le(autorizada(k, "NFe")).contains("<nProt>135260000000055</nProt>"));
    EXPECT_EQ(campo("NFE_SITUACAO"), "A");

    // Correction letter 1 of the receipt, through the integrator.
    exec("insert into CUPOMFISCAL_CCE (IDCUPOM, ID_EMPRESA, NUMERO, CARTA_CORRECAO) values (900, 1, 1, "
         "'ONDE SE LE CFOP 5.102 LEIA-SE 5.405')");
    f.CarregarCartasCorrecao();
    ASSERT_TRUE(DMClient->cdsCupomFiscalCCE->Locate("NUMERO", 1));
    stub.respondeCaminho(QStringLiteral("/ws/NFeRecepcaoEvento4"), RetornoEvento(k, "110110", 1, 135, "135260000000077"));
    tela = Tela();
    RunHandler([&] { f.ebEnviarCCeClick(); });
    ASSERT_TRUE(tela.ok) << tela.resposta.toStdString() << " | " << mensagens().join(" | ").toStdString();
    ASSERT_EQ(stub.pedidos(), 3);
    EXPECT_EQ(stub.esquema(3), "ok");
    const QString carta = QString::fromUtf8(stub.pedido(3));
    EXPECT_TRUE(carta.contains("<xCorrecao>ONDE SE LE CFOP 5.102 LEIA-SE 5.405</xCorrecao>")) << carta.toStdString();
    EXPECT_TRUE(carta.contains("<Signature"));
    EXPECT_EQ(value("select PROTOCOLO from CUPOMFISCAL_CCE where IDCUPOM = 900 and NUMERO = 1").toString().trimmed(),
              "135260000000077");

    // The cancellation by event, with the operator's justification.
    stub.respondeCaminho(QStringLiteral("/ws/NFeRecepcaoEvento4"), RetornoEvento(k, "110111", 1, 135, "135260000000099"));
    V j;
    j.NFe_Executar = V::obCancelaNFe_v;
    j.Tipo_Geracao_NF = V::obNFe_v;
    j.Modulo_Emissao_Sistema = V::mVendaCupom_v;
    j.sID_NumeroNF_Vinco = QStringLiteral("900");
    j.sChaveAcessoNFe = k;
    j.FormActivate();
    j.EditJustificativa->setText(QStringLiteral("Cliente desistiu da compra"));
    j.bbCancelarNFeClick();
    EXPECT_TRUE(j.bProcesso_Geracao_OK) << j.lbl_RespostaSEFAZ->text().toStdString() << " | " << mensagens().join(" | ").toStdString();
    EXPECT_EQ(j.WS_cStat, 135);
    EXPECT_EQ(j.sWS_Protocolo, "135260000000099");
    ASSERT_EQ(stub.pedidos(), 4);
    EXPECT_EQ(stub.esquema(4), "ok");
    const QString cancelamento = QString::fromUtf8(stub.pedido(4));
    EXPECT_TRUE(cancelamento.contains("<nProt>135260000000055</nProt><xJust>Cliente desistiu da compra</xJust>"))
        << cancelamento.toStdString();
    EXPECT_TRUE(QFile::exists(j.sNomeCaminhoArquivoXML)) << j.sNomeCaminhoArquivoXML.toStdString();
    EXPECT_TRUE(le(j.sNomeCaminhoArquivoXML).contains("135260000000099"));
}

}  // namespace

#include <dlfcn.h>

namespace {

// The receipt's CF-e SAT: through the SAT component and the device's library (the tests'
// device), or, without a device, the answer that says so.
class NFCupomIntegradorSAT : public NFCupomIntegrador {
protected:
    void SetUp() override
    {
        NFCupomIntegrador::SetUp();
        if (HasFatalFailure()) return;
        exec("insert into SAT (ID, DESCRICAO, NUMERO_CAIXA, VERSAO_DADOS_ENT, CNPJ_SOFTWARE_HOUSE) values ('1', 'SAT TESTE', 1, "
             "'0.07', '16716114000172')");
        dispositivo = dlopen(KORVA_SAT_DUBLE, RTLD_NOW);
        ASSERT_TRUE(dispositivo) << dlerror();
        roteiro = reinterpret_cast<void (*)(const char*, const char*)>(dlsym(dispositivo, "DubleSAT_Roteiro"));
        limpa = reinterpret_cast<void (*)()>(dlsym(dispositivo, "DubleSAT_Limpa"));
        chamadas = reinterpret_cast<int (*)()>(dlsym(dispositivo, "DubleSAT_NumeroDeChamadas"));
        ASSERT_TRUE(roteiro && limpa && chamadas);
        limpa();
    }
    void TearDown() override
    {
        if (limpa) limpa();
        if (dispositivo) dlclose(dispositivo);
        NFCupomIntegrador::TearDown();
    }
    void usaSAT(const QString& biblioteca)
    {
        ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[SAT]\nUSAR_NA_MAQUINA=SIM\nID_SAT=1\nCAMINHO_DLL=" + biblioteca + "\n");
    }

    void* dispositivo = nullptr;
    void (*roteiro)(const char*, const char*) = nullptr;
    void (*limpa)() = nullptr;
    int (*chamadas)() = nullptr;
};

const QString kChaveCFe = QStringLiteral("35260511222333000181599000040190000011234565");

TEST_F(NFCupomIntegradorSAT, TheSaleGoesToTheDeviceAndItsCFeIsStoredWithTheReceipt)
{
    usaSAT(QStringLiteral(KORVA_SAT_DUBLE));
    const QByteArray cfe = ("<CFe><infCFe Id=\"CFe" + kChaveCFe + "\" versao=\"0.07\" versaoDadosEnt=\"0.07\"><ide><cUF>35</cUF>"
                            "<nCFe>000001</nCFe><dEmi>20260512</dEmi><hEmi>102030</hEmi></ide></infCFe></CFe>")
                               .toUtf8();
    const QByteArray resposta = "06000|0000|Emitido com sucesso + conteudo notas.|100|Autorizado|" + cfe.toBase64() +
                                "|20260512102030|CFe" + kChaveCFe.toLatin1() + "|100.00||";
    roteiro("EnviarDadosVenda", resposta.constData());
    TfNFCupom& f = carregado();
    ASSERT_TRUE(f.bSAT);
    RunHandler([&] { f.sbEmitirNFCeClick(); });
    ASSERT_TRUE(tela.aberta);
    EXPECT_TRUE(tela.ok) << tela.resposta.toStdString() << " | " << mensagens().join(" | ").toStdString();
    EXPECT_GE(chamadas(), 1);
    EXPECT_EQ(stub.pedidos(), 0);
    const QString xml = pastas.filePath("xml/NFe/Autorizada/" + kChaveCFe + "-procSAT.xml");
    EXPECT_TRUE(le(xml).contains(kChaveCFe)) << xml.toStdString();
    EXPECT_EQ(campo("NFE_SITUACAO"), "A");
    EXPECT_EQ(campo("CHAVE_ACESSO"), kChaveCFe);
    EXPECT_EQ(xmlGuardados(), 1);
}

// The key comes from the device's reply: a key holding a path writes its file inside the
// folder, under the key's letters and digits only.
TEST_F(NFCupomIntegradorSAT, AKeyFromTheDeviceNamesItsFileWithItsLettersAndDigitsOnly)
{
    usaSAT(QStringLiteral(KORVA_SAT_DUBLE));
    const QByteArray cfe = QByteArray("<CFe><infCFe Id=\"CFe../../../fora\" versao=\"0.07\" versaoDadosEnt=\"0.07\"><ide><cUF>35</cUF>"
                                      "<nCFe>000001</nCFe><dEmi>20260512</dEmi><hEmi>102030</hEmi></ide></infCFe></CFe>");
    const QByteArray resposta = "06000|0000|Emitido com sucesso + conteudo notas.|100|Autorizado|" + cfe.toBase64() +
                                "|20260512102030|CFe" + kChaveCFe.toLatin1() + "|100.00||";
    roteiro("EnviarDadosVenda", resposta.constData());
    TfNFCupom& f = carregado();
    RunHandler([&] { f.sbEmitirNFCeClick(); });
    ASSERT_TRUE(tela.aberta);
    const QStringList guardados = QDir(pastas.filePath("xml/NFe/Autorizada")).entryList({"*-procSAT.xml"}, QDir::Files);
    ASSERT_EQ(guardados.size(), 1) << tela.resposta.toStdString();
    EXPECT_EQ(guardados.front().compare("fora-procSAT.xml", Qt::CaseInsensitive), 0) << guardados.front().toStdString();
    for (const QString& fora : {pastas.filePath("fora-procSAT.xml"), pastas.filePath("FORA-procSAT.xml"),
                                pastas.filePath("xml/fora-procSAT.xml"), pastas.filePath("xml/FORA-procSAT.xml")})
        EXPECT_FALSE(QFile::exists(fora)) << fora.toStdString();
}

TEST_F(NFCupomIntegradorSAT, WithoutADeviceTheAnswerSaysSoAndTheReceiptKeepsNoNumber)
{
    usaSAT(QString());
    TfNFCupom& f = carregado();
    ASSERT_TRUE(f.bSAT);
    RunHandler([&] { f.sbEmitirNFCeClick(); });
    ASSERT_TRUE(tela.aberta);
    EXPECT_FALSE(tela.ok);
    EXPECT_EQ(tela.resposta, "Problemas NFC-e. :Nenhum equipamento SAT foi encontrado neste computador: informe a biblioteca do "
                             "equipamento (CAMINHO_DLL da seção [SAT] do ConfigCaminhos.ini, nas configurações locais) e ligue o "
                             "equipamento.");
    EXPECT_EQ(chamadas(), 0);
    EXPECT_EQ(campo("NUMERO"), "");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
}

}  // namespace

namespace {

// The receipt's NFC-e in off-line contingency, in a state whose authority takes it (the
// company, its town and the NF-e settings in Minas Gerais; São Paulo refuses such notes and
// keeps the contingency of the virtual authoriser, above): issued with the network down, the
// network never asked for, and sent as it was issued once the network is back.
class NFCupomContingenciaOffLine : public NFCupomIntegrador {
protected:
    void SetUp() override
    {
        NFCupomIntegrador::SetUp();
        if (HasFatalFailure()) return;
        exec("update MUNICIPIO set UF = 'MG', CD_PREVIDENCIA = 3106200 where ID = 9001");
        exec("update EMPRESA set UF = 'MG', CEP = '30130-000', INSCRICAO_ESTADUAL = '0623079040081' where ID = 1");
        exec("update NFE_CONFIGURACAO set WEBSERVICE_UF = 'MG' where ID_EMPRESA = 1");
        exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 0, FORMA_VISUALIZAR_PREDANFE = 0 where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
        // The tests' web services answer for Minas Gerais as they do for São Paulo.
        const auto sp = IntegradorFiscalProprio::AjusteComponente();
        IntegradorFiscalProprio::AjusteComponente() = [sp](REVAzAZa& nfe) {
            sp(nfe);
            for (QString& linha : nfe.Configuracoes().WebServices().Params) linha.replace(QStringLiteral("_SP_H]"), QStringLiteral("_MG_H]"));
        };
        // The network is down; every probe is counted.
        ConexaoRemotaServicos().VerificarConexaoInternet = [this] {
            ++sondagens;
            return redeNoAr;
        };
    }
    QString chaveOffLine() const
    {
        return GerarChaveAcesso(31, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 1, 9, 4242, 65);
    }
    static QString tag(const QString& xml, const char* nome)
    {
        const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QString::fromLatin1(nome)));
        return re.match(xml).captured(1);
    }
    int sondagens = 0;
    bool redeNoAr = false;
};

TEST_F(NFCupomContingenciaOffLine, IssuedWithTheNetworkDownStoredWithItsDanfeAndSentAsIssuedLater)
{
    if (!temProgramas()) GTEST_SKIP() << "pdfinfo, pdftoppm and zbarimg are needed";
    const FusoDoSistema saoPaulo("America/Sao_Paulo");
    const QString k = chaveOffLine();
    ASSERT_EQ(k.mid(34, 1), "9");
    TfNFCupom& f = carregado();
    RunHandler([&] { f.btnEmitirNFeContigenciaClick(); });

    // Issued: nothing sent, the network not asked for.
    ASSERT_TRUE(tela.aberta);
    ASSERT_TRUE(tela.ok) << tela.resposta.toStdString() << " | " << mensagens().join(" | ").toStdString();
    EXPECT_EQ(sondagens, 0);
    EXPECT_EQ(stub.pedidos(), 0);
    EXPECT_TRUE(mensagens().filter(QStringLiteral("Sem conexão")).isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(mensagens().join(" | ").contains(QStringLiteral("NFC-e emitida em contingência off-line")))
        << mensagens().join(" | ").toStdString();

    // The stored note: the key and ide of the off-line contingency, signed, valid against the
    // layout's schema, its QR code the off-line one (day, total and digest in the text).
    const QString arquivo = pastas.filePath("xml/NFCe/Contingencia/" + k + "-nfe.xml");
    const QString xml = le(arquivo);
    ASSERT_FALSE(xml.isEmpty()) << arquivo.toStdString();
    EXPECT_TRUE(xml.contains("<infNFe versao=\"4.00\" Id=\"NFe" + k + "\"")) << xml.toStdString();
    EXPECT_EQ(tag(xml, "tpEmis"), "9");
    EXPECT_EQ(tag(xml, "mod"), "65");
    EXPECT_EQ(tag(xml, "cUF"), "31");
    EXPECT_EQ(tag(xml, "dhEmi"), "2026-05-12T10:20:30-03:00");
    EXPECT_EQ(tag(xml, "dhCont"), "2026-05-12T10:20:30-03:00");
    EXPECT_GE(tag(xml, "xJust").size(), 15) << xml.toStdString();
    EXPECT_FALSE(xml.contains("<protNFe"));
    const QString digest = tag(xml, "DigestValue");
    ASSERT_FALSE(digest.isEmpty());
    const QString digestHex = QString::fromLatin1(digest.toLatin1().toHex());
    const QRegularExpression qr(QStringLiteral("<qrCode><!\\[CDATA\\[([^\\]]+)\\]\\]></qrCode>"));
    const QString url = qr.match(xml).captured(1);
    EXPECT_TRUE(url.contains("?p=" + k + "|2|2|12|100.00|")) << url.toStdString();
    EXPECT_TRUE(url.contains(digestHex, Qt::CaseInsensitive)) << url.toStdString() << " " << digestHex.toStdString();
    {
        QProcess x;
        x.start("xmllint", {"--noout", "--schema", QDir(HttpsStub::PastaEsquemas()).filePath("nfe_v4.00.xsd"), arquivo});
        x.waitForFinished(60000);
        EXPECT_EQ(x.exitCode(), 0) << x.readAllStandardError().toStdString();
    }

    // The consumer's DANFE of the contingency: 80 mm, its notices, the key and the QR code.
    const QString pdf = pastas.filePath("xml/NFCe/Contingencia/" + k + "-nfe.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(abertos.contains(pdf)) << abertos.join(" | ").toStdString();
    EXPECT_NEAR(larguraPdfMm(pdf), 80.0, 0.5);
    const QString texto = rodar("pdftotext", {"-raw", pdf, "-"});
    for (const QString& esperado : {QStringLiteral("EMITIDA EM CONTINGÊNCIA"), QStringLiteral("Pendente de autorização"),
                                    emGruposDeQuatro(k), QStringLiteral("NFC-e nº 000000001 Série 001")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("Protocolo de Autorização")) << texto.toStdString();
    EXPECT_EQ(codigosPdf(pdf, pastas.path()), url);

    // The receipt: issued in contingency, with its key and number, the stored XML recorded.
    EXPECT_EQ(campo("NFE_SITUACAO"), "X");
    EXPECT_EQ(campo("CHAVE_ACESSO") + campo("DIGITO_CHAVE_ACESSO"), k);
    EXPECT_EQ(campo("NUMERO"), "00000001");
    EXPECT_EQ(value("select MODELO_NF from CUPOMFISCAL where IDCUPOM = 900").toInt(), 65);
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    EXPECT_EQ(xmlGuardados(), 1);

    // The network back: "Emitir NFC-e" sends the stored note, same key and emission type, and
    // records the authority's protocol.
    redeNoAr = true;
    stub.responde(RetornoLote(k, 100, QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("131260000000077")));
    dialogs->clear();
    tela = Tela();
    RunHandler([&] { f.sbEmitirNFCeClick(); });
    ASSERT_TRUE(tela.ok) << tela.resposta.toStdString() << " | " << mensagens().join(" | ").toStdString();
    EXPECT_GE(sondagens, 1);
    ASSERT_EQ(stub.pedidos(), 1);
    EXPECT_EQ(stub.esquema(1), "ok");
    const QString pedido = QString::fromUtf8(stub.pedido(1));
    EXPECT_TRUE(pedido.contains("Id=\"NFe" + k + "\"")) << pedido.toStdString();
    EXPECT_EQ(tag(pedido, "tpEmis"), "9");
    EXPECT_EQ(tag(pedido, "dhCont"), "2026-05-12T10:20:30-03:00");
    EXPECT_EQ(tag(pedido, "DigestValue"), digest);
    EXPECT_EQ(campo("NFE_SITUACAO"), "A");
    EXPECT_EQ(campo("CHAVE_ACESSO") + campo("DIGITO_CHAVE_ACESSO"), k);
    EXPECT_EQ(campo("NUMERO"), "00000001");
    EXPECT_EQ(campo("RESPOSTA_SEFAZ"), "Autorizado o uso da NF-e |Protocolo: 131260000000077");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    EXPECT_EQ(xmlGuardados(), 2);
    const QString autorizado = le(autorizada(k));
    EXPECT_TRUE(autorizado.contains("<nProt>131260000000077</nProt>")) << autorizada(k).toStdString();
    EXPECT_EQ(tag(autorizado, "tpEmis"), "9");
}

}  // namespace
