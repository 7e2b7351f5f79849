// The older event sales of the events data module: the listing with and without its period,
// its sums and calculated fields, the highest item, and the clean-up routines, which take only
// the sale's own company and client and write their audit rows only after a deletion applied.
#include "tests/events/EventosFormsFixture.h"

#include "data/events/uDM_Eventos_Client.h"

namespace {

class EventosVendas : public EventosForms {
protected:
    void Venda(int id, int empresa, int cliente, const QDate& evento, const QString& total, const QString& validado = "S")
    {
        Exec(QStringLiteral("INSERT INTO EVENTOS_VENDAS (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_PACOTES, "
                            "ID_AGENDAMENTO, ID_USUARIO, ID_ICMS, ID_CFOP, DATA_EVENTO, DATA, HORA, QTD_CONVIDADO_ADULTO, "
                            "QTD_CONVIDADO_CRIANCA, QTD_PESSOAS_ADICIONAL, CUSTO_GARCAO, STATUS_VENDA, TOTALBRUTO, TOTALLIQUIDO, "
                            "VALIDADO, CUSTO_DO_PACOTE, COMISSAO, ID_VENDEDOR) VALUES (%1, %2, 1, %3, 1, 1, 0, 0, 5, 0, '5102', '%4', '%4', "
                            "'10:00:00', 10, 5, 0, 0, 'A', %5, %5, '%6', 'N', 10, 1)")
                 .arg(id).arg(empresa).arg(cliente).arg(evento.toString(Qt::ISODate), total, validado));
    }
    void ItemVenda(int id, int venda, int empresa, int qtd, const QString& preco, const QString& custo)
    {
        Exec(QStringLiteral("INSERT INTO EVENTOS_VENDAS_ITEM (ID, ID_EVENTOS_VENDAS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO) "
                            "VALUES (%1, %2, %3, 1, %4, %5, %6)")
                 .arg(id).arg(venda).arg(empresa).arg(qtd).arg(preco, custo));
    }
    void ReceberVenda(int id, int nota, int empresa, int cliente, const QString& tipo = "C")
    {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
                            "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) VALUES "
                            "(%1, %2, %3, 1, 0, 1, 5, '%4', %5, 1, 1, '2026-01-10', '2026-02-10', 100)")
                 .arg(id).arg(empresa).arg(cliente).arg(tipo).arg(nota));
    }
    void PagamentoVenda(int id, int venda, int empresa)
    {
        Exec(QStringLiteral("INSERT INTO EVENTOS_VENDAS_PAGAMENTO (ID, ID_EVENTOS_VENDAS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) "
                            "VALUES (%1, %2, %3, 1, 50, '2026-01-10')")
                 .arg(id).arg(venda).arg(empresa));
    }
    int LogsD(const QString& tabela)
    {
        return Value("select count(*) from LOG where ACAO = 'D' and TABELA = '" + tabela + "'").toInt();
    }
};

TEST_F(EventosVendas, TheListingWithoutItsPeriodBindsNothingAndListsWhatTheConditionLets)
{
    Venda(1, 1, 3, QDate(2026, 1, 10), "1000");
    Venda(2, 1, 4, QDate(2026, 6, 10), "500", "N");
    Venda(3, 2, 3, QDate(2026, 1, 10), "800");  // another company
    ItemVenda(1, 1, 1, 2, "300", "100");
    ItemVenda(2, 1, 1, 3, "100", "50");
    ItemVenda(3, 1, 2, 9, "100", "50");  // same sale number, another company's item
    TClientDataSet& r = *ev->cdsEVENTOS_VENDAS_Rel;

    ASSERT_TRUE(ev->RelEventos_Vendas("EV.DATA_EVENTO", QDate(2026, 1, 1), QDate(2026, 1, 31), SqlFragment(" and EV.ID_EMPRESA = ?", {1}), false));
    EXPECT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.Params().Count(), 1);  // the condition's value only
    ASSERT_TRUE(ev->RelEventos_Vendas("EV.DATA_EVENTO", QDate(), QDate(), SqlFragment(), false));
    EXPECT_EQ(r.RecordCount(), 3);
    EXPECT_EQ(r.Params().Count(), 0);

    ASSERT_TRUE(ev->RelEventos_Vendas("EV.DATA_EVENTO", QDate(2026, 1, 1), QDate(2026, 1, 31), SqlFragment(" and EV.ID_EMPRESA = ?", {1}), true));
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.Params().Count(), 3);
    EXPECT_EQ(r.FieldByName("NOMEDIZIMISTA").AsString(), "ANA MARIA SOUZA");
    EXPECT_EQ(r.FieldByName("NOMEUSUARIO").AsString(), "ANA PAULA");
    EXPECT_EQ(r.FieldByName("NOMEVENDEDOR").AsString(), "CARLA VENDAS");
    EXPECT_EQ(r.FieldByName("TOTALCUSTO").AsMoney().toSqlText(2), "350.00");  // 2×100 + 3×50 of this company
    EXPECT_EQ(r.FieldByName("QUANTIDADEPECAS").AsInteger(), 5);
    EXPECT_EQ(r.FieldByName("xFechado").AsString(), "Sim");
    EXPECT_EQ(r.FieldByName("xCalculoComissao").AsMoney().toSqlText(2), "100.00");
    EXPECT_EQ(r.FieldByName("xMargemVendidaCupom").AsMoney().toSqlText(2), "185.71");  // 1000 / 350 × 100 − 100

    // A sale without items: no cost, no pieces, no margin.
    ASSERT_TRUE(ev->RelEventos_Vendas("EV.DATA", QDate(2026, 6, 1), QDate(2026, 6, 30), SqlFragment(), true));
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_TRUE(r.FieldByName("TOTALCUSTO").IsNull());
    EXPECT_TRUE(r.FieldByName("QUANTIDADEPECAS").IsNull());
    EXPECT_TRUE(r.FieldByName("xMargemVendidaCupom").IsNull());
    EXPECT_EQ(r.FieldByName("xFechado").AsString(), "Não");

    // A date column outside the list is refused before any statement.
    dialogs->clear();
    EXPECT_FALSE(ev->RelEventos_Vendas("EV.DATA; delete from CLIENTE", QDate(2026, 1, 1), QDate(2026, 1, 31), SqlFragment(), true));
    EXPECT_TRUE(dialogs->sawText("Campo não permitido"));
    EXPECT_EQ(ev->SelecionaEventos_VendasItemMax(1), 3);
    EXPECT_EQ(ev->SelecionaEventos_VendasItemMax(2), 0);
}

TEST_F(EventosVendas, TheCleanUpTakesOnlyTheSalesOwnRowsAndAuditsEachOne)
{
    Venda(10, 1, 3, QDate(2026, 1, 10), "1000");
    Venda(11, 1, 4, QDate(2026, 1, 10), "1000");
    ReceberVenda(1, 10, 1, 3);        // the sale's
    ReceberVenda(2, 10, 1, 3);        // the sale's
    ReceberVenda(3, 10, 2, 3);        // another company's document with the same number
    ReceberVenda(4, 10, 1, 4);        // another client's
    ReceberVenda(5, 10, 1, 3, "V");   // a receivable of another kind
    Cheque(21, 3, QDate(2026, 2, 1), "200");
    Cheque(22, 4, QDate(2026, 2, 1), "300");
    Cheque(23, 3, QDate(2026, 2, 1), "400", "NNNN", 2);
    Exec("update CHEQUE_EXTERNO set NUM_NOTA = 10 where ID <> 0");
    PagamentoVenda(1, 10, 1);
    PagamentoVenda(2, 10, 1);
    PagamentoVenda(1, 10, 2);  // another company's
    ItemVenda(1, 10, 1, 2, "300", "100");
    ItemVenda(2, 10, 1, 1, "50", "10");

    EXPECT_TRUE(ev->ExcluirRegEventos_VendasAReceber(10, 5));
    EXPECT_EQ(Rows("select ID from LANCAMENTO_A_RECEBER order by ID").size(), 3u);
    EXPECT_EQ(Value("select count(*) from LANCAMENTO_A_RECEBER where ID in (1, 2)").toInt(), 0);
    EXPECT_EQ(LogsD("Lançamentos A Receber"), 2);
    const QString texto = Value("select CAMPOS from LOG where TABELA = 'Lançamentos A Receber' order by ID").toString();
    EXPECT_TRUE(texto.startsWith("ID=1 | NUM_NOTA =10 | ID_TIPO_DOCUMENTO=1 | ID_CHEQUE_EXT=0 | ID_USUARIO=5 | TIPO_LANCAMENTO=C | PARCELA=1"))
        << texto.toStdString();

    EXPECT_TRUE(ev->ExcluirRegEventos_VendasCheques(10, 5));
    EXPECT_EQ(Value("select count(*) from CHEQUE_EXTERNO where ID <> 0").toInt(), 2);
    EXPECT_EQ(Value("select count(*) from CHEQUE_EXTERNO where ID = 21").toInt(), 0);
    EXPECT_EQ(LogsD("Cheques Externos"), 1);

    EXPECT_TRUE(ev->ExcluirRegEventos_VendasPagamentos(10, 5));
    EXPECT_EQ(Value("select count(*) from EVENTOS_VENDAS_PAGAMENTO").toInt(), 1);
    EXPECT_EQ(Value("select ID_EMPRESA from EVENTOS_VENDAS_PAGAMENTO").toInt(), 2);
    EXPECT_EQ(LogsD("Cupom Pagamentos"), 2);

    EXPECT_TRUE(ev->ExcluirRegEventos_VendasItem(2, 10, 5));
    EXPECT_EQ(Value("select count(*) from EVENTOS_VENDAS_ITEM").toInt(), 1);
    EXPECT_EQ(Value("select CAMPOS from LOG where TABELA = 'Eventos Vendas Item'").toString(),
              "ID=2 | ID_EVENTOS_VENDAS=10 | ID_PRODUTO=1 | QUANTIDADE=1 | PRECO=50");

    // Nothing left of the sale: false, and nothing more written.
    const int logs = Count("LOG");
    EXPECT_FALSE(ev->ExcluirRegEventos_VendasPagamentos(11, 5));
    EXPECT_FALSE(ev->ExcluirRegEventos_VendasAReceber(10, 5));
    EXPECT_FALSE(ev->ExcluirRegEventos_VendasItem(2, 10, 5));
    EXPECT_FALSE(ev->ExcluirRegEventos_VendasCheques(99, 5));  // no such sale
    EXPECT_EQ(Count("LOG"), logs);
}

TEST_F(EventosVendas, ADeletionThatFailsToApplyLeavesTheRowsAndNoAuditRow)
{
    Venda(10, 1, 3, QDate(2026, 1, 10), "1000");
    ReceberVenda(1, 10, 1, 3);
    ReceberVenda(2, 10, 1, 3);
    Exec("CREATE EXCEPTION E_TESTE_RECEBER 'recebimento protegido'");
    Exec("CREATE TRIGGER TR_TESTE_RECEBER FOR LANCAMENTO_A_RECEBER ACTIVE BEFORE DELETE POSITION 0 AS "
         "BEGIN IF (OLD.ID = 2) THEN EXCEPTION E_TESTE_RECEBER; END");
    dialogs->clear();
    EXPECT_FALSE(ev->ExcluirRegEventos_VendasAReceber(10, 5));
    EXPECT_EQ(Value("select count(*) from LANCAMENTO_A_RECEBER").toInt(), 2);
    EXPECT_EQ(LogsD("Lançamentos A Receber"), 0);
    EXPECT_FALSE(dialogs.service->texts().isEmpty());
}


// An item's subtotal on the sales-with-items listing: its quantity less what came back, at its
// price, less its discount and plus its surcharge, also when it has the two.
TEST_F(EventosVendas, AnItemsSubtotalTakesItsDiscountAndItsSurchargeTogether)
{
    Venda(1, 1, 3, QDate(2026, 1, 10), "28");
    ItemVenda(1, 1, 1, 4, "10", "5");
    // 4 taken, 1 back: 3 at 10 = 30, less 3 of discount, plus 1 of surcharge.
    Exec("UPDATE EVENTOS_VENDAS_ITEM SET QUANTIDADE_RETORNO = 1, VALORDESCONTO = 3, VALORACRESCIMO = 1 WHERE ID = 1");
    ASSERT_TRUE(ev->RelEventos_Vendas_Itens("EV.DATA_EVENTO", QDate(2026, 1, 1), QDate(2026, 1, 31), SqlFragment(), true));
    TClientDataSet& r = *ev->cdsRelEventos_Venda_Item;
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("xQtdSaldo").AsInteger(), 3);
    EXPECT_EQ(r.FieldByName("xSubTotal").AsMoney(), Money(28));
}

// Pieces that came back from the party are neither sold nor a cost of the sale: the listing's
// cost, pieces and margin count what the client kept, as the item subtotal does.
TEST_F(EventosVendas, TheCostPiecesAndMarginOfASaleLeaveOutThePiecesThatCameBack)
{
    Venda(1, 1, 3, QDate(2026, 1, 10), "28");
    ItemVenda(1, 1, 1, 4, "10", "5");
    ItemVenda(2, 1, 1, 2, "1", "2");
    Exec("UPDATE EVENTOS_VENDAS_ITEM SET QUANTIDADE_RETORNO = 1 WHERE ID = 1");  // 3 kept at 5: 15
    Exec("UPDATE EVENTOS_VENDAS_ITEM SET QUANTIDADE_RETORNO = 2 WHERE ID = 2");  // all back
    ASSERT_TRUE(ev->RelEventos_Vendas("EV.DATA_EVENTO", QDate(2026, 1, 1), QDate(2026, 1, 31), SqlFragment(), true));
    TClientDataSet& r = *ev->cdsEVENTOS_VENDAS_Rel;
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName("TOTALCUSTO").AsMoney().toSqlText(2), "15.00");
    EXPECT_EQ(r.FieldByName("QUANTIDADEPECAS").AsInteger(), 3);
    EXPECT_EQ(r.FieldByName("xMargemVendidaCupom").AsMoney().toSqlText(2), "86.67");  // 28 / 15 × 100 − 100
}

}  // namespace
