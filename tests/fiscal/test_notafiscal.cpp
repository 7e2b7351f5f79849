// The invoice form driven by its actions on a fresh database: defaults, numbering, the
// other party, the header checks, the state of the buttons, deletion, search and totals.
#include "tests/fiscal/NotaFiscalFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QKeyEvent>
#include <QTableView>

#include "data/TomaRegistro.h"
#include "fiscal/NotaFiscalRotinas.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"

using namespace nota_teste;

namespace {

// Drives the invoice form as a user would and checks three places: the fields being edited, the
// rows in the database and the messages shown. A test seeds rows with exec or notaRow, opens a
// page with abre("Entrada") or abre("Saida"), triggers actions or calls handlers, then reads back
// through campo, nota, count, ids and mensagens. The form and the recorded dialogs belong to the
// fixture, so loops that open several forms call form.reset() between cases, and tests clear the
// dialogs before a step whose messages matter. The helpers here bring a new note to the point
// where the header checks let it be saved; they need the note to be in insertion first. Events are
// processed after an action, so that work it has queued is done before the checks.
class NotaFiscalForm : public NotaFiscalTest {
protected:
    // Leaves the form with a new note in insertion, which the other helpers and the field writes
    // of the tests rely on. For an outgoing note this also takes a number from the series.
    void inclui(TfNotaFiscal& f)
    {
        f.ac_incluir->trigger();
        QApplication::processEvents();
    }
    // Setting the text does not run the supplier lookup, so the handler is called by hand. It
    // raises EAbort when the code is not found, so use this helper with suppliers that exist.
    void escolheFornecedor(TfNotaFiscal& f, int id)
    {
        f.DBEditIDFornecedor->setText(QString::number(id));
        f.DBEditIDFornecedorKeyPress();
    }
    // Fills the two header fields that a new note still lacks, supplier and carrier; the CFOP
    // comes from the defaults of the inclusion. The supplier goes through its handler, so the
    // effects of the lookup take place, while the carrier is written straight into the field.
    void preencheCabecalho(TfNotaFiscal& f, int fornecedor = 50)
    {
        escolheFornecedor(f, fornecedor);
        nota().FieldByName("ID_TRANSPORTADORA").SetValue(5);
        QApplication::processEvents();
    }
};

TEST_F(NotaFiscalForm, IncomingAndOutgoingNotesStartWithTheirDefaults)
{
    // "matching (ID)" overwrites row 1 if it is already there, so the setting is the same whether
    // or not the row existed.
    exec("update or insert into NFE_CONFIGURACAO (ID, ID_EMPRESA, PROCESSO_EMISSAO) values (1, 1, '3') matching (ID)");
    // An incoming note carries the supplier's number, so it starts at 0 with series 0. An outgoing
    // one takes the first number of an empty series, 1, padded to nine digits, and starts in
    // situation E.
    const struct { const char* tipo; const char* cfop; const char* numero; const char* serie; const char* situacao; } casos[] = {
        {"Entrada", "5.102", "0", "0", ""},
        {"Saida", "6.102", "000000001", "1", "E"},
    };
    for (const auto& c : casos) {
        TfNotaFiscal& f = abre(c.tipo);
        inclui(f);
        // The stored type is the first letter of the page's name: "Entrada" gives E and "Saida"
        // gives S.
        EXPECT_EQ(campo("TIPO_OPERACAO"), QString(c.tipo).left(1)) << c.tipo;
        EXPECT_EQ(campo("ID_CFOP"), c.cfop) << c.tipo;
        EXPECT_EQ(campo("NUMERO"), c.numero) << c.tipo;
        // Trimmed, because a fixed-width column comes back padded with blanks.
        EXPECT_EQ(campo("SERIE").trimmed(), c.serie) << c.tipo;
        EXPECT_EQ(campo("NFE_SITUACAO").trimmed(), c.situacao) << c.tipo;
        EXPECT_EQ(nota().FieldByName("DATA_EMISSAO").AsDate(), kHoje);
        EXPECT_EQ(nota().FieldByName("DATA_ENTRADA_SAIDA").AsDate(), kHoje);
        EXPECT_EQ(campo("STATUS_NOTA"), "E");
        EXPECT_EQ(campo("FRETE_POR_CONTA"), "9");
        EXPECT_EQ(nota().FieldByName("TIPO_NOTA").AsInteger(), 3);
        EXPECT_EQ(campo("REGIME_SIMPLES"), "N");
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nota Fiscal de \"%1\"").arg(c.tipo));
        // The insertion is cancelled before the form is destroyed, so no pending note is carried
        // into the next case.
        f.ac_cancelar->trigger();
        form.reset();
    }
}

// The number is recorded when the note is included, before there is any note in the table, and the
// save must find it already recorded. A second row for 42 would mean that the save had numbered
// the note again.
TEST_F(NotaFiscalForm, AnOutgoingNoteTakesTheNextNumberAtIncludeAndSaveDoesNotRecordItAgain)
{
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000041', '1', 1)");
    // Company 2 is far ahead at 900. Were the company left out of the search for the last number,
    // the note would get 901 instead of 42.
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000900', '1', 2)");
    TfNotaFiscal& f = abre("Saida");
    inclui(f);
    EXPECT_EQ(campo("NUMERO"), "000000042");
    // The number is compared as an integer because the widths differ: the series rows here have
    // eight digits and the note's NUMERO has nine.
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1 and cast(NUM_NOTA as integer) = 42 and trim(SERIE) = '1'"), 1);
    preencheCabecalho(f);
    f.ac_salvar->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count("NOTAFISCAL where NUMERO = '000000042' and TIPO_OPERACAO = 'S' and ID_FORNECEDOR = 50"), 1)
        << mensagens().join('|').toStdString();
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1 and cast(NUM_NOTA as integer) = 42"), 1);
    // The page's list shows the note after the save, with no new search by the test.
    EXPECT_EQ(ids().size(), 1);
}

// The notice of a number that stays reserved with no note: it is to be voided.
const QString kAvisoInutilizar42 = QStringLiteral("Atenção...\rO número 42 da Série 1 ficou reservado sem nota, pois outra estação já tomou o número seguinte.\r"
                                   "É necessário inutilizar o número 42 da Série 1 na SEFAZ (Inutilizar NF-e, faixa de 42 a 42).");

TEST_F(NotaFiscalForm, CancelGivesTheNumberBackWhateverTheSettingButOnlyWhileItIsTheLast)
{
    // restantes42 is how many rows of number 42 must be left after the cancel. The first two cases
    // differ in the setting alone and must end alike; the third has another station taking 43, so
    // 42 can no longer go back without leaving a gap behind the last number.
    const struct { const char* incluirComNumero; bool outraEstacao; int restantes42; } casos[] = {
        {"S", false, 0}, {"N", false, 0}, {"S", true, 1}};
    for (const auto& c : casos) {
        exec("delete from SEQUENCIAL_NFE");
        exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000041', '1', 1)");
        exec("update CONFIGURACOES_GERAIS set INCLUIR_NF_JA_COM_NUMERO = ? where ID_EMPRESA = 1", {c.incluirComNumero});
        // Called after the update, so that the configuration it loads holds the setting of this
        // case.
        ConfigGerais::Carrega(1);
        TfNotaFiscal& f = abre("Saida");
        inclui(f);
        ASSERT_EQ(campo("NUMERO"), "000000042");
        // The other station is played by a row for 43 written after this form took 42 and before
        // it cancels. Written any earlier, it would have made the form start at 44.
        if (c.outraEstacao) exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000043', '1', 1)");
        // The list of messages is compared whole further on, so anything shown while the note was
        // being included has to go first.
        dialogs->shown.clear();
        f.ac_cancelar->trigger();
        QApplication::processEvents();
        EXPECT_EQ(count("SEQUENCIAL_NFE where cast(NUM_NOTA as integer) = 42"), c.restantes42) << c.incluirComNumero << c.outraEstacao;
        // A number that stays taken with no note is named to be voided.
        EXPECT_EQ(mensagens(), c.outraEstacao ? QStringList{kAvisoInutilizar42} : QStringList{})
            << mensagens().join('|').toStdString();
        // The row for 41 must survive: the cancel removes the number that this note took, not the
        // last one that the series had before it.
        EXPECT_EQ(count("SEQUENCIAL_NFE where cast(NUM_NOTA as integer) = 41"), 1);
        EXPECT_EQ(count("NOTAFISCAL"), 0);
        form.reset();
    }
}

// Leaving the form (Esc, or closing its page) over a new outgoing note is a cancel: its number
// goes back, else the series keeps a number that no note ever takes.
TEST_F(NotaFiscalForm, ClosingTheFormOverANewNoteGivesItsNumberBack)
{
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000041', '1', 1)");
    TfNotaFiscal& f = abre("Saida");
    inclui(f);
    ASSERT_EQ(campo("NUMERO"), "000000042");
    // The window is closed with the note still in insertion and without ac_cancelar, so the
    // closing itself has to do the cancel.
    f.close();
    QApplication::processEvents();
    EXPECT_EQ(count("SEQUENCIAL_NFE where cast(NUM_NOTA as integer) = 42"), 0);
    EXPECT_EQ(count("SEQUENCIAL_NFE where cast(NUM_NOTA as integer) = 41"), 1);
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    form.reset();
    TfNotaFiscal& g = abre("Saida");
    inclui(g);
    // A second form gets 42 again. If the first had kept its number, this one would start at 43
    // and leave a gap.
    EXPECT_EQ(campo("NUMERO"), "000000042");
    g.ac_cancelar->trigger();
}

// Supplier 51 is foreign and 50 is domestic. The same note goes from one to the other, because
// what the first choice turned on must be turned off by the second and not just be absent on a
// fresh form.
TEST_F(NotaFiscalForm, AForeignSupplierSwitchesToImportAndADomesticOneSwitchesBack)
{
    TfNotaFiscal& f = abre("Entrada");
    inclui(f);
    escolheFornecedor(f, 51);
    EXPECT_TRUE(f.bFornecedorExterior);
    // The incoming default was 5.102; the foreign supplier changes it to 7.102.
    EXPECT_EQ(campo("ID_CFOP"), "7.102");
    EXPECT_TRUE(f.PaginaExtra->isTabVisible(4));
    EXPECT_TRUE(f.pcInformacoes->isTabVisible(3));
    // With a foreign supplier the ICMS value can be typed by hand.
    EXPECT_FALSE(f.DBEditValorICMS->isReadOnly());
    escolheFornecedor(f, 50);
    EXPECT_FALSE(f.bFornecedorExterior);
    EXPECT_FALSE(f.PaginaExtra->isTabVisible(4));
    EXPECT_FALSE(f.pcInformacoes->isTabVisible(3));
    EXPECT_EQ(campo("ID_FORNECEDOR"), "50");
    EXPECT_EQ(f.EditNomeFornecedor->text(), "DOCES FINOS SA");
}

TEST_F(NotaFiscalForm, DifalIsOnForACompanyOfAnotherStateWithoutStateRegistrationOnly)
{
    // Supplier 52 is the one that turns the calculation on; 53 and 50 each miss a condition. The
    // order matters: 53 comes right after 52 on the same note, so a flag that was set and not
    // cleared would show up here.
    const struct { int fornecedor; bool difal; } casos[] = {{52, true}, {53, false}, {50, false}};
    TfNotaFiscal& f = abre("Entrada");
    inclui(f);
    for (const auto& c : casos) {
        escolheFornecedor(f, c.fornecedor);
        EXPECT_EQ(f.bCalcularDifal, c.difal) << c.fornecedor;
        EXPECT_EQ(f.PaginaExtra->isTabVisible(6), c.difal) << c.fornecedor;
    }
    f.DBEditIDFornecedor->setText("999");
    // An unknown code shows its message and then raises EAbort to stop the handler, so a caller
    // outside the form's own event handling has to expect the exception.
    EXPECT_THROW(f.DBEditIDFornecedorKeyPress(), EAbort);
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção.. \rCódigo do Fornecedor não localizado.")));
}

TEST_F(NotaFiscalForm, TheHeaderChecksComeInTheirOrderAndAUsedNumberIsRefused)
{
    // The note already saved with number 000000010, which the last case runs into. It also
    // explains why the count below stays at 1 after each refused save.
    notaRow(7, "E", "E", QVariant(), kHoje, 50, "000000010");
    TfNotaFiscal& f = abre("Entrada");
    inclui(f);
    // The steps build on each other: each one repairs what the previous broke and breaks the next
    // field in the order of the checks. That works because a refused save leaves the note in
    // insertion with its values. A supplier of -1 counts as not informed, the same as an empty
    // field would for the carrier or the CFOP.
    const struct { std::function<void()> prepara; const char* mensagem; } casos[] = {
        {[&] { nota().FieldByName("ID_FORNECEDOR").SetValue(-1); }, "Atenção...\rÉ necessário informar o ID do Fornecedor."},
        {[&] { preencheCabecalho(f); nota().FieldByName("ID_TRANSPORTADORA").Clear(); }, "Atenção...\rÉ necessário informar a Transportadora."},
        {[&] { nota().FieldByName("ID_TRANSPORTADORA").SetValue(5); nota().FieldByName("ID_CFOP").Clear(); },
         "Atenção...\rÉ necessário informar a CFOP."},
        {[&] {
             nota().FieldByName("ID_CFOP").SetValue("5.102");
             nota().FieldByName("NUMERO").SetValue("000000010");
             nota().FieldByName("SERIE").SetValue("001");
         },
         "Atenção...\rNota Fiscal Numero : 000000010 e Série : 001 já cadastrada."},
    };
    for (const auto& c : casos) {
        c.prepara();
        QApplication::processEvents();
        // Without this, a message from an earlier case could satisfy the check of this one.
        dialogs->shown.clear();
        f.ac_salvar->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(mensagens().contains(QString::fromUtf8(c.mensagem))) << c.mensagem << " | " << mensagens().join('|').toStdString();
        EXPECT_EQ(count("NOTAFISCAL"), 1);
    }
    // Another series passes.
    nota().FieldByName("SERIE").SetValue("002");
    // The number is still 000000010, so the pair of number and series is what must be unique, not
    // the number alone.
    f.ac_salvar->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count("NOTAFISCAL"), 2) << mensagens().join('|').toStdString();
}

TEST_F(NotaFiscalForm, TheStateOfTheNoteDecidesTheButtons)
{
    // contingencia: -1 the state leaves the contingency emission and the preview as they were.
    const struct { const char* status; const char* situacao; bool danfe, emitir, inutilizar; int contingencia; } casos[] = {
        {"V", "A", true, false, false, -1}, {"V", "E", false, true, true, -1}, {"V", "R", false, true, false, -1},
        {"V", "C", false, false, false, -1},
        // A denied note's number is spent at the authority: nothing more is issued for it.
        {"V", "D", false, false, false, 0}};
    TfNotaFiscal& f = abre("Saida");
    // The button that issues the note is hidden unless this setting is "S". The object is a single
    // shared instance, so the value would outlast the form; it is cleared at the end of the test.
    TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFe_Direto = "S";
    int id = 1;
    for (const auto& c : casos) {
        // Each outgoing note with a number of its own: an issued number is spent once.
        notaRow(id, "S", c.status, c.situacao, kHoje, 50, qPrintable(QString::number(id)));
        // Loads the row just inserted and then moves the counter on, so each case has a note of
        // its own id.
        DMClient->SelecionaNotaFiscalID(id++);
        f.AtualizarSituacaoTela();
        EXPECT_EQ(f.bbVisualizarDANFE->isEnabled(), c.danfe) << c.situacao;
        // Cancelling at the authority and showing the DANFE go together: both need an authorised
        // note, situation A.
        EXPECT_EQ(f.bbCancelarNFe->isEnabled(), c.danfe) << c.situacao;
        // isEnabledTo asks about the button and its parents up to gBoxTotais, but not gBoxTotais
        // itself. Plain isEnabled would also be false when that box or the window around it is
        // disabled, whatever the state of the note.
        EXPECT_EQ(f.sbEmitirNFe->isEnabledTo(f.gBoxTotais), c.emitir) << c.situacao;
        EXPECT_EQ(f.bbInutilizarNFe->isEnabled(), c.inutilizar) << c.situacao;
        if (c.contingencia >= 0) {
            EXPECT_EQ(f.bbEmitirContingencia->isEnabled(), c.contingencia == 1) << c.situacao;
            EXPECT_EQ(f.bbPreVisualizarNFe->isEnabled(), c.contingencia == 1) << c.situacao;
        }
        // isHidden is about the button's own setting, whereas isVisible would also be false while
        // a parent is not shown. All the cases have status V, so reopening is offered and closing
        // is not.
        EXPECT_FALSE(f.sbReabrirNota->isHidden());
        EXPECT_TRUE(f.sbFecharNota->isHidden());
    }
    TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFe_Direto.clear();
    // The setting takes effect on the next refresh of the screen; with it empty the issue button
    // disappears, not just goes grey.
    f.AtualizarSituacaoTela();
    EXPECT_TRUE(f.sbEmitirNFe->isHidden());
}

TEST_F(NotaFiscalForm, DeleteRefusesValidatedAndAuthorisedNotesAndAllowsEditionOrEmpty)
{
    // Either field can block the deletion. Note 1 is refused for its status V alone, and note 2
    // for its situation A although its status is still E. An empty situation counts as one still
    // being typed, so note 4 goes like note 3.
    const struct { int id; const char* status; QVariant situacao; bool apaga; } casos[] = {
        {1, "V", QVariant(), false}, {2, "E", "A", false}, {3, "E", "E", true}, {4, "E", QVariant(), true}};
    for (const auto& c : casos) notaRow(c.id, "E", c.status, c.situacao, kHoje, 50, qPrintable(QString::number(c.id)));
    // Note 3 has two items and names note 1: they go with it.
    for (int item : {1, 2})
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) "
             "values (?, 3, 1, '1.102', 1, 10, 10)",
             {item});
    exec("insert into NOTAFISCAL_REFERENCIADA (ID_NOTA, ID_NOTA_REF, ID_EMPRESA) values (3, 1, 1)");
    TfNotaFiscal& f = abre("Entrada");
    for (const auto& c : casos) {
        // Searched again in each turn, since an earlier deletion may have changed the list that
        // Locate works on.
        f.bbLocalizarClick();
        ASSERT_TRUE(lista().Locate("ID", c.id));
        dialogs->answers.push_back(IDYES);
        // The method is called directly. A trigger on a disabled action does nothing, so this way
        // it is the method's own checks that have to refuse.
        f.ac_excluirExecute();
        QApplication::processEvents();
        EXPECT_EQ(count("NOTAFISCAL where ID = ?", {c.id}), c.apaga ? 0 : 1) << c.id << mensagens().join('|').toStdString();
    }
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção... Nota válidado, não pode ser excluido.")));
    EXPECT_TRUE(mensagens().contains(
        QStringLiteral("Atenção... Nota com status do SEFAZ diferente de \"Em Digitação\", não pode ser excluido.")));
    // Item and reference rows hang from the note's id, so they must go with it or they would be
    // left pointing at a note that no longer exists.
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 3"), 0);
    EXPECT_EQ(count("NOTAFISCAL_REFERENCIADA where ID_NOTA = 3"), 0);
}

// Another station closes or sends the note after this one's search (or while the confirmation
// is up): the deletion and the edition take the note's status as it is in the database now.
TEST_F(NotaFiscalForm, ANoteClosedOrSentAtAnotherStationIsNeitherDeletedNorEdited)
{
    // When the change comes before the deletion starts, the message names the reason. When it
    // comes while the question is on screen (durantePergunta), the first checks have already
    // passed and the refusal comes from the later one, with the general text for a changed record;
    // a null aviso stands for that text.
    const struct {
        const char* mudanca;
        bool durantePergunta;
        const char* aviso;
    } casos[] = {
        {"update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 3", false, "Atenção... Nota válidado, não pode ser excluido."},
        {"update NOTAFISCAL set NFE_SITUACAO = 'A' where ID = 3", false,
         "Atenção... Nota com status do SEFAZ diferente de \"Em Digitação\", não pode ser excluido."},
        {"update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 3", true, nullptr},
        {"update NOTAFISCAL set NFE_SITUACAO = 'L' where ID = 3", true, nullptr},
    };
    notaRow(3, "E", "E", "E", kHoje, 50, "3");
    exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) "
         "values (1, 3, 1, '1.102', 1, 10, 10)");
    // A connection of its own, so the change comes from outside the form's connection, as it would
    // from another machine.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_nota");
    // An ASSERT inside a lambda leaves the lambda and not the test: the failure is recorded, but
    // the lines after the call still run.
    auto naOutra = [&](const char* sql) {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
    };
    TfNotaFiscal& f = abre("Entrada");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mudanca);
        // One note serves all the cases, so it is put back to open before each search.
        exec("update NOTAFISCAL set STATUS_NOTA = 'E', NFE_SITUACAO = 'E' where ID = 3");
        // The search comes before the other station's change, so the list still shows the note as
        // open while the database no longer does.
        f.bbLocalizarClick();
        ASSERT_TRUE(lista().Locate("ID", 3));
        dialogs->clear();
        // The hook runs when the question is asked, so the change lands after the question appears
        // and before the "yes" takes effect.
        if (c.durantePergunta) dialogs->onQuestion = [&](const QString&) { naOutra(c.mudanca); };
        else naOutra(c.mudanca);
        dialogs->answers.push_back(IDYES);
        f.ac_excluir->trigger();
        QApplication::processEvents();
        // The hook would otherwise run again at the next question and apply this case's change at
        // the wrong moment.
        dialogs->onQuestion = nullptr;
        EXPECT_EQ(count("NOTAFISCAL where ID = 3"), 1) << mensagens().join('|').toStdString();
        // The item is counted too: a refusal that came after the items were deleted would leave a
        // note without them.
        EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 3"), 1);
        EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
        EXPECT_TRUE(dialogs->sawText(c.aviso ? QString::fromUtf8(c.aviso) : TomaRegistro::TextoRegistroAlterado()))
            << mensagens().join('|').toStdString();
    }
    // Edition from the list: a note closed at another station after the search is not opened.
    exec("update NOTAFISCAL set STATUS_NOTA = 'E', NFE_SITUACAO = 'E' where ID = 3");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 3));
    naOutra("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 3");
    dialogs->clear();
    f.ac_alterar->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->sawText(QStringLiteral("Atenção...\r Nota validada, não pode ser alterado."))) << mensagens().join('|').toStdString();
    // Besides the message, the data set must not have entered edition, since an open edition could
    // still be saved over the closed note.
    EXPECT_NE(nota().State(), TDataSetState::dsEdit);
}

// Comparison 0 is the whole text, 1 is text found anywhere and 2 is text at the start, all without
// regard to case. Quotes and percent signs in the search text stand for themselves.
TEST_F(NotaFiscalForm, TheThreeComparisonsFindTheTextLiterallyAndAlwaysBound)
{
    // The doubled quote is SQL for a single one, so the stored name is D'OURO 50%. It has both
    // characters that would do harm if the text were pasted into the command or used as a pattern.
    exec("update FORNECEDOR set NOMEFANTASIA = 'D''OURO 50%' where ID = 52");
    notaRow(1, "E", "E", QVariant(), kHoje, 50);
    notaRow(2, "E", "E", QVariant(), kHoje, 52, "000000020");
    notaRow(3, "E", "E", QVariant(), kHoje, 53, "000000030");
    // An outgoing note whose number also starts with seven zeros. It stays out of the results
    // because the page lists incoming notes.
    notaRow(4, "S", "E", QVariant(), kHoje, 50, "000000040");
    TfNotaFiscal& f = abre("Entrada");
    f.rbCampos->setChecked(true);
    // "%" finds note 2 alone because its name has a percent sign; as a wildcard it would find all
    // three. "ouro" with comparison 2 finds nothing, since the name starts with D'. The lists are
    // compared in order as well as in content.
    const struct { const char* campo; int tipo; const char* texto; QList<int> esperado; } casos[] = {
        {"Nome Fantasia", 0, "doces finos", {1}},
        {"Nome Fantasia", 0, "doces", {}},
        {"Nome Fantasia", 1, "o 50%", {2}},
        {"Nome Fantasia", 1, "%", {2}},
        {"Nome Fantasia", 2, "d'ouro", {2}},
        {"Nome Fantasia", 2, "ouro", {}},
        {"Nome Fantasia", 1, "o", {1, 2, 3}},
        {"Numero", 0, "000000030", {3}},
        {"Numero", 2, "0000000", {1, 2, 3}},
    };
    for (const auto& c : casos) {
        f.cbxCampos->setCurrentText(QString::fromUtf8(c.campo));
        f.cboxTipoConsulta->setCurrentIndex(c.tipo);
        f.edtPesquisa->setText(QString::fromUtf8(c.texto));
        f.bbLocalizarClick();
        EXPECT_EQ(ids(), c.esperado) << c.campo << " " << c.tipo << " " << c.texto;
    }
}

TEST_F(NotaFiscalForm, FiltersAndTheSummaryCountEmptyStatusAsNotClosed)
{
    // Notes 1 to 3 are the ones expected in the first search. Note 4 belongs to company 2 and note
    // 5 is three days old, outside the dates that the page opens with.
    notaRow(1, "E", "E", "A", kHoje, 50, "1", "100", "90");
    notaRow(2, "E", "V", "E", kHoje, 50, "2", "200", "180");
    notaRow(3, "E", QVariant(), QVariant(), kHoje, 50, "3", "50", "40");
    notaRow(4, "E", "E", QVariant(), kHoje, 50, "4", "10", "10", 2);
    notaRow(5, "E", "E", QVariant(), kHoje.addDays(-3), 50, "5", "10", "10");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    EXPECT_EQ(ids(), QList<int>({1, 2, 3}));
    EXPECT_EQ(f.LQuantidade->text(), "3");
    // Notes 1 and 3 are not closed, the empty status of note 3 included, so their gross value is
    // 100 + 50 = 150. The net total covers the closed note too: 90 + 180 + 40 = 310.
    EXPECT_EQ(f.LQuantidadeNaoFechado->text(), "2");
    EXPECT_EQ(f.LTotalValorBrutoNaoFechado->text(), "R$ 150,00");
    EXPECT_EQ(f.LTotalValorLiquido->text(), "R$ 310,00");
    // Status 0 does not filter, 1 is open and 2 is closed; "Nenhum" does not filter by the
    // authority's situation. Filtering by open leaves out note 3, whose status is empty, although
    // the summary counts it as not closed. The two filters add up, so closed and authorised
    // together find nothing.
    const struct { int status; const char* sefaz; QList<int> esperado; } casos[] = {
        {1, "Nenhum", {1}}, {2, "Nenhum", {2}}, {0, "Autorizada", {1}}, {0, "Em Digitação", {2}}, {2, "Autorizada", {}}};
    for (const auto& c : casos) {
        f.cboxFiltro->setCurrentIndex(c.status);
        f.cboxFiltroSEFAZ->setCurrentText(QString::fromUtf8(c.sefaz));
        f.bbLocalizarClick();
        EXPECT_EQ(ids(), c.esperado) << c.status << c.sefaz;
    }
    f.cboxFiltro->setCurrentIndex(0);
    f.cboxFiltroSEFAZ->setCurrentIndex(0);
    f.dtpInicio->setDate(kHoje.addDays(-5));
    f.bbLocalizarClick();
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 5}));
    // The end is now six days back and the start five, so the range is inverted: the search is
    // refused and the earlier list stays as it was.
    f.dtpFinal->setDate(kHoje.addDays(-6));
    f.bbLocalizarClick();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("A data inicial deve ser menor ou igual a data final.")));
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 5}));
    // The quick ID filter.
    ASSERT_TRUE(lista().Locate("ID", 2));
    f.edtFiltroID->setText("77");
    // An id that is not in the list must leave the cursor where it was, on note 2, so that an
    // action after it does not fall on some other note.
    f.FiltrarPorID();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Nenhum registro encontrado para o Filtro !")));
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), 2);
    f.edtFiltroID->setText("3");
    f.FiltrarPorID();
    EXPECT_EQ(lista().FieldByName("ID").AsInteger(), 3);
}

// A money discount on the whole note is measured against what the note comes to after its
// items' discounts: 100,00 of goods with 50,00 off the items takes at most 49,99 more.
TEST_F(NotaFiscalForm, AMoneyDiscountCannotTakeTheNoteBelowZeroAfterItsItemDiscounts)
{
    TfNotaFiscal& f = abre("Entrada");
    inclui(f);
    preencheCabecalho(f);
    // 60 is above the 50,00 that is left and 50 is equal to it; both are refused, because a note
    // of zero is not allowed either.
    for (const char* v : {"60", "50"}) {
        SCOPED_TRACE(v);
        // The totals of the last totalling: 100,00 of goods, 50,00 off the items.
        f.vValorBruto = Money(100);
        // The note has no items, so the totals are put in by hand, and again before each call, so
        // that each value is measured against the same 50,00.
        f.vValorLiquido = Money(50);
        dialogs->shown.clear();
        f.AplicarDescontoAcrescimo(NotaFiscalRotinas::OperacaoDesconto::DescontoValor, Money::parse(QString::fromLatin1(v)));
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8("Desconto não pode ser superior ou igual ao valor da nota após os "
                                                             "descontos dos itens (R$ 50,00).")});
        EXPECT_EQ(nota().FieldByName("VALOR_DESCONTO").AsMoney(), Money());
    }
    f.vValorBruto = Money(100);
    f.vValorLiquido = Money(50);
    // The largest value accepted: it leaves one cent on the note.
    f.AplicarDescontoAcrescimo(NotaFiscalRotinas::OperacaoDesconto::DescontoValor, Money::parse("49.99"));
    EXPECT_EQ(nota().FieldByName("VALOR_DESCONTO").AsMoney(), Money::parse("49.99"));
}

// A percentage (and the rate shown for a money value) is taken on what the note comes to
// without the discount or surcharge that the new one replaces: 100,00 of goods that already
// have 10,00 off (the last totalling gave 90,00) get 10,00 for 10%, and 20,00 off is 20%.
TEST_F(NotaFiscalForm, ANewDiscountOrSurchargeIsMeasuredWithoutTheOneItReplaces)
{
    using Op = NotaFiscalRotinas::OperacaoDesconto;
    TfNotaFiscal& f = abre("Entrada");
    inclui(f);
    preencheCabecalho(f);
    // Each case applies 10,00 with "antes" and then replaces it with "op". The old value is taken
    // out first: 90 + 10 or 110 - 10, both 100. So 50% after a surcharge is 50,00; measured on 110
    // it would be 55,00. Only one of the two kinds stays on the note, so the fields of the other
    // go to zero.
    const struct { Op antes; Op op; const char* valor; const char* desconto; const char* taxaDesconto; const char* acrescimo;
                   const char* taxaAcrescimo; } casos[] = {
        {Op::DescontoValor, Op::DescontoPercentual, "10", "10", "10", "0", "0"},
        {Op::DescontoValor, Op::DescontoValor, "20", "20", "20", "0", "0"},
        {Op::DescontoValor, Op::AcrescimoPercentual, "10", "0", "0", "10", "10"},
        {Op::AcrescimoValor, Op::AcrescimoValor, "5", "0", "0", "5", "5"},
        {Op::AcrescimoValor, Op::DescontoPercentual, "50", "50", "50", "0", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // First 10,00 off (or on) a note of 100,00 of goods.
        f.vValorBruto = Money(100);
        f.vValorLiquido = Money(100);
        f.AplicarDescontoAcrescimo(c.antes, Money(10));
        // The totals of the last totalling, with that discount or surcharge.
        f.vValorBruto = Money(100);
        // What a totalling would give after the first step: 100 - 10 = 90 with the discount, 100 +
        // 10 = 110 with the surcharge.
        f.vValorLiquido = c.antes == Op::DescontoValor ? Money(90) : Money(110);
        dialogs->shown.clear();
        f.AplicarDescontoAcrescimo(c.op, Money::parse(QString::fromLatin1(c.valor)));
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
        EXPECT_EQ(nota().FieldByName("VALOR_DESCONTO").AsMoney(), Money::parse(QString::fromLatin1(c.desconto)));
        EXPECT_EQ(nota().FieldByName("TAXA_DESCONTO").AsMoney(), Money::parse(QString::fromLatin1(c.taxaDesconto)));
        EXPECT_EQ(nota().FieldByName("VALOR_ACRESCIMO").AsMoney(), Money::parse(QString::fromLatin1(c.acrescimo)));
        EXPECT_EQ(nota().FieldByName("TAXA_ACRESCIMO").AsMoney(), Money::parse(QString::fromLatin1(c.taxaAcrescimo)));
    }
}

TEST_F(NotaFiscalForm, DiscountDialogRefusalKeepsTheEarlierDiscountAndTotalsAreWritten)
{
    TfNotaFiscal& f = abre("Entrada");
    inclui(f);
    preencheCabecalho(f);
    // The totals of the last totalling.
    f.vValorBruto = Money(200);
    f.vValorLiquido = Money(200);
    f.AplicarDescontoAcrescimo(NotaFiscalRotinas::OperacaoDesconto::DescontoValor, Money(20));
    EXPECT_EQ(nota().FieldByName("VALOR_DESCONTO").AsMoney(), Money(20));
    // The rate is worked out from the money value: 20 of 200 is 10%.
    EXPECT_EQ(nota().FieldByName("TAXA_DESCONTO").AsMoney(), Money(10));
    // A refused value: the box, and the discount stays.
    f.vValorBruto = Money(200);
    f.vValorLiquido = Money(200);
    // One hundredth above the limit of 99%, so the refusal is tested right at its edge.
    f.AplicarDescontoAcrescimo(NotaFiscalRotinas::OperacaoDesconto::DescontoPercentual, Money::parse("99.01"));
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Desconto não pode ser superior a 99%.")));
    EXPECT_EQ(nota().FieldByName("VALOR_DESCONTO").AsMoney(), Money(20));
    // "Sem Frete" writes "9".
    f.cBoxModelFrete->setCurrentIndex(3);
    // The code written comes from the position in the box, but is not that position in each case:
    // position 3 gives "9", while position 1 gives "1".
    f.GravarTotaisNota();
    EXPECT_EQ(campo("FRETE_POR_CONTA"), "9");
    f.cBoxModelFrete->setCurrentIndex(1);
    f.GravarTotaisNota();
    EXPECT_EQ(campo("FRETE_POR_CONTA"), "1");
    // F11 while only browsing does nothing.
    f.ac_cancelar->trigger();
    QApplication::processEvents();
    dialogs->shown.clear();
    // The key handler is called directly after the cancel has ended the insertion. With no note
    // being edited there is nothing to discount, so no message may appear.
    f.FormKeyDown(Qt::Key_F11);
    EXPECT_TRUE(mensagens().isEmpty());
}

}  // namespace

#include "fiscal/uConsNotasFiscaisEntrada.h"
#include "fiscal/uVisualizaItensNota.h"

#include <QLabel>

namespace {

// Tests of the values that come from a note's items: the form's own totals, the item view and the
// lookup of incoming notes.
class NotaFiscalItens : public NotaFiscalTest {
protected:
    // The total is given by the caller and not worked out here, so a test can store a total,
    // discount and rate that do not match to the cent. Decimals go as text, so that a value such
    // as 666.67 is not first rounded to a binary fraction.
    void item(int nota, int id, const char* qtd, const char* unitario, const char* total, const char* desconto = "0",
              const char* acrescimo = "0", const char* taxaDesconto = "0")
    {
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
             "VALOR_DESCONTO, VALOR_ACRESCIMO, TAXA_DESCONTO) values (?, ?, 0, '5.102', ?, ?, ?, ?, ?, ?)",
             {id, nota, qtd, unitario, total, desconto, acrescimo, taxaDesconto});
    }
};

// Gross is 100 + 60 = 160. The second item has 10 off and the note itself 16 off, so the net is
// 160 - 10 - 16 = 134. The note is stored with totals of 0, so the right figures can only have
// come from the items.
TEST_F(NotaFiscalItens, TheLoadedNoteIsTotalledFromItsItemsAndTheSaveWritesTheTotals)
{
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010", "0", "0");
    exec("update NOTAFISCAL set VALOR_DESCONTO = 16, TAXA_DESCONTO = 10 where ID = 1");
    item(1, 1, "1", "100", "100");
    item(1, 2, "1", "60", "50", "10");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    // Loading the note for edition is what totals it; the search alone has only read the list.
    f.ac_alterar->trigger();
    QApplication::processEvents();
    EXPECT_EQ(f.vValorBruto, Money(160));
    EXPECT_EQ(f.vValorLiquido, Money(134));
    EXPECT_EQ(f.lblSubTotal->text(), "R$ 160,00");
    EXPECT_EQ(f.lblValorTotal->text(), "R$ 134,00");
    EXPECT_EQ(f.lblDescAcrescDescricao->text(), "Desconto : 10,00%");
    f.ac_salvar->trigger();
    QApplication::processEvents();
    // The products' total is saved before discounts, 160, and the note's total after both
    // discounts, 134.
    EXPECT_EQ(value("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 1").toString().toDouble(), 160.0)
        << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select VALOR_TOTAL_NOTA from NOTAFISCAL where ID = 1").toString().toDouble(), 134.0);
}

TEST_F(NotaFiscalItens, TheItemViewShowsTheItemsAfterTheirDiscountsAndTheNotesTotal)
{
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010", "0", "0");
    exec("update NOTAFISCAL set VALOR_FRETE = 5 where ID = 1");
    // Two pieces at 10 are 20, with 2 off: a stored total of 18 and a rate of 10%.
    item(1, 1, "2", "10", "18", "2", "0", "10");
    TfVisualizaItensNota v;
    // The id has to be set before CarregaItens, which uses it to know whose items to load. The
    // main form is not needed.
    v.ID_Nota = 1;
    v.CarregaItens();
    EXPECT_EQ(v.lblSubTotal->text(), "R$ 18,00");
    // 20 - 2 + 2 (discount back, then off) + freight 5.
    EXPECT_EQ(v.lblValorTotal->text(), "R$ 23,00");
    EXPECT_EQ(v.lblQuantidade->text(), "  Total quantidade peças : 2,0");
    // The view shows 23,00 but does not write it: the stored total is still the 0 that the row
    // started with.
    EXPECT_EQ(count("NOTAFISCAL where ID = 1 and VALOR_TOTAL_NOTA = 0"), 1);
}

// The products' value is what the items are worth after their own discounts, as stored: a
// rate kept with two decimals (333.33 off 1,000.00 is 33.33 %) gives no cents of its own, and
// the products never exceed a note that has nothing added.
TEST_F(NotaFiscalItens, TheItemViewsProductsAreTheItemsStoredValues)
{
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010", "0", "0");
    // 1000 - 333.33 = 666.67 is stored, but 33.33% of 1000 is 333.30, which would leave 666.70.
    // Working from the rate would thus show three cents too many.
    item(1, 1, "1", "1000", "666.67", "333.33", "0", "33.33");
    item(1, 2, "3", "0.35", "1.05");
    TfVisualizaItensNota v;
    v.ID_Nota = 1;
    v.CarregaItens();
    // 666.67 + 1.05 = 667.72, and with no freight or other addition the note's total is the same.
    EXPECT_EQ(v.lblSubTotal->text(), "R$ 667,72");
    EXPECT_EQ(v.lblValorTotal->text(), "R$ 667,72");
    // The view changes nothing: Delete on its grid leaves the note's items.
    v.show();
    v.GridItens->setFocus();
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key is sent straight to the grid, so the test does not depend on the window having the
    // keyboard focus.
    QApplication::sendEvent(v.GridItens, &tecla);
    QApplication::processEvents();
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), 2);
}

TEST_F(NotaFiscalItens, TheIncomingNotesLookupReadsItsOwnList)
{
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010");
    notaRow(2, "E", "E", QVariant(), kHoje, 52, "000000020");
    notaRow(3, "S", "E", QVariant(), kHoje, 50, "000000030");
    notaRow(4, "E", "E", QVariant(), kHoje, 50, "000000040", "1", "1", 2);
    // The main page is opened and searched first, so that there is a list which the lookup could
    // disturb.
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    // A copy of the page's ids, compared again after all the lookups have run.
    const QList<int> pagina = ids();
    TfConsNotasFiscaisEntrada c;
    // Notes 3 (outgoing) and 4 (company 2) have the same supplier as note 1 and still must not
    // appear. "00000001" has eight digits and so fits 000000010 but not 000000020. "%" is again
    // plain text, which no CNPJ contains.
    const struct { const char* campo; int tipo; const char* texto; QList<int> esperado; } casos[] = {
        {"Fornecedor", 1, "doces", {1}}, {"Número", 0, "000000020", {2}}, {"Número", 2, "00000001", {1}}, {"CNPJ", 1, "%", {}}};
    for (const auto& k : casos) {
        c.cbxCampos->setCurrentText(QString::fromUtf8(k.campo));
        c.cboxTipoConsulta->setCurrentIndex(k.tipo);
        c.edtPesquisa->setText(QString::fromUtf8(k.texto));
        c.bbLocalizarClick();
        QList<int> achados;
        TClientDataSet& l = *TfConsNotasFiscaisEntrada::Lista();
        for (l.First(); !l.Eof(); l.Next()) achados << l.FieldByName("ID").AsInteger();
        EXPECT_EQ(achados, k.esperado) << k.campo << " " << k.texto;
    }
    // The lookup has searched several times by now; were the list shared, the page would show the
    // result of its last search.
    EXPECT_EQ(ids(), pagina);
}

}  // namespace

namespace {

TEST_F(NotaFiscalForm, AlterRefusesAValidatedNoteAndLoadsAnOpenOneWithItsFreight)
{
    notaRow(1, "E", "V");
    notaRow(2, "E", "E", QVariant(), kHoje, 51, "000000020");
    // Freight code 5 is shown at position 3 of the box, the same position that is written as "9"
    // when the totals are saved.
    exec("update NOTAFISCAL set FRETE_POR_CONTA = '5' where ID = 2");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    f.ac_alterar->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção...\r Nota validada, não pode ser alterado.")));
    EXPECT_NE(nota().State(), TDataSetState::dsEdit);
    ASSERT_TRUE(lista().Locate("ID", 2));
    f.ac_alterar->trigger();
    QApplication::processEvents();
    // The refusal for note 1 must not stop a later edition: the same form goes on to open note 2.
    EXPECT_EQ(nota().State(), TDataSetState::dsEdit);
    EXPECT_EQ(campo("ID"), "2");
    EXPECT_EQ(f.cBoxModelFrete->currentIndex(), 3);
    // The foreign supplier of the loaded incoming note shows the import tabs.
    EXPECT_TRUE(f.bFornecedorExterior);
    EXPECT_TRUE(f.PaginaExtra->isTabVisible(4));
    // Ends the edition before the form goes; a cancelled edition must leave both notes in the
    // table, unlike a cancelled insertion, which leaves none.
    f.ac_cancelar->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count("NOTAFISCAL"), 2);
}

}  // namespace

namespace {

// The same rule as for a cancelled inclusion, applied to a saved note: the deletion itself goes
// ahead in both cases, and what changes is whether 42 returns to the series or is reported as one
// to be voided.
TEST_F(NotaFiscalForm, DeletingAnOutgoingNoteGivesItsNumberBackOnlyWhileItIsTheLast)
{
    const struct { bool outraEstacao; int restantes42; } casos[] = {{false, 0}, {true, 1}};
    for (const auto& c : casos) {
        // Both tables are emptied because each case uses the same note id and the same numbers
        // again.
        exec("delete from NOTAFISCAL");
        exec("delete from SEQUENCIAL_NFE");
        exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000042', '1', 1)");
        if (c.outraEstacao) exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000043', '1', 1)");
        // The note is inserted by hand rather than included in the form, so the series holds
        // exactly the rows above and no number is taken on the way.
        exec("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, STATUS_NOTA, "
             "NFE_SITUACAO, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) values (9, 1, 50, '6.102', 5, 1, "
             "'000000042', '1', 'E', 'E', 'S', ?, ?, '10:00:00')",
             {kHoje, kHoje});
        TfNotaFiscal& f = abre("Saida");
        f.bbLocalizarClick();
        ASSERT_TRUE(lista().Locate("ID", 9));
        dialogs->answers.push_back(IDYES);
        f.ac_excluirExecute();
        QApplication::processEvents();
        EXPECT_EQ(count("NOTAFISCAL"), 0) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("SEQUENCIAL_NFE where cast(NUM_NOTA as integer) = 42"), c.restantes42) << c.outraEstacao;
        // The notice must appear when 43 exists and must be absent when 42 went back, since a
        // number that is free again will be used by the next note.
        EXPECT_EQ(mensagens().contains(kAvisoInutilizar42), c.outraEstacao) << mensagens().join('|').toStdString();
        form.reset();
    }
}

}  // namespace
