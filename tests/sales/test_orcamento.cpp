// The quote form driven through its actions: the header check and its order, the
// defaults of a saved quote, closed quotes refused, the deletion with its items and
// payment lines, and the search with its kinds, filters and the company.
#include "tests/sales/NFCupomFixture.h"
#include "data/TomaRegistro.h"
#include "platform/DataSetProvider.h"
#include <QSqlError>
#include <QSqlQuery>
#include "tests/sales/ColunasGrade.h"
#include "tests/support/CadastrosDeProduto.h"
#include "tests/support/DocumentosDeTeste.h"
#include "tests/support/FalhaNaEscrita.h"
#include "tests/support/TextoLongoNaTabela.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QSet>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "formparts/UDescontoAcrescimo.h"
#include "shell/base/DBControls.h"
#include "formparts/CadastroControles.h"
#include "sales/rules/NFCupomFiscal.h"
#include "sales/uOrcamento.h"
#include "sales/uOrcamento_Item.h"
#include "sales/uOrcamentoEfetuaPagamento.h"
#include "tests/support/SemEspera.h"
#include "sales/printing/TermicaOrcamento.h"
#include "platform/Cp1252.h"
#include "platform/report/ReportPreview.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "data/ConfiguracoesGerais.h"
#include "tests/support/DigestoDeTeste.h"

using namespace cupom_teste;

namespace {

// Shared ground of the quote tests. A test puts rows into the database with orcRow or exec, opens
// the form with abreOrc, positions the list through l(), triggers an action and then compares the
// database, the datasets o() and l() and the recorded dialogs. Client 300, salespersons 7 and 8
// and municipality 9001 are used here without being inserted, so they have to come from the base
// fixture.
class Orcamento : public NFCupomTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the rows below point to data that is not inserted
        // in this method.
        NFCupomTest::SetUp();
        exec("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) values (5, 'RAPIDO', 'RAPIDO LTDA', "
             "9001, 'S')");
        // Client 301 is the inactive one that the header check must refuse. Client 302 has "DA"
        // inside the name and "PEDRO" at its start, which lets the search cases tell "contains"
        // from "starts with".
        cliente(301, "JOANA INATIVA", "SP", "F", "N");
        cliente(302, "PEDRO DA SILVA", "SP", "F");
        for (const QString& sql : korva::test::CadastrosDeProduto()) exec(sql);
        // Product 1 is behind most amounts in these tests: price 50, cost 20, bar code 7890001.
        // Changing one of them changes the expected totals, margins and printed lines further
        // down.
        exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
             "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
             "ID_ESTACAO) values (1, 0, 1, 900, 900, 900, 900, '7890001', 'BALAO', 'BALAO LONGO', 20, 20, 50, 'S', '5.102', 1, 0)");
        // The stock of 10 belongs to company 1. The item panel shows it, and the closing test
        // checks that it is the same after a quote is closed.
        exec("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
             "ID_PRODUTOSUBSETOR, ATIVO) values (1, 1, 10, 20, 20, 50, 0, 1, 'S')");
    }
    void TearDown() override
    {
        // The form is destroyed before the base fixture takes down what was set up underneath it.
        orc.reset();
        NFCupomTest::TearDown();
    }
    TfOrcamento& abreOrc()
    {
        // The new form is built before the assignment destroys the previous one, and a reference
        // returned by an earlier call is then dangling. Tests that open a form in a loop must take
        // the reference again in each round.
        orc = std::make_unique<TfOrcamento>(nullptr);
        orc->SetNameMenuAction("ac_mov_orcamento");
        orc->resize(1366, 738);
        orc->show();
        // Lets the events queued by show() run, so that the caller meets the form in its settled
        // state.
        QApplication::processEvents();
        return *orc;
    }
    // A quote written straight into the database.
    void orcRow(int id, const char* validado = "N", int cliente = 300, int empresa = 1, int vendedor = 7,
                const char* cotacao = "", const QDate& data = kHoje, int transferido = 0)
    {
        // The payment form takes the company's number: a quote of company 1 gets form 1 and one of
        // company 2 gets form 2. Gross 100 and discount 10 are fixed, so a test that needs other
        // amounts updates the row afterwards.
        exec("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
             "ID_ECF, DATA, HORA, VALIDADO, TOTALBRUTO, DESCONTO, NUM_COTACAO, ID_CUPOM_TRANSFERIDO, ID_TRANSPORTADORA) "
             "values (?, ?, ?, ?, 1, ?, '5.102', 1, 0, ?, '10:00:00', ?, 100, 10, ?, ?, 5)",
             {id, empresa, cliente, empresa, vendedor, data, QString::fromLatin1(validado), QString::fromLatin1(cotacao),
              transferido});
        exec(korva::test::TotaisDoDocumento(korva::test::Documento::Orcamento, {id}, empresa));
    }
    // The quote being inserted or edited. The form and the test share this dataset, so a field set
    // here counts as the form's own content at the next save.
    TClientDataSet& o() { return *DMClient2->cdsOrcamento; }
    // The list of quotes. The actions work on its current row, which is why tests call Locate on
    // it just before they trigger one.
    TClientDataSet& l() { return *DMClient2->cdsOrcamentoRel; }
    // Reads the numbers by walking the list, which leaves the cursor at the end, so a test must
    // call Locate again before its next action. The numbers are sorted to keep the expected values
    // independent of the list's order, and a closed list gives an empty result.
    QList<int> idsLista()
    {
        QList<int> r;
        if (!l().Active()) return r;
        for (l().First(); !l().Eof(); l().Next()) r << l().FieldByName("ID").AsInteger();
        std::sort(r.begin(), r.end());
        return r;
    }
    // The recorded dialogs are cleared first, so that what a test finds in dialogs->shown
    // afterwards comes from this save alone.
    void salva(TfOrcamento& f)
    {
        dialogs->clear();
        f.ac_salvar->trigger();
        QApplication::processEvents();
    }
    // Owns the form under test. Resetting it in the middle of a test closes the form before the
    // next round changes the data.
    std::unique_ptr<TfOrcamento> orc;
};

// Both screens fill the same payment form dataset, so one helper reads the offer of whichever was
// opened last. Each setting is tried on the receipt and then on the quote.
TEST_F(Orcamento, ReceiptsAndQuotesOfferAnotherCompanysPaymentFormsOnlyWhenTheSettingIsN)
{
    // Form 1 is the current company's, form 2 another company's.
    auto formas = [] {
        QSet<int> ids;
        TClientDataSet& f = *DMClient->cdsFormaPagamento;
        // A closed dataset gives an empty set, which makes the check for form 1 fail instead of
        // passing unnoticed.
        if (f.Active())
            for (f.First(); !f.Eof(); f.Next()) ids.insert(f.FieldByName("ID").AsInteger());
        return ids;
    };
    // Only "N" opens the list to other companies. An empty setting behaves like "S" and keeps it
    // to the current company.
    const struct {
        const char* valor;
        bool outraEmpresa;
    } casos[] = {{"N", true}, {"S", false}, {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        exec("update CONFIGURACOES_GERAIS set VER_FORMPAGTO_EMPRESA = ? where ID_EMPRESA = 1", {QString::fromLatin1(c.valor)});
        // The settings are loaded again after the update and before either screen opens, because
        // the screens are expected to follow the new value.
        ConfigGerais::Carrega(1);
        EXPECT_EQ(ConfigGerais::FormasPagamentoDeTodasEmpresas(), c.outraEmpresa);
        abre("C");
        EXPECT_TRUE(formas().contains(1)) << "receipt";
        EXPECT_EQ(formas().contains(2), c.outraEmpresa) << "receipt";
        // The receipt is closed before the quote opens, so the second reading of the shared
        // dataset is the quote's.
        form.reset();
        abreOrc();
        EXPECT_TRUE(formas().contains(1)) << "quote";
        EXPECT_EQ(formas().contains(2), c.outraEmpresa) << "quote";
        orc.reset();
        // A form taken from the list is found again when the receipt reads it.
        EXPECT_EQ(NFCupomFiscal::LeFormaPagamento(DMServer->Conexao(), 2, 1).geraCrediario == "N", c.outraEmpresa);
        EXPECT_EQ(NFCupomFiscal::LeFormaPagamento(DMServer->Conexao(), 1, 1).geraCrediario, "N");
    }
}

// The new database's carrier "TRANSPORTADORA VERIFICAR" has the identifier 0: chosen, it is a
// carrier. A refusal keeps what the operator chose in the boxes.
TEST_F(Orcamento, TheCarrierNumberedZeroIsACarrierAndARefusalKeepsThePaymentForm)
{
    // The carrier numbered 0 is not inserted by the fixture above. The test stops here if the
    // database does not bring it, since the rest would prove nothing.
    ASSERT_EQ(value("select NOMEFANTASIA from TRANSPORTADORA where ID = 0").toString().trimmed(), "TRANSPORTADORA VERIFICAR");
    TfOrcamento& f = abreOrc();
    f.ac_incluir->trigger();
    QApplication::processEvents();
    // Chooses by typing into the focused box, so the choice passes through the widget's own key
    // handling and not straight into the dataset. The text is compared at once, which tells a
    // failed choice apart from a choice lost later by the refusal.
    auto escolhe = [this](QComboBox* c, const QString& texto) {
        c->setFocus();
        QTest::keyClicks(c, texto);
        QApplication::processEvents();
        EXPECT_EQ(c->currentText().trimmed(), texto) << c->objectName().toStdString() << " " << mensagens().join('|').toStdString();
    };
    // The client is typed and confirmed with Return, so the lookup runs as it does for an
    // operator.
    f.DBEditIDCliente->setFocus();
    QTest::keyClicks(f.DBEditIDCliente, "300");
    QTest::keyClick(f.DBEditIDCliente, Qt::Key_Return);
    QApplication::processEvents();
    escolhe(f.dblID_FormaPagamento, "A VISTA");
    escolhe(f.dbTransportadora, "TRANSPORTADORA VERIFICAR");
    // No salesperson yet: refused, and the boxes keep their choices.
    salva(f);
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().text, "Atenção...\rÉ necessário informar o Vendedor(a).");
    EXPECT_EQ(f.dblID_FormaPagamento->currentText().trimmed(), "A VISTA");
    EXPECT_EQ(f.dbTransportadora->currentText().trimmed(), "TRANSPORTADORA VERIFICAR");
    // Only the salesperson is added. The payment form and the carrier are not chosen again, so the
    // save that follows succeeds only if the refusal kept them in the quote and not just on the
    // screen.
    escolhe(f.dblID_Vendedor, "VENDEDORA");
    salva(f);
    // A check that took the identifier 0 for "nothing chosen" would complain about the carrier
    // here.
    EXPECT_FALSE(dialogs->sawText("Transportadora")) << mensagens().join('|').toStdString();
    ASSERT_EQ(count("ORCAMENTO"), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select ID_TRANSPORTADORA from ORCAMENTO").toInt(), 0);
    EXPECT_EQ(value("select ID_FORMAPAGAMENTO from ORCAMENTO").toInt(), 1);
}

// A choice refused over a list with nothing in it goes on with where the main window registers
// what is missing; a list that has rows keeps the refusal alone (the test above).
TEST_F(Orcamento, AChoiceOverAnEmptyListSaysWhereItIsRegistered)
{
    // A null text marks the box whose list the case empties. The other two texts are typed, which
    // leaves one missing choice and therefore one possible refusal.
    struct Caso {
        const char* esvazia;
        const char* vendedor;
        const char* forma;
        const char* transportadora;
        QString mensagem;
    };
    const Caso casos[] = {
        {"update VENDEDOR set ATIVO = 'N'", nullptr, "A VISTA", "TRANSPORTADORA VERIFICAR",
         "Atenção...\rÉ necessário informar o Vendedor(a).\rCadastre em Cadastros > Vendedor."},
        {"update FORMAPAGAMENTO set ATIVO = 'N'", "VENDEDORA", nullptr, "TRANSPORTADORA VERIFICAR",
         "Atenção...\rÉ necessário informar a Forma de Pagamento.\rCadastre em Pré Cadastros > Formas de Pagamento."},
        {"update TRANSPORTADORA set ATIVO = 'N'", "VENDEDORA", "A VISTA", nullptr,
         "Atenção...\rÉ necessário informar a Transportadora.\rCadastre em Cadastros > Transportadora."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esvazia);
        // All three tables are made active again in each round, so that only the list named by the
        // case ends up empty.
        exec("update VENDEDOR set ATIVO = 'S'");
        exec("update FORMAPAGAMENTO set ATIVO = 'S'");
        exec("update TRANSPORTADORA set ATIVO = 'S'");
        exec(QString::fromLatin1(c.esvazia));
        // The form is opened after the updates, so that its boxes are filled from the changed
        // tables.
        TfOrcamento& f = abreOrc();
        f.ac_incluir->trigger();
        QApplication::processEvents();
        f.DBEditIDCliente->setFocus();
        QTest::keyClicks(f.DBEditIDCliente, "300");
        QTest::keyClick(f.DBEditIDCliente, Qt::Key_Return);
        QApplication::processEvents();
        // A box without a text must have no entries at all and is left alone. The others are
        // filled by typing and checked immediately, so that a wrong message later cannot come from
        // a choice that never happened.
        for (const auto& [combo, texto] : {std::pair{f.dblID_Vendedor, c.vendedor}, std::pair{f.dblID_FormaPagamento, c.forma},
                                           std::pair{f.dbTransportadora, c.transportadora}}) {
            if (!texto) {
                EXPECT_EQ(combo->count(), 0) << combo->objectName().toStdString();
                continue;
            }
            combo->setFocus();
            QTest::keyClicks(combo, QString::fromLatin1(texto));
            QApplication::processEvents();
            EXPECT_EQ(combo->currentText().trimmed(), QString::fromLatin1(texto)) << combo->objectName().toStdString();
        }
        salva(f);
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().text, c.mensagem) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("ORCAMENTO"), 0);
        // Drops the form with its unsaved quote before the next round changes the three tables
        // again.
        orc.reset();
    }
}

// The cases build on each other: each one supplies what the previous refusal asked for and meets
// the next check. Their order is the order of the checks, so a case cannot be moved or taken out
// on its own.
TEST_F(Orcamento, HeaderCheckRefusesInItsOrderAndThenSavesWithTheDefaults)
{
    // Written before the form opens. The tax and operation codes given here are expected in the
    // saved row, although the test never types them.
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n");
    TfOrcamento& f = abreOrc();
    f.ac_incluir->trigger();
    QApplication::processEvents();
    ASSERT_EQ(o().State(), TDataSetState::dsInsert);
    // The number is already there while the quote is being inserted, before anything is saved. The
    // test keeps it to find the row later.
    const int id = o().FieldByName("ID").AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(o().FieldByName("ID_EMPRESA").AsInteger(), 1);

    // prepara changes the open form or its dataset and mensagem is the last dialog that the save
    // must then show. The changes stay in place for the cases that follow.
    struct Caso {
        std::function<void()> prepara;
        QString mensagem;
    };
    const std::vector<Caso> casos = {
        {[&] { f.DBEditIDCliente->setText(""); }, "Atenção...\rÉ necessário informar o ID do Cliente."},
        {[&] {
             // Setting the text sends no key events, so the handler is called by hand. It is what
             // makes the form look up client 301 and notice that it is inactive.
             f.DBEditIDCliente->setText("301");
             f.DBEditIDClienteKeyPress();
         },
         "Atenção...\rO Cliente esta INATIVO, antes de vender atualize o cadastro."},
        {[&] {
             // The previous case looked up an inactive client. This one only changes the text and
             // skips the lookup, so the flag is put back by hand; otherwise the inactive client
             // could be refused again before the search for number 999.
             f.bCliente_Ativo = true;
             f.DBEditIDCliente->setText("999");
         },
         "Atenção...\rCódigo do Cliente não localizado."},
        {[&] {
             f.DBEditIDCliente->setText("300");
             f.DBEditIDClienteKeyPress();
         },
         "Atenção...\rÉ necessário informar o Vendedor(a)."},
        {[&] { o().FieldByName("ID_VENDEDOR").SetAsInteger(7); }, "Atenção...\rÉ necessário informar a Forma de Pagamento."},
        {[&] { o().FieldByName("ID_FORMAPAGAMENTO").SetAsInteger(1); }, "Atenção...\rÉ necessário informar a Transportadora."},
    };
    // After each refusal two things must hold: no row was written, and the quote is still being
    // inserted, so the next case can go on with the same record.
    for (const Caso& c : casos) {
        c.prepara();
        salva(f);
        ASSERT_FALSE(dialogs->shown.empty()) << c.mensagem.toStdString();
        EXPECT_EQ(dialogs->shown.back().text, c.mensagem) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("ORCAMENTO"), 0);
        EXPECT_EQ(o().State(), TDataSetState::dsInsert);
    }
    // The carrier was the last thing missing, so the next save has to go through.
    o().FieldByName("ID_TRANSPORTADORA").SetAsInteger(5);
    o().FieldByName("NUM_COTACAO").SetAsString("COT-1");
    salva(f);
    ASSERT_EQ(count("ORCAMENTO where ID = ?", {id}), 1) << mensagens().join('|').toStdString();
    // The row is read back from the database and not from the form's dataset, so defaults that
    // existed only on the screen would not pass.
    QSqlQuery q(DMServer->Conexao());
    q.prepare("select ID_EMPRESA, ID_CLIENTE, ID_USUARIO, ID_ECF, COO, VALIDADO, ID_CFOP, ID_ICMS, ID_CUPOM_TRANSFERIDO, DATA, "
              "HORA, DATA_ALT, DESCONTO, ACRESCIMO, TOTICMS, TOTALBRUTO, TOTALLIQUIDO, NUM_COTACAO from ORCAMENTO where ID = ?");
    q.addBindValue(id);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value("ID_EMPRESA").toInt(), 1);
    EXPECT_EQ(q.value("ID_CLIENTE").toInt(), 300);
    EXPECT_EQ(q.value("ID_USUARIO").toInt(), 1);
    EXPECT_EQ(q.value("ID_ECF").toInt(), 0);
    EXPECT_EQ(q.value("COO").toString().trimmed(), "0");
    EXPECT_EQ(q.value("VALIDADO").toString().trimmed(), "N");
    EXPECT_EQ(q.value("ID_CFOP").toString().trimmed(), "5.102");
    EXPECT_EQ(q.value("ID_ICMS").toInt(), 1);
    EXPECT_EQ(q.value("ID_CUPOM_TRANSFERIDO").toInt(), 0);
    EXPECT_EQ(q.value("DATA").toDate(), kHoje);
    // Date and time are compared with fixed values, which works only while the test run has a
    // fixed clock. A save that took the time from elsewhere would fail here.
    EXPECT_EQ(q.value("HORA").toTime(), QTime(10, 20, 30));
    EXPECT_EQ(q.value("DATA_ALT").toDate(), kHoje);
    // The quote has no items yet, so its amounts must be stored as zero.
    for (const char* c : {"DESCONTO", "ACRESCIMO", "TOTICMS", "TOTALBRUTO", "TOTALLIQUIDO"})
        EXPECT_EQ(q.value(c).toDouble(), 0.0) << c;
    EXPECT_EQ(q.value("NUM_COTACAO").toString().trimmed(), "COT-1");
    // The saved quote is in the list, positioned.
    EXPECT_TRUE(idsLista().contains(id));
}

// Both actions are tried on the same closed quote. Each needs its own Locate and a cleared dialog
// record, so that the message found belongs to that action.
TEST_F(Orcamento, AClosedQuoteIsNeitherAlteredNorDeleted)
{
    orcRow(10, "S");
    // The payment line makes the refusal observable in the detail rows too: a deletion that
    // removed the lines first and refused afterwards would be caught by the count.
    exec("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) values (1, 10, 1, 90, '2026-05-12')");
    TfOrcamento& f = abreOrc();
    ASSERT_TRUE(l().Locate("ID", 10));
    dialogs->clear();
    f.ac_alterar->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->sawText("Orçamento válidado, não pode ser alterado.")) << mensagens().join('|').toStdString();
    EXPECT_NE(o().State(), TDataSetState::dsEdit);
    // Positioned again, because the refused alteration may have moved or reloaded the list.
    ASSERT_TRUE(l().Locate("ID", 10));
    dialogs->clear();
    f.ac_excluir->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->sawText("Orçamento válidado, não pode ser excluido.")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("ORCAMENTO where ID = 10"), 1);
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 10"), 1);
    // Shown, it offers reopening instead of closing.
    f.GridDblClick();
    QApplication::processEvents();
    // isHidden reports whether the widget itself was hidden, whatever the state of the panels
    // around it, so the check does not depend on which page is in front.
    EXPECT_TRUE(f.sbFecharOrcamento->isHidden());
    EXPECT_FALSE(f.sbReabrirOrcamento->isHidden());
    EXPECT_TRUE(f.ImageValidadorNao->isHidden());
}

// Two quotes with the same kind of detail rows: quote 11 goes through the No and the Yes, while
// quote 12 first proves that its rows are left alone and then meets the failure.
TEST_F(Orcamento, DeleteTakesItemsAndPaymentLinesWithItsAuditRowOrNothing)
{
    orcRow(11);
    orcRow(12);
    // Both items have the number 1, as items are numbered within their quote. A deletion that
    // selected items by their own number alone would take the other quote's item with it.
    for (int orcId : {11, 12}) {
        exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, ?, 1, 2, 10)", {orcId});
        exec("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) values (?, ?, 1, 20, '2026-05-12')",
             {orcId, orcId});
    }
    TfOrcamento& f = abreOrc();
    // Answered No: nothing changes.
    ASSERT_TRUE(l().Locate("ID", 11));
    // The answer is queued before the action, because the question is asked and answered inside
    // trigger().
    dialogs->answers.push_back(IDNO);
    f.ac_excluir->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count("ORCAMENTO where ID = 11"), 1);
    EXPECT_EQ(count("LOG"), 0);
    // Yes: the quote, its item and payment line, one audit row; the other quote untouched.
    ASSERT_TRUE(l().Locate("ID", 11));
    dialogs->answers.push_back(IDYES);
    f.ac_excluir->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count("ORCAMENTO where ID = 11"), 0) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = 11"), 0);
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 11"), 0);
    EXPECT_EQ(count("LOG where ACAO = 'D'"), 1);
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = 12"), 1);
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 12"), 1);
    // A failure after the detail rows are gone puts them back.
    exec("create exception E_NAO_APAGA 'nao apaga'");
    exec("create trigger TR_ORC_NAO_APAGA for ORCAMENTO before delete as begin exception E_NAO_APAGA; end");
    ASSERT_TRUE(l().Locate("ID", 12));
    dialogs->answers.push_back(IDYES);
    dialogs->clear();
    f.ac_excluir->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao gravar registro")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("ORCAMENTO where ID = 12"), 1);
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = 12"), 1);
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 12"), 1);
    EXPECT_EQ(count("LOG where ACAO = 'D'"), 1);
}

// Another station closes the quote while this one asks whether to delete it: the quote, its
// items and payment lines stay, no audit row, and the user is told it changed elsewhere.
TEST_F(Orcamento, AQuoteClosedAtAnotherStationWhileTheQuestionIsUpIsNotDeleted)
{
    orcRow(13);
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, 13, 1, 2, 10)");
    exec("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) values (13, 13, 1, 20, '2026-05-12')");
    // A second connection has its own transactions, so its changes reach the form the way another
    // station's would.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_orc");
    TfOrcamento& f = abreOrc();
    ASSERT_TRUE(l().Locate("ID", 13));
    dialogs->clear();
    // Runs while the question is up, that is after the form has read the quote as open and before
    // it deletes anything. A form that trusted what it had read before the question would delete a
    // closed quote here.
    dialogs->onQuestion = [&](const QString&) {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec("update ORCAMENTO set VALIDADO = 'S' where ID = 13")) << q.lastError().text().toStdString();
    };
    dialogs->answers.push_back(IDYES);
    f.ac_excluir->trigger();
    // The hook refers to the local connection, so it is removed as soon as the action is over and
    // a later dialog cannot run it.
    dialogs->onQuestion = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(count("ORCAMENTO where ID = 13"), 1);
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = 13"), 1);
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 13"), 1);
    EXPECT_EQ(count("LOG where ACAO = 'D'"), 0);
    EXPECT_TRUE(dialogs->sawText("Este registro foi alterado em outra estação.")) << mensagens().join('|').toStdString();
}

// Three quotes differ in company, client, salesperson, state, date and quotation number, so each
// search or filter separates them in another way. Quote 23 must stay out of each result, although
// its client, salesperson and number would match.
TEST_F(Orcamento, SearchByFieldKindAndFiltersKeepsToTheCompany)
{
    orcRow(21, "N", 300, 1, 7, "ABC-100");
    orcRow(22, "S", 302, 1, 8, "XABC-200", kHoje.addDays(-40));
    orcRow(23, "N", 300, 2, 7, "ABC-300");  // another company: client 300 and salesperson 7 exist there too
    TfOrcamento& f = abreOrc();
    // Only 21 is in the list at first: 22 is forty days old and outside the period the form opens
    // with, and 23 belongs to another company.
    EXPECT_EQ(idsLista(), QList<int>({21}));
    // Switches from the period to the search by field. The date no longer limits the result, so
    // quote 22 can appear in the cases.
    f.rbCampos->setChecked(true);
    // As the cases show, tipo is the position in the search kind box: 0 compares the whole text, 1
    // finds it anywhere, 2 finds it at the start. The lower case texts show that letter case does
    // not matter.
    struct Caso {
        const char* campo;
        int tipo;
        const char* texto;
        QList<int> esperado;
    };
    // "ABC" at the start finds 21 (ABC-100) but not 22 (XABC-200), while anywhere in the text it
    // finds both. "SILVA" at the start finds nobody, since the client is PEDRO DA SILVA. A
    // quotation mark or a percent sign is looked for as plain text, so neither widens the result.
    const std::vector<Caso> casos = {
        {"Nome do Cliente", 0, "maria da festa", {21}},
        {"Nome do Cliente", 1, "DA", {21, 22}},
        {"Nome do Cliente", 2, "PEDRO", {22}},
        {"Nome do Cliente", 2, "SILVA", {}},
        {"Nome do Vendedor", 0, "outro vendedor", {22}},
        {"Nome do Vendedor", 1, "VENDEDOR", {21, 22}},
        {"Nº da Cotação", 2, "ABC", {21}},
        {"Nº da Cotação", 1, "ABC", {21, 22}},
        {"Nº da Cotação", 1, "' or 1=1 --", {}},
        {"Nº da Cotação", 1, "%", {}},
    };
    for (const Caso& c : casos) {
        f.cbxCampos->setCurrentText(QString::fromUtf8(c.campo));
        f.cboxTipoConsulta->setCurrentIndex(c.tipo);
        f.edtPesquisa->setText(QString::fromUtf8(c.texto));
        f.bbLocalizarClick();
        EXPECT_EQ(idsLista(), c.esperado) << c.campo << " / " << c.texto;
    }
    // The filters: the state and the salesperson by position.
    f.cbxCampos->setCurrentText("Nome do Cliente");
    // An empty text searched for anywhere matches each quote, so from here on the filters alone
    // decide the result.
    f.cboxTipoConsulta->setCurrentIndex(1);
    f.edtPesquisa->setText("");
    // Position 2 keeps the closed quotes, 1 the open ones and 0 both.
    f.cboxFiltro->setCurrentIndex(2);
    f.bbLocalizarClick();
    EXPECT_EQ(idsLista(), QList<int>({22}));
    f.cboxFiltro->setCurrentIndex(1);
    f.bbLocalizarClick();
    EXPECT_EQ(idsLista(), QList<int>({21}));
    f.cboxFiltro->setCurrentIndex(0);
    // ListarCampoVendedor holds the salespersons' numbers in the order of the box, so the position
    // of number 8 in it is the index to select.
    const int pos = int(std::find(f.ListarCampoVendedor.begin(), f.ListarCampoVendedor.end(), 8) - f.ListarCampoVendedor.begin());
    // When the number is missing, find gives the end and pos equals the size. The test then stops
    // instead of selecting an entry that does not exist.
    ASSERT_LT(pos, int(f.ListarCampoVendedor.size()));
    f.cboxFiltroVendedor->setCurrentIndex(pos);
    f.bbLocalizarClick();
    EXPECT_EQ(idsLista(), QList<int>({22}));
    // The list holds only quote 22, which is closed: one quote in total, none of them open.
    EXPECT_EQ(f.lblQtdOrcamentos->text(), "1");
    EXPECT_EQ(f.lblQtdNaoFechados->text(), "0");
    // The period: refused when reversed, else only the company's quotes of the period.
    f.cboxFiltroVendedor->setCurrentIndex(0);
    f.rbPeriodo->setChecked(true);
    f.dtpInicio->setDate(kHoje);
    // The end lies one day before the start, the smallest period that counts as reversed.
    f.dtpFinal->setDate(kHoje.addDays(-1));
    dialogs->clear();
    f.bbLocalizarClick();
    EXPECT_TRUE(dialogs->sawText("A data inicial deve ser menor ou igual a data final."));
    // Sixty days back takes in quote 22, which is forty days old. Quote 23 is from today and still
    // stays out because of its company.
    f.dtpInicio->setDate(kHoje.addDays(-60));
    f.dtpFinal->setDate(kHoje);
    f.bbLocalizarClick();
    EXPECT_EQ(idsLista(), QList<int>({21, 22}));
    EXPECT_EQ(f.lblQtdOrcamentos->text(), "2");
    EXPECT_EQ(f.lblQtdNaoFechados->text(), "1");
}

// The quote's money discount is measured against its subtotal, which is after its items'
// discounts: 100,00 with 50 % off the item takes at most 49,99 more.
TEST_F(Orcamento, AMoneyDiscountCannotTakeTheQuoteBelowZeroAfterItsItemDiscounts)
{
    orcRow(32);
    // The item is worth 100 less 50 %, that is 50,00. This is the amount a discount on the whole
    // quote is measured against.
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, TAXADESCONTO) values (1, 32, 1, 1, 100, 50)");
    TfOrcamento& f = abreOrc();
    ASSERT_TRUE(l().Locate("ID", 32));
    f.ac_alterar->trigger();
    QApplication::processEvents();
    ASSERT_EQ(o().State(), TDataSetState::dsEdit) << mensagens().join('|').toStdString();
    // Plays the operator in the discount window: position 0 is a discount in money, v is the
    // amount typed. The hook returns 1 for a confirmed window and 2, a cancellation, for any other
    // one.
    auto escolhe = [&](const char* v) {
        dialogs->onShowModal = [v](QDialog* d) {
            auto* dlg = qobject_cast<TFDescontoAcrescimo*>(d);
            if (!dlg) return 2;
            dlg->ComboOperacao->setCurrentIndex(0);
            dlg->EditEntrada->setText(QString::fromLatin1(v));
            dlg->confirma();
            return 1;
        };
        f.AplicarDescontoAcrescimo();
        QApplication::processEvents();
    };
    // Reads the stored amounts as text, which compares them to the exact cent without going
    // through floating point.
    auto linha = [&] {
        return value("select cast(DESCONTO as varchar(20)) || '|' || cast(TOTALLIQUIDO as varchar(20)) from ORCAMENTO where ID = 32")
            .toString();
    };
    // 60 is above the subtotal of 50,00 and 50 is equal to it. Both must be refused, which places
    // the limit just below the subtotal.
    for (const char* v : {"60", "50"}) {
        SCOPED_TRACE(v);
        dialogs->clear();
        escolhe(v);
        EXPECT_TRUE(dialogs->sawText("Desconto não pode ser superior ou igual ao valor do Sub-Total."))
            << mensagens().join('|').toStdString();
        // The item's 100 less its 50% is 50; the refusal keeps the quote's earlier discount of 10.
        EXPECT_EQ(f.lblTotal->text(), "R$ 40,00");
    }
    // The largest discount that still passes: 50,00 less 49,99 leaves one cent.
    escolhe("49.99");
    EXPECT_EQ(linha(), "49.99|0.01") << mensagens().join('|').toStdString();
}

// Quote 30 shows how a rate is derived from an amount and what a refusal leaves behind; quote 31
// shows an amount derived from a rate where the result does not come out in whole cents.
TEST_F(Orcamento, TheQuoteDiscountIsCutToCentsAndARefusalKeepsTheEarlierOne)
{
    // 4 x 50.00 = 200.00 and 1 x 99.99.
    orcRow(30);
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, 30, 1, 4, 50)");
    orcRow(31);
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, 31, 1, 1, 99.99)");
    TfOrcamento& f = abreOrc();
    // Operation 0 is a discount in money and 1 a discount in percent. The hook stays set after the
    // call and is replaced by the next one.
    auto escolhe = [&](int operacao, const char* v) {
        dialogs->onShowModal = [operacao, v](QDialog* d) {
            auto* dlg = qobject_cast<TFDescontoAcrescimo*>(d);
            if (!dlg) return 2;
            dlg->ComboOperacao->setCurrentIndex(operacao);
            dlg->EditEntrada->setText(QString::fromLatin1(v));
            dlg->confirma();
            return 1;
        };
        f.AplicarDescontoAcrescimo();
        QApplication::processEvents();
    };
    auto linha = [&](int id) {
        return value("select cast(TAXADESCONTO as varchar(20)) || '|' || cast(DESCONTO as varchar(20)) || '|' || "
                     "cast(TOTALBRUTO as varchar(20)) || '|' || cast(TOTALLIQUIDO as varchar(20)) from ORCAMENTO where ID = ?",
                     {id})
            .toString();
    };
    // A failed ASSERT inside a lambda leaves only the lambda, so the test would go on with the
    // quote not in edit and the checks after it would fail as well.
    auto altera = [&](int id) {
        ASSERT_TRUE(l().Locate("ID", id));
        f.ac_alterar->trigger();
        QApplication::processEvents();
        ASSERT_EQ(o().State(), TDataSetState::dsEdit) << mensagens().join('|').toStdString();
    };
    altera(30);
    escolhe(0, "10");
    // 10,00 on a gross total of 200,00 is a rate of 5 %, and 190,00 is left. Rate and amount are
    // stored side by side.
    EXPECT_EQ(linha(30), "5.00|10.00|200.00|190.00") << mensagens().join('|').toStdString();
    EXPECT_EQ(f.lblTotal->text(), "R$ 190,00");
    dialogs->clear();
    // 99,5 % would still leave something to pay, yet it is refused: a rate stops at 99 %.
    escolhe(1, "99.5");
    EXPECT_TRUE(dialogs->sawText("Desconto não pode ser superior a 99%."));
    EXPECT_EQ(linha(30), "5.00|10.00|200.00|190.00");
    // Ends the editing of quote 30, so that the list can move to quote 31.
    f.ac_cancelar->trigger();
    QApplication::processEvents();
    altera(31);
    escolhe(1, "10");
    // 10 % of 99,99 is 9,999. It is cut to 9,99 and not rounded to 10,00, so the net total is
    // 90,00 and the two parts add up to the gross again.
    EXPECT_EQ(linha(31), "10.00|9.99|99.99|90.00");
}

// Two stations with one open quote of 150,00: the other gives a discount of 20,00 while this one,
// which read the quote before, gives a surcharge of 10,00. This station's save writes nothing
// (no net total beside a discount it was not derived from) and shows the quote as stored.
TEST_F(Orcamento, ASurchargeOverAQuoteDiscountedAtAnotherStationIsRefusedAndShowsTheStoredQuote)
{
    orcRow(33);
    // Replaces the amounts given by orcRow with those of the single item, 3 x 50 = 150 without
    // discount, so that gross and net agree with it before the other station steps in.
    exec("update ORCAMENTO set TOTALBRUTO = 150, TOTALLIQUIDO = 150, DESCONTO = 0, TAXADESCONTO = 0, ACRESCIMO = 0, "
         "TAXAACRESCIMO = 0 where ID = 33");
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, 33, 1, 3, 50)");
    TfOrcamento& f = abreOrc();
    ASSERT_TRUE(l().Locate("ID", 33));
    f.ac_alterar->trigger();
    QApplication::processEvents();
    ASSERT_EQ(o().State(), TDataSetState::dsEdit) << mensagens().join('|').toStdString();
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_desconto");
    // The other station writes after this form has opened the quote for editing. The empty result
    // means that the write went through at once, so an open form does not keep the row locked.
    EXPECT_EQ(korva::test::ExecutaSemEspera(
                  outra, {"update ORCAMENTO set DESCONTO = 20, TAXADESCONTO = 13.33, TOTALLIQUIDO = 130 where ID = 33"}),
              QString());
    auto linha = [&] {
        return value("select cast(DESCONTO as varchar(20)) || '|' || cast(ACRESCIMO as varchar(20)) || '|' || "
                     "cast(TOTALBRUTO as varchar(20)) || '|' || cast(TOTALLIQUIDO as varchar(20)) from ORCAMENTO where ID = 33")
            .toString();
    };
    auto escolhe = [&](int operacao, const char* v) {
        dialogs->onShowModal = [operacao, v](QDialog* d) {
            auto* dlg = qobject_cast<TFDescontoAcrescimo*>(d);
            if (!dlg) return 2;
            dlg->ComboOperacao->setCurrentIndex(operacao);
            dlg->EditEntrada->setText(QString::fromLatin1(v));
            dlg->confirma();
            return 1;
        };
        f.AplicarDescontoAcrescimo();
        QApplication::processEvents();
    };
    dialogs->clear();
    escolhe(2, "10");
    // The wording is taken from the provider, so the test follows a change of that text. Only the
    // heading in front of it is fixed here.
    EXPECT_TRUE(dialogs->sawText("Atenção...\n" + TDataSetProvider::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
    EXPECT_EQ(linha(), "20.00|0.00|150.00|130.00");
    // The form shows the quote as stored: its discount and the net total it leaves.
    EXPECT_EQ(o().FieldByName("DESCONTO").AsMoney(), Money(20));
    EXPECT_EQ(o().FieldByName("ACRESCIMO").AsMoney(), Money());
    EXPECT_EQ(o().FieldByName("TOTALLIQUIDO").AsMoney(), Money(130));
    EXPECT_EQ(f.lblTotal->text(), "R$ 130,00");
    // Repeated on the stored quote, the surcharge replaces the discount and the total adds up.
    dialogs->clear();
    escolhe(2, "10");
    // Now the save starts from the values in the database: 150,00 plus 10,00 is 160,00, and the
    // discount of 20,00 is gone because a quote carries one or the other after this choice.
    EXPECT_EQ(linha(), "0.00|10.00|150.00|160.00") << mensagens().join('|').toStdString();
}

// A discount and the totals it leaves are stored together or not at all: with a failure at any
// write of the choice, the quote keeps its old discount and net total, and the form shows them;
// the run that goes through stores both in one write.
TEST_F(Orcamento, ADiscountIsStoredWithItsTotalsOrNotAtAll)
{
    orcRow(34);
    exec("update ORCAMENTO set TOTALBRUTO = 150, TOTALLIQUIDO = 150, DESCONTO = 0, TAXADESCONTO = 0, ACRESCIMO = 0, "
         "TAXAACRESCIMO = 0 where ID = 34");
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, 34, 1, 3, 50)");
    TfOrcamento& f = abreOrc();
    ASSERT_TRUE(l().Locate("ID", 34));
    f.ac_alterar->trigger();
    QApplication::processEvents();
    ASSERT_EQ(o().State(), TDataSetState::dsEdit) << mensagens().join('|').toStdString();
    auto linha = [&] {
        return value("select cast(DESCONTO as varchar(20)) || '|' || cast(TOTALBRUTO as varchar(20)) || '|' || "
                     "cast(TOTALLIQUIDO as varchar(20)) from ORCAMENTO where ID = 34")
            .toString();
    };
    // The connection is handed over as a function, so that it is asked for when it is needed.
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    // Repeats the first function with a failure at one write after another and runs the second
    // function after each failed attempt. The attempt that meets no failure ends it, and the
    // number of writes is returned.
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs->onShowModal = [](QDialog* d) {
                auto* dlg = qobject_cast<TFDescontoAcrescimo*>(d);
                if (!dlg) return 2;
                dlg->ComboOperacao->setCurrentIndex(0);
                dlg->EditEntrada->setText(QStringLiteral("20"));
                dlg->confirma();
                return 1;
            };
            f.AplicarDescontoAcrescimo();
            QApplication::processEvents();
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_EQ(linha(), "0.00|150.00|150.00");
            EXPECT_EQ(f.lblTotal->text(), "R$ 150,00");
        });
    // A single write means that discount and totals travel in the same statement. If they were
    // split in two, the count would rise and a state between them would become possible.
    EXPECT_EQ(escritas, 1);
    EXPECT_EQ(linha(), "20.00|150.00|130.00") << mensagens().join('|').toStdString();
    EXPECT_EQ(f.lblTotal->text(), "R$ 130,00");
}

TEST_F(Orcamento, TheItemDialogSavesANewQuoteFirstAndNumbersItsOwnItems)
{
    // Another quote with more items must not number this one's.
    orcRow(40);
    for (int i = 1; i <= 5; ++i)
        exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (?, 40, 1, 1, 50)", {i});
    TfOrcamento& f = abreOrc();
    f.ac_incluir->trigger();
    QApplication::processEvents();
    const int id = o().FieldByName("ID").AsInteger();
    // The header is filled in the dataset and deliberately not saved. Opening the item dialog has
    // to do that.
    o().FieldByName("ID_CLIENTE").SetAsInteger(300);
    o().FieldByName("ID_VENDEDOR").SetAsInteger(7);
    o().FieldByName("ID_FORMAPAGAMENTO").SetAsInteger(1);
    o().FieldByName("ID_TRANSPORTADORA").SetAsInteger(5);
    // Stands in for the operator in the item dialog: product 1 is entered, its data loaded and the
    // item saved. The variables are captured by reference, so the hook may only run while this
    // test is alive.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* item = qobject_cast<TfOrcamento_Item*>(d);
        if (!item) return 2;
        // By the time the dialog is open the quote must be in the database, because the item's row
        // refers to its number.
        EXPECT_EQ(count("ORCAMENTO where ID = ?", {id}), 1);
        item->DBEditID_Produto->setText("1");
        item->IdProdutoEnter();
        EXPECT_TRUE(item->ac_salvarExecute());
        return 1;
    };
    // Three items are added with the same key. They must be numbered 1, 2, 3; a count over the
    // whole table would go on from the five items of quote 40. Their gross total is 3 x 50 = 150.
    for (int n = 0; n < 3; ++n) {
        f.FormKeyDown(Qt::Key_F10);
        QApplication::processEvents();
    }
    EXPECT_EQ(value("select list(ID, ',') from (select ID from ORCAMENTO_ITEM where ID_ORCAMENTO = ? order by ID)", {id}).toString(),
              "1,2,3")
        << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select cast(TOTALBRUTO as varchar(20)) from ORCAMENTO where ID = ?", {id}).toString(), "150.00");
    // The dataset on the screen has to follow the database without being opened again by the test.
    EXPECT_EQ(DMClient2->cdsOrcamentoItemRel->RecordCount(), 3);
    // The grids show their own titled columns only.
    EXPECT_EQ(colunas_grade::PrimeiraColuna(f.GridItens), "Item");
    EXPECT_TRUE(colunas_grade::Mostra(f.GridItens, "xSubTotal"));
    EXPECT_FALSE(colunas_grade::Mostra(f.GridItens, "ID_ORCAMENTO"));
    EXPECT_EQ(colunas_grade::PrimeiraColuna(f.GridOrcamentos), "Nº Orçamento");
    EXPECT_FALSE(colunas_grade::Mostra(f.GridOrcamentos, "ID_EMPRESA"));
    // Delete in the items grid removes the current item with its audit row; only while editing.
    dialogs->answers.push_back(IDYES);
    f.GridItensKeyDown(Qt::Key_Delete);
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = ?", {id}), 2);
    EXPECT_EQ(value("select cast(TOTALBRUTO as varchar(20)) from ORCAMENTO where ID = ?", {id}).toString(), "100.00");

    // The item, its audit row and the quote's totals go together: a failure at any of them keeps
    // the item and the totals, with one message after the question.
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    // Each attempt deletes the first item and is made to fail at another of the writes involved.
    // The last attempt meets no failure and really deletes one.
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            dialogs->clear();
            // Puts the cursor on an existing row in each attempt, as the previous one may have
            // left it elsewhere.
            DMClient2->cdsOrcamentoItemRel->First();
            f.GridItensKeyDown(Qt::Key_Delete);
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = ?", {id}), 2);
            EXPECT_EQ(DMClient2->cdsOrcamentoItemRel->RecordCount(), 2);
            // Two notices are the question itself and one error message. A third would mean that
            // the same failure was reported twice.
            EXPECT_EQ(dialogs->avisos().size(), 2) << mensagens().join('|').toStdString();
        });
    EXPECT_EQ(escritas, 3);  // the item, its audit row, the quote
    // The failed attempts removed nothing, so only the one that went through counts: two items
    // become one and the gross total falls from 100 to 50.
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = ?", {id}), 1);
    EXPECT_EQ(value("select cast(TOTALBRUTO as varchar(20)) from ORCAMENTO where ID = ?", {id}).toString(), "50.00");
}


// ---------------------------------------------------------------------- item panel, closing, reopening, printing

// The quote form with a quote being edited: payment types, the supervisor password and
// a thermal sender that records what it was given.
class OrcamentoFechamento : public Orcamento {
protected:
    void SetUp() override
    {
        Orcamento::SetUp();
        // "update or insert" is used because the rows may already exist, and a plain insert would
        // then fail on the key. Type 1 goes into the cash sum, while type 2 is the one marked to
        // produce a receivable.
        for (const char* sql : {"update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) values "
                                "(1, 'DINHEIRO', 'S', 'N') matching (ID)",
                                "update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_A_RECEBER) values "
                                "(2, 'CARTAO', 'N', 'S') matching (ID)",
                                "update or insert into CFOP (ID, TIPO, DESCRICAOLONGA) values ('5.102', 'D', 'Venda de mercadoria') "
                                "matching (ID)"})
            exec(QString::fromLatin1(sql));
        // The settings hold a digest of the password and not the password itself. kSenhaOrc is
        // what the tests type.
        exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = ? where ID_EMPRESA = 1", {korva::test::DigestoDeTeste(kSenhaOrc)});
        // Opened again so that the payment window sees the rows just written, in case the dataset
        // was loaded before them.
        DMClient->cdsTipoPagamento->Close();
        DMClient->cdsTipoPagamento->Open();
        // Replaces the real output with a recorder. It is set for the whole program and captures
        // this fixture, so TearDown has to take it away again.
        termica_orcamento::DefineEnvioTermica([this](const QString& arquivo, int via, const QString& modelo, const QString& porta) {
            envios << QStringLiteral("%1|%2|%3|%4").arg(arquivo).arg(via).arg(modelo, porta);
            return enviaOk;
        });
    }
    void TearDown() override
    {
        // Removed before the fixture is gone. Left in place, the sender would be called by a later
        // test with a pointer to a destroyed object.
        termica_orcamento::DefineEnvioTermica({});
        Orcamento::TearDown();
    }
    // A new quote of client 300 with its header filled, being inserted.
    TfOrcamento& novoOrc()
    {
        // The quote returned exists only in the dataset. Nothing is in the database until its
        // first save, which the tests leave to the first item.
        TfOrcamento& f = abreOrc();
        f.ac_incluir->trigger();
        QApplication::processEvents();
        f.DBEditIDCliente->setText("300");
        // setText alone does not look up the client, so the handler of the key is called as well.
        f.DBEditIDClienteKeyPress();
        o().FieldByName("ID_VENDEDOR").SetAsInteger(7);
        o().FieldByName("ID_FORMAPAGAMENTO").SetAsInteger(1);
        o().FieldByName("ID_TRANSPORTADORA").SetAsInteger(5);
        return f;
    }
    // One item through the panel: bar code, Enter, quantity, leaving it, "Gravar Item".
    void itemPeloPainel(TfOrcamento& f, const char* barra, int quantidade)
    {
        // Expects a quote that accepts items. With the default header no discount applies, so
        // product 1 with quantity 2 adds 100,00.
        f.edtCodBarra->setText(QString::fromLatin1(barra));
        f.EntrarItemCodBarra();
        f.editItemQuantidade->setText(QString::number(quantidade));
        // Works out the item's total. The handler is called directly, because changing the text
        // does not move the focus out of the box.
        f.editItemQuantidadeExit();
        f.btGravarItemClick();
    }
    // Drives the payment window: one line of the type and value, finishing the step.
    void pagaCom(int tipo, const char* valor)
    {
        // Type and value are captured by copy, since the hook runs later, when this function has
        // already returned. It stays set until another hook replaces it, and windows of other
        // kinds are simply confirmed.
        dialogs->onShowModal = [tipo, valor](QDialog* d) {
            auto* w = qobject_cast<TfFormBaseEfetuaPagamento*>(d);
            if (!w) return 1;
            w->show();
            EXPECT_TRUE(w->SelecionaTipoPagamento(tipo));
            w->EditValorPago->setText(QString::fromLatin1(valor));
            w->EditValorPagoExit();
            w->botaoSimClick();
            return 1;
        };
    }
    // Trims the result, because fixed-length text columns come back padded with blanks.
    QString texto(const QString& sql, const QVariantList& v = {}) { return value(sql, v).toString().trimmed(); }
    const QString kSenhaOrc = QStringLiteral("Orc#51");
    // One entry for each copy the sender was asked to print, as file|copy|model|port. A copy that
    // the printer refuses is recorded too.
    QStringList envios;
    bool enviaOk = true;  // what the printer answers
};

TEST_F(OrcamentoFechamento, ThePanelTakesThePaymentFormsDiscountSavesTheQuoteFirstAndNumbersItsOwnItems)
{
    // A payment form with a 10 % discount: on the price of 50,00 the panel should propose 5,00 for
    // each piece.
    exec("update FORMAPAGAMENTO set DESCONTO = 10 where ID = 1");
    ini("[CupomVenda]\nID_ICMS=900\nID_CFOP=5.102\n");
    orcRow(40);
    for (int i = 1; i <= 5; ++i)
        exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (?, 40, 1, 1, 50)", {i});
    TfOrcamento& f = novoOrc();
    const int id = o().FieldByName("ID").AsInteger();
    f.edtCodBarra->setText("7890001");
    f.EntrarItemCodBarra();
    EXPECT_EQ(f.editItemValorItem->text(), "50,00") << mensagens().join('|').toStdString();
    EXPECT_EQ(f.editValorDesconto->text(), "5,0000");
    EXPECT_EQ(f.editItemNCM->text(), "95059000");
    EXPECT_TRUE(f.lblDescricaoProduto->text().startsWith("Produto: BALAO  | Estoque: 10"));
    // Leaving the quantity for the next box works out the total.
    f.editItemQuantidade->setText("3");
    // The event is delivered to the box directly, which tests the connection between leaving it
    // and the calculation without depending on the window having the focus.
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.editItemQuantidade, &saida);
    // The discount counts for each piece: 3 x (50,00 - 5,00) = 135,00.
    EXPECT_EQ(f.editItemValorTotal->text(), "135,00");
    // A discount the total cannot hold is refused.
    f.editValorDesconto->setText("50");
    dialogs->clear();
    // 50,00 off a price of 50,00 would leave nothing. A discount equal to the value is refused
    // just like a larger one.
    EXPECT_FALSE(f.editItemValorItemExit());
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rO valor do Desconto não pode ser maior ou igual ao Valor Total.");
    EXPECT_TRUE(f.editItemQuantidadeExit());  // the payment form's discount again
    EXPECT_EQ(f.editItemValorTotal->text(), "135,00");
    // So far everything happened in the panel. The quote is written only when the first item is
    // recorded.
    EXPECT_EQ(count("ORCAMENTO where ID = ?", {id}), 0);
    f.btGravarItemClick();
    EXPECT_EQ(count("ORCAMENTO where ID = ?", {id}), 1) << mensagens().join('|').toStdString();
    // The price is stored in full with the discount beside it as a rate, 10 % on 50,00, so the
    // discounted value can be worked out again from the row.
    EXPECT_EQ(texto("select cast(TAXADESCONTO as varchar(20)) || '|' || cast(PRECO as varchar(20)) || '|' || QUANTIDADE || '|' || "
                    "cast(PRECOCUSTO as varchar(20)) || '|' || cast(ICMS as varchar(20)) from ORCAMENTO_ITEM where ID_ORCAMENTO = ?",
                    {id}),
              "10.00|50.00|3|20.00|18.00");
    EXPECT_EQ(texto("select cast(TOTALBRUTO as varchar(20)) from ORCAMENTO where ID = ?", {id}), "135.00");
    EXPECT_EQ(f.lblSubTotal->text(), "R$ 135,00");
    EXPECT_EQ(f.lblQtdPecas->text(), "  Total quantidade peças : 3,0");
    // (135 / 60 - 1) x 100
    EXPECT_EQ(f.lblMargem->text(), "125,00 %");
    // After recording, the panel is ready for the next bar code, with the quantity back at 1.
    EXPECT_EQ(f.edtCodBarra->text(), "");
    EXPECT_EQ(f.editItemQuantidade->text(), "1");
    itemPeloPainel(f, "7890001", 1);
    itemPeloPainel(f, "7890001", 2);
    // Numbered from 1, although another quote in the table already has five items.
    EXPECT_EQ(value("select list(ID, ',') from (select ID from ORCAMENTO_ITEM where ID_ORCAMENTO = ? order by ID)", {id}).toString(),
              "1,2,3");

    // Refused products and quantities keep the panel and write nothing.
    exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, "
         "CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, SERVICO) "
         "values (2, 0, 1, 900, 900, 900, 900, '7890002', 'SEM ESTOQUE', 'SEM ESTOQUE', 1, 1, 5, 'S', '5.102', 1, 0, 'N')");
    // Product 2 has a stock of zero, which is the only reason to refuse it.
    exec("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
         "ID_PRODUTOSUBSETOR, ATIVO) values (1, 2, 0, 1, 1, 5, 0, 1, 'S')");
    // Product 3 is marked as a service. It gets a stock of 5 so that the refusal cannot come from
    // the stock check.
    exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, "
         "CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, SERVICO) "
         "values (3, 0, 1, 900, 900, 900, 900, '7890003', 'MONTAGEM', 'MONTAGEM', 1, 1, 5, 'S', '5.102', 1, 0, 'S')");
    exec("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
         "ID_PRODUTOSUBSETOR, ATIVO) values (1, 3, 5, 1, 1, 5, 0, 1, 'S')");
    struct Caso {
        const char* barra;
        const char* mensagem;
    };
    for (const Caso& c : {Caso{"7890002", "Atenção...\rNão é permitido a venda com o Estoque Zero ( 0 )."},
                          Caso{"7890003", "Atenção...\rO código de barra está definido como \"SERVIÇO\"."},
                          Caso{"999", "Atenção...\rCódigo de barra não encontrado."}}) {
        dialogs->clear();
        f.edtCodBarra->setText(QString::fromLatin1(c.barra));
        f.EntrarItemCodBarra();
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem)) << c.barra;
    }
    // The Insert key changes only the quantity display.
    f.edtCodBarra->setText("4");
    // The number in the bar code box becomes the displayed quantity and the box is emptied, so
    // that the next text in it can be a bar code.
    f.FormKeyDown(Qt::Key_Insert);
    EXPECT_EQ(f.lblQuantidade->text(), "4");
    EXPECT_EQ(f.edtCodBarra->text(), "");
    f.edtCodBarra->setText("0");
    dialogs->clear();
    f.FormKeyDown(Qt::Key_Insert);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rNão é permitido Quantidade menor igual a zero (0) ou uma Letra.");
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = ?", {id}), 3);
    // Delete in the payment lines grid deletes nothing; in the items grid it asks first.
    auto teclaDelete = [](QWidget* w) {
        QShortcut* achado = nullptr;
        // Looks through the shortcuts that belong to the grid and keeps one bound to Delete. No
        // match gives null, which is the expected result for the payment lines.
        for (QShortcut* sc : w->findChildren<QShortcut*>())
            if (sc->key() == QKeySequence(Qt::Key_Delete)) achado = sc;
        return achado;
    };
    EXPECT_EQ(teclaDelete(f.GridPagamentos), nullptr);
    QShortcut* apaga = teclaDelete(f.GridItens);
    ASSERT_NE(apaga, nullptr);
    dialogs->clear();
    dialogs->answers.push_back(IDNO);
    // Fires the shortcut through its signal, so the test needs neither the focus nor a real key
    // event.
    Q_EMIT apaga->activated();
    EXPECT_EQ(dialogs->lastText(), "Deseja realmente excluir o Item ?");
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = ?", {id}), 3);
}

// The payment form's surcharge on an item the operator also gave a discount: the item is
// worth what the panel showed, 3 x (50,00 - 5,00 + 5,00) = 150,00, and so is the quote.
TEST_F(OrcamentoFechamento, AnItemWithADiscountAndASurchargeIsWorthWhatThePanelShowed)
{
    // 10 % on the price of 50,00 is a surcharge of 5,00 for each piece, the same amount as the
    // discount typed below.
    exec("update FORMAPAGAMENTO set ACRESCIMO = 10 where ID = 1");
    TfOrcamento& f = novoOrc();
    const int id = o().FieldByName("ID").AsInteger();
    f.edtCodBarra->setText("7890001");
    f.EntrarItemCodBarra();
    f.editValorDesconto->setText("5");
    f.editItemQuantidade->setText("3");
    f.editItemQuantidadeExit();
    EXPECT_EQ(f.editItemValorTotal->text(), "150,00");
    f.btGravarItemClick();
    // Both rates are taken from the full price. If the surcharge were taken from the discounted
    // price, a piece would cost 49,50 and the item 148,50 instead of 150,00.
    EXPECT_EQ(texto("select cast(TAXADESCONTO as varchar(20)) || '|' || cast(TAXAACRESCIMO as varchar(20)) from ORCAMENTO_ITEM "
                    "where ID_ORCAMENTO = ?",
                    {id}),
              "10.00|10.00")
        << mensagens().join('|').toStdString();
    EXPECT_EQ(f.lblSubTotal->text(), "R$ 150,00");
    EXPECT_EQ(texto("select cast(TOTALBRUTO as varchar(20)) || '|' || cast(TOTALLIQUIDO as varchar(20)) from ORCAMENTO where ID = ?",
                    {id}),
              "150.00|150.00");
}

TEST_F(OrcamentoFechamento, ClosingWritesOnlyThePaymentLinesAndTheClosedMarkAndAClosedQuoteRefusesEveryChange)
{
    // Model 0 stands for no thermal printer selected. The closing must then go through with a
    // notice and send nothing to the recorder.
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=0\n");
    TfOrcamento& f = novoOrc();
    const int id = o().FieldByName("ID").AsInteger();
    itemPeloPainel(f, "7890001", 2);
    // The values before the closing. They are compared afterwards, because closing a quote must
    // leave receivables, cash and stock alone; it is not a sale.
    const int receber = count("LANCAMENTO_A_RECEBER"), caixa = count("CAIXA_MOVIMENTO"), estoque = value("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = 1").toInt();
    // Cancelled: nothing written.
    dialogs->onShowModal = [](QDialog*) { return 2; };
    // Cleared here so that the cancellation message found below comes from this attempt.
    dialogs->clear();
    f.FormKeyDown(Qt::Key_F12);
    EXPECT_TRUE(dialogs->sawText("Operação de Fechamento Cancelada.")) << mensagens().join('|').toStdString();
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), "N");
    // Paid: the line and the mark.
    pagaCom(1, "100");
    dialogs->clear();
    f.FormKeyDown(Qt::Key_F12);
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), "S") << mensagens().join('|').toStdString();
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ? and ID_TIPOPAGAMENTO = 1 and VALOR = 100", {id}), 1);
    // The same number of rows as before: the payment line belongs to the quote and creates no
    // entry to be received.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), receber);
    EXPECT_EQ(value("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = 1").toInt(), estoque);
    EXPECT_EQ(count("CAIXA_MOVIMENTO"), caixa);
    // The missing printer is reported but does not undo the closing, as the success message still
    // comes last.
    EXPECT_TRUE(dialogs->sawText("Impressora Termica não selecionada para impressão.\nDefina em Configurações > Parâmetros Locais."));
    EXPECT_EQ(dialogs->lastText(), "ORÇAMENTO GRAVADO E FECHADO COM SUCESSO !!!");
    EXPECT_TRUE(envios.isEmpty());
    EXPECT_TRUE(f.sbFecharOrcamento->isHidden());

    // Closed: alter, delete, items, F11 and F12 are refused and change nothing.
    ASSERT_TRUE(DMClient2->SelecionaOrcamentoID(id));
    // The closed quote is put into edit by hand. Otherwise the actions below could stop because
    // nothing is being edited, and the check of the closed mark would not be reached.
    o().Edit();
    DMClient2->SelecionaOrcamentoItem(id);
    // Mark, time and gross total are taken as one text, so that a refused action that rewrote one
    // of them is noticed.
    const QString antes = texto("select VALIDADO || HORA || cast(TOTALBRUTO as varchar(20)) from ORCAMENTO where ID = ?", {id});
    const std::vector<std::pair<const char*, std::function<void()>>> recusas = {
        {"Orçamento válidado, não pode ser alterado.", [&] { f.EntrarItemCodBarra(); }},
        {"Cupom válidado, não pode ser alterado.", [&] { f.btGravarItemClick(); }},
        {"Orçamento válidado, não pode ser alterado.", [&] { f.FormKeyDown(Qt::Key_F10); }},
        {"Orçamento válidado, não pode ser alterado.", [&] { f.FormKeyDown(Qt::Key_F11); }},
        {"Orçamento válidado, não pode ser alterado.", [&] { f.FormKeyDown(Qt::Key_F12); }},
        {"Orçamento válidado, não pode ser alterado.", [&] {
             // The header is enabled by hand so that the Delete key gets as far as the check of
             // the closed mark instead of being ignored earlier.
             f.gbCabecalho->setEnabled(true);
             f.pnlCabecalho->setEnabled(true);
             f.GridItensKeyDown(Qt::Key_Delete);
         }},
    };
    for (const auto& [mensagem, acao] : recusas) {
        dialogs->clear();
        // Filled again in each round, so that an action that reads the box finds a valid bar code
        // and has only the closed state left to complain about.
        f.edtCodBarra->setText("7890001");
        acao();
        EXPECT_TRUE(dialogs->sawText(QString::fromUtf8(mensagem))) << mensagem << " / " << int(o().State()) << mensagens().join('|').toStdString();
    }
    // Gives up the edit started by hand, so the comparison below sees only what the refused
    // actions themselves wrote.
    o().Cancel();
    EXPECT_EQ(texto("select VALIDADO || HORA || cast(TOTALBRUTO as varchar(20)) from ORCAMENTO where ID = ?", {id}), antes);
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = ?", {id}), 1);
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ?", {id}), 1);
}

TEST_F(OrcamentoFechamento, AFailureAfterThePaymentLinesLeavesNeitherAndSaysSo)
{
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=0\n");
    TfOrcamento& f = novoOrc();
    const int id = o().FieldByName("ID").AsInteger();
    itemPeloPainel(f, "7890001", 2);
    exec("create exception E_NAO_FECHA 'nao fecha'");
    // The trigger refuses only an update that sets the closed mark. The payment line can therefore
    // be written first, and the failure comes after it, in the middle of the closing.
    exec("create trigger TR_ORC_NAO_FECHA for ORCAMENTO before update as begin if (new.VALIDADO = 'S') then exception E_NAO_FECHA; "
         "end");
    pagaCom(1, "100");
    dialogs->clear();
    f.sbFecharCupomClick();
    // The line had been written before the failure, so none being left shows that both writes
    // belong to one transaction.
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ?", {id}), 0);
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), "N");
    EXPECT_TRUE(dialogs->sawText("O Orçamento não foi fechado")) << mensagens().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("COM SUCESSO"));
    // The form shows the open quote, still editable, and closes once the fault is gone.
    EXPECT_EQ(o().FieldByName("VALIDADO").AsString().trimmed(), "N");
    EXPECT_EQ(o().State(), TDataSetState::dsEdit);
    // With the fault removed the same form must be able to close the quote, without being opened
    // again.
    exec("drop trigger TR_ORC_NAO_FECHA");
    pagaCom(1, "100");
    f.sbFecharCupomClick();
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), "S") << mensagens().join('|').toStdString();
    // Exactly one line: the failed attempt left none behind that would now be doubled.
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ?", {id}), 1);
}

TEST_F(OrcamentoFechamento, AQuoteClosedAtAnotherStationIsNotClosedAgain)
{
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=0\n");
    TfOrcamento& f = novoOrc();
    const int id = o().FieldByName("ID").AsInteger();
    itemPeloPainel(f, "7890001", 2);
    ASSERT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), "N");
    // The other station's closing, committed while this form still shows the quote open.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao");
    QSqlQuery q(outra);
    q.prepare("update ORCAMENTO set VALIDADO = 'S' where ID = ?");
    q.addBindValue(id);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    bool pediuPagamento = false;
    // Only notes that a window was opened and cancels it, so that a form that did ask for the
    // payment would still write nothing.
    dialogs->onShowModal = [&](QDialog*) {
        pediuPagamento = true;
        return 2;
    };
    dialogs->clear();
    f.sbFecharCupomClick();
    // The quote is checked in the database before the payment is asked, so the operator does not
    // fill in a window for nothing.
    EXPECT_FALSE(pediuPagamento);
    EXPECT_TRUE(dialogs->sawText("Orçamento válidado, não pode ser alterado.")) << mensagens().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("COM SUCESSO"));
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ?", {id}), 0);
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), "S");
    // The refusal also brings the stored mark into the form, which until then showed the quote as
    // open.
    EXPECT_EQ(o().FieldByName("VALIDADO").AsString().trimmed(), "S");
}

// Another station closes the quote, or turns it into a sale, while this one types an item: the
// item goes in only while the quote is still open and not transferred in the database.
TEST_F(OrcamentoFechamento, AnItemIsNotAddedToAQuoteClosedOrTransferredAtAnotherStation)
{
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=0\n");
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_item_orcamento");
    // Two independent reasons to refuse the item: the closed mark, and the number of the receipt
    // the quote was turned into. In the second case the quote is still marked as open.
    for (const char* naOutra : {"update ORCAMENTO set VALIDADO = 'S' where ID = ?", "update ORCAMENTO set ID_CUPOM_TRANSFERIDO = 77 where ID = ?"}) {
        SCOPED_TRACE(naOutra);
        TfOrcamento& f = novoOrc();
        const int id = o().FieldByName("ID").AsInteger();
        itemPeloPainel(f, "7890001", 2);
        ASSERT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = ?", {id}), 1) << mensagens().join('|').toStdString();
        // The item is loaded and calculated in the panel before the other station writes, so only
        // the recording itself is left to discover the change.
        f.edtCodBarra->setText("7890001");
        f.EntrarItemCodBarra();
        f.editItemQuantidade->setText("3");
        f.editItemQuantidadeExit();
        QSqlQuery q(outra);
        q.prepare(QString::fromLatin1(naOutra));
        q.addBindValue(id);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        dialogs->clear();
        f.btGravarItemClick();
        // The text comes from TomaRegistro, so the test follows the wording used there.
        EXPECT_TRUE(dialogs->sawText(TomaRegistro::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
        EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = ?", {id}), 1);
        form.reset();
    }
}

TEST_F(OrcamentoFechamento, AnotherStationClosingOrChangingTheQuoteWhileThePaymentWindowIsUpIsNotHeldAndThisOneIsTold)
{
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n[ConfiguracaoImpressoras]\nMODELO_ID=0\n");
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_orcamento");
    struct Caso {
        const char* oQue;
        const char* sql;  // what the other station does, %1 the quote
        const char* validado;
    };
    // The second case changes amounts and leaves the quote open. Checking the closed mark alone
    // would let it pass, and the payment would then be recorded against a total that is no longer
    // the quote's.
    const Caso casos[] = {
        {"closes it", "update ORCAMENTO set VALIDADO = 'S' where ID = %1", "S"},
        {"changes its amounts", "update ORCAMENTO set TOTALBRUTO = TOTALBRUTO + 10, TOTALLIQUIDO = TOTALLIQUIDO + 10 where ID = %1", "N"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        TfOrcamento& f = novoOrc();
        const int id = o().FieldByName("ID").AsInteger();
        itemPeloPainel(f, "7890001", 2);
        // Starts with a text that is not a success. If the payment window never opened, the
        // comparison with the empty result below would fail.
        QString naOutra = QStringLiteral("-");
        dialogs->onShowModal = [&](QDialog* d) {
            auto* w = qobject_cast<TfFormBaseEfetuaPagamento*>(d);
            if (!w) return 1;
            // The other station's write, while this window is up: it does not wait for any lock.
            naOutra = korva::test::ExecutaSemEspera(outra, {QString::fromLatin1(c.sql).arg(id)});
            w->show();
            EXPECT_TRUE(w->SelecionaTipoPagamento(1));
            w->EditValorPago->setText("100");
            w->EditValorPagoExit();
            w->botaoSimClick();
            return 1;
        };
        dialogs->clear();
        f.sbFecharCupomClick();
        // Empty means that the other station's write succeeded without waiting, so no row stays
        // locked while the operator is in the payment window.
        EXPECT_EQ(naOutra, QString());
        EXPECT_TRUE(dialogs->sawText("Este orçamento foi alterado em outra estação; confira e repita a operação."))
            << mensagens().join('|').toStdString();
        EXPECT_FALSE(dialogs->sawText("COM SUCESSO"));
        EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ?", {id}), 0);
        EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), c.validado);
        // The form shows the quote as the database holds it.
        EXPECT_EQ(o().FieldByName("VALIDADO").AsString().trimmed(), c.validado);
        // A quote that stayed open may still be in edit. It is cancelled, so that the next round
        // can insert a new one.
        if (o().State() != TDataSetState::dsBrowse) o().Cancel();
    }
}

TEST_F(OrcamentoFechamento, ReopeningDeletesTheLinesWritesTheAuditRowAndATransferredQuoteStaysClosed)
{
    orcRow(50, "S");
    // Closed like quote 50, but already transferred to receipt 77, which rules out reopening it.
    orcRow(51, "S", 300, 1, 7, "", kHoje, 77);
    // Each quote gets two payment lines numbered from its own number, 501 and 502 for quote 50 and
    // 511 and 512 for quote 51, so that the keys do not collide.
    for (int orcId : {50, 51})
        for (int i = 1; i <= 2; ++i)
            exec("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) values (?, ?, 1, 45, '2026-05-12')",
                 {orcId * 10 + i, orcId});
    TfOrcamento& f = abreOrc();
    // The transferred one: refused before the password is asked.
    ASSERT_TRUE(l().Locate("ID", 51));
    f.GridDblClick();
    dialogs->clear();
    f.sbReabrirCupomClick();
    EXPECT_EQ(dialogs->lastText(), "Atenção... Orçamento já foi transferido para o Cupom Nº 77");
    // The refusal comes before the password question, since no password could make a transferred
    // quote open again.
    EXPECT_FALSE(dialogs->sawText("Senha Master"));
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = 51"), "S");
    // A wrong password is asked again; cancelled, nothing changes.
    ASSERT_TRUE(l().Locate("ID", 50));
    f.GridDblClick();
    // One wrong password and nothing after it: when the list is used up, the repeated question
    // counts as cancelled.
    dialogs->supervisorPasswords = {QStringLiteral("errada")};
    f.sbReabrirCupomClick();
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = 50"), "S");
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 50"), 2);
    // The right one.
    dialogs->supervisorPasswords = {kSenhaOrc};
    dialogs->clear();
    f.sbReabrirCupomClick();
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = 50"), "N") << mensagens().join('|').toStdString();
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 50"), 0);
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 51"), 2);
    EXPECT_EQ(dialogs->lastText(), "ORÇAMENTO RE-ABERTO COM SUCESSO !!!");
    ASSERT_EQ(count("LOG where ACAO = 'R'"), 1);
    const QString log = value("select CAMPOS from LOG where ACAO = 'R'").toString();
    // The audit text is a chain of "COLUMN:value | ". VALIDADO is expected as N, so the row
    // describes the quote after the reopening and not before it.
    for (const char* c : {"ID:50 | ", "ID_EMPRESA:1 | ", "ID_CLIENTE:300 | ", "VALIDADO:N | ", "ID_TRANSPORTADORA:5 | "})
        EXPECT_TRUE(log.contains(QString::fromLatin1(c))) << c << " in " << log.toStdString();
    // Every column of the quote row.
    QSqlQuery colunas(DMServer->Conexao());
    // The column names are read from the Firebird system table, so a column added to the quote
    // later is checked without changing this test.
    ASSERT_TRUE(colunas.exec("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ORCAMENTO'"));
    int n = 0;
    while (colunas.next()) {
        ++n;
        const QString c = colunas.value(0).toString().trimmed();
        // The name must stand at the beginning or right after a separator. A plain search would
        // accept TAXADESCONTO as proof that DESCONTO is there.
        EXPECT_TRUE(log.startsWith(c + ":") || log.contains(" | " + c + ":")) << c.toStdString();
    }
    // Makes sure that the loop really saw the columns. With an empty result it would have checked
    // nothing and still passed.
    EXPECT_GT(n, 30);
    EXPECT_EQ(texto("select TABELA from LOG where ACAO = 'R'"), "Orcamento");
    EXPECT_EQ(count("LOG where ACAO = 'D'"), 2);  // one per payment line
    EXPECT_FALSE(f.sbFecharOrcamento->isHidden());
    // Reopening an open quote does nothing.
    dialogs->supervisorPasswords = {kSenhaOrc};
    // The right password is at hand, so the missing second audit row shows that the open state
    // stopped it and not the question.
    f.sbReabrirCupomClick();
    EXPECT_EQ(count("LOG where ACAO = 'R'"), 1);
}

TEST_F(OrcamentoFechamento, TheThermalTextFollowsItsLayoutAndTwoCopiesAreSent)
{
    // The blanks around the model number are intended: the sender must receive it as "1". The
    // heading and footer lines given here are the first and last texts of the printed slip.
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n2ViasNaoFiscal=SIM\n[ConfiguracaoImpressoras]\nMODELO_ID= 1 \nPORTA=COM1\n"
        "[CabecalhoCupom]\nCabecalho1=BUFFET ALEGRIA\nCabecalho2=RUA DAS FESTAS 10\n[RodapeCupom]\nRodape1=VOLTE SEMPRE\n");
    // A name longer than its column. The slip must cut it to "BALAO METALIZADO" so that quantity,
    // price and subtotal stay aligned.
    exec("update PRODUTO set DESCRICAOECF = 'BALAO METALIZADO GIGANTE' where ID = 1");
    TfOrcamento& f = novoOrc();
    const int id = o().FieldByName("ID").AsInteger();
    itemPeloPainel(f, "7890001", 2);
    // A discount of 10.00 on the 100.00.
    dialogs->onShowModal = [](QDialog* d) {
        auto* dlg = qobject_cast<TFDescontoAcrescimo*>(d);
        if (!dlg) return 2;
        dlg->ComboOperacao->setCurrentIndex(0);
        dlg->EditEntrada->setText("10");
        dlg->confirma();
        return 1;
    };
    f.FormKeyDown(Qt::Key_F11);
    pagaCom(1, "90");
    f.FormKeyDown(Qt::Key_F12);
    ASSERT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), "S") << mensagens().join('|').toStdString();
    // Both copies are sent from the same file, first copy 1 and then copy 2, because the setting
    // asks for two.
    EXPECT_EQ(envios, QStringList({"ImagemCupom/cupom_auxiliar.txt|1|1|COM1", "ImagemCupom/cupom_auxiliar.txt|2|1|COM1"}));
    EXPECT_TRUE(dialogs->progressTexts.contains("Aguarde... iniciando processo de Fechamento do Orçamento.: Impressão OK..."));

    const QString nove(9, ' ');
    // The slip line by line, blanks included. The amounts follow from the steps above: 2 x 50,00 =
    // 100,00, a discount of 10,00 shown as 10,00 %, 90,00 paid and no change. Number and time are
    // taken from the form, as they are not written down here.
    const QStringList esperado = {
        "BUFFET ALEGRIA",
        "RUA DAS FESTAS 10",
        "",
        "",
        "",
        "Numero Orçamento :" + QString::number(id),
        "Data :12/05/2026  Hora: " + f.DBEditHora->text(),
        "Forma Pagto. :A VISTA",
        "          ORÇAMENTO DE VENDA                  ",
        "          NAO E UM DOCUMENTO FISCAL           ",
        "CÓDIGO    DESCRICAO      QTD  PRECO  SUB-TOTAL",
        "000001 BALAO METALIZADO  002  50,00    100,00  ",
        QString(46, '-'),
        "Total Quantidade de pecas :2,0",
        "Total Quantidade de Itens :1,0",
        "SUB-TOTAL..........     R$ 100,00",
        "Desconto : 10,00%       R$ 10,00",
        "Tipos de Pagamentos :",
        "DINHEIRO                R$ 90,00",
        "TROCO                   R$ 0,00",
        QString(36, '-'),
        "TOTAL DA VENDA........: R$ 90,00",
        nove,
        "          NAO E UM DOCUMENTO FISCAL           ",
        nove,
        "---------------DADOS DO CLIENTE---------------",
        "Assinatura : _________________________________",
        "CNPJ/CPF Consumidor :123.456.789-00",
        "NOME :MARIA DA FESTA",
        QString(46, '-'),
        "VOLTE SEMPRE",
        nove,
        nove,
        nove,
        QString(53, '-'),
        "\r\n\r\n\r\n\r\n",
    };
    // The time was copied from the form into the expected text, so it is checked on its own here;
    // an empty box would otherwise match itself.
    EXPECT_EQ(f.DBEditHora->text(), "10:20:30");
    QFile arquivo(QDir(ProgramFolder()).filePath("ImagemCupom/cupom_auxiliar.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    const QStringList lidas = Cp1252ToQString(bytes).split("\r\n");
    // Joined and split again, because the last expected element contains line breaks of its own.
    // Both lists are then cut in the same places and their sizes can be compared.
    const QStringList previstas = (esperado.join("\r\n") + "\r\n").split("\r\n");
    ASSERT_EQ(lidas.size(), previstas.size());
    for (int i = 0; i < lidas.size(); ++i) EXPECT_EQ(lidas[i].toStdString(), previstas[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(bytes, QStringToCp1252(esperado.join("\r\n") + "\r\n"));
    // The literal is in two parts because a hexadecimal escape takes in each hex digit that
    // follows, and the "a" of "amento" would become part of it.
    EXPECT_TRUE(bytes.contains(QByteArray("Numero Or\xe7") + "amento"));  // the ANSI code page
}

TEST_F(OrcamentoFechamento, AnEmptyPrinterModelStillClosesAndTheThermalOutputSaysSo)
{
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n");
    // Takes the recorder away, so that the regular output runs and has to report the missing model
    // itself.
    termica_orcamento::DefineEnvioTermica({});
    TfOrcamento& f = novoOrc();
    const int id = o().FieldByName("ID").AsInteger();
    itemPeloPainel(f, "7890001", 1);
    pagaCom(1, "50");
    dialogs->clear();
    f.sbFecharCupomClick();
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), "S");
    EXPECT_TRUE(dialogs->sawText("Modelo de impressora não informado.")) << mensagens().join('|').toStdString();
    EXPECT_EQ(dialogs->lastText(), "ORÇAMENTO GRAVADO E FECHADO COM SUCESSO !!!");
}

TEST_F(OrcamentoFechamento, APrinterThatRefusesTheFirstCopyGetsNoSecondAndTheQuoteStaysClosed)
{
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n2ViasNaoFiscal=SIM\n[ConfiguracaoImpressoras]\nMODELO_ID=3\nPORTA=LPT1\n");
    // The recorder answers that the first copy failed. Two copies are requested in the settings,
    // so a second entry would appear if the failure were ignored.
    enviaOk = false;
    TfOrcamento& f = novoOrc();
    const int id = o().FieldByName("ID").AsInteger();
    itemPeloPainel(f, "7890001", 1);
    pagaCom(1, "50");
    f.sbFecharCupomClick();
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = ?", {id}), "S");
    EXPECT_EQ(envios, QStringList({"ImagemCupom/cupom_auxiliar.txt|1|3|LPT1"}));
    EXPECT_FALSE(dialogs->progressTexts.join('|').contains("Impressão OK..."));
    EXPECT_EQ(dialogs->lastText(), "ORÇAMENTO GRAVADO E FECHADO COM SUCESSO !!!");
}

// The printed quote's item values are the screen's, cent for cent.
// The payment lines that cannot be deleted stop the reopening: the quote stays closed with its
// lines and the user is told once.
TEST_F(OrcamentoFechamento, APaymentLineThatCannotBeDeletedLeavesTheQuoteClosedAndSaysSoOnce)
{
    orcRow(52, "S");
    exec("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) values (521, 52, 1, 45, '2026-05-12')");
    exec("create exception E_TESTE_LINHA 'linha presa'");
    // Refuses the deletion of any payment line, which is a step the reopening needs.
    exec("create trigger TR_TESTE_LINHA for ORCAMENTO_PAGAMENTO before delete as begin exception E_TESTE_LINHA; end");
    TfOrcamento& f = abreOrc();
    ASSERT_TRUE(l().Locate("ID", 52));
    f.GridDblClick();
    dialogs->supervisorPasswords = {kSenhaOrc};
    dialogs->clear();
    f.sbReabrirCupomClick();
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = 52"), "S");
    EXPECT_EQ(count("ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = 52"), 1);
    // Counts the matching messages instead of only looking for one, as the point is that the user
    // is told a single time and without a raw SQL error beside it.
    EXPECT_EQ(mensagens().filter(QStringLiteral("O Orçamento não foi reaberto.")).size(), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(mensagens().filter(QStringLiteral("Erro SQL")).size(), 0) << mensagens().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("ORÇAMENTO RE-ABERTO COM SUCESSO !!!"));
}

// A deletion and a reopening the engine refuses are told in Portuguese, and change nothing.
TEST_F(OrcamentoFechamento, ARefusalOfTheDatabaseIsToldInPortuguese)
{
    orcRow(53, "N");
    orcRow(54, "S");
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, 53, 1, 2, 10)");
    exec(korva::test::TextoLongoNaTabela("ORCAMENTO_ITEM", "delete"));
    // Puts a text of 18 characters into a variable of two, which makes the engine itself raise an
    // error on each new audit row. The reopening further down meets it when it writes its own.
    exec("create trigger TR_TESTE_TEXTO_LONGO_LOG for LOG active before insert position 0 as "
         "declare variable curto varchar(2); begin curto = 'texto longo demais'; end");
    TfOrcamento& f = abreOrc();
    ASSERT_TRUE(l().Locate("ID", 53));
    dialogs->answers.push_back(IDYES);
    dialogs->clear();
    f.ac_excluir->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count("ORCAMENTO_ITEM where ID_ORCAMENTO = 53"), 1);
    const QString exclusao = mensagens().join('|');
    EXPECT_TRUE(exclusao.contains(QString::fromUtf8(korva::test::kAvisoTextoLongo))) << exclusao.toStdString();
    // The dialogs must carry the Portuguese notice and none of the engine's own wording.
    EXPECT_FALSE(korva::test::TextoDoMotor(exclusao)) << exclusao.toStdString();

    // Quote 54 has no payment lines, so its reopening does not fail on them but on the audit row.
    ASSERT_TRUE(l().Locate("ID", 54));
    f.GridDblClick();
    dialogs->supervisorPasswords = {kSenhaOrc};
    dialogs->clear();
    f.sbReabrirCupomClick();
    EXPECT_EQ(texto("select VALIDADO from ORCAMENTO where ID = 54"), "S");
    const QString reabertura = mensagens().join('|');
    EXPECT_EQ(mensagens().filter(QStringLiteral("O Orçamento não foi reaberto.")).size(), 1) << reabertura.toStdString();
    EXPECT_TRUE(reabertura.contains(QString::fromUtf8(korva::test::kAvisoTextoLongo))) << reabertura.toStdString();
    EXPECT_FALSE(korva::test::TextoDoMotor(reabertura)) << reabertura.toStdString();
}

TEST_F(OrcamentoFechamento, ThePrintedItemValueIsTheScreens)
{
    orcRow(62, "N", 300, 1, 7, "COT-62");
    struct Caso { int qtd; const char* preco; const char* desconto; const char* acrescimo; };
    // Values whose discounted price has fractions of a cent. 9,99 less 3,33 % is 9,657333: a
    // hundred pieces make 965,73 when the total is cut but 965,00 when the piece is cut first.
    // Screen and report must take the same way.
    const Caso casos[] = {{100, "9.99", "3.33", "0"}, {2, "10.00", "5", "20"}, {3, "9.99", "10", "0"}};
    int n = 0;
    for (const Caso& c : casos)
        exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO) "
             "values (?, 62, 1, ?, ?, 0, ?, ?)",
             {++n, c.qtd, c.preco, c.desconto, c.acrescimo});
    ASSERT_TRUE(RelClient().SelecionaRelOrcamentoItem(SqlFragment(" and O.ID = ?", {62}), kHoje, kHoje));
    TClientDataSet& r = *RelClient().cdsRelOrcamentoItem;
    ASSERT_EQ(r.RecordCount(), 3);
    ASSERT_TRUE(DMClient2->SelecionaOrcamentoItem(62));
    TClientDataSet& tela = *DMClient2->cdsOrcamentoItemRel;
    // Walks both datasets side by side, which relies on both giving the items in the same order.
    // The record number in the message tells which case differs.
    for (r.First(), tela.First(); !r.Eof(); r.Next(), tela.Next())
        EXPECT_EQ(r.FieldByName("xSubTotal").AsMoney(), tela.FieldByName("xSubTotal").AsMoney()) << r.RecNo();
}

// The period summary after a search with the list's filters: the payment block covers the
// quotes the list shows.
TEST_F(Orcamento, ThePeriodSummarysPaymentBlockCoversTheListedQuotesOnly)
{
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO) values (1, 'DINHEIRO') matching (ID)");
    // Quote 90 is closed, belongs to salesperson 7 and was paid with 90; quote 91 is open, belongs
    // to salesperson 8 and has 40. Each filter separates the two, and their sum is 130.
    orcRow(90, "S", 300, 1, 7);
    orcRow(91, "N", 300, 1, 8);
    exec("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) values (1, 90, 1, 90, ?)", {kHoje});
    exec("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) values (2, 91, 1, 40, ?)", {kHoje});
    TfOrcamento& f = abreOrc();
    f.dtpInicio->setDate(kHoje);
    f.dtpFinal->setDate(kHoje);
    // "Nenhum" is the entry that filters by no salesperson. The expected amounts are those of the
    // quotes left in the list: 90, 40, 90 and both together.
    const struct {
        const char* vendedor;
        int fechado;  // 0 all, 1 open, 2 closed
        QStringList valores;
    } casos[] = {
        {"VENDEDORA", 0, {"R$ 90,00"}},
        {"Nenhum", 1, {"R$ 40,00"}},
        {"Nenhum", 2, {"R$ 90,00"}},
        {"Nenhum", 0, {"R$ 130,00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.vendedor << "/" << c.fechado);
        f.cboxFiltroVendedor->setCurrentIndex(f.cboxFiltroVendedor->findText(QString::fromLatin1(c.vendedor)));
        f.cboxFiltro->setCurrentIndex(c.fechado);
        f.bbLocalizarClick();
        QStringList valores;
        // Set by the hook when the preview opens, so that a summary that never appeared is
        // reported as such and not as wrong amounts.
        bool previsto = false;
        dialogs->onShowModal = [&](QDialog* d) {
            if (auto* w = qobject_cast<ReportPreviewWindow*>(d)) {
                previsto = true;
                for (const ReportItem* it : w->document().itemsOf("RLMemoValor")) valores << it->text.trimmed();
            }
            return 1;
        };
        f.sbRelResumoPeriodoClick();
        ASSERT_TRUE(previsto) << mensagens().join('|').toStdString();
        // The first text found under that name is not an amount and is left out of the comparison.
        EXPECT_EQ(valores.mid(1), c.valores);
    }
}

TEST_F(OrcamentoFechamento, TheThreePrintsAndThePeriodSummaryCarryTheirRowsAndTexts)
{
    orcRow(60, "S", 300, 1, 7, "COT-60");
    orcRow(61, "N", 300, 2, 7, "OUTRA");  // another company's
    // The amounts match the two items inserted below: 2 x 50 less 10 % is 90,00, and with 1.144,56
    // this makes 1.234,56.
    exec("update ORCAMENTO set TOTALBRUTO = 1234.56, TOTALLIQUIDO = 1234.56, TAXADESCONTO = 0, DESCONTO = 0 where ID = 60");
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO) "
         "values (1, 60, 1, 2, 50, 20, 10, 0)");
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO) "
         "values (2, 60, 1, 1, 1144.56, 0, 0, 0)");
    exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, 61, 1, 9, 9)");
    exec("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) values (1, 60, 2, 1234.56, '2026-05-12')");
    exec("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) values (2, 61, 1, 81, '2026-05-12')");
    TfOrcamento& f = abreOrc();
    ASSERT_TRUE(l().Locate("ID", 60));
    // The report rows and their calculations.
    ASSERT_TRUE(RelClient().SelecionaRelOrcamentoItem(SqlFragment(" and O.ID = ?", {60}), kHoje, kHoje));
    TClientDataSet& r = *RelClient().cdsRelOrcamentoItem;
    ASSERT_EQ(r.RecordCount(), 2);
    r.First();
    EXPECT_EQ(r.FieldByName("xFechado").AsString(), "Orçamento Fechado.");
    EXPECT_EQ(r.FieldByName("xSubTotal").AsMoney(), Money(90));
    EXPECT_EQ(r.FieldByName("xTotalPrCusto").AsMoney(), Money(40));
    // The margin uses the discounted value: 90 against a cost of 40 is 125 %.
    EXPECT_EQ(r.FieldByName("xMargemVendida").AsMoney(), Money(125));
    // The markup uses the full price: 100 against the same cost of 40 is 150 %.
    EXPECT_EQ(r.FieldByName("xMarkup").AsMoney(), Money(150));
    EXPECT_EQ(r.FieldByName("xPrecoMascara").AsMoney(), Money(45));
    r.Next();
    // The second item has a cost of zero. The margin is then zero, and no division by the cost is
    // attempted.
    EXPECT_EQ(r.FieldByName("xMargemVendida").AsMoney(), Money());  // no cost

    // Holds the PDF files and is removed with them when the test ends.
    QTemporaryDir pasta;
    // Prints one of the three layouts and returns the texts of its preview. The hook first answers
    // the window that asks for the layout and then reads the preview. If no preview opens, the
    // result is empty, which the check on the other company's quote uses.
    auto imprime = [&](int variante) {
        QStringList textos;
        dialogs->onShowModal = [&, variante](QDialog* d) {
            if (auto* p = qobject_cast<TfParamRelDinamico*>(d)) {
                p->rgTipoParam->SetItemIndex(variante);
                p->bbOKClick();
                return 1;
            }
            if (auto* w = qobject_cast<ReportPreviewWindow*>(d)) {
                textos = w->document().texts();
                // And as a PDF file.
                const QString arquivo = pasta.filePath(QStringLiteral("orcamento%1.pdf").arg(variante));
                SaveReportPdf(w->document(), arquivo);
                QFile pdf(arquivo);
                // Only the signature at the start of the file is checked, which is enough to know
                // that a PDF was written.
                EXPECT_TRUE(pdf.open(QIODevice::ReadOnly) && pdf.read(4) == "%PDF") << variante;
            }
            return 1;
        };
        f.ac_imprimirExecute();
        return textos;
    };
    const QStringList comercial = imprime(0);
    for (const char* t : {"Orçamento de Venda -- ( Não é um Documento Fiscal )", "Orçamento Fechado.", "COT-60", "MARIA DA FESTA",
                          "Taxa Desc.", "90,00", "1.144,56", "1.234,56", "Tipo de Pagamento :", "CARTAO -- 1.234,56",
                          "Confirmação Cliente Assinatura : _________________________________"})
        EXPECT_TRUE(comercial.contains(QString::fromUtf8(t))) << t << " in " << comercial.join('|').toStdString();
    EXPECT_FALSE(comercial.join('|').contains("BUFFET")) << "the company band of the commercial print is hidden";
    const QStringList adm = imprime(1);
    for (const char* t : {"Análise Administrativa do Orçamento de Venda -- ( Não é um Documento Fiscal )", "Pr.Custo", "Markup",
                          "125,00", "150,00", "Total Custo : 40,00", "CARTAO -- 1.234,56"})
        EXPECT_TRUE(adm.contains(QString::fromUtf8(t))) << t << " in " << adm.join('|').toStdString();
    const QStringList cli = imprime(2);
    for (const char* t : {"Total Orçamento", "45,00", "1.234,56", "CARTAO -- 1.234,56"})
        EXPECT_TRUE(cli.contains(QString::fromUtf8(t))) << t << " in " << cli.join('|').toStdString();
    EXPECT_FALSE(cli.contains("Taxa Desc."));
    // Another company's quote prints nothing.
    f.edtFiltroID->setText("61");
    DMClient2->RelOrcamento(kHoje, kHoje, SqlFragment(), true);  // a list that holds it
    ASSERT_TRUE(l().Locate("ID", 61));
    dialogs->clear();
    // The quote is in the list and selected, yet the report finds nothing, so the print applies
    // the company on its own and does not rely on what the list holds.
    EXPECT_TRUE(imprime(0).isEmpty());
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado para o relatório.");

    // The period summary: the company's quotes and its payment totals, none cut.
    f.bbLocalizarClick();
    // The search is run again because the list was filled by hand above with another company's
    // quote in it.
    ASSERT_EQ(idsLista(), QList<int>({60}));
    QStringList resumo;
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* w = qobject_cast<ReportPreviewWindow*>(d)) resumo = w->document().texts();
        return 1;
    };
    f.sbRelResumoPeriodoClick();
    for (const char* t : {"Relatório de Orçamento de Venda Resumido", "Período de : 12/05/2026 à 12/05/2026", "MARIA DA FESTA",
                          "Sim", "1.234,56", "   Valor ", "R$ 1.234,56"})
        EXPECT_TRUE(resumo.join('|').contains(QString::fromUtf8(t))) << t << " in " << resumo.join('|').toStdString();
    EXPECT_FALSE(resumo.join('|').contains("DINHEIRO")) << "another company's payment";
    // With the search by field selected there is no period to summarise, so the report is refused
    // with a message.
    f.rbCampos->setChecked(true);
    dialogs->clear();
    f.sbRelResumoPeriodoClick();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rRelatório para consulta do tipo Período e não Campos.");
}
}  // namespace
