// The item-entry dialog on the quote items of a new database: numbering from the quote's own
// items, the three ways of finding the product at its sale price, the rates of the
// discount/surcharge choices, saving, and leaving without a row.
#include "tests/sales/VendasFormsFixture.h"
#include "tests/support/DocumentosDeTeste.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "platform/ClientDataSet.h"
#include "sales/uNFCupomTotais.h"
#include "sales/uOrcamento_Item.h"
#include "shell/base/DBControls.h"

namespace teste_form_base_item {

// Exercises the item dialog over quote 500, which starts with two items, and checks what reaches
// ORCAMENTO_ITEM. Showing the dialog already puts a new item into the quote's item dataset, so
// each test either fills and saves that row or leaves it unsaved. A product is found through
// IdProdutoEnter or CodigoBarraEnter, which bring price and description. QuantidadeEnter and
// AplicaDescontoAcrescimo then work on that price, and ac_salvarExecute checks the boxes and
// stores the row. The rate cases run the same path from a table of values.
class FormBaseItem : public VendasFormsTest {
protected:
    void SetUp() override
    {
        VendasFormsTest::SetUp();
        if (IsSkipped()) return;
        produto(1, "7890001", "20", "30");
        produto(2, "7890002", "35", "50");
        // Product 2 was created with a sale price of 50 and gets 55 in its stock row, so a test
        // can tell which of the two prices the dialog takes.
        db->Exec({"UPDATE PRODUTOESTOQUE SET ESTOQUE = 7, PRVENDA = 55 WHERE ID_PRODUTO = 2 AND ID_EMPRESA = 1",
                  "UPDATE PRODUTO SET CST = '0102', TAXA_IPI = 5 WHERE ID = 2",
                  "INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
                  "ID_ECF, DATA, HORA) VALUES (500, 1, 1, 900, 900, 1, '5.102', 1, 1, '2026-05-12', '10:00:00')",
                  "INSERT INTO ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) VALUES (1, 500, 1, 1, 30)",
                  "INSERT INTO ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) VALUES (2, 500, 1, 1, 30)"});
        // A receipt of the same number with more items: it must not number the quote's.
        cupom(500);
        // With seven receipt items numbered under 500, counting in the wrong table would give 8 to
        // the next quote item, whereas the quote's own two give 3.
        for (int i = 1; i <= 7; ++i) item(500, i, 1, "1", "30");
        // Product 2 starts at the stock of 7 set above: nothing moved it.
        db->Exec(korva::test::EstoqueDepoisDosDocumentos());
    }
    std::unique_ptr<TfOrcamento_Item> dialogo()
    {
        auto d = std::make_unique<TfOrcamento_Item>();
        // The document number and the column names are set before show, because showing the dialog
        // already numbers the new item from them.
        d->NumeroItem = 500;
        d->NomeCampoNumero = "ID_ORCAMENTO";
        d->NomeCampoPCusto = "PRECOCUSTO";
        d->NomeCampoQtd = "QUANTIDADE";
        d->show();
        return d;
    }
    int itensOrcamento() { return inteiro("select count(*) from ORCAMENTO_ITEM where ID_ORCAMENTO = 500"); }
};

TEST_F(FormBaseItem, ANewItemIsNumberedFromTheQuotesOwnItemsAndSavedAtTheSalePrice)
{
    auto d = dialogo();
    EXPECT_EQ(d->dsPrinc()->FieldByName("ID").AsInteger(), 3);
    d->DBEditID_Produto->setText("1");
    d->IdProdutoEnter();
    EXPECT_EQ(d->labelDescricaoProduto->text(), "PRODUTO 1");
    EXPECT_EQ(d->EdtCodigoBarra->text(), "7890001");
    EXPECT_EQ(d->editTotalItem->text(), "30,00");
    EXPECT_TRUE(d->sCST.isEmpty());  // the identifier way fills no tax field
    d->DBEditQuantidade->setText("2");
    // Recalculates the total from quantity and price: 2 x 30 = 60.
    d->QuantidadeEnter();
    EXPECT_EQ(d->editTotalItem->text(), "60,00");
    ASSERT_TRUE(d->ac_salvarExecute());
    EXPECT_EQ(itensOrcamento(), 3);
    // The price is stored per unit, 30 and not the 60 of the total, next to the unit cost of 20
    // from the product.
    EXPECT_EQ(ProdutosTest::texto("select ID_PRODUTO || '|' || QUANTIDADE || '|' || PRECO || '|' || PRECOCUSTO "
                                  "from ORCAMENTO_ITEM where ID = 3 and ID_ORCAMENTO = 500"),
              "1|2|30.00|20.00");
}

TEST_F(FormBaseItem, TheBarCodeWayTakesTheSalePriceAndTheTaxFields)
{
    auto d = dialogo();
    d->EdtCodigoBarra->setText("7890002");
    d->CodigoBarraEnter();
    EXPECT_EQ(d->labelDescricaoProduto->text(), "Produto: PRODUTO 2  | Estoque: 7");
    EXPECT_EQ(d->DBEditID_Produto->text(), "2");
    // 55 is the price in the stock row, not the 50 the product was created with.
    EXPECT_EQ(d->editTotalItem->text(), "55,00");
    EXPECT_EQ(d->sCST.trimmed(), "0102");
    EXPECT_EQ(d->dAliqIPI, 5.0);
    EXPECT_EQ(d->dAliqICMS, 18.0);
    ASSERT_TRUE(d->ac_salvarExecute());
    EXPECT_EQ(dinheiroDe("select PRECO from ORCAMENTO_ITEM where ID = 3 and ID_ORCAMENTO = 500"), M("55"));
}

// One case: the choice and the value typed, whether it is accepted, and the outcome. desconto and
// acrescimo are percentages even when the value typed is money; total is the text of the total
// box; mensagem is compared only for a refusal.
struct CasoTaxa {
    const char* nome;
    int operacao;
    const char* valor;
    const char* quantidade;
    bool aceito;
    const char* desconto;
    const char* acrescimo;
    const char* total;
    const char* mensagem;
};
class TaxaDoItem : public FormBaseItem, public ::testing::WithParamInterface<CasoTaxa> {};

TEST_P(TaxaDoItem, FollowsTheChoiceOfTheDialog)
{
    const CasoTaxa& c = GetParam();
    auto d = dialogo();
    // The quantity also picks the product: "3" means product 2, priced at 50 for these cases, and
    // "1" means product 1 at 30.
    d->EdtCodigoBarra->setText(c.quantidade[0] == '3' ? "7890002" : "7890001");
    d->CodigoBarraEnter();
    if (c.quantidade[0] == '3') {
        db->Exec("UPDATE PRODUTOESTOQUE SET PRVENDA = 50 WHERE ID_PRODUTO = 2");
        // The lookup has already read 55, so the box is overwritten too; changing the table alone
        // would not reach the open dialog.
        d->DBEditPreco->setText("50,00");
    }
    d->DBEditQuantidade->setText(QString::fromLatin1(c.quantidade));
    d->QuantidadeEnter();
    // Drops what the lookup may have shown, so a refusal text has to come from the call below.
    dialogs->clear();
    EXPECT_EQ(d->AplicaDescontoAcrescimo(c.operacao, M(c.valor)), c.aceito);
    EXPECT_EQ(d->vDesconto, M(c.desconto));
    EXPECT_EQ(d->vAcrescimo, M(c.acrescimo));
    EXPECT_EQ(d->editTotalItem->text(), QString::fromLatin1(c.total));
    if (!c.aceito) EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem));
}

// Worked values: 99% of 30 is 29.70, leaving 0,30. 20 off 30 is 66.666%, cut to 66.66, with the
// total still shown as 10,00. 10 off a price of 50 is 20%, so 3 x 50 = 150 becomes 120,00. Money
// is measured against the unit price, so 60 is refused although it is below 150, and 30 is refused
// against a price of 30. A surcharge of 3 on 30 is 10%, giving 33,00.
INSTANTIATE_TEST_SUITE_P(
    Casos, TaxaDoItem,
    ::testing::Values(
        CasoTaxa{"Percentual99", opDescontoPercentual, "99", "1", true, "99", "0", "0,30", ""},
        CasoTaxa{"Percentual9901", opDescontoPercentual, "99.01", "1", false, "0", "0", "30,00",
                 "Desconto não pode ser superior a 99%."},
        CasoTaxa{"DinheiroCortado", opDescontoDinheiro, "20", "1", true, "66.66", "0", "10,00", ""},
        CasoTaxa{"DinheiroPorUnidade", opDescontoDinheiro, "10", "3", true, "20", "0", "120,00", ""},
        CasoTaxa{"DinheiroIgualAoPreco", opDescontoDinheiro, "30", "1", false, "0", "0", "30,00",
                 "Desconto não pode ser superior ou igual ao valor do Sub-Total."},
        CasoTaxa{"DinheiroAcimaDoPrecoMesmoAbaixoDoTotal", opDescontoDinheiro, "60", "3", false, "0", "0", "150,00",
                 "Desconto não pode ser superior ou igual ao valor do Sub-Total."},
        CasoTaxa{"AcrescimoEmDinheiro", opAcrescimoDinheiro, "3", "1", true, "0", "10", "33,00", ""},
        CasoTaxa{"Zerado", opAcrescimoPercentual, "0", "1", false, "0", "0", "30,00",
                 "Valor zerado ou negativo. Operação não realizada."}),
    [](const auto& info) { return std::string(info.param.nome); });

// The identifier typed over after the product was found, and saved without Enter: the item is
// not stored as that other product at the first one's price and cost.
TEST_F(FormBaseItem, AProductIdTypedOverAfterTheLookupIsNotSavedAtTheFirstProductsPrice)
{
    auto d = dialogo();
    d->DBEditID_Produto->setText("1");
    d->IdProdutoEnter();
    ASSERT_EQ(d->editTotalItem->text(), "30,00");
    d->DBEditID_Produto->setText("2");
    // The result is not checked, since the rule is about the table: no row of product 2 may carry
    // a price other than 55.
    d->ac_salvarExecute();
    EXPECT_EQ(ProdutosTest::texto("select count(*) from ORCAMENTO_ITEM where ID_ORCAMENTO = 500 and ID_PRODUTO = 2 and PRECO <> 55"),
              "0");
    // Once found with Enter it is saved at its own price and cost.
    d->IdProdutoEnter();
    EXPECT_EQ(d->editTotalItem->text(), "55,00");
    // On a failure the dialog texts are printed, as they tell which check refused the save.
    ASSERT_TRUE(d->ac_salvarExecute()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(ProdutosTest::texto("select ID_PRODUTO || '|' || PRECO || '|' || PRECOCUSTO from ORCAMENTO_ITEM where ID = 3 and "
                                  "ID_ORCAMENTO = 500"),
              "2|55.00|35.00");
}

TEST_F(FormBaseItem, EscRightAfterOpeningLeavesNoRow)
{
    // Loads the two stored items first, so a row added by the dialog and not taken back would show
    // as a third record or as a pending change.
    ASSERT_TRUE(DMClient2->Seleciona(*DMClient2->cdsOrcamento_Item, "select * from ORCAMENTO_ITEM where ID_ORCAMENTO = ?", {500},
                                     "Itens"));
    {
        auto d = dialogo();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(d.get(), &esc);
        EXPECT_FALSE(d->isVisible());
    }
    // The dataset outlives the dialog, so it must not be left in insert state for the next user.
    EXPECT_EQ(DMClient2->cdsOrcamento_Item->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(DMClient2->cdsOrcamento_Item->RecordCount(), 2);
    EXPECT_FALSE(DMClient2->cdsOrcamento_Item->HasChanges());
    EXPECT_EQ(itensOrcamento(), 2);
}

TEST_F(FormBaseItem, SavingChecksTheBoxesAndTheBarCodeTakesOnlyLettersAndDigits)
{
    auto d = dialogo();
    EXPECT_FALSE(d->ac_salvarExecute());
    EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar o ID do Produto.");
    d->DBEditID_Produto->setText("1");
    // The identifier was typed without Enter, so no lookup filled the bar code, and the next check
    // in line stops the save.
    EXPECT_FALSE(d->ac_salvarExecute());
    EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar o Código de Barra.");

    d->EdtCodigoBarra->clear();
    d->EdtCodigoBarra->setFocus();
    for (const char* tecla : {"7", "-", "A"}) {
        const QString t = QString::fromLatin1(tecla);
        // Real key events are sent because the filter works on typing; setText would put the "-"
        // into the box without passing it.
        QKeyEvent k(QEvent::KeyPress, t == "-" ? Qt::Key_Minus : (t == "A" ? Qt::Key_A : Qt::Key_7), Qt::NoModifier, t);
        QCoreApplication::sendEvent(d->EdtCodigoBarra, &k);
    }
    EXPECT_EQ(d->EdtCodigoBarra->text(), "7A");
    EXPECT_EQ(itensOrcamento(), 2);
}

}  // namespace teste_form_base_item
