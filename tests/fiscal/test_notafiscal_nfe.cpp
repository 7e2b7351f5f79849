// The invoice form's NF-e actions with scripted processing windows: which window each button
// opens, the number step, what the form records of the window's result (note, sequence,
// stored XML), cancellation and voiding, correction letters, preview, verification and the
// TXT for integration.
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "data/ConfiguracoesGerais.h"
#include "data/TomaRegistro.h"
#include "platform/DataSetProvider.h"
#include "fiscal/NotaFiscalItemGravacao.h"
#include "fiscal/NotaFiscalNFe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "platform/Process.h"
#include "platform/Screenshot.h"
#include "data/ConexaoRemota.h"
#include "tests/support/IntegradorFiscalRoteirizado.h"
#include <QTemporaryDir>
#include "tests/fiscal/NotaFiscalFixture.h"
#include "tests/support/DigestoDeTeste.h"

using namespace nota_teste;

namespace nota_nfe_teste {

using P = TfProgresso_NFe_NFCe;
using V = TfProgresso_NFe_NFCe_Vinco;

// CHAVE_ACESSO holds the first 43 digits and DIGITO_CHAVE_ACESSO the last one, so the tests write
// kChave.left(43) together with '7' and expect the two joined again wherever a window is given the
// key.
const QString kChave = QStringLiteral("35260311222333000150550010000000421000000427");  // 44 digits
// Stored as a digest in SENHA_MASTER by SetUp, but handed over in plain form through
// supervisorPasswords when the reopening after a cancellation asks for it.
const QString kSenha = QStringLiteral("chefe");

// What a scripted window saw.
struct Janela {
    // The defaults mean "not recorded". A Vinco window fills just the kind, process, emission
    // type, operation, key and letter, so a check of the number, totals or payments is meaningful
    // only when the fiscal-pack window opened.
    QString tipo;  // "NFe" or "Vinco"
    int processo = -1;
    int tipoEmissao = -1;
    int tipoOperacao = -1;
    bool usarVinco = false;
    QString numero, chave, carta, justificativa, botaoDanfe;
    int serie = -1;
    int referencia = -1, finalidade = -1;
    QString refnNFe, refModelo, refnNF;
    int sequenciasNoMomento = -1;  // SEQUENCIAL_NFE rows while the window was open
    QString numeroNoMomento;       // the note's number in the database meanwhile
    int pagamentos = 0, declaracoes = 0;
    QStringList cobranca;  // "NumeroDoc@value"
    // Parts are joined into one text so that a single comparison covers them: di is
    // number/clearance date/state, adicao is addition/manufacturer, totais is ICMS
    // base|ICMS|products|note, and totaisST is ST base|ST value. The number of decimals is
    // compared too.
    QString di, adicao, totais, totaisST;
    QString exportador, incidePisCofins, pagamento;  // "tPag@vPag" of the first payment row
    int frete = -1, indicador = -1;
    // The difference between the two is what the items themselves discount: 8.00 for the whole
    // note with 5.00 in the header leaves 3.00 on the items.
    double descGeral = -1, descGlobal = -1;  // the note's whole discount and the part of the header
    QString pisCofins;                        // "vPIS|vCOFINS" of the totals
};

// Fixture that replaces the modal processing windows with a hook. When the form shows a window,
// the hook first copies what the form put into it, then writes the scripted result (ok, cStat,
// chave, xml) into its public fields, and the form goes on as if the window had done its work.
// Tests choose the result before running a handler and afterwards compare janelas, the note's row
// and the stored XML.
class NotaFiscalNFeTest : public NotaFiscalTest {
protected:
    // The base SetUp must come first, since the database and the dialog service used below come
    // from it. The general settings are loaded again after their row is updated, the same order
    // configura keeps, so that the form works with the new values.
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = 1, FORMA_VISUALIZAR_PREDANFE = 1, SENHA_MASTER = ? where ID_EMPRESA = 1",
             {korva::test::DigestoDeTeste(kSenha)});
        ConfigGerais::Carrega(1);
        // The scripted windows name this file as their result, so it has to exist on disk before a
        // handler runs. Its content is not compared; the tests look at the row stored for it.
        xml = db->folder() + "/nota-procNFe.xml";
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<nfeProc/>");
        // The text file the TXT export picks up. The hook gives its folder and its name in two
        // separate fields, so the name here must stay equal to the one set there. Both files are
        // closed by their destructors when SetUp returns, before a test body starts.
        QFile t(db->folder() + "/nota.txt");
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("NOTAFISCAL|1|");
        // The lambda reads ok, cStat, chave and xml at the moment a window is shown, not when it
        // is installed, so a test can change them between two runs of a handler.
        dialogs.service->onShowModal = [this](QDialog* d) {
            Janela j;
            // Taken from the database while the form is still waiting for the window. This is how
            // a test proves that a new number was written before the window opened and not after
            // it returned.
            j.sequenciasNoMomento = count("SEQUENCIAL_NFE");
            j.numeroNoMomento = value("select NUMERO from NOTAFISCAL where ID = 10").toString().trimmed();
            if (auto* w = qobject_cast<P*>(d)) {
                j.tipo = "NFe";
                j.processo = int(w->NFe_Executar);
                j.tipoEmissao = int(w->NFe_TipoEmissao);
                j.tipoOperacao = int(w->Tipo_Operacao_NF);
                j.usarVinco = w->bUsarVinco_DLL;
                j.numero = w->sNumNF;
                j.serie = w->iSerie;
                // Must be read before the result is written further down, because the same field
                // carries the form's key in and the authorised key out.
                j.chave = w->sChaveAcessoNFe;
                j.carta = QString::number(w->nIDCarta);
                j.justificativa = w->EditJustificativa ? w->EditJustificativa->text() : QString();
                j.botaoDanfe = w->bbDANFE ? w->bbDANFE->text() : QString();
                j.referencia = int(w->NFe_Referencia);
                j.finalidade = int(w->NFe_Finalidade);
                j.refnNFe = w->RefnNFe;
                j.refModelo = w->Refmodelo;
                j.refnNF = w->RefnNF;
                j.pagamentos = w->cdsPagamentos.Active() ? w->cdsPagamentos.RecordCount() : 0;
                // The form does not open this dataset on each route, hence the Active check. The
                // loop visits the instalments in dataset order, so the expected lists in the tests
                // are ordered as well.
                if (w->cdsCobranca.Active())
                    for (w->cdsCobranca.First(); !w->cdsCobranca.Eof(); w->cdsCobranca.Next())
                        j.cobranca << w->cdsCobranca.FieldByName("NumeroDoc").AsString() + "@" +
                                          w->cdsCobranca.FieldByName("Valor").AsMoney().toSqlText(2);
                if (w->cdsDecImportacao.Active() && !w->cdsDecImportacao.IsEmpty()) {
                    w->cdsDecImportacao.First();
                    // These field names are asked for with a trailing blank, unlike those of the
                    // payment and instalment datasets. The date comes out day first and has
                    // slashes of its own, so the text reads for example 2601234567/05/03/2026/SP.
                    j.di = w->cdsDecImportacao.FieldByName("nDI ").AsString() + "/" +
                           w->cdsDecImportacao.FieldByName("dDesemb ").AsString() + "/" +
                           w->cdsDecImportacao.FieldByName("UFDesemb ").AsString();
                    j.exportador = w->cdsDecImportacao.FieldByName("cExportador ").AsString();
                }
                j.incidePisCofins = w->sIncide_PIS_Confins;
                if (w->cdsPagamentos.Active() && !w->cdsPagamentos.IsEmpty()) {
                    w->cdsPagamentos.First();
                    j.pagamento = w->cdsPagamentos.FieldByName("tPag").AsString() + "@" +
                                  w->cdsPagamentos.FieldByName("vPag").AsMoney().toSqlText(2);
                }
                // Looks at the first addition alone, so a test with several additions would need
                // more than this field.
                if (w->cdsAdicao.Active() && !w->cdsAdicao.IsEmpty()) {
                    w->cdsAdicao.First();
                    j.adicao = w->cdsAdicao.FieldByName("nAdicao ").AsString() + "/" + w->cdsAdicao.FieldByName("cFabricante ").AsString();
                }
                j.totais = w->Total_ICMSTot_vBC + "|" + w->Total_ICMSTot_vICMS + "|" + w->Total_ICMSTot_vProd + "|" + w->Total_ICMSTot_vNF;
                j.totaisST = w->Total_ICMSTot_vBCST + "|" + w->Total_ICMSTot_vST;
                j.frete = w->Modalidade_Frete;
                j.indicador = int(w->Indicador_Pagamento);
                j.descGeral = w->Total_Desc_Geral;
                j.descGlobal = w->Total_Desc_Global;
                j.pisCofins = w->Total_ICMSTot_vPIS + "|" + w->Total_ICMSTot_vCOFINS;
                // From here on the hook plays the window's answer. The reply text stays the same
                // whatever cStat is, which is why the refusal messages expected below read
                // "Código: 241-Autorizado o uso da NF-e".
                w->bProcesso_Geracao_OK = ok;
                w->sChaveAcessoNFe = chave;
                w->WS_cStat = cStat;
                w->sRespostaSEFAZ = "Autorizado o uso da NF-e";
                w->sWS_Protocolo = "135260000000001";
                w->sNomeCaminhoArquivoXML = xml;
                w->sCaminho_integracao_nfe = db->folder();
                w->sNomeArquivoTxtGerado = "nota.txt";
            } else if (auto* v = qobject_cast<V*>(d)) {
                j.tipo = "Vinco";
                j.processo = int(v->NFe_Executar);
                j.tipoEmissao = v->iTipoEmissao;
                j.tipoOperacao = int(v->Tipo_Operacao_NF);
                j.chave = v->sChaveAcessoNFe;
                j.carta = v->nIDCarta;
                // Same answer as for the other window, without the TXT folder and name, which the
                // hook sets on the fiscal-pack window alone.
                v->bProcesso_Geracao_OK = ok;
                v->sChaveAcessoNFe = chave;
                v->WS_cStat = cStat;
                v->sRespostaSEFAZ = "Autorizado o uso da NF-e";
                v->sWS_Protocolo = "135260000000001";
                v->sNomeCaminhoArquivoXML = xml;
            }
            // A dialog of neither kind that reaches the hook is recorded too, with an empty tipo.
            // The checks on janelas.size() therefore also catch an unexpected window.
            janelas.push_back(j);
            return 1;
        };
    }
    // The NF-e configuration is a single shared instance, so what a test sets on it would outlive
    // the test and change the route or the recording in the next one. A test that sets more than
    // these two fields has to restore the rest itself.
    void TearDown() override
    {
        auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        cfg->Emit_Usar_NFCe.clear();
        cfg->Emit_Usar_NFe_Direto.clear();
        NotaFiscalTest::TearDown();
    }

    // Note 10, validated, of the kind asked, on the form's register page.
    TfNotaFiscal& naNota(const char* tipo = "S", const char* numero = "000000010", const char* situacao = "E",
                         const char* status = "V")
    {
        notaRow(10, tipo, status, situacao, kHoje, 50, numero);
        // Written before the form opens, so the form loads these values with the note. A test that
        // updates the row after this helper returns has to call CarregarNotaSelecionada, or the
        // form goes on with the old record.
        exec("update NOTAFISCAL set TIPO_NOTA = 1, FRETE_POR_CONTA = '9' where ID = 10");
        return abreNaNota(tipo);
    }
    TfNotaFiscal& abreNaNota(const char* tipo)
    {
        // Anything other than "S" opens the incoming form. The note is reached the way a user does
        // it, by searching, placing the list on ID 10 and viewing it, because the handlers work on
        // the note loaded that way. Looping tests drop the form with form.reset() and take a new
        // reference from here.
        TfNotaFiscal& f = abre(QString::fromLatin1(tipo) == "S" ? "Saida" : "Entrada");
        f.bbLocalizarClick();
        EXPECT_TRUE(lista().Locate("ID", 10));
        f.ac_visualizarExecute();
        return f;
    }
    // The first value picks the window for the emission and for sending a letter, the second for
    // the contingency, the preview and the verification; 1 gives the fiscal-pack window and 0 the
    // integrator's. It may be called with the form already open, since the tests switch routes on
    // one form between two clicks.
    void configura(int emitir, int predanfe)
    {
        exec("update CONFIGURACOES_GERAIS set FORMA_EMITIR_NFE = ?, FORMA_VISUALIZAR_PREDANFE = ? where ID_EMPRESA = 1", {emitir, predanfe});
        ConfigGerais::Carrega(1);
    }
    // Taking the handler as a member pointer lets the tables below keep the button as data and run
    // each row through the same code.
    void roda(TfNotaFiscal& f, void (TfNotaFiscal::*rotina)()) { RunHandler([&] { (f.*rotina)(); }); }
    QString noBanco(const char* c)
    {
        // The column name is spliced into the statement, so pass a literal column name here. Null
        // reads as an empty text, and as 0 after toInt, which is how "MODELO_NF not written" is
        // expected as 0.
        return value(QStringLiteral("select %1 from NOTAFISCAL where ID = 10").arg(QString::fromLatin1(c))).toString().trimmed();
    }
    // The stored-XML rows as "company/sub-company/number/series/status/type/code/document".
    QStringList guardados()
    {
        QStringList l;
        // ARQUIVOSNFE is reached through a connection of its own, not the one behind exec and
        // count. That is why the tests that clear this table open their own query on ConexaoDBNFe.
        QSqlQuery q(DMServer->ConexaoDBNFe());
        q.exec("select ID_EMPRESA, ID_SUBEMPRESA, NUMNFE, SERIE, STATUSINTERNO, TIPONOTAINTERNO, CODIGORETORNO, ID_NF_CUPOM, "
               "XML, ARQUIVO from ARQUIVOSNFE order by ID");
        // The numeric columns go through an integer conversion, so a null becomes 0 and a padded
        // number loses its zeros: 000000010 appears as 10. " txt" is added when ARQUIVO is filled,
        // so a row of the TXT export reads 1/1/10/1///0/0 txt.
        while (q.next())
            l << QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8%9")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toLongLong())
                     .arg(q.value(3).toInt())
                     .arg(q.value(4).toString().trimmed(), q.value(5).toString().trimmed())
                     .arg(q.value(6).toInt())
                     .arg(q.value(7).toInt())
                     .arg(q.value(9).isNull() ? QString() : QStringLiteral(" txt"));
        return l;
    }
    QString ultimaMensagem() const
    {
        // Walks backwards and skips entries of other kinds, such as questions, so a question asked
        // after the message does not hide it. Empty when no message was shown.
        for (auto it = dialogs.service->shown.rbegin(); it != dialogs.service->shown.rend(); ++it)
            if (it->kind == "message") return it->text;
        return QString();
    }

    // The scripted answer, by default an authorised note. With ok false the window reports failure
    // and the form is expected to leave the note's situation and the stored XML alone.
    bool ok = true;
    int cStat = 100;
    // Carries the "NFe" prefix that the fiscal-pack cases return. The integrator cases set the
    // bare 44 digits, and both have to end up as the same 43 digits plus check digit.
    QString chave = "NFe" + kChave;
    QString xml;
    QList<Janela> janelas;
};

const QString kSerieInvalida = QStringLiteral("Atenção...\rNúmero de série inválido ou inexistente.");

TEST_F(NotaFiscalNFeTest, EachButtonOpensTheWindowItsSettingPicks)
{
    struct Caso {
        int emitir, predanfe;
        void (TfNotaFiscal::*rotina)();
        const char* janela;
        int processo;
        int tipoEmissao;  // -1: not looked at
    };
    const Caso casos[] = {
        {1, 1, &TfNotaFiscal::sbEmitirNFeClick, "NFe", P::obTransmitir, P::obteNormal},
        {1, 0, &TfNotaFiscal::sbEmitirNFeClick, "NFe", P::obTransmitir, P::obteNormal},
        {0, 1, &TfNotaFiscal::sbEmitirNFeClick, "Vinco", V::obTransmitir_v, 1},
        // The contingency follows the preview setting.
        {1, 0, &TfNotaFiscal::btnEnviarNFeContingenciaClick, "Vinco", V::obTransmitir_v, 6},
        {0, 1, &TfNotaFiscal::btnEnviarNFeContingenciaClick, "NFe", P::obTransmitir, P::obteContingencia},
        {0, 1, &TfNotaFiscal::btnPreVisualizarClick, "NFe", P::obPreVisualizarDANFE, -1},
        {1, 0, &TfNotaFiscal::btnPreVisualizarClick, "Vinco", V::obPreVisualizar_v, -1},
        {0, 1, &TfNotaFiscal::btnLoteProcClick, "NFe", P::obVerificarNFe_a, -1},
        {1, 0, &TfNotaFiscal::btnLoteProcClick, "Vinco", V::obVerificarNFe, 1},
        // These always use the fiscal-pack window.
        {0, 0, &TfNotaFiscal::bbCancelarNFeClick, "NFe", P::obCancelaNFe, -1},
        {0, 0, &TfNotaFiscal::btnInutilizarClick, "NFe", P::obInutilizarNFe, -1},
        {0, 0, &TfNotaFiscal::bbReimprimirDANFEClick, "NFe", P::obImprimirDANFE, -1},
        {0, 0, &TfNotaFiscal::ac_GerarNFeExecute, "NFe", P::obArquivoTxt, -1},
    };
    TfNotaFiscal& f = naNota();
    // The table includes verification, which refuses a note without a key before any window opens,
    // so the note needs one here even though it was never sent.
    exec("update NOTAFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where ID = 10", {kChave.left(43)});
    f.CarregarNotaSelecionada();
    ok = false;  // the window fails: nothing is written back
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.emitir << "/" << c.predanfe << " " << c.janela << " " << c.processo);
        configura(c.emitir, c.predanfe);
        janelas.clear();
        // No answer is scripted although this note already has a number and the emission asks
        // about it; an unscripted question lets the handler go on. One form serves the whole
        // table, which works because the failed window leaves the note as it was.
        roda(f, c.rotina);
        ASSERT_EQ(janelas.size(), 1) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(janelas[0].tipo, c.janela);
        EXPECT_EQ(janelas[0].processo, c.processo);
        if (c.tipoEmissao >= 0) EXPECT_EQ(janelas[0].tipoEmissao, c.tipoEmissao);
        EXPECT_EQ(noBanco("NFE_SITUACAO"), "E");
        EXPECT_EQ(noBanco("STATUS_NOTA"), "V");
    }
    EXPECT_TRUE(guardados().isEmpty());
}

TEST_F(NotaFiscalNFeTest, TheNumberStepKeepsAskedNumbersAndRecordsNewOnesAtOnce)
{
    struct Caso {
        const char* numero;    // on the note ("" none)
        const char* serie;     // on the note
        int resposta;          // to the question, when asked
        bool janela;           // the window opens
        const char* numeroJanela;
        const char* mensagem;  // the last message, "" none
        const char* numeroFinal;
        int sequencias;        // SEQUENCIAL_NFE rows at the end (41 is there from the start)
    };
    const int yes = int(ModalResult::Yes), no = int(ModalResult::No);
    // The sequence starts at 41 for series 001. A note with number 123 keeps it unpadded and adds
    // no row, while one without a number gets 41 + 1 as 00000042 and a second row. Without a
    // series nothing is taken, and the third row expects the series message even though its answer
    // is No.
    const Caso casos[] = {
        {"123", "001", yes, true, "123", "", "123", 1},
        {"123", "001", no, false, "", "", "123", 1},
        {"123", "", no, false, "", "Atenção...\rNúmero de série inválido ou inexistente.", "123", 1},
        {"", "", yes, false, "", "Atenção...\rNúmero de série inválido ou inexistente.", "", 1},
        {"", "001", yes, true, "00000042", "", "00000042", 2},
    };
    for (int emitir : {1, 0}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << "route " << emitir << " number '" << c.numero << "' series '" << c.serie << "'");
            exec("delete from SEQUENCIAL_NFE");
            exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values (41, '001', 1)");
            exec("delete from NOTAFISCAL");
            TfNotaFiscal& f = naNota("S", c.numero);
            // An empty text in the table stands for null, which is what "no number" and "no
            // series" mean in the row. The note is already open at this point, so it has to be
            // loaded again before the emission runs.
            exec("update NOTAFISCAL set NUMERO = ?, SERIE = ? where ID = 10",
                 {QString::fromLatin1(c.numero).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(c.numero)),
                  QString::fromLatin1(c.serie).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(c.serie))});
            f.CarregarNotaSelecionada();
            configura(emitir, 1);
            dialogs->clear();
            dialogs->answers = {c.resposta};
            janelas.clear();
            ok = false;  // a failed run keeps the number taken
            roda(f, &TfNotaFiscal::sbEmitirNFeClick);
            ASSERT_EQ(janelas.size(), c.janela ? 1 : 0) << dialogs->texts().join(" | ").toStdString();
            if (c.janela) {
                // The number is recorded from the fiscal-pack window alone. On the integrator
                // route the check of the number in the database just below covers the same rule.
                if (emitir == 1) EXPECT_EQ(janelas[0].numero, c.numeroJanela);
                // The new number and its sequence row are in the database before the window opens.
                EXPECT_EQ(janelas[0].numeroNoMomento, c.numeroFinal);
                EXPECT_EQ(janelas[0].sequenciasNoMomento, c.sequencias);
            }
            EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(noBanco("NUMERO"), c.numeroFinal);
            EXPECT_EQ(count("SEQUENCIAL_NFE"), c.sequencias);
            if (c.sequencias == 2) EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = 42 and trim(SERIE) = '001' and ID_EMPRESA = 1"), 1);
            // The form is dropped before the next round deletes the note and inserts it again, so
            // no open record from this round is carried into it.
            form.reset();
        }
    }
}

// A note sent again with the number it was sent with goes with its key (the numeric code the
// authority may already hold); a new number makes a new key.
TEST_F(NotaFiscalNFeTest, ANumberSentAgainGoesWithItsKey)
{
    const int yes = int(ModalResult::Yes);
    struct Caso {
        const char* numero;
        const char* chave;  // what the window is given
    } casos[] = {{"000000010", "35260311222333000150550010000000421000000427"}, {"", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        exec("delete from NOTAFISCAL");
        TfNotaFiscal& f = naNota("S", c.numero);
        // In the second case the number is null while an older key is still in the row. The window
        // must then receive an empty key: the old one was made for another number and would
        // contradict the new one.
        exec("update NOTAFISCAL set NUMERO = ?, SERIE = '001', CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where ID = 10",
             {*c.numero ? QVariant(QString::fromLatin1(c.numero)) : QVariant(), kChave.left(43)});
        f.CarregarNotaSelecionada();
        configura(1, 1);
        dialogs->clear();
        dialogs->answers = {yes};
        janelas.clear();
        roda(f, &TfNotaFiscal::sbEmitirNFeClick);
        ASSERT_EQ(janelas.size(), 1) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(janelas[0].chave, QString::fromLatin1(c.chave));
        form.reset();
    }
}

// A pending edit of the note that the database refuses: no number is taken and no window
// opens, and the one message is the refusal's.
TEST_F(NotaFiscalNFeTest, ANoteWhosePendingEditIsRefusedTakesNoNumber)
{
    exec("delete from SEQUENCIAL_NFE");
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values (41, '001', 1)");
    TfNotaFiscal& f = naNota("S", "");
    exec("update NOTAFISCAL set NUMERO = null, SERIE = '001' where ID = 10");
    f.CarregarNotaSelecionada();
    configura(1, 1);
    exec("create exception E_NOTA_RECUSADA 'nota recusada'");
    // The trigger refuses one particular text, so the updates that prepare the note pass and just
    // the edit typed below fails when it is written.
    exec("create trigger TR_NOTA_RECUSADA for NOTAFISCAL before update as begin "
         "if (new.INFORMACOES_ADD_COMPLEMENTARES = 'RECUSADA') then exception E_NOTA_RECUSADA; end");
    TClientDataSet& n = *DMClient->cdsNotaFiscal;
    // Edit is called only from the browse state because the form may already have the record in
    // edit. The change is deliberately not posted; the emission has to write it first, and that
    // write is what the trigger refuses.
    if (n.State() == TDataSetState::dsBrowse) n.Edit();
    n.FieldByName("INFORMACOES_ADD_COMPLEMENTARES").SetAsString("RECUSADA");
    dialogs->clear();
    janelas.clear();
    roda(f, &TfNotaFiscal::sbEmitirNFeClick);
    EXPECT_TRUE(janelas.empty());
    // One row is the 41 inserted above. A second would mean that a number was consumed for a note
    // that could not be sent, leaving a gap in the series.
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(noBanco("NUMERO"), "");
    EXPECT_EQ(dialogs->avisos().size(), 1) << dialogs->texts().join(" | ").toStdString();
}

// Another station numbers (and sends) the note after this one loaded it without a number: the
// emission takes no number from the sequence, leaves the note's and opens no window.
TEST_F(NotaFiscalNFeTest, TheEmissionTakesNoNumberForANoteNumberedAtAnotherStation)
{
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_nota_nfe");
    // In the first case the other station has numbered and sent the note, in the second it has
    // only numbered it. The second matters because the situation still looks unsent, so the
    // emission cannot rely on the situation alone to notice the change.
    for (const char* naOutra : {"update NOTAFISCAL set NUMERO = '00000050', NFE_SITUACAO = 'A' where ID = 10",
                                "update NOTAFISCAL set NUMERO = '00000050' where ID = 10"}) {
        for (int emitir : {1, 0}) {
            SCOPED_TRACE(testing::Message() << naOutra << " route " << emitir);
            exec("delete from SEQUENCIAL_NFE");
            exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values (41, '001', 1)");
            exec("delete from NOTAFISCAL");
            TfNotaFiscal& f = naNota("S", "");
            exec("update NOTAFISCAL set NUMERO = null, SERIE = '001' where ID = 10");
            f.CarregarNotaSelecionada();
            configura(emitir, 1);
            QSqlQuery q(outra);
            // Has to run after the form loaded the note and before the click. The form then still
            // holds a null number while the row has 00000050, which is the conflict under test.
            ASSERT_TRUE(q.exec(QString::fromLatin1(naOutra))) << q.lastError().text().toStdString();
            dialogs->clear();
            janelas.clear();
            roda(f, &TfNotaFiscal::sbEmitirNFeClick);
            EXPECT_TRUE(janelas.empty());
            EXPECT_EQ(count("SEQUENCIAL_NFE"), 1) << dialogs->texts().join(" | ").toStdString();
            EXPECT_EQ(noBanco("NUMERO"), "00000050");
            EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << dialogs->texts().join(" | ").toStdString();
            form.reset();
        }
    }
}

// A change typed on the note is still pending when the emission starts, and another station has
// changed the note meanwhile: the typed change is not written over it, no number is taken and no
// window opens (the note would be sent with figures the database no longer holds).
TEST_F(NotaFiscalNFeTest, APendingEditOverANoteChangedAtAnotherStationTakesNoNumber)
{
    exec("delete from SEQUENCIAL_NFE");
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values (41, '001', 1)");
    TfNotaFiscal& f = naNota("S", "");
    exec("update NOTAFISCAL set NUMERO = null, SERIE = '001' where ID = 10");
    f.CarregarNotaSelecionada();
    configura(1, 1);
    TClientDataSet& n = *DMClient->cdsNotaFiscal;
    if (n.State() == TDataSetState::dsBrowse) n.Edit();
    n.FieldByName("INFORMACOES_ADD_COMPLEMENTARES").SetAsString("DIGITADO AQUI");
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_nota_pendente");
    QSqlQuery q(outra);
    // The other station changes a different column from the one typed here. The typed edit is
    // refused all the same, so the conflict is judged on the record and not column by column.
    ASSERT_TRUE(q.exec("update NOTAFISCAL set VALOR_FRETE = 9 where ID = 10")) << q.lastError().text().toStdString();
    dialogs->clear();
    janelas.clear();
    roda(f, &TfNotaFiscal::sbEmitirNFeClick);
    EXPECT_TRUE(janelas.empty());
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(noBanco("NUMERO"), "");
    // The text is the dataset provider's, not the one from TomaRegistro expected in the previous
    // test: here the refusal comes from writing the pending edit, before the step that takes a
    // number is reached.
    EXPECT_TRUE(dialogs->sawText(TDataSetProvider::TextoRegistroAlterado())) << dialogs->texts().join(" | ").toStdString();
}

// A number authorised, denied or cancelled (each spends it at the authority) is not sent again.
TEST_F(NotaFiscalNFeTest, AnAuthorisedNumberStopsEverySendingRoute)
{
    // A second note with the same number as note 10. Note 10 itself stays in situation E, so what
    // stops the sending has to be found in another row, not in the loaded one.
    notaRow(20, "S", "V", "A", kHoje, 50, "000000010");
    exec("update NOTAFISCAL set CHAVE_ACESSO = ? where ID = 20", {kChave.left(43)});
    TfNotaFiscal& f = naNota();
    // Each handler appears with both values, and the loop gives the value to both settings, so the
    // emission and the contingency are each tried on the fiscal-pack and on the integrator route.
    const std::pair<int, void (TfNotaFiscal::*)()> rotas[] = {{1, &TfNotaFiscal::sbEmitirNFeClick},
                                                             {0, &TfNotaFiscal::sbEmitirNFeClick},
                                                             {1, &TfNotaFiscal::btnEnviarNFeContingenciaClick},
                                                             {0, &TfNotaFiscal::btnEnviarNFeContingenciaClick}};
    for (const char* situacao : {"A", "D", "C"}) {
        exec("update NOTAFISCAL set NFE_SITUACAO = ? where ID = 20", {QString::fromLatin1(situacao)});
        for (const auto& [forma, rotina] : rotas) {
            SCOPED_TRACE(std::string(situacao) + " " + std::to_string(forma));
            configura(forma, forma);
            dialogs->clear();
            janelas.clear();
            roda(f, rotina);
            EXPECT_TRUE(janelas.isEmpty());
            EXPECT_EQ(ultimaMensagem(), "Número e Série já transmitido a SEFAZ, por favor confirme e sequência da NF-e!");
            EXPECT_EQ(noBanco("NFE_SITUACAO"), "E");
        }
    }
}

TEST_F(NotaFiscalNFeTest, TheResultIsRecordedByReturnCodeRouteAndKindOfNote)
{
    struct Caso {
        const char* tipo;  // "S" outgoing, "E" incoming
        int emitir;        // 1 fiscal pack, 0 integrator
        QString chave;
        int cStat;
        const char* situacao;
        int modelo;        // MODELO_NF afterwards (0: not written)
        const char* guardado;
        const char* usarNFCe = "N";  // the receipts' "Usar NFC-e" with "Usar NF-e direto" off
    };
    // The stored row depends on the route and the kind of note. An outgoing note through the
    // fiscal pack is stored with sub-company 10 and document 10; the other cases use sub-company 1
    // and document 77, the note's IDCUPOM. The integrator stores type NFS even for an incoming
    // note, and it alone writes model 55 on the note here.
    const Caso casos[] = {
        {"S", 1, "NFe" + kChave, 100, "A", 0, "1/10/10/1/A/NFS/100/10"},
        {"S", 1, "NFe" + kChave, 150, "A", 0, "1/10/10/1/A/NFS/150/10"},
        {"S", 1, "NFe" + kChave, 101, "C", 0, "1/10/10/1/C/NFS/101/10"},
        {"S", 1, "NFe" + kChave, 104, "L", 0, "1/10/10/1/L/NFS/104/10"},
        {"S", 1, "NFe" + kChave, 110, "D", 0, "1/10/10/1/D/NFS/110/10"},
        {"S", 1, "NFe" + kChave, 204, "R", 0, "1/10/10/1/R/NFS/204/10"},
        {"E", 1, "NFe" + kChave, 100, "A", 0, "1/1/10/1/A/NFE/100/77"},
        {"S", 0, kChave, 100, "A", 55, "1/1/10/1/A/NFS/100/77"},
        {"E", 0, kChave, 150, "A", 55, "1/1/10/1/A/NFS/150/77"},
        // A note issued as an NF-e (model 55 in its key) is recorded so whatever the receipts' setting.
        {"S", 0, kChave, 100, "A", 55, "1/1/10/1/A/NFS/100/77", "S"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " route " << c.emitir << " " << c.cStat);
        exec("delete from NOTAFISCAL");
        {
            QSqlQuery q(DMServer->ConexaoDBNFe());
            q.exec("delete from ARQUIVOSNFE");
        }
        TfNotaFiscal& f = naNota(c.tipo);
        // IDCUPOM gets a value different from the note's ID so that the stored row tells which of
        // the two was used. MODELO_NF starts null so that a written 55 can be told from one that
        // was already there.
        exec("update NOTAFISCAL set IDCUPOM = 77, MODELO_NF = null where ID = 10");
        f.CarregarNotaSelecionada();
        // The two settings are kept opposite, so the last case runs with receipts on and direct
        // NF-e off and still has to give the same record as the ordinary integrator case.
        TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFe_Direto = QString::fromLatin1(c.usarNFCe) == "S" ? "N" : "S";
        TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFCe = QString::fromLatin1(c.usarNFCe);
        configura(c.emitir, 1);
        chave = c.chave;
        cStat = c.cStat;
        janelas.clear();
        roda(f, &TfNotaFiscal::sbEmitirNFeClick);
        ASSERT_EQ(janelas.size(), 1) << dialogs->texts().join(" | ").toStdString();
        // Holds for both forms of the returned key: the "NFe" prefix is gone and the check digit
        // sits in its own column.
        EXPECT_EQ(noBanco("CHAVE_ACESSO"), kChave.left(43));
        EXPECT_EQ(noBanco("DIGITO_CHAVE_ACESSO"), "7");
        EXPECT_EQ(noBanco("NFE_SITUACAO"), c.situacao);
        EXPECT_EQ(noBanco("XMLNFEGERADO"), "S");
        EXPECT_EQ(noBanco("XMLNFEENVIADO"), "S");
        EXPECT_EQ(noBanco("RESPOSTA_SEFAZ"), "Autorizado o uso da NF-e |Protocolo: 135260000000001");
        EXPECT_EQ(noBanco("MODELO_NF").toInt(), c.modelo);
        EXPECT_EQ(guardados(), QStringList{c.guardado});
        // The search list shows the note's new situation.
        ASSERT_TRUE(lista().Locate("ID", 10));
        // Read from the list the form already holds, without searching again, so the form itself
        // must have carried the new situation into it.
        EXPECT_EQ(lista().FieldByName("NFE_SITUACAO").AsString().trimmed(), c.situacao);
        form.reset();
    }
}

TEST_F(NotaFiscalNFeTest, AReturnReferencesTheKeyOfItsNoteOrTheModelEntryOfAKeylessOne)
{
    notaRow(30, "E", "V", "A", QDate(2026, 2, 5), 50, "000000030");
    // Note 30 gets a key and note 31 none. That is the difference that decides between a reference
    // by key and one by model and number.
    exec("update NOTAFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where ID = 30", {kChave.left(43)});
    notaRow(31, "E", "V", QVariant(), QDate(2026, 2, 6), 50, "000000031");
    TfNotaFiscal& f = naNota();
    // Type 4 makes the note a return, seen below as the purpose obDevolucao. The window fails in
    // both rounds, so the same unsent note can be emitted twice with a different reference.
    exec("update NOTAFISCAL set TIPO_NOTA = 4 where ID = 10");
    f.CarregarNotaSelecionada();
    ok = false;
    for (int ref : {30, 31}) {
        SCOPED_TRACE(ref);
        exec("delete from NOTAFISCAL_REFERENCIADA");
        exec("insert into NOTAFISCAL_REFERENCIADA (ID_NOTA, ID_NOTA_REF, ID_EMPRESA) values (10, ?, 1)", {ref});
        janelas.clear();
        // The reference row was replaced without loading the note again, so this also shows that
        // the emission reads the references at the time of the click.
        roda(f, &TfNotaFiscal::sbEmitirNFeClick);
        ASSERT_EQ(janelas.size(), 1);
        EXPECT_EQ(janelas[0].finalidade, int(P::obDevolucao));
        if (ref == 30) {
            EXPECT_EQ(janelas[0].referencia, int(P::obOutraNFe));
            EXPECT_EQ(janelas[0].refnNFe, kChave);
        } else {
            EXPECT_EQ(janelas[0].referencia, int(P::obModelo1A));
            EXPECT_EQ(janelas[0].refModelo, "01");
            EXPECT_EQ(janelas[0].refnNF, "000000031");
        }
        // One payment line of the note's total when the note has none.
        EXPECT_EQ(janelas[0].pagamentos, 1);
    }
}

TEST_F(NotaFiscalNFeTest, CancellationMarksARegisteredCancellationAndThenReopens)
{
    struct Caso {
        int cStat;
        const char* situacao;
        bool reaberta;
        const char* aviso;
        bool guardado;
    };
    // Registration codes 135, 101 and 155 cancel the note, store the XML and lead on to the
    // reopening. Codes 128 and 573 leave it authorised with a warning, and 0 leaves it authorised
    // without one.
    const Caso casos[] = {
        {135, "C", true, "", true},
        {101, "C", true, "", true},
        {155, "C", true, "", true},  // registered after its term
        // The batch's processing code is not the cancellation's registration.
        {128, "A", false, "Aviso:\rNF-e não foi cancelada\rProtocolo:135260000000001\rCódigo: 128-Autorizado o uso da NF-e", false},
        {573, "A", false, "Aviso:\rNF-e não foi cancelada\rProtocolo:135260000000001\rCódigo: 573-Autorizado o uso da NF-e", false},
        {0, "A", false, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cStat);
        exec("delete from NOTAFISCAL");
        {
            QSqlQuery q(DMServer->ConexaoDBNFe());
            q.exec("delete from ARQUIVOSNFE");
        }
        TfNotaFiscal& f = naNota("S", "000000010", "A");
        exec("update NOTAFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where ID = 10", {kChave.left(43)});
        f.CarregarNotaSelecionada();
        dialogs->clear();
        // The password is always scripted, but the question is expected only after a registered
        // cancellation. STATUS_NOTA going from V to E shows that the reopening really took place.
        dialogs->supervisorPasswords = {kSenha};
        cStat = c.cStat;
        janelas.clear();
        roda(f, &TfNotaFiscal::bbCancelarNFeClick);
        ASSERT_EQ(janelas.size(), 1);
        EXPECT_EQ(janelas[0].chave, kChave);
        EXPECT_EQ(noBanco("NFE_SITUACAO"), c.situacao);
        EXPECT_EQ(noBanco("STATUS_NOTA"), c.reaberta ? "E" : "V");
        EXPECT_EQ(dialogs->sawText("Entre com a Senha Master"), c.reaberta);
        if (*c.aviso) EXPECT_TRUE(dialogs->texts().contains(QString::fromUtf8(c.aviso))) << dialogs->texts().join(" | ").toStdString();
        else EXPECT_FALSE(dialogs->sawText("não foi cancelada"));
        EXPECT_EQ(guardados(), c.guardado ? QStringList{QStringLiteral("1/1/10/1/C/NFS/%1/10").arg(c.cStat)} : QStringList{});
        form.reset();
    }
}

// A cancellation the authority registered but the note cannot record is told as such and the
// note is not reopened.
TEST_F(NotaFiscalNFeTest, ARegisteredCancellationTheNoteCannotRecordIsToldAndNothingIsReopened)
{
    TfNotaFiscal& f = naNota("S", "000000010", "A");
    exec("update NOTAFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where ID = 10", {kChave.left(43)});
    exec("create exception E_TESTE_CANC 'gravação recusada'");
    // The trigger refuses just the step to situation C. The window has already reported 135 by
    // then, so the test separates what the authority registered from what the note could store.
    exec("create trigger T_TESTE_CANC for NOTAFISCAL active before update position 0 as begin "
         "if (new.NFE_SITUACAO = 'C') then exception E_TESTE_CANC; end");
    f.CarregarNotaSelecionada();
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    cStat = 135;
    roda(f, &TfNotaFiscal::bbCancelarNFeClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "A");
    EXPECT_EQ(noBanco("STATUS_NOTA"), "V");
    EXPECT_FALSE(dialogs->sawText("Entre com a Senha Master"));
    EXPECT_TRUE(dialogs->sawText("A SEFAZ registrou o cancelamento da NF-e (protocolo 135260000000001), mas a nota não pôde ser gravada"))
        << dialogs->texts().join(" | ").toStdString();
    // The record in memory must go back to A as well. If it kept the refused C, the screen would
    // show a cancellation the database does not have, and a later save could try to write it
    // again.
    EXPECT_EQ(DMClient->cdsNotaFiscal->FieldByName("NFE_SITUACAO").AsString().trimmed(), "A");
    // The trigger goes first because Firebird does not drop an exception that a trigger still
    // uses.
    exec("drop trigger T_TESTE_CANC");
    exec("drop exception E_TESTE_CANC");
}

TEST_F(NotaFiscalNFeTest, VoidingMarksTheNumberOnlyOnItsCode)
{
    TfNotaFiscal& f = naNota();
    // A code that is not a voiding: the window ran well, since ok is true, yet the note has to
    // stay in E. Success of the window and success of the request are judged separately.
    cStat = 241;
    roda(f, &TfNotaFiscal::btnInutilizarClick);
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "E");
    EXPECT_EQ(ultimaMensagem(), "Aviso:\rNF-e não foi inutilizada\rProtocolo:135260000000001\rCódigo: 241-Autorizado o uso da NF-e");
    // A voiding the authority already holds (563) is the number's voiding too.
    for (int codigo : {563, 102}) {
        SCOPED_TRACE(codigo);
        // The previous round left the note voided. Putting it back to E and loading it again makes
        // each code prove the change by itself.
        exec("update NOTAFISCAL set NFE_SITUACAO = 'E' where ID = 10");
        f.CarregarNotaSelecionada();
        dialogs->clear();
        cStat = codigo;
        roda(f, &TfNotaFiscal::btnInutilizarClick);
        EXPECT_EQ(noBanco("NFE_SITUACAO"), "N");
        EXPECT_FALSE(dialogs->sawText("não foi inutilizada"));
    }
    TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFe_Direto = "S";
    // With the number voided there is nothing left to verify or send in contingency, so both
    // buttons have to be off even with direct NF-e switched on.
    f.AtualizarSituacaoTela();
    EXPECT_FALSE(f.bbVerificarNFe->isEnabled());
    EXPECT_FALSE(f.bbEmitirContingencia->isEnabled());
    EXPECT_TRUE(guardados().isEmpty());
}

TEST_F(NotaFiscalNFeTest, LettersAreNumberedPerNoteAndASentOneStaysAsSent)
{
    TfNotaFiscal& f = naNota("S", "000000010", "A");
    exec("update NOTAFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7' where ID = 10", {kChave.left(43)});
    f.CarregarNotaSelecionada();
    f.PaginaExtra->setCurrentWidget(f.TabCCe);
    EXPECT_FALSE(f.spbVisualizarCCE->isEnabled());
    for (const char* texto : {"ONDE SE LE PESO 10 LEIA-SE 12", "ONDE SE LE VOLUME 1 LEIA-SE 2"}) {
        // Inserting, typing and saving form a fixed cycle: Insert switches itself off and Save on,
        // and saving locks the editor again. Running it twice shows that saving makes a new
        // insertion possible.
        roda(f, &TfNotaFiscal::BtnInserirCCeClick);
        EXPECT_FALSE(f.BtnInserirCCe->isEnabled());
        EXPECT_TRUE(f.sbSalvarCCe->isEnabled());
        f.edtCCe->setPlainText(QString::fromLatin1(texto));
        roda(f, &TfNotaFiscal::sbSalvarCCeClick);
        EXPECT_TRUE(f.edtCCe->isReadOnly());
    }
    ASSERT_EQ(count("NOTAFISCAL_CCE"), 2) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(value("select CARTA_CORRECAO from NOTAFISCAL_CCE where ID_NOTA = 10 and NUMERO = 1").toString(), "ONDE SE LE PESO 10 LEIA-SE 12");
    EXPECT_EQ(value("select CARTA_CORRECAO from NOTAFISCAL_CCE where ID_NOTA = 10 and NUMERO = 2").toString(), "ONDE SE LE VOLUME 1 LEIA-SE 2");
    EXPECT_TRUE(f.spbVisualizarCCE->isEnabled());

    // Sending letter 2 through each route: a failed send leaves it open, a registered one marks it.
    ASSERT_TRUE(DMClient->cdsNotaFiscalCCE->Locate("NUMERO", 2));
    // With 0 and 1 the integrator window opens, and with 1 and 1 the fiscal-pack one, so the
    // letter follows the emission setting and not the preview setting.
    configura(0, 1);
    ok = false;
    roda(f, &TfNotaFiscal::ebEnviarCCeClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].tipo, "Vinco");
    EXPECT_EQ(janelas[0].processo, int(V::obCartaCorrecaoNFe_v));
    EXPECT_EQ(janelas[0].tipoOperacao, int(V::obCCe_Saida_V));
    EXPECT_EQ(janelas[0].carta, "2");
    EXPECT_EQ(janelas[0].chave, kChave);
    EXPECT_EQ(value("select coalesce(PROTOCOLO, '') from NOTAFISCAL_CCE where ID_NOTA = 10 and NUMERO = 2").toString(), "");
    configura(1, 1);
    ok = true;
    ASSERT_TRUE(DMClient->cdsNotaFiscalCCE->Locate("NUMERO", 2));
    roda(f, &TfNotaFiscal::ebEnviarCCeClick);
    ASSERT_EQ(janelas.size(), 2);
    EXPECT_EQ(janelas[1].tipo, "NFe");
    EXPECT_EQ(janelas[1].processo, int(P::obCartaCorrecaoNFe));
    EXPECT_EQ(janelas[1].carta, "2");
    // The fiscal-pack window receives the letter's text through its justification field, filled
    // before the window is shown.
    EXPECT_EQ(janelas[1].justificativa, "ONDE SE LE VOLUME 1 LEIA-SE 2");
    EXPECT_EQ(value("select PROTOCOLO from NOTAFISCAL_CCE where ID_NOTA = 10 and NUMERO = 2").toString().trimmed(), "135260000000001");
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "A");  // sending changes nothing on the note

    // The sent letter is refused for alter and delete; the open one goes.
    ASSERT_TRUE(DMClient->cdsNotaFiscalCCE->Locate("NUMERO", 2));
    dialogs->clear();
    roda(f, &TfNotaFiscal::btnAlterarCCeClick);
    EXPECT_TRUE(f.edtCCe->isReadOnly());
    roda(f, &TfNotaFiscal::btnExcluirCCeClick);
    // The count of two stands for one refusal from the alter button and one from the delete
    // button. Neither may unlock the editor or remove the row.
    EXPECT_EQ(dialogs->texts().count(
                  "Atenção...\rEssa Carta de Correção já foi enviada a Sefaz, não pode ser alterada nem excluída."),
              2);
    EXPECT_EQ(count("NOTAFISCAL_CCE where ID_NOTA = 10"), 2);
    ASSERT_TRUE(DMClient->cdsNotaFiscalCCE->Locate("NUMERO", 1));
    roda(f, &TfNotaFiscal::btnExcluirCCeClick);
    EXPECT_EQ(count("NOTAFISCAL_CCE where ID_NOTA = 10"), 1);
    // The next letter comes after the sent one.
    roda(f, &TfNotaFiscal::BtnInserirCCeClick);
    f.edtCCe->setPlainText("TERCEIRA");
    roda(f, &TfNotaFiscal::sbSalvarCCeClick);
    // Letter 1 is gone and letter 2 was sent, so one row is left. Numbering by counting rows would
    // give 2 again and clash with the sent letter; going on from the highest number gives 3.
    EXPECT_EQ(count("NOTAFISCAL_CCE where ID_NOTA = 10 and NUMERO = 3"), 1);
    SaveScreenshot(&f, QStringLiteral("notafiscal_cce"));

    // Viewing the selected letter.
    ASSERT_TRUE(DMClient->cdsNotaFiscalCCE->Locate("NUMERO", 2));
    janelas.clear();
    roda(f, &TfNotaFiscal::spbVisualizarCCEClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].processo, int(P::obImprimirCCe));
    EXPECT_EQ(janelas[0].carta, "2");
    EXPECT_EQ(janelas[0].botaoDanfe, "Visualizar CCe");
}

// Another station saves a letter for the same note while this one is typing its own: the
// letter saved here takes the next number when it is saved, not the one seen at "Inserir".
TEST_F(NotaFiscalNFeTest, ALetterSavedAtAnotherStationMeanwhileDoesNotShareItsNumber)
{
    TfNotaFiscal& f = naNota("S", "000000010", "A");
    f.PaginaExtra->setCurrentWidget(f.TabCCe);
    roda(f, &TfNotaFiscal::BtnInserirCCeClick);
    // Inserted after the Insert button was pressed, when this form could already have settled on
    // number 1 for its own letter.
    exec("insert into NOTAFISCAL_CCE (ID_NOTA, ID_EMPRESA, NUMERO, CARTA_CORRECAO) values (10, 1, 1, 'DA OUTRA ESTACAO')");
    f.edtCCe->setPlainText("ONDE SE LE PESO 10 LEIA-SE 12");
    roda(f, &TfNotaFiscal::sbSalvarCCeClick);
    EXPECT_EQ(count("NOTAFISCAL_CCE where ID_NOTA = 10"), 2) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(count("NOTAFISCAL_CCE where ID_NOTA = 10 and NUMERO = 1"), 1);
    EXPECT_EQ(value("select CARTA_CORRECAO from NOTAFISCAL_CCE where ID_NOTA = 10 and NUMERO = 2").toString(),
              "ONDE SE LE PESO 10 LEIA-SE 12");
    EXPECT_TRUE(f.edtCCe->isReadOnly());
    // The list shows both, on the one saved here.
    EXPECT_EQ(DMClient->cdsNotaFiscalCCE->RecordCount(), 2);
    // The dataset has to stand on the letter just saved, because sending, altering and deleting
    // act on the current one.
    EXPECT_EQ(DMClient->cdsNotaFiscalCCE->FieldByName("NUMERO").AsInteger(), 2);
}

TEST_F(NotaFiscalNFeTest, ThePreviewRecordsTheNumberItTakesOnBothRoutes)
{
    // The sequence is filled once, outside the loop, and is not reset between the rounds: the
    // first preview takes 7 + 1 = 00000008 and the second 00000009. The window fails in both, yet
    // the number stays on the note and in the sequence.
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values (7, '1', 1)");
    for (int predanfe : {1, 0}) {
        SCOPED_TRACE(predanfe);
        exec("delete from NOTAFISCAL");
        TfNotaFiscal& f = naNota("S", "");
        exec("update NOTAFISCAL set NUMERO = null where ID = 10");
        f.CarregarNotaSelecionada();
        configura(1, predanfe);
        ok = false;
        janelas.clear();
        roda(f, &TfNotaFiscal::btnPreVisualizarClick);
        ASSERT_EQ(janelas.size(), 1);
        const QString esperado = predanfe == 1 ? "00000008" : "00000009";
        EXPECT_EQ(janelas[0].numeroNoMomento, esperado);
        // Checked for the fiscal-pack window alone, since the number is not recorded from the
        // integrator's. The check above already shows on both routes that the note had its number
        // before the window opened.
        if (predanfe == 1) EXPECT_EQ(janelas[0].numero, esperado);
        EXPECT_EQ(noBanco("NUMERO"), esperado);
        EXPECT_EQ(noBanco("SERIE"), "1");
        EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = ? and trim(SERIE) = '1'", {esperado.toInt()}), 1);
        EXPECT_EQ(noBanco("NFE_SITUACAO"), "E");
        form.reset();
    }
}

TEST_F(NotaFiscalNFeTest, VerificationAsksWithTheNotesOwnKeyAndNeedsOne)
{
    TfNotaFiscal& f = naNota("S", "000000010", "L");
    // Verification asks about a note that was already sent, so it must not take a number. This
    // starting count is compared again after the refused and the successful runs.
    const int sequencias = count("SEQUENCIAL_NFE");
    for (int predanfe : {1, 0}) {
        SCOPED_TRACE(predanfe);
        configura(1, predanfe);
        dialogs->clear();
        janelas.clear();
        roda(f, &TfNotaFiscal::btnLoteProcClick);
        EXPECT_TRUE(janelas.isEmpty());
        // Without a key there is nothing to ask about, and the handler stops before any window on
        // both routes. The note keeps its L, so it can still be verified once the key is there.
        EXPECT_TRUE(ultimaMensagem().contains("não tem chave de acesso")) << ultimaMensagem().toStdString();
        EXPECT_EQ(noBanco("NFE_SITUACAO"), "L");
    }
    EXPECT_EQ(count("SEQUENCIAL_NFE"), sequencias);
    EXPECT_TRUE(guardados().isEmpty());

    exec("update NOTAFISCAL set CHAVE_ACESSO = ?, DIGITO_CHAVE_ACESSO = '7', IDCUPOM = 77 where ID = 10", {kChave.left(43)});
    f.CarregarNotaSelecionada();
    TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFe_Direto = "S";
    configura(1, 1);
    cStat = 100;
    dialogs->clear();
    roda(f, &TfNotaFiscal::btnLoteProcClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].chave, kChave);
    EXPECT_EQ(janelas[0].numero, "000000010");
    EXPECT_FALSE(dialogs->sawText("Nota já com nº"));  // no number question: the note's own number
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "A");
    EXPECT_EQ(noBanco("MODELO_NF"), "55");
    EXPECT_EQ(noBanco("NUMERO"), "000000010");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), sequencias);
    EXPECT_EQ(guardados(), QStringList{"1/1/10/1/A/NFS/100/77"});
}

TEST_F(NotaFiscalNFeTest, TheTxtExportNeedsAValidatedNoteAndStoresItsFile)
{
    // Status E means not validated, and that check comes before any question or window. The note
    // is validated below by updating the row and loading it again.
    TfNotaFiscal& f = naNota("S", "000000010", "E", "E");
    roda(f, &TfNotaFiscal::ac_GerarNFeExecute);
    EXPECT_TRUE(janelas.isEmpty());
    EXPECT_EQ(ultimaMensagem(), "Atenção...\r Nota Fiscal deve ser validada para Gerar a NF-e.");
    exec("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 10");
    f.CarregarNotaSelecionada();
    // The question's No stops.
    dialogs->answers = {int(ModalResult::No)};
    roda(f, &TfNotaFiscal::ac_GerarNFeExecute);
    EXPECT_TRUE(janelas.isEmpty());
    // Second click with no answer left in the script, so the handler goes on past the question
    // that stopped it the first time.
    roda(f, &TfNotaFiscal::ac_GerarNFeExecute);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].processo, int(P::obArquivoTxt));
    EXPECT_EQ(janelas[0].numero, "000000010");
    EXPECT_EQ(noBanco("NFE_SITUACAO"), "I");
    EXPECT_EQ(noBanco("CHAVE_ACESSO"), kChave.left(43));
    EXPECT_EQ(noBanco("DIGITO_CHAVE_ACESSO"), "7");
    EXPECT_EQ(guardados(), QStringList{"1/1/10/1///0/0 txt"});
    // From the search page it asks to go to the note first.
    f.Paginas->setCurrentWidget(f.pagConsulta);
    // The window of the export above must be cleared here, or the check for no window would fail
    // on the earlier entry.
    janelas.clear();
    roda(f, &TfNotaFiscal::ac_GerarNFeExecute);
    EXPECT_TRUE(janelas.isEmpty());
    EXPECT_EQ(ultimaMensagem(), "Atenção...\rÉ necessário ir para aba de Cadastro de Nota Fiscal.");
}

TEST_F(NotaFiscalNFeTest, TheWindowGetsTheNotesInstalmentsDeclarationsAndTotals)
{
    tabelasDeProduto();
    produtoDeTeste(1);
    // The last two values are the products and the note's total, 100 and 90. The two payables of
    // 45.00 below add up to that total.
    notaRow(10, "E", "V", "E", kHoje, 51, "000000010", "100", "90");
    exec("update NOTAFISCAL set TIPO_NOTA = 1, FRETE_POR_CONTA = '1', INDICADOR_FORMA_PAGAMENTO = 1, BASE_CALC_ICMS = 100, "
         "VALOR_ICMS = 18 where ID = 10");
    exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, "
         "TAXA_IPI, TAXA_ICMS, CST) values (1, 10, 1, '1.102', 1, 100, 100, 0, 0, 18, '000')");
    exec("insert into NOTAFISCAL_ITEM_DI (ID, ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, ID_PRODUTO, NUM_DI, DATA_REGISTRO, UF_DESEMBARACO, "
         "LOCAL_DESEMBARACO, DATA_DESEMBARACO, VIA_TRANSP, INTERMEDIO, COD_EXPORTADOR, RELACIONADOR) values (1, 1, 10, 1, "
         "'2601234567', '2026-03-01', 'SP', 'SANTOS', '2026-03-05', 1, 1, 'EXP-77', '000000100000100000001')");
    exec("update CFOP set INCIDE_PIS_CONFIS = 'S' where ID = '5.102'");  // the note's CFOP
    // An update that finds no row succeeds silently. This stops the test here if the CFOP is
    // missing, instead of failing later on the incidence.
    ASSERT_EQ(count("CFOP where ID = '5.102' and INCIDE_PIS_CONFIS = 'S'"), 1);
    exec("insert into NF_ITEM_DI_ADICAO (ID, ID_DI, NUM_ADICAO, SEQ_ADICAO, COD_FABRICANTE) values (1, 1, 1, 1, 'FAB-9')");
    // The payables belong to the note through number, series and supplier, so these must match its
    // row. They become the instalments 00000010-001 and 00000010-002: the number in eight digits,
    // then the instalment in three.
    for (int p : {1, 2})
        exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
             "IND_AUTORIZACAO) values (?, 1, 51, 2, 0, 0, 1, 'D', '000000010', '001', ?, 2, ?, ?, 45, 'S')",
             {900 + p, p, kHoje, kHoje.addDays(30 * p)});
    TfNotaFiscal& f = abreNaNota("E");
    ASSERT_EQ(f.cBoxTipoFormaPagamento->currentText(), "A Prazo");
    ok = false;
    roda(f, &TfNotaFiscal::sbEmitirNFeClick);
    ASSERT_EQ(janelas.size(), 1) << dialogs->texts().join(" | ").toStdString();
    const Janela& j = janelas[0];
    EXPECT_EQ(j.tipoOperacao, int(P::obEntrada));
    EXPECT_EQ(j.indicador, int(P::obPrazo));
    EXPECT_EQ(j.frete, 1);
    // Compared as text, so the decimals count: eight for the base and the products, seven for the
    // ICMS and two for the note's total.
    EXPECT_EQ(j.totais, "100.00000000|18.0000000|100.00000000|90.00");
    EXPECT_EQ(j.cobranca, (QStringList{"00000010-001@45.00", "00000010-002@45.00"}));
    EXPECT_EQ(j.di, "2601234567/05/03/2026/SP");
    EXPECT_EQ(j.adicao, "1/FAB-9");
    EXPECT_EQ(j.exportador, "EXP-77");  // the exporter code typed, not the relation key
    EXPECT_EQ(j.incidePisCofins, "S");
    EXPECT_EQ(j.pagamentos, 1);
    // Two instalments still make one payment, for the note's total of 90.00. Instalments and
    // payments are handed over in separate datasets.
    EXPECT_EQ(j.pagamento, "1@90.00");
    // The contingency passes the same note: declarations, payment and PIS/COFINS incidence; the
    // preview numbers the instalments by the note.
    janelas.clear();
    roda(f, &TfNotaFiscal::btnEnviarNFeContingenciaClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].tipoEmissao, int(P::obteContingencia));
    EXPECT_EQ(janelas[0].di, j.di);
    EXPECT_EQ(janelas[0].adicao, j.adicao);
    EXPECT_EQ(janelas[0].exportador, "EXP-77");
    EXPECT_EQ(janelas[0].incidePisCofins, "S");
    EXPECT_EQ(janelas[0].pagamentos, 1);
    EXPECT_EQ(janelas[0].pagamento, j.pagamento);
    janelas.clear();
    roda(f, &TfNotaFiscal::btnPreVisualizarClick);
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].cobranca, (QStringList{"00000010-001@45.00", "00000010-002@45.00"}));
}

// The note's totals the NF-e declares are its items' sums: 3 units at 10.00 less 1.00 each and
// one at 50.00, with 5.00 off the note, make a discount of 3 + 5 = 8.00 on products of 80.00 and
// a note of 72.00; PIS 1.65 % gives 0.45 + 0.83 = 1.28 and COFINS 7.6 % 2.05 + 3.80 = 5.85.
TEST_F(NotaFiscalNFeTest, TheWindowGetsTheDiscountPisAndCofinsOfTheItemsWithTheNotesOwn)
{
    tabelasDeProduto();
    for (int p : {1, 2}) produtoDeTeste(p);
    // The note starts with totals of 0 and 0, so the 80.00 and 72.00 expected below cannot come
    // from this insert; they have to be worked out from the items.
    notaRow(10, "S", "E", "E", kHoje, 50, "000000010", "0", "0");
    exec("update NOTAFISCAL set TIPO_NOTA = 1, FRETE_POR_CONTA = '9', VALOR_DESCONTO = 5 where ID = 10");
    // Builds one item through the same calculation and record types the program uses. The product
    // is left out, so the caller must set idProduto before passing the result to GravaItem.
    auto item = [](const char* q, const char* u, const char* d) {
        namespace calc = NotaFiscalItemCalculo;
        calc::TEntradaItem e;
        e.quantidade = Money::parse(QString::fromLatin1(q));
        e.unitario = Money::parse(QString::fromLatin1(u));
        e.descontoUnitario = Money::parse(QString::fromLatin1(d));
        // The discount is per unit and has to be in the total before CalculaItem runs: 3 units at
        // 10 less 1 each give 27, and the second item gives 50.
        e.total = calc::TotalItem(e.quantidade, e.unitario, e.descontoUnitario);
        e.cst = QStringLiteral("000");
        e.ncm = QStringLiteral("95059000");
        e.cfop = QStringLiteral("5.102");
        e.regime = QStringLiteral("R");
        e.incidePisCofins = true;
        e.emitPIS = Money::parse(QStringLiteral("1.65"));
        e.emitCOFINS = Money::parse(QStringLiteral("7.6"));
        NotaFiscalItemGravacao::TGravacaoItem g;
        g.idNota = 10;
        g.item = calc::CalculaItem(e);
        return g;
    };
    auto g = item("3", "10", "1");
    g.idProduto = 1;
    NotaFiscalItemGravacao::GravaItem(DMServer->Conexao(), g);
    g = item("1", "50", "0");
    g.idProduto = 2;
    NotaFiscalItemGravacao::GravaItem(DMServer->Conexao(), g);
    // Validated after the items are recorded and before the form opens, because the emission
    // refuses a note whose status is not V.
    exec("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 10");
    EXPECT_EQ(Money::parse(noBanco("DESCONTO_ITENS")), Money(3));
    TfNotaFiscal& f = abreNaNota("S");
    ok = false;
    roda(f, &TfNotaFiscal::sbEmitirNFeClick);
    ASSERT_EQ(janelas.size(), 1) << dialogs->texts().join(" | ").toStdString();
    // Products are shown before discount, 30 + 50 = 80, and the note after both discounts, 80 - 3
    // - 5 = 72. The items are given no ICMS rate, so the ICMS parts stay at zero.
    EXPECT_EQ(janelas[0].totais, "0.00000000|0.0000000|80.00000000|72.00");
    EXPECT_DOUBLE_EQ(janelas[0].descGeral, 8.0);
    EXPECT_DOUBLE_EQ(janelas[0].descGlobal, 5.0);
    // PIS shows that each item is rounded before summing: 27 gives 0.4455, so 0.45, and 50 gives
    // 0.825, so 0.83, together 1.28. Taking 1.65 % of 77 at once would give 1.27.
    EXPECT_EQ(janelas[0].pisCofins, "1.28|5.85");
}

TEST_F(NotaFiscalNFeTest, TheEmissionSendsTheNotesOwnStTotals)
{
    tabelasDeProduto();
    produtoDeTeste(1);
    notaRow(10, "E", "V", "E", kHoje, 51, "000000010", "100", "135.20");
    // The item inserted below carries no ST values, so the expected 110 and 35.20 can come only
    // from the note's own columns. The total of 135.20 is the products' 100 plus this ST.
    exec("update NOTAFISCAL set TIPO_NOTA = 1, BASE_CALC_ICMS = 110, VALOR_ICMS = 19.80, BASE_CALC_ICMS_ST = 110, "
         "VALOR_ICMS_ST = 35.20 where ID = 10");
    exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, "
         "TAXA_IPI, TAXA_ICMS, CST) values (1, 10, 1, '1.102', 1, 100, 100, 0, 0, 18, '000')");
    TfNotaFiscal& f = abreNaNota("E");
    ok = false;
    roda(f, &TfNotaFiscal::sbEmitirNFeClick);
    ASSERT_EQ(janelas.size(), 1) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(janelas[0].totaisST, "110.00000000|35.20");
}

TEST_F(NotaFiscalNFeTest, AnUnvalidatedNoteIsNotEmittedAndLettersFollowTheLoadedNote)
{
    TfNotaFiscal& f = naNota("S", "000000010", "E", "E");
    for (int forma : {1, 0}) {
        configura(forma, forma);
        for (auto rotina : {&TfNotaFiscal::sbEmitirNFeClick, &TfNotaFiscal::btnEnviarNFeContingenciaClick}) {
            dialogs->clear();
            roda(f, rotina);
            EXPECT_EQ(ultimaMensagem(), "Atenção...\r Nota Fiscal deve ser validada para Gerar a NF-e.");
        }
    }
    EXPECT_TRUE(janelas.isEmpty());
    // A refused emission must not touch the sequence, which is still empty after four clicks on
    // both handlers and both routes.
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);

    // A letter of note 10 on the open tab; another note loaded shows its own (none).
    exec("insert into NOTAFISCAL_CCE (ID_NOTA, ID_EMPRESA, NUMERO, CARTA_CORRECAO) values (10, 1, 1, 'PRIMEIRA')");
    // Opening the tab makes the form show the letter inserted just before. The tab then stays open
    // while another note is loaded, so that load has to renew the letters by itself.
    f.PaginaExtra->setCurrentWidget(f.TabCCe);
    EXPECT_EQ(DMClient->cdsNotaFiscalCCE->RecordCount(), 1);
    EXPECT_TRUE(f.spbVisualizarCCE->isEnabled());
    notaRow(11, "S", "V", "A", kHoje, 50, "000000011");
    // The search is run again because note 11 was inserted after the list was filled and could not
    // be located otherwise.
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 11));
    f.CarregarNotaSelecionada();
    EXPECT_EQ(DMClient->cdsNotaFiscalCCE->RecordCount(), 0);
    EXPECT_FALSE(f.spbVisualizarCCE->isEnabled());
    dialogs->clear();
    roda(f, &TfNotaFiscal::ebEnviarCCeClick);
    EXPECT_EQ(ultimaMensagem(), "Não existe nenhum registro para ser enviado ao Sefaz!");
    EXPECT_TRUE(janelas.isEmpty());
}

// The integrator window itself, with the scripted integrator in place of the component.
TEST_F(NotaFiscalNFeTest, TheIntegratorRouteRecordsWhatTheComponentAuthorised)
{
    TfNotaFiscal& f = naNota("S", "000000010");
    configura(0, 0);
    QTemporaryDir pastas;
    // A reference to the shared configuration, not a copy: what is set here reaches the window,
    // and has to be undone at the end of the test.
    TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();
    c.Caminho_Salvar_XML = pastas.filePath("xml");
    c.WebService_AMBIENTE = 1;
    c.Formato_Impressao_Danfe = 1;
    c.IDKeyEmpresa = "EMPRESA";
    c.IdKeySistemaNFESaida = "K-NFE-SAIDA";
    c.Emit_Usar_NFe_Direto = "S";
    // The connection check and the opening of files are replaced, so the test depends neither on a
    // network nor on a viewer being installed.
    ConexaoRemotaServicos().VerificarConexaoInternet = [] { return true; };
    ShellOpenHook() = [](const QString&) { return true; };
    auto estado = IntegradorFiscalRoteirizado::Registrar();
    // Undoes the shared state in a destructor, so it happens however the test body ends. The
    // assignment resets only the TConfiguracaoNFe part of the object, hence the keys and the
    // purpose cleared one by one. The inner c is needed because a local struct cannot use the
    // function's variables.
    struct Restaura {
        ~Restaura()
        {
            TConfiguracao_NFe_NFCe& c = *TConfiguracao_NFe_NFCe::GetInstance();
            c.TConfiguracaoNFe::operator=(TConfiguracaoNFe());
            c.IDKeyEmpresa.clear();
            c.IdKeySistemaNFESaida.clear();
            c.FinalidadeEmissaoNFe(0);
            IntegradorFiscalRoteirizado::Remover();
            ShellOpenHook() = nullptr;
            RestaurarConexaoRemotaServicos();
        }
    } restaura;
    // The protocol ends in 9, unlike the 1 the fixture's hook writes, so the reply checked below
    // can only have come from the component's script.
    estado->roteiros["10"].autorizar = {{"cStat", 100}, {"xMotivo", "Autorizado o uso da NF-e"}, {"Protocolo", "135260000000009"},
                                        {"ChaveNFe", kChave}};
    // Takes the place of the fixture's hook: janelas stays empty here, and the window does its own
    // work in FormActivate instead of having its result fields filled in.
    dialogs->onShowModal = [](QDialog* d) {
        if (auto* v = qobject_cast<V*>(d)) v->FormActivate();
        return 1;
    };
    roda(f, &TfNotaFiscal::sbEmitirNFeClick);
    EXPECT_EQ(estado->criados, 1) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(noBanco("NFE_SITUACAO").toStdString(), "A") << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(noBanco("CHAVE_ACESSO"), kChave.left(43));
    EXPECT_EQ(noBanco("DIGITO_CHAVE_ACESSO"), "7");
    EXPECT_EQ(noBanco("MODELO_NF"), "55");
    EXPECT_EQ(noBanco("RESPOSTA_SEFAZ").toStdString(), "Autorizado o uso da NF-e |Protocolo: 135260000000009");
    // This test gives the note no IDCUPOM, so the stored document reads 0 where the recording test
    // above has 77.
    EXPECT_EQ(guardados(), QStringList{"1/1/10/1/A/NFS/100/0"});
    // The processing settings said it was an ordinary note.
    EXPECT_EQ(c.Processo_Emissao, 1);
}

TEST(NotaFiscalNFeRotinas, KeysAndCodes)
{
    namespace n = NotaFiscalNFe;
    // A key comes with or without its prefix and must split the same way, 43 digits and a check
    // digit of 7. An empty key gives two empty parts and not an error.
    EXPECT_EQ(n::DivideChave("NFe" + kChave), qMakePair(kChave.left(43), QStringLiteral("7")));
    EXPECT_EQ(n::DivideChave(kChave), qMakePair(kChave.left(43), QStringLiteral("7")));
    EXPECT_EQ(n::DivideChave(""), qMakePair(QString(), QString()));
    // The reference arrives as body, hyphen and digit, and is joined back into 44 digits. A bare
    // hyphen or a short key such as 123-4 gives an empty text, so an incomplete key is not passed
    // on as a reference.
    EXPECT_EQ(n::ChaveReferenciada(kChave.left(43) + "-7"), kChave);
    EXPECT_EQ(n::ChaveReferenciada("-"), "");
    EXPECT_EQ(n::ChaveReferenciada("123-4"), "");
    // The letter stored in NFE_SITUACAO for each code: A authorised, C cancelled, L batch being
    // processed, D denied. Code 0, when there is no answer code, counts as R just like the
    // rejection 204.
    const std::pair<int, const char*> codigos[] = {{100, "A"}, {150, "A"}, {101, "C"}, {104, "L"}, {110, "D"}, {301, "D"}, {302, "D"}, {303, "D"}, {204, "R"}, {0, "R"}};
    for (const auto& [c, s] : codigos) EXPECT_EQ(n::SituacaoPorCStat(c), s) << c;
}

}  // namespace nota_nfe_teste
