// The receipt's arithmetic above its items on receipts written into a new database: the
// subtotal, the discount or surcharge on the whole receipt, the recalculation through the
// tax model with the regimes' codes, the tax burden and the list totals.
#include "tests/sales/VendasFormsFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ClientDataSet.h"
#include "formparts/UDescontoAcrescimo.h"
#include "sales/taxes/UClsCalcNF.h"
#include "sales/uNFCupomTotais.h"
#include "tests/support/DocumentosDeTeste.h"

namespace teste_cupom_totais {

// Shared base of the receipt tests. They write a receipt with its items, open it in the data
// module, run TNFCupomTotais and then read the stored columns back by SQL, so a value held only in
// the object or its labels does not satisfy them.
class CupomTotais : public VendasFormsTest {
protected:
    void SetUp() override
    {
        VendasFormsTest::SetUp();
        // A skip raised in the base SetUp only returns from that method, so it has to be tested
        // here before products are written.
        if (IsSkipped()) return;
        produto(1, "7890001", "6", "10");
        produto(2, "7890002", "20", "30");
    }
    // The column name is pasted into the SQL text, so pass only literal column names. The same
    // holds for texto below.
    Money coluna(int cupom, const char* nome)
    {
        return dinheiroDe(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = %2").arg(QString::fromLatin1(nome)).arg(cupom));
    }
    QString texto(int cupom, const char* nome)
    {
        // The qualification is needed: this method hides the base's texto, which takes a whole SQL
        // statement.
        return ProdutosTest::texto(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = %2").arg(QString::fromLatin1(nome)).arg(cupom));
    }
};

// ---------------------------------------------------------------------- subtotal

struct LinhaItem { const char* qtd; const char* preco; const char* desconto; const char* acrescimo; const char* total; };
// Amounts are decimal strings, turned into Money by M() or pasted into SQL, so no binary fraction
// comes in. An item's total counts only in a value complement; the ordinary cases leave it at 0
// and still expect quantity times price.
struct CasoSubTotal {
    const char* nome;
    int finalidade, complemento;
    std::vector<LinhaItem> itens;
    const char *bruto, *liquido, *descItens, *acrItens, *taxaDesc, *taxaAcr;
};

class SubTotal : public CupomTotais, public ::testing::WithParamInterface<CasoSubTotal> {};

// Sums appear in two places: gross and net in the object's fields, the items' discounts,
// surcharges and their rates in the receipt's row. The receipt must still be in edit state
// afterwards, since the caller goes on changing it.
TEST_P(SubTotal, SumsTheItemsAndStoresTheRatesOfAReceiptBeingEdited)
{
    const CasoSubTotal& c = GetParam();
    cupom(10, "FINALIDADE, TIPO_COMPLEMENTO", QStringLiteral("%1, %2").arg(c.finalidade).arg(c.complemento));
    int n = 0;
    for (const LinhaItem& i : c.itens)
        item(10, ++n, 1, i.qtd, i.preco, "VALORDESCONTO, VALORACRESCIMO, VALORTOTAL",
             QStringLiteral("%1, %2, %3").arg(i.desconto, i.acrescimo, i.total));
    abreCupom(10);
    TNFCupomTotais t;
    t.SubTotalizaCupomAtual();
    EXPECT_EQ(t.vValorBruto, M(c.bruto));
    EXPECT_EQ(t.vValorLiquido, M(c.liquido));
    EXPECT_EQ(coluna(10, "DESCONTO_NO_ITEM"), M(c.descItens));
    EXPECT_EQ(coluna(10, "ACRESCIMO_NO_ITEM"), M(c.acrItens));
    EXPECT_EQ(coluna(10, "TAXADESCONTO"), M(c.taxaDesc));
    EXPECT_EQ(coluna(10, "TAXAACRESCIMO"), M(c.taxaAcr));
    EXPECT_EQ(DMClient->cdsCupomFiscal->State(), TDataSetState::dsEdit);
}

// The first two cases put the same 2.00 off and 3.00 on in different items and in one: gross 50,
// net 50 - 2 + 3 = 51, rates 2/50 = 4 % and 3/50 = 6 %. A value complement takes the item's stored
// total, 40, and not 1 x 50. A tax complement counts no goods, so 3 x 50 comes to 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, SubTotal,
    ::testing::Values(
        CasoSubTotal{"DescontoEAcrescimoEmItensDiferentes", 0, 0,
                     {{"2", "10", "2", "0", "0"}, {"1", "30", "0", "3", "0"}}, "50", "51", "2", "3", "4", "6"},
        CasoSubTotal{"UmItemComDescontoEAcrescimo", 0, 0, {{"1", "50", "2", "3", "0"}}, "50", "51", "2", "3", "4", "6"},
        CasoSubTotal{"ComplementoDeValor", 2, 1, {{"1", "50", "0", "0", "40"}}, "40", "40", "0", "0", "0", "0"},
        CasoSubTotal{"ComplementoDeImposto", 2, 2, {{"3", "50", "0", "0", "40"}}, "0", "0", "0", "0", "0", "0"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(CupomTotais, SubTotalLabelsPiecesAndMargin)
{
    // Gross is 2 x 10 + 1 x 30 = 50, and the pieces are the quantities added, 2 + 1 = 3, not the
    // number of items.
    cupom(11);
    item(11, 1, 1, "2", "10", "PRECOCUSTO", "5");
    item(11, 2, 2, "1", "30", "PRECOCUSTO", "20");
    abreCupom(11);
    TNFCupomTotais t;
    t.SubTotalizaCupomAtual();
    EXPECT_EQ(t.lblSubTotal, "R$ 50,00");
    EXPECT_EQ(t.lblValorTotal, "R$ 50,00");
    EXPECT_EQ(t.LSomaPecas, "  Total quantidade peças : 3,0");
    // Cost is 2 x 5 + 1 x 20 = 30, and the margin is the gain over that cost: 50 / 30 - 1 = 66,67
    // %. Measured on the selling price it would be 40 %.
    EXPECT_EQ(t.LMargem, "66,67 %");  // 50 / 30
    EXPECT_EQ(t.lblDescrDesc, "Desconto : 0,000%");

    // A tax complement has a gross of zero although its item carries a cost; the margin label then
    // shows 0,00 % and not a loss.
    cupom(12, "FINALIDADE, TIPO_COMPLEMENTO", "2, 2");
    item(12, 1, 1, "2", "10", "PRECOCUSTO", "5");
    abreCupom(12);
    TNFCupomTotais zero;
    zero.SubTotalizaCupomAtual();
    EXPECT_EQ(zero.lblSubTotal, "R$ 0,00");
    EXPECT_EQ(zero.LMargem, "0,00 %");
}

TEST_F(CupomTotais, BrowsingOnlyRefreshesTheValues)
{
    cupom(13);
    item(13, 1, 1, "2", "10", "VALORDESCONTO", "2");
    // SelecionaCupomID is used in place of abreCupom because it leaves the receipt browsing, not
    // in edit state.
    ASSERT_TRUE(DMClient->SelecionaCupomID(13));
    TNFCupomTotais t;
    t.SubTotalizaCupomAtual();
    // While browsing the net follows the sums the receipt holds, which nothing rewrote.
    EXPECT_EQ(t.vValorBruto, M("20"));
    // The item has 2.00 off, yet the net is 20 and not 18: DESCONTO_NO_ITEM was not filled, and
    // the net is taken from it.
    EXPECT_EQ(t.vValorLiquido, M("20"));
    // Null, and not merely different from 2, shows that the column was not written at all.
    EXPECT_TRUE(valor("select DESCONTO_NO_ITEM from CUPOMFISCAL where IDCUPOM = 13").isNull());
}

// ---------------------------------------------------------------------- discount or surcharge

class DescontoCupom : public CupomTotais {
protected:
    // Receipt `id` of one item at `preco`, subtotalled and recalculated, in edit state.
    TNFCupomTotais prepara(int id, const char* preco)
    {
        cupom(id);
        item(id, 1, 2, "1", preco);
        // The item goes in before the receipt is opened, and the subtotal runs before the
        // recalculation. Keep this order, as AplicarDescontoAcrescimo is then called on a receipt
        // whose gross and net are already worked out.
        abreCupom(id);
        TNFCupomTotais t;
        t.Emit_TipoRegime = "R";
        t.SubTotalizaCupomAtual();
        t.AtualizarTotaisCupom();
        return t;
    }
};

TEST_F(DescontoCupom, MoneyAndPercentageAreCutNotRounded)
{
    TNFCupomTotais a = prepara(20, "30");
    ASSERT_TRUE(a.AplicarDescontoAcrescimo(opDescontoDinheiro, M("10")));
    // 10 of 30 is 33.333..., where cutting and rounding agree; the receipt below is the one that
    // tells them apart.
    EXPECT_EQ(coluna(20, "TAXADESCONTO"), M("33.33"));
    EXPECT_EQ(coluna(20, "DESCONTO"), M("10"));
    EXPECT_EQ(coluna(20, "TOTALLIQUIDO"), M("20"));

    // 10 % of 33.39 is 3.339, which is cut to 3.33; rounding would give 3.34.
    TNFCupomTotais b = prepara(21, "33.39");
    ASSERT_TRUE(b.AplicarDescontoAcrescimo(opDescontoPercentual, M("10")));
    EXPECT_EQ(coluna(21, "DESCONTO"), M("3.33"));
    EXPECT_EQ(coluna(21, "TAXADESCONTO"), M("10"));  // as typed, not 3.33 of 33.39 (9.97)
}

TEST_F(DescontoCupom, ATypedRateIsStoredAsTypedUntilTheReceiptChanges)
{
    // operation, value typed -> amount and rate stored on a receipt of 33.39
    struct Caso { int operacao; const char* valor; const char* coluna; const char* taxa; const char* valorGravado; const char* taxaGravada; };
    // A typed percentage is kept as the rate even when the cut amount no longer matches it. A
    // typed amount has no rate of its own, so one is derived: 3.33 of 33.39 is 9.973, cut to 9.97.
    const Caso casos[] = {
        {opDescontoPercentual, "10", "DESCONTO", "TAXADESCONTO", "3.33", "10"},
        {opAcrescimoPercentual, "3", "ACRESCIMO", "TAXAACRESCIMO", "1", "3"},      // 1.0017 cut
        {opDescontoDinheiro, "3.33", "DESCONTO", "TAXADESCONTO", "3.33", "9.97"},  // an amount: its own rate
    };
    int id = 30;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        // The increment comes before the use, so the cases run on receipts 31, 32 and 33, and the
        // one changed after the loop is the first case's.
        TNFCupomTotais t = prepara(++id, "33.39");
        ASSERT_TRUE(t.AplicarDescontoAcrescimo(c.operacao, M(c.valor)));
        EXPECT_EQ(coluna(id, c.coluna), M(c.valorGravado));
        EXPECT_EQ(coluna(id, c.taxa), M(c.taxaGravada));
        // A second subtotal on an unchanged receipt must not replace the typed rate by one derived
        // from the amount, which would turn 10 into 9.97.
        t.SubTotalizaCupomAtual();
        EXPECT_EQ(coluna(id, c.taxa), M(c.taxaGravada));
    }
    // Another item: the amount stays and the rate becomes its share of the new gross.
    item(31, 2, 1, "1", "20");
    abreCupom(31);
    // A new object carries nothing over from the loop, so what it gives comes from the stored
    // receipt and its items.
    TNFCupomTotais t;
    t.SubTotalizaCupomAtual();
    EXPECT_EQ(coluna(31, "DESCONTO"), M("3.33"));
    // 3.33 of 53.39 is 6.237, so rounding would give 6.24.
    EXPECT_EQ(coluna(31, "TAXADESCONTO"), M("6.23"));  // 3.33 of 53.39, cut
}

// The same 10 % twice on 100 must give 10 both times; taken of the discounted 90 it would give 9
// the second time. The 5 % surcharge is likewise 5 and not 4.50, and it replaces the discount, so
// the total is 105 and not 95.
TEST_F(DescontoCupom, ANewPercentageIsTakenOfTheGoodsNotOfTheDiscountedNet)
{
    TNFCupomTotais t = prepara(22, "100");
    ASSERT_TRUE(t.AplicarDescontoAcrescimo(opDescontoPercentual, M("10")));
    EXPECT_EQ(coluna(22, "DESCONTO"), M("10"));
    ASSERT_TRUE(t.AplicarDescontoAcrescimo(opDescontoPercentual, M("10")));
    EXPECT_EQ(coluna(22, "DESCONTO"), M("10"));
    EXPECT_EQ(coluna(22, "TOTALLIQUIDO"), M("90"));
    ASSERT_TRUE(t.AplicarDescontoAcrescimo(opAcrescimoPercentual, M("5")));
    EXPECT_EQ(coluna(22, "ACRESCIMO"), M("5"));
    EXPECT_EQ(coluna(22, "DESCONTO"), M("0"));
    EXPECT_EQ(coluna(22, "TOTALLIQUIDO"), M("105"));
}

// Discount and surcharge on the whole receipt exclude each other: applying one clears the amount
// and the rate of the other. Cancelling clears what is left and brings the total back to 100.
TEST_F(DescontoCupom, ASurchargeClearsTheDiscountAndCancelClearsBoth)
{
    TNFCupomTotais t = prepara(23, "100");
    ASSERT_TRUE(t.AplicarDescontoAcrescimo(opDescontoDinheiro, M("10")));
    ASSERT_TRUE(t.AplicarDescontoAcrescimo(opAcrescimoDinheiro, M("5")));
    EXPECT_EQ(coluna(23, "DESCONTO"), M("0"));
    EXPECT_EQ(coluna(23, "TAXADESCONTO"), M("0"));
    EXPECT_EQ(coluna(23, "ACRESCIMO"), M("5"));
    EXPECT_EQ(coluna(23, "TAXAACRESCIMO"), M("5"));
    // Cancelling takes no value, so zero is accepted here, while a surcharge of zero is refused.
    ASSERT_TRUE(t.AplicarDescontoAcrescimo(opCancelarDescontoAcrescimo, Money()));
    EXPECT_EQ(coluna(23, "ACRESCIMO"), M("0"));
    EXPECT_EQ(coluna(23, "TOTALLIQUIDO"), M("100"));
}

// A money discount on the whole receipt is measured against what the receipt still comes to
// after its items' discounts, not against the goods: 100,00 with 50,00 off an item takes at
// most 49,99 more.
TEST_F(DescontoCupom, AMoneyDiscountCannotTakeTheReceiptBelowZeroAfterItsItemDiscounts)
{
    // prepara is not used because its item has no discount of its own. Here the item already has
    // 50 off 100.
    cupom(26);
    item(26, 1, 2, "1", "100", "VALORDESCONTO, TAXADESCONTO, VALORTOTAL", "50, 50, 50");
    abreCupom(26);
    TNFCupomTotais t;
    t.Emit_TipoRegime = "R";
    t.SubTotalizaCupomAtual();
    t.AtualizarTotaisCupom();
    // The refusals below depend on this starting net of 50, so the test stops if it differs.
    ASSERT_EQ(coluna(26, "TOTALLIQUIDO"), M("50"));
    // Both amounts are below the gross of 100, so a check against the gross alone would accept
    // them. 50 is the edge: a discount equal to the net is refused as well.
    for (const char* v : {"60", "50"}) {
        SCOPED_TRACE(v);
        // Cleared on each pass so that the text read below comes from this attempt and not from
        // the one before.
        dialogs->clear();
        EXPECT_FALSE(t.AplicarDescontoAcrescimo(opDescontoDinheiro, M(v)));
        EXPECT_EQ(dialogs->lastText(),
                  QString::fromUtf8("Desconto não pode ser superior ou igual ao valor do cupom após os descontos dos itens "
                                    "(R$ 50,00)."));
        EXPECT_EQ(coluna(26, "DESCONTO"), M("0"));
        EXPECT_EQ(coluna(26, "TAXADESCONTO"), M("50"));  // the item's, as before
        EXPECT_EQ(coluna(26, "TOTALLIQUIDO"), M("50"));
    }
    // One cent under the net is accepted and leaves a total of 0.01.
    ASSERT_TRUE(t.AplicarDescontoAcrescimo(opDescontoDinheiro, M("49.99")));
    EXPECT_EQ(coluna(26, "DESCONTO"), M("49.99"));
    EXPECT_EQ(coluna(26, "TOTALLIQUIDO"), M("0.01"));
}

// limite is the company's highest discount as a percentage. With 0 the limit's message does not
// appear, and the cases reach the refusals that do not depend on it.
struct CasoRecusa { const char* nome; int operacao; const char* valor; const char* limite; const char* mensagem; };
class DescontoRecusado : public DescontoCupom, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(DescontoRecusado, LeavesTheReceiptAsItWas)
{
    const CasoRecusa& c = GetParam();
    db->Exec(QStringLiteral("UPDATE CONFIGURACOES_GERAIS SET LIMITE_DESCONTO_VENDA = %1 WHERE ID_EMPRESA = 1").arg(c.limite));
    // The settings are read again after the update; without this the check would use the limit
    // loaded earlier.
    ConfigGerais::Carrega(1);
    TNFCupomTotais t = prepara(24, "200");
    // An accepted discount clears the surcharge, so this 1.00 is there to be lost: if the clearing
    // ran before the checks, a refused discount would leave ACRESCIMO at 0.
    ASSERT_TRUE(t.AplicarDescontoAcrescimo(opAcrescimoDinheiro, M("1")));
    dialogs->clear();
    EXPECT_FALSE(t.AplicarDescontoAcrescimo(c.operacao, M(c.valor)));
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(coluna(24, "ACRESCIMO"), M("1"));
    EXPECT_EQ(coluna(24, "DESCONTO"), M("0"));
}

// 20.02 of 200 is 10.01 %, just over the limit of 10. The amount of 200 is refused against the
// gross, although the surcharge of 1.00 has raised the net to 201. 99.5 lies above the 99 %
// ceiling that holds even without a limit.
INSTANTIATE_TEST_SUITE_P(
    Casos, DescontoRecusado,
    ::testing::Values(
        CasoRecusa{"AcimaDoLimite", opDescontoDinheiro, "20.02", "10",
                   "Valor do desconto maior que Limite permitido. Operação não realizada."},
        CasoRecusa{"PercentualAcimaDoLimite", opDescontoPercentual, "10.5", "10",
                   "Valor do desconto maior que Limite permitido. Operação não realizada."},
        CasoRecusa{"IgualAoBruto", opDescontoDinheiro, "200", "0",
                   "Desconto não pode ser superior ou igual ao valor do Sub-Total."},
        CasoRecusa{"PercentualAcimaDe99", opDescontoPercentual, "99.5", "0", "Desconto não pode ser superior a 99%."},
        CasoRecusa{"Zerado", opAcrescimoPercentual, "0", "0", "Valor zerado ou negativo. Operação não realizada."}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(DescontoCupom, TheLimitAcceptsExactlyItsPercentage)
{
    db->Exec("UPDATE CONFIGURACOES_GERAIS SET LIMITE_DESCONTO_VENDA = 10 WHERE ID_EMPRESA = 1");
    ConfigGerais::Carrega(1);
    TNFCupomTotais t = prepara(25, "200");
    // 20 of 200 is exactly 10 %, so the limit is inclusive.
    EXPECT_TRUE(t.AplicarDescontoAcrescimo(opDescontoDinheiro, M("20")));
    EXPECT_EQ(coluna(25, "TAXADESCONTO"), M("10"));
    // 199.99 is below the gross and would pass that check; the limit of 10 % is what stops it.
    EXPECT_TRUE(t.AplicarDescontoAcrescimo(opDescontoDinheiro, M("199.99")) == false);
}

TEST_F(DescontoCupom, TheDialogIsAskedAndAClosedReceiptRefused)
{
    TNFCupomTotais t = prepara(26, "100");
    // The hook stands in for the user while the dialog is open: it chooses the operation, types
    // the value with a decimal comma and confirms. 12,5 % of 100 is 12.50.
    dialogs->onShowModal = [](QDialog* d) {
        auto* dlg = static_cast<TFDescontoAcrescimo*>(d);
        dlg->ComboOperacao->setCurrentIndex(opDescontoPercentual);
        dlg->EditEntrada->setText("12,5");
        dlg->confirma();
        return int(QDialog::Accepted);
    };
    t.AplicarDescontoAcrescimoCupom();
    EXPECT_EQ(coluna(26, "DESCONTO"), M("12.5"));

    // Esc leaves it unconfirmed whatever was typed.
    dialogs->onShowModal = [](QDialog* d) {
        auto* dlg = static_cast<TFDescontoAcrescimo*>(d);
        dlg->EditEntrada->setText("50");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so confirmou and the result can be read
        // straight after. The typed 50 must not reach the receipt, which keeps 12.5.
        QCoreApplication::sendEvent(dlg, &esc);
        EXPECT_FALSE(dlg->confirmou);
        return dlg->result();
    };
    t.AplicarDescontoAcrescimoCupom();
    EXPECT_EQ(coluna(26, "DESCONTO"), M("12.5"));

    // The flag is set on the open dataset and not posted, so the refusal follows the receipt as it
    // is held in memory.
    DMClient->cdsCupomFiscal->FieldByName("VALIDADO").SetAsString("S");
    dialogs->clear();
    t.AplicarDescontoAcrescimoCupom();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rCupom válidado, não pode ser alterado.");
}

// ---------------------------------------------------------------------- tax recalculation

TEST_F(CupomTotais, NormalRegimeStoresTheModelsNoteTotalAndIPI)
{
    cupom(30, "TOTAL_SEGURO", "5");
    // The item's stored VALOR_IPI is 0, so the 10.50 expected below can come only from the
    // recalculation, which works from the rate of 10.
    item(30, 1, 2, "2", "50", "IPI, VALOR_IPI, CST", "10, 0, '000'");
    abreCupom(30);
    TNFCupomTotais t;
    t.Emit_TipoRegime = "R";
    t.Emit_UF = "SP";
    t.sCpfCnpjCliente = "123.456.789-09";
    t.SubTotalizaCupomAtual();
    t.AtualizarTotaisCupom();
    // IPI 10 % of the goods and their insurance share: 10.50; the note 100 + 5 + 10.50.
    EXPECT_EQ(coluna(30, "TOTIPI"), M("10.5"));
    EXPECT_EQ(coluna(30, "TOTALLIQUIDO"), M("115.5"));
    // Insurance and IPI go into the net only; the gross stays at the goods, 2 x 50.
    EXPECT_EQ(coluna(30, "TOTALBRUTO"), M("100"));
    EXPECT_EQ(texto(30, "CPF_CNPJ_CLIENTE"), "123.456.789-09");
    EXPECT_EQ(texto(30, "INDICADOR_FORMA_PAGAMENTO"), "0");
    // No freight mode was set on the object, and CodigoModalidadeFrete gives 9 for an empty text.
    EXPECT_EQ(texto(30, "TIPO_FRETE"), "9");
    EXPECT_TRUE(t.avisosCST.isEmpty());
    EXPECT_EQ(DMClient->cdsCupomFiscal->State(), TDataSetState::dsEdit);
}

// The substitution an item's entry worked out is charged to the client with the goods: the
// receipt's total (the NF-e's vNF, what the closing charges) carries the same ICMS-ST as its
// VALOR_ICMS_ST (the NF-e's vST). An item of CST 60 had its ST withheld earlier in the chain
// and its entry stores none: nothing of it is charged again.
TEST_F(CupomTotais, TheTotalCarriesTheSubstitutionTheReceiptSends)
{
    cupom(32, "TOTAL_SEGURO", "0");
    // The 7.20 is given as an amount already worked out on the item; the recalculation is expected
    // to carry it, not to derive another one.
    item(32, 1, 2, "2", "50", "CST, BASE_ICMS_ST, VALOR_ICMS_ST", "'010', 140, 7.2");
    item(32, 2, 1, "1", "30", "CST, BASE_ICMS_ST, VALOR_ICMS_ST", "'060', 0, 0");
    abreCupom(32);
    TNFCupomTotais t;
    t.Emit_TipoRegime = "R";
    t.Emit_UF = "SP";
    t.SubTotalizaCupomAtual();
    t.AtualizarTotaisCupom();
    EXPECT_EQ(coluna(32, "TOTALBRUTO"), M("130"));
    EXPECT_EQ(coluna(32, "VALOR_ICMS_ST"), M("7.2"));
    // 100 + 30 goods + 7.20 substitution of the CST 10 item.
    EXPECT_EQ(coluna(32, "TOTALLIQUIDO"), M("137.2"));
    // The same total rebuilt from the stored columns, here 130 + 7.20, so the total and its parts
    // cannot drift apart unnoticed.
    EXPECT_EQ(coluna(32, "TOTALLIQUIDO"),
              coluna(32, "TOTALBRUTO") - coluna(32, "DESCONTO") + coluna(32, "VALOR_ICMS_ST") + coluna(32, "TOTIPI"));
}

// With every company's payment forms offered, a receipt on another company's instalment form
// is paid in instalments: the fiscal payment indicator is "1", as the emission reads the form.
TEST_F(CupomTotais, AnotherCompanysInstalmentPaymentFormGivesTheInstalmentIndicator)
{
    // Form 901 belongs to company 2 while the receipt is company 1's. TIPOAVISTA 'N' makes it an
    // instalment form, and VER_FORMPAGTO_EMPRESA 'N' offers the forms of all companies. A lookup
    // limited to company 1 would not find it.
    db->Exec({"UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (2, 'FILIAL', 'FILIAL', 4766) "
              "MATCHING (ID)",
              "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, TIPOAVISTA, "
              "DATA_ALT) VALUES (901, 2, 'PRAZO FILIAL', 0, 'S', 'N', CURRENT_DATE)",
              "UPDATE CONFIGURACOES_GERAIS SET VER_FORMPAGTO_EMPRESA = 'N' WHERE ID_EMPRESA = 1"});
    ConfigGerais::Carrega(1);
    cupom(32);
    // Set before abreCupom, so that the opened receipt already holds this form.
    db->Exec("UPDATE CUPOMFISCAL SET ID_FORMAPAGAMENTO = 901 WHERE IDCUPOM = 32");
    item(32, 1, 2, "2", "50");
    abreCupom(32);
    TNFCupomTotais t;
    t.Emit_TipoRegime = "S";
    t.Emit_UF = "SP";
    t.SubTotalizaCupomAtual();
    t.AtualizarTotaisCupom();
    EXPECT_EQ(texto(32, "INDICADOR_FORMA_PAGAMENTO"), "1");
}

TEST_F(CupomTotais, AClientStateThatIsNotOneStopsTheRecalculationWithItsMessage)
{
    cupom(31);
    item(31, 1, 2, "2", "50");
    // 7 is a mark that no calculation on 2 x 50 would give; finding it again after the exception
    // shows that nothing was stored.
    db->Exec("UPDATE CUPOMFISCAL SET TOTALLIQUIDO = 7 WHERE IDCUPOM = 31");
    db->Exec("UPDATE CLIENTE SET UF = 'XX' WHERE ID = 1");
    abreCupom(31);
    TNFCupomTotais t;
    t.Emit_TipoRegime = "R";
    t.Emit_UF = "SP";
    t.SubTotalizaCupomAtual();
    // A try block instead of EXPECT_THROW, because the message has to name the unknown state.
    try {
        t.AtualizarTotaisCupom();
        ADD_FAILURE() << "recalculated with the state read as AC";
    } catch (const UClsCalcNF::ECalcNFEstadoDesconhecido& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"XX\" não é um estado brasileiro"))) << e.message().toStdString();
    }
    EXPECT_EQ(coluna(31, "TOTALLIQUIDO"), M("7"));
    // Without a state (a consumer at the counter) the sale stays inside the issuer's state.
    db->Exec("UPDATE CLIENTE SET UF = NULL WHERE ID = 1");
    // Closed so that the client is read again with its state now null; the open dataset would
    // still hold XX.
    DMClient->sdsClienteFornecedor_Dest_NFe->Close();
    abreCupom(31);
    TNFCupomTotais semUF;
    semUF.Emit_TipoRegime = "R";
    semUF.Emit_UF = "SP";
    semUF.SubTotalizaCupomAtual();
    EXPECT_NO_THROW(semUF.AtualizarTotaisCupom());
    // This time the recalculation goes through and replaces the mark of 7 by the goods, 2 x 50.
    EXPECT_EQ(coluna(31, "TOTALLIQUIDO"), M("100"));
}

TEST_F(CupomTotais, AComplementKeepsTheSubtotalAndExchangeModeLeavesTheFreight)
{
    // Turned into an instalment form before the receipt is opened; this is why the indicator
    // expected below is "1".
    db->Exec("UPDATE FORMAPAGAMENTO SET TIPOAVISTA = 'N' WHERE ID = 900");
    cupom(31, "FINALIDADE, TIPO_COMPLEMENTO, TIPO_FRETE", "2, 1, 1");
    // Quantity times price is 100 and IPI is 10 %, but a complement keeps the stored total: 40,
    // neither 100 nor a total with tax added.
    item(31, 1, 2, "2", "50", "VALORTOTAL, IPI", "40, 10");
    abreCupom(31);
    TNFCupomTotais t;
    t.Emit_TipoRegime = "R";
    // Outside sale mode the receipt's own TIPO_FRETE of 1 is kept, and the text in
    // sModalidadeFrete is not applied.
    t.bModoVenda = false;
    t.sModalidadeFrete = "Sem Frete";
    t.SubTotalizaCupomAtual();
    t.AtualizarTotaisCupom();
    EXPECT_EQ(coluna(31, "TOTALBRUTO"), M("40"));
    EXPECT_EQ(coluna(31, "TOTALLIQUIDO"), M("40"));
    EXPECT_EQ(texto(31, "INDICADOR_FORMA_PAGAMENTO"), "1");
    EXPECT_EQ(texto(31, "TIPO_FRETE"), "1");

    EXPECT_EQ(TNFCupomTotais::CodigoModalidadeFrete("Por Conta do Emitente"), 0);
    EXPECT_EQ(TNFCupomTotais::CodigoModalidadeFrete("Por Conta do Destinatário/Remetente"), 1);
    EXPECT_EQ(TNFCupomTotais::CodigoModalidadeFrete("Por Conta de Terceiros"), 2);
    // An empty text falls to 9, the code for no freight.
    EXPECT_EQ(TNFCupomTotais::CodigoModalidadeFrete(""), 9);
}

TEST_F(CupomTotais, AClosedReceiptIsNeverRecalculated)
{
    // Closed at 2 x 50 less 30: 70, whatever the labels' 100.
    cupom(32, "DESCONTO", "30");
    item(32, 1, 2, "2", "50");
    // The receipt is closed by SQL, after its item is in, and its totals are written next, so that
    // the row is complete before it is opened.
    db->Exec("UPDATE CUPOMFISCAL SET VALIDADO = 'S' WHERE IDCUPOM = 32");
    db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {32}));
    // The stock of 0 is what the receipt left.
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());
    abreCupom(32);
    TNFCupomTotais t;
    // 100 is planted as the object's net: a recalculation that ignored VALIDADO could store it
    // over the 70.
    t.vValorLiquido = M("100");
    t.AtualizarTotaisCupom();
    // Drops pending edits of the open dataset, so the column read next holds only what was really
    // written.
    DMClient->cdsCupomFiscal->Cancel();
    EXPECT_EQ(coluna(32, "TOTALLIQUIDO"), M("70"));
}

// cst is stored on the item as text, leading zeros included, and regime is the issuer's. aviso
// says whether that pair must raise the warning about the item's code.
struct CasoCST { const char* nome; const char* regime; const char* cst; bool aviso; };
class CodigoDoItem : public CupomTotais, public ::testing::WithParamInterface<CasoCST> {};

TEST_P(CodigoDoItem, IsReadUnderTheIssuersRegime)
{
    const CasoCST& c = GetParam();
    cupom(40);
    item(40, 1, 2, "1", "100", "CST", QStringLiteral("'%1'").arg(c.cst));
    abreCupom(40);
    TNFCupomTotais t;
    t.Emit_TipoRegime = c.regime;
    t.Emit_UF = "SP";
    t.SubTotalizaCupomAtual();
    t.AtualizarTotaisCupom();
    // Both directions are checked: a warning that is missing and one that should not be there. The
    // warnings are printed on failure.
    EXPECT_EQ(!t.avisosCST.isEmpty(), c.aviso) << t.avisosCST.join("|").toStdString();
    if (c.aviso) {
        // The text calls the code empty although the item holds 102: a code with no meaning under
        // the regime is reported in the same way as an absent one.
        EXPECT_TRUE(dialogs->sawText("CST do item vazia para o Calculo dos Tributos.\rCódigo Produto ID: 2"));
    }
    // ICMS-ST enters the note total only under the normal regimes' substitution codes.
    EXPECT_EQ(coluna(40, "TOTALLIQUIDO"), M("100"));
}

// Regime S takes the three-digit 102, the same code written 0102, and a normal code such as 041.
// Regime R takes 041 but not 102, which is the one case that warns, and P reads 040 as a normal
// code. The total is 100 in all six, so the warning does not stop the recalculation.
INSTANTIATE_TEST_SUITE_P(
    Casos, CodigoDoItem,
    ::testing::Values(CasoCST{"SimplesTresDigitos", "S", "102", false},
                      CasoCST{"SimplesQuatroDigitos", "S", "0102", false},
                      CasoCST{"SimplesComCSTNormal", "S", "041", false},
                      CasoCST{"NormalComCST", "R", "041", false},
                      CasoCST{"NormalComCSOSN", "R", "102", true},
                      CasoCST{"ExcessoComCST", "P", "040", false}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------- tax burden

TEST_F(CupomTotais, TaxBurdenIsScaledByNetOverGrossWhenTheReceiptHasADiscount)
{
    // The rates reach the item through its product's NCM, here 900, which has to point at the new
    // row. Four different rates, 10, 20, 5 and 1, make a swapped column visible.
    db->Exec({"INSERT INTO FISCO_IBPT (ID, EX, TABELA, NACIONAL_FEDERAL, IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO) "
              "VALUES (95059000, 0, 0, 10, 20, 5, 1, '24.1.A')",
              "UPDATE PRODUTO_NCM_SH SET ID_FISCO_IBPT = 95059000 WHERE ID = 900"});
    // Gross and net are written directly because no subtotal runs in this test; GravarDadosIBPT
    // works from the stored ones. Without a discount the burden is the plain rate on 100.
    cupom(50, "TOTALBRUTO, TOTALLIQUIDO", "100, 100");
    item(50, 1, 2, "2", "50");
    abreCupom(50);
    TNFCupomTotais t;
    t.GravarDadosIBPT(50);
    EXPECT_EQ(coluna(50, "TOTAL_IBPT_NACIONAL_FEDERAL"), M("10"));
    EXPECT_EQ(coluna(50, "TOTAL_IBPT_IMPORTADO_FEDERAL"), M("20"));
    EXPECT_EQ(texto(50, "VERSAO_IBPT"), "24.1.A");

    cupom(51, "TOTALBRUTO, TOTALLIQUIDO, DESCONTO", "100, 90, 10");
    item(51, 1, 2, "2", "50");
    abreCupom(51);
    TNFCupomTotais d;
    d.GravarDadosIBPT(51);
    // The burden on the items, 10 % of 100, is scaled by net over gross: 10 x 90 / 100 = 9. The
    // other three follow the same factor of 0.9.
    EXPECT_EQ(coluna(51, "TOTAL_IBPT_NACIONAL_FEDERAL"), M("9"));
    EXPECT_EQ(coluna(51, "TOTAL_IBPT_IMPORTADO_FEDERAL"), M("18"));
    EXPECT_EQ(coluna(51, "TOTAL_IBPT_ESTADUAL"), M("4.5"));
    EXPECT_EQ(coluna(51, "TOTAL_IBPT_MUNICIPAL"), M("0.9"));

    // Items of 2 x 50.00 with 10.00 off their own (90.00 taxed, 9.00 federal before the
    // receipt's discount) and the receipt's own 9.00 (10 % of the 90.00): 8.10 federal, not
    // the 7.29 of taking the items' discount off twice.
    cupom(52, "TOTALBRUTO, DESCONTO_NO_ITEM, DESCONTO, TOTALLIQUIDO", "100, 10, 9, 81");
    item(52, 1, 2, "2", "50");
    db->Exec("UPDATE CUPOMITEM SET VALORDESCONTO = 10 WHERE IDCUPOM = 52");
    abreCupom(52);
    TNFCupomTotais e;
    e.GravarDadosIBPT(52);
    EXPECT_EQ(coluna(52, "TOTAL_IBPT_NACIONAL_FEDERAL"), M("8.1"));
    EXPECT_EQ(coluna(52, "TOTAL_IBPT_IMPORTADO_FEDERAL"), M("16.2"));
    // The smaller rates follow the same 81.00: 5 % is 4.05 and 1 % is 0.81.
    EXPECT_EQ(coluna(52, "TOTAL_IBPT_ESTADUAL"), M("4.05"));
    EXPECT_EQ(coluna(52, "TOTAL_IBPT_MUNICIPAL"), M("0.81"));
}

// The tax burden follows what the goods were sold for. An item of 2 x 50,00 with 10,00 off
// itself (its burden already on 90,00) and 9,00 off the receipt is sold for 81,00: 10 % of it
// is 8,10, the item's discount not taken off twice. With freight of 20,00 and 10,00 off a
// receipt of 100,00 the goods go for 90,00: 9,00, the freight being no goods.
TEST_F(CupomTotais, TaxBurdenFollowsWhatTheGoodsWereSoldFor)
{
    db->Exec({"INSERT INTO FISCO_IBPT (ID, EX, TABELA, NACIONAL_FEDERAL, IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO) "
              "VALUES (95059000, 0, 0, 10, 20, 5, 1, '24.1.A')",
              "UPDATE PRODUTO_NCM_SH SET ID_FISCO_IBPT = 95059000 WHERE ID = 900"});
    // Each net holds something that is not goods, or a discount the item already counted. In the
    // last row 115 includes 5 of insurance and 10 of surcharge; the surcharge is part of the
    // selling price and the insurance is not, so 10 % of 110 gives 11. Net over gross alone would
    // give 11.50.
    struct Caso {
        int id;
        const char *colunas, *valores, *descontoItem, *nacional;
    } casos[] = {
        {52, "TOTALBRUTO, TOTALLIQUIDO, DESCONTO, DESCONTO_NO_ITEM", "100, 81, 9, 10", "10", "8.10"},
        {53, "TOTALBRUTO, TOTALLIQUIDO, DESCONTO, TOTAL_FRETE", "100, 110, 10, 20", "0", "9"},
        {54, "TOTALBRUTO, TOTALLIQUIDO, ACRESCIMO, TOTAL_SEGURO", "100, 115, 10, 5", "0", "11"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        cupom(c.id, QString::fromLatin1(c.colunas), QString::fromLatin1(c.valores));
        item(c.id, 1, 2, "2", "50", "VALORDESCONTO", QString::fromLatin1(c.descontoItem));
        abreCupom(c.id);
        TNFCupomTotais t;
        t.GravarDadosIBPT(c.id);
        EXPECT_EQ(coluna(c.id, "TOTAL_IBPT_NACIONAL_FEDERAL"), M(c.nacional));
    }
}

// ---------------------------------------------------------------------- list totals

TEST(CupomTotaisLista, CountsAndSumsWithTheOpenOnesApart)
{
    // A dataset in memory is enough here, as TotalizarListaCupons is static and works on whatever
    // list it receives, so no database is opened.
    TClientDataSet lista(QStringLiteral("cdsCupomRel"));
    lista.AddField("TOTALBRUTO", TFieldType::ftBCD);
    lista.AddField("TOTALLIQUIDO", TFieldType::ftBCD);
    lista.AddField("VALIDADO", TFieldType::ftString, 1);
    lista.CreateDataSet();
    // Only "S" counts as closed; "N" and an empty flag are both open. That makes two open
    // receipts, with a gross of 50 + 10.50 = 60.50 and a net of 50 + 12 = 62. All three together
    // give 160.50 and 152.
    const std::vector<std::tuple<const char*, const char*, const char*>> linhas = {
        {"100", "90", "S"}, {"50", "50", "N"}, {"10.5", "12", ""}};
    for (const auto& [b, l, v] : linhas) {
        lista.Append();
        lista.FieldByName("TOTALBRUTO").SetAsMoney(Money::parse(b));
        lista.FieldByName("TOTALLIQUIDO").SetAsMoney(Money::parse(l));
        lista.FieldByName("VALIDADO").SetAsString(v);
        lista.Post();
    }
    // The cursor is put on the middle row, neither the first nor the last, so that the last check
    // can tell whether totalling the list left it where the user had it.
    lista.SetRecNo(2);
    const TTotaisListaCupons t = TNFCupomTotais::TotalizarListaCupons(&lista);
    EXPECT_EQ(t.LQuantidade, "3");
    EXPECT_EQ(t.LQuantidadeNaoFechado, "2");
    EXPECT_EQ(t.LTotalValorBruto, "R$ 160,50");
    EXPECT_EQ(t.LTotalValorLiquido, "R$ 152,00");
    EXPECT_EQ(t.LTotalValorBrutoNaoFechado, "R$ 60,50");
    EXPECT_EQ(t.LTotalValorLiquidoNaoFechado, "R$ 62,00");
    EXPECT_EQ(lista.RecNo(), 2);
}

}  // namespace teste_cupom_totais
