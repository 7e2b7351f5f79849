// Promotions against a new database of the current layout: the price lookup of a sale at
// the fixed clock (validity to the second, deleted promotions, a fixed choice among
// several), the calculated promotional price and margin, the conflict query with its two
// lists, the product choice and the bar-code check.
#include "tests/data/registrations/ProdutosFixture.h"

#include "data/Transacao.h"
#include "platform/Clock.h"

namespace {

const QDateTime kAgora(QDate(2026, 5, 12), QTime(10, 0, 0));

class PromocaoTest : public ProdutosTest {
protected:
    void SetUp() override
    {
        ProdutosTest::SetUp();
        if (IsSkipped()) return;
        Clock::SetFixed(kAgora);
        empresa(2);
        db->Exec({"UPDATE OR INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (1, 0, 'Sub Geral') MATCHING (IDSUBSETOR, IDSETOR)",
                  "UPDATE OR INSERT INTO PRODUTO_ESTACAO (ID, DESCRICAO) VALUES (0, 'Nenhuma Estação') MATCHING (ID)"});
        produto(1, "7890000000011", "10", "19.99", {1, 2});
        produto(2, "7890000000028", "0", "50", {1});
        produto(3, "7890000000035", "5", "8", {2});
        db->Exec("UPDATE PRODUTO SET DT_ULTIMA_ENTRADA = '2026-03-15'");
    }
    void TearDown() override { Clock::SetFixed(QDateTime()); }

    // Promotion `id` valid from `inicio` to `fim` with kind `tipo`, in the companies, for
    // the products, with `valor` for each payment-form group.
    void promocao(int id, const QString& inicio, const QString& fim, const QString& tipo, const QList<int>& empresas,
                  const QList<int>& produtos, const QList<int>& grupos, const QString& valor, const QString& excluido = "N")
    {
        db->Exec(QStringLiteral("INSERT INTO PROMOCAO (ID, NOME_PROMOCAO, PRECO_FIXO, ID_PRODUTO, ID_PRODUTO_MARCA, ID_PRODUTO_SETOR, "
                                "ID_PRODUTO_SUBSETOR, ID_PRODUTO_ESTACAO, DT_ENTRADAEST_INICIO, DT_ENTRADAEST_FIM, DT_INICIO_PROMO, "
                                "DT_FIM_PROMO, TIPO_APLICACAO_VLTX, COMO_TRATAR_PROMO, DATA_ALT, EXCLUIDO) VALUES (%1, 'PROMO %1', "
                                "'N', %2, 900, 0, 1, 0, '2026-01-01', '2026-12-31', '%3', '%4', '%5', 'D', CURRENT_TIMESTAMP, '%6')")
                     .arg(id)
                     .arg(produtos.value(0))
                     .arg(inicio, fim, tipo, excluido));
        for (int e : empresas)
            db->Exec(QStringLiteral("INSERT INTO PROMOCAO_EMPRESA (ID_EMPRESA, ID_PROMOCAO) VALUES (%1, %2)").arg(e).arg(id));
        for (int p : produtos)
            db->Exec(QStringLiteral("INSERT INTO PROMOCAO_ITEM (ID_PROMOCAO, ID_PRODUTO) VALUES (%1, %2)").arg(id).arg(p));
        for (int g : grupos)
            db->Exec(QStringLiteral("INSERT INTO PROMOCAO_PRECO (ID_PROMOCAO, ID_FORMAPAGAMENTO_GRUPO, VALOR_TAXA_PROMO, DATA_ALT) "
                                    "VALUES (%1, %2, %3, CURRENT_TIMESTAMP)")
                         .arg(id)
                         .arg(g)
                         .arg(valor));
    }
    struct Resultado {
        bool emVigor;
        Money taxa;
        QString tipo, como;
    };
    Resultado verifica(int empresa, int produto, int grupo)
    {
        Resultado r{};
        r.emVigor = DMClient2->Verificar_Promocao_Venda(empresa, produto, grupo, r.taxa, r.tipo, r.como);
        return r;
    }
    QList<int> ids(TClientDataSet& ds)
    {
        QList<int> l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName("ID").AsInteger();
        return l;
    }
};

TEST_F(PromocaoTest, ValidityIsComparedWithTheSameMomentToTheSecond)
{
    promocao(1, "2026-05-01 00:00:00", "2026-05-12 10:00:00", "P", {1}, {1}, {1}, "10");
    Resultado r = verifica(1, 1, 1);
    EXPECT_TRUE(r.emVigor);
    EXPECT_EQ(r.taxa, Money(10));
    EXPECT_EQ(r.tipo, "P");
    EXPECT_EQ(r.como, "D");

    Clock::SetFixed(kAgora.addSecs(1));
    r = verifica(1, 1, 1);
    EXPECT_FALSE(r.emVigor);
    EXPECT_EQ(r.taxa, Money());
    EXPECT_TRUE(r.tipo.isEmpty());
    EXPECT_TRUE(r.como.isEmpty());

    // Another company, group or product has no promotion; nor one before its start.
    Clock::SetFixed(kAgora);
    EXPECT_FALSE(verifica(2, 1, 1).emVigor);
    EXPECT_FALSE(verifica(1, 1, 2).emVigor);
    EXPECT_FALSE(verifica(1, 2, 1).emVigor);
    Clock::SetFixed(QDateTime(QDate(2026, 4, 30), QTime(23, 59, 59)));
    EXPECT_FALSE(verifica(1, 1, 1).emVigor);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(PromocaoTest, SeveralPromotionsInForceAlwaysGiveTheLatestStartThenTheHighestNumber)
{
    promocao(5, "2026-05-01 00:00:00", "2026-06-01 00:00:00", "V", {1}, {1}, {1}, "15");
    promocao(3, "2026-05-10 00:00:00", "2026-06-01 00:00:00", "V", {1}, {1}, {1}, "14");
    promocao(4, "2026-05-10 00:00:00", "2026-06-01 00:00:00", "V", {1}, {1}, {1}, "13");
    promocao(9, "2026-05-11 00:00:00", "2026-06-01 00:00:00", "V", {1}, {1}, {1}, "12", "S");  // deleted: not in force
    for (int vez = 0; vez < 3; ++vez) EXPECT_EQ(verifica(1, 1, 1).taxa, Money(13));
    db->Exec("UPDATE PROMOCAO SET EXCLUIDO = NULL WHERE ID = 9");
    EXPECT_EQ(verifica(1, 1, 1).taxa, Money(12));
    // Inside a transaction (the statement kept for it) the same answers; once it ended, what
    // another connection committed is seen.
    {
        TTransacao t(DMServer);
        EXPECT_EQ(verifica(1, 1, 1).taxa, Money(12));
        EXPECT_EQ(verifica(1, 1, 1).taxa, Money(12));
        EXPECT_FALSE(verifica(2, 1, 1).emVigor);
        db->Exec("UPDATE PROMOCAO SET EXCLUIDO = 'S' WHERE ID = 9");
        t.Commit();
    }
    EXPECT_EQ(verifica(1, 1, 1).taxa, Money(13));
    {
        TTransacao t(DMServer);
        EXPECT_EQ(verifica(1, 1, 1).taxa, Money(13));
        t.Commit();
    }
    // What another statement of this same station committed is seen by the next lookup too.
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.exec("UPDATE PROMOCAO SET EXCLUIDO = 'N' WHERE ID = 9"));
    }
    EXPECT_EQ(verifica(1, 1, 1).taxa, Money(12));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(PromocaoTest, PromotionalPriceAndMarginOfTheItems)
{
    promocao(1, "2026-05-01 00:00:00", "2026-06-01 00:00:00", "P", {1}, {1, 2}, {1}, "10");
    promocao(2, "2026-05-01 00:00:00", "2026-06-01 00:00:00", "V", {1}, {1}, {2}, "15");
    ASSERT_TRUE(DMClient2->Consulta_Promocao_Item(SqlFragment(" and P.ID = ?", {1})));
    TClientDataSet& ds = *DMClient2->cdsConsulta_Promocao_Item;
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.FieldByName("xValorTaxa").AsMoney(), Money::parse("17.99"));  // 19.99 - 1.999
    EXPECT_EQ(ds.FieldByName("xMargemFinal").AsMoney(), Money::parse("79.9"));  // 17.99 / 10 x 100 - 100
    EXPECT_EQ(ds.FieldByName("xTipo_Aplicacao_VLTX").AsString(), "Percentual");
    EXPECT_EQ(ds.FieldByName("xComo_Tratar_Promo").AsString(), "Desc.Direto");
    ds.Next();
    EXPECT_EQ(ds.FieldByName("xValorTaxa").AsMoney(), Money(45));
    EXPECT_EQ(ds.FieldByName("xMargemFinal").AsMoney(), Money());  // no cost
    ASSERT_TRUE(DMClient2->Consulta_Promocao_Item(SqlFragment(" and P.ID = ?", {2})));
    EXPECT_EQ(ds.FieldByName("xValorTaxa").AsMoney(), Money::parse("19.99"));  // kind "V": the sale price
    EXPECT_EQ(DMClient2->Consulta_Promocao_Item_Count(1), 2);
    EXPECT_EQ(DMClient2->Consulta_Promocao_Item_Count(7), 0);

    ASSERT_TRUE(DMClient2->Consulta_Promocao(SqlFragment(" and P.ID = ?", {2}), " order by P.ID"));
    EXPECT_EQ(DMClient2->cdsConsulta_Promocao->FieldByName("Descr_Produto").AsString(), "PRODUTO 1 LONGO");
    EXPECT_EQ(DMClient2->cdsConsulta_Promocao->FieldByName("xTipo_Aplicacao_VLTX").AsString(), "Valor");
    EXPECT_EQ(DMClient2->cdsConsulta_Promocao->FieldByName("xPrecoFixo").AsString(), "Promoção");
    ASSERT_TRUE(DMClient2->Seleciona_Promocao_PrecoID(2));
    EXPECT_EQ(DMClient2->cdsPromocao_Preco->FieldByName("xLookupFormaGrupo").AsString(), "A PRAZO CHEQUE");

    EXPECT_EQ(DMClient2->Verifica_Item_Promocao_Barra("7890000000028", 1), "PRODUTO 2 LONGO");
    EXPECT_EQ(DMClient2->Verifica_Item_Promocao_Barra("7890000000028", 2), "");  // exists, not in promotion 2
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(PromocaoTest, ConflictsHonourBothListsAndNeverListThePromotionItself)
{
    promocao(1, "2026-05-01 00:00:00", "2026-06-01 00:00:00", "P", {1, 2}, {1, 3}, {1, 2}, "10");
    promocao(2, "2026-05-01 00:00:00", "2026-06-01 00:00:00", "P", {1}, {1}, {1}, "5");  // same product, group 1, company 1
    promocao(3, "2026-05-01 00:00:00", "2026-06-01 00:00:00", "P", {2}, {1}, {2}, "5");  // company 2, group 2
    promocao(4, "2026-05-01 00:00:00", "2026-06-01 00:00:00", "P", {1}, {2}, {1}, "5");  // another product
    promocao(5, "2026-05-01 00:00:00", "2026-06-01 00:00:00", "P", {1}, {1}, {3}, "5");  // group 3 only
    TClientDataSet& ds = *DMClient2->cdsConsulta_Conflitos_Promocao;
    ASSERT_TRUE(DMClient2->Consulta_Conflitos_Promocao_Item(1, {1, 2}, {1, 2}));
    EXPECT_EQ(ids(ds), QList<int>({2, 3}));
    ASSERT_TRUE(DMClient2->Consulta_Conflitos_Promocao_Item(1, {1}, {1, 2}));
    EXPECT_EQ(ids(ds), QList<int>({2}));
    ASSERT_TRUE(DMClient2->Consulta_Conflitos_Promocao_Item(1, {1, 2}, {2}));
    EXPECT_EQ(ids(ds), QList<int>({3}));
    EXPECT_FALSE(DMClient2->Consulta_Conflitos_Promocao_Item(1, {3}, {1, 2}));  // promotion 1 has no price for group 3
    EXPECT_FALSE(DMClient2->Consulta_Conflitos_Promocao_Item(1, {}, {1}));
    // From promotion 2's side: one row per product, group and company, by group and name.
    ASSERT_TRUE(DMClient2->Consulta_Conflitos_Promocao_Item(2, {1, 2, 3}, {1, 2}));
    EXPECT_EQ(ids(ds), QList<int>({1, 1, 1, 1, 3, 5}));
    ASSERT_TRUE(DMClient2->Consulta_Conflitos_Promocao_Item(1, {1, 2}, {1, 2}, SqlFragment(" and P.ID <> ?", {2})));
    EXPECT_EQ(ids(ds), QList<int>({3}));
    // The product's last stock entry outside the other's window: no conflict.
    db->Exec("UPDATE PROMOCAO SET DT_ENTRADAEST_FIM = '2026-03-01' WHERE ID = 2");
    ASSERT_TRUE(DMClient2->Consulta_Conflitos_Promocao_ItemSDS(1, {1, 2}, {1, 2}));
    EXPECT_EQ(ids(*DMClient2->sdsConflito_Promocao), QList<int>({3}));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(PromocaoTest, ProductChoiceCountsAndListsFromTheCompanysStockRow)
{
    // Product 1's own sector says 5, its stock row in company 1 says 0: both the count and
    // the list follow the stock row.
    db->Exec({"UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'Outro') MATCHING (IDSETOR)",
              "UPDATE PRODUTO SET ID_PRODUTOSETOR = 5 WHERE ID = 1"});
    EXPECT_EQ(DMClient2->Produtos_Inserir_Promocao_Item(SqlFragment(" and S.IDSETOR = ?", {0})), 2);
    TClientDataSet& lista = *DMClient2->sds_Exec_2Camadas;
    EXPECT_EQ(lista.RecordCount(), 2);
    EXPECT_EQ(DMClient2->Produtos_Inserir_Promocao_Item(SqlFragment(" and S.IDSETOR = ?", {5})), 0);
    DMClient->idEmpresa_DM = 2;
    EXPECT_EQ(DMClient2->Produtos_Inserir_Promocao_Item(SqlFragment()), 2);  // products 1 and 3
    EXPECT_EQ(DMClient2->sds_Exec_2Camadas->RecordCount(), 2);
    EXPECT_EQ(DMClient2->Produtos_Inserir_Promocao_Item(SqlFragment(" and NAO_EXISTE = ?", {1})), 0);
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL Count---\"Consulta Produtos para inserir na promoção/Itens\":"));
}

}  // namespace
