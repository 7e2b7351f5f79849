// The local settings over ConfigCaminhos.ini: keys, defaults, pages of the edition,
// protected integrator keys, and the printer and SAT tests through their seams.
#include "tests/shell/SettingsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include "data/ConfiguracoesGerais.h"
#include "platform/Screenshot.h"
#include "shell/ServicosDispositivos.h"
#include "shell/uConfiguracoesLocais.h"
#include "tests/support/IntegradorFiscalRoteirizado.h"

namespace {

// Works on the ini file in the program's folder and on device services that the tests replace. The
// edition flags and the services are global, so they must be set before the step that reads them
// and, for the services, put back afterwards.
class ConfigLocaisTest : public SettingsTest {
protected:
    // The replaced services capture local variables of the test by reference, so they must not
    // outlive it. They are reset before the base class takes down the rest, together with the
    // integrator and the window one test registers.
    void TearDown() override
    {
        ServicosDispositivos() = TServicosDispositivos();
        IntegradorFiscalRoteirizado::Remover();
        FormFactory::UnregisterForm("TfProgresso_NFe_NFCe");
        SettingsTest::TearDown();
    }
    QString IniPath() const { return ProgramFolder() + "ConfigCaminhos.ini"; }
    QString Ini(const QString& s, const QString& k) { return TIniFile(IniPath()).ReadString(s, k, "<none>"); }
    // The raw content, for checks that a text is nowhere in the file, whatever its key. A file
    // that cannot be opened gives an empty array.
    QByteArray IniBytes()
    {
        QFile f(IniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::unique_ptr<TfConfiguracoesLocais> Open()
    {
        auto f = std::make_unique<TfConfiguracoesLocais>();
        f->show();
        return f;
    }
    // The captions come in tab order, so comparing the lists checks the order of the pages as well
    // as their presence.
    QStringList VisibleTabs(TfConfiguracoesLocais& f)
    {
        QStringList l;
        for (int i = 0; i < f.pgcLocais->count(); ++i)
            if (f.pgcLocais->isTabVisible(i)) l << f.pgcLocais->tabText(i);
        return l;
    }
    // Sets the five flags together, so a case does not inherit one from the case before. Call it
    // before Open(), since the form chooses its pages from them.
    void Edition(bool imob, bool lote, bool aut, bool eventos, bool externas)
    {
        DMClient->bModuloImobiliaria = imob;
        DMClient->bModuloLoteamento = lote;
        DMClient->bModuloAutorizacoes = aut;
        DMClient->bModuloEventos = eventos;
        DMClient->bModuloVendas_Externas = externas;
    }
};

// Stands in for the printer library: notes each call as text and answers with a code the test
// chooses. The list belongs to the test, because the form owns the fake and may destroy it before
// the calls are examined.
struct FakeBematech : IBematech {
    QStringList* calls;
    std::map<QString, int> codes;
    explicit FakeBematech(QStringList* c) : calls(c) {}
    // A step without a code of its own answers 1, which the form takes as success. The count comes
    // first because reading a map with [] would add the missing entry.
    int code(const QString& n) { return codes.count(n) ? codes[n] : 1; }
    int ConfiguraModeloImpressora(int m) override { *calls << QString("modelo %1").arg(m); return code("modelo"); }
    int IniciaPorta(const QString& p) override { *calls << "porta " + p; return code("porta"); }
    int FormataTX(const QString& t, int a, int b, int c, int d, int e) override
    {
        *calls << QString("texto %1|%2%3%4%5%6").arg(t).arg(a).arg(b).arg(c).arg(d).arg(e);
        return code("texto");
    }
    int AcionaGuilhotina(int m) override { *calls << QString("guilhotina %1").arg(m); return code("guilhotina"); }
    int FechaPorta() override { *calls << "fecha"; return code("fecha"); }
};


} // namespace

// With no ini file the form must open on empty fields and defaults, and opening it must not create
// the file.
TEST_F(ConfigLocaisTest, ANewComputerWithoutTheFileShowsEmptyFieldsAndNoPrinter)
{
    Edition(false, false, false, false, false);
    auto f = Open();
    EXPECT_EQ(f->windowTitle(), "Configurações Locais");
    EXPECT_EQ(f->sArquivoIni, IniPath());
    EXPECT_EQ(f->imp[0].cbModelo->currentText(), "Nenhuma Impressora");
    EXPECT_EQ(f->imp[1].cbModelo->currentText(), "Nenhuma Impressora");
    EXPECT_EQ(f->imp[0].paginasModelo->currentIndex(), 0);
    for (QLineEdit* e : {f->edtDiretorioNFe, f->edtDirRemessa, f->edtDirRetorno, f->edtIdKeyEmpresa, f->edtCaminhoDocs})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_FALSE(f->chk2Vias->isChecked());
    EXPECT_FALSE(f->chkUsarSAT->isChecked());
    // The one text field here with a default of its own: a fixed text followed by the current
    // date.
    EXPECT_EQ(f->imp[0].edtTextoAutenticacao->text(), "Autencicacao " + QDate::currentDate().toString("dd-MM-yyyy"));
    // These settings have no row to add, change or delete. The fields can be edited as soon as the
    // form opens, and saving is the one step needed.
    EXPECT_FALSE(f->ac_incluir->isVisible());
    EXPECT_FALSE(f->ac_alterar->isVisible());
    EXPECT_FALSE(f->ac_excluir->isVisible());
    // Checked before the printer model is changed for the screenshot, so it speaks for the opening
    // alone.
    EXPECT_FALSE(QFile::exists(IniPath()));
    f->imp[0].cbModelo->setCurrentIndex(3);
    f->pgcLocais->setCurrentWidget(f->tsImpressoras);
    SaveScreenshot(f.get(), "configuracoes_locais_impressoras");
    EXPECT_FALSE(dialogs->sawText("Erro SQL")) << dialogs->texts().join("|").toStdString();
}

// The rows drop one flag at a time from the left, which shows their rank: imobiliaria decides
// before loteamento, then autorizacoes, eventos and external sales. In the first row all five are
// on and the pages are those of imobiliaria.
TEST_F(ConfigLocaisTest, TheEditionChoosesThePages)
{
    struct Caso { bool imob, lote, aut, eventos, externas; QStringList abas; bool vendasExternas; };
    const Caso casos[] = {
        {true, true, true, true, true, {"Impressoras", "Cobrança", "Imobiliária"}, false},
        {false, true, true, true, true, {"Impressoras", "Cobrança"}, false},
        {false, false, true, true, true, {"Impressoras"}, false},
        {false, false, false, true, true, {"Cupom Venda", "NF-e", "Impressoras", "Cobrança"}, false},
        {false, false, false, false, true, {"Cupom Venda", "NF-e", "Impressoras"}, true},
        {false, false, false, false, false, {"Cupom Venda", "NF-e", "Impressoras", "2ª Impressora", "Cobrança"}, false},
    };
    for (const Caso& c : casos) {
        Edition(c.imob, c.lote, c.aut, c.eventos, c.externas);
        auto f = Open();
        EXPECT_EQ(VisibleTabs(*f), c.abas) << VisibleTabs(*f).join(",").toStdString();
        EXPECT_EQ(!f->gbVendasExternas->isHidden(), c.vendasExternas);
    }
    // The integrator group only for the integrator's route.
    Edition(false, false, false, false, false);
    for (int forma : {0, 1}) {
        exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = ? where ID_EMPRESA = 1", {forma});
        // Closing the data set makes the next form read the row again. Otherwise it could still
        // see the FORMA_EMITIR_NFE of the previous round.
        DMClient->cdsConfiguracoesGerais->Close();
        auto f = Open();
        EXPECT_EQ(!f->gbConfigVinco->isHidden(), forma == 0);
    }
}

// Starts from a file with keys already in it, saves the form over it and reads each key back. This
// covers both the values written and the ones that must survive.
TEST_F(ConfigLocaisTest, SaveWritesEveryKeyAndKeepsTheKeysItDoesNotKnow)
{
    {
        // The block ends this object before the form opens the same file.
        TIniFile ini(IniPath());
        ini.WriteString("CupomVenda", "Desconhecida", "valor antigo");
        ini.WriteString("CabecalhoCupom", "Cabecalho1", "BUFFET ALEGRIA");
        ini.WriteString("VersaoKORVA", "Numero", "2.0.0.0");
        ini.WriteString("VendasExternas", "VENDEDOR", "77");
        ini.WriteString("DR700", "MODELO", "X");
    }
    // The rate and the code must exist before the form fills its lists, or findData would return
    // -1 and leave nothing chosen.
    exec("insert into ICMS (ID, PORCICMS) values (3, 18)");
    exec("update or insert into CFOP (ID, DESCRICAOLONGA) values ('5.102', 'VENDA') matching (ID)");
    Edition(false, false, false, false, false);
    auto f = Open();
    f->cbICMS->setCurrentIndex(f->cbICMS->findData("3"));
    f->cbCFOP->setCurrentIndex(f->cbCFOP->findData("5.102"));
    f->chk2Vias->setChecked(true);
    f->edtDiretorioNFe->setText("/dados/nfe");
    f->imp[0].cbModelo->setCurrentIndex(3);
    EXPECT_EQ(f->imp[0].paginasModelo->currentIndex(), 3);
    f->imp[0].cbPorta->setCurrentText("COM3");
    // The blanks at both ends are there to be trimmed: the file is expected to hold "ID0 R$".
    f->imp[0].edtAutenticacao->setText(" ID0 R$ ");
    // Ticked for the first printer only, but the key of the second is expected to say "SIM" as
    // well, since one choice serves both.
    f->imp[0].chkUsarAutenticacao->setChecked(true);
    f->spLinhas->setValue(7);
    f->imp[1].cbModelo->setCurrentIndex(2);
    f->imp[1].cbPorta->setCurrentText("USB");
    f->edtDirRemessa->setText("/dados/remessa");
    f->chkPermiteDesconto->setChecked(true);
    f->edtNumOrcamento->setText("123");
    f->chkUsarSAT->setChecked(true);
    f->edtCaminhoDLL->setText("/sat/sat.dll");
    f->edtModelosBase->setText("/modelos");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Parâmetros gravados com sucesso.");

    // Section, key and expected value. Yes and no are written as SIM and NÃO in some sections and
    // as S and N in VendasExternas. DIR_RETORNO was left blank and must still be written, as an
    // empty value rather than a missing key.
    const std::vector<std::tuple<const char*, const char*, QString>> esperado = {
        {"CupomVenda", "ID_ICMS", "3"}, {"CupomVenda", "ID_CFOP", "5.102"}, {"CupomVenda", "2ViasNaoFiscal", "SIM"},
        {"CupomVenda", "3ViasNaoFiscal", "NÃO"}, {"NFe", "DiretorioNFe", "/dados/nfe"},
        {"ConfiguracaoImpressoras", "MODELO_ID", "3"}, {"ConfiguracaoImpressoras", "MODELO_NOME", "DR-700"},
        {"ConfiguracaoImpressoras", "PORTA", "COM3"}, {"ConfiguracaoImpressoras", "AUTENTICACAO", "ID0 R$"},
        {"ConfiguracaoImpressoras", "USAR_AUTENTICACAO", "SIM"}, {"ConfiguracaoImpressoras", "LINHAS", "7"},
        {"ConfiguracaoImpressoras2", "MODELO_ID2", "2"}, {"ConfiguracaoImpressoras2", "MODELO_NOME2", "MP-2500"},
        {"ConfiguracaoImpressoras2", "PORTA2", "USB"}, {"ConfiguracaoImpressoras2", "USAR_AUTENTICACAO2", "SIM"},
        {"Cobranca", "DIR_REMESSA", "/dados/remessa"}, {"Cobranca", "DIR_RETORNO", ""},
        {"VendasExternas", "VENDEDOR", "77"}, {"VendasExternas", "PERMITE_DESCONTO", "S"},
        {"VendasExternas", "PERMITE_ACRESCIMO", "N"}, {"VendasExternas", "NUM_ORCAMENTO", "123"},
        {"SAT", "USAR_NA_MAQUINA", "SIM"}, {"SAT", "CAMINHO_DLL", "/sat/sat.dll"}, {"IMOBILIARIA", "MODELOS_BASE", "/modelos"},
        // What the form does not know stays as it was.
        {"CupomVenda", "Desconhecida", "valor antigo"}, {"CabecalhoCupom", "Cabecalho1", "BUFFET ALEGRIA"},
        {"VersaoKORVA", "Numero", "2.0.0.0"}, {"DR700", "MODELO", "X"},
    };
    for (const auto& [s, k, v] : esperado) EXPECT_EQ(Ini(s, k), v) << s << "/" << k;
    // The file holds this computer's keys: nobody but its owner reads it.
    EXPECT_EQ((QFile::permissions(IniPath()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)).toInt(), 0);

    // Read back by a new form.
    auto g = Open();
    EXPECT_EQ(g->cbICMS->currentData().toString(), "3");
    EXPECT_EQ(g->imp[0].cbModelo->currentIndex(), 3);
    EXPECT_EQ(g->imp[0].cbPorta->currentText(), "COM3");
    EXPECT_EQ(g->spLinhas->value(), 7);
    EXPECT_TRUE(g->chk2Vias->isChecked());
    EXPECT_TRUE(g->chkPermiteDesconto->isChecked());
    EXPECT_EQ(g->edtDirRemessa->text(), "/dados/remessa");
}

// Model 0 means no printer. With models 3 and 0 the ticked box still gives "NÃO" in both sections.
// With 3 and 2 the box decides, and both sections always get the same word.
TEST_F(ConfigLocaisTest, WithEitherPrinterMissingBothAuthenticationFlagsAreOff)
{
    struct Caso { int m1, m2; bool caixa; const char* esperado; };
    const Caso casos[] = {{3, 0, true, "NÃO"}, {0, 2, true, "NÃO"}, {3, 2, true, "SIM"}, {3, 2, false, "NÃO"}};
    for (const Caso& c : casos) {
        auto f = Open();
        f->imp[0].cbModelo->setCurrentIndex(c.m1);
        f->imp[1].cbModelo->setCurrentIndex(c.m2);
        f->imp[0].chkUsarAutenticacao->setChecked(c.caixa);
        f->ac_salvar->trigger();
        EXPECT_EQ(Ini("ConfiguracaoImpressoras", "USAR_AUTENTICACAO"), c.esperado);
        EXPECT_EQ(Ini("ConfiguracaoImpressoras2", "USAR_AUTENTICACAO2"), c.esperado);
    }
}

// Follows the keys through a whole life: typed, stored protected, kept by a save that does not
// touch them, taken over from clear text and finally removed.
TEST_F(ConfigLocaisTest, IntegratorKeysAreStoredProtectedShownMaskedAndReadBackInClear)
{
    const QString empresa = "6A1B4C3D-1111-4F4F-9999-0123456789AB";
    const QString cancel = "0F0E0D0C-2222-4A4A-8888-BA9876543210";
    {
        auto f = Open();
        f->edtIdKeyEmpresa->setText(empresa);
        // Setting the text from code does not emit the signal of typing, so the mark is set by
        // hand. Without it the save treats the key as untouched.
        f->edtIdKeyEmpresa->setProperty("alterado", true);  // as typing does
        f->edtIdKeySatCancel->setText(cancel);
        f->edtIdKeySatCancel->setProperty("alterado", true);
        f->ac_salvar->trigger();
        // After the save the edit no longer holds the key itself, so it cannot be read from the
        // screen.
        EXPECT_NE(f->edtIdKeyEmpresa->text(), empresa);
    }
    const QByteArray bytes = IniBytes();
    EXPECT_FALSE(bytes.contains(empresa.toUtf8()));
    EXPECT_FALSE(bytes.contains(cancel.toUtf8()));
    EXPECT_TRUE(IsProtectedSecret(Ini("SAT", "ID_KEY_EMPRESA")));
    // Read through the functions that hand the key to its users, which must undo the protection.
    EXPECT_EQ(ChaveIntegradorEmpresa(), empresa);
    EXPECT_EQ(ChaveIntegradorCancelamento(), cancel);

    // A form opened again never holds the key; saving without typing keeps it.
    {
        auto f = Open();
        EXPECT_NE(f->edtIdKeyEmpresa->text(), empresa);
        EXPECT_EQ(f->edtIdKeyEmpresa->echoMode(), QLineEdit::Password);
        // Nothing is marked as typed, so what the edit shows in place of the key must not be
        // written over the stored one.
        f->ac_salvar->trigger();
    }
    EXPECT_EQ(ChaveIntegradorEmpresa(), empresa);

    // A key an older version wrote in clear is read, and protected at the next save.
    TIniFile(IniPath()).WriteString("SAT", "ID_KEY_SAT_CANCEL", "LEGADO-CLARO-0001");
    TIniFile(IniPath()).WriteString("SAT", "ID_KEY_SISTEMA", "SISTEMA-CLARO-0002");
    EXPECT_EQ(ChaveIntegradorCancelamento(), "LEGADO-CLARO-0001");
    // One save without typing is enough to convert both old keys. The temporary form lives until
    // the end of this statement, so the save runs on a live object.
    Open()->ac_salvar->trigger();
    EXPECT_FALSE(IniBytes().contains("LEGADO-CLARO-0001"));
    EXPECT_FALSE(IniBytes().contains("SISTEMA-CLARO-0002"));
    EXPECT_EQ(ChaveIntegradorCancelamento(), "LEGADO-CLARO-0001");
    EXPECT_EQ(ChaveIntegradorSistema(), "SISTEMA-CLARO-0002");

    // Clearing the edit removes the key.
    {
        auto f = Open();
        // An empty edit alone does not remove the key. The mark set next is what tells a
        // deliberate clearing from an edit nobody touched.
        f->edtIdKeyEmpresa->clear();
        f->edtIdKeyEmpresa->setProperty("alterado", true);
        f->ac_salvar->trigger();
    }
    EXPECT_EQ(ChaveIntegradorEmpresa(), "");
}

// No service is set here, so each test button finds its seam empty and must answer with a message
// instead of calling it. The calls are spread over both printers.
TEST_F(ConfigLocaisTest, PrinterTestsSayNotAvailableUntilTheirModuleIsThere)
{
    auto f = Open();
    const std::vector<std::function<void()>> testes = {
        [&] { f->TestarMP2500Texto(0); }, [&] { f->TestarMP2500Status(1); }, [&] { f->TestarStatus(0); },
        [&] { f->TestarTexto(0); }, [&] { f->TestarArquivo(1); }, [&] { f->TestarAutenticacao(0); }, [&] { f->TestarStatusMemo(0); },
        [&] { f->btnTestarSATClick(); }};
    for (const auto& t : testes) {
        // Cleared each time, so a button that says nothing cannot pass on the message of the one
        // before.
        dialogs->clear();
        t();
        EXPECT_TRUE(dialogs->lastText().contains("ainda não está disponível")) << dialogs->lastText().toStdString();
    }
}

TEST_F(ConfigLocaisTest, TheMP2500TestsDriveTheLibraryAndReportItsCodes)
{
    QStringList calls;
    std::map<QString, int> codes;
    // Each test run asks for a new printer object. The lambda holds codes by reference, so a code
    // changed further down applies to the next run without setting the service again.
    ServicosDispositivos().Bematech = [&] {
        auto b = std::make_unique<FakeBematech>(&calls);
        b->codes = codes;
        return std::unique_ptr<IBematech>(std::move(b));
    };
    auto f = Open();
    f->imp[1].cbPorta->setCurrentText("COM2");
    f->imp[1].edtTextoMP2500->setText("TESTE");
    f->TestarMP2500Texto(1);
    // The whole sequence in order: model, port, text, cut, close. The text carries five line ends,
    // and the digits after the bar are the five format arguments joined, 2 followed by four zeros.
    // Success shows no dialog.
    EXPECT_EQ(calls, QStringList({"modelo 8", "porta COM2", "texto TESTE\r\n\r\n\r\n\r\n\r\n|20000", "guilhotina 1", "fecha"}));
    EXPECT_TRUE(dialogs->texts().isEmpty());

    struct Caso { const char* falha; int codigo; const char* mensagem; };
    // Each row makes one step fail while the others answer 1. The text step has two rows, because
    // -2 and 0 lead to different messages.
    const Caso casos[] = {
        {"modelo", 0, "Modelo Impressora - Erro de comunicação! Retorno=0"},
        {"porta", -1, "Iniciar Porta - Erro de comunicação! Retorno=-1"},
        {"texto", -2, "Parâmetro Inválido"},
        {"texto", 0, "Erro de comunicação/Execução"},
        {"guilhotina", 0, "Guilhotina - Erro de comunicação! Retorno=0"},
        {"fecha", -5, "Fechar Porta - Erro de comunicação! Retorno=-5"},
    };
    for (const Caso& c : casos) {
        codes = {{c.falha, c.codigo}};
        dialogs->clear();
        f->TestarMP2500Texto(0);
        // Looks through all the messages, since a later step may still add one after the failure.
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(c.mensagem))) << c.falha << " " << dialogs->texts().join("|").toStdString();
    }
    codes = {};
    dialogs->clear();
    f->TestarMP2500Status(0);
    EXPECT_EQ(dialogs->lastText(), "Porta iniciada com sucesso ! Retorno=1");
    // A positive code is no success either: the status test accepts 1 and reports 3 as an error.
    codes = {{"porta", 3}};
    f->TestarMP2500Status(0);
    EXPECT_EQ(dialogs->lastText(), "Iniciar Porta - Erro de comunicação! Retorno=3");
}

// Replaces the three services with ones that record their calls, then runs the same buttons with
// the printer on and off. Switched off, a test must stop after the status question.
TEST_F(ConfigLocaisTest, TheThermalPrinterTestsAskTheDeviceFirst)
{
    bool ligada = true;
    QStringList impresso;
    // Each service starts its entries with its own word, so filter() can later pick out the lines
    // or the files without the status questions between them.
    ServicosDispositivos().StatusImpressora = [&](const QString& p) { impresso << "status " + p; return ligada; };
    ServicosDispositivos().ImprimirLinha = [&](const QString& p, const QString& l, bool cut) {
        impresso << QString("linha %1 %2 %3").arg(p, l).arg(cut);
        return true;
    };
    ServicosDispositivos().ImprimirArquivo = [&](const QString& p, const QString& a, bool cut) {
        impresso << QString("arquivo %1 %2 %3").arg(p, a).arg(cut);
    };
    auto f = Open();
    f->imp[0].cbPorta->setCurrentText("LPT1");
    f->imp[0].edtTexto->setText("LINHA");
    f->imp[0].edtArquivo->setText("/tmp/teste.txt");
    f->TestarStatus(0);
    EXPECT_EQ(dialogs->lastText(), "OK... Impressora Ligada.");
    f->TestarTexto(0);
    f->TestarArquivo(0);
    f->TestarAutenticacao(0);
    // The 0 at the end is the cut flag, so neither line asks for a cut. The second line is the
    // authentication test, which prints the default text with the current date.
    EXPECT_EQ(impresso.filter("linha").join("|"),
              "linha LPT1 LINHA 0|linha LPT1 Autencicacao " + QDate::currentDate().toString("dd-MM-yyyy") + " 0");
    EXPECT_EQ(impresso.filter("arquivo").join("|"), "arquivo LPT1 /tmp/teste.txt 0");
    // This variant writes its answer to the memo on the page instead of opening a dialog.
    f->TestarStatusMemo(0);
    EXPECT_EQ(f->imp[0].memoStatus->toPlainText(), "OK... Impressora ligada.");

    ligada = false;
    impresso.clear();
    f->TestarStatus(0);
    EXPECT_EQ(dialogs->lastText(), "OK... Impressora Desligada ou não responde.");
    // The three printing tests share one signature, so the loop calls them through member
    // pointers. Each must refuse on its own.
    for (auto t : {&TfConfiguracoesLocais::TestarTexto, &TfConfiguracoesLocais::TestarArquivo, &TfConfiguracoesLocais::TestarAutenticacao}) {
        dialogs->clear();
        ((*f).*t)(0);
        EXPECT_EQ(dialogs->lastText(), "Atenção... Impressora Desligada.");
    }
    EXPECT_TRUE(impresso.filter("linha").isEmpty());
    EXPECT_TRUE(impresso.filter("arquivo").isEmpty());
}

// The same button is pressed twice on one form with the general setting changed in between, once
// for the integrator and once for the processing window.
TEST_F(ConfigLocaisTest, TheSatTestTakesTheRouteOfTheGeneralSetting)
{
    // Integrator route (FORMA_EMITIR_NFE 0): the component gets the keys in clear.
    TIniFile(IniPath()).WriteString("SAT", "ID_KEY_EMPRESA", ProtectSecret("CHAVE-EMPRESA"));
    TIniFile(IniPath()).WriteString("SAT", "ID_KEY_SISTEMA", ProtectSecret("CHAVE-SISTEMA"));
    auto integrador = IntegradorFiscalRoteirizado::Registrar();
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 0 where ID_EMPRESA = 1");
    // The row was changed with plain SQL, so the data set is closed to make the form read it
    // again.
    DMClient->cdsConfiguracoesGerais->Close();
    auto f = Open();
    f->btnTestarSATClick();
    QStringList& calls = integrador->chamadas;
    // The order matters: the company key and the options go in before Start, the system key and
    // the environment after it, and the query comes last. The file holds both keys protected, but
    // they arrive here in clear.
    EXPECT_EQ(calls, QStringList({"IdKeyEmpresa CHAVE-EMPRESA", "Contingencia 0", "CacheFolder " + ProgramFolder(), "DebugLog 1",
                                  "Throwable 1", "ResumoInterno 1", "Start", "SetIdKeySistema CHAVE-SISTEMA",
                                  "SetEnvironment 2,1,1,1", "SetTipoNota 1", "SetNumeroCopias 1", "ConsultarSAT"}));

    // The program's own route: the processing window with its SAT switch and process 11.
    exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 1 where ID_EMPRESA = 1");
    // The form stays open, so the route has to be chosen at the click and not when the form was
    // built.
    ConfigGerais::Carrega(1);
    QVariant sat, processo;
    // A plain dialog is enough, because the form passes its parameters as properties, which any Qt
    // object can carry.
    FormFactory::RegisterForm("TfProgresso_NFe_NFCe", [](QWidget* o) { return new QDialog(o); });
    // Reads the properties while the window is being shown, since the dialog may be gone once the
    // click returns. Returning Accepted ends it as if it had finished.
    dialogs->onShowModal = [&](QDialog* d) {
        sat = d->property("bSAT");
        processo = d->property("NFe_Executar");
        return int(QDialog::Accepted);
    };
    // Emptied so that the last check shows the integrator had no part in the second run.
    calls.clear();
    f->btnTestarSATClick();
    EXPECT_EQ(sat, QVariant(true));
    EXPECT_EQ(processo, QVariant(11));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ConfigLocaisTest, WhenAKeyCannotBeProtectedNothingIsWritten)
{
    // The installation key cannot be read: a folder stands where its file should be.
    ASSERT_TRUE(QDir().mkpath(SecretKeyFile()));
    // A key read earlier would still be in memory and hide the failure, so the cache is dropped
    // after the folder is in place.
    ResetSecretKeyCache();
    auto f = Open();
    // An ordinary setting is changed as well. It must not reach the file either, so the keys have
    // to be protected before the first write and a failed save leaves no half-written file.
    f->chkUsarSAT->setChecked(true);
    f->edtIdKeyEmpresa->setText("CHAVE-NOVA");
    f->edtIdKeyEmpresa->setProperty("alterado", true);
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("chave desta instalação")) << dialogs->texts().join("|").toStdString();
    EXPECT_FALSE(dialogs->sawText("Parâmetros gravados com sucesso."));
    EXPECT_FALSE(QFile::exists(IniPath()));
}
