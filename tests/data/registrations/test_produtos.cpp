// The product data routines against a new database of the current layout.
#include "tests/data/registrations/ProdutosFixture.h"
#include "tests/support/DocumentosDeTeste.h"
#include "tests/support/FalhaNaEscrita.h"

#include <functional>

#include <QSqlQuery>
#include <thread>

#include "data/Transacao.h"
#include "platform/Exceptions.h"

namespace {

// A product saved without a bar code gets one made from its own identifier, filled with zeros to
// six digits. Since the code depends on the identifier, the identifier has to be known before the
// code can be written.
TEST_F(ProdutosTest, NewProductWithoutCodeTakesTheCodeOfItsOwnIdentifier)
{
    ASSERT_EQ(DMClient->MaxIDProduto(), 0);
    int id = 0;
    // Two blanks count as no code. The texts of 40 and 60 characters are longer than what is
    // stored, to show the cuts to 29 and 49 below.
    ASSERT_TRUE(DMClient->InserirNovoProduto(900, 900, 900, "  ", "0102", QString(40, 'D'), QString(60, 'R'),
                                             Money::parse("12.34"), 900, "95059000", &id));
    EXPECT_EQ(texto(QStringLiteral("select CODBAR from PRODUTO where ID = %1").arg(id)), "000001");
    EXPECT_EQ(id, 1);
    EXPECT_EQ(texto("select ID_CFOP from PRODUTO"), "1.101");
    // Creating the product does not create a stock row.
    EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE"), 0);
    EXPECT_EQ(texto("select DESCRICAOECF from PRODUTO").size(), 29);
    EXPECT_EQ(texto("select REFFABRICANTE from PRODUTO").size(), 49);
    // Reads as active S, not consigned N, not a service N, sub-sector 1 and product type 1.
    EXPECT_EQ(texto("select ATIVO || CONSIGNADO || SERVICO || ID_PRODUTOSUBSETOR || ID_TIPOPRODUTO from PRODUTO"), "SNN11");
    EXPECT_EQ(dinheiro(valor("select PRVENDA from PRODUTO")), Money::parse("12.34"));
    // The one price passed in is stored both as the sale price and as the cost.
    EXPECT_EQ(dinheiro(valor("select PRCUSTO from PRODUTO")), Money::parse("12.34"));
    EXPECT_TRUE(valor("select DT_ULTIMA_ENTRADA from PRODUTO").toDate().isValid());

    // A code given is kept; the numbering follows the generator, not the highest row:
    // with product 2 gone, the next one without code is still "000003".
    ASSERT_TRUE(DMClient->InserirNovoProduto(900, 900, 900, "7891234567895", "0102", "COM EAN", "", Money(5), 900, "", &id));
    EXPECT_EQ(texto(QStringLiteral("select CODBAR from PRODUTO where ID = %1").arg(id)), "7891234567895");
    db->Exec("delete from PRODUTO where ID = 2");
    ASSERT_TRUE(DMClient->InserirNovoProduto(900, 900, 900, "", "0102", "SEM EAN", "", Money(5), 900, "", &id));
    // Identifiers 1 and 2 have been given out, so the next is 3 even though row 2 is deleted.
    // Taking the highest row plus one would give 2 again, and with it a code that may already be
    // on a label.
    EXPECT_EQ(id, 3);
    EXPECT_EQ(texto("select CODBAR from PRODUTO where ID = 3"), "000003");
    EXPECT_TRUE(dialogs->shown.empty());
}

// The database refuses the row because of its reference, so the routine must return false and
// clean up. The call also leaves out the last argument, which is optional.
TEST_F(ProdutosTest, NewProductRefusedByTheDatabaseLeavesNoRow)
{
    // An ICMS row that does not exist: the insert fails, with the message, and nothing stays.
    EXPECT_FALSE(DMClient->InserirNovoProduto(12345, 900, 900, "", "0102", "X", "", Money(1), 900, ""));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Criar - Produto\":"));
    EXPECT_EQ(inteiro("select count(*) from PRODUTO"), 0);
}

// An empty EAN is replaced by the internal code of the product; any other is written as given.
TEST_F(ProdutosTest, EanUpdateWritesTheInternalCodeForABlankEan)
{
    produto(7, "ANTIGO", "1", "2");
    EXPECT_TRUE(DMClient->AtualizarEANKorvaProduto_RefFabricante("", 7));
    EXPECT_EQ(texto("select CODBAR from PRODUTO where ID = 7"), "000007");
    EXPECT_TRUE(DMClient->AtualizarEANKorvaProduto_RefFabricante("7890000000017", 7));
    EXPECT_EQ(texto("select CODBAR from PRODUTO where ID = 7"), "7890000000017");
    // Too long for the column: false, and no message.
    EXPECT_FALSE(DMClient->AtualizarEANKorvaProduto_RefFabricante(QString(30, '9'), 7));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(TDMClient::CodigoInternoProduto(42), "000042");
    // Six digits are a minimum width: a seven-digit identifier is not cut, which keeps the codes
    // distinct.
    EXPECT_EQ(TDMClient::CodigoInternoProduto(1234567), "1234567");
}

// The setting USAR_PRECO_PROD_EMPRESA decides how far a price change reaches. With 'S' only the
// stock row of the current company changes; with 'N' or no value the rows of both companies do.
// The product row itself changes in each case.
TEST_F(ProdutosTest, PriceChangeTouchesTheCompanysStockRowOrEveryCompanys)
{
    empresa(2);
    struct Caso { const char* ajuste; int linhasAlteradas; };
    produto(5, "5", "10", "20", {1, 2});
    for (const Caso& c : {Caso{"'S'", 1}, Caso{"'N'", 2}, Caso{"null", 2}}) {
        // Sets both stock rows back to 10, so that the count below sees only the rows changed in
        // this round.
        db->Exec("update PRODUTOESTOQUE set PRCUSTO = 10, PRCOMPRA = 10");
        db->Exec(QStringLiteral("update CONFIGURACOES_GERAIS set USAR_PRECO_PROD_EMPRESA = %1 where ID_EMPRESA = 1").arg(c.ajuste));
        // The settings are read again because the price routine works from the loaded ones, not
        // from the row just updated.
        DMClient->SelecionaConfig_Gerais_Empresa(1);
        ASSERT_TRUE(DMClient->AlteraPrecoProduto(5, Money::parse("11.5"), Money::parse("12.25"), 33.5, "", "5.102")) << c.ajuste;
        EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE where PRCUSTO = 12.25 and PRCOMPRA = 11.5"), c.linhasAlteradas)
            << c.ajuste;
        // Company 1 is the current one and must get the new cost under each setting; with 'S' this
        // shows that the single changed row is the right one.
        EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE where ID_EMPRESA = 1 and PRCUSTO = 12.25"), 1) << c.ajuste;
        EXPECT_EQ(dinheiro(valor("select PRCUSTO from PRODUTO where ID = 5")), Money::parse("12.25"));
        EXPECT_EQ(dinheiro(valor("select PRCOMPRA from PRODUTO where ID = 5")), Money::parse("11.5"));
        EXPECT_EQ(texto("select RED_BASE_CALC_ICMS from PRODUTO where ID = 5").toDouble(), 33.5);
        // An empty purchase code is stored as "000".
        EXPECT_EQ(texto("select CST_ENTRADA from PRODUTO where ID = 5"), "000");
    }
    // The purchase code is written as it came.
    ASSERT_TRUE(DMClient->AlteraPrecoProduto(5, Money(1), Money(1), 0, "0500", ""));
    EXPECT_EQ(texto("select CST_ENTRADA from PRODUTO where ID = 5"), "0500");
    EXPECT_TRUE(dialogs->shown.empty());
}

// Product and stock are written together. The trigger stops the stock update, and the cost,
// purchase price and purchase code of the product must then be as before.
TEST_F(ProdutosTest, PriceChangeIsOneTransaction)
{
    produto(5, "5", "10", "20");
    db->Exec("CREATE EXCEPTION E_TESTE_ESTOQUE 'estoque recusado'");
    // Only a cost of 99 is refused, which is the cost passed in the call below.
    db->Exec("CREATE TRIGGER T_TESTE_ESTOQUE FOR PRODUTOESTOQUE BEFORE UPDATE AS BEGIN "
             "IF (NEW.PRCUSTO = 99) THEN EXCEPTION E_TESTE_ESTOQUE; END");
    EXPECT_FALSE(DMClient->AlteraPrecoProduto(5, Money(50), Money(99), 10, "0102", ""));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Auxiliar Alterar Preço de Compra\":"));
    EXPECT_EQ(dinheiro(valor("select PRCUSTO from PRODUTO where ID = 5")), Money(10));
    EXPECT_EQ(dinheiro(valor("select PRCOMPRA from PRODUTO where ID = 5")), Money(10));
    EXPECT_TRUE(valor("select CST_ENTRADA from PRODUTO where ID = 5").isNull());
    // After the failure no transaction may stay open on the connection, or later writes would end
    // up inside it.
    EXPECT_FALSE(TTransacao::Ativa(DMServer->Conexao()));
}

// The markup is the gain over cost in percent: cost 50 and sale 80 give 30 / 50, that is 60.
TEST_F(ProdutosTest, MarkupOverCost)
{
    produto(1, "1", "50", "80");
    produto(2, "2", "0", "80");
    ASSERT_TRUE(DMClient->SelecionaProdutos_CRUD(1));
    EXPECT_EQ(DMClient->cdsProduto->FieldByName("xMarkup").AsMoney(), Money(60));
    ASSERT_TRUE(DMClient->SelecionaProdutos_CRUD(2));
    // With a cost of 0 there is nothing to divide by, and the result is 0.
    EXPECT_EQ(DMClient->cdsProduto->FieldByName("xMarkup").AsMoney(), Money(0));
    // The sale price comes first, the cost second: (30 - 40) / 40 gives -25, so a loss stays
    // negative.
    EXPECT_EQ(TDMClient::Markup(Money(30), Money(40)), Money(-25));
    // The short list computes it from the company's prices.
    db->Exec("update PRODUTOESTOQUE set PRCUSTO = 40, PRVENDA = 50 where ID_PRODUTO = 1");
    ASSERT_TRUE(DMClient->LocalizaProdutoEmpresa_SemFornecedor(SqlFragment(" and P.ID = ?", {1})));
    // 25 comes from the stock row, (50 - 40) / 40. The prices in the product row are still 50 and
    // 80 and would give 60.
    EXPECT_EQ(DMClient->cdsProdutoConsResumo->FieldByName("xMarkup").AsMoney(), Money(25));
}

// Looks for another product with the same bar code; the second argument is the product being
// edited and 0 excludes none. A caller can supply a function that closes its wait window, which is
// called only when a duplicate has to be shown.
TEST_F(ProdutosTest, BarCodeCheckIgnoresTheProductBeingEdited)
{
    produto(1, "7890000000017", "1", "2");
    produto(2, "7890000000024", "1", "2");
    int fechadas = 0;
    DMClient->FecharJanelaEsperaAberta = [&] { ++fechadas; };
    EXPECT_FALSE(DMClient->LocalizaCodigoBarraProduto("7890000000017", 1));
    EXPECT_FALSE(DMClient->LocalizaCodigoBarraProduto("0000000000000", 1));
    EXPECT_TRUE(dialogs->shown.empty());
    // Neither the product's own code nor an unknown one closes the window.
    EXPECT_EQ(fechadas, 0);
    EXPECT_TRUE(DMClient->LocalizaCodigoBarraProduto("7890000000024", 1));
    EXPECT_EQ(fechadas, 1);
    EXPECT_EQ(dialogs->lastText(), "Código de Barra já Existe :\nID : 2\nDESCRIÇÃO : PRODUTO 2");
    // A failing wait window is reported and the check still answers.
    DMClient->FecharJanelaEsperaAberta = [] { throw EKorva("janela"); };
    EXPECT_TRUE(DMClient->LocalizaCodigoBarraProduto("7890000000024", 0));
    EXPECT_TRUE(dialogs->sawText("Erro ao fechar \"Progress Cód.Barra\":\njanela"));
    // The product being edited comes first and another holds its code too: that one is named.
    DMClient->FecharJanelaEsperaAberta = nullptr;
    produto(3, "7890000000017", "1", "2");
    // Products 1 and 3 share the code. Stopping at the first row, the edited product itself, would
    // wrongly answer that the code is free.
    EXPECT_TRUE(DMClient->LocalizaCodigoBarraProduto("7890000000017", 1));
    EXPECT_EQ(dialogs->lastText(), "Código de Barra já Existe :\nID : 3\nDESCRIÇÃO : PRODUTO 3");
}

// A product without a brand (the product form allows it), an ICMS rate or a sector, and
// without any supplier link, is found by every product search.
TEST_F(ProdutosTest, ProductSearchesFindAProductWithoutItsOptionalReferences)
{
    produto(5, "555", "1", "2");
    // Nulls in the references would make an inner join drop the product, so each search has to
    // join these tables from the outside.
    db->Exec("update PRODUTO set ID_PRODUTO_MARCA = null, ID_ICMS = null where ID = 5");
    db->Exec("update PRODUTOESTOQUE set ID_PRODUTOSETOR = null where ID_PRODUTO = 5");
    db->Exec("delete from PRODUTO_FORNECEDOR where ID_PRODUTO = 5");
    // Used by the searches that join the stock row under the alias PE; the others get a condition
    // on the product alone or just its identifier.
    const SqlFragment doProduto(" and PE.ID_EMPRESA = ? and P.ID = ?", {1, 5});
    struct Caso {
        const char* nome;
        std::function<bool()> procura;
        TClientDataSet* ds;
    };
    // Some cases share a dataset, such as sdsConsProduto, so each result has to be checked right
    // after its own search, as the loop does.
    const Caso casos[] = {
        {"empresa", [&] { return DMClient->LocalizaProdutoEmpresa(doProduto); }, DMClient->cdsConsProduto},
        {"empresa SDS", [&] { return DMClient->LocalizaProdutoEmpresa_SDS(doProduto); }, DMClient->sdsConsProduto},
        {"sem fornecedor SDS", [&] { return DMClient->LocalizaProdutoEmpresaSemFornec_SDS(doProduto); }, DMClient->sdsConsProduto},
        {"resumo", [&] { return DMClient->LocalizaProdutoEmpresaCDS_Resumo(doProduto, SqlFragment()); }, DMClient->cdsConsProdutoRes},
        {"sem fornecedor", [] { return DMClient->LocalizaProdutoEmpresa_SemFornecedor(SqlFragment(" and P.ID = ?", {5})); },
         DMClient->cdsProdutoConsResumo},
        {"somente produto", [&] { return DMClient2->LocalizaSomenteProdutoEmpresa(doProduto); }, DMClient2->cdsConsultaSomenteProduto},
        {"resumo SDS", [] { return DMClient->SelecionaProdutos_SDS(5); }, DMClient->sdsProdutoResumo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.procura()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(c.ds->RecordCount(), 1);
        EXPECT_EQ(c.ds->FieldByName("ID").AsInteger(), 5);
    }
    // cdsConsProduto is filled by the first case alone, so it still holds that result here. A
    // missing brand shows as empty text.
    EXPECT_TRUE(DMClient->cdsConsProduto->FieldByName("MARCA").AsString().isEmpty());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

// Prices and stock in the search come from the stock row of the company asked for, not from the
// product row. The caller's conditions arrive as SQL text with separate values.
TEST_F(ProdutosTest, CompanySearchTakesTheStockRowsPricesAndCallerConditions)
{
    empresa(2);
    produto(1, "111", "10", "20", {1, 2});
    db->Exec("update PRODUTOESTOQUE set PRVENDA = 25, ESTOQUE = 3 where ID_EMPRESA = 2");
    db->Exec(korva::test::EstoqueDepoisDosDocumentos({}, 2));  // the stock the search starts from
    ASSERT_TRUE(DMClient->LocalizaProdutoEmpresa(SqlFragment(" and PE.ID_EMPRESA = ? and P.CODBAR = ?", {2, "111"})));
    TClientDataSet& ds = *DMClient->cdsConsProduto;
    EXPECT_EQ(ds.RecordCount(), 1);
    // The product row has a sale price of 20; 25 exists only in the stock row of company 2.
    EXPECT_EQ(ds.FieldByName("PRVENDA").AsMoney(), Money(25));
    EXPECT_EQ(ds.FieldByName("ESTOQUE").AsMoney(), Money(3));
    // The product has no supplier link yet, which shows as 0.
    EXPECT_EQ(ds.FieldByName("ID_FORNECEDOR").AsInteger(), 0);
    EXPECT_EQ(ds.FieldByName("MARCA").AsString(), "Marca Teste");
    EXPECT_EQ(ds.FieldByName("SETOR").AsString(), "Geral");
    EXPECT_EQ(ds.FieldByName("PORCICMS").AsMoney(), Money(18));
    // A caller's text is a value: a quote finds nothing and breaks nothing.
    EXPECT_FALSE(DMClient->LocalizaProdutoEmpresa(SqlFragment(" and P.CODBAR = ?", {"111' or '1'='1"})));
    EXPECT_TRUE(dialogs->shown.empty());

    // The short list groups one row per product even with several suppliers.
    db->Exec({"INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (1, 4)",
              "INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (1, 5)"});
    ASSERT_TRUE(DMClient->LocalizaProdutoEmpresaCDS_Resumo(SqlFragment(" and PE.ID_EMPRESA = ?", {1}), " order by P.ID"));
    // Two supplier links would double the row in a plain join.
    EXPECT_EQ(DMClient->cdsConsProdutoRes->RecordCount(), 1);
    EXPECT_EQ(DMClient->cdsConsProdutoRes->FieldByName("MARCA").AsString(), "Marca Teste");
    EXPECT_TRUE(DMClient->SelecionaProdutos_SDS(1));
    EXPECT_EQ(DMClient->sdsProdutoResumo->FieldByName("NCM").AsString(), "Artigos de festa");
}

// The list goes into an IN condition, so each part has to be a number. One bad part refuses the
// whole list, with a message.
TEST_F(ProdutosTest, ProductListTakesOnlyIdentifiers)
{
    produto(1, "1", "1", "2");
    produto(2, "2", "1", "2");
    produto(3, "3", "1", "2");
    // The blank after the comma is accepted.
    ASSERT_TRUE(DMClient->SelecionaProdutos_Lista("1, 3"));
    EXPECT_EQ(DMClient->cdsProduto->RecordCount(), 2);
    for (const char* ruim : {"1) or (1=1", "1;delete from PRODUTO", "abc"}) {
        dialogs->clear();
        EXPECT_FALSE(DMClient->SelecionaProdutos_Lista(ruim)) << ruim;
        EXPECT_TRUE(dialogs->sawText("Lista de produtos inválida")) << ruim;
    }
    EXPECT_EQ(inteiro("select count(*) from PRODUTO"), 3);
    // An empty list selects nothing and gives false.
    EXPECT_FALSE(DMClient->SelecionaProdutos_Lista(""));
}

// The comparison sign is part of the SQL text and cannot be bound, so only = and LIKE are let
// through; blanks around the word do no harm. The reference itself is bound.
TEST_F(ProdutosTest, ReferenceSearchAcceptsOnlyEqualityAndLike)
{
    produto(1, "1", "1", "2");
    db->Exec("update PRODUTO set REFFABRICANTE = 'REF-10' where ID = 1");
    EXPECT_TRUE(DMClient->LocalizaRefFabricante_Produto("REF-10", 900, "="));
    EXPECT_TRUE(DMClient->LocalizaRefFabricante_Produto("REF%", 900, " LIKE "));
    EXPECT_FALSE(DMClient->LocalizaRefFabricante_Produto("x", 900, "<> 'y' or 1=1 or REFFABRICANTE ="));
    EXPECT_TRUE(dialogs->sawText("Comparação não permitida"));
    EXPECT_TRUE(DMClient->PegaKorvaProduto_RefFabricante("REF-10", 900));
    EXPECT_EQ(DMClient->sqlProdutoKorva->FieldByName("ID").AsInteger(), 1);
    // The reference exists, but not together with 901: both arguments must match.
    EXPECT_FALSE(DMClient->PegaKorvaProduto_RefFabricante("REF-10", 901));
}

// Covers the count of sub-sectors in a sector, the lookup by description and the search condition
// built from what the user types. The three descriptions differ in %, digits and an apostrophe to
// test how such characters are treated.
TEST_F(ProdutosTest, SubSectorNumberingAndSearch)
{
    db->Exec({"INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'Doces')",
              "INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (5, 1, 'Bolo 50% chocolate')",
              "INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (5, 2, 'Bolo 500g')",
              "INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (5, 3, 'Pão d''água')"});
    EXPECT_EQ(DMClient->ContarSubSetorProduto(7), 0);  // a sector without sub-sectors
    EXPECT_EQ(DMClient->ContarSubSetorProduto(5), 3);
    EXPECT_EQ(DMClient->SelecionarSubSetorPorProduto_SDS("Bolo 500g"), 2);
    EXPECT_EQ(DMClient->SelecionarSubSetorPorProduto_SDS("nenhum"), 0);

    struct Caso { const char* numero; const char* texto; int linhas; };
    // The characters % and _ are searched for as themselves. "50%" must find only 'Bolo 50%
    // chocolate'; as a wildcard it would find 'Bolo 500g' too, and "_" would match all three rows.
    // Number and text must both fit, so 2 with "50%" finds nothing. A number that is not one, "x",
    // also finds nothing instead of being ignored, while two empty fields list the whole sector.
    for (const Caso& c : {Caso{"", "50%", 1}, Caso{"", "d'á", 1}, Caso{"", "Bolo", 2}, Caso{"2", "", 1}, Caso{"2", "50%", 0},
                          Caso{"x", "", 0}, Caso{"", "", 3}, Caso{"", "_", 0}}) {
        const SqlFragment f = TDMClient::CondicaoBuscaSubSetor(c.numero, c.texto);
        DMClient->SelecionarSubSetorPorSetorSQL(5, f);
        EXPECT_EQ(DMClient->cdsProdutoSubSetor->RecordCount(), c.linhas) << c.numero << " / " << c.texto;
    }
    EXPECT_TRUE(dialogs->shown.empty());
    ASSERT_TRUE(DMClient->SelecionarSubSetorProdutoPorSetor(5));
    EXPECT_EQ(DMClient->cdsProdutoSubSetor->FieldByName("DESCRICAO").AsString(), "Bolo 50% chocolate");
    EXPECT_TRUE(DMClient->SelecionarSetorProdutoSQL(SqlFragment(" and DESCRICAO = ?", {"Doces"})));
    EXPECT_EQ(DMClient->cdsProdutoSetor->RecordCount(), 1);
    EXPECT_TRUE(DMClient->SelecionarSubSetorProdutounico(5, 3));
    EXPECT_EQ(DMClient->sdsProdutoSubSetorCons->FieldByName("DESCRICAO").AsString(), "Pão d'água");
}

// An error must not look like an empty sector. 0 is a valid count from which numbering can start,
// so a failed query returns -1 instead.
TEST_F(ProdutosTest, SubSectorCountAfterADatabaseErrorNumbersNothing)
{
    db->Exec("DROP TABLE PRODUTOSUBSETOR");
    EXPECT_EQ(DMClient->ContarSubSetorProduto(5), -1);
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Auxiliar Conta Sub-Setor\":"));
}

// With SALVAR_LOG on, deleting a link also writes a row to LOG that names both sides of the link.
TEST_F(ProdutosTest, SupplierLinkDeletionIsLogged)
{
    produto(1, "1", "1", "2");
    db->Exec({"INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (1, 4)",
              "INSERT INTO PRODUTO_RELACIONADO (ID_PRODUTO, ID_PRODUTO_RELACIONADO) VALUES (1, 9)",
              "UPDATE CONFIGURACOES_GERAIS SET SALVAR_LOG = 'S' WHERE ID_EMPRESA = 1"});
    // The new setting takes effect only once the settings are loaded again.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    ASSERT_TRUE(DMClient->ExcluirRegProd_Forn(1, 4, 1));
    ASSERT_TRUE(DMClient->ExcluirRegProd_Relacionado(1, 9, 1));
    EXPECT_EQ(inteiro("select count(*) from PRODUTO_FORNECEDOR"), 0);
    EXPECT_EQ(inteiro("select count(*) from PRODUTO_RELACIONADO"), 0);
    EXPECT_EQ(texto("select CAMPOS from LOG where TABELA = 'Produto-Fornecedor' and ACAO = 'D'"), "ID_PRODUTO=1 | ID_FORNECEDOR=4");
    EXPECT_EQ(texto("select CAMPOS from LOG where TABELA = 'Produto-Relacionado'"), "ID_PRODUTO=1 | ID_PRODUTO_RELACIONADO=9");

    // Removed already (by another station): nothing more is deleted and no deletion is logged.
    ASSERT_TRUE(DMClient->ExcluirRegProd_Forn(1, 4, 1));
    ASSERT_TRUE(DMClient->ExcluirRegProd_Relacionado(1, 9, 1));
    // The two rows from the first deletions; the repeated calls added none.
    EXPECT_EQ(inteiro("select count(*) from LOG where ACAO = 'D'"), 2);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

// A link is deleted with its audit row or not at all: each of the two writes failed in turn
// leaves the link and the log as they were, with one message.
TEST_F(ProdutosTest, ALinkWhoseAuditRowCannotBeWrittenIsNotDeleted)
{
    produto(1, "1", "1", "2");
    db->Exec({"INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (1, 4)",
              "INSERT INTO PRODUTO_RELACIONADO (ID_PRODUTO, ID_PRODUTO_RELACIONADO) VALUES (1, 9)",
              "UPDATE CONFIGURACOES_GERAIS SET SALVAR_LOG = 'S' WHERE ID_EMPRESA = 1"});
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    // exclui deletes the link and tabela is the table in which it must still be found after a
    // failed write.
    struct Caso {
        const char* nome;
        std::function<bool()> exclui;
        const char* tabela;
    };
    for (const Caso& c : {Caso{"supplier", [] { return DMClient->ExcluirRegProd_Forn(1, 4, 1); }, "PRODUTO_FORNECEDOR"},
                          Caso{"related", [] { return DMClient->ExcluirRegProd_Relacionado(1, 9, 1); }, "PRODUTO_RELACIONADO"}}) {
        SCOPED_TRACE(c.nome);
        bool excluiu = false;
        // CadaEscrita takes the helper that makes a write fail, the action to run and the check to
        // make after a failure. Its result is the number of writes it went through.
        const long long escritas = korva::test::CadaEscrita(
            falha,
            [&] {
                // The messages are cleared at the start of each run, otherwise the check for
                // exactly one would count those of earlier runs.
                dialogs->clear();
                excluiu = c.exclui();
            },
            [&](long long, const QStringList& mudaram) {
                EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
                EXPECT_FALSE(excluiu);
                EXPECT_EQ(inteiro(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.tabela))), 1);
                EXPECT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join('|').toStdString();
            });
        // The two writes are the deletion of the link and its audit row. A further write added to
        // the routine changes this number.
        EXPECT_EQ(escritas, 2);
        // The last run goes through without a failure, so excluiu ends as true and the link is
        // gone.
        EXPECT_TRUE(excluiu);
        EXPECT_EQ(inteiro(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.tabela))), 0);
    }
    // One audit row for each of the two links; the failed runs left none behind.
    EXPECT_EQ(inteiro("select count(*) from LOG where ACAO = 'D'"), 2);
}

// The picture must come back byte for byte. The sample starts with control bytes and line ends
// that a conversion to text would change, and is long enough that a short column would cut it.
TEST_F(ProdutosTest, PictureIsStoredAsItsBytes)
{
    produto(1, "1", "1", "2");
    QByteArray foto("\x89PNG\r\n\x1a\n", 8);
    foto += QByteArray(5000, '\x01');
    ASSERT_TRUE(DMClient2->GravarFotoProduto(1, foto));
    ASSERT_TRUE(DMClient2->SelecionaFOTO_PRODUTO_ID(1));
    EXPECT_EQ(DMClient2->cdsFOTO->FieldByName("FOTO").AsBytes(), foto);
    ASSERT_TRUE(DMClient2->ExcluirFotoProduto(1));
    EXPECT_TRUE(valor("select FOTO from PRODUTO where ID = 1").isNull());
    ASSERT_TRUE(DMClient2->GravarFotoProduto(1, foto));
    // Storing an empty picture has the same effect as deleting it: the column becomes null, not an
    // empty blob.
    ASSERT_TRUE(DMClient2->GravarFotoProduto(1, QByteArray()));
    EXPECT_TRUE(valor("select FOTO from PRODUTO where ID = 1").isNull());
}

// Two stations on the Firebird server, each adding a product without EAN while the
// other's is not committed yet: each code is its own row's.
TEST_F(ProdutosServidorTest, TwoStationsAddingProductsGetDifferentCodes)
{
    // A second server module gives the second station its own connection, so its transaction is
    // separate from that of the first.
    TDMServer servidor2;
    TDMClient estacao2(&servidor2);
    int a = 0, b = 0;
    {
        // The transactions overlap on purpose: station 2 inserts and commits while the row of
        // station 1 is still uncommitted and invisible to it. A number taken from the highest
        // visible row would be the same for both; a Firebird generator works outside transactions
        // and gives each its own.
        TTransacao ta(DMServer);
        ASSERT_TRUE(DMClient->InserirNovoProduto(900, 900, 900, "", "0102", "ESTACAO 1", "", Money(1), 900, "", &a));
        {
            TTransacao tb(&servidor2);
            ASSERT_TRUE(estacao2.InserirNovoProduto(900, 900, 900, "", "0102", "ESTACAO 2", "", Money(1), 900, "", &b));
            tb.Commit();
        }
        ta.Commit();
    }
    EXPECT_NE(a, b);
    EXPECT_EQ(inteiro("select count(distinct CODBAR) from PRODUTO"), 2);
    // Comparing b's code with its own identifier rules out that the codes differ but were swapped
    // or taken from the other row.
    EXPECT_EQ(texto(QStringLiteral("select CODBAR from PRODUTO where ID = %1").arg(b)), TDMClient::CodigoInternoProduto(b));
}

}  // namespace
