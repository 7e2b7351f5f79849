// Consigned goods sold by a salesperson turned into sales documents: the import of pieces into
// an open receipt (oldest consignment first, one transaction with its links, undone when the
// receipt item goes) and the transfer of a closed consignment into a new receipt or invoice.
#include "tests/sales/EstoqueFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include "data/TomaRegistro.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include <QSqlError>
#include <QSqlQuery>
#include "platform/ClientDataSet.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaFornecedor.h"
#include "data/reports/uDMRelClient.h"
#include "sales/consignment/ConsignadoVenda.h"
#include "sales/rules/NFCupomRotinas.h"
#include "sales/consignment/uConsignadoVendedor.h"
#include "sales/consignment/uConsignadoVendedorImportar.h"



namespace {

// Each test starts from the products, supplier, carrier, payment form and series that SetUp
// writes, adds consignments and receipts through the helpers, runs ConsignadoVenda or a form over
// them, and compares table rows as text joined with "|". Pieces still held by the salesperson are
// QUANTIDADE less QUANT_DEVOLVIDA less QTD_ACERTADO, and the expected figures follow from that
// sum.
class ConsignadoVenda_ : public estoque_teste::EstoqueTest {
protected:
    // The base SetUp runs first because the rows below are inserted through the same fixture.
    // Product 1 has bar code 111 and price 50, which the dialog tests expect to see.
    void SetUp() override
    {
        estoque_teste::EstoqueTest::SetUp();
        produtoCompleto(1, "111", "6", "50", "20");
        produtoCompleto(2, "222", "3", "7", "20");
        // The receipts made by cupom() refer to payment form 1, and the transfer to a receipt
        // refuses to run when it is absent, which one test provokes by renumbering this row.
        exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, GERACREDIARIO, "
             "ATIVO, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (1, 1, 'A VISTA', 'N', 1, '0/', '2026-01-01', 'N', 'S', 'S', 1)");
        // Update or insert with matching works whether or not a row 1 exists already, so the test
        // database may come with or without it.
        exec("update or insert into ICMS (ID, PORCICMS) values (1, 18) matching (ID)");
        exec("update or insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (1, 'PROPRIO', 'PROPRIO', 4766) "
             "matching (ID)");
        exec("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '1' where ID_EMPRESA = 1");
        // Supplier 1 receives the invoices, both when TransfereParaNota is called directly and
        // when the form's supplier lookup is confirmed.
        exec("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, "
             "ID_RAMO_ATUACAO, ID_PAIS, ID_PLANO_CONTA) values (1, 0, 'FESTAS LTDA', 'FESTAS LTDA', 4766, 'J', 0, 0, 1, 0)");
        ConfigGerais::Carrega(1);
    }
    // Consignment `id` of salesperson 7 issued on `saida`, closed unless told otherwise.
    void consignado(int id, const QDate& saida, const char* fechado = "S", const char* saldo = "0")
    {
        // TOTAL_SALDO is taken from the argument and not computed from the items. Tests that watch
        // the balance pass a figure such as 30, so they can tell a transfer that clears it from
        // one that leaves it.
        exec("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, DATA_SAIDA, HORA_SAIDA, FECHADO, TOTAL, "
             "TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO) values (?, 7, 1, 1, ?, '09:00:00', ?, 0, ?, 0, 0)",
             {id, saida, QString::fromLatin1(fechado), QString::fromLatin1(saldo)});
    }
    // The item id is unique only within its consignment: 10 and 11 both have an item 1, so links
    // and updates need both numbers. The default price of 10 differs from the product's 50 on
    // purpose of contrast: a transfer bills the consigned price, an import the price it is given.
    void item(int consig, int id, int produto, const char* qtd, const char* devolvida = "0", const char* status = "C",
              const char* preco = "10")
    {
        exec("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, QUANT_DEVOLVIDA, "
             "QTD_ACERTADO, PRECO, PRECOCUSTO) values (?, ?, ?, ?, ?, ?, 0, ?, 6)",
             {id, consig, produto, QString::fromLatin1(status), QString::fromLatin1(qtd), QString::fromLatin1(devolvida),
              QString::fromLatin1(preco)});
    }
    // An open sale receipt of salesperson 7.
    void cupom(int id)
    {
        // VALIDADO 'N' is what makes the receipt open. Totals start at zero and no items are
        // written, so item counts in the tests start from none.
        exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
             "ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, PDV_CANCELADO, TOTALBRUTO, TOTALLIQUIDO, NUM_ORCAMENTO) "
             "values (?, 1, 300, 1, 1, 7, '5.102', 1, 0, ?, '10:00:00', 'N', 'C', 'E', 'N', 0, 0, 0)",
             {id, estoque_teste::kHoje});
    }
    // Builds the input of an import as a caller would, taxed at 18 % under CST 000. The NCM
    // carries dots here, and the stored item is expected without them. Tests overwrite single
    // fields afterwards, such as the discount or the tax situation.
    ConsignadoVenda::ItemImportado importado(int idCupom, int produto, const char* qtd, const char* preco = "50")
    {
        ConsignadoVenda::ItemImportado i;
        i.idEmpresa = 1;
        i.idCupom = idCupom;
        i.idVendedor = 7;
        i.idProduto = produto;
        i.quantidade = Money::parse(QString::fromLatin1(qtd));
        i.preco = Money::parse(QString::fromLatin1(preco));
        i.precoCusto = Money(6);
        i.aliqIcms = Money(18);
        i.cst = QStringLiteral("000");
        i.ncm = QStringLiteral("9505.90.00");
        i.cfop = QStringLiteral("5.102");
        return i;
    }
    ConsignadoVenda::Contexto contexto()
    {
        ConsignadoVenda::Contexto c;
        c.idEmpresa = 1;
        c.idUsuario = 1;
        c.seriePrincipal = QStringLiteral("1");
        // A fixed moment keeps the transfers independent of the clock of the machine that runs the
        // tests.
        c.padroes.agora = QDateTime(estoque_teste::kHoje, QTime(10, 20, 30));
        c.padroes.idUsuario = 1;
        return c;
    }
    // A row reads "item|status|settled", so "1|V|2" is item 1 sold out with 2 pieces settled.
    // Status C still has an unsettled state, V is settled in full and D is returned in full.
    QStringList itensConsignados(int consig)
    {
        return linhas("select ID, STATUS, QTD_ACERTADO from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = ? order by ID", {consig});
    }
    QStringList vinculos()
    {
        // Rows are sorted by consignment alone. Two links of the same consignment would come in no
        // fixed order, so a test that leaves such a pair needs a further sort column before it
        // compares the list.
        return linhas("select ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, QUANTIDADE "
                      "from VENDEDORCONSIG_ITEM_CUPOM order by ID_VENDEDORCONSIGNADO");
    }
    // The text goes straight after "from", so it may be a bare table name or a table with its
    // where clause.
    int conta(const QString& tabelaECondicao) { return inteiro("select count(*) from " + tabelaECondicao); }
    // Returns the refusal's message, or an empty string when the call went through, so comparing
    // with the expected text also fails if nothing was refused. Exceptions of other types are not
    // caught here and reach the test, which keeps a database failure from passing as a refusal.
    template <class F>
    QString recusa(F&& f)
    {
        try {
            f();
        } catch (const ConsignadoVenda::ERecusa& e) {
            return e.message();
        }
        return QString();
    }
    // Two consignments of product 1: A issued first with 2 pieces left, B later with 3.
    void consignadosAeB()
    {
        // A holds 3 - 1 = 2 pieces and B holds 3, five in all. An import of 4 therefore has to
        // empty A and take 2 from B, which leaves 1 and exercises the split.
        consignado(10, estoque_teste::kHoje.addDays(-10));
        item(10, 1, 1, "3", "1");
        consignado(11, estoque_teste::kHoje.addDays(-5));
        item(11, 1, 1, "3");
    }
};

TEST_F(ConsignadoVenda_, ImportSettlesTheOldestConsignmentFirstInOneReceiptItem)
{
    consignadosAeB();
    cupom(500);
    ConsignadoVenda::ItemImportado i = importado(500, 1, "4");
    // The discount is per piece, so 4 pieces give 20.00 off the line.
    i.descontoUnitario = Money(5);
    const int n = ConsignadoVenda::Importa(DMServer->Conexao(), i);
    EXPECT_EQ(n, 1);
    // A gives its 2 pieces and turns to V, while B gives 2 of 3 and stays C. Both links point to
    // the same receipt item 1, since the split is kept in the links and not in the receipt lines.
    EXPECT_EQ(itensConsignados(10), QStringList{"1|V|2"});
    EXPECT_EQ(itensConsignados(11), QStringList{"1|C|2"});
    EXPECT_EQ(vinculos(), (QStringList{"10|1|500|1|2", "11|1|500|1|2"}));
    // 4 x (50.00 - 5.00): the line 180.00, 20.00 off (10 %), NCM without its dots.
    EXPECT_EQ(linhas("select QUANTIDADE, PRECO, VALORDESCONTO, TAXADESCONTO, VALORTOTAL, BASE_ICMS, VALOR_ICMS, NCM, ID_CFOP "
                     "from CUPOMITEM where IDCUPOM = 500"),
              QStringList{"4|50|20|10|180|180|32.4|95059000|5.102"});

    // A second import of the same product, and more pieces than held, are refused.
    EXPECT_EQ(recusa([&] { ConsignadoVenda::Importa(DMServer->Conexao(), importado(500, 1, "1")); }),
              "Atenção...\rO código de barra já incluso no Cupom, no momento o sistema não aceita duplicidade de produto Cupom vs "
              "Consignado.");
    // A fresh receipt is needed because receipt 500 already has the product and would be refused
    // for that reason first. One piece is left in B, so 2 are too many and 1 is accepted, which
    // brings B to V with 3 settled.
    cupom(501);
    EXPECT_EQ(recusa([&] { ConsignadoVenda::Importa(DMServer->Conexao(), importado(501, 1, "2")); }),
              "Atenção...\rA quantidade digitada é maior que o Consignado.");
    ConsignadoVenda::Importa(DMServer->Conexao(), importado(501, 1, "1"));
    EXPECT_EQ(itensConsignados(11), QStringList{"1|V|3"});

    // Deleting the receipt item gives the pieces back.
    ASSERT_TRUE(DMClient->DesfazerConsignadoItemCupom(500, 1));
    ASSERT_TRUE(DMClient->ExcluirRegCupomItem(1, 500, 1));
    EXPECT_EQ(itensConsignados(10), QStringList{"1|C|0"});
    EXPECT_EQ(itensConsignados(11), QStringList{"1|C|1"});
    EXPECT_EQ(vinculos(), QStringList{"11|1|501|1|1"});
}

// Another station closes the receipt after this import's transaction began (it read the receipt
// still open): the receipt gets no item, the consigned pieces stay with the salesperson.
// An item of a situation without ICMS of its own (CST 40 under the normal regime, CSOSN 102
// under the simple one) keeps no ICMS base, rate or value.
TEST_F(ConsignadoVenda_, AnItemOfASituationWithoutItsOwnIcmsKeepsNone)
{
    consignadosAeB();
    // Each case has its own receipt, since the same product cannot be imported twice into one. The
    // leading 0 in both codes is the origin digit, followed by CST 40 or CSOSN 102.
    const struct {
        int cupom;
        const char *regime, *cst;
    } casos[] = {{501, "R", "040"}, {502, "S", "0102"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cst);
        cupom(c.cupom);
        ConsignadoVenda::ItemImportado i = importado(c.cupom, 1, "1");
        i.regime = QString::fromLatin1(c.regime);
        i.cst = QString::fromLatin1(c.cst);
        ConsignadoVenda::Importa(DMServer->Conexao(), i);
        // importado() still passes a rate of 18, so the zeros come from the tax situation and not
        // from the input. The line total stays 50.
        EXPECT_EQ(linhas("select ICMS, BASE_ICMS, VALOR_ICMS, VALORTOTAL from CUPOMITEM where IDCUPOM = ?", {c.cupom}),
                  QStringList{"0|0|0|50"});
    }
}

TEST_F(ConsignadoVenda_, AReceiptClosedAtAnotherStationDuringTheImportGetsNoItem)
{
    consignadosAeB();
    cupom(500);
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_consignado");
    QString motivo;
    {
        // The import runs inside this outer transaction, which is open before the other connection
        // writes. That order is the situation under test.
        TTransacao t(DMServer);
        QSqlQuery lido(DMServer->Conexao());
        ASSERT_TRUE(lido.exec("select VALIDADO from CUPOMFISCAL where IDCUPOM = 500")) << lido.lastError().text().toStdString();
        ASSERT_TRUE(lido.next());
        // Ends the select so that its result set is no longer active when the import runs on the
        // same connection.
        lido.finish();
        QSqlQuery q(outra);
        // This goes through the second connection, so the change belongs to another session and
        // not to the transaction opened above.
        ASSERT_TRUE(q.exec("update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = 500")) << q.lastError().text().toStdString();
        motivo = recusa([&] { ConsignadoVenda::Importa(DMServer->Conexao(), importado(500, 1, "4")); });
        t.Rollback();
    }
    // The refusal must be the general "record changed" text of TomaRegistro, not one of the
    // import's own messages about quantity or duplicates.
    EXPECT_EQ(motivo, TomaRegistro::TextoRegistroAlterado());
    EXPECT_EQ(conta("CUPOMITEM where IDCUPOM = 500"), 0);
    EXPECT_EQ(conta("VENDEDORCONSIG_ITEM_CUPOM"), 0);
    EXPECT_EQ(itensConsignados(10), QStringList{"1|C|0"});
    EXPECT_EQ(itensConsignados(11), QStringList{"1|C|0"});
}

// The trigger fails only for consignment B. With the oldest settled first, A's 2 pieces are
// already marked when the error comes, so the test shows that finished steps are undone along with
// the failing one.
TEST_F(ConsignadoVenda_, AFailingSettlementLeavesNoReceiptItemAndBothBalances)
{
    consignadosAeB();
    cupom(500);
    exec("CREATE EXCEPTION E_TESTE_ACERTO 'acerto recusado'");
    // BEFORE UPDATE leaves the inserts of the setup alone and hits just the settlement.
    exec("CREATE TRIGGER TR_TESTE_ACERTO FOR VENDEDORCONSIGNADO_ITEM ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN "
         "IF (NEW.ID_VENDEDORCONSIGNADO = 11) THEN EXCEPTION E_TESTE_ACERTO; END");
    // A failure in the database comes out as EDatabaseError and not as ERecusa, so callers can
    // tell it from a business refusal.
    EXPECT_THROW(ConsignadoVenda::Importa(DMServer->Conexao(), importado(500, 1, "4")), EDatabaseError);
    EXPECT_EQ(conta("CUPOMITEM where IDCUPOM = 500"), 0);
    EXPECT_EQ(conta("VENDEDORCONSIG_ITEM_CUPOM"), 0);
    EXPECT_EQ(itensConsignados(10), QStringList{"1|C|0"});
    EXPECT_EQ(itensConsignados(11), QStringList{"1|C|0"});
}

// Another station settles or returns pieces after this one read the balances and before it
// settles them: the import and the transfer refuse, nothing of theirs stays, and no piece is
// counted sold twice or sold and returned.
TEST_F(ConsignadoVenda_, PiecesTakenByAnotherStationMeanwhileAreNotSettledAgain)
{
    struct Caso {
        const char* nome;
        const char* outraEstacao;  // what the other station writes between the read and the settlement
        bool transferencia;
    };
    // Each case changes the balance in a different way: A's 2 pieces all settled, B's 3 all
    // returned with its status changed, and one of B's pieces settled. The last leaves 2 pieces
    // free, yet the transfer must refuse since it had read 3.
    const Caso casos[] = {
        {"import, A's pieces sold meanwhile", "update VENDEDORCONSIGNADO_ITEM set QTD_ACERTADO = 2 where ID_VENDEDORCONSIGNADO = 10", false},
        {"import, B's pieces returned meanwhile", "update VENDEDORCONSIGNADO_ITEM set QUANT_DEVOLVIDA = 3, STATUS = 'D' where "
                                                  "ID_VENDEDORCONSIGNADO = 11", false},
        {"transfer, one piece imported meanwhile", "update VENDEDORCONSIGNADO_ITEM set QTD_ACERTADO = 1 where ID_VENDEDORCONSIGNADO = 11",
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every round reuses the numbers 10, 11 and 500, so the tables are emptied first, links
        // and items before the headers they refer to.
        exec("delete from VENDEDORCONSIG_ITEM_CUPOM");
        exec("delete from CUPOMITEM");
        exec("delete from CUPOMFISCAL");
        exec("delete from VENDEDORCONSIGNADO_ITEM");
        exec("delete from VENDEDORCONSIGNADO");
        consignadosAeB();
        cupom(500);
        // The receipt item is written after the balances were read and before they are settled.
        exec(QStringLiteral("CREATE OR ALTER TRIGGER TR_TESTE_OUTRA_ESTACAO FOR CUPOMITEM ACTIVE AFTER INSERT POSITION 0 AS BEGIN "
                            "%1; END")
                 .arg(QString::fromLatin1(c.outraEstacao)));
        // Taken after the setup and before the operation, these are the state that must be found
        // again once it is refused.
        const QStringList antes10 = itensConsignados(10), antes11 = itensConsignados(11);
        const int cupons = conta("CUPOMFISCAL");
        const QString motivo = recusa([&] {
            // The transfer creates its own receipt and the import uses receipt 500, but both
            // insert into CUPOMITEM and so both fire the trigger.
            if (c.transferencia) ConsignadoVenda::TransfereParaCupom(DMServer->Conexao(), contexto(), 11, 300);
            else ConsignadoVenda::Importa(DMServer->Conexao(), importado(500, 1, "4"));
        });
        EXPECT_TRUE(motivo.contains("outra estação")) << motivo.toStdString();
        exec("DROP TRIGGER TR_TESTE_OUTRA_ESTACAO");
        // Nothing of this station's operation stays; the other station's write is not ours to undo
        // and was rolled back with it, as it ran inside this transaction.
        EXPECT_EQ(itensConsignados(10), antes10);
        EXPECT_EQ(itensConsignados(11), antes11);
        EXPECT_EQ(conta("CUPOMITEM"), 0);
        EXPECT_EQ(conta("VENDEDORCONSIG_ITEM_CUPOM"), 0);
        // Counts the headers as well, because a refused transfer must not leave behind the receipt
        // it had created.
        EXPECT_EQ(conta("CUPOMFISCAL"), cupons);
        // The coalesce makes a null link and a zero link read the same: not transferred.
        EXPECT_EQ(inteiro("select coalesce(ID_CUPOM_TRANSF, 0) from VENDEDORCONSIGNADO where ID = 11"), 0);
    }
}

TEST_F(ConsignadoVenda_, TheDialogImportsByBarCodeAndRefusesAProductAlreadyOnTheReceipt)
{
    consignadosAeB();
    cupom(500);
    // The product already on the receipt takes item number 1, so the item imported later is
    // expected as number 2.
    exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, ID_CFOP) "
         "values (1, 500, 1, 2, 1, 7, 7, '5.102')");
    // The offer for salesperson 7 is loaded before the dialog is built, and the dialog then shows
    // what is available of it.
    ASSERT_TRUE(TfConsignadoVendedorImportar::CarregaOferta(7));
    TfConsignadoVendedorImportar d;
    d.iID_Cupom = 500;
    d.iID_Vendedor = 7;
    d.sID_CFOP = QStringLiteral("5.102");
    d.NumeroItem = 500;
    d.show();
    QApplication::processEvents();
    // The pieces of both consignments are added together, 2 + 3.
    EXPECT_EQ(d.edtQtdConsignado->text(), "5");

    // Product 2 is on the receipt already.
    d.EdtCodigoBarraX->setText("222");
    // Setting the text does not run the handler, so the test calls it directly, as it does below
    // for leaving the quantity and total boxes.
    d.EdtCodigoBarraXEnter();
    EXPECT_TRUE(mensagens().last().startsWith("Atenção...\rO código de barra já incluso no Cupom"));

    // Clears the messages so far, so that later checks see only what the next steps produce.
    dialogs->clear();
    d.EdtCodigoBarraX->setText("111");
    d.EdtCodigoBarraXEnter();
    // The price offered is the product's 50 and not the 10 recorded on the consignment.
    EXPECT_EQ(d.editItemValorItem->text(), "50,00");
    // A line total of 90.00 for 2 pieces at 50.00: 5.00 off each; 110.00: 5.00 on each.
    d.editItemQuantidade->setText("2");
    d.QuantidadeSai();
    d.editItemValorTotal->setText("90,00");
    d.TotalSai();
    EXPECT_EQ(d.editValorDesconto->text(), "5,0000");
    d.editItemValorTotal->setText("110,00");
    d.TotalSai();
    EXPECT_EQ(d.editValorAcrescimo->text(), "5,0000");
    // Discount and surcharge exclude each other: typing the higher total clears the 5.00 left by
    // the lower one.
    EXPECT_EQ(d.editValorDesconto->text(), "0,0000");
    d.editItemValorTotal->setText("0");
    d.TotalSai();
    EXPECT_EQ(mensagens().last(), "Atenção...\rO Valor Total não pode ser menor ou igual a zero");
    // A refused total is replaced by the last accepted one, so the box never keeps the zero.
    EXPECT_EQ(d.editItemValorTotal->text(), "110,00");

    // More than the salesperson holds is refused on leaving the box and on saving.
    dialogs->clear();
    d.editItemQuantidade->setText("6");
    d.QuantidadeSai();
    EXPECT_TRUE(mensagens().contains("Atenção...\rA quantidade digitada é maior que o Consignado."));
    d.btGravarItemClick();
    EXPECT_EQ(mensagens().last(), "Atenção...\rA quantidade digitada é maior que o Consignado.");
    // The single item is the one inserted at the start, so the refused save wrote nothing.
    EXPECT_EQ(conta("CUPOMITEM where IDCUPOM = 500"), 1);

    // Reading the bar code again starts the line afresh. The stored total of 200 is 4 x 50, with
    // nothing left of the surcharge typed earlier.
    d.EdtCodigoBarraX->setText("111");
    d.EdtCodigoBarraXEnter();
    d.editItemQuantidade->setText("4");
    d.QuantidadeSai();
    d.btGravarItemClick();
    EXPECT_EQ(linhas("select ID, QUANTIDADE, VALORTOTAL from CUPOMITEM where IDCUPOM = 500 and ID_PRODUTO = 1"), QStringList{"2|4|200"});
    EXPECT_EQ(vinculos(), (QStringList{"10|1|500|2|2", "11|1|500|2|2"}));
    // After the save the dialog counts again, 5 - 4 = 1, and empties the bar code for the next
    // piece.
    EXPECT_EQ(d.edtQtdConsignado->text(), "1");
    EXPECT_EQ(d.EdtCodigoBarraX->text(), "");
    d.ac_sairExecute();
}

// A line total typed in the import dialog is stored as typed: 300 pieces at 50,00 typed as
// 14.500,00 are 14.500,00 with 500,00 off, not 14.499,99 from a per-piece 1,6667.
TEST_F(ConsignadoVenda_, ATypedLineTotalIsStoredAsTyped)
{
    consignado(20, estoque_teste::kHoje.addDays(-3));
    item(20, 1, 1, "300");
    cupom(500);
    ASSERT_TRUE(TfConsignadoVendedorImportar::CarregaOferta(7));
    TfConsignadoVendedorImportar d;
    d.iID_Cupom = 500;
    d.iID_Vendedor = 7;
    d.sID_CFOP = QStringLiteral("5.102");
    d.NumeroItem = 500;
    d.show();
    QApplication::processEvents();
    d.EdtCodigoBarraX->setText("111");
    d.EdtCodigoBarraXEnter();
    d.editItemQuantidade->setText("300");
    d.QuantidadeSai();
    d.editItemValorTotal->setText("14500,00");
    d.TotalSai();
    EXPECT_EQ(d.editItemValorTotal->text(), "14500,00");
    d.btGravarItemClick();
    // The full price is 300 x 50 = 15000, so the typed total means 500 off, and 500 / 15000 gives
    // the rate of 3.33. The rate is rounded, so the total cannot be worked back from it exactly.
    EXPECT_EQ(linhas("select QUANTIDADE, VALORTOTAL, VALORDESCONTO, TAXADESCONTO, VALORACRESCIMO from CUPOMITEM where IDCUPOM = 500"),
              QStringList{"300|14500|500|3.33|0"})
        << mensagens().join('|').toStdString();
    d.ac_sairExecute();
}

TEST_F(ConsignadoVenda_, AConsignmentBecomesAnOpenReceiptWithALinePerItemHoldingPieces)
{
    consignado(20, estoque_teste::kHoje.addDays(-3), "S", "30");
    item(20, 1, 1, "5", "2");
    item(20, 2, 2, "4", "4", "D");
    // Renumbering the payment form makes row 1 vanish for this one call. The refusal must name the
    // missing number, and the row is put back before the real transfer.
    const QString semForma = recusa([&] {
        exec("update FORMAPAGAMENTO set ID = 9 where ID = 1");
        ConsignadoVenda::TransfereParaCupom(DMServer->Conexao(), contexto(), 20, 300);
    });
    EXPECT_TRUE(semForma.contains("forma de pagamento nº 1")) << semForma.toStdString();
    exec("update FORMAPAGAMENTO set ID = 1 where ID = 9");
    // The last number used is 123, so the receipt must get 124, still padded to eight digits.
    exec("insert into SEQUENCIAL_NFE (ID_EMPRESA, SERIE, NUM_NOTA) values (1, '1', '00000123')");

    const int idCupom = ConsignadoVenda::TransfereParaCupom(DMServer->Conexao(), contexto(), 20, 300);
    const QString cab = QStringLiteral(" from CUPOMFISCAL where IDCUPOM = %1").arg(idCupom);
    EXPECT_EQ(linhas("select VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, PDV_CANCELADO, ID_CLIENTE, ID_VENDEDOR, ID_CFOP, NUMERO, SERIE, "
                     "TOTALBRUTO, TOTALLIQUIDO"
                     + cab),
              QStringList{"N|C|E|N|300|7|5.102|00000124|1|30|30"});
    // Open and without payment lines: nothing received, no change.
    EXPECT_EQ(linhas("select VALORFINAL, VALORRECEBIDO, TROCO" + cab), QStringList{"30|0|0"});
    // 5 taken, 2 returned, 10.00 each: a line of 3 for 30.00; the item returned in full gives none.
    EXPECT_EQ(linhas(QStringLiteral("select ID, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL, NCM from CUPOMITEM where IDCUPOM = %1").arg(idCupom)),
              QStringList{"1|1|3|10|30|95059000"});
    // Item 1 settles its 5 - 2 = 3 pieces and becomes V. The item returned in full keeps status D
    // with nothing settled, and it gets no link.
    EXPECT_EQ(itensConsignados(20), (QStringList{"1|V|3", "2|D|0"}));
    EXPECT_EQ(vinculos(), QStringList{QStringLiteral("20|1|%1|1|3").arg(idCupom)});
    // The transfer to a receipt records the receipt on the consignment and clears the balance of
    // 30.
    EXPECT_EQ(linhas("select ID_CUPOM_TRANSF, TOTAL_SALDO, TOTAL_PECAS_SALDO from VENDEDORCONSIGNADO where ID = 20"),
              QStringList{QStringLiteral("%1|0|0").arg(idCupom)});

    // Neither transfer runs twice.
    EXPECT_EQ(recusa([&] { ConsignadoVenda::TransfereParaCupom(DMServer->Conexao(), contexto(), 20, 300); }),
              QStringLiteral("Atenção...\rConsigando já foi transferido para o Cupom nº %1").arg(idCupom));
    // A transfer to either document blocks both, so a consignment cannot be billed once as a
    // receipt and again as an invoice.
    EXPECT_EQ(recusa([&] { ConsignadoVenda::TransfereParaNota(DMServer->Conexao(), contexto(), 20, 1); }),
              QStringLiteral("Atenção...\rConsigando já foi transferido para a Venda Cliente nº %1").arg(idCupom));

    // Deleting the open receipt gives the consignment back.
    NFCupomRotinas::ExcluiDependentes(DMServer->Conexao(), 1, idCupom, "00000124", "1");
    EXPECT_EQ(itensConsignados(20), (QStringList{"1|C|0", "2|D|0"}));
    EXPECT_EQ(inteiro("select coalesce(ID_CUPOM_TRANSF, 0) from VENDEDORCONSIGNADO where ID = 20"), 0);
}

TEST_F(ConsignadoVenda_, AFailingTransferLeavesNothingAndAnOpenConsignmentIsRefused)
{
    consignado(20, estoque_teste::kHoje.addDays(-3));
    item(20, 1, 1, "5", "2");
    item(20, 2, 2, "4");
    exec("CREATE EXCEPTION E_TESTE_ACERTO 'acerto recusado'");
    // The error is raised when item 2 is settled, by which point the transfer has work of its own
    // to undo.
    exec("CREATE TRIGGER TR_TESTE_ACERTO FOR VENDEDORCONSIGNADO_ITEM ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN "
         "IF (NEW.ID = 2) THEN EXCEPTION E_TESTE_ACERTO; END");
    const int cupons = conta("CUPOMFISCAL");
    EXPECT_THROW(ConsignadoVenda::TransfereParaCupom(DMServer->Conexao(), contexto(), 20, 300), EDatabaseError);
    EXPECT_EQ(conta("CUPOMFISCAL"), cupons);
    EXPECT_EQ(conta("CUPOMITEM"), 0);
    EXPECT_EQ(conta("VENDEDORCONSIG_ITEM_CUPOM"), 0);
    // No sequence row existed before the call, so the count of zero shows that the numbering is
    // undone too and no number is used up.
    EXPECT_EQ(conta("SEQUENCIAL_NFE"), 0);
    EXPECT_EQ(itensConsignados(20), (QStringList{"1|C|0", "2|C|0"}));
    EXPECT_EQ(inteiro("select coalesce(ID_CUPOM_TRANSF, 0) from VENDEDORCONSIGNADO where ID = 20"), 0);

    // FECHADO 'N' is the only obstacle here: the consignment holds a piece and has not been
    // transferred.
    consignado(21, estoque_teste::kHoje, "N");
    item(21, 1, 1, "1");
    EXPECT_EQ(recusa([&] { ConsignadoVenda::TransfereParaNota(DMServer->Conexao(), contexto(), 21, 1); }),
              "Atenção...\rConsignado deve ser validado para fazer a transferência.");
}

// The invoice covers all 5 pieces taken, 5 x 10 = 50, without deducting the 2 returned, whereas
// the receipt bills only the 3 held. It is dated on the day the goods left, not on the day of the
// transfer.
TEST_F(ConsignadoVenda_, TheInvoiceTransferWritesThePiecesTakenAndOnlyLinksTheConsignment)
{
    consignado(20, estoque_teste::kHoje.addDays(-3), "S", "30");
    item(20, 1, 1, "5", "2");
    const int idNota = ConsignadoVenda::TransfereParaNota(DMServer->Conexao(), contexto(), 20, 1);
    EXPECT_EQ(linhas(QStringLiteral("select STATUS_NOTA, TIPO_OPERACAO, ID_CFOP, ID_TRANSPORTADORA, DATA_EMISSAO, char_length(NUMERO), "
                                    "VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA from NOTAFISCAL where ID = %1")
                         .arg(idNota)),
              QStringList{QStringLiteral("E|S|5.914|1|%1|8|50|50").arg(estoque_teste::kHoje.addDays(-3).toString(Qt::ISODate))});
    EXPECT_EQ(linhas(QStringLiteral("select QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, ID_CFOP, CST from NOTAFISCAL_ITEM where ID_NOTAFISCAL = %1")
                         .arg(idNota)),
              QStringList{"5|10|50|5.914|000"});
    // Nothing is settled by the invoice: the item stays C with 0 and the balance stays 30. Only
    // the link to the invoice is written, and that link alone is enough to refuse a later receipt.
    EXPECT_EQ(itensConsignados(20), QStringList{"1|C|0"});
    EXPECT_EQ(linhas("select ID_NOTA_FISCAL_TRANSF, TOTAL_SALDO from VENDEDORCONSIGNADO where ID = 20"),
              QStringList{QStringLiteral("%1|30").arg(idNota)});
    EXPECT_EQ(recusa([&] { ConsignadoVenda::TransfereParaCupom(DMServer->Conexao(), contexto(), 20, 300); }),
              QStringLiteral("Atenção...\rConsigando já foi transferido para a Nota Fiscal nº %1").arg(idNota));
}

TEST_F(ConsignadoVenda_, TheFormTransfersTheShownConsignmentAfterTheQuestion)
{
    consignado(20, estoque_teste::kHoje, "S", "30");
    item(20, 1, 1, "5", "2");
    auto f = Abre<TfConsignadoVendedor>("ac_mov_consignadovendedor");
    f->DsPrinc()->Locate("ID", 20);
    f->ac_TransCupomExecute();
    // The form transfers only from its record page, so from the list the command stops at this
    // message and asks nothing. Triggering ac_visualizar opens that page.
    EXPECT_EQ(mensagens(), QStringList{"Atenção...\rÉ necessário ir para aba de Cadastro do Consignado."});
    f->ac_visualizar->trigger();
    dialogs->clear();
    // The answer is queued before the command runs, since the question is answered from this list.
    // After a No, neither document exists.
    dialogs->answers.push_back(IDNO);
    f->ac_TransCupomExecute();
    EXPECT_EQ(conta("NOTAFISCAL"), 0);
    EXPECT_EQ(inteiro("select coalesce(ID_CUPOM_TRANSF, 0) from VENDEDORCONSIGNADO where ID = 20"), 0);

    // Yes, then the supplier lookup confirmed on supplier 1.
    dialogs->clear();
    dialogs->answers.push_back(IDYES);
    // Stands in for the user at modal dialogs. For the supplier lookup it positions the data on
    // supplier 1 and sets Confirmou, as the Accepted result is returned for any dialog and does
    // not by itself show that a supplier was chosen.
    dialogs->onShowModal = [](QDialog* d) {
        if (auto* c = qobject_cast<TfConsultaFornecedor*>(d)) {
            DMClient->LocalizaFornecedor(SqlFragment(" and F.ID = ?", {1}));
            c->Confirmou = true;
        }
        return int(QDialog::Accepted);
    };
    f->ac_TransNFExecute();
    const int idNota = inteiro("select coalesce(ID_NOTA_FISCAL_TRANSF, 0) from VENDEDORCONSIGNADO where ID = 20");
    // Stops the test if no invoice was linked and prints the messages shown, which usually tell
    // why.
    ASSERT_GT(idNota, 0) << mensagens().join(" / ").toStdString();
    EXPECT_EQ(mensagens().last(), QStringLiteral("Transferência para o Nota Fiscal Nº %1 , efetuado com sucesso.").arg(idNota));
    dialogs->clear();
    f->ac_TransCupomExecute();
    // The list holds the refusal alone, so an invoiced consignment is turned down with that single
    // message.
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção...\rConsigando já foi transferido para a Nota Fiscal nº %1").arg(idNota)});
}

}  // namespace
