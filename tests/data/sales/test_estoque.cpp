// Stock rows, movements, counts and a new company's stock against a new database of
// the current layout; two stations selling the same product on the Firebird server.
#include "tests/data/registrations/ProdutosFixture.h"

#include <QSqlQuery>

#include "data/Transacao.h"
#include "tests/support/DocumentosDeTeste.h"
#include "platform/Clock.h"

namespace {

class EstoqueTest : public ProdutosTest {
protected:
    Money estoque(int produto, int empresa = 1)
    {
        return Money::parse(valor(QStringLiteral("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = %1 and ID_EMPRESA = %2")
                                      .arg(produto)
                                      .arg(empresa))
                                .toString());
    }
    void defineEstoque(int produto, const QString& quantidade, int empresa = 1)
    {
        db->Exec(QStringLiteral("update PRODUTOESTOQUE set ESTOQUE = %1 where ID_PRODUTO = %2 and ID_EMPRESA = %3")
                     .arg(quantidade)
                     .arg(produto)
                     .arg(empresa));
    }
    // The stock the rows of these products (or all) of the company hold is the one the test
    // starts from: the books check starts them there.
    void abertura(const QList<int>& produtos = {}, int empresa = 1)
    {
        db->Exec(korva::test::EstoqueDepoisDosDocumentos(produtos, empresa));
    }
    // The stock routines are steps of an operation whose record its caller writes in the same
    // transaction. A test that drives one alone writes that record beside it, as the caller
    // would, so that the books still say where each stock came from:
    // a closed sale receipt `cupom` of company 1 whose CFOP moves stock, of `pecas` pieces at
    // 1.00 (a sale's closing takes them off with "-"),
    void vendaFechada(int cupom, int produto, const QString& pecas)
    {
        db->Exec({QStringLiteral("update CFOP set MOV_ESTOQUE = 'S' where ID = '5.102'"),
                  QStringLiteral("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                                 "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, TOTALBRUTO, DESCONTO, ACRESCIMO, "
                                 "DESCONTO_NO_ITEM, ACRESCIMO_NO_ITEM, TOTALLIQUIDO) values (%1, 1, 1, 1, 1, 1, '5.102', 1, 0, "
                                 "'2026-05-12', '10:00:00', 'S', 'C', %2, 0, 0, 0, 0, %2)")
                      .arg(cupom)
                      .arg(pecas),
                  QStringLiteral("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORDESCONTO, "
                                 "VALORACRESCIMO, VALORTOTAL, ID_CFOP) values (1, %1, 1, %2, %3, 1, 0, 0, %3, '5.102')")
                      .arg(cupom)
                      .arg(produto)
                      .arg(pecas)});
    }
    // a closed purchase note `nota` of company 1, of CFOP 1.102, of `pecas` pieces (its closing
    // brings them in with "+"),
    void entradaFechada(int nota, int produto, const QString& pecas)
    {
        db->Exec({QStringLiteral("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, "
                                 "SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_NOTA, TIPO_OPERACAO, STATUS_NOTA) "
                                 "values (%1, 1, 0, '1.102', 0, 1, '%1', '1', '2026-05-12', '2026-05-12', '10:00:00', 'E', 'E', 'V')")
                      .arg(nota),
                  QStringLiteral("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE) values (1, %1, %2, "
                                 "'1.102', %3)")
                      .arg(nota)
                      .arg(produto)
                      .arg(pecas)});
    }
    // the adjustment row of company 1 that set the product's stock to `quantidade` over the
    // stock `anterior` it replaced (the adjustment form's),
    void ajusteFeito(int id, int produto, const QString& quantidade, const QString& anterior)
    {
        db->Exec(QStringLiteral("insert into PRODUTOAJUSTAESTOQUE (ID, ID_EMPRESA, ID_PRODUTO, ID_USUARIO, QUANTIDADE, OBS, "
                                "ESTOQUEANTERIOR) values (%1, 1, %2, 1, %3, 'contagem', %4)")
                     .arg(id)
                     .arg(produto)
                     .arg(quantidade, anterior));
    }
    // and a closed count `balanco` of company 1 with its lines: product, quantity set, stock of
    // the day it replaced and status ("B" counted, "X" not counted and zeroed).
    struct LinhaDoBalanco {
        int produto;
        const char* quantidade;
        const char* estoqueDia;
        const char* status;
    };
    void balancoFechado(int balanco, const QList<LinhaDoBalanco>& linhas)
    {
        QStringList sql{QStringLiteral("insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA, VALIDADO) values (%1, 1, 1, "
                                       "'2026-05-12', 'S')")
                            .arg(balanco)};
        for (const LinhaDoBalanco& l : linhas)
            sql << QStringLiteral("insert into BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE, PRECOCUSTO, PRECOVENDA, ESTOQUEDIA, "
                                  "STATUS) values (%1, %2, %3, 1, 2, %4, '%5')")
                       .arg(balanco)
                       .arg(l.produto)
                       .arg(QLatin1String(l.quantidade), QLatin1String(l.estoqueDia), QLatin1String(l.status));
        db->Exec(sql);
    }
    // A trigger that refuses the stock row of `produto` when the condition holds.
    void recusaEstoque(int produto, const QString& quando, const QString& condicao)
    {
        db->Exec("CREATE EXCEPTION E_TESTE_ESTOQUE 'estoque recusado'");
        db->Exec(QStringLiteral("CREATE TRIGGER T_TESTE_ESTOQUE FOR PRODUTOESTOQUE BEFORE %1 AS BEGIN "
                                "IF (NEW.ID_PRODUTO = %2 AND %3) THEN EXCEPTION E_TESTE_ESTOQUE; END")
                     .arg(quando)
                     .arg(produto)
                     .arg(condicao));
    }
};

TEST_F(EstoqueTest, MovementAddsOrSubtractsAndMayGoBelowZero)
{
    produto(1, "1", "1", "2");
    defineEstoque(1, "2");
    abertura({1});
    ASSERT_TRUE(DMClient->AlteraEstoque(1, 1, Money(3), "-"));
    vendaFechada(1, 1, "3");
    EXPECT_EQ(estoque(1), Money(-1));
    ASSERT_TRUE(DMClient->AlteraEstoque(1, 1, Money::parse("1.5"), "+"));
    entradaFechada(1, 1, "1.5");
    EXPECT_EQ(estoque(1), Money::parse("0.5"));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(EstoqueTest, MovementWithoutStockRowOrWithAnotherSignChangesNothingAndSaysSo)
{
    empresa(2);
    produto(1, "1", "1", "2");
    defineEstoque(1, "4");
    abertura({1});
    EXPECT_FALSE(DMClient->AlteraEstoque(1, 2, Money(3), "-"));
    EXPECT_EQ(dialogs->lastText(), "Atenção... o Produto ID : 1 não tem estoque na Empresa ID : 2.\nO estoque não foi alterado.");
    EXPECT_FALSE(DMClient->AlteraEstoque(9, 1, Money(3), "+"));
    EXPECT_TRUE(dialogs->sawText("Produto ID : 9"));
    dialogs->clear();
    EXPECT_FALSE(DMClient->AlteraEstoque(1, 1, Money(3), "*"));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Auxiliar Alterar Estoque sinal ( * )\":"));
    EXPECT_EQ(estoque(1), Money(4));
    EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE"), 1);
}

TEST_F(EstoqueTest, StockRowsAreMadeOnlyWhereMissing)
{
    empresa(2);
    empresa(3);
    produto(1, "1", "1", "2", {1});
    defineEstoque(1, "7");
    abertura({1});
    ASSERT_TRUE(DMClient->CriarEstoqueProduto(1, 1, Money(9), Money(9), Money(9), Money(9), 0, 1, "S", "S"));
    EXPECT_EQ(estoque(1), Money(7));
    EXPECT_EQ(dinheiro(valor("select PRVENDA from PRODUTOESTOQUE where ID_EMPRESA = 1")), Money(2));
    // One company refuses its row: the others are still made, and the answer says not all were.
    recusaEstoque(1, "INSERT", "NEW.ID_EMPRESA = 2");
    EXPECT_FALSE(DMClient->CriarEstoqueProdutoTodasEmpresa(1, Money(3), Money(4), Money(5), Money(6), 0, 1, "S", "N"));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Criar Estoque - Produto/Empresa\":"));
    EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE where ID_PRODUTO = 1"), inteiro("select count(*) from EMPRESA") - 1);
    EXPECT_EQ(dinheiro(valor("select PRVENDA from PRODUTOESTOQUE where ID_EMPRESA = 3")), Money(5));
    EXPECT_EQ(texto("select MOSTRAR_APP from PRODUTOESTOQUE where ID_EMPRESA = 3"), "N");
    db->Exec("DROP TRIGGER T_TESTE_ESTOQUE");
    dialogs->clear();
    EXPECT_TRUE(DMClient->CriarEstoqueProdutoTodasEmpresa(1, Money(3), Money(4), Money(5), Money(6), 0, 1, "S", "N"));
    EXPECT_TRUE(DMClient->CriarEstoqueProdutoTodasEmpresa(1, Money(3), Money(4), Money(5), Money(6), 0, 1, "S", "N"));
    EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE where ID_PRODUTO = 1"), inteiro("select count(*) from EMPRESA"));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(EstoqueTest, InitialStockIsRefusedOnceTheCompanyHasStock)
{
    empresa(TDMClient::kEmpresaModeloEstoque);
    produto(1, "1", "1", "2", {1, TDMClient::kEmpresaModeloEstoque});
    EXPECT_FALSE(DMClient->GerarEstoqueInicialEmpresa());
    EXPECT_EQ(dialogs->lastText(), "Atenção... Estoque já inciado! Não é permitido iniciar novamente.");
    EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE"), 2);
}

TEST_F(EstoqueTest, InitialStockCopiesTheModelCompanysRowsAllOrNothing)
{
    empresa(2);
    empresa(TDMClient::kEmpresaModeloEstoque);
    for (int id = 1; id <= 5; ++id) produto(id, QString::number(id), "10", "20", {TDMClient::kEmpresaModeloEstoque});
    produto(6, "6", "10", "20", {1});  // only in another company: gets no row
    db->Exec("update PRODUTOESTOQUE set ESTOQUE = 8, PRVENDA = 21, PRVIAGEM = 22, ATIVO = 'N' where ID_PRODUTO = 2");
    abertura({2}, TDMClient::kEmpresaModeloEstoque);
    DMClient->idEmpresa_DM = 2;

    recusaEstoque(4, "INSERT", "NEW.ID_EMPRESA = 2");
    EXPECT_FALSE(DMClient->GerarEstoqueInicialEmpresa());
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Gerar Estoque Inicial Empresa\":"));
    EXPECT_FALSE(dialogs->sawText("Estoque gerado com sucesso."));
    EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE where ID_EMPRESA = 2"), 0);

    db->Exec("DROP TRIGGER T_TESTE_ESTOQUE");
    dialogs->clear();
    ASSERT_TRUE(DMClient->GerarEstoqueInicialEmpresa());
    EXPECT_EQ(dialogs->lastText(), "Estoque gerado com sucesso.");
    EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE where ID_EMPRESA = 2"), 5);
    EXPECT_EQ(estoque(2, 2), Money(0));
    EXPECT_EQ(dinheiro(valor("select PRVENDA from PRODUTOESTOQUE where ID_EMPRESA = 2 and ID_PRODUTO = 2")), Money(21));
    EXPECT_EQ(dinheiro(valor("select PRVIAGEM from PRODUTOESTOQUE where ID_EMPRESA = 2 and ID_PRODUTO = 2")), Money(22));
    EXPECT_EQ(texto("select ATIVO from PRODUTOESTOQUE where ID_EMPRESA = 2 and ID_PRODUTO = 2"), "N");
    EXPECT_TRUE(valor("select MOSTRAR_APP from PRODUTOESTOQUE where ID_EMPRESA = 2 and ID_PRODUTO = 2").isNull());
    EXPECT_FALSE(valor("select DTULTIMABAIXA from PRODUTOESTOQUE where ID_EMPRESA = 2 and ID_PRODUTO = 2").isNull());
}

TEST_F(EstoqueTest, CountCloseIsAllOrNothing)
{
    for (int id = 1; id <= 5; ++id) {
        produto(id, QString::number(id), "1", "2");
        defineEstoque(id, QString::number(id * 10));
    }
    // The count sets them: their stock came in as the program brings it.
    db->Exec(korva::test::EntradaDoEstoqueInicial());
    const std::vector<TDMClient::TItemContado> contados = {{1, Money(7)}, {2, Money(8)}, {3, Money(9)}, {4, Money(6)}};
    recusaEstoque(3, "UPDATE", "NEW.ESTOQUE <> 0");
    EXPECT_FALSE(DMClient->AtualizaEstoqueBalanco(1, contados));
    EXPECT_TRUE(dialogs->sawText("Atenção... o Estoque do ID :3 , não foi baixado."));
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(estoque(id), Money(id * 10)) << id;
    EXPECT_FALSE(TTransacao::Ativa(DMServer->Conexao()));

    db->Exec("DROP TRIGGER T_TESTE_ESTOQUE");
    Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(15, 30)));
    ASSERT_TRUE(DMClient->AtualizaEstoqueBalanco(1, contados));
    Clock::SetFixed(QDateTime());
    balancoFechado(1, {{1, "7", "10", "B"}, {2, "8", "20", "B"}, {3, "9", "30", "B"}, {4, "6", "40", "B"}, {5, "0", "50", "X"}});
    EXPECT_EQ(estoque(1), Money(7));
    EXPECT_EQ(estoque(3), Money(9));
    EXPECT_EQ(estoque(5), Money(0));  // not counted
    EXPECT_EQ(dinheiro(valor("select ULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = 4")), Money(6));
    EXPECT_EQ(valor("select DTULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = 4").toDateTime(),
              QDateTime(QDate(2026, 3, 4), QTime(15, 30)));
    // Not counted, its 50 were zeroed by the count: the count's zero is its last count.
    EXPECT_EQ(dinheiro(valor("select ULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = 5")), Money(0));
    EXPECT_EQ(valor("select DTULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = 5").toDateTime(),
              QDateTime(QDate(2026, 3, 4), QTime(15, 30)));
}

TEST_F(EstoqueTest, SingleAdjustmentAndZeroing)
{
    empresa(2);
    produto(1, "1", "1", "2", {1, 2});
    defineEstoque(1, "5", 2);
    abertura({1}, 2);
    ASSERT_TRUE(DMClient->AjustaEstoque(1, 1, Money::parse("12.5")));
    ajusteFeito(1, 1, "12.5", "0");
    EXPECT_EQ(estoque(1), Money::parse("12.5"));
    ASSERT_TRUE(DMClient->ZerarTodoEstoqueEmpresaCorrente(1));
    balancoFechado(1, {{1, "0", "12.5", "X"}});
    EXPECT_EQ(estoque(1), Money(0));
    // The zero is the product's last count now, not the 12.5 the stock no longer holds.
    EXPECT_EQ(dinheiro(valor("select ULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = 1 and ID_EMPRESA = 1")), Money(0));
    EXPECT_EQ(estoque(1, 2), Money(5));
    EXPECT_EQ(DMClient->SelecionaEstoqueProdutoEmpresa(1, 2), Money(5));
    EXPECT_EQ(DMClient->sdsEtoque->FieldByName("CODBAR").AsString(), "1");
    EXPECT_EQ(DMClient->SelecionaEstoqueProdutoEmpresa(1, 3), Money(0));
    ASSERT_TRUE(DMClient->SelecionaProdutoEstoque(1, 2));
    EXPECT_EQ(DMClient->cdsProdutoEstoque->FieldByName("ESTOQUE").AsMoney(), Money(5));
}

// A counted product the company holds no stock row of gets one with the counted quantity
// (prices and sector from the product), whether counted alone or in a count's closing; a
// product that is not registered fails with the message and leaves nothing.
TEST_F(EstoqueTest, ACountedProductWithoutAStockRowGetsOne)
{
    empresa(2);
    produto(6, "6", "1.50", "3", {2});
    produto(7, "7", "2", "5", {2});
    ASSERT_TRUE(DMClient->AjustaEstoque(6, 1, Money::parse("4.5"))) << dialogs->texts().join('|').toStdString();
    ajusteFeito(1, 6, "4.5", "0");
    EXPECT_EQ(estoque(6), Money::parse("4.5"));
    EXPECT_EQ(dinheiro(valor("select ULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = 6 and ID_EMPRESA = 1")), Money::parse("4.5"));
    EXPECT_EQ(dinheiro(valor("select PRVENDA from PRODUTOESTOQUE where ID_PRODUTO = 6 and ID_EMPRESA = 1")), Money(3));
    EXPECT_EQ(inteiro("select ID_PRODUTOSUBSETOR from PRODUTOESTOQUE where ID_PRODUTO = 6 and ID_EMPRESA = 1"), 1);
    EXPECT_EQ(estoque(6, 2), Money(0));

    ASSERT_TRUE(DMClient->AtualizaEstoqueBalanco(1, {{6, Money(2)}, {7, Money(8)}}));
    balancoFechado(1, {{6, "2", "4.5", "B"}, {7, "8", "0", "B"}});
    EXPECT_EQ(estoque(6), Money(2));
    EXPECT_EQ(estoque(7), Money(8));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();

    EXPECT_FALSE(DMClient->AjustaEstoque(999, 1, Money(1)));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Auxiliar Ajustar Estoque\":"));
    EXPECT_TRUE(dialogs->sawText("O produto ID : 999 não está cadastrado."));
    dialogs->clear();
    EXPECT_FALSE(DMClient->AtualizaEstoqueBalanco(1, {{6, Money(1)}, {999, Money(1)}}));
    EXPECT_TRUE(dialogs->sawText("Atenção... o Estoque do ID :999 , não foi baixado."));
    EXPECT_EQ(estoque(6), Money(2));  // nothing of that closing applied
    EXPECT_EQ(inteiro("select count(*) from PRODUTOESTOQUE where ID_PRODUTO = 999"), 0);
}

TEST_F(EstoqueTest, CountItemsAndTheirCalculatedFields)
{
    produto(1, "1", "2.50", "4");
    produto(2, "2", "1", "3");
    db->Exec({"INSERT INTO BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA, VALIDADO) VALUES (1, 1, 1, CURRENT_DATE, 'S')",
              "INSERT INTO BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE, PRECOCUSTO, PRECOVENDA, ESTOQUEDIA) "
              "VALUES (1, 1, 8, 2.50, 4, 10)",
              "INSERT INTO BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE, PRECOCUSTO, PRECOVENDA, ESTOQUEDIA) "
              "VALUES (1, 2, 3, 1, 3, 0)"});
    ASSERT_TRUE(DMClient->SelecionaBalancoItem(1));
    TClientDataSet& ds = *DMClient->cdsBalancoItemRel;
    ASSERT_TRUE(ds.Locate("ID_PRODUTO", 1));
    EXPECT_EQ(ds.FieldByName("xDiferencaQtd").AsMoney(), Money(2));
    EXPECT_EQ(ds.FieldByName("xDiferencaPorc").AsMoney(), Money(20));
    EXPECT_EQ(ds.FieldByName("xSubTotal").AsMoney(), Money(20));
    EXPECT_EQ(ds.FieldByName("xSubTotalVenda").AsMoney(), Money(32));
    EXPECT_EQ(ds.FieldByName("xFechado").AsString(), "Balanço Fechado.");
    EXPECT_EQ(ds.FieldByName("UNIDADE").AsString(), "UN");
    ASSERT_TRUE(ds.Locate("ID_PRODUTO", 2));
    EXPECT_EQ(ds.FieldByName("xDiferencaPorc").AsMoney(), Money(0));
    EXPECT_EQ(ds.FieldByName("xDiferencaQtd").AsMoney(), Money(-3));
    EXPECT_EQ(DMClient->SelecionaBalancoItemCont(1), 2);
    EXPECT_EQ(DMClient->SelecionaBalancoItemCont(2), 0);

    // A counted product without a unit is listed too: the count's totals are summed from the list.
    db->Exec(QStringLiteral("UPDATE PRODUTO SET ID_UNIDADEMEDIDA = NULL WHERE ID = 2"));
    ASSERT_TRUE(DMClient->SelecionaBalancoItem(1));
    EXPECT_EQ(ds.RecordCount(), 2);
    ASSERT_TRUE(ds.Locate("ID_PRODUTO", 2));
    EXPECT_EQ(ds.FieldByName("xSubTotalVenda").AsMoney(), Money(9));
    EXPECT_EQ(ds.FieldByName("UNIDADE").AsString(), "");

    // The count is closed: its lines stay as its stock and totals were set from them.
    EXPECT_FALSE(DMClient->ExcluirRegBalancoItem(2, 1));
    EXPECT_EQ(dialogs->lastText(), "Atenção... Balanço válidado, não pode ser alterado.");
    EXPECT_EQ(DMClient->SelecionaBalancoItemCont(1), 2);
    db->Exec("UPDATE BALANCO SET VALIDADO = 'N' WHERE IDBALANCO = 1");
    EXPECT_TRUE(DMClient->ExcluirRegBalancoItem(2, 1));
    EXPECT_FALSE(DMClient->ExcluirRegBalancoItem(2, 1));
    EXPECT_EQ(dialogs->lastText(), "Erro Faltal : Item Balanco não encontrado, contato o Administrador do Sistema.");
    EXPECT_EQ(DMClient->SelecionaBalancoItemCont(1), 1);
}

// The count form read the count open; another station closed it (its stock set from the lines
// and its totals summed) before this one deleted a line: the line stays, and so do the
// closed count's totals against its lines.
TEST_F(EstoqueTest, ALineOfACountClosedMeanwhileIsNotDeleted)
{
    produto(1, "1", "2", "5");
    produto(2, "2", "1", "3");
    db->Exec({"INSERT INTO BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA, VALIDADO) VALUES (1, 1, 1, CURRENT_DATE, 'N')",
              "INSERT INTO BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE, PRECOCUSTO, PRECOVENDA, ESTOQUEDIA) "
              "VALUES (1, 1, 4, 2, 5, 0)",
              "INSERT INTO BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE, PRECOCUSTO, PRECOVENDA, ESTOQUEDIA) "
              "VALUES (1, 2, 3, 1, 3, 0)"});
    ASSERT_TRUE(DMClient->FechaBalanco(1, 1, nullptr)) << dialogs->texts().join('|').toStdString();
    // 4 x 5 + 3 x 3 at sale prices, 4 x 2 + 3 x 1 at cost.
    EXPECT_EQ(dinheiro(valor("select TOTALPRVENDA from BALANCO where IDBALANCO = 1")), Money(29));
    EXPECT_EQ(dinheiro(valor("select TOTALPRCUSTO from BALANCO where IDBALANCO = 1")), Money(11));
    EXPECT_EQ(estoque(2), Money(3));

    EXPECT_FALSE(DMClient->ExcluirRegBalancoItem(2, 1));
    EXPECT_EQ(dialogs->lastText(), "Atenção... Balanço válidado, não pode ser alterado.");
    EXPECT_EQ(inteiro("select count(*) from BALANCOITEM where IDBALANCO = 1"), 2);
    EXPECT_EQ(dinheiro(valor("select sum(QUANTIDADE * PRECOVENDA) from BALANCOITEM where IDBALANCO = 1")), Money(29));
}

// An entry invoice still being typed, or cancelled, brought nothing into stock: the latest of the
// others counts.
TEST_F(EstoqueTest, LastEntryDateCountsNoDraftOrCancelledInvoice)
{
    produto(1, "1", "1", "2");
    struct Nota { int id; const char* data; const char* status; const char* cancelada; };
    const Nota notas[] = {{1, "2026-05-10", "V", "N"}, {2, "2026-06-20", "E", "N"}, {3, "2026-07-01", "V", "S"}};
    for (const Nota& n : notas)
        db->Exec({QStringLiteral("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
                                 "DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_NOTA, TIPO_OPERACAO, STATUS_NOTA, CANCELADA) "
                                 "VALUES (%1, 1, 0, '1.101', 0, 1, '00000000%1', '001', '%2', '%2', '10:00:00', 'E', 'E', '%3', '%4')")
                      .arg(n.id).arg(QLatin1String(n.data), QLatin1String(n.status), QLatin1String(n.cancelada)),
                  QStringLiteral("INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE) VALUES (1, %1, 1, '1.101', 1)").arg(n.id)});
    // The stock typed is what the invoices left.
    abertura({1});
    ASSERT_TRUE(DMClient->Aplica_Data_Ultima_Entrada_Estoque(1, 1, QDate(2026, 5, 1)));
    EXPECT_EQ(valor("select DT_ULTIMA_ENTRADA from PRODUTO where ID = 1").toDate(), QDate(2026, 5, 10));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(EstoqueTest, LastEntryDateKeepsTheLaterOne)
{
    produto(1, "1", "1", "2");
    // The company's latest entry invoice of the product; its later sale is no entry.
    db->Exec({"INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
              "DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_NOTA, TIPO_OPERACAO) VALUES (1, 1, 0, '1.101', 0, 1, "
              "'000000001', '001', '2026-05-10', '2026-05-10', '10:00:00', 'E', 'E')",
              "INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE) VALUES (1, 1, 1, '1.101', 1)",
              "INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
              "DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_NOTA, TIPO_OPERACAO) VALUES (2, 1, 0, '5.102', 0, 1, "
              "'000000002', '001', '2026-05-20', '2026-05-20', '10:00:00', 'E', 'S')",
              "INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE) VALUES (1, 2, 1, '5.102', 1)"});
    ASSERT_TRUE(DMClient->Aplica_Data_Ultima_Entrada_Estoque(1, 1, QDate(2026, 5, 1)));
    EXPECT_EQ(valor("select DT_ULTIMA_ENTRADA from PRODUTO where ID = 1").toDate(), QDate(2026, 5, 10));
    ASSERT_TRUE(DMClient->Aplica_Data_Ultima_Entrada_Estoque(1, 1, QDate(2026, 6, 2)));
    EXPECT_EQ(valor("select DT_ULTIMA_ENTRADA from PRODUTO where ID = 1").toDate(), QDate(2026, 6, 2));
    // Another company has no invoice of it: the note's date.
    ASSERT_TRUE(DMClient->Aplica_Data_Ultima_Entrada_Estoque(2, 1, QDate(2026, 1, 3)));
    EXPECT_EQ(valor("select DT_ULTIMA_ENTRADA from PRODUTO where ID = 1").toDate(), QDate(2026, 1, 3));
    EXPECT_TRUE(dialogs->shown.empty());
    // A date that cannot be stored is a failure, with its message.
    db->Exec({"create exception E_SEM_DATA 'data recusada'",
              "create trigger TR_SEM_DATA for PRODUTO before update as begin exception E_SEM_DATA; end"});
    EXPECT_FALSE(DMClient->Aplica_Data_Ultima_Entrada_Estoque(1, 1, QDate(2026, 7, 1)));
    EXPECT_EQ(valor("select DT_ULTIMA_ENTRADA from PRODUTO where ID = 1").toDate(), QDate(2026, 1, 3));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->sawText("Atualizar Última entrada Estoque"));
}

TEST_F(EstoqueTest, DailyStockKindsAndAdjustments)
{
    ASSERT_TRUE(DMClient2->SelecionaTipoLanctoEstoqueDia(SqlFragment(" and CREDITO_DEBITO = ?", {"D"}), " order by ID"));
    EXPECT_EQ(DMClient2->cdsTipoEstoqueDia->FieldByName("xCredito_Debito").AsString(), "Débito");
    EXPECT_EQ(DMClient2->cdsTipoEstoqueDia->FieldByName("xAtivo").AsString(), "Sim");
    produto(1, "1", "1", "2");
    // Six pieces brought in, then the adjustment that set them to 4.
    defineEstoque(1, "6");
    db->Exec(korva::test::EntradaDoEstoqueInicial({1}));
    db->Exec("INSERT INTO PRODUTOAJUSTAESTOQUE (ID, ID_EMPRESA, ID_PRODUTO, ID_USUARIO, QUANTIDADE, OBS, ESTOQUEANTERIOR) "
             "VALUES (1, 1, 1, 1, 4, 'quebra', 6)");
    defineEstoque(1, "4");
    ASSERT_TRUE(DMClient->LocalizaProdutoAjusteEstoque(1));
    EXPECT_EQ(DMClient->cdsProdutoAjustaEstoque->FieldByName("xDiferenca").AsMoney(), Money(-2));  // 6 set to 4
}

// ---- VIP discounts, loyalty and companions

TEST_F(EstoqueTest, VipPriceAndMarkupFromTheProductsPrices)
{
    produto(1, "1", "50", "100");
    db->Exec({"INSERT INTO DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT, DESCONTO_POR_PRODUTO) VALUES (5, 'Ouro', 'S', CURRENT_DATE, 'S')",
              "INSERT INTO PRODUTO_DESCONTO_VIP (ID_PRODUTO, ID_DESCONTO_VIP, DESCONTO) VALUES (1, 0, 0)",
              "INSERT INTO PRODUTO_DESCONTO_VIP (ID_PRODUTO, ID_DESCONTO_VIP, DESCONTO) VALUES (1, 5, 10)"});
    // The prices the product form holds, not those stored.
    ASSERT_TRUE(DMClient2->SelecionarDescontoVIP_ProdutoID(1, Money(100), Money(50)));
    TClientDataSet& ds = *DMClient2->cdsProduto_Desconto_VIP;
    ASSERT_TRUE(ds.Locate("ID_DESCONTO_VIP", 0));
    EXPECT_EQ(ds.FieldByName("xPR_Venda").AsMoney(), Money(100));
    EXPECT_EQ(ds.FieldByName("xPR_Venda_VIP").AsMoney(), Money(100));
    EXPECT_TRUE(ds.FieldByName("xMarkup").IsNull());
    EXPECT_EQ(ds.FieldByName("lookDescontoVIP").AsString(), "Sem Desconto VIP");
    ASSERT_TRUE(ds.Locate("ID_DESCONTO_VIP", 5));
    EXPECT_EQ(ds.FieldByName("xPR_Venda_VIP").AsMoney(), Money(90));
    EXPECT_EQ(ds.FieldByName("xMarkup").AsMoney(), Money(80));
    EXPECT_EQ(ds.FieldByName("lookDescontoVIP").AsString(), "Ouro");
    // With cost 0 the mark-up cannot be told.
    ASSERT_TRUE(DMClient2->SelecionarDescontoVIP_ProdutoID(1, Money(100), Money(0)));
    ASSERT_TRUE(ds.Locate("ID_DESCONTO_VIP", 5));
    EXPECT_TRUE(ds.FieldByName("xMarkup").IsNull());

    ASSERT_TRUE(DMClient2->SelecionaDescontoVIPID(5));
    EXPECT_EQ(DMClient2->cdsDesconto_VIP->FieldByName("xAtivo").AsString(), "Sim");
    ASSERT_TRUE(DMClient2->SelecionarDescontoVIPProdDescontoID(1, 5));
    EXPECT_EQ(DMClient2->cdsConsProdutoDescontoVIP->FieldByName("DESCONTO").AsMoney(), Money(10));
    EXPECT_FALSE(DMClient2->SelecionarDescontoVIPProdDescontoID(1, 7));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(EstoqueTest, CompanionOfAnExistingPairIsRefused)
{
    produto(1, "1", "1", "2");
    produto(2, "2", "1", "2");
    db->Exec("INSERT INTO PRODUTO_ACOMPAN (ID_PRODUTO, QTDE_ACOMPAN) VALUES (1, 2)");
    ASSERT_TRUE(DMClient2->ClonarProdutoAcompItem(1, 2, Money::parse("3.5")));
    EXPECT_FALSE(DMClient2->ClonarProdutoAcompItem(1, 2, Money(4)));
    EXPECT_TRUE(dialogs->sawText("Erro Insert SQL \"Clonar Produto Acompanhamento Item.\":"));
    ASSERT_TRUE(DMClient2->SelecionaProduto_AcompItem(1));
    TClientDataSet& ds = *DMClient2->cdsProduto_Acompan_Item;
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("PR_VENDA").AsMoney(), Money::parse("3.5"));
    EXPECT_EQ(ds.FieldByName("lookProduto").AsString(), "PRODUTO 1");
    EXPECT_EQ(ds.FieldByName("lookAcompanhamento").AsString(), "PRODUTO 2");
    ASSERT_TRUE(DMClient2->ConsultaProduto_Acomp(SqlFragment(" and A.ID_PRODUTO = ?", {1})));
    EXPECT_EQ(DMClient2->cdsConsProduto_Acomp->FieldByName("QTDE_ACOMPAN").AsInteger(), 2);
    EXPECT_TRUE(DMClient2->SelecionaProduto_AcompPorItem(1, 2));
    EXPECT_FALSE(DMClient2->SelecionaProduto_AcompPorItem(1, 3));
}

TEST_F(EstoqueTest, LoyaltyPointsLeaveOutReceiptsCancelledAtTheTerminal)
{
    produto(1, "1", "1", "2");
    db->Exec({"INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT) "
              "VALUES (900, 1, 0, 'S', CURRENT_DATE)",
              "INSERT INTO FIDELIDADE (ID, ID_EMPRESA, DESCRICAO, DATA_ALT, ID_FORMAPAGTO) VALUES (1, 1, 'Pontos', CURRENT_DATE, 900)",
              "INSERT INTO FIDELIDADE_PRODUTO (ID_FIDELIDADE, ID_EMPRESA, ID_PRODUTO, CREDITO) VALUES (1, 1, 1, 5)"});
    // Receipt 1 kept, 2 cancelled at the terminal, 3 without the flag (not cancelled).
    const QStringList cancelado = {"'N'", "'S'", "null"};
    for (int i = 1; i <= 3; ++i) {
        db->Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, DATA, HORA, ID_CFOP, ID_CLIENTE, ID_ECF, "
                                "ID_FORMAPAGAMENTO, ID_ICMS, ID_USUARIO, ID_VENDEDOR) VALUES (%1, 1, CURRENT_DATE, CURRENT_TIME, "
                                "'5.102', 0, 0, 900, 900, 1, 0)").arg(i));
        db->Exec(QStringLiteral("UPDATE CUPOMFISCAL SET PDV_CANCELADO = %1 WHERE IDCUPOM = %2").arg(cancelado[i - 1]).arg(i));
        db->Exec(QStringLiteral("INSERT INTO FIDELIDADE_CUPOM (ID_CUPOM, ID_EMPRESA, ID_FIDELIDADE, CREDITO) VALUES (%1, 1, 1, %2)")
                     .arg(i)
                     .arg(i * 10));
    }
    ASSERT_TRUE(DMClient2->SelecionaConsFidelidadeCupomEmpresa(1, SqlFragment(), " order by FC.ID_CUPOM"));
    TClientDataSet& pontos = *DMClient2->cdsFidelidade_Cupom;
    ASSERT_EQ(pontos.RecordCount(), 2);
    EXPECT_EQ(pontos.FieldByName("ID_CUPOM").AsInteger(), 1);
    pontos.Next();
    EXPECT_EQ(pontos.FieldByName("ID_CUPOM").AsInteger(), 3);
    EXPECT_FALSE(DMClient2->SelecionaConsFidelidadeCupomEmpresa(1, SqlFragment(" and FC.ID_CUPOM = ?", {2}), SqlFragment()));

    ASSERT_TRUE(DMClient2->SelecionaFidelidadeEmpresa(1, SqlFragment(" and DESCRICAO = ?", {"Pontos"}), " order by ID"));
    ASSERT_TRUE(DMClient2->SelecionaFidelidadeProdutos(1, 1));
    EXPECT_EQ(DMClient2->cdsFidelidade_Produto->FieldByName("lookProduto").AsString(), "PRODUTO 1");
    EXPECT_TRUE(DMClient2->SelecionaClonarFidelidadeProdutos(1, 1));
    EXPECT_FALSE(DMClient2->SelecionaFidelidadeBrindes(1, 1));
    EXPECT_TRUE(dialogs->shown.empty());
}

// ---- two stations on the Firebird server

class EstoqueServidorTest : public EstoqueTest {
protected:
    TestDatabase::Where onde() const override { return TestDatabase::Where::Server; }
};

TEST_F(EstoqueServidorTest, TwoStationsSellingTheSameProductLoseNoSale)
{
    produto(1, "1", "1", "2");
    defineEstoque(1, "10");
    abertura({1});
    TDMServer servidor2;
    TDMClient estacao2(&servidor2);
    // Both sell one after the other: every sale is in the stock.
    ASSERT_TRUE(DMClient->AlteraEstoque(1, 1, Money(2), "-"));
    ASSERT_TRUE(estacao2.AlteraEstoque(1, 1, Money(3), "-"));
    EXPECT_EQ(estoque(1), Money(5));

    // Station 1's sale is under way when station 2's is committed: station 1's update
    // either counts on top of station 2's or fails visibly (its receipt undone and sold
    // again); no sale is ever lost.
    {
        TTransacao venda1(DMServer);
        ASSERT_TRUE(DMClient->SelecionaProdutoEstoque(1, 1));
        ASSERT_TRUE(estacao2.AlteraEstoque(1, 1, Money(1), "-"));
        if (DMClient->AlteraEstoque(1, 1, Money(4), "-")) {
            venda1.Commit();
        } else {
            EXPECT_TRUE(dialogs->sawText("Erro SQL \"Auxiliar Alterar Estoque sinal ( - )\":"));
            venda1.Rollback();
            EXPECT_EQ(estoque(1), Money(4));
            ASSERT_TRUE(DMClient->AlteraEstoque(1, 1, Money(4), "-"));
        }
    }
    EXPECT_EQ(estoque(1), Money(0));
    // Each sale was a receipt's closing.
    vendaFechada(1, 1, "2");
    vendaFechada(2, 1, "3");
    vendaFechada(3, 1, "1");
    vendaFechada(4, 1, "4");
}

}  // namespace
