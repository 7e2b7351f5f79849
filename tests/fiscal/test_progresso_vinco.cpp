// The integrator processing window with the scripted integrator, the fixed clock, scripted
// dialogs and the internet probe of the test: the settings check, the set-up the component
// gets, authorisation and re-check outcomes, the key that names the files, cancellation
// and correction letter, and what the caller reads back.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "data/ConexaoRemota.h"
#include "fiscal/StatusNFe.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "tests/support/IntegradorFiscalRoteirizado.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using V = TfProgresso_NFe_NFCe_Vinco;

// Forty-four digits. Cutting one digit or putting letters in front gives the forms that
// OnlyAnAccessKeyNamesAFile expects to be refused, and the expected file paths are built from this
// text.
const QString kChave = QStringLiteral("35181112345678000190550010000000421000000427");

// Most tests fill the script of note 900, set fields on the window, call executa and then read
// three records: the window's own fields, the dialogs shown and the calls the scripted component
// logged. The settings object and the hooks are process-wide, so whatever SetUp changes there must
// be undone in TearDown or it leaks into the next test.
class ProgressoVinco : public ::testing::Test {
protected:
    // The program folder is redirected before the INI path is formed from ProgramFolder(),
    // otherwise the SAT keys would be written into the real folder. The window comes last, when
    // the settings, hooks and component are in place.
    void SetUp() override
    {
        Clock::SetPausas(false);
        // This instant is the one expected back as "Valor_dhCont 2018-11-26 14:05:09" in the
        // set-up test.
        Clock::SetFixed(QDateTime(QDate(2018, 11, 26), QTime(14, 5, 9)));
        SetProgramFolderForTests(pastas.path());
        // The probe reads the member at each call, so a test can switch the connection off after
        // SetUp. It captures the fixture, hence it must not outlive it.
        ConexaoRemotaServicos().VerificarConexaoInternet = [this] { return internet; };
        // Records the path instead of opening a viewer and reports success, which lets tests count
        // the PDFs opened and compare their paths.
        ShellOpenHook() = [this](const QString& f) {
            abertos << f;
            return true;
        };
        TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();
        // The qualified call assigns only the base part of the object from a default value.
        // Members declared in the derived class keep what they had, so a test that depends on one
        // of those must set it explicitly.
        c.TConfiguracaoNFe::operator=(TConfiguracaoNFe());
        c.Caminho_Salvar_XML = pastas.filePath(QStringLiteral("xml"));
        c.WebService_AMBIENTE = 1;
        c.Formato_Impressao_Danfe = 1;
        c.IDKeyEmpresa = QStringLiteral("EMPRESA");
        // Each system key has its own text, so a logged SetIdKeySistema call shows exactly which
        // setting the window picked.
        c.IdKeySistemaNFE = QStringLiteral("K-NFE");
        c.IdKeySistemaNFESaida = QStringLiteral("K-NFE-SAIDA");
        c.IdKeySistemaNFCE = QStringLiteral("K-NFCE");
        c.IdKeySistemaCCe = QStringLiteral("K-CCE");
        c.IdKeySistemaCCe_Saida = QStringLiteral("K-CCE-SAIDA");
        // The value 1 passes the settings check, while 0 and 5 are refused in the first test.
        // Every test that needs a complete run depends on this line.
        c.FinalidadeEmissaoNFe(1);
        // Clear (older) values of the SAT keys are read as they are.
        TIniFile ini(ProgramFolder() + QStringLiteral("ConfigCaminhos.ini"));
        // This entry is the key expected for a SAT re-check, and the next one for a SAT
        // cancellation.
        ini.WriteString(QStringLiteral("SAT"), QStringLiteral("ID_KEY_EMPRESA"), QStringLiteral("K-SAT"));
        ini.WriteString(QStringLiteral("SAT"), QStringLiteral("ID_KEY_SAT_CANCEL"), QStringLiteral("K-SAT-CANCEL"));
        // The returned state is shared with the registered component: the fixture writes scripts
        // into it and reads the logged calls and the creation count from it.
        estado = IntegradorFiscalRoteirizado::Registrar();
        janela = std::make_unique<V>();
        // Must match the key used by roteiro(). A test that builds another window and needs the
        // script has to set this number again, because the new object does not inherit it.
        janela->sID_NumeroNF_Vinco = QStringLiteral("900");
    }
    void TearDown() override
    {
        // The window goes first, while the hooks, the settings and the component registration it
        // was created under still exist.
        janela.reset();
        // The settings object lives for the whole run: it is left as the test found it.
        TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();
        c.TConfiguracaoNFe::operator=(TConfiguracaoNFe());
        c.IDKeyEmpresa.clear();
        c.FinalidadeEmissaoNFe(0);
        IntegradorFiscalRoteirizado::Remover();
        // This hook and the connection probe restored below hold lambdas that captured the
        // fixture; left in place, they would point to a destroyed object in the next test.
        ShellOpenHook() = nullptr;
        RestaurarConexaoRemotaServicos();
        SetProgramFolderForTests(QString());
        Clock::SetFixed(QDateTime());
        Clock::SetPausas(true);
    }
    // Texts come in the order shown since the last clear of the dialogs. Comparing the whole list
    // therefore also proves that no further dialog appeared.
    QStringList mensagens() const
    {
        QStringList r;
        for (const auto& s : dialogs.service->shown) r << s.text;
        return r;
    }
    // Calls the activation handler directly instead of showing the window. The handler runs once
    // per window, so a loop over cases needs a fresh window for each run.
    void executa(V::TExecutar_v codigo)
    {
        janela->NFe_Executar = codigo;
        janela->FormActivate();
    }
    // The lookup creates the script on first use and returns a reference, so it can be filled in
    // place. Answers stay there until replaced, including across windows of the same test.
    RoteiroIntegrador& roteiro() { return estado->roteiros[QStringLiteral("900")]; }
    // Replaces the whole answer, so extra fields such as ErroEmail must be added after this call.
    // Passing another key simulates an authorised answer whose key cannot be used.
    void autorizado(const QString& chave = kChave)
    {
        roteiro().autorizar = {{"cStat", 100}, {"xMotivo", "Autorizado o uso da NF-e"}, {"Protocolo", "135180000000001"},
                               {"ChaveNFe", chave}};
    }
    // The argument is a regular expression, not plain text: "Valor_" picks up both contingency
    // values, and a | separates alternatives, as in the SAT test.
    QStringList chamadas(const QString& prefixo) const { return estado->chamadas.filter(QRegularExpression("^" + prefixo)); }
    QString raiz() const { return pastas.filePath(QStringLiteral("xml")); }

    bool internet = true;
    QStringList abertos;
    QTemporaryDir pastas;
    ScopedScriptedDialogs dialogs;
    std::shared_ptr<IntegradorFiscalRoteirizado::Estado> estado;
    // Declared last, so it would be destroyed before the members its run depends on, even without
    // the explicit reset in TearDown.
    std::unique_ptr<V> janela;
};

TEST_F(ProgressoVinco, BadSettingsStopTheWindowBeforeTheComponentWithOneMessageEach)
{
    const QString tipo = "Atenção...\rAntes é necessário cadastrar o Tipo de Impressão NFe.";
    const QString finalidade = "Atenção...\rAntes é necessário cadastrar a Finalidade da NFe.";
    const QString emissao = "Atenção...\rAntes é necessário cadastrar o Tipo de Emissão da NFe.";
    const QString abortada = "Operação abortada.\rAntes faça as configurações necessárias.";
    // Each case lists only the messages of its own bad values, followed by one closing message.
    // With 3, 0 and 8 all three settings are refused; with 2, 5 and 0 the print format passes and
    // just the other two are reported. Values on both sides of the accepted range are covered.
    const struct {
        int formato, processo, tipoEmissao;
        QStringList esperado;
    } casos[] = {
        {0, 1, 1, {tipo, abortada}},
        {3, 0, 8, {tipo, finalidade, emissao, abortada}},
        {2, 5, 0, {finalidade, emissao, abortada}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado.join(" | ").toStdString());
        dialogs->clear();
        janela = std::make_unique<V>();
        TConfiguracao_NFe_NFCe::GetInstance()->Formato_Impressao_Danfe = c.formato;
        TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(c.processo);
        janela->iTipoEmissao = c.tipoEmissao;
        executa(V::obTransmitir_v);
        EXPECT_EQ(mensagens(), c.esperado);
        EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    }
    // Checked after the loop, so zero covers all the runs: the settings check ends the run before
    // a component is even created.
    EXPECT_EQ(estado->criados, 0);
    EXPECT_TRUE(estado->chamadas.isEmpty());
}

TEST_F(ProgressoVinco, WithoutAComponentOrInternetTheRunFailsBeforeAnyCall)
{
    // SetUp registered the component; taking it away again makes this first run fail for lack of
    // one, with the internet probe still answering true.
    IntegradorFiscalRoteirizado::Remover();
    executa(V::obTransmitir_v);
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\nO integrador fiscal ainda não está disponível nesta versão do sistema."}));
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);

    // Registering again yields the state whose creation count is checked below. The dialogs are
    // cleared so that the first run's message does not enter the second comparison.
    estado = IntegradorFiscalRoteirizado::Registrar();
    dialogs->clear();
    internet = false;
    janela = std::make_unique<V>();
    executa(V::obTransmitir_v);
    EXPECT_EQ(mensagens(), QStringList({"Sem conexão com a Internet.\rGerar NFe em Contingência."}));
    EXPECT_EQ(janela->lbl_RespostaSEFAZ->text(), "Sem Internet.");
    EXPECT_EQ(janela->lbl_assinar->text(), "Sem comunicação com Web Service.");
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    // The component was only asked what keeps it from signing, before the probe.
    EXPECT_EQ(estado->criados, 1);
    EXPECT_TRUE(estado->chamadas.isEmpty()) << estado->chamadas.join(" | ").toStdString();
}

TEST_F(ProgressoVinco, TheSystemKeyFollowsTheKindTheModuleAndTheSatSwitch)
{
    // In the mVendaCupom_v rows the SAT switch replaces the NF-e key, with a separate key for
    // cancelling. In the last row the switch is on as well, yet obNFCe_v still gets its own key.
    // For the correction letter, the operation decides between K-CCE and K-CCE-SAIDA.
    const struct {
        V::TTipoGeracao_v tipo;
        V::TModuloEmissao_v modulo;
        bool sat;
        V::TExecutar_v codigo;
        V::TTipoOperacao_v operacao;
        const char* chave;
    } casos[] = {
        {V::obNFe_v, V::mVendaCupom_v, false, V::obTransmitir_v, V::obSaida_v, "K-NFE"},
        {V::obNFe_v, V::mVendaCupom_v, true, V::obCancelaNFe_v, V::obSaida_v, "K-SAT-CANCEL"},
        {V::obNFe_v, V::mVendaCupom_v, true, V::obVerificarNFe, V::obSaida_v, "K-SAT"},
        {V::obNFe_v, V::mNotaSaida_v, false, V::obTransmitir_v, V::obSaida_v, "K-NFE-SAIDA"},
        {V::obNFe_v, V::mCartaCorrecao_v, false, V::obCartaCorrecaoNFe_v, V::obCCe_Saida_V, "K-CCE-SAIDA"},
        {V::obNFe_v, V::mCartaCorrecao_v, false, V::obCartaCorrecaoNFe_v, V::obCCe_V, "K-CCE"},
        {V::obNFCe_v, V::mNotaSaida_v, true, V::obTransmitir_v, V::obSaida_v, "K-NFCE"},
    };
    // Serves the cancellation and letter rows. The other rows run without a scripted authorisation
    // answer, because only the key call is examined here and not the outcome.
    roteiro().evento = {{"cStat", "135"}, {"xMotivo", "Evento registrado"}, {"Protocolo", "1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        estado->chamadas.clear();
        janela = std::make_unique<V>();
        janela->sID_NumeroNF_Vinco = "900";
        janela->sChaveAcessoNFe = kChave;
        janela->Tipo_Geracao_NF = c.tipo;
        janela->Modulo_Emissao_Sistema = c.modulo;
        janela->Tipo_Operacao_NF = c.operacao;
        janela->bSAT = c.sat;
        executa(c.codigo);
        // Activation with this code only opens the justification panel; the event is sent by the
        // button, and only with a justification of at least 15 characters. The text used here has
        // 26.
        if (c.codigo == V::obCancelaNFe_v) {
            janela->EditJustificativa->setText("Cliente desistiu da compra");
            janela->bbCancelarNFeClick();
        }
        // Equality with a one-element list also proves that the key is set once per run, not set
        // and then corrected.
        EXPECT_EQ(chamadas("SetIdKeySistema"), QStringList({QStringLiteral("SetIdKeySistema ") + c.chave}));
    }
}

TEST_F(ProgressoVinco, TheSetUpGoesInOrderAndOnlyAContingencySendsItsTimeAndReason)
{
    autorizado();
    // Emission type 6 makes this a contingency run: it appears as the last number of
    // "SetEnvironment 1,1,1,6" and brings in the two Valor_ calls. The second run keeps the
    // window's default, which is logged as 1, and sends neither.
    janela->iTipoEmissao = 6;
    janela->Tipo_Operacao_NF = V::obEntrada_v;
    executa(V::obTransmitir_v);
    const QString r = raiz();
    // The complete list is compared, so a call that is added, dropped or moved fails the test. It
    // fixes that the company key precedes Start, that the parameters are cleared before the note
    // number is added, and that validation comes before authorisation.
    EXPECT_EQ(estado->chamadas,
              QStringList({"NaoExibeBarraDeCargaDasDLLs 1", "Contingencia 0", "Throwable 1", "CacheFolder " + ProgramFolder(),
                           "DebugLog 1", "IdKeyEmpresa EMPRESA", "Start", "SetIdKeySistema K-NFE", "SetEnvironment 1,1,1,6",
                           "Valor_dhCont 2018-11-26 14:05:09", "Valor_xJust Entrada em contingencia por instabilidade do Sefaz",
                           "SetTipoNota 0", "EnderecoAutorizada " + r + "/NFe/Autorizada", "EnderecoCancelada " + r + "/NFe/Cancelada",
                           "EnderecoInutilizada " + r + "/NFe/Inutilizada", "PrintToDefaultPrinter 0", "SetNumeroCopias 1",
                           "ClearParams", "AddParams 900", "PreValidar", "Autorizar"}));
    // The run voids no number, yet the folder exists: the set-up creates the folders it announces,
    // whatever the operation.
    EXPECT_TRUE(QDir(r + "/NFe/Inutilizada").exists());

    estado->chamadas.clear();
    // The settings object is shared, so the second window sees the new environment. It shows up as
    // the first number of SetEnvironment and in the label.
    TConfiguracao_NFe_NFCe::GetInstance()->WebService_AMBIENTE = 2;
    janela = std::make_unique<V>();
    janela->sID_NumeroNF_Vinco = "900";
    janela->Tipo_Geracao_NF = V::obNFCe_v;
    executa(V::obTransmitir_v);
    EXPECT_TRUE(chamadas("Valor_").isEmpty());
    EXPECT_EQ(chamadas("SetEnvironment"), QStringList({"SetEnvironment 2,1,1,1"}));
    EXPECT_EQ(chamadas("SetTipoNota"), QStringList({"SetTipoNota 1"}));
    EXPECT_EQ(chamadas("EnderecoAutorizada"), QStringList({"EnderecoAutorizada " + r + "/NFCe/Autorizada"}));
    EXPECT_EQ(janela->lbl_Ambiente->text(), "Ambiente de Homologação");
}

TEST_F(ProgressoVinco, AnAuthorisationReturnsItsAnswerAndOpensThePdf)
{
    autorizado();
    // A failed e-mail does not undo the authorisation: the run still counts as successful and the
    // text is merely shown in a dialog.
    roteiro().autorizar["ErroEmail"] = "destinatário sem e-mail";
    executa(V::obTransmitir_v);
    EXPECT_TRUE(janela->bProcesso_Geracao_OK);
    EXPECT_EQ(janela->WS_cStat, 100);
    EXPECT_EQ(janela->sRespostaSEFAZ, "Autorizado o uso da NF-e");
    EXPECT_EQ(janela->sWS_Protocolo, "135180000000001");
    EXPECT_EQ(janela->sChaveAcessoNFe, kChave);
    // The XML and the PDF share folder and base name, the key followed by -procNFe, and differ in
    // extension alone.
    EXPECT_EQ(janela->sNomeCaminhoArquivoXML, raiz() + "/NFe/Autorizada/" + kChave + "-procNFe.xml");
    EXPECT_TRUE(QFile::exists(janela->sNomeCaminhoArquivoXML));
    EXPECT_EQ(abertos, QStringList({raiz() + "/NFe/Autorizada/" + kChave + "-procNFe.pdf"}));
    EXPECT_EQ(janela->lbl_ok->text(), "NF-e gerada com sucesso!!!");
    EXPECT_EQ(janela->lbl_RespostaSEFAZ->text(), "NFe Status: " + TextoStatusNFe(100));
    EXPECT_TRUE(janela->bbDANFE->isEnabled());
    EXPECT_FALSE(janela->bbCancelarNFe->isEnabled());
    EXPECT_EQ(mensagens(), QStringList({"Erro no email:destinatário sem e-mail"}));

    // The DANFE button opens the same PDF; closing returns the key edit's text.
    janela->bbDANFEClick();
    EXPECT_EQ(abertos.size(), 2);
    EXPECT_EQ(abertos.last(), abertos.first());
    // Closing hands back the text of the edit as it stands, without checking that it is a key.
    janela->EditChave->setText("outra");
    janela->bbFecharClick();
    EXPECT_EQ(janela->sChaveAcessoNFe, "outra");
}

TEST_F(ProgressoVinco, ASatIssuedWithoutStatusIsASuccessNamedWithoutTheKeysLetters)
{
    // Status 0 would not pass as an authorisation by itself; the SAT return code makes it one, and
    // the window then reports 100. ChaveCFe is preferred to the ChaveNFe sent along with it.
    roteiro().autorizar = {{"cStat", 0}, {"CodigoRetornoSAT", "06000"}, {"xMotivo", "Emitido com sucesso"},
                           {"ChaveCFe", "CFe" + kChave}, {"ChaveNFe", "ignorada"}};
    janela->bSAT = true;
    janela->Tipo_Geracao_NF = V::obNFCe_v;
    executa(V::obVerificarNFe);
    EXPECT_TRUE(janela->bProcesso_Geracao_OK) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(janela->WS_cStat, 100);
    EXPECT_EQ(janela->sChaveAcessoNFe, "CFe" + kChave);
    // The returned key keeps its CFe letters while the file name drops them. The files go under
    // NFe although the window was set to obNFCe_v, because the SAT switch is on.
    EXPECT_EQ(janela->sNomeCaminhoArquivoXML, raiz() + "/NFe/Autorizada/" + kChave + "-procSAT.xml");
    EXPECT_TRUE(QFile::exists(janela->sNomeCaminhoArquivoXML));
    EXPECT_EQ(abertos, QStringList({raiz() + "/NFe/Autorizada/" + kChave + "-procSAT.pdf"}));
    // A re-check issues nothing new, so the validation is skipped; the SAT is queried first and
    // the verification follows.
    EXPECT_TRUE(chamadas("PreValidar").isEmpty());
    EXPECT_EQ(chamadas("ConsultarSAT|Verificar"), QStringList({"ConsultarSAT", "Verificar"}));
}

TEST_F(ProgressoVinco, ARefusalShowsTheDetailsOnTheStatusTab)
{
    roteiro().autorizar = {{"cStat", 204},   {"xMotivo", "Duplicidade de NF-e"}, {"Protocolo", "P1"},
                           {"Mensagem", "M"}, {"MensagemCodigo", "MC"},           {"Erro", "E"}};
    // The tabs start hidden; checking it here gives meaning to the later check that a refusal
    // brings them into view.
    EXPECT_TRUE(janela->pcPaginas->tabBar()->isHidden());
    executa(V::obTransmitir_v);
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    EXPECT_EQ(janela->WS_cStat, 204);
    // The memo takes one line per answer field in this fixed order, whereas the dialog carries the
    // reason alone.
    EXPECT_EQ(janela->MemoRetornoWSObs->toPlainText(),
              "Código Retorno: 204\nProtocolo: P1\nMotivo: Duplicidade de NF-e\nMensagem: M\nMensagem Código: MC\nErro: E");
    EXPECT_FALSE(janela->pcPaginas->tabBar()->isHidden());
    EXPECT_EQ(janela->lbl_RespostaSEFAZ->text(), "Problemas NF-e. :Duplicidade de NF-e");
    EXPECT_EQ(mensagens(), QStringList({"Mensagem: Duplicidade de NF-e"}));
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(ProgressoVinco, SchemaErrorsAndOtherFailuresGetTheirOwnPrefix)
{
    // The XML prefix depends on the schema text, found in either letter case, and not on the stage
    // that failed. The validation label tells the stages apart: the first two rows stop in
    // PreValidar, the last two get past it. In the third row the answer has status 100, but its
    // error text still makes the run fail.
    const struct {
        const char* falhaPreValidar;
        const char* falhaOperacao;
        const char* erroRetorno;
        const char* mensagem;
        const char* validar;
    } casos[] = {
        {"erro no schema xml [xsd]: cProd", "", "", "Erro XML: \r\nerro no schema xml [xsd]: cProd", "Problemas na validação dos \"Dados\"."},
        {"Documento 900 não encontrado", "", "", "Mensagem: Documento 900 não encontrado", "Problemas na validação dos \"Dados\"."},
        {"", "", "Erro no Schema XML [XSD] vNF", "Erro XML: \r\nErro no Schema XML [XSD] vNF", "NF-e Validada."},
        {"", "tempo esgotado", "", "Mensagem: tempo esgotado", "NF-e Validada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        dialogs->clear();
        // The values are given by position: validation failure, operation failure, authorisation
        // answer, event answer. Replacing the whole script keeps one row's failure out of the
        // next.
        roteiro() = RoteiroIntegrador{c.falhaPreValidar, c.falhaOperacao, {{"cStat", 100}, {"ChaveNFe", kChave}, {"Erro", c.erroRetorno}}, {}};
        janela = std::make_unique<V>();
        janela->sID_NumeroNF_Vinco = "900";
        executa(V::obTransmitir_v);
        EXPECT_FALSE(janela->bProcesso_Geracao_OK);
        EXPECT_EQ(mensagens(), QStringList({c.mensagem}));
        EXPECT_EQ(janela->lbl_validar->text(), c.validar);
    }
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(ProgressoVinco, OnlyAnAccessKeyNamesAFile)
{
    // The answer's key becomes part of a path, so a status of 100 is not enough. A relative path,
    // 43 digits, and 44 digits behind NFe are each refused, leaving no file name and opening
    // nothing.
    for (const QString& chave : {QStringLiteral("../../etc/passwd"), kChave.left(43), QStringLiteral("NFe") + kChave}) {
        SCOPED_TRACE(chave.toStdString());
        dialogs->clear();
        abertos.clear();
        autorizado(chave);
        janela = std::make_unique<V>();
        janela->sID_NumeroNF_Vinco = "900";
        executa(V::obTransmitir_v);
        EXPECT_FALSE(janela->bProcesso_Geracao_OK);
        EXPECT_EQ(mensagens(), QStringList({"Mensagem: Chave de acesso inválida: " + chave}));
        EXPECT_TRUE(janela->sNomeCaminhoArquivoXML.isEmpty());
        EXPECT_TRUE(abertos.isEmpty());
    }
    // With the second argument true, the form wanted is the SAT one: the CFe letters are required
    // and the bare digits are refused.
    EXPECT_TRUE(V::ChaveValida("CFe" + kChave, true));
    EXPECT_FALSE(V::ChaveValida(kChave, true));
}

TEST_F(ProgressoVinco, TheCancellationWantsFifteenCharactersAndAcceptsBothSuccessCodes)
{
    janela->sChaveAcessoNFe = kChave;
    executa(V::obCancelaNFe_v);
    EXPECT_TRUE(janela->pDadosCancelamento->isVisibleTo(janela.get()));
    EXPECT_TRUE(janela->bbCancelarNFe->isEnabled());
    EXPECT_TRUE(chamadas("CancelarPorEvento").isEmpty());

    // Blanks alone count as no justification. The next text has 14 characters once trimmed but 18
    // with its blanks, so it proves that the length is measured after trimming.
    janela->EditJustificativa->setText("   ");
    janela->bbCancelarNFeClick();
    janela->EditJustificativa->setText("  14 caracteres.  ");
    janela->bbCancelarNFeClick();
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\rÉ necessário informar uma justificativa para o Cancelamento da NF-e",
                                        "Atenção...\rÉ necessário informar no minimo 15 caracteres na justificativa."}));
    EXPECT_TRUE(chamadas("CancelarPorEvento").isEmpty());

    for (const char* st : {"135", "101", "155"}) {  // 155: registered after its term
        SCOPED_TRACE(st);
        roteiro().evento = {{"cStat", st}, {"xMotivo", "Evento registrado e vinculado a NF-e"}, {"Protocolo", "P9"}, {"_chave", kChave}};
        janela = std::make_unique<V>();
        janela->sID_NumeroNF_Vinco = "900";
        // The blanks around the key must not reach the file name, as the path expected below
        // shows.
        janela->sChaveAcessoNFe = "  " + kChave + " ";
        executa(V::obCancelaNFe_v);
        // Exactly 15 characters, the shortest text accepted.
        janela->EditJustificativa->setText("15 caracteres..");
        janela->bbCancelarNFeClick();
        EXPECT_TRUE(janela->bProcesso_Geracao_OK);
        EXPECT_EQ(janela->WS_cStat, QString(st).toInt());
        EXPECT_EQ(janela->sWS_Protocolo, "P9");
        EXPECT_EQ(janela->sNomeCaminhoArquivoXML, raiz() + "/NFe/Cancelada/" + kChave + "_110111-procEventoNFe.xml");
        EXPECT_EQ(janela->lbl_ok->text(), "NF-e cancelada com sucesso!!!");
        EXPECT_FALSE(janela->bbCancelarNFe->isEnabled());
        // The calls are not cleared between the codes, so the last entry is the one of this pass.
        EXPECT_EQ(chamadas("CancelarPorEvento").last(), "CancelarPorEvento 15 caracteres..");
    }
}

TEST_F(ProgressoVinco, EventRefusalsAndBadStatusTexts)
{
    // With "abc" the status cannot be converted: it is reported as 0, and the reason and protocol
    // stay blank although the script supplies both. After a failed cancellation the button remains
    // enabled for another attempt; for a letter it is disabled.
    const struct {
        bool cancelamento;
        const char* cStat;
        int ws;
        const char* mensagem;
        bool cancelarHabilitado;
    } casos[] = {
        {true, "573", 573, "Resposta SEFAZ:Duplicidade\rRetorno cStat:573\rRetorno sWS_Protocolo:P", true},
        {false, "573", 573, "Resposta SEFAZ:Duplicidade\rRetorno cStat:573\rRetorno sWS_Protocolo:P", false},
        {true, "abc", 0, "Resposta SEFAZ:\rRetorno cStat:0\rRetorno sWS_Protocolo:\rMensagem: 'abc' não é um número inteiro válido", true},
        {false, "abc", 0, "Resposta SEFAZ:\rRetorno cStat:0\rRetorno sWS_Protocolo:\rMensagem: 'abc' não é um número inteiro válido", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cStat) + (c.cancelamento ? " cancelamento" : " carta"));
        dialogs->clear();
        estado->chamadas.clear();
        roteiro().evento = {{"cStat", c.cStat}, {"xMotivo", "Duplicidade"}, {"Protocolo", "P"}};
        janela = std::make_unique<V>();
        janela->sID_NumeroNF_Vinco = "900";
        janela->nIDCarta = "2";
        janela->sChaveAcessoNFe = kChave;
        if (c.cancelamento) {
            executa(V::obCancelaNFe_v);
            janela->EditJustificativa->setText("Cliente desistiu da compra");
            janela->bbCancelarNFeClick();
        } else {
            executa(V::obCartaCorrecaoNFe_v);
            // The letter's number follows the note's as a second parameter, and that order is part
            // of what is checked.
            EXPECT_EQ(chamadas("AddParams"), QStringList({"AddParams 900", "AddParams 2"}));
        }
        EXPECT_FALSE(janela->bProcesso_Geracao_OK);
        EXPECT_EQ(janela->WS_cStat, c.ws);
        EXPECT_EQ(mensagens(), QStringList({c.mensagem}));
        EXPECT_EQ(janela->bbCancelarNFe->isEnabled(), c.cancelarHabilitado);
        EXPECT_EQ(janela->lbl_ok->text(), c.cancelamento ? "Não foi possível cancelar a NF-e"
                                                         : "Não foi possível enviar a Carta de Correção da NF-e");
        EXPECT_TRUE(janela->sNomeCaminhoArquivoXML.isEmpty());
    }
}

// A letter the authority registered is sent, linked to its note (135) or not yet (136, the
// note not found there): the caller marks it sent and the next one takes the next sequence.
TEST_F(ProgressoVinco, ACorrectionLetterRegisteredWithOrWithoutItsNoteIsSent)
{
    for (const char* st : {"135", "136"}) {
        SCOPED_TRACE(st);
        dialogs->clear();
        roteiro().evento = {{"cStat", st}, {"xMotivo", "Evento registrado"}, {"Protocolo", "P7"}};
        janela = std::make_unique<V>();
        janela->sID_NumeroNF_Vinco = "900";
        janela->nIDCarta = "1";
        janela->sChaveAcessoNFe = kChave;
        // Unlike a cancellation, the letter is sent during activation, with no button to press.
        executa(V::obCartaCorrecaoNFe_v);
        EXPECT_TRUE(janela->bProcesso_Geracao_OK) << mensagens().join('|').toStdString();
        EXPECT_EQ(janela->WS_cStat, QString(st).toInt());
        EXPECT_EQ(janela->sWS_Protocolo, "P7");
        EXPECT_EQ(janela->lbl_ok->text(), "Carta de correção enviada com sucesso!!!");
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
    }
}

TEST_F(ProgressoVinco, StatusTextsComeFromTheTableOrSayUnknown)
{
    EXPECT_EQ(V::TextoStatus(100), TextoStatusNFe(100));
    // Makes sure that the code is absent from the table, so that the next line really exercises
    // the fallback text.
    EXPECT_FALSE(StatusNFeCatalogado(4321));
    EXPECT_EQ(V::TextoStatus(4321), "Status (4321)-Desconhecido.");
}

TEST_F(ProgressoVinco, TheReprintShowsTheKeyWithoutTheComponentAndClosingReturnsIt)
{
    janela->sChaveAcessoNFe = kChave;
    executa(V::obImprimirDANFE_v);
    EXPECT_EQ(estado->criados, 0);
    EXPECT_EQ(janela->lbl_validar->text(), "Reimpressão do DANFE");
    EXPECT_EQ(janela->EditChave->text(), kChave);
    EXPECT_TRUE(janela->bbDANFE->isEnabled());
    janela->bbDANFEClick();
    EXPECT_EQ(abertos, QStringList({raiz() + "/NFe/Autorizada/" + kChave + "-procNFe.pdf"}));
    // Forty-five digits are handed back too: closing the window by close() returns the edit's text
    // unchecked, as the button does.
    janela->EditChave->setText(kChave + "1");
    janela->close();
    EXPECT_EQ(janela->sChaveAcessoNFe, kChave + "1");
    janela->FormActivate();  // runs once
    EXPECT_EQ(janela->EditChave->text(), kChave + "1");
}

}  // namespace
