// Invoices: item selections, totals, highest numbers and the deletions with audit rows.
#include "tests/data/fiscal/FiscalFixture.h"
#include "tests/support/TitulosDeTeste.h"

namespace {

// Runs the invoice methods of DMClient and DMClient2 on rows that each test inserts itself, then
// checks the return value, the rows left in the tables, the audit rows in LOG and whether a dialog
// was shown. The deletion tests share one path: insert the target together with near-identical
// neighbours, delete through DMClient, count what went and what stayed, and compare the audit text
// read back by logs. The others cover selections, totals, highest numbers and the cost correction.
// Every test works through the shared DMClient and its data sets, so a selection must run again
// after its rows or settings change.
class NotaFiscal : public FiscalTest {
protected:
    // The ID is drawn from the server, so a test must use the returned value and not assume one.
    // The due date, the value 150.5 and 'DOC' are fixed here and reappear in an expected audit
    // text below as 10/06/2026, 150,50 and DOC; change both together. PARCELA_DE stays 2 whatever
    // instalment is asked for.
    int pagar(int empresa, const QString& numero, const QString& serie, int parcela)
    {
        const int id = DMServer->GenID("LANCAMENTO_A_PAGAR");
        exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
             "IND_AUTORIZACAO, NUM_DOCUMENTO) values (?, ?, ?, 2, 0, 0, 1, 'F', ?, ?, ?, 2, '2026-05-01', '2026-06-10', 150.5, 'S', 'DOC')",
             {id, empresa, kFornecedor, numero, serie, parcela});
        return id;
    }
    // Gives one string per audit row, the action, a colon and the fields, ordered by ID so that
    // index 0 is the lowest ID. The table name must match the text in LOG to the letter, accents
    // included: an unknown name gives an empty list, just like a deletion that wrote nothing.
    QStringList logs(const QString& tabela)
    {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        q.prepare("select CAMPOS, ACAO from LOG where TABELA = ? order by ID");
        q.addBindValue(tabela);
        q.exec();
        while (q.next()) {
            const QVariant v = q.value(0);
            // CAMPOS may arrive as bytes or as text depending on the column type the driver
            // reports; bytes are decoded as UTF-8, so both give the same string. The action is
            // trimmed so that padding cannot come between "D" and the colon.
            l << (q.value(1).toString().trimmed() + ":"
                  + (v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString()));
        }
        return l;
    }
};

TEST_F(NotaFiscal, PayablesOfTheNoteGoWithTheirAuditRowsAndOtherCompaniesKeepTheirs)
{
    // A note without payables (paid at once) has none to delete: no failure, nothing said.
    EXPECT_TRUE(DMClient->ExcluirRegNotaFiscalAPagar("000000555", "001", 1, kFornecedor));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();

    const int p1 = pagar(1, "000000555", "001", 1);
    pagar(1, "000000555", "001", 2);
    // Same number, series, supplier and instalment as p1. Only the company differs, so a deletion
    // that ignored the company would take this row too.
    const int outra = pagar(2, "000000555", "001", 1);
    pagar(1, "000000556", "001", 1);  // another note
    ASSERT_TRUE(DMClient->ExcluirRegNotaFiscalAPagar("000000555", "001", 1, kFornecedor));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID_EMPRESA = 1 and NUM_NOTA = '000000555'"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = 2", {outra}), 1);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where ID_EMPRESA = 1 and NUM_NOTA = '000000556'"), 1);
    const QStringList l = logs("Lançamentos A Pagar");
    // One audit row per payable, not one per note. The ASSERT also stops the test before l[0] is
    // read from an empty list.
    ASSERT_EQ(l.size(), 2);
    // The text is compared literally, including the blank before the first "=" after NUM_NOTA.
    // Dates read day/month/year and money has a decimal comma with two places, so 150.5 is
    // expected as 150,50. The payable inserted first must also be logged first.
    EXPECT_EQ(l[0], QString("D:ID=%1 | NUM_NOTA =000000555 | ID_TIPO_DOCUMENTO=2 | ID_CHEQUE_EXT=0 | ID_USUARIO=1 | "
                            "TIPO_LANCAMENTO=F | PARCELA=1 | DT_VENCIMENTO=10/06/2026 | VALOR=150,50 | NUM_DOCUMENTO=DOC")
                        .arg(p1))
        << l[0].toStdString();
}

TEST_F(NotaFiscal, APayablesPaymentGoesOnlyInTheCurrentCompany)
{
    // "update or insert ... matching" leaves one row whether or not it was there before. The cash
    // and movement rows with ID 0 are matched by company as well, so each company gets its own,
    // and the payments inserted below point to them and to payment type 1.
    db->Exec(QStringList{
        "update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S') matching (ID)",
        "update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) values (0, 1, 1, '2000-01-01', 'T') "
        "matching (ID, ID_EMPRESA)",
        "update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) values (0, 2, 1, '2000-01-01', 'T') "
        "matching (ID, ID_EMPRESA)",
        "update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) values (0, 1, 0, 0, 'X') "
        "matching (ID, ID_EMPRESA)",
        "update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) values (0, 2, 0, 0, 'X') "
        "matching (ID, ID_EMPRESA)",
    });
    // The same payable identifier in both companies, each paid once.
    const int id = pagar(1, "000000555", "001", 1);
    // The row is copied instead of made with pagar, which would draw a new ID. The literal 2 takes
    // the place of the company and the other columns are carried over, so only ID_EMPRESA tells
    // the two payables apart.
    exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
         "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
         "IND_AUTORIZACAO, NUM_DOCUMENTO) select ID, 2, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, IND_AUTORIZACAO, "
         "NUM_DOCUMENTO from LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = 1",
         {id});
    for (int empresa : {1, 2})
        exec("insert into LANCAMENTO_A_PAGAR_PG (ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
             "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, "
             "VALOR_DESCONTO, VALOR_MULTA, VALOR_OUTROS) values (?, ?, 1, 1, 0, 0, 0, 0, 1, '2026-06-10', 150.5, 0, 0, 0, 0)",
             {id, empresa});
    // The other company's payable is paid: its paid total is its payment. The current company's
    // payment is the one the step deletes, its payable going right after it in a note's deletion.
    for (const QString& sql : korva::test::TotalPagoDosPagamentos(korva::test::Titulo::Pagar, {id}, 2)) exec(sql);
    ASSERT_TRUE(DMClient->ExcluirRegNotaFiscalAPagarPag(id, 1, 1)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ? and ID_EMPRESA = 1", {id}), 0);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ? and ID_EMPRESA = 2", {id}), 1);
    // The audit row of a payment is filed under the same table name as that of a payable, so this
    // count covers both kinds. It must still be 1 after the second call, which finds nothing.
    EXPECT_EQ(logs("Lançamentos A Pagar").size(), 1);
    // Nothing left of the current company: nothing deleted, no audit row.
    EXPECT_FALSE(DMClient->ExcluirRegNotaFiscalAPagarPag(id, 1, 1));
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ? and ID_EMPRESA = 2", {id}), 1);
    EXPECT_EQ(logs("Lançamentos A Pagar").size(), 1);
}

TEST_F(NotaFiscal, AFailingDeletionDeletesNothingAndWritesNoAuditRow)
{
    pagar(1, "000000555", "001", 1);
    pagar(1, "000000555", "001", 2);
    // The exception has to exist before the trigger that names it. The trigger refuses every
    // delete on the table, so the method meets a database error and not merely an absence of rows.
    db->Exec("CREATE EXCEPTION E_NAO_EXCLUI 'exclusão recusada pelo teste'");
    db->Exec("CREATE TRIGGER TR_TESTE_NAO_EXCLUI FOR LANCAMENTO_A_PAGAR BEFORE DELETE AS BEGIN EXCEPTION E_NAO_EXCLUI; END");
    EXPECT_FALSE(DMClient->ExcluirRegNotaFiscalAPagar("000000555", "001", 1, kFornecedor));
    // A database error is shown to the user. That differs from a deletion that finds no row, which
    // in the tests below returns false without a dialog.
    EXPECT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR where NUM_NOTA = '000000555'"), 2);
    // The audit row and the deletion stand or fall together: a row left here would record a
    // deletion that did not happen.
    EXPECT_TRUE(logs("Lançamentos A Pagar").isEmpty());
}

TEST_F(NotaFiscal, TheItemOfAProductGoesWithTheLowestNumberFirst)
{
    produto(1);
    produto(2);
    nota(5, 1);
    // Product 1 has items 3 and 1, the higher number inserted first, so a choice by insertion
    // order would remove item 3 and fail. Item 2 belongs to product 2 and has to stay.
    itemNota(5, 3, 1, "1", "10");
    itemNota(5, 1, 1, "2", "12.5");
    itemNota(5, 2, 2, "1", "7");
    ASSERT_TRUE(DMClient->ExcluirRegNotaFiscalItem(5, 1, 1));
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5 and ID = 1"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5"), 2);
    // The audit text checked below has no "=" after ID_NOTAFISCAL. The comparison is literal, so
    // any change to how the deletion builds its text must be made here as well.
    const QStringList l = logs("Nota Fiscal Item");
    ASSERT_EQ(l.size(), 1);
    // The unit price as stored, with its six decimals.
    EXPECT_EQ(l[0], "D:ID=1 | ID_NOTAFISCAL5 | ID_PRODUTO=1 | VALOR_UNITARIO=12,500000") << l[0].toStdString();
    // Items 2 and 3 remain. The answer is the highest item number, 3, and not the number of items,
    // 2.
    EXPECT_EQ(DMClient->SelecionaNotaFiscalItemMax(5), 3);
    // The note has no item of product 9. The call returns false and, as the next check shows,
    // stays silent: nothing to delete is not an error.
    EXPECT_FALSE(DMClient->ExcluirRegNotaFiscalItem(5, 9, 1));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(NotaFiscal, PaymentLinesOfTheNoteGoWithOneAuditRowEach)
{
    nota(5, 1);
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO) values (1, 'DINHEIRO')");
    exec("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, DATA, VALOR) values (1, 5, 1, '2026-05-10', 30)");
    exec("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, DATA, VALOR) values (2, 5, 1, '2026-05-11', 20)");
    ASSERT_TRUE(DMClient->ExcluirRegNotaFiscalPagamentos(5, 1));
    EXPECT_EQ(count("NOTAFISCALPAGAMENTO"), 0);
    const QStringList l = logs("Nota Fiscal Pagamentos");
    ASSERT_EQ(l.size(), 2);
    // The second row belongs to payment 2, so the lines are logged in ID order. Its value 20
    // appears as 20,00 and its date as 11/05/2026.
    EXPECT_EQ(l[1], "D:ID=2 | id_notafiscal=5 | ID_TIPOPAGAMENTO=1 | DATA=11/05/2026 | VALOR=20,00") << l[1].toStdString();
}

TEST_F(NotaFiscal, TheDifalRowOfTheItemGoesWithItsAuditRow)
{
    produto(1);
    nota(5, 1);
    itemNota(5, 1, 1, "1", "10");
    itemNota(5, 2, 1, "1", "10");
    // Both rows have the same note and product, so only the item number, the last argument of the
    // deletion, can pick the right one: item 2 goes and item 1 stays.
    for (int item : {1, 2})
        exec("insert into NOTAFISCAL_ITEM_DIFAL (IDNOTAITEM, IDNOTA, ID_PRODUTO, ALIQUOTA_FCP, VALOR_FCP) values (?, 5, 1, 2, 0.2)",
             {item});
    ASSERT_TRUE(DMClient->ExcluirRegNotaFiscalItemDifal(5, 1, 1, 2));
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTAITEM = 2"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL where IDNOTAITEM = 1"), 1);
    const QStringList l = logs("Nota Fiscal Item Difal");
    ASSERT_EQ(l.size(), 1);
    // Only the end of the text is compared; a change in the fields before it would not be noticed
    // here.
    EXPECT_TRUE(l[0].endsWith(" | ID_NOTAFISCAL5 | ID_PRODUTO=1")) << l[0].toStdString();
    // Item 1 still has its row, so the selection has a record from which the lookup field can show
    // the product's description.
    ASSERT_TRUE(DMClient2->SelecionaNotaItemDifal(5));
    EXPECT_EQ(DMClient2->cdsNotaFiscal_Item_Difal->FieldByName("lookProduto").AsString(), "PRODUTO 1");
    // Repeating the call that has just succeeded finds no row: false, and no dialog.
    EXPECT_FALSE(DMClient->ExcluirRegNotaFiscalItemDifal(5, 1, 1, 2));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(NotaFiscal, PaymentLinesCarryTheirNfeCodes)
{
    nota(5, 1);
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, GERAR_A_RECEBER) "
         "values (1, 'CARTAO', 3, 2, 'S')");
    exec("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, DATA, VALOR) values (8, 5, 1, '2026-05-10', 30.25)");
    ASSERT_TRUE(DMClient->SelecionaNotaFiscalPagamentoNFCe(5));
    // A reference to the shared auxiliary data set, not a copy. The second selection below refills
    // it, and the later checks read the new rows through the same name.
    TClientDataSet& ds = *DMClient->cdsAuxiliar__;
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("tPag").AsInteger(), 3);
    EXPECT_EQ(ds.FieldByName("tBand").AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName("valor").AsMoney(), Money::parse("30.25"));
    // A type whose card flag is not in the flag table (an older database where the flag's key
    // could not be made) keeps its line, with no flag.
    exec("alter table TIPOPAGAMENTO drop constraint FK_TIPOPAGAMENTO_NFCE_BANDEIRA");
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, GERAR_A_RECEBER) "
         "values (2, 'CARTAO ELO', 3, 6, 'N')");
    exec("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, DATA, VALOR) values (9, 5, 2, '2026-05-10', 10)");
    ASSERT_TRUE(DMClient->SelecionaNotaFiscalPagamentoNFCe(5));
    // A selection that demanded a match in the flag table would drop the second payment and give 1
    // here.
    ASSERT_EQ(ds.RecordCount(), 2);
    // Moves to payment 9, the one whose flag 6 is unknown. Its tBand must be null, which is not
    // the same as a flag numbered 0.
    ds.Last();
    EXPECT_EQ(ds.FieldByName("tPag").AsInteger(), 3);
    EXPECT_TRUE(ds.FieldByName("tBand").IsNull());
    EXPECT_EQ(ds.FieldByName("valor").AsMoney(), Money(10));
    // The lookup of the payment line reads the payment types the forms keep open.
    DMClient->cdsTipoPagamento->Close();
    // The command is changed while the data set is closed, and it is opened only after both
    // payment types are inserted, so the lookup can find them.
    DMClient->cdsTipoPagamento->SetCommandText("select * from TIPOPAGAMENTO order by ID");
    DMClient->cdsTipoPagamento->Open();
    ASSERT_TRUE(DMClient->SelecionaNotaFiscaPagamento(5));
    // The current line is payment 8, of type 1, whose GERAR_A_RECEBER is 'S'. Payment 9 is of type
    // 2 and would give 'N'.
    EXPECT_EQ(DMClient->cdsNOTAFISCALPAGAMENTO->FieldByName("lookupgerarareceber").AsString(), "S");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(NotaFiscal, TotalsOfTheItems)
{
    produto(1);
    nota(5, 1);
    nota(6, 1, "000000002");
    // Both start at 9 so that the zeros checked below prove that the method writes its outputs
    // even when it returns false for a note without items.
    Money qtd = Money(9), total = Money(9);
    EXPECT_FALSE(DMClient->TotalItensNotaFiscal_Qtd_ValorProdutos(5, qtd, total));
    EXPECT_EQ(qtd, Money());
    EXPECT_EQ(total, Money());
    EXPECT_EQ(DMClient->TotalItensNotaFiscal(5), 0.0);
    EXPECT_EQ(DMClient->SelecionaNotaFiscalItemMax(5), 0);

    // Quantities adding up to 0: the sums, and false.
    itemNota(5, 1, 1, "2", "10");
    itemNota(5, 2, 1, "-2", "5");
    // The quantities give 2 - 2 = 0 and the values 2 × 10 - 2 × 5 = 10. The result follows the
    // quantity: false, although the total is not zero.
    EXPECT_FALSE(DMClient->TotalItensNotaFiscal_Qtd_ValorProdutos(5, qtd, total));
    EXPECT_EQ(qtd, Money());
    EXPECT_EQ(total, Money(10));

    itemNota(6, 1, 1, "1.5", "10");
    itemNota(6, 2, 1, "2", "0.25");
    // Quantities 1.5 + 2 = 3.5; values 1.5 × 10 + 2 × 0.25 = 15.5.
    EXPECT_TRUE(DMClient->TotalItensNotaFiscal_Qtd_ValorProdutos(6, qtd, total));
    EXPECT_EQ(qtd, Money::parse("3.5"));
    EXPECT_EQ(total, Money::parse("15.5"));
    // This total is the sum of the quantities, 3.5, and not the value of the items, 15.5.
    EXPECT_DOUBLE_EQ(DMClient->TotalItensNotaFiscal(6), 3.5);
    // The highest note is taken by ID: note 6 carries the number 000000002.
    EXPECT_EQ(DMClient->SelecionaMaxNotaFiscal(), 6);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(NotaFiscal, TheHighestNoteOfAnEmptyTableIsZero)
{
    // On an empty table a caller gets a plain 0, with no error to handle.
    EXPECT_EQ(DMClient->SelecionaMaxNotaFiscal(), 0);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(NotaFiscal, ItemsShowTheLongDescriptionWhenTheSettingAsksForIt)
{
    produto(1);
    nota(5, 1);
    itemNota(5, 1, 1, "1", "10");
    // Only "S" asks for the long description; an empty setting behaves like "N". The selection
    // runs again for each value because the setting takes effect when the items are selected.
    for (const auto& [ajuste, esperado] : {std::pair{"S", "PRODUTO 1 LONGO"}, std::pair{"N", "PRODUTO 1"}, std::pair{"", "PRODUTO 1"}}) {
        DMClient->UsarDescr_Longa_Cupom = ajuste;
        ASSERT_TRUE(DMClient->SelecionaNotaFiscalItem(5));
        EXPECT_EQ(DMClient->cdsNotaFiscalItemRel->FieldByName("DESCRICAOECF").AsString(), esperado) << ajuste;
        EXPECT_EQ(DMClient->cdsNotaFiscalItemRel->FieldByName("CODBAR").AsString(), "1");
    }
    // The loop leaves the setting empty, so the short description is expected from this second
    // data set too.
    ASSERT_TRUE(DMClient->SelecionaNotaFiscalItens(5));
    EXPECT_EQ(DMClient->cdsNotaFiscalItem->FieldByName("DESCRICAOECF").AsString(), "PRODUTO 1");
}

TEST_F(NotaFiscal, TheCostCorrectionSetsEveryItemOfTheNote)
{
    produto(1);
    nota(5, 1);
    nota(6, 1, "000000002");
    itemNota(5, 1, 1, "1", "10");
    itemNota(5, 2, 1, "1", "10");
    itemNota(6, 1, 1, "1", "10");
    // The method takes no price: it writes the fixed cost 0.01 to both items of note 5. Note 6
    // shows that the change is limited to the note asked for.
    ASSERT_TRUE(DMClient->AlteraPrecoCustoNotaFiscal(5));
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5 and PRECO_CUSTO = 0.01"), 2);
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 6 and PRECO_CUSTO = 0.01"), 0);
}

}  // namespace
