// The receipt's fiscal documents with scripted processing windows: which window each button
// opens, the note number, what the form records of the window's result, cancellation and
// voiding.
#include "tests/sales/NFCupomFixture.h"
#include "tests/support/TextoLongoNaTabela.h"
#include "platform/DataSetProvider.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <tuple>

#include "fiscal/RegistroAcoesFiscaisCupom.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "formparts/AcoesFiscaisCupom.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "shell/FormFactory.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/DigestoDeTeste.h"

using namespace cupom_teste;

namespace {

// Read by position: two digits of state, four of year and month, fourteen of the company's number,
// the model (55), series 001, number 000000042, emission type 1, the code 00000042 and the check
// digit 7. The receipt keeps it in two columns: kChave.left(43) is the part expected in
// CHAVE_ACESSO and the last 7 the part in DIGITO_CHAVE_ACESSO.
const QString kChave = QStringLiteral("35261212345678000190550010000000421000000427");  // 44 digits
// The same key as an NFC-e's (model 65) and a CF-e's (model 59): the model stands in digits 21 and 22.
const QString kChaveDaNFCe = kChave.left(20) + QStringLiteral("65") + kChave.mid(22);
// left(20) and mid(22) drop just the two model digits, so the length stays 20 + 2 + 22 = 44. The
// last digit is carried over from kChave as it is, which is why the cases expect 7 for all three
// keys.
const QString kChaveDoCFe = kChave.left(20) + QStringLiteral("59") + kChave.mid(22);

// What the scripted window saw and what it leaves.
struct Janela {
    // Stays empty for a dialog of neither kind. Such a dialog is still appended to janelas, so a
    // check on the number of windows also notices one that was not expected.
    QString tipo;   // "NFe" or "Vinco"
    // The window's own enum value as a plain int. The two windows have separate enums, so the
    // number means something only together with tipo.
    int processo = -1;
    bool usarVinco = false;
    // Each window numbers this its own way: the cases compare the NF-e window with its obte...
    // constants and the Vinco one with the integers 1 and 6.
    int tipoEmissao = 0;
    // Filled by the Vinco branch alone; it stays -1 for the NF-e window.
    int tipoGeracao = -1;
    QString numero, chave, vProd;
    QString icmsTot;  // vBC|vICMS|vBCST|vST handed over
    // In the order of the window's dataset, so comparing the list checks order as well as content.
    QStringList cobranca;   // NumeroDoc of the instalments handed over
    int pagamentos = 0;     // payment lines handed over
    // The Vinco branch does not touch it, so it says something only when tipo is "NFe".
    bool abortar = true;    // the abort button enabled
    // carta is text because the Vinco window holds the letter's id as text; the NF-e window's
    // integer is converted to match.
    QString justificativa, carta, botaoDanfe;
    bool sat = false;
};

// Every test here follows one path: put a receipt in the database, load it in the form, set the
// scripted answers (ok, cStat, protocolo, chave, xml), run a button's handler, then look at
// janelas for what the form handed over and at the database for what it recorded. The window
// itself never runs: the onShowModal hook takes its place, so the answers must be set before the
// handler is run.
class NFCupomNFe : public NFCupomTest {
protected:
    // The base SetUp comes first because the database, its folder and the dialog service used
    // below come from it.
    void SetUp() override
    {
        NFCupomTest::SetUp();
        // Both settings start at 1, which sends emission, contingency and preview to the NF-e
        // window; a test that wants the other window calls configura.
        exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '1', FORMA_EMITIR_NFE = 1, "
             "FORMA_VISUALIZAR_PREDANFE = 1 where ID_EMPRESA = 1");
        // The settings are loaded again after the update, as configura does, so that the form
        // works with the new values and not with those read before.
        ConfigGerais::Carrega(1);
        // The two files the window claims to have produced must really exist, since the form
        // stores their content. Their text is only a marker. Both QFile objects are locals, so
        // they are closed, and their content written out, when SetUp returns, before the test body
        // starts.
        xml = db->folder() + "/nota-procNFe.xml";
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<nfeProc/>");
        QFile t(db->folder() + "/nota.txt");
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("NOTAFISCAL|1|");
        // Stands in for showing the window: it first copies what the form handed over, then
        // overwrites the same object with the scripted result. The order matters, since
        // sChaveAcessoNFe is both input and output: reading it after the assignment would record
        // the test's own key. The members are read at the moment the window opens, so a test can
        // change them between two clicks.
        dialogs.service->onShowModal = [this](QDialog* d) {
            Janela j;
            if (auto* w = qobject_cast<TfProgresso_NFe_NFCe*>(d)) {
                j.tipo = "NFe";
                j.processo = int(w->NFe_Executar);
                j.usarVinco = w->bUsarVinco_DLL;
                j.tipoEmissao = int(w->NFe_TipoEmissao);
                j.numero = w->sNumNF;
                j.chave = w->sChaveAcessoNFe;
                j.vProd = w->Total_ICMSTot_vProd;
                // One string in the order base, ICMS, ST base, ST, so that a single comparison
                // also catches two values that were swapped.
                j.icmsTot = w->Total_ICMSTot_vBC + "|" + w->Total_ICMSTot_vICMS + "|" + w->Total_ICMSTot_vBCST + "|" +
                            w->Total_ICMSTot_vST;
                // The instalments may not have been handed over at all; a closed dataset then
                // leaves the list empty. The walk leaves the cursor at the end of the window's
                // dataset.
                if (w->cdsCobranca.Active())
                    for (w->cdsCobranca.First(); !w->cdsCobranca.Eof(); w->cdsCobranca.Next())
                        j.cobranca << w->cdsCobranca.FieldByName("NumeroDoc").AsString();
                j.pagamentos = w->cdsPagamentos.Active() ? w->cdsPagamentos.RecordCount() : 0;
                // A window without the button counts as enabled, so false can only come from a
                // button that was really switched off.
                j.abortar = !w->btnAbortar || w->btnAbortar->isEnabled();
                j.justificativa = w->EditJustificativa ? w->EditJustificativa->text() : QString();
                j.carta = QString::number(w->nIDCarta);
                j.botaoDanfe = w->bbDANFE ? w->bbDANFE->text() : QString();
                // From here on the window's answer. WS_cStat is set even when ok is false, so a
                // test can script a failure together with a return code.
                w->bProcesso_Geracao_OK = ok;
                w->sChaveAcessoNFe = chave;
                w->WS_cStat = cStat;
                w->sRespostaSEFAZ = "Autorizado o uso da NF-e";
                // Only this window reports the protocolo member. The Vinco branch below gives a
                // fixed one, so clearing the member has no effect there.
                w->sWS_Protocolo = protocolo;
                w->sNomeCaminhoArquivoXML = xml;
                // The folder and the file name travel apart; together they name the nota.txt that
                // SetUp wrote.
                w->sCaminho_integracao_nfe = db->folder();
                w->sNomeArquivoTxtGerado = "nota.txt";
            } else if (auto* v = qobject_cast<TfProgresso_NFe_NFCe_Vinco*>(d)) {
                j.tipo = "Vinco";
                j.processo = int(v->NFe_Executar);
                j.tipoEmissao = v->iTipoEmissao;
                j.tipoGeracao = int(v->Tipo_Geracao_NF);
                j.chave = v->sChaveAcessoNFe;
                j.sat = v->bSAT;
                j.justificativa = v->EditJustificativa ? v->EditJustificativa->text() : QString();
                j.carta = v->nIDCarta;
                v->bProcesso_Geracao_OK = ok;
                v->sChaveAcessoNFe = chave;
                v->WS_cStat = cStat;
                v->sRespostaSEFAZ = "Autorizado o uso da NF-e";
                v->sWS_Protocolo = "135260000000001";
                v->sNomeCaminhoArquivoXML = xml;
            }
            janelas.push_back(j);
            // The same result whatever ok says: the outcome reaches the form through
            // bProcesso_Geracao_OK and the other fields, not through the dialog's return value.
            return 1;
        };
    }
    // The configuration is a single instance that outlives the test, so what a test put in it has
    // to be cleared here or the next test would start with it.
    void TearDown() override
    {
        auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        cfg->Emit_Usar_NFCe.clear();
        cfg->Emit_Usar_NFe_Direto.clear();
        NFCupomTest::TearDown();
    }

    // Gives a form with receipt 900 both found in the search list and loaded in the data module.
    // By default it has no number, is in situation "E" and is validated, which is the state an
    // emission starts from. It inserts the row each time, so a test that calls it again deletes
    // the receipts first.
    TfNFCupom& carregado(const char* numero = "", const char* situacao = "E", const char* validado = "S")
    {
        cupomRow(900, "C", validado, situacao, kHoje, 300, 1, "N", numero);
        TfNFCupom& f = abre();
        lista().Locate("IDCUPOM", 900);
        // Locating the row moves only the search list; this loads the receipt itself. Tests that
        // update the receipt by SQL call it again, otherwise the form would go on with the values
        // read here.
        DMClient->SelecionaCupomID(900);
        return f;
    }
    // Marks a number as used in series 1 of company 1; after sequencia(41) the next one to be
    // taken is 42.
    void sequencia(int numero) { exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values (?, '1', 1)", {numero}); }
    // The first setting decides the window for emission and for the query, the second the one for
    // contingency and preview: 1 gives the NF-e window, 0 the Vinco one. The NFC-e button opens
    // the Vinco window under either value.
    void configura(int emitir, int predanfe)
    {
        exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = ?, FORMA_VISUALIZAR_PREDANFE = ? where ID_EMPRESA = 1",
             {emitir, predanfe});
        ConfigGerais::Carrega(1);
    }
    TClientDataSet& cupomCartas() { return *DMClient->cdsCupomFiscalCCE; }
    // Takes the handler as a member pointer, so tables and loops can list buttons as data. It
    // calls the handler directly, so whether the button itself is enabled plays no part.
    void roda(TfNFCupom& f, void (TfNFCupom::*rotina)()) { RunHandler([&] { (f.*rotina)(); }); }
    // A button under the two settings that pick its window, and the window it must open.
    struct Rota {
        int emitir, predanfe;
        // The handler to run, not the button; null is not allowed, since roda calls through it
        // without a check.
        void (TfNFCupom::*rotina)();
        const char* janela;
        // Plain int so that values of both windows' enums fit in the same table.
        int processo;
    };
    // Runs the route's button under its settings; true when it opened just one window
    // (janelas[0]), which is then checked for the route's kind and process.
    bool percorre(TfNFCupom& f, const Rota& r)
    {
        // The windows of the step before are cleared here, so the count below is of this route
        // alone.
        configura(r.emitir, r.predanfe);
        janelas.clear();
        roda(f, r.rotina);
        // A fatal assertion needs a function returning void, so this is a soft check followed by
        // an early return. The caller wraps the call in ASSERT_TRUE, which keeps it from reading
        // janelas[0] of an empty list.
        EXPECT_EQ(janelas.size(), 1) << mensagens().join(" | ").toStdString();
        if (janelas.size() != 1) return false;
        EXPECT_EQ(janelas[0].tipo, r.janela);
        EXPECT_EQ(janelas[0].processo, r.processo);
        return true;
    }
    // Counts all rows on the separate connection of the fiscal files. A failed query gives -1,
    // which cannot pass for a stored file: if both counts fail, the check compares -1 with -1 + 1
    // = 0.
    int arquivosGuardados()
    {
        QSqlQuery q(DMServer->ConexaoDBNFe());
        q.exec("select count(*) from ARQUIVOSNFE");
        return q.next() ? q.value(0).toInt() : -1;
    }

    // The scripted result, by default an accepted one. GoogleTest builds a new fixture for each
    // test, so a change lasts until the end of the test that made it and has to be undone only
    // within that test.
    bool ok = true;
    int cStat = 100;
    QString protocolo = "135260000000001";  // what the window reports
    // With the "NFe" prefix in front, 47 characters in all; the form has to drop the prefix before
    // it splits the 44 digits into 43 and 1.
    QString chave = "NFe" + kChave;
    QString xml;
    // Grows with every window until a test clears it; tests that do not clear it compare running
    // totals or look at the last entry.
    QList<Janela> janelas;
};

// Changes one setting against the other so that each button shows which of the two it follows.
TEST_F(NFCupomNFe, EachButtonOpensTheWindowItsSettingPicks)
{
    struct Caso {
        Rota rota;
        bool usarVinco;
        int tipoEmissao;
    };
    using P = TfProgresso_NFe_NFCe;
    using V = TfProgresso_NFe_NFCe_Vinco;
    // The first two rows differ only in the first setting, and emission changes window with it.
    // The contingency rows swap both, and the window goes with the second: 0/1 opens the NF-e
    // window, there with bUsarVinco_DLL on, and 1/0 the Vinco one with emission type 6. The last
    // two show the NFC-e button on the same window under 1/1 and 0/0.
    const Caso casos[] = {
        {{1, 1, &TfNFCupom::sbEmitirNFeClick, "NFe", P::obTransmitir}, false, P::obteNormal},
        {{0, 1, &TfNFCupom::sbEmitirNFeClick, "Vinco", V::obTransmitir_v}, false, 1},
        {{0, 1, &TfNFCupom::btnEmitirNFeContigenciaClick, "NFe", P::obTransmitir}, true, P::obteContingencia},
        {{1, 0, &TfNFCupom::btnEmitirNFeContigenciaClick, "Vinco", V::obTransmitir_v}, false, 6},
        {{1, 1, &TfNFCupom::sbEmitirNFCeClick, "Vinco", V::obTransmitir_v}, false, 1},
        {{0, 0, &TfNFCupom::sbEmitirNFCeClick, "Vinco", V::obTransmitir_v}, false, 1},
    };
    TfNFCupom& f = carregado();
    ok = false;  // the window fails: nothing is written back
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.rota.emitir << "/" << c.rota.predanfe << " " << c.rota.janela << " "
                                        << c.tipoEmissao);
        ASSERT_TRUE(percorre(f, c.rota));
        EXPECT_EQ(janelas[0].tipoEmissao, c.tipoEmissao);
        if (janelas[0].tipo == "NFe") {
            EXPECT_EQ(janelas[0].usarVinco, c.usarVinco);
            EXPECT_EQ(janelas[0].vProd, "100.00");  // the gross total on every route
        }
        // Also a condition for the next round: all the cases share one loaded receipt, so it must
        // still be in situation "E" when the following button is tried.
        EXPECT_EQ(campo("NFE_SITUACAO"), "E");
    }
}

// The totals must come from the receipt's own columns and reach the window as text with two
// decimals.
TEST_F(NFCupomNFe, TheEmissionSendsTheReceiptsOwnIcmsAndStTotals)
{
    TfNFCupom& f = carregado();
    // ICMS and ST get different amounts (19.80 and 35.20), so a mix-up of the two shows in the
    // comparison. The net total is raised by the same 35.20 to keep the receipt consistent with
    // its ST.
    exec("update CUPOMFISCAL set BASE_CALC_ICMS = 110, TOTICMS = 19.80, BASE_CALC_ICMS_ST = 110, VALOR_ICMS_ST = 35.20, "
         "TOTALLIQUIDO = TOTALLIQUIDO + 35.20 where IDCUPOM = 900");
    // The update went straight to the database, past the loaded receipt, so it is loaded again
    // before the emission.
    DMClient->SelecionaCupomID(900);
    ok = false;
    ASSERT_TRUE(percorre(f, {1, 1, &TfNFCupom::sbEmitirNFeClick, "NFe", TfProgresso_NFe_NFCe::obTransmitir}));
    EXPECT_EQ(janelas[0].icmsTot, "110.00|19.80|110.00|35.20");
}

// One accepted window per round, with only the return code, the key or the kind of document
// changing, so each column of the table shows what that difference does to the stored receipt.
TEST_F(NFCupomNFe, TheResultIsRecordedByReturnCodeAndWindow)
{
    struct Caso {
        bool nfe;     // EmitirNFe through the NF-e window, else the NFC-e button
        bool sat;
        // Read with the NFC-e button only: "S" makes it record model 55 instead of 65.
        const char* direto;  // Emit_Usar_NFe_Direto
        int cStat;
        QString chave;
        // What should be stored, against the key the window reports: normally 43 digits and the
        // last one apart, but for a SAT document the whole 44 digits with the digit stored a
        // second time.
        QString chaveGuardada, digito;
        const char* situacao;
        // Zero stands for no model recorded: a null column read with toInt also gives 0.
        int modelo;
    };
    // On the NF-e window 100 and 150 both give "A", 101 gives "C", 104 "L", 110 "D", and 999, the
    // code with no meaning of its own here, "R". The last three rows keep code 100 and vary the
    // document; the "CFe" prefix is dropped just like "NFe".
    const Caso casos[] = {
        {true, false, "", 100, "NFe" + kChave, kChave.left(43), "7", "A", 0},
        {true, false, "", 101, "NFe" + kChave, kChave.left(43), "7", "C", 0},
        {true, false, "", 104, "NFe" + kChave, kChave.left(43), "7", "L", 0},
        {true, false, "", 110, "NFe" + kChave, kChave.left(43), "7", "D", 0},
        {true, false, "", 150, "NFe" + kChave, kChave.left(43), "7", "A", 0},
        {true, false, "", 999, "NFe" + kChave, kChave.left(43), "7", "R", 0},
        {false, false, "N", 100, kChaveDaNFCe, kChaveDaNFCe.left(43), "7", "A", 65},
        {false, false, "S", 100, kChave, kChave.left(43), "7", "A", 55},
        {false, true, "N", 100, "CFe" + kChaveDoCFe, kChaveDoCFe, "7", "A", 65},
    };
    auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // Not the receipt's id, which is 900 in every round, but a counter for the stored XML files.
    // These are not deleted between rounds, so the expected count is id - 899: 1 in the first
    // round, 9 in the ninth.
    int id = 900;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.cStat << " " << c.chave.toStdString() << " sat " << c.sat);
        // The form of the previous round goes before its receipt is deleted, so that no open form
        // is left holding a row that no longer exists.
        form.reset();
        exec("delete from CUPOMFISCAL");
        // With the sequence emptied, every round takes number 1 again and the checks on "00000001"
        // hold for all of them.
        exec("delete from SEQUENCIAL_NFE");
        TfNFCupom& f = carregado();
        // Belongs to the form, not to the receipt, and must be set again because each round opens
        // a new form.
        f.bSAT = c.sat;
        cfg->Emit_Usar_NFCe = "S";
        cfg->Emit_Usar_NFe_Direto = QString::fromLatin1(c.direto);
        cStat = c.cStat;
        chave = c.chave;
        roda(f, c.nfe ? &TfNFCupom::sbEmitirNFeClick : &TfNFCupom::sbEmitirNFCeClick);
        // The number is stored with zeros in front up to eight digits, while the sequence table
        // below holds it as the plain integer 1.
        EXPECT_EQ(campo("NUMERO"), "00000001");
        EXPECT_EQ(campo("SERIE"), "1");
        EXPECT_EQ(campo("CHAVE_ACESSO"), c.chaveGuardada);
        EXPECT_EQ(campo("DIGITO_CHAVE_ACESSO"), c.digito);
        EXPECT_EQ(campo("NFE_SITUACAO"), c.situacao);
        EXPECT_EQ(campo("XMLNFEENVIADO"), "S");
        // The form joins the window's answer and its protocol into one text. The protocol is the
        // same on both windows here, so one expectation serves all rows.
        EXPECT_EQ(campo("RESPOSTA_SEFAZ"), "Autorizado o uso da NF-e |Protocolo: 135260000000001");
        EXPECT_EQ(value("select MODELO_NF from CUPOMFISCAL where IDCUPOM = 900").toInt(), c.modelo);
        EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = 1 and ID_EMPRESA = 1"), 1);
        EXPECT_EQ(xmlGuardados(), id - 899) << mensagens().join(" | ").toStdString();
        // janelas is not cleared in this loop, so the last entry is the one this round opened.
        if (!c.nfe && janelas.size()) EXPECT_EQ(janelas.back().tipoGeracao, TfProgresso_NFe_NFCe_Vinco::obNFCe_v);
        ++id;
    }
}

// The same receipt is sent three times, and each step starts from the number the previous one
// left.
TEST_F(NFCupomNFe, TheNoteNumberIsKeptOrTakenFromTheSequence)
{
    sequencia(41);
    TfNFCupom& f = carregado("00000041");
    // Yes keeps the number: no new sequence row.
    ok = false;
    // No answer has been queued, and the dialog service then replies Yes. The window fails, so the
    // receipt can be sent again in the next step.
    roda(f, &TfNFCupom::sbEmitirNFeClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].numero, "00000041");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    EXPECT_TRUE(mensagens().contains("Nota já com nº \"00000041\" NF-e informado.\rSelecione \"SIM\" para continuar com o "
                                     "mesmo numero."))
        << mensagens().join(" | ").toStdString();
    // No takes the next, recorded and written into the receipt at once (before the window);
    // the note issued keeps it.
    ok = true;
    // One queued answer serves one question; the next question without an answer gets the default
    // again.
    dialogs.service->answers.push_back(int(ModalResult::No));
    roda(f, &TfNFCupom::sbEmitirNFeClick);
    ASSERT_EQ(janelas.size(), 2);
    // One above the highest number recorded for the series: 41 + 1 = 42.
    EXPECT_EQ(janelas[1].numero, "00000042");
    EXPECT_EQ(campo("NUMERO"), "00000042");
    EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = 42"), 1);
    // Through the integrator No stops.
    configura(0, 0);
    dialogs.service->answers.push_back(int(ModalResult::No));
    roda(f, &TfNFCupom::sbEmitirNFeClick);
    EXPECT_EQ(janelas.size(), 2);
    // Still the rows 41 and 42 alone: stopping at the question took nothing from the sequence.
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 2);
}

// A number taken for an attempt that leaves no note must not leave a gap in the sequence. The test
// covers failure and preview, each on both windows.
TEST_F(NFCupomNFe, AFailedEmissionOrAPreviewGivesBackTheNumberItTookOnEitherWindow)
{
    // A number the receipt already had stays; one taken for the attempt goes back each time.
    for (const int emitir : {1, 0}) {
        SCOPED_TRACE(emitir);
        form.reset();
        exec("delete from CUPOMFISCAL");
        exec("delete from SEQUENCIAL_NFE");
        TfNFCupom& f = carregado();
        // The same value for both settings: 1/1 is the NF-e window and 0/0 the Vinco one.
        configura(emitir, emitir);
        ok = false;
        cStat = 0;
        // Sent twice on purpose. If the first failure kept its number, the second window would
        // receive the following one and the two would differ.
        for (int vez = 0; vez < 2; ++vez) roda(f, &TfNFCupom::sbEmitirNFeClick);
        ASSERT_EQ(janelas.size(), 2);
        EXPECT_EQ(janelas[0].numero, janelas[1].numero);
        EXPECT_EQ(campo("NUMERO"), "");
        // The database and the loaded receipt are checked apart: clearing only the column would
        // leave the old number on the screen, ready to be written back by the next save.
        EXPECT_EQ(cupom().FieldByName("NUMERO").AsString().trimmed(), "");
        EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
        janelas.clear();
    }
    // A preview uses none, on either window.
    for (const int predanfe : {1, 0}) {
        SCOPED_TRACE(predanfe);
        form.reset();
        exec("delete from CUPOMFISCAL");
        TfNFCupom& f = carregado();
        configura(1, predanfe);
        // The preview is scripted as a full success with code 100, so it is the kind of action,
        // not a failure, that keeps the number from being used.
        ok = true;
        cStat = 100;
        roda(f, &TfNFCupom::btnPreVisualizarClick);
        ASSERT_EQ(janelas.size(), 1);
        EXPECT_EQ(campo("NUMERO"), "");
        EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
        janelas.clear();
    }
    // A number typed before stays with its receipt.
    form.reset();
    exec("delete from CUPOMFISCAL");
    sequencia(41);
    TfNFCupom& f = carregado("00000041");
    // The script is still a success from the preview rounds. The receipt brings its number with
    // it, and the sequence keeps its single row for 41.
    roda(f, &TfNFCupom::sbEmitirNFeClick);
    EXPECT_EQ(campo("NUMERO"), "00000041");
    EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = 41"), 1);
}

// A receipt sent again with the number it was sent with goes with its key (the numeric code the
// authority may already hold).
TEST_F(NFCupomNFe, ANumberSentAgainGoesWithItsKey)
{
    TfNFCupom& f = carregado("00000041");
    // Stored the way the form keeps it, 43 digits and the check digit apart; the window must
    // receive the two joined again into the 44 digits.
    exec("update CUPOMFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where IDCUPOM = 900", {kChave.left(43)});
    DMClient->SelecionaCupomID(900);
    configura(1, 1);
    ok = false;
    roda(f, &TfNFCupom::sbEmitirNFeClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].chave, kChave);
    EXPECT_EQ(campo("NUMERO"), "00000041");
}

// The check looks at other receipts, not only at the one on the screen.
TEST_F(NFCupomNFe, AnAuthorisedNumberStopsEverySendingRoute)
{
    // Receipt 800 was authorised with number 41. Receipt 900, loaded below, is still in situation
    // "E" but carries the same number, so sending it would use that number twice.
    cupomRow(800, "C", "S", "A", kHoje, 300, 1, "N", "00000041");
    exec("update CUPOMFISCAL set CHAVE_ACESSO = ? where IDCUPOM = 800", {kChave.left(43)});
    TfNFCupom& f = carregado("00000041");
    for (auto [emitir, rotina] : {std::pair{1, &TfNFCupom::sbEmitirNFeClick}, std::pair{0, &TfNFCupom::sbEmitirNFeClick},
                                  std::pair{1, &TfNFCupom::btnEmitirNFeContigenciaClick},
                                  std::pair{0, &TfNFCupom::btnEmitirNFeContigenciaClick}, std::pair{1, &TfNFCupom::sbEmitirNFCeClick}}) {
        // Both settings get the same value because contingency follows the second and emission the
        // first; this way each pair reaches the window its number stands for.
        configura(emitir, emitir);
        // Cleared each round, so that the message has to come from this button and not from the
        // one before.
        dialogs.service->shown.clear();
        roda(f, rotina);
        // Never cleared in this test: a window opened by any of the five attempts would show here.
        EXPECT_TRUE(janelas.isEmpty());
        EXPECT_TRUE(mensagens().contains("Número e Série já transmitido a SEFAZ, por favor confirme e sequência da NF-e!"))
            << mensagens().join(" | ").toStdString();
    }
}

// The authorisation is a fact at the authority and must be recorded even when the file cannot be
// kept; the operator then needs the path to recover it.
TEST_F(NFCupomNFe, AnXmlThatCannotBeStoredLeavesTheAuthorisationAndNamesTheFile)
{
    TfNFCupom& f = carregado();
    // The path is in an existing folder but nobody wrote the file, so the window reports success
    // and reading the XML fails.
    xml = db->folder() + "/nenhum-procNFe.xml";
    roda(f, &TfNFCupom::sbEmitirNFeClick);
    EXPECT_EQ(campo("NFE_SITUACAO"), "A");
    EXPECT_EQ(xmlGuardados(), 0);
    EXPECT_TRUE(mensagens().contains("Atenção...\rO XML da NF-e não foi guardado: " + xml)) << mensagens().join(" | ").toStdString();
    // "Verificar NF-e" of the receipt (its number kept, not refused as already sent) stores it.
    for (int emitir : {1, 0}) {
        SCOPED_TRACE(emitir);
        configura(emitir, 1);
        // Points back to the file written in SetUp, so the query can now deliver the XML that was
        // missing.
        xml = db->folder() + "/nota-procNFe.xml";
        janelas.clear();
        roda(f, &TfNFCupom::btnLoteProcClick);
        ASSERT_EQ(janelas.size(), 1) << mensagens().join(" | ").toStdString();
        // The two enums have different types, so both branches are converted to int for the
        // conditional expression.
        EXPECT_EQ(janelas[0].processo, emitir ? int(TfProgresso_NFe_NFCe::obVerificarNFe_a)
                                              : int(TfProgresso_NFe_NFCe_Vinco::obVerificarNFe));
        EXPECT_EQ(campo("NFE_SITUACAO"), "A");
        EXPECT_EQ(campo("NUMERO"), "00000001");
    }
    // One for each of the two queries, on top of the 0 left by the emission; the window used makes
    // no difference.
    EXPECT_EQ(xmlGuardados(), 2);
    // The emission took number 1, and the two queries went on with it instead of taking others.
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
}

// Each round starts from the same authorised receipt with its key and changes only the code
// returned, so the table reads as the list of codes the form accepts.
TEST_F(NFCupomNFe, CancellationAndVoidingRecordTheSituationOnlyWhenAccepted)
{
    struct Caso {
        bool cancela;
        int cStat;
        // Expected after the click. "A" is also the starting situation, so in those rows it means
        // that nothing was recorded.
        const char* situacao;
        // Since the stored files are deleted in each round, this is the full count and not an
        // increase.
        int xml;
        bool senhaPedida;
        // Null where the row makes no demand on the message; it does not say that none is shown.
        const char* aviso;
    };
    // ok stays true in every row, so it is the code alone that tells acceptance from refusal.
    // Cancelling accepts 135, 101 and 155, voiding 102 and 563. Only an accepted cancellation
    // stores the XML and asks for the supervisor's password.
    const Caso casos[] = {
        {true, 135, "C", 1, true, nullptr},
        {true, 101, "C", 1, true, nullptr},
        // Registered after its term: cancelled all the same.
        {true, 155, "C", 1, true, nullptr},
        {true, 573, "A", 0, false, "Aviso:\rNF-e não foi cancelada\rProtocolo:135260000000001\rCódigo: 573-Autorizado o uso da NF-e"},
        {true, 0, "A", 0, false, nullptr},
        // The batch was processed, but the event itself was not registered.
        {true, 128, "A", 0, false, "Aviso:\rNF-e não foi cancelada\rProtocolo:135260000000001\rCódigo: 128-Autorizado o uso da NF-e"},
        {false, 102, "N", 0, false, nullptr},
        // The authority already held the voiding of that number.
        {false, 563, "N", 0, false, nullptr},
        {false, 241, "A", 0, false, "Aviso:\rNF-e não foi inutilizada\rProtocolo:135260000000001\rCódigo: 241-Autorizado o uso da NF-e"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.cStat);
        form.reset();
        exec("delete from CUPOMFISCAL");
        { QSqlQuery q(DMServer->ConexaoDBNFe()); q.exec("delete from ARQUIVOSNFE"); }
        TfNFCupom& f = carregado("00000041", "A");
        exec("update CUPOMFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where IDCUPOM = 900", {kChave.left(43)});
        DMClient->SelecionaCupomID(900);
        dialogs.service->shown.clear();
        // With no password queued the supervisor's question is declined, so the sale must still be
        // closed after the cancellation.
        dialogs.service->supervisorPasswords.clear();
        janelas.clear();
        cStat = c.cStat;
        roda(f, c.cancela ? &TfNFCupom::bbCancelarNFeClick : &TfNFCupom::btnInutilizarClick);
        ASSERT_EQ(janelas.size(), 1);
        // The settings are those of SetUp, so both actions go to the NF-e window.
        EXPECT_EQ(janelas[0].processo, c.cancela ? TfProgresso_NFe_NFCe::obCancelaNFe : TfProgresso_NFe_NFCe::obInutilizarNFe);
        if (c.cancela) EXPECT_EQ(janelas[0].chave, kChave);
        EXPECT_EQ(campo("NFE_SITUACAO"), c.situacao);
        EXPECT_EQ(xmlGuardados(), c.xml);
        bool senha = false;
        // Looks for the kind of dialog rather than its text. Asking and being refused counts as
        // asked, which is what this column is about.
        for (const auto& s : dialogs.service->shown) senha = senha || s.kind == "supervisor";
        EXPECT_EQ(senha, c.senhaPedida);  // declined here: the sale stays closed for now
        EXPECT_EQ(campo("VALIDADO"), "S");
        if (c.aviso) EXPECT_TRUE(mensagens().contains(QString::fromUtf8(c.aviso))) << mensagens().join(" | ").toStdString();
        if (QLatin1String(c.situacao) == QLatin1String("C")) {
            // The sale of a cancelled note is reopened later, with the password.
            exec("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N', SENHA_MASTER = ? where ID_EMPRESA = 1",
                 {korva::test::DigestoDeTeste("1234")});
            // The settings changed by SQL count only once they are loaded again; the stored value
            // is a digest, while the queued password is the plain text typed by the operator.
            ConfigGerais::Carrega(1);
            DMClient->SelecionaCupomID(900);
            dialogs.service->shown.clear();
            // Queued just before the click, so the reopening finds it as its first answer.
            dialogs.service->supervisorPasswords.push_back("1234");
            roda(f, &TfNFCupom::sbReabrirCupomClick);
            EXPECT_EQ(campo("VALIDADO"), "N") << mensagens().join(" | ").toStdString();
            // Reopening changes the sale only; the note remains cancelled.
            EXPECT_EQ(campo("NFE_SITUACAO"), "C");
        }
    }
}

// The menu entry has to decide by the loaded receipt, and to save what is pending before it takes
// a number.
TEST_F(NFCupomNFe, TheNumberAdjustmentTakesTheNextNumberOnlyForAReceiptBeingTyped)
{
    sequencia(41);
    // The search row says "E" but the loaded receipt was sent meanwhile: refused.
    TfNFCupom& f = carregado("00000041");
    // Changed in the database only. The reload that follows updates the loaded receipt but not the
    // row of the search list, which keeps the "E" it was opened with.
    exec("update CUPOMFISCAL set NFE_SITUACAO = 'A' where IDCUPOM = 900");
    DMClient->SelecionaCupomID(900);
    RunHandler([&] { f.AjustarnmerodessaNFeSeroprximovalordasequencia1Click(); });
    EXPECT_TRUE(mensagens().contains("Atenção...\r Cupom ja foi enviado a Sefaz, não pode ser alterado!"));
    EXPECT_EQ(campo("NUMERO"), "00000041");
    // Only the 41 recorded at the start: the refusal comes before a number is taken.
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    // Two adjustments of a receipt being typed: two consecutive numbers, both recorded.
    exec("update CUPOMFISCAL set NFE_SITUACAO = 'E' where IDCUPOM = 900");
    DMClient->SelecionaCupomID(900);
    // The second round begins with 42 on the receipt and must give 43, so the entry always moves
    // forward and does not settle on the number already there.
    for (const char* esperado : {"00000042", "00000043"}) {
        RunHandler([&] { f.AjustarnmerodessaNFeSeroprximovalordasequencia1Click(); });
        EXPECT_EQ(campo("NUMERO"), esperado) << mensagens().join(" | ").toStdString();
    }
    EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA in (42, 43)"), 2);
    // A pending edit of the receipt that the database refuses: no number is taken, and the one
    // message is the refusal's.
    exec("create exception E_CUPOM_RECUSADO 'cupom recusado'");
    // The trigger refuses only updates that carry this one text, so the receipt can still be
    // loaded and edited; it is the save that fails.
    exec("create trigger TR_CUPOM_RECUSADO for CUPOMFISCAL before update as begin "
         "if (new.INFORMACOES_ADD_COMPLEMENTARES = 'RECUSADA') then exception E_CUPOM_RECUSADO; end");
    TClientDataSet& c = *DMClient->cdsCupomFiscal;
    // Edited but not posted, as when the operator is still in the field while choosing the menu
    // entry.
    c.Edit();
    c.FieldByName("INFORMACOES_ADD_COMPLEMENTARES").SetAsString("RECUSADA");
    dialogs.service->shown.clear();
    RunHandler([&] { f.AjustarnmerodessaNFeSeroprximovalordasequencia1Click(); });
    // The rows are 41, 42 and 43. A fourth would mean that a number was spent although the receipt
    // could not be saved.
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 3) << mensagens().join(" | ").toStdString();
    // Read straight from the table, because the loaded receipt still has the refused edit on it.
    EXPECT_EQ(value("select NUMERO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(), "00000043");
    // The question, then the refusal.
    EXPECT_EQ(dialogs.service->avisos().size(), 2) << mensagens().join(" | ").toStdString();
}

// A receipt made without a reserved number has no series either: "the next value of the
// sequence" is the next number of the company's main series, and the receipt takes that series
// with it (else the number would count from 1 in a series of its own, sent as series 0).
TEST_F(NFCupomNFe, TheNumberAdjustmentOfAReceiptWithoutASeriesTakesTheMainSeries)
{
    sequencia(41);
    // Not validated, that is, a sale still open; the columns are then set to null, so the receipt
    // truly has no number and no series.
    TfNFCupom& f = carregado("", "E", "N");
    exec("update CUPOMFISCAL set NUMERO = null, SERIE = null where IDCUPOM = 900");
    DMClient->SelecionaCupomID(900);
    RunHandler([&] { f.AjustarnmerodessaNFeSeroprximovalordasequencia1Click(); });
    // 42 shows that the number was counted in series 1, where 41 is recorded; counting in a series
    // of its own would have given 1.
    EXPECT_EQ(campo("NUMERO"), "00000042") << mensagens().join(" | ").toStdString();
    EXPECT_EQ(campo("SERIE"), "1");
    EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = 42 and trim(SERIE) = '1' and ID_EMPRESA = 1"), 1);
    // No row may be left under an empty series, whether null or only blanks; coalesce and trim
    // bring both to the same value.
    EXPECT_EQ(count("SEQUENCIAL_NFE where coalesce(trim(SERIE), '') = ''"), 0);
    // The loaded receipt must show the series as well, or a later save from the form could put the
    // old empty one back.
    EXPECT_EQ(DMClient->cdsCupomFiscal->FieldByName("SERIE").AsString().trimmed(), "1");
}

// The text is replaced, not added to, and only while the receipt is open.
TEST_F(NFCupomNFe, TheCfopExplanationReplacesTheAdditionalInformationOfAnOpenReceipt)
{
    // Works whether or not the code is already in the table: the row is updated if found and
    // inserted if not.
    exec("update or insert into CFOP (ID, DESCRICAO, EXPLICACAO) values ('5.102', 'VENDA', 'VENDA DE MERCADORIA') matching (ID)");
    TfNFCupom& f = carregado("", "E", "N");
    exec("update CUPOMFISCAL set INFORMACOES_ADD_COMPLEMENTARES = 'TEXTO ANTIGO' where IDCUPOM = 900");
    DMClient->SelecionaCupomID(900);
    RunHandler([&] { f.ImportarExplicaodaCFOP1Click(); });
    // Nothing of the earlier text is left, which an import that appended would fail.
    EXPECT_EQ(campo("INFORMACOES_ADD_COMPLEMENTARES"), "VENDA DE MERCADORIA") << mensagens().join(" | ").toStdString();
    // A closed receipt is left as it is.
    exec("update CUPOMFISCAL set VALIDADO = 'S', INFORMACOES_ADD_COMPLEMENTARES = 'FECHADO' where IDCUPOM = 900");
    totalizaCupons({900});
    DMClient->SelecionaCupomID(900);
    RunHandler([&] { f.ImportarExplicaodaCFOP1Click(); });
    // The text differs from both earlier ones, so an import that wrote in spite of the message
    // would be seen.
    EXPECT_EQ(campo("INFORMACOES_ADD_COMPLEMENTARES"), "FECHADO");
    EXPECT_TRUE(mensagens().contains("Atenção...\rCupom válidado, não pode ser alterado."));
}


// Another station sends the note (or closes the receipt) after this one loaded it: the number is
// not changed and the typed additional information stays; nothing is written.
TEST_F(NFCupomNFe, TheNumberAndTheCfopExplanationLeaveAReceiptChangedAtAnotherStation)
{
    // The provider's own text is used, so the test follows it if the wording changes; only the
    // heading is fixed here.
    const QString alterado = QStringLiteral("Atenção...\n") + TDataSetProvider::TextoRegistroAlterado();
    // A connection of its own, so its updates reach the database as those of another computer
    // would, without the form knowing.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_nfe");
    // The assertion inside ends only this lambda: a failed statement marks the test as failed, but
    // the lines after the call still run.
    auto naOutra = [&](const char* sql) {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
    };
    sequencia(41);
    TfNFCupom& f = carregado("00000041");
    // Sent and authorised while the question is up.
    dialogs.service->onQuestion = [&](const QString&) { naOutra("update CUPOMFISCAL set NFE_SITUACAO = 'A' where IDCUPOM = 900"); };
    RunHandler([&] { f.AjustarnmerodessaNFeSeroprximovalordasequencia1Click(); });
    // Taken away at once: the hook would otherwise repeat the update at any later question and
    // disturb the second half.
    dialogs.service->onQuestion = nullptr;
    // The form had passed its own check with "E" and learns of the change only when it writes, so
    // the write itself must notice that the row is no longer the one loaded.
    EXPECT_EQ(value("select NUMERO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(), "00000041");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    EXPECT_TRUE(mensagens().contains(alterado)) << mensagens().join(" | ").toStdString();

    exec("update or insert into CFOP (ID, DESCRICAO, EXPLICACAO) values ('5.102', 'VENDA', 'VENDA DE MERCADORIA') matching (ID)");
    // Back to an open receipt not yet sent, and loaded in that state; the other station closes it
    // only after this load.
    exec("update CUPOMFISCAL set VALIDADO = 'N', NFE_SITUACAO = 'E' where IDCUPOM = 900");
    DMClient->SelecionaCupomID(900);
    dialogs.service->shown.clear();
    naOutra("update CUPOMFISCAL set VALIDADO = 'S', INFORMACOES_ADD_COMPLEMENTARES = 'DIGITADO NA OUTRA' where IDCUPOM = 900");
    totalizaCupons({900});
    RunHandler([&] { f.ImportarExplicaodaCFOP1Click(); });
    // The other station's text survives, and the message tells the operator that the receipt has
    // changed.
    EXPECT_EQ(value("select INFORMACOES_ADD_COMPLEMENTARES from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(),
              "DIGITADO NA OUTRA");
    EXPECT_TRUE(mensagens().contains(alterado)) << mensagens().join(" | ").toStdString();
}

// Another station sends the note, or numbers it, after this one loaded the receipt without a
// number: the emission takes no number from the sequence, leaves the receipt's and opens no window.
TEST_F(NFCupomNFe, TheEmissionTakesNoNumberForAReceiptSentOrNumberedAtAnotherStation)
{
    const QString alterado = QStringLiteral("Atenção...\n") + TDataSetProvider::TextoRegistroAlterado();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_emissao");
    struct Caso {
        int emitir;           // 1: the NF-e window, 0: the integrator
        const char* naOutra;  // what the other station did to the loaded receipt
    };
    // The second row leaves the situation at "E": a number given elsewhere is enough to stop the
    // emission, even when the note was not sent. The third repeats the first through the
    // integrator.
    const Caso casos[] = {
        {1, "update CUPOMFISCAL set NUMERO = '00000050', SERIE = '1', NFE_SITUACAO = 'A' where IDCUPOM = 900"},
        {1, "update CUPOMFISCAL set NUMERO = '00000050', SERIE = '1' where IDCUPOM = 900"},
        {0, "update CUPOMFISCAL set NUMERO = '00000050', SERIE = '1', NFE_SITUACAO = 'A' where IDCUPOM = 900"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.naOutra);
        SCOPED_TRACE(c.emitir);
        form.reset();
        exec("delete from CUPOMFISCAL");
        exec("delete from SEQUENCIAL_NFE");
        // The next number here would be 42, far from the other station's 50, so a wrong write
        // could not be taken for the right value.
        sequencia(41);
        TfNFCupom& f = carregado();
        configura(c.emitir, c.emitir);
        QSqlQuery q(outra);
        // Must come after the receipt was loaded, so that the form still believes it has no
        // number.
        ASSERT_TRUE(q.exec(QString::fromLatin1(c.naOutra))) << q.lastError().text().toStdString();
        janelas.clear();
        dialogs.service->shown.clear();
        roda(f, &TfNFCupom::sbEmitirNFeClick);
        EXPECT_TRUE(janelas.isEmpty());
        // The 41 recorded above and nothing more: no number was taken, or none was left behind.
        EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
        EXPECT_EQ(value("select NUMERO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(), "00000050");
        EXPECT_TRUE(mensagens().contains(alterado)) << mensagens().join(" | ").toStdString();
    }
}

// A change typed on the receipt is still pending when the emission starts, and another station
// has changed the receipt meanwhile: the typed change is not written over it and no number is taken.
TEST_F(NFCupomNFe, APendingEditOverAReceiptChangedAtAnotherStationTakesNoNumber)
{
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_cupom_pendente");
    exec("delete from SEQUENCIAL_NFE");
    sequencia(41);
    TfNFCupom& f = carregado();
    configura(1, 1);
    TClientDataSet& c = *DMClient->cdsCupomFiscal;
    // Loading may leave the receipt in browse or already being edited; Edit is called only in the
    // first case.
    if (c.State() == TDataSetState::dsBrowse) c.Edit();
    c.FieldByName("INFORMACOES_ADD_COMPLEMENTARES").SetAsString("DIGITADO AQUI");
    QSqlQuery q(outra);
    // A different column from the one typed here, so the conflict is on the receipt as a whole and
    // not on one field.
    ASSERT_TRUE(q.exec("update CUPOMFISCAL set TOTAL_FRETE = 9, TOTALLIQUIDO = TOTALLIQUIDO + 9 where IDCUPOM = 900")) << q.lastError().text().toStdString();
    janelas.clear();
    dialogs.service->shown.clear();
    roda(f, &TfNFCupom::sbEmitirNFeClick);
    EXPECT_TRUE(janelas.isEmpty());
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    EXPECT_TRUE(value("select NUMERO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed().isEmpty());
    // Searched for in the joined messages because only this part of the text matters here, not the
    // heading around it.
    EXPECT_TRUE(mensagens().join(" | ").contains(TDataSetProvider::TextoRegistroAlterado())) << mensagens().join(" | ").toStdString();
}

// The actions that do not issue a note: each must reach its window with the right key and leave
// the receipt as it was.
TEST_F(NFCupomNFe, PreviewQueryDanfeAndTxtGoToTheirWindows)
{
    struct Caso {
        Rota rota;
        // Whether the abort button is left enabled; checked on the NF-e window only.
        bool abortar;
    };
    using P = TfProgresso_NFe_NFCe;
    using V = TfProgresso_NFe_NFCe_Vinco;
    // Preview follows the second setting and the query the first, which is why each appears with
    // the settings crossed. Printing the DANFE and writing the TXT open the NF-e window even under
    // 0/0. Preview and TXT are the two that switch the abort button off.
    const Caso casos[] = {
        {{0, 1, &TfNFCupom::btnPreVisualizarClick, "NFe", P::obPreVisualizarDANFE}, false},
        {{1, 0, &TfNFCupom::btnPreVisualizarClick, "Vinco", V::obPreVisualizar_v}, true},
        {{1, 0, &TfNFCupom::btnLoteProcClick, "NFe", P::obVerificarNFe_a}, true},
        {{0, 1, &TfNFCupom::btnLoteProcClick, "Vinco", V::obVerificarNFe}, true},
        {{0, 0, &TfNFCupom::bbReimprimirDANFEClick, "NFe", P::obImprimirDANFE}, true},
        {{0, 0, &TfNFCupom::GerarArquivoTXTNFe, "NFe", P::obArquivoTxt}, false},
    };
    TfNFCupom& f = carregado("00000041");
    exec("update CUPOMFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where IDCUPOM = 900", {kChave.left(43)});
    DMClient->SelecionaCupomID(900);
    // With a failing window nothing is recorded, so the same receipt can serve all six routes.
    ok = false;
    for (const Caso& c : casos) {
        const Rota& r = c.rota;
        SCOPED_TRACE(testing::Message() << r.emitir << "/" << r.predanfe << " " << r.janela << " " << r.processo);
        ASSERT_TRUE(percorre(f, r));
        if (janelas[0].tipo == "NFe") {
            EXPECT_EQ(janelas[0].abortar, c.abortar);
            // A preview is not the note, so it goes without a key even though the receipt has one;
            // the others send all 44 digits. The TXT route is left out of this check.
            if (r.processo != P::obArquivoTxt) EXPECT_EQ(janelas[0].chave, r.processo == P::obPreVisualizarDANFE ? "" : kChave);
            EXPECT_FALSE(janelas[0].usarVinco);
        }
    }
    EXPECT_EQ(campo("NFE_SITUACAO"), "E");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);  // every route kept the receipt's number
}

TEST_F(NFCupomNFe, TheTxtRecordsItsFileAndNumberAndGivesBackANumberItCouldNotUse)
{
    // The checks before the question, in their order.
    TfNFCupom& f = abre();
    // The form has just been opened and still shows the search page, so the action stops at its
    // first check.
    RunHandler([&] { f.ac_GerarNFeExecute(); });
    EXPECT_TRUE(mensagens().contains("Atenção...\rÉ necessário ir para aba de Cadastro de Venda de Cliente."))
        << mensagens().join(" | ").toStdString();
    form.reset();
    dialogs.service->shown.clear();
    TfNFCupom& aberto = carregado("", "E", "N");
    // Past the first check now, so the receipt that is not validated is what stops it.
    aberto.MostraPaginaCadastro();
    RunHandler([&] { aberto.ac_GerarNFeExecute(); });
    EXPECT_TRUE(mensagens().contains("Atenção...\rVenda deve ser validada para Gerar a NF-e.")) << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(janelas.isEmpty());

    // A window that fails gives back the number it took; a later one takes it again.
    exec("update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = 900");
    totalizaCupons({900});
    // The form stays open from the checks above, so the receipt must be loaded again to be seen as
    // validated.
    DMClient->SelecionaCupomID(900);
    sequencia(41);
    ok = false;
    roda(aberto, &TfNFCupom::ac_GerarNFeExecute);
    ASSERT_EQ(janelas.size(), 1) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(janelas[0].numero, "00000042");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    // The number was put on the receipt for the attempt and has to come off again together with
    // its row in the sequence.
    EXPECT_EQ(campo("NUMERO"), "");
    // Success: the receipt gets the number, the key and "I"; the TXT is stored.
    ok = true;
    // Compared as a difference, so files already stored do not matter.
    const int antes = arquivosGuardados();
    roda(aberto, &TfNFCupom::ac_GerarNFeExecute);
    ASSERT_EQ(janelas.size(), 2);
    // 42 once more, which is possible only because the failed attempt gave it back.
    EXPECT_EQ(janelas[1].numero, "00000042");
    EXPECT_EQ(campo("NUMERO"), "00000042");
    EXPECT_EQ(campo("NFE_SITUACAO"), "I");
    EXPECT_EQ(campo("CHAVE_ACESSO"), kChave.left(43));
    EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = 42"), 1);
    EXPECT_EQ(arquivosGuardados(), antes + 1) << mensagens().join(" | ").toStdString();
    // A kept number is not recorded twice.
    roda(aberto, &TfNFCupom::ac_GerarNFeExecute);
    // The third run finds number 42 on the receipt and keeps it, so the sequence must not receive
    // a second row for it.
    EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = 42"), 1);
}

// The three routes name the same instalments in different ways, and only the normal emission hands
// over the payments.
TEST_F(NFCupomNFe, TheNFeWindowGetsTheInstalmentsAndPayments)
{
    // Payment form 1 is turned into one that sells in instalments, so the receipt is treated as a
    // credit sale.
    exec("update FORMAPAGAMENTO set GERACREDIARIO = 'S', TIPOAVISTA = 'N' where ID = 1 and ID_EMPRESA = 1");
    // Three instalments of 30, 0 and 30. The second is worth nothing and must not reach the
    // window, which is why documents 001 and 003 are expected without 002.
    for (int p = 1; p <= 3; ++p)
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, GEROUBOLETO) "
             "values (?, 1, 300, 1, 0, 1, 'C', 900, ?, 3, ?, ?, ?, 'N')",
             {700 + p, p, kHoje, kHoje.addMonths(p), p == 2 ? 0 : 30});
    // Number 900 of another client, of another company and of a buffet order: not the receipt's.
    for (const auto& [id, empresa, cliente, origem] : {std::tuple{711, 1, 301, "C"}, std::tuple{712, 2, 300, "C"}, std::tuple{713, 1, 300, "P"}})
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, GEROUBOLETO) "
             "values (?, ?, ?, 1, 0, 1, ?, 900, 4, 4, ?, ?, 30, 'N')",
             {id, empresa, cliente, QString::fromLatin1(origem), kHoje, kHoje.addMonths(4)});
    // The card's payment type, used by the payment line below.
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO) values (61, 'CARTAO', 3, 1) "
         "matching (ID)");
    // Two payment lines: the card paid 30,00 of the 90,00, and the instalments' 60,00 were left
    // by the crediário line the opening writes for them.
    exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (81, 900, 1, 61, 30)");
    TfNFCupom& f = carregado("00000041");
    // The window fails so that the three routes can run on the same receipt one after the other.
    ok = false;
    // EmitirNFe names the instalments by their number alone, contingency puts the note's number in
    // front (00000041-001), and the query the receipt's id filled with zeros to eight digits
    // (00000900-001).
    const struct {
        void (TfNFCupom::*rotina)();
        QStringList documentos;
        int pagamentos;
    } casos[] = {
        {&TfNFCupom::EmitirNFe, {"001", "003"}, 2},
        {&TfNFCupom::EmitirNFeContingencia, {"00000041-001", "00000041-003"}, 0},
        {&TfNFCupom::VerificarNFe, {"00000900-001", "00000900-003"}, 0},
    };
    for (const auto& c : casos) {
        janelas.clear();
        roda(f, c.rotina);
        ASSERT_EQ(janelas.size(), 1) << mensagens().join(" | ").toStdString();
        EXPECT_EQ(janelas[0].cobranca, c.documentos);
        EXPECT_EQ(janelas[0].pagamentos, c.pagamentos);
    }
}

// A query that finds the note authorised must finish what the emission left open, here the
// document number of the receivable.
TEST_F(NFCupomNFe, TheQueryThroughTheIntegratorNumbersTheReceivables)
{
    exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, GEROUBOLETO) "
         "values (701, 1, 300, 1, 0, 1, 'C', 900, 1, 1, ?, ?, 90, 'N')",
         {kHoje, kHoje.addMonths(1)});
    // Situation "L" with a number: sent, but with the result still unknown, so the query is the
    // step that turns it into "A".
    TfNFCupom& f = carregado("00000041", "L");
    configura(0, 0);
    roda(f, &TfNFCupom::btnLoteProcClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(campo("NFE_SITUACAO"), "A");
    // The receivable was inserted without a document number; it is found through the receipt's id
    // 900 in NUM_NOTA and gets the note's number.
    EXPECT_EQ(value("select NUM_DOCUMENTO from LANCAMENTO_A_RECEBER where ID = 701").toString().trimmed(), "00000041");
    // A query must go on with the number the note was sent with, so the operator is not asked
    // whether to keep it.
    EXPECT_FALSE(mensagens().contains("Nota já com nº \"00000041\" NF-e informado.\rSelecione \"SIM\" para continuar com o "
                                      "mesmo numero."));
}

// Here cancelling and reopening happen in one click, unlike the table of codes, where the password
// is first declined.
TEST_F(NFCupomNFe, AnAcceptedCancellationReopensTheSaleWithTheSupervisorPassword)
{
    TfNFCupom& f = carregado("00000041", "A");
    exec("update CUPOMFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where IDCUPOM = 900", {kChave.left(43)});
    exec("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N', SENHA_MASTER = ? where ID_EMPRESA = 1",
         {korva::test::DigestoDeTeste("1234")});
    ConfigGerais::Carrega(1);
    DMClient->SelecionaCupomID(900);
    // Must be queued before the click, because the question comes up inside the cancellation
    // itself.
    dialogs.service->supervisorPasswords.push_back("1234");
    cStat = 135;
    roda(f, &TfNFCupom::bbCancelarNFeClick);
    EXPECT_EQ(campo("NFE_SITUACAO"), "C");
    EXPECT_EQ(xmlGuardados(), 1);
    // The sale is open again, while the note keeps its "C".
    EXPECT_EQ(campo("VALIDADO"), "N") << mensagens().join(" | ").toStdString();
}

// Follows the letters of one receipt from the empty list to printing; each part relies on the
// letters left by the one before, so the order of the steps matters.
TEST_F(NFCupomNFe, CorrectionLettersAreNumberedSentAndThenKept)
{
    TfNFCupom& f = carregado("00000041", "A");
    exec("update CUPOMFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where IDCUPOM = 900", {kChave.left(43)});
    DMClient->SelecionaCupomID(900);
    // Loads the letters of this receipt into cdsCupomFiscalCCE; it has to run again after the
    // receipt is reloaded.
    f.CarregarCartasCorrecao();
    // Without letters "Alterar", "Excluir" and "Enviar CC-e" only say so.
    for (auto [rotina, texto] : {std::pair{&TfNFCupom::btnAlterarCCeClick, "Não existe nenhum registro para ser alterado!"},
                                 std::pair{&TfNFCupom::btnExcluirCCeClick, "Não existe nenhum registro para ser excluido!"},
                                 std::pair{&TfNFCupom::ebEnviarCCeClick, "Não existe nenhum registro para ser enviado para o Sefaz!"}}) {
        roda(f, rotina);
        EXPECT_TRUE(mensagens().contains(QString::fromUtf8(texto))) << texto;
    }
    EXPECT_TRUE(janelas.isEmpty());
    // A text longer than the field is refused and kept for the operator to shorten.
    roda(f, &TfNFCupom::BtnInserirCCeClick);
    // One character over the limit of 500, the smallest text that must be refused.
    f.edtCCe->setPlainText(QString(501, 'X'));
    roda(f, &TfNFCupom::sbSalvarCCeClick);
    EXPECT_TRUE(mensagens().contains("Atenção...\rO texto da correção pode ter no máximo 500 caracteres (digitados: 501)."));
    // The save button still enabled shows that the form is still in the middle of the letter, with
    // the typed text in place.
    EXPECT_TRUE(f.sbSalvarCCe->isEnabled());
    EXPECT_EQ(f.edtCCe->toPlainText().size(), 501);
    // Ends the refused letter before the next one is begun; nothing of it may reach the table.
    roda(f, &TfNFCupom::sbCancelarCCeClick);
    EXPECT_EQ(count("CUPOMFISCAL_CCE where IDCUPOM = 900"), 0);
    // The first letter is 1, the next 2.
    for (const char* texto : {"ONDE SE LE CFOP 5.102 LEIA-SE 5.405", "PESO BRUTO 12,5 KG"}) {
        // The letter is opened for typing by the insert button; the text can be set only after
        // that, since the field is read-only until then.
        roda(f, &TfNFCupom::BtnInserirCCeClick);
        EXPECT_TRUE(f.sbSalvarCCe->isEnabled());
        EXPECT_FALSE(f.edtCCe->isReadOnly());
        f.edtCCe->setPlainText(QString::fromLatin1(texto));
        roda(f, &TfNFCupom::sbSalvarCCeClick);
    }
    EXPECT_EQ(value("select CARTA_CORRECAO from CUPOMFISCAL_CCE where IDCUPOM = 900 and NUMERO = 1").toString(),
              "ONDE SE LE CFOP 5.102 LEIA-SE 5.405")
        << mensagens().join(" | ").toStdString();
    EXPECT_EQ(value("select CARTA_CORRECAO from CUPOMFISCAL_CCE where IDCUPOM = 900 and NUMERO = 2").toString(), "PESO BRUTO 12,5 KG");
    EXPECT_TRUE(f.bbVisualizarCCe->isEnabled());

    // Letter 2 sent through the NF-e window: marked with its protocol and answer.
    configura(1, 1);
    // The letter sent is the one the cursor stands on, so it is chosen here on purpose: letter 2
    // goes first, and letter 1 stays unsent for the deletion later on.
    ASSERT_TRUE(cupomCartas().Locate("NUMERO", 2));
    cStat = 135;
    roda(f, &TfNFCupom::ebEnviarCCeClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].processo, TfProgresso_NFe_NFCe::obCartaCorrecaoNFe);
    EXPECT_EQ(janelas[0].chave, kChave);
    // The correction travels in the window's justification field, and the letter's number as its
    // id.
    EXPECT_EQ(janelas[0].justificativa, "PESO BRUTO 12,5 KG");
    EXPECT_EQ(janelas[0].carta, "2");
    EXPECT_EQ(value("select PROTOCOLO from CUPOMFISCAL_CCE where IDCUPOM = 900 and NUMERO = 2").toString().trimmed(),
              "135260000000001");
    EXPECT_EQ(value("select RESPOSTA_SEFAZ from CUPOMFISCAL_CCE where IDCUPOM = 900 and NUMERO = 2").toString().trimmed(),
              "Autorizado o uso da NF-e");
    // A sent letter is neither altered nor deleted.
    ASSERT_TRUE(cupomCartas().Locate("NUMERO", 2));
    for (auto rotina : {&TfNFCupom::btnAlterarCCeClick, &TfNFCupom::btnExcluirCCeClick}) {
        dialogs.service->shown.clear();
        roda(f, rotina);
        EXPECT_TRUE(mensagens().contains(
            "Atenção...\rEssa Carta de Correção já foi enviada a Sefaz, não pode ser alterada nem excluída."));
        // The refusal comes before editing begins, so there is nothing to save.
        EXPECT_FALSE(f.sbSalvarCCe->isEnabled());
    }
    EXPECT_EQ(count("CUPOMFISCAL_CCE where IDCUPOM = 900"), 2);
    // A letter the window reports registered without a protocol is sent all the same: it is
    // not sent again under its number, nor altered or deleted.
    roda(f, &TfNFCupom::BtnInserirCCeClick);
    f.edtCCe->setPlainText("ONDE SE LE VOLUMES 2 LEIA-SE 3");
    roda(f, &TfNFCupom::sbSalvarCCeClick);
    ASSERT_TRUE(cupomCartas().Locate("NUMERO", 3));
    // The window still reports code 135 but now with an empty protocol, so the date of sending is
    // the only mark left to tell that the letter went.
    protocolo.clear();
    janelas.clear();
    roda(f, &TfNFCupom::ebEnviarCCeClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_FALSE(value("select DATA_ENVIO from CUPOMFISCAL_CCE where IDCUPOM = 900 and NUMERO = 3").isNull());
    ASSERT_TRUE(cupomCartas().Locate("NUMERO", 3));
    dialogs.service->shown.clear();
    roda(f, &TfNFCupom::btnExcluirCCeClick);
    EXPECT_TRUE(mensagens().contains("Atenção...\rEssa Carta de Correção já foi enviada a Sefaz, não pode ser alterada nem excluída."));
    // All three are still there: the delete button stopped at the letter without a protocol too.
    EXPECT_EQ(count("CUPOMFISCAL_CCE where IDCUPOM = 900"), 3);
    // Restored for the steps that follow, as the fixture's members keep their value until the test
    // ends.
    protocolo = "135260000000001";
    // An unsent letter is deleted; numbering goes on from the highest letter.
    ASSERT_TRUE(cupomCartas().Locate("NUMERO", 1));
    roda(f, &TfNFCupom::btnExcluirCCeClick);
    EXPECT_EQ(count("CUPOMFISCAL_CCE where IDCUPOM = 900"), 2);
    roda(f, &TfNFCupom::BtnInserirCCeClick);
    // Letters 2 and 3 are left, so the next is 3 + 1 = 4. Counting the rows would give 3, a number
    // already used.
    EXPECT_EQ(cupomCartas().FieldByName("NUMERO").AsInteger(), 4);
    roda(f, &TfNFCupom::sbCancelarCCeClick);

    // Through the integrator a CF-e SAT sends CHAVE_ACESSO alone, as stored.
    exec("update CUPOMFISCAL set CHAVE_ACESSO = ? where IDCUPOM = 900", {kChave});
    DMClient->SelecionaCupomID(900);
    f.CarregarCartasCorrecao();
    f.bSAT = true;
    // Both settings at 0 take the letter to the Vinco window, where the SAT flag must go along
    // with the key.
    configura(0, 0);
    janelas.clear();
    roda(f, &TfNFCupom::ebEnviarCCeClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].tipo, "Vinco");
    EXPECT_EQ(janelas[0].processo, TfProgresso_NFe_NFCe_Vinco::obCartaCorrecaoNFe_v);
    EXPECT_EQ(janelas[0].chave, kChave);
    EXPECT_TRUE(janelas[0].sat);
    // The letter is printed by the NF-e window.
    janelas.clear();
    // The settings are still 0/0, so printing does not follow them.
    roda(f, &TfNFCupom::spbVisualizarCCEClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].processo, TfProgresso_NFe_NFCe::obImprimirCCe);
    EXPECT_EQ(janelas[0].botaoDanfe, "Visualizar CCe");
}

// A letter the database refuses is kept as typed and the refusal told in Portuguese.
TEST_F(NFCupomNFe, ALetterTheDatabaseRefusesIsToldInPortuguese)
{
    TfNFCupom& f = carregado("00000041", "A");
    DMClient->SelecionaCupomID(900);
    f.CarregarCartasCorrecao();
    // The helper's statement makes the table refuse the letter as too long, although the text is
    // well within the form's own limit; the refusal therefore comes from the database.
    exec(korva::test::TextoLongoNaTabela("CUPOMFISCAL_CCE"));
    roda(f, &TfNFCupom::BtnInserirCCeClick);
    f.edtCCe->setPlainText(QStringLiteral("PESO BRUTO 12,5 KG"));
    roda(f, &TfNFCupom::sbSalvarCCeClick);
    EXPECT_EQ(count("CUPOMFISCAL_CCE where IDCUPOM = 900"), 0);
    // The typed text stays in the field, so the operator does not lose it with the failed save.
    EXPECT_EQ(f.edtCCe->toPlainText(), "PESO BRUTO 12,5 KG");
    const QString ditos = mensagens().join(" | ");
    EXPECT_TRUE(ditos.contains(QString::fromUtf8(korva::test::kAvisoTextoLongo))) << ditos.toStdString();
    // Neither the engine's own wording nor the library's English abort message may reach the
    // operator.
    EXPECT_FALSE(korva::test::TextoDoMotor(ditos)) << ditos.toStdString();
    EXPECT_FALSE(ditos.contains("Operation aborted")) << ditos.toStdString();
}

TEST_F(NFCupomNFe, TheFiscalWindowsOpenByClassName)
{
    QString tipo;
    int abertas = 0;
    FormFactory::RegisterForm("TfrmImportaXMLNfe", [](QWidget* o) {
        auto* d = new QDialog(o);
        d->setProperty("sTipoNota", QString());
        return d;
    });
    FormFactory::RegisterForm("TfrmGerarTXTVariasNotas", [](QWidget* o) { return new QDialog(o); });
    // Kept to be put back at the end: the replacement holds references to locals of this test and
    // must not outlive them.
    auto anterior = dialogs.service->onShowModal;
    dialogs.service->onShowModal = [&](QDialog* d) {
        ++abertas;
        tipo = d->property("sTipoNota").toString();
        return 1;
    };
    TfNFCupom& f = carregado();
    RunHandler([&] { f.ImportarXMLNFe1Click(); });
    // Tells the import window which kind of document called it; the form has to set it before
    // showing the window.
    EXPECT_EQ(tipo, "C");
    RunHandler([&] { f.GerartextoNFeVriasNotas1Click(); });
    EXPECT_EQ(abertas, 2);
    FormFactory::UnregisterForm("TfrmImportaXMLNfe");
    FormFactory::UnregisterForm("TfrmGerarTXTVariasNotas");
    dialogs.service->onShowModal = anterior;
}

// The receipt's fiscal buttons, menu entries, page and keys run the fiscal folder's actions by name,
// each its own (stand-ins note them here); the correction letters' panel is built by the fiscal
// folder's action on the page of the totals; a name nobody registered only says so.
TEST_F(NFCupomNFe, EachFiscalButtonMenuAndKeyRunsItsOwnFiscalAction)
{
    namespace af = AcoesFiscaisCupom;
    // The real actions come back for the tests after this one.
    struct Restaura {
        // Done in a destructor so that it also happens when a failed ASSERT leaves the test early.
        ~Restaura() { RegistraAcoesFiscaisCupom(); }
    } restaura;
    TfNFCupom& f = carregado("", "E", "N");
    ASSERT_NE(f.gbCartaCorrecao, nullptr);
    // The panel must be inside the totals page, not merely exist, or it would show up elsewhere on
    // the form.
    EXPECT_TRUE(f.tshTotais->isAncestorOf(f.gbCartaCorrecao));
    EXPECT_TRUE(f.tshTotais->isAncestorOf(f.ebEnviarCCe));

    // Each entry is the action's name and the widget it was given, so a test of the last entry
    // tells both that the right action ran and that it ran for this form.
    QList<QPair<QString, QWidget*>> rodadas;
    for (const QString& nome :
         {af::kEmitirNFCe, af::kEmitirNFe, af::kEmitirContingencia, af::kPreVisualizar, af::kVerificar, af::kVisualizarDANFE,
          af::kCancelar, af::kInutilizar, af::kGerarTXT, af::kGerarTextoVariasNotas, af::kImportarXML, af::kAjustarNumero,
          af::kImportarExplicacaoCFOP, af::kCarregarCartasCorrecao, af::kInserirCCe, af::kAlterarCCe, af::kExcluirCCe,
          af::kSalvarCCe, af::kCancelarCCe, af::kEnviarCCe, af::kVisualizarCCe})
        af::Registra(nome, [&rodadas, nome](QWidget& w) { rodadas.append({nome, &w}); });
    // A disabled button ignores click(), and many of these are disabled for an open receipt; what
    // is tested is the connection, so the button is enabled by force.
    const auto clica = [](QAbstractButton* b) {
        b->setEnabled(true);
        b->click();
    };
    // Finds the entry by its caption, as the operator would. A caption that is not in the menu
    // fails here by name, instead of only as a missing action afterwards.
    const auto exportar = [&f](const char* legenda) {
        for (QAction* a : f.PopupMenuExportar->actions())
            if (a->text() == QString::fromUtf8(legenda)) return a->trigger();
        ADD_FAILURE() << legenda;
    };
    // The expected name and the gesture that must run it. ac_GerarNFeExecute appears twice, once
    // from the action itself and once from the export menu, so 22 gestures cover the 21 registered
    // names. The last has no button: turning to the totals page is what loads the letters.
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"sbEmitirNFCeClick", [&] { clica(f.sbEmitirNFCe); }},
        {"sbEmitirNFeClick", [&] { clica(f.sbEmitirNFe); }},
        {"btnEmitirNFeContigenciaClick", [&] { clica(f.bbEmitirContingencia); }},
        {"btnPreVisualizarClick", [&] { clica(f.bbPreVisualizarNFe); }},
        {"btnLoteProcClick", [&] { clica(f.bbVerificarNFe); }},
        {"bbReimprimirDANFEClick", [&] { clica(f.bbReimprimirDANFE); }},
        {"bbCancelarNFeClick", [&] { clica(f.bbCancelarNFe); }},
        {"btnInutilizarClick", [&] { clica(f.bbInutilizarNFe); }},
        {"BtnInserirCCeClick", [&] { clica(f.BtnInserirCCe); }},
        {"btnAlterarCCeClick", [&] { clica(f.btnAlterarCCe); }},
        {"btnExcluirCCeClick", [&] { clica(f.btnExcluirCCe); }},
        {"sbSalvarCCeClick", [&] { clica(f.sbSalvarCCe); }},
        {"sbCancelarCCeClick", [&] { clica(f.sbCancelarCCe); }},
        {"ebEnviarCCeClick", [&] { clica(f.ebEnviarCCe); }},
        {"spbVisualizarCCEClick", [&] { clica(f.bbVisualizarCCe); }},
        {"ac_GerarNFeExecute", [&] { f.ac_GerarNFe->trigger(); }},
        {"ac_GerarNFeExecute", [&] { exportar("Gerar NF-e em texto Integração"); }},
        {"GerartextoNFeVriasNotas1Click", [&] { exportar("Gerar NF-e em texto Várias Notas"); }},
        {"ImportarXMLNFe1Click", [&] { exportar("Importar XML/TXT NF-e"); }},
        {"AjustarnmerodessaNFeSeroprximovalordasequencia1Click", [&] { f.PopupSeqNFE->actions().value(0)->trigger(); }},
        {"ImportarExplicaodaCFOP1Click", [&] { f.PopupMenuExplicacao->actions().value(0)->trigger(); }},
        {"CarregarCartasCorrecao", [&] { f.PaginaExtra->setCurrentWidget(f.tshTotais); }},
    };
    for (const auto& [nome, gesto] : casos) {
        rodadas.clear();
        gesto();
        // Exactly one: none would mean a button that is not connected, two a button connected
        // twice.
        ASSERT_EQ(rodadas.size(), 1) << nome;
        EXPECT_EQ(rodadas[0].first.toStdString(), nome);
        EXPECT_EQ(rodadas[0].second, &f) << nome;
    }
    // F8 and F10 while the receipt is being edited.
    f.bbLocalizar->click();
    lista().Locate("IDCUPOM", 900);
    f.ac_alterar->trigger();
    // The keys are tried during an edit, so the state is made certain before they are pressed.
    ASSERT_EQ(cupom().State(), TDataSetState::dsEdit) << mensagens().join(" | ").toStdString();
    for (const auto& [tecla, nome] : {std::pair{Qt::Key_F8, "sbEmitirNFCeClick"}, std::pair{Qt::Key_F10, "sbEmitirNFeClick"}}) {
        rodadas.clear();
        f.FormKeyDown(tecla);
        ASSERT_EQ(rodadas.size(), 1) << nome;
        EXPECT_EQ(rodadas[0].first.toStdString(), nome);
    }
    // Drops the edit that was opened only for the keys, so nothing is pending on the receipt when
    // the test ends.
    cupom().Cancel();

    // No action has this name; the call must answer false and show the message with the name in
    // it, rather than fail in silence.
    EXPECT_FALSE(af::Executa(QStringLiteral("EmitirNFSe"), f));
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Atenção...\nO módulo \"EmitirNFSe\" ainda não está disponível nesta versão do sistema."));
}

}  // namespace
