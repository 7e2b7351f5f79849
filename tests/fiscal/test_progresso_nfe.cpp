// The fiscal-pack processing window with the real NF-e component, the web service's status
// answer played by the test, scripted dialogs and the internet probe of the test: the
// dispatch of the process codes, the component's configuration, the checks before the
// processes that talk to the web service, the status page, the status texts, e-mail checks
// and the close buttons.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/ConexaoRemota.h"
#include "fiscal/StatusNFe.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/HttpsStub.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// The window with the status query's answer and the certificate pick played, and each
// process step recorded.
class Janela : public TfProgresso_NFe_NFCe {
public:
    // What the played query returns. False stands for a service that answered but is not
    // operating, which is a different case from the exception of statusFalha.
    bool respondeStatus = true;
    int cStatStatus = 107;
    QString motivoStatus = QStringLiteral("Serviço em Operação");
    // Makes the query throw instead of answering, so respondeStatus, cStatStatus and motivoStatus
    // then play no part. statusReal is looked at first and wins over it.
    bool statusFalha = false;
    int consultas = 0;
    // Hands the pick to the real window code. The mark "certificado" then never reaches passos,
    // because only the played pick adds it.
    bool certificadoReal = false;
    bool statusReal = false;
    // Steps in the order the window called them. Whole lists are compared, so a missing, repeated
    // or misplaced step fails the test.
    QStringList passos;

protected:
    bool ExecutarStatusServico() override
    {
        // Counted before the branches, so a real query and a failing one count as well. Zero
        // therefore proves that the window did not ask at all.
        ++consultas;
        if (statusReal) return TfProgresso_NFe_NFCe::ExecutarStatusServico();
        if (statusFalha) throw EKorva(QStringLiteral("tempo esgotado"));
        // The answer is written into the component's own status object, where the window looks for
        // it after the call. The return value alone would leave the status page and the answer
        // label without texts.
        TNFeStatusServico& s = ZUZuNFe().WebServices().StatusServico();
        s.tpAmb = taProducao;
        s.verAplic = QStringLiteral("SP_NFE_PL_009");
        s.cStat = cStatStatus;
        s.xMotivo = motivoStatus;
        s.cUF = 35;
        s.TMed = 2;
        s.xObs = QStringLiteral("nada consta");
        return respondeStatus;
    }
    // The played pick returns a fixed serial number, which the configuration test later finds in
    // the component's certificate settings.
    QString SelecionarCertificado() override
    {
        if (certificadoReal) return TfProgresso_NFe_NFCe::SelecionarCertificado();
        passos << QStringLiteral("certificado");
        return QStringLiteral("1A2B3C");
    }
    // This step and the ones below only leave their name. Nothing is signed, printed or sent, and
    // the lists in the tests show purely the dispatch.
    void TransmitirNFe() override { passos << QStringLiteral("TransmitirNFe"); }
    void GerarNFCe() override { passos << QStringLiteral("GerarNFCe"); }
    void GerarArquivoTxtNFe() override { passos << QStringLiteral("GerarArquivoTxtNFe"); }
    void PrepararReimpressao() override { passos << QStringLiteral("PrepararReimpressao"); }
    void PreVisualizarDANFE() override { passos << QStringLiteral("PreVisualizarDANFE"); }
    void VerificarNFe() override { passos << QStringLiteral("VerificarNFe"); }
    // The key is joined to the name, so the test also sees which form of the key the button handed
    // over.
    void EnviarEmailNFe(const QString& chave) override { passos << QStringLiteral("EnviarEmailNFe:") + chave; }
    void PrepararCancelamento() override { passos << QStringLiteral("PrepararCancelamento"); }
    void EmitirCartaCorrecao() override { passos << QStringLiteral("EmitirCartaCorrecao"); }
    void EnviarEmailCartaCorrecao(const QString& chave) override { passos << QStringLiteral("EnviarEmailCartaCorrecao:") + chave; }
    void PrepararInutilizacao() override { passos << QStringLiteral("PrepararInutilizacao"); }
    void InutilizarFaixa() override { passos << QStringLiteral("InutilizarFaixa"); }
    void ConfigurarSAT() override { passos << QStringLiteral("ConfigurarSAT"); }
    // Reports success, so the run goes on as it would with a working device.
    bool InicializarSAT() override
    {
        passos << QStringLiteral("InicializarSAT");
        return true;
    }
    void ConsultarStatusSAT() override { passos << QStringLiteral("ConsultarStatusSAT"); }
    void TransmitirSAT() override { passos << QStringLiteral("TransmitirSAT"); }
    void ReimprimirSAT() override { passos << QStringLiteral("ReimprimirSAT"); }
    void CancelarCFe() override { passos << QStringLiteral("CancelarCFe"); }
};

// Gives each test a fresh window, temporary folders, scripted dialogs and an internet probe it
// controls. The configuration is a singleton that outlives the test, so SetUp puts its values back
// before the window is made. A test changes settings or flags first, then calls Executa, then
// reads the widgets, passos and Mensagens.
class ProgressoNFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A global switch: TearDown turns it on again so that later tests in the same program find
        // it as before.
        Clock::SetPausas(false);
        // The probe reads the member at each call, so a test can set internet to false after
        // SetUp. It holds a pointer to this fixture, which is why TearDown has to restore the
        // services before the fixture is gone.
        ConexaoRemotaServicos().VerificarConexaoInternet = [this] { return internet; };
        TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();
        // Assigning a default object through the base class resets just the TConfiguracaoNFe part
        // of the singleton. Without it, a setting made by an earlier test, such as the SMTP server
        // or the logo, would leak into this one.
        c.TConfiguracaoNFe::operator=(TConfiguracaoNFe());
        c.Caminho_Salvar_XML = pastas.filePath(QStringLiteral("xml"));
        c.Caminho_SCHEMAS = pastas.filePath(QStringLiteral("schemas"));
        c.WebService_UF = QStringLiteral("MG");
        c.WebService_AMBIENTE = 1;
        c.WebService_Visualizar = QStringLiteral("S");
        c.Salvar_XML = QStringLiteral("S");
        c.Formato_Impressao_Danfe = 1;
        // Made last, when the configuration and the probe are already those of the test.
        janela = std::make_unique<Janela>();
    }
    void TearDown() override
    {
        // The window goes first, while the played services and the scripted dialogs it may use
        // still exist.
        janela.reset();
        RestaurarConexaoRemotaServicos();
        Clock::SetPausas(true);
    }
    // Texts the operator was shown (messages and questions).
    QStringList Mensagens() const
    {
        QStringList r;
        // The dialog service records other kinds of entry too. Only messages and questions are
        // kept, so the expected lists hold nothing but texts the operator had to read.
        for (const auto& s : dialogs.service->shown)
            if (s.kind == QLatin1String("message") || s.kind == QLatin1String("dialog")) r << s.text;
        return r;
    }
    // Calls the activation handler directly, as if the window had just got the focus. The first
    // activation uses up bExecutar_OnActivate_Form, so a window serves for one run and a test that
    // needs another makes a new Janela.
    void Executa(TfProgresso_NFe_NFCe::TExecutar codigo)
    {
        janela->NFe_Executar = codigo;
        janela->FormActivate();
    }

    bool internet = true;
    QTemporaryDir pastas;
    ScopedScriptedDialogs dialogs;
    // Declared after the dialogs and the folder. Members are destroyed in reverse order, so the
    // window would go before them even without the reset in TearDown.
    std::unique_ptr<Janela> janela;
};

using P = TfProgresso_NFe_NFCe;

TEST_F(ProgressoNFe, EachCodeRunsItsStepOnceAndOnlyTheReprintsSkipTheConfiguration)
{
    // With sat on, a run opens with ConfigurarSAT in place of the certificate pick. The status
    // code has no step of its own, as its result goes to the status page. The two reprints and the
    // cancelled DANFE go straight to their step without a certificate.
    const struct {
        P::TExecutar codigo;
        bool sat;
        QStringList passos;
    } casos[] = {
        {P::obTransmitir, false, {"certificado", "TransmitirNFe"}},
        {P::obArquivoTxt, false, {"certificado", "GerarArquivoTxtNFe"}},
        {P::obImprimirDANFE, false, {"PrepararReimpressao"}},
        {P::obCancelaNFe, false, {"certificado", "PrepararCancelamento"}},
        {P::obStatusWService, false, {"certificado"}},
        {P::obPreVisualizarDANFE, false, {"certificado", "PreVisualizarDANFE"}},
        {P::obVerificarNFe_a, false, {"certificado", "VerificarNFe"}},
        {P::obCartaCorrecaoNFe, false, {"certificado", "EmitirCartaCorrecao"}},
        {P::obInutilizarNFe, false, {"certificado", "PrepararInutilizacao"}},
        {P::obInutilizarFaixaNfe, false, {"certificado", "InutilizarFaixa"}},
        {P::obTestar_SAT, true, {"ConfigurarSAT", "InicializarSAT"}},
        {P::obConsultarStatus, true, {"ConfigurarSAT", "ConsultarStatusSAT"}},
        {P::obEnviarSAT, true, {"ConfigurarSAT", "TransmitirSAT"}},
        {P::obReimprimirSAT, true, {"ConfigurarSAT", "ReimprimirSAT"}},
        {P::obCancelar_SAT, true, {"ConfigurarSAT", "CancelarCFe"}},
        {P::obImprimirDANFECancel, false, {"GerarArquivoTxtNFe"}},
        {P::obImprimirCCe, false, {"PrepararReimpressao"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.codigo));
        // A used window would ignore the next code, so each row gets its own.
        janela = std::make_unique<Janela>();
        janela->bSAT = c.sat;
        Executa(c.codigo);
        // A second activation (the window regains the focus) does nothing.
        janela->FormActivate();
        // Compared after both activations: a second run would show here as a doubled list.
        EXPECT_EQ(janela->passos, c.passos);
        EXPECT_FALSE(janela->bExecutar_OnActivate_Form);
    }
    // An NFC-e goes its own way.
    janela = std::make_unique<Janela>();
    // The code is the same obTransmitir as in the first row. The kind of document alone turns
    // TransmitirNFe into GerarNFCe, and the certificate is still picked before it.
    janela->Tipo_Geracao_NF = P::obNFCe;
    Executa(P::obTransmitir);
    EXPECT_EQ(janela->passos, (QStringList{"certificado", "GerarNFCe"}));
}

TEST_F(ProgressoNFe, TheLocalSettingsSetTheCodeAndTheSatSwitchAsProperties)
{
    // Set by name through Qt's property system. For a name the class does not declare, setProperty
    // would merely create a dynamic property and leave the member alone, so the steps below also
    // prove that both are declared.
    janela->setProperty("bSAT", true);
    // The plain number must convert to the enumeration, and 11 must go on meaning
    // obConsultarStatus. Inserting a value before it in TExecutar would change what such a setting
    // runs.
    janela->setProperty("NFe_Executar", 11);
    janela->FormActivate();
    EXPECT_EQ(janela->passos, (QStringList{"ConfigurarSAT", "ConsultarStatusSAT"}));
}

TEST_F(ProgressoNFe, TheConfigurationTakesTheSettingsAndMakesTheFolders)
{
    // This code goes through the certificate pick and the configuration, while its own step is
    // only recorded, so what is read below comes from the configuration alone.
    Executa(P::obArquivoTxt);
    REVAzAZa& z = janela->ZUZuNFe();
    const TConfiguracoesNFe& c = z.Configuracoes();
    const QString xml = pastas.filePath(QStringLiteral("xml"));
    EXPECT_EQ(janela->CaminhoXML(), xml);
    EXPECT_EQ(c.Certificados().NumeroSerie(), "1A2B3C");
    EXPECT_EQ(c.WebServices().UF(), "MG");
    EXPECT_EQ(c.WebServices().Ambiente, taProducao);
    EXPECT_TRUE(c.WebServices().Visualizar);
    EXPECT_TRUE(c.WebServices().Salvar);
    EXPECT_FALSE(c.WebServices().AjustaAguardaConsultaRet);
    EXPECT_EQ(c.WebServices().AguardarConsultaRet, 5000u);
    EXPECT_EQ(c.WebServices().Tentativas(), 5);
    EXPECT_TRUE(c.WebServices().ProxyHost().isEmpty());
    EXPECT_EQ(c.Geral().FormaEmissao, teNormal);
    EXPECT_EQ(c.Geral().ModeloDF(), moNFe);
    EXPECT_EQ(c.Geral().VersaoDF, ve400);
    EXPECT_TRUE(c.Geral().AtualizarXMLCancelado);
    EXPECT_TRUE(c.Geral().CSC().isEmpty());
    EXPECT_TRUE(c.Arquivos().Salvar);
    EXPECT_TRUE(c.Arquivos().EmissaoPathNFe);
    EXPECT_TRUE(c.Arquivos().SalvarEvento);
    EXPECT_FALSE(c.Arquivos().SepararPorMes());
    EXPECT_EQ(c.Arquivos().PathNFe, xml);
    // The component may end a folder with a separator, so the path is normalised before the
    // comparison. PathNFe above is compared as it is and has to match exactly.
    EXPECT_EQ(QDir::cleanPath(c.Arquivos().PathInu), xml + "/Inutilizado");
    EXPECT_EQ(QDir::cleanPath(c.Arquivos().PathEvento), xml + "/NFe/Evento_Log");
    // SetUp only names the xml folder and does not create it, so the run made the whole tree.
    for (const char* pasta : {"Logs", "Cancelado", "CCe", "Inutilizado", "DPEC", "Evento_Log", "Autorizada"})
        EXPECT_TRUE(QDir(xml + "/" + pasta).exists()) << pasta;

    // An attached DANFE takes the print format and the logo.
    REVAzAZaDANFEClass danfe;
    TConfiguracao_NFe_NFCe::GetInstance()->Formato_Impressao_Danfe = 2;
    TConfiguracao_NFe_NFCe::GetInstance()->Caminho_Logomarca = QStringLiteral("/fotos/logo.png");
    janela = std::make_unique<Janela>();
    // The printer is a local object passed by address, so it has to outlive the window that uses
    // it. That window is replaced by another further down, before the printer goes out of scope.
    janela->ZUZuNFe().SetDANFE(&danfe);
    Executa(P::obArquivoTxt);
    EXPECT_EQ(danfe.TipoDANFE, tiPaisagem);
    EXPECT_EQ(danfe.Logo, "/fotos/logo.png");

    // Any environment other than 1 is homologation; an "N" keeps the files unsaved.
    TConfiguracao_NFe_NFCe::GetInstance()->WebService_AMBIENTE = 2;
    TConfiguracao_NFe_NFCe::GetInstance()->Salvar_XML = QStringLiteral("N");
    janela = std::make_unique<Janela>();
    Executa(P::obArquivoTxt);
    EXPECT_EQ(janela->ZUZuNFe().Configuracoes().WebServices().Ambiente, taHomologacao);
    EXPECT_FALSE(janela->ZUZuNFe().Configuracoes().Arquivos().Salvar);
}

// The window's own DANFE printer, as its form sets it, and then as the company's settings set
// it before a run: portrait by default, four decimals for quantities and unit prices, the
// field values at size 10, the code column of 54, no EAN column and no invoice block.
TEST_F(ProgressoNFe, TheWindowsDanfeHasTheSettingsOfItsForm)
{
    // The component hands its printer out as a base class, while the fields read here belong to
    // the concrete one. The pointer is used again after the run, so the run has to configure this
    // same object and not put another in its place.
    auto* danfe = dynamic_cast<REVAzAZaDANFeRL*>(janela->ZUZuNFe().DANFE());
    ASSERT_NE(danfe, nullptr);
    EXPECT_EQ(danfe->TipoDANFE, tiRetrato);
    EXPECT_TRUE(danfe->ImprimirTotalLiquido);
    EXPECT_EQ(danfe->CasasDecimais()._qCom(), 4);
    EXPECT_EQ(danfe->CasasDecimais()._vUnCom(), 4);
    EXPECT_EQ(danfe->TamanhoFonte_DemaisCampos, 10);
    EXPECT_EQ(danfe->LarguraCodProd, 54);
    EXPECT_FALSE(danfe->ExibirEAN());
    EXPECT_TRUE(danfe->QuebraLinhaEmDetalhamentoEspecifico);
    EXPECT_FALSE(danfe->ExibeCampoFatura);
    EXPECT_EQ(danfe->ImprimirUnQtVlComercial, iuComercial);
    EXPECT_TRUE(danfe->ImprimirDadosDocReferenciados);
    // The decimals are checked in the finished text as well as in the setting: 2.5 is filled up to
    // four places with a decimal comma, and 0.1235 keeps all four of its own.
    EXPECT_EQ(danfe->FormatQuantidade(2.5, true), QStringLiteral("2,5000"));
    EXPECT_EQ(danfe->FormatValorUnitario(0.1235), QStringLiteral("0,1235"));

    TConfiguracao_NFe_NFCe::GetInstance()->Formato_Impressao_Danfe = 2;
    TConfiguracao_NFe_NFCe::GetInstance()->Caminho_Logomarca = QStringLiteral("/fotos/logo.png");
    Executa(P::obArquivoTxt);
    EXPECT_EQ(danfe->TipoDANFE, tiPaisagem);
    EXPECT_EQ(danfe->Logo, QStringLiteral("/fotos/logo.png"));
}

TEST_F(ProgressoNFe, AnNFCeOfLayout400CarriesTheQrCodeOfVersion200)
{
    Executa(P::obArquivoTxt);
    REVAzAZa& z = janela->ZUZuNFe();
    // The run leaves the CSC empty, as the configuration test shows. The identifier and the code
    // are therefore given to the component directly, and after the run so that it cannot overwrite
    // them.
    z.Configuracoes().Geral().SetIdCSC(QStringLiteral("1"));
    z.Configuracoes().Geral().SetCSC(QStringLiteral("0123456789ABCDEF0123456789ABCDEF0123"));
    const QString url = QStringLiteral("https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml");
    const QString digest = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    // The offline form carries the digest's characters as hexadecimal, not the bytes that its
    // Base64 stands for. The first four, "2jmj", become 326A6D6A.
    const QString digestHexa = QString::fromLatin1(digest.toLatin1().toHex().toUpper());
    // Fixed so that the day is known: the offline form carries 17 from this date, next to the
    // total of 15.50.
    const TDateTime emissao(QDateTime(QDate(2026, 12, 17), QTime(10, 30, 0)));
    // After the key, the online form has the QR version 2, environment 1, CSC identifier 1 and the
    // hash. The offline one puts the day, the total and the digest between the environment and the
    // identifier. The hash is checked by its shape alone, 40 upper-case hexadecimal digits.
    struct Caso {
        const char* nome;
        QChar tpEmis;
        double versao;
        QString formato;  // after the address; %1 the key
    } casos[] = {
        {"online", QLatin1Char('1'), 4.00, QStringLiteral("?p=%1|2|1|1|[0-9A-F]{40}")},
        {"offline contingency", QLatin1Char('9'), 4.00,
         QStringLiteral("?p=%1|2|1|17|15.50|") + digestHexa + QStringLiteral("|1|[0-9A-F]{40}")},
        // The older layout keeps the computation of its time.
        {"layout 3.10", QLatin1Char('1'), 3.10, QStringLiteral("?chNFe=%1&nVersao=100&tpAmb=1&.*&cHashQRCode=[0-9A-F]{40}")},
    };
    for (const Caso& c : casos) {
        // 34 digits, the emission type and 9 more make the 44 of an access key. Its fields agree
        // with the other arguments: state 31, year and month 2612, model 65. The first two cases
        // differ in nothing but this 35th digit, so the component has to read the offline form
        // from the key.
        const QString chave = QStringLiteral("3126121122233300018165001000000123") + c.tpEmis + QStringLiteral("123456780");
        const QString qr = z.GetURLQRCode(31, taProducao, chave, QString(), emissao, Money::parse(QStringLiteral("15.50")),
                                          Money(), digest, c.versao);
        // The address is escaped as a whole. The format holds real pattern parts such as the hash,
        // so only its question mark and bars are escaped, one by one. Anchoring makes the pattern
        // cover the complete text, so anything extra before or after it fails.
        const QRegularExpression esperado(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(url) + QString(c.formato).arg(chave).replace(QLatin1Char('?'), QStringLiteral("\\?"))
                                                  .replace(QLatin1Char('|'), QStringLiteral("\\|"))));
        EXPECT_TRUE(esperado.match(qr).hasMatch()) << c.nome << ": " << qr.toStdString();
    }
}

TEST_F(ProgressoNFe, GivingUpTheCertificateSaysSoOnTheAnswerRowAndDoesNothingElse)
{
    // The real pick meets scripted dialogs that were given no file, which plays an operator who
    // chooses none.
    janela->certificadoReal = true;
    Executa(P::obArquivoTxt);
    EXPECT_TRUE(janela->passos.isEmpty());
    const QString texto = "Nenhum certificado digital foi selecionado: a NF-e não foi assinada nem enviada.";
    // The message carries its title, joined by a carriage return. The answer row gets the text
    // without it.
    EXPECT_EQ(Mensagens(), QStringList({"Atenção...\r" + texto}));
    EXPECT_EQ(janela->lbl_RespostaSEFAZ->text(), texto);
    // isHidden reads the label's own flag. isVisible would also depend on the window itself being
    // shown on screen.
    EXPECT_FALSE(janela->lbl_RespostaSEFAZ->isHidden());
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
}

TEST_F(ProgressoNFe, WithoutInternetTheNoteIsAttemptedAllTheSame)
{
    internet = false;
    Executa(P::obTransmitir);
    EXPECT_EQ(Mensagens(), QStringList{"Sem conexão com a Internet.\rGerar NFe em Contingência."});
    EXPECT_EQ(janela->passos, (QStringList{"certificado", "TransmitirNFe"}));
    // The missing connection is noticed before the query, so the service is not asked. The
    // operator gets a notice and not the contingency question, and the transmission still follows.
    EXPECT_EQ(janela->consultas, 0);
    EXPECT_EQ(janela->lbl_RespostaSEFAZ->text(), "Sem Internet.");
    EXPECT_EQ(janela->lbl_assinar->text(), "Sem comunicação com Web Service.");
    EXPECT_FALSE(janela->img_assinar_nao->isHidden());
}

TEST_F(ProgressoNFe, ServiceDownAsksForContingencyOnlyBeforeATransmission)
{
    const QString pergunta = QStringLiteral("Sem comunicação com Web Service do SEFAZ.\rDeseja o DANFE em Contigência ?");
    // Only a transmission asks: No ends the run after the certificate, while Yes switches the
    // emission type to contingency and transmits. With the DLL link in use there is neither query
    // nor question, so the note goes out as normal. The last two codes stop silently.
    const struct {
        P::TExecutar codigo;
        int resposta;
        bool vinco;
        QStringList mensagens;
        QString passo;
        P::TTipoEmissao tipo;
    } casos[] = {
        {P::obTransmitir, int(ModalResult::No), false, {pergunta}, QString(), P::obteNormal},
        {P::obTransmitir, int(ModalResult::Yes), false, {pergunta}, "TransmitirNFe", P::obteContingencia},
        {P::obTransmitir, int(ModalResult::Yes), true, {}, "TransmitirNFe", P::obteNormal},
        {P::obCancelaNFe, int(ModalResult::Yes), false, {}, QString(), P::obteNormal},
        {P::obImprimirDANFECancel, int(ModalResult::Yes), false, {}, QString(), P::obteNormal},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(int(c.codigo)).arg(c.resposta).arg(c.vinco).toStdString());
        // Otherwise Mensagens would still return the texts of the rows before.
        dialogs->clear();
        // Rows that expect no question get a Yes as well, so a question asked by mistake would
        // show in the messages and in the emission type.
        dialogs->answers = {c.resposta};
        janela = std::make_unique<Janela>();
        // An orderly answer from a stopped service: the query returns false, with code 108 and its
        // reason, and throws nothing.
        janela->respondeStatus = false;
        janela->cStatStatus = 108;
        janela->motivoStatus = QStringLiteral("Serviço Paralisado Momentaneamente");
        janela->bUsarVinco_DLL = c.vinco;
        janela->NFe_Finalidade = P::obDevolucao;
        Executa(c.codigo);
        EXPECT_EQ(Mensagens(), c.mensagens);
        // The print of a cancelled DANFE skips the certificate and yet asks for the status once,
        // like the transmission without the link.
        EXPECT_EQ(janela->consultas, c.vinco ? 0 : 1);
        // 15 runs with the component as designed.
        QStringList passos;
        if (c.codigo != P::obImprimirDANFECancel) passos << QStringLiteral("certificado");
        if (!c.passo.isEmpty()) passos << c.passo;
        EXPECT_EQ(janela->passos, passos);
        EXPECT_EQ(janela->NFe_TipoEmissao, c.tipo);
        // The purpose of the note stays what the caller set.
        EXPECT_EQ(janela->NFe_Finalidade, P::obDevolucao);
        // With the link no query ran, so there is no answer to show on the label.
        if (!c.vinco) EXPECT_EQ(janela->lbl_RespostaSEFAZ->text(), "Serviço Paralisado Momentaneamente");
    }
}

TEST_F(ProgressoNFe, AFailingStatusQueryReachesTheErrorHandlerAndStopsTheProcess)
{
    // An exception is not treated as a service that is down: there is no contingency question. The
    // handler shows its own heading followed by the exception's text, and the run ends with the
    // certificate already picked.
    janela->statusFalha = true;
    Executa(P::obTransmitir);
    EXPECT_EQ(Mensagens(), QStringList{"Erro ao consultar o status do serviço!\rtempo esgotado"});
    EXPECT_EQ(janela->passos, QStringList{"certificado"});
}

TEST_F(ProgressoNFe, TheStatusPageShowsTheAnswer)
{
    Executa(P::obStatusWService);
    EXPECT_EQ(janela->pcPaginas->currentWidget(), janela->tbsStatus);
    // The memo is filled although it stays hidden, so its text can be read without showing it.
    EXPECT_TRUE(janela->MemoInfo->isHidden());
    const QStringList linhas = janela->MemoInfo->toPlainText().split('\n');
    // An assertion that ends the test, because the lines are read by index up to 10 below.
    ASSERT_GE(linhas.size(), 11);
    EXPECT_EQ(linhas.mid(0, 7), (QStringList{"", "Status Serviço", "Ambiente: 1", "Versão: SP_NFE_PL_009", "Status código: 107",
                                             "Status Motivo: Serviço em Operação", "UF: 35 - "}));
    // The lines with index 7 and 9 are passed over and not compared.
    EXPECT_EQ(linhas[8], "tMed: 2");
    EXPECT_EQ(linhas[10], "Observações: nada consta");
    EXPECT_EQ(janela->cStat->text(), "Status código: 107");
    EXPECT_EQ(janela->MemoRetornoWSObs->toPlainText(), "Observações: nada consta");
    EXPECT_EQ(janela->lbl_Ambiente->text(), "Ambiente: Produção");
    EXPECT_EQ(janela->lbl_Status_Servico2->text(), "Serviço em Operação");
    EXPECT_EQ(janela->WS_cStat, 107);
    EXPECT_EQ(janela->lblStatus2->text(), "Serviço em Operação");
    EXPECT_FALSE(janela->img_Status_WS_OK->isHidden());
    EXPECT_TRUE(janela->img_Status_WS_Nao->isHidden());
    EXPECT_TRUE(Mensagens().isEmpty());
}

TEST_F(ProgressoNFe, TheStatusPageWithoutInternet)
{
    internet = false;
    Executa(P::obStatusWService);
    EXPECT_EQ(janela->lblStatus2->text(), "Sem conexão com a Internet.");
    // The probe fails as it does before a transmission, but here the run has nothing to go on
    // with, so the message speaks of access and not of contingency.
    EXPECT_EQ(Mensagens(), QStringList{"Sem conexão com a Internet.\rNão é possível acessar o Web Service."});
    EXPECT_FALSE(janela->img_Status_WS_Nao->isHidden());
    EXPECT_EQ(janela->consultas, 0);
}

TEST_F(ProgressoNFe, StatusCodesReadTheirTexts)
{
    // Texts are compared character by character, trailing blanks included. A code without an entry
    // gets a fallback that names its number, so the operator can still look it up.
    const struct {
        int codigo;
        const char* texto;
    } casos[] = {
        {100, "Autorizado o uso da NF-e "},
        {204, "Rejeição: Duplicidade de NF-e"},
        {620, "Rejeição: Chave de Acesso difere da existente em BD"},
        {784, "Rejeição: NFC-e não permite o evento de Carta de Correçãov"},
        // official texts, in the program's form
        {225, "Rejeição: Falha no Schema XML do lote de NFe"},
        {124, "EPEC Autorizado"},
        {539, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso [chNFe: 99999999999999999999999999999999999999999999][nRec:999999999999999]"},
        // known to the authority but not a code of the table, and unknown
        {301, "Código:301 - consultar tabela."},
        {998, "Código:998 - consultar tabela."},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoStatusNFe(c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
    // One call writes to two labels: the answer row has the prefix "NFe Status: " and the status
    // page has the bare text. The second call replaces the first.
    janela->MostrarMensagemStatus(100);
    EXPECT_EQ(janela->lbl_RespostaSEFAZ->text(), "NFe Status: Autorizado o uso da NF-e ");
    janela->MostrarMensagemStatus(998);
    EXPECT_EQ(janela->lbl_RespostaSEFAZ->text(), "NFe Status: Código:998 - consultar tabela.");
    EXPECT_EQ(janela->lblStatus2->text(), "Código:998 - consultar tabela.");
    EXPECT_FALSE(janela->img_Resposta->isHidden());
}

TEST_F(ProgressoNFe, TheComponentsStepShowsInTheStatusLine)
{
    janela->ZUZuNFe().SetStatus(stNFeConsulta);
    EXPECT_EQ(janela->lblStatus->text(), "Consultando NFe...");
    janela->ZUZuNFe().SetStatus(stNFeEvento);
    EXPECT_EQ(janela->lblStatus->text(), "Enviando Evento...");
    // Going idle has no text of its own. The line keeps the last step, so the operator can still
    // read it once the work is done.
    janela->ZUZuNFe().SetStatus(stIdle);
    EXPECT_EQ(janela->lblStatus->text(), "Enviando Evento...");
}

TEST_F(ProgressoNFe, TheEmailChecksComeInOrderBeforeAnythingIsSent)
{
    TConfiguracao_NFe_NFCe& cfg = *TConfiguracao_NFe_NFCe::GetInstance();
    // Set without activating the window: the e-mail button reads this code to decide which of the
    // two documents it sends.
    janela->NFe_Executar = P::obImprimirDANFE;
    janela->EditChave->setText(QStringLiteral("NFe35240611222333000181550010000000011000000019"));
    // The rows build on each other. Each fills in one more setting and leaves the next one
    // missing, so the message moves on by one check and proves their order. Rows cannot be swapped
    // or run alone.
    const struct {
        const char* preencher;
        const char* mensagem;
    } casos[] = {
        {"", "Atenção...\rNenhum E-mail cadastrado para o destinatário."},
        {"email", "Atenção...\rO Servidor SMTP deve ser informado."},
        {"smtp", "Atenção...\rO Usuário SMTP deve ser informado."},
        {"usuario", "Atenção...\rA Senha SMTP deve ser informada."},
    };
    // Blanks alone count as no address.
    janela->Dest_email = QStringLiteral("   ");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.preencher);
        const QString p = QString::fromLatin1(c.preencher);
        if (p == "email") janela->Dest_email = QStringLiteral("cliente@exemplo.com.br");
        if (p == "smtp") cfg.Email_Servidor_SMTP = QStringLiteral("smtp.exemplo.com.br");
        if (p == "usuario") cfg.Email_USUARIO = QStringLiteral("loja");
        dialogs->clear();
        janela->bbEnviarEmailClick();
        EXPECT_EQ(Mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(janela->passos.isEmpty());
    }
    cfg.Email_SENHA = QStringLiteral("senha-smtp");
    dialogs->clear();
    janela->bbEnviarEmailClick();
    EXPECT_TRUE(Mensagens().isEmpty());
    // The key arrives as its 44 digits, without the "NFe" that stands before it in the edit field.
    EXPECT_EQ(janela->passos, QStringList{"EnviarEmailNFe:35240611222333000181550010000000011000000019"});
    // The correction letter's reprint sends the letter; other processes send nothing.
    janela->passos.clear();
    janela->NFe_Executar = P::obImprimirCCe;
    janela->bbEnviarEmailClick();
    janela->NFe_Executar = P::obArquivoTxt;
    janela->bbEnviarEmailClick();
    EXPECT_EQ(janela->passos, QStringList{"EnviarEmailCartaCorrecao:35240611222333000181550010000000011000000019"});
}

TEST_F(ProgressoNFe, TheCloseButtonsTellTheCallerHowTheWindowClosed)
{
    janela->EditChave->setText(QStringLiteral("NFe35240611222333000181550010000000011000000019"));
    // Starts from the opposite value, so the false below can only come from the close button.
    janela->bAbortarLote = true;
    janela->bbFecharClick();
    EXPECT_FALSE(janela->bAbortarLote);
    // Unlike the e-mail steps, the caller gets the key as it stands in the field, with its prefix.
    EXPECT_EQ(janela->sChaveAcessoNFe, "NFe35240611222333000181550010000000011000000019");
    janela->btnAbortarClick();
    EXPECT_TRUE(janela->bAbortarLote);
    // The declaration fields keep their trailing blank.
    EXPECT_TRUE(janela->cdsDecImportacao.FindField(QStringLiteral("nDI ")));
    // Fields are looked up by name, so code that asks for these columns has to write the blank
    // too.
    EXPECT_TRUE(janela->cdsDecImportacao.FindField(QStringLiteral("cExportador ")));
}

// The component itself: the operator picks the company's PFX file and its certificate, and the
// status page shows what the tests' HTTPS server (the authority's stand-in) answered.
TEST_F(ProgressoNFe, TheRealComponentPicksThePfxCertificateAndAsksTheServer)
{
    // The test needs the generated certificates and a listening server. The assertions stop it
    // here with the reason, as everything after would fail for lack of them.
    const CertificadosTeste& cert = CertificadosTeste::Get();
    ASSERT_TRUE(cert.ok) << cert.erro.toStdString();
    HttpsStub stub(HttpsStub::Fiscal());
    ASSERT_GT(stub.port(), 0) << stub.erro();
    const QString ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
    const QString ret = QStringLiteral("<retConsStatServ versao=\"4.00\" xmlns=\"%1\"><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                                       "<cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
                                       "<dhRecbto>2024-03-01T10:20:30-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>").arg(ns);
    stub.responde(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                                 "<soap:Body><nfeResultMsg xmlns=\"%1/wsdl/X\">%2</nfeResultMsg></soap:Body></soap:Envelope>")
                      .arg(ns, ret)
                      .toUtf8());
    // The serial number of the company's certificate.
    REVAzAZa leitor;
    // A second component opens the PFX on its own and yields the serial number. The expected value
    // thus does not come from the window under test.
    leitor.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    leitor.Configuracoes().Certificados().SetArquivoPFX(cert.pfxEmpresa);
    leitor.Configuracoes().Certificados().SetSenha(cert.senhaPfx.toUtf8());
    const QString serie = leitor.SSL().CertNumeroSerie();
    ASSERT_FALSE(serie.isEmpty());

    TConfiguracao_NFe_NFCe& cfg = *TConfiguracao_NFe_NFCe::GetInstance();
    cfg.Certificado_Digital_Senha = cert.senhaPfx;
    cfg.WebService_UF = QStringLiteral("SP");
    cfg.Caminho_SCHEMAS = HttpsStub::PastaEsquemas();
    cfg.WebService_Visualizar = QStringLiteral("N");
    janela->certificadoReal = true;
    janela->statusReal = true;
    // The two answers of the operator: the file list serves the file choice, and the input gives
    // the serial number of the certificate wanted from it.
    dialogs->files = {cert.pfxEmpresa};
    dialogs->inputs = {serie};
    // Held by reference and filled before the run. The window's own configuration has to leave the
    // authority file and the service addresses alone, or the request would not reach the local
    // server.
    TConfiguracoesNFe& c = janela->ZUZuNFe().Configuracoes();
    // Keeps the validity dates of the test certificate out of the run.
    c.Certificados().VerificarValidade = false;
    c.WebServices().SetArquivoCA(cert.ca);
    c.WebServices().SetTimeOut(20000);
    // Replaces the address of a single service. The section has to match the state SP set above
    // and environment 1 from SetUp, and the key has to match layout 4.00; otherwise the component
    // would not pick this entry.
    c.WebServices().Params = {QStringLiteral("[NFe_SP_P]"),
                              QStringLiteral("NfeStatusServico_4.00=") + stub.url(QStringLiteral("/ws/NFeStatusServico4"))};
    Executa(P::obStatusWService);
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join('|').toStdString();
    EXPECT_EQ(c.Certificados().NumeroSerie(), serie);
    EXPECT_EQ(janela->WS_cStat, 107);
    EXPECT_EQ(janela->lblStatus2->text(), "Serviço em Operação");
    EXPECT_FALSE(janela->img_Status_WS_OK->isHidden());
    EXPECT_TRUE(janela->MemoInfo->toPlainText().contains("Status código: 107"));
    // The password was used to open the file, and it must not turn up in the text the operator
    // sees.
    EXPECT_FALSE(janela->MemoInfo->toPlainText().contains(cert.senhaPfx));
    // One activation makes exactly one request: no repeated query and no retry after a good
    // answer.
    EXPECT_EQ(stub.log().size(), 1);
}

}  // namespace
