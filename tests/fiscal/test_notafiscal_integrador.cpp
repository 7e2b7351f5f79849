// The invoice form's NF-e through the integrator window and the program's own integrator:
// the outgoing note read from the database by its identifier, signed with the company's test
// certificate, validated and sent to the tests' HTTPS stand-in of the state's web service.
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "data/ConexaoRemota.h"
#include "data/ConfiguracoesGerais.h"
#include "fiscal/IntegradorFiscalProprio.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/IntegradorFiscal.h"
#include "platform/Process.h"
#include "platform/SecretBox.h"
#include "tests/fiscal/NotaFiscalFixture.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/HttpsStub.h"
#include "tests/support/IntegradorProprioTeste.h"

using namespace nota_teste;

namespace {

using V = TfProgresso_NFe_NFCe_Vinco;

// The two reply builders use this namespace twice: on the return element itself and, with /wsdl/X
// appended, on the nfeResultMsg around it.
const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Builds the authority's reply to a sent batch. The batch's own status is fixed at 104, "Lote
// processado"; the cStat, nProt and xMotivo passed in go into the note's protocol only. A test can
// therefore have a processed batch whose note is authorised, denied or, once the protocol is cut
// out, unanswered.
QByteArray RetornoLote(const QString& chave, int cStat, const QString& nProt,
                       const QString& xMotivo = QStringLiteral("Autorizado o uso da NF-e"))
{
    // QString::arg fills the lowest numbered places still open, so the calls below must keep their
    // order: namespace and key take %1 and %2, the status %3, then protocol number and text %4 and
    // %5. The places need not appear in that order in the text, and %4 does come before %3.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                          "<soap:Body><nfeResultMsg xmlns=\"%1/wsdl/X\"><retEnviNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>2</tpAmb>"
                          "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                          "<dhRecbto>2026-03-10T10:20:31-03:00</dhRecbto><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"
                          "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%2</chNFe><dhRecbto>2026-03-10T10:20:31-03:00</dhRecbto>"
                          "<nProt>%4</nProt><cStat>%3</cStat><xMotivo>%5</xMotivo></infProt></protNFe>"
                          "</retEnviNFe></nfeResultMsg></soap:Body></soap:Envelope>")
        .arg(kNs, chave)
        .arg(cStat)
        .arg(nProt, xMotivo)
        .toUtf8();
}

// Builds the reply to a query by key. Unlike the batch reply, cStat is written both at the top
// level and inside the protocol, and so is the key. The outer time, 10:25:00, is that of the
// query; the protocol keeps 10:20:31, the time given in the batch reply.
QByteArray RetornoConsulta(const QString& chave, int cStat, const QString& nProt)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                          "<soap:Body><nfeResultMsg xmlns=\"%1/wsdl/X\"><retConsSitNFe versao=\"4.00\" xmlns=\"%1\"><tpAmb>2</tpAmb>"
                          "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>%3</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                          "<cUF>35</cUF><dhRecbto>2026-03-10T10:25:00-03:00</dhRecbto><chNFe>%2</chNFe><protNFe versao=\"4.00\">"
                          "<infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%2</chNFe>"
                          "<dhRecbto>2026-03-10T10:20:31-03:00</dhRecbto><nProt>%4</nProt><cStat>%3</cStat>"
                          "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></retConsSitNFe></nfeResultMsg>"
                          "</soap:Body></soap:Envelope>")
        .arg(kNs, chave)
        .arg(cStat)
        .arg(nProt)
        .toUtf8();
}

class NotaFiscalIntegrador : public NotaFiscalTest {
protected:
    // Prepares one complete note, ID 10 of company 1, with the certificate, folders and settings
    // needed to send it. A fatal assertion here makes GoogleTest skip the test body but still run
    // TearDown, which therefore has to cope with an integrator that was not created.
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        ASSERT_TRUE(cert.ok) << cert.erro.toStdString();
        ASSERT_GT(stub.port(), 0) << stub.erro();
        // Accepts any request to open a file or address without opening it, so a test run starts
        // no viewer.
        ShellOpenHook() = [](const QString&) { return true; };
        integrador = std::make_unique<IntegradorProprioTeste>(stub, cert);
        TfNotaFiscal::RegistrarNoIntegradorFiscal();
        exec("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 9001");
        // This CNPJ without its punctuation, 11222333000181, is the one each test passes to
        // GerarChaveAcesso. If the two differ, the expected key no longer matches the one the
        // program builds.
        exec("update EMPRESA set CNPJ = '11.222.333/0001-81', INSCRICAO_ESTADUAL = '110042490114', CEP = '01001-000', "
             "BAIRRO = 'SE', ENDERECO = 'RUA DAS FESTAS', ENDERECONUM = '10', RAZAOSOCIAL = 'EMPRESA TESTE LTDA', "
             "NOMEFANTASIA = 'BUFFET TESTE', ID_MUNICIPIO = 9001, TIPO_REGIME = 'S', CODIGO_PAIS = 1058, NOME_PAIS = 'BRASIL' "
             "where ID = 1");
        // Supplier 50 is the party named by note 10, and the first test looks for this street in
        // the XML as the recipient's address.
        exec("update FORNECEDOR set ENDERECO = 'RUA DAS FLORES', ENDERECONUM = '12', BAIRRO = 'CENTRO', CEP = '01.234-567' where ID = 50");
        tabelasDeProduto();
        exec("update UNIDADEMEDIDA set UN_MED_ABREVIATURA = 'UN' where ID = 900");
        produtoDeTeste(21);
        // Removing what the company already has leaves the row inserted next as its only
        // configuration.
        exec("delete from NFE_CONFIGURACAO where ID_EMPRESA = 1");
        // The bound values follow the order of the question marks: certificate path, its password
        // as protected by ProtectSecret, the folder for saved XML and the schema folder. The XML
        // folder lies in this test's temporary directory, where the tests later look for the
        // NFe/Autorizada and NFe/Enviada files.
        exec("insert into NFE_CONFIGURACAO (ID, ID_EMPRESA, CERTIFICADO_DIGITAL_CAMINHO, CERTIFICADO_DIGITAL_SENHA, "
             "FORMATO_IMPRESSAO_DANFE, PROCESSO_EMISSAO, VERSAO_PROCESSO_EMISSAO, SALVAR_XML, CAMINHO_SALVAR_XML, CAMINHO_SCHEMAS, "
             "WEBSERVICE_UF, WEBSERVICE_AMBIENTE, WEBSERVICE_VISUALIZAR, USAR_NFCE, USAR_NFE_DIRETO) "
             "values (1, 1, ?, ?, 1, 1, '4.00', 'S', ?, ?, 'SP', 0, 'N', 'N', 'N')",
             {cert.pfxEmpresa, ProtectSecret(cert.senhaPfx), pastas.filePath(QStringLiteral("xml")), HttpsStub::PastaEsquemas()});
        // The contingency tests replace FORMA_EMITIR_NFE with 1. Whoever changes this row must
        // call ConfigGerais::Carrega(1) afterwards, as the next line and those tests do.
        exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 0, FORMA_VISUALIZAR_PREDANFE = 0 where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
        notaRow(10, "S", "V", "E", kHoje, 50, "000000010", "40", "40");
        exec("update NOTAFISCAL set TIPO_NOTA = 1, FRETE_POR_CONTA = '9', INDICADOR_FORMA_PAGAMENTO = 0 where ID = 10");
        // The item agrees with the note's total: 2 units at 20, with no discount or surcharge,
        // give 40.
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_DESCONTO, "
             "VALOR_ACRESCIMO, VALOR_TOTAL, CST, NCM) values (1, 10, 21, '5.102', 2, 20, 0, 0, 40, '0102', '95059000')");
        // Stands in for showing a modal window. For the integrator window it runs FormActivate,
        // which does the whole process, and copies the outcome before the window goes away. Other
        // dialogs just get the result 1 and leave ok and resposta as they were.
        dialogs.service->onShowModal = [this](QDialog* d) {
            if (auto* v = qobject_cast<V*>(d)) {
                v->FormActivate();
                ok = v->bProcesso_Geracao_OK;
                resposta = v->lbl_RespostaSEFAZ->text();
            }
            return 1;
        };
    }
    // Takes things down in reverse order of use: the form first, while the integrator and the
    // database still exist, then the integrator, while the stub it was built on still runs, and
    // the base fixture last.
    void TearDown() override
    {
        form.reset();
        integrador.reset();
        ShellOpenHook() = nullptr;
        NotaFiscalTest::TearDown();
    }
    // Reads one column of note 10 straight from the database, not from the form's dataset, so a
    // test sees what was really stored. The column name is pasted into the SQL, so pass only
    // literal names. Trimming drops padding, which would otherwise get between the key and its
    // digit when the two are joined.
    QString noBanco(const char* c)
    {
        return value(QStringLiteral("select %1 from NOTAFISCAL where ID = 10").arg(QString::fromLatin1(c))).toString().trimmed();
    }

    const CertificadosTeste& cert = CertificadosTeste::Get();
    HttpsStub stub{HttpsStub::Fiscal()};
    std::unique_ptr<IntegradorProprioTeste> integrador;
    QTemporaryDir pastas;
    // Outcome of the last integrator window shown. It is not reset between two clicks in the same
    // test, so after a second step a true value may still be the first one's; the request count
    // and the stored columns are what tell the steps apart.
    bool ok = false;
    QString resposta;
};

TEST_F(NotaFiscalIntegrador, AnOutgoingNoteIsReadByItsIdentifierSignedSentAndStored)
{
    // The key the program is expected to build for note 10. The fifth argument is the note's
    // number and the sixth the emission type, 1 for normal emission. The stub's reply must carry
    // this same key, because a protocol for another key does not authorise the note.
    const QString k = GerarChaveAcesso(35, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 10, 1, 4242, 55);
    stub.responde(RetornoLote(k, 100, QStringLiteral("135260000000010")));
    TfNotaFiscal& f = abre("Saida");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 10));
    f.ac_visualizarExecute();
    // Answers are queued before the click, since the question comes up while the handler runs.
    // Keeping the number matters to the test: a new one would change the key and the reply
    // prepared above would no longer fit.
    dialogs->answers.push_back(int(ModalResult::Yes));  // keep the note's number
    RunHandler([&] { f.sbEmitirNFeClick(); });
    ASSERT_TRUE(ok) << resposta.toStdString() << " | " << dialogs->texts().join(" | ").toStdString();
    ASSERT_EQ(stub.pedidos(), 1);
    // Requests are counted from 1 here and in pedido(), while the list returned by log() starts at
    // 0.
    EXPECT_EQ(stub.esquema(1), "ok");
    const QString pedido = QString::fromUtf8(stub.pedido(1));
    // The supplier of the note is its recipient, with its address.
    EXPECT_TRUE(pedido.contains("<dest><CNPJ>11222333000150</CNPJ>")) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains("<xLgr>RUA DAS FLORES</xLgr>"));
    EXPECT_TRUE(pedido.contains("<nNF>10</nNF>"));
    QFile xml(pastas.filePath("xml/NFe/Autorizada/" + k + "-procNFe.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().contains("<nProt>135260000000010</nProt>"));
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "A");
    // The key is stored in two columns, the last digit apart from the rest, so they are joined
    // before comparing with the full key.
    EXPECT_EQ(noBanco("CHAVE_ACESSO") + noBanco("DIGITO_CHAVE_ACESSO"), k);
}

TEST_F(NotaFiscalIntegrador, AnAuthorisationTheNoteCouldNotRecordIsRecordedByTheVerification)
{
    const QString k = GerarChaveAcesso(35, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 10, 1, 4242, 55);
    stub.responde(RetornoLote(k, 100, QStringLiteral("135260000000010")));
    // The note refuses to become authorised: the authority's answer cannot be written.
    exec("create exception E_TESTE_NFE 'gravação recusada'");
    // The trigger refuses only updates that leave the note as 'A'. Storing the key and the state
    // 'E' still works, so the failure strikes exactly when the authority has authorised the note
    // and the program tries to record it.
    exec("create trigger T_TESTE_NFE for NOTAFISCAL active before update position 0 as begin "
         "if (new.NFE_SITUACAO = 'A') then exception E_TESTE_NFE; end");
    TfNotaFiscal& f = abre("Saida");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 10));
    f.ac_visualizarExecute();
    dialogs->answers.push_back(int(ModalResult::Yes));  // keep the note's number
    RunHandler([&] { f.sbEmitirNFeClick(); });
    // The window still reports success, because the authority did authorise the note. That the
    // record failed shows in the stored state and in the message checked below.
    ASSERT_TRUE(ok) << resposta.toStdString() << " | " << dialogs->texts().join(" | ").toStdString();
    ASSERT_EQ(stub.pedidos(), 1);
    // Not told as done: the note stays as stored, with the key it was sent with.
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "E");
    EXPECT_EQ(noBanco("CHAVE_ACESSO") + noBanco("DIGITO_CHAVE_ACESSO"), k);
    // The form's dataset must agree with the database: an 'A' left in memory after the refused
    // update would show the note as authorised.
    EXPECT_EQ(DMClient->cdsNotaFiscal->FieldByName("NFE_SITUACAO").AsString().trimmed(), "E");
    EXPECT_TRUE(dialogs->texts().join(" | ").contains("use \"Verificar NF-e\" para gravar a resposta"))
        << dialogs->texts().join(" | ").toStdString();
    // The trigger goes first because it depends on the exception. Both must be gone before the
    // verification, which writes the same 'A' that the trigger refuses.
    exec("drop trigger T_TESTE_NFE");
    exec("drop exception E_TESTE_NFE");

    // The verification asks the authority for that key and records the answer.
    stub.responde(RetornoConsulta(k, 100, QStringLiteral("135260000000010")));
    RunHandler([&] { f.btnLoteProcClick(); });
    ASSERT_TRUE(ok) << resposta.toStdString() << " | " << dialogs->texts().join(" | ").toStdString();
    // The count runs over the whole test: one request for the sending and one for the query. As ok
    // was already true, this is what proves that the verification really asked.
    ASSERT_EQ(stub.pedidos(), 2);
    EXPECT_TRUE(QString::fromUtf8(stub.pedido(2)).contains("<chNFe>" + k + "</chNFe>"));
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "A");
    EXPECT_EQ(noBanco("CHAVE_ACESSO") + noBanco("DIGITO_CHAVE_ACESSO"), k);
    EXPECT_TRUE(noBanco("RESPOSTA_SEFAZ").contains("135260000000010"));
}

// The contingency button sends the note through the integrator with emission type 6: a note
// of the national virtual authoriser. It goes to that authoriser's web service, not to the
// state's, which takes no note of that type.
TEST_F(NotaFiscalIntegrador, AContingencyNoteGoesToTheVirtualAuthoriserItNames)
{
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 1, FORMA_VISUALIZAR_PREDANFE = 0 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    // A copy of the current adjustment, taken before it is replaced. The new function calls it
    // first, so the fixture's own set-up still applies; calling through AjusteComponente() instead
    // would make the function call itself without end.
    const auto ajuste = IntegradorFiscalProprio::AjusteComponente();
    IntegradorFiscalProprio::AjusteComponente() = [&](REVAzAZa& nfe) {
        ajuste(nfe);
        // The parameters are lines of an INI text, so the section header has to come before its
        // entries. Only the authorisation service is given, as this test sends the note and asks
        // nothing afterwards.
        nfe.Configuracoes().WebServices().Params
            << QStringLiteral("[NFe_SVC-AN_H]")
            << QStringLiteral("NfeAutorizacao_4.00=") + stub.url(QStringLiteral("/svc-an/NFeAutorizacao4"));
    };
    // Emission type 6 is part of the key, so the same note has a different key here from the one
    // it has in normal emission.
    const QString k = GerarChaveAcesso(35, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 10, 6, 4242, 55);
    stub.responde(RetornoLote(k, 100, QStringLiteral("135260000000010")));
    TfNotaFiscal& f = abre("Saida");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 10));
    f.ac_visualizarExecute();
    dialogs->answers.push_back(int(ModalResult::Yes));  // keep the note's number
    RunHandler([&] { f.btnEnviarNFeContingenciaClick(); });
    EXPECT_TRUE(ok) << resposta.toStdString() << " | " << dialogs->texts().join(" | ").toStdString();
    ASSERT_EQ(stub.pedidos(), 1);
    const QString pedido = QString::fromUtf8(stub.pedido(1));
    // The first log entry holds the request line, whose path shows which web service was called.
    // The state's service and the virtual authoriser share one stub, so the path is the only thing
    // that separates them.
    EXPECT_TRUE(stub.log().value(0).startsWith(QStringLiteral("POST /svc-an/NFeAutorizacao4 "))) << stub.log().value(0).toStdString();
    EXPECT_TRUE(pedido.contains("<tpEmis>6</tpEmis>")) << pedido.left(900).toStdString();
    EXPECT_TRUE(pedido.contains("<xJust>"));
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "A");
    EXPECT_EQ(noBanco("CHAVE_ACESSO") + noBanco("DIGITO_CHAVE_ACESSO"), k);
}

// A contingency note whose batch came back without its protocol keeps the key it was sent
// with; the verification asks the virtual authoriser for that key and records its answer.
TEST_F(NotaFiscalIntegrador, TheVerificationOfAContingencyNoteAsksForTheKeyItWasSentWith)
{
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 1, FORMA_VISUALIZAR_PREDANFE = 0 where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    const auto ajuste = IntegradorFiscalProprio::AjusteComponente();
    IntegradorFiscalProprio::AjusteComponente() = [&](REVAzAZa& nfe) {
        ajuste(nfe);
        // This section also names the protocol query service, since the verification has to reach
        // the same virtual authoriser as the sending did.
        nfe.Configuracoes().WebServices().Params
            << QStringLiteral("[NFe_SVC-AN_H]")
            << QStringLiteral("NfeAutorizacao_4.00=") + stub.url(QStringLiteral("/svc-an/NFeAutorizacao4"))
            << QStringLiteral("NfeConsultaProtocolo_4.00=") + stub.url(QStringLiteral("/svc-an/NFeConsultaProtocolo4"));
    };
    const QString k = GerarChaveAcesso(35, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 10, 6, 4242, 55);
    QByteArray semProtocolo = RetornoLote(k, 100, QStringLiteral("135260000000010"));
    // Cuts the whole protNFe element out of the reply; the 10 added is the length of its closing
    // tag. What remains is a processed batch, status 104, that says nothing about the note.
    semProtocolo.replace(semProtocolo.indexOf("<protNFe"), semProtocolo.indexOf("</protNFe>") + 10 - semProtocolo.indexOf("<protNFe"), "");
    stub.responde(semProtocolo);
    TfNotaFiscal& f = abre("Saida");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 10));
    f.ac_visualizarExecute();
    dialogs->answers.push_back(int(ModalResult::Yes));  // keep the note's number
    RunHandler([&] { f.btnEnviarNFeContingenciaClick(); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(stub.pedidos(), 1);
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "E");
    // The key must be stored even though the sending failed, for it is all the verification has to
    // ask with.
    EXPECT_EQ(noBanco("CHAVE_ACESSO") + noBanco("DIGITO_CHAVE_ACESSO"), k);

    stub.responde(RetornoConsulta(k, 100, QStringLiteral("135260000000010")));
    RunHandler([&] { f.btnLoteProcClick(); });
    ASSERT_TRUE(ok) << resposta.toStdString() << " | " << dialogs->texts().join(" | ").toStdString();
    ASSERT_EQ(stub.pedidos(), 2);
    EXPECT_TRUE(QString::fromUtf8(stub.pedido(2)).contains("<chNFe>" + k + "</chNFe>")) << stub.pedido(2).toStdString();
    // Index 1 is the second request. Its path shows that the query went to the virtual authoriser
    // and not to the state's service.
    EXPECT_TRUE(stub.log().value(1).startsWith(QStringLiteral("POST /svc-an/NFeConsultaProtocolo4 "))) << stub.log().value(1).toStdString();
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "A");
    EXPECT_EQ(noBanco("CHAVE_ACESSO") + noBanco("DIGITO_CHAVE_ACESSO"), k);
    EXPECT_TRUE(noBanco("RESPOSTA_SEFAZ").contains("135260000000010"));
}

// The company's settings name another company's certificate: the note is refused before it is
// signed or sent, and the operator is told why.
TEST_F(NotaFiscalIntegrador, ANoteIsNotSignedWithAnotherCompanysCertificate)
{
    exec("update NFE_CONFIGURACAO set CERTIFICADO_DIGITAL_CAMINHO = ? where ID_EMPRESA = 1", {cert.pfxOutraEmpresa});
    // Done after the row is changed, so that the shared configuration object is set up again with
    // the other company's certificate.
    TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(1);
    TfNotaFiscal& f = abre("Saida");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 10));
    f.ac_visualizarExecute();
    dialogs->answers.push_back(int(ModalResult::Yes));  // keep the note's number
    RunHandler([&] { f.sbEmitirNFeClick(); });
    EXPECT_FALSE(ok);
    // No request at all reached the stub, so the refusal came before transmission.
    EXPECT_EQ(stub.pedidos(), 0);
    // The reason may be shown in the integrator window or in a message, so both are searched.
    const QString avisos = resposta + " | " + dialogs->texts().join(" | ");
    EXPECT_TRUE(avisos.contains("O CNPJ do Documento é diferente do CNPJ do Certificado Digital")) << avisos.toStdString();
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "E");
}

// The verification an hour later records the authority's answer on the note that was sent: the
// stored XML carries the moment of issue and the signature the authority received.
TEST_F(NotaFiscalIntegrador, TheVerificationStoresTheNoteAsItWasSent)
{
    // Sends the note, has the reply arrive without a protocol, then verifies at a later time and
    // compares the filed XML with the one sent.
    const QString k = GerarChaveAcesso(35, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 10, 1, 4242, 55);
    QByteArray semProtocolo = RetornoLote(k, 100, QStringLiteral("135260000000010"));
    semProtocolo.replace(semProtocolo.indexOf("<protNFe"), semProtocolo.indexOf("</protNFe>") + 10 - semProtocolo.indexOf("<protNFe"), "");
    stub.responde(semProtocolo);
    TfNotaFiscal& f = abre("Saida");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 10));
    f.ac_visualizarExecute();
    dialogs->answers.push_back(int(ModalResult::Yes));  // keep the note's number
    RunHandler([&] { f.sbEmitirNFeClick(); });
    ASSERT_EQ(stub.pedidos(), 1);
    const QString enviado = QString::fromUtf8(stub.pedido(1));
    // Returns the first occurrence of an element from its opening tag up to, but not including,
    // its closing tag: "<dhEmi>X</dhEmi>" gives "<dhEmi>X". An opening tag with attributes is not
    // found, and a missing element gives an empty string.
    const auto trecho = [](const QString& xml, const QString& tag) {
        const qsizetype i = xml.indexOf("<" + tag + ">"), j = xml.indexOf("</" + tag + ">");
        return i < 0 || j < 0 ? QString() : xml.mid(i, j - i);
    };
    // Without this check, a tag missing from both documents would compare as equal, empty against
    // empty.
    ASSERT_FALSE(trecho(enviado, "dhEmi").isEmpty());
    // While the note has no answer, the XML that was sent is kept in its own folder under the
    // note's key.
    EXPECT_TRUE(QFile::exists(pastas.filePath("xml/NFe/Enviada/" + k + "-nfe.xml")));

    // Moving the clock is what gives the comparison its force. A document built anew at 11:35
    // would carry another time of issue, and with it another digest and signature.
    Clock::SetFixed(QDateTime(kHoje, QTime(11, 35, 0)));
    stub.responde(RetornoConsulta(k, 100, QStringLiteral("135260000000010")));
    RunHandler([&] { f.btnLoteProcClick(); });
    ASSERT_TRUE(ok) << resposta.toStdString() << " | " << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "A");
    QFile xml(pastas.filePath("xml/NFe/Autorizada/" + k + "-procNFe.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QString guardado = QString::fromUtf8(xml.readAll());
    EXPECT_TRUE(guardado.contains("<nProt>135260000000010</nProt>"));
    // The digest and the signature are computed over the note's content, so together with the two
    // times they show that the filed document is the one sent.
    for (const char* tag : {"dhEmi", "dhSaiEnt", "DigestValue", "SignatureValue"})
        EXPECT_EQ(trecho(guardado, tag), trecho(enviado, tag)) << tag;
    // The copy kept as it was sent goes once the note is filed with its answer.
    EXPECT_FALSE(QFile::exists(pastas.filePath("xml/NFe/Enviada/" + k + "-nfe.xml")));
}

// A processed batch whose reply brings no protocol of the note sent, or another key's: the note
// is not authorised, and the answer says so with the batch's own status and text.
TEST_F(NotaFiscalIntegrador, ABatchProcessedWithoutTheNotesProtocolLeavesTheNoteUnauthorised)
{
    const QString k = GerarChaveAcesso(35, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 10, 1, 4242, 55);
    // Same company, date and emission type, but number 99 instead of 10, which gives a valid key
    // that is not the key of the note sent.
    const QString outra = GerarChaveAcesso(35, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 99, 1, 4242, 55);
    QByteArray semProtocolo = RetornoLote(k, 100, QStringLiteral("135260000000010"));
    semProtocolo.replace(semProtocolo.indexOf("<protNFe"), semProtocolo.indexOf("</protNFe>") + 10 - semProtocolo.indexOf("<protNFe"), "");
    // Each case pairs a reply with the reason the operator must be shown for it.
    const struct {
        const char* nome;
        QByteArray retorno;
        QString porque;
    } casos[] = {{"no protocol", semProtocolo, QStringLiteral("10->Sem protocolo no retorno do lote")},
                 {"another key's protocol", RetornoLote(outra, 100, QStringLiteral("135260000000099")),
                  QStringLiteral("Protocolo de chave fora do lote: ") + outra}};
    // The form is opened once and serves both cases. The second can send the same note again
    // because the first left it unauthorised.
    TfNotaFiscal& f = abre("Saida");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Drops the first case's messages, so that the texts checked below belong to the current
        // case alone.
        dialogs->clear();
        stub.responde(c.retorno);
        f.bbLocalizarClick();
        ASSERT_TRUE(lista().Locate("ID", 10));
        f.ac_visualizarExecute();
        dialogs->answers.push_back(int(ModalResult::Yes));  // keep the note's number
        RunHandler([&] { f.sbEmitirNFeClick(); });
        EXPECT_FALSE(ok);
        // The window shows the batch's own text after the "Problemas" prefix, although 104 by
        // itself means that the batch was processed.
        EXPECT_EQ(resposta, "Problemas NF-e. :Lote processado");
        const QString avisos = dialogs->texts().join(" | ");
        EXPECT_TRUE(avisos.contains("Mensagem: Lote processado\rA NF-e não foi autorizada. Nota(s) não confirmadas:")) << avisos.toStdString();
        EXPECT_TRUE(avisos.contains(c.porque)) << avisos.toStdString();
        // The other key's protocol does say "Autorizado o uso da NF-e". That text must not reach
        // the operator as if it were about this note.
        EXPECT_FALSE(avisos.contains("Autorizado o uso")) << avisos.toStdString();
        EXPECT_EQ(noBanco("NFE_SITUACAO"), "E");
        EXPECT_FALSE(QFile::exists(pastas.filePath("xml/NFe/Autorizada/" + k + "-procNFe.xml")));
    }
}

// One answer of the authority and what the note must show for it: situacao is the expected
// NFE_SITUACAO, and sucesso tells whether the window may report success.
struct RespostaNota {
    int cStat;
    const char* xMotivo;
    const char* situacao;
    bool sucesso;
};

// GoogleTest finds this function through the type's namespace, so it must stay beside
// RespostaNota. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const RespostaNota& r, std::ostream* os) { *os << "cStat " << r.cStat; }

class NotaFiscalIntegradorResposta : public NotaFiscalIntegrador, public ::testing::WithParamInterface<RespostaNota> {};

// An authorisation out of term is an authorisation; a denial spends the note's number at the
// authority: both end on the note with the key, the protocol and the authority's proof.
TEST_P(NotaFiscalIntegradorResposta, TheNoteRecordsTheAuthoritysAnswer)
{
    const RespostaNota& c = GetParam();
    const QString k = GerarChaveAcesso(35, TDateTime(QDateTime(kHoje, QTime(0, 0))), QStringLiteral("11222333000181"), 1, 10, 1, 4242, 55);
    // Pads the status to five digits so that each case has its own 15-digit protocol number: 150
    // gives 135260000000150.
    const QString protocolo = QStringLiteral("1352600000%1").arg(c.cStat, 5, 10, QLatin1Char('0'));
    stub.responde(RetornoLote(k, c.cStat, protocolo, QString::fromUtf8(c.xMotivo)));
    TfNotaFiscal& f = abre("Saida");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 10));
    f.ac_visualizarExecute();
    dialogs->answers.push_back(int(ModalResult::Yes));  // keep the note's number
    RunHandler([&] { f.sbEmitirNFeClick(); });
    ASSERT_EQ(stub.pedidos(), 1);
    const QString avisos = dialogs->texts().join(" | ");
    // Only the authorisation is told as a success.
    EXPECT_EQ(resposta.startsWith("Problemas"), !c.sucesso) << resposta.toStdString();
    EXPECT_EQ(noBanco("NFE_SITUACAO"), c.situacao) << avisos.toStdString();
    EXPECT_EQ(noBanco("CHAVE_ACESSO") + noBanco("DIGITO_CHAVE_ACESSO"), k);
    // The whole column is compared, so the separator counts too. For status 110 it reads "Uso
    // Denegado |Protocolo: 135260000000110".
    EXPECT_EQ(noBanco("RESPOSTA_SEFAZ"), QString::fromUtf8(c.xMotivo) + " |Protocolo: " + protocolo);
    EXPECT_FALSE(avisos.contains("não foi guardado")) << avisos.toStdString();
    // A denied note is filed in the same folder and under the same kind of name as an authorised
    // one; only the status inside tells them apart.
    QFile xml(pastas.filePath("xml/NFe/Autorizada/" + k + "-procNFe.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray conteudo = xml.readAll();
    EXPECT_TRUE(conteudo.contains("<nProt>" + protocolo.toUtf8() + "</nProt>"));
    EXPECT_TRUE(conteudo.contains("<cStat>" + QByteArray::number(c.cStat) + "</cStat>"));
}

// The name generator turns 150 into "cStat150". Test names must be unique within the suite, so two
// rows with the same status would clash.
INSTANTIATE_TEST_SUITE_P(Respostas, NotaFiscalIntegradorResposta,
                         ::testing::Values(RespostaNota{150, "Autorizado o uso da NF-e, autorização fora de prazo", "A", true},
                                           RespostaNota{110, "Uso Denegado", "D", false},
                                           RespostaNota{301, "Uso Denegado: Irregularidade fiscal do emitente", "D", false},
                                           RespostaNota{302, "Uso Denegado: Irregularidade fiscal do destinatário", "D", false}),
                         [](const ::testing::TestParamInfo<RespostaNota>& i) { return "cStat" + std::to_string(i.param.cStat); });

}  // namespace
