// The item panel of the receipt form driven like the operator does: the code typed and
// Enter, the edits left, "Gravar Item"; the stored item, its DIFAL row and the messages.
// Then the corrections of stored items, the reopen mark, the items view and the
// referenced receipts.
#include "tests/sales/NFCupomFixture.h"
#include "platform/DataSetProvider.h"
#include "platform/DataSetTableModel.h"
#include "tests/sales/ColunasGrade.h"

#include <QKeyEvent>
#include <QSqlRecord>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "data/Transacao.h"
#include "platform/Screenshot.h"
#include "shell/base/DBControls.h"
#include "formparts/uConsultaProduto.h"
#include "sales/taxes/NFCupomItemCalculo.h"
#include "sales/uConsCupomFiscal.h"
#include "sales/consignment/uConsignadoVendedorImportar.h"
#include "formparts/uVisualizaItensCupom.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/FormBaseHooks.h"

using namespace cupom_teste;
namespace calc = NFCupomItemCalculo;

namespace {

// Parses an amount written as text with a decimal point, so expected values such as 33.33 are not
// first rounded through a binary double.
Money m(const char* t) { return Money::parse(QString::fromLatin1(t)); }

// ---------------------------------------------------------------- the arithmetic

TEST(NFCupomItemCalculo, PromotionsTypedTotalsBaseAndDifalShare)
{
    // In the "D" rows the promotion takes the place of what the item had: 20 % of 100 gives 20 off
    // and the earlier surcharge of 5 goes. In the "B" rows it adds to it: 20 already off leaves
    // 80, 10 % of that is 8, so 28 in all. With tipo "V" the taxa is the price to reach, 100 -
    // 79.90 = 20.10; under "B" the earlier discount of 5 is replaced by that difference but the
    // surcharge of 3 stays.
    struct Promo {
        const char *como, *tipo, *taxa, *preco, *d, *a, *desconto, *acrescimo;
    } promos[] = {
        {"D", "P", "20", "100", "0", "5", "20", "0"},
        {"B", "P", "10", "100", "20", "0", "28", "0"},
        {"D", "V", "79.90", "100", "0", "0", "20.10", "0"},
        {"B", "V", "79.90", "100", "5", "3", "20.10", "3"},
    };
    // The rows differ in the treatment and in the kind of rate, so the trace carries both letters
    // to tell which pair failed.
    for (const Promo& p : promos) {
        SCOPED_TRACE(std::string(p.como) + p.tipo);
        // The last argument is the discount and surcharge the item already had, in that order; the
        // result is the pair that should stand after the promotion.
        const calc::TDescAcresc r = calc::AplicaPromocao(p.como, p.tipo, m(p.taxa), m(p.preco), {m(p.d), m(p.a)});
        EXPECT_EQ(r.desconto, m(p.desconto));
        EXPECT_EQ(r.acrescimo, m(p.acrescimo));
    }
    // The result is per unit, not per line: 2 x 50 is 100, typed as 90 leaves 10 off, shared by 2
    // units as 5. The opposite member must come back zero, so an item never carries both from one
    // typed total.
    auto digitado = calc::DoTotalDigitado(Money(2), Money(50), Money(90));
    EXPECT_EQ(digitado.desconto, Money(5));
    EXPECT_EQ(digitado.acrescimo, Money());
    // Same line typed above its worth: 110 - 100 = 10 over, 5 per unit, now as a surcharge.
    digitado = calc::DoTotalDigitado(Money(2), Money(50), Money(110));
    EXPECT_EQ(digitado.acrescimo, Money(5));
    EXPECT_EQ(digitado.desconto, Money());
    // The reduction is the share taken off the base (the NF-e's pRedBC).
    EXPECT_EQ(calc::BaseICMS(Money(100), Money(18), m("33.33")), m("66.67"));
    // An item of 100 with 20 % taken off its base keeps 80; with no reduction, as in the next
    // check, it keeps the whole 100.
    EXPECT_EQ(calc::BaseICMS(Money(100), Money(18), Money(20)), Money(80));
    EXPECT_EQ(calc::BaseICMS(Money(100), Money(18), Money()), Money(100));
    EXPECT_EQ(calc::BaseICMS(Money(100), Money(), Money(50)), Money(50));  // a reduction without a rate
    // With neither a rate nor a reduction there is no base at all, unlike the case above where the
    // reduction alone still yields one.
    EXPECT_EQ(calc::BaseICMS(Money(100), Money(), Money()), Money());
    // The share is optional: 2015 has none, so a caller must test the result before dereferencing
    // it as the next checks do.
    EXPECT_FALSE(calc::ParticipacaoDestino(2015));
    EXPECT_EQ(*calc::ParticipacaoDestino(2016), Money(40));
    EXPECT_EQ(*calc::ParticipacaoDestino(2017), Money(60));
    EXPECT_EQ(*calc::ParticipacaoDestino(2018), Money(80));
    // The steps end at 100; a year well past the last step still gets the full share, not an empty
    // result.
    EXPECT_EQ(*calc::ParticipacaoDestino(2031), Money(100));
    // The dots are stripped to leave eight digits, and a blank code becomes eight zeros, so the
    // stored text keeps its length.
    EXPECT_EQ(calc::NCMOitoDigitos("1234.56.78"), "12345678");
    EXPECT_EQ(calc::NCMOitoDigitos(""), "00000000");
    // The width depends on the regime: "R" pads to three digits, turning 60 into 060, while "S"
    // pads to four, so a blank becomes 0000.
    EXPECT_EQ(calc::CSTComZeros("60", "R"), "060");
    EXPECT_EQ(calc::CSTComZeros("", "S"), "0000");
}

// ---------------------------------------------------------------- the panel

class NFCupomItens : public NFCupomTest {
protected:
    // Builds one complete product, id 1 with code A-1, price 50, cost 30 and stock 10, on which
    // most of the expected amounts below rest. The lookup rows it points at (ICMS, unit, NCM,
    // brand, sector, supplier) go in before it.
    void SetUp() override
    {
        NFCupomTest::SetUp();
        exec("insert into ICMS (ID, PORCICMS) values (900, 18)");
        exec("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'UN')");
        exec("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '9505.90.00', 'Artigos de festa')");
        exec("insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca Teste')");
        // Matched on its key, since sector 0 may already be in the database and a plain insert
        // would then fail.
        exec("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'Geral') matching (IDSETOR)");
        // Products are sold with their supplier.
        exec("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, "
             "ID_RAMO_ATUACAO, ID_PAIS, ID_PLANO_CONTA) values (50, 0, 'DOCES FINOS', 'DOCES FINOS LTDA', 9001, 'J', 0, 0, 1, 0)");
        produto(1, "A-1", "50", "30", "10");
        // The receipt form reloads the issuer's settings when it is shown.
        exec("update EMPRESA set TIPO_REGIME = 'S', ALIQUOTA_ICMS = 18, ALIQUOTA_PIS = 0, ALIQUOTA_COFINS = 0 where ID = 1");
        // The settings object in memory gets the same values as the EMPRESA row just written, so
        // the rate is 18 whether a calculation runs before or after the form reloads the row. A
        // test that changes the regime has to change both places.
        TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        cfg->Emit_TipoRegime = "S";
        cfg->Emit_ICMS = 18;
        cfg->Emit_PIS = 0;
        cfg->Emit_COFINS = 0;
    }
    // Writes a product in three tables. The service flag goes on PRODUTO, while the active flag
    // goes on the company's stock row; PRODUTO itself is stored as active for any argument. An
    // inactive product in these tests is therefore one that is inactive for company 1.
    void produto(int id, const char* codbar, const char* venda, const char* custo, const char* estoque, const char* servico = "N",
                 const char* ativo = "S")
    {
        // The first arg() fills %1 in all its places, the code and both descriptions; the second
        // fills %2 to %5 in one pass. %3 appears twice, so the purchase price and the cost are the
        // same value.
        exec(QStringLiteral("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, SERVICO, CST) values (%1, 0, 1, 900, 900, 900, 900, '%2', "
                            "'PRODUTO %1', 'PRODUTO %1 LONGO', %3, %3, %4, 'S', '5.102', 1, 0, '%5', '0102')")
                 .arg(id)
                 .arg(QString::fromLatin1(codbar), QString::fromLatin1(custo), QString::fromLatin1(venda),
                      QString::fromLatin1(servico)));
        // The placeholders have another meaning here: %2 is the stock and %5 the active flag. The
        // price and cost repeat those of PRODUTO, so a test that updates PRVENDA on this table
        // changes the price for the company alone.
        exec(QStringLiteral("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, %1, %2, %3, %3, %4, 0, 1, '%5')")
                 .arg(id)
                 .arg(QString::fromLatin1(estoque), QString::fromLatin1(custo), QString::fromLatin1(venda),
                      QString::fromLatin1(ativo)));
        // Links the product to supplier 50, the one SetUp inserted.
        exec(QStringLiteral("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (%1, 50)").arg(id));
    }
    // A new sale receipt of client 300 and salesperson 7, ready for items.
    TfNFCupom& novo()
    {
        // The order matters: the form opens in sale mode, the new receipt is started, and after
        // that the fields are filled, since they belong to the row that the insert creates.
        TfNFCupom& f = abre("C");
        f.ac_incluir->trigger();
        QApplication::processEvents();
        // The client as the operator picks it: the receipt's checks want one that exists.
        f.DBEditIDCliente->setText("300");
        // setText() alone runs no key handler, so the form's own is called to take the typed
        // client in.
        f.DBEditIDClienteKeyPress();
        // The field is then set directly as well, so the tests do not depend on what the handler
        // made of the text. Salesperson 7 is also the holder of the consigned pieces inserted
        // further down.
        cupom().FieldByName("ID_CLIENTE").SetAsInteger(300);
        cupom().FieldByName("ID_VENDEDOR").SetAsInteger(7);
        return f;
    }
    void entra(TfNFCupom& f, const char* codigo)
    {
        // The code is put in whole and the entry routine is called directly, without a key event.
        // The filtering of typed keys is therefore not exercised here; the first test sends real
        // key presses for that.
        f.edtCodBarra->setText(QString::fromLatin1(codigo));
        RunHandler([&] { f.EntrarItemCodBarra(); });
    }
    // Types `t` into the edit and leaves it.
    void digita(TfNFCupom& f, QLineEdit* e, const char* t, void (TfNFCupom::*saida)())
    {
        // Text set by code does not make the edit lose focus, so the exit handler given by the
        // caller is run by hand. Calls must follow the operator's order, quantity before total,
        // because a typed total is divided by the quantity then in the panel.
        e->setText(QString::fromLatin1(t));
        RunHandler([&] { (f.*saida)(); });
    }
    // Goes through the button and not the handler, so a disabled button stores nothing, as it
    // would for the operator.
    void grava(TfNFCupom& f) { f.btGravarItem->click(); }
    // Reads one stored column of an item of the receipt now on the form. The row is found through
    // the current IDCUPOM, so after the form moves to another receipt the same call answers for
    // that one.
    QString item(const char* coluna, int id = 1)
    {
        // The cast hands the decimal over as text, which Money then parses without a double in
        // between; trimming removes the padding of fixed-width columns such as CST. The column
        // name is built into the SQL, the two ids are bound.
        return value(QStringLiteral("select cast(%1 as varchar(30)) from CUPOMITEM where ID = ? and IDCUPOM = ?").arg(coluna),
                     {id, cupom().FieldByName("IDCUPOM").AsInteger()})
            .toString()
            .trimmed();
    }
    Money itemValor(const char* coluna, int id = 1) { return Money::parse(item(coluna, id)); }
    // Counts the items of all receipts, not just the current one, so it fits tests whose database
    // holds no other items. Loops that run several receipts check item 1 of the current receipt
    // instead, or empty the table between passes.
    int itens() { return count("CUPOMITEM"); }
    // The selection is made by moving the items dataset to its first row, not by a click in the
    // grid.
    void GridSelecionaPrimeiro(TfNFCupom&) { DMClient->cdsCupomItemRel->First(); }
};

TEST_F(NFCupomItens, TheCodeKeepsLettersDigitsAndHyphensAndDropsAPoint)
{
    TfNFCupom& f = novo();
    // The point sits between two accepted characters, so the result shows that it alone was
    // dropped and that typing went on after it.
    for (const auto& [tecla, texto] : {std::pair{Qt::Key_A, "A"}, std::pair{Qt::Key_Minus, "-"}, std::pair{Qt::Key_Period, "."},
                                       std::pair{Qt::Key_1, "1"}}) {
        // The text is given along with the key code, because a line edit inserts the event's text;
        // with the code alone nothing would appear and the check would prove nothing.
        QKeyEvent ev(QEvent::KeyPress, tecla, Qt::NoModifier, QString::fromLatin1(texto));
        QApplication::sendEvent(f.edtCodBarra, &ev);
    }
    EXPECT_EQ(f.edtCodBarra->text(), "A-1");
}

TEST_F(NFCupomItens, RefusalsAtEnterWriteNothing)
{
    // Each product departs from a saleable one in a single respect: a service, inactive for the
    // company, or without stock. A refusal can then be laid to that one cause. The code NADA
    // belongs to no product.
    produto(2, "SERV", "10", "5", "10", "S");
    produto(3, "INAT", "10", "5", "10", "N", "N");
    produto(4, "ZERO", "10", "5", "0");
    const struct {
        const char* codigo;
        const char* mensagem;
    } casos[] = {
        {"NADA", "Atenção...\rCódigo de barra não encontrado."},
        {"SERV", "Atenção...\rO código de barra está definido como \"SERVIÇO\"."},
        {"INAT", "Atenção...\rO código de barra está \"INATIVO\"."},
        {"ZERO", "Atenção...\rNão é permitido a venda com o Estoque Zero ( 0 )."},
    };
    // One receipt serves all four codes, so a refused code must also leave the panel fit for the
    // next one.
    TfNFCupom& f = novo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Without clearing, a message from an earlier code could satisfy the check of a later one.
        dialogs->clear();
        entra(f, c.codigo);
        EXPECT_TRUE(dialogs->sawText(c.mensagem)) << mensagens().join('|').toStdString();
        // The save button is pressed in spite of the refusal: a rejected code must not leave a
        // half-loaded item behind that could still be stored.
        grava(f);
        EXPECT_EQ(itens(), 0);
    }
}

TEST_F(NFCupomItens, StockWarningsAndTheZeroStockSetting)
{
    produto(4, "ZERO", "10", "5", "0");
    produto(5, "CINCO", "10", "5", "5");
    // Selling at zero stock is allowed here, which turns the refusal of the previous test into a
    // warning.
    exec("update CONFIGURACOES_GERAIS set VENDER_COM_ESTOQUE_ZERO = 'S' where ID_EMPRESA = 1");
    // The settings are held in memory; after a direct update they have to be loaded again or the
    // form goes on with the old value.
    ConfigGerais::Carrega(1);
    TfNFCupom& f = novo();
    entra(f, "ZERO");
    EXPECT_TRUE(dialogs->sawText("AVISO - ESTOQUE DO PRODUTO BARRA:(ZERO) É MENOR QUE ZERO !!! Estoque(0)"))
        << mensagens().join('|').toStdString();
    // The warning does not stand in the way: the item of a product with stock 0 is stored.
    grava(f);
    EXPECT_EQ(itens(), 1) << mensagens().join('|').toStdString();
    dialogs->clear();
    // With 5 in stock the entry itself gives no warning. It comes on leaving the quantity edit,
    // once the quantity is equal to the stock of 5, and so before the item is saved.
    entra(f, "CINCO");
    EXPECT_FALSE(dialogs->sawText("VAI FICAR"));
    digita(f, f.editItemQuantidade, "5", &TfNFCupom::editItemQuantidadeExit);
    EXPECT_TRUE(dialogs->sawText("AVISO - ESTOQUE DO PRODUTO BARRA:(CINCO) VAI FICAR MENOR QUE ZERO !!! Estoque(5)"))
        << mensagens().join('|').toStdString();
}

// Goods a client brings back raise the stock: an exchange takes a product whose stock is 0,
// without the sale's refusal or its warnings that the stock falls below zero.
TEST_F(NFCupomItens, AnExchangeTakesBackAProductWhoseStockIsZero)
{
    produto(4, "ZERO", "10", "5", "0");
    // Set to "N" outright, so the exchange cannot pass merely because sales at zero stock are
    // allowed.
    exec("update CONFIGURACOES_GERAIS set VENDER_COM_ESTOQUE_ZERO = 'N' where ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    // Repeats the steps of novo() with mode "T", since that helper opens the form for a sale.
    TfNFCupom& f = abre("T");
    f.ac_incluir->trigger();
    QApplication::processEvents();
    f.DBEditIDCliente->setText("300");
    f.DBEditIDClienteKeyPress();
    cupom().FieldByName("ID_CLIENTE").SetAsInteger(300);
    cupom().FieldByName("ID_VENDEDOR").SetAsInteger(7);
    // The two negative checks at the end look through all messages since this point, so those from
    // opening the receipt are dropped first.
    dialogs->clear();
    entra(f, "ZERO");
    digita(f, f.editItemQuantidade, "2", &TfNFCupom::editItemQuantidadeExit);
    grava(f);
    EXPECT_EQ(itens(), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(itemValor("QUANTIDADE"), Money(2));
    // The fragments are chosen to cover the refusal and both wordings of the warning: "MENOR QUE
    // ZERO" occurs in the one for stock already at zero and in the one for stock about to fall.
    EXPECT_FALSE(dialogs->sawText("Estoque Zero")) << mensagens().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("MENOR QUE ZERO")) << mensagens().join('|').toStdString();
    // A sale of the same product is still refused.
    form.reset();
    // The same product and setting on a sale: the exemption comes from the mode alone.
    TfNFCupom& v = novo();
    dialogs->clear();
    entra(v, "ZERO");
    EXPECT_TRUE(dialogs->sawText("Atenção...\rNão é permitido a venda com o Estoque Zero ( 0 )."));
}

TEST_F(NFCupomItens, PaymentFormPercentageOnThreeUnits)
{
    // A percentage on the payment form reaches the item without a discount being typed: 3 x 50 is
    // 150, 10 % of it is 15, which leaves 135.
    exec("update FORMAPAGAMENTO set DESCONTO = 10 where ID = 1");
    TfNFCupom& f = novo();
    // Payment form 1 was changed by SQL, so its dataset is selected again; otherwise the form
    // would calculate with the percentage loaded before.
    DMClient->SelectFormaPagamento(SqlFragment());
    entra(f, "A-1");
    digita(f, f.editItemQuantidade, "3", &TfNFCupom::editItemQuantidadeExit);
    grava(f);
    ASSERT_EQ(itens(), 1) << mensagens().join('|').toStdString();
    // The stored discount is that of the whole line, 15, and not the 5 of one unit; the rate
    // beside it stays 10.
    EXPECT_EQ(itemValor("VALORDESCONTO"), Money(15));
    EXPECT_EQ(itemValor("TAXADESCONTO"), Money(10));
    EXPECT_EQ(itemValor("VALORTOTAL"), Money(135));
    EXPECT_EQ(itemValor("QUANTIDADE"), Money(3));
    // The receipt row went in before its first item, and was recalculated after it.
    EXPECT_EQ(count("CUPOMFISCAL where IDCUPOM = ?", {cupom().FieldByName("IDCUPOM").AsInteger()}), 1);
    // After a successful save the panel is back in insert mode with an empty code, ready for the
    // next item.
    EXPECT_EQ(f.sInserirAlterarItem, "I");
    EXPECT_TRUE(f.edtCodBarra->text().isEmpty());
}

TEST_F(NFCupomItens, TypedTotalsGiveADiscountOrASurcharge)
{
    TfNFCupom& f = novo();
    // Both lines go into one receipt, so the second pass also shows that no discount is left in
    // the panel from the first.
    for (const auto& [total, desconto, acrescimo] : {std::tuple{"90", "5", "0"}, std::tuple{"110", "0", "5"}}) {
        SCOPED_TRACE(total);
        entra(f, "A-1");
        digita(f, f.editItemQuantidade, "2", &TfNFCupom::editItemQuantidadeExit);
        digita(f, f.editItemValorTotal, total, &TfNFCupom::editItemValorTotalExit);
        // Panel and table use different measures. The panel shows the discount of one unit, (100 -
        // 90) / 2 = 5, while the row below holds that of the line, 10.
        EXPECT_EQ(Money::parse(f.editValorDesconto->text()), m(desconto));
        EXPECT_EQ(Money::parse(f.editValorAcrescimo->text()), m(acrescimo));
        grava(f);
    }
    EXPECT_EQ(itemValor("VALORDESCONTO", 1), Money(10));
    EXPECT_EQ(itemValor("VALORTOTAL", 1), Money(90));
    EXPECT_EQ(itemValor("VALORACRESCIMO", 2), Money(10));
    EXPECT_EQ(itemValor("VALORTOTAL", 2), Money(110));
}

// A typed line total that does not divide by the quantity is stored as typed, with the
// line's discount or surcharge what makes it up: 300 x 10,00 typed as 2.900,00 is 2.900,00
// with 100,00 off, not 2.900,01 (or 2.901,00) from a unit discount rounded to cents.
TEST_F(NFCupomItens, ATypedTotalIsStoredAsTypedWhateverTheQuantity)
{
    // A stock of 1000 covers the two lines of 300, so no stock warning mixes into the messages.
    produto(6, "DOCE", "10", "5", "1000");
    TfNFCupom& f = novo();
    // 300 x 10 is 3000. Typed as 2900 it is 100 off and typed as 3100 it is 100 over; both are
    // 3.33 % of 3000 after rounding. The rate is thus a rounded by-product: worked back from it,
    // 3.33 % would give 99.90 and not 100.
    const struct {
        const char *total, *desconto, *acrescimo, *taxaDesconto, *taxaAcrescimo;
    } casos[] = {{"2900", "100", "0", "3.33", "0"}, {"3100", "0", "100", "0", "3.33"}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        entra(f, "DOCE");
        digita(f, f.editItemQuantidade, "300", &TfNFCupom::editItemQuantidadeExit);
        digita(f, f.editItemValorTotal, c.total, &TfNFCupom::editItemValorTotalExit);
        EXPECT_EQ(Money::parse(f.editItemValorTotal->text()), m(c.total));  // the box keeps what was typed
        grava(f);
        ++n;
        // Stops the test if the line was not stored, since the checks below read item n and would
        // otherwise report empty values.
        ASSERT_EQ(itens(), n) << mensagens().join('|').toStdString();
        EXPECT_EQ(itemValor("VALORTOTAL", n), m(c.total));
        EXPECT_EQ(itemValor("VALORDESCONTO", n), m(c.desconto));
        EXPECT_EQ(itemValor("VALORACRESCIMO", n), m(c.acrescimo));
        EXPECT_EQ(itemValor("TAXADESCONTO", n), m(c.taxaDesconto));
        EXPECT_EQ(itemValor("TAXAACRESCIMO", n), m(c.taxaAcrescimo));
    }
    // The receipt adds up to what was typed.
    EXPECT_EQ(cupom().FieldByName("TOTALLIQUIDO").AsMoney(), Money(6000));
    // Changing the first item shows and writes back its stored total, not 300 x its per-unit
    // value (9,6667: 2.900,01).
    ASSERT_TRUE(DMClient->cdsCupomItemRel->Locate("ID", 1));
    // Brings item 1 back into the panel in mode "A". Nothing is edited before it is saved again,
    // so a difference in the row could come only from loading and rewriting it.
    RunHandler([&] { f.AlterarItem1Click(); });
    ASSERT_EQ(f.sInserirAlterarItem, "A");
    EXPECT_EQ(Money::parse(f.editItemValorTotal->text()), Money(2900));
    grava(f);
    EXPECT_EQ(itemValor("VALORTOTAL", 1), Money(2900));
    EXPECT_EQ(itemValor("VALORDESCONTO", 1), Money(100));
    // A new quantity is a new line: its total follows the per-unit values again.
    ASSERT_TRUE(DMClient->cdsCupomItemRel->Locate("ID", 1));
    // Here the quantity is changed after loading. The 100 off is first brought to one unit, 100 /
    // 300 = 0.3333, and then applied to the new quantity, so the old line total no longer counts.
    RunHandler([&] { f.AlterarItem1Click(); });
    digita(f, f.editItemQuantidade, "100", &TfNFCupom::editItemQuantidadeExit);
    grava(f);
    EXPECT_EQ(itemValor("QUANTIDADE", 1), Money(100));
    EXPECT_EQ(itemValor("VALORTOTAL", 1), m("966.67"));  // 100 x (10 - 0,3333)
}

TEST_F(NFCupomItens, TheQuantityDiscountsTotalAgreesWithItsDiscount)
{
    // The quantity of 6 is past the 5 set in DESCONTO_COMERCIAL. The two rates differ on purpose:
    // 6 x 50 is 300, where 4 % gives 12 and the cash rate of 10 % would give 30, so the result
    // tells which one was used.
    exec("update PRODUTO set DESCONTO_COMERCIAL = 5, VALOR_DESC_COMERCIAL_AVISTA = 10, VALOR_DESC_COMERCIAL_APRAZO = 4 where ID = 1");
    TfNFCupom& f = novo();
    entra(f, "A-1");
    digita(f, f.editItemQuantidade, "6", &TfNFCupom::editItemQuantidadeExit);
    EXPECT_TRUE(dialogs->sawText("Atenção...\rO item possui desconto especial para esta quantidade!"));
    grava(f);
    ASSERT_EQ(itens(), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(itemValor("VALORDESCONTO"), Money(12));   // 6 x 4 % of 50.00 (not a cash form)
    EXPECT_EQ(itemValor("VALORTOTAL"), Money(288));
}

TEST_F(NFCupomItens, PromotionsInForceOnTheItem)
{
    // For "P" the taxa is a percentage, 20 % of 100. For "V" it is the promotional price, so the
    // discount is what remains up to 100: 20.10.
    const struct {
        const char *como, *tipo, *taxa, *desconto, *total;
    } casos[] = {{"D", "P", "20", "20", "80"}, {"D", "V", "79.90", "20.10", "79.90"}};
    // The price is raised to 100 on the company's stock row so that percentages can be read as
    // amounts.
    exec("update PRODUTOESTOQUE set PRVENDA = 100 where ID_PRODUTO = 1");
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // The previous promotion is removed before the next goes in, so one is in force per pass.
        // The rows that refer to PROMOCAO are deleted before it.
        exec("delete from PROMOCAO_PRECO");
        exec("delete from PROMOCAO_ITEM");
        exec("delete from PROMOCAO_EMPRESA");
        exec("delete from PROMOCAO");
        ++id;
        // The period must contain the day on which the form works, and brand, sector and subsector
        // are those given to product 1; a promotion outside these would leave the item at its full
        // price.
        exec(QStringLiteral("insert into PROMOCAO (ID, NOME_PROMOCAO, PRECO_FIXO, ID_PRODUTO, ID_PRODUTO_MARCA, ID_PRODUTO_SETOR, "
                            "ID_PRODUTO_SUBSETOR, ID_PRODUTO_ESTACAO, DT_ENTRADAEST_INICIO, DT_ENTRADAEST_FIM, DT_INICIO_PROMO, "
                            "DT_FIM_PROMO, TIPO_APLICACAO_VLTX, COMO_TRATAR_PROMO, DATA_ALT, EXCLUIDO) values (%1, 'P', 'N', 1, 900, "
                            "0, 1, 0, '2026-01-01', '2026-12-31', '2026-05-01', '2026-05-31', '%2', '%3', CURRENT_TIMESTAMP, 'N')")
                 .arg(id)
                 .arg(QString::fromLatin1(c.tipo), QString::fromLatin1(c.como)));
        // The company and the product are attached in tables of their own, and the rate hangs on a
        // payment form group, so all three rows are needed besides the promotion.
        exec(QStringLiteral("insert into PROMOCAO_EMPRESA (ID_EMPRESA, ID_PROMOCAO) values (1, %1)").arg(id));
        exec(QStringLiteral("insert into PROMOCAO_ITEM (ID_PROMOCAO, ID_PRODUTO) values (%1, 1)").arg(id));
        exec(QStringLiteral("insert into PROMOCAO_PRECO (ID_PROMOCAO, ID_FORMAPAGAMENTO_GRUPO, VALOR_TAXA_PROMO, DATA_ALT) "
                            "values (%1, 1, %2, CURRENT_TIMESTAMP)")
                 .arg(id)
                 .arg(QString::fromLatin1(c.taxa)));
        TfNFCupom& f = novo();
        entra(f, "A-1");
        // The discount must show as soon as the code is entered, before the item is saved; the
        // total is checked afterwards in the stored row.
        EXPECT_EQ(Money::parse(f.editValorDesconto->text()), m(c.desconto)) << mensagens().join('|').toStdString();
        grava(f);
        EXPECT_EQ(itemValor("VALORTOTAL"), m(c.total));
        // Leaves editing, so the next pass can begin a receipt of its own.
        f.ac_cancelar->trigger();
    }
}

TEST_F(NFCupomItens, TaxFieldsByRegime)
{
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    exec("update PRODUTOESTOQUE set PRVENDA = 100 where ID_PRODUTO = 1");
    // Two rows have their own sums. "R" with 33.33 % off keeps a base of 66.67, and 18 % of that
    // is 12.0006, stored as 12. A foreign client gets CST 300 with a base but no ICMS, whatever
    // the regime, and under "P" a domestic client gets 900 in place of the product's code.
    const struct {
        const char* regime;
        const char* reducao;
        bool estrangeiro;
        const char *cstProduto, *cst, *icms, *base;
    } casos[] = {
        // CSOSN 102 and the normal regime's CST 40 and 60 carry no ICMS of their own: the item
        // keeps no ICMS base or value, as its NF-e declares none.
        {"S", "0", false, "0102", "0102", "0", "0"},
        {"S", "0", false, "0900", "0900", "18", "100"},
        {"R", "33.33", false, "0102", "0102", "12", "66.67"},
        {"R", "0", false, "040", "040", "0", "0"},
        {"R", "0", false, "060", "060", "0", "0"},
        {"S", "0", true, "0102", "300", "0", "100"},
        {"P", "0", true, "0102", "300", "0", "100"},
        {"P", "0", false, "0102", "900", "18", "100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.regime) + " " + c.cstProduto + (c.estrangeiro ? " estrangeiro" : ""));
        exec(QStringLiteral("update PRODUTO set RED_BASE_CALC_ICMS = %1, CST = '%2' where ID = 1")
                 .arg(QString::fromLatin1(c.reducao), QString::fromLatin1(c.cstProduto)));
        // The regime is changed in memory and in the table on the following line. With the first
        // alone, the form would put the old regime back when it is shown.
        cfg->Emit_TipoRegime = QString::fromLatin1(c.regime);
        exec(QStringLiteral("update EMPRESA set TIPO_REGIME = '%1' where ID = 1").arg(QString::fromLatin1(c.regime)));
        TfNFCupom& f = novo();
        // Set after novo(), because opening the form and picking the client come first and the
        // flag has to hold when the code is entered.
        f.bClienteEstrangeiro = c.estrangeiro;
        entra(f, "A-1");
        grava(f);
        // Checks that this receipt has its first item before the amounts are parsed. The total
        // count of items is of no use here, as the loop runs through several receipts.
        ASSERT_EQ(item("ID"), "1") << mensagens().join('|').toStdString();
        EXPECT_EQ(item("CST"), c.cst);
        EXPECT_EQ(itemValor("VALOR_ICMS"), m(c.icms));
        EXPECT_EQ(itemValor("BASE_ICMS"), m(c.base));
        f.ac_cancelar->trigger();
    }
}

// An item of 100,00 at 18 % with its base reduced by 20 % and an ICMS-ST rate of 50 %: the
// base keeps 80,00; the ST is worked on the item's 100,00 at 50 % less the item's own ICMS.
// The receipt's ICMS and ICMS-ST totals are the sums of its items.
TEST_F(NFCupomItens, TheReducedBaseTheStOfEachItemAndTheReceiptsTotals)
{
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    exec("update PRODUTOESTOQUE set PRVENDA = 100 where ID_PRODUTO = 1");
    exec("update PRODUTO set RED_BASE_CALC_ICMS = 20, TAXA_ICMS_ST = 50 where ID = 1");
    // For the first two rows: base 100 - 20 % = 80, ICMS 18 % of 80 = 14.40, ST 50 % of 100 = 50
    // less 14.40 = 35.60. CSOSN 202 takes off the ICMS of the unreduced total instead, 50 - 18 =
    // 32. The foreign client's row keeps the reduced base of 80 and drops the ST rate along with
    // its amounts.
    const struct {
        const char* regime;
        bool estrangeiro;
        const char *cstProduto, *cst, *base, *icms, *taxaST, *baseST, *st;
    } casos[] = {
        {"R", false, "0102", "0102", "80", "14.40", "50", "100", "35.60"},
        {"P", false, "0102", "900", "80", "14.40", "50", "100", "35.60"},
        // CST 30: ST less the operation's own ICMS, which the item does not keep; CST 60: the
        // ST was charged before, none now.
        {"R", false, "030", "030", "0", "0", "50", "100", "35.60"},
        {"R", false, "060", "060", "0", "0", "50", "0", "0"},
        // The simple regime's ICMS is worked on the total: CSOSN 202 charges the ST less it and
        // keeps none of its own; CSOSN 102 charges neither.
        {"S", false, "0202", "0202", "0", "0", "50", "100", "32"},
        {"S", false, "0102", "0102", "0", "0", "50", "0", "0"},
        {"S", true, "0102", "300", "80", "0", "0", "0", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.regime) + " " + c.cstProduto + (c.estrangeiro ? " estrangeiro" : ""));
        // The code is changed on the product before the form opens, so the item picks it up when
        // it is entered.
        exec(QStringLiteral("update PRODUTO set CST = '%1' where ID = 1").arg(QString::fromLatin1(c.cstProduto)));
        cfg->Emit_TipoRegime = QString::fromLatin1(c.regime);
        exec(QStringLiteral("update EMPRESA set TIPO_REGIME = '%1' where ID = 1").arg(QString::fromLatin1(c.regime)));
        TfNFCupom& f = novo();
        f.bClienteEstrangeiro = c.estrangeiro;
        // Two equal items are needed to tell a sum from a copy: a receipt total that merely took
        // the last item's value would pass with one item.
        for (int n = 1; n <= 2; ++n) {
            entra(f, "A-1");
            grava(f);
            ASSERT_EQ(item("ID", n), QString::number(n)) << mensagens().join('|').toStdString();
            EXPECT_EQ(item("CST", n), c.cst);
            EXPECT_EQ(itemValor("BASE_ICMS", n), m(c.base));
            EXPECT_EQ(itemValor("VALOR_ICMS", n), m(c.icms));
            EXPECT_EQ(itemValor("TAXA_ICMS_ST", n), m(c.taxaST));
            EXPECT_EQ(itemValor("BASE_ICMS_ST", n), m(c.baseST));
            EXPECT_EQ(itemValor("VALOR_ICMS_ST", n), m(c.st));
        }
        // Two items: the totals twice the item's.
        const int id = cupom().FieldByName("IDCUPOM").AsInteger();
        // Reads the stored receipt row by an id kept beforehand, not the values on the screen, so
        // the totals must have reached the table along with the items.
        auto total = [&](const char* coluna) {
            return Money::parse(value(QStringLiteral("select cast(%1 as varchar(30)) from CUPOMFISCAL where IDCUPOM = ?")
                                          .arg(QString::fromLatin1(coluna)),
                                      {id})
                                    .toString()
                                    .trimmed());
        };
        // For the first row this expects 160 of base, 28.80 of ICMS, 200 of ST base and 71.20 of
        // ST.
        EXPECT_EQ(total("BASE_CALC_ICMS"), m(c.base).mul(Money(2)));
        EXPECT_EQ(total("TOTICMS"), m(c.icms).mul(Money(2)));
        EXPECT_EQ(total("BASE_CALC_ICMS_ST"), m(c.baseST).mul(Money(2)));
        EXPECT_EQ(total("VALOR_ICMS_ST"), m(c.st).mul(Money(2)));
        f.ac_cancelar->trigger();
    }
}

TEST_F(NFCupomItens, ACreditOnlyCfopStoresNoPriceCostOrBase)
{
    // The CFOP marked here is the one product 1 carries, so entering A-1 is enough to reach this
    // treatment.
    exec("update CFOP set CFOP_CREDITO_ATIVO_IMOB = 'S' where ID = '5.102'");
    // The NCM is blanked too, so the save also has to get through with a product without a code.
    exec("update PRODUTO_NCM_SH set NCM_SH = '' where ID = 900");
    TfNFCupom& f = novo();
    entra(f, "A-1");
    grava(f);
    ASSERT_EQ(itens(), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(itemValor("PRECO"), Money());
    EXPECT_EQ(itemValor("PRECOCUSTO"), Money());
    EXPECT_EQ(itemValor("BASE_ICMS"), Money());
    // The product's price of 50 is not lost: it is stored as the ICMS amount, while price, cost
    // and base stay zero.
    EXPECT_EQ(itemValor("VALOR_ICMS"), Money(50));
}

TEST_F(NFCupomItens, ARefusedItemLeavesNothingAndTheHeaderStillPending)
{
    // The database itself is made to refuse the item. The exception has to exist before the
    // trigger that raises it can be created.
    exec("create exception E_TESTE_ITEM 'item recusado'");
    exec("create trigger T_TESTE_ITEM for CUPOMITEM active before insert position 0 as begin exception E_TESTE_ITEM; end");
    TfNFCupom& f = novo();
    // The id is kept now because the receipt is not yet stored, and it is needed later to ask the
    // table about it.
    const int id = cupom().FieldByName("IDCUPOM").AsInteger();
    entra(f, "A-1");
    grava(f);
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao gravar registro")) << mensagens().join('|').toStdString();
    EXPECT_EQ(itens(), 0);
    // The receipt row goes in ahead of its first item, so the item's failure has to undo that row
    // too; otherwise an empty receipt would remain.
    EXPECT_EQ(count("CUPOMFISCAL where IDCUPOM = ?", {id}), 0);
    EXPECT_EQ(f.edtCodBarra->text(), "A-1");  // the panel keeps what was typed
    // With the trigger gone the same click must succeed without anything typed again, which also
    // shows that the receipt was still waiting to be stored.
    exec("drop trigger T_TESTE_ITEM");
    grava(f);
    EXPECT_EQ(itens(), 1) << mensagens().join('|').toStdString();
    // The receipt saves as usual afterwards, with the totals of its item.
    f.ac_salvar->trigger();
    // Lets the work queued by the save action finish before the table is read.
    QApplication::processEvents();
    EXPECT_EQ(Money::parse(value("select cast(TOTALBRUTO as varchar(30)) from CUPOMFISCAL where IDCUPOM = ?", {id}).toString()),
              Money(50))
        << mensagens().join('|').toStdString();
}

TEST_F(NFCupomItens, TheTaxEditsOpenOnlyWhileEditingWithTheSetting)
{
    // The fixture's settings do not allow tax editing, so the edits stay locked even on a receipt
    // being inserted.
    TfNFCupom& f = novo();
    EXPECT_TRUE(f.editItemCST->isReadOnly());
    f.ac_cancelar->trigger();
    exec("update CONFIGURACOES_GERAIS set PERMITE_EDITAR_IMPOSTO_NF = 'S' where ID_EMPRESA = 1");
    // Loaded again after the update, and the receipt is begun anew, because the locks are expected
    // to change with the start of editing.
    ConfigGerais::Carrega(1);
    f.ac_incluir->trigger();
    EXPECT_FALSE(f.editItemCST->isReadOnly());
    EXPECT_FALSE(f.editItemAliqICMS->isReadOnly());
    f.ac_cancelar->trigger();
    // The setting is still on, so it is the end of editing that locks the edit again.
    EXPECT_TRUE(f.editItemCST->isReadOnly());
}

TEST_F(NFCupomItens, VipDiscountsPaymentFormPercentageAndTheReminderBeforeTheFirstItem)
{
    // A general VIP discount: 20 % on any product, since DESCONTO_POR_PRODUTO is "N". On the price
    // of 50 that is 10.
    exec("update or insert into DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT, DESCONTO_POR_PRODUTO, DESCONTO) values "
         "(5, 'VIP', 'S', '2026-01-01', 'N', 20) matching (ID)");
    // Ties client 300 to the discount and gives the same client a reminder, so one receipt tests
    // both.
    exec("update CLIENTE set VIP = 'S', ID_DESCONTO_VIP = 5, LEMBRETE = 'LIGAR ANTES' where ID = 300 and ID_EMPRESA = 1");
    TfNFCupom& f = novo();
    // Picking the client may remind on its own; the item entry reminds once more, before the first item only.
    const qsizetype lembretes = dialogs->texts().filter("Lembrete... : LIGAR ANTES").size();
    entra(f, "A-1");
    EXPECT_EQ(Money::parse(f.editValorDesconto->text()), Money(10)) << mensagens().join('|').toStdString();
    grava(f);
    entra(f, "A-1");
    grava(f);
    EXPECT_EQ(itens(), 2) << mensagens().join('|').toStdString();
    // The count taken after the client was picked is subtracted, so what remains is what the item
    // entries added: one reminder for two items.
    EXPECT_EQ(dialogs->texts().filter("Lembrete... : LIGAR ANTES").size() - lembretes, 1);
    // By product.
    exec("update DESCONTO_VIP set DESCONTO_POR_PRODUTO = 'S' where ID = 5");
    // Now the rate comes from the product's own row, 30 % of 50 = 15, in place of the general 20
    // %. The receipt stays open during the change, so the rate has to be read at the time an item
    // is entered.
    exec("insert into PRODUTO_DESCONTO_VIP (ID_PRODUTO, ID_DESCONTO_VIP, DESCONTO) values (1, 5, 30)");
    entra(f, "A-1");
    EXPECT_EQ(Money::parse(f.editValorDesconto->text()), Money(15));
    // The payment form's percentage takes its place.
    f.ac_cancelar->trigger();
    exec("update FORMAPAGAMENTO set DESCONTO = 10 where ID = 1");
    // The payment form is changed by SQL and must be selected again. The client is still VIP with
    // 30 % on this product, so the 5 found below, 10 % of 50, shows which discount prevails.
    DMClient->SelectFormaPagamento(SqlFragment());
    TfNFCupom& g = novo();
    entra(g, "A-1");
    EXPECT_EQ(Money::parse(g.editValorDesconto->text()), Money(5));
}

TEST_F(NFCupomItens, F9ImportsTheSalespersonsConsignedPiecesIntoTheReceipt)
{
    TfNFCupom& f = novo();
    dialogs->clear();
    // With no consigned piece in the tables the import must end in this one message; comparing the
    // full list also rules out a second one.
    f.ImportarConsignado();
    EXPECT_EQ(mensagens(), QStringList{"Atenção...\rNenhum registro a ser visualizado para este Vendedor com o Status de Consignado."});

    // The consignment belongs to salesperson 7, the one novo() puts on the receipt, and to company
    // 1; the import looks for pieces of the receipt's salesperson.
    exec("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, DATA_SAIDA, HORA_SAIDA, FECHADO, TOTAL, TOTAL_SALDO, "
         "TOTAL_PECAS, TOTAL_PECAS_SALDO) values (40, 7, 1, 1, ?, '09:00:00', 'S', 0, 0, 0, 0)",
         {kHoje.addDays(-7)});
    exec("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO, "
         "PRECO, PRECOCUSTO) values (1, 40, 1, 'C', 3, 0, 0, 50, 30)");
    dialogs->clear();
    bool aberto = false;
    // Stands in for the operator while the dialog would be running: the hook gets the dialog,
    // types the code and the quantity, saves and leaves. Other dialogs are turned down. The flag
    // is captured by reference, so it has to live as long as the import call.
    dialogs->onShowModal = [&aberto](QDialog* d) {
        auto* imp = qobject_cast<TfConsignadoVendedorImportar*>(d);
        if (!imp) return int(QDialog::Rejected);
        aberto = true;
        imp->show();
        QApplication::processEvents();
        imp->EdtCodigoBarraX->setText("A-1");
        imp->EdtCodigoBarraXEnter();
        imp->editItemQuantidade->setText("2");
        imp->QuantidadeSai();
        imp->btGravarItemClick();
        imp->ac_sairExecute();
        return int(QDialog::Rejected);
    };
    f.ImportarConsignado();
    // Without this check a hook that never met the import dialog would show up as missing rows,
    // with no hint of the cause.
    ASSERT_TRUE(aberto) << mensagens().join(" / ").toStdString();
    // The receipt was stored before its first item; the item and the settlement with it.
    EXPECT_EQ(itens(), 1);
    // 2 of the 3 consigned pieces are taken, and the same 2 must appear as settled on the
    // consignment, with a row that links the two.
    EXPECT_EQ(itemValor("QUANTIDADE"), Money(2));
    EXPECT_EQ(value("select QTD_ACERTADO from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 40").toString().toDouble(), 2.0);
    EXPECT_EQ(count("VENDEDORCONSIG_ITEM_CUPOM"), 1);
    // The form's own items dataset has to hold the new item as well, since the import wrote it
    // from another form.
    EXPECT_EQ(DMClient->cdsCupomItem->RecordCount(), 1);
    EXPECT_EQ(f.edtCodBarra->text(), "");
}

TEST_F(NFCupomItens, TheProductLookupPutsTheChosenCodeIntoThePanel)
{
    TfNFCupom& f = novo();
    int vezes = 0;
    bool confirma = true, comProduto = true;
    // The lambda reads its switches by reference, so turning comProduto off further down changes
    // what the next opening of the lookup does.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* c = qobject_cast<TfConsultaProduto*>(d);
        if (!c) return 1;
        ++vezes;
        if (comProduto)
            DMClient->LocalizaProdutoEmpresa(SqlFragment(" and PE.ID_EMPRESA = ? and P.ID = ?", {1, 1}));
        // The chosen product travels through the shared dataset, not through the dialog; the flag
        // just tells the caller that the operator confirmed.
        c->Confirmou = confirma;
        return 1;
    };
    RunHandler([&] { f.bbLocalizaProdutoClick(); });
    EXPECT_EQ(f.edtCodBarra->text(), "A-1");
    EXPECT_EQ(f.lblDescricaoProduto->text(), "Estoque: 10 | PRODUTO 1");
    comProduto = false;
    // The dataset is closed so that no product is left from the first lookup. The dialog is still
    // confirmed, and the panel must then drop the old code and not keep it.
    DMClient->cdsConsProduto->Close();
    RunHandler([&] { f.bbLocalizaProdutoClick(); });
    EXPECT_TRUE(f.edtCodBarra->text().isEmpty());
    EXPECT_TRUE(dialogs->sawText("Nenhum registro encontrado."));
    // A closed receipt opens no lookup.
    cupom().FieldByName("VALIDADO").SetAsString("S");
    dialogs->clear();
    RunHandler([&] { f.bbLocalizaProdutoClick(); });
    EXPECT_TRUE(dialogs->sawText("Atenção...\rCupom válidado, não pode ser alterado."));
    // Still 2 after three clicks: on the closed receipt the message came without the lookup being
    // opened.
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(itens(), 0);
}

// Adds what a DIFAL row needs to the item fixture: a company client in another state and a receipt
// marked as for a non-contributor. The helpers read the stored row and the rates of the two
// states.
class NFCupomDifal : public NFCupomItens {
protected:
    void SetUp() override
    {
        NFCupomItens::SetUp();
        // At a price of 100, a difference between rates in percentage points is also the amount of
        // tax.
        exec("update PRODUTOESTOQUE set PRVENDA = 100 where ID_PRODUTO = 1");
        cliente(310, "FESTAS RJ LTDA", "RJ", "J");
    }
    // Starts as an ordinary receipt of client 300 and then changes client, date and flag. The flag
    // is set by hand because the client is written straight into the field; the date decides the
    // share of the destination.
    TfNFCupom& novoRJ(const QDate& data)
    {
        TfNFCupom& f = novo();
        cupom().FieldByName("ID_CLIENTE").SetAsInteger(310);
        cupom().FieldByName("DATA").SetValue(data);
        f.bDifalNaoContribuinte = true;
        return f;
    }
    // Finds the row by receipt alone, which is enough while the receipt has a single item.
    QString difal(const char* coluna)
    {
        return value(QStringLiteral("select cast(%1 as varchar(30)) from CUPOMITEM_DIFAL where IDCUPOM = ?").arg(coluna),
                     {cupom().FieldByName("IDCUPOM").AsInteger()})
            .toString()
            .trimmed();
    }
    // Takes the rates from the table of origin and destination, so the expected amounts follow the
    // rates loaded in the database and need no change when those do.
    Money aliquota(const char* coluna)
    {
        return Money::parse(value(QStringLiteral("select cast(D.%1 as varchar(30)) from TRIB_DIFAL_ORI_DES D "
                                                 "inner join UF O on O.ID = D.ID_UF_ORIGEM inner join UF T on T.ID = D.ID_UF_DESTINO "
                                                 "where O.UF_ESTADO = 'SP' and T.UF_ESTADO = 'RJ'")
                                        .arg(QString::fromLatin1(coluna)))
                                .toString());
    }
};

TEST_F(NFCupomDifal, TheShareOfTheDestinationByTheReceiptsYear)
{
    const Money diferenca = aliquota("ALIQUOTA_INTERNA") - aliquota("ALIQUOTA_INTERESTADUAL");
    // With equal rates both expected amounts would be zero and the checks below would pass without
    // proving anything.
    ASSERT_GT(diferenca, Money());
    // The destination gets the whole difference in one year and 60 % in the other, and the sender
    // gets the rest: a difference of 6 points would give 3.60 and 2.40 on a base of 100.
    for (const auto& [ano, parte] : {std::pair{2019, 100}, std::pair{2017, 60}}) {
        SCOPED_TRACE(ano);
        TfNFCupom& f = novoRJ(QDate(ano, 3, 1));
        entra(f, "A-1");
        grava(f);
        ASSERT_EQ(count("CUPOMITEM_DIFAL where IDCUPOM = ?", {cupom().FieldByName("IDCUPOM").AsInteger()}), 1)
            << mensagens().join('|').toStdString();
        EXPECT_EQ(Money::parse(difal("ALIQUOTA_ICMS_PART")), Money(parte));
        EXPECT_EQ(Money::parse(difal("ICMS_BC")), Money(100));
        EXPECT_EQ(Money::parse(difal("VALOR_ICMS_DEST")), diferenca.mul(Money(parte)).div(Money(100)));
        EXPECT_EQ(Money::parse(difal("VALOR_ICMS_REMET")), diferenca.mul(Money(100 - parte)).div(Money(100)));
        EXPECT_EQ(difal("IDCUPOMITEM"), "1");
        // Written again in mode "A": still one row.
        GridSelecionaPrimeiro(f);
        // Saving the item again must replace its DIFAL row; inserting another would count the tax
        // twice.
        RunHandler([&] { f.AlterarItem1Click(); });
        ASSERT_EQ(f.sInserirAlterarItem, "A") << mensagens().join('|').toStdString();
        grava(f);
        EXPECT_EQ(count("CUPOMITEM_DIFAL where IDCUPOM = ?", {cupom().FieldByName("IDCUPOM").AsInteger()}), 1);
        EXPECT_EQ(itens(), 1);
        f.ac_cancelar->trigger();
        // Cleared for the next year, since the count of items covers all receipts. The DIFAL rows
        // go before the items they refer to.
        exec("delete from CUPOMITEM_DIFAL");
        exec("delete from CUPOMITEM");
    }
}

TEST_F(NFCupomDifal, AFailedDifalRowLeavesNeitherTheItemNorTheReceipt)
{
    exec("create exception E_TESTE_DIFAL 'difal recusado'");
    // The failure comes after the receipt and its item have been accepted, which is the last point
    // at which a partial write could remain.
    exec("create trigger T_TESTE_DIFAL for CUPOMITEM_DIFAL active before insert position 0 as begin exception E_TESTE_DIFAL; end");
    TfNFCupom& f = novoRJ(QDate(2019, 3, 1));
    const int id = cupom().FieldByName("IDCUPOM").AsInteger();
    entra(f, "A-1");
    grava(f);
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao inserir o Difal do produto. Erro: ")) << mensagens().join('|').toStdString();
    // Item, DIFAL row and receipt stand or fall together: none of the three may be found.
    EXPECT_EQ(itens(), 0);
    EXPECT_EQ(count("CUPOMITEM_DIFAL"), 0);
    EXPECT_EQ(count("CUPOMFISCAL where IDCUPOM = ?", {id}), 0);
    // A transaction left open would hold its locks and take in whatever is written next.
    EXPECT_FALSE(TTransacao::Ativa(DMServer->Conexao()));
    EXPECT_EQ(f.sInserirAlterarItem, "I");
    // Once the database takes it, the same item goes in with its receipt.
    exec("drop trigger T_TESTE_DIFAL");
    grava(f);
    EXPECT_EQ(itens(), 1) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("CUPOMITEM_DIFAL"), 1);
    EXPECT_EQ(count("CUPOMFISCAL where IDCUPOM = ?", {id}), 1);
}

// ---------------------------------------------------------------- corrections

class NFCupomCorrecoes : public NFCupomItens {
protected:
    // Two more products, so the three items of a receipt can be told apart by product after they
    // are renumbered.
    void SetUp() override
    {
        NFCupomItens::SetUp();
        produto(2, "B-2", "20", "10", "10");
        produto(3, "C-3", "30", "10", "10");
    }
    // Receipt 100 of today with items 1, 2, 3 (products 1, 2, 3), a DIFAL row on item 3 and a
    // consignment link of 3 pieces on items 2 and 3. The stock the products hold is what the
    // receipts written so far left (a test that edits them after runs that again).
    void cupomDeTresItens(const char* validado = "N", const char* situacao = "E")
    {
        // The receipt row goes in first. The two arguments set whether it is closed and its
        // situation, on which the permission to correct it depends.
        cupomRow(100, "C", validado, situacao);
        // Each item is worth 4 x 10 - 2 + 1 = 39. NCM 11111111 and CST 0000 differ on purpose from
        // those of the products, so an adjustment that copies the product's codes can be seen.
        for (int i = 1; i <= 3; ++i)
            exec(QStringLiteral("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, PRECOCUSTO, "
                                "VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, NCM, CST) values (%1, 100, 1, %1, '5.102', 4, 10, 5, 2, 1, 39, "
                                "'11111111', '0000')")
                     .arg(i));
        exec("insert into CUPOMITEM_DIFAL (ID, IDCUPOMITEM, IDCUPOM, ID_EMPRESA, ID_PRODUTO, VALOR_FCP) values (1, 3, 100, 1, 3, 1.5)");
        exec("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA) values (50, 7, 1, 1)");
        // Items 2 and 3 each account for 3 of 5 consigned pieces. The consignment item has the
        // same number as the receipt item at first, so after a renumbering the two columns of the
        // link show which of them moved.
        for (int i = 2; i <= 3; ++i) {
            exec(QStringLiteral("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                                "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values (%1, 50, %1, 'A', 5, 0, 3, 10, 5)")
                     .arg(i));
            exec(QStringLiteral("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, "
                                "ID_CUPOM_ITEM, QUANTIDADE) values (50, %1, 100, %1, 3)")
                     .arg(i));
        }
        // Has to run after the inserts above, as it works out the stock from the documents
        // present.
        exec(korva::test::EstoqueDepoisDosDocumentos());
    }
    // The receipt form with receipt 100 loaded for editing.
    TfNFCupom& edita()
    {
        // The list must be on receipt 100 before the action is triggered, because the action edits
        // the row that is current.
        TfNFCupom& f = abre("C");
        // EXPECT and not ASSERT: the latter returns from the function without a value, which does
        // not compile where a reference is returned.
        EXPECT_TRUE(lista().Locate("IDCUPOM", 100));
        f.ac_alterar->trigger();
        QApplication::processEvents();
        return f;
    }
    // Turns a query into one text per row with its columns joined by bars, so whole results can be
    // compared at once and printed on failure. A null column gives empty text between the bars.
    // Queries should carry an order by when they return several rows.
    QStringList linhas(const QString& sql)
    {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        // Asks the driver for numbers as text where it would use a double; the queries also cast
        // quantities to integer, so that "3" does not arrive as "3.000".
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList c;
            for (int i = 0, n = q.record().count(); i < n; ++i) c << q.value(i).toString().trimmed();
            l << c.join('|');
        }
        return l;
    }
};

TEST_F(NFCupomCorrecoes, ChangingAnItemLoadsItsValuesPerUnitAndRewritesItInPlace)
{
    cupomDeTresItens();
    TfNFCupom& f = edita();
    ASSERT_TRUE(DMClient->cdsCupomItemRel->Locate("ID", 2));
    RunHandler([&] { f.AlterarItem1Click(); });
    EXPECT_EQ(f.sInserirAlterarItem, "A");
    EXPECT_EQ(Money::parse(f.editItemQuantidade->text()), Money(4));
    // The row stores the discount and the surcharge of the line, the panel works per unit: 2 / 4 =
    // 0.5 and 1 / 4 = 0.25. Loaded undivided, they would be multiplied by the quantity again on
    // saving.
    EXPECT_EQ(Money::parse(f.editValorDesconto->text()), m("0.5"));
    EXPECT_EQ(Money::parse(f.editValorAcrescimo->text()), m("0.25"));
    // The product of a stored item cannot be changed, only its values; another product means
    // deleting the item and entering a new one.
    EXPECT_FALSE(f.edtCodBarra->isEnabled());
    digita(f, f.editItemQuantidade, "2", &TfNFCupom::editItemQuantidadeExit);
    grava(f);
    EXPECT_EQ(f.sInserirAlterarItem, "I");
    // The count and the product show that row 2 itself was rewritten, not added a second time or
    // swapped.
    EXPECT_EQ(count("CUPOMITEM where IDCUPOM = 100"), 3);
    EXPECT_EQ(itemValor("QUANTIDADE", 2), Money(2)) << mensagens().join('|').toStdString();
    EXPECT_EQ(item("ID_PRODUTO", 2), "2");
}

TEST_F(NFCupomCorrecoes, TheGridsShowTitledColumnsAndTheHeaderTheWholeDateAndTime)
{
    namespace cg = colunas_grade;
    cupomDeTresItens();
    // One payment that covers the receipt, 3 x 39 = 117, so the payments grid has a row to show.
    exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (1, 100, 1, 1, 117)");
    TfNFCupom& f = edita();
    auto* cupons = f.findChild<QTableView*>("GridCupons");
    ASSERT_TRUE(cupons);
    // Titles are checked on the first visible column, while the others are asked for by field
    // name: names the operator needs must be shown, ids and working totals must not.
    EXPECT_EQ(cg::PrimeiraColuna(cupons), "ID-Num.Cupom");
    EXPECT_TRUE(cg::Mostra(cupons, "NOMEDIZIMISTA"));
    EXPECT_FALSE(cg::Mostra(cupons, "ID_EMPRESA"));
    EXPECT_FALSE(cg::Mostra(cupons, "xTotalBruto"));
    EXPECT_EQ(cg::PrimeiraColuna(f.GridItens), "Item");
    EXPECT_TRUE(cg::Mostra(f.GridItens, "VALORACRESCIMO"));
    EXPECT_FALSE(cg::Mostra(f.GridItens, "ID_EMPRESA"));
    EXPECT_FALSE(cg::Mostra(f.GridItens, "xSubTotal"));
    // The item's product is named in the grid, not only by its code.
    EXPECT_TRUE(cg::Mostra(f.GridItens, "DESCRICAOECF"));
    {
        // Inside this block the name m is the grid's model and hides the helper m() that parses
        // amounts.
        auto* m = qobject_cast<TDataSetTableModel*>(f.GridItens->model());
        ASSERT_TRUE(m);
        QStringList descricoes;
        // Model columns and dataset fields do not share an index, so each column is mapped first.
        // A negative result means a column without a field and must be ruled out before it is used
        // as an index.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->FieldIndexOfColumn(c) >= 0 && DMClient->cdsCupomItemRel->Fields(m->FieldIndexOfColumn(c)).FieldName() == "DESCRICAOECF") {
                EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), "Descrição");
                for (int r = 0; r < m->rowCount(); ++r) descricoes << m->data(m->index(r, c)).toString();
            }
        // Three descriptions for three items. The list would be empty if the column had not been
        // found, so this also covers the check on the title inside the loop.
        EXPECT_EQ(descricoes.size(), 3);
        for (const QString& d : descricoes) EXPECT_TRUE(d.startsWith("PRODUTO ")) << d.toStdString();
    }
    // Reloading the items keeps the titles.
    RunHandler([&] { f.GridItensKeyDown(Qt::Key_Delete); });
    // The deletion makes the dataset load again, which could bring the raw field names and hidden
    // columns back into the grid.
    EXPECT_EQ(DMClient->cdsCupomItemRel->RecordCount(), 2);
    EXPECT_EQ(cg::PrimeiraColuna(f.GridItens), "Item");
    EXPECT_FALSE(cg::Mostra(f.GridItens, "ID_EMPRESA"));
    EXPECT_EQ(cg::PrimeiraColuna(f.GridPagamentos), "Tipo de Pagamento");
    EXPECT_FALSE(cg::Mostra(f.GridPagamentos, "ID_TIPOPAGAMENTO"));
    // Each title is read whole.
    for (QTableView* g : {cupons, f.GridItens, f.GridPagamentos}) {
        // Position 0 on the screen need not be column 0 of the model, so the first visible section
        // is translated to its model column before its title and width are read.
        QHeaderView* h = g->horizontalHeader();
        const int primeira = h->logicalIndex(0);
        const QString titulo = g->model()->headerData(primeira, Qt::Horizontal).toString();
        EXPECT_GE(h->sectionSize(primeira), h->fontMetrics().horizontalAdvance(titulo)) << titulo.toStdString();
    }
    // The issue date and time fit whole in their edits.
    for (const auto& [nome, texto] : {std::pair{"DBEditDataEmissao", kHoje.toString("dd/MM/yyyy")},
                                      std::pair{"DBEditHoraEmissao", QStringLiteral("10:00:00")}}) {
        auto* e = f.findChild<QLineEdit*>(nome);
        ASSERT_TRUE(e) << nome;
        EXPECT_EQ(e->text(), texto);
        // The 8 pixels allow for the space an edit needs around its text; a width equal to the
        // text alone would cut it.
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(texto) + 8) << nome;
    }
    SaveScreenshot(&f, QStringLiteral("nfcupom_grade_itens"));
    // The page fits a 1366-pixel screen with the items and the client in, also in a type one
    // point larger than the program's: the header's captions go on two lines instead.
    for (int maior : {0, 1}) {
        SCOPED_TRACE(maior);
        // The program's font is read anew in each pass, so the second is one point above it and
        // the enlargement does not add up.
        QFont fonte = QApplication::font();
        fonte.setPointSizeF(fonte.pointSizeF() + maior);
        f.setFont(fonte);
        QApplication::processEvents();
        // The hint is what the layout needs at least. The resize that follows confirms it, since a
        // window does not get narrower than its layout's minimum.
        EXPECT_LE(f.minimumSizeHint().width(), 1366);
        f.resize(1366, 738);
        QApplication::processEvents();
        EXPECT_EQ(f.width(), 1366);
        SaveScreenshot(&f, QStringLiteral("nfcupom_grade_itens_%1").arg(maior));
    }
}

TEST_F(NFCupomCorrecoes, AnItemOfQuantityZeroLoadsZeroPerUnit)
{
    cupomDeTresItens();
    // Item 1 still has its discount of 2 and its surcharge of 1, so the loading has something to
    // divide and a quantity of zero to divide it by; the panel must show zero for both.
    exec("update CUPOMITEM set QUANTIDADE = 0 where IDCUPOM = 100 and ID = 1");
    TfNFCupom& f = edita();
    ASSERT_TRUE(DMClient->cdsCupomItemRel->Locate("ID", 1));
    RunHandler([&] { f.AlterarItem1Click(); });
    EXPECT_EQ(Money::parse(f.editValorDesconto->text()), Money());
    EXPECT_EQ(Money::parse(f.editValorAcrescimo->text()), Money());
}

TEST_F(NFCupomCorrecoes, DeletingAnItemGivesBackItsConsignedPiecesAndRenumbersWithItsRows)
{
    cupomDeTresItens();
    TfNFCupom& f = edita();
    ASSERT_TRUE(DMClient->cdsCupomItemRel->Locate("ID", 2));
    // Deleting the middle item is the case that needs renumbering: item 3 becomes item 2, and the
    // rows that refer to it by number have to follow.
    RunHandler([&] { f.GridItensKeyDown(Qt::Key_Delete); });
    EXPECT_TRUE(dialogs->sawText("Deseja realmente excluir o Item ?"));
    // Product 3 now stands at number 2. Its DIFAL row, formerly on item 3, points at 2 as well;
    // left at 3 it would belong to no item.
    EXPECT_EQ(linhas("select ID, ID_PRODUTO from CUPOMITEM where IDCUPOM = 100 order by ID"), QStringList({"1|1", "2|3"}));
    EXPECT_EQ(linhas("select IDCUPOMITEM, ID_PRODUTO from CUPOMITEM_DIFAL where IDCUPOM = 100"), QStringList({"2|3"}));
    // The link of the deleted item is gone. The other one has a new receipt item number but still
    // names consignment item 3, which was not renumbered.
    EXPECT_EQ(linhas("select ID_CUPOM_ITEM, ID_VENDEDORCONSIGNADO_ITEM from VENDEDORCONSIG_ITEM_CUPOM"), QStringList({"2|3"}));
    // The 3 pieces settled by the deleted item return to the consignment: settled falls from 3 to
    // 0 and the status from A to C. Consignment item 3 is untouched.
    EXPECT_EQ(linhas("select ID, cast(QTD_ACERTADO as integer), STATUS from VENDEDORCONSIGNADO_ITEM order by ID"),
              QStringList({"2|0|C", "3|3|A"}));
    EXPECT_EQ(count("LOG where ACAO = 'D' and TABELA = 'Cupom Item'"), 1);
    EXPECT_EQ(DMClient->cdsCupomItemRel->RecordCount(), 2);
    // Deleting the item with the DIFAL row takes the row with it.
    ASSERT_TRUE(DMClient->cdsCupomItemRel->Locate("ID", 2));
    // Number 2 is now the former item 3, the one with the DIFAL row, and it is the last one, so
    // nothing remains to be renumbered.
    RunHandler([&] { f.GridItensKeyDown(Qt::Key_Delete); });
    EXPECT_EQ(count("CUPOMITEM_DIFAL"), 0);
    EXPECT_EQ(count("VENDEDORCONSIG_ITEM_CUPOM"), 0);
    EXPECT_EQ(linhas("select ID, cast(QTD_ACERTADO as integer), STATUS from VENDEDORCONSIGNADO_ITEM order by ID"),
              QStringList({"2|0|C", "3|0|C"}));
}

// Another station closes (and is paid for) the receipt this one has open for editing: an item
// is neither added to it nor taken from it, and nothing of it is written.
TEST_F(NFCupomCorrecoes, NoItemGoesIntoOrOutOfAReceiptClosedAtAnotherStation)
{
    const QString alterado = QStringLiteral("Atenção...\n") + TDataSetProvider::TextoRegistroAlterado();
    // A connection of its own plays the other station, so its change reaches this form only
    // through the database.
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_itens");
    for (const bool incluindo : {true, false}) {
        SCOPED_TRACE(incluindo ? "Gravar Item" : "Delete");
        // Each pass starts from an empty set of documents, with dependent rows deleted before
        // those they refer to.
        exec("delete from CUPOMITEM_DIFAL");
        exec("delete from VENDEDORCONSIG_ITEM_CUPOM");
        exec("delete from VENDEDORCONSIGNADO_ITEM");
        exec("delete from VENDEDORCONSIGNADO");
        exec("delete from CUPOMITEM");
        exec("delete from CUPOMFISCAL");
        cupomDeTresItens();
        TfNFCupom& f = edita();
        dialogs->clear();
        {
            // Runs after the form has loaded the receipt, so the copy in memory still says it is
            // open. The refusal must come from comparing with the database, not from the loaded
            // field.
            QSqlQuery q(outra);
            ASSERT_TRUE(q.exec("update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = 100")) << q.lastError().text().toStdString();
            // Closed with the totals of its items, its items taken from the stock.
            for (const QString& t : korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {100}) +
                                        korva::test::EstoqueDoFechamento(korva::test::Documento::Cupom, {100}))
                ASSERT_TRUE(q.exec(t)) << q.lastError().text().toStdString();
        }
        // Taken after the other station's update and before this one acts, so whatever differs
        // afterwards was done here.
        const QStringList antes = linhas("select ID, ID_PRODUTO, cast(QUANTIDADE as integer) from CUPOMITEM order by IDCUPOM, ID");
        const QStringList consignado =
            linhas("select ID, cast(QTD_ACERTADO as integer), STATUS from VENDEDORCONSIGNADO_ITEM order by ID");
        // The first pass tries to add an item, the second to take one away; both touch the
        // receipt's totals and must be stopped by the same check.
        if (incluindo) {
            entra(f, "A-1");
            grava(f);
        } else {
            ASSERT_TRUE(DMClient->cdsCupomItemRel->Locate("ID", 2));
            RunHandler([&] { f.GridItensKeyDown(Qt::Key_Delete); });
        }
        EXPECT_EQ(linhas("select ID, ID_PRODUTO, cast(QUANTIDADE as integer) from CUPOMITEM order by IDCUPOM, ID"), antes);
        EXPECT_EQ(linhas("select ID, cast(QTD_ACERTADO as integer), STATUS from VENDEDORCONSIGNADO_ITEM order by ID"), consignado);
        EXPECT_EQ(count("CUPOMITEM_DIFAL"), 1);
        // The log entry of a deletion belongs to the same unit of work, so a refused deletion may
        // not leave one.
        EXPECT_EQ(count("LOG where ACAO = 'D'"), 0);
        EXPECT_TRUE(dialogs->sawText(alterado)) << dialogs->texts().join('|').toStdString();
    }
}

TEST_F(NFCupomCorrecoes, AFailedDeletionUndoesTheConsignedPiecesToo)
{
    cupomDeTresItens();
    exec("create exception E_TESTE_ITEM 'item recusado'");
    // Refuses the delete of the item itself, at a point where the consigned pieces may already
    // have been given back; that step has to be undone with it.
    exec("create trigger T_TESTE_ITEM for CUPOMITEM active before delete position 0 as begin exception E_TESTE_ITEM; end");
    TfNFCupom& f = edita();
    ASSERT_TRUE(DMClient->cdsCupomItemRel->Locate("ID", 2));
    RunHandler([&] { f.GridItensKeyDown(Qt::Key_Delete); });
    EXPECT_EQ(count("CUPOMITEM where IDCUPOM = 100"), 3);
    EXPECT_EQ(count("VENDEDORCONSIG_ITEM_CUPOM"), 2);
    // Both consignment items still have 3 pieces settled and status A, as before the attempt.
    EXPECT_EQ(linhas("select ID, cast(QTD_ACERTADO as integer), STATUS from VENDEDORCONSIGNADO_ITEM order by ID"),
              QStringList({"2|3|A", "3|3|A"}));
    EXPECT_FALSE(TTransacao::Ativa(DMServer->Conexao()));
}

TEST_F(NFCupomCorrecoes, DeletionIsRefusedOnAClosedReceiptAndWhenDeclined)
{
    cupomDeTresItens();
    TfNFCupom& f = edita();
    // Queues the answer "No" for the confirmation that the deletion asks for.
    dialogs->answers.push_back(int(ModalResult::No));
    RunHandler([&] { f.GridItensKeyDown(Qt::Key_Delete); });
    EXPECT_EQ(count("CUPOMITEM where IDCUPOM = 100"), 3);
    // Changed in the loaded row alone, which is enough here: the form must refuse by what it
    // shows, before it asks or writes anything.
    cupom().FieldByName("VALIDADO").SetAsString("S");
    dialogs->clear();
    RunHandler([&] { f.GridItensKeyDown(Qt::Key_Delete); });
    EXPECT_TRUE(dialogs->sawText("Atenção...\rCupom válidado, não pode ser alterado."));
    EXPECT_EQ(count("CUPOMITEM where IDCUPOM = 100"), 3);
}

TEST_F(NFCupomCorrecoes, TheAdjustmentsRewriteTheShownReceiptsItemsEvenWhenClosed)
{
    // Closed, but with situation "E", for which the adjustments are allowed.
    cupomDeTresItens("S", "E");
    // A second receipt with the same old codes serves as a control: an update without the
    // receipt's number in its condition would change it too.
    cupomRow(101);
    exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, NCM) values (1, 101, 1, 1, '5.102', 1, "
         "10, '11111111')");
    exec("update PRODUTO_NCM_SH set NCM_SH = '1234.56.78' where ID = 900");
    exec("update or insert into CFOP (ID, DESCRICAO, DESCRICAOLONGA, TIPO, OPERACAO) values ('5.405', 'VENDA ST', 'VENDA ST', 'D', "
         "'S') matching (ID)");
    exec("update CUPOMFISCAL set ID_CFOP = '5.405' where IDCUPOM = 100");
    // Product 2 gets another CST, so the result shows that the code is taken from each item's own
    // product and not once for the whole receipt.
    exec("update PRODUTO set CST = '0500' where ID = 2");
    exec(korva::test::EstoqueDepoisDosDocumentos());
    TfNFCupom& f = abre("C");
    ASSERT_TRUE(lista().Locate("IDCUPOM", 100));
    // Opened for viewing, not for editing: the receipt is closed, and the adjustments must work
    // from there.
    f.ac_visualizar->trigger();
    QApplication::processEvents();
    ASSERT_EQ(cupom().FieldByName("IDCUPOM").AsInteger(), 100);
    // Three sources are involved: the CFOP comes from the receipt's header, the NCM from the
    // product's classification with its dots removed, and the CST from the product.
    RunHandler([&] { f.AjustarCFOPdoitens1Click(); });
    RunHandler([&] { f.AjustarNCMdosItens1Click(); });
    RunHandler([&] { f.AjustarCSTdosItens1Click(); });
    EXPECT_TRUE(dialogs->sawText("CFOP reajustados com sucesso!")) << mensagens().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("NCM reajustados com sucesso!"));
    EXPECT_TRUE(dialogs->sawText("CST reajustados com sucesso!"));
    EXPECT_EQ(linhas("select ID, ID_CFOP, NCM, CST from CUPOMITEM where IDCUPOM = 100 order by ID"),
              QStringList({"1|5.405|12345678|0102", "2|5.405|12345678|0500", "3|5.405|12345678|0102"}));
    EXPECT_EQ(linhas("select ID_CFOP, NCM from CUPOMITEM where IDCUPOM = 101"), QStringList({"5.102|11111111"}));
    // The items are rewritten without the receipt being reopened on the way.
    EXPECT_EQ(value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 100").toString().trimmed(), "S");
}

// An item that cannot be rewritten undoes the adjustment of every item, with one message and no
// word of success.
TEST_F(NFCupomCorrecoes, AnAdjustmentThatFailsAtOneItemChangesNoItem)
{
    cupomDeTresItens("S", "E");
    exec("update or insert into CFOP (ID, DESCRICAO, DESCRICAOLONGA, TIPO, OPERACAO) values ('5.405', 'VENDA ST', 'VENDA ST', 'D', "
         "'S') matching (ID)");
    exec("update CUPOMFISCAL set ID_CFOP = '5.405' where IDCUPOM = 100");
    exec(korva::test::EstoqueDepoisDosDocumentos());
    exec("create exception E_ITEM_RECUSADO 'item recusado'");
    // Refuses item 2 alone. Item 1 can be rewritten before it, so it shows whether the work
    // already done is taken back.
    exec("create trigger TR_ITEM_RECUSADO for CUPOMITEM before update as begin "
         "if (new.ID = 2) then exception E_ITEM_RECUSADO; end");
    const QStringList antes = linhas("select ID, ID_CFOP from CUPOMITEM where IDCUPOM = 100 order by ID");
    TfNFCupom& f = abre("C");
    ASSERT_TRUE(lista().Locate("IDCUPOM", 100));
    f.ac_visualizar->trigger();
    QApplication::processEvents();
    dialogs->clear();
    // The adjustment asks first and then runs through the items; its messages are counted from the
    // clear just above.
    RunHandler([&] { f.AjustarCFOPdoitens1Click(); });
    EXPECT_EQ(linhas("select ID, ID_CFOP from CUPOMITEM where IDCUPOM = 100 order by ID"), antes);
    EXPECT_FALSE(dialogs->sawText("CFOP reajustados com sucesso!")) << mensagens().join('|').toStdString();
    // The question, then the one error.
    EXPECT_EQ(dialogs->avisos().size(), 2) << mensagens().join('|').toStdString();
    EXPECT_TRUE(dialogs->sawText("Auxiliar Reajustar CFOP"));
}

TEST_F(NFCupomCorrecoes, TheAdjustmentsRefuseAReceiptSentToTheTaxAuthority)
{
    // The three situations in which the receipt counts as sent; the closed receipt of the test
    // before had "E" and was accepted.
    for (const char* situacao : {"A", "C", "N"}) {
        SCOPED_TRACE(situacao);
        exec("delete from VENDEDORCONSIG_ITEM_CUPOM");
        exec("delete from VENDEDORCONSIGNADO_ITEM");
        exec("delete from VENDEDORCONSIGNADO");
        exec("delete from CUPOMITEM");
        exec("delete from CUPOMFISCAL");
        cupomDeTresItens("S", situacao);
        exec("update CUPOMFISCAL set ID_CFOP = '5.405' where IDCUPOM = 100");
        exec(korva::test::EstoqueDepoisDosDocumentos());
        TfNFCupom& f = abre("C");
        ASSERT_TRUE(lista().Locate("IDCUPOM", 100));
        f.ac_visualizar->trigger();
        dialogs->clear();
        RunHandler([&] { f.AjustarCFOPdoitens1Click(); });
        RunHandler([&] { f.AjustarNCMdosItens1Click(); });
        RunHandler([&] { f.AjustarCSTdosItens1Click(); });
        // One refusal for each of the three adjustments.
        EXPECT_EQ(dialogs->texts().filter("Cupom ja foi enviado a Sefaz, não pode ser alterado!").size(), 3)
            << mensagens().join('|').toStdString();
        // The refusal comes before the question, so the operator is not asked to confirm something
        // that cannot be done.
        EXPECT_FALSE(dialogs->sawText("Deseja ajustar"));
        EXPECT_EQ(count("CUPOMITEM where ID_CFOP = '5.405' or NCM <> '11111111'"), 0);
    }
}

// An item that came from the salesperson's consignment, written again with another quantity:
// the pieces settled on the consignment follow it (fewer go back to the salesperson, more are
// taken from what the salesperson still holds, more than that is refused and nothing changes).
TEST_F(NFCupomCorrecoes, RewritingAConsignedItemSettlesTheNewQuantity)
{
    // The item starts with 3 of the 5 consigned pieces. A quantity of 2 gives one back; 5 takes
    // the remaining two, and with nothing left the status turns to "V"; 6 exceeds what was
    // consigned, so item, settlement and link all stay at 3; 3 again must change nothing.
    struct Caso {
        const char* quantidade;
        int itemGuardado, acertado, vinculo;
        const char* status;
        bool recusado;
    } casos[] = {
        {"2", 2, 2, 2, "C", false},
        {"5", 5, 5, 5, "V", false},
        {"6", 3, 3, 3, "C", true},
        {"3", 3, 3, 3, "C", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quantidade);
        // The form of the previous pass is destroyed before its receipt is deleted from under it.
        form.reset();
        for (const char* t : {"CUPOMITEM_DIFAL", "VENDEDORCONSIG_ITEM_CUPOM", "VENDEDORCONSIGNADO_ITEM", "VENDEDORCONSIGNADO",
                              "CUPOMITEM", "CUPOMFISCAL"})
            exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        cupomRow(100);
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, PRECOCUSTO, VALORDESCONTO, "
             "VALORACRESCIMO, VALORTOTAL, NCM, CST) values (1, 100, 1, 1, '5.102', 3, 50, 30, 0, 0, 150, '11111111', '0000')");
        // Five pieces consigned to the receipt's salesperson, three of them sold by this receipt.
        exec("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, DATA_SAIDA, FECHADO) values (50, 7, 1, 1, ?, 'S')",
             {kHoje.addDays(-3)});
        exec("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
             "QTD_ACERTADO, PRECO, PRECOCUSTO) values (1, 50, 1, 'C', 5, 0, 3, 50, 30)");
        exec("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
             "QUANTIDADE) values (50, 1, 100, 1, 3)");
        TfNFCupom& f = edita();
        ASSERT_TRUE(DMClient->cdsCupomItemRel->Locate("ID", 1));
        RunHandler([&] { f.AlterarItem1Click(); });
        // Cleared after the item is loaded, so the message sought below can come only from the new
        // quantity.
        dialogs->clear();
        digita(f, f.editItemQuantidade, c.quantidade, &TfNFCupom::editItemQuantidadeExit);
        grava(f);
        EXPECT_EQ(itemValor("QUANTIDADE"), Money(c.itemGuardado)) << mensagens().join('|').toStdString();
        EXPECT_EQ(linhas("select cast(QTD_ACERTADO as integer), STATUS from VENDEDORCONSIGNADO_ITEM"),
                  QStringList{QStringLiteral("%1|%2").arg(c.acertado).arg(QString::fromLatin1(c.status))});
        // The quantities are summed per item because the added pieces may be linked in a further
        // row and not in the existing one.
        EXPECT_EQ(linhas("select ID_CUPOM_ITEM, cast(sum(QUANTIDADE) as integer) from VENDEDORCONSIG_ITEM_CUPOM group by ID_CUPOM_ITEM"),
                  QStringList{QStringLiteral("1|%1").arg(c.vinculo)});
        // Compared with the expected flag in both directions: the refusal must appear for 6 and
        // must not appear for the others.
        EXPECT_EQ(dialogs->sawText("Atenção...\rA quantidade digitada é maior que o Consignado."), c.recusado)
            << mensagens().join('|').toStdString();
        EXPECT_FALSE(TTransacao::Ativa(DMServer->Conexao()));
    }
}

// The receipt's A4 print gives each item what the item is worth, as the items grid and the
// thermal receipt do: 3 x 10,00 - 1,50 + 2,10 = 30,60 (a discount and a surcharge), and a total
// typed as 100,00 over 3 x 40,00 (a discount of 20,00, its rate 16,67 %).
TEST_F(NFCupomCorrecoes, ThePrintedItemIsWorthWhatTheItemIs)
{
    cupomRow(100);
    exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
         "VALORDESCONTO, TAXAACRESCIMO, VALORACRESCIMO, VALORTOTAL) values (1, 100, 1, 1, '5.102', 3, 10, 5, 5, 1.50, 7, 2.10, 30.60)");
    exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
         "VALORDESCONTO, TAXAACRESCIMO, VALORACRESCIMO, VALORTOTAL) values (2, 100, 1, 2, '5.102', 3, 40, 5, 16.67, 20, 0, 0, 100)");
    // The report runs on a dataset of its own, apart from the one behind the items grid; the test
    // puts the two side by side.
    ASSERT_TRUE(RelClient().SelecionaRelCupomItem(kHoje, kHoje, SqlFragment(" and C.IDCUPOM = ?", {100})));
    TClientDataSet& r = *RelClient().cdsRelCupomItem;
    ASSERT_EQ(r.RecordCount(), 2);
    ASSERT_TRUE(DMClient->SelecionaCupomItem(100));
    TClientDataSet& tela = *DMClient->cdsCupomItemRel;
    const char* esperado[] = {"30.60", "100.00"};
    int i = 0;
    // The two datasets are walked in step and the loop ends with the report's, so both must list
    // the items in the same order.
    for (r.First(), tela.First(); !r.Eof(); r.Next(), tela.Next(), ++i) {
        SCOPED_TRACE(i);
        // The second item shows why the stored amounts must be used: 16.67 % of 120 is 20.004, so
        // a value worked from the rate would miss the 100.00.
        EXPECT_EQ(r.FieldByName("xSubTotal").AsMoney(), m(esperado[i]));
        EXPECT_EQ(tela.FieldByName("xSubTotal").AsMoney(), m(esperado[i]));
        // The printed unit price has the discount and surcharge in it, 30.60 / 3 = 10.20 for the
        // first item, so that it agrees with the line beside it.
        EXPECT_EQ(r.FieldByName("xPrecoMascara").AsMoney(), m(esperado[i]).div(Money(3)));
    }
}

TEST_F(NFCupomCorrecoes, TheReopenMarkWritesOnlyAClosedReceipt)
{
    cupomDeTresItens();
    TfNFCupom& f = edita();
    f.ac_cancelar->trigger();
    const QString antes = linhas("select VALIDADO, EXPEDICAO, DT_INICIO_EXP, HR_FIM_EXP from CUPOMFISCAL").join(';');
    // On an open receipt there is nothing to reopen: the call answers false and the four columns
    // keep their values.
    EXPECT_FALSE(f.MarcarCupomReaberto());
    EXPECT_EQ(linhas("select VALIDADO, EXPEDICAO, DT_INICIO_EXP, HR_FIM_EXP from CUPOMFISCAL").join(';'), antes);
    exec("update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = 100");
    // The row was closed by SQL, so it is loaded again before the form is asked to mark it.
    DMClient->SelecionaCupomID(100);
    EXPECT_TRUE(f.MarcarCupomReaberto());
    // Besides setting VALIDADO back to "N", the mark leaves the other three columns as listed
    // here.
    EXPECT_EQ(linhas("select VALIDADO, EXPEDICAO, DT_INICIO_EXP, HR_FIM_EXP from CUPOMFISCAL"),
              QStringList({"N|S|2026-05-12|10:20:30.000"}));
}

// ---------------------------------------------------------------- views and references

// An item with a discount and a surcharge: the items grid's sub-total counts both, as the
// item's stored total and the receipt's totals do (4 x 10.00 - 2.00 + 1.00).
TEST_F(NFCupomCorrecoes, TheItemsGridSubTotalCountsTheDiscountAndTheSurcharge)
{
    cupomDeTresItens();
    ASSERT_TRUE(DMClient->SelecionaCupomItem(100, DMClient->UsarDescr_Longa_Cupom));
    TClientDataSet& itens = *DMClient->cdsCupomItemRel;
    // Ensures that the loop below has rows to check; over an empty dataset it would pass in
    // silence.
    ASSERT_EQ(itens.RecordCount(), 3);
    for (itens.First(); !itens.Eof(); itens.Next())
        EXPECT_EQ(itens.FieldByName("xSubTotal").AsMoney(), Money(39)) << itens.FieldByName("ID").AsInteger();
}

TEST_F(NFCupomCorrecoes, TheItemsViewShowsTheStoredReceiptWhateverTheFormHolds)
{
    cupomDeTresItens();
    // The discount of 7 and the rate of 5 do not agree with each other, nor with the items, so the
    // labels tell which stored value each of them uses.
    exec("update CUPOMFISCAL set DESCONTO = 7, TAXADESCONTO = 5, TROCO = 3.5 where IDCUPOM = 100");
    // Rates that contradict the item's stored amounts: a sub-total worked from them would not give
    // 39 for this item.
    exec("update CUPOMITEM set TAXAACRESCIMO = 10, TAXADESCONTO = 5 where IDCUPOM = 100 and ID = 1");
    exec("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, DATA, VALOR) values (1, 100, 1, 1, '2026-05-12', 40)");
    cupomRow(101);
    // Receipt 101 gets quite different values, so anything read from the form's receipt by mistake
    // stands out.
    exec("update CUPOMFISCAL set DESCONTO = 99, TROCO = 88 where IDCUPOM = 101");
    TfNFCupom& f = abre("C");
    ASSERT_TRUE(lista().Locate("IDCUPOM", 101));
    f.ac_alterar->trigger();
    // An edit not yet saved, which the view must neither show nor discard.
    cupom().FieldByName("DESCONTO").SetAsMoney(Money(55));
    TfVisualizaItensCupom v;
    v.pID_Cupom = 100;
    v.CarregaItens();
    EXPECT_EQ(v.windowTitle(), "Itens do Cupom de Venda");
    EXPECT_EQ(v.lblQuantidade->text(), "  Total quantidade peças : 12,0");
    // 4 x 10 - 2,00 + 1,00 three times: each item as it is worth (its stored discount and
    // surcharge both count), whatever rates it carries.
    EXPECT_EQ(v.lblSubTotal->text(), "R$ 117,00");
    EXPECT_EQ(v.lblDescAcrescDescricao->text(), "Desconto : 5,00%");
    EXPECT_EQ(v.lblDescontoAcrescimo->text(), "R$ 7,00");
    // 117.00 less the receipt's own discount of 7.00.
    EXPECT_EQ(v.lblValorTotal->text(), "R$ 110,00");
    EXPECT_EQ(v.lblTroco->text(), "R$ 3,50");
    EXPECT_EQ(DMClient->cdsCupomPagamento->RecordCount(), 1);
    // The form is still on 101 with its unsaved 55: the view loaded receipt 100 without moving or
    // refreshing the form's row.
    EXPECT_EQ(cupom().FieldByName("IDCUPOM").AsInteger(), 101);
    EXPECT_EQ(cupom().FieldByName("DESCONTO").AsMoney(), Money(55));
    // 300 x 3,33 less 10,00 is 989,00, though its rate (1,00 %) would give 989,01.
    cupomRow(102);
    exec("update CUPOMFISCAL set TOTALBRUTO = 999, TOTALLIQUIDO = 989, DESCONTO_NO_ITEM = 10 where IDCUPOM = 102");
    exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
         "VALORDESCONTO, VALORACRESCIMO, VALORTOTAL) values (1, 102, 1, 1, '5.102', 300, 3.33, 1, 1, 10, 0, 989)");
    // The same view is used for another receipt, so values of the earlier one must not remain. The
    // discount lies in the item here, and is not taken off the total a second time.
    v.pID_Cupom = 102;
    v.CarregaItens();
    EXPECT_EQ(v.lblSubTotal->text(), "R$ 989,00");
    EXPECT_EQ(v.lblValorTotal->text(), "R$ 989,00");
    // A receipt without items: nothing to count, no payment lines.
    v.pID_Cupom = 555;
    v.CarregaItens();
    EXPECT_EQ(v.lblSubTotal->text(), "R$ 0,00");
    EXPECT_EQ(DMClient->cdsCupomPagamento->RecordCount(), 0);
    f.ac_cancelar->trigger();
}

TEST_F(NFCupomCorrecoes, TheLookupFindsBothModesAndAReceiptIsReferencedOnce)
{
    // Receipts 100 and 101 belong to company 1, one in each mode and far apart in date; both are
    // to be found. Receipt 102 would match the same search but belongs to company 2.
    cupomRow(100, "C", "N", "E", kHoje, 300, 1, "N", "00000123");
    cupomRow(101, "T", "S", "E", kHoje.addDays(-300), 300, 1, "N", "00000124");
    cupomRow(102, "C", "N", "E", kHoje, 300, 2, "N", "00000125");  // another company
    // Gives all three keys the same beginning, so the search by prefix could find any of them and
    // the company is what leaves 102 out.
    exec("update CUPOMFISCAL set CHAVE_ACESSO = '3526' || IDCUPOM");
    {
        TfConsCupomFiscal c;
        c.cboxTipoConsulta->setCurrentIndex(tcInicie);
        c.edtPesquisa->setText("3526");
        c.bbLocalizarClick();
        EXPECT_EQ(ids(), QList<int>({100, 101}));
        // Switches the search to the receipt number, which is stored with leading zeros: an exact
        // search for "123" finds nothing, the full eight digits find one.
        c.cbxCampos->setCurrentIndex(1);
        c.cboxTipoConsulta->setCurrentIndex(tcIgual);
        c.edtPesquisa->setText("123");
        c.bbLocalizarClick();
        EXPECT_TRUE(ids().isEmpty());
        c.edtPesquisa->setText("00000124");
        c.bbLocalizarClick();
        EXPECT_EQ(ids(), QList<int>({101}));
        // Enter in the text checks the choices only; the button searches.
        c.edtPesquisa->setText("00000123");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // A real key event goes to the edit. The earlier result, 101, must still be there, though
        // the text already names another receipt.
        QApplication::sendEvent(c.edtPesquisa, &enter);
        EXPECT_EQ(ids(), QList<int>({101}));
    }
    TfNFCupom& f = abre("C");
    ASSERT_TRUE(lista().Locate("IDCUPOM", 100));
    f.ac_alterar->trigger();
    QApplication::processEvents();
    // Captured by reference in the hook, so changing it later makes the lookup choose another
    // receipt.
    int escolhido = 101;
    dialogs->onShowModal = [&](QDialog* d) {
        auto* c = qobject_cast<TfConsCupomFiscal*>(d);
        if (!c) return 1;
        c->cbxCampos->setCurrentIndex(1);
        c->cboxTipoConsulta->setCurrentIndex(tcIgual);
        // Turns the receipt's id into its number: 101 is padded to 00000101 and its end replaced
        // to give 00000124, and 100 becomes 00000123 in the same way.
        c->edtPesquisa->setText(QString::number(escolhido).rightJustified(8, '0').replace("0101", "0124").replace("0100", "0123"));
        c->bbLocalizarClick();
        // Confirms only when exactly one receipt was found, so a failed search counts as a
        // cancelled lookup and not as a choice.
        c->Confirmou = DMClient->cdsCupomRel->RecordCount() == 1;
        return 1;
    };
    RunHandler([&] { f.BitBtn1Click(); });
    EXPECT_EQ(count("CUPOMFISCAL_REFERENCIADO where ID_CUPOM = 100 and ID_CUPOM_REF = 101"), 1) << mensagens().join('|').toStdString();
    // Choosing the same receipt again must not add a second reference.
    RunHandler([&] { f.BitBtn1Click(); });
    EXPECT_EQ(count("CUPOMFISCAL_REFERENCIADO"), 1);
    escolhido = 100;
    dialogs->clear();
    // The lookup now returns receipt 100, the one being edited, which may not refer to itself.
    RunHandler([&] { f.BitBtn1Click(); });
    EXPECT_TRUE(dialogs->sawText("não pode referenciar a si mesmo")) << mensagens().join('|').toStdString();
    EXPECT_EQ(count("CUPOMFISCAL_REFERENCIADO"), 1);
    // Removing it.
    ASSERT_TRUE(DMClient2->SelecionaCupomFiscaisRefPorID(100, 1));
    // Removes the reference that is current in its dataset, loaded just above.
    RunHandler([&] { f.BitBtn2Click(); });
    EXPECT_TRUE(dialogs->sawText("Cupom fiscal excluido com sucesso!"));
    EXPECT_EQ(count("CUPOMFISCAL_REFERENCIADO"), 0);
    dialogs->clear();
    // With the last reference gone, a second removal gives a message and does not attempt a
    // delete.
    RunHandler([&] { f.BitBtn2Click(); });
    EXPECT_TRUE(dialogs->sawText("Nenhum registro a ser excluído!"));
    f.ac_cancelar->trigger();
}

}  // namespace
