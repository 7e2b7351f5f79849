// The receipt form driven through its actions: new receipts in both modes with their
// defaults, the fiscal number reserved and given back, the search with its kinds and
// filters, the client checks, the deletion with its consignment links, and the button
// states.
#include "tests/sales/NFCupomFixture.h"
#include "tests/support/TextoLongoNaTabela.h"
#include "platform/DataSetProvider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "tests/support/ConsultaClienteRespondida.h"
#include "sales/rules/NFCupomRotinas.h"
#include "shell/base/DBControls.h"
#include "formparts/CadastroControles.h"

using namespace cupom_teste;

namespace {

// Runs the receipt form through its actions and buttons and compares the form's datasets, the
// recorded dialogs and the stored rows. abre opens the form in mode "C" for sales or "T" for
// exchanges, ac_incluir puts the receipt dataset into insert, and ac_salvar or ac_cancelar ends
// it. The settings are held in shared objects, so a test that changes their table loads them again
// before it opens the form. The client and deletion tests have fixtures of their own that bring
// the form to a new receipt or onto a listed one.
class NFCupom : public NFCupomTest {};

// ---------------------------------------------------------------- new receipt

TEST_F(NFCupom, SaleModeWithAConnectedTerminalRefusesTheNewReceipt)
{
    exec("insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 1)");
    TfNFCupom& f = abre("C");
    // Counted before the action, so the check below shows that the refusal added no receipt; the
    // log has to stay empty as well.
    const int antes = count("CUPOMFISCAL");
    f.ac_incluir->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->sawText("Não é permitido incluir cupom. Utilize o Modulo PDV")) << mensagens().join('|').toStdString();
    EXPECT_NE(cupom().State(), TDataSetState::dsInsert);
    EXPECT_EQ(count("CUPOMFISCAL"), antes);
    EXPECT_EQ(count("LOG"), 0);
}

TEST_F(NFCupom, ExchangeModeWithAConnectedTerminalTakesANegativeNumberAndSavesIt)
{
    exec("insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 2)");
    TfNFCupom& f = abre("T");
    f.ac_incluir->trigger();
    QApplication::processEvents();
    ASSERT_EQ(cupom().State(), TDataSetState::dsInsert);
    const int id = cupom().FieldByName("IDCUPOM").AsInteger();
    // Exchange receipts get numbers below zero here, while the sale test expects one above zero,
    // so the two ranges cannot meet.
    EXPECT_LT(id, 0);
    // The receipt's checks want a client that exists.
    f.DBEditIDCliente->setText("300");
    f.DBEditIDClienteKeyPress();
    // Set straight on the field, since the salesperson is not what this test is about and saving
    // requires one.
    cupom().FieldByName("ID_VENDEDOR").SetAsInteger(7);
    f.ac_salvar->trigger();
    QApplication::processEvents();
    // Looks for the row by its negative number and by mode, so a receipt saved under another
    // number or as a sale would fail.
    EXPECT_EQ(count("CUPOMFISCAL where IDCUPOM = ? and TIPO_OPERACAO = 'T'", {id}), 1) << mensagens().join('|').toStdString();
}

// The salesperson and the payment form refused over a list with nothing in it go on with where
// the main window registers them; over a list with rows the refusal stands alone.
TEST_F(NFCupom, ASalespersonOrPaymentFormMissingFromTheSetUpIsNamedWhereItIsRegistered)
{
    // prepara is the SQL that empties a list or leaves it filled. vendedor is the name to type, or
    // null to leave the salesperson blank. mensagem is the full text the save has to end with.
    struct Caso {
        const char* prepara;
        const char* vendedor;
        QString mensagem;
    };
    // Client 310 has no salesperson of its own to bring.
    cliente(310, "SEM VENDEDOR", "SP", "F", "S", "", 1, 0);
    // The first two cases switch off all the rows of one list, so the message goes on with the
    // menu path. The third leaves the lists filled, and the same refusal comes without the path.
    const Caso casos[] = {
        {"update VENDEDOR set ATIVO = 'N'", nullptr,
         "Atenção...\rÉ necessário informar o Vendedor(a).\rCadastre em Cadastros > Vendedor."},
        {"update FORMAPAGAMENTO set ATIVO = 'N'", "VENDEDORA",
         "Atenção...\rÉ necessário informar a Forma de Pagamento.\rCadastre em Pré Cadastros > Formas de Pagamento."},
        {"update VENDEDOR set ATIVO = 'S'", nullptr, "Atenção...\rÉ necessário informar o Vendedor(a)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.prepara);
        // An update from the round before is still in the database, so both lists are switched on
        // again before the case changes one of them.
        exec("update VENDEDOR set ATIVO = 'S'");
        exec("update FORMAPAGAMENTO set ATIVO = 'S'");
        exec(QString::fromLatin1(c.prepara));
        TfNFCupom& f = abre("C");
        f.ac_incluir->trigger();
        QApplication::processEvents();
        ASSERT_EQ(cupom().State(), TDataSetState::dsInsert);
        f.DBEditIDCliente->setFocus();
        // Typed as keys and ended with Return, so the client is looked up as it is for an
        // operator.
        QTest::keyClicks(f.DBEditIDCliente, "310");
        QTest::keyClick(f.DBEditIDCliente, Qt::Key_Return);
        QApplication::processEvents();
        // The payment form is reached only once a salesperson is given; without one, the save
        // would stop at the salesperson message.
        if (c.vendedor) {
            f.dblID_Vendedor->setFocus();
            QTest::keyClicks(f.dblID_Vendedor, QString::fromLatin1(c.vendedor));
            QApplication::processEvents();
        }
        // Clears the dialogs of the client step, so an empty list after saving means that the save
        // said nothing.
        dialogs->clear();
        f.ac_salvar->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().text, c.mensagem) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("CUPOMFISCAL"), 0);
        // Destroys the form with its unfinished receipt before the next round opens a new one.
        form.reset();
    }
}

TEST_F(NFCupom, ASavedReceiptCarriesEveryDefault)
{
    exec("update NFE_CONFIGURACAO set PROCESSO_EMISSAO = 1 where ID_EMPRESA = 1");
    // One instance is shared by the whole program. The issuer fields are filled after abre because
    // showing the form loads the settings and would replace values set earlier.
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    TfNFCupom& f = abre("C");
    // The issuer as the settings hold it (the company row may lack a settings row here).
    cfg->Emit_UF = "SP";
    cfg->Emit_Logradouro = "RUA DAS FESTAS";
    cfg->Emit_Logra_numero = "10";
    cfg->Emit_Info_Compl_Padrao = "OBRIGADO";
    f.ac_incluir->trigger();
    QApplication::processEvents();
    ASSERT_EQ(cupom().State(), TDataSetState::dsInsert);
    const int id = cupom().FieldByName("IDCUPOM").AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(f.sInserirAlterarItem, "I");
    // Until a client is taken, the form counts it as not existing and not active.
    EXPECT_TRUE(f.bClienta_NaoExiste);
    EXPECT_FALSE(f.bCliente_Ativo);
    // The receipt's checks want a client that exists.
    f.DBEditIDCliente->setText("300");
    f.DBEditIDClienteKeyPress();
    cupom().FieldByName("ID_VENDEDOR").SetAsInteger(7);
    f.ac_salvar->trigger();
    QApplication::processEvents();
    ASSERT_EQ(count("CUPOMFISCAL where IDCUPOM = ?", {id}), 1) << mensagens().join('|').toStdString();
    // Reads the row back with a query of its own, so the values compared are the stored ones and
    // not those still in the form's dataset.
    QSqlQuery q(DMServer->Conexao());
    q.prepare("select DATA, HORA, DATA_ALT, ID_CLIENTE, ID_ECF, MODELO_NF, ID_TRANSPORTADORA, NUM_ORCAMENTO, "
              "ID_ORCAMENTO_TRANSFERIDO, ID_USUARIO, COO, COMISSAO, TOTALTROCA, TOTAL_FRETE, OUTRAS_DESPESAS_ACESSORIAS, "
              "ID_FORMAPAGAMENTO, TRANSFERIU_CENTRAL, TIPO_FRETE, NFE_SITUACAO, UF_EMBARQUE, UF_SAIDAPAIS, LOCAL_EMBARQUE, "
              "LOCAL_EXPORTA, LOCAL_DESPACHO, INFORMACOES_ADD_COMPLEMENTARES, VALIDADO, XMLNFEGERADO, XMLNFEENVIADO, "
              "EXPEDICAO, PDV_CANCELADO, ID_CFOP, ID_ICMS, ID_EMPRESA, TIPO_OPERACAO, ID_PDV, DESCONTO, ACRESCIMO, TOTICMS "
              "from CUPOMFISCAL where IDCUPOM = ?");
    q.addBindValue(id);
    ASSERT_TRUE(q.exec() && q.next());
    // Turns a column into comparable text: byte arrays are read as UTF-8, and the blanks that pad
    // fixed-length columns are trimmed, so "S" and a padded "S" compare alike.
    auto t = [&](const char* c) {
        QVariant v = q.value(QString::fromLatin1(c));
        if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
        return v.toString().trimmed();
    };
    EXPECT_EQ(q.value("DATA").toDate(), kHoje);
    // An exact second can be expected only because the clock stands still during the test.
    EXPECT_EQ(q.value("HORA").toTime(), QTime(10, 20, 30));
    EXPECT_EQ(q.value("DATA_ALT").toDate(), kHoje);
    EXPECT_EQ(q.value("ID_CLIENTE").toInt(), 300);
    // These have to be stored as 0. toInt also gives 0 for a null, so this check alone does not
    // tell the two apart.
    for (const char* c : {"ID_ECF", "MODELO_NF", "ID_TRANSPORTADORA", "NUM_ORCAMENTO", "ID_ORCAMENTO_TRANSFERIDO"})
        EXPECT_EQ(q.value(c).toInt(), 0) << c;
    for (const char* c : {"COMISSAO", "TOTALTROCA", "TOTAL_FRETE", "OUTRAS_DESPESAS_ACESSORIAS", "DESCONTO", "ACRESCIMO", "TOTICMS"})
        EXPECT_EQ(q.value(c).toDouble(), 0.0) << c;
    EXPECT_EQ(q.value("ID_USUARIO").toInt(), 1);
    EXPECT_EQ(t("COO"), "0");
    EXPECT_EQ(q.value("ID_FORMAPAGAMENTO").toInt(), 1);
    EXPECT_EQ(t("TRANSFERIU_CENTRAL"), "S");
    EXPECT_EQ(q.value("TIPO_FRETE").toInt(), 9);
    EXPECT_EQ(t("NFE_SITUACAO"), "E");
    EXPECT_EQ(t("UF_EMBARQUE"), "SP");
    EXPECT_EQ(t("UF_SAIDAPAIS"), "SP");
    // The three places are put together from the issuer's street and number: "RUA DAS FESTAS" and
    // "10" give "RUA DAS FESTAS nº10".
    for (const char* c : {"LOCAL_EMBARQUE", "LOCAL_EXPORTA", "LOCAL_DESPACHO"}) EXPECT_EQ(t(c), "RUA DAS FESTAS nº10") << c;
    EXPECT_EQ(t("INFORMACOES_ADD_COMPLEMENTARES"), "OBRIGADO");
    for (const char* c : {"VALIDADO", "XMLNFEGERADO", "XMLNFEENVIADO", "EXPEDICAO", "PDV_CANCELADO"}) EXPECT_EQ(t(c), "N") << c;
    EXPECT_EQ(t("ID_CFOP"), "5.102");
    EXPECT_EQ(q.value("ID_ICMS").toInt(), 1);
    EXPECT_EQ(q.value("ID_EMPRESA").toInt(), 1);
    EXPECT_EQ(t("TIPO_OPERACAO"), "C");
    EXPECT_EQ(q.value("ID_PDV").toInt(), 1);
    // Inserting and saving one receipt leaves one insert entry in the log, not one for each step.
    EXPECT_EQ(count("LOG where ACAO = 'I' and upper(TABELA) = 'CUPOMFISCAL'"), 1);
}

TEST_F(NFCupom, ExchangeModeWithoutAReturnCfopWarnsAndTakes1202)
{
    // Two blanks have to count as no CFOP at all, as a plain test for an empty text would not see
    // them.
    exec("update CONFIGURACOES_GERAIS set CFOPDEVOLUCAO = '  ' where ID_EMPRESA = 1");
    // The settings are kept in memory, so the update has no effect until they are loaded again.
    ConfigGerais::Carrega(1);
    TfNFCupom& f = abre("T");
    f.ac_incluir->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->sawText("Aviso...\rInformar a CFOP de Devolução na aba Configurações Gerais do Sistema Korva.\r"
                                 "Defina em Configurações > Parâmetros Gerais."))
        << mensagens().join('|').toStdString();
    // The fallback is the return code 1.202, not the 5.102 a sale receipt starts with.
    EXPECT_EQ(cupom().FieldByName("ID_CFOP").AsString(), "1.202");
    EXPECT_EQ(cupom().FieldByName("TIPO_OPERACAO").AsString(), "T");
}

TEST_F(NFCupom, ExchangeModeTakesTheReturnCfopOfTheSettings)
{
    exec("update CONFIGURACOES_GERAIS set CFOPDEVOLUCAO = '1.411' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    TfNFCupom& f = abre("T");
    f.ac_incluir->trigger();
    // A CFOP that is set is taken as it stands, and the warning about a missing one does not come.
    EXPECT_EQ(cupom().FieldByName("ID_CFOP").AsString(), "1.411");
    EXPECT_FALSE(dialogs->sawText("CFOP de Devolução"));
}

// ---------------------------------------------------------------- fiscal number

TEST_F(NFCupom, ANewReceiptReservesTheNextNumberAndCancelGivesExactlyThatOneBack)
{
    exec("update CONFIGURACOES_GERAIS set INCLUIR_NF_JA_COM_NUMERO = 'S' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000123', '1', 1)");
    // The higher number belongs to series 2. Taking the maximum over both series would give 501
    // instead of 124.
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000500', '2', 1)");
    TfNFCupom& f = abre("C");
    f.ac_incluir->trigger();
    QApplication::processEvents();
    // 123 + 1 = 124, kept as text and filled with zeros to eight digits like the stored numbers.
    EXPECT_EQ(cupom().FieldByName("NUMERO").AsString(), "00000124");
    EXPECT_EQ(cupom().FieldByName("SERIE").AsString().trimmed(), "1");
    // The reservation is a row in the table while the receipt is still unsaved. The cast lets 124
    // match the zero-filled text.
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1 and cast(NUM_NOTA as integer) = 124 and trim(SERIE) = '1'"), 1);
    f.ac_cancelar->trigger();
    QApplication::processEvents();
    // The count alone could hide a wrong deletion, so the two rows that were there before are also
    // looked up by number.
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1"), 2);
    EXPECT_EQ(count("SEQUENCIAL_NFE where cast(NUM_NOTA as integer) = 123"), 1);
    EXPECT_EQ(count("SEQUENCIAL_NFE where cast(NUM_NOTA as integer) = 500"), 1);
    // The next new receipt reserves the same number again.
    f.ac_incluir->trigger();
    EXPECT_EQ(cupom().FieldByName("NUMERO").AsString(), "00000124");
    // Takes the reservation back once more, and the check after it wants no error dialog from
    // either round.
    f.ac_cancelar->trigger();
    EXPECT_TRUE(dialogs->texts().filter("Erro").isEmpty()) << mensagens().join('|').toStdString();
}

// Leaving the form (Esc, or closing its page) while a new receipt is still being entered is a
// cancel: its reserved number goes back, else the series keeps a number that no note ever takes.
TEST_F(NFCupom, ClosingTheFormOverANewReceiptGivesItsReservedNumberBack)
{
    exec("update CONFIGURACOES_GERAIS set INCLUIR_NF_JA_COM_NUMERO = 'S' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000123', '1', 1)");
    TfNFCupom& f = abre("C");
    f.ac_incluir->trigger();
    ASSERT_EQ(cupom().FieldByName("NUMERO").AsString(), "00000124");
    // The form is closed while the dataset is still in insert, with neither save nor cancel
    // pressed.
    f.close();
    QApplication::processEvents();
    // The starting row 123 is left alone and no receipt was stored, so the number is free for the
    // next one.
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1"), 1);
    EXPECT_EQ(count("SEQUENCIAL_NFE where cast(NUM_NOTA as integer) = 124"), 0);
    EXPECT_EQ(count("CUPOMFISCAL"), 0);
    // The form opened again starts the next receipt on that same number.
    form.reset();
    TfNFCupom& g = abre("C");
    g.ac_incluir->trigger();
    EXPECT_EQ(cupom().FieldByName("NUMERO").AsString(), "00000124");
    g.ac_cancelar->trigger();
}

TEST_F(NFCupom, WithoutTheSettingNoNumberIsReserved)
{
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000123', '1', 1)");
    TfNFCupom& f = abre("C");
    f.ac_incluir->trigger();
    EXPECT_TRUE(cupom().FieldByName("NUMERO").AsString().isEmpty());
    // The row for 123 stays the only one, so nothing was reserved behind the empty number.
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    f.ac_cancelar->trigger();
}

// ---------------------------------------------------------------- search

TEST_F(NFCupom, TheSearchByFieldFindsWhatEachKindOfQueryAsks)
{
    // The names place "ana" at the start, after a blank and inside a word. Clients 304 and 305
    // differ in "50%" and "50X", which a "%" taken as a wildcard could not tell apart.
    cliente(301, "ANA CLARA", "SP", "F");
    cliente(302, "JOSE ANA", "SP", "F");
    cliente(303, "CRISTIANA", "SP", "F");
    cliente(304, "BRUNO 50% O'NEIL", "SP", "F");
    cliente(305, "BRUNO 50X ONEIL", "SP", "F");
    cliente(306, "ANA OUTRA EMPRESA", "SP", "F", "S", "", 2);
    // Dated 400 days back and still expected in the results, since a search by text is not bound
    // to the period.
    cupomRow(1, "C", "N", "E", kHoje.addDays(-400), 301);
    cupomRow(2, "C", "S", "A", kHoje, 302);
    cupomRow(3, "C", "N", "E", kHoje, 303);
    cupomRow(4, "C", "N", "E", kHoje, 304);
    cupomRow(5, "C", "N", "E", kHoje, 305);
    cupomRow(6, "T", "N", "E", kHoje, 301);   // exchange mode
    cupomRow(7, "C", "N", "E", kHoje, 306, 2); // another company
    TfNFCupom& f = abre("C");
    f.rbCampos->setChecked(true);
    f.cbxCampos->setCurrentText("Nome do Cliente - \"Fantasia\"");
    // tipo is the index in the list of query kinds: 0 for equal, 1 for contains, 2 for begins
    // with. esperado holds the receipt numbers.
    const struct {
        int tipo;
        const char* texto;
        QList<int> esperado;
    } casos[] = {
        {1, "ana", {1, 2, 3}},          // "contém": start, end, middle, either case; only company and mode
        {2, "ana", {1}},                 // "inicia": prefixes only
        {2, "CRIS", {3}},
        {0, "jose ana  ", {2}},          // "igual", trailing blanks do not count
        {0, "jose", {}},
        {1, "50%", {4}},                 // a typed "%" is found literally
        {1, "O'NEIL", {4}},              // and a quote
        {1, "50_", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // All the cases run on one open form, so each search has to replace the result of the one
        // before.
        f.cboxTipoConsulta->setCurrentIndex(c.tipo);
        f.edtPesquisa->setText(QString::fromUtf8(c.texto));
        f.bbLocalizar->click();
        EXPECT_EQ(ids(), c.esperado);
    }
    // A search that finds nothing gives an empty list and no dialog, as "jose" and "50_" show.
    EXPECT_TRUE(dialogs->shown.empty()) << mensagens().join('|').toStdString();
}

TEST_F(NFCupom, TheSearchFiltersAndThePeriod)
{
    cupomRow(1, "C", "N", "E", kHoje.addDays(-10));
    cupomRow(2, "C", "S", "A", kHoje);
    cupomRow(3, "C", "N", "E", kHoje, 300, 1, "S");         // cancelled at the point of sale
    // In SQL a comparison with null is not true, so a plain test on the mark would lose this
    // receipt. It has to be listed with the uncancelled ones.
    cupomRow(4, "C", "N", "E", kHoje, 300, 1, QVariant());  // no mark at all
    cupomRow(5, "C", "N", "R", kHoje, 300, 1, "N", "", 8);
    TfNFCupom& f = abre("C");
    // The period of today.
    f.bbLocalizar->click();
    // Receipt 1 falls out by its date and receipt 3 by its cancel mark.
    EXPECT_EQ(ids(), (QList<int>{2, 4, 5}));
    // "Campos" with no text ignores the period.
    f.rbCampos->setChecked(true);
    f.edtPesquisa->clear();
    f.bbLocalizar->click();
    EXPECT_EQ(ids(), (QList<int>{1, 2, 4, 5}));
    // Entry 1 keeps the open receipts and entry 2 the closed one. Each filter goes back to entry 0
    // before the next is tried, so the results do not mix.
    f.cboxFiltro->setCurrentIndex(1);
    f.bbLocalizar->click();
    EXPECT_EQ(ids(), (QList<int>{1, 4, 5}));
    f.cboxFiltro->setCurrentIndex(2);
    f.bbLocalizar->click();
    EXPECT_EQ(ids(), (QList<int>{2}));
    f.cboxFiltro->setCurrentIndex(0);
    f.cboxFiltroVendedor->setCurrentText("OUTRO VENDEDOR");
    f.bbLocalizar->click();
    // Receipt 5 is the one created for salesperson 8, and also the one with status "R" that the
    // next filter looks for.
    EXPECT_EQ(ids(), (QList<int>{5}));
    f.cboxFiltroVendedor->setCurrentIndex(0);
    f.cboxFiltroSEFAZ->setCurrentText("Rejeitada");
    f.bbLocalizar->click();
    EXPECT_EQ(ids(), (QList<int>{5}));
    f.cboxFiltroSEFAZ->setCurrentIndex(0);
    // The point-of-sale tick lists only the cancelled ones.
    f.cbCancelado->setChecked(true);
    f.bbLocalizar->click();
    EXPECT_EQ(ids(), (QList<int>{3}));
    // The counter label follows the list, which now holds the cancelled receipt alone.
    EXPECT_EQ(f.LQuantidade->text(), "1");
    f.cbCancelado->setChecked(false);
    // A period that starts after it ends.
    f.rbPeriodo->setChecked(true);
    // The start is one day after the end, so the search is refused with a message.
    f.dtpInicio->setDate(kHoje.addDays(1));
    f.dtpFinal->setDate(kHoje);
    dialogs->clear();
    f.bbLocalizar->click();
    EXPECT_EQ(dialogs->lastText(), "A data inicial deve ser menor ou igual a data final.");
    // The quick filter.
    f.dtpInicio->setDate(kHoje.addDays(-30));
    f.bbLocalizar->click();
    f.edtFiltroID->setText("4");
    f.sbFiltraID->click();
    EXPECT_EQ(lista().FieldByName("IDCUPOM").AsInteger(), 4);
    // No receipt has this number, so the filter answers with a message.
    f.edtFiltroID->setText("99");
    f.sbFiltraID->click();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro encontrado para o Filtro !");
}

TEST_F(NFCupom, TheFieldListHoldsTheTwelveEntriesOnly)
{
    TfNFCupom& f = abre("C");
    ASSERT_EQ(f.cbxCampos->count(), 12);
    EXPECT_EQ(f.cbxCampos->currentText(), "Nome do Cliente - \"Fantasia\"");
    EXPECT_EQ(f.cboxTipoConsulta->count(), 3);
    EXPECT_EQ(f.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
    // Captions and column names are kept in two places, tied by the caption text. A caption
    // changed on the form alone would give an empty column here.
    for (int i = 0; i < f.cbxCampos->count(); ++i)
        EXPECT_FALSE(NFCupomRotinas::ColunaDoCampo(f.cbxCampos->itemText(i)).isEmpty()) << i;
}

// ---------------------------------------------------------------- client

class NFCupomCliente : public NFCupomTest {
protected:
    // Opens the form and starts a receipt, as the client steps write to a receipt dataset that has
    // to be in insert or edit state.
    TfNFCupom& novo(const char* modo = "C")
    {
        TfNFCupom& f = abre(modo);
        f.ac_incluir->trigger();
        QApplication::processEvents();
        return f;
    }
    void digita(TfNFCupom& f, int id)
    {
        f.DBEditIDCliente->setText(QString::number(id));
        // Setting the text does not look anything up; this call stands for the key that ends the
        // typing.
        f.DBEditIDClienteKeyPress();
    }
};

TEST_F(NFCupomCliente, AnInactiveClientIsTakenWithAWarning)
{
    cliente(310, "INATIVA", "SP", "F", "N");
    TfNFCupom& f = novo();
    digita(f, 310);
    EXPECT_TRUE(dialogs->sawText("Atenção... \rO Cliente esta INATIVO, antes de vender atualize o cadastro."))
        << mensagens().join('|').toStdString();
    // Two flags tell the cases apart: an inactive client exists but is not active, while an
    // unknown code leaves bClienta_NaoExiste true.
    EXPECT_FALSE(f.bCliente_Ativo);
    EXPECT_FALSE(f.bClienta_NaoExiste);
    EXPECT_EQ(cupom().FieldByName("ID_CLIENTE").AsInteger(), 310);
    EXPECT_EQ(f.EditNomeCliente->text(), "INATIVA");
    EXPECT_EQ(f.editCpfCnpj->text(), "123.456.789-00");
    // Taking the client also brings its salesperson into the new receipt, even though the client
    // is inactive.
    EXPECT_EQ(cupom().FieldByName("ID_VENDEDOR").AsInteger(), 7);
}

TEST_F(NFCupomCliente, TheTypedCodeChecks)
{
    TfNFCupom& f = novo();
    // An empty box and an unknown code are refused with different texts, and neither counts as a
    // client found.
    f.DBEditIDCliente->clear();
    f.DBEditIDClienteKeyPress();
    EXPECT_EQ(dialogs->lastText(), "Atenção... \rÉ necessário informar o Código do Cliente.");
    digita(f, 999);
    EXPECT_EQ(dialogs->lastText(), "Atenção... \rCódigo do Cliente não localizado.");
    EXPECT_TRUE(f.bClienta_NaoExiste);
}

TEST_F(NFCupomCliente, AForeignClientGetsTheExportCfopAndTheRG)
{
    // The state "EX" is what marks the client as foreign; the person type is the same "F" as for a
    // client of the country.
    cliente(311, "ESTRANGEIRO", "EX", "F");
    for (const char* modo : {"C", "T"}) {
        SCOPED_TRACE(modo);
        TfNFCupom& f = novo(modo);
        digita(f, 311);
        // A sale takes 7.102 and an exchange 7.202, in place of the codes the receipt started
        // with.
        EXPECT_EQ(cupom().FieldByName("ID_CFOP").AsString(), *modo == 'C' ? "7.102" : "7.202");
        EXPECT_EQ(f.editCpfCnpj->text(), "RG-778899");
        EXPECT_TRUE(f.bClienteEstrangeiro);
        EXPECT_TRUE(dialogs->sawText("AVISO - \"Cliente Estrangeiro\"\rFavor informar a CFOP de Venda com 7.102"));
        // Ends the insert before the next mode opens, and the dialogs are cleared so that the
        // warning has to come again.
        f.ac_cancelar->trigger();
        dialogs->clear();
    }
}

TEST_F(NFCupomCliente, ACompanyOfAnotherStateWithoutRegistrationIsADifalCase)
{
    cliente(312, "EMPRESA RJ", "RJ", "J", "S", "");
    cliente(313, "PESSOA RJ", "RJ", "F", "S", "");
    cliente(314, "EMPRESA RJ COM IE", "RJ", "J", "S", "123456");
    // Three conditions have to meet: another state, a company, and no state registration. Client
    // 312 meets them, 313 is a person, and 314 has a registration, so the latter two each fail on
    // one condition.
    const struct {
        int id;
        bool difal;
    } casos[] = {{312, true}, {313, false}, {314, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        TfNFCupom& f = novo();
        digita(f, c.id);
        EXPECT_EQ(f.bDifalNaoContribuinte, c.difal);
        // The extra tab follows the flag both ways, so it has to be hidden again after a client
        // that is no such case.
        EXPECT_EQ(f.PaginaExtra->isTabVisible(5), c.difal);
        f.ac_cancelar->trigger();
    }
    TfNFCupom& f = novo();
    digita(f, 312);
    // For a company the box shows the CNPJ, where a person of the country has the CPF.
    EXPECT_EQ(f.editCpfCnpj->text(), "12.345.678/0001-90");
}

// An overdue instalment whose value was paid but whose other charges or fees were not is still
// owed: the client has an overdue receivable.
TEST_F(NFCupomCliente, AnOverdueInstalmentOwingOnlyItsOtherChargesIsAReason)
{
    // The type may already be in the new database, so it is updated or inserted by its ID instead
    // of failing on a duplicate.
    exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'DUPLICATA') matching (ID)");
    // The value of 100 is paid in full, and 8 of other charges remain: 100 + 8 - 100 = 8 still
    // owed.
    exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
         "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
         "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
         "values (900, 1, 300, 1, 0, 7, 1, 'M', 0, 1, 1, '2026-04-01', '2026-05-01', 100, 'DOC-1', 100, 0, 0, 0, 8, 0, 1, 'N')");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    // A reason comes as one text with a blank before it and a bar after it, so several can be
    // joined as they are.
    EXPECT_EQ(NFCupomRotinas::MotivosCliente(1, 300), " (Contas à Receber Vencida)|");
    // Now the 8 is gone and 4 of fees take its place, so the fees have to count by themselves.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_OUTROS = 0, TOTAL_HONORARIOS = 4 where ID = 900");
    EXPECT_EQ(NFCupomRotinas::MotivosCliente(1, 300), " (Contas à Receber Vencida)|");
    // 100 + 4 is now paid in full and nothing is owed, so the overdue date alone gives no reason.
    exec("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 104 where ID = 900");
    exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber));
    EXPECT_EQ(NFCupomRotinas::MotivosCliente(1, 300), "");
}

// What the client of the same code owes at another company, and what falls due today, is no
// reason to warn about this company's client.
TEST_F(NFCupomCliente, AnotherCompanysDebtsAndWhatFallsDueTodayAreNoReason)
{
    exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'DUPLICATA') matching (ID)");
    // An unpaid instalment of 100 for client 300; only the number, the company and the due date
    // differ between calls.
    const auto receber = [this](int id, int empresa, const QDate& vencimento) {
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, QTD_PAGTOS, "
             "ANTECIPADO) values (?, ?, 300, 1, 0, 7, 1, 'M', 0, 1, 1, '2026-04-01', ?, 100, 'DOC', 0, 0, 'N')",
             {id, empresa, vencimento});
    };
    const auto cheque = [this](int id, int empresa, const QDate& vencimento, const char* devolvido) {
        exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, ID_USUARIO, EMISSAO, VENCIMENTO, VALOR, CH_DEPOSITADO, "
             "CH_ANTECIPADO, CH_DEVOLVIDO) values (?, ?, 300, 1, '2026-04-01', ?, 50, ?, 'N', ?)",
             {id, empresa, vencimento, QString::fromLatin1(devolvido), QString::fromLatin1(devolvido)});
    };
    receber(900, 2, QDate(2026, 5, 1));  // the other company's client 300, overdue
    receber(901, 1, kHoje);              // due today: not overdue
    cheque(901, 2, QDate(2026, 5, 2), "N");
    cheque(902, 2, QDate(2026, 6, 2), "S");
    // The open return belongs to company 2, like the cheque it refers to, so it must not count for
    // company 1.
    exec("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, QUITADO, VALOR) values (902, 2, 'N', 50)");
    // A cheque of the own company due today, which is not overdue yet, like instalment 901.
    cheque(903, 1, kHoje, "N");
    EXPECT_EQ(NFCupomRotinas::MotivosCliente(1, 300), "");
}

TEST_F(NFCupomCliente, TheThreeOverdueReasonsComeInOrder)
{
    // The check on the client runs only while this setting is "S"; the end of the test switches it
    // off to show that.
    exec("update CONFIGURACOES_GERAIS set USARANALISECLIENTECUPOM = 'S' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'DUPLICATA') matching (ID)");
    exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
         "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
         "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
         "values (900, 1, 300, 1, 0, 7, 1, 'M', 0, 1, 1, '2026-04-01', '2026-05-01', 100, 'DOC-1', 0, 0, 0, 0, 0, 0, 0, 'N')");
    // The reasons are asked for directly, without the form, so the first is seen alone before the
    // cheques are added.
    EXPECT_EQ(NFCupomRotinas::MotivosCliente(1, 300), " (Contas à Receber Vencida)|");
    // Past its due date and not deposited: the second reason.
    exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, ID_USUARIO, EMISSAO, VENCIMENTO, VALOR, CH_DEPOSITADO, "
         "CH_ANTECIPADO, CH_DEVOLVIDO) values (901, 1, 300, 1, '2026-04-01', '2026-05-02', 50, 'N', 'N', 'N')");
    // Deposited and returned, and the row that follows marks the return as not settled: the third
    // reason.
    exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, ID_USUARIO, EMISSAO, VENCIMENTO, VALOR, CH_DEPOSITADO, "
         "CH_ANTECIPADO, CH_DEVOLVIDO) values (902, 1, 300, 1, '2026-04-01', '2026-06-02', 70, 'S', 'N', 'S')");
    exec("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, QUITADO, VALOR) values (902, 1, 'N', 70)");
    TfNFCupom& f = novo();
    digita(f, 300);
    bool achou = false;
    // Other dialogs may come before or after the warning, so the recorded list is searched for the
    // panel instead of taking the last text.
    for (const auto& s : dialogs->shown) {
        if (s.kind != "panel" || !s.text.startsWith("AVISO - ANALISAR O CLIENTE !!! ")) continue;
        achou = true;
        // The reasons are joined behind the heading in a fixed order: receivables, overdue
        // cheques, returned cheques. The text shown ends without a bar.
        EXPECT_EQ(s.text, "AVISO - ANALISAR O CLIENTE !!!  (Contas à Receber Vencida)| (Cheque(s) Vencido)| "
                          "(Cheque(s) Devolvido sem Quitar)");
        EXPECT_TRUE(s.caption.endsWith("|Modulo - Cupom de Venda"));
    }
    EXPECT_TRUE(achou) << mensagens().join('|').toStdString();
    // False means that there was a reason to warn. With the analysis off the same client gives
    // true, although the debts are still there.
    EXPECT_FALSE(f.VerificarSituacaoCliente(1, 300));
    // With the analysis switched off nothing is checked.
    exec("update CONFIGURACOES_GERAIS set USARANALISECLIENTECUPOM = 'N' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    EXPECT_TRUE(f.VerificarSituacaoCliente(1, 300));
}

TEST_F(NFCupomCliente, TheLookupTakesTheChosenClient)
{
    // Salesperson 8 differs from the 7 used elsewhere, so the check further down shows that it
    // came from this client.
    exec("update CLIENTE set VIP = 'S', ID_VENDEDOR = 8 where ID = 300 and ID_EMPRESA = 1");
    int escolhido = 300;
    bool confirma = false;
    // The answer to the lookup window reads these two variables when it opens, so changing them
    // between clicks changes what the operator is taken to have done.
    dialogs->onShowModal = korva::test::ConsultaClienteRespondida(escolhido, confirma);
    TfNFCupom& f = novo();
    f.bbLocalizaCliente->click();
    // Leaving the lookup without confirming has to keep the receipt as it was, with client 0.
    EXPECT_EQ(cupom().FieldByName("ID_CLIENTE").AsInteger(), 0);
    confirma = true;
    // A confirmed code that finds no client is told, and the client still counts as not existing.
    escolhido = 999;
    f.bbLocalizaCliente->click();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro encontrado.");
    EXPECT_TRUE(f.bClienta_NaoExiste);
    escolhido = 300;
    f.bbLocalizaCliente->click();
    EXPECT_EQ(cupom().FieldByName("ID_CLIENTE").AsInteger(), 300);
    EXPECT_EQ(f.EditNomeCliente->text(), "MARIA DA FESTA");
    EXPECT_TRUE(f.bCliente_Ativo);
    EXPECT_FALSE(f.bClienta_NaoExiste);
    // isHidden looks at the label's own state, whereas isVisible would also be false when a parent
    // is not on screen.
    EXPECT_FALSE(f.lblClienteVIP->isHidden());
    // A new receipt follows the client's salesperson.
    EXPECT_EQ(cupom().FieldByName("ID_VENDEDOR").AsInteger(), 8);
    EXPECT_EQ(cupom().FieldByName("ID_CFOP").AsString(), "5.102");
}

// A CFOP chosen before the client stays when the client is picked through the lookup; a
// foreign client still takes the export CFOP.
TEST_F(NFCupomCliente, TheCfopChosenBeforeTheClientStays)
{
    exec("update or insert into CFOP (ID, DESCRICAO) values ('5.405', 'VENDA ST') matching (ID)");
    exec("update or insert into CFOP (ID, DESCRICAO) values ('5.102', 'VENDA') matching (ID)");
    int escolhido = 300;
    bool confirma = true;
    dialogs->onShowModal = korva::test::ConsultaClienteRespondida(escolhido, confirma);
    TfNFCupom& f = novo();
    // findText gives -1 for a missing entry, and selecting -1 would clear the box, so the test
    // stops here if the code is not in the list.
    const int pos = f.dblID_CFOP->findText("5.405");
    ASSERT_GE(pos, 0);
    f.dblID_CFOP->setFocus();
    f.dblID_CFOP->setCurrentIndex(pos);
    ASSERT_EQ(cupom().FieldByName("ID_CFOP").AsString(), "5.405");
    // A mouse click is sent as press and release while the CFOP box has the focus, the way an
    // operator goes from one to the other.
    QTest::mouseClick(f.bbLocalizaCliente, Qt::LeftButton);
    EXPECT_EQ(cupom().FieldByName("ID_CLIENTE").AsInteger(), 300);
    EXPECT_EQ(cupom().FieldByName("ID_CFOP").AsString(), "5.405");
    // Field and box are checked separately, as one could be reset while the other still shows the
    // choice.
    EXPECT_EQ(f.dblID_CFOP->currentText(), "5.405");
}

// A new receipt starts with an empty item grid, whatever receipt the page showed before, and
// on the cash payment form, though "30/60/90" comes first in the list's order.
TEST_F(NFCupomCliente, ANewReceiptStartsEmptyOnTheCashPaymentForm)
{
    exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, GERACREDIARIO, ATIVO, "
         "TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (3, 1, '30/60/90', 'N', 3, '30/60/90/', '2026-01-01', 'S', 'S', 'S', 1)");
    cupomRow(20);
    // One item of 3 pieces at 2.00, so the page has a row and a piece count that must not carry
    // over.
    exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, ID_CFOP) values (1, 20, 1, 50, 3, 2, 6, '5.102')");
    TfNFCupom& f = abre("C");
    f.ac_incluir->trigger();
    QApplication::processEvents();
    EXPECT_EQ(cupom().FieldByName("ID_FORMAPAGAMENTO").AsInteger(), 1);
    EXPECT_EQ(f.dblFormaPagamento->currentText(), "A VISTA");
    f.ac_cancelar->trigger();
    // The receipt of the morning, looked at, and then a new one.
    f.bbLocalizar->click();
    ASSERT_TRUE(lista().Locate("IDCUPOM", 20));
    f.ac_visualizar->trigger();
    QApplication::processEvents();
    // Makes sure that the old item is really shown, otherwise the empty grid below would prove
    // nothing.
    ASSERT_EQ(f.GridItens->model()->rowCount(), 1);
    f.ac_incluir->trigger();
    QApplication::processEvents();
    EXPECT_EQ(f.GridItens->model()->rowCount(), 0);
    // The dataset and the piece total have to be emptied along with the grid, or the new receipt
    // would show sums of the old one.
    EXPECT_EQ(DMClient->cdsCupomItemRel->RecordCount(), 0);
    EXPECT_EQ(f.LSomaPecas->text(), "  Total quantidade peças : 0,0");
}

// ---------------------------------------------------------------- delete

class NFCupomExclusao : public NFCupomTest {
protected:
    void SetUp() override
    {
        NFCupomTest::SetUp();
        // The receipt to delete is open, being typed ("E"), and holds number 124, whose row in the
        // sequence has to go with it.
        cupomRow(20, "C", "N", "E", kHoje, 300, 1, "N", "00000124");
        exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000124', '1', 1)");
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, ID_CFOP) values (1, 20, 1, 50, 3, 2, 6, '5.102')");
        exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (70, 20, 1, 1, 6)");
        // Its header holds its item's 6.00, which it was paid, as the tests close it.
        totalizaCupons({20});
        exec("insert into VENDEDORCONSIGNADO (ID, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, ID_CUPOM_TRANSF) values (40, 1, 7, 1, 20)");
        // Of 5 pieces consigned, 4 are settled: 3 through receipt 20 and 1 through receipt 21.
        // Deleting receipt 20 has to bring this to 4 - 3 = 1.
        exec("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QTD_ACERTADO) "
             "values (1, 40, 50, 'V', 5, 4)");
        exec("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
             "QUANTIDADE) values (40, 1, 20, 1, 3)");
        // Another receipt's rows stay: it sold the fourth piece settled.
        cupomRow(21, "C", "N", "E", kHoje);
        // Its item has the same ID 1 as the item of receipt 20, so a deletion that went by item ID
        // alone would take this row too.
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, ID_CFOP) values (1, 21, 1, 50, 1, 2, 2, '5.102')");
        exec("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
             "QUANTIDADE) values (40, 1, 21, 1, 1)");
    }
    // Joins what a deletion touches into one text, in this order: rows of receipt, items,
    // payments, consignment links and number, then pieces settled, item status and the receipt the
    // consignment points to. SetUp leaves "1,1,1,1,1,4,V,20". The coalesce turns a cleared link
    // into 0.
    QString estado()
    {
        return QStringList{QString::number(count("CUPOMFISCAL where IDCUPOM = 20")), QString::number(count("CUPOMITEM where IDCUPOM = 20")),
                           QString::number(count("CUPOMPAGAMENTO where IDCUPOM = 20")),
                           QString::number(count("VENDEDORCONSIG_ITEM_CUPOM where ID_CUPOM = 20")),
                           QString::number(count("SEQUENCIAL_NFE where cast(NUM_NOTA as integer) = 124")),
                           value("select QTD_ACERTADO from VENDEDORCONSIGNADO_ITEM where ID = 1").toString(),
                           value("select STATUS from VENDEDORCONSIGNADO_ITEM where ID = 1").toString().trimmed(),
                           value("select coalesce(ID_CUPOM_TRANSF, 0) from VENDEDORCONSIGNADO where ID = 40").toString()}
            .join(',');
    }
    TfNFCupom& abreNoCupom(int id)
    {
        // The actions work on the record under the list's cursor, so the search has to fill the
        // list before the receipt is located in it.
        TfNFCupom& f = abre("C");
        f.bbLocalizar->click();
        EXPECT_TRUE(lista().Locate("IDCUPOM", id));
        return f;
    }
};

TEST_F(NFCupomExclusao, DeletingAnOpenReceiptUndoesItsConsignmentAndLeavesNoRow)
{
    const QString antes = estado();
    TfNFCupom& f = abreNoCupom(20);
    // The first attempt is answered No and must change nothing. The second has no answer queued
    // and goes through.
    dialogs->answers.push_back(IDNO);
    f.ac_excluir->trigger();
    EXPECT_EQ(estado(), antes);
    f.ac_excluir->trigger();
    // The five row counts drop to 0, the pieces settled go from 4 to 1, the item's status goes
    // from "V" to "C", and the consignment no longer points to a receipt.
    EXPECT_EQ(estado(), "0,0,0,0,0,1,C,0") << mensagens().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("Registro excluido com sucesso."));
    EXPECT_EQ(count("CUPOMITEM where IDCUPOM = 21"), 1);
    EXPECT_EQ(count("LOG where ACAO = 'D' and upper(TABELA) = 'CUPOMFISCAL'"), 1);
    // The list on screen has to lose the row too, or the operator could act on a receipt that is
    // gone.
    EXPECT_FALSE(ids().contains(20));
}

TEST_F(NFCupomExclusao, AnAuthorisedOrClosedReceiptIsRefused)
{
    // Changed before the form opens, so the search already brings the status "A".
    exec("update CUPOMFISCAL set NFE_SITUACAO = 'A' where IDCUPOM = 20");
    const QString antes = estado();
    TfNFCupom& f = abreNoCupom(20);
    f.ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(),
              "Atenção...\r Cupom com status do SEFAZ difrente de \"Em Digitação\". Cupom não pode ser excluido!");
    // Back to "E" but closed, so the refusal now comes from the other check and has its own text.
    exec("update CUPOMFISCAL set NFE_SITUACAO = 'E', VALIDADO = 'S' where IDCUPOM = 20");
    // Searching again brings the changed row into the list and moves the cursor, so the receipt is
    // located once more.
    f.bbLocalizar->click();
    lista().Locate("IDCUPOM", 20);
    f.ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\r Cupom válidado, não pode ser excluido.");
    EXPECT_EQ(estado(), antes);
}

// Another station closes or authorises the receipt after this one's search (or while the
// confirmation is up): the deletion takes the receipt's status as it is in the database now.
TEST_F(NFCupomExclusao, AReceiptClosedOrAuthorisedAtAnotherStationIsNotDeleted)
{
    // durantePergunta tells when the other station acts: before the deletion is asked for, or
    // while the question is on screen. A null aviso stands for the general text about a changed
    // record.
    struct Caso {
        const char* mudanca;
        bool durantePergunta;
        const char* aviso;
    };
    // Built from the provider's own text, so a change of its wording does not break the test.
    const QString alterado = QStringLiteral("Atenção...\n") + TDataSetProvider::TextoRegistroAlterado();
    const Caso casos[] = {
        {"update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = 20", false, "Atenção...\r Cupom válidado, não pode ser excluido."},
        {"update CUPOMFISCAL set NFE_SITUACAO = 'A' where IDCUPOM = 20", false,
         "Atenção...\r Cupom com status do SEFAZ difrente de \"Em Digitação\". Cupom não pode ser excluido!"},
        {"update CUPOMFISCAL set VALIDADO = 'S', NFE_SITUACAO = 'A' where IDCUPOM = 20", true, nullptr},
        {"update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = 20", true, nullptr},
    };
    // Stands for the other station. Its update is committed on its own, so the form's connection
    // can see it.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_cupom");
    // A failed ASSERT leaves this lambda only, so the round goes on and its later checks fail as
    // well.
    auto naOutra = [&](const char* sql) {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mudanca);
        // The round before left the receipt closed or authorised, so it is put back to open and
        // being typed.
        exec("update CUPOMFISCAL set VALIDADO = 'N', NFE_SITUACAO = 'E' where IDCUPOM = 20");
        TfNFCupom& f = abreNoCupom(20);
        dialogs->clear();
        // Run from the question, the change comes after the first look at the status has passed.
        // It has to be caught when the deletion itself is carried out.
        if (c.durantePergunta) dialogs->onQuestion = [&](const QString&) { naOutra(c.mudanca); };
        else naOutra(c.mudanca);
        // estado holds neither VALIDADO nor NFE_SITUACAO, so the other station's change does not
        // disturb the comparison, whichever moment it comes at.
        const QString antes = estado();
        f.ac_excluir->trigger();
        // The handler refers to variables of this round, so it is taken out before they go.
        dialogs->onQuestion = nullptr;
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(count("CUPOMITEM where IDCUPOM = 20"), 1);
        EXPECT_EQ(count("CUPOMPAGAMENTO where IDCUPOM = 20"), 1);
        // A refused deletion must not be logged as one, even when the operator had already
        // confirmed it.
        EXPECT_EQ(count("LOG where ACAO = 'D'"), 0);
        EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
        EXPECT_TRUE(dialogs->sawText(c.aviso ? QString::fromUtf8(c.aviso) : alterado)) << mensagens().join('|').toStdString();
    }
}

// Editing takes the receipt as it is now: one another station closed after the search is refused.
TEST_F(NFCupomExclusao, AReceiptClosedAtAnotherStationAfterTheSearchIsNotEdited)
{
    TfNFCupom& f = abreNoCupom(20);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_cupom");
    QSqlQuery q(outra);
    // The list still shows the receipt as open, so a form that trusted its list would let it be
    // edited.
    ASSERT_TRUE(q.exec("update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = 20")) << q.lastError().text().toStdString();
    f.ac_alterar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rCupom válidado, não pode ser alterado.");
    // The refusal has to come before the dataset enters edit state, otherwise the form would hold
    // an edit nobody can finish.
    EXPECT_NE(cupom().State(), TDataSetState::dsEdit);
}

TEST_F(NFCupomExclusao, AFailureMidwayLeavesTheDatabaseUnchanged)
{
    exec("create exception E_TESTE_CUPOM 'falha de teste'");
    // Stops the deletion of this receipt's items and no other's. Whatever was deleted or changed
    // before that point has to come back with the transaction.
    exec("create trigger TR_TESTE_CUPOMITEM for CUPOMITEM active before delete position 0 as "
         "begin if (old.IDCUPOM = 20) then exception E_TESTE_CUPOM; end");
    const QString antes = estado();
    TfNFCupom& f = abreNoCupom(20);
    // No answer is queued, so the deletion is confirmed and runs into the trigger.
    f.ac_excluir->trigger();
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao gravar registro")) << mensagens().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso."));
    // The log entry belongs to the same unit as the deletion, so it must not remain when that
    // fails.
    EXPECT_EQ(count("LOG where ACAO = 'D'"), 0);
}

// A receipt made from a quote: deleting it frees the quote, which can then be reopened or
// transferred again; a quote of another receipt keeps its link.
TEST_F(NFCupomExclusao, DeletingAReceiptMadeFromAQuoteFreesTheQuote)
{
    // Two pairs linked both ways: quote 77 with receipt 20 and quote 78 with receipt 21. The
    // second pair shows whether the deletion reaches further than its own receipt.
    for (const auto& [orcamento, cupom] : {std::pair{77, 20}, std::pair{78, 21}}) {
        exec("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
             "ID_ECF, DATA, HORA, VALIDADO, ID_CUPOM_TRANSFERIDO) values (?, 1, 300, 1, 1, 7, '5.102', 1, 0, ?, '10:00:00', 'S', ?)",
             {orcamento, kHoje, cupom});
        exec("update CUPOMFISCAL set ID_ORCAMENTO_TRANSFERIDO = ? where IDCUPOM = ?", {orcamento, cupom});
    }
    TfNFCupom& f = abreNoCupom(20);
    f.ac_excluir->trigger();
    ASSERT_TRUE(dialogs->sawText("Registro excluido com sucesso.")) << mensagens().join('|').toStdString();
    // The coalesce accepts either null or 0 as a freed quote.
    EXPECT_EQ(value("select coalesce(ID_CUPOM_TRANSFERIDO, 0) from ORCAMENTO where ID = 77").toInt(), 0);
    EXPECT_EQ(value("select ID_CUPOM_TRANSFERIDO from ORCAMENTO where ID = 78").toInt(), 21);
}

// A deletion the engine refuses is told in Portuguese and leaves everything as it was.
TEST_F(NFCupomExclusao, ARefusalOfTheDatabaseIsToldInPortuguese)
{
    exec(korva::test::TextoLongoNaTabela("CUPOMITEM", "delete"));
    // Taken after the trigger is in place and before the form opens, so it is the state that the
    // refused deletion has to leave.
    const QString antes = estado();
    TfNFCupom& f = abreNoCupom(20);
    f.ac_excluir->trigger();
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(korva::test::kAvisoTextoLongo))) << mensagens().join('|').toStdString();
    // Checks all the dialogs together, so a raw engine text would be found even in one shown next
    // to the Portuguese message.
    EXPECT_FALSE(korva::test::TextoDoMotor(mensagens().join('|'))) << mensagens().join('|').toStdString();
}

// ---------------------------------------------------------------- button states

TEST_F(NFCupom, TheButtonStatesFollowTheReceiptAndTheSettings)
{
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // nfce and direto are the two company settings, validado and situacao the state of the
    // receipt. The flags tell which buttons show and which can be used, and legendaCancelar is the
    // caption of the cancel button.
    struct Caso {
        const char* nfce;
        const char* direto;
        const char* validado;
        const char* situacao;
        bool nfceVisivel, nfceHabilitado, nfeVisivel, nfeHabilitado, danfe, cancelar;
        const char* legendaCancelar;
    };
    // With the NFC-e in use, its button works for a closed receipt in status "E". With the direct
    // NF-e, a closed receipt in "E" or "R" can be emitted. Reprinting and cancelling need "A", and
    // the cancel caption names the NFC-e only in that state.
    const Caso casos[] = {
        // NFC-e in use
        {"S", "", "S", "E", true, true, false, false, false, false, "Cancelar NF-e"},
        {"S", "", "S", "A", true, false, false, false, true, true, "Cancelar NFC-e"},
        {"S", "", "N", "E", true, false, false, false, false, false, "Cancelar NF-e"},
        // A denied note's number is spent: nothing more is emitted for it.
        {"S", "", "S", "D", true, false, false, false, false, false, "Cancelar NF-e"},
        // NF-e directly
        {"", "S", "S", "E", false, false, true, true, false, false, "Cancelar NF-e"},
        {"", "S", "S", "R", false, false, true, true, false, false, "Cancelar NF-e"},
        {"", "S", "S", "D", false, false, true, false, false, false, "Cancelar NF-e"},
        {"", "S", "S", "A", false, false, true, false, true, true, "Cancelar NF-e"},
        {"", "S", "S", "C", false, false, true, false, false, false, "Cancelar NF-e"},
        {"", "S", "N", "R", false, false, true, false, false, false, "Cancelar NF-e"},
        // neither
        {"", "", "S", "E", false, false, false, false, false, false, "Cancelar NF-e"},
    };
    int id = 30;
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1/%2/%3/%4").arg(c.nfce, c.direto, c.validado, c.situacao).toStdString());
        cupomRow(id, "C", c.validado, c.situacao);
        TfNFCupom& f = abre("C");
        // Set after abre, because opening the form loads the settings from the database.
        cfg->Emit_Usar_NFCe = c.nfce;
        cfg->Emit_Usar_NFe_Direto = c.direto;
        // The buttons are worked out from the loaded receipt, so it has to be selected before the
        // refresh.
        DMClient->SelecionaCupomID(id);
        f.AtualizarBotoesCupom();
        // Looks at the widget's own hidden state, so a button on a tab that is not in front still
        // counts as shown.
        auto mostrado = [](QWidget* w) { return !w->isHidden(); };
        EXPECT_EQ(mostrado(f.sbEmitirNFCe), c.nfceVisivel);
        // The state of a hidden button does not count.
        if (c.nfceVisivel) EXPECT_EQ(f.sbEmitirNFCe->isEnabled(), c.nfceHabilitado);
        // With the NFC-e in use the NF-e button is left as it was.
        if (!*c.nfce) EXPECT_EQ(mostrado(f.sbEmitirNFe), c.nfeVisivel);
        if (c.nfeVisivel) EXPECT_EQ(f.sbEmitirNFe->isEnabled(), c.nfeHabilitado);
        // The two flags are equal in each row of the table, so one branch serves both buttons.
        if (c.danfe || c.cancelar) {
            EXPECT_TRUE(f.bbReimprimirDANFE->isEnabled());
            EXPECT_TRUE(f.bbCancelarNFe->isEnabled());
        } else if (*c.direto || *c.situacao == 'A') {
            // Reached only with the direct NF-e, as the rows in status "A" go through the branch
            // above. The other rows leave this button unchecked.
            EXPECT_FALSE(f.bbCancelarNFe->isEnabled());
        }
        EXPECT_EQ(f.bbCancelarNFe->text(), c.legendaCancelar);
        const bool fechado = *c.validado == 'S';
        EXPECT_EQ(mostrado(f.imgValidado), fechado);
        EXPECT_EQ(mostrado(f.imgNaoValidado), !fechado);
        EXPECT_EQ(mostrado(f.sbFecharCupom), !fechado);
        // Closing and reopening exclude each other: an open receipt offers to close, a closed one
        // to reopen.
        EXPECT_EQ(mostrado(f.sbReabrirCupom), fechado);
        EXPECT_EQ(f.ac_reimpressao->isEnabled(), fechado);
        // The fiscal status filter shows as soon as one of the two settings is on, whichever it
        // is.
        EXPECT_EQ(mostrado(f.cboxFiltroSEFAZ), *c.nfce || *c.direto);
        if (*c.situacao == 'D' && *c.direto) {
            // A denied note must not be started by a side way either, so preview and contingency
            // are off too.
            EXPECT_FALSE(f.bbPreVisualizarNFe->isEnabled());
            EXPECT_FALSE(f.bbEmitirContingencia->isEnabled());
        }
        // An open receipt never has an emission button enabled.
        if (!fechado) EXPECT_FALSE(f.sbEmitirNFCe->isEnabled() || f.sbEmitirNFe->isEnabled());
        // A new form and a new receipt number for each round, so no button state is carried over
        // and the inserted rows do not collide.
        form.reset();
        ++id;
    }
}

// The company's choice as the settings load reads it from its fixed-length column, padded
// with blanks, shows the NFC-e button and the fiscal status filter.
TEST_F(NFCupom, TheNFCeChosenInTheCompanySettingsShowsItsButton)
{
    // Matches on the company, so an existing settings row is changed and a missing one is created.
    exec("update or insert into NFE_CONFIGURACAO (ID, ID_EMPRESA, USAR_NFCE, USAR_NFE_DIRETO) values (1, 1, 'S', 'N') "
         "matching (ID_EMPRESA)");
    cupomRow(31, "C", "S", "E");
    // Shown, the form loads the company's settings.
    TfNFCupom& f = abre("C");
    // Trimmed here because the loaded value may carry the padding; the form has to show the button
    // all the same.
    ASSERT_EQ(TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFCe.trimmed(), "S");
    DMClient->SelecionaCupomID(31);
    f.AtualizarBotoesCupom();
    EXPECT_FALSE(f.sbEmitirNFCe->isHidden());
    EXPECT_TRUE(f.sbEmitirNFCe->isEnabled());
    EXPECT_FALSE(f.cboxFiltroSEFAZ->isHidden());
}

TEST_F(NFCupom, ExchangeModeNeverShowsTheEmissionButtons)
{
    // A closed receipt in status "E" with this setting on would show the NF-e button in sale mode,
    // so it is the mode that hides it here.
    TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFe_Direto = "S";
    cupomRow(40, "T", "S", "E");
    TfNFCupom& f = abre("T");
    DMClient->SelecionaCupomID(40);
    f.AtualizarBotoesCupom();
    EXPECT_TRUE(f.sbEmitirNFCe->isHidden());
    EXPECT_TRUE(f.sbEmitirNFe->isHidden());
    EXPECT_FALSE(f.PaginaExtra->isTabVisible(1));
    EXPECT_FALSE(f.PaginaExtra->isTabVisible(2));
    EXPECT_TRUE(f.sbImportaConsignado->isHidden());
    EXPECT_EQ(f.lblTituloQtdCupons->text(), "Quantidade de Trocas :");
    // The settings object outlives the test, so the value is cleared for those that run after it.
    TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFe_Direto.clear();
}

TEST_F(NFCupom, EditRefusesAClosedReceiptAndF12OnlyActsWhileEditing)
{
    // Counts the calls of FecharCupom instead of closing the receipt, so F12 can be tried without
    // the steps that follow it.
    struct Form : TfNFCupom {
        using TfNFCupom::TfNFCupom;
        int fechar = 0;
        void FecharCupom() override { ++fechar; }
    };
    cupomRow(50, "C", "S", "E");
    cupomRow(51, "C", "N", "E");
    totaliza();
    // abre makes a plain TfNFCupom, so this subclass is created, sized and shown by hand, and its
    // events are processed before it is used.
    auto f = std::make_unique<Form>(QStringLiteral("C"), nullptr);
    f->resize(1366, 738);
    f->show();
    QApplication::processEvents();
    f->bbLocalizar->click();
    lista().Locate("IDCUPOM", 50);
    f->ac_alterar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rCupom válidado, não pode ser alterado.");
    EXPECT_NE(cupom().State(), TDataSetState::dsEdit);
    // The edit was just refused, so the key has to be ignored and the count stays at 0.
    f->FormKeyDown(Qt::Key_F12);
    EXPECT_EQ(f->fechar, 0);
    lista().Locate("IDCUPOM", 51);
    f->ac_alterar->trigger();
    ASSERT_EQ(cupom().State(), TDataSetState::dsEdit);
    // The same key, now with the dataset in edit, reaches FecharCupom once.
    f->FormKeyDown(Qt::Key_F12);
    EXPECT_EQ(f->fechar, 1);
    f->ac_cancelar->trigger();
    // Cancelling an edit drops the changes and not the receipt, so both rows are still there.
    EXPECT_EQ(count("CUPOMFISCAL"), 2);
}

}  // namespace
