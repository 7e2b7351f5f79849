// The fiscal-pack window's note filling without a database: the field checks and their
// lines, the recipient, identification and payment groups of the model, and the TXT
// process's file name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// The using-declaration makes GerarArquivoTxtNFe callable from the tests, so the TXT step can be
// run alone. The tests reach everything else they use directly through the inherited members.
class JanelaPreenchimento : public TfProgresso_NFe_NFCe {
public:
    using TfProgresso_NFe_NFCe::GerarArquivoTxtNFe;
};

// Each test starts from a complete, valid domestic note: issuer and recipient both in MG, an
// individual's CPF and totals of 100.00. A test then changes only the fields it is about, so a new
// mandatory field in the window has to be filled in SetUp too.
class PreenchimentoNFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is a process-wide switch, so TearDown has to turn it back on for the tests that
        // follow.
        Clock::SetPausas(false);
        TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();
        // The configuration is a singleton shared with other tests. Assigning a default object
        // through the base class operator resets only the TConfiguracaoNFe part, and it has to
        // come before the assignments below or it would wipe them.
        c.TConfiguracaoNFe::operator=(TConfiguracaoNFe());
        c.Caminho_Salvar_XML = pastas.filePath(QStringLiteral("xml"));
        c.Versao_Processo_Emissao = QStringLiteral("4.00");
        c.WebService_AMBIENTE = 2;
        c.Emit_CNPJ = QStringLiteral("11222333000181");
        c.Emit_IE = QStringLiteral("123456789");
        c.Emit_Razao = QStringLiteral("Buffet Alegria Ltda");
        c.Emit_Fantsia = QStringLiteral("Alegria");
        c.Emit_CEP = QStringLiteral("30110000");
        c.Emit_UF = QStringLiteral("MG");
        c.Emit_Logradouro = QStringLiteral("Rua A");
        c.Emit_Logra_numero = QStringLiteral("10");
        c.Emit_CodigoCidade = 3106200;
        c.Emit_Cidade = QStringLiteral("Belo Horizonte");
        c.Emit_CodigoPais = 1058;
        c.Emit_Pais = QStringLiteral("BRASIL");
        c.Emit_TipoRegime = QStringLiteral("S");
        // The window is rebuilt for each test once the configuration is filled, so its memo,
        // payment rows and note list carry nothing over from the previous test.
        j = std::make_unique<JanelaPreenchimento>();
        j->sNumNF = QStringLiteral("00000123");
        j->iSerie = 1;
        // The TXT test depends on this date: 5 March 2024 becomes 050324 in the file name.
        j->dtDataEntrada = j->dtDataSaida = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        j->Dest_CNPJCPF = QStringLiteral("12345678909");
        j->Dest_xNome = QStringLiteral("Maria");
        j->Dest_EnderDest_CEP = QStringLiteral("30110001");
        j->Dest_EnderDest_xLgr = QStringLiteral("Rua B");
        j->Dest_EnderDest_nro = QStringLiteral("5");
        j->Dest_EnderDest_xBairro = QStringLiteral("Centro");
        j->Dest_EnderDest_cMun = QStringLiteral("3106200");
        j->Dest_EnderDest_xMun = QStringLiteral("Belo Horizonte");
        j->Dest_EnderDest_UF = QStringLiteral("MG");
        j->Dest_EnderDest_cPais = QStringLiteral("1058");
        j->Dest_EnderDest_xPais = QStringLiteral("BRASIL");
        j->Dest_PessaoFJ = QStringLiteral("F");
        // The text "0.00" counts as filled, so zero totals pass the field checks. This loop has to
        // run before the next line, which overwrites the product and note totals with 100.00.
        for (QString* t : totais()) *t = QStringLiteral("0.00");
        j->Total_ICMSTot_vProd = j->Total_ICMSTot_vNF = QStringLiteral("100.00");
    }
    void TearDown() override
    {
        // The window goes first, while the configuration it was built on is still filled; only
        // then are the shared parts put back to their defaults.
        j.reset();
        TConfiguracao_NFe_NFCe::GetInstance()->TConfiguracaoNFe::operator=(TConfiguracaoNFe());
        TConfiguracao_NFe_NFCe::GetInstance()->TConfiguracaoEmitente::operator=(TConfiguracaoEmitente());
        Clock::SetPausas(true);
    }
    // The pointers lead into the current window and are valid only while j lives. The import tax
    // total, Total_ICMSTot_vII, is left out because the checks don't require it.
    std::vector<QString*> totais()
    {
        return {&j->Total_ICMSTot_vBC,    &j->Total_ICMSTot_vICMS, &j->Total_ICMSTot_vBCST, &j->Total_ICMSTot_vST,
                &j->Total_ICMSTot_vProd,  &j->Total_ICMSTot_vFrete, &j->Total_ICMSTot_vSeg, &j->Total_ICMSTot_vDesc,
                &j->Total_ICMSTot_vIPI,   &j->Total_ICMSTot_vPIS,  &j->Total_ICMSTot_vCOFINS, &j->Total_ICMSTot_vOutro,
                &j->Total_ICMSTot_vNF};
    }
    // Empty parts are skipped, so a cleared memo gives an empty list instead of one blank line,
    // and the size is the number of messages.
    QStringList Linhas() const { return j->MemoInfo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // This returns the first note in the list. A test that fills more than once must clear the
    // list in between, or it would read the earlier note again.
    TNFe& Nota() { return j->ZUZuNFe().NotasFiscais().Items(0).NFe; }

    // Declared before the window, the folder is destroyed after it, and its contents are removed
    // with it.
    QTemporaryDir pastas;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<JanelaPreenchimento> j;
};

TEST_F(PreenchimentoNFe, EachEmptyFieldAddsItsOwnLine)
{
    // The untouched data must pass silently first; otherwise a failure in the loop could not be
    // put down to the one field being blanked.
    ASSERT_TRUE(j->ValidarDados());
    EXPECT_TRUE(Linhas().isEmpty());

    const struct {
        // A pointer to member lets one loop blank a different field of the same window for each
        // row.
        QString JanelaPreenchimento::*campo;
        const char* linha;
    } casos[] = {
        {&JanelaPreenchimento::Dest_CNPJCPF, "Validação: Campo CPF/CNPJ Destinatário  inválido. ->"},
        {&JanelaPreenchimento::Dest_xNome, "Validação: Campo Nome Destinatário vazio."},
        {&JanelaPreenchimento::Dest_EnderDest_CEP, "Validação: Campo CEP Destinatário vazio."},
        {&JanelaPreenchimento::Dest_EnderDest_xLgr, "Validação: Campo Endereço do Destinatário vazio."},
        {&JanelaPreenchimento::Dest_EnderDest_nro, "Validação: Campo Numero Endereço do Destinatário vazio."},
        {&JanelaPreenchimento::Dest_EnderDest_xBairro, "Validação: Campo Bairro do Destinatário vazio."},
        {&JanelaPreenchimento::Dest_EnderDest_cMun, "Validação: Campo Código Municipio do Destinatário vazio."},
        {&JanelaPreenchimento::Dest_EnderDest_xMun, "Validação: Campo Código Municipio do Destinatário vazio."},
        {&JanelaPreenchimento::Dest_EnderDest_UF, "Validação: Campo UF Municipio do Destinatário vazio."},
        {&JanelaPreenchimento::Dest_EnderDest_cPais, "Validação: Campo Código Pais do Destinatário vazio."},
        {&JanelaPreenchimento::Dest_EnderDest_xPais, "Validação: Campo Pais do Destinatário vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vBC, "Validação: Campo Base de Calculo ICMS vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vICMS, "Validação: Campo Total ICMS vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vBCST, "Validação: Campo Base Calculo ICMS ST vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vST, "Validação: Campo Total ST vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vProd, "Validação: Campo Total Produto vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vFrete, "Validação: Campo Total Frete vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vSeg, "Validação: Campo Total Seguro vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vDesc, "Validação: Campo Total Desconto vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vIPI, "Validação: Campo Total IPI vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vPIS, "Validação: Campo Total PIS vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vCOFINS, "Validação: Campo Total COFINS vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vOutro, "Validação: Campo Total Outros vazio."},
        {&JanelaPreenchimento::Total_ICMSTot_vNF, "Validação: Campo Total Nota vazio."},
    };
    for (const auto& c : casos) {
        // The value is put back at the end of each pass. Without that, blanks would pile up and
        // the second row would already produce two lines instead of one.
        const QString antes = (*j).*c.campo;
        j->MemoInfo->clear();
        (*j).*c.campo = QStringLiteral("  ");
        EXPECT_FALSE(j->ValidarDados()) << c.linha;
        // The document's line ends with the document as typed.
        ASSERT_EQ(Linhas().size(), 1) << c.linha;
        EXPECT_EQ(Linhas().value(0).trimmed().toStdString(), c.linha);
        (*j).*c.campo = antes;
    }
    // The import tax is not checked.
    j->MemoInfo->clear();
    // The fixture never sets this field, so clearing it states the condition openly.
    j->Total_ICMSTot_vII.clear();
    EXPECT_TRUE(j->ValidarDados());
}

TEST_F(PreenchimentoNFe, DocumentChecksDependOnTheRecipientsCountry)
{
    // Eleven nines satisfy the CPF check-digit arithmetic: the first sum is 9 x 54 = 486,
    // remainder 2 by 11, giving 9, and the second is 9 x 65 = 585, again remainder 2. The number
    // must therefore be refused for its repeated digits.
    j->Dest_CNPJCPF = QStringLiteral("99999999999");
    EXPECT_FALSE(j->ValidarDados());
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("Validação: Campo CPF/CNPJ Destinatário  inválido. ->99999999999")});

    // Abroad only an empty document fails, and shipment data is needed.
    j->MemoInfo->clear();
    // Lower case must be recognised as well. The country code is still 1058, so it is the state
    // that marks the recipient as foreign, and the same bad document no longer adds a line.
    j->Dest_EnderDest_UF = QStringLiteral("ex");
    EXPECT_FALSE(j->ValidarDados());
    EXPECT_EQ(Linhas(), (QStringList{
                            QStringLiteral("Validação: Campo UF Embarque do Destinatário vazio (Exportação/Venda para estrangeiro."),
                            QStringLiteral("Validação: Campo Endereço de Embarque do Destinatário vazio (Exportação/Venda para estrangeiro."),
                        }));
    j->MemoInfo->clear();
    j->Dest_CNPJCPF.clear();
    // With the shipment data supplied, the empty document is the only complaint left, and it
    // carries its own wording for foreigners.
    j->exporta_UFembarq = QStringLiteral("SP");
    j->exporta_xLocEmbarq = QStringLiteral("Porto de Santos");
    EXPECT_FALSE(j->ValidarDados());
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("Alerta:> Validação: Estrangeiro Documento Vazio...Campo CPF/CNPJ Destinatário  inválido. ->")});
}

TEST_F(PreenchimentoNFe, TheRecipientDecidesItsContributorGroupAndDestination)
{
    const struct {
        const char* doc;
        const char* ie;
        const char* uf;
        const char* pfpj;
        // The contributor indicator follows the state registration and the person type: a company
        // with "0622" is a contributor, one with a blank registration is exempt, and an individual
        // without one is a non-contributor. The destination compares the recipient's state with
        // the issuer's MG, so SP is interstate and EX is abroad.
        TfisindIEDest ind;
        TfisDestinoOperacao dest;
        TfisConsumidorFinal final;
    } casos[] = {
        {"12345678909", "", "MG", "F", inNaoContribuinte, doInterna, cfConsumidorFinal},
        {"11222333000181", "0622", "SP", "J", inContribuinte, doInterestadual, cfNao},
        {"11222333000181", " ", "MG", "J", inIsento, doInterna, cfNao},
        {"P1234567", "", "EX", "F", inNaoContribuinte, doExterior, cfConsumidorFinal},
    };
    for (const auto& c : casos) {
        j->ZUZuNFe().NotasFiscais().Clear();
        j->Dest_CNPJCPF = QString::fromLatin1(c.doc);
        j->Dest_IE = QString::fromLatin1(c.ie);
        j->Dest_EnderDest_UF = QString::fromLatin1(c.uf);
        j->Dest_PessaoFJ = QString::fromLatin1(c.pfpj);
        ASSERT_TRUE(j->PreencherNFe());
        const TNFe& n = Nota();
        EXPECT_EQ(n.Dest.indIEDest, c.ind) << c.doc;
        EXPECT_EQ(n.Ide.idDest, c.dest) << c.doc;
        EXPECT_EQ(n.Ide.indFinal, c.final) << c.doc;
        const bool exterior = c.dest == doExterior;
        // The document goes into exactly one of two fields: CNPJCPF at home, idEstrangeiro abroad,
        // with the other left empty.
        EXPECT_EQ(n.Dest.CNPJCPF, exterior ? QString() : QString::fromLatin1(c.doc));
        EXPECT_EQ(n.Dest.idEstrangeiro, exterior ? QString::fromLatin1(c.doc) : QString());
        // The window's shipment fields are blank here, so an export falls back on the issuer: its
        // state MG, and its street and number joined as "Rua A 10".
        EXPECT_EQ(n.exporta.UFembarq, exterior ? QStringLiteral("MG") : QString());
        EXPECT_EQ(n.exporta.xLocEmbarq, exterior ? QStringLiteral("Rua A 10") : QString());
    }
}

TEST_F(PreenchimentoNFe, TheNumericCodeIsDrawnOrTakenFromTheKeyNeverTheNumber)
{
    ASSERT_TRUE(j->PreencherNFe());
    // The leading zeros of "00000123" are dropped when the text becomes a number.
    EXPECT_EQ(Nota().Ide.nNF, 123);
    EXPECT_EQ(Nota().Ide.cNF, 0);  // drawn by the writer
    EXPECT_EQ(Nota().Emit.CRT, crtSimplesNacional);

    j->ZUZuNFe().NotasFiscais().Clear();
    // After the NFe prefix come 44 digits: 31, 2403, the CNPJ, 55, series 001, number 000000123,
    // emission type 1, code 87654321 and check digit 7. The code sits right before the last digit,
    // and it differs from the note number so that a mix-up would show.
    j->sChaveAcessoNFe = QStringLiteral("NFe31240311222333000181550010000001231876543217");
    ASSERT_TRUE(j->PreencherNFe());
    EXPECT_EQ(Nota().Ide.cNF, 87654321);
}

TEST_F(PreenchimentoNFe, PaymentsOnlyInLayout400AndNoneForAReturn)
{
    auto pagamento = [this](int tPag, double v) {
        j->cdsPagamentos.Append();
        j->cdsPagamentos.FieldByName(QStringLiteral("tPag")).SetAsInteger(tPag);
        j->cdsPagamentos.FieldByName(QStringLiteral("vPag")).SetAsFloat(v);
        j->cdsPagamentos.Post();
    };
    TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();

    // The version is changed after the window was built, so filling has to read it at the time of
    // the call.
    c.Versao_Processo_Emissao = QStringLiteral("3.10");
    pagamento(1, 100);
    ASSERT_TRUE(j->PreencherNFe());
    EXPECT_EQ(Nota().pag.Count(), 0);

    c.Versao_Processo_Emissao = QStringLiteral("4.00");
    j->ZUZuNFe().NotasFiscais().Clear();
    // No payment is added before this second run: the row left unused under 3.10 is still in the
    // dataset and now reaches the note.
    ASSERT_TRUE(j->PreencherNFe());
    ASSERT_EQ(Nota().pag.Count(), 1);
    EXPECT_EQ(Nota().pag.Items(0).tPag, fpDinheiro);
    EXPECT_EQ(Nota().pag.Items(0).vPag, Money(100));
    // Filling under 4.00 consumes the rows, so they cannot be added again to the next note.
    EXPECT_EQ(j->cdsPagamentos.RecordCount(), 0);

    j->ZUZuNFe().NotasFiscais().Clear();
    j->NFe_Finalidade = TfProgresso_NFe_NFCe::obDevolucao;
    // A real payment is waiting, yet the return must carry a single entry that says there is no
    // payment, rather than this row or an empty group.
    pagamento(3, 50);
    ASSERT_TRUE(j->PreencherNFe());
    ASSERT_EQ(Nota().pag.Count(), 1);
    EXPECT_EQ(Nota().pag.Items(0).tPag, fpSemPagamento);
    EXPECT_EQ(Nota().Ide.finNFe, fnDevolucao);
}

TEST_F(PreenchimentoNFe, TheTxtFileIsNamedByNumberAndDateAndReplacesTheOldOnes)
{
    const QString pasta = pastas.filePath(QStringLiteral("integracao"));
    QDir().mkpath(pasta);
    j->sCaminho_integracao_nfe = pasta;
    const QString base = pasta + QStringLiteral("/IntegracaoNFe_00000123_050324");
    // Leftovers under both extensions are planted with the same base name. Each file is closed
    // when it goes out of scope, before the TXT step runs.
    for (const char* ext : {".xml", ".txt"}) {
        QFile f(base + QLatin1String(ext));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("velho");
    }
    j->GerarArquivoTxtNFe();
    // Only the bare file name is kept here, without the folder. The number keeps its leading
    // zeros, unlike in the model.
    EXPECT_EQ(j->sNomeArquivoTxtGerado, QStringLiteral("IntegracaoNFe_00000123_050324.txt"));
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".xml")));
    QFile txt(base + QStringLiteral(".txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // Starting with the note header shows that the old content was replaced and not appended to.
    EXPECT_TRUE(txt.readAll().startsWith("NOTA FISCAL|1"));
    EXPECT_TRUE(j->bProcesso_Geracao_OK);
}

}  // namespace
