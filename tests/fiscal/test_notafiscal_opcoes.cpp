// The invoice form's item tab driven like the operator does, the bulk item corrections, the
// product cost correction, the import declarations and the smaller note options, on the
// fixture database.
#include <QKeyEvent>
#include <stdexcept>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "fiscal/NotaFiscalAjustes.h"
#include "fiscal/UNotaFiscal_Ajustar_RedBCICMS.h"
#include "fiscal/uNotaFiscal_QtdParcelasFatura.h"
#include "fiscal/uConsNotasFiscaisEntrada.h"
#include "platform/Exceptions.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"
#include "tests/fiscal/NotaFiscalFixture.h"
#include "tests/support/DigestoDeTeste.h"

using namespace nota_teste;
namespace aj = NotaFiscalAjustes;

namespace opcoes_teste {

// Takes the decimal point whatever the form's own display uses: "10.3" here, while the fields of
// the form are compared as text such as "10,0000". Expected amounts pass through the same
// Money::parse as the column values read by col(), so both sides of a comparison are built alike.
Money m(const char* s) { return Money::parse(QString::fromLatin1(s)); }

// A handler run as the form runs it: an abort ends it quietly.
template <class F>
void roda(F&& f)
{
    // Only EAbort is swallowed. Another exception leaves roda() and fails the test, so a handler
    // that ends in an unexpected error cannot pass for one that merely stopped.
    try {
        f();
    } catch (const EAbort&) {
    }
    // Runs after an abort too, so events the handler left queued are delivered before the caller
    // looks at the dialogs, the fields or the database.
    QApplication::processEvents();
}

// Fixture of the form tests. It adds products, return and fixed-asset CFOPs, a known master
// password and fixed tax settings to the base fixture. Its helpers write rows straight into the
// tables, open a note for editing and answer dialogs. The usual order is product, note, item, then
// edita(), because the form works on what was stored when the note was loaded.
class NotaFiscalOpcoes : public NotaFiscalTest {
protected:
    // The plain text of the password. SetUp() stores only its digest, and the cost correction test
    // queues this text as the supervisor's answer, so both must come from this one constant.
    const QString kSenha = QStringLiteral("segredo");
    // The order matters: the base fixture prepares the database, tabelasDeProduto() comes before
    // products are inserted, and the settings rows are changed before ConfigGerais loads them. The
    // regime and the PIS and COFINS rates are then set directly in the shared configuration
    // object.
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        tabelasDeProduto();
        // 1.202 becomes the return CFOP of company 1. Two tests depend on it: the one that admits
        // another supplier's product under that CFOP, and the cost correction that leaves the
        // product's own cost alone.
        exec("update CONFIGURACOES_GERAIS set CFOPDEVOLUCAO = '1.202', SENHA_MASTER = ? where ID_EMPRESA = 1",
             {korva::test::DigestoDeTeste(kSenha)});
        // "update or insert ... matching (ID)" works whether or not the fixture already holds the
        // CFOP, so no duplicate key can arise here. 1.202 is the return CFOP, 1.551 the
        // fixed-asset one and 5.914 the outgoing one that gives no stock warning.
        for (const char* c : {"1.202", "1.551", "5.914"})
            exec("update or insert into CFOP (ID, TIPO, DESCRICAOLONGA) values (?, 'E', 'OUTRA') matching (ID)", {c});
        // This flag is what separates 1.551 from the other CFOPs in the cost correction test,
        // where its item ends with a cost of 0.01 instead of 10.30.
        exec("update CFOP set CFOP_CREDITO_ATIVO_IMOB = 'S' where ID = '1.551'");
        // Has to follow the update above: loaded earlier, the settings would still carry the
        // previous return CFOP and master password.
        ConfigGerais::Carrega(1);
        TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        // The configuration object is a singleton that outlives the test, so the values found here
        // are kept and put back in TearDown(). Without that, the regime and rates set below would
        // leak into whichever test runs next.
        regime_ = cfg->Emit_TipoRegime;
        pis_ = cfg->Emit_PIS;
        cofins_ = cfg->Emit_COFINS;
        cfg->Emit_TipoRegime = QStringLiteral("R");
        cfg->Emit_PIS = 1.65;
        cfg->Emit_COFINS = 7.6;
    }
    void TearDown() override
    {
        // The base fixture is taken down while the test's regime and rates are still in force; the
        // saved values go back only afterwards.
        NotaFiscalTest::TearDown();
        TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        cfg->Emit_TipoRegime = regime_;
        cfg->Emit_PIS = pis_;
        cfg->Emit_COFINS = cofins_;
    }
    // Values of the shared configuration as they stood before the test, held between SetUp() and
    // TearDown().
    QString regime_;
    double pis_ = 0, cofins_ = 0;
    // Writes one product in the three tables the item tab relies on: the product, its stock in
    // company 1 and its supplier link. The barcode is "B-" plus the id. The three prices differ on
    // purpose of the checks: purchase 10, cost 8, sale 20, so a test can tell which one was used.
    // Ids must be unique within a test.
    void produto(int id, const char* estoque = "10", int fornecedor = 50, const char* reducao = "0")
    {
        // The NCM 95059000 and CST 0102 differ from the '0' and '000' that item() writes, which
        // lets the NCM and CST adjustments be seen to copy the product's values. ID_NCM_SH 900 is
        // also the key under which the DIFAL test registers its FCP rate.
        exec(QStringLiteral("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, SERVICO, CST, NCM_SH, RED_BASE_CALC_ICMS) values (%1, 0, 1, "
                            "900, 900, 900, 900, 'B-%1', 'PRODUTO %1', 'PRODUTO %1 LONGO', 10, 8, 20, 'S', '5.102', 1, 0, 'N', "
                            "'0102', '95059000', %2)")
                 .arg(id)
                 .arg(QString::fromLatin1(reducao)));
        // The stock is the figure the warning of an outgoing note is checked against. With "1"
        // here and a typed quantity of 2, the balance would be -1 and the warning appears.
        exec(QStringLiteral("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, %1, %2, 10, 8, 20, 0, 1, 'S')")
                 .arg(id)
                 .arg(QString::fromLatin1(estoque)));
        // The barcode lookup of an incoming note depends on this link. The default 50 is the
        // supplier most notes here use; passing 52 for a note of supplier 50 makes the product a
        // foreign one.
        exec(QStringLiteral("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (%1, %2)").arg(id).arg(fornecedor));
    }
    // Writes an item directly, past the form's checks. The item number is unique only within its
    // note, so two notes may both have an item 1. The total is taken as given, not worked out from
    // quantity and price.
    void item(int nota, int id, int produto, const char* qtd, const char* unitario, const char* total, const char* taxaIcms = "18",
              const char* taxaIpi = "0", const char* cst = "000")
    {
        // BASE_ICMS, VALOR_ICMS and RED_BASE_CALC_ICMS are left out and so start as null. The ICMS
        // adjustment test uses this: a base that is still null on the other note proves the
        // adjustment did not touch it.
        exec("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
             "VALOR_DESCONTO, TAXA_ICMS, TAXA_IPI, CST, NCM) values (?, ?, ?, '1.102', ?, ?, ?, 0, ?, ?, ?, '0')",
             {id, nota, produto, qtd, unitario, total, taxaIcms, taxaIpi, cst});
    }
    // The note loaded on the register page in edit.
    TfNotaFiscal& edita(int id, const char* tipo = "Entrada")
    {
        // Opens the form, searches from the start of 2019, stands on the note and starts the edit.
        // The note and its items must already be in the tables, since rows written later are not
        // part of what the search loaded.
        TfNotaFiscal& f = abre(tipo);
        // The start date is set far enough back to take in the DIFAL test's note of 2 May 2019 as
        // well as the notes dated kHoje.
        f.dtpInicio->setDate(QDate(2019, 1, 1));
        f.bbLocalizarClick();
        QApplication::processEvents();
        // EXPECT_TRUE rather than ASSERT_TRUE because the fatal form returns without a value,
        // which does not compile in a function that returns a reference.
        EXPECT_TRUE(lista().Locate("ID", id));
        f.ac_alterar->trigger();
        QApplication::processEvents();
        // Forgets what was shown while opening, so a test that checks the messages sees only those
        // of its own steps.
        dialogs->shown.clear();
        return f;
    }
    // The edit given up and the form closed.
    void fecha()
    {
        // The cancel action is enabled only when there is an edit to give up, hence the check. The
        // form is destroyed afterwards, so a TfNotaFiscal reference obtained before this call must
        // not be used again; the loops take a fresh one from edita() or abre() on each turn.
        if (form && form->ac_cancelar->isEnabled()) form->ac_cancelar->trigger();
        QApplication::processEvents();
        form.reset();
    }
    // Reads the first value of a query as an amount. The tests that need to tell null from zero
    // use value(...).isNull() instead, because the conversion to text here does not keep that
    // difference visible.
    Money col(const QString& sql, const QVariantList& v = {}) { return Money::parse(value(sql, v).toString()); }
    // The adjustment dialog answered with an option and a percentage, or cancelled.
    void respondeAjuste(int opcao, const char* percentual, bool confirma = true)
    {
        // The handler runs later, when the form opens the dialog, so it captures by value. For
        // percentual that copies the pointer only: pass a string literal, not the buffer of a
        // temporary. The handler stays in place until replaced, so one call can answer several
        // openings.
        dialogs->onShowModal = [=](QDialog* d) {
            auto* a = qobject_cast<TfNotaFiscal_Ajustar_RedBCICMS*>(d);
            if (!a) return 2;
            // Option 0 takes the figure from the products and option 1 the typed percentage, as
            // the rate test shows: option 0 gives the product's 18, option 1 with "7" gives 7.
            a->SetTipoAjuste(opcao);
            a->edtRedBaseCalcICMS->setText(QString::fromLatin1(percentual));
            // The dialog's own button handler is run besides returning the result code, so
            // whatever state the dialog keeps about being confirmed agrees with the 1 or 2 the
            // form receives.
            if (confirma) a->bbOKClick();
            else a->bbCancelarClick();
            return confirma ? 1 : 2;
        };
    }
    // Fills a field and then runs the form's handler for leaving it. Setting the text in code
    // sends no key or focus events, so the handler has to be called by hand. Without one only the
    // text changes, which suits a field whose neighbour's handler does the calculation for both.
    void digita(QLineEdit* e, const char* t, void (TfNotaFiscal::*saida)() = nullptr)
    {
        e->setText(QString::fromLatin1(t));
        if (saida) roda([&] { (form.get()->*saida)(); });
    }
};

// The tests stay in the namespace: their helpers are not seen by the other test files.

// ---------------------------------------------------------------- figures

TEST(NotaFiscalAjustesCalculo, DeclarationKeyAndDiscountShare)
{
    // The key is three numbers padded to seven digits each: 0000012, 0000345 and 0000678 make the
    // 21 characters. The declaration test expects the same layout for 1, 1 and 1.
    EXPECT_EQ(aj::Relacionador(12, 345, 678), QStringLiteral("000001200003450000678"));
    EXPECT_EQ(aj::PercentualDesconto(m("10"), m("100")), m("10"));
    // A note without products has no discount share.
    EXPECT_EQ(aj::PercentualDesconto(m("10"), Money()), Money());
}

TEST(NotaFiscalAjustesCalculo, CostOfAnItemWithItsShares)
{
    // The figures are chosen so that each share gives a different, easily checked amount on a unit
    // price of 10,00. The freight, discount, insurance and other expenses belong to the whole note
    // and reach the item as percentages of the 100,00 of goods.
    aj::TCustoNota n;
    n.totalProdutos = m("100");
    n.frete = m("5");
    n.desconto = m("2");
    n.seguro = m("1");
    n.outras = m("1");
    n.totalNota = m("103");
    aj::TCustoItem i;
    i.unitario = m("10");
    i.quantidade = m("1");
    i.valorTotal = m("10");
    i.taxaIPI = m("10");
    i.taxaICMS = m("12");
    i.cst = QStringLiteral("000");
    // Insurance and other expenses, 2,00, are shared over the 100,00 of goods as freight and
    // discount are: 2% of each unit price (on the note total, 103,00, the goods would carry
    // only 1,94 of them).
    const Money pe = aj::PercentualDespesas(n);
    EXPECT_EQ(pe, m("2"));
    // The note has no ST value and the item's CST is 000, so the ST percentage passed here is
    // zero.
    const aj::TCustoCalculado c = aj::CustoItem(n, pe, aj::PercentualST(n, {i}), i);
    // Traced on the unit price of 10,00: IPI 10% is 1,00, ICMS 12% is 1,20, expenses 2% are 0,20,
    // freight 5/100 is 0,50 and the note's discount 2/100 is 0,20.
    EXPECT_EQ(c.ipi, m("1"));
    EXPECT_EQ(c.icms, m("1.2"));
    EXPECT_EQ(c.despesas, m("0.2"));
    EXPECT_EQ(c.frete, m("0.5"));
    EXPECT_EQ(c.descGlobal, m("0.2"));
    EXPECT_EQ(c.st, Money());
    // 10,00 + 1,00 IPI - 1,20 ICMS + 0,20 expenses + 0,50 freight - 0,20 discount = 10,30. ICMS is
    // subtracted because it comes back as a credit; IPI stays in the cost.
    EXPECT_EQ(c.custo, m("10.3"));
    // A simple-regime supplier gives no ICMS credit; a zero quantity no item discount.
    n.creditaICMS = false;
    // The item discount of 1,00 would be divided by the quantity, so zero must be caught. The cost
    // is then 10,00 + 1,00 + 0,20 + 0,50 - 0,20 = 11,50: neither the 1,20 of ICMS nor the item
    // discount is taken off.
    i.quantidade = Money();
    i.valorDesconto = m("1");
    EXPECT_EQ(aj::CustoItem(n, pe, Money(), i).custo, m("11.5"));
    // A note without goods has no expense share.
    n.totalProdutos = Money();
    EXPECT_EQ(aj::PercentualDespesas(n), Money());
}

TEST(NotaFiscalAjustesCalculo, OnlyStItemsCarryTheStShare)
{
    // No single digit decides it. 202 carries ST and 102 does not, though only the first digit
    // differs; 010 does and 000 does not, where only the second differs.
    EXPECT_TRUE(aj::ItemST(QStringLiteral("010")));
    EXPECT_TRUE(aj::ItemST(QStringLiteral("170")));
    EXPECT_TRUE(aj::ItemST(QStringLiteral("202")));
    EXPECT_FALSE(aj::ItemST(QStringLiteral("000")));
    EXPECT_FALSE(aj::ItemST(QStringLiteral("102")));
    // Half of the goods are under ST. The 5,00 of ST must fall on those 50,00 alone, which gives
    // 10%; spread over all 100,00 it would be 5% and the normal item would bear tax it does not
    // owe.
    aj::TCustoNota n;
    n.totalProdutos = m("100");
    n.totalNota = m("100");
    n.icmsSt = m("5");
    aj::TCustoItem st, normal;
    st.unitario = normal.unitario = m("10");
    st.quantidade = normal.quantidade = m("5");
    st.valorTotal = normal.valorTotal = m("50");
    st.cst = QStringLiteral("010");
    normal.cst = QStringLiteral("000");
    const Money pst = aj::PercentualST(n, {st, normal});
    EXPECT_EQ(pst, m("10"));
    // 10% of the unit price of 10,00 is 1,00. The normal item gets the same percentage passed in
    // and still ends at zero, so CustoItem itself looks at the CST and the caller need not.
    EXPECT_EQ(aj::CustoItem(n, Money(), pst, st).st, m("1"));
    EXPECT_EQ(aj::CustoItem(n, Money(), pst, normal).st, Money());
    // Without ST items the share is 0.
    EXPECT_EQ(aj::PercentualST(n, {normal}), Money());
}

// ---------------------------------------------------------------- the item tab

// The item CFOP box lists the registered CFOPs and takes a CFOP as one is written (a digit, a
// dot, three digits); one that is not registered is refused, by its name, before anything is
// written.
TEST_F(NotaFiscalOpcoes, TheItemCfopIsChosenFromTheRegisteredOnesAndAnUnknownOneIsRefused)
{
    // The new note gets a supplier, a carrier, a number and a series before the item tab is used,
    // so the refusals checked below come from the item's CFOP and NCM and not from an unfilled
    // header.
    produto(1);
    TfNotaFiscal& f = abre("Entrada");
    roda([&] { f.ac_incluir->trigger(); });
    f.DBEditIDFornecedor->setText(QStringLiteral("50"));
    roda([&] { f.DBEditIDFornecedorKeyPress(); });
    nota().FieldByName("ID_TRANSPORTADORA").SetValue(5);
    nota().FieldByName("NUMERO").SetValue("000000099");
    nota().FieldByName("SERIE").SetValue("1");
    QApplication::processEvents();
    dialogs->shown.clear();
    digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    digita(f.editItemQuantidade, "3", &TfNotaFiscal::editItemQuantidadeExit);
    QStringList lista;
    for (int i = 0; i < f.cBoxItemCFOP->count(); ++i) lista << f.cBoxItemCFOP->itemText(i);
    for (const char* c : {"1.102", "5.102", "6.102", "7.102"}) EXPECT_TRUE(lista.contains(c)) << c << lista.join('|').toStdString();
    // Kept to check after the refusal that the unregistered 5.999 was not added to the list as a
    // new choice.
    const int itens = f.cBoxItemCFOP->count();
    QLineEdit* cfop = f.cBoxItemCFOP->lineEdit();
    // Typed key by key, as at the keyboard.
    const auto tecla = [&](const QString& texto, int k = 0) {
        // With a key code given, the events carry that code and no text. This is how Return is
        // sent: the single blank passed with it only makes the loop run once and is not typed.
        for (const QChar c : texto) {
            QKeyEvent press(QEvent::KeyPress, k ? k : c.unicode(), Qt::NoModifier, k ? QString() : QString(c));
            QApplication::sendEvent(cfop, &press);
            QKeyEvent release(QEvent::KeyRelease, k ? k : c.unicode(), Qt::NoModifier, k ? QString() : QString(c));
            QApplication::sendEvent(cfop, &release);
        }
    };
    cfop->setFocus();
    cfop->selectAll();
    // Types the same code twice in a row. The box holds a digit, a dot and three digits, so after
    // the first 5.102 the remaining five characters have nowhere to go and the text stays as it
    // was.
    tecla("5.1025.102");
    EXPECT_EQ(f.cBoxItemCFOP->currentText(), "5.102");
    cfop->selectAll();
    tecla("5.999");
    tecla(" ", Qt::Key_Return);
    roda([&] { f.btGravarItemClick(); });
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rO CFOP do Item \"5.999\" não está cadastrado.");
    EXPECT_EQ(count("NOTAFISCAL where NUMERO = '000000099'"), 0);
    EXPECT_EQ(f.cBoxItemCFOP->count(), itens);
    // An NCM that is not eight digits is refused by its name too.
    cfop->selectAll();
    tecla("1.102");
    // Nine digits, one too many. The CFOP was put right just before, so the NCM is now the only
    // reason for a refusal and the message must name it.
    f.editItemNCM->setText(QStringLiteral("950590001"));
    roda([&] { f.btGravarItemClick(); });
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rO NCM do Item deve ter 8 dígitos: 950590001");
    EXPECT_EQ(count("NOTAFISCAL where NUMERO = '000000099'"), 0);
    f.editItemNCM->setText(QStringLiteral("95059000"));
    // With both fields right the same click writes the item, which shows that the two refusals
    // left the form usable.
    roda([&] { f.btGravarItemClick(); });
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_CFOP = '1.102'"), 1) << mensagens().join('|').toStdString();
}

// The first item and its note's header are one unit: an item the database refuses leaves no
// note behind, the form stays in edit with what was typed, and the next "Gravar Item" and the
// note's save go through without a duplicate.
TEST_F(NotaFiscalOpcoes, ARefusedFirstItemLeavesNoHeaderAndTheNextTryWritesBoth)
{
    // The refusal has to come from the database and not from the form, so CFOP 1.949 is registered
    // and passes the form's check, while a trigger on the item table raises an exception for it.
    produto(1);
    exec("update or insert into CFOP (ID, TIPO, DESCRICAOLONGA) values ('1.949', 'E', 'OUTRA') matching (ID)");
    exec("create exception E_ITEM_RECUSADO 'item recusado'");
    exec("create trigger TR_ITEM_RECUSADO for NOTAFISCAL_ITEM active before insert position 0 as begin "
         "if (new.ID_CFOP = '1.949') then exception E_ITEM_RECUSADO; end");
    TfNotaFiscal& f = abre("Entrada");
    roda([&] { f.ac_incluir->trigger(); });
    f.DBEditIDFornecedor->setText(QStringLiteral("50"));
    roda([&] { f.DBEditIDFornecedorKeyPress(); });
    nota().FieldByName("ID_TRANSPORTADORA").SetValue(5);
    nota().FieldByName("NUMERO").SetValue("000000099");
    nota().FieldByName("SERIE").SetValue("1");
    QApplication::processEvents();
    digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    digita(f.editItemQuantidade, "3", &TfNotaFiscal::editItemQuantidadeExit);
    f.cBoxItemCFOP->setEditText("1.949");
    dialogs->shown.clear();
    roda([&] { f.btGravarItemClick(); });
    EXPECT_TRUE(dialogs->lastText().contains("item recusado")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM"), 0);
    // The save action still being enabled is the sign that the form remains in edit after the
    // refusal.
    EXPECT_TRUE(f.ac_salvar->isEnabled());

    // Again with a CFOP the database takes: the header and the item, once.
    dialogs->shown.clear();
    digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    digita(f.editItemQuantidade, "3", &TfNotaFiscal::editItemQuantidadeExit);
    f.cBoxItemCFOP->setEditText("1.102");
    roda([&] { f.btGravarItemClick(); });
    EXPECT_EQ(count("NOTAFISCAL where NUMERO = '000000099'"), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_CFOP = '1.102'"), 1) << mensagens().join('|').toStdString();
    // The header was already stored with the item, so this save must update that row. Inserting it
    // again would bring the duplicate message or a second note, both of which are checked.
    roda([&] { f.ac_salvar->trigger(); });
    for (const QString& t : mensagens()) EXPECT_FALSE(t.contains("Registro duplicado")) << t.toStdString();
    EXPECT_EQ(count("NOTAFISCAL"), 1);
    EXPECT_FALSE(f.ac_salvar->isEnabled()) << mensagens().join('|').toStdString();
}

TEST_F(NotaFiscalOpcoes, TheTabWritesTheFirstItemWithItsHeaderAndNumbersTheNext)
{
    produto(1);
    produto(2);
    TfNotaFiscal& f = abre("Entrada");
    roda([&] { f.ac_incluir->trigger(); });
    f.DBEditIDFornecedor->setText(QStringLiteral("50"));
    roda([&] { f.DBEditIDFornecedorKeyPress(); });
    nota().FieldByName("ID_TRANSPORTADORA").SetValue(5);
    nota().FieldByName("NUMERO").SetValue("000000099");
    nota().FieldByName("SERIE").SetValue("1");
    QApplication::processEvents();
    dialogs->shown.clear();

    // The barcode handler fills the item from the product. The price of 10,0000 is the purchase
    // price, as suits an incoming note; the sale price would be 20 and the cost 8.
    digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    EXPECT_EQ(f.editItemNCM->text(), QStringLiteral("95059000"));
    EXPECT_EQ(f.editItemValorItem->text(), QStringLiteral("10,0000"));
    digita(f.editItemQuantidade, "3");
    // The discount is per unit and the one handler works out the total from price, quantity and
    // discount together: (10 - 1) x 3 = 27.
    digita(f.editItemDesconto, "1", &TfNotaFiscal::editItemValorItemExit);
    EXPECT_EQ(f.editItemValorTotal->text(), QStringLiteral("27,0000"));
    roda([&] { f.btGravarItemClick(); });
    // Fatal, because the id read on the next line and the checks built on it mean nothing without
    // the note.
    ASSERT_EQ(count("NOTAFISCAL where NUMERO = '000000099'"), 1) << mensagens().join('|').toStdString();
    const int id = value("select ID from NOTAFISCAL where NUMERO = '000000099'").toInt();
    EXPECT_EQ(col("select VALOR_TOTAL from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = 1", {id}), m("27"));
    // The row keeps the discount of the whole line, 3 units x 1,00 = 3,00, and its rate on the
    // price, 1 of 10 = 10%, not the 1,00 that was typed.
    EXPECT_EQ(col("select VALOR_DESCONTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = 1", {id}), m("3"));
    EXPECT_EQ(col("select TAXA_DESCONTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = 1", {id}), m("10"));
    // Regime "R" with a CFOP without PIS/COFINS incidence writes none.
    EXPECT_EQ(col("select VALOR_PIS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = 1", {id}), Money());
    // The tab is ready for another item: still in insert mode and with the barcode emptied.
    EXPECT_EQ(f.vModoItem, QStringLiteral("I"));
    EXPECT_TRUE(f.EdtCodigoBarra->text().isEmpty());
    // The header's CFOP choice still lists every CFOP.
    EXPECT_GT(f.dblID_CFOP->count(), 1);

    digita(f.EdtCodigoBarra, "B-2", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    digita(f.editItemQuantidade, "1", &TfNotaFiscal::editItemQuantidadeExit);
    roda([&] { f.btGravarItemClick(); });
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = 2 and ID_PRODUTO = 2", {id}), 1)
        << mensagens().join('|').toStdString();
    // The header's product total is before item discounts: 3 x 10 + 1 x 10 = 40. With the
    // discounted first line it would be 37.
    EXPECT_EQ(col("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = ?", {id}), m("40"));
    EXPECT_TRUE(f.btGravarItem->isEnabled());

    // Delete in the DIFAL grid removes nothing; in the item grid the selected item.
    roda([&] { f.GridItensKeyDown(Qt::Key_Delete, f.GridDifal); });
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?", {id}), 2);
    // The delete acts on the item the dataset stands on, so the position is made certain first.
    ASSERT_TRUE(DMClient->cdsNotaFiscalItemRel->Locate("ID", 1));
    roda([&] { f.GridItensKeyDown(Qt::Key_Delete, f.GridItens); });
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?", {id}), 1);
    // The remaining item keeps number 2; removing the first does not renumber the others.
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = 2", {id}), 1);
}

// An item written or removed while the note is edited stores the header's totals with it; the
// note's own save afterwards keeps what was typed in the header and is not refused as a change
// made at another station.
TEST_F(NotaFiscalOpcoes, AnEditedNoteIsSavedAfterItsItemsAreWrittenAndRemoved)
{
    // Both products cost 10,00 and are entered with quantity 2, so each line is 20,00 and the
    // header must end at 20 once one of the two is removed.
    produto(1);
    produto(2);
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000101", "0", "0");
    TfNotaFiscal& f = edita(1);
    f.DBMemoInfAdic->setPlainText(QStringLiteral("ENTREGA NA LOJA"));  // typed in the header
    for (const char* codigo : {"B-1", "B-2"}) {
        digita(f.EdtCodigoBarra, codigo, &TfNotaFiscal::EdtCodigoBarraKeyPress);
        digita(f.editItemQuantidade, "2", &TfNotaFiscal::editItemQuantidadeExit);
        roda([&] { f.btGravarItemClick(); });
    }
    ASSERT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), 2) << mensagens().join('|').toStdString();
    ASSERT_TRUE(DMClient->cdsNotaFiscalItemRel->Locate("ID", 1));
    roda([&] { f.GridItensKeyDown(Qt::Key_Delete, f.GridItens); });
    ASSERT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), 1);
    dialogs->shown.clear();
    f.ac_salvar->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(mensagens().join('|').contains(QStringLiteral("alterado em outra estação"))) << mensagens().join('|').toStdString();
    EXPECT_EQ(value("select INFORMACOES_ADD_COMPLEMENTARES from NOTAFISCAL where ID = 1").toString(), QStringLiteral("ENTREGA NA LOJA"));
    EXPECT_EQ(col("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 1"), m("20"));
}

TEST_F(NotaFiscalOpcoes, AnIncomingNoteRefusesAProductOfAnotherSupplierUnlessTheCfopIsTheReturnOne)
{
    // The product belongs to supplier 52 while the note is of supplier 50, so the barcode exists
    // but must not be accepted.
    produto(1, "10", 52);
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010", "0", "0");
    TfNotaFiscal& f = edita(1);
    digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção...\rCódigo de barra não encontrado ou não pertence ao Fornecedor.")));
    EXPECT_TRUE(f.labelDescricaoFornecedor->text().isEmpty());
    dialogs->shown.clear();
    // 1.202 is the return CFOP configured in SetUp(). It is put in the item's box before the
    // barcode is entered again, because the supplier check is made when the barcode is read.
    f.cBoxItemCFOP->setEditText(QStringLiteral("1.202"));
    digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
    EXPECT_TRUE(f.labelDescricaoFornecedor->text().startsWith(QStringLiteral("Produto: PRODUTO 1")));
}

TEST_F(NotaFiscalOpcoes, TheStockWarningOfAnOutgoingNote)
{
    // A quantity of 2 is typed in each case. Stock 1 would fall to -1, which gives the "will
    // become" text; stock 0 has nothing left to begin with and gets the other text; stock 5 leaves
    // 3 and is silent. Under CFOP 5.914 stock 1 is silent too. A null text means no warning is
    // expected.
    const struct { const char* estoque; const char* cfop; const char* esperado; } casos[] = {
        {"1", "5.102", ") VAI FICAR MENOR QUE ZERO !!! Estoque("},
        {"0", "5.102", ") É MENOR QUE ZERO !!! Estoque("},
        {"1", "5.914", nullptr},
        {"5", "5.102", nullptr},
    };
    int id = 0;
    for (const auto& c : casos) {
        // Each case has its own product and note, so a stock or message of one cannot answer for
        // another.
        ++id;
        produto(id, c.estoque);
        notaRow(id, "S", "E", QVariant(), kHoje, 50, QString::number(100 + id).toLatin1().constData(), "0", "0");
        // The note's CFOP is changed before edita(), so the form loads it with the header.
        exec("update NOTAFISCAL set ID_CFOP = ? where ID = ?", {c.cfop, id});
        TfNotaFiscal& f = edita(id, "Saida");
        digita(f.EdtCodigoBarra, QStringLiteral("B-%1").arg(id).toLatin1().constData(), &TfNotaFiscal::EdtCodigoBarraKeyPress);
        digita(f.editItemQuantidade, "2", &TfNotaFiscal::editItemQuantidadeExit);
        const QStringList avisos = mensagens().filter(QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(B-%1").arg(id));
        if (c.esperado) {
            ASSERT_FALSE(avisos.isEmpty()) << c.estoque << " " << mensagens().join('|').toStdString();
            EXPECT_TRUE(avisos.first().contains(QString::fromUtf8(c.esperado))) << avisos.first().toStdString();
            // The warning must be the last thing shown, and as a panel with the module's caption
            // rather than as an ordinary message.
            const auto& painel = dialogs->shown.back();
            EXPECT_EQ(painel.kind, QStringLiteral("panel"));
            EXPECT_TRUE(painel.caption.endsWith(QStringLiteral("|Modulo - Nota Fiscal"))) << painel.caption.toStdString();
        } else {
            EXPECT_TRUE(avisos.isEmpty()) << c.estoque << " " << c.cfop;
        }
        fecha();
    }
}

// Leaving the quantity for "Gravar Item" (the click moves the focus there) shows no warning on
// the way, which would take the click: the save warns once itself and writes the item.
TEST_F(NotaFiscalOpcoes, LeavingTheQuantityForGravarItemWarnsOnceFromTheSave)
{
    // One in stock and two to be sold, the case that does warn when the quantity is left in the
    // ordinary way.
    produto(1, "1");
    notaRow(1, "S", "E", QVariant(), kHoje, 50, "000000101", "0", "0");
    TfNotaFiscal& f = edita(1, "Saida");
    digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    f.activateWindow();
    // The field needs the real focus here, and the form's window must be active for it, since the
    // test is about the focus-out event. digita() with an exit handler would skip that event and
    // prove nothing.
    f.editItemQuantidade->setFocus();
    f.editItemQuantidade->setText(QStringLiteral("2"));
    dialogs->shown.clear();
    f.btGravarItem->setFocus(Qt::MouseFocusReason);  // the press on the button takes the focus first
    QApplication::processEvents();
    EXPECT_TRUE(mensagens().filter(QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(B-1")).isEmpty()) << mensagens().join('|').toStdString();
    f.btGravarItem->click();
    QApplication::processEvents();
    // Exactly one: none would mean the save lost the warning, and two that leaving the field still
    // showed its own. The item must be written despite it, as the stock notice is a warning and
    // not a refusal.
    EXPECT_EQ(mensagens().filter(QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(B-1")).size(), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1 and QUANTIDADE = 2"), 1) << mensagens().join('|').toStdString();
}

// ---------------------------------------------------------------- item adjustments

TEST_F(NotaFiscalOpcoes, IcmsAndReductionAdjustmentsWorkOnTheLoadedNote)
{
    // Note 2 is a control with the same product, item number and values as note 1. Only the note
    // id separates them, so an adjustment that picked its items by anything less would be caught.
    produto(1);
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010", "100", "90");
    exec("update NOTAFISCAL set VALOR_DESCONTO = 10 where ID = 1");
    item(1, 1, 1, "1", "100", "100", "18");
    notaRow(2, "E", "E", QVariant(), kHoje, 50, "000000020", "100", "100");
    item(2, 1, 1, "1", "100", "100", "18");
    TfNotaFiscal& f = edita(1);
    // The search page then stands on the other note: the adjustment keeps to the loaded one.
    ASSERT_TRUE(lista().Locate("ID", 2));

    // Option 0 uses the product's rate of 18%. The note's discount of 10 on 100 is 10%, so the
    // base is 90 and the ICMS 90 x 18% = 16.2.
    respondeAjuste(0, "0");
    roda([&] { f.AjustarICMSnosItens1Click(); });
    EXPECT_EQ(col("select BASE_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), m("90"));
    EXPECT_EQ(col("select VALOR_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), m("16.2"));
    EXPECT_EQ(col("select RED_BASE_CALC_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), Money());
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Base de Calculo iCMS recalculado com suceeso!")));
    EXPECT_TRUE(value("select BASE_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 2").isNull());

    // The reduction applies to the base after discount: 90 less 20% is 72, and 72 x 18% = 12.96.
    // It starts again from the item's value, and the percentage is stored with the item.
    respondeAjuste(1, "20");
    roda([&] { f.RecalcularTotodosItensRedBaseCalcClick(); });
    EXPECT_EQ(col("select BASE_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), m("72"));
    EXPECT_EQ(col("select VALOR_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), m("12.96"));
    EXPECT_EQ(col("select RED_BASE_CALC_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), m("20"));

    // Cancelling the dialog changes nothing.
    dialogs->shown.clear();
    // The same answer serves both handlers below, so two cancellation messages are expected, one
    // from each.
    respondeAjuste(1, "50", false);
    roda([&] { f.RecalcularTotodosItensRedBaseCalcClick(); });
    roda([&] { f.AjustarICMSnosItens1Click(); });
    EXPECT_EQ(mensagens().filter(QStringLiteral("Processo cancelado pelo usuário.")).size(), 2);
    EXPECT_EQ(col("select BASE_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), m("72"));

    // Clears the base and the rate without regard to the reduction stored before.
    roda([&] { f.AjustarBaseICMS1Click(); });
    EXPECT_EQ(col("select BASE_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), Money());
    EXPECT_EQ(col("select TAXA_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), Money());

    // The items were written with NCM '0' and CST '000'; both adjustments replace them by what the
    // product holds.
    roda([&] { f.AjustarNCMdosItens1Click(); });
    roda([&] { f.AjustarCSTdosItens1Click(); });
    EXPECT_EQ(value("select NCM from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1").toString(), QStringLiteral("95059000"));
    EXPECT_EQ(value("select CST from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1").toString().trimmed(), QStringLiteral("0102"));
}

// A new ICMS rate, from the products or typed, is the rate the item keeps beside its value, and
// the base is the item's share after the note's discount (10%) and its own base reduction,
// whichever way the rate came: an item of 100,00 at 12% of a product at 18%.
TEST_F(NotaFiscalOpcoes, ANewIcmsRateIsKeptWithItsValueOnTheBaseAfterTheDiscountAndReduction)
{
    // The item starts at 12%, which is neither the product's 18% nor the typed 7%, so a rate left
    // unchanged shows up. The bases are 100 less 10% = 90, and 90 less the item's own 20% = 72;
    // then 90 x 18% = 16.2, 90 x 7% = 6.3 and 72 x 7% = 5.04.
    produto(1);
    const struct { int opcao; const char* taxa; const char* reducao; const char* base; const char* aliquota; const char* icms; } casos[] = {
        {0, "0", "0", "90", "18", "16.2"},
        {1, "7", "0", "90", "7", "6.3"},
        {1, "7", "20", "72", "7", "5.04"},
    };
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opcao << " " << c.taxa << " " << c.reducao);
        ++id;
        notaRow(id, "E", "E", QVariant(), kHoje, 50, QString::number(300 + id).toLatin1().constData(), "100", "90");
        exec("update NOTAFISCAL set VALOR_DESCONTO = 10 where ID = ?", {id});
        // Note and item get the same id, so the queries below can find the item by its ID alone.
        item(id, id, 1, "1", "100", "100", "12");
        exec("update NOTAFISCAL_ITEM set RED_BASE_CALC_ICMS = ? where ID = ?", {c.reducao, id});
        TfNotaFiscal& f = edita(id);
        respondeAjuste(c.opcao, c.taxa);
        roda([&] { f.AjustarICMSnosItens1Click(); });
        EXPECT_EQ(col("select BASE_ICMS from NOTAFISCAL_ITEM where ID = ?", {id}), m(c.base));
        EXPECT_EQ(col("select TAXA_ICMS from NOTAFISCAL_ITEM where ID = ?", {id}), m(c.aliquota));
        EXPECT_EQ(col("select VALOR_ICMS from NOTAFISCAL_ITEM where ID = ?", {id}), m(c.icms));
        EXPECT_EQ(col("select RED_BASE_CALC_ICMS from NOTAFISCAL_ITEM where ID = ?", {id}), m(c.reducao));
        fecha();
    }
}

// Each adjustment that changes the items' ICMS writes the header's ICMS totals with them: a
// "Cancelar" of the form afterwards leaves the header adding up to its items, and the form's
// later save goes through.
TEST_F(NotaFiscalOpcoes, TheIcmsAdjustmentsStoreTheHeaderTotalsWithTheItems)
{
    // The cases run one after another on the same note and build on each other. The first stores
    // 18% on 200 (36); the second reduces that base by 20% to 160 and keeps the rate (28.8); the
    // third clears both. Changing their order changes the expected figures.
    produto(1);
    const struct {
        const char* oQue;
        void (TfNotaFiscal::*acao)();
        int opcao;
        const char* percentual;
        const char* base;
        const char* icms;
    } casos[] = {
        {"new rate", &TfNotaFiscal::AjustarICMSnosItens1Click, 1, "18", "200", "36"},
        {"base reduction", &TfNotaFiscal::RecalcularTotodosItensRedBaseCalcClick, 1, "20", "160", "28.8"},
        {"simples nacional", &TfNotaFiscal::AjustarBaseICMS1Click, 1, "0", "0", "0"},
    };
    notaRow(1, "E", "E", QVariant(), kHoje, 50, "000000010", "200", "200");
    item(1, 1, 1, "1", "100", "100", "0");
    item(1, 2, 1, "1", "100", "100", "0");
    // The header starts with totals of 1, which no case expects, so a header that was not
    // rewritten cannot pass by chance.
    exec("update NOTAFISCAL set BASE_CALC_ICMS = 1, VALOR_ICMS = 1 where ID = 1");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.oQue);
        TfNotaFiscal& f = edita(1);
        // What was typed in the header goes with the totals.
        const QString obs = QStringLiteral("OBS ") + QString::fromLatin1(c.oQue);
        f.DBMemoInfAdic->setPlainText(obs);
        respondeAjuste(c.opcao, c.percentual);
        roda([&] { (f.*c.acao)(); });
        // Read before any save of the form: the adjustment itself has to store the header, with
        // the text typed in it.
        EXPECT_EQ(value("select INFORMACOES_ADD_COMPLEMENTARES from NOTAFISCAL where ID = 1").toString(), obs);
        EXPECT_EQ(col("select sum(BASE_ICMS) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), m(c.base));
        EXPECT_EQ(col("select sum(VALOR_ICMS) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), m(c.icms));
        // Gives up the edit. The totals were already written with the items, so they must not go
        // back to the earlier figures.
        f.ac_cancelar->trigger();
        QApplication::processEvents();
        EXPECT_EQ(col("select BASE_CALC_ICMS from NOTAFISCAL where ID = 1"), m(c.base));
        EXPECT_EQ(col("select VALOR_ICMS from NOTAFISCAL where ID = 1"), m(c.icms));
        // The header as now stored is what the form saves over.
        dialogs->shown.clear();
        // Edits and saves once more without changing anything. If the form still held the header
        // as it was before the adjustment, the save would be refused as a change made at another
        // station.
        f.ac_alterar->trigger();
        QApplication::processEvents();
        f.ac_salvar->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(mensagens().join('|').contains(QStringLiteral("alterado em outra estação"))) << mensagens().join('|').toStdString();
        EXPECT_EQ(col("select VALOR_ICMS from NOTAFISCAL where ID = 1"), m(c.icms));
        fecha();
    }
}

TEST_F(NotaFiscalOpcoes, AValidatedNoteRefusesEveryAdjustment)
{
    produto(1);
    notaRow(1, "E", "V", QVariant(), kHoje, 50, "000000010", "100", "100");
    item(1, 1, 1, "1", "100", "100", "18");
    // The product's stock is what the validated note left.
    exec(korva::test::EstoqueDepoisDosDocumentos());
    // The note is opened for viewing and not through edita(), as it is already validated ("V" in
    // its row). The handlers are then called directly, so each has to make its own check of the
    // note's state.
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    f.ac_visualizar->trigger();
    QApplication::processEvents();
    dialogs->shown.clear();
    respondeAjuste(1, "20");
    roda([&] { f.AjustarNCMdosItens1Click(); });
    roda([&] { f.AjustarCSTdosItens1Click(); });
    roda([&] { f.RecalcularTotodosItensRedBaseCalcClick(); });
    // Three handlers, three refusals. One that lost its check would leave the count at two, and
    // the two values read below would show an NCM or CST that was overwritten.
    EXPECT_EQ(mensagens().filter(QStringLiteral("Atenção...\r Nota validada, não pode ser alterado.")).size(), 3);
    EXPECT_EQ(value("select NCM from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1").toString(), QStringLiteral("0"));
    EXPECT_EQ(value("select CST from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1").toString().trimmed(), QStringLiteral("000"));
}

// ---------------------------------------------------------------- cost correction

TEST_F(NotaFiscalOpcoes, CostCorrectionOfTheLoadedNote)
{
    // The regime is changed in the company's row, and the company is then selected again so that
    // the change is picked up by what is held in memory.
    exec("update EMPRESA set TIPO_REGIME = 'R' where ID = 1");
    DMClient->SelecionaEmpresa(1);
    // 10,00 + 2% of the 2,00 of insurance and other expenses over 100,00 of goods (0,20) + IPI 1,00
    // - ICMS 1,20 + freight 0,50 - discount 0,20.
    const struct { const char* cfop; const char* custoItem; bool produtoERateio; } casos[] = {
        {"1.102", "10.30", true},
        {"1.202", "10.30", false},  // return CFOP: the item's cost only
        {"1.551", "0.01", false},   // fixed-asset credit CFOP
    };
    int id = 0;
    for (const auto& c : casos) {
        ++id;
        // A product for each case, so its cost still stands at the initial 8 and a change can be
        // seen.
        produto(id);
        notaRow(id, "E", "E", QVariant(), kHoje, 50, QString::number(200 + id).toLatin1().constData(), "100", "103");
        exec("update NOTAFISCAL set ID_CFOP = ?, VALOR_FRETE = 5, VALOR_DESCONTO = 2, VALOR_SEGURO = 1, "
             "OUTRAS_DESPESAS_ACESSORIAS = 1, REGIME_SIMPLES = 'N' where ID = ?",
             {c.cfop, id});
        // Unit price 10,00 with ICMS 12% and IPI 10%, the same figures as the calculation test
        // above, so the form has to reach the same 10.30.
        item(id, 1, id, "1", "10", "10", "12", "10");
        TfNotaFiscal& f = edita(id);
        // One password for one correction. The text matches the digest stored in SetUp().
        dialogs->supervisorPasswords.push_back(kSenha);
        roda([&] { f.sbCorrigirCustoNFClick(); });
        EXPECT_EQ(col("select PRECO_CUSTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?", {id}), m(c.custoItem))
            << c.cfop << " " << mensagens().join('|').toStdString();
        // Only the ordinary purchase also writes the cost share row and the product's cost. For
        // the other two CFOPs the product stays at the 8 it was created with.
        EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO where ID_NOTAFISCAL = ?", {id}), c.produtoERateio ? 1 : 0) << c.cfop;
        EXPECT_EQ(col("select PRCUSTO from PRODUTO where ID = ?", {id}), c.produtoERateio ? m("10.30") : m("8")) << c.cfop;
        EXPECT_TRUE(mensagens().contains(QStringLiteral("PREÇO DE CUSTO DA NOTA RECALCULADO COM SUCESSO !!!"))) << c.cfop;
        fecha();
    }
    // A refused password changes nothing.
    exec("update NOTAFISCAL_ITEM set PRECO_CUSTO = 3 where ID_NOTAFISCAL = 1");
    // No password is queued this time. The item's cost was set to 3 beforehand, a value the
    // calculation would not give, so a correction that ran anyway would show as 10.30.
    TfNotaFiscal& f = edita(1);
    roda([&] { f.sbCorrigirCustoNFClick(); });
    EXPECT_EQ(col("select PRECO_CUSTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), m("3"));
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO where ID_NOTAFISCAL = 1"), 1);
}

// ---------------------------------------------------------------- import declarations

TEST_F(NotaFiscalOpcoes, AMaritimeDeclarationNeedsItsAfrmmBeforeAnythingIsWritten)
{
    produto(1, "10", 51);
    notaRow(1, "E", "E", QVariant(), kHoje, 51, "000000010", "100", "100");
    item(1, 1, 1, "1", "100", "100");
    TfNotaFiscal& f = edita(1);
    // Showing the tab fills the list of the note's items, and the declaration is attached to the
    // one chosen there.
    roda([&] { f.TabDIShow(); });
    ASSERT_EQ(f.dbLookItemNota->count(), 1);
    roda([&] { f.ac_subIncluirExecute(); });
    f.dbEditNumDI->setText(QStringLiteral("1234"));
    // Index 0 is the maritime transport, the one that requires the AFRMM value.
    f.dbViaTransp->setCurrentIndex(0);
    QApplication::processEvents();
    roda([&] { f.ac_subsalvarExecute(); });
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Por favor informar Valor de AFRMM")));
    // Both places are checked, the declaration row and the link on the item, since a declaration
    // is written in the two of them.
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI"), 0);
    EXPECT_TRUE(value("select RELACIONADOR_DI from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1").isNull());

    // The form kept the number and the transport after the refusal, so giving the missing value
    // and saving again is enough.
    f.dbEditValorAFRMM->setText(QStringLiteral("25"));
    roda([&] { f.ac_subsalvarExecute(); });
    ASSERT_EQ(count("NOTAFISCAL_ITEM_DI where ID_NOTAFISCAL = 1 and ID_NOTAFISCAL_ITEM = 1"), 1) << mensagens().join('|').toStdString();
    // Three sevens of digits, each holding 1. The same key stands in the declaration, on the item
    // and later in the addition, and ties the three together.
    const QString rel = QStringLiteral("000000100000010000001");
    EXPECT_EQ(value("select RELACIONADOR from NOTAFISCAL_ITEM_DI").toString(), rel);
    EXPECT_EQ(value("select RELACIONADOR_DI from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1").toString(), rel);

    // An altered maritime declaration keeps its AFRMM too.
    dialogs->shown.clear();
    roda([&] { f.ac_subalterarExecute(); });
    // The number is changed along with the value that must be refused, so a partial write would
    // show in NUM_DI even if the AFRMM were kept.
    f.dbEditValorAFRMM->setText(QStringLiteral("0"));
    f.dbEditNumDI->setText(QStringLiteral("999"));
    roda([&] { f.ac_subsalvarExecute(); });
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Por favor informar Valor de AFRMM")));
    EXPECT_EQ(value("select NUM_DI from NOTAFISCAL_ITEM_DI").toString(), QStringLiteral("1234"));
    EXPECT_EQ(col("select VALOR_AFRMM from NOTAFISCAL_ITEM_DI"), m("25"));
    f.dbEditValorAFRMM->setText(QStringLiteral("30"));
    roda([&] { f.ac_subsalvarExecute(); });
    EXPECT_EQ(value("select NUM_DI from NOTAFISCAL_ITEM_DI").toString(), QStringLiteral("999"));

    // An addition of the declaration.
    roda([&] { f.ac_Adic_IncluirExecute(); });
    f.dbEditNumAdicao->setText(QStringLiteral("3"));
    roda([&] { f.ac_adic_SaveExecute(); });
    EXPECT_EQ(count("NF_ITEM_DI_ADICAO where NUM_ADICAO = 3 and RELACIONADOR = ?", {rel}), 1) << mensagens().join('|').toStdString();

    // The declaration deleted takes its additions and the item's link with it.
    roda([&] { f.ac_subexcluirExecute(); });
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI"), 0);
    EXPECT_EQ(count("NF_ITEM_DI_ADICAO"), 0);
    EXPECT_TRUE(value("select RELACIONADOR_DI from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1").isNull());
}

// ---------------------------------------------------------------- note options

TEST_F(NotaFiscalOpcoes, ReferencedNotesAndTheCfopExplanation)
{
    notaRow(1, "S", "E", QVariant(), kHoje, 50, "000000010", "0", "0");
    notaRow(2, "E", "E", QVariant(), kHoje, 50, "000000020", "0", "0");
    exec("update CFOP set EXPLICACAO = 'Venda de mercadoria' where ID = '5.102'");
    exec("update NOTAFISCAL set INFORMACOES_ADD_COMPLEMENTARES = 'texto antigo' where ID = 1");
    TfNotaFiscal& f = edita(1, "Saida");
    // The rows of the search page before the lookup. The lookup searches notes too, and is
    // compared afterwards to make sure its search did not replace the page's list.
    const QList<int> pagina = ids();

    // Cancelling the lookup adds nothing; the search page keeps its rows.
    dialogs->onShowModal = [](QDialog* d) {
        if (auto* c = qobject_cast<TfConsNotasFiscaisEntrada*>(d)) {
            c->edtPesquisa->setText(QStringLiteral("000000020"));
            c->bbLocalizarClick();
        }
        return 2;
    };
    roda([&] { f.BitBtn1Click(); });
    EXPECT_EQ(count("NOTAFISCAL_REFERENCIADA"), 0);
    EXPECT_EQ(ids(), pagina);

    // This time the lookup is confirmed: it stands on note 2, sets the dialog's own Confirmou and
    // returns 1. In the cancelled run the note was searched for as well, so what differs is the
    // confirmation and not an empty list.
    dialogs->onShowModal = [](QDialog* d) {
        if (auto* c = qobject_cast<TfConsNotasFiscaisEntrada*>(d)) {
            c->cbxCampos->setCurrentText(QStringLiteral("Número"));
            c->cboxTipoConsulta->setCurrentIndex(0);
            c->edtPesquisa->setText(QStringLiteral("000000020"));
            c->bbLocalizarClick();
            EXPECT_TRUE(TfConsNotasFiscaisEntrada::Lista()->Locate("ID", 2));
            c->Confirmou = true;
        }
        return 1;
    };
    roda([&] { f.BitBtn1Click(); });
    // The row must point from the edited note 1 to the chosen note 2; reversed ids would fail
    // here.
    EXPECT_EQ(count("NOTAFISCAL_REFERENCIADA where ID_NOTA = 1 and ID_NOTA_REF = 2 and ID_EMPRESA = 1"), 1)
        << mensagens().join('|').toStdString();
    EXPECT_EQ(ids(), pagina);

    roda([&] { f.BitBtn2Click(); });
    EXPECT_EQ(count("NOTAFISCAL_REFERENCIADA"), 0) << mensagens().join('|').toStdString();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Nota fiscal excluida com sucesso!")));

    // The explanation follows what the note holds and what was typed; a second import adds
    // nothing.
    f.DBMemoInfAdic->appendPlainText(QStringLiteral("Entrega na loja"));
    // Imported twice in a row. The second call has to notice that the explanation is already in
    // the text, or it would appear two times.
    roda([&] { f.ImportarExplicaodaCFOP1Click(); });
    roda([&] { f.ImportarExplicaodaCFOP1Click(); });
    // The dataset field and the memo are checked separately, since text typed in the memo must
    // have reached the field before the explanation was added to it.
    EXPECT_EQ(campo("INFORMACOES_ADD_COMPLEMENTARES"), QStringLiteral("texto antigo\nEntrega na loja\nVenda de mercadoria"));
    EXPECT_EQ(f.DBMemoInfAdic->toPlainText(), QStringLiteral("texto antigo\nEntrega na loja\nVenda de mercadoria"));
    // Typed after the import and then saved, to show that the import does not cut the memo off
    // from the field.
    f.DBMemoInfAdic->appendPlainText(QStringLiteral("Pedido 12"));
    f.ac_salvar->trigger();
    QApplication::processEvents();
    EXPECT_EQ(value("select INFORMACOES_ADD_COMPLEMENTARES from NOTAFISCAL where ID = 1").toString(),
              QStringLiteral("texto antigo\nEntrega na loja\nVenda de mercadoria\nPedido 12"))
        << mensagens().join('|').toStdString();
}

TEST_F(NotaFiscalOpcoes, TheXmlImportOpensAsAnIncomingInvoiceNote)
{
    QStringList pedidos;
    const auto abreDeFato = TfNotaFiscal::AbreImportacaoXML();
    EXPECT_TRUE(bool(abreDeFato));  // the import window's own opener
    TfNotaFiscal::AbreImportacaoXML() = [&](QWidget*, const QString& tipo) { pedidos << tipo; };
    TfNotaFiscal& f = abre("Entrada");
    EXPECT_TRUE(f.ImportarXMLNFe1->isVisible());
    f.ImportarXMLNFe1->trigger();
    QApplication::processEvents();
    // Exactly one request, of type "N", for one trigger of the menu item.
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("N")});
    // Put back before the second form is opened; from here on nothing refers to pedidos through
    // the shared opener.
    TfNotaFiscal::AbreImportacaoXML() = abreDeFato;
    fecha();
    EXPECT_FALSE(abre("Saida").ImportarXMLNFe1->isVisible());
}

TEST(NotaFiscalQtdParcelas, ConfirmsOnlyThroughOk)
{
    TfNotaFiscal_QtdParcelasFatura d;
    EXPECT_FALSE(d.bConfirmado);
    EXPECT_EQ(d.Quantidade(), 1);
    d.editQtdParcelas->setText(QStringLiteral("3"));
    // Cancelling after a quantity was typed must leave bConfirmado false, since the caller goes by
    // that flag and not by the text in the field. OK then confirms and the quantity is the typed 3
    // instead of the initial 1.
    d.bbCancelar->click();
    EXPECT_FALSE(d.bConfirmado);
    d.bbtOK->click();
    EXPECT_TRUE(d.bConfirmado);
    EXPECT_EQ(d.Quantidade(), 3);
}

TEST_F(NotaFiscalOpcoes, DifalThroughTheTabIsRewrittenOnAlterAndAFailureAtItsRowWritesNothing)
{
    // Sets up a sale between two states whose rates are known: internal 18%, interstate 12%, FCP
    // 2%. Existing DIFAL rates and the two states are removed first, so the rows written here are
    // the only ones that can match.
    produto(1, "10", 52);
    const auto uf = [&](int id, const char* sigla) {
        exec("update or insert into UF (ID, ID_UF_REGIAO, UF_ESTADO, ESTADO) values (?, 3, ?, ?) matching (ID)", {id, sigla, sigla});
    };
    exec("delete from TRIB_DIFAL_ORI_DES");
    exec("delete from TRIB_DIFAL_FCP");
    exec("delete from UF where UF_ESTADO in ('SP', 'RJ')");
    uf(35, "SP");
    uf(33, "RJ");
    exec("insert into TRIB_DIFAL_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, ALIQUOTA_INTERNA, ALIQUOTA_INTERESTADUAL) values (35, 33, 18, 12)");
    // The FCP rate is found by the product's NCM row, 900 as written by produto(), and by the
    // destination state 33.
    exec("insert into TRIB_DIFAL_FCP (ID, ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, 900, 33, 2)");
    notaRow(1, "S", "E", QVariant(), QDate(2019, 5, 2), 52, "000000010", "0", "0");
    TfNotaFiscal& f = edita(1, "Saida");
    ASSERT_TRUE(f.bCalcularDifal);
    // Enters a complete item at a unit price of 1000. The quantity goes in without its handler,
    // because the price's handler works out the total from both.
    const auto lanca = [&](const char* qtd) {
        digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
        digita(f.editItemQuantidade, qtd);
        digita(f.editItemValorItem, "1000", &TfNotaFiscal::editItemValorItemExit);
        roda([&] { f.btGravarItemClick(); });
    };
    lanca("1");
    ASSERT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTA = 1 and IDNOTAITEM = 1 and ID_PRODUTO = 1"), 1)
        << mensagens().join('|').toStdString();
    // On 1000 the difference of 18% - 12% is 60 and the FCP of 2% is 20. The whole share goes to
    // the destination state for this note of 2019, so the sender's part is zero.
    EXPECT_EQ(col("select ALIQUOTA_ICMS_PART from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 1"), m("100"));
    EXPECT_EQ(col("select VALOR_FCP from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 1"), m("20"));
    EXPECT_EQ(col("select VALOR_ICMS_DEST from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 1"), m("60"));
    EXPECT_EQ(col("select VALOR_ICMS_REMET from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 1"), Money());

    // Altering the item writes its row again.
    ASSERT_TRUE(DMClient->cdsNotaFiscalItemRel->Locate("ID", 1));
    roda([&] { f.AlterarItem1Click(); });
    EXPECT_EQ(f.vModoItem, QStringLiteral("A"));
    digita(f.editItemQuantidade, "2", &TfNotaFiscal::editItemQuantidadeExit);
    roda([&] { f.btGravarItemClick(); });
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), 1);
    // Still one row: the altered item's DIFAL is replaced, not added to. Its base follows the new
    // quantity, 2 x 1000 = 2000.
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTA = 1"), 1);
    EXPECT_EQ(col("select ICMS_BC from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 1"), m("2000"));
    const Money total = col("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 1");
    EXPECT_EQ(total, m("2000"));

    // A failure after the DIFAL row leaves no item and the totals as they were.
    dialogs->shown.clear();
    // The hook runs after the DIFAL row has been written. Throwing there tests the hardest case,
    // where the item and its DIFAL row both exist and must be taken back together.
    f.aposDifalItem = [] { throw std::runtime_error("falha simulada"); };
    lanca("1");
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Ocorreu um erro ao inserir o Difal do produto. Erro: falha simulada")))
        << mensagens().join('|').toStdString();
    // The counts and the total are those of the altered item alone, so nothing of the failed
    // second item remains.
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 1"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTA = 1"), 1);
    EXPECT_EQ(col("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 1"), total);
    EXPECT_TRUE(f.btGravarItem->isEnabled());
}

TEST_F(NotaFiscalOpcoes, AFailedFirstItemLeavesNoItemAndKeepsTheTypedHeader)
{
    // The same unit of header and first item as in the trigger test, but with the failure raised
    // inside the form's own code after the item was written.
    produto(1);
    TfNotaFiscal& f = abre("Entrada");
    roda([&] { f.ac_incluir->trigger(); });
    f.DBEditIDFornecedor->setText(QStringLiteral("50"));
    roda([&] { f.DBEditIDFornecedorKeyPress(); });
    nota().FieldByName("ID_TRANSPORTADORA").SetValue(5);
    nota().FieldByName("NUMERO").SetValue("000000077");
    nota().FieldByName("SERIE").SetValue("1");
    QApplication::processEvents();
    f.aposDifalItem = [] { throw std::runtime_error("falha simulada"); };
    digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    digita(f.editItemQuantidade, "2", &TfNotaFiscal::editItemQuantidadeExit);
    roda([&] { f.btGravarItemClick(); });
    EXPECT_EQ(count("NOTAFISCAL_ITEM"), 0);
    // The header and its first item are one unit: the header is not written without it, and
    // the form keeps what was typed.
    EXPECT_EQ(count("NOTAFISCAL where NUMERO = '000000077'"), 0) << mensagens().join('|').toStdString();
    EXPECT_EQ(campo("NUMERO"), "000000077");
    EXPECT_TRUE(f.ac_salvar->isEnabled());
    // The operator tries again and then saves the note.
    f.aposDifalItem = nullptr;
    digita(f.EdtCodigoBarra, "B-1", &TfNotaFiscal::EdtCodigoBarraKeyPress);
    digita(f.editItemQuantidade, "2", &TfNotaFiscal::editItemQuantidadeExit);
    roda([&] { f.btGravarItemClick(); });
    f.ac_salvar->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count("NOTAFISCAL where NUMERO = '000000077'"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID = 1"), 1) << mensagens().join('|').toStdString();
    // Two units at the purchase price of 10,00. A total of 40 would mean that the failed try had
    // been counted as well.
    EXPECT_EQ(col("select VALOR_TOTAL_NOTA from NOTAFISCAL where NUMERO = '000000077'"), m("20"));
}

TEST_F(NotaFiscalOpcoes, TheItemsImportTaxIsSavedAndReplicationCopiesTheNote)
{
    produto(1, "10", 51);
    notaRow(101, "E", "E", QVariant(), kHoje, 51, "000000010", "100", "100");
    item(101, 1, 1, "1", "100", "100");
    TfNotaFiscal& f = edita(101);
    // Switching to the tab is what readies the item dataset; the two checks that follow make sure
    // the fields below are bound to a row before they are filled.
    f.pcInformacoes->setCurrentWidget(f.TabImposto_Import);
    QApplication::processEvents();
    ASSERT_TRUE(DMClient->cdsNotaFiscalItem->Active());
    ASSERT_FALSE(DMClient->cdsNotaFiscalItem->IsEmpty());
    // Typed with a decimal comma, as the operator does, and expected in the table as 12.5.
    f.dbEditAduaneiras->setText(QStringLiteral("12,5"));
    f.dbEditIOF->setText(QStringLiteral("3"));
    roda([&] { f.BitBtn4Click(); });
    EXPECT_EQ(col("select VALOR_ADUANEIRAS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 101"), m("12.5")) << mensagens().join('|').toStdString();
    EXPECT_EQ(col("select VALOR_IOF_IMPOSTO_IMPORT from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 101"), m("3"));
    fecha();

    notaRow(102, "S", "E", QVariant(), kHoje, 50, "000000020", "100", "100");
    item(102, 1, 1, "1", "100", "100");
    TfNotaFiscal& s = abre("Saida");
    s.bbLocalizarClick();
    QApplication::processEvents();
    ASSERT_TRUE(lista().Locate("ID", 102));
    // The first click is answered with No and must copy nothing. The queued answer is used up by
    // it, so the second click is not refused and the note is copied.
    dialogs->answers.push_back(IDNO);
    roda([&] { s.spImportaXMLClick(); });
    EXPECT_EQ(count("NOTAFISCAL where TIPO_OPERACAO = 'S'"), 1);
    // The position is set again before the second click, since replication copies the note the
    // list stands on.
    ASSERT_TRUE(lista().Locate("ID", 102));
    roda([&] { s.spImportaXMLClick(); });
    EXPECT_EQ(count("NOTAFISCAL where TIPO_OPERACAO = 'S'"), 2) << mensagens().join('|').toStdString();
    // Leaving out the items of the two original notes, exactly one remains: the copy's item, under
    // the new note's id.
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL <> 102 and ID_NOTAFISCAL <> 101"), 1);
}

}  // namespace opcoes_teste

namespace opcoes_teste {

// A value of "Gravar Item" that the item row cannot hold (too large, not a number, negative, a
// rate over 100 %) is refused before anything is written, with a message that names the
// field; the note's header is not written either. Too large a value used to reach the row
// wrapped round (other expenses of 10 trillion stored as minus 9 trillion) or the database's
// error.
TEST_F(NotaFiscalOpcoes, AnItemValueTheRowCannotHoldIsRefusedByItsFieldBeforeTheWrite)
{
    produto(1);
    // Each case names a field through a pointer to member, so one loop serves all of them on a
    // newly opened form. The message is the caption expected between quotation marks. In the
    // "total" case the typed quantity itself is acceptable, but 1 000 000 000 000 x 10 gives 10
    // trillion, and so the total is the field named.
    const struct {
        const char* nome;
        QLineEdit* TfNotaFiscal::*campo;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"outros", &TfNotaFiscal::editItemValorOutros, "10000000000000", "Vl.Outros"},
        {"preco", &TfNotaFiscal::editItemValorItem, "99999999999999", "Preço"},
        {"reducao", &TfNotaFiscal::edtRedBaseCalcICMS, "10000000000000", "(%)-R.B.C.ICMS"},
        {"icms", &TfNotaFiscal::editItemAliqICMS, "100000000000000", "(%)-ICMS"},
        // A quantity the row holds, whose total it does not.
        {"total", &TfNotaFiscal::editItemQuantidade, "1000000000000", "Valor Total"},
        {"icms over a hundred", &TfNotaFiscal::editItemAliqICMS_ST, "150", "(%)-ICMS ST"},
        {"negative", &TfNotaFiscal::editItemDesconto, "-2", "Vl.Desconto"},
        {"import tax", &TfNotaFiscal::edtValorII, "5000000000000", "Valor imposto de importação"},
        {"texto", &TfNotaFiscal::editItemAliqIPI, "1,2,3x", "(%)-IPI"},
        {"base ii", &TfNotaFiscal::edtBaseII, "10000000000000", "Valor de Base de Cálculo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TfNotaFiscal& f = abre("Entrada");
        roda([&] { f.ac_incluir->trigger(); });
        f.DBEditIDFornecedor->setText(QStringLiteral("50"));
        roda([&] { f.DBEditIDFornecedorKeyPress(); });
        nota().FieldByName("ID_TRANSPORTADORA").SetValue(5);
        // The number comes from the position of the case in the array: the first gets 000000101,
        // the third 000000103.
        const QString numero = QStringLiteral("%1").arg(int(&c - casos) + 101, 9, 10, QLatin1Char('0'));
        nota().FieldByName("NUMERO").SetValue(numero);
        nota().FieldByName("SERIE").SetValue("1");
        QApplication::processEvents();
        // Typed key by key into the field, then Enter.
        const auto tecla = [&](QLineEdit* e, const QString& texto, int fim = Qt::Key_Return) {
            // Selecting the old content first makes the typed characters replace it. Keys are sent
            // one at a time so that the field's own filters and key handlers see them, which
            // setText() would pass by.
            e->setFocus();
            e->selectAll();
            for (const QChar ch : texto) {
                QKeyEvent press(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(e, &press);
                QKeyEvent release(QEvent::KeyRelease, ch.unicode(), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(e, &release);
            }
            QKeyEvent sai(QEvent::KeyPress, fim, Qt::NoModifier);
            QApplication::sendEvent(e, &sai);
            QApplication::processEvents();
        };
        roda([&] { tecla(f.EdtCodigoBarra, QStringLiteral("B-1"), Qt::Key_Return); });
        // A valid quantity goes in first, so the item is complete and the value of the case is the
        // only thing to refuse.
        roda([&] { tecla(f.editItemQuantidade, QStringLiteral("3")); });
        // Cleared before the value is typed and not before the click, so a refusal shown on
        // leaving the field counts as well as one shown by the save.
        dialogs->shown.clear();
        roda([&] { tecla(f.*(c.campo), QString::fromLatin1(c.valor)); });
        // "Gravar Item" clicked: the focus goes to the button, then its click.
        roda([&] {
            // click() does not move the focus by itself. It is set first so that the field's exit
            // handling runs before the save, as with a real mouse press.
            f.btGravarItem->setFocus();
            f.btGravarItem->click();
        });
        const QString todas = mensagens().join(QLatin1Char('|'));
        // The refusal must come from the form's own check. A database error would also have
        // prevented the write, but would not tell the operator which field to correct.
        EXPECT_FALSE(todas.contains(QStringLiteral("Erro SQL"))) << todas.toStdString();
        EXPECT_TRUE(todas.contains(QStringLiteral("\"") + QString::fromUtf8(c.mensagem) + QStringLiteral("\""))) << todas.toStdString();
        EXPECT_EQ(count("NOTAFISCAL_ITEM"), 0);
        EXPECT_EQ(count("NOTAFISCAL"), 0);
        fecha();
        // Clears the tables, items before the notes they belong to, so that a case which wrote
        // something by mistake does not make the following ones fail too.
        exec("delete from NOTAFISCAL_ITEM");
        exec("delete from NOTAFISCAL");
    }
}

}  // namespace opcoes_teste
