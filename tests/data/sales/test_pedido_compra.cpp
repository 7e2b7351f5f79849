// Purchase orders and the apportioned cost of incoming invoices against a new database of
// the current layout: the order report's texts and date columns, the balances to deliver
// and to bill, the item deletion with its audit row, the apportionment history newest
// first, the cost correction of an invoice all or nothing, and the returns of a quote.
#include "tests/data/fiscal/FiscalFixture.h"
#include "tests/data/sales/LinhasSql.h"
#include "tests/support/DocumentosDeTeste.h"

#include <QSqlRecord>

#include "data/ConfiguracoesGerais.h"

namespace {

// Drives the purchase-order queries, the apportioned-cost writes and the quote returns of DMClient
// against a real database. A test inserts rows with plain SQL through the helpers, calls a
// DMClient method, and then reads the dataset that method filled or queries the tables directly.
// The datasets belong to DMClient and are refilled by the next selection, so a reference taken
// once shows the latest call's rows. Expected amounts follow from the fixed prices in the helpers
// and from unit 900, whose multiplier SetUp sets to 12. Messages collect in dialogs, which a test
// clears before it checks the text of a new one.
class PedidoCompraTest : public FiscalTest {
protected:
    void SetUp() override
    {
        FiscalTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // statements below would still run.
        if (IsSkipped()) return;
        // User 1, document type 3 and unit 900 are what the inserted orders, instalments and items
        // refer to. The unit gets a plain UPDATE, so its row must already exist; the factor 12
        // lets a test tell boxes from pieces.
        db->Exec({"UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
                  "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)",
                  "UPDATE OR INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (3, 'BOLETO') MATCHING (ID)",
                  "UPDATE UNIDADEMEDIDA SET MULTIPLICADOR = 12 WHERE ID = 900"});
        ConfigGerais::Carrega(1);
    }
    // Orders share the issue date 5 May 2026 and the totals 100 for products and 110 for the
    // invoice, so tests vary just the delivery date, the codes and the cancellation. A null
    // QString for forma or status is stored as SQL NULL, not as an empty text.
    void pedido(int id, const QString& forma, const QString& status, const QString& cancelada = "N",
                const QString& entrega = "2026-05-20")
    {
        exec("INSERT INTO PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, STATUS_PEDIDO, "
             "CANCELADA, DATA_EMISSAO, DATA_ENTREGA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, FORMA_PAGAMENTO, STATUS_AUTORIZACAO, "
             "ID_USUARIO_AUTORIZACAO, SALDADO) VALUES (?, 1, ?, '1.101', 0, 1, 'S', ?, '2026-05-05', ?, 100, 110, ?, ?, 0, 'N')",
             {id, kFornecedor, cancelada, entrega, forma.isNull() ? QVariant() : QVariant(forma),
              status.isNull() ? QVariant() : QVariant(status)});
    }
    // Price 2.5, cost 2, discount 1 and no surcharge are fixed, and the expected subtotals build
    // on them. The saldo is stored as given, not worked out from qtd and entregue, so a test can
    // set a balance that is NULL or differs from the quantities.
    void itemPedido(int pedido, int id, int produto, const QString& qtd, const QString& entregue, const QString& saldo)
    {
        exec("INSERT INTO PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, QUANTIDADE, QUANTIDADE_ENTREGUE, VALOR_UNITARIO, "
             "PRECO_CUSTO, VALOR_DESCONTO, VALOR_ACRESCIMO, ID_UNIDADE_MEDIDA, SALDO_RECEBER, IND_AUTORIZACAO) "
             "VALUES (?, ?, ?, ?, ?, 2.5, 2, 1, 0, 900, ?, 'S')",
             {id, pedido, produto, qtd, entregue, saldo.isNull() ? QVariant() : QVariant(saldo)});
    }
    QStringList linhas(const QString& sql)
    { return LinhasSql(sql); }
};

TEST_F(PedidoCompraTest, ReportTextsForThePaymentFormAndTheAuthorisation)
{
    produto(1);
    struct Caso {
        int id;
        QString forma, status, textoForma, textoStatus;
    };
    // Orders 4 and 5 cover a NULL and an unknown code: both give the same fallback text for the
    // payment form, but an empty text for the authorisation.
    const Caso casos[] = {{1, "0", "A", "A Vista", "Autorizado"},
                          {2, "1", "P", "A Prazo", "Parcialmente Autorizado"},
                          {3, "2", "N", "Outros", "NÃO Autorizado"},
                          {4, QString(), QString(), "Campo em branco ou valor incorreto", ""},
                          {5, "7", "X", "Campo em branco ou valor incorreto", ""}};
    for (const Caso& c : casos) pedido(c.id, c.forma, c.status);
    itemPedido(1, 1, 1, "10", "4", "6");
    itemPedido(1, 2, 1, "3", "0", "3");
    ASSERT_TRUE(DMClient->RelPedido(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true));
    TClientDataSet& rel = *DMClient->cdsPedidoRel;
    // Order 1 has two items and the others have none, so five rows show that items neither
    // multiply an order nor are needed for it to be listed.
    ASSERT_EQ(rel.RecordCount(), 5);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(rel.Locate("ID", c.id));
        // The payment text is compared without surrounding blanks, the authorisation text exactly
        // as it comes.
        EXPECT_EQ(rel.FieldByName("DESCR_FORMA_PAGTO").AsString().trimmed(), c.textoForma);
        EXPECT_EQ(rel.FieldByName("xStatus_Autorizacao").AsString(), c.textoStatus);
        EXPECT_EQ(rel.FieldByName("xFechado").AsString(), "Sim");
        EXPECT_EQ(rel.FieldByName("sSaldado").AsString(), "Não");
        // This is the invoice total of 110, not the product total of 100.
        EXPECT_EQ(rel.FieldByName("xTotalPedido").AsMoney(), Money(110));
    }
    ASSERT_TRUE(rel.Locate("ID", 1));
    // Cost 2 x (10 + 3) = 26: the ordered quantities count, without the unit's factor 12, the
    // delivered pieces or the discount.
    EXPECT_EQ(rel.FieldByName("TotalCusto").AsMoney(), Money(26));
    EXPECT_EQ(rel.FieldByName("xQuantidade").AsMoney(), Money(13));
    // The single-order selection fills another dataset with its own status text, so the NULL
    // status is checked there as well.
    ASSERT_TRUE(DMClient->SelecionaPedidoID(4));
    EXPECT_EQ(DMClient->cdsPEDIDO_COMPRA->FieldByName("xStatus_Autorizacao").AsString(), "");
}

TEST_F(PedidoCompraTest, AnItemWithoutUnitAndAnOrderWhoseSupplierIsGoneAreListed)
{
    produto(1);
    pedido(1, "0", "A");
    pedido(2, "0", "A");
    // Neither number belongs to a row this test creates. Order 2 must stay in the report all the
    // same, as the count of 2 at the end checks.
    exec("UPDATE PEDIDO_COMPRA SET ID_FORNECEDOR = 987654, ID_USUARIO = 77 WHERE ID = 2");
    itemPedido(1, 1, 1, "10", "4", "6");
    itemPedido(1, 2, 1, "3", "0", "3");
    // Without a unit the quantity counts as it stands; the factor 12 would make the subtotal 2.5 x
    // 36 - 1 = 89.
    exec("UPDATE PEDIDO_COMPRA_ITEM SET ID_UNIDADE_MEDIDA = NULL WHERE ID = 2");
    ASSERT_TRUE(DMClient->SelecionaPedidoItem(1));
    TClientDataSet& itens = *DMClient->cdsPedidoItemRel;
    ASSERT_EQ(itens.RecordCount(), 2);
    ASSERT_TRUE(itens.Locate("ID", 2));
    EXPECT_EQ(itens.FieldByName("xSubTotal").AsMoney(), Money::parse("6.5"));  // 2.5 x 3 - 1
    ASSERT_TRUE(DMClient->RelPedido(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true));
    EXPECT_EQ(DMClient->cdsPedidoRel->RecordCount(), 2);
}

TEST_F(PedidoCompraTest, ReportsByDateColumnAcceptOnlyTheOrdersDates)
{
    pedido(1, "0", "A", "N", "2026-06-10");
    pedido(2, "0", "A", "S", "2026-05-20");
    // The delivery date decides here: both orders were issued in May, but order 1 alone is due in
    // June.
    ASSERT_TRUE(DMClient->RelPedidoDTEntrega(QDate(2026, 6, 1), QDate(2026, 6, 30), SqlFragment(), true));
    EXPECT_EQ(DMClient->cdsPedidoRel->RecordCount(), 1);
    ASSERT_TRUE(DMClient->RelPedidoComplStrData(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true, "DATA_EMISSAO"));
    TClientDataSet& rel = *DMClient->cdsPedidoRel;
    ASSERT_EQ(rel.RecordCount(), 2);
    rel.First();
    EXPECT_EQ(rel.FieldByName("ID").AsInteger(), 2);  // the cancelled order first
    // The column is accepted with the order table's alias in front as well as bare.
    ASSERT_TRUE(DMClient->RelPedidoComplStrData(QDate(2026, 6, 1), QDate(2026, 6, 30), SqlFragment(), true, "pc.DATA_ENTREGA"));
    EXPECT_EQ(rel.RecordCount(), 1);
    // A column of the order that is not a date, a date column with further SQL behind it, and a
    // column under another alias: the name must match as a whole, and a refusal returns false with
    // a message.
    for (const char* coluna : {"ID_FORNECEDOR", "DATA_EMISSAO) or (1=1", "F.NOMEFANTASIA"}) {
        SCOPED_TRACE(coluna);
        // Without this, the message of the previous refusal could satisfy the check below.
        dialogs->clear();
        EXPECT_FALSE(DMClient->RelPedidoComplStrData(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true,
                                                     QString::fromLatin1(coluna)));
        EXPECT_TRUE(dialogs->lastText().startsWith("Atenção...")) << dialogs->lastText().toStdString();
    }
}

TEST_F(PedidoCompraTest, BalancesToDeliverAndToBillAndTheItemDeletion)
{
    produto(1);
    pedido(1, "0", "A");
    itemPedido(1, 1, 1, "10", "4", "6");
    itemPedido(1, 2, 1, "3", "3", "0");
    // The balance is NULL although 2 pieces are still undelivered, which sets this item apart in
    // the selection by balance.
    itemPedido(1, 3, 1, "2", "0", QString());
    ASSERT_TRUE(DMClient->SelecionaPedidoItem(1));
    TClientDataSet& rel = *DMClient->cdsPedidoItemRel;
    ASSERT_EQ(rel.RecordCount(), 3);
    rel.First();
    EXPECT_EQ(rel.FieldByName("xSaldoAEntregar").AsMoney(), Money(6));
    EXPECT_EQ(rel.FieldByName("xSubTotal").AsMoney(), Money(299));  // 2.5 x (12 x 10) - 1
    EXPECT_EQ(rel.FieldByName("xAutoriazado").AsString(), "Autorizado");
    EXPECT_EQ(rel.FieldByName("lookUnidadeMedida").AsString(), "UN");
    ASSERT_TRUE(DMClient->SelecionaPedidoItemID(1, 1));
    EXPECT_EQ(DMClient->cdsPedido_Compra_Item->FieldByName("xSaldoAEntregar").AsMoney(), Money(6));
    EXPECT_EQ(DMClient->cdsPedido_Compra_Item->FieldByName("lookProduto").AsString(), "PRODUTO 1");
    ASSERT_TRUE(DMClient->SelecionaPedidoItemID_PedidoSomenteComSaldo(1));
    // Item 1 with balance 6 is the one left. Item 3 would also appear if the balance were computed
    // as 2 - 0, so the selection goes by the stored column and leaves out NULL and zero.
    EXPECT_EQ(DMClient->cdsPedido_Compra_Item->RecordCount(), 1);
    EXPECT_EQ(DMClient->SelecionaPedidoItemMax(1), 3);
    // An order without items gives 0, not an error.
    EXPECT_EQ(DMClient->SelecionaPedidoItemMax(2), 0);

    // Instalment 2 goes in before instalment 1, so reading 1 first below proves the sorting rather
    // than the insertion order.
    exec("INSERT INTO PEDIDO_COMPRA_PREV_FAT (ID_PEDIDO_COMPRA, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_USUARIO, "
         "TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, VALOR_FATURADO) "
         "VALUES (1, 1, ?, 3, 1, 'P', 2, 2, '2026-05-05', '2026-07-05', 55, 0)",
         {kFornecedor});
    exec("INSERT INTO PEDIDO_COMPRA_PREV_FAT (ID_PEDIDO_COMPRA, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_USUARIO, "
         "TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, VALOR_FATURADO) "
         "VALUES (1, 1, ?, 3, 1, 'P', 1, 2, '2026-05-05', '2026-06-05', 55, 20.5)",
         {kFornecedor});
    ASSERT_TRUE(DMClient->SelecionarPedidoCompraPrevFat(1));
    TClientDataSet& prev = *DMClient->cdsPEDIDO_COMPRA_PREV_FAT;
    prev.First();
    EXPECT_EQ(prev.FieldByName("PARCELA").AsInteger(), 1);
    // 55 less the 20.5 already billed.
    EXPECT_EQ(prev.FieldByName("xSaldoAFaturar").AsMoney(), Money::parse("34.5"));
    EXPECT_EQ(prev.FieldByName("xTipoDoc").AsString(), "BOLETO");
    ASSERT_TRUE(DMClient->ExcluirPreFaturasPedido(1));
    // The selection returns false when it finds no rows, which here confirms the deletion.
    EXPECT_FALSE(DMClient->SelecionarPedidoCompraPrevFat(1));

    // Item 9 does not exist: the call returns false and shows no message, as the empty dialog list
    // at the end confirms.
    EXPECT_FALSE(DMClient->ExcluirRegPedidoItem(9, 1, 1));
    ASSERT_TRUE(DMClient->ExcluirRegPedidoItem(2, 1, 1));
    EXPECT_EQ(linhas("select ID from PEDIDO_COMPRA_ITEM order by ID"), QStringList({"1", "3"}));
    // The query has no filter on the table, so a single row also shows that neither the refused
    // deletion nor the removed instalments left a 'D' entry. The values are those of item 2, with
    // a decimal comma.
    EXPECT_EQ(linhas("select TABELA, CAMPOS from LOG where ACAO = 'D'"),
              QStringList({"Pedido Compras|ID=2 | ID_PEDIDO_COMPRA=1 | ID_PRODUTO=1 | QUANTIDADE=3 | VALOR_UNITARIO=2,5"}));
    EXPECT_TRUE(dialogs->shown.empty());
}

// ---------------------------------------------------------------------- cost apportionment

TEST_F(PedidoCompraTest, AnItemsSubtotalTakesItsDiscountAndItsSurchargeTogether)
{
    // 2.5 a piece, 10 boxes of 12: 300; less the discount, plus the surcharge.
    produto(1);
    pedido(1, "0", "A");
    itemPedido(1, 1, 1, "10", "0", "10");
    // The third case, 300 - 5 + 2 = 297, is the one that fails if just one of the two amounts is
    // applied.
    const struct {
        const char* desconto;
        const char* acrescimo;
        const char* subtotal;
    } casos[] = {{"1", "0", "299"}, {"0", "4", "304"}, {"5", "2", "297"}, {"0", "0", "300"}};
    TClientDataSet& rel = *DMClient->cdsPedidoItemRel;
    for (const auto& c : casos) {
        // The change bypasses the dataset, so the item must be selected again before its subtotal
        // is read. No WHERE is needed, as the test has a single item.
        exec("UPDATE PEDIDO_COMPRA_ITEM SET VALOR_DESCONTO = ?, VALOR_ACRESCIMO = ?", {c.desconto, c.acrescimo});
        ASSERT_TRUE(DMClient->SelecionaPedidoItem(1));
        EXPECT_EQ(rel.FieldByName("xSubTotal").AsMoney(), Money::parse(c.subtotal)) << c.desconto << " " << c.acrescimo;
    }
}

TEST_F(PedidoCompraTest, ApportionmentHistoryListsTheNewestInvoiceFirst)
{
    produto(1);
    nota(10, 1, "000000010");
    nota(11, 1, "000000011");
    // The sixth amount is the one read back as VL_CUSTO; 6.125 in the next call also checks that
    // the third decimal survives.
    ASSERT_TRUE(DMClient->InserirRateioProduto(10, 1, "000000010", "001", QDate(2026, 3, 1), Money(5), Money(), Money(), Money(),
                                               Money(), Money::parse("5.25"), Money(), Money(), Money()));
    ASSERT_TRUE(DMClient->InserirRateioProduto(11, 1, "000000011", "001", QDate(2026, 5, 1), Money(6), Money(), Money(), Money(),
                                               Money(), Money::parse("6.125"), Money(), Money(), Money()));
    ASSERT_TRUE(DMClient->ConsultaRateiodoProduto(1));
    TClientDataSet& r = *DMClient->cdsPRODUTO_RATEIO_CUSTO;
    ASSERT_EQ(r.RecordCount(), 2);
    r.First();
    EXPECT_EQ(r.FieldByName("ID_NOTAFISCAL").AsInteger(), 11);
    EXPECT_EQ(r.FieldByName("VL_CUSTO").AsMoney(), Money::parse("6.125"));
    // The period covers the 1 March row and leaves out the one of 1 May.
    ASSERT_TRUE(DMClient->ConsultaRateiodoProdutoPeriodo(1, QDate(2026, 2, 1), QDate(2026, 3, 31)));
    EXPECT_EQ(r.RecordCount(), 1);
    // Removal goes by invoice, so the row of invoice 10 stays in the product's history.
    ASSERT_TRUE(DMClient->RemoverRateioProduto(11));
    ASSERT_TRUE(DMClient->ConsultaRateiodoProduto(1));
    EXPECT_EQ(r.RecordCount(), 1);
}

TEST_F(PedidoCompraTest, CostCorrectionOfAnInvoiceIsAllOrNothing)
{
    for (int p = 1; p <= 3; ++p) {
        produto(p);
        exec("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
             "ID_PRODUTOSUBSETOR, ATIVO) VALUES (1, ?, 2, 1, 1, 2, 0, 1, 'S')",
             {p});
    }
    nota(20, 1, "000000020");
    for (int i = 1; i <= 3; ++i) itemNota(20, i, i, "2", "4");
    // The 2 pieces of each product in stock are those the closed invoice brought.
    db->Exec(korva::test::EstoqueDepoisDosDocumentos());
    // An older correction of this invoice, which the new one replaces.
    ASSERT_TRUE(DMClient->InserirRateioProduto(20, 1, "000000020", "001", QDate(2026, 5, 10), Money(4), Money(), Money(), Money(),
                                               Money(), Money(4), Money(), Money(), Money()));
    QList<TDMClient::TRateioItem> itens;
    for (int i = 1; i <= 3; ++i) {
        TDMClient::TRateioItem it;
        it.idItem = i;
        it.idProduto = i;
        it.vlUnitario = Money(4);
        it.vlFrete = Money::parse("0.5");
        // Unit price 4 plus freight 0.5.
        it.vlCusto = Money::parse("4.5");
        it.valorRateio = Money(1);
        it.prCompra = Money(4);
        it.cst = "000";
        itens << it;
    }
    // Snapshot of the four tables a correction may change, queried anew at each call. The fixed
    // ordering makes two snapshots comparable, and coalesce shows a NULL amount as 0.
    const auto estado = [&] {
        return linhas("select ID_NOTAFISCAL, ID_PRODUTO, VL_CUSTO from PRODUTO_RATEIO_CUSTO order by ID")
               + linhas("select ID, coalesce(VALOR_RATEIO, 0), coalesce(PRECO_CUSTO, 0) from NOTAFISCAL_ITEM order by ID")
               + linhas("select ID, PRCOMPRA, PRCUSTO from PRODUTO order by ID")
               + linhas("select ID_PRODUTO, PRCOMPRA, PRCUSTO from PRODUTOESTOQUE order by ID_PRODUTO");
    };
    // The exception has to exist before the trigger that names it can be created.
    db->Exec("CREATE OR ALTER EXCEPTION E_TESTE_RATEIO 'recusado pelo teste'");
    // The trigger refuses item 3, the last in the list, so work on the invoice can already be
    // under way when the failure comes and has to be undone.
    db->Exec("CREATE OR ALTER TRIGGER T_TESTE_RATEIO FOR NOTAFISCAL_ITEM BEFORE UPDATE AS BEGIN "
             "IF (NEW.ID = 3) THEN EXCEPTION E_TESTE_RATEIO; END");
    const QStringList antes = estado();
    EXPECT_FALSE(DMClient->CorrigirCustoNotaEntrada(20, "000000020", "001", QDate(2026, 5, 10), itens));
    // The older row with cost 4 must also be back: replacing it belongs to the same unit of work
    // as the item updates.
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Auxiliar Alterar Valor o Rateio\":"));

    // With the trigger gone the identical call must succeed, and the cleared list lets the last
    // check prove that it shows no message.
    db->Exec("DROP TRIGGER T_TESTE_RATEIO");
    dialogs->clear();
    ASSERT_TRUE(DMClient->CorrigirCustoNotaEntrada(20, "000000020", "001", QDate(2026, 5, 10), itens));
    // Three rows, one per product: the older row of product 1 with cost 4 was replaced, not added
    // to.
    EXPECT_EQ(linhas("select ID_PRODUTO, VL_CUSTO from PRODUTO_RATEIO_CUSTO order by ID_PRODUTO"),
              QStringList({"1|4.5", "2|4.5", "3|4.5"}));
    EXPECT_EQ(linhas("select ID, VALOR_RATEIO, PRECO_CUSTO from NOTAFISCAL_ITEM order by ID"),
              QStringList({"1|1|4.5", "2|1|4.5", "3|1|4.5"}));
    // A single distinct value means the three stock rows carry the new cost.
    EXPECT_EQ(linhas("select distinct PRCUSTO from PRODUTOESTOQUE"), QStringList({"4.5"}));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(PedidoCompraTest, ReturnsOfAQuoteAddUpItsIncomingInvoicesOfTheDay)
{
    nota(30, 1, "000000030");
    nota(31, 1, "000000031");
    nota(32, 1, "000000032");
    exec("UPDATE NOTAFISCAL SET NUM_ORCAMENTO = 77, VALOR_TOTAL_NOTA = 100.5 WHERE ID IN (30, 31)");
    // Invoice 32 belongs to another quote; if it were counted, the sum for quote 77 would be 210
    // instead of 2 x 100.5 = 201.
    exec("UPDATE NOTAFISCAL SET NUM_ORCAMENTO = 78, VALOR_TOTAL_NOTA = 9 WHERE ID = 32");
    EXPECT_EQ(DMClient->SomaTotalTrocaDevolucoes(77, QDate(2026, 5, 10)), Money(201));
    // Another day, or a quote without invoices, gives a zero amount.
    EXPECT_EQ(DMClient->SomaTotalTrocaDevolucoes(77, QDate(2026, 5, 11)), Money());
    EXPECT_EQ(DMClient->SomaTotalTrocaDevolucoes(79, QDate(2026, 5, 10)), Money());
}

}  // namespace
