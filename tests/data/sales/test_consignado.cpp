// Salesperson consignments and the exchange credit of clients against a new database of
// the current layout: settling all or nothing with the header's open totals, the open
// balances, the item deletion with its audit row, the credit added, used and undone, and
// two stations crediting a new client at once on the Firebird server.
#include "tests/data/registrations/ProdutosFixture.h"
#include "tests/data/sales/LinhasSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <future>
#include <thread>

#include "data/ConfiguracoesGerais.h"
#include "data/DatabaseFile.h"
#include "data/Transacao.h"
#include "data/sales/VendasComum.h"
#include "platform/Exceptions.h"

namespace {

class ConsignadoTest : public ProdutosTest {
protected:
    void SetUp() override
    {
        ProdutosTest::SetUp();
        if (IsSkipped()) return;
        db->Exec({"UPDATE CONFIGURACOES_GERAIS SET SALVAR_LOG = 'S' WHERE ID_EMPRESA = 1",
                  "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)",
                  "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (7, 1, 'JOAO', 4766, 'S') MATCHING (ID, ID_EMPRESA)",
                  "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (8, 1, 'MARIA', 4766, 'S') MATCHING (ID, ID_EMPRESA)"});
        ConfigGerais::Carrega(1);
        DMClient->IDUsuario = 1;
    }
    void consignado(int id, int vendedor, const QString& totais = QStringLiteral("0, 0, 0, 0"))
    {
        db->Exec(QStringLiteral("INSERT INTO VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, DATA_SAIDA, FECHADO, "
                                "TOTAL, TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO) VALUES (%1, %2, 1, 1, '2026-05-10', 'N', %3)")
                     .arg(id)
                     .arg(vendedor)
                     .arg(totais));
    }
    void item(int consig, int id, int produto, const char* status, const char* qtd, const char* devolvida, const char* acertado,
              const char* preco = "10", const char* custo = "6")
    {
        db->Exec(QStringLiteral("INSERT INTO VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                                "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) VALUES (%1, %2, %3, '%4', %5, %6, %7, %8, %9)")
                     .arg(id)
                     .arg(consig)
                     .arg(produto)
                     .arg(QString::fromLatin1(status), QString::fromLatin1(qtd), QString::fromLatin1(devolvida),
                          QString::fromLatin1(acertado), QString::fromLatin1(preco), QString::fromLatin1(custo)));
    }
    QStringList linhas(const QString& sql)
    { return LinhasSql(sql); }
    QStringList itens() { return linhas("select ID_VENDEDORCONSIGNADO, ID, STATUS, QUANTIDADE, QUANT_DEVOLVIDA from VENDEDORCONSIGNADO_ITEM order by 1, 2"); }
    QStringList cabecalhos() { return linhas("select ID, TOTAL, TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO from VENDEDORCONSIGNADO order by ID"); }

    // The receipt that sold pieces of a consigned item, with its link.
    void vendidas(int consig, int id, int cupom, int itemCupom, const char* pecas)
    {
        db->Exec(QStringLiteral("INSERT INTO VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, "
                                "ID_CUPOM_ITEM, QUANTIDADE) VALUES (%1, %2, %3, %4, %5)")
                     .arg(consig)
                     .arg(id)
                     .arg(cupom)
                     .arg(itemCupom)
                     .arg(QString::fromLatin1(pecas)));
    }

    // Salesperson 7: consignment 1 (C, D and V items, the V one sold in receipt 500), 2 (spared,
    // a C item), 3 (a C item partly settled through receipt 55); salesperson 8: consignment 4
    // (a C item).
    void quatroConsignados()
    {
        for (int p = 1; p <= 2; ++p) produto(p, QString::number(p), "6", "10");
        consignado(1, 7, "60, 40, 6, 4");
        item(1, 1, 1, "C", "3", "0", "0");
        item(1, 2, 1, "D", "2", "2", "0");
        item(1, 3, 2, "V", "1", "0", "1");
        vendidas(1, 3, 500, 2, "1");
        consignado(2, 7, "50, 50, 5, 5");
        item(2, 1, 1, "C", "5", "0", "0");
        consignado(3, 7, "40, 40, 4, 4");
        item(3, 1, 2, "C", "4", "0", "1");
        vendidas(3, 1, 55, 1, "1");
        consignado(4, 8, "20, 20, 2, 2");
        item(4, 1, 1, "C", "2", "0", "0");
    }
};

// ---------------------------------------------------------------------- settling

TEST_F(ConsignadoTest, SettlingReturnsTheOpenItemsOfTheSalespersonAndZeroesTheOpenTotals)
{
    quatroConsignados();
    // Consignment 3 also holds 5 pieces taken, 1 returned and 2 sold.
    item(3, 2, 1, "C", "5", "1", "2");
    vendidas(3, 2, 55, 2, "2");
    ASSERT_TRUE(DMClient->SaldarConsignadoVendedor(7, "2"));
    // What comes back is what the salesperson still holds: taken = sold + returned + held, so
    // 4 taken with 1 sold gives 3 returned, and 5 taken with 2 sold gives 3 returned.
    EXPECT_EQ(itens(), QStringList({"1|1|D|3|3", "1|2|D|2|2", "1|3|V|1|0", "2|1|C|5|0", "3|1|D|4|3", "3|2|D|5|3", "4|1|C|2|0"}));
    EXPECT_EQ(linhas("select count(*) from VENDEDORCONSIGNADO_ITEM where QUANTIDADE - QUANT_DEVOLVIDA - QTD_ACERTADO < 0"),
              QStringList({"0"}));
    EXPECT_EQ(cabecalhos(), QStringList({"1|60|0|6|0", "2|50|50|5|5", "3|40|0|4|0", "4|20|20|2|2"}));
    EXPECT_TRUE(dialogs->shown.empty());
    // The message panel was shown with its texts and closed.
    ASSERT_FALSE(dialogs->progressTexts.isEmpty());
    EXPECT_EQ(dialogs->progressTexts.first(),
              "frmMensagem: Aguarde... iniciando processo de Saldar consignado do vendedor.\nexecutando...");
    EXPECT_TRUE(dialogs->progressTexts.contains("frmMensagem: Saldando item do consignado.\nexecutando..."));
    EXPECT_EQ(dialogs->progress.last(), "closed:frmMensagem");
}

TEST_F(ConsignadoTest, SettlingThatFailsAtTheLastConsignmentChangesNothing)
{
    quatroConsignados();
    db->Exec("CREATE OR ALTER EXCEPTION E_TESTE_CONSIG 'recusado pelo teste'");
    db->Exec("CREATE OR ALTER TRIGGER T_TESTE_CONSIG FOR VENDEDORCONSIGNADO_ITEM BEFORE UPDATE AS BEGIN "
             "IF (NEW.ID_VENDEDORCONSIGNADO = 3) THEN EXCEPTION E_TESTE_CONSIG; END");
    const QStringList antes = itens() + cabecalhos();
    EXPECT_FALSE(DMClient->SaldarConsignadoVendedor(7, ""));
    EXPECT_EQ(itens() + cabecalhos(), antes);
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Saldar Vendedor Consignado.\":\n")) << dialogs->lastText().toStdString();
    EXPECT_TRUE(dialogs->sawText("recusado pelo teste"));
    // The panel was closed before the message.
    EXPECT_EQ(dialogs->progress.last(), "closed:frmMensagem");
}

TEST_F(ConsignadoTest, DeletingTheOpenItemsRecomputesTotalsAndOpenTotals)
{
    quatroConsignados();
    // The piece of consignment 3 sold in receipt 55: its item is not deleted, and neither is
    // anything else of the run; the message names the receipt.
    const QStringList comVendida = itens() + cabecalhos();
    EXPECT_FALSE(DMClient->ExcluirConsignadoVendedor(7, "2"));
    EXPECT_EQ(itens() + cabecalhos(), comVendida);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO item 1 do consignado 3 tem peças vendidas no Cupom nº 55 e não pode ser excluído."
                                   "\nInforme esse consignado nas exceções para excluir os demais.");
    EXPECT_EQ(linhas("select count(*) from VENDEDORCONSIG_ITEM_CUPOM where ID_VENDEDORCONSIGNADO = 3"), QStringList({"1"}));
    // Spared, the rest goes.
    ASSERT_TRUE(DMClient->ExcluirConsignadoVendedor(7, "2,3"));
    EXPECT_EQ(itens(), QStringList({"1|2|D|2|2", "1|3|V|1|0", "2|1|C|5|0", "3|1|C|4|0", "4|1|C|2|0"}));
    EXPECT_EQ(cabecalhos(), QStringList({"1|30|0|3|0", "2|50|50|5|5", "3|40|40|4|4", "4|20|20|2|2"}));
    EXPECT_TRUE(dialogs->progressTexts.contains("frmMensagem: Ajustando o saldo do consignado \nexecutando..."));

    db->Exec("CREATE OR ALTER EXCEPTION E_TESTE_CONSIG 'recusado pelo teste'");
    db->Exec("CREATE OR ALTER TRIGGER T_TESTE_CONSIG FOR VENDEDORCONSIGNADO BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_CONSIG; END");
    const QStringList antes = itens() + cabecalhos();
    EXPECT_FALSE(DMClient->ExcluirConsignadoVendedor(8, ""));
    EXPECT_EQ(itens() + cabecalhos(), antes);
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Excluir Vendedor Consignado.\":\n"));
}

// ---------------------------------------------------------------------- balances and items

TEST_F(ConsignadoTest, OpenBalancesCountOnlyWhatIsStillConsigned)
{
    quatroConsignados();
    Money custo, venda, pecas;
    ASSERT_TRUE(DMClient->PegaSaldoVendedorConsignado(SqlFragment(" and VC.ID_VENDEDOR = ?", {99}), custo, venda, pecas));
    EXPECT_EQ(custo, Money());
    EXPECT_EQ(venda, Money());
    EXPECT_EQ(pecas, Money());
    // Consignment 3: 4 - 0 - 1 = 3 pieces open at cost 6 and price 10.
    ASSERT_TRUE(DMClient->PegaSaldoVendedorConsignado(SqlFragment(" and VC.ID = ?", {3}), custo, venda, pecas));
    EXPECT_EQ(custo, Money(18));
    EXPECT_EQ(venda, Money(30));
    EXPECT_EQ(pecas, Money(3));

    // Product 1 of company 1: the C items 3 + 5 + 2 (the D item's quantity is not open).
    item(1, 4, 1, "V", "9", "0", "0");
    EXPECT_EQ(DMClient->SelecionaEstoqueProdutoEmpresaConsignado(1, 1), Money(10));
    EXPECT_EQ(DMClient->SelecionaEstoqueProdutoEmpresaConsignado(1, 2), Money());
    EXPECT_EQ(DMClient->SelecionaEstoqueProdutoEmpresaConsignado(99, 1), Money());
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(ConsignadoTest, AProductsConsignedBalanceIsOnlyItsCompanysEvenWhenTheSalespersonWasCopied)
{
    // Salesperson 7 copied into company 2 keeps his number there; company 2 gave him 4 pieces
    // of product 1. Company 1 still holds 3 + 5 + 2 open, company 2 only its 4.
    quatroConsignados();
    empresa(2);
    db->Exec({"UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (7, 2, 'JOAO', 4766, 'S') MATCHING (ID, ID_EMPRESA)",
              "INSERT INTO VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, DATA_SAIDA, FECHADO, TOTAL, TOTAL_SALDO, "
              "TOTAL_PECAS, TOTAL_PECAS_SALDO) VALUES (5, 7, 1, 2, '2026-05-10', 'N', 40, 40, 4, 4)"});
    item(5, 1, 1, "C", "4", "0", "0");
    EXPECT_EQ(DMClient->SelecionaEstoqueProdutoEmpresaConsignado(1, 1), Money(10));
    EXPECT_EQ(DMClient->SelecionaEstoqueProdutoEmpresaConsignado(1, 2), Money(4));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(ConsignadoTest, SelectionsNumberingSaleMarkAndItemDeletion)
{
    quatroConsignados();
    ASSERT_TRUE(DMClient->SelecionaVendedorConsignadoDia(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(" and ID_VENDEDOR = ?", {8})));
    TClientDataSet& c = *DMClient->cdsVendedorConsignado;
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.FieldByName("LookupVendedor").AsString(), "MARIA");
    EXPECT_EQ(c.FieldByName("xFechado").AsString(), "Não");
    EXPECT_EQ(c.FieldByName("xStatus").AsString(), "Acertar");
    db->Exec("UPDATE VENDEDORCONSIGNADO SET TOTAL_PECAS_SALDO = 0, FECHADO = 'S' WHERE ID = 4");
    ASSERT_TRUE(DMClient->SelecionaVendedorConsignadoID(4));
    EXPECT_EQ(c.FieldByName("xFechado").AsString(), "Sim");
    EXPECT_EQ(c.FieldByName("xStatus").AsString(), "Tudo OK");
    EXPECT_FALSE(DMClient->RelVendedorConsignado(QDate(2026, 6, 1), QDate(2026, 6, 30)));

    EXPECT_EQ(DMClient->SelecionaVendedorConsignadoItemMax(1), 3);
    EXPECT_EQ(DMClient->SelecionaVendedorConsignadoItemMax(99), 0);
    ASSERT_TRUE(DMClient->SelecionaVendedorConsignadoItems(1));
    EXPECT_EQ(DMClient->cdsVendedorConsigItem->RecordCount(), 3);

    ASSERT_TRUE(DMClient->AlteraStatusConsignadoVendido(1, 1, 500, 0));
    EXPECT_EQ(linhas("select STATUS, ID_CUPOM, ID_NOTAFISCAL from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 1 and ID = 1"),
              QStringList({"V|500|0"}));

    EXPECT_FALSE(DMClient->ExcluirRegVendedorConsignadoItem(9, 1, 1));
    EXPECT_TRUE(dialogs->shown.empty());
    // Item 3 of consignment 1 has its piece sold in receipt 500: it stays, with its link.
    EXPECT_FALSE(DMClient->ExcluirRegVendedorConsignadoItem(3, 1, 1));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO item 3 do consignado 1 tem peças vendidas no Cupom nº 500 e não pode ser excluído.");
    EXPECT_EQ(linhas("select count(*) from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 1"), QStringList({"3"}));
    EXPECT_EQ(linhas("select count(*) from LOG where ACAO = 'D'"), QStringList({"0"}));
    // Item 2, returned, has nothing sold: it goes with its audit row.
    ASSERT_TRUE(DMClient->ExcluirRegVendedorConsignadoItem(2, 1, 1));
    EXPECT_EQ(linhas("select count(*) from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 1"), QStringList({"2"}));
    EXPECT_EQ(linhas("select TABELA, CAMPOS from LOG where ACAO = 'D'"),
              QStringList({"Vendedor Consignado Item|ID=2 | ID_VENDEDORCONSIGNADO=1 | ID_PRODUTO=1 | DATA_ACERTO= | STATUS=D | "
                           "QUANTIDADE=2 | QUANT_DEVOLVIDA=2 | PRECO=10 | PRECOCUSTO=6 | QTD_ACERTADO=0"}));

    ASSERT_TRUE(DMClient->SelecionaVendedorConsignadoItemCupom(SqlFragment(" and ID_CUPOM = ?", {500})));
    EXPECT_FALSE(DMClient->SelecionaVendedorConsignadoItemCupom(SqlFragment(" and ID_CUPOM = ?", {501})));
}

// ---------------------------------------------------------------------- exchange credit

TEST_F(ConsignadoTest, CreditAddedUsedAndUndoneByAReopenedReceipt)
{
    ASSERT_TRUE(DMClient2->InserirAlterarTotalTroca(5, 1, Money::parse("10.00")));
    ASSERT_TRUE(DMClient2->InserirAlterarTotalTroca(5, 1, Money::parse("5.00")));
    EXPECT_EQ(linhas("select VALOR_HAVER, VALOR_HAVER_USADO from CLIENTE_TROCA_HAVER where ID_CLIENTE = 5"), QStringList({"15|0"}));
    EXPECT_EQ(DMClient2->TotalTrocaCliente(5, 1), Money(15));
    EXPECT_EQ(DMClient2->TotalTrocaCliente(5, 2), Money());  // another company: no row
    EXPECT_EQ(DMClient2->TotalTrocaCliente(6, 1), Money());  // another client: no row

    // More used than credited: the balance is 0, never negative.
    ASSERT_TRUE(DMClient2->SaldaTroca(5, 1, Money::parse("20.00")));
    EXPECT_EQ(DMClient2->TotalTrocaCliente(5, 1), Money());
    ASSERT_TRUE(DMClient2->SelectTrocaCliente(SqlFragment(" and ID_CLIENTE = ?", {5})));
    EXPECT_EQ(DMClient2->cdsCliente_Troca_Haver->FieldByName("xSaldo_Valor_Haver").AsMoney(), Money(-5));

    // The receipt reopened: its credit and its use negated.
    ASSERT_TRUE(DMClient2->InserirAlterarTotalTroca(5, 1, Money::parse("-5.00")));
    ASSERT_TRUE(DMClient2->SaldaTroca(5, 1, Money::parse("-20.00")));
    EXPECT_EQ(linhas("select VALOR_HAVER, VALOR_HAVER_USADO from CLIENTE_TROCA_HAVER where ID_CLIENTE = 5"), QStringList({"10|0"}));
    EXPECT_EQ(DMClient2->TotalTrocaCliente(5, 1), Money(10));

    // Amounts reach the float columns in cents.
    ASSERT_TRUE(DMClient2->InserirAlterarTotalTroca(5, 1, Money::parse("0.105")));
    EXPECT_EQ(DMClient2->TotalTrocaCliente(5, 1), Money::parse("10.11"));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(ConsignadoTest, SelectingCreditWithABadConditionShowsItsOwnMessage)
{
    EXPECT_FALSE(DMClient2->SelectTrocaCliente(SqlFragment(" and NAO_EXISTE = ?", {1})));
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Seleciona Troca Cliente\": >>> \n")) << dialogs->lastText().toStdString();
}

// ---------------------------------------------------------------------- two stations

class ConsignadoServidorTest : public ConsignadoTest {
protected:
    TestDatabase::Where onde() const override { return TestDatabase::Where::Server; }
};

TEST_F(ConsignadoServidorTest, TwoStationsCreditingANewClientAtOnceEndWithOneRowHoldingBoth)
{
    // The other station credits 10.00 in its own transaction and holds it a moment; ours
    // credits 5.00 meanwhile, waits for it and lands in the row it made.
    const QString location = db->location(), user = db->user(), password = db->password();
    std::promise<void> segura;
    QString erro;
    std::thread estacao2([&] {
        const QString nome = "estacao2_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        bool sinalizado = false;
        {
            QSqlDatabase c = AddFirebirdConnection(nome, location, user, password);
            try {
                if (!c.open()) throw EDatabaseError(c.lastError().text());
                TTransacao t(c);
                troca_haver::Credita(c, 5, 1, Money::parse("10.00"));
                segura.set_value();
                sinalizado = true;
                QThread::msleep(400);
                t.Commit();
            } catch (const EKorva& e) {
                erro = e.message();
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
        if (!sinalizado) segura.set_value();
    });
    segura.get_future().wait();
    const bool ok = DMClient2->InserirAlterarTotalTroca(5, 1, Money::parse("5.00"));
    estacao2.join();
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(ok) << dialogs->lastText().toStdString();
    EXPECT_EQ(linhas("select count(*), sum(VALOR_HAVER) from CLIENTE_TROCA_HAVER where ID_CLIENTE = 5"), QStringList({"1|15"}));
}

}  // namespace
