// Note replication, the readjustments of item tax columns and the product's CST/CSOSN.
#include "tests/data/fiscal/FiscalFixture.h"

namespace {

// Copies invoices with ReplicarNotaFiscal and rewrites tax codes, rates and bases on invoice
// items, receipt items and products, checking the stored rows after each step. The copy tests
// build note 5 with notaComTresItens, which loads it into cdsNotaFiscal; that data set is the
// source handed to the copy, and the new note's ID is then read from IDUltimaNotaReplicada. A test
// that updates note 5 afterwards must select it again, or the data set still holds the earlier
// values. The readjustment tests copy nothing and mainly check that neighbouring rows stay as they
// were.
class Replicacao : public FiscalTest {
protected:
    // Many columns are joined in SQL into one string, so one comparison covers them all. In SQL a
    // single null makes the whole joined text null, hence the coalesce around columns that may be
    // null. Trimming affects only the two ends of the joined text, not padding inside it.
    QString texto(const QString& sql, const QVariantList& v = {}) { return scalar(sql, v).toString().trimmed(); }
    void sequencia(const QString& numero, const QString& serie)
    {
        exec("insert into SEQUENCIAL_NFE (ID_EMPRESA, NUM_NOTA, SERIE) values (1, ?, ?)", {numero, serie});
    }
    // Note 5 with three items of fractional quantities, numbered 4, 7 and 9.
    void notaComTresItens()
    {
        produto(1);
        produto(2);
        nota(5, 1, "000000010", "001");
        // Mixes fields a copy must keep, the freight code and the total, with fields it must not
        // inherit: the access key, the NF-e state and the 'S' that marks the XML as generated.
        exec("update NOTAFISCAL set FRETE_POR_CONTA = '1', VALOR_TOTAL_NOTA = 99.5, CHAVE_ACESSO = '123', "
             "NFE_SITUACAO = 'A', XMLNFEGERADO = 'S' where ID = 5");
        // The item numbers have gaps on purpose: a copy that renumbers its items 1, 2, 3 can be
        // told from one that keeps 4, 7, 9.
        itemNota(5, 4, 1, "1.25", "10");
        itemNota(5, 7, 2, "0.5", "3");
        itemNota(5, 9, 1, "2.75", "4");
        exec("update NOTAFISCAL_ITEM set CST = '060', NCM = '01012100' where ID_NOTAFISCAL = 5 and ID = 7");
        // Runs after the updates so that the data set holds them. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(DMClient->SelecionaNotaFiscalID(5));
    }
};

TEST_F(Replicacao, TheCopyTakesTheNextNumberOfThePrincipalSeriesAndItsItemsInOrder)
{
    exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '001' where ID_EMPRESA = 1");
    // The highest number of series 001 is 41, although 7 is inserted after it, and the 90 of
    // series 002 must not count. The copy therefore gets 42, written with leading zeros as
    // 000000042.
    sequencia("000000041", "001");
    sequencia("000000007", "001");
    sequencia("000000090", "002");  // another series
    notaComTresItens();
    ASSERT_TRUE(DMClient->ReplicarNotaFiscal(*DMClient->cdsNotaFiscal)) << dialogs->texts().join('|').toStdString();
    const int nova = DMClient->IDUltimaNotaReplicada;
    ASSERT_GT(nova, 0);
    ASSERT_NE(nova, 5);
    EXPECT_EQ(dialogs->lastText(), "Nota Fiscal de Saída replicada com sucesso Número: \"000000042");
    // Freight code 1 and total 99.50 come from the source. The status is E, the XML mark is back
    // to N, and the key and the state are null, shown here by their substitutes "sem chave" and
    // "-".
    EXPECT_EQ(texto("select NUMERO || '|' || SERIE || '|' || STATUS_NOTA || '|' || INDICADOR_FORMA_PAGAMENTO || '|' || "
                    "DATA_EMISSAO || '|' || XMLNFEGERADO || '|' || FRETE_POR_CONTA || '|' || VALOR_TOTAL_NOTA || '|' || "
                    "coalesce(CHAVE_ACESSO, 'sem chave') || '|' || coalesce(NFE_SITUACAO, '-') from NOTAFISCAL where ID = ?",
                    {nova}),
              "000000042|001|E|0|2026-05-25|N|1|99.50|sem chave|-");
    // The rows are sorted in the inner query so that list receives them in ID order. Source items
    // 4, 7 and 9 become 1, 2 and 3, and CST 060 follows the source's item 7 to the copy's item 2.
    EXPECT_EQ(texto("select list(ID || ':' || ID_PRODUTO || ':' || QUANTIDADE || ':' || coalesce(CST, '') , ' ') from "
                    "(select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? order by ID)",
                    {nova}),
              "1:1:1.25: 2:2:0.50:060 3:1:2.75:");
    // The number is stored as text, so it is trimmed and cast before the comparison with 42. The
    // copy must record the number it used exactly once.
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1 and trim(SERIE) = '001' and cast(trim(NUM_NOTA) as integer) = 42"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5"), 3);  // the source is untouched
}

// A copy is a new note: not cancelled, issued by the user who replicates it, leaving when it is
// issued, changed today, with no access key, protocol answer or tax-authority state of its own.
TEST_F(Replicacao, TheCopyIsANewNoteOfTheCurrentUserAndMoment)
{
    exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '001' where ID_EMPRESA = 1");
    notaComTresItens();
    // Each field gets a value that differs from the one expected in the copy, so a field carried
    // over by mistake shows up.
    exec("update NOTAFISCAL set CANCELADA = 'S', ID_USUARIO = 2, DATA_ENTRADA_SAIDA = '2026-01-10', "
         "HORA_ENTRADA_SAIDA = '08:30:00', DATA_ALT = '2026-01-10', DIGITO_CHAVE_ACESSO = '9', RESPOSTA_SEFAZ = 'autorizada', "
         "CARTA_CORRECAO = 'corrigida', XMLNFEENVIADO = 'S' where ID = 5");
    // The data set was loaded before the update above, so the note is selected again.
    ASSERT_TRUE(DMClient->SelecionaNotaFiscalID(5));
    // User 3 is not the source's user 2, so the copy can only have taken it from here.
    DMClient->IDUsuario = 3;
    // The fixed clock makes the date and time exact: the copy must show 2026-05-25 and 15:45:10,
    // not the source's 2026-01-10 and 08:30.
    Clock::SetFixed(QDateTime(QDate(2026, 5, 25), QTime(15, 45, 10)));
    ASSERT_TRUE(DMClient->ReplicarNotaFiscal(*DMClient->cdsNotaFiscal)) << dialogs->texts().join('|').toStdString();
    const int nova = DMClient->IDUltimaNotaReplicada;
    ASSERT_GT(nova, 0);
    ASSERT_NE(nova, 5);
    EXPECT_EQ(texto("select coalesce(CANCELADA, '-') || '|' || ID_USUARIO || '|' || DATA_EMISSAO || '|' || DATA_ENTRADA_SAIDA "
                    "|| '|' || HORA_ENTRADA_SAIDA || '|' || DATA_ALT || '|' || STATUS_NOTA || '|' || XMLNFEGERADO || '|' || "
                    "XMLNFEENVIADO from NOTAFISCAL where ID = ?",
                    {nova}),
              "N|3|2026-05-25|2026-05-25|15:45:10.0000|2026-05-25|E|N|N");
    // Tests for null, so an empty string left in one of these columns would fail too.
    EXPECT_EQ(count("NOTAFISCAL where ID = ? and CHAVE_ACESSO is null and DIGITO_CHAVE_ACESSO is null and NFE_SITUACAO is null "
                    "and RESPOSTA_SEFAZ is null and CARTA_CORRECAO is null",
                    {nova}),
              1);
    // The source keeps what it had.
    EXPECT_EQ(texto("select CANCELADA || '|' || ID_USUARIO || '|' || DATA_ENTRADA_SAIDA from NOTAFISCAL where ID = 5"),
              "S|2|2026-01-10");
}

// A copy is the same sale: each item keeps its other expenses, the base reduction, the margin and
// base of its ICMS-ST and its ISS, so that the copied header totals still are its items' sums and
// the NF-e of the copy declares the taxes the source declared.
TEST_F(Replicacao, EachItemOfTheCopyKeepsItsExpensesReductionStAndIss)
{
    exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '001' where ID_EMPRESA = 1");
    notaComTresItens();
    // Item 4 becomes item 1 of the copy, where these five values are looked for.
    exec("update NOTAFISCAL_ITEM set VALOR_OUTRO = 2.5, RED_BASE_CALC_ICMS = 41.67, MVA_IVA = 40, BASE_ICMS_ST = 17.5, "
         "VALOR_ISS = 0.3 where ID_NOTAFISCAL = 5 and ID = 4");
    // The header gets the same 2.5 and 17.5 as the item, so header and item sums agree in the
    // source before it is copied.
    exec("update NOTAFISCAL set OUTRAS_DESPESAS_ACESSORIAS = 2.5, BASE_CALC_ICMS_ST = 17.5 where ID = 5");
    ASSERT_TRUE(DMClient->SelecionaNotaFiscalID(5));
    ASSERT_TRUE(DMClient->ReplicarNotaFiscal(*DMClient->cdsNotaFiscal)) << dialogs->texts().join('|').toStdString();
    const int nova = DMClient->IDUltimaNotaReplicada;
    ASSERT_GT(nova, 0);
    // A value the copy lost would appear as -1 in its own place instead of turning the whole text
    // null. The decimals are those of each column: 41.67 reads 41.670000 but 40 reads 40.00.
    EXPECT_EQ(texto("select coalesce(VALOR_OUTRO, -1) || '|' || coalesce(RED_BASE_CALC_ICMS, -1) || '|' || coalesce(MVA_IVA, -1) "
                    "|| '|' || coalesce(BASE_ICMS_ST, -1) || '|' || coalesce(VALOR_ISS, -1) from NOTAFISCAL_ITEM "
                    "where ID_NOTAFISCAL = ? and ID = 1",
                    {nova}),
              "2.500000|41.670000|40.00|17.500000|0.300000");
    // Compares the copy's header with the sums of the copy's own items inside the database. A null
    // sum equals nothing, so losing the values on both sides would also give 0 and fail.
    EXPECT_EQ(count("NOTAFISCAL N where N.ID = ? and N.OUTRAS_DESPESAS_ACESSORIAS = (select sum(I.VALOR_OUTRO) from "
                    "NOTAFISCAL_ITEM I where I.ID_NOTAFISCAL = N.ID) and N.BASE_CALC_ICMS_ST = (select sum(I.BASE_ICMS_ST) "
                    "from NOTAFISCAL_ITEM I where I.ID_NOTAFISCAL = N.ID)",
                    {nova}),
              1);
}

TEST_F(Replicacao, AFailureAtTheSecondItemLeavesNoNoteAndNoSequenceRow)
{
    exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '001' where ID_EMPRESA = 1");
    notaComTresItens();
    db->Exec("CREATE EXCEPTION E_NAO_COPIA 'cópia recusada pelo teste'");
    // Lets through the source note and the copy's first item and refuses the second, so the
    // failure comes when part of the copy has already been inserted.
    db->Exec("CREATE TRIGGER TR_TESTE_NAO_COPIA FOR NOTAFISCAL_ITEM BEFORE INSERT AS BEGIN "
             "IF (NEW.ID_NOTAFISCAL <> 5 AND NEW.ID = 2) THEN EXCEPTION E_NAO_COPIA; END");
    // Counted before the call, so the last check shows that the failed copy used up no number.
    const int sequencias = count("SEQUENCIAL_NFE");
    EXPECT_FALSE(DMClient->ReplicarNotaFiscal(*DMClient->cdsNotaFiscal));
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Replicar Nota Fiscal\":\n")) << dialogs->lastText().toStdString();
    EXPECT_TRUE(dialogs->lastText().contains("cópia recusada pelo teste")) << dialogs->lastText().toStdString();
    // Only the source note and its three items remain: what was inserted before the failure is
    // undone along with the rest.
    EXPECT_EQ(count("NOTAFISCAL"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM"), 3);
    EXPECT_EQ(count("SEQUENCIAL_NFE"), sequencias);
}

TEST_F(Replicacao, TheICMSReductionOfAnItemIsExact)
{
    produto(1);
    nota(5, 1);
    itemNota(5, 1, 1, "1", "1000");
    itemNota(5, 2, 1, "1", "500");
    // 1000 less 20% is 800, less another 10% is 720; 18% of 720 is 129.60.
    ASSERT_TRUE(DMClient->ReajustarReducaoBCICMS_ItemNF(1, 5, 1, Money(20), Money(1000), Money(18), Money(10)));
    EXPECT_EQ(texto("select RED_BASE_CALC_ICMS || ' ' || BASE_ICMS || ' ' || VALOR_ICMS from NOTAFISCAL_ITEM where ID = 1"),
              "20.000000 720.00 129.60");
    EXPECT_TRUE(scalar("select BASE_ICMS from NOTAFISCAL_ITEM where ID = 2").isNull());  // the other item is not touched

    // The rate of every item, rounded to two places; the database computes each value.
    ASSERT_TRUE(DMClient->ReajustarBCICMS_ItemNF(5, 17.456));
    // 17.456 becomes 17.46 before it is applied: 1000 gives 174.60, where the unrounded rate would
    // give 174.56, and 500 gives 87.30. Item 1 has its full base of 1000 again instead of the
    // reduced 720.
    EXPECT_EQ(texto("select list(BASE_ICMS || ':' || TAXA_ICMS || ':' || VALOR_ICMS, ' ') from "
                    "(select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5 order by ID)"),
              "1000.00:17.46:174.60 500.00:17.46:87.30");
    // The four columns become 0, not null; a null would fail the equality in the count below.
    ASSERT_TRUE(DMClient->ReajustarBCICMS_SIMPLES_NACIONAL_ItemNF(5));
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5 and BASE_ICMS = 0 and TAXA_ICMS = 0 and VALOR_ICMS = 0 "
                    "and RED_BASE_CALC_ICMS = 0"),
              2);
}

TEST_F(Replicacao, ReadjustmentsChangeOnlyTheItemTheyName)
{
    produto(1);
    produto(2);
    nota(5, 1);
    itemNota(5, 1, 1, "1", "10");
    itemNota(5, 2, 2, "1", "10");
    // Receipt 8 exists in companies 1 and 2, and both have an item 1 of product 1. A readjustment
    // that ignored the company would also change company 2, whose line must come out untouched.
    cupom(8, 1);
    itemCupom(8, 1, 1, 1, "1", "10");
    itemCupom(8, 1, 2, 2, "1", "10");
    cupom(8, 2);
    itemCupom(8, 2, 1, 1, "1", "10");
    // Item 1 is product 1 and item 2 is product 2, so a call that pairs 1 with 2 matches no row,
    // as the third call shows.
    ASSERT_TRUE(DMClient->ReajustarNCMProduto(1, 5, 1, "22030000"));
    ASSERT_TRUE(DMClient->ReajustarCSTProduto(2, 5, 2, "060"));
    EXPECT_FALSE(DMClient->ReajustarNCMProduto(1, 5, 2, "99999999"));  // no such item: changes nothing, no success
    EXPECT_EQ(texto("select list(coalesce(NCM, '-') || ':' || coalesce(CST, '-'), ' ') from "
                    "(select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5 order by ID)"),
              "22030000:- -:060");
    ASSERT_TRUE(DMClient->ReajustarNCMCupomProduto(1, 1, 8, 1, "22030000"));
    ASSERT_TRUE(DMClient->ReajustarCFOPCupomProduto(2, 1, 8, 2, "5.405"));
    ASSERT_TRUE(DMClient->ReajustarCSTCupomProduto(2, 1, 8, 2, "0500"));
    // Each line reads company, item, NCM, CFOP and CST. Item 1 of company 1 changes only its NCM,
    // item 2 only its CFOP and CST.
    EXPECT_EQ(texto("select list(ID_EMPRESA || ':' || ID || ':' || coalesce(NCM, '-') || ':' || ID_CFOP || ':' || "
                    "coalesce(trim(CST), '-'), ' ') from (select * from CUPOMITEM where IDCUPOM = 8 order by ID_EMPRESA, ID)"),
              "1:1:22030000:5.102:- 1:2:-:5.405:0500 2:1:-:5.102:-");
}

TEST_F(Replicacao, TheProductsCodeFollowsTheIssuersRegime)
{
    // The regime and the code passed in, followed by what the product must hold afterwards: its
    // CST, ID_CST_A and ID_CST_CSOSN.
    struct Caso {
        const char* regime;
        const char* codigo;
        const char* cst;
        int origem, situacao;
    };
    // Regimes S and P store a four-digit code and R a three-digit one, converting when the code
    // given is of the other kind; X keeps 0101 as it is. The first digit is the origin and the
    // rest the situation: under P, 260 becomes 2500, stored as 2 and 500. An empty code under S
    // becomes 0101.
    const Caso casos[] = {
        {"S", "041", "0300", 0, 300}, {"R", "0500", "060", 0, 60}, {"S", "", "0101", 0, 101},
        {"P", "260", "2500", 2, 500}, {"R", "041", "041", 0, 41},  {"X", "0101", "0101", 0, 101},
    };
    for (const Caso& c : casos) {
        // All cases share the same checks, so a failure names its regime and code.
        SCOPED_TRACE(std::string(c.regime) + " " + c.codigo);
        // The product is made afresh for each case because a code that is already set is not
        // replaced; otherwise the second case would still see the first one's result.
        db->Exec("DELETE FROM PRODUTO");
        produto(1);
        DMClient->Emit_TipoRegime = c.regime;
        ASSERT_TRUE(DMClient->Altera_CST_Produto(1, c.codigo));
        // CST_ENTRADA takes the code as it was passed, even where CST is converted: 041 under S
        // gives 041 beside 0300. An empty code is stored there as 000.
        EXPECT_EQ(texto("select coalesce(CST_ENTRADA, '') || '|' || CST || '|' || ID_CST_A || '|' || ID_CST_CSOSN "
                        "from PRODUTO where ID = 1"),
                  QString("%1|%2|%3|%4").arg(QString(c.codigo).isEmpty() ? "000" : c.codigo, c.cst).arg(c.origem).arg(c.situacao));
    }
    // A product whose code is already set is left alone; the change of all products is not.
    DMClient->Emit_TipoRegime = "S";
    db->Exec("DELETE FROM PRODUTO");
    produto(1);
    produto(2);
    exec("update PRODUTO set CST = '0400', ID_CST_CSOSN = 400, CST_ENTRADA = '040' where ID = 1");
    // Returns true although the product keeps its 0400, so success does not mean that something
    // changed.
    ASSERT_TRUE(DMClient->Altera_CST_Produto(1, "041"));
    EXPECT_EQ(texto("select CST || '|' || ID_CST_CSOSN || '|' || CST_ENTRADA from PRODUTO where ID = 1"), "0400|400|040");
    // Under S, 060 becomes 0500 for both products, including product 1, which already had a code.
    ASSERT_TRUE(DMClient->Altera_CST_DosProdutos("060"));
    EXPECT_EQ(count("PRODUTO where CST = '0500' and ID_CST_A = 0 and ID_CST_CSOSN = 500"), 2);
    // Without a regime of its own the company's is read.
    DMClient->Emit_TipoRegime.clear();
    exec("update EMPRESA set TIPO_REGIME = 'R' where ID = 1");
    // The same kind of conversion in reverse: with R read from the company, 0500 becomes 060
    // again. Had the earlier S still applied, both products would have stayed at 0500.
    ASSERT_TRUE(DMClient->Altera_CST_DosProdutos("0500"));
    EXPECT_EQ(count("PRODUTO where CST = '060' and ID_CST_CSOSN = 60"), 2);
}

}  // namespace
