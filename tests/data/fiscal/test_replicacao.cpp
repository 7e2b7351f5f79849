// Note replication, the readjustments of item tax columns and the product's CST/CSOSN.
#include "tests/data/fiscal/FiscalFixture.h"

namespace {

class Replicacao : public FiscalTest {
protected:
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
        exec("update NOTAFISCAL set FRETE_POR_CONTA = '1', VALOR_TOTAL_NOTA = 99.5, CHAVE_ACESSO = '123', "
             "NFE_SITUACAO = 'A', XMLNFEGERADO = 'S' where ID = 5");
        itemNota(5, 4, 1, "1.25", "10");
        itemNota(5, 7, 2, "0.5", "3");
        itemNota(5, 9, 1, "2.75", "4");
        exec("update NOTAFISCAL_ITEM set CST = '060', NCM = '01012100' where ID_NOTAFISCAL = 5 and ID = 7");
        ASSERT_TRUE(DMClient->SelecionaNotaFiscalID(5));
    }
};

TEST_F(Replicacao, TheCopyTakesTheNextNumberOfThePrincipalSeriesAndItsItemsInOrder)
{
    exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '001' where ID_EMPRESA = 1");
    sequencia("000000041", "001");
    sequencia("000000007", "001");
    sequencia("000000090", "002");  // another series
    notaComTresItens();
    ASSERT_TRUE(DMClient->ReplicarNotaFiscal(*DMClient->cdsNotaFiscal)) << dialogs->texts().join('|').toStdString();
    const int nova = DMClient->IDUltimaNotaReplicada;
    ASSERT_GT(nova, 0);
    ASSERT_NE(nova, 5);
    EXPECT_EQ(dialogs->lastText(), "Nota Fiscal de Saída replicada com sucesso Número: \"000000042");
    EXPECT_EQ(texto("select NUMERO || '|' || SERIE || '|' || STATUS_NOTA || '|' || INDICADOR_FORMA_PAGAMENTO || '|' || "
                    "DATA_EMISSAO || '|' || XMLNFEGERADO || '|' || FRETE_POR_CONTA || '|' || VALOR_TOTAL_NOTA || '|' || "
                    "coalesce(CHAVE_ACESSO, 'sem chave') || '|' || coalesce(NFE_SITUACAO, '-') from NOTAFISCAL where ID = ?",
                    {nova}),
              "000000042|001|E|0|2026-05-25|N|1|99.50|sem chave|-");
    EXPECT_EQ(texto("select list(ID || ':' || ID_PRODUTO || ':' || QUANTIDADE || ':' || coalesce(CST, '') , ' ') from "
                    "(select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? order by ID)",
                    {nova}),
              "1:1:1.25: 2:2:0.50:060 3:1:2.75:");
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1 and trim(SERIE) = '001' and cast(trim(NUM_NOTA) as integer) = 42"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5"), 3);  // the source is untouched
}

// A copy is a new note: not cancelled, issued by the user who replicates it, leaving when it is
// issued, changed today, with no access key, protocol answer or tax-authority state of its own.
TEST_F(Replicacao, TheCopyIsANewNoteOfTheCurrentUserAndMoment)
{
    exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '001' where ID_EMPRESA = 1");
    notaComTresItens();
    exec("update NOTAFISCAL set CANCELADA = 'S', ID_USUARIO = 2, DATA_ENTRADA_SAIDA = '2026-01-10', "
         "HORA_ENTRADA_SAIDA = '08:30:00', DATA_ALT = '2026-01-10', DIGITO_CHAVE_ACESSO = '9', RESPOSTA_SEFAZ = 'autorizada', "
         "CARTA_CORRECAO = 'corrigida', XMLNFEENVIADO = 'S' where ID = 5");
    ASSERT_TRUE(DMClient->SelecionaNotaFiscalID(5));
    DMClient->IDUsuario = 3;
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
    EXPECT_EQ(count("NOTAFISCAL where ID = ? and CHAVE_ACESSO is null and DIGITO_CHAVE_ACESSO is null and NFE_SITUACAO is null "
                    "and RESPOSTA_SEFAZ is null and CARTA_CORRECAO is null",
                    {nova}),
              1);
    // The source keeps what it had.
    EXPECT_EQ(texto("select CANCELADA || '|' || ID_USUARIO || '|' || DATA_ENTRADA_SAIDA from NOTAFISCAL where ID = 5"),
              "S|2|2026-01-10");
}

// The copy's header totals are those of its items, as the source's were: an item's other expenses,
// ICMS-ST base and margin, base reduction, ISS and import taxes come along with it. Item 4 has
// 1.25 x 10.00 with 3.00 of other expenses, 40.00 of ICMS-ST base (30 % margin), a 20 % reduction
// and 7.50 of import tax on a base of 60.00; the header holds 3.00, 40.00, 60.00 and 7.50.
TEST_F(Replicacao, TheCopysItemsCarryEveryFigureItsTotalsAreMadeOf)
{
    exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '001' where ID_EMPRESA = 1");
    notaComTresItens();
    exec("update NOTAFISCAL_ITEM set VALOR_OUTRO = 3, BASE_ICMS_ST = 40, MVA_IVA = 30, RED_BASE_CALC_ICMS = 20, "
         "VALOR_ISS = 1.5, BASE_IMPOSTO_IMPORT = 60, VALOR_ADUANEIRAS = 2, VALOR_IOF_IMPOSTO_IMPORT = 0.5, "
         "VALOR_IMPOSTO_IMPORT = 7.5 where ID_NOTAFISCAL = 5 and ID = 4");
    exec("update NOTAFISCAL set OUTRAS_DESPESAS_ACESSORIAS = 3, BASE_CALC_ICMS_ST = 40, TOTAL_BASE_IMPOSTO_IMPORT = 60, "
         "TOTAL_ADUANEIRAS = 2, TOTAL_IOF_IMPOSTO_IMPORT = 0.5, TOTAL_IMPOSTO_IMPORT = 7.5 where ID = 5");
    ASSERT_TRUE(DMClient->SelecionaNotaFiscalID(5));
    ASSERT_TRUE(DMClient->ReplicarNotaFiscal(*DMClient->cdsNotaFiscal)) << dialogs->texts().join('|').toStdString();
    const int nova = DMClient->IDUltimaNotaReplicada;
    ASSERT_GT(nova, 0);
    const QString item = QStringLiteral(
        "select VALOR_OUTRO || '|' || BASE_ICMS_ST || '|' || MVA_IVA || '|' || RED_BASE_CALC_ICMS || '|' || VALOR_ISS || '|' "
        "|| BASE_IMPOSTO_IMPORT || '|' || VALOR_ADUANEIRAS || '|' || VALOR_IOF_IMPOSTO_IMPORT || '|' || VALOR_IMPOSTO_IMPORT "
        "from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = ?");
    EXPECT_EQ(texto(item, {nova, 1}), texto(item, {5, 4}));
    EXPECT_EQ(texto(item, {nova, 1}), "3.000000|40.000000|30.00|20.000000|1.500000|60.000000|2.000000|0.500000|7.500000");
    // Header against items, on the copy.
    const struct {
        const char* cabecalho;
        const char* item;
    } somas[] = {{"OUTRAS_DESPESAS_ACESSORIAS", "VALOR_OUTRO"},       {"BASE_CALC_ICMS_ST", "BASE_ICMS_ST"},
                 {"TOTAL_BASE_IMPOSTO_IMPORT", "BASE_IMPOSTO_IMPORT"}, {"TOTAL_ADUANEIRAS", "VALOR_ADUANEIRAS"},
                 {"TOTAL_IOF_IMPOSTO_IMPORT", "VALOR_IOF_IMPOSTO_IMPORT"}, {"TOTAL_IMPOSTO_IMPORT", "VALOR_IMPOSTO_IMPORT"}};
    for (const auto& c : somas) {
        const Money cabecalho = Money::parse(texto(QString("select coalesce(%1, 0) from NOTAFISCAL where ID = ?").arg(c.cabecalho), {nova}));
        const Money itens = Money::parse(
            texto(QString("select sum(coalesce(%1, 0)) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?").arg(c.item), {nova}));
        EXPECT_EQ(cabecalho, itens) << c.cabecalho;
        EXPECT_GT(itens, Money()) << c.item;
    }
}

TEST_F(Replicacao, AFailureAtTheSecondItemLeavesNoNoteAndNoSequenceRow)
{
    exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '001' where ID_EMPRESA = 1");
    notaComTresItens();
    db->Exec("CREATE EXCEPTION E_NAO_COPIA 'cópia recusada pelo teste'");
    db->Exec("CREATE TRIGGER TR_TESTE_NAO_COPIA FOR NOTAFISCAL_ITEM BEFORE INSERT AS BEGIN "
             "IF (NEW.ID_NOTAFISCAL <> 5 AND NEW.ID = 2) THEN EXCEPTION E_NAO_COPIA; END");
    const int sequencias = count("SEQUENCIAL_NFE");
    EXPECT_FALSE(DMClient->ReplicarNotaFiscal(*DMClient->cdsNotaFiscal));
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Replicar Nota Fiscal\":\n")) << dialogs->lastText().toStdString();
    EXPECT_TRUE(dialogs->lastText().contains("cópia recusada pelo teste")) << dialogs->lastText().toStdString();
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
    ASSERT_TRUE(DMClient->ReajustarReducaoBCICMS_ItemNF(1, 5, 1, Money(20), Money(1000), Money(18), Money(10)));
    EXPECT_EQ(texto("select RED_BASE_CALC_ICMS || ' ' || BASE_ICMS || ' ' || VALOR_ICMS from NOTAFISCAL_ITEM where ID = 1"),
              "20.000000 720.00 129.60");
    EXPECT_TRUE(scalar("select BASE_ICMS from NOTAFISCAL_ITEM where ID = 2").isNull());  // the other item is not touched

    // The rate of every item, rounded to two places; the database computes each value.
    ASSERT_TRUE(DMClient->ReajustarBCICMS_ItemNF(5, 17.456));
    EXPECT_EQ(texto("select list(BASE_ICMS || ':' || TAXA_ICMS || ':' || VALOR_ICMS, ' ') from "
                    "(select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5 order by ID)"),
              "1000.00:17.46:174.60 500.00:17.46:87.30");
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
    cupom(8, 1);
    itemCupom(8, 1, 1, 1, "1", "10");
    itemCupom(8, 1, 2, 2, "1", "10");
    cupom(8, 2);
    itemCupom(8, 2, 1, 1, "1", "10");
    ASSERT_TRUE(DMClient->ReajustarNCMProduto(1, 5, 1, "22030000"));
    ASSERT_TRUE(DMClient->ReajustarCSTProduto(2, 5, 2, "060"));
    EXPECT_FALSE(DMClient->ReajustarNCMProduto(1, 5, 2, "99999999"));  // no such item: changes nothing, no success
    EXPECT_EQ(texto("select list(coalesce(NCM, '-') || ':' || coalesce(CST, '-'), ' ') from "
                    "(select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 5 order by ID)"),
              "22030000:- -:060");
    ASSERT_TRUE(DMClient->ReajustarNCMCupomProduto(1, 1, 8, 1, "22030000"));
    ASSERT_TRUE(DMClient->ReajustarCFOPCupomProduto(2, 1, 8, 2, "5.405"));
    ASSERT_TRUE(DMClient->ReajustarCSTCupomProduto(2, 1, 8, 2, "0500"));
    EXPECT_EQ(texto("select list(ID_EMPRESA || ':' || ID || ':' || coalesce(NCM, '-') || ':' || ID_CFOP || ':' || "
                    "coalesce(trim(CST), '-'), ' ') from (select * from CUPOMITEM where IDCUPOM = 8 order by ID_EMPRESA, ID)"),
              "1:1:22030000:5.102:- 1:2:-:5.405:0500 2:1:-:5.102:-");
}

TEST_F(Replicacao, TheProductsCodeFollowsTheIssuersRegime)
{
    struct Caso {
        const char* regime;
        const char* codigo;
        const char* cst;
        int origem, situacao;
    };
    const Caso casos[] = {
        {"S", "041", "0300", 0, 300}, {"R", "0500", "060", 0, 60}, {"S", "", "0101", 0, 101},
        {"P", "260", "2500", 2, 500}, {"R", "041", "041", 0, 41},  {"X", "0101", "0101", 0, 101},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.regime) + " " + c.codigo);
        db->Exec("DELETE FROM PRODUTO");
        produto(1);
        DMClient->Emit_TipoRegime = c.regime;
        ASSERT_TRUE(DMClient->Altera_CST_Produto(1, c.codigo));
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
    ASSERT_TRUE(DMClient->Altera_CST_Produto(1, "041"));
    EXPECT_EQ(texto("select CST || '|' || ID_CST_CSOSN || '|' || CST_ENTRADA from PRODUTO where ID = 1"), "0400|400|040");
    ASSERT_TRUE(DMClient->Altera_CST_DosProdutos("060"));
    EXPECT_EQ(count("PRODUTO where CST = '0500' and ID_CST_A = 0 and ID_CST_CSOSN = 500"), 2);
    // Without a regime of its own the company's is read.
    DMClient->Emit_TipoRegime.clear();
    exec("update EMPRESA set TIPO_REGIME = 'R' where ID = 1");
    ASSERT_TRUE(DMClient->Altera_CST_DosProdutos("0500"));
    EXPECT_EQ(count("PRODUTO where CST = '060' and ID_CST_CSOSN = 60"), 2);
}

}  // namespace
